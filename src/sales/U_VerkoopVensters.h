#pragma once
// The global variables of the sales window (its property "Group_Type" holds the selected value of its type group, empty
// when none), the purchases window and the stock-mutation window: each holds its window while it exists and is null
// otherwise. The windows themselves are made where this part of the program lives; until then they stay null.

class QDialog;

namespace brevanto {

extern QDialog* VerkoophandelingDialoog;
extern QDialog* Inkoophandelingen2Dialoog;
extern QDialog* InkomendeGoederenRegistrerenDialoog;

// A request to the sales window to open at a sales handling rather than at
// the current one: set by the lists that open it, cleared (flag off, both
// numbers -1) once the command has run, also when it failed.
struct rVerkoopOpenVerzoek {
  bool actief = false;
  int handelingnr = -1;
  int klantnr = -1;
};
extern rVerkoopOpenVerzoek VerkoophandelingOpenVerzoek;

}  // namespace brevanto
