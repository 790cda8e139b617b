// The template, printer and line order of a sales document: the kind's
// setting, a shop's own template (kept with its "[admin_path]", passed over
// when its file is gone), the customer's template for invoices with its
// intra-community variant, the printers by kind, and the index names that
// order the lines read back by the order the engine gives.
#include "sales/U_VerkoopdocumentSjabloon.h"

#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "relations/U_DataMod_Print.h"
#include "sales/support/U_VerkoopTest.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

class DocumentSjabloon : public test::TVerkoopTest {
 protected:
  void SetUp() override {
    test::TVerkoopTest::SetUp();
    if (HasFatalFailure())
      return;
    verkoop = Verkoop("Bestelling");
    klant = Dm().Klanten_Table->FieldByName("Nummer").AsInteger();
    map = admin.Folder() + QStringLiteral("/documents");
    QDir().mkpath(map);
  }
  // A file in the administration's documents folder; its path as stored,
  // with the folder macro.
  QString Bestand(const QString& naam) {
    QFile f(map + QLatin1Char('/') + naam);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 }");
    return QStringLiteral("[admin_path]/documents/") + naam;
  }
  // Shop 3 with its own template of that type.
  void ShopSjabloon(int type, const QString& bestand) {
    if (Waarde("SELECT COUNT(*) FROM Catduplicates WHERE Nummer = 3").ToInt64() == 0)
      Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (3, 'Tweede winkel')");
    const TDbValue intnr = Waarde("SELECT Intnr FROM Catduplicates WHERE Nummer = 3");
    Db().Execute("INSERT INTO multishopdocs (shop, type, bestand) VALUES (?, ?, ?)", {intnr, type, bestand});
  }
  void SaleVanShop(const char* shop, int levering = 0) {
    Db().Execute("UPDATE Verkoophandelingen SET multishopnr = ?, Levering = ? WHERE Nummer = ?",
                 {QString::fromLatin1(shop), levering, verkoop});
  }
  int KlantSjabloon(const QString& document) {
    Db().Execute("INSERT INTO DocumentenBijz (Naam, Document) VALUES (?, ?)",
                 {QStringLiteral("eigen %1").arg(++documenten), document});
    return static_cast<int>(Waarde("SELECT MAX(Nummer) FROM DocumentenBijz").ToInt64());
  }
  QString Sjabloon(TVerkoopdocumentType soort, int factuur = -1) {
    return BasisbestandBepalen(Db(), soort, {verkoop, factuur});
  }

  TDataMod_Print print;
  int verkoop = -1;
  int klant = -1;
  int documenten = 0;
  QString map;
};

TEST_P(DocumentSjabloon, KindSettingThenTheShopsOwnTemplateKeptWithItsMacro) {
  const QString offerte = Bestand("offerte eigen.rtf");
  InstellingOpslaan("Sales_Quotation_BasicFile", offerte);
  EXPECT_EQ(Sjabloon(otPrijsofferte), offerte);

  const QString winkel = Bestand("winkel offerte.rtf");
  ShopSjabloon(1, winkel);
  SaleVanShop("3");
  EXPECT_EQ(Sjabloon(otPrijsofferte), winkel);
  // Another shop type of the same shop leaves the kind's setting.
  InstellingOpslaan("Sales_Confirmation_BasicFile", Bestand("bevestiging.rtf"));
  EXPECT_EQ(Sjabloon(otOrderbevestiging), QStringLiteral("[admin_path]/documents/bevestiging.rtf"));

  // The shop's file deleted: the kind's setting again.
  ASSERT_TRUE(QFile::remove(map + QStringLiteral("/winkel offerte.rtf")));
  EXPECT_EQ(Sjabloon(otPrijsofferte), offerte);
  // A shop the sale names that has no row, or a text that names none.
  SaleVanShop("9");
  EXPECT_EQ(Sjabloon(otPrijsofferte), offerte);
  SaleVanShop("abc");
  EXPECT_EQ(Sjabloon(otPrijsofferte), offerte);

  // The override alone, as the run asks it.
  EXPECT_EQ(MultishopSjabloonBepalen(Db(), QString(), 1, QStringLiteral("x.rtf")), QStringLiteral("x.rtf"));
  const QString picklijst = Bestand("winkel picklijst.rtf");
  ShopSjabloon(11, picklijst);
  EXPECT_EQ(MultishopSjabloonBepalen(Db(), QStringLiteral("3"), 11, QStringLiteral("x.rtf")), picklijst);
  SaleVanShop("3");
  EXPECT_EQ(Sjabloon(otGroupedPicklist), picklijst);
}

TEST_P(DocumentSjabloon, AShopTemplateThatIsNoFileOrWhoseMacroIsNotLeading) {
  const QString offerte = Bestand("offerte eigen.rtf");
  InstellingOpslaan("Sales_Quotation_BasicFile", offerte);
  SaleVanShop("3");
  // The macro expands only at the start: elsewhere it names no file.
  Bestand("midden.rtf");
  ShopSjabloon(1, QStringLiteral("x/[admin_path]/documents/midden.rtf"));
  EXPECT_EQ(Sjabloon(otPrijsofferte), offerte);
  // A folder is no template.
  QDir().mkpath(map + QStringLiteral("/map.rtf"));
  ShopSjabloon(2, QStringLiteral("[admin_path]/documents/map.rtf"));
  InstellingOpslaan("Sales_Confirmation_BasicFile", offerte);
  EXPECT_EQ(Sjabloon(otOrderbevestiging), offerte);
  // An empty template of the shop: the kind's setting.
  ShopSjabloon(3, QString());
  InstellingOpslaan("Sales_List_BasicFile", offerte);
  EXPECT_EQ(Sjabloon(otPicklijst), offerte);
}

TEST_P(DocumentSjabloon, OpeningATemplateStartsInTheLanguageFolder) {
  const QString gekozen = Bestand("gekozen.rtf");
  QString veld = QStringLiteral("oud.rtf");
  scope->CancelFileDialog();
  EXPECT_FALSE(SjabloonKiezen(veld));
  EXPECT_EQ(veld, QStringLiteral("oud.rtf"));
  scope->AnswerFileDialog({ExpandCompanyFolderMacro(gekozen)});
  ASSERT_TRUE(SjabloonKiezen(veld));
  // Inside the administration the field keeps the folder macro.
  EXPECT_EQ(QDir::cleanPath(ExpandCompanyFolderMacro(veld)), QDir::cleanPath(ExpandCompanyFolderMacro(gekozen)));
  EXPECT_TRUE(veld.startsWith(QStringLiteral("[admin_path]")));
  ASSERT_EQ(scope->FileDialogs().size(), 2);
  EXPECT_EQ(QDir::cleanPath(scope->FileDialogs().first().folder), QDir::cleanPath(GeefAdminDocumentenMap(true)));
}

TEST_P(DocumentSjabloon, GroupedPicklistDefaultAndKindsWithoutTemplate) {
  EXPECT_EQ(Sjabloon(otGroupedPicklist), QStringLiteral("[admin_path]\\documents\\nl\\picklistgrouped.rtf"));
  EXPECT_TRUE(Sjabloon(otArticleGroupedPicklist).isEmpty());
  EXPECT_TRUE(Sjabloon(otExtraDocument).isEmpty());
  const QString bon = Bestand("bon.rtf");
  InstellingOpslaan("Sales_POSInvoice_BasicFile", bon);
  // The till receipt takes no shop template.
  ShopSjabloon(5, Bestand("winkel factuur.rtf"));
  SaleVanShop("3");
  EXPECT_EQ(Sjabloon(otKassabon), bon);
}

TEST_P(DocumentSjabloon, CustomerTemplateBeatsTheShopsAndFollowsTheInvoiceForCopies) {
  const QString gewoon = Bestand("factuur gewoon.rtf");
  const QString intra = Bestand("factuur intra.rtf");
  InstellingOpslaan("Sales_Invoice_BasicFile", gewoon);
  InstellingOpslaan("Sales_Invoice_BasicFileIntraCom", intra);
  EXPECT_EQ(Sjabloon(otFactuur), gewoon);
  SaleVanShop("", 1);
  EXPECT_EQ(Sjabloon(otFactuur), intra);
  EXPECT_EQ(Sjabloon(otKassaFactuur), intra);

  // A shop's intra-community invoice, then the customer's own one above it.
  const QString winkelIntra = Bestand("winkel intra.rtf");
  ShopSjabloon(8, winkelIntra);
  SaleVanShop("3", 1);
  EXPECT_EQ(Sjabloon(otFactuur), winkelIntra);
  const QString eigen = Bestand("klant intra.rtf");
  Db().Execute("UPDATE Klanten SET FactIntra = ? WHERE Nummer = ?", {KlantSjabloon(eigen), klant});
  EXPECT_EQ(Sjabloon(otFactuur), eigen);
  // Not intra-community: the customer's ordinary field is empty, so the
  // setting (the shop has no ordinary invoice template).
  SaleVanShop("3", 0);
  EXPECT_EQ(Sjabloon(otFactuur), gewoon);

  // The customer's template row removed: an empty template, which the print
  // buttons refuse, never another one silently.
  const int weg = KlantSjabloon(Bestand("weg.rtf"));
  Db().Execute("UPDATE Klanten SET Fact = ? WHERE Nummer = ?", {weg, klant});
  Db().Execute("DELETE FROM DocumentenBijz WHERE Nummer = ?", {weg});
  EXPECT_TRUE(Sjabloon(otFactuur).isEmpty());

  // A copy follows its invoice's delivery, not the sale's as it stands now.
  const QString kopie = Bestand("kopie.rtf");
  const QString kopieIntra = Bestand("kopie intra.rtf");
  InstellingOpslaan("Sales_InvoiceCopy_BasicFile", kopie);
  InstellingOpslaan("Sales_InvoiceCopy_BasicFileIntraCom", kopieIntra);
  Db().Execute("INSERT INTO Factuur (Verkoophandelingnr, Factuurnummer, Levering) VALUES (?, 7, 1)", {verkoop});
  const int factuur = static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Factuur").ToInt64());
  SaleVanShop("", 0);
  EXPECT_EQ(Sjabloon(otCopieFactuur, factuur), kopieIntra);
  EXPECT_EQ(Sjabloon(otCopieFactuur), kopie);
  const QString herinnering = Bestand("herinnering intra.rtf");
  InstellingOpslaan("Sales_InvoiceReminder_BasicFileIntraCom", herinnering);
  EXPECT_EQ(Sjabloon(otFactuurHerinnering, factuur), herinnering);
  Db().Execute("UPDATE Klanten SET FactherinneringIntra = ? WHERE Nummer = ?", {KlantSjabloon(eigen), klant});
  EXPECT_EQ(Sjabloon(otFactuurHerinnering, factuur), eigen);
}

TEST_P(DocumentSjabloon, PrinterOfEachKind) {
  const std::pair<const char*, std::vector<TVerkoopdocumentType>> printers[] = {
      {"Sales_Quotation_Printer", {otPrijsofferte, otArticleGroupedPicklist, otExtraDocument}},
      {"Sales_Confirmation_Printer", {otOrderbevestiging}},
      {"Sales_List_Printer", {otPicklijst}},
      {"Sales_Deliverynote_Printer", {otAfleveringsbon}},
      {"Sales_Invoice_Printer", {otFactuur, otKassaFactuur}},
      {"Sales_InvoiceCopy_Printer", {otCopieFactuur}},
      {"Sales_InvoiceReminder_Printer", {otFactuurHerinnering}},
      {"Sales_POSInvoice_Printer", {otKassabon}}};
  for (const auto& [sleutel, soorten] : printers)
    InstellingOpslaan(QString::fromLatin1(sleutel), QStringLiteral("wachtrij-") + QString::fromLatin1(sleutel));
  InstellingNrOpslaanTekst(tInstellingNr::Sales_List_GroupedPicklistPrinter, QString(), QStringLiteral("gegroepeerd"));
  for (const auto& [sleutel, soorten] : printers)
    for (TVerkoopdocumentType s : soorten)
      EXPECT_EQ(PrinterBepalen(s), QStringLiteral("wachtrij-") + QString::fromLatin1(sleutel)) << int(s);
  EXPECT_EQ(PrinterBepalen(otGroupedPicklist), QStringLiteral("gegroepeerd"));
}

TEST_P(DocumentSjabloon, LineOrderBySettingsAndTheLinesReadInIt) {
  struct rGeval {
    int lijst, algemeen;
    TVerkoopdocumentType soort;
    int nummer;
    const char* verkoopIndex;
    const char* factuurIndex;
  };
  const rGeval gevallen[] = {
      {3, 1, otPicklijst, 2, "VHandelingVerkooprcode", "FReferentieVerkooprcode"},
      {3, 1, otGroupedPicklist, 2, "VHandelingVerkooprcode", "FReferentieVerkooprcode"},
      {3, 1, otFactuur, 1, "VHHandeling", "FactuurReferentieNummer"},
      {0, 3, otPicklijst, 3, "v2locatie", "f2locatie"},
      {4, 0, otPicklijst, 3, "v2locatie", "f2locatie"},
      {0, 0, otAfleveringsbon, 0, "VHandelingArtikelindex", "FReferentieArtikelIndex"},
      {1, 2, otPicklijst, 0, "VHandelingArtikelindex", "FReferentieArtikelIndex"},
  };
  for (const rGeval& g : gevallen) {
    InstellingOpslaan("Common_SalesList_SortArticles", QString::number(g.lijst));
    InstellingOpslaan("Common_Sales_SortArticles", QString::number(g.algemeen));
    const rRegelvolgorde v = SorteringZetten(g.soort, &Dm());
    EXPECT_EQ(v.Nummer, g.nummer) << g.lijst << " " << g.algemeen;
    EXPECT_EQ(v.VerkoopIndex, QString::fromLatin1(g.verkoopIndex));
    EXPECT_EQ(v.FactuurartikelIndex, QString::fromLatin1(g.factuurIndex));
    EXPECT_EQ(Dm().Verkoop_Table->IndexName(), v.VerkoopIndex);
    EXPECT_EQ(Dm().Factuurartikel_Table->IndexName(), v.FactuurartikelIndex);
  }

  // The order a query gets from an index name: line code, then location,
  // with the key breaking ties.
  const int a = NieuwArtikel("Appel");
  for (const auto& [code, locatie] : std::vector<std::pair<int, const char*>>{{3, "B"}, {1, "C"}, {2, "A"}, {1, "A"}})
    Db().Execute(
        "INSERT INTO Verkoop (Verkoophandelingnr, Artikelnr, Aantal, Verkoopregelcode, locatie) "
        "VALUES (?, ?, 1, ?, ?)",
        {verkoop, a, code, QString::fromLatin1(locatie)});
  auto volgorde = [&](const char* index, int kolom) {
    const TDbResult r = Db().Execute(
        QStringLiteral("SELECT r.Verkoopregelcode, r.locatie, r.Nummer FROM Verkoop r WHERE r.Verkoophandelingnr = ? "
                       "ORDER BY %1")
            .arg(IndexVolgordeSql(Db(), QStringLiteral("Verkoop"), QString::fromLatin1(index), QStringLiteral("r"))),
        {verkoop});
    QStringList uit;
    for (const TDbRow& rij : r.rows)
      uit << rij[kolom].ToText();
    return uit.join(QLatin1Char(' '));
  };
  EXPECT_EQ(volgorde("VHandelingVerkooprcode", 0), QStringLiteral("1 1 2 3"));
  EXPECT_EQ(volgorde("v2locatie", 1), QStringLiteral("A A B C"));
  // Ties and a plain index fall back on the key: the order of entry.
  const QString nummers = volgorde("VHHandeling", 2);
  QStringList gesorteerd = nummers.split(QLatin1Char(' '));
  std::sort(gesorteerd.begin(), gesorteerd.end(),
            [](const QString& x, const QString& y) { return x.toInt() < y.toInt(); });
  EXPECT_EQ(nummers, gesorteerd.join(QLatin1Char(' ')));
  EXPECT_EQ(volgorde("bestaat niet", 2), nummers);
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentSjabloon, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
