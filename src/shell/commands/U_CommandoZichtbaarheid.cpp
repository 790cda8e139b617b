/*
 * Decides which menu commands are shown and which can be used, as two separate passes. For
 * showing, settings and language are gathered into one record, which is then turned into name and
 * visible pairs handed to a callback. For enabling, windows, table cursors and rights are read
 * into a state record, and a table of small functions, keyed by full action name, answers on, off
 * or no opinion from that record alone. A command may take part in both passes: the quotation
 * command is always shown, yet enabled only under its rule.
 */
#include "shell/commands/U_CommandoZichtbaarheid.h"

#include "catalogue/U_CatalogusVensters.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Modules.h"
#include "foundation/U_Internationaliseer.h"
#include "publication/D_SiteAanmakenVersie7.h"
#include "relations/U_RelatieVensters.h"
#include "sales/U_VerkoopVensters.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "till/U_KassaBonCommandos.h"
#include "weborders/U_WebordersVensters.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QStringList>

#include <optional>

namespace brevanto {

namespace {

// Commands made visible at every run.
constexpr const char* kAltijdZichtbaar[] = {
    "Artikelen_Inkopen",
    "Bestand_AfdrukkenArtikelsLabels",
    "Bewerken_Assortimentsuitsluitingen",
    "Extra_Import_Assortimentuitsluiting",
    "Extra_Export_Assortimentuitsluiting",
    "Extra_Import_Specialeprijzen",
    "Extra_Export_Specialeprijzen",
    "Artikelen_DymolabelAfdrukken",
    "Bewerken_Hoofdlocaties",
    "Bewerken_Locaties",
    "Bewerken_TaakType",
    "Bewerken_TaakStatus",
    "Bewerken_Taken",
    "Extra_ImporterenKlanten",
    "Overzichten_Bestelhistorie",
    "Bewerken_DocumentenBijz",
    "Bewerken_ArtikelbarcodeGenereren",
    "Bewerken_ArtikelOpCriteriaZoeken",
    "Artikelen_GewijzigdePrijzen",
    "Artikelen_Barcodes",
    "Bewerken_KlantbarcodeGenereren",
    "Verkopen_Offerte",
    "Verkopen_Regel_GeleverdWijzigen",
    "Verkopen_VerkoopOverzettenNaarAndereKlant",
    "Verkopen_PrijzenWijzigen",
    "Verkopen_Picklijst",
    "Verkopen_Afleveringsbon",
    "Overzichten_Verkoopoverzichten",
    "Verkopen_Dymolabelafdrukken",
    "Verkopen_DymolabelMetReferentienrafdrukken",
    "Verkopen_BestelpatronenInstellen",
    "Verkopen_BestelpatronenToepassen",
    "Klanten_OmzettenNaarContactpersonen",
    "Bewerken_Documentteksten",
    "Klanten_EMailberichtVersturen",
    "Klanten_VrijeVeldenVoorKlanten",
    "Bestand_AfdrukkenRelatielabels",
    "Extra_RelatiesNaarOutlook",
    "Klanten_Afleverdagenuitsluiten",
    "Klanten_DymolabelAfdrukken",
    "Klanten_AfmeldingenNieuwsbriefImport",
    "Bewerken_Werknemers",
    "Bestand_AfdrukkenWerknemerslabels",
    "Verkopen_Inkoophandelingmaken",
    "Inkoop_CorrectieBestellingIngekochteGoederen",
    "Artikelen_Inkoopprijzenopnieuwberekenen",
    "Inkoop_Inkopen",
    "Purchases_RefreshStockTurnoverOfPurchases",
    "Overzichten_Besteladvies",
    "Voorraad_Partijvoorraden",
    "Extra_ImporterenLeveranciers",
    "Extra_Vertalen",
    "Extra_Test",
    "Extra_AutomatischeTaken",
    "Extra_IngediendeFormulieren",
    "Extra_ImportPSinFoodservice",
    "Extra_ImportUpdateMedoriq",
    "Help_UpdateViaInternet",
    "Webwinkel_Publicatievoorbeeld5",
    "Extra_AgendaSynchroniseren",
    "Agenda_NieuweAfspraakVoorKlant",
    "Correspondentie_Klanten",
    "Correspondentie_Leveranciers",
    "Correspondetie_Sjabloonbeheer",
    "Bewerken_Bedrijfsbibliotheek",
    "Bestand_GegevensVerversen",
    "Kassa_Kassas",
    "Kassa_Kassabetalingsvormen",
    "Kassa_Afrekenen",
    "Overzichten_KassaOverzicht",
    "Kassa_Standaardcoupures",
    "Kassa_Dagverslag",
    "Kassa_HoofdCaissieres",
    "Bewerken_Contracttype",
    "Bewerken_Klantcontract",
    "KEL_Bulkmaaltijden",
    "KEL_Gangtypes",
    "KEL_Onderdeellabels",
    "KEL_Alternatievelabels",
    "KEL_Ingredientenbieb",
    "KEL_Menuartikelen",
    "KEL_Menu",
    "Klanten_Artikelgroepenuitsluiten",
    "Overzichten_OmzetsnelheidEnOmzetduur",
};

// The tables here hold short names, while the rule table and the callback work with full ones:
// "Kassa_Kassas" becomes "Action_Kassa_Kassas". A lookup with the short form finds no rule.
QString Naam(const char* kort) {
  return QStringLiteral("Action_") + QString::fromLatin1(kort);
}

// Whether an open table has a row: a cursor at both its start and its end
// holds none.
bool HeeftRijen(TDataSet* tabel) {
  // The null and Active tests come first, so the cursor is asked only of an open table. With one
  // row and the cursor on it at the start, Bof may be true while Eof is false, which counts as
  // having rows.
  return tabel && tabel->Active() && !(tabel->Bof() && tabel->Eof());
}

// A missing table, a closed or empty one and an unknown column give the same empty text. The rules
// compare the result with a fixed word or letter, so each of these cases turns the command off.
QString VeldTekst(TDataSet* tabel, const char* veld) {
  if (!HeeftRijen(tabel))
    return {};
  TField* f = tabel->FindField(QString::fromLatin1(veld));
  return f ? f->AsString() : QString();
}

}  // namespace

// Takes a snapshot: the settings are asked again at each call, except the mail campaigns, whose
// first answer is held in a static.
rZichtbaarheidInvoer ZichtbaarheidInvoerLezen() {
  rZichtbaarheidInvoer invoer;
  invoer.taal = HuidigeTaal;
  invoer.bezorgtermijnen = GetEOrders_DeliveryDate_Enabled();
  invoer.inlogActiesKlanten = GetEOrders_RegistLoginCustomers();
  invoer.scanApp = InstellingNrOphalen(tInstellingNr::API_ScanApp, QString(), false);
  invoer.varnestoSync = InstellingNrOphalen(tInstellingNr::API_VarnestoSync, QString(), false);
  // A campaign switched on during a run shows its command at the next start.
  static const bool campagnes = GetEOrders_API_AutoMailCampaign();
  invoer.automatischeMailcampagnes = campagnes;
  invoer.artikeltags = GetEOrders_UseArticletags();
  invoer.afbeeldingbibliotheek = GetEOrders_UsePicturebiblio();
  return invoer;
}

// The callback must hold a function, since it is called without a test. The fixed list comes last,
// so a name placed both there and among the conditional ones would end up visible whatever its
// setting says.
void ZichtbaarheidToepassen(const rZichtbaarheidInvoer& invoer,
                            const std::function<void(const QString&, bool)>& zetten) {
  // The language is compared exactly, capital included. With "N" both the carrier commands and the
  // two help commands show; with "F" neither group does; with any other value, an empty one
  // included, the carriers are hidden and the help commands show.
  const bool nederlands = invoer.taal == QLatin1String("N");
  zetten(Naam("Bewerken_Bezorgtermijnen"), invoer.bezorgtermijnen);
  for (const char* vervoerder : {"Verkopen_NaarTNTParcelware", "Verkopen_NaarGLS", "Verkopen_NaarDHLEasyShip"})
    zetten(Naam(vervoerder), nederlands);
  zetten(Naam("Klanten_OverzichtInlogActies"), invoer.inlogActiesKlanten);
  zetten(Naam("Voorraad_Inventarisatie"), invoer.scanApp);
  zetten(Naam("Extra_ImportUpdateVarnesto"), invoer.varnestoSync);
  zetten(Naam("Extra_ExportUpdateVarnestoOrders"), invoer.varnestoSync);
  const bool nietFrans = invoer.taal != QLatin1String("F");
  zetten(Naam("Help_BRHosting"), nietFrans);
  zetten(Naam("Help_BRConsultancy"), nietFrans);
  zetten(Naam("Bewerken_AutomatischeEmailcampagnes"), invoer.automatischeMailcampagnes);
  zetten(Naam("Bewerken_Artikeltags"), invoer.artikeltags);
  zetten(Naam("Bewerken_Afbeeldingbibliotheek"), invoer.afbeeldingbibliotheek);
  for (const char* actie : kAltijdZichtbaar)
    zetten(Naam(actie), true);
}

// Fields whose window or data module is absent keep the record's defaults, false or empty, so the
// rules need no null tests of their own.
rCommandoStaat CommandoStaatLezen() {
  rCommandoStaat s;
  // This window counts by being visible, so one that exists but is hidden reads as closed. The
  // windows below count by existing, hidden or not.
  if (ArtikelenDialoog) {
    s.artikelenVensterZichtbaar = ArtikelenDialoog->isVisible();
    // A property that was not set reads as false, so the archive state needs both the active
    // window and an explicit true.
    s.artikelenVensterActiefOpArchief =
        ArtikelenDialoog->isActiveWindow() && ArtikelenDialoog->property("ArchiefTabActief").toBool();
  }
  if (VerkoophandelingDialoog) {
    s.verkoopVensterBestaat = true;
    s.verkoopVensterType = VerkoophandelingDialoog->property("Group_Type").toString();
  }
  s.bestellingenVensterBestaat = BestellingenVerwerken5Dialoog != nullptr;
  s.klantenVensterBestaat = KlantenDialoog != nullptr;
  s.leveranciersVensterBestaat = LeveranciersDialoog != nullptr;
  s.voorraadMuterenVensterBestaat = InkomendeGoederenRegistrerenDialoog != nullptr;
  s.publicatieVensterBestaat = SiteAanmakenVersie7Dialoog != nullptr;
  s.klantenPaginaActief = Hoofdscherm && Hoofdscherm->ActievePagina() == QLatin1String("TabSheet_Klanten");
  // Without the data module the table fields stay false or empty. Most rules on them then answer
  // off, but the transfer of a sale sees a closed table and leaves its command alone.
  if (DataMod_Ord) {
    TDataSet* verkoop = DataMod_Ord->Verkoophandelingen_Table;
    s.verkoophandelingenOpen = verkoop && verkoop->Active();
    s.verkoophandelingenHeeftRijen = HeeftRijen(verkoop);
    s.verkoophandelingType = VeldTekst(verkoop, "Type");
    // FindField is asked first so that FieldByName is reached only when the column exists. A table
    // without the column counts as having no subscription.
    s.verkoopHeeftAbonnement = HeeftRijen(verkoop) && verkoop->FindField(QStringLiteral("hassubscription")) &&
                               verkoop->FieldByName(QStringLiteral("hassubscription")).AsBoolean();
    s.inkoophandelingType = VeldTekst(DataMod_Ord->Inkoophandelingen_Table, "Type");
    s.artikelsOpen = DataMod_Ord->Artikels_Table && DataMod_Ord->Artikels_Table->Active();
    s.artikelsHeeftRijen = HeeftRijen(DataMod_Ord->Artikels_Table);
    s.artikelenCMOpen = DataMod_Ord->ArtikelenCM_Table && DataMod_Ord->ArtikelenCM_Table->Active();
    s.artikelenCMHeeftRijen = HeeftRijen(DataMod_Ord->ArtikelenCM_Table);
    s.catalogusPaginasHeeftRijen = HeeftRijen(DataMod_Ord->CatalogusPaginas_Table);
  }
  s.rechtInkoopprijzen = brModulesEnRechten().ur_Purchases_ViewEditPrices();
  s.rechtAdministrator = brModulesEnRechten().ur_Administrator();
  s.laatsteBon = BonCommandosMogelijk();
  return s;
}

namespace {

using TRegelFunctie = std::function<std::optional<bool>(const rCommandoStaat&)>;

// Built at the first call and kept for the rest of the run, so references to it stay valid. A rule
// returns true or false to set the command, or nullopt to leave it as it is.
const QHash<QString, TRegelFunctie>& Regels() {
  static const QHash<QString, TRegelFunctie> regels = [] {
    QHash<QString, TRegelFunctie> r;
    // Inserting a name twice replaces the earlier rule without notice. The helper holds a
    // reference to the local table and serves only while it is being filled; the rules themselves
    // capture nothing and can outlive it.
    auto zet = [&r](const char* naam, TRegelFunctie f) { r.insert(Naam(naam), std::move(f)); };
    const auto artikelenVensterDicht = [](const rCommandoStaat& s) -> std::optional<bool> {
      return !s.artikelenVensterZichtbaar;
    };
    zet("Bewerken_Artikelen", artikelenVensterDicht);
    zet("Extra_Instellingen", artikelenVensterDicht);
    // Looks at the type chosen in the sales window, matched exactly, not at the type stored in the
    // table's current row.
    zet("Verkopen_Offerte", [](const rCommandoStaat& s) -> std::optional<bool> {
      return s.verkoopVensterBestaat && s.verkoopVensterType == QLatin1String("Prijsofferte");
    });
    const auto bestelling = [](const rCommandoStaat& s) -> std::optional<bool> {
      return s.verkoopVensterBestaat && s.verkoopVensterType == QLatin1String("Bestelling");
    };
    zet("Verkopen_Orderbevestiging", bestelling);
    zet("Verkopen_Picklijst", bestelling);
    // Joins two sources: the type comes from the sales window, the subscription from the current
    // row of the sales table.
    const auto zonderAbonnement = [](const rCommandoStaat& s) -> std::optional<bool> {
      return s.verkoopVensterBestaat && s.verkoopVensterType == QLatin1String("Bestelling") &&
             !s.verkoopHeeftAbonnement;
    };
    zet("Verkopen_Afleveringsbon", zonderAbonnement);
    zet("Verkopen_Factuur", zonderAbonnement);
    // Works from the current row, with or without a sales window. Only the first letter counts, in
    // either case: "bestelling" gives "B" and turns it on, while an empty type gives an empty text
    // and turns it off.
    zet("Verkopen_Inkoophandelingmaken", [](const rCommandoStaat& s) -> std::optional<bool> {
      return s.verkoophandelingType.left(1).toUpper() == QLatin1String("B");
    });
    // Here the whole word must match, though its case does not matter: "Bestelling" passes, "B"
    // alone does not.
    const auto inkoopBestelling = [](const rCommandoStaat& s) -> std::optional<bool> {
      return s.inkoophandelingType.toUpper() == QLatin1String("BESTELLING");
    };
    zet("Inkoop_LijstvanBestellingen", inkoopBestelling);
    zet("Inkoop_Orderbevestiging", inkoopBestelling);
    zet("Verkopen_Verkopen", [](const rCommandoStaat& s) -> std::optional<bool> { return !s.verkoopVensterBestaat; });
    zet("Webwinkel_Bestellingenverwerken",
        [](const rCommandoStaat& s) -> std::optional<bool> { return !s.bestellingenVensterBestaat; });
    // Three outcomes: a closed table gives no opinion, an open but empty one turns the command
    // off, and an open one with a row turns it on.
    zet("Verkopen_VerkoopOverzettenNaarAndereKlant", [](const rCommandoStaat& s) -> std::optional<bool> {
      if (!s.verkoophandelingenOpen)
        return std::nullopt;
      return s.verkoophandelingenHeeftRijen;
    });
    zet("Bewerken_CrossmarketingArtToevoegen",
        [](const rCommandoStaat& s) -> std::optional<bool> { return s.artikelsOpen && s.artikelsHeeftRijen; });
    zet("Bewerken_CrossmarketingArtVerwijderen",
        [](const rCommandoStaat& s) -> std::optional<bool> { return s.artikelenCMOpen && s.artikelenCMHeeftRijen; });
    // No separate test for an open table is needed, as a closed one already reads as having no
    // rows.
    zet("Artikelen_Barcodes", [](const rCommandoStaat& s) -> std::optional<bool> { return s.artikelsHeeftRijen; });
    zet("Extra_ExtraPaginaPubliceren", [](const rCommandoStaat& s) -> std::optional<bool> {
      return s.catalogusPaginasHeeftRijen && !s.publicatieVensterBestaat;
    });
    zet("Extra_HomePaginaPubliceren",
        [](const rCommandoStaat& s) -> std::optional<bool> { return !s.publicatieVensterBestaat; });
    zet("Correspondentie_Klanten", [](const rCommandoStaat& s) -> std::optional<bool> {
      return s.klantenPaginaActief || s.klantenVensterBestaat;
    });
    zet("Correspondentie_Leveranciers",
        [](const rCommandoStaat& s) -> std::optional<bool> { return s.leveranciersVensterBestaat; });
    // The archive test goes first and wins: with the archive tab in front the command is off, even
    // when no stock change window exists.
    zet("Voorraad_VoorraadMuteren", [](const rCommandoStaat& s) -> std::optional<bool> {
      if (s.artikelenVensterActiefOpArchief)
        return false;
      return !s.voorraadMuterenVensterBestaat;
    });
    zet("Artikelen_Inkoopprijzenopnieuwberekenen",
        [](const rCommandoStaat& s) -> std::optional<bool> { return s.rechtInkoopprijzen; });
    zet("Kassa_HoofdCaissieres", [](const rCommandoStaat& s) -> std::optional<bool> { return s.rechtAdministrator; });
    // Must keep reading laatsteBon alone, because BonCommandosBijwerken runs it on a record in
    // which no other field is filled.
    const auto laatsteBon = [](const rCommandoStaat& s) -> std::optional<bool> { return s.laatsteBon; };
    zet("Kassa_LaatsteBonPrinten", laatsteBon);
    zet("Kassa_LaatsteBonMailen", laatsteBon);
    return r;
  }();
  return regels;
}

}  // namespace

// Expects the full action name, prefix included. An unknown name and a rule without an opinion
// both give rGeen, so a caller can't tell them apart and should leave the command untouched in
// either case.
tRegel CommandoRegel(const QString& actieNaam, const rCommandoStaat& staat) {
  const auto it = Regels().constFind(actieNaam);
  if (it == Regels().constEnd())
    return tRegel::rGeen;
  const std::optional<bool> aan = (*it)(staat);
  // Tests whether there is an answer at all, not whether the answer is false; a false answer goes
  // on to become rUit.
  if (!aan)
    return tRegel::rGeen;
  return *aan ? tRegel::rAan : tRegel::rUit;
}

// Full names, in no fixed order since they come from a hash. The list is taken once, which holds
// because the rule table doesn't change after it is built.
const QStringList& CommandosMetRegel() {
  static const QStringList namen = Regels().keys();
  return namen;
}

// Skips reading windows and tables: the record keeps its defaults apart from laatsteBon, which is
// enough for these two rules. Does nothing before CentralModule exists, and passes over an action
// it can't find.
void BonCommandosBijwerken() {
  if (!CentralModule)
    return;
  rCommandoStaat staat;
  staat.laatsteBon = BonCommandosMogelijk();
  for (const char* naam : {"Kassa_LaatsteBonPrinten", "Kassa_LaatsteBonMailen"})
    if (QAction* actie = CentralModule->Actie(Naam(naam)))
      actie->setEnabled(CommandoRegel(Naam(naam), staat) == tRegel::rAan);
}

}  // namespace brevanto
