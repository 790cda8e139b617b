#include "finance/reports/U_FinancieleOverzichten.h"

#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_TextHelpers.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbText.h"
#include "platform/db/U_MemTable.h"

#include <QSet>

#include <optional>

namespace brevanto {

namespace {

const Currency kHonderd = Currency::FromRaw(100 * 10000);

// --- the statements' pieces ------------------------------------------------

// A line's rate: the stored one, else that of the tariff its description
// names (by Naam, a key, else by Omschrijving), else 0. Both lookups match
// at most one row, so no line is counted twice.
QString Tarief() {
  return QStringLiteral("COALESCE(FA.BTWHoogte, TN.Hoogte, TD.Hoogte, 0)");
}
QString TariefJoins() {
  return QStringLiteral(
      " LEFT JOIN BTW TN ON FA.BTWHoogte IS NULL AND TN.Naam = FA.BTWOmschrijving"
      " LEFT JOIN (SELECT Omschrijving, MAX(Hoogte) AS Hoogte FROM BTW GROUP BY Omschrijving) TD"
      " ON FA.BTWHoogte IS NULL AND TD.Omschrijving = FA.BTWOmschrijving ");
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

void Zet(TMemTable& t, const char* veld, const std::optional<Currency>& v) {
  TField& f = t.FieldByName(QString::fromLatin1(veld));
  if (v)
    f.SetAsCurrency(*v);
  else
    f.Clear();
}
void Zet(TMemTable& t, const char* veld, const TDbValue& v) {
  t.FieldByName(QString::fromLatin1(veld)).SetValue(v);
}

struct rVeld {
  const char* naam;
  tDbFieldType type;
  int size;
  const char* bijschrift;  // nullptr: the name
};

// Declares the fields, opens the table and gives them their captions.
void Inrichten(TMemTable& t, const QList<rVeld>& velden) {
  t.Close();
  t.RemoveFieldDefs();
  for (const rVeld& v : velden)
    t.AddField(QString::fromLatin1(v.naam), v.type, v.size);
  t.Open();
  for (const rVeld& v : velden)
    if (v.bijschrift)
      t.FieldByName(QString::fromLatin1(v.naam)).SetDisplayLabel(WoordSnelVertalen(QString::fromUtf8(v.bijschrift)));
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
  // and category), rate and delivery kind inside; the article's texts and
  // names joined to the sums. Lines of an article that is gone drop out at
  // the inner join with the article.
  QStringList waar{QStringLiteral("FA.Artikelnr IS NOT NULL")};
  rOverzichtStatement st;
  Voorwaarden(s, true, true, waar, st.waarden);
  const QString klant = s.verdelingPerKlant ? QStringLiteral("K.Nummer AS Klantnr, ") : QString();
  const QString klantGroep = s.verdelingPerKlant ? QStringLiteral("K.Nummer, ") : QString();
  st.sql = QStringLiteral(
               "SELECT %1A.Omschrijving, A.Maat, A.Nummer, A.Artikelgroep, A.Categorie, S.Levering, S.SumAantal, "
               "S.SumBedrag, S.BTWH, S.Tarief, A.Artikelcode, A.Barcode, G.Omschrijving AS Groepnaam, C.categorie "
               "AS Categorienaam FROM (SELECT %2FA.Artikelnr, FA.BTWHoogte AS BTWH, F.Levering, %3 AS Tarief, "
               "SUM(FA.Aantal) AS SumAantal, SUM(FA.Bedrag) AS SumBedrag")
               .arg(s.verdelingPerKlant ? QStringLiteral("S.Klantnr, KS.Bedrijfsnaam AS BNaam, ") : QString(), klant,
                    Tarief()) +
           RegelsMetKlant() + TariefJoins() + Waar(waar) +
           QStringLiteral("GROUP BY %1FA.Artikelnr, FA.BTWHoogte, F.Levering, %2) S INNER JOIN Artikels A ON "
                          "A.Nummer = S.Artikelnr ")
               .arg(klantGroep, Tarief()) +
           (s.verdelingPerKlant ? QStringLiteral("INNER JOIN Klanten KS ON KS.Nummer = S.Klantnr ") : QString()) +
           QStringLiteral(
               "LEFT JOIN Artikelgroepen G ON G.Artikelgroepnr = A.Artikelgroep LEFT JOIN Categorieen C ON "
               "C.Categorienr = A.Categorie ORDER BY %1A.Nummer, S.BTWH, S.Levering, S.Tarief")
               .arg(s.verdelingPerKlant ? QStringLiteral("S.Klantnr, ") : QString());
  return {st};
}

rOverzichtUitkomst VerkochteArtikelenBouwen(TDbConnection& db, const rFinancieelOverzichtSelectie& s, TMemTable& uit) {
  if (const int m = VoorwaardeMelding(s, true)) {
    Leeg(uit);
    return {m};
  }
  QList<rVeld> velden;
  if (s.verdelingPerKlant)
    velden << rVeld{"Klantnummer", ftInteger, 0, nullptr} << rVeld{"BNaam", ftString, 40, nullptr};
  velden << rVeld{"Omschrijving", ftString, 100, "Omschrijving"} << rVeld{"Maat", ftString, 40, "Maat"}
         << rVeld{"Nummer", ftInteger, 0, "Nummer"} << rVeld{"Artikelgroep", ftInteger, 0, nullptr}
         << rVeld{"Categorie", ftInteger, 0, nullptr} << rVeld{"Levering", ftInteger, 0, nullptr}
         << rVeld{"SUM OF Aantal", ftDecimal, 0, "Aantal"} << rVeld{"SUM OF Bedrag", ftDecimal, 0, nullptr}
         << rVeld{"BTWH", ftDecimal, 0, nullptr} << rVeld{"Bedrijfsnaam", ftString, 75, "Bedrijfsnaam"}
         << rVeld{"Artikelcode", ftString, 20, "Artikelcode"} << rVeld{"Barcode", ftString, 40, "Barcode"}
         << rVeld{"Artikelgroepnaam", ftString, 75, "Artikelgroep"}
         << rVeld{"Categorienaam", ftString, 75, "Categorie"} << rVeld{"Bedrag", ftDecimal, 0, "Bedrag"};
  Inrichten(uit, velden);
  uit.DisableControls();
  const int k = s.verdelingPerKlant ? 2 : 0;
  Lees(db, VerkochteArtikelenStatements(s).first(), [&](TDbRow& r) {
    uit.Append();
    if (s.verdelingPerKlant) {
      Zet(uit, "Klantnummer", r[0]);
      const TDbValue naam(r[1].IsNull() ? QString() : r[1].ToText().left(40));
      Zet(uit, "BNaam", naam);
      Zet(uit, "Bedrijfsnaam", naam);
    } else {
      Zet(uit, "Bedrijfsnaam", TDbValue(QStringLiteral("-")));
    }
    Zet(uit, "Omschrijving", r[k + 0]);
    Zet(uit, "Maat", r[k + 1]);
    Zet(uit, "Nummer", r[k + 2]);
    Zet(uit, "Artikelgroep", r[k + 3]);
    Zet(uit, "Categorie", r[k + 4]);
    Zet(uit, "Levering", r[k + 5]);
    Zet(uit, "SUM OF Aantal", r[k + 6]);
    Zet(uit, "SUM OF Bedrag", r[k + 7]);
    Zet(uit, "BTWH", r[k + 8]);
    Zet(uit, "Artikelcode", r[k + 10]);
    Zet(uit, "Barcode", r[k + 11]);
    Zet(uit, "Artikelgroepnaam", r[k + 12]);
    Zet(uit, "Categorienaam", r[k + 13]);
    const std::optional<Currency> som = Bedrag(r[k + 7]);
    const Currency p = Currency::FromRaw(r[k + 9].ToDecimalRaw());
    const TDbValue& soort = r[k + 5];
    const int levering = soort.IsNull() ? -1 : static_cast<int>(soort.ToInt64());
    if (levering == 0)
      Zet(uit, "Bedrag", som);
    else if (levering == 1 || levering == 2)
      Zet(uit, "Bedrag", s.exBtw ? som : ZonderBTW(som, p));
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
          "SELECT G.Omschrijving AS Groepnaam, C.categorie, A.Omschrijving, A.Maat, A.Nummer, S.BTWH, S.BTWO, S.BTWI, "
          "S.Levering, S.SumAantal, S.SumBedrag, S.Tarief FROM (SELECT FA.Artikelnr, FA.BTWHoogte AS BTWH, "
          "FA.BTWOmschrijving AS BTWO, FA.btwiso AS BTWI, F.Levering, %1 AS Tarief, SUM(FA.Aantal) AS SumAantal, "
          "SUM(FA.Bedrag) AS SumBedrag")
          .arg(Tarief()) +
      RegelsMetKlant() + TariefJoins() + Waar(waar) +
      QStringLiteral(
          "GROUP BY FA.Artikelnr, FA.BTWHoogte, FA.BTWOmschrijving, FA.btwiso, F.Levering, %1) S INNER JOIN Artikels "
          "A ON A.Nummer = S.Artikelnr LEFT JOIN Artikelgroepen G ON G.Artikelgroepnr = A.Artikelgroep LEFT JOIN "
          "Categorieen C ON C.Categorienr = A.Categorie ORDER BY A.Nummer, S.BTWH, S.BTWO, S.BTWI, S.Levering")
          .arg(Tarief());
  rOverzichtStatement intra;
  QStringList waarIntra{QStringLiteral("F.Levering = 1")};
  Voorwaarden(s, true, false, waarIntra, intra.waarden);
  intra.sql = QStringLiteral("SELECT K.BTWnr, %1 AS Tarief, SUM(FA.Bedrag) AS SumBedrag").arg(Tarief()) +
              RegelsMetKlant() + TariefJoins() + Waar(waarIntra) +
              QStringLiteral("GROUP BY K.BTWnr, %1 ORDER BY K.BTWnr, 2").arg(Tarief());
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
  Inrichten(btw, {{"Artikelgroep", ftString, 75, "Artikelgroep"},
                  {"categorie", ftString, 75, "Categorie"},
                  {"Omschrijving", ftString, 100, "Omschrijving"},
                  {"Maat", ftString, 40, "Maat"},
                  {"Nummer", ftInteger, 0, "Nummer"},
                  {"BTWH", ftDecimal, 0, nullptr},
                  {"BTWO", ftString, 30, nullptr},
                  {"BTWI", ftString, 2, "ISO"},
                  {"Levering", ftInteger, 0, nullptr},
                  {"SUM OF Aantal", ftDecimal, 0, "Aantal"},
                  {"SUM OF Bedrag", ftDecimal, 0, nullptr},
                  {"BTWHoogte", ftDecimal, 0, "BTW-percentage"},
                  {"BTWOmschrijving", ftString, 80, "BTW"},
                  {"Bedrag", ftDecimal, 0, "Bedrag"},
                  {"BTWBedrag", ftDecimal, 0, "BTW-bedrag"}});
  const QString intraWoord = WoordSnelVertalen(QStringLiteral("Intracommunautaire leveringen"));
  const QString exportWoord = WoordSnelVertalen(QStringLiteral("Export leveringen"));
  btw.DisableControls();
  Lees(db, st[0], [&](TDbRow& r) {
    btw.Append();
    Zet(btw, "Artikelgroep", r[0]);
    Zet(btw, "categorie", r[1]);
    Zet(btw, "Omschrijving", r[2]);
    Zet(btw, "Maat", r[3]);
    Zet(btw, "Nummer", r[4]);
    Zet(btw, "BTWH", r[5]);
    Zet(btw, "BTWO", r[6]);
    Zet(btw, "BTWI", r[7]);
    Zet(btw, "Levering", r[8]);
    Zet(btw, "SUM OF Aantal", r[9]);
    Zet(btw, "SUM OF Bedrag", r[10]);
    const std::optional<Currency> som = Bedrag(r[10]);
    const Currency p = Currency::FromRaw(r[11].ToDecimalRaw());
    const int levering = r[8].IsNull() ? -1 : static_cast<int>(r[8].ToInt64());
    if (levering == 0) {
      Zet(btw, "BTWHoogte", std::optional<Currency>(p));
      Zet(btw, "BTWOmschrijving",
          TDbValue(r[6].ToText() + QStringLiteral(" - ") + Percentage(p) + QStringLiteral(" %")));
      Zet(btw, "Bedrag", som);
      Zet(btw, "BTWBedrag", BTWVan(som, p, s.exBtw));
    } else if (levering == 1 || levering == 2) {
      Zet(btw, "BTWHoogte", std::optional<Currency>(Currency()));
      Zet(btw, "BTWBedrag", std::optional<Currency>(Currency()));
      Zet(btw, "BTWOmschrijving", TDbValue(levering == 1 ? intraWoord : exportWoord));
      Zet(btw, "Bedrag", s.exBtw ? som : ZonderBTW(som, p));
    }
    btw.Post();
  });
  btw.EnableControls();
  btw.First();

  // Per VAT number the sum of its per-rate parts.
  Inrichten(intracommunautair, {{"BTWnr", ftString, 20, "BTW-nummer"}, {"Bedrag", ftDecimal, 0, "Bedrag"}});
  intracommunautair.DisableControls();
  bool open = false;
  TDbValue huidig;
  std::optional<Currency> totaal;
  const auto schrijf = [&] {
    if (!open)
      return;
    intracommunautair.Append();
    Zet(intracommunautair, "BTWnr", huidig);
    Zet(intracommunautair, "Bedrag", totaal);
    intracommunautair.Post();
  };
  Lees(db, st[1], [&](TDbRow& r) {
    if (!open || r[0].IsNull() != huidig.IsNull() || r[0].ToText() != huidig.ToText()) {
      schrijf();
      open = true;
      huidig = r[0];
      totaal.reset();
    }
    const std::optional<Currency> som = Bedrag(r[2]);
    const std::optional<Currency> deel = s.exBtw ? som : ZonderBTW(som, Currency::FromRaw(r[1].ToDecimalRaw()));
    if (deel)
      totaal = totaal.value_or(Currency()) + *deel;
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
               "K.Land, S.Tarief, S.SumBedrag, AF.Straat, AF.Huisnummer, AF.Huisnrtoevoeging, AF.Postcode, "
               "AF.Plaats, AF.Land, AP.Straat, AP.Huisnummer, AP.Huisnrtoevoeging, AP.Postcode, AP.Plaats, AP.Land, "
               "AF.Nummer, AP.Nummer FROM (SELECT K.Nummer AS Klantnr, %1 AS Tarief, SUM(FA.Bedrag) AS SumBedrag")
               .arg(Tarief()) +
           RegelsMetKlant() +
           QStringLiteral(
               " INNER JOIN Artikels A ON A.Nummer = FA.Artikelnr INNER JOIN Artikelgroepen G ON G.Artikelgroepnr = "
               "A.Artikelgroep ") +
           TariefJoins() + Waar(waar) +
           QStringLiteral("GROUP BY K.Nummer, %1) S INNER JOIN Klanten K ON K.Nummer = S.Klantnr ").arg(Tarief()) +
           AdresJoin(QStringLiteral("AF"), QStringLiteral("F")) + AdresJoin(QStringLiteral("AP"), QStringLiteral("P")) +
           QStringLiteral("ORDER BY K.Nummer, S.Tarief");
  return {st};
}

rOverzichtUitkomst BTWListingBouwen(TDbConnection& db, const rFinancieelOverzichtSelectie& s, TMemTable& uit) {
  Inrichten(uit, {{"Nummer", ftInteger, 0, "Nummer"},
                  {"Bedrijfsnaam", ftString, 75, "Bedrijfsnaam"},
                  {"BTWnr", ftString, 20, "BTW nummer"},
                  {"Contactpersoon", ftString, 60, "Contactpersoon"},
                  {"StraatNummer", ftString, 70, "Adres"},
                  {"Postcode", ftString, 20, "Postcode"},
                  {"Plaats", ftString, 80, "Plaats"},
                  {"Land", ftString, 20, "Land"},
                  {"Zakencijfer", ftDecimal, 0, "Zakencijfer"},
                  {"BTW", ftDecimal, 0, "BTW"},
                  {"Adres", ftString, 130, "Adres"}});
  uit.DisableControls();
  qint64 huidig = -1;
  std::optional<Currency> zakencijfer, btwSom;
  TDbRow klant;
  const auto schrijf = [&] {
    if (huidig < 0)
      return;
    uit.Append();
    static const char* const velden[] = {"Nummer", "Bedrijfsnaam", "BTWnr", "Contactpersoon",
                                         "StraatNummer", "Postcode", "Plaats", "Land"};
    for (int i = 0; i < 8; ++i)
      Zet(uit, velden[i], klant[static_cast<size_t>(i)]);
    Zet(uit, "Zakencijfer", zakencijfer);
    Zet(uit, "BTW", btwSom);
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
      Zet(uit, "Adres", TDbValue(adres.left(130)));
    }
    uit.Post();
  };
  Lees(db, BTWListingStatements(s).first(), [&](TDbRow& r) {
    const qint64 nummer = r[0].ToInt64();
    if (nummer != huidig) {
      schrijf();
      huidig = nummer;
      klant = r;
      zakencijfer.reset();
      btwSom.reset();
    }
    const std::optional<Currency> som = Bedrag(r[9]);
    if (!som)
      return;
    const Currency p = Currency::FromRaw(r[8].ToDecimalRaw());
    const std::optional<Currency> b = BTWVan(som, p, s.exBtw);
    const std::optional<Currency> z = s.exBtw || !b ? som : std::optional<Currency>(*som - *b);
    if (z)
      zakencijfer = zakencijfer.value_or(Currency()) + *z;
    if (b)
      btwSom = btwSom.value_or(Currency()) + *b;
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
  QStringList waar{QStringLiteral("FA.Artikelnr IN (%1)").arg(QStringList(nummers.size(), QStringLiteral("?")).join(u','))};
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
  Inrichten(uit, {{"Nummer", ftInteger, 0, "Nummer"},
                  {"Bedrijfsnaam", ftString, 75, "Bedrijfsnaam"},
                  {"Contactpersoon", ftString, 60, "Contactpersoon"},
                  {"StraatNummer", ftString, 70, "Adres"},
                  {"Postcode", ftString, 20, "Postcode"},
                  {"Plaats", ftString, 80, "Plaats"},
                  {"Land", ftString, 20, "Land"},
                  {"Email", ftString, 100, "E-mail"}});
  // Nothing ticked: the grid stays empty, no statement runs.
  if (verschillend.isEmpty())
    return {};
  uit.DisableControls();
  Lees(db, KlantenStatements(s).first(), [&](TDbRow& r) {
    uit.Append();
    static const char* const velden[] = {"Nummer", "Bedrijfsnaam", "Contactpersoon", "StraatNummer",
                                         "Postcode", "Plaats", "Land", "Email"};
    for (int i = 0; i < 8; ++i)
      Zet(uit, velden[i], r[static_cast<size_t>(i)]);
    uit.Post();
  });
  uit.EnableControls();
  uit.First();
  return {};
}

}  // namespace brevanto
