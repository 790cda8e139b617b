// The small edit dialogs of a sales line are made with the sales windows.
#include "sales/D_RegelWijzigen.h"

#include "foundation/U_FormRunner.h"
#include "foundation/U_NotBuiltYet.h"
#include "sales/D_AantalWijzigen.h"

#include <QLineEdit>

namespace brevanto {

// The function hides the class of the same name, hence the word "class" before each use of the
// type. RunDialog is told not to free the window, so that its edit can still be read here after
// closing.
int TAantalWijzigenDialoog(const QString& oud, double minimum, const double* maximum, QString& nieuw,
                           const double* uiterstMinimum) {
  class TAantalWijzigenDialoog* venster = nullptr;
  const int resultaat = RunDialog(
      FormSlot(venster),
      [&](QWidget* owner) -> QDialog* {
        auto* v = new class TAantalWijzigenDialoog(owner);
        v->Edit_OorsAantal->setText(oud);
        v->Edit_NieuwAantal->setText(oud);
        v->MinimumAantal = minimum;
        // Without a maximum the dialog keeps its own default for MaxAantal; the same goes for the
        // ultimate minimum below.
        if (maximum)
          v->MaxAantal = *maximum;
        if (uiterstMinimum)
          v->UiterstMinimumAantal = *uiterstMinimum;
        return v;
      },
      /*freeAfter=*/false, /*tag=*/0);
  // nieuw is filled after Cancel too, so a caller must look at the result first. When no window
  // was made, nieuw keeps its value.
  if (venster) {
    nieuw = venster->Edit_NieuwAantal->text();
    delete venster;
  }
  return resultaat;
}

// Same course as the quantity dialog, without limits: both edits start with the old text, and the
// window is deleted here once the new text is read.
int TBedragWijzigenDialoog(const QString& oud, QString& nieuw) {
  class TBedragWijzigenDialoog* venster = nullptr;
  const int resultaat = RunDialog(
      FormSlot(venster),
      [&](QWidget* owner) -> QDialog* {
        auto* v = new class TBedragWijzigenDialoog(owner);
        v->Edit_OorsBedrag->setText(oud);
        v->Edit_NieuwBedrag->setText(oud);
        return v;
      },
      /*freeAfter=*/false, /*tag=*/0);
  if (venster) {
    nieuw = venster->Edit_NieuwBedrag->text();
    delete venster;
  }
  return resultaat;
}

int TPercentageWijzigenDialoog(const QString&, QString&) {
  BR_NOT_BUILT_YET("TPercentageWijzigenDialoog");
  return 0;
}

bool TVerkoophandelingUitvoerenDialoogFaktuurAanmaken(bool) {
  BR_NOT_BUILT_YET("TVerkoophandelingUitvoerenDialoog.FaktuurAanmaken");
  return false;
}

}  // namespace brevanto
