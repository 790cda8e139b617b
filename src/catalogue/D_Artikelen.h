#pragma once
// The article window: the group panel (groups, search, archive) on the left,
// the grid of the chosen node's articles in the middle and the editor of the
// current article on the right, under a ribbon with the window's commands.
// It is made once by its opener and kept alive after closing; the shell
// reads its tree, grid and archive state by their object names.
//
// The editor loads the current article's pages once, Timer1's interval after
// the last move, so that scrolling through the grid does not load every row.
//
// The handlers of the copy, picture, archive/delete and side-list commands
// live in their own files (D_Artikelen_*.cpp), one per concern.

#include "catalogue/U_ArtikelKopieren.h"
#include "catalogue/options/U_ArtikelVensterHost.h"
#include "foundation/U_BaseForm.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QDropEvent;
class QLineEdit;
class QPushButton;
class QLabel;
class QMenu;
class QPoint;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace brevanto {

class TArtikelOptiesVariantenFrame;
class TArtikelTalenFrame;
class TArtikelZoekargumentenFrame;
class TDataControls;
class TLookupCombo;
class TDataSet;
class TDataSource;
class TField;
class TMediaBlocks;
class TArtikelAfbeeldingenFrame;
class TRibbon;
class TbrcxGrid;
class TcxGridDBTableView;

class TArtikelenDialoog : public TBaseForm, public TArtikelVensterHost {
  Q_OBJECT
  Q_PROPERTY(bool ArchiefTabActief READ ArchiefTabActief)

 public:
  // The kind of article the pages are arranged for.
  enum tTypeArtikel { taOnbepaald, taGewoon, taSnelkoppeling };
  // The delayed load's wait after the last move (a bench sets it to 0).
  static constexpr int kLaadVertraging = 600;
  // The grid height under which the group panel goes back to the left.
  static constexpr int kGridMinHoogte = 174;

  explicit TArtikelenDialoog(QWidget* owner = nullptr);
  ~TArtikelenDialoog() override;

  // --- TArtikelVensterHost ---
  QList<int> CreateListOfSelectedArticles() override;
  void ArtikelTonen(int artikel) override;
  void PaginaTonen(const QString& pagina) override;
  void GridBijwerkenBegin() override;
  void GridBijwerkenEinde() override;

  // --- the form's events ---
  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;
  void FormClose();
  void FormDestroy();
  void FormResize();
  // The option-variant view's lists beyond the fourth go: an option variant
  // combines at most four option lists.
  void OptievariantLijstenBeperken();
  static constexpr int kMaxOptievariantLijsten = 4;

  // The command by its action name (nullptr when the window has none).
  QAction* Actie(const QString& naam) const;
  QList<QAction*> Acties() const { return acties_; }
  // A page of the editor (main or sub-page) by its caption, as the Parts
  // name it ("Algemeen", "Kortingen", "Media", ...); nullptr when none.
  QWidget* Pagina(const QString& titel) const;
  // The scrolled content of a page, where its controls and frames go.
  QWidget* PaginaInhoud(const QString& titel) const;
  QString HuidigePagina() const;

  bool ArchiefTabActief() const;
  // The group panel's page: 0 "&Groepen", 1 "&Zoeken", 2 "&Archief".
  int GroepPaneelPagina() const;

  // --- delayed load ---
  void Artikels_DataSourceDataChange(TField* field);
  void Timer1Timer();
  // The article's pages as the delayed load fills them (what Timer1 runs).
  void ArtikelLaden();
  // How often the delayed load ran (for the benchmark and the tests).
  int AantalLaadbeurten() const { return laadbeurten_; }

  // --- pages and tree ---
  void LG_TabsTabChanging(int nieuw, bool& toestaan);
  void LG_TabsTabChanged();
  void LG_ArticlegroupsTabsTabChanged();
  void LG_Tabs_PromotionTabChanged();
  void LG_Tabs_MediaTabChanged();
  void _TreeView_ArtikelenChange();
  void PaginasInrichten();
  void ArtikeltypeGroepenInstellen();
  void CriteriaMemoVullen();
  void PaginaZichtbaarheidToepassen();
  // Hides the ribbon's groups without a visible item.
  void HideEmptyRibbonGroups();
  void GroepNodeSelecteren();
  void ArtikelenVrijeVeldenTonen();

  // --- the window's own commands ---
  void Action_Bestand_NieuwExecute();
  void Action_Bestand_SluitenExecute();
  void Action_Bewerken_OngedaanMakenExecute();
  void Action_Bewerken_AllesSelecterenExecute();
  void Action_Bewerken_Weblink_KopierenExecute();
  void Action_Bewerken_Weblink_OpenenExecute();
  void Action_Bewerken_Weblink_QRCodeExecute();
  void Action_Artikeltags_BewerkenExecute();
  void Action_Attributen_BewerkenExecute();
  void Action_Bewerken_Overigeleveranciers_NieuwExecute();
  void Action_Bewerken_Overigeleveranciers_VerwijderenExecute();
  void Action_Bezorgvorm_NieuwExecute();
  void Action_Bezorgvorm_WijzigenExecute();
  void Action_Bezorgvorm_VerwijderenExecute();
  void Action_Bewerken_Beschikbaarheid_VerwijderenExecute();
  void Button2Click();
  void Action_Voorraden_VerplaatsenExecute();
  void Action_Voorraden_VerplaatsenAlleartikelenExecute();
  // The stock-move window (tag 0: the current article, 1: all articles).
  void VoorraadVerplaatsen(int tag);
  // The two stock-move commands enabled by the right and, for the current
  // article's, by the stock rows found when it was loaded.
  void VoorraadActiesBijwerken();
  // The bulk field changes of the ribbon (soort: the row of the change table).
  void BulkWijzigen(int soort);
  void Action_Wijzigen_AttributenToekennenExecute();
  void Action_Bewerken_MargesBepalenExecute();
  // The group tree's menu: the groups editor, the shop inclusion of the
  // grid's articles (a tick) and of the whole catalogue.
  void GroepenMenuMaken();
  void GroepenMenuBijwerken();
  void GroepenMenuTonen(const QPoint& plek);
  QMenu* GroepenMenu = nullptr;

  // --- manual order and drags (D_Artikelen_Volgorde.cpp) ---
  // The data of a drag of grid rows: the article numbers, comma-separated.
  static constexpr const char* kSleepFormaat = "application/x-brevanto-artikelnummers";
  // The two new orders of a drop: the target's and the dragged article's,
  // for the target's order and the dragged article's order at the start.
  struct rNieuweVolgorde {
    int doel = 0;
    int gesleept = 0;
  };
  static rNieuweVolgorde NieuweVolgordes(int doelVolgorde, int bronVolgorde);
  void Grid_Artikelen2DBTableView1StartDrag(int rij);
  bool Grid_Artikelen2DBTableView1DragOver(QObject* bron, const QPoint& plek) const;
  void Grid_Artikelen2DBTableView1DragDrop(const QPoint& plek);
  // The dragged article onto the target (whose order was doelVolgorde), and
  // the rows the grid shows numbered 1..n in its order, in one transaction.
  void VolgordeWijzigen(int doel, int doelVolgorde);
  int AKeys = -1;
  int ASourceVolgorde = 0;
  // Grid rows dropped on a node of the group tree (a cut and paste there)
  // or of the archive tree (restored there).
  void _TreeView_ArtikelenDragDrop(QTreeWidgetItem* node, const QList<int>& artikelen);
  void TreeView_ArchiefDragDrop(QTreeWidgetItem* node, const QList<int>& artikelen);

  // --- copy, paste and cut (D_Artikelen_Kopieren.cpp) ---
  void Action_Bewerken_ArtikelKopierenExecute();
  void Action_Bewerken_ArtikelPlakkenExecute();
  void Action_Bewerken_ArtikelKnippenExecute();
  void Action_Bewerken_AttributenKopierenExecute();
  void Action_Bewerken_AttributenPlakkenExecute();
  void Action_Bewerken_OptiesKopierenExecute();
  void Action_Bewerken_OptiesPlakkenExecute();
  // Rows of the grid dropped on a node: cut, paste, the node selected again.
  void _TreeView_ArtikelenDragDrop(QTreeWidgetItem* node);
  void KopieActiesBijwerken();
  // What a copy or cut holds and which partial copy is ready.
  TArtikelKopieStaat KopieStaat;

  // --- archive and delete (D_Artikelen_Archief.cpp) ---
  void Action_Bestand_ArchiverenExecute();
  void Action_Bestand_VerwijderenExecute();
  // A drag of grid rows dropped on a node of the archive tree: the selected
  // articles come out of the archive into that node.
  void TreeView_ArchiefDragDrop(const QTreeWidgetItem* node);

  // --- pictures and lightbox (D_Artikelen_Afbeeldingen.cpp) ---
  void Action_Afbeeldingen_NieuwExecute();
  // soort: "Mini", "Klein", "Groot", "Zoom".
  void Action_Afbeeldingen_VerwijderenExecute(const QString& soort);
  void Action_Lightbox_NieuwExecute();
  void Action_Lightbox_OmhoogExecute();
  void Action_Lightbox_OmlaagExecute();
  void Action_Lightbox_VerwijderenExecute();
  void AfbeeldingenTonen();
  void AfbeeldingenPlaatsen();

  // --- side lists and field commands (D_Artikelen_Zijlijsten.cpp) ---
  // One handler per command of the side lists, by its action name.
  void ZijlijstCommando(const QString& actie);
  // The side lists on their pages (placed at the first call) and their
  // commands' enabling for the current article.
  void ZijlijstenBijwerken();

  // --- components the shell and the pages read ---
  TRibbon* Ribbon = nullptr;
  QTabWidget* LG_ArticlegroupsTabs = nullptr;
  QWidget* LG_ArticlegroupsTabs_Groups = nullptr;
  QWidget* LG_ArticlegroupsTabs_Search = nullptr;
  QWidget* LG_ArticlegroupsTabs_Archive = nullptr;
  QTreeWidget* _TreeView_Artikelen = nullptr;
  QTreeWidget* TreeView_Archief = nullptr;
  TArtikelZoekargumentenFrame* ArtikelZoekargumentenFrame = nullptr;
  TbrcxGrid* Grid_Artikelen2 = nullptr;
  TcxGridDBTableView* Grid_Artikelen2DBTableView1 = nullptr;
  QTabWidget* LG_Tabs = nullptr;
  QTabWidget* LG_Tabs_Financial = nullptr;
  QTabWidget* LG_Tabs_Promotion = nullptr;
  QTabWidget* LG_Tabs_Media = nullptr;
  TArtikelOptiesVariantenFrame* OptiesVarianten = nullptr;
  TArtikelTalenFrame* Talen = nullptr;
  TMediaBlocks* MediaBlocks_Algemeen = nullptr;
  TMediaBlocks* MediaBlocks_Details = nullptr;
  TArtikelAfbeeldingenFrame* Afbeeldingen = nullptr;
  QPlainTextEdit* Memo_Criteria = nullptr;
  QPlainTextEdit* Memo_Aantekeningen = nullptr;
  QTimer* Timer1 = nullptr;
  // The window's own source on the article table: its data-change event
  // runs the delayed load.
  std::unique_ptr<TDataSource> Artikels_DataSource;
  std::unique_ptr<TDataControls> Velden;

  // Window state.
  bool ClosingForm = false;
  bool DisableTimer1 = false;
  tTypeArtikel TypeArtikel = taOnbepaald;
  bool CriteriaMemoAanHetVullen = false;
  bool EnterOpZoekEdit = false;
  int VariantBasisArtikel = -1;
  bool globInst_WShop_AfbeeldingbibliotheekGebruiken = false;
  bool globInst_WShop_Berekeningsformulieren = false;
  bool globFileupload = true;
  int globRibbonHeightOnCreate = 0;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;
  bool event(QEvent* event) override;
  // Tab walks the grid, the editor's current page, then the group panel (its
  // tabs, then the tree or the search); the ribbon is reached by its Alt
  // letters.
  bool focusNextPrevChild(bool next) override;

 public:
  // Controls of the general pages that the rules above show, hide or fill.
  QLineEdit* Edit_Omschrijving = nullptr;
  QCheckBox* CheckBox_VerbergAantallen = nullptr;
  QWidget* Group_Artikeltags = nullptr;
  QWidget* Group_Bezorgtermijn = nullptr;
  QWidget* Group_Abonnement = nullptr;
  QWidget* Group_Spreadsheet = nullptr;
  QPushButton* Button_Voorraden_Verplaatsen = nullptr;
  QPushButton* Button2 = nullptr;
  QLabel* Label_SnelkoppelingOmschrijving = nullptr;
  QLabel* Label_SnelkoppelingArtikelcode = nullptr;
  QLabel* Label_SnelkoppelingMaat = nullptr;
  // The lookups of the small reference tables, by the field they set.
  QHash<QString, TLookupCombo*> Lookups;

  // Whether a web link may be opened: an http or https address with a host.
  static bool IsWebAdres(const QString& link);
  void AantekeningenLaden();
  void AantekeningenOpslaan();
  // The current article's number, -1 when the list is empty.
  int HuidigArtikelNummer() const;
  // The grid's current row on the dataset's current article.
  void GridOpHuidigArtikel();
  // Restricts the grid to the selected node of the group tree.
  void GroepNodeFilteren();
  void PaginaVerder(int stap);
  // Gives each command with an Alt letter in its caption that letter as
  // its shortcut. A letter that a ribbon tab or a command or control placed
  // earlier already answers to moves to a free letter of the same caption
  // (after the old one first, then from its start); with none free the
  // caption keeps its words without a letter.
  void AltLettersToekennen();
  // The controls Tab stops at, in the order above.
  QList<QWidget*> TabVolgorde() const;
  // The commands' enabling for the article's state.
  void ActiesBijwerken();

 private:
  static void OpenWhenClosed(TDataSet* ds);
  void SlepenInrichten();
  bool SleepGebeurtenis(QObject* object, QEvent* event);
  // A drag of the grid's rows: started by the grid, or one whose source this
  // process does not know carrying item rows while the grid has a selection.
  bool SleepVanGrid(const QDropEvent* drop) const;
  void SleepUitvoeren(int rij);
  int RijOnder(const QPoint& plek) const;
  QPoint sleepStart_{-1, -1};
  void VeldenMaken();
  void LookupsVullen();
  void SnelkoppelingTonen();
  void GroepenTreeBijwerken();
  void ZoekNieuwCommandos(bool aan);
  void ReviewsEnDocumentenBeperken();
  void BezorgvormKiezen(bool nieuw);
  QString Weblink();
  QSplitter* midden_ = nullptr;
  // The ribbon's height with its groups shown, as last seen.
  int ribbonMetGroepen_ = 0;
  bool webwinkelAangevinkt_ = false;
  QList<QWidget*> feedprijs_;
  bool wachtOpActief_ = false;
  int aantekeningenArtikel_ = -1;
  bool aantekeningenGewijzigd_ = false;
  void FormCreate();
  void RibbonMaken();
  void GroepPaneelMaken(QWidget* ouder);
  void EditorMaken(QWidget* ouder);
  QWidget* PaginaMaken(QTabWidget* tabs, const QString& titel, const QString& naam);
  QAction* ActieMaken(const QString& naam, const QString& titel, void (TArtikelenDialoog::*handler)());
  QAction* ActieMaken(const QString& naam, const QString& titel, std::function<void()> handler);
  // A command whose work is not in this version yet says so.
  void NogNietBeschikbaar(const QString& titel);
  // Runs a handler; an empty routine it reached without asking anything is
  // reported as not available yet.
  void Uitvoeren(const QString& titel, const std::function<void()>& handler);
  void WebvlagVanVariant();
  int vorigePagina_ = 0;
  TDataSet* Artikelen() const;

  class TVolger;
  std::unique_ptr<TVolger> volger_;
  QList<QAction*> acties_;
  QHash<QString, QAction*> actiePerNaam_;
  QHash<QString, QWidget*> paginas_;
  QHash<QString, QWidget*> paginaInhoud_;
  QSplitter* splitter_ = nullptr;
  QWidget* groepPaneel_ = nullptr;
  int geladenArtikel_ = -1;
  bool voorraadRegels_ = false;  // the loaded article has stock rows
  int laadbeurten_ = 0;
  int gridBijwerken_ = 0;
  bool aangemaakt_ = false;
};

}  // namespace brevanto
