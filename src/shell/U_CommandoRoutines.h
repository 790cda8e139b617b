#pragma once
// The commands whose work lives in units of their own: the exchange of
// assortment exclusions and special prices, the barcodes of articles,
// customers and locations, the sales-line and invoice commands, and the
// unsubscriptions, DYMO texts, Channable update, content pages, customer
// report and base article. The central module's handlers call these.

namespace brevanto {

void Action_Extra_Export_AssortimentuitsluitingExecute();
void Action_Extra_Import_AssortimentuitsluitingExecute();
void Action_Extra_Export_SpecialeprijzenExecute();
void Action_Extra_Import_SpecialeprijzenExecute();
void Action_Bewerken_ArtikelbarcodeGenererenExecute();
void Action_Bewerken_KlantbarcodeGenererenExecute();
void Action_Bewerken_LocatiebarcodeGenererenExecute();
void Action_Verkopen_Regel_AantalWijzigenExecute();
void Action_Verkopen_Regel_PrijsPerStukWijzigenExecute();
void Action_Verkopen_Regel_PercentageWijzigenExecute();
void Action_Verkopen_Regel_GeleverdWijzigenExecute();
void Action_Verkopen_CopieFactuurExecute();
void Action_Verkopen_FactuurHerinneringExecute();
void Action_Klanten_AfmeldingenNieuwsbriefImportExecute();
void Action_Klanten_DymolabelAfdrukkenExecute();
void Action_Artikelen_DymolabelAfdrukkenExecute();
void Action_Verkopen_ChannableShipmentUpdateExecute();
void Action_Extra_ExtraPaginaPublicerenExecute();
void Action_Klanten_KlantrapportExecute();
void Action_Artikelen_BasisartikelExecute();

}  // namespace brevanto
