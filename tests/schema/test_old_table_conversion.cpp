// The conversion of old table files at the start of the upgrade run, on both
// engines, with files written by an independent writer (pxlib): every row
// once with its number, sales with their codes, counters that follow, the
// files put aside, a second run that converts nothing, the administration an
// earlier build left empty, and the files it refuses.
#include "U_UpgradeFixture.h"

#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "platform/rtf/U_Rtf.h"
#include "schema/U_DataVersion.h"
#include "schema/U_OldTableConversion.h"
#include "support/U_TestEnvironment.h"
#include "support/px/U_PxTable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace brevanto;
using namespace brevanto::test;

namespace {

// Encodes a picture of one colour in memory. The buffer writes straight into the byte array and
// has to be open before the image is saved to it.
QByteArray Bmp(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(10, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// The Write helpers lay old table files in the administration folder, the tests run the whole
// upgrade or single steps, and the results are read from three places: the database, the folder
// with the files put aside, and the states and messages that the run recorded. Numbers and codes
// have gaps on purpose, so that renumbered rows would be noticed.
class OldTableConversion : public TUpgradeTest {
 public:
  QString File(const QString& name) const { return AdminFolder() + u'/' + name; }
  QString Aside(const QString& name) const { return AdminFolder() + QStringLiteral("/db_old_paradox/") + name; }

  // Articles in code page 1252: numbers with gaps, a row without its number,
  // a price in a "Prijs&Korting" field, a memo in the ".MB".
  void WriteArticles(const QString& name = QStringLiteral("Artikels.DB")) {
    // The order of the columns fixes the indexes used below: 1 is the description, 2 the price, 4
    // the memo. Maat, index 3, is never filled, so it stays blank in each row.
    TPxTable t(File(name),
               {{"Nummer", pxfAutoInc, 4},
                {"Omschrijving", pxfAlpha, 60},
                {"Prijs&Korting", pxfCurrency, 8},
                {"Maat", pxfAlpha, 20},
                {"Memo1", pxfMemoBLOb, 20},
                {"Gewicht", pxfNumber, 8},
                {"GeenKorting", pxfLogical, 1}},
               1252);
    // In a helper, a failed ASSERT returns from the helper only; the calling test goes on.
    ASSERT_TRUE(t.Created());
    // The bytes E9, E8 and 80 are é, è and € in code page 1252. A number of 0 stands for a row
    // whose number field is left blank.
    const struct {
      int nummer;
      QByteArray omschrijving;
      double prijs;
    } rows[] = {{3, "Caf\xE9 cr\xE8me \x80", 12.5}, {7, "Thee", 2.25}, {57, "Koffie", 4}, {0, "Zonder nummer", 1}};
    for (const auto& r : rows) {
      if (r.nummer > 0)
        t.Long(0, r.nummer);
      t.Alpha(1, r.omschrijving);
      t.Double(2, r.prijs);
      // Only article 3 fills these three fields; for the others they stay blank, which shows how
      // empty cells arrive.
      if (r.nummer == 3) {
        t.Blob(4, "Regel een\r\nRegel twee met een langere tekst die niet in het veld zelf past");
        t.Double(5, 0.75);
        t.Logical(6, true);
      }
      EXPECT_TRUE(t.Put());
    }
  }
  // Sales in code page 850 with gaps in their codes, a date and a time.
  void WriteSales() {
    TPxTable t(File("Verkoophandelingen.DB"),
               {{"Nummer", pxfAutoInc, 4},
                {"Verkoopcode", pxfLong, 4},
                {"Datum", pxfDate, 4},
                {"Tijd", pxfTime, 4},
                {"Projectnaam", pxfAlpha, 30}},
               850);
    ASSERT_TRUE(t.Created());
    // Pairs of Nummer and Verkoopcode. The highest of each, 5 and 230, decide what the next sale
    // gets.
    const int codes[][2] = {{1, 100}, {2, 104}, {5, 230}};
    for (const auto& c : codes) {
      t.Long(0, c[0]);
      t.Long(1, c[1]);
      t.Date(2, 2011, 12, 31);
      t.Time(3, 13, 45, 30);
      t.Alpha(4, "Gr\x81n");  // "ü" in code page 850
      EXPECT_TRUE(t.Put());
    }
  }
  void WriteSizes() {
    TPxTable t(File("Standaardmaten.DB"),
               {{"Artikelgroep", pxfLong, 4}, {"Maat", pxfAlpha, 40}, {"Omschrijving", pxfAlpha, 50}}, 1252);
    ASSERT_TRUE(t.Created());
    // The group and the description stay blank, to be read back as 0 and an empty text.
    t.Alpha(1, "XL");
    EXPECT_TRUE(t.Put());
  }
  void WriteGroups() {
    TPxTable t(File("Artikelgroepen.DB"),
               {{"Artikelgroepnr", pxfAutoInc, 4}, {"Omschrijving", pxfAlpha, 50}, {"Graphic", pxfGraphic, 10}}, 1252);
    ASSERT_TRUE(t.Created());
    t.Long(0, 4);
    t.Alpha(1, "Brood");
    t.Blob(2, Bmp(30, 20));
    EXPECT_TRUE(t.Put());
  }
  void WriteEmployees() {
    TPxTable t(File("Werknemers.DB"), {{"Nummer", pxfAutoInc, 4}, {"Naam", pxfAlpha, 20}, {"Trefwoord", pxfAlpha, 10}},
               1252);
    ASSERT_TRUE(t.Created());
    // Number 1 is also the number that AddAdministrator uses, so the two meet when both are
    // present.
    for (int n : {1, 2}) {
      t.Long(0, n);
      t.Alpha(1, n == 1 ? "Jan" : "Piet");
      t.Alpha(2, n == 1 ? "JAN" : "PIET");
      EXPECT_TRUE(t.Put());
    }
  }
  // A folder as the old program left it.
  void WriteOldFolder() {
    WriteArticles();
    WriteSales();
    WriteSizes();
    WriteGroups();
    // These files hold three letters and no table. The run must clear the Labels files away
    // without trying to convert them, and must leave Onbekend.DB alone because no table has that
    // name.
    for (const char* f : {"Labels.DB", "Labels.PX", "labels.mb", "Artikels.PX", "Onbekend.DB"})
      WriteFile(File(f), "old");
  }
  // The login's Administrator, as it is in the employee table before the run.
  void AddAdministrator() {
    Db().Execute(
        "INSERT INTO Werknemers (Nummer, Naam, Trefwoord, Inlognaam, Inloggen) "
        "VALUES (1, 'Administrator', 'ADMIN', 'Administrator', TRUE)");
  }
};

}  // namespace

TEST_P(OldTableConversion, EveryRowComesInOnceWithItsNumberAndTheFilesGoAside) {
  SetVersion(2012.5);
  WriteOldFolder();
  // The file calls this column "Prijs&Korting", and its values go into PrijsKorting. The column
  // has to exist before the run to receive them.
  Db().AddColumn("Artikels", ParseStepDefinition("PrijsKorting DECIMAL(19,4)"));
  TRecordingRun& run = Run();
  ASSERT_EQ(run.Run(), kUpgradeSucceeded)
      << run.unhandled.join('\n').toStdString() << run.errors.join('\n').toStdString();

  // A blank text arrives as an empty text, but a blank logical stays null. The row without a
  // number is absent.
  EXPECT_EQ(Rows("SELECT Nummer, Omschrijving, PrijsKorting, Maat, GeenKorting FROM Artikels ORDER BY Nummer"),
            QList<QStringList>({{"3", "Café crème €", "12.5", "", "True"},
                                {"7", "Thee", "2.25", "", "<null>"},
                                {"57", "Koffie", "4", "", "<null>"}}));
  EXPECT_EQ(Value("SELECT Gewicht FROM Artikels WHERE Nummer = 3"), "0.75");
  // A new article gets the next number.
  Db().Execute("INSERT INTO Artikels (Omschrijving) VALUES ('Nieuw')");
  // The counter has to move past the highest converted number: 57 gives 58. Left at its old
  // position it could hand out a number that is in use.
  EXPECT_EQ(Value("SELECT Nummer FROM Artikels WHERE Omschrijving = 'Nieuw'"), "58");

  // Sales keep their numbers and codes; a new sale gets the next code.
  EXPECT_EQ(Rows("SELECT Nummer, Verkoopcode, Datum, Tijd, Projectnaam FROM Verkoophandelingen ORDER BY Nummer"),
            QList<QStringList>({{"1", "100", "2011-12-31", "13:45:30", "Grün"},
                                {"2", "104", "2011-12-31", "13:45:30", "Grün"},
                                {"5", "230", "2011-12-31", "13:45:30", "Grün"}}));
  Db().Execute("INSERT INTO Verkoophandelingen (Projectnaam) VALUES ('Nieuw')");
  // Both counters follow: number 5 gives 6 and code 230 gives 231.
  EXPECT_EQ(Rows("SELECT Nummer, Verkoopcode FROM Verkoophandelingen WHERE Projectnaam = 'Nieuw'"),
            QList<QStringList>({{"6", "231"}}));

  // Empty cells: a group of 0 for a standard size, an empty text.
  EXPECT_EQ(Rows("SELECT Artikelgroep, Maat, Omschrijving FROM Standaardmaten"), QList<QStringList>({{"0", "XL", ""}}));
  // The memo came from the ".MB"; the picture is the bitmap's own bytes.
  EXPECT_TRUE(Value("SELECT Memo1 FROM Artikels WHERE Nummer = 3").contains("Regel twee met een langere tekst"));
  QImage picture;
  // Loading succeeds only if the stored bytes begin with the picture itself.
  EXPECT_TRUE(picture.loadFromData(Db().Execute("SELECT Graphic FROM Artikelgroepen").Scalar().ToBytes()));
  EXPECT_EQ(picture.size(), QSize(30, 20));

  // The files lie aside; companions are gone; a file of no table stays.
  for (const char* f : {"Artikels.DB", "Artikels.MB", "Artikels.PX", "Verkoophandelingen.DB", "Standaardmaten.DB"}) {
    EXPECT_FALSE(QFile::exists(File(f))) << f;
    EXPECT_TRUE(QFile::exists(Aside(f))) << f;
  }
  for (const char* f : {"Labels.DB", "Labels.PX", "labels.mb"})
    EXPECT_FALSE(QFile::exists(File(f))) << f;
  EXPECT_EQ(ReadFile(File("Onbekend.DB")), "old");
  EXPECT_TRUE(run.states.contains("Converting database table \"Artikels\" to version 6 (0)"));
  EXPECT_TRUE(run.states.contains("Moving old database table \"Artikels\" to backup folder"));
  // The row without its number is left out and told.
  ASSERT_EQ(run.messages.size(), 1) << run.messages.join('\n').toStdString();
  EXPECT_TRUE(run.messages[0].startsWith("31467|"));
  EXPECT_TRUE(run.messages[0].contains("Artikels")) << run.messages[0].toStdString();
  EXPECT_FALSE(IsOldDataVersion(StoredVersion()));

  // The next opening converts nothing.
  NewRun();
  // With the files put aside nothing waits, so the second run has no reason to convert.
  EXPECT_FALSE(OldTableFilesWait(AdminFolder()));
  EXPECT_EQ(Run().Run(), kUpgradeSucceeded);
  // Three converted rows and the one added above, for articles and sales alike.
  EXPECT_EQ(Count("Artikels"), 4);
  EXPECT_EQ(Count("Verkoophandelingen"), 4);
}

TEST_P(OldTableConversion, TheLoginsAdministratorGivesWayToTheOldEmployeeOne) {
  SetVersion(2012.5);
  AddAdministrator();
  WriteArticles();
  WriteEmployees();
  TRecordingRun& run = Run();
  ASSERT_EQ(run.Run(), kUpgradeSucceeded) << run.unhandled.join('\n').toStdString();
  // Both rows have number 1. Here the row from the file wins and the Administrator disappears,
  // unlike an article entered by the user, which is kept.
  EXPECT_EQ(Rows("SELECT Nummer, Naam FROM Werknemers ORDER BY Nummer"),
            QList<QStringList>({{"1", "Jan"}, {"2", "Piet"}}));
  ASSERT_EQ(run.messages.size(), 1);
  EXPECT_TRUE(run.messages[0].contains("Werknemers")) << run.messages[0].toStdString();
}

TEST_P(OldTableConversion, AnAdministrationLeftEmptyByEarlierBuildsGetsItsRowsAtItsNextOpening) {
  // What earlier builds did: the run at version 2023.081 with the files untouched.
  SetVersion(cCurrentDataVersion);
  AddAdministrator();
  // An article the user entered since then, with a number an old one has.
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving) VALUES (7, 'Van de gebruiker')");
  // The file has number 7 as well, for "Thee". The user's row stays and "Thee" is left out, while
  // 3 and 57 come in around it.
  WriteArticles();
  WriteEmployees();
  // The later steps run again over the rows: one of them sets an article's
  // order where it is missing.
  TRecordingRun& run = Run();
  ASSERT_EQ(run.Run(), kUpgradeSucceeded)
      << run.unhandled.join('\n').toStdString() << run.errors.join('\n').toStdString();
  EXPECT_EQ(Rows("SELECT Nummer, Omschrijving FROM Artikels ORDER BY Nummer"),
            QList<QStringList>({{"3", "Café crème €"}, {"7", "Van de gebruiker"}, {"57", "Koffie"}}));
  EXPECT_EQ(Rows("SELECT Nummer, Naam FROM Werknemers ORDER BY Nummer"),
            QList<QStringList>({{"1", "Jan"}, {"2", "Piet"}}));
  // The stored version was already current, yet the steps run again, because the converted rows
  // have never been through them. The version goes through DataVersionText so that it has the
  // separator of the locale.
  EXPECT_TRUE(run.states.contains(QStringLiteral("Aan het bijwerken naar versie: ") + DataVersionText(13.002)))
      << "the steps from 2013 ran over the converted rows";
  EXPECT_FALSE(IsOldDataVersion(StoredVersion()));
  EXPECT_TRUE(QFile::exists(Aside("Artikels.DB")));
  // One message covers both tables, so the user is told once.
  ASSERT_EQ(run.messages.size(), 1);
  EXPECT_TRUE(run.messages[0].contains("Artikels")) << "the user's article kept, the old one told";
  EXPECT_TRUE(run.messages[0].contains("Werknemers"));
}

TEST_P(OldTableConversion, ATableRecordedAsConvertedIsOnlyMovedUnderAFreeName) {
  SetVersion(2012.5);
  WriteArticles();
  ASSERT_EQ(Run().Run(), kUpgradeSucceeded);
  // The second run only has to look for a free name if the first copy is really there.
  ASSERT_TRUE(QFile::exists(Aside("Artikels.DB")));
  // A stop between the commit and the move: the files are still there.
  WriteArticles();
  NewRun();
  ASSERT_EQ(Run().Run(), kUpgradeSucceeded) << Run().unhandled.join('\n').toStdString();
  // The files look new, but the database holds a record that this table was converted, so its rows
  // are not read again.
  EXPECT_EQ(Count("Artikels"), 3) << "no row twice";
  EXPECT_FALSE(QFile::exists(File("Artikels.DB")));
  EXPECT_TRUE(QFile::exists(Aside("Artikels_2.DB")));
  // Both files get the same suffix, so the table and its memo file still belong together.
  EXPECT_TRUE(QFile::exists(Aside("Artikels_2.MB")));
  EXPECT_TRUE(QFile::exists(Aside("Artikels.DB"))) << "the first copy is not overwritten";
}

TEST_P(OldTableConversion, FilesItCannotReadStopTheRunBeforeItsSteps) {
  struct rCase {
    const char* what;
    // Gets the fixture as an argument and calls its File from a lambda; this works because the
    // helpers are public there.
    std::function<void(OldTableConversion&)> damage;
    int message;
    const char* named;
    const char* detail;
  };
  const rCase cases[] = {
      {"truncated",
       [](OldTableConversion& t) {
         QFile f(t.File("Artikels.DB"));
         // Cuts off the last 700 bytes, so that the header promises more than the file holds.
         ASSERT_TRUE(f.resize(f.size() - 700));
       },
       cMsgOldTableDamaged, "Artikels.DB", ""},
      {"a record count that lies",
       [](OldTableConversion& t) {
         QFile f(t.File("Artikels.DB"));
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         f.seek(6);
         // Writes 9 as the record count, lowest byte first, while the file has four records. The
         // length is passed because the text contains zero bytes.
         f.write("\x09\x00\x00\x00", 4);
       },
       cMsgOldTableDamaged, "Artikels.DB", ""},
      {"no .MB", [](OldTableConversion& t) { ASSERT_TRUE(QFile::remove(t.File("Artikels.MB"))); },
       cMsgOldTableBlobFileMissing, "Artikels.DB", ""},
      {"a damaged .MB",
       [](OldTableConversion& t) {
         QFile f(t.File("Artikels.MB"));
         // The .DB itself is intact here, so the message has to name the .MB.
         ASSERT_TRUE(f.resize(4096 + 10));
       },
       cMsgOldTableDamaged, "Artikels.MB", ""},
      {"no table at all",
       [](OldTableConversion& t) {
         // Gives 6200 bytes of text, so the contents and not a tiny size must tell that this is no
         // table.
         WriteFile(t.File("Artikels.DB"), QByteArray("Dit is een brief, geen tabel.\r\n").repeated(200));
       },
       cMsgOldTableNoTable, "Artikels.DB", ""},
      {"a protected table",
       [](OldTableConversion& t) {
         // Puts a new, protected table in place of the one written before.
         TPxTable p(t.File("Artikels.DB"), {{"Nummer", pxfAutoInc, 4}, {"Omschrijving", pxfAlpha, 20}}, 1252,
                    0x12345678);
         p.Long(0, 1);
         p.Alpha(1, "Geheim");
         EXPECT_TRUE(p.Put());
       },
       cMsgOldTableProtected, "Artikels.DB", ""},
      {"an unknown code page",
       [](OldTableConversion& t) {
         // The code page is the detail that the message repeats, as "9999".
         TPxTable p(t.File("Artikels.DB"), {{"Nummer", pxfAutoInc, 4}, {"Omschrijving", pxfAlpha, 20}}, 9999);
         p.Long(0, 1);
         p.Alpha(1, "Vreemd");
         EXPECT_TRUE(p.Put());
       },
       cMsgOldTableCodePage, "Artikels.DB", "9999"},
  };
  for (const rCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, or files put aside by the case before would still be
    // found.
    QDir(AdminFolder()).removeRecursively();
    QDir().mkpath(AdminFolder());
    Db().Execute("DELETE FROM Artikels");
    // Set only after the folder is rebuilt, since Versions.ini lies in it.
    SetVersion(2012.5);
    WriteGroups();  // converted before the bad file: it stays converted
    WriteArticles();
    c.damage(*this);
    NewRun();
    TRecordingRun& run = Run();
    EXPECT_EQ(run.Run(), kUpgradeFailed);
    EXPECT_TRUE(run.PreparationFailed);
    EXPECT_TRUE(run.unhandled.isEmpty()) << "the file's own message, not a general error";
    ASSERT_EQ(run.messages.size(), 1);
    const QStringList parts = run.messages[0].split('|');
    EXPECT_EQ(parts[0].toInt(), c.message) << run.messages[0].toStdString();
    // The second part may be a whole path, so only the file name is compared.
    EXPECT_EQ(QFileInfo(parts[1]).fileName(), c.named);
    EXPECT_EQ(parts[2], c.detail);
    EXPECT_EQ(Count("Artikels"), 0) << "nothing of the table went in";
    EXPECT_TRUE(QFile::exists(File("Artikels.DB"))) << "the file stays";
    // An unchanged version lets the next opening start again from the same point.
    EXPECT_EQ(StoredVersion(), 2012.5) << "no step ran";
    EXPECT_TRUE(run.states.filter("Aan het bijwerken naar versie").isEmpty());
    EXPECT_TRUE(QFile::exists(Aside("Artikelgroepen.DB")));
    EXPECT_EQ(Count("Artikelgroepen"), 1);
    Db().Execute("DELETE FROM Artikelgroepen");
    // The record of converted tables goes too. Otherwise the next case would take Artikelgroepen
    // as done, only move its file, and find no row in it.
    Db().Execute(QStringLiteral("DELETE FROM %1").arg(kConvertedOldTables));
  }
}

TEST_P(OldTableConversion, TheOldestStepsTurnMemosIntoRichTextAndPicturesIntoFiles) {
  SetVersion(2003);
  // One memo is plain text with a tag and a line break; the other is RTF already. The two take
  // different paths through the steps.
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Memo1, Memo2) VALUES (1, 'a', ?, ?)",
               {QByteArray("Eerste regel\r\nTweede <b>vet</b>"), QByteArray("{\\rtf1 al rijk}")});
  // Eight zero bytes precede the bitmap, and the step has to skip them to find the picture.
  Db().Execute("INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, Graphic) VALUES (1, 'bmp', ?)",
               {QByteArray(8, '\0') + Bmp(40, 10)});
  Db().Execute("INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, Graphic) VALUES (2, 'smal', ?)",
               {Bmp(1, 10)});
  Db().Execute("INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, Graphic) VALUES (3, 'onleesbaar', ?)",
               {QByteArray("geen plaatje")});
  // The order matters: 2003.16 prepares the memos that 2004.026 then writes to files.
  RunStepsFrom(2003, {"2003.16", "2004.026", "2004.039"});
  EXPECT_TRUE(Run().plainErrors.isEmpty()) << Run().plainErrors.join('\n').toStdString();

  // 2003.16, then 2004.026: the memo as an RTF document in its text file.
  TRichDocument doc;
  const QString texts = AdminFolder() + "/texts/";
  ASSERT_TRUE(ReadRtf(ReadFile(texts + "artikels.db_memo1_1.rvf"), doc));
  // The tag has become formatting and is gone from the text, and the line break is a single line
  // feed.
  EXPECT_EQ(PlainText(doc), "Eerste regel\nTweede vet");
  EXPECT_EQ(ReadFile(texts + "artikels.db_memo2_1.rvf"), "{\\rtf1 al rijk}") << "RTF stays as it is";
  // Once the text is in its file, the column is emptied, so the memo lives in one place.
  EXPECT_EQ(Value("SELECT Memo1 FROM Artikels"), "<null>");

  // 2004.039: pictures as JPEG files at their own size; the rest skipped.
  const QImage jpeg(AdminFolder() + "/pictures/groups/G_1.jpg");
  // The size of 40 by 10 shows that the leading bytes were skipped and that nothing was scaled.
  EXPECT_EQ(jpeg.size(), QSize(40, 10));
  EXPECT_FALSE(QFile::exists(AdminFolder() + "/pictures/groups/G_2.jpg")) << "not wider than 1 pixel";
  EXPECT_FALSE(QFile::exists(AdminFolder() + "/pictures/groups/G_3.jpg"));
  // A picture that cannot be read keeps its bytes in the table, so nothing is lost.
  EXPECT_EQ(Value("SELECT Graphic FROM Artikelgroepen WHERE Artikelgroepnr = 3"), "geen plaatje");
}

TEST_P(OldTableConversion, APlainMemoBecomesARichTextFile) {
  SetVersion(2004.019);
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Memo2) VALUES (1, 'a', ?)",
               {QByteArray("Alleen tekst\r\nop twee regels")});
  // The length of 27 is two control bytes and 25 letters and blanks. This memo is neither plain
  // text nor RTF, so its bytes must go to the file unchanged.
  Db().Execute("INSERT INTO Artikels (Nummer, Omschrijving, Memo2) VALUES (2, 'b', ?)",
               {QByteArray("\x01\x02stroom van de oude editor", 27)});
  // Runs without 2003.16 before it, so this step has to turn plain text into RTF by itself.
  RunStep("2004.026");
  TRichDocument doc;
  ASSERT_TRUE(ReadRtf(ReadFile(AdminFolder() + "/texts/artikels.db_memo2_1.rvf"), doc));
  EXPECT_EQ(PlainText(doc), "Alleen tekst\nop twee regels");
  QFile stream(AdminFolder() + "/texts/artikels.db_memo2_2.rvf");
  ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
  EXPECT_EQ(stream.readAll(), QByteArray("\x01\x02stroom van de oude editor", 27)) << "kept as it was stored";
}

BREVANTO_UPGRADE_ON_BOTH_ENGINES(OldTableConversion);
