/*
 * Turns a selection into one SQL statement with bound values, sets up a memory table and copies
 * the result into it; separate functions say how a grid presents that table. Each field list
 * serves twice, to declare the table and, through Namen, to place result columns by position, so a
 * select list and its field list must change together. Input is checked before a table is set up,
 * and a failed check leaves the tables closed. The presentation functions refer to the same fields
 * by name, so a renamed field must be changed there too. Nothing is remembered between calls.
 */
#include "finance/reports/U_OverzichtenVoorraad.h"

#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"

namespace brevanto {

namespace {

// The open quantity of an order line: a missing delivered quantity counts
// as none.
const QString kOpen = QStringLiteral("(V.Aantal - COALESCE(V.Aantalgeleverd, 0))");

// Position decides what a field receives, not the SQL column's name: the second column, the open
// quantity, lands in Aantal, while the ordered V.Aantal is column fifteen and lands in
// OorsprAantal. Swapping two entries here without swapping the select list fills the wrong fields.
// Hidden fields are filled as well, and the grid groups on one of them, Verkoopcode.
QList<rOverzichtVeld> BackorderVelden() {
  return {
      {QStringLiteral("Leverbaar"), ftBoolean, 0, QString(), true},
      {QStringLiteral("Aantal"), ftDecimal, 0, QString(), true},
      {QStringLiteral("Voorraad"), ftDecimal, 0, QString(), true},
      {QStringLiteral("Omschrijving"), ftString, 100, QString(), true},
      {QStringLiteral("Maat"), ftString, 40, QString(), true},
      {QStringLiteral("Verwachteleverdatum"), ftDate, 0, QStringLiteral("Verwachte leverdatum"), true},
      {QStringLiteral("Bedrijfsnaam"), ftString, 75, QString(), true},
      {QStringLiteral("Contactpersoon"), ftString, 60, QString(), true},
      {QStringLiteral("Partijcode"), ftString, 21, QString(), false},
      {QStringLiteral("Datum"), ftDate, 0, QStringLiteral("Datum van verkoophandeling"), false},
      {QStringLiteral("Referentienummer"), ftString, 20, QString(), false},
      {QStringLiteral("Nummer"), ftInteger, 0, QString(), false},
      {QStringLiteral("Verkoopcode"), ftInteger, 0, QString(), false},
      {QStringLiteral("NogBehandelen"), ftBoolean, 0, QString(), false},
      {QStringLiteral("OorsprAantal"), ftDecimal, 0, QString(), false},
      {QStringLiteral("Aantalgeleverd"), ftDecimal, 0, QString(), false},
      {QStringLiteral("Artikelnummer"), ftInteger, 0, QString(), false},
      {QStringLiteral("Verkoophandelingnr"), ftInteger, 0, QString(), false},
      {QStringLiteral("Klantnummer"), ftInteger, 0, QString(), false},
  };
}

// Prijs holds the line amount, price times quantity, and TotaalGewicht the line weight. The weight
// per unit is kept apart in the hidden IntrastatGewicht.
QList<rOverzichtVeld> IntrastatVerkoopVelden() {
  return {
      {QStringLiteral("Datum"), ftDate, 0, QString(), true},
      {QStringLiteral("Artikelcode"), ftString, 20, QString(), true},
      {QStringLiteral("Omschrijving"), ftString, 100, QString(), true},
      {QStringLiteral("Maat"), ftString, 40, QString(), true},
      {QStringLiteral("Extraomschrijving"), ftString, 255, QStringLiteral("Extra tekst"), true},
      {QStringLiteral("IntrastatCode"), ftString, 10, QStringLiteral("Statist. nr"), true},
      {QStringLiteral("Prijs"), ftDecimal, 0, QStringLiteral("Bedrag"), true},
      {QStringLiteral("Aantal"), ftDecimal, 0, QString(), true},
      {QStringLiteral("TotaalGewicht"), ftDecimal, 0, QStringLiteral("Gewicht"), true},
      {QStringLiteral("Intrastatland"), ftString, 4, QStringLiteral("Land"), true},
      {QStringLiteral("IntrastatGewicht"), ftDecimal, 0, QString(), false},
      {QStringLiteral("Nummer"), ftInteger, 0, QString(), false},
  };
}

// DeDatum is the date a line is counted on; the two dates it is chosen from follow hidden at the
// end. Several names differ from the sales list, some only in case (ExtraOmschrijving,
// IntrastatLand), and the presentation function uses the spelling given here.
QList<rOverzichtVeld> IntrastatInkoopVelden() {
  return {
      {QStringLiteral("DeDatum"), ftDate, 0, QStringLiteral("Datum"), true},
      {QStringLiteral("Artikelcode"), ftString, 20, QString(), true},
      {QStringLiteral("Omschrijving"), ftString, 100, QString(), true},
      {QStringLiteral("Maat"), ftString, 40, QString(), true},
      {QStringLiteral("ExtraOmschrijving"), ftString, 255, QStringLiteral("Extra tekst"), true},
      {QStringLiteral("IntrastatCode"), ftString, 10, QStringLiteral("Statist. nr"), true},
      {QStringLiteral("Bedrag"), ftDecimal, 0, QString(), true},
      {QStringLiteral("AantalGeleverd"), ftDecimal, 0, QStringLiteral("Aantal"), true},
      {QStringLiteral("Gewicht"), ftDecimal, 0, QString(), true},
      {QStringLiteral("IntrastatLand"), ftString, 4, QStringLiteral("Land"), true},
      {QStringLiteral("Nummer"), ftInteger, 0, QString(), false},
      {QStringLiteral("Verwachteleverdatum"), ftDate, 0, QString(), false},
      {QStringLiteral("Datum"), ftDate, 0, QString(), false},
  };
}

// Nummer and Omschrijving belong to the till, vnummer to the report. The two amount fields are
// calculated by the statement, not by the table.
QList<rOverzichtVeld> DagverslagVelden() {
  return {
      {QStringLiteral("bedrag"), ftDecimal, 0, QStringLiteral("Coupure"), true},
      {QStringLiteral("aantalbegindag"), ftInteger, 0, QStringLiteral("# coupures (begin van de dag)"), true},
      {QStringLiteral("bedragbegindag"), ftDecimal, 0, QStringLiteral("Bedrag (begin van de dag)"), true},
      {QStringLiteral("aantaleinddag"), ftInteger, 0, QStringLiteral("# coupures (einde van de dag)"), true},
      {QStringLiteral("bedrageinddag"), ftDecimal, 0, QStringLiteral("Bedrag (einde van de dag)"), true},
      {QStringLiteral("Naam"), ftString, 20, QStringLiteral("Naam werknemer"), false},
      {QStringLiteral("Inlognaam"), ftString, 20, QStringLiteral("Inlognaam werknemer"), false},
      {QStringLiteral("Omschrijving"), ftString, 20, QStringLiteral("Omschrijving kassa"), false},
      {QStringLiteral("Nummer"), ftInteger, 0, QStringLiteral("Nummer kassa"), false},
      {QStringLiteral("datum"), ftDate, 0, QStringLiteral("Datum"), false},
      {QStringLiteral("opmerkingen"), ftMemo, 0, QStringLiteral("Opmerkingen"), false},
      {QStringLiteral("munt"), ftBoolean, 0, QStringLiteral("Munt (anders biljet)"), false},
      {QStringLiteral("vnummer"), ftInteger, 0, QString(), false},
  };
}

// The field names of a statement's columns, in its order.
QStringList Namen(const QList<rOverzichtVeld>& velden) {
  QStringList uit;
  for (const rOverzichtVeld& v : velden)
    uit << v.naam;
  return uit;
}

// A stop before any statement: the tables closed, the message for the window.
rOverzichtUitkomst Gestopt(int melding, std::initializer_list<TMemTable*> tabellen) {
  // Without this, a table still open from an earlier build would stay open next to the stop
  // message.
  for (TMemTable* t : tabellen)
    t->Close();
  return {melding};
}

}  // namespace

// --- back orders --------------------------------------------------------------

rOverzichtStatement BackordersStatement(const rBackorderSelectie& selectie) {
  rOverzichtStatement st;
  // The empty SQL text is the signal BackordersBouwen tests for to stop without building.
  if (selectie.keuze == bkGeen)
    return st;
  QDate van, tm;
  // The date boxes are read for this choice alone, so unreadable text in them does not disturb the
  // other choice. A conversion that throws does so before any SQL is put together.
  if (selectie.keuze == bkLeverdatum) {
    van = StrToDate(selectie.datumVan.trimmed(), selectie.datumFormaat);
    tm = StrToDate(selectie.datumTm.trimmed(), selectie.datumFormaat);
  }
  // The columns in the order of BackorderVelden. The stock is the
  // article's, read with the line; the customer's key is an integer, the
  // handling's reference to it a decimal: turned into the key's type, the
  // key's index serves.
  st.sql = QStringLiteral(
               "SELECT CASE WHEN COALESCE(A.Voorraad, 0) >= %1 THEN 1 ELSE 0 END, %1, COALESCE(A.Voorraad, 0), "
               "A.Omschrijving, A.Maat, V.Verwachteleverdatum, K.Bedrijfsnaam, K.Contactpersoon, V.Partijcode, "
               "VH.Datum, VH.Referentienummer, V.Nummer, VH.Verkoopcode, VH.NogBehandelen, V.Aantal, "
               "V.Aantalgeleverd, A.Nummer, VH.Nummer, K.Nummer "
               "FROM Verkoop V INNER JOIN Verkoophandelingen VH ON VH.Nummer = V.Verkoophandelingnr "
               "INNER JOIN Klanten K ON K.Nummer = CAST(VH.Klantnr AS INTEGER) "
               "INNER JOIN Artikels A ON A.Nummer = V.Artikelnr "
               "WHERE VH.NogBehandelen = ? AND %1 > 0 AND UPPER(VH.Type) = ?")
               .arg(kOpen);
  // Values are bound by position, so each must be added in the order of the question marks. The
  // three uses of %1 are SQL text and take no value. Ordered 10 and delivered 4 leaves 6 open: a
  // stock of 5 gives Leverbaar 0, a stock of 6 gives 1. A fully delivered line has 0 open and
  // drops out.
  st.waarden << TDbValue(true) << TDbValue(QStringLiteral("BESTELLING"));
  if (selectie.keuze == bkLeverbaar) {
    // Each line is judged alone against the article's stock.
    st.sql += QStringLiteral(" AND (V.Verwachteleverdatum IS NULL OR V.Verwachteleverdatum <= ?) AND A.Voorraad >= ") +
              kOpen;
    // Two lines with 6 open each both pass on a stock of 8, although together they need 12. A NULL
    // stock fails the comparison, just as a stock of 0 would, because the open quantity is above 0
    // here.
    st.waarden << TDbValue(selectie.vandaag);
  } else {
    // Lines without an expected date pass whatever the range, and both end dates count. Stock is
    // not tested in this branch, so Leverbaar can be 0 in its rows.
    st.sql += QStringLiteral(" AND (V.Verwachteleverdatum IS NULL OR V.Verwachteleverdatum BETWEEN ? AND ?)");
    st.waarden << TDbValue(van) << TDbValue(tm);
  }
  // With -1 no condition is added and no value bound. This placeholder comes after those of either
  // branch above, so its value must also be added last.
  if (selectie.leverancier != -1) {
    st.sql += QStringLiteral(" AND A.Leverancier = ?");
    st.waarden << TDbValue(selectie.leverancier);
  }
  // V.Nummer settles the order of lines whose articles share a description.
  st.sql += QStringLiteral(" ORDER BY A.Omschrijving, V.Nummer");
  return st;
}

rOverzichtUitkomst BackordersBouwen(TDbConnection& db, const rBackorderSelectie& selectie, TMemTable& tabel) {
  rOverzichtStatement st;
  // The statement is made before the table is touched. If a date cannot be read, the table is
  // closed, so no earlier result stays open, and the same exception goes on to the caller.
  try {
    st = BackordersStatement(selectie);
  } catch (...) {
    tabel.Close();
    throw;
  }
  if (st.sql.isEmpty())
    return Gestopt(kNietsGebouwd, {&tabel});
  // From here a failure ends differently: the table is already open, and OverzichtVullen empties
  // it and rethrows, leaving it open without rows instead of closed.
  OverzichtTabelInrichten(tabel, BackorderVelden());
  OverzichtVullen(db, st, tabel, Namen(BackorderVelden()));
  return {};
}

rOverzichtWeergave BackordersWeergave() {
  rOverzichtWeergave w;
  // The group field is hidden in BackorderVelden and is not among the columns below; grouping
  // needs it only in the table.
  w.groepen = {{QStringLiteral("Verkoopcode"), false}};
  w.sorteerVeld = QStringLiteral("Omschrijving");
  // These are the fields BackorderVelden marks as visible, in the same order; a change to one list
  // belongs in the other too.
  w.kolommen = {QStringLiteral("Leverbaar"),
                QStringLiteral("Aantal"),
                QStringLiteral("Voorraad"),
                QStringLiteral("Omschrijving"),
                QStringLiteral("Maat"),
                QStringLiteral("Verwachteleverdatum"),
                QStringLiteral("Bedrijfsnaam"),
                QStringLiteral("Contactpersoon")};
  return w;
}

// --- Intrastat --------------------------------------------------------------------

bool IntrastatPeriode(const rIntrastatSelectie& selectie, QDate& van, QDate& tm) {
  bool ok = false;
  int maand = selectie.maand.trimmed().toInt(&ok);
  // An empty text, "abc" or "13" all become month 1, so a bad month never stops the build; only a
  // bad year does.
  if (!ok || maand < 1 || maand > 12)
    maand = 1;
  // This overwrites ok, so the test below concerns the year alone. On failure van and tm keep the
  // values the caller gave them.
  const int jaar = selectie.jaar.trimmed().toInt(&ok);
  if (!ok || jaar < 1 || jaar > 9999)
    return false;
  // Month "2" with year "2024" gives 1 to 29 February 2024; the length is taken from the first
  // day, which handles leap years.
  van = QDate(jaar, maand, 1);
  tm = QDate(jaar, maand, van.daysInMonth());
  return true;
}

rOverzichtStatement IntrastatVerkopenStatement(const QDate& van, const QDate& tm) {
  // The columns in the order of IntrastatVerkoopVelden.
  rOverzichtStatement st;
  // Alias A is the invoice line here and R the article. Description, size, price and quantity come
  // from the invoice line, but the statistical code and unit weight come from the article record,
  // so changing an article also changes the outcome for past months. A price of 2.50 and a
  // quantity of 4 give 10.00 in Prijs.
  st.sql = QStringLiteral(
      "SELECT F.Datum, A.Artikelcode, A.Omschrijving, A.Maat, A.Extraomschrijving, R.IntrastatCode, "
      "A.Prijs * A.Aantal, A.Aantal, A.Aantal * R.IntrastatGewicht, K.Intrastatland, R.IntrastatGewicht, A.Nummer "
      "FROM Factuur F INNER JOIN Factuurartikel A ON A.FactuurReferentieNummer = F.Nummer "
      "INNER JOIN Verkoophandelingen H ON H.Nummer = CAST(F.Verkoophandelingnr AS INTEGER) "
      "INNER JOIN Klanten K ON K.Nummer = CAST(H.Klantnr AS INTEGER) "
      "INNER JOIN Artikels R ON R.Nummer = A.Artikelnr "
      "WHERE F.Datum BETWEEN ? AND ? AND K.Intrastat = ? AND R.IntrastatCode IS NOT NULL AND R.IntrastatCode <> ? "
      "ORDER BY F.Datum, A.Nummer");
  st.waarden << TDbValue(van) << TDbValue(tm) << TDbValue(true) << TDbValue(QString());
  return st;
}

rOverzichtStatement IntrastatInkopenStatement(const QDate& van, const QDate& tm) {
  // The columns in the order of IntrastatInkoopVelden. A line counts in the
  // month it is expected in when it has an expected date, else in the month
  // of its handling.
  rOverzichtStatement st;
  // Here alias A is the article, unlike in the sales statement. A handling of 28 January with a
  // line expected on 3 February passes the OR test for January, but the COALESCE test rejects it;
  // it counts in February only. The COALESCE test decides the month, and the OR test removes
  // nothing that it would keep. ORDER BY 1 sorts on the first selected column, that same date.
  st.sql = QStringLiteral(
      "SELECT COALESCE(I.Verwachteleverdatum, H.Datum), A.Artikelcode, A.Omschrijving, A.Maat, I.ExtraOmschrijving, "
      "A.IntrastatCode, I.InkoopPrijsPerStuk * I.AantalGeleverd, I.AantalGeleverd, "
      "A.IntrastatGewicht * I.AantalGeleverd, L.IntrastatLand, I.Nummer, I.Verwachteleverdatum, H.Datum "
      "FROM Inkoophandelingen H INNER JOIN Inkoop I ON I.Inkoophandelingnr = H.Nummer "
      "INNER JOIN Artikels A ON A.Nummer = I.Artikelnr "
      "INNER JOIN Leveranciers L ON L.Nummer = H.Leveranciersnr "
      "WHERE I.AantalGeleverd > 0 AND A.IntrastatCode IS NOT NULL AND A.IntrastatCode <> ? AND L.Intrastat = ? "
      "AND (H.Datum BETWEEN ? AND ? OR I.Verwachteleverdatum BETWEEN ? AND ?) "
      "AND COALESCE(I.Verwachteleverdatum, H.Datum) BETWEEN ? AND ? "
      "ORDER BY 1, I.Nummer");
  st.waarden << TDbValue(QString()) << TDbValue(true);
  // One pair for each of the three BETWEEN tests. With the two values above that makes eight,
  // matching the eight question marks.
  for (int i = 0; i < 3; ++i)
    st.waarden << TDbValue(van) << TDbValue(tm);
  return st;
}

rOverzichtUitkomst IntrastatBouwen(TDbConnection& db, const rIntrastatSelectie& selectie, TMemTable& verkopen,
                                   TMemTable& inkopen) {
  QDate van, tm;
  // The period is checked before either table is set up, so a bad year closes both and runs no
  // statement.
  if (!IntrastatPeriode(selectie, van, tm))
    return Gestopt(kMeldingOngeldigJaar, {&verkopen, &inkopen});
  // Both tables are set up before the first statement runs. If the sales statement fails, the
  // purchases table is therefore already empty instead of holding an earlier month; if the
  // purchases statement fails, the sales table keeps its new rows.
  OverzichtTabelInrichten(verkopen, IntrastatVerkoopVelden());
  OverzichtTabelInrichten(inkopen, IntrastatInkoopVelden());
  OverzichtVullen(db, IntrastatVerkopenStatement(van, tm), verkopen, Namen(IntrastatVerkoopVelden()));
  OverzichtVullen(db, IntrastatInkopenStatement(van, tm), inkopen, Namen(IntrastatInkoopVelden()));
  return {};
}

rOverzichtWeergave IntrastatVerkopenWeergave() {
  rOverzichtWeergave w;
  w.sorteerVeld = QStringLiteral("Datum");
  w.kolommen = {QStringLiteral("Datum"),         QStringLiteral("Artikelcode"),       QStringLiteral("Omschrijving"),
                QStringLiteral("Maat"),          QStringLiteral("Extraomschrijving"), QStringLiteral("IntrastatCode"),
                QStringLiteral("Prijs"),         QStringLiteral("Aantal"),            QStringLiteral("TotaalGewicht"),
                QStringLiteral("Intrastatland")};
  w.formaten.insert(QStringLiteral("Prijs"), kBedragFormaat);
  // One list serves both the group footers and the grid's footer. It sums the line weight and
  // leaves out the weight per unit, whose sum would mean nothing. No groups are set here.
  w.groepVoetSommen = w.voetSommen = {QStringLiteral("Prijs"), QStringLiteral("Aantal"),
                                      QStringLiteral("TotaalGewicht")};
  return w;
}

rOverzichtWeergave IntrastatInkopenWeergave() {
  rOverzichtWeergave w;
  // Sorts on the date that placed the line in the month, not on the hidden Datum of the handling.
  w.sorteerVeld = QStringLiteral("DeDatum");
  w.kolommen = {QStringLiteral("DeDatum"),        QStringLiteral("Artikelcode"),       QStringLiteral("Omschrijving"),
                QStringLiteral("Maat"),           QStringLiteral("ExtraOmschrijving"), QStringLiteral("IntrastatCode"),
                QStringLiteral("Bedrag"),         QStringLiteral("AantalGeleverd"),    QStringLiteral("Gewicht"),
                QStringLiteral("IntrastatLand")};
  w.formaten.insert(QStringLiteral("Bedrag"), kBedragFormaat);
  // The same three sums as for the sales, under this table's own field names.
  w.groepVoetSommen = w.voetSommen = {QStringLiteral("Bedrag"), QStringLiteral("AantalGeleverd"),
                                      QStringLiteral("Gewicht")};
  return w;
}

// --- till day reports --------------------------------------------------------------

rOverzichtStatement DagverslagenStatement(const rDagverslagenSelectie& selectie) {
  // The columns in the order of DagverslagVelden.
  rOverzichtStatement st;
  // The left joins keep a count line even when its report, denomination, employee or till is not
  // found; the fields from that side stay empty, and so do the amounts if the denomination is
  // missing. Twelve pieces of 5.00 at the start of the day give 60.00 in bedragbegindag.
  st.sql = QStringLiteral(
      "SELECT c.bedrag, r.aantalbegindag, r.aantalbegindag * c.bedrag, r.aantaleinddag, r.aantaleinddag * c.bedrag, "
      "w.Naam, w.Inlognaam, k.Omschrijving, k.Nummer, v.datum, v.opmerkingen, c.munt, v.nummer "
      "FROM kassadagverslagregels r LEFT JOIN kassadagverslag v ON v.nummer = r.dagverslagnummer "
      "LEFT JOIN standaardcoupures c ON c.nummer = r.coupurenummer "
      "LEFT JOIN Werknemers w ON w.Nummer = v.personeelnummer "
      "LEFT JOIN Kassas k ON k.Nummer = v.kassanummer");
  // The conditions that are ticked, under one where clause.
  QStringList waar;
  // Each condition adds its text and its values in the same block, which keeps the values in the
  // order of the question marks for every combination of ticks.
  if (selectie.opWerknemer) {
    waar << QStringLiteral("w.Nummer = ?");
    // DagverslagenBouwen has already stopped when nothing is chosen. For a direct caller, -1 keeps
    // the condition in place instead of quietly listing every employee.
    st.waarden << TDbValue(selectie.werknemer.value_or(-1));
  }
  if (selectie.opKassa) {
    waar << QStringLiteral("k.Nummer = ?");
    st.waarden << TDbValue(selectie.kassa.value_or(-1));
  }
  // Both end dates count. A count line whose report is not found has no date and drops out once
  // this condition applies.
  if (selectie.opPeriode) {
    waar << QStringLiteral("v.datum BETWEEN ? AND ?");
    st.waarden << TDbValue(selectie.van) << TDbValue(selectie.tm);
  }
  // Employee and period ticked give " WHERE w.Nummer = ? AND v.datum BETWEEN ? AND ?" with three
  // values. With nothing ticked there is no where clause and all count lines are listed.
  if (!waar.isEmpty())
    st.sql += QStringLiteral(" WHERE ") + waar.join(QStringLiteral(" AND "));
  st.sql += QStringLiteral(" ORDER BY v.nummer, c.bedrag, r.nummer");
  return st;
}

rOverzichtUitkomst DagverslagenBouwen(TDbConnection& db, const rDagverslagenSelectie& selectie, TMemTable& tabel) {
  // The employee is checked first, so when both choices are missing only the employee message is
  // reported. Both checks come before the table is set up.
  if (selectie.opWerknemer && !selectie.werknemer)
    return Gestopt(kMeldingGeenWerknemerGekozen, {&tabel});
  if (selectie.opKassa && !selectie.kassa)
    return Gestopt(kMeldingGeenKassaGekozen, {&tabel});
  OverzichtTabelInrichten(tabel, DagverslagVelden());
  OverzichtVullen(db, DagverslagenStatement(selectie), tabel, Namen(DagverslagVelden()));
  return {};
}

rOverzichtWeergave DagverslagenWeergave() {
  rOverzichtWeergave w;
  // Outermost level first, all on hidden fields. The till and employee levels go by text, not by
  // number, so two tills with the same description fall into one group. The innermost level
  // separates the munt lines from the others within a date.
  w.groepen = {{QStringLiteral("Omschrijving"), false},
               {QStringLiteral("Naam"), false},
               {QStringLiteral("datum"), false},
               {QStringLiteral("munt"), false}};
  w.sorteerVeld = QStringLiteral("bedrag");
  w.kolommen = {QStringLiteral("bedrag"), QStringLiteral("aantalbegindag"), QStringLiteral("bedragbegindag"),
                QStringLiteral("aantaleinddag"), QStringLiteral("bedrageinddag")};
  // Only the amounts get the format; the counts are whole numbers and stay without one.
  for (const char* f : {"bedrag", "bedragbegindag", "bedrageinddag"})
    w.formaten.insert(QString::fromLatin1(f), kBedragFormaat);
  // The denomination itself, bedrag, is left out: adding up face values without their counts would
  // say nothing about the cash in the till.
  w.groepVoetSommen = w.voetSommen = {QStringLiteral("aantalbegindag"), QStringLiteral("bedragbegindag"),
                                      QStringLiteral("aantaleinddag"), QStringLiteral("bedrageinddag")};
  return w;
}

}  // namespace brevanto
