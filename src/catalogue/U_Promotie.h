#pragma once
// Promotions from the sales statistics: the best sellers of a recent period
// made the shop's offer or attention articles, cross-marketing lists of the
// articles invoiced together with each web-shop article (or a random
// choice), and the two clean-ups. The promotions window drives these; they
// show nothing themselves.

#include "platform/db/U_DbValue.h"

#include <QList>
#include <QString>

#include <functional>

namespace brevanto {

// Which flag of the article a promotion sets.
enum class tPromotieStatus { Aanbieding, Attentie };

// The number typed in "Aantal artikelen:": a whole number of 0 or more, or
// the default for anything else ("abc", "-3", "1,5", empty).
int PromotieAantal(const QString& tekst, int standaard);

// The progress of a run in percent; false from the callback cancels the
// cross-marketing run between articles.
using tPromotieVoortgang = std::function<bool(int procent)>;

// Makes exactly the best sellers of the period (0 week, 1 month, 2 three
// months, 3 six months, 4 year) the offer or attention articles of the web
// shop: the flag cleared for every article and set for the listed ones in
// one transaction, then the data module's article table re-read. The
// progress goes 5, 10 (offers only), 50, 85, 100. The number of articles
// flagged.
int PromotieArtikelenZetten(tPromotieStatus status, int periode, int aantal, const tPromotieVoortgang& voortgang = {});

// Clears the flag for every article in one statement and re-reads the data
// module's article table.
void PromotieOpschonen(tPromotieStatus status);

// The cross-marketing candidates of one article, best first: basis 0 and 1
// the articles most often invoiced with it over the last 12 or 6 months
// (lines counted over the invoices that carry the article, equal counts by
// article number), basis 2 random web-shop articles other than it and not
// shortcuts, drawn with repetition (at most as many draws as there are such
// articles).
QList<int> GeefCrossmarketingArtikelen(int basis, int aantal, int artikel);

// Seeds the random draws (tests and a repeatable run); without it the draws
// are seeded from the clock.
void CrossmarketingZaadZetten(quint32 zaad);

// One language's reference text of the cross-marketing list.
struct rCrossmarketingTaal {
  QString Taalcode;
  QString Beschrijving;
};

struct rCrossmarketingOpdracht {
  int Basis = 0;   // as GeefCrossmarketingArtikelen
  int Aantal = 5;  // candidates per article
  QString Beschrijving;
  QList<rCrossmarketingTaal> Talen;
  bool Overschrijven = false;
  // Only the articles of exactly this group, category and subcategory (a
  // null level matches only an empty one); all web-shop articles without.
  bool AlleenGroep = false;
  TDbValue Groep, Categorie, Subcategorie;
};

struct rCrossmarketingUitkomst {
  int Artikelen = 0;  // web-shop articles walked
  int Gevuld = 0;     // given a new list
  bool Afgebroken = false;
  // The article at which the database refused a write (0: none) and the
  // engine's text; the run stopped there.
  int FoutArtikel = 0;
  QString Fout;
};

// Gives every chosen web-shop article without a list (all of them when
// lists are overwritten) the description texts and a list of candidates,
// rows numbered from 1, each article in its own transaction. The progress
// after every article; cancel between articles keeps what was written. A
// write the database refuses rolls that article back whole and ends the
// run there (FoutArtikel, Fout); the articles before it keep theirs.
rCrossmarketingUitkomst CrossmarketingGenereren(const rCrossmarketingOpdracht& opdracht,
                                                const tPromotieVoortgang& voortgang = {});

}  // namespace brevanto
