#pragma once
// The rules of the cart, delivery-date, checkout and shop-mail settings that
// are more than a binding: the excluded delivery dates as the shop's scripts
// read them, the mail protocol's two buttons, the minimum order amount as the
// page shows and reads it, and the banner pictures kept in their folders.

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace brevanto {

struct TFormatSettings;

// --- excluded delivery dates ------------------------------------------------------
// The stored text: dates day-month-year without leading zeros ("5-1-2025"),
// joined with ",". Reading takes a part of one or two digits for the day and
// the month and four for the year, blanks around it allowed, leading zeros
// too ("05-01-2025" is the fifth of January); a part that is no such date
// ("abc", "31-2-2025", "1-2") is dropped.
QList<QDate> UitgeslotenDatumsLezen(const QString& tekst);
// The dates in their order; an empty row (no date) is left out.
QString UitgeslotenDatumsTekst(const QList<QDate>& datums);
// One date as the list stores it.
QString UitgeslotenDatumTekst(const QDate& datum);

// --- mail protocol ---------------------------------------------------------------------
// The button a stored protocol shows: 1 "SMTP", anything else 0 "PHP mail".
int MailProtocolKnop(int opgeslagen);
// The protocol a checked button stores (0 or 1); none for no button checked
// (the setting is then left as it was).
std::optional<int> MailProtocolWaarde(int knop);

// --- minimum order amount ----------------------------------------------------------------
// Shown as "0.##": up to two decimals, none when whole, with the user's
// decimal separator, no grouping.
QString MinimumBedragTekst(double bedrag, const TFormatSettings& formaat);
// A typed amount with the user's decimal separator ("12,5" under Dutch
// formats); false when it is no number.
bool MinimumBedragLezen(const QString& tekst, const TFormatSettings& formaat, double& bedrag);

// --- banner pictures ---------------------------------------------------------------------
// The banners' settings hold a file name without folder; the file lives in
// the banner's folder. The path of a stored name in its folder, or empty for
// no banner: an empty name, or one with a folder part ("..\x.png",
// "C:/x.png", "sub/x.png") is never a file of the folder.
QString BannerPad(const QString& map, const QString& naam);
// Loads the banner of a stored name; false (and an empty picture) for no
// banner, a missing file or a picture that cannot be loaded.
bool BannerLaden(const QString& map, const QString& naam, QImage& afbeelding);
// Puts a chosen file into the folder as the new banner: first the copy
// (replacing a file of that name), then the old banner's file is deleted
// when its name differs and verwijderOud is set (the name is the shop's
// own, not the base administration's it inherits). True with the name to
// store in nieuweNaam; false when the chosen file is missing or cannot be
// copied: then the old file and name stay as they were.
bool BannerToevoegen(const QString& bron, const QString& map, const QString& oudeNaam, bool verwijderOud,
                     QString& nieuweNaam);
// Deletes a stored banner's file from its folder (a name with a folder part
// deletes nothing); true when no such file is left.
bool BannerVerwijderen(const QString& map, const QString& naam);

}  // namespace brevanto
