/*
 * Lets the user check a sale, set its date, number, comment, part quantities and template, and
 * then preview, print or mail its document. The window holds the widgets while run_ holds the
 * values and does the work: NaarVelden copies run_ into the fields and UitVelden copies the fields
 * back before a run. The first showEvent loads the data and arms Timer1, whose start check can
 * close the window again. The document buttons share Printen, which checks the input, runs
 * FaktuurAanmaken and refreshes the fields. The delegate guards typing in the part quantity column
 * of the list that run_ owns.
 */
#include "sales/D_VerkoophandelingUitvoeren.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_RegWdwState.h"
#include "relations/U_DataMod_Print.h"
#include "sales/D_FactuurNummerAanpassen.h"
#include "sales/U_Factureren.h"
#include "sales/U_VerkoopdocumentSjabloon.h"
#include "shell/commands/U_VerkoopregelCommandos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

// --- the editor of column 5 ------------------------------------------------------------

QWidget* TDeelAantalDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const {
  auto* editor = new QLineEdit(parent);
  editor->setFrame(false);
  editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // createEditor is const while installEventFilter needs a non-const object, hence the cast. The
  // filter puts eventFilter below in front of the line edit's own key handling.
  editor->installEventFilter(const_cast<TDeelAantalDelegate*>(this));
  const auto* lijst = qobject_cast<const TLijstVanGoederen*>(index.model());
  if (lijst) {
    const int rij = index.row();
    const QPointer<QLineEdit> veld = editor;
    // textEdited fires for the user's changes and not for setText, so the correction below cannot
    // call this handler again. With the editor as context object the connection ends when the
    // editor is deleted.
    connect(editor, &QLineEdit::textEdited, editor, [lijst, rij, veld](const QString& tekst) {
      // The row number was captured when the editor opened; a list that has been rebuilt shorter
      // since then would otherwise be read past its end.
      if (!veld || rij >= lijst->Regels().size())
        return;
      const QString begrensd =
          TLijstVanGoederen::DeelBegrenzen(tekst, lijst->Regels()[rij].TeLeveren, lijst->Decimaalteken());
      // The text is replaced only when the limit changed it, because setText moves the cursor to
      // the end and would disturb typing in the middle of a valid number.
      if (begrensd != tekst)
        veld->setText(begrensd);
    });
  }
  return editor;
}

// Blocks unwanted characters before the line edit sees them. This judges single keys, whereas the
// textEdited handler judges the resulting text, so pasted text is handled there.
bool TDeelAantalDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* toets = static_cast<QKeyEvent*>(event);
    const QString tekst = toets->text();
    // Backspace, Enter, arrows and Ctrl combinations give no text or a control character, so they
    // skip the check and keep their normal effect.
    if (tekst.size() == 1 && tekst[0].isPrint()) {
      const auto* veld = qobject_cast<QLineEdit*>(object);
      // The editor's parent is the grid's viewport and the viewport's parent is the grid, so two
      // steps up lead to the view and its model. If that chain yields no list, the point serves as
      // decimal sign.
      const auto* view = veld ? qobject_cast<QAbstractItemView*>(veld->parentWidget()->parentWidget()) : nullptr;
      const auto* lijst = view ? qobject_cast<const TLijstVanGoederen*>(view->model()) : nullptr;
      const QChar decimaal = lijst ? lijst->Decimaalteken() : QLatin1Char('.');
      if (!TLijstVanGoederen::ToetsToegestaan(tekst[0], decimaal)) {
        PlaySystemSound(0);
        // Returning true swallows the key press, so the refused character never reaches the field.
        return true;
      }
    }
  }
  // The base class handles Tab, Enter and Esc, which commit or close the editor; without this call
  // editing could not be ended by keyboard.
  return QStyledItemDelegate::eventFilter(object, event);
}

// --- the window ------------------------------------------------------------------------

TVerkoophandelingUitvoerenDialoog::TVerkoophandelingUitvoerenDialoog(TDbConnection& db, QWidget* owner)
    : QDialog(owner), run_(std::make_unique<TVerkoopUitvoeren>(db)) {
  setObjectName(QStringLiteral("VerkoophandelingUitvoerenDialoog"));
  setWindowTitle(QStringLiteral("Verkoop uitvoeren"));
  new TPJRegWdwState(this);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));

  // The pages are made without a parent; addTab further down hands them to the tab widget, which
  // then owns them and their contents.
  TabSheet_Factuur = new QWidget;
  TabSheet_Factuur->setObjectName(QStringLiteral("TabSheet_Factuur"));
  Edit_Datum = new QLineEdit;
  Edit_Datum->setObjectName(QStringLiteral("Edit_Datum"));
  Edit_Datum->setReadOnly(true);
  SpeedButton_Datum = new QToolButton;
  SpeedButton_Datum->setObjectName(QStringLiteral("SpeedButton_Datum"));
  SpeedButton_Datum->setText(QStringLiteral("..."));
  SpeedButton_Datum->setToolTip(QStringLiteral("Datum"));
  Edit_Factuurnummer = new QLineEdit;
  Edit_Factuurnummer->setObjectName(QStringLiteral("Edit_Factuurnummer"));
  SpeedButton_FactuurNummer = new QToolButton;
  SpeedButton_FactuurNummer->setObjectName(QStringLiteral("SpeedButton_FactuurNummer"));
  SpeedButton_FactuurNummer->setText(QStringLiteral("Nr"));
  CheckBox_NietGeleverdeArtikelenfactureren = new QCheckBox(QStringLiteral("Niet geleverde artikelen factureren"));
  CheckBox_NietGeleverdeArtikelenfactureren->setObjectName(QStringLiteral("CheckBox_NietGeleverdeArtikelenfactureren"));
  {
    auto* vorm = new QFormLayout(TabSheet_Factuur);
    auto* datum = new QHBoxLayout;
    datum->addWidget(Edit_Datum, 1);
    datum->addWidget(SpeedButton_Datum);
    vorm->addRow(QStringLiteral("Factuurdatum"), datum);
    auto* nummer = new QHBoxLayout;
    nummer->addWidget(Edit_Factuurnummer, 1);
    nummer->addWidget(SpeedButton_FactuurNummer);
    vorm->addRow(QStringLiteral("Factuurnummer"), nummer);
    vorm->addRow(CheckBox_NietGeleverdeArtikelenfactureren);
  }

  TabSheet_Commentaar = new QWidget;
  TabSheet_Commentaar->setObjectName(QStringLiteral("TabSheet_Commentaar"));
  Memo_Commentaar = new QPlainTextEdit;
  Memo_Commentaar->setObjectName(QStringLiteral("Memo_Commentaar"));
  // Tab moves to the next field instead of putting a tab character in the comment.
  Memo_Commentaar->setTabChangesFocus(true);
  (new QVBoxLayout(TabSheet_Commentaar))->addWidget(Memo_Commentaar);

  TabSheet_Deellevering = new QWidget;
  TabSheet_Deellevering->setObjectName(QStringLiteral("TabSheet_Deellevering"));
  TeBestellenGoederenStringGrid = new QTableView;
  TeBestellenGoederenStringGrid->setObjectName(QStringLiteral("TeBestellenGoederenStringGrid"));
  // The view does not own its model: the list is part of run_, so run_ must not be replaced while
  // this grid uses it.
  TeBestellenGoederenStringGrid->setModel(&run_->Lijst);
  TeBestellenGoederenStringGrid->setItemDelegateForColumn(TLijstVanGoederen::kDeel,
                                                          new TDeelAantalDelegate(TeBestellenGoederenStringGrid));
  // Typing on the current cell starts the editor at once, so quantities can be entered row after
  // row without a double click.
  TeBestellenGoederenStringGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                                                 QAbstractItemView::SelectedClicked);
  TeBestellenGoederenStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  TeBestellenGoederenStringGrid->setTabKeyNavigation(false);
  TeBestellenGoederenStringGrid->verticalHeader()->hide();
  // A right click now arrives as customContextMenuRequested, with a position in viewport
  // coordinates, which is what indexAt expects in the handler.
  TeBestellenGoederenStringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  for (int k : {TLijstVanGoederen::kNummer, TLijstVanGoederen::kArtikelnr, TLijstVanGoederen::kLeeg})
    TeBestellenGoederenStringGrid->setColumnHidden(k, true);
  // The widths of the list, the quantities and the unit at least as wide
  // as their translated headers.
  const int breedtes[] = {0, 100, 190, 75, 75, 75};
  // breedtes is indexed by column number, so kDeel, column 5, takes the last of its six entries. A
  // column added before it needs an entry here too, or the loop reads past the array.
  for (int k = TLijstVanGoederen::kArtikelcode; k <= TLijstVanGoederen::kDeel; ++k)
    TeBestellenGoederenStringGrid->setColumnWidth(k, breedtes[k]);
  QHeaderView* kop = TeBestellenGoederenStringGrid->horizontalHeader();
  kop->setSectionResizeMode(TLijstVanGoederen::kOmschrijving, QHeaderView::Stretch);
  for (int k : {TLijstVanGoederen::kEenheid, TLijstVanGoederen::kTeLeveren, TLijstVanGoederen::kDeel})
    kop->setSectionResizeMode(k, QHeaderView::ResizeToContents);
  (new QVBoxLayout(TabSheet_Deellevering))->addWidget(TeBestellenGoederenStringGrid);

  TabSheet_Afdruk = new QWidget;
  TabSheet_Afdruk->setObjectName(QStringLiteral("TabSheet_Afdruk"));
  Edit_Sjabloon = new QLineEdit;
  Edit_Sjabloon->setObjectName(QStringLiteral("Edit_Sjabloon"));
  Button_Openen = new QPushButton(QStringLiteral("Openen"));
  Button_Openen->setObjectName(QStringLiteral("Button_Openen"));
  Button_Openen->setAutoDefault(false);
  Button_Bewerken = new QPushButton(QStringLiteral("Bewerken"));
  Button_Bewerken->setObjectName(QStringLiteral("Button_Bewerken"));
  Button_Bewerken->setAutoDefault(false);
  ComboBox_Printer = new QComboBox;
  ComboBox_Printer->setObjectName(QStringLiteral("ComboBox_Printer"));
  ComboBox_Printer->setEditable(true);
  ComboBox_Printer->addItems(GetPrinterList());
  Edit_Aantal = new QLineEdit;
  Edit_Aantal->setObjectName(QStringLiteral("Edit_Aantal"));
  {
    auto* vorm = new QFormLayout(TabSheet_Afdruk);
    auto* sjabloon = new QHBoxLayout;
    sjabloon->addWidget(Edit_Sjabloon, 1);
    sjabloon->addWidget(Button_Openen);
    sjabloon->addWidget(Button_Bewerken);
    vorm->addRow(QStringLiteral("Sjabloon"), sjabloon);
    vorm->addRow(QStringLiteral("Printer"), ComboBox_Printer);
    vorm->addRow(QStringLiteral("Aantal afdrukken"), Edit_Aantal);
  }

  PageControl1->addTab(TabSheet_Factuur, QStringLiteral("Factuur"));
  PageControl1->addTab(TabSheet_Commentaar, QStringLiteral("Commentaar"));
  PageControl1->addTab(TabSheet_Deellevering, QStringLiteral("Deellevering"));
  PageControl1->addTab(TabSheet_Afdruk, QStringLiteral("Afdruk"));

  const auto knop = [this](const char* naam, const char* tekst) {
    auto* b = new QPushButton(QString::fromUtf8(tekst), this);
    b->setObjectName(QString::fromLatin1(naam));
    // Push buttons in a dialog are auto-default, which makes a focused one take over Enter.
    // Switching that off keeps Enter with Button_Afdrukken, which is made the default below.
    b->setAutoDefault(false);
    return b;
  };
  Button_Afdrukvoorbeeld = knop("Button_Afdrukvoorbeeld", "Afdruk&voorbeeld");
  Button_Afdrukken = knop("Button_Afdrukken", "Af&drukken");
  Button_Afdrukken->setDefault(true);
  Button_Mailen = knop("Button_Mailen", "&Mailen");
  Button_MailenAfdrukken = knop("Button_MailenAfdrukken", "Mailen &en afdrukken");
  Button_MailenCP = knop("Button_MailenCP", "Mailen aan &contactpersonen");
  Button_Annuleren = knop("Button_Annuleren", "A&nnuleren");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  auto* mail = KnoppenRij({Button_Mailen, Button_MailenAfdrukken, Button_MailenCP});
  layout->addLayout(mail);
  layout->addLayout(KnoppenRij({Button_Afdrukvoorbeeld, Button_Afdrukken, Button_Annuleren}));
  setMinimumSize(560, 400);
  resize(640, 460);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(true);
  // One millisecond is enough to let the check run from the event loop, after showEvent has
  // returned, so that it can close a window that has finished opening.
  Timer1->setInterval(1);

  // The five buttons share one handler; the captured pointer tells Printen which kind of output is
  // wanted.
  for (QPushButton* b :
       {Button_Afdrukvoorbeeld, Button_Afdrukken, Button_Mailen, Button_MailenAfdrukken, Button_MailenCP})
    connect(b, &QPushButton::clicked, this, [this, b] { Printen(b); });
  connect(Button_Annuleren, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton_Datum, &QToolButton::clicked, this, &TVerkoophandelingUitvoerenDialoog::SpeedButton_DatumClick);
  connect(SpeedButton_FactuurNummer, &QToolButton::clicked, this,
          &TVerkoophandelingUitvoerenDialoog::SpeedButton_FactuurNummerClick);
  // clicked is used and not toggled, so that setChecked in NaarVelden does not rebuild the list;
  // only the user's click does.
  connect(CheckBox_NietGeleverdeArtikelenfactureren, &QCheckBox::clicked, this,
          &TVerkoophandelingUitvoerenDialoog::CheckBox_NietGeleverdeArtikelenfacturerenClick);
  connect(Button_Openen, &QPushButton::clicked, this, &TVerkoophandelingUitvoerenDialoog::Action_Afdruk_OpenenExecute);
  connect(Button_Bewerken, &QPushButton::clicked, this,
          &TVerkoophandelingUitvoerenDialoog::Action_Afdruk_BewerkenExecute);
  connect(Timer1, &QTimer::timeout, this, &TVerkoophandelingUitvoerenDialoog::Timer1Timer);
  connect(TeBestellenGoederenStringGrid, &QWidget::customContextMenuRequested, this,
          &TVerkoophandelingUitvoerenDialoog::TeBestellenGoederenStringGridMouseUp);
  run_->ClosingForm = false;
  run_->CommentaarTekst.clear();
  PageControl1->setCurrentWidget(TabSheet_Factuur);
}

// Defined here, where the type behind run_ is complete, as unique_ptr needs in order to delete it.
TVerkoophandelingUitvoerenDialoog::~TVerkoophandelingUitvoerenDialoog() = default;

// Finds a page by object name, also when its tab is hidden, since hidden tabs keep their index. An
// unknown name gives -1, which setTabVisible ignores and isTabVisible answers with false.
int TVerkoophandelingUitvoerenDialoog::TabIndex(const char* naam) const {
  for (int i = 0; i < PageControl1->count(); ++i)
    if (PageControl1->widget(i)->objectName() == QLatin1String(naam))
      return i;
  return -1;
}

// run_ has to be filled before NaarVelden copies it. Text the user typed but that UitVelden has
// not yet stored is overwritten.
void TVerkoophandelingUitvoerenDialoog::GegevensZetten() {
  run_->GegevensZetten();
  NaarVelden();
  // The start check waits for the window to be shown: a hidden window that
  // pumps messages during a run must not cancel it.
  if (getoond_ && run_->StartcontroleGewapend)
    Timer1->start();
}

// Copies the state of run_ to the widgets and never the other way. It runs after loading and again
// after a print run, so anything the run changed becomes visible.
void TVerkoophandelingUitvoerenDialoog::NaarVelden() {
  TVerkoopUitvoeren& r = *run_;
  setWindowTitle(r.Bijschrift);
  PageControl1->setTabVisible(TabIndex("TabSheet_Factuur"), r.FactuurTab);
  PageControl1->setTabVisible(TabIndex("TabSheet_Deellevering"), r.DeelleveringTab);
  // The invoice page can be hidden for this document; the comment page is then chosen, as its tab
  // is not hidden here.
  PageControl1->setCurrentWidget(r.FactuurTab ? TabSheet_Factuur : TabSheet_Commentaar);
  Edit_Datum->setText(r.Datum);
  Edit_Factuurnummer->setText(r.Factuurnummer);
  CheckBox_NietGeleverdeArtikelenfactureren->setChecked(r.NietGeleverdFactureren);
  CheckBox_NietGeleverdeArtikelenfactureren->setVisible(r.NietGeleverdZichtbaar);
  Memo_Commentaar->setPlainText(r.Commentaar);
  Edit_Sjabloon->setText(r.Sjabloon);
  ComboBox_Printer->setCurrentText(r.Printer);
  Edit_Aantal->setText(r.Kopieen);
  // Button_Afdrukken is left out of this list and stays visible whatever KnoppenZichtbaar says.
  for (QPushButton* b : {Button_Afdrukvoorbeeld, Button_Mailen, Button_MailenAfdrukken, Button_MailenCP})
    b->setVisible(r.KnoppenZichtbaar);
  for (QPushButton* b : {Button_Mailen, Button_MailenAfdrukken, Button_MailenCP})
    b->setEnabled(r.MailMogelijk);
}

// The counterpart of NaarVelden for the values the user can change. Spaces around the number,
// template and printer are removed, so a template of blanks counts as empty in Printen; date,
// comment and copies go over as they stand.
void TVerkoophandelingUitvoerenDialoog::UitVelden() {
  TVerkoopUitvoeren& r = *run_;
  r.Datum = Edit_Datum->text();
  r.Factuurnummer = Edit_Factuurnummer->text().trimmed();
  r.NietGeleverdFactureren = CheckBox_NietGeleverdeArtikelenfactureren->isChecked();
  r.Commentaar = Memo_Commentaar->toPlainText();
  r.Sjabloon = Edit_Sjabloon->text().trimmed();
  r.Printer = ComboBox_Printer->currentText().trimmed();
  r.Kopieen = Edit_Aantal->text();
}

void TVerkoophandelingUitvoerenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Showing the window again after hiding it must not reload the data and discard what was
  // entered.
  if (getoond_)
    return;
  // Set before GegevensZetten, which starts the timer only when this flag is true; the other way
  // round the start check would not run on first show.
  getoond_ = true;
  GegevensZetten();
  // This overrides the page NaarVelden chose: with rows to deliver in parts, the user starts on
  // the quantity of the first row. In other cases the focus goes to the print button, so Enter
  // prints.
  if (PageControl1->isTabVisible(TabIndex("TabSheet_Deellevering")) && run_->Lijst.rowCount() > 0) {
    PageControl1->setCurrentWidget(TabSheet_Deellevering);
    TeBestellenGoederenStringGrid->setFocus();
    TeBestellenGoederenStringGrid->setCurrentIndex(run_->Lijst.index(0, TLijstVanGoederen::kDeel));
  } else {
    Button_Afdrukken->setFocus();
  }
}

void TVerkoophandelingUitvoerenDialoog::Timer1Timer() {
  // The window may have been closed or hidden between starting the timer and this call; the check
  // is then dropped.
  if (run_->ClosingForm || !isVisible())
    return;
  Timer1->stop();
  // A failed check ends the dialog with Cancel, by way of done, which also closes the run.
  if (!run_->Startcontrole())
    reject();
}

// Goes from checks to run to refresh. A check that fails returns with the window still open, so
// the user can correct the input and press again.
void TVerkoophandelingUitvoerenDialoog::Printen(QPushButton* knop) {
  knop->setEnabled(false);
  // Re-enables the button on each way out, early returns included. It is disabled meanwhile so
  // that a second click during the run cannot start another one.
  TFinally weer{[knop] { knop->setEnabled(true); }};
  // A cell being edited gives its value to the list first.
  TeBestellenGoederenStringGrid->setCurrentIndex(QModelIndex());
  UitVelden();
  TVerkoopUitvoeren& r = *run_;
  // The expanded path serves only this file test; r.Sjabloon keeps the macro as typed. A path that
  // names a folder fails the test as well.
  const QString sjabloon = ExpandCompanyFolderMacro(r.Sjabloon);
  if (r.Sjabloon.isEmpty() || !QFileInfo(sjabloon).isFile()) {
    ShowMessageDialog(r.Bijschrift, 30714, QString(), QString(), kMsgInformatie);
    PageControl1->setCurrentWidget(TabSheet_Afdruk);
    Edit_Sjabloon->setFocus();
    return;
  }
  if (r.OrderType == otFactuur || r.OrderType == otKassaFactuur) {
    bool ok = false;
    // Text that is not a whole number is looked up as 0: "1045" gives 1045, while "10a" or an
    // empty field gives 0.
    const qint64 nummer = r.Factuurnummer.toLongLong(&ok);
    if (FactuurnummerBestaat(r.Db(), ok ? nummer : 0)) {
      if (ShowMessageDialog(r.Bijschrift, 30808, QString(), QString(), kMsgJaNee, 30809) == kMrYes) {
        // Yes keeps the number that is already in use and lets the run continue with it.
        r.globForceInvoiceNr = true;
      } else {
        r.globForceInvoiceNr = false;
        // On No the next free number is put in the field and nothing is printed. The next press
        // picks it up through UitVelden, so the user sees the number first.
        Edit_Factuurnummer->setText(QString::number(VolgendVrijFactuurnummer(r.Db())));
        return;
      }
    }
  }
  // The lines below use the data module's tables without further tests, so a missing module or a
  // closed sales table ends the attempt here.
  if (!DataMod_Ord || !DataMod_Ord->Verkoophandelingen_Table->Active())
    return;
  TBusyCursor bezig;
  const TAfdrukType soort = knop == Button_Afdrukvoorbeeld   ? atAfdrukvoorbeeld
                            : knop == Button_Mailen          ? atVerzendViaEMail
                            : knop == Button_MailenAfdrukken ? atVerzendViaEMailEnAfdrukken
                            : knop == Button_MailenCP        ? atVerzendViaEMailIncContactPers
                                                             : atAfdrukken;
  if (r.OrderType == otArticleGroupedPicklist || r.OrderType == otExtraDocument)
    return;
  // Quotations and order confirmations skip the quantity test, as the conditions before it are
  // already false for them; for the other types that get here IetsTeLeveren decides.
  if (r.OrderType != otPrijsofferte && r.OrderType != otOrderbevestiging && !IetsTeLeveren(r.Lijst, r.Bijschrift))
    return;
  TMBTable* regels = DataMod_Ord->Verkoop_Table;
  TMBTable* factuurregels = DataMod_Ord->Factuurartikel_Table;
  // Both index names are kept before SorteringZetten, because these tables belong to the shared
  // data module and other users of it expect their own order back.
  const QString oudRegels = regels->IndexName();
  const QString oudFactuur = factuurregels->IndexName();
  try {
    SorteringZetten(r.OrderType, DataMod_Ord);
    r.FaktuurAanmaken(soort, {}, QString(), Currency(), Currency(), true, false, QString(), QString(), QString());
  } catch (const std::exception&) {
    // The run told the user what went wrong.
  }
  // Placed after the catch, so the order also returns when the run threw a standard exception. An
  // unchanged index is not set again.
  if (regels->IndexName() != oudRegels)
    regels->SetIndexName(oudRegels);
  if (factuurregels->IndexName() != oudFactuur)
    factuurregels->SetIndexName(oudFactuur);
  NaarVelden();
  // When BlijftOpen is set the window stays for another run, with the refreshed fields; otherwise
  // it closes with OK.
  if (!r.BlijftOpen)
    done(kMrOk);
}

// Edit_Datum is read-only, so the user changes the date through this input box. An empty or
// unchanged answer leaves the field alone.
void TVerkoophandelingUitvoerenDialoog::SpeedButton_DatumClick() {
  QString uitkomst;
  const QString woord = WoordSnelVertalen(QStringLiteral("Datum"));
  InputBoxWithFormatShort(woord, QString(), woord, Edit_Datum->text(), ifDate, false, false, QString(), uitkomst);
  if (!uitkomst.isEmpty() && uitkomst != Edit_Datum->text())
    Edit_Datum->setText(uitkomst);
}

void TVerkoophandelingUitvoerenDialoog::SpeedButton_FactuurNummerClick() {
  TFactuurNummerAanpassenDialoog* venster = nullptr;
  if (RunDialog(venster, /*freeAfter=*/true, /*tag=*/0) != kMrOk)
    return;
  // The run takes over the number after OK, and then just the two fields concerned are copied. A
  // full NaarVelden would wipe what the user has typed elsewhere.
  run_->FactuurnummerToekennen();
  Edit_Factuurnummer->setText(run_->Factuurnummer);
  Edit_Datum->setText(run_->Datum);
}

void TVerkoophandelingUitvoerenDialoog::CheckBox_NietGeleverdeArtikelenfacturerenClick() {
  // The list depends on this choice, so it goes to run_ right away instead of waiting for
  // UitVelden, and before the list is rebuilt.
  run_->NietGeleverdFactureren = CheckBox_NietGeleverdeArtikelenfactureren->isChecked();
  run_->MaakLijstVanTeFacturerenGoederen();
}

void TVerkoophandelingUitvoerenDialoog::Action_Afdruk_OpenenExecute() {
  const QString taal = CurrentLanguageCode().toLower();
  // The dialog gets the folder for the current language in macro form: code "NL" gives
  // "[admin_path]\documents\nl".
  TBROpenDialog dialoog(QStringLiteral("[admin_path]\\documents\\") + taal, ocdtRTF,
                        WoordSnelVertalen(QStringLiteral("Sjabloon")), false);
  if (dialoog.Execute(false))
    Edit_Sjabloon->setText(dialoog.fFileName);
}

void TVerkoophandelingUitvoerenDialoog::Action_Afdruk_BewerkenExecute() {
  // Uses the text in the field and not r.Sjabloon, which stays behind until the next UitVelden.
  OpenSjabloon(Edit_Sjabloon->text().trimmed());
}

void TVerkoophandelingUitvoerenDialoog::TeBestellenGoederenStringGridMouseUp(const QPoint& plaats) {
  const QModelIndex index = TeBestellenGoederenStringGrid->indexAt(plaats);
  // A right click counts only on the quantity to deliver; empty space below the rows gives an
  // invalid index, whose row must not be used.
  if (!index.isValid() || index.column() != TLijstVanGoederen::kTeLeveren || !DataMod_Ord)
    return;
  const int rij = index.row();
  TMBTable& regels = *DataMod_Ord->Verkoop_Table;
  // The command below takes no argument, so the table is first put on the record of the clicked
  // row. If that record is not found, nothing is changed.
  if (!regels.Active() || !regels.Locate(QStringLiteral("Nummer"), {run_->Lijst.Regels()[rij].Nummer}))
    return;
  Action_Verkopen_Regel_AantalWijzigenExecute();
  // Rereads this one row, so part quantities entered in other rows are kept.
  run_->Lijst.RegelOpnieuwLezen(run_->Db(), rij);
}

// accept and reject both end here, so this is where the run is closed and a pending start check is
// cancelled before the dialog goes away.
void TVerkoophandelingUitvoerenDialoog::done(int result) {
  run_->Sluiten();
  Timer1->stop();
  QDialog::done(result);
}

void TVerkoophandelingUitvoerenDialoog::closeEvent(QCloseEvent* event) {
  // QDialog::closeEvent calls reject on a visible dialog, which leads to done, so Sluiten runs
  // twice when the window is closed by its frame and has to tolerate that.
  run_->Sluiten();
  QDialog::closeEvent(event);
}

}  // namespace brevanto
