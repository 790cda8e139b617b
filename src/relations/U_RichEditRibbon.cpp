/*
 * Builds a menu bar and a tool bar that format the text of one rich text editor. The constructor
 * makes the font, size and style boxes and BuildMenus adds the actions, named so that they can be
 * looked up again under the host. Commands then work on the editor's cursor, with loose character
 * changes going through MergeChar and whole styles through ApplyStyle. In the other direction the
 * editor's signals run UpdateFormatControls, which sets the boxes and check marks from the caret.
 * The actions it looks up must therefore exist before the first such signal arrives.
 */
#include "relations/U_RichEditRibbon.h"

#include <QBuffer>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDialog>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/D_RVHyp.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/rtf/U_RichText.h"
#include "platform/ui/U_Presenter.h"
#include "shell/services/U_CentralModule.h"

namespace brevanto {

namespace {

// Translates a caption. The literals are read as UTF-8 because some hold letters outside ASCII,
// such as the one in "&Kopiëren".
QString T(const char* word) {
  return WoordSnelVertalen(QString::fromUtf8(word));
}

// A small window of labelled fields, asked through the presenter.
bool AskFields(QWidget* owner, const QString& name, const QString& title,
               const QList<std::pair<QString, QWidget*>>& fields) {
  QDialog dialog(owner);
  dialog.setObjectName(name);
  dialog.setWindowTitle(title);
  auto* form = new QFormLayout;
  // Adding the fields makes the dialog their parent, and a parent deletes its children when it is
  // destroyed. Callers pass fields that live on their stack, so they must be detached below before
  // the dialog goes out of scope, whether it was accepted or cancelled.
  for (const auto& [label, field] : fields)
    form->addRow(label, field);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(box);
  const bool ok = Presenter().ShowModalForm(dialog) == QDialog::Accepted;
  // The fields belong to the caller again.
  for (const auto& field : fields)
    field.second->setParent(nullptr);
  return ok;
}

}  // namespace

// The host becomes the parent of this object, of both bars and of the actions, so they go when it
// goes. The editor is only pointed to. Its signals are connected before the actions exist, which
// works because nothing in the constructor moves the caret or changes the format.
TRichEditRibbon::TRichEditRibbon(QWidget* host, TRichTextEdit* editor) : QObject(host), FHost(host), FEditor(editor) {
  connect(FEditor, &QTextEdit::cursorPositionChanged, this, &TRichEditRibbon::UpdateFormatControls);
  connect(FEditor, &QTextEdit::currentCharFormatChanged, this, &TRichEditRibbon::UpdateFormatControls);
  FMenuBar = new QMenuBar(host);
  FToolBar = new QToolBar(host);
  FToolBar->setIconSize(QSize(16, 16));
  FFamily = new QFontComboBox(FToolBar);
  FFamily->setObjectName(QStringLiteral("cmbFontName"));
  FSize = new QComboBox(FToolBar);
  FSize->setObjectName(QStringLiteral("cmbFontSize"));
  // Editable, so a size outside the list, such as 13 or 10.5, can be typed.
  FSize->setEditable(true);
  for (const int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    FSize->addItem(QString::number(s));
  FStijlen = new QComboBox(FToolBar);
  FStijlen->setObjectName(QStringLiteral("cmbStijlen"));
  FStijlen->setMinimumContentsLength(16);
  // The style and font boxes first: they matter most when the window is small.
  auto* stijlLabel = new QLabel(T("Stijlen:"));
  stijlLabel->setBuddy(FStijlen);
  FToolBar->addWidget(stijlLabel);
  FToolBar->addWidget(FStijlen);
  FToolBar->addSeparator();
  FToolBar->addWidget(FFamily);
  FToolBar->addWidget(FSize);
  FToolBar->addSeparator();
  // Comes after the boxes because it appends its own buttons to the same tool bar, and the order
  // of adding is the order shown.
  BuildMenus();

  // textActivated is sent for a choice by the user and not for a change from code, so
  // UpdateFormatControls can set this box without formatting the text.
  connect(FFamily, &QFontComboBox::textActivated, this,
          [this](const QString& family) { MergeChar([&](QTextCharFormat& f) { f.setFontFamilies({family}); }); });
  // Typed text reaches this too: "10.5" is applied, while "abc", "0" and "-4" are dropped and
  // leave the text alone.
  connect(FSize, &QComboBox::textActivated, this, [this](const QString& size) {
    bool ok = false;
    const double pt = size.toDouble(&ok);
    if (ok && pt > 0)
      MergeChar([&](QTextCharFormat& f) { f.setFontPointSize(pt); });
  });
  // The focus returns to the editor so that typing goes on in the chosen style. The flag keeps a
  // style from being applied while the controls are only following the caret.
  connect(FStijlen, &QComboBox::textActivated, this, [this](const QString& name) {
    if (FUpdating)
      return;
    ApplyStyle(name);
    FEditor->setFocus();
  });
}

// Adds the central module's styles to the document's sheet and then fills the style box from that
// sheet. A style the document already has under the same name is kept as it is, so the document's
// own look wins. Without a central module the box shows just what the document brings. It can be
// called again: names already in the sheet are not added twice.
void TRichEditRibbon::StijlenVullen() {
  TRichDocument& rich = FEditor->Rich();
  if (CentralModule) {
    CentralModule->AddBasicStylesToRVStyle1();
    for (const rRichStyle& s : CentralModule->RVStyle1.textStyles)
      if (rich.Styles().IndexOfText(s.name) < 0)
        rich.Styles().textStyles << s;
  }
  FStijlen->clear();
  // The box offers standard styles, each name once; the others stay in the sheet and keep working
  // for text that uses them.
  for (const rRichStyle& s : rich.Styles().textStyles)
    if (s.standard && FStijlen->findText(s.name) < 0)
      FStijlen->addItem(s.name);
}

// Switches the editing commands off or on by object name. The search goes through the whole tree
// under the host, so an action a window adds itself follows along when its name starts with "act".
// Copy, select all and find are left alone because they do not change the text.
void TRichEditRibbon::AlleenLezen(bool alleenLezen) {
  static const QStringList blijven = {QStringLiteral("actCopy"), QStringLiteral("actSelectAll"),
                                      QStringLiteral("actFind")};
  for (QAction* a : FHost->findChildren<QAction*>()) {
    if (a->objectName().startsWith(QLatin1String("act")) && !blijven.contains(a->objectName()))
      a->setEnabled(!alleenLezen);
  }
  // The casts give the list one element type; the loop cannot deduce one from the two kinds of
  // pointer.
  for (QWidget* w : {static_cast<QWidget*>(FFamily), static_cast<QWidget*>(FSize), static_cast<QWidget*>(FStijlen)})
    w->setEnabled(!alleenLezen);
}

// Makes an action and puts it in a menu. Its parent is the host and not the menu, since
// QMenu::addAction takes no ownership of an existing action; that parent is also what lets Actie
// find it. The command is copied into the connection, so callers may pass a temporary lambda. An
// empty key sequence means no shortcut.
QAction* TRichEditRibbon::Add(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& keys,
                              const std::function<void()>& run, bool checkable) {
  auto* action = new QAction(caption, FHost);
  action->setObjectName(name);
  action->setShortcut(keys);
  action->setCheckable(checkable);
  connect(action, &QAction::triggered, this, [run] { run(); });
  menu->addAction(action);
  return action;
}

// Looks an action up by its object name and gives null for an unknown one. Callers here use the
// result directly, so a name changed in BuildMenus must be changed in UpdateFormatControls and in
// the tool bar lists as well.
QAction* TRichEditRibbon::Actie(const QString& objectName) const {
  return FHost->findChild<QAction*>(objectName);
}

// Fills the menus in display order and then the tool bar, which reuses the same actions so that
// their enabled and checked states are shared between the two.
void TRichEditRibbon::BuildMenus() {
  QTextEdit* e = FEditor;
  // Each window puts its own file commands here.
  FBestand = FMenuBar->addMenu(T("&Bestand"));

  QMenu* edit = FMenuBar->addMenu(T("Be&werken"));
  QAction* undo = Add(edit, QStringLiteral("actUndo"), T("&Ongedaan maken"), QKeySequence::Undo, [e] { e->undo(); });
  QAction* redo = Add(edit, QStringLiteral("actRedo"), T("Op&nieuw"), QKeySequence::Redo, [e] { e->redo(); });
  // The two signals below report changes only, so the starting state is set by hand.
  undo->setEnabled(false);
  redo->setEnabled(false);
  connect(e, &QTextEdit::undoAvailable, undo, &QAction::setEnabled);
  connect(e, &QTextEdit::redoAvailable, redo, &QAction::setEnabled);
  edit->addSeparator();
  Add(edit, QStringLiteral("actCut"), T("K&nippen"), QKeySequence::Cut, [e] { e->cut(); });
  Add(edit, QStringLiteral("actCopy"), T("&Kopiëren"), QKeySequence::Copy, [e] { e->copy(); });
  Add(edit, QStringLiteral("actPaste"), T("&Plakken"), QKeySequence::Paste, [e] { e->paste(); });
  Add(edit, QStringLiteral("actPastePlain"), T("Plakken als tekst"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
      [this] { FEditor->PastePlainText(); });
  edit->addSeparator();
  Add(edit, QStringLiteral("actSelectAll"), T("Alles &selecteren"), QKeySequence::SelectAll, [e] { e->selectAll(); });
  Add(edit, QStringLiteral("actFind"), T("&Zoeken..."), QKeySequence::Find, [this] { FindReplace(false); });
  Add(edit, QStringLiteral("actReplace"), T("&Vervangen..."), QKeySequence(Qt::CTRL | Qt::Key_H),
      [this] { FindReplace(true); });

  QMenu* font = FMenuBar->addMenu(T("&Lettertype"));
  Add(font, QStringLiteral("actFont"), T("&Lettertype..."), {}, [this] { FontDialog(); });
  Add(
      font, QStringLiteral("actBold"), T("&Vet"), QKeySequence::Bold,
      [this] {
        // The new state is read from the text and not from the action's check mark, which Qt has
        // already flipped by now. Normal weight lies below DemiBold and becomes Bold; DemiBold or
        // heavier becomes Normal. UpdateFormatControls uses the same limit for the mark.
        const bool bold = FEditor->fontWeight() < QFont::DemiBold;
        MergeChar([&](QTextCharFormat& f) { f.setFontWeight(bold ? QFont::Bold : QFont::Normal); });
      },
      true);
  Add(
      font, QStringLiteral("actItalic"), T("&Cursief"), QKeySequence::Italic,
      [this] {
        const bool italic = !FEditor->fontItalic();
        MergeChar([&](QTextCharFormat& f) { f.setFontItalic(italic); });
      },
      true);
  Add(
      font, QStringLiteral("actUnderline"), T("&Onderstrepen"), QKeySequence::Underline,
      [this] {
        const bool underline = !FEditor->fontUnderline();
        MergeChar([&](QTextCharFormat& f) { f.setFontUnderline(underline); });
      },
      true);
  Add(
      font, QStringLiteral("actStrike"), T("Door&halen"), {},
      [this] {
        const bool strike = !FEditor->currentCharFormat().fontStrikeOut();
        MergeChar([&](QTextCharFormat& f) { f.setFontStrikeOut(strike); });
      },
      true);
  Add(
      font, QStringLiteral("actSuperscript"), T("Su&perscript"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
      [this] {
        // Superscript and subscript are two values of one property, the vertical alignment.
        // Turning one on therefore replaces the other, and turning it off gives AlignNormal.
        const bool on = FEditor->currentCharFormat().verticalAlignment() != QTextCharFormat::AlignSuperScript;
        MergeChar([&](QTextCharFormat& f) {
          f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        });
      },
      true);
  Add(
      font, QStringLiteral("actSubscript"), T("Su&bscript"), QKeySequence(Qt::CTRL | Qt::Key_Equal),
      [this] {
        const bool on = FEditor->currentCharFormat().verticalAlignment() != QTextCharFormat::AlignSubScript;
        MergeChar([&](QTextCharFormat& f) {
          f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        });
      },
      true);
  font->addSeparator();
  // Both colour actions start with an empty command: their handler needs the tool button, and the
  // button needs the action first. The real handlers are connected once the buttons exist.
  QAction* textColour = Add(font, QStringLiteral("actTextColor"), T("&Tekstkleur..."), {}, [] {});
  QAction* backColour = Add(font, QStringLiteral("actBackColor"), T("&Achtergrondkleur..."), {}, [] {});
  auto* textButton = new QToolButton(FToolBar);
  textButton->setDefaultAction(textColour);
  // Set after setDefaultAction, which takes over the action's own caption as the button text.
  textButton->setText(QStringLiteral("A"));  // a sample of the colour, no word
  auto* backButton = new QToolButton(FToolBar);
  backButton->setDefaultAction(backColour);
  backButton->setText(QStringLiteral("ab"));
  connect(textColour, &QAction::triggered, this, [this, textButton] { ChooseColour(false, textButton); });
  connect(backColour, &QAction::triggered, this, [this, backButton] { ChooseColour(true, backButton); });

  QMenu* para = FMenuBar->addMenu(T("&Alinea"));
  const auto align = [this](Qt::Alignment a) { FEditor->setAlignment(a); };
  // AlignAbsolute makes left mean the left side of the page in a right-to-left paragraph too,
  // where Qt would otherwise mirror it. The same holds for right.
  Add(para, QStringLiteral("actAlignLeft"), T("&Links uitlijnen"), QKeySequence(Qt::CTRL | Qt::Key_L),
      [align] { align(Qt::AlignLeft | Qt::AlignAbsolute); });
  Add(para, QStringLiteral("actAlignCenter"), T("&Centreren"), QKeySequence(Qt::CTRL | Qt::Key_E),
      [align] { align(Qt::AlignHCenter); });
  Add(para, QStringLiteral("actAlignRight"), T("&Rechts uitlijnen"), QKeySequence(Qt::CTRL | Qt::Key_R),
      [align] { align(Qt::AlignRight | Qt::AlignAbsolute); });
  Add(para, QStringLiteral("actJustify"), T("&Uitvullen"), QKeySequence(Qt::CTRL | Qt::Key_J),
      [align] { align(Qt::AlignJustify); });
  para->addSeparator();
  Add(para, QStringLiteral("actIndentIncrease"), T("Inspringing &vergroten"), {}, [this] {
    QTextBlockFormat f = FEditor->textCursor().blockFormat();
    // One step is 24: a margin of 0 becomes 24 and then 48.
    f.setLeftMargin(f.leftMargin() + 24);
    FEditor->textCursor().mergeBlockFormat(f);
  });
  Add(para, QStringLiteral("actIndentDecrease"), T("Inspringing &verkleinen"), {}, [this] {
    QTextBlockFormat f = FEditor->textCursor().blockFormat();
    // The margin stops at zero: 10 becomes 0 and not -14.
    f.setLeftMargin(qMax(0.0, f.leftMargin() - 24));
    FEditor->textCursor().mergeBlockFormat(f);
  });
  Add(para, QStringLiteral("actParagraph"), T("&Alinea..."), {}, [this] { ParagraphDialog(); });
  para->addSeparator();
  Add(para, QStringLiteral("actBullets"), T("&Opsommingstekens"), {}, [this] { List(QTextListFormat::ListDisc); });
  Add(para, QStringLiteral("actNumbering"), T("&Nummering"), {}, [this] { List(QTextListFormat::ListDecimal); });
  QMenu* kinds = para->addMenu(T("Opsomming en nummering"));
  // ListStyleUndefined is no bullet here but the sign for List to take the paragraphs out of their
  // list.
  const std::pair<const char*, QTextListFormat::Style> listKinds[] = {
      {"Rondje", QTextListFormat::ListCircle},
      {"Vierkantje", QTextListFormat::ListSquare},
      {"a, b, c", QTextListFormat::ListLowerAlpha},
      {"A, B, C", QTextListFormat::ListUpperAlpha},
      {"i, ii, iii", QTextListFormat::ListLowerRoman},
      {"I, II, III", QTextListFormat::ListUpperRoman},
      {"Geen opsomming", QTextListFormat::ListStyleUndefined}};
  // The style is copied into the lambda because the action runs long after the loop variable is
  // gone.
  for (const auto& [caption, style] : listKinds)
    Add(kinds, QString(), T(caption), {}, [this, style = style] { List(style); });

  QMenu* insert = FMenuBar->addMenu(T("&Invoegen"));
  Add(insert, QStringLiteral("actInsertPicture"), T("&Afbeelding..."), {}, [this] { InsertPicture(); });
  Add(insert, QStringLiteral("actInsertHyperlink"), T("&Hyperlink..."), QKeySequence(Qt::CTRL | Qt::Key_K),
      [this] { InsertHyperlink(); });
  Add(insert, QStringLiteral("actInsertTable"), T("&Tabel..."), {}, [this] { InsertTable(); });
  Add(insert, QStringLiteral("actInsertPageBreak"), T("&Pagina-einde"), QKeySequence(Qt::CTRL | Qt::Key_Return),
      [this] {
        // The break is a property of a paragraph and not a character. The caret's paragraph is
        // split here, and the new one copies its format with the break in front added.
        QTextCursor c = FEditor->textCursor();
        QTextBlockFormat f = c.blockFormat();
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        c.insertBlock(f);
      });

  QMenu* table = FMenuBar->addMenu(T("&Tabel"));
  // The first word of each pair is the command that TableCommand compares with, and it also forms
  // the action's name: "rowAbove" gives "actTable_rowAbove". A word changed here must be changed
  // there too.
  const std::pair<const char*, const char*> tableCommands[] = {
      {"rowAbove", "Rij &boven invoegen"},    {"rowBelow", "Rij &onder invoegen"}, {"colLeft", "Kolom &links invoegen"},
      {"colRight", "Kolom &rechts invoegen"}, {"deleteRow", "Rij &verwijderen"},   {"deleteCol", "Kolom v&erwijderen"},
      {"merge", "Cellen &samenvoegen"},       {"split", "Cel &splitsen"},
  };
  for (const auto& [command, caption] : tableCommands)
    Add(table, QStringLiteral("actTable_") + QLatin1String(command), T(caption), {},
        [this, c = QString::fromLatin1(command)] { TableCommand(c); });
  QMenu* uitlijning = table->addMenu(T("&Uitlijning"));
  Add(uitlijning, QStringLiteral("actCellTop"), T("&Boven"), {}, [this] { TableCommand(QStringLiteral("top")); });
  Add(uitlijning, QStringLiteral("actCellMiddle"), T("&Midden"), {},
      [this] { TableCommand(QStringLiteral("middle")); });
  Add(uitlijning, QStringLiteral("actCellBottom"), T("&Onder"), {}, [this] { TableCommand(QStringLiteral("bottom")); });
  QMenu* randen = table->addMenu(T("&Celranden"));
  Add(randen, QStringLiteral("actBordersAll"), T("&Alle randen"), {},
      [this] { TableCommand(QStringLiteral("borders")); });
  Add(randen, QStringLiteral("actBordersNone"), T("&Geen randen"), {},
      [this] { TableCommand(QStringLiteral("noborders")); });
  table->addSeparator();
  Add(table, QStringLiteral("actCellColor"), T("&Celkleur..."), {},
      [this] { TableCommand(QStringLiteral("shading")); });
  Add(table, QStringLiteral("actTableProps"), T("&Tabeleigenschappen..."), {},
      [this] { TableCommand(QStringLiteral("properties")); });

  // The format actions belong in the tool bar too.
  for (const char* name : {"actBold", "actItalic", "actUnderline"})
    FToolBar->addAction(Actie(QString::fromLatin1(name)));
  // The colour buttons were made earlier for their handlers and take their place in the bar here,
  // after the character actions.
  FToolBar->addWidget(textButton);
  FToolBar->addWidget(backButton);
  for (const char* name : {"actAlignLeft", "actAlignCenter", "actAlignRight", "actBullets", "actNumbering",
                           "actInsertHyperlink", "actInsertPicture", "actInsertTable"})
    FToolBar->addAction(Actie(QString::fromLatin1(name)));
}

// Shows the format at the caret in the boxes and check marks. It runs on caret moves and on format
// changes, so it must not change the text itself; FUpdating is up for its duration, and the style
// box's handler tests it.
void TRichEditRibbon::UpdateFormatControls() {
  FUpdating = true;
  const QTextCharFormat f = FEditor->currentCharFormat();
  const QStringList families = f.fontFamilies().toStringList();
  // Text without a family of its own is drawn in the document's default font, so that one is
  // shown.
  FFamily->setCurrentFont(QFont(families.isEmpty() ? FEditor->document()->defaultFont().family() : families.first()));
  // Qt gives 0 for a size that is not set. With a default font of 11 points the box then shows 11.
  const double size = f.fontPointSize() > 0 ? f.fontPointSize() : FEditor->document()->defaultFont().pointSizeF();
  FSize->setCurrentText(QString::number(size));
  Actie(QStringLiteral("actBold"))->setChecked(f.fontWeight() >= QFont::DemiBold);
  Actie(QStringLiteral("actItalic"))->setChecked(f.fontItalic());
  Actie(QStringLiteral("actUnderline"))->setChecked(f.fontUnderline());
  Actie(QStringLiteral("actStrike"))->setChecked(f.fontStrikeOut());
  // The style box follows the caret without applying anything.
  const QString style = f.stringProperty(RichProp::TextStyleName);
  // A style that is not in the box, or text without one, shows the first entry; an empty box shows
  // nothing.
  const int index = FStijlen->findText(style);
  FStijlen->setCurrentIndex(index >= 0 ? index : (FStijlen->count() ? 0 : -1));
  FUpdating = false;
}

// Gives the selection or the word at the caret the format of a named style. An unknown name falls
// back to the first style of the sheet, and an empty sheet leaves the text unchanged.
void TRichEditRibbon::ApplyStyle(const QString& name) {
  const TRichStyleSheet& sheet = FEditor->Rich().Styles();
  const int index = sheet.IndexOfText(name);
  if (index < 0 && sheet.textStyles.isEmpty())
    return;
  const rRichStyle& style = sheet.textStyles[index >= 0 ? index : 0];
  QTextCharFormat f = style.charFormat;
  // The name travels with the text as a property; UpdateFormatControls reads it back to show the
  // style at the caret.
  f.setProperty(RichProp::TextStyleName, style.name);
  if (style.htmlCode)
    f.setProperty(RichProp::HtmlCode, true);
  if (style.protectedText)
    f.setProperty(RichProp::Protected, true);
  QTextCursor c = FEditor->textCursor();
  if (!c.hasSelection())
    c.select(QTextCursor::WordUnderCursor);
  // A style replaces the text's own format, except its link.
  QTextCharFormat current = c.charFormat();
  if (current.isAnchor()) {
    f.setAnchor(true);
    f.setAnchorHref(current.anchorHref());
  }
  // setCharFormat replaces the format where MergeChar merges, so earlier bold or colour does not
  // shine through the style. When the caret is not at a word nothing is selected, and just the
  // format for further typing changes.
  if (c.hasSelection())
    c.setCharFormat(f);
  FEditor->setCurrentCharFormat(f);
}

// Applies a character change to the selection, or to the word at the caret. The change is written
// into an empty format, so the merge touches only the properties it sets: making text bold leaves
// its font and colour. The cursor is a copy, so picking the word does not show as a selection in
// the editor. The last call makes further typing follow.
void TRichEditRibbon::MergeChar(const std::function<void(QTextCharFormat&)>& change) {
  QTextCharFormat f;
  change(f);
  QTextCursor c = FEditor->textCursor();
  if (!c.hasSelection())
    c.select(QTextCursor::WordUnderCursor);
  c.mergeCharFormat(f);
  FEditor->mergeCurrentCharFormat(f);
}

// Asks a colour, starting from the one at the caret, and applies it to the text or its background.
void TRichEditRibbon::ChooseColour(bool background, QWidget* button) {
  auto* tool = qobject_cast<QToolButton*>(button);
  // The colour button stays down while its picker is open.
  if (tool)
    tool->setDown(true);
  const QTextCharFormat current = FEditor->currentCharFormat();
  const QColor start = background ? current.background().color() : current.foreground().color();
  const QColor colour = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::black), FHost);
  if (tool)
    tool->setDown(false);
  // A cancelled picker gives an invalid colour. The button has been released before this test, so
  // it comes up again in that case too.
  if (!colour.isValid())
    return;
  MergeChar([&](QTextCharFormat& f) {
    if (background)
      f.setBackground(colour);
    else
      f.setForeground(colour);
  });
}

void TRichEditRibbon::FontDialog() {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, FEditor->currentFont(), FHost, T("Lettertype"));
  if (!ok)
    return;
  // Writes just what the font window can choose; colour, link and style name of the text are not
  // part of the change and stay.
  MergeChar([&](QTextCharFormat& f) {
    f.setFontFamilies({chosen.family()});
    f.setFontPointSize(chosen.pointSizeF());
    f.setFontWeight(chosen.weight());
    f.setFontItalic(chosen.italic());
    f.setFontUnderline(chosen.underline());
    f.setFontStrikeOut(chosen.strikeOut());
  });
}

// Edits the layout of the selected paragraphs, starting from the values of the one at the caret.
// Nothing is changed until the window is accepted.
void TRichEditRibbon::ParagraphDialog() {
  QTextCursor c = FEditor->textCursor();
  QTextBlockFormat f = c.blockFormat();
  QDoubleSpinBox leftBox, rightBox, firstBox, beforeBox, afterBox;
  // Sets up a measure field. The range and decimals come before the value because a spin box
  // clamps to its current range: with the default maximum of 99.99 a margin of 150 would be cut.
  // Negative values are allowed, for instance for a hanging first line.
  auto spin = [](QDoubleSpinBox& s, double value) {
    s.setRange(-500, 2000);
    s.setDecimals(1);
    s.setSuffix(QStringLiteral(" px"));
    s.setValue(value);
    return &s;
  };
  QDoubleSpinBox* left = spin(leftBox, f.leftMargin());
  QDoubleSpinBox* right = spin(rightBox, f.rightMargin());
  QDoubleSpinBox* first = spin(firstBox, f.textIndent());
  QDoubleSpinBox* before = spin(beforeBox, f.topMargin());
  QDoubleSpinBox* after = spin(afterBox, f.bottomMargin());
  QSpinBox lineBox;
  QSpinBox* line = &lineBox;
  line->setRange(50, 500);
  line->setSuffix(QStringLiteral(" %"));
  // The field knows percentages only, so another kind of line height is shown as 100.
  line->setValue(f.lineHeightType() == QTextBlockFormat::ProportionalHeight ? int(f.lineHeight()) : 100);
  QLineEdit tabsBox;
  QLineEdit* tabs = &tabsBox;
  QStringList tabText;
  for (const QTextOption::Tab& t : f.tabPositions())
    tabText << QString::number(t.position);
  tabs->setText(tabText.join(QLatin1Char(' ')));
  tabs->setPlaceholderText(T("posities in px, gescheiden door spaties"));
  if (!AskFields(FHost, QStringLiteral("RVParagraphDialog"), T("Alinea"),
                 {{T("Links:"), left},
                  {T("Rechts:"), right},
                  {T("Eerste regel:"), first},
                  {T("Ruimte voor:"), before},
                  {T("Ruimte na:"), after},
                  {T("Regelafstand:"), line},
                  {T("Tabstops:"), tabs}}))
    return;
  // Starts empty so that the merge leaves what the window does not show, such as the alignment and
  // the list.
  QTextBlockFormat changed;
  changed.setLeftMargin(left->value());
  changed.setRightMargin(right->value());
  changed.setTextIndent(first->value());
  changed.setTopMargin(before->value());
  changed.setBottomMargin(after->value());
  // A merge cannot remove a property, so going back to 100 has to write single height over an
  // earlier proportional one. With 150 the lines become one and a half times as high.
  if (line->value() != 100)
    changed.setLineHeight(line->value(), QTextBlockFormat::ProportionalHeight);
  else
    changed.setLineHeight(100, QTextBlockFormat::SingleHeight);
  QList<QTextOption::Tab> positions;
  // Parts that are no number or are negative are skipped: "40 x 80 -5" gives tab stops at 40 and
  // 80.
  for (const QString& p : tabs->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    bool ok = false;
    const double v = p.toDouble(&ok);
    if (ok && v >= 0)
      positions << QTextOption::Tab(v, QTextOption::LeftTab);
  }
  changed.setTabPositions(positions);
  c.mergeBlockFormat(changed);
}

// Makes, restyles or removes a list at the caret, as one step to undo. With the undefined style it
// removes; inside a list it changes that list as a whole, also the items outside the selection;
// elsewhere it turns the selected paragraphs into a new list.
void TRichEditRibbon::List(QTextListFormat::Style style) {
  QTextCursor c = FEditor->textCursor();
  c.beginEditBlock();
  if (style == QTextListFormat::ListStyleUndefined) {
    if (QTextList* list = c.currentList()) {
      // Without a selection start and end are the same position, so the loop takes just the
      // caret's paragraph.
      for (QTextBlock b = c.document()->findBlock(c.selectionStart()); b.isValid() && b.position() <= c.selectionEnd();
           b = b.next())
        list->remove(b);
      // A paragraph taken out of its list keeps the list's indent; setting it to zero brings the
      // text back to the margin.
      QTextBlockFormat f = c.blockFormat();
      f.setIndent(0);
      c.setBlockFormat(f);
    }
  } else if (QTextList* list = c.currentList()) {
    QTextListFormat f = list->format();
    f.setStyle(style);
    list->setFormat(f);
  } else {
    QTextListFormat f;
    f.setStyle(style);
    c.createList(f);
  }
  c.endEditBlock();
}

// Inserts a picture from a file at a size the user confirms. A cancelled window, an unreadable
// file or data Qt cannot load ends it without a change to the document.
void TRichEditRibbon::InsertPicture() {
  TBROpenDialog open(QString(), ocdtPictureDefault, T("Afbeelding invoegen"), false);
  if (!open.Execute(false) || open.fFileName.isEmpty())
    return;
  QFile file(FromStoredPath(open.fFileName));
  if (!file.open(QIODevice::ReadOnly))
    return;
  QByteArray bytes = file.readAll();
  tPictureKind kind;
  // PNG and JPEG keep their bytes exactly. The kind is compared only after it was recognised,
  // because it has no value before that.
  if (!PictureKindOfBytes(bytes, kind) || (kind != tPictureKind::pkPng && kind != tPictureKind::pkJpeg)) {
    // Other pictures are kept as PNG: the bytes Qt can draw and the shop can show.
    QImage image;
    if (!image.loadFromData(bytes))
      return;
    // The buffer writes into the same byte array the image was loaded from. That array can be
    // emptied because the image holds its own pixels by now.
    QBuffer buffer(&bytes);
    bytes.clear();
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    kind = tPictureKind::pkPng;
  }
  // Read after a possible conversion, so size and kind belong to the bytes that are stored.
  const QSize pixels = PictureSizeOfBytes(bytes, kind);
  // The size the picture shows at; the file keeps its own pixels.
  QSpinBox width, height;
  width.setRange(1, 10000);
  height.setRange(1, 10000);
  width.setValue(qMax(1, pixels.width()));
  height.setValue(qMax(1, pixels.height()));
  if (!AskFields(FHost, QStringLiteral("RVPictureSizeDialog"), T("Afbeelding invoegen"),
                 {{T("Breedte (px):"), &width}, {T("Hoogte (px):"), &height}}))
    return;
  QTextImageFormat f;
  // The document keeps the bytes and gives back the name the image format refers to. This happens
  // after the size window, so cancelling there leaves no unused picture behind.
  f.setName(FEditor->Rich().AddPicture(bytes, kind));
  f.setWidth(width.value());
  f.setHeight(height.value());
  FEditor->textCursor().insertImage(f);
}

// Makes a link of the selected text, or inserts a new linked text at the caret. On an existing
// link the window starts with its target and its stored hover look.
void TRichEditRibbon::InsertHyperlink() {
  QTextCursor c = FEditor->textCursor();
  TfrmRVHyp dialog(FHost);
  const QTextCharFormat current = c.charFormat();
  if (current.isAnchor())
    dialog.cmbTarget->setCurrentText(current.anchorHref());
  // The flag is true without a selection, the one case in which the text from the window is used
  // below.
  dialog.SetText(c.selectedText(), !c.hasSelection());
  if (current.hasProperty(RichProp::LinkHoverColor))
    dialog.Look.hoverColor = current.colorProperty(RichProp::LinkHoverColor);
  if (current.hasProperty(RichProp::LinkHoverBack))
    dialog.Look.hoverBackground = current.colorProperty(RichProp::LinkHoverBack);
  if (current.hasProperty(RichProp::LinkUnderlineMode))
    dialog.Look.underline = static_cast<tLinkUnderline>(current.intProperty(RichProp::LinkUnderlineMode));
  if (Presenter().ShowModalForm(dialog) != QDialog::Accepted)
    return;
  QTextCharFormat f;
  f.setAnchor(true);
  f.setAnchorHref(dialog.Target());
  // Qt does not colour a link by itself, so blue is written when no colour was chosen.
  f.setForeground(dialog.Look.color.isValid() ? dialog.Look.color : QColor(Qt::blue));
  if (dialog.Look.background.isValid())
    f.setBackground(dialog.Look.background);
  // Only the "always" mode underlines the text itself. Another mode is stored as a property below,
  // and the link stands without a fixed underline.
  f.setFontUnderline(dialog.Look.underline == tLinkUnderline::luAlways);
  if (dialog.Look.hoverColor.isValid())
    f.setProperty(RichProp::LinkHoverColor, dialog.Look.hoverColor);
  if (dialog.Look.hoverBackground.isValid())
    f.setProperty(RichProp::LinkHoverBack, dialog.Look.hoverBackground);
  if (dialog.Look.underline != tLinkUnderline::luAlways)
    f.setProperty(RichProp::LinkUnderlineMode, static_cast<int>(dialog.Look.underline));
  if (c.hasSelection()) {
    // Merging keeps the font and size of the selected text and adds the link on top.
    c.mergeCharFormat(f);
  } else {
    c.insertText(dialog.edtText->text(), f);
    // The space has an empty format, so what is typed after it does not become part of the link.
    c.insertText(QStringLiteral(" "), QTextCharFormat());
  }
}

void TRichEditRibbon::InsertTable() {
  QSpinBox rowsBox, columnsBox;
  QSpinBox* rows = &rowsBox;
  rows->setRange(1, 500);
  rows->setValue(2);
  QSpinBox* columns = &columnsBox;
  columns->setRange(1, 50);
  columns->setValue(2);
  if (!AskFields(FHost, QStringLiteral("RVInsertTableDialog"), T("Tabel invoegen"),
                 {{T("Rijen:"), rows}, {T("Kolommen:"), columns}}))
    return;
  // Collapsed borders without spacing let neighbouring cells share one line instead of drawing two
  // next to each other.
  QTextTableFormat f;
  f.setBorder(1);
  f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  f.setBorderCollapse(true);
  f.setCellPadding(3);
  f.setCellSpacing(0);
  // This cursor is a copy; insertTable moves it, and the editor's own caret follows only through
  // setTextCursor.
  QTextCursor c = FEditor->textCursor();
  c.insertTable(rows->value(), columns->value(), f);
  // The caret goes into the first cell.
  FEditor->setTextCursor(c);
}

// Carries out one table command, named by its word, on the table around the caret; outside a table
// it does nothing. Row and column commands come first, then the border window, and what remains is
// a format for cells.
void TRichEditRibbon::TableCommand(const QString& command) {
  QTextCursor c = FEditor->textCursor();
  QTextTable* table = c.currentTable();
  if (!table)
    return;
  const QTextTableCell cell = table->cellAt(c);
  // Inserting below or to the right adds the cell's span: a cell in row 1 that covers two rows
  // gets the new row at 3, past the merged cell and not through it.
  const int r = cell.row(), col = cell.column();
  if (command == QLatin1String("rowAbove"))
    table->insertRows(r, 1);
  else if (command == QLatin1String("rowBelow"))
    table->insertRows(r + cell.rowSpan(), 1);
  else if (command == QLatin1String("colLeft"))
    table->insertColumns(col, 1);
  else if (command == QLatin1String("colRight"))
    table->insertColumns(col + cell.columnSpan(), 1);
  else if (command == QLatin1String("deleteRow"))
    table->removeRows(r, 1);
  else if (command == QLatin1String("deleteCol"))
    table->removeColumns(col, 1);
  else if (command == QLatin1String("merge"))
    table->mergeCells(c);
  else if (command == QLatin1String("split"))
    table->splitCell(r, col, 1, 1);
  else if (command == QLatin1String("properties")) {
    QDoubleSpinBox border;
    border.setRange(0, 20);
    border.setValue(table->format().border());
    if (AskFields(FHost, QStringLiteral("RVTablePropertiesDialog"), T("Tabeleigenschappen"),
                  {{T("Rand (px):"), &border}})) {
      // Taken from the table's present format, so a new border width leaves its padding and the
      // rest alone.
      QTextTableFormat f = table->format();
      f.setBorder(border.value());
      table->setFormat(f);
    }
  } else {
    // Cell commands apply to the selected cells, or to the caret's cell.
    int firstRow = r, rowCount = 1, firstCol = col, colCount = 1;
    // This holds when the selection covers several cells and replaces the 1 by 1 block by theirs.
    // A selection inside one cell keeps the caret's cell.
    if (c.hasComplexSelection())
      c.selectedTableCells(&firstRow, &rowCount, &firstCol, &colCount);
    QColor shading;
    // Asked once before the loop, so the picker opens a single time and cancelling leaves all
    // cells as they were.
    if (command == QLatin1String("shading")) {
      shading = QColorDialog::getColor(cell.format().background().color(), FHost);
      if (!shading.isValid())
        return;
    }
    // The counts start at the first cell: firstRow 1 with rowCount 2 formats rows 1 and 2.
    for (int y = firstRow; y < firstRow + rowCount; ++y)
      for (int x = firstCol; x < firstCol + colCount; ++x) {
        QTextTableCell target = table->cellAt(y, x);
        // Starts from the cell's own format, so a new alignment does not wipe its shading or
        // borders.
        QTextTableCellFormat f = target.format().toTableCellFormat();
        if (command == QLatin1String("top"))
          f.setVerticalAlignment(QTextCharFormat::AlignTop);
        else if (command == QLatin1String("middle"))
          f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        else if (command == QLatin1String("bottom"))
          f.setVerticalAlignment(QTextCharFormat::AlignBottom);
        else if (command == QLatin1String("borders"))
          f.setBorder(1), f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid), f.setBorderBrush(Qt::black);
        else if (command == QLatin1String("noborders"))
          f.setBorder(0);
        else if (command == QLatin1String("shading"))
          f.setBackground(shading);
        target.setFormat(f);
      }
  }
}

// Searches for a text or replaces it throughout the document. The last text searched for is kept
// in FFindText and offered the next time; an empty one does nothing. The searches pass no flags,
// so case is ignored and "jan" also finds "Jan".
void TRichEditRibbon::FindReplace(bool replace) {
  QLineEdit what, with;
  what.setText(FFindText);
  QList<std::pair<QString, QWidget*>> fields = {{T("Zoeken naar:"), &what}};
  if (replace)
    fields << std::make_pair(T("Vervangen door:"), static_cast<QWidget*>(&with));
  if (!AskFields(FHost, QStringLiteral("RVFindDialog"), replace ? T("Vervangen") : T("Zoeken"), fields) ||
      what.text().isEmpty())
    return;
  FFindText = what.text();
  if (!replace) {
    // The search runs from the caret to the end; when that finds nothing it starts once more from
    // the top. If the text occurs nowhere, the caret stays at the start.
    if (!FEditor->find(FFindText)) {
      FEditor->moveCursor(QTextCursor::Start);
      FEditor->find(FFindText);
    }
    return;
  }
  // All at once, as one step to undo.
  QTextCursor edit(FEditor->document());
  // The edit block belongs to the document, so the insertions through the other cursor fall inside
  // it.
  edit.beginEditBlock();
  QTextCursor found = FEditor->document()->find(FFindText);
  while (!found.isNull()) {
    found.insertText(with.text());
    // The next search starts behind the inserted text. Replacing "a" by "aa" therefore ends: "a a"
    // becomes "aa aa" and the new letters are not found again.
    found = FEditor->document()->find(FFindText, found);
  }
  edit.endEditBlock();
}

}  // namespace brevanto
