#pragma once
// The global variables of the customers and suppliers windows: each holds its
// window while it exists and is null otherwise. The windows themselves are
// made where this part of the program lives; until then they stay null.

class QDate;
class QDialog;

namespace brevanto {

extern QDialog* KlantenDialoog;
extern QDialog* LeveranciersDialoog;

// The tasks window, run modally; with a valid date it first starts a new task
// on that day.
void TakenDialoogTonen(const QDate& nieuweTaakOp);

}  // namespace brevanto
