/*
 * Finds the article or articles the window's pages work on, through the host or else the data
 * module's current row, and posts unsaved edits table by table, with parent rows ahead of the rows
 * that refer to them.
 */
#include "catalogue/options/U_ArtikelVensterHost.h"

#include "catalogue/options/U_Opties.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"

#include <QStringList>

namespace brevanto {

int HuidigArtikel() {
  if (!DataMod_Ord || !DataMod_Ord->Artikels_Table->Active() || DataMod_Ord->Artikels_Table->IsEmpty())
    return -1;
  return DataMod_Ord->Artikels_Table->FieldByName(QStringLiteral("Nummer")).AsInteger();
}

QList<int> GeselecteerdeArtikelen(TArtikelVensterHost* host) {
  if (host)
    return host->CreateListOfSelectedArticles();
  const int a = HuidigArtikel();
  return a < 0 ? QList<int>() : QList<int>{a};
}

void AlleBestandenPosten() {
  if (!DataMod_Ord)
    return;
  TBusyCursor busy;
  // The names stand in parent-first order: article, lines, then language rows, which carry the
  // article and line numbers.
  QStringList namen{QStringLiteral("Artikels_Table")};
  for (int n = 1; n <= kOptielijsten; ++n)
    namen << QStringLiteral("Artikeloptieregels%1_Table").arg(n);
  namen << QStringLiteral("Artikeldatumtijd_Table") << QStringLiteral("artikelafbbiblio_Table")
        << QStringLiteral("ArtikelenTalen_Table");
  for (int n = 1; n <= kOptielijsten; ++n)
    namen << QStringLiteral("Artikeloptieregels%1Talen_Table").arg(n);
  namen << QStringLiteral("ArtikeldatumtijdTalen_Table") << QStringLiteral("artikelafbbibliotalen_Table");
  for (const QString& naam : namen) {
    TDataSet* t = DataMod_Ord->Component(naam);
    // Posting outside edit or insert state is avoided, and a name without a component is passed
    // over.
    if (t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert))
      t->Post();
  }
}

}  // namespace brevanto
