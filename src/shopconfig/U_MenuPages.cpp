/*
 * Goes through each requested menu kind and each shop, reads the visibility settings of that
 * kind's block rows, and writes "T" for all of them when none is shown. A setting belongs to one
 * page in one shop, so shops are judged separately.
 */
#include "shopconfig/U_MenuPages.h"

#include <QStringList>

namespace brevanto {

namespace {

// The menu kinds, as the pages' "block" column marks their block rows.
constexpr int kTopmenu = -80;
constexpr int kZijmenu = -70;
constexpr int kVoetmenu = -60;

// Page 12 in shop 3 gives "EOrders_XPages_SelPos_12_3"; the base shop's empty number leaves the
// key ending in the underscore.
QString ZichtbaarheidSleutel(const QString& pagina, const QString& winkel) {
  return QStringLiteral("EOrders_XPages_SelPos_") + pagina + QLatin1Char('_') + winkel;
}

}  // namespace

bool ZichtbaarheidToont(const QString& lijst) {
  // Entries are compared whole, so "K,T" matches but "K, T" does not; an empty list gives one
  // empty entry and false.
  for (const QString& letter : lijst.split(QLatin1Char(',')))
    if (letter == QLatin1String("T"))
      return true;
  return false;
}

void MenuPaginasZichtbaarMaken(TDbConnection& db, bool footerMenu) {
  // Every shop that has pages, whether or not the multishop setting is on:
  // switching it on later must find the menus shown.
  QStringList winkels{QString()};
  for (const TDbRow& row : db.Execute(QStringLiteral("SELECT Nummer FROM Catduplicates ORDER BY Nummer")).rows)
    winkels << row[0].ToText();

  QList<int> soorten{kTopmenu, kZijmenu};
  if (footerMenu)
    soorten << kVoetmenu;
  for (const int soort : soorten) {
    QStringList blokken;
    for (const TDbRow& row :
         db.Execute(QStringLiteral("SELECT Nummer FROM CatalogusPaginas WHERE block = ? ORDER BY Volgorde, Nummer"),
                    {TDbValue(static_cast<std::int64_t>(soort))})
             .rows)
      blokken << row[0].ToText();
    if (blokken.isEmpty())
      continue;
    for (const QString& winkel : winkels) {
      bool getoond = false;
      for (const QString& blok : blokken) {
        const TDbValue lijst = db.Execute(QStringLiteral("SELECT value FROM settings WHERE \"key\" = ?"),
                                          {ZichtbaarheidSleutel(blok, winkel)})
                                   .Scalar();
        if (ZichtbaarheidToont(lijst.ToText())) {
          getoond = true;
          break;
        }
      }
      // One shown row is enough to leave the kind alone in this shop; hidden rows beside it stay
      // hidden.
      if (getoond)
        continue;
      for (const QString& blok : blokken) {
        const QString sleutel = ZichtbaarheidSleutel(blok, winkel);
        // No row here holds "T" yet, so an update that affects nothing means the key is missing
        // and must be inserted. The whole list is replaced: "K" becomes "T", not "K,T".
        if (db.Execute(QStringLiteral("UPDATE settings SET value = 'T' WHERE \"key\" = ?"), {sleutel}).rowsAffected ==
            0)
          db.Execute(QStringLiteral("INSERT INTO settings (\"key\", value) VALUES (?, 'T')"), {sleutel});
      }
    }
  }
}

}  // namespace brevanto
