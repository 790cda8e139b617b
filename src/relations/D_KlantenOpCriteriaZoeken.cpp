/*
 * Finds customers by ticked criteria and further conditions, and passes the result on. A search
 * turns the state of the controls into one question, from which come both the list of customer
 * numbers and the query behind the grid. The numbers feed the filter, the labels, the
 * correspondence and the title's count, while accepting uses the row the grid stands on. The
 * question is kept after a search, so that an export gives what was last searched for, even if the
 * controls have changed since. Before the first search the result is the current customer, if
 * there is one.
 */
#include "relations/D_KlantenOpCriteriaZoeken.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/U_RelatieVensters.h"
#include "shopconfig/U_MultiShop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanto {

// Points to the first window made; a second one made while it exists leaves the pointer alone.
TKlantenOpCriteriaZoekenVenster* KlantenOpCriteriaZoekenDialoog = nullptr;

namespace {

// Null when there is no data module; the callers test for it before any database work.
TDbConnection* Verbinding() {
  return DataMod_Ord ? &DataMod_Ord->EDBDatabase.Connection() : nullptr;
}

// The customer the data module stands on, or -1 when there is no open table or no row. showEvent
// passes the -1 on to HuidigeKlantSql and then keeps the result empty.
int HuidigeKlant() {
  TDataSet* k = DataMod_Ord ? DataMod_Ord->Klanten_Table : nullptr;
  if (!k || !k->Active() || k->IsEmpty())
    return -1;
  return k->FieldByName(QStringLiteral("Nummer")).AsInteger();
}

// Markings are set in chunks: one statement per chunk keeps the number of
// bound values within what both engines take.
constexpr int kStuk = 500;

}  // namespace

// Only builds and connects the controls. What needs the database, such as the criteria, the
// countries and the first result, waits for the first showEvent.
TKlantenOpCriteriaZoekenVenster::TKlantenOpCriteriaZoekenVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("KlantenOpCriteriaZoekenDialoog"));
  if (!KlantenOpCriteriaZoekenDialoog)
    KlantenOpCriteriaZoekenDialoog = this;
  setWindowTitle(QStringLiteral("Klanten op criteria zoeken"));

  auto* criteria = new QGroupBox(QStringLiteral("Criteria"), this);
  CheckListBox_Criteria = new QListWidget(criteria);
  CheckListBox_Criteria->setObjectName(QStringLiteral("CheckListBox_Criteria"));
  RadioButton_En = new QRadioButton(QStringLiteral("En"), criteria);
  RadioButton_En->setObjectName(QStringLiteral("RadioButton_En"));
  // Radio buttons with the same parent exclude each other, so ticking one is enough and Vraag
  // needs to read only this one.
  RadioButton_En->setChecked(true);
  RadioButton_Of = new QRadioButton(QStringLiteral("Of"), criteria);
  RadioButton_Of->setObjectName(QStringLiteral("RadioButton_Of"));
  auto* criteriaLayout = new QVBoxLayout(criteria);
  criteriaLayout->addWidget(CheckListBox_Criteria, 1);
  auto* enOf = new QHBoxLayout;
  enOf->addWidget(RadioButton_En);
  enOf->addWidget(RadioButton_Of);
  enOf->addStretch(1);
  criteriaLayout->addLayout(enOf);

  auto* voorwaarden = new QGroupBox(QStringLiteral("Voorwaarden"), this);
  CheckBox_Land = new QCheckBox(QStringLiteral("Land:"), voorwaarden);
  CheckBox_Land->setObjectName(QStringLiteral("CheckBox_Land"));
  ComboBox_Land = new QComboBox(voorwaarden);
  ComboBox_Land->setObjectName(QStringLiteral("ComboBox_Land"));
  CheckBox_Postcode = new QCheckBox(QStringLiteral("Postcode:"), voorwaarden);
  CheckBox_Postcode->setObjectName(QStringLiteral("CheckBox_Postcode"));
  Edit_PostcodeVan = new QLineEdit(voorwaarden);
  Edit_PostcodeVan->setObjectName(QStringLiteral("Edit_PostcodeVan"));
  Edit_PostcodeVan->setMaxLength(20);
  Edit_PostcodeTot = new QLineEdit(voorwaarden);
  Edit_PostcodeTot->setObjectName(QStringLiteral("Edit_PostcodeTot"));
  Edit_PostcodeTot->setMaxLength(20);
  CheckBox_Verkoophandeling = new QCheckBox(QStringLiteral("Alleen klanten met verkoophandeling"), voorwaarden);
  CheckBox_Verkoophandeling->setObjectName(QStringLiteral("CheckBox_Verkoophandeling"));
  CheckBox_Multishop = new QCheckBox(QStringLiteral("Multishop:"), voorwaarden);
  CheckBox_Multishop->setObjectName(QStringLiteral("CheckBox_Multishop"));
  ComboBox_Multishop = new QComboBox(voorwaarden);
  ComboBox_Multishop->setObjectName(QStringLiteral("ComboBox_Multishop"));
  CheckBox_Nieuwsbrief = new QCheckBox(QStringLiteral("Nieuwsbrief"), voorwaarden);
  CheckBox_Nieuwsbrief->setObjectName(QStringLiteral("CheckBox_Nieuwsbrief"));
  CheckBox_NietAfgemeld = new QCheckBox(QStringLiteral("Niet afgemeld voor nieuwsbrief"), voorwaarden);
  CheckBox_NietAfgemeld->setObjectName(QStringLiteral("CheckBox_NietAfgemeld"));
  auto* grid = new QGridLayout(voorwaarden);
  grid->addWidget(CheckBox_Land, 0, 0);
  grid->addWidget(ComboBox_Land, 0, 1, 1, 3);
  grid->addWidget(CheckBox_Postcode, 1, 0);
  grid->addWidget(Edit_PostcodeVan, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("t/m"), voorwaarden), 1, 2);
  grid->addWidget(Edit_PostcodeTot, 1, 3);
  grid->addWidget(CheckBox_Verkoophandeling, 2, 0, 1, 4);
  grid->addWidget(CheckBox_Multishop, 3, 0);
  grid->addWidget(ComboBox_Multishop, 3, 1, 1, 3);
  grid->addWidget(CheckBox_Nieuwsbrief, 4, 0, 1, 4);
  grid->addWidget(CheckBox_NietAfgemeld, 5, 0, 1, 4);
  grid->setRowStretch(6, 1);

  Button_Zoeken = new QPushButton(QStringLiteral("&Zoeken"), this);
  Button_Zoeken->setObjectName(QStringLiteral("Button_Zoeken"));
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  // An empty range makes Qt show a busy indicator, as the length of a search is not known
  // beforehand.
  ProgressBar->setRange(0, 0);
  ProgressBar->setTextVisible(false);
  ProgressBar->hide();

  GroupBox_Resultaat = new QGroupBox(QStringLiteral("Resultaat"), this);
  GroupBox_Resultaat->setObjectName(QStringLiteral("GroupBox_Resultaat"));
  Grid_Resultaat = new TcxGridDBTableView(QStringLiteral("Grid_ResultaatDBTableView1"), GroupBox_Resultaat);
  // Needed for Enter in the list, which eventFilter turns into Accepteren.
  Grid_Resultaat->installEventFilter(this);
  auto* resultaat = new QVBoxLayout(GroupBox_Resultaat);
  resultaat->addWidget(Grid_Resultaat);

  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Accepteren->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  Button_Annuleren->setAutoDefault(false);
  Button_Filteren = new QPushButton(QStringLiteral("&Filteren"), this);
  Button_Filteren->setObjectName(QStringLiteral("Button_Filteren"));
  Button_Relatielabels = new QPushButton(QStringLiteral("&Relatielabels"), this);
  Button_Relatielabels->setObjectName(QStringLiteral("Button_Relatielabels"));
  Button_Dymo = new QPushButton(QStringLiteral("&Dymo labels"), this);
  Button_Dymo->setObjectName(QStringLiteral("Button_Dymo"));
  Button_Correspondentie = new QPushButton(QStringLiteral("Correspondentie"), this);
  Button_Correspondentie->setObjectName(QStringLiteral("Button_Correspondentie"));
  Button_Exporteren = new QToolButton(this);
  Button_Exporteren->setObjectName(QStringLiteral("Button_Exporteren"));
  Button_Exporteren->setText(QStringLiteral("E&xporteren"));
  // The button itself exports the customers; only the arrow beside it opens the menu with the
  // contact persons.
  Button_Exporteren->setPopupMode(QToolButton::MenuButtonPopup);
  auto* menu = new QMenu(Button_Exporteren);
  QAction* contacten = menu->addAction(QStringLiteral("Exporteren contactpersonen"));
  contacten->setObjectName(QStringLiteral("Action_ExporterenContactpersonen"));
  Button_Exporteren->setMenu(menu);
  // Switched off so that none of these takes Enter over from the default button when it has the
  // focus.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           Button_Zoeken, Button_Filteren, Button_Relatielabels, Button_Dymo, Button_Correspondentie})
    if (auto* p = qobject_cast<QPushButton*>(b))
      p->setAutoDefault(false);

  auto* boven = new QHBoxLayout;
  boven->addWidget(criteria, 1);
  boven->addWidget(voorwaarden, 1);
  auto* zoeken = new QHBoxLayout;
  zoeken->addWidget(Button_Zoeken);
  zoeken->addWidget(ProgressBar, 1);
  auto* acties = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{Button_Filteren, Button_Relatielabels, Button_Dymo,
                                                    Button_Correspondentie, Button_Exporteren})
    acties->addWidget(w);
  acties->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(boven);
  layout->addLayout(zoeken);
  layout->addWidget(GroupBox_Resultaat, 1);
  layout->addLayout(acties);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
  setMinimumSize(640, 560);
  resize(760, 640);

  connect(Button_Zoeken, &QPushButton::clicked, this, &TKlantenOpCriteriaZoekenVenster::Zoeken);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TKlantenOpCriteriaZoekenVenster::Accepteren);
  // Rejecting moves no customer and sets no filter.
  connect(Button_Annuleren, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button_Filteren, &QPushButton::clicked, this, &TKlantenOpCriteriaZoekenVenster::Filteren);
  connect(Button_Relatielabels, &QPushButton::clicked, this, &TKlantenOpCriteriaZoekenVenster::Relatielabels);
  connect(Button_Dymo, &QPushButton::clicked, this, &TKlantenOpCriteriaZoekenVenster::DymoLabels);
  connect(Button_Correspondentie, &QPushButton::clicked, this, &TKlantenOpCriteriaZoekenVenster::Correspondentie);
  connect(Button_Exporteren, &QToolButton::clicked, this, [this] { Exporteren(false); });
  connect(contacten, &QAction::triggered, this, [this] { Exporteren(true); });
  connect(Grid_Resultaat, &QAbstractItemView::doubleClicked, this, &TKlantenOpCriteriaZoekenVenster::Accepteren);
  // These four boxes decide what else can be used; the newsletter boxes have nothing that depends
  // on them.
  for (QCheckBox* c : {CheckBox_Land, CheckBox_Postcode, CheckBox_Verkoophandeling, CheckBox_Multishop})
    connect(c, &QCheckBox::toggled, this, &TKlantenOpCriteriaZoekenVenster::Inschakelen);
  // No box has been toggled yet, so the dependent fields must be disabled by a direct call.
  Inschakelen();
}

// The grid is a child widget and outlives the query, which is destroyed with the members. It must
// let go of the query first.
TKlantenOpCriteriaZoekenVenster::~TKlantenOpCriteriaZoekenVenster() {
  Grid_Resultaat->SetDataSet(nullptr);
  if (KlantenOpCriteriaZoekenDialoog == this)
    KlantenOpCriteriaZoekenDialoog = nullptr;
}

void TKlantenOpCriteriaZoekenVenster::showEvent(QShowEvent* event) {
  // The lists are filled and the first result is made only once; showing the window again keeps
  // the user's ticks and the last result.
  if (!getoond_) {
    getoond_ = true;
    TBusyCursor bezig;
    // Without a connection the criteria and the countries simply stay empty.
    if (TDbConnection* db = Verbinding()) {
      // The standard criteria unticked, in the order of their texts.
      for (const auto& r :
           db->Execute(QStringLiteral("SELECT Omschrijving FROM StdCriteria ORDER BY Omschrijving, Nummer")).rows) {
        auto* item = new QListWidgetItem(r[0].ToText(), CheckListBox_Criteria);
        // The item needs this flag before the user can tick it.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
      }
      for (const auto& r :
           db->Execute(QStringLiteral("SELECT DISTINCT Land FROM Valuta WHERE Land IS NOT NULL ORDER BY Land")).rows)
        ComboBox_Land->addItem(r[0].ToText());
    }
    // Without multishop the two controls are hidden, and Vraag then leaves the condition out.
    const bool multishop = GetEOrders_MultiShop_On();
    CheckBox_Multishop->setVisible(multishop);
    ComboBox_Multishop->setVisible(multishop);
    if (multishop && MultiShop) {
      // The shop lists may not have been made yet, so they are created on first need.
      if (!MultiShop->ListsExist())
        MultiShop->CreateShopLists();
      const QStringList* namen = MultiShop->ShopNamesList();
      const QStringList* nummers = MultiShop->ShopNrList();
      // Runs to the end of the shorter list, as names and numbers are matched by position. A shop
      // "Winkel" with number 2 appears as "Winkel (2)" and carries "2" as its data, which is what
      // Vraag reads.
      for (int i = 0; namen && nummers && i < namen->size() && i < nummers->size(); ++i)
        ComboBox_Multishop->addItem(QStringLiteral("%1 (%2)").arg(namen->at(i), nummers->at(i)), nummers->at(i));
    }
    // The first result: only the customer the list stands on.
    const int huidig = HuidigeKlant();
    Tonen(HuidigeKlantSql(huidig));
    resultaat_.clear();
    // The number counts as a result only when the query really returned a row, so the title's
    // count agrees with the grid.
    if (huidig >= 0 && query_ && query_->Active() && !query_->IsEmpty())
      resultaat_ << huidig;
    ResultaatTonen();
  }
  QDialog::showEvent(event);
  // Done at every showing, not only the first, so the user always starts at the criteria.
  CheckListBox_Criteria->setFocus();
}

bool TKlantenOpCriteriaZoekenVenster::eventFilter(QObject* object, QEvent* event) {
  // Enter in the list accepts its customer, as a double click does.
  if (object == Grid_Resultaat && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Accepteren();
      // The key is consumed here. Passed on, it could reach the default button, which also
      // accepts.
      return true;
    }
  }
  return QDialog::eventFilter(object, event);
}

// Works out every state again from the boxes, so it does not matter which one was toggled. The
// shop choice needs two ticks: the one for sales and the one for multishop.
void TKlantenOpCriteriaZoekenVenster::Inschakelen() {
  ComboBox_Land->setEnabled(CheckBox_Land->isChecked());
  Edit_PostcodeVan->setEnabled(CheckBox_Postcode->isChecked());
  Edit_PostcodeTot->setEnabled(CheckBox_Postcode->isChecked());
  CheckBox_Multishop->setEnabled(CheckBox_Verkoophandeling->isChecked());
  ComboBox_Multishop->setEnabled(CheckBox_Verkoophandeling->isChecked() && CheckBox_Multishop->isChecked());
}

// Takes a snapshot of the controls. The texts for country and postcode are copied even when their
// box is not ticked; the flag beside them tells whether they count.
rKlantCriteriaVraag TKlantenOpCriteriaZoekenVenster::Vraag() const {
  rKlantCriteriaVraag v;
  for (int i = 0; i < CheckListBox_Criteria->count(); ++i)
    if (CheckListBox_Criteria->item(i)->checkState() == Qt::Checked)
      v.criteria << CheckListBox_Criteria->item(i)->text();
  v.en = RadioButton_En->isChecked();
  v.land = CheckBox_Land->isChecked();
  v.landNaam = ComboBox_Land->currentText();
  v.postcode = CheckBox_Postcode->isChecked();
  v.postcodeVan = Edit_PostcodeVan->text();
  v.postcodeTot = Edit_PostcodeTot->text();
  v.alleenMetVerkoop = CheckBox_Verkoophandeling->isChecked();
  // isVisibleTo asks whether the box would show if the window did, so a hidden box is ignored
  // while a window not yet on screen makes no difference.
  v.multishop = CheckBox_Multishop->isVisibleTo(this) && CheckBox_Multishop->isChecked();
  // Empty when no shop is chosen, for instance because the shop list is empty.
  v.multishopnr = ComboBox_Multishop->currentIndex() >= 0 ? ComboBox_Multishop->currentData().toString() : QString();
  v.nieuwsbrief = CheckBox_Nieuwsbrief->isChecked();
  v.nietAfgemeld = CheckBox_NietAfgemeld->isChecked();
  return v;
}

// Replaces the query behind the grid. It changes neither resultaat_ nor the title, so the caller
// must keep those in step.
void TKlantenOpCriteriaZoekenVenster::Tonen(const rKlantCriteriaSql& sql) {
  // The grid is detached first, because the next assignment destroys the query it was showing.
  Grid_Resultaat->SetDataSet(nullptr);
  query_ = std::make_unique<TMBPagedQuery>();
  query_->SetStatement(sql.sql, sql.waarden);
  query_->SetKeyFields({QStringLiteral("Nummer")});
  query_->SetIndexFieldNames(QStringLiteral("Nummer"));
  query_->Open();
  // If opening failed the grid stays without data, and Accepteren finds the query inactive and
  // moves no customer.
  if (!query_->Active())
    return;
  Grid_Resultaat->SetDataSet(query_.get());
  // All other columns are only hidden. The query still holds "Nummer", which Accepteren reads from
  // the current row.
  for (const QString& veld : Grid_Resultaat->ColumnFields())
    Grid_Resultaat->SetColumnVisible(veld,
                                     veld == QLatin1String("Bedrijfsnaam") || veld == QLatin1String("Contactpersoon"));
}

// The count comes from resultaat_, not from the grid: three numbers give the translated word
// followed by " - 3".
void TKlantenOpCriteriaZoekenVenster::ResultaatTonen() {
  GroupBox_Resultaat->setTitle(WoordSnelVertalen(QStringLiteral("Resultaat")) + QStringLiteral(" - ") +
                               QString::number(resultaat_.size()));
}

void TKlantenOpCriteriaZoekenVenster::Zoeken() {
  TDbConnection* db = Verbinding();
  if (!db)
    return;
  // Read once, so that the numbers, the grid and a later export all rest on the same question.
  const rKlantCriteriaVraag vraag = Vraag();
  CheckedCount = static_cast<int>(vraag.criteria.size());
  {
    TBusyCursor bezig;
    ProgressBar->show();
    // Hides the bar when the block ends, also when a query throws; a plain hide at the end would
    // then be skipped.
    struct rVerbergen {
      QProgressBar* p;
      ~rVerbergen() { p->hide(); }
    } verbergen{ProgressBar};
    // The numbers are fetched before laatste_ is replaced. If that throws, the former result and
    // the question belonging to it are both still in place.
    resultaat_ = KlantenOpCriteriaNummers(*db, vraag);
    laatste_ = vraag;
    Tonen(KlantenOpCriteriaSql(vraag));
  }
  ResultaatTonen();
  Grid_Resultaat->setFocus();
}

void TKlantenOpCriteriaZoekenVenster::Accepteren() {
  // The callback gets the whole result, not only the current row, and is called only while the
  // other dialog exists and a callback has been set.
  if (DocumentSamenvoegenDialoog && BijAccepterenAanvinken)
    BijAccepterenAanvinken(resultaat_);
  // Makes the row the grid stands on the data module's current customer. With an empty result
  // nothing moves, but the window still closes as accepted.
  if (query_ && query_->Active() && !query_->IsEmpty() && DataMod_Ord)
    DataMod_Ord->Klant_Vinden(query_->FieldByName(QStringLiteral("Nummer")).AsInteger());
  accept();
}

void TKlantenOpCriteriaZoekenVenster::Filteren() {
  TDataMod_Ord* dm = DataMod_Ord;
  if (!dm || !dm->Klanten_Table)
    return;
  // The list is created on first use and afterwards emptied and filled again, so numbers of an
  // earlier filter do not remain.
  if (!dm->KlantenFilter)
    dm->KlantenFilter = std::make_unique<QStringList>();
  dm->KlantenFilter->clear();
  for (const int n : resultaat_)
    *dm->KlantenFilter << QString::number(n);
  // List and type are both set before KlantenFilterToepassen is called, so that it finds the new
  // state.
  dm->KlantenFilterType = kftCriteria;
  TMBTable& k = *dm->Klanten_Table;
  // Clears the table's own filter text, which would otherwise go on narrowing the rows beside the
  // new list.
  k.SetFilter(QString());
  dm->KlantenFilterToepassen();
  if (!k.Filtered())
    k.SetFiltered(true);
  // Tells the caller that the window closed by filtering, as accept() alone gives the same result
  // as Accepteren.
  Gefilterd = true;
  accept();
}

void TKlantenOpCriteriaZoekenVenster::Relatielabels() {
  TDbConnection* db = Verbinding();
  if (!db || !DataMod_Ord)
    return;
  {
    TBusyCursor bezig;
    // One transaction: the marks of an earlier run go and this result's are
    // set, or nothing changes.
    db->StartTransaction();
    try {
      // Touches only the rows that are still marked, instead of writing to every customer.
      db->Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ? WHERE Geselecteerd = ?"), {false, true});
      // With 1200 customers this runs three times, for 500, 500 and 200 numbers. An empty result
      // skips the loop, so only the old marks are removed.
      for (qsizetype i = 0; i < resultaat_.size(); i += kStuk) {
        QStringList vragen;
        // The value for the column comes first and the numbers follow, in the order of the
        // placeholders; a full chunk thus binds 501 values.
        QList<TDbValue> waarden{true};
        for (qsizetype j = i; j < std::min(resultaat_.size(), i + kStuk); ++j) {
          vragen << QStringLiteral("?");
          waarden << resultaat_[j];
        }
        db->Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ? WHERE Nummer IN (%1)")
                        .arg(vragen.join(QStringLiteral(", "))),
                    waarden);
      }
      db->Commit();
    } catch (...) {
      db->Rollback();
      // Thrown on after the rollback, so the labels dialog does not open over marks that were
      // never set.
      throw;
    }
    // The marks were written past this table by direct statements, so it must read its rows again
    // to see them. The table then stands on its first customer.
    if (TDataSet* k = DataMod_Ord->Klanten_Table; k && k->Active()) {
      k->Refresh();
      k->First();
    }
  }
  // Opened after the block, so the busy cursor is gone by the time the dialog asks for input. It
  // gets no numbers from here, only the kind of label; the result is recorded in the marks set
  // above.
  TAfdrukkenRelatieLabelsDialoog(artCustomers);
}

void TKlantenOpCriteriaZoekenVenster::DymoLabels() {
  QStringList adressen;
  {
    TBusyCursor bezig;
    TDbConnection* db = Verbinding();
    // Leaves the whole method, so without a connection or a result the wizard does not open.
    if (!db || resultaat_.isEmpty())
      return;
    // The customers of the result, read in chunks by number, each with its
    // address label as the customers window's DYMO command makes it.
    for (qsizetype i = 0; i < resultaat_.size(); i += kStuk) {
      QStringList vragen;
      QList<TDbValue> waarden;
      for (qsizetype j = i; j < std::min(resultaat_.size(), i + kStuk); ++j) {
        vragen << QStringLiteral("?");
        waarden << resultaat_[j];
      }
      // Sorted within each chunk only: the labels follow the order of the chunks in resultaat_,
      // and by number inside each one.
      std::unique_ptr<TMBQuery> rijen =
          OpenCompanyQuery(QStringLiteral("SELECT * FROM Klanten WHERE Nummer IN (%1) ORDER BY Nummer")
                               .arg(vragen.join(QStringLiteral(", "))),
                           waarden);
      TMBQuery& klant = *rijen;
      for (klant.First(); !klant.Eof(); klant.Next())
        adressen << KlantAdresLabelTekst(klant);
    }
  }
  // The label texts are complete by now; the query rows they were made from are already released.
  TDymoWizardDialoog(ltAddress, adressen);
}

void TKlantenOpCriteriaZoekenVenster::Correspondentie() {
  QStringList nummers;
  // Passed as text, in the order of the result.
  for (const int n : resultaat_)
    nummers << QString::number(n);
  TSjabloonGebruikenDialoog(msKlanten, nummers);
}

// Returns true only when the file was written; cancelling the file choice and a database error
// both give false. For contact persons before the first search the controls as they stand supply
// the question, whereas the customer export then takes the one customer in the result, or number
// -1 when there is none.
bool TKlantenOpCriteriaZoekenVenster::Exporteren(bool contactpersonen) {
  TBRSaveDialog opslaan(QString(), QString(), ocdtCSV, QString(), false);
  if (!opslaan.Execute() || opslaan.fFileName.isEmpty())
    return false;
  // What the list shows: the last search, or the current customer before
  // the first one.
  const rKlantCriteriaSql sql = contactpersonen ? ContactpersonenOpCriteriaSql(laatste_.value_or(Vraag()))
                                : laatste_      ? KlantenOpCriteriaGeordend(*laatste_)
                                                : HuidigeKlantSql(resultaat_.isEmpty() ? -1 : resultaat_.front());
  try {
    TBusyCursor bezig;
    // Runs a query of its own, so the export does not move the row the grid stands on.
    std::unique_ptr<TMBQuery> q = OpenCompanyQuery(sql.sql, sql.waarden);
    DataSetToCsvFile(*q, opslaan.fFileName, 1, false, {.utf8MetBom = true, .aanhalenWaarNodig = true});
  } catch (const EDatabaseError& e) {
    // Only database errors are reported here, with the file's name and the error text; other
    // exceptions go on to the caller.
    ShowMessageDialog(windowTitle(), 32110, opslaan.fFileName, e.Message(), kMsgWaarschuwing);
    return false;
  }
  return true;
}

}  // namespace brevanto
