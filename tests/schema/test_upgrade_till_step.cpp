// The till's own upgrade step: the card payment attempts gain what each came
// to, and the head-cashier codes move to their protected form with the sale
// and invoice lines naming the head cashier by number.
#include "U_UpgradeFixture.h"

#include "till/U_Hoofdcassiere.h"

#include <QRegularExpression>

using namespace brevanto;
using namespace brevanto::test;

namespace {

class HoofdcassiereUpgradeStep : public TUpgradeTest {};

const char* const kPinColumns[] = {"outcome", "ticket", "factuurnr"};

}  // namespace

TEST_P(HoofdcassiereUpgradeStep, PinAttemptsGainOutcomeTicketAndReceipt) {
  for (const char* c : kPinColumns)
    DropColumn("pintransactions", c);
  Db().Execute(
      "INSERT INTO pintransactions (verkoophandelingnr, transactionref, amount, status) VALUES (7, 'ref-1', 17.35, "
      "0)");
  RunStep("2023.082");
  for (const char* c : kPinColumns)
    EXPECT_TRUE(Db().ColumnExists("pintransactions", c)) << c;
  // The earlier row keeps its values and has no outcome yet.
  EXPECT_EQ(Rows("SELECT transactionref, amount, status, outcome, ticket, factuurnr FROM pintransactions"),
            QList<QStringList>({{"ref-1", "17.35", "0", "<null>", "<null>", "<null>"}}));
  // The new columns take what the till writes into them.
  Db().Execute("UPDATE pintransactions SET outcome = 1, ticket = ?, factuurnr = 123456789",
               {QString(5000, u'x') + "\r\nEinde"});
  EXPECT_EQ(Value("SELECT outcome FROM pintransactions"), "1");
  EXPECT_EQ(Value("SELECT factuurnr FROM pintransactions"), "123456789");
  EXPECT_EQ(Value("SELECT ticket FROM pintransactions").size(), 5007);
}

TEST_P(HoofdcassiereUpgradeStep, RunsAgainWithoutChangingAnything) {
  // A new administration has the columns from its base schema: the step
  // finds them and leaves them, also the second time.
  Db().Execute("INSERT INTO pintransactions (verkoophandelingnr, outcome, factuurnr) VALUES (7, 4, 12)");
  RunStep("2023.082");
  RunStep("2023.082");
  EXPECT_EQ(Rows("SELECT outcome, factuurnr FROM pintransactions"), QList<QStringList>({{"4", "12"}}));
}

TEST_P(HoofdcassiereUpgradeStep, ClearCodesBecomeProtectedAndLinesNameTheHeadCashier) {
  // Anna is number 7 and Bert's code is "7": a line holding "7" is Bert's,
  // and must not turn into Anna's when her lines get her number.
  Db().Execute(
      "INSERT INTO kassahoofdcassieres (code, nummer, omschrijving, verwijderd) VALUES ('abc12', 7, 'Anna', FALSE), "
      "('7', 2, 'Bert', NULL), ('X9', 3, 'Carla', TRUE)");
  const char* const lineCodes[] = {"abc12", "7", "ABC12", "x9", "zzz", "", nullptr};
  for (const char* table : {"Verkoop", "Factuurartikel"})
    for (int i = 0; i < 7; ++i)
      Db().Execute(QStringLiteral("INSERT INTO %1 (Artikelnr, hoofdcassierecode) VALUES (?, ?)").arg(table),
                   {i, lineCodes[i] ? TDbValue(QString::fromLatin1(lineCodes[i])) : TDbValue()});
  RunStep("2023.082");

  const QRegularExpression form(QStringLiteral("^#[0-9a-f]{19}$"));
  const QList<QStringList> rows = Rows("SELECT nummer, code, verwijderd FROM kassahoofdcassieres ORDER BY nummer");
  ASSERT_EQ(rows.size(), 3);
  for (const QStringList& r : rows)
    EXPECT_TRUE(form.match(r[1]).hasMatch()) << r[1].toStdString();
  EXPECT_EQ(rows[0][1], BeschermdeHoofdcassiereCode(AdminFolder(), "7"));
  EXPECT_EQ(rows[1][1], BeschermdeHoofdcassiereCode(AdminFolder(), "X9"));
  EXPECT_EQ(rows[2][1], BeschermdeHoofdcassiereCode(AdminFolder(), "ABC12")) << "one code in any case";
  EXPECT_EQ(rows[1][2], "True") << "a deleted head cashier stays deleted";

  const QList<QStringList> want = {{"0", "7"},      {"1", "2"}, {"2", "7"},     {"3", "3"},
                                   {"4", "<null>"}, {"5", ""},  {"6", "<null>"}};
  for (const char* table : {"Verkoop", "Factuurartikel"})
    EXPECT_EQ(Rows(QStringLiteral("SELECT Artikelnr, hoofdcassierecode FROM %1 ORDER BY Artikelnr").arg(table)), want)
        << table;

  // A second run finds no clear code and leaves lines and codes alone.
  RunStep("2023.082");
  EXPECT_EQ(Rows("SELECT nummer, code, verwijderd FROM kassahoofdcassieres ORDER BY nummer"), rows);
  EXPECT_EQ(Rows("SELECT Artikelnr, hoofdcassierecode FROM Verkoop ORDER BY Artikelnr"), want);
}

BREVANTO_UPGRADE_ON_BOTH_ENGINES(HoofdcassiereUpgradeStep);
