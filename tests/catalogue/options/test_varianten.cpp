// Removing variants, copying the mother's data onto them and turning an
// article with variants into an option-variant article, on a real
// administration on both engines: the deletes run through the real checked
// deletion, whose dialog answers by itself in the series it runs in.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "catalogue/options/U_Opties.h"
#include "catalogue/variants/U_Varianten.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/maintenance/U_ArtikelenVerwijderen.h"
#include "foundation/U_Constanten.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// Fixture on a real administration, run on both engines. Link rows and sale lines are written with
// plain SQL and the tables are read back the same way, so neither the starting point nor the
// checks on rows depend on the code under test.
class Varianten : public test::TDataModTest {
 protected:
  // Where a column may be NULL the tests put COALESCE in the SQL or ask Waarde() for IsNull()
  // instead.
  qint64 Getal(const QString& sql, const QList<TDbValue>& params = {}) { return Waarde(sql, params).ToInt64(); }
  QString Tekst(const QString& sql, const QList<TDbValue>& params = {}) { return Waarde(sql, params).ToText(); }
  // Makes an article and links it to its mother. The group decides how a single deletion treats
  // it: -4 counts as made for the mother, another group such as 7 as an article of its own. Tests
  // that depend on the order of the variants pass their own volgorde, because the default gives
  // them all the same one.
  int Variant(int moeder, const QString& omschrijving, int groep = -4, int volgorde = 10000) {
    const int v = NieuwArtikel(omschrijving, {{"Artikelgroep", groep}});
    Db().Execute("INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, ?, ?)", {moeder, volgorde, v});
    return v;
  }
  // One sale line is enough to have the deletion archive the article. The counter is static, so
  // line numbers run on through the tests of one process: 9001, 9002 and so on, without a repeat.
  void Verkocht(int artikel) {
    static int regel = 9000;
    ++regel;
    Db().Execute("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Artikelnr, Aantal) VALUES (?, 1, ?, 1)",
                 {regel, artikel});
  }
  // An archived article still counts as existing, because its row stays in Artikels. Look at
  // Groep() as well to tell archived (-2) from untouched.
  bool Bestaat(int artikel) { return Getal("SELECT COUNT(*) FROM Artikels WHERE Nummer = ?", {artikel}) == 1; }
  int Groep(int artikel) {
    return static_cast<int>(Getal("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?", {artikel}));
  }
  // The checked deletion shows once per article and answers by itself.
  void ZelfBeantwoorden(int keer) {
    // One answer per article that is expected to reach the dialog: 1 for a single deletion, 500
    // for the whole series further on.
    for (int i = 0; i < keer; ++i)
      scope->LetFormAnswer();
  }
  // Makes the folder first, so a test can write into a language folder that is not there yet. The
  // file is closed when the helper returns. A failed ASSERT here ends the helper but not the test
  // that called it.
  void Bestand(const QString& map, const QString& naam, const QByteArray& inhoud) {
    QDir().mkpath(map);
    QFile f(map + "/" + naam);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
  }
  // A missing file gives empty bytes, so comparing with text that is not empty also proves that
  // the file exists.
  QByteArray Inhoud(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

}  // namespace

// The line text is the variant's description with the mother's name and the dash cut from the
// front; when nothing readable is left, the position takes its place. Traced: "Shirt - Red" loses
// "Shirt - " and gives "Red", while "Shirt" at position 4 loses everything and gives "4". An empty
// mother cuts nothing.
TEST(VariantOptieTekst, TheLineTextOfAVariant) {
  struct Geval {
    const char* moeder;
    const char* variant;
    int positie;
    const char* tekst;
  } const gevallen[] = {
      {"Shirt", "Shirt - Red", 1, "Red"},
      {"Shirt", "shirt - blue", 2, "blue"},      // letter case of the mother's part
      {"Shirt", "Shirt - ", 3, "3"},             // nothing left
      {"Shirt", "Shirt", 4, "4"},                // no longer than the mother's
      {"Shirt", "Shirt-Groen", 5, "Groen"},      // another dash
      {"Shirt", "Blue shirt", 6, "Blue shirt"},  // not the mother's: whole
      {"Shirt", "  ", 7, "7"},
      {"", "Rood", 8, "Rood"},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(OptieTekstVanVariant(QString::fromUtf8(g.moeder), QString::fromUtf8(g.variant), g.positie),
              QString::fromUtf8(g.tekst))
        << g.variant;
}

// The fourth argument of VariantArtikelVerwijderen() says whether the article goes along with its
// link. If it does, the article's state decides: unsold in group -4 is deleted, sold moves to
// group -2, and one from another group just loses its link.
TEST_P(Varianten, DeletingAVariantRemovesAMadeOneArchivesASoldOneAndOnlyUnlinksAnOwnArticle) {
  // Starts at publication status 2, so that the 3 expected later can only come from the deletion.
  const int moeder = NieuwArtikel("Shirt", {{"Publicatiestatus", 2}});
  const int rood = Variant(moeder, "Shirt - Rood");
  const int blauw = Variant(moeder, "Shirt - Blauw");
  const int eigen = Variant(moeder, "Sjaal", 7);
  // Unsold and in group -4, so it would be deleted like rood if the fourth argument were true;
  // that it survives is due to the false passed for it.
  const int link = Variant(moeder, "Shirt - Groen");
  Verkocht(blauw);
  // Two folders and two extensions under the same article number: the deletion has to find
  // pictures by number and cannot count on one fixed file name.
  Bestand(GeefMapPicturesArticlesSmall(), QString::number(rood) + ".jpg", "rood");
  Bestand(GeefMapPicturesArticlesMini(), QString::number(rood) + ".png", "rood");
  // Rereads the articles so that the mother just made is in the dataset before she is made
  // current.
  Dm().Artikels_Table->Refresh();
  ASSERT_TRUE(Dm().SelecteerArtikel(moeder));

  // Queued before the call, because the dialog runs inside it.
  ZelfBeantwoorden(1);
  rArtikelenVerwijderd uit = VariantArtikelVerwijderen(Db(), moeder, rood, true);
  EXPECT_EQ(uit.verwijderd, QList<int>{rood});
  EXPECT_FALSE(Bestaat(rood));
  EXPECT_FALSE(QFileInfo::exists(GeefMapPicturesArticlesSmall() + "/" + QString::number(rood) + ".jpg"))
      << "its picture after the commit";
  EXPECT_FALSE(QFileInfo::exists(GeefMapPicturesArticlesMini() + "/" + QString::number(rood) + ".png"))
      << "of every kind";
  // Asked by variant and not by mother, so a link left under another mother would be found too.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten WHERE Variant = ?", {rood}), 0);
  EXPECT_EQ(Getal("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {moeder}), 3) << "the mother is marked";
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(scope->Forms(), QStringList({"VerwijderUitDB_OrdDialoog"})) << "the checked deletion ran";
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "asked nothing more";
  // The flag lives on after the call, so one left set would also change how a later deletion
  // behaves.
  EXPECT_FALSE(DeleteBatchMode) << "the series is over";

  ZelfBeantwoorden(1);
  uit = VariantArtikelVerwijderen(Db(), moeder, blauw, true);
  EXPECT_EQ(uit.gearchiveerd, QList<int>{blauw});
  EXPECT_TRUE(Bestaat(blauw)) << "a sold article stays for its sales";
  EXPECT_EQ(Groep(blauw), -2);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten WHERE Variant = ?", {blauw}), 0);

  // An article linked from its own group is never deleted; without the
  // article only the link goes.
  uit = VariantArtikelVerwijderen(Db(), moeder, eigen, true);
  // Both lists stay empty when just the link goes. No answer was queued for this call or the next,
  // since neither should bring up the deletion's dialog.
  EXPECT_TRUE(uit.verwijderd.isEmpty() && uit.gearchiveerd.isEmpty());
  EXPECT_TRUE(Bestaat(eigen));
  EXPECT_EQ(Groep(eigen), 7);
  uit = VariantArtikelVerwijderen(Db(), moeder, link, false);
  EXPECT_TRUE(Bestaat(link));
  // Four links are gone while three of the four articles still exist: the archived one, the one of
  // its own group and the one merely unlinked.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten WHERE Artikel = ?", {moeder}), 0);
  EXPECT_TRUE(Bestaat(moeder));
}

// Here the tie between mother and variant is a row of artikeloptievarianten2 instead of
// Artikelvarianten. The fifth argument passes that row's number, so that the row is removed
// together with the article.
TEST_P(Varianten, DeletingAnOptionVariantRowTakesItsMadeArticle) {
  const int moeder = NieuwArtikel("Shirt", {{"articletype", 3}});
  const int rood = NieuwArtikel("Shirt - Rood", {{"Artikelgroep", -4}});
  const int blauw = NieuwArtikel("Shirt - Blauw", {{"Artikelgroep", -4}});
  // Option places that are not used hold -1, the same value the conversion further on writes.
  for (const auto& [optie, variant] : {std::pair{1, rood}, std::pair{2, blauw}})
    Db().Execute(
        "INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, variantartikelnr, optietext) "
        "VALUES (?, ?, -1, -1, -1, ?, 'x')",
        {moeder, optie, variant});
  // Has to be asked before the deletion, since the row it searches is gone afterwards.
  const auto nummer = [&](int variant) {
    return static_cast<int>(Getal("SELECT nummer FROM artikeloptievarianten2 WHERE variantartikelnr = ?", {variant}));
  };
  Verkocht(blauw);
  ZelfBeantwoorden(1);
  VariantArtikelVerwijderen(Db(), moeder, rood, true, nummer(rood));
  EXPECT_FALSE(Bestaat(rood));
  ZelfBeantwoorden(1);
  const int blauwRij = nummer(blauw);
  const rArtikelenVerwijderd uit = VariantArtikelVerwijderen(Db(), moeder, blauw, true, blauwRij);
  EXPECT_EQ(uit.gearchiveerd, QList<int>{blauw});
  EXPECT_EQ(Groep(blauw), -2);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptievarianten2 WHERE artikelnr = ?", {moeder}), 0)
      << "the row of an archived article goes too";
}

// The conversion gives each variant a line in option list 1 and a combination pointing at that
// line and at the variant's article, then drops the links. The mother's former option titles,
// lines and language rows make way for it.
TEST_P(Varianten, AMotherWithVariantsConvertsToOptionVariants) {
  // Three titles are filled, so that the second and third can be seen to become NULL.
  const int moeder = NieuwArtikel("Shirt", {{"Optie1", "Kleur"}, {"Optie2", "Maat"}, {"Optie3", "Stof"}});
  // Explicit places 1 to 4, because the order of the new option lines is checked.
  const int rood = Variant(moeder, "Shirt - Red", -4, 1);
  const int blauw = Variant(moeder, "Shirt - Blue", -4, 2);
  // Named exactly like its mother: no text remains, so its third place supplies the line text "3".
  const int kaal = Variant(moeder, "Shirt", -4, 3);
  const int ander = Variant(moeder, "Blue scarf", 7, 4);
  // The old lists with language rows, and another article's that stay.
  const int anderArtikel = NieuwArtikel("Broek");
  // Both articles get the same lines in three of the numbered list tables, so a delete that
  // forgets the article number shows up as a loss for anderArtikel.
  for (const int a : {moeder, anderArtikel})
    for (const int n : {1, 2, 10}) {
      // The language row below refers to its line by number, which RETURNING hands back on both
      // engines.
      const TDbValue r =
          Db().Execute(QStringLiteral("INSERT INTO Artikeloptieregels%1 (Artikelnr, Volgorde, Optie) VALUES (?, 1, "
                                      "'Oud') RETURNING Nummer")
                           .arg(n),
                       {a})
              .Scalar();
      Db().Execute(QStringLiteral("INSERT INTO Artikeloptieregels%1Talen (Artikelnr, Volgorde, Nummer, Taalcode, "
                                  "Optie) VALUES (?, 1, ?, 'EN', 'Old')")
                       .arg(n),
                   {a, r});
    }

  // The result counts the variants converted, the one from group 7 included.
  EXPECT_EQ(VariantenNaarOptievariantenOmzetten(Db(), moeder, "Varianten"), 4);
  EXPECT_EQ(Getal("SELECT articletype FROM Artikels WHERE Nummer = ?", {moeder}), 3);
  EXPECT_EQ(Tekst("SELECT Optie1 FROM Artikels WHERE Nummer = ?", {moeder}), "Varianten");
  EXPECT_TRUE(Waarde("SELECT Optie2 FROM Artikels WHERE Nummer = ?", {moeder}).IsNull());
  EXPECT_TRUE(Waarde("SELECT Optie3 FROM Artikels WHERE Nummer = ?", {moeder}).IsNull());
  QStringList regels;
  for (const TDbRow& r :
       Db().Execute("SELECT Optie FROM Artikeloptieregels1 WHERE Artikelnr = ? ORDER BY Volgorde, Nummer", {moeder})
           .rows)
    regels << r[0].ToText();
  // A surviving "Oud" line would appear here as a fifth entry.
  EXPECT_EQ(regels, QStringList({"Red", "Blue", "3", "Blue scarf"}));
  for (const int n : {1, 2, 10})
    EXPECT_EQ(
        Getal(QStringLiteral("SELECT COUNT(*) FROM Artikeloptieregels%1Talen WHERE Artikelnr = ?").arg(n), {moeder}), 0)
        << n;
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2 WHERE Artikelnr = ?", {moeder}), 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels10 WHERE Artikelnr = ?", {anderArtikel}), 1)
      << "another article keeps its lines";
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels10Talen WHERE Artikelnr = ?", {anderArtikel}), 1);

  // One combination per variant, pointing at its line and its article.
  for (const auto& [variant, tekst] :
       {std::pair{rood, "Red"}, std::pair{blauw, "Blue"}, std::pair{kaal, "3"}, std::pair{ander, "Blue scarf"}}) {
    // The join runs through the line's number, so a combination that points at a line that does
    // not exist yields no row and fails the size check.
    const TDbResult r = Db().Execute(
        "SELECT o.optie2, o.optie3, o.optie4, o.optietext, l.Optie FROM artikeloptievarianten2 o JOIN "
        "Artikeloptieregels1 l ON l.Nummer = o.optie1 WHERE o.artikelnr = ? AND o.variantartikelnr = ?",
        {moeder, variant});
    // Must stop the test here, because the first row is read next.
    ASSERT_EQ(r.rows.size(), 1u) << tekst;
    EXPECT_EQ(r.rows[0][0].ToInt64(), -1);
    EXPECT_EQ(r.rows[0][1].ToInt64(), -1);
    EXPECT_EQ(r.rows[0][2].ToInt64(), -1);
    // The text is stored twice, in the combination and in its option line, and the two have to
    // agree.
    EXPECT_EQ(r.rows[0][3].ToText(), QString::fromUtf8(tekst));
    EXPECT_EQ(r.rows[0][4].ToText(), QString::fromUtf8(tekst));
  }
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten WHERE Artikel = ?", {moeder}), 0);
  for (const int v : {rood, blauw, kaal, ander})
    EXPECT_TRUE(Bestaat(v)) << "the variant articles stay: they are the option variants now";
}

// The conversion is one transaction: title, type, option lines and links are written in steps, and
// an error in a late step has to undo the earlier ones.
TEST_P(Varianten, AConversionThatFailsLeavesTheVariantsAsTheyWere) {
  const int moeder = NieuwArtikel("Shirt", {{"Optie1", "Kleur"}});
  Variant(moeder, "Shirt - Red");
  Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (?, 1, 'Oud')", {moeder});
  // The last step cannot be written: the combination the new line makes is
  // taken already (every number the new line can get).
  const int hoogste = static_cast<int>(Getal("SELECT MAX(Nummer) FROM Artikeloptieregels1"));
  // With hoogste at 1 this occupies -1 up to 11. The numbers at and below the highest are taken as
  // well, because once the old line is deleted its number can be handed out again.
  for (int regel = hoogste - 2; regel <= hoogste + 10; ++regel)
    Db().Execute(
        "INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, optietext) VALUES (?, ?, -1, "
        "-1, -1, 'bezet')",
        {moeder, regel});
  // The error has to reach the caller, and by then the transaction must already be rolled back.
  EXPECT_THROW(VariantenNaarOptievariantenOmzetten(Db(), moeder, "Varianten"), EDatabaseError);
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Tekst("SELECT Optie1 FROM Artikels WHERE Nummer = ?", {moeder}), "Kleur");
  // No articletype was given to this mother, hence the COALESCE.
  EXPECT_EQ(Getal("SELECT COALESCE(articletype, 0) FROM Artikels WHERE Nummer = ?", {moeder}), 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Artikelnr = ? AND Optie = 'Oud'", {moeder}), 1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten WHERE Artikel = ?", {moeder}), 1);
}

// Deleting the whole set is broader than deleting one variant: articles from another group go as
// well, and links from other mothers do not hold an article back.
TEST_P(Varianten, DeletingAllVariantsOfFiveHundredArchivesTheSoldAndKeepsACostArticle) {
  const int moeder = NieuwArtikel("Shirt");
  QList<int> varianten;
  // Places 0, 50, 100 up to 450 get group 7, ten in all. Single deletion would leave those ten in
  // place; here they count among the deleted.
  for (int i = 0; i < 500; ++i)
    varianten << Variant(moeder, QStringLiteral("Shirt - %1").arg(i), i % 50 == 0 ? 7 : -4, i);
  // Places 3 to 6 are not multiples of 50, so these four are in group -4 and differ from the rest
  // just by the row added for each below.
  const int verkocht = varianten[3];
  const int ingekocht = varianten[4];
  const int kosten = varianten[5];
  const int ookElders = varianten[6];
  const int anderMoeder = NieuwArtikel("Trui");
  Db().Execute("INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, 1, ?)", {anderMoeder, ookElders});
  Verkocht(verkocht);
  Db().Execute(
      "INSERT INTO Inkoop (Nummer, Inkoophandelingnr, Artikelnr, AantalIngekocht, AantalGeleverd, Artikelindexering) "
      "VALUES (1, 1, ?, 1, 0, 1)",
      {ingekocht});
  // A delivery form refers to this article, and that keeps it from being deleted or archived.
  Db().Execute("INSERT INTO Bezorgvormen (VormID, Omschrijving, Artikelnr) VALUES (1, 'Post', ?)", {kosten});
  Dm().Artikels_Table->Refresh();
  ASSERT_TRUE(Dm().SelecteerArtikel(moeder));
  ZelfBeantwoorden(500);
  scope->AnswerButton(100);  // why the cost article stays (7002)

  const rArtikelenVerwijderd uit = AlleVariantenVerwijderen(Db(), moeder);
  // 500 less two archived and one that stays is 497.
  EXPECT_EQ(uit.verwijderd.size(), 497);
  // The lists are compared in order, and the archived articles come in the order of their places,
  // 3 before 4.
  EXPECT_EQ(uit.gearchiveerd, QList<int>({verkocht, ingekocht}));
  EXPECT_EQ(uit.gebleven, QList<int>{kosten});
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7002"}));
  EXPECT_EQ(Groep(verkocht), -2);
  EXPECT_EQ(Groep(ingekocht), -2);
  EXPECT_TRUE(Bestaat(kosten));
  EXPECT_FALSE(Bestaat(varianten[0])) << "whatever its group";
  EXPECT_FALSE(Bestaat(ookElders)) << "also when linked to another article";
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten WHERE Artikel = ?", {anderMoeder}), 0)
      << "no link is left to a deleted article";
  // The cost article stays in Artikels but is no longer a variant: its link goes with the others.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten WHERE Artikel = ?", {moeder}), 0);
  // The mother was made without an articletype; removing the whole set gives her type 3, as the
  // conversion does.
  EXPECT_EQ(Getal("SELECT articletype FROM Artikels WHERE Nummer = ?", {moeder}), 3);
  EXPECT_TRUE(Bestaat(moeder));
  EXPECT_TRUE(Bestaat(anderMoeder));
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_FALSE(DeleteBatchMode);
  EXPECT_EQ(Dm().Artikels_Table->FieldByName("Nummer").AsInteger(), moeder) << "the window stays on the mother";
}

TEST_P(Varianten, CopyingToTheVariantsTakesTheTickedDataOnly) {
  // Decimal() takes ten-thousandths, so 250000 is a price of 25. A plain 2 written in SQL
  // therefore reads back as 20000.
  const int moeder = NieuwArtikel("Shirt", {{"Prijs", TDbValue::Decimal(250000)},
                                            {"BTWTarief", "Laag"},
                                            {"Inkoopprijs", TDbValue::Decimal(100000)},
                                            {"Adviesprijs", TDbValue()},
                                            {"GrootafnameAantal", TDbValue::Decimal(100000)},
                                            {"GrootafnamePrijs", TDbValue::Decimal(200000)},
                                            {"GrootafnameAantal3", TDbValue::Decimal(500000)},
                                            {"feedprijs", TDbValue::Decimal(230000)},
                                            {"Gewicht", TDbValue::Decimal(5000)}});
  const int rood = Variant(moeder, "Shirt - Rood");
  const int blauw = Variant(moeder, "Shirt - Blauw", 7);
  Variant(moeder, "Shirt - Rood dubbel");
  // A second link to rood makes four link rows for three articles, which is why the count below is
  // 3.
  Db().Execute("INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, 5, ?)", {moeder, rood});
  // The values differ from the mother's, so a copied field and an untouched one can be told apart.
  Db().Execute(
      "UPDATE Artikels SET Prijs = 1, BTWTarief = 'Hoog', Inkoopprijs = 1, Adviesprijs = 9, GrootafnameAantal2 = 2, "
      "GrootafnamePrijs2 = 3, Leverancier = 4, Publicatiestatus = 2 WHERE Nummer IN (?, ?)",
      {rood, blauw});
  const QString klein = GeefMapPicturesArticlesSmall();
  const QString zoom = GeefMapPicturesArticlesZoom();
  // Two kinds of the same small picture: both files are copied, but the column can name just one
  // of them.
  Bestand(klein, QString::number(moeder) + ".png", "png");
  Bestand(klein, QString::number(moeder) + ".jpg", "jpg");
  Bestand(zoom, QString::number(moeder) + ".gif", "gif");
  const QString blokken = GeefMediablokMap(mbktArticles, QString::number(moeder), "s", QString(), false);
  Bestand(blokken, "mediastructure.txt", "ms1.rvf\r\n");
  Bestand(blokken, "ms1.rvf", "{\\rtf1 tekst}");
  Bestand(blokken + "/en", "ms1.rvf", "{\\rtf1 text}");

  // The prices without the tiers and the weight, the pictures and blocks.
  rVariantKopieUitkomst uit = VariantenKopierenVanMoeder(
      Db(), moeder,
      vkVerkoopprijs | vkBTWTarief | vkAdviesprijs | vkHoofdleverancier | vkAfbeeldingen | vkMediablokken);
  EXPECT_EQ(uit.varianten, 3) << "each variant once";
  EXPECT_TRUE(uit.nietGekopieerd.isEmpty()) << uit.nietGekopieerd.join(", ").toStdString();
  for (const int v : {rood, blauw}) {
    // The row is copied out of the result, which is gone at the end of the statement.
    const TDbRow r = Db().Execute(
                             "SELECT Prijs, BTWTarief, Inkoopprijs, Adviesprijs, Leverancier, FotoKlein, "
                             "Fotozoom, Publicatiestatus, GrootafnameAantal2 FROM Artikels WHERE Nummer = ?",
                             {v})
                         .rows.at(0);
    EXPECT_EQ(r[0].ToDecimalRaw(), 250000);
    EXPECT_EQ(r[1].ToText(), "Laag");
    EXPECT_EQ(r[2].ToDecimalRaw(), 10000) << "not ticked";
    // A blank on the mother works out differently per field: Adviesprijs goes from 9 to 0, while
    // supplier 4 stays.
    EXPECT_EQ(r[3].ToDecimalRaw(), 0) << "the mother has none: 0";
    EXPECT_EQ(r[4].ToInt64(), 4) << "the mother has no main supplier";
    EXPECT_EQ(r[5].ToText(), QString::number(v) + ".jpg") << "the last kind that exists";
    EXPECT_EQ(r[6].ToText(), QString::number(v) + ".gif");
    EXPECT_EQ(r[7].ToInt64(), 3) << "marked for the publication";
    EXPECT_EQ(r[8].ToDecimalRaw(), 20000);
    EXPECT_EQ(Inhoud(klein + "/" + QString::number(v) + ".png"), "png");
    EXPECT_EQ(Inhoud(klein + "/" + QString::number(v) + ".jpg"), "jpg");
    const QString doel = GeefMediablokMap(mbktArticles, QString::number(v), "s", QString(), false);
    EXPECT_EQ(Inhoud(doel + "/mediastructure.txt"), "ms1.rvf\r\n");
    EXPECT_EQ(Inhoud(doel + "/en/ms1.rvf"), "{\\rtf1 text}") << "the language folders with the tree";
  }

  // The tiers: a tier the mother has no quantity for stays the variant's.
  uit = VariantenKopierenVanMoeder(Db(), moeder, vkStaffelprijzen | vkGewicht | vkInkoopprijs | vkFeedprijs);
  // Tier 1 is copied whole (10 and 20). Tier 2 has no quantity on the mother, so the variant keeps
  // 2 and 3. Tier 3 has a quantity of 50 but no price, so 50 is copied with price 0.
  const TDbRow r = Db().Execute(
                           "SELECT GrootafnameAantal, GrootafnamePrijs, GrootafnameAantal2, GrootafnamePrijs2, "
                           "GrootafnameAantal3, GrootafnamePrijs3, Gewicht, Inkoopprijs, feedprijs FROM Artikels "
                           "WHERE Nummer = ?",
                           {rood})
                       .rows.at(0);
  EXPECT_EQ(r[0].ToDecimalRaw(), 100000);
  EXPECT_EQ(r[1].ToDecimalRaw(), 200000);
  EXPECT_EQ(r[2].ToDecimalRaw(), 20000) << "left alone";
  EXPECT_EQ(r[3].ToDecimalRaw(), 30000);
  EXPECT_EQ(r[4].ToDecimalRaw(), 500000);
  EXPECT_EQ(r[5].ToDecimalRaw(), 0) << "a tier's missing price is 0";
  EXPECT_EQ(r[6].ToDecimalRaw(), 5000);
  EXPECT_EQ(r[7].ToDecimalRaw(), 100000);
  EXPECT_EQ(r[8].ToDecimalRaw(), 230000);
  EXPECT_EQ(Waarde("SELECT Prijs FROM Artikels WHERE Nummer = ?", {moeder}).ToDecimalRaw(), 250000)
      << "the mother is left alone";
  EXPECT_FALSE(Db().InTransaction());

  // A main supplier of the mother goes along; nothing ticked copies nothing.
  Db().Execute("UPDATE Artikels SET Leverancier = 2 WHERE Nummer = ?", {moeder});
  VariantenKopierenVanMoeder(Db(), moeder, vkHoofdleverancier);
  // Read from blauw, which is in group 7: copying does not look at the variant's group.
  EXPECT_EQ(Getal("SELECT Leverancier FROM Artikels WHERE Nummer = ?", {blauw}), 2);
  // With no flag set the count is 0, although the mother has three variants.
  EXPECT_EQ(VariantenKopierenVanMoeder(Db(), moeder, 0).varianten, 0);
}

// Runs the fixture's tests once per engine; the plain text test above runs a single time.
INSTANTIATE_TEST_SUITE_P(Engines, Varianten, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
