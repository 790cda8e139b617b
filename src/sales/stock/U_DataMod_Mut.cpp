#include "sales/stock/U_DataMod_Mut.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbBatch.h"
#include "platform/db/U_DbConnection.h"
#include "shell/services/U_Notifications.h"

#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace brevanto {

TDataMod_Mut* DataMod_Mut = nullptr;

namespace {

// Quantities beyond this are refused before anything is booked: the
// database keeps four decimals exactly only up to here.
constexpr std::int64_t kMaxAantalRaw = std::int64_t{100000000000} * Currency::kScale;

// Waiting changes drain also when nobody changes stock for a while.
constexpr int kWachtrijIntervalMs = 15000;

const QString kSavepoint = QStringLiteral("brv_voorraad");

TDataMod_Mut::tTestHook& TestHook() {
  static TDataMod_Mut::tTestHook hook;
  return hook;
}

void Punt(const char* punt) {
  if (TestHook())
    TestHook()(punt);
}

TDbValue Dec(Currency c) {
  return TDbValue::Decimal(c.Raw());
}

Currency AlsCurrency(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

TDbValue AlsTht(const QDateTime& tht) {
  return TDataMod_Mut::IsTHT(tht) ? TDbValue(tht) : TDbValue();
}

TDbValue AlsLocatie(int locatie) {
  return locatie == -1 ? TDbValue() : TDbValue(locatie);
}

void ControleerAantal(Currency aantal) {
  if (aantal.Raw() > kMaxAantalRaw || aantal.Raw() < -kMaxAantalRaw)
    throw ECurrencyOverflow(
        QStringLiteral("The quantity %1 is too large to be booked on stock").arg(aantal.ToText()).toStdString());
}

// The condition on a stock row's location, NULL included.
QString LocatieConditie(const TDbValue& locatie) {
  return locatie.IsNull() ? QStringLiteral("locatie IS NULL") : QStringLiteral("locatie = ?");
}

void LocatieParam(QList<TDbValue>& params, const TDbValue& locatie) {
  if (!locatie.IsNull())
    params << locatie;
}

}  // namespace

TDataMod_Mut::TDataMod_Mut(QObject* owner) : QObject(owner) {
  if (!DataMod_Mut)
    DataMod_Mut = this;
  artikelTabel_ = std::make_unique<TMBTable>();
  AtikelNG_Table = artikelTabel_.get();
  AtikelNG_Table->SetTableName(QStringLiteral("Artikels"));
  AtikelNG_Table->SetIndexName(QStringLiteral("ArtikelNummer"));
  timer_ = new QTimer(this);
  timer_->setInterval(kWachtrijIntervalMs);
  connect(timer_, &QTimer::timeout, this, [this] {
    if (DataMod_Ord && DataMod_Ord->EDBDatabase.Connected() && !Db().InCallerTransaction()) {
      try {
        VoorraadQueueVerwerken();
      } catch (const std::exception&) {
        // The next run tries again; a lost connection is the session's to report.
      }
    }
  });
  timer_->start();
}

TDataMod_Mut::~TDataMod_Mut() {
  if (noticeConnection_ && DataMod_Ord && DataMod_Ord->EDBDatabase.Connected() &&
      &DataMod_Ord->EDBDatabase.Connection() == noticeConnection_)
    noticeConnection_->RemoveCommitNotice(commitNotice_);
  if (DataMod_Mut == this)
    DataMod_Mut = nullptr;
}

void TDataMod_Mut::SetTestHook(tTestHook hook) {
  TestHook() = std::move(hook);
}

bool TDataMod_Mut::IsTHT(const QDateTime& tht) {
  return tht.isValid() && tht.date() >= QDate(1999, 12, 30);
}

TDbConnection& TDataMod_Mut::Db() const {
  if (!DataMod_Ord)
    throw EDatabaseError(dbeCannotConnect, QStringLiteral("No administration is open"));
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  if (noticeConnection_ != &db) {
    // A new connection (another administration, a reconnect): the worker
    // follows its commits.
    auto* self = const_cast<TDataMod_Mut*>(this);
    self->noticeConnection_ = &db;
    self->commitNotice_ = db.AddCommitNotice([self] {
      // The worker's own commits call for no further run.
      if (self->werkt_)
        return;
      // Never inside the commit itself (a dataset may be halfway its post):
      // right after it, from the event loop; not again when the module has
      // done its after-commit work for this commit already.
      const quint64 commit = ++self->commits_;
      QTimer::singleShot(0, self, [self, commit] {
        if (self->naCommitTot_ < commit)
          self->NaCommit();
      });
    });
  }
  return db;
}

// --- the public operations ----------------------------------------------------------------

bool TDataMod_Mut::Mutatie_WijzigingVerkoopAantal(int Artikelnr, tVerhogingOfVerlaging VerhogingOfVerlaging,
                                                  Currency GeplandUitgaand, Currency ReedsUitgaand, TMBTable* DeTable,
                                                  int Locatie, const QDateTime& THT, bool cGeenLocatieCorrectie,
                                                  bool cViaVoorraadQueue) {
  return Mutatie(0, Artikelnr, VerhogingOfVerlaging, GeplandUitgaand, ReedsUitgaand, DeTable, Locatie, THT,
                 cGeenLocatieCorrectie, cViaVoorraadQueue);
}

bool TDataMod_Mut::Mutatie_WijzigingInkoopAantal(int Artikelnr, tVerhogingOfVerlaging VerhogingOfVerlaging,
                                                 Currency GeplandInkomend, Currency ReedsIngekomen, TMBTable* DeTable,
                                                 int Locatie, const QDateTime& THT, bool cViaVoorraadQueue) {
  return Mutatie(1, Artikelnr, VerhogingOfVerlaging, GeplandInkomend, ReedsIngekomen, DeTable, Locatie, THT, false,
                 cViaVoorraadQueue);
}

bool TDataMod_Mut::Mutatie(int typewijziging, int artikelnr, tVerhogingOfVerlaging verhogingOfVerlaging,
                           Currency gepland, Currency reeds, TMBTable* deTable, int locatie, const QDateTime& tht,
                           bool geenLocatieCorrectie, bool viaVoorraadQueue) {
  TBusyCursor busy;
  rWijziging w;
  w.typewijziging = typewijziging;
  w.artikelnr = artikelnr;
  w.verhoverla = verhogingOfVerlaging;
  w.gepland = gepland;
  w.reeds = reeds;
  w.locatie = locatie;
  w.tht = tht;
  w.geenLocatieCorrectie = geenLocatieCorrectie;
  if (w.gepland == Currency() && w.reeds == Currency())
    return false;
  ControleerAantal(w.gepland);
  ControleerAantal(w.reeds);
  // A change to apply now carries its quantities as they are to be booked;
  // one to queue carries them as given, with the direction apart.
  if (!viaVoorraadQueue && w.verhoverla == vovVerlaging) {
    w.gepland = -w.gepland;
    w.reeds = -w.reeds;
  }
  TDbConnection& db = Db();
  if (deTable && !teVerversen_.contains(deTable))
    teVerversen_ << deTable;
  const bool eigen = !(db.InCallerTransaction() || db.InPost());
  const tToepassing t = Toepassen(w, deTable, viaVoorraadQueue ? hkDirect : hkNieuw);
  // Outside a caller's transaction the change committed on its own; inside
  // one, the caller's commit notice does the after-commit work.
  if (eigen && t != tpGeenArtikel)
    NaCommit(misschienWachtend_);
  return t == tpToegepast;
}

void TDataMod_Mut::InTransactie(const std::function<void()>& work, TMBTable* deTable) {
  TDbConnection& db = Db();
  if (deTable && !teVerversen_.contains(deTable))
    teVerversen_ << deTable;
  if (db.InCallerTransaction() || db.InPost()) {
    // The caller (or the post) commits; its commit notice runs the worker
    // and refreshes.
    work();
    return;
  }
  {
    TDbTransaction tx(db);
    work();
    Punt("commit");
    tx.Commit();
  }
  NaCommit();
}

void TDataMod_Mut::NaCommit(bool wachtrij) {
  if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    return;
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  if (db.InCallerTransaction() || db.InPost())
    return;
  naCommitTot_ = commits_;
  const QList<rWijziging> mislukt = std::exchange(mislukt_, {});
  for (const rWijziging& w : mislukt)
    MeldMislukt(w);
  try {
    if (wachtrij)
      VoorraadQueueVerwerken();
  } catch (const std::exception&) {
    // The change is in the queue; a later run applies it.
  }
  const QList<TMBTable*> tabellen = std::exchange(teVerversen_, {});
  for (TMBTable* t : tabellen)
    Verversen(t);
  Verversen(AtikelNG_Table);
}

void TDataMod_Mut::Verversen(TMBTable* t) {
  if (t && t->Active() && t->State() == dsBrowse)
    t->Refresh();
}

bool TDataMod_Mut::CanEditRecord(TMBTable& cTable) {
  if (cTable.State() == dsEdit || cTable.State() == dsInsert)
    return true;
  try {
    cTable.Edit();
    cTable.Cancel();
    return true;
  } catch (const EDatabaseError& e) {
    if (e.IsConnectionLoss())
      throw;
    if (cTable.State() == dsEdit)
      cTable.Cancel();
    return false;
  }
}

void TDataMod_Mut::CorrectieGeplandRegistreren(int cArtNr, Currency cMutPlannedIncoming, Currency cMutPlannedOutgoing,
                                               bool cUpdateSnelkoppelingen) {
  TBusyCursor busy;
  Db().Execute(
      QStringLiteral("INSERT INTO voorraadmutaties (artikelnr, mutatieplannedincoming, "
                     "mutatieplannedoutgoing, inlogwerknemernr) VALUES (?, ?, ?, ?)"),
      {cArtNr, Dec(cMutPlannedIncoming.RoundedTo(4)), Dec(cMutPlannedOutgoing.RoundedTo(4)), LoggedInEmployeeNumber});
  if (cUpdateSnelkoppelingen && DataMod_Ord)
    DataMod_Ord->UpdateSnelkoppelingen(cArtNr, 0);
}

void TDataMod_Mut::MoveStockToOtherLocation(int cArtnr, int cFromLocation, int cToLocation, Currency cStock,
                                            const QDateTime& cTHT) {
  TBusyCursor busy;
  if (cFromLocation == cToLocation || cStock == Currency())
    return;
  const bool erbij = cStock > Currency();
  const Currency absoluut = erbij ? cStock : -cStock;
  // Both bookings stand or fall together: the stock only moves.
  InTransactie(
      [&] {
        if (erbij)
          Mutatie_WijzigingInkoopAantal(cArtnr, vovVerhoging, {}, absoluut, nullptr, cToLocation, cTHT, false);
        else
          Mutatie_WijzigingVerkoopAantal(cArtnr, vovVerhoging, {}, absoluut, nullptr, cToLocation, cTHT, true, false);
        if (erbij)
          Mutatie_WijzigingVerkoopAantal(cArtnr, vovVerhoging, {}, absoluut, nullptr, cFromLocation, cTHT, true, false);
        else
          Mutatie_WijzigingInkoopAantal(cArtnr, vovVerhoging, {}, absoluut, nullptr, cFromLocation, cTHT, false);
      },
      nullptr);
}

void TDataMod_Mut::ZetVasteVoorraadWaardeVoorActueelArtikel(Currency cVasteVoorraadWaarde, TMBTable& cTable,
                                                            int cLocatie, const QDateTime& cTHT) {
  TBusyCursor busy;
  if (!cTable.Active() || cTable.IsEmpty())
    return;
  if (cTable.State() == dsEdit || cTable.State() == dsInsert)
    cTable.Post();
  const int artikelnr = cTable.FieldByName(QStringLiteral("Nummer")).AsInteger();
  InTransactie(
      [&] {
        TDbConnection& db = Db();
        TDbResult r;
        {
          // The difference is taken from the row as it stands locked, so
          // that a change of another workstation meanwhile is not undone.
          const TDbGuardedStatements guard(db);
          r = db.Execute(QStringLiteral("SELECT Voorraad FROM Artikels WHERE Nummer = ?") + db.LockRowsNowaitClause(),
                         {artikelnr});
        }
        if (r.IsEmpty())
          return;
        const Currency verschil = cVasteVoorraadWaarde - AlsCurrency(r.Scalar());
        if (verschil > Currency())
          Mutatie_WijzigingInkoopAantal(artikelnr, vovVerhoging, {}, verschil, &cTable, cLocatie, cTHT, false);
        else if (verschil < Currency())
          Mutatie_WijzigingVerkoopAantal(artikelnr, vovVerlaging, {}, verschil, &cTable, cLocatie, cTHT, false, false);
      },
      &cTable);
}

void TDataMod_Mut::RegistreerVoorraadinventarisatieMutatie(int cScanarticle, const QString& cScandate,
                                                           Currency cScancount, Currency cBOStock, int cScanlocation,
                                                           const QString& cScanuser, const QString& cScantype,
                                                           Currency cOverrul, bool cProcessed) {
  TBusyCursor busy;
  Db().Execute(QStringLiteral("INSERT INTO voorraadinvent (scanarticle, scandate, scancount, bostock, scanlocation, "
                              "scanuser, scantype, overrul, processed, inlogwerknemernr) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {cScanarticle, cScandate.left(250), Dec(cScancount), Dec(cBOStock), cScanlocation, cScanuser.left(250),
                cScantype.left(250), Dec(cOverrul), cProcessed, LoggedInEmployeeNumber});
}

void TDataMod_Mut::Location_SetStandardLocationForArticle(int cArtNr, int cLocationNr) {
  TBusyCursor busy;
  const TDbValue omschrijving =
      Db().Execute(QStringLiteral("SELECT Omschrijving FROM Locatie WHERE Locatienr = ?"), {cLocationNr}).Scalar();
  Db().Execute(QStringLiteral("UPDATE Artikels SET Locatie = ? WHERE Nummer = ?"),
               {omschrijving.IsNull() ? TDbValue(QString()) : omschrijving, cArtNr});
}

void TDataMod_Mut::Locaties_CheckOpBestaanOnbepaaldeLocatie() {
  TBusyCursor busy;
  TDbConnection& db = Db();
  if (!db.Execute(QStringLiteral("SELECT Locatienr FROM Locatie WHERE onbepaaldelocatie = TRUE LIMIT 1")).IsEmpty())
    return;
  const QString omschrijving = WoordSnelVertalen(QStringLiteral("Onbepaalde locatie"));
  db.Execute(QStringLiteral("INSERT INTO Locatie (Code, Omschrijving, onbepaaldelocatie) VALUES (?, ?, TRUE)"),
             {omschrijving.left(3), omschrijving.left(50)});
}

QString TDataMod_Mut::Locaties_GeefOmschrijvingOnbepaaldeLocatie(int& vLocatienr) {
  Locaties_CheckOpBestaanOnbepaaldeLocatie();
  const TDbResult r = Db().Execute(QStringLiteral(
      "SELECT Locatienr, Omschrijving FROM Locatie WHERE onbepaaldelocatie = TRUE ORDER BY Locatienr LIMIT 1"));
  vLocatienr = r.IsEmpty() ? 0 : static_cast<int>(r.rows[0][0].ToInt64());
  return r.IsEmpty() ? QString() : r.rows[0][1].ToText();
}

void TDataMod_Mut::Locaties_ForceLocatieBijArtikelen() {
  TBusyCursor busy;
  int nr = 0;
  const QString omschrijving = Locaties_GeefOmschrijvingOnbepaaldeLocatie(nr);
  Db().Execute(QStringLiteral("UPDATE Artikels SET Locatie = ? WHERE Locatie IS NULL OR Locatie = ''"), {omschrijving});
}

void TDataMod_Mut::Locaties_VerwijderTHTUitVoorradenNietTHTArtikelen() {
  TBusyCursor busy;
  Db().Execute(
      QStringLiteral("UPDATE artikelvoorraad SET tht = NULL WHERE tht IS NOT NULL AND artikelnr IN "
                     "(SELECT Nummer FROM Artikels WHERE articletype IS NULL OR articletype <> 1)"));
}

void TDataMod_Mut::Locaties_StandaardArtikelLocatieToekennenAanVoorradenZonder() {
  TBusyCursor busy;
  const QString standaard = QStringLiteral(
      "(SELECT MIN(l.Locatienr) FROM Artikels a JOIN Locatie l ON l.Omschrijving = a.Locatie "
      "WHERE a.Nummer = artikelvoorraad.artikelnr)");
  Db().Execute(QStringLiteral("UPDATE artikelvoorraad SET locatie = %1 WHERE locatie IS NULL AND %1 IS NOT NULL")
                   .arg(standaard));
}

void TDataMod_Mut::Locaties_ArtikelVoorraadOntdubbelen() {
  TBusyCursor busy;
  TDbConnection& db = Db();
  const TDbResult groepen = db.Execute(QStringLiteral(
      "SELECT artikelnr, locatie, tht, SUM(aantal), COUNT(*) FROM artikelvoorraad WHERE locatie IS NOT NULL "
      "GROUP BY artikelnr, locatie, tht HAVING COUNT(*) > 1 ORDER BY artikelnr, locatie, tht"));
  for (const TDbRow& g : groepen.rows) {
    const int artikel = static_cast<int>(g[0].ToInt64());
    const qint64 locatie = g[1].ToInt64();
    const bool metTht = !g[2].IsNull();
    const QDateTime tht = metTht ? g[2].ToDateTime() : QDateTime();
    // One group at a time, under its article's row like every writer of
    // the stock rows; a group whose article another workstation holds waits
    // for the next check.
    try {
      TDbTransaction tx(db);
      {
        const TDbGuardedStatements guard(db);
        db.Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Nummer = ?") + db.LockRowsNowaitClause(),
                   {artikel});
      }
      // The sum is read again under the lock: it is what gets merged.
      QList<TDbValue> params;
      params << TDbValue(artikel) << TDbValue(locatie);
      QString waar = QStringLiteral("artikelnr = ? AND locatie = ? AND ");
      if (metTht) {
        waar += QStringLiteral("tht = ?");
        params << TDbValue(tht);
      } else {
        waar += QStringLiteral("tht IS NULL");
      }
      const Currency som = AlsCurrency(
          db.Execute(QStringLiteral("SELECT SUM(aantal) FROM artikelvoorraad WHERE ") + waar, params).Scalar());
      db.Execute(QStringLiteral("DELETE FROM artikelvoorraad WHERE ") + waar, params);
      if (som != Currency()) {
        QList<TDbValue> rij;
        rij << TDbValue(artikel) << TDbValue(locatie) << Dec(som) << (metTht ? TDbValue(tht) : TDbValue())
            << TDbValue(QDateTime::currentDateTime());
        db.Execute(QStringLiteral("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal, tht, chanchedon) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   rij);
      }
      tx.Commit();
    } catch (const EDatabaseError& e) {
      if (e.IsConnectionLoss() || e.ErrorCode() != dbeLocked)
        throw;
    }
  }
}

void TDataMod_Mut::VoorraadGroepSamenvoegen(int cArtikelnr, int cLocatie, const QDateTime& cTHT) {
  TBusyCursor busy;
  InTransactie(
      [&] {
        TDbConnection& db = Db();
        db.Execute(QStringLiteral("UPDATE artikelvoorraad SET locatie = NULL WHERE artikelnr = ? AND locatie = -1"),
                   {cArtikelnr});
        const TDbValue locatie = AlsLocatie(cLocatie);
        QList<TDbValue> params{cArtikelnr};
        LocatieParam(params, locatie);
        QString waar = QStringLiteral("artikelnr = ? AND ") + LocatieConditie(locatie);
        if (cTHT.isValid()) {
          waar += QStringLiteral(" AND tht = ?");
          params << TDbValue(cTHT);
        } else {
          waar += QStringLiteral(" AND tht IS NULL");
        }
        const TDbResult rijen = db.Execute(QStringLiteral("SELECT nummer, aantal FROM artikelvoorraad WHERE ") + waar +
                                               QStringLiteral(" ORDER BY nummer"),
                                           params);
        if (rijen.rows.size() < 2)
          return;
        Currency som;
        for (const TDbRow& rij : rijen.rows)
          som += AlsCurrency(rij[1]);
        const qint64 eerste = rijen.rows.front()[0].ToInt64();
        QList<TDbValue> anderen = params;
        anderen << TDbValue(eerste);
        TDbBatch b(db);
        b.Add(QStringLiteral("DELETE FROM artikelvoorraad WHERE ") + waar + QStringLiteral(" AND nummer <> ?"),
              anderen);
        // A row of 0 is no row.
        VoorraadregelOpslaan(cArtikelnr, eerste, som, locatie, cTHT, b);
        b.Run();
      },
      nullptr);
}

bool TDataMod_Mut::THTVoorraadAfboeken(int cArtikelnr, int cLocatie, const QDateTime& cTHT, Currency cAantal) {
  TBusyCursor busy;
  bool toegepast = false;
  InTransactie(
      [&] {
        TDbConnection& db = Db();
        {
          // Like every writer of the stock rows: the article's row first.
          const TDbGuardedStatements guard(db);
          if (db.Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Nummer = ?") + db.LockRowsNowaitClause(),
                         {cArtikelnr})
                  .IsEmpty())
            return;
        }
        VoorraadGroepSamenvoegen(cArtikelnr, cLocatie, cTHT);
        toegepast =
            Mutatie_WijzigingVerkoopAantal(cArtikelnr, vovVerhoging, {}, cAantal, nullptr, cLocatie, cTHT, true, false);
      },
      nullptr);
  return toegepast;
}

void TDataMod_Mut::BestandenSluiten() {
  if (AtikelNG_Table && AtikelNG_Table->Active())
    AtikelNG_Table->Close();
}

// --- the internal routines ------------------------------------------------------------------

QString TDataMod_Mut::ArtikelPositieSql() {
  return QStringLiteral(
      "SELECT a.articletype, a.Locatie, (SELECT MIN(l.Locatienr) FROM Locatie l WHERE l.Omschrijving = a.Locatie) "
      "FROM Artikels a WHERE a.Nummer = ?");
}

const QString& TDataMod_Mut::ArtikelSlotSql() {
  static const QString sql = QString(ArtikelPositieSql())
                                 .replace(QStringLiteral(" FROM Artikels a"),
                                          QStringLiteral(", (SELECT MIN(q.nummer) FROM voorraadqueue q WHERE "
                                                         "q.artikelnr = a.Nummer AND q.nummer < ? AND q.typewijziging "
                                                         "IN (0, 1)), (SELECT MIN(q.nummer) FROM voorraadqueue q) "
                                                         "FROM Artikels a"));
  return sql;
}

TDataMod_Mut::rArtikelPositie TDataMod_Mut::ArtikelPositie(const TDbRow& rij) {
  rArtikelPositie a;
  // Without a standard location the row does not count as found: the
  // article gets the undetermined location first.
  a.gevonden = !rij[1].IsNull() && !rij[1].ToText().isEmpty();
  a.perishable = !rij[0].IsNull() && rij[0].ToInt64() == 1;
  a.standaardLocatie = rij[2].IsNull() ? 0 : static_cast<int>(rij[2].ToInt64());
  return a;
}

TDataMod_Mut::rArtikelPositie TDataMod_Mut::ArtikelVoorMutatieZoeken(int artikelnr) {
  TDbResult r = Db().Execute(ArtikelPositieSql(), {artikelnr});
  if (r.IsEmpty())
    return {};
  if (!ArtikelPositie(r.rows[0]).gevonden) {
    Locaties_ForceLocatieBijArtikelen();
    r = Db().Execute(ArtikelPositieSql(), {artikelnr});
    if (r.IsEmpty())
      return {};
  }
  rArtikelPositie a = ArtikelPositie(r.rows[0]);
  a.gevonden = true;
  return a;
}

int TDataMod_Mut::VoorraadQueueToevoegen(const rWijziging& w, TMBTable* deTable, TDbBatch& batch) {
  // Which article view the change came from, for whoever reads the queue.
  const QString tabel = deTable ? deTable->TableName() + QStringLiteral(" (") + deTable->IndexName() + QLatin1Char(')')
                                : QStringLiteral("AtikelNG_Table");
  return batch.Add(
      QStringLiteral("INSERT INTO voorraadqueue (typewijziging, artikelnr, verhoverla, gepland, reeds, tablename, "
                     "locatie, tht, geenlocatiecorrectie, inlogwerknemernr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                     "RETURNING nummer"),
      {w.typewijziging, w.artikelnr, w.verhoverla, Dec(w.gepland), Dec(w.reeds), tabel.left(250), w.locatie,
       AlsTht(w.tht), w.typewijziging == 0 && w.geenLocatieCorrectie, LoggedInEmployeeNumber});
}

bool TDataMod_Mut::CorrigeertLocatie(const rWijziging& w) {
  return w.typewijziging == 1 || !w.geenLocatieCorrectie;
}

TDbValue TDataMod_Mut::BoekingsLocatie(const rWijziging& w, const rArtikelPositie& artikel) {
  const TDbValue locatie = AlsLocatie(w.locatie);
  if (locatie.IsNull() && CorrigeertLocatie(w) && artikel.standaardLocatie > 0)
    return artikel.standaardLocatie;
  return locatie;
}

int TDataMod_Mut::VoorraadRijenLezen(const rWijziging& w, const TDbValue& locatie, bool standaard, TDbBatch& batch) {
  TDbConnection& db = Db();
  QList<TDbValue> p{w.artikelnr};
  QString waar;
  if (standaard) {
    waar = QStringLiteral(
        "locatie = (SELECT MIN(l.Locatienr) FROM Locatie l WHERE l.Omschrijving = (SELECT a.Locatie FROM Artikels a "
        "WHERE a.Nummer = ?))");
    p << w.artikelnr;
  } else {
    waar = LocatieConditie(locatie);
    LocatieParam(p, locatie);
  }
  const QString basis = QStringLiteral("SELECT nummer, aantal, tht FROM artikelvoorraad WHERE artikelnr = ? AND ");
  const QString opTht = QStringLiteral(" ORDER BY ") + db.OrderTerm(QStringLiteral("tht"), false);
  if (IsTHT(w.tht)) {
    // The row of exactly that date.
    p << TDbValue(w.tht);
    return batch.Add(basis + waar + QStringLiteral(" AND tht = ? ORDER BY nummer LIMIT 1"), p);
  }
  // Goods in or back: onto the first row at the location, whatever its date.
  if (w.typewijziging == 1 || w.reeds < Currency())
    return batch.Add(basis + waar + opTht + QStringLiteral(", nummer LIMIT 1"), p);
  // Goods out: the earliest best-before date first, row after row.
  return batch.Add(basis + waar + opTht + QStringLiteral(", nummer"), p);
}

TDataMod_Mut::tToepassing TDataMod_Mut::Toepassen(rWijziging& w, TMBTable* deTable, tHerkomst herkomst) {
  TDbConnection& db = Db();
  const bool eigen = !(db.InCallerTransaction() || db.InPost());
  // On every path out without its commit: the own transaction rolled back.
  struct TEigen {
    TDbConnection& db;
    bool eigen;
    ~TEigen() {
      if (!eigen || !db.InCallerTransaction())
        return;
      try {
        db.Rollback();
      } catch (const std::exception&) {
        // A lost connection has taken the transaction with it.
      }
    }
  } eigenGuard{db, eigen};
  // The change waits: what it did under the savepoint taken back, its queue
  // row kept (written now when it has none yet), committed when the
  // transaction is its own.
  const auto wachten = [&](bool naSavepoint) {
    TDbBatch b(db);
    if (eigen && !db.InCallerTransaction())
      b.Begin();
    if (naSavepoint) {
      b.RollbackToSavepoint(kSavepoint);
      b.ReleaseSavepoint(kSavepoint);
    }
    if (herkomst != hkWachtrij)
      VoorraadQueueToevoegen(w, deTable, b);
    if (eigen)
      b.Commit();
    b.Run();
    misschienWachtend_ = true;
    return tpWacht;
  };
  // Nothing of the change stays: what followed the savepoint taken back in
  // the caller's transaction, the own transaction rolled back.
  const auto terug = [&] {
    if (eigen) {
      db.Rollback();
      return;
    }
    TDbBatch b(db);
    b.RollbackToSavepoint(kSavepoint);
    b.ReleaseSavepoint(kSavepoint);
    b.Run();
  };
  // A dataset of this workstation that holds the article in edit would find
  // its row changed on its post.
  if (db.RowInEdit(QStringLiteral("Artikels"), QStringLiteral("Nummer"), TDbValue(static_cast<qint64>(w.artikelnr))))
    return wachten(false);

  // Round trip 1: the article row taken under the savepoint with what the
  // booking needs of it and whether changes of it wait (older than this
  // one: changes of an article are applied in the order they arrived),
  // the queue row written, the stock rows read. A failure from the lock on
  // is taken back by the savepoint.
  TDbBatch lezen(db);
  if (eigen)
    lezen.Begin();
  lezen.Savepoint(kSavepoint);
  const qint64 ouderDan = herkomst == hkWachtrij ? w.queueNr : std::numeric_limits<qint32>::max();
  const int slot = lezen.Add(ArtikelSlotSql() + db.LockRowsNowaitClause(), {ouderDan, w.artikelnr});
  const int wachtrij = herkomst == hkNieuw ? VoorraadQueueToevoegen(w, deTable, lezen) : -1;
  // The rows as they stand at the location the article's row gives; read
  // again below in the rare case that the article decides otherwise.
  const bool leest = w.reeds != Currency();
  const bool standaard = w.locatie == -1 && CorrigeertLocatie(w);
  const int rijenIndex = leest ? VoorraadRijenLezen(w, AlsLocatie(w.locatie), standaard, lezen) : -1;
  try {
    lezen.Run();
  } catch (const EDatabaseError& e) {
    if (e.IsConnectionLoss())
      throw;
    const int mislukt = lezen.FailedAt();
    if (mislukt < lezen.ItemOf(slot)) {
      // The transaction or the savepoint could not begin.
      throw;
    }
    if (wachtrij >= 0 && mislukt == lezen.ItemOf(wachtrij)) {
      // The queue row cannot be written: nothing of the change is booked.
      terug();
      throw;
    }
    // Held by another workstation: the change waits in the queue.
    return wachten(true);
  }
  const TDbResult& positie = lezen.Result(slot);
  if (positie.IsEmpty()) {
    terug();
    if (herkomst == hkWachtrij) {
      MeldOnbruikbaar(w, QStringLiteral("article missing"));
      return tpWacht;
    }
    // No such article: nothing is booked.
    return tpGeenArtikel;
  }
  const TDbRow& rij = positie.rows[0];
  misschienWachtend_ = !rij[4].IsNull();
  if (herkomst != hkDirect && !rij[3].IsNull())
    return wachten(true);
  if (wachtrij >= 0) {
    w.queueNr = lezen.Result(wachtrij).Scalar().ToInt64();
    Punt("queued");
  }

  bool &vlag = DataMod_Ord->ArtikelVolgordeAanHetWijzigen, vorig = vlag;
  vlag = true;
  try {
    rArtikelPositie artikel = ArtikelPositie(rij);
    bool gelezen = !standaard;
    // An article without a standard location gets the undetermined one.
    if (!artikel.gevonden) {
      artikel = ArtikelVoorMutatieZoeken(w.artikelnr);
      gelezen = false;
    } else if (standaard && artikel.standaardLocatie > 0) {
      gelezen = true;
    }
    const TDbValue locatie = BoekingsLocatie(w, artikel);
    TDbResult rijen;
    if (leest) {
      if (gelezen) {
        rijen = lezen.Result(rijenIndex);
      } else {
        TDbBatch opnieuw(db);
        const int i = VoorraadRijenLezen(w, locatie, false, opnieuw);
        opnieuw.Run();
        rijen = opnieuw.Result(i);
      }
    }

    // Round trip 2: one relative update of the figures with the
    // publication mark, the stock rows and their log, the queue row's
    // delete, the shortcuts, the savepoint released and (when the
    // transaction is the change's own) the commit.
    TDbBatch schrijven(db);
    const QDateTime nu = QDateTime::currentDateTime();
    const QString publicatie = QStringLiteral(
        ", PublicatieStatus = CASE WHEN PublicatieStatus IN (1, 3) THEN PublicatieStatus ELSE 3 END, "
        "editedon = CASE WHEN PublicatieStatus IN (1, 3) THEN editedon ELSE ? END WHERE Nummer = ?");
    const Currency samen = w.gepland + w.reeds;
    if (w.typewijziging == 0)
      schrijven.Add(QStringLiteral("UPDATE Artikels SET Comvoorraad = COALESCE(Comvoorraad, 0) - ?, "
                                   "GeplandUitgaand = COALESCE(GeplandUitgaand, 0) + ?, "
                                   "Voorraad = COALESCE(Voorraad, 0) - ?, "
                                   "netstock = (COALESCE(Voorraad, 0) - ?) - (COALESCE(GeplandUitgaand, 0) + ?)") +
                        publicatie,
                    {Dec(samen), Dec(w.gepland), Dec(w.reeds), Dec(w.reeds), Dec(w.gepland), nu, w.artikelnr});
    else
      schrijven.Add(QStringLiteral("UPDATE Artikels SET Comvoorraad = COALESCE(Comvoorraad, 0) + ?, "
                                   "GeplandInkomend = COALESCE(GeplandInkomend, 0) + ?, "
                                   "Voorraad = COALESCE(Voorraad, 0) + ?, "
                                   "netstock = (COALESCE(Voorraad, 0) + ?) - COALESCE(GeplandUitgaand, 0)") +
                        publicatie,
                    {Dec(samen), Dec(w.gepland), Dec(w.reeds), Dec(w.reeds), nu, w.artikelnr});
    Punt("article");
    if (leest)
      Boeken(w, locatie, rijen, schrijven);
    if (w.queueNr > 0)
      schrijven.Add(QStringLiteral("DELETE FROM voorraadqueue WHERE nummer = ?"), {w.queueNr});
    DataMod_Ord->UpdateSnelkoppelingen(w.artikelnr, schrijven);
    schrijven.ReleaseSavepoint(kSavepoint);
    if (eigen) {
      Punt("commit");
      schrijven.Commit();
    }
    schrijven.Run();
    vlag = vorig;
    return tpToegepast;
  } catch (const EDatabaseError& e) {
    vlag = vorig;
    // A lost connection, or a commit that failed and took the transaction
    // with it, goes to the caller.
    if (e.IsConnectionLoss() || (eigen && !db.InCallerTransaction()))
      throw;
    mislukt_ << w;
    wachten(true);
    return tpMislukt;
  } catch (...) {
    vlag = vorig;
    // What makes the change impossible (a quantity out of range) goes to the
    // caller, which rolls back.
    terug();
    throw;
  }
}

void TDataMod_Mut::Boeken(const rWijziging& w, const TDbValue& locatie, const TDbResult& rijen, TDbBatch& batch) {
  const TDbValue gegeven = w.locatie;
  QList<rLogRegel> log;
  const auto tht = [](const TDbRow& r) { return r[2].IsNull() ? QDateTime() : r[2].ToDateTime(); };
  // Onto the row read (a new one when there is none).
  const auto opRij = [&](Currency verschil, const QDateTime& nieuw) {
    if (rijen.IsEmpty())
      VoorraadregelToevoegen(w.artikelnr, verschil, locatie, nieuw, batch);
    else
      VoorraadregelOpslaan(w.artikelnr, rijen.rows[0][0].ToInt64(), AlsCurrency(rijen.rows[0][1]) + verschil, locatie,
                           tht(rijen.rows[0]), batch);
  };
  const bool dated = IsTHT(w.tht);
  if (w.typewijziging == 1 || dated || w.reeds < Currency()) {
    // A receipt, a dated booking, goods coming back: one row.
    const Currency verschil = w.typewijziging == 1 ? w.reeds : -w.reeds;
    opRij(verschil, dated ? w.tht : QDateTime());
    const QDateTime logTht = dated ? w.tht : (rijen.IsEmpty() ? QDateTime() : tht(rijen.rows[0]));
    // Logged with the location as given.
    log << rLogRegel{verschil, gegeven, logTht};
    VoorraadmutatiesLoggen(w.artikelnr, log, batch);
    return;
  }
  // Goods go out: the earliest best-before date first, row after row.
  Currency rest = w.reeds;
  for (const TDbRow& rij : rijen.rows) {
    if (rest == Currency())
      break;
    const Currency aantal = AlsCurrency(rij[1]);
    const Currency deel = aantal >= rest ? rest : aantal;
    VoorraadregelOpslaan(w.artikelnr, rij[0].ToInt64(), aantal - deel, locatie, tht(rij), batch);
    log << rLogRegel{-deel, locatie, tht(rij)};
    rest -= deel;
  }
  if (rest != Currency()) {
    VoorraadregelToevoegen(w.artikelnr, -rest, locatie, QDateTime(), batch);
    log << rLogRegel{-rest, locatie, QDateTime()};
  }
  VoorraadmutatiesLoggen(w.artikelnr, log, batch);
}

void TDataMod_Mut::VoorraadregelOpslaan(int artikelnr, qint64 nummer, Currency aantal, const TDbValue& locatie,
                                        const QDateTime& tht, TDbBatch& batch) {
  if (nummer == 0) {
    VoorraadregelToevoegen(artikelnr, aantal, locatie, tht, batch);
    return;
  }
  if (aantal == Currency())
    batch.Add(QStringLiteral("DELETE FROM artikelvoorraad WHERE artikelnr = ? AND nummer = ?"), {artikelnr, nummer});
  else
    batch.Add(QStringLiteral("UPDATE artikelvoorraad SET aantal = ?, chanchedon = ? WHERE artikelnr = ? AND "
                             "nummer = ?"),
              {Dec(aantal), QDateTime::currentDateTime(), artikelnr, nummer});
  Punt("stockrow");
}

void TDataMod_Mut::VoorraadregelToevoegen(int artikelnr, Currency aantal, const TDbValue& locatie, const QDateTime& tht,
                                          TDbBatch& batch) {
  if (aantal == Currency())
    return;
  batch.Add(QStringLiteral("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal, tht, chanchedon) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {artikelnr, locatie, Dec(aantal), AlsTht(tht), QDateTime::currentDateTime()});
  Punt("stockrow");
}

void TDataMod_Mut::VoorraadmutatiesLoggen(int artikelnr, const QList<rLogRegel>& regels, TDbBatch& batch) {
  if (regels.isEmpty())
    return;
  // One statement for the lines of a booking (a long walk over many rows in
  // statements of a bounded size, so that few statement texts exist).
  constexpr qsizetype kRegelsPerInsert = 64;
  for (qsizetype begin = 0; begin < regels.size(); begin += kRegelsPerInsert) {
    QString sql =
        QStringLiteral("INSERT INTO voorraadmutaties (artikelnr, mutatie, locatienr, tht, inlogwerknemernr) VALUES ");
    QList<TDbValue> params;
    const qsizetype eind = std::min(regels.size(), begin + kRegelsPerInsert);
    for (qsizetype i = begin; i < eind; ++i) {
      const rLogRegel& r = regels[i];
      sql += i > begin ? QStringLiteral(", (?, ?, ?, ?, ?)") : QStringLiteral("(?, ?, ?, ?, ?)");
      params << TDbValue(artikelnr) << Dec(r.mutatie.RoundedTo(4)) << r.locatie
             << (IsTHT(r.tht) ? TDbValue(QDateTime(r.tht.date(), QTime(0, 0))) : TDbValue())
             << TDbValue(LoggedInEmployeeNumber);
    }
    batch.Add(sql, params);
  }
  Punt("logged");
}

int TDataMod_Mut::VoorraadQueueVerwerken(TMBTable* DeTable) {
  if (werkt_ || !DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    return 0;
  TDbConnection& db = Db();
  if (db.InCallerTransaction() || db.InPost())
    return 0;
  // Most runs find the queue empty: they cost one probe and show nothing,
  // so that a timer's run never disturbs what the user is doing.
  misschienWachtend_ =
      !db.Execute(QStringLiteral("SELECT nummer FROM voorraadqueue ORDER BY nummer LIMIT 1")).IsEmpty();
  if (!misschienWachtend_)
    return 0;
  TBusyCursor busy;
  werkt_ = true;
  struct TKlaar {
    bool& werkt;
    ~TKlaar() { werkt = false; }
  } klaar{werkt_};
  int toegepast = 0;
  qint64 vorige = 0;
  QSet<int> wachtend;
  const QString sql = QStringLiteral(
                          "SELECT nummer, typewijziging, artikelnr, verhoverla, gepland, reeds, locatie, tht, "
                          "geenlocatiecorrectie FROM voorraadqueue WHERE nummer > ? ORDER BY nummer LIMIT 1") +
                      db.LockRowsSkipLockedClause();
  // Six applied changes per run; the rest waits for the next.
  while (toegepast <= 5) {
    TDbTransaction tx(db);
    const TDbResult r = db.Execute(sql, {vorige});
    if (r.IsEmpty())
      break;
    const TDbRow& rij = r.rows[0];
    rWijziging w;
    w.queueNr = rij[0].ToInt64();
    w.typewijziging = rij[1].IsNull() ? -1 : static_cast<int>(rij[1].ToInt64());
    w.artikelnr = static_cast<int>(rij[2].ToInt64());
    w.verhoverla = static_cast<int>(rij[3].ToInt64());
    w.gepland = AlsCurrency(rij[4]);
    w.reeds = AlsCurrency(rij[5]);
    w.locatie = rij[6].IsNull() ? -1 : static_cast<int>(rij[6].ToInt64());
    w.tht = rij[7].IsNull() ? QDateTime() : rij[7].ToDateTime();
    w.geenLocatieCorrectie = rij[8].ToBool();
    vorige = w.queueNr;
    if (w.typewijziging != 0 && w.typewijziging != 1) {
      MeldOnbruikbaar(w, QStringLiteral("unknown kind of change"));
      continue;
    }
    if (wachtend.contains(w.artikelnr))
      continue;
    if (w.gepland == Currency() && w.reeds == Currency()) {
      // Nothing to apply: the row has done its work.
      db.Execute(QStringLiteral("DELETE FROM voorraadqueue WHERE nummer = ?"), {w.queueNr});
      tx.Commit();
      continue;
    }
    if (Toepassen(w, DeTable, hkWachtrij) == tpToegepast) {
      Punt("commit");
      tx.Commit();
      ++toegepast;
    } else {
      wachtend.insert(w.artikelnr);
    }
  }
  const QList<rWijziging> mislukt = std::exchange(mislukt_, {});
  for (const rWijziging& w : mislukt)
    MeldMislukt(w);
  if (toegepast > 0) {
    Verversen(DeTable);
    Verversen(AtikelNG_Table);
  }
  return toegepast;
}

void TDataMod_Mut::MeldMislukt(const rWijziging& w) {
  const bool verkoop = w.typewijziging == 0;
  const bool verhoging = w.verhoverla == vovVerhoging;
  const QString richting = (verkoop == verhoging) ? QStringLiteral("Stock decrease") : QStringLiteral("Stock increase");
  const QString detail =
      QStringLiteral("(Article: %1, %2%3%4%5%6, Location: %7, Date: %8, Timetamp: %9)")
          .arg(w.artikelnr)
          .arg(richting, verkoop ? QStringLiteral(", Scheduled outgoing: ") : QStringLiteral(", Scheduled incoming: "),
               w.gepland.ToText(), verkoop ? QStringLiteral(", Outgoing: ") : QStringLiteral(", Incoming: "),
               w.reeds.ToText())
          .arg(w.locatie)
          .arg(IsTHT(w.tht) ? w.tht.toString(QStringLiteral("dd-MM-yyyy")) : QString(),
               QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")));
  BRWindowsNotification(wnkWarning, 31164, 31165, detail, QString(), -1, false);
}

void TDataMod_Mut::MeldOnbruikbaar(const rWijziging& w, const QString& reden) {
  // Such a row stays (another workstation's program may know it), but is
  // named once per run of the program instead of at every visit.
  if (gemeld_.contains(w.queueNr))
    return;
  gemeld_.insert(w.queueNr);
  rWijziging kopie = w;
  MeldMislukt(kopie);
  Q_UNUSED(reden);
}

// --- the callers without a pointer ---------------------------------------------------------

namespace {

TDataMod_Mut& Module() {
  if (!DataMod_Mut)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("The stock module is not there: no stock can be booked"));
  return *DataMod_Mut;
}

}  // namespace

bool Mutatie_WijzigingVerkoopAantal(int artikelnr, tVerhogingOfVerlaging actie, Currency geplandUitgaand,
                                    Currency reedsUitgaand, TMBTable* deTable, int locatie, const QDateTime& tht,
                                    bool geenLocatieCorrectie, bool viaVoorraadQueue) {
  return Module().Mutatie_WijzigingVerkoopAantal(artikelnr, actie, geplandUitgaand, reedsUitgaand, deTable, locatie,
                                                 tht, geenLocatieCorrectie, viaVoorraadQueue);
}

bool Mutatie_WijzigingInkoopAantal(int artikelnr, tVerhogingOfVerlaging actie, Currency geplandInkomend,
                                   Currency reedsIngekomen, TMBTable* deTable, int locatie, const QDateTime& tht,
                                   bool viaVoorraadQueue) {
  return Module().Mutatie_WijzigingInkoopAantal(artikelnr, actie, geplandInkomend, reedsIngekomen, deTable, locatie,
                                                tht, viaVoorraadQueue);
}

void DataMod_MutBestandenSluiten() {
  if (DataMod_Mut)
    DataMod_Mut->BestandenSluiten();
}

void DataMod_MutLocaties_CheckOpBestaanOnbepaaldeLocatie() {
  Module().Locaties_CheckOpBestaanOnbepaaldeLocatie();
}

void DataMod_MutLocaties_ForceLocatieBijArtikelen() {
  Module().Locaties_ForceLocatieBijArtikelen();
}

void DataMod_MutLocaties_VerwijderTHTUitVoorradenNietTHTArtikelen() {
  Module().Locaties_VerwijderTHTUitVoorradenNietTHTArtikelen();
}

void DataMod_MutLocaties_StandaardArtikelLocatieToekennenAanVoorradenZonder() {
  Module().Locaties_StandaardArtikelLocatieToekennenAanVoorradenZonder();
}

void DataMod_MutLocaties_ArtikelVoorraadOntdubbelen() {
  Module().Locaties_ArtikelVoorraadOntdubbelen();
}

}  // namespace brevanto
