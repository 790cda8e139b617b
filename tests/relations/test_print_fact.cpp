// Producing a sales document as the sales run does: an invoice of three
// lines and two VAT rows filled through the module's routines, merged from
// the shipped Dutch template into the archive under its name, read by
// LibreOffice and by pdftotext, its barcode scanned back to its sale with
// zbarimg, printed on a capture queue of the test print system; and what a
// user meets when the template is missing, the archive cannot be written,
// the disk is full or mailing is not there yet.
#include "relations/D_MailVersturen.h"
#include "relations/U_DataMod_Print.h"

#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_RichTextEdit.h"
#include "platform/rtf/U_RichPrint.h"
#include "relations/D_RTFViewer.h"
#include "support/U_TestCups.h"
#include "support/U_TestDesktop.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestFileSystem.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestLibreOffice.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// These two numbers come back as the last two folders of an archive path, so the literal "/12/34"
// in the tests below has to change along with them.
constexpr int kKlant = 12;
constexpr int kVerkoop = 34;

// Waits up to two minutes for the program and returns its standard output. If it does not finish
// in time, or cannot be started at all, the text is "(timed out)" and code keeps the caller's
// value.
QString Uitvoer(const QString& programma, const QStringList& argumenten, int* code = nullptr) {
  QProcess p;
  p.start(programma, argumenten);
  if (!p.waitForFinished(120000))
    return QStringLiteral("(timed out)");
  if (code)
    *code = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The barcodes zbarimg finds on the pages of a PDF rendered at 300 dpi.
QStringList BarcodesInPdf(const QString& pdf, const QString& werkmap) {
  // pdftoppm adds a page number and ".png" to this prefix, which is why the search below uses a
  // wildcard. Every matching image in werkmap is scanned, so each call needs a folder without
  // pages from an earlier one.
  const QString prefix = QDir(werkmap).filePath(QStringLiteral("pagina"));
  Uitvoer(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefix});
  QStringList gevonden;
  QDirIterator it(werkmap, {QStringLiteral("pagina*.png")}, QDir::Files);
  while (it.hasNext()) {
    // With -q zbarimg prints just its finds, one per line as type, colon and data, for example
    // "CODE-39:BR110000000005". The directory iterator promises no page order, so callers look for
    // a code with contains() and not by position.
    const QString uit = Uitvoer(QStringLiteral("zbarimg"), {QStringLiteral("-q"), it.next()});
    for (const QString& regel : uit.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      gevonden << regel.trimmed();
  }
  return gevonden;
}

// Fixture that gives each test an administration holding the invoice template, an opened print
// module, and a record of the pauses and desktop openings. The usual course is Factuur() to fill
// the module, Run() to describe the job, dm.PrintFact() to produce it, then a look at Archief()
// and the Laatste... paths. A test that fills a second invoice calls dm.DeleteFact() first, unless
// it wants both headers together.
class PrintFact : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so without this check the
    // lines below would go on with a half-prepared environment.
    if (HasFatalFailure())
      return;
    // The hook takes the place of the real wait between print jobs: the milliseconds are noted, so
    // a test can check the pause without sitting through it.
    TDataMod_Print::TestHook().opWachten = [this](int ms) { pauzes << ms; };
    desktop = std::make_unique<test::TRecordingDesktopHandler>(
        map.path(), QStringList{"application/pdf", "text/rtf", "application/rtf"});
    sjabloon = admin.Folder() + QStringLiteral("/documents/factuur.rtf");
    QDir().mkpath(QFileInfo(sjabloon).path());
    ASSERT_TRUE(QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/factuur.rtf")), sjabloon));
    // The module's tables have to be open before Factuur() can add a header, lines or VAT rows.
    dm.FactBestandenOpenen(QString(), QString());
  }
  void TearDown() override {
    // The hook is reached through the class, not through dm, and its lambda holds this fixture's
    // pointer. Left in place, it would outlive the fixture and write into a destroyed list.
    TDataMod_Print::TestHook() = {};
    test::TDataModTest::TearDown();
  }

  // An invoice of three lines and two VAT rows for sale 5.
  void Factuur(int kopieen = 1, const QString& template_ = QString()) {
    // An empty template_ means the invoice template that SetUp copied. The failure tests and the
    // grouped picklist pass a path of their own.
    dm.NieuweFact(template_.isEmpty() ? sjabloon : template_, kopieen);
    rFactgegevens g;
    // Braces and backslashes are control characters in RTF, so this name only reaches the reader
    // whole if the merge escapes them. The town below does the same for letters outside Latin-1,
    // and the third line's name has its braces in the wrong order.
    g.CustCompanyname = QStringLiteral("Bakkerij {Noord} \\ Zn");
    g.CustBeginning = QStringLiteral("Geachte heer");
    g.CustName = QStringLiteral("van");
    g.CustSalutationName = QStringLiteral("Dijk");
    g.CustStreetNumber = QStringLiteral("Molenweg 7");
    g.CustZipcode = QStringLiteral("6711 AB");
    g.CustTown = QStringLiteral("Łódź");
    g.InvDate = QStringLiteral("28-12-2026");
    g.InvNumber = QStringLiteral("F2026-0005");
    g.InvOrdercode = QStringLiteral("A12");
    g.InvTotalamountexvat = QStringLiteral("41,00");
    g.InvTotalamountincvat = QStringLiteral("48,11");
    g.VAT = true;
    // The barcode tests expect this number back: "BR110000000005" has to decode to 5.
    g.cInternalNr = 5;
    dm.FactgegevensToekennen(g);
    const QStringList namen = {QStringLiteral("Roggebrood heel"), QStringLiteral("Krentenbollen 6 stuks"),
                               QStringLiteral("Taart \"Bosvruchten\" }{")};
    const QStringList btw = {QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("21")};
    // Gives line numbers 1, 2 and 3 with amounts "10,00", "20,00" and "30,00". The VAT name
    // follows the percentage: "9" becomes Laag, anything else Hoog, so two lines are Laag and one
    // is Hoog.
    for (int i = 0; i < namen.size(); ++i) {
      rFactline r;
      r.cNumber = QString::number(i + 1);
      r.DeName = namen.at(i);
      r.Priceexvat = QStringLiteral("10,00");
      r.Amountexvat = QStringLiteral("%1,00").arg(10 * (i + 1));
      r.VatPercentage = btw.at(i);
      r.VatName = btw.at(i) == QLatin1String("9") ? QStringLiteral("Laag") : QStringLiteral("Hoog");
      dm.NieuweFactline(r);
    }
    dm.NieuweFactvat(QStringLiteral("9"), QStringLiteral("BTW laag"), QStringLiteral("2,70"), QStringLiteral("30,00"),
                     QStringLiteral("32,70"));
    dm.NieuweFactvat(QStringLiteral("21"), QStringLiteral("BTW hoog"), QStringLiteral("6,30"), QStringLiteral("30,00"),
                     QStringLiteral("36,30"));
  }
  // Only the kind of output and the document type vary. Customer and sale stay fixed so that
  // Archief() looks in the folder the document went to; a test that needs another folder changes
  // Verkoophandelingnr on the result.
  rPrintFact Run(TAfdrukType soort, TVerkoopdocumentType doc = otFactuur) {
    rPrintFact p;
    p.AfdrukType = soort;
    p.DocType = doc;
    p.Klantnr = kKlant;
    p.Verkoophandelingnr = kVerkoop;
    p.Docnummer = QStringLiteral("F2026-0005");
    return p;
  }
  // File names in the archive folder of the fixed customer and sale, sorted by name. A folder that
  // does not exist gives an empty list, just like an empty one. Documents made under another sale
  // number do not show up here.
  QStringList Archief(TVerkoopdocumentType doc = otFactuur) {
    const QString m = GeefArchiefMap(doc, kKlant, kVerkoop);
    return QDir(m).entryList(QDir::Files, QDir::Name);
  }

  TDataMod_Print dm;
  // Every pause the module asked for, in milliseconds and in order, filled by the hook from SetUp.
  QList<int> pauzes;
  QString sjabloon;
  QTemporaryDir map;
  // Created in SetUp because it needs the path of map. It is declared after map, so it is
  // destroyed first, while that folder still exists.
  std::unique_ptr<test::TRecordingDesktopHandler> desktop;
};

TEST_P(PrintFact, InvoiceMergedIntoTheArchiveReadByLibreOfficeAndScannedBack) {
  Factuur();
  ASSERT_TRUE(dm.PrintFact(Run(atNietAfdrukken)));
  // The name: number, " - ", the date with "-", " - ", the time with "_".
  const QStringList archief = Archief();
  ASSERT_EQ(archief.size(), 1) << archief.join(", ").toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^F2026-0005 - \d+-\d+-\d+ - \d+_\d+_\d+\.rtf$)"))
                  .match(archief.first())
                  .hasMatch())
      << archief.first().toStdString();
  // The name is added without a separator, so this relies on GeefArchiefMap returning a path that
  // ends in a slash.
  const QString kopie = GeefArchiefMap(otFactuur, kKlant, kVerkoop) + archief.first();
  EXPECT_EQ(QFileInfo(dm.LaatsteArchiefkopie()).absoluteFilePath(), QFileInfo(kopie).absoluteFilePath());
  EXPECT_TRUE(QFileInfo(kopie).absolutePath().endsWith(QStringLiteral("/archive/sales/invoices/12/34")));
  // The working file stays in the temporary folder for the shell's print
  // command, and the document's own header is no longer filtered.
  EXPECT_TRUE(QFileInfo(dm.LaatsteWerkbestand()).isFile());
  // The working file and the archive copy share one name and differ in folder only, which the next
  // check confirms.
  EXPECT_EQ(QFileInfo(dm.LaatsteWerkbestand()).fileName(), archief.first());
  EXPECT_FALSE(dm.LaatsteWerkbestand().contains(QStringLiteral("/archive/")));
  EXPECT_FALSE(dm.Fact.Filtered());

  test::TLibreOffice lo;
  ASSERT_TRUE(lo.Ready());
  const QString tekst = lo.ToText(QStringLiteral("factuur.rtf"), test::ReadFile(kopie));
  // The expected texts are UTF-8 bytes, hence fromUtf8 for names such as "Łódź". The salutation is
  // put together from three fields: "Geachte heer", "van" and "Dijk" have to read as one phrase
  // with single spaces.
  for (const char* verwacht :
       {"Bakkerij {Noord} \\ Zn", "Łódź", "Roggebrood heel", "Krentenbollen 6 stuks", "Taart \"Bosvruchten\" }{",
        "BTW laag", "BTW hoog", "F2026-0005", "Geachte heer van Dijk"})
    EXPECT_TRUE(tekst.contains(QString::fromUtf8(verwacht))) << verwacht << "\n" << tekst.toStdString();
  // Neither a field mark beginning with \Fact nor a scan( instruction may survive the merge as
  // readable text.
  EXPECT_FALSE(tekst.contains(QStringLiteral("\\Fact"))) << tekst.toStdString();
  EXPECT_FALSE(tekst.contains(QStringLiteral("scan("))) << tekst.toStdString();

  const QString pdf = lo.Convert(kopie, QStringLiteral("pdf"));
  ASSERT_FALSE(pdf.isEmpty()) << lo.Log().toStdString();
  QTemporaryDir paginas;
  const QStringList codes = BarcodesInPdf(pdf, paginas.path());
  // An assertion on the whole code, type included: the scan has to give back exactly the string
  // that the next line decodes to sale 5.
  ASSERT_TRUE(codes.contains(QStringLiteral("CODE-39:BR110000000005"))) << codes.join(", ").toStdString();
  EXPECT_EQ(DocumentNumberFromBarcode(QStringLiteral("BR110000000005")), 5);
}

TEST_P(PrintFact, AsPdfTheArchiveHoldsThePdfAndNoRtfRemains) {
  // Format 1 makes the module deliver PDF; the setting has to be in place before PrintFact runs.
  // The test above leaves it alone and gets RTF.
  SetCom_DocumentFormat(1);
  Factuur();
  ASSERT_TRUE(dm.PrintFact(Run(atNietAfdrukken)));
  const QStringList archief = Archief();
  ASSERT_EQ(archief.size(), 1) << archief.join(", ").toStdString();
  ASSERT_TRUE(archief.first().endsWith(QStringLiteral(".pdf")));
  const QFileInfo werk(dm.LaatsteWerkbestand());
  EXPECT_EQ(werk.suffix(), QStringLiteral("pdf"));
  EXPECT_TRUE(werk.isFile());
  // completeBaseName drops only the last suffix, so this looks for the same name with ".rtf"
  // beside the PDF: the intermediate file the conversion started from must be gone.
  EXPECT_FALSE(QFileInfo::exists(werk.dir().filePath(werk.completeBaseName() + QStringLiteral(".rtf"))));
  const QString pdf = GeefArchiefMap(otFactuur, kKlant, kVerkoop) + archief.first();
  // Starts at -1 because Uitvoer leaves it untouched on a timeout, so a pdftotext that never
  // finished fails the check for 0.
  int code = -1;
  const QString tekst = Uitvoer(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &code);
  EXPECT_EQ(code, 0);
  for (const char* verwacht : {"Bakkerij {Noord} \\ Zn", "Roggebrood heel", "BTW hoog", "F2026-0005"})
    EXPECT_TRUE(tekst.contains(QString::fromUtf8(verwacht))) << verwacht << "\n" << tekst.toStdString();
  const QString info = Uitvoer(QStringLiteral("pdfinfo"), {pdf});
  // A4 is 210 by 297 mm, or about 595.3 by 841.9 points. The match needs the page size in whole
  // points: "595.28 x 841.89" would not pass.
  EXPECT_TRUE(info.contains(QStringLiteral("595 x 842"))) << info.toStdString();
  QTemporaryDir paginas;
  const QStringList codes = BarcodesInPdf(pdf, paginas.path());
  EXPECT_TRUE(codes.contains(QStringLiteral("CODE-39:BR110000000005"))) << codes.join(", ").toStdString();
}

TEST_P(PrintFact, CopiesAreJobsOfTheirOwnWithAPauseBetween) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Facturen"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  SetCom_DocumentFormat(1);
  SetSales_Invoice_Printer(QStringLiteral("Facturen"));
  Factuur(2);
  ASSERT_TRUE(dm.PrintFact(Run(atAfdrukken)));
  // Two copies have one gap between them, so one pause of 500 ms. The braces make a list holding
  // the value 500, not a list of 500 items.
  EXPECT_EQ(pauzes, QList<int>{500});
  // Jobs reach the capture queue some time after PrintFact returns. The outcome of the wait is not
  // used here; the count asserted below decides.
  test::WaitUntil([&] { return cups.OntvangenJobs().size() >= 2; }, 20000);
  const QList<int> jobs = cups.OntvangenJobs();
  ASSERT_EQ(jobs.size(), 2);
  for (int job : jobs) {
    ASSERT_TRUE(cups.JobOntvangen(job, 20000));
    EXPECT_EQ(cups.JobGegevens(job).wachtrij, QStringLiteral("Facturen"));
    // The second copy is a job of its own, so no job may also carry a copy count of 2, which would
    // double the paper.
    EXPECT_EQ(cups.JobGegevens(job).kopieen, 1);
    EXPECT_TRUE(test::ReadFile(cups.JobDocument(job)).startsWith("%PDF"));
  }
  dm.DeleteFact();
  // One copy: one job, no pause.
  pauzes.clear();
  Factuur(1);
  ASSERT_TRUE(dm.PrintFact(Run(atAfdrukken)));
  EXPECT_TRUE(pauzes.isEmpty());
  // The received jobs are not cleared in between, so the two from before plus this one make three.
  test::WaitUntil([&] { return cups.OntvangenJobs().size() >= 3; }, 20000);
  EXPECT_EQ(cups.OntvangenJobs().size(), 3);
}

TEST_P(PrintFact, APreviewOfAnInvoiceStaysOutOfTheArchiveOneOfAQuotationDoesNot) {
  Factuur();
  // An invoice's preview is the program's RTF viewer, read-only, on the file.
  QString getoond;
  bool alleenLezen = false;
  // The answer has to be set before PrintFact, since the viewer opens and closes inside that call.
  // The values are copied out because the dialog cannot be asked afterwards, and the cast relies
  // on the viewer being the form that appears.
  scope->AnswerForm(kMrClose, [&](QDialog& d) {
    auto& viewer = static_cast<TRTFViewerDialoog&>(d);
    getoond = viewer.Bestand();
    alleenLezen = viewer.Editor()->isReadOnly();
  });
  ASSERT_TRUE(dm.PrintFact(Run(atAfdrukvoorbeeld)));
  EXPECT_TRUE(Archief().isEmpty());
  const QString preview = dm.LaatsteArchiefkopie();
  EXPECT_EQ(QFileInfo(preview).absoluteFilePath(), QFileInfo(dm.LaatsteWerkbestand()).absoluteFilePath());
  EXPECT_FALSE(preview.contains(QStringLiteral("/archive/")));
  // The preview's working file is its own archive name: it was not copied
  // onto itself, and it is there to be shown.
  EXPECT_TRUE(QFileInfo(preview).isFile());
  // A file that exists could still have been emptied by copying it onto itself; a merged invoice
  // is far larger than 1000 bytes.
  EXPECT_GT(QFileInfo(preview).size(), 1000);
  EXPECT_EQ(QFileInfo(getoond).absoluteFilePath(), QFileInfo(preview).absoluteFilePath());
  EXPECT_TRUE(alleenLezen);
  EXPECT_FALSE(desktop->Opened().contains(preview)) << "not the desktop's program";
  dm.DeleteFact();

  Factuur();
  ASSERT_TRUE(dm.PrintFact(Run(atAfdrukvoorbeeld, otPrijsofferte)));
  EXPECT_EQ(Archief(otPrijsofferte).size(), 1);
  // A quotation's preview shows its archive copy.
  const QString offerte = dm.LaatsteArchiefkopie();
  EXPECT_TRUE(offerte.contains(QStringLiteral("/archive/sales/quotations/"))) << offerte.toStdString();
  // The opening is awaited because it need not have been recorded by the time PrintFact returns.
  test::WaitUntil([&] { return desktop->Opened().contains(offerte); }, 5000);
  EXPECT_TRUE(desktop->Opened().contains(offerte)) << desktop->Opened().join(", ").toStdString();
}

TEST_P(PrintFact, TheWorkingFileGoesWhenTheProgramPrintsRtfItself) {
  // With value 1 the working file is removed at the end of the run, whereas the first test finds
  // it still there. LaatsteWerkbestand() keeps giving the path after the file is gone, which is
  // what makes the check below possible.
  InstellingNrOpslaanInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 1);
  Factuur();
  ASSERT_TRUE(dm.PrintFact(Run(atNietAfdrukken)));
  EXPECT_FALSE(QFileInfo::exists(dm.LaatsteWerkbestand()));
  EXPECT_EQ(Archief().size(), 1);
}

TEST_P(PrintFact, AMissingTemplateIsReportedAndNothingIsArchived) {
  // The message is accepted beforehand because it comes up while PrintFact is running.
  scope->AcceptInformation(5002);
  Factuur(1, admin.Folder() + QStringLiteral("/documents/bestaat niet.rtf"));
  EXPECT_FALSE(dm.PrintFact(Run(atAfdrukken)));
  EXPECT_TRUE(scope->Shown(5002));
  EXPECT_EQ(ArchiefMapBestandenTellen(otFactuur, kKlant, kVerkoop), 0);
  // PrintFact narrows Fact to the current header while it works. The failing ways out have to lift
  // that filter too, or later steps would see only one document.
  EXPECT_FALSE(dm.Fact.Filtered());
  // A template that is no RTF: the merge's own error, nothing archived.
  const QString pdf = admin.Folder() + QStringLiteral("/documents/omgedoopt.rtf");
  // The name says RTF but the content begins as a PDF, so the refusal has to come from reading the
  // file and not from its suffix.
  test::WriteFile(pdf, "%PDF-1.4\n1 0 obj << >> endobj\n%%EOF\n");
  dm.DeleteFact();
  scope->AcceptInformation(31970);
  Factuur(1, pdf);
  EXPECT_FALSE(dm.PrintFact(Run(atAfdrukken)));
  EXPECT_TRUE(scope->Shown(31970));
  EXPECT_EQ(ArchiefMapBestandenTellen(otFactuur, kKlant, kVerkoop), 0);
  EXPECT_FALSE(dm.Fact.Filtered());
}

TEST_P(PrintFact, AMailKindOpensTheMailWindowWithTheDocumentForTheCustomer) {
  InstellingNrOpslaanInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 1);
  // Two different addresses are stored so that the check below can tell which one was picked.
  Db().Execute(QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, EMail, emailvoorfactuur) VALUES "
                              "(?, 'Bakkerij', 'winkel@bakkerij.nl', 'facturen@bakkerij.nl')"),
               {TDbValue(kKlant)});
  Factuur();
  // Without a stored mail text the window is shown, the file to attach
  // still there while it is open.
  QString bijlage;
  QList<rMailOntvanger> aan;
  // Rejected closes the window without sending. The cast to a reference throws if some other form
  // appears, so a wrong window cannot pass unnoticed.
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    auto& d = dynamic_cast<TMailVersturenDialoog&>(form);
    aan = d.Ontvangers(0);
    EXPECT_EQ(d.MailType, mtVerkoopdocumenten);
    EXPECT_FALSE(d.CheckBox_Archiveren->isChecked()) << "the document is archived already";
    // Attached when the window came up, or still waiting for it.
    QStringList namen = d.BestandenTeVoegen();
    for (const auto& b : d.Bijlagen().Lijst())
      namen << b.naam;
    // Inside the lambda a failed assertion leaves only the lambda. The attachment name then stays
    // empty, and the suffix check after PrintFact fails as well.
    ASSERT_EQ(namen.size(), 1);
    bijlage = namen.first();
  });
  dm.PrintFact(Run(atVerzendViaEMail));
  EXPECT_EQ(scope->Forms(), QStringList{QStringLiteral("MailVersturenDialoog")});
  EXPECT_TRUE(bijlage.endsWith(QLatin1String(".pdf")) || bijlage.endsWith(QLatin1String(".rtf")))
      << bijlage.toStdString();
  // An invoice goes to the customer's invoice address.
  ASSERT_EQ(aan.size(), 1);
  EXPECT_EQ(aan[0].nummer, kKlant);
  EXPECT_EQ(aan[0].email, QStringLiteral("facturen@bakkerij.nl"));
  // Archived, the filter off and the working file handled as the setting says.
  EXPECT_EQ(Archief().size(), 1);
  EXPECT_FALSE(dm.Fact.Filtered());
  EXPECT_FALSE(QFileInfo::exists(dm.LaatsteWerkbestand()));
}

TEST_P(PrintFact, AnArchiveFolderThatCannotBeWrittenIsReported) {
  // Root writes through permissions: a read-only file system cannot be.
  test::TSmallFileSystem fs(1 << 20);
  if (!fs.ok())
    GTEST_SKIP() << "no small file system can be mounted here";
  ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), fs.Path()}),
            0);
  // The invoices folder is swapped for a link to the read-only file system. Its parent must exist
  // and the folder itself must be gone first, because a link cannot be made over an existing name.
  const QString soortMap = admin.Folder() + QStringLiteral("/archive/sales/invoices");
  QDir().mkpath(QFileInfo(soortMap).path());
  QDir(soortMap).removeRecursively();
  ASSERT_TRUE(QFile::link(fs.Path(), soortMap));
  scope->AcceptInformation(31971);
  Factuur();
  EXPECT_FALSE(dm.PrintFact(Run(atNietAfdrukken)));
  EXPECT_TRUE(scope->Shown(31971));
  EXPECT_FALSE(dm.Fact.Filtered());
  // Removes the link, not what it points to, and then makes the file system writable again. The
  // checks after the link is made are EXPECTs, which do not leave the test, so this is reached
  // even when one of them fails.
  QFile::remove(soortMap);
  QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,rw"), fs.Path()});
}

TEST_P(PrintFact, AFullDiskWhileWritingTheWorkingFile) {
  // A first document shows which temporary folder the run writes into.
  Factuur();
  rPrintFact eerste = Run(atNietAfdrukken);
  // Filed under sale 35, so the archive folder of sale 34 is still empty when the count of 0 is
  // checked at the end.
  eerste.Verkoophandelingnr = kVerkoop + 1;
  ASSERT_TRUE(dm.PrintFact(eerste));
  dm.DeleteFact();
  const QString temp = QFileInfo(dm.LaatsteWerkbestand()).absolutePath();
  // That folder now lies on a small disk of its own (private, as the
  // program wants its temporary folder), filled up.
  if (QProcess::execute(QStringLiteral("mount"),
                        {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("size=262144,mode=0700"), QStringLiteral("tmpfs"), temp}) != 0)
    GTEST_SKIP() << "no small file system can be mounted here";
  {
    QFile vol(temp + QStringLiteral("/vol"));
    ASSERT_TRUE(vol.open(QIODevice::WriteOnly));
    const QByteArray blok(4096, 'x');
    // Writes 4096 bytes at a time until the disk refuses. The flush sends each block on at once,
    // so a full disk shows here and not at closing. With 262144 bytes there is room for at most 64
    // blocks.
    while (vol.write(blok) == blok.size() && vol.flush()) {
    }
  }
  scope->AcceptInformation(31970);
  Factuur();
  const bool gemaakt = dm.PrintFact(Run(atNietAfdrukken));
  // The mount is taken off before the checks. The -l option detaches it even while a file on it is
  // still open.
  QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), temp});
  EXPECT_FALSE(gemaakt);
  EXPECT_TRUE(scope->Shown(31970));
  EXPECT_EQ(ArchiefMapBestandenTellen(otFactuur, kKlant, kVerkoop), 0);
  EXPECT_FALSE(dm.Fact.Filtered());
}

TEST_P(PrintFact, ExtraDocumentsMergedOrTakenAsTheyAre) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Facturen"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  SetCom_DocumentFormat(1);
  SetSales_Invoice_Printer(QStringLiteral("Facturen"));
  const QString voorwaarden = admin.Folder() + QStringLiteral("/documents/voorwaarden.pdf");
  // One extra document is a template to be merged, the other a real PDF made from the invoice
  // template, so both ways of handling run in one print job.
  QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/factuur.rtf")),
              admin.Folder() + QStringLiteral("/documents/bijlage.rtf"));
  ASSERT_TRUE(RtfBestandNaarPdf(sjabloon, voorwaarden, nullptr));
  // "[admin_path]" at the start has to be replaced by the administration's folder; the second
  // entry is already a full path.
  dm.VoegExtraDocsToe({QStringLiteral("[admin_path]/documents/bijlage.rtf"), voorwaarden});
  Factuur();
  ASSERT_TRUE(dm.PrintFact(Run(atAfdrukken, otFactuur)));
  // The template merged under extradocs as "<number>-0", the PDF as it is.
  const QStringList extra = QDir(GeefArchiefMap(otExtraDocument, kKlant, kVerkoop)).entryList(QDir::Files);
  // Two extra documents were given but one file is expected: the ready-made PDF is printed without
  // being copied into the archive.
  ASSERT_EQ(extra.size(), 1) << extra.join(", ").toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^F2026-0005-0 - \d+-\d+-\d+ - \d+_\d+_\d+\.pdf$)"))
                  .match(extra.first())
                  .hasMatch())
      << extra.first().toStdString();
  // Three jobs go out and still just one pause is expected.
  EXPECT_EQ(pauzes, QList<int>{500});
  // The invoice, then the merged and the plain extra document: three jobs.
  test::WaitUntil([&] { return cups.OntvangenJobs().size() >= 3; }, 20000);
  EXPECT_EQ(cups.OntvangenJobs().size(), 3);
  // A quotation has no extra documents.
  dm.DeleteFact();
  Factuur();
  ASSERT_TRUE(dm.PrintFact(Run(atNietAfdrukken, otPrijsofferte)));
  // Same customer and sale, so the same folder: the count stays at the one file from the invoice
  // run.
  EXPECT_EQ(QDir(GeefArchiefMap(otExtraDocument, kKlant, kVerkoop)).entryList(QDir::Files).size(), 1);
}

TEST_P(PrintFact, PrintersUnknownSuffixedOrStopped) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Facturen"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  SetCom_DocumentFormat(1);
  // Makes Facturen the default destination on the test server, which the unknown name in the loop
  // depends on.
  ASSERT_TRUE(test::RunTool(test::FindTool(QStringLiteral("lpadmin")),
                            {QStringLiteral("-h"), cups.Server(), QStringLiteral("-d"), QStringLiteral("Facturen")}));
  // A remote desktop's suffix finds the queue by its base name; a name no
  // queue answers to goes to the default printer.
  for (const QString& naam : {QStringLiteral("Facturen (redirected 3)"), QStringLiteral("Bestaat niet")}) {
    SCOPED_TRACE(naam.toStdString());
    // Counted anew in each round, because the list keeps the jobs of the round before.
    const qsizetype voor = cups.OntvangenJobs().size();
    Factuur();
    rPrintFact p = Run(atAfdrukken);
    p.NaamPrinter = naam;
    ASSERT_TRUE(dm.PrintFact(p));
    test::WaitUntil([&] { return cups.OntvangenJobs().size() > voor; }, 20000);
    ASSERT_EQ(cups.OntvangenJobs().size(), voor + 1);
    EXPECT_EQ(cups.JobGegevens(cups.OntvangenJobs().last()).wachtrij, QStringLiteral("Facturen"));
    dm.DeleteFact();
  }
  // The print system stopped: said so, and the document is archived all the
  // same.
  cups.Stoppen();
  scope->AcceptInformation(31802);
  Factuur();
  rPrintFact p = Run(atAfdrukken);
  // Sale 34 already holds the two documents from the loop. Under sale 35 the expected count is
  // exactly 1.
  p.Verkoophandelingnr = kVerkoop + 1;
  // The result is still true: a failed print is reported to the user, but the document itself was
  // made.
  EXPECT_TRUE(dm.PrintFact(p));
  EXPECT_TRUE(scope->Shown(31802));
  EXPECT_EQ(ArchiefMapBestandenTellen(otFactuur, kKlant, kVerkoop + 1), 1);
}

TEST_P(PrintFact, ATillReceiptIsRememberedToPrintOrMailAgain) {
  Db().Execute(QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, EMail, emailvoorfactuur) VALUES "
                              "(?, 'Bakkerij', 'winkel@bakkerij.nl', 'facturen@bakkerij.nl')"),
               {TDbValue(kKlant)});
  Factuur();
  rPrintFact p = Run(atNietAfdrukken, otKassabon);
  // Nothing is printed here, so the printer need not exist; only the name has to be remembered.
  p.NaamPrinter = QStringLiteral("Bonprinter");
  ASSERT_TRUE(dm.PrintFact(p));
  EXPECT_EQ(Dm().LaatsteBonFileName, dm.LaatsteArchiefkopie());
  EXPECT_TRUE(Dm().LaatsteBonFileName.contains(QStringLiteral("/archive/sales/posnotes/12/34/")))
      << Dm().LaatsteBonFileName.toStdString();
  EXPECT_EQ(Dm().LaatsteBonPrinter, QStringLiteral("Bonprinter"));
  // The invoice address goes before the ordinary one, as in the mail window.
  EXPECT_EQ(Dm().LaatsteBonEMail, QStringLiteral("facturen@bakkerij.nl"));
  // Without an invoice address the ordinary one.
  Db().Execute(QStringLiteral("UPDATE Klanten SET emailvoorfactuur = NULL WHERE Nummer = ?"), {TDbValue(kKlant)});
  dm.DeleteFact();
  Factuur();
  ASSERT_TRUE(dm.PrintFact(p));
  EXPECT_EQ(Dm().LaatsteBonEMail, QStringLiteral("winkel@bakkerij.nl"));
}

TEST_P(PrintFact, SeveralHeadersMergedIntoOneDocument) {
  // Two documents collected, produced together into the grouped picklist
  // that repeats its page per header; without it only the current one.
  const QString gegroepeerd = admin.Folder() + QStringLiteral("/documents/picklistgrouped.rtf");
  ASSERT_TRUE(QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/picklistgrouped.rtf")), gegroepeerd));
  Factuur(1, gegroepeerd);
  // Post stores the header before its number is read and before the second one is started. There
  // is no DeleteFact here, so both remain in the table.
  dm.Fact.Post();
  const int eerste = dm.Factrecnr;
  Factuur(1, gegroepeerd);
  // Factuur() fills in the same company both times. Renaming the second is what lets the texts
  // below show which headers were merged.
  dm.Fact.FieldByName(QStringLiteral("CustCompanyname")).SetAsString(QStringLiteral("Slagerij Zuid"));
  dm.Fact.Post();
  ASSERT_NE(dm.Factrecnr, eerste);
  rPrintFact p = Run(atNietAfdrukken, otGroupedPicklist);
  test::TLibreOffice lo;
  ASSERT_TRUE(lo.Ready());
  ASSERT_TRUE(dm.PrintFact(p));
  const QString alleenHuidige = lo.ToText(QStringLiteral("a.rtf"), test::ReadFile(dm.LaatsteArchiefkopie()));
  EXPECT_TRUE(alleenHuidige.contains(QStringLiteral("Slagerij Zuid")));
  EXPECT_FALSE(alleenHuidige.contains(QStringLiteral("Bakkerij {Noord}"))) << alleenHuidige.toStdString();
  // Two records can be counted only when the filter on the current header has been lifted.
  EXPECT_EQ(dm.Fact.RecordCount(), 2) << "the filter is off again";
  // With this flag the run takes all collected headers instead of the current one, so both
  // companies must appear in the text.
  p.cMultiFacts = true;
  p.Verkoophandelingnr = kVerkoop + 1;
  ASSERT_TRUE(dm.PrintFact(p));
  const QString samen = lo.ToText(QStringLiteral("b.rtf"), test::ReadFile(dm.LaatsteArchiefkopie()));
  EXPECT_TRUE(samen.contains(QStringLiteral("Slagerij Zuid")));
  EXPECT_TRUE(samen.contains(QStringLiteral("Bakkerij {Noord}"))) << samen.toStdString();
}

TEST_P(PrintFact, ADocumentNumberNamesAFileInsideItsFolder) {
  for (const QString& nummer : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("..")}) {
    // Taken literally, "../x" would climb from the sale's folder to the customer's, and "a/b"
    // would point into a subfolder.
    const QString naam = GeefArchiefBestandsnaam(otFactuur, kKlant, kVerkoop, false, nummer);
    EXPECT_EQ(QFileInfo(naam).absolutePath(),
              QFileInfo(GeefArchiefMap(otFactuur, kKlant, kVerkoop) + "x").absolutePath())
        << nummer.toStdString() << " -> " << naam.toStdString();
  }
}

// Runs every test above once per listed engine, with the engine in the test's name. Another value
// added here repeats the whole set for it.
INSTANTIATE_TEST_SUITE_P(Engines, PrintFact, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
}  // namespace brevanto
