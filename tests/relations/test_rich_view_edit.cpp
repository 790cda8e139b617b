/*
 * Drives the rich text editor, the window for HTML code around a text and the hyperlink window as
 * a user would, with key events, triggered commands and button clicks. What they save is checked
 * by reading the files back, through the document loader or as raw bytes. Questions and nested
 * windows are answered by a scripted presenter, whose answers must be queued before the command
 * that asks for them. Tests that need files work in a temporary folder of their own, so they share
 * nothing on disk.
 */
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include <gtest/gtest.h>

#include "support/core/U_TestVertaling.h"

#include "foundation/D_RVHyp.h"
#include "foundation/Frame_RichView.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/rtf/U_RichText.h"
#include "platform/rtf/U_Rtf.h"
#include "relations/D_RichViewEditDialoog.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"

using namespace brevanto;
using brevanto::test::InstallShippedFiles;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Types into a widget as the keyboard does.
void Type(QWidget* w, const QString& text) {
  // One key press per character, with key code 0 and the character as its text. sendEvent delivers
  // at once, so the text is in the widget when this returns.
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
  }
}

// The counterpart of Type for keys that stand for a command: it sends a key code without text.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// Messages are shown through the translation form, as in the program.
class RichViewEditDialoog : public ::testing::Test {
 protected:
  // A member of the fixture, so it exists before a test body builds its first window and outlives
  // all windows in it.
  test::TVertaling vertaling;
};
using RichViewEditTextDialoog = RichViewEditDialoog;
using RVHyp = RichViewEditDialoog;

}  // namespace

TEST_F(RichViewEditDialoog, TheFieldsMenuAndItsCommands) {
  QTemporaryDir dir;
  TRichViewEditDialoog editor;
  editor.Bestandsnaam = dir.filePath(QStringLiteral("mail.rvf"));
  // Set before show(), like the file name, so the window opens with its menu already in the right
  // state.
  editor.KlantVeldenTonen = false;
  editor.show();
  EXPECT_FALSE(editor.VeldenMenu()->menuAction()->isVisible());
  // The commands exist even while their menu is hidden. Of the 26, two are invisible, which leaves
  // 24.
  ASSERT_EQ(editor.VeldCommandos().size(), 26);
  int visible = 0;
  for (QAction* a : editor.VeldCommandos())
    visible += a->isVisible() ? 1 : 0;
  EXPECT_EQ(visible, 24) << "the declaration commands wait for their setting";
  // No shop address: nothing to unsubscribe from.
  EXPECT_FALSE(editor.AfmeldlinkCommando()->isEnabled());
  editor.close();

  TRichViewEditDialoog withFields;
  withFields.Bestandsnaam = dir.filePath(QStringLiteral("mail2.rvf"));
  withFields.KlantVeldenTonen = true;
  withFields.show();
  EXPECT_TRUE(withFields.VeldenMenu()->menuAction()->isVisible());
  // The commands are picked by position, so inserting one or changing their order shifts these
  // indexes.
  withFields.VeldCommandos()[6]->trigger();   // "Contactpersoon"
  withFields.VeldCommandos()[20]->trigger();  // "Bestelling verkoopcode"
  // Each field stands between backslashes. The two are inserted back to back, so the middle pair
  // is the end of the first and the start of the second.
  EXPECT_EQ(withFields.Editor()->toPlainText(), QStringLiteral("\\Cust:[CustName]\\\\Order:[Ordercode]\\"));
  withFields.close();
}

TEST_F(RichViewEditDialoog, AcceptWritesTheFileAndCancelLeavesIt) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("artikels_omschrijving_7.rvf"));
  {
    // The block destroys this editor before the file is read, so what is loaded afterwards can
    // come only from disk.
    TRichViewEditDialoog editor;
    editor.Bestandsnaam = file;
    editor.show();
    // The file does not exist yet; the editor then starts with an empty text.
    EXPECT_TRUE(editor.Editor()->toPlainText().isEmpty());
    Type(editor.Editor(), QStringLiteral("Eerste"));
    // The title's suffix shows that there are unsaved changes.
    EXPECT_TRUE(editor.windowTitle().endsWith(QLatin1String(" (*)")));
    // Esc never throws the edit away.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the window itself, where a plain QDialog would take Esc as reject and close.
    QApplication::sendEvent(&editor, &esc);
    EXPECT_TRUE(editor.isVisible());
    // Enter in the text is a new paragraph, not a button.
    Key(editor.Editor(), Qt::Key_Return);
    Type(editor.Editor(), QStringLiteral("Tweede"));
    EXPECT_TRUE(editor.isVisible());
    editor.AccepterenButton()->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
  }
  TRichDocument saved;
  // Checks the load result first: the text comparison means something only if the file was read as
  // a rich text.
  ASSERT_EQ(LoadRichTextFile(file, saved), tRichFileLoad::rflLoaded);
  EXPECT_EQ(saved.Doc().toPlainText(), QStringLiteral("Eerste\nTweede"));
  // The raw bytes, so that even a rewrite of the same text in another form would be noticed.
  const QByteArray before = ReadAll(file);
  {
    TRichViewEditDialoog editor;
    editor.Bestandsnaam = file;
    editor.show();
    EXPECT_EQ(editor.Editor()->toPlainText(), QStringLiteral("Eerste\nTweede"));
    Type(editor.Editor(), QStringLiteral("weg"));
    // Rejected with a changed text, so an editor that saved on closing would put "weg" in the
    // file.
    editor.reject();
  }
  EXPECT_EQ(ReadAll(file), before);
}

// Pastes the same bold text twice, answering no and then yes, and tells the difference by the font
// weight of the first fragment.
TEST_F(RichViewEditDialoog, PastingFormattedTextAsksWhetherToKeepTheFormatting) {
  QTemporaryDir dir;
  test::TScriptedPresenterScope presenter;
  TRichDocument source;
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  QTextCursor(&source.Doc()).insertText(QStringLiteral("vette tekst"), bold);
  // Offers the text both as RTF and plain. The clipboard takes ownership of the data object, so
  // each paste gets a new one and nothing is deleted here.
  const auto clipboard = [&] {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), WriteRtf(source));
    data->setText(QStringLiteral("vette tekst"));
    QApplication::clipboard()->setMimeData(data);
  };
  TRichViewEditDialoog editor;
  editor.Bestandsnaam = dir.filePath(QStringLiteral("x.rvf"));
  editor.show();
  clipboard();
  // Queued before paste(), because the question comes up during that call.
  presenter->AnswerButton(101);  // "&Nee"
  editor.Editor()->paste();
  EXPECT_TRUE(presenter->Shown(30943));
  EXPECT_EQ(editor.Editor()->toPlainText(), QStringLiteral("vette tekst"));
  EXPECT_NE(editor.Editor()->document()->firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
  // Emptied first, so that the first fragment read below comes from the second paste.
  editor.Editor()->clear();
  clipboard();
  presenter->AnswerButton(100);  // "&Ja"
  editor.Editor()->paste();
  EXPECT_EQ(editor.Editor()->document()->firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
}

// Builds one text with all kinds of content, saves it, and checks the loaded file instead of the
// live editor, so anything lost in writing shows up here.
TEST_F(RichViewEditDialoog, AnArticleTextWithFontsATableAPictureAndAnArticleLink) {
  QTemporaryDir dir;
  test::TScriptedPresenterScope presenter;
  const QString file = dir.filePath(QStringLiteral("artikels_omschrijving_12.rvf"));
  TRichViewEditDialoog editor;
  editor.Bestandsnaam = file;
  editor.show();
  Type(editor.Editor(), QStringLiteral("Tafel "));
  // Triggered between the two pieces of typing, so it applies to "eiken" and not to "Tafel ".
  editor.Actie(QStringLiteral("actBold"))->trigger();
  Type(editor.Editor(), QStringLiteral("eiken"));
  // A table of 2 x 3 through its window.
  presenter->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    // The boxes are told apart by their order in the window: rows first, then columns.
    const QList<QSpinBox*> spins = d.findChildren<QSpinBox*>();
    spins[0]->setValue(2);
    spins[1]->setValue(3);
  });
  editor.Actie(QStringLiteral("actInsertTable"))->trigger();
  // The cursor has to be inside the new table: both the typing and the row command below work at
  // the cursor.
  ASSERT_NE(editor.Editor()->textCursor().currentTable(), nullptr);
  Type(editor.Editor(), QStringLiteral("cel"));
  editor.Actie(QStringLiteral("actTable_rowBelow"))->trigger();
  EXPECT_EQ(editor.Editor()->textCursor().currentTable()->rows(), 3);
  // An article link through the hyperlink window.
  QTextCursor end = editor.Editor()->textCursor();
  // Leaves the table; with the cursor still in the cell the link would end up in it.
  end.movePosition(QTextCursor::End);
  editor.Editor()->setTextCursor(end);
  presenter->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    // The cast relies on the hyperlink command opening exactly this window; another form in its
    // place would make it invalid.
    auto& hyp = static_cast<TfrmRVHyp&>(d);
    hyp.edtText->setText(QStringLiteral("Stoel"));
    hyp.cmbTarget->setCurrentText(QStringLiteral("{link_article=9|Stoel}"));
  });
  editor.Actie(QStringLiteral("actInsertHyperlink"))->trigger();
  // A picture through the open window and the size question.
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString picture = dir.filePath(QStringLiteral("foto.png"));
  ASSERT_TRUE(image.save(picture));
  // One command asks two things in turn, the file and the size, so both answers are queued before
  // it is triggered.
  presenter->AnswerFileDialog({picture});
  presenter->AnswerForm(QDialog::Accepted, [](QDialog& d) { d.findChildren<QSpinBox*>()[0]->setValue(60); });
  editor.Actie(QStringLiteral("actInsertPicture"))->trigger();
  editor.AccepterenButton()->click();

  TRichDocument saved;
  ASSERT_EQ(LoadRichTextFile(file, saved), tRichFileLoad::rflLoaded);
  const QString text = saved.Doc().toPlainText();
  EXPECT_TRUE(text.contains(QLatin1String("Tafel eiken")));
  // Collected over all fragments. A fragment is a run of text with one format, so finding "eiken"
  // as a whole fragment shows that the bold starts and ends with the word.
  bool link = false, boldSeen = false;
  for (QTextBlock b = saved.Doc().begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      link |= f.anchorHref() == QLatin1String("{link_article=9|Stoel}");
      boldSeen |= it.fragment().text() == QLatin1String("eiken") && f.fontWeight() == QFont::Bold;
    }
  EXPECT_TRUE(link);
  EXPECT_TRUE(boldSeen);
  QList<QTextImageFormat> pictures;
  for (QTextBlock b = saved.Doc().begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat())
        pictures << it.fragment().charFormat().toImageFormat();
  ASSERT_EQ(pictures.size(), 1);
  // Only the width was changed to 60; the height keeps the 20 of the picture itself.
  EXPECT_EQ(pictures[0].width(), 60);
  EXPECT_EQ(pictures[0].height(), 20);
  QImage back;
  // The bytes are still the picture of 30 x 20: the size asked for belongs to the format in the
  // text and does not resample the image.
  ASSERT_TRUE(back.loadFromData(saved.PictureBytes(pictures[0].name())));
  EXPECT_EQ(back.size(), QSize(30, 20));
  QTextTable* table = nullptr;
  // Keeps the first child frame that is a table; the cast gives null for other frames.
  for (QTextFrame* f : saved.Doc().rootFrame()->childFrames())
    table = table ? table : qobject_cast<QTextTable*>(f);
  ASSERT_NE(table, nullptr);
  // Two rows from the window plus the one added below; the columns stay at three.
  EXPECT_EQ(table->rows(), 3);
  EXPECT_EQ(table->columns(), 3);
  // The shop's HTML of the saved text.
  const QString html = WriteShopHtml(saved, dir.path(), QString());
  EXPECT_TRUE(html.contains(QLatin1String("<a href=\"{link_article=9|Stoel}\"")));
  EXPECT_TRUE(html.contains(QLatin1String("<table")));
}

TEST_F(RichViewEditDialoog, TheParagraphWindowSetsIndentsSpacingAndTabStops) {
  QTemporaryDir dir;
  test::TScriptedPresenterScope presenter;
  TRichViewEditDialoog editor;
  editor.Bestandsnaam = dir.filePath(QStringLiteral("x.rvf"));
  editor.show();
  Type(editor.Editor(), QStringLiteral("alinea"));
  presenter->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    const QList<QDoubleSpinBox*> spins = d.findChildren<QDoubleSpinBox*>();
    // Checked before indexing by position. An ASSERT in a lambda leaves only the lambda, so the
    // test itself goes on after a failure here.
    ASSERT_EQ(spins.size(), 5);
    spins[0]->setValue(20);  // left
    spins[2]->setValue(-5);  // first line
    spins[3]->setValue(8);   // space before
    // The line spacing is a percentage: 150 comes back below as a proportional height.
    d.findChild<QSpinBox*>()->setValue(150);
    // Tab stops are typed as positions separated by spaces, so this gives two.
    d.findChild<QLineEdit*>()->setText(QStringLiteral("40 80"));
  });
  editor.Actie(QStringLiteral("actParagraph"))->trigger();
  EXPECT_EQ(presenter->Forms().value(0), QStringLiteral("RVParagraphDialog"));
  const QTextBlockFormat f = editor.Editor()->textCursor().blockFormat();
  EXPECT_DOUBLE_EQ(f.leftMargin(), 20);
  EXPECT_DOUBLE_EQ(f.textIndent(), -5);
  EXPECT_DOUBLE_EQ(f.topMargin(), 8);
  EXPECT_EQ(f.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
  EXPECT_DOUBLE_EQ(f.lineHeight(), 150);
  ASSERT_EQ(f.tabPositions().size(), 2);
  EXPECT_DOUBLE_EQ(f.tabPositions()[1].position, 80);

  // Cancelled: nothing changes.
  presenter->AnswerForm(QDialog::Rejected, [](QDialog& d) { d.findChildren<QDoubleSpinBox*>()[0]->setValue(99); });
  editor.Actie(QStringLiteral("actParagraph"))->trigger();
  // Still 20 and not the 99 filled in before the cancel.
  EXPECT_DOUBLE_EQ(editor.Editor()->textCursor().blockFormat().leftMargin(), 20);
}

// The suite name is an alias of the same fixture, which gives this window's tests a name of their
// own.
TEST_F(RichViewEditTextDialoog, TheHtmlCodeAboveAndBelowIsReadAndWritten) {
  QTemporaryDir dir;
  // A base name: the code above the text is stored under it with a 1 appended, the code below with
  // a 2.
  const QString base = dir.filePath(QStringLiteral("artikels_omschrijving_12.tx"));
  {
    // The file object closes at the end of the block, so its contents are on disk before the
    // window reads them.
    QFile upper(base + QLatin1Char('1'));
    ASSERT_TRUE(upper.open(QIODevice::WriteOnly));
    // The byte E9 followed by a quote is not valid UTF-8, so the reader has to fall back on
    // Windows-1252, where it is é.
    upper.write("<div class=\"caf\xe9\">");  // an older file in Windows-1252
  }
  TRichViewEditTextDialoog dialog;
  dialog.BestandBasisNaam = base;
  dialog.show();
  EXPECT_EQ(dialog.Boven->toPlainText(), QString::fromUtf8("<div class=\"café\">"));
  EXPECT_TRUE(dialog.Onder->toPlainText().isEmpty());
  EXPECT_EQ(dialog.focusWidget(), dialog.Boven);
  dialog.Onder->setPlainText(QStringLiteral("</div>"));
  dialog.Accepteren->click();
  // Saving converts the file: the é that was one byte is now the two bytes of UTF-8.
  EXPECT_EQ(ReadAll(base + QLatin1Char('1')), QString::fromUtf8("<div class=\"café\">").toUtf8());
  EXPECT_EQ(ReadAll(base + QLatin1Char('2')), QByteArray("</div>"));
}

// Walks through the states of the OK button: neither value, text alone, a blank target, both
// values, and then a link on existing content.
TEST_F(RVHyp, OkNeedsTextAndTargetAndTheDownloadListLeavesHiddenFilesOut) {
  TfrmRVHyp dialog;
  QPushButton* ok = dialog.buttons->button(QDialogButtonBox::Ok);
  dialog.SetText(QString(), true);
  EXPECT_FALSE(ok->isEnabled());
  dialog.edtText->setText(QStringLiteral("prijslijst"));
  EXPECT_FALSE(ok->isEnabled());
  // Spaces alone do not count as a target.
  dialog.cmbTarget->setCurrentText(QStringLiteral("   "));
  EXPECT_FALSE(ok->isEnabled());
  dialog.cmbTarget->setCurrentText(QStringLiteral("prijslijst.pdf"));
  EXPECT_TRUE(ok->isEnabled());
  dialog.SetText(QStringLiteral("bestaande tekst"), false);
  dialog.cmbTarget->setCurrentText(QString());
  // With false as second argument of SetText, OK stays available even though the target was just
  // emptied.
  EXPECT_TRUE(ok->isEnabled()) << "a link on existing content";
  // No administration, no download folder: an empty list.
  dialog.FillDownloads();
  EXPECT_EQ(dialog.cmbTarget->count(), 0);
}
