/*
 * Chooses the template, printer and line order of a sales document from the sale's data and the
 * settings. BasisbestandBepalen reads the sale, and for copies and reminders the invoice, then
 * takes the first answer in a fixed order: for the invoice kinds the customer's template, then the
 * shop's, then the setting. Templates travel as stored text, and the macro in them is expanded
 * only to test that a shop's file exists. SorteringZetten turns a settings number into two index
 * names, and IndexVolgordeSql turns such a name into ORDER BY terms for reading by SQL. Nothing is
 * cached here, so a later call sees changed rows and settings.
 */
#include "sales/U_VerkoopdocumentSjabloon.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbSchema.h"
#include "relations/U_DataMod_Print.h"

#include <QFileInfo>

namespace brevanto {

namespace {

// The shop types of the intra-community and ordinary variants of the
// invoice documents.
struct rFactuurSjabloon {
  const char* klantVeld;
  const char* klantVeldIntra;
  int shopType;
  int shopTypeIntra;
};

// Null becomes an empty string, so the callers need one isEmpty test for both.
QString Tekst(const TDbValue& v) {
  return v.IsNull() ? QString() : v.ToText();
}

// The customer's own template of that field for the customer, or nullopt
// when the field is null (the kind's setting applies then).
std::optional<QString> KlantSjabloon(TDbConnection& db, const TDbValue& klantnr, const QString& veld) {
  // No customer is known when the sale was not found or has no Klantnr; the shop and the setting
  // then decide.
  if (klantnr.IsNull())
    return std::nullopt;
  // A column name cannot be a bound parameter, so it goes into the text through Quote; the
  // customer number is bound.
  const TDbValue nummer =
      db.Execute(QStringLiteral("SELECT %1 FROM Klanten WHERE Nummer = ?").arg(db.Quote(veld)), {klantnr}).Scalar();
  if (nummer.IsNull())
    return std::nullopt;
  // A row that is gone gives an empty template, which the print buttons
  // refuse; never another customer's or the general one silently.
  return Tekst(db.Execute(QStringLiteral("SELECT Document FROM DocumentenBijz WHERE Nummer = ?"), {nummer}).Scalar());
}

}  // namespace

QString MultishopSjabloonBepalen(TDbConnection& db, const QString& multishopnr, int shopType,
                                 const QString& standaard) {
  bool getal = false;
  // toInt clears getal for an empty text, for other characters and for a number beyond int: " 12 "
  // gives shop 12, "12a" gives the default template.
  const int shop = multishopnr.trimmed().toInt(&getal);
  if (multishopnr.trimmed().isEmpty() || !getal)
    return standaard;
  // The sale holds the shop's Nummer while multishopdocs refers to its Intnr, so the join through
  // Catduplicates translates the one into the other.
  const TDbResult r = db.Execute(QStringLiteral("SELECT d.bestand FROM Catduplicates c "
                                                "JOIN multishopdocs d ON d.shop = c.Intnr AND d.type = ? "
                                                "WHERE c.Nummer = ?"),
                                 {shopType, shop});
  const QString bestand = r.IsEmpty() ? QString() : Tekst(r.rows[0][0]);
  // The file test needs the expanded path, but the stored text is what goes back. A path that
  // names a folder fails the test as well.
  if (bestand.isEmpty() || !QFileInfo(ExpandCompanyFolderMacro(bestand)).isFile())
    return standaard;
  return bestand;
}

// Collects shop, customer and delivery kind first and lets the switch pick afterwards. Without a
// sale these stay empty, so each lookup falls through to the kind's setting.
QString BasisbestandBepalen(TDbConnection& db, TVerkoopdocumentType soort, const rSjabloonSale& sale) {
  QString multishop;
  TDbValue klantnr;
  int levering = 0;
  if (sale.Verkoophandelingnr >= 0) {
    const TDbResult r =
        db.Execute(QStringLiteral("SELECT multishopnr, Klantnr, Levering FROM Verkoophandelingen WHERE Nummer = ?"),
                   {sale.Verkoophandelingnr});
    if (!r.IsEmpty()) {
      multishop = Tekst(r.rows[0][0]);
      klantnr = r.rows[0][1];
      levering = r.rows[0][2].IsNull() ? 0 : static_cast<int>(r.rows[0][2].ToInt64());
    }
  }
  // Copies and reminders follow the invoice they print: an invoice made
  // before the sale became intra-community keeps its own template.
  if ((soort == otCopieFactuur || soort == otFactuurHerinnering) && sale.Factuurnr >= 0) {
    // Only the delivery kind comes from the invoice; shop and customer stay the sale's. A missing
    // invoice or a null Levering counts as 0, the ordinary variant, even when the sale itself has
    // 1.
    const TDbValue l =
        db.Execute(QStringLiteral("SELECT Levering FROM Factuur WHERE Nummer = ?"), {sale.Factuurnr}).Scalar();
    levering = l.IsNull() ? 0 : static_cast<int>(l.ToInt64());
  }
  const bool intra = levering == 1;
  // The customer's answer is final even when it is empty; only nullopt goes on to the shop. For an
  // intra-community otFactuur the order is column FactIntra, shop type 8, then the intra-community
  // setting.
  auto factuurSoort = [&](const char* veld, const char* veldIntra, const QString& setting, const QString& settingIntra,
                          int type, int typeIntra) -> QString {
    if (const auto eigen = KlantSjabloon(db, klantnr, QString::fromLatin1(intra ? veldIntra : veld)))
      return *eigen;
    return MultishopSjabloonBepalen(db, multishop, intra ? typeIntra : type, intra ? settingIntra : setting);
  };
  switch (soort) {
    case otPrijsofferte:
      // From here to the grouped picklist the customer's templates and the intra-community variant
      // play no part: shop template or setting.
      return MultishopSjabloonBepalen(db, multishop, 1, GetSales_Quotation_BasicFile());
    case otOrderbevestiging:
      return MultishopSjabloonBepalen(db, multishop, 2, GetSales_Confirmation_BasicFile());
    case otPicklijst:
      return MultishopSjabloonBepalen(db, multishop, 3, GetSales_List_BasicFile());
    case otAfleveringsbon:
      return MultishopSjabloonBepalen(db, multishop, 4, GetSales_Deliverynote_BasicFile());
    case otGroupedPicklist:
      return MultishopSjabloonBepalen(
          db, multishop, 11,
          InstellingNrOphalenTekst(tInstellingNr::Sales_List_GroupedPicklistFile, QString(),
                                   QStringLiteral("[admin_path]\\documents\\nl\\picklistgrouped.rtf")));
    case otFactuur:
    case otKassaFactuur:
      return factuurSoort("Fact", "FactIntra", GetSales_Invoice_BasicFile(), GetSales_Invoice_BasicFileIntraCom(), 5,
                          8);
    case otCopieFactuur:
      return factuurSoort("Factcopy", "FactcopyIntra", GetSales_InvoiceCopy_BasicFile(),
                          GetSales_InvoiceCopy_BasicFileIntraCom(), 6, 9);
    case otFactuurHerinnering:
      return factuurSoort("Factherinnering", "FactherinneringIntra", GetSales_InvoiceReminder_BasicFile(),
                          GetSales_InvoiceReminder_BasicFileIntraCom(), 7, 10);
    // Neither the shop nor the customer can replace this template.
    case otKassabon:
      return GetSales_POSInvoice_BasicFile();
    case otArticleGroupedPicklist:
    case otExtraDocument:
      return {};
  }
  return {};
}

// The quotation printer is also the answer while DataMod_Print does not exist, so the pointer is
// tested before its use below.
QString PrinterBepalen(TVerkoopdocumentType soort) {
  // Kinds 4 and 11 have no printer of their own here: they print where
  // quotes print.
  if (soort == otPrijsofferte || soort == otArticleGroupedPicklist || soort == otExtraDocument || !DataMod_Print)
    return GetSales_Quotation_Printer();
  return DataMod_Print->PrinterVoorVerkoopdocument(soort, QString());
}

rRegelvolgorde SorteringZetten(TVerkoopdocumentType soort, TDataMod_Ord* dm) {
  rRegelvolgorde v;
  // The picklist setting is one higher than the order number, because 0 means "follow the general
  // order": 3 gives order 2, and 1 gives order 0, which ends in the default case.
  const int lijst = GetCommon_SalesList_SortArticles();
  if ((soort == otPicklijst || soort == otGroupedPicklist) && lijst != 0)
    v.Nummer = lijst - 1;
  else
    v.Nummer = GetCommon_Sales_SortArticlesNr();
  // A number outside 1 to 3 gets the article index names, while v.Nummer keeps the number as it
  // was set.
  switch (v.Nummer) {
    case 1:
      v.VerkoopIndex = QStringLiteral("VHHandeling");
      v.FactuurartikelIndex = QStringLiteral("FactuurReferentieNummer");
      break;
    case 2:
      v.VerkoopIndex = QStringLiteral("VHandelingVerkooprcode");
      v.FactuurartikelIndex = QStringLiteral("FReferentieVerkooprcode");
      break;
    case 3:
      v.VerkoopIndex = QStringLiteral("v2locatie");
      v.FactuurartikelIndex = QStringLiteral("f2locatie");
      break;
    default:
      v.VerkoopIndex = QStringLiteral("VHandelingArtikelindex");
      v.FactuurartikelIndex = QStringLiteral("FReferentieArtikelIndex");
      break;
  }
  if (dm) {
    // Index names are compared without regard to case, so a difference in case alone does not set
    // the index again. A table that does not exist is skipped.
    for (const auto& [tabel, index] : {std::pair<TDataSet*, QString>{dm->Verkoop_Table, v.VerkoopIndex},
                                       std::pair<TDataSet*, QString>{dm->Factuurartikel_Table, v.FactuurartikelIndex}})
      if (tabel && tabel->IndexName().compare(index, Qt::CaseInsensitive) != 0)
        tabel->SetIndexName(index);
  }
  return v;
}

// A cancelled window and an accepted one without a file name are treated alike.
bool SjabloonKiezen(QString& sjabloon) {
  TBROpenDialog open(GeefAdminDocumentenMap(true), ocdtRTF, WoordSnelVertalen(QStringLiteral("Basisbestand")), false);
  if (!open.Execute(false) || open.fFileName.isEmpty())
    return false;
  sjabloon = open.fFileName;
  return true;
}

// With alias v, an index on A descending and B, and key Nummer, the terms are v.A descending, v.B,
// v.Nummer.
QString IndexVolgordeSql(TDbConnection& db, const QString& tabel, const QString& index, const QString& alias) {
  const std::optional<TDbTableDef> def = db.ReadTable(tabel);
  const QString voor = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  QStringList termen;
  // Holds lower-case names, so that a key column already in the index is not added a second time
  // in another case.
  QStringList gebruikt;
  if (def) {
    if (const TDbIndexDef* ix = def->Index(index)) {
      for (const TDbIndexColumn& c : ix->columns) {
        termen << db.OrderTerm(voor + db.Quote(c.name), c.descending);
        gebruikt << c.name.toLower();
      }
    }
    // Runs for an unknown index too, which is how the key alone becomes the order.
    for (const QString& k : def->key)
      if (!gebruikt.contains(k.toLower()))
        termen << db.OrderTerm(voor + db.Quote(k), false);
  }
  // An unknown table, or one without key and index columns, is ordered by Nummer, so the result is
  // never an empty ORDER BY.
  if (termen.isEmpty())
    termen << db.OrderTerm(voor + db.Quote(QStringLiteral("Nummer")), false);
  return termen.join(QStringLiteral(", "));
}

}  // namespace brevanto
