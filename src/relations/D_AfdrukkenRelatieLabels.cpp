/*
 * Prints labels for the marked customers or employees on a chosen layout. The mark is the
 * Geselecteerd field of the Klanten or Werknemers table, ticked in the grid or set for the whole
 * table by SQL. AfdrukRelatieType decides which table, layout kind and columns are used; it is
 * read anew at each step, since the caller sets it after the window is made. Showing the window
 * normally clears the marks, binds the grid and reads the layouts, and printing posts the last
 * tick before it hands over to DataMod_Print.
 */
#include "relations/D_AfdrukkenRelatieLabels.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/D_KlantenOpCriteriaZoeken.h"
#include "relations/Frame_LabelBestanden.h"
#include "relations/U_DataMod_Print.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanto {

namespace {

// Each value other than artEmployees is handled as customers throughout this window.
bool Werknemers(tAfdrukRelatieType t) {
  return t == artEmployees;
}

}  // namespace

TAfdrukkenRelatieLabelsVenster::TAfdrukkenRelatieLabelsVenster(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("AfdrukkenRelatieLabelsDialoog"));
  setWindowTitle(QStringLiteral("Afdrukken labels"));

  Grid_Relaties = new TcxGridDBTableView(QStringLiteral("Grid_RelatiesDBTableView1"), this);
  const auto knop = [this](const char* tekst, const char* naam) {
    auto* b = new QPushButton(QString::fromUtf8(tekst), this);
    b->setObjectName(QString::fromLatin1(naam));
    // Keeps Enter with Button_Afdrukken, even when another button has the focus.
    b->setAutoDefault(false);
    return b;
  };
  Button_SelecteerAlles = knop("Selecteer alles", "Button_SelecteerAlles");
  Button_VerwijderSelectie = knop("Verwijder selectie", "Button_VerwijderSelectie");
  // The customer kind is only a starting value; SoortZetten() puts in the real one before the
  // layouts are read.
  Frame_Labels = new TLabelBestandenFrame(tlCustomers, tItemsToDelete::LabelKlant, Qt::Horizontal, this);
  ShellListView_Labels = Frame_Labels->ShellListView_Labels;
  Button_Nieuw = Frame_Labels->Button_Nieuw;
  Button_Openen = Frame_Labels->Button_Openen;
  Button_Verwijderen = Frame_Labels->Button_Verwijderen;
  Button_Afdrukken = knop("Af&drukken", "Button_Afdrukken");
  Button_Afdrukken->setDefault(true);
  Button_Sluiten = knop("&Sluiten", "Button_Sluiten");

  auto* links = new QVBoxLayout;
  links->addWidget(Grid_Relaties, 1);
  auto* selectie = new QHBoxLayout;
  selectie->addWidget(Button_SelecteerAlles);
  selectie->addWidget(Button_VerwijderSelectie);
  selectie->addStretch(1);
  links->addLayout(selectie);
  auto* midden = new QHBoxLayout;
  midden->addLayout(links, 3);
  midden->addWidget(Frame_Labels, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(midden, 1);
  layout->addLayout(KnoppenRij({Button_Afdrukken, Button_Sluiten}));
  setMinimumSize(720, 480);
  resize(900, 600);

  connect(Button_SelecteerAlles, &QPushButton::clicked, this, &TAfdrukkenRelatieLabelsVenster::SelecteerAlles);
  connect(Button_VerwijderSelectie, &QPushButton::clicked, this, &TAfdrukkenRelatieLabelsVenster::VerwijderSelectie);
  connect(Button_Afdrukken, &QPushButton::clicked, this, &TAfdrukkenRelatieLabelsVenster::Afdrukken);
  connect(Button_Sluiten, &QPushButton::clicked, this, &QDialog::reject);
  connect(Frame_Labels, &TLabelBestandenFrame::KeuzeGewijzigd, Button_Afdrukken, &QPushButton::setEnabled);
  // No layout has been read yet, so printing starts disabled; the frame's signal above switches it
  // on once there is a choice.
  Button_Afdrukken->setEnabled(false);
}

// Takes the grid off the shared table before the child widgets are destroyed.
TAfdrukkenRelatieLabelsVenster::~TAfdrukkenRelatieLabelsVenster() {
  Grid_Relaties->SetDataSet(nullptr);
}

// The table that goes with the present kind, or null without a data module. It may also be closed,
// so callers test both before using it.
TDataSet* TAfdrukkenRelatieLabelsVenster::Relaties() const {
  if (!DataMod_Ord)
    return nullptr;
  return Werknemers(AfdrukRelatieType) ? static_cast<TDataSet*>(DataMod_Ord->Werknemers_Table)
                                       : static_cast<TDataSet*>(DataMod_Ord->Klanten_Table);
}

QString TAfdrukkenRelatieLabelsVenster::LabelMap() const {
  return TDataMod_Print::LabelMap(Werknemers(AfdrukRelatieType) ? tlEmployees : tlCustomers);
}

// Sets the layout kind and the kind of item to delete together, so that the two cannot disagree.
// Each method here that passes work to the frame calls this first.
void TAfdrukkenRelatieLabelsVenster::SoortZetten() {
  // The kind follows the caller's choice, made after the window.
  const bool werknemers = Werknemers(AfdrukRelatieType);
  Frame_Labels->Soort = werknemers ? tlEmployees : tlCustomers;
  Frame_Labels->VerwijderItem = werknemers ? tItemsToDelete::LabelWerknemer : tItemsToDelete::LabelKlant;
}

void TAfdrukkenRelatieLabelsVenster::LabelsLezen() {
  SoortZetten();
  Frame_Labels->LabelsLezen();
}

void TAfdrukkenRelatieLabelsVenster::showEvent(QShowEvent* event) {
  {
    TBusyCursor bezig;
    TDataSet* tabel = Relaties();
    // Employees start without marks; customers too, unless the customer
    // query has just marked the ones it found.
    if (Werknemers(AfdrukRelatieType) || !KlantenOpCriteriaZoekenDialoog)
      Markeren(false);
    // With a closed table the grid stays as it is, but the layouts are still read below.
    if (tabel && tabel->Active()) {
      Grid_Relaties->SetDataSet(tabel);
      static const QStringList klant{"Geselecteerd",   "Trefwoord", "Bedrijfsnaam",
                                     "Contactpersoon", "Postcode",  "Plaats"};
      static const QStringList werknemer{"Geselecteerd", "Trefwoord", "Voorletters", "Naam", "Functie"};
      const QStringList& zichtbaar = Werknemers(AfdrukRelatieType) ? werknemer : klant;
      for (const QString& veld : Grid_Relaties->ColumnFields())
        Grid_Relaties->SetColumnVisible(veld, zichtbaar.contains(veld, Qt::CaseInsensitive));
      int plaats = 0;
      for (const QString& veld : zichtbaar) {
        const int kolom = Grid_Relaties->ColumnOfField(veld);
        // Puts the columns in the order of the list. A missing field takes up no place: without
        // Voorletters, Naam lands at 2 instead of 3.
        if (kolom >= 0)
          Grid_Relaties->horizontalHeader()->moveSection(Grid_Relaties->horizontalHeader()->visualIndex(kolom),
                                                         plaats++);
      }
    }
    LabelsLezen();
  }
  QDialog::showEvent(event);
  Grid_Relaties->setFocus();
}

// Sets or clears the mark of every relation in the table, not just of the rows in view, as the
// UPDATE has no WHERE. An edit still open is posted first; posted afterwards, it could write its
// old mark over the new one.
void TAfdrukkenRelatieLabelsVenster::Markeren(bool aan) {
  TDataSet* tabel = Relaties();
  if (tabel && tabel->Active() && (tabel->State() == dsEdit || tabel->State() == dsInsert))
    tabel->Post();
  {
    TBusyCursor bezig;
    const QString waarde = aan ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    ExecCompanySql((Werknemers(AfdrukRelatieType) ? QStringLiteral("UPDATE Werknemers SET Geselecteerd = ")
                                                  : QStringLiteral("UPDATE Klanten SET Geselecteerd = ")) +
                   waarde);
  }
  if (tabel && tabel->Active()) {
    // The table shows the marks set by SQL only after a refresh; the cursor then goes back to the
    // first row.
    tabel->Refresh();
    tabel->First();
  }
}

void TAfdrukkenRelatieLabelsVenster::SelecteerAlles() {
  Markeren(true);
}

// Clears the marks only; no relation is deleted.
void TAfdrukkenRelatieLabelsVenster::VerwijderSelectie() {
  Markeren(false);
}

void TAfdrukkenRelatieLabelsVenster::Nieuw() {
  SoortZetten();
  Frame_Labels->Nieuw();
}

void TAfdrukkenRelatieLabelsVenster::Openen() {
  SoortZetten();
  Frame_Labels->Openen();
}

void TAfdrukkenRelatieLabelsVenster::Verwijderen() {
  SoortZetten();
  Frame_Labels->Verwijderen();
}

// Does nothing without a chosen layout. The window stays open after printing, and the marks are
// not cleared here.
void TAfdrukkenRelatieLabelsVenster::Afdrukken() {
  // Enter reaches the default button even while it is disabled.
  const QString bestand = Frame_Labels->GekozenBestand();
  if (bestand.isEmpty())
    return;
  TDataSet* tabel = Relaties();
  // The last tick may still sit in an open edit. It is posted so that the relation counts as
  // marked when the labels are made.
  if (tabel && tabel->Active() && (tabel->State() == dsEdit || tabel->State() == dsInsert))
    tabel->Post();
  // The marked relations (number -2, no addresses) through the print
  // dialog.
  if (DataMod_Print)
    DataMod_Print->PrintLabel(Werknemers(AfdrukRelatieType) ? tlEmployees : tlCustomers, bestand, -2, -1, -1,
                              /*DirectPrint=*/false);
}

}  // namespace brevanto
