// The program's RTF viewer: documents opened by kind and case, read-only
// with its ribbon hidden or editable with the word processor's own menus,
// the question on closing a changed document and what each answer does to
// the file, the routines' lifecycle, and the templates and documents that
// reach it from the documents' open routines.
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "relations/D_RTFViewer.h"
#include "relations/D_RichViewEditDialoog.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_RTFDocument.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

constexpr const char* kBrief = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Geachte heer Jansen,\\par}";

class RtfViewerTest : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
  }
  QString Rtf(const QString& naam, const QByteArray& inhoud = kBrief) {
    const QString pad = admin.Folder() + QLatin1Char('/') + naam;
    QDir().mkpath(QFileInfo(pad).path());
    test::WriteFile(pad, inhoud);
    return pad;
  }
};

TEST_P(RtfViewerTest, OpensRtfFilesByTheirExtensionInAnyCase) {
  const QString brief = Rtf("Brief.RTF");
  const QString tekst = Rtf("brief.txt");
  const QString geenRtf = Rtf("oud.rtf", "platte tekst van een oudere versie");
  TRTFViewerDialoog viewer;
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("RTF-bestanden"));
  ASSERT_TRUE(viewer.OpenDocument(brief));
  EXPECT_TRUE(viewer.Editor()->toPlainText().contains("Geachte heer Jansen,"));
  EXPECT_EQ(viewer.windowTitle(), QStringLiteral("RTF-bestanden - Brief.RTF"));
  EXPECT_FALSE(viewer.globDocumentChanged) << "loading is no change";
  // A change of the content is one.
  viewer.Editor()->textCursor().insertText("Beste ");
  EXPECT_TRUE(viewer.globDocumentChanged);

  EXPECT_FALSE(viewer.OpenDocument(tekst));
  EXPECT_FALSE(viewer.OpenDocument(admin.Folder() + "/weg.rtf"));
  EXPECT_FALSE(viewer.OpenDocument(geenRtf));
  EXPECT_TRUE(viewer.Editor()->toPlainText().isEmpty()) << "what does not open leaves the editor empty";
  EXPECT_FALSE(viewer.globDocumentChanged);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(RtfViewerTest, ClosingAChangedDocumentAsksAndEachAnswerDoesWhatItSays) {
  const QString brief = Rtf("brief.rtf");
  const QByteArray voor = test::ReadFile(brief);
  struct rGeval {
    int knop;  // 100 "Ja", 101 "Nee"
    bool opgeslagen;
  } gevallen[] = {{101, false}, {100, true}};
  for (const rGeval& g : gevallen) {
    test::WriteFile(brief, voor);
    scope->Clear();
    scope->AnswerButton(g.knop);
    scope->AnswerForm(kMrClose, [](QDialog& d) {
      auto& viewer = static_cast<TRTFViewerDialoog&>(d);
      viewer.Editor()->moveCursor(QTextCursor::End);
      viewer.Editor()->textCursor().insertText("Met vriendelijke groet");
      viewer.SluitenButton()->click();
    });
    RTFDocumentTonen(QStringLiteral("[admin_path]/brief.rtf"), /*readOnly=*/false);
    ASSERT_EQ(scope->MessageNumbers(), QStringList{"31039"}) << g.knop;
    // "Nee" is the default: a slip of Enter keeps the file as it was.
    EXPECT_EQ(scope->Dialogs().last().defaultButton, 101);
    EXPECT_EQ(scope->Forms(), QStringList{"RTFViewerDialoog"});
    EXPECT_EQ(RTFViewerDialoog, nullptr) << "freed afterwards";
    TRTFViewerDialoog terug;
    ASSERT_TRUE(terug.OpenDocument(brief));
    EXPECT_EQ(terug.Editor()->toPlainText().contains("Met vriendelijke groet"), g.opgeslagen) << g.knop;
    EXPECT_TRUE(terug.Editor()->toPlainText().contains("Geachte heer Jansen,"));
  }

  // Unchanged, nothing is asked; Esc closes the same way.
  scope->Clear();
  scope->AnswerForm(0);
  RTFDocumentTonen(brief, false);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(RtfViewerTest, ReadOnlyHidesTheRibbonAndChangesNothing) {
  const QString brief = Rtf("factuur.rtf");
  bool ribbon = true;
  bool alleenLezen = false;
  bool vetAan = true;
  scope->AnswerForm(kMrClose, [&](QDialog& d) {
    auto& viewer = static_cast<TRTFViewerDialoog&>(d);
    ribbon = viewer.Ribbon()->MenuBar()->isVisible() || viewer.Ribbon()->ToolBar()->isVisible();
    alleenLezen = viewer.Editor()->isReadOnly();
    vetAan = viewer.Ribbon()->Actie("actBold")->isEnabled();
    // Even a change made from code is not offered for saving.
    viewer.globDocumentChanged = true;
  });
  RTFDocumentTonen(brief, /*readOnly=*/true);
  EXPECT_FALSE(ribbon);
  EXPECT_TRUE(alleenLezen);
  EXPECT_FALSE(vetAan);
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // A document that is there but unreadable is said, then an empty editor.
  const QString kapot = Rtf("kapot.rtf", "platte tekst van een oudere versie");
  scope->AnswerButton(1);
  scope->AnswerForm(kMrClose);
  RTFDocumentTonen(kapot, false);
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31961"});
  // A missing one: the empty editor only.
  scope->Clear();
  scope->AnswerForm(kMrClose);
  RTFDocumentTonen(admin.Folder() + "/weg.rtf", false);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_EQ(scope->Forms(), QStringList{"RTFViewerDialoog"});
}

TEST_P(RtfViewerTest, TheCommandKeepsAnEmptyViewerAndTheWordProcessorsMenusAreShared) {
  scope->AnswerForm(kMrClose);
  RTFViewerTonen(/*readOnly=*/false);
  ASSERT_NE(RTFViewerDialoog, nullptr);
  EXPECT_FALSE(RTFViewerDialoog->isVisible());
  EXPECT_TRUE(RTFViewerDialoog->Editor()->toPlainText().isEmpty());
  TRTFViewerDialoog* eerste = RTFViewerDialoog;
  scope->AnswerForm(kMrClose);
  RTFViewerTonen(true);
  EXPECT_NE(RTFViewerDialoog, eerste) << "a fresh one each time";
  EXPECT_TRUE(RTFViewerDialoog->IsAlleenLezen());
  delete RTFViewerDialoog;

  // The same menus as the formatted-text editor: the same commands by name,
  // made by the same piece; only the file commands are each window's own.
  TRTFViewerDialoog viewer;
  TRichViewEditDialoog editor;
  QStringList menus;
  for (QAction* a : viewer.Ribbon()->MenuBar()->actions())
    menus << a->text();
  EXPECT_EQ(menus.mid(0, 6), (QStringList{"&Bestand", "Be&werken", "&Lettertype", "&Alinea", "&Invoegen", "&Tabel"}));
  for (const char* naam : {"actBold", "actFind", "actInsertTable", "actTable_merge", "actUndo"}) {
    ASSERT_NE(viewer.Ribbon()->Actie(naam), nullptr) << naam;
    ASSERT_NE(editor.Actie(naam), nullptr) << naam;
    EXPECT_EQ(viewer.Ribbon()->Actie(naam)->text(), editor.Actie(naam)->text()) << naam;
  }
  EXPECT_NE(viewer.Ribbon()->Actie("Action_Opslaan"), nullptr);
  EXPECT_EQ(editor.Actie("Action_Opslaan"), nullptr);
  // Bold from the shared menu works on the viewer's own editor.
  viewer.Editor()->setPlainText("vet");
  viewer.Editor()->selectAll();
  viewer.Ribbon()->Actie("actBold")->trigger();
  EXPECT_GE(viewer.Editor()->textCursor().charFormat().fontWeight(), QFont::Bold);
}

TEST_P(RtfViewerTest, SavingWritesTheDocumentToItsFile) {
  const QString brief = Rtf("opslaan.rtf");
  TRTFViewerDialoog viewer;
  ASSERT_TRUE(viewer.OpenDocument(brief));
  viewer.Editor()->moveCursor(QTextCursor::End);
  viewer.Editor()->textCursor().insertText("Łódź, 日本");
  ASSERT_TRUE(viewer.Ribbon()->Actie("Action_Opslaan"));
  viewer.Ribbon()->Actie("Action_Opslaan")->trigger();
  EXPECT_FALSE(viewer.globDocumentChanged);
  TRTFViewerDialoog terug;
  ASSERT_TRUE(terug.OpenDocument(brief));
  EXPECT_TRUE(terug.Editor()->toPlainText().contains(QStringLiteral("Łódź, 日本")));

  // A file that cannot be written (its folder is gone, a file of that name
  // in its place): said, the change still pending.
  const QString ergens = Rtf("weg/brief.rtf");
  TRTFViewerDialoog tweede;
  ASSERT_TRUE(tweede.OpenDocument(ergens));
  tweede.Editor()->textCursor().insertText("!");
  ASSERT_TRUE(QDir(admin.Folder() + "/weg").removeRecursively());
  test::WriteFile(admin.Folder() + "/weg", "geen map");
  scope->AnswerButton(1);
  EXPECT_FALSE(tweede.Opslaan());
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"30739"});
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains("brief.rtf"));
  EXPECT_TRUE(tweede.globDocumentChanged);
}

TEST_P(RtfViewerTest, TemplatesAndDocumentsOpenInIt) {
  const QString sjabloon = Rtf("documents/nl/offerte.rtf");
  // A template: editable, found without regard to case.
  bool bewerkbaar = false;
  scope->AnswerForm(kMrClose, [&](QDialog& d) { bewerkbaar = !static_cast<TRTFViewerDialoog&>(d).IsAlleenLezen(); });
  OpenSjabloon(QStringLiteral("[admin_path]/documents/nl/OFFERTE.rtf"));
  EXPECT_EQ(scope->Forms(), QStringList{"RTFViewerDialoog"});
  EXPECT_TRUE(bewerkbaar);
  // A missing template: 5002 and no window.
  scope->Clear();
  scope->AnswerButton(1);
  OpenSjabloon(QStringLiteral("[admin_path]/documents/nl/weg.rtf"));
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"5002"});
  EXPECT_TRUE(scope->Forms().isEmpty());

  // A document file, with the setting that opens RTF in the program.
  InstellingNrOpslaanInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 1);
  scope->Clear();
  QString getoond;
  scope->AnswerForm(kMrClose, [&](QDialog& d) { getoond = static_cast<TRTFViewerDialoog&>(d).Bestand(); });
  OpenFile(QStringLiteral("[admin_path]/documents/nl/offerte.rtf"));
  EXPECT_EQ(getoond, sjabloon);
}

TEST_P(RtfViewerTest, ADocumentWithPartsTheEditorDoesNotKeepIsSavedOnlyWhenSaidSo) {
  // A field other than a page number: the editor keeps its result only.
  const QString brief = Rtf("veld.rtf", "{\\rtf1\\ansi Datum: {\\field{\\*\\fldinst DATE}{\\fldrslt 1-1-2026}}\\par}");
  const QByteArray voor = test::ReadFile(brief);
  TRTFViewerDialoog viewer;
  ASSERT_TRUE(viewer.OpenDocument(brief));
  ASSERT_TRUE(viewer.Editor()->Rich().Lossy()) << "the reader marks the field";
  viewer.Editor()->textCursor().insertText("x");
  scope->AnswerButton(101);
  EXPECT_FALSE(viewer.Opslaan());
  ASSERT_EQ(scope->MessageNumbers(), QStringList{"31963"});
  EXPECT_EQ(scope->Dialogs().last().defaultButton, 101) << "No by default";
  EXPECT_EQ(test::ReadFile(brief), voor);
  EXPECT_TRUE(viewer.globDocumentChanged);
  scope->AnswerButton(100);
  EXPECT_TRUE(viewer.Opslaan());
  EXPECT_NE(test::ReadFile(brief), voor);
  EXPECT_FALSE(viewer.globDocumentChanged);
}

TEST_P(RtfViewerTest, APdfOfTheDocumentsPages) {
  const QString brief = Rtf("brief.rtf");
  TRTFViewerDialoog viewer;
  ASSERT_TRUE(viewer.OpenDocument(brief));
  viewer.Editor()->textCursor().insertText("Betreft: offerte 17. ");
  const QString pdf = admin.Folder() + QStringLiteral("/brief.pdf");
  ASSERT_TRUE(viewer.SaveDocumentAsPDF(pdf)) << viewer.LaatsteFout().toStdString();
  QString uit;
  ASSERT_TRUE(test::RunTool(test::FindTool("pdftotext"), {pdf, admin.Folder() + "/brief.txt"}, &uit))
      << uit.toStdString();
  const QByteArray tekst = test::ReadFile(admin.Folder() + "/brief.txt");
  EXPECT_TRUE(tekst.contains("Betreft: offerte 17.")) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains("Geachte heer Jansen,"));
  // A PDF that cannot be written leaves nothing half made.
  EXPECT_FALSE(viewer.SaveDocumentAsPDF(admin.Folder() + "/geen/map/brief.pdf"));
  EXPECT_FALSE(viewer.LaatsteFout().isEmpty());

  // Without a window: a file straight to PDF.
  const QString los = admin.Folder() + QStringLiteral("/los.pdf");
  EXPECT_TRUE(RTFDocumentNaarPDF(QStringLiteral("[admin_path]/brief.rtf"), los));
  EXPECT_TRUE(test::ReadFile(los).startsWith("%PDF"));
  EXPECT_FALSE(RTFDocumentNaarPDF(admin.Folder() + "/weg.rtf", admin.Folder() + "/weg.pdf"));
  EXPECT_FALSE(QFileInfo::exists(admin.Folder() + "/weg.pdf"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, RtfViewerTest, ::testing::Values(deSQLite), test::EngineName);

// Printing an RTF document: its pages as a PDF job with the paper of its
// page set-up and the printer's own default duplex.
class RtfViewerPrint : public RtfViewerTest {
 protected:
  void SetUp() override {
    RtfViewerTest::SetUp();
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Duplex")) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Kantoor")) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijZonderPpdToevoegen("Raw")) << cups.Error().toStdString();
    for (const QStringList& a :
         {QStringList{"-p", "Duplex", "-o", "Duplex=DuplexNoTumble"},
          QStringList{"-p", "Raw", "-o", "sides-default=two-sided-long-edge"}, QStringList{"-d", "Kantoor"}}) {
      QString fout;
      ASSERT_TRUE(test::RunTool(test::FindTool("lpadmin"), QStringList{"-h", cups.Server()} + a, &fout))
          << fout.toStdString();
    }
    cups.ClientenVanDitProces();
  }
  test::TTestCups cups;
  qsizetype gezien = 0;
};

TEST_P(RtfViewerPrint, ThePagesGoAsAPdfWithThePaperAndDuplex) {
  const QString brief = Rtf("letter.rtf", "{\\rtf1\\ansi Dear Mr Johnson,\\par}");
  struct rGeval {
    const char* wachtrij;
    const char* zijden;
  } gevallen[] = {{"Duplex", "two-sided-long-edge"}, {"Kantoor", "one-sided"}, {"Raw", "two-sided-long-edge"}};
  const auto volgende = [&](const char* wachtrij, const char* media, const char* zijden) {
    QString document;
    const auto job = cups.VolgendeJob(gezien, &document);
    ASSERT_NE(job.id, 0) << wachtrij;
    EXPECT_EQ(job.wachtrij, QString::fromLatin1(wachtrij));
    EXPECT_EQ(job.titel, QStringLiteral("letter.rtf"));
    EXPECT_EQ(job.optie.value("media"), QString::fromLatin1(media)) << job.opties.toStdString();
    EXPECT_EQ(job.optie.value("sides"), QString::fromLatin1(zijden)) << wachtrij << job.opties.toStdString();
    const QString txt = admin.Folder() + "/job.txt";
    QString uit;
    ASSERT_TRUE(test::RunTool(test::FindTool("pdftotext"), {document, txt}, &uit)) << uit.toStdString();
    EXPECT_TRUE(test::ReadFile(txt).contains("Dear Mr Johnson,"));
  };
  // The document's page set-up without a size of its own: A4.
  for (const rGeval& g : gevallen) {
    ASSERT_TRUE(RTFDocumentAfdrukken(QStringLiteral("[admin_path]/letter.rtf"), g.wachtrij)) << g.wachtrij;
    volgende(g.wachtrij, "A4", g.zijden);
  }
  // Letter in its page set-up: Letter on the job.
  Rtf("letter.rtf", "{\\rtf1\\ansi\\paperw12240\\paperh15840 Dear Mr Johnson,\\par}");
  ASSERT_TRUE(RTFDocumentAfdrukken(brief, "Duplex"));
  volgende("Duplex", "Letter", "two-sided-long-edge");
  EXPECT_EQ(RTFViewerDialoog, nullptr) << "the viewer is freed after printing";
  // What does not open is said, naming the file; nothing is printed.
  scope->AnswerButton(1);
  EXPECT_FALSE(RTFDocumentAfdrukken(admin.Folder() + "/weg.rtf", "Kantoor"));
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31961"});
  // The print system stopped.
  cups.Stoppen();
  scope->Clear();
  scope->AnswerButton(1);
  EXPECT_FALSE(RTFDocumentAfdrukken(brief, "Kantoor"));
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31802"});
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains("letter.rtf"));
}

INSTANTIATE_TEST_SUITE_P(Engines, RtfViewerPrint, ::testing::Values(deSQLite), test::EngineName);

// As the user sees it: at its minimum size, and on a real display the
// keyboard: the caret in the text first, Esc closes an unchanged document.
class RtfViewerBeeld : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteFile(map.filePath("brief.rtf"), kBrief); }
  QTemporaryDir map;
};

TEST_F(RtfViewerBeeld, TheViewerWithADocument) {
  TRTFViewerDialoog viewer;
  ASSERT_TRUE(viewer.OpenDocument(map.filePath("brief.rtf")));
  viewer.setWindowState(Qt::WindowNoState);
  test::Bekijken(viewer, "rtf-viewer");
  viewer.reject();
}

TEST_F(RtfViewerBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TRTFViewerDialoog viewer;
  ASSERT_TRUE(viewer.OpenDocument(map.filePath("brief.rtf")));
  viewer.show();
  viewer.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return viewer.isActiveWindow(); }, 5000));
  EXPECT_EQ(QApplication::focusWidget(), viewer.Editor());
  EXPECT_LE(viewer.frameGeometry().width(), 1024);
  EXPECT_LE(viewer.frameGeometry().height(), 768);
  // Enter in the text is a new paragraph, not the default button.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_TRUE(viewer.globDocumentChanged);
  viewer.Editor()->undo();
  viewer.globDocumentChanged = false;
  const QPixmap beeld = viewer.screen()->grabWindow(0);
  EXPECT_TRUE(beeld.save(test::AfdrukMap() + "/xcb-rtf-viewer-1024x768.png"));
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(viewer.isVisible());
  EXPECT_EQ(viewer.result(), 0);
}

TEST(RtfViewerBeeldOpX, TheSameWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("RtfViewerBeeld.*", {"rtf-viewer", "rtf-viewer-1024x768"});
}

}  // namespace
}  // namespace brevanto
