/*
 * Builds the panel and keeps its buttons and its host in step with the tree. The path of the
 * selected item decides whether opening and deleting are possible, and the same yes or no goes out
 * as a signal. The constructor reads no folder, so the host has to call LabelsLezen once the kind
 * is settled; after "Nieuw" or a confirmed delete the panel reads it again itself.
 */
#include "relations/Frame_LabelBestanden.h"

#include "platform/ui/U_KnoppenRij.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_LabelBestanden.h"
#include "relations/U_RelatieVensters.h"

#include <QBoxLayout>
#include <QFile>
#include <QPushButton>
#include <QTreeWidget>

namespace brevanto {

TLabelBestandenFrame::TLabelBestandenFrame(tTypeLabel soort, tItemsToDelete verwijderItem, Qt::Orientation knoppen,
                                           QWidget* ouder, const char* verwijderNaam)
    : QWidget(ouder), Soort(soort), VerwijderItem(verwijderItem) {
  setObjectName(QStringLiteral("Frame_LabelBestanden"));
  ShellListView_Labels = new QTreeWidget(this);
  ShellListView_Labels->setObjectName(QStringLiteral("ShellListView_Labels"));
  ShellListView_Labels->setHeaderHidden(true);
  Button_Nieuw = DialoogKnop(QStringLiteral("Nieuw"), "Button_Nieuw", this);
  Button_Openen = DialoogKnop(QStringLiteral("Openen"), "Button_Openen", this);
  Button_Verwijderen = DialoogKnop(QStringLiteral("Verwijderen"), verwijderNaam, this);

  // The two layouts run crosswise: buttons in a column go with a tree beside them, buttons in a
  // row with a tree above them.
  const bool naast = knoppen == Qt::Vertical;
  auto* layout = new QBoxLayout(naast ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ShellListView_Labels, 1);
  auto* rij = new QBoxLayout(naast ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  for (QPushButton* b : {Button_Nieuw, Button_Openen, Button_Verwijderen})
    rij->addWidget(b);
  // Takes up the spare height, so that the column of buttons stays together at the top.
  if (naast)
    rij->addStretch(1);
  layout->addLayout(rij);
  setFocusProxy(ShellListView_Labels);

  connect(Button_Nieuw, &QPushButton::clicked, this, &TLabelBestandenFrame::Nieuw);
  connect(Button_Openen, &QPushButton::clicked, this, &TLabelBestandenFrame::Openen);
  connect(Button_Verwijderen, &QPushButton::clicked, this, &TLabelBestandenFrame::Verwijderen);
  // The current item and the selection can change separately, so both are followed; one click may
  // therefore emit KeuzeGewijzigd twice.
  connect(ShellListView_Labels, &QTreeWidget::itemSelectionChanged, this, &TLabelBestandenFrame::Inschakelen);
  connect(ShellListView_Labels, &QTreeWidget::currentItemChanged, this, &TLabelBestandenFrame::Inschakelen);
  Inschakelen();
}

QString TLabelBestandenFrame::LabelMap() const {
  return TDataMod_Print::LabelMap(Soort);
}

QString TLabelBestandenFrame::GekozenBestand() const {
  return GekozenLabelBestand(ShellListView_Labels);
}

void TLabelBestandenFrame::LabelsLezen() {
  LabelBestandenVullen(ShellListView_Labels, LabelMap());
  // Called outright, so that the host hears of every reading, even one that changes no selection.
  Inschakelen();
}

void TLabelBestandenFrame::Inschakelen() {
  const bool gekozen = !GekozenBestand().isEmpty();
  Button_Openen->setEnabled(gekozen);
  Button_Verwijderen->setEnabled(gekozen);
  emit KeuzeGewijzigd(gekozen);
}

void TLabelBestandenFrame::Nieuw() {
  TDataMod_Print_OpenNieuweLabel(Soort);
  LabelsLezen();
}

void TLabelBestandenFrame::Openen() {
  const QString bestand = GekozenBestand();
  if (!bestand.isEmpty())
    TDataMod_Print_OpenLabel(bestand, Soort);
}

void TLabelBestandenFrame::Verwijderen() {
  const QString bestand = GekozenBestand();
  // The empty test comes first, so that no question is asked when nothing is chosen.
  if (bestand.isEmpty() || !SuccesfulDeletionOfRecord(VerwijderItem))
    return;
  QFile::remove(bestand);
  LabelsLezen();
}

}  // namespace brevanto
