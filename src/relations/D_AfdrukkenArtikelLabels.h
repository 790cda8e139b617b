#pragma once
// The article labels window: the articles with the number of labels each
// waits for (the only editable column), browsed by group or searched, the
// queue filled from a sale or a purchase, listed or cleared, and the article
// label layouts to make, open, delete or print the queue with. And the small
// read-only list of articles it shows the queue in.

#include <QDialog>

#include <memory>

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace brevanto {

class TArtikelZoekargumentenFrame;
class TDataSet;
class TLabelBestandenFrame;
class TMBQuery;
class TcxGridDBTableView;

class TAfdrukkenArtikelLabelsVenster : public QDialog {
  Q_OBJECT

 public:
  explicit TAfdrukkenArtikelLabelsVenster(QWidget* owner = nullptr);
  ~TAfdrukkenArtikelLabelsVenster() override;

  // Set by a caller that has just filled the queue: showing the window then
  // keeps it even when the queue is cleared on showing.
  bool DoorWizardOpgeroepen = false;

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet_Groepen = nullptr;
  QWidget* TabSheet_Zoeken = nullptr;
  QTreeWidget* TreeView_Groepen = nullptr;
  TArtikelZoekargumentenFrame* ArtikelZoekargumentenFrame = nullptr;
  TcxGridDBTableView* Grid_Artikelen = nullptr;
  TLabelBestandenFrame* Frame_Labels = nullptr;
  QTreeWidget* ShellListView_Labels = nullptr;
  QPushButton* Button_Nieuw = nullptr;
  QPushButton* Button_Openen = nullptr;
  QPushButton* Button_Verwijderen = nullptr;
  QCheckBox* CheckBox_NoMediaBlocks = nullptr;
  QPushButton* Button_Lijst = nullptr;
  QPushButton* Button_Opschonen = nullptr;
  QPushButton* Button_Afdrukken = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // Fill the queue from the current sale's or purchase's lines: one label
  // each, or as many as the line's quantity rounded up.
  void LabelsVanVerkoop(bool MaarEenstuk);
  void LabelsVanInkoop(bool MaarEenstuk);

  void Opschonen();
  void Lijst();
  void LabelsLezen();
  void Nieuw();
  void Openen();
  void Verwijderen();
  // Builds the label rows of the queue and prints them on the chosen layout;
  // false when nothing was printed.
  bool Afdrukken();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void GroepGekozen();
  void PaginaGewisseld();
  void ArtikelenBijwerken();
  void KolommenInrichten();
  bool opstarten_ = true;
  // The articles window's grid keeps its data source back while this window
  // works, so that it does not follow every change of the articles table.
  TcxGridDBTableView* artikelenVensterGrid_ = nullptr;
  TDataSet* globArtikeleDialoogDataSource = nullptr;
};

// What the list window shows.
enum tLijstType { ltLabels, ltPublicatie };

class TLijstVanAfTeDrukkenLabelsVenster : public QDialog {
  Q_OBJECT

 public:
  explicit TLijstVanAfTeDrukkenLabelsVenster(QWidget* owner = nullptr);
  ~TLijstVanAfTeDrukkenLabelsVenster() override;

  tLijstType LijstType = ltLabels;
  TcxGridDBTableView* Grid_Lijst = nullptr;
  QPushButton* Button_Sluiten = nullptr;

  // The rows listed (the caller keeps them); in ltLabels the queued count
  // is shown as "Aantal", in ltPublicatie it is hidden.
  void SetLijst(TDataSet* rijen);

 protected:
  void showEvent(QShowEvent* event) override;
};

// The queued articles as the list shows them, in queue order.
std::unique_ptr<TMBQuery> ArtikelLabelsLijstQuery();

}  // namespace brevanto
