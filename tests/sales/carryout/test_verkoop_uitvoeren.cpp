// Carrying out a sale into its documents, end to end through the print data
// module and the shipped templates, on an administration of real size on
// both engines: counters, delivered quantities and invoices with their
// stock, the archive, the capture queue of the test print system read back
// with pdftotext, and the merged RTF read by LibreOffice.
#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_Factureren.h"
#include "sales/U_VerkoopUitvoeren.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "sales/support/U_VerkoopTest.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLibreOffice.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

using test::C;

using test::Dec;

// Each case runs a whole carry-out: a sale is made current, TVerkoopUitvoeren makes the document
// from it, and the result is read back from the tables, the archive folder or the printed job.
// SetUp supplies what such a run needs, a print module and templates inside the administration,
// and TearDown takes them down in reverse.
class VerkoopUitvoeren : public test::TVerkoopBenchTest {
 protected:
  void SetUp() override {
    TVerkoopBenchTest::SetUp();
    // An ASSERT that fails in the base class only leaves that function. Without this check the
    // set-up would go on with an administration that may not be there.
    if (HasFatalFailure())
      return;
    print = std::make_unique<TDataMod_Print>();
    // Only the print module's pauses between its steps are skipped; the
    // merge, archive and print run as they do for a user.
    TDataMod_Print::TestHook().opWachten = [](int) {};
    // The shipped templates in the administration's documents folder.
    const QString map = admin->Folder() + QStringLiteral("/documents/nl");
    QDir().mkpath(map);
    // The files are copied into the administration's own folder, so a case can add or replace
    // templates without touching the shipped ones.
    for (const char* naam : {"orderbevestiging.rtf", "afleveringsbon.rtf", "factuur.rtf", "picklijst.rtf"})
      QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/") + naam), map + QLatin1Char('/') + naam);
    // The setting holds [admin_path] where the administration's folder belongs, so these paths
    // lead to the copies made above.
    InstellingOpslaan("Sales_Confirmation_BasicFile", "[admin_path]/documents/nl/orderbevestiging.rtf");
    InstellingOpslaan("Sales_Deliverynote_BasicFile", "[admin_path]/documents/nl/afleveringsbon.rtf");
    InstellingOpslaan("Sales_Invoice_BasicFile", "[admin_path]/documents/nl/factuur.rtf");
    InstellingOpslaan("Sales_List_BasicFile", "[admin_path]/documents/nl/picklijst.rtf");
  }
  void TearDown() override {
    // The hook belongs to the class and outlives the print module. It is emptied here so that the
    // skipped pauses do not carry over into other tests, and the module goes before the base class
    // takes down the administration.
    TDataMod_Print::TestHook() = {};
    print.reset();
    TVerkoopBenchTest::TearDown();
  }
  // A new order of the current customer with its addresses and fixed
  // delivery and payment, current.
  int Order() {
    const int nr = test::NieuweVerkoop(Dm(), "Bestelling");
    const qint64 klant = Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64();
    // The address is added only when the customer has neither kind yet. Cases that make several
    // orders can meet the same customer again and would otherwise pile up addresses.
    if (Waarde("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND Adrestype IN "
               "('F', 'P')",
               {klant})
            .ToInt64() == 0)
      Db().Execute(
          "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat) VALUES ('K', ?, "
          "'F', 1, 'Molenweg 7')",
          {klant});
    Db().Execute("UPDATE Verkoophandelingen SET Postadresnr = 1 WHERE Nummer = ?", {nr});
    // The UPDATE goes past the table object, so it is refreshed before the sale is located. A run
    // takes the current record of this table as its sale; a case that makes more sales has to
    // locate the one it wants again.
    Dm().Verkoophandelingen_Table->Refresh();
    EXPECT_TRUE(Dm().Verkoophandelingen_Table->Locate("Nummer", {nr}));
    return nr;
  }
  QStringList Archief(TVerkoopdocumentType soort, int verkoop) {
    const qint64 klant = Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {verkoop}).ToInt64();
    // The folder follows from kind, customer and sale together. A folder that does not exist gives
    // an empty list, so "nothing archived" needs no separate check.
    return QDir(GeefArchiefMap(soort, static_cast<int>(klant), verkoop)).entryList(QDir::Files, QDir::Name);
  }

  std::unique_ptr<TDataMod_Print> print;
};

TEST_P(VerkoopUitvoeren, TwoOrderConfirmationsGetTwoNumbersAndAreArchived) {
  const int nr = Order();
  Regel(artikelen[0], "2");
  TVerkoopUitvoeren run(Db());
  // The kind must be set before GegevensZetten, which prepares the run for that kind from the
  // current sale.
  run.OrderType = otOrderbevestiging;
  run.GegevensZetten();
  EXPECT_EQ(run.Verkoophandelingnr, nr);
  ASSERT_TRUE(run.FaktuurAanmaken(atNietAfdrukken, {}, {}, {}, {}, true, false, {}, {}, {}));
  // The same run is used twice without preparing it again, and the second document must still get
  // the next number. atNietAfdrukken only leaves out the printing: counting and archiving go on.
  ASSERT_TRUE(run.FaktuurAanmaken(atNietAfdrukken, {}, {}, {}, {}, true, false, {}, {}, {}));
  EXPECT_EQ(Waarde("SELECT Orderbevnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64(), 2);
  const QString code = Waarde("SELECT Verkoopcode FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToText();
  const QStringList archief = Archief(otOrderbevestiging, nr);
  ASSERT_EQ(archief.size(), 2) << archief.join(", ").toStdString();
  // The names go on after the number, and the case does not rely on how the two sort, so either
  // order is accepted.
  EXPECT_TRUE(archief[0].startsWith(code + "-1 - ") || archief[1].startsWith(code + "-1 - "));
  EXPECT_TRUE(archief[0].startsWith(code + "-2 - ") || archief[1].startsWith(code + "-2 - "));
  // A preview writes nothing.
  ASSERT_TRUE(run.FaktuurAanmaken(atAfdrukvoorbeeld, {}, {}, {}, {}, true, false, {}, {}, {}));
  EXPECT_EQ(Waarde("SELECT Orderbevnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64(), 2);
}

TEST_P(VerkoopUitvoeren, ADeliveryNoteOfThreeOfFiveThenAnInvoiceOfTheRestMoveQuantitiesAndStock) {
  const int nr = Order();
  const int art = artikelen[0];
  // Read before the line exists, unlike the stock itself, which a new line does not change. Once
  // the queue is worked off, the planned quantity must be 5 higher.
  const Currency voorraad = Artikel(art, "Voorraad");
  const Currency gepland = Artikel(art, "GeplandUitgaand");
  const int regel = Regel(art, "5");
  QueueLeeg();
  EXPECT_EQ(Artikel(art, "GeplandUitgaand"), gepland + C("5"));

  TVerkoopUitvoeren run(Db());
  run.OrderType = otAfleveringsbon;
  run.GegevensZetten();
  ASSERT_EQ(run.Lijst.rowCount(), 1);
  // The prepared list starts at the full 5. Lowering it to 3 is what makes this a partial
  // delivery.
  run.Lijst.DeelZetten(0, "3");
  ASSERT_TRUE(run.FaktuurAanmaken(atNietAfdrukken, {}, {}, {}, {}, true, false, {}, {}, {}));
  QueueLeeg();
  EXPECT_EQ(Dec(Waarde("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = ?", {regel})), C("3"));
  EXPECT_EQ(Waarde("SELECT Afleverbonnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64(), 1);
  EXPECT_EQ(Artikel(art, "Voorraad"), voorraad - C("3"));
  // Of the 5 planned 3 have left, so 2 stay planned above the starting value.
  EXPECT_EQ(Artikel(art, "GeplandUitgaand"), gepland + C("2"));
  EXPECT_EQ(Archief(otAfleveringsbon, nr).size(), 1);

  // The invoice of the rest: the 2 not delivered leave the stock with it;
  // the 3 delivered stay on the sale to be invoiced.
  LaatsteFactuurnummerZetten(Db(), 100);
  TVerkoopUitvoeren factuur(Db());
  ASSERT_TRUE(factuur.VerkoopdocumentCreeren(otFactuur, false, false, {}, {}, {}, {}, false, {}));
  QueueLeeg();
  ASSERT_GE(factuur.GemaakteFactuur, 0);
  EXPECT_EQ(factuur.Factuurnummer, "101");
  EXPECT_EQ(Dec(Waarde("SELECT SUM(Aantal) FROM Factuurartikel WHERE FactuurReferentieNummer = ?",
                       {factuur.GemaakteFactuur})),
            C("2"));
  // The invoice takes its 2 off the line's quantity: 5 becomes 3, all of it delivered. Nothing is
  // left to deliver, but 3 are still to be invoiced.
  EXPECT_EQ(Dec(Waarde("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {regel})), C("3"));
  EXPECT_EQ(Dec(Waarde("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = ?", {regel})), C("3"));
  // The delivery note took 3 and the invoice the other 2, so 5 have left in all and nothing of
  // this sale is planned any more.
  EXPECT_EQ(Artikel(art, "Voorraad"), voorraad - C("5"));
  EXPECT_EQ(Artikel(art, "GeplandUitgaand"), gepland);
  EXPECT_EQ(Archief(otFactuur, nr).size(), 1);

  // Then the delivered 3, as the window prepares it: its list holds what
  // was delivered, and the line leaves the sale.
  TVerkoopUitvoeren geleverd(Db());
  geleverd.OrderType = otFactuur;
  geleverd.GegevensZetten();
  // With nothing undelivered left, the preparation chooses the delivered quantities by itself, and
  // the list offers those 3.
  EXPECT_FALSE(geleverd.NietGeleverdFactureren);
  // The number is already known while preparing. The check after the run makes sure that the
  // invoice really got this number.
  EXPECT_EQ(geleverd.Factuurnummer, "102");
  ASSERT_EQ(geleverd.Lijst.rowCount(), 1);
  EXPECT_EQ(geleverd.Lijst.Regels()[0].TeLeveren, C("3"));
  ASSERT_TRUE(geleverd.FaktuurAanmaken(atNietAfdrukken, {}, {}, {}, {}, true, false, {}, {}, {}));
  QueueLeeg();
  EXPECT_EQ(geleverd.Factuurnummer, "102");
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {nr}).ToInt64(), 0);
  // The 3 left the stock with the delivery note. Invoicing them must not take them off a second
  // time.
  EXPECT_EQ(Artikel(art, "Voorraad"), voorraad - C("5"));
  EXPECT_EQ(Artikel(art, "GeplandUitgaand"), gepland);
  EXPECT_EQ(Archief(otFactuur, nr).size(), 2);
}

TEST_P(VerkoopUitvoeren, InvoiceOneHundredAndThreeAfterOneHundredAndOneAndTwoIsPrintedAndReadByLibreOffice) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  // A queue that keeps its jobs takes the place of a printer. The invoice printer setting names
  // it, so that the job can be read back further on.
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Facturen"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  SetSales_Invoice_Printer(QStringLiteral("Facturen"));
  LaatsteFactuurnummerZetten(Db(), 100);
  QList<int> verkopen;
  for (int i = 0; i < 3; ++i) {
    verkopen << Order();
    // The last argument is the amount of the whole line including VAT, not a price per piece: the
    // total checked below counts 24.20 once, although the quantity is 2.
    Regel(artikelen[1], "2", "0", "24.20");
    Regel(artikelen[2], "3", "0", "1000");
  }
  QList<qint64> nummers;
  for (int verkoop : verkopen) {
    // The last order made is still the current one, so each sale has to be located again before
    // its run.
    ASSERT_TRUE(Dm().Verkoophandelingen_Table->Locate("Nummer", {verkoop}));
    TVerkoopUitvoeren run(Db());
    // The second argument is true for the last sale only, the one whose print job is awaited
    // below.
    ASSERT_TRUE(run.VerkoopdocumentCreeren(otFactuur, verkoop == verkopen.last(), false, {}, {}, {}, {}, false, {}));
    nummers << run.Factuurnummer.toLongLong();
  }
  EXPECT_EQ(nummers, (QList<qint64>{101, 102, 103}));
  EXPECT_EQ(LaatsteFactuurnummer(Db()), 103);
  const QStringList archief = Archief(otFactuur, verkopen.last());
  ASSERT_EQ(archief.size(), 1);
  // The name is the invoice number, three numbers joined by dashes and three joined by
  // underscores. The invoice number comes first, without the sale's code that order confirmations
  // start with.
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral(R"(^103 - \d+-\d+-\d+ - \d+_\d+_\d+\.rtf$)")).match(archief.first()).hasMatch())
      << archief.first().toStdString();
  // Printed on the capture queue.
  ASSERT_TRUE(test::WaitUntil([&] { return !cups.OntvangenJobs().isEmpty(); }, 30000));
  EXPECT_EQ(cups.JobGegevens(cups.OntvangenJobs().first()).wachtrij, QStringLiteral("Facturen"));

  const qint64 klant = Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {verkopen.last()}).ToInt64();
  // The file name is added without a separator, so this relies on the folder path ending in one.
  const QString kopie = GeefArchiefMap(otFactuur, static_cast<int>(klant), verkopen.last()) + archief.first();
  test::TLibreOffice lo;
  ASSERT_TRUE(lo.Ready());
  // LibreOffice turns the archived RTF into plain text. The checks then run on what a word
  // processor makes of the file, and not on raw RTF codes that could split a word.
  const QString tekst = lo.ToText(QStringLiteral("factuur.rtf"), test::ReadFile(kopie));
  EXPECT_TRUE(tekst.contains(QStringLiteral("103"))) << tekst.toStdString();
  const QString omschrijving = Waarde("SELECT Omschrijving FROM Artikels WHERE Nummer = ?", {artikelen[2]}).ToText();
  EXPECT_TRUE(tekst.contains(omschrijving)) << tekst.toStdString();
  // The lines' amounts, the VAT row and the totals to the cent: 24.20 and
  // 1,000.00 incl. 21 % VAT make 1,024.20, of which 177.75 VAT on 846.45.
  for (const char* bedrag : {"24.20", "1,000.00", "846.45", "177.75", "1,024.20", "21 %"})
    EXPECT_TRUE(tekst.contains(QString::fromLatin1(bedrag))) << bedrag << "\n" << tekst.toStdString();
}

TEST_P(VerkoopUitvoeren, AFailedDeliveryNoteBooksNoDeliveriesAndLeavesItsNumberUsed) {
  const int nr = Order();
  const int regel = Regel(artikelen[0], "5");
  const QString kapot = admin->Folder() + QStringLiteral("/documents/nl/kapot.rtf");
  QFile f(kapot);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The file exists and can be read but starts as a PDF, so the run gets as far as the merge
  // before it fails.
  f.write("%PDF-1.4\n1 0 obj << >> endobj\n%%EOF\n");
  f.close();
  InstellingOpslaan("Sales_Deliverynote_BasicFile", "[admin_path]/documents/nl/kapot.rtf");
  TVerkoopUitvoeren run(Db());
  run.OrderType = otAfleveringsbon;
  run.GegevensZetten();
  // A template that is no RTF: the merge's own error.
  scope->AcceptInformation(31970);
  // The outcome is judged by the message, the archive and the tables, and not by the return value.
  run.FaktuurAanmaken(atNietAfdrukken, {}, {}, {}, {}, true, false, {}, {}, {});
  EXPECT_TRUE(scope->Shown(31970));
  EXPECT_TRUE(Archief(otAfleveringsbon, nr).isEmpty());
  // Deliveries are booked only once the document is there, so a failed merge leaves the line at
  // nil.
  EXPECT_EQ(Dec(Waarde("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = ?", {regel})), C("0"));
  // The number is raised before the merge, because the document has to show it. A failed document
  // therefore leaves a gap, and the next one does not get the same number again.
  EXPECT_EQ(Waarde("SELECT Afleverbonnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64(), 1);
}

TEST_P(VerkoopUitvoeren, ASaleWithoutLinesMakesNothingAndSaysNothing) {
  Order();
  // The administration already has invoices, so the count is compared with its own starting value
  // and not with nil.
  const qint64 facturen = Waarde("SELECT COUNT(*) FROM Factuur").ToInt64();
  TVerkoopUitvoeren run(Db());
  EXPECT_FALSE(run.VerkoopdocumentCreeren(otFactuur, false, false, {}, {}, {}, {}, false, {}));
  // A sale without lines is not an error to the user: the call only answers false, and a dialog
  // here would hold up a run over many sales.
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Factuur").ToInt64(), facturen);
  EXPECT_EQ(run.GemaakteFactuur, -1);
}

TEST_P(VerkoopUitvoeren, ASaleHeldByAnotherWorkstationIsReportedBusyAndNothingIsMade) {
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "SQLite's second writer waits for the first; the row lock is the server's";
  const int nr = Order();
  const int regel = Regel(artikelen[0], "5");
  const qint64 facturen = Waarde("SELECT COUNT(*) FROM Factuur").ToInt64();
  auto ander = Db().Clone();
  ander->StartTransaction();
  // A second connection holds the sale's row as another workstation would. The run has to report
  // this with message 31591 and stop before it writes an invoice, changes the line or archives a
  // file.
  ander->Execute("SELECT Nummer FROM Verkoophandelingen WHERE Nummer = ? FOR UPDATE", {nr});
  scope->AcceptInformation(31591);
  TVerkoopUitvoeren run(Db());
  run.VerkoopdocumentCreeren(otFactuur, false, false, {}, {}, {}, {}, false, {});
  EXPECT_TRUE(scope->Shown(31591));
  EXPECT_EQ(run.GemaakteFactuur, -1);
  ander->Rollback();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Factuur").ToInt64(), facturen);
  EXPECT_EQ(Dec(Waarde("SELECT Aantal FROM Verkoop WHERE Nummer = ?", {regel})), C("5"));
  EXPECT_TRUE(Archief(otFactuur, nr).isEmpty());
}

TEST_P(VerkoopUitvoeren, AGroupedPicklistCollectsItsSalesIntoOneDocumentThatTheLastFinishes) {
  const QString map = admin->Folder() + QStringLiteral("/documents/nl");
  ASSERT_TRUE(QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/picklistgrouped.rtf")),
                          map + QStringLiteral("/picklistgrouped.rtf")));
  // The grouped picklist has a template setting of its own, apart from the ordinary picklist set
  // in SetUp.
  InstellingNrOpslaanTekst(tInstellingNr::Sales_List_GroupedPicklistFile, QString(),
                           QStringLiteral("[admin_path]/documents/nl/picklistgrouped.rtf"));
  QList<int> verkopen;
  for (int i = 0; i < 3; ++i) {
    verkopen << Order();
    Regel(artikelen[i], "2");
  }
  // The picklist run: one carry-out for the whole selection, each sale
  // made current and added; the last finishes the document.
  TVerkoopUitvoeren run(Db());
  run.OrderType = otGroupedPicklist;
  for (int i = 0; i < verkopen.size(); ++i) {
    ASSERT_TRUE(Dm().Verkoophandelingen_Table->Locate("Nummer", {verkopen[i]}));
    // Prepared again for each sale, because the run has to take over the sale that was just made
    // current. What was collected from the earlier sales stays in place meanwhile.
    run.GegevensZetten();
    const bool laatste = i == verkopen.size() - 1;
    // The sixth argument says whether this sale finishes the document, the seventh that the sales
    // are collected into one. The other cases pass true and false here: one sale, finished at
    // once.
    ASSERT_TRUE(run.FaktuurAanmaken(atNietAfdrukken, {}, {}, {}, {}, laatste, true, QStringLiteral("headervalue"),
                                    QStringLiteral("28-12-2026"), {}));
    if (!laatste)
      for (int v : verkopen)
        EXPECT_TRUE(Archief(otGroupedPicklist, v).isEmpty()) << "nothing is made before the last sale";
  }
  EXPECT_TRUE(Archief(otGroupedPicklist, verkopen[0]).isEmpty());
  EXPECT_TRUE(Archief(otGroupedPicklist, verkopen[1]).isEmpty());
  // The one document is filed under the last sale, the one that was current when it was finished.
  // The folders of the first two sales stay empty.
  const QStringList archief = Archief(otGroupedPicklist, verkopen.last());
  ASSERT_EQ(archief.size(), 1);
  const qint64 klant = Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {verkopen.last()}).ToInt64();
  test::TLibreOffice lo;
  ASSERT_TRUE(lo.Ready());
  const QString tekst = lo.ToText(
      QStringLiteral("picklijst.rtf"),
      test::ReadFile(GeefArchiefMap(otGroupedPicklist, static_cast<int>(klant), verkopen.last()) + archief.first()));
  // Every sale of the selection with its line, in one document.
  for (int i = 0; i < verkopen.size(); ++i) {
    const QString code = Waarde("SELECT Verkoopcode FROM Verkoophandelingen WHERE Nummer = ?", {verkopen[i]}).ToText();
    EXPECT_TRUE(tekst.contains(code)) << code.toStdString() << "\n" << tekst.toStdString();
    const QString omschrijving = Waarde("SELECT Omschrijving FROM Artikels WHERE Nummer = ?", {artikelen[i]}).ToText();
    EXPECT_TRUE(tekst.contains(omschrijving)) << omschrijving.toStdString() << "\n" << tekst.toStdString();
  }
  // A grouped picklist raises no counter and delivers nothing.
  for (int v : verkopen) {
    // A new header may have no value here yet, and that counts as nil.
    EXPECT_EQ(Waarde("SELECT COALESCE(Lijstbestnr, 0) FROM Verkoophandelingen WHERE Nummer = ?", {v}).ToInt64(), 0);
    EXPECT_EQ(Dec(Waarde("SELECT SUM(AantalGeleverd) FROM Verkoop WHERE Verkoophandelingnr = ?", {v})), C("0"));
  }

  // A sale collected before a last sale that fails its address check still
  // gets its document.
  const int zonderAdres = Order();
  Regel(artikelen[3], "1");
  const int volgende = Order();
  Regel(artikelen[3], "4");
  Db().Execute("UPDATE Verkoophandelingen SET Postadresnr = NULL WHERE Nummer = ?", {zonderAdres});
  // The sale without an address was made first but is run last, so its check fails at the very
  // moment the document should be finished.
  for (const int v : {volgende, zonderAdres}) {
    Dm().Verkoophandelingen_Table->Refresh();
    ASSERT_TRUE(Dm().Verkoophandelingen_Table->Locate("Nummer", {v}));
    run.GegevensZetten();
    const bool laatste = v == zonderAdres;
    if (laatste)
      scope->AcceptInformation(7023);
    // Only the last call answers false, because its own sale is refused. The document with the
    // sale collected before it must be made all the same.
    EXPECT_EQ(run.FaktuurAanmaken(atNietAfdrukken, {}, {}, {}, {}, laatste, true, {}, {}, {}), !laatste);
  }
  EXPECT_TRUE(scope->Shown(7023));
  // The sale collected before the one without an address is still printed,
  // under the last sale of the run.
  const QStringList tweede = Archief(otGroupedPicklist, zonderAdres);
  ASSERT_EQ(tweede.size(), 1);
  const QString tekst2 =
      lo.ToText(QStringLiteral("picklijst.rtf"),
                test::ReadFile(
                    GeefArchiefMap(
                        otGroupedPicklist,
                        static_cast<int>(
                            Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {zonderAdres}).ToInt64()),
                        zonderAdres) +
                    tweede.first()));
  EXPECT_TRUE(
      tekst2.contains(Waarde("SELECT Verkoopcode FROM Verkoophandelingen WHERE Nummer = ?", {volgende}).ToText()))
      << tekst2.toStdString();
  // Nothing of it stays behind for the document after.
  EXPECT_FALSE(print->Fact.Active() && !print->Fact.IsEmpty());
}

TEST_P(VerkoopUitvoeren, ArticleGroupedPicklistsAndExtraDocumentsAreMadeFromEverySaleLineAndWriteNothing) {
  const int nr = Order();
  Regel(artikelen[0], "2");
  // One line is partly delivered, to show two things: such a line still appears in the document,
  // and its delivered quantity stays 1 afterwards.
  const int geleverd = Regel(artikelen[1], "3", "1");
  const QString sjabloon = admin->Folder() + QStringLiteral("/documents/nl/picklijst.rtf");
  for (const TVerkoopdocumentType soort : {otArticleGroupedPicklist, otExtraDocument}) {
    SCOPED_TRACE(static_cast<int>(soort));
    TVerkoopUitvoeren run(Db());
    run.OrderType = soort;
    run.GegevensZetten();
    // No template or counter of their own: the caller names the template.
    EXPECT_TRUE(run.Sjabloon.isEmpty());
    // Without a printer setting of their own, these kinds fall back on the printer for quotations.
    EXPECT_EQ(run.Printer, GetSales_Quotation_Printer());
    EXPECT_TRUE(run.Lijst.Regels().isEmpty());
    // Set after GegevensZetten, which leaves the template empty for these kinds.
    run.Sjabloon = sjabloon;
    ASSERT_TRUE(run.FaktuurAanmaken(atNietAfdrukken, {}, {}, {}, {}, true, false, {}, {}, {}));
    const QStringList archief = Archief(soort, nr);
    ASSERT_EQ(archief.size(), 1);
    const qint64 klant = Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64();
    test::TLibreOffice lo;
    ASSERT_TRUE(lo.Ready());
    const QString tekst =
        lo.ToText(QStringLiteral("picklijst.rtf"),
                  test::ReadFile(GeefArchiefMap(soort, static_cast<int>(klant), nr) + archief.first()));
    // Every line of the sale, the delivered one too, under the placeholder number.
    for (int a : {artikelen[0], artikelen[1]}) {
      const QString omschrijving = Waarde("SELECT Omschrijving FROM Artikels WHERE Nummer = ?", {a}).ToText();
      EXPECT_TRUE(tekst.contains(omschrijving)) << omschrijving.toStdString() << "\n" << tekst.toStdString();
    }
  }
  // Both kinds were made from one sale and one template, and each must still be kept as a document
  // of its own.
  EXPECT_NE(Archief(otArticleGroupedPicklist, nr), Archief(otExtraDocument, nr));
  const TDbResult kop =
      Db().Execute("SELECT Orderbevnr, Lijstbestnr, Afleverbonnr FROM Verkoophandelingen WHERE Nummer = ?", {nr});
  // An unused counter may be NULL or 0, depending on how the header was made. Both mean that no
  // number was given out.
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(kop.rows[0][i].IsNull() || kop.rows[0][i].ToInt64() == 0) << i;
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Factuur WHERE Verkoophandelingnr = ?", {nr}).ToInt64(), 0);
  EXPECT_EQ(Dec(Waarde("SELECT AantalGeleverd FROM Verkoop WHERE Nummer = ?", {geleverd})), C("1"));
  // Their address check is the customer's: without an invoice or post
  // address nothing is made.
  const qint64 klant = Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {nr}).ToInt64();
  Db().Execute("DELETE FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND Adrestype IN ('F', 'P')",
               {klant});
  TVerkoopUitvoeren run(Db());
  run.OrderType = otExtraDocument;
  run.GegevensZetten();
  run.Sjabloon = sjabloon;
  scope->AcceptInformation(7022);
  EXPECT_FALSE(run.FaktuurAanmaken(atNietAfdrukken, {}, {}, {}, {}, true, false, {}, {}, {}));
  EXPECT_TRUE(scope->Shown(7022));
  // The one file is the document made in the loop above. The refused run added none.
  EXPECT_EQ(Archief(otExtraDocument, nr).size(), 1);
}

// Each case above runs once per engine, with the engine's name as part of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, VerkoopUitvoeren, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
