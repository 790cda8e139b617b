// The till's article search on an administration of real size, on both
// engines: what the cashier types is matched literally ("%", "_", "'",
// "\"), without regard to case ("é" finds "É"), archived articles and
// shortcuts never listed, the price including VAT exact, and a search that
// matches most of the catalogue read a page at a time. The touch till's
// text filter follows the same rules as a bound condition.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbPagedQuery.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "till/U_KassaZoeken.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// The paging test needs more than 1,000 matches for one letter, which a small catalogue could not
// give. Sales lines are left at 0, since no test here reads them.
constexpr test::rBenchGrootte kGrootte{.articles = 3000, .customers = 20, .salesLines = 0, .lookupExtras = true};

// The tests compare exact sets of article numbers, so the generated catalogue must hold no
// description that matches a searched text such as "%", "_" or "éclair". A change to the
// generator's descriptions can therefore break these tests.
class KassaZoeken : public test::TBenchAdministratieTest {
 protected:
  KassaZoeken() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    // A fatal failure in the base SetUp ends only that function, so without this check the queries
    // below would run on an administration that was not set up.
    if (HasFatalFailure())
      return;
    // A rate above zero is needed, as at zero the prices with and without VAT would be equal and
    // the price test would prove nothing.
    const TDbResult btw = Db().Execute(QStringLiteral("SELECT Naam, Hoogte FROM BTW WHERE Hoogte > 0 ORDER BY Naam"));
    ASSERT_FALSE(btw.IsEmpty()) << "the generator gives VAT rates";
    tarief = btw.rows[0][0].ToText();
    hoogte = Currency::FromRaw(btw.rows[0][1].ToDecimalRaw());
    const TDbResult max = Db().Execute(QStringLiteral("SELECT MAX(Nummer) FROM Artikels"));
    // Numbering starts well above the highest existing number, so the fixture's articles cannot
    // clash with the catalogue's: a maximum of 3000 makes the first one 4001.
    nummer = static_cast<int>(max.Scalar().ToInt64()) + 1000;
  }
  // An article of the fixture; its number.
  int Artikel(const QString& omschrijving, int groep = 1, bool snelkoppeling = false, const char* code = nullptr) {
    const int n = ++nummer;
    // The values are bound, so quotes, backslashes and percent signs are stored as the test wrote
    // them. Without a code the article gets "T" and its number, as T4001, by which the touch till
    // test finds it. The price of 10.00 is what the price test calculates from.
    Db().Execute(QStringLiteral("INSERT INTO Artikels (Nummer, Omschrijving, Artikelgroep, IsSnelkoppeling, Artikelcode, "
                                "Prijs, BTWTarief) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {TDbValue(n), TDbValue(omschrijving), TDbValue(groep), TDbValue(snelkoppeling),
                  code ? TDbValue(QString::fromUtf8(code)) : TDbValue(QStringLiteral("T%1").arg(n)),
                  TDbValue::Decimal(Currency::FromText(u"10.00").Raw()), TDbValue(tarief)});
    return n;
  }
  // The numbers the search lists (a small result, read whole here by the test).
  QSet<int> Gevonden(tKassaZoekVeld veld, const QString& tekst, bool bevat) {
    // The search query stays open after the loop, and the price test relies on that to read
    // PrijsIncBTW of the one row found.
    KassaZoekenOpenen(*Dm().DeZoekAdmin_Query, veld, tekst, bevat);
    QSet<int> nummers;
    TDataSet& q = *Dm().DeZoekAdmin_Query;
    for (q.First(); !q.Eof(); q.Next())
      nummers.insert(static_cast<int>(q.FieldByName(QStringLiteral("Nummer")).AsInteger()));
    return nummers;
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  // Name and percentage of one VAT rate, read in SetUp; Artikel() gives its articles this rate and
  // the price test calculates with the percentage.
  QString tarief;
  Currency hoogte;
  int nummer = 0;
};

TEST_P(KassaZoeken, TheTypedTextIsMatchedLiterallyWithoutRegardToCase) {
  const int procent = Artikel(QStringLiteral("Korting 50% op alles"));
  const int liggend = Artikel(QStringLiteral("Kabel A_B rood"));
  const int quote = Artikel(QStringLiteral("D'Artagnan hoed"));
  const int slash = Artikel(QStringLiteral("Pad C:\\tmp\\x"));
  const int hoofd = Artikel(QStringLiteral("ÉCLAIR groot"));
  const int klein = Artikel(QStringLiteral("éclair klein"));
  const int middenIn = Artikel(QStringLiteral("Taart met ÉCLAIR"));
  // The archived article and the shortcut also match "éclair" but are in no expected set, so their
  // numbers are not kept; either one turning up fails those cases.
  Artikel(QStringLiteral("ÉCLAIR archief"), -2);
  Artikel(QStringLiteral("ÉCLAIR snelkoppeling"), 1, true);
  const int code = Artikel(QStringLiteral("Code-artikel"), 1, false, "ZK-%_1");
  // A text far longer than the descriptions added here has to give an empty list, not an error.
  const QString lang(300, QLatin1Char('x'));

  // With bevat the text may stand anywhere in the field; without it the field must begin with it.
  // So "klein" without bevat finds nothing, though "éclair klein" ends with it.
  struct rGeval {
    tKassaZoekVeld veld;
    QString tekst;
    bool bevat;
    QSet<int> verwacht;
  } gevallen[] = {
      {tKassaZoekVeld::Omschrijving, QStringLiteral("50%"), true, {procent}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("%"), true, {procent}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("A_B"), true, {liggend}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("_"), true, {liggend}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("D'Art"), false, {quote}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("'"), true, {quote}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("\\tmp\\"), true, {slash}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("x\\"), false, {}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("éclair"), false, {hoofd, klein}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("ÉCLAIR"), true, {hoofd, klein, middenIn}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("é"), false, {hoofd, klein}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("klein"), false, {}},
      {tKassaZoekVeld::Omschrijving, lang, true, {}},
      {tKassaZoekVeld::Omschrijving, QStringLiteral("zzqqzzqq"), true, {}},
      {tKassaZoekVeld::Artikelcode, QStringLiteral("zk-%_"), false, {code}},
      {tKassaZoekVeld::Artikelcode, QStringLiteral("%_1"), true, {code}},
  };
  // A "%" taken as a wildcard would list the whole catalogue instead of one article, and "x\"
  // would end a LIKE pattern on an unfinished escape, which PostgreSQL refuses as an error.
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.tekst.left(20).toStdString() + (g.bevat ? " (bevat)" : " (begint met)"));
    EXPECT_EQ(Gevonden(g.veld, g.tekst, g.bevat), g.verwacht);
  }
}

TEST_P(KassaZoeken, ThePriceIncludingVatIsTheCataloguesExactAmount) {
  const int artikel = Artikel(QStringLiteral("Prijsproef artikel"));
  // With a rate of 21, for example, this is 10.00 + 10.00 * 21 / 100 = 12.10, rounded to cents.
  const Currency verwacht =
      (Currency::FromText(u"10.00") + Currency::FromText(u"10.00") * hoogte.ToDouble() / 100).RoundedTo(2);
  SetCommon_Money_ExTax(true);
  EXPECT_EQ(Gevonden(tKassaZoekVeld::Omschrijving, QStringLiteral("Prijsproef"), false), QSet<int>{artikel});
  EXPECT_EQ(Dm().DeZoekAdmin_Query->FieldByName(QStringLiteral("PrijsIncBTW")).AsCurrency(), verwacht)
      << hoogte.ToText().toStdString();
  // The search is run again after the switch, so that the query is opened under the new setting.
  SetCommon_Money_ExTax(false);
  Gevonden(tKassaZoekVeld::Omschrijving, QStringLiteral("Prijsproef"), false);
  EXPECT_EQ(Dm().DeZoekAdmin_Query->FieldByName(QStringLiteral("PrijsIncBTW")).AsCurrency(),
            Currency::FromText(u"10.00"))
      << "prices stored with VAT stand as they are";
}

TEST_P(KassaZoeken, OneLetterContainedInMostArticlesIsReadAPageAtATime) {
  // An independent count of what the search should give: every article
  // whose description holds an "e", not archived and not a shortcut.
  const qint64 verwacht =
      Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE lower(Omschrijving) LIKE '%e%' AND "
                                  "(Artikelgroep IS NULL OR Artikelgroep <> -2) AND "
                                  "(IsSnelkoppeling IS NULL OR IsSnelkoppeling = ?)"),
                   {TDbValue(false)})
          .Scalar()
          .ToInt64();
  const qint64 snelkoppelingen =
      Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE IsSnelkoppeling = ? AND lower(Omschrijving) LIKE '%e%'"),
                   {TDbValue(true)})
          .Scalar()
          .ToInt64();
  // The page check below needs this margin: half of more than 1,000 is at least 500, well above
  // the 250 rows that are walked.
  ASSERT_GT(verwacht, 1000) << "most of the catalogue matches";
  ASSERT_GT(snelkoppelingen, 0) << "the generator's shortcuts match too, and must stay out";
  TMBPagedQuery& q = *Dm().DeZoekAdmin_Query;
  // Taken before the query opens, so the rows fetched for opening, counting and walking all fall
  // within the measured difference.
  const qint64 voor = Db().RowsReturned();
  KassaZoekenOpenen(q, tKassaZoekVeld::Omschrijving, QStringLiteral("E"), true);
  // The limit lies 10 above the expected count, so rows too many show up as a difference instead
  // of being cut off at the limit.
  EXPECT_EQ(q.CountUpTo(verwacht + 10), verwacht);
  // The first pages in description order, none archived nor a shortcut.
  QString vorige;
  int gelezen = 0;
  for (q.First(); !q.Eof() && gelezen < 250; q.Next(), ++gelezen) {
    const QString oms = q.FieldByName(QStringLiteral("Omschrijving")).AsString();
    EXPECT_TRUE(oms.contains(QLatin1Char('e'), Qt::CaseInsensitive)) << oms.toStdString();
    EXPECT_FALSE(q.FieldByName(QStringLiteral("IsSnelkoppeling")).AsBoolean());
    // The order is compared without regard to case, and the first row is compared with an empty
    // text, which sorts before any description.
    EXPECT_LE(CompareUniCi(vorige, oms), 0) << vorige.toStdString() << " / " << oms.toStdString();
    vorige = oms;
  }
  EXPECT_EQ(gelezen, 250);
  // Measured before q.Last(), so only the opening, the count and the walk are included.
  const qint64 rijen = Db().RowsReturned() - voor;
  EXPECT_GE(rijen, 250) << "the rows read are counted on this connection";
  EXPECT_LT(rijen, verwacht / 2) << "the engine gave pages, not the whole result";
  // And the last row, found by key from the end, not by walking there.
  q.Last();
  EXPECT_TRUE(q.FieldByName(QStringLiteral("Omschrijving")).AsString().contains(QLatin1Char('e'), Qt::CaseInsensitive));
}

TEST_P(KassaZoeken, TheTouchTillsTextFilterIsABoundConditionWithTheSameRules) {
  const int quote = Artikel(QStringLiteral("O'Neill jas"));
  const int procent = Artikel(QStringLiteral("Actie 100% wol"));
  Artikel(QStringLiteral("O'Neill archief"), -2);
  TDataSet& a = *Dm().Artikels_Table;
  // A range left on the shared table would narrow the result, so it is cancelled first. Choice 0
  // filters on the description and 2 on the article code.
  const auto lijst = [&](int keuze, const QString& tekst) {
    a.CancelRange();
    KassaArtikelTekstFilter(a, keuze, tekst);
    QSet<int> n;
    for (a.First(); !a.Eof(); a.Next())
      n.insert(static_cast<int>(a.FieldByName(QStringLiteral("Nummer")).AsInteger()));
    return n;
  };
  EXPECT_EQ(lijst(0, QStringLiteral("o'neill")), QSet<int>{quote}) << "a quote is searched for literally";
  EXPECT_TRUE(a.Filtered());
  EXPECT_EQ(lijst(0, QStringLiteral("0% w")), QSet<int>{procent});
  EXPECT_EQ(lijst(2, QStringLiteral("T%1").arg(quote)), QSet<int>{quote}) << "on the article code";
  // Pasted into the condition, this text would close it and add one that is true for the whole
  // table. As a bound value it is just a description that does not occur, so the list is empty.
  EXPECT_TRUE(lijst(0, QStringLiteral("') OR (1=1")).isEmpty());
  a.SetFiltered(false);
}

BREVANTO_ON_BOTH_ENGINES(KassaZoeken);

}  // namespace
