/*
 * Finds articles by their criteria and lets the user pick one. Showing the dialog fills a check
 * list from the standard criteria table. A search turns the ticked texts into one parameterised
 * query, whose open result the grid shows and whose current row the accept step reads. The texts
 * thus travel from the list to Query1 as bound values, and the chosen article's number goes from
 * Query1 to the data module. Closing the dialog closes the criteria table, which the next showing
 * opens again.
 */
#include "catalogue/D_ArtikelenOpCriteriaZoeken.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace brevanto {

// Starts null, and the constructor does not set it, so whoever creates the dialog has to assign it
// before using it.
TArtikelenOpCriteriaZoekenDialoog* ArtikelenOpCriteriaZoekenDialoog = nullptr;

namespace {

// The columns of the result, and those the grid shows.
const char* const kKolommen[] = {"Omschrijving", "Maat",         "Nummer",  "NCount",   "Prijs",      "Inkoopprijs",
                                 "Artikelcode",  "Artikelcode2", "Locatie", "Voorraad", "Comvoorraad"};

// Builds the text only; the caller binds the values in the order of the question marks. For three
// ticked criteria the IN list becomes "?, ?, ?". With "Of" that makes three values, and with "En"
// the HAVING clause adds a fourth at the end, the number 3. aantal must be at least 1, as an empty
// IN list is not standard SQL.
QString ResultaatSql(int aantal, bool alle) {
  QStringList vragen;
  for (int i = 0; i < aantal; ++i)
    vragen << QStringLiteral("?");
  // Lists the selected columns apart from the count, since SQL wants those grouped. A column added
  // to the SELECT has to be added here as well.
  const QString groep = QStringLiteral(
      "A.Omschrijving, A.Maat, A.Nummer, A.Prijs, A.Inkoopprijs, A.Artikelcode, A.Artikelcode2, A.Locatie, A.Voorraad, "
      "A.Comvoorraad");
  // One row per article with the number of its criteria among the ticked;
  // "En" keeps those that carry them all (a criterion counts once per
  // article: it is part of the key of Criteria).
  return QStringLiteral(
             "SELECT A.Omschrijving, A.Maat, A.Nummer, COUNT(*) AS NCount, A.Prijs, A.Inkoopprijs, A.Artikelcode, "
             "A.Artikelcode2, A.Locatie, A.Voorraad, A.Comvoorraad FROM Artikels A JOIN Criteria C ON A.Nummer = "
             "C.ArtikelNummer WHERE C.Omschrijving IN (%1) GROUP BY %2%3")
      .arg(vragen.join(QStringLiteral(", ")), groep, alle ? QStringLiteral(" HAVING COUNT(*) = ?") : QString());
}

}  // namespace

TArtikelenOpCriteriaZoekenDialoog::TArtikelenOpCriteriaZoekenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ArtikelenOpCriteriaZoekenDialoog"));
  setWindowTitle(QStringLiteral("Artikelen op criteria zoeken"));

  GroupBox_ZoekenNaar = new QGroupBox(QStringLiteral("Zoeken naar"), this);
  GroupBox_ZoekenNaar->setObjectName(QStringLiteral("GroupBox_ZoekenNaar"));
  CheckListBox1 = new QListWidget(GroupBox_ZoekenNaar);
  CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
  auto* zoekenNaar = new QVBoxLayout(GroupBox_ZoekenNaar);
  zoekenNaar->addWidget(CheckListBox1);

  RadioGroup_ZoekCriteria = new QGroupBox(this);
  RadioGroup_ZoekCriteria->setObjectName(QStringLiteral("RadioGroup_ZoekCriteria"));
  RadioEn = new QRadioButton(QStringLiteral("En"), RadioGroup_ZoekCriteria);
  RadioEn->setObjectName(QStringLiteral("RadioGroup_ZoekCriteria_Item0"));
  RadioOf = new QRadioButton(QStringLiteral("Of"), RadioGroup_ZoekCriteria);
  RadioOf->setObjectName(QStringLiteral("RadioGroup_ZoekCriteria_Item1"));
  // Radio buttons under one parent exclude each other, so ticking this one is enough to start with
  // exactly one choice made.
  RadioEn->setChecked(true);
  auto* keuze = new QHBoxLayout(RadioGroup_ZoekCriteria);
  keuze->addWidget(RadioEn);
  keuze->addWidget(RadioOf);
  keuze->addStretch();

  Button2 = new QPushButton(QStringLiteral("&Zoeken"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button5 = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button5->setObjectName(QStringLiteral("Button5"));
  Button4 = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button4->setObjectName(QStringLiteral("Button4"));
  // None of them is the default: Enter belongs to the result grid.
  for (QPushButton* knop : {Button2, Button5, Button4}) {
    // Push buttons in a QDialog start as auto-default and would take over Enter once focused, so
    // clearing the default flag alone is not enough.
    knop->setAutoDefault(false);
    knop->setDefault(false);
  }

  LI_ProgressBar = new QProgressBar(this);
  LI_ProgressBar->setObjectName(QStringLiteral("LI_ProgressBar"));
  LI_ProgressBar->setRange(0, 0);  // a marquee
  LI_ProgressBar->setTextVisible(false);

  // The result is a list read a page at a time, in the order of the
  // description, tied by the article's number.
  Query1 = std::make_unique<TMBPagedQuery>(DataMod_Ord ? &DataMod_Ord->EDBDatabase : nullptr);
  Query1->Name = QStringLiteral("Query1");
  Query1->SetKeyFields({QStringLiteral("Nummer")});
  Query1->SetIndexFieldNames(QStringLiteral("Omschrijving;Nummer"));
  GroupBox_Resultaat = new QGroupBox(QStringLiteral("Resultaat"), this);
  GroupBox_Resultaat->setObjectName(QStringLiteral("GroupBox_Resultaat"));
  Grid_Resultaat = new TbrcxGrid(QStringLiteral("Grid_Resultaat"), GroupBox_Resultaat);
  View_Resultaat = Grid_Resultaat->AddView(QStringLiteral("View_Resultaat"), Query1.get());
  View_Resultaat->Editing = false;
  // Lets eventFilter see the keys of the result view before the view handles them.
  View_Resultaat->installEventFilter(this);
  auto* resultaat = new QVBoxLayout(GroupBox_Resultaat);
  resultaat->addWidget(Grid_Resultaat);

  auto* links = new QVBoxLayout;
  links->addWidget(GroupBox_ZoekenNaar, 1);
  links->addWidget(RadioGroup_ZoekCriteria);
  auto* zoeken = new QHBoxLayout;
  zoeken->addWidget(Button2);
  zoeken->addWidget(LI_ProgressBar, 1);
  links->addLayout(zoeken);
  auto* midden = new QHBoxLayout;
  midden->addLayout(links, 2);
  midden->addWidget(GroupBox_Resultaat, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({Button5, Button4}));
  setMinimumSize(560, 360);
  CheckListBox1->setFocus();

  // FormCreate: the bar shows only while a search runs.
  LI_ProgressBar->hide();
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
  connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
  connect(View_Resultaat, &QAbstractItemView::doubleClicked, this, [this] { Button5Click(); });
  Grid_Resultaat->Loaded();
}

// Members are destroyed before QWidget deletes the child widgets. Left to that order, Query1 would
// be gone while the grid still pointed at it, so the grid is deleted by hand first.
TArtikelenOpCriteriaZoekenDialoog::~TArtikelenOpCriteriaZoekenDialoog() {
  // The grid goes before the query it shows.
  delete Grid_Resultaat;
  Grid_Resultaat = nullptr;
  View_Resultaat = nullptr;
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. Reloading then would wipe the user's ticks.
void TArtikelenOpCriteriaZoekenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous())
    CriteriaLaden();
}

// Rebuilds the list from scratch, so ticks from an earlier showing are lost. Without a data
// module, or when the table does not open, the list stays empty.
void TArtikelenOpCriteriaZoekenDialoog::CriteriaLaden() {
  CheckListBox1->clear();
  if (!DataMod_Ord)
    return;
  TMBTable& t = *DataMod_Ord->StdCriteria_Table;
  if (!t.Active())
    t.Open();
  if (!t.Active())
    return;
  if (t.IndexName().compare(QStringLiteral("OmschrijvingIndex"), Qt::CaseInsensitive) != 0)
    t.SetIndexName(QStringLiteral("OmschrijvingIndex"));
  t.DisableControls();
  // Turns the controls back on however the function is left; without it they would stay disabled
  // after the walk through the table.
  const auto terug = qScopeGuard([&] { t.EnableControls(); });
  for (t.First(); !t.Eof(); t.Next()) {
    auto* item = new QListWidgetItem(t.FieldByName(QStringLiteral("Omschrijving")).AsString(), CheckListBox1);
    // ItemIsUserCheckable lets the user toggle the box, and the check state set next is what makes
    // it appear.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  if (CheckListBox1->count() > 0)
    CheckListBox1->setCurrentRow(0);
}

// Accepting, rejecting and closing the window with its title bar all end here, so the table is
// closed in one place.
void TArtikelenOpCriteriaZoekenDialoog::done(int result) {
  // FormClose.
  if (DataMod_Ord && DataMod_Ord->StdCriteria_Table)
    DataMod_Ord->StdCriteria_Table->Close();
  QDialog::done(result);
}

// Closes the old result before looking at the ticks, so a search with nothing ticked leaves the
// grid without a result and the focus where it was.
void TArtikelenOpCriteriaZoekenDialoog::Button2Click() {
  BeginBusyCursor();
  LI_ProgressBar->show();
  // Set up before the early return below, so the bar and the busy cursor are also put back when
  // nothing is ticked.
  const auto terug = qScopeGuard([this] {
    LI_ProgressBar->hide();
    EndBusyCursor();
  });
  // Gives the bar just shown a chance to be painted before the query runs. User input is held
  // back, so a second click cannot start another search inside this one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  Query1->Close();
  Query1->SetFiltered(false);
  QStringList teksten;
  for (int i = 0; i < CheckListBox1->count(); ++i)
    if (CheckListBox1->item(i)->checkState() == Qt::Checked)
      teksten << CheckListBox1->item(i)->text();
  if (teksten.isEmpty())
    return;
  const bool alle = RadioEn->isChecked();
  QList<TDbValue> waarden;
  for (const QString& tekst : teksten)
    waarden << TDbValue(tekst);
  // Must come last, because the HAVING placeholder follows those of the IN list. With two criteria
  // ticked the values are the two texts and then 2, so an article matching only one of them drops
  // out.
  if (alle)
    waarden << TDbValue(static_cast<std::int64_t>(teksten.size()));
  Query1->SetStatement(ResultaatSql(static_cast<int>(teksten.size()), alle), waarden);
  Query1->Open();
  if (Query1->Active()) {
    for (int i = 0; i < Query1->FieldCount(); ++i) {
      const QString veld = Query1->Fields(i).FieldName();
      // Only the first two names of kKolommen, Omschrijving and Maat, stay visible. The other
      // columns are hidden but remain in the query, where Button5Click reads Nummer.
      View_Resultaat->SetColumnVisible(veld, veld.compare(QLatin1String(kKolommen[0]), Qt::CaseInsensitive) == 0 ||
                                                 veld.compare(QLatin1String(kKolommen[1]), Qt::CaseInsensitive) == 0);
    }
    if (TField* f = Query1->FindField(QStringLiteral("Artikelcode2")))
      f->SetDisplayLabel(QStringLiteral("Artikelcode 2"));
  }
  SetFocusSafe(View_Resultaat);
}

// Reads the number while the result is still open and only then closes the dialog. It also closes
// with OK when there is no result, so OK alone does not tell the caller that an article was
// chosen.
void TArtikelenOpCriteriaZoekenDialoog::Button5Click() {
  if (DataMod_Ord && Query1->Active() && !Query1->IsEmpty())
    DataMod_Ord->SelecteerArtikel(Query1->FieldByName(QStringLiteral("Nummer")).AsInteger());
  accept();
}

// Handles both the main Enter key and the one on the numeric keypad. Returning true consumes the
// key, so the view does not act on it as well; other events take the normal route.
bool TArtikelenOpCriteriaZoekenDialoog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == View_Resultaat && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Button5Click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace brevanto
