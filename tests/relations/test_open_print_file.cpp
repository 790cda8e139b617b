// Opening and printing document files as every window does: by extension
// (in any case) and the one setting, to the program's own viewers, the
// picture window or a test desktop whose default application records what it
// got; files that would run refused; printing on the capture queues of a
// print system of the test's own, read back by job, and the failures a user
// meets said plainly.
#include "relations/U_DataMod_Print.h"

#include "data/settings/U_Instellingen.h"
#include "foundation/U_BRImage.h"
#include "foundation/U_MessageDialog.h"
#include "relations/D_ShowImage.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestCups.h"
#include "support/U_TestDesktop.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

class OpenFileTest : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    desktop = std::make_unique<test::TRecordingDesktopHandler>(
        map.path(), QStringList{"application/pdf", "text/rtf", "application/rtf", "application/vnd.ms-excel",
                                "image/webp", "image/png", "image/emf", "image/x-emf", "application/x-desktop"});
  }
  QString Bestand(const QString& naam, const QByteArray& inhoud) {
    const QString pad = admin.Folder() + QLatin1Char('/') + naam;
    test::WriteFile(pad, inhoud);
    return pad;
  }
  // Waits until the desktop got the file; what it got so far.
  QStringList Geopend(const QString& pad) {
    test::WaitUntil([&] { return desktop->Opened().contains(pad); }, 5000);
    return desktop->Opened();
  }
  QTemporaryDir map;
  std::unique_ptr<test::TRecordingDesktopHandler> desktop;
};

QByteArray Jpeg(int breedte, int hoogte) {
  QImage beeld(breedte, hoogte, QImage::Format_RGB32);
  beeld.fill(Qt::darkCyan);
  QPainter p(&beeld);
  p.fillRect(0, 0, breedte / 2, hoogte / 2, Qt::yellow);
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  beeld.save(&buffer, "JPEG");
  return bytes;
}

TEST_P(OpenFileTest, ByExtensionToViewerOrDesktop) {
  const QString pdf = Bestand("archief/x y.pdf", "%PDF-1.4\n%%EOF\n");
  const QString rtf = Bestand("Offer.RTF", "{\\rtf1 offerte}");
  const QString xls = Bestand("lijst.xls", "a\tb\n");
  const QString webp = Bestand("photo.webp", "RIFF\0\0\0\0WEBPVP8 ");
  const QString txt = Bestand("notitie.txt", "tekst");

  // "[admin_path]" is expanded; a PDF goes to the PDF viewer whatever the
  // setting, which hands one it cannot load (this one has no page) to the
  // desktop without a word.
  OpenFile(QStringLiteral("[admin_path]/archief/x y.pdf"));
  EXPECT_TRUE(Geopend(pdf).contains(pdf));
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // ".RTF" is ".rtf"; with the setting 0 it goes straight to the desktop.
  InstellingNrOpslaanInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 0);
  OpenFile(rtf);
  EXPECT_TRUE(Geopend(rtf).contains(rtf));
  EXPECT_TRUE(scope->Forms().isEmpty());
  // With 1 the program's RTF viewer shows it, and the desktop gets nothing.
  InstellingNrOpslaanInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 1);
  const qsizetype bureaublad = desktop->Opened().size();
  scope->AnswerForm(kMrClose);
  OpenFile(rtf);
  EXPECT_EQ(scope->Forms(), QStringList{"RTFViewerDialoog"});
  EXPECT_EQ(desktop->Opened().size(), bureaublad);

  // Tab-separated text named ".xls" is no workbook for the viewer: the
  // desktop's program gets it.
  OpenFile(xls);
  EXPECT_TRUE(Geopend(xls).contains(xls));

  // ".webp" is not one of the picture window's extensions.
  OpenFile(webp);
  EXPECT_TRUE(Geopend(webp).contains(webp));
  OpenFile(txt);
  EXPECT_TRUE(Geopend(txt).contains(txt));
  EXPECT_EQ(scope->Forms(), QStringList{"RTFViewerDialoog"}) << "only the RTF file was the program's";
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(OpenFileTest, FilesThatWouldRunAreRefused) {
  const QString desktopEntry = Bestand("run.desktop", "[Desktop Entry]\nType=Application\nExec=/bin/true\n");
  const QString script = Bestand("bijlage", "#!/bin/sh\necho hallo\n");
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString sh = Bestand("installeer.SH", "echo hallo\n");
  const QString appimage = Bestand("tool.AppImage", "x");
  const QString exe = Bestand("factuur.pdf.exe", "MZ\x90");
  // A program by its content, whatever its name and mode say.
  QFile elf(QStringLiteral("/bin/true"));
  ASSERT_TRUE(elf.open(QIODevice::ReadOnly));
  const QString vermomd = Bestand("factuur.txt", elf.readAll());
  QFile::setPermissions(vermomd, QFile::ReadOwner | QFile::WriteOwner);

  for (const QString& pad : {desktopEntry, script, sh, appimage, exe, vermomd}) {
    scope->Clear();
    scope->AnswerButton(1);
    OpenFile(pad);
    EXPECT_EQ(scope->MessageNumbers(), QStringList{"31800"}) << pad.toStdString();
    if (!scope->Dialogs().isEmpty()) {
      EXPECT_TRUE(scope->Dialogs().first().instruction.contains(QFileInfo(pad).fileName()));
    }
  }
  // A missing file: nothing at all.
  scope->Clear();
  OpenFile(admin.Folder() + QStringLiteral("/weg.pdf"));
  OpenFile(QStringLiteral("[admin_path]/weg.txt"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  // Then a harmless file: it is the one thing the desktop ever got.
  const QString txt = Bestand("leesmij.txt", "tekst");
  OpenFile(txt);
  EXPECT_EQ(Geopend(txt), QStringList{txt});
}

TEST_P(OpenFileTest, PicturesInThePictureWindow) {
  const QString foto = Bestand("foto.JPEG", Jpeg(3000, 1500));
  const QString kapot = Bestand("kapot.png", "geen plaatje");
  bool bekeken = false;
  scope->AnswerForm(kMrClose, [&](QDialog& form) {
    auto& venster = dynamic_cast<TShowImageVenster&>(form);
    bekeken = true;
    EXPECT_EQ(form.objectName(), "ShowImageDialoog");
    EXPECT_TRUE(form.isModal());
    EXPECT_TRUE(form.windowTitle().endsWith(" - foto.JPEG")) << form.windowTitle().toStdString();
    EXPECT_EQ(venster.Image1->Picture().size(), QSize(3000, 1500));
    // Scaled into the window, its shape kept; the window within the screen.
    const QSize getoond = venster.Image1->pixmap().size();
    EXPECT_LE(getoond.width(), venster.Image1->width());
    EXPECT_LE(getoond.height(), venster.Image1->height());
    EXPECT_NEAR(double(getoond.width()) / getoond.height(), 2.0, 0.02);
    const QRect scherm = form.screen()->availableGeometry();
    EXPECT_LE(form.width(), scherm.width());
    EXPECT_LE(form.height(), scherm.height());
    EXPECT_TRUE(venster.Button_Sluiten->isDefault());
  });
  OpenFile(foto);
  EXPECT_TRUE(bekeken);
  EXPECT_EQ(scope->Forms(), QStringList{"ShowImageDialoog"});
  // A picture this program cannot read goes to the desktop, whose programs
  // may read it.
  OpenFile(kapot);
  EXPECT_TRUE(Geopend(kapot).contains(kapot));
  EXPECT_EQ(scope->Forms().size(), 1);
  EXPECT_EQ(TShowImageDialoog(kapot), -1);
}

INSTANTIATE_TEST_SUITE_P(Engines, OpenFileTest, ::testing::Values(deSQLite), test::EngineName);

// The picture window as the user sees it: at its minimum size and with a
// picture, and on a real display the keyboard: the first focus on "Sluiten",
// Enter and Esc close it.
class OpenFileBeeld : public ::testing::Test {};

TEST_F(OpenFileBeeld, ThePictureWindow) {
  QTemporaryDir map;
  const QString foto = map.filePath("foto.jpg");
  test::WriteFile(foto, Jpeg(800, 600));
  TShowImageVenster venster(nullptr);
  ASSERT_TRUE(venster.Laden(foto));
  test::Bekijken(venster, "afbeelding");
  venster.reject();
}

TEST_F(OpenFileBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  QTemporaryDir map;
  const QString foto = map.filePath("foto.jpg");
  test::WriteFile(foto, Jpeg(1600, 1200));
  for (const char* toets : {"Return", "Escape", "space"}) {
    TShowImageVenster venster(nullptr);
    ASSERT_TRUE(venster.Laden(foto));
    // Within the 1024x768 screen.
    venster.show();
    venster.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return venster.isActiveWindow(); }, 5000));
    EXPECT_LE(venster.frameGeometry().width(), 1024);
    EXPECT_LE(venster.frameGeometry().height(), 768);
    EXPECT_EQ(QApplication::focusWidget(), venster.Button_Sluiten);
    // As it opens for a large picture on this screen, for a look.
    if (QString(toets) == "Return") {
      const QPixmap beeld = venster.screen()->grabWindow(0);
      EXPECT_TRUE(beeld.save(test::AfdrukMap() + "/xcb-afbeelding-1024x768.png"));
    }
    // Tab has nowhere else to go: the picture takes no focus.
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), venster.Button_Sluiten);
    test::XToetsen({"key", toets});
    EXPECT_FALSE(venster.isVisible()) << toets;
    EXPECT_EQ(venster.result(), QString(toets) == "Escape" ? 0 : int(kMrClose)) << toets;
  }
}

TEST(OpenFileBeeldOpX, TheSameWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("OpenFileBeeld.*", {"afbeelding", "afbeelding-1024x768"});
}

// Printing: capture queues "Kantoor" and "Magazijn" of a print system of the
// test's own, Magazijn the default.
class PrintFileTest : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Kantoor")) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Magazijn")) << cups.Error().toStdString();
    QString uit;
    ASSERT_TRUE(test::RunTool(test::FindTool("lpadmin"), {"-h", cups.Server(), "-d", "Magazijn"}, &uit));
    cups.ClientenVanDitProces();
    InstellingNrOpslaanInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 0);
  }
  // An archived invoice: a PDF of one page holding the text.
  QString Pdf(const QString& relatief, const QString& tekst) {
    const QString pad = admin.Folder() + QLatin1Char('/') + relatief;
    QDir().mkpath(QFileInfo(pad).path());
    QPdfWriter pdf(pad);
    QPainter painter(&pdf);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    painter.drawText(QPointF(500, 900), tekst);
    painter.end();
    return pad;
  }
  // The one job the capture queues got since the last call.
  test::TTestCups::rCaptureJob VolgendeJob(QString* document = nullptr) {
    const auto job = cups.VolgendeJob(gezien, document);
    EXPECT_NE(job.id, 0) << "no job arrived";
    return job;
  }
  test::TTestCups cups;
  qsizetype gezien = 0;
};

TEST_P(PrintFileTest, AnArchivedPdfOnTheTestPrinter) {
  const QString pdf = Pdf("archief/facturen/factuur 2026-0042.pdf", "Factuur 2026-0042 Bakkerij Jansen");
  EXPECT_EQ(GetPrinterList(), (QStringList{"Kantoor", "Magazijn"}));
  EXPECT_EQ(PrinterIndexVanNaam("Magazijn (omgeleid 2)"), 1);
  EXPECT_EQ(PrinterIndexVanNaam("Archief"), -1);
  ASSERT_TRUE(PrintFile(QStringLiteral("[admin_path]/archief/facturen/factuur 2026-0042.pdf"), "Kantoor"));
  QString document;
  const auto job = VolgendeJob(&document);
  EXPECT_EQ(job.wachtrij, QStringLiteral("Kantoor"));
  EXPECT_EQ(job.titel, QStringLiteral("factuur 2026-0042.pdf"));
  EXPECT_EQ(job.kopieen, 1);
  EXPECT_EQ(test::ReadFile(document), test::ReadFile(pdf));
  QTemporaryDir uit;
  QString fout;
  ASSERT_TRUE(test::RunTool(test::FindTool("pdftotext"), {document, uit.filePath("t.txt")}, &fout))
      << fout.toStdString();
  EXPECT_TRUE(test::ReadFile(uit.filePath("t.txt")).contains("Factuur 2026-0042 Bakkerij Jansen"));

  // A remote desktop's suffix finds the printer by its base name; an empty
  // name, and a name no printer answers to, print on the default.
  struct rGeval {
    const char* printer;
    const char* wachtrij;
  } gevallen[] = {{"Kantoor (omgeleid 4)", "Kantoor"}, {"", "Magazijn"}, {"Nergens", "Magazijn"}};
  for (const rGeval& g : gevallen) {
    ASSERT_TRUE(PrintFile(pdf, QString::fromUtf8(g.printer))) << g.printer;
    EXPECT_EQ(VolgendeJob().wachtrij, QString::fromUtf8(g.wachtrij)) << g.printer;
  }
  // Plain text and pictures go as they are too.
  const QString txt = admin.Folder() + QStringLiteral("/pakbon.TXT");
  test::WriteFile(txt, "Pakbon 17\n");
  ASSERT_TRUE(PrintFile(txt, "Kantoor"));
  QString tekst;
  VolgendeJob(&tekst);
  EXPECT_EQ(test::ReadFile(tekst), QByteArray("Pakbon 17\n"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(PrintFileTest, OwnPrintingAndRefusals) {
  const QString pdf = Pdf("a.pdf", "A");
  const QString rtf = admin.Folder() + QStringLiteral("/Brief.RTF");
  test::WriteFile(rtf, "{\\rtf1 brief}");
  // RTF always through the program's own RTF printing, on the queue found:
  // its pages arrive as a PDF.
  ASSERT_TRUE(PrintFile(rtf, "Kantoor"));
  QString pagina;
  const auto brief = VolgendeJob(&pagina);
  EXPECT_EQ(brief.wachtrij, QStringLiteral("Kantoor"));
  EXPECT_EQ(brief.titel, QStringLiteral("Brief.RTF"));
  EXPECT_TRUE(test::ReadFile(pagina).startsWith("%PDF"));
  // A PDF through the program's own PDF printing only with the setting 1:
  // then the job carries the paper of its first page.
  InstellingNrOpslaanInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 1);
  ASSERT_TRUE(PrintFile(pdf, "Kantoor"));
  auto eigen = VolgendeJob();
  EXPECT_EQ(eigen.wachtrij, QStringLiteral("Kantoor"));
  EXPECT_EQ(eigen.optie.value("media"), QStringLiteral("A4")) << eigen.opties.toStdString();
  InstellingNrOpslaanInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 0);
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // A Word file: refused, the file named.
  const QString docx = admin.Folder() + QStringLiteral("/offerte.docx");
  test::WriteFile(docx, QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x'));
  scope->AnswerButton(1);
  EXPECT_FALSE(PrintFile(docx, "Kantoor"));
  ASSERT_EQ(scope->MessageNumbers(), QStringList{"31801"});
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains("offerte.docx"));
  // A file that is not there.
  scope->Clear();
  scope->AnswerButton(1);
  EXPECT_FALSE(PrintFile(QStringLiteral("[admin_path]/weg.pdf"), "Kantoor"));
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31805"});
  EXPECT_EQ(cups.OntvangenJobs().size(), gezien);

  // The print system stopped: said so, the file named.
  cups.Stoppen();
  scope->Clear();
  scope->AnswerButton(1);
  EXPECT_FALSE(PrintFile(pdf, "Kantoor"));
  ASSERT_EQ(scope->MessageNumbers(), QStringList{"31802"});
  // The print system's own reason under it.
  EXPECT_TRUE(scope->Dialogs().last().content.contains(cups.Server())) << scope->Dialogs().last().content.toStdString();
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains("a.pdf"));
  EXPECT_TRUE(GetPrinterList().isEmpty());
}

TEST_P(PrintFileTest, NoDefaultPrinter) {
  QString uit;
  // A fresh queue list without a default: remove the default queue.
  ASSERT_TRUE(test::RunTool(test::FindTool("lpadmin"), {"-h", cups.Server(), "-x", "Magazijn"}, &uit));
  const QString pdf = Pdf("b.pdf", "B");
  scope->AnswerButton(1);
  EXPECT_FALSE(PrintFile(pdf, QString()));
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31803"});
  EXPECT_TRUE(PrintFile(pdf, "Kantoor"));
  EXPECT_EQ(VolgendeJob().wachtrij, QStringLiteral("Kantoor"));
}

INSTANTIATE_TEST_SUITE_P(Engines, PrintFileTest, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
}  // namespace brevanto
