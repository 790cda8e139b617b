/*
 * Drives a three-page dialog that merges several customers into one. It opens two tables of its
 * own over the customers: the choice made in the first becomes a filter on the second, so the
 * target list leaves out the customers to be merged. The merge runs outside this dialog and
 * reports back through a callback that moves the progress bar. Afterwards both lists are read
 * again and the dialog returns to its first page, ready for another round. Closing refreshes the
 * data module's customer table once, and only if a merge was started.
 */
#include "relations/D_KlantenOmzetten.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/U_KlantenSamenvoegen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace brevanto {

// The constructor does not set this pointer; the destructor clears it when it points to the dialog
// being destroyed.
class TKlantenOmzettenNaarContactpersonen_Dialoog* KlantenOmzettenNaarContactpersonen_Dialoog = nullptr;

namespace {

// The columns both lists show. Built once on the first call and compared without regard to case.
const QStringList& Kolommen() {
  static const QStringList kolommen{QStringLiteral("Debiteurnr"),   QStringLiteral("Trefwoord"),
                                    QStringLiteral("Bedrijfsnaam"), QStringLiteral("Contactpersoon"),
                                    QStringLiteral("StraatNummer"), QStringLiteral("Postcode"),
                                    QStringLiteral("Plaats"),       QStringLiteral("Land")};
  return kolommen;
}

// Indexed by page number, so the order must match the order in which the constructor adds the
// pages to Paginas.
const char* const kStappen[3] = {"1/3 - Selecteer de klanten die omgezet moeten worden",
                                 "2/3 - Selecteer de klant waar de gegevens naar overgezet moeten worden",
                                 "3/3 - Gegevens worden overgezet"};

QPushButton* Knop(QWidget* ouder, const char* naam, const char* tekst) {
  auto* k = new QPushButton(QString::fromUtf8(tekst), ouder);
  k->setObjectName(QString::fromLatin1(naam));
  // In a QDialog a push button is auto-default unless told otherwise, and would then take Enter
  // whenever it has the focus. PaginaTonen alone decides which button answers Enter.
  k->setAutoDefault(false);
  return k;
}

}  // namespace

TKlantenOmzettenNaarContactpersonen_Dialoog::TKlantenOmzettenNaarContactpersonen_Dialoog(QWidget* owner)
    : QDialog(owner) {
  setObjectName(QStringLiteral("KlantenOmzettenNaarContactpersonen_Dialoog"));
  setWindowTitle(QStringLiteral("Klanten omzetten naar contactpersonen"));

  // Two table objects over the same table, so each list keeps its own position and the filter on
  // the second leaves the first complete.
  KlantenVan_Table = std::make_unique<TMBTable>();
  KlantenNaar_Table = std::make_unique<TMBTable>();
  for (TMBTable* t : {KlantenVan_Table.get(), KlantenNaar_Table.get()}) {
    t->SetTableName(QStringLiteral("Klanten"));
    t->Open();  // reports its own failure; the lists then stay empty
  }

  lblStap = new QLabel(this);
  lblStap->setObjectName(QStringLiteral("lblStap"));
  QFont vet = lblStap->font();
  vet.setBold(true);
  lblStap->setFont(vet);
  Paginas = new QStackedWidget(this);
  Paginas->setObjectName(QStringLiteral("Paginas"));

  // Builds one list page and adds it to Paginas. The view comes back through the reference
  // parameter, the grid as the result. The calls below therefore fix the page numbers: source list
  // 0, target list 1.
  const auto lijst = [this](TMBTable* tabel, const char* gridNaam, const char* viewNaam,
                            QAbstractItemView::SelectionMode keuze, TcxGridDBTableView*& view) {
    auto* pagina = new QWidget(Paginas);
    auto* grid = new TbrcxGrid(QString::fromLatin1(gridNaam), pagina);
    view = grid->AddView(QString::fromLatin1(viewNaam), tabel);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(keuze);
    view->setTabKeyNavigation(false);
    // The fields are walked only when the table is open; each column not named in Kolommen is
    // hidden.
    if (tabel->Active())
      for (int i = 0; i < tabel->FieldCount(); ++i) {
        const QString veld = tabel->Fields(i).FieldName();
        view->SetColumnVisible(veld, Kolommen().contains(veld, Qt::CaseInsensitive));
      }
    grid->Loaded();
    auto* layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    Paginas->addWidget(pagina);
    return grid;
  };
  GridVan =
      lijst(KlantenVan_Table.get(), "GridVan", "GridVanDBTableView1", QAbstractItemView::ExtendedSelection, ViewVan);
  GridNaar =
      lijst(KlantenNaar_Table.get(), "GridNaar", "GridNaarDBTableView1", QAbstractItemView::SingleSelection, ViewNaar);
  auto* derde = new QWidget(Paginas);
  Voortgang = new QProgressBar(derde);
  Voortgang->setObjectName(QStringLiteral("Voortgang"));
  // A percentage; Omzetten converts its counts to this range.
  Voortgang->setRange(0, 100);
  auto* derdeLayout = new QVBoxLayout(derde);
  derdeLayout->addStretch(1);
  derdeLayout->addWidget(Voortgang);
  derdeLayout->addStretch(1);
  Paginas->addWidget(derde);

  btnVolgende = Knop(this, "btnVolgende", "Volgende");
  btnSluiten = Knop(this, "btnSluiten", "&Sluiten");
  btnOmzetten = Knop(this, "btnOmzetten", "&Omzetten");
  btnVorige = Knop(this, "btnVorige", "Vorige");
  btnAnnuleren = Knop(this, "btnAnnuleren", "A&nnuleren");
  connect(btnVolgende, &QPushButton::clicked, this, [this] { Volgende(); });
  connect(btnSluiten, &QPushButton::clicked, this, [this] { reject(); });
  connect(btnOmzetten, &QPushButton::clicked, this, [this] { Omzetten(); });
  connect(btnVorige, &QPushButton::clicked, this, [this] { Vorige(); });
  connect(btnAnnuleren, &QPushButton::clicked, this, [this] { reject(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblStap);
  layout->addWidget(Paginas, 1);
  layout->addLayout(KnoppenRij({btnVorige, btnVolgende, btnOmzetten, btnSluiten, btnAnnuleren}));
  setMinimumSize(640, 420);
  resize(900, 560);
  // Comes last, because PaginaTonen touches the label, the buttons and both views, which must
  // exist by then.
  PaginaTonen(0);
}

// The grids are deleted by hand because the members, and so the tables, are destroyed before the
// QWidget base deletes its children. Left to the base, the views would for a while refer to tables
// that are gone.
TKlantenOmzettenNaarContactpersonen_Dialoog::~TKlantenOmzettenNaarContactpersonen_Dialoog() {
  Afsluiten();
  // The views go before their tables.
  delete GridVan;
  delete GridNaar;
  GridVan = GridNaar = nullptr;
  if (KlantenOmzettenNaarContactpersonen_Dialoog == this)
    KlantenOmzettenNaarContactpersonen_Dialoog = nullptr;
}

// Takes 0, 1 or 2; the number also indexes kStappen. On page 2 all five buttons are hidden, so
// nothing can be pressed while the merge runs.
void TKlantenOmzettenNaarContactpersonen_Dialoog::PaginaTonen(int pagina) {
  Paginas->setCurrentIndex(pagina);
  lblStap->setText(WoordSnelVertalen(QString::fromUtf8(kStappen[pagina])));
  btnVolgende->setVisible(pagina == 0);
  btnSluiten->setVisible(pagina == 0);
  btnOmzetten->setVisible(pagina == 1);
  btnVorige->setVisible(pagina == 1);
  btnAnnuleren->setVisible(pagina == 1);
  // Enter on the first step goes on; merging is never one key away.
  btnVolgende->setDefault(pagina == 0);
  btnOmzetten->setDefault(false);
  if (pagina == 0)
    ViewVan->setFocus(Qt::OtherFocusReason);
  else if (pagina == 1)
    ViewNaar->setFocus(Qt::OtherFocusReason);
}

QList<int> TKlantenOmzettenNaarContactpersonen_Dialoog::GekozenKlanten() const {
  QList<int> lijst;
  TMBTable* t = KlantenVan_Table.get();
  if (!t->Active() || t->IsEmpty())
    return lijst;
  // Without a selection model the list is empty, which leads to the current row below.
  const QModelIndexList rijen =
      ViewVan->selectionModel() ? ViewVan->selectionModel()->selectedRows() : QModelIndexList();
  if (rijen.size() >= 2 && ViewVan->Model()) {
    QSet<int> gehad;
    for (const QModelIndex& index : rijen) {
      // Read through the model by row number, so the table's current record stays where it is.
      const TDbValue v = ViewVan->Model()->RowValue(index.row(), QStringLiteral("Nummer"));
      if (v.IsNull())
        continue;
      const int n = static_cast<int>(v.ToInt64());
      if (!gehad.contains(n)) {
        gehad.insert(n);
        lijst << n;
      }
    }
  }
  // Counts distinct numbers, not rows. With rows 12 and 15 selected the result is 12, 15; with one
  // row selected, or when null numbers leave fewer than two, the table's current customer is
  // returned alone.
  if (lijst.size() < 2) {
    lijst.clear();
    lijst << t->FieldByName(QStringLiteral("Nummer")).AsInteger();
  }
  return lijst;
}

void TKlantenOmzettenNaarContactpersonen_Dialoog::Volgende() {
  if (!KlantenVan_Table->Active() || KlantenVan_Table->IsEmpty())
    return;
  TBusyCursor bezig;
  // Filled anew on each visit, so going back and choosing differently leaves nothing of the
  // earlier choice.
  DeFilterNaarLijst.clear();
  QStringList vragen;
  QList<TDbValue> waarden;
  for (int k : GekozenKlanten()) {
    DeFilterNaarLijst << QString::number(k);
    vragen << QStringLiteral("?");
    waarden << k;
  }
  // The engine leaves the chosen customers out, by a bound condition.
  TMBTable& naar = *KlantenNaar_Table;
  // One placeholder for each number: for 12 and 15 the condition is "Nummer NOT IN (?, ?)" with
  // both numbers bound in that order. GekozenKlanten gives at least one number here, as the table
  // is open and not empty, so the parentheses are never empty.
  naar.SetFilterCondition(QStringLiteral("Nummer NOT IN (") + vragen.join(QStringLiteral(", ")) + QStringLiteral(")"),
                          waarden);
  naar.SetFiltered(true);
  // Reads the rows again under the new condition and starts at the top, since the row it stood on
  // may now be filtered out.
  if (naar.Active()) {
    naar.Refresh();
    naar.First();
  }
  PaginaTonen(1);
}

void TKlantenOmzettenNaarContactpersonen_Dialoog::Vorige() {
  PaginaTonen(0);
}

void TKlantenOmzettenNaarContactpersonen_Dialoog::Omzetten() {
  TMBTable& van = *KlantenVan_Table;
  TMBTable& naar = *KlantenNaar_Table;
  if (!van.Active() || van.IsEmpty() || !naar.Active() || naar.IsEmpty())
    return;
  QList<int> bronnen;
  // The sources come from the list stored by Volgende, not from the current selection, so they are
  // the ones the target list was filtered with.
  for (const QString& k : DeFilterNaarLijst)
    bronnen << k.toInt();
  const int doel = naar.FieldByName(QStringLiteral("Nummer")).AsInteger();
  // The filter already keeps the target out of the sources; this check holds the rule even if the
  // two disagree, as a customer cannot be merged into itself.
  if (bronnen.isEmpty() || bronnen.contains(doel))
    return;
  if (ShowMessageDialog(windowTitle(), 7036, QString(), QString(), kMsgJaNee) != kMrYes)
    return;
  // Set before the merge starts, not after it succeeds: a run that fails halfway may already have
  // changed customers, and closing must then refresh as well.
  DatabaseUpdaten = true;
  Voortgang->setValue(0);
  PaginaTonen(2);
  rSamenvoegUitkomst uit;
  {
    TBusyCursor bezig;
    // Lets the progress page appear before the merge begins.
    QApplication::processEvents();
    uit = KlantenSamenvoegen(DataMod_Ord->EDBDatabase.Connection(), bronnen, doel, [this](int gedaan, int totaal) {
      // With three customers the bar goes to 33, 67 and 100. Events are processed after each step
      // so that the bar is redrawn.
      Voortgang->setValue(qRound(100.0 / totaal * gedaan));
      QApplication::processEvents();
    });
  }
  // A locked table has its own message; other failures name the customer it stopped at and the
  // error text.
  if (!uit.Gelukt()) {
    if (uit.foutCode == dbeLocked)
      ShowMessageDialog(QString(), 31591, QString(), QString(), kMsgWaarschuwing, 31592);
    else
      ShowMessageDialog(windowTitle(), 32151, QString::number(uit.misluktBij), uit.fout, kMsgWaarschuwing);
  }
  // Separate from the failure above, so both messages can appear after one run.
  if (!uit.nietVerplaatst.isEmpty())
    ShowMessageDialog(windowTitle(), 32150, uit.nietVerplaatst.join(QLatin1Char('\n')), QString(), kMsgWaarschuwing);
  // Whatever happened, back to the first step over the lists as they are.
  for (TMBTable* t : {&van, &naar})
    if (t->Active())
      t->Refresh();
  // The selected rows may be gone after the merge. Until the user selects again, GekozenKlanten
  // falls back to the current row.
  if (ViewVan->selectionModel())
    ViewVan->selectionModel()->clearSelection();
  PaginaTonen(0);
}

void TKlantenOmzettenNaarContactpersonen_Dialoog::Afsluiten() {
  // Reached from closeEvent, done and the destructor, often more than once for one closing; the
  // flag lets only the first call do the work.
  if (afgesloten_)
    return;
  afgesloten_ = true;
  if (DatabaseUpdaten && DataMod_Ord && DataMod_Ord->Klanten_Table && DataMod_Ord->Klanten_Table->Active()) {
    try {
      TMBTable& klanten = *DataMod_Ord->Klanten_Table;
      // Refreshed only in browse state, so that an edit in progress in another window is left
      // alone.
      if (klanten.State() == dsBrowse)
        klanten.Refresh();
    } catch (const std::exception&) {
      // The customers window reads them again when it next moves.
    }
  }
}

void TKlantenOmzettenNaarContactpersonen_Dialoog::closeEvent(QCloseEvent* event) {
  Afsluiten();
  QDialog::closeEvent(event);
}

void TKlantenOmzettenNaarContactpersonen_Dialoog::done(int result) {
  // Accepting and rejecting both end here, without necessarily passing closeEvent.
  Afsluiten();
  QDialog::done(result);
}

}  // namespace brevanto
