#pragma once
// Merging customers: one or more source customers go into one target
// customer, which keeps everything the sources had, after which the sources
// are deleted.
//
// Each source is merged in one transaction: its invoice addresses deleted,
// its other addresses and contact persons moved behind the target's, its
// sales, sale lines, tasks, contracts, order patterns, subscriptions,
// appointments, lists and contact moments re-pointed, its keyed rows (free
// field values, coupons, account links, shops, menu types) moved where the
// target has none of that key, its insurance credit added to the target's,
// then the source and its criteria deleted. A failure leaves that source
// exactly as it was and stops the merge; sources merged before it stay
// merged. The source's and the target's rows (and the source's sales) are
// taken first: a row held in edit elsewhere stops the source at once, before
// anything is written.
//
// The documents follow after each commit, outside the transaction: the
// archive folders of the moved sales and the folders of the contact
// moments. A folder that cannot be moved stays where it was (its copy is
// verified before the original goes) and is named in the outcome; the rows
// are already whole.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace brevanto {

class TDbConnection;

// What one source's transaction moved, for the folders after its commit.
struct rBronSamengevoegd {
  int bron = -1;
  int doel = -1;
  // The source's sales, now of the target.
  QList<int> verkopen;
  // False when the source no longer existed (deleted meanwhile elsewhere):
  // nothing was changed for it.
  bool bestond = true;
};

struct rSamenvoegUitkomst {
  // The sources merged, in order (their rows committed).
  QList<int> samengevoegd;
  // Sources that no longer existed when their turn came.
  QList<int> nietGevonden;
  // The source at which the merge stopped; -1 when none failed.
  int misluktBij = -1;
  // Its failure: the layer's code (dbeLocked: a row in use elsewhere) and
  // text.
  int foutCode = 0;
  QString fout;
  // Folders that could still not be moved after the commit.
  QStringList nietVerplaatst;
  bool Gelukt() const { return misluktBij < 0; }
};

// The n-th source (n from 1: its addresses and contact persons get
// Volgorde + n x 100) merged into the target inside the caller's
// transaction. Throws EDatabaseError: dbeLocked when a row it needs is held
// in edit (here or elsewhere), dbeNotFound when the target is gone,
// dbeInvalidState when source and target are the same.
rBronSamengevoegd KlantSamenvoegenInTransactie(TDbConnection& db, int bron, int doel, int n);

// Moves the documents of a merged source (after its commit): the archive
// folders of its sales and its contact documents. Gives the folders that
// could not be moved.
QStringList KlantMappenVerplaatsen(const rBronSamengevoegd& samengevoegd);

// The whole merge: every source in its own transaction, its folders after
// its commit; stops at the first source that fails. voortgang is called
// after each source with (sources done, sources in all).
rSamenvoegUitkomst KlantenSamenvoegen(TDbConnection& db, const QList<int>& bronnen, int doel,
                                      const std::function<void(int, int)>& voortgang = {});

// For tests that stop a merge midway: called at the points "adressen"
// (after the addresses), "verkopen" (after the sales) and "commit" (right
// before the commit) of every source, and "mappen" after its commit, right
// before its folders move (where a benchmark tells the transaction from the
// folders). An empty function removes it.
void KlantenSamenvoegen_SetTestHook(std::function<void(const char*)> hook);

}  // namespace brevanto
