#include "finance/reports/U_Kassarapport.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"

#include <vector>

namespace brevanto {

namespace {

// The payment forms that are no till payment form.
constexpr int kWisselgeld = -1;
constexpr int kAfronding = -2;

enum tSoort { soVerkopen = 1, soBetalingen = 2 };

QList<rOverzichtVeld> Velden() {
  return {
      {QStringLiteral("Type"), ftString, 15, QString(), false},
      {QStringLiteral("Kassanummer"), ftInteger, 0, QString(), false},
      {QStringLiteral("Omschrijving"), ftString, 155, QString(), true},
      {QStringLiteral("Bedrag"), ftDecimal, 0, QString(), true},
      {QStringLiteral("Kassa"), ftString, 40, QString(), false},
  };
}

// The sales per article group, till and (ex-VAT) rate. A line without a
// stored rate counts at its tariff's rate, and at 0 % when the tariff is
// gone. Invoices without lines count in the row without group.
QString VerkopenSql(const rKassarapportSelectie& s, bool eenKassa, QList<TDbValue>& p) {
  const QString tarief = s.exBtw ? QStringLiteral("COALESCE(fa.BTWHoogte, bt.Hoogte, 0)") : QStringLiteral("0");
  QString sql = QStringLiteral(
                    "SELECT 1 AS soort, g.Artikelgroepnr AS sleutel, ABS(f.Kassanummer) AS kassanr, %1 AS btw, "
                    "SUM(fa.Bedrag) AS bedrag FROM Factuur f "
                    "LEFT JOIN Factuurartikel fa ON fa.FactuurReferentieNummer = f.Nummer "
                    "LEFT JOIN Artikels a ON a.Nummer = fa.Artikelnr "
                    "LEFT JOIN Artikelgroepen g ON g.Artikelgroepnr = a.Artikelgroep AND a.Artikelgroep > 0 ")
                    .arg(tarief);
  if (s.exBtw)
    sql += QStringLiteral("LEFT JOIN BTW bt ON bt.Naam = fa.BTWNaam ");
  if (eenKassa) {
    // Receipts carry the till's number, till invoices its negation.
    sql += QStringLiteral("WHERE f.Kassanummer IN (?, ?)");
    p << TDbValue(s.kassanummer) << TDbValue(-s.kassanummer);
  } else {
    sql += QStringLiteral("WHERE f.Kassanummer <> 0");
  }
  if (!s.alleKassasEnWerknemers) {
    sql += QStringLiteral(" AND f.Personeelnummer = ?");
    p << TDbValue(s.personeelnummer);
  }
  if (s.periode) {
    sql += QStringLiteral(" AND f.Datum BETWEEN ? AND ?");
    p << TDbValue(s.van) << TDbValue(s.tm);
  }
  sql += QStringLiteral(" GROUP BY g.Artikelgroepnr, ABS(f.Kassanummer)");
  if (s.exBtw)
    sql += QStringLiteral(", ") + tarief;
  return sql;
}

// The payments per till and payment form, each counted once when a
// receipt or till invoice of its number at its own till meets the till and
// cashier conditions.
QString BetalingenSql(const rKassarapportSelectie& s, bool eenKassa, QList<TDbValue>& p) {
  QString sql = QStringLiteral(
      "SELECT 2 AS soort, v.Kassabetalingnr AS sleutel, v.Kassanr AS kassanr, 0 AS btw, "
      "SUM(v.Bedragbetaald) AS bedrag FROM Verkoopbetalingen v WHERE ");
  if (eenKassa) {
    sql += QStringLiteral("v.Kassanr = ? AND ");
    p << TDbValue(s.kassanummer);
  }
  if (s.periode) {
    sql += QStringLiteral("v.Datum BETWEEN ? AND ? AND ");
    p << TDbValue(s.van) << TDbValue(s.tm);
  }
  sql += QStringLiteral(
      "EXISTS (SELECT 1 FROM Factuur f WHERE f.Factuurnummer = v.Factuurnr AND f.Kassanummer <> 0 "
      "AND ABS(f.Kassanummer) = v.Kassanr");
  if (!s.alleKassasEnWerknemers) {
    sql += QStringLiteral(" AND f.Personeelnummer = ?");
    p << TDbValue(s.personeelnummer);
  }
  sql += QStringLiteral(") GROUP BY v.Kassanr, v.Kassabetalingnr");
  return sql;
}

}  // namespace

rKassarapportSelectie KassarapportSelectieVanVandaag(const QDate& vandaag) {
  rKassarapportSelectie s;
  s.van = vandaag;
  s.tm = vandaag;
  s.kassanummer = HuidigeKassanummer;
  s.personeelnummer = LoggedInEmployeeNumber;
  s.exBtw = GetCommon_Money_ExTax();
  return s;
}

bool KassarapportAlleenHuidigeKassa(TDbConnection& db, const rKassarapportSelectie& selectie) {
  if (selectie.alleKassasEnWerknemers || selectie.kassanummer == 0)
    return false;
  // Two rows are enough to know; the table is never counted.
  return db.Execute(QStringLiteral("SELECT Nummer FROM Kassas ORDER BY Nummer LIMIT 2")).rows.size() >= 2;
}

rOverzichtStatement KassarapportStatement(TDbConnection& db, const rKassarapportSelectie& selectie) {
  const bool eenKassa = KassarapportAlleenHuidigeKassa(db, selectie);
  rOverzichtStatement st;
  const QString verkopen = VerkopenSql(selectie, eenKassa, st.waarden);
  const QString betalingen = BetalingenSql(selectie, eenKassa, st.waarden);
  // The descriptions are looked up for the summed rows only.
  st.sql = QStringLiteral(
               "SELECT s.soort, s.sleutel, s.kassanr, s.btw, s.bedrag, g.Omschrijving AS groepnaam, "
               "kb.Omschrijving AS betaalnaam, k.Omschrijving AS kassa FROM (%1 UNION ALL %2) s "
               "LEFT JOIN Artikelgroepen g ON s.soort = 1 AND g.Artikelgroepnr = s.sleutel "
               "LEFT JOIN Kassabetalingen kb ON s.soort = 2 AND kb.Nummer = s.sleutel "
               "LEFT JOIN Kassas k ON k.Nummer = s.kassanr "
               "ORDER BY s.soort, s.kassanr, s.sleutel, s.btw")
               .arg(verkopen, betalingen);
  return st;
}

rOverzichtUitkomst KassarapportBouwen(TDbConnection& db, const rKassarapportSelectie& selectie, TMemTable& tabel) {
  OverzichtTabelInrichten(tabel, Velden());
  const rOverzichtStatement st = KassarapportStatement(db, selectie);

  // One report row per kind, till and group or payment form: the rates of
  // a group add their parts, each converted and rounded once. The rows come
  // ordered by kind, till and key, so a row is complete when the next
  // starts.
  struct rRij {
    int soort = 0;
    qint64 kassanr = 0;
    TDbValue sleutel;
    QString omschrijving;
    QString kassa;
    Currency bedrag;
  };
  std::vector<rRij> rijen;
  const Currency honderd = Currency::FromInteger(100);
  db.ExecuteEach(st.sql, st.waarden, [&](TDbRow& rij) {
    // soort, sleutel, kassanr, btw, bedrag, groepnaam, betaalnaam, kassa
    const int soort = static_cast<int>(rij[0].ToInt64());
    const qint64 kassanr = rij[2].ToInt64();
    if (rijen.empty() || rijen.back().soort != soort || rijen.back().kassanr != kassanr ||
        !(rijen.back().sleutel == rij[1])) {
      rRij n;
      n.soort = soort;
      n.kassanr = kassanr;
      n.sleutel = rij[1];
      n.kassa = rij[7].ToText();
      if (soort == soVerkopen)
        n.omschrijving = rij[5].ToText();
      else if (!rij[1].IsNull() && rij[1].ToInt64() == kWisselgeld)
        n.omschrijving = WoordSnelVertalen(QStringLiteral("Wisselgeld"));
      else if (!rij[1].IsNull() && rij[1].ToInt64() == kAfronding)
        n.omschrijving = WoordSnelVertalen(QStringLiteral("Afronding"));
      else
        n.omschrijving = rij[6].ToText();
      rijen.push_back(n);
    }
    if (rij[4].IsNull())
      return;
    const Currency som = Currency::FromRaw(rij[4].ToDecimalRaw());
    if (soort == soVerkopen && selectie.exBtw)
      rijen.back().bedrag += MulDiv(som, honderd + Currency::FromRaw(rij[3].ToDecimalRaw()), honderd, 2);
    else
      rijen.back().bedrag += som;
  });

  const QString verkopen = WoordSnelVertalen(QStringLiteral("Verkopen"));
  const QString betalingen = WoordSnelVertalen(QStringLiteral("Betalingen"));
  TField& fType = tabel.FieldByName(QStringLiteral("Type"));
  TField& fKassanummer = tabel.FieldByName(QStringLiteral("Kassanummer"));
  TField& fOmschrijving = tabel.FieldByName(QStringLiteral("Omschrijving"));
  TField& fBedrag = tabel.FieldByName(QStringLiteral("Bedrag"));
  TField& fKassa = tabel.FieldByName(QStringLiteral("Kassa"));
  tabel.DisableControls();
  for (const rRij& n : rijen) {
    tabel.Append();
    fType.SetAsString(n.soort == soVerkopen ? verkopen : betalingen);
    fKassanummer.SetAsInteger(n.kassanr);
    fOmschrijving.SetAsString(n.omschrijving.left(155));
    fBedrag.SetAsCurrency(n.bedrag);
    fKassa.SetAsString(n.kassa.left(40));
    tabel.Post();
  }
  tabel.EnableControls();
  tabel.First();
  return {};
}

rOverzichtWeergave KassarapportWeergave() {
  rOverzichtWeergave w;
  w.groepen = {{QStringLiteral("Type"), true}, {QStringLiteral("Kassa"), false}};
  w.kolommen = {QStringLiteral("Omschrijving"), QStringLiteral("Bedrag")};
  w.formaten.insert(QStringLiteral("Bedrag"), kBedragFormaat);
  w.groepVoetSommen = {QStringLiteral("Bedrag")};
  return w;
}

rOverzichtStatement KassarapportVoorBenchmark(TDbConnection& db, const QDate& van, const QDate& tm, TMemTable& tabel) {
  rKassarapportSelectie s = KassarapportSelectieVanVandaag(van);
  s.van = van;
  s.tm = tm;
  s.alleKassasEnWerknemers = true;
  KassarapportBouwen(db, s, tabel);
  return KassarapportStatement(db, s);
}

}  // namespace brevanto
