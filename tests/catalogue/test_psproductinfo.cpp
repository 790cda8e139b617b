// The foodservice product information: a reply of the information service
// read into rows (the six blocks, numbers and amounts, the allergen lists,
// replies that are empty, broken, preceded by other characters or carrying a
// document type), and rows rendered through the templates (the order of the
// pieces, the parity of the lines, placeholders in any letter case, values
// escaped, templates kept raw, the defaults of the settings).
#include "catalogue/U_PsProductInfo.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "platform/net/U_HttpClient.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestHttpsFake.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <time.h>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Follows product information from a service reply to the stored article. The first tests feed
// handwritten XML to the reader, check the rows it returns and pass rows on to the templates,
// without a database. The later ones select articles from a generated administration and run
// InventoryPsProducts against a local PHP server, over plain HTTP, over HTTPS, unattended and with
// a row locked by another connection. The run fixtures build on each other: the base one prepares
// seven articles with known barcodes and points the settings at the server. Tests that change rows
// with direct SQL refresh the data module before the run when it has to see those rows.
QString W(const char* woord) {
  return WoordSnelVertalen(QString::fromUtf8(woord));
}

// Wraps a fragment in the envelope the reader expects. The first part lands inside
// specificationinfo, the optional second part directly under product, after the specification
// list.
QByteArray Antwoord(const QByteArray& specificatie, const QByteArray& verder = {}) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><response><body><products><product>"
         "<specificationinfolist><specificationinfo>" +
         specificatie + "</specificationinfo></specificationinfolist>" + verder +
         "</product></products></body></response>";
}

// One nutrient info with a state of preparation, three nutrients and a
// comment, as the service sends a product with only its nutrients.
const QByteArray kVoedingswaarde =
    "<nutrientset><nutrientinfolist><nutrientinfo>"
    "<stateofpreparationname><value>Onbereid</value></stateofpreparationname>"
    "<perhunderduomname><value>g</value></perhunderduomname>"
    "<servingunitvalue>30.0</servingunitvalue><servinguomname><value>gram</value></servinguomname>"
    "<nutrients>"
    "<nutrient><name><value>Energie</value></name><value>1550.50</value>"
    "<unitofmeasurename><value>kJ</value></unitofmeasurename><measurementprecisionid>1</measurementprecisionid>"
    "<valueperserving>465.15</valueperserving><guidelinedailyamount>5.0</guidelinedailyamount></nutrient>"
    "<nutrient><name><value>Zout</value></name><value>0.01</value>"
    "<unitofmeasurename><value>g</value></unitofmeasurename><measurementprecisionid>3</measurementprecisionid>"
    "</nutrient>"
    "<nutrient><name><value>Vet</value></name><value>abc</value>"
    "<unitofmeasurename><value>g</value></unitofmeasurename><measurementprecisionid>7</measurementprecisionid>"
    "<valueperserving>1,5</valueperserving></nutrient>"
    "</nutrients></nutrientinfo></nutrientinfolist>"
    "<dailyvalueintakereferencecomment><value>* Referentie-inname</value></dailyvalueintakereferencecomment>"
    "</nutrientset>";

// Reads a reply that must hold a product and returns its rows. The check is an EXPECT because an
// ASSERT cannot be used in a function that returns a value. The separator is a comma unless the
// test passes another one.
QList<rProductInfo> Lees(const QByteArray& body, QChar decimaal = QLatin1Char(',')) {
  QDomDocument document;
  QDomElement product;
  EXPECT_EQ(PsAntwoordLezen(body, &document, &product), tPsAntwoord::Product);
  return PsProductRegels(product, decimaal);
}

TEST(PsProductInfoLezen, TheNutrientTableReadsNumbersAndAmounts) {
  const QList<rProductInfo> rijen = Lees(Antwoord(kVoedingswaarde));
  // The seven rows are the block title, the state of preparation, the table head, three nutrients
  // and the footnote. The size is asserted because the lines below index up to 6.
  ASSERT_EQ(rijen.size(), 7);
  EXPECT_EQ(rijen[0].Titel1, W("Voedingswaarde"));
  EXPECT_EQ(rijen[1].Titel2, "Onbereid");
  EXPECT_EQ(rijen[2].TabelKop1, " ");
  EXPECT_EQ(rijen[2].TabelKop2, "Per 100 (g)");
  // The serving size 30.0 goes through the same number formatting as the amounts, so the head says
  // 30 and not 30.0.
  EXPECT_EQ(rijen[2].TabelKop3, "Per 30 (gram)");
  EXPECT_EQ(rijen[2].TabelKop4, "RI*/GDA");
  EXPECT_EQ(rijen[3].TabelLijn1, "Energie");
  // Precision 1 puts the ± sign in front. The value 1550.50 loses its last zero and gets the
  // comma, which gives 1550,5 followed by the unit.
  EXPECT_EQ(rijen[3].TabelLijn2, QString::fromUtf8("± 1550,5 kJ"));
  EXPECT_EQ(rijen[3].TabelLijn3, QString::fromUtf8("± 465,15 kJ"));
  EXPECT_EQ(rijen[3].TabelLijn4, "5 %");
  // No amount per serving: an empty cell; precision 3 is "less than".
  EXPECT_EQ(rijen[4].TabelLijn2, "< 0,01 g");
  EXPECT_EQ(rijen[4].TabelLijn3, "");
  EXPECT_EQ(rijen[4].TabelLijn4, "");
  // Values that are no "." number stay as sent; precision 7 adds nothing.
  EXPECT_EQ(rijen[5].TabelLijn2, "abc g");
  // The comma makes this text unreadable as a number with a point, so it passes through unchanged
  // and still gets its unit.
  EXPECT_EQ(rijen[5].TabelLijn3, "1,5 g");
  EXPECT_EQ(rijen[6].Voetnoot, "* Referentie-inname");
  // A row has no field for its kind here: ProductInfoSoort works it out from the row itself. The
  // list gives the expected kind of each of the seven rows above.
  const tProductInfoSoort soorten[] = {tProductInfoSoort::BlokTitel, tProductInfoSoort::DeelTitel,
                                       tProductInfoSoort::TabelKop,  tProductInfoSoort::TabelLijn,
                                       tProductInfoSoort::TabelLijn, tProductInfoSoort::TabelLijn,
                                       tProductInfoSoort::Voetnoot};
  for (int i = 0; i < rijen.size(); ++i)
    EXPECT_EQ(ProductInfoSoort(rijen[i]), soorten[i]) << i;
}

TEST(PsProductInfoLezen, NumbersComeBackShortestWithTheUsersSeparator) {
  // Each case gives the text as sent, the user's separator and the expected text. Trailing zeros
  // go (2.50 becomes 2,5), spaces around the number go, minus zero loses its sign and 1e3 is
  // written out as 1000. Empty text stays empty.
  const struct {
    const char* in;
    QChar teken;
    const char* uit;
  } gevallen[] = {
      {"2.50", QLatin1Char(','), "2,5"}, {"3.000", QLatin1Char('.'), "3"},  {"0.125", QLatin1Char(','), "0,125"},
      {" 12 ", QLatin1Char(','), "12"},  {"", QLatin1Char(','), ""},        {"1,5", QLatin1Char('.'), "1,5"},
      {"-0.0", QLatin1Char(','), "0"},   {"1e3", QLatin1Char(','), "1000"},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(PsGetal(QString::fromUtf8(g.in), g.teken), QString::fromUtf8(g.uit)) << g.in;
}

TEST(PsProductInfoLezen, AllergensGoIntoTheirListsByLevel) {
  const QList<rProductInfo> rijen = Lees(Antwoord(
      "<allergenset><allergens>"
      "<allergeninfo><name><value>Melk</value></name><levelofcontainmentid>1</levelofcontainmentid></allergeninfo>"
      "<allergeninfo><name><value>Noten</value></name><levelofcontainmentid>3</levelofcontainmentid></allergeninfo>"
      "<allergeninfo><name><value>Ei</value></name><levelofcontainmentid>1</levelofcontainmentid></allergeninfo>"
      "<allergeninfo><name><value>Soja</value></name><levelofcontainmentid>4</levelofcontainmentid></allergeninfo>"
      "</allergens><dailyvalueintakereferencecomment><value>Let op</value></dailyvalueintakereferencecomment>"
      "</allergenset>"));
  // Four allergens give only two lists, between the title and the footnote. Level 1 goes to the
  // first list and level 3 to the second. Soja has level 4 and appears in neither.
  ASSERT_EQ(rijen.size(), 4);
  EXPECT_EQ(rijen[0].Titel1, W("Wettelijke allergenen"));
  EXPECT_EQ(rijen[1].Regel1, W("Bevat"));
  // Names keep the order of the reply within their list, although Noten stands between these two.
  EXPECT_EQ(rijen[1].Regel2, "Melk, Ei");
  EXPECT_EQ(rijen[2].Regel1, W("Kan sporen bevatten van"));
  EXPECT_EQ(rijen[2].Regel2, "Noten");
  EXPECT_EQ(rijen[3].Voetnoot, "Let op");
}

TEST(PsProductInfoLezen, TheSixBlocksComeInTheirOrder) {
  // Written in another order than the blocks are read, with a name in upper
  // case that the reader finds by its lower-case fallback.
  const QList<rProductInfo> rijen =
      Lees(Antwoord("<preparationinformationset><preparationinformationinfolist>"
                    "<preparationinformationinfo><preparationtypename><value>Oven 20 min</value></preparationtypename>"
                    "</preparationinformationinfo></preparationinformationinfolist></preparationinformationset>"
                    "<allergenset><allergens><allergeninfo><name><value>Gluten</value></name>"
                    "<levelofcontainmentid>2</levelofcontainmentid></allergeninfo></allergens></allergenset>" +
                    kVoedingswaarde +
                    "<ingredientset><ingredientdeclarationpreview><value>Water, &amp;lt;b&amp;gt;tarwe</value>"
                    "</ingredientdeclarationpreview></ingredientset>"
                    "<dietset><dietinfolist><dietinfo><name><value>Vegetarisch</value></name></dietinfo>"
                    "<dietinfo><name><value>Halal</value></name></dietinfo></dietinfolist></dietset>"
                    "<qualitymarkset><qualitymarkinfolist><qualitymarkinfo><name><value>Beter Leven</value></name>"
                    "</qualitymarkinfo></qualitymarkinfolist></qualitymarkset>"));
  // Only rows that start a block have a Titel1, so collecting those texts gives the order of the
  // blocks.
  QStringList titels;
  for (const rProductInfo& r : rijen)
    if (!r.Titel1.isEmpty())
      titels << r.Titel1;
  // The reply starts with the preparation block and ends with the quality marks. The expected
  // order is fixed by the reader and does not follow the reply.
  EXPECT_EQ(titels, QStringList({W("Keurmerken"), W("Geschiktheden"), W("Ingrediënteninformatie"), W("Voedingswaarde"),
                                 W("Wettelijke allergenen"), W("Bereidingswijze")}));
  // Row 0 is the title of the quality marks and row 1 its single mark. Row 2 is the title of the
  // diets, rows 3 and 4 are the two diets, row 5 is the ingredients title and row 6 its text.
  EXPECT_EQ(rijen[1].Regel1, "Beter Leven");
  EXPECT_EQ(rijen[3].Regel1, "Vegetarisch");
  EXPECT_EQ(rijen[4].Regel1, "Halal");
  // Markup the service sends as text never becomes markup in the shop.
  EXPECT_TRUE(rijen[6].Regel1.startsWith("Water, ")) << rijen[6].Regel1.toStdString();
  // XML reading turns the doubly escaped text into one that still spells out escaped tags.
  // Rendering that one row with the default templates shows that it does not turn into a real tag
  // on the way.
  const QString tekst = PsProductTekst(PsProductStukken({rijen[6]}, PsSjablonenUitInstellingen()));
  EXPECT_FALSE(tekst.contains("<b>")) << tekst.toStdString();
  // Two spellings are accepted, with the ampersand escaped once more or not. In both a browser
  // shows characters instead of making text bold.
  EXPECT_TRUE(tekst.contains("b&amp;gt;tarwe") || tekst.contains("b&gt;tarwe")) << tekst.toStdString();
  EXPECT_EQ(rijen.last().Regel1, "Oven 20 min");
  const rProductInfo& gluten = rijen[rijen.size() - 4];
  // This is the list for level 2, which the allergen test above does not cover.
  EXPECT_EQ(gluten.Regel1, W("Bevat niet"));
  EXPECT_EQ(gluten.Regel2, "Gluten");
}

TEST(PsProductInfoLezen, RepliesThatHoldNoProduct) {
  // The cases separate three failures: an empty body, text that cannot be read as XML, and good
  // XML without a product, such as an HTML error page. A document type with entities counts as
  // unreadable. The last two cases have characters before the first tag and still give a product.
  const struct {
    QByteArray body;
    tPsAntwoord uitkomst;
  } gevallen[] = {
      {"", tPsAntwoord::Leeg},
      {"Internal Server Error", tPsAntwoord::GeenXml},
      {"<response><body><products><product></products>", tPsAntwoord::GeenXml},
      {"<response><body><products/></body></response>", tPsAntwoord::GeenProduct},
      {"<html><body><h1>Error</h1></body></html>", tPsAntwoord::GeenProduct},
      {"<?xml version=\"1.0\"?><!DOCTYPE lol [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
       "<response><body><products><product>&b;</product></products></body></response>",
       tPsAntwoord::GeenXml},
      {"\xEF\xBB\xBF<response><body><products><product/></products></body></response>", tPsAntwoord::Product},
      {"garbage before <response><body><products><product/></products></body></response>", tPsAntwoord::Product},
  };
  for (const auto& g : gevallen) {
    QDomDocument document;
    QDomElement product;
    QString fout;
    EXPECT_EQ(PsAntwoordLezen(g.body, &document, &product, &fout), g.uitkomst) << g.body.toStdString();
    // The element must be filled exactly when the outcome is Product, so a caller that goes by the
    // outcome never gets a leftover element.
    EXPECT_EQ(product.isNull(), g.uitkomst != tPsAntwoord::Product) << g.body.toStdString();
    if (g.uitkomst == tPsAntwoord::GeenXml) {
      EXPECT_FALSE(fout.isEmpty()) << g.body.toStdString();
    }
  }
}

TEST(PsProductInfoLezen, AnEmptyProductGivesNoRows) {
  // The ingredient element is there but its value is empty. No title row may come out either, or
  // the shop would show a heading with nothing below it.
  EXPECT_TRUE(Lees(Antwoord("<ingredientset><ingredientdeclarationpreview><value></value>"
                            "</ingredientdeclarationpreview></ingredientset>"))
                  .isEmpty());
}

// Templates that name their own kind, so the order of the pieces can be read.
rPsSjablonen Merken() {
  // Each template prints a letter of its own around its placeholders, so the result shows which
  // one was used and what went into it. The names are written in mixed letter case on purpose, and
  // the two-column template uses its first placeholder twice to show that each occurrence is
  // replaced.
  rPsSjablonen s;
  s.FullStart = "START";
  s.BlokHeader = "H[<br_psfs_header_text/>]";
  s.BlokPartHeader = "P[<BR_PSFS_PART_HEADER_TEXT/>]";
  s.BlokPartStart = "TS";
  s.BlokLinesHeaders =
      "K[<BR_PSFS_LINES_HEADER_1/>|<BR_PSFS_LINES_HEADER_2/>|<Br_Psfs_Lines_Header_3/>|"
      "<BR_PSFS_LINES_HEADER_4/>]";
  s.BlokLinesOdd = "O[<BR_PSFS_LINES_1/>|<BR_PSFS_LINES_2/>|<BR_PSFS_LINES_3/>|<BR_PSFS_LINES_4/>]";
  s.BlokLinesEven = "E[<BR_PSFS_LINES_1/>|<BR_PSFS_LINES_2/>|<BR_PSFS_LINES_3/>|<BR_PSFS_LINES_4/>]";
  s.BlokLinesDoubleCol = "D[<BR_PSFS_LINES_1/>|<BR_PSFS_LINES_2/>|<BR_PSFS_LINES_1/>]";
  s.BlokLinesSingleCol = "S[<BR_PSFS_LINES_1/>]";
  s.BlokPartEnd = "TE";
  s.FullEnd = "END";
  return s;
}

TEST(PsProductInfoOpmaak, OnlyNutrientsGiveThePiecesInOrder) {
  // The point as separator leaves 1550.5 with a point, while 1,5 keeps the comma it was sent with.
  // The three nutrients use the odd, even and odd template. The less-than sign of Zout is escaped,
  // and the footnote uses the single-column template.
  const QStringList stukken = PsProductStukken(Lees(Antwoord(kVoedingswaarde), QLatin1Char('.')), Merken());
  EXPECT_EQ(stukken, QStringList({"START", "H[" + W("Voedingswaarde") + "]", "P[Onbereid]", "TS",
                                  "K[ |Per 100 (g)|Per 30 (gram)|RI*/GDA]",
                                  QString::fromUtf8("O[Energie|± 1550.5 kJ|± 465.15 kJ|5 %]"), "E[Zout|&lt; 0.01 g||]",
                                  "O[Vet|abc g|1,5 g|]", "S[* Referentie-inname]", "TE", "END"}));
}

TEST(PsProductInfoOpmaak, ParityRunsThroughBlocksAndEmptyRowsAddNothing) {
  // Builds a table line with only its first cell filled, which is enough to follow the parity.
  auto lijn = [](const char* t) {
    rProductInfo r;
    r.TabelLijn1 = t;
    return r;
  };
  rProductInfo titel;
  titel.Titel1 = "A";
  rProductInfo kop;
  kop.TabelKop2 = "k";
  rProductInfo regel;
  regel.Regel2 = "<script>alert(1)</script>";
  rProductInfo titel2;
  titel2.Titel1 = "B";
  const QList<rProductInfo> rijen = {titel,     kop,    lijn("1"),      rProductInfo(), lijn("2"),
                                     lijn("3"), titel2, rProductInfo(), regel,          lijn("4")};
  EXPECT_EQ(PsProductStukken(rijen, Merken()),
            QStringList({"START", "H[A]", "TS", "K[|k||]", "O[1|||]", "E[2|||]", "O[3|||]", "TE", "H[B]", "TS",
                         "D[|&lt;script&gt;alert(1)&lt;/script&gt;|]", "E[4|||]", "TE", "END"}));
}

TEST(PsProductInfoOpmaak, NoRowsGiveOnlyStartAndEnd) {
  EXPECT_EQ(PsProductStukken({}, Merken()), QStringList({"START", "END"}));
  rProductInfo titel;
  titel.Titel1 = "A & B";
  // A block title alone opens no table, so none is closed.
  EXPECT_EQ(PsProductStukken({titel}, Merken()), QStringList({"START", "H[A &amp; B]", "END"}));
  // Each piece gets its own line end, the last and the empty one too, so an empty piece shows up
  // as a blank line.
  EXPECT_EQ(PsProductTekst({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(PsProductInfoOpmaak, TheDefaultTemplatesFromTheSettings) {
  const rPsSjablonen s = PsSjablonenUitInstellingen();
  EXPECT_EQ(s.FullStart, "");
  EXPECT_EQ(s.FullEnd, "");
  EXPECT_EQ(s.BlokHeader, "<h2><BR_PSFS_HEADER_TEXT/></h2>");
  EXPECT_EQ(s.BlokPartEnd, "</div>");
  rProductInfo twee;
  twee.Regel1 = "Bevat";
  twee.Regel2 = "Melk";
  const QStringList stukken = PsProductStukken({twee}, s);
  // One row gives five pieces: full start, table start, the row, table end and full end. The first
  // and last are empty texts but still count.
  ASSERT_EQ(stukken.size(), 5);
  EXPECT_EQ(stukken[1], "<div class=\"psfsTable\">");
  // Inside the template the lines end in a bare carriage return, which has to survive unchanged.
  // The pairs of carriage return and line feed are added later, between the pieces, by
  // PsProductTekst.
  EXPECT_EQ(stukken[2],
            "        <div class=\"psfsTableRowDoubleCol\">\r"
            "          <div class=\"RowDoubleCol\">Bevat</div>\r"
            "          <div class=\"RowDoubleCol\">Melk</div>\r"
            "        </div>");
  EXPECT_EQ(stukken[3], "</div>");
}

}  // namespace

namespace {

TEST(PsProductInfoVraag, TheFormAndItsUpdateDateInLocalTime) {
  // The old value is kept because the time zone belongs to the whole process and later tests would
  // otherwise run in the wrong one. A null result means the variable was not set, which is
  // different from set but empty.
  const QByteArray tz = qgetenv("TZ");
  qputenv("TZ", "Europe/Amsterdam");
  tzset();
  rPsArtikel a;
  // The spaces are part of the case: they are neither trimmed nor dropped, but sent as %20.
  a.barcode = " 8710 12";
  a.laatsteUpdate = QDateTime(QDate(2026, 7, 1), QTime(0, 0));
  // The offset belongs to the date itself and not to today: July falls in summer time and gives
  // +02:00, the January date below gives +01:00.
  EXPECT_EQ(PsLaatstGewijzigdNa(a.laatsteUpdate), "2026-07-01T00:00:00.000+02:00");
  EXPECT_EQ(PsLaatstGewijzigdNa(QDateTime(QDate(2026, 1, 5), QTime(13, 4, 5, 6))), "2026-01-05T13:04:05.006+01:00");
  // The plus sign of the offset has to be sent as %2B, since a bare plus in a form is read back as
  // a space and the date would be broken.
  EXPECT_EQ(PsZoekFormulier(a, true),
            "FilterOnEan=%208710%2012&ShowPublicProductSet=true&LastModifiedAfter=2026-07-01T00:00:00.000%2B02:00");
  // Without the flag the date is left out altogether, although the article has one.
  EXPECT_EQ(PsZoekFormulier(a, false), "FilterOnEan=%208710%2012&ShowPublicProductSet=true");
  qputenv("TZ", "UTC");
  tzset();
  EXPECT_EQ(PsLaatstGewijzigdNa(QDateTime(QDate(2026, 3, 1), QTime(8, 0))), "2026-03-01T08:00:00.000Z");
  // Never updated: the zero date.
  EXPECT_EQ(PsLaatstGewijzigdNa(QDateTime()), "1899-12-30T00:00:00.000Z");
  // Puts back what was found: the variable is removed if it was not set before. The tzset after it
  // makes the C library read the value again.
  if (tz.isNull())
    qunsetenv("TZ");
  else
    qputenv("TZ", tz);
  tzset();
}

constexpr test::rBenchGrootte kVraagGrootte{.articles = 400, .customers = 50};

class PsProductInfoSelectie : public test::TBenchAdministratieTest {
 protected:
  PsProductInfoSelectie() : TBenchAdministratieTest(kVraagGrootte) {}
};

TEST_P(PsProductInfoSelectie, OnlyUsableBarcodesNotAskedTodayNeverUpdatedFirst) {
  TDbConnection& db = Db();
  // The day is taken once and passed to the selection, so the prepared rows and the question use
  // the same date.
  const QDate vandaag = QDate::currentDate();
  const QString artikels = db.Quote(QStringLiteral("Artikels"));
  // The numbers are read in ascending order. Row i of the table below is written to nrs[i], which
  // also fixes the expected order among articles that were never updated.
  std::vector<int> nrs;
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(db.Quote(QStringLiteral("Nummer")), artikels))
           .rows)
    nrs.push_back(int(r[0].ToInt64()));
  // The table below fills indexes 0 to 11, so twelve articles are needed.
  ASSERT_GE(nrs.size(), 12u);
  // Every other article leaves the web shop, so the whole selection is known.
  db.Execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(artikels, db.Quote(QStringLiteral("OpnemenInWebShop"))),
             {TDbValue(false)});
  const QString zet =
      QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?, %5 = ? WHERE %6 = ?")
          .arg(artikels, db.Quote(QStringLiteral("Barcode")), db.Quote(QStringLiteral("OpnemenInWebShop")),
               db.Quote(QStringLiteral("lastextprodinfocheck")), db.Quote(QStringLiteral("lastupdateextprodinfo")),
               db.Quote(QStringLiteral("Nummer")));
  // A value made without an argument is stored as NULL and stands for an article that was never
  // asked or never updated.
  const TDbValue geen;
  // Yesterday at ten and today just before midnight are the two sides of the rule. It goes by
  // calendar day and not by the hours that have passed.
  const QDateTime gisteren(vandaag.addDays(-1), QTime(10, 0));
  const QDateTime vandaagLaat(vandaag, QTime(23, 59, 59));
  // The accepted barcodes have 7, 8, 12 or 13 characters, with a leading space counted as one.
  // Lengths 9 and 14 fall out, and so does a 13-character code that starts with 2.
  const struct {
    const char* barcode;
    bool web;
    TDbValue gevraagd;
    TDbValue bijgewerkt;
  } rijen[] = {
      {"8712345678901", true, geen, geen},                                                 // 0: asked
      {"2712345678901", true, geen, geen},                                                 // 1: shop's own code
      {"871234567", true, geen, geen},                                                     // 2: 9 characters
      {"87123456789012", true, geen, geen},                                                // 3: 14 characters
      {"1234567", true, geen, TDbValue(QDateTime(QDate(2026, 1, 2), QTime(9, 0)))},        // 4: asked
      {"12345678", true, geen, TDbValue(QDateTime(QDate(2025, 6, 1), QTime(0, 0)))},       // 5: asked
      {"871234567890", true, TDbValue(QDateTime(vandaag, QTime(0, 0))), geen},             // 6: asked today
      {"871234567891", true, TDbValue(gisteren), geen},                                    // 7: asked yesterday
      {"", true, geen, geen},                                                              // 8: no barcode
      {"8712345678902", false, geen, geen},                                                // 9: not in the shop
      {"8712345678903", true, TDbValue(vandaagLaat), geen},                                // 10: asked tonight
      {" 87123456789", true, geen, TDbValue(QDateTime(QDate(2024, 2, 29), QTime(0, 0)))},  // 11: 12 with a space
  };
  for (size_t i = 0; i < std::size(rijen); ++i)
    db.Execute(zet, {TDbValue(QString::fromLatin1(rijen[i].barcode)), TDbValue(rijen[i].web), rijen[i].gevraagd,
                     rijen[i].bijgewerkt, TDbValue(nrs[i])});

  const QList<rPsArtikel> gekozen = PsProductSelectie(db, vandaag);
  QList<int> nummers;
  for (const rPsArtikel& a : gekozen)
    nummers << a.nummer;
  // Articles 0 and 7 were never updated and come first, in order of number. The others follow from
  // the oldest update to the newest: 11 from 2024, 5 from 2025 and 4 from 2026.
  EXPECT_EQ(nummers, QList<int>({nrs[0], nrs[7], nrs[11], nrs[5], nrs[4]}));
  ASSERT_EQ(gekozen.size(), 5);
  EXPECT_EQ(gekozen[0].barcode, "8712345678901");
  EXPECT_FALSE(gekozen[0].laatsteUpdate.isValid());
  // The barcode is handed on with its leading space, just as the article has it.
  EXPECT_EQ(gekozen[2].barcode, " 87123456789");
  EXPECT_EQ(gekozen[4].laatsteUpdate, QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
  // Tomorrow the articles asked for today come back.
  EXPECT_EQ(PsProductSelectie(db, vandaag.addDays(1)).size(), 7);
}

// The engines differ here by nature: in ascending order SQLite puts NULL first and PostgreSQL puts
// it last unless told otherwise. The articles never updated must lead on both.
BREVANTO_ON_BOTH_ENGINES(PsProductInfoSelectie);

}  // namespace

namespace {

// The directory is a text constant of the build, joined to the folder name by the compiler, so it
// has to be a literal and cannot be a variable.
QString DataPad(const char* naam) {
  return QStringLiteral(BREVANTO_TEST_DATA_DIR "/psfs/") + QString::fromLatin1(naam);
}

// Seven articles are in the shop, each with a barcode that decides the server's answer. Index 0
// gets a full product with pictures, 1 a product, 2 an error 500, 3 broken XML and 4 an empty
// reply. Indexes 5 and 6 get a reply without a product. Tests refer to the articles by these
// indexes.
class PsProductInfoRun : public test::TBenchAdministratieTest {
 protected:
  PsProductInfoRun() : TBenchAdministratieTest(kVraagGrootte) {}

  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    // A failed ASSERT in the base class only ends that function, so without this check the set-up
    // would go on without a usable database.
    if (HasFatalFailure())
      return;
    // The account must match the settings at the end of this function. The password contains a
    // colon on purpose: in basic authentication only the first colon separates the name from the
    // password.
    server = std::make_unique<test::TPhpHttpServer>(
        DataPad("router.php"),
        QList<QPair<QString, QString>>{{"BR_PSFS_USER", "winkel"}, {"BR_PSFS_PASSWORD", "geheim:1"}});
    ASSERT_TRUE(server->Ready()) << server->Error().toStdString();
    TDbConnection& db = Db();
    const QString artikels = db.Quote(QStringLiteral("Artikels"));
    for (const TDbRow& r :
         db.Execute(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(db.Quote(QStringLiteral("Nummer")), artikels))
             .rows)
      nrs.push_back(int(r[0].ToInt64()));
    // Takes the generated articles out of the shop first, so the run asks for the seven below and
    // no others.
    db.Execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(artikels, db.Quote(QStringLiteral("OpnemenInWebShop"))),
               {TDbValue(false)});
    const char* barcodes[] = {"8712345678906", "8712345678913", "8710000000500", "8710000000999",
                              "8710000000000", "8712345678920", "8710000000777"};
    // Both dates are cleared, so all seven are due and are asked in order of number. The text
    // "oud" shows afterwards whether a run replaced the product information or left it alone.
    for (size_t i = 0; i < std::size(barcodes); ++i)
      db.Execute(
          QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = NULL, %5 = NULL, %6 = ? WHERE %7 = ?")
              .arg(artikels, db.Quote(QStringLiteral("Barcode")), db.Quote(QStringLiteral("OpnemenInWebShop")),
                   db.Quote(QStringLiteral("lastextprodinfocheck")), db.Quote(QStringLiteral("lastupdateextprodinfo")),
                   db.Quote(QStringLiteral("externproductinfo")), db.Quote(QStringLiteral("Nummer"))),
          {TDbValue(QString::fromLatin1(barcodes[i])), TDbValue(true), TDbValue(QStringLiteral("oud")),
           TDbValue(nrs[i])});
    SetEOrders_API_PSinFoodservice(true);
    // The host setting carries the port as well, because the server gets a different one at each
    // start.
    SetEOrders_API_PSinFoodservice_Host(QStringLiteral("127.0.0.1:%1").arg(server->Port()));
    SetEOrders_API_PSinFoodservice_ComOverSSL(false);
    SetEOrders_API_PSinFoodservice_Username(QStringLiteral("winkel"));
    SetEOrders_API_PSinFoodservice_Password(QStringLiteral("geheim:1"));
  }

  // Reads one of the seven articles straight from the database. The columns are 0 the text, 1 the
  // last check, 2 the last update, 3 the small picture and 4 the zoom picture; the tests use these
  // positions.
  TDbRow Artikel(int i) {
    TDbConnection& db = Db();
    const TDbResult r = db.Execute(
        QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ?")
            .arg(db.Quote(QStringLiteral("externproductinfo")), db.Quote(QStringLiteral("lastextprodinfocheck")),
                 db.Quote(QStringLiteral("lastupdateextprodinfo")), db.Quote(QStringLiteral("Fotomini")),
                 db.Quote(QStringLiteral("Fotozoom")), db.Quote(QStringLiteral("Artikels")),
                 db.Quote(QStringLiteral("Nummer"))),
        {TDbValue(nrs[size_t(i)])});
    EXPECT_EQ(r.rows.size(), 1u);
    // With no row found the check above has already failed. A row of five keeps the positions used
    // by the callers valid.
    return r.rows.empty() ? TDbRow(5) : r.rows[0];
  }

  // Gives the forms of the product searches in the order they arrived, decoded from the base64 in
  // the server's record. Requests for pictures are not POSTs and fall out.
  QStringList Posts() {
    QStringList bodies;
    for (const QJsonObject& o : server->Requests())
      if (o.value("method").toString() == "POST")
        bodies << QString::fromUtf8(QByteArray::fromBase64(o.value("body").toString().toLatin1()));
    return bodies;
  }

  std::unique_ptr<test::TPhpHttpServer> server;
  // Article numbers in ascending order. The first seven belong to the barcodes above.
  std::vector<int> nrs;
};

TEST_P(PsProductInfoRun, StoresMarksAndSkipsByWhatTheServiceAnswered) {
  InventoryPsProducts();
  // Kept before the record is cleared further down, to check the path and the account of each
  // search.
  const QList<QJsonObject> verzoeken = server->Requests();
  QStringList posts = Posts();
  ASSERT_EQ(posts.size(), 7);
  // Never-updated articles come first, by number: the order the barcodes were set.
  EXPECT_TRUE(
      posts[0].startsWith("FilterOnEan=8712345678906&ShowPublicProductSet=true&LastModifiedAfter=1899-12-30T"
                          "00:00:00.000"))
      << posts[0].toStdString();
  for (const QJsonObject& o : verzoeken)
    if (o.value("method").toString() == "POST") {
      EXPECT_EQ(o.value("path").toString(), "/v6/prod/api/Product/Search");
      EXPECT_EQ(o.value("headers").toObject().value("Authorization").toString(),
                "Basic " + QByteArray("winkel:geheim:1").toBase64());
    }

  const QDate vandaag = QDate::currentDate();
  const TDbRow vol = Artikel(0);
  const QString tekst = vol[0].ToText();
  for (const char* woord :
       {"Keurmerken", "Geschiktheden", "Voedingswaarde", "Wettelijke allergenen", "Bereidingswijze"})
    EXPECT_TRUE(tekst.contains("<h2>" + W(woord) + "</h2>")) << woord;
  // The reply contains a script tag as text. It must reach the shop escaped, and the next line
  // makes sure that no working copy of it is there as well.
  EXPECT_TRUE(tekst.contains("&lt;script&gt;zout&lt;/script&gt;")) << tekst.toStdString();
  EXPECT_FALSE(tekst.contains("<script>"));
  EXPECT_TRUE(tekst.contains(W("Kan sporen bevatten van")));
  EXPECT_FALSE(tekst.contains("Selderij"));
  // The default full end is an empty piece that still gets its line end. That is why the text
  // closes with two line ends after the last div.
  EXPECT_TRUE(tekst.endsWith("</div>\r\n\r\n")) << tekst.right(40).toStdString();
  EXPECT_EQ(vol[1].ToDate(), vandaag);
  EXPECT_EQ(vol[2].ToDate(), vandaag);
  // Pictures are off by default.
  EXPECT_TRUE(vol[3].ToText().isEmpty());

  const TDbRow bom = Artikel(1);
  EXPECT_TRUE(bom[0].ToText().contains("Bereid"));
  EXPECT_EQ(bom[1].ToDate(), vandaag);
  // None of these three gave a usable answer. Leaving the check date empty is what makes the
  // second run below ask for them again on the same day.
  for (int i : {2, 3, 4}) {  // 500, broken XML, empty: unmarked, unchanged
    const TDbRow r = Artikel(i);
    EXPECT_EQ(r[0].ToText(), "oud") << i;
    EXPECT_TRUE(r[1].IsNull()) << i;
  }
  // The service did answer here, so the article is done for today. The update date stays empty
  // because nothing was stored, and a later question therefore still starts from the zero date.
  for (int i : {5, 6}) {  // no product: marked, text kept
    const TDbRow r = Artikel(i);
    EXPECT_EQ(r[0].ToText(), "oud") << i;
    EXPECT_EQ(r[1].ToDate(), vandaag) << i;
    EXPECT_TRUE(r[2].IsNull()) << i;
  }

  // The same day only the articles that got no answer are asked again.
  server->ClearRequests();
  InventoryPsProducts();
  posts = Posts();
  // These are articles 2, 3 and 4. The other four carry today's check date and are passed over.
  ASSERT_EQ(posts.size(), 3);
  EXPECT_TRUE(posts[0].startsWith("FilterOnEan=8710000000500&"));
}

TEST_P(PsProductInfoRun, PicturesInFourSizesAndTheLightbox) {
  SetEOrders_API_PSinFoodservice_PictImport(true);
  // An older picture of another type and a lightbox row beyond the reply's.
  const QString nr = QString::number(nrs[0]);
  QDir().mkpath(GeefMapPicturesArticlesMini());
  {
    // The new picture is a png, so storing it does not overwrite this jpg. The run has to remove
    // it, which is checked below.
    QFile oud(GeefMapPicturesArticlesMini() + "/" + nr + ".jpg");
    ASSERT_TRUE(oud.open(QIODevice::WriteOnly));
    oud.write("old");
  }
  TDbConnection& db = Db();
  const QString lightbox = db.Quote(QStringLiteral("Artikellightbox"));
  db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(lightbox, db.Quote("Artikelnr")), {TDbValue(nrs[0])});
  // Five rows with names of their own, while the reply has pictures for three. Rows 1 to 3 should
  // be written over and rows 4 and 5 should keep k4 and g5.
  for (int p = 1; p <= 5; ++p)
    db.Execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                   .arg(lightbox, db.Quote("Artikelnr"), db.Quote("Nummer"), db.Quote("Klein"), db.Quote("Groot")),
               {TDbValue(nrs[0]), TDbValue(p), TDbValue(QStringLiteral("k%1").arg(p)),
                TDbValue(QStringLiteral("g%1").arg(p))});
  // The rows above were changed with direct SQL, so open tables of the data module would still
  // show the old ones.
  DataMod_Ord->BestandenRefreshen();

  InventoryPsProducts();
  const TDbRow vol = Artikel(0);
  EXPECT_EQ(vol[3].ToText(), nr + ".png");
  EXPECT_EQ(vol[4].ToText(), nr + ".png");
  QFile mini(GeefMapPicturesArticlesMini() + "/" + nr + ".png");
  ASSERT_TRUE(mini.open(QIODevice::ReadOnly));
  const QByteArray png = mini.readAll();
  ASSERT_GE(png.size(), 12);
  // The size is read from two bytes, the high one first: 0 and 100 give 100 here, and 4 and 176
  // give 4 × 256 + 176 = 1200 for the zoom picture below.
  EXPECT_EQ((quint8(png[8]) << 8) | quint8(png[9]), 100);  // asked at the mini size
  EXPECT_FALSE(QFile::exists(GeefMapPicturesArticlesMini() + "/" + nr + ".jpg"));
  EXPECT_FALSE(QFile::exists(GeefMapPicturesArticlesMini() + "/" + nr + "-xyz.png"));
  QFile zoom(GeefMapPicturesArticlesZoom() + "/" + nr + ".png");
  ASSERT_TRUE(zoom.open(QIODevice::ReadOnly));
  const QByteArray z = zoom.readAll();
  EXPECT_EQ((quint8(z[8]) << 8) | quint8(z[9]), 1200);

  const TDbResult rijen =
      db.Execute(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? ORDER BY %1")
                     .arg(db.Quote("Nummer"), db.Quote("Klein"), db.Quote("Groot"), lightbox, db.Quote("Artikelnr")),
                 {TDbValue(nrs[0])});
  ASSERT_EQ(rijen.rows.size(), 5u);
  // The extension follows the picture that was received: row 1 becomes a jpg and row 3 a gif.
  EXPECT_EQ(rijen.rows[0][1].ToText(), nr + "_1.jpg");
  EXPECT_EQ(rijen.rows[0][2].ToText(), nr + "_1.jpg");
  // A file address is never fetched: the row is written with empty names.
  EXPECT_EQ(rijen.rows[1][1].ToText(), "");
  EXPECT_EQ(rijen.rows[1][2].ToText(), "");
  EXPECT_EQ(rijen.rows[2][1].ToText(), nr + "_3.gif");
  EXPECT_EQ(rijen.rows[3][1].ToText(), "k4");
  EXPECT_EQ(rijen.rows[4][2].ToText(), "g5");
  EXPECT_TRUE(QFile::exists(GeefMapPicturesArticlesLightboxBig() + "/" + nr + "_3.gif"));
  // A file name does not tell at which size the picture was asked for, so the server's record is
  // searched for a request with 1000 by 1000 in its query.
  bool bestandGelezen = false;
  for (const QJsonObject& o : server->Requests())
    if (o.value("path").toString() == "/img/jpeg" && o.value("query").toString() == "w=1000&h=1000")
      bestandGelezen = true;
  EXPECT_TRUE(bestandGelezen);
}

TEST_P(PsProductInfoRun, OffOrWithoutHostNothingIsAsked) {
  SetEOrders_API_PSinFoodservice(false);
  InventoryPsProducts();
  EXPECT_TRUE(Posts().isEmpty());
  SetEOrders_API_PSinFoodservice(true);
  SetEOrders_API_PSinFoodservice_Host(QString());
  // The run will show a message about the missing host, and the answer has to be ready before it
  // starts.
  scope->AnswerButton(1);
  InventoryPsProducts();
  EXPECT_TRUE(scope->Shown(32270));
  EXPECT_TRUE(Posts().isEmpty());
  // The check date stays empty, so the articles are still due once a host is filled in.
  EXPECT_TRUE(Artikel(0)[1].IsNull());
}

TEST_P(PsProductInfoRun, ARefusedAccountStopsTheRunAtTheFirstArticle) {
  SetEOrders_API_PSinFoodservice_Password(QStringLiteral("fout"));
  scope->AnswerButton(1);
  InventoryPsProducts();
  EXPECT_TRUE(scope->Shown(32271));
  // A refused account would be refused for the other six too. One request shows that the run stops
  // instead of trying them all.
  EXPECT_EQ(Posts().size(), 1);
  EXPECT_EQ(Artikel(0)[0].ToText(), "oud");
  EXPECT_TRUE(Artikel(0)[1].IsNull());
}

TEST_P(PsProductInfoRun, ALostConnectionEndsTheRunAndTheArticlesDoneKeepTheirs) {
  // With pictures on, the test can also see that the files and picture names of an article already
  // done survive the break.
  SetEOrders_API_PSinFoodservice_PictImport(true);
  TDbConnection& db = Db();
  // The third article in the run's order breaks the connection.
  db.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                 .arg(db.Quote(QStringLiteral("Artikels")), db.Quote(QStringLiteral("Barcode")),
                      db.Quote(QStringLiteral("Nummer"))),
             {TDbValue(QStringLiteral("8710000000111")), TDbValue(nrs[2])});
  DataMod_Ord->BestandenRefreshen();
  EXPECT_THROW(InventoryPsProducts(), std::exception);
  // The exception must not leave a transaction open, or the next work on this connection would end
  // up inside it.
  EXPECT_FALSE(db.InTransaction());
  const QDate vandaag = QDate::currentDate();
  // Articles 0 and 1 were done before the break and keep their text, date and picture. So the run
  // saves article by article and not all at once at the end.
  const TDbRow vol = Artikel(0);
  EXPECT_EQ(vol[1].ToDate(), vandaag);
  EXPECT_TRUE(vol[0].ToText().contains("<h2>")) << vol[0].ToText().toStdString();
  const QString nr = QString::number(nrs[0]);
  EXPECT_EQ(vol[3].ToText(), nr + ".png");
  EXPECT_TRUE(QFile::exists(GeefMapPicturesArticlesMini() + "/" + nr + ".png"));
  EXPECT_EQ(Artikel(1)[1].ToDate(), vandaag);
  // Index 2 broke the connection and 3 to 6 were never reached. All five keep the old text and
  // stay due.
  for (int i = 2; i < 7; ++i) {
    const TDbRow r = Artikel(i);
    EXPECT_EQ(r[0].ToText(), "oud") << i;
    EXPECT_TRUE(r[1].IsNull()) << i;
  }
  // The next run goes on from the broken article.
  server->ClearRequests();
  // The barcode still breaks the connection, so this run ends in the same way. The single request
  // shows that articles 0 and 1 were not asked again.
  EXPECT_THROW(InventoryPsProducts(), std::exception);
  const QStringList posts = Posts();
  ASSERT_EQ(posts.size(), 1);
  EXPECT_TRUE(posts[0].startsWith("FilterOnEan=8710000000111&"));
}

TEST_P(PsProductInfoRun, AStoredTextMarksTheArticleForTheShopAndAMereCheckDoesNot) {
  TDbConnection& db = Db();
  // A date far in the past, so that any change of editedon by the run stands out.
  const QDateTime vroeger(QDate(2020, 1, 2), QTime(3, 4));
  // Article 0 gets a text, 5 and 6 only the mark that they were asked; 1 is
  // new (status 1) and stays so; 2 (500) is not touched at all.
  const struct {
    // The fields are the index of the article, its status before, the status expected after and
    // whether editedon must move. Article 0 goes from 2 to 3, while article 1 keeps status 1
    // although its text and edit date do change.
    int artikel;
    int status;
    int daarna;
    bool gewijzigd;
  } gevallen[] = {{0, 2, 3, true}, {1, 1, 1, true}, {5, 2, 2, false}, {6, 0, 0, false}, {2, 2, 2, false}};
  for (const auto& g : gevallen)
    db.Execute(QStringLiteral("UPDATE Artikels SET PublicatieStatus = ?, editedon = ? WHERE Nummer = ?"),
               {TDbValue(g.status), TDbValue(vroeger), TDbValue(nrs[size_t(g.artikel)])});
  DataMod_Ord->BestandenRefreshen();
  // One second is taken off so that a stored time without its fraction does not seem to lie before
  // the start of the run.
  const QDateTime voor = QDateTime::currentDateTime().addSecs(-1);
  InventoryPsProducts();
  for (const auto& g : gevallen) {
    const TDbRow r = db.Execute(QStringLiteral("SELECT PublicatieStatus, editedon FROM Artikels WHERE Nummer = ?"),
                                {TDbValue(nrs[size_t(g.artikel)])})
                         .rows.at(0);
    EXPECT_EQ(r[0].ToInt64(), g.daarna) << "article " << g.artikel;
    if (g.gewijzigd)
      EXPECT_GE(r[1].ToDateTime(), voor) << "article " << g.artikel;
    else
      EXPECT_EQ(r[1].ToDateTime(), vroeger) << "article " << g.artikel;
  }
  // The data module's article table shows what was stored.
  TMBTable& t = *DataMod_Ord->ArtikelBestandNG_Table;
  // The table may be open already, and then it must show the new text without being opened again.
  // That is the point of reading it here instead of using SQL.
  if (!t.Active())
    t.Open();
  ASSERT_TRUE(t.Locate(QStringLiteral("Nummer"), {TDbValue(nrs[0])}));
  EXPECT_TRUE(t.FieldByName(QStringLiteral("externproductinfo")).AsString().contains(QStringLiteral("<h2>")));
}

TEST_P(PsProductInfoRun, AnArticleInEditHereIsAskedAgainNextTimeAndTheOthersAreStored) {
  // A window's own table, which the run's refresh of the data module leaves open.
  TMBTable t(&DataMod_Ord->EDBDatabase);
  t.SetTableName(QStringLiteral("Artikels"));
  t.Open();
  ASSERT_TRUE(t.Locate(QStringLiteral("Nummer"), {TDbValue(nrs[0])}));
  // From here until Cancel the article is being edited. The run must pass over it without storing
  // a text or a check date.
  t.Edit();
  InventoryPsProducts();
  EXPECT_EQ(Artikel(0)[0].ToText(), "oud");
  EXPECT_TRUE(Artikel(0)[1].IsNull());
  // Passing over article 0 does not stop the run: the next one is stored as usual.
  EXPECT_EQ(Artikel(1)[1].ToDate(), QDate::currentDate());
  t.Cancel();
  server->ClearRequests();
  // With the edit cancelled, article 0 is still due. It has the lowest number of those never
  // updated, so it is the first one asked.
  InventoryPsProducts();
  EXPECT_TRUE(Artikel(0)[0].ToText().contains("<h2>"));
  EXPECT_TRUE(Posts().first().startsWith("FilterOnEan=8712345678906&"));
}

TEST_P(PsProductInfoRun, LightboxRowsTheArticleLacksAreAddedEachWithItsOwnKey) {
  SetEOrders_API_PSinFoodservice_PictImport(true);
  TDbConnection& db = Db();
  db.Execute(QStringLiteral("DELETE FROM Artikellightbox WHERE Artikelnr = ?"), {TDbValue(nrs[0])});
  DataMod_Ord->BestandenRefreshen();
  InventoryPsProducts();
  // Here nummer2 is read as well. It is the key of a row in the whole table, while Nummer only
  // counts within the article.
  const TDbResult rijen = db.Execute(
      QStringLiteral("SELECT Nummer, Klein, Groot, nummer2 FROM Artikellightbox WHERE Artikelnr = ? ORDER BY Nummer"),
      {TDbValue(nrs[0])});
  // One row for each picture in the reply. The second has empty names, because its address was not
  // fetched but its place is kept.
  ASSERT_EQ(rijen.rows.size(), 3u);
  const QString nr = QString::number(nrs[0]);
  EXPECT_EQ(rijen.rows[0][1].ToText(), nr + "_1.jpg");
  EXPECT_EQ(rijen.rows[1][1].ToText(), "");
  EXPECT_EQ(rijen.rows[2][2].ToText(), nr + "_3.gif");
  QSet<qint64> sleutels;
  for (const TDbRow& r : rijen.rows) {
    EXPECT_FALSE(r[3].IsNull());
    sleutels.insert(r[3].ToInt64());
  }
  // Equal keys would fall together in the set, so a size of three proves that they all differ.
  EXPECT_EQ(sleutels.size(), 3);
  // Asked again, the rows are written over, none added.
  db.Execute(QStringLiteral("UPDATE Artikels SET lastextprodinfocheck = NULL WHERE Nummer = ?"), {TDbValue(nrs[0])});
  DataMod_Ord->BestandenRefreshen();
  InventoryPsProducts();
  EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikellightbox WHERE Artikelnr = ?"), {TDbValue(nrs[0])})
                .Scalar()
                .ToInt64(),
            3);
}

BREVANTO_ON_BOTH_ENGINES(PsProductInfoRun);

// The service over https, as the shop's account talks to it: the same
// router behind the local HTTPS service with a certificate of the tests'
// authority, the pictures fetched back through it.
class PsProductInfoHttps : public PsProductInfoRun {
 protected:
  void SetUp() override {
    PsProductInfoRun::SetUp();
    if (HasFatalFailure())
      return;
    // The base class started a server for plain HTTP. This one takes its place, set to https so
    // that the picture addresses in its replies lead back through the secure service.
    server = std::make_unique<test::TPhpHttpServer>(
        DataPad("router.php"), QList<QPair<QString, QString>>{{"BR_PSFS_USER", "winkel"},
                                                              {"BR_PSFS_PASSWORD", "geheim:1"},
                                                              {"BR_PSFS_SCHEME", "https"}});
    ASSERT_TRUE(server->Ready()) << server->Error().toStdString();
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    // Listens with the test certificate and passes requests on to the router's port, which is why
    // both have to be ready first.
    dienst = std::make_unique<test::THttpsFake>(certificaten, server->Port());
    ASSERT_TRUE(dienst->Ready()) << dienst->Error().toStdString();
    SetEOrders_API_PSinFoodservice_ComOverSSL(true);
    // Replaces the address set by the base class, which still points at the first server.
    SetEOrders_API_PSinFoodservice_Host(QStringLiteral("127.0.0.1:%1").arg(dienst->Port()));
    net::SetExtraTrustedCaFile(certificaten.CaFile());
  }
  void TearDown() override {
    // The extra authority counts for the whole process, so it is taken away before the next test
    // can trust it as well.
    net::SetExtraTrustedCaFile(QString());
    PsProductInfoRun::TearDown();
  }

  // Declared before the service that is built from it, so it is destroyed after that service.
  test::TTestCertificates certificaten;
  std::unique_ptr<test::THttpsFake> dienst;
};

TEST_P(PsProductInfoHttps, TheRunGoesOverHttpsAndStoresTextAndPictures) {
  SetEOrders_API_PSinFoodservice_PictImport(true);
  InventoryPsProducts();
  // Every request reached the router through the https service.
  const QList<QJsonObject> overTls = dienst->Requests();
  QStringList zoekopdrachten;
  bool afbeeldingOverTls = false;
  for (const QJsonObject& o : overTls) {
    if (o.value("method").toString() == "POST") {
      EXPECT_EQ(o.value("path").toString(), "/v6/prod/api/Product/Search");
      zoekopdrachten << QString::fromUtf8(QByteArray::fromBase64(o.value("body").toString().toLatin1()));
      const QJsonObject koppen = o.value("headers").toObject();
      QString autorisatie;
      // The names of headers may be written in any letter case, while a lookup in a JSON object is
      // exact. The headers are therefore compared one by one.
      for (auto it = koppen.begin(); it != koppen.end(); ++it)
        if (it.key().compare("Authorization", Qt::CaseInsensitive) == 0)
          autorisatie = it.value().toString();
      EXPECT_EQ(autorisatie, "Basic " + QByteArray("winkel:geheim:1").toBase64());
    } else if (o.value("path").toString().startsWith("/img/")) {
      afbeeldingOverTls = true;
    }
  }
  ASSERT_EQ(zoekopdrachten.size(), 7);
  // Two records of the same run are compared. A search sent to the router directly would be in its
  // list and missing from the other.
  EXPECT_EQ(Posts(), zoekopdrachten) << "the router saw the same forms, in the same order";
  EXPECT_TRUE(zoekopdrachten[0].startsWith("FilterOnEan=8712345678906&ShowPublicProductSet=true&"));
  EXPECT_TRUE(afbeeldingOverTls) << "the reply's pictures are fetched over https as well";

  const QDate vandaag = QDate::currentDate();
  const TDbRow vol = Artikel(0);
  EXPECT_TRUE(vol[0].ToText().contains("<h2>" + W("Voedingswaarde") + "</h2>")) << vol[0].ToText().toStdString();
  EXPECT_EQ(vol[1].ToDate(), vandaag);
  const QString nr = QString::number(nrs[0]);
  EXPECT_EQ(vol[3].ToText(), nr + ".png");
  QFile mini(GeefMapPicturesArticlesMini() + "/" + nr + ".png");
  ASSERT_TRUE(mini.open(QIODevice::ReadOnly));
  const QByteArray png = mini.readAll();
  ASSERT_GE(png.size(), 12);
  EXPECT_EQ((quint8(png[8]) << 8) | quint8(png[9]), 100);
  for (int i : {2, 3, 4})
    EXPECT_TRUE(Artikel(i)[1].IsNull()) << i;
}

TEST_P(PsProductInfoHttps, ACertificateNobodyTrustsEndsTheRunBeforeAnythingIsSent) {
  // Without the tests' authority the service's certificate is not trusted.
  net::SetExtraTrustedCaFile(QString());
  // Untrusted certificates end the run with an exception, unlike a refused account, which gives a
  // message.
  EXPECT_THROW(InventoryPsProducts(), std::exception);
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_TRUE(dienst->Requests().isEmpty()) << "no request gets past the handshake";
  EXPECT_TRUE(Posts().isEmpty());
  // Nothing was asked, so all seven keep their text and stay due for the next run.
  for (int i = 0; i < 7; ++i) {
    const TDbRow r = Artikel(i);
    EXPECT_EQ(r[0].ToText(), "oud") << i;
    EXPECT_TRUE(r[1].IsNull()) << i;
  }
}

BREVANTO_ON_BOTH_ENGINES(PsProductInfoHttps);

// Every window that is shown while the filter is installed.
class TVensterTeller : public QObject {
 public:
  // A filter on the application object sees the events of the other objects too, so windows made
  // deep inside the run are noticed without knowing them.
  TVensterTeller() { qApp->installEventFilter(this); }
  ~TVensterTeller() override { qApp->removeEventFilter(this); }
  QStringList getoond;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Child widgets get show events as well. Only those that are windows of their own are counted.
    if (event->type() == QEvent::Show)
      if (auto* w = qobject_cast<QWidget*>(object); w && w->isWindow())
        getoond << QString::fromLatin1(w->metaObject()->className());
    // Returning false lets the event go on to its object, so counting does not change how a window
    // behaves.
    return false;
  }
};

// The run as an automatic task makes it: messages silenced and logged to the
// task's log, nobody at the screen.
class PsProductInfoOnbewaakt : public PsProductInfoRun {
 protected:
  void SetUp() override {
    PsProductInfoRun::SetUp();
    if (HasFatalFailure())
      return;
    SetManaging_Logfile_AutoActions(true);
    SetManaging_Logfile_General(true);
    // Both logs are removed so that the texts found later come from this test and not from an
    // earlier one.
    QFile::remove(LogFilePath(2));
    QFile::remove(LogFilePath(1));
    // These settings are global to the process. They are made after the base set-up has succeeded,
    // and TearDown puts them back so that later tests show their messages again.
    MessagesSilent = true;
    MessagesToLog = true;
    MessagesLogNumber = 2;
    MessagesLoggedCount = 0;
  }
  void TearDown() override {
    MessagesSilent = MessagesToLog = false;
    MessagesLogNumber = 0;
    MessagesLoggedCount = 0;
    PsProductInfoRun::TearDown();
  }
  // A log that does not exist reads as empty text, which fits the checks that a message is absent.
  static QString Log(int nummer) {
    QFile f(LogFilePath(nummer));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

TEST_P(PsProductInfoOnbewaakt, NoWindowIsMadeAndTheResultGoesToTheTasksLog) {
  SetEOrders_API_PSinFoodservice_PictImport(true);
  {
    // The counter lives only inside this block, so windows shown before or after the run do not
    // count.
    TVensterTeller teller;
    InventoryPsProducts();
    EXPECT_TRUE(teller.getoond.isEmpty()) << teller.getoond.join(", ").toStdString();
  }
  // Messages go through the scripted presenter and would not show up as windows in the counter, so
  // both are checked.
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_EQ(Posts().size(), 7);
  const QDate vandaag = QDate::currentDate();
  EXPECT_EQ(Artikel(0)[1].ToDate(), vandaag);
  EXPECT_TRUE(Artikel(0)[0].ToText().contains("<h2>"));
  EXPECT_EQ(Artikel(0)[3].ToText(), QString::number(nrs[0]) + ".png");
  // Seven asked: two stored, two without a product, three skipped.
  const QString log = Log(2);
  EXPECT_TRUE(log.contains(GeefBericht("32580", "7", "2"))) << log.toStdString();
  // The expected text above comes from GeefBericht itself, so a message without a text could still
  // match. This line rules that out.
  EXPECT_FALSE(GeefBericht("32580", "7", "2").contains("@@")) << "the message has its text";
}

TEST_P(PsProductInfoOnbewaakt, ARefusalOrAMissingHostIsLoggedNotShown) {
  SetEOrders_API_PSinFoodservice_Password(QStringLiteral("fout"));
  {
    TVensterTeller teller;
    InventoryPsProducts();
    EXPECT_TRUE(teller.getoond.isEmpty()) << teller.getoond.join(", ").toStdString();
  }
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_EQ(Posts().size(), 1);
  EXPECT_TRUE(Artikel(0)[1].IsNull());
  QString log = Log(2);
  EXPECT_TRUE(log.contains("Msg = 32271 ::: ")) << log.toStdString();
  // One request was sent, but the result says 0 and 0: a refused article counts neither as asked
  // nor as stored.
  EXPECT_TRUE(log.contains(GeefBericht("32580", "0", "0"))) << log.toStdString();

  // The second half runs in the same test without clearing the log or the counter, so the results
  // of both runs add up.
  SetEOrders_API_PSinFoodservice_Host(QString());
  server->ClearRequests();
  InventoryPsProducts();
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_TRUE(Posts().isEmpty());
  log = Log(2);
  EXPECT_TRUE(log.contains("Msg = 32270 ::: ")) << log.toStdString();
  // One for the refused account and one for the missing host. The result message 32580 is in the
  // log too but does not add to this count.
  EXPECT_EQ(MessagesLoggedCount, 2);
  // The shortened number matches both 32270 and 32271.
  EXPECT_FALSE(Log(1).contains("Msg = 3227")) << "the task's messages stay in the task's log";
}

BREVANTO_ON_BOTH_ENGINES(PsProductInfoOnbewaakt);
// Another workstation edits an article: its row is held, the run leaves it
// for the next time at once instead of waiting for the edit to end.
class PsProductInfoElders : public PsProductInfoRun {};

TEST_P(PsProductInfoElders, AnArticleHeldElsewhereIsLeftAtOnceAndTheOthersAreStored) {
  // A second connection plays the other workstation. FOR UPDATE keeps the row locked until its
  // transaction ends, which happens only at the rollback below.
  auto ander = Db().Clone();
  ander->StartTransaction();
  ander->Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Nummer = ? FOR UPDATE"), {TDbValue(nrs[0])});
  QElapsedTimer klok;
  klok.start();
  InventoryPsProducts();
  // The lock is released on this same thread after the run. A run that waited for the row without
  // a limit would never come back, and one that waited for long would pass the twenty seconds.
  EXPECT_LT(klok.elapsed(), 20000);
  ander->Rollback();
  // The failed attempt to lock the row must not leave the run's own connection in a transaction.
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Artikel(0)[0].ToText(), "oud");
  EXPECT_TRUE(Artikel(0)[1].IsNull());
  EXPECT_EQ(Artikel(1)[1].ToDate(), QDate::currentDate());
  EXPECT_TRUE(Artikel(1)[0].ToText().contains("Bereid"));
}

// Only PostgreSQL takes part, since SQLite has no SELECT with FOR UPDATE and no locks on single
// rows.
INSTANTIATE_TEST_SUITE_P(Engines, PsProductInfoElders, ::testing::Values(dePostgreSQL), test::EngineName);

}  // namespace
