// The data module's article routines: finding an article, a customer or an
// employee by a scanned or typed code, positioning the article tables,
// publication marks, the next sales and purchase codes, shortcut articles,
// archiving, picture files, administrative articles and the base country.
//
// Every lookup here is an index search: the barcode and code searches go
// through the indexes of their columns, the record filters that hide
// shortcuts and archived articles are conditions the engine applies in the
// same search, and the few columns no index of the schema covers get an
// index of our own (InterneIndexenAanleggen).
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbBatch.h"
#include "platform/db/U_DbSchema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>

namespace brevanto {
namespace {

// What the barcode search and the article list never show: shortcuts (the
// barcode search) and the archive group -2.
const QString kGeenSnelkoppeling = QStringLiteral("(IsSnelkoppeling IS NULL OR IsSnelkoppeling = FALSE)");
const QString kNietGearchiveerd = QStringLiteral("(Artikelgroep IS NULL OR Artikelgroep <> -2)");

// The record filters of the module that are conditions the engine applies
// (so a filtered table still pages and searches by its indexes), by handler.
struct rFilterConditie {
  const char* handler;
  QString conditie;
};

const QList<rFilterConditie>& FilterCondities() {
  static const QList<rFilterConditie> lijst{
      {"ArtikelbestandBarcodeZoeken_TableFilterRecord",
       kGeenSnelkoppeling + QStringLiteral(" AND ") + kNietGearchiveerd},
      {"Artikels_TableFilterRecord", kNietGearchiveerd},
      {"KassaHoofdcassieres_TableFilterRecord", QStringLiteral("(verwijderd IS NULL OR verwijderd = FALSE)")},
      {"CatalogusPaginas_TableFilterRecord", QStringLiteral("(moeder IS NULL OR (moeder <> -10 AND moeder <> -20))")},
  };
  return lijst;
}

// The indexes of our own: columns that lookups search on and that no index
// of the schema leads with.
struct rInterneIndex {
  const char* tabel;
  const char* naam;
  QStringList kolommen;
};

const QList<rInterneIndex>& InterneIndexen() {
  static const QList<rInterneIndex> lijst{
      {"Artikelbarcodes", "ZoekBarcode", {QStringLiteral("Barcode")}},
      {"Klanten", "ZoekBarcode", {QStringLiteral("Barcode")}},
      // An imported order's buyer is found by the shop's customer identifier.
      {"Klanten", "ZoekLiUuid", {QStringLiteral("li_uuid")}},
      {"Verkoophandelingen", "ZoekVerkoopcode", {QStringLiteral("Verkoopcode")}},
      {"Verkoophandelingen", "ZoekIntegratorID", {QStringLiteral("integrator_name"), QStringLiteral("integrator_id")}},
      {"Verkoophandelingen",
       "ZoekIntegratorKanaal",
       {QStringLiteral("integrator_name"), QStringLiteral("integrator_channel_id")}},
      {"Inkoophandelingen", "ZoekInkoopcode", {QStringLiteral("Inkoopcode")}},
      // A new contact moment takes the highest number of all owners.
      {"Bestanden", "ZoekNummer", {QStringLiteral("Nummer")}},
      // The agenda reads the shown range, the patterns and the due reminders.
      {"Agenda", "ZoekStart", {QStringLiteral("Start")}},
      {"Agenda", "ZoekType", {QStringLiteral("Type")}},
      {"Agenda", "ZoekHerinnering", {QStringLiteral("ReminderDate")}},
      // The day overview's periods and its open sales and purchases.
      {"Factuur", "ZoekDatum", {QStringLiteral("Datum")}},
      {"Verkoophandelingen", "ZoekNogBehandelen", {QStringLiteral("NogBehandelen"), QStringLiteral("Datum")}},
      {"Inkoophandelingen", "ZoekNogBehandelen", {QStringLiteral("NogBehandelen")}},
      // The till's empty sale of today, among all sales of its customer.
      {"Verkoophandelingen", "ZoekKlantDatum", {QStringLiteral("Klantnr"), QStringLiteral("Datum")}},
      // Merging customers moves a customer's sale lines and appointments.
      {"Verkoop", "ZoekKlantnr", {QStringLiteral("Klantnr")}},
      {"Agenda", "ZoekContactnummer", {QStringLiteral("Contactnummer")}},
      // The article window's grid of a node sorted on the manual order.
      {"Artikels",
       "ZoekGroepVolgorde",
       {QStringLiteral("Artikelgroep"), QStringLiteral("Categorie"), QStringLiteral("Subcategorie"),
        QStringLiteral("Volgorde"), QStringLiteral("Nummer")}},
      // Every stock booking refreshes the shortcuts of its article.
      {"Artikels", "ZoekSnelkoppeling", {QStringLiteral("Snelkoppeling")}},
  };
  return lijst;
}

int Nummer(TDataSet& ds) {
  return ds.FieldByName(QStringLiteral("Nummer")).AsInteger();
}

// A Dutch word and its translations in every language the translation
// files hold.
QStringList NaamInAlleTalen(const QString& nederlands) {
  QStringList namen{nederlands};
  if (!InternationaliseerForm)
    return namen;
  for (int slot = 0; slot < kTaalAantal; ++slot) {
    const QString taal = InternationaliseerForm->LanguageArray(slot).LanguageId;
    QString vertaling;
    if (!taal.isEmpty() && InternationaliseerForm->ZoekVertaling(nederlands, taal, vertaling) && !vertaling.isEmpty() &&
        !namen.contains(vertaling))
      namen << vertaling;
  }
  return namen;
}

bool StaatOp(TDataSet& ds, const QString& veld, int waarde) {
  if (!ds.Active() || ds.State() == dsInsert || ds.IsEmpty())
    return false;
  const TField& f = ds.FieldByName(veld);
  return !f.IsNull() && f.AsInteger() == waarde;
}

bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

// A picture's base name that stays inside its folder: no "..", no absolute
// name, no link out of the folder.
bool VeiligeAfbeeldingsnaam(const QString& map, const QString& naam) {
  if (naam.isEmpty() || QDir::isAbsolutePath(naam) || naam.contains(QLatin1Char('\\')))
    return false;
  const QStringList delen = naam.split(QLatin1Char('/'));
  if (delen.contains(QStringLiteral("..")) || delen.contains(QStringLiteral(".")))
    return false;
  const QString dir = QFileInfo(map).canonicalFilePath();
  if (dir.isEmpty())
    return true;  // no folder: nothing to delete or open
  const QFileInfo ouder(QDir(map).filePath(naam));
  const QString ouderMap = QFileInfo(ouder.absolutePath()).canonicalFilePath();
  return ouderMap.isEmpty() || ouderMap == dir || ouderMap.startsWith(dir + QLatin1Char('/'));
}

// A file of the folder that is a link pointing out of it does not count.
bool BinnenMap(const QString& map, const QString& pad) {
  return QFileInfo::exists(pad) && IsPathInsideFolder(map, pad);
}

}  // namespace

// --- record filters written as conditions ----------------------------------------------

bool FilterConditieKoppelen(TDataSet& dataset, const QString& handler) {
  for (const rFilterConditie& f : FilterCondities())
    if (handler == QLatin1String(f.handler)) {
      dataset.OnFilterRecord = nullptr;
      dataset.SetFilterCondition(f.conditie);
      return true;
    }
  // The conditions whose values follow the module's state: the period of the
  // sales lists (VerkoophandelingenFilterToepassen). The customer list's
  // filter starts as its row form and becomes a condition where it can
  // (KlantenFilterToepassen).
  if (handler == QLatin1String("Verkoophandelingen_TableFilterRecord") ||
      handler == QLatin1String("VerkoophandelingenHoofd_TableFilterRecord")) {
    dataset.OnFilterRecord = nullptr;
    dataset.SetFilterCondition(QStringLiteral("Datum >= ?"), {QDate(2000, 1, 1)});
    return true;
  }
  return false;
}

void InterneIndexenAanleggen(TDbConnection& db) {
  for (const rInterneIndex& i : InterneIndexen()) {
    const QString tabel = QString::fromLatin1(i.tabel);
    const QString naam = QString::fromLatin1(i.naam);
    if (!db.TableExists(tabel) || db.IndexExists(tabel, naam))
      continue;
    bool kolommenBestaan = true;
    for (const QString& k : i.kolommen)
      kolommenBestaan = kolommenBestaan && db.ColumnExists(tabel, k);
    if (!kolommenBestaan)
      continue;
    TDbIndexDef def;
    def.name = naam;
    for (const QString& k : i.kolommen)
      def.columns << TDbIndexColumn{k, false};
    db.CreateIndex(tabel, def);
  }
}

// The row forms of the same filters, for a dataset that calls them itself.
void TDataMod_Ord::ArtikelbestandBarcodeZoeken_TableFilterRecord(TDataSet& ds, bool& accept) {
  try {
    accept = !ds.FieldByName(QStringLiteral("IsSnelkoppeling")).AsBoolean() &&
             ds.FieldByName(QStringLiteral("Artikelgroep")).AsInteger() != -2;
  } catch (const std::exception&) {
    accept = true;
  }
}

void TDataMod_Ord::Artikels_TableFilterRecord(TDataSet& ds, bool& accept) {
  accept = !ds.Filter().trimmed().isEmpty() || ds.FieldByName(QStringLiteral("Artikelgroep")).IsNull() ||
           ds.FieldByName(QStringLiteral("Artikelgroep")).AsInteger() != -2;
}

void TDataMod_Ord::KassaHoofdcassieres_TableFilterRecord(TDataSet& ds, bool& accept) {
  accept = !ds.FieldByName(QStringLiteral("verwijderd")).AsBoolean();
}

void TDataMod_Ord::CatalogusPaginas_TableFilterRecord(TDataSet& ds, bool& accept) {
  const TField& moeder = ds.FieldByName(QStringLiteral("moeder"));
  accept = moeder.IsNull() || (moeder.AsInteger() != -10 && moeder.AsInteger() != -20);
}

void TDataMod_Ord::ArtikelsFilterZetten(const QString& filter) {
  Artikels_Table->SetFilterCondition(filter.trimmed().isEmpty() ? kNietGearchiveerd : QString());
  Artikels_Table->SetFilter(filter);
}

void TDataMod_Ord::Artikels_TableBeforeScroll(TDataSet& ds) {
  if (InBewerking(ds))
    ds.Post();
}

// --- by code -------------------------------------------------------------------------------

int TDataMod_Ord::ArtikelMetBarcode(const QString& Barcode) {
  if (Barcode.size() < 2)
    return -1;
  TMBTable& t = *ArtikelbestandBarcodeZoeken_Table;
  if (!t.Active())
    t.Open();
  if (!t.Active())
    return -1;
  // A scanner may add a check character: the code without its last one.
  const QStringList codes{Barcode, Barcode.left(Barcode.size() - 1)};
  for (const QString& code : codes)
    if (t.FindKey({code}))
      return Nummer(t);
  // The extra barcodes of an article, by their own index; the article they
  // name must pass the same filter (no shortcut, not archived). An extra
  // barcode matches exactly, case included: two codes that differ only in
  // case are two articles. The column compares without regard to case, so
  // its index gives the few spellings of the code and the exact one is
  // picked here.
  for (const QString& code : codes) {
    const TDbResult r = OpzoekRijen(
        QStringLiteral("SELECT b.Artikelnr, b.Barcode FROM Artikelbarcodes b JOIN Artikels a ON a.Nummer = "
                       "b.Artikelnr WHERE b.Barcode = ? AND (a.IsSnelkoppeling IS NULL OR a.IsSnelkoppeling = FALSE) "
                       "AND (a.Artikelgroep IS NULL OR a.Artikelgroep <> -2) ORDER BY b.Artikelnr"),
        {code});
    const auto exact =
        std::find_if(r.rows.begin(), r.rows.end(), [&code](const TDbRow& rij) { return rij[1].ToText() == code; });
    if (exact != r.rows.end() && t.Locate(QStringLiteral("Nummer"), {(*exact)[0]}))
      return Nummer(t);
  }
  return -1;
}

int TDataMod_Ord::ArtikelMetArtikelcode(const QString& Artikelcode) {
  if (Artikelcode.isEmpty())
    return -1;
  TMBTable& t = *ArtikelBestandNG2_Table;
  if (!t.Active())
    t.Open();
  if (!t.Active())
    return -1;
  for (const char* veld : {"Artikelcode", "Artikelcode2"})
    if (t.Locate(QString::fromLatin1(veld), {Artikelcode}, loCaseInsensitive) &&
        !t.FieldByName(QStringLiteral("IsSnelkoppeling")).AsBoolean())
      return Nummer(t);
  return -1;
}

int TDataMod_Ord::ArticleByBarcodeOrArticlecode(const QString& cCode) {
  const int artikel = ArtikelMetBarcode(cCode);
  return artikel != -1 ? artikel : ArtikelMetArtikelcode(cCode);
}

namespace {

int NummerMetBarcode(const QString& tabel, const QString& barcode) {
  if (barcode.size() < 2)
    return -1;
  for (const QString& code : {barcode, barcode.left(barcode.size() - 1)}) {
    const TDbResult r = OpzoekRijen(
        QStringLiteral("SELECT Nummer FROM %1 WHERE Barcode = ? ORDER BY Nummer LIMIT 1").arg(tabel), {code});
    if (!r.IsEmpty())
      return r.rows[0][0].IsNull() ? -1 : static_cast<int>(r.rows[0][0].ToInt64());
  }
  return -1;
}

}  // namespace

int TDataMod_Ord::KlantMetBarcode(const QString& Barcode) {
  return NummerMetBarcode(QStringLiteral("Klanten"), Barcode);
}

int TDataMod_Ord::EmployeeByBarcode(const QString& cBarcode) {
  return NummerMetBarcode(QStringLiteral("Werknemers"), cBarcode);
}

// --- positioning ----------------------------------------------------------------------------

bool TDataMod_Ord::SelecteerArtikel(int cArtikelnr) {
  if (cArtikelnr == -1)
    return false;
  TMBTable& t = *Artikels_Table;
  if (StaatOp(t, QStringLiteral("Nummer"), cArtikelnr))
    return true;
  if (t.Active() && t.Locate(QStringLiteral("Nummer"), {cArtikelnr}))
    return true;
  TMBTable& ng2 = *ArtikelBestandNG2_Table;
  if (!ng2.Active())
    ng2.Open();
  if (!ng2.Active() || !ng2.FindKey({cArtikelnr}))
    return false;
  // It exists outside the range of the article screens.
  if (!t.Active())
    t.Open();
  t.CancelRange();
  return t.Locate(QStringLiteral("Nummer"), {cArtikelnr});
}

bool TDataMod_Ord::SelecteerArtikelInNG(int cArtikelnr) {
  if (cArtikelnr == -1)
    return false;
  return ArtikelOpzoeken(cArtikelnr);
}

bool TDataMod_Ord::SelecteerArtikelzoekindex(int cArtikelnr) {
  TMBTable& t = *artikelzoekindex_table;
  if (!t.Active())
    t.Open();
  if (!t.Active())
    return false;
  if (StaatOp(t, QStringLiteral("artikelnr"), cArtikelnr))
    return true;
  return t.FindKey({cArtikelnr});
}

bool TDataMod_Ord::ArtikelzoekindexIsLeeg(int cArtikelnr) {
  return !SelecteerArtikelzoekindex(cArtikelnr) ||
         artikelzoekindex_table->FieldByName(QStringLiteral("zoekindex")).AsString().isEmpty();
}

QString TDataMod_Ord::ArtikelzoekindexGet(int cArtikelnr) {
  if (!SelecteerArtikelzoekindex(cArtikelnr))
    return {};
  return artikelzoekindex_table->FieldByName(QStringLiteral("zoekindex")).AsString();
}

void TDataMod_Ord::ArtikelzoekindexSet(int cArtikelnr, const QString& cZoekindex) {
  TMBTable& t = *artikelzoekindex_table;
  if (SelecteerArtikelzoekindex(cArtikelnr)) {
    if (!InBewerking(t))
      t.Edit();
  } else {
    t.Insert();
    t.FieldByName(QStringLiteral("artikelnr")).SetAsInteger(cArtikelnr);
  }
  t.FieldByName(QStringLiteral("zoekindex")).SetAsString(cZoekindex);
  t.Post();
}

// --- publication marks, codes, shortcuts ------------------------------------------------------

void TDataMod_Ord::SetPublicatieStatus(TDataSet& dataSet, tSetPublicatieStatusType cType, int Artikelnummer,
                                       bool ZetAlsGepubliceerd) {
  TBusyCursor busy;
  const QDateTime nu = QDateTime::currentDateTime();
  if (cType != spstArtikelen) {
    TField& gewijzigd = dataSet.FieldByName(QStringLiteral("editedon"));
    if (!gewijzigd.IsNull() && gewijzigd.AsDateTime().secsTo(nu) <= 10)
      return;
    const bool zelf = !InBewerking(dataSet);
    if (zelf)
      dataSet.Edit();
    gewijzigd.SetAsDateTime(nu);
    if (zelf)
      dataSet.Post();
    return;
  }
  if (PublicatieStatusAanHetZetten)
    return;
  PublicatieStatusAanHetZetten = true;
  struct TVrijgeven {
    bool& vlag;
    ~TVrijgeven() { vlag = false; }
  } vrijgeven{PublicatieStatusAanHetZetten};

  if (Artikelnummer != -1 && !StaatOp(dataSet, QStringLiteral("Nummer"), Artikelnummer) &&
      !dataSet.Locate(QStringLiteral("Nummer"), {Artikelnummer}))
    return;
  if (InBewerking(dataSet))
    dataSet.FieldByName(QStringLiteral("editedon")).SetAsDateTime(nu);
  try {
    TField& status = dataSet.FieldByName(QStringLiteral("PublicatieStatus"));
    if (!ZetAlsGepubliceerd && (status.AsInteger() == 1 || status.AsInteger() == 3))
      return;
    const bool zelf = !InBewerking(dataSet);
    if (zelf)
      dataSet.Edit();
    status.SetAsInteger(ZetAlsGepubliceerd ? 2 : 3);
    dataSet.FieldByName(QStringLiteral("editedon")).SetAsDateTime(nu);
    if (zelf)
      dataSet.Post();
  } catch (const std::exception&) {
    // A failed mark leaves the record as it was; the change itself stands.
  }
}

int TDataMod_Ord::NieuweVerkoopcode(bool Verkoopregel, int Verkoophandelingnr) {
  const TDbValue hoogste =
      Verkoopregel
          ? OpzoekWaarde(QStringLiteral("SELECT MAX(Verkoopregelcode) FROM Verkoop WHERE Verkoophandelingnr = ?"),
                         {Verkoophandelingnr})
          : OpzoekWaarde(QStringLiteral("SELECT MAX(Verkoopcode) FROM Verkoophandelingen"));
  return static_cast<int>(hoogste.ToInt64()) + 1;
}

int TDataMod_Ord::NieuweInkoopcode(bool Inkoopregel, int Inkoophandelingnr) {
  // The last row in key order gives the candidate; a taken candidate is
  // passed over, each tested by an index search.
  const TDbValue laatste =
      Inkoopregel
          ? OpzoekWaarde(QStringLiteral("SELECT Inkoopregelcode FROM Inkoop WHERE Inkoophandelingnr = ? ORDER BY "
                                        "Nummer DESC LIMIT 1"),
                         {Inkoophandelingnr})
          : OpzoekWaarde(QStringLiteral("SELECT Inkoopcode FROM Inkoophandelingen ORDER BY Nummer DESC LIMIT 1"));
  int kandidaat = static_cast<int>(laatste.ToInt64()) + 1;
  const QString bezet =
      Inkoopregel
          ? QStringLiteral("SELECT Nummer FROM Inkoop WHERE Inkoophandelingnr = ? AND Inkoopregelcode = ? LIMIT 1")
          : QStringLiteral("SELECT Nummer FROM Inkoophandelingen WHERE Inkoopcode = ? LIMIT 1");
  while (
      !(Inkoopregel ? OpzoekRijen(bezet, {Inkoophandelingnr, kandidaat}) : OpzoekRijen(bezet, {kandidaat})).IsEmpty())
    ++kandidaat;
  return kandidaat;
}

void TDataMod_Ord::UpdateWachterijSnelkoppelingen(int cArtikelnummer) {
  TBusyCursor busy;
  if (cArtikelnummer >= 0)
    WachtrijUpdateSnelkoppelingen = true;
}

void TDataMod_Ord::UpdateSnelkoppelingen(int cArtikelnummer, int cNietsAanUit) {
  TBusyCursor busy;
  if (cNietsAanUit == 1)
    doUpdateSnelkoppelingen = true;
  else if (cNietsAanUit == 2)
    doUpdateSnelkoppelingen = false;
  if (cArtikelnummer >= 0) {
    WachtrijUpdateSnelkoppelingen = true;
    UpdateOmschrijvingVanSnelkoppelingen(cArtikelnummer);
  }
  if (doUpdateSnelkoppelingen && WachtrijUpdateSnelkoppelingen) {
    UpdateVeldenVanSnelkoppelingen(cArtikelnummer);
    WachtrijUpdateSnelkoppelingen = false;
  }
}

void TDataMod_Ord::BasisISOBepalen() {
  TMBTable& t = *Valuta_Table;
  if (!t.Active())
    t.Open();
  if (!t.Active()) {
    BasisISO = QStringLiteral("NL");
    return;
  }
  if (t.IndexName() != QLatin1String("Basisvaluta"))
    t.SetIndexName(QStringLiteral("Basisvaluta"));
  BasisISO = t.FindKey({true}) ? t.FieldByName(QStringLiteral("ISOLandcode")).AsString() : QStringLiteral("NL");
}

void TDataMod_Ord::Valuta_TableAfterOpen(TDataSet&) {
  BasisISOBepalen();
}

void TDataMod_Ord::Valuta_TableAfterPost(TDataSet&) {
  BasisISOBepalen();
}

void TDataMod_Ord::UpdateSnelkoppelingen(int cArtikelnummer, TDbBatch& batch) {
  WachtrijUpdateSnelkoppelingen = true;
  batch.Add(OmschrijvingVanSnelkoppelingenSql(), {cArtikelnummer, cArtikelnummer});
  if (doUpdateSnelkoppelingen) {
    QList<TDbValue> params;
    const QString sql = VeldenVanSnelkoppelingenSql(cArtikelnummer, params);
    batch.Add(sql, params);
    WachtrijUpdateSnelkoppelingen = false;
  }
}

void TDataMod_Ord::UpdateOmschrijvingVanSnelkoppelingen(int cArtikelnr) {
  TBusyCursor busy;
  try {
    OpzoekVerbinding().Execute(OmschrijvingVanSnelkoppelingenSql(), {cArtikelnr, cArtikelnr});
  } catch (const std::exception&) {
    // The shortcuts keep their description; the next update brings it.
  }
}

QString OmschrijvingVanSnelkoppelingenSql() {
  return QStringLiteral(
      "UPDATE Artikels SET Omschrijving = (SELECT M.Omschrijving FROM Artikels M WHERE M.Nummer = ?) "
      "WHERE IsSnelkoppeling = TRUE AND Snelkoppeling = ?");
}

namespace {

const char* const kSnelkoppelingVelden[] = {"Maat",
                                            "KorteOmschrijving",
                                            "Gewicht",
                                            "Barcode",
                                            "Artikelcode",
                                            "Artikelcode2",
                                            "Locatie",
                                            "OpnemenInWebShop",
                                            "AanbiedingInWebShop",
                                            "AttentieInWebshop",
                                            "Prijs",
                                            "Adviesprijs",
                                            "Inkoopprijs",
                                            "Voorraad",
                                            "Comvoorraad",
                                            "GeplandInkomend",
                                            "GeplandUitgaand",
                                            "TransportKosten",
                                            "Prijstekst",
                                            "Grootboeknummer",
                                            "Bestelnegvoorraad",
                                            "nietbestelbaaronline",
                                            "recept",
                                            "maximaleafname",
                                            "nzicode"};

}  // namespace

QString VeldenVanSnelkoppelingenSql(int cArtikelnummer, QList<TDbValue>& params) {
  // One statement: every column from the mother by a correlated select
  // (a row-value assignment is not in both engines' common SQL).
  QStringList sets;
  for (const char* veld : kSnelkoppelingVelden)
    sets << QStringLiteral("%1 = (SELECT M.%1 FROM Artikels M WHERE M.Nummer = Artikels.Snelkoppeling)")
                .arg(QLatin1String(veld));
  QString sql = QStringLiteral("UPDATE Artikels SET ") + sets.join(QStringLiteral(", ")) +
                QStringLiteral(
                    " WHERE IsSnelkoppeling = TRUE AND Snelkoppeling IS NOT NULL AND EXISTS (SELECT 1 FROM "
                    "Artikels M WHERE M.Nummer = Artikels.Snelkoppeling)");
  if (cArtikelnummer >= 1) {
    sql += QStringLiteral(" AND Snelkoppeling = ?");
    params << cArtikelnummer;
  }
  return sql;
}

void UpdateVeldenVanSnelkoppelingen(TDbConnection& db, int cArtikelnummer) {
  QList<TDbValue> params;
  const QString sql = VeldenVanSnelkoppelingenSql(cArtikelnummer, params);
  try {
    db.Execute(sql, params);
  } catch (const std::exception&) {
  }
  if (cArtikelnummer == -1) {
    try {
      db.Execute(QStringLiteral(
          "UPDATE Artikels SET snelkopmoeder = CASE WHEN Snelkoppeling > 0 THEN Snelkoppeling ELSE Nummer END WHERE "
          "snelkopmoeder IS NULL OR snelkopmoeder <> CASE WHEN Snelkoppeling > 0 THEN Snelkoppeling ELSE Nummer END"));
    } catch (const std::exception&) {
    }
  }
}

void TDataMod_Ord::UpdateVeldenVanSnelkoppelingen(int cArtikelnummer) {
  TBusyCursor busy;
  ::brevanto::UpdateVeldenVanSnelkoppelingen(OpzoekVerbinding(), cArtikelnummer);
}

void TDataMod_Ord::ArtikelArchiveren() {
  TBusyCursor busy;
  TMBTable& t = *Artikels_Table;
  if (!t.Active() || t.IsEmpty())
    return;
  const int nummer = Nummer(t);
  if (InBewerking(t))
    t.Cancel();
  // The move into the archive and the removal of its shortcuts stand or fall
  // together.
  TDbConnection& db = OpzoekVerbinding();
  TDbTransaction tx(db);
  if (!ArtikelInArchiefGroepZetten(t))
    return;  // the post was refused and reported
  db.Execute(QStringLiteral("DELETE FROM Artikels WHERE Snelkoppeling = ? AND IsSnelkoppeling = TRUE"), {nummer});
  tx.Commit();
  t.Refresh();
}

bool ArtikelInArchiefGroepZetten(TDataSet& artikel) {
  if (InBewerking(artikel))
    artikel.Cancel();
  artikel.Edit();
  artikel.FieldByName(QStringLiteral("Artikelgroep")).SetAsInteger(-2);
  artikel.FieldByName(QStringLiteral("Categorie")).Clear();
  artikel.FieldByName(QStringLiteral("Subcategorie")).Clear();
  artikel.FieldByName(QStringLiteral("OpnemenInWebShop")).SetAsBoolean(false);
  artikel.Post();
  if (!InBewerking(artikel))
    return true;
  artikel.Cancel();
  return false;
}

void TDataMod_Ord::VerwijderAfbeelding(const QString& Map, const QString& BestandsNaam, QLabel* DeImage) {
  if (VeiligeAfbeeldingsnaam(Map, BestandsNaam)) {
    const QString basis = QDir(Map).filePath(BestandsNaam);
    for (const char* ext : {".jpg", ".jpeg", ".gif", ".png", ".ico", ".svg"}) {
      const QString pad = basis + QLatin1String(ext);
      if (QFileInfo(pad).isSymLink() || BinnenMap(Map, pad))
        QFile::remove(pad);  // a link itself goes; what it points at stays
    }
  }
  if (DeImage)
    DeImage->clear();
}

QString TDataMod_Ord::GeefTeOpenenAfbeeldingsnaam(const QString& Map, const QString& BestandsNaam) {
  if (!VeiligeAfbeeldingsnaam(Map, BestandsNaam))
    return {};
  const QString basis = QDir(Map).filePath(BestandsNaam);
  for (const char* ext : {".jpg", ".gif", ".png", ".ico"}) {
    const QString pad = basis + QLatin1String(ext);
    if (BinnenMap(Map, pad))
      return pad;
  }
  return {};
}

// --- administrative articles -------------------------------------------------------------------

QString TDataMod_Ord::BepaalBTWTariefVanArtikel(const QString& BTWTariefUitGroep) {
  if (!BTWTariefUitGroep.isEmpty() && BTWTariefUitGroep != QLatin1String("-1"))
    return BTWTariefUitGroep;
  const TDbValue basis =
      OpzoekWaarde(QStringLiteral("SELECT Naam FROM BTW WHERE Basistarief = TRUE ORDER BY Naam LIMIT 1"));
  if (!basis.IsNull())
    return basis.ToText();
  return OpzoekWaarde(QStringLiteral("SELECT Naam FROM BTW ORDER BY Naam DESC LIMIT 1")).ToText();
}

int TDataMod_Ord::MaakAdministratiefArtikel(const QString& NaamArtikel, int cSuggestedArticle, int Admintype,
                                            int cBTWnr, double cBTWHoogte, const QString& cArtikelcode2,
                                            const QString& cVATiso) {
  const int groep = MaakAdministratieveArtikelgroep();
  const bool metNummer = cBTWnr != -1;
  const bool metHoogte = cBTWHoogte != -1;
  QString tarief;
  if (metNummer)
    tarief = GeefBTWNaamVanNummer(cBTWnr);
  else if (!metHoogte)
    tarief = GeefBasisBTWNaam();
  else
    tarief = GeefBTWNaamVanHoogte(true, cBTWHoogte);

  // The suggested article, when it fits.
  if (cSuggestedArticle != -1) {
    const TDbResult r =
        OpzoekRijen(QStringLiteral("SELECT Nummer, BTWTarief FROM Artikels WHERE Nummer = ?"), {cSuggestedArticle});
    if (!r.IsEmpty()) {
      const QString zijnTarief = r.rows[0][1].ToText();
      bool past = false;
      if (!cVATiso.isEmpty())
        past = metHoogte &&
               RoundToMultiple(GeefBTWGegevens(zijnTarief, cVATiso), 0.01) == RoundToMultiple(cBTWHoogte, 0.01);
      else if (!metNummer && !metHoogte)
        past = true;
      else
        past = zijnTarief == tarief;
      if (past)
        return cSuggestedArticle;
    }
  }

  // An existing one: by kind, or by name in the administrative group.
  QString sql = QStringLiteral("SELECT Nummer, Artikelgroep FROM Artikels WHERE ");
  QList<TDbValue> params;
  if (Admintype != -1) {
    sql += QStringLiteral("admintype = ?");
    params << Admintype;
    if (metNummer || metHoogte) {
      sql += QStringLiteral(" AND BTWTarief = ?");
      params << tarief;
    }
  } else {
    sql += QStringLiteral("Omschrijving = ? AND Artikelgroep = ?");
    params << NaamArtikel << groep;
    if (metNummer || metHoogte) {
      sql += QStringLiteral(" AND BTWTarief = ?");
      params << tarief;
    }
    if (!cArtikelcode2.isEmpty()) {
      sql += QStringLiteral(" AND Artikelcode2 = ?");
      params << cArtikelcode2;
    }
  }
  const TDbResult gevonden = OpzoekRijen(sql + QStringLiteral(" ORDER BY Nummer LIMIT 1"), params);
  if (!gevonden.IsEmpty()) {
    const int nummer = static_cast<int>(gevonden.rows[0][0].ToInt64());
    if (Admintype != -1 && gevonden.rows[0][1].ToInt64() == -2 && groep != -1)
      OpzoekVerbinding().Execute(QStringLiteral("UPDATE Artikels SET Artikelgroep = ? WHERE Nummer = ?"),
                                 {groep, nummer});
    return nummer;
  }
  // A known kind that no article carries yet: one made earlier by its name
  // alone, Dutch or in any language the program may have run in then,
  // becomes the article of that kind (the oldest of them), so that a start
  // in another language does not make a second one.
  if (Admintype >= 0 && Admintype < static_cast<int>(AdministratieveArtikelNamen.size()) && groep != -1) {
    QStringList namen = NaamInAlleTalen(AdministratieveArtikelNamen[static_cast<size_t>(Admintype)]);
    if (!NaamArtikel.isEmpty() && !namen.contains(NaamArtikel))
      namen << NaamArtikel;
    QStringList vragen;
    QList<TDbValue> oudParams{groep};
    for (const QString& naam : namen) {
      vragen << QStringLiteral("Omschrijving = ?");
      oudParams << naam;
    }
    QString oud = QStringLiteral("SELECT Nummer FROM Artikels WHERE admintype IS NULL AND Artikelgroep = ? AND (%1)")
                      .arg(vragen.join(QStringLiteral(" OR ")));
    if (metNummer || metHoogte) {
      oud += QStringLiteral(" AND BTWTarief = ?");
      oudParams << tarief;
    }
    if (!cArtikelcode2.isEmpty()) {
      oud += QStringLiteral(" AND Artikelcode2 = ?");
      oudParams << cArtikelcode2;
    }
    const TDbResult naam = OpzoekRijen(oud + QStringLiteral(" ORDER BY Nummer LIMIT 1"), oudParams);
    if (!naam.IsEmpty()) {
      const int nummer = static_cast<int>(naam.rows[0][0].ToInt64());
      OpzoekVerbinding().Execute(QStringLiteral("UPDATE Artikels SET admintype = ? WHERE Nummer = ?"),
                                 {Admintype, nummer});
      return nummer;
    }
  }
  if (groep == -1)
    return -1;

  // A new one in the administrative group.
  GroepNodeFocussen(groep);
  TMBTable& t = *ArtikelBestandNG_Table;
  if (!t.Active())
    t.Open();
  if (!t.Active())
    return -1;
  try {
    t.Insert();
    t.FieldByName(QStringLiteral("Artikelgroep")).SetAsInteger(groep);
    t.FieldByName(QStringLiteral("Omschrijving"))
        .SetAsString(NaamArtikel.left(t.FieldByName(QStringLiteral("Omschrijving")).Size()));
    if (!cArtikelcode2.isEmpty())
      t.FieldByName(QStringLiteral("Artikelcode2")).SetAsString(cArtikelcode2);
    t.FieldByName(QStringLiteral("OpnemenInWebshop")).SetAsBoolean(false);
    if (Admintype >= 0)
      t.FieldByName(QStringLiteral("admintype")).SetAsInteger(Admintype);
    if (cBTWnr >= 0 || cBTWHoogte > -1)
      t.FieldByName(QStringLiteral("BTWTarief")).SetAsString(tarief);
    t.Post();
    if (InBewerking(t)) {
      t.Cancel();
      return -1;
    }
    return Nummer(t);
  } catch (const std::exception&) {
    if (InBewerking(t))
      t.Cancel();
    return -1;
  }
}

}  // namespace brevanto
