// Adding articles to a purchase handling merges into a line that differs
// only in its quantities; the lock probe answers whether another
// workstation holds the handling or one of its lines.
#include "data/datamodule/MBTable.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

Currency C(const char* text) {
  return Currency::FromText(QString::fromLatin1(text));
}

// The fixture starts every test from one quotation, handling 31 of supplier 4, without lines, so
// the line counts below begin at zero.
class DataModInkoop : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    Db().Execute("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam) VALUES (4, 'Groothandel')");
    Db().Execute(
        "INSERT INTO Inkoophandelingen (Nummer, Leveranciersnr, Type, Inkoopcode) VALUES (31, 4, 'OFFERTE', 7)");
    // The rows went in by SQL, behind the open tables, so the suppliers are read again before the
    // handling is looked up.
    Dm().Leveranciers_Table->Refresh();
    ASSERT_TRUE(Dm().Inkoophandelingen_Vinden(4, 31));
  }
  // Price, date and quantity vary; the other arguments stay equal, so two calls can only fail to
  // merge over what the caller changed. The fixed "1" ends up in AantalBetaald, hence 2 after two
  // calls.
  void Toevoegen(const char* prijs, const QDate& datum, const char* aantal = "5") {
    Dm().ArtikelAanInkoopToevoegen(12, "Bol", "st", "geel", C(aantal), C("0"), C("1"), C(prijs), datum, "Schap",
                                   "met zorg");
  }
  qint64 Regels() { return Waarde("SELECT COUNT(*) FROM Inkoop WHERE Inkoophandelingnr = 31").ToInt64(); }
};

TEST_P(DataModInkoop, EqualLinesMergeAndOtherDaysOrPricesDoNot) {
  const QDate dag(2027, 3, 1);
  Toevoegen("2.50", dag);
  Toevoegen("2.50", dag);
  EXPECT_EQ(Regels(), 1);
  EXPECT_EQ(Waarde("SELECT AantalIngekocht FROM Inkoop WHERE Inkoophandelingnr = 31").ToDouble(), 10.0);
  EXPECT_EQ(Waarde("SELECT AantalBetaald FROM Inkoop WHERE Inkoophandelingnr = 31").ToDouble(), 2.0);
  Toevoegen("2.75", dag);
  EXPECT_EQ(Regels(), 2) << "another price per piece";
  Toevoegen("2.50", dag.addDays(1));
  EXPECT_EQ(Regels(), 3) << "another day";
  // In SQL a NULL equals nothing, not even NULL, so a plain comparison of the dates would give
  // five lines here instead of four.
  Toevoegen("2.50", QDate());
  Toevoegen("2.50", QDate());
  EXPECT_EQ(Regels(), 4) << "two lines without a date merge";
  Dm().ArtikelAanInkoopToevoegen(12, "Bol", "st", "geel", C("1"), C("0"), C("0"), C("2.50"), dag, "Schap", "anders");
  EXPECT_EQ(Regels(), 5) << "other notes";
}

TEST_P(DataModInkoop, ALockOnALineElsewhereIsReportedAndTheCurrentLineStays) {
  // Three different prices keep the lines from merging, which leaves a first, a middle and a last
  // one.
  for (int i = 0; i < 3; ++i)
    Toevoegen(i == 0 ? "1" : i == 1 ? "2" : "3", QDate());
  TMBTable& regels = *Dm().Inkoop_Table;
  regels.First();
  regels.Next();
  const int huidig = regels.FieldByName("Nummer").AsInteger();
  EXPECT_FALSE(Dm().Purchase_LockedByOtherSession());
  EXPECT_TRUE(scope->Dialogs().empty());
  if (GetParam() != dePostgreSQL)
    return;  // one writer holds the whole file: no other session holds a row
  regels.Last();
  const int derde = regels.FieldByName("Nummer").AsInteger();
  // Last moved the cursor, so it goes back to the middle line, from where a shift either way would
  // show.
  ASSERT_TRUE(regels.Locate("Nummer", {huidig}));
  auto ander = Db().Clone();
  // A row lock lasts as long as its transaction: the second connection opens one first, and its
  // rollback lets the line go again.
  ander->StartTransaction();
  ander->Execute("SELECT Nummer FROM Inkoop WHERE Nummer = ? FOR UPDATE", {derde});
  scope->AnswerButton(1);
  EXPECT_TRUE(Dm().Purchase_LockedByOtherSession());
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31070"});
  EXPECT_EQ(regels.FieldByName("Nummer").AsInteger(), huidig);
  ander->Rollback();
  // Our own edit is no other session's.
  regels.Edit();
  EXPECT_FALSE(Dm().Purchase_LockedByOtherSession());
  regels.Cancel();
}

BREVANTO_ON_BOTH_ENGINES(DataModInkoop);

}  // namespace
