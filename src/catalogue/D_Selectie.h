#pragma once
// The selection window: the tags of the current article, its attribute
// options, or attribute options given to the selected articles at once.
// On the left what is available, on the right what is chosen; "Toevoegen"
// (or a double click on the left) adds the available row, "Verwijderen" (or
// a double click on the right) removes the chosen one. "A&ccepteren" writes:
// for one article the chosen set replaces the stored one, in one
// transaction; in bulk each article gets the chosen options it lacks and
// keeps what it had.

#include <QDialog>
#include <QList>
#include <QSet>

#include <memory>

class QAction;
class QLabel;
class QPushButton;

namespace brevanto {

class TMemTable;
class TbrcxGrid;
class TcxGridDBTableView;

enum tSelectieDialoogType { sdtArtikeltags = 0, sdtArtikelattributen = 1, sdtArtikelattributenBulk = 2 };

class TSelectieDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectieDialoog(QWidget* owner = nullptr);
  ~TSelectieDialoog() override;

  tSelectieDialoogType SelectieType = sdtArtikeltags;

  // Both lists emptied and filled for SelectieType; each ends on its first
  // row.
  void VulData();
  // Adds the current available row to the chosen ones (once).
  void Toevoegen();
  // Removes the current chosen row; the available list goes to its id.
  void Verwijderen();
  // Writes the choice (see above); false when the write failed and nothing
  // was written (the reason has been shown).
  bool AccepteerData();

  // The ids of a list in its order.
  QList<int> Ids(TMemTable& lijst) const;

  std::unique_ptr<TMemTable> MemData_Beschikbaar;
  std::unique_ptr<TMemTable> MemData_Geselecteerd;

  TbrcxGrid* Grid_Beschikbaar = nullptr;
  TcxGridDBTableView* View_Beschikbaar = nullptr;
  TbrcxGrid* Grid_Geselecteerd = nullptr;
  TcxGridDBTableView* View_Geselecteerd = nullptr;
  QAction* Action_Toevoegen = nullptr;
  QAction* Action_Verwijderen = nullptr;
  QAction* Action_Accepteren = nullptr;
  QAction* Action_Annuleren = nullptr;
  QPushButton* btnToevoegen = nullptr;
  QPushButton* btnVerwijderen = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Toevoegen(TMemTable& lijst, int id, const QString& omschrijving);
  void ActiesBijwerken();
  // The chosen ids written for one article: with vervangen the stored ones
  // not chosen go.
  void ArtikelSchrijven(int artikel, const QSet<int>& gekozen, bool vervangen);
};

// The window while it is shown (made per use, freed after).
extern class TSelectieDialoog* SelectieDialoog;

// Shows the selection window for the mode; its modal result.
int SelectieTonen(tSelectieDialoogType type);

}  // namespace brevanto
