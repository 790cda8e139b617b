#pragma once
// Copying the options of one article onto others. The copy is a snapshot in
// memory of every option row of the source (lists, their language rows, date
// lines, picture-library choices, exclusion rules and the article's option
// columns), read with bound statements; pasting writes a chosen part of it
// onto one target in one transaction.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

#include "catalogue/options/U_Opties.h"
#include "platform/db/U_DbConnection.h"

namespace brevanto {

// Rows of one table as read, with their column names.
struct rKopieRijen {
  QStringList kolommen;
  std::vector<TDbRow> rijen;
  int Kolom(const QString& naam) const;
  TDbValue Waarde(const TDbRow& rij, const QString& naam) const;
};

class TOptiesKopie {
 public:
  int artikel = -1;  // -1: nothing copied
  rKopieRijen artikelRij;
  rKopieRijen talen;
  rKopieRijen regels[kOptielijsten];
  rKopieRijen regelTalen[kOptielijsten];
  rKopieRijen datum, datumTalen;
  rKopieRijen bibliotheek, bibliotheekTalen;
  rKopieRijen uitsluitingen, condities, uitgeslotenOpties;
  bool Leeg() const { return artikel < 0; }
};

// The snapshot of the article's options; empty when the article is gone.
TOptiesKopie OptiesKopieMaken(TDbConnection& db, int artikel);

struct rPlakKeuzes {
  bool optie[kOptielijsten] = {true, true, true, true, true, true, true, true, true, true};
  bool teksten = true;
  bool datumtijd = true;
  bool afbeeldingen = true;            // picture-library choices
  bool informatieAfbeeldingen = true;  // the lists' information pictures
  bool uitsluitingen = true;
  bool opschonen = false;  // remove the target's rows of the ticked parts first
  bool optiesAlsArtikelen = true;
  bool basisartikelNietVerwerken = true;
  bool prijzenGelijkAanVerwerkenAls = true;
  bool nieuwArtikel = false;  // the target is surely new: nothing is looked for
  bool meertalig = true;      // the option lines' language rows too
};

struct rPlakUitkomst {
  int regels = 0;  // option lines written
  // Exclusion conditions and options skipped: their line got no new number
  // (its list was not pasted, or the target kept a line of that text).
  int uitsluitingenOvergeslagen = 0;
  // Source line (list, number) -> the number of the line written for it.
  QHash<QPair<int, qint64>, qint64> nieuweRegels;
};

// Pastes onto one article in one transaction. Raises (and writes nothing)
// when the source is gone, the target is missing or held by another
// workstation, or the option-as-article flags are chosen while they cannot
// be read.
rPlakUitkomst OptiesPlakken(TDbConnection& db, const TOptiesKopie& kopie, int doel, const rPlakKeuzes& keuzes);

// The same inside the caller's transaction, which it leaves open (a raise
// leaves it for the caller to roll back); no files are written.
rPlakUitkomst OptiesPlakkenInTransactie(TDbConnection& db, const TOptiesKopie& kopie, int doel,
                                        const rPlakKeuzes& keuzes);
// The lists' information pictures of the copy ("option<n>_<article>") copied
// to the target, as the paste does after its commit; the paths written.
QStringList OptieAfbeeldingenKopieren(const TOptiesKopie& kopie, int doel, const rPlakKeuzes& keuzes);

}  // namespace brevanto
