/*
 * Decides whether a record may be deleted and clears away the rows and files that depend on it.
 * One static table of rules gives, per kind of record, the queries that refuse the deletion and
 * the statements that clean up; articles, purchase handlings and statuses take a path of their
 * own. VerwijderControleUitvoeren starts the transaction, reads the key, runs the checks and
 * reports the outcome; the record's own row is not deleted here. Refreshing datasets and removing
 * files cannot be rolled back, so they are handed to NaVerwijderen to run after the commit.
 */
#include "data/maintenance/U_VerwijderControles.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/maintenance/U_VerwijderRonde.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "shell/services/U_CentralModule.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMultiHash>
#include <QRegularExpression>
#include <QSet>

namespace brevanto {

namespace {

using S = tItemsToDelete;

// One statement of a check or a cascade: every "?" is a key value, the key's
// fields taken in turn (a key of two fields binds name, iso, name, iso, ...).
struct rSql {
  // The text is extended and counted elsewhere. Gevonden puts a limit behind a check, so a check
  // carries none itself, and Waarden counts the question marks, so one inside a quoted literal
  // would be taken for a parameter.
  const char* sql;
  bool alsTekst = false;  // the key is compared as text
};

// Regels() fills the fields by position, so their order is part of the table's format. The kinds
// with a function of their own need a row here as well: without one Regel() finds nothing, and the
// deletion passes unchecked before that function is reached.
struct rRegel {
  S soort;
  const char* component;  // the kind's own component
  const char* tabel;      // its table: a row of another table is only asked about
  const char* sleutel;    // the key's fields, ";"-separated
  int nietGevonden;       // the message when the row is gone already; 0: not looked up
  QList<rSql> weigeren;   // "SELECT 1 ..." statements: a row found refuses with 7001
  QList<rSql> cascade;    // run in order when the record may go
  QStringList verversen;  // components that show rows of the cascade
};

// StatusControle and InkoophandelingControle answer with it too, so a record in use gives the same
// message by either path.
constexpr int kInGebruik = 7001;
// For an article that a delivery or payment method names; ArtikelControle tests this after the
// sales and purchases.
constexpr int kKostenartikel = 7002;

// clang-format off
const QList<rRegel>& Regels() {
  // Within a cascade the order counts where a statement finds its rows through another table. For
  // highlightblocksets the language rows look up their numbers in highlightblocks, so they go
  // before the blocks; the other way round the lookup would come back empty and the language rows
  // would stay behind. In the checks an empty column matches nothing: a sales line whose
  // AantalGeleverd is NULL does not satisfy "<> 0" and so does not refuse.
  static const QList<rRegel> regels{
    {S::Klanten, "Klanten_Table", "Klanten", "Nummer", 7005,
     {{"SELECT 1 FROM Verkoophandelingen WHERE Klantnr = ?"}},
     {{"DELETE FROM Klantcriteria WHERE KlantNummer = ?"},
      {"DELETE FROM klantaccountlinks WHERE klantnr = ?"},
      {"DELETE FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = ?"},
      {"DELETE FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ?"},
      {"DELETE FROM Bestanden WHERE DataSource = 1 AND Code = ?", true}},
     {"Klantcriteria_Table", "klantaccountlinks_Table", "Contactpersonen_Table", "Adressen_Table"}},
    {S::Verkoophandelingen, "Verkoophandelingen_Table", "Verkoophandelingen", "Nummer", 7004,
     {{"SELECT 1 FROM Verkoop WHERE Verkoophandelingnr = ?"},
      {"SELECT 1 FROM Verkoophandelingen WHERE Nummer = ? AND Factuurnummer IS NOT NULL AND Factuurnummer <> 0"},
      {"SELECT 1 FROM Factuur WHERE Verkoophandelingnr = ?"}},
     {{"DELETE FROM verkoophexport WHERE verkoophandelingnr = ?"}}, {}},
    {S::Inkoophandelingen, "Inkoophandelingen_Table", "Inkoophandelingen", "Nummer", 7004, {}, {}, {}},
    {S::Verkoop, "Verkoop_Table", "Verkoop", "Nummer", 7003,
     {{"SELECT 1 FROM Verkoop WHERE Nummer = ? AND AantalGeleverd <> 0"}}, {}, {}},
    {S::Inkoop, "Inkoop_Table", "Inkoop", "Nummer", 7003,
     {{"SELECT 1 FROM Inkoop WHERE Nummer = ? AND AantalGeleverd <> 0"}}, {}, {}},
    {S::Leveranciers, "Leveranciers_Table", "Leveranciers", "Nummer", 7006,
     {{"SELECT 1 FROM Inkoophandelingen WHERE Leveranciersnr = ?"}}, {}, {}},
    {S::Artikels, "Artikels_Table", "Artikels", "Nummer", 0, {}, {}, {}},
    {S::Artikelgroepen, "ArtikelGroepen_Table", "Artikelgroepen", "Artikelgroepnr", 0,
     {{"SELECT 1 FROM Artikels WHERE Artikelgroep = ?"}, {"SELECT 1 FROM Categorieen WHERE Artikelgroep = ?"}},
     {{"DELETE FROM ArtikelgroepenTalen WHERE Artikelgroepnr = ?"}}, {"ArtikelgroepenTalen_Table"}},
    {S::Kortingsvormen, "Kortingsvormen_Table", "Kortingsvormen", "Naam", 0,
     {{"SELECT 1 FROM Klanten WHERE Kortingsvorm = ?"}}, {}, {}},
    {S::Standaardmaten, "Standaardmaten_Table", "Standaardmaten", "Maat", 0,
     {{"SELECT 1 FROM Artikels WHERE Maat = ?"}}, {}, {}},
    {S::Betalingstermijnen, "Betalingstermijnen_Table", "Betalingstermijnen", "Nummer", 0,
     {{"SELECT 1 FROM Verkoophandelingen WHERE Betalingstermijnnr = ?"}}, {}, {}},
    {S::Bezorgvormen, "BezorgVorm_Table", "Bezorgvormen", "VormID", 0,
     {{"SELECT 1 FROM Verkoophandelingen WHERE Bezorgvormnr = ?"}},
     {{"DELETE FROM BezorgvormenTalen WHERE VormID = ?"},
      {"DELETE FROM Bezorgvlandsel WHERE VormID = ?"},
      {"DELETE FROM Artikelbezorgvuitsl WHERE Bezorgvormnr = ?"}},
     {"BezorgvormenTalen_Table", "Bezorgvlandsel_Table"}},
    {S::BTW, "BTW_Table", "BTW", "Naam", 0,
     {{"SELECT 1 FROM Artikelgroepen WHERE StandaardBTW = ?"},
      {"SELECT 1 FROM Artikels WHERE BTWTarief = ?"},
      {"SELECT 1 FROM Factuurartikel WHERE BTWNaam = ?"},
      {"SELECT 1 FROM Verkoop WHERE btwnaam = ?"}},
     {{"DELETE FROM btwperland WHERE btwnaam = ?"}}, {"btwperland_Table"}},
    {S::BTWperland, "btwperland_Table", "btwperland", "btwnaam;iso", 0,
     {{"SELECT 1 FROM Factuurartikel WHERE BTWNaam = ? AND btwiso = ?"},
      {"SELECT 1 FROM Verkoop WHERE btwnaam = ? AND btwiso = ?"}}, {}, {}},
    {S::Categorieen, "Categorieen_Table", "Categorieen", "Categorienr", 0,
     {{"SELECT 1 FROM Artikels WHERE Categorie = ?"}, {"SELECT 1 FROM Subcategorieen WHERE Categorie = ?"}},
     {{"DELETE FROM CategorieenTalen WHERE Categorienr = ?"}}, {"CategorieenTalen_Table"}},
    {S::SubCategorieen, "Subcategorieen_Table", "Subcategorieen", "Subcategorienr", 0,
     {{"SELECT 1 FROM Artikels WHERE Subcategorie = ?"}},
     {{"DELETE FROM SubcategorieenTalen WHERE Subcategorienr = ?"}}, {"SubcategorieenTalen_Table"}},
    {S::Prijssoort, "Prijssoort_Table", "Prijssoort", "Nummer", 0, {},
     {{"DELETE FROM Artikelprijzen WHERE Prijssoortnummer = ?"},
      {"UPDATE Klanten SET Prijssoort = NULL WHERE Prijssoort = ?"}},
     {"Artikelprijzen_Table"}},
    {S::TaakType, "TaakType_Table", "Taaktype", "Nummer", 0, {{"SELECT 1 FROM Taken WHERE Type = ?"}}, {}, {}},
    {S::TaakStatus, "TaakStatus_Table", "Taakstatus", "Nummer", 0, {{"SELECT 1 FROM Taken WHERE Status = ?"}}, {}, {}},
    {S::DocumentenBijz, "DocumentenBijz_Table", "DocumentenBijz", "Nummer", 0,
     {{"SELECT 1 FROM Klanten WHERE Fact = ? OR Factcopy = ? OR Factherinnering = ? OR FactIntra = ? "
       "OR FactcopyIntra = ? OR FactherinneringIntra = ?"}}, {}, {}},
    {S::Betalingswijzen, "Betalingswijzen_Table", "Betalingswijzen", "Nummer", 0,
     {{"SELECT 1 FROM Verkoophandelingen WHERE Betalingswijzenr = ?"}}, {}, {}},
    {S::Kortingschema, "Kortingschema_Table", "Kortingschema", "Nummer", 0,
     {{"SELECT 1 FROM Artikels WHERE Kortingschema = ?"}}, {}, {}},
    {S::Kassas, "Kassas_Table", "Kassas", "Nummer", 0,
     {{"SELECT 1 FROM Verkoophandelingen WHERE Kassanummer = ?"}, {"SELECT 1 FROM Verkoopbetalingen WHERE Kassanr = ?"}},
     {}, {}},
    {S::Kassabetalingen, "Kassabetalingen_Table", "kassabetalingen", "Nummer", 0,
     {{"SELECT 1 FROM Verkoopbetalingen WHERE Kassabetalingnr = ?"}}, {}, {}},
    {S::Grootboeknummers, "Grootboeknummers_Table", "Grootboeknummers", "Nummer", 0,
     {{"SELECT 1 FROM Artikels WHERE Grootboeknummer = ?", true},
      // A tariff's country row books on it: the export would name an account
      // the list no longer has.
      {"SELECT 1 FROM btwperland WHERE grootboeknummer = ?", true}}, {}, {}},
    {S::Beschikbaarheid, "Beschikbaarheid_Table", "Beschikbaarheid", "Nummer", 0,
     {{"SELECT 1 FROM Artikels WHERE Beschikbaarheid = ?"}},
     {{"DELETE FROM BeschikbaarheidTalen WHERE Nummer = ?"}}, {"BeschikbaarheidTalen_Table"}},
    {S::Hoofdlocatie, "Hoofdlocatie_Table", "Hoofdlocatie", "Hoofdlocatienr", 0,
     {{"SELECT 1 FROM Locatie WHERE Hoofdlocatienr = ?"}}, {}, {}},
    {S::Documentteksten, "Docteksten_Table", "Docteksten", "Nummer", 0,
     {{"SELECT 1 FROM Klanten WHERE Verkoopdocvoetnoot = ?"}}, {}, {}},
    {S::Adressen, "Adressen_Table", "Adressen", "Nummer", 0,
     {{"SELECT 1 FROM Adressen WHERE Nummer = ? AND Adrestype = 'F'"},
      {"SELECT 1 FROM Contactpersonen WHERE Adres = ?"},
      {"SELECT 1 FROM Verkoophandelingen WHERE Postadresnr = ? OR Afleveradresnr = ?"}}, {}, {}},
    {S::Contactpersonen, "Contactpersonen_Table", "Contactpersonen", "Nummer", 0,
     {{"SELECT 1 FROM Verkoophandelingen WHERE Postcontactnr = ? OR Aflevercontactnr = ?"}}, {}, {}},
    {S::Status, "Status_Table", "Status", "Nummer", 0,
     {{"SELECT 1 FROM Verkoophandelingen WHERE Status = ?"}}, {}, {}},
    {S::CatalogusPgnForm, "CatalogusPgnForm_Table", "CatalogusPgnForm", "Nummer", 0, {},
     {{"DELETE FROM CatalogusPgnFormTalen WHERE Nummer = ?"}}, {"CatalogusPgnFormTalen_Table"}},
    {S::Kortingsbonnen, "Kortingsbonnen_Table", "Kortingsbonnen", "Nummer", 0, {},
     {{"DELETE FROM kortingsbonart WHERE bonnr = ?"}, {"DELETE FROM kortingsboncust WHERE bonnr = ?"}},
     {"kortingsbonart_Table", "kortingsboncust_Table"}},
    {S::KlantenVrijeveldenDef, "KlantenVrijeveldenDef_Table", "KlantenVrijeveldenDef", "Nummer", 0, {},
     {{"DELETE FROM KlantenVrijevelden WHERE Vrijveldnr = ?"}}, {"KlantenVrijevelden_Table"}},
    {S::EcoTaxes, "Ecotaxes_Table", "Ecotaxes", "Nummer", 0,
     {{"SELECT 1 FROM ArtEcotaxes WHERE Ecotaxesnummer = ?"}}, {}, {}},
    {S::CadArtGroep, "CadArtGroep_Table", "Cadartgroep", "Nummer", 0, {},
     {{"DELETE FROM Cadartartikelen WHERE Groepnummer = ?"}}, {"CadArtArtikelen_Table"}},
    {S::Fabrikant, "Fabrikanten_Table", "fabrikanten", "Nummer", 0,
     {{"SELECT 1 FROM Artikels WHERE Fabrikant = ?"}}, {}, {}},
    // The duplicate's catalogue blocks with their language rows, the
    // highlight sets of its shop with their blocks, and its shop prices.
    {S::Catduplicates, "Catduplicates_Table", "Catduplicates", "Nummer", 0, {},
     {{"DELETE FROM CatalogusBlokkenTalen WHERE Nummer IN (SELECT Nummer FROM Catalogusblokken WHERE Catduplicate = ?)"},
      {"DELETE FROM Catalogusblokken WHERE Catduplicate = ?"},
      {"DELETE FROM highlightblockstalen WHERE hbnummer IN (SELECT b.nummer FROM highlightblocks b "
       "INNER JOIN highlightblocksets s ON s.id = b.setid INNER JOIN Catduplicates d ON d.Intnr = s.multishopid "
       "WHERE d.Nummer = ?)"},
      {"DELETE FROM highlightblocks WHERE setid IN (SELECT s.id FROM highlightblocksets s "
       "INNER JOIN Catduplicates d ON d.Intnr = s.multishopid WHERE d.Nummer = ?)"},
      {"DELETE FROM highlightblocksets WHERE multishopid IN (SELECT Intnr FROM Catduplicates WHERE Nummer = ? "
       "AND Intnr IS NOT NULL)"},
      {"DELETE FROM artikelmultishopprijs WHERE multishopnr = ?"}},
     {"Catalogusblokken_Table", "CatalogusblokkenTalen_Table", "Highlightblocksets_Table", "artikelmultishopprijs_Table"}},
    {S::Attribuutopties, "attribuutopties_Table", "attribuutopties", "nummer", 0,
     {{"SELECT 1 FROM artattributen WHERE attrnr = ?"}},
     {{"DELETE FROM attribuutoptiestalen WHERE attribuutoptienr = ?"}}, {"attribuutoptiestalen_Table"}},
    {S::Attributen, "attributen_Table", "attributen", "nummer", 0,
     {{"SELECT 1 FROM attribuutopties WHERE attribuutnr = ?"}},
     {{"DELETE FROM attributentalen WHERE attribuutnr = ?"}}, {"attributentalen_Table"}},
    {S::afbbiblio, "afbbiblio_Table", "afbbiblio", "nummer", 0,
     {{"SELECT 1 FROM artikelafbbiblio WHERE biebnr = ?"}}, {}, {}},
    {S::afbbibliobeelden, "afbbibliobeelden_Table", "afbbibliobeelden", "nummer", 0, {},
     {{"DELETE FROM afbbibliobeeldentalen WHERE nummer = ?"}}, {"afbbibliobeeldentalen_Table"}},
    {S::artikelafbbiblio, "artikelafbbiblio_Table", "artikelafbbiblio", "nummer", 0, {},
     {{"DELETE FROM artikelafbbibliotalen WHERE nummer = ?"}}, {"artikelafbbibliotalen_Table"}},
    {S::artikeltag, "artikeltag_Table", "artikeltag", "nummer", 0,
     {{"SELECT 1 FROM artikelartikeltag WHERE tagnr = ?"}},
     {{"DELETE FROM artikeltagtalen WHERE nummer = ?"}}, {"artikeltagtalen_Table"}},
    {S::assortimentsuitsluiting, "assortimentsuitsluiting_Table", "assortimentsuitsluiting", "nummer", 0,
     {{"SELECT 1 FROM assortuitslarts WHERE assortnr = ?"}, {"SELECT 1 FROM Klanten WHERE assortimentsuitsluiting = ?"}},
     {}, {}},
    {S::Bezorgtermijnen, "Bezorgtermijnen_Table", "bezorgtermijnen", "nummer", 0,
     {{"SELECT 1 FROM Artikels WHERE bezorgtermijnnr = ?"}}, {}, {}},
    {S::kel_gangtypes, "kel_gangtypes_Table", "kel_gangtypes", "gangtypenr", 0,
     {{"SELECT 1 FROM kel_menuonderdelen WHERE gangtypenr = ?"}}, {}, {}},
    {S::kel_ingredientenbieb, "kel_ingredientenbieb_Table", "kel_ingredientenbieb", "ingredientnr", 0,
     {{"SELECT 1 FROM kel_menuartikellabelingredienten WHERE ingredientnr = ?"}}, {}, {}},
    {S::kel_menuartikelen, "kel_menuartikelen_Table", "kel_menuartikelen", "menuartikelnr", 0,
     {{"SELECT 1 FROM kel_menuonderdelen WHERE menuartikelnr = ?"}}, {}, {}},
    {S::kel_menuartikellabels, "kel_menuartikellabels_Table", "kel_menuartikellabels", "menuartikellabelnr", 0,
     {{"SELECT 1 FROM kel_menuartikellabelingredienten WHERE menuartikellabelnr = ?"}}, {}, {}},
    {S::kel_menu, "kel_menu_Table", "kel_menu", "menunr", 0,
     {{"SELECT 1 FROM kel_menusperdag WHERE menunr = ?"}}, {}, {}},
    {S::kel_onderdeellabels, "kel_onderdeellabels_Table", "kel_onderdeellabels", "onderdeellabelnr", 0,
     {{"SELECT 1 FROM kel_menuartikellabels WHERE onderdeellabelnr = ?"}}, {}, {}},
    {S::kel_alternativelabels, "kel_alternativelabels_Table", "kel_alternativelabels", "alternativelabelnr", 0,
     {{"SELECT 1 FROM kel_menuartikellabelingredienten WHERE alternativelabelnr = ?"}}, {}, {}},
    {S::highlightblocksets, "Highlightblocksets_Table", "highlightblocksets", "id", 0, {},
     {{"DELETE FROM highlightblockstalen WHERE hbnummer IN (SELECT nummer FROM highlightblocks WHERE setid = ?)"},
      {"DELETE FROM highlightblocks WHERE setid = ?"}},
     {"Highlightblocks_Table", "HighlightblocksTalen_Table"}},
    {S::highlightblocks, "Highlightblocks_Table", "highlightblocks", "nummer", 0, {},
     {{"DELETE FROM highlightblockstalen WHERE hbnummer = ?"}}, {"HighlightblocksTalen_Table"}},
    {S::Standaardcoupures, "Standaardcoupures_Table", "standaardcoupures", "nummer", 0,
     {{"SELECT 1 FROM kassadagverslagregels WHERE coupurenummer = ?"}}, {}, {}},
    {S::Kassadagverslag, "Kassadagverslag_Table", "kassadagverslag", "nummer", 0, {},
     {{"DELETE FROM kassadagverslagregels WHERE dagverslagnummer = ?"}}, {"Kassadagverslagregels_Table"}},
    {S::Emailcampagne, "Emailcampagne_Table", "emailcampagne", "nummer", 0,
     {{"SELECT 1 FROM Artikels WHERE emailcampagne = ?"}}, {}, {}},
    {S::Orderpattern, "Orderpattern_Table", "orderpattern", "id", 0,
     {{"SELECT 1 FROM orderpatternitems WHERE orderpatternid = ?"}}, {}, {}},
    {S::Orderpatternitems, "Orderpatternitems_Table", "orderpatternitems", "id", 0,
     {{"SELECT 1 FROM orderpatternitemarticles WHERE orderpatternitemid = ?"}}, {}, {}},
    {S::itdArtfreefieldsdef, "Artfreefieldsdef_Table", "artfreefieldsdef", "id", 0,
     {{"SELECT 1 FROM artfreefields WHERE affdid = ? AND description IS NOT NULL AND description <> ''"}}, {}, {}},
  };
  return regels;
}
// clang-format on

const rRegel* Regel(S soort) {
  // Built once, on the first call. The hash holds pointers into the static list of Regels(), which
  // stay valid because that list is not changed after its construction. A kind listed twice would
  // silently keep its last row, and a kind that is not listed gives a null pointer, which the
  // callers take as "no check".
  static const QHash<int, const rRegel*> perSoort = [] {
    QHash<int, const rRegel*> h;
    for (const rRegel& r : Regels())
      h.insert(static_cast<int>(r.soort), &r);
    return h;
  }();
  return perSoort.value(static_cast<int>(soort));
}

// The statement's values: the key's fields in turn, once for every "?".
QList<TDbValue> Waarden(const rSql& sql, const QList<TDbValue>& sleutel) {
  // The number of values follows the statement, not the key. An address with number 7 gives the
  // check on "Postadresnr = ? OR Afleveradresnr = ?" the values 7, 7; a tariff's country row with
  // its two fields gives a statement with two marks the name and then the iso. The remainder of i
  // by the key's size starts the key again when it runs out, and the test for an empty key
  // prevents a division by zero there.
  QList<TDbValue> waarden;
  const int aantal = static_cast<int>(QString::fromLatin1(sql.sql).count(QLatin1Char('?')));
  for (int i = 0; i < aantal && !sleutel.isEmpty(); ++i) {
    const TDbValue& v = sleutel.at(i % sleutel.size());
    // The ledger checks set alsTekst, so the number is bound as text there. A null key stays null
    // instead of becoming an empty text: a comparison with null finds no row, whereas an empty
    // text could match rows that hold one.
    waarden << (sql.alsTekst && !v.IsNull() ? TDbValue(v.ToText()) : v);
  }
  return waarden;
}

// Whether some row answers the check; the first one is enough.
bool Gevonden(TDbConnection& db, const rSql& sql, const QList<TDbValue>& sleutel) {
  // The limit is glued on after a space, so a check must end in its condition, without a semicolon
  // or an ordering that has to come after a limit.
  return !db.Execute(QString::fromLatin1(sql.sql) + QStringLiteral(" LIMIT 1"), Waarden(sql, sleutel)).rows.empty();
}

// How many rows went is not looked at: a record without dependent rows passes through its cascade
// in the same way as one with many.
void Uitvoeren(TDbConnection& db, const rSql& sql, const QList<TDbValue>& sleutel) {
  db.Execute(QString::fromLatin1(sql.sql), Waarden(sql, sleutel));
}

// The components that show rows of a cascade read again once it committed.
void NaCommitVerversen(const QStringList& componenten) {
  // Returning here keeps a kind without dependent components from registering work that would do
  // nothing.
  if (componenten.isEmpty())
    return;
  // The names are captured by value because the work runs later, when the caller's list may be
  // gone. The data module and its components are looked up at that moment as well, not now, so a
  // module that has been closed in between is noticed instead of being reached through an old
  // pointer.
  NaVerwijderen([componenten] {
    if (DataMod_Ord == nullptr)
      return;
    for (const QString& naam : componenten) {
      // A name without a component and a closed dataset are passed over. So is a dataset that is
      // being edited or inserted into: only one in browse state is read again, so that a refresh
      // does not come in the middle of somebody's input.
      TDataSet* ds = DataMod_Ord->Component(naam);
      if (ds != nullptr && ds->Active() && (ds->State() == dsBrowse))
        ds->Refresh();
    }
  });
}

// Used when the caller names no dataset. A null result, without an open data module for instance,
// makes VerwijderControleUitvoeren return before it starts a transaction.
TDataSet* KindComponent(const rRegel& regel) {
  return DataMod_Ord != nullptr ? DataMod_Ord->Component(QString::fromLatin1(regel.component)) : nullptr;
}

// Whether the dataset is a component on the kind's own table: a table that
// borrows the guard of another kind is only asked about.
bool OpEigenTabel(const TDataSet& ds, const rRegel& regel) {
  // The cast fails for a dataset that is not a TDbTable, such as a query, and that counts as not
  // the kind's own table. Names are compared without regard to case, so "Fabrikanten" and
  // "fabrikanten" are the same table.
  const auto* tabel = dynamic_cast<const TDbTable*>(&ds);
  return tabel != nullptr && tabel->TableName().compare(QString::fromLatin1(regel.tabel), Qt::CaseInsensitive) == 0;
}

// Reads the values from the dataset's current row, so it has to run while the cursor is still on
// the record to be deleted. Splitting "btwnaam;iso" gives the name first and the iso second, and
// that order has to agree with the question marks of the rule's statements, since the values are
// bound by position.
QList<TDbValue> Sleutel(const TDataSet& ds, const rRegel& regel) {
  QList<TDbValue> sleutel;
  for (const QString& veld : QString::fromLatin1(regel.sleutel).split(QLatin1Char(';')))
    sleutel << ds.FieldByName(veld).Value();
  return sleutel;
}

// Asks the database itself, because the dataset may still show a row that another workstation has
// deleted. Only the key's first field is compared; that is enough here, as the kinds with a
// message number all have the single field "Nummer" as their key. A row that is still there makes
// the function return without any effect.
void NietGevondenMelden(TDbConnection& db, const rRegel& regel, const QList<TDbValue>& sleutel, const QString& titel) {
  const QString veld = QString::fromLatin1(regel.sleutel).section(QLatin1Char(';'), 0, 0);
  // Table and column names cannot be bound as parameters, so they are put into the text. They come
  // from the fixed rules above; the key value itself is bound.
  const QString sql =
      QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(QString::fromLatin1(regel.tabel), veld);
  if (!db.Execute(sql, {sleutel.value(0)}).rows.empty())
    return;
  ShowMessageDialog(titel, regel.nietGevonden, QString(), QString(), kMsgInformatie);
  VerwijderRijAlWeg();
}

// --- the kinds with rules of their own ---------------------------------------------------

// The status a sale gets when it is emptied may not go, and neither may one
// that a sale has.
rVerwijderUitkomst StatusControle(TDbConnection& db, const QList<TDbValue>& sleutel) {
  // The setting is compared before the sales are searched, because a status can be the configured
  // one while no sale has it yet. With the setting at 4, status 4 is refused even in an
  // administration without sales. A null key is left out of the comparison, so that it is not read
  // as a number that might equal the setting.
  const int ingesteld = GetSales_Common_StateOnEmptySales();
  if (!sleutel.value(0).IsNull() && sleutel.value(0).ToInt64() == ingesteld)
    return {vuGeweigerd, kInGebruik};
  if (Gevonden(db, {"SELECT 1 FROM Verkoophandelingen WHERE Status = ?"}, sleutel))
    return {vuGeweigerd, kInGebruik};
  return {};
}

// A purchase handling goes with its lines, each checked and deleted through
// the lines' component in turn; the first line that must stay keeps all.
rVerwijderUitkomst InkoophandelingControle(TDbConnection& db, TDataSet& handeling) {
  // Both early returns below let the handling go without touching lines. The second one matters
  // most: with another dataset on handlings, the lines' component would be showing the lines of a
  // different handling, and those would be deleted.
  TDataSet* regels = DataMod_Ord != nullptr ? DataMod_Ord->Component(QStringLiteral("Inkoop_Table")) : nullptr;
  if (regels == nullptr)
    return {};
  // The lines' component shows the lines of its master, the handling's
  // main component, which is the only one bound to this guard.
  if (DataMod_Ord->Component(QStringLiteral("Inkoophandelingen_Table")) != &handeling)
    return {};
  // The component may be closed when no window shows the lines. It is opened here so that the loop
  // sees them, and the loop tests Active again in case it did not open.
  if (!regels->Active())
    regels->Open();
  while (regels->Active() && !regels->IsEmpty()) {
    regels->First();
    // Only the number is taken from the dataset; the delivered quantity is asked of the table, so
    // that a delivery booked since the lines were read still counts.
    const TDbValue regel = regels->FieldByName(QStringLiteral("Nummer")).Value();
    if (Gevonden(db, {"SELECT 1 FROM Inkoop WHERE Nummer = ? AND AantalGeleverd <> 0"}, {regel}))
      return {vuGeweigerd, kInGebruik};
    regels->Delete();
  }
  return {};
}

// --- what goes with an article --------------------------------------------------------

// The rows of an article that nothing references, before its option lines.
const QList<rSql>& ArtikelAanhangVoor() {
  // Each statement has one question mark and receives the article number. ArtikelControle runs
  // this list first, then the numbered option tables, then ArtikelAanhangNa().
  static const QList<rSql> sql{{"DELETE FROM Criteria WHERE ArtikelNummer = ?"},
                               {"DELETE FROM Artikelprijzen WHERE ArtikelNummer = ?"},
                               {"DELETE FROM Artikelentalen WHERE Artikelnummer = ?"}};
  return sql;
}

// And after them: its own child rows and its entries in the lists of other
// records. Sales, purchase and invoice lines and the stock log are never
// among them: an article they name is archived instead. Variant articles
// of a deleted mother stay, as articles of their own.
const QList<rSql>& ArtikelAanhangNa() {
  // The conditions and options of an exclusion rule are found through
  // artikeloptieuitsluitingsregel, so both are deleted before the rules themselves. Statements
  // with two question marks get the article number twice, because the article can stand on either
  // side of the link: as main or detail article, as variant or mother, as base or combined
  // article. A new table that refers to articles belongs in this list, and its component in
  // ArtikelComponenten().
  static const QList<rSql> sql{{"DELETE FROM Artikeldatumtijd WHERE Artikelnr = ?"},
                               {"DELETE FROM ArtikeldatumtijdTalen WHERE Artikelnr = ?"},
                               {"DELETE FROM Artikelencm WHERE Detailartikelnr = ? OR Masterartikelnr = ?"},
                               {"DELETE FROM Artikels WHERE Snelkoppeling = ?"},
                               {"DELETE FROM artikeloptievarianten2 WHERE variantartikelnr = ? OR artikelnr = ?"},
                               {"DELETE FROM Artikelvarianten WHERE Variant = ? OR Artikel = ?"},
                               {"DELETE FROM artsmengstlddeellevrng WHERE basisartnr = ? OR samenartnr = ?"},
                               {"DELETE FROM artikelmultishopprijs WHERE artikelnr = ?"},
                               {"DELETE FROM artikelzoekindex WHERE artikelnr = ?"},
                               {"DELETE FROM artfreefields WHERE artid = ?"},
                               {"DELETE FROM Artikellightbox WHERE Artikelnr = ?"},
                               {"DELETE FROM artattributen WHERE artnr = ?"},
                               {"DELETE FROM artikelartikeltag WHERE artnr = ?"},
                               {"DELETE FROM artikeloptieuitsluitingconditie WHERE uitsluitnr IN "
                                "(SELECT nummer FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?)"},
                               {"DELETE FROM artikeloptieuitsluitingoptie WHERE uitsluitnr IN "
                                "(SELECT nummer FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?)"},
                               {"DELETE FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?"},
                               {"DELETE FROM artikelafbbibliotalen WHERE artikelnr = ?"},
                               {"DELETE FROM artikelafbbiblio WHERE artikelnr = ?"},
                               {"DELETE FROM Artikelbezorgvuitsl WHERE Artikelnr = ?"},
                               {"DELETE FROM artikelbetaalwuitsl WHERE artikelnr = ?"},
                               {"DELETE FROM Artikelleveranciers WHERE Artikelnr = ?"},
                               {"DELETE FROM Artikelbarcodes WHERE Artikelnr = ?"},
                               {"DELETE FROM ArtEcotaxes WHERE Artnummer = ?"},
                               {"DELETE FROM Artcomb WHERE Basisartikelnr = ? OR Combinatieartikelnr = ?"},
                               {"DELETE FROM Artikelextradoc WHERE Artikelnr = ?"},
                               {"DELETE FROM Artikelreviews WHERE Artikelnr = ?"},
                               {"DELETE FROM Artduplicates WHERE ArtNummer = ?"},
                               {"DELETE FROM artikelvoorraad WHERE artikelnr = ?"},
                               {"DELETE FROM Kortingsbonart WHERE artikelnr = ?"},
                               {"DELETE FROM Cadartartikelen WHERE Artikelnr = ?"},
                               {"DELETE FROM assortuitslarts WHERE artnr = ?"},
                               {"DELETE FROM orderpatternitemarticles WHERE article = ?"}};
  return sql;
}

// The components that may show rows the article took along.
const QStringList& ArtikelComponenten() {
  // The names need not be open or even exist at the time of the refresh, because NaCommitVerversen
  // passes over those it cannot use. A table emptied by the lists above whose component is missing
  // here would go on showing the deleted rows until something else reads it again.
  static const QStringList namen{QStringLiteral("Criteria_Table"),
                                 QStringLiteral("Artikelprijzen_Table"),
                                 QStringLiteral("ArtikelenTalen_Table"),
                                 QStringLiteral("ArtikelenCM_Table"),
                                 QStringLiteral("Artikelvarianten_Table"),
                                 QStringLiteral("Artikeloptievarianten_Table"),
                                 QStringLiteral("artsmengstlddeellevrng_Table"),
                                 QStringLiteral("artikelmultishopprijs_Table"),
                                 QStringLiteral("Artfreefields_Table"),
                                 QStringLiteral("Artikellightbox_Table"),
                                 QStringLiteral("artattributen_Table"),
                                 QStringLiteral("artikelartikeltag_Table"),
                                 QStringLiteral("artikeloptieuitsluitingsregel_Table"),
                                 QStringLiteral("artikeloptieuitsluitingconditie_Table"),
                                 QStringLiteral("artikeloptieuitsluitingoptie_Table"),
                                 QStringLiteral("artikelafbbiblio_Table"),
                                 QStringLiteral("artikelafbbibliotalen_Table"),
                                 QStringLiteral("ArtikelbezorgvormUitsluiten_Table"),
                                 QStringLiteral("Artikelbetaalwuitsl_Table"),
                                 QStringLiteral("Artikelleveranciers_Table"),
                                 QStringLiteral("Artikelbarcodes_Table"),
                                 QStringLiteral("ArtEcotaxes_Table"),
                                 QStringLiteral("Artikelcombinatie_Table"),
                                 QStringLiteral("ArtikelExtraDoc_Table"),
                                 QStringLiteral("Artikelreviews_Table"),
                                 QStringLiteral("artikelvoorraad_Table"),
                                 QStringLiteral("kortingsbonart_Table"),
                                 QStringLiteral("CadArtArtikelen_Table"),
                                 QStringLiteral("assortuitslarts_Table"),
                                 QStringLiteral("Orderpatternitemarticles_Table"),
                                 QStringLiteral("ArtikelBestandNG_Table")};
  return namen;
}

// One file of a deleted article: where it lies, and the column of a
// remaining row that may still name it (a copy keeps its source's mini and
// zoom names, a shortcut its mother's pictures), empty when none can.
struct rArtikelBestand {
  QString map;
  // The full path to delete. The comparison with remaining rows uses its file name alone, in lower
  // case.
  QString pad;    // resolved inside map
  // NogGenoemd splits this text at the dot and puts both halves into a statement as table and
  // column, so it may hold nothing but the fixed names used in this code. Left empty, the file is
  // removed without asking whether another row names it.
  QString kolom;  // "Artikels.FotoGroot", "Artikellightbox.Klein", ...
};

// The files of the folder named like the article by its number (any letter
// case): "1250.jpg", "1250.JPEG", or with a prefix "option3_1250.png".
QStringList NaarNummerGenoemd(const QString& map, const QRegularExpression& naam) {
  // Looks at the files directly in the folder, not in its subfolders, and includes hidden ones.
  // The pattern has to be anchored at both ends by the caller; otherwise article 125 would also
  // collect the pictures of article 1250. A folder that does not exist gives an empty list, not an
  // error.
  QStringList paden;
  if (map.isEmpty() || !QFileInfo(map).isDir())
    return paden;
  QDirIterator it(map, QDir::Files | QDir::Hidden | QDir::System);
  while (it.hasNext()) {
    const QString pad = it.next();
    if (naam.match(it.fileName()).hasMatch() && IsPathInsideFolder(map, pad))
      paden << pad;
  }
  return paden;
}

// The file a row names inside its folder, found without regard to case; a
// name that leads out of the folder is never touched.
void OpgeslagenNaam(QList<rArtikelBestand>& bestanden, const QString& map, const TDbValue& naam, const QString& kolom) {
  // An empty or blank name is stopped here, because it names no file and could resolve to the
  // folder itself. Spaces around a stored name are ignored, so " 1250.jpg " finds 1250.jpg. A name
  // whose file is missing, or which turns out to be a folder, adds nothing to the list.
  if (map.isEmpty() || naam.IsNull() || naam.ToText().trimmed().isEmpty())
    return;
  const QString pad = ResolveInsideFolderIgnoringCase(map, naam.ToText().trimmed());
  if (!pad.isEmpty() && QFileInfo(pad).isFile())
    bestanden.append({map, pad, kolom});
}

// The names of the files that a remaining row still names in that column;
// the article's own rows, gone or going, do not count.
QSet<QString> NogGenoemd(const QList<rArtikelBestand>& bestanden, const QString& nummer) {
  // Grouping by column lets one query answer for all file names of that column instead of one
  // query per file. A file found both by its stored name and by its number is in the group twice,
  // which makes no difference to the IN list.
  QMultiHash<QString, QString> perKolom;  // "table.column" -> lower-case file name
  for (const rArtikelBestand& b : bestanden)
    if (!b.kolom.isEmpty())
      perKolom.insert(b.kolom, QFileInfo(b.pad).fileName().toLower());
  QSet<QString> genoemd;
  for (const QString& kolom : perKolom.uniqueKeys()) {
    const QStringList namen = perKolom.values(kolom);
    const QString tabel = kolom.section(QLatin1Char('.'), 0, 0);
    const QString veld = kolom.section(QLatin1Char('.'), 1, 1);
    QStringList vraagtekens;
    QList<TDbValue> waarden;
    for (const QString& n : namen) {
      vraagtekens << QStringLiteral("?");
      waarden << TDbValue(n);
    }
    waarden << TDbValue(nummer.toLongLong());
    // The article's own rows are recognised by Nummer in Artikels and by Artikelnr in the other
    // table used here, Artikellightbox. Without this exclusion, rows of the article itself could
    // hold on to its files.
    const QString eigen = tabel == QLatin1String("Artikels") ? QStringLiteral("Nummer") : QStringLiteral("Artikelnr");
    // The values follow the text: first one name per question mark in the IN list, then the
    // article number for the last one. Two files give "IN (?,?) AND Nummer <> ?" with three
    // values. Both sides are in lower case, so "Foto.JPG" in a row protects foto.jpg on disk.
    const TDbResult r =
        OpzoekRijen(QStringLiteral("SELECT DISTINCT LOWER(%1) FROM %2 WHERE LOWER(%1) IN (%3) AND %4 <> ?")
                        .arg(veld, tabel, vraagtekens.join(QLatin1Char(',')), eigen),
                    waarden);
    // The column stays part of the entry, as in "Artikels.FotoGroot/1250.jpg". The same file name
    // lives in several size folders, and a row that names the large picture must not protect the
    // small one.
    for (const TDbRow& rij : r.rows)
      genoemd.insert(kolom + QLatin1Char('/') + rij[0].ToText());
  }
  return genoemd;
}

// Every kind of file of the article goes once its delete has committed:
// the pictures its four columns name and those named by its number in the
// four size folders, its lightbox pictures, its option pictures, its
// media-block folder, its notes and its spreadsheet, and its rich texts. A
// file that a remaining article's row still names stays.
void ArtikelBestandenNaCommitVerwijderen(const QString& nummer, const TDbResult& artikel, const TDbResult& lightbox) {
  // An empty row stands in when the article was not found. The size tests further down then skip
  // the stored names, while the files named by the number are still collected.
  const TDbRow leeg;
  const TDbRow& rij = artikel.rows.empty() ? leeg : artikel.rows.front();
  // The row and the lightbox result are copied into the work, because by the time it runs the
  // database rows they came from have been deleted.
  NaVerwijderen([nummer, rij, lightbox] {
    QList<rArtikelBestand> bestanden;
    const QString soorten = QStringLiteral("\\.(bmp|gif|png|jpg|jpeg)$");
    // For article 1250 this matches 1250.jpg and 1250.PNG, but not 12501.jpg, 1250_2.jpg or
    // 1250.jpg.bak.
    const QRegularExpression opNummer(QStringLiteral("^") + nummer + soorten,
                                      QRegularExpression::CaseInsensitiveOption);
    // The order of the four entries is that of the first four columns in ArtikelControle's query,
    // since rij[i] is paired with maten[i] by position. A change in one place has to be made in
    // the other, or a name would be looked for in the wrong size folder.
    const struct {
      QString map;
      const char* kolom;
    } maten[] = {{GeefMapPicturesArticlesBig(), "FotoGroot"},
                 {GeefMapPicturesArticlesSmall(), "FotoKlein"},
                 {GeefMapPicturesArticlesMini(), "Fotomini"},
                 {GeefMapPicturesArticlesZoom(), "Fotozoom"}};
    // Each size folder is searched in two ways: for the file the row names and for files named by
    // the number. Both get the same column, so a copy of article 1250 that still names 1250.jpg
    // keeps that file, even though it carries the deleted article's number.
    for (int i = 0; i < 4; ++i) {
      const QString kolom = QStringLiteral("Artikels.") + QLatin1String(maten[i].kolom);
      if (i < static_cast<int>(rij.size()))
        OpgeslagenNaam(bestanden, maten[i].map, rij[i], kolom);
      for (const QString& pad : NaarNummerGenoemd(maten[i].map, opNummer))
        bestanden.append({maten[i].map, pad, kolom});
    }
    // Column 0 is the small picture and column 1 the large one, as selected in ArtikelControle.
    // Each has its own folder and its own column to check.
    for (const TDbRow& foto : lightbox.rows) {
      if (foto.size() < 2)
        continue;
      OpgeslagenNaam(bestanden, GeefMapPicturesArticlesLightboxSmall(), foto[0],
                     QStringLiteral("Artikellightbox.Klein"));
      OpgeslagenNaam(bestanden, GeefMapPicturesArticlesLightboxBig(), foto[1], QStringLiteral("Artikellightbox.Groot"));
    }
    const QString opties = GeefMapPicturesArticlesOptions();
    // Accepts the prefixes option1_ to option10_, the same ten as the numbered option tables.
    // These files get no column, so no remaining row can hold them back.
    const QRegularExpression optie(QStringLiteral("^option([1-9]|10)_") + nummer + soorten,
                                   QRegularExpression::CaseInsensitiveOption);
    for (const QString& pad : NaarNummerGenoemd(opties, optie))
      bestanden.append({opties, pad, QString()});
    OpgeslagenNaam(bestanden, GeefMapTextsNotes(), TDbValue(nummer + QStringLiteral(".txt")), QString());
    // The spreadsheet is the fifth column of the query, so it is read only when the row has more
    // than four values.
    if (rij.size() > 4)
      OpgeslagenNaam(bestanden, GeefMapArticlespreadsheets(), rij[4], QStringLiteral("Artikels.spreadsheet_file"));
    // The folder of the rich texts is known through the central module; without that module these
    // two files are left where they are. For article 1250 the names are artikels.db_memo1_1250.rvf
    // and artikels.db_memo2_1250.rvf.
    if (CentralModule != nullptr) {
      const QString teksten = CentralModule->TextsDir();
      for (const QString& memo : {QStringLiteral("artikels.db_memo1_"), QStringLiteral("artikels.db_memo2_")})
        OpgeslagenNaam(bestanden, teksten, TDbValue(memo + nummer + QStringLiteral(".rvf")), QString());
    }

    QSet<QString> genoemd;
    // The article is already deleted when this runs, so a failing query must not stop the
    // clean-up. The files without a column and the media blocks still go.
    try {
      genoemd = NogGenoemd(bestanden, nummer);
    } catch (const std::exception&) {
      // Not knowing which files are still named, none of those that could
      // be goes.
      for (const rArtikelBestand& b : bestanden)
        if (!b.kolom.isEmpty())
          genoemd.insert(b.kolom + QLatin1Char('/') + QFileInfo(b.pad).fileName().toLower());
    }
    // The key is put together exactly as in NogGenoemd: column, slash, lower-case file name. A
    // difference in any part would make the lookup miss, and a picture still in use would be
    // deleted. A file that is in the list twice is gone at the second attempt, and the failed
    // removal is ignored.
    for (const rArtikelBestand& b : bestanden)
      if (b.kolom.isEmpty() || !genoemd.contains(b.kolom + QLatin1Char('/') + QFileInfo(b.pad).fileName().toLower()))
        QFile::remove(b.pad);

    // Its media blocks, "s" and "l" with their languages, lie in one folder.
    const QString blokken = GeefMediablokMap(0, nummer, QString(), QString(), false);
    // The folder is emptied with everything in it, so it must exist, lie inside the media-block
    // root and not be the root itself. The last test stands apart because a path could pass as
    // inside when it equals the root, and emptying that would take the blocks of all articles.
    // cleanPath evens out differences such as a trailing slash before the comparison.
    if (!blokken.isEmpty() && QFileInfo(blokken).isDir() && IsPathInsideFolder(GeefMediablokkenMap(0), blokken) &&
        QDir::cleanPath(blokken) != QDir::cleanPath(GeefMediablokkenMap(0)))
      DirPurge(blokken, false, true);
  });
}

// An article that was sold or bought goes to the archive instead; one that
// is the cost article of a delivery or payment method stays; any other goes
// with everything that hangs on it.
rVerwijderUitkomst ArtikelControle(TDbConnection& db, TDataSet& artikel) {
  // The order of the tests decides the outcome. Sales and purchases come first, so an article that
  // was sold and is also the cost article of a delivery method is archived, not refused with 7002.
  // No dependent row is touched until one of these tests has settled what happens.
  const QList<TDbValue> sleutel{artikel.FieldByName(QStringLiteral("Nummer")).Value()};
  if (Gevonden(db, {"SELECT 1 FROM Verkoop WHERE Artikelnr = ?"}, sleutel) ||
      Gevonden(db, {"SELECT 1 FROM Inkoop WHERE Artikelnr = ?"}, sleutel)) {
    // Message number 0 goes back because the user has already been told; a second message would
    // follow otherwise.
    if (!ArtikelInArchiefGroepZetten(artikel))
      return {vuGeweigerd, 0};  // the post was refused and reported
    // The archived article keeps its row and most of what hangs on it. Its shortcuts go, and so do
    // the links that make it a variant of another article; links in which it is itself the mother
    // stay, since only the Variant column is compared.
    Uitvoeren(db, {"DELETE FROM Artikels WHERE Snelkoppeling = ?"}, sleutel);
    Uitvoeren(db, {"DELETE FROM Artikelvarianten WHERE Variant = ?"}, sleutel);
    VerwijderWerkBewaren();
    NaCommitVerversen({QStringLiteral("Artikels_Table"), QStringLiteral("ArtikelBestandNG_Table"),
                       QStringLiteral("Artikelvarianten_Table")});
    return {vuGearchiveerd, 0};
  }
  // Both kinds of method point to the article that carries their costs. Deleting it would leave
  // them with a number that no longer exists.
  if (Gevonden(db, {"SELECT 1 FROM Bezorgvormen WHERE Artikelnr = ?"}, sleutel) ||
      Gevonden(db, {"SELECT 1 FROM Betalingswijzen WHERE Artikelnr = ?"}, sleutel))
    return {vuGeweigerd, kKostenartikel};

  // What the article's rows name, read before they go: its files are
  // removed once the delete has committed.
  const TDbResult foto = db.Execute(
      QStringLiteral(
          "SELECT FotoGroot, FotoKlein, Fotomini, Fotozoom, spreadsheet_file FROM Artikels WHERE Nummer = ?"),
      sleutel);
  // Has to be read before ArtikelAanhangNa() runs, because that list empties Artikellightbox for
  // this article. The small name comes first and the large one second, which is how the file
  // clean-up reads them.
  const TDbResult lightbox =
      db.Execute(QStringLiteral("SELECT Klein, Groot FROM Artikellightbox WHERE Artikelnr = ?"), sleutel);

  for (const rSql& s : ArtikelAanhangVoor())
    Uitvoeren(db, s, sleutel);
  // The table number is part of the name and cannot be bound, so it is filled into the text:
  // Artikeloptieregels1 and Artikeloptieregels1Talen up to the pair with number 10, twenty
  // statements in all.
  for (int n = 1; n <= 10; ++n) {
    db.Execute(QStringLiteral("DELETE FROM Artikeloptieregels%1 WHERE Artikelnr = ?").arg(n), sleutel);
    db.Execute(QStringLiteral("DELETE FROM Artikeloptieregels%1Talen WHERE Artikelnr = ?").arg(n), sleutel);
  }
  for (const rSql& s : ArtikelAanhangNa())
    Uitvoeren(db, s, sleutel);

  // Registered after the last statement, so that an exception in the clean-up above leaves no file
  // removal waiting for an article that stays.
  ArtikelBestandenNaCommitVerwijderen(sleutel.first().ToText(), foto, lightbox);
  NaCommitVerversen(ArtikelComponenten());
  return {};
}

}  // namespace

// Also true for a kind whose rule refuses nothing and has no cascade, because having a rule is
// what counts.
bool HeeftVerwijderControle(tItemsToDelete soort) {
  return Regel(soort) != nullptr;
}

// An unknown kind gives an empty name instead of an error, so the caller has to test for it.
QString VerwijderComponent(tItemsToDelete soort) {
  const rRegel* regel = Regel(soort);
  return regel != nullptr ? QString::fromLatin1(regel->component) : QString();
}

// Works on the current row of the given dataset, or of the kind's own component when none is
// given. A kind without a rule, a closed or empty dataset, and a dataset on another table return
// the default outcome before anything is read or changed; the titel is used only for the message
// about a row that is already gone.
rVerwijderUitkomst VerwijderControleUitvoeren(tItemsToDelete soort, TDataSet* dataSet, const QString& titel) {
  const rRegel* regel = Regel(soort);
  if (regel == nullptr)
    return {};
  TDataSet* ds = dataSet != nullptr ? dataSet : KindComponent(*regel);
  if (ds == nullptr || !ds->Active() || ds->IsEmpty() || !OpEigenTabel(*ds, *regel))
    return {};
  TDbConnection& db = OpzoekVerbinding();
  // Started before the first query, so that the checks and the clean-up they permit belong to one
  // transaction. It comes after the early returns, which therefore leave no transaction started
  // from here.
  VerwijderTransactieStarten(db);
  const QList<TDbValue> sleutel = Sleutel(*ds, *regel);
  // Comes before the checks, since a row that has disappeared could otherwise be reported as in
  // use or have its cascade run. Kinds with number 0 skip the extra query.
  if (regel->nietGevonden != 0)
    NietGevondenMelden(db, *regel, sleutel, titel);

  // These three return straight from their functions and do not come back to the lists below. What
  // they need refreshed or removed afterwards they register themselves.
  switch (soort) {
    case S::Artikels:
      return ArtikelControle(db, *ds);
    case S::Inkoophandelingen:
      return InkoophandelingControle(db, *ds);
    case S::Status:
      return StatusControle(db, sleutel);
    default:
      break;
  }
  // All checks are asked before the first cascade statement runs, so a refusal at this point has
  // changed no row. The first row found decides; the checks after it are not executed.
  for (const rSql& s : regel->weigeren)
    if (Gevonden(db, s, sleutel))
      return {vuGeweigerd, kInGebruik};
  // Runs in the order of the rule, because later statements may delete the rows through which
  // earlier ones find theirs.
  for (const rSql& s : regel->cascade)
    Uitvoeren(db, s, sleutel);
  // An option's picture is stored under the option's number. The number is turned into text now
  // and captured, as the row is gone when the removal runs, and the picture stays if the deletion
  // does not commit.
  if (soort == S::Attribuutopties) {
    const QString naam = sleutel.first().ToText();
    NaVerwijderen([naam] {
      if (DataMod_Ord != nullptr)
        DataMod_Ord->VerwijderAfbeelding(GeefMapPicturesAttributes(), naam);
    });
  }
  // Registers the components of the rule's cascade; the list is empty for many kinds, and then
  // nothing is added.
  NaCommitVerversen(regel->verversen);
  return {};
}

}  // namespace brevanto
