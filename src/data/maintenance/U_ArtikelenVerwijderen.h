#pragma once
// Deleting a series of articles the caller has already asked the user about,
// each through the reference-checking delete of its own: an article that was
// sold or bought goes to the archive instead, one that a check keeps (the
// cost article of a delivery or payment method) stays and the user hears
// why, any other goes with everything that hangs on it. The series runs in
// the checked deletion's batch mode with its question taken as answered, so
// that the dialog shows only its progress.
//
// The deletes join the running delete round, or the caller's transaction:
// a caller that does more in the same transaction opens a TVerwijderRonde,
// starts its transaction (VerwijderTransactieStarten), calls this and ends
// the round; the files of the deleted articles then go after that commit.

#include <QList>

#include <functional>

namespace brevanto {

struct rArtikelenVerwijderd {
  QList<int> verwijderd;    // gone, or already gone before
  QList<int> gearchiveerd;  // sold or bought: moved to the archive
  QList<int> gebleven;      // kept by their check; the user was told
};

// The article numbers above 0, each once, in the order given.
QList<int> ArtikelnummersEenmaal(const QList<int>& artikelen);

// How a series asks: the caller has asked already (the dialog only shows its
// progress), or the first delete asks for all and "&Nee" stops the series,
// or every delete asks until one is answered "&Ja" and "&Nee" keeps only
// that one article.
enum class tVerwijderVraag : unsigned char { alGevraagd, eenmaal, perArtikelTotJa };

// Deletes the articles in the order given (each number once) through the
// data module's full article table. Database failures raise; what was done
// before then is the caller's transaction's, or rolled back with the round.
// The batch state of the checked deletion is as before afterwards;
// voortgang hears how many articles are done.
rArtikelenVerwijderd ArtikelenGecontroleerdVerwijderen(const QList<int>& artikelen,
                                                       tVerwijderVraag vraag = tVerwijderVraag::alGevraagd,
                                                       const std::function<void(int)>& voortgang = {});

}  // namespace brevanto
