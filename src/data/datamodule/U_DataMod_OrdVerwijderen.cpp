// The delete guards of the data module's tables and the handlers that tidy up
// after a delete. Every delete through one of its components passes its
// guard: the checked deletion asks for the record's kind and refuses what is
// in use; a refused or unconfirmed delete aborts silently (the user has seen
// why). A few guards do more: a soft delete, a stock correction, files or
// dependent rows that go along.
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Werknemers.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/maintenance/U_VerwijderRonde.h"
#include "foundation/U_files.h"
#include "sales/U_VerkoopTotalen.h"
#include "sales/stock/U_DataMod_Mut.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brevanto {

namespace {

using S = tItemsToDelete;

// The number of the mother article when the article being deleted is a
// shortcut (0 otherwise), for the handler after the delete.
int VerwijderdArtikelLinkNummer = 0;

bool Toestemming() {
  return VerwijderUitDB_OrdDialoog != nullptr && VerwijderUitDB_OrdDialoog->PermissionToDelete;
}

// The plain guard: no question while the dialog is open (a delete of a
// running check or cascade), otherwise the checked deletion of the kind.
void GewoneBewaking(TDataSet& ds, S soort) {
  if (!SuccesfulDeletionOfRecord(soort, &ds))
    Abort();
}

// The same, except when the caller has asked its own question.
void BewakingMetToestemming(TDataSet& ds, S soort) {
  if (Toestemming())
    return;
  GewoneBewaking(ds, soort);
}

// A line of an order (its handling's type, in any letter case) moves the
// planned stock when it goes: true with the line's location and best-before
// date, and the work joined to the transaction of the line's delete.
bool BestelregelVoorbereiden(TDataSet& regel, const char* handelingVeld, const char* handelingen, int& locatie,
                             QDateTime& tht) {
  const QString type =
      OpzoekWaarde(QStringLiteral("SELECT Type FROM %1 WHERE Nummer = ?").arg(QString::fromLatin1(handelingen)),
                   {regel.FieldByName(QString::fromLatin1(handelingVeld)).Value()})
          .ToText();
  if (type.toUpper() != QLatin1String("BESTELLING"))
    return false;
  VerwijderTransactieStarten(OpzoekVerbinding());
  GeefLocatieEnTHTVanRegel(regel, locatie, tht);
  return true;
}

Currency Getal(const TDataSet& ds, const char* veld) {
  return ds.FieldByName(QString::fromLatin1(veld)).AsCurrency();
}

// The rows of a detail that go with their master once it may go: in one
// statement, inside the delete's transaction, and its component read again.
void DetailLegen(TDbConnection& db, const QString& sql, const TDbValue& sleutel, TDataSet* detail) {
  db.Execute(sql, {sleutel});
  if (detail != nullptr && detail->Active())
    NaVerwijderen([detail] {
      if (detail->Active() && detail->State() == dsBrowse)
        detail->Refresh();
    });
}

}  // namespace

// --- the plain guards -----------------------------------------------------------------------

#define BR_GEWONE_BEWAKING(component, soort)                 \
  void TDataMod_Ord::component##BeforeDelete(TDataSet& ds) { \
    GewoneBewaking(ds, S::soort);                            \
  }
#define BR_BEWAKING_MET_TOESTEMMING(component, soort)        \
  void TDataMod_Ord::component##BeforeDelete(TDataSet& ds) { \
    BewakingMetToestemming(ds, S::soort);                    \
  }

BR_GEWONE_BEWAKING(Klanten_Table, Klanten)
BR_GEWONE_BEWAKING(Verkoophandelingen_Table, Verkoophandelingen)
BR_GEWONE_BEWAKING(Leveranciers_Table, Leveranciers)
BR_GEWONE_BEWAKING(ArtikelGroepen_Table, Artikelgroepen)
BR_GEWONE_BEWAKING(Kortingsvormen_Table, Kortingsvormen)
BR_GEWONE_BEWAKING(Standaardmaten_Table, Standaardmaten)
BR_GEWONE_BEWAKING(Betalingstermijnen_Table, Betalingstermijnen)
BR_GEWONE_BEWAKING(Bezorgtermijnen_Table, Bezorgtermijnen)
BR_GEWONE_BEWAKING(Bezorgtijdstip_Table, Bezorgtijdstippen)
BR_GEWONE_BEWAKING(BTW_Table, BTW)
BR_GEWONE_BEWAKING(Valuta_Table, Valuta)
BR_GEWONE_BEWAKING(Categorieen_Table, Categorieen)
BR_GEWONE_BEWAKING(Subcategorieen_Table, SubCategorieen)
BR_GEWONE_BEWAKING(Fabrikanten_Table, Fabrikant)
BR_GEWONE_BEWAKING(Ftpprofielen_Table, ftpprofielen)
BR_GEWONE_BEWAKING(StdCriteria_Table, StdCriteria)
BR_GEWONE_BEWAKING(Prijssoortuitgeslotengroepen_Table, prijssoortuitgeslotengroepen)
BR_GEWONE_BEWAKING(Prijssoort_Table, Prijssoort)
BR_GEWONE_BEWAKING(Artikelprijzen_Table, Artikelprijzen)
BR_GEWONE_BEWAKING(TaakStatus_Table, TaakStatus)
BR_GEWONE_BEWAKING(TaakType_Table, TaakType)
BR_GEWONE_BEWAKING(Taken_Table, Taken)
BR_GEWONE_BEWAKING(DocumentenBijz_Table, DocumentenBijz)
BR_GEWONE_BEWAKING(Ecotaxes_Table, EcoTaxes)
BR_GEWONE_BEWAKING(Emailcampagne_Table, Emailcampagne)
BR_GEWONE_BEWAKING(btwperland_Table, BTWperland)
BR_GEWONE_BEWAKING(Betalingswijzen_Table, Betalingswijzen)
BR_GEWONE_BEWAKING(betwijzbvormsel_Table, Betwijzbvormsel)
BR_GEWONE_BEWAKING(ArtikelExtraDoc_Table, ArtikelExtraDoc)
BR_GEWONE_BEWAKING(CadArtArtikelen_Table, CadArtArtikelen)
BR_GEWONE_BEWAKING(CadArtGroep_Table, CadArtGroep)
BR_GEWONE_BEWAKING(artikeloptieuitsluitingconditie_Table, artikeloptieuitsluitingconditie)
BR_GEWONE_BEWAKING(artikeloptieuitsluitingoptie_Table, artikeloptieuitsluitingoptie)
BR_GEWONE_BEWAKING(artikeloptieuitsluitingsregel_Table, artikeloptieuitsluitingsregel)
BR_GEWONE_BEWAKING(Bezorgvlandsel_Table, Bezorgvlandenuitsl)
BR_GEWONE_BEWAKING(artikelafbbiblio_Table, artikelafbbiblio)
BR_GEWONE_BEWAKING(ArtikelbezorgvormUitsluiten_Table, ArtikelbezorgvormUitsluiten)
BR_GEWONE_BEWAKING(Artikelcombinatie_Table, CombArt)
BR_GEWONE_BEWAKING(Kassas_Table, Kassas)
BR_GEWONE_BEWAKING(Kassabetalingen_Table, Kassabetalingen)
BR_GEWONE_BEWAKING(Grootboeknummers_Table, Grootboeknummers)
BR_GEWONE_BEWAKING(kel_alternativelabels_Table, kel_alternativelabels)
BR_GEWONE_BEWAKING(kel_gangtypes_Table, kel_gangtypes)
BR_GEWONE_BEWAKING(kel_ingredientenbiebporties_Table, kel_ingredientenbiebporties)
BR_GEWONE_BEWAKING(kel_ingredientenbieb_Table, kel_ingredientenbieb)
BR_GEWONE_BEWAKING(kel_klant_menutype_Table, kel_klant_menutype)
BR_GEWONE_BEWAKING(kel_menuartikelen_Table, kel_menuartikelen)
BR_GEWONE_BEWAKING(kel_menuartikellabelingredienten_Table, kel_menuartikellabelingredienten)
BR_GEWONE_BEWAKING(kel_menuartikellabels_Table, kel_menuartikellabels)
BR_GEWONE_BEWAKING(kel_menuonderdelen_Table, kel_menuonderdelen)
BR_GEWONE_BEWAKING(kel_menusperdag_Table, kel_menusperdag)
BR_GEWONE_BEWAKING(kel_menu_Table, kel_menu)
BR_GEWONE_BEWAKING(kel_onderdeellabels_Table, kel_onderdeellabels)
BR_GEWONE_BEWAKING(Beschikbaarheid_Table, Beschikbaarheid)
BR_GEWONE_BEWAKING(Highlightblocksets_Table, highlightblocksets)
BR_GEWONE_BEWAKING(HighlightblocksTalen_Table, highlightblocksTalen)
BR_GEWONE_BEWAKING(Highlightblocks_Table, highlightblocks)
BR_GEWONE_BEWAKING(Hoofdlocatie_Table, Hoofdlocatie)
BR_GEWONE_BEWAKING(Locatie_Table, Locatie)
BR_GEWONE_BEWAKING(Betwijzlandsel_Table, Betwijzlandenuitsl)
BR_GEWONE_BEWAKING(Betwijzspecgroep_Table, Betwijzspecgroep)
BR_GEWONE_BEWAKING(ArtEcotaxes_Table, ArtEcotaxes)
BR_GEWONE_BEWAKING(prijssoortartgrpuitlsuiten_Table, prijssoortartgrpuitlsuiten)
BR_GEWONE_BEWAKING(Levvoorw_Table, levvoorw)
BR_GEWONE_BEWAKING(Docteksten_Table, Documentteksten)
BR_GEWONE_BEWAKING(Adressen_Table, Adressen)
BR_GEWONE_BEWAKING(Contactpersonen_Table, Contactpersonen)
BR_GEWONE_BEWAKING(kortingsbonart_Table, Kortingsbonart)
BR_GEWONE_BEWAKING(kortingsboncust_Table, Kortingsboncust)
BR_GEWONE_BEWAKING(afbbibliobeelden_Table, afbbibliobeelden)
BR_GEWONE_BEWAKING(afbbiblio_Table, afbbiblio)
BR_GEWONE_BEWAKING(Status_Table, Status)
BR_GEWONE_BEWAKING(CatalogusPgnForm_Table, CatalogusPgnForm)
BR_GEWONE_BEWAKING(artikeltag_Table, artikeltag)
BR_GEWONE_BEWAKING(artikelvoorraad_Table, artikelvoorraad)
BR_GEWONE_BEWAKING(attributen_Table, Attributen)
BR_GEWONE_BEWAKING(attribuutopties_Table, Attribuutopties)
BR_GEWONE_BEWAKING(Autoactions_Table, AutoTasks)
BR_GEWONE_BEWAKING(artikelmultishopprijs_Table, artikelmultishopprijs)
BR_GEWONE_BEWAKING(Kortingsbonnen_Table, Kortingsbonnen)
BR_GEWONE_BEWAKING(klantenlimshop_Table, klantenlimshop)
BR_GEWONE_BEWAKING(KlantenVrijeveldenDef_Table, KlantenVrijeveldenDef)
BR_GEWONE_BEWAKING(Artikelbetaalwuitsl_Table, ArtikelbetaalwijzeUitsluiten)
BR_GEWONE_BEWAKING(SettingsAutoactions_Table, AutoActions)
BR_GEWONE_BEWAKING(artsmengstlddeellevrng_Table, artsmengstlddeellevrng)
BR_GEWONE_BEWAKING(assortimentsuitsluiting_Table, assortimentsuitsluiting)
BR_GEWONE_BEWAKING(assortuitslarts_Table, assortuitslarts)
BR_GEWONE_BEWAKING(Orderpatternitemarticles_Table, Orderpatternitemarticles)
BR_GEWONE_BEWAKING(Orderpatternitems_Table, Orderpatternitems)
BR_GEWONE_BEWAKING(Orderpattern_Table, Orderpattern)

BR_BEWAKING_MET_TOESTEMMING(Standaardcoupures_Table, Standaardcoupures)
BR_BEWAKING_MET_TOESTEMMING(Inkoophandelingen_Table, Inkoophandelingen)
BR_BEWAKING_MET_TOESTEMMING(klantaccountlinks_Table, klantaccountlinks)
BR_BEWAKING_MET_TOESTEMMING(Kassadagverslag_Table, Kassadagverslag)
BR_BEWAKING_MET_TOESTEMMING(verkoopparcel_Table, verkoopparcel)
BR_BEWAKING_MET_TOESTEMMING(Catduplicates_Table, Catduplicates)
BR_BEWAKING_MET_TOESTEMMING(multishopdocs_Table, Multishopdocs)

#undef BR_GEWONE_BEWAKING
#undef BR_BEWAKING_MET_TOESTEMMING

// --- the guards that do more ----------------------------------------------------------------

void TDataMod_Ord::Werknemers_TableBeforeDelete(TDataSet& dataSet) {
  if (VerwijderDialoogZichtbaar())
    return;
  // Never the last employee who can both log in and change the rights.
  if (!WerknemerVerwijderenToegestaan(dataSet))
    Abort();
  GewoneBewaking(dataSet, S::Werknemers);
}

void TDataMod_Ord::Artikels_TableBeforeDelete(TDataSet& dataSet) {
  const int nummer = dataSet.FieldByName(QStringLiteral("Nummer")).AsInteger();
  VerwijderdArtikelLinkNummer = dataSet.FieldByName(QStringLiteral("Snelkoppeling")).AsInteger();
  BewakingMetToestemming(dataSet, S::Artikels);
  // The question let other work run: a cursor that moved meanwhile must not
  // delete another article.
  if (dataSet.FieldByName(QStringLiteral("Nummer")).AsInteger() != nummer)
    Abort();
}

void TDataMod_Ord::Verkoop_TableBeforeDelete(TDataSet& dataSet) {
  // A series that has its answer deletes its lines without a question.
  if (!(DeleteBatchMode && DeleteBatchConfirmed))
    BewakingMetToestemming(dataSet, S::Verkoop);
  // An order's line lowers the planned outgoing stock by what was not
  // delivered yet, together with the delete.
  int locatie = -1;
  QDateTime tht;
  if (!BestelregelVoorbereiden(dataSet, "Verkoophandelingnr", "Verkoophandelingen", locatie, tht))
    return;
  const Currency geleverd = Getal(dataSet, "AantalGeleverd");
  Mutatie_WijzigingVerkoopAantal(dataSet.FieldByName(QStringLiteral("Artikelnr")).AsInteger(), vovVerlaging,
                                 Getal(dataSet, "Aantal") - geleverd, geleverd, nullptr, locatie, tht,
                                 /*geenLocatieCorrectie=*/true, /*viaVoorraadQueue=*/false);
}

void TDataMod_Ord::Inkoop_TableBeforeDelete(TDataSet& dataSet) {
  BewakingMetToestemming(dataSet, S::Inkoop);
  int locatie = -1;
  QDateTime tht;
  if (!BestelregelVoorbereiden(dataSet, "Inkoophandelingnr", "Inkoophandelingen", locatie, tht))
    return;
  const Currency ontvangen = Getal(dataSet, "AantalOntvangen");
  Mutatie_WijzigingInkoopAantal(dataSet.FieldByName(QStringLiteral("Artikelnr")).AsInteger(), vovVerlaging,
                                Getal(dataSet, "AantalIngekocht") - ontvangen, ontvangen, ArtikelBestandNG_Table,
                                locatie, tht, /*viaVoorraadQueue=*/false);
}

void TDataMod_Ord::KassaHoofdcassieres_TableBeforeDelete(TDataSet& dataSet) {
  // Head cashiers are never removed: a confirmed delete marks the row, who
  // and when, and the component's filter hides it.
  if (!Toestemming() && !VerwijderDialoogZichtbaar() && SuccesfulDeletionOfRecord(S::Hoofdcassiere, &dataSet)) {
    if (dataSet.State() != dsEdit)
      dataSet.Edit();
    dataSet.FieldByName(QStringLiteral("verwijderddoor")).SetAsString(LoggedInEmployeeName);
    dataSet.FieldByName(QStringLiteral("verwijderdatum")).SetAsDateTime(QDateTime::currentDateTime());
    dataSet.FieldByName(QStringLiteral("verwijderd")).SetAsBoolean(true);
    dataSet.Post();
    VerwijderWerkBewaren();
  }
  Abort();
}

void TDataMod_Ord::BezorgVorm_TableBeforeDelete(TDataSet& dataSet) {
  GewoneBewaking(dataSet, S::Bezorgvormen);
  VerwijderTransactieStarten(OpzoekVerbinding());
  DetailLegen(OpzoekVerbinding(), QStringLiteral("DELETE FROM Bezorgvormenregels WHERE VormID = ?"),
              dataSet.FieldByName(QStringLiteral("VormID")).Value(), Bezorgvormenregels_Table);
}

void TDataMod_Ord::Kortingschema_TableBeforeDelete(TDataSet& dataSet) {
  GewoneBewaking(dataSet, S::Kortingschema);
  VerwijderTransactieStarten(OpzoekVerbinding());
  DetailLegen(OpzoekVerbinding(), QStringLiteral("DELETE FROM Kortingschemaregels WHERE Schemanummer = ?"),
              dataSet.FieldByName(QStringLiteral("Nummer")).Value(), Kortingschemaregels_Table);
}

void TDataMod_Ord::Artikelreviews_TableBeforeDelete(TDataSet& dataSet) {
  GewoneBewaking(dataSet, S::Artikelreviews);
  if (Artikels_Table != nullptr && Artikels_Table->Active() && !Artikels_Table->IsEmpty())
    SetPublicatieStatus(*Artikels_Table, spstArtikelen, -1, false);
}

namespace {

// A slider's picture goes with its row, once the delete committed; a name
// that would lead out of the slider folder deletes nothing.
void SliderAfbeeldingVerwijderen(TDataSet& dataSet) {
  const QString naam = dataSet.FieldByName(QStringLiteral("filename")).AsString();
  if (naam.trimmed().isEmpty())
    return;
  const QString map = GeefMapPicturesSlider();
  NaVerwijderen([map, naam] {
    const QString pad = PathInsideFolder(map, naam);
    if (!pad.isEmpty() && pad != QDir(map).absolutePath() && QFileInfo(pad).isFile())
      QFile::remove(pad);
  });
}

}  // namespace

void TDataMod_Ord::Slider_TableBeforeDelete(TDataSet& dataSet) {
  GewoneBewaking(dataSet, S::slider);
  SliderAfbeeldingVerwijderen(dataSet);
}

void TDataMod_Ord::SliderTalen_TableBeforeDelete(TDataSet& dataSet) {
  GewoneBewaking(dataSet, S::sliderTalen);
  SliderAfbeeldingVerwijderen(dataSet);
}

void TDataMod_Ord::CatalogusPaginas_TableBeforeDelete(TDataSet& dataSet) {
  // An extra page takes its media blocks along, unasked.
  const QString map =
      GeefMediablokMap(1, dataSet.FieldByName(QStringLiteral("Nummer")).AsString(), QString(), QString(), false);
  if (map.isEmpty())
    return;
  NaVerwijderen([map] {
    if (QDir(map).exists())
      DirPurge(map, false, true);
  });
}

namespace {

// An option or date-time line takes its language rows along, unasked, in
// the transaction of its own delete.
void TaalregelsMeeVerwijderen(TDataSet& regel, const QString& taalTabel, TDataSet* taalComponent) {
  TDbConnection& db = OpzoekVerbinding();
  VerwijderTransactieStarten(db);
  DetailLegen(db, QStringLiteral("DELETE FROM %1 WHERE Nummer = ?").arg(taalTabel),
              regel.FieldByName(QStringLiteral("Nummer")).Value(), taalComponent);
}

}  // namespace

#define BR_OPTIEREGELS_BEWAKING(n)                                                                                     \
  void TDataMod_Ord::Artikeloptieregels##n##_TableBeforeDelete(TDataSet& ds) {                                         \
    TaalregelsMeeVerwijderen(ds, QStringLiteral("Artikeloptieregels" #n "Talen"), Artikeloptieregels##n##Talen_Table); \
  }
BR_OPTIEREGELS_BEWAKING(1)
BR_OPTIEREGELS_BEWAKING(2)
BR_OPTIEREGELS_BEWAKING(3)
BR_OPTIEREGELS_BEWAKING(4)
BR_OPTIEREGELS_BEWAKING(5)
BR_OPTIEREGELS_BEWAKING(6)
BR_OPTIEREGELS_BEWAKING(7)
BR_OPTIEREGELS_BEWAKING(8)
BR_OPTIEREGELS_BEWAKING(9)
BR_OPTIEREGELS_BEWAKING(10)
#undef BR_OPTIEREGELS_BEWAKING

void TDataMod_Ord::Artikeldatumtijd_TableBeforeDelete(TDataSet& dataSet) {
  TaalregelsMeeVerwijderen(dataSet, QStringLiteral("ArtikeldatumtijdTalen"), ArtikeldatumtijdTalen_Table);
}

void TDataMod_Ord::Artfreefieldsdef_TableBeforeDelete(TDataSet& dataSet) {
  // Only the newest definition may go: the free fields are numbered by it.
  const TDbValue hoogste = OpzoekWaarde(QStringLiteral("SELECT MAX(id) FROM artfreefieldsdef"));
  if (hoogste.IsNull() || dataSet.FieldByName(QStringLiteral("id")).AsLargeInt() != hoogste.ToInt64())
    Abort();
  GewoneBewaking(dataSet, S::itdArtfreefieldsdef);
}

// --- after a delete -------------------------------------------------------------------------

void TDataMod_Ord::Inkoop_TableAfterDelete(TDataSet&) {
  InkoophandelingTotalenBijwerken();
}

void TDataMod_Ord::Artikeloptieregels_TableAfterDelete(TDataSet&) {
  if (Artikels_Table == nullptr || !Artikels_Table->Active() || Artikels_Table->IsEmpty())
    return;
  if (!ArtikelBestandNG_Table->Active())
    ArtikelBestandNG_Table->Open();
  SetPublicatieStatus(*ArtikelBestandNG_Table, spstArtikelen,
                      Artikels_Table->FieldByName(QStringLiteral("Nummer")).AsInteger(), false);
}

void TDataMod_Ord::artikelartikeltag_TableAfterDelete(TDataSet&) {
  if (Artikels_Table != nullptr && Artikels_Table->Active() && !Artikels_Table->IsEmpty())
    SetPublicatieStatus(*Artikels_Table, spstArtikelen, -1, false);
}

void TDataMod_Ord::ArtikelenCM_TableAfterDelete(TDataSet& dataSet) {
  artikelartikeltag_TableAfterDelete(dataSet);
}

void TDataMod_Ord::Adressen_TableAfterDelete(TDataSet&) {
  AdresVanKlantVerversen();
}

void TDataMod_Ord::Contactpersonen_TableAfterDelete(TDataSet&) {
  // The last contact gone clears the customer's contact fields too.
  ContactpersoonVanKlantVerversen();
}

void TDataMod_Ord::Artikels_TableAfterDelete(TDataSet&) {
  const int moeder = VerwijderdArtikelLinkNummer;
  VerwijderdArtikelLinkNummer = 0;
  if (moeder <= 0)
    return;
  // The mother keeps its mark while a shortcut to it is left.
  if (!OpzoekWaarde(QStringLiteral("SELECT 1 FROM Artikels WHERE Snelkoppeling = ? LIMIT 1"), {moeder}).IsNull())
    return;
  TMBTable& ng = *ArtikelBestandNG_Table;
  if (!ng.Active())
    ng.Open();
  if (!ng.Locate(QStringLiteral("Nummer"), {moeder}) || ng.FieldByName(QStringLiteral("Snelkoppeling")).IsNull())
    return;
  ng.Edit();
  ng.FieldByName(QStringLiteral("Snelkoppeling")).Clear();
  ng.Post();
}

}  // namespace brevanto
