// The commands whose units are still being built elsewhere.
#include "foundation/U_NotBuiltYet.h"
#include "shell/U_CommandoRoutines.h"

namespace brevanto {

// The signature has to stay equal to the header's, because callers link against this body. Once
// the command is defined in another unit this definition must go, or the linker finds the same
// function twice.
void Action_Extra_Export_AssortimentuitsluitingExecute() {
  BR_NOT_BUILT_YET("Action_Extra_Export_AssortimentuitsluitingExecute");
}

// The text repeats the function's name by hand and the compiler does not compare them, so a rename
// has to change both.
void Action_Extra_Import_AssortimentuitsluitingExecute() {
  BR_NOT_BUILT_YET("Action_Extra_Import_AssortimentuitsluitingExecute");
}

void Action_Extra_Export_SpecialeprijzenExecute() {
  BR_NOT_BUILT_YET("Action_Extra_Export_SpecialeprijzenExecute");
}

void Action_Extra_Import_SpecialeprijzenExecute() {
  BR_NOT_BUILT_YET("Action_Extra_Import_SpecialeprijzenExecute");
}

void Action_Bewerken_ArtikelbarcodeGenererenExecute() {
  BR_NOT_BUILT_YET("Action_Bewerken_ArtikelbarcodeGenererenExecute");
}

void Action_Bewerken_KlantbarcodeGenererenExecute() {
  BR_NOT_BUILT_YET("Action_Bewerken_KlantbarcodeGenererenExecute");
}

void Action_Bewerken_LocatiebarcodeGenererenExecute() {
  BR_NOT_BUILT_YET("Action_Bewerken_LocatiebarcodeGenererenExecute");
}

// It has to stay inside namespace brevanto; outside it this would be a different function and the
// declared one would be left undefined.
void Action_Verkopen_Regel_AantalWijzigenExecute() {
  BR_NOT_BUILT_YET("Action_Verkopen_Regel_AantalWijzigenExecute");
}

void Action_Verkopen_Regel_PrijsPerStukWijzigenExecute() {
  BR_NOT_BUILT_YET("Action_Verkopen_Regel_PrijsPerStukWijzigenExecute");
}

void Action_Verkopen_Regel_PercentageWijzigenExecute() {
  BR_NOT_BUILT_YET("Action_Verkopen_Regel_PercentageWijzigenExecute");
}

void Action_Verkopen_Regel_GeleverdWijzigenExecute() {
  BR_NOT_BUILT_YET("Action_Verkopen_Regel_GeleverdWijzigenExecute");
}

void Action_Verkopen_CopieFactuurExecute() {
  BR_NOT_BUILT_YET("Action_Verkopen_CopieFactuurExecute");
}

void Action_Verkopen_FactuurHerinneringExecute() {
  BR_NOT_BUILT_YET("Action_Verkopen_FactuurHerinneringExecute");
}

void Action_Klanten_AfmeldingenNieuwsbriefImportExecute() {
  BR_NOT_BUILT_YET("Action_Klanten_AfmeldingenNieuwsbriefImportExecute");
}

// Differs from the article command below only in the Klanten part of its name, so the text must
// keep that part to tell the two apart.
void Action_Klanten_DymolabelAfdrukkenExecute() {
  BR_NOT_BUILT_YET("Action_Klanten_DymolabelAfdrukkenExecute");
}

void Action_Artikelen_DymolabelAfdrukkenExecute() {
  BR_NOT_BUILT_YET("Action_Artikelen_DymolabelAfdrukkenExecute");
}

void Action_Verkopen_ChannableShipmentUpdateExecute() {
  BR_NOT_BUILT_YET("Action_Verkopen_ChannableShipmentUpdateExecute");
}

void Action_Extra_ExtraPaginaPublicerenExecute() {
  BR_NOT_BUILT_YET("Action_Extra_ExtraPaginaPublicerenExecute");
}

void Action_Klanten_KlantrapportExecute() {
  BR_NOT_BUILT_YET("Action_Klanten_KlantrapportExecute");
}

// Like the other commands here it takes no arguments and returns nothing, so a caller has no
// result to test.
void Action_Artikelen_BasisartikelExecute() {
  BR_NOT_BUILT_YET("Action_Artikelen_BasisartikelExecute");
}

}  // namespace brevanto
