#pragma once
// The languages the webshop carries besides its base language, as the
// administration's table "Talen" gives them, for the many windows that show
// one tab, navigation item or list entry per extra language: listing them,
// naming them in the interface language and mapping between their codes and
// the positions of the fixed list of shop languages.

#include <QString>
#include <QStringList>

#include <memory>

class QListWidget;
class QWidget;

namespace brevanto {

class TNavBar;
class TNavBarItem;

// The eleven shop languages in their fixed order; a code's position is its
// picture's index and its place in the lists.
const QStringList& ShopTaalcodes();

// The codes of the extra languages (selected, not the base, a code of more
// than one letter), in the order the settings give them. A new list.
std::unique_ptr<QStringList> ShopTalenLijst();
int AantalShopTalen();

// The language's name in the interface language; "Nederlands" (translated)
// for a code outside the eleven.
QString TaalcodeNaarNaam(const QString& code);

// Fills the bar with one item per extra language (caption and hint its name,
// picture index its position) and shows the panel only when there is one.
void TaalNavBarVullen(TNavBar* navBar, QWidget* panel);
// Fills the list box (when given) with "code - name" per extra language and
// "number - name" per shop after the base administration; with withCodes
// the lower-case codes also go into codes. Whether any entry was added; the
// list box shows only then, with its first entry selected when none was.
bool TaalListBoxVullen(QListWidget* listBox, QStringList* codes, bool withCodes);
// Fills the list box without codes and shows the group only when an entry
// was added; that visibility.
bool TaalListBoxTonen(QListWidget* listBox, QWidget* group);

// The code at a position of the fixed list; "NL" for any other value.
QString TaalcodeVanIndex(int index);
QString TaalcodeVanNavBarLink(const TNavBarItem* link);
// The selected entry's text before its first " - ": a language code or a
// shop's number.
QString TaalcodeVanListBox(const QListWidget* listBox);

}  // namespace brevanto
