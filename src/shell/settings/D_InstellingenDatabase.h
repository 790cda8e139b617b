#pragma once
// The window "Instellingen database bewerken": the raw rows of the
// administration's settings table (key and value) for an administrator, in
// the program's grid with its find panel; a row is edited in the edit form
// under the grid. Secrets are shown and stored only in their protected form.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace brevanto {

class TbrcxGrid;
class TcxGridDBTableView;
class TDataControls;
class TDataSet;

class TInstellingenDatabaseDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TInstellingenDatabaseDialoog(QWidget* owner = nullptr);
  ~TInstellingenDatabaseDialoog() override;

  TbrcxGrid* Grid = nullptr;
  TcxGridDBTableView* GridView = nullptr;
  // The navigator.
  QToolButton* Nav_Eerste = nullptr;
  QToolButton* Nav_Vorige = nullptr;
  QToolButton* Nav_Volgende = nullptr;
  QToolButton* Nav_Laatste = nullptr;
  QToolButton* Nav_Bewerken = nullptr;
  QToolButton* Nav_Bewaren = nullptr;
  QToolButton* Nav_Annuleren = nullptr;
  QToolButton* Nav_Verversen = nullptr;
  // The edit form of the current row.
  QWidget* EditForm = nullptr;
  QLineEdit* Edit_Key = nullptr;
  QLineEdit* Edit_Value = nullptr;
  QPushButton* Button_Bewaren = nullptr;
  QPushButton* Button_Annuleren = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // Opens the edit form on the current row.
  void EditFormTonen();
  // Posts the row (the form closes); false when the table refused.
  bool Bewaren();
  // Cancels the row's changes and closes the form.
  void Annuleren();

  // The text the grid and the form show for a stored value of a key:
  // a secret that is not in its protected form shows as asterisks.
  static QString WaardeTonen(const QString& key, const QString& opgeslagen);
  // The text stored for a typed value: a secret is protected first.
  static QString WaardeOpslaan(const QString& key, const QString& getypt);

 public slots:
  void reject() override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  TDataSet* tabel_ = nullptr;
  TDataControls* velden_ = nullptr;
};

extern TInstellingenDatabaseDialoog* InstellingenDatabaseDialoog;

}  // namespace brevanto
