#pragma once
// The windows of this part of the program.

class QDialog;

namespace brevanto {

// The financial overviews window's till-report mode (the window clears it)
// and the revenue-split window's day mode (the command sets it back).
extern bool KassarapportModus;
extern bool Omzetuitsplitsing_DagModus;

// The form runner's places of the finished windows while they show.
extern QDialog* GrootboeknummersDialoog;
extern QDialog* BTWPercentageDialoog2;

// "BTW-tarieven" and "Grootboeknummers", through the form runner.
int TBTWPercentageDialoog2();
int TGrootboeknummersDialoog();

// --- the windows and routines of finance and overviews that are not built yet ---
// Each is called where the finished program calls it, with what the command
// sets before showing; until it is built a window gives 0 (cancelled), a
// check refuses and a routine does nothing.
int TExportNaarBoekhoudingDialoog();
int TFinancieleOverzichtenDialoog(bool cKassarapport);
int TOmzetuitsplitsing_Dialoog(bool cDagModus);
// The deliverable back orders of a supplier (-1: all).
void LeverbareBackordersTonen(int cLeverancier);
// Builds and prints the till report for the login till and cashier without
// showing the overviews window: on an 80 mm receipt printer or on A4.
void KassarapportMakenEnAfdrukken(bool TachtigMm);

}  // namespace brevanto
