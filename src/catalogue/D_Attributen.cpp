/*
 * Builds the window for attributes and, below them, the options of the current attribute, each
 * with its own description, translations and up and down commands. The upper half rests on the
 * shared list window and is refreshed by Bijwerken; the lower half has its own grid, field
 * bindings and dataset follower, and is refreshed by OptiesBijwerken. Both refreshes ask HeeftBuur
 * whether a neighbour exists before enabling a move. Commands post pending edits before they add
 * or move a row, and closing posts from the deepest table upwards. The option table belongs to the
 * data module, so the sort order changed here is put back on destruction.
 */
#include "catalogue/D_Attributen.h"

#include "catalogue/D_Artikeltags.h"
#include "catalogue/U_TaalBalk.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetVolger.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_NavBar.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace brevanto {

class TAttributenDialoog* AttributenDialoog = nullptr;

namespace {

// True only for an open table with at least one row. Null is allowed, so callers can pass a table
// straight from an absent data module.
bool OpRij(TDataSet* t) {
  return t != nullptr && t->Active() && !t->IsEmpty();
}

// True means the caller may go on: either nothing was pending (null, closed or browsing) or the
// post succeeded. False means only that Post left the table in an editing state.
bool PostenAlsBewerkt(TDataSet* t) {
  if (t == nullptr || !t->Active() || (t->State() != dsEdit && t->State() != dsInsert))
    return true;
  t->Post();
  return t->State() == dsBrowse;
}

}  // namespace

// Tells whether a row comes before (richting negative) or after the given one, in the order
// volgorde, then nummer. With volgorde 3, nummer 12 and richting -1 it looks for volgorde < 3, or
// volgorde = 3 with nummer < 12: a row (3, 10) counts, a row (3, 15) does not. The nummer part
// keeps moves possible between rows that share a volgorde. DataMod_Ord must exist; the callers get
// here only with an open, filled table.
bool HeeftBuur(const QString& tabel, const QString& moederVeld, const TDbValue& moeder, int volgorde, int nummer,
               int richting) {
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  const QString cmp = richting < 0 ? QStringLiteral("<") : QStringLiteral(">");
  // arg fills both places of %2 with the same comparison sign. Table and field names go in quoted,
  // as they cannot be bound; the values are bound in the order of the question marks, so volgorde
  // appears twice in the list and the mother value must be added last.
  QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE (volgorde %2 ? OR (volgorde = ? AND nummer %2 ?))")
                    .arg(db.Quote(tabel), cmp);
  QList<TDbValue> p{volgorde, volgorde, nummer};
  // With an empty moederVeld the whole table is searched, as for attributes; options are limited
  // to those of one attribute.
  if (!moederVeld.isEmpty()) {
    sql += QStringLiteral(" AND %1 = ?").arg(db.Quote(moederVeld));
    p << moeder;
  }
  return !db.Execute(sql, p).rows.empty();
}

// The order of building matters. The pages must exist before the tables and editors are bound, the
// option actions and pages before the follower that refreshes them, and both language bars before
// they are hooked to page switches. The two refreshes at the end set the first enabled states.
TAttributenDialoog::TAttributenDialoog(QWidget* owner)
    : TReferentielijstDialoog(QStringLiteral("AttributenDialoog"), QStringLiteral("Attributen"), owner) {
  TDataMod_Ord* dm = DataMod_Ord;
  PageControl = MasterPaginasMaken(this, QString(), Edit_Omschrijving, NavBar_Talen, Panel_Taal, Label_Taal,
                                   Edit_TaalOmschrijving, TabSheet_Algemeen, TabSheet_Talen);
  auto* zichtbaar = new QGroupBox(QStringLiteral("Zichtbaar in"), TabSheet_Algemeen);
  zichtbaar->setObjectName(QStringLiteral("GroupBox_ZichtbaarIn"));
  CheckBox_Filter = new QCheckBox(QStringLiteral("Filter"), zichtbaar);
  CheckBox_Filter->setObjectName(QStringLiteral("CheckBox_Filter"));
  CheckBox_Geavzoeken = new QCheckBox(QStringLiteral("Uitgebreid zoeken"), zichtbaar);
  CheckBox_Geavzoeken->setObjectName(QStringLiteral("CheckBox_Geavzoeken"));
  CheckBox_Vergelijken = new QCheckBox(QStringLiteral("Vergelijkingen"), zichtbaar);
  CheckBox_Vergelijken->setObjectName(QStringLiteral("CheckBox_Vergelijken"));
  auto* zichtbaarRij = new QVBoxLayout(zichtbaar);
  for (QCheckBox* c : {CheckBox_Filter, CheckBox_Geavzoeken, CheckBox_Vergelijken})
    zichtbaarRij->addWidget(c);
  // The shop offers the extended search and comparisons by the filter
  // alone: the two boxes stay bound but out of sight.
  CheckBox_Geavzoeken->hide();
  CheckBox_Vergelijken->hide();
  // The cast relies on MasterPaginasMaken giving this page a QFormLayout; another layout there
  // would make it invalid without any warning.
  static_cast<QFormLayout*>(TabSheet_Algemeen->layout())->addRow(zichtbaar);
  Editors()->addRow(PageControl);

  TabelInstellen(dm ? dm->attributen_Table : nullptr, QString(), QStringLiteral("Grid_Attributen"),
                 QStringLiteral("Grid_AttributenDBTableView1"), {QStringLiteral("omschrijving")});
  if (GridView() != nullptr)
    GridView()->SetColumnCaption(QStringLiteral("omschrijving"), QStringLiteral("Omschrijving"));
  if (Velden() != nullptr) {
    Velden()->Koppelen(Edit_Omschrijving, QStringLiteral("omschrijving"));
    Velden()->Koppelen(CheckBox_Filter, QStringLiteral("filter"));
    Velden()->Koppelen(CheckBox_Geavzoeken, QStringLiteral("geavzoeken"));
    Velden()->Koppelen(CheckBox_Vergelijken, QStringLiteral("vergelijken"));
  }
  actNieuw->setObjectName(QStringLiteral("Action_Attributen_Nieuw"));
  actVerwijderen->setObjectName(QStringLiteral("Action_Attributen_Verwijderen"));
  actSluiten->setObjectName(QStringLiteral("Action_Bestand_Sluiten"));
  actOngedaanMaken->setVisible(false);
  btnOngedaanMaken->hide();
  Action_Attributen_Omhoog =
      CommandoToevoegen("Action_Attributen_Omhoog", QStringLiteral("Om&hoog"), btnAttributenOmhoog);
  Action_Attributen_Omlaag =
      CommandoToevoegen("Action_Attributen_Omlaag", QStringLiteral("Om&laag"), btnAttributenOmlaag);
  // Minus one is up and plus one is down, the same signs that HeeftBuur takes.
  connect(Action_Attributen_Omhoog, &QAction::triggered, this, [this] { AttribuutVerplaatsen(-1); });
  connect(Action_Attributen_Omlaag, &QAction::triggered, this, [this] { AttribuutVerplaatsen(+1); });

  // The options of the current attribute.
  GroupBox_Attribuutopties = new QGroupBox(QStringLiteral("Attribuutopties"), this);
  GroupBox_Attribuutopties->setObjectName(QStringLiteral("GroupBox_Attribuutopties"));
  if (dm != nullptr) {
    TabelGebruiken(dm->attributentalen_Table);
    TabelGebruiken(dm->attribuutopties_Table);
    TabelGebruiken(dm->attribuutoptiestalen_Table);
  }
  TMBTable* opties = dm ? dm->attribuutopties_Table : nullptr;
  // Sorts the options per attribute by volgorde and then nummer, the order HeeftBuur searches in,
  // so the enabled moves match what the grid shows. The table is shared, which is why its former
  // order is kept for the destructor.
  if (opties != nullptr && opties->Active()) {
    vorigeOptieVolgorde_ = opties->IndexFieldNames();
    opties->SetIndexFieldNames(QStringLiteral("attribuutnr;volgorde;nummer"));
  }
  Grid_Opties = new TbrcxGrid(QStringLiteral("Grid_Attribuutopties"), GroupBox_Attribuutopties);
  View_Opties = Grid_Opties->AddView(QStringLiteral("Grid_AttribuutoptiesDBTableView1"), opties);
  View_Opties->setEditTriggers(QAbstractItemView::NoEditTriggers);
  View_Opties->setSelectionBehavior(QAbstractItemView::SelectRows);
  View_Opties->setSelectionMode(QAbstractItemView::SingleSelection);
  View_Opties->setTabKeyNavigation(false);
  if (opties != nullptr && opties->Active()) {
    // Every column is hidden except omschrijving; the comparison ignores case because field names
    // may be spelled differently in the table.
    for (int i = 0; i < opties->FieldCount(); ++i) {
      const QString veld = opties->Fields(i).FieldName();
      View_Opties->SetColumnVisible(veld, veld.compare(QLatin1String("omschrijving"), Qt::CaseInsensitive) == 0);
    }
  }
  View_Opties->SetColumnCaption(QStringLiteral("omschrijving"), QStringLiteral("Omschrijving"));
  Grid_Opties->Loaded();

  // Makes an action with a matching button. The button's name drops the seven characters of
  // "Action_": "Action_Attribuutopties_Nieuw" gives "btnAttribuutopties_Nieuw". QPushButton does
  // not follow a QAction by itself, so clicks are passed on to the action and the action's enabled
  // state is copied back; code elsewhere only has to enable the action. Without autoDefault, Enter
  // in an editor does not press one of these buttons.
  const auto optieActie = [this](const char* naam, const QString& tekst) {
    auto* a = new QAction(tekst, this);
    a->setObjectName(QString::fromLatin1(naam));
    auto* knop = new QPushButton(tekst, GroupBox_Attribuutopties);
    knop->setObjectName(QStringLiteral("btn") + QString::fromLatin1(naam).mid(7));
    knop->setAutoDefault(false);
    connect(knop, &QPushButton::clicked, a, &QAction::trigger);
    connect(a, &QAction::changed, knop, [a, knop] { knop->setEnabled(a->isEnabled()); });
    return std::pair{a, knop};
  };
  auto [nieuw, nieuwKnop] = optieActie("Action_Attribuutopties_Nieuw", QStringLiteral("Nieuw"));
  auto [weg, wegKnop] = optieActie("Action_Attribuutopties_Verwijderen", QStringLiteral("Verwijderen"));
  auto [op, opKnop] = optieActie("Action_Attribuutopties_Omhoog", QStringLiteral("Omhoog"));
  auto [neer, neerKnop] = optieActie("Action_Attribuutopties_Omlaag", QStringLiteral("Omlaag"));
  Action_Attribuutopties_Nieuw = nieuw;
  Action_Attribuutopties_Verwijderen = weg;
  Action_Attribuutopties_Omhoog = op;
  Action_Attribuutopties_Omlaag = neer;
  connect(nieuw, &QAction::triggered, this, &TAttributenDialoog::OptieNieuw);
  connect(weg, &QAction::triggered, this, &TAttributenDialoog::OptieVerwijderen);
  connect(op, &QAction::triggered, this, [this] { OptieVerplaatsen(-1); });
  connect(neer, &QAction::triggered, this, [this] { OptieVerplaatsen(+1); });

  PageControl_Optie = MasterPaginasMaken(GroupBox_Attribuutopties, QStringLiteral("Optie"), Edit_OptieOmschrijving,
                                         NavBar_OptieTalen, Panel_OptieTaal, Label_OptieTaal,
                                         Edit_OptieTaalOmschrijving, TabSheet_OptieAlgemeen, TabSheet_OptieTalen);
  auto* optieKnoppen = new QHBoxLayout;
  for (QPushButton* k : {nieuwKnop, wegKnop, opKnop, neerKnop})
    optieKnoppen->addWidget(k);
  optieKnoppen->addStretch(1);
  auto* optieRij = new QHBoxLayout;
  optieRij->addWidget(Grid_Opties, 1);
  optieRij->addWidget(PageControl_Optie, 1);
  auto* optieVak = new QVBoxLayout(GroupBox_Attribuutopties);
  optieVak->addLayout(optieKnoppen);
  optieVak->addLayout(optieRij, 1);
  // Puts the options just above the last item of the window's layout: with three items the group
  // gets index 2 and the old last item moves to 3.
  if (auto* hoofd = qobject_cast<QVBoxLayout*>(layout()))
    hoofd->insertWidget(hoofd->count() - 1, GroupBox_Attribuutopties, 1);
  setMinimumSize(640, 560);
  resize(820, 660);

  optieVelden_ = new TDataControls(opties, this);
  optieVelden_->Koppelen(Edit_OptieOmschrijving, QStringLiteral("omschrijving"));
  // Refreshes the option commands when the follower reports on the option table. The callback
  // captures this, so the follower may not outlive the window's widgets.
  optieVolger_ = std::make_unique<TDataSetVolger>(
      opties, [this] { OptiesBijwerken(); }, true);

  TaalBalk = new TTaalBalk(NavBar_Talen, Panel_Taal, Label_Taal, Edit_TaalOmschrijving, this);
  OptieTaalBalk = new TTaalBalk(NavBar_OptieTalen, Panel_OptieTaal, Label_OptieTaal, Edit_OptieTaalOmschrijving, this);
  if (dm != nullptr) {
    // The two bars link differently named keys: an attribute's nummer is attribuutnr in its
    // language table, an option's nummer is attribuutoptienr in the other.
    TaalBalk->Instellen(dm->attributen_Table, dm->attributentalen_Table, {QStringLiteral("nummer")},
                        {QStringLiteral("attribuutnr")}, QStringLiteral("taalcode"), QStringLiteral("omschrijving"));
    OptieTaalBalk->Instellen(opties, dm->attribuutoptiestalen_Table, {QStringLiteral("nummer")},
                             {QStringLiteral("attribuutoptienr")}, QStringLiteral("taalcode"),
                             QStringLiteral("omschrijving"));
  }
  TaalPaginaVolgen(PageControl, TabSheet_Talen, TaalBalk);
  TaalPaginaVolgen(PageControl_Optie, TabSheet_OptieTalen, OptieTaalBalk);
  PageControl->setCurrentWidget(TabSheet_Algemeen);
  PageControl_Optie->setCurrentWidget(TabSheet_OptieAlgemeen);
  Bijwerken();
  OptiesBijwerken();
}

TAttributenDialoog::~TAttributenDialoog() {
  // The follower goes first, so that restoring the sort order below cannot call OptiesBijwerken on
  // a window that is being destroyed.
  optieVolger_.reset();
  TMBTable* opties = DataMod_Ord ? DataMod_Ord->attribuutopties_Table : nullptr;
  // vorigeOptieVolgorde_ is still null when the constructor found the option table closed; there
  // is then nothing to put back.
  if (opties != nullptr && opties->Active() && !vorigeOptieVolgorde_.isNull())
    opties->SetIndexFieldNames(vorigeOptieVolgorde_);
  if (AttributenDialoog == this)
    AttributenDialoog = nullptr;
}

// Stores the attribute at once, so it exists as a row before options or translations are added to
// it. False when the table does not return to browsing.
bool TAttributenDialoog::NieuweRij() {
  Tabel()->Append();
  Tabel()->Post();
  return Tabel()->State() == dsBrowse;
}

QWidget* TAttributenDialoog::EersteEditor() const {
  PageControl->setCurrentWidget(TabSheet_Algemeen);
  return Edit_Omschrijving;
}

// Pending changes are saved first, and a refusal there cancels the move. The group field is left
// empty because attributes form one list. The refresh afterwards is needed because the row now has
// other neighbours: one moved to the top must lose its up command.
void TAttributenDialoog::AttribuutVerplaatsen(int richting) {
  TMBTable* t = Tabel();
  if (!OpRij(t) || !Bewaren())
    return;
  if (richting < 0)
    DataMod_Ord->RecordVolgorde_Omhoog(*t, QStringLiteral("Nummer"), QString(), QString(), false,
                                       QStringLiteral("Volgorde"), QString());
  else
    DataMod_Ord->RecordVolgorde_Omlaag(*t, QStringLiteral("Nummer"), QString(), QString(), false,
                                       QStringLiteral("Volgorde"), QString());
  Bijwerken();
}

// Besides the editors this also switches the whole options group, since options need an attribute
// to belong to. Each call on a browsed row runs two queries.
void TAttributenDialoog::Bijwerken() {
  if (GroupBox_Attribuutopties == nullptr)
    return;  // still being built
  TMBTable* t = Tabel();
  const bool rijen = OpRij(t);
  PageControl->setEnabled(rijen);
  GroupBox_Attribuutopties->setEnabled(rijen);
  bool voor = false;
  bool na = false;
  // While a row is being edited or inserted both moves stay off, as its values may not be in the
  // database yet. A lone attribute has no neighbours, so both are off there too.
  if (rijen && t->State() == dsBrowse) {
    const int volgorde = t->FieldByName(QStringLiteral("volgorde")).AsInteger();
    const int nummer = t->FieldByName(QStringLiteral("nummer")).AsInteger();
    voor = HeeftBuur(QStringLiteral("attributen"), QString(), TDbValue(), volgorde, nummer, -1);
    na = HeeftBuur(QStringLiteral("attributen"), QString(), TDbValue(), volgorde, nummer, +1);
  }
  Action_Attributen_Omhoog->setEnabled(voor);
  Action_Attributen_Omlaag->setEnabled(na);
  btnAttributenOmhoog->setEnabled(voor);
  btnAttributenOmlaag->setEnabled(na);
}

// The checks run from left to right: the attribute is saved before a pending option is posted, and
// the new row is appended only when both succeed. A new option that is refused leaves the method
// before the focus is moved.
void TAttributenDialoog::OptieNieuw() {
  TMBTable* o = DataMod_Ord ? DataMod_Ord->attribuutopties_Table : nullptr;
  if (o == nullptr || !o->Active() || !OpRij(Tabel()) || !Bewaren() || !PostenAlsBewerkt(o))
    return;
  o->Append();
  o->Post();
  if (o->State() != dsBrowse)
    return;
  OptiesBijwerken();
  // The general page comes forward first, so the focus lands on an editor that can be seen.
  PageControl_Optie->setCurrentWidget(TabSheet_OptieAlgemeen);
  Edit_OptieOmschrijving->setFocus(Qt::OtherFocusReason);
}

// Does nothing without a current option. The refresh runs whether or not the delete went through,
// because it reads the table afresh.
void TAttributenDialoog::OptieVerwijderen() {
  TMBTable* o = DataMod_Ord ? DataMod_Ord->attribuutopties_Table : nullptr;
  if (!OpRij(o))
    return;
  if (o->State() == dsInsert || o->State() == dsEdit)
    o->Cancel();
  o->Delete();  // the data module's checks ask and may refuse
  OptiesBijwerken();
}

// Works like AttribuutVerplaatsen, but passes attribuutnr as the group field so an option changes
// places only within its own attribute. A pending edit that cannot be posted stops the move.
void TAttributenDialoog::OptieVerplaatsen(int richting) {
  TMBTable* o = DataMod_Ord ? DataMod_Ord->attribuutopties_Table : nullptr;
  if (!OpRij(o) || !PostenAlsBewerkt(o))
    return;
  if (richting < 0)
    DataMod_Ord->RecordVolgorde_Omhoog(*o, QStringLiteral("Nummer"), QStringLiteral("attribuutnr"), QString(), false,
                                       QStringLiteral("Volgorde"), QString());
  else
    DataMod_Ord->RecordVolgorde_Omlaag(*o, QStringLiteral("Nummer"), QStringLiteral("attribuutnr"), QString(), false,
                                       QStringLiteral("Volgorde"), QString());
  OptiesBijwerken();
}

void TAttributenDialoog::OptiesBijwerken() {
  // Action_Attribuutopties_Omlaag is the last of the four actions to be assigned, so once it is
  // set the other three are too; the pages are made later and need their own test.
  if (Action_Attribuutopties_Omlaag == nullptr || PageControl_Optie == nullptr)
    return;
  TMBTable* o = DataMod_Ord ? DataMod_Ord->attribuutopties_Table : nullptr;
  const bool rijen = OpRij(o);
  // A new option needs only an attribute, so this command stays on with an empty option list,
  // while the others need a current option.
  Action_Attribuutopties_Nieuw->setEnabled(OpRij(Tabel()));
  Action_Attribuutopties_Verwijderen->setEnabled(rijen);
  PageControl_Optie->setEnabled(rijen);
  bool voor = false;
  bool na = false;
  if (rijen && o->State() == dsBrowse) {
    // The attribute's number limits the neighbour search. If attribute 4 ends with volgorde 5 and
    // attribute 7 has an option with volgorde 6, the last option of attribute 4 still cannot move
    // down.
    const TDbValue attribuut = o->FieldByName(QStringLiteral("attribuutnr")).Value();
    const int volgorde = o->FieldByName(QStringLiteral("volgorde")).AsInteger();
    const int nummer = o->FieldByName(QStringLiteral("nummer")).AsInteger();
    voor = HeeftBuur(QStringLiteral("attribuutopties"), QStringLiteral("attribuutnr"), attribuut, volgorde, nummer, -1);
    na = HeeftBuur(QStringLiteral("attribuutopties"), QStringLiteral("attribuutnr"), attribuut, volgorde, nummer, +1);
  }
  Action_Attribuutopties_Omhoog->setEnabled(voor);
  Action_Attribuutopties_Omlaag->setEnabled(na);
}

// Every way of closing through done passes here, Escape included, so leaving the window stores
// pending edits instead of dropping them.
void TAttributenDialoog::done(int r) {
  // Option languages, options, attribute languages, then the attributes (the
  // shared window's own close); a refused post keeps the window open.
  TDataMod_Ord* dm = DataMod_Ord;
  if (dm != nullptr) {
    for (TDataSet* t :
         {static_cast<TDataSet*>(dm->attribuutoptiestalen_Table), static_cast<TDataSet*>(dm->attribuutopties_Table),
          static_cast<TDataSet*>(dm->attributentalen_Table)}) {
      // The first refusal ends the close; tables posted earlier in the loop stay stored. A null or
      // closed table counts as having nothing to post.
      if (!PostenAlsBewerkt(t))
        return;
    }
  }
  TReferentielijstDialoog::done(r);
}

}  // namespace brevanto
