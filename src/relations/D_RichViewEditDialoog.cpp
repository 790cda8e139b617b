/*
 * Edits one rich text file in a dialog with a ribbon, a menu of mail merge fields and print
 * commands. The caller sets Bestandsnaam and KlantVeldenTonen before showing; showEvent then loads
 * the text and resets the modified state, which afterwards drives the "(*)" in the caption and the
 * handling of Esc. Accepting goes through Opslaan and closes the window only when the file was
 * written, while cancelling closes it without saving.
 */
#include "relations/D_RichViewEditDialoog.h"
#include "relations/U_MailVelden.h"

#include <QBuffer>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "data/settings/U_Instellingen.h"
#include "foundation/D_RVHyp.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/rtf/U_RichText.h"
#include "platform/ui/U_Presenter.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "relations/U_RichEditRibbon.h"
#include "shell/services/U_CentralModule.h"

namespace brevanto {

namespace {

QString T(const char* word) {
  return WoordSnelVertalen(QString::fromUtf8(word));
}

// The merge fields of mail texts in this menu's order; a mail replaces them
// when it is sent.
const int kVeldTags[] = {100, 101, 102, 103, 104, 105, 117, 106, 107, 108, 109, 110, 111,
                         112, 113, 114, 115, 116, 120, 121, 122, 123, 124, 125, 126, 127};

// A tag missing from the list falls back to the first field instead of failing, which requires
// MailVelden() to hold at least one entry.
const rMailVeld& VeldVanTag(int tag) {
  for (const rMailVeld& v : MailVelden())
    if (v.tag == tag)
      return v;
  return MailVelden().first();
}

// Spaces and letter case do not matter: " Ja ", "TRUE" and "1" count as on. Other values, an empty
// one included, count as off, and so does every setting while the settings table is not active.
bool SettingOn(const QString& key) {
  if (!InstellingenTabelActief())
    return false;
  const QString v = InstellingOphalen(key).trimmed();
  return v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
         v.compare(QLatin1String("ja"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TRichViewEditDialoog::TRichViewEditDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("RichViewEditDialoog"));
  setWindowTitle(T("Tekst bewerken"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setMinimumSize(640, 420);
  FEditor = new TRichTextEdit(this);
  FEditor->setObjectName(QStringLiteral("RichViewEdit1"));
  // Only an explicit No drops the formatting; closing the question in another way keeps it.
  FEditor->AskKeepFormatting = [this] {
    return ShowMessageDialog(windowTitle(), 30943, QString(), QString(), kMsgJaNee, 30944) != kMrNo;
  };
  connect(FEditor, &TRichTextEdit::LinkActivated, this, &TRichViewEditDialoog::LinkActivated);
  connect(FEditor->document(), &QTextDocument::modificationChanged, this, &TRichViewEditDialoog::UpdateCaption);

  // The ribbon works on the editor and is handed it here, so the editor has to be created first.
  FRibbon = new TRichEditRibbon(this, FEditor);
  QMenu* file = FRibbon->BestandMenu();
  FRibbon->Add(file, QStringLiteral("actPrintPreview"), T("Afdrukvoorbeeld..."), {}, [this] { Print(true); });
  FRibbon->Add(file, QStringLiteral("actPageSetup"), T("Pagina-instelling..."), {}, [this] {
    QPrinter printer;
    QPageSetupDialog(&printer, this).exec();
  });
  FRibbon->Add(file, QStringLiteral("actPrint"), T("Afdrukken..."), QKeySequence::Print, [this] { Print(false); });
  BuildVelden();

  FOpschonen = new QPushButton(T("&Opschonen"));
  FAccept = new QPushButton(T("A&ccepteren"));
  FCancel = new QPushButton(T("A&nnuleren"));
  // Enter in the text is a new paragraph: no button is the default.
  for (QPushButton* b : {FOpschonen, FAccept, FCancel}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  // The text is removed through a cursor, so it can be undone like other edits, and the file keeps
  // its old content until the user accepts.
  connect(FOpschonen, &QPushButton::clicked, this, [this] {
    TBusyCursor busy;
    FEditor->selectAll();
    FEditor->textCursor().removeSelectedText();
  });
  // A failed save leaves the window open with the text still in it, so nothing typed is lost.
  connect(FAccept, &QPushButton::clicked, this, [this] {
    if (Opslaan())
      accept();
  });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FOpschonen);
  bottom->addStretch();
  bottom->addWidget(FAccept);
  bottom->addWidget(FCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(FRibbon->MenuBar());
  layout->addWidget(FRibbon->ToolBar());
  layout->addWidget(FEditor, 1);
  layout->addLayout(bottom);
  setFocusProxy(FEditor);
}

QAction* TRichViewEditDialoog::Actie(const QString& objectName) const {
  return FRibbon->Actie(objectName);
}

void TRichViewEditDialoog::BuildVelden() {
  FVelden = FRibbon->MenuBar()->addMenu(T("&Velden"));
  // The menu follows the order of kVeldTags, not that of MailVelden(). A field with a fixed text
  // inserts that text at the cursor, replacing a selection; a field without one is treated as the
  // unsubscribe link. showEvent uses FAfmeldlink without a test, so one of the tags has to lead to
  // such a field.
  for (const int tag : kVeldTags) {
    const rMailVeld& veld = VeldVanTag(tag);
    QAction* a = nullptr;
    if (!veld.veldTekst.isEmpty()) {
      // Copied because the handler runs long after this loop has ended and needs a value of its
      // own.
      const QString code = veld.veldTekst;
      a = FRibbon->Add(FVelden, QString(), WoordSnelVertalen(veld.caption), {},
                       [this, code] { FEditor->textCursor().insertText(code); });
    } else {
      a = FRibbon->Add(FVelden, QStringLiteral("actAfmeldlink"), WoordSnelVertalen(veld.caption), {}, [this, tag] {
        // The link is asked for at the moment of the click, not when the menu is built. An empty
        // one inserts nothing and leaves a selection alone.
        const QString link = MailVeldTekst(tag);
        if (!link.isEmpty())
          FEditor->textCursor().insertText(link);
      });
      FAfmeldlink = a;
    }
    FVeldActies << a;
    // These two are also kept apart, because showEvent shows or hides them by a shop setting.
    if (tag == 124 || tag == 125)
      FDeclaratieActies << a;
  }
}

void TRichViewEditDialoog::showEvent(QShowEvent* event) {
  {
    // The busy cursor without pumping events: the window is still being shown.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on leaving the block, also when something in it throws; override cursors
    // are stacked, so each one set needs its own restore.
    const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    for (QAction* a : FDeclaratieActies)
      a->setVisible(SettingOn(QStringLiteral("WShop_DeclarInsurer")));
    // Without a shop address there is no unsubscribe link to insert.
    FAfmeldlink->setEnabled(ShopUrlBekend(GetShopUrl(QString(), false)));
    TRichDocument& rich = FEditor->Rich();
    // Without a file name the editor is left as it is. Of the load results only rflUnreadable is
    // reported.
    if (!Bestandsnaam.isEmpty() && LoadRichTextFile(Bestandsnaam, rich) == tRichFileLoad::rflUnreadable)
      ShowMessageDialog(
          windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1,
          T("Deze tekst is in de opmaak van een oudere versie bewaard en kan niet worden getoond. "
            "Bij het bewaren van een nieuwe tekst blijft het oude bestand naast de nieuwe tekst bewaard."));
    // Unused styles go before the style list is filled, so the ribbon does not offer them.
    rich.DeleteUnusedStyles();
    FRibbon->StijlenVullen();
    FVelden->menuAction()->setVisible(KlantVeldenTonen);
    // Loading and tidying up also change the document. Resetting the flag and the undo history
    // after them means the text opens as unmodified, and undo cannot go back to before the load.
    FEditor->document()->setModified(false);
    FEditor->document()->clearUndoRedoStacks();
    UpdateCaption();
    FRibbon->UpdateFormatControls();
  }
  QDialog::showEvent(event);
  FEditor->setFocus();
}

// An unmodified text still closes on Esc, since the key then goes on to QDialog, which rejects the
// window.
void TRichViewEditDialoog::keyPressEvent(QKeyEvent* event) {
  // Esc never throws an edit away: only "A&nnuleren" does.
  if (event->key() == Qt::Key_Escape && FEditor->document()->isModified()) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// A changed "brief.rtf" shows as "brief.rtf (*)", without its folder; with no file name the
// general title takes its place. It is run again whenever the modified state of the document
// flips.
void TRichViewEditDialoog::UpdateCaption() {
  QString caption = T("Tekst bewerken");
  if (!Bestandsnaam.isEmpty())
    caption = QFileInfo(Bestandsnaam).fileName();
  if (FEditor->document()->isModified())
    caption += QStringLiteral(" (*)");
  setWindowTitle(caption);
}

void TRichViewEditDialoog::Print(bool preview) {
  QPrinter printer(QPrinter::HighResolution);
  // The print job is named after the file.
  printer.setDocName(Bestandsnaam.isEmpty() ? windowTitle() : QFileInfo(Bestandsnaam).fileName());
  if (preview) {
    QPrintPreviewDialog dialog(&printer, this);
    // The preview asks for the pages whenever it needs them, for instance after a change of paper,
    // and passes the printer to paint on, so the handler uses that one.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { FEditor->print(p); });
    dialog.exec();
    return;
  }
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted)
    FEditor->print(&printer);
}

void TRichViewEditDialoog::LinkActivated(const QString& href) {
  const QString target = ExportLinkTarget(href);
  // The shop's own link tags lead nowhere outside the shop.
  if (target.startsWith(QLatin1Char('{')))
    return;
  // fromUserInput also accepts an address typed without a scheme, which a plain QUrl would take
  // for a relative path.
  QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

bool TRichViewEditDialoog::Opslaan() {
  TBusyCursor busy;
  TRichDocument& rich = FEditor->Rich();
  rich.DeleteUnusedStyles();
  // One kind of paragraph mark: stray carriage returns and paragraph
  // separators inside a paragraph become line breaks.
  QTextCursor c(&rich.Doc());
  // The edit block joins the replacements into one undo step, although other cursors make them,
  // because it applies to the whole document.
  c.beginEditBlock();
  for (const QString& mark : {QStringLiteral("\r"), QString(QChar(QChar::ParagraphSeparator))}) {
    QTextCursor found = rich.Doc().find(mark);
    while (!found.isNull()) {
      // The insertion replaces the found mark and leaves the cursor behind it. In "a", return, "b"
      // the next search starts before "b"; the line separator is neither of the marks, so the loop
      // ends.
      found.insertText(QString(QChar(QChar::LineSeparator)));
      found = rich.Doc().find(mark, found);
    }
  }
  c.endEditBlock();
  QString error;
  // After a failure the document stays modified, so the caption keeps its "(*)" and Esc still does
  // not close the window.
  if (!SaveRichTextFile(rich, Bestandsnaam, &error)) {
    ShowMessageDialog(windowTitle(), 30739, QFileInfo(Bestandsnaam).fileName(), QString(), kMsgWaarschuwing, -2, error);
    return false;
  }
  // Clearing the flag emits modificationChanged when it was set, which takes the "(*)" out of the
  // caption.
  rich.Doc().setModified(false);
  return true;
}

}  // namespace brevanto
