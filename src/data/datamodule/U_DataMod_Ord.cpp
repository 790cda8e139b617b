/*
 * Builds the datasets of one administration, connects them to their database, and opens and closes
 * them as a whole. The constructor makes them from component lists, ties handlers to their events
 * by name, and links details to masters through data sources; all later code finds them by member
 * or by name. Starting the engine runs a hook that settles the connection parameters, and the
 * question whether the database exists is asked with those. Opening then goes through upgrade,
 * missing indexes, settings tables and the remaining tables in one fixed order, because table
 * orders and filters come from the settings. Closing follows an order of its own, and the
 * destructor repeats it before it unties and frees everything.
 */
#include "data/datamodule/U_DataMod_Ord.h"

#include "catalogue/U_GroepenTree.h"
#include "data/administrations/D_ClientServerSettings.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Rechten.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_OrdMap.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/maintenance/D_DBCheck.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "platform/dbserver/U_DbCluster.h"
#include "platform/dbserver/U_DbServerIni.h"
#include "platform/ui/U_SchedulerStorage.h"
#include "relations/U_DataMod_Print.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "sales/stock/U_Partijvoorraden.h"
#include "schema/D_UpgradingDialoog.h"
#include "schema/U_ReferenceData.h"
#include "schema/U_SchemaChanges.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <QScopeGuard>

namespace brevanto {

// Points at the first module constructed. A second one leaves it alone, and only the registered
// module sets it back to null when it is destroyed.
TDataMod_Ord* DataMod_Ord = nullptr;

// --- engine ---------------------------------------------------------------------------

void TEDBEngine::SetActive(bool active) {
  // Asking for the state the engine already has does nothing, so the start hook runs once per
  // start and the claim is given up once per stop.
  if (active == active_)
    return;
  if (active) {
    // The hook runs while active_ is still false and has no way to refuse: the engine becomes
    // active afterwards in any case. A cancelled server dialog is therefore passed on through
    // serverDialoogGeannuleerd_, which DatabaseExists looks at.
    if (BeforeStart)
      BeforeStart();
    active_ = true;
    return;
  }
  active_ = false;
  // The claim on the administration goes with the engine, unless a scope of
  // exclusive access holds it while the administration is opened again.
  Claim.EngineStopt();
  // Stopping the engine closes the database as well, so parameters chosen at the next start are
  // not held back by a connection that is still open.
  database_.Close();
}

// --- handlers by name ------------------------------------------------------------------

namespace {

using THandlerDataSet = void (TDataMod_Ord::*)(TDataSet&);
using THandlerFilter = void (TDataMod_Ord::*)(TDataSet&, bool&);
using THandlerPostError = void (TDataMod_Ord::*)(TDataSet&, const EDatabaseError&, tDataAction&);

// Handlers by their method name, in one map per signature, since pointers to methods with
// different parameters cannot share a value type.
struct rHandlers {
  QHash<QString, THandlerDataSet> dataSet;
  QHash<QString, THandlerFilter> filter;
  QHash<QString, THandlerPostError> postError;
};

const rHandlers& Handlers() {
  // Filled once, at the first call, and constant from then on.
  static const rHandlers handlers = [] {
    rHandlers h;
// These names turn the kind given in the .def into the map it belongs to. An entry BR_HANDLER(X,
// Filter) becomes h.filter.insert("X", &TDataMod_Ord::X). A kind without such a define, or a name
// that is no method of the module, stops the compilation.
#define BR_HANDLER_REG_DataSet dataSet
#define BR_HANDLER_REG_Filter filter
#define BR_HANDLER_REG_PostError postError
#define BR_HANDLER(naam, soort) h.BR_HANDLER_REG_##soort.insert(QStringLiteral(#naam), &TDataMod_Ord::naam);
#include "data/datamodule/U_DataMod_OrdEvents.def"
#undef BR_HANDLER
    return h;
  }();
  return handlers;
}

// Gives the address of the event member in ds itself, so that the caller can assign to it, or null
// for an unknown event name. FilterRecord and PostError are not in the map because their callbacks
// have other parameters; KoppelHandler deals with those two before it comes here.
TDataSet::TDataSetEvent* DataSetEvent(TDataSet& ds, const QString& event) {
  static const QHash<QString, TDataSet::TDataSetEvent TDataSet::*> events{
      {QStringLiteral("BeforeInsert"), &TDataSet::BeforeInsert},
      {QStringLiteral("AfterInsert"), &TDataSet::AfterInsert},
      {QStringLiteral("NewRecord"), &TDataSet::OnNewRecord},
      {QStringLiteral("BeforeEdit"), &TDataSet::BeforeEdit},
      {QStringLiteral("AfterEdit"), &TDataSet::AfterEdit},
      {QStringLiteral("BeforePost"), &TDataSet::BeforePost},
      {QStringLiteral("AfterPost"), &TDataSet::AfterPost},
      {QStringLiteral("AfterCancel"), &TDataSet::AfterCancel},
      {QStringLiteral("BeforeDelete"), &TDataSet::BeforeDelete},
      {QStringLiteral("AfterDelete"), &TDataSet::AfterDelete},
      {QStringLiteral("AfterWrite"), &TDataSet::AfterWrite},
      {QStringLiteral("CalcFields"), &TDataSet::OnCalcFields},
      {QStringLiteral("BeforeScroll"), &TDataSet::BeforeScroll},
      {QStringLiteral("AfterOpen"), &TDataSet::AfterOpen},
  };
  const auto it = events.constFind(event);
  return it == events.constEnd() ? nullptr : &(ds.*(*it));
}

// A new AdminID: "BR" and a number of eight digits, drawn as the original
// drew it (a clock-seeded generator, one draw discarded, then a random count
// of draws of which the last is kept).
QString NieuweAdminID() {
  QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
  random.generate();
  // The upper bound is exclusive: count is 1 to 49, so the loop runs at least once and number
  // cannot stay 0. The draws run from 10000000 to 99999998, which keeps the number at eight digits
  // without padding.
  const int count = random.bounded(1, 50);
  qint64 number = 0;
  for (int i = 0; i < count; ++i)
    number = random.bounded(10000000, 99999999);
  return QStringLiteral("BR") + QString::number(number);
}

}  // namespace

// Looks up the handler by name and puts a callback to it in the event of the dataset. An unknown
// handler or event gives false and leaves the dataset as it was. The callbacks hold this, so the
// module must live as long as the datasets can raise events; it owns them and frees them in its
// destructor.
bool TDataMod_Ord::KoppelHandler(TDataSet& dataset, const QString& event, const QString& handler) {
  const rHandlers& h = Handlers();
  if (event == QLatin1String("FilterRecord")) {
    // value() gives a null method pointer for a name that is not in the map, which the test below
    // catches.
    const auto f = h.filter.value(handler);
    if (!f)
      return false;
    // A filter that can be tied as a condition needs no callback. Only when that is declined does
    // the handler get called to accept or refuse rows.
    if (FilterConditieKoppelen(dataset, handler))
      return true;
    dataset.OnFilterRecord = [this, f](TDataSet& ds, bool& accept) { (this->*f)(ds, accept); };
    return true;
  }
  if (event == QLatin1String("PostError")) {
    const auto f = h.postError.value(handler);
    if (!f)
      return false;
    dataset.OnPostError = [this, f](TDataSet& ds, const EDatabaseError& e, tDataAction& a) { (this->*f)(ds, e, a); };
    return true;
  }
  const auto f = h.dataSet.value(handler);
  // The assignment below replaces what the event held: of two handlers tied to the same event of
  // one dataset, the last one stays.
  TDataSet::TDataSetEvent* slot = DataSetEvent(dataset, event);
  if (!f || !slot)
    return false;
  *slot = [this, f](TDataSet& ds) { (this->*f)(ds); };
  return true;
}

// --- creation ---------------------------------------------------------------------------

TDataMod_Ord::TDataMod_Ord(QObject* owner) : QObject(owner) {
  setObjectName(QStringLiteral("DataMod_Ord"));
  if (DataMod_Ord == nullptr)
    DataMod_Ord = this;
  // The hook must be in place before anything activates the engine, since the session parameters
  // are filled in there.
  EDBEngine.BeforeStart = [this] { EDBEngineBeforeStart(); };
  // Read once, at construction. Without the setting the mode is local, and a value other than TRUE
  // in whatever case counts as local too.
  clientServer_ = LokaleInstellingOphalen(QStringLiteral("BRS-m30-c"), QStringLiteral("FALSE"))
                      .compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
  // Has to come before the two assignments below: until then the table members they copy have not
  // been made.
  MaakComponenten();
  // The settings store reads and writes through the module's settings table.
  ::brevanto::Settings_Table = Settings_Table;
  ::brevanto::SettingsAutoactions_Table = SettingsAutoactions_Table;
  // The store now has other tables behind it, so values kept from before must not be used any
  // more.
  InstellingenGewijzigd();
}

// The .def list is read twice with different macros. The first pass only creates the datasets. The
// second names and registers them and makes the data sources, which can then refer to any dataset
// wherever it stands in the list. The settings per component follow after that, once every name
// can be found.
void TDataMod_Ord::MaakComponenten() {
  // Tables and queries first, then their data sources, then the master links.
#define BR_TABEL(naam, ...)          \
  naam = new TMBTable(&EDBDatabase); \
  datasets_.emplace_back(naam);
#define BR_QUERY(naam, ...)          \
  naam = new TMBQuery(&EDBDatabase); \
  datasets_.emplace_back(naam);
#define BR_LIJST(naam, ...)               \
  naam = new TMBPagedQuery(&EDBDatabase); \
  datasets_.emplace_back(naam);
// In-memory datasets get no database, and the second pass leaves them out of tabellenEnQueries_.
// The general sweep in BestandenSluiten therefore passes them by.
#define BR_GEHEUGEN(naam, ...) \
  naam = new TMemTable();      \
  datasets_.emplace_back(naam);
#include "data/datamodule/U_DataMod_OrdMap.def"
#undef BR_TABEL
#undef BR_QUERY
#undef BR_LIJST
#undef BR_GEHEUGEN
#define BR_TABEL(naam, ...)           \
  naam->Name = QStringLiteral(#naam); \
  perNaam_.insert(naam->Name, naam);  \
  tabellenEnQueries_ << naam;
// The three database kinds do the same here; what they add over the in-memory kind is their place
// in tabellenEnQueries_, which decides what is closed with the administration.
#define BR_QUERY(naam, ...)           \
  naam->Name = QStringLiteral(#naam); \
  perNaam_.insert(naam->Name, naam);  \
  tabellenEnQueries_ << naam;
#define BR_LIJST(naam, ...)           \
  naam->Name = QStringLiteral(#naam); \
  perNaam_.insert(naam->Name, naam);  \
  tabellenEnQueries_ << naam;
#define BR_GEHEUGEN(naam, ...)        \
  naam->Name = QStringLiteral(#naam); \
  perNaam_.insert(naam->Name, naam);
// databronnen_ owns the source; the member and the name map only point at it.
#define BR_DATABRON(naam, dataset)    \
  naam = new TDataSource(dataset);    \
  naam->Name = QStringLiteral(#naam); \
  databronnen_.emplace_back(naam);    \
  bronPerNaam_.insert(naam->Name, naam);
#include "data/datamodule/U_DataMod_OrdMap.def"
#undef BR_TABEL
#undef BR_QUERY
#undef BR_LIJST
#undef BR_GEHEUGEN
#undef BR_DATABRON

  for (const rTabelComponent& c : TabelComponenten()) {
    // The cast checks nothing, so each name in TabelComponenten must have been made as a BR_TABEL.
    // A name missing from the list gives null, which the next line would dereference. The loops
    // over queries and lists below rest on the same rule.
    auto* table = static_cast<TMBTable*>(perNaam_.value(c.naam));
    table->SetTableName(c.tabel);
    // An order is either the name of an index or a list of fields, never both. With another kind
    // of order the table keeps the one it was created with.
    if (c.ordeSoort == otIndex)
      table->SetIndexName(c.orde);
    else if (c.ordeSoort == otFields)
      table->SetIndexFieldNames(c.orde);
    if (c.AlleenLezen())
      table->SetReadOnly(true);
    // Handlers are tied before the filter is switched on below, so that a filtered table has its
    // condition from the start.
    for (const rEventKoppeling& e : c.events)
      KoppelHandler(*table, e.event, e.handler);
    if (c.Gefilterd())
      table->SetFiltered(true);
    if (!c.master.isEmpty()) {
      // A master's own data source, or one of the module's making when the
      // master has none.
      TDataSet* master = perNaam_.value(c.master);
      const rTabelComponent* mc = TabelComponent(c.master);
      // The master's registered source is used when its component names one. A master that is no
      // table component, or names no source, leads to the branch below.
      TDataSource* source = mc && !mc->databron.isEmpty() ? bronPerNaam_.value(mc->databron) : nullptr;
      if (!source) {
        // Each detail in this case gets a source of its own. For a master called X it is named
        // X_MasterSource. It is not entered in bronPerNaam_, so DataSourceByName does not find it,
        // but it is freed together with the others.
        databronnen_.emplace_back(new TDataSource(master));
        source = databronnen_.back().get();
        source->Name = c.master + QStringLiteral("_MasterSource");
      }
      table->SetMasterSource(source);
      table->SetMasterFields(c.masterVelden);
    }
  }
  for (const rQueryComponent& q : QueryComponenten()) {
    auto* query = static_cast<TMBQuery*>(perNaam_.value(q.naam));
    // The query was created on EDBDatabase; qdNone takes that away again, so that its database has
    // to be set before it is used.
    if (q.database == qdNone)
      query->SetDatabase(nullptr);
    if (!q.sql.isEmpty())
      query->SetSQL(q.sql);
    for (const rEventKoppeling& e : q.events)
      KoppelHandler(*query, e.event, e.handler);
  }
  for (const rLijstComponent& l : LijstComponenten()) {
    auto* lijst = static_cast<TMBPagedQuery*>(perNaam_.value(l.naam));
    if (l.database == qdNone)
      lijst->SetDatabase(nullptr);
    // The key fields are set for every list, whatever its database.
    lijst->SetKeyFields(l.sleutel);
    for (const rEventKoppeling& e : l.events)
      KoppelHandler(*lijst, e.event, e.handler);
  }
  // The component may be of any kind, since perNaam_ holds tables, queries, lists and in-memory
  // datasets alike.
  for (const rBerekendVeld& b : BerekendeVelden())
    perNaam_.value(b.component)->AddCalculatedField(b.veld, b.type, b.grootte);
  MaakGeheugenDatasets();

  // Data sources with events of their own.
  Klanten_DataSource->OnDataChange = [this](TDataSource& s, TField* f) { Klanten_DataSourceDataChange(s, f); };
  // Four sources share one handler; it receives the source as an argument and can tell by that
  // which one changed.
  for (TDataSource* s : {Leveranciers_DataSource, Factuurnummer_DataSource, TaakStatus_DataSource, TaakType_DataSource})
    s->OnDataChange = [this](TDataSource& source, TField* f) { Leveranciers_DataSourceDataChange(source, f); };
  Inkoophandelingen_DataSource->OnStateChange = [this](TDataSource& s) { Inkoophandelingen_DataSourceStateChange(s); };

  Klanten_Timer = new QTimer(this);
  Klanten_Timer->setInterval(50);
  // Starting the timer again within the 50 ms restarts the wait, so a quick series of starts ends
  // in a single call of Klanten_TimerTimer.
  Klanten_Timer->setSingleShot(true);
  Klanten_Timer->setObjectName(QStringLiteral("Klanten_Timer"));
  connect(Klanten_Timer, &QTimer::timeout, this, [this] { Klanten_TimerTimer(); });

  SchedulerDBStorage.events = Agenda_DataSource;
  SchedulerDBStorage.resources = AgendaUsers_DataSource;
  // The pairs join two equal names, except ReminderMinutesBeforeStart, which belongs to
  // ReminderMinutes. Renaming one side alone breaks the link for that field.
  SchedulerDBStorage.fieldMapping = {
      {"ID", "ID"},
      {"ParentID", "ParentID"},
      {"Type", "Type"},
      {"Caption", "Caption"},
      {"Location", "Location"},
      {"Message", "Message"},
      {"Start", "Start"},
      {"Finish", "Finish"},
      {"ActualStart", "ActualStart"},
      {"ActualFinish", "ActualFinish"},
      {"LabelColor", "LabelColor"},
      {"Options", "Options"},
      {"State", "State"},
      {"RecurrenceIndex", "RecurrenceIndex"},
      {"RecurrenceInfo", "RecurrenceInfo"},
      {"ReminderDate", "ReminderDate"},
      {"ReminderMinutesBeforeStart", "ReminderMinutes"},
      {"ResourceID", "ResourceID"},
  };
  // Gives Free1 up to and including Free11. With the four names added below there are 15 custom
  // fields.
  for (int i = 1; i <= 11; ++i)
    SchedulerDBStorage.customFields << QStringLiteral("Free%1").arg(i);
  SchedulerDBStorage.customFields << QStringLiteral("ResourceIDFrom") << QStringLiteral("Voltooid")
                                  << QStringLiteral("Contactnummer") << QStringLiteral("EntryID");
  // The module is the parent, so Qt frees the storage with it. The mapping and the custom fields
  // must be complete before SetEvents below, which is handed both.
  SchedulerDBStorage.storage = new TSchedulerStorage(this);
  SchedulerDBStorage.storage->setObjectName(QStringLiteral("SchedulerDBStorage"));
  SchedulerDBStorage.storage->SetEvents(Agenda_Table, SchedulerDBStorage.fieldMapping, SchedulerDBStorage.customFields);
  SchedulerDBStorage.storage->SetResources(AgendaUsers_Table, SchedulerDBStorage.resourceIdField,
                                           SchedulerDBStorage.resourceNameField);
  SchedulerDBStorage.storage->OnAlertReminder = [this](TSchedulerReminder& r) {
    SchedulerDBStorageRemindersAlertReminder(r);
  };
  SchedulerDBStorage.storage->OnShowReminderWindow = [this] { SchedulerDBStorageRemindersShowReminderWindow(); };
}

// Declares the fields of the in-memory datasets in code, as there is no table in the database to
// take them from. It runs at construction, before anything can open them.
void TDataMod_Ord::MaakGeheugenDatasets() {
  AgendaTaken_table->AddField(QStringLiteral("Nummer"), ftInteger);
  AgendaTaken_table->AddField(QStringLiteral("Onderwerp"), ftString, 50);
  AgendaTaken_table->AddField(QStringLiteral("Type"), ftString, 20);
  AgendaTaken_table->AddField(QStringLiteral("DatumVanaf"), ftDate);
  AgendaTaken_table->AddField(QStringLiteral("Voltooid"), ftBoolean);
  AgendaTaken_table->AddField(QStringLiteral("Contactnummer"), ftInteger);
  AgendaTaken_table->AddField(QStringLiteral("Scheduler"), ftBoolean);
  AgendaTaken_table->AddField(QStringLiteral("TypeAfbeelding"), ftBlob);
  AgendaTaken_table->AddField(QStringLiteral("Prioriteit"), ftInteger);

  // The revenue figures: amounts as decimals, counts as integers.
  const auto bedragen = [](TMemTable* t, const QStringList& namen) {
    // The type follows from how the name starts, with case counting: count2 and totalcount become
    // integers, totalvalue and totalvalue2 decimals. A new counter with another prefix would
    // become a decimal.
    for (const QString& n : namen)
      t->AddField(n, (n.startsWith(QLatin1String("count")) || n.startsWith(QLatin1String("totalcount"))) ? ftInteger
                                                                                                         : ftDecimal);
  };
  QStringList revenue{"RevenueUndefined", "RevenueManual", "RevenuePOS", "RevenueAffiliate", "RevenueEComBase"};
  // Gives RevenueEComMulti1 to RevenueEComMulti10, which with the five names above makes 15
  // revenue series.
  for (int i = 1; i <= 10; ++i)
    revenue << QStringLiteral("RevenueEComMulti%1").arg(i);
  const QStringList basis{"Omzet",  "count",  "totalvalue",  "totalcount",
                          "Omzet2", "count2", "totalvalue2", "totalcount2"};
  OmzetGrafiek_MemData->AddField(QStringLiteral("Maand"), ftString, 10);
  bedragen(OmzetGrafiek_MemData, basis + revenue);
  // Averages exist for the amounts and not for the counts. The four names here and one for each of
  // the 15 series give 19 fields, so the dataset ends up with 1 + 23 + 19 = 43.
  QStringList avg{"Omzetavg", "totalvalueavg", "Omzet2avg", "totalvalue2avg"};
  for (const QString& r : revenue)
    avg << r + QStringLiteral("avg");
  bedragen(OmzetGrafiek_MemData, avg);
  // Maand is a text field, so rows are ordered by character: a value 10 would come before a value
  // 2.
  OmzetGrafiek_MemData->SetIndexFieldNames(QStringLiteral("Maand"));
  const std::pair<const char*, const char*> labels[] = {{"count", "Aantal"},
                                                        {"count2", "Aantal"},
                                                        {"totalvalue", "Totale omzet"},
                                                        {"totalvalue2", "Totale omzet"},
                                                        {"totalcount", "Totaal aantal"},
                                                        {"totalcount2", "Totaal aantal"},
                                                        {"Omzetavg", "Omzet"},
                                                        {"Omzet2avg", "Omzet"},
                                                        {"totalvalueavg", "Gem. omzet/klant"},
                                                        {"totalvalue2avg", "Gem. omzet/klant"}};
  // A label whose field does not exist is skipped, so the label list need not match the field list
  // exactly.
  for (const auto& [veld, label] : labels)
    if (TField* f = OmzetGrafiek_MemData->FindField(QString::fromLatin1(veld)))
      f->SetDisplayLabel(QString::fromUtf8(label));

  OmzetGrafiekPerLand_MemData->AddField(QStringLiteral("Maand"), ftString, 10);
  QStringList landen = basis;
  // RevenueCountry1 to RevenueCountry5 come after the eight basic figures: 13 amounts and counts
  // next to the month.
  for (int i = 1; i <= 5; ++i)
    landen << QStringLiteral("RevenueCountry%1").arg(i);
  bedragen(OmzetGrafiekPerLand_MemData, landen);
  OmzetGrafiekPerLand_MemData->SetIndexFieldNames(QStringLiteral("Maand"));

  bedragen(OmzetGrafiekPerGroup_MemData, {"Omzet", "count", "totalvalue", "totalcount"});
  OmzetGrafiekPerGroup_MemData->AddField(QStringLiteral("Group"), ftString, 100);
  OmzetGrafiekPerGroup_MemData->SetIndexFieldNames(QStringLiteral("Omzet"));

  OmzetGrafiekHardlopersOmzet_MemData->AddField(QStringLiteral("article"), ftString, 250);
  OmzetGrafiekHardlopersOmzet_MemData->AddField(QStringLiteral("Omzet"), ftDecimal);
  OmzetGrafiekHardlopersOmzet_MemData->SetIndexFieldNames(QStringLiteral("Omzet"));
  OmzetGrafiekHardlopersMarge_MemData->AddField(QStringLiteral("article"), ftString, 250);
  OmzetGrafiekHardlopersMarge_MemData->AddField(QStringLiteral("Marge"), ftDecimal);
  OmzetGrafiekHardlopersMarge_MemData->SetIndexFieldNames(QStringLiteral("Marge"));

  KassaWachtrij_Table->AddAutoIncField(QStringLiteral("id"));
  // The value the row filter set in BestandenOpenen compares with the API id of the shop; a row
  // with another value stays in the dataset but is not shown.
  KassaWachtrij_Table->AddField(QStringLiteral("apiid"), ftString, 30);
  KassaWachtrij_Table->AddField(QStringLiteral("klantnr"), ftInteger);
  KassaWachtrij_Table->AddField(QStringLiteral("verkoophandelingnr"), ftInteger);
  KassaWachtrij_Table->AddField(QStringLiteral("naam"), ftString, 250);
  KassaWachtrij_Table->AddField(QStringLiteral("aantal"), ftFloat);
  KassaWachtrij_Table->AddField(QStringLiteral("bedrag"), ftFloat);
  KassaWachtrij_Table->AddField(QStringLiteral("cashierid"), ftInteger);
  KassaWachtrij_Table->AddField(QStringLiteral("cashiername"), ftString, 50);

  barcodesqueue_MemData->AddAutoIncField(QStringLiteral("id"));
  barcodesqueue_MemData->AddField(QStringLiteral("barcode"), ftString, 100);
}

// Finds a dataset of any of the four kinds by its exact name, case included; null for an unknown
// one. The module remains the owner.
TDataSet* TDataMod_Ord::Component(const QString& naam) const {
  return perNaam_.value(naam);
}

// Knows only the sources declared in the .def list; null for any other name, including the sources
// made for master links.
TDataSource* TDataMod_Ord::DataSourceByName(const QString& naam) const {
  return bronPerNaam_.value(naam);
}

QList<TDataSet*> TDataMod_Ord::TabellenEnQueries() const {
  return tabellenEnQueries_;
}

bool TDataMod_Ord::ClientServerModus() const {
  return clientServer_;
}

// --- destruction -------------------------------------------------------------------------

TDataMod_Ord::~TDataMod_Ord() {
  // An exception that leaves a destructor ends the program, so each step that may fail has its own
  // try. A failure in one does not keep the later ones from running.
  try {
    UpdateSnelkoppelingen(-1, 0);
  } catch (...) {
  }
  ClosingForm = true;
  // Grids store no layouts any more once the data module goes.
  if (Hoofdscherm)
    Hoofdscherm->ClosingForm = true;
  LijstVanNietVerborgenVerkoopStatussen.reset();
  KlantenFilter.reset();
  try {
    BestandenSluiten(false);
  } catch (...) {
  }
  try {
    // Closed here by itself, because SetActive(false) returns at once for an engine that was never
    // started and would then close nothing.
    EDBDatabase.Close();
    EDBEngine.SetActive(false);
  } catch (...) {
  }
  // Only when the settings store still uses this module's tables: another module may have put its
  // own there, and those must stay.
  if (::brevanto::Settings_Table == Settings_Table) {
    ::brevanto::Settings_Table = nullptr;
    ::brevanto::SettingsAutoactions_Table = nullptr;
    InstellingenGewijzigd();
  }
  // Untie details from their masters and sources from their datasets, so
  // that neither outlives what it points at.
  for (const auto& ds : datasets_)
    ds->SetMasterSource(nullptr);
  for (const auto& source : databronnen_)
    source->SetDataSet(nullptr);
  // From here on the dataset and source members and both name maps point at freed objects, so
  // nothing further down may look up a component.
  databronnen_.clear();
  datasets_.clear();
  Delay(500, true);
  if (DataMod_Ord == this)
    DataMod_Ord = nullptr;
}

// --- opening and closing -------------------------------------------------------------

namespace {

enum tOpenActie : quint8 {
  oaOpenen,               // open when closed
  oaIndexLegenNaOpenen,   // open, then drop the index name
  oaIndexLegenAlsDicht,   // only when closed: drop the index name and open
  oaFilterLegenAlsDicht,  // only when closed: drop the filter text and open
  oaDanAdressenRangen,    // open, then range the addresses on the current relation
};

// naam is a key for Component(), matched with case. Plain characters allow the whole table to be a
// compile-time constant.
struct rOpenStap {
  const char* naam;
  tOpenActie actie;
};

// The tables of an administration in the order in which they open: the
// settings first (the other tables are set up from them), then the
// catalogue, purchases and customers, the sales from master to detail, and
// the rest. The till queue (an in-memory dataset) follows at the end.
constexpr rOpenStap kOpenVolgorde[] = {
    {"Settings_Table", oaOpenen},
    {"SettingsAutoactions_Table", oaOpenen},
    {"settings_gridviews_Table", oaOpenen},
    {"ISOTalen_Table", oaOpenen},
    {"LeveranciersNG_Table", oaOpenen},
    {"BtwNG_Table", oaIndexLegenNaOpenen},
    {"ArtikelGroepen_Table", oaOpenen},
    {"FabrikantenNG_Table", oaIndexLegenNaOpenen},
    {"Artikels_Table", oaIndexLegenAlsDicht},
    {"ArtikelBestandNG_Table", oaIndexLegenAlsDicht},
    {"artikelzoekindex_table", oaIndexLegenAlsDicht},
    {"Artfreefieldsdef_Table", oaOpenen},
    {"Artfreefields_Table", oaOpenen},
    {"ArtfreefieldsNG_Table", oaOpenen},
    {"ArtfreefieldsdefNG_Table", oaOpenen},
    {"Categorieen_Table", oaOpenen},
    {"Subcategorieen_Table", oaOpenen},
    {"CategorieenNG_Table", oaOpenen},
    {"SubcategorieenNG_Table", oaOpenen},
    {"Artikeloptieregels1_Table", oaOpenen},
    {"Artikeloptieregels2_Table", oaOpenen},
    {"Artikeloptieregels3_Table", oaOpenen},
    {"Artikeloptieregels4_Table", oaOpenen},
    {"Artikeloptieregels5_Table", oaOpenen},
    {"Artikeloptieregels6_Table", oaOpenen},
    {"Artikeloptieregels7_Table", oaOpenen},
    {"Artikeloptieregels8_Table", oaOpenen},
    {"Artikeloptieregels9_Table", oaOpenen},
    {"Artikeloptieregels10_Table", oaOpenen},
    {"Artikeloptieregels1NG_Table", oaOpenen},
    {"Artikeloptieregels2NG_Table", oaOpenen},
    {"Artikeloptieregels3NG_Table", oaOpenen},
    {"Artikeloptieregels4NG_Table", oaOpenen},
    {"Artikeloptieregels5NG_Table", oaOpenen},
    {"Artikeloptieregels6NG_Table", oaOpenen},
    {"Artikeloptieregels7NG_Table", oaOpenen},
    {"Artikeloptieregels8NG_Table", oaOpenen},
    {"Artikeloptieregels9NG_Table", oaOpenen},
    {"Artikeloptieregels10NG_Table", oaOpenen},
    {"ArtikelenTalen_Table", oaOpenen},
    {"artikeloptieuitsluitingoptie_Table", oaOpenen},
    {"artikeloptieuitsluitingconditie_Table", oaOpenen},
    {"artikeloptieuitsluitingsregel_Table", oaOpenen},
    {"artikelvoorraad_Table", oaOpenen},
    {"Voorraadqueue_Table", oaOpenen},
    {"Standaardmaten_Table", oaOpenen},
    {"Artikelprijzen_Table", oaOpenen},
    {"Kortingsvormen_Table", oaOpenen},
    {"Valuta_Table", oaOpenen},
    {"BTW_Table", oaOpenen},
    {"btwperland_Table", oaOpenen},
    {"Leveranciers_TableLookUp", oaOpenen},
    {"Leveranciers_Table", oaOpenen},
    {"Inkoophandelingen_Table", oaOpenen},
    {"Inkoop_Table", oaOpenen},
    {"Klanten_TableLookUp", oaOpenen},
    {"Klanten_Table", oaOpenen},
    {"klantaccountlinks_Table", oaOpenen},
    {"klantenlimshop_Table", oaOpenen},
    {"Status_Table", oaOpenen},
    {"Verkoophandelingen_Table", oaOpenen},
    {"Verkoop_Table", oaOpenen},
    {"Verkoopopties_Table", oaOpenen},
    {"verkoopparcel_Table", oaOpenen},
    {"Verkoopretouren_Table", oaOpenen},
    {"Adressen_Table", oaOpenen},
    {"Adressen_TableLookUp", oaOpenen},
    {"Contactpersonen_Table", oaDanAdressenRangen},
    {"Betalingstermijnen_Table", oaOpenen},
    {"ArtikelgroepenNG_Table", oaOpenen},
    {"Werknemers_Table", oaOpenen},
    {"Betalingswijzen_Table", oaOpenen},
    {"Bezorgtermijnen_Table", oaOpenen},
    {"BezorgVorm_Table", oaOpenen},
    {"Bezorgvormenregels_Table", oaOpenen},
    {"Bezorgvormenregels2_Table", oaOpenen},
    {"Bezorgtijdstip_Table", oaOpenen},
    {"Factuur_Table", oaOpenen},
    {"Factuurartikel_Table", oaOpenen},
    {"Factuurnummer_Table", oaOpenen},
    {"Prijssoort_Table", oaOpenen},
    {"Prijssoortuitgeslotengroepen_Table", oaOpenen},
    {"prijssoortartgrpuitlsuiten_Table", oaOpenen},
    {"TaakType_Table", oaOpenen},
    {"TaakStatus_Table", oaOpenen},
    {"Taken_Table", oaOpenen},
    {"TakenNG_Table", oaOpenen},
    {"TakenHoofdScherm_Table", oaFilterLegenAlsDicht},
    {"Catalogusblokken_Table", oaOpenen},
    {"CatalogusPaginas_Table", oaOpenen},
    {"Kortingschema_Table", oaOpenen},
    {"Kortingschemaregels_Table", oaOpenen},
    {"Kassas_Table", oaOpenen},
    {"Kassabetalingen_Table", oaOpenen},
    {"KassaHoofdcassieres_Table", oaOpenen},
    {"Catduplicates_Table", oaOpenen},
    {"Locatie_Table", oaOpenen},
    {"Ecotaxes_Table", oaOpenen},
    {"ArtikelvariantLookup_Table", oaOpenen},
    {"ArtikelvariantenNGVariant_Table", oaOpenen},
    {"artikelmultishopprijs_Table", oaOpenen},
    {"ISOLanden_Table", oaOpenen},
    {"afbbiblioNG_Table", oaOpenen},
    {"EcotaxesNG_Table", oaOpenen},
    {"ArtEcotaxesNG_Table", oaOpenen},
    {"ArtikelprijzenNG_Table", oaOpenen},
    {"artsmengstlddeellevrng_Table", oaOpenen},
    {"kel_ingredientenbieb_TableNG", oaOpenen},
    {"kel_onderdeellabels_Table", oaOpenen},
    {"kel_gangtypes_Table", oaOpenen},
    {"kel_menuartikelen_Table", oaOpenen},
};

// Closed before all other tables: the settings, and the tables whose open
// edits others depend on, details before their masters.
constexpr const char* kEersteSluitVolgorde[] = {
    "Settings_Table",
    "SettingsAutoactions_Table",
    "settings_gridviews_Table",
    "verkoopparcel_Table",
    "Verkoop_Table",
    "Verkoophandelingen_Table",
    "Inkoop_Table",
    "Inkoophandelingen_Table",
    "Agenda_Table",
    "AgendaTaken_table",
    "AgendaUsers_Table",
    "CadArtArtikelen_Table",
};

// The orders of the sales lines and the invoice lines that the setting
// "Common_Sales_SortArticles" chooses.
QString VerkoopIndex(int sortering) {
  // A value outside 1 to 3, a setting of 0 included, gives the order by article.
  // FactuurartikelIndex uses the same numbers, so a new choice has to be added in both for sales
  // lines and invoice lines to keep sorting alike.
  switch (sortering) {
    case 1:
      return QStringLiteral("VHHandeling");
    case 2:
      return QStringLiteral("VHandelingVerkooprcode");
    case 3:
      return QStringLiteral("v2locatie");
    default:
      return QStringLiteral("VHandelingArtikelindex");
  }
}

QString FactuurartikelIndex(int sortering) {
  switch (sortering) {
    case 1:
      return QStringLiteral("FactuurReferentieNummer");
    case 2:
      return QStringLiteral("FReferentieVerkooprcode");
    case 3:
      return QStringLiteral("f2locatie");
    default:
      return QStringLiteral("FReferentieArtikelIndex");
  }
}

// Runs at the end of the open however it ends.
class TNaOpenen {
 public:
  explicit TNaOpenen(TDataMod_Ord& dm) : dm_(dm) {}
  ~TNaOpenen() {
    // Also reached when the opening stops after a cancelled upgrade or is left by an exception.
    // During the latter a second exception would end the program, hence the catch.
    try {
      // Undoes what BestandenOpenen did just before it made this object: it cleared the flag and
      // took the range off, so that tables open without it.
      dm_.RangeZettenOpContactpersonen = true;
      dm_.ZetRangeOpContactpersonen(true);
    } catch (...) {
    }
    // Outside the try, so that it is also done when setting the range failed.
    MapCacheUitzetten();
  }

 private:
  TDataMod_Ord& dm_;
};

}  // namespace

// Lists the names in the order BestandenOpenen uses, read from the same table so that the two
// cannot differ. The till queue is added by hand because it is opened separately, after the loop.
QStringList TDataMod_Ord::OpenVolgorde() {
  QStringList namen;
  for (const rOpenStap& stap : kOpenVolgorde)
    namen << QString::fromLatin1(stap.naam);
  namen << QStringLiteral("KassaWachtrij_Table");
  return namen;
}

QStringList TDataMod_Ord::EersteSluitVolgorde() {
  QStringList namen;
  for (const char* naam : kEersteSluitVolgorde)
    namen << QString::fromLatin1(naam);
  return namen;
}

void TDataMod_Ord::Openen(TDataSet* dataset) {
  // Null and already open datasets are passed over. This lets a reconnect run through the whole
  // sequence and touch only the tables that were closed.
  if (!dataset || dataset->Active())
    return;
  // The class's own open: a failure is reported and leaves this one closed;
  // the sequence goes on.
  if (auto* table = dynamic_cast<TMBTable*>(dataset))
    table->Open();
  else if (auto* query = dynamic_cast<TMBQuery*>(dataset))
    query->Open();
  else
    dataset->Open();
}

// Gives false only when the upgrade was cancelled or failed, or the data version is unknown; a
// single table that could not be opened does not change the answer. cReconnect skips the closing,
// the upgrade and the copying of templates. cCreateAdmin only holds back the automatic check after
// an upgrade.
bool TDataMod_Ord::BestandenOpenen(bool cCreateAdmin, bool cReconnect) {
  // The settings table is opened again below: what was kept of it is stale.
  InstellingenGewijzigd();
  NummerVorigeKlantenRecord = -1;
  bool result = true;
  RangeZettenOpContactpersonen = false;
  ZetRangeOpContactpersonen(false);
  TNaOpenen guard(*this);

  rUpgradeUitkomst upgrade;
  if (!cReconnect) {
    // The upgrade changes the tables themselves, so none may be open while it runs.
    BestandenSluiten(false);
    // The upgrade of a database this opening made (which holds nothing yet)
    // need not sync every step to the disk; every write after it does.
    TDbConnection* vers = CentralModule && CentralModule->DatabaseAangemaakt && EDBDatabase.Connected()
                              ? &EDBDatabase.Connection()
                              : nullptr;
    if (vers)
      vers->SetFreshDatabaseWrites(true);
    // Covers the ways out by exception. It holds vers by reference: the normal path below switches
    // the mode off itself and sets vers to null, after which this does nothing.
    const auto duurzaam = qScopeGuard([&vers] {
      if (vers)
        vers->SetFreshDatabaseWrites(false);
    });
    CreateDialogForm(UpgradingDialoog, /*freeAfter=*/true, /*ownedByApplication=*/false);
    if (UpgradingDialoog) {
      UpgradingDialoog->SetAdminFolder(CentralModule ? CentralModule->AdminFolder : QString());
      if (EDBDatabase.Connected())
        UpgradingDialoog->SetDatabase(&EDBDatabase.Connection());
      if (UpgradingDialoog->OldDatabases()) {
        // The dialog is not freed on closing, because VersionUnknown is still read from it below;
        // it is released right after that.
        const int modal = ShowDialogModal(UpgradingDialoog, /*freeAfter=*/false);
        // A result other than these two sets neither flag, and the opening goes on as if nothing
        // had been upgraded.
        upgrade.geannuleerd = modal == TUpgradingDialoog::mrMislukt;
        upgrade.geupgraded = modal == TUpgradingDialoog::mrGeslaagd;
      }
      // Without a version the data is left alone: the opening stops.
      if (UpgradingDialoog->VersionUnknown)
        upgrade.geannuleerd = true;
      FreeAndNilSafe(UpgradingDialoog);
    }
    if (vers) {
      // Switched off here rather than at the end of the block, so that the check started below
      // already writes in the normal way.
      vers->SetFreshDatabaseWrites(false);
      vers = nullptr;
    }
    // The tables closed above stay closed; the guard object still restores the range on the
    // contacts.
    if (upgrade.geannuleerd)
      return false;
    if (upgrade.geupgraded && !cCreateAdmin)
      DBCheckAutomatischStarten();
  }

  // The indexes the lookups search by, made for a database that lacks them,
  // and the indexes of the lists' orders and filters for one made before them
  // (its data version stays: those indexes change no stored row). Without
  // them a list still finds its rows by walking, so a failure to make one is
  // logged and the opening goes on.
  if (EDBDatabase.Connected()) {
    // Done for a reconnect as well, and before the settings tables are opened.
    InterneIndexenAanleggen(EDBDatabase.Connection());
    try {
      TSchemaChanges(&EDBDatabase.Connection()).AddMissingIndexesOfLists();
    } catch (const EDatabaseError& e) {
      WriteLogLine(1, QStringLiteral("contains index not made: ") + QString::fromUtf8(e.what()));
    }
  }

  // The settings tables first: the rest is set up from the settings.
  for (int i = 0; i < 3; ++i)
    Openen(Component(QString::fromLatin1(kOpenVolgorde[i].naam)));

  // The sample templates the administration lacks (deleted, or of a
  // program version that had none), so that every template setting names a
  // file; what the administration has stays as it is. After the settings,
  // which say whether a failure is logged.
  if (!cReconnect)
    CopyStandardDocuments(GeefProgrammaDocumentenMap(), GeefAdminDocumentenMap(false));

  // The order of the sales lines and of the invoice lines. A reconnect
  // leaves an open table as it is: it closes and reopens nothing.
  if (!cReconnect || !Verkoop_Table->Active()) {
    // The order is chosen while the table is closed and takes effect when the loop below opens it.
    // It needs the setting, and so the settings tables opened above: a setting of 2, for example,
    // gives VHandelingVerkooprcode.
    Verkoop_Table->Close();
    Verkoop_Table->SetIndexName(VerkoopIndex(GetCommon_Sales_SortArticles()));
  }
  if (!cReconnect || !Factuurartikel_Table->Active()) {
    Factuurartikel_Table->Close();
    Factuurartikel_Table->SetIndexName(FactuurartikelIndex(GetCommon_Sales_SortArticles()));
  }

  // Starts at 3 because the first three entries, the settings tables, are open already. Moving a
  // table in or out of those three places means changing both loops.
  for (std::size_t i = 3; i < std::size(kOpenVolgorde); ++i) {
    TDataSet* ds = Component(QString::fromLatin1(kOpenVolgorde[i].naam));
    switch (kOpenVolgorde[i].actie) {
      case oaOpenen:
        Openen(ds);
        break;
      // The index name is dropped even when the table was open already, so a reconnect resets the
      // order of these tables too.
      case oaIndexLegenNaOpenen:
        Openen(ds);
        ds->SetIndexName(QString());
        break;
      // Here an open table is left alone: at a reconnect it keeps the order it has at that moment.
      // The filter case below treats the filter text in the same way.
      case oaIndexLegenAlsDicht:
        if (!ds->Active()) {
          ds->SetIndexName(QString());
          Openen(ds);
        }
        break;
      case oaFilterLegenAlsDicht:
        if (!ds->Active()) {
          ds->SetFilter(QString());
          Openen(ds);
        }
        break;
      // The addresses must be open by now, which the order of the table sees to: both address
      // tables stand before Contactpersonen_Table.
      case oaDanAdressenRangen:
        Openen(ds);
        ZetRangeOpAdressen(true);
        break;
    }
  }

  // The till queue shows only the entries of this shop's API id: a typed
  // comparison, whatever the id holds.
  if (!KassaWachtrij_Table->Active())
    KassaWachtrij_Table->Open();
  // The filter keeps its own copy of the id, so a change of the setting works only from the next
  // opening.
  const QString apiId = GetEOrders_API_Common_ID();
  KassaWachtrij_Table->OnFilterRecord = [apiId](TDataSet& ds, bool& accept) {
    accept = ds.FieldByName(QStringLiteral("apiid")).AsString() == apiId;
  };
  // Switched off first so that switching on is a real change and the rows are judged again, also
  // when the filter was still on with the id of an earlier opening.
  KassaWachtrij_Table->SetFiltered(false);
  KassaWachtrij_Table->SetFiltered(true);

  GroepenTreeVullen();
  // The order surcharge is found by its kind, so that it stays one article
  // whatever language the program starts in.
  constexpr int kOrdertoeslag = 3;  // its place in AdministratieveArtikelNamen
  MaakAdministratiefArtikel(WoordSnelVertalen(AdministratieveArtikelNamen[kOrdertoeslag]), -1, kOrdertoeslag);

  // BestandenSluiten drops this list, so a full opening makes a new one. At a reconnect it may
  // still exist, and then it is only emptied.
  if (KlantenFilter)
    KlantenFilter->clear();
  else
    KlantenFilter = std::make_unique<QStringList>();
  LijstVanNietVerborgenVerkoopStatussenMaken();

  // Taken over once per opening; code that uses the member does not see a later change of the
  // setting until the tables are opened again.
  BedragenExBTW = GetCommon_Money_ExTax();
  // Each opening puts these switches back on, whatever state earlier work left them in, and starts
  // without a till sale in progress or a last receipt.
  Verkoophandelingen_CalcFields_Enabled = true;
  Klanten_CalcFields_Enabled = true;
  Adressen_CalcFields_Enabled = true;
  Contactpersonen_CalcFields_Enabled = true;
  Verkopen_CalcFields_Enabled = true;
  AdresVanKlantVerversen_Eanbled = true;
  Verkoophandelingen_FilterRecord_Enabled = true;
  KassaVerkoopAanHetToevoegen = false;
  LaatsteBonFileName.clear();
  LaatsteBonPrinter.clear();

  if (CentralModule) {
    CentralModule->ArtikelgroepStructuurOpnieuwAanmaken_ArtikelenVenster = true;
    CentralModule->ArtikelgroepStructuurOpnieuwAanmaken_InkomendegoederenRegistrerenVenster = true;
  }
  if (upgrade.geupgraded)
    GetUserrights();
  return result;
}

// A full opening and not a reconnect: all tables are closed, the upgrade check runs again and
// table orders are read anew from the settings.
void TDataMod_Ord::BestandenRefreshen() {
  BestandenSluiten(false);
  BestandenOpenen(false, false);
  LijstVanNietVerborgenVerkoopStatussenMaken();
}

bool TDataMod_Ord::DoesNotWantToUpgradeToTVL10() {
  BR_NOT_BUILT_YET("TDataMod_Ord.DoesNotWantToUpgradeToTVL10");
  return false;
}

void TDataMod_Ord::MobileMenuUpgradedToTVL10_5() {
  BR_NOT_BUILT_YET("TDataMod_Ord.MobileMenuUpgradedToTVL10_5");
}

void TDataMod_Ord::CheckenOpVoorraadOverTHT() {
  VoorraadOverTHTControleren();
}

// Closes the tables of the administration; closing twice does no harm, as only active tables are
// closed in the sweep. With the argument true the datasets of the print and stock modules and
// those on the main window are closed as well.
void TDataMod_Ord::BestandenSluiten(bool cCloseAllApplicationDataSets) {
  TBusyCursor busy;
  // Values kept from the settings are dropped before their table closes, which is the first one in
  // the list below.
  InstellingenGewijzigd();
  for (const char* naam : kEersteSluitVolgorde)
    if (TDataSet* ds = Component(QString::fromLatin1(naam)))
      ds->Close();
  // Every other table and query; the in-memory datasets keep their rows.
  for (TDataSet* ds : tabellenEnQueries_)
    if (ds->Active())
      ds->Close();
  // Waiting events are handled here, with the tables already closed, so handlers they reach must
  // be able to cope with closed datasets.
  QCoreApplication::processEvents();
  KlantenFilter.reset();
  // The administration's secrets key stays in memory no longer than its tables.
  GeheimSleutelsVergeten();
  if (cCloseAllApplicationDataSets) {
    DataMod_PrintAlleBestandenSluiten();
    DataMod_MutBestandenSluiten();
    if (Hoofdscherm)
      CloseAllDataSets(Hoofdscherm);
  }
}

// --- connection ---------------------------------------------------------------------------

bool TDataMod_Ord::CheckForAdminIDAddressAndPort(QString& adminId, QString& adres, QString& poort) {
  // Fills the three values for a connection to a server, asking the user when the address or the
  // port is missing. On cancel all three come back empty with false, so a caller cannot go on with
  // half of them.
  adminId = GetAdminID();
  adres = GetAdminRemoteAddress();
  poort = GetAdminRemotePort();
  if (adminId.isEmpty()) {
    // The new ID is stored at once, before the dialog, so it remains when the user cancels and the
    // next attempt uses the same one.
    adminId = NieuweAdminID();
    SetAdminID(adminId);
  }
  if (adres.isEmpty() || poort.isEmpty()) {
    // The dialog takes the ID from this global, so it has to be set before the dialog runs.
    ClientServerSettingsAdminID = adminId;
    if (RunDialog(ClientServerSettingsDialoog) != 1) {
      adminId.clear();
      adres.clear();
      poort.clear();
      return false;
    }
  }
  // Read again, because the dialog stores its values in the settings and not in these variables.
  adminId = GetAdminID();
  adres = GetAdminRemoteAddress();
  poort = GetAdminRemotePort();
  return true;
}

void TDataMod_Ord::EDBEngineBeforeStart() {
  // Cleared at every start, so that an earlier cancel does not make a later attempt fail.
  serverDialoogGeannuleerd_ = false;
  QString adminId, adres, poort;
  // In local mode the check is not made, no dialog appears and the three texts stay empty; the
  // local branch below does not use them.
  if (ClientServerModus() && !CheckForAdminIDAddressAndPort(adminId, adres, poort)) {
    // Cancelled: the session is left as it is, and the opening fails.
    serverDialoogGeannuleerd_ = true;
    return;
  }
  EDBSession.remote = ClientServerModus();
  if (EDBSession.remote) {
    const QString adminFolder = CentralModule ? CentralModule->AdminFolder : QString();
    EDBSession.params = ServerVerbinding(
        adminFolder,
        rServerGegevens{adminId, adres, poort, AdminIniOphalen(QString::fromLatin1(kAdminDatabaseSleutel))});
  } else {
    EDBSession.params = LokaleVerbinding(EDBEngine.ConfigPath);
  }
  // A connected database keeps the parameters it was opened with. The new ones are then only in
  // EDBSession.
  if (!EDBDatabase.Connected())
    EDBDatabase.SetParams(EDBSession.params);
}

// Asks whether the administration's database exists, starting the engine first when needed. In
// client/server mode this can bring up dialogs and start the server on this machine. The last
// answer stays in laatsteVraag_, so that the reason for a false can be read afterwards.
bool TDataMod_Ord::DatabaseExists() {
  if (!EDBEngine.Active())
    EDBEngine.SetActive(true);
  if (serverDialoogGeannuleerd_) {
    // A cancel is recorded as a failure without text, so it is not mistaken for a database that
    // does not exist.
    laatsteVraag_ = rDbVraag{tDbAntwoord::daFout, QString()};
    return false;
  }
  const TDbConnectionParams params = EDBSession.params;
  laatsteVraag_ = VraagDatabase(params);
  // A clear yes or no is final. Only a question that failed, in client/server mode, goes on to the
  // attempt to start the server.
  if (!laatsteVraag_.Mislukt() || !ClientServerModus())
    return laatsteVraag_.Bestaat();
  // Only on the machine whose server ini holds the administration's block
  // is the server started, and never for a site's own server.
  const QString adminId = GetAdminID();
  if (!AdminIniOphalen(QString::fromLatin1(kAdminDatabaseSleutel)).trimmed().isEmpty() ||
      !ServerBlokOpDezeMachine(adminId))
    return false;
  if (laatsteVraag_.antwoord != tDbAntwoord::daOnbereikbaar)
    return false;  // it answers, but refuses or fails otherwise: starting it again helps nothing
  // The user has to agree first; after any answer but yes the failed question above remains the
  // last answer.
  if (ShowMessageDialog(QString(), 30790, GetAdminRemoteAddress(), GetAdminRemotePort(), kMsgJaNee, 30791) != kMrYes)
    return false;
  QString uitvoer;
  bool gestart = false;
  {
    TBusyCursor busy;
    // Written before the start, so that the server comes up with the address and port now in the
    // settings.
    DatabaseServerIniBijwerken();
    gestart = DatabaseServerStarten(adminId, &uitvoer);
    // The outcome of the wait is not used: the question below is asked again in any case and
    // decides.
    if (gestart)
      WachtOpServer(params, 30000);
  }
  laatsteVraag_ = VraagDatabase(params);
  // The output of the failed start replaces the message only when the server still gives no
  // answer. If it was reached after all, the normal answer stands.
  if (!gestart && laatsteVraag_.Mislukt())
    laatsteVraag_.tekst = uitvoer;
  return laatsteVraag_.Bestaat();
}

// False means that the table is absent, or that the question could not be put: no database, or a
// database error. It goes through DatabaseExists, so the dialogs described there can appear here
// too.
bool TDataMod_Ord::TableExists(const QString& tabel) {
  if (!DatabaseExists())
    return false;
  try {
    if (EDBDatabase.Connected())
      return EDBDatabase.Connection().TableExists(tabel);
    // Without an open connection one is made for this question alone; EDBDatabase stays
    // unconnected.
    return TDbConnection::Open(EDBSession.params)->TableExists(tabel);
  } catch (const EDatabaseError&) {
    return false;
  }
}

// Shows the user a warning with the text in fout and does nothing more; the connection itself is
// not touched.
void TDataMod_Ord::OpnieuwVerbindingLeggenMetDatabase(const QString& fout) {
  ShowMessageDialog(QString(), 30825, fout, QString(), kMsgWaarschuwing, 30826);
}

void DatabaseServerIniBijwerken() {
  const QString adminId = GetAdminID();
  // Without a valid ID, or without the central module that knows the folder of the administration,
  // nothing is written.
  if (!IsValidAdminId(adminId) || !CentralModule)
    return;
  DbServerBlokBijwerken(adminId, GetAdminRemoteAddress(), GetAdminRemotePort(), CentralModule->AdminFolder);
}

namespace {

// Every grid below root, depth-first in the order the components are owned.
void GridsVan(QObject* root, QList<TbrcxGrid*>& grids) {
  if (root == nullptr)
    return;
  // The root counts too when it is a grid itself, and the search continues below a grid, so nested
  // grids are found as well.
  if (auto* grid = qobject_cast<TbrcxGrid*>(root))
    grids.append(grid);
  for (QObject* kind : root->children())
    GridsVan(kind, grids);
}

}  // namespace

void TDataMod_Ord::StoreGridSettings(QObject* root) {
  QList<TbrcxGrid*> grids;
  GridsVan(root, grids);
  // Without grids, or with the layout table missing or closed, nothing is stored and no
  // transaction is begun.
  if (grids.isEmpty() || settings_gridviews_Table == nullptr || !settings_gridviews_Table->Active())
    return;
  // The grids of one window are stored together or not at all.
  TDbTransaction transactie(EDBDatabase.Connection());
  for (TbrcxGrid* grid : std::as_const(grids))
    grid->StoreGridSettings(QString(), true, QString(), nullptr, QString());
  // Reached only when every grid was stored; an exception from one of them leaves before the
  // commit.
  transactie.Commit();
}

void TDataMod_Ord::RestoreGridSettings(QObject* root) {
  QList<TbrcxGrid*> grids;
  GridsVan(root, grids);
  // as_const keeps the loop from making its own copy of the shared list. The first two arguments
  // are those StoreGridSettings passes, so both work with the same choice of layout.
  for (TbrcxGrid* grid : std::as_const(grids))
    grid->RestoreGridSettings(QString(), true, QString());
}

}  // namespace brevanto
