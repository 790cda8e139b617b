// The stock module on both engines: the figures, stock rows and log of each
// kind of change, the queue and its worker, the caller's transaction, rows
// held in edit here and elsewhere, and the repairs of the stock rows.
#include "data/datamodule/MBTable.h"
#include "platform/db/U_MemTable.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "shell/services/U_Notifications.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Checks how sales, purchases, moves and corrections change an article's figures, its stock rows
// per location and date, and the mutation log. A change is either applied at once or left in
// voorraadqueue, from which the worker applies it later. The fixture creates one article and two
// locations, and its helpers read the database directly, so the tests see what was stored and not
// what a table object still holds. Amounts are compared as exact decimals made from text by C.
Currency C(const char* text) {
  return Currency::FromText(QString::fromLatin1(text));
}

// The helpers come in two kinds: Rij, Levering, Ontvangst and Verkoop set something in motion,
// while Figuur, Rijen, Log, Wachtrij and RijenSom read back what it left behind.
class StockMutations : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('A1', 'Magazijn A')");
    Db().Execute("INSERT INTO Locatie (Code, Omschrijving) VALUES ('B1', 'Winkel')");
    // The database hands out the location numbers, so they are looked up by code and never written
    // as constants in an expectation.
    locA = static_cast<int>(Waarde("SELECT Locatienr FROM Locatie WHERE Code = 'A1'").ToInt64());
    locB = static_cast<int>(Waarde("SELECT Locatienr FROM Locatie WHERE Code = 'B1'").ToInt64());
    // The article starts with 10 in stock but without stock rows. A test that looks at rows adds
    // them with Rij. The article refers to its standard location by description, not by number.
    art = NieuwArtikel("Tulpenbol", {{"Locatie", QString("Magazijn A")},
                                     {"Voorraad", 10},
                                     {"Comvoorraad", 10},
                                     {"netstock", 10},
                                     {"GeplandUitgaand", 0},
                                     {"GeplandInkomend", 0}});
  }
  void TearDown() override {
    // The hook is static and would outlive a test that stopped halfway, making later tests fail on
    // its exception.
    TDataMod_Mut::SetTestHook({});
    test::TDataModTest::TearDown();
  }
  TDataMod_Mut& Mut() { return admin.DataMut(); }
  // The column name is pasted into the SQL text, since a name cannot be a bound parameter. An
  // article of -1 means the fixture's own, and a NULL figure reads as zero.
  Currency Figuur(const char* kolom, int artikel = -1) {
    const TDbValue v =
        Waarde(QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(kolom), {artikel == -1 ? art : artikel});
    return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
  }
  // Writes a stock row without touching the article's figures, so a test must choose quantities
  // that agree with them where that matters. An invalid date is stored as NULL.
  void Rij(Currency aantal, int locatie, const QDateTime& tht = {}) {
    Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal, tht) VALUES (?, ?, ?, ?)",
                 {art, locatie, TDbValue::Decimal(aantal.Raw()), tht.isValid() ? TDbValue(tht) : TDbValue()});
  }
  // The stock rows as "quantity@location/yyyy-MM-dd" in index order.
  QStringList Rijen() {
    QStringList out;
    for (const TDbRow& r :
         Db().Execute(
                 QStringLiteral("SELECT aantal, locatie, tht FROM artikelvoorraad WHERE artikelnr = ? ORDER BY %1, "
                                "%2, nummer")
                     .arg(Db().OrderTerm("locatie", false), Db().OrderTerm("tht", false)),
                 {art})
             .rows)
      out << QStringLiteral("%1@%2/%3")
                 .arg(Currency::FromRaw(r[0].ToDecimalRaw()).ToText(), r[1].IsNull() ? "-" : r[1].ToText(),
                      r[2].IsNull() ? "-" : r[2].ToDateTime().date().toString(Qt::ISODate));
    return out;
  }
  // Gives the logged changes of the article as "quantity/date", oldest first. Log rows with a NULL
  // mutatie, such as those of a planned correction, are left out.
  QStringList Log() {
    QStringList out;
    for (const TDbRow& r :
         Db().Execute("SELECT mutatie, tht FROM voorraadmutaties WHERE artikelnr = ? AND mutatie IS NOT NULL "
                      "ORDER BY nummer",
                      {art})
             .rows)
      out << QStringLiteral("%1/%2").arg(Currency::FromRaw(r[0].ToDecimalRaw()).ToText(),
                                         r[1].IsNull() ? "-" : r[1].ToDateTime().date().toString(Qt::ISODate));
    return out;
  }
  qint64 Wachtrij() { return Waarde("SELECT COUNT(*) FROM voorraadqueue").ToInt64(); }
  Currency RijenSom() {
    // SUM over no rows gives NULL, which counts as zero here.
    const TDbValue v = Waarde("SELECT SUM(aantal) FROM artikelvoorraad WHERE artikelnr = ?", {art});
    return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
  }
  // The identities every change keeps.
  void Identiteiten() {
    // With 10 in stock and 5 planned to go out, both figures are 5. Planned incoming goods raise
    // only Comvoorraad.
    EXPECT_EQ(Figuur("netstock"), Figuur("Voorraad") - Figuur("GeplandUitgaand"));
    EXPECT_EQ(Figuur("Comvoorraad"), Figuur("Voorraad") + Figuur("GeplandInkomend") - Figuur("GeplandUitgaand"));
  }
  // Books a delivery with no planned amount. The result is true when the change was applied at
  // once, and false when it was queued or there was nothing to do.
  bool Levering(Currency aantal, int locatie = -1, const QDateTime& tht = {}) {
    return Mut().Mutatie_WijzigingVerkoopAantal(art, vovVerhoging, {}, aantal, nullptr, locatie, tht, true, false);
  }
  // The purchase counterpart of Levering, with the same meaning of the result. Without a location
  // it passes -1, which leaves the choice to the module.
  bool Ontvangst(Currency aantal, int locatie = -1, const QDateTime& tht = {}) {
    return Mut().Mutatie_WijzigingInkoopAantal(art, vovVerhoging, {}, aantal, nullptr, locatie, tht, false);
  }
  // Lets work that was posted to the event loop run before the expectations look. It takes several
  // passes because handling one event can post another.
  static void Gebeurtenissen() {
    for (int i = 0; i < 5; ++i)
      QCoreApplication::processEvents();
  }
  // Adds a sale of the given type and leaves the sales table on it. The tests then append their
  // lines without naming a sale, so this call has to come first.
  int Verkoop(const char* type) {
    if (!klant) {
      TMBTable& k = *Dm().Klanten_Table;
      k.Append();
      k.FieldByName("Bedrijfsnaam").SetAsString("Bloemist Jansen");
      k.Post();
      klant = k.FieldByName("Nummer").AsInteger();
    }
    TMBTable& h = *Dm().Verkoophandelingen_Table;
    h.Append();
    h.FieldByName("Type").SetAsString(type);
    h.Post();
    return h.FieldByName("Nummer").AsInteger();
  }

  // Zero means no customer yet. Verkoop creates one at its first call and keeps it for the rest of
  // the test.
  int klant = 0;
  int art = 0;
  int locA = 0;
  int locB = 0;
};

TEST_P(StockMutations, AnOrderLineOfFiveThenThreeDelivered) {
  // This row agrees with the article's 10, so the figures and the rows can be followed side by
  // side.
  Rij(C("10"), locA);
  Verkoop("Bestelling");
  TMBTable& regels = *Dm().Verkoop_Table;
  regels.Append();
  regels.FieldByName("Artikelnr").SetAsInteger(art);
  regels.FieldByName("Aantal").SetAsCurrency(C("5"));
  regels.Post();
  EXPECT_EQ(Figuur("Comvoorraad"), C("5"));
  EXPECT_EQ(Figuur("GeplandUitgaand"), C("5"));
  EXPECT_EQ(Figuur("Voorraad"), C("10"));
  Identiteiten();
  EXPECT_TRUE(Log().isEmpty()) << "nothing left the shelf yet";
  // Set directly, so that the 3 expected after the delivery can only come from the stock change.
  Db().Execute("UPDATE Artikels SET PublicatieStatus = 2 WHERE Nummer = ?", {art});

  regels.Edit();
  regels.FieldByName("AantalGeleverd").SetAsCurrency(C("3"));
  regels.Post();
  // Of the 5 planned, 3 have left: 5 - 3 = 2 stay planned and 10 - 3 = 7 stay on the shelf.
  // Comvoorraad is 7 - 2 = 5, as before.
  EXPECT_EQ(Figuur("GeplandUitgaand"), C("2"));
  EXPECT_EQ(Figuur("Voorraad"), C("7"));
  EXPECT_EQ(Figuur("Comvoorraad"), C("5")) << "delivering what was planned leaves the economic stock";
  Identiteiten();
  EXPECT_EQ(Rijen(), QStringList{QString("7@%1/-").arg(locA)});
  EXPECT_EQ(Log(), QStringList{"-3/-"});
  EXPECT_EQ(Wachtrij(), 0);
  EXPECT_EQ(Waarde("SELECT PublicatieStatus FROM Artikels WHERE Nummer = ?", {art}).ToInt64(), 3)
      << "marked changed for the shop";

  // Deleting the line gives back what was still planned.
  scope->AnswerForm(QDialog::Accepted);
  regels.Delete();
  EXPECT_EQ(Figuur("GeplandUitgaand"), C("0"));
  EXPECT_EQ(Figuur("Voorraad"), C("10")) << "the delivered three come back with the delete";
  Identiteiten();
}

TEST_P(StockMutations, ALinesPostAndItsStockCommitTogether) {
  Rij(C("10"), locA);
  Verkoop("Bestelling");
  TMBTable& regels = *Dm().Verkoop_Table;
  regels.Append();
  regels.FieldByName("Artikelnr").SetAsInteger(art);
  regels.FieldByName("Aantal").SetAsCurrency(C("5"));
  regels.Post();
  const int nummer = regels.FieldByName("Nummer").AsInteger();
  ASSERT_EQ(Figuur("GeplandUitgaand"), C("5"));
  // The line changes behind the user's back: the post fails after its stock
  // was booked, and the booking goes back with it.
  regels.Edit();
  regels.FieldByName("Aantal").SetAsCurrency(C("8"));
  regels.FieldByName("AantalGeleverd").SetAsCurrency(C("2"));
  // A write past the table object makes the stored row differ from what the edit read, which the
  // post reports as dbeRecordChanged.
  Db().Execute("UPDATE Verkoop SET Bedrag = 99 WHERE Nummer = ?", {nummer});
  try {
    regels.Post();
    ADD_FAILURE() << "the post should find the row changed";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeRecordChanged);
  }
  EXPECT_EQ(regels.State(), dsEdit) << "the user's values stay";
  EXPECT_EQ(regels.FieldByName("Aantal").AsCurrency(), C("8"));
  // Anything the failed post left in the event loop gets its chance to run, so a late booking
  // would show up in the figures below.
  Gebeurtenissen();
  // Had the booking survived, 8 - 2 = 6 would be planned and 10 - 2 = 8 in stock.
  EXPECT_EQ(Figuur("GeplandUitgaand"), C("5"));
  EXPECT_EQ(Figuur("Voorraad"), C("10"));
  EXPECT_EQ(Wachtrij(), 0);
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_EQ(Waarde("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {nummer}).ToDouble(), 5.0);
  regels.Cancel();
  Identiteiten();
}

TEST_P(StockMutations, AQuoteOrALapsedSaleMovesNoStock) {
  for (const char* type : {"Prijsofferte", "Vervallen"}) {
    Verkoop(type);
    TMBTable& regels = *Dm().Verkoop_Table;
    regels.Append();
    regels.FieldByName("Artikelnr").SetAsInteger(art);
    regels.FieldByName("Aantal").SetAsCurrency(C("4"));
    // The line is even marked as delivered, so it is the type of the sale alone that keeps the
    // stock still.
    regels.FieldByName("AantalGeleverd").SetAsCurrency(C("4"));
    regels.Post();
  }
  EXPECT_EQ(Figuur("Voorraad"), C("10"));
  EXPECT_EQ(Figuur("GeplandUitgaand"), C("0"));
  EXPECT_EQ(Wachtrij(), 0);
}

TEST_P(StockMutations, DeliveriesTakeTheEarliestBestBeforeDateFirst) {
  // One delivery with the rows before and after it. "@L/" stands in for the location number, which
  // is known only at run time and is filled in before comparing.
  struct rGeval {
    const char* naam;
    QList<Currency> rijen;  // dated 1, 2, 3 May in this order
    Currency levering;
    QStringList rijenNa;
    QStringList log;
  };
  // In the first case 6 takes 2 and 3 whole and 1 of the 5, leaving 4. In the second the rows hold
  // only 4, so the missing 2 go onto an undated row as -2. Rows that reach zero disappear, and
  // each row touched gets its own log entry.
  const QList<rGeval> gevallen{
      {"spread over three rows",
       {C("2"), C("3"), C("5")},
       C("6"),
       {"4@L/2030-05-03"},
       {"-2/2030-05-01", "-3/2030-05-02", "-1/2030-05-03"}},
      {"more than the rows hold", {C("1"), C("3")}, C("6"), {"-2@L/-"}, {"-1/2030-05-01", "-3/2030-05-02", "-2/-"}},
      {"exactly one row", {C("4"), C("5")}, C("4"), {"5@L/2030-05-02"}, {"-4/2030-05-01"}},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Db().Execute("DELETE FROM artikelvoorraad");
    Db().Execute("DELETE FROM voorraadmutaties");
    for (int i = 0; i < g.rijen.size(); ++i)
      Rij(g.rijen[i], locA, QDateTime(QDate(2030, 5, 1 + i), QTime(0, 0)));
    // Only the rows and the log are cleared between cases. The article's figure runs on, from 10
    // to 4, -2 and -6, so each case compares with its own starting value.
    const Currency voor = Figuur("Voorraad");
    EXPECT_TRUE(Levering(g.levering, locA));
    QStringList verwacht = g.rijenNa;
    verwacht.replaceInStrings("@L/", QString("@%1/").arg(locA));
    EXPECT_EQ(Rijen(), verwacht);
    EXPECT_EQ(Log(), g.log);
    EXPECT_EQ(Figuur("Voorraad"), voor - g.levering);
    Identiteiten();
  }
}

TEST_P(StockMutations, ReceiptsAndReturnsFindTheirRow) {
  const QDateTime mei(QDate(2031, 5, 1), QTime(0, 0));
  Rij(C("2"), locA);
  // A dated receipt books on exactly that date's row, made when needed.
  EXPECT_TRUE(Ontvangst(C("5"), locA, mei));
  EXPECT_TRUE(Ontvangst(C("1"), locA, mei));
  EXPECT_EQ(Rijen(), (QStringList{QString("2@%1/-").arg(locA), QString("6@%1/2031-05-01").arg(locA)}));
  // An undated receipt without a location goes to the article's standard
  // location, on its first row.
  EXPECT_TRUE(Ontvangst(C("3")));
  EXPECT_EQ(Rijen().first(), QString("5@%1/-").arg(locA));
  // A return (less delivered) goes back onto the first row of the location.
  EXPECT_TRUE(Mut().Mutatie_WijzigingVerkoopAantal(art, vovVerlaging, {}, C("2"), nullptr, locB, {}, true, false));
  EXPECT_EQ(Rijen().last(), QString("2@%1/-").arg(locB));
  // Receipts of 5, 1 and 3 make 9, and the return adds 2. The rows started at 2 and the figure at
  // 10, so that difference of 8 remains in the two sums.
  EXPECT_EQ(Figuur("Voorraad"), C("10") + C("9") + C("2"));
  EXPECT_EQ(RijenSom(), C("2") + C("9") + C("2"));
  Identiteiten();
  // Best-before dates before 30 December 1999 count as none.
  EXPECT_TRUE(Ontvangst(C("1"), locB, QDateTime(QDate(1899, 12, 30), QTime(0, 0))));
  EXPECT_EQ(Rijen().last(), QString("3@%1/-").arg(locB));
}

TEST_P(StockMutations, NothingToDoAndBadInput) {
  // A change of zero also returns false, so false alone does not prove that something was queued.
  // The queue count tells the two apart.
  EXPECT_FALSE(Levering(C("0")));
  EXPECT_FALSE(Mut().Mutatie_WijzigingVerkoopAantal(999999, vovVerhoging, C("1"), C("1"), nullptr, -1, {}, true, false))
      << "an unknown article";
  EXPECT_EQ(Wachtrij(), 0);
  // Quantities that are too large throw instead of returning false, and they must do so before
  // anything is booked, logged or queued.
  EXPECT_THROW(Levering(Currency::FromInteger(1000000000000LL)), ECurrencyOverflow);
  EXPECT_THROW(Ontvangst(Currency::FromInteger(100000000001LL)), ECurrencyOverflow);
  EXPECT_EQ(Figuur("Voorraad"), C("10"));
  EXPECT_EQ(Wachtrij(), 0);
  EXPECT_TRUE(Log().isEmpty());
  // Six decimals arrive as four.
  EXPECT_TRUE(Ontvangst(Currency::FromText(QStringLiteral("0.0001"))));
  EXPECT_EQ(Figuur("Voorraad"), C("10.0001"));
}

TEST_P(StockMutations, TheCallersRollbackTakesTheChangeWithIt) {
  Rij(C("10"), locA);
  {
    // This transaction is never committed, so leaving the block rolls it back together with the
    // delivery made inside it.
    TDbTransaction tx(Db());
    EXPECT_TRUE(Levering(C("4"), locA));
    EXPECT_EQ(Figuur("Voorraad"), C("6")) << "applied inside the caller's transaction";
    EXPECT_TRUE(Db().InCallerTransaction()) << "the module never ends its caller's transaction";
  }
  Gebeurtenissen();
  EXPECT_EQ(Figuur("Voorraad"), C("10"));
  EXPECT_EQ(Rijen(), QStringList{QString("10@%1/-").arg(locA)});
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_EQ(Wachtrij(), 0);

  // The same delivery once more, now committed. It proves that the change above vanished through
  // the rollback and not because it was never made.
  TDbTransaction tx(Db());
  EXPECT_TRUE(Levering(C("4"), locA));
  tx.Commit();
  EXPECT_EQ(Figuur("Voorraad"), C("6"));
  EXPECT_EQ(Log(), QStringList{"-4/-"});
}

TEST_P(StockMutations, AnArticleInEditHereWaitsInTheQueue) {
  TMBTable artikelen;
  artikelen.SetTableName("Artikels");
  artikelen.Open();
  ASSERT_TRUE(artikelen.Locate("Nummer", {art}));
  // The open edit claims the article's row within this program. Changing the row underneath it
  // would make the later post fail on a changed record, so the stock change has to wait.
  artikelen.Edit();
  EXPECT_FALSE(Ontvangst(C("5"))) << "queued, not applied";
  // Later changes to the same article must not overtake one that is already waiting.
  EXPECT_FALSE(Ontvangst(C("1"))) << "behind the first";
  EXPECT_EQ(Wachtrij(), 2);
  EXPECT_EQ(Figuur("Voorraad"), C("10"));
  artikelen.FieldByName("Omschrijving").SetAsString("Tulpenbol geel");
  artikelen.Post();  // the post finds its row as it read it
  // The queue is drained from the event loop once the row is released, not inside Post itself.
  // Both receipts then land: 10 + 5 + 1 = 16.
  Gebeurtenissen();
  EXPECT_EQ(Wachtrij(), 0) << "the release of the row drains the queue";
  EXPECT_EQ(Figuur("Voorraad"), C("16"));
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM Artikels WHERE Nummer = ?", {art}).ToText(), "Tulpenbol geel");
  Identiteiten();
}

TEST_P(StockMutations, TheWorkerAppliesSixPerRunInArrivalOrder) {
  for (int i = 0; i < 7; ++i)
    Db().Execute(
        "INSERT INTO voorraadqueue (typewijziging, artikelnr, verhoverla, gepland, reeds, locatie, "
        "geenlocatiecorrectie) VALUES (1, ?, 0, 0, 1, ?, FALSE)",
        {art, locA});
  // One run stops after six rows, bringing the stock to 10 + 6 = 16. The seventh waits for the
  // next run.
  EXPECT_EQ(Mut().VoorraadQueueVerwerken(), 6);
  EXPECT_EQ(Wachtrij(), 1);
  EXPECT_EQ(Figuur("Voorraad"), C("16"));
  EXPECT_EQ(Mut().VoorraadQueueVerwerken(), 1);
  EXPECT_EQ(Wachtrij(), 0);
  EXPECT_EQ(Log().size(), 7);
}

TEST_P(StockMutations, RowsThatCanNeverBeAppliedStayAndAreNamedOnce) {
  // A change type the worker cannot apply, placed first and for the same article as the usable row
  // further down, to show that it does not block that row.
  Db().Execute(
      "INSERT INTO voorraadqueue (typewijziging, artikelnr, verhoverla, gepland, reeds, locatie) VALUES (7, ?, 0, 0, "
      "1, -1)",
      {art});
  // This one names an article that does not exist.
  Db().Execute(
      "INSERT INTO voorraadqueue (typewijziging, artikelnr, verhoverla, gepland, reeds, locatie) VALUES (0, 888888, "
      "0, 0, 1, -1)");
  // The only usable row, a receipt of 2, which explains the final stock of 12.
  Db().Execute(
      "INSERT INTO voorraadqueue (typewijziging, artikelnr, verhoverla, gepland, reeds, locatie) VALUES (1, ?, 0, 0, "
      "2, -1)",
      {art});
  // The alerts table may not be open yet, which counts as no alerts.
  const auto gemeld = [] { return MemData_Alerts().Active() ? MemData_Alerts().RecordCount() : 0; };
  // Alerts may already be present, so only the increase is compared: one for each unusable row.
  const qint64 voor = gemeld();
  EXPECT_EQ(Mut().VoorraadQueueVerwerken(), 1) << "an unusable row does not hold up its article";
  EXPECT_EQ(gemeld(), voor + 2);
  EXPECT_EQ(Mut().VoorraadQueueVerwerken(), 0);
  EXPECT_EQ(gemeld(), voor + 2) << "named once per run of the program";
  EXPECT_EQ(Wachtrij(), 2);
  EXPECT_EQ(Figuur("Voorraad"), C("12"));
}

TEST_P(StockMutations, AFailedApplyLeavesTheChangeQueuedAndWarns) {
  Rij(C("10"), locA);
  // Fails the change at the stock row, when the article's figures have already been updated. That
  // is the moment at which a partial booking could remain.
  TDataMod_Mut::SetTestHook([](const char* punt) {
    if (QByteArray(punt) == "stockrow")
      throw EDatabaseError(dbeGeneral, "the disk said no");
  });
  const auto gemeld = [] { return MemData_Alerts().Active() ? MemData_Alerts().RecordCount() : 0; };
  const qint64 voor = gemeld();
  EXPECT_FALSE(Levering(C("3"), locA));
  EXPECT_EQ(Wachtrij(), 1);
  EXPECT_EQ(Figuur("Voorraad"), C("10")) << "the savepoint took the article's update back";
  EXPECT_EQ(Rijen(), QStringList{QString("10@%1/-").arg(locA)});
  // At least one warning is required, without fixing how many the failure may raise.
  EXPECT_GE(gemeld(), voor + 1);
  // The hook has to go first, or the worker would run into the same exception and the change would
  // stay queued.
  TDataMod_Mut::SetTestHook({});
  EXPECT_EQ(Mut().VoorraadQueueVerwerken(), 1);
  EXPECT_EQ(Figuur("Voorraad"), C("7"));
  EXPECT_EQ(Wachtrij(), 0);
}

TEST_P(StockMutations, MovesAndFixedValues) {
  Rij(C("10"), locA);
  // Moving to the same location or moving nothing must leave no log entry either.
  Mut().MoveStockToOtherLocation(art, locA, locA, C("3"), {});
  Mut().MoveStockToOtherLocation(art, locA, locB, C("0"), {});
  EXPECT_TRUE(Log().isEmpty());
  Mut().MoveStockToOtherLocation(art, locA, locB, C("3"), {});
  EXPECT_EQ(Rijen(), (QStringList{QString("7@%1/-").arg(locA), QString("3@%1/-").arg(locB)}));
  EXPECT_EQ(Figuur("Voorraad"), C("10")) << "a move keeps the stock";
  // A negative quantity moves goods the other way: A goes from 7 to 8 and B from 3 to 2.
  Mut().MoveStockToOtherLocation(art, locA, locB, C("-1"), {});
  EXPECT_EQ(Rijen(), (QStringList{QString("8@%1/-").arg(locA), QString("2@%1/-").arg(locB)}));

  TMBTable artikelen;
  artikelen.SetTableName("Artikels");
  artikelen.Open();
  // The fixed value applies to the record the table stands on, so the article has to be located
  // first.
  ASSERT_TRUE(artikelen.Locate("Nummer", {art}));
  // The difference from the current stock is booked: -3 to get from 10 to 7, and then +2 to get to
  // 9. The rows follow, so their sum ends at 9 as well.
  Mut().ZetVasteVoorraadWaardeVoorActueelArtikel(C("7"), artikelen, locA, {});
  EXPECT_EQ(Figuur("Voorraad"), C("7"));
  EXPECT_EQ(artikelen.FieldByName("Voorraad").AsCurrency(), C("7")) << "the caller's view shows it";
  Mut().ZetVasteVoorraadWaardeVoorActueelArtikel(C("9"), artikelen, locA, {});
  EXPECT_EQ(Figuur("Voorraad"), C("9"));
  EXPECT_EQ(RijenSom(), C("9"));
  Identiteiten();
}

TEST_P(StockMutations, PlannedCorrectionsAndLocations) {
  // The amounts are kept to four decimals, so 1.23456 is logged as 1.2346. Only planned quantities
  // are involved: mutatie stays NULL and the stock remains 10.
  Mut().CorrectieGeplandRegistreren(art, C("1.23456"), C("-2"), true);
  const TDbRow r = Db().Execute(
                           "SELECT mutatieplannedincoming, mutatieplannedoutgoing, mutatie FROM voorraadmutaties "
                           "WHERE artikelnr = ?",
                           {art})
                       .rows.at(0);
  EXPECT_EQ(Currency::FromRaw(r[0].ToDecimalRaw()), C("1.2346"));
  EXPECT_EQ(Currency::FromRaw(r[1].ToDecimalRaw()), C("-2"));
  EXPECT_TRUE(r[2].IsNull());
  EXPECT_EQ(Figuur("Voorraad"), C("10"));

  int nr = 0;
  const QString onbepaald = Mut().Locaties_GeefOmschrijvingOnbepaaldeLocatie(nr);
  EXPECT_GT(nr, 0);
  // The location already exists after the call above, and checking again must not add a second
  // one.
  Mut().Locaties_CheckOpBestaanOnbepaaldeLocatie();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Locatie WHERE onbepaaldelocatie = TRUE").ToInt64(), 1);
  // Created without a location, so the next call has something to fill in.
  const int zonder = NieuwArtikel("Zonder plek");
  Mut().Locaties_ForceLocatieBijArtikelen();
  EXPECT_EQ(Waarde("SELECT Locatie FROM Artikels WHERE Nummer = ?", {zonder}).ToText(), onbepaald);
  // The location is passed by number but stored on the article by its description.
  Mut().Location_SetStandardLocationForArticle(zonder, locB);
  EXPECT_EQ(Waarde("SELECT Locatie FROM Artikels WHERE Nummer = ?", {zonder}).ToText(), "Winkel");

  // The two quantities differ on purpose: the 4.5 read back below shows which of them ends up in
  // scancount.
  Mut().RegistreerVoorraadinventarisatieMutatie(art, "2026-12-19", C("4.5"), C("5"), locA, "Jan", "scan", C("0"),
                                                false);
  EXPECT_EQ(Waarde("SELECT scancount FROM voorraadinvent WHERE scanarticle = ?", {art}).ToDouble(), 4.5);
}

TEST_P(StockMutations, TheStockRowRepairs) {
  const QDateTime mei(QDate(2030, 5, 1), QTime(0, 0));
  // This article has articletype 1 and may keep its best-before dates, while the fixture's article
  // may not. Its standard location is "Winkel", which is locB.
  const int vers = NieuwArtikel("Melk", {{"articletype", 1}, {"Locatie", QString("Winkel")}});
  Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal, tht) VALUES (?, ?, 4, ?), (?, ?, 4, ?)",
               {art, locA, mei, vers, locA, mei});
  Mut().Locaties_VerwijderTHTUitVoorradenNietTHTArtikelen();
  EXPECT_TRUE(Waarde("SELECT tht FROM artikelvoorraad WHERE artikelnr = ?", {art}).IsNull());
  EXPECT_FALSE(Waarde("SELECT tht FROM artikelvoorraad WHERE artikelnr = ?", {vers}).IsNull());

  // Each repair starts from an empty table, so rows of the previous one cannot affect its counts.
  Db().Execute("DELETE FROM artikelvoorraad");
  Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, NULL, 3)", {vers});
  Mut().Locaties_StandaardArtikelLocatieToekennenAanVoorradenZonder();
  EXPECT_EQ(Waarde("SELECT locatie FROM artikelvoorraad WHERE artikelnr = ?", {vers}).ToInt64(), locB);

  Db().Execute("DELETE FROM artikelvoorraad");
  // Three rows with the same article, location and date, which must merge into one of 1 + 2 + 3 =
  // 6.
  for (const char* n : {"1", "2", "3"})
    Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal, tht) VALUES (?, ?, ?, ?)",
                 {vers, locB, TDbValue::Decimal(C(n).Raw()), mei});
  // This pair adds up to zero, and a merged row of zero is not kept.
  Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, ?, 2), (?, ?, -2)",
               {vers, locA, vers, locA});
  Db().Execute("INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) VALUES (?, NULL, 2), (?, NULL, 2)",
               {art, art});
  Mut().Locaties_ArtikelVoorraadOntdubbelen();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikelvoorraad WHERE artikelnr = ? AND locatie = ?", {vers, locB}).ToInt64(),
            1);
  EXPECT_EQ(Waarde("SELECT aantal FROM artikelvoorraad WHERE artikelnr = ? AND locatie = ?", {vers, locB}).ToDouble(),
            6.0);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikelvoorraad WHERE artikelnr = ? AND locatie = ?", {vers, locA}).ToInt64(),
            0)
      << "2 and -2 disappear";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikelvoorraad WHERE artikelnr = ?", {art}).ToInt64(), 2)
      << "rows without a location stay";
}

TEST_P(StockMutations, CanEditRecordTriesTheRow) {
  TMBTable artikelen;
  artikelen.SetTableName("Artikels");
  artikelen.Open();
  ASSERT_TRUE(artikelen.Locate("Nummer", {art}));
  // Asking must not change the table's state: it stays in browse here, and an edit that is already
  // open stays open below.
  EXPECT_TRUE(Mut().CanEditRecord(artikelen));
  EXPECT_EQ(artikelen.State(), dsBrowse);
  artikelen.Edit();
  EXPECT_TRUE(Mut().CanEditRecord(artikelen));
  EXPECT_EQ(artikelen.State(), dsEdit);
  artikelen.Cancel();
  // What follows needs a lock on a single row, which SQLite does not have.
  if (GetParam() != dePostgreSQL)
    return;
  // The clone is a second connection with its own transaction, and so plays the other workstation.
  auto ander = Db().Clone();
  ander->StartTransaction();
  ander->Execute("SELECT Nummer FROM Artikels WHERE Nummer = ? FOR UPDATE", {art});
  EXPECT_FALSE(Mut().CanEditRecord(artikelen)) << "held by another workstation";
  ander->Rollback();
  EXPECT_TRUE(Mut().CanEditRecord(artikelen));
}

TEST_P(StockMutations, ARowHeldByAnotherWorkstationQueuesTheChange) {
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "one writer holds the whole file on this engine: a second one waits instead";
  Rij(C("10"), locA);
  auto ander = Db().Clone();
  ander->StartTransaction();
  ander->Execute("SELECT Nummer FROM Artikels WHERE Nummer = ? FOR UPDATE", {art});
  QElapsedTimer tijd;
  tijd.start();
  EXPECT_FALSE(Levering(C("2"), locA));
  // The module has to give up at once on a locked row. Waiting would freeze this test, since the
  // lock is released further down in the same thread.
  EXPECT_LT(tijd.elapsed(), 2000) << "no waiting for the lock";
  EXPECT_EQ(Wachtrij(), 1);
  {
    // Inside a caller's transaction the caller's work goes on afterwards.
    TDbTransaction tx(Db());
    EXPECT_FALSE(Levering(C("1"), locA));
    // In PostgreSQL a failed statement makes the rest of its transaction unusable until a
    // savepoint is restored. This update succeeds only if the module cleaned up after the refused
    // lock. It skips the held article, whose row would block it.
    Db().Execute("UPDATE Artikels SET Omschrijving = 'Tulp' WHERE Nummer <> ?", {art});
    tx.Commit();
  }
  EXPECT_EQ(Wachtrij(), 2);
  // While the lock lasts the worker applies nothing and leaves both rows waiting.
  EXPECT_EQ(Mut().VoorraadQueueVerwerken(), 0);
  ander->Rollback();
  // After the release both deliveries are applied in the order they arrived: 10 - 2 - 1 = 7.
  EXPECT_EQ(Mut().VoorraadQueueVerwerken(), 2);
  EXPECT_EQ(Figuur("Voorraad"), C("7"));
  EXPECT_EQ(Log(), (QStringList{"-2/-", "-1/-"}));
}

// Runs the fixture's tests once for each engine. GetParam tells them which one is active, and
// those that need row locks use it to stop early on SQLite.
BREVANTO_ON_BOTH_ENGINES(StockMutations);

}  // namespace
