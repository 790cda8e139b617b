#pragma once
// The logged-in employee's day-overview layout: three columns A to C, three
// rows per column, three cells per row, each with its own open flag and the
// cells with a widget number, and the options of the revenue widgets. It is
// kept as one text in "Werknemers"."dashboard" and read back before every
// use, so that only what was stored reaches the page.

#include <QString>

namespace brevanto {

struct rDashboardCel {
  bool Visible = false;
  int Widget = 0;
};
struct rDashboardRij {
  bool Visible = false;
  rDashboardCel Cellen[3];  // X, Y, Z
};
struct rDashboardKolom {
  bool Visible = false;
  rDashboardRij Rijen[3];  // 1, 2, 3
};

struct rDashboardLayout {
  rDashboardKolom Kolommen[3];  // A, B, C
  int RevenuePeriode = 0;       // 0 one year, 1 two years
  int RevenueExtradata = 0;     // 0 none, 1 previous period, 2 sales channels
  int RevenuePerCountryPeriode = 6;
  int RunningArticlesPeriode = 3;
  int TargetScope = 0;  // 0 this year, 1 from the first of this month
  double TargetTarget = 0;

  rDashboardCel& Cel(int kolom, int rij, int cel) { return Kolommen[kolom].Rijen[rij].Cellen[cel]; }
  const rDashboardCel& Cel(int kolom, int rij, int cel) const { return Kolommen[kolom].Rijen[rij].Cellen[cel]; }
};

// The number of widget kinds (0 to 15).
constexpr int kDashboardWidgets = 16;

// The layout an empty text gives; the revenue distribution (B1) only for an
// administrator.
rDashboardLayout DashboardStandaard(bool administrator);
// Reads a stored text over the defaults: items split at "|" and at blanks
// and control characters outside double quotes, keys without regard to
// case; a value that does not read keeps its default.
rDashboardLayout DashboardTekstLezen(const QString& tekst, bool administrator);
// The stored text: a cell counts as open (and keeps its widget) only when
// its column and row are open too.
QString DashboardTekstMaken(const rDashboardLayout& layout);
// "A1X" for (0, 0, 0); the key prefix "tA.t1.tX" likewise.
QString DashboardCelNaam(int kolom, int rij, int cel);

// The widget's label in the editor's list, translated.
QString DashboardWidgetNaam(int widget);

// The one layout of the run.
rDashboardLayout& DashboardLayout();
// Fills DashboardLayout() from the logged-in employee's row of "Werknemers"
// (defaults when there is none); the table is left on that row.
void DashboardLaden();
// Stores DashboardLayout() in the logged-in employee's row; nothing when
// the row is not there.
void DashboardOpslaan();

}  // namespace brevanto
