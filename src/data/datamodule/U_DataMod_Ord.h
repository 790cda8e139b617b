#pragma once
// The data module of the open administration: the database engine, its
// session and database, and every table, query and in-memory dataset that the
// rest of the program reads and writes by name (DataMod_Ord->Klanten_Table),
// with their orders, master links, data sources and record events as the map
// (U_DataMod_OrdMap.def) gives them. It lives for the whole run; an
// administration's tables open after its database is connected and its
// employee has logged in (BestandenOpenen), in a fixed order, the others on
// first use.
//
// The engine: EDBEngine is switched on with a session that its start handler
// configures (EDBEngineBeforeStart): the local file of the administration's
// database folder, or the administration's server as "dbserver.ini" names it.
// EDBDatabase is the connection that every component shares; switching the
// engine off closes it and every dataset on it.

#include "data/administrations/U_DbVerbinding.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "foundation/U_Constanten.h"
#include "foundation/U_Currency.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_MemTable.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>

#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace brevanto {

class TMBTable;
class TDbBatch;
class TMBQuery;
class TMBPagedQuery;

// What a customer list filter keeps.
enum TKlantenFilterType : std::uint8_t { kftCriteria, kftGebruikerfilter };
// What a sales handling is searched by.
enum tVerkoopZoektype : std::uint8_t { vztReferentienr, vztVerkoopcode, vztIntegratorID, vztIntegratorChannelID };
// A goods receipt on an ordered line, or a delivery.
enum TLeveringRegistratieType : std::uint8_t { lrtBestelling, lrtLevering };
// The kind of relation a contact moment is filed with (stored as its ordinal).
enum TDataSourceType : std::uint8_t { dsNone, dsKlanten, dsContactPersonen, dsLeveranciers, dsWerknemers };

// The address of a sale as documents print it, remembered per sale.
struct tOnthoudenAdresGegevens {
  QString Relatietype;
  int Relatienummer = -1;
  int Adresnummer = -1;
  QString Omschrijving, StraatEnNummer, Postcode, Plaats, Land, Telefoon, Mobieletelefoon, Fax, Straat,
      AdrNummerEnToevoeging, LandISO, AdrNummer, AdrNummerToevoeging;
};

// The engine component: inactive until its session is configured; switching
// it off closes the database and with it every dataset.
class TEDBEngine {
 public:
  explicit TEDBEngine(TDbDatabase& database) : database_(database) {}
  bool Active() const { return active_; }
  // On: runs BeforeStart (which configures the session). Off: closes the
  // database and every dataset on it.
  void SetActive(bool active);
  QString ConfigPath;      // the administration's database folder
  QString TempTablesPath;  // its temporary-tables folder
  std::function<void()> BeforeStart;
  // This program's claim on the administration while the engine runs.
  TAdminClaim Claim;

 private:
  TDbDatabase& database_;
  bool active_ = false;
};

// The session "Default": where the engine's database lies.
struct rEDBSession {
  bool remote = false;
  TDbConnectionParams params;
};

class TSchedulerStorage;
struct TSchedulerReminder;

// The agenda's scheduler storage: which fields of the agenda and of the
// employees it reads (its reminders are handled by the module's two events),
// and the storage itself over the two tables.
struct rSchedulerStorage {
  TSchedulerStorage* storage = nullptr;
  TDataSource* events = nullptr;
  TDataSource* resources = nullptr;
  QList<QPair<QString, QString>> fieldMapping;  // what -> field
  QStringList customFields;
  QString resourceIdField = QStringLiteral("Nummer");
  QString resourceNameField = QStringLiteral("Inlognaam");
};

// What the upgrade run gives back when the administration's data version was
// old: whether it ran through, and whether the employee refused it.
struct rUpgradeUitkomst {
  bool geupgraded = false;
  bool geannuleerd = false;
};

// While it lives, the data module's record events treat the articles written
// as copies (ArtikelenAanHetKopieren); it gives the flag back as it found it
// on every path.
class TArtikelenKopierenVlag {
 public:
  explicit TArtikelenKopierenVlag(bool& vlag) : vlag_(vlag), vorig_(vlag) { vlag_ = true; }
  ~TArtikelenKopierenVlag() { vlag_ = vorig_; }
  TArtikelenKopierenVlag(const TArtikelenKopierenVlag&) = delete;
  TArtikelenKopierenVlag& operator=(const TArtikelenKopierenVlag&) = delete;

 private:
  bool& vlag_;
  bool vorig_;
};

class TDataMod_Ord : public QObject {
  Q_OBJECT
 public:
  // Creation (DataMod1Create): engine inactive, no table open. The first
  // module made becomes DataMod_Ord.
  explicit TDataMod_Ord(QObject* owner = nullptr);
  // Destruction (DataMod1Destroy).
  ~TDataMod_Ord() override;

  // --- engine, session and database -----------------------------------------------------
  TDbDatabase EDBDatabase{QString::fromLatin1(kDatabaseNaam)};
  TEDBEngine EDBEngine{EDBDatabase};
  rEDBSession EDBSession;
  // The start handler of the engine: configures the session (local file, or
  // the server of "dbserver.ini" after CheckForAdminIDAddressAndPort).
  void EDBEngineBeforeStart();

  // --- the components, by the map ----------------------------------------------------
#define BR_TABEL(naam, ...) TMBTable* naam = nullptr;
#define BR_QUERY(naam, ...) TMBQuery* naam = nullptr;
#define BR_LIJST(naam, ...) TMBPagedQuery* naam = nullptr;
#define BR_GEHEUGEN(naam, ...) TMemTable* naam = nullptr;
#define BR_DATABRON(naam, dataset) TDataSource* naam = nullptr;
#include "data/datamodule/U_DataMod_OrdMap.def"
#undef BR_TABEL
#undef BR_QUERY
#undef BR_LIJST
#undef BR_GEHEUGEN
#undef BR_DATABRON
  // Single-shot, 50 ms after the last move of the customers; enabled from
  // its start until its work ran.
  QTimer* Klanten_Timer = nullptr;
  bool Klanten_TimerEnabled = false;
  rSchedulerStorage SchedulerDBStorage;

  // A component or data source by its name; nullptr when there is none.
  TDataSet* Component(const QString& naam) const;
  TDataSource* DataSourceByName(const QString& naam) const;
  // Every table and query component, in the map's order.
  QList<TDataSet*> TabellenEnQueries() const;

  // --- state --------------------------------------------------------------------------
  int NummerVorigeKlantenRecord = -1;
  bool RangeZettenOpContactpersonen = true;
  bool RangeZettenOpAdressen = true;
  // While more than 0 (a determination of an imported order's customer holds
  // it for its transaction), re-ranging the addresses and contact persons
  // onto the customer they already hold reads nothing: that work writes
  // those rows through these tables, so their windows hold them already, and
  // every post of the customer would otherwise read both ranges again.
  int DetailHerlezenOpgeschort = 0;
  // While above 0 (a piece of work that posts the customer itself at its end,
  // in its transaction), adding an address or a contact person leaves the
  // customer in edit instead of posting it first: the customer is written
  // once, with its copies of the first address and contact, not once per
  // row added.
  int KlantPostOpgeschort = 0;
  std::unique_ptr<QStringList> LijstVanNietVerborgenVerkoopStatussen;
  std::unique_ptr<QStringList> KlantenFilter;
  bool BedragenExBTW = false;
  bool Verkoophandelingen_CalcFields_Enabled = true;
  bool Klanten_CalcFields_Enabled = true;
  bool Adressen_CalcFields_Enabled = true;
  bool Contactpersonen_CalcFields_Enabled = true;
  bool Verkopen_CalcFields_Enabled = true;
  bool AdresVanKlantVerversen_Eanbled = true;
  bool Verkoophandelingen_FilterRecord_Enabled = true;
  bool KassaVerkoopAanHetToevoegen = false;
  QString LaatsteBonFileName;
  QString LaatsteBonPrinter;
  QString LaatsteBonEMail;
  bool ClosingForm = false;
  bool HetVerkoopTotaalUitrekenen = true;
  bool ArtikelenAanHetKopieren = false;
  bool ExterneCatalogusSynchroniseren = false;
  bool ArtikelVolgordeAanHetWijzigen = false;
  bool PublicatieStatusAanHetZetten = false;
  bool doUpdateSnelkoppelingen = true;
  bool WachtrijUpdateSnelkoppelingen = false;
  bool AdminGeopend = false;

  // --- lifecycle -------------------------------------------------------------------
  // Opens the tables of the connected administration in their fixed order;
  // false only when the employee refuses the schema upgrade.
  bool BestandenOpenen(bool cCreateAdmin, bool cReconnect);
  void BestandenRefreshen();
  void BestandenSluiten(bool cCloseAllApplicationDataSets);
  // The layouts of every grid in a component tree.
  void StoreGridSettings(QObject* root);
  void RestoreGridSettings(QObject* root);

  // --- connection -------------------------------------------------------------------
  // True with the three values, or false with all three empty when the user
  // cancelled the server dialog. Makes an AdminID when there is none.
  bool CheckForAdminIDAddressAndPort(QString& adminId, QString& adres, QString& poort);
  // Whether the store holds the administration's database. On a server that
  // does not answer, on the machine whose server ini has the administration's
  // block, it offers to start the server and asks once more. Creates nothing.
  bool DatabaseExists();
  // The answer of the last DatabaseExists: missing, or why the question failed.
  const rDbVraag& LaatsteDatabaseVraag() const {
    return laatsteVraag_;
  }
  // Whether the database has the table; stops nothing.
  bool TableExists(const QString& tabel);
  // Reports a lost connection (30825/30826).
  void OpnieuwVerbindingLeggenMetDatabase(const QString& fout);
  // Whether this workstation opens administrations on a server ("BRS-m30-c",
  // read once per run).
  bool ClientServerModus() const;

  // --- record events (the map binds them by name) -------------------------------------
#define BR_HANDLER_DataSet TDataSet&
#define BR_HANDLER_Filter TDataSet&, bool&
#define BR_HANDLER_PostError TDataSet&, const EDatabaseError&, tDataAction&
#define BR_HANDLER(naam, soort) void naam(BR_HANDLER_##soort);
#include "data/datamodule/U_DataMod_OrdEvents.def"
#undef BR_HANDLER
  void Klanten_DataSourceDataChange(TDataSource& source, TField* field);
  void Leveranciers_DataSourceDataChange(TDataSource& source, TField* field);
  void Inkoophandelingen_DataSourceStateChange(TDataSource& source);
  void Klanten_TimerTimer();
  void SchedulerDBStorageRemindersAlertReminder(TSchedulerReminder& reminder);
  void SchedulerDBStorageRemindersShowReminderWindow();

  // Routines of the module whose rules are built with other parts.
  // Whether the employee refuses to move the shop to the newer engine
  // (which ends the opening).
  bool DoesNotWantToUpgradeToTVL10();
  void MobileMenuUpgradedToTVL10_5();
  // Warns about perishable stock past its best-before date.
  void CheckenOpVoorraadOverTHT();
  // Inserts a sales handling for the current customer (the till: its
  // standard customer) in a channel. The four numbers are the invoice and
  // delivery address and their contact persons (-1: the customer's
  // defaults). True with vCustomerID and vSalesID set when a handling was
  // inserted: it is then the current row, left in edit. False with both -1
  // when none was: the till reused its own empty sale of today (current and
  // held in edit) unless cNieuweVerkoopForceren, or there was no customer.
  bool NieuweVerkoophandeling(tSalesChannelType cSalesChannelType, int cFactuuradres, int cAfleveradres,
                              int cFactuuradresContactpersson, int cAfleveradresContactpersson,
                              bool cNieuweVerkoopForceren, int& vCustomerID, int& vSalesID);
  bool NieuweVerkoophandeling(tSalesChannelType cSalesChannelType, int cFactuuradres = -1, int cAfleveradres = -1,
                              int cFactuuradresContactpersson = -1, int cAfleveradresContactpersson = -1,
                              bool cNieuweVerkoopForceren = false);
  void LijstVanNietVerborgenVerkoopStatussenMaken();

  // --- customers, addresses and contact persons -----------------------------------------
  // Stores the switch and, when on, ranges the address (contact) tables on
  // the current customer.
  void ZetRangeOpAdressen(bool RangeZetten);
  void ZetRangeOpAdressen();
  void ZetRangeOpContactpersonen(bool RangeZetten);
  void ZetRangeOpContactpersonen();
  bool Klant_Vinden(int cKlantnr);
  bool Leverancier_Vinden(int cLeveranciernr);
  void KlantenZoekFilterUitschakelen();
  // Applies the customer list's filter as its state says (KlantenFilterType
  // with KlantenFilter, or the user's field and text) as a condition.
  void KlantenFilterToepassen();
  // Adds an address (or a contact person, below) of a relation and leaves it
  // in edit, posted once first so that it has its number. With vullen the
  // new row is filled before that post and left posted: one write instead
  // of an insert, a second read and an update.
  void Adressen_Toevoegen(const QString& Relatietype, int Relatienummer, tAddressAppendType cAddressAppendType,
                          const std::function<void(TDataSet&)>& vullen = {});
  void Adressen_PlaatsAdresVooraan(int AdresNummer, bool MaakFactuurAdres, int DeVolgorde);
  bool Adressen_BestaatReeds(const QString& Relatietype, int Relatienummer, const QString& Address,
                             const QString& Streetnumber, const QString& Streetnumberaddition, const QString& Zipcode,
                             const QString& Town, const QString& Country, const QString& Phone);
  static bool AdresGelijkZonderSpaties(const QString& a, const QString& b);
  void Contactpersonen_Toevoegen(const QString& Relatietype, int Relatienummer,
                                 const std::function<void(TDataSet&)>& vullen = {});
  bool Contactpersonen_BestaatReeds(const QString& Relatietype, int Relatienummer, const QString& Achternaam,
                                    const QString& Voornaam);
  void Contactpersonen_PlaatsCPVooraan(int CPNummer);
  void AdresVanKlantVerversen();
  void ContactpersoonVanKlantVerversen();
  void KlantInlogWijzigingMarkeren();
  void SetAllInlogWijzigingToFalse();
  // The company name of another customer with that debtor number; empty
  // when there is none (or the number is 0).
  QString AndereKlantMetDebiteurnummer(int klantnummer, int debiteurnummer);
  bool KlantHeeftFacturen(int klantnummer);
  void Klanten_TableEditVastleggen(TDataSet& KlantenDataset);
  int OudDebiteurnummer = -1;
  TKlantenFilterType KlantenFilterType = kftCriteria;
  QString KlantenFilterGebruikerVeld;
  QString KlantenFilterGebruikerFilter;

  // --- sales handlings: period, finders, conversions ---------------------------------------
  void VerkoophandelingZoekFilterOpslaan(int VanafMaand, int VanafJaar);
  int VerkoophandelingZoekFilterGezetteMaand();
  int VerkoophandelingZoekFilterGezetteJaar();
  void VerkoophandelingZoekFilter(TDataSet& cDataSet, int VanafMaand, int VanafJaar, bool ZetFilter);
  void VerkoophandelingenFilterMoetDatumAccepteren(const QDate& DeDatum);
  bool Verkoophandeling_Vinden(int cVerkoophandelingnr, bool cLimitToCurrentCustomer);
  bool Verkoophandeling_Vinden(int cKlantnr, int cVerkoophandelingnr);
  bool Verkoophandelingen_ZoekenOp(tVerkoopZoektype ZoekType, const QString& Zoekopdracht, bool cWarningSound,
                                   bool cLocateNonNGTableAlso);
  bool Verkoophandelingen_BezorgvormVastgelegd();
  bool Verkoophandelingen_BetalingswijzeVastgelegd();
  void Verkoophandelingen_Paymentstatus_FullyPayed();
  void Verkoophandelingen_OfferteOmzettenNaarBestelling(int HetNieuweType, int HetOudeType);
  void Inkoophandelingen_OfferteOmzettenNaarBestelling(int HetNieuweType, int HetOudeType);
  void VerkoophandelingOverzettenNaarAndereKlant(int NieuweKlantNummer, int OorsprKlantNummer, int Verkoophandelingnr,
                                                 int Levering);
  // Re-applies the period of the two handling lists as conditions.
  void VerkoophandelingenFilterToepassen();
  QDate VerkoophandelingenFilterInTDateTime{2000, 1, 1};

  // --- purchase handlings ----------------------------------------------------------------------
  void Inkoop_LeveringRegistreren(int Inkoophandelingnr, int Inkoopnr, double AantalGeleverd,
                                  TLeveringRegistratieType LeveringRegistratieType, double NogLeverbareArtikelen);
  void Inkoop_CorrectieRegistreren(int Inkoophandelingnr, int Inkoopnr, double AantalGeleverd);
  bool Inkoophandelingen_Vinden(int Leveranciernr, int Inkoophandelingnr);
  // Adds an article to the current purchase handling: into the line that
  // differs only in its quantities (expected date compared by day), else as
  // a new line; the line is posted.
  void ArtikelAanInkoopToevoegen(int cArtikelnr, const QString& cOmschrijving, const QString& cMaat,
                                 const QString& cExtraomschrijving, Currency cAantalIngekocht, Currency cAantalGeleverd,
                                 Currency cAantalBetaald, Currency cInkoopPrijsPerStuk,
                                 const QDate& cVerwachteLeverdatum, const QString& cLocatie,
                                 const QString& cAantekeningen);
  // True (and the user told) when another workstation holds the current
  // purchase handling or one of its lines.
  bool Purchase_LockedByOtherSession();
  void InkoophandelingTotalenBijwerken();
  Currency OldAantalIngekocht;
  Currency OldAantalOntvangen;
  // The quantities of the sales line being edited as they were read: the
  // stock of an order moves by the difference when the line is posted.
  Currency OldAantalVerkoop;
  Currency OldAantalGeleverd;
  // The article posted last through the article tables.
  int LastPostedArticle = -1;
  // A new page's starting values (only while its Volgorde is empty).
  void CatalogusPaginas_TableZetStartWaardes(TDataSet& DataSet);

  // --- sales lines ----------------------------------------------------------------------------
  struct rVerkoopgegevens {
    Currency prijs;
    double kortingspercentage = 0;
    QString omschrijving;
    QString locatie;
    double kleinAantalGrens = 0;
    Currency kleinAantalOpslag;
    QString extraheffingenTeksten;
    Currency extraheffingenBedrag;
    bool samengesteldeDeellevering = false;
  };
  rVerkoopgegevens VerkoopgegevensGeselecteerdArtikel(int cArtikelnummer, bool cPrijsUitrekenen,
                                                      bool cKortingspercentageUitrekenen,
                                                      bool cExtraheffingenUitzoeken);
  // What ArtikelAanVerkoopToevoegen appends: option i and text i stand at
  // index i - 1; -1 for cCartKey and cVerkoopregelcode means none, a null
  // cVerwachteLeverdatum none, an empty cVerkoopoptiesList no option rows.
  struct rArtikelAanVerkoop {
    Currency cAantal = Currency::FromInteger(1);
    int cArtikelnummer = -1;
    bool cVerkoopprijsUitrekenen = true;
    Currency cVerkoopPrijs;
    bool cPriceRecalculation = false;
    Currency vKorting;
    std::array<QString, 10> cOptie;
    std::array<QString, 10> cOptieKeus;
    std::array<Currency, 10> cOptiePrijs{};
    std::array<QString, 5> cTekst;
    std::array<QString, 5> cTekstKeus;
    QList<rVerkoopopties> cVerkoopoptiesList;
    bool cGeleverd = false;
    QString cPartijcode;
    QDateTime cVerwachteLeverdatum;
    bool cBezorgvorm = false;
    bool cBetalingswijze = false;
    bool cPrijsHandmatigGewijzigd = false;
    QString cExtraOmschrijving;
    QString cExtraInfo;
    int cCartKey = -1;
    bool cAantalMagNulZijn = false;
    bool cToegevoegdViaArtikelselecterenVensterOfOnline = false;
    bool cExtraheffingenTekstenOpnemen = false;
    int cVerkoopregelcode = -1;
    Currency cCommissionPerUnit;
  };
  // Appends a line for an article to the current sale, with its option rows
  // and, for a composite delivered in parts, its component lines, all in one
  // transaction; the line table stands on the new line afterwards. False
  // when nothing was appended (tables closed, the article does not exist);
  // a failure rolls back the whole line and is raised.
  bool ArtikelAanVerkoopToevoegen(const rArtikelAanVerkoop& a);
  // With -1: whether one of the ten option-line tables (as positioned on
  // the current article) has rows; else whether any option line names the
  // article (one query).
  bool ArtikelHeeftOpties(int artikelnr);
  // The price, one-off price and purchase price of the current option line
  // of an article: those of the article that stands for the choice when the
  // article sells its options as articles priced by them, else the line's.
  void ArtikelOptiePrijzen(TDataSet& cArtikelDataSet, TDataSet& cOptieregelsDataSet, Currency& vOptiePrijs,
                           Currency& vOptiePrijsOnce, Currency& vOptieInkoopPrijs);
  // Whether the dataset's article sells by variants (optievariant 1 or 2)
  // and the article (-1: the current article of Artikels_Table) has any.
  bool ArtikelHeeftVarianten(int artikelnr, TDataSet& deDataset);
  void Verkoop_AantalVeranderen(double OudAantal, double NieuwAantal, bool Geleverd, bool cMagNulZijn);
  void Verkoop_AantalGeleverdVeranderen(double OudAantal, double NieuwAantal);
  void Verkoop_PrijsHandmatigVeranderen(Currency NieuwePrijs);

  // --- card payment attempts (pintransactions) ------------------------------------------------
  // Records an attempt of the current sale: the row and its reference
  // (sale "-" row number) are written in one transaction, so no row is ever
  // without its reference. False when the sale has no number or the write
  // failed.
  bool Create_PinTransaction(const QString& cReference, int cPintype, QString& vTRansactionRef, int& vInternDBTRansNr,
                             Currency cAmount);
  // Status and message of the row with that number, in one bound update.
  void Set_PinTransaction_StatusMessage(int cInternDBTRansNr, int cStatus, const QString& cMessage);

  // --- moving a record in its order ---------------------------------------------------------------
  void RecordVolgorde_Omhoog(TMBTable& cTable, const QString& cNummerVeld, const QString& cMoederVeld1,
                             const QString& cMoederVeld2, bool cNegatieveVolgordeVerplaatsen,
                             const QString& cVolgordeVeldnaam, const QString& cIndex);
  void RecordVolgorde_Omlaag(TMBTable& cTable, const QString& cNummerVeld, const QString& cMoederVeld1,
                             const QString& cMoederVeld2, bool cNegatieveVolgordeVerplaatsen,
                             const QString& cVolgordeVeldnaam, const QString& cIndex);

  // --- contact moments and small routines ------------------------------------------------------------
  bool ContactMomentToevoegen(TDataSourceType DataSourceType, int DeCode, const QString& DeBeschrijving,
                              const QString& NaamPersoneelslid, const QString& BestandsNaam, bool Handelsbestand,
                              const QDateTime& HandelsbestandDatum);
  int VolgendContactmomentNummer();
  // On an insert: the column's next number (the highest plus 1) drawn again
  // in the post's transaction under the named lock "<table>.<column>", so
  // that two workstations never store one number.
  void NummerOnderSlot(TDataSet& ds, const QString& kolom);
  static QString DefineValueForStringField(TDataSet& deDataSet, const QString& deFieldName, const QString& deValue);
  static void SetStringFieldValue(TDataSet& deDataSet, const QString& deFieldName, const QString& deValue);
  void Klantcontract_TablestartChange(TField& field);
  // The agenda's reminder rules: whether a reminder of an event shared with
  // these resources is shown on a workstation that shows this employee.
  static bool HerinneringTonen(const QList<int>& resources, int getoondeWerknemer);

  // --- option variants -------------------------------------------------------------------------------
  void GenereerArtikelOptieVarianten();

  // --- publication marks, next codes, shortcut updates, base country ---------------
  // Marks the article (-1: the dataset's current row) changed since the last
  // publication, or published; another kind stamps the row's change time.
  void SetPublicatieStatus(TDataSet& dataSet, tSetPublicatieStatusType cType, int Artikelnummer,
                           bool ZetAlsGepubliceerd);
  int NieuweVerkoopcode(bool Verkoopregel, int Verkoophandelingnr);
  int NieuweInkoopcode(bool Inkoopregel, int Inkoophandelingnr);
  void UpdateWachterijSnelkoppelingen(int cArtikelnummer);
  // cNietsAanUit: 1 switches immediate updating on, 2 off, anything else leaves it.
  void UpdateSnelkoppelingen(int cArtikelnummer, int cNietsAanUit);
  // The same for one article (cNietsAanUit 0) for a caller that sends the
  // statements with its own writes: they are added to the batch, and fail
  // with it.
  void UpdateSnelkoppelingen(int cArtikelnummer, TDbBatch& batch);
  void BasisISOBepalen();
  QString BasisISO = QStringLiteral("NL");
  // The post and delivery address of the sale last asked for.
  tOnthoudenAdresGegevens OnthoudenPostadres;
  tOnthoudenAdresGegevens OnthoudenAfleveradres;

  // --- articles, customers and employees by code ------------------------------------
  // Each answers the record's number, or -1.
  int ArtikelMetBarcode(const QString& Barcode);
  int ArtikelMetArtikelcode(const QString& Artikelcode);
  int ArticleByBarcodeOrArticlecode(const QString& cCode);
  int KlantMetBarcode(const QString& Barcode);
  int EmployeeByBarcode(const QString& cBarcode);
  bool SelecteerArtikel(int cArtikelnr);
  bool SelecteerArtikelInNG(int cArtikelnr);
  bool SelecteerArtikelzoekindex(int cArtikelnr);
  // The article's three option-as-article flags (options processed as
  // articles, base article not processed, option prices those of the
  // processing article).
  void ArtikelOptiesAlsArtikelInformatie(int cArtikelnr, bool& OptiesAlsArtikel, bool& BasisNietVerwerken,
                                         bool& PrijzenGelijk);
  bool ArtikelzoekindexIsLeeg(int cArtikelnr);
  QString ArtikelzoekindexGet(int cArtikelnr);
  void ArtikelzoekindexSet(int cArtikelnr, const QString& cZoekindex);
  // Sets the filter text of the article list: a search text lets the
  // archived articles (group -2) through, an empty one hides them again.
  void ArtikelsFilterZetten(const QString& filter);

  // --- shortcuts, archiving and picture files ------------------------------------------
  void UpdateOmschrijvingVanSnelkoppelingen(int cArtikelnr);
  // Below 1: all shortcuts; -1 also repairs snelkopmoeder of every article.
  void UpdateVeldenVanSnelkoppelingen(int cArtikelnummer);
  void ArtikelArchiveren();
  // Deletes the picture files of a base name in a folder (every kind); a
  // name that would leave the folder is refused.
  void VerwijderAfbeelding(const QString& Map, const QString& BestandsNaam, QLabel* DeImage = nullptr);
  QString GeefTeOpenenAfbeeldingsnaam(const QString& Map, const QString& BestandsNaam);

  // --- administrative articles ------------------------------------------------------------
  // -1 means "none" for the numbers and the percentage, an empty text for the
  // texts. The article's number, or -1.
  int MaakAdministratiefArtikel(const QString& NaamArtikel, int cSuggestedArticle = -1, int Admintype = -1,
                                int cBTWnr = -1, double cBTWHoogte = -1, const QString& cArtikelcode2 = {},
                                const QString& cVATiso = {});
  QString BepaalBTWTariefVanArtikel(const QString& BTWTariefUitGroep);

  // --- the article record ----------------------------------------------------------------
  // Whether a catalogue page with that number exists (busy cursor
  // meanwhile); a database error counts as no.
  bool BestaatExtraPaginaMetSpecifiekeMoederNr(int cNummer);
  // Whether a stored articletype value, or the articletype of the dataset's
  // current row (nullptr: Artikels_Table), is that type.
  static bool IsArticleOfSpecificType(int cArticleType, tArticleTypes cType);
  bool IsArticleOfSpecificType(tArticleTypes cType, TDataSet* cDataSet = nullptr);
  // The shop engine's type of the current row's article (nullptr:
  // Artikels_Table): articletype + 1 for 0 to 4, else 1.
  int GetTVLArticleTypeOfArticle(TDataSet* cDataSet = nullptr);
  // The absolute web address of Artikels_Table's current article in a shop:
  // with more shops than the base administration the user chooses one
  // (31068); cancelling gives an empty link.
  void WeblinkVanArtikel(QString& Link);

  // The components that BestandenOpenen opens, in their order (the till
  // queue last), and the ones BestandenSluiten closes before all others.
  static QStringList OpenVolgorde();
  static QStringList EersteSluitVolgorde();
  // Whether the server dialog was cancelled when the engine last started.
  bool ServerDialoogGeannuleerd() const {
    return serverDialoogGeannuleerd_;
  }

  // The handler of that name bound to its event on a dataset; false when the
  // module has no such handler.
  bool KoppelHandler(TDataSet& dataset, const QString& event, const QString& handler);

 private:
  // One line of ArtikelAanVerkoopToevoegen (with its option rows and
  // component lines) inside its transaction; the new line's number.
  int RegelToevoegen(const rArtikelAanVerkoop& a);
  void MaakComponenten();
  void MaakGeheugenDatasets();
  void Openen(TDataSet* dataset);
  void TabelOpenenZonderIndex(TMBTable* table);

  bool clientServer_ = false;
  bool serverDialoogGeannuleerd_ = false;
  std::vector<std::unique_ptr<TDataSet>> datasets_;
  std::vector<std::unique_ptr<TDataSource>> databronnen_;
  QHash<QString, TDataSet*> perNaam_;
  QHash<QString, TDataSource*> bronPerNaam_;
  QList<TDataSet*> tabellenEnQueries_;
  rDbVraag laatsteVraag_;
};

// Binds a record filter of the module that the engine can apply as a
// condition (by the handler's name); false for the others.
bool FilterConditieKoppelen(TDataSet& dataset, const QString& handler);
// Makes the indexes of our own that the lookups search by, where missing.
void InterneIndexenAanleggen(TDbConnection& db);
// Moves the article of the dataset's current row into the archive group
// (-2), out of its categories and the web shop; false when the post was
// refused (reported, the row back as it was).
bool ArtikelInArchiefGroepZetten(TDataSet& artikel);
// Brings the copied columns of shortcut articles in line with their
// mothers (below 1: all; -1 also repairs snelkopmoeder); never raises.
void UpdateVeldenVanSnelkoppelingen(TDbConnection& db, int cArtikelnummer);
// The statements of those updates: the description of an article's
// shortcuts (two values: the article's number twice), and their copied
// columns (the values appended to params).
QString OmschrijvingVanSnelkoppelingenSql();
QString VeldenVanSnelkoppelingenSql(int cArtikelnummer, QList<TDbValue>& params);

// The one data module of the run, or nullptr.
extern TDataMod_Ord* DataMod_Ord;

// Brings the open administration's block in the server's ini up to date
// (folders, address and port) when this machine's server ini has it; a
// missing block is not made.
void DatabaseServerIniBijwerken();

}  // namespace brevanto
