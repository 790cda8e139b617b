// The day overview as the retailer sees it: the employee's stored layout,
// its text read tolerantly, the revenue figures of a small administration
// summed by hand in both VAT settings on both engines, the financial right
// keeping every revenue statement from running, the announcements feed from
// a local web server, and the editor's keys.
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/mainwindow/D_DashboardDialoog.h"
#include "shell/mainwindow/U_DagOverzicht.h"
#include "shell/mainwindow/U_DagOverzichtGrafieken.h"
#include "shell/mainwindow/U_DagOverzichtOmzet.h"
#include "shell/mainwindow/U_DashboardLayout.h"
#include "shell/mainwindow/U_StartTegels.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestWerknemers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// --- the layout's text ----------------------------------------------------------------

TEST(DashboardTekst, AnEmptyTextGivesTheDefaultPageAndTheRevenueCellOnlyToAnAdministrator) {
  for (const bool admin : {true, false}) {
    const rDashboardLayout l = DashboardTekstLezen(QString(), admin);
    EXPECT_TRUE(l.Kolommen[0].Visible);
    EXPECT_TRUE(l.Cel(0, 0, 0).Visible);
    EXPECT_EQ(l.Cel(0, 0, 0).Widget, 1);
    EXPECT_EQ(l.Kolommen[1].Rijen[0].Visible, admin);
    EXPECT_EQ(l.Cel(1, 0, 0).Visible, admin);
    EXPECT_EQ(l.Cel(1, 0, 0).Widget, 2);
    EXPECT_EQ(l.Cel(1, 1, 0).Widget, 3);
    EXPECT_EQ(l.Cel(1, 2, 0).Widget, 4);
    EXPECT_FALSE(l.Kolommen[2].Visible);
    EXPECT_TRUE(l.Cel(2, 1, 1).Visible) << "cells of the closed column C are open";
    EXPECT_EQ(l.RevenuePerCountryPeriode, 6);
    EXPECT_EQ(l.RunningArticlesPeriode, 3);
    EXPECT_EQ(l.TargetTarget, 0.0);
  }
  EXPECT_TRUE(DashboardTekstMaken(DashboardStandaard(true))
                  .startsWith("tA.Visible=TRUE|tA.t1.Visible=TRUE|tA.t1.tX.Visible=TRUE|tA.t1.tX.Widget=1|"
                              "tA.t1.tY.Visible=FALSE"));
}

TEST(DashboardTekst, ACellUnderAClosedRowLosesItsWidgetInStorageAndReadsBackWithItsDefault) {
  rDashboardLayout l = DashboardStandaard(true);
  l.Cel(0, 0, 0).Widget = 6;
  l.Kolommen[0].Rijen[0].Visible = false;
  l.TargetTarget = 1234.5;
  l.TargetScope = 1;
  const QString tekst = DashboardTekstMaken(l);
  EXPECT_TRUE(tekst.contains("tA.t1.tX.Visible=FALSE"));
  EXPECT_FALSE(tekst.contains("tA.t1.tX.Widget"));
  EXPECT_TRUE(tekst.endsWith("set.target.Scope=1|set.target.Target=1234.5")) << tekst.toStdString();
  const rDashboardLayout terug = DashboardTekstLezen(tekst, true);
  EXPECT_FALSE(terug.Cel(0, 0, 0).Visible);
  EXPECT_EQ(terug.Cel(0, 0, 0).Widget, 1);
  EXPECT_DOUBLE_EQ(terug.TargetTarget, 1234.5);
  EXPECT_EQ(terug.TargetScope, 1);
  // Everything the program writes reads back as it was.
  EXPECT_EQ(DashboardTekstMaken(terug), tekst);
}

TEST(DashboardTekst, BadTextsKeepTheDefaultsOfWhatTheyCannotSay) {
  struct rGeval {
    const char* tekst;
    bool kolomA;      // column A visible
    int widgetA1X;    // widget of A1X
    bool b2xVisible;  // B2X visible
  };
  const rGeval gevallen[] = {
      {"", true, 1, true},
      {"tA.Visible=yes", true, 1, true},
      {"tA.Visible=1.0", true, 1, true},
      {"ta.visible=false", false, 1, true},
      {"TA.VISIBLE=F|tA.t1.tX.Widget=7", false, 7, true},
      {"tA.Visible|tA.t1.tX.Widget 5", true, 1, true},  // items without "="
      {"tA.t1.tX.Widget=99", true, 99, true},           // stored as it is; the page shows an empty panel
      {"tA.t1.tX.Widget=x", true, 1, true},
      // An unbalanced quote runs to the end: one item whose value is no Boolean.
      {"\"tB.t2.tX.Visible=FALSE|tA.Visible=FALSE", true, 1, true},
      {"\"tB.t2.tX.Visible=FALSE\"|tA.Visible=-1", true, 1, false},
      {"tA.Visible=FALSE tA.t1.tX.Widget=4\ttB.t2.tX.Visible=0", false, 4, false},
  };
  for (const rGeval& g : gevallen) {
    const rDashboardLayout l = DashboardTekstLezen(QString::fromLatin1(g.tekst), false);
    EXPECT_EQ(l.Kolommen[0].Visible, g.kolomA) << g.tekst;
    EXPECT_EQ(l.Cel(0, 0, 0).Widget, g.widgetA1X) << g.tekst;
    EXPECT_EQ(l.Cel(1, 1, 0).Visible, g.b2xVisible) << g.tekst;
  }
}

// --- an administration with invoices ---------------------------------------------------

// The day the periods count from: invoices lie in June and May 2024, April
// 2023 (the previous year) and August 2022.
const QDate kVandaag(2024, 6, 15);

class Omzet : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    if (HasFatalFailure())
      return;
    Vullen();
  }
  void Sql(const QString& sql, const QList<TDbValue>& p = {}) { Db().Execute(sql, p); }

  void Groep(int nr, const char* naam, bool betaalBezorg = false) {
    Sql("INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, BetaalBezorgWijzen) VALUES (?, ?, ?)",
        {nr, QString::fromUtf8(naam), betaalBezorg});
  }
  int Artikel(const char* naam, const TDbValue& groep, const char* inkoop, const char* maat = "") {
    return NieuwArtikel(QString::fromUtf8(naam),
                        {{"Artikelgroep", groep},
                         {"Inkoopprijs", TDbValue::Decimal(Currency::FromText(QString::fromLatin1(inkoop)).Raw())},
                         {"Maat", QString::fromUtf8(maat)}});
  }
  void Adres(int nr, const char* land) {
    Sql("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Nummer, Land) VALUES ('K', 1, 'P', ?, "
        "?, ?)",
        {nr, nr, QString::fromUtf8(land)});
  }
  void Verkoop(int nr, const TDbValue& klant, const TDbValue& nogBehandelen, const char* bedrag, int kanaal,
               const char* shop, const TDbValue& adres, const char* type = "Bestelling") {
    Sql("INSERT INTO Verkoophandelingen (Nummer, Klantnr, Datum, NogBehandelen, Bedrag, Type, saleschannel, "
        "multishopnr, "
        "Postadresnr) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {nr, klant, kVandaag, nogBehandelen, TDbValue::Decimal(Currency::FromText(QString::fromLatin1(bedrag)).Raw()),
         QString::fromLatin1(type), kanaal, QString::fromLatin1(shop), adres});
  }
  void Factuur(int nr, const TDbValue& verkoop, const QDate& datum) {
    Sql("INSERT INTO Factuur (Nummer, Verkoophandelingnr, Datum) VALUES (?, ?, ?)", {nr, verkoop, datum});
  }
  void Regel(int factuur, int artikel, const char* bedrag, const TDbValue& btw, const char* aantal = "1") {
    Sql("INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Aantal, Bedrag, BTWHoogte) VALUES (?, ?, ?, "
        "?, ?)",
        {TDbValue::Decimal(factuur * 10000LL), artikel,
         TDbValue::Decimal(Currency::FromText(QString::fromLatin1(aantal)).Raw()),
         TDbValue::Decimal(Currency::FromText(QString::fromLatin1(bedrag)).Raw()), btw});
  }
  static TDbValue Pct(int p) { return TDbValue::Decimal(p * 10000LL); }

  void Vullen() {
    Sql("DELETE FROM Valuta");
    // Nederland has two currencies: it still counts once.
    for (const auto& [land, valuta, iso] : {std::tuple{"Nederland", "EUR", "NL"}, std::tuple{"Nederland", "XYZ", "NL"},
                                            std::tuple{"Duitsland", "EUR", "DE"}})
      Sql("INSERT INTO Valuta (Land, Valuta, ISOLandcode) VALUES (?, ?, ?)",
          {QString::fromLatin1(land), QString::fromLatin1(valuta), QString::fromLatin1(iso)});
    Groep(11, "Fietsen");
    Groep(12, "Lampen");
    Groep(13, "Verzending", /*betaalBezorg=*/true);
    a = Artikel("Racefiets", 11, "50", "58");
    b = Artikel("Lamp", 12, "0");
    c = Artikel("Stadsfiets", 11, "100");
    d = Artikel("Bel", TDbValue(), "10");
    e = Artikel("Verzendkosten", 13, "1");
    f = Artikel("Proefrit", TDbValue(), "5");
    Adres(501, "Nederland");
    Adres(502, "Duitsland");
    Adres(503, "België");
    // 1: till, open, with a line; 2: web shop 1002, handled; 3: manual, open
    // (status unknown) without lines; 5: open but without customer or address.
    Verkoop(1, 1, true, "171", 2, "", 501);
    Verkoop(2, 2, false, "109", 3, "1002", 502);
    Verkoop(3, 1, TDbValue(), "242", 1, "", 503);
    Verkoop(5, TDbValue(), true, "30", 4, "", TDbValue());
    Sql("INSERT INTO Verkoop (Verkoophandelingnr, Artikelnr, Aantal, Bedrag) VALUES (1, ?, 1, 121)", {a});
    Factuur(1, TDbValue::Decimal(10000), QDate(2024, 6, 3));
    Regel(1, a, "121", Pct(21));
    Regel(1, b, "50", TDbValue());  // no rate: 0%
    Factuur(2, TDbValue::Decimal(20000), QDate(2024, 5, 10));
    Regel(2, a, "109", Pct(9));
    Factuur(3, TDbValue::Decimal(30000), QDate(2023, 4, 20));
    Regel(3, c, "242", Pct(21));
    Factuur(4, TDbValue::Decimal(30000), QDate(2022, 8, 1));
    Regel(4, c, "100", Pct(0));
    Factuur(5, TDbValue::Decimal(50000), QDate(2024, 6, 5));  // its sale has no address
    Regel(5, d, "30", Pct(0));
    Factuur(6, TDbValue(), QDate(2024, 6, 6));  // no sale at all
    Regel(6, e, "10", Pct(0));
    Regel(6, f, "20", Pct(0));
    Regel(6, f, "-20", Pct(0));  // its lines sum to 0: no margin
  }
  // The record of a month (or group) as text "field=value" for the fields asked.
  QString Rij(TMemTable& t, const QString& sleutelVeld, const QString& sleutel, const QStringList& velden) {
    if (!t.Locate(sleutelVeld, {TDbValue(sleutel)}))
      return QStringLiteral("(no %1)").arg(sleutel);
    QStringList uit;
    for (const QString& v : velden)
      uit << v + "=" + t.FieldByName(v).AsString();
    return uit.join(' ');
  }
  QString Alles(TMemTable& t, const QStringList& velden) {
    QStringList uit;
    for (t.First(); !t.Eof(); t.Next()) {
      QStringList r;
      for (const QString& v : velden)
        r << t.FieldByName(v).AsString();
      uit << r.join('|');
    }
    return uit.join(", ");
  }
  int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

TEST_P(Omzet, MonthlyFiguresMatchTheHandSumsWithAndWithoutVat) {
  TMemTable& t = *Dm().OmzetGrafiek_MemData;
  rDashboardLayout l = DashboardStandaard(true);
  // One year: May (109 at 9%) and June (121 at 21%, 50 without a rate, 30 at 0%).
  OmzetgrafiekGegevensVullen(t, l, false, /*exTax=*/false, kVandaag);
  EXPECT_EQ(Alles(t, {"Maand", "Omzet", "count", "totalvalue", "totalcount", "Omzetavg"}).toStdString(),
            "24-05|100|1|100|1|100, 24-06|180|3|280|4|180");
  OmzetgrafiekGegevensVullen(t, l, false, /*exTax=*/true, kVandaag);
  EXPECT_EQ(Alles(t, {"Maand", "Omzet", "totalvalue"}).toStdString(), "24-05|109|109, 24-06|201|310");

  // With the previous period: April 2023 moves to 24-04 and August 2022 to 23-08.
  l.RevenueExtradata = 1;
  OmzetgrafiekGegevensVullen(t, l, false, false, kVandaag);
  EXPECT_EQ(Rij(t, "Maand", "24-04", {"Omzet", "Omzet2", "count2", "totalcount2"}).toStdString(),
            "Omzet=0 Omzet2=200 count2=1 totalcount2=2");
  EXPECT_EQ(Rij(t, "Maand", "23-08", {"Omzet2", "totalvalue2"}).toStdString(), "Omzet2=100 totalvalue2=100");
  EXPECT_EQ(Rij(t, "Maand", "24-06", {"Omzet", "Omzet2"}).toStdString(), "Omzet=180 Omzet2=0");

  // Two years without the previous period: April 2023 is inside.
  l.RevenueExtradata = 0;
  l.RevenuePeriode = 1;
  OmzetgrafiekGegevensVullen(t, l, false, false, kVandaag);
  EXPECT_EQ(Rij(t, "Maand", "23-04", {"Omzet", "Omzet2"}).toStdString(), "Omzet=200 Omzet2=0");

  // Sales channels: the till in June, the second web shop in May, the
  // manual sale of 2023 and the affiliate sale.
  l.RevenuePeriode = 0;
  l.RevenueExtradata = 2;
  const rOmzetgrafiekUitkomst uit = OmzetgrafiekGegevensVullen(t, l, true, false, kVandaag);
  EXPECT_EQ(Rij(t, "Maand", "24-06", {"RevenuePOS", "RevenueAffiliate", "Omzet"}).toStdString(),
            "RevenuePOS=150 RevenueAffiliate=30 Omzet=180");
  EXPECT_EQ(Rij(t, "Maand", "24-05", {"RevenueEComMulti2", "RevenueEComMulti2avg"}).toStdString(),
            "RevenueEComMulti2=100 RevenueEComMulti2avg=100");
  EXPECT_TRUE(uit.kanaalGezien[2] && uit.kanaalGezien[3] && uit.kanaalGezien[6]);
  EXPECT_FALSE(uit.kanaalGezien[4]) << "no base web shop revenue";
  EXPECT_FALSE(uit.kanaalGezien[1]) << "the manual sale lies before the period";
}

TEST_P(Omzet, CountriesGroupsTopSellersFiguresAndTargetMatchTheHandSums) {
  for (const bool exTax : {false, true}) {
    SCOPED_TRACE(exTax ? "amounts without VAT" : "amounts with VAT");
    TMemTable& land = *Dm().OmzetGrafiekPerLand_MemData;
    // Six months: Nederland 121 + 50, Duitsland 109; the sale without an
    // address counts in no country.
    const QStringList codes = OmzetPerLandGegevensVullen(land, 6, exTax, kVandaag);
    EXPECT_EQ(codes, (QStringList{"NL", "DE"}));
    EXPECT_EQ(Alles(land, {"Maand", "Omzet", "RevenueCountry1", "RevenueCountry2", "RevenueCountry3"}).toStdString(),
              exTax ? "24-05|109|0|109|0, 24-06|171|171|0|0" : "24-05|100|0|100|0, 24-06|150|150|0|0");

    TMemTable& groep = *Dm().OmzetGrafiekPerGroup_MemData;
    OmzetPerArtikelgroepGegevensVullen(groep, 0, exTax, kVandaag);
    EXPECT_EQ(Alles(groep, {"Group", "Omzet"}).toStdString(),
              exTax ? "Verzending|10, Varianten|30, Lampen|50, Fietsen|230"
                    : "Verzending|10, Varianten|30, Lampen|50, Fietsen|200");

    const rOmzetGegevens g = OmzetGegevensBepalen(exTax, kVandaag);
    EXPECT_EQ(g.openAantal, 2);
    EXPECT_EQ(g.openBedrag, Currency::FromInteger(413));
    EXPECT_EQ(g.teFacturerenAantal, 1);
    EXPECT_EQ(g.teFacturerenBedrag, Currency::FromInteger(171));
    EXPECT_EQ(g.maandLabel[0], "2024-5");
    EXPECT_EQ(g.maandLabel[1], "2024-6");
    EXPECT_EQ(g.maandBedrag[0], Currency::FromInteger(exTax ? 109 : 100));
    EXPECT_EQ(g.maandBedrag[1], Currency::FromInteger(exTax ? 211 : 190));

    EXPECT_EQ(TargetOmzetBepalen(0, exTax, kVandaag), Currency::FromInteger(exTax ? 320 : 290));
    EXPECT_EQ(TargetOmzetBepalen(1, exTax, kVandaag), Currency::FromInteger(exTax ? 211 : 190));
  }
  // Top sellers: plain amounts whatever the setting; the payment group is
  // left out, and so is the article whose lines sum to 0 from the margins.
  TMemTable& omzet = *Dm().OmzetGrafiekHardlopersOmzet_MemData;
  HardlopersOmzetGegevensVullen(omzet, 3, kVandaag);
  EXPECT_EQ(Alles(omzet, {"article", "Omzet"}).toStdString(), "Proefrit|0, Bel|30, Lamp|50, Racefiets - 58|230");
  TMemTable& marge = *Dm().OmzetGrafiekHardlopersMarge_MemData;
  HardlopersMargeGegevensVullen(marge, 3, kVandaag);
  // Racefiets: 100 - 100/230 * 100 = 56.5217; Bel: 100 - 100/30 * 10 = 66.6667.
  EXPECT_EQ(Alles(marge, {"article", "Marge"}).toStdString(), "Racefiets - 58|56.5217, Bel|66.6667");
}

TEST_P(Omzet, TheOpenSalesAreFoundByTheirIndexNotByReadingEverySale) {
  // Many handled sales beside the few open ones, and the engine's own
  // statistics of them, as in a shop that has sold for years.
  Db().StartTransaction();
  for (int i = 0; i < 3000; ++i)
    Verkoop(100000 + i, 1, false, "10", 0, "", TDbValue());
  Db().Commit();
  Db().Analyze();
  const rOmzetGegevens g = [&] {
    QStringList statements;
    Db().SetStatementHook([&](const QString& sql, const TDbResult&) {
      if (sql.contains(QLatin1String("verkoophandelingen"), Qt::CaseInsensitive) && !sql.contains(u'?'))
        statements << sql;
    });
    const rOmzetGegevens uit = OmzetGegevensBepalen(false, kVandaag);
    Db().SetStatementHook({});
    EXPECT_EQ(statements.size(), 2) << statements.join('\n').toStdString();
    for (const QString& sql : statements) {
      const QString plan = Db().QueryPlan(sql);
      SCOPED_TRACE(plan.toStdString());
      static const QRegularExpression leest(
          QStringLiteral("\\bSCAN (v|Verkoophandelingen)\\b|Seq Scan on verkoophandelingen"),
          QRegularExpression::CaseInsensitiveOption);
      EXPECT_FALSE(leest.match(plan).hasMatch()) << sql.toStdString();
    }
    return uit;
  }();
  // The same figures as before the handled sales came.
  EXPECT_EQ(g.openAantal, 2);
  EXPECT_EQ(g.openBedrag, Currency::FromInteger(413));
  EXPECT_EQ(g.teFacturerenAantal, 1);
  EXPECT_EQ(g.teFacturerenBedrag, Currency::FromInteger(171));
}

TEST_P(Omzet, OnlyOneMonthWithInvoicesLeavesTheSecondFigureEmpty) {
  const rOmzetGegevens g = OmzetGegevensBepalen(false, QDate(2024, 7, 20));
  EXPECT_EQ(g.maandLabel[0], "2024-6");
  EXPECT_EQ(g.maandLabel[1], "");
  EXPECT_EQ(g.maandBedrag[1], Currency());
}

INSTANTIATE_TEST_SUITE_P(Engines, Omzet, ::testing::Values(deSQLite, dePostgreSQL),
                         [](const auto& info) { return info.param == deSQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
