#pragma once
// The small modal window that asks the user for one value in a given format
// when a routine has no form of its own: free text, letters, digits, an
// amount, a date, a choice from a list or several lines, optionally masked as
// a password, optionally with a second text field and a check box. Each call
// makes the window through the form runner, shows it modally and frees it.

#include <QDialog>

#include <QString>
#include "platform/ui/U_IntegerEdit.h"
#include "platform/ui/U_LayoutControl.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace brevanto {

// The format kinds of InputBoxWithFormat. Every value above 9 counts as
// ifAnyText.
enum tInputFormat : quint8 {
  ifAnyText = 0,
  ifLetters = 1,
  ifDigits = 2,
  ifLettersAndDigits = 3,
  ifAmount = 4,
  ifEmail = 5,
  ifLoginName = 6,  // the characters of an e-mail address or a login name
  ifDate = 7,
  ifChoice = 8,
  ifLines = 9,
};

// Separates the entries of a list passed as one text: the choices of
// ifChoice, and the lines of an ifLines value in both directions.
inline constexpr const char* kInputListSeparator = "~@@~";

// The pattern a kind's text must match; empty for free text and for the
// kinds that do not type into the text field.
QString InputFormatPattern(quint8 kind);

class TInputBoxWithFormatDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TInputBoxWithFormatDialoog(QWidget* owner = nullptr);

  // Fills the window for one question (see InputBoxWithFormat).
  void Prepare(const QString& caption, const QString& information, const QString& label, const QString& initial,
               quint8 kind, bool password, const QString& listEntries, const QString& secondLabel,
               const QString& secondValue, const QString& checkCaption, bool checked, int maxLength = 0);
  // The value entered in the field of the prepared kind.
  QString Value() const;

  QLabel* lblInformatie = nullptr;
  QDateEdit* DateEdit = nullptr;
  QComboBox* ComboBox = nullptr;
  TDoubleEdit* DoubleEdit = nullptr;
  QLineEdit* MaskEdit = nullptr;
  QPlainTextEdit* Memo = nullptr;
  QLineEdit* Edit2 = nullptr;
  QCheckBox* CheckBox = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

 public slots:
  // "A&ccepteren": only a value that fits the kind (or no value) closes the
  // window; anything else beeps and keeps it open.
  void accept() override;

 private:
  QWidget* Veld() const;
  TdxLayoutControlBrevanto* velden_ = nullptr;
  quint8 kind_ = ifAnyText;
};

extern TInputBoxWithFormatDialoog* InputBoxWithFormatDialoog;

// Asks for one value. The field's caption is label + ":"; the information
// text stands above it when not empty. After OK: the result is the field's
// text (for ifLines the lines joined with kInputListSeparator), secondValue
// the second field's text and checked the check box's state. After cancel:
// the result is the initial value when keepOnCancel is set, else empty;
// secondValue is empty and checked false. Returns the result. A maxLength
// above 0 limits what can be typed into the text field (a name that must fit
// its column).
QString InputBoxWithFormat(const QString& caption, const QString& information, const QString& label,
                           const QString& initial, quint8 kind, bool password, bool keepOnCancel,
                           const QString& listEntries, const QString& secondLabel, QString& secondValue,
                           const QString& checkCaption, bool& checked, QString& result, int maxLength = 0);

// InputBoxWithFormat without the second field and the check box.
QString InputBoxWithFormatShort(const QString& caption, const QString& information, const QString& label,
                                const QString& initial, quint8 kind, bool password, bool keepOnCancel,
                                const QString& listEntries, QString& result);

}  // namespace brevanto
