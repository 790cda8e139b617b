#pragma once
// Making a variant article of a mother without a window: the article, its
// link (a variant row, or the option-variant row it is made for), its
// pictures and its first stock, all in one transaction, so that a failing
// step leaves no half-made article and no picture files behind.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "data/maintenance/U_ArtikelenVerwijderen.h"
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
// The width of a text column as the schema describes it, else standaard.
int KolomBreedte(TDbConnection& db, const QString& tabel, const QString& kolom, int standaard);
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

// Removes a variant of the mother in one transaction: its row of the
// variants list (optievariantNummer -1: the Artikelvarianten row of that
// variant) or of the option-variant list (the artikeloptievarianten2 row of
// that number), and with metArtikel the variant article itself when it was
// made as a variant (group -4), through the reference-checking delete: one
// that was sold or bought is archived, a linked article of its own group is
// never deleted. db is the data module's connection, whose components the
// delete runs through.
rArtikelenVerwijderd VariantArtikelVerwijderen(TDbConnection& db, int moeder, int variant, bool metArtikel,
                                               int optievariantNummer = -1);

// What "Kopiëren naar varianten" offers, in this order.
enum tVariantKopie : unsigned {
  vkVerkoopprijs = 1u << 0,
  vkBTWTarief = 1u << 1,
  vkInkoopprijs = 1u << 2,
  vkAdviesprijs = 1u << 3,
  vkStaffelprijzen = 1u << 4,
  vkFeedprijs = 1u << 5,
  vkAfbeeldingen = 1u << 6,
  vkMediablokken = 1u << 7,
  vkHoofdleverancier = 1u << 8,
  vkGewicht = 1u << 9,
};
// The captions of the ten items (untranslated), in the order of the flags.
QStringList VariantKopieOnderdelen();

struct rVariantKopieUitkomst {
  int varianten = 0;           // variants brought in line
  QStringList nietGekopieerd;  // files and block folders that could not be copied
};

// Copies the chosen data of the mother onto each of its variants: the
// columns in one transaction (one bound update per variant; a tier of the
// mother without quantity leaves the variant's tier alone, a missing amount
// is written as 0, the main supplier only when the mother has one), each
// variant marked changed for the publication. Pictures (".bmp", ".gif",
// ".png", ".jpg", ".jpeg" of the four sizes, the last existing kind naming
// the size's column) and the media-block trees "s" and "l" are copied before
// that transaction; a file that cannot be copied is left out and listed.
rVariantKopieUitkomst VariantenKopierenVanMoeder(TDbConnection& db, int moeder, unsigned keuzes);

// --- the type change to option variant --------------------------------------------------------------

// The text of the option line a variant becomes: its description after the
// mother's description and " - " (or after the mother's description and any
// blanks and dashes); a description that does not begin with the mother's
// is taken whole; nothing left gives the position (1, 2, ...).
QString OptieTekstVanVariant(const QString& moederOmschrijving, const QString& variantOmschrijving, int positie);

// Makes the variants of the article its option variants, in one
// transaction: the ten list names cleared and their lines with their
// language rows deleted, list 1 named lijstNaam, one line per variant (in
// the variants' order) with its option-variant row pointing at the variant,
// the variant rows deleted and the article's type set to option variant.
// The number of lines made.
int VariantenNaarOptievariantenOmzetten(TDbConnection& db, int artikel, const QString& lijstNaam);

// Deletes every variant article of the article, whatever its group, through
// the reference-checking delete (sold or bought ones are archived), then
// its variant rows, and sets its type to option variant: one transaction.
// db is the data module's connection.
rArtikelenVerwijderd AlleVariantenVerwijderen(TDbConnection& db, int artikel);

}  // namespace brevanto
