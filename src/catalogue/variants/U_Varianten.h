#pragma once
// Making a variant article of a mother without a window: the article, its
// link (a variant row, or the option-variant row it is made for), its
// pictures and its first stock, all in one transaction, so that a failing
// step leaves no half-made article and no picture files behind.

#include <QImage>
#include <QList>
#include <QString>

#include <functional>

#include "foundation/U_Currency.h"
#include "platform/db/U_DbValue.h"

namespace brevanto {

class TDbConnection;

// An amount as typed: in the user's locale, else with "." as decimal
// separator, else 0.
Currency BedragUitInvoer(const QString& tekst);

struct rNieuweVariant {
  int moeder = -1;
  QString variantOmschrijving;
  QString artikelcode;
  QString barcode;
  QString prijs;        // as typed
  QString inkoopprijs;  // as typed
  QString gewicht;      // as typed
  int voorraad = 0;
  // The option-variant row the article is made for; -1: a new variant row.
  int optievariantNummer = -1;
  QImage afbeelding;
  QByteArray afbeeldingFormaat;  // "gif", "png" or anything else (written as JPEG)
};

struct rVariantUitkomst {
  int artikel = -1;  // the new article, -1 when none was made
  int teVeel = 0;    // characters the description is too long
};

// The description of the new article: the mother's, " - " and the variant's.
QString VariantOmschrijving(const QString& moederOmschrijving, const QString& variant);
// The widest description the article table takes.
int ArtikelOmschrijvingBreedte(TDbConnection& db);

// Makes the variant. A description that does not fit writes nothing and
// answers how much too long it is; any other failure raises and writes
// nothing (files made meanwhile are removed).
rVariantUitkomst VariantAanmaken(TDbConnection& db, const rNieuweVariant& v);

// One combination of option variants: the line numbers of lists 1 to 4 (-1
// where the combination takes no line of that list) and their texts.
struct rOptieVariantCombinatie {
  int nummer[4] = {-1, -1, -1, -1};
  QString tekst[4];
};

// Every combination of one line of list 1, one of list 2, one of list 3 and
// one of list 4 of the article, in the lists' order; a list without lines
// ends the combination there (-1 for it and the lists after it); with list 1
// empty there is none.
QList<rOptieVariantCombinatie> OptieVariantCombinaties(TDbConnection& db, int artikel);

// Writes the combinations of the article that are not stored yet, at most 250
// per transaction: a combination only when no workstation stored it
// meanwhile, and (metArtikelen) its variant article only when that row took.
// doorgaan is asked before each batch (a closed progress window stops there;
// what was committed stays); voortgang hears the number written so far. The
// number of combinations written.
int OptieVariantenSchrijven(TDbConnection& db, int artikel, const QList<rOptieVariantCombinatie>& combinaties,
                            bool metArtikelen, const QString& omschrijving, const TDbValue& prijs,
                            const QString& tarief, const std::function<bool()>& doorgaan = {},
                            const std::function<void(int, int)>& voortgang = {});

// Deletes a variant article through the reference-checking delete, which
// archives one that was sold or bought; an article of its own group is left.
void VariantArtikelVerwijderen(TDbConnection& db, int variant);
// Copies the chosen data of the mother onto each of its variants.
void VariantenKopierenVanMoeder(TDbConnection& db, int moeder);

}  // namespace brevanto
