/*
 * Reads invoices and sales from the company database and turns them into the figures that the
 * revenue charts and lists show. The SQL fragments near the top are spliced into the statements,
 * so they fix the aliases F, A, V, R and G that later clauses refer to. The month and group fills
 * share one path: run the statement from the first day of a month, empty the memory table, then
 * find or append the record of a key and add the row's amounts to it. Row order matters there,
 * because running totals are written as the rows pass. The last two functions return their figures
 * directly and use no memory table.
 */
#include "shell/mainwindow/U_DagOverzichtOmzet.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_MemTable.h"
#include "shell/mainwindow/U_DashboardLayout.h"

#include <QHash>

#include <algorithm>

namespace brevanto {

namespace {

TDbConnection& Db() {
  return DataMod_Ord->EDBDatabase.Connection();
}

// The plain and the VAT-less sums of the invoice lines; a line without a
// rate counts at 0% rather than dropping out of the division.
QString Sommen() {
  // The 100.0 keeps the rate's division from being done in whole numbers. fcount counts joined
  // rows, so an invoice with three lines adds 3. The fragment needs the aliases F and A of
  // FactuurRegels.
  return QStringLiteral(
      "SUM(A.Bedrag) AS SumBedrag, SUM(A.Bedrag / (1 + (COALESCE(A.BTWHoogte, 0) / 100.0))) AS SumBedragEx, "
      "COUNT(F.Nummer) AS fcount");
}

// The invoices and their lines. The line's reference is a decimal column
// and the invoice number an integer: compared this way round both engines
// look the lines up by their index.
QString FactuurRegels() {
  return QStringLiteral(" FROM Factuur F INNER JOIN Factuurartikel A ON A.FactuurReferentieNummer = F.Nummer ");
}

// The invoice's sales handling by its key: the decimal reference turned
// into the key's type, so that the key's index serves.
QString MetVerkoophandeling() {
  return QStringLiteral(" INNER JOIN Verkoophandelingen V ON V.Nummer = CAST(F.Verkoophandelingnr AS INTEGER) ");
}

QString MetArtikel() {
  // The inner join drops invoice lines whose article is not found. The left join keeps articles
  // without a group, whose group columns are then NULL; the group chart and GeenBetaalBezorg both
  // handle that case.
  return QStringLiteral(
      " INNER JOIN Artikels R ON R.Nummer = A.Artikelnr LEFT JOIN Artikelgroepen G ON G.Artikelgroepnr = "
      "R.Artikelgroep ");
}

Currency Bedrag(const TDataSet& q, bool exTax) {
  return q.FieldByName(exTax ? QStringLiteral("SumBedrag") : QStringLiteral("SumBedragEx")).AsCurrency();
}

int Int(const TDataSet& q, const char* veld) {
  return static_cast<int>(q.FieldByName(QString::fromLatin1(veld)).AsInteger());
}

// Finds the record of the key or appends it, in edit or insert state.
void RecordVanSleutel(TMemTable& mem, const QString& veld, const QString& sleutel) {
  // Either way the record is left open for changes, so the caller has to Post after its additions.
  // Fields of other types than decimal and integer are not preset.
  if (mem.Locate(veld, {TDbValue(sleutel)})) {
    mem.Edit();
  } else {
    mem.Append();
    // A new record's figures start at 0, so that every series reads a number.
    for (int i = 0; i < mem.FieldCount(); ++i)
      if (TField* f = mem.Field(i); f->DataType() == ftDecimal || f->DataType() == ftInteger)
        f->SetAsInteger(0);
    mem.FieldByName(veld).SetAsString(sleutel);
  }
}

void Bij(TMemTable& mem, const QString& veld, Currency v) {
  // The record must be in edit or insert state, as RecordVanSleutel leaves it.
  TField& f = mem.FieldByName(veld);
  f.SetAsCurrency(f.AsCurrency() + v);
}

void BijInt(TMemTable& mem, const QString& veld, qint64 v) {
  TField& f = mem.FieldByName(veld);
  f.SetAsInteger(f.AsInteger() + v);
}

void Leegmaken(TMemTable& mem) {
  mem.Close();
  mem.Open();
}

}  // namespace

// The first day of the month lying maandenTerug months back: 17 May 2024 with 12 gives 1 May 2023.
// The running month comes on top, so a twelve-month period touches thirteen calendar months.
QDate OmzetPeriodeBegin(const QDate& vandaag, int maandenTerug) {
  return QDate(vandaag.year(), vandaag.month(), 1).addMonths(-maandenTerug);
}

// Two digits each for year and month, so March 2024 becomes "24-03". The result is the key under
// which rows of the same month meet in one record.
QString OmzetMaandSleutel(int jaar, int maand) {
  return QStringLiteral("%1-%2").arg(jaar % 100, 2, 10, QLatin1Char('0')).arg(maand, 2, 10, QLatin1Char('0'));
}

QString OmzetKanaalVeld(int kanaal) {
  static const char* const vast[] = {"RevenueUndefined", "RevenueManual", "RevenuePOS", "RevenueAffiliate",
                                     "RevenueEComBase"};
  // Indexes 0 to 4 have fixed names and 5 upwards are numbered from 1: index 9 gives
  // RevenueEComMulti5. The index must not be negative; OmzetKanaalIndex yields 0 to 14.
  if (kanaal < 5)
    return QString::fromLatin1(vast[kanaal]);
  return QStringLiteral("RevenueEComMulti%1").arg(kanaal - 4);
}

int OmzetKanaalIndex(int saleschannel, const QString& multishopnr) {
  switch (saleschannel) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3: {
      bool ok = false;
      const int nr = multishopnr.trimmed().toInt(&ok);
      // Shop numbers 1001 to 1010 map to 5 to 14, so 1005 gives 9. An empty, unreadable or other
      // number falls back to 4, the base shop's field.
      return ok && nr >= 1001 && nr <= 1010 ? 5 + (nr - 1001) : 4;
    }
    case 4:
      // Channel 4 takes index 3 and channel 3 starts at index 4, so the channel number cannot
      // serve as the index itself.
      return 3;
    default:
      return 0;
  }
}

// Adds month rows, expected oldest first, into one record per month and keeps running totals per
// period. Extra data 1 sets an earlier period of equal length beside the current one and 2 splits
// by sales channel; being values of one setting, they never apply together. The result tells which
// channels had a nonzero amount in some row.
rOmzetgrafiekUitkomst OmzetgrafiekRijenOptellen(TMemTable& mem, const std::vector<rOmzetMaandRij>& rijen,
                                                const rDashboardLayout& layout, bool perKlant, const QDate& vandaag) {
  rOmzetgrafiekUitkomst uit;
  const int y = layout.RevenuePeriode == 1 ? 2 : 1;
  const int m = layout.RevenueExtradata == 1 ? 2 : 1;
  const QDate begin = OmzetPeriodeBegin(vandaag, 12 * y);
  const bool kanalen = layout.RevenueExtradata == 2;
  Currency som[2], somGem[2];
  qint64 aantal[2] = {0, 0};
  Leegmaken(mem);
  for (const rOmzetMaandRij& r : rijen) {
    const Currency v = r.bedrag;
    // The average divides by the row's customers; at least 1 avoids a division by zero when the
    // count is 0.
    const int d = perKlant ? std::max(1, r.klanten) : 1;
    const Currency vd = v / d;
    // Rows before the current period belong to the earlier one and go to the fields with suffix 2.
    const bool vorige = m == 2 && QDate(r.jaar, r.maand, 1) < begin;
    const int p = vorige ? 1 : 0;
    const QString s = vorige ? QStringLiteral("2") : QString();
    // The earlier period's year is moved up by the period's length, so both periods share a
    // record. With today in May 2024 and one year, June 2022 lies before 1 May 2023 and lands on
    // "23-06", next to June 2023.
    RecordVanSleutel(mem, QStringLiteral("Maand"), OmzetMaandSleutel(vorige ? r.jaar + y : r.jaar, r.maand));
    Bij(mem, QStringLiteral("Omzet") + s, v);
    Bij(mem, QStringLiteral("Omzet") + s + QStringLiteral("avg"), vd);
    som[p] += v;
    somGem[p] += vd;
    if (kanalen) {
      const int k = OmzetKanaalIndex(r.kanaal, r.multishop);
      Bij(mem, OmzetKanaalVeld(k), v);
      Bij(mem, OmzetKanaalVeld(k) + QStringLiteral("avg"), vd);
      if (v != Currency())
        uit.kanaalGezien[k] = true;
    }
    // The totals include the current row and are rewritten for both periods each time, so a record
    // hit by several rows keeps the state after the last one.
    mem.FieldByName(QStringLiteral("totalvalue")).SetAsCurrency(som[0]);
    mem.FieldByName(QStringLiteral("totalvalueavg")).SetAsCurrency(somGem[0]);
    mem.FieldByName(QStringLiteral("totalvalue2")).SetAsCurrency(som[1]);
    mem.FieldByName(QStringLiteral("totalvalue2avg")).SetAsCurrency(somGem[1]);
    BijInt(mem, QStringLiteral("count") + s, r.fcount);
    aantal[p] += r.fcount;
    mem.FieldByName(QStringLiteral("totalcount") + s).SetAsInteger(aantal[p]);
    mem.Post();
  }
  return uit;
}

rOmzetgrafiekUitkomst OmzetgrafiekGegevensVullen(TMemTable& mem, const rDashboardLayout& layout, bool perKlant,
                                                 bool exTax, const QDate& vandaag) {
  const int y = layout.RevenuePeriode == 1 ? 2 : 1;
  const int m = layout.RevenueExtradata == 1 ? 2 : 1;
  const bool kanalen = layout.RevenueExtradata == 2;
  TDbConnection& db = Db();
  // The connection supplies the year and month expressions for its engine. The same text goes into
  // SELECT and GROUP BY, so that the engine sees the selected columns as grouped ones.
  const QString jaar = db.YearOf(QStringLiteral("F.Datum"));
  const QString maand = db.MonthOf(QStringLiteral("F.Datum"));
  QString sql = QStringLiteral("SELECT %1 AS vyear, %2 AS vmonth, %3, COUNT(DISTINCT V.Klantnr) AS CustCount")
                    .arg(jaar, maand, Sommen());
  if (kanalen)
    sql += QStringLiteral(", V.saleschannel, V.multishopnr");
  sql +=
      FactuurRegels() + MetVerkoophandeling() + QStringLiteral("WHERE F.Datum >= ? GROUP BY %1, %2").arg(jaar, maand);
  if (kanalen)
    sql += QStringLiteral(", V.saleschannel, V.multishopnr");
  // Oldest month first, as the running totals and the order of the appended records need.
  sql += QStringLiteral(" ORDER BY 1, 2");
  // The start reaches back over both periods when they are compared: two years with comparison
  // reads 12 * 2 * 2 = 48 months.
  auto q = OpenCompanyQuery(sql, {TDbValue(OmzetPeriodeBegin(vandaag, 12 * y * m))});
  std::vector<rOmzetMaandRij> rijen;
  for (q->First(); !q->Eof(); q->Next()) {
    rOmzetMaandRij r;
    r.jaar = Int(*q, "vyear");
    r.maand = Int(*q, "vmonth");
    r.bedrag = Bedrag(*q, exTax);
    r.fcount = Int(*q, "fcount");
    r.klanten = Int(*q, "CustCount");
    if (kanalen) {
      r.kanaal = Int(*q, "saleschannel");
      r.multishop = q->FieldByName(QStringLiteral("multishopnr")).AsString();
    }
    rijen.push_back(r);
  }
  return OmzetgrafiekRijenOptellen(mem, rijen, layout, perKlant, vandaag);
}

QStringList OmzetPerLandGegevensVullen(TMemTable& mem, int maanden, bool exTax, const QDate& vandaag) {
  // A country's ISO code is that of its first currency row: a country with
  // two currencies still counts once.
  QHash<QString, QString> iso;
  {
    auto v = OpenCompanyQuery(QStringLiteral("SELECT Land, ISOLandcode FROM Valuta ORDER BY Land, Valuta"));
    for (v->First(); !v->Eof(); v->Next()) {
      const QString land = v->FieldByName(QStringLiteral("Land")).AsString().toCaseFolded();
      const QString code = v->FieldByName(QStringLiteral("ISOLandcode")).AsString();
      // Only a code that is filled in counts, so an empty one leaves room for a later row of the
      // same country. Names are case-folded here and at the lookup below, so spelling in capitals
      // makes no difference.
      if (!iso.contains(land) && !code.isEmpty())
        iso.insert(land, code);
    }
  }
  TDbConnection& db = Db();
  const QString jaar = db.YearOf(QStringLiteral("F.Datum"));
  const QString maand = db.MonthOf(QStringLiteral("F.Datum"));
  const QString sql =
      QStringLiteral("SELECT %1 AS vyear, %2 AS vmonth, D.Land AS Land, %3").arg(jaar, maand, Sommen()) +
      FactuurRegels() + MetVerkoophandeling() +
      QStringLiteral(
          "INNER JOIN Adressen D ON D.Nummer = V.Postadresnr WHERE F.Datum >= ? GROUP BY %1, %2, D.Land "
          "ORDER BY 1, 2")
          .arg(jaar, maand);
  auto q = OpenCompanyQuery(sql, {TDbValue(OmzetPeriodeBegin(vandaag, maanden))});
  struct rRij {
    QString maand, code;
    Currency plain, bedrag;
    int fcount;
  };
  std::vector<rRij> rijen;
  QHash<QString, Currency> perCode;
  QStringList volgorde;
  for (q->First(); !q->Eof(); q->Next()) {
    const auto it = iso.constFind(q->FieldByName(QStringLiteral("Land")).AsString().toCaseFolded());
    // A country without a known code is skipped here, before the ranking and the totals, so it
    // appears in neither.
    if (it == iso.constEnd())
      continue;
    // Both sums are kept: the plain one ranks the countries whatever exTax is, the other is the
    // amount shown.
    rRij r{OmzetMaandSleutel(Int(*q, "vyear"), Int(*q, "vmonth")), *it, Bedrag(*q, true), Bedrag(*q, exTax),
           Int(*q, "fcount")};
    if (!perCode.contains(r.code))
      volgorde << r.code;
    perCode[r.code] += r.plain;
    rijen.push_back(r);
  }
  // The ranking by the plain sums, highest first.
  std::stable_sort(volgorde.begin(), volgorde.end(),
                   [&](const QString& a, const QString& b) { return perCode.value(a) > perCode.value(b); });
  // The four leading codes, fewer if fewer occur. They are returned in this order, which is the
  // order of the fields RevenueCountry1 onwards.
  const QStringList gerangschikt = volgorde.mid(0, 4);
  const int n = static_cast<int>(gerangschikt.size());
  Leegmaken(mem);
  Currency som;
  qint64 aantal = 0;
  for (const rRij& r : rijen) {
    RecordVanSleutel(mem, QStringLiteral("Maand"), r.maand);
    Bij(mem, QStringLiteral("Omzet"), r.bedrag);
    const int rang = static_cast<int>(gerangschikt.indexOf(r.code));
    // A ranked country gets its own field and the others share the next one: with four ranked, the
    // second goes to RevenueCountry2 and a fifth country to RevenueCountry5. With fewer than four,
    // each country is ranked and the shared field stays 0.
    Bij(mem, QStringLiteral("RevenueCountry%1").arg(rang >= 0 ? rang + 1 : n + 1), r.bedrag);
    som += r.bedrag;
    mem.FieldByName(QStringLiteral("totalvalue")).SetAsCurrency(som);
    BijInt(mem, QStringLiteral("count"), r.fcount);
    aantal += r.fcount;
    mem.FieldByName(QStringLiteral("totalcount")).SetAsInteger(aantal);
    mem.Post();
  }
  return gerangschikt;
}

void OmzetPerArtikelgroepGegevensVullen(TMemTable& mem, int revenuePeriode, bool exTax, const QDate& vandaag) {
  const int y = revenuePeriode == 1 ? 2 : 1;
  // One statement serves the ranking (plain sums) and the amounts.
  const QString sql = QStringLiteral("SELECT G.Artikelgroepnr, G.Omschrijving AS Artikelgroep, %1").arg(Sommen()) +
                      FactuurRegels() + MetArtikel() +
                      QStringLiteral(
                          "WHERE F.Datum >= ? GROUP BY G.Artikelgroepnr, G.Omschrijving ORDER BY SumBedrag DESC, "
                          "G.Artikelgroepnr");
  auto q = OpenCompanyQuery(sql, {TDbValue(OmzetPeriodeBegin(vandaag, 12 * y))});
  QStringList gerangschikt;
  // The first pass only collects the ten highest labels; the loop below rewinds the same result to
  // add the amounts.
  for (q->First(); !q->Eof() && gerangschikt.size() < 10; q->Next())
    gerangschikt << q->FieldByName(QStringLiteral("Artikelgroep")).AsString();
  Leegmaken(mem);
  Currency som;
  qint64 aantal = 0;
  for (q->First(); !q->Eof(); q->Next()) {
    QString label = q->FieldByName(QStringLiteral("Artikelgroep")).AsString();
    // Groups outside the ten are added together under one label. As the rows come highest first,
    // that record is normally appended after the ranked ones.
    if (!gerangschikt.contains(label))
      label = WoordSnelVertalen(QStringLiteral("Overige groepen"));
    // The empty label is replaced only after the ranking test, because the ranking holds it as an
    // empty text. Replaced earlier, it would not be found there and would end up among the other
    // groups.
    if (label.isEmpty())
      label = WoordSnelVertalen(QStringLiteral("Varianten"));
    RecordVanSleutel(mem, QStringLiteral("Group"), label);
    const Currency v = Bedrag(*q, exTax);
    Bij(mem, QStringLiteral("Omzet"), v);
    BijInt(mem, QStringLiteral("count"), Int(*q, "fcount"));
    som += v;
    aantal += Int(*q, "fcount");
    mem.FieldByName(QStringLiteral("totalvalue")).SetAsCurrency(som);
    mem.FieldByName(QStringLiteral("totalcount")).SetAsInteger(aantal);
    mem.Post();
  }
}

namespace {

// Payment-or-delivery groups are no articles sold.
QString GeenBetaalBezorg() {
  return QStringLiteral(" AND ((G.BetaalBezorgWijzen IS NULL) OR (G.BetaalBezorgWijzen = FALSE)) ");
}

QString ArtikelTekst(const TDataSet& q) {
  QString t = q.FieldByName(QStringLiteral("Omschrijving")).AsString();
  const QString maat = q.FieldByName(QStringLiteral("Maat")).AsString();
  if (!maat.isEmpty())
    t += QStringLiteral(" - ") + maat;
  return t;
}

// A ranking of articles: each row of the statement over the period as the
// article's text and its figure.
void RanglijstVullen(TMemTable& mem, const QString& sql, int maanden, const QDate& vandaag, const QString& bron,
                     const QString& doel) {
  // The statement must have one placeholder for the start date and return Omschrijving, Maat and
  // the column named by bron. Rows are appended in statement order without a lookup, so two
  // articles with the same text keep separate rows.
  auto q = OpenCompanyQuery(sql, {TDbValue(OmzetPeriodeBegin(vandaag, maanden))});
  Leegmaken(mem);
  for (q->First(); !q->Eof(); q->Next()) {
    mem.Append();
    mem.FieldByName(QStringLiteral("article")).SetAsString(ArtikelTekst(*q));
    mem.FieldByName(doel).SetAsCurrency(q->FieldByName(bron).AsCurrency());
    mem.Post();
  }
}

}  // namespace

void HardlopersOmzetGegevensVullen(TMemTable& mem, int maanden, const QDate& vandaag) {
  // Ranks by the plain sum of the lines. The article number breaks ties, so that equal amounts do
  // not change places or drop in and out of the ten between refreshes.
  const QString sql = QStringLiteral("SELECT A.Artikelnr, R.Omschrijving, R.Maat, SUM(A.Bedrag) AS Bedrag") +
                      FactuurRegels() + MetArtikel() + QStringLiteral("WHERE F.Datum >= ?") + GeenBetaalBezorg() +
                      QStringLiteral(
                          "GROUP BY A.Artikelnr, R.Omschrijving, R.Maat ORDER BY Bedrag DESC, "
                          "A.Artikelnr LIMIT 10");
  RanglijstVullen(mem, sql, maanden, vandaag, QStringLiteral("Bedrag"), QStringLiteral("Omzet"));
}

void HardlopersMargeGegevensVullen(TMemTable& mem, int maanden, const QDate& vandaag) {
  // An article whose lines sum to 0 has no margin: it is left out instead
  // of dividing by zero.
  const QString sql =
      QStringLiteral(
          "SELECT A.Artikelnr, R.Omschrijving, R.Maat, (100 - ((100.0 / SUM(A.Bedrag)) * SUM(R.Inkoopprijs * "
          "A.Aantal))) AS Marge") +
      FactuurRegels() + MetArtikel() +
      QStringLiteral("WHERE F.Datum >= ? AND ((R.Inkoopprijs IS NOT NULL) AND (R.Inkoopprijs > 0))") +
      GeenBetaalBezorg() +
      QStringLiteral(
          "GROUP BY A.Artikelnr, R.Omschrijving, R.Maat HAVING SUM(A.Bedrag) <> 0 ORDER BY Marge DESC, "
          "A.Artikelnr LIMIT 10");
  // The margin is a percentage of sales: lines of 200 with purchases of 150 give 100 - (100 / 200)
  // * 150 = 25. Articles without a purchase price above 0 are excluded by the WHERE, since a price
  // of 0 would give 100 and head the list.
  RanglijstVullen(mem, sql, maanden, vandaag, QStringLiteral("Marge"), QStringLiteral("Marge"));
}

namespace {

// The open sales (still to be handled, or not known): the handlings found
// by the index on NogBehandelen, one value at a time, then read by their
// key. Asked as one condition on a column of two values and a NULL, an
// engine that knows only the average share of a value reads every sale to
// find the few open ones.
QString OpenVerkopen() {
  return QStringLiteral(
      "v.Nummer IN (SELECT Nummer FROM Verkoophandelingen WHERE NogBehandelen = TRUE UNION ALL SELECT Nummer FROM "
      "Verkoophandelingen WHERE NogBehandelen IS NULL)");
}

}  // namespace

rOmzetGegevens OmzetGegevensBepalen(bool exTax, const QDate& vandaag) {
  rOmzetGegevens g;
  {
    auto q = OpenCompanyQuery(
        QStringLiteral("SELECT COUNT(v.Nummer) AS ordercount, SUM(v.Bedrag) AS ordervalue FROM Verkoophandelingen v "
                       "WHERE ") +
        OpenVerkopen() + QStringLiteral(" AND (v.Klantnr IS NOT NULL)"));
    // An aggregate without GROUP BY returns one row even when no sale matches, so the fields can
    // be read without an Eof test.
    g.openAantal = q->FieldByName(QStringLiteral("ordercount")).AsInteger();
    g.openBedrag = q->FieldByName(QStringLiteral("ordervalue")).AsCurrency();
  }
  {
    // Open sales that have lines, looked up per sale by the lines' index.
    auto q = OpenCompanyQuery(
        QStringLiteral("SELECT COUNT(v.Nummer) AS ordercount, SUM(v.Bedrag) AS ordervalue FROM Verkoophandelingen v "
                       "WHERE ") +
        OpenVerkopen() +
        QStringLiteral(" AND (v.Klantnr IS NOT NULL) AND ((v.Type <> 'Vervallen') AND (v.Type <> 'Prijsofferte')) AND "
                       "((v.Bedrag IS NOT NULL) AND (v.Bedrag <> 0)) AND EXISTS (SELECT 1 FROM Verkoop L WHERE "
                       "L.Verkoophandelingnr = v.Nummer)"));
    // EXISTS keeps each sale to one row; a join with the lines would add the sale's amount once
    // per line. A sale whose Type is NULL is left out too, because a comparison with NULL is not
    // true in SQL.
    g.teFacturerenAantal = q->FieldByName(QStringLiteral("ordercount")).AsInteger();
    g.teFacturerenBedrag = q->FieldByName(QStringLiteral("ordervalue")).AsCurrency();
  }
  TDbConnection& db = Db();
  const QString jaar = db.YearOf(QStringLiteral("F.Datum"));
  const QString maand = db.MonthOf(QStringLiteral("F.Datum"));
  const QDate vorigeMaand = OmzetPeriodeBegin(vandaag, 1);
  // The last day of the running month, so invoices dated later stay out: 17 May 2024 gives 1 April
  // to 31 May.
  const QDate eindeDezeMaand = OmzetPeriodeBegin(vandaag, 0).addMonths(1).addDays(-1);
  auto q = OpenCompanyQuery(
      QStringLiteral("SELECT %1 AS vyear, %2 AS vmonth, %3").arg(jaar, maand, Sommen()) + FactuurRegels() +
          QStringLiteral("WHERE F.Datum >= ? AND F.Datum <= ? GROUP BY %1, %2 ORDER BY 1, 2").arg(jaar, maand),
      {TDbValue(vorigeMaand), TDbValue(eindeDezeMaand)});
  int m = -1;
  QString vorige;
  for (q->First(); !q->Eof(); q->Next()) {
    const QString label = QStringLiteral("%1-%2").arg(Int(*q, "vyear")).arg(Int(*q, "vmonth"));
    if (label != vorige) {
      // Slots are taken by the months found, not by the calendar. If the previous month has no
      // invoices, the running month takes slot 0 and slot 1 stays unfilled, so the label tells
      // which month a slot holds. The break stops before a third slot is written.
      if (++m > 1)
        break;
      g.maandLabel[m] = label;
      vorige = label;
    }
    g.maandBedrag[m] += Bedrag(*q, exTax);
  }
  return g;
}

// Sums the invoice lines from the first of this month for scope 1, and from 1 January for any
// other scope. There is no end date, so invoices dated ahead count as well. Sales handlings are
// not joined, so an invoice without one is included.
Currency TargetOmzetBepalen(int scope, bool exTax, const QDate& vandaag) {
  const QDate van = scope == 1 ? OmzetPeriodeBegin(vandaag, 0) : QDate(vandaag.year(), 1, 1);
  auto q = OpenCompanyQuery(
      QStringLiteral("SELECT %1").arg(Sommen()) + FactuurRegels() + QStringLiteral("WHERE F.Datum >= ?"),
      {TDbValue(van)});
  return q->Eof() ? Currency() : Bedrag(*q, exTax);
}

}  // namespace brevanto
