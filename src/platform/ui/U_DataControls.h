#pragma once
// Edit controls that show and edit the fields of a dataset's current record.
// A control shows its field's value whenever the dataset opens, moves,
// refreshes or a field changes; what the user types goes into the field,
// putting the dataset in edit state first (nothing is posted here: the
// window posts as its rules say).
//
//   TDataControls velden(tabel, this);
//   velden.Koppelen(edtNaam, "Naam");
//   velden.Koppelen(chkInloggen, "Inloggen");

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "platform/db/U_DataSet.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace brevanto {

class TDBLookupEdit;
class TLookupCombo;

class TDataControls : public QObject, private TDataLink {
  Q_OBJECT

 public:
  TDataControls(TDataSet* dataSet, QObject* parent);
  ~TDataControls() override;

  // How a text travels between the field and the control: the value shown
  // for a stored one, and the value stored for a typed one.
  using TTekstOmzetting = std::function<QString(const QString&)>;

  // Text; its length is limited to the field's size. upperCase stores (and
  // shows) what is typed in capitals.
  void Koppelen(QLineEdit* edit, const QString& field, bool upperCase = false);
  // Text shown and stored through the two conversions.
  void Koppelen(QLineEdit* edit, const QString& field, TTekstOmzetting tonen, TTekstOmzetting opslaan);
  void Koppelen(QPlainTextEdit* memo, const QString& field);
  void Koppelen(QCheckBox* box, const QString& field);
  // The text of the chosen entry (or of the typed text when editable).
  void Koppelen(QComboBox* combo, const QString& field);
  // A lookup by key: the field holds the chosen row's key (an empty item's
  // invalid key stores null); a key no item has shows no selection and is
  // kept.
  void Koppelen(TLookupCombo* combo, const QString& field);
  // A lookup in a large table: the field holds the chosen row's key (a
  // cleared lookup stores null).
  void Koppelen(TDBLookupEdit* lookup, const QString& field);
  // A date; an empty field shows the editor's minimum date, shown blank.
  void Koppelen(QDateEdit* edit, const QString& field);

  // Shows every field again.
  void Vernieuwen();
  // Runs after the controls were filled from the record, and after every
  // change of the dataset's state (for controls that follow others).
  std::function<void()> NaVernieuwen;

  TDataSet* DataSet() const { return dataSet_; }

  // The bound controls with the field each shows, in the order bound.
  QList<QPair<QWidget*, QString>> Koppelingen() const;
  // Binds a control to another field of the dataset and shows it; false (and
  // the control as it was) when the control is not bound here or the
  // dataset has no such field.
  bool VeldWijzigen(QWidget* control, const QString& field);

 private:
  struct rKoppeling {
    QWidget* control = nullptr;
    std::shared_ptr<QString> field;  // shared with the control's handlers, which write to it
    std::function<void(const TField*)> tonen;
  };

  void ActiveChanged(TDataSet&) override { Vernieuwen(); }
  void StateChanged(TDataSet&) override;
  void DataSetChanged(TDataSet&) override { Vernieuwen(); }
  void DataSetScrolled(TDataSet&) override { Vernieuwen(); }
  void RecordChanged(TDataSet&, TField*) override { Vernieuwen(); }
  void DataSetDestroyed(TDataSet&) override { dataSet_ = nullptr; }

  // The field of the current record to write to, after putting the dataset in
  // edit state; nullptr when there is no record to edit.
  TField* Schrijfbaar(const QString& field);
  // Returns the field the control's handlers write to.
  std::shared_ptr<QString> Toevoegen(QWidget* control, const QString& field, std::function<void(const TField*)> tonen);

  TDataSet* dataSet_;
  QList<rKoppeling> koppelingen_;
  bool bezig_ = false;  // filling the controls, or writing a typed value
};

}  // namespace brevanto
