// The day overview's tasks widget: the agenda's task grid in the widget's
// group box, over the same list the agenda page fills.
#include "data/datamodule/U_DataMod_Ord.h"
#include "shell/mainwindow/U_AgendaTakenRaster.h"
#include "shell/mainwindow/U_DagOverzicht.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace brevanto {

void DagOverzichtTakenTonen(QGroupBox* widget) {
  if (!widget)
    return;
  auto* raster = widget->findChild<TAgendaTakenRaster*>(QStringLiteral("Grid_Dashboard_Taken"));
  if (!raster) {
    raster = new TAgendaTakenRaster(QStringLiteral("Grid_Dashboard_Taken"), widget);
    if (!widget->layout())
      (new QVBoxLayout(widget))->setContentsMargins(2, 2, 2, 2);
    widget->layout()->addWidget(raster);
  }
  // The agenda page's show handler refills the list the grid shows.
  if (Hoofdscherm)
    Hoofdscherm->TabSheet_AgendaShow();
  if (DataMod_Ord)
    raster->Koppelen(DataMod_Ord->AgendaTaken_table);
}

}  // namespace brevanto
