/*
 * Builds and runs the supplier window, in which a grid and a set of tabs work on one shared table,
 * so the grid's current row is the record that the tabs edit. The constructor makes the widgets,
 * fills the country lists and only then couples the edits to their fields. From there Bijwerken
 * works out again which commands are enabled, after dataset events and while the e-mail address is
 * typed. Commands that need a stored row first go through Bewaren and stop when the post is
 * refused, while delete and undo cancel the pending edit. The destructor takes down what follows
 * the table before it touches the table itself.
 */
#include "relations/D_Leveranciers.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetVolger.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/Frame_BestandenPanel.h"
#include "relations/U_RelatieVensters.h"
#include "relations/U_Webadres.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// Returns the edit without a field behind it. The constructor couples it further on, so a row
// added here stays empty until its edit is also passed to Koppelen.
QLineEdit* Veld(QFormLayout* layout, QWidget* ouder, const QString& caption, const char* naam) {
  auto* edit = new QLineEdit(ouder);
  edit->setObjectName(QString::fromLatin1(naam));
  layout->addRow(caption, edit);
  return edit;
}

QComboBox* Landen(QFormLayout* layout, QWidget* ouder, const QString& caption, const char* naam) {
  auto* combo = new QComboBox(ouder);
  combo->setObjectName(QString::fromLatin1(naam));
  // Editable together with NoInsert: a country that is not in the list can still be typed, and
  // pressing Enter on it does not add it to the list.
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  layout->addRow(caption, combo);
  return combo;
}

// A field with a button behind it (the e-mail and homepage buttons).
QToolButton* KnopAchter(QFormLayout* layout, QWidget* ouder, const QString& caption, QLineEdit* edit, const char* naam,
                        const QString& tekst) {
  // The edit is made by the caller, who keeps the pointer for the coupling. Only the button is
  // created here, and it is returned so that the caller can connect and enable it.
  auto* knop = new QToolButton(ouder);
  knop->setObjectName(QString::fromLatin1(naam));
  knop->setText(tekst);
  auto* rij = new QHBoxLayout;
  // Without margins of its own the nested row lines up with the single edits above and below it.
  rij->setContentsMargins(0, 0, 0, 0);
  rij->addWidget(edit, 1);
  rij->addWidget(knop);
  layout->addRow(caption, rij);
  return knop;
}

// Gives null when there is no central module, so callers test the result: Bijwerken uses it to
// enable the correspondence button, and the click handler looks the action up again before
// triggering it.
QAction* CentraleActie(const char* naam) {
  return CentralModule ? CentralModule->Actie(QString::fromLatin1(naam)) : nullptr;
}

}  // namespace

// The order matters: table first, then widgets, then the country lists, then the coupling, and the
// callbacks last. Bijwerken uses the actions, edits and tabs without testing each of them, so it
// must not run before they exist.
TLeveranciersDialoog::TLeveranciersDialoog(QWidget* owner) : TBaseForm(owner) {
  setObjectName(QStringLiteral("LeveranciersDialoog"));
  setWindowTitle(QStringLiteral("Leveranciers"));
  TDataMod_Ord* dm = DataMod_Ord;
  // Without a data module the table is null. The window is still built, and Bijwerken then keeps
  // the table's commands and the data tabs disabled.
  tabel_ = dm ? dm->Leveranciers_Table : nullptr;
  if (tabel_ && !tabel_->Active()) {
    tabel_->Open();
    // Remembers that this window opened the table, because only then may the destructor close it.
    // A table that was already open leaves this false and stays open for its other users.
    geopend_ = tabel_->Active();
  }

  // --- the commands
  const auto actie = [this](const char* naam, const char* tekst, QPushButton*& knop) {
    // Makes an action and a button for the same command. The button only triggers the action, so a
    // click and a shortcut take the same path, and a disabled action does nothing.
    auto* a = new QAction(QString::fromUtf8(tekst), this);
    a->setObjectName(QString::fromLatin1(naam));
    addAction(a);
    knop = new QPushButton(a->text(), this);
    // The button is named after the part behind the last underscore: "Action_Bestand_Nieuw" gives
    // "btnNieuw".
    knop->setObjectName(QStringLiteral("btn") + QString::fromLatin1(naam).section(QLatin1Char('_'), -1));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in an edit would
    // then press one of them.
    knop->setAutoDefault(false);
    connect(knop, &QPushButton::clicked, a, &QAction::trigger);
    return a;
  };
  Action_Bestand_Nieuw = actie("Action_Bestand_Nieuw", "&Nieuw", btnNieuw);
  Action_Bestand_Nieuw->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  // The action was added to the window itself, so Ctrl+N works wherever the focus is within it.
  Action_Bestand_Nieuw->setShortcutContext(Qt::WindowShortcut);
  Action_Bestand_Verwijderen = actie("Action_Bestand_Verwijderen", "&Verwijderen", btnVerwijderen);
  Action_Bewerken_OngedaanMaken = actie("Action_Bewerken_OngedaanMaken", "&Ongedaan maken", btnOngedaanMaken);
  Action_Extra_EmailOpstellen = actie("Action_Extra_EmailOpstellen", "&E-mail opstellen", btnEmailOpstellen);
  connect(Action_Bestand_Nieuw, &QAction::triggered, this, [this] { Action_Bestand_NieuwExecute(); });
  connect(Action_Bestand_Verwijderen, &QAction::triggered, this, [this] { Action_Bestand_VerwijderenExecute(); });
  connect(Action_Bewerken_OngedaanMaken, &QAction::triggered, this, [this] { Action_Bewerken_OngedaanMakenExecute(); });
  connect(Action_Extra_EmailOpstellen, &QAction::triggered, this, [this] { Action_Extra_EmailOpstellenExecute(); });
  btnCorrespondentie = new QPushButton(QStringLiteral("&Correspondentie"), this);
  btnCorrespondentie->setObjectName(QStringLiteral("btnCorrespondentie"));
  btnCorrespondentie->setAutoDefault(false);
  connect(btnCorrespondentie, &QPushButton::clicked, this, [this] {
    // A pending edit is stored before the central action starts. When the post is refused the user
    // stays here with the row still open.
    if (!Bewaren())
      return;
    if (QAction* a = CentraleActie("Action_Correspondentie_Leveranciers"))
      a->trigger();
  });
  btnSluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  btnSluiten->setObjectName(QStringLiteral("btnSluiten"));
  btnSluiten->setAutoDefault(false);
  // "&Sluiten" ends with OK: a caller that runs the window to choose a
  // supplier (the article's other suppliers) takes the current one.
  connect(btnSluiten, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
  auto* commandos = new QHBoxLayout;
  for (QPushButton* k : {btnNieuw, btnVerwijderen, btnOngedaanMaken, btnEmailOpstellen, btnCorrespondentie})
    commandos->addWidget(k);
  commandos->addStretch(1);
  commandos->addWidget(btnSluiten);

  // --- the list
  Grid = new TbrcxGrid(QStringLiteral("Grid_Leveranciers"), this);
  GridView = Grid->AddView(QStringLiteral("Grid_LeveranciersDBTableView1"), tabel_);
  GridView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridView->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridView->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab leaves the grid instead of walking through its cells, which is what makes the tab order
  // set at the end of the constructor useful.
  GridView->setTabKeyNavigation(false);
  // The columns are arranged by the table's field names, so this is done only when the table is
  // really open.
  if (tabel_ && tabel_->Active()) {
    const QStringList zichtbaar = {"Trefwoord", "Bedrijfsnaam", "Contactpersoon",  "StraatNummer",
                                   "Postcode",  "Telefoon",     "MobieleTelefoon", "EMail"};
    for (int i = 0; i < tabel_->FieldCount(); ++i) {
      const QString veld = tabel_->Fields(i).FieldName();
      // Every field gets an explicit choice, visible or hidden. Names are compared without regard
      // to case, so a different spelling in the table does not hide a column.
      GridView->SetColumnVisible(veld, zichtbaar.contains(veld, Qt::CaseInsensitive));
    }
    // The shown columns first, in their own order.
    QHeaderView* kop = GridView->horizontalHeader();
    // moveSection works with positions on the screen, and every move shifts the columns in
    // between. The visual index is therefore asked again in each round, while the places are
    // filled from left to right: "Trefwoord" goes to 0, "Bedrijfsnaam" to 1, and these stay put
    // when later columns are moved.
    for (int plaats = 0; plaats < zichtbaar.size(); ++plaats) {
      const int kolom = GridView->ColumnOfField(zichtbaar[plaats]);
      // A name without a column gives a negative number and is skipped, since it has no section to
      // move.
      if (kolom >= 0)
        kop->moveSection(kop->visualIndex(kolom), plaats);
    }
    GridView->SetColumnCaption(QStringLiteral("StraatNummer"), QStringLiteral("Straat + nummer"));
    GridView->SetColumnCaption(QStringLiteral("MobieleTelefoon"), QStringLiteral("Mobiele telefoon"));
    GridView->SetColumnCaption(QStringLiteral("EMail"), QStringLiteral("E-mail"));
    // This column and some of the next ones are hidden above. They get their caption anyway, so
    // that they read properly once they are made visible.
    GridView->SetColumnCaption(QStringLiteral("HomePage"), QStringLiteral("Website"));
    GridView->SetColumnCaption(QStringLiteral("active"), QStringLiteral("Actief"));
    GridView->SetColumnCaption(QStringLiteral("Rekeningnr1"), QStringLiteral("Rekeningnummer 1"));
    GridView->SetColumnCaption(QStringLiteral("BTWnr"), QStringLiteral("BTW-nummer"));
    GridView->SetColumnCaption(QStringLiteral("Crediteurnr"), QStringLiteral("Crediteurnummer"));
  }
  Grid->Loaded();

  // --- the tabs
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  // Every tab's caption stays readable: the tabs take the room they need.
  PageControl->setUsesScrollButtons(false);

  TabAlgemeen = new QWidget(PageControl);
  TabAlgemeen->setObjectName(QStringLiteral("TabAlgemeen"));
  auto* algemeen = new QFormLayout(TabAlgemeen);
  edtTrefwoord = Veld(algemeen, TabAlgemeen, QStringLiteral("Trefwoord:"), "edtTrefwoord");
  edtBedrijfsnaam = Veld(algemeen, TabAlgemeen, QStringLiteral("Bedrijfsnaam:"), "edtBedrijfsnaam");
  QLineEdit* edtContact = Veld(algemeen, TabAlgemeen, QStringLiteral("Contactpersoon:"), "edtContactpersoon");
  QLineEdit* edtStraat = Veld(algemeen, TabAlgemeen, QStringLiteral("Straat + nummer:"), "edtStraatNummer");
  // Postcode and town share one row, so they are made by hand instead of through Veld. The town
  // gets three parts of the width against one for the postcode.
  auto* edtPostcode = new QLineEdit(TabAlgemeen);
  edtPostcode->setObjectName(QStringLiteral("edtPostcode"));
  auto* edtPlaats = new QLineEdit(TabAlgemeen);
  edtPlaats->setObjectName(QStringLiteral("edtPlaats"));
  auto* postcodePlaats = new QHBoxLayout;
  postcodePlaats->addWidget(edtPostcode, 1);
  postcodePlaats->addWidget(edtPlaats, 3);
  algemeen->addRow(QStringLiteral("Postcode + plaats:"), postcodePlaats);
  cbLand = Landen(algemeen, TabAlgemeen, QStringLiteral("Land:"), "cbLand");
  QLineEdit* edtTelefoon = Veld(algemeen, TabAlgemeen, QStringLiteral("Telefoon:"), "edtTelefoon");
  QLineEdit* edtMobiel = Veld(algemeen, TabAlgemeen, QStringLiteral("Mobiele telefoon:"), "edtMobieleTelefoon");
  QLineEdit* edtFax = Veld(algemeen, TabAlgemeen, QStringLiteral("Fax:"), "edtFax");
  // Made before the button, because KnopAchter puts an existing edit and its new button together
  // in one row.
  edtEmail = new QLineEdit(TabAlgemeen);
  edtEmail->setObjectName(QStringLiteral("edtEmail"));
  btnEmail = KnopAchter(algemeen, TabAlgemeen, QStringLiteral("E-mail:"), edtEmail, "btnEmail", QStringLiteral("@"));
  edtHomePage = new QLineEdit(TabAlgemeen);
  edtHomePage->setObjectName(QStringLiteral("edtHomePage"));
  btnHomePage =
      KnopAchter(algemeen, TabAlgemeen, QStringLiteral("Website:"), edtHomePage, "btnHomePage", QStringLiteral("..."));
  chkActief = new QCheckBox(QStringLiteral("Actief"), TabAlgemeen);
  chkActief->setObjectName(QStringLiteral("chkActief"));
  algemeen->addRow(QString(), chkActief);
  PageControl->addTab(TabAlgemeen, QStringLiteral("Algemeen"));

  TabContactmomenten = new QWidget(PageControl);
  TabContactmomenten->setObjectName(QStringLiteral("TabContactmomenten"));
  auto* contact = new QVBoxLayout(TabContactmomenten);
  PanelPlaats = new QWidget(TabContactmomenten);
  PanelPlaats->setObjectName(QStringLiteral("PanelPlaats"));
  auto* panel = new QVBoxLayout(PanelPlaats);
  panel->setContentsMargins(0, 0, 0, 0);
  FrameBestandenPanel_1 = new TFrameBestandenPanel(PanelPlaats);
  // The panel starts inactive while its source and names are being set. TabGewisseld turns it on
  // once its tab is the current one.
  FrameBestandenPanel_1->SetActive(false);
  FrameBestandenPanel_1->CodeDataField = QStringLiteral("Nummer");
  // The panel follows the current supplier through this source, with "Nummer" as the linking
  // field. Without a data module it gets no source and an empty database name.
  FrameBestandenPanel_1->SetCodeDataSource(dm ? dm->Leveranciers_DataSource : nullptr);
  FrameBestandenPanel_1->DatabaseName = dm ? dm->EDBDatabase.Name() : QString();
  FrameBestandenPanel_1->DataSourceType = dsLeveranciers;
  FrameBestandenPanel_1->setObjectName(QStringLiteral("FrameBestandenPanel_1"));
  FrameBestandenPanel_1->TableName = QStringLiteral("Bestanden");
  FrameBestandenPanel_1->NaamPersoneelslid = LoggedInEmployeeName;
  panel->addWidget(FrameBestandenPanel_1);
  contact->addWidget(PanelPlaats, 1);
  PageControl->addTab(TabContactmomenten, QStringLiteral("Contactmomenten"));

  TabAfhaaladres = new QWidget(PageControl);
  TabAfhaaladres->setObjectName(QStringLiteral("TabAfhaaladres"));
  auto* afhalen = new QFormLayout(TabAfhaaladres);
  QLineEdit* edtAfhContact = Veld(afhalen, TabAfhaaladres, QStringLiteral("Contactpersoon:"), "edtAfhContactpersoon");
  QLineEdit* edtAfhStraat = Veld(afhalen, TabAfhaaladres, QStringLiteral("Straat + nummer:"), "edtAfhStraatNummer");
  QLineEdit* edtAfhPostcode = Veld(afhalen, TabAfhaaladres, QStringLiteral("Postcode:"), "edtAfhPostcode");
  QLineEdit* edtAfhPlaats = Veld(afhalen, TabAfhaaladres, QStringLiteral("Plaats:"), "edtAfhPlaats");
  cbAfhLand = Landen(afhalen, TabAfhaaladres, QStringLiteral("Land:"), "cbAfhLand");
  QLineEdit* edtAfhTelefoon = Veld(afhalen, TabAfhaaladres, QStringLiteral("Telefoon:"), "edtAfhTelefoon");
  QLineEdit* edtAfhMobiel = Veld(afhalen, TabAfhaaladres, QStringLiteral("Mobiele telefoon:"), "edtAfhMobieleTelefoon");
  QLineEdit* edtAfhFax = Veld(afhalen, TabAfhaaladres, QStringLiteral("Fax:"), "edtAfhFax");
  PageControl->addTab(TabAfhaaladres, QStringLiteral("Afhaaladres"));

  TabFinancieel = new QWidget(PageControl);
  TabFinancieel->setObjectName(QStringLiteral("TabFinancieel"));
  auto* financieel = new QFormLayout(TabFinancieel);
  edtCrediteurnr = Veld(financieel, TabFinancieel, QStringLiteral("Crediteurnummer:"), "edtCrediteurnr");
  // Accepts whole numbers from 0 up to the largest signed 32-bit value. The edit is the
  // validator's parent and deletes it.
  edtCrediteurnr->setValidator(new QIntValidator(0, 2147483647, edtCrediteurnr));
  QLineEdit* edtBTWnr = Veld(financieel, TabFinancieel, QStringLiteral("BTW-nummer:"), "edtBTWnr");
  QLineEdit* edtRekening1 = Veld(financieel, TabFinancieel, QStringLiteral("Rekeningnummer 1:"), "edtRekeningnr1");
  auto* chkIntrastat = new QCheckBox(QStringLiteral("Intrastat"), TabFinancieel);
  chkIntrastat->setObjectName(QStringLiteral("chkIntrastat"));
  // Not editable, unlike the two other country boxes: only an entry of the list can be chosen
  // here.
  cbIntrastatland = new QComboBox(TabFinancieel);
  cbIntrastatland->setObjectName(QStringLiteral("cbIntrastatland"));
  auto* intrastat = new QHBoxLayout;
  intrastat->addWidget(chkIntrastat);
  auto* lblIntrastatland = new QLabel(QStringLiteral("Land:"), TabFinancieel);
  lblIntrastatland->setBuddy(cbIntrastatland);
  intrastat->addWidget(lblIntrastatland);
  intrastat->addWidget(cbIntrastatland, 1);
  financieel->addRow(QString(), intrastat);
  QLineEdit* edtKrediet = Veld(financieel, TabFinancieel, QStringLiteral("Kredietlimiet:"), "edtKredietlimiet");
  {
    // An amount as the field stores it, with "." as the decimal point.
    auto* v = new QDoubleValidator(-1e14, 1e14, 4, edtKrediet);
    // Standard notation leaves out exponents, so an amount is typed as 1234.5 and not as 1.2345e3.
    v->setNotation(QDoubleValidator::StandardNotation);
    // The C locale fixes the point as the decimal sign, whatever the locale of the system is.
    v->setLocale(QLocale::c());
    edtKrediet->setValidator(v);
  }
  QLineEdit* edtBetalinginfo =
      Veld(financieel, TabFinancieel, QStringLiteral("Betalingsinformatie:"), "edtBetalinginfo");
  QLineEdit* edtRegPlaats =
      Veld(financieel, TabFinancieel, QStringLiteral("Registratieplaats:"), "edtRegistratieplaats");
  QLineEdit* edtRegNummer =
      Veld(financieel, TabFinancieel, QStringLiteral("Registratienummer:"), "edtRegistratienummer");
  PageControl->addTab(TabFinancieel, QStringLiteral("Financieel"));

  TabBijzonderheden = new QWidget(PageControl);
  TabBijzonderheden->setObjectName(QStringLiteral("TabBijzonderheden"));
  auto* bijz = new QFormLayout(TabBijzonderheden);
  memBijzonderheden = new QPlainTextEdit(TabBijzonderheden);
  memBijzonderheden->setObjectName(QStringLiteral("memBijzonderheden"));
  // Tab goes to the next control instead of putting a tab character in the text.
  memBijzonderheden->setTabChangesFocus(true);
  bijz->addRow(QStringLiteral("Bijzonderheden:"), memBijzonderheden);
  QLineEdit* edtVeld1 = Veld(bijz, TabBijzonderheden, QStringLiteral("Vrij veld 1:"), "edtVeld1");
  QLineEdit* edtVeld2 = Veld(bijz, TabBijzonderheden, QStringLiteral("Vrij veld 2:"), "edtVeld2");
  PageControl->addTab(TabBijzonderheden, QStringLiteral("Bijzonderheden"));

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName(QStringLiteral("Splitter"));
  splitter->addWidget(Grid);
  splitter->addWidget(PageControl);
  // Extra width is shared three to two between the grid and the tabs.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  // Neither side can be dragged away to nothing.
  splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(commandos);
  layout->addWidget(splitter, 1);
  setMinimumSize(920, 580);
  resize(1000, 640);

  // Filled before the coupling below, so that adding entries cannot reach a field as if the user
  // had chosen a country.
  LandenVullen();

  // --- the fields
  velden_ = new TDataControls(tabel_, this);
  velden_->Koppelen(edtTrefwoord, QStringLiteral("Trefwoord"), /*upperCase=*/true);
  velden_->Koppelen(edtBedrijfsnaam, QStringLiteral("Bedrijfsnaam"));
  velden_->Koppelen(edtContact, QStringLiteral("Contactpersoon"));
  velden_->Koppelen(edtStraat, QStringLiteral("StraatNummer"));
  velden_->Koppelen(edtPostcode, QStringLiteral("Postcode"));
  velden_->Koppelen(edtPlaats, QStringLiteral("Plaats"));
  velden_->Koppelen(cbLand, QStringLiteral("Land"));
  velden_->Koppelen(edtTelefoon, QStringLiteral("Telefoon"));
  velden_->Koppelen(edtMobiel, QStringLiteral("MobieleTelefoon"));
  velden_->Koppelen(edtFax, QStringLiteral("Fax"));
  velden_->Koppelen(edtEmail, QStringLiteral("EMail"));
  velden_->Koppelen(edtHomePage, QStringLiteral("HomePage"));
  velden_->Koppelen(chkActief, QStringLiteral("active"));
  velden_->Koppelen(edtAfhContact, QStringLiteral("AfhContactpersoon"));
  velden_->Koppelen(edtAfhStraat, QStringLiteral("AfhStraatNummer"));
  velden_->Koppelen(edtAfhPostcode, QStringLiteral("AfhPostcode"));
  velden_->Koppelen(edtAfhPlaats, QStringLiteral("AfhPlaats"));
  velden_->Koppelen(cbAfhLand, QStringLiteral("AfhLand"));
  velden_->Koppelen(edtAfhTelefoon, QStringLiteral("AfhTelefoon"));
  velden_->Koppelen(edtAfhMobiel, QStringLiteral("AfhMobieleTelefoon"));
  velden_->Koppelen(edtAfhFax, QStringLiteral("AfhFax"));
  velden_->Koppelen(edtCrediteurnr, QStringLiteral("Crediteurnr"));
  velden_->Koppelen(edtBTWnr, QStringLiteral("BTWnr"));
  velden_->Koppelen(edtRekening1, QStringLiteral("Rekeningnr1"));
  velden_->Koppelen(chkIntrastat, QStringLiteral("Intrastat"));
  velden_->Koppelen(cbIntrastatland, QStringLiteral("Intrastatland"));
  velden_->Koppelen(edtKrediet, QStringLiteral("Kredietlimiet"));
  velden_->Koppelen(edtBetalinginfo, QStringLiteral("Betalinginfo"));
  velden_->Koppelen(edtRegPlaats, QStringLiteral("Registratieplaats"));
  velden_->Koppelen(edtRegNummer, QStringLiteral("Registratienummer"));
  velden_->Koppelen(memBijzonderheden, QStringLiteral("Bijzonderheden"));
  velden_->Koppelen(edtVeld1, QStringLiteral("veld1"));
  velden_->Koppelen(edtVeld2, QStringLiteral("veld2"));
  // Refreshing the controls can change the e-mail and website texts that Bijwerken looks at, so
  // the commands are worked out again afterwards.
  velden_->NaVernieuwen = [this] { Bijwerken(); };
  // Reports what happens in the table itself, whether it was started from this window or by other
  // code that uses the same table.
  volger_ = std::make_unique<TDataSetVolger>(
      tabel_, [this] { Bijwerken(); }, true);
  // The e-mail commands depend on the text in the edit, which changes with every key, so the
  // dataset's events alone would be too late.
  connect(edtEmail, &QLineEdit::textChanged, this, [this] { Bijwerken(); });
  connect(btnEmail, &QToolButton::clicked, this, [this] { Action_Extra_EmailOpstellenExecute(); });
  connect(btnHomePage, &QToolButton::clicked, this, [this] { HomepageOpenen(); });
  // Connected after all tabs have been added, because adding the first one already changes the
  // current tab.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { TabGewisseld(); });

  setTabOrder(GridView, PageControl);
  Bijwerken();
}

// The widgets are children of the window and would go only after this body has run. Whatever
// reacts to the table is therefore deleted by hand first, before Cancel and Close change the
// table's state.
TLeveranciersDialoog::~TLeveranciersDialoog() {
  // The panel goes before the table it follows is closed.
  delete FrameBestandenPanel_1;
  // Cleared because TabGewisseld tests this pointer before it uses the panel.
  FrameBestandenPanel_1 = nullptr;
  // Its callback runs Bijwerken, which must not be called any more by the Cancel or Close below.
  volger_.reset();
  delete velden_;
  velden_ = nullptr;
  // The global pointer is cleared only when it points at this window, so that another one keeps
  // its registration.
  if (LeveranciersDialoog == this)
    LeveranciersDialoog = nullptr;
  if (tabel_ && tabel_->Active()) {
    try {
      // An edit that is still pending here is dropped, not posted. Closing in the normal way has
      // already stored it through FormCloseQuery.
      if (tabel_->State() == dsEdit || tabel_->State() == dsInsert)
        tabel_->Cancel();
      // Nothing may be thrown out of a destructor, so errors of Cancel and Close are caught below.
      if (geopend_)
        tabel_->Close();
    } catch (const std::exception&) {
      // The table stays as it is; the next window uses it.
    }
  }
}

void TLeveranciersDialoog::LandenVullen() {
  // Without a connection the boxes stay empty, and the window works on without their lists.
  if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    return;
  // The first entry is blank in all three boxes, so that a supplier can also have no country
  // chosen.
  for (QComboBox* c : {cbLand, cbAfhLand, cbIntrastatland})
    c->addItem(QString());
  try {
    TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
    // The names come from the currency table, where several rows may share a country. DISTINCT
    // lists each once, and rows without a country are left out.
    const TDbResult landen =
        db.Execute(QStringLiteral("SELECT DISTINCT Land FROM Valuta WHERE Land IS NOT NULL ORDER BY Land"));
    for (const TDbRow& rij : landen.rows) {
      cbLand->addItem(rij[0].ToText());
      cbAfhLand->addItem(rij[0].ToText());
    }
    // Runs after the name lists are filled, so an error in this query leaves those as they are.
    // The box shows the code, the first column of the result.
    const TDbResult iso = db.Execute(QStringLiteral("SELECT ISOCode, NaamEn FROM isolanden ORDER BY ISOCode"));
    for (const TDbRow& rij : iso.rows)
      cbIntrastatland->addItem(rij[0].ToText());
  } catch (const std::exception&) {
    // Without the lists a country is typed.
  }
}

// Each time the window is shown it starts on the first tab with the cursor in the keyword.
void TLeveranciersDialoog::FormShow() {
  TBaseForm::FormShow();
  PageControl->setCurrentWidget(TabAlgemeen);
  edtTrefwoord->setFocus(Qt::OtherFocusReason);
  // Called by hand, because setCurrentWidget gives no signal when that tab was already the current
  // one.
  TabGewisseld();
  Bijwerken();
}

// The row is stored before the base class is asked. A refused post keeps the window open, so that
// the input is not lost.
void TLeveranciersDialoog::FormCloseQuery(bool& canClose) {
  if (!Bewaren()) {
    canClose = false;
    return;
  }
  TBaseForm::FormCloseQuery(canClose);
}

bool TLeveranciersDialoog::Bewaren() {
  // Nothing to store counts as success. Callers can therefore ask without checking first, and a
  // window without a table can still be closed.
  if (!tabel_ || !tabel_->Active() || (tabel_->State() != dsEdit && tabel_->State() != dsInsert))
    return true;
  try {
    tabel_->Post();
  } catch (const EAbort&) {
    return false;  // refused; the data module said why
  } catch (const std::exception& e) {
    // Other errors than EAbort have not been shown yet, so their text is reported here.
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return false;
  }
  // A post that returns without an error is not enough: the table must really be back in browse.
  // If it is in edit again, the caller is told that the row is not finished.
  return tabel_->State() == dsBrowse;
}

// Derives every enabled state afresh from the table and the edits and keeps nothing between calls,
// so it may be called at any time and as often as needed.
void TLeveranciersDialoog::Bijwerken() {
  if (!btnNieuw)
    return;
  const bool actief = tabel_ && tabel_->Active();
  const bool bewerkt = actief && (tabel_->State() == dsEdit || tabel_->State() == dsInsert);
  // A row that is being inserted counts even when the table holds no others, so that the tabs are
  // open for typing the first supplier.
  const bool rij = actief && (bewerkt || !tabel_->IsEmpty());
  Action_Bestand_Nieuw->setEnabled(actief);
  Action_Bestand_Verwijderen->setEnabled(actief && !tabel_->IsEmpty());
  Action_Bewerken_OngedaanMaken->setEnabled(bewerkt);
  Action_Extra_EmailOpstellen->setEnabled(rij && !edtEmail->text().trimmed().isEmpty());
  // The buttons pass only their clicks to the actions. Their enabled state has to be copied by
  // hand, and both e-mail buttons follow the same action.
  btnNieuw->setEnabled(Action_Bestand_Nieuw->isEnabled());
  btnVerwijderen->setEnabled(Action_Bestand_Verwijderen->isEnabled());
  btnOngedaanMaken->setEnabled(Action_Bewerken_OngedaanMaken->isEnabled());
  btnEmailOpstellen->setEnabled(Action_Extra_EmailOpstellen->isEnabled());
  btnEmail->setEnabled(Action_Extra_EmailOpstellen->isEnabled());
  btnHomePage->setEnabled(rij && !edtHomePage->text().trimmed().isEmpty());
  btnCorrespondentie->setEnabled(CentraleActie("Action_Correspondentie_Leveranciers") != nullptr);
  // The tab with the documents panel is left out, so it stays enabled when there is no supplier.
  for (QWidget* tab : {TabAlgemeen, TabAfhaaladres, TabFinancieel, TabBijzonderheden})
    tab->setEnabled(rij);
}

// Runs at every change of tab and from FormShow.
void TLeveranciersDialoog::TabGewisseld() {
  // The documents panel reads its rows only while its tab is shown.
  if (FrameBestandenPanel_1)
    FrameBestandenPanel_1->SetActive(PageControl->currentWidget() == TabContactmomenten);
}

void TLeveranciersDialoog::Action_Bestand_NieuwExecute() {
  // The current row is stored before a new one is started. If that fails, the user stays on the
  // row that needs attention.
  if (!tabel_ || !tabel_->Active() || !Bewaren())
    return;
  PageControl->setCurrentWidget(TabAlgemeen);
  edtTrefwoord->setFocus(Qt::ShortcutFocusReason);
  try {
    tabel_->Insert();
  } catch (const EAbort&) {
    // Refused; the data module said why.
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  // Reached after a refusal too, so that the commands match the state in which the table was left.
  Bijwerken();
}

void TLeveranciersDialoog::Action_Bestand_VerwijderenExecute() {
  if (!tabel_ || !tabel_->Active() || tabel_->IsEmpty())
    return;
  try {
    // An edit under way is cancelled and not posted, so that the rules for storing a row cannot
    // stand in the way of deleting it.
    if (tabel_->State() == dsEdit || tabel_->State() == dsInsert)
      tabel_->Cancel();
    // No question is asked here. The table's own checks ask or refuse, and they report that
    // through EAbort.
    tabel_->Delete();
  } catch (const EAbort&) {
    // Refused or not confirmed: the checks said why.
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
  }
  Bijwerken();
}

void TLeveranciersDialoog::Action_Bewerken_OngedaanMakenExecute() {
  if (tabel_ && tabel_->Active() && (tabel_->State() == dsEdit || tabel_->State() == dsInsert))
    tabel_->Cancel();
  // Done even when there was nothing to cancel, so that the controls show what the row holds.
  velden_->Vernieuwen();
  Bijwerken();
}

void TLeveranciersDialoog::Action_Extra_EmailOpstellenExecute() {
  // Read before Bewaren, because posting can refresh the edits. The mail goes to the address that
  // was on the screen.
  const QString adres = edtEmail->text().trimmed();
  // The button is disabled without an address, but the command can also be called from code, so it
  // is tested again.
  if (adres.isEmpty() || !Bewaren())
    return;
  MailVersturenAan(adres);
}

void TLeveranciersDialoog::HomepageOpenen() {
  // Taken before the post for the same reason as the e-mail address. A refused post opens nothing.
  const QString adres = edtHomePage->text();
  if (!Bewaren())
    return;
  WebsiteOpenen(this, adres);
}

}  // namespace brevanto
