#pragma once
// Making a variant article of a mother without a window: the article, its
// link (a variant row, or the option-variant row it is made for), its
// pictures and its first stock, all in one transaction, so that a failing
// step leaves no half-made article and no picture files behind.

#include <QImage>
#include <QString>

#include "foundation/U_Currency.h"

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

// Deletes a variant article through the reference-checking delete, which
// archives one that was sold or bought; an article of its own group is left.
void VariantArtikelVerwijderen(TDbConnection& db, int variant);
// Copies the chosen data of the mother onto each of its variants.
void VariantenKopierenVanMoeder(TDbConnection& db, int moeder);

}  // namespace brevanto
