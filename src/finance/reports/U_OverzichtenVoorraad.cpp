#include "finance/reports/U_OverzichtenVoorraad.h"

#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"

namespace brevanto {

namespace {

// The open quantity of an order line: a missing delivered quantity counts
// as none.
const QString kOpen = QStringLiteral("(V.Aantal - COALESCE(V.Aantalgeleverd, 0))");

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

QList<rOverzichtVeld> IntrastatVerkoopVelden() {
  return {
      {QStringLiteral("Datum"), ftDate, 0, QString(), true},
      {QStringLiteral("Artikelcode"), ftString, 20, QString(), true},
      {QStringLiteral("Omschrijving"), ftString, 100, QString(), true},
      {QStringLiteral("Maat"), ftString, 40, QString(), true},
      {QStringLiteral("Extraomschrijving"), ftString, 255, QStringLiteral("Extra tekst"), true},
      {QStringLiteral("IntrastatCode"), ftString, 10, QStringLiteral("Statist. nr."), true},
      {QStringLiteral("Prijs"), ftDecimal, 0, QStringLiteral("Bedrag"), true},
      {QStringLiteral("Aantal"), ftDecimal, 0, QString(), true},
      {QStringLiteral("TotaalGewicht"), ftDecimal, 0, QStringLiteral("Gewicht"), true},
      {QStringLiteral("Intrastatland"), ftString, 4, QStringLiteral("Land"), true},
      {QStringLiteral("IntrastatGewicht"), ftDecimal, 0, QString(), false},
      {QStringLiteral("Nummer"), ftInteger, 0, QString(), false},
  };
}

QList<rOverzichtVeld> IntrastatInkoopVelden() {
  return {
      {QStringLiteral("DeDatum"), ftDate, 0, QStringLiteral("Datum"), true},
      {QStringLiteral("Artikelcode"), ftString, 20, QString(), true},
      {QStringLiteral("Omschrijving"), ftString, 100, QString(), true},
      {QStringLiteral("Maat"), ftString, 40, QString(), true},
      {QStringLiteral("ExtraOmschrijving"), ftString, 255, QStringLiteral("Extra tekst"), true},
      {QStringLiteral("IntrastatCode"), ftString, 10, QStringLiteral("Statist. nr."), true},
      {QStringLiteral("Bedrag"), ftDecimal, 0, QString(), true},
      {QStringLiteral("AantalGeleverd"), ftDecimal, 0, QStringLiteral("Aantal"), true},
      {QStringLiteral("Gewicht"), ftDecimal, 0, QString(), true},
      {QStringLiteral("IntrastatLand"), ftString, 4, QStringLiteral("Land"), true},
      {QStringLiteral("Nummer"), ftInteger, 0, QString(), false},
      {QStringLiteral("Verwachteleverdatum"), ftDate, 0, QString(), false},
      {QStringLiteral("Datum"), ftDate, 0, QString(), false},
  };
}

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

rOverzichtUitkomst Vullen(TDbConnection& db, const rOverzichtStatement& st, TMemTable& tabel) {
  OverzichtRijenToevoegen(tabel, db.Execute(st.sql, st.params));
  tabel.First();
  return {true, QString()};
}

}  // namespace

// --- back orders --------------------------------------------------------------

bool BackorderDatumsLezen(const rBackorderSelectie& selectie, QDate& van, QDate& tm, QString& melding) {
  try {
    van = StrToDate(selectie.datumVan.trimmed(), selectie.datumFormaat);
    tm = StrToDate(selectie.datumTm.trimmed(), selectie.datumFormaat);
  } catch (const EConvertError& e) {
    melding = QString::fromStdString(e.what());
    return false;
  }
  return true;
}

rOverzichtStatement BackordersStatement(const rBackorderSelectie& selectie, rOverzichtUitkomst& uitkomst) {
  uitkomst = {};
  rOverzichtStatement st;
  QDate van, tm;
  if (selectie.keuze == bkGeen)
    return st;
  if (selectie.keuze == bkLeverdatum && !BackorderDatumsLezen(selectie, van, tm, uitkomst.melding))
    return st;
  // The stock is the article's, read with the line; the customer's key is
  // an integer, the handling's reference to it a decimal: turned into the
  // key's type, the key's index serves.
  st.sql = QStringLiteral(
               "SELECT V.Nummer, K.Bedrijfsnaam, K.Contactpersoon, VH.Verkoopcode, VH.Datum, VH.NogBehandelen, "
               "VH.Referentienummer, V.Aantal AS OorsprAantal, V.Aantalgeleverd, A.Omschrijving, A.Maat, "
               "V.Verwachteleverdatum, V.Partijcode, A.Nummer AS Artikelnummer, VH.Nummer AS Verkoophandelingnr, "
               "K.Nummer AS Klantnummer, %1 AS Aantal, COALESCE(A.Voorraad, 0) AS Voorraad, "
               "CASE WHEN COALESCE(A.Voorraad, 0) >= %1 THEN 1 ELSE 0 END AS Leverbaar "
               "FROM Verkoop V INNER JOIN Verkoophandelingen VH ON VH.Nummer = V.Verkoophandelingnr "
               "INNER JOIN Klanten K ON K.Nummer = CAST(VH.Klantnr AS INTEGER) "
               "INNER JOIN Artikels A ON A.Nummer = V.Artikelnr "
               "WHERE VH.NogBehandelen = ? AND %1 > 0 AND UPPER(VH.Type) = ?")
               .arg(kOpen);
  st.params << true << QStringLiteral("BESTELLING");
  if (selectie.keuze == bkLeverbaar) {
    // Each line is judged alone against the article's stock.
    st.sql += QStringLiteral(" AND (V.Verwachteleverdatum IS NULL OR V.Verwachteleverdatum <= ?) AND A.Voorraad >= ") +
              kOpen;
    st.params << TDbValue(selectie.vandaag);
  } else {
    st.sql += QStringLiteral(" AND (V.Verwachteleverdatum IS NULL OR V.Verwachteleverdatum BETWEEN ? AND ?)");
    st.params << TDbValue(van) << TDbValue(tm);
  }
  if (selectie.leverancier != -1) {
    st.sql += QStringLiteral(" AND A.Leverancier = ?");
    st.params << selectie.leverancier;
  }
  st.sql += QStringLiteral(" ORDER BY A.Omschrijving, V.Nummer");
  return st;
}

rOverzichtUitkomst BackordersBouwen(TDbConnection& db, const rBackorderSelectie& selectie, TMemTable& tabel) {
  OverzichtTabelInrichten(tabel, BackorderVelden());
  rOverzichtUitkomst uitkomst;
  const rOverzichtStatement st = BackordersStatement(selectie, uitkomst);
  if (st.sql.isEmpty())
    return uitkomst;
  return Vullen(db, st, tabel);
}

rOverzichtWeergave BackordersWeergave() {
  rOverzichtWeergave w;
  w.groepen = {{QStringLiteral("Verkoopcode"), false}};
  w.sorteerVeld = QStringLiteral("Omschrijving");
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

bool IntrastatPeriode(const rIntrastatSelectie& selectie, QDate& van, QDate& tm, QString& melding) {
  bool ok = false;
  int maand = selectie.maand.trimmed().toInt(&ok);
  if (!ok || maand < 1 || maand > 12)
    maand = 1;
  const int jaar = selectie.jaar.trimmed().toInt(&ok);
  if (!ok || jaar < 1 || jaar > 9999) {
    melding = GeefBericht(QStringLiteral("32760"), selectie.jaar);
    return false;
  }
  van = QDate(jaar, maand, 1);
  tm = van.addMonths(1).addDays(-1);
  return true;
}

rOverzichtStatement IntrastatVerkopenStatement(const QDate& van, const QDate& tm) {
  rOverzichtStatement st;
  st.sql = QStringLiteral(
      "SELECT A.Nummer, F.Datum, A.Artikelcode, A.Omschrijving, A.Maat, A.Extraomschrijving, R.IntrastatCode, "
      "A.Prijs * A.Aantal AS Prijs, R.IntrastatGewicht, K.Intrastatland, A.Aantal, "
      "A.Aantal * R.IntrastatGewicht AS TotaalGewicht "
      "FROM Factuur F INNER JOIN Factuurartikel A ON A.FactuurReferentieNummer = F.Nummer "
      "INNER JOIN Verkoophandelingen H ON H.Nummer = CAST(F.Verkoophandelingnr AS INTEGER) "
      "INNER JOIN Klanten K ON K.Nummer = CAST(H.Klantnr AS INTEGER) "
      "INNER JOIN Artikels R ON R.Nummer = A.Artikelnr "
      "WHERE F.Datum BETWEEN ? AND ? AND K.Intrastat = ? AND R.IntrastatCode IS NOT NULL AND R.IntrastatCode <> ? "
      "ORDER BY F.Datum, A.Nummer");
  st.params << TDbValue(van) << TDbValue(tm) << true << QString();
  return st;
}

rOverzichtStatement IntrastatInkopenStatement(const QDate& van, const QDate& tm) {
  // A line counts in the month it is expected in when it has an expected
  // date, else in the month of its handling.
  rOverzichtStatement st;
  st.sql = QStringLiteral(
      "SELECT I.Nummer, I.Verwachteleverdatum, H.Datum, COALESCE(I.Verwachteleverdatum, H.Datum) AS DeDatum, "
      "A.Artikelcode, A.Omschrijving, A.Maat, I.ExtraOmschrijving, A.IntrastatCode, "
      "I.InkoopPrijsPerStuk * I.AantalGeleverd AS Bedrag, I.AantalGeleverd, "
      "A.IntrastatGewicht * I.AantalGeleverd AS Gewicht, L.IntrastatLand "
      "FROM Inkoophandelingen H INNER JOIN Inkoop I ON I.Inkoophandelingnr = H.Nummer "
      "INNER JOIN Artikels A ON A.Nummer = I.Artikelnr "
      "INNER JOIN Leveranciers L ON L.Nummer = H.Leveranciersnr "
      "WHERE I.AantalGeleverd > 0 AND A.IntrastatCode IS NOT NULL AND A.IntrastatCode <> ? AND L.Intrastat = ? "
      "AND (H.Datum BETWEEN ? AND ? OR I.Verwachteleverdatum BETWEEN ? AND ?) "
      "AND COALESCE(I.Verwachteleverdatum, H.Datum) BETWEEN ? AND ? "
      "ORDER BY DeDatum, I.Nummer");
  st.params << QString() << true << TDbValue(van) << TDbValue(tm) << TDbValue(van) << TDbValue(tm) << TDbValue(van)
            << TDbValue(tm);
  return st;
}

rOverzichtUitkomst IntrastatBouwen(TDbConnection& db, const rIntrastatSelectie& selectie, TMemTable& verkopen,
                                   TMemTable& inkopen) {
  OverzichtTabelInrichten(verkopen, IntrastatVerkoopVelden());
  OverzichtTabelInrichten(inkopen, IntrastatInkoopVelden());
  QDate van, tm;
  rOverzichtUitkomst uitkomst;
  if (!IntrastatPeriode(selectie, van, tm, uitkomst.melding))
    return uitkomst;
  Vullen(db, IntrastatVerkopenStatement(van, tm), verkopen);
  return Vullen(db, IntrastatInkopenStatement(van, tm), inkopen);
}

rOverzichtWeergave IntrastatVerkopenWeergave() {
  rOverzichtWeergave w;
  w.sorteerVeld = QStringLiteral("Datum");
  w.kolommen = {QStringLiteral("Datum"),         QStringLiteral("Artikelcode"),   QStringLiteral("Omschrijving"),
                QStringLiteral("Maat"),          QStringLiteral("Extraomschrijving"), QStringLiteral("IntrastatCode"),
                QStringLiteral("Prijs"),         QStringLiteral("Aantal"),        QStringLiteral("TotaalGewicht"),
                QStringLiteral("Intrastatland")};
  w.formaten.insert(QStringLiteral("Prijs"), kBedragFormaat);
  w.groepVoetSommen = w.voetSommen = {QStringLiteral("Prijs"), QStringLiteral("Aantal"), QStringLiteral("TotaalGewicht")};
  return w;
}

rOverzichtWeergave IntrastatInkopenWeergave() {
  rOverzichtWeergave w;
  w.sorteerVeld = QStringLiteral("DeDatum");
  w.kolommen = {QStringLiteral("DeDatum"),        QStringLiteral("Artikelcode"),   QStringLiteral("Omschrijving"),
                QStringLiteral("Maat"),           QStringLiteral("ExtraOmschrijving"), QStringLiteral("IntrastatCode"),
                QStringLiteral("Bedrag"),         QStringLiteral("AantalGeleverd"), QStringLiteral("Gewicht"),
                QStringLiteral("IntrastatLand")};
  w.formaten.insert(QStringLiteral("Bedrag"), kBedragFormaat);
  w.groepVoetSommen = w.voetSommen = {QStringLiteral("Bedrag"), QStringLiteral("AantalGeleverd"),
                                      QStringLiteral("Gewicht")};
  return w;
}

// --- till day reports --------------------------------------------------------------

rOverzichtStatement DagverslagenStatement(const rDagverslagenSelectie& selectie) {
  rOverzichtStatement st;
  st.sql = QStringLiteral(
      "SELECT w.Naam, w.Inlognaam, k.Omschrijving, k.Nummer, v.datum, v.opmerkingen, c.munt, c.bedrag, "
      "r.aantalbegindag, r.aantaleinddag, r.aantalbegindag * c.bedrag AS bedragbegindag, "
      "r.aantaleinddag * c.bedrag AS bedrageinddag, v.nummer AS vnummer "
      "FROM kassadagverslagregels r LEFT JOIN kassadagverslag v ON v.nummer = r.dagverslagnummer "
      "LEFT JOIN standaardcoupures c ON c.nummer = r.coupurenummer "
      "LEFT JOIN Werknemers w ON w.Nummer = v.personeelnummer "
      "LEFT JOIN Kassas k ON k.Nummer = v.kassanummer");
  // The conditions that are ticked, under one where clause.
  QStringList waar;
  if (selectie.opWerknemer) {
    waar << QStringLiteral("w.Nummer = ?");
    st.params << selectie.werknemer;
  }
  if (selectie.opKassa) {
    waar << QStringLiteral("k.Nummer = ?");
    st.params << selectie.kassa;
  }
  if (selectie.opPeriode) {
    waar << QStringLiteral("v.datum BETWEEN ? AND ?");
    st.params << TDbValue(selectie.van) << TDbValue(selectie.tm);
  }
  if (!waar.isEmpty())
    st.sql += QStringLiteral(" WHERE ") + waar.join(QStringLiteral(" AND "));
  st.sql += QStringLiteral(" ORDER BY v.nummer, c.bedrag, r.nummer");
  return st;
}

rOverzichtUitkomst DagverslagenBouwen(TDbConnection& db, const rDagverslagenSelectie& selectie, TMemTable& tabel) {
  OverzichtTabelInrichten(tabel, DagverslagVelden());
  return Vullen(db, DagverslagenStatement(selectie), tabel);
}

rOverzichtWeergave DagverslagenWeergave() {
  rOverzichtWeergave w;
  w.groepen = {{QStringLiteral("Omschrijving"), false},
               {QStringLiteral("Naam"), false},
               {QStringLiteral("datum"), false},
               {QStringLiteral("munt"), false}};
  w.sorteerVeld = QStringLiteral("bedrag");
  w.kolommen = {QStringLiteral("bedrag"), QStringLiteral("aantalbegindag"), QStringLiteral("bedragbegindag"),
                QStringLiteral("aantaleinddag"), QStringLiteral("bedrageinddag")};
  for (const char* f : {"bedrag", "bedragbegindag", "bedrageinddag"})
    w.formaten.insert(QString::fromLatin1(f), kBedragFormaat);
  w.groepVoetSommen = w.voetSommen = {QStringLiteral("aantalbegindag"), QStringLiteral("bedragbegindag"),
                                      QStringLiteral("aantaleinddag"), QStringLiteral("bedrageinddag")};
  return w;
}

}  // namespace brevanto
