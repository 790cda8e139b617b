#pragma once
// The windows of this part of the program.

class QDialog;

namespace brevanto {

// The forms while they are shown (the form runner's slots).
extern QDialog* KassaHoofdcassieresDialoog;
extern QDialog* KassasDialoog;
extern QDialog* KassabetalingenDialoog;
extern QDialog* StandaardcoupuresDialoog;

// The till's reference lists, modally; their result.
int TKassaHoofdcassieresDialoog();
int TKassabetalingenDialoog();
int TKassasDialoog();
int TStandaardcoupuresDialoog();
// Today's day report of the login till and employee, made when needed.
int TKassadagverslagDialoog();

// --- the windows and routines of the till that are not built yet ---
// Each is called where the finished program calls it, with what the command
// sets before showing; until it is built a window gives 0 (cancelled), a
// check refuses and a routine does nothing.
int TAfrekenenDialoog();
int TKassabonnenNaarFactuurDialoog();
int TVerkoophandelingPrijzenAanpassenDialoog();

}  // namespace brevanto
