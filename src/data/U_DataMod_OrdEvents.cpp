// The record-event handlers of the data module that carry the data rules of
// the record defaults, delete guards, calculated fields, post checks and the
// rest. Each is bound by name through the module's map; the ones whose rules
// are not built yet are empty routines with their marker.
#include "data/U_DataMod_Ord.h"

#include "data/U_Instellingen.h"
#include "data/U_Werknemers.h"
#include "foundation/U_NotBuiltYet.h"

namespace brevanto {

// The name joins a dataset and its event, here Adressen_Table and AfterDelete. Because the map
// binds by name, renaming a handler means changing its declaration and its map entry along with
// this definition. The parameter has no name where the body does not use it, which keeps the
// signature the event needs without an unused-parameter warning.
void TDataMod_Ord::Adressen_TableAfterDelete(TDataSet&) {
  // The literal repeats the class and method name with a dot between them, so each marker can be
  // traced to one handler. The compiler does not check that text against the method, so a rename
  // has to change it by hand.
  BR_NOT_BUILT_YET("TDataMod_Ord.Adressen_TableAfterDelete");
}
void TDataMod_Ord::Adressen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Adressen_TableBeforeDelete");
}
// Some names start with a lower-case letter and others with a capital. C++ names are
// case-sensitive, so evening out the capitals in this file alone would no longer match the
// declarations.
void TDataMod_Ord::afbbiblio_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.afbbiblio_TableBeforeDelete");
}
void TDataMod_Ord::afbbibliobeelden_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.afbbibliobeelden_TableBeforeDelete");
}
void TDataMod_Ord::artattributen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artattributen_TableCalcFields");
}
void TDataMod_Ord::ArtEcotaxes_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.ArtEcotaxes_TableBeforeDelete");
}
void TDataMod_Ord::Artfreefields_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artfreefields_TableCalcFields");
}
void TDataMod_Ord::Artfreefieldsdef_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artfreefieldsdef_TableBeforeDelete");
}
void TDataMod_Ord::artikelafbbiblio_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikelafbbiblio_TableBeforeDelete");
}
void TDataMod_Ord::artikelafbbiblio_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikelafbbiblio_TableCalcFields");
}
void TDataMod_Ord::artikelartikeltag_TableAfterDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikelartikeltag_TableAfterDelete");
}
void TDataMod_Ord::artikelartikeltag_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikelartikeltag_TableCalcFields");
}
void TDataMod_Ord::Artikelbetaalwuitsl_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelbetaalwuitsl_TableBeforeDelete");
}
void TDataMod_Ord::Artikelbetaalwuitsl_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelbetaalwuitsl_TableCalcFields");
}
void TDataMod_Ord::ArtikelbezorgvormUitsluiten_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.ArtikelbezorgvormUitsluiten_TableBeforeDelete");
}
void TDataMod_Ord::ArtikelbezorgvormUitsluiten_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.ArtikelbezorgvormUitsluiten_TableCalcFields");
}
void TDataMod_Ord::Artikelcombinatie_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelcombinatie_TableBeforeDelete");
}
void TDataMod_Ord::Artikelcombinatie_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelcombinatie_TableCalcFields");
}
void TDataMod_Ord::Artikeldatumtijd_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeldatumtijd_TableBeforeDelete");
}
void TDataMod_Ord::ArtikelenCM_TableAfterDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.ArtikelenCM_TableAfterDelete");
}
void TDataMod_Ord::ArtikelenCM_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.ArtikelenCM_TableCalcFields");
}
void TDataMod_Ord::ArtikelExtraDoc_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.ArtikelExtraDoc_TableBeforeDelete");
}
void TDataMod_Ord::ArtikelGroepen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.ArtikelGroepen_TableBeforeDelete");
}
void TDataMod_Ord::Artikelleveranciers_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelleveranciers_TableCalcFields");
}
void TDataMod_Ord::artikelmultishopprijs_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikelmultishopprijs_TableBeforeDelete");
}
// The numbered datasets run from 1 to 10, each with a handler of its own, and the unnumbered
// Artikeloptieregels_Table has only an AfterDelete handler here. Number 10 stands before 1 because
// the definitions follow text order. Their place in the file has no effect on the binding.
void TDataMod_Ord::Artikeloptieregels10_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels10_TableBeforeDelete");
}
void TDataMod_Ord::Artikeloptieregels1_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels1_TableBeforeDelete");
}
void TDataMod_Ord::Artikeloptieregels2_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels2_TableBeforeDelete");
}
void TDataMod_Ord::Artikeloptieregels3_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels3_TableBeforeDelete");
}
void TDataMod_Ord::Artikeloptieregels4_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels4_TableBeforeDelete");
}
void TDataMod_Ord::Artikeloptieregels5_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels5_TableBeforeDelete");
}
void TDataMod_Ord::Artikeloptieregels6_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels6_TableBeforeDelete");
}
void TDataMod_Ord::Artikeloptieregels7_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels7_TableBeforeDelete");
}
void TDataMod_Ord::Artikeloptieregels8_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels8_TableBeforeDelete");
}
void TDataMod_Ord::Artikeloptieregels9_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels9_TableBeforeDelete");
}
void TDataMod_Ord::Artikeloptieregels_TableAfterDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikeloptieregels_TableAfterDelete");
}
// Three datasets share the start artikeloptieuitsluiting and differ only in the ending: conditie,
// optie and sregel. The first two have a delete and a calculation handler, the third only a delete
// handler, so check the whole name before changing one of them.
void TDataMod_Ord::artikeloptieuitsluitingconditie_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikeloptieuitsluitingconditie_TableBeforeDelete");
}
void TDataMod_Ord::artikeloptieuitsluitingconditie_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikeloptieuitsluitingconditie_TableCalcFields");
}
void TDataMod_Ord::artikeloptieuitsluitingoptie_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikeloptieuitsluitingoptie_TableBeforeDelete");
}
void TDataMod_Ord::artikeloptieuitsluitingoptie_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikeloptieuitsluitingoptie_TableCalcFields");
}
void TDataMod_Ord::artikeloptieuitsluitingsregel_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikeloptieuitsluitingsregel_TableBeforeDelete");
}
void TDataMod_Ord::Artikelprijzen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelprijzen_TableBeforeDelete");
}
void TDataMod_Ord::Artikelprijzen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelprijzen_TableCalcFields");
}
void TDataMod_Ord::Artikelreviews_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelreviews_TableBeforeDelete");
}
void TDataMod_Ord::Artikelreviews_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelreviews_TableCalcFields");
}
// Artikels_Table has handlers on both sides of a delete as well as one for calculated fields. The
// two delete events are not interchangeable: BeforeDelete runs while the record still exists and
// the delete can be refused, AfterDelete once the record is gone. A rule that needs the record's
// values, or that must be able to stop the delete, belongs in BeforeDelete.
void TDataMod_Ord::Artikels_TableAfterDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikels_TableAfterDelete");
}
void TDataMod_Ord::Artikels_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikels_TableBeforeDelete");
}
void TDataMod_Ord::Artikels_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikels_TableCalcFields");
}
void TDataMod_Ord::artikeltag_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikeltag_TableBeforeDelete");
}
void TDataMod_Ord::Artikelvarianten_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Artikelvarianten_TableCalcFields");
}
void TDataMod_Ord::artikelvoorraad_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artikelvoorraad_TableBeforeDelete");
}
void TDataMod_Ord::artsmengstlddeellevrng_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artsmengstlddeellevrng_TableBeforeDelete");
}
void TDataMod_Ord::artsmengstlddeellevrng_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.artsmengstlddeellevrng_TableCalcFields");
}
void TDataMod_Ord::assortimentsuitsluiting_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.assortimentsuitsluiting_TableBeforeDelete");
}
void TDataMod_Ord::assortuitslarts_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.assortuitslarts_TableBeforeDelete");
}
void TDataMod_Ord::assortuitslarts_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.assortuitslarts_TableCalcFields");
}
void TDataMod_Ord::attributen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.attributen_TableBeforeDelete");
}
void TDataMod_Ord::attribuutopties_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.attribuutopties_TableBeforeDelete");
}
void TDataMod_Ord::Autoactions_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Autoactions_TableBeforeDelete");
}
void TDataMod_Ord::Autoactions_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Autoactions_TableCalcFields");
}
void TDataMod_Ord::Beschikbaarheid_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Beschikbaarheid_TableBeforeDelete");
}
void TDataMod_Ord::Betalingssystemen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Betalingssystemen_TableCalcFields");
}
void TDataMod_Ord::Betalingstermijnen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Betalingstermijnen_TableBeforeDelete");
}
void TDataMod_Ord::Betalingswijzen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Betalingswijzen_TableBeforeDelete");
}
void TDataMod_Ord::betwijzbvormsel_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.betwijzbvormsel_TableBeforeDelete");
}
void TDataMod_Ord::betwijzbvormsel_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.betwijzbvormsel_TableCalcFields");
}
void TDataMod_Ord::Betwijzlandsel_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Betwijzlandsel_TableBeforeDelete");
}
void TDataMod_Ord::Betwijzlandsel_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Betwijzlandsel_TableCalcFields");
}
void TDataMod_Ord::Betwijzspecgroep_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Betwijzspecgroep_TableBeforeDelete");
}
void TDataMod_Ord::Bezorgtermijnen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Bezorgtermijnen_TableBeforeDelete");
}
void TDataMod_Ord::Bezorgtijdstip_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Bezorgtijdstip_TableBeforeDelete");
}
void TDataMod_Ord::Bezorgvlandsel_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Bezorgvlandsel_TableBeforeDelete");
}
void TDataMod_Ord::Bezorgvlandsel_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Bezorgvlandsel_TableCalcFields");
}
void TDataMod_Ord::BezorgVorm_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.BezorgVorm_TableBeforeDelete");
}
void TDataMod_Ord::BTW_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.BTW_TableBeforeDelete");
}
void TDataMod_Ord::btwperland_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.btwperland_TableBeforeDelete");
}
void TDataMod_Ord::CadArtArtikelen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.CadArtArtikelen_TableBeforeDelete");
}
void TDataMod_Ord::CadArtArtikelen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.CadArtArtikelen_TableCalcFields");
}
void TDataMod_Ord::CadArtGroep_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.CadArtGroep_TableBeforeDelete");
}
void TDataMod_Ord::CatalogusPaginas_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.CatalogusPaginas_TableBeforeDelete");
}
void TDataMod_Ord::CatalogusPaginas_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.CatalogusPaginas_TableCalcFields");
}
void TDataMod_Ord::CatalogusPgnForm_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.CatalogusPgnForm_TableBeforeDelete");
}
void TDataMod_Ord::Catduplicates_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Catduplicates_TableBeforeDelete");
}
void TDataMod_Ord::Categorieen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Categorieen_TableBeforeDelete");
}
void TDataMod_Ord::Contactpersonen_TableAfterDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Contactpersonen_TableAfterDelete");
}
void TDataMod_Ord::Contactpersonen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Contactpersonen_TableBeforeDelete");
}
void TDataMod_Ord::Docteksten_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Docteksten_TableBeforeDelete");
}
void TDataMod_Ord::DocumentenBijz_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.DocumentenBijz_TableBeforeDelete");
}
void TDataMod_Ord::Ecotaxes_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Ecotaxes_TableBeforeDelete");
}
void TDataMod_Ord::Emailcampagne_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Emailcampagne_TableBeforeDelete");
}
void TDataMod_Ord::Fabrikanten_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Fabrikanten_TableBeforeDelete");
}
void TDataMod_Ord::Factuurartikel_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Factuurartikel_TableCalcFields");
}
void TDataMod_Ord::Ftpprofielen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Ftpprofielen_TableBeforeDelete");
}
void TDataMod_Ord::Grootboeknummers_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Grootboeknummers_TableBeforeDelete");
}
void TDataMod_Ord::Highlightblocks_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Highlightblocks_TableBeforeDelete");
}
void TDataMod_Ord::Highlightblocksets_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Highlightblocksets_TableBeforeDelete");
}
void TDataMod_Ord::Highlightblocksets_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Highlightblocksets_TableCalcFields");
}
void TDataMod_Ord::HighlightblocksTalen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.HighlightblocksTalen_TableBeforeDelete");
}
void TDataMod_Ord::Hoofdlocatie_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Hoofdlocatie_TableBeforeDelete");
}
// Inkoop_Table, like Artikels_Table and Verkoop_Table, has all three handlers: before a delete,
// after it and for calculated fields.
void TDataMod_Ord::Inkoop_TableAfterDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Inkoop_TableAfterDelete");
}
void TDataMod_Ord::Inkoop_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Inkoop_TableBeforeDelete");
}
void TDataMod_Ord::Inkoop_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Inkoop_TableCalcFields");
}
void TDataMod_Ord::Inkoophandelingen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Inkoophandelingen_TableBeforeDelete");
}
void TDataMod_Ord::Inkoophandelingen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Inkoophandelingen_TableCalcFields");
}
void TDataMod_Ord::Kassabetalingen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Kassabetalingen_TableBeforeDelete");
}
void TDataMod_Ord::Kassadagverslag_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Kassadagverslag_TableBeforeDelete");
}
void TDataMod_Ord::Kassadagverslagregels_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Kassadagverslagregels_TableCalcFields");
}
void TDataMod_Ord::KassaHoofdcassieres_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.KassaHoofdcassieres_TableBeforeDelete");
}
void TDataMod_Ord::Kassas_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Kassas_TableBeforeDelete");
}
void TDataMod_Ord::kel_alternativelabels_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_alternativelabels_TableBeforeDelete");
}
void TDataMod_Ord::kel_gangtypes_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_gangtypes_TableBeforeDelete");
}
void TDataMod_Ord::kel_ingredientenbieb_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_ingredientenbieb_TableBeforeDelete");
}
void TDataMod_Ord::kel_ingredientenbiebporties_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_ingredientenbiebporties_TableBeforeDelete");
}
void TDataMod_Ord::kel_ingredientenbiebporties_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_ingredientenbiebporties_TableCalcFields");
}
void TDataMod_Ord::kel_klant_menutype_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_klant_menutype_TableBeforeDelete");
}
void TDataMod_Ord::kel_menu_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menu_TableBeforeDelete");
}
void TDataMod_Ord::kel_menuartikelen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menuartikelen_TableBeforeDelete");
}
void TDataMod_Ord::kel_menuartikellabelingredienten_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menuartikellabelingredienten_TableBeforeDelete");
}
void TDataMod_Ord::kel_menuartikellabelingredienten_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menuartikellabelingredienten_TableCalcFields");
}
void TDataMod_Ord::kel_menuartikellabels_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menuartikellabels_TableBeforeDelete");
}
void TDataMod_Ord::kel_menuartikellabels_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menuartikellabels_TableCalcFields");
}
void TDataMod_Ord::kel_menuonderdelen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menuonderdelen_TableBeforeDelete");
}
void TDataMod_Ord::kel_menuonderdelen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menuonderdelen_TableCalcFields");
}
void TDataMod_Ord::kel_menusperdag_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_menusperdag_TableBeforeDelete");
}
void TDataMod_Ord::kel_onderdeellabels_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kel_onderdeellabels_TableBeforeDelete");
}
void TDataMod_Ord::klantaccountlinks_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.klantaccountlinks_TableBeforeDelete");
}
void TDataMod_Ord::Klanten_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Klanten_TableBeforeDelete");
}
void TDataMod_Ord::klantenlimshop_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.klantenlimshop_TableBeforeDelete");
}
void TDataMod_Ord::KlantenVrijevelden_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.KlantenVrijevelden_TableCalcFields");
}
void TDataMod_Ord::KlantenVrijeveldenDef_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.KlantenVrijeveldenDef_TableBeforeDelete");
}
void TDataMod_Ord::kortingsbonart_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kortingsbonart_TableBeforeDelete");
}
void TDataMod_Ord::kortingsbonart_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kortingsbonart_TableCalcFields");
}
void TDataMod_Ord::kortingsboncust_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kortingsboncust_TableBeforeDelete");
}
void TDataMod_Ord::kortingsboncust_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.kortingsboncust_TableCalcFields");
}
void TDataMod_Ord::Kortingsbonnen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Kortingsbonnen_TableBeforeDelete");
}
void TDataMod_Ord::Kortingschema_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Kortingschema_TableBeforeDelete");
}
void TDataMod_Ord::Kortingsvormen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Kortingsvormen_TableBeforeDelete");
}
void TDataMod_Ord::Leveranciers_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Leveranciers_TableBeforeDelete");
}
void TDataMod_Ord::Levvoorw_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Levvoorw_TableBeforeDelete");
}
void TDataMod_Ord::Locatie_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Locatie_TableBeforeDelete");
}
void TDataMod_Ord::multishopdocs_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.multishopdocs_TableBeforeDelete");
}
void TDataMod_Ord::Orderpattern_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Orderpattern_TableBeforeDelete");
}
void TDataMod_Ord::Orderpattern_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Orderpattern_TableCalcFields");
}
void TDataMod_Ord::Orderpatternitemarticles_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Orderpatternitemarticles_TableBeforeDelete");
}
void TDataMod_Ord::Orderpatternitemarticles_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Orderpatternitemarticles_TableCalcFields");
}
void TDataMod_Ord::Orderpatternitems_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Orderpatternitems_TableBeforeDelete");
}
void TDataMod_Ord::postedformfields_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.postedformfields_TableCalcFields");
}
void TDataMod_Ord::Prijssoort_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Prijssoort_TableBeforeDelete");
}
// The spelling uitlsuiten is part of the name the handler is bound by. Changing it here alone
// would break the match with the declaration and the map.
void TDataMod_Ord::prijssoortartgrpuitlsuiten_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.prijssoortartgrpuitlsuiten_TableBeforeDelete");
}
void TDataMod_Ord::Prijssoortuitgeslotengroepen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Prijssoortuitgeslotengroepen_TableBeforeDelete");
}
void TDataMod_Ord::Prijssoortuitgeslotengroepen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Prijssoortuitgeslotengroepen_TableCalcFields");
}
// Unlike the employee handlers further down, this one has no refusal of its own: it hands the
// dataset on and returns. It runs before the post, so what is put in the record at this point is
// stored by the same write and needs no second one. The leading :: and the namespace are required,
// because inside the class the bare name finds this method first, and the handler would then call
// itself without end.
void TDataMod_Ord::Settings_TableBeforePost(TDataSet& dataSet) {
  // The store's own stamp: who changed a setting, and when.
  ::brevanto::Settings_TableBeforePost(dataSet);
}
void TDataMod_Ord::SettingsAutoactions_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.SettingsAutoactions_TableBeforeDelete");
}
void TDataMod_Ord::Slider_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Slider_TableBeforeDelete");
}
void TDataMod_Ord::SliderTalen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.SliderTalen_TableBeforeDelete");
}
void TDataMod_Ord::Standaardcoupures_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Standaardcoupures_TableBeforeDelete");
}
void TDataMod_Ord::Standaardmaten_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Standaardmaten_TableBeforeDelete");
}
void TDataMod_Ord::Status_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Status_TableBeforeDelete");
}
void TDataMod_Ord::StdCriteria_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.StdCriteria_TableBeforeDelete");
}
void TDataMod_Ord::Subcategorieen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Subcategorieen_TableBeforeDelete");
}
void TDataMod_Ord::TaakStatus_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.TaakStatus_TableBeforeDelete");
}
void TDataMod_Ord::TaakType_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.TaakType_TableBeforeDelete");
}
void TDataMod_Ord::Taken_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Taken_TableBeforeDelete");
}
void TDataMod_Ord::Valuta_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Valuta_TableBeforeDelete");
}
void TDataMod_Ord::Verkoop_TableAfterDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoop_TableAfterDelete");
}
void TDataMod_Ord::Verkoop_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoop_TableBeforeDelete");
}
void TDataMod_Ord::Verkoop_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoop_TableCalcFields");
}
void TDataMod_Ord::Verkoophandelingen_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoophandelingen_TableBeforeDelete");
}
void TDataMod_Ord::Verkoophandelingen_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoophandelingen_TableCalcFields");
}
void TDataMod_Ord::verkoopparcel_TableBeforeDelete(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.verkoopparcel_TableBeforeDelete");
}
void TDataMod_Ord::Verkoopretouren_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verkoopretouren_TableCalcFields");
}
void TDataMod_Ord::Verzekerdeclaratie_TableCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Verzekerdeclaratie_TableCalcFields");
}
// The handler returns nothing, so it cannot report a refusal to its caller; leaving through
// Abort() is how it stops the delete. When the check returns true the handler simply ends and the
// delete goes on. The check has to sit in the Before event, since after the delete there would be
// nothing left to hold back.
void TDataMod_Ord::Werknemers_TableBeforeDelete(TDataSet& dataSet) {
  // Until the reference-checking delete exists: a confirmation, and never
  // the last employee who can log in and change rights.
  if (!WerknemerVerwijderenToegestaan(dataSet))
    Abort();
}
// The counterpart of the delete guard for saving an employee: the decision is made in a separate
// function, and this handler only turns its answer into going on or stopping. Keeping the rule
// there leaves one place to change it, with the event wiring untouched.
void TDataMod_Ord::Werknemers_TableBeforePost(TDataSet& dataSet) {
  // A false answer leads to Abort() before the record is written, so the refused values do not
  // reach the table. A true answer skips it, and the post continues when the handler returns.
  if (!WerknemerPostToegestaan(dataSet))
    Abort();
}
// This name has no _Table part before the event, unlike the other dataset handlers here. The map
// binds on the exact name, so it has to stay as it is and not be brought in line with the rest.
void TDataMod_Ord::Query_BestellingenCalcFields(TDataSet&) {
  BR_NOT_BUILT_YET("TDataMod_Ord.Query_BestellingenCalcFields");
}

// The only handler here without a dataset parameter, so it does not fit the signature the record
// events use and cannot be bound to one of them. Code added here has no current record handed to
// it.
void TDataMod_Ord::SchedulerDBStorageRemindersAlertReminder() {
  BR_NOT_BUILT_YET("TDataMod_Ord.SchedulerDBStorageRemindersAlertReminder");
}

}  // namespace brevanto
