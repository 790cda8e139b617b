// Printing label files through the print data module: the kinds' data, the
// layout's queue (or the default one when it is gone), the print dialog,
// and a DYMO LabelWriter queue with its own label sizes, on a print system
// of the test's own.
#include "data/administrations/U_Mappen.h"
#include "platform/print/U_LabelLayout.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestLezers.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// These tests send real print jobs from a layout file on disk, through TDataMod_Print, to a print
// server started for the test, and read the caught PDF back as text, page data and scanned
// barcodes. SetUp first makes the queues and the default, then points this process at that server.
// A test puts its rows in the database or in the module's datasets, writes a layout that may name
// a queue, prints, and collects the result with Job(). The dialog hook plays the user wherever the
// print is not direct.
class PrintLabel : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    if (HasFatalFailure())
      return;
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Kantoor")) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Magazijn")) << cups.Error().toStdString();
    // Magazijn is the default and not Kantoor, so a job on Kantoor can only come from the layout's
    // own choice.
    ASSERT_TRUE(test::RunTool(test::FindTool("lpadmin"), {"-h", cups.Server(), "-d", "Magazijn"}));
    cups.ClientenVanDitProces();
  }
  void TearDown() override {
    // The tests install lambdas that refer to their local variables, and the hook outlives the
    // test, so it has to be emptied here.
    TDataMod_Print::LabelPrintDialoogHook() = {};
    test::TDataModTest::TearDown();
  }
  // The same address goes into the customer row and into Adressen, so the expected text holds
  // whichever of the two the label reads.
  void Klant(int nummer, const QString& naam, bool geselecteerd) {
    Db().Execute(
        "INSERT INTO Klanten (Nummer, Bedrijfsnaam, Contactpersoon, Geselecteerd, StraatNummer, Postcode, "
        "Plaats) VALUES (?, ?, ?, ?, 'Dorpsstraat 1', '1234 AB', 'Eigenstad')",
        {nummer, naam, "Contact " + naam, geselecteerd});
    Db().Execute(
        "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat, Huisnummer, "
        "Postcode, Plaats, Land) VALUES ('K', ?, 'P', 1, 'Dorpsstraat', '1', '1234 AB', 'Eigenstad', 'NL')",
        {nummer});
  }
  // An address label of three by eight on A4 for the queue.
  QString Adreslabel(const QString& wachtrij, const QString& naam = "adres.lbl") {
    rLabelLayout l;
    l.soort = tlCustomers;
    l.pagina.formaat = "A4";
    // Three columns of 70 mm fill the 210 mm width of A4, and eight rows of 37 mm take 296 of its
    // 297 mm.
    l.raster = {QSizeF(70, 37), 3, 8, 0, 0.5, 70, 37};
    l.wachtrij = wachtrij;
    rLabelItem t;
    t.vak = QRectF(4, 4, 62, 29);
    // A name between backslashes is replaced by that field's value; the rest, such as the space
    // between postcode and town, is printed as it stands.
    t.tekst = "\\Cust:[CustCompanyName]\\\n\\CustStreetNumber\\\n\\CustZipcode\\ \\CustTown\\";
    l.items = {t};
    const QString pad = TDataMod_Print::LabelMap(tlCustomers) + "/" + naam;
    QString fout;
    // EXPECT and not ASSERT, because the fatal form can't be used in a function that returns a
    // value.
    EXPECT_TRUE(LabelLayoutSchrijven(pad, l, &fout)) << fout.toStdString();
    return pad;
  }
  // The next job of the capture queues with its document.
  test::TTestCups::rCaptureJob Job(QString* document) { return cups.VolgendeJob(gezien, document, 20000); }

  // Declared before dm, so that the module is destroyed while the print server still exists.
  test::TTestCups cups;
  qsizetype gezien = 0;
  TDataMod_Print dm;
};

TEST_P(PrintLabel, TheSelectedCustomersPrintDirectlyOnTheLayoutsQueue) {
  Klant(1, "Alfa", true);
  Klant(2, "Beta", false);
  Klant(3, "Gamma", true);
  const QString pad = Adreslabel("Kantoor");
  int dialogen = 0;
  TDataMod_Print::LabelPrintDialoogHook() = [&](QPrinter&) { return ++dialogen, true; };
  // Two of the three customers are marked, so Beta must stay away from the paper, and both labels
  // fit on one sheet of 24.
  ASSERT_TRUE(dm.PrintLabel(tlCustomers, pad, -2, -1, -1, /*DirectPrint=*/true));
  EXPECT_EQ(dialogen, 0) << "direct printing asks nothing";
  QString pdf;
  const auto job = Job(&pdf);
  ASSERT_NE(job.id, 0);
  EXPECT_EQ(job.wachtrij, "Kantoor");
  EXPECT_EQ(job.titel, "adres.lbl");
  const QString tekst = test::PdfTekst(pdf);
  EXPECT_TRUE(tekst.contains("Alfa"));
  EXPECT_TRUE(tekst.contains("Gamma"));
  EXPECT_FALSE(tekst.contains("Beta"));
  EXPECT_TRUE(tekst.contains("Dorpsstraat 1")) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains("1234 AB Eigenstad")) << tekst.toStdString();
  // The word boundary keeps 1 from also matching 10 or 12 pages.
  EXPECT_TRUE(test::PdfInfo(pdf).contains(QRegularExpression("Pages:\\s+1\\b")));
  EXPECT_TRUE(test::PdfInfo(pdf).contains("(A4)")) << test::PdfInfo(pdf).toStdString();
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << scope->MessageNumbers().join(",").toStdString();

  // A queue a remote session renamed is found by its base name; one that is
  // gone leaves the labels on the default queue.
  for (const auto& [naam, verwacht] : {std::pair{QStringLiteral("Kantoor (redirected 4)"), QStringLiteral("Kantoor")},
                                       std::pair{QStringLiteral("Verhuisd"), QStringLiteral("Magazijn")}}) {
    SCOPED_TRACE(naam.toStdString());
    // Adreslabel overwrites the same adres.lbl in each pass, so the queue's name is the only thing
    // that changes.
    ASSERT_TRUE(dm.PrintLabel(tlCustomers, Adreslabel(naam), -2, -1, -1, true));
    const auto j = Job(nullptr);
    ASSERT_NE(j.id, 0);
    EXPECT_EQ(j.wachtrij, verwacht);
  }
}

TEST_P(PrintLabel, ThePrintDialogOpensWithTheLayoutsQueueChosen) {
  Klant(1, "Alfa", true);
  const QString pad = Adreslabel("Kantoor");
  QString gekozen;
  TDataMod_Print::LabelPrintDialoogHook() = [&](QPrinter& p) {
    // The hook receives the printer after it was prepared, so its name here is the queue the
    // dialog would open with.
    gekozen = p.printerName();
    return false;  // cancelled
  };
  EXPECT_FALSE(dm.PrintLabel(tlCustomers, pad, -2, -1, -1, false));
  EXPECT_EQ(gekozen, "Kantoor");
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << "a cancel is no fault";
  // The user's choice of another queue.
  TDataMod_Print::LabelPrintDialoogHook() = [&](QPrinter& p) {
    p.setPrinterName("Magazijn");
    return true;
  };
  ASSERT_TRUE(dm.PrintLabel(tlCustomers, pad, -2, -1, -1, false));
  const auto j = Job(nullptr);
  ASSERT_NE(j.id, 0);
  // This also shows that the cancelled print sent nothing, since its job would have come first and
  // on Kantoor.
  EXPECT_EQ(j.wachtrij, "Magazijn");
  // PrintLabelVrij prints what the dataset holds, through the dialog.
  dm.Cust.Close();
  dm.Cust.Open();
  dm.Cust.Append();
  // This name exists only in the dataset and not in Klanten, so finding it on paper shows that the
  // rows were not read again from the database.
  dm.Cust.FieldByName("CustCompanyName").SetAsString("Vrij ingevuld");
  dm.Cust.Post();
  ASSERT_TRUE(dm.PrintLabelVrij(tlCustomers, pad));
  QString pdf;
  ASSERT_NE(Job(&pdf).id, 0);
  EXPECT_TRUE(test::PdfTekst(pdf).contains("Vrij ingevuld"));
}

TEST_P(PrintLabel, LocationLabelsComeWithTheCallAndPrintTheirCode39) {
  rLabelLayout l;
  l.soort = tlLocaties;
  l.pagina.formaat = "A4";
  // Two columns of 105 mm fill the width of A4 and seven rows of 42 mm take 294 mm of its height.
  l.raster = {QSizeF(105, 42), 2, 7, 0, 0, 105, 42};
  rLabelItem code;
  code.vak = QRectF(5, 3, 95, 8);
  code.tekst = "\\LocatieLabels:[locCode]\\ \\locDescription\\";
  rLabelItem streep;
  streep.soort = tLabelItemSoort::likBarcode;
  streep.barcode = tLabelBarcode::lbCode39;
  // A barcode item names its field directly, without the backslashes a text item uses.
  streep.veld = "locBarcode";
  streep.vak = QRectF(5, 13, 95, 26);
  l.items = {code, streep};
  const QString pad = TDataMod_Print::LabelMap(tlLocaties) + "/locatie.lbl";
  ASSERT_TRUE(LabelLayoutSchrijven(pad, l, nullptr));
  // The shell's command calls the routine with its rows; the user keeps the
  // dialog's queue.
  TDataMod_Print::LabelPrintDialoogHook() = [](QPrinter&) { return true; };
  // Each row gives the code, the description and the barcode value. A-01 and A01 differ on purpose
  // of the check below: the scan has to return the third value and not the first.
  ASSERT_TRUE(TDataMod_Print_PrintLabel(tlLocaties, pad, {{"A-01", "Stelling A", "A01"}, {"B-02", "Koeling", "B02"}}));
  QString pdf;
  ASSERT_NE(Job(&pdf).id, 0);
  EXPECT_TRUE(test::PdfTekst(pdf).contains("A-01 Stelling A"));
  const QStringList beelden = test::PdfPaginaBeelden(pdf, 300, cups.CaptureMap());
  ASSERT_EQ(beelden.size(), 1);
  QStringList codes = test::GescandeCodes(beelden.first());
  // The scanner's order need not follow the labels on the page, so the codes are sorted before
  // comparing.
  codes.sort();
  EXPECT_EQ(codes, (QStringList{"A01", "B02"}));
}

TEST_P(PrintLabel, ADymoAddressLabelPrintsOnTheLabelWritersOwnSize) {
  ASSERT_TRUE(cups.DymoWachtrijToevoegen("LabelWriter")) << cups.Error().toStdString();
  // The print system lists the LabelWriter's real labels.
  const QPrinterInfo info = QPrinterInfo::printerInfo("LabelWriter");
  ASSERT_FALSE(info.isNull());
  // The size checks in the loop run only for the matching entry; without this flag a queue that
  // does not list the label would pass unnoticed.
  bool adres = false;
  for (const QPageSize& s : info.supportedPageSizes())
    if (s.name() == "30252 Address") {
      adres = true;
      EXPECT_NEAR(s.size(QPageSize::Millimeter).width(), 28, 0.5);
      EXPECT_NEAR(s.size(QPageSize::Millimeter).height(), 89, 0.5);
    }
  EXPECT_TRUE(adres);

  rLabelLayout l;
  l.soort = tlDymo;
  // The page takes its size from the queue's own media, so no paper format such as A4 is set.
  l.pagina.wachtrijMedia = true;
  // Written lying, 89 wide and 28 high, while the queue lists the same label as 28 by 89.
  l.raster = {QSizeF(89, 28), 1, 1, 0, 0, 89, 28};
  l.wachtrij = "LabelWriter";
  rLabelItem t;
  t.vak = QRectF(3, 2, 83, 24);
  t.tekst = "\\DymoLabels:[dymAddress]\\";
  t.passen = tLabelPassen::lpAfbreken;
  l.items = {t};
  const QString pad = TDataMod_Print::LabelMap(tlDymo) + "/adres.lbl";
  ASSERT_TRUE(LabelLayoutSchrijven(pad, l, nullptr));
  dm.DymoLabels.Close();
  dm.DymoLabels.Open();
  for (const char* a : {"Bakkerij Noord\nMolenweg 7\n6711 AB Ede", "Slagerij Zuid\nKerkstraat 1\n1011 AA Amsterdam"}) {
    dm.DymoLabels.Append();
    dm.DymoLabels.FieldByName("dymAddress").SetAsString(QString::fromUtf8(a));
    dm.DymoLabels.Post();
  }
  ASSERT_TRUE(dm.PrintLabel(tlDymo, pad, -2, -1, -1, true));
  QString pdf;
  const auto job = Job(&pdf);
  ASSERT_NE(job.id, 0);
  EXPECT_EQ(job.wachtrij, "LabelWriter");
  // One label per page, of the label's size (89 x 28 mm lying, 252 x 79
  // points), and the queue's own media named for the job.
  const QString infoTekst = test::PdfInfo(pdf);
  EXPECT_TRUE(infoTekst.contains(QRegularExpression("Pages:\\s+2\\b"))) << infoTekst.toStdString();
  const QRegularExpressionMatch m = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(infoTekst);
  ASSERT_TRUE(m.hasMatch());
  const double b = m.captured(1).toDouble(), h = m.captured(2).toDouble();
  // 89 mm / 25.4 x 72 is about 252 points and 28 mm is about 79. Taking the larger and the smaller
  // side makes the check hold for a turned page too.
  EXPECT_NEAR(std::max(b, h), 252, 1.5);
  EXPECT_NEAR(std::min(b, h), 79, 1.5);
  EXPECT_EQ(job.optie.value("media"), "w79h252") << job.opties.toStdString();
  const QString tekst = test::PdfTekst(pdf);
  EXPECT_TRUE(tekst.contains("Molenweg 7"));
  EXPECT_TRUE(tekst.contains("1011 AA Amsterdam"));
}

TEST_P(PrintLabel, EmployeeLabelsOfTheSelectedEmployeesAndFiveHundredDymoLabels) {
  // The marks go in as parameters, so one statement serves both database engines.
  Db().Execute(
      "INSERT INTO Werknemers (Naam, Functie, Barcode, Geselecteerd) VALUES ('Anna Smit', 'Verkoop', "
      "'EMP1', ?), ('Piet Vos', 'Magazijn', 'EMP2', ?), ('Kees Bos', 'Kassa', 'EMP3', ?)",
      {true, false, true});
  const QString werknemers = TDataMod_Print::LabelMap(tlEmployees) + "/werknemers.lbl";
  // The layout that comes with the program is used here, so this also checks that file against the
  // employees' data.
  ASSERT_TRUE(QFile::copy(test::SourcePath("share/documents/labels/employees/werknemers-3x8.lbl"), werknemers));
  ASSERT_TRUE(dm.PrintLabel(tlEmployees, werknemers, -1, -1, -1, true));
  QString pdf;
  ASSERT_NE(Job(&pdf).id, 0);
  const QString tekst = test::PdfTekst(pdf);
  EXPECT_TRUE(tekst.contains("Anna Smit"));
  EXPECT_TRUE(tekst.contains("Kees Bos"));
  EXPECT_FALSE(tekst.contains("Piet Vos"));

  // 500 address rows, some of them empty, on the LabelWriter: one label
  // each, an empty one blank.
  ASSERT_TRUE(cups.DymoWachtrijToevoegen("LabelWriter")) << cups.Error().toStdString();
  const QString dymo = TDataMod_Print::LabelMap(tlDymo) + "/adres.lbl";
  ASSERT_TRUE(QFile::copy(test::SourcePath("share/documents/labels/dymo/adres-30252.lbl"), dymo));
  rLabelLayout l;
  // Read, given a queue and written back, so everything else in the supplied layout stays as it
  // was.
  ASSERT_TRUE(LabelLayoutLezen(dymo, l, nullptr));
  l.wachtrij = "LabelWriter";
  ASSERT_TRUE(LabelLayoutSchrijven(dymo, l, nullptr));
  dm.DymoLabels.Close();
  dm.DymoLabels.Open();
  for (int i = 1; i <= 500; ++i) {
    dm.DymoLabels.Append();
    // Rows 50, 100 and so on up to 500 are posted without an address, ten in all. They still count
    // as pages, and because row 500 is one of them, Klant 499 is the last name on paper.
    if (i % 50 != 0)
      dm.DymoLabels.FieldByName("dymAddress").SetAsString(QStringLiteral("Klant %1\nStraat %1\n1000 AA Stad").arg(i));
    dm.DymoLabels.Post();
  }
  ASSERT_TRUE(dm.PrintLabel(tlDymo, dymo, -2, -1, -1, true));
  const auto job = Job(&pdf);
  ASSERT_NE(job.id, 0);
  EXPECT_EQ(job.wachtrij, "LabelWriter");
  EXPECT_TRUE(test::PdfInfo(pdf).contains(QRegularExpression("Pages:\\s+500\\b"))) << test::PdfInfo(pdf).toStdString();
  const QString adressen = test::PdfTekst(pdf);
  EXPECT_TRUE(adressen.contains("Klant 499"));
  EXPECT_FALSE(adressen.contains("Klant 500"));
}

TEST_P(PrintLabel, LabelsThatCannotBePrintedSayWhy) {
  Klant(1, "Alfa", true);
  const QString map = TDataMod_Print::LabelMap(tlCustomers);
  // Writes the bytes unchanged and returns the full path, so the table below can create its files
  // while it is being filled.
  const auto schrijf = [&](const QString& naam, const QByteArray& inhoud) {
    QFile f(map + "/" + naam);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
    return f.fileName();
  };
  // The length 13 is given because the first content holds zero bytes, at which a plain C string
  // would end: 2 + 2 + 2 bytes and the 7 letters of project. The second file starts like a real
  // layout and breaks off inside its JSON; it shares its message with the file that does not
  // exist.
  const struct {
    const char* wat;
    QString pad;
    int bericht;
  } gevallen[] = {
      {"another program's project", schrijf("oud.lbl", QByteArray("\x01\x02LL\x00\x00project", 13)), 32090},
      {"damaged", schrijf("kapot.lbl", "{\"format\": \"brevanto-label\", \"version\": 1, \"ki"), 32091},
      {"missing", map + "/weg.lbl", 32091},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    // Announced before the call, because the message appears while PrintLabel is still running.
    scope->AcceptInformation(g.bericht);
    EXPECT_FALSE(dm.PrintLabel(tlCustomers, g.pad, -2, -1, -1, true));
    EXPECT_TRUE(scope->Shown(g.bericht)) << scope->MessageNumbers().join(",").toStdString();
  }
  // No selected customer: nothing to print, said so.
  Db().Execute("UPDATE Klanten SET Geselecteerd = ?", {false});
  // The layout is a good one this time, so only the lack of marked rows can stop the print.
  scope->AcceptInformation(32093);
  EXPECT_FALSE(dm.PrintLabel(tlCustomers, Adreslabel("Kantoor"), -2, -1, -1, true));
  EXPECT_TRUE(scope->Shown(32093));
  // An empty name does nothing at all.
  const QStringList voor = scope->MessageNumbers();
  // The list already holds the messages of the cases above, so it is compared with its earlier
  // state and not with an empty list.
  EXPECT_FALSE(dm.PrintLabel(tlCustomers, QString(), -2, -1, -1, true));
  EXPECT_EQ(scope->MessageNumbers(), voor);
  // Jobs arrive some time after the call, so a full second is allowed for one to turn up. This
  // covers each print tried in this test.
  EXPECT_FALSE(test::WaitUntil([&] { return !cups.OntvangenJobs().isEmpty(); }, 1000)) << "nothing was printed";
}

INSTANTIATE_TEST_SUITE_P(Engines, PrintLabel, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
