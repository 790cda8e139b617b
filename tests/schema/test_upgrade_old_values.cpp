// An administration of the benchmark data generator set back to the state
// from before the oldest step (its columns and its values, as bench-upgrade
// plants it) comes out of the upgrade with every old value converted, on
// both engines.
#include "U_UpgradeFixture.h"

#include "benchdata/U_BenchData.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_files.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "platform/rtf/U_Rtf.h"
#include "schema/U_StepSchema.h"
#include "support/U_TestEnvironment.h"
#include "support/upgrade/U_OldSchema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QSet>

#include <cmath>

using namespace brevanto;
using namespace brevanto::test;

namespace {

// The helpers bring files and query results into a form that can be compared with values read
// before the upgrade. Keys and numbers are compared as text throughout.
class UpgradeOldValues : public TUpgradeTest {
 protected:
  QString File(const QString& name) const { return AdminFolder() + "/" + name; }
  // The plain text of an RTF file ("" when it is none).
  static QString RtfText(const QString& file) {
    TRichDocument doc;
    // A missing or unreadable file gives an empty text, so the startsWith, endsWith and equality
    // checks below fail on it instead of passing.
    if (!ReadRtf(ReadFile(file), doc))
      return {};
    return PlainText(doc);
  }
  // The first column of the query becomes the key and the others the values, so value()[0] is the
  // second column selected. With a repeated key the last row wins, hence the queries select a
  // unique number first.
  QMap<QString, QStringList> ByKey(const QString& sql) {
    QMap<QString, QStringList> out;
    for (const QStringList& row : Rows(sql))
      out.insert(row[0], row.mid(1));
    return out;
  }
};

}  // namespace

// The upgrade runs twice. The first run builds a new database, which the generator fills and the
// Plant functions set back; the old values are then read into maps, the second run converts them,
// and the rest compares the result with those maps. The reads must come before the second run,
// since it empties or drops several of the columns.
TEST_P(UpgradeOldValues, EveryOldValueComesOutConverted) {
  // A new administration, filled by the generator, set back.
  QList<TStepSchema::rAddable> addable;
  // The first run writes the columns that steps can add into this list, and PlantOldColumns uses
  // it to set the database back. It must be hooked up before Run and outlive it.
  Run().Schema().addableColumns = &addable;
  ASSERT_EQ(Run().Run(), kUpgradeSucceeded) << Run().errors.join('\n').toStdString();
  bench::rBenchDataOptions options;
  options.folder = AdminFolder();
  options.articles = 120;
  options.customers = 30;
  options.salesLines = 600;
  bench::FillDatabase(Db(), options);
  // The lower bound keeps the test from passing on a database that is hardly older than a new one.
  ASSERT_GT(PlantOldColumns(Db(), addable, kBeforeTheOldestStep), 50);
  const rOldValues planted = PlantOldValues(Db(), AdminFolder());
  // Many checks below count rows that are wrong and expect zero. They would pass on an empty set,
  // so each kind of old value must really have been planted.
  for (const int n : {planted.articleMemos, planted.translatedMemos, planted.pictures, planted.smallPictures,
                      planted.invoiceLines, planted.customers, planted.shopPasswords, planted.extraDescriptions,
                      planted.orderDocuments, planted.shortcuts, planted.vouchers, planted.compareValues})
    EXPECT_GT(n, 0) << "every kind of old value is planted";
  EXPECT_TRUE(planted.settingsFile);

  // What the old administration holds, to compare with afterwards.
  const QMap<QString, QStringList> customers = ByKey(
      "SELECT Nummer, CpVoornaam, Contactpersoon, Trefwoord, ShopWachtwoord, "
      "CASE WHEN IntraLevering = TRUE THEN 1 ELSE 0 END FROM Klanten");
  // The positions matter later: [0] is the description, [1] Memo2, [2] the first compare value and
  // [3] the best-before flag as 0 or 1. The CASE gives both engines the same text for a boolean.
  const QMap<QString, QStringList> articles = ByKey(
      "SELECT Nummer, Omschrijving, Memo2, vergelijkvar1, CASE WHEN thtartikel = TRUE THEN 1 ELSE 0 END FROM Artikels");
  const QMap<QString, QStringList> lines = ByKey("SELECT Nummer, Extraomschrijving, Extrainfo FROM Verkoop");
  const QList<QStringList> groups = Rows("SELECT Artikelgroepnr FROM Artikelgroepen");
  const QList<QStringList> blocks =
      Rows("SELECT Nummer, Formaat3 FROM Catalogusblokken WHERE Blokcategorie = 9 ORDER BY Nummer");
  // The numbers are collected now because the upgrade clears ElectronicOrder, after which nothing
  // in the table tells which sales had a document.
  const QStringList orders = [&] {
    QStringList out;
    for (const QStringList& r : Rows("SELECT Nummer FROM Verkoophandelingen WHERE ElectronicOrder IS NOT NULL"))
      out << r[0];
    return out;
  }();
  // The customer with the lowest number is expected later as the standard customer in the settings
  // and as the one whose sales get channel 2.
  const QString standardCustomer = Value("SELECT MIN(Nummer) FROM Klanten");
  // At least one shortcut must hold stock beforehand, or the later check that shortcuts have none
  // would prove nothing.
  ASSERT_FALSE(Rows("SELECT 1 FROM Artikels WHERE IsSnelkoppeling = TRUE AND Voorraad > 0").isEmpty());

  // The first run left the database up to date. Setting the version back makes the second run, on
  // a new run object, take the steps again.
  SetVersion(kBeforeTheOldestStep);
  NewRun();
  ASSERT_EQ(Run().Run(), kUpgradeSucceeded) << Run().errors.join('\n').toStdString();
  ASSERT_TRUE(Run().plainErrors.isEmpty()) << Run().plainErrors.join('\n').toStdString();
  ASSERT_TRUE(Run().unhandled.isEmpty()) << Run().unhandled.join('\n').toStdString();
  // The GeefMap functions below take no folder, so this scope points them at the test's
  // administration. It has to stay alive until the end of the test.
  TAdminFolderScope scope(AdminFolder());

  // Memos: rich text, in the text files, then in the media blocks.
  EXPECT_EQ(Count("Artikels", "Memo1 IS NOT NULL OR Memo2 IS NOT NULL"), 0);
  for (auto a = articles.begin(); a != articles.end(); ++a) {
    const QString media = GeefMediablokMap(0, a.key(), "s", "", false);
    // Read as HTML first: the tag is gone, its text stays.
    const QString memo = RtfText(media + "/ms2.rvf");
    EXPECT_TRUE(memo.startsWith(a.value()[0] + "\nMaat")) << memo.toStdString();
    // The long memo has a file exactly when the old article had a Memo2; a NULL memo must not
    // leave an empty block behind.
    EXPECT_EQ(QFile::exists(GeefMediablokMap(0, a.key(), "l", "", false) + "/ms2.rvf"), a.value()[1] != "<null>");
    // Articles whose number is a multiple of ten have an English memo, so 20 is checked here and
    // 21 is not.
    if (a.key().toLongLong() % 10 == 0) {
      EXPECT_EQ(RtfText(GeefMediablokMap(0, a.key(), "s", "EN", false) + "/ms2.rvf"),
                "Article " + a.key() + "\nIn English");
    }
  }
  // The planted count covers translations of articles and of article groups together, so the group
  // rows are taken off to leave those of the articles.
  EXPECT_EQ(Count("Artikelentalen", "Taalcode = 'EN'"), planted.translatedMemos - Count("ArtikelgroepenTalen"));
  for (const QStringList& g : groups) {
    EXPECT_TRUE(RtfText(GeefMediablokMap(2, g[0], "1", "", false) + "/ms2.rvf")
                    .endsWith("Alles over " + Value("SELECT Omschrijving FROM Artikelgroepen WHERE Artikelgroepnr = ?",
                                                    {g[0].toInt()})));
    EXPECT_TRUE(RtfText(GeefMediablokMap(2, g[0], "1", "EN", false) + "/ms2.rvf").endsWith("All about it"));
  }
  EXPECT_EQ(Count("ArtikelgroepenTalen", "Taalcode <> 'EN'"), 0);

  // Pictures: JPEG files at their own size.
  for (const QStringList& g : groups)
    EXPECT_EQ(QImage(GeefMapPicturesGroups() + "/G_" + g[0] + ".jpg").size(), QSize(64, 48));
  EXPECT_EQ(QDir(GeefMapPicturesGroups()).entryList({"C_*.jpg"}).size(), Count("Categorieen"));
  EXPECT_EQ(QDir(GeefMapPicturesGroups()).entryList({"S_*.jpg"}).size(), Count("Subcategorieen"));
  // The blocks are picked by position below, so the count is asserted first; with fewer rows the
  // indexes would run past the list.
  ASSERT_EQ(blocks.size(), 4);
  // An image that is missing or cannot be read has no size, so comparing the size also proves that
  // the file exists and is a picture.
  EXPECT_EQ(QImage(GeefMapPicturesCatalogbloks() + "/" + blocks[0][0] + ".jpg").size(), QSize(120, 40));
  EXPECT_EQ(QImage(GeefMapPicturesCatalogbloks() + "/" + blocks[0][0] + "_E.jpg").size(), QSize(100, 30));
  EXPECT_TRUE(RtfText(GeefMediablokMap(3, blocks[2][0], "", "", false) + "/ms2.rvf").endsWith("Welkom"));

  // Mini pictures of the small ones.
  for (const QString& small : QDir(GeefMapPicturesArticlesSmall()).entryList(QDir::Files)) {
    EXPECT_EQ(QImage(GeefMapPicturesArticlesMini() + "/" + small).size(), QSize(60, 45));
    // The base name of the small picture is the article's number: 17.jpg belongs to article 17,
    // whose Fotomini must then hold "17.jpg".
    EXPECT_EQ(Value("SELECT Fotomini FROM Artikels WHERE Nummer = ?", {QFileInfo(small).baseName().toInt()}), small);
  }

  // Languages: two-letter codes; the web shop's own no longer selected.
  QStringList codes;
  for (const QStringList& r : Rows("SELECT Code FROM Talen ORDER BY Code"))
    codes << r[0];
  EXPECT_EQ(codes, QStringList({"DE", "EN", "ES", "ET", "FR", "HR", "IT", "NL", "PL", "PT", "W"}));
  EXPECT_EQ(Value("SELECT CASE WHEN Geselecteerd = TRUE THEN 1 ELSE 0 END FROM Talen WHERE Code = 'W'"), "0");

  // Customers: addresses and contact persons of their own; the row's
  // contact as one name; keywords in upper case; hashed shop passwords.
  EXPECT_EQ(Count("Adressen", "Relatietype = 'K' AND Adrestype = 'P'"), customers.size());
  EXPECT_EQ(Count("Adressen", "Relatietype = 'K' AND Adrestype = 'F'"), customers.size());
  const QMap<QString, QStringList> after = ByKey(
      "SELECT Nummer, Contactpersoon, AchternaamContactpersoon, Trefwoord, li_encpassword, Levering FROM Klanten");
  // In the new row [0] is the whole contact name, [1] the last name, [2] the keyword, [3] the
  // hashed password and [4] the delivery kind.
  for (auto c = customers.begin(); c != customers.end(); ++c) {
    const QStringList& now = after.value(c.key());
    // A customer lost in the upgrade gives an empty list here, so the size is asserted before the
    // indexes are used.
    ASSERT_EQ(now.size(), 5);
    EXPECT_EQ(now[0], c.value()[0] + " " + c.value()[1]);
    // The contact person takes the last name as its keyword too: one that
    // does not fit its ten characters gets its contact person from the
    // later step, which takes the whole name.
    const bool fits = c.value()[1].size() <= 10;
    // Ten characters still fit. From eleven on the last name field holds the whole name, and the
    // contact person below has no first name.
    EXPECT_EQ(now[1], fits ? c.value()[1] : now[0]);
    EXPECT_EQ(now[2], c.value()[2].toUpper());
    // A customer without a password keeps NULL rather than the hash of an empty text. The others
    // get the MD5 of the Latin-1 bytes as lower-case hex, so the encoding matters for accented
    // letters.
    EXPECT_EQ(now[3], c.value()[3] == "<null>"
                          ? "<null>"
                          : QString::fromLatin1(
                                QCryptographicHash::hash(c.value()[3].toLatin1(), QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(now[4], c.value()[4]);
    // The whole list is compared, so a second contact person for the same customer fails as well.
    // COALESCE makes a NULL first name read as an empty one.
    EXPECT_EQ(Rows("SELECT COALESCE(Voornaam, ''), Achternaam FROM Contactpersonen WHERE Relatietype = 'K' AND "
                   "Relatienummer = ?",
                   {c.key().toInt()}),
              QList<QStringList>({fits ? QStringList({c.value()[0], c.value()[1]}) : QStringList({"", now[0]})}));
  }
  for (const QStringList& r : Rows("SELECT Trefwoord FROM Leveranciers"))
    EXPECT_EQ(r[0], r[0].toUpper());

  // Sales: delivery kind, address and contact, order documents as files,
  // sales channel.
  EXPECT_EQ(Count("Verkoophandelingen",
                  "Levering IS NULL OR Levering <> CASE WHEN FactuurNaarBuitenland = TRUE "
                  "THEN 1 ELSE 0 END"),
            0);
  EXPECT_EQ(Count("Verkoophandelingen", "Klantnr IS NOT NULL AND (Postadresnr IS NULL OR Afleveradresnr IS NULL)"), 0);
  // This keeps the next check from passing just because no sale has a contact at all.
  EXPECT_GT(Count("Verkoophandelingen", "Postcontactnr IS NOT NULL"), 0);
  // A contact number must point to a contact person of the sale's own customer, not merely to an
  // existing one.
  EXPECT_EQ(Count("Verkoophandelingen V",
                  "Postcontactnr IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Contactpersonen C "
                  "WHERE C.Nummer = V.Postcontactnr AND C.Relatienummer = V.Klantnr)"),
            0);
  EXPECT_EQ(Count("Verkoophandelingen", "ElectronicOrder IS NOT NULL"), 0);
  ASSERT_EQ(orders.size(), planted.orderDocuments);
  for (const QString& o : orders)
    EXPECT_EQ(ReadFile(GeefMapOrdersXml() + "/" + o + ".xml"),
              "<?xml version=\"1.0\"?>\r\n<order>\r\n<line article=\"1\"/>\r\n</order>\r\n");
  EXPECT_GT(Count("Verkoophandelingen", "saleschannel = 3"), 0);
  EXPECT_EQ(Count("Verkoophandelingen", "saleschannel = 3 AND SUBSTR(Referentienummer, 1, 1) <> '1'"), 0);
  // The two conditions are compared with each other, so a row counts when just one of them holds.
  // Zero means that channel 2 goes with the standard customer and with nobody else.
  EXPECT_EQ(Count("Verkoophandelingen", "(Klantnr = ?) <> (saleschannel = 2)", {standardCustomer.toInt()}), 0);

  // Sales lines: extra descriptions in the extra information, the article's
  // location and VAT.
  const QMap<QString, QStringList> linesAfter = ByKey("SELECT Nummer, Extraomschrijving, Extrainfo FROM Verkoop");
  for (auto l = lines.begin(); l != lines.end(); ++l) {
    // Lines without an extra description have nothing to move and are not compared.
    if (l.value()[0] == "<null>" || l.value()[0].isEmpty())
      continue;
    // The extra description goes in front of the information already there: "A" and "B" give
    // "A\r\rB". Without old information it stands alone, with no separator. The old column ends as
    // an empty text, not NULL.
    EXPECT_EQ(linesAfter.value(l.key()),
              QStringList({"", l.value()[1] == "<null>" ? l.value()[0] : l.value()[0] + "\r\r" + l.value()[1]}));
  }
  // A comparison with NULL is never true in SQL, so empty values on the sales line need their own
  // IS NULL tests.
  EXPECT_EQ(Count("Verkoop V",
                  "V.locatie IS NULL OR V.btwnaam IS NULL OR EXISTS (SELECT 1 FROM Artikels A WHERE "
                  "A.Nummer = V.Artikelnr AND (A.Locatie <> V.locatie OR A.BTWTarief <> V.btwnaam))"),
            0);

  // Invoice lines: the article's data, the invoice's date, the unit price.
  EXPECT_EQ(Count("Factuurartikel", ""), planted.invoiceLines);
  EXPECT_EQ(Count("Factuurartikel F",
                  "F.Datum IS NULL OR F.Prijs IS NULL OR F.Omschrijving IS NULL OR "
                  "EXISTS (SELECT 1 FROM Artikels A WHERE A.Nummer = F.Artikelnr AND "
                  "(A.Omschrijving <> F.Omschrijving OR A.Locatie <> F.locatie))"),
            0);
  // The expected price is cut, not rounded, to four decimals: 10 for 3 pieces gives 33333.333333,
  // cut to 33333, so 3.3333. Rounding to six decimals first keeps a result such as
  // 33332.9999999999 from being cut one unit too low.
  for (const QStringList& r : Rows("SELECT Bedrag, Aantal, Prijs FROM Factuurartikel"))
    EXPECT_NEAR(r[2].toDouble(), std::trunc(std::round(r[0].toDouble() * 10000 / r[1].toDouble() * 1e6) / 1e6) / 10000,
                1e-9);
  EXPECT_EQ(Count("Factuur", "Levering <> CASE WHEN IntraLevering = TRUE THEN 1 ELSE 0 END"), 0);

  // Articles: order by description, colour by number, shortcuts without
  // stock and with their mother, a stock row each, compare values as free
  // fields, best-before type, variants.
  QStringList order;
  // Read by description, with the number deciding between equal ones, the order must run 1, 2, 3
  // and on without gaps or repeats.
  for (const QStringList& r : Rows("SELECT Volgorde FROM Artikels ORDER BY Omschrijving, Nummer"))
    order << r[0];
  QStringList expected;
  for (int i = 1; i <= order.size(); ++i)
    expected << QString::number(i);
  EXPECT_EQ(order, expected);
  // The colour is the last digit of the number, so article 117 gets 7.
  EXPECT_EQ(Count("Artikels", "poscolor IS NULL OR poscolor <> Nummer % 10"), 0);
  EXPECT_EQ(Count("Artikelgroepen", "poscolor IS NULL OR poscolor <> Artikelgroepnr % 10"), 0);
  EXPECT_EQ(Count("Artikels", "IsSnelkoppeling = TRUE AND (Voorraad <> 0 OR snelkopmoeder <> Snelkoppeling)"), 0);
  EXPECT_EQ(Count("artikelvoorraad"), articles.size());
  EXPECT_EQ(Count("artfreefieldsdef"), 3);
  // Each article has a row for all three fields, also where the old compare value was NULL; the
  // loop below expects an empty text there.
  EXPECT_EQ(Count("artfreefields"), 3 * articles.size());
  for (auto a = articles.begin(); a != articles.end(); ++a) {
    EXPECT_EQ(Value("SELECT description FROM artfreefields WHERE artid = ? AND affdid = 1", {a.key().toInt()}),
              a.value()[2] == "<null>" ? "" : a.value()[2]);
    EXPECT_EQ(Value("SELECT articletype FROM Artikels WHERE Nummer = ?", {a.key().toInt()}), a.value()[3]);
  }
  EXPECT_FALSE(Db().ColumnExists("Artikels", "vergelijkvar1"));
  EXPECT_EQ(Count("Artikels", "optievariant = 1"), Count("artikelvarianten"));
  // The stored path starts with the placeholder [admin_path] instead of a real folder, so it still
  // holds when the administration is moved.
  EXPECT_EQ(Count("Artikelextradoc", "Pad NOT LIKE '[admin_path]/documents/artikel_%'"), 0);
  EXPECT_EQ(Count("Inkoop", "Verwachteleverdatum IS NULL OR Verwachteleverdatum <> EersteLevering"), 0);

  // Reference rows: status barcodes, currency country code, vouchers.
  for (const QStringList& r : Rows("SELECT Nummer, barcode FROM Status"))
    EXPECT_EQ(r[1], QString::number(290900000000LL + r[0].toLongLong()));
  EXPECT_EQ(Value("SELECT ISOLandcode FROM Valuta WHERE Land = 'Griekenland'"), "GR");
  EXPECT_FALSE(Db().ColumnExists("Kortingsbonnen", "Eenmalig"));
  EXPECT_EQ(Count("Kortingsbonnen", "Type <> 0"), 0);
  EXPECT_EQ(Rows("SELECT Boncode, CASE WHEN limittotaluse = TRUE THEN 1 ELSE 0 END FROM Kortingsbonnen WHERE Boncode "
                 "IN ('OUD1', 'OUD2') ORDER BY "
                 "Boncode"),
            QList<QStringList>({{"OUD1", "0"}, {"OUD2", "1"}}));
  EXPECT_EQ(Count("Catalogusblokken",
                  "Tag = '<BR_META_TAGS/>' AND Memo LIKE '%<meta name=\"rating\" "
                  "content=\"general\" />%'"),
            1);
  EXPECT_EQ(Count("Betalingssystemen", "Codeblock LIKE '%_frame.html%'"), 0);

  // The second shop's slider, with copies of the pictures.
  const QList<QStringList> slides = Rows("SELECT filename FROM slider WHERE multishopnr = '2' ORDER BY id");
  ASSERT_EQ(slides.size(), 2);
  // Opening each copy shows that the row's name leads to a real picture of the original size.
  for (const QStringList& s : slides)
    EXPECT_EQ(QImage(GeefMapPicturesSlider() + "/" + s[0]).size(), QSize(200, 80));

  // Settings: into the database, paths inside the administration relative,
  // FTP profiles, newsletter, review service and state actions from them.
  EXPECT_FALSE(QFile::exists(File("bradmin.ini")));
  // The settings file is kept under another name, so the values moved into the database can still
  // be looked up.
  EXPECT_TRUE(QFile::exists(File("bradmin_old.ini")));
  EXPECT_EQ(Value("SELECT value FROM settings WHERE \"key\" = 'Pos_StdCustomer'"), standardCustomer);
  EXPECT_EQ(Value("SELECT value FROM settings WHERE \"key\" = 'Sales_Invoice_BasicFile'"),
            "[admin_path]/documents/nl/factuur.rtf");
  EXPECT_EQ(Rows("SELECT server, port FROM ftpprofielen ORDER BY nummer"),
            QList<QStringList>({{"ftp.example.com", "2121"}, {"ftp2.example.com", "2121"}}));
  EXPECT_EQ(Value("SELECT value FROM settings WHERE \"key\" = 'WShop_NewsLet_Module2'"), "1");
  EXPECT_EQ(Value("SELECT value FROM settings WHERE \"key\" = 'API_KiyohV2_LocationID'"), "info@example.com");
  EXPECT_EQ(Rows("SELECT state, type, action FROM settings_autoactions"), QList<QStringList>({{"3", "1", "2"}}));
  // The old keys must be gone once they have become rows of settings_autoactions. In LIKE an
  // underscore stands for one character, so the pattern is slightly wider than the key's name.
  EXPECT_EQ(Count("settings", "\"key\" LIKE 'Common_Sales_AutoTypeOnState_%'"), 0);
}

// The TEST_P body runs for the parameters given here; without this line the test would not run on
// either engine.
BREVANTO_UPGRADE_ON_BOTH_ENGINES(UpgradeOldValues);
