#pragma once
// The rules of the till pages of the settings window that do not need the
// window: the value lists of the devices, the list of promotion pictures as
// stored and the files behind it, the tiles' layout, and the search for the
// till's standard customer.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "till/U_KassaSchermen.h"

namespace brevanto {

class TDbConnection;

// --- value lists of the devices page ---------------------------------------------
// The ports of the cash drawer and the customer display, by item index:
// "COM1".."COM4", "LPT1".."LPT3", "USB".
const QStringList& KassaPoorten();
// The customer display's speeds, data bits and stop bits, kept as these texts.
const QStringList& KassaBaudrates();
const QStringList& KassaDatabits();
const QStringList& KassaStopbits();

// --- the promotion pictures --------------------------------------------------------
// The names of the customer display's promotion pictures as one text: the
// names separated by commas, a name that holds a blank, a comma, a double
// quote or a control character between double quotes with its quotes
// doubled. Empty names are left out.
QString PromotieNamenNaarTekst(const QStringList& namen);
// The inverse, as such texts have always been read: outside quotes a blank
// separates names as a comma does; a quoted part is one name (doubled quotes
// inside give one). Empty names are left out.
QStringList PromotieNamenUitTekst(const QString& tekst);

// Where the picture of a stored name lies in the promotion folder: the
// folder's own path followed by the name. Empty when the name is no plain file
// name (empty, "." or "..", or holding a folder part such as "../x" or
// "a\b"), so that nothing outside the folder is ever reached through a name,
// or when the folder does not exist.
QString PromotiePad(const QString& map, const QString& naam);
// Copies a picture into the promotion folder under its own name (replacing
// one of that name); true with its name when the picture exists and was
// copied (or is that folder's own file already).
bool PromotieToevoegen(const QString& bron, const QString& map, QString& naam);
// Deletes the picture of a name from the promotion folder; true only when it
// was a file there and is gone. A name whose file does not exist there, or
// that would lead outside the folder, deletes nothing.
bool PromotieVerwijderen(const QString& map, const QString& naam);

// --- the tiles of the touch till -------------------------------------------------------
// The font size of the article tile's small label: four below its
// description's, at least 7.
int KassaKleinLabelGrootte(int letter);
// The layout of the tiles as the settings store holds it (read with the shop
// suffix, which falls back to the bare keys), each number within the range
// the till page offers (rows and columns 1 to 10, font sizes 8 to 16).
rKassaTegelIndeling KassaTegelIndelingLezen(const QString& shop);

// --- the standard customer -------------------------------------------------------------
struct rKlantKeuze {
  int nummer = 0;
  QString bedrijfsnaam;
  bool operator==(const rKlantKeuze&) const = default;
};
// The customers a search shows at a time.
inline constexpr int kKlantenVenster = 20;
// The first customers (at most maximum) whose company name begins with the
// text (without regard to case), in the order of their names: one bounded
// read on the names' index, whatever the number of customers.
QList<rKlantKeuze> KlantenZoeken(TDbConnection& db, const QString& begin, int maximum = kKlantenVenster);
// The company name of one customer by its number; nothing when there is no
// such customer.
std::optional<QString> KlantBedrijfsnaam(TDbConnection& db, int nummer);

}  // namespace brevanto
