/*
 * Runs a modal dialog that copies rows from an available list to a chosen list, both held in
 * memory, and writes the chosen ids to the database on accepting. SelectieTonen drives it: it
 * creates the form, sets SelectieType, lets VulData read both lists with SQL and then shows the
 * window. Adding and removing touch just the in-memory tables, so cancelling has nothing to undo.
 * AccepteerData turns the chosen list into a set of ids, has ArtikelSchrijven store it per article
 * within one transaction, and afterwards updates the publication status and the open detail table.
 */
#include "catalogue/D_Selectie.h"

#include "catalogue/D_Artikelen.h"
#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/options/U_ArtikelVensterHost.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace brevanto {

// Set through FormSlot in SelectieTonen and cleared by the destructor, so it must not be used
// after ShowDialogModal has returned there.
class TSelectieDialoog* SelectieDialoog = nullptr;

namespace {

// The table is opened here because VulData empties it and appends to it without opening it first.
std::unique_ptr<TMemTable> Lijst() {
  auto t = std::make_unique<TMemTable>();
  t->AddField(QStringLiteral("id"), ftInteger);
  t->AddField(QStringLiteral("omschrijving"), ftString, 110);
  t->Open();
  return t;
}

// The data module must exist before this is called, as its pointer is dereferenced unchecked.
TDbConnection& Verbinding() {
  return DataMod_Ord->EDBDatabase.Connection();
}

}  // namespace

TSelectieDialoog::TSelectieDialoog(QWidget* owner)
    : QDialog(owner), MemData_Beschikbaar(Lijst()), MemData_Geselecteerd(Lijst()) {
  setObjectName(QStringLiteral("SelectieDialoog"));
  setWindowTitle(QStringLiteral("Selectie"));
  setMinimumSize(560, 360);

  auto lijstMaken = [this](const char* gridNaam, const char* viewNaam, TMemTable* data, const QString& kop,
                           TcxGridDBTableView*& view) {
    auto* grid = new TbrcxGrid(QString::fromLatin1(gridNaam), this);
    view = grid->AddView(QString::fromLatin1(viewNaam), data);
    // With no edit triggers a double click opens no cell editor and is left to the handlers
    // connected below.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab then leaves the list instead of walking its cells, which the tab order set at the end of
    // the constructor relies on.
    view->setTabKeyNavigation(false);
    // The id column is hidden but stays in the table, where adding, removing and Ids read it.
    view->SetColumnVisible(QStringLiteral("id"), false);
    view->SetColumnCaption(QStringLiteral("omschrijving"), kop);
    grid->Loaded();
    return grid;
  };
  Grid_Beschikbaar = lijstMaken("Grid_Beschikbaar", "Grid_BeschikbaarDBTableView1", MemData_Beschikbaar.get(),
                                QStringLiteral("Beschikbaar"), View_Beschikbaar);
  Grid_Geselecteerd = lijstMaken("Grid_Geselecteerd", "Grid_GeselecteerdDBTableView1", MemData_Geselecteerd.get(),
                                 QStringLiteral("Geselecteerd"), View_Geselecteerd);

  auto actie = [this](const char* naam, const QString& tekst, QPushButton*& knop, std::function<void()> wat) {
    auto* a = new QAction(tekst, this);
    a->setObjectName(QString::fromLatin1(naam));
    knop = new QPushButton(tekst, this);
    // mid(7) drops the seven characters of "Action_", so "Action_Toevoegen" gives "btnToevoegen";
    // a name with another prefix would be cut wrongly.
    knop->setObjectName(QStringLiteral("btn") + QString::fromLatin1(naam).mid(7));
    // An auto-default button becomes the default while it has focus. Turning that off keeps
    // btnAccepteren the button that Enter presses.
    knop->setAutoDefault(false);
    connect(knop, &QPushButton::clicked, a, &QAction::trigger);
    // The handler is captured by value, since the connection outlives this call's parameter.
    connect(a, &QAction::triggered, this, [wat] { wat(); });
    return a;
  };
  Action_Toevoegen = actie("Action_Toevoegen", QStringLiteral("Toevoegen"), btnToevoegen, [this] { Toevoegen(); });
  Action_Verwijderen =
      actie("Action_Verwijderen", QStringLiteral("Verwijderen"), btnVerwijderen, [this] { Verwijderen(); });
  // Accepting and cancelling get an empty handler here; the connections below close the dialog,
  // accepting on condition that the data was written.
  Action_Accepteren = actie("Action_Accepteren", QStringLiteral("A&ccepteren"), btnAccepteren, [] {});
  Action_Annuleren = actie("Action_Annuleren", QStringLiteral("A&nnuleren"), btnAnnuleren, [] {});
  // When AccepteerData returns false the dialog stays open with the choice intact, so the user can
  // try again or cancel.
  connect(Action_Accepteren, &QAction::triggered, this, [this] {
    if (AccepteerData())
      done(kMrOk);
  });
  connect(Action_Annuleren, &QAction::triggered, this, [this] { done(kMrCancel); });
  btnAccepteren->setDefault(true);

  connect(View_Beschikbaar, &QAbstractItemView::doubleClicked, this, [this] { Toevoegen(); });
  connect(View_Geselecteerd, &QAbstractItemView::doubleClicked, this, [this] { Verwijderen(); });

  auto* midden = new QVBoxLayout;
  midden->addStretch();
  midden->addWidget(btnToevoegen);
  midden->addWidget(btnVerwijderen);
  midden->addStretch();
  auto* lijsten = new QHBoxLayout;
  lijsten->addWidget(Grid_Beschikbaar, 1);
  lijsten->addLayout(midden);
  lijsten->addWidget(Grid_Geselecteerd, 1);
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch();
  knoppen->addWidget(btnAccepteren);
  knoppen->addWidget(btnAnnuleren);
  auto* hoofd = new QVBoxLayout(this);
  hoofd->addLayout(lijsten, 1);
  hoofd->addLayout(knoppen);
  setTabOrder(View_Beschikbaar, btnToevoegen);
  setTabOrder(btnToevoegen, btnVerwijderen);
  setTabOrder(btnVerwijderen, View_Geselecteerd);
  setTabOrder(View_Geselecteerd, btnAccepteren);
  setTabOrder(btnAccepteren, btnAnnuleren);
  View_Beschikbaar->setFocus(Qt::OtherFocusReason);
}

// The check leaves the global alone when it points to another instance.
TSelectieDialoog::~TSelectieDialoog() {
  if (SelectieDialoog == this)
    SelectieDialoog = nullptr;
}

// Enter outside both lists goes on to QDialog, which presses the default button; Escape goes there
// too and rejects the dialog.
void TSelectieDialoog::keyPressEvent(QKeyEvent* event) {
  // Enter in a list adds or removes, as a double click does; it never closes.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (View_Beschikbaar->hasFocus()) {
      Toevoegen();
      return;
    }
    if (View_Geselecteerd->hasFocus()) {
      Verwijderen();
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

// Cancelling a row that failed puts the table back in browse state, so a loop in VulData can carry
// on with its next row.
void TSelectieDialoog::Toevoegen(TMemTable& lijst, int id, const QString& omschrijving) {
  try {
    lijst.Append();
    lijst.FieldByName(QStringLiteral("id")).SetAsInteger(id);
    lijst.FieldByName(QStringLiteral("omschrijving")).SetAsString(omschrijving);
    lijst.Post();
  } catch (const std::exception&) {
    // A row the list cannot take is left out.
    if (lijst.State() != dsBrowse)
      lijst.Cancel();
  }
}

// SelectieType must be set before this runs, as it picks the queries. Both lists are emptied
// first, so a second call does not double the rows. In bulk mode the chosen list starts empty, and
// without a current article it does so in every mode.
void TSelectieDialoog::VulData() {
  TBusyCursor busy;
  MemData_Beschikbaar->EmptyTable();
  MemData_Geselecteerd->EmptyTable();
  TDbConnection& db = Verbinding();
  const int artikel = HuidigArtikel();
  if (SelectieType == sdtArtikeltags) {
    setWindowTitle(WoordSnelVertalen(QStringLiteral("Artikeltags")));
    for (const TDbRow& r : db.Execute(QStringLiteral("SELECT nummer, omschrijving FROM artikeltag "
                                                     "ORDER BY omschrijving, nummer"))
                               .rows)
      Toevoegen(*MemData_Beschikbaar, static_cast<int>(r[0].ToInt64()), r[1].ToText());
    if (artikel > 0) {
      // The LEFT JOIN keeps a tag number that has no row in artikeltag and shows it as "***". With
      // an inner join it would be absent from the chosen list, and accepting would then delete it
      // from the article.
      for (const TDbRow& r :
           db.Execute(QStringLiteral("SELECT a.tagnr, t.omschrijving FROM artikelartikeltag a "
                                     "LEFT JOIN artikeltag t ON t.nummer = a.tagnr WHERE a.artnr = ? ORDER BY a.tagnr"),
                      {artikel})
               .rows)
        Toevoegen(*MemData_Geselecteerd, static_cast<int>(r[0].ToInt64()),
                  r[1].IsNull() ? QStringLiteral("***") : r[1].ToText());
    }
  } else {
    setWindowTitle(WoordSnelVertalen(QStringLiteral("Attributen")));
    // The attributes in their own order (as their window shows them), each
    // with its options in the options' order.
    const QString opties = QStringLiteral(
        "SELECT o.nummer, a.omschrijving, o.omschrijving FROM attribuutopties o "
        "JOIN attributen a ON a.nummer = o.attribuutnr ");
    // An option's caption joins attribute and option: attribute "Kleur" with option "Rood" reads
    // "Kleur: Rood".
    for (const TDbRow& r :
         db.Execute(opties + QStringLiteral("ORDER BY a.volgorde, a.nummer, o.volgorde, o.nummer")).rows)
      Toevoegen(*MemData_Beschikbaar, static_cast<int>(r[0].ToInt64()),
                r[1].ToText() + QStringLiteral(": ") + r[2].ToText());
    if (SelectieType == sdtArtikelattributen && artikel > 0) {
      // LEFT JOINs again, so that a stored option number without a matching option still reaches
      // the chosen list and is not deleted on accepting.
      for (const TDbRow& r :
           db.Execute(QStringLiteral("SELECT r.attrnr, a.omschrijving, o.omschrijving FROM artattributen r "
                                     "LEFT JOIN attribuutopties o ON o.nummer = r.attrnr "
                                     "LEFT JOIN attributen a ON a.nummer = o.attribuutnr "
                                     "WHERE r.artnr = ? ORDER BY a.volgorde, a.nummer, o.volgorde, r.attrnr"),
                      {artikel})
               .rows)
        Toevoegen(*MemData_Geselecteerd, static_cast<int>(r[0].ToInt64()),
                  r[1].ToText() + QStringLiteral(": ") + r[2].ToText());
    }
  }
  // Filling leaves the cursors elsewhere, and adding and removing act on the current row.
  MemData_Beschikbaar->First();
  MemData_Geselecteerd->First();
  ActiesBijwerken();
}

// Walks the table with its own cursor and leaves it on the first row, so the user's current row is
// lost; this shows when a failed write keeps the dialog open. A closed table gives an empty list.
QList<int> TSelectieDialoog::Ids(TMemTable& lijst) const {
  QList<int> ids;
  if (!lijst.Active())
    return ids;
  for (lijst.First(); !lijst.Eof(); lijst.Next())
    ids << lijst.FieldByName(QStringLiteral("id")).AsInteger();
  lijst.First();
  return ids;
}

// The row stays in the available list; it is copied, not moved.
void TSelectieDialoog::Toevoegen() {
  TMemTable& b = *MemData_Beschikbaar;
  if (b.IsEmpty())
    return;
  const int id = b.FieldByName(QStringLiteral("id")).AsInteger();
  TMemTable& g = *MemData_Geselecteerd;
  // An id that is already chosen is not added again; Locate then just moves the chosen list to
  // that row.
  if (!g.Locate(QStringLiteral("id"), {id}))
    Toevoegen(g, id, b.FieldByName(QStringLiteral("omschrijving")).AsString());
  ActiesBijwerken();
}

void TSelectieDialoog::Verwijderen() {
  TMemTable& g = *MemData_Geselecteerd;
  if (g.IsEmpty())
    return;
  // The id has to be read before Delete, which moves the list to another row. The result of Locate
  // is not used: a tag shown as "***" has no available row and is removed all the same.
  MemData_Beschikbaar->Locate(QStringLiteral("id"), {g.FieldByName(QStringLiteral("id")).AsInteger()});
  g.Delete();
  ActiesBijwerken();
}

// Must run after every change to either list. The buttons are set explicitly because they are
// connected to their actions by the click alone and do not follow the enabled state.
void TSelectieDialoog::ActiesBijwerken() {
  Action_Toevoegen->setEnabled(!MemData_Beschikbaar->IsEmpty());
  Action_Verwijderen->setEnabled(!MemData_Geselecteerd->IsEmpty());
  btnToevoegen->setEnabled(Action_Toevoegen->isEnabled());
  btnVerwijderen->setEnabled(Action_Verwijderen->isEnabled());
}

// Writes the difference, not the whole set. With 1 and 2 stored and 2 and 3 chosen, it inserts 3
// and leaves 2 untouched; with vervangen it also deletes 1, without it the article ends with 1, 2
// and 3. Errors go up to AccepteerData, whose transaction spans the calls for all articles.
void TSelectieDialoog::ArtikelSchrijven(int artikel, const QSet<int>& gekozen, bool vervangen) {
  const bool tags = SelectieType == sdtArtikeltags;
  // Both attribute modes share artattributen. The table and column names are fixed literals and
  // can go into the SQL text; the ids are passed as parameters.
  const QString tabel = tags ? QStringLiteral("artikelartikeltag") : QStringLiteral("artattributen");
  const QString veld = tags ? QStringLiteral("tagnr") : QStringLiteral("attrnr");
  TDbConnection& db = Verbinding();
  QSet<int> bestaand;
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT %1 FROM %2 WHERE artnr = ?").arg(veld, tabel), {artikel}).rows)
    bestaand.insert(static_cast<int>(r[0].ToInt64()));
  for (const int id : gekozen) {
    if (!bestaand.contains(id))
      db.Execute(QStringLiteral("INSERT INTO %1 (artnr, %2) VALUES (?, ?)").arg(tabel, veld), {artikel, id});
  }
  if (!vervangen)
    return;
  for (const int id : bestaand) {
    if (!gekozen.contains(id))
      db.Execute(QStringLiteral("DELETE FROM %1 WHERE artnr = ? AND %2 = ?").arg(tabel, veld), {artikel, id});
  }
}

// True means the dialog may close, which includes the cases with nothing to write: no article
// window in bulk mode, or no article at all.
bool TSelectieDialoog::AccepteerData() {
  TBusyCursor busy;
  const QList<int> ids = Ids(*MemData_Geselecteerd);
  const QSet<int> gekozen(ids.begin(), ids.end());
  QList<int> artikelen;
  if (SelectieType == sdtArtikelattributenBulk) {
    auto* venster = qobject_cast<class TArtikelenDialoog*>(ArtikelenDialoog);
    if (venster == nullptr)
      return true;  // nothing to give the options to
    artikelen = venster->CreateListOfSelectedArticles();
  } else if (HuidigArtikel() > 0) {
    artikelen << HuidigArtikel();
  }
  if (artikelen.isEmpty())
    return true;
  TDataMod_Ord& dm = *DataMod_Ord;
  try {
    // One article's set changes whole or not at all; in bulk each article
    // only gains, so one transaction over all of them keeps a failure from
    // leaving some articles done and others not.
    TDbTransaction transactie(Verbinding());
    for (const int artikel : artikelen)
      ArtikelSchrijven(artikel, gekozen, SelectieType != sdtArtikelattributenBulk);
    // The status and refresh steps below stand outside the try block: by then the rows are
    // committed, and an error there must not be reported as a failed write.
    transactie.Commit();
  } catch (const std::exception& e) {
    ShowMessageDialog(windowTitle(), -1, QString(), QString(), kMsgWaarschuwing, -1, QString::fromUtf8(e.what()));
    return false;
  }
  // What the shop and its search index show changes with these rows.
  for (const int artikel : artikelen)
    dm.SetPublicatieStatus(*dm.ArtikelBestandNG_Table, spstArtikelen, artikel, false);
  // The rows were written with SQL, past the detail table, so an open one has to be read again to
  // show them.
  TDataSet* detail =
      SelectieType == sdtArtikeltags ? static_cast<TDataSet*>(dm.artikelartikeltag_Table) : dm.artattributen_Table;
  if (detail != nullptr && detail->Active())
    detail->Refresh();
  return true;
}

// Returns 0 when no form was created, otherwise the modal result; kMrOk can also mean that there
// was nothing to write.
int SelectieTonen(tSelectieDialoogType type) {
  CreateDialogForm(
      FormSlot(SelectieDialoog), [](QWidget* owner) -> QDialog* { return new class TSelectieDialoog(owner); },
      /*freeAfter=*/true, /*ownedByApplication=*/false);
  if (SelectieDialoog == nullptr)
    return 0;
  // The constructor fills nothing, so the mode has to be set between creating the form and
  // VulData.
  SelectieDialoog->SelectieType = type;
  SelectieDialoog->VulData();
  return ShowDialogModal(FormSlot(SelectieDialoog), /*freeAfter=*/true);
}

}  // namespace brevanto
