/*
 * Runs the window that edits the shop's discounts: schemes with their rows, discount forms, steps
 * on the order total, coupons with their articles and customers, and gift articles. The
 * constructor opens the data module's tables, makes the actions and then builds one page per
 * subject. Records are edited in those shared tables directly, while the settings for the order
 * total and the coupon switch live in widgets and members until the window closes. Sluiten is the
 * way out: FormCloseQuery posts what is still in edit and may refuse, then FormClose writes the
 * settings. A timer keeps the actions in step with the tables.
 */
#include "catalogue/D_Kortingsschemas.h"

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_CadeauArtikelenGroepenWijzigen.h"
#include "catalogue/D_CadeauArtikelenWijzigen.h"
#include "catalogue/D_KortingsbonnenWijzigen.h"
#include "catalogue/U_Kortingsbonnen.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "catalogue/variants/U_Varianten.h"
#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_InstellingenKortingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetVolger.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/D_MailVersturen.h"
#include "relations/U_RelatieVensters.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

// Read by the constructor to choose the first page and cleared there, so a window made later opens
// on the schemes again unless the flag is set anew.
bool KortingenOpKortingsbonnen = false;
class TKortingschemasDialoog* KortingschemasDialoog = nullptr;

namespace {

// Dereferences the pointer without a test, so the data module must exist while the window is in
// use. The destructor and KortingsbonArtikelTonen test DataMod_Ord themselves instead.
TDataMod_Ord& Dm() {
  return *DataMod_Ord;
}

// True while the record holds values that are not posted yet. Null and closed datasets give false,
// so a table pointer can be passed untested. After a post it doubles as the test for a refusal: a
// record still in edit was not accepted.
bool InBewerking(const TDataSet* ds) {
  return ds && ds->Active() && (ds->State() == dsEdit || ds->State() == dsInsert);
}

// The test for a current record to act on; a null or closed dataset counts as having no rows. The
// actions use it both for enabling and as a guard before they touch fields.
bool HeeftRijen(TDataSet* ds) {
  return ds && ds->Active() && !ds->IsEmpty();
}

// Does nothing in browse state, so it can be called ahead of each step that leaves the record. A
// refusal shows in one of two ways, an exception from the post or a record that stays in edit, and
// callers that go on afterwards have to reckon with both.
void Opslaan(TDataSet* ds) {
  if (InBewerking(ds))
    ds->Post();
}

// A delete through the data module's confirmation: a refusal is silent.
void Verwijderen(TDataSet* ds) {
  if (!HeeftRijen(ds))
    return;
  // Only EAbort is swallowed here; a database error during the delete still reaches the caller.
  try {
    // Leaves edit state first, so values typed in the row are dropped and not stored on the way to
    // the delete.
    if (InBewerking(ds))
      ds->Cancel();
    ds->Delete();
  } catch (const EAbort&) {
  }
}

// The article's description with ", " and its size, by key; empty when the
// number is 0 or less or no article has it.
QString ArtikelTekst(int nummer) {
  if (nummer <= 0)
    return {};
  // Read over the connection and not through a table of the data module, so showing a label moves
  // no dataset's current record.
  const TDbResult r = Dm().EDBDatabase.Connection().Execute(
      QStringLiteral("SELECT Omschrijving, Maat FROM Artikels WHERE Nummer = ?"), {nummer});
  if (r.rows.empty())
    return {};
  return ArtikelOmschrijvingMetMaat(r.rows[0][0].ToText(), r.rows[0][1].ToText());
}

// An integer field as typed: empty stores null, so that a row left without
// it is named when it is stored.
QString GetalTonen(const QString& opgeslagen) {
  // The showing half of the pair that Koppelen takes. A stored integer needs no other notation, so
  // the text passes unchanged.
  return opgeslagen;
}
QString GetalOpslaan(const QString& getypt) {
  bool ok = false;
  // The number is written again from its value, so " 007 " is stored as "7". Text that is no whole
  // number, such as "12a" or "5,5", fails the conversion and ends up as the same null string as an
  // empty field.
  const qint64 n = getypt.trimmed().toLongLong(&ok);
  return ok ? QString::number(n) : QString();
}

// The grid a view is shown in.
QWidget* RasterVan(TcxGridDBTableView* view) {
  // The climb starts at the view itself and goes up through its parents. Layouts have to place the
  // surrounding grid, because the view is only a child inside it.
  QWidget* w = view;
  while (w && !qobject_cast<TbrcxGrid*>(w))
    w = w->parentWidget();
  // Without a grid around it the view itself is returned, so the layouts still get a widget to
  // place.
  return w ? w : view;
}

// Stores the scheme in edit and stays on it: its name is part of the key, so
// a renamed scheme is found again by its number.
void SchemaOpslaan(TDataSet* s) {
  if (!InBewerking(s))
    return;
  // Taken before the post, since afterwards the cursor may stand on another row. A scheme whose
  // number is still null gives nothing to search for, and when the cursor did not move the numbers
  // are equal and no search is done.
  const TDbValue nummer = s->FieldByName(QStringLiteral("Nummer")).Value();
  s->Post();
  if (!nummer.IsNull() && s->FieldByName(QStringLiteral("Nummer")).Value() != nummer)
    s->Locate(QStringLiteral("Nummer"), {nummer});
}

}  // namespace

// Turns the comma list of a selection into article numbers in the order in which they first
// appear. Parts that are no whole number of 1 or more are dropped without a message and a
// duplicate is kept once: "12, 7,,12,x,0" gives 12 and 7. The result can be empty, which the
// caller has to test.
QList<int> ArtikelnummersUitKeuze(const QString& keuze) {
  QList<int> nummers;
  for (const QString& deel : keuze.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    // The conversion also fails for a number too large for an int, so such a part is dropped like
    // any other unusable text.
    const int n = deel.trimmed().toInt(&ok);
    if (ok && n >= 1 && !nummers.contains(n))
      nummers << n;
  }
  return nummers;
}

// The stages depend on each other: the pages hang buttons on actions that must exist, reading the
// settings fills widgets the pages made, and ActiesBijwerken uses both. Moving a stage forward
// would make it work with widgets or actions that are not there yet.
TKortingschemasDialoog::TKortingschemasDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("KortingschemasDialoog"));
  setWindowTitle(QStringLiteral("Kortingen"));
  TDataMod_Ord& dm = Dm();
  // The tables of the window, opened when closed and closed again only then.
  for (TMBTable* t :
       {dm.Kortingschema_Table, dm.Kortingschemaregels_Table, dm.Kortingsvormen_Table, dm.Kortingsbonnen_Table,
        dm.kortingsbonart_Table, dm.kortingsboncust_Table, dm.CadArtGroep_Table, dm.CadArtArtikelen_Table})
    if (t && !t->Active()) {
      t->Open();
      // Listed only when the table really is open now. A table that another part of the program
      // had open never gets in the list, so the destructor leaves it alone.
      if (t->Active())
        geopend_ << t;
    }

  // Made without a method, so Actie connects nothing: Sluiten returns a bool and does not fit the
  // method type. The connection below therefore also skips the ActiesBijwerken call that follows
  // the other actions.
  Action_Bestand_Sluiten = Actie("Action_Bestand_Sluiten", QStringLiteral("&Sluiten"), nullptr);
  connect(Action_Bestand_Sluiten, &QAction::triggered, this, [this] { Sluiten(); });
  Action_Bestand_Kortingschema_Nieuw =
      Actie("Action_Bestand_Kortingschema_Nieuw", QStringLiteral("&Nieuw"), &TKortingschemasDialoog::SchemaNieuw);
  Action_Bestand_Kortingschema_Verwijderen =
      Actie("Action_Bestand_Kortingschema_Verwijderen", QStringLiteral("&Verwijderen"),
            &TKortingschemasDialoog::SchemaVerwijderen);
  Action_Bewerken_Kortingschema_OngedaanMaken =
      Actie("Action_Bewerken_Kortingschema_OngedaanMaken", QStringLiteral("&Ongedaan maken"),
            &TKortingschemasDialoog::SchemaOngedaanMaken);
  Action_Kortingsschemas_Kortingen_Nieuw =
      Actie("Action_Kortingsschemas_Kortingen_Nieuw", QStringLiteral("Nieuw"), &TKortingschemasDialoog::RegelNieuw);
  Action_Kortingsschemas_Kortingen_Verwijderen =
      Actie("Action_Kortingsschemas_Kortingen_Verwijderen", QStringLiteral("Verwijderen"),
            &TKortingschemasDialoog::RegelVerwijderen);
  Action_Kortingsvormen_Nieuw =
      Actie("Action_Kortingsvormen_Nieuw", QStringLiteral("&Nieuw"), &TKortingschemasDialoog::VormNieuw);
  Action_Kortingsvormen_Verwijderen = Actie("Action_Kortingsvormen_Verwijderen", QStringLiteral("&Verwijderen"),
                                            &TKortingschemasDialoog::VormVerwijderen);
  Action_Kortingsvormen_OngedaanMaken = Actie("Action_Kortingsvormen_OngedaanMaken", QStringLiteral("&Ongedaan maken"),
                                              &TKortingschemasDialoog::VormOngedaanMaken);
  Action_Administratief_Selecteren = Actie("Action_Administratief_Selecteren", QStringLiteral("Se&lecteren"),
                                           &TKortingschemasDialoog::AdministratiefSelecteren);
  Action_Kortingsbonnen_Nieuw =
      Actie("Action_Kortingsbonnen_Nieuw", QStringLiteral("Nieuw"), &TKortingschemasDialoog::BonNieuw);
  Action_Kortingsbonnen_Wijzigen =
      Actie("Action_Kortingsbonnen_Wijzigen", QStringLiteral("Wijzigen"), &TKortingschemasDialoog::BonWijzigen);
  Action_Kortingsbonnen_Verwijderen = Actie("Action_Kortingsbonnen_Verwijderen", QStringLiteral("Verwijderen"),
                                            &TKortingschemasDialoog::BonVerwijderen);
  Action_Kortingsbonnen_Selecteren =
      Actie("Action_Kortingsbonnen_Selecteren", QStringLiteral("&Selecteren"), &TKortingschemasDialoog::BonSelecteren);
  Action_Kortingsbonnen_mailen =
      Actie("Action_Kortingsbonnen_mailen", QStringLiteral("E-mail"), &TKortingschemasDialoog::BonMailen);
  Action_Kortingsbonnen_mailen->setToolTip(QStringLiteral("E-mail"));
  Action_Kortingsbonnen_Artikelspecifiek_Nieuw =
      Actie("Action_Kortingsbonnen_Artikelspecifiek_Nieuw", QStringLiteral("Toevoegen"),
            &TKortingschemasDialoog::BonArtikelenNieuw);
  Action_Kortingsbonnen_Artikelspecifiek_Verwijderen =
      Actie("Action_Kortingsbonnen_Artikelspecifiek_Verwijderen", QStringLiteral("Verwijderen"),
            &TKortingschemasDialoog::BonArtikelVerwijderen);
  Action_Kortingsbonnen_Klantspecifiek_Nieuw =
      Actie("Action_Kortingsbonnen_Klantspecifiek_Nieuw", QStringLiteral("Toevoegen"),
            &TKortingschemasDialoog::BonKlantNieuw);
  Action_Kortingsbonnen_Klantspecifiek_Verwijderen =
      Actie("Action_Kortingsbonnen_Klantspecifiek_Verwijderen", QStringLiteral("Verwijderen"),
            &TKortingschemasDialoog::BonKlantVerwijderen);
  Action_CadeauArtikelen_Groep_Nieuw =
      Actie("Action_CadeauArtikelen_Groep_Nieuw", QStringLiteral("Nieuw"), &TKortingschemasDialoog::CadeauGroepNieuw);
  Action_CadeauArtikelen_Groep_Wijzigen = Actie("Action_CadeauArtikelen_Groep_Wijzigen", QStringLiteral("Wijzigen"),
                                                &TKortingschemasDialoog::CadeauGroepWijzigen);
  Action_CadeauArtikelen_Groep_Verwijderen =
      Actie("Action_CadeauArtikelen_Groep_Verwijderen", QStringLiteral("Verwijderen"),
            &TKortingschemasDialoog::CadeauGroepVerwijderen);
  Action_CadeauArtikelen_Artikelen_Nieuw = Actie("Action_CadeauArtikelen_Artikelen_Nieuw", QStringLiteral("Nieuw"),
                                                 &TKortingschemasDialoog::CadeauArtikelNieuw);
  Action_CadeauArtikelen_Artikelen_Wijzigen =
      Actie("Action_CadeauArtikelen_Artikelen_Wijzigen", QStringLiteral("Wijzigen"),
            &TKortingschemasDialoog::CadeauArtikelWijzigen);
  Action_CadeauArtikelen_Artikelen_Verwijderen =
      Actie("Action_CadeauArtikelen_Artikelen_Verwijderen", QStringLiteral("Verwijderen"),
            &TKortingschemasDialoog::CadeauArtikelVerwijderen);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  // The order of these calls is the order of the tabs, as each page adds itself at the end.
  PaginaSchemas();
  PaginaVormen();
  PaginaTotaal();
  PaginaBonnen();
  PaginaCadeau();

  auto* sluiten = DialoogKnop(QStringLiteral("&Sluiten"), "btnSluiten", this);
  // The button triggers the action and does not call Sluiten itself, so both share one route.
  connect(sluiten, &QPushButton::clicked, Action_Bestand_Sluiten, &QAction::trigger);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl, 1);
  layout->addLayout(KnoppenRij({sluiten}));
  setMinimumSize(760, 560);
  resize(900, 640);

  // Opening: the coupon page when the caller asked for it (once).
  PageControl->setCurrentWidget(KortingenOpKortingsbonnen ? tabKortingsbonnen : tabKortingsschemas);
  KortingenOpKortingsbonnen = false;
  // Both fill widgets that the page methods made, so they come after those calls.
  TotaalInstellingenLezen();
  KortingsbonArtikelTonen();

  // Polled five times a second, because the enabling depends on dataset states that can also
  // change outside the actions, for instance when a linked field is edited. Sluiten stops the
  // timer.
  bijwerken_ = new QTimer(this);
  bijwerken_->setInterval(200);
  connect(bijwerken_, &QTimer::timeout, this, [this] { ActiesBijwerken(); });
  bijwerken_->start();
  // One call by hand, so the buttons are right before the first tick comes.
  ActiesBijwerken();
  viewSchemas->setFocus(Qt::OtherFocusReason);
}

TKortingschemasDialoog::~TKortingschemasDialoog() {
  // Goes first, because its callback writes to a label of this window and must not be called while
  // the tables below are being closed.
  bonVolger_.reset();
  // The table belongs to the data module and not to the window. Without this step the check from
  // PaginaSchemas would stay on it and go on demanding the three fields after the window is gone.
  if (DataMod_Ord && DataMod_Ord->Kortingschemaregels_Table)
    DataMod_Ord->Kortingschemaregels_Table->BeforePost = vorigeRegelControle_;
  // The grids are deleted by hand before their tables are closed; as child widgets Qt would delete
  // them only after this body has run. The exchange empties the member first, so no pointer to a
  // deleted grid is left in it.
  for (TbrcxGrid* g : std::exchange(rasters_, {}))
    delete g;
  // The try stands inside the loop, so one table that fails to close does not keep the others
  // open. The catch is needed as well because an exception that leaves a destructor ends the
  // program.
  for (TDataSet* t : std::exchange(geopend_, {}))
    try {
      if (t->Active())
        t->Close();
    } catch (const std::exception&) {
    }
}

// Makes an action, names it and registers it on the window. With a method given, triggering runs
// that method and then refreshes the enabling at once, without waiting for the timer; with null
// the caller makes the connection.
QAction* TKortingschemasDialoog::Actie(const char* naam, const QString& tekst,
                                       void (TKortingschemasDialoog::*uitvoeren)()) {
  auto* a = new QAction(tekst, this);
  a->setObjectName(QString::fromLatin1(naam));
  if (uitvoeren)
    connect(a, &QAction::triggered, this, [this, uitvoeren] {
      (this->*uitvoeren)();
      ActiesBijwerken();
    });
  addAction(a);
  return a;
}

QToolButton* TKortingschemasDialoog::Knop(QAction* actie, QWidget* ouder) {
  auto* k = new QToolButton(ouder);
  // Drops the 7 characters of "Action_", so Action_Kortingsvormen_Nieuw gives a button named
  // btnKortingsvormen_Nieuw. An action without that prefix would lose the start of its own name.
  k->setObjectName(QStringLiteral("btn") + actie->objectName().mid(7));
  // With a default action the button follows the text and the enabled state of the action, so
  // ActiesBijwerken has to set only the actions.
  k->setDefaultAction(actie);
  k->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return k;
}

// Makes a grid on one table in which rows can be selected, one at a time, but not edited; changes
// go through linked fields or dialogs. The caller lists the fields to show, matched without regard
// to case, and the other columns are hidden. The grid is also kept in rasters_ for the destructor.
TcxGridDBTableView* TKortingschemasDialoog::Raster(const char* naam, TDataSet* tabel, const QStringList& kolommen,
                                                   const QStringList& koppen, QWidget* ouder) {
  auto* grid = new TbrcxGrid(QStringLiteral("Grid_") + QString::fromLatin1(naam), ouder);
  rasters_ << grid;
  TcxGridDBTableView* view = grid->AddView(QStringLiteral("Grid_%1DBTableView1").arg(QString::fromLatin1(naam)), tabel);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab then leaves the list for the next field and does not walk through the cells.
  view->setTabKeyNavigation(false);
  for (const QString& f : view->ColumnFields())
    view->SetColumnVisible(f, kolommen.contains(f, Qt::CaseInsensitive));
  // Captions belong to columns by position, so both lists must have the same order. When one is
  // longer, its surplus is ignored.
  for (int i = 0; i < kolommen.size() && i < koppen.size(); ++i)
    view->SetColumnCaption(kolommen[i], koppen[i]);
  grid->Loaded();
  return view;
}

// --- pages ------------------------------------------------------------------------------------

void TKortingschemasDialoog::PaginaSchemas() {
  TDataMod_Ord& dm = Dm();
  // Made without a parent, because addTab hands the page to the tab widget, which owns it from
  // then on. The other pages are made the same way.
  tabKortingsschemas = new QWidget;
  tabKortingsschemas->setObjectName(QStringLiteral("tabKortingsschemas"));
  PageControl->addTab(tabKortingsschemas, QStringLiteral("Kortingsschema's"));
  viewSchemas = Raster("Kortingschema", dm.Kortingschema_Table, {QStringLiteral("Naam")},
                       {QStringLiteral("Omschrijving")}, tabKortingsschemas);
  edtSchemaNaam = new QLineEdit(tabKortingsschemas);
  edtSchemaNaam->setObjectName(QStringLiteral("edtSchemaNaam"));
  schemaVelden_ = std::make_unique<TDataControls>(dm.Kortingschema_Table, this);
  schemaVelden_->Koppelen(edtSchemaNaam, QStringLiteral("Naam"));

  grpRegels = new QGroupBox(QStringLiteral("Kortingen"), tabKortingsschemas);
  grpRegels->setObjectName(QStringLiteral("grpRegels"));
  viewRegels = Raster("Kortingschemaregels", dm.Kortingschemaregels_Table,
                      {QStringLiteral("Van"), QStringLiteral("Tm"), QStringLiteral("Korting")},
                      {QStringLiteral("van"), QStringLiteral("t/m"), QStringLiteral("Kortingspercentage")}, grpRegels);
  edtVan = new QLineEdit(grpRegels);
  edtVan->setObjectName(QStringLiteral("edtVan"));
  edtTm = new QLineEdit(grpRegels);
  edtTm->setObjectName(QStringLiteral("edtTm"));
  edtKorting = new QLineEdit(grpRegels);
  edtKorting->setObjectName(QStringLiteral("edtKorting"));
  regelVelden_ = std::make_unique<TDataControls>(dm.Kortingschemaregels_Table, this);
  // The two bounds use the integer pair, so unusable text becomes null and is caught by the check
  // below. The percentage uses the amount pair instead, as it need not be a whole number.
  regelVelden_->Koppelen(edtVan, QStringLiteral("Van"), GetalTonen, GetalOpslaan);
  regelVelden_->Koppelen(edtTm, QStringLiteral("Tm"), GetalTonen, GetalOpslaan);
  regelVelden_->Koppelen(edtKorting, QStringLiteral("Korting"), BedragTonen, BedragOpslaan);
  // A row needs all three fields in this window: one left empty is named
  // and the row stays in edit.
  TMBTable* regels = dm.Kortingschemaregels_Table;
  // Kept for two uses: the new handler passes the row on to it, and the destructor puts it back.
  vorigeRegelControle_ = regels->BeforePost;
  // Captures the earlier handler by value and nothing of the window, so the check itself never
  // reaches into the widgets.
  regels->BeforePost = [vorige = vorigeRegelControle_](TDataSet& ds) {
    // The fields are tested in the order of the form and Abort ends the post at the first empty
    // one. A row with Van 1 and both others empty gives a single message, naming "t/m", and the
    // earlier handler is not reached.
    for (const auto& [veld, label] :
         {std::pair{"Van", "van"}, std::pair{"Tm", "t/m"}, std::pair{"Korting", "Kortingspercentage"}})
      if (ds.FieldByName(QString::fromLatin1(veld)).IsNull()) {
        ShowMessageDialog(QStringLiteral("Kortingen"), 5029, QString::fromLatin1(label), QString(), kMsgInformatie);
        Abort();
      }
    if (vorige)
      vorige(ds);
  };

  auto* regelForm = new QFormLayout;
  regelForm->addRow(QStringLiteral("van"), edtVan);
  regelForm->addRow(QStringLiteral("t/m"), edtTm);
  regelForm->addRow(QStringLiteral("Kortingspercentage"), edtKorting);
  auto* regelKnoppen = new QHBoxLayout;
  regelKnoppen->addWidget(Knop(Action_Kortingsschemas_Kortingen_Nieuw, grpRegels));
  regelKnoppen->addWidget(Knop(Action_Kortingsschemas_Kortingen_Verwijderen, grpRegels));
  regelKnoppen->addStretch(1);
  auto* rg = new QVBoxLayout(grpRegels);
  rg->addLayout(regelKnoppen);
  rg->addWidget(RasterVan(viewRegels), 1);
  rg->addLayout(regelForm);

  auto* links = new QVBoxLayout;
  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(Knop(Action_Bestand_Kortingschema_Nieuw, tabKortingsschemas));
  knoppen->addWidget(Knop(Action_Bestand_Kortingschema_Verwijderen, tabKortingsschemas));
  knoppen->addWidget(Knop(Action_Bewerken_Kortingschema_OngedaanMaken, tabKortingsschemas));
  knoppen->addStretch(1);
  links->addLayout(knoppen);
  links->addWidget(RasterVan(viewSchemas), 1);
  auto* naam = new QFormLayout;
  naam->addRow(QStringLiteral("Omschrijving:"), edtSchemaNaam);
  links->addLayout(naam);
  auto* h = new QHBoxLayout(tabKortingsschemas);
  h->addLayout(links, 1);
  h->addWidget(grpRegels, 1);
  // Tab goes from the list of schemes on to the name of the selected one.
  setTabOrder(viewSchemas, edtSchemaNaam);
}

void TKortingschemasDialoog::PaginaVormen() {
  TDataMod_Ord& dm = Dm();
  tabKortingsvormen = new QWidget;
  tabKortingsvormen->setObjectName(QStringLiteral("tabKortingsvormen"));
  PageControl->addTab(tabKortingsvormen, QStringLiteral("Kortingsvormen"));
  viewVormen = Raster("Kortingsvormen", dm.Kortingsvormen_Table, {QStringLiteral("Naam")},
                      {QStringLiteral("Omschrijving")}, tabKortingsvormen);
  vormVelden_ = std::make_unique<TDataControls>(dm.Kortingsvormen_Table, this);
  edtVormNaam = new QLineEdit(tabKortingsvormen);
  edtVormNaam->setObjectName(QStringLiteral("edtVormNaam"));
  vormVelden_->Koppelen(edtVormNaam, QStringLiteral("Naam"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Omschrijving:"), edtVormNaam);
  // The position in this list decides the category letter: index 0 is A and index 5 is F. The
  // first three field names do not show their letter, so changing the order would show stored
  // percentages under another category without any error.
  static const char* const kVelden[6] = {"HoogteLevendMat", "HoogteDoodMat", "HoogteBijzMat", "catd", "cate", "catf"};
  for (int i = 0; i < 6; ++i) {
    edtCategorie[i] = new QLineEdit(tabKortingsvormen);
    // The letter is counted on from A, so i = 3 gives edtCategorieD, with the label "Categorie D:"
    // and the field catd.
    edtCategorie[i]->setObjectName(QStringLiteral("edtCategorie%1").arg(QChar(u'A' + i)));
    edtCategorie[i]->setAlignment(Qt::AlignRight);
    vormVelden_->Koppelen(edtCategorie[i], QString::fromLatin1(kVelden[i]), BedragTonen, BedragOpslaan);
    auto* rij = new QHBoxLayout;
    rij->addWidget(edtCategorie[i], 1);
    rij->addWidget(new QLabel(QStringLiteral("%"), tabKortingsvormen));
    form->addRow(QStringLiteral("Categorie %1:").arg(QChar(u'A' + i)), rij);
  }
  chkUitgebreidePrijs = new QCheckBox(QStringLiteral("Uitgebreide prijsweergave in webwinkel"), tabKortingsvormen);
  chkUitgebreidePrijs->setObjectName(QStringLiteral("chkUitgebreidePrijs"));
  vormVelden_->Koppelen(chkUitgebreidePrijs, QStringLiteral("extendedpricedisplay"));
  form->addRow(QString(), chkUitgebreidePrijs);
  auto* geldig = new QGroupBox(QStringLiteral("Geldigheidsduur"), tabKortingsvormen);
  geldig->setObjectName(QStringLiteral("grpGeldigheidsduur"));
  edtVormStart = new QDateEdit(geldig);
  edtVormStart->setObjectName(QStringLiteral("edtVormStart"));
  edtVormStart->setCalendarPopup(true);
  edtVormEinde = new QDateEdit(geldig);
  edtVormEinde->setObjectName(QStringLiteral("edtVormEinde"));
  edtVormEinde->setCalendarPopup(true);
  vormVelden_->Koppelen(edtVormStart, QStringLiteral("start"));
  vormVelden_->Koppelen(edtVormEinde, QStringLiteral("end"));
  auto* gf = new QFormLayout(geldig);
  gf->addRow(QStringLiteral("Vanaf:"), edtVormStart);
  gf->addRow(QStringLiteral("Tot en met:"), edtVormEinde);

  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(Knop(Action_Kortingsvormen_Nieuw, tabKortingsvormen));
  knoppen->addWidget(Knop(Action_Kortingsvormen_Verwijderen, tabKortingsvormen));
  knoppen->addWidget(Knop(Action_Kortingsvormen_OngedaanMaken, tabKortingsvormen));
  knoppen->addStretch(1);
  auto* links = new QVBoxLayout;
  links->addLayout(knoppen);
  links->addWidget(RasterVan(viewVormen), 1);
  auto* rechts = new QVBoxLayout;
  rechts->addLayout(form);
  rechts->addWidget(geldig);
  rechts->addStretch(1);
  auto* h = new QHBoxLayout(tabKortingsvormen);
  h->addLayout(links, 1);
  h->addLayout(rechts, 1);
}

void TKortingschemasDialoog::PaginaTotaal() {
  // This page has no dataset behind it. TotaalInstellingenLezen fills its widgets and FormClose
  // writes them back, so nothing typed here is stored before the window closes.
  tabTotaalbedrag = new QWidget;
  tabTotaalbedrag->setObjectName(QStringLiteral("tabTotaalbedrag"));
  PageControl->addTab(tabTotaalbedrag, QStringLiteral("Korting op totaalbedrag"));
  chkTotaalToepassen = new QCheckBox(QStringLiteral("Korting op totaalbedrag toepassen"), tabTotaalbedrag);
  chkTotaalToepassen->setObjectName(QStringLiteral("chkTotaalToepassen"));
  grpTotaalStappen = new QGroupBox(tabTotaalbedrag);
  grpTotaalStappen->setObjectName(QStringLiteral("grpTotaalStappen"));
  auto* g = new QGridLayout(grpTotaalStappen);
  g->addWidget(new QLabel(QStringLiteral("Vanaf bedrag"), grpTotaalStappen), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Korting"), grpTotaalStappen), 0, 2);
  // The arrays count from 0, but the labels, the object names and the settings count from 1. Row 0
  // of the layout holds the headings, so step i stands on row i + 1. The number of 8 steps returns
  // in TotaalInstellingenLezen and FormClose and has to be the same in all three.
  for (int i = 0; i < 8; ++i) {
    g->addWidget(new QLabel(QString::number(i + 1), grpTotaalStappen), i + 1, 0);
    edtVanafBedrag[i] = new QLineEdit(grpTotaalStappen);
    edtVanafBedrag[i]->setObjectName(QStringLiteral("edtVanafBedrag%1").arg(i + 1));
    edtVanafBedrag[i]->setAlignment(Qt::AlignRight);
    edtKortingBedrag[i] = new QLineEdit(grpTotaalStappen);
    edtKortingBedrag[i]->setObjectName(QStringLiteral("edtKortingBedrag%1").arg(i + 1));
    edtKortingBedrag[i]->setAlignment(Qt::AlignRight);
    g->addWidget(edtVanafBedrag[i], i + 1, 1);
    g->addWidget(edtKortingBedrag[i], i + 1, 2);
  }
  // Both buttons have the same parent, which makes them exclude each other, so it is enough to
  // look at one of them when the choice is stored.
  rbProcentueel = new QRadioButton(QStringLiteral("Procentueel"), grpTotaalStappen);
  rbProcentueel->setObjectName(QStringLiteral("rbProcentueel"));
  rbBedrag = new QRadioButton(QStringLiteral("Bedrag"), grpTotaalStappen);
  rbBedrag->setObjectName(QStringLiteral("rbBedrag"));
  g->addWidget(rbProcentueel, 1, 3);
  g->addWidget(rbBedrag, 2, 3);
  lblTotaalArtikel = new QLabel(grpTotaalStappen);
  lblTotaalArtikel->setObjectName(QStringLiteral("lblTotaalArtikel"));
  // Descriptions come from the article table; as plain text, a description that contains markup is
  // shown literally.
  lblTotaalArtikel->setTextFormat(Qt::PlainText);
  auto* artikel = new QHBoxLayout;
  artikel->addWidget(new QLabel(QStringLiteral("Gelijk aan artikel:"), grpTotaalStappen));
  artikel->addWidget(lblTotaalArtikel, 1);
  artikel->addWidget(Knop(Action_Administratief_Selecteren, grpTotaalStappen));
  // Row 9 is the first free one after the headings on row 0 and the steps on rows 1 to 8. The line
  // spans columns 0 to 3, and the empty column 4 takes the spare width.
  g->addLayout(artikel, 9, 0, 1, 4);
  g->setColumnStretch(4, 1);
  // Unchecking the box hides the steps but does not empty them; their amounts are still stored
  // when the window closes.
  connect(chkTotaalToepassen, &QCheckBox::toggled, grpTotaalStappen, &QWidget::setVisible);
  auto* v = new QVBoxLayout(tabTotaalbedrag);
  v->addWidget(chkTotaalToepassen);
  v->addWidget(grpTotaalStappen);
  v->addStretch(1);
}

void TKortingschemasDialoog::PaginaBonnen() {
  TDataMod_Ord& dm = Dm();
  tabKortingsbonnen = new QWidget;
  tabKortingsbonnen->setObjectName(QStringLiteral("tabKortingsbonnen"));
  PageControl->addTab(tabKortingsbonnen, QStringLiteral("Kortingsbonnen"));
  chkKortingsbonnenGebruiken =
      new QCheckBox(QStringLiteral("Kortingsbonnen gebruiken in webwinkel"), tabKortingsbonnen);
  chkKortingsbonnenGebruiken->setObjectName(QStringLiteral("chkKortingsbonnenGebruiken"));
  grpKortingsbonnen = new QGroupBox(tabKortingsbonnen);
  grpKortingsbonnen->setObjectName(QStringLiteral("grpKortingsbonnen"));
  viewBonnen = Raster("Kortingsbonnen", dm.Kortingsbonnen_Table,
                      {QStringLiteral("Boncode"), QStringLiteral("Kortingsbedrag"), QStringLiteral("Type"),
                       QStringLiteral("Beschikbaar"), QStringLiteral("availablefrom"), QStringLiteral("availableto")},
                      {QStringLiteral("Kortingsboncode"), QStringLiteral("Kortingsbedrag"), QStringLiteral("%"),
                       QStringLiteral("Beschikbaar"), QStringLiteral("Start datum"), QStringLiteral("Eind datum")},
                      grpKortingsbonnen);
  auto* knoppen = new QHBoxLayout;
  for (QAction* a : {Action_Kortingsbonnen_Nieuw, Action_Kortingsbonnen_Wijzigen, Action_Kortingsbonnen_Verwijderen,
                     Action_Kortingsbonnen_mailen})
    knoppen->addWidget(Knop(a, grpKortingsbonnen));
  knoppen->addStretch(1);

  tabsBonDetail = new QTabWidget(grpKortingsbonnen);
  tabsBonDetail->setObjectName(QStringLiteral("tabsBonDetail"));
  tabBonAdministratief = new QWidget;
  tabBonAdministratief->setObjectName(QStringLiteral("tabBonAdministratief"));
  lblBonArtikel = new QLabel(tabBonAdministratief);
  lblBonArtikel->setObjectName(QStringLiteral("lblBonArtikel"));
  lblBonArtikel->setTextFormat(Qt::PlainText);
  auto* adm = new QHBoxLayout(tabBonAdministratief);
  adm->addWidget(new QLabel(QStringLiteral("Gelijk aan artikel:"), tabBonAdministratief));
  adm->addWidget(lblBonArtikel, 1);
  adm->addWidget(Knop(Action_Kortingsbonnen_Selecteren, tabBonAdministratief));
  tabsBonDetail->addTab(tabBonAdministratief, QStringLiteral("Administratief"));

  // Must exist before the lambda below is called, which links a check box through it. Both check
  // boxes are fields of the coupon itself and not of the tables with its articles or customers.
  bonVelden_ = std::make_unique<TDataControls>(dm.Kortingsbonnen_Table, this);
  // Builds the article tab and the customer tab in the same way: a check box on a field of the
  // coupon and under it a panel with buttons and a grid, in view only while the box is checked.
  // The widgets go out through the reference parameters, so the members themselves have to be
  // passed.
  const auto detail = [&](QWidget*& tab, const char* tabNaam, const QString& titel, QCheckBox*& vink,
                          const char* vinkNaam, const QString& vinkTekst, const QString& veld, QWidget*& paneel,
                          TcxGridDBTableView*& view, const char* rasterNaam, TDataSet* tabel,
                          const QStringList& kolommen, const QStringList& koppen, QAction* nieuw, QAction* weg) {
    tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(tabNaam));
    vink = new QCheckBox(vinkTekst, tab);
    vink->setObjectName(QString::fromLatin1(vinkNaam));
    bonVelden_->Koppelen(vink, veld);
    paneel = new QWidget(tab);
    // The panel is made just before, as it is the parent of the grid; hiding the panel then hides
    // the grid and its buttons together.
    view = Raster(rasterNaam, tabel, kolommen, koppen, paneel);
    auto* k = new QHBoxLayout;
    k->addWidget(Knop(nieuw, paneel));
    k->addWidget(Knop(weg, paneel));
    k->addStretch(1);
    auto* pv = new QVBoxLayout(paneel);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->addLayout(k);
    pv->addWidget(RasterVan(view), 1);
    auto* tv = new QVBoxLayout(tab);
    tv->addWidget(vink);
    tv->addWidget(paneel, 1);
    connect(vink, &QCheckBox::toggled, paneel, &QWidget::setVisible);
    tabsBonDetail->addTab(tab, titel);
  };
  detail(tabBonArtikelen, "tabBonArtikelen", QStringLiteral("Artikelspecifiek"), chkArtikelspecifiek,
         "chkArtikelspecifiek", QStringLiteral("Artikelspecifieke kortingsbon"), QStringLiteral("artikelspecifiek"),
         pnlBonArtikelen, viewBonArtikelen, "kortingsbonart", dm.kortingsbonart_Table,
         {QStringLiteral("artikelnr"), QStringLiteral("Omschrijving")},
         {QStringLiteral("Artikelnr"), QStringLiteral("Omschrijving")}, Action_Kortingsbonnen_Artikelspecifiek_Nieuw,
         Action_Kortingsbonnen_Artikelspecifiek_Verwijderen);
  detail(tabBonKlanten, "tabBonKlanten", QStringLiteral("Klantspecifiek"), chkKlantspecifiek, "chkKlantspecifiek",
         QStringLiteral("Klantspecifieke kortingsbon"), QStringLiteral("klantspecifiek"), pnlBonKlanten, viewBonKlanten,
         "kortingsboncust", dm.kortingsboncust_Table, {QStringLiteral("klantnr"), QStringLiteral("name")},
         {QStringLiteral("Klantnr"), QStringLiteral("Naam")}, Action_Kortingsbonnen_Klantspecifiek_Nieuw,
         Action_Kortingsbonnen_Klantspecifiek_Verwijderen);
  // Customer-specific coupons need a shop that knows them.
  if (!FrameworkVersieNieuwerDan(0))
    tabsBonDetail->removeTab(tabsBonDetail->indexOf(tabBonKlanten));
  tabsBonDetail->setCurrentWidget(tabBonAdministratief);
  // Sets both panels from the boxes without relying on toggled, which stays silent when a box
  // keeps its value. The customer panel can be used even when its tab was taken out, because
  // removeTab does not delete the page.
  bonVelden_->NaVernieuwen = [this] {
    pnlBonArtikelen->setVisible(chkArtikelspecifiek->isChecked());
    pnlBonKlanten->setVisible(chkKlantspecifiek->isChecked());
  };
  // Keeps the label with the coupon's article in step with the coupon table. It calls back into
  // this window, which is why the destructor ends it before anything else.
  bonVolger_ = std::make_unique<TDataSetVolger>(
      dm.Kortingsbonnen_Table, [this] { KortingsbonArtikelTonen(); }, true);

  auto* gv = new QVBoxLayout(grpKortingsbonnen);
  gv->addLayout(knoppen);
  gv->addWidget(RasterVan(viewBonnen), 2);
  gv->addWidget(tabsBonDetail, 1);
  connect(chkKortingsbonnenGebruiken, &QCheckBox::toggled, grpKortingsbonnen, &QWidget::setVisible);
  auto* v = new QVBoxLayout(tabKortingsbonnen);
  v->addWidget(chkKortingsbonnenGebruiken);
  v->addWidget(grpKortingsbonnen, 1);
}

void TKortingschemasDialoog::PaginaCadeau() {
  TDataMod_Ord& dm = Dm();
  tabCadeauArtikelen = new QWidget;
  tabCadeauArtikelen->setObjectName(QStringLiteral("tabCadeauArtikelen"));
  PageControl->addTab(tabCadeauArtikelen, QStringLiteral("Cadeau-artikelen"));
  viewCadeauGroepen =
      Raster("CadArtGroep", dm.CadArtGroep_Table, {QStringLiteral("Bedrag"), QStringLiteral("multishop")},
             {QStringLiteral("Vanaf"), QStringLiteral("Multishop")}, tabCadeauArtikelen);
  // Without a multishop the column is neither shown nor offered.
  if (!GetEOrders_MultiShop_On())
    viewCadeauGroepen->SetColumnVisible(QStringLiteral("multishop"), false);
  viewCadeauArtikelen =
      Raster("CadArtArtikelen", dm.CadArtArtikelen_Table,
             {QStringLiteral("Artikelnr"), QStringLiteral("ArtikelOmschrijving"), QStringLiteral("ArtikelMaat"),
              QStringLiteral("Prijs"), QStringLiteral("OpnemenInWebShop")},
             {QStringLiteral("Artikelnr"), QStringLiteral("Omschrijving"), QStringLiteral("Maat/eenheid"),
              QStringLiteral("Prijs"), QStringLiteral("In webwinkel")},
             tabCadeauArtikelen);
  // Puts a grid that exists already in a titled box, with a row of buttons above it in the order
  // of the list.
  const auto kolom = [this](const QList<QAction*>& acties, TcxGridDBTableView* view, const QString& titel) {
    auto* box = new QGroupBox(titel, tabCadeauArtikelen);
    auto* k = new QHBoxLayout;
    for (QAction* a : acties)
      k->addWidget(Knop(a, box));
    k->addStretch(1);
    auto* v = new QVBoxLayout(box);
    v->addLayout(k);
    // The grid was made with the page as its parent and now moves into the box. RasterVan still
    // finds it on the next line, since it climbs from the view and stops at the grid.
    RasterVan(view)->setParent(box);
    v->addWidget(RasterVan(view), 1);
    return box;
  };
  auto* h = new QHBoxLayout(tabCadeauArtikelen);
  h->addWidget(kolom({Action_CadeauArtikelen_Groep_Nieuw, Action_CadeauArtikelen_Groep_Wijzigen,
                      Action_CadeauArtikelen_Groep_Verwijderen},
                     viewCadeauGroepen, QStringLiteral("Totaalbedrag bestelling")),
               1);
  // Stretch 2 against 1 for the steps, so the list with five columns gets the larger share of the
  // width.
  h->addWidget(kolom({Action_CadeauArtikelen_Artikelen_Nieuw, Action_CadeauArtikelen_Artikelen_Wijzigen,
                      Action_CadeauArtikelen_Artikelen_Verwijderen},
                     viewCadeauArtikelen, QStringLiteral("Cadeau-artikelen")),
               2);
}

// --- opening and closing ---------------------------------------------------------------------

void TKortingschemasDialoog::TotaalInstellingenLezen() {
  // Stored amounts become text through BedragTonen; FormClose goes the other way with
  // BedragUitInvoer.
  for (int i = 0; i < 8; ++i) {
    edtVanafBedrag[i]->setText(BedragTonen(GetDiscount_OnTotalAmount_FromBedrag(i + 1).ToText()));
    edtKortingBedrag[i]->setText(BedragTonen(GetDiscount_OnTotalAmount_DiscountBedrag(i + 1).ToText()));
  }
  (GetDiscount_OnTotalAmount_PercentualOrAmount() == 1 ? rbBedrag : rbProcentueel)->setChecked(true);
  // Only needed as arguments of the call below; the label gets its text from TotaalArtikelTonen,
  // which looks it up by number.
  QString omschrijving;
  QString maat;
  // Made (and remembered in the setting) when none was set yet.
  TotaalBedrag_GelijkAanArtikel = GeefAdministratiefArtikelVoorBTW(omschrijving, maat, -1, QString(), -1);
  TotaalArtikelTonen();
  chkTotaalToepassen->setChecked(GetDiscount_OnTotalAmount_Apply());
  // Set by hand besides the toggled connection. A new box is unchecked, so a setting that is off
  // changes nothing, sends no signal and would leave the steps in view. The coupon group below
  // needs the same step for the same reason.
  grpTotaalStappen->setVisible(chkTotaalToepassen->isChecked());
  chkKortingsbonnenGebruiken->setChecked(GetDiscount_Coupon_Use());
  grpKortingsbonnen->setVisible(chkKortingsbonnenGebruiken->isChecked());
}

void TKortingschemasDialoog::TotaalArtikelTonen() {
  // The label is not linked to the number, so each place that assigns
  // TotaalBedrag_GelijkAanArtikel calls this method afterwards.
  lblTotaalArtikel->setText(ArtikelTekst(TotaalBedrag_GelijkAanArtikel));
}

void TKortingschemasDialoog::KortingsbonArtikelTonen() {
  // Also called from the follower on the coupon table, so it tests for itself whether there is a
  // data module and a coupon. If not, the label is emptied and does not keep the article of a
  // coupon that is gone.
  TMBTable* b = DataMod_Ord ? DataMod_Ord->Kortingsbonnen_Table : nullptr;
  lblBonArtikel->setText(HeeftRijen(b) ? ArtikelTekst(b->FieldByName(QStringLiteral("Artikelnr")).AsInteger())
                                       : QString());
}

// Decides whether the window may close and posts what is still in edit. It writes no settings
// itself, so after a refusal the stored settings are as they were.
bool TKortingschemasDialoog::FormCloseQuery() {
  // A discount on the total that is switched on needs an article; with the box off a missing
  // number does not matter. The page comes to the front before the message, so the user sees where
  // to choose one.
  if (chkTotaalToepassen->isChecked() && TotaalBedrag_GelijkAanArtikel <= 0) {
    PageControl->setCurrentWidget(tabTotaalbedrag);
    ShowMessageDialog(windowTitle(), 5030, QString(), QString(), kMsgInformatie);
    return false;
  }
  TDataMod_Ord& dm = Dm();
  // The tables for coupon articles, coupon customers and gifts are not in the list, because the
  // actions that fill them post or cancel their row themselves.
  try {
    // A scheme's rows before the scheme: storing it moves its rows along.
    for (TMBTable* t :
         {dm.Kortingschemaregels_Table, dm.Kortingschema_Table, dm.Kortingsvormen_Table, dm.Kortingsbonnen_Table}) {
      // A scheme may have been renamed, so it takes the route that finds it again by its number.
      if (t == dm.Kortingschema_Table)
        SchemaOpslaan(t);
      else
        Opslaan(t);
      // A post the table refused (a duplicate name) keeps the window open
      // on the row as typed.
      if (InBewerking(t))
        return false;
    }
  } catch (const EAbort&) {
    // The row check set in PaginaSchemas ends up here, for one, and has shown its message by then,
    // so nothing more is reported.
    return false;
  }
  return true;
}

void TKortingschemasDialoog::FormClose() {
  // Writes the settings whether they changed or not. Sluiten calls this only after FormCloseQuery
  // agreed, so when the discount on the total is on, the article number stored here is at least 1.
  for (int i = 0; i < 8; ++i) {
    SetDiscount_OnTotalAmount_FromBedrag(BedragUitInvoer(edtVanafBedrag[i]->text()), i + 1);
    SetDiscount_OnTotalAmount_DiscountBedrag(BedragUitInvoer(edtKortingBedrag[i]->text()), i + 1);
  }
  // 1 stands for an amount and 0 for a percentage. When read back, only 1 selects the amount; any
  // other value shows as a percentage.
  SetDiscount_OnTotalAmount_PercentualOrAmount(rbBedrag->isChecked() ? 1 : 0);
  SetDiscount_OnTotalAmount_EqualsArticle(TotaalBedrag_GelijkAanArtikel);
  SetDiscount_OnTotalAmount_Apply(chkTotaalToepassen->isChecked());
  SetDiscount_Coupon_Use(chkKortingsbonnenGebruiken->isChecked());
}

// The common route for the close action, for reject and for closeEvent. Returns false when the
// window has to stay open, and true at once when it was closed before, so the settings are written
// only once.
bool TKortingschemasDialoog::Sluiten() {
  if (gesloten_)
    return true;
  if (!FormCloseQuery())
    return false;
  FormClose();
  // Set before QDialog::reject, so a close event that arrives from there finds the window closed
  // and is accepted without saving again.
  gesloten_ = true;
  // Without this the ticks would go on reading the tables for a window that is no longer in view.
  bijwerken_->stop();
  // The base version is called by name, as a plain reject() would come back to this method.
  QDialog::reject();
  return true;
}

// Escape in a dialog arrives here. Without the override it would hide the window with the records
// unposted and the settings unsaved.
void TKortingschemasDialoog::reject() {
  Sluiten();
}

void TKortingschemasDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list of the page it opens on has the keys first.
  // Set once the page and its grid are on screen: the tab widget picks a
  // focus of its own while it shows its page.
  QTimer::singleShot(0, this, [this] {
    (PageControl->currentWidget() == tabKortingsbonnen ? viewBonnen : viewSchemas)->setFocus(Qt::OtherFocusReason);
  });
}

void TKortingschemasDialoog::closeEvent(QCloseEvent* event) {
  // A close event that is not ignored lets Qt close the window, so a refusal has to be passed on
  // with ignore. The flag is tested first so that a window already closed does no work.
  if (gesloten_ || Sluiten())
    event->accept();
  else
    event->ignore();
}

// --- enabling ---------------------------------------------------------------------------------

void TKortingschemasDialoog::ActiesBijwerken() {
  // Runs on every tick and after each action, so it only reads states and changes no record. The
  // actions that make a new scheme, form, coupon or gift step are not set here: they need no
  // existing row and stay enabled.
  TDataMod_Ord& dm = Dm();
  const bool schemas = HeeftRijen(dm.Kortingschema_Table);
  Action_Bestand_Kortingschema_Verwijderen->setEnabled(schemas);
  Action_Bewerken_Kortingschema_OngedaanMaken->setEnabled(InBewerking(dm.Kortingschema_Table));
  // Rows belong to a scheme, so without one the whole group is disabled, its fields included.
  grpRegels->setEnabled(schemas);
  Action_Kortingsschemas_Kortingen_Nieuw->setEnabled(schemas);
  Action_Kortingsschemas_Kortingen_Verwijderen->setEnabled(HeeftRijen(dm.Kortingschemaregels_Table));
  Action_Kortingsvormen_Verwijderen->setEnabled(HeeftRijen(dm.Kortingsvormen_Table));
  Action_Kortingsvormen_OngedaanMaken->setEnabled(InBewerking(dm.Kortingsvormen_Table));
  // The name of a form is its key: typed only while a new one is inserted.
  edtVormNaam->setReadOnly(!(dm.Kortingsvormen_Table->Active() && dm.Kortingsvormen_Table->State() == dsInsert));
  const bool bonnen = HeeftRijen(dm.Kortingsbonnen_Table);
  Action_Kortingsbonnen_Wijzigen->setEnabled(bonnen);
  Action_Kortingsbonnen_Verwijderen->setEnabled(bonnen);
  Action_Kortingsbonnen_Selecteren->setEnabled(bonnen);
  Action_Kortingsbonnen_Artikelspecifiek_Nieuw->setEnabled(bonnen);
  Action_Kortingsbonnen_Artikelspecifiek_Verwijderen->setEnabled(HeeftRijen(dm.kortingsbonart_Table));
  Action_Kortingsbonnen_Klantspecifiek_Nieuw->setEnabled(bonnen);
  Action_Kortingsbonnen_Klantspecifiek_Verwijderen->setEnabled(HeeftRijen(dm.kortingsboncust_Table));
  // A gift article hangs on a step, so adding one needs a step, while changing and deleting need
  // an article in the list.
  const bool stappen = HeeftRijen(dm.CadArtGroep_Table);
  Action_CadeauArtikelen_Groep_Wijzigen->setEnabled(stappen);
  Action_CadeauArtikelen_Groep_Verwijderen->setEnabled(stappen);
  Action_CadeauArtikelen_Artikelen_Nieuw->setEnabled(stappen);
  Action_CadeauArtikelen_Artikelen_Wijzigen->setEnabled(HeeftRijen(dm.CadArtArtikelen_Table));
  Action_CadeauArtikelen_Artikelen_Verwijderen->setEnabled(HeeftRijen(dm.CadArtArtikelen_Table));
}

// --- schemes and forms ------------------------------------------------------------------------

void TKortingschemasDialoog::SchemaNieuw() {
  TMBTable* s = Dm().Kortingschema_Table;
  // What is pending on the scheme that is being left is stored first, its row before the scheme
  // itself.
  Opslaan(Dm().Kortingschemaregels_Table);
  SchemaOpslaan(s);
  // The data module stores the new scheme at once and gives it its first
  // row.
  s->Insert();
  // Stores the first row if it is still in edit, so that only the scheme is being edited when the
  // user starts typing.
  Opslaan(Dm().Kortingschemaregels_Table);
  // The new scheme is back in browse state after being stored, so it is put in edit again for its
  // name to be typed.
  if (s->State() == dsBrowse)
    s->Edit();
  // Shows the name the new scheme was given before it is selected, so that the first key typed
  // replaces it.
  schemaVelden_->Vernieuwen();
  edtSchemaNaam->setFocus(Qt::OtherFocusReason);
  edtSchemaNaam->selectAll();
}

void TKortingschemasDialoog::SchemaVerwijderen() {
  Verwijderen(Dm().Kortingschema_Table);
}

void TKortingschemasDialoog::SchemaOngedaanMaken() {
  // Tested again here because the enabling of the action can lag behind the table by one tick of
  // the timer.
  if (InBewerking(Dm().Kortingschema_Table))
    Dm().Kortingschema_Table->Cancel();
}

void TKortingschemasDialoog::RegelNieuw() {
  // The row first: storing its scheme moves the rows along with it.
  TMBTable* r = Dm().Kortingschemaregels_Table;
  // A row that the check refuses leaves here by an exception; one the table itself refuses stays
  // in edit and is caught by the test below. In both cases no new row is begun.
  Opslaan(r);
  if (InBewerking(r))
    return;  // the row as it stands was refused: named already
  // Stored before the insert, so that no pending change of the scheme can move the rows while the
  // new one is being typed.
  SchemaOpslaan(Dm().Kortingschema_Table);
  r->Insert();
  edtVan->setFocus(Qt::OtherFocusReason);
  edtVan->selectAll();
}

void TKortingschemasDialoog::RegelVerwijderen() {
  Verwijderen(Dm().Kortingschemaregels_Table);
}

void TKortingschemasDialoog::VormNieuw() {
  TMBTable* v = Dm().Kortingsvormen_Table;
  Opslaan(v);
  // A refused form stays on screen as it was typed and no new one is started over it.
  if (InBewerking(v))
    return;
  edtVormNaam->setFocus(Qt::OtherFocusReason);
  v->Insert();
  // Unlocks the name at once. ActiesBijwerken comes to the same result as long as the table is in
  // insert state and locks it again after that.
  edtVormNaam->setReadOnly(false);
}

void TKortingschemasDialoog::VormVerwijderen() {
  Verwijderen(Dm().Kortingsvormen_Table);
}

void TKortingschemasDialoog::VormOngedaanMaken() {
  if (InBewerking(Dm().Kortingsvormen_Table))
    Dm().Kortingsvormen_Table->Cancel();
}

void TKortingschemasDialoog::AdministratiefSelecteren() {
  const rArtikelKeuze keuze = ArtikelKiezen();
  // A selection that was cancelled leaves the number and its label as they were.
  if (!keuze.Gekozen())
    return;
  // Kept in the window for now; the setting follows in FormClose, after the other checks on
  // closing.
  TotaalBedrag_GelijkAanArtikel = keuze.artikelnr;
  TotaalArtikelTonen();
}

// --- coupons ----------------------------------------------------------------------------------

void TKortingschemasDialoog::BonNieuw() {
  TMBTable* b = Dm().Kortingsbonnen_Table;
  Opslaan(b);
  // The insert comes before the dialog, which works on the current record of the table and makes
  // none itself.
  b->Insert();
  // The dialog stores or cancels the coupon; its result says nothing more.
  RunDialog(KortingsbonnenWijzigenDialoog, /*freeAfter=*/true, /*tag=*/0);
  KortingsbonArtikelTonen();
}

void TKortingschemasDialoog::BonWijzigen() {
  if (!HeeftRijen(Dm().Kortingsbonnen_Table))
    return;
  RunDialog(KortingsbonnenWijzigenDialoog, /*freeAfter=*/true, /*tag=*/0);
  // The dialog may have left the coupon stored or cancelled, so the label is read again from the
  // row that is current now.
  KortingsbonArtikelTonen();
}

void TKortingschemasDialoog::BonVerwijderen() {
  Verwijderen(Dm().Kortingsbonnen_Table);
}

void TKortingschemasDialoog::BonSelecteren() {
  TMBTable* b = Dm().Kortingsbonnen_Table;
  if (!HeeftRijen(b))
    return;
  const rArtikelKeuze keuze = ArtikelKiezen();
  if (!keuze.Gekozen())
    return;
  // The coupon can be in edit already through the check boxes on the detail tabs. The article then
  // joins that edit and the post below stores both together.
  if (!InBewerking(b))
    b->Edit();
  b->FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(keuze.artikelnr);
  b->Post();
  KortingsbonArtikelTonen();
}

void TKortingschemasDialoog::BonMailen() {
  MailVensterTonen([](TMailVersturenDialoog& d) { d.PutSelectedCustomerInToList(ketStandard); });
}

void TKortingschemasDialoog::BonArtikelenNieuw() {
  TMBTable* b = Dm().Kortingsbonnen_Table;
  if (!HeeftRijen(b))
    return;
  // The coupon is stored before its articles are chosen, so no pending edit on it is left while
  // rows are added under it.
  Opslaan(b);
  // Several articles can be chosen at once, so the numbers are read from the list in
  // GekozenArtikelnrs; the returned choice carries a single number and is not used.
  ArtikelKiezen();
  const QList<int> nummers = ArtikelnummersUitKeuze(GekozenArtikelnrs);
  if (nummers.isEmpty())
    return;
  // Begins only after the selection, so the busy cursor covers the inserts and not the time the
  // user needs to choose.
  TBusyCursor busy;
  TMBTable* rijen = Dm().kortingsbonart_Table;
  for (int n : nummers) {
    rijen->Insert();
    rijen->FieldByName(QStringLiteral("artikelnr")).SetAsInteger(n);
    // An article already in the list is refused by the key, which the
    // table reports; the others still go in.
    rijen->Post();
    // A refused row would stay in insert state and stand in the way of the next article, so it is
    // dropped. With 12, 7 and 9 chosen and 7 in the list already, 12 and 9 are added.
    if (InBewerking(rijen))
      rijen->Cancel();
  }
}

void TKortingschemasDialoog::BonArtikelVerwijderen() {
  Verwijderen(Dm().kortingsbonart_Table);
}

void TKortingschemasDialoog::BonKlantNieuw() {
  TDataMod_Ord& dm = Dm();
  TMBTable* b = dm.Kortingsbonnen_Table;
  if (!HeeftRijen(b))
    return;
  Opslaan(b);
  // Read while the coupon is stored and current. The number serves both the search for an existing
  // link and the new row, so the two are sure to concern the same coupon.
  const int bon = b->FieldByName(QStringLiteral("Nummer")).AsInteger();
  // Only result 1 counts as a choice; the chosen customer is then the current record of
  // Klanten_Table, from which the number is taken.
  if (TCustomerSupplierSelectionDialoog(0) != 1)
    return;
  const int klant = dm.Klanten_Table->FieldByName(QStringLiteral("Nummer")).AsInteger();
  // Asked before anything is written, so choosing a customer who is linked already ends quietly,
  // without an error on the key and without a request for an account.
  const bool alGekoppeld =
      !dm.EDBDatabase.Connection()
           .Execute(QStringLiteral("SELECT 1 FROM kortingsboncust WHERE bonnr = ? AND klantnr = ?"), {bon, klant})
           .IsEmpty();
  if (alGekoppeld)
    return;
  const QString shop = b->FieldByName(QStringLiteral("multishop")).IsNull()
                           ? QString()
                           : b->FieldByName(QStringLiteral("multishop")).AsString();
  // The request stands apart from the insert below: an exception from it is dropped, so it cannot
  // keep the customer from being added.
  try {
    KlantShopAccountMaken(shop);
  } catch (const std::exception&) {
    // The customer is added whatever the account request gave.
  }
  TMBTable* rijen = dm.kortingsboncust_Table;
  // Both sides of the link are filled in here, the coupon from the number read at the start and
  // the customer from the selection.
  rijen->Insert();
  rijen->FieldByName(QStringLiteral("bonnr")).SetAsInteger(bon);
  rijen->FieldByName(QStringLiteral("klantnr")).SetAsInteger(klant);
  rijen->Post();
  // After a good post the row is in browse and this does nothing; a refused one is dropped, so the
  // table is not left in insert state.
  if (InBewerking(rijen))
    rijen->Cancel();
}

void TKortingschemasDialoog::BonKlantVerwijderen() {
  Verwijderen(Dm().kortingsboncust_Table);
}

// --- gift steps and articles ------------------------------------------------------------------

namespace {

// A row inserted or put in edit, the dialog run on it: stored on 1 (a
// store that fails cancels it), cancelled otherwise.
template <typename TForm>
void RijBewerken(TDataSet* ds, bool nieuw, TForm*& formulier) {
  // The row must be in insert or edit before the dialog runs on it. The dialog only returns a
  // result; storing or cancelling is done here, so the two gift dialogs share the same handling.
  if (nieuw)
    ds->Insert();
  else
    ds->Edit();
  const int uitkomst = RunDialog(formulier, /*freeAfter=*/true, /*tag=*/0);
  // Any result other than 1 counts as cancelling, and a new row then disappears again.
  if (uitkomst != 1) {
    if (InBewerking(ds))
      ds->Cancel();
    return;
  }
  try {
    // A refusal by EAbort stays silent, while a database error is shown with its own text. Both
    // then go on to the test below.
    ds->Post();
  } catch (const EAbort&) {
  } catch (const EDatabaseError& e) {
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, e.Message());
  }
  // Also reached after a good post, where the row is in browse and nothing happens. After a
  // refused one the typed values are lost with the row, but the table is free for the next action.
  if (InBewerking(ds))
    ds->Cancel();
}

}  // namespace

void TKortingschemasDialoog::CadeauGroepNieuw() {
  RijBewerken(Dm().CadArtGroep_Table, true, CadeauArtikelenGroepenWijzigenDialoog);
}

void TKortingschemasDialoog::CadeauGroepWijzigen() {
  // The guard keeps Edit off an empty table; the enabling of the action alone can be a tick old.
  if (HeeftRijen(Dm().CadArtGroep_Table))
    RijBewerken(Dm().CadArtGroep_Table, false, CadeauArtikelenGroepenWijzigenDialoog);
}

void TKortingschemasDialoog::CadeauGroepVerwijderen() {
  Verwijderen(Dm().CadArtGroep_Table);
}

void TKortingschemasDialoog::CadeauArtikelNieuw() {
  // The insert goes into the table of articles but the test is on the table of steps, because a
  // gift article without a step has nothing to belong to.
  if (HeeftRijen(Dm().CadArtGroep_Table))
    RijBewerken(Dm().CadArtArtikelen_Table, true, CadeauArtikelenWijzigenDialoog);
}

void TKortingschemasDialoog::CadeauArtikelWijzigen() {
  // Here the test is on the articles themselves: a step can exist without any article, and then
  // there is no row to edit.
  if (HeeftRijen(Dm().CadArtArtikelen_Table))
    RijBewerken(Dm().CadArtArtikelen_Table, false, CadeauArtikelenWijzigenDialoog);
}

void TKortingschemasDialoog::CadeauArtikelVerwijderen() {
  Verwijderen(Dm().CadArtArtikelen_Table);
}

}  // namespace brevanto
