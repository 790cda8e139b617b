/*
 * Asks the user for one value of a chosen kind, with an optional second text and check box, in a
 * window that holds the editors for the different kinds side by side. Prepare stores the kind in
 * kind_, hides the editors and shows the one that Veld picks; accept and Value go by the same
 * kind_, so Prepare comes first. Choices and lines travel as one string joined by
 * kInputListSeparator. InputBoxWithFormat makes the window, runs it modally, copies the answers
 * out and frees it, and InputBoxWithFormatShort calls it without the extras.
 */
#include "foundation/D_InputBoxWithFormat.h"

#include "foundation/U_FormRunner.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace brevanto {

// InputBoxWithFormat has this filled for one call and sets it back to null at the end.
TInputBoxWithFormatDialoog* InputBoxWithFormatDialoog = nullptr;

namespace {

QString Separator() {
  return QString::fromLatin1(kInputListSeparator);
}

// The user's short date format, always with a four-digit year (a two-digit
// one would be read back in the wrong century).
QString DatumFormaat() {
  QString formaat = QLocale().dateFormat(QLocale::ShortFormat);
  // "dd-MM-yy" becomes "dd-MM-yyyy". The test matters: in a format that already has "yyyy" each
  // "yy" would be doubled, giving eight letters.
  if (!formaat.contains(QStringLiteral("yyyy")))
    formaat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  return formaat;
}

// Tries the window's own format first, then the user's format settings, then ISO such as
// 2024-03-31. Empty or unreadable text gives today, so the date editor always gets a valid date.
QDate DatumUitTekst(const QString& tekst) {
  if (tekst.trimmed().isEmpty())
    return QDate::currentDate();
  QDate datum = QLocale().toDate(tekst.trimmed(), DatumFormaat());
  if (!datum.isValid())
    TryStrToDate(tekst.trimmed(), UserFormatSettings(), datum);
  if (!datum.isValid())
    datum = QDate::fromString(tekst.trimmed(), Qt::ISODate);
  return datum.isValid() ? datum : QDate::currentDate();
}

}  // namespace

// The pattern a text of this kind must match as a whole, since QRegularExpressionValidator anchors
// it at both ends. An empty result means no restriction, and Prepare then sets no validator.
QString InputFormatPattern(quint8 kind) {
  switch (kind) {
    case ifLetters:
      return QStringLiteral("[a-zA-Z]+");
    case ifDigits:
      return QStringLiteral("[0-9]+");
    case ifLettersAndDigits:
      return QStringLiteral("[a-zA-Z0-9]+");
    case ifEmail:
      return QStringLiteral("^[^@]+@([-\\w]+\\.)+[A-Za-z]{2,4}$");
    case ifLoginName:
      return QStringLiteral("[a-zA-Z0-9@_.\\-]+");
    default:
      return {};
  }
}

TInputBoxWithFormatDialoog::TInputBoxWithFormatDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("InputBoxWithFormatDialoog"));
  lblInformatie = new QLabel(this);
  lblInformatie->setObjectName(QStringLiteral("lblInformatie"));
  lblInformatie->setWordWrap(true);
  DateEdit = new QDateEdit(this);
  DateEdit->setObjectName(QStringLiteral("DateEdit"));
  DateEdit->setCalendarPopup(true);
  DateEdit->setDisplayFormat(DatumFormaat());
  ComboBox = new QComboBox(this);
  ComboBox->setObjectName(QStringLiteral("ComboBox"));
  ComboBox->setEditable(false);
  DoubleEdit = new TDoubleEdit(this);
  DoubleEdit->setObjectName(QStringLiteral("DoubleEdit"));
  auto* bedrag = new QDoubleValidator(DoubleEdit);
  bedrag->setLocale(QLocale());
  // Standard notation keeps out exponents such as "1e5".
  bedrag->setNotation(QDoubleValidator::StandardNotation);
  DoubleEdit->setValidator(bedrag);
  MaskEdit = new QLineEdit(this);
  MaskEdit->setObjectName(QStringLiteral("MaskEdit"));
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  CheckBox = new QCheckBox(this);
  CheckBox->setObjectName(QStringLiteral("CheckBox"));
  btnAccepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  btnAccepteren->setObjectName(QStringLiteral("btnAccepteren"));
  btnAccepteren->setDefault(true);
  btnAnnuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  btnAnnuleren->setObjectName(QStringLiteral("btnAnnuleren"));

  // Each editor becomes an item with its own caption, so that Prepare can show or hide the two
  // together. The check box stays outside, as it carries its own text.
  velden_ = new TdxLayoutControlBrevanto(this);
  velden_->layout()->setContentsMargins(0, 0, 0, 0);
  for (QWidget* veld :
       {static_cast<QWidget*>(DateEdit), static_cast<QWidget*>(ComboBox), static_cast<QWidget*>(DoubleEdit),
        static_cast<QWidget*>(MaskEdit), static_cast<QWidget*>(Memo), static_cast<QWidget*>(Edit2)})
    velden_->AddItem(QString(), veld);
  QHBoxLayout* knoppen = KnoppenRij({btnAccepteren, btnAnnuleren});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblInformatie);
  layout->addSpacing(8);
  layout->addWidget(velden_);
  layout->addWidget(CheckBox);
  layout->addStretch();
  layout->addLayout(knoppen);

  connect(btnAccepteren, &QPushButton::clicked, this, &TInputBoxWithFormatDialoog::accept);
  connect(btnAnnuleren, &QPushButton::clicked, this, &TInputBoxWithFormatDialoog::reject);
}

// The one place that ties a kind to its editor. Kinds without a case here are plain texts and
// share MaskEdit, told apart only by their validator.
QWidget* TInputBoxWithFormatDialoog::Veld() const {
  switch (kind_) {
    case ifAmount:
      return DoubleEdit;
    case ifDate:
      return DateEdit;
    case ifChoice:
      return ComboBox;
    case ifLines:
      return Memo;
    default:
      return MaskEdit;
  }
}

void TInputBoxWithFormatDialoog::Prepare(const QString& caption, const QString& information, const QString& label,
                                         const QString& initial, quint8 kind, bool password, const QString& listEntries,
                                         const QString& secondLabel, const QString& secondValue,
                                         const QString& checkCaption, bool checked, int maxLength) {
  // A number beyond the last known kind is treated as free text.
  kind_ = kind > ifLines ? static_cast<quint8>(ifAnyText) : kind;
  setWindowTitle(caption);
  lblInformatie->setText(information);
  lblInformatie->setVisible(!information.isEmpty());
  for (QWidget* veld :
       {static_cast<QWidget*>(DateEdit), static_cast<QWidget*>(ComboBox), static_cast<QWidget*>(DoubleEdit),
        static_cast<QWidget*>(MaskEdit), static_cast<QWidget*>(Memo), static_cast<QWidget*>(Edit2)})
    velden_->ItemOf(veld)->SetVisible(false);

  switch (kind_) {
    case ifAmount:
      DoubleEdit->setText(initial);
      break;
    case ifDate:
      DateEdit->setDate(DatumUitTekst(initial));
      break;
    case ifChoice: {
      // Splitting an empty string gives a list with one empty entry, so an empty list is made here
      // instead to avoid a blank choice.
      QStringList keuzen = listEntries.isEmpty() ? QStringList() : listEntries.split(Separator());
      keuzen.sort(Qt::CaseInsensitive);
      ComboBox->clear();
      ComboBox->addItems(keuzen);
      // An initial text that is not in the list gives index -1: nothing is selected, and Value
      // returns an empty text if the user leaves it so.
      ComboBox->setCurrentIndex(ComboBox->findText(initial));
      break;
    }
    case ifLines:
      Memo->setPlainText(initial.isEmpty() ? QString() : initial.split(Separator()).join(QLatin1Char('\n')));
      break;
    default: {
      const QString patroon = InputFormatPattern(kind_);
      // The validator is a child of MaskEdit and is freed with it.
      MaskEdit->setValidator(
          patroon.isEmpty() ? nullptr : new QRegularExpressionValidator(QRegularExpression(patroon), MaskEdit));
      MaskEdit->setText(initial);
    }
  }
  QWidget* veld = Veld();
  velden_->ItemOf(veld)->SetCaption(label + QStringLiteral(":"));
  velden_->ItemOf(veld)->SetVisible(true);
  // Password display and the length limit are set on MaskEdit only, so they have no effect on the
  // other kinds.
  MaskEdit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
  // Zero or less means no limit of the caller's own, and 32767 is the default of QLineEdit. A
  // lower limit also cuts an initial text that is already longer.
  MaskEdit->setMaxLength(maxLength > 0 ? maxLength : 32767);

  if (!secondLabel.isEmpty()) {
    velden_->ItemOf(Edit2)->SetCaption(secondLabel + QStringLiteral(":"));
    velden_->ItemOf(Edit2)->SetVisible(true);
    Edit2->setText(secondValue);
  } else {
    // Edit2 is read after OK even when it is hidden, so it must not hold an old text.
    Edit2->clear();
  }
  CheckBox->setVisible(!checkCaption.isEmpty());
  CheckBox->setText(checkCaption);
  // Without a caption the box is hidden and unchecked, so the caller gets false back whatever it
  // passed in.
  CheckBox->setChecked(!checkCaption.isEmpty() && checked);

  veld->setFocus();
  // The size depends on which items are visible, so the layout is brought up to date before the
  // window is fitted to it.
  layout()->activate();
  adjustSize();
}

// The answer as text, in the form that Prepare accepts as an initial value. A date comes in the
// editor's display format, which DatumUitTekst tries first, and lines are joined with the
// separator that Prepare splits on.
QString TInputBoxWithFormatDialoog::Value() const {
  switch (kind_) {
    case ifAmount:
      return DoubleEdit->text();
    case ifDate:
      return DateEdit->text();
    case ifChoice:
      return ComboBox->currentText();
    case ifLines: {
      const QString tekst = Memo->toPlainText();
      return tekst.isEmpty() ? QString() : tekst.split(QLatin1Char('\n')).join(Separator());
    }
    default:
      return MaskEdit->text();
  }
}

void TInputBoxWithFormatDialoog::accept() {
  // Only the amount and the plain texts can have a validator to check; for a date, a choice or
  // lines this is null and OK closes the window at once.
  const QLineEdit* tekstveld = kind_ == ifAmount ? DoubleEdit : (Veld() == MaskEdit ? MaskEdit : nullptr);
  // Empty text passes without a check, so a caller that needs an answer has to test for it.
  if (tekstveld != nullptr && !tekstveld->text().isEmpty() && tekstveld->validator() != nullptr) {
    // validate takes its text by reference and may change it, so it works on a copy.
    QString tekst = tekstveld->text();
    int positie = 0;
    // While typing, the editor also lets unfinished input through; here only a complete match will
    // do. Otherwise a sound plays and the window stays open.
    if (tekstveld->validator()->validate(tekst, positie) != QValidator::Acceptable) {
      PlaySystemSound(0);
      return;
    }
  }
  QDialog::accept();
}

QString InputBoxWithFormat(const QString& caption, const QString& information, const QString& label,
                           const QString& initial, quint8 kind, bool password, bool keepOnCancel,
                           const QString& listEntries, const QString& secondLabel, QString& secondValue,
                           const QString& checkCaption, bool& checked, QString& result, int maxLength) {
  // The results are set to their cancelled state first, so every early return is already right.
  // keepOnCancel concerns the main value only: after a cancel secondValue is empty and checked is
  // false.
  result = keepOnCancel ? initial : QString();
  // secondValue and checked carry the starting values in and the answers out, so the starting
  // values are copied before they are reset.
  const QString tweedeBegin = secondValue;
  secondValue.clear();
  const bool aangevinktBegin = checked;
  checked = false;
  struct rVrijgeven {
    ~rVrijgeven() {
      delete InputBoxWithFormatDialoog;
      InputBoxWithFormatDialoog = nullptr;
    }
  } vrijgeven;
  // vrijgeven already exists here, so the window is also freed when showing it fails with an
  // exception.
  CreateDialogForm(InputBoxWithFormatDialoog, false, false);
  if (InputBoxWithFormatDialoog == nullptr)
    return result;
  InputBoxWithFormatDialoog->Prepare(caption, information, label, initial, kind, password, listEntries, secondLabel,
                                     tweedeBegin, checkCaption, aangevinktBegin, maxLength);
  // The pointer is tested again because the window could have been deleted while it was running.
  if (ShowDialogModal(InputBoxWithFormatDialoog, false) == QDialog::Accepted && InputBoxWithFormatDialoog) {
    result = InputBoxWithFormatDialoog->Value();
    secondValue = InputBoxWithFormatDialoog->Edit2->text();
    checked = InputBoxWithFormatDialoog->CheckBox->isChecked();
  }
  return result;
}

QString InputBoxWithFormatShort(const QString& caption, const QString& information, const QString& label,
                                const QString& initial, quint8 kind, bool password, bool keepOnCancel,
                                const QString& listEntries, QString& result) {
  // These only fill the reference parameters; with an empty second label and check caption both
  // extras stay hidden, and their answers are dropped.
  QString tweede;
  bool aangevinkt = false;
  return InputBoxWithFormat(caption, information, label, initial, kind, password, keepOnCancel, listEntries, QString(),
                            tweede, QString(), aangevinkt, result);
}

}  // namespace brevanto
