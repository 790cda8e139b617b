/*
 * Builds and runs the window in which an administration's employees are listed, edited, given
 * rights and given barcodes. Its input fields are linked through velden_ to the data module's
 * shared Werknemers table, so typing goes to that table's current record and not to a copy held
 * here. Bewaren posts a pending edit and is the gate for commands that leave the record: another
 * row, a new employee, barcode generation, mail and closing stop when it returns false. Bijwerken
 * derives the state of buttons, check boxes and the selected row from the table. A single-shot
 * timer lets the task list follow the current employee through TakenBeperken.
 */
#include "data/administrations/D_Werknemers.h"

#include "data/administrations/D_WachtwoordWijzigen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/administrations/U_Modules.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_files.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DataControls.h"
#include "relations/U_RelatieVensters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace brevanto {

// The window registered for callers; the destructor clears it, so it does not outlive the object
// it points to.
TWerknemersDialoog* WerknemersDialoog = nullptr;

namespace {

// The settings key under which the scan-app password is protected: it binds
// the protected value to this column, so that it decrypts nowhere else.
const QString kScanAppSleutel = QStringLiteral("werknemers.scanappwachtwoord");

// The captions of the rights, in the order of the kinds.
constexpr const char* kRechtCaptions[kAantalUserRights] = {
    "Beheerdersrechten (Gebruikersrechten wijzigen, database beheer, enz.)",
    "Alleen de kassafunctionaliteit tonen",
    "Inkoopprijzen bekijken/wijzigen",
    "Raamwerk && Template publiceren",
    "Berekeningsformulieren standaard mee publiceren",
    "Financi\u00eble rapportage",
    "Voorraden muteren",
    "Voorraden verplaatsen",
    "Voorraadrapportages",
    "Picklijsten afdrukken vanuit de kassa",
};

// The rights tabs and the kinds each one holds.
struct rRechtenTab {
  // UTF-8 text, because of the accented letters; it must go through QString::fromUtf8 when shown.
  const char* caption;
  // Kinds in display order; they serve as indexes into chkRechten.
  QList<tUserRightTypes> rechten;
};
// The table is built once, on the first call. The ten kinds occur here exactly once: a new kind
// must be added here as well as to kRechtCaptions, otherwise its check box stays a loose child of
// the window, outside the tab pages.
const QList<rRechtenTab>& RechtenTabs() {
  static const QList<rRechtenTab> tabs = {
      {"Beheer", {urtAdministrator}},
      {"Kassa", {urtOnlyPOS, urtPospicklists}},
      {"Inkopen", {urtPurchasesViewEditPrices}},
      {"Financi\u00eble rapportage", {urtFinancereports}},
      {"Webwinkel", {urtPubFrameworkT, urtPubCalcforms}},
      {"Voorraden", {urtStockmutate, urtStocklocationmutate, urtStockreports}},
  };
  return tabs;
}

// The parent owns the button; the object name is the one it can be found by with findChild.
QPushButton* Knop(const QString& caption, QWidget* ouder, const QString& naam) {
  auto* knop = new QPushButton(caption, ouder);
  knop->setObjectName(naam);
  return knop;
}

// Makes a captioned line edit as the next row of the form, so the order of the calls is the order
// on the screen. Linking it to a table field is done separately, through velden_.
QLineEdit* Veld(QFormLayout* layout, QWidget* ouder, const QString& caption, const QString& naam) {
  auto* edit = new QLineEdit(ouder);
  edit->setObjectName(naam);
  layout->addRow(new QLabel(caption, ouder), edit);
  return edit;
}

// True while the record has changes that are not posted yet, for an existing or a new record; a
// missing table counts as not being edited.
bool Bewerkt(const TMBTable* tabel) {
  return tabel != nullptr && (tabel->State() == dsEdit || tabel->State() == dsInsert);
}

}  // namespace

// The order of the steps matters: the table is opened before its model is made, the widgets exist
// before velden_ links them, and the signals are connected after that. The closing Bijwerken
// brings the buttons in line with the first record.
TWerknemersDialoog::TWerknemersDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("WerknemersDialoog"));
  setWindowTitle(QStringLiteral("Werknemers"));
  // Without the data module both tables stay null and the window still builds, empty; that is why
  // the methods below test the pointers.
  if (DataMod_Ord != nullptr) {
    werknemers_ = DataMod_Ord->Werknemers_Table;
    taken_ = DataMod_Ord->Taken_Table;
  }
  if (werknemers_ != nullptr && !werknemers_->Active())
    werknemers_->Open();

  // --- commands
  btnNieuw = Knop(QStringLiteral("&Nieuw"), this, QStringLiteral("btnNieuw"));
  btnVerwijderen = Knop(QStringLiteral("&Verwijderen"), this, QStringLiteral("btnVerwijderen"));
  btnOngedaanMaken = Knop(QStringLiteral("&Ongedaan maken"), this, QStringLiteral("btnOngedaanMaken"));
  btnBarcodesGenereren = Knop(QStringLiteral("&Barcodes genereren"), this, QStringLiteral("btnBarcodesGenereren"));
  btnEmailOpstellen = Knop(QStringLiteral("&E-mail opstellen"), this, QStringLiteral("btnEmailOpstellen"));
  btnTaken = Knop(QStringLiteral("&Taken"), this, QStringLiteral("btnTaken"));
  btnSluiten = Knop(QStringLiteral("&Sluiten"), this, QStringLiteral("btnSluiten"));
  auto* commando = new QHBoxLayout;
  for (QPushButton* knop :
       {btnNieuw, btnVerwijderen, btnOngedaanMaken, btnBarcodesGenereren, btnEmailOpstellen, btnTaken})
    commando->addWidget(knop);
  commando->addStretch();
  commando->addWidget(btnSluiten);

  // --- the list
  Grid = new QTableView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  if (werknemers_ != nullptr) {
    // The model offers a column for the table's fields; the grid hides all but Trefwoord, Naam and
    // Functie. Names are compared in lower case, so the capitals used in the database make no
    // difference, and a column without a field is hidden too.
    model_ = new TDataSetModel(werknemers_, this);
    Grid->setModel(model_);
    for (int kolom = 0; kolom < model_->columnCount(); ++kolom) {
      const TField* veld = model_->FieldOfColumn(kolom);
      const QString naam = veld != nullptr ? veld->FieldName().toLower() : QString();
      Grid->setColumnHidden(kolom, naam != QLatin1String("trefwoord") && naam != QLatin1String("naam") &&
                                       naam != QLatin1String("functie"));
    }
  }

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));

  // --- "Algemeen"
  TabAlgemeen = new QWidget(PageControl);
  auto* algemeen = new QFormLayout(TabAlgemeen);
  edtTrefwoord = Veld(algemeen, TabAlgemeen, QStringLiteral("Trefwoord"), QStringLiteral("edtTrefwoord"));
  QLineEdit* edtVoorletters =
      Veld(algemeen, TabAlgemeen, QStringLiteral("Voorletters"), QStringLiteral("edtVoorletters"));
  edtNaam = Veld(algemeen, TabAlgemeen, QStringLiteral("Naam"), QStringLiteral("edtNaam"));
  QLineEdit* edtFunctie = Veld(algemeen, TabAlgemeen, QStringLiteral("Functie"), QStringLiteral("edtFunctie"));
  QLineEdit* edtStraat =
      Veld(algemeen, TabAlgemeen, QStringLiteral("Straat + nummer"), QStringLiteral("edtStraatNummer"));
  QLineEdit* edtPostcode = Veld(algemeen, TabAlgemeen, QStringLiteral("Postcode"), QStringLiteral("edtPostcode"));
  QLineEdit* edtPlaats = Veld(algemeen, TabAlgemeen, QStringLiteral("Plaats"), QStringLiteral("edtPlaats"));
  auto* cbLand = new QComboBox(TabAlgemeen);
  cbLand->setObjectName(QStringLiteral("cbLand"));
  algemeen->addRow(new QLabel(QStringLiteral("Land"), TabAlgemeen), cbLand);
  QLineEdit* edtTelefoon = Veld(algemeen, TabAlgemeen, QStringLiteral("Telefoon"), QStringLiteral("edtTelefoon"));
  QLineEdit* edtMobiel =
      Veld(algemeen, TabAlgemeen, QStringLiteral("Mobiele telefoon"), QStringLiteral("edtMobieleTelefoon"));
  QLineEdit* edtFax = Veld(algemeen, TabAlgemeen, QStringLiteral("Fax"), QStringLiteral("edtFax"));
  edtEmail = Veld(algemeen, TabAlgemeen, QStringLiteral("E-mail"), QStringLiteral("edtEmail"));
  QLineEdit* edtSociaal =
      Veld(algemeen, TabAlgemeen, QStringLiteral("Sociaal nummer"), QStringLiteral("edtSociaalnummer"));
  QLineEdit* edtRekening =
      Veld(algemeen, TabAlgemeen, QStringLiteral("Rekeningnummer"), QStringLiteral("edtRekeningnr"));
  auto* edtGeboorte = new QDateEdit(TabAlgemeen);
  edtGeboorte->setObjectName(QStringLiteral("edtGeboorteDatum"));
  edtGeboorte->setCalendarPopup(true);
  // Replaces Qt's own lower limit of 1752, so a birth date before 1900 cannot be entered.
  edtGeboorte->setMinimumDate(QDate(1900, 1, 1));
  algemeen->addRow(new QLabel(QStringLiteral("Geboortedatum"), TabAlgemeen), edtGeboorte);
  auto* memBijzonderheden = new QPlainTextEdit(TabAlgemeen);
  memBijzonderheden->setObjectName(QStringLiteral("memBijzonderheden"));
  algemeen->addRow(new QLabel(QStringLiteral("Bijzonderheden"), TabAlgemeen), memBijzonderheden);
  edtBarcode = new QLineEdit(TabAlgemeen);
  edtBarcode->setObjectName(QStringLiteral("edtBarcode"));
  edtBarcode->setReadOnly(true);  // made or removed by the commands only
  btnBarcodeVerwijderen = Knop(QStringLiteral("Verwijderen"), TabAlgemeen, QStringLiteral("btnBarcodeVerwijderen"));
  auto* barcode = new QHBoxLayout;
  barcode->addWidget(edtBarcode);
  barcode->addWidget(btnBarcodeVerwijderen);
  algemeen->addRow(new QLabel(QStringLiteral("Barcode"), TabAlgemeen), barcode);
  PageControl->addTab(TabAlgemeen, QStringLiteral("Algemeen"));

  // --- "Taken"
  TabTaken = new QWidget(PageControl);
  auto* takenLayout = new QVBoxLayout(TabTaken);
  GridTaken = new QTableView(TabTaken);
  GridTaken->setObjectName(QStringLiteral("GridTaken"));
  GridTaken->setEditTriggers(QAbstractItemView::NoEditTriggers);
  takenLayout->addWidget(GridTaken);
  PageControl->addTab(TabTaken, QStringLiteral("Taken"));

  // --- the login tab
  TabInloggen = new QWidget(PageControl);
  auto* inloggenLayout = new QVBoxLayout(TabInloggen);
  chkInloggen = new QCheckBox(QStringLiteral("Inlogrechten als gebruiker van het programma"), TabInloggen);
  chkInloggen->setObjectName(QStringLiteral("chkInloggen"));
  inloggenLayout->addWidget(chkInloggen);
  PageControlInloggen = new QTabWidget(TabInloggen);
  PageControlInloggen->setObjectName(QStringLiteral("PageControlInloggen"));
  inloggenLayout->addWidget(PageControlInloggen);
  inloggenLayout->addWidget(new QLabel(QStringLiteral("Een werknemer dient opnieuw in te loggen om ervoor te zorgen "
                                                      "dat de gezette rechten ook daadwerkelijk effect hebben."),
                                       TabInloggen));

  TabAccount = new QWidget(PageControlInloggen);
  auto* account = new QFormLayout(TabAccount);
  edtInlognaam = new QLineEdit(TabAccount);
  edtInlognaam->setObjectName(QStringLiteral("edtInlognaam"));
  // Read-only because a login name has to pass the check for use by another employee, which
  // InlognaamWijzigenClick does.
  edtInlognaam->setReadOnly(true);
  btnInlognaamWijzigen = Knop(QStringLiteral("Wijzigen"), TabAccount, QStringLiteral("btnInlognaamWijzigen"));
  auto* naamRij = new QHBoxLayout;
  naamRij->addWidget(edtInlognaam);
  naamRij->addWidget(btnInlognaamWijzigen);
  account->addRow(new QLabel(QStringLiteral("Inlognaam"), TabAccount), naamRij);
  edtInlogww = new QLineEdit(TabAccount);
  edtInlogww->setObjectName(QStringLiteral("edtInlogww"));
  // This field is linked to the stored, protected form of the password. Typing here would store
  // plain text in its place, so the change goes through WachtwoordWijzigenClick.
  edtInlogww->setReadOnly(true);
  edtInlogww->setEchoMode(QLineEdit::Password);
  btnWachtwoordWijzigen = Knop(QStringLiteral("Wijzigen"), TabAccount, QStringLiteral("btnWachtwoordWijzigen"));
  auto* wwRij = new QHBoxLayout;
  wwRij->addWidget(edtInlogww);
  wwRij->addWidget(btnWachtwoordWijzigen);
  account->addRow(new QLabel(QStringLiteral("Wachtwoord"), TabAccount), wwRij);
  chkSidAutologin = new QCheckBox(QStringLiteral("Gekoppeld aan Windows-account (Single sign-on)"), TabAccount);
  chkSidAutologin->setObjectName(QStringLiteral("chkSidAutologin"));
  chkSidAutologin->setToolTip(
      QStringLiteral("Het koppelen gebeurt bij het inloggen; hier kan de koppeling alleen worden uitgezet."));
  account->addRow(chkSidAutologin);
  chkBarcodeLogin = new QCheckBox(
      QStringLiteral("Automatisch inloggen met behulp van barcode (Wachtwoord hoeft niet ingevoerd te worden)"),
      TabAccount);
  chkBarcodeLogin->setObjectName(QStringLiteral("chkBarcodeLogin"));
  account->addRow(chkBarcodeLogin);
  grpScanApp = new QGroupBox(TabAccount);
  grpScanApp->setObjectName(QStringLiteral("grpScanApp"));
  auto* scanApp = new QFormLayout(grpScanApp);
  chkInlogScanApp = new QCheckBox(QStringLiteral("Toegang tot de scan-app"), grpScanApp);
  chkInlogScanApp->setObjectName(QStringLiteral("chkInlogScanApp"));
  scanApp->addRow(chkInlogScanApp);
  edtScanAppWachtwoord = new QLineEdit(grpScanApp);
  edtScanAppWachtwoord->setObjectName(QStringLiteral("edtScanAppWachtwoord"));
  edtScanAppWachtwoord->setEchoMode(QLineEdit::Password);
  btnScanAppTonen = Knop(QStringLiteral("Tonen"), grpScanApp, QStringLiteral("btnScanAppTonen"));
  // Checkable, so that the button stays down while the password is readable; its toggled signal
  // switches the echo mode.
  btnScanAppTonen->setCheckable(true);
  auto* scanRij = new QHBoxLayout;
  scanRij->addWidget(edtScanAppWachtwoord);
  scanRij->addWidget(btnScanAppTonen);
  scanApp->addRow(new QLabel(QStringLiteral("Wachtwoord"), grpScanApp), scanRij);
  account->addRow(grpScanApp);
  PageControlInloggen->addTab(TabAccount, QStringLiteral("Account"));

  // The boxes are made in the order of the kinds, so that chkRechten[kind] is the box of that kind
  // here, in Bijwerken and when the fields are linked. The window is only their first parent; the
  // next loop moves them to their tab pages.
  for (int kind = 0; kind < kAantalUserRights; ++kind) {
    auto* box = new QCheckBox(QString::fromUtf8(kRechtCaptions[kind]), this);
    box->setObjectName(QStringLiteral("chk_") + UserRightColumn(static_cast<tUserRightTypes>(kind)));
    chkRechten << box;
  }
  for (const rRechtenTab& tab : RechtenTabs()) {
    auto* pagina = new QWidget(PageControlInloggen);
    auto* layout = new QVBoxLayout(pagina);
    for (tUserRightTypes recht : tab.rechten) {
      // This right gets a group box of its own, so that it can be hidden as a whole when the
      // calculation forms are switched off, while the other right on the same tab stays visible.
      if (recht == urtPubCalcforms) {
        grpCalcForms = new QGroupBox(pagina);
        grpCalcForms->setObjectName(QStringLiteral("grpCalcForms"));
        auto* groep = new QVBoxLayout(grpCalcForms);
        chkRechten[recht]->setParent(grpCalcForms);
        groep->addWidget(chkRechten[recht]);
        layout->addWidget(grpCalcForms);
      } else {
        chkRechten[recht]->setParent(pagina);
        layout->addWidget(chkRechten[recht]);
      }
    }
    layout->addStretch();
    PageControlInloggen->addTab(pagina, QString::fromUtf8(tab.caption));
  }
  PageControl->addTab(TabInloggen, QStringLiteral("Inloggen"));

  // --- the signature
  TabHandtekening = new QWidget(PageControl);
  auto* handtekening = new QVBoxLayout(TabHandtekening);
  memHandtekening = new QPlainTextEdit(TabHandtekening);
  memHandtekening->setObjectName(QStringLiteral("memHandtekening"));
  handtekening->addWidget(memHandtekening);
  PageControl->addTab(TabHandtekening, QStringLiteral("Handtekening"));

  auto* midden = new QHBoxLayout;
  midden->addWidget(Grid, 1);
  midden->addWidget(PageControl, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(commando);
  layout->addLayout(midden);

  // --- the countries of the currencies table
  cbLand->addItem(QString());
  {
    // The query lives in this block only and is gone before the fields are linked. A database
    // error halfway keeps the countries added so far, after the empty first entry that stands for
    // no country.
    TMBQuery landen;
    landen.SetSQL(QStringLiteral("SELECT DISTINCT Land FROM Valuta WHERE Land IS NOT NULL ORDER BY Land"));
    try {
      landen.Open();
      for (landen.First(); landen.Active() && !landen.Eof(); landen.Next())
        cbLand->addItem(landen.FieldByName(QStringLiteral("Land")).AsString());
    } catch (const EDatabaseError&) {
      // Without the list the country stays as it is.
    }
  }

  // --- the fields
  velden_ = new TDataControls(werknemers_, this);
  velden_->Koppelen(edtTrefwoord, QStringLiteral("Trefwoord"), true);
  velden_->Koppelen(edtVoorletters, QStringLiteral("Voorletters"));
  velden_->Koppelen(edtNaam, QStringLiteral("Naam"));
  velden_->Koppelen(edtFunctie, QStringLiteral("Functie"));
  velden_->Koppelen(edtStraat, QStringLiteral("StraatNummer"));
  velden_->Koppelen(edtPostcode, QStringLiteral("Postcode"));
  velden_->Koppelen(edtPlaats, QStringLiteral("Plaats"));
  velden_->Koppelen(cbLand, QStringLiteral("Land"));
  velden_->Koppelen(edtTelefoon, QStringLiteral("Telefoon"));
  velden_->Koppelen(edtMobiel, QStringLiteral("MobieleTelefoon"));
  velden_->Koppelen(edtFax, QStringLiteral("Fax"));
  velden_->Koppelen(edtEmail, QStringLiteral("Email"));
  velden_->Koppelen(edtSociaal, QStringLiteral("Sociaalnummer"));
  velden_->Koppelen(edtRekening, QStringLiteral("Rekeningnr"));
  velden_->Koppelen(edtGeboorte, QStringLiteral("GeboorteDatum"));
  velden_->Koppelen(memBijzonderheden, QStringLiteral("Bijzonderheden"));
  velden_->Koppelen(edtBarcode, QStringLiteral("Barcode"));
  velden_->Koppelen(chkInloggen, QStringLiteral("Inloggen"));
  velden_->Koppelen(edtInlognaam, QStringLiteral("Inlognaam"));
  velden_->Koppelen(edtInlogww, QStringLiteral("Inlogww"));
  velden_->Koppelen(chkSidAutologin, QStringLiteral("sid_autologin"));
  velden_->Koppelen(chkBarcodeLogin, QStringLiteral("ur_barcodelogin"));
  velden_->Koppelen(chkInlogScanApp, QStringLiteral("inlogscanapp"));
  // The scan-app password is the one field linked with two conversions: it is decrypted on the way
  // to the edit and protected again on the way to the table. Both must use the same folder and the
  // same settings key, or a stored password could no longer be read back.
  velden_->Koppelen(
      edtScanAppWachtwoord, QStringLiteral("scanappwachtwoord"),
      [this](const QString& opgeslagen) {
        // The folder is asked for at each conversion and not remembered when the window is built.
        return GeheimOntsleutelen(AdminMapVoorGeheim(), kScanAppSleutel, opgeslagen);
      },
      [this](const QString& getypt) { return GeheimBeschermen(AdminMapVoorGeheim(), kScanAppSleutel, getypt); });
  // UserRightColumn supplies the table column of a kind, so the order of the columns in the table
  // does not matter here.
  for (int kind = 0; kind < kAantalUserRights; ++kind)
    velden_->Koppelen(chkRechten[kind], UserRightColumn(static_cast<tUserRightTypes>(kind)));
  velden_->Koppelen(memHandtekening, QStringLiteral("Handtekening"));
  velden_->NaVernieuwen = [this] { Bijwerken(); };
  // Follows the typing itself, so that the mail button is enabled or disabled before the address
  // has been posted.
  connect(edtEmail, &QLineEdit::textChanged, this, [this] { Bijwerken(); });

  // Shown only where the settings switch them on.
  grpCalcForms->setVisible(GetWShop_ArtCalcForms());
  // Read while the window is being built, like the setting above it: a change of these settings
  // shows in a newly made window only.
  grpScanApp->setVisible(InstellingNrOphalen(tInstellingNr::API_ScanApp, QString(), false));

  // --- the tasks of the current employee, following it half a second after a move
  TimerTaken = new QTimer(this);
  // One start gives one timeout; Bijwerken starts the timer again when the employee has changed.
  TimerTaken->setSingleShot(true);
  TimerTaken->setInterval(500);
  connect(TimerTaken, &QTimer::timeout, this, &TWerknemersDialoog::TakenBeperken);
  if (taken_ != nullptr) {
    if (!taken_->Active())
      taken_->Open();
    // The index must be chosen before TakenBeperken sets a range, since the range's values apply
    // to the fields of the current index. Limiting before the model is made lets the grid begin
    // with one employee's tasks.
    taken_->SetIndexName(QStringLiteral("WerknemerSignaleren"));
    TakenBeperken();
    takenModel_ = new TDataSetModel(taken_, this);
    GridTaken->setModel(takenModel_);
  }

  connect(btnNieuw, &QPushButton::clicked, this, &TWerknemersDialoog::NieuwClick);
  connect(btnVerwijderen, &QPushButton::clicked, this, &TWerknemersDialoog::VerwijderenClick);
  connect(btnOngedaanMaken, &QPushButton::clicked, this, &TWerknemersDialoog::OngedaanMakenClick);
  connect(btnSluiten, &QPushButton::clicked, this, &TWerknemersDialoog::SluitenClick);
  connect(btnBarcodeVerwijderen, &QPushButton::clicked, this, &TWerknemersDialoog::BarcodeVerwijderenClick);
  connect(btnBarcodesGenereren, &QPushButton::clicked, this, &TWerknemersDialoog::BarcodesGenererenClick);
  connect(btnEmailOpstellen, &QPushButton::clicked, this, &TWerknemersDialoog::EmailOpstellenClick);
  connect(btnTaken, &QPushButton::clicked, this, &TWerknemersDialoog::TakenClick);
  connect(btnInlognaamWijzigen, &QPushButton::clicked, this, &TWerknemersDialoog::InlognaamWijzigenClick);
  connect(btnWachtwoordWijzigen, &QPushButton::clicked, this, &TWerknemersDialoog::WachtwoordWijzigenClick);
  connect(btnScanAppTonen, &QPushButton::toggled, this,
          [this](bool tonen) { edtScanAppWachtwoord->setEchoMode(tonen ? QLineEdit::Normal : QLineEdit::Password); });
  // This comes after setModel, because that call gives the grid the selection model whose signal
  // is used here.
  if (model_ != nullptr)
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& huidig) {
      // The row the table is already on needs no move; this also ends the round trip when the
      // table's own move comes back as a selection change.
      if (!huidig.isValid() || huidig.row() == model_->CurrentRow())
        return;
      // A refused post keeps the table on the old record while the grid already points to the
      // clicked row; Bijwerken puts the selection back, so that list and fields show the same
      // employee.
      if (!Bewaren()) {
        Bijwerken();
        return;
      }
      model_->SelectRow(huidig.row());
    });
  Bijwerken();
}

TWerknemersDialoog::~TWerknemersDialoog() {
  // A different window may have been registered meanwhile; its pointer is left alone.
  if (WerknemersDialoog == this)
    WerknemersDialoog = nullptr;
}

// The folder of the open administration, which takes part in protecting and reading the scan-app
// password.
QString TWerknemersDialoog::AdminMapVoorGeheim() const {
  return AdminFolderExpanded();
}

void TWerknemersDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The starting tabs are chosen anew at each showing, so a window that is shown again does not
  // reopen on the tab that was left.
  PageControl->setCurrentWidget(OpenSigantureTab ? TabHandtekening : TabAlgemeen);
  PageControlInloggen->setCurrentWidget(TabAccount);
  // The tab with login data and rights is there for an administrator only. It is decided at each
  // showing, so a switch of employee takes effect the next time the window is shown.
  PageControl->setTabVisible(PageControl->indexOf(TabInloggen), brModulesEnRechten().ur_Administrator());
  edtTrefwoord->setFocus();
  Bijwerken();
}

// Derives the state of the controls from the table and the check boxes and changes no data, so it
// may be called at any moment, also without a table.
void TWerknemersDialoog::Bijwerken() {
  const bool actief = werknemers_ != nullptr && werknemers_->Active();
  const bool bewerkt = Bewerkt(werknemers_);
  // A first employee being inserted into an empty table counts as a record too, hence the test for
  // editing beside the one for an empty table.
  const bool metRecord = actief && (bewerkt || !werknemers_->IsEmpty());
  PageControlInloggen->setVisible(chkInloggen->isChecked());
  edtScanAppWachtwoord->setEnabled(chkInlogScanApp->isChecked());
  btnScanAppTonen->setEnabled(chkInlogScanApp->isChecked());
  // Publishing calculation forms depends on the right to publish the framework. Only the box is
  // disabled; a mark already in it stays.
  chkRechten[urtPubCalcforms]->setEnabled(chkRechten[urtPubFrameworkT]->isChecked());
  // Linking to the account is done at login; here it can only be undone.
  chkSidAutologin->setEnabled(chkSidAutologin->isChecked());
  btnOngedaanMaken->setEnabled(bewerkt);
  btnVerwijderen->setEnabled(metRecord);
  btnBarcodeVerwijderen->setEnabled(metRecord);
  btnInlognaamWijzigen->setEnabled(metRecord);
  btnWachtwoordWijzigen->setEnabled(metRecord);
  btnEmailOpstellen->setEnabled(metRecord && !edtEmail->text().trimmed().isEmpty());
  if (model_ != nullptr) {
    const int rij = model_->CurrentRow();
    if (rij >= 0 && Grid->currentIndex().row() != rij) {
      // Without the blocker, selecting the row would run the handler of currentRowChanged, which
      // posts a pending edit and moves the table: a mere refresh would then save data.
      QSignalBlocker stil(Grid->selectionModel());
      Grid->selectRow(rij);
    }
  }
  // The tasks wait while a record is being edited. A running timer is not restarted: going from
  // employee 3 to 5 and on to 8 within half a second gives one timeout, and TakenBeperken then
  // reads 8 from the table.
  if (actief && !werknemers_->IsEmpty() && !bewerkt) {
    const int nummer = werknemers_->FieldByName(QStringLiteral("Nummer")).AsInteger();
    if (nummer != takenVan_ && !TimerTaken->isActive())
      TimerTaken->start();
  }
}

// Limits the task table to the current employee by a range whose two ends are equal: for employee
// 7 it runs from 7 to 7.
void TWerknemersDialoog::TakenBeperken() {
  if (taken_ == nullptr || !taken_->Active())
    return;
  // Stands for no current employee: the range then asks for the tasks of number -1 instead of
  // leaving the previous employee's tasks in view.
  int nummer = -1;
  if (werknemers_ != nullptr && werknemers_->Active() && !werknemers_->IsEmpty())
    nummer = werknemers_->FieldByName(QStringLiteral("Nummer")).AsInteger();
  // Remembered so that Bijwerken starts the timer only for a different employee.
  takenVan_ = nummer;
  taken_->SetRange({TDbValue(nummer)}, {TDbValue(nummer)});
}

// Posts a pending edit. True means that nothing is left unposted, also when there was nothing to
// post, and the caller may leave the record; on false it must stop, because the edit is still
// open. Errors other than EAbort go on to the caller.
bool TWerknemersDialoog::Bewaren() {
  if (!Bewerkt(werknemers_))
    return true;
  try {
    werknemers_->Post();
  } catch (const EAbort&) {
    return false;  // refused; the user was told
  }
  // The state is asked again, so that a post that ended without an exception but left the record
  // in edit does not count as saved.
  return !Bewerkt(werknemers_);
}

void TWerknemersDialoog::NieuwClick() {
  if (werknemers_ == nullptr || !Bewaren())
    return;
  // The tab is switched first, because the keyword field can only take the focus on a visible
  // page.
  PageControl->setCurrentWidget(TabAlgemeen);
  edtTrefwoord->setFocus();
  werknemers_->Insert();
}

void TWerknemersDialoog::VerwijderenClick() {
  if (werknemers_ == nullptr || !werknemers_->Active())
    return;
  try {
    // A new record is not in the table yet, so it is dropped by cancelling; an existing one is
    // deleted, even while it is being edited.
    if (werknemers_->State() == dsInsert)
      werknemers_->Cancel();
    else if (!werknemers_->IsEmpty())
      werknemers_->Delete();
  } catch (const EAbort&) {
    // Refused or not confirmed; the user has seen why.
  }
  // Needed after a refusal as well, so that the buttons match the record that is still there.
  Bijwerken();
}

void TWerknemersDialoog::OngedaanMakenClick() {
  if (Bewerkt(werknemers_))
    werknemers_->Cancel();
}

void TWerknemersDialoog::SluitenClick() {
  // Goes through done below, so this button saves as well; the result is Rejected even when
  // changes were posted.
  done(QDialog::Rejected);
}

// The single way out: Escape and the close button of the title bar arrive here too, through
// QDialog::reject.
void TWerknemersDialoog::done(int result) {
  // Closing posts a pending edit; a refused one keeps the window open, so that
  // nothing typed is lost.
  if (!Bewaren())
    return;
  // The timer stops before the range is lifted, or a late timeout would limit the task table
  // again. That table belongs to the data module, so a range left on it would also hold for its
  // other users.
  TimerTaken->stop();
  if (taken_ != nullptr && taken_->Active())
    taken_->CancelRange();
  QDialog::done(result);
}

void TWerknemersDialoog::BarcodeVerwijderenClick() {
  // An empty table is refused unless its first employee is being inserted; the login name and the
  // password use the same test.
  if (werknemers_ == nullptr || !werknemers_->Active() || (werknemers_->IsEmpty() && !Bewerkt(werknemers_)))
    return;
  if (!Bewerkt(werknemers_))
    werknemers_->Edit();
  werknemers_->FieldByName(QStringLiteral("Barcode")).SetAsString(QString());
  // Posts the whole record, so other changes that were pending are saved along with the removal.
  // After a refusal the record stays in edit with the barcode cleared, and can still be undone.
  Bewaren();
}

void TWerknemersDialoog::BarcodesGenererenClick() {
  if (werknemers_ == nullptr || !werknemers_->Active())
    return;
  if (ShowMessageDialog(windowTitle(), 7020, QString(), QString(), kMsgJaNee) != kMrYes)
    return;
  // The loop below moves through the table, so a pending edit has to be settled first.
  if (!Bewaren())
    return;
  TVordering vordering(7014);
  const QString begin = GetBarcoding_Employee_FirstNumbers();
  // Remembers the user's employee; with the controls disabled the window does not follow the loop
  // from record to record.
  const TBookmark terug = werknemers_->GetBookmark();
  werknemers_->DisableControls();
  try {
    const qint64 aantal = werknemers_->RecordCount();
    qint64 positie = 0;
    for (werknemers_->First(); !werknemers_->Eof(); werknemers_->Next()) {
      ++positie;
      // An existing barcode is kept, so cards already in use go on working and the command can be
      // repeated for new employees.
      if (werknemers_->FieldByName(QStringLiteral("Barcode")).AsString().isEmpty()) {
        // The code is the configured prefix plus the employee number, filled up to 12 characters
        // at random. With prefix 29 and number 7 it starts as 297 and gets 9 more. A start of 12
        // characters or longer is used as it is, without being cut.
        QString code = begin + QString::number(werknemers_->FieldByName(QStringLiteral("Nummer")).AsInteger());
        if (code.size() < 12)
          code += RandomString(12 - static_cast<int>(code.size()), true);
        werknemers_->Edit();
        werknemers_->FieldByName(QStringLiteral("Barcode")).SetAsString(code);
        // Posted one employee at a time: when a later one is refused, the barcodes made before it
        // remain.
        werknemers_->Post();
      }
      // Skipped employees count as progress too: the third of 4 gives 100 / 4 * 3 = 75. The test
      // guards the division against a record count of zero.
      if (aantal > 0)
        VorderingZetten(static_cast<int>(RoundToInteger(100.0 / static_cast<double>(aantal) * positie)), QString());
    }
  } catch (const EAbort&) {
    // A refused post leaves the record in edit; it is cancelled so that the jump back to the
    // bookmark does not start from an open edit.
    if (Bewerkt(werknemers_))
      werknemers_->Cancel();
  }
  if (werknemers_->BookmarkValid(terug))
    werknemers_->GotoBookmark(terug);
  // Comes after the jump back, so that the controls wake up on the employee the user had selected.
  werknemers_->EnableControls();
  velden_->Vernieuwen();
}

void TWerknemersDialoog::EmailOpstellenClick() {
  // The address must be stored before it is used; when the record is refused, no mail is started.
  if (!Bewaren())
    return;
  MailVersturenAan(edtEmail->text().trimmed());
}

void TWerknemersDialoog::TakenClick() {
  // An invalid date is passed, so no particular day is asked for.
  TakenDialoogTonen(QDate());
}

void TWerknemersDialoog::InlognaamWijzigenClick() {
  if (werknemers_ == nullptr || !werknemers_->Active() || (werknemers_->IsEmpty() && !Bewerkt(werknemers_)))
    return;
  // The name in the record, which may be an edit not posted yet. It is compared twice below: an
  // identical name ends the command without touching the record, and one differing only in
  // capitals skips the search, which would find this employee's own row.
  const QString huidig = werknemers_->FieldByName(QStringLiteral("Inlognaam")).AsString();
  const QString naam = WoordSnelVertalen(QStringLiteral("Naam"));
  QString nieuw;
  InputBoxWithFormatShort(naam, QString(), naam, huidig, ifLoginName, false, true, QString(), nieuw);
  if (nieuw == huidig)
    return;
  // Only another employee's name is in use (a change of capitals is not).
  if (!nieuw.isEmpty() && nieuw.compare(huidig, Qt::CaseInsensitive) != 0 &&
      RecordExists(QStringLiteral("Werknemers"), QStringLiteral("Inlognaam"), nieuw, true)) {
    ShowMessageDialog(windowTitle(), 31152, nieuw, QString(), kMsgWaarschuwing, 31153);
    return;
  }
  if (!Bewerkt(werknemers_))
    werknemers_->Edit();
  // An empty name skips the search and gets here too, so the login name can be cleared.
  werknemers_->FieldByName(QStringLiteral("Inlognaam")).SetAsString(nieuw);
  Bewaren();
}

// Lets the password window write the protected new password into the current record. Nothing is
// posted here: the change stays pending, can be withdrawn with the undo button, and is saved by
// the next Bewaren, at the latest on closing.
void TWerknemersDialoog::WachtwoordWijzigenClick() {
  if (werknemers_ == nullptr || !werknemers_->Active() || (werknemers_->IsEmpty() && !Bewerkt(werknemers_)))
    return;
  CreateDialogForm(WachtwoordWijzigenDialoog, true, false);
  if (WachtwoordWijzigenDialoog == nullptr)
    return;
  // The three values must be set before the window is shown, because it decides then whether to
  // ask for the current password, and without a table or field name it accepts nothing. The
  // password comes from the record, so a new one not posted yet already counts as the current one.
  WachtwoordWijzigenDialoog->OpgeslagenWachtwoord = werknemers_->FieldByName(QStringLiteral("Inlogww")).AsString();
  WachtwoordWijzigenDialoog->Tabel = werknemers_;
  WachtwoordWijzigenDialoog->Veldnaam = QStringLiteral("Inlogww");
  ShowDialogModal(WachtwoordWijzigenDialoog, true);
  // The other window wrote to the table directly; the linked fields are refreshed to show what the
  // record holds now.
  velden_->Vernieuwen();
}

}  // namespace brevanto
