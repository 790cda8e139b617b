// The print layer against a real print system of the test's own: its queues
// and default, file jobs read back from a capture queue (the document as it
// was sent, its copies, media, sides and title; a PDF whose text an
// independent reader finds), a job's end, and the failures a user meets: an
// unknown queue, no print system, 0 copies, a type the queue cannot take.
// The printer-by-name rule is a pure function, tested by table.
#include "platform/print/U_Print.h"

#include "support/U_TestAccounts.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestNetwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace brevanto;
using namespace brevanto::print;

namespace {

TEST(PrintLayer, PrinterIndexVanNaamExactThenBase) {
  const QStringList printers = {"Kantoor", "Magazijn (van 3)", "Label", "HP LaserJet", "Balie (omgeleid 2)"};
  struct rGeval {
    const char* naam;
    int index;
  } gevallen[] = {
      {"Kantoor", 0},
      {"Magazijn (van 3)", 1},  // exact, bracket and all
      {"Label", 2},
      // A remote desktop's suffix: the base matches a printer of that name...
      {"Kantoor (omgeleid 5)", 0},
      // ...or a printer whose own base is that base.
      {"Magazijn (omgeleid 7)", 1},
      {"  Balie   (x)", 4},
      {"Magazijn", -1},  // without "(" only ever exactly
      {"kantoor", -1},   // names are compared as they stand
      {"HP", -1},
      {"HP LaserJet(1)", 3},
      {"Onbekend (2)", -1},
      {"", -1},
      {"(", -1},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(PrinterIndexVanNaam(printers, QString::fromUtf8(g.naam)), g.index) << g.naam;
  EXPECT_EQ(PrinterIndexVanNaam({}, QStringLiteral("Kantoor (2)")), -1);
  // The first of two that share a base wins.
  EXPECT_EQ(PrinterIndexVanNaam({"A (1)", "A (2)"}, QStringLiteral("A (9)")), 0);
}

TEST(PrintLayer, PrintableTypesByContentAndName) {
  QTemporaryDir map;
  const QString pdf = map.filePath("brief.PDF");
  test::WriteFile(pdf, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n");
  const QString tekst = map.filePath("lijst.txt");
  test::WriteFile(tekst, "regel 1\nregel 2\n");
  // A Word file is a zip archive, whatever its name says.
  const QString docx = map.filePath("brief.docx");
  test::WriteFile(docx, QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'));
  EXPECT_TRUE(AfdrukbaarType(pdf));
  EXPECT_TRUE(AfdrukbaarType(tekst));
  EXPECT_FALSE(AfdrukbaarType(docx));
  EXPECT_TRUE(AfdrukbaarType(map.filePath("nog niet.ps")));
  EXPECT_TRUE(AfdrukbaarType(map.filePath("foto.jpeg")));
  EXPECT_FALSE(AfdrukbaarType(map.filePath("blad.xlsx")));
}

class PrintLayerCups : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Kantoor")) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Magazijn")) << cups.Error().toStdString();
    cups.ClientenVanDitProces();
  }
  // A PDF of one A5 page holding the text.
  QString Pdf(const QString& naam, const QString& tekst) {
    const QString pad = map.filePath(naam);
    QPdfWriter pdf(pad);
    pdf.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&pdf);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    painter.drawText(QPointF(400, 800), tekst);
    painter.end();
    return pad;
  }
  test::TTestCups cups;
  QTemporaryDir map;
};

TEST_F(PrintLayerCups, QueuesAndDefault) {
  rPrintFout fout;
  EXPECT_EQ(Wachtrijen(&fout), (QStringList{"Kantoor", "Magazijn"}));
  EXPECT_FALSE(fout) << fout.tekst.toStdString();
  EXPECT_TRUE(StandaardWachtrij(&fout).isEmpty());
  QString uit;
  ASSERT_TRUE(test::RunTool(test::FindTool("lpadmin"), {"-h", cups.Server(), "-d", "Magazijn"}, &uit))
      << uit.toStdString();
  EXPECT_EQ(StandaardWachtrij(&fout), QStringLiteral("Magazijn"));
  EXPECT_FALSE(fout);
  // The scheduler keeps its printcap in the test's folder.
  ASSERT_TRUE(test::WaitUntil([&] { return test::ReadFile(cups.PrintcapPad()).contains("Magazijn"); }, 5000));
  // A queue added meanwhile is seen on the next call.
  ASSERT_TRUE(cups.WachtrijToevoegen("Archief")) << cups.Error().toStdString();
  EXPECT_EQ(Wachtrijen(), (QStringList{"Archief", "Kantoor", "Magazijn"}));
  // The queue's sizes and duplex reach Qt's printer information too, which
  // the program's own document printing reads.
  const QPrinterInfo info = QPrinterInfo::printerInfo(QStringLiteral("Kantoor"));
  ASSERT_FALSE(info.isNull());
  QStringList maten;
  for (const QPageSize& maat : info.supportedPageSizes())
    maten << maat.key();
  for (const char* maat : {"A4", "A5", "A6", "Letter"})
    EXPECT_TRUE(maten.contains(QString::fromLatin1(maat))) << maat << " in " << maten.join(' ').toStdString();
  EXPECT_TRUE(info.supportsCustomPageSizes());
  EXPECT_TRUE(info.supportedDuplexModes().contains(QPrinter::DuplexLongSide));
}

TEST_F(PrintLayerCups, FileJobKeepsDocumentAndOptions) {
  const QString pdf = Pdf("factuur 2026-0042.pdf", "Factuur 2026-0042 Jansen");
  rPrintOpties opties;
  opties.kopieen = 3;
  opties.media = "A5";
  opties.zijden = "two-sided-long-edge";
  opties.titel = "Factuur 2026-0042";
  rPrintFout fout;
  const int job = BestandAfdrukken("Magazijn", pdf, opties, &fout);
  ASSERT_GT(job, 0) << fout.tekst.toStdString();
  EXPECT_FALSE(fout);
  EXPECT_EQ(WachtOpJob(job, 20000, &fout), tJobToestand::jtKlaar) << fout.tekst.toStdString();
  ASSERT_TRUE(cups.JobOntvangen(job, 10000));
  // The document arrived byte for byte.
  EXPECT_EQ(test::ReadFile(cups.JobDocument(job)), test::ReadFile(pdf));
  const test::TTestCups::rCaptureJob gegevens = cups.JobGegevens(job);
  EXPECT_EQ(gegevens.titel, QStringLiteral("Factuur 2026-0042"));
  EXPECT_EQ(gegevens.kopieen, 3) << gegevens.opties.toStdString();
  EXPECT_EQ(gegevens.optie.value("media"), QStringLiteral("A5")) << gegevens.opties.toStdString();
  EXPECT_EQ(gegevens.optie.value("sides"), QStringLiteral("two-sided-long-edge")) << gegevens.opties.toStdString();
  // An independent reader finds the text and the page size.
  QString tekst;
  ASSERT_TRUE(test::RunTool(test::FindTool("pdftotext"), {cups.JobDocument(job), map.filePath("uit.txt")}, &tekst))
      << tekst.toStdString();
  EXPECT_TRUE(test::ReadFile(map.filePath("uit.txt")).contains("Factuur 2026-0042 Jansen"));
  QProcess pdfinfo;
  pdfinfo.start(test::FindTool("pdfinfo"), {cups.JobDocument(job)});
  ASSERT_TRUE(pdfinfo.waitForFinished(10000));
  const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
  EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\n"))) << info.toStdString();
  EXPECT_TRUE(info.contains("(A5)")) << info.toStdString();
  // The page log names the job with its media, sides and copies.
  ASSERT_TRUE(test::WaitUntil([&] { return !cups.PageLog().isEmpty(); }, 5000));
  EXPECT_TRUE(cups.PageLog().last().startsWith("Factuur 2026-0042 A5 two-sided-long-edge 3"))
      << cups.PageLog().join('\n').toStdString();
}

TEST_F(PrintLayerCups, DefaultsAndTheDefaultQueue) {
  const QString tekst = map.filePath("pakbon.txt");
  test::WriteFile(tekst, "Pakbon 17\r\nregel twee\r\n");
  rPrintFout fout;
  // No queue named and no default: said so, nothing sent.
  EXPECT_EQ(BestandAfdrukken(QString(), tekst, {}, &fout), 0);
  EXPECT_EQ(fout.soort, tPrintFout::pfGeenWachtrij);
  QString uit;
  ASSERT_TRUE(test::RunTool(test::FindTool("lpadmin"), {"-h", cups.Server(), "-d", "Kantoor"}, &uit));
  const int job = BestandAfdrukken(QString(), tekst, {}, &fout);
  ASSERT_GT(job, 0) << fout.tekst.toStdString();
  ASSERT_TRUE(cups.JobOntvangen(job, 10000));
  EXPECT_EQ(test::ReadFile(cups.JobDocument(job)), QByteArray("Pakbon 17\r\nregel twee\r\n"));
  const auto gegevens = cups.JobGegevens(job);
  // The file's name is the title; one copy; the queue's own media.
  EXPECT_EQ(gegevens.titel, QStringLiteral("pakbon.txt"));
  EXPECT_EQ(gegevens.kopieen, 1);
  EXPECT_FALSE(gegevens.optie.contains("sides") && gegevens.optie.value("sides") != "one-sided");
  EXPECT_EQ(WachtOpJob(job, 20000), tJobToestand::jtKlaar);
}

TEST_F(PrintLayerCups, FailuresSaySo) {
  const QString pdf = Pdf("a.pdf", "A");
  rPrintFout fout;
  EXPECT_EQ(BestandAfdrukken("Bestaat niet", pdf, {}, &fout), 0);
  EXPECT_EQ(fout.soort, tPrintFout::pfOnbekendeWachtrij);
  EXPECT_TRUE(fout.tekst.contains("Bestaat niet")) << fout.tekst.toStdString();

  rPrintOpties nul;
  nul.kopieen = 0;
  EXPECT_EQ(BestandAfdrukken("Kantoor", pdf, nul, &fout), 0);
  EXPECT_EQ(fout.soort, tPrintFout::pfOngeldigeOpdracht);
  EXPECT_TRUE(fout.tekst.contains("0 copies")) << fout.tekst.toStdString();

  EXPECT_EQ(BestandAfdrukken("Kantoor", map.filePath("weg.pdf"), {}, &fout), 0);
  EXPECT_EQ(fout.soort, tPrintFout::pfOngeldigeOpdracht);

  // A type the queue takes no filter for is refused by the scheduler.
  const QString docx = map.filePath("brief.docx");
  test::WriteFile(docx, QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x'));
  EXPECT_EQ(BestandAfdrukken("Kantoor", docx, {}, &fout), 0);
  EXPECT_EQ(fout.soort, tPrintFout::pfGeweigerd);
  EXPECT_FALSE(fout.tekst.isEmpty());

  // None of these reached the printer.
  EXPECT_TRUE(QDir(cups.CaptureMap()).entryList(QDir::Files).isEmpty());

  // The print system stopped: every call says the print system is gone.
  cups.Stoppen();
  EXPECT_EQ(BestandAfdrukken("Kantoor", pdf, {}, &fout), 0);
  EXPECT_EQ(fout.soort, tPrintFout::pfGeenPrintSysteem);
  EXPECT_TRUE(fout.tekst.contains(cups.Server())) << fout.tekst.toStdString();
  EXPECT_TRUE(Wachtrijen(&fout).isEmpty());
  EXPECT_EQ(fout.soort, tPrintFout::pfGeenPrintSysteem);
  EXPECT_EQ(JobToestand(1, &fout), tJobToestand::jtOnbekend);
  EXPECT_EQ(fout.soort, tPrintFout::pfGeenPrintSysteem);
}

// The tests' print system needs no root: run as an ordinary account of the
// machine, its scheduler runs as that account and its capture queue keeps
// the job all the same.
TEST(PrintLayerZonderRoot, CaptureQueueAsAnOrdinaryAccount) {
  if (::geteuid() != 0) {
    test::TTestCups cups;
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Kantoor")) << cups.Error().toStdString();
    cups.ClientenVanDitProces();
    QTemporaryDir map;
    const QString tekst = map.filePath("bon.txt");
    test::WriteFile(tekst, "Bon 5\n");
    rPrintFout fout;
    const int job = BestandAfdrukken("Kantoor", tekst, {}, &fout);
    ASSERT_GT(job, 0) << fout.tekst.toStdString();
    ASSERT_TRUE(cups.JobOntvangen(job, 10000));
    EXPECT_EQ(test::ReadFile(cups.JobDocument(job)), QByteArray("Bon 5\n"));
    EXPECT_EQ(QFileInfo(cups.JobDocument(job)).ownerId(), ::geteuid());
    return;
  }
  test::TTestAccount account;
  ASSERT_TRUE(account.ok());
  QString uitvoer;
  const int code = account.Run(QCoreApplication::applicationFilePath(),
                               {"--gtest_filter=PrintLayerZonderRoot.CaptureQueueAsAnOrdinaryAccount"}, &uitvoer);
  EXPECT_EQ(code, 0) << uitvoer.toStdString();
  EXPECT_TRUE(uitvoer.contains("[  PASSED  ] 1 test")) << uitvoer.toStdString();
}

}  // namespace
