// The commands with logic of their own on both engines, through the data
// module's real components and their bound events: generated barcodes, the
// CSV exchange of assortment exclusions and special prices (real files
// written, read back and compared byte for byte), the sales-line edit rules,
// newsletter unsubscriptions, the DYMO label texts, the Channable guard and
// the customer report.
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Currency.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/text/U_TextEncoding.h"
#include "shell/commands/U_Barcodes.h"
#include "shell/commands/U_OverigeCommandos.h"
#include "shell/commands/U_UitsluitingenSpeciaalprijzen.h"
#include "shell/commands/U_VerkoopregelCommandos.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestHoofdcassiere.h"
#include "support/core/U_TestWerknemers.h"
#include "till/U_Hoofdcassiere.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// A file that cannot be opened reads as empty, so comparing with known content also shows that the
// file was written.
QByteArray Lees(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed when f goes out of scope, so the bytes are on disk before a command reads
// them. A failed ASSERT leaves only this helper, not the test that called it.
void Schrijf(const QString& pad, const QByteArray& bytes) {
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

const QByteArray kBom("\xEF\xBB\xBF");
// The presenter's buttons of a yes/no question and of a warning.
constexpr int kJa = 100;
constexpr int kNee = 101;
// Buttons are numbered within their own dialog, so the one button of a warning has the same number
// as the first button of a question.
constexpr int kSluiten = 100;

// Gives the tests a data module with a database, a presenter that answers dialogs from a queue,
// and a folder for real files. Answers go into the queue before the command runs, since the
// command asks for them while it is executing.
class CommandoLogica : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // An ASSERT that fails in the base SetUp returns from that method only, so it has to be asked
    // for here before going on.
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(map.isValid());
  }
  // Writes straight to the database, past the data module's datasets. A dataset that is already
  // open does not show the change until Vers or Refresh is called on it.
  void Sql(const QString& sql, const QList<TDbValue>& waarden = {}) { Db().Execute(sql, waarden); }
  QString Tekst(const QString& sql, const QList<TDbValue>& waarden = {}) { return Waarde(sql, waarden).ToText(); }
  qint64 Getal(const QString& sql, const QList<TDbValue>& waarden = {}) { return Waarde(sql, waarden).ToInt64(); }
  QString Pad(const QString& naam) const { return map.filePath(naam); }
  // Makes a dataset show what the database holds now, whether or not it was open. Refresh needs an
  // open dataset, hence the choice.
  static void Vers(TDataSet& t) {
    if (t.Active())
      t.Refresh();
    else
      t.Open();
  }
  QTemporaryDir map;
};

// --- barcodes -------------------------------------------------------------------------

TEST(BarcodeOpbouwen, PrefixZerosAndNumber) {
  struct rGeval {
    const char* prefix;
    qint64 nummer;
    const char* code;
  };
  // Zeros fill the gap between prefix and number up to 12 characters: "20" and 123 get seven of
  // them. With "12345678901" and 7 there is no gap left. When the two together are longer, as 9 +
  // 4 digits, the code becomes 13 long and neither part is cut.
  for (const rGeval& g : {rGeval{"20", 123, "200000000123"}, rGeval{"", 5, "000000000005"},
                          rGeval{"123456789", 1234, "1234567891234"}, rGeval{"291", 1, "291000000001"},
                          rGeval{"123456789012", 7, "1234567890127"}, rGeval{"12345678901", 7, "123456789017"}})
    EXPECT_EQ(BarcodeOpbouwen(QString::fromLatin1(g.prefix), g.nummer), QString::fromLatin1(g.code)) << g.prefix;
}

TEST_P(CommandoLogica, ArticleBarcodesOnlyForArticlesWithoutOneAndNotLeftOut) {
  SetBarcoding_Articles_FirstNumbers(QStringLiteral("20"));
  Sql(QStringLiteral(
      "INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, Volgorde) VALUES (11, 'Gereedschap', 1)"));
  // Made after group 11 exists and checked to be another one; otherwise the ordinary article below
  // would fall in the left-out group and the test would say nothing.
  const int administratief = MaakAdministratieveArtikelgroep();
  ASSERT_NE(administratief, 11);
  const int gewoon = NieuwArtikel("Gewoon", {{"Artikelgroep", 11}});
  const int zonderGroep = NieuwArtikel("Zonder groep");
  const int metCode = NieuwArtikel("Met code", {{"Artikelgroep", 11}, {"Barcode", "8711111111111"}});
  const int snelkoppeling = NieuwArtikel("Snel", {{"Artikelgroep", 11}, {"IsSnelkoppeling", true}});
  // Group -2 holds the archived articles, which the walk passes over.
  const int archief = NieuwArtikel("Archief", {{"Artikelgroep", -2}});
  const int admin = NieuwArtikel("Admin", {{"Artikelgroep", administratief}});
  // Reads from the database and not from the dataset, so it sees only what was really posted.
  auto barcode = [&](int nr) { return Tekst(QStringLiteral("SELECT Barcode FROM Artikels WHERE Nummer = ?"), {nr}); };

  // With "no" the question has been shown but no code may have been given out. The same articles
  // then serve for the run with "yes".
  scope->AnswerButton(kNee);
  Action_Bewerken_ArtikelbarcodeGenererenExecute();
  EXPECT_TRUE(scope->Shown(7020));
  EXPECT_EQ(barcode(gewoon), "");

  scope->AnswerButton(kJa);
  Action_Bewerken_ArtikelbarcodeGenererenExecute();
  EXPECT_EQ(barcode(gewoon), BarcodeOpbouwen("20", gewoon));
  EXPECT_EQ(barcode(gewoon).size(), 12);
  EXPECT_EQ(barcode(zonderGroep), BarcodeOpbouwen("20", zonderGroep));
  EXPECT_EQ(barcode(metCode), "8711111111111");
  EXPECT_EQ(barcode(snelkoppeling), "");
  EXPECT_EQ(barcode(archief), "");
  EXPECT_EQ(barcode(admin), "");
  // The walk went through the component whose before-post marks the article
  // for the next publication.
  EXPECT_FALSE(Waarde(QStringLiteral("SELECT editedon FROM Artikels WHERE Nummer = ?"), {gewoon}).IsNull());
}

TEST_P(CommandoLogica, CustomerBarcodesKeepThePositionAndALongPrefixGivesLongerCodes) {
  // The prefix is 12 digits by itself, so customer 5 gets 13: "1234567890125". Nothing is cut to
  // keep to the usual length.
  SetBarcoding_Clients_FirstNumbers(QStringLiteral("123456789012"));
  for (int nr : {5, 6, 7})
    Sql(QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord) VALUES (?, ?, 'K')"),
        {nr, QStringLiteral("Klant %1").arg(nr)});
  Sql(QStringLiteral("UPDATE Klanten SET Barcode = 'BESTAAND' WHERE Nummer = 7"));
  TDataSet& klanten = *Dm().Klanten_Table;
  Vers(klanten);
  // The command walks through this same dataset. The user's place in it, customer 6, must be found
  // again afterwards.
  ASSERT_TRUE(klanten.Locate(QStringLiteral("Nummer"), {6}));
  scope->AnswerButton(kJa);
  Action_Bewerken_KlantbarcodeGenererenExecute();
  EXPECT_EQ(klanten.FieldByName(QStringLiteral("Nummer")).AsInteger(), 6);
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Barcode FROM Klanten WHERE Nummer = 5")), "1234567890125");
  EXPECT_EQ(Tekst(QStringLiteral("SELECT Barcode FROM Klanten WHERE Nummer = 7")), "BESTAAND");
}

TEST_P(CommandoLogica, LocationBarcodesAndAFailureLeavesEveryCodeAsItWas) {
  SetBarcoding_Locations_FirstNumbers(QStringLiteral("297"));
  Sql(QStringLiteral("INSERT INTO Locatie (Locatienr, Code) VALUES (1, 'A')"));
  Sql(QStringLiteral("INSERT INTO Locatie (Locatienr, Code) VALUES (1234, 'B')"));
  scope->AnswerButton(kJa);
  Action_Bewerken_LocatiebarcodeGenererenExecute();
  EXPECT_EQ(Tekst(QStringLiteral("SELECT barcode FROM Locatie WHERE Locatienr = 1")), "297000000001");
  // The longer number takes the place of zeros: "297", five zeros and 1234 make 12 characters,
  // just as "297", eight zeros and 1 do.
  EXPECT_EQ(Tekst(QStringLiteral("SELECT barcode FROM Locatie WHERE Locatienr = 1234")), "297000001234");

  // A prefix too long for the column: the walk stops before anything of it
  // is stored.
  Sql(QStringLiteral("INSERT INTO Locatie (Locatienr, Code) VALUES (1300, 'C')"));
  Sql(QStringLiteral("INSERT INTO Locatie (Locatienr, Code) VALUES (1301, 'D')"));
  // The two new locations were inserted by SQL; without this the walk would not meet them and the
  // failure would not come.
  Vers(*Dm().Locatie_Table);
  // 39 nines and the four digits of 1300 or 1301 make a code of 43 characters.
  SetBarcoding_Locations_FirstNumbers(QString(39, QLatin1Char('9')));
  scope->AnswerButton(kJa);
  EXPECT_THROW(Action_Bewerken_LocatiebarcodeGenererenExecute(), std::length_error);
  // Both new locations are still without a code, and the two that had one are not among those
  // counted.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Locatie WHERE barcode IS NULL OR barcode = ''")), 2);
  // The exception must not leave the dataset in an edit: a half-filled record could still be
  // posted by a later move.
  EXPECT_EQ(Dm().Locatie_Table->State(), dsBrowse);
}

// --- assortment exclusions ---------------------------------------------------------------

class Uitsluitingen : public CommandoLogica {
 protected:
  void SetUp() override {
    CommandoLogica::SetUp();
    if (HasFatalFailure())
      return;
    // The four articles cover the cases of the import: two ordinary ones, one archived under group
    // -2, and one without a group, which does count.
    a1 = NieuwArtikel("Hamer", {{"Artikelcode", "H-1"}, {"Artikelgroep", 1}});
    a2 = NieuwArtikel("Zaag", {{"Artikelcode", "Z-2"}, {"Artikelgroep", 1}});
    a3 = NieuwArtikel("Oud", {{"Artikelcode", "O-3"}, {"Artikelgroep", -2}});
    a4 = NieuwArtikel("Los", {{"Artikelcode", "L-4"}});
    Sql(QStringLiteral("INSERT INTO assortimentsuitsluiting (nummer, omschrijving) VALUES (1, 'Scholen')"));
    Sql(QStringLiteral("INSERT INTO assortimentsuitsluiting (nummer, omschrijving) VALUES (2, 'Leeg')"));
    Sql(QStringLiteral("INSERT INTO assortuitslarts (assortnr, artnr) VALUES (1, ?)"), {a1});
    Sql(QStringLiteral("INSERT INTO assortuitslarts (assortnr, artnr) VALUES (1, ?)"), {a2});
    // No article has this number. The export has no article code for it and leaves it out, and the
    // import must leave the row in place.
    Sql(QStringLiteral("INSERT INTO assortuitslarts (assortnr, artnr) VALUES (1, 99999)"));
    Sql(
        QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, Debiteurnr, assortimentsuitsluiting) "
                       "VALUES (11, 'School A', 'A', 1001, 1)"));
    Sql(
        QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, Debiteurnr, assortimentsuitsluiting) "
                       "VALUES (12, 'School B', 'B', 1002, 1)"));
    // The casts give the braced list one element type; the two tables are of different classes and
    // the loop variable could not be deduced from them.
    for (TDataSet* ds : {static_cast<TDataSet*>(Dm().assortimentsuitsluiting_Table),
                         static_cast<TDataSet*>(Dm().assortuitslarts_Table)})
      Vers(*ds);
  }
  // Gives each exclusion as "description/article number", sorted, so that a test can compare the
  // whole content at once. The inner join drops an exclusion without articles, such as 'Leeg'.
  QStringList Inhoud() {
    QStringList regels;
    const TDbResult r = Db().Execute(
        QStringLiteral("SELECT S.omschrijving, U.artnr FROM assortuitslarts U INNER JOIN assortimentsuitsluiting S ON "
                       "S.nummer = U.assortnr ORDER BY S.omschrijving, U.artnr"));
    for (const TDbRow& rij : r.rows)
      regels << rij[0].ToText() + QLatin1Char('/') + rij[1].ToText();
    return regels;
  }
  int a1 = 0, a2 = 0, a3 = 0, a4 = 0;
};

TEST_P(Uitsluitingen, ExportWritesUtf8WithBomCrLfAndForcesCsv) {
  scope->AnswerFileDialog({Pad("uitsluitingen.txt")});
  Action_Extra_Export_AssortimentuitsluitingExecute();
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_FALSE(QFile::exists(Pad("uitsluitingen.txt")));
  // The last field holds the debtor numbers 1001 and 1002, not the customer numbers 11 and 12.
  // Neither article 99999 nor the empty exclusion 'Leeg' gives a line.
  EXPECT_EQ(Lees(Pad("uitsluitingen.csv")), kBom + "Scholen;H-1;0;1001,1002\r\nScholen;Z-2;0;1001,1002\r\n");

  // After a cancelled dialog the folder still holds just the one file of the first export.
  scope->CancelFileDialog();
  Action_Extra_Export_AssortimentuitsluitingExecute();
  EXPECT_EQ(QDir(map.path()).entryList(QDir::Files).size(), 1);
}

TEST_P(Uitsluitingen, ImportAddsOnceRemovesWithOneAndAssignsNoCustomers) {
  const QByteArray bestand = kBom +
                             "Nieuw;H-1;0;1001\r\n"
                             "Nieuw;O-3;0\r\n"  // archived: not matched
                             "Nieuw;ONBEKEND;0\r\n"
                             "Scholen;Z-2;1\r\n"  // out again
                             "Scholen;L-4;1\r\n"  // not in it: nothing
                             "Scholen;L-4;7\r\n"  // another action: nothing
                             "1001;L-4;0\r\n";    // a description that is a debtor number
  Schrijf(Pad("in.csv"), bestand);
  scope->AnswerFileDialog({Pad("in.csv")});
  Action_Extra_Import_AssortimentuitsluitingExecute();
  const QStringList na = Inhoud();
  // H-1 has joined 'Nieuw', Z-2 has left 'Scholen', and the last line has made an exclusion named
  // "1001" holding L-4. The row for 99999 is untouched, as no line of the file names it.
  EXPECT_EQ(na, (QStringList{"1001/" + QString::number(a4), "Nieuw/" + QString::number(a1),
                             "Scholen/" + QString::number(a1), "Scholen/99999"}));
  // The first line names debtor 1001 behind 'Nieuw', yet that customer stays with exclusion 1: the
  // fourth field is not used on import.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE assortimentsuitsluiting IS NOT NULL AND "
                                 "assortimentsuitsluiting <> 1")),
            0);

  // The same file again changes nothing.
  scope->AnswerFileDialog({Pad("in.csv")});
  Action_Extra_Import_AssortimentuitsluitingExecute();
  EXPECT_EQ(Inhoud(), na);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM assortimentsuitsluiting WHERE omschrijving = 'Nieuw'")), 1);
}

TEST_P(Uitsluitingen, ALineWithFewerThanThreeFieldsEndsTheImportThere) {
  // A blank line counts as one with too few fields. It ends the import just as a line with two
  // fields does.
  for (const QByteArray& fout : {QByteArray(""), QByteArray("Later;Z-2")}) {
    Schrijf(Pad("kort.csv"), "Eerst;H-1;0\r\n" + fout + "\r\nLater;H-1;0\r\n");
    scope->AnswerFileDialog({Pad("kort.csv")});
    scope->AnswerButton(kSluiten);
    Action_Extra_Import_AssortimentuitsluitingExecute();
    EXPECT_TRUE(scope->Shown(31520));
    // What came before the faulty line stays stored. In the second round 'Eerst' exists already
    // and is found again, so the count is still 1.
    EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM assortimentsuitsluiting WHERE omschrijving = 'Eerst'")), 1);
    EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM assortimentsuitsluiting WHERE omschrijving = 'Later' "
                                   "OR omschrijving = ''")),
              0);
    // Forgets the warning of this round; otherwise Shown(31520) in the next one would be true
    // without a new warning.
    scope->Clear();
  }
}

TEST_P(Uitsluitingen, WithoutByteOrderMarkTheFileIsWindows1252) {
  // In Windows-1252 the accented letter is the single byte E9, which is not valid UTF-8 before an
  // "s". Read with the wrong encoding, the description would not match the one asked for below.
  Schrijf(Pad("ansi.csv"), EncodeWindows1252(QStringLiteral("Caf\u00e9s;H-1;0\r\n")));
  // This file ends its line with a bare line feed, so the import must not depend on the carriage
  // return.
  Schrijf(Pad("utf8.csv"), kBom + QStringLiteral("Cr\u00e8che;Z-2;0\n").toUtf8());
  for (const char* naam : {"ansi.csv", "utf8.csv"}) {
    scope->AnswerFileDialog({Pad(naam)});
    Action_Extra_Import_AssortimentuitsluitingExecute();
  }
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM assortimentsuitsluiting WHERE omschrijving = ?"),
                  {QStringLiteral("Caf\u00e9s")}),
            1);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM assortimentsuitsluiting WHERE omschrijving = ?"),
                  {QStringLiteral("Cr\u00e8che")}),
            1);
}

TEST_P(Uitsluitingen, AnExportReadBackGivesTheSameFile) {
  scope->AnswerFileDialog({Pad("een.csv")});
  Action_Extra_Export_AssortimentuitsluitingExecute();
  // Into an administration without exclusions: the same lines come back.
  Sql(QStringLiteral("DELETE FROM assortuitslarts"));
  Sql(QStringLiteral("DELETE FROM assortimentsuitsluiting"));
  Sql(QStringLiteral("UPDATE Klanten SET assortimentsuitsluiting = NULL"));
  // The rows were deleted by SQL. An open dataset would still show 'Scholen', and the import could
  // go by an exclusion that is gone.
  Vers(*Dm().assortimentsuitsluiting_Table);
  scope->AnswerFileDialog({Pad("een.csv")});
  Action_Extra_Import_AssortimentuitsluitingExecute();
  // The import links no customers, so the link is laid here to get the debtor numbers back into
  // the file. The subquery must give one row, which it does because each line read back carries
  // the same description.
  Sql(QStringLiteral("UPDATE Klanten SET assortimentsuitsluiting = (SELECT nummer FROM assortimentsuitsluiting)"));
  scope->AnswerFileDialog({Pad("twee.csv")});
  Action_Extra_Export_AssortimentuitsluitingExecute();
  EXPECT_EQ(Lees(Pad("twee.csv")), Lees(Pad("een.csv")));
}

// --- special prices ------------------------------------------------------------------------

class Speciaalprijzen : public CommandoLogica {
 protected:
  void SetUp() override {
    CommandoLogica::SetUp();
    if (HasFatalFailure())
      return;
    // The default locale belongs to the whole process, so TearDown puts it back. If SetUp stops
    // before this line the member still holds the default from when the fixture was constructed,
    // and TearDown works all the same.
    vorigeLocale = QLocale();
    a1 = NieuwArtikel("Hamer", {{"Artikelcode", "H-1"}});
    a2 = NieuwArtikel("Zaag", {{"Artikelcode", "Z-2"}});
    Sql(QStringLiteral("INSERT INTO Prijssoort (Nummer, Omschrijving) VALUES (1, 'Horeca')"));
    Sql(QStringLiteral("INSERT INTO Prijssoort (Nummer, Omschrijving) VALUES (2, 'Scholen')"));
    Sql(QStringLiteral("INSERT INTO Artikelprijzen (ArtikelNummer, PrijssoortNummer, Prijs) VALUES (?, 1, 12.5)"),
        {a1});
    Sql(QStringLiteral("INSERT INTO Artikelprijzen (ArtikelNummer, PrijssoortNummer, Prijs) VALUES (?, 2, 3)"), {a1});
    // One unit in the fourth decimal: a price rounded to cents anywhere on the way out or in would
    // come back as zero.
    Sql(QStringLiteral("INSERT INTO Artikelprijzen (ArtikelNummer, PrijssoortNummer, Prijs) VALUES (?, 1, 0.0001)"),
        {a2});
    Sql(
        QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, Debiteurnr, Prijssoort) "
                       "VALUES (11, 'Cafe', 'C', 2001, 1)"));
    Sql(
        QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, Debiteurnr, Prijssoort) "
                       "VALUES (12, 'Bar', 'B', 2002, 1)"));
    Vers(*Dm().Prijssoort_Table);
  }
  void TearDown() override {
    QLocale::setDefault(vorigeLocale);
    CommandoLogica::TearDown();
  }
  // Takes the stored decimal over in its raw form, so prices are compared exactly and not through
  // floating point.
  Currency Prijs(int artikel, int soort) {
    return Currency::FromRaw(Waarde(QStringLiteral("SELECT Prijs FROM Artikelprijzen WHERE ArtikelNummer = ? AND "
                                                   "PrijssoortNummer = ?"),
                                    {artikel, soort})
                                 .ToDecimalRaw());
  }
  QLocale vorigeLocale;
  int a1 = 0, a2 = 0;
};

TEST_P(Speciaalprijzen, ExportInTheUsersDecimalsWithTheCustomersOfEachPriceType) {
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  // The name is given without an extension; the export adds ".csv" to it.
  scope->AnswerFileDialog({Pad("prijzen")});
  Action_Extra_Export_SpecialeprijzenExecute();
  const QByteArray inhoud = Lees(Pad("prijzen.csv"));
  // The customers of one price type come in the order the engine joins them.
  const bool volgorde = inhoud.contains("2001,2002");
  // Either order is right, but it must be the same for both Horeca lines. H-1 and Z-2 are
  // therefore checked against one and the same text.
  const QByteArray klanten = volgorde ? "2001,2002" : "2002,2001";
  // 'Scholen' has no customers and keeps its last semicolon with nothing behind it. Prices are
  // written without padding: 12,5 and 3, and 0,0001 in full.
  EXPECT_EQ(inhoud,
            kBom + "H-1;12,5;Horeca;" + klanten + "\r\nH-1;3;Scholen;\r\nZ-2;0,0001;Horeca;" + klanten + "\r\n");

  // Read back: the same prices.
  Sql(QStringLiteral("UPDATE Artikelprijzen SET Prijs = 99"));
  scope->AnswerFileDialog({Pad("prijzen.csv")});
  Action_Extra_Import_SpecialeprijzenExecute();
  EXPECT_EQ(Prijs(a1, 1), Currency::FromText(u"12.5"));
  EXPECT_EQ(Prijs(a1, 2), Currency::FromInteger(3));
  EXPECT_EQ(Prijs(a2, 1), Currency::FromText(u"0.0001"));
  scope->AnswerFileDialog({Pad("terug.csv")});
  Action_Extra_Export_SpecialeprijzenExecute();
  EXPECT_EQ(Lees(Pad("terug.csv")), inhoud);
}

TEST_P(Speciaalprijzen, ImportSkipsWhatItCannotReadAndWarnsOnceForUnreadablePrices) {
  // Unlike the import of exclusions, this one goes on after a blank or short line: the empty price
  // at the very end is still read and counted.
  Schrijf(Pad("in.csv"),
          "Z-2;12,50;Scholen\r\n"        // new row, comma decimals
          "H-1;abc;Horeca\r\n"           // unreadable: the old price stays
          "H-1;7;Nieuwe soort;9999\r\n"  // a new price type
          "ONBEKEND;5;Andere soort\r\n"  // unknown article: nothing, no price type
          "\r\n"                         // blank line
          "H-1;8\r\n"                    // two fields
          "Z-2;;Horeca\r\n");            // empty price: unreadable
  scope->AnswerFileDialog({Pad("in.csv")});
  scope->AnswerButton(kSluiten);
  Action_Extra_Import_SpecialeprijzenExecute();
  ASSERT_TRUE(scope->Shown(31521));
  // The two are "abc" and the empty price. The unknown article, the blank line and the line with
  // two fields are passed over without being counted.
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains(QLatin1Char('2')));
  EXPECT_EQ(Prijs(a2, 2), Currency::FromText(u"12.5"));
  // An unreadable price does not become zero here; H-1 keeps its 12.5 and Z-2 its 0.0001.
  EXPECT_EQ(Prijs(a1, 1), Currency::FromText(u"12.5"));
  EXPECT_EQ(Prijs(a2, 1), Currency::FromText(u"0.0001"));
  const qint64 nieuweSoort = Getal(QStringLiteral("SELECT Nummer FROM Prijssoort WHERE Omschrijving = 'Nieuwe soort'"));
  EXPECT_EQ(Prijs(a1, static_cast<int>(nieuweSoort)), Currency::FromInteger(7));
  // The article is looked up before a price type is made, so a line that leads to nothing leaves
  // no empty price type behind.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Prijssoort WHERE Omschrijving = 'Andere soort'")), 0);
  // Three rows from SetUp, one for Z-2 under 'Scholen' and one for H-1 under the new price type.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Artikelprijzen")), 5);
}

// --- sales lines -------------------------------------------------------------------------------

class Verkoopregels : public CommandoLogica {
 protected:
  void SetUp() override {
    CommandoLogica::SetUp();
    if (HasFatalFailure())
      return;
    Sql("INSERT INTO BTW (Naam, Hoogte, Omschrijving, Basistarief) VALUES ('Hoog', 21, 'BTW hoog', ?)", {true});
    Sql("INSERT INTO Artikels (Nummer, Omschrijving, Artikelcode, Prijs, BTWTarief, IsSnelkoppeling) "
        "VALUES (501, 'Hamer', 'H-1', 10, 'Hoog', ?)",
        {false});
    Sql("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord) VALUES (61, 'Bouwbedrijf Jansen', 'JANSEN')");
    Sql("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Type, Status) VALUES (71, 61, 'Offerte', 1)");
    Sql("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Verkoopregelcode, Artikelnr, Aantal, AantalGeleverd, "
        "Bedrag, Verleendekorting, btwnaam, btwhoogte) VALUES (81, 71, 1, 501, 3, 0, 30, 0, "
        "'Hoog', 21)");
    Sql("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Verkoopregelcode, Artikelnr, Aantal, AantalGeleverd, "
        "Bedrag, Verleendekorting, btwnaam, btwhoogte) VALUES (82, 71, 2, 501, 0, 3, 0, 0, "
        "'Hoog', 21)");
    // The order matters: customer, then sale, then lines. The commands work on the current
    // records, so each level must stand right before the next one is opened.
    Vers(*Dm().Klanten_Table);
    ASSERT_TRUE(Dm().Klant_Vinden(61));
    Vers(*Dm().Verkoophandelingen_Table);
    ASSERT_TRUE(Dm().Verkoophandeling_Vinden(61, 71));
    Vers(*Dm().Verkoop_Table);
  }
  bool NaarRegel(int nummer) { return Dm().Verkoop_Table->Locate("Nummer", {nummer}); }
  TField& Veld(const char* naam) { return Dm().Verkoop_Table->FieldByName(QString::fromLatin1(naam)); }
};

TEST(RegelBedrag, ExactAndRoundedOnceToCents) {
  // The arguments are price, discount percentage and quantity: 10 less 10 % is 9, times 3 is 27.
  EXPECT_EQ(RegelBedrag(Currency::FromInteger(10), 10, 3), Currency::FromInteger(27));
  // 0.0833 x 1.5 is 0.12495, which gives 0.12. Rounded to four decimals first it would be 0.1250,
  // and from there 0.13.
  EXPECT_EQ(RegelBedrag(Currency::FromText(u"0.0833"), 0, 1.5), Currency::FromText(u"0.12"))
      << "not rounded to ten-thousandths first";
  EXPECT_EQ(RegelBedrag(Currency::FromText(u"0.0001"), 50, 1), Currency()) << "half of a hundredth cent";
  // 19.99 less 12.5 % is 17.49125, times -7 is -122.43875. The result is rounded away from zero to
  // the nearest cent, so returns follow the same rule as sales.
  EXPECT_EQ(RegelBedrag(Currency::FromText(u"19.99"), 12.5, -7), Currency::FromText(u"-122.44"));
  // With quantity 0 the price comes back as it is, and the discount of 10 % is not taken off
  // either.
  EXPECT_EQ(RegelBedrag(Currency::FromText(u"2.5"), 10, 0), Currency::FromText(u"2.5")) << "no quantity: the price";
}

TEST_P(Verkoopregels, PriceAndPercentageSetTheAmountByHand) {
  ASSERT_TRUE(NaarRegel(81));
  // The first argument is how the dialog ended: 1 applies the value, 0 leaves the line alone. The
  // amount goes from 30 to 27.
  PercentageWijzigenToepassen(1, QStringLiteral("10"));
  EXPECT_EQ(Veld("Bedrag").AsCurrency(), Currency::FromInteger(27));
  EXPECT_TRUE(Veld("bedraghandmatiggewijzigd").AsBoolean());
  EXPECT_EQ(Tekst("SELECT Verleendekorting FROM Verkoop WHERE Nummer = 81"), "10");

  PrijsPerStukWijzigenToepassen(1, QStringLiteral("4.125"));
  // 4.125 x 3 less 10 % is 11.1375: stored to the cent, rounded once.
  EXPECT_EQ(Currency::FromRaw(Waarde("SELECT Bedrag FROM Verkoop WHERE Nummer = 81").ToDecimalRaw()),
            Currency::FromText(u"11.14"));
  // Cancelled or not a number.
  PrijsPerStukWijzigenToepassen(0, QStringLiteral("100"));
  // An unreadable percentage is refused, and the amount stays as it was.
  PercentageWijzigenToepassen(1, QStringLiteral("abc"));
  EXPECT_EQ(Veld("Bedrag").AsCurrency(), Currency::FromText(u"11.14"));
  // A price is treated differently: text that is no number counts as zero, so here the amount does
  // change, from 11.14 to 0.
  PrijsPerStukWijzigenToepassen(1, QStringLiteral("abc"));
  EXPECT_EQ(Veld("Bedrag").AsCurrency(), Currency());
}

TEST_P(Verkoopregels, QuantityLimitsAndTheHeadCashierGuard) {
  ASSERT_TRUE(NaarRegel(81));
  EXPECT_TRUE(VerkoopRegelAantalWijzigbaar());
  EXPECT_EQ(AantalWijzigenVraag().minimum, -999999999);
  AantalWijzigenToepassen(1, QStringLiteral("5"));
  EXPECT_EQ(Veld("Aantal").AsFloat(), 5);
  AantalWijzigenToepassen(1, QStringLiteral("geen getal"));
  EXPECT_EQ(Veld("Aantal").AsFloat(), 5);
  // Below 1 only past the head-cashier check: the back office needs no
  // consent, and neither does the till while it has no head cashier.
  AantalWijzigenToepassen(1, QStringLiteral("0.5"));
  EXPECT_EQ(Veld("Aantal").AsFloat(), 0.5);
  // The lines priced again for the customer and the sale's total with them.
  EXPECT_EQ(Veld("Bedrag").AsCurrency(), Currency::FromInteger(5));
  EXPECT_EQ(Currency::FromText(Tekst("SELECT Bedrag FROM Verkoophandelingen WHERE Nummer = 71")),
            Currency::FromInteger(5));
  EXPECT_TRUE(HoofdcassiereControle(hccAantal, true)) << "forced, but no head cashier";
  test::WerknemerToevoegen({2, "Kassier", {}, true, false, {}, false});
  Sql("UPDATE Werknemers SET " + UserRightColumn(urtOnlyPOS) + " = TRUE WHERE Nummer = 2");
  // Loads the rights of employee 2, which is why the right had to be stored first. From here on
  // the check sees an employee who may use only the till.
  brModulesEnRechten().GetUserrights(2);
  ASSERT_TRUE(brModulesEnRechten().ur_OnlyPOS());
  EXPECT_TRUE(HoofdcassiereControle(hccAantal, false)) << "till only, no head cashier";
  test::HoofdcassiereToevoegen(Db(), QStringLiteral("77"), QStringLiteral("Oud"), /*verwijderd=*/true);
  // The head cashier was added straight to the database, and the check has to see the row through
  // this dataset. Without the refresh the next line would pass for the wrong reason.
  Dm().KassaHoofdcassieres_Table->Refresh();
  EXPECT_TRUE(HoofdcassiereControle(hccAantal, false)) << "a deleted head cashier does not count";
  test::HoofdcassiereToevoegen(Db(), QStringLiteral("12"), QStringLiteral("Anna"));
  Dm().KassaHoofdcassieres_Table->Refresh();
  // Now the till-only employee lowers it only with a head cashier's code: a
  // cancelled box keeps the line's quantity, the code changes it.
  test::HoofdcassiereCodeGeven(*scope, std::nullopt);
  AantalWijzigenToepassen(1, QStringLiteral("0.25"));
  EXPECT_EQ(Veld("Aantal").AsFloat(), 0.5);
  test::HoofdcassiereCodeGeven(*scope, QStringLiteral("12"));
  AantalWijzigenToepassen(1, QStringLiteral("0.25"));
  EXPECT_EQ(Veld("Aantal").AsFloat(), 0.25);
  // Takes the rights of the till-only employee away again, so that what follows is not held up by
  // the question for a code.
  brModulesEnRechten().Clear();

  ASSERT_TRUE(NaarRegel(82));
  EXPECT_FALSE(VerkoopRegelAantalWijzigbaar());
  EXPECT_TRUE(VerkoopRegelGeleverdWijzigbaar());
  Sql("UPDATE Verkoop SET Aantal = 4 WHERE Nummer = 82");
  Dm().Verkoop_Table->Refresh();
  // The quantity was changed by SQL, so the dataset is refreshed and the line looked up again
  // before its fields are read.
  ASSERT_TRUE(NaarRegel(82));
  // Once pieces have been delivered, their number is the lower limit: 3 here. The 2 tried next
  // lies below it and leaves the quantity at 4.
  EXPECT_EQ(AantalWijzigenVraag().minimum, 3);
  AantalWijzigenToepassen(1, QStringLiteral("2"));
  EXPECT_EQ(Veld("Aantal").AsFloat(), 4);
}

TEST_P(Verkoopregels, TheDeliveredQuantityCanOnlyBeLowered) {
  ASSERT_TRUE(NaarRegel(82));
  const rAantalVraag vraag = GeleverdWijzigenVraag();
  EXPECT_EQ(vraag.minimum, 0);
  ASSERT_TRUE(vraag.maximum.has_value());
  EXPECT_EQ(*vraag.maximum, 3);
  // 5 is above the maximum of 3. The value is refused as a whole and not brought down to the
  // limit.
  GeleverdWijzigenToepassen(1, QStringLiteral("5"));
  EXPECT_EQ(Veld("AantalGeleverd").AsFloat(), 3);
  GeleverdWijzigenToepassen(1, QStringLiteral("2"));
  EXPECT_EQ(Tekst("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = 82"), "2");
  // Cancelled dialogs change nothing.
  scope->AnswerForm(kMrCancel);
  // The cancel is queued for the quantity window this command opens; the price command after it
  // needs an answer of its own.
  Action_Verkopen_Regel_GeleverdWijzigenExecute();
  scope->AnswerForm(kMrCancel);
  Action_Verkopen_Regel_PrijsPerStukWijzigenExecute();
  EXPECT_EQ(Tekst("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = 82"), "2");
  // Through the quantity window, the delivered quantity is lowered.
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto* nieuw = form.findChild<QLineEdit*>(QStringLiteral("Edit_NieuwAantal"));
    // Inside the callback an ASSERT ends only the callback. The check of the stored value after
    // the command is what shows that the window really did its work.
    ASSERT_TRUE(nieuw);
    EXPECT_EQ(nieuw->text(), QStringLiteral("2"));
    nieuw->setText(QStringLiteral("1"));
  });
  Action_Verkopen_Regel_GeleverdWijzigenExecute();
  EXPECT_EQ(Tekst("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = 82"), "1");
  // No invoice: no document, and nothing is asked or told.
  const qsizetype dialogen = scope->Dialogs().size();
  Action_Verkopen_CopieFactuurExecute();
  EXPECT_EQ(scope->Dialogs().size(), dialogen);
}

// --- other commands ------------------------------------------------------------------------------

TEST(AfmeldingTokens, QuotesAndMixedSeparators) {
  // Semicolon, comma, bar, tab, carriage return and line feed each separate. CR LF therefore
  // leaves an empty token in between, and the reader has to pass over it. The space after the
  // comma is trimmed, while the one inside "geen adres" stays.
  EXPECT_EQ(AfmeldingTokens(QStringLiteral("\"a@b.nl\";\"c@d.nl\"\r\ne@f.nl, g@h.nl|i@j.nl\tgeen adres")),
            (QStringList{"a@b.nl", "c@d.nl", "", "e@f.nl", "g@h.nl", "i@j.nl", "geen adres"}));
}

TEST_P(CommandoLogica, UnsubscriptionImportUnsubscribesEveryValidAddress) {
  for (auto [nr, mail] : {std::pair{1, "a@b.nl"}, {2, "c@d.nl"}, {3, "blijf@x.nl"}})
    Sql(QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, EMail, Nieuwsbrief) VALUES (?, 'K', "
                       "'K', ?, ?)"),
        {nr, QString::fromLatin1(mail), true});
  // The second line holds no valid address. Its SQL text falls apart at the semicolon into tokens
  // that are treated as plain data, and the customers can still be counted afterwards.
  Schrijf(Pad("af.txt"), "\"a@b.nl\";\"c@d.nl\"\r\ngeen-adres|'; DROP TABLE Klanten;--\r\n");
  scope->AnswerFileDialog({Pad("af.txt")});
  scope->AnswerButton(kNee);
  Action_Klanten_AfmeldingenNieuwsbriefImportExecute();
  EXPECT_TRUE(scope->Shown(31099));
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE nieuwsbriefafgemeld = ?"), {true}), 0);

  scope->AnswerFileDialog({Pad("af.txt")});
  scope->AnswerButton(kJa);
  Action_Klanten_AfmeldingenNieuwsbriefImportExecute();
  // Unsubscribing does two things to a customer: it sets the mark and switches the newsletter off.
  // Both must hold for the same two customers.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE nieuwsbriefafgemeld = ? AND Nieuwsbrief = ?"),
                  {true, false}),
            2);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE Nummer = 3 AND Nieuwsbrief = ?"), {true}), 1);

  // A file that does not exist ends the command without a question.
  scope->Clear();
  scope->AnswerFileDialog({Pad("bestaat-niet.txt")});
  Action_Klanten_AfmeldingenNieuwsbriefImportExecute();
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(CommandoLogica, DymoLabelTextsOfACustomerAndAnArticle) {
  // This customer has no company name. The label must then not open with an empty line, which is
  // what the check on the leading carriage return looks for.
  Sql("INSERT INTO Klanten (Nummer, Trefwoord) VALUES (61, 'X')");
  Sql("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Nummer, Straat, Huisnummer, Postcode, "
      "Plaats, Land) VALUES ('K', 61, 'P', 1, 901, 'Dijk', '4', '1234 AB', 'Ede', 'Nederland')");
  Vers(*Dm().Klanten_Table);
  ASSERT_TRUE(Dm().Klant_Vinden(61));
  const QString tekst = KlantDymolabelTekst();
  // Lines are separated by a bare carriage return. Postcode and place share one line, and the
  // country comes last.
  EXPECT_TRUE(tekst.endsWith(QStringLiteral("\r1234 AB Ede\rNederland"))) << tekst.toStdString();
  EXPECT_FALSE(tekst.startsWith(QLatin1Char('\r')));

  const int nr = NieuwArtikel("Jas", {{"Maat", "XL"}, {"Prijs", 10}, {"Barcode", "8710000000001"}});
  Vers(*Dm().Artikels_Table);
  ASSERT_TRUE(Dm().SelecteerArtikel(nr));
  const QStringList teksten = ArtikelDymolabelTeksten();
  ASSERT_EQ(teksten.size(), 2);
  // Description and size follow each other without a space, and the price comes on the next line.
  // The barcode is a text of its own.
  EXPECT_EQ(teksten[0], QStringLiteral("JasXL\r") + GeefArtikelPrijsInValuta(nr));
  EXPECT_EQ(teksten[1], "8710000000001");
}

TEST(ChannableProjectIDs, DelimitedTextRules) {
  EXPECT_EQ(ChannableProjectIDs(QStringLiteral("12;34")), (QStringList{"12", "34"}));
  // Outside quotes a space separates as well as a semicolon, and extra spaces give no empty items.
  // Inside quotes it belongs to the item, so "5 6" stays whole.
  EXPECT_EQ(ChannableProjectIDs(QStringLiteral(" 12 34 ; \"5 6\"")), (QStringList{"12", "34", "5 6"}));
  EXPECT_EQ(ChannableProjectIDs(QString()), QStringList());
}

TEST_P(CommandoLogica, ChannableOnlyForASaleFromChannableExactly) {
  InstellingNrOpslaanBool(tInstellingNr::API_Channable, QString(), true);
  InstellingNrOpslaanTekst(tInstellingNr::API_Channable_ProjectID, QString(), QStringLiteral("11"));
  Sql("INSERT INTO Klanten (Nummer, Trefwoord) VALUES (61, 'X')");
  Sql("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Type, integrator_name) VALUES (71, 61, 'Bestelling', "
      "'Channable')");
  Vers(*Dm().Klanten_Table);
  ASSERT_TRUE(Dm().Klant_Vinden(61));
  Vers(*Dm().Verkoophandelingen_Table);
  ASSERT_TRUE(Dm().Verkoophandeling_Vinden(61, 71));
  // The calls are counted over the whole test program, so the tests compare with the number at
  // this point.
  const int voor = NotBuiltYetCalls("TChannableAPI.GetTransporters");
  // The name is stored as 'Channable' with a capital. The comparison is exact, so the command
  // stops before it asks for transporters.
  Action_Verkopen_ChannableShipmentUpdateExecute();
  EXPECT_EQ(NotBuiltYetCalls("TChannableAPI.GetTransporters"), voor);

  Sql("UPDATE Verkoophandelingen SET integrator_name = 'channable' WHERE Nummer = 71");
  Dm().Verkoophandelingen_Table->Refresh();
  // The client is still to come: no transporters, so the choice is empty and
  // nothing is sent or noted.
  scope->AnswerForm(0);
  Action_Verkopen_ChannableShipmentUpdateExecute();
  EXPECT_EQ(NotBuiltYetCalls("TChannableAPI.GetTransporters"), voor + 1);
  EXPECT_EQ(Tekst("SELECT Betaalenbezorgaant FROM Verkoophandelingen WHERE Nummer = 71"), "");
}

TEST_P(CommandoLogica, CustomerReportRowsAndItsFile) {
  Sql("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord, EMail, Nieuwsbrief, BTWnr, Kvk) VALUES (61, "
      "'Jansen; Zn', 'J', 'j@x.nl', ?, 'NL1', '123')",
      {true});
  Sql("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Nummer, Straat, Huisnummer, Postcode, "
      "Plaats, Land, Telefoon) VALUES ('K', 61, 'P', 1, 901, 'Dijk', '4', '1234 AB', 'Ede', 'NL', '0318')");
  Sql("INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Nummer, Voornaam, Achternaam, EMail) "
      "VALUES ('K', 61, 1, 5, 'Piet', 'Jansen', 'p@x.nl')");
  Vers(*Dm().Klanten_Table);
  ASSERT_TRUE(Dm().Klant_Vinden(61));
  KlantrapportOpbouwen();
  TMemTable& rapport = *admin.Central().MemData;
  QStringList rijen;
  // Joins the two columns with a bar, so that a label and its value are checked as one text. A row
  // without a label starts with the bar.
  for (rapport.First(); !rapport.Eof(); rapport.Next())
    rijen << rapport.FieldByName("veld1").AsString() + "|" + rapport.FieldByName("veld2").AsString();
  ASSERT_GE(rijen.size(), 20);
  // The first six rows stand in a fixed order; for the rest only their presence is checked. Empty
  // parts keep their separators, as in "0318 /  / ".
  EXPECT_EQ(rijen.mid(0, 6), (QStringList{"Bedrijfsnaam|Jansen; Zn", "Contactpersoon|", "E-mail|j@x.nl",
                                          "Nieuwsbrief|Ja", "BTW-nummer|NL1", "KVK|123"}));
  EXPECT_TRUE(rijen.contains("|Dijk 4 "));
  EXPECT_TRUE(rijen.contains("Tel./Mob./Fax|0318 /  / "));
  EXPECT_TRUE(rijen.contains("Naam| Piet  Jansen"));
  EXPECT_TRUE(rijen.contains("E-mail|p@x.nl"));

  const QString bestand = KlantrapportBestandSchrijven();
  EXPECT_TRUE(bestand.contains(QStringLiteral("/customerreport/customerreport")));
  const QString inhoud = QString::fromUtf8(Lees(bestand));
  EXPECT_TRUE(inhoud.contains(QStringLiteral("Bedrijfsnaam;\"Jansen; Zn\";"))) << inhoud.toStdString();
  // The command shows the file in the spreadsheet viewer and removes it again.
  QString getoond;
  // The callback runs while the viewer is open, the only moment at which its name can be read. The
  // file is removed after it closes.
  scope->AnswerForm(QDialog::Accepted, [&](QDialog& d) { getoond = d.objectName(); });
  Action_Klanten_KlantrapportExecute();
  EXPECT_EQ(getoond, QStringLiteral("SpreadSheetDialoog"));
  // The folder must be empty, which includes the file written by the direct call above.
  EXPECT_TRUE(QDir(QFileInfo(bestand).path()).entryList(QDir::Files).isEmpty());
}

TEST_P(CommandoLogica, BaseArticleJumpOnlyFromAShortcut) {
  const int basis = NieuwArtikel("Basis", {{"Artikelgroep", 1}});
  const int snel = NieuwArtikel("Snel", {{"Artikelgroep", 1}, {"IsSnelkoppeling", true}, {"Snelkoppeling", basis}});
  Vers(*Dm().Artikels_Table);
  ASSERT_TRUE(Dm().SelecteerArtikel(basis));
  // A base article has nothing to jump to, so the selection stays. From the shortcut the command
  // goes to the article whose number is in its field Snelkoppeling.
  Action_Artikelen_BasisartikelExecute();
  EXPECT_EQ(Dm().Artikels_Table->FieldByName("Nummer").AsInteger(), basis);
  ASSERT_TRUE(Dm().SelecteerArtikel(snel));
  Action_Artikelen_BasisartikelExecute();
  EXPECT_EQ(Dm().Artikels_Table->FieldByName("Nummer").AsInteger(), basis);
}

// Each fixture needs a line of its own: a derived fixture inherits the helpers and SetUp but not
// the tests. GoogleTest reports a TEST_P suite that is not instantiated as a failure.
INSTANTIATE_TEST_SUITE_P(Engines, CommandoLogica, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Uitsluitingen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Speciaalprijzen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, Verkoopregels, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
