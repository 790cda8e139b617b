// The documents panel and the customer clean-up on an administration of real
// size made by the benchmark generator (customers with addresses, contact
// persons, criteria, tasks, free fields and contact moments), on both
// engines.
#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_MemTable.h"
#include "relations/D_KlantOpschonen.h"
#include "relations/Frame_BestandenPanel.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QAction>
#include <QApplication>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The clean-up case needs kOpschonenMaximum different customers that have tasks, and the panel
// case needs customers both with and without documents; an administration of this size has to
// supply them on both engines.
constexpr test::rBenchGrootte kGrootte{.customers = 3000, .customerExtras = true};

class BestandenPanelBench : public test::TBenchAdministratieTest {
 protected:
  BestandenPanelBench() : TBenchAdministratieTest(kGrootte) {}
  // Returns the first column of the first row, which suits the COUNT queries below since they give
  // one row even when nothing matches. waarden fill the question marks in order.
  qint64 Getal(const QString& sql, const QList<TDbValue>& waarden = {}) {
    return Db().Execute(sql, waarden).Scalar().ToInt64();
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
};

TEST_P(BestandenPanelBench, ThePanelFollowsTheCustomersAndShowsMissingFilesPlainly) {
  // Customers with contact moments, one of them with an attachment whose
  // archive file is not there.
  const auto metBijlage = Db().Execute(QStringLiteral("SELECT Code FROM Bestanden WHERE DataSource = 1 AND FileName "
                                                      "IS NOT NULL AND FileName <> '' ORDER BY Nummer"))
                              .rows;
  ASSERT_FALSE(metBijlage.empty());
  const int klantMetBijlage = metBijlage.front()[0].ToText().toInt();
  // The customer with the attachment goes in front, so it is visited whatever its number. If it is
  // also among the lowest numbers it comes up twice, which merely repeats the same comparison.
  QList<int> klanten{klantMetBijlage};
  for (const auto& r : Db().Execute(QStringLiteral("SELECT Nummer FROM Klanten ORDER BY Nummer")).rows) {
    if (klanten.size() >= 40)
      break;
    klanten << static_cast<int>(r[0].ToInt64());
  }
  TMBTable& t = *Dm().Klanten_Table;
  // Locate below works on this shared table, so it has to be open before the loop.
  if (!t.Active())
    t.Open();
  TFrameBestandenPanel p;
  // The link to the customers table is set up while the panel is inactive; show and Refresh come
  // when the field, the data source and the kind of owner are known.
  p.SetActive(false);
  p.CodeDataField = QStringLiteral("Nummer");
  p.SetCodeDataSource(Dm().DataSourceByName(QStringLiteral("Klanten_DataSource")));
  p.DataSourceType = dsKlanten;
  p.NaamPersoneelslid = QStringLiteral("piet");
  p.show();
  p.Refresh();
  int leeg = 0;
  int vol = 0;
  for (int k : klanten) {
    // Moving the customers table is the one thing done here for each customer: the panel has to
    // refill through its data source, without a new Refresh.
    ASSERT_TRUE(t.Locate(QStringLiteral("Nummer"), {k}));
    // The expected number comes straight from the table. Code is text, so the customer number is
    // bound as a string, and Handelsbestand may be NULL or false, because the panel is not asked
    // to show trade documents.
    const qint64 verwacht = Getal(
        QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = 1 AND Code = ? AND (Handelsbestand IS NULL "
                       "OR Handelsbestand = ?)"),
        {QString::number(k), false});
    ASSERT_EQ(p.Selectie()->RecordCount(), verwacht) << "customer " << k;
    (verwacht == 0 ? leeg : vol)++;
    for (p.Selectie()->First(); !p.Selectie()->Eof(); p.Selectie()->Next())
      EXPECT_EQ(p.Selectie()->FieldByName(QStringLiteral("Code")).AsString(), QString::number(k));
  }
  // Without these two checks the loop could pass on customers that are all empty or all filled,
  // leaving one of the two cases untested.
  EXPECT_GT(leeg, 0);
  EXPECT_GT(vol, 0);

  // The attachment without its file: no type, dates or icon, and it cannot
  // be opened.
  ASSERT_TRUE(t.Locate(QStringLiteral("Nummer"), {klantMetBijlage}));
  bool gevonden = false;
  for (p.Selectie()->First(); !p.Selectie()->Eof(); p.Selectie()->Next()) {
    // Rows without a file name are passed over; the first row that has one stays current, so the
    // action's state below belongs to that row.
    if (p.Selectie()->FieldByName(QStringLiteral("FileName")).AsString().isEmpty())
      continue;
    gevonden = true;
    EXPECT_EQ(p.Selectie()->FieldByName(QStringLiteral("FileType")).AsString(), QString());
    EXPECT_EQ(p.Selectie()->FieldByName(QStringLiteral("LastModified")).AsString(), QString());
    EXPECT_EQ(p.Selectie()->FieldByName(QStringLiteral("Icoon")).AsString(), QString());
    EXPECT_FALSE(p.Action_Openen->isEnabled());
    // Calls the handler itself, past the disabled state of the action.
    p.Action_OpenenExecute();  // does nothing
    break;
  }
  EXPECT_TRUE(gevonden);
}

TEST_P(BestandenPanelBench, CleaningUpTwentyCustomersLeavesTheOthersAndTheSales) {
  QList<int> klanten;
  // Customers are chosen from Taken, so that finding no tasks for them afterwards shows that rows
  // were really removed.
  for (const auto& r :
       Db().Execute(QStringLiteral("SELECT DISTINCT KlantNummer FROM Taken ORDER BY KlantNummer")).rows) {
    if (klanten.size() >= kOpschonenMaximum)
      break;
    klanten << static_cast<int>(r[0].ToInt64());
  }
  ASSERT_EQ(klanten.size(), kOpschonenMaximum);
  QStringList lijst;
  for (int k : klanten)
    lijst << QString::number(k);
  // Two forms of the same list: for customers 4, 7 and 9 this gives 4, 7, 9 for the numeric
  // columns, while Bestanden.Code is text and gets '4', '7', '9' from the join with quotes further
  // on.
  const QString in = lijst.join(QStringLiteral(", "));
  // The counts of the other customers' rows are taken before the clean-up, as the same queries are
  // compared with them afterwards.
  const qint64 takenAnderen = Getal(QStringLiteral("SELECT COUNT(*) FROM Taken WHERE KlantNummer NOT IN (%1)").arg(in));
  const qint64 bestandenAnderen =
      Getal(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = 1 AND Code NOT IN ('%1')")
                .arg(lijst.join(QStringLiteral("', '"))));
  const qint64 vrijAnderen =
      Getal(QStringLiteral("SELECT COUNT(*) FROM KlantenVrijevelden WHERE Klantnr NOT IN (%1)").arg(in));
  const qint64 adresAnderen = Getal(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Relatienummer NOT IN (%1) "
                                                   "AND Straat <> ''")
                                        .arg(in));
  const qint64 klantenVoor = Getal(QStringLiteral("SELECT COUNT(*) FROM Klanten"));
  const qint64 verkopenVoor = Getal(QStringLiteral("SELECT COUNT(*) FROM Verkoophandelingen"));

  std::array<bool, kOpschoonOnderdelen> alles{};
  // Every part of the clean-up is switched on. The function passed to the plan returns each word
  // unchanged, so the checks can look for the literal texts Bedrijf and Adres.
  alles.fill(true);
  const rOpschoonUitkomst u =
      KlantenOpschonen(Db(), klanten, OpschoonPlanMaken(alles, [](const QString& w) { return w; }));
  ASSERT_TRUE(u.gelukt) << u.fout.toStdString();
  EXPECT_EQ(u.klantenBijgewerkt, kOpschonenMaximum);

  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Taken WHERE KlantNummer IN (%1)").arg(in)), 0);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM KlantenVrijevelden WHERE Klantnr IN (%1)").arg(in)), 0);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = 1 AND Code IN ('%1')")
                      .arg(lijst.join(QStringLiteral("', '")))),
            0);
  // An address row may remain, provided its street is empty and its description starts with Adres.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Relatienummer IN (%1) "
                                 "AND (Straat <> '' OR Omschrijving NOT LIKE 'Adres%')")
                      .arg(in)),
            0);
  // The customer rows themselves stay, with a neutral name: customer 12 has to be called
  // Bedrijf12. The cast is there because the number is joined to text.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Klanten WHERE Nummer IN (%1) AND Bedrijfsnaam <> 'Bedrijf' "
                                 "|| CAST(Nummer AS VARCHAR(20))")
                      .arg(in)),
            0);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Taken WHERE KlantNummer NOT IN (%1)").arg(in)), takenAnderen);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = 1 AND Code NOT IN ('%1')")
                      .arg(lijst.join(QStringLiteral("', '")))),
            bestandenAnderen);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM KlantenVrijevelden WHERE Klantnr NOT IN (%1)").arg(in)),
            vrijAnderen);
  EXPECT_EQ(
      Getal(QStringLiteral("SELECT COUNT(*) FROM Adressen WHERE Relatienummer NOT IN (%1) AND Straat <> ''").arg(in)),
      adresAnderen);
  // Neither customers nor sales may disappear, so these totals include the cleaned customers.
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Klanten")), klantenVoor);
  EXPECT_EQ(Getal(QStringLiteral("SELECT COUNT(*) FROM Verkoophandelingen")), verkopenVoor);
}

INSTANTIATE_TEST_SUITE_P(Engines, BestandenPanelBench, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
