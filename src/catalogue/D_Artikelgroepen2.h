#pragma once
// The window "Artikelgroepen": where the three levels of the catalogue's
// classification are made, named, ordered and deleted, each with its shop
// texts per language, media blocks, pictures, till colour, margin, feed
// category and search-engine texts; with several shops, also which groups
// each shop offers (a tab per shop, the tree then marks the groups).

#include "catalogue/U_Artikelgroepen2.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace brevanto {

class TDataControls;
class TDataSet;
class TMediaBlocks;

enum tSelectedTab {
  stMediaDescr,
  stMediaBigPict,
  stMediaSmallPict,
  stMediaPOS,
  stDiscount,
  stFinancial,
  stFeeds,
  stSearchEngine,
  stLanguageDescr,
  stLanguageFeeds,
  stLanguageSearchEngine
};

// The controls of one level's page.
struct rNiveauPagina {
  tGroepNiveau niveau = gnGroep;
  QWidget* page = nullptr;
  QLineEdit* Omschrijving = nullptr;
  QLineEdit* Navname = nullptr;
  QComboBox* BTW = nullptr;
  QCheckBox* Restgroep = nullptr;
  QCheckBox* Recept = nullptr;
  QTabWidget* Tabs = nullptr;
  QWidget* TabMedia = nullptr;
  QWidget* TabKortingen = nullptr;
  QWidget* TabDivers = nullptr;
  QWidget* TabFeeds = nullptr;
  QWidget* TabZoekmachines = nullptr;
  QWidget* TabTalen = nullptr;
  QTabWidget* Media = nullptr;
  QWidget* MediaBeschrijving = nullptr;
  QWidget* MediaGroot = nullptr;
  QWidget* MediaKlein = nullptr;
  QWidget* MediaKassa = nullptr;
  TMediaBlocks* MediaBlokken = nullptr;
  QLabel* GroteAfbeelding = nullptr;
  QLabel* KleineAfbeelding = nullptr;
  QLineEdit* Kassakleur = nullptr;
  QLineEdit* Kortingsvorm = nullptr;
  QLineEdit* Marge = nullptr;
  QCheckBox* Picklijst = nullptr;
  QComboBox* Google = nullptr;
  QLineEdit* ZoekTitel = nullptr;
  QLineEdit* ZoekWoorden = nullptr;
  QLineEdit* ZoekBeschrijving = nullptr;
  QListWidget* TaalLijst = nullptr;
  QWidget* TaalGroep = nullptr;
  QLineEdit* TaalOmschrijving = nullptr;
  QLineEdit* TaalNavname = nullptr;
  QTabWidget* TaalTabs = nullptr;
  QWidget* TaalBeschrijving = nullptr;
  QWidget* TaalFeeds = nullptr;
  QWidget* TaalZoekmachines = nullptr;
  TMediaBlocks* TaalMediaBlokken = nullptr;
  QLineEdit* TaalZoekTitel = nullptr;
  QLineEdit* TaalZoekWoorden = nullptr;
  QLineEdit* TaalZoekBeschrijving = nullptr;
  TDataSet* tabel = nullptr;
  TDataSet* taalTabel = nullptr;
  QString nummerVeld;
  QString taalNummerVeld;
  TDataControls* velden = nullptr;
  TDataControls* taalVelden = nullptr;
};

class TArtikelgroepen2Dialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TArtikelgroepen2Dialoog(QWidget* owner = nullptr);
  ~TArtikelgroepen2Dialoog() override;

  // --- the commands ---
  void Nieuw();
  void NieuweSubgroep();
  void Verwijderen();
  void OngedaanMaken();
  void Verplaatsen(int richting);
  void CommandosBijwerken();

  // Shows the selected node (its level's page, row, pictures, frames).
  void GroepTonen();
  void TabOnthouden();
  void TabHerstellen();
  // The pictures of the shown node (large and small) loaded into their
  // controls.
  void AfbeeldingenLaden();
  // A new large or small picture for the shown node from a chosen file.
  void AfbeeldingKiezen(bool groot);
  void AfbeeldingVerwijderen(bool groot);
  // The order numbers renumbered; the tree's components read again.
  void VolgordeHernummeren();
  // The tree filled again (all levels), in marking mode in a shop's tab.
  void TreeVullen();
  // Shop tabs: the shown shop's group choice marked or stored.
  void WinkelGroepenTonen();
  void WinkelGroepenOpslaan();
  void SchermInrichten();
  void GoogleTaxonomieLaden();
  // The language page of the shown level: list refilled, row located or
  // made for the chosen code.
  void TaalpaginaTonen(bool vullen);

  // The shown node's level (-1 none) and number.
  int Niveau() const;
  int Nummer() const;
  // Whether a shop's tab (not the base administration) is chosen.
  bool WinkelTab() const;

  tSelectedTab SelectedTab = stMediaDescr;
  bool MultiShop_GroepSelectieChanged = false;
  QStringList TaxonomieRegels;

  QMenuBar* MenuBalk = nullptr;
  QTabBar* TabControl_Shops = nullptr;
  QTreeWidget* TreeView_Groepen = nullptr;
  QStackedWidget* PageControl = nullptr;
  QWidget* TabSheet_Niets = nullptr;
  rNiveauPagina Paginas[3];

  QAction* Action_Bestand_Nieuw = nullptr;
  QAction* Action_Bestand_NieuweSubgroep = nullptr;
  QAction* Action_Bestand_Verwijderen = nullptr;
  QAction* Action_Bewerken_OngedaanMaken = nullptr;
  QAction* Action_Bewerken_Omhoog = nullptr;
  QAction* Action_Bewerken_Omlaag = nullptr;
  QAction* Action_Bestand_Sluiten = nullptr;
  QAction* Action_Extra_BTWToekennen = nullptr;
  QAction* Action_Bewerken_BTWTarieven = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int r) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void PaginaMaken(rNiveauPagina& p, tGroepNiveau niveau);
  bool PendingPosten();
  void KnoopSelecteren(int nummer, int niveau);
  void NaamVolgen(rNiveauPagina& p);
  bool vullend_ = false;
  bool getoond_ = false;
  int vorigeWinkelTab_ = 0;
};

extern class TArtikelgroepen2Dialoog* Artikelgroepen2Dialoog;

}  // namespace brevanto
