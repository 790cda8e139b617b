// Deleting articles on an administration of real size, on both engines: an
// article that nothing references goes with every row and every file that
// hangs on it, in one transaction, and leaves what other articles still use;
// one that was sold or bought goes to the archive; a failure anywhere in the
// cascade leaves every row and file.
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/maintenance/U_ArtikelenVerwijderen.h"
#include "shell/services/U_CentralModule.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// The archive test takes its sold article from this administration, so there must be sales lines
// on ordinary articles.
constexpr test::rBenchGrootte kGrootte{.articles = 2000, .customers = 200, .salesLines = 3000, .lookupExtras = true};

// Every table that names an article, with the column that does: after the
// delete none of them may still name it.
struct rVerwijzing {
  // A table that names an article in two columns has two entries: Artikelencm is listed once for
  // Masterartikelnr and once for Detailartikelnr, so a delete that clears only one side is
  // noticed.
  const char* tabel;
  const char* kolom;
  // Holds exactly one "?", to which OveralGenoemd binds the article's number. A new table that
  // names articles needs an entry here, or no test notices rows left behind in it.
  const char* invoegen;  // a row naming the article ("?"), and an unrelated one when run for another
};

// clang-format off
const rVerwijzing kVerwijzingen[] = {
  {"Criteria", "ArtikelNummer", "INSERT INTO Criteria (ArtikelNummer, Omschrijving) VALUES (?, 'Rood')"},
  {"Artikelprijzen", "ArtikelNummer", "INSERT INTO Artikelprijzen (ArtikelNummer, PrijssoortNummer, Prijs) VALUES (?, 1, 2)"},
  {"Artikelentalen", "Artikelnummer", "INSERT INTO Artikelentalen (Artikelnummer, Taalcode) VALUES (?, 'EN')"},
  {"Artikeloptieregels4", "Artikelnr", "INSERT INTO Artikeloptieregels4 (Artikelnr, Volgorde, Optie) VALUES (?, 1, 'L')"},
  {"Artikeloptieregels10Talen", "Artikelnr",
   "INSERT INTO Artikeloptieregels10Talen (Artikelnr, Volgorde, Nummer, Taalcode, Optie) VALUES (?, 1, 1, 'EN', 'L')"},
  {"Artikeldatumtijd", "Artikelnr", "INSERT INTO Artikeldatumtijd (Artikelnr, Metingtijd) VALUES (?, 1)"},
  {"ArtikeldatumtijdTalen", "Artikelnr",
   "INSERT INTO ArtikeldatumtijdTalen (Artikelnr, Nummer, Taalcode) VALUES (?, 1, 'EN')"},
  {"Artikelencm", "Masterartikelnr",
   "INSERT INTO Artikelencm (Masterartikelnr, Volgorde, Detailartikelnr) VALUES (?, 1, 1)"},
  {"Artikelencm", "Detailartikelnr",
   "INSERT INTO Artikelencm (Masterartikelnr, Volgorde, Detailartikelnr) VALUES (1, 7, ?)"},
  {"artikeloptievarianten2", "artikelnr", "INSERT INTO artikeloptievarianten2 (artikelnr, optie1) VALUES (?, 1)"},
  {"Artikelvarianten", "Artikel", "INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, 1, 1)"},
  {"Artikelvarianten", "Variant", "INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (1, 9, ?)"},
  {"artsmengstlddeellevrng", "basisartnr", "INSERT INTO artsmengstlddeellevrng (basisartnr, samenartnr) VALUES (?, 1)"},
  {"artsmengstlddeellevrng", "samenartnr", "INSERT INTO artsmengstlddeellevrng (basisartnr, samenartnr) VALUES (1, ?)"},
  {"artikelmultishopprijs", "artikelnr", "INSERT INTO artikelmultishopprijs (artikelnr, multishopnr) VALUES (?, 1)"},
  {"artikelzoekindex", "artikelnr", "INSERT INTO artikelzoekindex (artikelnr) VALUES (?)"},
  {"artfreefields", "artid", "INSERT INTO artfreefields (artid, affdid, description) VALUES (?, 1, 'x')"},
  {"Artikellightbox", "Artikelnr", "INSERT INTO Artikellightbox (Artikelnr, Nummer, Klein, Groot) VALUES (?, 1, NULL, NULL)"},
  {"artattributen", "artnr", "INSERT INTO artattributen (artnr, attrnr) VALUES (?, 1)"},
  {"artikelartikeltag", "artnr", "INSERT INTO artikelartikeltag (artnr, tagnr) VALUES (?, 1)"},
  {"artikeloptieuitsluitingsregel", "artikelnr",
   "INSERT INTO artikeloptieuitsluitingsregel (artikelnr, omschrijving) VALUES (?, 'regel')"},
  {"artikelafbbiblio", "artikelnr", "INSERT INTO artikelafbbiblio (artikelnr, biebnr) VALUES (?, 1)"},
  {"artikelafbbibliotalen", "artikelnr",
   "INSERT INTO artikelafbbibliotalen (artikelnr, nummer, taal) VALUES (?, 1, 'EN')"},
  {"Artikelbezorgvuitsl", "Artikelnr", "INSERT INTO Artikelbezorgvuitsl (Artikelnr, Bezorgvormnr) VALUES (?, 1)"},
  {"artikelbetaalwuitsl", "artikelnr", "INSERT INTO artikelbetaalwuitsl (artikelnr, betaalwijzenr) VALUES (?, 1)"},
  {"Artikelleveranciers", "Artikelnr", "INSERT INTO Artikelleveranciers (Artikelnr, Leveranciernr) VALUES (?, 1)"},
  {"Artikelbarcodes", "Artikelnr", "INSERT INTO Artikelbarcodes (Artikelnr, Barcode) VALUES (?, 'b')"},
  {"ArtEcotaxes", "Artnummer", "INSERT INTO ArtEcotaxes (Artnummer, Ecotaxesnummer) VALUES (?, 1)"},
  {"Artcomb", "Basisartikelnr",
   "INSERT INTO Artcomb (Basisartikelnr, Combinatieartikelnr, Bijaantalvan, Prijs) VALUES (?, 1, 1, 1)"},
  {"Artcomb", "Combinatieartikelnr",
   "INSERT INTO Artcomb (Basisartikelnr, Combinatieartikelnr, Bijaantalvan, Prijs) VALUES (1, ?, 1, 1)"},
  {"Artikelextradoc", "Artikelnr", "INSERT INTO Artikelextradoc (Artikelnr, Pad) VALUES (?, 'doc.pdf')"},
  {"Artikelreviews", "Artikelnr", "INSERT INTO Artikelreviews (Artikelnr, Titel) VALUES (?, 'Goed')"},
  {"Artduplicates", "ArtNummer", "INSERT INTO Artduplicates (ArtNummer, Catduplicate) VALUES (?, 1)"},
  {"artikelvoorraad", "artikelnr", "INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, 1, 0)"},
  {"Kortingsbonart", "artikelnr", "INSERT INTO Kortingsbonart (bonnr, artikelnr) VALUES (1, ?)"},
  {"Cadartartikelen", "Artikelnr", "INSERT INTO Cadartartikelen (Groepnummer, Artikelnr) VALUES (1, ?)"},
  {"assortuitslarts", "artnr", "INSERT INTO assortuitslarts (assortnr, artnr) VALUES (1, ?)"},
  {"orderpatternitemarticles", "article", "INSERT INTO orderpatternitemarticles (orderpatternitemid, article) VALUES (1, ?)"},
};
// clang-format on

void Bestand(const QString& pad) {
  // Creates missing folders first, as a test administration need not have each picture folder yet.
  // The ASSERT only ends this helper and marks the test as failed; it is also why the function
  // must return void.
  QDir().mkpath(QFileInfo(pad).absolutePath());
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pad.toStdString();
  f.write("x");
}

class ArtikelenVerwijderenCascade : public test::TBenchAdministratieTest {
 protected:
  ArtikelenVerwijderenCascade() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    // Without an administration there is nothing to prepare. Each test starts with its own check
    // on admin, so it stops there instead of using a null pointer.
    if (admin == nullptr)
      return;
    VerwijderUitDB_OrdDialoogMaken();
  }
  // Puts the flags and counters of a delete series back to rest, also when a test broke off
  // halfway through one, so that the next test does not start inside a series.
  void TearDown() override {
    DeleteBatchMode = DeleteBatchConfirmed = DeleteBatchStopped = false;
    DeleteBatchCount = DeleteBatchPosition = 0;
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  // Table and column names cannot be bound, so they are put into the text; the callers pass fixed
  // names from this source. The article's number is bound.
  qint64 Aantal(const QString& tabel, const QString& kolom, int artikel) {
    return Db()
        .Execute(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tabel, kolom), {artikel})
        .Scalar()
        .ToInt64();
  }
  // A new article of the administration's first group; its number is the
  // table's next.
  int NieuwArtikel(const QString& omschrijving) {
    // One above the highest number in use. If that is 2000, the first call gives 2001 with code
    // T2001, and the next call 2002.
    const int nummer = static_cast<int>(Db().Execute("SELECT MAX(Nummer) FROM Artikels").Scalar().ToInt64()) + 1;
    Db().Execute(
        "INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, Artikelcode) "
        "VALUES (?, ?, (SELECT MIN(Artikelgroepnr) FROM Artikelgroepen), ?)",
        {nummer, omschrijving, QStringLiteral("T%1").arg(nummer)});
    return nummer;
  }
  // A row in every table that names an article.
  void OveralGenoemd(int artikel) {
    // Fills the tables directly, without the program's own routines, so the article ends up with a
    // row for each entry of the list.
    for (const rVerwijzing& v : kVerwijzingen)
      Db().Execute(QString::fromLatin1(v.invoegen), {artikel});
    // The rule just inserted got its number from the database, and the highest one of this article
    // is that rule. Its conditions and options refer to the rule and not to the article, so they
    // cannot be entries in the list above and are added here.
    const qint64 regel =
        Db().Execute("SELECT MAX(nummer) FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?", {artikel})
            .Scalar()
            .ToInt64();
    Db().Execute("INSERT INTO artikeloptieuitsluitingconditie (uitsluitnr, optienr) VALUES (?, 1)", {regel});
    Db().Execute("INSERT INTO artikeloptieuitsluitingoptie (uitsluitnr, optienr) VALUES (?, 1)", {regel});
  }
  // Counts conditions and options through the article's rules. After OveralGenoemd the result is 1
  // + 1 = 2. The number is bound twice, once for each half of the sum.
  qint64 Uitsluitingen(int artikel) {
    return Db()
        .Execute(
            "SELECT (SELECT COUNT(*) FROM artikeloptieuitsluitingconditie WHERE uitsluitnr IN "
            "(SELECT nummer FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?)) + "
            "(SELECT COUNT(*) FROM artikeloptieuitsluitingoptie WHERE uitsluitnr IN "
            "(SELECT nummer FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?))",
            {artikel, artikel})
        .Scalar()
        .ToInt64();
  }
  // The tables that still name the article, as "table.column".
  std::string NogGenoemd(int artikel) { return Genoemd(artikel).join(' ').toStdString(); }
  // Lists the names in the fixed order of kVerwijzingen, followed by the article itself and its
  // exclusions. Because of that order the joined texts of two articles, or of one article before
  // and after a delete, can be compared directly.
  QStringList Genoemd(int artikel) {
    QStringList namen;
    for (const rVerwijzing& v : kVerwijzingen)
      if (Aantal(QString::fromLatin1(v.tabel), QString::fromLatin1(v.kolom), artikel) > 0)
        namen << QStringLiteral("%1.%2").arg(QLatin1String(v.tabel), QLatin1String(v.kolom));
    if (Aantal("Artikels", "Nummer", artikel) > 0)
      namen << QStringLiteral("Artikels.Nummer");
    if (Uitsluitingen(artikel) > 0)
      namen << QStringLiteral("uitsluitingen");
    return namen;
  }

  // Every kind of file an article can have, named by its number or by its
  // rows; the article's picture columns and lightbox row are set to them.
  QStringList AlleBestanden(int artikel) {
    const QString n = QString::number(artikel);
    // The stored names differ in case from some of the files made below: the column says
    // _klein.GIF while the file is _klein.gif. The delete has to find the file all the same.
    Db().Execute(
        "UPDATE Artikels SET FotoGroot = ?, FotoKlein = ?, Fotomini = ?, Fotozoom = ?, spreadsheet_file = ? "
        "WHERE Nummer = ?",
        {n + ".jpg", n + "_klein.GIF", "mini_" + n + ".png", n + ".jpeg", n + ".xlsx", artikel});
    // OveralGenoemd may already have made a lightbox row with number 1 and no pictures. It is
    // replaced, so that one row is left and it names both files.
    Db().Execute("DELETE FROM Artikellightbox WHERE Artikelnr = ?", {artikel});
    Db().Execute("INSERT INTO Artikellightbox (Artikelnr, Nummer, Klein, Groot) VALUES (?, 1, ?, ?)",
                 {artikel, n + "_1.jpg", n + "_1.JPG"});
    const QString blokken = GeefMediablokMap(0, n, QString(), QString(), true);
    // For article 2001 these are 2001.jpg, mini_2001.png, option3_2001.png and so on. Some are
    // named in a column, others, such as the .PNG, the .bmp and the option pictures, can be found
    // only by the number in their name.
    QStringList paden{
        GeefMapPicturesArticlesBig() + "/" + n + ".jpg",
        GeefMapPicturesArticlesBig() + "/" + n + ".PNG",          // by its number, in another case
        GeefMapPicturesArticlesSmall() + "/" + n + "_klein.gif",  // stored as .GIF
        GeefMapPicturesArticlesSmall() + "/" + n + ".bmp",
        GeefMapPicturesArticlesMini() + "/mini_" + n + ".png",
        GeefMapPicturesArticlesZoom() + "/" + n + ".jpeg",
        GeefMapPicturesArticlesLightboxSmall() + "/" + n + "_1.jpg",
        GeefMapPicturesArticlesLightboxBig() + "/" + n + "_1.JPG",
        GeefMapPicturesArticlesOptions() + "/option3_" + n + ".png",
        GeefMapPicturesArticlesOptions() + "/option10_" + n + ".JPG",
        GeefMapTextsNotes() + "/" + n + ".txt",
        GeefMapArticlespreadsheets() + "/" + n + ".xlsx",
        admin->Central().TextsDir() + "/artikels.db_memo1_" + n + ".rvf",
        blokken + "/s/blok.html",
        blokken + "/l/en/blok.html",
    };
    for (const QString& p : paden)
      Bestand(p);
    return paden;
  }
  // Gives the files that still exist, in the order they were passed. An empty text means all are
  // gone; a text equal to Lijst of the same paths means all are there. A failed comparison then
  // shows which file is wrong.
  static std::string Bestaand(const QStringList& paden) {
    QStringList er;
    for (const QString& p : paden)
      if (QFileInfo::exists(p))
        er << p;
    return er.join(' ').toStdString();
  }
  static std::string Lijst(const QStringList& paden) { return paden.join(' ').toStdString(); }
  // The checked deletion shows each delete of the series and answers it
  // itself; a failing one shows its 5007 too.
  rArtikelenVerwijderd Verwijderen(const QList<int>& artikelen) {
    // One answer for each article has to be waiting before the call, because the forms come up
    // while it runs.
    for (int i = 0; i < artikelen.size(); ++i)
      scope->LetFormAnswer();
    return ArtikelenGecontroleerdVerwijderen(artikelen);
  }
};

TEST_P(ArtikelenVerwijderenCascade, AnArticleGoesWithEveryRowAndFileAndLeavesWhatOthersStillUse) {
  ASSERT_NE(admin, nullptr);
  const int a = NieuwArtikel(QStringLiteral("Alles"));
  // The neighbour gets the same rows and files as a, so a delete that reaches too far shows up as
  // a loss here.
  const int b = NieuwArtikel(QStringLiteral("Buur"));
  OveralGenoemd(a);
  OveralGenoemd(b);
  // Comes after OveralGenoemd, since it replaces the lightbox row which that made.
  const QStringList vanA = AlleBestanden(a);
  const QStringList vanB = AlleBestanden(b);
  // A file whose name only starts like a's number is another article's.
  const QString langer = GeefMapPicturesArticlesBig() + "/" + QString::number(a) + "0.jpg";
  // For article 2001 this is 20010.jpg: a search on the beginning of the name alone would take it
  // along.
  Bestand(langer);
  // A stored name leading out of its folder is never touched.
  const QString buiten = QDir(GeefMapPicturesArticlesSmall()).absoluteFilePath("../../buiten.jpg");
  Bestand(buiten);
  const int c = NieuwArtikel(QStringLiteral("Uitwijker"));
  // Article c has no other picture, so what happens to the file outside depends on this stored
  // name alone.
  Db().Execute("UPDATE Artikels SET FotoKlein = '../../buiten.jpg' WHERE Nummer = ?", {c});
  // A shortcut of a: it goes with its mother.
  const int s = NieuwArtikel(QStringLiteral("Snelkoppeling"));
  // Only the link makes s part of the delete: its number is not in the list passed below, nor in
  // the result that is expected.
  Db().Execute("UPDATE Artikels SET Snelkoppeling = ?, IsSnelkoppeling = TRUE WHERE Nummer = ?", {a, s});
  const std::string tabellenVanB = NogGenoemd(b);
  // The 2 are the article itself and its exclusions, which Genoemd adds to the entries of the
  // list. Without this check an insert that did nothing would make the empty result after the
  // delete meaningless.
  ASSERT_EQ(Genoemd(b).size(), static_cast<int>(std::size(kVerwijzingen)) + 2) << "b has a row everywhere";
  ASSERT_EQ(NogGenoemd(a), tabellenVanB);

  const rArtikelenVerwijderd uit = Verwijderen({a, c});
  EXPECT_EQ(uit.verwijderd, QList<int>({a, c}));
  EXPECT_EQ(NogGenoemd(a), "");
  EXPECT_EQ(Aantal("Artikels", "Nummer", s), 0) << "its shortcut";
  EXPECT_EQ(Bestaand(vanA), "");
  // The folder of the media blocks has to go too, not just the two files in it.
  EXPECT_FALSE(QFileInfo::exists(GeefMediablokMap(0, QString::number(a), QString(), QString(), false)));
  EXPECT_EQ(NogGenoemd(b), tabellenVanB) << "the other article keeps its rows";
  EXPECT_EQ(Bestaand(vanB), Lijst(vanB)) << "and its files";
  EXPECT_TRUE(QFileInfo::exists(langer));
  EXPECT_TRUE(QFileInfo::exists(buiten));
  // A transaction left open would hold the deletes back from other users and catch later changes
  // in it.
  EXPECT_FALSE(Dm().EDBDatabase.InTransaction());
}

TEST_P(ArtikelenVerwijderenCascade, ACopysSourceAndAShortcutsMotherKeepThePicturesTheyStillName) {
  ASSERT_NE(admin, nullptr);
  const int bron = NieuwArtikel(QStringLiteral("Bron"));
  const QStringList vanBron = AlleBestanden(bron);
  const QString b = QString::number(bron);
  // A copy names its source's mini and zoom pictures and has its own big
  // one; a shortcut names all of its mother's.
  const int kopie = NieuwArtikel(QStringLiteral("Kopie"));
  const QString eigen = GeefMapPicturesArticlesBig() + "/" + QString::number(kopie) + ".jpg";
  Bestand(eigen);
  // MINI_ in capitals, while the source's file is called mini_: a picture counts as still in use
  // when the names differ only in case.
  Db().Execute("UPDATE Artikels SET FotoGroot = ?, Fotomini = ?, Fotozoom = ? WHERE Nummer = ?",
               {QString::number(kopie) + ".jpg", "MINI_" + b + ".png", b + ".jpeg", kopie});
  const int moeder = NieuwArtikel(QStringLiteral("Moeder"));
  const QStringList vanMoeder = AlleBestanden(moeder);
  const int snel = NieuwArtikel(QStringLiteral("Snelkoppeling"));
  const QString m = QString::number(moeder);
  // The shortcut has no files of its own. Each picture it names is its mother's, so deleting it
  // may remove rows but no file.
  Db().Execute(
      "UPDATE Artikels SET Snelkoppeling = ?, IsSnelkoppeling = TRUE, FotoGroot = ?, FotoKlein = ?, Fotomini = ?, "
      "Fotozoom = ? WHERE Nummer = ?",
      {moeder, m + ".jpg", m + "_klein.GIF", "mini_" + m + ".png", m + ".jpeg", snel});

  // The first half deletes the ones that borrow. The source and the mother still exist and must
  // keep the complete set, while the copy's own big picture goes.
  EXPECT_EQ(Verwijderen({kopie, snel}).verwijderd, QList<int>({kopie, snel}));
  EXPECT_FALSE(QFileInfo::exists(eigen));
  EXPECT_EQ(Bestaand(vanBron), Lijst(vanBron));
  EXPECT_EQ(Bestaand(vanMoeder), Lijst(vanMoeder));

  // The source deleted while a copy still names its mini and zoom pictures:
  // those stay, the rest goes.
  const int kopie2 = NieuwArtikel(QStringLiteral("Kopie 2"));
  // Made only now, after the first copy is gone, so this article is the one thing that keeps the
  // two pictures in use.
  Db().Execute("UPDATE Artikels SET Fotomini = ?, Fotozoom = ? WHERE Nummer = ?",
               {"mini_" + b + ".png", b + ".jpeg", kopie2});
  EXPECT_EQ(Verwijderen({bron}).verwijderd, QList<int>({bron}));
  QStringList blijft;
  // Picks the expected survivors by folder: one file from mini and one from zoom.
  for (const QString& p : vanBron)
    if (p.contains("/mini/") || p.contains("/zoom/"))
      blijft << p;
  // Guards the filter: if the folders were called something else the list would be empty, and the
  // comparison below would expect the wrong files.
  ASSERT_EQ(blijft.size(), 2);
  EXPECT_EQ(Bestaand(vanBron), Lijst(blijft));
}

TEST_P(ArtikelenVerwijderenCascade, AFailureAtTheCascadesLastStatementLeavesEveryRowAndFile) {
  ASSERT_NE(admin, nullptr);
  const int a = NieuwArtikel(QStringLiteral("Alles"));
  OveralGenoemd(a);
  const QStringList bestanden = AlleBestanden(a);
  // The state before, to compare with after the failure; OveralGenoemd and AlleBestanden have both
  // run by now.
  const std::string voor = NogGenoemd(a);
  // The trigger refuses deletes on the last table of the list, so earlier deletes have already
  // been carried out when it strikes. It is made after the rows were inserted and fires for each
  // row, so the row for a in that table is what sets it off.
  if (GetParam() == deSQLite) {
    // In SQLite, ABORT undoes only the failing statement and leaves the transaction open with the
    // earlier deletes in it. The rows come back only if the program rolls back itself.
    Db().Execute(
        "CREATE TRIGGER weigeren BEFORE DELETE ON orderpatternitemarticles "
        "BEGIN SELECT RAISE(ABORT, 'weigeren'); END");
  } else {
    // PostgreSQL wants the body of a trigger in a function, so this comes before the trigger. The
    // exception makes the transaction unusable until it is rolled back.
    Db().Execute(
        "CREATE OR REPLACE FUNCTION weigeren() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'weigeren'; END $$ "
        "LANGUAGE plpgsql");
    Db().Execute(
        "CREATE TRIGGER weigeren BEFORE DELETE ON orderpatternitemarticles FOR EACH ROW EXECUTE FUNCTION weigeren()");
  }
  scope->AnswerButton(100);  // the 5007 that says the delete failed
  const rArtikelenVerwijderd uit = Verwijderen({a});
  // A failed article is reported as one that stayed, and the call returns normally instead of
  // throwing.
  EXPECT_EQ(uit.gebleven, QList<int>({a}));
  EXPECT_TRUE(scope->MessageNumbers().contains(QStringLiteral("5007")))
      << scope->MessageNumbers().join(' ').toStdString();
  EXPECT_EQ(NogGenoemd(a), voor);
  // Files do not come back with a rollback, so none may be removed before the database work has
  // succeeded.
  EXPECT_EQ(Bestaand(bestanden), Lijst(bestanden));
  EXPECT_FALSE(Dm().EDBDatabase.InTransaction());
}

TEST_P(ArtikelenVerwijderenCascade, SoldAndBoughtArticlesGoToTheArchiveWithTheirLinesUntouched) {
  ASSERT_NE(admin, nullptr);
  // The lowest-numbered article with a sales line that is in a normal group and is no shortcut.
  // The archive is group -2, so the condition on the group leaves out articles that are already
  // there.
  const int verkocht = static_cast<int>(
      Db().Execute("SELECT MIN(Artikelnr) FROM Verkoop WHERE Artikelnr IN (SELECT Nummer FROM Artikels "
                   "WHERE Artikelgroep > 0 AND (Snelkoppeling IS NULL OR Snelkoppeling <= 0))")
          .Scalar()
          .ToInt64());
  // MIN over no rows gives null; this stops the test when no suitable article was found.
  ASSERT_GT(verkocht, 0);
  const int gekocht = NieuwArtikel(QStringLiteral("Ingekocht"));
  // One purchase line is enough to keep the article from being deleted. The line's number is the
  // highest plus one, or 1 when the table is still empty.
  Db().Execute(
      "INSERT INTO Inkoop (Nummer, Inkoophandelingnr, Artikelnr, AantalIngekocht, AantalGeleverd, Artikelindexering) "
      "VALUES ((SELECT COALESCE(MAX(Nummer), 0) + 1 FROM Inkoop), 1, ?, 1, 0, 1)",
      {gekocht});
  const QString foto = GeefMapPicturesArticlesBig() + "/" + QString::number(gekocht) + ".jpg";
  Bestand(foto);
  OveralGenoemd(gekocht);
  // Counted before the delete, as the number of sales lines depends on the generated
  // administration.
  const qint64 regels = Aantal("Verkoop", "Artikelnr", verkocht);

  const rArtikelenVerwijderd uit = Verwijderen({verkocht, gekocht});
  // Both count as archived and not as deleted, in the order they were passed.
  EXPECT_EQ(uit.gearchiveerd, QList<int>({verkocht, gekocht}));
  for (const int n : {verkocht, gekocht}) {
    // at(0) needs the article's row to be still there, which is the difference between archiving
    // and deleting.
    const TDbRow rij =
        Db().Execute("SELECT Artikelgroep, Categorie, OpnemenInWebShop FROM Artikels WHERE Nummer = ?", {n}).rows.at(0);
    // Archiving shows in three columns: the group becomes -2, the category is emptied and the
    // article leaves the web shop.
    EXPECT_EQ(rij[0].ToInt64(), -2) << n;
    EXPECT_TRUE(rij[1].IsNull()) << n;
    EXPECT_FALSE(rij[2].ToBool()) << n;
  }
  EXPECT_EQ(Aantal("Verkoop", "Artikelnr", verkocht), regels);
  EXPECT_EQ(Aantal("Inkoop", "Artikelnr", gekocht), 1);
  // Criteria stands for the other tables: OveralGenoemd gave the new article exactly one row
  // there.
  EXPECT_EQ(Aantal("Criteria", "ArtikelNummer", gekocht), 1) << "an archived article keeps its rows";
  EXPECT_TRUE(QFileInfo::exists(foto)) << "and its pictures";
}

// Runs each test above once for each engine. GetParam() gives the engine, which the failure test
// needs to choose the syntax of its trigger.
INSTANTIATE_TEST_SUITE_P(Engines, ArtikelenVerwijderenCascade, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace
