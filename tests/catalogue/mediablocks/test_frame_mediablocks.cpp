// The media-block editor in a host window offscreen: binding without making
// folders, the new-block commands per page type, pictures and countdowns from
// chosen files, property pages saved on leaving a field, a folder made on a
// Windows workstation edited without loss, a text typed in the rich-text
// editor read back by LibreOffice, deleting and moving.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "catalogue/mediablocks/Frame_MediaBlocks.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "relations/D_RichViewEditDialoog.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

namespace {

// Each test starts with a new article, a shown host window and an editor that is not bound yet.
// The test calls SetDataSource itself, so it can first lay files in the folder the editor will
// read. The host is a member held by value and the parent of the editor, so it deletes the editor;
// no test may delete frame.
class FrameMediaBlocks : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // The status starts at 2 so that a later test can see an edit raise it to 3.
    artikel = NieuwArtikel("Shirt", {{"Publicatiestatus", 2}});
    Dm().Artikels_Table->Refresh();
    // A failed Locate ends SetUp here, while frame is still null; gtest then skips the test body,
    // so nothing uses that null pointer.
    ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {artikel}));
    host.resize(820, 460);
    frame = new TMediaBlocks(&host);
    (new QVBoxLayout(&host))->addWidget(frame);
    // isVisible() is false for a child of a hidden window, so the visibility checks need the host
    // shown and its pending events handled first.
    host.show();
    QApplication::processEvents();
    ASSERT_TRUE(bronnen.isValid());
  }
  // Writes a 40 by 30 picture into the temporary folder and gives its path, ready to be the answer
  // of a file dialog. The format is passed apart from the name, so the bytes do not depend on how
  // the extension is spelled.
  QString Bron(const QString& naam, const char* formaat) {
    QImage beeld(40, 30, QImage::Format_RGB32);
    beeld.fill(Qt::darkGreen);
    const QString pad = bronnen.filePath(naam);
    EXPECT_TRUE(beeld.save(pad, formaat));
    return pad;
  }
  // Pages are told apart by object name, so their order in the stack may change without touching
  // the tests.
  QString PaginaNaam() const { return frame->Pages->currentWidget()->objectName(); }
  // Types into a field and leaves it.
  static void Invullen(QLineEdit* e, const QString& tekst) {
    e->setFocus();
    // With the old text selected, typing replaces it instead of adding to it.
    e->selectAll();
    test::Typen(e, tekst);
    // Nothing moves the focus away here, so the signal that leaving a field would give is sent by
    // hand. The editor saves on it: callers read the file straight afterwards.
    emit e->editingFinished();
  }
  QString Map() const { return frame->Map().Map(); }

  int artikel = 0;
  QWidget host;
  TMediaBlocks* frame = nullptr;
  QTemporaryDir bronnen;
};

}  // namespace

TEST_P(FrameMediaBlocks, BindingMakesNoFolderAndTheTypeChoosesTheCommands) {
  EXPECT_FALSE(frame->Button_Nieuw->isEnabled()) << "unbound";
  frame->SetDataSource(mbktArticles, QString::number(artikel), "l", "EN");
  EXPECT_TRUE(frame->Button_Nieuw->isEnabled());
  EXPECT_TRUE(Map().endsWith(QStringLiteral("/mediablocks/articles/%1/l/en").arg(artikel)));
  // Only looking at an article must leave nothing on disk.
  EXPECT_FALSE(QFileInfo::exists(Map()));
  EXPECT_EQ(frame->ListView_Blokken->count(), 0);
  EXPECT_EQ(PaginaNaam(), "Page_Leeg");

  // Each row gives a page type with one command it offers, one it hides, and whether the
  // hyperlinks submenu is there. Of these types only mbtTopmenu has that submenu.
  struct Case {
    tMediaBlockType type;
    const char* zichtbaar;
    const char* verborgen;
    bool hyperlinks;
  } const cases[] = {{mbtStandaard, "rvf", "blockslayout", false},     {mbtTopmenu, "articlelink", "rvf", true},
                     {mbtHomepagina, "frontslider", "login", false},   {mbtContent, "content_subpages", "cart", false},
                     {mbtZijmenu, "filter_widget", "menutext", false}, {mbtVoetmenu, "social", "frontslider", false}};
  // The same editor goes from type to type, so a command must also change back: rvf shows for
  // mbtStandaard and is gone for mbtTopmenu, frontslider shows for mbtHomepagina and is gone again
  // for mbtVoetmenu.
  for (const Case& c : cases) {
    frame->SetType(c.type);
    EXPECT_TRUE(frame->Commando(c.zichtbaar)->isVisible()) << c.zichtbaar;
    EXPECT_FALSE(frame->Commando(c.verborgen)->isVisible()) << c.verborgen;
    EXPECT_EQ(frame->Menu_Hyperlinks->menuAction()->isVisible(), c.hyperlinks);
  }
  EXPECT_FALSE(frame->Commando("wmv")->isVisible()) << "its entry stays hidden";
  frame->UnsetAll();
  EXPECT_FALSE(frame->Button_Nieuw->isEnabled());
}

TEST_P(FrameMediaBlocks, APictureAndACountdownFromChosenFiles) {
  frame->SetDataSource(mbktArticles, QString::number(artikel), "s", "");
  // The answer is queued before the command is triggered, because the file is chosen and copied
  // before trigger() returns.
  scope->AnswerFileDialog({Bron("photo.jpeg", "JPEG")});
  frame->Commando("jpg")->trigger();
  // Of the chosen name only the extension survives: photo.jpeg becomes ms1.jpeg, the first free
  // number.
  EXPECT_EQ(frame->Map().Regels(), QStringList{"ms1.jpeg"});
  EXPECT_EQ(test::ReadFile(Map() + "/mediastructure.txt"), "ms1.jpeg\r\n");
  EXPECT_EQ(PaginaNaam(), "Page_Afbeelding");
  EXPECT_EQ(Waarde("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {artikel}).ToInt64(), 3)
      << "the owner is marked changed";
  Invullen(frame->Edit_AltTekst, "Groen shirt");
  Invullen(frame->Edit_AfbLink, "https://example.invalid/shirt");
  // For a picture the alternative text is kept under the key link and the address under text,
  // which is easy to swap by mistake. The first save writes all seven keys, the empty ones too,
  // and an unticked box as FALSE.
  EXPECT_EQ(test::ReadFile(Map() + "/ms1.jpeg.txt"),
            "date=\r\ntitle=\r\ntitle2=\r\nlink=Groen shirt\r\ntext=https://example.invalid/shirt\r\nhide=FALSE\r\n"
            "collapsible=FALSE\r\n");
  // A check box saves at once; it needs no editingFinished as the text fields do.
  frame->Check_AfbLeesMeer->setChecked(true);
  EXPECT_TRUE(test::ReadFile(Map() + "/ms1.jpeg.txt").endsWith("collapsible=TRUE\r\n"));
  QProcess identify;
  // ImageMagick's identify reads the copied block and prints its format, width and height, which
  // must be those Bron gave the picture.
  identify.start("identify", {"-format", "%m %w %h", Map() + "/ms1.jpeg"});
  ASSERT_TRUE(identify.waitForFinished(20000));
  EXPECT_EQ(identify.readAllStandardOutput(), "JPEG 40 30") << "the chosen file, byte for byte";
  test::Bekijken(host, "mediablokken-afbeelding");

  scope->AnswerFileDialog({Bron("banner.png", "PNG")});
  frame->Commando("countdown")->trigger();
  // Numbers are counted for the whole extension, so png.countdown begins at ms1 again although
  // ms1.jpeg exists.
  EXPECT_EQ(frame->Map().Regels(), (QStringList{"ms1.jpeg", "ms1.png.countdown"}));
  EXPECT_EQ(frame->ListView_Blokken->currentItem()->text().trimmed(), "Countdown");
  EXPECT_TRUE(frame->Edit_Titel->isVisible());
  frame->Edit_AfloopDatum->setDateTime(QDateTime(QDate(2025, 1, 31), QTime(18, 0), Qt::LocalTime));
  // setDateTime does not send editingFinished, and the moment is saved on that signal. The date is
  // the first key in the file, so checking the start is enough.
  emit frame->Edit_AfloopDatum->editingFinished();
  EXPECT_TRUE(test::ReadFile(Map() + "/ms1.png.countdown.txt").startsWith("date=2025-01-31T18:00:00\r\n"));
  test::Bekijken(host, "mediablokken-countdown");

  // A source gone before the copy adds nothing and says why.
  scope->AnswerFileDialog({bronnen.filePath("gone.jpg")});
  // Two answers are queued, first the path of a file that was never made and then the reply to the
  // message about it. The list must still hold the two earlier blocks.
  scope->Answer(rMessageDialogAnswer{});
  frame->Commando("jpg")->trigger();
  EXPECT_EQ(frame->Map().Regels().size(), 2);
}

TEST_P(FrameMediaBlocks, AFolderMadeOnWindowsEditsWithoutLoss) {
  // Built apart from the editor but from the same owner, this object names the same folder, so the
  // files can be in place before the editor binds.
  TMediaBlokMap m = TMediaBlokMap::VanEigenaar(mbktArticles, QString::number(artikel), "l", {});
  // Inside the structure file the letter ë is the single Windows-1252 byte EB, while the file name
  // on disk uses the UTF-8 bytes C3 AB. The editor must decode the line to find the file. The
  // literals are split because the e that follows would otherwise be taken as another hex digit.
  test::WriteFile(m.StructuurBestand(),
                  "tw\xEB"
                  "e.png.countdown\nms2.rvf\nms3.youtube");
  test::WriteFile(m.Map() +
                      "/tw\xC3\xAB"
                      "e.png.countdown",
                  test::ReadFile(Bron("b.png", "PNG")));
  test::WriteFile(m.Map() +
                      "/tw\xC3\xAB"
                      "e.png.countdown.txt",
                  "date=31-12-2024 23:59:00\r\ntitle=Uitverkoop \xE9\xE9n dag\r\nlink=Alt\r\n");
  // For these bytes the preview shows a notice about an older version instead of the block's text,
  // which is checked below.
  test::WriteFile(m.Map() + "/ms2.rvf", "-8 old editor bytes");
  test::WriteFile(m.Map() + "/ms3.youtube", "text=abc123\r\ncss=\r\ncollapsible=TRUE\r\n");
  frame->SetDataSource(mbktArticles, QString::number(artikel), "l", "");
  ASSERT_EQ(frame->ListView_Blokken->count(), 3);
  // No row is chosen before this: after binding, the first entry is already the current one.
  EXPECT_EQ(frame->Edit_AfloopDatum->dateTime(), QDateTime(QDate(2024, 12, 31), QTime(23, 59), Qt::LocalTime));
  EXPECT_EQ(frame->Edit_Titel->text(), QStringLiteral("Uitverkoop \u00E9\u00E9n dag"));
  Invullen(frame->Edit_TekstNaAfloop, "Voorbij");
  // Changing one field rewrites the whole property file. The date 31-12-2024 23:59:00 turns into
  // 2024-12-31T23:59:00, the two E9 bytes in the title stay as they were, and the keys that were
  // absent are added, empty or FALSE.
  EXPECT_EQ(test::ReadFile(m.Map() + "/tw\xC3\xAB"
                                     "e.png.countdown.txt"),
            "date=2024-12-31T23:59:00\r\ntitle=Uitverkoop \xE9\xE9n dag\r\ntitle2=Voorbij\r\nlink=Alt\r\ntext=\r\n"
            "hide=FALSE\r\ncollapsible=FALSE\r\n")
      << "Windows-1252 kept, the moment in the form every workstation reads";
  // The lines now end in CR LF, the last one too, while ë is still the one byte EB.
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()),
            "tw\xEB"
            "e.png.countdown\r\nms2.rvf\r\nms3.youtube\r\n");

  frame->ListView_Blokken->setCurrentRow(1);
  EXPECT_EQ(PaginaNaam(), "Page_Tekst");
  EXPECT_TRUE(frame->Text_Voorbeeld->toPlainText().contains("oudere versie")) << "the older editor's text";
  test::Bekijken(host, "mediablokken-tekst-oud");
  // A video block keeps its properties in the block file itself, without a .txt companion. Its css
  // key exists in the file but has no field on the page.
  frame->ListView_Blokken->setCurrentRow(2);
  EXPECT_EQ(PaginaNaam(), "Page_Hyperlink");
  EXPECT_EQ(frame->Label_HlTekst->text(), "YouTube video ID");
  EXPECT_EQ(frame->Edit_HlTekst->text(), "abc123");
  EXPECT_TRUE(frame->Check_HlLeesMeer->isChecked());
  EXPECT_FALSE(frame->Edit_HlCss->isVisible());
  test::Bekijken(host, "mediablokken-youtube");
}

TEST_P(FrameMediaBlocks, LinksLayoutsAndTheNewsletter) {
  frame->SetDataSource(mbktExtrapages, "7", "", "");
  frame->SetType(mbtTopmenu);
  frame->Commando("articlelink")->trigger();
  EXPECT_EQ(frame->Edit_HlTekst->text(), "Artikel") << "the command's default text";
  EXPECT_TRUE(frame->Edit_HlInternnummer->isVisible());
  // Only the start is compared, so the value a new block gets for link is left open here; the next
  // edit fixes it at 812.
  EXPECT_TRUE(test::ReadFile(Map() + "/ms1.articlelink").startsWith("text=Artikel\r\ncss=\r\nlink="));
  Invullen(frame->Edit_HlInternnummer, "812");
  EXPECT_EQ(test::ReadFile(Map() + "/ms1.articlelink"), "text=Artikel\r\ncss=\r\nlink=812\r\n");
  test::Bekijken(host, "mediablokken-hyperlink");
  // A different extension, so this block is ms1 as well and stands beside ms1.articlelink.
  frame->Commando("cartlink")->trigger();
  EXPECT_TRUE(frame->Combo_Cartlabel->isVisible());
  frame->Combo_Cartlabel->setCurrentIndex(2);
  // setCurrentIndex does not send activated, which a combo box gives only when a user picks an
  // item, so the tests send it themselves wherever a choice must be saved.
  emit frame->Combo_Cartlabel->activated(2);
  EXPECT_EQ(test::ReadFile(Map() + "/ms1.cartlink"), "text=Winkelwagen\r\ncss=\r\ncartlabel=2\r\n");

  // The type is switched first because blockslayout is not offered for every page type:
  // mbtStandaard hides it.
  frame->SetType(mbtContent);
  frame->Commando("blockslayout")->trigger();
  EXPECT_EQ(PaginaNaam(), "Page_Layout");
  frame->Combo_Layout->setCurrentIndex(4);
  emit frame->Combo_Layout->activated(4);
  Invullen(frame->Edit_CssStijl, "rij-groot");
  // A layout has two keys of its own, and its style is stored as css-style, not as css.
  EXPECT_EQ(test::ReadFile(Map() + "/ms1.blockslayout"), "layout=4\r\ncss-style=rij-groot\r\n");
  EXPECT_EQ(frame->ListView_Blokken->currentItem()->text(), "Blocks layout") << "a layout is not indented";
  test::Bekijken(host, "mediablokken-layout");

  InstellingNrOpslaanInt(tInstellingNr::WShop_NewsLet_Module, QString(), 2);
  frame->Commando("newsletter")->trigger();
  // Choice 2 swaps the fields on the page: the HTML box appears and the plain text field goes
  // away.
  frame->Combo_Implementation->setCurrentIndex(2);
  emit frame->Combo_Implementation->activated(2);
  EXPECT_TRUE(frame->Memo_HlHtml->isVisible());
  EXPECT_FALSE(frame->Edit_HlTekst->isVisible());
  // Each key has one line in the file, so a bar takes the place of every line end: the two lines a
  // and b are stored as a|b|. The box saves as its text changes, without a signal sent by hand.
  frame->Memo_HlHtml->setPlainText("a\nb");
  EXPECT_TRUE(test::ReadFile(Map() + "/ms1.newsletter").contains("implementation=2\r\nhtml=a|b|\r\n"));
  test::Bekijken(host, "mediablokken-nieuwsbrief");
}

TEST_P(FrameMediaBlocks, ATextTypedInTheEditorReadsBackThroughLibreOffice) {
  frame->SetDataSource(mbktArticles, QString::number(artikel), "s", "");
  // The function is queued now and runs when the command opens its form. The cast to a reference
  // throws if another form turns up, so a wrong dialog cannot pass unnoticed.
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto& d = dynamic_cast<TRichViewEditDialoog&>(form);
    d.show();
    EXPECT_FALSE(d.VeldenMenu()->menuAction()->isVisible()) << "no customer fields in a block";
    d.Editor()->setFocus();
    test::Typen(d.Editor(), "Zacht katoen, wasbaar op 40 graden");
    // The text is saved before the form closes with kMrOk; the command then goes on to make the
    // block from it.
    ASSERT_TRUE(d.Opslaan());
    d.done(kMrOk);
  });
  frame->Commando("rvf")->trigger();
  ASSERT_EQ(frame->Map().Regels(), QStringList{"ms1.rvf"});
  EXPECT_TRUE(frame->Text_Voorbeeld->toPlainText().contains("Zacht katoen"));
  test::Bekijken(host, "mediablokken-tekst");
  QTemporaryDir uit;
  const QString rtf = uit.filePath("blok.rtf");
  // The copy gets the extension .rtf so that LibreOffice takes it for rich text; it does not know
  // the block's own extension.
  ASSERT_TRUE(QFile::copy(Map() + "/ms1.rvf", rtf));
  QProcess lo;
  // A profile of its own inside the temporary folder keeps this run apart from a LibreOffice that
  // is already open and from the user's settings. The output is named after the input, so blok.rtf
  // gives blok.txt.
  lo.start("soffice", {"-env:UserInstallation=file://" + uit.filePath("profiel"), "--headless", "--convert-to",
                       "txt:Text", "--outdir", uit.path(), rtf});
  // The wait is long because a first start with an empty profile has to build that profile.
  ASSERT_TRUE(lo.waitForFinished(120000)) << lo.readAllStandardError().toStdString();
  EXPECT_TRUE(test::ReadFile(uit.filePath("blok.txt")).contains("Zacht katoen, wasbaar op 40 graden"));
}

TEST_P(FrameMediaBlocks, DeletingAndMoving) {
  TMediaBlokMap m = TMediaBlokMap::VanEigenaar(mbktArticles, QString::number(artikel), "s", {});
  // The third line is no plain file name. It is still listed, as unknown, and must survive the
  // deleting and moving of other entries.
  test::WriteFile(m.StructuurBestand(), "ms3.jpg\r\nms4.youtube\r\n../x.jpg\r\n");
  test::WriteFile(m.Map() + "/ms3.jpg", test::ReadFile(Bron("p.jpg", "JPEG")));
  test::WriteFile(m.Map() + "/ms3.jpg.txt", "link=x\r\n");
  test::WriteFile(m.Map() + "/ms4.youtube", "text=a\r\n");
  frame->SetDataSource(mbktArticles, QString::number(artikel), "s", "");
  ASSERT_EQ(frame->ListView_Blokken->count(), 3);
  EXPECT_EQ(frame->ListView_Blokken->item(2)->text().trimmed(), "Onbekend");
  frame->ListView_Blokken->setCurrentRow(0);
  frame->Verplaatsen(-1);
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()), "ms3.jpg\r\nms4.youtube\r\n../x.jpg\r\n") << "nothing at the top";
  // With this answer both the entry and its file must stay.
  scope->Answer(rMessageDialogAnswer{101});  // "&Nee"
  frame->Verwijderen();
  EXPECT_TRUE(QFileInfo::exists(m.Map() + "/ms3.jpg"));
  // The list is checked first because last() may not be called on an empty one.
  ASSERT_FALSE(scope->Dialogs().isEmpty());
  EXPECT_EQ(scope->Dialogs().last().title, GeefBericht("7217"));
  scope->Answer(rMessageDialogAnswer{100});  // "&Ja"
  frame->Verwijderen();
  EXPECT_FALSE(QFileInfo::exists(m.Map() + "/ms3.jpg"));
  EXPECT_FALSE(QFileInfo::exists(m.Map() + "/ms3.jpg.txt"));
  // The picture's line is gone together with its file and its .txt companion, and the line that is
  // no block name is kept as it was.
  EXPECT_EQ(frame->Map().Regels(), (QStringList{"ms4.youtube", "../x.jpg"}));
  // After the deletion row 1 is the unknown line. Moving changes only the order of the lines, so
  // it works for an entry without a usable file too.
  frame->ListView_Blokken->setCurrentRow(1);
  frame->Verplaatsen(-1);
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()), "../x.jpg\r\nms4.youtube\r\n");
  EXPECT_EQ(frame->ListView_Blokken->currentRow(), 0) << "the moved entry stays selected";
}

TEST_P(FrameMediaBlocks, TheSliderAndHighlightBlocksOpenTheirEditorsThroughTheCentralModulesCommands) {
  // Both blocks are laid down as files before binding, so the test goes straight to the edit
  // button and needs no new-block command.
  TMediaBlokMap m = TMediaBlokMap::VanEigenaar(mbktArticles, QString::number(artikel), "s", {});
  test::WriteFile(m.StructuurBestand(), "ms1.frontslider\r\nms2.highlight_blocks\r\n");
  test::WriteFile(m.Map() + "/ms1.frontslider", "");
  test::WriteFile(m.Map() + "/ms2.highlight_blocks", "text=1\r\n");
  frame->SetDataSource(mbktArticles, QString::number(artikel), "s", "");
  ASSERT_EQ(frame->ListView_Blokken->count(), 2);
  ASSERT_NE(CentralModule, nullptr);
  int slider = 0, highlight = 0;
  // Counting the signals of the central module's actions shows that the button goes through those
  // actions and does not open a window of its own.
  QObject::connect(CentralModule->Actie("Action_Layout_Afbeeldingenslider"), &QAction::triggered, [&] { ++slider; });
  QObject::connect(CentralModule->Actie("Action_Layout_Highlightblocks"), &QAction::triggered, [&] { ++highlight; });
  for (int rij = 0; rij < 2; ++rij) {
    frame->ListView_Blokken->setCurrentRow(rij);
    // isVisibleTo asks whether the button would show if the frame did, so the answer does not
    // depend on the state of the host window.
    ASSERT_TRUE(frame->Button_Bewerken->isVisibleTo(frame)) << rij;
    // One accepted message is queued per round, before the click that brings it up; hence the
    // number appears twice at the end.
    scope->AcceptInformation(31596);  // their editors are not available yet, and the command says so
    frame->Button_Bewerken->click();
  }
  EXPECT_EQ(slider, 1);
  EXPECT_EQ(highlight, 1);
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"31596", "31596"}));
}

// The tests run once for each engine in this list, here only SQLite, and carry the engine's name.
INSTANTIATE_TEST_SUITE_P(Engines, FrameMediaBlocks, ::testing::Values(deSQLite), test::EngineName);
