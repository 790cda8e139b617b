/*
 * Builds the catalogue's reference list windows on the shared TReferentielijstDialoog. Each
 * constructor makes its editors, hands a table of the data module to TabelInstellen and couples
 * the editors to its fields, in that order. Two windows add a detail list with its own commands,
 * and one adds a page with translations. Overrides of Bijwerken set which commands are available,
 * and overrides of AndereBewaren store a pending row of a second table. The tables belong to the
 * data module and not to the windows, so without a data module the constructors pass null.
 */
#include "catalogue/D_CatalogusReferentielijsten.h"

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_ArtikelgroepSelecteren.h"
#include "catalogue/D_Artikeltags.h"
#include "catalogue/U_TaalBalk.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_LookupCombo.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace brevanto {

// The destructors below clear these pointers through Vergeten, so that none is left pointing at a
// window that is gone.
class TPrijssoortDialoog* PrijssoortDialoog = nullptr;
class TPrijssoortartgrpuitlsuiten_Dialoog* Prijssoortartgrpuitlsuiten_Dialoog = nullptr;
class TStandaardmatenDialoog* StandaardmatenDialoog = nullptr;
class TBezorgtermijnenDialoog* BezorgtermijnenDialoog = nullptr;
class TBeschikbaarheidDialoog* BeschikbaarheidDialoog = nullptr;
class TFabrikantenDialoog* FabrikantenDialoog = nullptr;
class TEcoTaxesDialoog* EcoTaxesDialoog = nullptr;
class TAssortimentuitsluitingenDialoog* AssortimentuitsluitingenDialoog = nullptr;
class TArtikelbarcodesDialoog* ArtikelbarcodesDialoog = nullptr;

namespace {

TDataMod_Ord* Dm() {
  return DataMod_Ord;
}

// The commands by the names the program knows them under.
void CommandoNamen(TReferentielijstDialoog& d) {
  d.actNieuw->setObjectName(QStringLiteral("Action_Bestand_Nieuw"));
  d.actVerwijderen->setObjectName(QStringLiteral("Action_Bestand_Verwijderen"));
  d.actOngedaanMaken->setObjectName(QStringLiteral("Action_Bewerken_OngedaanMaken"));
  d.actSluiten->setObjectName(QStringLiteral("Action_Bestand_Sluiten"));
}

// A null or closed table counts as having no row, so callers can pass the table without testing it
// first.
bool OpRij(TDataSet* t) {
  return t && t->Active() && !t->IsEmpty();
}

// Used beside OpRij for the first row of an empty list: while that row is still being inserted the
// table may count as empty, although there is something to work on.
bool InBewerking(const TDataSet* t) {
  return t && t->Active() && (t->State() == dsEdit || t->State() == dsInsert);
}

// Clears the pointer only if it refers to the window being destroyed. If it already refers to a
// newer window of the same class, that one stays known.
template <class T>
void Vergeten(T*& globaal, T* venster) {
  if (globaal == venster)
    globaal = nullptr;
}

}  // namespace

// --- Speciale klantgroepen ------------------------------------------------------------------

TPrijssoortDialoog::TPrijssoortDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("PrijssoortDialoog"), QStringLiteral("Speciale klantgroepen"), owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  TDataMod_Ord* dm = Dm();
  // The table lists by its description index already.
  TabelInstellen(dm ? dm->Prijssoort_Table : nullptr, QString(), QStringLiteral("Grid_Prijssoort"),
                 QStringLiteral("Grid_PrijssoortDBTableView1"),
                 {QStringLiteral("Nummer"), QStringLiteral("Omschrijving")});
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  CommandoNamen(*this);
  // Tab goes from the list straight to the editor, past the widgets created in between.
  setTabOrder(GridView(), edtOmschrijving);
}

TPrijssoortDialoog::~TPrijssoortDialoog() {
  Vergeten(PrijssoortDialoog, this);
}

// --- Artikelgroepen uitsluiten ---------------------------------------------------------------

TPrijssoortartgrpuitlsuiten_Dialoog::TPrijssoortartgrpuitlsuiten_Dialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("Prijssoortartgrpuitlsuiten_Dialoog"),
                              QStringLiteral("Artikelgroepen uitsluiten"), owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  TDataMod_Ord* dm = Dm();
  TabelInstellen(dm ? dm->prijssoortartgrpuitlsuiten_Table : nullptr, QString(),
                 QStringLiteral("Grid_Prijssoortartgrpuitlsuiten"),
                 QStringLiteral("Grid_PrijssoortartgrpuitlsuitenDBTableView1"), {QStringLiteral("omschrijving")});
  // The field name is in lower case, so the heading is given separately.
  GridView()->SetColumnCaption(QStringLiteral("omschrijving"), QStringLiteral("Omschrijving"));
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("omschrijving"));
  // The list gets no editors of its own: a group comes in through the picker and goes out as a
  // whole row.
  Groepen =
      DetailToevoegen(dm ? dm->Prijssoortuitgeslotengroepen_Table : nullptr,
                      QStringLiteral("Uitgesloten artikelgroepen"), QStringLiteral("Grid_UitgeslotenGroepen"),
                      QStringLiteral("Grid_UitgeslotenGroepenDBTableView1"), {QStringLiteral("groepomschrijving")});
  Groepen.view->SetColumnCaption(QStringLiteral("groepomschrijving"), QStringLiteral("Artikelgroep"));
  Action_UitgeslotenGroepen_Nieuw = DetailCommando(Groepen, "Action_UitgeslotenGroepen_Nieuw", QStringLiteral("Nieuw"));
  Action_UitgeslotenGroepen_Verwijderen =
      DetailCommando(Groepen, "Action_UitgeslotenGroepen_Verwijderen", QStringLiteral("Verwijderen"));
  connect(Action_UitgeslotenGroepen_Nieuw, &QAction::triggered, this, [this] { UitgeslotenGroepNieuw(); });
  connect(Action_UitgeslotenGroepen_Verwijderen, &QAction::triggered, this, [this] { UitgeslotenGroepVerwijderen(); });
  CommandoNamen(*this);
  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, Groepen.view);
  setMinimumSize(640, 460);
  // Calls made before the two detail actions existed returned at once, so their first state is set
  // here.
  Bijwerken();
}

TPrijssoortartgrpuitlsuiten_Dialoog::~TPrijssoortartgrpuitlsuiten_Dialoog() {
  Vergeten(Prijssoortartgrpuitlsuiten_Dialoog, this);
}

// Adding is allowed while the main row is being typed, because UitgeslotenGroepNieuw stores that
// row first. Deleting has no such step and waits until the main row is out of edit.
void TPrijssoortartgrpuitlsuiten_Dialoog::Bijwerken() {
  if (!Action_UitgeslotenGroepen_Verwijderen)
    return;  // still being built
  Action_UitgeslotenGroepen_Nieuw->setEnabled(OpRij(Tabel()) || InBewerking(Tabel()));
  Action_UitgeslotenGroepen_Verwijderen->setEnabled(OpRij(Groepen.tabel) && !InBewerking(Tabel()));
}

// Adds a picked article group to the current main row. That row must be stored first, because the
// detail row takes over its nummer. The picker answers through the shared Gekozen variables, which
// are therefore reset before it runs and read directly after it.
void TPrijssoortartgrpuitlsuiten_Dialoog::UitgeslotenGroepNieuw() {
  TMBTable* groepen = Groepen.tabel;
  // The order counts: Bewaren stores a pending row and runs only when the detail table is usable,
  // and OpRij then judges the state after storing.
  if (!groepen || !groepen->Active() || !Bewaren() || !OpRij(Tabel()))
    return;
  // Accepting without a node reads as no choice.
  GekozenNiveau = GekozenNummer = -1;
  GekozenNaam.clear();
  if (RunDialog(ArtikelgroepSelecterenDialoog) != kMrOk || GekozenNummer == -1)
    return;
  groepen->Append();
  // Links the group to the main row. The value is copied here explicitly, unlike in ArtikelNieuw
  // further down, where the data module sets the number.
  groepen->FieldByName(QStringLiteral("prijssoortnummer"))
      .SetValue(Tabel()->FieldByName(QStringLiteral("nummer")).Value());
  groepen->FieldByName(QStringLiteral("groepniveau")).SetAsInteger(GekozenNiveau);
  groepen->FieldByName(QStringLiteral("groepnummer")).SetAsInteger(GekozenNummer);
  RijBewaren(groepen, true);
}

void TPrijssoortartgrpuitlsuiten_Dialoog::UitgeslotenGroepVerwijderen() {
  TMBTable* groepen = Groepen.tabel;
  if (!OpRij(groepen))
    return;
  // A refusal arrives as EAbort and ends the delete without a further message from here; other
  // exceptions go on to the caller.
  try {
    groepen->Delete();  // the data module asks and may refuse
  } catch (const EAbort&) {
  }
}

// --- Maten/eenheden ------------------------------------------------------------------------------

TStandaardmatenDialoog::TStandaardmatenDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("StandaardmatenDialoog"), QStringLiteral("Maten/eenheden"), owner) {
  edtMaat = TekstEditor("edtMaat", QStringLiteral("Maat/eenheid:"));
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  TDataMod_Ord* dm = Dm();
  TabelInstellen(dm ? dm->Standaardmaten_Table : nullptr, QString(), QStringLiteral("Grid_Standaardmaten"),
                 QStringLiteral("Grid_StandaardmatenDBTableView1"),
                 {QStringLiteral("Maat"), QStringLiteral("Omschrijving")});
  // The heading uses the same words as the label of the editor.
  GridView()->SetColumnCaption(QStringLiteral("Maat"), QStringLiteral("Maat/eenheid"));
  Velden()->Koppelen(edtMaat, QStringLiteral("Maat"));
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  CommandoNamen(*this);
  setTabOrder(GridView(), edtMaat);
  // Follows the order in which the editors were made, the unit before its description.
  setTabOrder(edtMaat, edtOmschrijving);
}

TStandaardmatenDialoog::~TStandaardmatenDialoog() {
  Vergeten(StandaardmatenDialoog, this);
}

// --- Bezorgtermijnen -------------------------------------------------------------------------

TBezorgtermijnenDialoog::TBezorgtermijnenDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("BezorgtermijnenDialoog"), QStringLiteral("Bezorgtermijnen"), owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  // The range below starts at 0 and ends at 99999, so neither a minus sign nor a number such as
  // 100000 can be typed.
  edtTermijn = TekstEditor("edtTermijn", QStringLiteral("Termijn in dagen:"));
  // A whole number of days; anything else could not be stored.
  edtTermijn->setValidator(new QIntValidator(0, 99999, edtTermijn));
  TDataMod_Ord* dm = Dm();
  // This table is given a field to list by, where the special customer groups above pass an empty
  // text and keep the order the table has.
  TabelInstellen(dm ? dm->Bezorgtermijnen_Table : nullptr, QStringLiteral("omschrijving"),
                 QStringLiteral("Grid_Bezorgtermijnen"), QStringLiteral("Grid_BezorgtermijnenDBTableView1"),
                 {QStringLiteral("omschrijving"), QStringLiteral("nummer"), QStringLiteral("termijnindagen")});
  GridView()->SetColumnCaption(QStringLiteral("omschrijving"), QStringLiteral("Omschrijving"));
  GridView()->SetColumnCaption(QStringLiteral("nummer"), QStringLiteral("Internnummer"));
  GridView()->SetColumnCaption(QStringLiteral("termijnindagen"), QStringLiteral("Termijn in dagen"));
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("omschrijving"));
  Velden()->Koppelen(edtTermijn, QStringLiteral("termijnindagen"));
  CommandoNamen(*this);
  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, edtTermijn);
}

TBezorgtermijnenDialoog::~TBezorgtermijnenDialoog() {
  Vergeten(BezorgtermijnenDialoog, this);
}

// --- Beschikbaarheid -----------------------------------------------------------------------------

TBeschikbaarheidDialoog::TBeschikbaarheidDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("BeschikbaarheidDialoog"), QStringLiteral("Beschikbaarheid"), owner) {
  // Fills the member pointers passed to it, from the description editor to the two tab sheets. It
  // has to come first, since the lines below use those widgets.
  PageControl = MasterPaginasMaken(this, QString(), edtOmschrijving, NavBar_Talen, Panel_Taal, Label_Taal,
                                   Edit_TaalOmschrijving, TabSheet_Algemeen, TabSheet_Talen);
  Editors()->addRow(PageControl);
  TDataMod_Ord* dm = Dm();
  TabelInstellen(dm ? dm->Beschikbaarheid_Table : nullptr, QString(), QStringLiteral("Grid_Beschikbaarheid"),
                 QStringLiteral("Grid_BeschikbaarheidDBTableView1"),
                 {QStringLiteral("Nummer"), QStringLiteral("Omschrijving")});
  // The texts take 60 characters, in every language.
  edtOmschrijving->setMaxLength(60);
  Edit_TaalOmschrijving->setMaxLength(60);
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
  if (dm)
    TabelGebruiken(dm->BeschikbaarheidTalen_Table);
  // Made without a data module as well, because TaalPaginaVolgen below takes it in both cases; it
  // is then left without tables.
  TaalBalk = new TTaalBalk(NavBar_Talen, Panel_Taal, Label_Taal, Edit_TaalOmschrijving, this);
  // Nummer links a translation to its text in both tables, Taalcode tells the languages apart and
  // Omschrijving holds the translated text.
  if (dm)
    TaalBalk->Instellen(dm->Beschikbaarheid_Table, dm->BeschikbaarheidTalen_Table, {QStringLiteral("Nummer")},
                        {QStringLiteral("Nummer")}, QStringLiteral("Taalcode"), QStringLiteral("Omschrijving"));
  TaalPaginaVolgen(PageControl, TabSheet_Talen, TaalBalk);
  // Leaving the translations stores the one being typed.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
    // Qt sends this signal after the page has changed, so a row that cannot be stored no longer
    // holds the user on the translations, and the result is not used. Arriving on the translations
    // stores nothing.
    if (PageControl->currentWidget() != TabSheet_Talen && DataMod_Ord)
      RijBewaren(DataMod_Ord->BeschikbaarheidTalen_Table, false);
  });
  CommandoNamen(*this);
  PageControl->setCurrentWidget(TabSheet_Algemeen);
  setTabOrder(GridView(), PageControl);
}

TBeschikbaarheidDialoog::~TBeschikbaarheidDialoog() {
  Vergeten(BeschikbaarheidDialoog, this);
}

// Turns the page although it is const, because an editor on a hidden page does not get the focus
// until that page is shown.
QWidget* TBeschikbaarheidDialoog::EersteEditor() const {
  // A new text starts on the general page.
  PageControl->setCurrentWidget(TabSheet_Algemeen);
  return edtOmschrijving;
}

// Adds the translation being typed to what has to be stored. Without a data module nothing can be
// pending and the answer is true; otherwise it is that of RijBewaren.
bool TBeschikbaarheidDialoog::AndereBewaren() {
  return !DataMod_Ord || RijBewaren(DataMod_Ord->BeschikbaarheidTalen_Table, false);
}

// --- Merken/fabrikanten --------------------------------------------------------------------------

TFabrikantenDialoog::TFabrikantenDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("FabrikantenDialoog"), QStringLiteral("Merken/fabrikanten"), owner) {
  edtNaam = TekstEditor("edtNaam", QStringLiteral("Merk/fabrikant:"));
  edtMinimumafname = TekstEditor("edtMinimumafname", QStringLiteral("Minimum afname:"));
  lblUitleg = new QLabel(QStringLiteral("Indien een minimum aantal artikelen van deze fabrikant/producent afgenomen "
                                        "dient te worden kunt u dit hier aangeven. Anders vult u hier 0 in."),
                         this);
  lblUitleg->setObjectName(QStringLiteral("lblUitleg"));
  lblUitleg->setWordWrap(true);
  Editors()->addRow(QString(), lblUitleg);
  // An entry shows the scheme's name and carries its number as data: scheme 4 named "Zomer" reads
  // as "Zomer" while its value is 4.
  cbKortingschema = new TLookupCombo(this);
  cbKortingschema->setObjectName(QStringLiteral("cbKortingschema"));
  // The schemes by name; a handful, read once per window.
  if (Dm())
    for (const TDbRow& r : OpzoekRijen(QStringLiteral("SELECT Nummer, Naam FROM Kortingschema ORDER BY Naam")).rows)
      cbKortingschema->ItemToevoegen(r[1].ToText(), QVariant(static_cast<qlonglong>(r[0].ToInt64())));
  btnKortingschemaVerwijderen = new QToolButton(this);
  btnKortingschemaVerwijderen->setObjectName(QStringLiteral("btnKortingschemaVerwijderen"));
  btnKortingschemaVerwijderen->setText(QStringLiteral("X"));
  Action_Bewerken_KortingschemaVerwijderen = new QAction(QStringLiteral("Kortingschema verwijderen"), this);
  Action_Bewerken_KortingschemaVerwijderen->setObjectName(QStringLiteral("Action_Bewerken_KortingschemaVerwijderen"));
  addAction(Action_Bewerken_KortingschemaVerwijderen);
  btnKortingschemaVerwijderen->setDefaultAction(Action_Bewerken_KortingschemaVerwijderen);
  // Set once more because setDefaultAction puts the action's own text on the button.
  btnKortingschemaVerwijderen->setText(QStringLiteral("X"));
  connect(Action_Bewerken_KortingschemaVerwijderen, &QAction::triggered, this, [this] { KortingschemaVerwijderen(); });
  auto* schema = new QHBoxLayout;
  schema->addWidget(cbKortingschema, 1);
  schema->addWidget(btnKortingschemaVerwijderen);
  Editors()->addRow(QStringLiteral("Schema:"), schema);

  TDataMod_Ord* dm = Dm();
  TabelInstellen(dm ? dm->Fabrikanten_Table : nullptr, QStringLiteral("Naam"), QStringLiteral("Grid_Fabrikanten"),
                 QStringLiteral("Grid_FabrikantenDBTableView1"),
                 {QStringLiteral("Naam"), QStringLiteral("Minimumafname")});
  GridView()->SetColumnCaption(QStringLiteral("Naam"), QStringLiteral("Merk/fabrikant"));
  GridView()->SetColumnCaption(QStringLiteral("Minimumafname"), QStringLiteral("Minimum afname"));
  Velden()->Koppelen(edtNaam, QStringLiteral("Naam"));
  // Goes through the amount functions in both directions, where the name above is coupled as plain
  // text.
  Velden()->Koppelen(edtMinimumafname, QStringLiteral("Minimumafname"), BedragTonen, BedragOpslaan);
  Velden()->Koppelen(cbKortingschema, QStringLiteral("Kortingschema"));
  CommandoNamen(*this);
  setTabOrder(GridView(), edtNaam);
  setTabOrder(edtNaam, edtMinimumafname);
  setTabOrder(edtMinimumafname, cbKortingschema);
  setTabOrder(cbKortingschema, btnKortingschemaVerwijderen);
  // The action exists by now, so this call gives it its first state; earlier calls returned at
  // once.
  Bijwerken();
}

TFabrikantenDialoog::~TFabrikantenDialoog() {
  Vergeten(FabrikantenDialoog, this);
}

// Enables the command for a current row and for a row still being inserted, the two cases
// KortingschemaVerwijderen can handle.
void TFabrikantenDialoog::Bijwerken() {
  if (!Action_Bewerken_KortingschemaVerwijderen)
    return;
  Action_Bewerken_KortingschemaVerwijderen->setEnabled(OpRij(Tabel()) || InBewerking(Tabel()));
}

// Empties the scheme in the record without posting, so the change is stored or undone together
// with the rest of the row.
void TFabrikantenDialoog::KortingschemaVerwijderen() {
  TMBTable* t = Tabel();
  // An empty table is accepted only while its first row is being inserted; otherwise there is no
  // record to change.
  if (!t || !t->Active() || (t->IsEmpty() && t->State() != dsInsert))
    return;
  // Edit is needed only for a row not yet being changed; a row being inserted keeps that state.
  if (!InBewerking(t))
    t->Edit();
  // No scheme is null: 0 would read as a scheme numbered 0.
  t->FieldByName(QStringLiteral("Kortingschema")).Clear();
  // The field was changed directly and not through the combo, so the editors are refreshed to show
  // it empty.
  Velden()->Vernieuwen();
}

// --- Extra heffingen -----------------------------------------------------------------------------

TEcoTaxesDialoog::TEcoTaxesDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("EcoTaxesDialoog"), QStringLiteral("Extra heffingen"), owner) {
  edtNaam = TekstEditor("edtNaam", QStringLiteral("Naam:"));
  TDataMod_Ord* dm = Dm();
  TabelInstellen(dm ? dm->Ecotaxes_Table : nullptr, QString(), QStringLiteral("Grid_Ecotaxes"),
                 QStringLiteral("Grid_EcotaxesDBTableView1"), {QStringLiteral("Nummer"), QStringLiteral("Naam")});
  Velden()->Koppelen(edtNaam, QStringLiteral("Naam"));
  CommandoNamen(*this);
  setTabOrder(GridView(), edtNaam);
}

TEcoTaxesDialoog::~TEcoTaxesDialoog() {
  Vergeten(EcoTaxesDialoog, this);
}

// --- Assortimentuitsluitingen ------------------------------------------------------------------

TAssortimentuitsluitingenDialoog::TAssortimentuitsluitingenDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("AssortimentuitsluitingenDialoog"),
                              QStringLiteral("Assortimentuitsluitingen"), owner) {
  edtOmschrijving = TekstEditor("edtOmschrijving", QStringLiteral("Omschrijving:"));
  TDataMod_Ord* dm = Dm();
  TabelInstellen(dm ? dm->assortimentsuitsluiting_Table : nullptr, QString(),
                 QStringLiteral("Grid_Assortimentuitsluitingen"),
                 QStringLiteral("Grid_AssortimentuitsluitingenDBTableView1"),
                 {QStringLiteral("nummer"), QStringLiteral("omschrijving")});
  GridView()->SetColumnCaption(QStringLiteral("nummer"), QStringLiteral("Nummer"));
  GridView()->SetColumnCaption(QStringLiteral("omschrijving"), QStringLiteral("Omschrijving"));
  Velden()->Koppelen(edtOmschrijving, QStringLiteral("omschrijving"));
  // Code and description are for display: ArtikelNieuw fills in no more than artnr.
  Artikelen = DetailToevoegen(dm ? dm->assortuitslarts_Table : nullptr, QStringLiteral("Uitgesloten artikelen"),
                              QStringLiteral("Grid_UitgeslotenArtikelen"),
                              QStringLiteral("Grid_UitgeslotenArtikelenDBTableView1"),
                              {QStringLiteral("Artikelcode"), QStringLiteral("omschrijving")});
  Artikelen.view->SetColumnCaption(QStringLiteral("omschrijving"), QStringLiteral("Artikel"));
  Action_Artikel_Nieuw = DetailCommando(Artikelen, "Action_Artikel_Nieuw", QStringLiteral("Nieuw"));
  Action_Artikel_Verwijderen = DetailCommando(Artikelen, "Action_Artikel_Verwijderen", QStringLiteral("Verwijderen"));
  connect(Action_Artikel_Nieuw, &QAction::triggered, this, [this] { ArtikelNieuw(); });
  connect(Action_Artikel_Verwijderen, &QAction::triggered, this, [this] { ArtikelVerwijderen(); });
  // The undo command is hidden but still exists, and CommandoNamen below names it along with the
  // others.
  actOngedaanMaken->setVisible(false);
  CommandoNamen(*this);
  setTabOrder(GridView(), edtOmschrijving);
  setTabOrder(edtOmschrijving, Artikelen.view);
  setMinimumSize(640, 460);
  // Sets the first state of the two article commands, which did not exist yet during earlier
  // calls.
  Bijwerken();
}

TAssortimentuitsluitingenDialoog::~TAssortimentuitsluitingenDialoog() {
  Vergeten(AssortimentuitsluitingenDialoog, this);
}

// Deleting is offered for an article row still being inserted too, since ArtikelVerwijderen can
// cancel it. A main row in edit does not block it, unlike in the window for excluded groups.
void TAssortimentuitsluitingenDialoog::Bijwerken() {
  if (!Action_Artikel_Verwijderen)
    return;
  Action_Artikel_Nieuw->setEnabled(OpRij(Tabel()) || InBewerking(Tabel()));
  Action_Artikel_Verwijderen->setEnabled(OpRij(Artikelen.tabel) || InBewerking(Artikelen.tabel));
}

// Lets a pending article row be stored as well; the result is passed on unchanged.
bool TAssortimentuitsluitingenDialoog::AndereBewaren() {
  return RijBewaren(Artikelen.tabel, false);
}

// Needs a main row, but that row may still be unsaved: there is no call to Bewaren here, because
// the append makes the data module store it. The picker runs before the append, so the article
// table stays untouched while the user chooses.
void TAssortimentuitsluitingenDialoog::ArtikelNieuw() {
  TMBTable* artikelen = Artikelen.tabel;
  if (!artikelen || !artikelen->Active() || !(OpRij(Tabel()) || InBewerking(Tabel())))
    return;
  const rArtikelKeuze keuze = ArtikelKiezen();
  // Here -1 stands for no choice; nothing has been appended yet, so there is nothing to take back.
  if (keuze.artikelnr == -1)
    return;
  // The data module stores a pending list row first and sets its number.
  artikelen->Append();
  artikelen->FieldByName(QStringLiteral("artnr")).SetAsInteger(keuze.artikelnr);
  // An article already in the list is refused by the key: the row goes.
  RijBewaren(artikelen, true);
}

// Removes the current article. A row still being inserted is not in the table yet and is
// cancelled; a stored row is deleted, and on an empty list nothing happens.
void TAssortimentuitsluitingenDialoog::ArtikelVerwijderen() {
  TMBTable* artikelen = Artikelen.tabel;
  if (!artikelen || !artikelen->Active())
    return;
  // An EAbort from a refused delete stops here and leaves the window usable; other exceptions are
  // not caught.
  try {
    if (artikelen->State() == dsInsert)
      artikelen->Cancel();
    else if (!artikelen->IsEmpty())
      artikelen->Delete();  // the data module asks and may refuse
  } catch (const EAbort&) {
  }
}

// --- Artikelbarcodes -------------------------------------------------------------------------------

TArtikelbarcodesDialoog::TArtikelbarcodesDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("ArtikelbarcodesDialoog"), QStringLiteral("Artikelbarcodes"), owner) {
  edtBarcode = TekstEditor("edtBarcode", QStringLiteral("Barcode:"));
  TDataMod_Ord* dm = Dm();
  TabelInstellen(dm ? dm->Artikelbarcodes_Table : nullptr, QString(), QStringLiteral("Grid_Artikelbarcodes"),
                 QStringLiteral("Grid_ArtikelbarcodesDBTableView1"), {QStringLiteral("Barcode")});
  Velden()->Koppelen(edtBarcode, QStringLiteral("Barcode"));
  actOngedaanMaken->setVisible(false);
  CommandoNamen(*this);
  setTabOrder(GridView(), edtBarcode);
}

TArtikelbarcodesDialoog::~TArtikelbarcodesDialoog() {
  Vergeten(ArtikelbarcodesDialoog, this);
}

// Looks for a current row alone and not at the edit state, unlike the other windows here, so
// typing a first barcode is by itself no reason to enable deleting. The command and its button are
// set together to keep them alike.
void TArtikelbarcodesDialoog::Bijwerken() {
  // Deleting needs a barcode: an empty list offers nothing to delete.
  const bool rijen = OpRij(Tabel());
  actVerwijderen->setEnabled(rijen);
  btnVerwijderen->setEnabled(rijen);
}

}  // namespace brevanto
