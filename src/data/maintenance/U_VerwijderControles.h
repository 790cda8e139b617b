#pragma once
// The reference check and the cascade of each kind of record that the
// checked deletion guards: whether the record is still in use (then it stays
// and the user hears why), and which rows and files hang on it and go with
// it. The checks ask the database over the whole referencing table with the
// key bound; the key comes from the current row of the component whose row
// is being deleted. Runs without any window: the dialog only asks and shows.

#include "data/maintenance/D_VerwijderUitDB_Ord.h"

namespace brevanto {

enum tVerwijderUitkomst : unsigned char {
  vuToegestaan,   // the record may go; what hangs on it went already
  vuGeweigerd,    // the record stays (bericht says why)
  vuGearchiveerd  // an article in use was archived instead; nothing to say
};

struct rVerwijderUitkomst {
  tVerwijderUitkomst uitkomst = vuToegestaan;
  int bericht = 0;  // with vuGeweigerd: the message to show
};

// Whether the kind has a check or cascade of its own (the others let the
// answer alone decide).
bool HeeftVerwijderControle(tItemsToDelete soort);

// The check and the cascade of the kind for the current row of dataSet (or,
// without one, of the kind's own component). Not-found messages are shown
// here (titled titel) and the work goes on. Database failures raise.
rVerwijderUitkomst VerwijderControleUitvoeren(tItemsToDelete soort, TDataSet* dataSet, const QString& titel);

// The kind's own component in the data module ("Klanten_Table").
QString VerwijderComponent(tItemsToDelete soort);

}  // namespace brevanto
