// The builders of the financial overviews (sold articles, VAT to pay with the
// intra-community turnover, the VAT listing, the customers of chosen
// articles), on both engines: the edge cases on a small administration of
// their own, and every figure of an administration made by the benchmark
// data generator with --finance computed again by the test's own statements
// through the engine's own interface, row by row, per group and in total, to
// the cent.
#include "finance/U_FinancieelBench.h"
#include "finance/U_FinancieleOverzichtenRuw.h"
#include "finance/reports/U_FinancieleOverzichten.h"

#include "foundation/U_CurrencyMulDiv.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_MemTable.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <optional>

namespace brevanto {
namespace {

using test::TRuweLezer;

// The amount goes in as text, so that an expected figure such as 0.10 never passes through a
// binary floating-point number on its way to Currency.
Currency C(const char* text) {
  return Currency::FromText(QString::fromLatin1(text));
}
// Raw() counts ten-thousandths, the scale TDbValue::Decimal takes, so D("21") binds 210000 and
// reads back as 21.0000.
TDbValue D(const char* text) {
  return TDbValue::Decimal(C(text).Raw());
}
Currency Bedrag(const TDbValue& v) {
  return Currency::FromRaw(v.ToDecimalRaw());
}
// An amount as a row text shows it: to the ten-thousandth, "-" when empty.
QString Tekst(const TDbValue& v, bool bedrag) {
  // An empty value must stay apart from a zero one: a delivery kind for which nothing is computed
  // gives "-", an intra-community delivery gives a VAT amount of 0.0000.
  if (v.IsNull())
    return QStringLiteral("-");
  // With bedrag false the value keeps the text form of its own type, which suits numbers, names
  // and delivery kinds. Decimal columns need true, so that both sides write the same four
  // decimals.
  return bedrag ? Bedrag(v).ToText(4) : v.ToText();
}
// The same form for the figures the test computes itself. It has to agree with the overload above,
// because the two sides are compared as text.
QString Tekst(const std::optional<Currency>& v) {
  return v ? v->ToText(4) : QStringLiteral("-");
}

const Currency kHonderd = Currency::FromInteger(100);

// The test's own conversions (the rule: one multiply-then-divide per
// sum and rate, rounded once to cents).
Currency Excl(Currency som, Currency p) {
  // The amount without VAT out of an amount that includes it: 121 at 21 % gives 121 * 100 / 121 =
  // 100.00. Dividing first and multiplying afterwards would round twice and could be a cent off.
  return MulDiv(som, kHonderd, kHonderd + p, 2);
}
Currency BTW(Currency som, Currency p, bool exBtw) {
  // The divisor depends on what the sum holds. An amount including VAT of 121 at 21 % gives 121 *
  // 21 / 121 = 21.00, an ex-VAT amount of 100 gives 100 * 21 / 100 = 21.00.
  return MulDiv(som, p, exBtw ? kHonderd : kHonderd + p, 2);
}

// Every row of a memory table as one text of those fields, sorted.
QStringList TabelRijen(TMemTable& t, const QStringList& velden) {
  QStringList rijen;
  // A table that was not built gives an empty list, so a comparison fails on the missing rows
  // instead of reading from a closed table.
  if (!t.Active())
    return rijen;
  // The walk moves the table's own cursor and leaves it at the end, so a caller that reads fields
  // afterwards has to call First() again.
  for (t.First(); !t.Eof(); t.Next()) {
    QStringList r;
    for (const QString& v : velden) {
      const TField& f = t.FieldByName(v);
      // The field's type picks the notation here, whereas the expected rows pass the flag by hand.
      // A column that changes to or from ftDecimal therefore has to change on both sides.
      r << Tekst(f.Value(), f.DataType() == ftDecimal);
    }
    rijen << r.join(u'|');
  }
  // The statements on the two sides promise no common row order, so both lists are sorted as text
  // before they are compared.
  std::sort(rijen.begin(), rijen.end());
  return rijen;
}

// The groups of a memory table on a field with the sums of those fields, as
// the grid's group rows read them ("key|count|sum|sum...").
QStringList Groepen(TMemTable& t, const QString& veld, const QStringList& sommen) {
  // One sum per named field, in the order of sommen. The values come back in that order too, so
  // the expected sums have to be listed the same way.
  QList<TDataSet::TAggregate> agg;
  for (const QString& s : sommen)
    agg << TDataSet::TAggregate{TDataSet::agSum, t.FieldByName(s).Index()};
  QStringList uit;
  // The groups are kept in the order the table gives them and are not sorted here, so a comparison
  // with the expected groups also checks their order.
  for (const TDataSet::TGroupRow& g : t.Groups(t.FieldByName(veld).Index(), false, {}, nullptr, 1000000, agg)) {
    // A group with an empty key begins with nothing before the first bar. The VAT test puts "-"
    // there before it compares.
    QStringList r{g.key.ToText(), QString::number(g.count)};
    for (const TDbValue& v : g.values)
      r << Tekst(v, true);
    uit << r.join(u'|');
  }
  return uit;
}
// The total over the whole table in the same notation as a group's sums, without key and count. A
// sum over empty values alone reads "-".
QString Voet(TMemTable& t, const QStringList& sommen) {
  QList<TDataSet::TAggregate> agg;
  for (const QString& s : sommen)
    agg << TDataSet::TAggregate{TDataSet::agSum, t.FieldByName(s).Index()};
  QStringList r;
  for (const TDbValue& v : t.Aggregates(agg))
    r << Tekst(v, true);
  return r.join(u'|');
}

// The groups and the footer the test's own rows give, in the same form.
struct rEigenGroep {
  qint64 aantal = 0;
  // One place per summed column, in the order of the field list given to Groepen or Voet. A place
  // stays empty as long as no row brought a value for it.
  std::vector<std::optional<Currency>> sommen;
};
void Optellen(std::vector<std::optional<Currency>>& sommen, const std::vector<std::optional<Currency>>& rij) {
  // On the first row of a group the list is still empty and gets its length here. Later rows have
  // the same length, so the sums so far are kept.
  sommen.resize(rij.size());
  // Empty values are skipped as SQL's SUM does: empty and 5 give 5, but empty and empty stay empty
  // and do not become 0.
  for (size_t i = 0; i < rij.size(); ++i)
    if (rij[i])
      sommen[i] = sommen[i].value_or(Currency()) + *rij[i];
}
QString SommenTekst(const std::vector<std::optional<Currency>>& s) {
  QStringList r;
  for (const auto& v : s)
    r << Tekst(v);
  return r.join(u'|');
}

// A line's rate as the test reads it: the stored one, else the tariff's
// whose name the line's description is, else the highest of the tariffs
// with that description, else 0 (sub-selects, not the builder's joins).
const char* kTarief =
    "COALESCE(FA.BTWHoogte, (SELECT T.Hoogte FROM BTW T WHERE T.Naam = FA.BTWOmschrijving), (SELECT MAX(T.Hoogte) "
    "FROM BTW T WHERE T.Omschrijving = FA.BTWOmschrijving), 0)";

// The percentage as the workstation writes it.
QString Procent(Currency p) {
  // The decimal sign follows the user's format settings, so an expected description has to be made
  // with this function and cannot be a fixed text.
  return FloatToStrGeneral(p.ToDouble(), UserFormatSettings());
}

// ---------------------------------------------------------------------------
// The figures of a generated administration against the test's own statements.

class FinancieleOverzichtenBench : public test::TFinancieelBenchTest {
 protected:
  void SetUp() override {
    TFinancieelBenchTest::SetUp();
    // A fatal failure in the base SetUp ends that function but not this one. Without this check
    // the lines below would use a database that may not have been set up.
    if (HasFatalFailure())
      return;
    // The reader gets the connection parameters and not the test's Db(), so the expected figures
    // do not pass through the layer that the builders use.
    ruw = std::make_unique<TRuweLezer>(Db().Params());
    // The selection that the builders get also supplies the bounds for the test's own statements,
    // so both sides look at the same period. Tests change single fields of s before they build.
    s = StandaardOverzichtSelectie(QDate::currentDate(), false);
    van = s.van.toString(Qt::ISODate);
    tot = s.tot.toString(Qt::ISODate);
  }
  // The lines of the period with their invoice, sale and customer, the
  // line's rate P and, without a stored rate, its description O (sold
  // articles sum such lines per description), as a derived table X.
  QString Regels(const QString& extra = {}) const {
    // The text holds two placeholders, so a caller has to bind van and tot first and in that
    // order. The extra condition lands inside the derived table, after the period. Both arguments
    // are filled in by one arg() call, so a percent sign in one of them is not taken for a place
    // mark. The inner joins drop a line whose invoice, sale or customer does not exist.
    return QStringLiteral(
               "(SELECT FA.Artikelnr, FA.Aantal, FA.Bedrag, FA.BTWHoogte, FA.BTWOmschrijving, FA.btwiso, F.Levering, "
               "K.Nummer AS Klant, K.Bedrijfsnaam, K.BTWnr, CASE WHEN FA.BTWHoogte IS NULL THEN FA.BTWOmschrijving END "
               "AS O, "
               "%1 AS P FROM Factuurartikel FA, Factuur F, "
               "Verkoophandelingen VH, Klanten K WHERE F.Nummer = FA.FactuurReferentieNummer AND VH.Nummer = "
               "F.Verkoophandelingnr AND K.Nummer = VH.Klantnr AND F.Datum >= ? AND F.Datum <= ?%2) X ")
        .arg(QLatin1String(kTarief), extra);
  }

  std::unique_ptr<TRuweLezer> ruw;
  rFinancieelOverzichtSelectie s;
  // The bounds of s as ISO dates, because the raw reader takes its parameters as texts. They are
  // set once in SetUp, so a test that changes s.van or s.tot afterwards must not go on using them.
  QString van, tot;
};

TEST_P(FinancieleOverzichtenBench, VatToPayEqualsTheTestsOwnFiguresRowByRowPerGroupAndInTotal) {
  // The same lines are read once as amounts including VAT and once as amounts without it. The
  // stored data does not change between the passes, only the conversion does.
  for (const bool exBtw : {false, true}) {
    SCOPED_TRACE(exBtw ? "ex-VAT" : "with VAT");
    s.exBtw = exBtw;
    TMemTable btw, intra;
    ASSERT_TRUE(AfTeDragenBTWBouwen(Db(), s, btw, intra).Gebouwd());

    // These words are translated at run time, so that the expected descriptions follow the
    // language in use.
    const QString intraWoord = WoordSnelVertalen(QStringLiteral("Intracommunautaire leveringen"));
    const QString exportWoord = WoordSnelVertalen(QStringLiteral("Export leveringen"));
    QStringList eigen;
    QMap<QString, rEigenGroep> groepen;
    rEigenGroep voet;
    // The columns are read by position below: 0 to 4 the article and its groups, 5 to 7 the line's
    // stored VAT fields, 8 the delivery kind, 9 and 10 the sums, 11 the rate P. The grouping
    // includes P, so each sum has exactly one rate and is converted once.
    for (const TDbRow& r : ruw->Rijen(
             QStringLiteral("SELECT G.Omschrijving, C.categorie, A.Omschrijving, A.Maat, A.Nummer, X.BTWHoogte, "
                            "X.BTWOmschrijving, X.btwiso, X.Levering, SUM(X.Aantal), SUM(X.Bedrag), X.P FROM ") +
                 Regels() +
                 QStringLiteral(
                     "JOIN Artikels A ON A.Nummer = X.Artikelnr LEFT JOIN Artikelgroepen G ON G.Artikelgroepnr = "
                     "A.Artikelgroep LEFT JOIN Categorieen C ON C.Categorienr = A.Categorie GROUP BY G.Omschrijving, "
                     "C.categorie, A.Omschrijving, A.Maat, A.Nummer, X.BTWHoogte, X.BTWOmschrijving, X.btwiso, "
                     "X.Levering, X.P"),
             {van, tot})) {
      const Currency p = Bedrag(r[11]);
      // A group whose lines all lack an amount has an empty sum, and that must not turn into 0.00
      // in the expected row.
      const std::optional<Currency> som = r[10].IsNull() ? std::nullopt : std::optional<Currency>(Bedrag(r[10]));
      // An empty delivery kind becomes -1, because 0 is a kind of its own, the one for which VAT
      // is computed.
      const qint64 lev = r[8].IsNull() ? -1 : r[8].ToInt64();
      std::optional<Currency> hoogte, bedrag, btwBedrag;
      QString omschrijving;
      // For kind 0 the amount stays as it was summed, with or without VAT, and the rate appears in
      // the description, as in "BTW hoog - 21 %".
      if (lev == 0) {
        hoogte = p;
        omschrijving = r[6].ToText() + QStringLiteral(" - ") + Procent(p) + QStringLiteral(" %");
        bedrag = som;
        if (som)
          btwBedrag = BTW(*som, p, exBtw);
      } else if (lev == 1 || lev == 2) {
        // Kinds 1 and 2 carry a rate and VAT of zero, not empty ones, and an amount without VAT:
        // 121 including 21 % becomes 100.00. An ex-VAT sum is taken as it is. For other kinds the
        // four results stay empty.
        hoogte = Currency();
        btwBedrag = Currency();
        omschrijving = lev == 1 ? intraWoord : exportWoord;
        if (som)
          bedrag = exBtw ? *som : Excl(*som, p);
      }
      // The order of these parts is the order of the field names given to TabelRijen further on. A
      // column added in one place has to be added in the other.
      QStringList t;
      for (int i : {0, 1, 2, 3, 4})
        t << Tekst(r[static_cast<size_t>(i)], false);
      // Two rates stand in the row: the stored one, which may be empty, and further on the
      // computed one. A line without a stored rate thus shows "-" first and the tariff's rate
      // later.
      t << Tekst(r[5], true) << Tekst(r[6], false) << Tekst(r[7], false) << Tekst(r[8], false) << Tekst(r[9], true)
        << Tekst(r[10], true) << Tekst(hoogte) << (omschrijving.isEmpty() ? QStringLiteral("-") : omschrijving)
        << Tekst(bedrag) << Tekst(btwBedrag);
      eigen << t.join(u'|');
      // The order is quantity, amount, rate, VAT, the same as in the field lists for Groepen and
      // Voet. The rates are added up as well, because that column has a sum of its own there.
      const std::vector<std::optional<Currency>> sommen{r[9].IsNull() ? std::nullopt : std::optional(Bedrag(r[9])),
                                                        bedrag, hoogte, btwBedrag};
      // Rows without an ISO code collect under an empty key. QMap puts that key first, and it is
      // written as "-" when the group texts are made.
      rEigenGroep& g = groepen[r[7].IsNull() ? QString() : r[7].ToText()];
      ++g.aantal;
      Optellen(g.sommen, sommen);
      ++voet.aantal;
      Optellen(voet.sommen, sommen);
    }
    std::sort(eigen.begin(), eigen.end());
    // Two empty lists would be equal too, so the test first demands enough rows for the comparison
    // to mean something.
    ASSERT_GT(eigen.size(), 100);
    EXPECT_EQ(TabelRijen(btw, {"Artikelgroep", "categorie", "Omschrijving", "Maat", "Nummer", "BTWH", "BTWO", "BTWI",
                               "Levering", "SUM OF Aantal", "SUM OF Bedrag", "BTWHoogte", "BTWOmschrijving", "Bedrag",
                               "BTWBedrag"}),
              eigen);
    // The groups by ISO code and the footer, as the grid totals them.
    QStringList eigenGroepen;
    // QMap runs through its keys in ascending order and the result is not sorted again, so the
    // table has to give its groups in that order as well.
    for (auto it = groepen.cbegin(); it != groepen.cend(); ++it)
      eigenGroepen << (it.key().isEmpty() ? QStringLiteral("-") : it.key()) + u'|' + QString::number(it->aantal) +
                          u'|' + SommenTekst(it->sommen);
    QStringList gebouwd = Groepen(btw, QStringLiteral("BTWI"), {"SUM OF Aantal", "Bedrag", "BTWHoogte", "BTWBedrag"});
    // The table writes a group without ISO code with nothing before the bar, the test writes "-".
    // This makes the two notations equal before the comparison.
    for (QString& g : gebouwd)
      if (g.startsWith(u'|'))
        g.prepend(u'-');
    EXPECT_EQ(gebouwd, eigenGroepen);
    EXPECT_EQ(Voet(btw, {"SUM OF Aantal", "Bedrag", "BTWHoogte", "BTWBedrag"}), SommenTekst(voet.sommen));

    // Per VAT number the intra-community turnover: the sum of its per-rate
    // parts.
    QMap<QString, Currency> perNummer;
    // Each rate's sum is converted and rounded by itself, and the parts are added afterwards: 121
    // at 21 % and 109 at 9 % give 100.00 + 100.00 = 200.00. A single conversion over 230 has no
    // rate to work with.
    for (const TDbRow& r :
         ruw->Rijen(QStringLiteral("SELECT X.BTWnr, X.P, SUM(X.Bedrag) FROM ") +
                        Regels(QStringLiteral(" AND F.Levering = 1")) + QStringLiteral("GROUP BY X.BTWnr, X.P"),
                    {van, tot}))
      perNummer[r[0].IsNull() ? QStringLiteral("-") : r[0].ToText()] +=
          exBtw ? Bedrag(r[2]) : Excl(Bedrag(r[2]), Bedrag(r[1]));
    QStringList eigenIntra;
    Currency totaal;
    for (auto it = perNummer.cbegin(); it != perNummer.cend(); ++it) {
      eigenIntra << it.key() + u'|' + it->ToText(4);
      totaal += *it;
    }
    std::sort(eigenIntra.begin(), eigenIntra.end());
    ASSERT_GT(eigenIntra.size(), 5);
    EXPECT_EQ(TabelRijen(intra, {"BTWnr", "Bedrag"}), eigenIntra);
    // The footer is compared with the sum of the rounded parts, so the total equals what a reader
    // gets by adding up the rows shown.
    EXPECT_EQ(Voet(intra, {"Bedrag"}), totaal.ToText(4));
    EXPECT_EQ(intra.FieldByName(QStringLiteral("BTWnr")).DisplayLabel(),
              WoordSnelVertalen(QStringLiteral("BTW-nummer")));
  }
}

TEST_P(FinancieleOverzichtenBench, SoldArticlesEqualTheTestsOwnFiguresWithAndWithoutCustomers) {
  for (const bool perKlant : {false, true}) {
    SCOPED_TRACE(perKlant ? "per customer" : "all customers");
    s.verdelingPerKlant = perKlant;
    TMemTable t;
    ASSERT_TRUE(VerkochteArtikelenBouwen(Db(), s, t).Gebouwd());
    // The customer columns go into both the select list and the GROUP BY. Without them the same
    // article's sales to several customers fall together in one row.
    const QString klant = perKlant ? QStringLiteral("X.Klant, X.Bedrijfsnaam, ") : QString();
    QStringList eigen;
    QMap<QString, rEigenGroep> groepen;
    // X.O is grouped on but not selected. Lines without a stored rate thus stay apart per
    // description, even when the rows then look alike in the columns shown. The arg() calls work
    // on the first and last piece by themselves and never on the text from Regels().
    for (const TDbRow& r : ruw->Rijen(
             QStringLiteral("SELECT %1A.Nummer, A.Omschrijving, A.Maat, A.Artikelcode, A.Barcode, G.Omschrijving, "
                            "C.categorie, X.BTWHoogte, X.Levering, SUM(X.Aantal), SUM(X.Bedrag), X.P FROM ")
                     .arg(klant) +
                 Regels() +
                 QStringLiteral("JOIN Artikels A ON A.Nummer = X.Artikelnr LEFT JOIN Artikelgroepen G ON "
                                "G.Artikelgroepnr = A.Artikelgroep LEFT JOIN Categorieen C ON C.Categorienr = "
                                "A.Categorie GROUP BY %1A.Nummer, A.Omschrijving, A.Maat, A.Artikelcode, A.Barcode, "
                                "G.Omschrijving, C.categorie, X.BTWHoogte, X.O, X.Levering, X.P")
                     .arg(klant),
             {van, tot})) {
      // The two customer columns stand in front when they are asked for, so the other columns move
      // up by two places.
      const size_t k = perKlant ? 2 : 0;
      const qint64 lev = r[k + 8].IsNull() ? -1 : r[k + 8].ToInt64();
      std::optional<Currency> bedrag;
      if (!r[k + 10].IsNull()) {
        const Currency som = Bedrag(r[k + 10]);
        // Kind 0 keeps the sum as it is, kinds 1 and 2 lose the VAT that is in it, and another or
        // an empty kind leaves the amount empty. There is no ex-VAT case here, because s.exBtw
        // stays as SetUp gave it.
        if (lev == 0)
          bedrag = som;
        else if (lev == 1 || lev == 2)
          bedrag = Excl(som, Bedrag(r[k + 11]));
      }
      QStringList t;
      // The grid is expected to hold at most forty characters of a customer's name, so the
      // expected name is cut to the same length. Without the customer columns the field is empty.
      t << (perKlant ? r[1].ToText().left(40) : QStringLiteral("-"));
      for (size_t i = k; i < k + 7; ++i)
        t << Tekst(r[i], false);
      t << Tekst(r[k + 7], true) << Tekst(r[k + 8], false) << Tekst(r[k + 9], true) << Tekst(r[k + 10], true)
        << Tekst(bedrag);
      eigen << t.join(u'|');
      // Grouped on the article group's name, the sixth of the article columns. A missing name gets
      // the key "-" right away.
      rEigenGroep& g = groepen[r[k + 5].IsNull() ? QStringLiteral("-") : r[k + 5].ToText()];
      ++g.aantal;
      Optellen(g.sommen, {Bedrag(r[k + 9]), bedrag});
    }
    std::sort(eigen.begin(), eigen.end());
    ASSERT_GT(eigen.size(), 100);
    EXPECT_EQ(
        TabelRijen(t, {"Bedrijfsnaam", "Nummer", "Omschrijving", "Maat", "Artikelcode", "Barcode", "Artikelgroepnaam",
                       "Categorienaam", "BTWH", "Levering", "SUM OF Aantal", "SUM OF Bedrag", "Bedrag"}),
        eigen);
    QStringList eigenGroepen;
    for (auto it = groepen.cbegin(); it != groepen.cend(); ++it)
      eigenGroepen << it.key() + u'|' + QString::number(it->aantal) + u'|' + SommenTekst(it->sommen);
    EXPECT_EQ(Groepen(t, QStringLiteral("Artikelgroepnaam"), {"SUM OF Aantal", "Bedrag"}), eigenGroepen);
    EXPECT_EQ(t.FieldByName(QStringLiteral("SUM OF Aantal")).DisplayLabel(),
              WoordSnelVertalen(QStringLiteral("Aantal")));
  }
}

TEST_P(FinancieleOverzichtenBench, TheVatListingEqualsTheTestsOwnFiguresPerCustomer) {
  // The Belgian numbers, in capitals or not; the customer's invoice address,
  // else the postal one.
  TMemTable t;
  ASSERT_TRUE(BTWListingBouwen(Db(), s, t).Gebouwd());
  // Per customer the turnover and then the VAT, added up over the rates. The statement gives a row
  // per rate, the listing a row per customer.
  QMap<qint64, std::pair<Currency, Currency>> perKlant;
  // The inner join on the article group leaves out lines whose article has none. Lines without an
  // amount are left out too, so a customer who has no other lines gets no row at all.
  for (const TDbRow& r : ruw->Rijen(
           QStringLiteral("SELECT X.Klant, X.P, SUM(X.Bedrag) FROM ") + Regels() +
               QStringLiteral("JOIN Artikels A ON A.Nummer = X.Artikelnr JOIN Artikelgroepen G ON G.Artikelgroepnr = "
                              "A.Artikelgroep WHERE UPPER(SUBSTR(X.BTWnr, 1, 2)) = 'BE' AND X.Bedrag IS NOT NULL "
                              "GROUP BY X.Klant, X.P"),
           {van, tot})) {
    const Currency som = Bedrag(r[2]), p = Bedrag(r[1]);
    // The VAT is rounded and the turnover is what remains, so the two always add up to the amount
    // sold. For 0.10 at 21 % that is 0.02 VAT and 0.08 turnover. Rounding both by themselves could
    // lose or gain a cent.
    const Currency b = BTW(som, p, false);
    perKlant[r[0].ToInt64()].first += som - b;
    perKlant[r[0].ToInt64()].second += b;
  }
  QStringList eigen;
  bool kleineLetters = false;
  for (auto it = perKlant.cbegin(); it != perKlant.cend(); ++it) {
    const TDbRow k = ruw->Rijen(QStringLiteral("SELECT Bedrijfsnaam, BTWnr FROM Klanten WHERE Nummer = ?"),
                                {QString::number(it.key())})
                         .at(0);
    // This notes whether the data has a listed number in small letters. Without one, the
    // comparison could not show that capitals make no difference.
    kleineLetters = kleineLetters || k[1].ToText().startsWith(QLatin1String("be"));
    QString adres = QStringLiteral("-");
    // The first kind that yields an address ends the search, so the postal address is read when
    // the customer has no invoice address. Of several addresses of one kind the first in the
    // statement's order counts.
    for (const char* soort : {"F", "P"}) {
      const auto a = ruw->Rijen(QStringLiteral("SELECT Straat, Huisnummer, Huisnrtoevoeging, Postcode, Plaats, Land "
                                               "FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND "
                                               "UPPER(Adrestype) = ? ORDER BY Adrestype, Volgorde, Nummer"),
                                {QString::number(it.key()), QString::fromLatin1(soort)});
      if (a.empty())
        continue;
      QStringList straat{a[0][0].ToText()};
      // The house number and its addition are added only when filled in, so that no loose blanks
      // appear between the street and the comma.
      for (int i : {1, 2})
        if (!a[0][static_cast<size_t>(i)].ToText().isEmpty())
          straat << a[0][static_cast<size_t>(i)].ToText();
      // Two blanks stand between postcode and place, as in "Grote Markt 7 b, 1000  Brussel,
      // België". The comparison is on the exact text, so they have to stay.
      adres = straat.join(u' ') + QStringLiteral(", ") + a[0][3].ToText() + QStringLiteral("  ") + a[0][4].ToText() +
              QStringLiteral(", ") + a[0][5].ToText();
      break;
    }
    eigen << QStringList{QString::number(it.key()), k[0].ToText(),        k[1].ToText(),
                         it->first.ToText(4),       it->second.ToText(4), adres}
                 .join(u'|');
  }
  std::sort(eigen.begin(), eigen.end());
  ASSERT_GT(eigen.size(), 10);
  EXPECT_TRUE(kleineLetters);
  EXPECT_EQ(TabelRijen(t, {"Nummer", "Bedrijfsnaam", "BTWnr", "Zakencijfer", "BTW", "Adres"}), eigen);
}

TEST_P(FinancieleOverzichtenBench, TheCustomersOfTickedArticlesAreThoseTheTestFinds) {
  // Five articles that sold in the period, and one number that is no article.
  for (const TDbRow& r : ruw->Rijen(QStringLiteral("SELECT DISTINCT FA.Artikelnr FROM Factuurartikel FA WHERE "
                                                   "FA.Artikelnr IS NOT NULL ORDER BY FA.Artikelnr")))
    if (s.aangevinkt.size() < 5)
      s.aangevinkt << r[0].ToInt64();
  // A ticked number without an article must add no customer and must not upset the others.
  s.aangevinkt << 99999999;
  TMemTable t;
  ASSERT_TRUE(KlantenBouwen(Db(), s, t).Gebouwd());
  QStringList eigen;
  QStringList nummers;
  // The numbers are bound, not written into the statement, so there has to be one placeholder per
  // number. They come after van and tot, in the order of the question marks.
  for (qint64 n : s.aangevinkt)
    nummers << QString::number(n);
  // EXISTS gives a customer once, however many of the invoices or ticked articles match. A plain
  // join would repeat the customer for each matching line.
  for (const TDbRow& r : ruw->Rijen(
           QStringLiteral("SELECT K.Nummer, K.Bedrijfsnaam, K.Contactpersoon, K.StraatNummer, K.Postcode, K.Plaats, "
                          "K.Land, K.EMail FROM Klanten K WHERE EXISTS (SELECT 1 FROM Verkoophandelingen VH, Factuur "
                          "F, Factuurartikel FA WHERE VH.Klantnr = K.Nummer AND F.Verkoophandelingnr = VH.Nummer AND "
                          "FA.FactuurReferentieNummer = F.Nummer AND F.Datum >= ? AND F.Datum <= ? AND FA.Artikelnr "
                          "IN (%1))")
               .arg(QStringList(nummers.size(), QStringLiteral("?")).join(u',')),
           QStringList{van, tot} + nummers)) {
    QStringList x;
    for (const TDbValue& v : r)
      x << Tekst(v, false);
    eigen << x.join(u'|');
  }
  std::sort(eigen.begin(), eigen.end());
  ASSERT_GT(eigen.size(), 3);
  EXPECT_EQ(TabelRijen(
                t, {"Nummer", "Bedrijfsnaam", "Contactpersoon", "StraatNummer", "Postcode", "Plaats", "Land", "Email"}),
            eigen);
}

TEST_P(FinancieleOverzichtenBench, ABuildFetchesItsResultRowsOnly) {
  // The statement hook sees every statement with the rows it handed over:
  // one aggregate statement per grid, each giving no more rows than the
  // grid shows (the VAT listing and the intra-community grid one per
  // customer or VAT number and rate, stored or named by a line's
  // description: three rates, at most six), never the period's thousands of
  // lines.
  const qint64 regels = ruw->Rijen(QStringLiteral("SELECT COUNT(*) FROM Factuurartikel FA, Factuur F WHERE F.Nummer = "
                                                  "FA.FactuurReferentieNummer AND F.Datum >= ? AND F.Datum <= ?"),
                                   {van, tot})
                            .at(0)[0]
                            .ToInt64();
  // The later bound of one fifth of the lines is worth something only when there are many: over
  // 15,000 lines the limit is at least 3,000 rows.
  ASSERT_GT(regels, 15000);
  // Per builder, grids is both the number of tables it fills and the number of statements it may
  // send. perRijHoogstens is the most rows it may fetch for one row shown.
  struct rGeval {
    const char* naam;
    std::function<rOverzichtUitkomst(std::vector<TMemTable*>&)> bouw;
    int grids;
    int perRijHoogstens;
  };
  // The overview of customers needs ticked articles, as it sends no statement without them. The
  // other builders get the same selection.
  for (const TDbRow& r : ruw->Rijen(QStringLiteral("SELECT DISTINCT Artikelnr FROM Factuurartikel WHERE Artikelnr IS "
                                                   "NOT NULL ORDER BY Artikelnr")))
    if (s.aangevinkt.size() < 10)
      s.aangevinkt << r[0].ToInt64();
  const rGeval gevallen[] = {
      {"sold articles", [&](std::vector<TMemTable*>& t) { return VerkochteArtikelenBouwen(Db(), s, *t[0]); }, 1, 1},
      {"VAT to pay", [&](std::vector<TMemTable*>& t) { return AfTeDragenBTWBouwen(Db(), s, *t[0], *t[1]); }, 2, 6},
      {"VAT listing", [&](std::vector<TMemTable*>& t) { return BTWListingBouwen(Db(), s, *t[0]); }, 1, 6},
      {"customers", [&](std::vector<TMemTable*>& t) { return KlantenBouwen(Db(), s, *t[0]); }, 1, 1},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    int statements = 0;
    qint64 rijen = 0;
    // The hook holds references to the counters of this pass, so it has to be taken off before
    // they go out of scope.
    Db().SetStatementHook([&](const QString&, const TDbResult& r) {
      ++statements;
      rijen += r.rowsAffected;
    });
    TMemTable a, b;
    // Both tables exist for each case, but a builder with one grid uses only the first. The second
    // then stays out of the count of rows shown.
    std::vector<TMemTable*> t{&a, &b};
    const rOverzichtUitkomst u = g.bouw(t);
    // Taken off before the assertion below, which leaves the test on failure and would otherwise
    // leave a hook behind that points to dead counters.
    Db().SetStatementHook({});
    ASSERT_TRUE(u.Gebouwd());
    const qint64 getoond = a.RecordCount() + (g.grids > 1 ? b.RecordCount() : 0);
    EXPECT_EQ(statements, g.grids);
    EXPECT_GT(getoond, 0);
    // Fewer rows fetched than shown would mean that the hook did not see the statement that filled
    // the grid, and then the upper bounds would prove nothing.
    EXPECT_GE(rijen, getoond);
    EXPECT_LE(rijen, getoond * g.perRijHoogstens);
    EXPECT_LT(rijen, regels / 5);
  }
}

TEST_P(FinancieleOverzichtenBench, ThePeriodAndTheInvoiceJoinUseIndexes) {
  // The plan of the VAT statement finds an invoice's lines by the index on
  // their reference, the period's invoices by their date's (a narrow
  // period, where an index pays).
  s.van = s.tot = QDate::currentDate();
  // The first statement is the one for the VAT grid. It is asked for without being run, and its
  // own bound values go along to the query plan.
  const rOverzichtStatement st = AfTeDragenBTWStatements(s).at(0);
  const QString plan = Db().QueryPlan(st.sql, st.waarden);
  // The engines word their plans differently. SQLite names the table's alias after SCAN, and the
  // blank after F keeps that alias apart from FA.
  if (GetParam() == deSQLite) {
    EXPECT_TRUE(plan.contains(QLatin1String("INDEX"), Qt::CaseInsensitive)) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QLatin1String("SCAN FA"))) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QLatin1String("SCAN F "))) << plan.toStdString();
  } else {
    // Here the plan has to mention the two columns, and a sequential scan is ruled out for the
    // invoice lines alone. The comparison ignores case, because PostgreSQL folds unquoted names to
    // small letters.
    EXPECT_TRUE(plan.contains(QLatin1String("factuurreferentienummer"), Qt::CaseInsensitive)) << plan.toStdString();
    EXPECT_TRUE(plan.contains(QLatin1String("datum"), Qt::CaseInsensitive)) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan on factuurartikel"), Qt::CaseInsensitive)) << plan.toStdString();
  }
}

// Each test of this class runs once per engine, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, FinancieleOverzichtenBench, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

// ---------------------------------------------------------------------------
// The edge cases on a small administration of their own.

class FinancieleOverzichtenKlein : public test::TDataModTest {
 protected:
  void SetUp() override {
    TDataModTest::SetUp();
    if (HasFatalFailure())
      return;
    // Name and description differ on purpose ("Hoog" and "BTW hoog"), because a line without a
    // stored rate may refer to its tariff by either of them.
    Db().Execute("INSERT INTO BTW (Naam, Hoogte, Omschrijving, Basistarief) VALUES ('Hoog', 21, 'BTW hoog', TRUE)");
    Db().Execute("INSERT INTO BTW (Naam, Hoogte, Omschrijving, Basistarief) VALUES ('Laag', 9, 'BTW laag', FALSE)");
    Db().Execute("INSERT INTO Artikelgroepen (Omschrijving) VALUES ('Bloemen')");
    groep = static_cast<int>(Waarde("SELECT MAX(Artikelgroepnr) FROM Artikelgroepen").ToInt64());
    artikel = NieuwArtikel(QStringLiteral("Roos"), {{QStringLiteral("Artikelgroep"), groep}});
    artikel2 = NieuwArtikel(QStringLiteral("Tulp"), {{QStringLiteral("Artikelgroep"), groep}});
    // A fixed date keeps the outcome independent of the day the test runs. The period becomes the
    // year 2026: the tests below count an invoice of 31 December 2026 and leave out those of 31
    // December 2025 and 1 January 2027.
    s = StandaardOverzichtSelectie(QDate(2026, 6, 1), false);
  }
  int Klant(const QString& naam, const TDbValue& btwnr) {
    // The new customer's number is read back as the highest one, which holds as long as nothing
    // else adds customers between the two statements. The other helpers work the same way.
    Db().Execute("INSERT INTO Klanten (Bedrijfsnaam, BTWnr) VALUES (?, ?)", {naam, btwnr});
    return static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Klanten").ToInt64());
  }
  // An invoice of the customer on that date with that delivery kind; its
  // Nummer.
  int Factuur(int klant, const QDate& datum, const TDbValue& levering) {
    // An invoice reaches its customer through a sale, so the sale is made first. The reference is
    // a decimal column: customer 3 is bound as raw 30000, which reads as 3.0000.
    Db().Execute("INSERT INTO Verkoophandelingen (Klantnr, Datum, Type) VALUES (?, ?, 'Factuur')",
                 {TDbValue::Decimal(klant * 10000LL), datum});
    const qint64 vh = Waarde("SELECT MAX(Nummer) FROM Verkoophandelingen").ToInt64();
    Db().Execute("INSERT INTO Factuur (Verkoophandelingnr, Factuurnummer, Datum, Levering) VALUES (?, ?, ?, ?)",
                 {TDbValue::Decimal(vh * 10000), TDbValue::Decimal(vh * 10000), datum, levering});
    return static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Factuur").ToInt64());
  }
  // An empty hoogte makes a line without a stored rate, so that the description has to give it.
  // The article number is not checked here, and a test uses that for a line whose article does not
  // exist.
  void Regel(int factuur, int art, const TDbValue& bedrag, const TDbValue& hoogte, const char* omschrijving,
             const char* aantal = "1") {
    Db().Execute(
        "INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Aantal, Bedrag, BTWHoogte, BTWOmschrijving, "
        "btwiso) VALUES (?, ?, ?, ?, ?, ?, 'NL')",
        {TDbValue::Decimal(factuur * 10000LL), art, D(aantal), bedrag, hoogte, QString::fromLatin1(omschrijving)});
  }
  void Leegmaken() {
    // Lines go before their invoices, invoices before their sales and sales before their
    // customers, so no row refers to one that is already gone. Tariffs, articles and the article
    // group stay for the next case.
    Db().Execute("DELETE FROM Factuurartikel");
    Db().Execute("DELETE FROM Factuur");
    Db().Execute("DELETE FROM Verkoophandelingen");
    Db().Execute("DELETE FROM Klanten");
  }
  QString Veld(TMemTable& t, const char* veld) {
    // Reads the table's current row, so a caller has to be on a row first. Amounts come with two
    // decimals here, not with the four of Tekst.
    const TField& f = t.FieldByName(QString::fromLatin1(veld));
    return f.IsNull() ? QStringLiteral("-") : f.DataType() == ftDecimal ? f.AsCurrency().ToText(2) : f.AsString();
  }

  int groep = 0, artikel = 0, artikel2 = 0;
  rFinancieelOverzichtSelectie s;
};

TEST_P(FinancieleOverzichtenKlein, VatToPayConvertsEachSumOncePerRateAndDeliveryKind) {
  const QString intraWoord = WoordSnelVertalen(QStringLiteral("Intracommunautaire leveringen"));
  const QString exportWoord = WoordSnelVertalen(QStringLiteral("Export leveringen"));
  const QString hoog = QStringLiteral("BTW hoog - ") + Procent(C("21")) + QStringLiteral(" %");
  // An expected "-" is an empty field, which differs from "0.00". When intra is nullptr the
  // customer must not appear in the intra-community table at all.
  const struct {
    bool exBtw;
    TDbValue levering;
    const char* bedrag;
    TDbValue hoogte;
    const char* omschrijving;
    QString verwachtOmschrijving;
    const char *verwachtBedrag, *verwachtBTW, *intra;
  } gevallen[] = {
      {true, 0, "100", D("21"), "BTW hoog", hoog, "100.00", "21.00", nullptr},
      {false, 0, "121", D("21"), "BTW hoog", hoog, "121.00", "21.00", nullptr},
      {false, 1, "121", D("21"), "BTW hoog", intraWoord, "100.00", "0.00", "100.00"},
      {true, 1, "100", D("21"), "BTW hoog", intraWoord, "100.00", "0.00", "100.00"},
      {false, 2, "121", D("21"), "BTW hoog", exportWoord, "100.00", "0.00", nullptr},
      // Without a stored rate: the rate of the tariff the description names.
      {false, 0, "109", TDbValue(), "Laag", QStringLiteral("Laag - ") + Procent(C("9")) + QStringLiteral(" %"),
       "109.00", "9.00", nullptr},
      {false, 0, "121", TDbValue(), "BTW hoog", hoog, "121.00", "21.00", nullptr},
      // 0.10 incl at 21 %: 0.0174 rounds once to 0.02.
      {false, 0, "0.10", D("21"), "BTW hoog", hoog, "0.10", "0.02", nullptr},
      // Another delivery kind, or none: nothing computed.
      {false, 3, "121", D("21"), "BTW hoog", QStringLiteral("-"), "-", "-", nullptr},
      {false, TDbValue(), "121", D("21"), "BTW hoog", QStringLiteral("-"), "-", "-", nullptr},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(std::string(g.bedrag) + " " + g.levering.ToText().toStdString() + (g.exBtw ? " ex" : " incl"));
    // Each case starts without customers and invoices, so that the one line it adds gives exactly
    // one row.
    Leegmaken();
    const int k = Klant(QStringLiteral("Bloemist Brussel"), QStringLiteral("BE0411222333"));
    Regel(Factuur(k, QDate(2026, 3, 1), g.levering), artikel, D(g.bedrag), g.hoogte, g.omschrijving);
    s.exBtw = g.exBtw;
    TMemTable btw, intra;
    ASSERT_TRUE(AfTeDragenBTWBouwen(Db(), s, btw, intra).Gebouwd());
    ASSERT_EQ(btw.RecordCount(), 1);
    btw.First();
    EXPECT_EQ(Veld(btw, "BTWOmschrijving"), g.verwachtOmschrijving);
    EXPECT_EQ(Veld(btw, "Bedrag"), QString::fromLatin1(g.verwachtBedrag));
    EXPECT_EQ(Veld(btw, "BTWBedrag"), QString::fromLatin1(g.verwachtBTW));
    // The plain sum stays the stored amount for all delivery kinds, also where the converted
    // amount differs from it or is empty.
    EXPECT_EQ(Veld(btw, "SUM OF Bedrag"), C(g.bedrag).ToText(2));
    if (g.intra) {
      ASSERT_EQ(intra.RecordCount(), 1);
      intra.First();
      EXPECT_EQ(Veld(intra, "BTWnr"), QStringLiteral("BE0411222333"));
      EXPECT_EQ(Veld(intra, "Bedrag"), QString::fromLatin1(g.intra));
    } else {
      EXPECT_EQ(intra.RecordCount(), 0);
    }
  }
}

TEST_P(FinancieleOverzichtenKlein, SoldArticlesGiveARowPerRateAndPerCustomerWhenAsked) {
  const int a = Klant(QStringLiteral("Bloemist Brussel"), QStringLiteral("BE0411222333"));
  const int b = Klant(QStringLiteral("Groothandel Gent"), QStringLiteral("BE0499888777"));
  // Two customers buy the same article at 21 %: together that is 2 + 3 = 5 pieces and 121 + 242 =
  // 363.00. The sale at 9 % stays a row of its own, though customer and article are the same as in
  // the next line.
  Regel(Factuur(a, QDate(2026, 3, 1), 0), artikel, D("121"), D("21"), "BTW hoog", "2");
  Regel(Factuur(b, QDate(2026, 4, 1), 0), artikel, D("109"), D("9"), "BTW laag");
  Regel(Factuur(b, QDate(2026, 4, 2), 0), artikel, D("242"), D("21"), "BTW hoog", "3");
  // Outside the period, and an article that is gone: not counted.
  Regel(Factuur(a, QDate(2025, 12, 31), 0), artikel, D("1000"), D("21"), "BTW hoog");
  // The date is inside the period, so it is the missing article alone that keeps this line out of
  // the 363.00.
  Regel(Factuur(a, QDate(2026, 5, 1), 0), 999999, D("50"), D("21"), "BTW hoog");
  const struct {
    bool perKlant;
    // The rows stand in text order, as the found rows are sorted: "21.00" comes before "9.00".
    QStringList rijen;  // Bedrijfsnaam|BTWH|Aantal|Bedrag
  } gevallen[] = {
      {false, {"-|21.00|5.00|363.00", "-|9.00|1.00|109.00"}},
      {true,
       {"Bloemist Brussel|21.00|2.00|121.00", "Groothandel Gent|21.00|3.00|242.00",
        "Groothandel Gent|9.00|1.00|109.00"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.perKlant);
    s.verdelingPerKlant = g.perKlant;
    TMemTable t;
    ASSERT_TRUE(VerkochteArtikelenBouwen(Db(), s, t).Gebouwd());
    QStringList rijen;
    for (t.First(); !t.Eof(); t.Next()) {
      rijen << QStringList{Veld(t, "Bedrijfsnaam"), Veld(t, "BTWH"), Veld(t, "SUM OF Aantal"), Veld(t, "Bedrag")}.join(
          u'|');
      EXPECT_EQ(Veld(t, "Artikelgroepnaam"), QStringLiteral("Bloemen"));
      EXPECT_EQ(Veld(t, "Omschrijving"), QStringLiteral("Roos"));
    }
    // Sorted because the test sets out which rows there are, not the order in which the builder
    // gives them.
    std::sort(rijen.begin(), rijen.end());
    EXPECT_EQ(rijen, g.rijen);
  }
}

TEST_P(FinancieleOverzichtenKlein, TheVatListingTakesTheCountryCodeAsALiteralPrefixWithoutRegardToCase) {
  // Each customer with lines gets the same two, so all the listed rows have the same figures. Gent
  // has a Belgian number but no lines and must never appear. The odd numbers hold characters that
  // have a meaning in a LIKE pattern or in a quoted SQL text.
  const struct {
    const char* naam;
    const char* btwnr;
    bool regels;
  } klanten[] = {{"Brussel", "BE0411", true}, {"Brugge", "be0422", true}, {"Amsterdam", "NL0433B01", true},
                 {"Gent", "BE0444", false},   {"Procent", "%BE1", true},  {"Streep", "B_E1", true},
                 {"Bexe", "BXE1", true},      {"Quote", "B'E1", true},    {"Schuin", "B\\E1", true}};
  for (const auto& k : klanten) {
    const int n = Klant(QString::fromLatin1(k.naam), QString::fromLatin1(k.btwnr));
    if (k.regels) {
      const int f = Factuur(n, QDate(2026, 2, 1), 0);
      Regel(f, artikel, D("121"), D("21"), "BTW hoog");
      Regel(f, artikel2, D("109"), D("9"), "BTW laag");
    }
  }
  // The invoice address before the postal one.
  const qint64 brussel = Waarde("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'Brussel'").ToInt64();
  // The postal address has the lower Volgorde and is added first, so a choice by order alone would
  // take the wrong one.
  Db().Execute(
      "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat, Huisnummer, Postcode, "
      "Plaats, Land) VALUES ('K', ?, 'P', 1, 'Postweg', '1', '1000', 'Brussel', 'België')",
      {brussel});
  Db().Execute(
      "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat, Huisnummer, "
      "Huisnrtoevoeging, Postcode, Plaats, Land) VALUES ('K', ?, 'F', 2, 'Grote Markt', '7', 'b', '1000', "
      "'Brussel', 'België')",
      {brussel});
  // A sign with a meaning in patterns must match itself only: "B_" finds B_E1 but not BXE1, and
  // "%" finds %BE1 instead of everyone. The code of 300 letters is longer than any number here and
  // has to give an empty listing, not an error.
  const struct {
    QString code;
    QStringList namen;
  } gevallen[] = {
      {QStringLiteral("BE"), {"Brugge", "Brussel"}},
      {QStringLiteral("be"), {"Brugge", "Brussel"}},
      {QStringLiteral("%"), {"Procent"}},
      {QStringLiteral("B_"), {"Streep"}},
      {QStringLiteral("b'e"), {"Quote"}},
      {QStringLiteral("B\\"), {"Schuin"}},
      {QString(), {"Amsterdam", "Bexe", "Brugge", "Brussel", "Procent", "Quote", "Schuin", "Streep"}},
      {QString(300, u'B'), {}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.code.left(10).toStdString());
    s.landcode = g.code;
    TMemTable t;
    ASSERT_TRUE(BTWListingBouwen(Db(), s, t).Gebouwd());
    QStringList namen;
    for (t.First(); !t.Eof(); t.Next()) {
      // Checked on each row, so a customer whose rates were not added up would be noticed here,
      // also when the names are right.
      namen << Veld(t, "Bedrijfsnaam");
      // 121 at 21 % and 109 at 9 %: 100 + 100 turnover, 21 + 9 VAT.
      EXPECT_EQ(Veld(t, "Zakencijfer"), QStringLiteral("200.00"));
      EXPECT_EQ(Veld(t, "BTW"), QStringLiteral("30.00"));
      if (Veld(t, "Bedrijfsnaam") == QLatin1String("Brussel"))
        EXPECT_EQ(Veld(t, "Adres"), QStringLiteral("Grote Markt 7 b, 1000  Brussel, België"));
      else
        EXPECT_EQ(Veld(t, "Adres"), QStringLiteral("-"));
    }
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, g.namen);
  }
  // Ex-VAT amounts: the sum is the turnover, the VAT on top.
  s.landcode = QStringLiteral("BE");
  // The same lines are now read as ex-VAT amounts, so the turnover is 121 + 109 = 230.00 and the
  // VAT is computed over each amount by its own rate.
  s.exBtw = true;
  TMemTable t;
  ASSERT_TRUE(BTWListingBouwen(Db(), s, t).Gebouwd());
  // Either Belgian customer may come first, as both have the same lines and so the same figures.
  t.First();
  EXPECT_EQ(Veld(t, "Zakencijfer"), QStringLiteral("230.00"));
  EXPECT_EQ(Veld(t, "BTW"), QStringLiteral("35.22"));  // 25.41 + 9.81
}

TEST_P(FinancieleOverzichtenKlein, TheCustomersOverviewBuildsNothingForNoneOrTooManyTickedArticles) {
  const int a = Klant(QStringLiteral("Brussel"), QStringLiteral("BE0411"));
  const int b = Klant(QStringLiteral("Gent"), QStringLiteral("BE0422"));
  Regel(Factuur(a, QDate(2026, 2, 1), 0), artikel, D("121"), D("21"), "BTW hoog");
  Regel(Factuur(b, QDate(2026, 2, 1), 0), artikel2, D("121"), D("21"), "BTW hoog");
  Regel(Factuur(b, QDate(2026, 2, 2), 0), artikel, D("121"), D("21"), "BTW hoog");
  // As many as one statement takes (the second ticked customer's article
  // among them), and 20,000.
  QList<qint64> grens;
  // The loop starts at 1 and gives one number fewer than the maximum. With artikel2 added the list
  // is exactly at the limit. The numbers above a million belong to no article.
  for (int i = 1; i < kMaxAangevinkteArtikelen; ++i)
    grens << i + 1000000;
  grens << artikel2;
  // This has to stay above kMaxAangevinkteArtikelen, as the case expects the message for too many
  // articles.
  QList<qint64> twintigDuizend;
  for (int i = 0; i < 20000; ++i)
    twintigDuizend << i + 1000000;
  // Nothing ticked is not an error: the table is opened without rows and no statement is sent. Too
  // many ticked gives a message, leaves the table closed and sends no statement either. An article
  // ticked twice gives its customer once.
  const struct {
    const char* naam;
    QList<qint64> aangevinkt;
    int melding;
    bool actief;
    QStringList namen;
    int statements;
  } gevallen[] = {
      {"none", {}, 0, true, {}, 0},
      {"one", {artikel}, 0, true, {"Brussel", "Gent"}, 1},
      {"one twice", {artikel2, artikel2}, 0, true, {"Gent"}, 1},
      {"as many as a statement takes", grens, 0, true, {"Gent"}, 1},
      {"one more", grens + QList<qint64>{artikel}, kMeldingTeveelArtikelen, false, {}, 0},
      {"20,000", twintigDuizend, kMeldingTeveelArtikelen, false, {}, 0},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    s.aangevinkt = g.aangevinkt;
    int statements = 0;
    Db().SetStatementHook([&](const QString&, const TDbResult&) { ++statements; });
    TMemTable t;
    const rOverzichtUitkomst u = KlantenBouwen(Db(), s, t);
    // Taken off before the table is read, so the count covers the build alone and the hook does
    // not outlive its counter.
    Db().SetStatementHook({});
    EXPECT_EQ(u.melding, g.melding);
    EXPECT_EQ(t.Active(), g.actief);
    EXPECT_EQ(statements, g.statements);
    QStringList namen;
    // A table that was left closed gives no names, which is what the refused cases expect.
    if (t.Active())
      for (t.First(); !t.Eof(); t.Next())
        namen << Veld(t, "Bedrijfsnaam");
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, g.namen);
  }
}

TEST_P(FinancieleOverzichtenKlein, ConditionsAndPeriodsSelectTheLines) {
  const int a = Klant(QStringLiteral("Brussel"), QStringLiteral("BE0411"));
  const int b = Klant(QStringLiteral("Gent"), QStringLiteral("BE0422"));
  Regel(Factuur(a, QDate(2026, 2, 1), 0), artikel, D("121"), D("21"), "BTW hoog");
  Regel(Factuur(b, QDate(2026, 12, 31), 0), artikel2, D("242"), D("21"), "BTW hoog");
  // Falls outside the year and has no stored rate. Where it does count, its description gives 21
  // %, so 1210 adds 210.00 of VAT.
  Regel(Factuur(b, QDate(2027, 1, 1), 0), artikel, D("1210"), TDbValue(), "BTW hoog");
  // A line without amount or article counts nowhere with an amount.
  Regel(Factuur(b, QDate(2026, 5, 1), 0), artikel, TDbValue(), D("21"), "BTW hoog");
  // The figures follow from the four lines. The year has 21 + 42 = 63.00, and with the line of
  // 2027 it is 273.00. Customer b has 42.00 within the year and the first article 21.00. A
  // reversed period has no rows, so its footer is empty and not 0.00.
  const struct {
    const char* naam;
    std::function<void(rFinancieelOverzichtSelectie&)> kies;
    int melding;
    const char* btwSom;  // the footer of BTWBedrag
  } gevallen[] = {
      {"the year", [](rFinancieelOverzichtSelectie&) {}, 0, "63.00"},
      {"no period", [](rFinancieelOverzichtSelectie& x) { x.periode = false; }, 0, "273.00"},
      {"from after to", [](rFinancieelOverzichtSelectie& x) { std::swap(x.van, x.tot); }, 0, "-"},
      {"all days", [](rFinancieelOverzichtSelectie& x) { x.van = QDate(1, 1, 1), x.tot = QDate(9999, 12, 31); }, 0,
       "273.00"},
      {"customer", [&](rFinancieelOverzichtSelectie& x) { x.klantVoorwaarde = true, x.klant = b; }, 0, "42.00"},
      {"article", [&](rFinancieelOverzichtSelectie& x) { x.artikelVoorwaarde = true, x.artikel = artikel; }, 0,
       "21.00"},
      {"customer not chosen", [](rFinancieelOverzichtSelectie& x) { x.klantVoorwaarde = true; },
       kMeldingGeenKlantGekozen, "-"},
      {"article not chosen", [](rFinancieelOverzichtSelectie& x) { x.artikelVoorwaarde = true; },
       kMeldingGeenArtikelGekozen, "-"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Each case changes a copy, so that a condition set in one case does not carry over to the
    // next.
    rFinancieelOverzichtSelectie x = s;
    g.kies(x);
    TMemTable btw, intra, verkocht;
    const rOverzichtUitkomst u = AfTeDragenBTWBouwen(Db(), x, btw, intra);
    EXPECT_EQ(u.melding, g.melding);
    // Both builders have to judge the selection alike, so the same message is expected from each
    // of them.
    EXPECT_EQ(VerkochteArtikelenBouwen(Db(), x, verkocht).melding, g.melding);
    // A condition switched on without a choice must be refused. Both tables stay closed, which
    // keeps figures over all customers or articles from being shown as if the condition held.
    if (g.melding) {
      EXPECT_FALSE(btw.Active());
      EXPECT_FALSE(verkocht.Active());
      continue;
    }
    const QString som = Voet(btw, {"BTWBedrag"});
    // Voet writes four decimals, so "63.0000" is read back and written as "63.00". The "-" of an
    // empty footer is no amount and is compared as it stands.
    EXPECT_EQ(som == QLatin1String("-") ? som : C(som.toLatin1().constData()).ToText(2), QString::fromLatin1(g.btwSom));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, FinancieleOverzichtenKlein, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace
}  // namespace brevanto
