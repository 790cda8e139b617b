// The data module's routines of the article record: whether a catalogue page
// exists, the article's type and its address in a shop.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "shopconfig/U_MultiShop.h"
#include "shopconfig/U_WebLinks.h"
#include "shopconfig/U_WebwinkelGroepID.h"

#include <optional>

namespace brevanto {

namespace {

// The level of a group tree table with that number, found by its key;
// nothing when the number is not above 0 or no row has it.
bool LevelGevonden(TMBTable* tabel, const char* sleutel, const TField& waarde) {
  if (!tabel || waarde.IsNull() || waarde.AsInteger() <= 0)
    return false;
  if (!tabel->Active())
    tabel->Open();
  return tabel->Locate(QString::fromLatin1(sleutel), {TDbValue(waarde.AsInteger())});
}

}  // namespace

bool TDataMod_Ord::BestaatExtraPaginaMetSpecifiekeMoederNr(int cNummer) {
  TBusyCursor busy;
  try {
    return !EDBDatabase.Connection()
                .Execute(QStringLiteral("SELECT Nummer FROM Cataloguspaginas WHERE Nummer = ?"), {TDbValue(cNummer)})
                .IsEmpty();
  } catch (const EDatabaseError&) {
    return false;
  }
}

bool TDataMod_Ord::IsArticleOfSpecificType(int cArticleType, tArticleTypes cType) {
  return cArticleType == static_cast<int>(cType);
}

bool TDataMod_Ord::IsArticleOfSpecificType(tArticleTypes cType, TDataSet* cDataSet) {
  TDataSet& ds = cDataSet ? *cDataSet : *Artikels_Table;
  return IsArticleOfSpecificType(ds.FieldByName(QStringLiteral("articletype")).AsInteger(), cType);
}

int TDataMod_Ord::GetTVLArticleTypeOfArticle(TDataSet* cDataSet) {
  TDataSet& ds = cDataSet ? *cDataSet : *Artikels_Table;
  const int soort = ds.FieldByName(QStringLiteral("articletype")).AsInteger();
  return soort >= atStandard && soort <= atSpreadsheet ? soort + 1 : 1;
}

void TDataMod_Ord::WeblinkVanArtikel(QString& Link) {
  Link.clear();
  // The program's shop list, or one of our own when it was never made (a
  // run without the main program's start).
  std::optional<TMultiShop> eigen;
  TMultiShop* shops = MultiShop;
  if (!shops)
    shops = &eigen.emplace();
  shops->CreateShopLists();
  QString shop;
  const QStringList& namen = *shops->ShopNamesList();
  if (namen.size() > 1) {
    ShowMessageDialog(QString(), 31068, QString(), QString(), kMsgKeuze, -1, QString(), false, 0, -1, -1, -1, -1,
                      &namen);
    const int keuze = LastDialogChoice - 101;
    if (keuze < 0 || keuze >= namen.size())
      return;  // cancelled
    shop = shops->ShopNrList()->at(keuze);
  }
  const QString host = WebwinkelHost(shop, false);

  TMBTable& art = *Artikels_Table;
  QString naam = art.FieldByName(QStringLiteral("Omschrijving")).AsString();
  const QString maat = art.FieldByName(QStringLiteral("Maat")).AsString();
  if (!maat.isEmpty())
    naam += QLatin1Char(' ') + maat;
  naam = SafeFileName(naam, QLatin1Char('-'));

  // Each level found gives its name, and the id of the deepest one found; a
  // level whose row is not found is left out.
  QString id = QStringLiteral("0");
  QString groep, categorie, subcategorie;
  if (LevelGevonden(ArtikelgroepenNG_Table, "Artikelgroepnr", art.FieldByName(QStringLiteral("Artikelgroep")))) {
    id = WebwinkelGroepID(wnArtikelgroep, art.FieldByName(QStringLiteral("Artikelgroep")).AsInteger());
    groep = ArtikelgroepenNG_Table->FieldByName(QStringLiteral("Omschrijving")).AsString();
  }
  if (LevelGevonden(CategorieenNG_Table, "Categorienr", art.FieldByName(QStringLiteral("Categorie")))) {
    id = WebwinkelGroepID(wnCategorie, art.FieldByName(QStringLiteral("Categorie")).AsInteger());
    categorie = CategorieenNG_Table->FieldByName(QStringLiteral("Categorie")).AsString();
  }
  if (LevelGevonden(SubcategorieenNG_Table, "Subcategorienr", art.FieldByName(QStringLiteral("Subcategorie")))) {
    id = WebwinkelGroepID(wnSubcategorie, art.FieldByName(QStringLiteral("Subcategorie")).AsInteger());
    subcategorie = SubcategorieenNG_Table->FieldByName(QStringLiteral("Omschrijving")).AsString();
  }
  Link = ArtikelWeblink(host, GetEOrders_Order_SSL(shop), art.FieldByName(QStringLiteral("Nummer")).AsInteger(), id,
                        groep, categorie, subcategorie, naam);
}

}  // namespace brevanto
