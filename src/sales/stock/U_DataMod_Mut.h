#pragma once
// The stock data module: every change of stock goes through it.
//
// A caller describes a change of an article's sold or purchased quantities;
// the change is written to the queue (voorraadqueue) and applied at once
// when it can be: the article's figures by one relative UPDATE, its stock
// rows per location and best-before date, a line per booked quantity in the
// mutation log, and the queue row deleted again. All of it happens in one
// transaction: the caller's when one is open (a line and its stock commit
// together, a rollback leaves nothing of the change), else one of its own.
//
// A change waits in the queue when its article row cannot be taken now (held
// by another workstation, or in edit by a dataset of this one, whose post
// would otherwise find the row changed), when an older change of the same
// article still waits (changes of an article are applied in arrival order),
// or when applying it failed. The worker (VoorraadQueueVerwerken) takes the
// waiting rows later, each in a transaction of its own, never inside a
// caller's: after the connection's outermost commit, after each change made
// outside a transaction, and on a timer.

#include "foundation/U_Currency.h"
#include "platform/db/U_DbValue.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace brevanto {

class TMBTable;
class TDataMod_Ord;
class TDbConnection;
class TDbBatch;
struct TDbResult;

enum tVerhogingOfVerlaging : unsigned char { vovVerhoging, vovVerlaging };

class TDataMod_Mut : public QObject {
  Q_OBJECT
 public:
  // Made once, after the central data module; the first one made becomes
  // DataMod_Mut.
  explicit TDataMod_Mut(QObject* owner = nullptr);
  ~TDataMod_Mut() override;

  // The module's own article dataset (on Artikels, index ArtikelNummer),
  // used when a caller passes none.
  TMBTable* AtikelNG_Table = nullptr;

  // A change of a sale: geplandUitgaand is the change of the quantity
  // ordered and not delivered, reedsUitgaand of the quantity delivered.
  // viaVoorraadQueue false (every caller outside this module): queue it and
  // apply it when possible; true: apply a queue row now. True only when the
  // change was applied now. A quantity out of range, or a lost connection,
  // is raised (nothing is booked); any other obstacle leaves the change
  // queued.
  bool Mutatie_WijzigingVerkoopAantal(int Artikelnr, tVerhogingOfVerlaging VerhogingOfVerlaging,
                                      Currency GeplandUitgaand, Currency ReedsUitgaand, TMBTable* DeTable, int Locatie,
                                      const QDateTime& THT, bool cGeenLocatieCorrectie, bool cViaVoorraadQueue);
  // The same for a purchase: planned incoming and received.
  bool Mutatie_WijzigingInkoopAantal(int Artikelnr, tVerhogingOfVerlaging VerhogingOfVerlaging,
                                     Currency GeplandInkomend, Currency ReedsIngekomen, TMBTable* DeTable, int Locatie,
                                     const QDateTime& THT, bool cViaVoorraadQueue);
  // True when the current row of the table is in edit or can be put in edit
  // (false: another workstation holds it).
  bool CanEditRecord(TMBTable& cTable);
  // Logs a correction of the planned quantities (no stock figure changes).
  void CorrectieGeplandRegistreren(int cArtNr, Currency cMutPlannedIncoming, Currency cMutPlannedOutgoing,
                                   bool cUpdateSnelkoppelingen);
  // Moves stock between two locations: both bookings in one transaction.
  void MoveStockToOtherLocation(int cArtnr, int cFromLocation, int cToLocation, Currency cStock, const QDateTime& cTHT);
  // Brings the stock of the current article of cTable to a fixed value.
  void ZetVasteVoorraadWaardeVoorActueelArtikel(Currency cVasteVoorraadWaarde, TMBTable& cTable, int cLocatie,
                                                const QDateTime& cTHT);
  void RegistreerVoorraadinventarisatieMutatie(int cScanarticle, const QString& cScandate, Currency cScancount,
                                               Currency cBOStock, int cScanlocation, const QString& cScanuser,
                                               const QString& cScantype, Currency cOverrul, bool cProcessed);
  void Location_SetStandardLocationForArticle(int cArtNr, int cLocationNr);
  void Locaties_CheckOpBestaanOnbepaaldeLocatie();
  QString Locaties_GeefOmschrijvingOnbepaaldeLocatie(int& vLocatienr);
  void Locaties_ForceLocatieBijArtikelen();
  // The repairs of the database check.
  void Locaties_VerwijderTHTUitVoorradenNietTHTArtikelen();
  void Locaties_StandaardArtikelLocatieToekennenAanVoorradenZonder();
  void Locaties_ArtikelVoorraadOntdubbelen();
  // Stock past its best-before date written off: in one transaction, under
  // the article's row, the rows of the article with that location (-1: none)
  // and exactly that date merged into one (VoorraadGroepSamenvoegen), then
  // the quantity booked as delivered from them through the queue, without
  // location correction. True when it was applied at once; false when it
  // waits in the queue. The article held elsewhere raises (nothing done).
  bool THTVoorraadAfboeken(int cArtikelnr, int cLocatie, const QDateTime& cTHT, Currency cAantal);
  // Rows stored with location -1 get none; then the article's rows with the
  // location (-1: none) and exactly that best-before date become one row of
  // their sum (the first; a sum of 0 leaves none). Joins the caller's
  // transaction, else runs in one of its own.
  void VoorraadGroepSamenvoegen(int cArtikelnr, int cLocatie, const QDateTime& cTHT);
  // Closes the module's datasets (the administration closes).
  void BestandenSluiten();

  // The worker: applies waiting changes in arrival order, at most six per
  // run; the number applied. Does nothing inside a caller's transaction
  // (the commit notice runs it afterwards) or while it runs already.
  int VoorraadQueueVerwerken(TMBTable* DeTable = nullptr);

  // The best-before date counts as a date from 30 December 1999 on; older
  // stored dates (day-zero dates among them) count as none.
  static bool IsTHT(const QDateTime& tht);

  // For tests of a crash halfway: called at the named points of a change
  // ("queued", "article", "stockrow", "logged", "commit"); an empty function
  // removes it.
  using tTestHook = std::function<void(const char* punt)>;
  static void SetTestHook(tTestHook hook);

 private:
  struct rWijziging {
    qint64 queueNr = 0;
    int typewijziging = 0;  // 0 sale, 1 purchase
    int artikelnr = 0;
    int verhoverla = 0;
    Currency gepland;
    Currency reeds;
    int locatie = -1;
    QDateTime tht;
    bool geenLocatieCorrectie = false;
  };
  struct rArtikelPositie {
    bool gevonden = false;
    bool perishable = false;
    int standaardLocatie = 0;
  };
  enum tToepassing { tpToegepast, tpWacht, tpMislukt, tpGeenArtikel };
  // Where a change comes from: given now and queued with it (its queue row
  // written in the change's transaction, deleted again when applied), given
  // now to apply at once (queued only when it cannot be), or a queue row
  // the worker applies.
  enum tHerkomst { hkNieuw, hkDirect, hkWachtrij };
  // A line of the mutation log.
  struct rLogRegel {
    Currency mutatie;
    TDbValue locatie;
    QDateTime tht;
  };

  TDbConnection& Db() const;
  // Both kinds of change (0 sale, 1 purchase) as the public operations take
  // them; geenLocatieCorrectie only counts for a sale.
  bool Mutatie(int typewijziging, int artikelnr, tVerhogingOfVerlaging verhogingOfVerlaging, Currency gepland,
               Currency reeds, TMBTable* deTable, int locatie, const QDateTime& tht, bool geenLocatieCorrectie,
               bool viaVoorraadQueue);
  rArtikelPositie ArtikelVoorMutatieZoeken(int artikelnr);
  // The statement of what a booking needs of its article (by number), and
  // its row read.
  static QString ArtikelPositieSql();
  // The same with, for a change about to be applied, the oldest waiting
  // change of the article before a given number and the oldest of any
  // article (parameters: that number, the article).
  static const QString& ArtikelSlotSql();
  static rArtikelPositie ArtikelPositie(const TDbRow& rij);
  // The queue row of a change added to a batch; the index of its number.
  int VoorraadQueueToevoegen(const rWijziging& w, TMBTable* deTable, TDbBatch& batch);
  // Applies a change in the caller's transaction, else in one of its own
  // that begins and commits in the change's own round trips: the article
  // row taken under a savepoint and what the change needs read (one round
  // trip, with the queue row's insert), then every write, the queue row's
  // delete and the commit (the second). A change that must wait leaves only
  // its queue row behind.
  tToepassing Toepassen(rWijziging& w, TMBTable* deTable, tHerkomst herkomst);
  // The stock rows a booking works on, read after the article row is
  // taken; the location condition as the change gives it or, when the
  // article's standard location decides it, by that location (standaard).
  int VoorraadRijenLezen(const rWijziging& w, const TDbValue& locatie, bool standaard, TDbBatch& batch);
  // The location a booking works on: the given one, else (when the change
  // corrects locations) the article's standard location.
  static TDbValue BoekingsLocatie(const rWijziging& w, const rArtikelPositie& artikel);
  static bool CorrigeertLocatie(const rWijziging& w);
  // The writes of the stock rows and their log lines, from the rows read.
  void Boeken(const rWijziging& w, const TDbValue& locatie, const TDbResult& rijen, TDbBatch& batch);
  void VoorraadmutatiesLoggen(int artikelnr, const QList<rLogRegel>& regels, TDbBatch& batch);
  // A stock row (new when nummer is 0) saved with its new quantity; a row
  // that reaches 0 is deleted.
  void VoorraadregelOpslaan(int artikelnr, qint64 nummer, Currency aantal, const TDbValue& locatie,
                            const QDateTime& tht, TDbBatch& batch);
  void VoorraadregelToevoegen(int artikelnr, Currency aantal, const TDbValue& locatie, const QDateTime& tht,
                              TDbBatch& batch);
  void MeldMislukt(const rWijziging& w);
  void MeldOnbruikbaar(const rWijziging& w, const QString& reden);
  // After a commit: warnings of failed changes, the worker (unless this
  // workstation knows that nothing waits), the article views refreshed.
  void NaCommit(bool wachtrij = true);
  void Verversen(TMBTable* deTable);
  // Runs work in the caller's transaction, else in one of its own that
  // commits; afterwards (outside a caller's transaction) the worker runs.
  void InTransactie(const std::function<void()>& work, TMBTable* deTable);

  std::unique_ptr<TMBTable> artikelTabel_;
  QTimer* timer_ = nullptr;
  bool werkt_ = false;
  int commitNotice_ = 0;
  // Commits noticed, and up to which one the after-commit work has run.
  quint64 commits_ = 0;
  quint64 naCommitTot_ = 0;
  TDbConnection* noticeConnection_ = nullptr;
  // Whether the queue may hold waiting changes: it did at the last look, or
  // a change of this workstation was left waiting since.
  bool misschienWachtend_ = true;
  QSet<qint64> gemeld_;
  QList<rWijziging> mislukt_;
  QList<TMBTable*> teVerversen_;
};

extern TDataMod_Mut* DataMod_Mut;

// The stock module's operations for callers that hold no pointer to it; a
// change without the module raises (nothing may be stored without its
// stock).
bool Mutatie_WijzigingVerkoopAantal(int artikelnr, tVerhogingOfVerlaging actie, Currency geplandUitgaand,
                                    Currency reedsUitgaand, TMBTable* deTable, int locatie, const QDateTime& tht,
                                    bool geenLocatieCorrectie, bool viaVoorraadQueue);
bool Mutatie_WijzigingInkoopAantal(int artikelnr, tVerhogingOfVerlaging actie, Currency geplandInkomend,
                                   Currency reedsIngekomen, TMBTable* deTable, int locatie, const QDateTime& tht,
                                   bool viaVoorraadQueue);

// The module's operations that the database check and the closing of an
// administration call; nothing when the module is not there.
void DataMod_MutBestandenSluiten();
// The location repairs of the database check, run in this order: the
// undetermined location exists, every article has a location, no best-before
// dates on stock of articles without them, stock without a location gets the
// article's default one, duplicate stock rows are merged.
void DataMod_MutLocaties_CheckOpBestaanOnbepaaldeLocatie();
void DataMod_MutLocaties_ForceLocatieBijArtikelen();
void DataMod_MutLocaties_VerwijderTHTUitVoorradenNietTHTArtikelen();
void DataMod_MutLocaties_StandaardArtikelLocatieToekennenAanVoorradenZonder();
void DataMod_MutLocaties_ArtikelVoorraadOntdubbelen();

}  // namespace brevanto
