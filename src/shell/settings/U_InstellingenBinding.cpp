/*
 * Moves values between the controls of a settings page and the settings store by walking a table
 * of bindings. Nummer, NummerMemo and EigenBron build the read and write functions of a binding;
 * BindingLaden and BindingOpslaan then choose by control class how a value is shown and written
 * back. The type a source returns also steers the choice, and saving often reads the setting again
 * just to learn that type, so a source must keep returning the same type. TGeheimEdit holds flags
 * instead of the stored secret: loading sets them, typing and wiping change them, and saving
 * decides from them what to write.
 */
#include "shell/settings/U_InstellingenBinding.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <stdexcept>

#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/ui/U_RadioGroup.h"

namespace brevanto {

// --- sources ---------------------------------------------------------------------

rInstellingBron Nummer(tInstellingNr nr, const QVariant& standaard) {
  // The type of standaard picks the store functions once, here. Nummer(nr, 2000) reads and writes
  // an int, while a default of "2000" would make the same key a text. Types without a case of
  // their own, a long long for instance, are handled as text. The lambdas capture the converted
  // default by value because they outlive the argument.
  rInstellingBron bron;
  switch (standaard.typeId()) {
    case QMetaType::Bool:
      bron.lees = [nr, standaard = standaard.toBool()](const QString& shop) {
        return QVariant(InstellingNrOphalen(nr, shop, standaard));
      };
      bron.schrijf = [nr](const QVariant& waarde, const QString& shop) {
        InstellingNrOpslaanBool(nr, shop, waarde.toBool());
      };
      break;
    case QMetaType::Int:
      bron.lees = [nr, standaard = standaard.toInt()](const QString& shop) {
        return QVariant(InstellingNrOphalenInt(nr, shop, standaard));
      };
      bron.schrijf = [nr](const QVariant& waarde, const QString& shop) {
        InstellingNrOpslaanInt(nr, shop, waarde.toInt());
      };
      break;
    case QMetaType::Double:
      bron.lees = [nr, standaard = standaard.toDouble()](const QString& shop) {
        return QVariant(InstellingNrOphalenGetal(nr, shop, nullptr, standaard));
      };
      bron.schrijf = [nr](const QVariant& waarde, const QString& shop) {
        InstellingNrOpslaanGetal(nr, shop, nullptr, waarde.toDouble());
      };
      break;
    default:
      bron.lees = [nr, standaard = standaard.toString()](const QString& shop) {
        return QVariant(InstellingNrOphalenTekst(nr, shop, standaard));
      };
      bron.schrijf = [nr](const QVariant& waarde, const QString& shop) {
        InstellingNrOpslaanTekst(nr, shop, waarde.toString());
      };
      break;
  }
  return bron;
}

// Differs from the text case of Nummer in using the store's memo functions for both reading and
// writing; the two have to be used as a pair.
rInstellingBron NummerMemo(tInstellingNr nr, const QString& standaard) {
  rInstellingBron bron;
  bron.lees = [nr, standaard](const QString& shop) { return QVariant(InstellingNrOphalenMemo(nr, shop, standaard)); };
  bron.schrijf = [nr](const QVariant& waarde, const QString& shop) {
    InstellingNrOpslaanMemo(nr, shop, waarde.toString());
  };
  return bron;
}

// Both functions must be set, since calling an empty std::function throws. lees should have no
// side effects: BindingOpslaan may call it as well as BindingLaden.
rInstellingBron EigenBron(std::function<QVariant(const QString& shop)> lees,
                          std::function<void(const QVariant& waarde, const QString& shop)> schrijf) {
  return {std::move(lees), std::move(schrijf)};
}

// --- the plain rules ------------------------------------------------------------------

int GetalTekstNaarInt(const QString& tekst, int terugval) {
  bool ok = false;
  // toInt also fails on an empty text and on a number too large for an int. With terugval 25, "
  // 587 " gives 587, while "", "12a" and "2147483648" give 25.
  const int waarde = tekst.trimmed().toInt(&ok);
  return ok ? waarde : terugval;
}

int AantalTekstLezen(const QString& opgeslagen, int standaard) {
  return GetalTekstNaarInt(opgeslagen, standaard);
}

// --- walking a table -------------------------------------------------------------------

namespace {

// Only a brPerShop binding gets the window's shop suffix; the others work with an empty one,
// whichever shop is chosen.
QString Shop(const rInstellingBinding& b, const QString& shop) {
  return (b.regels & brPerShop) ? shop : QString();
}

// Double counts as a number here, but both callers exclude it again, so only whole numbers take
// the integer path of a line edit.
bool IsGetal(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double;
}

// Names the object and its class so that the faulty table row can be found. A null control ends
// here too, as qobject_cast of null matches no branch, and is reported as "(none)".
[[noreturn]] void OnbekendControl(const QWidget* control) {
  throw std::logic_error("settings binding: no rule for control " +
                         (control
                              ? control->objectName().toStdString() + " (" + control->metaObject()->className() + ")"
                              : std::string("(none)")));
}

// The pair has to be replaced first: the other way round "\r\n" would become two line breaks.
// "a\r\nb\rc" turns into "a\nb\nc".
QString MemoNaarVeld(QString tekst) {
  tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return tekst;
}

}  // namespace

void BindingLaden(const rInstellingBinding& b, const QString& shop) {
  QWidget* c = b.control;
  const QVariant waarde = b.bron.lees(Shop(b, shop));
  // The order of the tests is part of the rule, because qobject_cast also matches derived classes.
  // TGeheimEdit is a QLineEdit and must come before it, or the secret itself would be put in the
  // field. Special classes go before general ones; keep the same order in BindingOpslaan.
  if (auto* geheim = qobject_cast<TGeheimEdit*>(c)) {
    geheim->SetIngesteld(!waarde.toString().isEmpty());
  } else if (auto* check = qobject_cast<QCheckBox*>(c)) {
    check->setChecked(waarde.toBool());
  } else if (auto* radio = qobject_cast<TRadioGroup*>(c)) {
    // A boolean source maps to two items, false to item 0 and true to item 1; otherwise the value
    // is the item index.
    radio->SetItemIndex(waarde.typeId() == QMetaType::Bool ? (waarde.toBool() ? 1 : 0) : waarde.toInt());
  } else if (auto* groep = qobject_cast<QGroupBox*>(c); groep && groep->isCheckable()) {
    groep->setChecked(waarde.toBool());
  } else if (auto* lookup = qobject_cast<TLookupCombo*>(c)) {
    lookup->SetSleutel(waarde);
  } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
    if (combo->isEditable()) {
      combo->setCurrentText(waarde.toString());
    } else if (waarde.typeId() == QMetaType::QString && !(b.regels & brGetypt)) {
      // A text chosen from a fixed list: a stored text that is not in the
      // list is kept as an item of its own.
      const QString tekst = waarde.toString();
      // The match is on the whole text and case-sensitive, so a stored "a4" is not taken for "A4"
      // but added as an extra item. An empty text that is not in the list selects nothing.
      int i = combo->findText(tekst, Qt::MatchFixedString | Qt::MatchCaseSensitive);
      if (i < 0 && !tekst.isEmpty()) {
        combo->addItem(tekst);
        i = combo->count() - 1;
      }
      combo->setCurrentIndex(i);
    } else {
      const int i = waarde.toInt();
      // An index outside the list shows no selection instead of a wrong one. With five items a
      // stored 7 gives -1, and BindingOpslaan then writes nothing, so the 7 survives a save.
      combo->setCurrentIndex(i >= 0 && i < combo->count() ? i : -1);
    }
  } else if (auto* spin = qobject_cast<QSpinBox*>(c)) {
    // The spin box clamps to its range, so a stored value outside it is shown, and at the next
    // save written, as the nearest limit.
    spin->setValue(waarde.toInt());
  } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(c)) {
    dspin->setValue(waarde.toDouble());
  } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
    if (b.regels & brGetypt)
      edit->setText(QString::number(AantalTekstLezen(waarde.toString(), b.terugval)));
    else if (IsGetal(waarde) && waarde.typeId() != QMetaType::Double)
      edit->setText(QString::number(waarde.toLongLong()));
    else
      edit->setText(waarde.toString());
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(c)) {
    memo->setPlainText(MemoNaarVeld(waarde.toString()));
  } else {
    OnbekendControl(c);
  }
}

void BindingOpslaan(const rInstellingBinding& b, const QString& shop) {
  QWidget* c = b.control;
  const QString s = Shop(b, shop);
  auto schrijf = [&](const QVariant& v) { b.bron.schrijf(v, s); };
  if (auto* geheim = qobject_cast<TGeheimEdit*>(c)) {
    // A wipe goes first and stores an empty text. Next comes typed text, unless the field is empty
    // again. A field that was neither filled nor wiped and had nothing stored writes nothing.
    if (geheim->Gewist())
      schrijf(QString());
    else if (geheim->Gewijzigd() && !geheim->text().isEmpty())
      schrijf(geheim->text());
    else if (geheim->Ingesteld())
      // Untouched: writing the stored value again protects one that an
      // older version kept in plain form, and posts nothing otherwise.
      schrijf(b.bron.lees(s));
  } else if (auto* check = qobject_cast<QCheckBox*>(c)) {
    schrijf(check->isChecked());
  } else if (auto* radio = qobject_cast<TRadioGroup*>(c)) {
    // A group that shows no item (a stored value outside its items) leaves
    // the setting as it was.
    const int i = radio->ItemIndex();
    if (i < 0)
      return;
    // The current value is read only for its type: a boolean setting gets true for item 1, another
    // one gets the index.
    const QVariant huidig = b.bron.lees(s);
    schrijf(huidig.typeId() == QMetaType::Bool ? QVariant(i == 1) : QVariant(i));
  } else if (auto* groep = qobject_cast<QGroupBox*>(c); groep && groep->isCheckable()) {
    schrijf(groep->isChecked());
  } else if (auto* lookup = qobject_cast<TLookupCombo*>(c)) {
    const QVariant sleutel = lookup->Sleutel();
    // Without a key the setting stays as it was, unless the binding has brLeegMin1 and the user
    // cleared the list himself. A stored key that the list could not show is therefore not
    // overwritten with -1.
    if (sleutel.isValid() && !sleutel.isNull())
      schrijf(sleutel);
    else if ((b.regels & brLeegMin1) && lookup->Gewist())
      schrijf(-1);
  } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
    if (combo->isEditable()) {
      schrijf(combo->currentText());
      return;
    }
    const int i = combo->currentIndex();
    if (i < 0)
      return;
    const QVariant huidig = b.bron.lees(s);
    // A text setting gets the item's text, any other its index, mirroring how BindingLaden
    // selected the item.
    if (huidig.typeId() == QMetaType::QString)
      schrijf(combo->currentText());
    else
      schrijf(i);
  } else if (auto* spin = qobject_cast<QSpinBox*>(c)) {
    schrijf(spin->value());
  } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(c)) {
    schrijf(dspin->value());
  } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
    if (b.regels & brGetypt) {
      // No check here: "abc" is stored as "abc", and only the next load replaces it on screen by
      // terugval.
      schrijf(edit->text());
      return;
    }
    const QVariant huidig = b.bron.lees(s);
    if (IsGetal(huidig) && huidig.typeId() != QMetaType::Double)
      schrijf(GetalTekstNaarInt(edit->text(), b.terugval));
    else
      schrijf(edit->text());
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(c)) {
    QString tekst = memo->toPlainText();
    // The field works with "\n" alone, so each line break becomes "\r\n". A lone "\r" or "\n" in
    // the stored text also comes back as "\r\n" after a save.
    tekst.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    schrijf(tekst);
  } else {
    OnbekendControl(c);
  }
}

void BindingenLaden(const TBindingTabel& tabel, const QString& shop) {
  for (const rInstellingBinding& b : tabel)
    BindingLaden(b, shop);
}

// Rows are written one by one in table order. An exception halfway leaves the earlier rows written
// and the later ones untouched.
void BindingenOpslaan(const TBindingTabel& tabel, const QString& shop) {
  for (const rInstellingBinding& b : tabel)
    BindingOpslaan(b, shop);
}

// --- TGeheimEdit --------------------------------------------------------------------------

TGeheimEdit::TGeheimEdit(QWidget* parent) : QLineEdit(parent) {
  setEchoMode(QLineEdit::Password);
  wissen_ = addAction(QIcon::fromTheme(QStringLiteral("edit-clear")), QLineEdit::TrailingPosition);
  wissen_->setText(QStringLiteral("Wissen"));
  wissen_->setToolTip(WoordSnelVertalen(QStringLiteral("Wissen")));
  connect(wissen_, &QAction::triggered, this, &TGeheimEdit::Wissen);
  // Typing replaces an earlier wipe: gewist_ goes off, so saving stores the new text instead of an
  // empty one. laden_ keeps changes made by SetIngesteld and Wissen from counting as typing.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!laden_) {
      gewijzigd_ = true;
      gewist_ = false;
    }
  });
}

// Starts a fresh round: both change flags go off, so a save straight after it counts as untouched.
// BindingOpslaan does not reset them itself.
void TGeheimEdit::SetIngesteld(bool ingesteld) {
  laden_ = true;
  ingesteld_ = ingesteld;
  gewijzigd_ = false;
  gewist_ = false;
  clear();
  PlaatshouderZetten();
  laden_ = false;
}

void TGeheimEdit::Wissen() {
  laden_ = true;
  clear();
  // A wipe counts only if something was stored; otherwise saving has nothing to empty. The old
  // gewist_ is kept because a second click in a row finds ingesteld_ already false. This line must
  // run before ingesteld_ is reset.
  gewist_ = gewist_ || ingesteld_;
  gewijzigd_ = false;
  ingesteld_ = false;
  PlaatshouderZetten();
  laden_ = false;
}

// Reads ingesteld_, so callers set that first. The placeholder is the user's only sign in the
// field that a secret is stored.
void TGeheimEdit::PlaatshouderZetten() {
  setPlaceholderText(ingesteld_ ? WoordSnelVertalen(QStringLiteral("ingesteld")) : QString());
}

}  // namespace brevanto
