// The article label queue on an administration of real size, on both
// engines: filling it from a sale or a purchase, clearing it, and the label
// rows it becomes, read back against the administration's own rows.
#include "relations/U_ArtikelLabels.h"

#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Mappen.h"
#include "relations/U_DataMod_Print.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QMap>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

constexpr test::rBenchGrootte kGrootte{.articles = 2000, .lookupExtras = true, .catalogueExtras = true};

constexpr int kHandeling = 987654;

class ArtikelLabelsWachtrij : public test::TBenchAdministratieTest {
 protected:
  ArtikelLabelsWachtrij() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    ASSERT_NE(admin, nullptr);
  }
  int Int(const QString& sql, const QList<TDbValue>& waarden = {}) {
    return static_cast<int>(Db().Execute(sql, waarden).Scalar().ToInt64());
  }
  // Plain articles (no shortcuts) by number, the first n.
  QList<int> Artikelen(int n) {
    QList<int> uit;
    for (const auto& r : Db().Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Snelkoppeling IS NULL OR "
                                                     "Snelkoppeling < 1 ORDER BY Nummer"))
                             .rows) {
      if (uit.size() == n)
        break;
      uit << static_cast<int>(r[0].ToInt64());
    }
    return uit;
  }
  TDbValue Aantal(int artikel) {
    return Db().Execute(QStringLiteral("SELECT AantalLabels FROM Artikels WHERE Nummer = ?"), {artikel}).Scalar();
  }
  void Regel(tLabelBron bron, int artikel, const char* aantal, int code) {
    if (bron == tLabelBron::Verkoop)
      Db().Execute(
          QStringLiteral("INSERT INTO Verkoop (Artikelnr, Aantal, Verkoophandelingnr, Verkoopregelcode) "
                         "VALUES (?, ?, ?, ?)"),
          {artikel, TDbValue::Decimal(Currency::FromText(QString::fromLatin1(aantal)).Raw()), kHandeling, code});
    else
      Db().Execute(
          QStringLiteral("INSERT INTO Inkoop (Artikelnr, AantalIngekocht, Inkoophandelingnr, "
                         "Inkoopregelcode) VALUES (?, ?, ?, ?)"),
          {artikel, TDbValue::Decimal(Currency::FromText(QString::fromLatin1(aantal)).Raw()), kHandeling, code});
  }
  qint64 InWachtrij() {
    return Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE AantalLabels > 0")).Scalar().ToInt64();
  }
};

// A sale or purchase of 200 lines with the quantities that matter: each
// article gets its line's quantity rounded up, the line code as its order,
// the later of two lines wins, and whatever was queued before is gone.
TEST_P(ArtikelLabelsWachtrij, FillingFromTwoHundredLinesOfASaleOrAPurchase) {
  const QList<int> artikelen = Artikelen(201);
  ASSERT_EQ(artikelen.size(), 201);
  const int eerder = artikelen.last();
  Db().Execute(QStringLiteral("UPDATE Artikels SET AantalLabels = 4, Label = 1, labelssorting = 3 WHERE Nummer = ?"),
               {eerder});

  struct rGeval {
    const char* aantal;
    qint64 labels;
  };
  const rGeval gevallen[] = {{"2.3", 3}, {"-1", -1},    {"0", 0},     {"100000", 100000},
                             {"1", 1},   {"0.0001", 1}, {"-1.5", -1}, {"7", 7}};
  for (const tLabelBron bron : {tLabelBron::Verkoop, tLabelBron::Inkoop}) {
    SCOPED_TRACE(bron == tLabelBron::Verkoop ? "sale" : "purchase");
    Db().Execute(QStringLiteral("DELETE FROM Verkoop WHERE Verkoophandelingnr = ?"), {kHandeling});
    Db().Execute(QStringLiteral("DELETE FROM Inkoop WHERE Inkoophandelingnr = ?"), {kHandeling});
    QMap<int, qint64> verwacht;
    QMap<int, int> code;
    // Written in reverse line code order: the line code decides, not the
    // order in which the lines were stored.
    for (int i = 199; i >= 0; --i) {
      const auto& g = gevallen[i % std::size(gevallen)];
      Regel(bron, artikelen[i], g.aantal, 10 * (i + 1));
      verwacht[artikelen[i]] = g.labels;
      code[artikelen[i]] = 10 * (i + 1);
    }
    // The same article on a later line with another quantity.
    Regel(bron, artikelen[0], "5", 5000);
    verwacht[artikelen[0]] = 5;
    code[artikelen[0]] = 5000;
    Regel(bron, artikelen[1], "9", 5);  // an earlier line: the stored later one stays
    // A text line without an article.
    Db().Execute(bron == tLabelBron::Verkoop
                     ? QStringLiteral("INSERT INTO Verkoop (Verkoophandelingnr, Verkoopregelcode) VALUES (?, 6000)")
                     : QStringLiteral("INSERT INTO Inkoop (Inkoophandelingnr, Inkoopregelcode) VALUES (?, 6000)"),
                 {kHandeling});

    EXPECT_EQ(ArtikelLabelsVanHandeling(Db(), bron, kHandeling, /*maarEenStuk=*/false), 203);
    for (auto it = verwacht.cbegin(); it != verwacht.cend(); ++it) {
      const auto r = Db().Execute(
          QStringLiteral("SELECT AantalLabels, Label, labelssorting FROM Artikels WHERE Nummer = ?"), {it.key()});
      ASSERT_EQ(r.rows.size(), 1u);
      EXPECT_EQ(r.rows[0][0].ToDecimalRaw(), it.value() * Currency::kScale) << it.key();
      EXPECT_TRUE(r.rows[0][1].IsNull());
      EXPECT_EQ(r.rows[0][2].ToInt64(), code.value(it.key()));
    }
    EXPECT_TRUE(Aantal(eerder).IsNull());
    EXPECT_TRUE(Db().Execute(QStringLiteral("SELECT labelssorting FROM Artikels WHERE Nummer = ?"), {eerder})
                    .Scalar()
                    .IsNull());
    qint64 positief = 0;
    for (qint64 v : verwacht)
      positief += v > 0 ? 1 : 0;
    EXPECT_EQ(InWachtrij(), positief);

    // One label each: every article of a line, the negative ones too.
    ArtikelLabelsVanHandeling(Db(), bron, kHandeling, /*maarEenStuk=*/true);
    for (auto it = verwacht.cbegin(); it != verwacht.cend(); ++it)
      EXPECT_EQ(Aantal(it.key()).ToDecimalRaw(), Currency::kScale) << it.key();
    EXPECT_EQ(InWachtrij(), verwacht.size());
  }

  // A handling without lines leaves an empty queue; clearing reports what it
  // touched and then finds nothing.
  EXPECT_EQ(ArtikelLabelsVanHandeling(Db(), tLabelBron::Verkoop, kHandeling + 1, false), 0);
  EXPECT_EQ(InWachtrij(), 0);
  Db().Execute(QStringLiteral("UPDATE Artikels SET AantalLabels = 2 WHERE Nummer = ?"), {eerder});
  EXPECT_EQ(ArtikelLabelsWachtrijLegen(Db()), 1);
  EXPECT_EQ(ArtikelLabelsWachtrijLegen(Db()), 0);
}

class ArtikelLabelsRijen : public ArtikelLabelsWachtrij {
 protected:
  void SetUp() override {
    ArtikelLabelsWachtrij::SetUp();
    ArtikelLabelsWachtrijLegen(Db());
    dm = std::make_unique<TDataMod_Print>();
    dm->ArtikelLabels.Open();
  }
  void TearDown() override { dm.reset(); }
  QString Veld(const char* naam) { return dm->ArtikelLabels.FieldByName(QLatin1String(naam)).AsString(); }
  std::unique_ptr<TDataMod_Print> dm;
};

// Rows per label in queue order, with the article's own data, prices by its
// tariff in both storages, criteria and free fields; a shortcut prints its
// mother and clears its own count; a shortcut whose mother is gone keeps it.
TEST_P(ArtikelLabelsRijen, OneRowPerLabelWithTheArticlesData) {
  const QList<int> a = Artikelen(3);
  ASSERT_EQ(a.size(), 3);
  Db().Execute(QStringLiteral("DELETE FROM BTW WHERE Naam IN ('Lbl21', 'Lbl6')"));
  Db().Execute(QStringLiteral("INSERT INTO BTW (Naam, Hoogte) VALUES ('Lbl21', 21), ('Lbl6', 6)"));
  Db().Execute(QStringLiteral("UPDATE Artikels SET Omschrijving = 'Schaal', Maat = 'L', KorteOmschrijving = 'Blauw', "
                              "Artikelcode = 'SCH-1', Artikelcode2 = 'X1', Barcode = '8712345678906', Locatie = "
                              "'A-01', Prijs = 12.10, Adviesprijs = 24.20, BTWTarief = 'Lbl21', hscode = '6912', "
                              "isolandherkomst = 'PT' WHERE Nummer = ?"),
               {a[0]});
  Db().Execute(QStringLiteral("UPDATE Artikels SET Omschrijving = 'Kom', Prijs = 10.60, Adviesprijs = 0, BTWTarief "
                              "= 'Lbl6' WHERE Nummer = ?"),
               {a[1]});
  Db().Execute(QStringLiteral("UPDATE Artikels SET Omschrijving = 'Zonder tarief', Prijs = 5, BTWTarief = 'Nergens' "
                              "WHERE Nummer = ?"),
               {a[2]});
  Db().Execute(QStringLiteral("DELETE FROM Criteria WHERE ArtikelNummer IN (?, ?)"), {a[0], a[1]});
  Db().Execute(QStringLiteral("INSERT INTO Criteria (ArtikelNummer, Omschrijving) VALUES (?, 'Zomer'), (?, "
                              "'Aanbieding'), (?, 'Keuken')"),
               {a[0], a[0], a[1]});
  Db().Execute(QStringLiteral("DELETE FROM artfreefields WHERE artid = ?"), {a[0]});
  Db().Execute(
      QStringLiteral("INSERT INTO artfreefields (artid, affdid, description) VALUES (?, 1, 'Aardewerk'), (?, 20, "
                     "'Laatste'), (?, 21, 'Buiten de twintig')"),
      {a[0], a[0], a[0]});

  // A shortcut of the first article, and one whose mother is gone.
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, IsSnelkoppeling, Snelkoppeling) VALUES "
                              "('Kortweg', ?, ?)"),
               {true, a[0]});
  const int snel = Int(QStringLiteral("SELECT MAX(Nummer) FROM Artikels"));
  const int weg = Int(QStringLiteral("SELECT MAX(Nummer) FROM Artikels")) + 500;
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, IsSnelkoppeling, Snelkoppeling) VALUES "
                              "('Wees', ?, ?)"),
               {true, weg});
  const int wees = Int(QStringLiteral("SELECT MAX(Nummer) FROM Artikels"));

  const auto zet = [&](int nr, const char* aantal, int sortering) {
    Db().Execute(QStringLiteral("UPDATE Artikels SET AantalLabels = ?, labelssorting = ? WHERE Nummer = ?"),
                 {TDbValue::Decimal(Currency::FromText(QString::fromLatin1(aantal)).Raw()), sortering, nr});
  };
  zet(a[0], "2", 30);
  zet(a[1], "1", 10);
  zet(a[2], "1", 40);
  zet(snel, "1", 20);
  zet(wees, "3", 50);

  for (const bool exBtw : {false, true}) {
    SCOPED_TRACE(exBtw ? "stored without VAT" : "stored with VAT");
    dm->ArtikelLabels.EmptyTable();
    if (exBtw) {
      zet(a[0], "2", 30);
      zet(a[1], "1", 10);
      zet(a[2], "1", 40);
      zet(snel, "1", 20);
    }
    const auto uit = ArtikelLabelsOpbouwen(Db(), dm->ArtikelLabels, exBtw, /*metMediablokken=*/false);
    EXPECT_EQ(uit.labels, 5);
    EXPECT_EQ(uit.artikelen, 4);
    EXPECT_EQ(uit.nietGevonden, QList<int>{wees});

    QStringList namen;
    for (dm->ArtikelLabels.First(); !dm->ArtikelLabels.Eof(); dm->ArtikelLabels.Next())
      namen << Veld("ArtName");
    EXPECT_EQ(namen, (QStringList{"Kom", "Schaal", "Schaal", "Schaal", "Zonder tarief"}));

    dm->ArtikelLabels.First();  // Kom: 10.60 at 6 %, no list price
    EXPECT_EQ(Veld("ArtPriceincvat"),
              exBtw ? BedragNaarTekst2(Currency::FromText(u"11.236")) : BedragNaarTekst2(Currency::FromText(u"10.60")));
    EXPECT_EQ(Veld("ArtPriceexvat"),
              exBtw ? BedragNaarTekst2(Currency::FromText(u"10.60")) : BedragNaarTekst2(Currency::FromText(u"10.00")));
    EXPECT_EQ(Veld("ArtListpriceincvat"), QString());
    EXPECT_EQ(Veld("ArtListpriceexvat"), QString());
    EXPECT_EQ(Veld("ArtCriteria"), QStringLiteral("Keuken"));

    dm->ArtikelLabels.Next();  // the shortcut: its mother's data
    EXPECT_EQ(Veld("ArtArticlecode"), QStringLiteral("SCH-1"));
    EXPECT_EQ(Veld("ArtMeasure"), QStringLiteral("L"));
    EXPECT_EQ(Veld("ArtSpecification"), QStringLiteral("Blauw"));
    EXPECT_EQ(Veld("ArtArticlecode2"), QStringLiteral("X1"));
    EXPECT_EQ(Veld("ArtBarcode"), QStringLiteral("8712345678906"));
    EXPECT_EQ(Veld("ArtLocation"), QStringLiteral("A-01"));
    EXPECT_EQ(Veld("ArtHScode"), QStringLiteral("6912"));
    EXPECT_EQ(Veld("ArtOriginCountry"), QStringLiteral("PT"));
    EXPECT_EQ(Veld("ArtPriceincvat"), BedragNaarTekst2(Currency::FromText(exBtw ? u"14.641" : u"12.10")));
    EXPECT_EQ(Veld("ArtPriceexvat"), BedragNaarTekst2(Currency::FromText(exBtw ? u"12.10" : u"10.00")));
    EXPECT_EQ(Veld("ArtListpriceincvat"), BedragNaarTekst2(Currency::FromText(exBtw ? u"29.282" : u"24.20")));
    EXPECT_EQ(Veld("ArtListpriceexvat"), BedragNaarTekst2(Currency::FromText(exBtw ? u"24.20" : u"20.00")));
    EXPECT_EQ(Veld("ArtCriteria"), QStringLiteral("Aanbieding; Zomer"));
    EXPECT_EQ(Veld("ArtVariable1"), QStringLiteral("Aardewerk"));
    EXPECT_EQ(Veld("ArtVariable20"), QStringLiteral("Laatste"));
    EXPECT_TRUE(dm->ArtikelLabels.FieldByName(QStringLiteral("ArtVariable2")).IsNull());
    EXPECT_TRUE(dm->ArtikelLabels.FieldByName(QStringLiteral("ArtShortdescription")).IsNull());

    dm->ArtikelLabels.Last();  // a tariff missing from the VAT table: factor 1
    EXPECT_EQ(Veld("ArtPriceincvat"), BedragNaarTekst2(Currency::FromInteger(5)));
    EXPECT_EQ(Veld("ArtPriceexvat"), BedragNaarTekst2(Currency::FromInteger(5)));
    EXPECT_EQ(Veld("ArtCriteria"), QString());

    // Printed counts cleared (the shortcut's own, not a second time its
    // mother's); the orphan keeps its 3.
    for (int nr : {a[0], a[1], a[2], snel})
      EXPECT_TRUE(Aantal(nr).IsNull()) << nr;
    EXPECT_EQ(Aantal(wees).ToDecimalRaw(), 3 * Currency::kScale);
  }
}

// An empty queue and counts that are not above 0 give no rows and clear
// nothing.
TEST_P(ArtikelLabelsRijen, NothingQueuedGivesNoRows) {
  const QList<int> a = Artikelen(2);
  Db().Execute(QStringLiteral("UPDATE Artikels SET AantalLabels = ? WHERE Nummer = ?"),
               {TDbValue::Decimal(-Currency::kScale), a[0]});
  Db().Execute(QStringLiteral("UPDATE Artikels SET AantalLabels = 0 WHERE Nummer = ?"), {a[1]});
  const auto uit = ArtikelLabelsOpbouwen(Db(), dm->ArtikelLabels, false, true);
  EXPECT_EQ(uit.labels, 0);
  EXPECT_EQ(uit.artikelen, 0);
  EXPECT_EQ(dm->ArtikelLabels.RecordCount(), 0);
  EXPECT_EQ(Aantal(a[0]).ToDecimalRaw(), -Currency::kScale);
}

// A media block's list file names files that must stay in its folder and be
// of the program's rich-text kind (RTF); the first such file found is the
// block, on every label of the article when the blocks are not excluded.
TEST_P(ArtikelLabelsRijen, MediaBlocksReadOnlyInsideTheirFolder) {
  const int nr = Artikelen(1).first();
  const QString kort = GeefMediablokMap(0, QString::number(nr), QStringLiteral("s"), QString(), true);
  const QString lang = GeefMediablokMap(0, QString::number(nr), QStringLiteral("l"), QString(), true);
  ASSERT_FALSE(kort.isEmpty());
  ASSERT_TRUE(QDir().mkpath(kort));
  ASSERT_TRUE(QDir().mkpath(lang));
  // A file outside the folder that the list tries to reach.
  test::WriteFile(QDir(kort).filePath(QStringLiteral("../../x.rvf")), QByteArrayLiteral("{\\rtf1 buiten}"));
  test::WriteFile(QDir(kort).filePath(QStringLiteral("tekst.txt")), QByteArrayLiteral("{\\rtf1 geen rvf}"));
  test::WriteFile(QDir(kort).filePath(QStringLiteral("blok.RVF")), QByteArrayLiteral("{\\rtf1 Kort blok}"));
  test::WriteFile(QDir(kort).filePath(QStringLiteral("mediastructure.txt")),
                  QByteArrayLiteral("../../x.rvf\n..\\..\\x.rvf\ntekst.txt\nontbreekt.rvf\nblok.RVF\n"));
  EXPECT_EQ(ArtikelMediablokRtf(nr, QStringLiteral("s")), QStringLiteral("{\\rtf1 Kort blok}"));
  // The first listed existing block file decides, even when it is no RTF.
  test::WriteFile(QDir(lang).filePath(QStringLiteral("oud.rvf")), QByteArrayLiteral("platte tekst"));
  test::WriteFile(QDir(lang).filePath(QStringLiteral("nieuw.rvf")), QByteArrayLiteral("{\\rtf1 Lang}"));
  test::WriteFile(QDir(lang).filePath(QStringLiteral("mediastructure.txt")), QByteArrayLiteral("oud.rvf\nnieuw.rvf"));
  EXPECT_EQ(ArtikelMediablokRtf(nr, QStringLiteral("l")), QString());
  EXPECT_EQ(ArtikelMediablokRtf(nr + 1, QStringLiteral("s")), QString());  // no folder at all

  Db().Execute(QStringLiteral("UPDATE Artikels SET AantalLabels = 2 WHERE Nummer = ?"), {nr});
  const auto uit = ArtikelLabelsOpbouwen(Db(), dm->ArtikelLabels, false, /*metMediablokken=*/true);
  EXPECT_EQ(uit.labels, 2);
  for (dm->ArtikelLabels.First(); !dm->ArtikelLabels.Eof(); dm->ArtikelLabels.Next())
    EXPECT_EQ(Veld("ArtShortdescription"), QStringLiteral("{\\rtf1 Kort blok}"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelLabelsWachtrij, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ArtikelLabelsRijen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
