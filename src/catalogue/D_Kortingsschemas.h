#pragma once
// "Kortingen": every kind of discount of the administration in one window:
// the quantity discount schemes articles point to, the customers' discount
// forms, the discount on the order total (kept in the settings, written when
// the window closes), the coupons and the gift articles an order earns.
// Record edits go straight to the data module's shared tables.

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace brevanto {

class TDataControls;
class TDataSet;
class TDataSetVolger;
class TbrcxGrid;
class TcxGridDBTableView;

// Set by a window that wants the coupon page first; the window clears it
// once it has read it.
extern bool KortingenOpKortingsbonnen;

// The article numbers of a picker's comma-separated answer: each text that
// reads as a whole number of 1 or more, each number once, in order.
QList<int> ArtikelnummersUitKeuze(const QString& keuze);

class TKortingschemasDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TKortingschemasDialoog(QWidget* owner = nullptr);
  ~TKortingschemasDialoog() override;

  // The enabling rules of the actions, as an idle update applies them.
  void ActiesBijwerken();
  // The checks and stores before closing: false keeps the window open.
  bool FormCloseQuery();
  // Writes the total-amount settings.
  void FormClose();
  // The booking article of the total-amount discount shown again.
  void TotaalArtikelTonen();
  // "Gelijk aan artikel:" of the current coupon shown again.
  void KortingsbonArtikelTonen();

  // The commands, each an action named as the window's action list names it.
  QAction* Action_Bestand_Sluiten = nullptr;
  QAction* Action_Bestand_Kortingschema_Nieuw = nullptr;
  QAction* Action_Bestand_Kortingschema_Verwijderen = nullptr;
  QAction* Action_Bewerken_Kortingschema_OngedaanMaken = nullptr;
  QAction* Action_Kortingsschemas_Kortingen_Nieuw = nullptr;
  QAction* Action_Kortingsschemas_Kortingen_Verwijderen = nullptr;
  QAction* Action_Kortingsvormen_Nieuw = nullptr;
  QAction* Action_Kortingsvormen_Verwijderen = nullptr;
  QAction* Action_Kortingsvormen_OngedaanMaken = nullptr;
  QAction* Action_Administratief_Selecteren = nullptr;
  QAction* Action_Kortingsbonnen_Nieuw = nullptr;
  QAction* Action_Kortingsbonnen_Wijzigen = nullptr;
  QAction* Action_Kortingsbonnen_Verwijderen = nullptr;
  QAction* Action_Kortingsbonnen_Selecteren = nullptr;
  QAction* Action_Kortingsbonnen_mailen = nullptr;
  QAction* Action_Kortingsbonnen_Artikelspecifiek_Nieuw = nullptr;
  QAction* Action_Kortingsbonnen_Artikelspecifiek_Verwijderen = nullptr;
  QAction* Action_Kortingsbonnen_Klantspecifiek_Nieuw = nullptr;
  QAction* Action_Kortingsbonnen_Klantspecifiek_Verwijderen = nullptr;
  QAction* Action_CadeauArtikelen_Groep_Nieuw = nullptr;
  QAction* Action_CadeauArtikelen_Groep_Wijzigen = nullptr;
  QAction* Action_CadeauArtikelen_Groep_Verwijderen = nullptr;
  QAction* Action_CadeauArtikelen_Artikelen_Nieuw = nullptr;
  QAction* Action_CadeauArtikelen_Artikelen_Wijzigen = nullptr;
  QAction* Action_CadeauArtikelen_Artikelen_Verwijderen = nullptr;

  // The article of the total-amount discount, -1 for none.
  int TotaalBedrag_GelijkAanArtikel = -1;

  QTabWidget* PageControl = nullptr;
  QWidget* tabKortingsschemas = nullptr;
  QWidget* tabKortingsvormen = nullptr;
  QWidget* tabTotaalbedrag = nullptr;
  QWidget* tabKortingsbonnen = nullptr;
  QWidget* tabCadeauArtikelen = nullptr;

  TcxGridDBTableView* viewSchemas = nullptr;
  QLineEdit* edtSchemaNaam = nullptr;
  QGroupBox* grpRegels = nullptr;
  TcxGridDBTableView* viewRegels = nullptr;
  QLineEdit* edtVan = nullptr;
  QLineEdit* edtTm = nullptr;
  QLineEdit* edtKorting = nullptr;

  TcxGridDBTableView* viewVormen = nullptr;
  QLineEdit* edtVormNaam = nullptr;
  QLineEdit* edtCategorie[6] = {};
  QCheckBox* chkUitgebreidePrijs = nullptr;
  QDateEdit* edtVormStart = nullptr;
  QDateEdit* edtVormEinde = nullptr;

  QCheckBox* chkTotaalToepassen = nullptr;
  QGroupBox* grpTotaalStappen = nullptr;
  QLineEdit* edtVanafBedrag[8] = {};
  QLineEdit* edtKortingBedrag[8] = {};
  QRadioButton* rbProcentueel = nullptr;
  QRadioButton* rbBedrag = nullptr;
  QLabel* lblTotaalArtikel = nullptr;

  QCheckBox* chkKortingsbonnenGebruiken = nullptr;
  QGroupBox* grpKortingsbonnen = nullptr;
  TcxGridDBTableView* viewBonnen = nullptr;
  QTabWidget* tabsBonDetail = nullptr;
  QWidget* tabBonAdministratief = nullptr;
  QWidget* tabBonArtikelen = nullptr;
  QWidget* tabBonKlanten = nullptr;
  QLabel* lblBonArtikel = nullptr;
  QCheckBox* chkArtikelspecifiek = nullptr;
  QCheckBox* chkKlantspecifiek = nullptr;
  QWidget* pnlBonArtikelen = nullptr;
  QWidget* pnlBonKlanten = nullptr;
  TcxGridDBTableView* viewBonArtikelen = nullptr;
  TcxGridDBTableView* viewBonKlanten = nullptr;

  TcxGridDBTableView* viewCadeauGroepen = nullptr;
  TcxGridDBTableView* viewCadeauArtikelen = nullptr;

 public slots:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QAction* Actie(const char* naam, const QString& tekst, void (TKortingschemasDialoog::*uitvoeren)());
  QToolButton* Knop(QAction* actie, QWidget* ouder);
  TcxGridDBTableView* Raster(const char* naam, TDataSet* tabel, const QStringList& kolommen, const QStringList& koppen,
                             QWidget* ouder);
  void PaginaSchemas();
  void PaginaVormen();
  void PaginaTotaal();
  void PaginaBonnen();
  void PaginaCadeau();
  void TotaalInstellingenLezen();
  bool Sluiten();

  void SchemaNieuw();
  void SchemaVerwijderen();
  void SchemaOngedaanMaken();
  void RegelNieuw();
  void RegelVerwijderen();
  void VormNieuw();
  void VormVerwijderen();
  void VormOngedaanMaken();
  void AdministratiefSelecteren();
  void BonNieuw();
  void BonWijzigen();
  void BonVerwijderen();
  void BonSelecteren();
  void BonMailen();
  void BonArtikelenNieuw();
  void BonArtikelVerwijderen();
  void BonKlantNieuw();
  void BonKlantVerwijderen();
  void CadeauGroepNieuw();
  void CadeauGroepWijzigen();
  void CadeauGroepVerwijderen();
  void CadeauArtikelNieuw();
  void CadeauArtikelWijzigen();
  void CadeauArtikelVerwijderen();

  std::unique_ptr<TDataControls> schemaVelden_;
  std::unique_ptr<TDataControls> regelVelden_;
  std::unique_ptr<TDataControls> vormVelden_;
  std::unique_ptr<TDataControls> bonVelden_;
  std::unique_ptr<TDataSetVolger> bonVolger_;
  QList<TbrcxGrid*> rasters_;
  QList<TDataSet*> geopend_;
  QTimer* bijwerken_ = nullptr;
  std::function<void(TDataSet&)> vorigeRegelControle_;
  bool gesloten_ = false;
};

extern class TKortingschemasDialoog* KortingschemasDialoog;

}  // namespace brevanto
