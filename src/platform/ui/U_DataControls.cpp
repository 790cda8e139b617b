/*
 * Ties widgets to fields of one data set in both directions. Every Koppelen overload registers a
 * function that shows the field, through Toevoegen, and connects a user signal that writes the
 * field, through Schrijfbaar. Vernieuwen runs all the show functions for the current record. The
 * flag bezig_ is shared by both directions: while one is at work the other keeps still, so showing
 * a record does not write it back.
 */
#include "platform/ui/U_DataControls.h"

#include "platform/db/U_DbError.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_LookupCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace brevanto {

// The link made here is taken away in the destructor, so that the data set is not left with a
// pointer to a destroyed object.
TDataControls::TDataControls(TDataSet* dataSet, QObject* parent) : QObject(parent), dataSet_(dataSet) {
  if (dataSet_ != nullptr)
    dataSet_->AddLink(this);
}

TDataControls::~TDataControls() {
  if (dataSet_ != nullptr)
    dataSet_->RemoveLink(this);
}

void TDataControls::StateChanged(TDataSet&) {
  // A write from a control can put the data set in edit state; the callback then waits instead of
  // running halfway through that write.
  if (!bezig_ && NaVernieuwen)
    NaVernieuwen();
}

// Gives the field ready for writing, starting an edit if the data set is only browsing. Null means
// there is nothing to write to: closed, no record, or no such field.
TField* TDataControls::Schrijfbaar(const QString& field) {
  if (dataSet_ == nullptr || !dataSet_->Active())
    return nullptr;
  if (dataSet_->State() == dsBrowse) {
    if (dataSet_->IsEmpty())
      return nullptr;
    dataSet_->Edit();
  }
  return dataSet_->FindField(field);
}

std::shared_ptr<QString> TDataControls::Toevoegen(QWidget* control, const QString& field,
                                                  std::function<void(const TField*)> tonen) {
  // The name is shared with the signal handlers, so VeldWijzigen can point a control at another
  // field without connecting it again.
  auto veldNaam = std::make_shared<QString>(field);
  koppelingen_ << rKoppeling{control, veldNaam, std::move(tonen)};
  // Shows the field at once. The old value of the flag is put back, as a control may be added
  // while another action is under way.
  const bool was = bezig_;
  bezig_ = true;
  const TField* veld = dataSet_ && dataSet_->Active() && !dataSet_->IsEmpty() ? dataSet_->FindField(field) : nullptr;
  koppelingen_.last().tonen(veld);
  bezig_ = was;
  return veldNaam;
}

QList<QPair<QWidget*, QString>> TDataControls::Koppelingen() const {
  QList<QPair<QWidget*, QString>> lijst;
  for (const rKoppeling& k : koppelingen_)
    lijst.append({k.control, *k.field});
  return lijst;
}

// An unknown field leaves the binding as it was. Otherwise all controls are refreshed, not just
// this one.
bool TDataControls::VeldWijzigen(QWidget* control, const QString& field) {
  if (dataSet_ == nullptr || dataSet_->FindField(field) == nullptr)
    return false;
  for (rKoppeling& k : koppelingen_)
    if (k.control == control) {
      *k.field = field;
      Vernieuwen();
      return true;
    }
  return false;
}

void TDataControls::Vernieuwen() {
  if (bezig_)
    return;
  bezig_ = true;
  // A record being inserted counts even when the data set is otherwise empty.
  const bool metRecord =
      dataSet_ != nullptr && dataSet_->Active() && (dataSet_->State() == dsInsert || !dataSet_->IsEmpty());
  for (const rKoppeling& k : koppelingen_)
    k.tonen(metRecord ? dataSet_->FindField(*k.field) : nullptr);
  // Cleared before the callback, so that what it changes through the controls is written again.
  bezig_ = false;
  if (NaVernieuwen)
    NaVernieuwen();
}

void TDataControls::Koppelen(QLineEdit* edit, const QString& field, bool upperCase) {
  Koppelen(
      edit, field, [](const QString& waarde) { return waarde; },
      [upperCase](const QString& getypt) { return upperCase ? getypt.toUpper() : getypt; });
  // Connected after the handler that stores, which does its own conversion. setText does not emit
  // textEdited, so this does not call itself; it does move the cursor, which is why the position
  // is put back.
  if (upperCase)
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& tekst) {
      if (tekst != tekst.toUpper()) {
        const int positie = edit->cursorPosition();
        edit->setText(tekst.toUpper());
        edit->setCursorPosition(positie);
      }
    });
}

void TDataControls::Koppelen(QLineEdit* edit, const QString& field, TTekstOmzetting tonen, TTekstOmzetting opslaan) {
  const auto veldNaam = Toevoegen(edit, field, [edit, tonen](const TField* veld) {
    // Limits typing to the field's size, but not in an edit that hides its text.
    if (veld != nullptr && veld->DataType() == ftString && veld->Size() > 0 && edit->echoMode() == QLineEdit::Normal)
      edit->setMaxLength(veld->Size());
    const QString tekst = veld != nullptr ? tonen(veld->AsString()) : QString();
    // Equal text is left alone, since setText would move the cursor while the user types.
    if (edit->text() != tekst)
      edit->setText(tekst);
  });
  connect(edit, &QLineEdit::textEdited, this, [this, veldNaam, opslaan](const QString& tekst) {
    if (bezig_)
      return;
    bezig_ = true;
    try {
      if (TField* veld = Schrijfbaar(*veldNaam)) {
        const QString waarde = opslaan(tekst);
        // A number half typed ("-") or wiped is no value yet: an empty text
        // empties the field, one that is no value of it leaves the field as
        // it was until it is.
        const tDbFieldType soort = veld->DataType();
        // Only numbers and dates are emptied by blank text; a text field stores the blanks as
        // typed.
        if (waarde.trimmed().isEmpty() &&
            (IsNumericType(soort) || soort == ftDate || soort == ftTime || soort == ftDateTime))
          veld->Clear();
        else
          veld->SetAsString(waarde);
      }
    } catch (const EDatabaseError& e) {
      // Cleared on both ways out, also when the error goes on to the caller; otherwise the
      // controls would stay deaf. An invalid value is a normal stage of typing and is dropped.
      bezig_ = false;
      if (e.ErrorCode() != dbeInvalidValue)
        throw;
      return;
    }
    bezig_ = false;
  });
}

void TDataControls::Koppelen(QPlainTextEdit* memo, const QString& field) {
  const auto veldNaam = Toevoegen(memo, field, [memo](const TField* veld) {
    const QString tekst = veld != nullptr ? veld->AsString() : QString();
    if (memo->toPlainText() != tekst)
      memo->setPlainText(tekst);
  });
  // textChanged also fires when the program fills the memo, so here the flag is what keeps
  // Vernieuwen from starting an edit.
  connect(memo, &QPlainTextEdit::textChanged, this, [this, memo, veldNaam] {
    if (bezig_)
      return;
    bezig_ = true;
    if (TField* veld = Schrijfbaar(*veldNaam))
      veld->SetAsString(memo->toPlainText());
    bezig_ = false;
  });
}

void TDataControls::Koppelen(QCheckBox* box, const QString& field) {
  const auto veldNaam = Toevoegen(box, field, [box](const TField* veld) {
    box->setChecked(veld != nullptr && !veld->IsNull() && veld->AsBoolean());
  });
  connect(box, &QCheckBox::clicked, this, [this, box, veldNaam](bool aan) {
    if (bezig_)
      return;
    bezig_ = true;
    TField* veld = Schrijfbaar(*veldNaam);
    if (veld != nullptr)
      veld->SetAsBoolean(aan);
    else
      box->setChecked(!aan);  // nothing to edit: the box keeps showing the record
    bezig_ = false;
    // Called by hand, because StateChanged held it back while the flag was set.
    if (NaVernieuwen)
      NaVernieuwen();
  });
}

void TDataControls::Koppelen(QComboBox* combo, const QString& field) {
  const auto veldNaam = Toevoegen(combo, field, [combo](const TField* veld) {
    const QString tekst = veld != nullptr ? veld->AsString() : QString();
    // A value missing from the list shows as no choice in a fixed combo and as plain text in an
    // editable one.
    const int index = combo->findText(tekst);
    if (index >= 0 || !combo->isEditable())
      combo->setCurrentIndex(index);
    else
      combo->setEditText(tekst);
  });
  connect(combo, &QComboBox::textActivated, this, [this, veldNaam](const QString& tekst) {
    if (bezig_)
      return;
    bezig_ = true;
    if (TField* veld = Schrijfbaar(*veldNaam))
      veld->SetAsString(tekst);
    bezig_ = false;
  });
}

void TDataControls::Koppelen(TLookupCombo* combo, const QString& field) {
  const auto veldNaam = Toevoegen(combo, field, [combo](const TField* veld) {
    combo->SetSleutel(veld != nullptr && !veld->IsNull() ? veld->AsVariant() : QVariant());
  });
  connect(combo, &QComboBox::activated, this, [this, combo, veldNaam](int index) {
    if (bezig_ || index < 0)
      return;
    bezig_ = true;
    if (TField* veld = Schrijfbaar(*veldNaam)) {
      // An entry without a key stands for no value and empties the field.
      const QVariant sleutel = combo->itemData(index);
      if (sleutel.isValid())
        veld->SetAsVariant(sleutel);
      else
        veld->Clear();
    }
    bezig_ = false;
  });
}

void TDataControls::Koppelen(TDBLookupEdit* lookup, const QString& field) {
  const auto veldNaam = Toevoegen(lookup, field, [lookup](const TField* veld) {
    lookup->SetSleutel(veld != nullptr && !veld->IsNull() ? veld->AsVariant() : QVariant());
  });
  // The lookup sends an invalid key when the user has emptied it; the field is then cleared.
  connect(lookup, &TDBLookupEdit::SleutelGekozen, this, [this, veldNaam](const QVariant& sleutel) {
    if (bezig_)
      return;
    bezig_ = true;
    if (TField* veld = Schrijfbaar(*veldNaam)) {
      if (sleutel.isValid())
        veld->SetAsVariant(sleutel);
      else
        veld->Clear();
    }
    bezig_ = false;
  });
}

void TDataControls::Koppelen(QDateEdit* edit, const QString& field) {
  // A date edit cannot be empty, so its minimum date stands for no date and is shown as a space.
  // The text may not be an empty string, which would turn the special display off.
  edit->setSpecialValueText(QStringLiteral(" "));
  const auto veldNaam = Toevoegen(edit, field, [edit](const TField* veld) {
    const QDate datum = veld != nullptr && !veld->IsNull() ? veld->AsDate() : QDate();
    edit->setDate(datum.isValid() ? datum : edit->minimumDate());
  });
  connect(edit, &QDateEdit::dateChanged, this, [this, edit, veldNaam](QDate datum) {
    if (bezig_)
      return;
    bezig_ = true;
    if (TField* veld = Schrijfbaar(*veldNaam)) {
      // The way back of the same rule: choosing the minimum date clears the field, so that date
      // itself cannot be stored from here.
      if (datum == edit->minimumDate())
        veld->Clear();
      else
        veld->SetAsDate(datum);
    }
    bezig_ = false;
  });
}

}  // namespace brevanto
