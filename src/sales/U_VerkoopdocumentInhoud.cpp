/*
 * Fills the print data module with the content of one sales document: its lines, VAT rows and
 * header. VerkoopdocumentInhoudVullen starts the document, reads the sale, its customer and
 * possibly its invoice, and takes the lines from the invoice or the sale through one shared
 * reader, RegelsLezen. RegelBedragen prices each printed line; the sums of those rounded amounts
 * then feed the totals in the header, which is written after the lines. An exception on the way
 * cancels the started document and comes back as a text. SamenstellingBepalen and
 * TotaalLinksRechts are separate helpers for the composition settings and for splitting a total.
 */
#include "sales/U_VerkoopdocumentInhoud.h"

#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbQuery.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_VerkoopdocumentSjabloon.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace brevanto {

namespace {

const Currency kHonderd = Currency::FromInteger(100);

// Goes through the scaled integer and not through a double, so no fraction is lost. A null counts
// as 0, which lets the sums and formulas below run without null checks.
Currency Bedrag(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

QString Tekst(const TDbValue& v) {
  return v.IsNull() ? QString() : v.ToText();
}

// The second argument is the answer for a null, for callers that must keep null apart from a real
// 0, as the payment status does with -1. The value is narrowed to int.
int Geheel(const TDbValue& v, int standaard = 0) {
  return v.IsNull() ? standaard : static_cast<int>(v.ToInt64());
}

// A number as the user writes it: the shortest form, the user's decimal
// separator, no grouping.
QString GetalTekst(Currency c) {
  // ToText writes a point, which is swapped for the user's separator: 2.5 becomes 2,5 where that
  // is a comma.
  QString t = c.ToText();
  t.replace(QLatin1Char('.'), UserFormatSettings().DecimalSeparator);
  return t;
}

// A null or invalid date gives an empty text, so a header field without a date prints blank.
QString DatumTekst(QDate d) {
  if (!d.isValid())
    return {};
  const TFormatSettings fs = UserFormatSettings();
  return FormatDate(fs.ShortDateFormat, d, fs);
}

// Two decimals, for amounts in the administration's own currency. The totals in the second
// currency call BedragNaarTekst directly with their own number of decimals.
QString BedragTekst(Currency c) {
  return BedragNaarTekst(2, c);
}

// A line of the document's dataset, with its article.
struct rRegel {
  // The number of the sale line, also for invoice lines that know theirs. The quantities in the
  // order's list are looked up by it.
  int Nummer = -1;
  // Korting is a percentage. Bedrag is the amount of the whole line after that discount, with or
  // without VAT as the administration stores it, and belongs to Aantal pieces, not to the quantity
  // being printed.
  Currency Aantal, Geleverd, Korting, Bedrag;
  // Kept as a database value so that a null reaches the rate lookup as a null; the price
  // calculation reads it as 0.
  TDbValue Btwhoogte;
  QString Btwnaam, BtwOmschrijving, Omschrijving, Maat, Artikelcode, Artikelcode2, Barcode, Extrainfo;
  int Regelcode = 0;
  QDate Datum;
  // 1 marks the mother article of a composition and 2 a child; other values are treated as an
  // ordinary line.
  int Samenstelling = 0;
  // When false, the article fields below keep their defaults and are not printed.
  bool HeeftArtikel = false;
  int Artikelnr = -1;
  QString Locatie, KorteOmschrijving, FotoGroot, FotoKlein, FotoMini, Kortingsvorm, Leverancier;
  Currency Voorraad, Gewicht, Transport, Prijs;
  bool KortingsvormLink = false;
  int KortingsvormDagen = 0;
  // Taken from the article's group. These lines are printed after the others, as group B, with a
  // separator line in front.
  bool Restgroep = false;
};

// The columns of the article, its group and supplier, after the line's own.
const char* const kArtikelKolommen =
    "a.Nummer, a.Locatie, a.Voorraad, a.KorteOmschrijving, a.Gewicht, a.TransportKosten, a.Prijs, a.FotoGroot, "
    "a.FotoKlein, a.Fotomini, a.discountformlink, a.discountformlinked, a.discountformvalidity, g.Restgroep, "
    "(SELECT l.Bedrijfsnaam FROM Leveranciers l WHERE l.Nummer = a.Leverancier ORDER BY l.Nummer LIMIT 1)";
// Left joins, so a line without an article, or with an article without a group, still gives a row.
// A group number of 0 or below counts as no group.
const char* const kArtikelJoin =
    "LEFT JOIN Artikels a ON a.Nummer = r.Artikelnr "
    "LEFT JOIN Artikelgroepen g ON g.Artikelgroepnr = a.Artikelgroep AND a.Artikelgroep > 0 ";

// vanaf is the position of the first article column. The offsets 0 to 14 follow the order of
// kArtikelKolommen, so a column added or moved there must be changed here too.
void ArtikelLezen(const TDbRow& rij, int vanaf, rRegel& r) {
  // A null article number means that the join found no article; the fields then stay at their
  // defaults.
  r.HeeftArtikel = !rij[vanaf].IsNull();
  if (!r.HeeftArtikel)
    return;
  r.Artikelnr = Geheel(rij[vanaf]);
  r.Locatie = Tekst(rij[vanaf + 1]);
  r.Voorraad = Bedrag(rij[vanaf + 2]);
  r.KorteOmschrijving = Tekst(rij[vanaf + 3]);
  r.Gewicht = Bedrag(rij[vanaf + 4]);
  r.Transport = Bedrag(rij[vanaf + 5]);
  r.Prijs = Bedrag(rij[vanaf + 6]);
  r.FotoGroot = Tekst(rij[vanaf + 7]);
  r.FotoKlein = Tekst(rij[vanaf + 8]);
  r.FotoMini = Tekst(rij[vanaf + 9]);
  r.KortingsvormLink = !rij[vanaf + 10].IsNull() && rij[vanaf + 10].ToBool();
  r.Kortingsvorm = Tekst(rij[vanaf + 11]);
  r.KortingsvormDagen = Geheel(rij[vanaf + 12]);
  r.Restgroep = !rij[vanaf + 13].IsNull() && rij[vanaf + 13].ToBool();
  r.Leverancier = Tekst(rij[vanaf + 14]);
}

// The lines of either source, in the same columns: the line's own values,
// then its article's.
std::vector<rRegel> RegelsLezen(TDbConnection& db, const QString& kolommen, const QString& tabel,
                                const QString& sleutel, const TDbValue& waarde, const QString& index) {
  // Table, column and order texts cannot be bound as parameters and are put into the statement;
  // the key value is bound. All texts go in with one arg call, so a percent sign inside one of
  // them is not taken for a placeholder.
  const TDbResult res =
      db.Execute(QStringLiteral("SELECT %1, %2 FROM %3 r %4 WHERE r.%5 = ? ORDER BY %6")
                     .arg(kolommen, QLatin1String(kArtikelKolommen), tabel, QLatin1String(kArtikelJoin), sleutel,
                          IndexVolgordeSql(db, tabel, index, QStringLiteral("r"))),
                 {waarde});
  std::vector<rRegel> regels;
  regels.reserve(res.rows.size());
  for (const TDbRow& rij : res.rows) {
    // The positions below are a contract with both callers: each must supply seventeen columns in
    // this order, with a filler where its table has no such value.
    rRegel r;
    r.Nummer = Geheel(rij[0]);
    r.Aantal = Bedrag(rij[1]);
    r.Geleverd = Bedrag(rij[2]);
    r.Korting = Bedrag(rij[3]);
    r.Bedrag = Bedrag(rij[4]);
    r.Btwhoogte = rij[5];
    r.Btwnaam = Tekst(rij[6]);
    r.BtwOmschrijving = Tekst(rij[7]);
    r.Omschrijving = Tekst(rij[8]);
    r.Maat = Tekst(rij[9]);
    r.Artikelcode = Tekst(rij[10]);
    r.Artikelcode2 = Tekst(rij[11]);
    r.Barcode = Tekst(rij[12]);
    r.Regelcode = Geheel(rij[13]);
    r.Datum = rij[14].IsNull() ? QDate() : rij[14].ToDate();
    r.Extrainfo = Tekst(rij[15]);
    r.Samenstelling = Geheel(rij[16]);
    // 17 is the number of line columns, 0 to 16, before the article's own begin.
    ArtikelLezen(rij, 17, r);
    regels.push_back(std::move(r));
  }
  return regels;
}

// An invoice's lines carry their own texts as invoiced. The list of goods
// names sale lines: a line is known by the sale line it came from.
std::vector<rRegel> FactuurRegels(TDbConnection& db, int factuurnr, const QString& index) {
  // An invoice line has no separate delivered quantity, so r.Aantal fills that column as well. An
  // invoice line without a sale line falls back on its own number.
  return RegelsLezen(db,
                     QStringLiteral("COALESCE(r.VerkoopRegelNr, r.Nummer), r.Aantal, r.Aantal, r.VerleendeKorting, "
                                    "r.Bedrag, r.BTWHoogte, r.BTWNaam, r.BTWOmschrijving, r.Omschrijving, r.Maat, "
                                    "r.Artikelcode, r.Artikelcode2, r.Barcode, r.Verkoopregelcode, r.Datum, "
                                    "r.Extrainfo, r.compositiontype"),
                     QStringLiteral("Factuurartikel"), QStringLiteral("FactuurReferentieNummer"), factuurnr, index);
}

// A sale's lines take their texts from the article, as the sale shows them.
std::vector<rRegel> VerkoopRegels(TDbConnection& db, int verkoophandelingnr, const QString& index) {
  // Texts that come from the joined article are null for a line without one and end up empty. The
  // VAT description is looked up by the rate's name, because the sale line holds just the name.
  return RegelsLezen(db,
                     QStringLiteral("r.Nummer, r.Aantal, r.AantalGeleverd, r.Verleendekorting, r.Bedrag, r.btwhoogte, "
                                    "r.btwnaam, (SELECT b.Omschrijving FROM BTW b WHERE b.Naam = r.btwnaam), "
                                    "a.Omschrijving, a.Maat, a.Artikelcode, a.Artikelcode2, a.Barcode, "
                                    "r.Verkoopregelcode, r.Verwachteleverdatum, r.Extrainfo, r.compositiontype"),
                     QStringLiteral("Verkoop"), QStringLiteral("Verkoophandelingnr"), verkoophandelingnr, index);
}

// Wider than MaaktFactuur: copies and reminders belong here too, since they print an invoice that
// exists already.
bool IsFactuurSoort(TVerkoopdocumentType s) {
  return s == otFactuur || s == otCopieFactuur || s == otFactuurHerinnering || s == otKassabon || s == otKassaFactuur;
}

// Decides how delivered and remaining quantities are shown, not which lines are printed: the
// grouped picklist is included here, yet its lines are not filtered by the order's list.
bool IsLeverSoort(TVerkoopdocumentType s) {
  return s == otPicklijst || s == otGroupedPicklist || s == otAfleveringsbon;
}

// The VAT of one rate.
struct rBtwTarief {
  Currency Hoogte;     // the rate rounded to 4 decimals
  Currency Grondslag;  // the exact sum of the amounts in the stored basis
};

// The customer's discount form after buying an article linked to one.
void KortingsvormToekennen(TDbConnection& db, const rRegel& r, const TDbValue& klantnr, const QString& titel) {
  // Nothing happens without a linked article, a named form or a customer. The order of the checks
  // below keeps the question for last, so the user is not asked about a form that does not exist.
  if (!r.HeeftArtikel || !r.KortingsvormLink || r.Kortingsvorm.isEmpty() || klantnr.IsNull())
    return;
  if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM Kortingsvormen WHERE Naam = ?"), {r.Kortingsvorm})
          .Scalar()
          .ToInt64() == 0)
    return;
  const TDbResult k = db.Execute(
      QStringLiteral("SELECT Bedrijfsnaam, Contactpersoon, Kortingsvorm FROM Klanten WHERE Nummer = ?"), {klantnr});
  if (k.IsEmpty())
    return;
  const QString huidig = Tekst(k.rows[0][2]);
  // A customer without a form, or with the same one in other capitals, is updated without a
  // question; the same form then just gets a new end date. A different form is replaced only after
  // a yes.
  if (!huidig.isEmpty() && huidig.compare(r.Kortingsvorm, Qt::CaseInsensitive) != 0) {
    const QString wie =
        Tekst(k.rows[0][0]) + QStringLiteral(" - ") + Tekst(k.rows[0][1]) + QStringLiteral(", ") + huidig;
    if (ShowMessageDialog(titel, 31210, wie, r.Artikelcode, kMsgJaNee, 31211) != kMrYes)
      return;
  }
  // The period starts tomorrow: with 30 days on 1 March the end date is 1 April, and with 0 days
  // it is the next day.
  const QDate einde = QDate::currentDate().addDays(1 + r.KortingsvormDagen);
  // Opened after the question is answered, so no lock is held while the user thinks.
  db.RunInTransaction([&] {
    db.Execute(QStringLiteral("UPDATE Klanten SET Kortingsvorm = ?, discountformend = ? WHERE Nummer = ?"),
               {r.Kortingsvorm, TDbValue(einde), klantnr});
  });
}

// An empty name must give an empty path, because filePath would otherwise return the folder itself
// as if it were a picture. A name that is already an absolute path comes back unchanged.
QString FotoPad(const QString& map, const QString& naam) {
  if (naam.trimmed().isEmpty())
    return {};
  return QDir(map).filePath(naam);
}

// A dataset of one row for the address and contact getters.
class TRijQuery : public TDbQuery {
 public:
  // Binds the values to the question marks in order and opens at once, so the fields can be read
  // straight after construction. IsEmpty tells whether the row was found.
  TRijQuery(TDbConnection& db, const QString& sql, const QList<TDbValue>& params) {
    SetConnection(&db);
    SetSQL(sql);
    for (int i = 0; i < params.size(); ++i)
      Params(i).SetValue(params[i]);
    Open();
  }
};

}  // namespace

// Gives for a document kind whether mother and child articles of a composition get a line and what
// is put before their names. Four settings per kind hold this; the switch picks their keys and the
// values are read once, at the end.
rSamenstelling SamenstellingBepalen(TVerkoopdocumentType soort) {
  struct rSleutels {
    tInstellingNr moeder, moederPrefix, kind, kindPrefix;
  };
  using N = tInstellingNr;
  // Stays empty for kinds without such settings.
  std::optional<rSleutels> k;
  switch (soort) {
    case otPrijsofferte:
      k = rSleutels{N::Sales_Quotation_ArtCompositionAddMotherArt, N::Sales_Quotation_ArtCompositionMotherArtPrefixes,
                    N::Sales_Quotation_ArtCompositionAddChildArt, N::Sales_Quotation_ArtCompositionChildArtPrefixes};
      break;
    case otOrderbevestiging:
      k = rSleutels{
          N::Sales_Confirmation_ArtCompositionAddMotherArt, N::Sales_Confirmation_ArtCompositionMotherArtPrefixes,
          N::Sales_Confirmation_ArtCompositionAddChildArt, N::Sales_Confirmation_ArtCompositionChildArtPrefixes};
      break;
    case otPicklijst:
    // Both picklists share one set of settings, as the till receipt and till invoice share the
    // invoice's set further down.
    case otGroupedPicklist:
      k = rSleutels{N::Sales_List_ArtCompositionAddMotherArt, N::Sales_List_ArtCompositionMotherArtPrefixes,
                    N::Sales_List_ArtCompositionAddChildArt, N::Sales_List_ArtCompositionChildArtPrefixes};
      break;
    case otAfleveringsbon:
      k = rSleutels{
          N::Sales_Deliverynote_ArtCompositionAddMotherArt, N::Sales_Deliverynote_ArtCompositionMotherArtPrefixes,
          N::Sales_Deliverynote_ArtCompositionAddChildArt, N::Sales_Deliverynote_ArtCompositionChildArtPrefixes};
      break;
    case otCopieFactuur:
      k = rSleutels{
          N::Sales_InvoiceCopy_ArtCompositionAddMotherArt, N::Sales_InvoiceCopy_ArtCompositionMotherArtPrefixes,
          N::Sales_InvoiceCopy_ArtCompositionAddChildArt, N::Sales_InvoiceCopy_ArtCompositionChildArtPrefixes};
      break;
    case otFactuurHerinnering:
      k = rSleutels{
          N::Sales_InvoiceReminder_ArtCompositionAddMotherArt, N::Sales_InvoiceReminder_ArtCompositionMotherArtPrefixes,
          N::Sales_InvoiceReminder_ArtCompositionAddChildArt, N::Sales_InvoiceReminder_ArtCompositionChildArtPrefixes};
      break;
    case otFactuur:
    case otKassabon:
    case otKassaFactuur:
      k = rSleutels{N::Sales_Invoice_ArtCompositionAddMotherArt, N::Sales_Invoice_ArtCompositionMotherArtPrefixes,
                    N::Sales_Invoice_ArtCompositionAddChildArt, N::Sales_Invoice_ArtCompositionChildArtPrefixes};
      break;
    // These kinds have no composition settings and get the default result.
    case otArticleGroupedPicklist:
    case otExtraDocument:
      break;
  }
  rSamenstelling s;
  // With partial delivery of compositions switched off, the settings are not read at all and the
  // default result is returned.
  if (!k || !GetEOrders_CompPartialDelivery())
    return s;
  // A setting that was never stored counts as include, and a missing prefix as empty.
  s.MoederOpnemen = InstellingNrOphalen(k->moeder, QString(), true);
  s.MoederPrefix = InstellingNrOphalenTekst(k->moederPrefix, QString(), QString());
  s.KindOpnemen = InstellingNrOphalen(k->kind, QString(), true);
  s.KindPrefix = InstellingNrOphalenTekst(k->kindPrefix, QString(), QString());
  return s;
}

// Prices one line for q pieces, while bedrag is the discounted amount of aantal pieces. Example
// without VAT in the basis: bedrag 180, aantal 2, korting 10, tarief 21, q 1 gives a price of
// 100.00 and 121.00 with VAT, and after discount 90.00 and 108.90. CurrencyVerhouding divides the
// product of its first list by that of the second and rounds once, to 2 decimals.
rRegelBedragen RegelBedragen(Currency bedrag, Currency aantal, Currency korting, Currency tarief, Currency q,
                             Currency artikelPrijs, bool exBtw) {
  rRegelBedragen b;
  const Currency btwFactor = kHonderd + tarief;       // 100 + S
  const Currency kortingFactor = kHonderd - korting;  // 100 - d
  // Guards the divisions by aantal below. A discount of 100 is let through because its formulas do
  // not use aantal.
  if (aantal.IsZero() && korting != kHonderd)
    return b;  // U = 0 and V = 0: nothing to price
  // At 100 percent the factor 100 - d is 0 and the line's amount no longer tells the gross price,
  // so the article's own price is used, read in the same basis as the lines. The amounts after
  // discount keep their start value of 0.
  if (korting == kHonderd) {
    // Given away: the gross price is the article's, the net price 0.
    if (exBtw) {
      b.Priceexvat = artikelPrijs.RoundedTo(2);
      b.Priceincvat = CurrencyVerhouding({artikelPrijs, btwFactor}, {kHonderd}, 2);
      // Taken from the unrounded price: 3 pieces at 0.3333 give 1.00, where three times the
      // printed 0.33 would give 0.99.
      b.Amountexvat = CurrencyVerhouding({q, artikelPrijs}, {}, 2);
      b.Amountincvat = CurrencyVerhouding({q, artikelPrijs, btwFactor}, {kHonderd}, 2);
    } else {
      b.Priceincvat = artikelPrijs.RoundedTo(2);
      b.Priceexvat = CurrencyVerhouding({artikelPrijs, kHonderd}, {btwFactor}, 2);
      b.Amountincvat = CurrencyVerhouding({q, artikelPrijs}, {}, 2);
      b.Amountexvat = CurrencyVerhouding({q, artikelPrijs, kHonderd}, {btwFactor}, 2);
    }
    return b;
  }
  // Gross price per piece G = Bedrag x 100 / (Aantal x (100 - d)); net U =
  // Bedrag / Aantal; each amount is q times one of them, with or without
  // the VAT factor, taken in one step.
  if (exBtw) {
    b.Priceexvat = CurrencyVerhouding({bedrag, kHonderd}, {aantal, kortingFactor}, 2);
    b.Priceincvat = CurrencyVerhouding({bedrag, btwFactor}, {aantal, kortingFactor}, 2);
    // Again not the rounded price times q: 10.00 for 3 pieces without discount prints a price of
    // 3.33 and, for q 3, an amount of 10.00 instead of 9.99.
    b.Amountexvat = CurrencyVerhouding({q, bedrag, kHonderd}, {aantal, kortingFactor}, 2);
    b.Amountincvat = CurrencyVerhouding({q, bedrag, btwFactor}, {aantal, kortingFactor}, 2);
    // The stored amount already has the discount taken off, so the discount factor drops out here.
    b.AmountExdiscExvat = CurrencyVerhouding({q, bedrag}, {aantal}, 2);
    b.AmountExdiscIncvat = CurrencyVerhouding({q, bedrag, btwFactor}, {aantal, kHonderd}, 2);
  } else {
    b.Priceincvat = CurrencyVerhouding({bedrag, kHonderd}, {aantal, kortingFactor}, 2);
    // The first 100 undoes the discount together with 100 - d, the second the VAT together with
    // 100 + S. A line of 108.90 for 1 piece with 10 percent discount and 21 percent VAT gives
    // 121.00 with VAT above and 100.00 here.
    b.Priceexvat = CurrencyVerhouding({bedrag, kHonderd, kHonderd}, {aantal, kortingFactor, btwFactor}, 2);
    b.Amountincvat = CurrencyVerhouding({q, bedrag, kHonderd}, {aantal, kortingFactor}, 2);
    b.Amountexvat = CurrencyVerhouding({q, bedrag, kHonderd, kHonderd}, {aantal, kortingFactor, btwFactor}, 2);
    b.AmountExdiscIncvat = CurrencyVerhouding({q, bedrag}, {aantal}, 2);
    b.AmountExdiscExvat = CurrencyVerhouding({q, bedrag, kHonderd}, {aantal, btwFactor}, 2);
  }
  return b;
}

// Splits a total into its whole part and its two cents digits, for layouts that print them apart.
// Either pointer may be null, and that part is then skipped.
void TotaalLinksRechts(Currency totaal, QString* L, QString* R) {
  // Rounded before the split, so that a carry reaches the whole part: 9.999 becomes 10 and 00.
  const Currency centen = totaal.RoundedTo(2);
  const std::int64_t raw = centen.Raw();
  const std::int64_t absoluut = raw < 0 ? -raw : raw;
  const std::int64_t geheel = absoluut / Currency::kScale;
  // The remainder holds four decimals and dividing by 100 leaves the cents: 12.05 leaves 500, so
  // 5, which is padded to 05 below. The minus sign is taken from the raw value, so -0.50 gives -0
  // and 50.
  const std::int64_t cent = (absoluut % Currency::kScale) / 100;
  if (L)
    *L = (raw < 0 ? QStringLiteral("-") : QString()) + QString::number(geheel);
  if (R)
    *R = QStringLiteral("%1").arg(cent, 2, 10, QLatin1Char('0'));
}

// True when the document stands complete in the print data module. On false the started document
// has been cancelled and fout, when given, holds the reason.
bool VerkoopdocumentInhoudVullen(const rDocumentInhoudOpdracht& o, QString* fout) {
  if (!DataMod_Print || !DataMod_Ord) {
    if (fout)
      *fout = QStringLiteral("The print module is not available.");
    return false;
  }
  TDataMod_Print& pm = *DataMod_Print;
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  const bool voorbeeld = o.AfdrukType == atAfdrukvoorbeeld;
  // Chooses the source of the whole document. A real invoice document reads the stored invoice and
  // its lines; a preview of one has to do with the sale, just like quotes, confirmations and
  // delivery documents.
  const bool factuurKop = IsFactuurSoort(o.Soort) && !voorbeeld && o.Factuurnr >= 0;
  const bool exBtw = GetCommon_Money_ExTax();
  // Tells the handler at the end whether there is a document to cancel: a failure while opening
  // the files happens before one exists.
  bool begonnen = false;
  try {
    pm.FactBestandenOpenen(o.VarNaam, o.VarWaarde);
    // A copies number of 0 or below counts as 1.
    pm.NieuweFact(o.Sjabloon, o.Kopieen > 0 ? o.Kopieen : 1);
    begonnen = true;

    // The sale, its customer and (for invoice documents) the invoice.
    TRijQuery verkoop(db,
                      QStringLiteral("SELECT v.*, (SELECT s.Omschrijving FROM Status s WHERE s.Nummer = v.Status) "
                                     "AS StatusOmschrijving FROM Verkoophandelingen v WHERE v.Nummer = ?"),
                      {o.Verkoophandelingnr});
    if (verkoop.IsEmpty())
      throw std::runtime_error(QStringLiteral("Sale %1 not found.").arg(o.Verkoophandelingnr).toStdString());
    const TDbValue klantnr = verkoop.FieldByName(QStringLiteral("Klantnr")).Value();
    // A sale without a customer number, or whose customer is gone, gives an empty dataset here and
    // not an error; klantVeld then answers null and the customer's fields print blank.
    TRijQuery klant(db, QStringLiteral("SELECT * FROM Klanten WHERE Nummer = ?"), {klantnr});
    std::optional<TRijQuery> factuur;
    // Without this check a missing invoice number would make factuurKop false, and the document
    // would be filled from the sale without notice.
    if (IsFactuurSoort(o.Soort) && !voorbeeld && o.Factuurnr < 0)
      throw std::runtime_error("An invoice document needs its invoice.");
    if (factuurKop) {
      factuur.emplace(db, QStringLiteral("SELECT * FROM Factuur WHERE Nummer = ?"), QList<TDbValue>{o.Factuurnr});
      if (factuur->IsEmpty())
        throw std::runtime_error(QStringLiteral("Invoice %1 not found.").arg(o.Factuurnr).toStdString());
    }
    // The header fields that invoice and sale have under the same name are read through this one
    // reference. Fields that just one of them has go through verkoopVeld or stand behind
    // factuurKop.
    TDataSet& kop = factuurKop ? static_cast<TDataSet&>(*factuur) : static_cast<TDataSet&>(verkoop);
    auto kopVeld = [&](const char* naam) { return kop.FieldByName(QString::fromLatin1(naam)).Value(); };
    auto verkoopVeld = [&](const char* naam) { return verkoop.FieldByName(QString::fromLatin1(naam)).Value(); };
    auto klantVeld = [&](const char* naam) {
      return klant.IsEmpty() ? TDbValue() : klant.FieldByName(QString::fromLatin1(naam)).Value();
    };
    // 0 means a delivery with VAT, and a null counts as such. Any other value drops the VAT rows
    // and totals the document without VAT; -2 also leaves out the text for foreign invoices.
    const int levering = Geheel(kopVeld("Levering"));

    // The lines in the document's order.
    const rRegelvolgorde volgorde = SorteringZetten(o.Soort);
    // An index named in the order goes before the sorting of the kind.
    const std::vector<rRegel> regels =
        factuurKop
            ? FactuurRegels(db, o.Factuurnr,
                            o.FactuurartikelIndex.isEmpty() ? volgorde.FactuurartikelIndex : o.FactuurartikelIndex)
            : VerkoopRegels(db, o.Verkoophandelingnr,
                            o.VerkoopIndex.isEmpty() ? volgorde.VerkoopIndex : o.VerkoopIndex);
    // Only a document that books may hand out a discount form.
    const bool kortingsvormGeven = !voorbeeld && o.Soort != otCopieFactuur && o.Soort != otFactuurHerinnering;

    // Which rows the list decides, and with what quantity.
    const bool uitLijst = o.Soort == otPicklijst || o.Soort == otAfleveringsbon ||
                          (voorbeeld && o.Soort >= otFactuur && o.Soort <= otKassaFactuur);
    // Whether a line that the list gives with quantity 0 is still printed. Just the picklist and
    // the delivery note have a setting for it; in an invoice preview such lines are left out.
    bool zonderLevering = false;
    if (o.Soort == otAfleveringsbon)
      zonderLevering = InstellingNrOphalen(tInstellingNr::Sales_Deliverynote_IncludeWithoutDel, QString(), false);
    else if (o.Soort == otPicklijst)
      zonderLevering = InstellingNrOphalen(tInstellingNr::Sales_List_IncludeWithoutDel, QString(), false);
    QHash<int, Currency> lijst;
    // Keyed by sale line; when the list names a line twice, the later quantity replaces the
    // earlier one.
    for (const rDocumentRegelAantal& l : o.Lijst)
      lijst.insert(l.Verkoopregelnr, l.Aantal);
    // The quantity to print for a line, or no value when the line is left out. With metLijst false
    // it is the line's full quantity; with it, a line ordered for 5 and listed for 2 gives 2, and
    // a line absent from the list gives nothing.
    auto documentAantal = [&](const rRegel& r, bool metLijst) -> std::optional<Currency> {
      if (!metLijst)
        return r.Aantal;
      const auto it = lijst.constFind(r.Nummer);
      if (it == lijst.constEnd())
        return std::nullopt;
      if (it->IsZero() && !zonderLevering)
        return std::nullopt;
      return *it;
    };

    const bool extraDocs = GetCM_UseExtraDocs();
    // Media blocks only by the setting (for quotes also when it is 0), read
    // once for the document rather than twice per line.
    const int mediablokken = InstellingNrOphalenInt(tInstellingNr::Sales_Common_GenerateMediablocks, QString(), 0);
    const bool metMediablokken = mediablokken == 1 || (mediablokken == 0 && o.Soort == otPrijsofferte);
    QStringList extraDocumenten;
    const QString mapGroot = GeefMapPicturesArticlesBig();
    const QString mapKlein = GeefMapPicturesArticlesSmall();
    const QString mapMini = GeefMapPicturesArticlesMini();
    const bool leverSoort = IsLeverSoort(o.Soort);

    // Sums of the printed amounts (each line rounded once, so the lines add
    // up to them), and per rate the exact net amount in the stored basis.
    Currency subEx, subInc, netEx, netInc, groepAEx, groepAInc, groepBEx, groepBInc;
    // Keyed by the rate's scaled integer, 210000 for 21 percent, so equal rates meet exactly.
    std::map<std::int64_t, Currency> netPerTarief;
    QHash<QString, QString> locatieCodes;

    // Two passes over the same lines: first the ordinary ones, then those of the rest group.
    // Within each pass the sorted order is kept, and a line without an article or group belongs to
    // the first.
    for (int pass = 0; pass < 2; ++pass) {
      bool eersteB = true;
      for (const rRegel& r : regels) {
        if (r.Restgroep != (pass == 1))
          continue;
        const std::optional<Currency> q = documentAantal(r, uitLijst);
        if (!q)
          continue;
        if (r.Samenstelling == 1 && !o.Samenstelling.MoederOpnemen)
          continue;
        if (r.Samenstelling == 2 && !o.Samenstelling.KindOpnemen)
          continue;
        // Placed after the filters, so the separator appears just when a rest group line is really
        // printed, and once.
        if (pass == 1 && eersteB) {
          pm.NieuweFactline(rFactline());  // the separator before the rest group
          eersteB = false;
        }
        if (kortingsvormGeven)
          KortingsvormToekennen(db, r, klantnr, o.VensterTitel);
        const Currency tarief = Bedrag(r.Btwhoogte);
        const rRegelBedragen b = RegelBedragen(r.Bedrag, r.Aantal, r.Korting, tarief, *q, r.Prijs, exBtw);
        if (extraDocs && r.HeeftArtikel) {
          const TDbResult docs = db.Execute(
              QStringLiteral("SELECT Pad FROM Artikelextradoc WHERE Artikelnr = ? ORDER BY Nummer"), {r.Artikelnr});
          // Collected in line order and handed over after the header; an article on two lines adds
          // its documents twice.
          for (const TDbRow& d : docs.rows)
            extraDocumenten << Tekst(d[0]);
        }
        rFactline f;
        f.cNumber = GetalTekst(*q);
        // What remains after this document: ordered 10, delivered 4 and now 3 leaves 3. Kinds
        // other than the delivery documents show 0.
        f.cBackorder = GetalTekst(leverSoort ? r.Aantal - r.Geleverd - *q : Currency());
        f.cTotalNumber = GetalTekst(r.Aantal);
        f.cTotalDelivered = GetalTekst(leverSoort ? r.Geleverd : r.Aantal);
        f.cTotalStillToDeliver = GetalTekst(leverSoort ? r.Aantal - r.Geleverd : r.Aantal);
        f.Priceexvat = BedragTekst(b.Priceexvat);
        f.Amountexvat = BedragTekst(b.Amountexvat);
        f.Priceincvat = BedragTekst(b.Priceincvat);
        f.Amountincvat = BedragTekst(b.Amountincvat);
        f.AmountExdiscExvat = BedragTekst(b.AmountExdiscExvat);
        f.AmountExdiscIncvat = BedragTekst(b.AmountExdiscIncvat);
        // Stays empty for a line outside a composition.
        QString prefix;
        if (r.Samenstelling == 1)
          prefix = o.Samenstelling.MoederPrefix;
        else if (r.Samenstelling == 2)
          prefix = o.Samenstelling.KindPrefix;
        f.DeName = prefix + r.Omschrijving;
        f.Measure = r.Maat;
        f.Articlecode = r.Artikelcode;
        f.Articlecode2 = r.Artikelcode2;
        f.Barcode = r.Barcode;
        // The fields filled here come from the article and stay empty for a free line.
        if (r.HeeftArtikel) {
          f.Location = r.Locatie;
          if (!r.Locatie.isEmpty()) {
            // Lines share few locations: each is looked up once a document.
            auto it = locatieCodes.find(r.Locatie);
            if (it == locatieCodes.end())
              it = locatieCodes.insert(r.Locatie, GeefLocatieOmschrijvingVanCode(r.Locatie));
            f.LocationCode = *it;
          }
          f.Stock = GetalTekst(r.Voorraad);
          f.Specification = r.KorteOmschrijving;
          if (metMediablokken) {
            f.Shortdescription = GeefMediastructuurBestand(false, r.Artikelnr, o.Soort == otPrijsofferte);
            f.Longdescription = GeefMediastructuurBestand(true, r.Artikelnr, o.Soort == otPrijsofferte);
          }
          f.Weight = GetalTekst(r.Gewicht);
          f.Transportprice = GetalTekst(r.Transport);
          f.ImageBig = FotoPad(mapGroot, r.FotoGroot);
          f.ImageSmall = FotoPad(mapKlein, r.FotoKlein);
          f.ImageMini = FotoPad(mapMini, r.FotoMini);
          f.Supplier = r.Leverancier;
        }
        f.Position = QString::number(r.Regelcode);
        f.DiscountPerc = GetalTekst(r.Korting.RoundedTo(2));
        // For a sale line this is the expected delivery date, for an invoice line the date stored
        // with it.
        f.Deliverydate = DatumTekst(r.Datum);
        f.Date = f.Deliverydate;
        f.VatPercentage = GetalTekst(tarief);
        f.VatName = r.BtwOmschrijving;
        f.VatNameFirstchar = r.BtwOmschrijving.left(1);
        f.Extrainfo = r.Extrainfo;
        pm.NieuweFactline(f);

        // The sub sums are before discount and the net sums after it; their difference becomes the
        // discount in the header. Groups A and B split the sums before discount by pass.
        subEx += b.Amountexvat;
        subInc += b.Amountincvat;
        netEx += b.AmountExdiscExvat;
        netInc += b.AmountExdiscIncvat;
        (pass == 0 ? groepAEx : groepBEx) += b.Amountexvat;
        (pass == 0 ? groepAInc : groepBInc) += b.Amountincvat;
        // Gathered in the basis the administration stores, so that the conversion to the other
        // basis happens once per rate, after the loop.
        const Currency net = exBtw ? b.AmountExdiscExvat : b.AmountExdiscIncvat;
        // The rate passes through a double; rounding to 4 decimals keeps lines of one rate under
        // one key.
        const Currency rate = Currency::FromDouble(GeefBTWHoogteVanNaam(r.Btwhoogte, r.Btwnaam)).RoundedTo(4);
        netPerTarief[rate.Raw()] += net;
      }
    }

    // The VAT summary: every line (the list's quantities only for picklists
    // and delivery notes), one row per rate in order of first use, the VAT
    // of each rate from its exact sum, once.
    std::vector<rBtwTarief> tarieven;
    // Walks the lines in their sorted order without the split in two groups, so the order of first
    // use can differ from the order in which the lines were printed.
    for (const rRegel& r : regels) {
      const std::optional<Currency> q = documentAantal(r, o.Soort == otPicklijst || o.Soort == otAfleveringsbon);
      if (!q)
        continue;
      const Currency rate = Currency::FromDouble(GeefBTWHoogteVanNaam(r.Btwhoogte, r.Btwnaam)).RoundedTo(4);
      // Lines without VAT get no row in the summary.
      if (rate.IsZero())
        continue;
      // The line's amount as the line prints it, so that the rows of a rate
      // add up to the lines of that rate.
      const Currency a = r.Aantal.IsZero() ? Currency() : CurrencyVerhouding({*q, r.Bedrag}, {r.Aantal}, 2);
      auto it = std::find_if(tarieven.begin(), tarieven.end(), [&](const rBtwTarief& t) { return t.Hoogte == rate; });
      if (it == tarieven.end()) {
        tarieven.push_back({rate, Currency()});
        // push_back can move the elements, so the iterator is taken again before it is used.
        it = tarieven.end() - 1;
      }
      it->Grondslag += a;
    }
    Currency btwTotaal;
    for (const rBtwTarief& t : tarieven) {
      Currency btw, inc;
      if (exBtw) {
        // The VAT comes on top of the sum here: 100.00 at 21 percent gives 21.00 and 121.00. In
        // the other basis it is taken out of the sum, and 121.00 gives the same 21.00.
        btw = CurrencyVerhouding({t.Grondslag, t.Hoogte}, {kHonderd}, 2);
        inc = t.Grondslag.RoundedTo(2) + btw;
      } else {
        inc = t.Grondslag.RoundedTo(2);
        btw = CurrencyVerhouding({t.Grondslag, t.Hoogte}, {kHonderd + t.Hoogte}, 2);
      }
      // Added also when no row is printed for the rate; the header's VAT flag goes by this total.
      btwTotaal += btw;
      // The amount without VAT is the difference of the other two, so the three figures in a row
      // add up.
      if (levering == 0 && !btw.IsZero())
        pm.NieuweFactvat(GetalTekst(t.Hoogte), GetalTekst(t.Hoogte) + QStringLiteral(" %"), BedragTekst(btw),
                         BedragTekst(inc - btw), BedragTekst(inc));
    }

    // The totals: the lines' net amounts in the stored basis; the other
    // basis through the VAT of each rate taken once, so that the total
    // without VAT and the VAT add up to the total with it.
    Currency btwVanRegels;
    for (const auto& [rate, net] : netPerTarief) {
      const Currency hoogte = Currency::FromRaw(rate);
      // One rounding per rate: two lines of 0.12 at 21 percent give 0.05 over their sum of 0.24,
      // while rounding each line would give 0.06.
      btwVanRegels += exBtw ? CurrencyVerhouding({net, hoogte}, {kHonderd}, 2)
                            : CurrencyVerhouding({net, hoogte}, {kHonderd + hoogte}, 2);
    }
    const Currency totEx = exBtw ? netEx : netInc - btwVanRegels;
    const Currency totIncMetBtw = exBtw ? netEx + btwVanRegels : netInc;
    // Discount as the amount before it less the amount after it, worked out in both bases. It is
    // printed with its sign turned, so 10.00 off appears as a negative amount.
    const Currency kortingEx = subEx - totEx;
    const Currency kortingInc = subInc - totIncMetBtw;
    // A delivery without VAT (abroad, intra-community) totals without it.
    const Currency totInc = levering != 0 ? totEx : totIncMetBtw;

    // The header.
    rFactgegevens g;
    g.CustCompanyname = Tekst(klantVeld("Bedrijfsnaam"));
    rAdresTekst factuuradres, afleveradres;
    // The addresses and contacts are derived from the sale, also when the header comes from an
    // invoice.
    GeefFactuuradres(verkoop, factuuradres);
    GeefAfleveradres(verkoop, true, true, afleveradres);
    rContactTekst contact, afleverContact;
    const bool heeftContact = GeefContactpersoonVoorVerkoop(verkoop, contact);
    const bool heeftAfleverContact = GeefContactpersonenVanKlant(verkoop, afleverContact);
    g.CustCompanynameOfAddress = factuuradres.omschrijving;
    g.CustCatchname = Tekst(klantVeld("Trefwoord"));
    g.CustBarcode = Tekst(klantVeld("Barcode"));
    g.CustVatnmber = Tekst(klantVeld("BTWnr"));
    g.CustChamberofcomnmber = Tekst(klantVeld("Kvk"));
    g.CustName = heeftContact ? contact.tussenvoegsel : QString();
    g.CustStreetNumber = factuuradres.straatEnNummer;
    g.CustZipcode = factuuradres.postcode;
    g.CustTown = factuuradres.plaats;
    g.CustCountry = factuuradres.land;
    g.CustPhone = factuuradres.telefoon;
    g.CustMobilephone = factuuradres.mobiel;
    g.CustFax = factuuradres.fax;
    g.CustEmail = Tekst(klantVeld("EMail"));
    g.CustBankacount = Tekst(klantVeld("Rekeningnr"));
    g.CustBirthday = klantVeld("GeboorteDatum").IsNull() ? QString() : DatumTekst(klantVeld("GeboorteDatum").ToDate());
    g.CustDelivCompanyname = afleveradres.omschrijving;
    // Falls back on the contact name in the customer's own record when the sale has no delivery
    // contact or that contact has no full name.
    g.CustDelivName = heeftAfleverContact && !afleverContact.volledigeNaam.isEmpty()
                          ? afleverContact.volledigeNaam
                          : Tekst(klantVeld("Contactpersoon"));
    g.CustDelivStreetNumber = afleveradres.straatEnNummer;
    g.CustDelivZipcode = afleveradres.postcode;
    g.CustDelivTown = afleveradres.plaats;
    g.CustDelivCountry = afleveradres.land;
    g.CustDelivPhone = afleveradres.telefoon;
    g.CustDelivMobilephone = afleveradres.mobiel;
    g.CustDelivFax = afleveradres.fax;
    if (heeftContact) {
      g.CustBeginning = contact.aanhef;
      g.CustAddressBeginning = contact.adresAanhef;
      g.CustSalutationName = contact.achternaam;
    }
    g.CustDebtorNumber = Tekst(klantVeld("Debiteurnr"));
    const QDate kopDatum = kopVeld("Datum").IsNull() ? QDate() : kopVeld("Datum").ToDate();
    // An invoice document carries the invoice's date, so a copy made later shows the original one;
    // the other kinds and previews carry today.
    g.InvDate = DatumTekst(factuurKop ? kopDatum : QDate::currentDate());
    g.InvNumber = o.Documentnummer;
    // An invoice prints the comment stored with it; otherwise the comment comes from the order.
    g.InvNotes = factuurKop ? Tekst(kopVeld("Commentaar")) : o.Commentaar;
    g.InvNoteForeignCountry = levering == -2 ? QString() : GetCommon_TextOnForeignInvoices();
    g.InvSubtotalamountexvat = BedragTekst(subEx);
    g.InvSubtotalamountincvat = BedragTekst(subInc);
    const TDbValue termijnNr = verkoopVeld("Betalingstermijnnr");
    const TDbResult termijn =
        termijnNr.IsNull()
            ? TDbResult()
            : db.Execute(QStringLiteral("SELECT Omschrijving, TermijnInDagen FROM Betalingstermijnen WHERE Nummer = ?"),
                         {termijnNr});
    g.InvTermofpayment = termijn.IsEmpty() ? QStringLiteral("-") : Tekst(termijn.rows[0][0]);
    // Counted from the header row's date, which for a document other than an invoice is the sale's
    // date and not the printed one. 14 days from 3 March gives 17 March; without a term it is the
    // date itself, and without a date it stays blank.
    g.InvTermofpaymentLastday = DatumTekst(
        kopDatum.isValid() ? kopDatum.addDays(termijn.IsEmpty() ? 0 : Geheel(termijn.rows[0][1])) : kopDatum);
    g.InvTotalamountexvat = BedragTekst(totEx);
    g.InvTotalamountincvat = BedragTekst(totInc);
    g.InvTotalamountincvatRounded = BedragTekst(KassaTotaalAfronden(totInc));
    // A rate of 0 means there is no second currency, and its fields stay empty.
    if (!o.Koers.IsZero()) {
      const int decimalen = GetCommon_Valuta_1_Rounding();
      // Held between 0 and 4, since a Currency carries no more than 4 decimals.
      const int d = decimalen < 0 ? 0 : (decimalen > 4 ? 4 : decimalen);
      // Converted from the total in one step and rounded to the second currency's own decimals.
      g.InvTotalamountcur2exvat = BedragNaarTekst(d, CurrencyVerhouding({totEx, o.Koers}, {}, d));
      g.InvTotalamountcur2incvat = BedragNaarTekst(d, CurrencyVerhouding({totInc, o.Koers}, {}, d));
    }
    g.InvTotalreductionamountexvat = BedragTekst(-kortingEx);
    g.InvTotalreductionamountincvat = BedragTekst(-kortingInc);
    g.InvReferenceorder = Tekst(kopVeld("Referentienummer"));
    if (factuurKop && (o.Soort == otKassabon || o.Soort == otKassaFactuur))
      g.InvPaydesk = Tekst(kopVeld("Kassanummer"));
    g.InvSupplyConditions = Tekst(kopVeld("Levvoorw"));
    g.InvDeliveryAddress = Tekst(kopVeld("Afleveradres"));
    g.InvSubtotExdiscExvat = BedragTekst(netEx);
    g.InvSubtotExdiscIncvat = BedragTekst(netInc);
    g.InvOrdercode = Tekst(kopVeld("Verkoopcode"));
    // The invoice keeps the footer it was made with; the other documents take the customer's
    // footer as it is now, or none without a customer.
    g.InvFooter = factuurKop ? Tekst(kopVeld("Verkoopdocvoetnoot"))
                             : (klant.IsEmpty() ? QString() : GeefVerkoopdocVoetnoot(klant));
    g.Discount = !kortingInc.IsZero();
    g.VAT = !btwTotaal.IsZero();
    g.Notes = factuurKop ? Tekst(kopVeld("Notes")) : Tekst(verkoopVeld("Aantekeningen"));
    // Splits the total that is printed, which for a delivery without VAT is the one without it.
    TotaalLinksRechts(totInc, &g.L, &g.R);
    g.InvSubtotGroupAExvat = BedragTekst(groepAEx);
    g.InvSubtotGroupAIncvat = BedragTekst(groepAInc);
    g.InvSubtotGroupBExvat = BedragTekst(groepBEx);
    g.InvSubtotGroupBIncvat = BedragTekst(groepBInc);
    // Goes by the amount, so a rest group whose lines add up to 0 counts as not used although its
    // lines are printed.
    g.GroupBUsed = !groepBInc.IsZero();
    g.Status = Tekst(verkoopVeld("StatusOmschrijving"));
    g.StatusDatum = verkoopVeld("Statusdatum").IsNull() ? QDate() : verkoopVeld("Statusdatum").ToDate();
    g.Notesdelpay = factuurKop ? Tekst(kopVeld("Notesdelpay")) : Tekst(verkoopVeld("Betaalenbezorgaant"));
    // The customer's free fields that are marked for printing, as name, tab and text, with a CR
    // between fields.
    if (extraDocs && !klantnr.IsNull()) {
      const TDbResult velden =
          db.Execute(QStringLiteral("SELECT d.Omschrijving, v.Tekst FROM KlantenVrijevelden v "
                                    "JOIN KlantenVrijeveldenDef d ON d.Nummer = v.Vrijveldnr "
                                    "WHERE v.Klantnr = ? AND d.Printextradoc = TRUE ORDER BY v.Klantnr, v.Vrijveldnr"),
                     {klantnr});
      QStringList regelsVrij;
      for (const TDbRow& v : velden.rows)
        regelsVrij << Tekst(v[0]) + QLatin1Char('\t') + Tekst(v[1]);
      g.CustFFields = regelsVrij.join(QLatin1Char('\r'));
    }
    g.InvFormOfPayment = o.Betaalomschrijving;
    g.InvPaymentReceived = BedragTekst(o.Ontvangen);
    g.InvPaymentChange = BedragTekst(o.Wisselgeld);
    g.OrderDeliveryDate =
        verkoopVeld("leveringsdatum").IsNull() ? QString() : DatumTekst(verkoopVeld("leveringsdatum").ToDate());
    g.InvReferencecustomer = Tekst(verkoopVeld("referentieklant"));
    // The sale's insurance declaration; when there are more, the one with the lowest number is
    // printed.
    const TDbResult decl = db.Execute(
        QStringLiteral("SELECT d.Aanhef, d.Eigennaam, d.Naamechtgenoot, d.Voorletters, d.Postcode, d.Huisnr, d.Plaats, "
                       "d.Geboortedatum, d.Bsnnummer, d.Statusdatum, (SELECT s.Omschrijving FROM Status s WHERE "
                       "s.Nummer = d.Status), d.Saldo FROM Verzekerdeclaratie d WHERE d.Verkoophandelingnr = ? "
                       "ORDER BY d.Nummer LIMIT 1"),
        {o.Verkoophandelingnr});
    g.HasDecl = !decl.IsEmpty();
    if (g.HasDecl) {
      const TDbRow& d = decl.rows[0];
      g.DeclSalutation = Tekst(d[0]);
      g.DeclProperName = Tekst(d[1]);
      g.DeclNameHusband = Tekst(d[2]);
      g.DeclInitials = Tekst(d[3]);
      g.DeclZipcode = Tekst(d[4]);
      g.DeclHousenumber = Tekst(d[5]);
      g.DeclTown = Tekst(d[6]);
      g.DeclBirthdate = Tekst(d[7]);
      g.DeclCitizenservicenumber = Tekst(d[8]);
      g.DeclStatusDate = d[9].IsNull() ? QString() : DatumTekst(d[9].ToDate());
      g.DeclStatus = Tekst(d[10]);
      const Currency saldo = Bedrag(d[11]);
      // A balance of 0 prints blank, not as 0.00.
      g.DeclAmount = saldo.IsZero() ? QString() : BedragTekst(saldo);
    }
    // Till receipts and till invoices get no payment link.
    g.cGeneratePaymentLink = o.Soort == otFactuur || o.Soort == otCopieFactuur || o.Soort == otFactuurHerinnering;
    // -1 stands for no status, because 0 can be a stored code.
    g.cPaymentStatus = Geheel(verkoopVeld("paymentstatuscode"), -1);
    g.cPayterminalTicket = o.TerminalTicket;
    g.cIntegratorChannelName = Tekst(verkoopVeld("integrator_channel_name"));
    g.cDaysequencenumber = Tekst(verkoopVeld("daysequencenumber"));
    g.cInternalNr = o.Verkoophandelingnr;
    pm.FactgegevensToekennen(g);
    // The header's fields are posted before the extra documents are added, so these join a
    // document that is already written.
    printdm::PostIndienBewerkt(pm.Fact);
    if (extraDocs)
      pm.VoegExtraDocsToe(extraDocumenten);
    return true;
  } catch (const std::exception& e) {
    // Cancels the half-filled document, so that no part of it stays behind for the next one.
    if (begonnen)
      pm.AnnuleerFact();
    if (fout)
      *fout = QString::fromUtf8(e.what());
    return false;
  }
}

}  // namespace brevanto
