#pragma once
// "Artikel selecteren": the program's general picker of one or more articles
// (group tree and article search on the left, a read-only grid of its own on
// the right), and the small field that wraps it.
//
// Many windows run it and read its answer from the unit-wide values below,
// set when the picker is made and kept until the next one is:
//
//   CrossmarketingToevoegen = false;
//   RunDialog(ArtikelSelecterenCrossmarketingDialoog);
//   if (GekozenArtikelnr >= 1) ...          // a shortcut comes back as its mother
//
// New callers take the answer as a record instead:
//
//   const rArtikelKeuze keuze = ArtikelKiezen();
//   if (keuze.Gekozen()) ... keuze.artikelnr, keuze.artikelnrs, keuze.omschrijving
//
// In its cross-marketing mode (CrossmarketingToevoegen true) each accepted
// article is added to the cross-marketing list of the data module's current
// article, and the picker stays open for the next; shortcut articles are not
// listed there.

#include <QDialog>
#include <QFrame>
#include <QList>
#include <QString>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace brevanto {

class TArtikelZoekargumentenFrame;
class TMBTable;
class TbrcxGrid;
class TcxGridDBTableView;

// Set by the caller before the run.
extern bool CrossmarketingToevoegen;
// Shown above the grid when not empty at creation (and then cleared).
extern QString ArtikelSelecterenInfoTekst;
// Set at creation (-1 and empty) and by accepting in pick mode: the picked
// article (its mother for a shortcut), the numbers of every picked row
// separated by commas, and the picked row's description with ", " and its
// size when it has one.
extern int GekozenArtikelnr;
extern QString GekozenArtikelnrs;
extern QString GekozenArtikelOmschrijving;

// The answer of one pick.
struct rArtikelKeuze {
  int artikelnr = -1;
  QList<int> artikelnrs;
  QString omschrijving;
  bool Gekozen() const { return artikelnr >= 1; }
};

// Runs the picker in pick mode through the form runner (with an info text
// when given) and hands back what was picked.
rArtikelKeuze ArtikelKiezen(const QString& infoTekst = QString());
// Runs the picker in cross-marketing mode on the data module's current
// article; its modal result.
int CrossmarketingArtikelenKiezen();

// The article a picked row stands for: its mother when it is a shortcut.
int GekozenArtikelVanRij(int nummer, bool isSnelkoppeling, int snelkoppeling);
// "Omschrijving", with ", " and the size when that is not empty.
QString ArtikelOmschrijvingMetMaat(const QString& omschrijving, const QString& maat);

class TArtikelSelecterenCrossmarketingDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TArtikelSelecterenCrossmarketingDialoog(QWidget* owner = nullptr);
  ~TArtikelSelecterenCrossmarketingDialoog() override;

  // The record conditions of the picker's own article table: never the
  // administrative rows, and in cross-marketing mode no shortcuts. They hold
  // whatever the search frame or the grid's filters do.
  static QString RijVoorwaarde(bool crossmarketing);

  QLabel* Label_Info = nullptr;
  QTabWidget* PageControl_Links = nullptr;
  QWidget* TabSheet_Groepen = nullptr;
  QWidget* TabSheet_Zoeken = nullptr;
  QTreeWidget* TreeView_Artikelen = nullptr;
  TArtikelZoekargumentenFrame* ArtikelZoekargumentenFrame = nullptr;
  TbrcxGrid* cxGrid1 = nullptr;
  TcxGridDBTableView* cxGrid1DBTableView1 = nullptr;
  std::unique_ptr<TMBTable> Artikels_Table;
  QAction* Action_Bewerken_AcceptSelect = nullptr;
  QPushButton* Button_AcceptSelect = nullptr;  // "Accepteren en &selecteren"
  QPushButton* Button_Accepteren = nullptr;    // "A&ccepteren", the default
  QPushButton* Button_Annuleren = nullptr;     // "A&nnuleren"

  // True until the first activation has filled the tree and opened the list.
  bool Opstarthandelingen = true;
  bool Crossmarketing() const { return crossmarketing_; }

  // Accepts the current row (and, in pick mode, every selected row); in
  // cross-marketing mode adds it to the list and stays open.
  void Action_Bewerken_AcceptSelectExecute();
  // Accepts and closes with OK.
  void Button_AccepterenClick();
  // The first activation: list opened, tree filled and the list narrowed to
  // its selected node.
  void EersteActivering();
  void TreeView_ArtikelenChange();
  void PageControl_LinksChange();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool crossmarketing_ = false;
};

extern TArtikelSelecterenCrossmarketingDialoog* ArtikelSelecterenCrossmarketingDialoog;

// A read-only article field with a button that runs the picker: the chosen
// article's number in Artikelnr, its description and size in the edit.
class TArtikelSelecterenFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TArtikelSelecterenFrame(QWidget* parent = nullptr);

  QLineEdit* Edit_ArtikelOmschrijvingMaat = nullptr;
  QToolButton* Button_ArtikelSelecteren = nullptr;
  QAction* Action_ArtikelSelecteren = nullptr;
  int Artikelnr = -1;

  // Runs the picker in pick mode; a pick becomes the field's article, a
  // cancel leaves it.
  void Action_ArtikelSelecterenExecute();

 signals:
  void ArtikelGekozen(int artikelnr);
};

}  // namespace brevanto
