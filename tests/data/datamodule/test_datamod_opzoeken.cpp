// The data module's lookups on a real administration, on both engines: the
// till's per-scan searches (barcode, article code, customer and employee
// card), the positioning routines, publication marks, next codes, shortcut
// articles, archiving, picture files, administrative articles, the base
// country, and the article and VAT lookups that sales lines ask.
#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/datamodule/U_PublicatieStatus.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NotBuiltYet.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Base for both suites here. Each test gets an opened administration through Dm() and its database
// through Db(). Tests set rows up in SQL, call a lookup or an action, and read the outcome back in
// SQL, so that a wrong value in a table component cannot vouch for itself.
class DataModOpzoeken : public test::TDataModTest {
 protected:
  // Hides the base class's Waarde, which returns the database value itself. An int has no room for
  // NULL, so a test that must see NULL or read a boolean calls TDataModTest::Waarde by its full
  // name.
  int Waarde(const QString& sql, const QList<TDbValue>& params = {}) {
    return static_cast<int>(Db().Execute(sql, params).Scalar().ToInt64());
  }
  int Artikel(const QString& omschrijving, const QList<QPair<QString, TDbValue>>& velden = {}) {
    return NieuwArtikel(omschrijving, velden);
  }
};

TEST_P(DataModOpzoeken, AnOpenedAdministrationHasItsSurchargeArticleInTheAdministrativeGroup) {
  // The group is found by its BetaalBezorgWijzen flag, not by its name; the name is checked
  // separately. The number must be above zero before the later comparisons mean anything.
  const int groep = Waarde("SELECT Artikelgroepnr FROM Artikelgroepen WHERE BetaalBezorgWijzen = TRUE");
  ASSERT_GT(groep, 0);
  EXPECT_EQ(Db().Execute("SELECT Omschrijving FROM Artikelgroepen WHERE Artikelgroepnr = ?", {groep}).Scalar().ToText(),
            "Administratief");
  const TDbResult r =
      Db().Execute("SELECT Nummer, Artikelgroep, OpnemenInWebshop FROM Artikels WHERE Omschrijving = 'Ordertoeslag'");
  // The row count is asserted before any cell is read, because indexing rows[0] of an empty result
  // would crash the run instead of failing the test.
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0][1].ToInt64(), groep);
  EXPECT_FALSE(r.rows[0][2].ToBool()) << "not for the shop";

  // A second opening finds both again; nothing is made twice.
  Dm().BestandenSluiten(false);
  ASSERT_TRUE(Dm().BestandenOpenen(false, false));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelgroepen WHERE BetaalBezorgWijzen = TRUE"), 1);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE Omschrijving = 'Ordertoeslag'"), 1);
  // The indexes the lookups search by exist, also when a database lacked them.
  Db().DropIndex("Artikelbarcodes", "ZoekBarcode");
  Dm().BestandenSluiten(false);
  ASSERT_TRUE(Dm().BestandenOpenen(false, false));
  // Only the first index was dropped above; the other six are checked as present after opening.
  // The first pair is spelled out so that the compiler can deduce the element type for the bare
  // braces that follow.
  for (const auto& [tabel, index] : {std::pair{"Artikelbarcodes", "ZoekBarcode"},
                                     {"Klanten", "ZoekBarcode"},
                                     {"Verkoophandelingen", "ZoekIntegratorID"},
                                     {"Inkoophandelingen", "ZoekInkoopcode"},
                                     {"Factuur", "ZoekDatum"},
                                     {"Verkoophandelingen", "ZoekNogBehandelen"},
                                     {"Inkoophandelingen", "ZoekNogBehandelen"}})
    EXPECT_TRUE(Db().IndexExists(tabel, index)) << tabel;
}

// The surcharge article in a given interface language: the program's own
// translation files, "LanguageCode" as the workstation keeps it.
class DataModToeslagTaal : public DataModOpzoeken {
 protected:
  // Undoes what OpenenIn set up: the translator, the stored LanguageCode and the language strings.
  // Without this a following test could start in the language this one ended in. The base class
  // closes down last, after the language is neutral again.
  void TearDown() override {
    InternationaliseerderVrijgeven();
    LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QString());
    LokaleIniCacheWissen();
    HuidigeTaal.clear();
    HuidigeTaalISO.clear();
    GekozenTaal.clear();
    DataModOpzoeken::TearDown();
  }
  // The administration opened again with the program in that language.
  void OpenenIn(const QString& taal) {
    InternationaliseerderVrijgeven();
    HuidigeTaal.clear();
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), taal));
    test::InstallShippedFiles();
    InternationaliseerderAanmaken();
    Dm().BestandenSluiten(false);
    ASSERT_TRUE(Dm().BestandenOpenen(false, false));
  }
  // Number, description and kind of the articles of the administrative group.
  QList<QPair<int, QString>> Administratief(QList<TDbValue>* soorten = nullptr) {
    const TDbResult r = Db().Execute(
        "SELECT a.Nummer, a.Omschrijving, a.admintype FROM Artikels a JOIN Artikelgroepen g ON g.Artikelgroepnr = "
        "a.Artikelgroep WHERE g.BetaalBezorgWijzen = TRUE ORDER BY a.Nummer");
    QList<QPair<int, QString>> uit;
    for (const TDbRow& rij : r.rows) {
      uit << qMakePair(static_cast<int>(rij[0].ToInt64()), rij[1].ToText());
      if (soorten)
        *soorten << rij[2];
    }
    return uit;
  }
  int Groep() { return Waarde("SELECT Artikelgroepnr FROM Artikelgroepen WHERE BetaalBezorgWijzen = TRUE"); }
};

TEST_P(DataModToeslagTaal, OneSurchargeArticleWhateverTheLanguage) {
  // Made in Dutch at the first opening, with its kind.
  QList<TDbValue> soorten;
  const auto nl = Administratief(&soorten);
  // One entry is asserted before nl[0] is read. The kind of a surcharge article is 3 in admintype,
  // and that number, not the description, is what must survive a change of language.
  ASSERT_EQ(nl.size(), 1);
  EXPECT_EQ(nl[0].second, "Ordertoeslag");
  EXPECT_EQ(soorten.value(0).ToInt64(), 3);
  ASSERT_EQ(WoordSnelVertalen("Ordertoeslag"), "Ordertoeslag");

  // Started in English: the same article, nothing added; started in Dutch
  // again: still the one.
  OpenenIn("E");
  // Guards the next check: if the translation were not loaded, English would look for the Dutch
  // name too and finding the same article would prove nothing.
  ASSERT_EQ(WoordSnelVertalen("Ordertoeslag"), "Order surcharge") << "the shipped translation is in use";
  // Compares number and description together, so an article deleted and made again under the same
  // name would fail here as well.
  EXPECT_EQ(Administratief(), nl);
  OpenenIn("N");
  EXPECT_EQ(Administratief(), nl);
}

// Four situations follow each other on one database, each built from what the previous one left:
// two candidates without a kind, a repeated start in Dutch, only the English candidate, and none
// at all. The ordinary article outside the group stays throughout and must never be taken for the
// surcharge.
TEST_P(DataModToeslagTaal, SurchargeArticlesMadeBeforeTheyHadAKind) {
  const int groep = Groep();
  const int eerste = Administratief().value(0).first;
  ASSERT_GT(eerste, 0);
  // What earlier versions left: no kind, a second one from a start in
  // English, and an ordinary article of that name outside the group.
  Db().Execute("UPDATE Artikels SET admintype = NULL");
  const int tweede = NieuwArtikel("Order surcharge", {{"Artikelgroep", groep}, {"OpnemenInWebshop", false}});
  const int gewoon = NieuwArtikel("Ordertoeslag");
  // Oldest is judged by article number here, so the test first makes sure that the Dutch article
  // has the lower one.
  ASSERT_LT(eerste, tweede);

  // Two of them: the oldest becomes the surcharge, in either language.
  OpenenIn("E");
  QList<TDbValue> soorten;
  // Descriptions stay as they were: the English start marks the Dutch article as the surcharge but
  // does not rename it.
  EXPECT_EQ(Administratief(&soorten),
            (QList<QPair<int, QString>>{{eerste, "Ordertoeslag"}, {tweede, "Order surcharge"}}));
  ASSERT_EQ(soorten.size(), 2);
  EXPECT_EQ(soorten[0].ToInt64(), 3);
  EXPECT_TRUE(soorten[1].IsNull()) << "the younger one keeps no kind";
  // The ordinary article has the right name but lies outside the administrative group, so it gets
  // no kind.
  EXPECT_TRUE(TDataModTest::Waarde("SELECT admintype FROM Artikels WHERE Nummer = ?", {gewoon}).IsNull());
  OpenenIn("N");
  // A further opening must neither mark a second article nor move the mark to the other one.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE admintype = 3"), 1);
  EXPECT_EQ(Waarde("SELECT Nummer FROM Artikels WHERE admintype = 3"), eerste);

  // Only the English one, without kind, seen by a start in Dutch: it is the
  // surcharge; no Dutch one is made beside it.
  Db().Execute("DELETE FROM Artikels WHERE Nummer = ?", {eerste});
  // The kinds are cleared again so that the English article is found as a candidate rather than by
  // a mark already set.
  Db().Execute("UPDATE Artikels SET admintype = NULL");
  OpenenIn("N");
  EXPECT_EQ(Administratief(), (QList<QPair<int, QString>>{{tweede, "Order surcharge"}}));
  EXPECT_EQ(Waarde("SELECT admintype FROM Artikels WHERE Nummer = ?", {tweede}), 3);

  // None at all, in English: one is made under the translated name, with
  // its kind, outside the shop.
  Db().Execute("DELETE FROM Artikels WHERE Nummer = ?", {tweede});
  // The administrative group is now empty while the ordinary "Ordertoeslag" still exists, so an
  // article made here shows that the ordinary one was not adopted.
  OpenenIn("E");
  soorten.clear();
  const auto nieuw = Administratief(&soorten);
  ASSERT_EQ(nieuw.size(), 1);
  EXPECT_EQ(nieuw[0].second, "Order surcharge");
  EXPECT_EQ(soorten.value(0).ToInt64(), 3);
  EXPECT_FALSE(
      TDataModTest::Waarde("SELECT OpnemenInWebshop FROM Artikels WHERE Nummer = ?", {nieuw[0].first}).ToBool());
  // Still one article with the Dutch name, so the new one was made under the translated name only.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE Omschrijving = 'Ordertoeslag'"), 1) << "the ordinary one";
}

// Parameters are not inherited along with the fixture: the derived suite needs its own
// instantiation, and running it does not repeat the tests of DataModOpzoeken. Each test in it runs
// once per engine.
INSTANTIATE_TEST_SUITE_P(Engines, DataModToeslagTaal, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

TEST_P(DataModOpzoeken, ScannedAndTypedCodesFindTheirArticleCustomerAndEmployee) {
  const int a = Artikel("Appel", {{"Barcode", "8710000000001"}, {"Artikelcode", "A-1"}, {"Artikelcode2", "X1"}});
  // Its shortcut copies the mother's barcode and codes.
  Artikel("Appel snelkoppeling", {{"Barcode", "8710000000001"},
                                  {"Artikelcode", "A-1"},
                                  {"Artikelcode2", "X1"},
                                  {"IsSnelkoppeling", true},
                                  {"Snelkoppeling", a}});
  Artikel("Alleen snelkoppeling", {{"Barcode", "8710000000077"}, {"IsSnelkoppeling", true}, {"Snelkoppeling", a}});
  // Group -2 is the archive. An article there keeps its barcode, but the search must act as if the
  // code were unknown.
  const int z = Artikel("Gearchiveerd", {{"Barcode", "8710000000099"}, {"Artikelgroep", -2}});
  // A code that a shortcut carries as its first code and a normal article as
  // its second.
  Artikel("Kortweg", {{"Artikelcode", "DUBBEL"}, {"IsSnelkoppeling", true}, {"Snelkoppeling", a}});
  // Searching "DUBBEL" must pass over the shortcut, although its match is on the first code, and
  // go on to the second code, where this article is found.
  const int b = Artikel("Bes", {{"Artikelcode2", "DUBBEL"}});
  Db().Execute("INSERT INTO Artikelbarcodes (Artikelnr, Barcode) VALUES (?, 'EXTRA123'), (?, 'EXTRAZ')", {a, z});
  Db().Execute("INSERT INTO Klanten (Bedrijfsnaam, Barcode) VALUES ('Klant', 'K0042')");
  const int klant = Waarde("SELECT Nummer FROM Klanten WHERE Barcode = 'K0042'");
  Db().Execute("INSERT INTO Werknemers (Nummer, Barcode) VALUES (7, 'W77')");

  struct rGeval {
    QString code;
    int artikel;
  };
  // Three hundred characters, far longer than a real code: the lookups must answer -1 for it like
  // for any unknown code, on both engines.
  const QString lang(300, QLatin1Char('9'));
  // A scanner may send one character more than was stored. For "87100000000015" dropping the last
  // character leaves "8710000000001", the stored barcode of a. The last entries hold a quote and
  // SQL wildcards, which must be compared as plain text: "%" would otherwise match everything.
  const rGeval gevallen[] = {
      {"8710000000001", a},   // the main barcode
      {"87100000000015", a},  // with a check character
      {"EXTRA123", a},        // an extra barcode
      {"EXTRA1234", a},       // an extra barcode with a check character
      {"8710000000077", -1},  // only a shortcut carries it
      {"8710000000099", -1},  // only an archived article carries it
      {"EXTRAZ", -1},         // the extra barcode of an archived article
      {"", -1},
      {"8", -1},
      {"x'; DROP TABLE Artikels; --", -1},
      {"%", -1},
      {"__", -1},
      {lang, -1},
  };
  for (const rGeval& g : gevallen) {
    EXPECT_EQ(Dm().ArtikelMetBarcode(g.code), g.artikel) << g.code.left(40).toStdString();
    if (g.artikel != -1) {
      // After a hit the search table stands on the found article, so its other fields can be read
      // without a second lookup.
      EXPECT_EQ(Dm().ArtikelbestandBarcodeZoeken_Table->FieldByName("Nummer").AsInteger(), g.artikel);
    }
  }
  // The six articles made above plus the surcharge article that opening the administration makes:
  // 6 + 1 = 7.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels"), 7) << "nothing written, nothing dropped";

  // Unlike extra barcodes, article codes ignore case: "a-1" finds "A-1" and "x1" finds the second
  // code "X1".
  const rGeval codes[] = {{"A-1", a}, {"a-1", a}, {"x1", a}, {"DUBBEL", b}, {"", -1}, {"%", -1}, {lang, -1}};
  for (const rGeval& g : codes)
    EXPECT_EQ(Dm().ArtikelMetArtikelcode(g.code), g.artikel) << g.code.left(40).toStdString();
  // "EXTRA123" is known only as a barcode and "dubbel" only as an article code, so the two calls
  // cover both halves of the combined lookup.
  EXPECT_EQ(Dm().ArticleByBarcodeOrArticlecode("EXTRA123"), a);
  EXPECT_EQ(Dm().ArticleByBarcodeOrArticlecode("dubbel"), b);

  EXPECT_EQ(Dm().KlantMetBarcode("K0042"), klant);
  EXPECT_EQ(Dm().KlantMetBarcode("K00427"), klant) << "one extra trailing character";
  EXPECT_EQ(Dm().KlantMetBarcode("K9"), -1);
  EXPECT_EQ(Dm().EmployeeByBarcode("W77"), 7);
  EXPECT_EQ(Dm().EmployeeByBarcode("W"), -1);

  // A code too short to be one never opens the search table.
  Dm().ArtikelbestandBarcodeZoeken_Table->Close();
  EXPECT_EQ(Dm().ArtikelMetBarcode("8"), -1);
  EXPECT_FALSE(Dm().ArtikelbestandBarcodeZoeken_Table->Active());
}

// Case is significant for extra barcodes on either engine, and the checks below hold that also
// when a trailing character is dropped. Were the comparison loose, a scan could sell the wrong one
// of two articles.
TEST_P(DataModOpzoeken, ExtraBarcodesMatchExactlyCaseIncluded) {
  // Two articles whose extra barcodes differ only in case, a third whose
  // spelling belongs to an archived article only.
  const int groot = Artikel("Groot");
  const int klein = Artikel("Klein");
  const int archief = Artikel("Archief", {{"Artikelgroep", -2}});
  Db().Execute(
      "INSERT INTO Artikelbarcodes (Artikelnr, Barcode) VALUES (?, 'EXTRA-ABC'), (?, 'EXTRA-abc'), "
      "(?, 'Zoek-Me'), (?, 'ZOEK-ME')",
      {groot, klein, archief, groot});
  // "EXTRA-abc7" matches nothing as it stands; without the 7 it is "EXTRA-abc" and gives klein,
  // not groot, so the shortened search keeps case too. "Zoek-Me" gives -1 although groot has
  // "ZOEK-ME".
  const struct {
    const char* code;
    int artikel;
  } gevallen[] = {
      {"EXTRA-ABC", groot},                      // pass 3, exact
      {"EXTRA-abc", klein},                      // pass 3, exact, the other spelling
      {"EXTRA-ABC7", groot},                     // pass 4: a check character added
      {"EXTRA-abc7", klein}, {"extra-abc", -1},  // no article has this spelling
      {"Extra-Abc", -1},     {"Zoek-Me", -1},    // its exact spelling is archived; another spelling does not stand in
      {"ZOEK-ME", groot},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(Dm().ArtikelMetBarcode(g.code), g.artikel) << g.code;
    if (g.artikel != -1) {
      EXPECT_EQ(Dm().ArtikelbestandBarcodeZoeken_Table->FieldByName("Nummer").AsInteger(), g.artikel) << g.code;
    }
  }
  EXPECT_EQ(Dm().ArticleByBarcodeOrArticlecode("EXTRA-abc"), klein);
}

// Filtering is left to the database as a condition, with no handler called per row. What matters
// to callers is that the archive stays out of both Locate and SelecteerArtikel until a search text
// is set.
TEST_P(DataModOpzoeken, TheRecordFiltersAreConditionsOfTheirComponents) {
  const int zichtbaar = Artikel("Zichtbaar");
  const int archief = Artikel("Zarchief", {{"Artikelgroep", -2}});
  TMBTable& artikels = *Dm().Artikels_Table;
  EXPECT_FALSE(artikels.OnFilterRecord) << "the engine filters: no row goes through a callback";
  EXPECT_FALSE(Dm().ArtikelbestandBarcodeZoeken_Table->OnFilterRecord);
  EXPECT_FALSE(artikels.FilterCondition().isEmpty());
  artikels.Refresh();
  EXPECT_TRUE(artikels.Locate("Nummer", {zichtbaar}));
  EXPECT_FALSE(artikels.Locate("Nummer", {archief})) << "the archive is hidden";
  EXPECT_FALSE(Dm().SelecteerArtikel(archief));
  // A search text lets the archive through; an empty one hides it again.
  Dm().ArtikelsFilterZetten("Omschrijving = 'Z*'");
  EXPECT_TRUE(artikels.Locate("Nummer", {archief}));
  Dm().ArtikelsFilterZetten(QString());
  EXPECT_FALSE(artikels.Locate("Nummer", {archief}));

  // A NULL in verwijderd counts as not deleted. In SQL a plain comparison with FALSE is not true
  // for NULL, so such a condition would lose C.
  Db().Execute("INSERT INTO kassahoofdcassieres (code, verwijderd) VALUES ('A', FALSE), ('B', TRUE), ('C', NULL)");
  TMBTable& kassa = *Dm().KassaHoofdcassieres_Table;
  // The rows were inserted with SQL beside the component, so it must read them again before the
  // walk.
  kassa.Refresh();
  QStringList codes;
  for (kassa.First(); !kassa.Eof(); kassa.Next())
    codes << kassa.FieldByName("code").AsString();
  EXPECT_EQ(codes, QStringList({"A", "C"}));
}

TEST_P(DataModOpzoeken, PositioningRoutinesAndTheSearchText) {
  const int a = Artikel("Peer");
  const int b = Artikel("Pruim");
  TMBTable& artikels = *Dm().Artikels_Table;
  artikels.Refresh();
  // Puts the table on a known row first; otherwise the check after the call with -1 could not tell
  // an unmoved table from one that happened to stand there.
  ASSERT_TRUE(Dm().SelecteerArtikel(b));
  EXPECT_FALSE(Dm().SelecteerArtikel(-1));
  EXPECT_EQ(artikels.FieldByName("Nummer").AsInteger(), b) << "-1 leaves the table where it was";
  // An article outside the screens' range is reached by cancelling it.
  artikels.SetRange({QStringLiteral("Pruim")}, {QStringLiteral("Pruim")});
  EXPECT_TRUE(Dm().SelecteerArtikel(a));
  EXPECT_FALSE(artikels.HasRange());
  EXPECT_FALSE(Dm().SelecteerArtikel(999999));
  // The NG table is positioned apart from Artikels_Table and follows the same rule for -1.
  EXPECT_TRUE(Dm().SelecteerArtikelInNG(a));
  EXPECT_EQ(Dm().ArtikelBestandNG_Table->FieldByName("Nummer").AsInteger(), a);
  EXPECT_FALSE(Dm().SelecteerArtikelInNG(-1));

  // An article without a row in artikelzoekindex counts as empty and reads as an empty text, so
  // callers need not make the row first.
  EXPECT_TRUE(Dm().ArtikelzoekindexIsLeeg(a));
  EXPECT_EQ(Dm().ArtikelzoekindexGet(a), "");
  Dm().ArtikelzoekindexSet(a, "peer conference");
  EXPECT_FALSE(Dm().ArtikelzoekindexIsLeeg(a));
  Dm().ArtikelzoekindexSet(a, "peer doyenne");
  EXPECT_EQ(Dm().ArtikelzoekindexGet(a), "peer doyenne");
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikelzoekindex"), 1) << "a second set changes the row";
}

TEST_P(DataModOpzoeken, PublicationMarksFollowTheirRules) {
  struct rGeval {
    int status;
    bool gepubliceerd;
    int wordt;
  };
  // Publishing leads to 2 from both 1 and 3. Withdrawing turns 2 into 3, but leaves 1 and 3 as
  // they are: an article that was never at 2 has nothing to withdraw.
  const rGeval gevallen[] = {{1, false, 1}, {1, true, 2}, {2, false, 3}, {3, false, 3}, {3, true, 2}};
  TMBTable& t = *Dm().ArtikelBestandNG_Table;
  for (const rGeval& g : gevallen) {
    const int a =
        Artikel(QStringLiteral("Status %1 %2").arg(g.status).arg(g.gepubliceerd), {{"PublicatieStatus", g.status}});
    SetPublicatieStatus(t, spstArtikelen, a, g.gepubliceerd);
    EXPECT_EQ(Waarde("SELECT PublicatieStatus FROM Artikels WHERE Nummer = ?", {a}), g.wordt)
        << g.status << " " << g.gepubliceerd;
    // The flag is raised at most during the call; it must be down again afterwards, or later edits
    // would be taken for part of the marking.
    EXPECT_FALSE(Dm().PublicatieStatusAanHetZetten);
  }
  // A group stamped within ten seconds is left; eleven seconds later it is stamped.
  Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde, editedon) VALUES ('Vers', 1, ?), ('Oud', 2, ?)",
               {QDateTime::currentDateTime().addSecs(-5), QDateTime::currentDateTime().addSecs(-11)});
  TMBTable& groepen = *Dm().ArtikelgroepenNG_Table;
  for (const auto& [naam, gestempeld] : {std::pair{"Vers", false}, {"Oud", true}}) {
    // The table is read again and positioned on the group, since SetPublicatieStatus without an
    // article number works on the current row.
    groepen.Refresh();
    ASSERT_TRUE(groepen.Locate("Omschrijving", {QString::fromLatin1(naam)}));
    // The old time is read through the same field as the new one, so rounding by the engine cannot
    // look like a new stamp.
    const QDateTime voor = groepen.FieldByName("editedon").AsDateTime();
    SetPublicatieStatus(groepen, spstArtikelgroepen);
    groepen.Refresh();
    ASSERT_TRUE(groepen.Locate("Omschrijving", {QString::fromLatin1(naam)}));
    EXPECT_EQ(groepen.FieldByName("editedon").AsDateTime() != voor, gestempeld) << naam;
  }
}

TEST_P(DataModOpzoeken, NextSalesAndPurchaseCodes) {
  // With nothing stored numbering starts at 1. The first argument chooses between the code of a
  // whole sale and that of a line within one; in the second case the number says which sale.
  EXPECT_EQ(Dm().NieuweVerkoopcode(false, 0), 1);
  EXPECT_EQ(Dm().NieuweVerkoopcode(true, 12), 1);
  Db().Execute("INSERT INTO Verkoop (Verkoophandelingnr, Verkoopregelcode) VALUES (12, 4), (13, 9)");
  EXPECT_EQ(Dm().NieuweVerkoopcode(true, 12), 5);
  // Codes 1, 2 and 5: the candidate comes from the last row in key order.
  EXPECT_EQ(Dm().NieuweInkoopcode(false, 0), 1);
  Db().Execute("INSERT INTO Inkoophandelingen (Nummer, Inkoopcode) VALUES (1, 1), (2, 5), (3, 2)");
  // Rows 1, 2 and 3 hold 1, 5 and 2. The last row gives 2 + 1 = 3, which is free. Taking the
  // highest code instead would have given 6.
  EXPECT_EQ(Dm().NieuweInkoopcode(false, 0), 3) << "the last row holds 2";
  Db().Execute("UPDATE Inkoophandelingen SET Inkoopcode = 4 WHERE Nummer = 1");
  Db().Execute("UPDATE Inkoophandelingen SET Inkoopcode = 3 WHERE Nummer = 3");
  // The rows now hold 4, 5 and 3. The candidate 3 + 1 = 4 is taken, so is 5, and counting on ends
  // at 6.
  EXPECT_EQ(Dm().NieuweInkoopcode(false, 0), 6) << "4 and 5 are taken after 3";
  Db().Execute("INSERT INTO Inkoop (Inkoophandelingnr, Inkoopregelcode) VALUES (3, 1), (3, 2)");
  EXPECT_EQ(Dm().NieuweInkoopcode(true, 3), 3);
  EXPECT_EQ(Dm().NieuweInkoopcode(true, 9), 1);
}

TEST_P(DataModOpzoeken, ShortcutsFollowTheirMotherAndArchivingRemovesThem) {
  // Decimal takes ten-thousandths, so 125000 is a price of 12.5, the value looked for in the
  // shortcuts below.
  const int moeder = Artikel("Moeder", {{"Prijs", TDbValue::Decimal(125000)}, {"Barcode", "111"}, {"Artikelgroep", 3}});
  QList<int> kinderen;
  for (int i = 0; i < 3; ++i)
    kinderen << Artikel(QStringLiteral("Kind %1").arg(i), {{"IsSnelkoppeling", true}, {"Snelkoppeling", moeder}});
  // Emptied so that the checks below can tell which of the two calls fills it.
  Db().Execute("UPDATE Artikels SET snelkopmoeder = NULL");

  Dm().UpdateVeldenVanSnelkoppelingen(0);
  EXPECT_EQ(
      Waarde("SELECT COUNT(*) FROM Artikels WHERE Snelkoppeling = ? AND Barcode = '111' AND Prijs = 12.5", {moeder}),
      3);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE snelkopmoeder IS NOT NULL"), 0) << "0 leaves snelkopmoeder";
  // With -1 snelkopmoeder is filled as well: a shortcut gets its mother's number and the mother
  // gets her own, so that one value holds the whole family together.
  Dm().UpdateVeldenVanSnelkoppelingen(-1);
  EXPECT_EQ(Waarde("SELECT snelkopmoeder FROM Artikels WHERE Nummer = ?", {kinderen[1]}), moeder);
  EXPECT_EQ(Waarde("SELECT snelkopmoeder FROM Artikels WHERE Nummer = ?", {moeder}), moeder);

  // Deferred: switched off, changes noted, then one update of all.
  Db().Execute("UPDATE Artikels SET Omschrijving = 'Moeder nieuw', Barcode = '222' WHERE Nummer = ?", {moeder});
  // Mode 2 starts holding updates back and mode 1 ends that and carries them out. A change made in
  // between must be noted with UpdateWachterijSnelkoppelingen; until mode 1 the shortcuts keep the
  // old barcode, which is why only the mother counts at first.
  Dm().UpdateSnelkoppelingen(-1, 2);
  Dm().UpdateWachterijSnelkoppelingen(moeder);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE Barcode = '222'"), 1) << "nothing yet";
  Dm().UpdateSnelkoppelingen(-1, 1);
  // The mother and her three shortcuts make four.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE Barcode = '222'"), 4);
  EXPECT_FALSE(Dm().WachtrijUpdateSnelkoppelingen);
  // Mode 0 updates the shortcuts of this one mother at once, without the queue.
  Dm().UpdateSnelkoppelingen(moeder, 0);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE Omschrijving = 'Moeder nieuw'"), 4);

  TMBTable& artikels = *Dm().Artikels_Table;
  artikels.Refresh();
  // ArtikelArchiveren takes no argument and works on the row where Artikels_Table stands. The
  // table is refreshed and positioned first, since the changes above went past it in SQL.
  ASSERT_TRUE(Dm().SelecteerArtikel(moeder));
  Dm().ArtikelArchiveren();
  const TDbResult r = Db().Execute(
      "SELECT Artikelgroep, Categorie, Subcategorie, OpnemenInWebShop FROM Artikels WHERE Nummer = ?", {moeder});
  ASSERT_EQ(r.rows.size(), 1u);
  // Archiving moves the article to group -2 and empties its categories. The row itself stays, so
  // its number remains valid for older sales.
  EXPECT_EQ(r.rows[0][0].ToInt64(), -2);
  EXPECT_TRUE(r.rows[0][1].IsNull());
  EXPECT_TRUE(r.rows[0][2].IsNull());
  EXPECT_FALSE(r.rows[0][3].ToBool());
  // No article refers to the mother any more: shortcuts are not kept along with an archived
  // article.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels WHERE Snelkoppeling = ?", {moeder}), 0);
}

TEST_P(DataModOpzoeken, PictureFilesAreFoundAndDeletedInsideTheirFolder) {
  QTemporaryDir dir;
  // The picture folder lies one level below the temporary one, so that there is a real file
  // outside it that a wrong path could reach.
  const QString map = dir.filePath("afb");
  QDir().mkpath(map);
  const auto maak = [](const QString& pad) {
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  };
  maak(map + "/12.png");
  maak(map + "/12.jpg");
  maak(map + "/12.svg");
  maak(dir.filePath("geheim.jpg"));
  // A plain name inside the folder that leads outside it: checking the name for path parts is not
  // enough here, the target has to be looked at.
  QFile::link(dir.filePath("geheim.jpg"), map + "/link.jpg");
  EXPECT_EQ(Dm().GeefTeOpenenAfbeeldingsnaam(map, "12"), QDir(map).filePath("12.jpg")) << "jpg before png";
  EXPECT_EQ(Dm().GeefTeOpenenAfbeeldingsnaam(map, "13"), "");
  // The relative and the absolute way out both give an empty name, the same answer as for a
  // picture that does not exist.
  EXPECT_EQ(Dm().GeefTeOpenenAfbeeldingsnaam(map, "../geheim"), "");
  EXPECT_EQ(Dm().GeefTeOpenenAfbeeldingsnaam(map, dir.filePath("geheim")), "");
  EXPECT_EQ(Dm().GeefTeOpenenAfbeeldingsnaam(map, "link"), "") << "a link out of the folder";
  Dm().VerwijderAfbeelding(map, "../geheim");
  EXPECT_TRUE(QFile::exists(dir.filePath("geheim.jpg")));
  Dm().VerwijderAfbeelding(map, "link");
  EXPECT_TRUE(QFile::exists(dir.filePath("geheim.jpg"))) << "the link goes, not what it points at";
  // One call removes every picture of that name, here the jpg, png and svg, not only the one that
  // would be opened.
  Dm().VerwijderAfbeelding(map, "12");
  Dm().VerwijderAfbeelding(map, "12");  // absent files: no error
  // The listing includes links to existing files, so an empty folder also proves that link.jpg
  // itself was removed.
  EXPECT_TRUE(QDir(map).entryList(QDir::Files).isEmpty());
}

TEST_P(DataModOpzoeken, TheBaseCountryFollowsTheCurrencyTable) {
  // Without a base currency row the country falls back to NL.
  EXPECT_EQ(Dm().BasisISO, "NL") << "no base currency";
  TMBTable& valuta = *Dm().Valuta_Table;
  valuta.Append();
  valuta.FieldByName("Land").SetAsString("Belgie");
  valuta.FieldByName("Valuta").SetAsString("EUR");
  valuta.FieldByName("ISOLandcode").SetAsString("BE");
  valuta.FieldByName("Basisvaluta").SetAsBoolean(true);
  valuta.Post();
  EXPECT_EQ(Dm().BasisISO, "BE") << "after the post, through the table's event";
  // The argument chooses the form: true gives the symbol, false the code as stored in Valuta.
  EXPECT_EQ(GeefBasisValuta(true), "€");
  EXPECT_EQ(GeefBasisValuta(false), "EUR");
  // A value that occurs nowhere in the table, so that "BE" after the opening can only have been
  // read again from the base currency row.
  Dm().BasisISO = "XX";
  valuta.Close();
  valuta.Open();
  EXPECT_EQ(Dm().BasisISO, "BE") << "after the open";
}

TEST_P(DataModOpzoeken, VatLookups) {
  Db().Execute(
      "INSERT INTO BTW (Naam, Hoogte, Omschrijving, BoekhoudcodeVerkoop, Basistarief) VALUES "
      "('Hoog', 21, 'Hoog tarief', 'V21', FALSE), ('Laag', 9, 'Laag tarief', 'V9', FALSE)");
  EXPECT_EQ(GeefBasisBTWNaam(), "Hoog") << "no base: the first by name";
  Db().Execute("UPDATE BTW SET Basistarief = TRUE WHERE Naam = 'Laag'");
  EXPECT_EQ(GeefBasisBTWNaam(), "Laag");
  EXPECT_DOUBLE_EQ(GeefBasisBTWHoogte(), 9);
  // The second argument decides what an unknown name gives: false reports it as -1, true falls
  // back to the base tariff.
  EXPECT_EQ(GeefBTWNummerVanNaam("Geen", false), -1);
  EXPECT_EQ(GeefBTWNummerVanNaam("Geen", true), GeefBasisBTWNummer());
  EXPECT_EQ(GeefBTWNaamVanNummer(GeefBTWNummerVanNaam("Hoog", false)), "Hoog");
  // An unknown number gives the name of the base tariff, so the result is no proof that the number
  // exists.
  EXPECT_EQ(GeefBTWNaamVanNummer(-77), "Laag");
  EXPECT_EQ(GeefBTWNaamVanOmschrijving("Hoog tarief", false), "Hoog");
  EXPECT_EQ(GeefBTWNaamVanOmschrijving("?", false), "");

  // DE has its own rate and codes. FR has a row without a rate and with empty codes, which must
  // count as not filled in and not as zero per cent.
  Db().Execute(
      "INSERT INTO btwperland (btwnaam, iso, hoogte, grootboeknummer, boekhoudcodeverkoop) VALUES "
      "('Hoog', 'DE', 19, '8019', 'DE19'), ('Hoog', 'FR', NULL, '', '')");
  struct rGeval {
    QString naam, iso;
    double hoogte;
  };
  // The country's rate wins if there is one: DE gives 19. FR without a rate and BE without a row
  // fall back to the tariff's own 21, "Laag" has no row for DE and keeps 9, and an unknown tariff
  // gives 0.
  const rGeval gevallen[] = {{"Hoog", "", 21},   {"Hoog", "DE", 19}, {"Hoog", "FR", 21},
                             {"Hoog", "BE", 21}, {"Geen", "DE", 0},  {"Laag", "DE", 9}};
  for (const rGeval& g : gevallen)
    EXPECT_DOUBLE_EQ(GeefBTWGegevens(g.naam, g.iso), g.hoogte) << g.naam.toStdString() << g.iso.toStdString();
  EXPECT_DOUBLE_EQ(GeefBTWGegevensVanNummer(-5, "DE"), 0);
  EXPECT_EQ(GeefBTWBoekhoudcodeVerkoop("Hoog", "DE"), "DE19");
  EXPECT_EQ(GeefBTWBoekhoudcodeVerkoop("Hoog", "FR"), "V21");
  EXPECT_EQ(GeefBTWGrootboeknummer("Hoog", "DE"), "8019");
  EXPECT_EQ(GeefBTWGrootboeknummer("Hoog", ""), "");
  // Links a ledger number to the tariff in the export settings. It is the fallback for FR, whose
  // own number is empty; before it was set the same tariff gave an empty text.
  SetExpFinancieel_ArtikelBTW02("Hoog");
  SetExpFinancieel_Artikelgrootboeknummer02("8000");
  EXPECT_EQ(GeefBTWGrootboeknummer("Hoog", "FR"), "8000");

  // The percentage is compared with a small tolerance, so 21.00004, as a calculation may leave it,
  // still finds 21.
  EXPECT_EQ(GeefBTWNaamVanHoogte(true, 21.00004), "Hoog");
  EXPECT_EQ(GeefBTWNaamVanHoogte(false, 6), "");
  Db().Execute("INSERT INTO BTW (Naam, Hoogte) VALUES ('6', 7)");
  // With true a missing percentage gets a tariff of its own. The name would be "6", but that one
  // stands for 7 per cent, so a star is added. The next call with false finds it without making
  // anything.
  const QString nieuw = GeefBTWNaamVanHoogte(true, 6);
  EXPECT_EQ(nieuw, "6*") << "the name is taken by another percentage";
  EXPECT_EQ(GeefBTWNaamVanHoogte(false, 6), nieuw);

  const int art = Artikel("Met tarief", {{"BTWTarief", "Hoog"}});
  const int leeg = Artikel("Zonder tarief");
  EXPECT_DOUBLE_EQ(GeefArtikelBTWPercentage(art), 21);
  // An article without a tariff and a missing article both count as 0 per cent, while the name of
  // a missing article's tariff is the base tariff: name and percentage need not agree.
  EXPECT_DOUBLE_EQ(GeefArtikelBTWPercentage(leeg), 0);
  EXPECT_DOUBLE_EQ(GeefArtikelBTWPercentage(999999), 0);
  EXPECT_EQ(GeefArtikelBTWNaam(999999), "Laag");
  EXPECT_EQ(GeefArtikelBTWNummer(art), GeefBTWNummerVanNaam("Hoog", false));
  EXPECT_EQ(GeefArtikelBTWHoogte(999999, true, Currency::FromRaw(121000)), Currency::FromRaw(121000));
  // Prices stored with VAT: to without divides, to with leaves them.
  EXPECT_EQ(BerekenBTWBedrag("Hoog", true, Currency::FromRaw(121000)),
            BedragFormatteren2(false, Currency::FromRaw(121000)));
  // Raw amounts are in ten-thousandths: 12.10 with 21 per cent included is 12.10 / 1.21 = 10.00
  // without. The last check goes the other way, 10.00 x 1.21 = 12.10.
  EXPECT_EQ(BerekenBTWBedrag("Hoog", false, Currency::FromRaw(121000)),
            BedragFormatteren2(false, Currency::FromRaw(100000)));
  EXPECT_EQ(GeefArtikelBTWHoogte(art, false, Currency::FromRaw(100000)), Currency::FromRaw(121000));
}

// A missing article raises no error; each lookup has its own value for it, so a caller must know
// which: "?" for texts that are shown, an empty text for codes, zero for price and stock.
TEST_P(DataModOpzoeken, ArticleLookupsGiveTheirEmptyValueForAMissingArticle) {
  EXPECT_EQ(GeefArtikelMaat(999999), "?");
  EXPECT_EQ(GeefArtikelOmschrijving(999999, ""), "?");
  EXPECT_EQ(GeefArtikelPrijs(999999), Currency());
  EXPECT_EQ(GeefArtikelVoorraad(999999), 0);
  EXPECT_EQ(GeefArtikelcode(999999), "");
  EXPECT_EQ(GeefArtikelGroepPad(999999), "0");
  // A number that is no shortcut comes back unchanged, so callers can pass any article number
  // through this lookup.
  EXPECT_EQ(GeefSnelkoppelingVanArtikel(999999), 999999);
  EXPECT_FALSE(ArtikelOpzoeken(0));

  const int a = Artikel("Kaas", {{"Maat", "500 g"}, {"Categorie", 17}, {"Prijs", TDbValue::Decimal(45000)}});
  EXPECT_EQ(GeefArtikelMaat(a), "500 g");
  // Category 17 appears as 10000000 + 17. A missing article gives "0" instead.
  EXPECT_EQ(GeefArtikelGroepPad(a), "10000017") << "the category is its deepest level";
  EXPECT_EQ(GeefArtikelVeldTekst(a, "Maat"), "500 g");
  EXPECT_EQ(GeefArtikelVeldTekst(a, "BestaatNiet"), "");
  EXPECT_FALSE(GeefArtikelVeldBool(a, "Maat")) << "not a boolean";
  EXPECT_FALSE(GeefArtikelVeldBool(a, "BestaatNiet"));
  const int s = Artikel("Kaas kort", {{"IsSnelkoppeling", true}, {"Snelkoppeling", a}});
  EXPECT_EQ(GeefSnelkoppelingVanArtikel(s), a);

  // The base language's own text; another language's row.
  Db().Execute("INSERT INTO Talen (Code, Basis, Geselecteerd) VALUES ('N', TRUE, TRUE), ('E', FALSE, TRUE)");
  Db().Execute(
      "INSERT INTO Artikelentalen (Artikelnummer, Taalcode, Omschrijving) VALUES (?, 'EN', 'Cheese'), "
      "(?, 'NL', 'Oude kaas')",
      {a, a});
  EXPECT_EQ(GeefArtikelOmschrijving(a, "NL"), "Kaas") << "the base language is the article's own text";
  EXPECT_EQ(GeefArtikelOmschrijving(a, "EN"), "Cheese");
  EXPECT_EQ(GeefArtikelOmschrijving(a, "DE"), "?");
  EXPECT_EQ(GeefBasisTaalCodeKlein(), "nl");

  // Groups: found or made once.
  const int g1 = GeefArtikelgroepenLijst(QString());
  EXPECT_GT(g1, 0);
  EXPECT_EQ(GeefArtikelgroepOmschrijving(g1), "Artikelgroep 1");
  EXPECT_EQ(GeefArtikelgroepenLijst("Artikelgroep 1"), g1);
  EXPECT_EQ(GeefArtikelSoort(-4, -1, nullptr), "");

  // Administrative articles: the same name and tariff give the same article.
  Db().Execute("INSERT INTO BTW (Naam, Hoogte, Basistarief) VALUES ('Hoog', 21, TRUE), ('Laag', 9, FALSE)");
  // Made at most once: a second call returns the group already there, which is also where the
  // articles below must end up.
  const int adm = MaakAdministratieveArtikelgroep();
  EXPECT_EQ(MaakAdministratieveArtikelgroep(), adm);
  // The tariff is given by its percentage alone. 21 and 9 are both in BTW, so the article can take
  // the tariff's name from there.
  const int k1 = Dm().MaakAdministratiefArtikel("Verzendkosten", -1, -1, -1, 21);
  EXPECT_GT(k1, 0);
  EXPECT_EQ(Dm().MaakAdministratiefArtikel("Verzendkosten", -1, -1, -1, 21), k1);
  const int k2 = Dm().MaakAdministratiefArtikel("Verzendkosten", -1, -1, -1, 9);
  EXPECT_NE(k2, k1) << "another tariff: a second article";
  EXPECT_EQ(GeefArtikelBTWNaam(k2), "Laag");
  EXPECT_EQ(Waarde("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?", {k2}), adm);

  // A coupon whose article already has the percentage: that article, nothing made.
  const int bonArtikel = Artikel("Bon", {{"BTWTarief", "Hoog"}});
  Db().Execute("INSERT INTO Kortingsbonnen (Boncode, Artikelnr) VALUES ('BON10', ?)", {bonArtikel});
  const int voor = Waarde("SELECT COUNT(*) FROM Artikels");
  // With -1 for the tariff number the percentage decides. The coupon's article has "Hoog", which
  // is 21, so it can be used as it is.
  EXPECT_EQ(GeefKortingsbonGegevens("BON10", -1, "", 21), bonArtikel);
  EXPECT_EQ(GeefKortingsbonGegevens("BON10", GeefBTWNummerVanNaam("Hoog", false), "", 21), bonArtikel)
      << "the number's own tariff name is compared";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikels"), voor);
  // An unknown coupon code gives -1 and no article.
  EXPECT_EQ(GeefKortingsbonGegevens("GEEN", -1, "", 21), -1);

  // The discount on the total amount: made once, remembered in its setting.
  QString oms, maat;
  // The description and size come back through the first two arguments. The second call gives the
  // same number because the first stored it in the setting, so the article is not made twice.
  const int korting = GeefAdministratiefArtikelVoorBTW(oms, maat, -1, "", -1);
  EXPECT_GT(korting, 0);
  EXPECT_EQ(oms, "Korting op totaalbedrag");
  EXPECT_EQ(GetDiscount_OnTotalAmount_EqualsArticle(), korting);
  EXPECT_EQ(GeefAdministratiefArtikelVoorBTW(oms, maat, -1, "", -1), korting);
}

// Raw 12345000 is 1234.50. One-letter and two-letter codes of a language give the same text.
TEST_P(DataModOpzoeken, AmountTextsUseTheirLanguagesSeparators) {
  EXPECT_EQ(BedragNaarTekstInTaal(2, "E", Currency::FromRaw(12345000)), "1,234.50");
  EXPECT_EQ(BedragNaarTekstInTaal(2, "EN", Currency::FromRaw(12345000)), "1,234.50");
  EXPECT_EQ(BedragNaarTekstInTaal(2, "N", Currency::FromRaw(12345000)), "1.234,50");
  // Without decimals the amount is rounded, not cut off: 1234.50 becomes 1235, with a point
  // between the thousands.
  EXPECT_EQ(BedragNaarTekstInTaal(0, "D", Currency::FromRaw(12345000)), "1.235");
  // This form has a decimal point and no thousands separator, whatever the language.
  EXPECT_EQ(BedragFormatteren2(true, Currency::FromRaw(12345000)), "1234.50");
}

// Runs each DataModOpzoeken test once on SQLite and once on PostgreSQL; the engine's name becomes
// part of the test's name, so a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(Engines, DataModOpzoeken, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
