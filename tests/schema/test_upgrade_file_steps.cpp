// Steps that move data between the database and files of the
// administration folder, and steps of the oldest administrations that read
// columns only those have.
#include "U_UpgradeFixture.h"

#include "support/U_TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace brevanto;
using namespace brevanto::test;

namespace {

// Each test here plants old rows or files by hand, runs one step by its number with RunStep, and
// reads tables and files back. A step is thus tested apart from the others, so whatever it reads
// from earlier must be planted before the call.
class FileSteps : public TUpgradeTest {
 protected:
  QString File(const QString& name) const { return AdminFolder() + "/" + name; }
  // Each definition is column text such as "Huisnummer VARCHAR(10)", which ParseColumn splits into
  // name and type. A column the table already has is left as it is, since adding it twice would
  // fail.
  void AddColumns(const QString& table, const QStringList& definitions) {
    for (const QString& d : definitions) {
      const TDbColumnDef c = TDbSchema::ParseColumn(d);
      if (!Db().ColumnExists(table, c.name))
        Db().AddColumn(table, c);
    }
  }
};

}  // namespace

TEST_P(FileSteps, OrderDocumentsMoveIntoFiles) {
  Db().Execute("INSERT INTO Verkoophandelingen (ElectronicOrder) VALUES (?), (''), (NULL)",
               {QString("<a>\r\n<b/>\n</a>")});
  // The row with the document is inserted first, so the lowest number is its own; the step uses
  // that number as the file name.
  const QString sale = Value("SELECT MIN(Nummer) FROM Verkoophandelingen");
  RunStep("2017.008");
  // The planted text mixes line ends. The lone "\n" after <b/> comes out as "\r\n", and the last
  // line gets a line end it did not have.
  EXPECT_EQ(ReadFile(File("orders/xml/" + sale + ".xml")), "<a>\r\n<b/>\r\n</a>\r\n");
  // Two rows are NULL afterwards: the one whose document moved to a file and the one that was NULL
  // from the start. The empty text is not turned into NULL.
  EXPECT_EQ(Count("Verkoophandelingen", "ElectronicOrder IS NULL"), 2);
  EXPECT_EQ(Count("Verkoophandelingen", "ElectronicOrder = ''"), 1) << "an empty document is skipped";
  EXPECT_EQ(QDir(File("orders/xml")).entryList(QDir::Files).size(), 1);
}

TEST_P(FileSteps, SliderIsCopiedToEveryShopWithItsOwnPictures) {
  // The table goes back to its form without shops. The step has to bring multishopnr back, because
  // the queries below read it.
  DropColumn("slider", "multishopnr");
  DropColumn("slider", "hoofd");
  DropColumn("slider", "text");
  // Just one.jpg exists on disk. The row for gone.png has no file behind it, which sets up the
  // missing picture checked below.
  WriteFile(File("pictures/slider/one.jpg"), "1");
  Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (2, 'b'), (3, 'c'), (4, 'd')");
  Db().Execute("INSERT INTO slider (volgorde, filename, url) VALUES (1, 'one.jpg', 'u1'), (2, 'gone.png', 'u2')");
  RunStep("2015.037");
  // Two rows stay and each is copied to the three shops: 2 + 2 * 3 = 8.
  EXPECT_EQ(Count("slider"), 8);
  EXPECT_EQ(Count("slider", "multishopnr IS NULL"), 2) << "the rows that were there keep no shop";
  const auto copies = Rows(
      "SELECT multishopnr, filename, url FROM slider WHERE multishopnr IS NOT NULL AND url = 'u1' "
      "ORDER BY multishopnr");
  ASSERT_EQ(copies.size(), 3);
  QStringList names;
  for (const QStringList& c : copies) {
    names << c[1];
    EXPECT_EQ(ReadFile(File("pictures/slider/" + c[1])), "1");
  }
  // The copies get new names, numbered from the second on because slide.jpg is taken by then. No
  // two shops share a file, so changing one shop's picture leaves the others alone.
  EXPECT_EQ(names, QStringList({"slide.jpg", "slide_00001.jpg", "slide_00002.jpg"}));
  EXPECT_EQ(Count("slider", "url = 'u2' AND filename = ''"), 3) << "a missing picture leaves the name empty";
  // With the column there the step does nothing more.
  RunStep("2015.037");
  EXPECT_EQ(Count("slider"), 8);
}

TEST_P(FileSteps, MiniPicturesFromTheSmallOnes) {
  QImage wide(600, 300, QImage::Format_RGB32);
  wide.fill(Qt::red);
  QDir().mkpath(File("pictures/articles/small"));
  // The article numbers are not known yet, so the picture is saved under the literal name "%1.jpg"
  // and renamed once the rows exist.
  ASSERT_TRUE(wide.save(File("pictures/articles/small/" + QString("%1.jpg")), "JPEG"));
  Db().Execute("INSERT INTO Artikels (Omschrijving) VALUES ('a'), ('b')");
  const QString first = Value("SELECT MIN(Nummer) FROM Artikels");
  const QString second = Value("SELECT MAX(Nummer) FROM Artikels");
  QFile::rename(File("pictures/articles/small/%1.jpg"), File("pictures/articles/small/" + first + ".jpg"));
  // The second article has a small picture that is no real image, and a mini planted beforehand.
  // If the step made that mini again, the text "mine" would be lost.
  WriteFile(File("pictures/articles/small/" + second + ".png"), "png");
  WriteFile(File("pictures/articles/small/noext"), "x");
  WriteFile(File("pictures/articles/mini/" + second + ".png"), "mine");
  RunStep("2009.012");
  const QImage mini(File("pictures/articles/mini/" + first + ".jpg"));
  // The proportions are kept: 600 by 300 becomes 60 by 30.
  EXPECT_EQ(mini.size(), QSize(60, 30));
  EXPECT_EQ(ReadFile(File("pictures/articles/mini/" + second + ".png")), "mine");
  EXPECT_FALSE(QFile::exists(File("pictures/articles/mini/noext")));
  EXPECT_EQ(Value("SELECT FotoMini FROM Artikels WHERE Nummer = ?", {first.toInt()}), first + ".jpg");
  EXPECT_NE(Value("SELECT FotoMini FROM Artikels WHERE Nummer = ?", {second.toInt()}), second + ".png")
      << "a picture whose mini exists leaves its article alone";
}

TEST_P(FileSteps, TextFilesFollowTheNewLanguageCodes) {
  // The three names cover a one-letter code after a number (n to nl), a code that already has two
  // letters and must not change, and a plain one-letter code (e to en).
  WriteFile(File("texts/artikelentalen.db_memo1_7_n.rvf"), "n");
  WriteFile(File("texts/x_nl.rvf"), "nl");
  WriteFile(File("texts/a_e.rvf"), "e");
  RunStep("2006.016");
  EXPECT_EQ(ReadFile(File("texts/artikelentalen.db_memo1_7_nl.rvf")), "n");
  EXPECT_EQ(ReadFile(File("texts/x_nl.rvf")), "nl");
  EXPECT_EQ(ReadFile(File("texts/a_en.rvf")), "e");
  EXPECT_FALSE(QFile::exists(File("texts/a_e.rvf")));
}

TEST_P(FileSteps, MemosMoveIntoTextFilesUnchanged) {
  Db().Execute("INSERT INTO Artikels (Omschrijving, Memo2) VALUES ('a', ?)", {QString("{\\rtf1 kept as stored}")});
  const QString article = Value("SELECT Nummer FROM Artikels");
  RunStep("2004.026");
  EXPECT_EQ(ReadFile(File("texts/artikels.db_memo2_" + article + ".rvf")), "{\\rtf1 kept as stored}");
  // Value gives "<null>" for a database NULL, so this tells a cleared column from one holding an
  // empty text.
  EXPECT_EQ(Value("SELECT Memo2 FROM Artikels"), "<null>");
}

TEST_P(FileSteps, TextFilesIntoMediaBlockFolders) {
  Db().Execute("INSERT INTO Artikels (Omschrijving) VALUES ('a')");
  const QString article = Value("SELECT Nummer FROM Artikels");
  WriteFile(File("texts/artikels.db_memo1_" + article + ".tx1"), "html");
  WriteFile(File("texts/artikels.db_memo1_" + article + ".rvf"), "rich");
  WriteFile(File("texts/artikelentalen.db_memo2_" + article + "_EN.tx2"), "en");
  RunStep("2009.003");
  // Texts of memo1 land in folder "s" and those of memo2 in "l". A translation gets a subfolder
  // named by its code in lower case, so "_EN" becomes "en".
  const QString base = File("mediablocks/articles/" + article + "/s");
  EXPECT_EQ(ReadFile(base + "/ms1.html"), "html");
  EXPECT_EQ(ReadFile(base + "/ms2.rvf"), "rich");
  // The structure file names the blocks in their order, one on each line, so both the order and
  // the line ends count.
  EXPECT_EQ(ReadFile(base + "/mediastructure.txt"), "ms1.html\r\nms2.rvf\r\n");
  EXPECT_EQ(ReadFile(File("mediablocks/articles/" + article + "/l/en/ms3.html")), "en");
  EXPECT_TRUE(QFile::exists(File("texts/artikels.db_memo1_" + article + ".tx1"))) << "the sources stay";
}

TEST_P(FileSteps, AddressesAndContactsOfOldCustomers) {
  AddColumns("Klanten", {"Huisnummer VARCHAR(10)", "Huisnrtoevoeging VARCHAR(10)", "VestStraat VARCHAR(50)",
                         "VestPlaats VARCHAR(50)", "AflStraatnummer VARCHAR(50)", "AflPlaats VARCHAR(50)",
                         "CpVoorletters VARCHAR(10)", "CpVoornaam VARCHAR(30)", "CpTussenvoegsel VARCHAR(10)",
                         "CpAchtervoegsel VARCHAR(10)"});
  // Customer a has a delivery address but no postal one. Customer b has a postal address, a second
  // address and a contact, so the two take different paths through the step.
  Db().Execute(
      "INSERT INTO Klanten (Bedrijfsnaam, Trefwoord, AflStraatnummer, AflPlaats) VALUES ('a', 'A', 'Weg 1', 'Urk')");
  Db().Execute(
      "INSERT INTO Klanten (Bedrijfsnaam, Trefwoord, Straatnummer, Huisnummer, VestStraat, CpVoornaam, "
      "Contactpersoon) VALUES ('b', 'B', 'Laan', '5', 'Plein 2', 'Jan', 'Smit')");
  const QString a = Value("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'a'");
  const QString b = Value("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'b'");
  Db().Execute("INSERT INTO Verkoophandelingen (Klantnr) VALUES (?)", {b.toInt()});
  RunStep("2004.044");
  // Without a postal street the delivery address also serves as the F address, and no P row is
  // made.
  EXPECT_EQ(Rows("SELECT Adrestype, Volgorde, Omschrijving FROM Adressen WHERE Relatienummer = ? ORDER BY Volgorde",
                 {a.toInt()}),
            QList<QStringList>({{"A", "1", "Weg 1"}, {"F", "2", "Weg 1"}}));
  EXPECT_EQ(Rows("SELECT Adrestype, Volgorde, Omschrijving FROM Adressen WHERE Relatienummer = ? ORDER BY Volgorde",
                 {b.toInt()}),
            QList<QStringList>({{"P", "1", "Laan"}, {"F", "2", "Laan"}, {"V", "3", "Plein 2"}}));
  EXPECT_EQ(Rows("SELECT Achternaam, Voornaam FROM Contactpersonen WHERE Relatienummer = ?", {b.toInt()}),
            QList<QStringList>({{"Smit", "Jan"}}));
  // The customer's own row gets street and house number joined, "Laan" and "5" to "Laan 5", while
  // the address rows above keep the bare street.
  EXPECT_EQ(Rows("SELECT Straatnummer, Contactpersoon FROM Klanten WHERE Nummer = ?", {b.toInt()}),
            QList<QStringList>({{"Laan 5", "Jan Smit"}}));
  EXPECT_EQ(Value("SELECT Postadresnr FROM Verkoophandelingen"),
            Value("SELECT Nummer FROM Adressen WHERE Relatienummer = ? AND Adrestype = 'P'", {b.toInt()}));
  // With addresses present nothing is made again.
  RunStep("2004.044");
  // Two addresses of customer a and three of customer b; a second pass that made them again would
  // give more.
  EXPECT_EQ(Count("Adressen"), 5);
}

TEST_P(FileSteps, OptionTablesGetAnEmptyOptionDefaultAndTheirKey) {
  // The option is NULL on purpose: it becomes part of the key below, and a key column cannot hold
  // NULL, so the step must fill it first.
  Db().Execute("INSERT INTO Artikeloptieregels3 (Artikelnr, Volgorde, Optie) VALUES (1, 1, NULL)");
  RunStep("2020.032");
  EXPECT_EQ(Value("SELECT Optie FROM Artikeloptieregels3"), "");
  for (int n = 1; n <= 10; ++n) {
    const auto def = Db().ReadTable(QString("Artikeloptieregels%1").arg(n));
    EXPECT_EQ(def->key.join(",").toLower(), "artikelnr,volgorde,optie,nummer");
    EXPECT_EQ(def->Column("Optie")->defaultValue.ToText(), "");
    // The kind is checked besides the text, because an empty text alone does not show that a
    // default was set.
    EXPECT_EQ(def->Column("Optie")->defaultKind, dkLiteral);
  }
  EXPECT_FALSE(Db().TableExists("artikeloptievarianten"));
}

BREVANTO_UPGRADE_ON_BOTH_ENGINES(FileSteps);
