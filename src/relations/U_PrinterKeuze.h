#pragma once
// What a printer is given with each job: the paper a PDF's first page asks
// for and the printer's own default duplex. Paper, duplex and copies travel
// with the job; a printer's default settings are never written, as they are
// every user's.

#include <QSizeF>
#include <QString>

#include "platform/print/U_Print.h"

namespace brevanto {

// The duplex modes of the program's printing, in this order.
enum tDuplexModus : int { dmSimplex = 0, dmHorizontaal = 1, dmVerticaal = 2 };

// The default duplex of the printer at that index of GetPrinterList() (below
// 0: the default printer): 1 when its defaults say long edge, 2 when short
// edge, else 0, also when it reports no duplex at all.
int PrinterStandaardDuplex(int index);
// The duplex mode for PrinterStandaardDuplex of that printer.
tDuplexModus PrinterDuplexModus(int index);

// The "sides" a job on that queue (empty: the default queue) carries: its
// default duplex as a job option, or empty when the queue reports no duplex
// capability (no driver description), so that its own "sides-default"
// applies rather than a "one-sided" of ours over it.
QString ZijdenVanWachtrij(const QString& wachtrij);

// The media name for a page of that size in points: whole millimetres
// (rounded half to even), "A4", "A5", "A6" or "Letter" in either
// orientation, else "Custom.<w>x<h>mm". Empty for an empty size.
QString MediaVoorPagina(const QSizeF& punten);

// The queue at that index of GetPrinterList(); empty (the default queue) for
// an index below 0 or past the list.
QString WachtrijVanIndex(int index);

}  // namespace brevanto
