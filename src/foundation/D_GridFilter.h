#pragma once
// The filter builder of a grid view: the view's filter as groups of
// conditions joined by "and" or "or", nested, each condition a column of the
// view, a comparison that fits the column's type and the values typed in
// the user's format. OK hands the filter to the view (a value that is not of
// its column's type is marked and keeps the window open); Cancel and Esc
// leave the view's filter as it was. Opened through the form runner from the
// column-header menu:
//
//   GridFilterBewerken(view, view->FieldOfColumn(column));

#include "platform/ui/U_GridFilter.h"

#include <QDialog>
#include <QHash>
#include <QStringList>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace brevanto {

class TcxGridDBTableView;

class TGridFilterDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TGridFilterDialoog(QWidget* owner = nullptr);

  // Fills the window with the view's filter; a new condition starts on
  // field (when the view can filter on it).
  void Prepare(TcxGridDBTableView* view, const QString& field);

  // A part of the filter being edited: a group or a condition, the values
  // as the user typed them.
  struct rKnoop {
    bool groep = true;
    bool of = false;
    std::vector<rKnoop> items;
    QString veld;
    tGridFilterOp op = gfoEqual;
    QStringList teksten;
  };
  // Where a part stands: the positions from the outer group down ("" is the
  // outer group, "0.2" the third item of its first group).
  using tPad = QString;

  // Adds a condition or a group to the group at a place; removes a part.
  void AddCondition(const tPad& group);
  void AddGroup(const tPad& group);
  void Remove(const tPad& part);
  // The editor of a part, by its role ("Kind", "AddCondition", "AddGroup",
  // "Remove", "Field", "Op", "Value1", "Value2"); nullptr when there is none.
  QWidget* Editor(const tPad& part, const QString& role) const;

  // The filter as OK hands it to the view (after OK only).
  bool Accepted() const { return accepted_; }
  TGridFilter Filter() const { return filter_; }

  QLabel* lblMelding = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnAnnuleren = nullptr;

  void accept() override;

 private:
  rKnoop* Knoop(const tPad& pad);
  // The values typed so far into the parts they belong to.
  void Bewaren();
  void Opbouwen(const tPad& focusPad, const QString& focusRol);
  QWidget* MaakGroep(rKnoop& groep, const tPad& pad, QWidget* ouder);
  QWidget* MaakVoorwaarde(rKnoop& v, const tPad& pad, QWidget* ouder);
  rKnoop NieuweVoorwaarde() const;
  // Reads the parts into a filter; false when a value is wrong (marked).
  bool Lezen(const rKnoop& knoop, const tPad& pad, TGridFilter& uit, QWidget*& eersteFout);

  TcxGridDBTableView* view_ = nullptr;
  QStringList velden_;  // the fields offered, in the view's order
  QString startVeld_;
  rKnoop boom_;
  QScrollArea* scroller_ = nullptr;
  QHash<QString, QWidget*> editors_;  // by part and role
  TGridFilter filter_;
  bool accepted_ = false;
};

extern TGridFilterDialoog* GridFilterDialoog;

// Opens the filter builder on the view; after OK the view filters as built.
// False when the window was cancelled (or could not open).
bool GridFilterBewerken(TcxGridDBTableView* view, const QString& field = QString());

}  // namespace brevanto
