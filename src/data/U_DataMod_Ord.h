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

#include "data/U_DbVerbinding.h"
#include "data/U_ExclusieveToegang.h"
#include "foundation/U_Constanten.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_MemTable.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace brevanto {

class TMBTable;
class TMBQuery;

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

// The agenda's scheduler storage: which fields of the agenda and of the
// employees it reads (its reminders are handled by the module's two events).
struct rSchedulerStorage {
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
#define BR_GEHEUGEN(naam, ...) TMemTable* naam = nullptr;
#define BR_DATABRON(naam, dataset) TDataSource* naam = nullptr;
#include "data/U_DataMod_OrdMap.def"
#undef BR_TABEL
#undef BR_QUERY
#undef BR_GEHEUGEN
#undef BR_DATABRON
  QTimer* Klanten_Timer = nullptr;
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
#include "data/U_DataMod_OrdEvents.def"
#undef BR_HANDLER
  void Klanten_DataSourceDataChange(TDataSource& source, TField* field);
  void Leveranciers_DataSourceDataChange(TDataSource& source, TField* field);
  void Inkoophandelingen_DataSourceStateChange(TDataSource& source);
  void Klanten_TimerTimer();
  void SchedulerDBStorageRemindersAlertReminder();
  void SchedulerDBStorageRemindersShowReminderWindow();

  // Routines of the module whose rules are built with other parts.
  // Whether the employee refuses to move the shop to the newer engine
  // (which ends the opening).
  bool DoesNotWantToUpgradeToTVL10();
  void MobileMenuUpgradedToTVL10_5();
  // Warns about perishable stock past its best-before date.
  void CheckenOpVoorraadOverTHT();
  // Starts a new sale in a sales channel for a customer (0: none).
  void NieuweVerkoophandeling(tSalesChannelType kanaal, int klantnummer);
  void ZetRangeOpContactpersonen(bool aan);
  void ZetRangeOpAdressen(bool aan);
  void MaakAdministratiefArtikel(const QString& omschrijving);
  void LijstVanNietVerborgenVerkoopStatussenMaken();
  void UpdateSnelkoppelingen(int artikelnummer, int modus);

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

// The one data module of the run, or nullptr.
extern TDataMod_Ord* DataMod_Ord;

// Brings the open administration's block in the server's ini up to date
// (folders, address and port) when this machine's server ini has it; a
// missing block is not made.
void DatabaseServerIniBijwerken();

}  // namespace brevanto
