/*
 * Shows the articles picked by the changed-price condition and lets the user take the current
 * prices over as the remembered ones. The dialog owns its own Artikels table, separate from the
 * data module, and the grid shows that table directly. The constructor opens it and picks the
 * columns; each showing and each clean-up reads it again through LijstVullen.
 */
#include "catalogue/D_GewijzigdePrijzen.h"

#include "catalogue/U_PrijzenWijzigen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"

#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace brevanto {

TGewijzigdePrijzenDialoog* GewijzigdePrijzenDialoog = nullptr;

namespace {

// The fields that stay visible; every other field of Artikels is hidden in the grid. Names are
// compared without regard to case, so a field "PRIJS" matches "Prijs".
const char* const kKolommen[] = {"Nummer", "Omschrijving", "Maat", "Prijs", "OudePrijs"};

}  // namespace

TGewijzigdePrijzenDialoog::TGewijzigdePrijzenDialoog(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("GewijzigdePrijzenDialoog"));
  setWindowTitle(QStringLiteral("Overzicht van gewijzigde prijzen"));
  setMinimumSize(600, 400);

  // Only the articles whose price moved: the engine reads them by the
  // condition, page by page, never the whole catalogue.
  Artikels_Table = std::make_unique<TMBTable>();
  Artikels_Table->SetTableName(QStringLiteral("Artikels"));
  // The condition and the filter switch are set before Open, so the first read is already limited.
  Artikels_Table->SetFilterCondition(GewijzigdePrijzenConditie());
  Artikels_Table->SetFiltered(true);
  Artikels_Table->Open();  // reports its own failure; the list then stays empty

  Grid = new TbrcxGrid(QStringLiteral("Grid"), this);
  GridDBTableView1 = Grid->AddView(QStringLiteral("GridDBTableView1"), Artikels_Table.get());
  GridDBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GridDBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  GridDBTableView1->setTabKeyNavigation(false);
  // The fields are walked only for an open table; after a failed Open no column is touched.
  if (Artikels_Table->Active())
    for (int i = 0; i < Artikels_Table->FieldCount(); ++i) {
      const QString veld = Artikels_Table->Fields(i).FieldName();
      bool zichtbaar = false;
      for (const char* k : kKolommen)
        zichtbaar = zichtbaar || veld.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
      GridDBTableView1->SetColumnVisible(veld, zichtbaar);
    }
  Grid->Loaded();

  Button_Opschonen = new QPushButton(QStringLiteral("&Opschonen"), this);
  Button_Opschonen->setObjectName(QStringLiteral("Button_Opschonen"));
  // Both buttons give up auto-default, which a button in a QDialog has by default; otherwise Enter
  // in the list could press Opschonen.
  Button_Opschonen->setAutoDefault(false);
  Button_Sluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  Button_Sluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  Button_Sluiten->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Grid, 1);
  layout->addLayout(KnoppenRij({Button_Opschonen, Button_Sluiten}));

  connect(Button_Opschonen, &QPushButton::clicked, this, &TGewijzigdePrijzenDialoog::Action_OpschonenExecute);
  connect(Button_Sluiten, &QPushButton::clicked, this, &TGewijzigdePrijzenDialoog::Action_Bestand_SluitenExecute);
}

// Defined here, where TMBTable is complete: the header only declares it, and the unique_ptr needs
// the full type to delete the table.
TGewijzigdePrijzenDialoog::~TGewijzigdePrijzenDialoog() = default;

void TGewijzigdePrijzenDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Read at every showing, not just at construction, so a dialog that is hidden and shown again
  // picks up prices changed in between.
  LijstVullen();
  GridDBTableView1->setFocus();
}

void TGewijzigdePrijzenDialoog::LijstVullen() {
  if (!Artikels_Table->Active())
    return;
  try {
    Artikels_Table->Refresh();
    Artikels_Table->First();
  } catch (const std::exception&) {
    // The list keeps what it showed.
  }
}

void TGewijzigdePrijzenDialoog::Action_OpschonenExecute() {
  {
    // The inner block ends the busy cursor before the list is read again.
    TBusyCursor busy;
    GewijzigdePrijzenOpschonen(OpzoekVerbinding());
  }
  // Articles whose price is now the remembered one no longer meet the condition and drop out with
  // this read.
  LijstVullen();
}

void TGewijzigdePrijzenDialoog::Action_Bestand_SluitenExecute() {
  done(kMrClose);
}

}  // namespace brevanto
