/*
 * Shows a rich text read-only inside a form and opens a modal editor when the user clicks or types
 * in it. The text lives in a file: its name comes from the current record when a data source with
 * a dataset is set, and otherwise from NietDBBestandsnaam. A record change starts a timer whose
 * end calls LoadText, and an accepted edit calls LoadText as well, so view and editor meet only
 * through the file. A second dialog edits HTML code as plain text in two files that share one base
 * name.
 */
#include "foundation/Frame_RichView.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSaveFile>
#include <QVBoxLayout>

#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_PublicatieStatus.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbTable.h"
#include "platform/rtf/U_RichText.h"
#include "platform/text/U_TextEncoding.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_RichViewEditDialoog.h"
#include "shell/services/U_CentralModule.h"

namespace brevanto {

namespace {

QString UnreadableNotice() {
  return WoordSnelVertalen(
      QStringLiteral("Deze tekst is in de opmaak van een oudere versie bewaard en kan niet worden getoond. "
                     "Bij het bewaren van een nieuwe tekst blijft het oude bestand naast de nieuwe tekst bewaard."));
}

}  // namespace

// Gives an empty string when the file cannot be opened, which a caller cannot tell from an empty
// file.
QString LeesTekstbestand(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return DecodeText(file.readAll(), tNoBomRule::nbrUtf8ElseWindows1252).text;
}

TRichViewFrame::TRichViewFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("RichViewFrame"));
  FView = new TRichTextEdit(this);
  FView->setObjectName(QStringLiteral("RichView1"));
  FView->setReadOnly(true);
  // Follows setReadOnly, which sets the interaction flags itself; in the other order selecting by
  // keyboard would be lost.
  FView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Mouse events arrive at the viewport and key events at the view itself, so the filter has to
  // sit on both.
  FView->viewport()->installEventFilter(this);
  FView->installEventFilter(this);
  FEdit = new QPushButton(WoordSnelVertalen(QStringLiteral("Tekst bewerken")), this);
  FHtml = new QPushButton(WoordSnelVertalen(QStringLiteral("HTML-code bewerken")), this);
  for (QPushButton* b : {FEdit, FHtml})
    b->setAutoDefault(false);
  connect(FEdit, &QPushButton::clicked, this, &TRichViewFrame::EditText);
  connect(FHtml, &QPushButton::clicked, this, &TRichViewFrame::EditHtmlCode);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FEdit);
  buttons->addWidget(FHtml);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FView, 1);
  layout->addLayout(buttons);
  // Scrolling through records reloads once the user stops.
  FTimer.setSingleShot(true);
  FTimer.setInterval(200);
  connect(&FTimer, &QTimer::timeout, this, &TRichViewFrame::LoadText);
}

// The handler on the data source captures this frame, so it is taken off before the frame goes.
TRichViewFrame::~TRichViewFrame() {
  SetDataSource(nullptr);
}

// Takes the source's single OnDataChange handler, replacing one already set there. Nothing is
// loaded here: the text appears at the next record change or call of LoadText.
void TRichViewFrame::SetDataSource(TDataSource* source) {
  if (FDataSource)
    FDataSource->OnDataChange = nullptr;
  FDataSource = source;
  if (FDataSource)
    FDataSource->OnDataChange = [this](TDataSource&, TField* field) {
      // A record change, not the change of one of its fields.
      if (!field)
        RecordChanged();
    };
}

// Starting a running timer begins its interval again: record changes at 0, 100 and 150 ms give one
// load, at about 350 ms.
void TRichViewFrame::RecordChanged() {
  FTimer.start();
}

QString TRichViewFrame::CurrentFileName() const {
  if (!FDataSource || !FDataSource->DataSet())
    return {};
  return GeefTekstbestandVanVeld(FDataSource, DataField, UniqueField1, 0, UniqueField2);
}

void TRichViewFrame::LoadText() {
  // A direct call also drops a reload that is still waiting, so the same text is not loaded twice.
  FTimer.stop();
  if (!DBDriven)
    DBDriven = FDataSource && FDataSource->DataSet();
  const QString file = DBDriven ? CurrentFileName() : NietDBBestandsnaam;
  TRichDocument& rich = FView->Rich();
  // With an empty name the loader is not called and FUnreadable becomes false. The flag must be
  // right before EditText runs, which uses it to decide whether the view's text may be written to
  // the file.
  FUnreadable = !file.isEmpty() && LoadRichTextFile(file, rich) == tRichFileLoad::rflUnreadable;
  if (file.isEmpty())
    rich.Clear();
  if (FUnreadable)
    QTextCursor(&rich.Doc()).insertText(UnreadableNotice());
  if (CentralModule) {
    CentralModule->AddBasicStylesToRVStyle1();
    // Runs after the load, and adds a style only when its name is not found, so a style the
    // document brought along keeps its own definition.
    for (const rRichStyle& s : CentralModule->RVStyle_Basis.textStyles)
      if (rich.Styles().IndexOfText(s.name) < 0)
        rich.Styles().textStyles << s;
  }
}

bool TRichViewFrame::eventFilter(QObject* watched, QEvent* event) {
  // A release without a selection is a plain click and opens the editor; after dragging over text
  // the selection stays for copying.
  if (watched == FView->viewport() && event->type() == QEvent::MouseButtonRelease &&
      !FView->textCursor().hasSelection()) {
    EditText();
    return true;
  }
  if (watched == FView && event->type() == QEvent::KeyPress) {
    // Modifier keys send a key press of their own: without their exclusion, the Ctrl of Ctrl+C
    // would already open the editor.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Tab moves on; copying a selection stays possible; any other key edits.
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && !key->matches(QKeySequence::Copy) &&
        !key->matches(QKeySequence::SelectAll) && key->key() != Qt::Key_Control && key->key() != Qt::Key_Shift &&
        key->key() != Qt::Key_Alt && key->key() != Qt::Key_Meta) {
      EditText();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TRichViewFrame::EditText() {
  if (globEditingStarted)
    return;
  // The modal editor keeps handling events, so a further click or key could get here again; the
  // flag turns such a call away until the end of this method.
  globEditingStarted = true;
  BeginBusyCursor();
  TRichViewEditDialoog editor(this);
  editor.KlantVeldenTonen = KlantVeldenTonen;
  DBDriven = FDataSource && FDataSource->DataSet();
  TDataSet* data = DBDriven ? FDataSource->DataSet() : nullptr;
  if (DBDriven) {
    // A record still being inserted is posted first, so that the file name is asked for a stored
    // record.
    if (data->State() == dsInsert)
      data->Post();
    editor.Bestandsnaam = CurrentFileName();
  } else {
    // The temporary name is made once and kept, so later edits and LoadText use the same file. The
    // view's text is written to it first, as the editor is given only a file name.
    if (NietDBBestandsnaam.isEmpty())
      NietDBBestandsnaam = UniqueFileName(GeefAdminTempMap(), QStringLiteral("brrichview"), QStringLiteral("rvf"));
    // An unreadable file is never overwritten by its notice.
    if (!FUnreadable)
      SaveRichTextFile(FView->Rich(), NietDBBestandsnaam);
    editor.Bestandsnaam = NietDBBestandsnaam;
  }
  EndBusyCursor();
  // An empty name, or one that starts with '>', counts as cancelled: no editor opens and the view
  // stays as it is.
  const int result = editor.Bestandsnaam.isEmpty() || editor.Bestandsnaam.startsWith(QLatin1Char('>'))
                         ? QDialog::Rejected
                         : Presenter().ShowModalForm(editor);
  if (result == QDialog::Accepted) {
    TBusyCursor busy;
    LoadText();
    if (DBDriven) {
      // The cast gives null for a dataset of another kind, which then skips the marking, as does a
      // table with another name.
      auto* table = dynamic_cast<TDbTable*>(data);
      if (table && table->TableName().toUpper() == QLatin1String("ARTIKELS")) {
        // The shop must publish the changed description; a failure here
        // leaves the text saved all the same.
        try {
          if (data->State() != dsEdit && data->State() != dsInsert)
            data->Edit();
          data->FieldByName(QStringLiteral("Gewijzigd")).SetAsBoolean(true);
          SetPublicatieStatus(*data, spstArtikelen);
        } catch (const std::exception&) {
        }
      }
    }
  }
  globEditingStarted = false;
}

void TRichViewFrame::EditHtmlCode() {
  BeginBusyCursor();
  TRichViewEditTextDialoog dialog(this);
  if (FDataSource && FDataSource->DataSet()) {
    if (FDataSource->DataSet()->State() == dsInsert)
      FDataSource->DataSet()->Post();
    // Passes 1 where CurrentFileName passes 0. The result is only a base to which the dialog adds
    // '1' and '2'; without a dataset it stays empty and no dialog opens.
    dialog.BestandBasisNaam = GeefTekstbestandVanVeld(FDataSource, DataField, UniqueField1, 1, UniqueField2);
  }
  EndBusyCursor();
  if (!dialog.BestandBasisNaam.isEmpty())
    Presenter().ShowModalForm(dialog);
}

TRichViewEditTextDialoog::TRichViewEditTextDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("RichViewEditTextDialoog"));
  setWindowTitle(WoordSnelVertalen(QStringLiteral("HTML-code bewerken")));
  setMinimumSize(480, 360);
  // Made without a parent: the layouts below hand both edits to their group boxes and those to the
  // dialog, which then owns them.
  Boven = new QPlainTextEdit;
  Onder = new QPlainTextEdit;
  for (QPlainTextEdit* e : {Boven, Onder}) {
    e->setTabChangesFocus(true);
    e->setFont(QFont(QStringLiteral("Monospace")));
  }
  auto* boven = new QGroupBox(WoordSnelVertalen(QStringLiteral(" Bovenste deel van tekstblok ")));
  (new QVBoxLayout(boven))->addWidget(Boven);
  auto* onder = new QGroupBox(WoordSnelVertalen(QStringLiteral(" Onderste deel van tekstblok ")));
  (new QVBoxLayout(onder))->addWidget(Onder);
  Accepteren = new QPushButton(WoordSnelVertalen(QStringLiteral("A&ccepteren")));
  Annuleren = new QPushButton(WoordSnelVertalen(QStringLiteral("A&nnuleren")));
  // Enter in the code is a new line, never a button.
  Accepteren->setAutoDefault(false);
  Annuleren->setAutoDefault(false);
  // The dialog closes only when both files are saved; after a failure it stays open with the typed
  // text.
  connect(Accepteren, &QPushButton::clicked, this, [this] {
    if (Opslaan())
      accept();
  });
  connect(Annuleren, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Accepteren);
  buttons->addWidget(Annuleren);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(boven, 1);
  layout->addWidget(onder, 1);
  layout->addLayout(buttons);
}

// BestandBasisNaam must be set before the dialog is shown: a base "tekst" reads "tekst1" into the
// upper edit and "tekst2" into the lower. A file that does not exist leaves its edit untouched.
void TRichViewEditTextDialoog::showEvent(QShowEvent* event) {
  const QString boven = BestandBasisNaam + QLatin1Char('1');
  const QString onder = BestandBasisNaam + QLatin1Char('2');
  if (QFileInfo::exists(boven))
    Boven->setPlainText(LeesTekstbestand(boven));
  if (QFileInfo::exists(onder))
    Onder->setPlainText(LeesTekstbestand(onder));
  QDialog::showEvent(event);
  Boven->setFocus();
}

bool TRichViewEditTextDialoog::Opslaan() {
  const std::pair<QString, QPlainTextEdit*> files[] = {{BestandBasisNaam + QLatin1Char('1'), Boven},
                                                       {BestandBasisNaam + QLatin1Char('2'), Onder}};
  for (const auto& [name, edit] : files) {
    // QSaveFile replaces the old file only at commit, so a failed write leaves that file's earlier
    // content in place. The upper part is committed before the lower one is begun.
    QSaveFile file(name);
    const QByteArray bytes = edit->toPlainText().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
      return false;
  }
  return true;
}

}  // namespace brevanto
