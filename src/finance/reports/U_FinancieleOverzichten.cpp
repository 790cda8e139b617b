#include "finance/reports/U_FinancieleOverzichten.h"

#include "finance/reports/U_OverzichtWeergave.h"

#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_TextHelpers.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbText.h"
#include "platform/db/U_MemTable.h"

#include <QMap>
#include <QSet>

#include <optional>
#include <utility>
#include <vector>

namespace brevanto {

namespace {

const Currency kHonderd = Currency::FromRaw(100 * 10000);

// --- the statements' pieces ------------------------------------------------

// A line's rate: the stored one, else that of the tariff its description
// names (by Naam, a key, else by Omschrijving), else 0. The lines are summed
// per stored rate and, where none is stored, per description; the rate is
// looked up for those sums (S.BTWH, S.BTWO), not for every line. Both
// lookups match at most one row, so no sum is counted twice.
QString Tarief() {
  return QStringLiteral("COALESCE(S.BTWH, TN.Hoogte, TD.Hoogte, 0)");
}
// The description a line is summed under: its own where it has no rate.
QString OmschrijvingZonderTarief() {
  return QStringLiteral("CASE WHEN FA.BTWHoogte IS NULL THEN FA.BTWOmschrijving END");
}
QString TariefJoins() {
  return QStringLiteral(
      " LEFT JOIN BTW TN ON S.BTWH IS NULL AND TN.Naam = S.BTWO"
      " LEFT JOIN (SELECT Omschrijving, MAX(Hoogte) AS Hoogte FROM BTW GROUP BY Omschrijving) TD"
      " ON S.BTWH IS NULL AND TD.Omschrijving = S.BTWO ");
}

// The invoices with their lines, sales handlings and customers. The line's
// reference is a decimal and the invoice's number an integer: compared this
// way round both engines find the lines by their index; the decimal
// references to a sale and a customer are turned into their keys' type so
// that those keys serve.
QString RegelsMetKlant() {
  return QStringLiteral(
      " FROM Factuur F INNER JOIN Factuurartikel FA ON FA.FactuurReferentieNummer = F.Nummer"
      " INNER JOIN Verkoophandelingen VH ON VH.Nummer = CAST(F.Verkoophandelingnr AS INTEGER)"
      " INNER JOIN Klanten K ON K.Nummer = CAST(VH.Klantnr AS INTEGER) ");
}

// The period condition and, where the overview's page has them, the
// customer and article conditions, each only when ticked; values bound.
void Voorwaarden(const rFinancieelOverzichtSelectie& s, bool klant, bool artikel, QStringList& waar,
                 QList<TDbValue>& w) {
  if (s.periode) {
    waar << QStringLiteral("F.Datum >= ? AND F.Datum <= ?");
    w << TDbValue(s.van) << TDbValue(s.tot);
  }
  if (klant && s.klantVoorwaarde) {
    waar << QStringLiteral("VH.Klantnr = ?");
    w << TDbValue(s.klant.value_or(-1));
  }
  if (artikel && s.artikelVoorwaarde) {
    waar << QStringLiteral("FA.Artikelnr = ?");
    w << TDbValue(s.artikel.value_or(-1));
  }
}

QString Waar(const QStringList& waar) {
  return waar.isEmpty() ? QString() : QStringLiteral(" WHERE ") + waar.join(QStringLiteral(" AND ")) + u' ';
}

// The first address of a kind of the customer S.Klantnr in the order its
// rows are kept (GeefAdresTekst's order).
QString AdresJoin(const QString& alias, const QString& soort) {
  return QStringLiteral(
             " LEFT JOIN Adressen %1 ON %1.Nummer = (SELECT X.Nummer FROM Adressen X WHERE X.Relatietype = 'K' AND "
             "X.Relatienummer = S.Klantnr AND X.Adrestype IN ('%2', '%3') ORDER BY X.Adrestype, X.Volgorde, "
             "X.Nummer LIMIT 1) ")
      .arg(alias, soort.toUpper(), soort.toLower());
}

// --- values ---------------------------------------------------------------

std::optional<Currency> Bedrag(const TDbValue& v) {
  if (v.IsNull())
    return std::nullopt;
  return Currency::FromRaw(v.ToDecimalRaw());
}

// incl -> excl: S x 100 / (100 + p), rounded once to cents.
std::optional<Currency> ZonderBTW(const std::optional<Currency>& som, Currency p) {
  if (!som || kHonderd + p == Currency())
    return std::nullopt;
  return MulDiv(*som, kHonderd, kHonderd + p, 2);
}
// The VAT in S: S x p / (100 + p) for amounts with VAT, S x p / 100 without.
std::optional<Currency> BTWVan(const std::optional<Currency>& som, Currency p, bool exBtw) {
  if (!som)
    return std::nullopt;
  const Currency deler = exBtw ? kHonderd : kHonderd + p;
  if (deler == Currency())
    return std::nullopt;
  return MulDiv(*som, p, deler, 2);
}

// The fields of a result table by name, looked up once per build (a
// build sets them for every row).
class TVelden {
 public:
  explicit TVelden(TMemTable& t) : t_(t) {}
  TField& operator()(const char* naam) {
    for (const auto& [n, f] : cache_)
      if (n == naam)
        return *f;
    TField* f = &t_.FieldByName(QString::fromLatin1(naam));
    cache_.emplace_back(naam, f);
    return *f;
  }

 private:
  TMemTable& t_;
  std::vector<std::pair<const char*, TField*>> cache_;
};

void Zet(TVelden& t, const char* veld, const std::optional<Currency>& v) {
  TField& f = t(veld);
  if (v)
    f.SetAsCurrency(*v);
  else
    f.Clear();
}
void Zet(TVelden& t, const char* veld, const TDbValue& v) {
  t(veld).SetValue(v);
}

// The sums of one row of the result (a customer, a VAT number) per rate
// (the rate's raw value), converted once per rate when the row is written.
using TPerTarief = QMap<std::int64_t, Currency>;
void Optellen(TPerTarief& perTarief, const TDbValue& tarief, const TDbValue& som) {
  if (!som.IsNull())
    perTarief[tarief.ToDecimalRaw()] += Currency::FromRaw(som.ToDecimalRaw());
}

// A customer's fields of the VAT listing and the customers overview: its
// number (hidden), name, with the listing its VAT number, and its address
// (shown by the customers overview, the listing shows its own Adres).
QList<rOverzichtVeld> KlantVelden(bool adresZichtbaar, bool btwNummer) {
  QList<rOverzichtVeld> v{{"Nummer", ftInteger, 0, "Nummer", false},
                          {"Bedrijfsnaam", ftString, 75, "Bedrijfsnaam", true}};
  if (btwNummer)
    v << rOverzichtVeld{"BTWnr", ftString, 20, "BTW nummer", true};
  v << rOverzichtVeld{"Contactpersoon", ftString, 60, "Contactpersoon", adresZichtbaar}
    << rOverzichtVeld{"StraatNummer", ftString, 70, "Adres", adresZichtbaar}
    << rOverzichtVeld{"Postcode", ftString, 20, "Postcode", adresZichtbaar}
    << rOverzichtVeld{"Plaats", ftString, 80, "Plaats", adresZichtbaar}
    << rOverzichtVeld{"Land", ftString, 20, "Land", adresZichtbaar};
  return v;
}

void Leeg(TMemTable& t) {
  t.Close();
}

// The percentage as the workstation writes numbers.
QString Percentage(Currency p) {
  return FloatToStrGeneral(p.ToDouble(), UserFormatSettings());
}

// The stop of a ticked condition without a chosen row.
int VoorwaardeMelding(const rFinancieelOverzichtSelectie& s, bool artikel) {
  if (s.klantVoorwaarde && !s.klant)
    return kMeldingGeenKlantGekozen;
  if (artikel && s.artikelVoorwaarde && !s.artikel)
    return kMeldingGeenArtikelGekozen;
  return 0;
}

// Runs a statement and hands its rows over as they are read.
void Lees(TDbConnection& db, const rOverzichtStatement& st, const TDbConnection::tRowReader& perRij) {
  db.ExecuteEach(st.sql, st.waarden, perRij);
}

}  // namespace

rFinancieelOverzichtSelectie StandaardOverzichtSelectie(const QDate& vandaag, bool exBtw) {
  rFinancieelOverzichtSelectie s;
  s.van = QDate(vandaag.year(), 1, 1);
  s.tot = QDate(vandaag.year(), 12, 31);
  s.exBtw = exBtw;
  return s;
}

// --- sold articles ----------------------------------------------------------

QList<rOverzichtStatement> VerkochteArtikelenStatements(const rFinancieelOverzichtSelectie& s) {
  // Summed per article (its number stands for its description, size, group
  // and category), rate (or description without rate) and delivery kind
  // inside; the rate, the article's texts and names joined to the sums.
  // Lines of an article that is gone drop out at the inner join with the
  // article.
  QStringList waar{QStringLiteral("FA.Artikelnr IS NOT NULL")};
  rOverzichtStatement st;
  Voorwaarden(s, true, true, waar, st.waarden);
  const bool k = s.verdelingPerKlant;
  st.sql = QStringLiteral(
               "SELECT %1A.Omschrijving, A.Maat, A.Nummer, A.Artikelgroep, A.Categorie, S.Levering, S.SumAantal, "
               "S.SumBedrag, S.BTWH, %2 AS Tarief, A.Artikelcode, A.Barcode, G.Omschrijving AS Groepnaam, "
               "C.categorie AS Categorienaam FROM (SELECT %3FA.Artikelnr, FA.BTWHoogte AS BTWH, %4 AS BTWO, "
               "F.Levering, SUM(FA.Aantal) AS SumAantal, SUM(FA.Bedrag) AS SumBedrag")
               .arg(k ? QStringLiteral("S.Klantnr, KS.Bedrijfsnaam AS BNaam, ") : QString(), Tarief(),
                    k ? QStringLiteral("K.Nummer AS Klantnr, ") : QString(), OmschrijvingZonderTarief()) +
           RegelsMetKlant() + Waar(waar) +
           QStringLiteral(
               "GROUP BY %1FA.Artikelnr, FA.BTWHoogte, %2, F.Levering) S INNER JOIN Artikels A ON "
               "A.Nummer = S.Artikelnr ")
               .arg(k ? QStringLiteral("K.Nummer, ") : QString(), OmschrijvingZonderTarief()) +
           (k ? QStringLiteral("INNER JOIN Klanten KS ON KS.Nummer = S.Klantnr ") : QString()) + TariefJoins() +
           QStringLiteral(
               "LEFT JOIN Artikelgroepen G ON G.Artikelgroepnr = A.Artikelgroep LEFT JOIN Categorieen C ON "
               "C.Categorienr = A.Categorie");
  return {st};
}

rOverzichtUitkomst VerkochteArtikelenBouwen(TDbConnection& db, const rFinancieelOverzichtSelectie& s, TMemTable& uit) {
  if (const int m = VoorwaardeMelding(s, true)) {
    Leeg(uit);
    return {m};
  }
  QList<rOverzichtVeld> velden;
  if (s.verdelingPerKlant)
    velden << rOverzichtVeld{"Klantnummer", ftInteger, 0, "", false}
           << rOverzichtVeld{"BNaam", ftString, 40, "", false};
  velden << rOverzichtVeld{"Omschrijving", ftString, 100, "Omschrijving", true}
         << rOverzichtVeld{"Maat", ftString, 40, "Maat", true}
         << rOverzichtVeld{"Nummer", ftInteger, 0, "Nummer", false}
         << rOverzichtVeld{"Artikelgroep", ftInteger, 0, "", false}
         << rOverzichtVeld{"Categorie", ftInteger, 0, "", false} << rOverzichtVeld{"Levering", ftInteger, 0, "", false}
         << rOverzichtVeld{"SUM OF Aantal", ftDecimal, 0, "Aantal", true}
         << rOverzichtVeld{"SUM OF Bedrag", ftDecimal, 0, "", false} << rOverzichtVeld{"BTWH", ftDecimal, 0, "", false}
         << rOverzichtVeld{"Bedrijfsnaam", ftString, 75, "Bedrijfsnaam", true}
         << rOverzichtVeld{"Artikelcode", ftString, 20, "Artikelcode", false}
         << rOverzichtVeld{"Barcode", ftString, 40, "Barcode", false}
         << rOverzichtVeld{"Artikelgroepnaam", ftString, 75, "Artikelgroep", true}
         << rOverzichtVeld{"Categorienaam", ftString, 75, "Categorie", true}
         << rOverzichtVeld{"Bedrag", ftDecimal, 0, "Bedrag", true};
  OverzichtTabelInrichten(uit, velden);
  TVelden v(uit);
  uit.DisableControls();
  const int k = s.verdelingPerKlant ? 2 : 0;
  Lees(db, VerkochteArtikelenStatements(s).first(), [&](TDbRow& r) {
    uit.Append();
    if (s.verdelingPerKlant) {
      Zet(v, "Klantnummer", r[0]);
      const TDbValue naam(r[1].IsNull() ? QString() : r[1].ToText().left(40));
      Zet(v, "BNaam", naam);
      Zet(v, "Bedrijfsnaam", naam);
    } else {
      Zet(v, "Bedrijfsnaam", TDbValue(QStringLiteral("-")));
    }
    Zet(v, "Omschrijving", r[k + 0]);
    Zet(v, "Maat", r[k + 1]);
    Zet(v, "Nummer", r[k + 2]);
    Zet(v, "Artikelgroep", r[k + 3]);
    Zet(v, "Categorie", r[k + 4]);
    Zet(v, "Levering", r[k + 5]);
    Zet(v, "SUM OF Aantal", r[k + 6]);
    Zet(v, "SUM OF Bedrag", r[k + 7]);
    Zet(v, "BTWH", r[k + 8]);
    Zet(v, "Artikelcode", r[k + 10]);
    Zet(v, "Barcode", r[k + 11]);
    Zet(v, "Artikelgroepnaam", r[k + 12]);
    Zet(v, "Categorienaam", r[k + 13]);
    const std::optional<Currency> som = Bedrag(r[k + 7]);
    const Currency p = Currency::FromRaw(r[k + 9].ToDecimalRaw());
    const TDbValue& soort = r[k + 5];
    const int levering = soort.IsNull() ? -1 : static_cast<int>(soort.ToInt64());
    if (levering == 0)
      Zet(v, "Bedrag", som);
    else if (levering == 1 || levering == 2)
      Zet(v, "Bedrag", s.exBtw ? som : ZonderBTW(som, p));
    uit.Post();
  });
  uit.EnableControls();
  uit.First();
  return {};
}

// --- VAT to pay ---------------------------------------------------------------

QList<rOverzichtStatement> AfTeDragenBTWStatements(const rFinancieelOverzichtSelectie& s) {
  rOverzichtStatement hoofd;
  QStringList waar{QStringLiteral("FA.Artikelnr IS NOT NULL")};
  Voorwaarden(s, true, true, waar, hoofd.waarden);
  hoofd.sql =
      QStringLiteral(
          "SELECT G.Omschrijving AS Groepnaam, C.categorie, A.Omschrijving, A.Maat, A.Nummer, S.BTWH, "
          "S.BTWOmschrijving, "
          "S.BTWI, S.Levering, S.SumAantal, S.SumBedrag, %1 AS Tarief FROM (SELECT FA.Artikelnr, FA.BTWHoogte AS BTWH, "
          "FA.BTWOmschrijving, %2 AS BTWO, FA.btwiso AS BTWI, F.Levering, SUM(FA.Aantal) AS SumAantal, SUM(FA.Bedrag) "
          "AS SumBedrag")
          .arg(Tarief(), OmschrijvingZonderTarief()) +
      RegelsMetKlant() + Waar(waar) +
      QStringLiteral(
          "GROUP BY FA.Artikelnr, FA.BTWHoogte, FA.BTWOmschrijving, FA.btwiso, F.Levering) S INNER JOIN Artikels A ON "
          "A.Nummer = S.Artikelnr") +
      TariefJoins() +
      QStringLiteral(
          "LEFT JOIN Artikelgroepen G ON G.Artikelgroepnr = A.Artikelgroep LEFT JOIN Categorieen C ON "
          "C.Categorienr = A.Categorie");
  // The intra-community turnover per VAT number and rate, in the order of
  // the numbers (the program adds a number's per-rate parts).
  rOverzichtStatement intra;
  QStringList waarIntra{QStringLiteral("F.Levering = 1")};
  Voorwaarden(s, true, false, waarIntra, intra.waarden);
  intra.sql = QStringLiteral(
                  "SELECT S.BTWnr, %1 AS Tarief, S.SumBedrag FROM (SELECT K.BTWnr, FA.BTWHoogte AS BTWH, "
                  "%2 AS BTWO, SUM(FA.Bedrag) AS SumBedrag")
                  .arg(Tarief(), OmschrijvingZonderTarief()) +
              RegelsMetKlant() + Waar(waarIntra) +
              QStringLiteral("GROUP BY K.BTWnr, FA.BTWHoogte, %1) S").arg(OmschrijvingZonderTarief()) + TariefJoins() +
              QStringLiteral("ORDER BY S.BTWnr");
  return {hoofd, intra};
}

rOverzichtUitkomst AfTeDragenBTWBouwen(TDbConnection& db, const rFinancieelOverzichtSelectie& s, TMemTable& btw,
                                       TMemTable& intracommunautair) {
  if (const int m = VoorwaardeMelding(s, true)) {
    Leeg(btw);
    Leeg(intracommunautair);
    return {m};
  }
  const QList<rOverzichtStatement> st = AfTeDragenBTWStatements(s);
  OverzichtTabelInrichten(btw, {{"Artikelgroep", ftString, 75, "Artikelgroep", true},
                                {"categorie", ftString, 75, "Categorie", false},
                                {"Omschrijving", ftString, 100, "Omschrijving", true},
                                {"Maat", ftString, 40, "Maat", true},
                                {"Nummer", ftInteger, 0, "Nummer", false},
                                {"BTWH", ftDecimal, 0, "", false},
                                {"BTWO", ftString, 30, "", false},
                                {"BTWI", ftString, 2, "ISO", true},
                                {"Levering", ftInteger, 0, "", false},
                                {"SUM OF Aantal", ftDecimal, 0, "Aantal", false},
                                {"SUM OF Bedrag", ftDecimal, 0, "", false},
                                {"BTWHoogte", ftDecimal, 0, "BTW-percentage", false},
                                {"BTWOmschrijving", ftString, 80, "BTW", true},
                                {"Bedrag", ftDecimal, 0, "Bedrag", true},
                                {"BTWBedrag", ftDecimal, 0, "BTW-bedrag", true}});
  const QString intraWoord = WoordSnelVertalen(QStringLiteral("Intracommunautaire leveringen"));
  const QString exportWoord = WoordSnelVertalen(QStringLiteral("Export leveringen"));
  TVelden vb(btw);
  btw.DisableControls();
  Lees(db, st[0], [&](TDbRow& r) {
    btw.Append();
    Zet(vb, "Artikelgroep", r[0]);
    Zet(vb, "categorie", r[1]);
    Zet(vb, "Omschrijving", r[2]);
    Zet(vb, "Maat", r[3]);
    Zet(vb, "Nummer", r[4]);
    Zet(vb, "BTWH", r[5]);
    Zet(vb, "BTWO", r[6]);
    Zet(vb, "BTWI", r[7]);
    Zet(vb, "Levering", r[8]);
    Zet(vb, "SUM OF Aantal", r[9]);
    Zet(vb, "SUM OF Bedrag", r[10]);
    const std::optional<Currency> som = Bedrag(r[10]);
    const Currency p = Currency::FromRaw(r[11].ToDecimalRaw());
    const int levering = r[8].IsNull() ? -1 : static_cast<int>(r[8].ToInt64());
    if (levering == 0) {
      Zet(vb, "BTWHoogte", std::optional<Currency>(p));
      Zet(vb, "BTWOmschrijving",
          TDbValue(r[6].ToText() + QStringLiteral(" - ") + Percentage(p) + QStringLiteral(" %")));
      Zet(vb, "Bedrag", som);
      Zet(vb, "BTWBedrag", BTWVan(som, p, s.exBtw));
    } else if (levering == 1 || levering == 2) {
      Zet(vb, "BTWHoogte", std::optional<Currency>(Currency()));
      Zet(vb, "BTWBedrag", std::optional<Currency>(Currency()));
      Zet(vb, "BTWOmschrijving", TDbValue(levering == 1 ? intraWoord : exportWoord));
      Zet(vb, "Bedrag", s.exBtw ? som : ZonderBTW(som, p));
    }
    btw.Post();
  });
  btw.EnableControls();
  btw.First();

  // Per VAT number the sum of its per-rate parts.
  OverzichtTabelInrichten(intracommunautair,
                          {{"BTWnr", ftString, 20, "BTW-nummer", true}, {"Bedrag", ftDecimal, 0, "Bedrag", true}});
  TVelden vi(intracommunautair);
  intracommunautair.DisableControls();
  bool open = false;
  TDbValue huidig;
  TPerTarief perTarief;
  const auto schrijf = [&] {
    if (!open)
      return;
    std::optional<Currency> totaal;
    for (auto it = perTarief.cbegin(); it != perTarief.cend(); ++it)
      if (const std::optional<Currency> deel = s.exBtw ? *it : ZonderBTW(*it, Currency::FromRaw(it.key())))
        totaal = totaal.value_or(Currency()) + *deel;
    intracommunautair.Append();
    Zet(vi, "BTWnr", huidig);
    Zet(vi, "Bedrag", totaal);
    intracommunautair.Post();
  };
  Lees(db, st[1], [&](TDbRow& r) {
    if (!open || r[0].IsNull() != huidig.IsNull() || r[0].ToText() != huidig.ToText()) {
      schrijf();
      open = true;
      huidig = r[0];
      perTarief.clear();
    }
    Optellen(perTarief, r[1], r[2]);
  });
  schrijf();
  intracommunautair.EnableControls();
  intracommunautair.First();
  return {};
}

// --- VAT listing --------------------------------------------------------------

QList<rOverzichtStatement> BTWListingStatements(const rFinancieelOverzichtSelectie& s) {
  // Lines of an article that is gone, or of an article without an existing
  // group, do not count; the customer's VAT number starts with the code as
  // typed, its wildcards taken as themselves, without regard to case.
  rOverzichtStatement st;
  QStringList waar{QStringLiteral("lower(K.BTWnr) LIKE ? ESCAPE '\\'")};
  st.waarden << TDbValue(EscapeLike(s.landcode.toLower()) + u'%');
  Voorwaarden(s, false, false, waar, st.waarden);
  st.sql = QStringLiteral(
               "SELECT K.Nummer, K.Bedrijfsnaam, K.BTWnr, K.Contactpersoon, K.StraatNummer, K.Postcode, K.Plaats, "
               "K.Land, %1 AS Tarief, S.SumBedrag, AF.Straat, AF.Huisnummer, AF.Huisnrtoevoeging, AF.Postcode, "
               "AF.Plaats, AF.Land, AP.Straat, AP.Huisnummer, AP.Huisnrtoevoeging, AP.Postcode, AP.Plaats, AP.Land, "
               "AF.Nummer, AP.Nummer FROM (SELECT K.Nummer AS Klantnr, FA.BTWHoogte AS BTWH, %2 AS BTWO, "
               "SUM(FA.Bedrag) AS SumBedrag")
               .arg(Tarief(), OmschrijvingZonderTarief()) +
           RegelsMetKlant() +
           QStringLiteral(
               " INNER JOIN Artikels A ON A.Nummer = FA.Artikelnr INNER JOIN Artikelgroepen G ON G.Artikelgroepnr = "
               "A.Artikelgroep ") +
           Waar(waar) +
           QStringLiteral("GROUP BY K.Nummer, FA.BTWHoogte, %1) S INNER JOIN Klanten K ON K.Nummer = S.Klantnr ")
               .arg(OmschrijvingZonderTarief()) +
           TariefJoins() + AdresJoin(QStringLiteral("AF"), QStringLiteral("F")) +
           AdresJoin(QStringLiteral("AP"), QStringLiteral("P")) + QStringLiteral("ORDER BY K.Nummer");
  return {st};
}

rOverzichtUitkomst BTWListingBouwen(TDbConnection& db, const rFinancieelOverzichtSelectie& s, TMemTable& uit) {
  OverzichtTabelInrichten(
      uit, KlantVelden(false, true) + QList<rOverzichtVeld>{{"Zakencijfer", ftDecimal, 0, "Zakencijfer", true},
                                                            {"BTW", ftDecimal, 0, "BTW", true},
                                                            {"Adres", ftString, 130, "Adres", true}});
  TVelden v(uit);
  uit.DisableControls();
  qint64 huidig = -1;
  TPerTarief perTarief;
  TDbRow klant;
  const auto schrijf = [&] {
    if (huidig < 0)
      return;
    std::optional<Currency> zakencijfer, btwSom;
    for (auto it = perTarief.cbegin(); it != perTarief.cend(); ++it) {
      const std::optional<Currency> b = BTWVan(*it, Currency::FromRaw(it.key()), s.exBtw);
      const std::optional<Currency> z =
          s.exBtw || !b ? std::optional<Currency>(*it) : std::optional<Currency>(*it - *b);
      if (z)
        zakencijfer = zakencijfer.value_or(Currency()) + *z;
      if (b)
        btwSom = btwSom.value_or(Currency()) + *b;
    }
    uit.Append();
    static const char* const velden[] = {"Nummer",       "Bedrijfsnaam", "BTWnr",  "Contactpersoon",
                                         "StraatNummer", "Postcode",     "Plaats", "Land"};
    for (int i = 0; i < 8; ++i)
      Zet(v, velden[i], klant[static_cast<size_t>(i)]);
    Zet(v, "Zakencijfer", zakencijfer);
    Zet(v, "BTW", btwSom);
    // The invoice address, else the postal one, as documents print it.
    const int b = !klant[22].IsNull() ? 10 : !klant[23].IsNull() ? 16 : -1;
    if (b >= 0) {
      QString straat = klant[static_cast<size_t>(b)].ToText();
      for (int d = 1; d <= 2; ++d)
        if (const QString deel = klant[static_cast<size_t>(b + d)].ToText(); !deel.isEmpty())
          AppendWithSpace(straat, deel);
      const QString adres = straat + QStringLiteral(", ") + klant[static_cast<size_t>(b + 3)].ToText() +
                            QStringLiteral("  ") + klant[static_cast<size_t>(b + 4)].ToText() + QStringLiteral(", ") +
                            klant[static_cast<size_t>(b + 5)].ToText();
      Zet(v, "Adres", TDbValue(adres.left(130)));
    }
    uit.Post();
  };
  Lees(db, BTWListingStatements(s).first(), [&](TDbRow& r) {
    const qint64 nummer = r[0].ToInt64();
    if (nummer != huidig) {
      schrijf();
      huidig = nummer;
      klant = r;
      perTarief.clear();
    }
    Optellen(perTarief, r[8], r[9]);
  });
  schrijf();
  uit.EnableControls();
  uit.First();
  return {};
}

// --- customers ----------------------------------------------------------------

QList<rOverzichtStatement> KlantenStatements(const rFinancieelOverzichtSelectie& s) {
  QList<qint64> nummers;
  QSet<qint64> gezien;
  for (qint64 n : s.aangevinkt)
    if (!gezien.contains(n)) {
      gezien.insert(n);
      nummers << n;
    }
  rOverzichtStatement st;
  for (qint64 n : nummers)
    st.waarden << TDbValue(n);
  QStringList waar{
      QStringLiteral("FA.Artikelnr IN (%1)").arg(QStringList(nummers.size(), QStringLiteral("?")).join(u','))};
  Voorwaarden(s, false, false, waar, st.waarden);
  st.sql = QStringLiteral(
               "SELECT K.Nummer, K.Bedrijfsnaam, K.Contactpersoon, K.StraatNummer, K.Postcode, K.Plaats, K.Land, "
               "K.EMail FROM (SELECT K.Nummer AS Klantnr") +
           RegelsMetKlant() + Waar(waar) +
           QStringLiteral("GROUP BY K.Nummer) S INNER JOIN Klanten K ON K.Nummer = S.Klantnr ORDER BY K.Nummer");
  return {st};
}

rOverzichtUitkomst KlantenBouwen(TDbConnection& db, const rFinancieelOverzichtSelectie& s, TMemTable& uit) {
  QSet<qint64> verschillend(s.aangevinkt.begin(), s.aangevinkt.end());
  if (verschillend.size() > kMaxAangevinkteArtikelen) {
    Leeg(uit);
    return {kMeldingTeveelArtikelen};
  }
  OverzichtTabelInrichten(uit,
                          KlantVelden(true, false) + QList<rOverzichtVeld>{{"Email", ftString, 100, "E-mail", true}});
  // Nothing ticked: the grid stays empty, no statement runs.
  if (verschillend.isEmpty())
    return {};
  OverzichtVullen(db, KlantenStatements(s).first(), uit,
                  {"Nummer", "Bedrijfsnaam", "Contactpersoon", "StraatNummer", "Postcode", "Plaats", "Land", "Email"});
  return {};
}

}  // namespace brevanto
