/*
 * Lists a shop's extra languages for the interface and maps between language codes, names and
 * positions. ShopTaalcodes fixes the order; ExtraTalenInVasteVolgorde filters it by the languages
 * table, and the fill functions turn the outcome into navigation items or list entries. The
 * functions at the end read a code back from such an item or entry, so the image index and the " -
 * " text form must match on both sides.
 */
#include "foundation/U_ShopTalen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/ui/U_NavBar.h"
#include "shopconfig/U_MultiShop.h"

#include <QListWidget>

namespace brevanto {

namespace {

// Runs parallel to ShopTaalcodes: position 2 is "DE" there and "Duits" here. A language must be
// added to both lists at the same place.
const QStringList& DutchNames() {
  static const QStringList namen = {
      QStringLiteral("Nederlands"), QStringLiteral("Engels"),    QStringLiteral("Duits"),
      QStringLiteral("Frans"),      QStringLiteral("Spaans"),    QStringLiteral("Italiaans"),
      QStringLiteral("Kroatisch"),  QStringLiteral("Portugees"), QStringLiteral("Estisch"),
      QStringLiteral("Pools"),      QStringLiteral("Russisch")};
  return namen;
}

// The languages table, opened when closed; nullptr without an administration.
TMBTable* Talen() {
  if (DataMod_Ord == nullptr || DataMod_Ord->Talen_Table == nullptr)
    return nullptr;
  TMBTable* talen = DataMod_Ord->Talen_Table;
  if (!talen->Active())
    talen->Open();
  return talen;
}

// The codes of the fixed list that are extra languages of the shop, in the
// list's order. The table's cursor stays where the window left it.
QStringList ExtraTalenInVasteVolgorde() {
  QStringList codes;
  TMBTable* talen = Talen();
  if (talen == nullptr)
    return codes;
  for (const QString& code : ShopTaalcodes()) {
    const QList<TDbValue> rij =
        talen->Lookup(QStringLiteral("Code"), {TDbValue(code)}, QStringLiteral("Basis;Geselecteerd"));
    // A code missing from the table does not give two values, so the size is tested before the
    // values are read. The base language and unselected ones drop out.
    if (rij.size() == 2 && !rij.at(0).ToBool() && rij.at(1).ToBool())
      codes << code;
  }
  return codes;
}

}  // namespace

const QStringList& ShopTaalcodes() {
  static const QStringList codes = {QStringLiteral("NL"), QStringLiteral("EN"), QStringLiteral("DE"),
                                    QStringLiteral("FR"), QStringLiteral("ES"), QStringLiteral("IT"),
                                    QStringLiteral("HR"), QStringLiteral("PT"), QStringLiteral("ET"),
                                    QStringLiteral("PL"), QStringLiteral("RU")};
  return codes;
}

// Reads the settings, not the fixed list, so a position in this list is no index for
// TaalcodeVanIndex.
std::unique_ptr<QStringList> ShopTalenLijst() {
  return std::make_unique<QStringList>(GetEOrders_SelectedLanguages());
}

int AantalShopTalen() {
  return static_cast<int>(ShopTalenLijst()->size());
}

QString TaalcodeNaarNaam(const QString& code) {
  // The comparison heeds case: "DE" gives position 2, but "de" gives -1 and so the name at
  // position 0. Lower-case codes from TaalListBoxVullen must be raised first.
  const qsizetype plaats = ShopTaalcodes().indexOf(code);
  return WoordSnelVertalen(DutchNames().at(plaats < 0 ? 0 : plaats));
}

void TaalNavBarVullen(TNavBar* navBar, QWidget* panel) {
  // Hidden up front, so the panel stays hidden without a bar or without extra languages.
  if (panel != nullptr)
    panel->hide();
  if (navBar == nullptr)
    return;
  navBar->ClearItems();
  for (const QString& code : ExtraTalenInVasteVolgorde()) {
    const QString naam = TaalcodeNaarNaam(code);
    // The image index doubles as the language's position, from which TaalcodeVanNavBarLink
    // recovers the code.
    navBar->AddItem(naam, naam, static_cast<int>(ShopTaalcodes().indexOf(code)));
  }
  if (panel != nullptr && !navBar->Items().isEmpty())
    panel->show();
}

bool TaalListBoxVullen(QListWidget* listBox, QStringList* codes, bool withCodes) {
  bool toegevoegd = false;
  if (listBox != nullptr)
    listBox->clear();
  for (const QString& code : ExtraTalenInVasteVolgorde()) {
    if (listBox != nullptr)
      listBox->addItem(code + QStringLiteral(" - ") + TaalcodeNaarNaam(code));
    // Codes are appended without clearing the list, and shops add none, so codes can hold fewer
    // items than the list box has rows.
    if (withCodes && codes != nullptr)
      codes->append(code.toLower());
    toegevoegd = true;
  }
  // The first shop is the base administration, whose languages came above.
  TMultiShop shops;
  shops.CreateShopLists();
  for (int i = 1; i < shops.ShopsCount(); ++i) {
    if (listBox != nullptr)
      listBox->addItem(shops.ShopNrList()->at(i) + QStringLiteral(" - ") + shops.ShopNamesList()->at(i));
    toegevoegd = true;
  }
  if (listBox != nullptr) {
    listBox->setVisible(toegevoegd);
    if (toegevoegd && listBox->currentRow() < 0)
      listBox->setCurrentRow(0);
  }
  return toegevoegd;
}

bool TaalListBoxTonen(QListWidget* listBox, QWidget* group) {
  const bool zichtbaar = TaalListBoxVullen(listBox, nullptr, false);
  if (group != nullptr)
    group->setVisible(zichtbaar);
  return zichtbaar;
}

QString TaalcodeVanIndex(int index) {
  return index >= 0 && index < ShopTaalcodes().size() ? ShopTaalcodes().at(index) : QStringLiteral("NL");
}

QString TaalcodeVanNavBarLink(const TNavBarItem* link) {
  // Without a link, -1 is passed, which falls outside the list and gives "NL".
  return TaalcodeVanIndex(link != nullptr ? link->SmallImageIndex() : -1);
}

QString TaalcodeVanListBox(const QListWidget* listBox) {
  if (listBox == nullptr || listBox->currentItem() == nullptr)
    return {};
  const QString tekst = listBox->currentItem()->text();
  // The first separator counts, since a shop's name may contain another: "DE - Duits" gives "DE".
  // A text without one is returned whole, and no selection gives an empty string.
  const qsizetype streep = tekst.indexOf(QStringLiteral(" - "));
  return streep < 0 ? tekst : tekst.left(streep);
}

}  // namespace brevanto
