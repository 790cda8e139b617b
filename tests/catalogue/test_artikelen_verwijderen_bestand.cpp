// Deleting and archiving articles listed in a file, and the article window's
// archive, restore and delete routines: the line splitter, the file read in
// each encoding a retailer's tools write, and the runs on a real
// administration on both engines, asked through the real checked deletion.
#include "catalogue/D_ArtikelenVerwijderen.h"
#include "catalogue/U_ArtikelenArchiverenVerwijderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "foundation/U_System.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Tests deleting and archiving articles in bulk, from the bytes of a file to the changed rows. The
// first tests take the reading apart: text into lines, a line into pieces, a file into rows of
// pieces. The fixture's tests then hand such rows, or lists of article numbers, to the routines
// that delete or archive, with the answers to their questions queued beforehand, and compare the
// returned outcome with the database. The last test takes the whole way through the dialog, from
// the chosen file to the archived articles. After each fixture test the shared batch state must be
// back at rest.
TEST(ArtikelenVerwijderenBestand, TheSplitterCutsAtEverySeparatorWithoutQuoting) {
  const struct {
    QString regel, scheiding;
    QStringList verwacht;
  } gevallen[] = {
      {"a;b;c", ";", {"a", "b", "c"}},
      {"a;;c", ";", {"a", "", "c"}},   // inner empty pieces stay
      {"a;b;", ";", {"a", "b"}},       // a last empty piece goes
      {"a;b;;", ";", {"a", "b", ""}},  // only the last
      {";a", ";", {"", "a"}},
      {"\"a;b\";c", ";", {"\"a", "b\"", "c"}},  // no quoting
      {"a,b;c", ",", {"a", "b;c"}},
      {"a;b", "", {"a;b"}},            // an empty free separator cuts nothing
      {"a::b:c", "::", {"a", "b:c"}},  // a separator of two characters
      {"", ";", {}},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(RegelSplitsen(g.regel, g.scheiding), g.verwacht) << g.regel.toStdString();
  // Ten thousand pieces joined by 9999 separators must all come back, so the splitter may not cap
  // the number of columns.
  const QString lang = QStringList(QList<QString>(10000, QStringLiteral("x"))).join(';');
  EXPECT_EQ(RegelSplitsen(lang, ";").size(), 10000);
}

// CR followed by LF is one ending, so no empty line appears between a and b. An ending closes its
// line and does not open another: "a\rb\r" is two lines, while the empty line in the middle of
// "a\n\nb\n" stays.
TEST(ArtikelenVerwijderenBestand, LinesEndAtCrLfLfOrALoneCr) {
  EXPECT_EQ(TekstRegels("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
  EXPECT_EQ(TekstRegels("a\rb\r"), QStringList({"a", "b"}));
  EXPECT_EQ(TekstRegels("a\n\nb\n"), QStringList({"a", "", "b"}));
  EXPECT_EQ(TekstRegels(""), QStringList());
}

// Returns the path so that the call can be nested in a read. The QFile is destroyed on return,
// which flushes and closes it before the reader opens the same path.
QString Schrijven(const QTemporaryDir& map, const QString& naam, const QByteArray& inhoud) {
  const QString pad = map.filePath(naam);
  QFile f(pad);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(inhoud);
  return pad;
}

TEST(ArtikelenVerwijderenBestand, TheFileIsReadByItsMarkElseUtf8ElseWindows1252) {
  QTemporaryDir map;
  const QString tekst = QStringLiteral("Code;Naam\r\nA1;Crème brûlée\r\nA2;€ 5\r\n");
  QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  // The literal is cut after \xe9 because a hexadecimal escape swallows every hex digit behind it:
  // the e that follows would become part of the number. The bytes e8, fb, e9 and 80 are è, û, é
  // and € in Windows-1252 and, standing here between plain letters, do not form valid UTF-8.
  const QByteArray cp1252 = QByteArray("Code;Naam\r\nA1;Cr\xe8me br\xfbl\xe9") + "e\r\nA2;\x80 5\r\n";
  // All three files must give the same two rows out of three lines, because the last argument of
  // the read skips the heading.
  const QList<QStringList> verwacht{{"A1", "Crème brûlée"}, {"A2", "€ 5"}};
  for (const auto& [naam, bytes] : {std::pair{QStringLiteral("1252.csv"), cp1252},
                                    std::pair{QStringLiteral("utf8.csv"), QByteArray("\xef\xbb\xbf") + tekst.toUtf8()},
                                    std::pair{QStringLiteral("utf16.csv"), QByteArray(utf16(tekst))}}) {
    const QString pad = Schrijven(map, naam, bytes);
    EXPECT_EQ(BestandsRegelsLezen(pad, ";", true), verwacht) << naam.toStdString();
  }
  // No rows is a normal result, both for an empty file and for one that holds just the skipped
  // heading.
  EXPECT_EQ(BestandsRegelsLezen(Schrijven(map, "leeg.csv", {}), ";", false), QList<QStringList>());
  EXPECT_EQ(BestandsRegelsLezen(Schrijven(map, "kop.csv", "Code;Naam\r\n"), ";", true), QList<QStringList>());
  EXPECT_EQ(BestandsRegelsLezen(Schrijven(map, "cr.csv", "A1;x\rA2;y\r"), ";", false),
            QList<QStringList>({{"A1", "x"}, {"A2", "y"}}));
  // Bytes that are no UTF-8 at all are still read, as Windows-1252.
  EXPECT_EQ(BestandsRegelsLezen(Schrijven(map, "rommel.csv", "A\xff\xfe\xc3;1\n"), ";", false).value(0).size(), 2);
  // A missing file throws instead of giving an empty list, so a caller can tell it from a file
  // without rows.
  EXPECT_THROW(BestandsRegelsLezen(map.filePath("weg.csv"), ";", false), EFileError);
}

class ArtikelenVerwijderenRun : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(admin.OpenenOp(GetParam()));
    VerwijderUitDB_OrdDialoogMaken();
    // The numbers below are the tests' own: the articles a new
    // administration brings along make way.
    Db().Execute("DELETE FROM Artikels WHERE Nummer < 100");
  }
  // The batch variables are shared by the whole process. A value left behind by one run would
  // change how the next test's deletions ask, so each test ends by checking them.
  void TearDown() override {
    EXPECT_FALSE(DeleteBatchMode) << "the batch state is reset";
    EXPECT_FALSE(DeleteBatchConfirmed);
    EXPECT_EQ(DeleteBatchCount, 0);
    EXPECT_FALSE(admin.DataMod().ArtikelVolgordeAanHetWijzigen);
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // Inserts with SQL, past the table object, so Openen has to follow before the routines under
  // test run. Every article starts in the shop with category 2 and, unless told otherwise, in
  // group 1.
  void Artikel(int n, const QString& code, const QString& code2, int groep = 1) {
    Db().Execute(
        "INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, Categorie, Artikelcode, Artikelcode2, "
        "OpnemenInWebShop) VALUES (?, ?, ?, 2, ?, ?, TRUE)",
        {n, QStringLiteral("Artikel %1").arg(n), groep, code, code2});
  }
  bool Bestaat(int n) { return !Db().Execute("SELECT 1 FROM Artikels WHERE Nummer = ?", {n}).IsEmpty(); }
  int Groep(int n) {
    return static_cast<int>(Db().Execute("SELECT Artikelgroep FROM Artikels WHERE Nummer = ?", {n}).Scalar().ToInt64());
  }
  void Openen() { admin.DataMod().Artikels_Table->Refresh(); }
  // Declared before admin and therefore destroyed after it, so the scripted answers are still in
  // place while the administration closes.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

// The eight lines end as three deletions (1, 2 and 6), one article archived (3), one that was
// archived already (4) and one not found (X7). The line of one piece and the line with an empty
// key are passed over and do not count as not found.
TEST_P(ArtikelenVerwijderenRun, TheFileDeletesOnlyRealArticlesByTheChosenColumnAndKey) {
  Artikel(1, "A1", "X1");
  Artikel(2, "A2", "X2");
  Artikel(3, "A3", "X3");      // sold: archived instead
  Artikel(4, "A4", "X4", -2);  // archived already
  Artikel(5, "A5", "X5");      // not in the file
  Artikel(6, "A6", "X6");      // the mother of 7
  Artikel(7, "A6", "X6");      // its shortcut with its codes
  // A mother has -1 in Snelkoppeling; a shortcut has its mother's number there and IsSnelkoppeling
  // set. Both carry code X6 here, so a match on the code alone could hit either one.
  Db().Execute("UPDATE Artikels SET Snelkoppeling = -1 WHERE Nummer = 6");
  Db().Execute("UPDATE Artikels SET Snelkoppeling = 6, IsSnelkoppeling = TRUE WHERE Nummer = 7");
  Db().Execute("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Artikelnr, Aantal) VALUES (1, 1, 3, 1)");
  Openen();
  // Key column 2 holds the second code; a line too short for it is skipped.
  const QList<QStringList> regels{{"n", "X1"}, {"n", "X3"}, {"n"},       {"n", "X4"},
                                  {"n", "X7"}, {"n", ""},   {"n", "X2"}, {"n", "X6"}};
  // Asked once; the three deletes after it confirm themselves (a form
  // that does not close by itself fails the test).
  test::VerwijderVraagBeantwoorden(*scope, true);
  // The articles that reach the deletion are 1, 3, 2 and 6, in the order of the file: one answered
  // question and three forms that close themselves. Article 4 is archived already and needs no
  // form.
  for (int i = 0; i < 3; ++i)
    scope->LetFormAnswer();
  QList<int> voortgang;
  // Column 1 counts from zero and is the second piece. The first flag chooses Artikelcode2 over
  // Artikelcode, the second chooses archiving over deleting.
  const rBestandsUitkomst uit = ArtikelenUitBestandVerwijderen(regels, 1, true, false, [&](int n) { voortgang << n; });
  EXPECT_EQ(uit.verwijderd, 3);
  EXPECT_EQ(uit.gearchiveerd, 1);
  EXPECT_EQ(uit.alGearchiveerd, 1);
  EXPECT_EQ(uit.nietGevonden, 1);
  EXPECT_FALSE(Bestaat(1));
  EXPECT_FALSE(Bestaat(2));
  EXPECT_EQ(Groep(3), -2);
  EXPECT_EQ(Groep(4), -2);
  EXPECT_TRUE(Bestaat(5));
  EXPECT_FALSE(Bestaat(6)) << "the mother, not its shortcut, was matched";
  EXPECT_FALSE(Bestaat(7)) << "and took its shortcut along";
  // The last progress value counts all eight lines, also the skipped ones, so a bar with the
  // number of lines as its maximum ends full.
  EXPECT_EQ(voortgang.value(voortgang.size() - 1), regels.size());
  EXPECT_EQ(scope->PendingAnswers(), 0);
}

// A No keeps article 1, counted as gebleven, and does not end the run. Because nothing was
// confirmed, article 2 gets the full question again; its Yes then holds for article 3, whose form
// closes by itself.
TEST_P(ArtikelenVerwijderenRun, NoInTheFileRunKeepsThatArticleAndAsksAgainForTheNext) {
  Artikel(1, "A1", "");
  Artikel(2, "A2", "");
  Artikel(3, "A3", "");
  Openen();
  test::VerwijderVraagBeantwoorden(*scope, false);
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->LetFormAnswer();
  const rBestandsUitkomst uit = ArtikelenUitBestandVerwijderen({{"A1"}, {"A2"}, {"A3"}}, 0, false, false);
  EXPECT_EQ(scope->PendingAnswers(), 0);
  EXPECT_EQ(uit.gebleven, 1);
  EXPECT_EQ(uit.verwijderd, 2);
  EXPECT_TRUE(Bestaat(1));
  EXPECT_FALSE(Bestaat(2));
  EXPECT_FALSE(Bestaat(3));
}

// A1 stands in the list twice, yet its article is archived and counted once, and the second line
// is not reported as not found. Only A9 is. Article 2 is not listed and keeps its group.
TEST_P(ArtikelenVerwijderenRun, ArchivingByFileMovesTheArticlesAndRemovesTheirShortcuts) {
  Artikel(1, "A1", "");
  Artikel(2, "A2", "");
  Artikel(8, "A1", "");
  Db().Execute("UPDATE Artikels SET Snelkoppeling = -1 WHERE Nummer = 1");
  Db().Execute("UPDATE Artikels SET Snelkoppeling = 1, IsSnelkoppeling = TRUE WHERE Nummer = 8");
  Openen();
  const rBestandsUitkomst uit = ArtikelenUitBestandVerwijderen({{"A1"}, {"A1"}, {"A9"}}, 0, false, true);
  EXPECT_EQ(uit.gearchiveerd, 1);
  EXPECT_EQ(uit.nietGevonden, 1);
  EXPECT_EQ(Groep(1), -2);
  EXPECT_EQ(Groep(2), 1);
  EXPECT_FALSE(Bestaat(8));
  EXPECT_TRUE(scope->Forms().isEmpty()) << "archiving asks nothing more";
}

// Three stages on the same rows: articles 1 and 2 are archived, article 1 is brought back into
// another group, and then all five are deleted. Each stage first puts right what the one before it
// left behind.
TEST_P(ArtikelenVerwijderenRun, TheWindowsArchiveAsksRestoreTakesTheGroupsRateAndDeleteArchivesTheSold) {
  Artikel(1, "A1", "");
  Artikel(2, "A2", "");
  Artikel(3, "A3", "");
  Artikel(4, "A4", "");
  Artikel(5, "A5", "");
  Artikel(9, "A1", "");
  Db().Execute("UPDATE Artikels SET Snelkoppeling = -1 WHERE Nummer = 1");
  Db().Execute("UPDATE Artikels SET Snelkoppeling = 1, IsSnelkoppeling = TRUE WHERE Nummer = 9");
  Openen();
  scope->AnswerButton(101);  // "&Nee"
  // The returned list holds what was really archived, so a No gives an empty one.
  EXPECT_TRUE(ArtikelenArchiveren({1, 2}, "Artikelen").isEmpty());
  EXPECT_EQ(Groep(1), 1);
  scope->AnswerButton(100);
  // Article 1 is passed twice and returned once, with the order of the request kept.
  EXPECT_EQ(ArtikelenArchiveren({1, 2, 1}, "Artikelen"), QList<int>({1, 2}));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"30737", "30737"}));
  EXPECT_EQ(Groep(1), -2);
  EXPECT_FALSE(Bestaat(9)) << "its shortcut";
  EXPECT_FALSE(Db().Execute("SELECT OpnemenInWebShop FROM Artikels WHERE Nummer = 1").Scalar().ToBool());

  // Back into a category of group 1, whose default rate it takes; it stays
  // out of the shop.
  Db().Execute("UPDATE Artikels SET BTWTarief = NULL WHERE Nummer = 1");
  // The article's own rate was emptied just before, so the 'Laag' read back below can only come
  // from the default of group 77.
  Db().Execute(
      "INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, StandaardBTW) VALUES (77, 'Zeventig', 'Laag')");
  Db().Execute("INSERT INTO BTW (Naam, Omschrijving) VALUES ('Laag', 'Laag tarief')");
  // With this filter the table holds archived articles only, so article 1 falls outside it as soon
  // as its group changes. The restore has to succeed all the same.
  admin.DataMod().Artikels_Table->SetFilterCondition("Artikelgroep = ?", {-2});
  admin.DataMod().Artikels_Table->Refresh();
  // The empty value for the subcategory must end up as NULL in the row.
  EXPECT_TRUE(ArtikelUitArchiefHalen(1, 77, 5, TDbValue()));
  const TDbRow rij = Db().Execute(
                             "SELECT Artikelgroep, Categorie, Subcategorie, BTWTarief, OpnemenInWebShop FROM Artikels "
                             "WHERE Nummer = 1")
                         .rows.at(0);
  EXPECT_EQ(rij[0].ToInt64(), 77);
  EXPECT_EQ(rij[1].ToInt64(), 5);
  EXPECT_TRUE(rij[2].IsNull());
  EXPECT_EQ(rij[3].ToText(), "Laag");
  EXPECT_FALSE(rij[4].ToBool());

  // Five deleted, two of them sold: one question, three gone, two archived.
  admin.DataMod().Artikels_Table->SetFilterCondition(QString(), {});
  // Article 1 is now in group 77 and article 2 still in the archive. Both go back to group 1, so
  // that the deletion starts with five ordinary articles.
  Db().Execute("UPDATE Artikels SET Artikelgroep = 1 WHERE Nummer IN (1, 2)");
  Db().Execute("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Artikelnr, Aantal) VALUES (1, 1, 2, 1)");
  // A purchase line protects an article just as a sale does, even with nothing delivered yet:
  // article 4 is archived, not deleted.
  Db().Execute(
      "INSERT INTO Inkoop (Nummer, Inkoophandelingnr, Artikelnr, AantalIngekocht, AantalGeleverd, "
      "Artikelindexering) VALUES (1, 1, 4, 1, 0, 1)");
  Openen();
  scope->Clear();
  test::VerwijderVraagBeantwoorden(*scope, true);
  // Five articles mean five forms: the first is answered above and the other four confirm
  // themselves, also for the two that end in the archive.
  for (int i = 0; i < 4; ++i)
    scope->LetFormAnswer();
  const rArtikelenVerwijderd uit = ArtikelenVerwijderen({1, 2, 3, 4, 5});
  EXPECT_EQ(uit.verwijderd, QList<int>({1, 3, 5}));
  EXPECT_EQ(uit.gearchiveerd, QList<int>({2, 4}));
  EXPECT_EQ(scope->PendingAnswers(), 0);
}

TEST_P(ArtikelenVerwijderenRun, TheWindowPreviewsTheFileAndRunsAfterItsQuestion) {
  Artikel(1, "A1", "B1");
  Artikel(2, "A2", "B2");
  Openen();
  QTemporaryDir map;
  const QString pad = map.filePath("lijst.csv");
  {
    // The block closes the file before the dialog reads it.
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Code;Naam\r\nB1;een;\r\nB2;twee;x;y\r\n");
  }
  TArtikelenVerwijderenDialoog d;
  EXPECT_EQ(d.Regels->rowCount(), 0);
  EXPECT_EQ(d.Regels->columnCount(), 0);
  scope->AnswerFileDialog({pad});
  d.Action_OpenenExecute();
  EXPECT_EQ(d.Edit_Bestand->text(), pad);
  EXPECT_EQ(d.Regels->rowCount(), 3);
  // The widest line decides the number of columns. "B1;een;" gives two pieces, as its last empty
  // one goes, and "B2;twee;x;y" gives four.
  EXPECT_EQ(d.Regels->columnCount(), 4);
  EXPECT_EQ(d.ComboBox_BestandSleutel->count(), 4);
  // Columns are labelled from 1, so the column with index 3 reads "4".
  EXPECT_EQ(d.Regels->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "4");
  d.CheckBox_EersteRegelOverslaan->setChecked(true);
  // The preview follows the options by itself: here and below no load is called between a change
  // and its check.
  EXPECT_EQ(d.Regels->rowCount(), 2);
  d.RadioButton_Vrij->setChecked(true);  // empty: lines stay whole
  EXPECT_EQ(d.Regels->columnCount(), 1);
  d.RadioButton_Puntkomma->setChecked(true);
  // The file's first column holds B1 and B2, which are second codes. With the first code as key
  // neither line would match.
  d.ComboBox_ProgrammaSleutel->setCurrentIndex(1);  // "Artikelcode 2"
  d.ComboBox_BestandSleutel->setCurrentIndex(0);
  d.RadioButton_Archiveren->setChecked(true);

  scope->AnswerButton(101);
  d.Button_UitvoerenClick();
  EXPECT_EQ(Groep(1), 1) << "no: nothing runs";
  scope->AnswerButton(100);
  d.Button_UitvoerenClick();
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"30802", "30802"}));
  EXPECT_EQ(Groep(1), -2);
  EXPECT_EQ(Groep(2), -2);
  EXPECT_EQ(d.Uitkomst.gearchiveerd, 2);
  // The test never shows the dialog, so isVisible would be false in any case. isHidden tells
  // whether the bar itself was hidden.
  EXPECT_TRUE(d.ProgressBar1->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelenVerwijderenRun, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
