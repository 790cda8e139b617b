#pragma once
// "Inkoop en verkoopoverzichten": the financial overviews. The user picks an
// overview on the navigation bar, fills in its selection page and presses
// "&Overzicht"; the overview's builder (headless, a selection in and memory
// tables out) makes the figures, and the window only shows them in grouped
// grids, exports them and prints the till report.
//
// In till-report mode (KassarapportModus set when the window is made) only
// the till report is offered, with its print commands.

#include <QDate>
#include <QDialog>
#include <QSet>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;

namespace brevanto {

class TMBPagedQuery;
class TMemTable;
class TGridPrintLink;
struct rFinancieelOverzichtSelectie;
struct rOverzichtWeergave;
struct rKassarapportSelectie;
class TNavBar;
class TNavBarItem;
class TRadioGroup;
class TbrcxGrid;
class TcxGridDBTableView;

// The overviews, in the order the window knows them.
enum tOverzichtType {
  otNone,
  otVerkochteartikelen,
  otAftedragenbtw,
  otBtwlisting,
  otKassarapport,
  otKlanten,
  otTeleverenbestellingen,
  otIntrastat,
  otKassadagverslagen
};

// The two print layouts of the till report, as they are fixed: A4, or a
// receipt of 80 mm; grey group rows, no grid footer, the date and time
// printed at the top right, on A4 "page n of m" at the bottom right.
void KassarapportLayoutZetten(TGridPrintLink& link, bool tachtigMm);

// The till report's period text (van, "t/m", tot in the short date format)
// and its title, as the print shows them.
QString KassarapportPeriodeTekst(QDate van, QDate tot);
QString KassarapportTitel(const QString& periode);
QString KassarapportOpgemaaktDoor();

class TFinancieleOverzichtenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TFinancieleOverzichtenDialoog(QWidget* owner = nullptr);
  ~TFinancieleOverzichtenDialoog() override;

  // --- the frame ---
  QLabel* lblTitel = nullptr;
  TNavBar* NavBar = nullptr;
  TNavBarItem* NavBar_Verkochteartikelen = nullptr;
  TNavBarItem* NavBar_Aftedragenbtw = nullptr;
  TNavBarItem* NavBar_Btwlisting = nullptr;
  TNavBarItem* NavBar_Kassarapport = nullptr;
  TNavBarItem* NavBar_Klanten = nullptr;
  TNavBarItem* NavBar_Televerenbestellingen = nullptr;
  TNavBarItem* NavBar_IntrastatRapport = nullptr;
  TNavBarItem* NavBar_Kassadagverslagen = nullptr;
  QTabWidget* PageControl = nullptr;
  QToolBar* ToolBar = nullptr;
  QToolButton* Button_KassarapportAfdrukken = nullptr;
  QMenu* Menu_KassarapportAfdrukken = nullptr;
  QAction* Action_KassarapportA4 = nullptr;
  QAction* Action_Kassarapport80mm = nullptr;
  QAction* Action_Exporteren = nullptr;
  QAction* Action_Overzicht = nullptr;
  QPushButton* btnSluiten = nullptr;
  QPushButton* btnOverzicht = nullptr;

  // --- sold articles ---
  QCheckBox* cbVA_Klant = nullptr;
  QLineEdit* edtVA_Klant = nullptr;
  QPushButton* btnVA_Klant = nullptr;
  QCheckBox* cbVA_Artikel = nullptr;
  QLineEdit* edtVA_Artikel = nullptr;
  QPushButton* btnVA_Artikel = nullptr;
  QCheckBox* cbVA_Periode = nullptr;
  QDateEdit* dtVA_Van = nullptr;
  QDateEdit* dtVA_Tm = nullptr;
  QCheckBox* cbVA_VerdelingPerKlant = nullptr;
  TbrcxGrid* Grid_Verkochteartikelen = nullptr;
  // --- VAT to pay ---
  QCheckBox* cbBTW_Klant = nullptr;
  QLineEdit* edtBTW_Klant = nullptr;
  QPushButton* btnBTW_Klant = nullptr;
  QCheckBox* cbBTW_Artikel = nullptr;
  QLineEdit* edtBTW_Artikel = nullptr;
  QPushButton* btnBTW_Artikel = nullptr;
  QCheckBox* cbBTW_Periode = nullptr;
  QDateEdit* dtBTW_Van = nullptr;
  QDateEdit* dtBTW_Tm = nullptr;
  QTabWidget* PageControl_BTW = nullptr;
  TbrcxGrid* Grid_Aftedragenbtw = nullptr;
  TbrcxGrid* Grid_Intracommunautair = nullptr;
  // --- VAT listing ---
  QCheckBox* cbBL_Periode = nullptr;
  QDateEdit* dtBL_Van = nullptr;
  QDateEdit* dtBL_Tm = nullptr;
  QLineEdit* edtBL_Landcode = nullptr;
  TbrcxGrid* Grid_Btwlisting = nullptr;
  // --- till report ---
  QCheckBox* cbKR_Periode = nullptr;
  QDateEdit* dtKR_Van = nullptr;
  QDateEdit* dtKR_Tm = nullptr;
  QCheckBox* cbKR_Alles = nullptr;
  TbrcxGrid* Grid_Kassarapport = nullptr;
  // --- customers ---
  QCheckBox* cbKL_Periode = nullptr;
  QDateEdit* dtKL_Van = nullptr;
  QDateEdit* dtKL_Tm = nullptr;
  QTableView* View_Artikelen = nullptr;
  TbrcxGrid* Grid_Klanten = nullptr;
  // --- back orders ---
  QRadioButton* rbBO_Leverbaar = nullptr;
  QRadioButton* rbBO_Backorders = nullptr;
  QLineEdit* edtBO_Van = nullptr;
  QLineEdit* edtBO_Tm = nullptr;
  TbrcxGrid* Grid_Backorders = nullptr;
  // --- Intrastat ---
  QComboBox* cbIS_Maand = nullptr;
  QLineEdit* edtIS_Jaar = nullptr;
  QSplitter* Splitter_Intrastat = nullptr;
  TbrcxGrid* Grid_IntrastatVerkoop = nullptr;
  TbrcxGrid* Grid_IntrastatInkoop = nullptr;
  // --- till day reports ---
  QCheckBox* cbDV_Werknemer = nullptr;
  QLineEdit* edtDV_Werknemer = nullptr;
  QPushButton* btnDV_Werknemer = nullptr;
  QCheckBox* cbDV_Kassa = nullptr;
  QLineEdit* edtDV_Kassa = nullptr;
  QPushButton* btnDV_Kassa = nullptr;
  QCheckBox* cbDV_Periode = nullptr;
  QDateEdit* dtDV_Van = nullptr;
  QDateEdit* dtDV_Tm = nullptr;
  TbrcxGrid* Grid_Kassadagverslagen = nullptr;

  // The mode the window was made in.
  bool KassarapportVenster() const { return kassarapport_; }
  tOverzichtType Overzicht() const { return overzicht_; }
  // Chooses a navigation item's overview: its title, its selection page,
  // "&Overzicht" enabled again.
  void Kiezen(tOverzichtType soort);
  // "&Overzicht": builds the current overview under the progress window.
  void OverzichtMaken();
  // Chooses the back orders and builds them for one supplier (-1: all).
  void BackordersMaken(int leverancier);
  // "Exporteren naar spreadsheet": every grid of the overview shown, in
  // order, each to its own file that is then opened. The files written.
  QStringList Exporteren();
  // Prints the till report on the layout (80 mm or A4), after the print
  // dialog; false when it was not printed.
  bool KassarapportAfdrukken(bool tachtigMm);
  // The till report's print layout.
  TGridPrintLink& KassarapportLink(bool tachtigMm) const { return tachtigMm ? *link80mm_ : *linkA4_; }
  QWidget* SelectiePagina(tOverzichtType soort) const { return selectiePaginas_[soort]; }
  QWidget* ResultaatPagina(tOverzichtType soort) const { return resultaatPaginas_[soort]; }
  // Whether a result page shows.
  bool ResultaatGetoond() const;
  // The grids the export writes for the overview, in order.
  QList<TbrcxGrid*> ExportGrids() const;
  // The articles ticked on the customers page, by number.
  const QSet<int>& AangevinkteArtikelen() const { return aangevinkt_; }
  // The back-order grid's double click on a view row.
  void BackorderOpenen(int rij);
  // The table a grid shows (filled by the overview's builder).
  TMemTable* Tabel(const TbrcxGrid* grid) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;

 private:
  class TVinkjes;
  QWidget* MaakPagina(tOverzichtType soort, QWidget* selectie, QWidget* resultaat);
  void ResultaatTonen(tOverzichtType soort);
  void KeuzesTonen();
  void ArtikellijstVullen();
  void Selecteren(const char* actie);
  TNavBarItem* Item(tOverzichtType soort) const;
  void Maken(int leverancier);
  bool Bouwen(tOverzichtType soort, int leverancier);
  rFinancieelOverzichtSelectie Selectie(tOverzichtType soort) const;
  rKassarapportSelectie KassarapportSelectie() const;
  bool kassarapport_ = false;
  bool getoond_ = false;
  tOverzichtType overzicht_ = otNone;
  QWidget* selectiePaginas_[9] = {};
  QWidget* resultaatPaginas_[9] = {};
  QSet<int> aangevinkt_;
  std::unique_ptr<TMBPagedQuery> artikelen_;
  // One table per grid, in the order of the grids made.
  std::vector<std::pair<TbrcxGrid*, std::unique_ptr<TMemTable>>> tabellen_;
  TbrcxGrid* Raster(QWidget* ouder, const char* grid, const char* view);
  void Inrichten(TbrcxGrid* grid);
  rOverzichtWeergave WeergaveVan(const TbrcxGrid* grid) const;
  static QString VolgendeExport(TcxGridDBTableView& view, const QStringList& al);
  TVinkjes* vinkjes_ = nullptr;
  std::unique_ptr<TGridPrintLink> linkA4_, link80mm_;
};

extern class TFinancieleOverzichtenDialoog* FinancieleOverzichtenDialoog;

}  // namespace brevanto
