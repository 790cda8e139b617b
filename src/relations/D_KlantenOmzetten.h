#pragma once
// "Klanten omzetten naar contactpersonen": a wizard of three steps that
// merges customers into one. Step 1 chooses the customers to merge (several
// rows), step 2 the customer they go into (one row, never one of the chosen),
// step 3 shows the progress. The merge itself is U_KlantenSamenvoegen's:
// each chosen customer in its own transaction, its documents moved after.

#include <QDialog>
#include <QStringList>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace brevanto {

class TMBTable;
class TbrcxGrid;
class TcxGridDBTableView;

class TKlantenOmzettenNaarContactpersonen_Dialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TKlantenOmzettenNaarContactpersonen_Dialoog(QWidget* owner = nullptr);
  ~TKlantenOmzettenNaarContactpersonen_Dialoog() override;

  // The steps' buttons, also without a click.
  void Volgende();
  void Vorige();
  void Omzetten();

  // The customers chosen on step 1, in the order chosen (the current one
  // alone when fewer than two rows are selected).
  QList<int> GekozenKlanten() const;

  QLabel* lblStap = nullptr;
  QStackedWidget* Paginas = nullptr;
  TbrcxGrid* GridVan = nullptr;
  TcxGridDBTableView* ViewVan = nullptr;
  TbrcxGrid* GridNaar = nullptr;
  TcxGridDBTableView* ViewNaar = nullptr;
  QProgressBar* Voortgang = nullptr;
  QPushButton* btnVolgende = nullptr;
  QPushButton* btnSluiten = nullptr;
  QPushButton* btnOmzetten = nullptr;
  QPushButton* btnVorige = nullptr;
  QPushButton* btnAnnuleren = nullptr;

  std::unique_ptr<TMBTable> KlantenVan_Table;
  std::unique_ptr<TMBTable> KlantenNaar_Table;
  // The numbers (as text) that the "to" list leaves out.
  QStringList DeFilterNaarLijst;
  // Set once a merge has started: closing refreshes the data module's
  // customers.
  bool DatabaseUpdaten = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void PaginaTonen(int pagina);
  void Afsluiten();
  bool afgesloten_ = false;
};

extern class TKlantenOmzettenNaarContactpersonen_Dialoog* KlantenOmzettenNaarContactpersonen_Dialoog;

}  // namespace brevanto
