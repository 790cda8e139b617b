#pragma once
// Copying, cutting and pasting articles, without windows.
//
// A copy or cut holds only article numbers; their rows are read when they are
// pasted (bound lists in chunks), so that a copy of thousands of articles
// costs nothing until it is pasted, and a source changed meanwhile pastes as
// it stands. Each pasted article is one transaction together with its files:
// the picture files, lightbox pictures, option pictures and media-block
// folders it writes are written while the transaction is open and removed
// again when it rolls back, so that a failed copy leaves neither a row nor a
// file behind. A source deleted meanwhile is skipped and named; an article
// that fails is named with its reason (and the exclamation sound) and the
// paste goes on with the next.
//
// The article window holds the copy state (TArtikelKopieStaat) and calls the
// operations below from its commands.

#include "platform/db/U_DbConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace brevanto {

// Where pasted articles go: a node of the group tree (null category and
// subcategory above those levels) and the VAT rate for a source without one
// (empty: none).
struct rPlakDoel {
  TDbValue groep, categorie, subcategorie;
  QString standaardBTW;
};

// The VAT rate a paste gives a source without one: the group's standard rate
// (the base rate when the group names none or "-1"); empty when the group is
// not a group of the tree (the archive or variants).
QString DoelBTWVanGroep(TDbConnection& db, const TDbValue& groep);

// Copies one article with everything that belongs to it into a new article
// at the target, in one transaction of its own with its files, and returns
// the new number. Raises EDatabaseError (nothing written, no file left) when
// the source does not exist or anything of the copy fails.
int ArtikelKopieren(TDbConnection& db, int bron, const TDbValue& groep, const TDbValue& categorie,
                    const TDbValue& subcategorie, const QString& standaardBTW);

// What a paste did, for its report.
struct rPlakVerslag {
  QList<QPair<int, int>> gekopieerd;  // (source, new number), in the order pasted
  QStringList overgeslagen;           // sources that no longer exist: their numbers
  QStringList mislukt;                // "number description: reason" of the articles rolled back
  bool geannuleerd = false;
  // The report's text: empty when everything was pasted.
  QString Tekst() const;
};

// Progress in percent; false asks the paste to stop after the article at hand.
using tPlakVoortgang = std::function<bool(int procent)>;

// Pastes copies of the held articles at the target. The articles are
// committed in groups (gPlakGroepGrenzen), each under a savepoint of its
// own: one that fails is undone alone with its files and named, and the
// paste goes on; a commit that fails names every article of its group and
// removes their files. A stop asked for by voortgang commits the article
// at hand with its group and copies nothing after it.
rPlakVerslag ArtikelenKopierenEnPlakken(TDbConnection& db, const QStringList& nummers, const rPlakDoel& doel,
                                        const tPlakVoortgang& voortgang = {});

// Moves the held articles to the target: their group columns, and the
// target's VAT rate where they have none, in one transaction; a source that
// no longer exists is skipped and named. Raises (nothing moved) when the
// transaction fails, e.g. a row held by another workstation.
rPlakVerslag ArtikelenVerplaatsen(TDbConnection& db, const QStringList& nummers, const rPlakDoel& doel,
                                  const tPlakVoortgang& voortgang = {});

// The attributes of an article, for pasting onto others.
QList<int> AttributenKopieMaken(TDbConnection& db, int artikel);
// Adds to each target that exists the copied attributes it lacks (one bound
// statement per target, one transaction); the number of pairs added.
int AttributenPlakken(TDbConnection& db, const QList<int>& attributen, const QList<int>& doelen,
                      const tPlakVoortgang& voortgang = {});

// The partial copy that is ready to paste: at most one at a time.
enum class tDeelKopie { dkGeen, dkOpties, dkAttributen, dkCrossmarketing, dkCombinatie };

// The article window's copy state: what a copy or cut holds and which
// partial copy is ready. A copy and a cut exclude each other, and so do the
// four partial copies; pasting consumes none of them.
class TArtikelKopieStaat {
 public:
  enum tModus { kmGeen, kmKopie, kmKnip };

  // The copied or cut articles' numbers, as text.
  QStringList SelectieLijstArtikelen;
  // During a paste: the one article being copied.
  QStringList SelectieLijstArtikelenSub;
  // The source whose child rows are being copied.
  int TePlakkenArtikelnr = -1;

  tModus Modus() const { return modus_; }
  bool KanArtikelenPlakken() const { return modus_ != kmGeen && !SelectieLijstArtikelen.isEmpty(); }
  // The cross-marketing and combination copies are the side lists' one copy
  // buffer (TePlakkenZijlijst); this state and that buffer clear each
  // other, so that one partial copy at a time is ready.
  bool KanOptiesPlakken() const { return DeelKopie() == tDeelKopie::dkOpties; }
  bool KanAttributenPlakken() const { return DeelKopie() == tDeelKopie::dkAttributen; }
  bool KanCrossmarketingPlakken() const { return DeelKopie() == tDeelKopie::dkCrossmarketing; }
  bool KanCombinatiePlakken() const { return DeelKopie() == tDeelKopie::dkCombinatie; }
  tDeelKopie DeelKopie() const;
  // Sets one partial copy ready and the other three not: an options or
  // attributes copy empties the side lists' buffer; a cross-marketing or
  // combination copy (which the buffer holds) drops the options and
  // attributes copies.
  void DeelKopieZetten(tDeelKopie deel);

  // The copy command: the numbers (current article first, each once) are
  // held; a cut in waiting is dropped; the options copy is no longer ready.
  void Kopieren(const QList<int>& nummers);
  // The cut command, likewise; a copy in waiting is dropped.
  void Knippen(const QList<int>& nummers);

  // The options copy of an article (its snapshot is taken by the caller
  // with OptiesKopieMaken): it holds that article alone, and a cut in
  // waiting is dropped.
  void OptiesGekopieerd(int artikel);
  // The attributes of an article copied.
  void AttributenGekopieerd(int artikel, const QList<int>& attributen);
  const QList<int>& Attributen() const { return attributen_; }

  // Pastes what the copy or cut holds at the target; empty report when
  // nothing is held.
  rPlakVerslag Plakken(TDbConnection& db, const rPlakDoel& doel, const tPlakVoortgang& voortgang = {});

 private:
  tModus modus_ = kmGeen;
  tDeelKopie deel_ = tDeelKopie::dkGeen;
  QList<int> attributen_;
};

// How many pasted articles one commit holds at most, and for how long a
// group stays open: a paste commits when either is reached, and whenever it
// stops. Tests set smaller or larger bounds to see the groups.
struct rPlakGroepGrenzen {
  int artikelen = 50;
  qint64 ms = 100;
};
extern rPlakGroepGrenzen gPlakGroepGrenzen;

// For tests: called with each file the copy is about to write (its full
// path); a raise there fails the article's copy as a failing disk would.
extern std::function<void(const QString& doel)> gArtikelKopieBestandHaak;

}  // namespace brevanto
