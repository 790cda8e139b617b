// The record-event handlers of the data module that carry the data rules of
// the record defaults, delete guards, calculated fields, post checks and the
// rest. Each is bound by name through the module's map; the ones whose rules
// are not built yet are empty routines with their marker.
#include "data/U_DataMod_Ord.h"

#include "data/U_Instellingen.h"
#include "data/U_Werknemers.h"
#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

void TDataMod_Ord::artattributen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artattributen_TableCalcFields");
}
void TDataMod_Ord::Artfreefields_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artfreefields_TableCalcFields");
}
void TDataMod_Ord::artikelafbbiblio_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikelafbbiblio_TableCalcFields");
}
void TDataMod_Ord::artikelartikeltag_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikelartikeltag_TableCalcFields");
}
void TDataMod_Ord::Artikelbetaalwuitsl_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelbetaalwuitsl_TableCalcFields");
}
void TDataMod_Ord::ArtikelbezorgvormUitsluiten_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.ArtikelbezorgvormUitsluiten_TableCalcFields");
}
void TDataMod_Ord::Artikelcombinatie_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelcombinatie_TableCalcFields");
}
void TDataMod_Ord::ArtikelenCM_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.ArtikelenCM_TableCalcFields");
}
void TDataMod_Ord::Artikelleveranciers_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelleveranciers_TableCalcFields");
}
void TDataMod_Ord::artikeloptieuitsluitingconditie_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikeloptieuitsluitingconditie_TableCalcFields");
}
void TDataMod_Ord::artikeloptieuitsluitingoptie_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikeloptieuitsluitingoptie_TableCalcFields");
}
void TDataMod_Ord::Artikelprijzen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelprijzen_TableCalcFields");
}
void TDataMod_Ord::Artikelreviews_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelreviews_TableCalcFields");
}
void TDataMod_Ord::Artikels_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikels_TableCalcFields");
}
void TDataMod_Ord::Artikelvarianten_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelvarianten_TableCalcFields");
}
void TDataMod_Ord::artsmengstlddeellevrng_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artsmengstlddeellevrng_TableCalcFields");
}
void TDataMod_Ord::assortuitslarts_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.assortuitslarts_TableCalcFields");
}
void TDataMod_Ord::Autoactions_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Autoactions_TableCalcFields");
}
void TDataMod_Ord::Betalingssystemen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Betalingssystemen_TableCalcFields");
}
void TDataMod_Ord::betwijzbvormsel_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.betwijzbvormsel_TableCalcFields");
}
void TDataMod_Ord::Betwijzlandsel_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Betwijzlandsel_TableCalcFields");
}
void TDataMod_Ord::Bezorgvlandsel_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Bezorgvlandsel_TableCalcFields");
}
void TDataMod_Ord::CadArtArtikelen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.CadArtArtikelen_TableCalcFields");
}
void TDataMod_Ord::CatalogusPaginas_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.CatalogusPaginas_TableCalcFields");
}
void TDataMod_Ord::Factuurartikel_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Factuurartikel_TableCalcFields");
}
void TDataMod_Ord::Highlightblocksets_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Highlightblocksets_TableCalcFields");
}
void TDataMod_Ord::Inkoop_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Inkoop_TableCalcFields");
}
void TDataMod_Ord::Inkoophandelingen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Inkoophandelingen_TableCalcFields");
}
void TDataMod_Ord::Kassadagverslagregels_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Kassadagverslagregels_TableCalcFields");
}
void TDataMod_Ord::kel_ingredientenbiebporties_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_ingredientenbiebporties_TableCalcFields");
}
void TDataMod_Ord::kel_menuartikellabelingredienten_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menuartikellabelingredienten_TableCalcFields");
}
void TDataMod_Ord::kel_menuartikellabels_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menuartikellabels_TableCalcFields");
}
void TDataMod_Ord::kel_menuonderdelen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menuonderdelen_TableCalcFields");
}
void TDataMod_Ord::KlantenVrijevelden_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.KlantenVrijevelden_TableCalcFields");
}
void TDataMod_Ord::kortingsbonart_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kortingsbonart_TableCalcFields");
}
void TDataMod_Ord::kortingsboncust_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kortingsboncust_TableCalcFields");
}
void TDataMod_Ord::Orderpattern_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Orderpattern_TableCalcFields");
}
void TDataMod_Ord::Orderpatternitemarticles_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Orderpatternitemarticles_TableCalcFields");
}
void TDataMod_Ord::postedformfields_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.postedformfields_TableCalcFields");
}
void TDataMod_Ord::Prijssoortuitgeslotengroepen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Prijssoortuitgeslotengroepen_TableCalcFields");
}
void TDataMod_Ord::Settings_TableBeforePost(TDataSet& dataSet) {
  // The store's own stamp: who changed a setting, and when.
  ::brevanto::Settings_TableBeforePost(dataSet);
}
void TDataMod_Ord::Verkoop_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoop_TableCalcFields");
}
void TDataMod_Ord::Verkoophandelingen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoophandelingen_TableCalcFields");
}
void TDataMod_Ord::Verkoopretouren_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoopretouren_TableCalcFields");
}
void TDataMod_Ord::Verzekerdeclaratie_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verzekerdeclaratie_TableCalcFields");
}
void TDataMod_Ord::Werknemers_TableBeforePost(TDataSet& dataSet) {
  if (!WerknemerPostToegestaan(dataSet))
    Abort();
}
void TDataMod_Ord::Query_BestellingenCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Query_BestellingenCalcFields");
}

void TDataMod_Ord::SchedulerDBStorageRemindersAlertReminder() {
  BR_NOT_BUILT_YET("TDataMod_Ord.SchedulerDBStorageRemindersAlertReminder");
}

}  // namespace brevanto
