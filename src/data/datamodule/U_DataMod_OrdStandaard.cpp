// The starting values of new records: whatever screen or routine inserts a
// row through a component of the data module, its insert handlers link it to
// the current master row, give it the next position or number, the logged-in
// employee and today, and the flags it starts with. A few post the new row at
// once, post a master first, or refuse the insert.
#include "catalogue/U_GroepenTree.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbTable.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shopconfig/D_CatalogusWizard.h"

namespace brevanto {

namespace {

void Zet(TDataSet& ds, const char* veld, const TDbValue& waarde) {
  ds.FieldByName(QString::fromLatin1(veld)).SetValue(waarde);
}

void ZetVlaggen(TDataSet& ds, std::initializer_list<const char*> velden, bool waarde) {
  for (const char* veld : velden)
    Zet(ds, veld, waarde);
}

bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

// The value of a field of another component's current row (null when that
// component is closed or stands on no row).
TDbValue MasterWaarde(TDataSet* master, const char* veld) {
  if (!master || !master->Active() || master->IsEmpty())
    return {};
  return master->FieldByName(QString::fromLatin1(veld)).Value();
}

// The next position or number: the highest value of the column plus 1, or 1
// when no row has one. One question to the engine, answered from its index.
int Volgende(const QString& tabel, const char* kolom, const QString& waar = {}, const QList<TDbValue>& params = {}) {
  const TDbValue hoogste = OpzoekWaarde(
      QStringLiteral("SELECT MAX(%1) FROM %2%3")
          .arg(QString::fromLatin1(kolom), tabel, waar.isEmpty() ? QString() : QStringLiteral(" WHERE ") + waar),
      params);
  return hoogste.IsNull() ? 1 : static_cast<int>(hoogste.ToInt64()) + 1;
}

QString Tabel(const TDataSet& ds) {
  return static_cast<const TDbTable&>(ds).TableName();
}

// The payment system's form as the shop's publication reads it: a script
// string expression whose placeholders the retailer replaces.
QString StandaardBetaalformulier() {
  const QStringList regels = {
      QStringLiteral("'<form action=\"[ADDRESS OF PROCESSING SCRIPT]\" method=\"post\" target=\"_top\" "
                     "id=\"form1\" name=\"form1\">'+"),
      QStringLiteral("'<input type=\"hidden\" name=\"[AMOUNT IN CENT]\" "
                     "value=\"'+Math.ceil(StringToFloat(oOrder.Total)*100)+'\">'+"),
      QStringLiteral("'<input type=\"hidden\" name=\"[ORDER DESCRIPTION]\" value=\"'+txtAOrder+': '+"
                     "OrderID.valueOf()+'\">'+"),
      QStringLiteral("'<input type=\"hidden\" name=\"[OTHER HIDDEN FIELD]\" value=\"[FIELD VALUE]\">'+"),
      QStringLiteral("'</form>'"),
  };
  return regels.join(QLatin1Char('\r'));
}

// Whether a new article takes its group from a tree: not while articles are
// copied or a catalogue is synchronised, nor on the wizard's page that makes
// a new administration. An error in the test counts as none of these.
bool GroepUitBoom(const TDataMod_Ord& dm) {
  try {
    return !(dm.ArtikelenAanHetKopieren || CatalogusWizardNieuweAdministratieTonen() ||
             dm.ExterneCatalogusSynchroniseren);
  } catch (const std::exception&) {
    return true;
  }
}

}  // namespace

// --- sales and purchases -------------------------------------------------------------------

void TDataMod_Ord::Verkoophandelingen_TableBeforeInsert(TDataSet&) {
  // The handling belongs to the customer the user sees now, not to the one
  // the list stood on 50 ms ago.
  Klanten_TimerTimer();
  if (!Klanten_Table->Active() || Klanten_Table->IsEmpty()) {
    ShowMessageDialog(Hoofdscherm ? Hoofdscherm->windowTitle() : QString(), 7038, QString(), QString(), kMsgInformatie);
    Abort();
  }
}

void TDataMod_Ord::Verkoophandelingen_TableAfterInsert(TDataSet& ds) {
  if (!InBewerking(ds))
    ds.Edit();
  Zet(ds, "Werknemersnr", LoggedInEmployeeNumber);
  Zet(ds, "Klantnr", MasterWaarde(Klanten_Table, "Nummer"));
  Zet(ds, "Datum", QDate::currentDate());
  Zet(ds, "Type", QStringLiteral("Prijsofferte"));
  Zet(ds, "Levering", MasterWaarde(Klanten_Table, "Levering"));
  Zet(ds, "NogBehandelen", true);
  const int termijn = GeefKlantBetalingstermijn(Klanten_Table);
  if (termijn > 0)
    Zet(ds, "Betalingstermijnnr", termijn);
  ZetVlaggen(ds, {"Bezorgvormvast", "Betalingswijzevast", "Rembours", "Betaald", "Freecheck01", "FraudeCheck"}, false);
  Zet(ds, "KassaNummer", GeefKassaNummer(1));
  ZetVlaggen(ds, {"Exporteren", "Naarpakketdienst", "pakketdienstverwerkt"}, false);
}

void TDataMod_Ord::Verkoop_TableAfterInsert(TDataSet& ds) {
  OldAantalVerkoop = {};
  OldAantalGeleverd = {};
  Zet(ds, "Klantnr", MasterWaarde(Verkoophandelingen_Table, "Klantnr"));
  Zet(ds, "Verkoophandelingnr", MasterWaarde(Verkoophandelingen_Table, "Nummer"));
  ZetVlaggen(ds, {"Projectregel", "Bezorgvorm", "Betalingswijze"}, false);
}

void TDataMod_Ord::Verkoopopties_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "verkoopnr", MasterWaarde(Verkoop_Table, "Nummer"));
}

void TDataMod_Ord::verkoopparcel_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "verkoophandelingnr", MasterWaarde(Verkoophandelingen_Table, "Nummer"));
}

void TDataMod_Ord::Inkoophandelingen_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Leveranciersnr", MasterWaarde(Leveranciers_Table, "Nummer"));
  Zet(ds, "Datum", QDate::currentDate());
  Zet(ds, "Type", QStringLiteral("Prijsofferte"));
  Zet(ds, "Inkoopcode", NieuweInkoopcode(false, 0));
  Zet(ds, "NogBehandelen", true);
}

void TDataMod_Ord::Inkoop_TableAfterInsert(TDataSet& ds) {
  OldAantalIngekocht = {};
  OldAantalOntvangen = {};
  Zet(ds, "Inkoopregelcode", NieuweInkoopcode(true, ds.FieldByName(QStringLiteral("Inkoophandelingnr")).AsInteger()));
}

void TDataMod_Ord::Verzekerdeclaratie_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Reserveren", false);
  Zet(ds, "Nogbehandelen", true);
}

// --- relations -----------------------------------------------------------------------------

void TDataMod_Ord::Klanten_TableAfterInsert(TDataSet& ds) {
  OudDebiteurnummer = -1;
  Zet(ds, "Debiteurnr", Volgende(Tabel(ds), "Debiteurnr"));
  Zet(ds, "Bedrijfsnaam", QString());
  Zet(ds, "Trefwoord", QString());
  Zet(ds, "Nieuwsbrief", false);
  Zet(ds, "Levering", 0);
  Zet(ds, "Intrastat", false);
  // The customer exists at once, so that addresses and contacts can follow it.
  ds.Post();
  ds.Edit();
}

void TDataMod_Ord::NummerOnderSlot(TDataSet& ds, const QString& kolom) {
  if (ds.State() != dsInsert)
    return;
  // The number shown since the row began may have gone to another
  // workstation meanwhile: the one stored is drawn in the insert's own
  // transaction, under a lock that every workstation takes for it and holds
  // until that row is committed.
  const QString tabel = Tabel(ds);
  OpzoekVerbinding().TransactionLockBeforeNext(tabel.toLower() + u'.' + kolom.toLower());
  ds.FieldByName(kolom).SetValue(Volgende(tabel, kolom.toLatin1().constData()));
}

void TDataMod_Ord::Leveranciers_TableBeforePost(TDataSet& ds) {
  NummerOnderSlot(ds, QStringLiteral("Crediteurnr"));
}

void TDataMod_Ord::Leveranciers_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Bedrijfsnaam", QString());
  Zet(ds, "Trefwoord", QString());
  Zet(ds, "Crediteurnr", Volgende(Tabel(ds), "Crediteurnr"));
  Zet(ds, "Intrastat", false);
  Zet(ds, "active", true);
  ds.Post();
  ds.Edit();
}

void TDataMod_Ord::Contactpersonen_TableAfterInsert(TDataSet&) {
  // The customer takes the first contact's name when the contact is posted.
  if (Klanten_Table->Active() && !Klanten_Table->IsEmpty() && !InBewerking(*Klanten_Table))
    Klanten_Table->Edit();
}

void TDataMod_Ord::klantaccountlinks_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "volgorde", 1000);
}

void TDataMod_Ord::KlantenVrijeveldenDef_TableAfterInsert(TDataSet& ds) {
  const TBusyCursor busy;
  Zet(ds, "Volgorde", Volgende(Tabel(ds), "Volgorde"));
  Zet(ds, "Type", 0);
  ZetVlaggen(ds, {"Printextradoc", "Showonline"}, false);
}

void TDataMod_Ord::Klantcontract_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Opgezegd", false);
}

void TDataMod_Ord::Werknemers_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Naam", QString());
  Zet(ds, "Trefwoord", QString());
}

void TDataMod_Ord::Taken_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Voltooid", false);
  if (LoggedInEmployeeNumber != -1)
    Zet(ds, "Werknemernummer", LoggedInEmployeeNumber);
  // In the customer window's order the task belongs to the customer shown.
  if (ds.IndexName().compare(QLatin1String("KlantSignaleren"), Qt::CaseInsensitive) == 0)
    Zet(ds, "KlantNummer", MasterWaarde(Klanten_Table, "Nummer"));
  Zet(ds, "Prioriteit", 1);
}

// --- catalogue -----------------------------------------------------------------------------

void TDataMod_Ord::Artikels_TableAfterInsert(TDataSet& ds) {
  if (!ds.Active())
    return;
  if (!InBewerking(ds))
    ds.Edit();
  const bool uitBoom = GroepUitBoom(*this);
  if (uitBoom) {
    TDbValue groep, categorie, subcategorie;
    GroepNodeNaarSleutels(GeselecteerdeGroepNode(), groep, categorie, subcategorie);
    Zet(ds, "Artikelgroep", groep);
    Zet(ds, "Categorie", categorie);
    Zet(ds, "Subcategorie", subcategorie);
  }
  const QString materiaal = MasterWaarde(ArtikelGroepen_Table, "StandaardMateriaal").ToText();
  Zet(ds, "LevendDoodOfBijzMat", materiaal.isEmpty() ? QStringLiteral("Levend") : materiaal);
  Zet(ds, "BTWtarief", BepaalBTWTariefVanArtikel(MasterWaarde(ArtikelGroepen_Table, "StandaardBTW").ToText()));
  Zet(ds, "GeenKorting", GetData_Articles_StdReduction());
  Zet(ds, "Omschrijving", QString());
  Zet(ds, "Maat", QString());
  if (uitBoom)
    ds.Post();
}

void TDataMod_Ord::ArtikelGroepen_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Restgroep", false);
  Zet(ds, "Publicatiestatus", 1);
  Zet(ds, "StandaardBTW", GeefBasisBTWNaam2());
}

void TDataMod_Ord::Categorieen_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Publicatiestatus", 1);
}

void TDataMod_Ord::Subcategorieen_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Artikelgroep", MasterWaarde(Categorieen_Table, "Artikelgroep"));
  Zet(ds, "Categorie", MasterWaarde(Categorieen_Table, "Categorienr"));
  Zet(ds, "Publicatiestatus", 1);
}

void TDataMod_Ord::Standaardmaten_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Artikelgroep", 0);
}

void TDataMod_Ord::Fabrikanten_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Minimumafname", 0);
}

void TDataMod_Ord::Artikelreviews_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Tonen", false);
}

void TDataMod_Ord::Artikelprijzen_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "ArtikelNummer", MasterWaarde(Artikels_Table, "Nummer"));
  Zet(ds, "Prijs", 0);
}

void TDataMod_Ord::ArtEcotaxes_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "ArtNummer", MasterWaarde(Artikels_Table, "Nummer"));
  Zet(ds, "Heffing", 0);
}

void TDataMod_Ord::Artikelcombinatie_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Combinatieartikelnr", MasterWaarde(Artikels_Table, "Nummer"));
  Zet(ds, "Bijaantalvan", 1);
  Zet(ds, "Prijs", 1);
}

void TDataMod_Ord::ArtikelenCM_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Volgorde", 0);
}

void TDataMod_Ord::artikelafbbiblio_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "verplicht", false);
}

void TDataMod_Ord::afbbibliobeelden_TableAfterInsert(TDataSet& ds) {
  const TBusyCursor busy;
  Zet(ds, "volgorde", Volgende(Tabel(ds), "volgorde"));
}

void TDataMod_Ord::artikeltag_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Omschrijving", QString());
}

void TDataMod_Ord::attributen_TableAfterInsert(TDataSet& ds) {
  const TBusyCursor busy;
  Zet(ds, "volgorde", Volgende(Tabel(ds), "volgorde"));
  ZetVlaggen(ds, {"filter", "geavzoeken", "vergelijken"}, true);
}

void TDataMod_Ord::attribuutopties_TableAfterInsert(TDataSet& ds) {
  const TBusyCursor busy;
  Zet(ds, "volgorde", Volgende(Tabel(ds), "volgorde"));
}

void TDataMod_Ord::Artfreefieldsdef_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "id", Volgende(Tabel(ds), "id"));
}

void TDataMod_Ord::Artfreefieldsdef_TableBeforePost(TDataSet& ds) {
  NummerOnderSlot(ds, QStringLiteral("id"));
}

void TDataMod_Ord::Status_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Verbergen", false);
}

void TDataMod_Ord::artikeloptieuitsluitingsregel_TableAfterInsert(TDataSet& ds) {
  const TDbValue artikel = MasterWaarde(Artikels_Table, "Nummer");
  const int volgorde = Volgende(Tabel(ds), "Volgorde", QStringLiteral("artikelnr = ?"), {artikel});
  Zet(ds, "Volgorde", volgorde);
  Zet(ds, "Omschrijving", QString::number(volgorde));
}

// Option lists and variants start at the end of their list.
#define BR_OPTIEREGELS(n)                                                     \
  void TDataMod_Ord::Artikeloptieregels##n##_TableAfterInsert(TDataSet& ds) { \
    Zet(ds, "Volgorde", 10000);                                               \
  }
BR_OPTIEREGELS(1)
BR_OPTIEREGELS(2)
BR_OPTIEREGELS(3)
BR_OPTIEREGELS(4)
BR_OPTIEREGELS(5)
BR_OPTIEREGELS(6)
BR_OPTIEREGELS(7)
BR_OPTIEREGELS(8)
BR_OPTIEREGELS(9)
BR_OPTIEREGELS(10)
#undef BR_OPTIEREGELS

void TDataMod_Ord::Artikelvarianten_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Volgorde", 10000);
}

void TDataMod_Ord::CadArtArtikelen_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Prijs", 0);
}

void TDataMod_Ord::CadArtGroep_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Bedrag", 0);
}

void TDataMod_Ord::BTW_TableAfterInsert(TDataSet& ds) {
  // Tariffs are named by number: the next one is one past the highest name
  // that reads as a whole number (names that do not count as 0).
  TMBTable& alle = *BtwNG_Table;
  if (!alle.Active())
    alle.Open();
  alle.Refresh();
  qint64 hoogste = 0;
  for (alle.First(); !alle.Eof(); alle.Next()) {
    bool getal = false;
    const qint64 n = alle.FieldByName(QStringLiteral("Naam")).AsString().trimmed().toLongLong(&getal);
    if (getal && n > hoogste)
      hoogste = n;
  }
  Zet(ds, "Naam", QString::number(hoogste + 1));
  Zet(ds, "Basistarief", false);
}

void TDataMod_Ord::Valuta_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Land", QString());
  Zet(ds, "Valuta", QString());
  ZetVlaggen(ds, {"Basisvaluta", "OpnemenInWebshop", "EUland", "huisnummertonen"}, false);
}

void TDataMod_Ord::Kortingsbonnen_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Artikelnr", MaakAdministratiefArtikel(WoordSnelVertalen(QStringLiteral("Kortingsbon"))));
}

void TDataMod_Ord::kortingsbonart_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "bonnr", MasterWaarde(Kortingsbonnen_Table, "Nummer"));
}

void TDataMod_Ord::kortingsboncust_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "bonnr", MasterWaarde(Kortingsbonnen_Table, "Nummer"));
}

void TDataMod_Ord::Kortingschema_TableNewRecord(TDataSet& ds) {
  Zet(ds, "Naam", QStringLiteral("-"));
}

void TDataMod_Ord::Kortingschema_TableAfterInsert(TDataSet& ds) {
  // A schema starts with one rule, which needs the schema's number.
  ds.Post();
  if (!Kortingschemaregels_Table->Active())
    Kortingschemaregels_Table->Open();
  Kortingschemaregels_Table->Insert();
}

void TDataMod_Ord::Kortingschemaregels_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Van", 1);
  Zet(ds, "Tm", 999999999);
  Zet(ds, "Korting", 0);
}

// --- shop, till and payments ------------------------------------------------------------------

void TDataMod_Ord::KassaHoofdcassieres_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "aangemaaktdoor", LoggedInEmployeeName);
  Zet(ds, "aanmaakdatum", QDateTime::currentDateTime());
}

void TDataMod_Ord::Standaardcoupures_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "volgorde", 1000);
}

void TDataMod_Ord::Kassabetalingen_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Volgorde", Volgende(Tabel(ds), "Volgorde"));
}

void TDataMod_Ord::Ftpprofielen_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "secure", true);
  Zet(ds, "port", 22);
  Zet(ds, "passive", true);
  Zet(ds, "authentication", 0);
}

void TDataMod_Ord::Slider_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "volgorde", Volgende(Tabel(ds), "volgorde"));
}

void TDataMod_Ord::Highlightblocks_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "volgorde", Volgende(Tabel(ds), "volgorde"));
}

void TDataMod_Ord::Betalingswijzen_TableNewRecord(TDataSet& ds) {
  Zet(ds, "OpnemenInWebShop", true);
  Zet(ds, "Betalingssysteem", false);
}

void TDataMod_Ord::Betalingswijzen_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Rembours", false);
  ZetVlaggen(ds, {"Allelanden", "Afwafleveradres", "Allebezorgvormen"}, true);
  Zet(ds, "volgorde", Volgende(Tabel(ds), "volgorde"));
}

void TDataMod_Ord::BezorgVorm_TableNewRecord(TDataSet& ds) {
  Zet(ds, "OpnemenInWebShop", true);
}

void TDataMod_Ord::BezorgVorm_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Rembours", false);
  Zet(ds, "Allelanden", true);
  Zet(ds, "TNTParcelware", false);
  // Delivery methods take their place after the last payment method.
  Zet(ds, "volgorde", Volgende(Tabel(*Betalingswijzen_Table), "volgorde"));
}

void TDataMod_Ord::Betalingssystemen_TableAfterInsert(TDataSet& ds) {
  // Systems of our own are numbered from 1000, above the supplied ones.
  const TDbValue hoogste = OpzoekWaarde(QStringLiteral("SELECT MAX(Nummer) FROM %1 WHERE Nummer > 999").arg(Tabel(ds)));
  const int nummer = hoogste.IsNull() ? 1000 : static_cast<int>(hoogste.ToInt64()) + 1;
  Zet(ds, "Nummer", nummer);
  Zet(ds, "Naam", QString::number(nummer));
  Zet(ds, "Codeblock", StandaardBetaalformulier());
}

void TDataMod_Ord::CatalogusPaginas_TableAfterInsert(TDataSet& ds) {
  CatalogusPaginas_TableZetStartWaardes(ds);
}

void TDataMod_Ord::CatalogusPgnForm_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Volgorde", 100000);
  ZetVlaggen(ds, {"Verplicht", "Geselecteerd"}, false);
  Zet(ds, "Type", 3);
  Zet(ds, "AantalKarakters", 20);
  Zet(ds, "HoogteInTekens", 4);
}

void TDataMod_Ord::Autoactions_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Volgorde", Volgende(Tabel(ds), "Volgorde"));
}

// --- kitchen -------------------------------------------------------------------------------

void TDataMod_Ord::kel_alternativelabels_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Volgorde", Volgende(Tabel(ds), "Volgorde"));
}

void TDataMod_Ord::kel_gangtypes_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Volgorde", Volgende(Tabel(ds), "Volgorde"));
}

void TDataMod_Ord::kel_onderdeellabels_TableAfterInsert(TDataSet& ds) {
  Zet(ds, "Volgorde", Volgende(Tabel(ds), "Volgorde"));
}

// A detail row needs its master's number: a master still being edited is
// posted first.
#define BR_MASTER_EERST(detail, master, veld, masterveld)      \
  void TDataMod_Ord::detail##_TableBeforeInsert(TDataSet&) {   \
    if (InBewerking(*master##_Table))                          \
      master##_Table->Post();                                  \
  }                                                            \
  void TDataMod_Ord::detail##_TableAfterInsert(TDataSet& ds) { \
    Zet(ds, veld, MasterWaarde(master##_Table, masterveld));   \
  }
BR_MASTER_EERST(kel_ingredientenbiebporties, kel_ingredientenbieb, "ingredientnr", "ingredientnr")
BR_MASTER_EERST(kel_menuartikellabelingredienten, kel_menuartikellabels, "menuartikellabelnr", "menuartikellabelnr")
BR_MASTER_EERST(kel_menuartikellabels, kel_menuartikelen, "menuartikelnr", "menuartikelnr")
BR_MASTER_EERST(kel_menuonderdelen, kel_menu, "menunr", "menunr")
BR_MASTER_EERST(assortuitslarts, assortimentsuitsluiting, "assortnr", "nummer")
#undef BR_MASTER_EERST

}  // namespace brevanto
