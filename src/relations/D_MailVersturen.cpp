/*
 * Composes a mail and hands it to the mail engine picked in the settings. Recipients live in three
 * in-memory tables and attachments in FBijlagen; the read-only rows and the attachment list on
 * screen only mirror them. The body exists twice, plain and formatted, and the format box decides
 * which one counts. Callers fill the window before it is shown; the first show adds the signature,
 * adapts to the engine and takes in the queued files. Sending gathers everything into one
 * rMailOpdracht and runs it to the end before returning. Two free functions at the bottom drive
 * the window, one showing it and one not.
 */
#include "relations/D_MailVersturen.h"

#include "data/administrations/D_Werknemers.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/D_Vordering.h"
#include "foundation/Frame_RichView.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_RichTextEdit.h"
#include "platform/db/U_MemTable.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "platform/ui/U_Presenter.h"
#include "platform/ui/U_RegWdwState.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "relations/D_Bedrijfsbibliotheek.h"
#include "relations/D_DocumentSamenvoegen.h"
#include "relations/D_Klanten.h"
#include "relations/D_MailTekst.h"
#include "relations/U_MailEngineDesktop.h"
#include "relations/U_MailEngineGraph.h"
#include "relations/U_MailEngineSmtp.h"
#include "relations/U_RelatieVensters.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

// The destructor resets this pointer when the window it names goes, so a filled pointer does not
// outlive its window.
TMailVersturenDialoog* MailVersturenDialoog = nullptr;
// A second name for the same variable, so writing either one changes both. The constructor reads
// it once; it has to be set before the window is made.
bool& NieuwsbriefModus = MailVersturen_Nieuwsbrief;

namespace {

// These values are compared directly with the stored setting, so renumbering them would change the
// meaning of a choice already saved.
constexpr int kEngineDesktop = 0;
constexpr int kEngineGraph = 1;
constexpr int kEngineSmtp = 2;
// The table's widths of Naam and EMail.
constexpr int kNaamLengte = 255;
// RijToevoegen treats the two widths differently: a name is cut to fit, an address that does not
// fit is refused whole.
constexpr int kEmailLengte = 100;

// The progress window of the run; closing it stops the run after the mail
// under way.
class TVensterVoortgang : public IMailVoortgang {
 public:
  // A null regel2 leaves the second line as it stands, while an empty string that is not null is
  // passed on. Callers that want to keep the old text must therefore give QString().
  void Tekst(const QString& regel1, const QString& regel2) override {
    VorderingTekst1(regel1);
    if (!regel2.isNull())
      VorderingTekst2(regel2);
  }
  // A negative percentage means the length is unknown and switches the bar to its unmeasured form.
  // The next value of 0 or more switches it back before setting the position.
  void Procent(int procent) override {
    if (procent < 0) {
      VorderingOnmeetbaar();
    } else {
      VorderingMeetbaar();
      VorderingZetten(procent, QString());
    }
  }
  bool Gestopt() override { return VorderingGesloten(); }
};

// Waiting with the window's events pumped, as every long job of the program.
class TVensterKlok : public IMailKlok {
 public:
  void Wachten(int ms) override { Delay(ms, true); }
};

}  // namespace

// Nothing is remembered here. The first show and the sending each ask again, so the engine that
// sends follows the setting at that moment, not the one the window was opened with.
int GekozenMailEngine() {
  return InstellingNrOphalenInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), kEngineSmtp);
}

// A number other than 0 or 1, also one this code does not know, ends in the SMTP engine, so the
// caller gets an engine from one of the three makers and owns it.
std::unique_ptr<IMailEngine> MaakGekozenMailEngine() {
  switch (GekozenMailEngine()) {
    case kEngineDesktop:
      return MaakDesktopMailEngine();
    case kEngineGraph:
      return MaakGraphMailEngine();
    default:
      return ::MaakSmtpMailEngine();
  }
}

TMailVersturenDialoog::TMailVersturenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("MailVersturenDialoog"));
  setWindowTitle(QStringLiteral("E-mailbericht versturen"));
  // Copied once, so a later change of the global mode does not alter a window that already exists.
  // Bouwen needs the copy to decide whether the CC and BCC rows are hidden.
  FNieuwsbrief = NieuwsbriefModus;
  FBijlagen = std::make_unique<TMailBijlagen>();
  // The three tables get exactly the same fields, because Ontvangers and RijToevoegen address them
  // by field name without knowing which table they were given.
  for (auto* t : {&MemData_Aan, &MemData_CC, &MemData_BCC}) {
    *t = std::make_unique<TMemTable>();
    (*t)->AddField(QStringLiteral("Type"), ftInteger);
    (*t)->AddField(QStringLiteral("Nummer"), ftInteger);
    (*t)->AddField(QStringLiteral("Naam"), ftString, kNaamLengte);
    (*t)->AddField(QStringLiteral("EMail"), ftString, kEmailLengte);
    (*t)->Open();
  }
  Bouwen();
  // A snapshot of the file names, taken when the window is made; files that arrive in the folder
  // later are not in it. The sending passes it on, together with BaseURL, as the context for
  // links.
  if (CentralModule) {
    const QDir download(CentralModule->DownloadDir());
    DownloadfilesList = download.entryList(QDir::Files, QDir::Name);
  }
  if (InstellingenTabelActief())
    BaseURL = GetShopUrl(QString(), false);
  // The window made last becomes the program's mail window, which the mail-texts window falls back
  // on when it is given no window of its own.
  MailTekstVenster = this;
}

// Each pointer is cleared only if it still names this window. With window A made first and B
// second, MailTekstVenster names B, and destroying A must leave that alone.
TMailVersturenDialoog::~TMailVersturenDialoog() {
  if (MailTekstVenster == this)
    MailTekstVenster = nullptr;
  if (MailVersturenDialoog == this)
    MailVersturenDialoog = nullptr;
}

// The actions are made first, because the buttons and the tool bar below are wired to them. The
// tables are not touched here, but FBijlagen and FNieuwsbrief must already be filled.
void TMailVersturenDialoog::Bouwen() {
  // Makes an action that the window owns and also carries itself, so it belongs to the window even
  // when no button or tool bar shows it.
  const auto actie = [this](const char* naam, const QString& tekst, auto doen) {
    auto* a = new QAction(tekst, this);
    a->setObjectName(QString::fromLatin1(naam));
    connect(a, &QAction::triggered, this, doen);
    addAction(a);
    return a;
  };
  Action_Verzenden = actie("Action_Verzenden", QStringLiteral("V&erzenden"), [this] { Action_VerzendenExecute(); });
  // The numbers 0, 1 and 2 are the row numbers that Tabel and Memo understand: Aan, CC and BCC.
  Action_Aan = actie("Action_Aan", QStringLiteral("Aan..."), [this] { Action_AanCCenBCCExecute(0); });
  Action_CC = actie("Action_CC", QStringLiteral("CC..."), [this] { Action_AanCCenBCCExecute(1); });
  Action_BCC = actie("Action_BCC", QStringLiteral("BCC..."), [this] { Action_AanCCenBCCExecute(2); });
  Action_BestandInvoegen = actie("Action_BestandInvoegen", QStringLiteral("&Bestand invoegen..."),
                                 [this] { Action_BestandInvoegenExecute(); });
  Action_BedrijfsbibliotheekInvoegen =
      actie("Action_BedrijfsbibliotheekInvoegen", QStringLiteral("&Bedrijfsbibliotheek..."),
            [this] { Action_BedrijfsbibliotheekInvoegenExecute(); });
  // AlternativeSendDialog is set to this window explicitly, because MailTekstVenster may by then
  // name a mail window that was made later. The text window lives on the stack and is gone once
  // exec returns.
  Action_Openen = actie("Action_Openen", QStringLiteral("Openen..."), [this] {
    TMailVersturenOpenenOpslaanDialoog venster(this);
    venster.DialogType = mvooOpenen;
    venster.AlternativeSendDialog = this;
    venster.exec();
  });
  Action_Opslaan = actie("Action_Opslaan", QStringLiteral("Opslaan..."), [this] {
    TMailVersturenOpenenOpslaanDialoog venster(this);
    venster.DialogType = mvooOpslaan;
    venster.AlternativeSendDialog = this;
    venster.exec();
  });
  Action_Handtekening =
      actie("Action_Handtekening", QStringLiteral("Handtekening"), [this] { Action_HandtekeningExecute(); });
  Action_HandtekeningInstellen = actie("Action_HandtekeningInstellen", QStringLiteral("Handtekening instellen..."),
                                       [this] { Action_HandtekeningInstellenExecute(); });

  auto* kolom = new QVBoxLayout(this);
  auto* rijen = new QGridLayout;
  // The button and the line edit come in as references to the member pointers, so the call itself
  // fills Button_Aan, Memo_Aan and their counterparts. A click runs through the action and has no
  // path of its own.
  const auto ontvangerRij = [&](int r, QPushButton*& knop, QLineEdit*& memo, QAction* a, const char* knopNaam,
                                const char* memoNaam) {
    knop = new QPushButton(a->text(), this);
    knop->setObjectName(QString::fromLatin1(knopNaam));
    knop->setAutoDefault(false);
    connect(knop, &QPushButton::clicked, a, &QAction::trigger);
    memo = new QLineEdit(this);
    memo->setObjectName(QString::fromLatin1(memoNaam));
    memo->setReadOnly(true);
    rijen->addWidget(knop, r, 0);
    rijen->addWidget(memo, r, 1);
  };
  ontvangerRij(0, Button_Aan, Memo_Aan, Action_Aan, "Button_Aan", "Memo_Aan");
  ontvangerRij(1, Button_CC, Memo_CC, Action_CC, "Button_CC", "Memo_CC");
  ontvangerRij(2, Button_BCC, Memo_BCC, Action_BCC, "Button_BCC", "Memo_BCC");
  // The CC and BCC rows as groups of their own, hidden together.
  LG_CC = new QWidget(this);
  LG_CC->setObjectName(QStringLiteral("LG_CC"));
  LG_BCC = new QWidget(this);
  LG_BCC->setObjectName(QStringLiteral("LG_BCC"));
  // Both pairs were first placed in the grid by ontvangerRij. They are taken out and given to a
  // group widget, which then fills the same grid row over both columns, so hiding the group hides
  // button and names in one call.
  for (auto [groep, knop, memo] : {std::tuple{LG_CC, Button_CC, Memo_CC}, std::tuple{LG_BCC, Button_BCC, Memo_BCC}}) {
    auto* l = new QHBoxLayout(groep);
    l->setContentsMargins(0, 0, 0, 0);
    rijen->removeWidget(knop);
    rijen->removeWidget(memo);
    knop->setParent(groep);
    memo->setParent(groep);
    l->addWidget(knop);
    l->addWidget(memo, 1);
  }
  rijen->addWidget(LG_CC, 1, 0, 1, 2);
  rijen->addWidget(LG_BCC, 2, 0, 1, 2);
  auto* onderwerpLabel = new QLabel(QStringLiteral("Onderwerp:"), this);
  Edit_Onderwerp = new QLineEdit(this);
  Edit_Onderwerp->setObjectName(QStringLiteral("Edit_Onderwerp"));
  onderwerpLabel->setBuddy(Edit_Onderwerp);
  CheckBox_Archiveren = new QCheckBox(QStringLiteral("Archiveren"), this);
  CheckBox_Archiveren->setObjectName(QStringLiteral("CheckBox_Archiveren"));
  CheckBox_Archiveren->setChecked(true);
  rijen->addWidget(onderwerpLabel, 3, 0);
  auto* onderwerpRij = new QHBoxLayout;
  onderwerpRij->addWidget(Edit_Onderwerp, 1);
  onderwerpRij->addWidget(CheckBox_Archiveren);
  rijen->addLayout(onderwerpRij, 3, 1);
  auto* bijlageLabel = new QLabel(QStringLiteral("Bijlage:"), this);
  lvAttachments = new QListWidget(this);
  lvAttachments->setObjectName(QStringLiteral("lvAttachments"));
  lvAttachments->setViewMode(QListView::ListMode);
  lvAttachments->setFlow(QListView::LeftToRight);
  lvAttachments->setWrapping(true);
  lvAttachments->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvAttachments->setMaximumHeight(56);
  // Lets eventFilter see the Delete key before the list handles it.
  lvAttachments->installEventFilter(this);
  bijlageLabel->setBuddy(lvAttachments);
  CheckBox_BijlageArchiveren = new QCheckBox(QStringLiteral("Bijlage archiveren"), this);
  CheckBox_BijlageArchiveren->setObjectName(QStringLiteral("CheckBox_BijlageArchiveren"));
  CheckBox_BijlageArchiveren->setChecked(true);
  rijen->addWidget(bijlageLabel, 4, 0);
  auto* bijlageRij = new QHBoxLayout;
  bijlageRij->addWidget(lvAttachments, 1);
  bijlageRij->addWidget(CheckBox_BijlageArchiveren);
  rijen->addLayout(bijlageRij, 4, 1);
  rijen->setColumnStretch(1, 1);
  kolom->addLayout(rijen);

  // The tool bar over the bodies.
  auto* balk = new QToolBar(this);
  balk->setObjectName(QStringLiteral("ToolBar"));
  balk->addAction(Action_BestandInvoegen);
  balk->addAction(Action_BedrijfsbibliotheekInvoegen);
  balk->addAction(Action_Openen);
  balk->addAction(Action_Opslaan);
  balk->addAction(Action_Handtekening);
  balk->addAction(Action_HandtekeningInstellen);
  // The format box stands beside the tool bar, never in its overflow.
  auto* indelingLabel = new QLabel(QStringLiteral("Berichtindeling: "), this);
  BarCombo_BerichtIndeling = new QComboBox(this);
  BarCombo_BerichtIndeling->setObjectName(QStringLiteral("BarCombo_BerichtIndeling"));
  // The order of the items must match kPlatteTekst and kOpgemaakt, which are used directly as
  // indexes into this box.
  BarCombo_BerichtIndeling->addItems({QStringLiteral("Tekst zonder opmaak"), QStringLiteral("HTML")});
  indelingLabel->setBuddy(BarCombo_BerichtIndeling);
  auto* balkRij = new QHBoxLayout;
  balkRij->addWidget(balk, 1);
  balkRij->addWidget(indelingLabel);
  balkRij->addWidget(BarCombo_BerichtIndeling);
  kolom->addLayout(balkRij);

  LG_Tabs = new QStackedWidget(this);
  LG_Tabs->setObjectName(QStringLiteral("LG_Tabs"));
  LG_Tabs_Text = new QWidget(LG_Tabs);
  LG_Tabs_Text->setObjectName(QStringLiteral("LG_Tabs_Text"));
  auto* tekstKolom = new QVBoxLayout(LG_Tabs_Text);
  tekstKolom->setContentsMargins(0, 0, 0, 0);
  auto* veldenBalk = new QToolBar(LG_Tabs_Text);
  Menu_Velden = new QMenu(QStringLiteral("&Velden"), this);
  Menu_Velden->setObjectName(QStringLiteral("Menu_Velden"));
  // The tag is the only link between a menu entry and its field. It is copied into the lambda,
  // since the action outlives the loop variable v.
  for (const rMailVeld& v : MailVelden()) {
    auto* a = new QAction(v.caption, this);
    a->setObjectName(QStringLiteral("Action_Velden_%1").arg(v.tag));
    a->setData(v.tag);
    connect(a, &QAction::triggered, this, [this, tag = v.tag] { Action_Velden_Execute(tag); });
    Menu_Velden->addAction(a);
    VeldActies << a;
    // These two entries are hidden rather than left out, so VeldActies keeps one action for each
    // field, in the order of MailVelden. The settings are asked only when their table is open, and
    // only once, while the window is built.
    if (v.tag == 124 || v.tag == 125)
      a->setVisible(InstellingenTabelActief() && GetWShop_DeclarInsurer());
  }
  auto* veldenKnop = new QToolButton(LG_Tabs_Text);
  veldenKnop->setObjectName(QStringLiteral("Button_Velden"));
  veldenKnop->setText(Menu_Velden->title());
  veldenKnop->setMenu(Menu_Velden);
  veldenKnop->setPopupMode(QToolButton::InstantPopup);
  veldenBalk->addWidget(veldenKnop);
  tekstKolom->addWidget(veldenBalk);
  Memo_MessageTekst = new QPlainTextEdit(LG_Tabs_Text);
  Memo_MessageTekst->setObjectName(QStringLiteral("Memo_MessageTekst"));
  tekstKolom->addWidget(Memo_MessageTekst, 1);
  LG_Tabs_HTML = new QWidget(LG_Tabs);
  LG_Tabs_HTML->setObjectName(QStringLiteral("LG_Tabs_HTML"));
  auto* htmlKolom = new QVBoxLayout(LG_Tabs_HTML);
  htmlKolom->setContentsMargins(0, 0, 0, 0);
  TRichViewFrame1 = new TRichViewFrame(LG_Tabs_HTML);
  TRichViewFrame1->setObjectName(QStringLiteral("TRichViewFrame1"));
  TRichViewFrame1->HtmlButton()->hide();
  TRichViewFrame1->KlantVeldenTonen = true;
  // The path lies in the folder of FBijlagen, which is why the constructor makes FBijlagen before
  // it calls Bouwen.
  TRichViewFrame1->NietDBBestandsnaam = QDir(FBijlagen->Map()).filePath(QStringLiteral(".body.rvf"));
  htmlKolom->addWidget(TRichViewFrame1);
  LG_Tabs->addWidget(LG_Tabs_Text);
  LG_Tabs->addWidget(LG_Tabs_HTML);
  kolom->addWidget(LG_Tabs, 1);

  cxButton1 = new QPushButton(Action_Verzenden->text(), this);
  cxButton1->setObjectName(QStringLiteral("cxButton1"));
  cxButton2 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  cxButton2->setObjectName(QStringLiteral("cxButton2"));
  // Push buttons in a QDialog are auto-default unless told otherwise. Enter in a line edit could
  // then press one of them, and cxButton1 sends the mail.
  for (QPushButton* k : {cxButton1, cxButton2}) {
    k->setAutoDefault(false);
    k->setDefault(false);
  }
  connect(cxButton1, &QPushButton::clicked, Action_Verzenden, &QAction::trigger);
  connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  knoppen->addWidget(cxButton1);
  knoppen->addWidget(cxButton2);
  kolom->addLayout(knoppen);
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  kolom->addWidget(StatusBar);

  // Closes the window shortly after a first show that found no desktop mail program. That is
  // discovered inside showEvent, so the reject waits until the event loop runs, and it is dropped
  // when Sluiten has already been called.
  Timer_Close = new QTimer(this);
  Timer_Close->setObjectName(QStringLiteral("Timer_Close"));
  Timer_Close->setInterval(100);
  Timer_Close->setSingleShot(true);
  connect(Timer_Close, &QTimer::timeout, this, [this] {
    if (!ClosingForm)
      reject();
  });
  // This signal comes only when the index really changes. Setting the index it already has shows
  // nothing new, which is why other places call IndelingTonen themselves after setting the box.
  connect(BarCombo_BerichtIndeling, &QComboBox::currentIndexChanged, this, [this] { IndelingTonen(); });
  // Enter in the subject goes on to the body; it never sends.
  connect(Edit_Onderwerp, &QLineEdit::returnPressed, this, [this] {
    if (LG_Tabs->currentWidget() == LG_Tabs_HTML)
      TRichViewFrame1->View()->setFocus();
    else
      Memo_MessageTekst->setFocus();
  });
  // Only the rows are hidden. The CC and BCC tables stay in use, and a row that a caller puts in
  // them still goes into the order.
  if (FNieuwsbrief) {
    LG_CC->hide();
    LG_BCC->hide();
  }
  // The names in the recipient rows are shown, not edited: Tab goes from
  // button to button there. Tab leaves the plain body too (a mail needs no
  // tab characters), so the window can be walked from top to bottom.
  for (QLineEdit* memo : {Memo_Aan, Memo_CC, Memo_BCC})
    memo->setFocusPolicy(Qt::ClickFocus);
  Memo_MessageTekst->setTabChangesFocus(true);
  // The plain body and the formatted view are both in the chain, although only one page is visible
  // at a time; Qt passes over hidden widgets when Tab is pressed.
  const QList<QWidget*> volgorde{Button_Aan,
                                 Button_CC,
                                 Button_BCC,
                                 Edit_Onderwerp,
                                 CheckBox_Archiveren,
                                 lvAttachments,
                                 CheckBox_BijlageArchiveren,
                                 BarCombo_BerichtIndeling,
                                 veldenKnop,
                                 Memo_MessageTekst,
                                 TRichViewFrame1->View(),
                                 TRichViewFrame1->EditButton(),
                                 cxButton1,
                                 cxButton2};
  // setTabOrder links two widgets at a time, so the pairs have to be set from front to back: 1
  // with 2, then 2 with 3, and so on.
  for (qsizetype i = 1; i < volgorde.size(); ++i)
    setTabOrder(volgorde[i - 1], volgorde[i]);
  setMinimumSize(640, 480);
  resize(760, 600);
  // The window opens again where and as large as the user left it.
  new TPJRegWdwState(this);
  IndelingTonen();
}

// --- recipients ----------------------------------------------------------------------------------

TMemTable& TMailVersturenDialoog::Tabel(int rij) const {
  // A number other than 1 or 2 gives the Aan table. Memo must keep the same numbering, because
  // MemosBijwerken uses one number for both.
  return rij == 1 ? *MemData_CC : rij == 2 ? *MemData_BCC : *MemData_Aan;
}

QLineEdit* TMailVersturenDialoog::Memo(int rij) const {
  return rij == 1 ? Memo_CC : rij == 2 ? Memo_BCC : Memo_Aan;
}

// Returns copies, so a caller may empty the table and still use the list. The walk moves the
// table's cursor and leaves it at the end, so this must not be called halfway through another loop
// over the same table. Type 1 marks a customer with its number; a loose address has type 0 and
// number -1.
QList<rMailOntvanger> TMailVersturenDialoog::Ontvangers(int rij) const {
  QList<rMailOntvanger> uit;
  TMemTable& t = Tabel(rij);
  t.First();
  while (!t.Eof()) {
    uit << rMailOntvanger{
        t.FieldByName(QStringLiteral("Type")).AsInteger(), t.FieldByName(QStringLiteral("Nummer")).AsInteger(),
        t.FieldByName(QStringLiteral("Naam")).AsString(), t.FieldByName(QStringLiteral("EMail")).AsString()};
    t.Next();
  }
  return uit;
}

// The one way rows enter the tables here. An address of 101 characters is skipped without a
// message or a result, while a name of 300 characters is stored as its first 255. Duplicates are
// not looked for, and the row on screen is not refreshed: the caller does that.
void TMailVersturenDialoog::RijToevoegen(TMemTable& tabel, const rMailOntvanger& rij) {
  // An address longer than its column would be cut into another one.
  if (rij.email.size() > kEmailLengte)
    return;
  tabel.Append();
  tabel.FieldByName(QStringLiteral("Type")).SetAsInteger(rij.type);
  tabel.FieldByName(QStringLiteral("Nummer")).SetAsInteger(rij.nummer);
  tabel.FieldByName(QStringLiteral("Naam")).SetAsString(rij.naam.left(kNaamLengte));
  tabel.FieldByName(QStringLiteral("EMail")).SetAsString(rij.email);
  tabel.Post();
}

// The line edits do not follow the tables by themselves. Whoever adds rows calls this afterwards,
// once, rather than after each row.
void TMailVersturenDialoog::MemosBijwerken() {
  for (int r = 0; r < 3; ++r)
    Memo(r)->setText(OntvangersTekst(Ontvangers(r)));
}

// Without a usable address for the customer no Aan row is added and gevonden keeps its old value.
// The BCC row does not depend on that and is added whenever bcc is filled.
void TMailVersturenDialoog::KlantToevoegen(int klantnummer, TCustomerMailType soort, const QString& bcc,
                                           QString* gevonden) {
  rMailOntvanger rij;
  if (KlantOntvanger(klantnummer, soort, rij)) {
    RijToevoegen(*MemData_Aan, rij);
    if (gevonden)
      *gevonden = rij.email;
  }
  if (!bcc.isEmpty())
    RijToevoegen(*MemData_BCC, rMailOntvanger{0, -1, bcc, bcc});
}

// The address found is thrown away. The string handed over must be empty, since a filled one would
// keep the other overload from using the selection in the customer window.
void TMailVersturenDialoog::PutSelectedCustomerInToList(TCustomerMailType cEmailType, const QString& cBCCEMail) {
  QString geen;
  PutSelectedCustomerInToList(cEmailType, geen, cBCCEMail);
}

// vSubCustomerEMail works in two directions. With ketNone it is the address to add. With another
// type a filled value restricts the call to the current customer, an empty one allows the whole
// selection, and on the path of one customer the address found comes back in it.
void TMailVersturenDialoog::PutSelectedCustomerInToList(TCustomerMailType cEmailType, QString& vSubCustomerEMail,
                                                        const QString& cBCCEMail) {
  TDataSet* klanten = DataMod_Ord ? DataMod_Ord->Klanten_Table : nullptr;
  // -1 stands for no current customer: no data module, a closed table or an empty one.
  const int huidige = klanten && klanten->Active() && !klanten->IsEmpty()
                          ? klanten->FieldByName(QStringLiteral("Nummer")).AsInteger()
                          : -1;
  if (cEmailType == ketNone) {
    if (!vSubCustomerEMail.isEmpty())
      RijToevoegen(*MemData_Aan, rMailOntvanger{0, -1, vSubCustomerEMail, vSubCustomerEMail});
    if (!cBCCEMail.isEmpty())
      RijToevoegen(*MemData_BCC, rMailOntvanger{0, -1, cBCCEMail, cBCCEMail});
    MemosBijwerken();
    return;
  }
  QList<int> nummers;
  // The cast gives null when the customer window does not exist or is of another class; the list
  // then stays empty and the current customer is used.
  auto* venster = qobject_cast<class TKlantenDialoog*>(KlantenDialoog);
  if (vSubCustomerEMail.isEmpty() && venster)
    nummers = venster->GeselecteerdeKlanten();
  // A selection of none or one falls back on the current row of the customer table, and only this
  // path returns an address. With two or more selected, each gets its own row and
  // vSubCustomerEMail stays empty.
  if (nummers.size() < 2) {
    if (huidige >= 0)
      KlantToevoegen(huidige, cEmailType, cBCCEMail, &vSubCustomerEMail);
  } else {
    // Each selected customer read by its key: the window's current row
    // stays where the user left it.
    TBusyCursor bezig;
    TVordering voortgang(-1, QString(), QString(), false, WoordSnelVertalen(QStringLiteral("Klanten toevoegen")));
    for (int i = 0; i < nummers.size(); ++i) {
      KlantToevoegen(nummers.at(i), cEmailType, cBCCEMail, nullptr);
      // Counting from i + 1 lets the bar end at 100: three customers give 33, 66 and 100.
      VorderingZetten(static_cast<int>(100 * (i + 1) / nummers.size()), QString());
    }
  }
  MemosBijwerken();
}

void TMailVersturenDialoog::PutSelectedCustomerAndContactpersonInToList() {
  TDataSet* klanten = DataMod_Ord ? DataMod_Ord->Klanten_Table : nullptr;
  if (!klanten || !klanten->Active() || klanten->IsEmpty())
    return;
  const int nummer = klanten->FieldByName(QStringLiteral("Nummer")).AsInteger();
  rMailOntvanger rij;
  if (KlantOntvanger(nummer, ketStandard, rij))
    RijToevoegen(*MemData_Aan, rij);
  // The loop takes the rows the table offers at that moment and does not compare customer numbers
  // itself. Contacts without an address are passed over.
  TDataSet* c = DataMod_Ord->Contactpersonen_Table;
  if (c && c->Active()) {
    c->First();
    while (!c->Eof()) {
      const QString email = c->FieldByName(QStringLiteral("EMail")).AsString().trimmed();
      if (!email.isEmpty()) {
        // Only filled parts are joined, so a missing middle part leaves no double space: "Jan", ""
        // and "Jansen" become "Jan Jansen". With all three empty the address serves as the name.
        QStringList delen;
        for (const char* veld : {"Voornaam", "Tussenvoegsel", "Achternaam"}) {
          const QString deel = c->FieldByName(QString::fromLatin1(veld)).AsString().trimmed();
          if (!deel.isEmpty())
            delen << deel;
        }
        const QString naam = delen.join(QLatin1Char(' '));
        RijToevoegen(*MemData_Aan, rMailOntvanger{0, -1, naam.isEmpty() ? email : naam, email});
      }
      c->Next();
    }
  }
  MemosBijwerken();
}

// ForSuppliers is set even when no supplier is found. From then on the recipient buttons ask for
// typed addresses instead of opening the customer selection, and the order carries the flag along.
void TMailVersturenDialoog::PutSelectedSupplierInToList() {
  ForSuppliers = true;
  TDataSet* l = DataMod_Ord ? DataMod_Ord->Leveranciers_Table : nullptr;
  if (l && l->Active() && !l->IsEmpty()) {
    const QString email = l->FieldByName(QStringLiteral("EMail")).AsString().trimmed();
    if (!email.isEmpty())
      RijToevoegen(*MemData_Aan, rMailOntvanger{0, -1, email, email});
    // Set outside the test on the address, so the order knows the supplier even when the user
    // still has to type an address.
    SupplierID = l->FieldByName(QStringLiteral("Nummer")).AsInteger();
  }
  MemosBijwerken();
}

void TMailVersturenDialoog::PutEmailAddressInToList(const QString& cEmailAddress) {
  if (cEmailAddress.trimmed().isEmpty())
    return;
  RijToevoegen(*MemData_Aan, rMailOntvanger{0, -1, cEmailAddress.trimmed(), cEmailAddress.trimmed()});
  MemosBijwerken();
}

// Only queues the file; BestandenToevoegen attaches it at the first show or at a sending without
// window. A path that is no existing file is passed over silently, but cClearList has emptied the
// queue by then.
void TMailVersturenDialoog::PutFileInAttachment(const QString& cFileName, bool cClearList) {
  if (cClearList)
    ListOfFilesToAdd.clear();
  if (QFileInfo(cFileName).isFile())
    ListOfFilesToAdd << cFileName;
}

bool TMailVersturenDialoog::RecipientsPresent() const {
  return MemData_Aan->RecordCount() + MemData_CC->RecordCount() + MemData_BCC->RecordCount() > 0;
}

// Offers the present recipients of one row for editing and then replaces that row as a whole.
// Suppliers get a box for typed addresses, others the selection window with customers and loose
// addresses. Nothing is emptied until an answer is in, so cancelling leaves the row as it was.
void TMailVersturenDialoog::Action_AanCCenBCCExecute(int rij) {
  TMemTable& tabel = Tabel(rij);
  const QList<rMailOntvanger> huidig = Ontvangers(rij);
  if (ForSuppliers) {
    QStringList adressen;
    for (const rMailOntvanger& o : huidig)
      adressen << o.email;
    QString antwoord;
    InputBoxWithFormatShort(
        WoordSnelVertalen(QStringLiteral("E-mailadressen")),
        WoordSnelVertalen(QStringLiteral("E-mailadressen dienen gescheiden te worden door een puntkomma (;).")),
        QString(), adressen.join(QLatin1Char(';')), ifAnyText, false, false, QString(), antwoord);
    // An empty answer counts as no change. The test has to stand before EmptyTable, or the
    // addresses would already be gone.
    if (antwoord.trimmed().isEmpty())
      return;
    tabel.EmptyTable();
    for (const QString& a : AdressenUitInvoer(antwoord))
      RijToevoegen(tabel, rMailOntvanger{0, -1, QString(), a});
    Memo(rij)->setText(AdressenUitInvoer(antwoord).join(QLatin1Char(';')));
    return;
  }
  TdlgDocumentSamenvoegen keuze(this);
  keuze.MailadresSelectie = true;
  keuze.LosseEmailAdressen = true;
  // Customers go into the selection by number, everything else as a line of text. A customer's
  // address is not carried over: after the choice it is looked up again as the standard address.
  QStringList losse;
  for (const rMailOntvanger& o : huidig) {
    if (o.type == 1)
      keuze.Selectie << QString::number(o.nummer);
    else
      losse << o.email;
  }
  if (keuze.Memo_LosseEmailAdressen)
    keuze.Memo_LosseEmailAdressen->setPlainText(losse.join(QLatin1Char('\n')));
  if (Presenter().ShowModalForm(keuze) != QDialog::Accepted)
    return;
  // The marks are wiped and then set again for each chosen customer with an address, so someone
  // taken out of the selection loses the mark. This comes after the accept test, so cancelling
  // keeps the old marks.
  if (FNieuwsbrief)
    NieuwsbriefMarkeringenWissen();
  tabel.EmptyTable();
  // Guards against a number that occurs twice in the selection: "12", "12" and "x" give one row
  // for 12, and the text that is no number is skipped. A customer without an address is thus also
  // counted once.
  QSet<int> gehad;
  int zonderAdres = 0;
  for (const QString& s : keuze.Selectie) {
    bool ok = false;
    const int nummer = s.trimmed().toInt(&ok);
    if (!ok || gehad.contains(nummer))
      continue;
    gehad.insert(nummer);
    rMailOntvanger o;
    if (!KlantOntvanger(nummer, ketStandard, o)) {
      ++zonderAdres;
      continue;
    }
    RijToevoegen(tabel, o);
    if (FNieuwsbrief)
      NieuwsbriefMarkeringZetten(nummer, true);
  }
  if (keuze.Memo_LosseEmailAdressen)
    for (const QString& regel : keuze.Memo_LosseEmailAdressen->toPlainText().split(QLatin1Char('\n')))
      if (!regel.trimmed().isEmpty())
        RijToevoegen(tabel, rMailOntvanger{0, -1, regel.trimmed(), regel.trimmed()});
  Memo(rij)->setText(OntvangersTekst(Ontvangers(rij)));
  if (zonderAdres > 0)
    ShowMessageDialog(windowTitle(), 7600, QString::number(zonderAdres), QString(), kMsgInformatie);
}

// --- attachments ---------------------------------------------------------------------------------

bool TMailVersturenDialoog::BijlageToevoegen(const QString& bestand) {
  QString fout;
  if (!FBijlagen->Toevoegen(bestand, &fout)) {
    ShowMessageDialog(windowTitle(), 32503, bestand, fout, kMsgWaarschuwing);
    return false;
  }
  // A new attachment comes last in FBijlagen and last in the list widget, so a row number means
  // the same file in both. eventFilter removes by that number, so the two must not be sorted or
  // filled separately. On failure neither gets an entry.
  const auto& b = FBijlagen->Lijst().last();
  auto* item = new QListWidgetItem(b.naam, lvAttachments);
  item->setToolTip(QFileInfo(bestand).absoluteFilePath());
  return true;
}

void TMailVersturenDialoog::BestandenToevoegen() {
  // The queue is copied and emptied before the files are added, so a second call finds nothing and
  // no queued file is attached twice.
  const QStringList bestanden = ListOfFilesToAdd;
  ListOfFilesToAdd.clear();
  for (const QString& b : bestanden)
    BijlageToevoegen(b);
}

void TMailVersturenDialoog::Action_BestandInvoegenExecute() {
  TBROpenDialog kies(QString(), ocdtDefault, WoordSnelVertalen(QStringLiteral("Bestand invoegen")), true);
  if (!kies.Execute(false))
    return;
  // When fFiles is empty, the single fFileName is wrapped into a list of one, so both cases run
  // through the same loop.
  for (const QString& b : kies.fFiles.isEmpty() ? QStringList{kies.fFileName} : kies.fFiles)
    BijlageToevoegen(b);
}

void TMailVersturenDialoog::Action_BedrijfsbibliotheekInvoegenExecute() {
  const QString bestand = BedrijfsbibliotheekBestandKiezen();
  if (!bestand.isEmpty() && QFileInfo(bestand).isFile())
    BijlageToevoegen(bestand);
}

bool TMailVersturenDialoog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lvAttachments && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    QList<int> rijen;
    for (QListWidgetItem* item : lvAttachments->selectedItems())
      rijen << lvAttachments->row(item);
    // Rows are removed from high to low, because a removal moves the later rows up. With rows 1
    // and 3 selected, 3 goes first; starting with 1 would turn the old row 4 into row 3.
    std::sort(rijen.begin(), rijen.end(), std::greater<>());
    for (int r : rijen) {
      FBijlagen->Verwijderen(r);
      // takeItem hands the item over to the caller, so it has to be deleted here.
      delete lvAttachments->takeItem(r);
    }
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// --- bodies --------------------------------------------------------------------------------------

void TMailVersturenDialoog::IndelingTonen() {
  // Only the visible page changes. Neither body is converted or emptied, so switching to and fro
  // loses no text, but text typed in one does not appear in the other.
  LG_Tabs->setCurrentWidget(BarCombo_BerichtIndeling->currentIndex() == kOpgemaakt ? LG_Tabs_HTML : LG_Tabs_Text);
}

// Works on the plain body alone, which fits the place of the menu: its button stands on the page
// of the plain text.
void TMailVersturenDialoog::Action_Velden_Execute(int tag) {
  MailVeldInvoegen(*Memo_MessageTekst, tag);
}

// Puts the signature into both bodies, so it is there whichever format is sent: at the cursor in
// the plain one, at the end in the formatted one. It does not look for an earlier signature, so
// each call adds another.
void TMailVersturenDialoog::Action_HandtekeningExecute() {
  const QString handtekening = GeefWerknemerHandtekening();
  if (handtekening.isEmpty())
    return;
  Memo_MessageTekst->textCursor().insertText(handtekening);
  QTextCursor c(&OpgemaakteTekst().Doc());
  c.movePosition(QTextCursor::End);
  // Each line becomes a paragraph of its own, and the block inserted first separates the signature
  // from the text before it. A text split at the line feed may still carry a carriage return,
  // which is removed: "A\r\nB" gives the paragraphs "A" and "B".
  for (const QString& regel : handtekening.split(QLatin1Char('\n'))) {
    c.insertBlock();
    c.insertText(QString(regel).remove(QLatin1Char('\r')));
  }
  OpgemaakteTekstOpmaken();
}

void TMailVersturenDialoog::Action_HandtekeningInstellenExecute() {
  CreateDialogForm(WerknemersDialoog, true, false);
  if (!WerknemersDialoog)
    return;
  // Has to be set after the employee window is made and before it is shown, as the modal call at
  // the end returns only when that window is done.
  WerknemersDialoog->OpenSigantureTab = true;
  // The signature being set is the logged-in employee's own, the one this
  // window puts under the mail.
  if (DataMod_Ord && DataMod_Ord->Werknemers_Table && LoggedInEmployeeNumber >= 0) {
    TDataSet& w = *DataMod_Ord->Werknemers_Table;
    if (!w.Active())
      w.Open();
    // The table is searched only when it is empty or stands on another employee, so a row that is
    // already right is not disturbed.
    if (w.IsEmpty() || w.FieldByName(QStringLiteral("Nummer")).AsInteger() != LoggedInEmployeeNumber)
      w.Locate(QStringLiteral("Nummer"), {LoggedInEmployeeNumber});
  }
  ShowDialogModal(WerknemersDialoog, true);
}

QString TMailVersturenDialoog::Onderwerp() const {
  return Edit_Onderwerp->text();
}
void TMailVersturenDialoog::ZetOnderwerp(const QString& onderwerp) {
  Edit_Onderwerp->setText(onderwerp);
}
int TMailVersturenDialoog::BerichtIndeling() const {
  return BarCombo_BerichtIndeling->currentIndex() == kOpgemaakt ? kOpgemaakt : kPlatteTekst;
}
// Asking for the formatted body when its item has been removed from the box silently gives plain
// text, so a caller that must know the outcome should read BerichtIndeling afterwards.
void TMailVersturenDialoog::ZetBerichtIndeling(int indeling) {
  if (indeling == kOpgemaakt && BarCombo_BerichtIndeling->count() > 1)
    BarCombo_BerichtIndeling->setCurrentIndex(kOpgemaakt);
  else
    BarCombo_BerichtIndeling->setCurrentIndex(kPlatteTekst);
  IndelingTonen();
}
QString TMailVersturenDialoog::PlatteTekst() const {
  return Memo_MessageTekst->toPlainText();
}
void TMailVersturenDialoog::ZetPlatteTekst(const QString& tekst) {
  Memo_MessageTekst->setPlainText(tekst);
}
// Gives the live document of the editor, not a copy. Changes made through it appear on screen once
// OpgemaakteTekstOpmaken has asked for a repaint.
TRichDocument& TMailVersturenDialoog::OpgemaakteTekst() {
  return TRichViewFrame1->View()->Rich();
}
void TMailVersturenDialoog::OpgemaakteTekstOpmaken() {
  TRichViewFrame1->View()->viewport()->update();
}
bool TMailVersturenDialoog::OpgemaakteTabActief() const {
  return LG_Tabs->currentWidget() == LG_Tabs_HTML;
}

// --- show, activation, closing -------------------------------------------------------------------

void TMailVersturenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends this event at every show. The flag, set near the end of EersteActivering, keeps a
  // second show from adding the signature again and resetting the format.
  if (Activated)
    return;
  Action_HandtekeningExecute();
  EersteActivering();
}

void TMailVersturenDialoog::EersteActivering() {
  TBusyCursor bezig;
  if (GekozenMailEngine() == kEngineDesktop) {
    const rDesktopMailProgramma programma = DesktopMailProgrammaZoeken();
    if (!programma.beschikbaar) {
      PlaySystemSound(0);
      ShowMessageDialog(windowTitle(), 31058, QString(), QString(), kMsgWaarschuwing, 31059);
      Timer_Close->start();
    } else {
      StatusBar->showMessage(QStringLiteral("Default Client: ") + programma.naam);
      // The desktop's program takes plain text only.
      FEenvoudig = true;
      // Plain text is chosen before the formatted item is removed, so the box does not have to
      // pick a new current item itself. From here on ZetBerichtIndeling can only give plain text.
      BarCombo_BerichtIndeling->setCurrentIndex(kPlatteTekst);
      if (BarCombo_BerichtIndeling->count() > 1)
        BarCombo_BerichtIndeling->removeItem(kOpgemaakt);
    }
  } else {
    StatusBar->showMessage(QStringLiteral("Default Client: SMTP"));
    // With the Graph or SMTP engine the window starts on HTML, whatever format the box had before
    // the first show.
    BarCombo_BerichtIndeling->setCurrentIndex(kOpgemaakt);
  }
  IndelingTonen();
  BestandenToevoegen();
  if (FNieuwsbrief) {
    const QList<rMailOntvanger> leden = NieuwsbriefVragen(windowTitle());
    if (!leden.isEmpty()) {
      for (const rMailOntvanger& o : leden)
        RijToevoegen(*MemData_Aan, o);
      MemosBijwerken();
    }
  }
  Activated = true;
  // Runs after the newsletter members are added, so the focus goes to the subject when they have
  // filled the list, and to the Aan button when there is still nobody to mail.
  if (RecipientsPresent())
    Edit_Onderwerp->setFocus();
  else
    Button_Aan->setFocus();
}

void TMailVersturenDialoog::closeEvent(QCloseEvent* event) {
  Sluiten();
  QDialog::closeEvent(event);
}

// The flag goes up before the timer is stopped, so the timer's handler would do nothing even if it
// still ran. Files that were queued but not yet attached are dropped.
void TMailVersturenDialoog::Sluiten() {
  ClosingForm = true;
  Timer_Close->stop();
  ListOfFilesToAdd.clear();
}

// --- sending -------------------------------------------------------------------------------------

void TMailVersturenDialoog::SendMailWithoutPopup() {
  // Without a show there is no first activation, so the queued files are attached here. The
  // signature and the engine's choice of format stay out as well: the mail goes in plain text
  // unless the caller set the format. The sending itself can still put up messages.
  BestandenToevoegen();
  Action_VerzendenExecute();
}

void TMailVersturenDialoog::Action_VerzendenExecute() {
  const int rijen = MemData_Aan->RecordCount() + MemData_CC->RecordCount() + MemData_BCC->RecordCount();
  // The question comes from 11 recipients upward, counted over the three tables together, and only
  // if at least one kind of archiving is on.
  if ((CheckBox_Archiveren->isChecked() || CheckBox_BijlageArchiveren->isChecked()) && rijen > 10) {
    // One extra button: send without archiving this time.
    const QStringList keuzes{GeefBericht(QStringLiteral("31252"))};
    ShowMessageDialog(windowTitle(), 31250, QString::number(rijen), QString(), kMsgInformatie, -1, QString(), false, 0,
                      -1, -1, -1, -1, &keuzes);
    // Only the extra button, choice 101, changes something; with another answer the sending goes
    // on with archiving as it was. The boxes themselves are switched off, so they stay off when
    // the run cannot start and the user tries again.
    if (LastDialogChoice == 101) {
      CheckBox_Archiveren->setChecked(false);
      CheckBox_BijlageArchiveren->setChecked(false);
    }
  }
  // Both bodies go along and html tells which one is meant. The formatted one is a pointer into
  // this window's editor, so the window must live until the run has ended.
  rMailOpdracht opdracht;
  opdracht.aan = Ontvangers(0);
  opdracht.cc = Ontvangers(1);
  opdracht.bcc = Ontvangers(2);
  opdracht.onderwerp = Edit_Onderwerp->text();
  opdracht.html = BerichtIndeling() == kOpgemaakt;
  opdracht.platteTekst = Memo_MessageTekst->toPlainText();
  opdracht.opgemaakt = &OpgemaakteTekst();
  opdracht.bijlagen = FBijlagen->Lijst();
  opdracht.archiveren = CheckBox_Archiveren->isChecked();
  opdracht.bijlageArchiveren = CheckBox_BijlageArchiveren->isChecked();
  opdracht.nieuwsbrief = FNieuwsbrief;
  opdracht.voorLeveranciers = ForSuppliers;
  opdracht.leverancier = SupplierID;
  opdracht.mailType = MailType;
  opdracht.links = rMailLinkContext{DownloadfilesList, BaseURL};
  const int engineKeuze = GekozenMailEngine();
  // The number of mails follows from the planned passes, not from the number of recipients: passes
  // of 3 and 2 mails make 5. A refusal returns before an engine is made, with the window still
  // open.
  if (engineKeuze == kEngineDesktop) {
    int mails = 0;
    for (const rMailPas& p : MailPassenPlannen(opdracht.aan, opdracht.cc, opdracht.bcc))
      mails += static_cast<int>(p.mails.size());
    if (!DesktopMailsToestaan(mails, windowTitle()))
      return;
  }
  std::unique_ptr<IMailEngine> engine = MaakGekozenMailEngine();
  TVensterVoortgang voortgang;
  TVensterKlok klok;
  {
    // The inner block makes the progress window disappear before a message about the outcome is
    // shown. TVensterVoortgang writes through the global progress functions, so this object has to
    // exist during the run.
    TVordering vordering(-1, QString(), QString(), true, QStringLiteral("Sending"), 0, true);
    FUitkomst = MailRunUitvoeren(opdracht, *engine, voortgang, klok);
  }
  if (!FUitkomst.gestart) {
    // Nothing went: the window stays open for another try. The engine's
    // text says why ("Cannot authenticate: ..." for the server's refusal).
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, FUitkomst.startFout);
    return;
  }
  // Once the run has started the window closes, also when some mails failed, and those are
  // reported first. The tables still hold all recipients, so a second try from the same window
  // would mail everyone again.
  MisluktRapporteren(windowTitle(), FUitkomst);
  accept();
}

// voorbereiden runs between making and showing, because the first show takes in the queued files
// and sets the focus by the recipients present. The window is freed afterwards, so voorbereiden
// must not keep the reference. A window that could not be made gives 0, the same value as
// QDialog::Rejected.
int MailVensterTonen(const std::function<void(TMailVersturenDialoog&)>& voorbereiden) {
  CreateDialogForm(MailVersturenDialoog, /*freeAfter=*/true, /*ownedByApplication=*/false);
  if (!MailVersturenDialoog)
    return 0;
  if (voorbereiden)
    voorbereiden(*MailVersturenDialoog);
  return ShowDialogModal(MailVersturenDialoog, /*freeAfter=*/true);
}

void MailZonderVensterVersturen(const std::function<void(TMailVersturenDialoog&)>& voorbereiden) {
  CreateDialogForm(MailVersturenDialoog, /*freeAfter=*/true, /*ownedByApplication=*/false);
  if (!MailVersturenDialoog)
    return;
  // Takes ownership, since no modal call frees the window here. It is destroyed on leaving the
  // function, also by an exception, and its destructor resets the global pointers. The outcome of
  // the run goes with it; the caller gets nothing back.
  std::unique_ptr<TMailVersturenDialoog> venster(MailVersturenDialoog);
  if (voorbereiden)
    voorbereiden(*venster);
  venster->SendMailWithoutPopup();
}

}  // namespace brevanto
