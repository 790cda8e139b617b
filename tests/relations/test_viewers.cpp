// The program's PDF and spreadsheet viewers and PDF printing: files opened
// by kind and case, the paper and duplex each print job carries on the
// capture queues of a print system of the test's own (with and without a
// driver description), the print system's failures said plainly; workbooks
// written by an independent writer (libxlsxwriter, and LibreOffice for the
// older binary format), delimited text in both encodings, and the result
// cell a caller asks for.
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/files/U_XlsxLezer.h"
#include "relations/D_PDFViewer.h"
#include "relations/D_SpreadSheet.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_PDFDocument.h"
#include "relations/U_PrinterKeuze.h"
#include "relations/U_SpreadSheetBestand.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestLibreOffice.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace brevanto {
namespace {

// A PDF of that many pages, each of that size in points, page i saying
// "Pagina i".
void PdfMaken(const QString& pad, QSizeF punten, int paginas = 1) {
  QDir().mkpath(QFileInfo(pad).path());
  QPdfWriter pdf(pad);
  pdf.setPageSize(QPageSize(punten, QPageSize::Point, QString(), QPageSize::ExactMatch));
  pdf.setPageMargins({});
  QPainter painter(&pdf);
  for (int i = 1; i <= paginas; ++i) {
    if (i > 1)
      pdf.newPage();
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    painter.drawText(QPointF(200, 400), QStringLiteral("Pagina %1").arg(i));
  }
  painter.end();
}

TEST(ViewerPrintMedia, ThePaperOfAPageByItsWholeMillimetres) {
  struct rGeval {
    QSizeF punten;
    const char* media;
  } gevallen[] = {
      {{595, 842}, "A4"},
      {{842, 595}, "A4"},
      {{595.28, 841.89}, "A4"},
      {{612, 792}, "Letter"},
      {{792, 612}, "Letter"},
      {{420, 595}, "A5"},
      {{595, 420}, "A5"},
      {{297, 420}, "A6"},
      {{300, 400}, "Custom.106x141mm"},
      {{400, 300}, "Custom.141x106mm"},
      // 226.77 pt is 80.0 mm: a till receipt's roll.
      {{226.77, 850.39}, "Custom.80x300mm"},
      // 596.5 pt is 210.4 mm and 843.5 pt 297.6 mm: rounded to 210 x 298, no A4.
      {{596.5, 843.5}, "Custom.210x298mm"},
      {{0, 0}, ""},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(MediaVoorPagina(g.punten), QString::fromLatin1(g.media)) << g.punten.width() << "x" << g.punten.height();
}

// Printing: capture queues of a print system of the test's own: "Kantoor"
// (one-sided by default, the default queue), "Duplex" (long edge by
// default), "Kort" (short edge by default), all three with a driver
// description, and "Raw" without one, two-sided by its own default.
class ViewerPrintTest : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
    for (const char* naam : {"Duplex", "Kantoor", "Kort"})
      ASSERT_TRUE(cups.CaptureWachtrijToevoegen(naam)) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijZonderPpdToevoegen("Raw")) << cups.Error().toStdString();
    Lpadmin({"-p", "Duplex", "-o", "Duplex=DuplexNoTumble"});
    Lpadmin({"-p", "Kort", "-o", "Duplex=DuplexTumble"});
    Lpadmin({"-p", "Raw", "-o", "sides-default=two-sided-long-edge"});
    Lpadmin({"-d", "Kantoor"});
    cups.ClientenVanDitProces();
    FormRunnerWaits() = {1, 1};
  }
  void Lpadmin(const QStringList& argumenten) {
    QString fout;
    ASSERT_TRUE(test::RunTool(test::FindTool("lpadmin"), QStringList{"-h", cups.Server()} + argumenten, &fout))
        << fout.toStdString();
  }
  QString Pdf(const QString& naam, QSizeF punten, int paginas = 1) {
    const QString pad = admin.Folder() + QLatin1Char('/') + naam;
    PdfMaken(pad, punten, paginas);
    return pad;
  }
  // The one job the capture queues got since the last call.
  test::TTestCups::rCaptureJob VolgendeJob(QString* document = nullptr) {
    const auto job = cups.VolgendeJob(gezien, document);
    EXPECT_NE(job.id, 0) << "no job arrived";
    return job;
  }
  int Index(const QString& naam) { return GetPrinterList().indexOf(naam); }
  test::TTestCups cups;
  qsizetype gezien = 0;
};

TEST_P(ViewerPrintTest, TheDefaultDuplexOfEachPrinter) {
  ASSERT_EQ(GetPrinterList(), (QStringList{"Duplex", "Kantoor", "Kort", "Raw"}));
  struct rGeval {
    const char* printer;
    int standaard;
    tDuplexModus modus;
    const char* zijden;
  } gevallen[] = {{"Kantoor", 0, dmSimplex, "one-sided"},
                  {"Duplex", 1, dmHorizontaal, "two-sided-long-edge"},
                  {"Kort", 2, dmVerticaal, "two-sided-short-edge"},
                  // No driver description: it tells no duplex, and a job is
                  // given none, so that its own default holds.
                  {"Raw", 0, dmSimplex, ""}};
  for (const rGeval& g : gevallen) {
    const int index = Index(g.printer);
    EXPECT_EQ(PrinterStandaardDuplex(index), g.standaard) << g.printer;
    EXPECT_EQ(PrinterDuplexModus(index), g.modus) << g.printer;
    EXPECT_EQ(ZijdenVanWachtrij(g.printer), QString::fromLatin1(g.zijden)) << g.printer;
  }
  // Below 0: the default printer, Kantoor.
  EXPECT_EQ(PrinterStandaardDuplex(-1), 0);
  EXPECT_EQ(ZijdenVanWachtrij(QString()), QStringLiteral("one-sided"));
  EXPECT_EQ(PrinterStandaardDuplex(99), 0);
}

TEST_P(ViewerPrintTest, EachJobCarriesItsPaperDuplexAndCopies) {
  const QString eigen = Pdf("eigen maat.pdf", {300, 400});
  const QString a4 = Pdf("a4.PDF", {595, 842}, 2);
  const QString letter = Pdf("letter.pdf", {612, 792});

  // A fresh viewer, one copy, on the printer PrintFile found.
  ASSERT_TRUE(PDFDocumentAfdrukken(eigen, "Kantoor"));
  QString document;
  auto job = VolgendeJob(&document);
  EXPECT_EQ(job.wachtrij, QStringLiteral("Kantoor"));
  EXPECT_EQ(job.titel, QStringLiteral("eigen maat.pdf"));
  EXPECT_EQ(job.kopieen, 1);
  EXPECT_EQ(job.optie.value("media"), QStringLiteral("Custom.106x141mm")) << job.opties.toStdString();
  EXPECT_EQ(job.optie.value("sides"), QStringLiteral("one-sided")) << job.opties.toStdString();
  // The file itself, unchanged.
  EXPECT_EQ(test::ReadFile(document), test::ReadFile(eigen));

  // Two copies travel in one job; the long edge from the printer's default.
  ASSERT_NE(PDFViewerDialoog, nullptr);
  ASSERT_TRUE(PDFViewerDialoog->PrintDocument(a4, Index("Duplex"), 2));
  job = VolgendeJob();
  EXPECT_EQ(job.wachtrij, QStringLiteral("Duplex"));
  EXPECT_EQ(job.kopieen, 2);
  EXPECT_EQ(job.optie.value("media"), QStringLiteral("A4"));
  EXPECT_EQ(job.optie.value("sides"), QStringLiteral("two-sided-long-edge")) << job.opties.toStdString();

  ASSERT_TRUE(PDFViewerDialoog->PrintDocument(letter, Index("Kort"), 1));
  job = VolgendeJob();
  EXPECT_EQ(job.optie.value("media"), QStringLiteral("Letter"));
  EXPECT_EQ(job.optie.value("sides"), QStringLiteral("two-sided-short-edge"));

  // The queue without a driver description gets no "sides" of ours and
  // prints two-sided by its own default.
  const QString raw = Pdf("raw.pdf", {595, 842});
  ASSERT_TRUE(PDFViewerDialoog->PrintDocument(raw, Index("Raw"), 1));
  job = VolgendeJob();
  EXPECT_EQ(job.wachtrij, QStringLiteral("Raw"));
  EXPECT_EQ(job.optie.value("sides"), QStringLiteral("two-sided-long-edge")) << job.opties.toStdString();
  // The print system's page log says how it printed it.
  QStringList regels;
  EXPECT_TRUE(test::WaitUntil(
      [&] {
        regels = cups.PageLog().filter(QRegularExpression(QStringLiteral("^raw\\.pdf ")));
        return !regels.isEmpty();
      },
      10000));
  EXPECT_TRUE(!regels.isEmpty() && regels.first().contains("two-sided-long-edge")) << regels.join("\n").toStdString();

  // Below 0: the default printer.
  ASSERT_TRUE(PDFViewerDialoog->PrintDocument(letter, -1, 1));
  EXPECT_EQ(VolgendeJob().wachtrij, QStringLiteral("Kantoor"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(ViewerPrintTest, PrintFileSendsPdfThroughTheViewerWithTheSetting) {
  const QString pdf = Pdf("archief/factuur 7.pdf", {595, 842});
  InstellingNrOpslaanInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 1);
  // A remote desktop's suffix finds the printer; a name no printer has
  // prints on the default.
  ASSERT_TRUE(PrintFile(QStringLiteral("[admin_path]/archief/factuur 7.pdf"), "Duplex (redirected 3)"));
  auto job = VolgendeJob();
  EXPECT_EQ(job.wachtrij, QStringLiteral("Duplex"));
  EXPECT_EQ(job.optie.value("media"), QStringLiteral("A4"));
  EXPECT_EQ(job.optie.value("sides"), QStringLiteral("two-sided-long-edge"));
  ASSERT_TRUE(PrintFile(pdf, "Nergens"));
  EXPECT_EQ(VolgendeJob().wachtrij, QStringLiteral("Kantoor"));
  ASSERT_TRUE(PDFDocumentAfdrukken(pdf, "Nergens"));
  EXPECT_EQ(VolgendeJob().wachtrij, QStringLiteral("Kantoor"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(ViewerPrintTest, FailuresAreSaidAndNothingIsPrinted) {
  const QString pdf = Pdf("a.pdf", {595, 842});
  // No PDF, or no file: nothing goes to the print system.
  const QString tekst = admin.Folder() + QStringLiteral("/a.txt");
  test::WriteFile(tekst, "geen pdf");
  PDFViewerAanmaken();
  ASSERT_NE(PDFViewerDialoog, nullptr);
  print::rPrintFout fout;
  EXPECT_FALSE(PDFViewerDialoog->PrintDocument(tekst, -1, 1, &fout));
  EXPECT_FALSE(PDFViewerDialoog->PrintDocument(admin.Folder() + "/weg.pdf", -1, 1, &fout));
  // Damaged: it says it is a PDF but does not load.
  const QString kapot = admin.Folder() + QStringLiteral("/kapot.pdf");
  test::WriteFile(kapot, "%PDF-1.4\nniets\n");
  EXPECT_FALSE(PDFViewerDialoog->PrintDocument(kapot, -1, 1, &fout));
  EXPECT_TRUE(cups.OntvangenJobs().isEmpty());

  // A queue that rejects jobs: said, the file named.
  QString uit;
  ASSERT_TRUE(test::RunTool(test::FindTool("cupsreject"), {"-h", cups.Server(), "Kort"}, &uit)) << uit.toStdString();
  scope->AnswerButton(1);
  EXPECT_FALSE(PDFDocumentAfdrukken(pdf, "Kort"));
  ASSERT_EQ(scope->MessageNumbers(), QStringList{"31804"});
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains("a.pdf"));

  // The print system stopped.
  cups.Stoppen();
  scope->Clear();
  scope->AnswerButton(1);
  EXPECT_FALSE(PDFDocumentAfdrukken(pdf, "Kantoor"));
  ASSERT_EQ(scope->MessageNumbers(), QStringList{"31802"});
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains("a.pdf"));
  EXPECT_TRUE(cups.OntvangenJobs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ViewerPrintTest, ::testing::Values(deSQLite), test::EngineName);

// The viewer window: files by kind, its ribbon, its routines' lifecycle.
class PdfViewerTest : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
  }
  QString Pdf(const QString& naam, QSizeF punten = {595, 842}, int paginas = 1) {
    const QString pad = admin.Folder() + QLatin1Char('/') + naam;
    PdfMaken(pad, punten, paginas);
    return pad;
  }
};

TEST_P(PdfViewerTest, OpensPdfFilesByTheirExtensionInAnyCase) {
  const QString klein = Pdf("factuur.pdf");
  const QString groot = Pdf("FACTUUR2.PDF", {595, 842}, 3);
  const QString tekst = admin.Folder() + QStringLiteral("/factuur.txt");
  QFile::copy(klein, tekst);
  const QString kapot = admin.Folder() + QStringLiteral("/kapot.pdf");
  test::WriteFile(kapot, "%PDF-1.4\n%%EOF\n");

  TPDFViewerDialoog viewer;
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("PDF-bestanden"));
  EXPECT_TRUE(viewer.OpenDocument(klein));
  EXPECT_EQ(viewer.Document()->pageCount(), 1);
  EXPECT_TRUE(viewer.windowTitle().endsWith(" - factuur.pdf")) << viewer.windowTitle().toStdString();
  EXPECT_TRUE(viewer.OpenDocument(groot));
  EXPECT_EQ(viewer.Document()->pageCount(), 3);
  EXPECT_EQ(viewer.findChild<QSpinBox*>("Pagina")->maximum(), 3);
  // A PDF named otherwise, a missing file and a damaged one do not open.
  EXPECT_FALSE(viewer.OpenDocument(tekst));
  EXPECT_FALSE(viewer.OpenDocument(admin.Folder() + "/weg.pdf"));
  EXPECT_FALSE(viewer.OpenDocument(kapot));
  EXPECT_EQ(viewer.Document()->pageCount(), 0);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(PdfViewerTest, ShownModallyWithOrWithoutItsRibbon) {
  const QString pdf = Pdf("offerte.pdf", {595, 842}, 2);
  bool ribbonZichtbaar = true;
  int paginas = 0;
  scope->AnswerForm(kMrClose, [&](QDialog& d) {
    auto& viewer = static_cast<TPDFViewerDialoog&>(d);
    ribbonZichtbaar = viewer.Ribbon()->isVisible();
    paginas = viewer.Document()->pageCount();
  });
  EXPECT_TRUE(PDFDocumentTonen(pdf, /*hideRibbon=*/true));
  EXPECT_EQ(scope->Forms(), QStringList{"PDFViewerDialoog"});
  EXPECT_FALSE(ribbonZichtbaar);
  EXPECT_EQ(paginas, 2);
  // Kept, hidden, until the next fresh one.
  ASSERT_NE(PDFViewerDialoog, nullptr);
  EXPECT_FALSE(PDFViewerDialoog->isVisible());
  EXPECT_TRUE(PDFViewerDialoog->RibbonVerborgen());

  scope->AnswerForm(kMrClose,
                    [&](QDialog& d) { ribbonZichtbaar = static_cast<TPDFViewerDialoog&>(d).Ribbon()->isVisible(); });
  EXPECT_TRUE(PDFDocumentTonen(pdf, /*hideRibbon=*/false));
  EXPECT_TRUE(ribbonZichtbaar);

  // Nothing to show: no window; a damaged PDF is said.
  scope->Clear();
  EXPECT_FALSE(PDFDocumentTonen(admin.Folder() + "/weg.pdf", false));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  const QString kapot = admin.Folder() + QStringLiteral("/kapot.pdf");
  test::WriteFile(kapot, "%PDF-1.4 label");
  scope->AnswerButton(1);
  EXPECT_FALSE(PDFDocumentTonen(kapot, false));
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31960"});
  EXPECT_TRUE(scope->Forms().isEmpty());
  // Without a report for those that hand the file on.
  scope->Clear();
  EXPECT_FALSE(PDFDocumentProberen(kapot, false));
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // The command: an empty viewer, kept hidden afterwards.
  TPDFViewerDialoog* vorige = PDFViewerDialoog;
  scope->AnswerForm(0);
  PDFViewerTonen(false);
  EXPECT_EQ(scope->Forms(), QStringList{"PDFViewerDialoog"});
  ASSERT_NE(PDFViewerDialoog, nullptr);
  EXPECT_NE(PDFViewerDialoog, vorige);
  EXPECT_EQ(PDFViewerDialoog->Document()->pageCount(), 0);
  delete PDFViewerDialoog;
}

TEST_P(PdfViewerTest, OpenFileShowsPdfsAndHandsOnWhatItCannotShow) {
  const QString pdf = Pdf("archief/x.Pdf");
  scope->AnswerForm(kMrClose);
  OpenFile(QStringLiteral("[admin_path]/archief/x.Pdf"));
  EXPECT_EQ(scope->Forms(), QStringList{"PDFViewerDialoog"});
  ASSERT_NE(PDFViewerDialoog, nullptr);
  EXPECT_EQ(PDFViewerDialoog->Bestand(), pdf);
  EXPECT_FALSE(PDFViewerDialoog->RibbonVerborgen());
}

INSTANTIATE_TEST_SUITE_P(Engines, PdfViewerTest, ::testing::Values(deSQLite), test::EngineName);

// --- spreadsheets -----------------------------------------------------------

TEST(SpreadSheetCel, ReferencesInA1Notation) {
  struct rGeval {
    const char* verwijzing;
    bool geldig;
    int kolom;
    int rij;
  } gevallen[] = {
      {"C7", true, 2, 6},
      {"AA1", true, 26, 0},
      {"a1", true, 0, 0},
      {"Z10", true, 25, 9},
      {"XFD1048576", true, 16383, 1048575},
      // The rest after the letters is no number: row 1.
      {"C7x", true, 2, 0},
      {"B", true, 1, 0},
      {"A0", false, 0, 0},
      {"", false, 0, 0},
      {"1A", false, 0, 0},
      {"ZZZZZZ1", false, 0, 0},
      {"XFE1", false, 0, 0},
      {"A1048577", false, 0, 0},
      {"Ä1", false, 0, 0},
      {"A-1", false, 0, 0},
  };
  for (const rGeval& g : gevallen) {
    int kolom = -7;
    int rij = -7;
    EXPECT_EQ(CelVerwijzingLezen(QString::fromUtf8(g.verwijzing), kolom, rij), g.geldig) << g.verwijzing;
    if (g.geldig) {
      EXPECT_EQ(kolom, g.kolom) << g.verwijzing;
      EXPECT_EQ(rij, g.rij) << g.verwijzing;
    }
  }
  EXPECT_EQ(KolomLetters(0), QStringLiteral("A"));
  EXPECT_EQ(KolomLetters(25), QStringLiteral("Z"));
  EXPECT_EQ(KolomLetters(26), QStringLiteral("AA"));
  EXPECT_EQ(KolomLetters(701), QStringLiteral("ZZ"));
  EXPECT_EQ(KolomLetters(702), QStringLiteral("AAA"));
  EXPECT_EQ(KolomLetters(16383), QStringLiteral("XFD"));
}

class SpreadSheetLezen : public ::testing::Test {
 protected:
  QString Pad(const QString& naam) { return map.filePath(naam); }
  QTemporaryDir map;
};

TEST_F(SpreadSheetLezen, DelimitedTextWithQuotesLineBreaksAndBothEncodings) {
  const QString utf8 = Pad("lijst.csv");
  test::WriteFile(utf8,
                  "\xEF\xBB\xBF"
                  "Artikel;Prijs;Opmerking\r\n"
                  "\"Kaas; belegen\";12,50;\"regel 1\nregel 2\"\r\n"
                  "\"Zeg \"\"kaas\"\"\";-3.25;\r\n"
                  "\r\n"
                  "Łódź;1e3;");
  rSpreadsheet blad;
  QString fout;
  ASSERT_TRUE(CsvLezen(utf8, ';', '"', blad, &fout)) << fout.toStdString();
  ASSERT_EQ(blad.bladen.size(), 1);
  const rSpreadsheetBlad& b = blad.bladen.first();
  EXPECT_EQ(b.rijen, 5);
  EXPECT_EQ(b.kolommen, 3);
  EXPECT_EQ(b.Cel(0, 0), QVariant(QStringLiteral("Artikel")));
  EXPECT_EQ(b.Cel(1, 0), QVariant(QStringLiteral("Kaas; belegen")));
  EXPECT_EQ(b.Cel(1, 1), QVariant(12.5));
  EXPECT_EQ(b.Cel(1, 2), QVariant(QStringLiteral("regel 1\nregel 2")));
  EXPECT_EQ(b.Cel(2, 0), QVariant(QStringLiteral("Zeg \"kaas\"")));
  EXPECT_EQ(b.Cel(2, 1), QVariant(-3.25));
  EXPECT_FALSE(b.Cel(2, 2).isValid());
  EXPECT_FALSE(b.Cel(3, 0).isValid());
  EXPECT_EQ(b.Cel(4, 0), QVariant(QStringLiteral("Łódź")));
  EXPECT_EQ(b.Cel(4, 1), QVariant(1000.0));

  // Windows-1252 without a mark; the apostrophe as quote, a comma between.
  const QString ansi = Pad("oud.txt");
  test::WriteFile(ansi, "'Caf\xE9, cr\xE8me',\x80 5\n'x'',y',7\n");
  ASSERT_TRUE(CsvLezen(ansi, ',', '\'', blad, &fout)) << fout.toStdString();
  const rSpreadsheetBlad& a = blad.bladen.first();
  EXPECT_EQ(a.Cel(0, 0), QVariant(QStringLiteral("Café, crème")));
  EXPECT_EQ(a.Cel(0, 1), QVariant(QStringLiteral("€ 5")));
  EXPECT_EQ(a.Cel(1, 0), QVariant(QStringLiteral("x',y")));
  EXPECT_EQ(a.Cel(1, 1), QVariant(7.0));

  // An empty file is an empty sheet.
  const QString leeg = Pad("leeg.csv");
  test::WriteFile(leeg, "");
  ASSERT_TRUE(CsvLezen(leeg, ';', '"', blad, &fout));
  ASSERT_EQ(blad.bladen.size(), 1);
  EXPECT_EQ(blad.bladen.first().rijen, 0);
  EXPECT_EQ(blad.bladen.first().kolommen, 0);
  EXPECT_FALSE(CsvLezen(Pad("weg.csv"), ';', '"', blad, &fout));
}

// A workbook of two sheets written by libxlsxwriter: texts (shared, or
// inline in its constant-memory mode), numbers, a formula with its stored
// result, a boolean, a far cell; the second sheet active.
QString WerkboekSchrijven(const QString& pad, bool inlineTeksten) {
  lxw_workbook_options opties{};
  opties.constant_memory = inlineTeksten ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* boek = workbook_new_opt(QFile::encodeName(pad).constData(), &opties);
  lxw_worksheet* eerste = workbook_add_worksheet(boek, "Artikelen");
  worksheet_write_string(eerste, 0, 0, "Omschrijving", nullptr);
  worksheet_write_number(eerste, 0, 1, 1.5, nullptr);
  lxw_worksheet* tweede = workbook_add_worksheet(boek, "Berekening");
  worksheet_write_string(tweede, 0, 0, "Kaas — belegen", nullptr);
  worksheet_write_number(tweede, 0, 1, 12.5, nullptr);
  worksheet_write_number(tweede, 1, 1, 4, nullptr);
  worksheet_write_formula_num(tweede, 2, 1, "=B1*B2", nullptr, 50);
  worksheet_write_boolean(tweede, 3, 0, 1, nullptr);
  worksheet_write_string(tweede, 99, 27, "ver weg", nullptr);
  worksheet_activate(tweede);
  return workbook_close(boek) == LXW_NO_ERROR ? pad : QString();
}

// Old binary workbooks are read by a library that passes formula cells
// over: there the formula's cell is empty.
void TweedeBladVerwachten(const rSpreadsheet& boek, const char* soort, bool formuleUitkomsten = true) {
  ASSERT_EQ(boek.bladen.size(), 2) << soort;
  EXPECT_EQ(boek.bladen.at(0).naam, QStringLiteral("Artikelen")) << soort;
  EXPECT_EQ(boek.bladen.at(0).Cel(0, 1), QVariant(1.5)) << soort;
  const rSpreadsheetBlad& b = boek.bladen.at(1);
  EXPECT_EQ(b.naam, QStringLiteral("Berekening")) << soort;
  EXPECT_EQ(b.Cel(0, 0), QVariant(QStringLiteral("Kaas — belegen"))) << soort;
  EXPECT_EQ(b.Cel(0, 1), QVariant(12.5)) << soort;
  if (formuleUitkomsten)
    EXPECT_EQ(b.Cel(2, 1), QVariant(50.0)) << soort << ": the formula's stored result";
  else
    EXPECT_FALSE(b.Cel(2, 1).isValid()) << soort << ": a formula's cell";
  EXPECT_EQ(b.Cel(99, 27), QVariant(QStringLiteral("ver weg"))) << soort;
  EXPECT_EQ(b.rijen, 100) << soort;
  EXPECT_EQ(b.kolommen, 28) << soort;
}

TEST_F(SpreadSheetLezen, WorkbooksWithSharedAndInlineTexts) {
  for (const bool inlineTeksten : {false, true}) {
    const QString pad = WerkboekSchrijven(Pad(inlineTeksten ? "inline.xlsx" : "gedeeld.xlsx"), inlineTeksten);
    ASSERT_FALSE(pad.isEmpty());
    rSpreadsheet boek;
    QString fout;
    ASSERT_TRUE(XlsxLezen(pad, boek, &fout)) << fout.toStdString();
    TweedeBladVerwachten(boek, inlineTeksten ? "inline" : "shared");
    EXPECT_EQ(boek.actiefBlad, 1);
    EXPECT_EQ(boek.bladen.at(1).Cel(3, 0), QVariant(QStringLiteral("TRUE")));
  }
}

TEST_F(SpreadSheetLezen, DamagedAndEmptyWorkbooksAreRefusedWithAReason) {
  const QString goed = WerkboekSchrijven(Pad("goed.xlsx"), false);
  ASSERT_FALSE(goed.isEmpty());
  const QByteArray bytes = test::ReadFile(goed);
  struct rGeval {
    const char* naam;
    QByteArray inhoud;
  } gevallen[] = {{"leeg.xlsx", QByteArray()},
                  {"half.xlsx", bytes.left(bytes.size() / 2)},
                  {"tekst.xlsx", "Omschrijving;Prijs\n"},
                  {"pdf.xlsx", "%PDF-1.4\n%%EOF\n"}};
  for (const rGeval& g : gevallen) {
    test::WriteFile(Pad(g.naam), g.inhoud);
    rSpreadsheet boek;
    QString fout;
    EXPECT_FALSE(XlsxLezen(Pad(g.naam), boek, &fout)) << g.naam;
    EXPECT_FALSE(fout.isEmpty()) << g.naam;
    EXPECT_TRUE(boek.bladen.isEmpty()) << g.naam;
    EXPECT_FALSE(XlsLezen(Pad(g.naam), boek, &fout)) << g.naam;
  }
}

// The older binary format as LibreOffice writes it from the workbook, in a
// profile of its own.
TEST_F(SpreadSheetLezen, BinaryWorkbooksConvertedByAnIndependentProgram) {
  test::TLibreOffice lo;
  const QString soffice = test::FindTool("soffice");
  // Its spreadsheet program is a package of its own.
  if (!lo.Ready() || !QFileInfo::exists(QFileInfo(soffice).canonicalPath() + "/libsclo.so"))
    GTEST_SKIP() << "LibreOffice's spreadsheet program (libreoffice-calc-nogui) is needed";
  const QString bron = WerkboekSchrijven(Pad("werkboek.xlsx"), false);
  ASSERT_FALSE(bron.isEmpty());
  const QString xls = lo.Convert(bron, QStringLiteral("xls"));
  ASSERT_FALSE(xls.isEmpty()) << lo.Log().toStdString();
  rSpreadsheet boek;
  QString fout;
  ASSERT_TRUE(XlsLezen(xls, boek, &fout)) << fout.toStdString();
  TweedeBladVerwachten(boek, "xls", /*formuleUitkomsten=*/false);
  EXPECT_FALSE(XlsxLezen(xls, boek, &fout));
}

class SpreadSheetViewerTest : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
  }
};

TEST_P(SpreadSheetViewerTest, ShowsTheFileAndGivesBackTheCellOnClosing) {
  const QString pad = WerkboekSchrijven(admin.Folder() + "/prijs.XLSX", false);
  ASSERT_FALSE(pad.isEmpty());
  struct rGeval {
    const char* cel;
    double waarde;
  } gevallen[] = {{"B3", 50}, {"b1", 12.5}, {"A1", 0}, {"Z99", 0}, {"A0", 0}, {"1A", 0}, {"ZZZZZZ1", 0}, {"B3x", 12.5}};
  for (const rGeval& g : gevallen) {
    int rijen = 0;
    QString titel;
    bool focusOpBlad = false;
    scope->AnswerForm(0, [&](QDialog& d) {
      auto& viewer = static_cast<TSpreadSheetDialoog&>(d);
      rijen = viewer.View()->model()->rowCount();
      titel = viewer.windowTitle();
      focusOpBlad = viewer.focusWidget() == viewer.View();
      viewer.SluitenButton()->click();
    });
    double waarde = -1;
    EXPECT_EQ(SpreadSheetBestandTonen(pad, QChar(), '\'', QString::fromLatin1(g.cel), &waarde), int(kMrClose));
    EXPECT_DOUBLE_EQ(waarde, g.waarde) << g.cel;
    // The active sheet is the one the file opens on.
    EXPECT_EQ(rijen, 100);
    EXPECT_EQ(titel, QStringLiteral("Spreadsheet-bestanden - prijs.XLSX"));
    EXPECT_TRUE(focusOpBlad);
    // Freed afterwards.
    EXPECT_EQ(SpreadSheetDialoog, nullptr);
  }
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(SpreadSheetViewerTest, SeparatorAndQuoteOfTheCallerAndTheColumnsFitted) {
  const QString csv = admin.Folder() + "/rapport.csv";
  test::WriteFile(csv, "'Een heel lange omschrijving van een artikel, met komma';7\n'kort';8\n");
  int kolommen = 0;
  int breedte = 0;
  int smal = 0;
  scope->AnswerForm(kMrClose, [&](QDialog& d) {
    auto& viewer = static_cast<TSpreadSheetDialoog&>(d);
    kolommen = viewer.View()->model()->columnCount();
    breedte = viewer.View()->columnWidth(0);
    smal = viewer.View()->columnWidth(1);
  });
  SpreadSheetBestandTonen(csv, ';', '\'');
  EXPECT_EQ(kolommen, 2);
  EXPECT_GT(breedte, 3 * smal) << "the first column is fitted to its long text";

  // A file it cannot read: said, with the reason, and no window.
  const QString kapot = admin.Folder() + "/kapot.xlsx";
  test::WriteFile(kapot, "PK\x03\x04 niets");
  scope->AnswerButton(1);
  EXPECT_EQ(SpreadSheetBestandTonen(kapot, ';', '"'), 0);
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31962"});
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains("kapot.xlsx"));
  EXPECT_EQ(scope->Forms(), QStringList{"SpreadSheetDialoog"});
  EXPECT_EQ(SpreadSheetDialoog, nullptr);

  // The command: made when needed, shown, kept hidden.
  scope->AnswerForm(kMrClose);
  EXPECT_EQ(SpreadSheetTonen(), int(kMrClose));
  ASSERT_NE(SpreadSheetDialoog, nullptr);
  EXPECT_FALSE(SpreadSheetDialoog->isVisible());
  ColumnsAutoFit(nullptr);
  delete SpreadSheetDialoog;
}

TEST_P(SpreadSheetViewerTest, OpenFileShowsABinaryWorkbookElseHandsItOn) {
  // A ".xls" that is no workbook is not the viewer's: it says nothing (the
  // desktop's program gets it).
  const QString nep = admin.Folder() + "/lijst.xls";
  test::WriteFile(nep, "a\tb\n");
  EXPECT_FALSE(SpreadSheetBestandProberen(nep, ';', '"', QString(), nullptr, nullptr, nullptr));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_TRUE(scope->Forms().isEmpty());
  EXPECT_EQ(SpreadSheetDialoog, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, SpreadSheetViewerTest, ::testing::Values(deSQLite), test::EngineName);

// --- as the user sees them --------------------------------------------------

class PdfViewerBeeld : public ::testing::Test {
 protected:
  void SetUp() override { PdfMaken(map.filePath("offerte.pdf"), {595, 842}, 2); }
  QTemporaryDir map;
};

TEST_F(PdfViewerBeeld, TheViewerWithADocument) {
  TPDFViewerDialoog viewer;
  ASSERT_TRUE(viewer.OpenDocument(map.filePath("offerte.pdf")));
  viewer.setWindowState(Qt::WindowNoState);
  test::Bekijken(viewer, "pdf-viewer");
  viewer.reject();
}

TEST_F(PdfViewerBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  for (const char* toets : {"Return", "Escape"}) {
    TPDFViewerDialoog viewer;
    ASSERT_TRUE(viewer.OpenDocument(map.filePath("offerte.pdf")));
    viewer.show();
    viewer.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return viewer.isActiveWindow(); }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), viewer.SluitenButton());
    EXPECT_LE(viewer.frameGeometry().width(), 1024);
    EXPECT_LE(viewer.frameGeometry().height(), 768);
    if (QString(toets) == "Return") {
      // Page down moves a page; the page box follows.
      test::XToetsen({"key", "Next"});
      EXPECT_EQ(viewer.findChild<QSpinBox*>("Pagina")->value(), 2);
      Delay(500, true);
      const QPixmap beeld = viewer.screen()->grabWindow(0);
      EXPECT_TRUE(beeld.save(test::AfdrukMap() + "/xcb-pdf-viewer-1024x768.png"));
      viewer.SluitenButton()->setFocus();
    }
    test::XToetsen({"key", toets});
    EXPECT_FALSE(viewer.isVisible()) << toets;
    EXPECT_EQ(viewer.result(), QString(toets) == "Escape" ? 0 : int(kMrClose)) << toets;
  }
}

TEST(PdfViewerBeeldOpX, TheSameWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("PdfViewerBeeld.*:SpreadSheetBeeld.*", {"pdf-viewer", "pdf-viewer-1024x768", "spreadsheet"});
}

class SpreadSheetBeeld : public ::testing::Test {};

TEST_F(SpreadSheetBeeld, TheViewerWithAWorkbook) {
  QTemporaryDir map;
  const QString pad = WerkboekSchrijven(map.filePath("boek.xlsx"), false);
  ASSERT_FALSE(pad.isEmpty());
  TSpreadSheetDialoog viewer;
  ASSERT_TRUE(viewer.Laden(pad));
  EXPECT_FALSE(viewer.Bladen()->isHidden()) << "two sheets: their tabs";
  EXPECT_EQ(viewer.Bladen()->count(), 2);
  EXPECT_EQ(viewer.ActiefBlad(), 1);
  viewer.setWindowState(Qt::WindowNoState);
  test::Bekijken(viewer, "spreadsheet");
  EXPECT_EQ(viewer.View()->model()->headerData(27, Qt::Horizontal, Qt::DisplayRole), QVariant(QStringLiteral("AB")));
  viewer.reject();
}

TEST_F(SpreadSheetBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  QTemporaryDir map;
  const QString pad = WerkboekSchrijven(map.filePath("boek.xlsx"), false);
  ASSERT_FALSE(pad.isEmpty());
  for (const char* toets : {"Return", "Escape"}) {
    TSpreadSheetDialoog viewer;
    viewer.Cell = QStringLiteral("B3");
    ASSERT_TRUE(viewer.Laden(pad));
    viewer.show();
    viewer.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return viewer.isActiveWindow(); }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), viewer.View()) << "the sheet first, to move through its cells";
    test::XToetsen({"key", toets});
    EXPECT_FALSE(viewer.isVisible()) << toets;
    // Enter is "Sluiten", which reads the cell; Esc closes without it.
    EXPECT_EQ(viewer.result(), QString(toets) == "Escape" ? 0 : int(kMrClose)) << toets;
    EXPECT_DOUBLE_EQ(viewer.CellValue, QString(toets) == "Escape" ? 0.0 : 50.0) << toets;
  }
}

}  // namespace
}  // namespace brevanto
