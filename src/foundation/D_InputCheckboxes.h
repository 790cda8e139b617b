#pragma once
// The small modal window that lets the user tick any of a list of options
// (InputCheckboxes) or choose exactly one (InputRadioGroup) when a routine
// has no form of its own. Each call makes the window through the form
// runner, shows it modally and frees it.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace brevanto {

class TInputCheckboxesDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TInputCheckboxesDialoog(QWidget* owner = nullptr);

  // Fills the window as the check-box choice: one item per option, in
  // order, all ticked or all unticked; the extra check box only when its
  // caption is given.
  void PrepareCheckboxes(const QString& caption, const QStringList& options, bool allChecked,
                         const QString& checkCaption, bool checked);
  // Fills the window as the radio choice: one item per option, the first
  // chosen when there is one.
  void PrepareRadioGroup(const QString& caption, const QString& label, const QStringList& options);

  // The positions (0-based, in decimal) of the ticked items, in order.
  QStringList CheckedPositions() const;
  // The position of the chosen radio item; -1 when none is chosen.
  int RadioIndex() const;

  void AllesSelecteren();
  void NietsSelecteren();

  QLabel* cxLabel = nullptr;
  QGroupBox* CheckGroup = nullptr;
  QList<QCheckBox*> CheckItems;  // the check group's items, in order
  QPushButton* btnAllesSelecteren = nullptr;
  QPushButton* btnNietsSelecteren = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QGroupBox* RadioGroup = nullptr;
  QList<QRadioButton*> RadioItems;  // the radio group's items, in order
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

 private:
  void PasGrootteAan();
  QScrollArea* scroller_ = nullptr;
  QButtonGroup* radios_ = nullptr;
};

extern TInputCheckboxesDialoog* InputCheckboxesDialoog;

// Lets the user tick any of the options. After OK: selected holds the
// positions (0-based, in decimal) of the ticked items in order, checked the
// extra check box's state, and the result is true. Otherwise selected is
// empty, checked unchanged and the result false. The extra check box shows
// only when checkCaption is not empty.
bool InputCheckboxes(const QString& caption, const QStringList& options, QStringList& selected, bool allChecked,
                     const QString& checkCaption, bool& checked);

// Lets the user choose one option ("Brevanto" is the title when caption is
// empty). After OK: index is the chosen position (-1 when there were no
// options) and the result true; otherwise index is -1 and the result false.
bool InputRadioGroup(const QString& caption, const QString& label, const QStringList& options, int& index);

}  // namespace brevanto
