/*
 * Books an invoice or till receipt from a sale in one transaction, and keeps the rules for invoice
 * numbers. FactuurBoeken locks the sale's row, compares the requested lines with the stored ones,
 * writes the invoice header, moves each line over, and recalculates the sale. It then takes the
 * numbering lock, gives the invoice its number, and books the payments and card transactions. A
 * refusal or error before the commit leaves nothing behind and comes back as text in the result.
 * The smaller functions look up, suggest and store numbers, read payment lines, and split amounts.
 */
#include "sales/U_Factureren.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "sales/U_VerkoopTotalen.h"
#include "sales/stock/U_DataMod_Mut.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace brevanto {

namespace {

// Currency's raw value and the database decimal share one scale of ten-thousandths, so the value
// passes over without rounding.
TDbValue Dec(Currency c) {
  return TDbValue::Decimal(c.Raw());
}

// NULL counts as zero, so an empty quantity and a stored 0 compare as equal when the list is
// checked.
Currency AlsBedrag(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

// Invoice numbers are kept in a decimal column, hence the scaling: 125 becomes raw 1250000.
TDbValue Nummerwaarde(qint64 n) {
  return TDbValue::Decimal(n * 10000);
}

// The number a field holds as an integer; 0 when it holds none.
qint64 AlsNummer(const QString& tekst) {
  bool ok = false;
  const qint64 n = tekst.trimmed().toLongLong(&ok);
  return ok ? n : 0;
}

// The hook lives inside the function, so it is constructed at its first use and does not depend on
// the order in which globals are initialised.
std::function<void(const char*)>& TestHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

// Marks a point inside the booking. FactuurBoeken passes three of them, after the sale is locked,
// after each line and just before the commit, so a test can step in while the transaction is open.
void Punt(const char* punt) {
  if (TestHook())
    TestHook()(punt);
}

// A failure of the invoice that is no fault of the database: nothing was
// written, and the caller is told why.
struct EFactuurGeweigerd {
  QString tekst;
  int regel = 0;
};

}  // namespace

// An empty function switches the hook off again, as Punt tests it before calling.
void Factureren_SetTestHook(std::function<void(const char*)> hook) {
  TestHook() = std::move(hook);
}

// The lock works only between writers that use the same name, so every piece of code that hands
// out invoice numbers has to take it from here.
QString FactuurnummerSlotNaam() {
  return QStringLiteral("factuur.factuurnummer");
}

// --- numbers ----------------------------------------------------------------

bool FactuurnummerBestaat(TDbConnection& db, qint64 n, bool geforceerd) {
  if (geforceerd)
    return false;
  return !db.Execute(QStringLiteral("SELECT 1 FROM Factuur WHERE Factuurnummer = ? LIMIT 1"), {Nummerwaarde(n)})
              .IsEmpty();
}

// FactuurBoeken calls this after its own invoice has the number, so 1 is the normal outcome and 2
// means a collision. A forced number gives 0 and therefore passes that test even when it is a
// duplicate.
int FactuurnummerAantal(TDbConnection& db, qint64 n, bool geforceerd) {
  if (geforceerd)
    return 0;
  return static_cast<int>(
      db.Execute(QStringLiteral("SELECT COUNT(*) FROM Factuur WHERE Factuurnummer = ?"), {Nummerwaarde(n)})
          .Scalar()
          .ToInt64());
}

// With 100, 101 and 103 taken and n = 100, the candidates are 100, 101, 102 and 104; the first two
// are taken, so 102 is the answer. Gaps are filled this way. The answer holds only as long as no
// one else numbers an invoice, so a booking asks under the numbering lock.
qint64 EersteVrijFactuurnummerVanaf(TDbConnection& db, qint64 n) {
  // The first free number is n itself or lies just above a taken one: the
  // smallest of those candidates that nobody carries.
  const TDbValue v =
      db.Execute(QStringLiteral("SELECT MIN(k) FROM (SELECT CAST(? AS BIGINT) AS k UNION ALL "
                                "SELECT CAST(Factuurnummer AS BIGINT) + 1 FROM Factuur WHERE Factuurnummer >= ?) c "
                                "WHERE NOT EXISTS (SELECT 1 FROM Factuur f WHERE f.Factuurnummer = c.k)"),
                 {n, Nummerwaarde(n)})
          .Scalar();
  return v.IsNull() ? n : v.ToInt64();
}

// An empty table gives 0, which makes 1 the first number suggested.
qint64 LaatsteFactuurnummer(TDbConnection& db) {
  const TDbValue v =
      db.Execute(QStringLiteral("SELECT Factuurnummer FROM Factuurnummer ORDER BY Factuurnummer LIMIT 1")).Scalar();
  return v.IsNull() ? 0 : v.ToInt64();
}

// The stored last number is just the place to start: with 100 stored and 101 already carried by an
// invoice, the result is 102. FactuurBoeken can therefore use it without moving the stored number
// on.
qint64 VolgendVrijFactuurnummer(TDbConnection& db) {
  return EersteVrijFactuurnummerVanaf(db, LaatsteFactuurnummer(db) + 1);
}

qint64 VolgendKassabonnummer(TDbConnection& db) {
  // From the top of the number index down to the first receipt: a till's
  // receipts are the newest numbers, so the walk is short.
  const TDbValue v = db.Execute(QStringLiteral("SELECT Factuurnummer FROM Factuur WHERE Kassanummer > 0 AND "
                                               "Factuurnummer IS NOT NULL ORDER BY Factuurnummer DESC LIMIT 1"))
                         .Scalar();
  // The first receipt of an administration gets 1. The result may still be taken by an ordinary
  // invoice, which is why FactuurBoeken passes it on to the search for a free number.
  return v.IsNull() ? 1 : AlsBedrag(v).RoundedToInteger() + 1;
}

// Gives the user a date and number to start from, but reserves nothing: FactuurBoeken searches
// again under the lock and may end on a higher number. The date is filled in even when false is
// returned, and the number is then empty.
bool FactuurnummerToekennen(TDbConnection& db, QString& datum, QString& nummer) {
  const TBusyCursor busy;
  const TFormatSettings f = UserFormatSettings();
  datum = FormatDate(f.ShortDateFormat, QDate::currentDate(), f);
  nummer.clear();
  try {
    const qint64 n = VolgendVrijFactuurnummer(db);
    if (n == 0)
      return false;
    nummer = QString::number(n);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool LaatsteFactuurnummerZetten(TDbConnection& db, qint64 n) {
  try {
    // The update and the insert share a transaction, so the table is not left without its row when
    // the insert fails.
    db.RunInTransaction([&] {
      // One row holds the number; a database without it gets it now.
      if (db.Execute(QStringLiteral("UPDATE Factuurnummer SET Factuurnummer = ?"), {n}).rowsAffected == 0)
        db.Execute(QStringLiteral("INSERT INTO Factuurnummer (Factuurnummer) VALUES (?)"), {n});
    });
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Does the same as LaatsteFactuurnummerZetten, but tells the user when it fails; a caller that
// reports failures itself should use that one.
bool LaatsteFactuurnummerOpslaan(TDbConnection& db, qint64 n) {
  if (LaatsteFactuurnummerZetten(db, n))
    return true;
  ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1,
                    QStringLiteral("ERROR ! Invoicenumber not saved!"));
  return false;
}

// --- small rules ------------------------------------------------------------

void BetalingLezen(const QString& regel, int& vorm, Currency& bedrag) {
  // A payment line is "form=amount": with a decimal comma, "2=12,50" gives form 2 and 12.50.
  // Without an equals sign the whole line is the amount and the form is 0, as it is when the part
  // before the sign is not a number.
  const qsizetype is = regel.indexOf(QLatin1Char('='));
  vorm = 0;
  if (is >= 0) {
    bool ok = false;
    vorm = regel.left(is).trimmed().toInt(&ok);
    if (!ok)
      vorm = 0;
  }
  QString tekst = (is >= 0 ? regel.mid(is + 1) : regel).trimmed();
  const QChar scheiding = UserFormatSettings().DecimalSeparator;
  std::optional<Currency> c;
  // The user's separator is replaced only when the text has no point of its own, so "12.50" is
  // read as it stands under a decimal comma too. If neither reading succeeds, the amount becomes
  // zero and no error is raised.
  if (scheiding != QLatin1Char('.') && !tekst.contains(QLatin1Char('.')))
    c = Currency::TryFromText(QString(tekst).replace(scheiding, QLatin1Char('.')));
  if (!c)
    c = Currency::TryFromText(tekst);
  bedrag = c.value_or(Currency());
}

// The argument is the number of earlier invoices of the sale. The first invoice gets no letter,
// the second gets b, the third c, and from the 26th on it stays at z.
QString DeelfactVoor(int n) {
  if (n <= 0)
    return {};
  return QString(QChar(u'a' + std::min(n, 25)));
}

// Multiplying before dividing keeps the error to the one rounding at the end: 1 of 3 pieces that
// cost 10.00 together gives 3.333.
Currency DeelBedrag(Currency bedrag, Currency aantal, Currency g) {
  // bedrag x g / aantal, rounded once to three decimals.
  return CurrencyVerhouding({bedrag, g}, {aantal}, 3);
}

// --- invoice records ------------------------------------------------------

namespace {

// Holds what one booking needs of the sale's row, read once under its lock. The fields kept as
// database values go to the invoice unchanged, so a NULL stays NULL there.
struct rKop {
  int klant = 0;
  QString type;
  bool abonnement = false;
  TDbValue aantekeningen, betaalEnBezorg, referentie, levvoorw, verkoopcode, afleveradres;
  int levering = 0;
  rVerkoopKop totalen;
};

// Has to run inside the caller's transaction, since the row lock lasts as long as that does.
// Everything read after it about this sale relies on the lock.
rKop KopLezen(TDbConnection& db, int handeling) {
  TDbResult r;
  {
    // Taken without waiting: another workstation carrying out this sale
    // now makes this one busy, never a second invoice of the same goods.
    const TDbGuardedStatements guard(db);
    r = db.Execute(QStringLiteral("SELECT Klantnr, Type, hassubscription, Aantekeningen, Betaalenbezorgaant, "
                                  "Referentienummer, Levvoorw, Verkoopcode, Afleveradres, Levering, Bezorgvormvast, "
                                  "Bezorgvormnr, Betalingswijzevast, Betalingswijzenr FROM Verkoophandelingen "
                                  "WHERE Nummer = ?") +
                       db.LockRowsNowaitClause(),
                   {handeling});
  }
  // No row means the sale no longer exists, for instance because it was deleted while the window
  // was open.
  if (r.IsEmpty())
    throw EFactuurGeweigerd{GeefBericht(QStringLiteral("32011")), 0};
  const TDbRow& v = r.rows[0];
  // The values are taken by position, so a column added to the query has to go at its end or shift
  // the indexes here.
  rKop k;
  k.klant = static_cast<int>(v[0].ToInt64());
  k.type = v[1].ToText();
  k.abonnement = !v[2].IsNull() && v[2].ToBool();
  k.aantekeningen = v[3];
  k.betaalEnBezorg = v[4];
  k.referentie = v[5];
  k.levvoorw = v[6];
  k.verkoopcode = v[7];
  k.afleveradres = v[8];
  k.levering = static_cast<int>(v[9].ToInt64());
  k.totalen.verkoophandeling = handeling;
  k.totalen.bezorgvormVast = !v[10].IsNull() && v[10].ToBool();
  k.totalen.bezorgvorm = v[11];
  k.totalen.betalingswijzeVast = !v[12].IsNull() && v[12].ToBool();
  k.totalen.betalingswijze = v[13];
  return k;
}

struct rCampagneKlant {
  bool actief = false;
  QString email;
  QString naam;
};

// Stays inactive when the setting is off, the customer is unknown or has opted out, or the e-mail
// address is blank. MailcampagneInplannen then returns at once for each line.
rCampagneKlant CampagneKlant(TDbConnection& db, int klant) {
  rCampagneKlant c;
  if (!GetEOrders_API_AutoMailCampaign())
    return c;
  const TDbResult k =
      db.Execute(QStringLiteral("SELECT geenautomailcampagne, EMail FROM Klanten WHERE Nummer = ?"), {klant});
  if (k.IsEmpty() || (!k.rows[0][0].IsNull() && k.rows[0][0].ToBool()) || k.rows[0][1].ToText().trimmed().isEmpty())
    return c;
  c.actief = true;
  c.email = k.rows[0][1].ToText();
  // The first contact person's salutation, else the address salutation,
  // before the last name.
  const TDbResult p =
      db.Execute(QStringLiteral("SELECT Aanhef, AdresAanhef, Achternaam, Tussenvoegsel FROM Contactpersonen "
                                "WHERE Relatietype = 'K' AND Relatienummer = ? "
                                "ORDER BY Relatietype, Relatienummer, Volgorde, Nummer LIMIT 1"),
                 {klant});
  // A customer without a contact person still takes part, with an empty name.
  if (!p.IsEmpty()) {
    const QString aanhef = p.rows[0][0].ToText();
    const QString adresAanhef = p.rows[0][1].ToText();
    QString achternaam = p.rows[0][2].ToText();
    if (!p.rows[0][3].ToText().isEmpty())
      achternaam += u' ' + p.rows[0][3].ToText();
    c.naam = (!aanhef.isEmpty() ? aanhef + u' ' : !adresAanhef.isEmpty() ? adresAanhef + u' ' : QString()) + achternaam;
  }
  return c;
}

// Plans one campaign mail for an invoiced article. It runs in the booking's transaction, so an
// invoice that fails leaves no mail planned.
void MailcampagneInplannen(TDbConnection& db, const rCampagneKlant& klant, int artikel, Currency aantal) {
  if (!klant.actief)
    return;
  const TDbResult a =
      db.Execute(QStringLiteral("SELECT emailcampagne, emailcampagnedelay FROM Artikels WHERE Nummer = ?"), {artikel});
  if (a.IsEmpty())
    return;
  const qint64 campagne = a.rows[0][0].ToInt64();
  if (campagne <= 0)
    return;
  // The article's delay is multiplied by the quantity sold: a delay of 30 and 2 pieces give 60, so
  // a larger purchase is followed up later.
  const qint64 vertraging = (Currency::FromInteger(a.rows[0][1].ToInt64()) * aantal).RoundedToInteger();
  // Name and address are cut to 100 characters before the check as well as the insert. Otherwise a
  // long name would not match its stored, shortened form and would be planned again.
  const QList<TDbValue> waarden{campagne, artikel, klant.naam.left(100), klant.email.left(100), vertraging};
  if (!db.Execute(QStringLiteral("SELECT 1 FROM emailcampagnelist WHERE campagne = ? AND artikel = ? AND naam = ? "
                                 "AND email = ? AND delay = ? AND template = 1"),
                  waarden)
           .IsEmpty())
    return;
  db.Execute(QStringLiteral("INSERT INTO emailcampagnelist (campagne, artikel, naam, email, delay, template) "
                            "VALUES (?, ?, ?, ?, ?, 1)"),
             waarden);
}

// Moves g of one sale line onto the invoice: the invoice line, the stock
// the line's change implies and the line changed or deleted. The sale line
// was checked against the list and is locked by the sale's row.
void VerkoopregelFactureren(TDbConnection& db, const rKop& kop, const TDbRow& r, int factuurnr, Currency g,
                            bool nietGeleverd, const QDate& vandaag, const QTime& nu) {
  // Columns as KopRegels selects them.
  const int regelnr = static_cast<int>(r[0].ToInt64());
  const TDbValue artikel = r[1];
  const Currency aantal = AlsBedrag(r[2]);
  const Currency geleverd = AlsBedrag(r[3]);
  const Currency bedrag = AlsBedrag(r[4]);
  const Currency commissie = AlsBedrag(r[5]);
  // The article comes from a left join, so its number is NULL when the article no longer exists.
  // The line is still invoiced, with the article's own columns left NULL.
  const bool artikelBestaat = !r[30].IsNull();
  // The VAT name on the sale line goes before the one of the article's tariff, so a line with a
  // different tariff keeps it on the invoice.
  QString btwNaam = r[18].ToText();
  if (btwNaam.isEmpty() && artikelBestaat && !r[25].IsNull())
    btwNaam = r[25].ToText();
  // The rate is looked for in three steps: the rate stored on the line, the rate of the VAT name
  // on the line, and the rate of the article's tariff.
  TDbValue btwHoogte = r[20];
  if (btwHoogte.IsNull())
    btwHoogte = !r[18].ToText().isEmpty() ? r[27] : r[28];

  // The invoice takes its share of the line's total, not quantity times a rounded price. For 1 of
  // 3 pieces at 10.00 together it takes 3.333, and 6.667 stays on the sale line.
  const Currency factuurBedrag = DeelBedrag(bedrag, aantal, g);
  const Currency prijs = DeelBedrag(factuurBedrag, g, Currency::FromInteger(1));
  const Currency factuurCommissie = DeelBedrag(commissie, aantal, g);
  // The first value is the invoice's record key, which exists already; the printed invoice number
  // is handed out later. Article texts, codes and VAT are copied, so later changes to the article
  // do not alter the invoice line.
  db.Execute(
      QStringLiteral(
          "INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Extrainfo, Projectregel, PartijCode, "
          "hoofdcassierecode, Verkoopregelcode, locatie, tht, compositiontype, compositionmother, VerkoopRegelNr, "
          "Aantal, VerleendeKorting, Bedrag, Prijs, commission, Datum, Tijd, Omschrijving, Maat, Artikelcode, "
          "Artikelcode2, Barcode, Grootboeknummer, BTWNaam, btwiso, BTWHoogte, BTWOmschrijving, Artikelindexering) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
      {factuurnr,
       artikel,
       r[6],
       r[7],
       r[8],
       r[9],
       r[10],
       r[11],
       r[12],
       r[13],
       r[14],
       regelnr,
       Dec(g),
       r[15],
       Dec(factuurBedrag),
       Dec(prijs),
       Dec(factuurCommissie),
       vandaag,
       nu,
       artikelBestaat ? r[17] : TDbValue(),
       artikelBestaat ? r[21] : TDbValue(),
       artikelBestaat ? r[22] : TDbValue(),
       artikelBestaat ? r[23] : TDbValue(),
       artikelBestaat ? r[24] : TDbValue(),
       artikelBestaat ? r[29] : TDbValue(),
       btwNaam.isEmpty() ? TDbValue() : TDbValue(btwNaam),
       r[19],
       btwHoogte,
       artikelBestaat ? r[26] : TDbValue(),
       r[16]});

  // Lines without a positive article number, such as free text, are invoiced but cause no stock
  // changes.
  const int artikelnr = static_cast<int>(artikel.ToInt64());
  const bool bestelling = kop.type.compare(QLatin1String("BESTELLING"), Qt::CaseInsensitive) == 0;
  // Location -1 stands for "not given" in the stock functions.
  int locatie = -1;
  QDateTime tht;
  // The location is looked up only for a line whose stock moves.
  if (artikelnr > 0 && (nietGeleverd || bestelling)) {
    locatie = GeefLocatieOmschrijvingVanArtikel(r[11].ToText(), artikelnr);
    tht = r[12].IsNull() ? QDateTime() : QDateTime(r[12].ToDate(), QTime(0, 0));
  }
  // Goods invoiced before delivery leave stock with the invoice.
  if (nietGeleverd && artikelnr > 0)
    Mutatie_WijzigingVerkoopAantal(artikelnr, vovVerhoging, Currency(), g, nullptr, locatie, tht, true, false);

  // The line keeps what is not invoiced: its amount less exactly what the
  // invoice took, so that the parts always add up to the whole. A
  // subscription keeps its lines whole.
  const Currency nieuwAantal = kop.abonnement ? aantal : aantal - g;
  const Currency nieuwBedrag = kop.abonnement ? bedrag : bedrag - factuurBedrag;
  // Invoiced after delivery, the delivered quantity goes with the invoice
  // and no stock moves; before delivery the order no longer plans it.
  const Currency nieuwGeleverd = nietGeleverd ? geleverd : geleverd - g;
  // Of an order of 10 with 4 invoiced before delivery, the call above books 4 as outgoing and this
  // one lowers the planned quantity by 4; the line keeps 6. A subscription's quantity does not
  // change, so its plan stays.
  if (bestelling && artikelnr > 0 && nietGeleverd && nieuwAantal != aantal)
    Mutatie_WijzigingVerkoopAantal(artikelnr, vovVerhoging, nieuwAantal - aantal, Currency(), nullptr, locatie, tht,
                                   true, false);
  if (!kop.abonnement && nieuwAantal.IsZero()) {
    // What the order still planned or delivered of the line goes with it.
    if (bestelling && artikelnr > 0)
      Mutatie_WijzigingVerkoopAantal(artikelnr, vovVerlaging, -nieuwGeleverd, nieuwGeleverd, nullptr, locatie, tht,
                                     true, false);
    // The delete comes after the stock change, within the same transaction, so a refused stock
    // change keeps the line.
    db.Execute(QStringLiteral("DELETE FROM Verkoop WHERE Nummer = ?"), {regelnr});
  } else {
    // For a subscription only the delivered quantity can differ from what was stored, and only
    // when invoicing after delivery.
    db.Execute(QStringLiteral("UPDATE Verkoop SET Aantal = ?, AantalGeleverd = ?, Bedrag = ? WHERE Nummer = ?"),
               {Dec(nieuwAantal), Dec(nieuwGeleverd), Dec(nieuwBedrag), regelnr});
  }
}

// Names a line in the refusal message. The row is empty when the line was not found, and then its
// number has to do.
QString RegelOmschrijving(const TDbRow& r, int regelnr) {
  const QString oms = r.empty() ? QString() : r[17].ToText();
  return oms.isEmpty() ? QString::number(regelnr) : oms;
}

// Has to follow the line changes, because the totals are calculated from the database within the
// same transaction. When the sale's levering is not 0, the total without VAT is also what goes
// into BedragIncBTW.
void TotalenOpslaan(TDbConnection& db, const rKop& kop, bool verzendgewichtPro) {
  const bool exBtw = DataMod_Ord && DataMod_Ord->BedragenExBTW;
  const rVerkoopTotaalBedragen t = VerkoopTotaalBedragenVan(db, kop.totalen, exBtw, verzendgewichtPro);
  db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET Bedrag = ?, BedragIncBTW = ?, totaalgewicht = ?, "
                            "parcel_weight = ?, bedragexgeenprockbart = ? WHERE Nummer = ?"),
             {Dec(t.Totaalbedrag.RoundedTo(2)), Dec(kop.levering != 0 ? t.ExBTWOpCenten : t.IncBTWOpCenten),
              Dec(t.Gewicht), static_cast<qint64>(t.PakketGewicht),
              Dec(t.TotaalbedragExGeenprockortingsbonArtikelen.RoundedTo(2)), kop.totalen.verkoophandeling});
}

}  // namespace

// Callers should look at Gemaakt: it is set only after the commit. On failure Fout holds the
// reason, with Regelfout for the sale line concerned or FoutCode for a database error. Called
// without an open administration or with another kind of document, it returns before touching the
// database.
rFactuurResultaat FactuurBoeken(const rFactuurOpdracht& o) {
  rFactuurResultaat res;
  if (!DataMod_Ord) {
    res.Fout = QStringLiteral("no administration is open");
    return res;
  }
  if (o.Soort != otFactuur && o.Soort != otKassabon && o.Soort != otKassaFactuur) {
    res.Fout = QStringLiteral("not an invoice or receipt");
    return res;
  }
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  const TBusyCursor busy;
  const bool bon = o.Soort == otKassabon;
  // A till number of 0 or less means that the workstation's own till is used, and a negative
  // employee number means the employee who is logged in.
  const int kassa = o.Kassanummer > 0 ? o.Kassanummer : GeefKassaNummer(1);
  const int werknemer = o.Personeelnummer >= 0 ? o.Personeelnummer : LoggedInEmployeeNumber;
  const QDate vandaag = QDate::currentDate();
  const QTime nu = QTime::currentTime();
  qint64 voorstel = 0;
  // The settings the transaction follows, read before it begins: the sale's
  // row and the numbering stay locked only for the writes.
  const bool verzendgewichtPro = GetEOrders_ShipWeightPrices_Pro();
  // The value -1 means that the status of an emptied sale is left alone.
  const int statusBijLeeg = GetSales_Common_AutomaticStateOnEmptySales() ? GetSales_Common_StateOnEmptySales() : -1;
  const bool uitBehandelingBijLeeg = o.Soort == otFactuur ? GetSales_Common_AutomaticInProcesOffOnEmptySales()
                                                          : GetSales_Common_AutomaticInProcesOffOnEmptyPOSSales();
  const bool automatischBetaald = GetSales_Common_AutomaticInvoicePaied();
  try {
    // Any exception before Commit leaves this block with the transaction uncommitted, so header,
    // lines, stock changes and payments stand or fall together.
    TDbTransaction tr(db);
    // This read comes first because it takes the lock on the sale; the line check and the count of
    // earlier invoices below depend on it.
    const rKop kop = KopLezen(db, o.Verkoophandelingnr);
    Punt("verkoop");

    // The list against the lines as they stand now, under the sale's lock:
    // the sale's lines in one read.
    QList<QPair<TDbRow, Currency>> teVerplaatsen;
    // When all quantities are zero the lines are not read, and an invoice without lines is made.
    if (std::any_of(o.Regels.begin(), o.Regels.end(), [](const rTeFacturerenRegel& r) { return !r.Aantal.IsZero(); })) {
      const TDbResult r = db.Execute(
          QStringLiteral(
              "SELECT v.Nummer, v.Artikelnr, v.Aantal, v.AantalGeleverd, v.Bedrag, v.commission, v.Extrainfo, "
              "v.Projectregel, v.Partijcode, v.hoofdcassierecode, v.Verkoopregelcode, v.locatie, v.tht, "
              "v.compositiontype, v.compositionmother, v.Verleendekorting, v.Artikelindexering, a.Omschrijving, "
              "v.btwnaam, v.btwiso, v.btwhoogte, a.Maat, a.Artikelcode, a.Artikelcode2, a.Barcode, b.Naam, "
              "b.Omschrijving, bv.Hoogte, b.Hoogte, a.Grootboeknummer, a.Nummer "
              "FROM Verkoop v LEFT JOIN Artikels a ON a.Nummer = v.Artikelnr "
              "LEFT JOIN BTW b ON b.Naam = a.BTWTarief LEFT JOIN BTW bv ON bv.Naam = v.btwnaam "
              "WHERE v.Verkoophandelingnr = ?"),
          {o.Verkoophandelingnr});
      // The hash points into the rows of r, so r must stay unchanged while the hash is in use.
      QHash<qint64, const TDbRow*> regels;
      for (const TDbRow& rij : r.rows)
        regels.insert(rij[0].ToInt64(), &rij);
      for (const rTeFacturerenRegel& regel : o.Regels) {
        if (regel.Aantal.IsZero())
          continue;
        // A line listed twice would be invoiced twice: it is taken once.
        const TDbRow* rij = regels.take(regel.Verkoopregelnr);
        // The list shows what the user saw. If it expected 5 pieces and another workstation has
        // since made it 3, the whole invoice is refused. A second entry for the same line finds
        // nothing left in the hash and is refused too.
        if (!rij || AlsBedrag((*rij)[2]) != regel.VerwachtAantal || AlsBedrag((*rij)[3]) != regel.VerwachtGeleverd)
          throw EFactuurGeweigerd{
              GeefBericht(QStringLiteral("32010"), RegelOmschrijving(rij ? *rij : TDbRow(), regel.Verkoopregelnr)),
              regel.Verkoopregelnr};
        // The row is copied, because r and its rows are gone when the lines are moved further
        // down.
        teVerplaatsen.append({*rij, regel.Aantal});
      }
    }

    const TDbResult aantalFacturen =
        db.Execute(QStringLiteral("SELECT COUNT(*) FROM Factuur WHERE Verkoophandelingnr = ?"), {o.Verkoophandelingnr});
    // This invoice is not inserted yet, so the count covers the earlier ones only: with two of
    // them the letter is c.
    const QString deelfact = DeelfactVoor(static_cast<int>(aantalFacturen.Scalar().ToInt64()));
    const QString voetnoot =
        db.Execute(QStringLiteral("SELECT d.Beschrijving FROM Klanten k JOIN Docteksten d ON d.Nummer = "
                                  "k.Verkoopdocvoetnoot WHERE k.Nummer = ?"),
                   {kop.klant})
            .Scalar()
            .ToText();
    // The sign tells the kinds apart: till 3 stores 3 for a receipt and -3 for a till invoice, and
    // an ordinary invoice stores NULL. VolgendKassabonnummer depends on this when it looks for
    // values above 0.
    TDbValue kassanummer;
    if (bon)
      kassanummer = kassa;
    else if (o.Soort == otKassaFactuur)
      kassanummer = -kassa;
    // A receipt is dated today whatever date was passed in; an invoice falls back to today only
    // when its date is not valid.
    const QDate datum = bon || !o.Datum.isValid() ? vandaag : o.Datum;
    // The header goes in without an invoice number, because its key is needed for the lines while
    // the numbering lock should be taken as late as possible. A receipt counts as paid from the
    // start.
    const TDbResult ingevoegd = db.Execute(
        QStringLiteral("INSERT INTO Factuur (Verkoophandelingnr, Datum, Tijd, Notes, Notesdelpay, Referentienummer, "
                       "Deelfact, Levvoorw, Verkoopcode, Afleveradres, Verkoopdocvoetnoot, Commentaar, Betaald, "
                       "Levering, Kassanummer, Personeelnummer, Processing) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, FALSE) RETURNING Nummer"),
        {Nummerwaarde(o.Verkoophandelingnr), datum, nu, kop.aantekeningen, kop.betaalEnBezorg,
         bon ? TDbValue() : kop.referentie, deelfact.isEmpty() ? TDbValue() : TDbValue(deelfact), kop.levvoorw,
         kop.verkoopcode, kop.afleveradres, voetnoot.isEmpty() ? TDbValue() : TDbValue(voetnoot),
         o.Commentaar.isEmpty() ? TDbValue() : TDbValue(o.Commentaar), bon, bon ? 0 : kop.levering, kassanummer,
         werknemer});
    res.Factuurnr = static_cast<int>(ingevoegd.Scalar().ToInt64());

    if (!teVerplaatsen.isEmpty()) {
      // The customer's campaign data is the same for all lines, so it is read once, before the
      // loop.
      const rCampagneKlant campagne = CampagneKlant(db, kop.klant);
      for (const auto& [rij, g] : teVerplaatsen) {
        if (!rij[1].IsNull())
          MailcampagneInplannen(db, campagne, static_cast<int>(rij[1].ToInt64()), g);
        VerkoopregelFactureren(db, kop, rij, res.Factuurnr, g, o.NietGeleverdeArtikelenFactureren, vandaag, nu);
        Punt("regel");
      }
      TotalenOpslaan(db, kop, verzendgewichtPro);
    }

    // A sale left without lines: the settings for an empty sale.
    res.VerkoopLeeg =
        db.Execute(QStringLiteral("SELECT 1 FROM Verkoop WHERE Verkoophandelingnr = ? LIMIT 1"), {o.Verkoophandelingnr})
            .IsEmpty();
    // The lines are counted after the deletes above, so this also holds for a sale that had none
    // to begin with. A subscription keeps its lines and does not become empty by being invoiced.
    if (res.VerkoopLeeg) {
      if (statusBijLeeg != -1)
        db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET Status = ? WHERE Nummer = ?"),
                   {statusBijLeeg, o.Verkoophandelingnr});
      if (uitBehandelingBijLeeg)
        db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET NogBehandelen = FALSE WHERE Nummer = ?"),
                   {o.Verkoophandelingnr});
    }
    if (automatischBetaald)
      db.Execute(QStringLiteral("UPDATE Factuur SET Betaald = TRUE WHERE Nummer = ?"), {res.Factuurnr});

    // The number last, under the lock every workstation takes for it: held
    // only for these few statements, whatever the invoice's size.
    db.TransactionLock(FactuurnummerSlotNaam());
    qint64 nummer = 0;
    // A forced number is used as it is, even if it is taken, and because the proposal is set equal
    // to it, it does not count as shifted.
    if (!o.ForceFactuurnummer.trimmed().isEmpty()) {
      nummer = AlsNummer(o.ForceFactuurnummer);
      voorstel = nummer;
    } else {
      // A receipt ignores the number passed in and follows the last receipt. An invoice without a
      // usable number starts from the stored last number.
      voorstel = bon ? VolgendKassabonnummer(db) : AlsNummer(o.Factuurnummer);
      if (voorstel <= 0)
        voorstel = VolgendVrijFactuurnummer(db);
      // The number shown in the window may have been used in the meantime: if 1042 is now taken
      // and 1043 is free, the invoice gets 1043 and NummerVerschoven becomes true.
      nummer = EersteVrijFactuurnummerVanaf(db, voorstel);
    }
    res.NummerVerschoven = nummer != voorstel;
    res.Factuurnummer = QString::number(nummer);
    if (bon)
      db.Execute(QStringLiteral("UPDATE Factuur SET Factuurnummer = ?, Referentienummer = ? WHERE Nummer = ?"),
                 {Nummerwaarde(nummer),
                  (WoordSnelVertalen(QStringLiteral("Bon")) + QStringLiteral(": ") + GetOrders_AdminLeadingLetters() +
                   res.Factuurnummer)
                      .left(20),
                  res.Factuurnr});
    else
      db.Execute(QStringLiteral("UPDATE Factuur SET Factuurnummer = ? WHERE Nummer = ?"),
                 {Nummerwaarde(nummer), res.Factuurnr});
    // The collision check stays as a safety net: a number found twice under
    // the lock means a writer that took no lock, and nothing is committed.
    if (FactuurnummerAantal(db, nummer, !o.ForceFactuurnummer.trimmed().isEmpty()) > 1)
      throw EFactuurGeweigerd{GeefBericht(QStringLiteral("32012"), res.Factuurnummer), 0};

    // The payments carry the number the invoice got.
    for (const QString& regel : o.Betalingen.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
      // Each non-empty line is one payment. BetalingLezen raises no error, so a line it cannot
      // read is booked as form 0 with amount 0.
      int vorm = 0;
      Currency bedrag;
      BetalingLezen(regel, vorm, bedrag);
      // The payment refers to the invoice by its printed number, while the card transactions below
      // use the record key.
      db.Execute(QStringLiteral("INSERT INTO Verkoopbetalingen (Kassanr, Datum, Tijd, Factuurnr, Kassabetalingnr, "
                                "Bedrag, Bedragbetaald) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {kassa, vandaag, nu, nummer, vorm, Dec(bedrag), Dec(bedrag)});
    }
    for (int poging : o.Pintransacties) {
      const TDbResult geboekt = db.Execute(
          QStringLiteral("UPDATE pintransactions SET factuurnr = ? WHERE verkoophandelingnr = ? AND nummer = ? AND "
                         "(factuurnr IS NULL OR factuurnr = 0)"),
          {res.Factuurnr, o.Verkoophandelingnr, poging});
      // Exactly one row must change. An attempt that belongs to another sale or is already linked
      // to an invoice changes none, and the whole booking is refused so that one card payment does
      // not cover two invoices.
      if (geboekt.rowsAffected != 1)
        throw EFactuurGeweigerd{GeefBericht(QStringLiteral("32682"), QString::number(poging)), 0};
    }
    Punt("nummer");
    tr.Commit();
  } catch (const EFactuurGeweigerd& e) {
    // The result is emptied first, because it may already hold the key and number of an invoice
    // that was not committed.
    res = {};
    res.Fout = e.tekst;
    res.Regelfout = e.regel;
    return res;
  } catch (const EDatabaseError& e) {
    // The error code is passed on besides the text, so the caller can tell one database failure
    // from another, such as a sale locked by another workstation.
    res = {};
    res.Fout = e.Message();
    res.FoutCode = e.ErrorCode();
    return res;
  } catch (const std::exception& e) {
    // A stock change refused (a quantity out of range) or any other fault:
    // the transaction went back whole.
    res = {};
    res.Fout = QString::fromUtf8(e.what());
    return res;
  }
  res.Gemaakt = true;
  // The sound draws attention to a number other than the proposed one. It comes after the commit,
  // so it is not heard for an invoice that failed.
  if (res.NummerVerschoven)
    PlaySystemSound(0);
  return res;
}

}  // namespace brevanto
