/*
 * Computes the till report a second time from raw queries and compares it with the rows that
 * KassarapportBouwen fills into a memory table. The selection first becomes SQL conditions that
 * all the sales and payment queries share. Their results are merged in a map into the expected
 * rows, from which the expected group totals follow; for amounts as stored, those totals are
 * replaced by sums from the engine. Both sides end as sorted lines of text with the same fields in
 * the same order, and Verschil reports where they differ.
 */
#include "U_KassarapportHerberekend.h"

#include "U_RuweRijen.h"

#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"

#include <QMap>

namespace brevanto::test {

QString KassarapportVerschil(TDbConnection& db, const rKassarapportSelectie& s) {
  // RuweRijen opens its own connection with these parameters, so what is still in an open
  // transaction on db is not seen by the expected side.
  const TDbConnectionParams& p = db.Params();
  // The till rule: the login till when there is one, the administration
  // has two tills or more and not all are asked for.
  const qint64 kassas = RuweRijen(p, QStringLiteral("SELECT COUNT(*) FROM Kassas")).value(0).value(0).ToInt64();
  // For example, login till 3 with two tills narrows the report to till 3; with a single till, or
  // when all are asked for, there is no till condition and documents of other tills count too.
  const bool eenKassa = s.kassanummer != 0 && kassas >= 2 && !s.alleKassasEnWerknemers;
  QString factuurVoorwaarden = QStringLiteral("f.Kassanummer IS NOT NULL AND f.Kassanummer <> 0");
  if (eenKassa)
    factuurVoorwaarden += QStringLiteral(" AND ABS(f.Kassanummer) = %1").arg(s.kassanummer);
  // The employee condition does not depend on the number of tills: it falls away only when all
  // tills and employees are asked for.
  if (!s.alleKassasEnWerknemers)
    factuurVoorwaarden += QStringLiteral(" AND f.Personeelnummer = %1").arg(s.personeelnummer);
  // Both end dates belong to the period. Sales are tested on the invoice's date and payments on
  // their own, so a payment within the period can belong to an invoice from before it.
  const auto periode = [&](const QString& veld) {
    return s.periode ? QStringLiteral(" AND %1 >= %2 AND %1 <= %3").arg(veld, DatumLiteraal(s.van), DatumLiteraal(s.tm))
                     : QString();
  };

  // The sales per existing group (above 0; else one row without), till and
  // rate: the stored rate, else the rate of the tariff the line names.
  const QList<TRuweRij> verkopen = RuweRijen(
      p, QStringLiteral("SELECT CASE WHEN a.Artikelgroep > 0 THEN g.Artikelgroepnr END, "
                        "CASE WHEN a.Artikelgroep > 0 THEN g.Omschrijving END, ABS(f.Kassanummer), k.Omschrijving, "
                        "COALESCE(fa.BTWHoogte, t.Hoogte, 0), SUM(fa.Bedrag) "
                        "FROM Factuur f LEFT JOIN Factuurartikel fa ON fa.FactuurReferentieNummer = f.Nummer "
                        "LEFT JOIN Artikels a ON a.Nummer = fa.Artikelnr "
                        "LEFT JOIN Artikelgroepen g ON g.Artikelgroepnr = a.Artikelgroep "
                        "LEFT JOIN Kassas k ON k.Nummer = ABS(f.Kassanummer) "
                        "LEFT JOIN BTW t ON t.Naam = fa.BTWNaam "
                        "WHERE %1%2 GROUP BY CASE WHEN a.Artikelgroep > 0 THEN g.Artikelgroepnr END, "
                        "CASE WHEN a.Artikelgroep > 0 THEN g.Omschrijving END, ABS(f.Kassanummer), k.Omschrijving, "
                        "COALESCE(fa.BTWHoogte, t.Hoogte, 0)")
             .arg(factuurVoorwaarden, periode(QStringLiteral("f.Datum"))));
  // Each payment once: those whose number stands on a till document of its
  // own till that meets the conditions.
  const QList<TRuweRij> betalingen = RuweRijen(
      p, QStringLiteral("SELECT v.Kassanr, v.Kassabetalingnr, kb.Omschrijving, k.Omschrijving, SUM(v.Bedragbetaald) "
                        "FROM Verkoopbetalingen v LEFT JOIN Kassas k ON k.Nummer = v.Kassanr "
                        "LEFT JOIN kassabetalingen kb ON kb.Nummer = v.Kassabetalingnr "
                        "WHERE v.Nummer IN (SELECT v2.Nummer FROM Verkoopbetalingen v2 INNER JOIN Factuur f ON "
                        "f.Factuurnummer = v2.Factuurnr AND ABS(f.Kassanummer) = v2.Kassanr WHERE %1)%2 "
                        "GROUP BY v.Kassanr, v.Kassabetalingnr, kb.Omschrijving, k.Omschrijving")
             .arg(factuurVoorwaarden, periode(QStringLiteral("v.Datum"))));

  // The report's rows: per kind, till and group or payment form, the rates'
  // parts added, each converted and rounded once.
  const QString woordVerkopen = WoordSnelVertalen(QStringLiteral("Verkopen"));
  // The kinds are translated because the finished lines are compared with the Type texts in the
  // report.
  const QString woordBetalingen = WoordSnelVertalen(QStringLiteral("Betalingen"));
  struct rRij {
    QString type, kassanr, omschrijving, kassa;
    Currency bedrag;
  };
  // Keyed by kind, till and group or payment form. The "V" and "B" in front keep group 5 and
  // payment form 5 of the same till apart.
  QMap<QString, rRij> rijen;
  const Currency honderd = Currency::FromInteger(100);
  for (const TRuweRij& r : verkopen) {
    // The rate is not part of the key, so a group sold at two rates comes in as two query rows and
    // leaves as one report row.
    rRij& rij = rijen[QStringLiteral("V|%1|%2").arg(r[2].ToText(), r[0].ToText())];
    rij.type = woordVerkopen;
    rij.kassanr = r[2].ToText();
    rij.omschrijving = r[1].ToText();
    rij.kassa = r[3].ToText();
    // An invoice without lines gives a null sum through the left join. The row was already made
    // and filled above, so it stays in the report with a zero amount.
    if (r[5].IsNull())
      continue;
    // With exBtw the conversion has to come before the adding, as each part has its own rate:
    // 10.00 at rate 21 goes in with 121 and 100. Once the parts are added, the rates can no longer
    // be told apart.
    rij.bedrag += s.exBtw ? MulDiv(Bedrag(r[5]), honderd + Bedrag(r[4]), honderd, 2) : Bedrag(r[5]);
  }
  for (const TRuweRij& r : betalingen) {
    rRij& rij = rijen[QStringLiteral("B|%1|%2").arg(r[0].ToText(), r[1].ToText())];
    rij.type = woordBetalingen;
    rij.kassanr = r[0].ToText();
    const qint64 vorm = r[1].ToInt64();
    // Forms -1 and -2 get a fixed, translated text for change and rounding; for the others the
    // description comes from kassabetalingen.
    rij.omschrijving = vorm == -1   ? WoordSnelVertalen(QStringLiteral("Wisselgeld"))
                       : vorm == -2 ? WoordSnelVertalen(QStringLiteral("Afronding"))
                                    : r[2].ToText();
    rij.kassa = r[3].ToText();
    rij.bedrag += Bedrag(r[4]);
  }
  QStringList verwacht;
  QMap<QString, Currency> verwachtGroepen;
  for (const rRij& r : rijen) {
    // The field order must stay equal to that of the lines built from the report below, as whole
    // lines are compared.
    verwacht << QStringList{r.type, r.kassanr, r.omschrijving, r.bedrag.ToText(2), r.kassa}.join(u'|');
    verwachtGroepen[r.type + u'|' + r.kassa] += r.bedrag;
  }
  std::sort(verwacht.begin(), verwacht.end());

  // With the amounts as stored the group totals come straight from the
  // engine, summed per till description.
  if (!s.exBtw) {
    // The totals derived from the rows give way to sums by the engine, so that a mistake in
    // merging the rows cannot hide in both. With exBtw they stay, since there the report adds
    // amounts that were converted per rate.
    verwachtGroepen.clear();
    // The inner join leaves out invoices without lines; the loop over the rows further down adds
    // their group again, with zero.
    const QList<TRuweRij> vg = RuweRijen(
        p, QStringLiteral("SELECT k.Omschrijving, SUM(fa.Bedrag) FROM Factuur f INNER JOIN Factuurartikel fa ON "
                          "fa.FactuurReferentieNummer = f.Nummer LEFT JOIN Kassas k ON k.Nummer = ABS(f.Kassanummer) "
                          "WHERE %1%2 GROUP BY k.Omschrijving")
               .arg(factuurVoorwaarden, periode(QStringLiteral("f.Datum"))));
    // Added, not assigned, so that result rows whose till description reads as the same text end
    // up in one total.
    for (const TRuweRij& r : vg)
      verwachtGroepen[woordVerkopen + u'|' + r[0].ToText()] += Bedrag(r[1]);
    // An invoice without lines (or without amounts) still makes its row.
    for (const rRij& r : rijen)
      if (r.type == woordVerkopen && !verwachtGroepen.contains(r.type + u'|' + r.kassa))
        verwachtGroepen[r.type + u'|' + r.kassa] = Currency();
    // EXISTS lets a payment count once, however many invoices match it; a plain join would add its
    // amount again for each match.
    const QList<TRuweRij> bg = RuweRijen(
        p, QStringLiteral("SELECT k.Omschrijving, SUM(v.Bedragbetaald) FROM Verkoopbetalingen v LEFT JOIN Kassas k ON "
                          "k.Nummer = v.Kassanr WHERE EXISTS (SELECT 1 FROM Factuur f WHERE f.Factuurnummer = "
                          "v.Factuurnr AND ABS(f.Kassanummer) = v.Kassanr AND %1)%2 GROUP BY k.Omschrijving")
               .arg(factuurVoorwaarden, periode(QStringLiteral("v.Datum"))));
    for (const TRuweRij& r : bg)
      verwachtGroepen[woordBetalingen + u'|' + r[0].ToText()] += Bedrag(r[1]);
  }
  QStringList verwachtTotalen;
  for (auto it = verwachtGroepen.cbegin(); it != verwachtGroepen.cend(); ++it)
    verwachtTotalen << it.key() + u'|' + it.value().ToText(2);

  TMemTable t;
  KassarapportBouwen(db, s, t);
  QStringList gevonden;
  QMap<QString, Currency> groepen;
  // Reads the builder's result once for two purposes: the lines to compare, and the group totals
  // added up from those same rows.
  for (t.First(); !t.Eof(); t.Next()) {
    const QString type = t.FieldByName(QStringLiteral("Type")).AsString();
    const QString kassa = t.FieldByName(QStringLiteral("Kassa")).AsString();
    const Currency bedrag = t.FieldByName(QStringLiteral("Bedrag")).AsCurrency();
    gevonden << QStringList{type, QString::number(t.FieldByName(QStringLiteral("Kassanummer")).AsLargeInt()),
                            t.FieldByName(QStringLiteral("Omschrijving")).AsString(), bedrag.ToText(2), kassa}
                    .join(u'|');
    groepen[type + u'|' + kassa] += bedrag;
  }
  // Sorted like the expected lines, so the comparison says nothing about the order in which the
  // report puts its rows.
  std::sort(gevonden.begin(), gevonden.end());
  QStringList totalen;
  for (auto it = groepen.cbegin(); it != groepen.cend(); ++it)
    totalen << it.key() + u'|' + it.value().ToText(2);
  // The two texts are joined, so the result is empty only when rows and group totals both agree.
  return Verschil(QStringLiteral("rows"), verwacht, gevonden) +
         Verschil(QStringLiteral("group totals"), verwachtTotalen, totalen);
}

}  // namespace brevanto::test
