/*
 * Finds invoices by part of their number and brings the sales data to the one chosen. Searching
 * builds a new paged query and a model over it for the grid; accepting takes customer, transaction
 * and invoice from the chosen row and locates them in that order in the shared tables of
 * DataMod_Ord. If no sales window exists, one is then opened through the central action. The grid
 * uses the model and the model uses the query, so they are taken down in that order.
 */
#include "sales/D_Factuurzoeken.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_KnoppenRij.h"
#include "sales/U_VerkoopVensters.h"
#include "shell/services/U_CentralModule.h"

#include <QAction>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// The decimal column reads "12.0000" or "12.0" when cast to text: the number
// is compared as the whole number it is, so that "0" does not find every
// invoice.
constexpr const char* kZoeken =
    "SELECT F.Nummer AS nummer, F.Factuurnummer, K.Bedrijfsnaam, K.Contactpersoon, K.Nummer AS Nummer_1, "
    "F.Verkoophandelingnr FROM Factuur F "
    "INNER JOIN Verkoophandelingen V ON V.Nummer = CAST(F.Verkoophandelingnr AS INTEGER) "
    "INNER JOIN Klanten K ON K.Nummer = V.Klantnr "
    "WHERE CAST(CAST(F.Factuurnummer AS BIGINT) AS VARCHAR(20)) LIKE ? "
    "ORDER BY F.Factuurnummer, F.Nummer";

}  // namespace

TFactuurzoekenDialoog::TFactuurzoekenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FactuurzoekenDialoog"));
  setWindowTitle(QStringLiteral("Factuur zoeken"));
  setMinimumSize(420, 320);
  IntegerEdit1 = new QLineEdit(this);
  IntegerEdit1->setObjectName(QStringLiteral("IntegerEdit1"));
  // Digits only also keeps the LIKE wildcards "%" and "_" out of the search text. An empty field
  // is allowed.
  IntegerEdit1->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,20}")), IntegerEdit1));
  Grid_FactuurnummerZoeken = new QTableView(this);
  Grid_FactuurnummerZoeken->setObjectName(QStringLiteral("Grid_FactuurnummerZoeken"));
  Grid_FactuurnummerZoeken->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid_FactuurnummerZoeken->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid_FactuurnummerZoeken->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid_FactuurnummerZoeken->verticalHeader()->setVisible(false);
  Grid_FactuurnummerZoeken->horizontalHeader()->setStretchLastSection(true);
  Button1 = new QPushButton(QStringLiteral("&Zoeken"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  // Enter in the number field searches. The other two buttons have autoDefault off, so they do not
  // take over that role when they get the focus.
  Button1->setDefault(true);
  Button_Annuleren = new QPushButton(QStringLiteral("A&nnuleren"), this);
  Button_Annuleren->setObjectName(QStringLiteral("Button_Annuleren"));
  Button_Annuleren->setAutoDefault(false);
  Button_Accepteren = new QPushButton(QStringLiteral("A&ccepteren"), this);
  Button_Accepteren->setObjectName(QStringLiteral("Button_Accepteren"));
  Button_Accepteren->setAutoDefault(false);
  connect(Button1, &QPushButton::clicked, this, &TFactuurzoekenDialoog::Button1Click);
  connect(Button_Annuleren, &QPushButton::clicked, this, &TFactuurzoekenDialoog::reject);
  connect(Button_Accepteren, &QPushButton::clicked, this, &TFactuurzoekenDialoog::Button_AccepterenClick);
  connect(Grid_FactuurnummerZoeken, &QTableView::doubleClicked, this,
          &TFactuurzoekenDialoog::Grid_FactuurnummerZoekenDBTableView1DblClick);

  auto* zoekRij = new QHBoxLayout();
  zoekRij->addWidget(IntegerEdit1, 1);
  zoekRij->addWidget(Button1);
  auto* velden = new QFormLayout();
  velden->addRow(new QLabel(QStringLiteral("Factuurnummer:"), this), zoekRij);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(velden);
  layout->addWidget(new QLabel(QStringLiteral("Gevonden facturen:"), this));
  layout->addWidget(Grid_FactuurnummerZoeken, 1);
  layout->addLayout(KnoppenRij({Button_Accepteren, Button_Annuleren}));
}

TFactuurzoekenDialoog::~TFactuurzoekenDialoog() {
  // The model holds a plain pointer to the query, so it is detached from the grid and deleted
  // here, before the members, Query1 among them, are destroyed.
  Grid_FactuurnummerZoeken->setModel(nullptr);
  delete model_;
}

void TFactuurzoekenDialoog::reject() {
  // Esc comes here too; kMrCancel is the program's own result code, which QDialog::reject would
  // not give.
  done(kMrCancel);
}

void TFactuurzoekenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  IntegerEdit1->setFocus();
}

void TFactuurzoekenDialoog::Button1Click() {
  if (!DataMod_Ord)
    return;
  const TBusyCursor bezig;
  // Takes down the old result from the grid inwards. Replacing Query1 below destroys the previous
  // query, which a model still in the grid would go on reading.
  Grid_FactuurnummerZoeken->setModel(nullptr);
  delete model_;
  model_ = nullptr;
  // The number is matched anywhere: "12" becomes "%12%" and finds 12, 120 and 3124. An empty field
  // becomes "%%", which matches each invoice number that is not null.
  Query1 = std::make_unique<TMBPagedQuery>(&DataMod_Ord->EDBDatabase);
  // The digits go in as a parameter; the field takes nothing else.
  Query1->SetStatement(QString::fromLatin1(kZoeken),
                       {QStringLiteral("%") + IntegerEdit1->text().trimmed() + QStringLiteral("%")});
  // The same fields, in the same order, as the ORDER BY of the statement; nummer tells rows with
  // an equal invoice number apart.
  Query1->SetKeyFields({QStringLiteral("Factuurnummer"), QStringLiteral("nummer")});
  Query1->Open();
  // Leaves the grid empty and model_ null, a state the accept button can deal with.
  if (!Query1->Active())
    return;
  // Hidden but still in the query: accepting reads the customer number from Nummer_1 and the
  // transaction from Verkoophandelingnr. Visibility and captions are set before the model is made
  // over the query.
  for (const char* verborgen : {"nummer", "Nummer_1", "Verkoophandelingnr"})
    Query1->FieldByName(QString::fromLatin1(verborgen)).SetVisible(false);
  Query1->FieldByName(QStringLiteral("Factuurnummer"))
      .SetDisplayLabel(WoordSnelVertalen(QStringLiteral("Factuurnummer")));
  Query1->FieldByName(QStringLiteral("Bedrijfsnaam"))
      .SetDisplayLabel(WoordSnelVertalen(QStringLiteral("Bedrijfsnaam")));
  Query1->FieldByName(QStringLiteral("Contactpersoon"))
      .SetDisplayLabel(WoordSnelVertalen(QStringLiteral("Contactpersoon")));
  model_ = new TDataSetModel(Query1.get());
  Grid_FactuurnummerZoeken->setModel(model_);
  // Makes the first hit current, so accepting works without clicking a row first.
  if (model_->rowCount() > 0)
    Grid_FactuurnummerZoeken->setCurrentIndex(model_->index(0, 0));
}

void TFactuurzoekenDialoog::Grid_FactuurnummerZoekenDBTableView1DblClick() {
  Button_AccepterenClick();
}

void TFactuurzoekenDialoog::Button_AccepterenClick() {
  TDataMod_Ord* dm = DataMod_Ord;
  const QModelIndex huidig = Grid_FactuurnummerZoeken->currentIndex();
  // Without a search, a hit or a current row the window still closes with OK, but the sales data
  // is not moved.
  if (!dm || !Query1 || !Query1->Active() || !model_ || !huidig.isValid()) {
    done(kMrOk);
    return;
  }
  const TBusyCursor bezig;
  // Puts the query on the grid's current row; the field reads below depend on it.
  model_->SelectRow(huidig.row());
  const TField& klant = Query1->FieldByName(QStringLiteral("Nummer_1"));
  if (klant.IsNull()) {
    done(kMrOk);
    return;
  }
  // The values are copied out of the row first, and the tables are moved after that.
  const int klantnr = static_cast<int>(klant.AsInteger());
  const int handeling = static_cast<int>(Query1->FieldByName(QStringLiteral("Verkoophandelingnr")).AsInteger());
  const TDbValue factuurnummer = Query1->FieldByName(QStringLiteral("Factuurnummer")).Value();
  TMBTable* klanten = dm->Klanten_Table;
  // Tried with the search filter as it stands, so the filter is switched off only when the
  // customer is not found with it.
  bool gevonden = klanten && klanten->Locate(QStringLiteral("Nummer"), {klantnr});
  if (!gevonden && klanten) {
    // The customer may lie outside the customer list's search filter.
    dm->KlantenZoekFilterUitschakelen();
    gevonden = klanten->Locate(QStringLiteral("Nummer"), {klantnr});
  }
  // The order matters: customer, then transaction, then invoice. Each step runs only when the one
  // before it succeeded, and the sales window is opened only when all three did.
  if (gevonden && dm->Verkoophandeling_Vinden(klantnr, handeling) && dm->Factuur_Table && dm->Factuur_Table->Active() &&
      dm->Factuur_Table->Locate(QStringLiteral("Factuurnummer"), {factuurnummer})) {
    if (VerkoophandelingDialoog) {
      // Its invoices page and list are its own, built with that window.
    } else if (CentralModule) {
      // Set before the action is triggered, because trigger runs the connected slots directly and
      // the request has to be there by then. It is cleared right after, and also when an exception
      // passes through, so that a later opening of the sales window does not find this invoice's
      // request.
      VerkoophandelingOpenVerzoek = {true, handeling, klantnr};
      try {
        if (QAction* a = CentralModule->Actie(QStringLiteral("Action_Verkopen_Verkopen")))
          a->trigger();
      } catch (...) {
        VerkoophandelingOpenVerzoek = {};
        throw;
      }
      VerkoophandelingOpenVerzoek = {};
    }
  }
  // Closes with OK whether or not the invoice was located, so the result alone does not tell the
  // caller that the tables were moved.
  done(kMrOk);
}

}  // namespace brevanto
