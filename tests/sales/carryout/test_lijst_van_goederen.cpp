// The list of goods of a partial delivery or invoice, and the writes of a
// document run around it (counters, notes, delivered quantities with their
// stock, status, address check), on an administration of real size on both
// engines.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbError.h"
#include "sales/U_LijstVanGoederen.h"
#include "sales/U_VerkoopUitvoeren.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "sales/support/U_VerkoopTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using namespace brevanto;

namespace {

using test::C;

using test::Dec;

// The fixture adds two short helpers to the sales bench. Each case makes its own sale, lets the
// list or the booking functions work on it, and then reads the rows back with SQL, so the asserts
// see what was stored and not what the list still holds in memory.
class LijstVanGoederen : public test::TVerkoopBenchTest {
 protected:
  void TearDown() override {
    // Two cases switch this setting on and leave it on. It is switched off here, because TearDown
    // also runs after a case that stopped at an ASSERT. A reset at the end of the case itself
    // would then be skipped and later lists would start at "0".
    InstellingNrOpslaanBool(tInstellingNr::Common_AmountNullOnInput, QString(), false);
    TVerkoopBenchTest::TearDown();
  }
  int Verkoop(const char* type) { return test::NieuweVerkoop(Dm(), type); }
  // Takes the number of a sale line, not of a sale or an article.
  Currency Geleverd(int regel) { return Dec(Waarde("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = ?", {regel})); }
};

TEST_P(LijstVanGoederen, TheDeliveryListShowsWhatIsLeftToDeliverAndStartsFull) {
  const int nr = Verkoop("Bestelling");
  // Regel takes article, quantity and quantity delivered, the last being nil when left out. So 5
  // with 2 delivered leaves 3, the untouched 3 stays 3, and the negative line stays -2 instead of
  // being cut off at nil.
  Regel(artikelen[0], "5", "2");
  Regel(artikelen[1], "3");
  Regel(artikelen[2], "-2");
  TLijstVanGoederen lijst;
  lijst.SetDecimaalteken(QLatin1Char(','));
  lijst.MaakLijstVanTeLeverenGoederen(Db(), nr);
  ASSERT_EQ(lijst.rowCount(), 3);
  EXPECT_EQ(lijst.columnCount(), 8);
  // Keyed by article, so that the case does not depend on the order in which the list returns its
  // rows.
  QMap<int, QString> teLeveren;
  QMap<int, QString> deel;
  for (int i = 0; i < 3; ++i) {
    teLeveren[lijst.Regels()[i].Artikelnr] = lijst.data(lijst.index(i, TLijstVanGoederen::kTeLeveren)).toString();
    deel[lijst.Regels()[i].Artikelnr] = lijst.data(lijst.index(i, TLijstVanGoederen::kDeel)).toString();
    EXPECT_FALSE(lijst.Regels()[i].Omschrijving.isEmpty());
  }
  EXPECT_EQ(teLeveren[artikelen[0]], "3");
  EXPECT_EQ(teLeveren[artikelen[1]], "3");
  EXPECT_EQ(teLeveren[artikelen[2]], "-2");
  // Starting full means that the typed column equals the column of what is left for each row, the
  // negative one included.
  EXPECT_EQ(deel, teLeveren);
  EXPECT_TRUE(lijst.HeeftIetsTeLeveren());
  // Only column 5 takes a value.
  EXPECT_TRUE(lijst.flags(lijst.index(0, TLijstVanGoederen::kDeel)) & Qt::ItemIsEditable);
  EXPECT_FALSE(lijst.flags(lijst.index(0, TLijstVanGoederen::kTeLeveren)) & Qt::ItemIsEditable);
  // The model has to refuse the write itself. The missing edit flag only keeps a view from opening
  // an editor, while setData can be called by any code.
  EXPECT_FALSE(lijst.setData(lijst.index(0, TLijstVanGoederen::kTeLeveren), "1"));
  EXPECT_EQ(lijst.headerData(TLijstVanGoederen::kDeel, Qt::Horizontal).toString(), "Deellevering");

  // With quantities at nil on input every row starts at "0" and nothing is
  // chosen until a quantity is typed.
  InstellingNrOpslaanBool(tInstellingNr::Common_AmountNullOnInput, QString(), true);
  lijst.MaakLijstVanTeLeverenGoederen(Db(), nr);
  for (const rGoederenRegel& g : lijst.Regels())
    EXPECT_EQ(g.Deel, "0");
  // The scope must know of the message before the call that shows it. With each row at "0"
  // IetsTeLeveren answers false with message 7034, and one row set to "1" is enough to turn the
  // answer around.
  scope->AcceptInformation(7034);
  EXPECT_FALSE(IetsTeLeveren(lijst, "Afleveringsbon"));
  EXPECT_TRUE(scope->Shown(7034));
  lijst.setData(lijst.index(1, TLijstVanGoederen::kDeel), "1");
  EXPECT_TRUE(IetsTeLeveren(lijst, "Afleveringsbon"));

  // A sale that does not exist has no rows.
  lijst.MaakLijstVanTeLeverenGoederen(Db(), -1);
  EXPECT_EQ(lijst.rowCount(), 0);
}

TEST_P(LijstVanGoederen, TheInvoiceListTakesTheDeliveredOrTheUndeliveredQuantities) {
  const int nr = Verkoop("Bestelling");
  // The two lines tell the modes apart. Of 5 with 2 delivered and 4 with none, the delivered
  // quantities are 2 and 0 and the undelivered ones 3 and 4. The third argument of the list
  // chooses: false for delivered, true for undelivered.
  const int r1 = Regel(artikelen[0], "5", "2");
  Regel(artikelen[1], "4");
  TLijstVanGoederen lijst;
  ASSERT_TRUE(lijst.MaakLijstVanTeFacturerenGoederen(Db(), nr, false, otFactuur));
  ASSERT_EQ(lijst.rowCount(), 2);
  QMap<int, Currency> kolom4;
  for (const rGoederenRegel& g : lijst.Regels())
    kolom4[g.Nummer] = g.TeLeveren;
  EXPECT_EQ(kolom4[r1], C("2"));
  // A QMap gives its values in the order of its keys, so this expects the line made first to have
  // the lower number. The line without deliveries stays in the list with 0 and is not dropped.
  EXPECT_EQ(kolom4.values(), (QList<Currency>{C("2"), C("0")}));
  EXPECT_EQ(lijst.headerData(TLijstVanGoederen::kTeLeveren, Qt::Horizontal).toString(), "Te factureren");

  ASSERT_TRUE(lijst.MaakLijstVanTeFacturerenGoederen(Db(), nr, true, otFactuur));
  QList<Currency> nietGeleverd;
  for (const rGoederenRegel& g : lijst.Regels())
    nietGeleverd << g.TeLeveren;
  // No map here: the rows are compared in the order of the list itself.
  EXPECT_EQ(nietGeleverd, (QList<Currency>{C("3"), C("4")}));

  // Nil on input leaves the till receipt's list full.
  InstellingNrOpslaanBool(tInstellingNr::Common_AmountNullOnInput, QString(), true);
  // The same sale and mode give two outcomes under this setting. The invoice starts with nothing
  // chosen, while the till receipt starts with 3 + 4 = 7.
  ASSERT_TRUE(lijst.MaakLijstVanTeFacturerenGoederen(Db(), nr, true, otFactuur));
  EXPECT_FALSE(lijst.HeeftIetsTeLeveren());
  ASSERT_TRUE(lijst.MaakLijstVanTeFacturerenGoederen(Db(), nr, true, otKassabon));
  EXPECT_EQ(lijst.DeelAantal(0) + lijst.DeelAantal(1), C("7"));

  // A subscription sale invoices its whole quantities.
  Db().Execute("UPDATE Verkoophandelingen SET hassubscription = TRUE WHERE Nummer = ?", {nr});
  // Passing false gave 2 and 0 above. With the subscription flag the same call gives 5 + 4 = 9,
  // delivered or not. Nil on input is still switched on at this point, so the 9 in the typed
  // column also shows that a subscription sale starts full in spite of it.
  ASSERT_TRUE(lijst.MaakLijstVanTeFacturerenGoederen(Db(), nr, false, otFactuur));
  EXPECT_EQ(lijst.Regels()[0].TeLeveren + lijst.Regels()[1].TeLeveren, C("9"));
  EXPECT_EQ(lijst.DeelAantal(0) + lijst.DeelAantal(1), C("9"));

  // A sale without lines, or without a number, has no invoice list.
  const int leeg = Verkoop("Bestelling");
  // The list still holds the two rows of the sale before. A refused sale must clear them, or the
  // window would show goods of another sale.
  EXPECT_FALSE(lijst.MaakLijstVanTeFacturerenGoederen(Db(), leeg, true, otFactuur));
  EXPECT_EQ(lijst.rowCount(), 0);
  EXPECT_FALSE(lijst.MaakLijstVanTeFacturerenGoederen(Db(), -1, true, otFactuur));
}

TEST_P(LijstVanGoederen, TheQuantityWindowsChangeIsReadBackIntoColumnFourAndColumnFiveKeepsItsText) {
  const int nr = Verkoop("Bestelling");
  const int r = Regel(artikelen[0], "5");
  TLijstVanGoederen lijst;
  lijst.MaakLijstVanTeLeverenGoederen(Db(), nr);
  lijst.DeelZetten(0, "2");
  // Written straight to the table, so the list in memory knows nothing of it until the row is read
  // again.
  Db().Execute("UPDATE Verkoop SET Aantal = 8 WHERE Nummer = ?", {r});
  // Reading again takes the new quantity, 8 with nothing delivered, but leaves the typed "2"
  // alone. A user who has already chosen a part must not lose it.
  ASSERT_TRUE(lijst.RegelOpnieuwLezen(Db(), 0));
  EXPECT_EQ(lijst.Regels()[0].TeLeveren, C("8"));
  EXPECT_EQ(lijst.Regels()[0].Deel, "2");
  Db().Execute("DELETE FROM Verkoop WHERE Nummer = ?", {r});
  // False tells the caller that the line no longer exists.
  EXPECT_FALSE(lijst.RegelOpnieuwLezen(Db(), 0));
}

TEST_P(LijstVanGoederen, ADeliveryNoteOfThreeOfFiveBooksThreeDeliveredAndPassesOverALineGoneMeanwhile) {
  const int nr = Verkoop("Bestelling");
  const int art = artikelen[0];
  const int r1 = Regel(art, "5");
  const int r2 = Regel(artikelen[1], "2");
  const int r3 = Regel(artikelen[2], "4");
  // New lines reach the stock figures through a queue. It is emptied before the starting values
  // are read, so that GeplandUitgaand already counts the 5 of this line. Otherwise the differences
  // below would mix the line's own booking with that of its delivery.
  QueueLeeg();
  const Currency voorraad = Artikel(art, "Voorraad");
  const Currency gepland = Artikel(art, "GeplandUitgaand");
  const Currency log = Dec(Waarde("SELECT SUM(mutatie) FROM voorraadmutaties WHERE artikelnr = ?", {art}));
  TLijstVanGoederen lijst;
  lijst.MaakLijstVanTeLeverenGoederen(Db(), nr);
  // Rows are found by line number because their order is not assumed. The list starts full, so r2
  // has to be set to "0" explicitly to stay undelivered, and r3 keeps its 4.
  for (int i = 0; i < lijst.rowCount(); ++i) {
    if (lijst.Regels()[i].Nummer == r1)
      lijst.DeelZetten(i, "3");
    if (lijst.Regels()[i].Nummer == r2)
      lijst.DeelZetten(i, "0");
  }
  // Deleted after the list was made: the list now asks for 4 of a line that is gone. The booking
  // has to skip that row and still write the others.
  Db().Execute("DELETE FROM Verkoop WHERE Nummer = ?", {r3});

  NaDocumentBoeken(Db(), nr, otAfleveringsbon, QString(), &lijst);
  EXPECT_EQ(Geleverd(r1), C("3"));
  EXPECT_EQ(Geleverd(r2), C("0"));
  // QueueLeeg is not called after the booking, so an empty queue shows that the booking worked off
  // its own stock changes.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM voorraadqueue").ToInt64(), 0);
  EXPECT_EQ(Artikel(art, "Voorraad"), voorraad - C("3"));
  // What is delivered is no longer planned to leave. The 3 come off the stock and off the planned
  // quantity alike, and 2 of this line stay planned. The sum of the mutation log has to move by
  // the same 3, or stock and log would drift apart.
  EXPECT_EQ(Artikel(art, "GeplandUitgaand"), gepland - C("3"));
  EXPECT_EQ(Dec(Waarde("SELECT SUM(mutatie) FROM voorraadmutaties WHERE artikelnr = ?", {art})), log - C("3"));

  // The list of the next delivery note holds what is left.
  lijst.MaakLijstVanTeLeverenGoederen(Db(), nr);
  for (const rGoederenRegel& g : lijst.Regels())
    if (g.Nummer == r1)
      EXPECT_EQ(g.TeLeveren, C("2"));
}

TEST_P(LijstVanGoederen, AQuoteDeliveredBooksNoStock) {
  const int nr = Verkoop("Prijsofferte");
  const int art = artikelen[3];
  const int r = Regel(art, "5");
  const Currency voorraad = Artikel(art, "Voorraad");
  TLijstVanGoederen lijst;
  lijst.MaakLijstVanTeLeverenGoederen(Db(), nr);
  // Called directly, without the counter and notes that belong to a whole document run. The list
  // is still full, so all 5 are marked delivered. For a quote only the line changes and the
  // article's stock stays as it was.
  GeleverdeAantallenBijwerken(Db(), lijst);
  EXPECT_EQ(Geleverd(r), C("5"));
  EXPECT_EQ(Artikel(art, "Voorraad"), voorraad);
}

TEST_P(LijstVanGoederen, CountersRaiseByOneAndAreReadBackAlsoThroughAHeaderInEdit) {
  const int nr = Verkoop("Bestelling");
  // The function returns the number after raising, so the first document of a sale gets 1. Each
  // kind counts in its own column: two confirmations leave the picklist and the delivery note
  // still at 1.
  EXPECT_EQ(DocumentVolgnummerOphogen(Db(), nr, otOrderbevestiging), 1);
  EXPECT_EQ(DocumentVolgnummerOphogen(Db(), nr, otOrderbevestiging), 2);
  EXPECT_EQ(DocumentVolgnummerOphogen(Db(), nr, otPicklijst), 1);
  EXPECT_EQ(DocumentVolgnummerOphogen(Db(), nr, otAfleveringsbon), 1);
  // These kinds have no counter, and -1 tells the caller that there is no number to use.
  for (TVerkoopdocumentType s : {otPrijsofferte, otGroupedPicklist, otArticleGroupedPicklist, otFactuur, otKassabon})
    EXPECT_EQ(DocumentVolgnummerOphogen(Db(), nr, s), -1) << int(s);

  TMBTable& h = *Dm().Verkoophandelingen_Table;
  h.Refresh();
  ASSERT_TRUE(h.Locate("Nummer", {nr}));
  // The header is left in edit with a project name that is not yet posted. Raising the counter
  // must save that edit first and then raise: the name is kept, the counter goes from 2 to 3, and
  // the delivery note's counter stays 1. Posting the old record afterwards could write an old
  // counter back.
  h.Edit();
  h.FieldByName("Projectnaam").SetAsString("Tuin");
  EXPECT_EQ(DocumentVolgnummerOphogen(Db(), nr, otOrderbevestiging), 3);
  EXPECT_EQ(h.State(), dsBrowse);
  EXPECT_EQ(Waarde("SELECT Orderbevnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64(), 3);
  EXPECT_EQ(Waarde("SELECT Projectnaam FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToText(), "Tuin");
  EXPECT_EQ(Waarde("SELECT Afleverbonnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64(), 1);
}

TEST_P(LijstVanGoederen, TwoWorkstationsRaisingOneSalesCounterAtOnceNeverGetOneNumberTwice) {
  const int nr = Verkoop("Bestelling");
  constexpr int kPerWerkplek = 25;
  QList<int> nummers[2];
  QString fouten[2];
  std::vector<std::unique_ptr<TDbConnection>> verbindingen;
  // Each thread gets a connection of its own, cloned before the threads start. A workstation also
  // has its own, and only separate connections compete for the row in the database.
  verbindingen.push_back(Db().Clone());
  verbindingen.push_back(Db().Clone());
  std::vector<std::thread> werkplekken;
  for (int w = 0; w < 2; ++w)
    werkplekken.emplace_back([&, w] {
      // An exception that leaves a std::thread ends the whole test program, so its text is kept
      // for the main thread to assert on. Each thread writes only to its own list and string,
      // which therefore need no lock.
      try {
        for (int i = 0; i < kPerWerkplek; ++i)
          nummers[w] << DocumentVolgnummerOphogen(*verbindingen[w], nr, otOrderbevestiging);
      } catch (const std::exception& e) {
        fouten[w] = QString::fromUtf8(e.what());
      }
    });
  // The lists may be read only after both threads have been joined.
  for (std::thread& t : werkplekken)
    t.join();
  EXPECT_EQ(fouten[0], "");
  EXPECT_EQ(fouten[1], "");
  QList<int> alle = nummers[0] + nummers[1];
  std::sort(alle.begin(), alle.end());
  QList<int> verwacht;
  for (int i = 1; i <= 2 * kPerWerkplek; ++i)
    verwacht << i;
  // Two times 25 raises must give exactly 1 to 50. A number handed out twice shows up as a
  // duplicate and a lost raise as a gap. Which thread got which number does not matter, hence the
  // sorting.
  EXPECT_EQ(alle, verwacht);
  EXPECT_EQ(Waarde("SELECT Orderbevnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64(), 2 * kPerWerkplek);
}

TEST_P(LijstVanGoederen, ACommentIsAppendedToTheNotesOfAPicklistButNotOfAQuote) {
  const int nr = Verkoop("Bestelling");
  Db().Execute("UPDATE Verkoophandelingen SET Aantekeningen = 'Oud' WHERE Nummer = ?", {nr});
  NaDocumentBoeken(Db(), nr, otPicklijst, "Eerst bellen\nAchterom", nullptr);
  const QString streep(41, QLatin1Char('='));
  const QString verwacht =
      AantekeningenMetCommentaar("Oud", otPicklijst, QDate::currentDate(), "Eerst bellen\nAchterom");
  EXPECT_EQ(Waarde("SELECT Aantekeningen FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToText(), verwacht);
  // The expected text comes from the function under test, so its layout is pinned down separately
  // here: the old notes, an empty line, a rule of 41 signs, the kind with its date, the rule again
  // and the comment. Lines are parted by \r, and the \n of the comment is turned into \r as well.
  EXPECT_TRUE(verwacht.startsWith("Oud\r\r" + streep + "\rPicklijst - ")) << verwacht.toStdString();
  EXPECT_TRUE(verwacht.endsWith("\r" + streep + "\rEerst bellen\rAchterom")) << verwacht.toStdString();
  NaDocumentBoeken(Db(), nr, otPrijsofferte, "Niet bewaard", nullptr);
  // A comment of only spaces counts as none, even for a kind that does keep comments.
  NaDocumentBoeken(Db(), nr, otAfleveringsbon, "  ", nullptr);
  EXPECT_EQ(Waarde("SELECT Aantekeningen FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToText(), verwacht);
}

TEST_P(LijstVanGoederen, TheStatusAfterADocumentIsSetOnlyWhenSwitchedOnAndTheStatusExists) {
  const int nr = Verkoop("Bestelling");
  Db().Execute("INSERT INTO Status (Omschrijving) VALUES ('Bevestigd')");
  // The row just added is taken to have the highest number, which also makes status + 100 below a
  // number without a row.
  const int status = static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Status").ToInt64());
  SetSales_Common_StateOnConfirmation(status);
  SetSales_Common_Orders_StateSet(false);
  EXPECT_FALSE(StatusNaDocumentZetten(Db(), nr, otOrderbevestiging));
  SetSales_Common_Orders_StateSet(true);
  EXPECT_TRUE(StatusNaDocumentZetten(Db(), nr, otOrderbevestiging));
  EXPECT_EQ(Waarde("SELECT Status FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64(), status);
  // Already so: nothing to set.
  EXPECT_FALSE(StatusNaDocumentZetten(Db(), nr, otOrderbevestiging));
  // A kind without a status setting, and a status that does not exist.
  EXPECT_FALSE(StatusNaDocumentZetten(Db(), nr, otPrijsofferte));
  SetSales_Common_StateOnConfirmation(status + 100);
  // Cleared first, because a status that is already right returns false too. Only from an empty
  // status does the false below show that an unknown status is refused.
  Db().Execute("UPDATE Verkoophandelingen SET Status = NULL WHERE Nummer = ?", {nr});
  EXPECT_FALSE(StatusNaDocumentZetten(Db(), nr, otOrderbevestiging));
  SetSales_Common_Orders_StateSet(false);
}

TEST_P(LijstVanGoederen, TheAddressCheckNamesTheMissingAddress) {
  const int nr = Verkoop("Bestelling");
  int melding = 0;
  const qint64 klant = Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64();
  // Makes sure that the customer has an invoice address, whatever the administration held for it.
  // High in Volgorde, it comes after the addresses that are there.
  Db().Execute("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde) VALUES ('K', ?, 'F', 99)",
               {klant});
  Db().Execute("UPDATE Verkoophandelingen SET Postadresnr = 1 WHERE Nummer = ?", {nr});
  for (TVerkoopdocumentType s : {otPrijsofferte, otAfleveringsbon, otFactuur, otExtraDocument})
    EXPECT_TRUE(AdresControleren(Db(), nr, s, &melding)) << int(s);
  // Only the sale's own post address is taken away. The confirmation and the delivery note miss
  // it, each with its own message, while the invoice looks at the customer's addresses and still
  // passes.
  Db().Execute("UPDATE Verkoophandelingen SET Postadresnr = NULL WHERE Nummer = ?", {nr});
  EXPECT_FALSE(AdresControleren(Db(), nr, otOrderbevestiging, &melding));
  EXPECT_EQ(melding, 7023);
  EXPECT_FALSE(AdresControleren(Db(), nr, otAfleveringsbon, &melding));
  EXPECT_EQ(melding, 7024);
  EXPECT_TRUE(AdresControleren(Db(), nr, otFactuur, &melding));
  Db().Execute("DELETE FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND Adrestype IN ('F', 'P')",
               {klant});
  // With the customer's F and P addresses gone, the kinds that look at the customer fail as well,
  // under a third number.
  EXPECT_FALSE(AdresControleren(Db(), nr, otKassabon, &melding));
  EXPECT_EQ(melding, 7022);
}

TEST_P(LijstVanGoederen, ASaleHeldByAnotherWorkstationBooksNoDeliveries) {
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "SQLite's second writer waits for the first; the row lock is the server's";
  const int nr = Verkoop("Bestelling");
  const int r = Regel(artikelen[0], "5");
  TLijstVanGoederen lijst;
  lijst.MaakLijstVanTeLeverenGoederen(Db(), nr);
  auto ander = Db().Clone();
  ander->StartTransaction();
  // The open transaction keeps the row locked until the rollback. Both connections are used by
  // this one thread, so a call that waited for the lock without a limit would never return.
  ander->Execute("SELECT Nummer FROM Verkoophandelingen WHERE Nummer = ? FOR UPDATE", {nr});
  try {
    // Both a comment and a full list are passed, so the last two asserts can show that neither the
    // notes nor the deliveries were written in part.
    NaDocumentBoeken(Db(), nr, otAfleveringsbon, "Opmerking", &lijst);
    ADD_FAILURE() << "booked under another workstation's lock";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeLocked);
  }
  // A counter waits a moment for the sale, then reports it busy.
  try {
    DocumentVolgnummerOphogen(Db(), nr, otAfleveringsbon);
    ADD_FAILURE() << "a counter raised under another workstation's lock";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeLocked);
  }
  // The holder of the lock may raise the counter itself. Getting 1 shows that the refused attempt
  // above used up no number.
  EXPECT_EQ(DocumentVolgnummerOphogen(*ander, nr, otAfleveringsbon), 1);
  ander->Rollback();
  EXPECT_EQ(Geleverd(r), C("0"));
  EXPECT_TRUE(Waarde("SELECT Aantekeningen FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, LijstVanGoederen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// The editor's rules, without a database.
TEST(LijstVanGoederenInvoer, KeysAndTheLimitsOfColumnFive) {
  // The decimal sign is passed in and not taken from the system. With a comma the point is refused
  // as a key, and QChar(8), the backspace, has to pass or typing could not be corrected.
  const QChar komma(',');
  for (QChar t : {QChar('0'), QChar('9'), komma, QChar('-'), QChar(8)})
    EXPECT_TRUE(TLijstVanGoederen::ToetsToegestaan(t, komma)) << int(t.unicode());
  for (QChar t : {QChar('a'), QChar('.'), QChar(' '), QChar('+'), QChar('e')})
    EXPECT_FALSE(TLijstVanGoederen::ToetsToegestaan(t, komma)) << int(t.unicode());
  struct rGeval {
    const char* tekst;
    const char* kolom4;
    const char* uit;
  };
  // A quantity must lie between nil and column four, on the side of its sign. So 7 of 5 becomes 5
  // and -1 of 5 becomes 0, while -3 of -2 becomes -2 and 1 of -2 becomes 0. Half-typed text such
  // as "", "-" and "1," is left alone so that typing can go on. Text that is no number becomes 0.
  const rGeval gevallen[] = {
      {"3", "5", "3"},   {"7", "5", "5"},    {"-1", "5", "0"},    {"2,5", "5", "2,5"}, {"", "5", ""},
      {"-", "5", "-"},   {"--1", "5", "0"},  {"1,2,3", "5", "0"}, {"abc", "5", "0"},   {"5", "5", "5"},
      {"1,", "5", "1,"}, {"-3", "-2", "-2"}, {"1", "-2", "0"},    {"-1", "-2", "-1"},  {"-2", "-2", "-2"},
      {"0", "0", "0"},   {"1", "0", "0"},    {"2.5", "5", "2.5"}, {"6.5", "5", "5"},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(TLijstVanGoederen::DeelBegrenzen(g.tekst, C(g.kolom4), komma), g.uit) << g.tekst << " / " << g.kolom4;
  EXPECT_EQ(TLijstVanGoederen::AantalLezen("2,5", komma), C("2.5"));
  // Text with a point is read too, although the key is refused, since text can arrive by other
  // ways than typing. Empty or unreadable text counts as nil.
  EXPECT_EQ(TLijstVanGoederen::AantalLezen("2.5", komma), C("2.5"));
  EXPECT_EQ(TLijstVanGoederen::AantalLezen("", komma), C("0"));
  EXPECT_EQ(TLijstVanGoederen::AantalLezen("x", komma), C("0"));
  EXPECT_EQ(TLijstVanGoederen::AantalTekst(C("-2.25"), komma), "-2,25");
}

TEST(VerkoopUitvoerenSoorten, EveryKindHasItsRowWithItsCounterCheckAndStatus) {
  // The kinds are numbered without gaps and each row must carry its own number. A kind added in
  // the enumeration but not at the same place in the table would otherwise get its neighbour's
  // counter and address check.
  for (int i = otPrijsofferte; i <= otExtraDocument; ++i)
    EXPECT_EQ(DocumentSoort(static_cast<TVerkoopdocumentType>(i)).Soort, i);
  QStringList tellers;
  for (int i = otPrijsofferte; i <= otExtraDocument; ++i)
    if (const char* t = DocumentSoort(static_cast<TVerkoopdocumentType>(i)).Teller)
      tellers << QString::number(i) + "=" + t;
  // Comparing the whole list also shows that the kinds not named here have no counter.
  EXPECT_EQ(tellers, (QStringList{"1=Orderbevnr", "2=Lijstbestnr", "5=Afleverbonnr"}));
  EXPECT_EQ(DocumentSoort(otAfleveringsbon).Controle, tAdresControle::Afleveradres);
  EXPECT_EQ(DocumentSoort(otArticleGroupedPicklist).Controle, tAdresControle::Klantadres);
  EXPECT_EQ(DocumentSoort(otGroupedPicklist).Controle, tAdresControle::Postadres);
  EXPECT_EQ(QString(DocumentSoort(otKassaFactuur).Printer), "Sales_Invoice_Printer");
  EXPECT_EQ(DocumentSoort(otKassabon).Kopieen, nullptr);
  EXPECT_TRUE(MaaktFactuur(otKassabon));
  EXPECT_FALSE(MaaktFactuur(otCopieFactuur));
  EXPECT_TRUE(HeeftLeverlijst(otGroupedPicklist));
  EXPECT_FALSE(HeeftLeverlijst(otArticleGroupedPicklist));
  // The window's caption names the kind where the window makes it; the
  // kinds only other callers make keep the window's own name.
  QStringList bijschriften;
  for (int i = otPrijsofferte; i <= otExtraDocument; ++i) {
    const char* b = DocumentSoort(static_cast<TVerkoopdocumentType>(i)).Bijschrift;
    bijschriften << (b ? QString::fromLatin1(b) : QStringLiteral("-"));
  }
  // The place in this list is the number of the kind, and "-" stands for a null caption. Two kinds
  // may share a caption, as the picklist and the grouped picklist do.
  EXPECT_EQ(bijschriften, (QStringList{"Prijsofferte", "Orderbevestiging", "Picklijst", "Picklijst", "-",
                                       "Afleveringsbon", "Factuur", "-", "-", "-", "Factuur", "-"}));
}

}  // namespace
