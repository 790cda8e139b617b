// Extending customer contracts, on both engines: one term on by calendar
// months, each chosen contract once, contracts without an end or a term left
// alone, all in one transaction; and the grid footer's count of ticked
// values, made by the engine.
#include "data/datamodule/MBTable.h"
#include "foundation/U_FormRunner.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_Klantcontract.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestReferentielijst.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Fixture for contracts and their types. The helpers write rows straight into the tables with SQL,
// past the datasets, so a test that reads through a dataset must open or reopen it after them. The
// number of a new row is read back with MAX(nummer), which holds as long as numbers rise and
// nobody else inserts in between.
class KlantcontractVerlengen : public test::TDataModTest {
 protected:
  // Adds a contract type with a term of the given months and a warning period of 1, and returns
  // its number. The column is spelled waarshuwingindagen in the table, and its value counts months
  // despite the name.
  int Type(int maanden) {
    Db().Execute("INSERT INTO cvontracttype (omschrijving, duurinmaanden, waarshuwingindagen) VALUES (?, ?, 1)",
                 {QStringLiteral("%1 maanden").arg(maanden), maanden});
    return static_cast<int>(Waarde("SELECT MAX(nummer) FROM cvontracttype").ToInt64());
  }
  // Adds a contract of customer 1 that starts on 1 January 2020. A null einde makes it open-ended.
  // The type is not checked here: tests pass 999 for a type that does not exist, so the table must
  // accept that.
  int Contract(int type, const TDbValue& einde, bool opgezegd = false) {
    Db().Execute("INSERT INTO klantcontract (klantnr, contracttypenr, start, einde, opgezegd) VALUES (1, ?, ?, ?, ?)",
                 {type, QDateTime(QDate(2020, 1, 1), QTime(0, 0)), einde, opgezegd});
    return static_cast<int>(Waarde("SELECT MAX(nummer) FROM klantcontract").ToInt64());
  }
  // Reads a contract's start and end as dates. The number must exist, since the first row is taken
  // unchecked, and an end that may be null is tested with IsNull instead of through this helper.
  std::pair<QDate, QDate> Periode(int nummer) {
    const auto r = Db().Execute("SELECT start, einde FROM klantcontract WHERE nummer = ?", {nummer}).rows;
    return {r[0][0].ToDateTime().date(), r[0][1].ToDateTime().date()};
  }
  // The given day at midnight, the form in which these tests store every end.
  static TDbValue Op(int j, int m, int d) { return QDateTime(QDate(j, m, d), QTime(0, 0)); }
};

// The ends are chosen at month ends to show the clamping: 31 January 2026 plus twelve months is 31
// January 2027, 31 March plus one month is 30 April, and 31 January plus one month is 28 February.
TEST_P(KlantcontractVerlengen, OneTermOnByCalendarMonthsEachContractOnce) {
  const int jaar = Type(12);
  const int maand = Type(1);
  const int nul = Type(0);
  const int a = Contract(jaar, Op(2026, 1, 31));
  const int b = Contract(maand, Op(2026, 3, 31));
  const int c = Contract(maand, Op(2026, 1, 31));
  const int zonderTermijn = Contract(nul, Op(2026, 5, 1));
  const int zonderEinde = Contract(jaar, TDbValue());
  const int zonderType = Contract(999, Op(2026, 5, 1));

  // The list names a twice and ends with 424242, a number no contract has. The repeat must not add
  // a second term, and the unknown number must turn up in neither result list.
  const rVerlengUitkomst u = KlantcontractenVerlengen({a, b, c, a, zonderTermijn, zonderEinde, zonderType, 424242});
  EXPECT_EQ(u.verlengd, (QList<int>{a, b, c}));
  // Both result lists are compared in order, so they have to follow the order in which the
  // contracts were chosen.
  EXPECT_EQ(u.overgeslagen, (QList<int>{zonderTermijn, zonderEinde, zonderType}));
  // The old end becomes the new start, so the period moves from 2020-2026 to 2026-2027. A second
  // extension would have ended on 31 January 2028.
  EXPECT_EQ(Periode(a), std::make_pair(QDate(2026, 1, 31), QDate(2027, 1, 31))) << "extended once, not twice";
  EXPECT_EQ(Periode(b), std::make_pair(QDate(2026, 3, 31), QDate(2026, 4, 30)));
  EXPECT_EQ(Periode(c), std::make_pair(QDate(2026, 1, 31), QDate(2026, 2, 28)));
  // A skipped contract keeps its start of 2020 as well, which shows that neither date was written.
  EXPECT_EQ(Periode(zonderTermijn), std::make_pair(QDate(2020, 1, 1), QDate(2026, 5, 1)));
  EXPECT_TRUE(Db().Execute("SELECT einde FROM klantcontract WHERE nummer = ?", {zonderEinde}).Scalar().IsNull());
  // Nothing chosen: nothing to do.
  EXPECT_TRUE(KlantcontractenVerlengen({}).verlengd.isEmpty());
}

// On PostgreSQL the other session locks only the row of b, so a can already have been written when
// b fails, and the shared transaction has to take that back. On SQLite the lock covers the whole
// file.
TEST_P(KlantcontractVerlengen, AContractHeldElsewhereExtendsNone) {
  const int jaar = Type(12);
  const int a = Contract(jaar, Op(2026, 1, 31));
  const int b = Contract(jaar, Op(2026, 6, 30));
  // Another session writes the second contract and keeps its transaction
  // open (on the embedded engine: holds the file's writer lock).
  auto ander = Db().Clone();
  // This needs a connection of its own, because a session is not stopped by locks it holds itself.
  ander->StartTransaction();
  // Which column is written does not matter; the update only has to take the lock, and it leaves
  // both dates alone.
  ander->Execute("UPDATE klantcontract SET aantekeningen = NULL WHERE nummer = ?", {b});
  try {
    KlantcontractenVerlengen({a, b});
    // ADD_FAILURE does not leave the test, so the rollback below still releases the lock when no
    // exception comes.
    ADD_FAILURE() << "the extension went through a contract held elsewhere";
  } catch (const EDatabaseError& e) {
    // Both engines must report the conflict under the same code, whatever their own message says.
    EXPECT_EQ(e.ErrorCode(), dbeLocked) << e.what();
  }
  // The lock has to go before the second attempt, which would otherwise fail just like the first.
  ander->Rollback();
  EXPECT_EQ(Periode(a), std::make_pair(QDate(2020, 1, 1), QDate(2026, 1, 31))) << "not the first one either";
  EXPECT_EQ(Periode(b), std::make_pair(QDate(2020, 1, 1), QDate(2026, 6, 30)));
  // The same call now succeeds for both, so the failed attempt left no open transaction or
  // half-extended contract behind.
  const rVerlengUitkomst u = KlantcontractenVerlengen({a, b});
  EXPECT_EQ(u.verlengd, (QList<int>{a, b}));
}

// Five contracts of which two have opgezegd set, so a count of ticked values (2) differs from a
// count of rows (5).
TEST_P(KlantcontractVerlengen, TheFooterCountsTheTickedValuesOfAYesNoColumn) {
  const int jaar = Type(12);
  for (bool opgezegd : {true, false, true, false, false})
    Contract(jaar, Op(2026, 1, 31), opgezegd);
  TMBTable& t = *Dm().Klantcontract_Table;
  if (!t.Active())
    t.Open();
  TcxGridDBTableView view(QStringLiteral("ContractenView"));
  view.SetDataSet(&t);
  view.ShowFooter = true;
  // The same agCount is asked for both columns. It is the yes/no type of opgezegd that turns it
  // into a count of the true values.
  ASSERT_TRUE(view.SetSummary("opgezegd", TDataSet::agCount));
  ASSERT_TRUE(view.SetSummary("nummer", TDataSet::agCount));
  view.RecalcFooter();
  // The colon and space belong to the check: a total of 12 would end in \": 12\" and not pass for
  // 2.
  EXPECT_TRUE(view.FooterText("opgezegd").endsWith(": 2")) << view.FooterText("opgezegd").toStdString();
  EXPECT_TRUE(view.FooterText("nummer").endsWith(": 5")) << "other columns count rows";
  // The engine counts, also with the contracts in another order.
  const QList<TDbValue> totalen = t.Aggregates({{TDataSet::agCount, t.FieldByName("opgezegd").Index()}});
  // One total comes back for each pair asked for, and the next line reads the first without a
  // check of its own.
  ASSERT_EQ(totalen.size(), 1);
  EXPECT_EQ(totalen[0].ToInt64(), 2);
}

// Each contract stands on one side of the rule: due once today has reached its end less the
// warning months of its type. The joined columns, the end that follows the start, and the filter
// are checked on the same rows.
TEST_P(KlantcontractVerlengen, AContractIsDueFromItsTypesWarningMonthsBeforeItsEnd) {
  // Contract() writes customer number 1, so this row has to carry that number for the customer
  // columns to be filled.
  Db().Execute(
      "INSERT INTO Klanten (Nummer, Bedrijfsnaam, Contactpersoon, EMail, Plaats, Land, Levering) VALUES "
      "(1, 'Bakker', 'Jan', 'jan@bakker.nl', 'Zwolle', 'Nederland', 2)");
  // Does what Type() does, but with a name, a warning period and an article number of its own, so
  // that each joined column has a value to recognise.
  const auto type = [this](const char* naam, int maanden, int waarschuwing) {
    Db().Execute(
        "INSERT INTO cvontracttype (omschrijving, duurinmaanden, waarshuwingindagen, artikelnr) VALUES (?, ?, "
        "?, 77)",
        {QString::fromLatin1(naam), maanden, waarschuwing});
    return static_cast<int>(Waarde("SELECT MAX(nummer) FROM cvontracttype").ToInt64());
  };
  const int drie = type("Drie", 12, 3);
  const int twee = type("Twee", 12, 2);
  // Read once, so that all ends are measured from the same day.
  const QDate vandaag = QDate::currentDate();
  const auto op = [](const QDate& d) { return TDbValue(QDateTime(d, QTime(0, 0))); };
  // Ends exactly three months on with a warning of three months: the border itself already counts
  // as due.
  const int binnenDrie = Contract(drie, op(vandaag.addMonths(3)));
  // The same end as the one before, but this type warns only two months ahead, so it is not due
  // yet.
  const int buitenTwee = Contract(twee, op(vandaag.addMonths(3)));
  const int binnenTwee = Contract(twee, op(vandaag.addMonths(2).addDays(-1)));
  // A contract stays due after its end has passed; the filter has no lower limit.
  const int verlopen = Contract(twee, op(vandaag.addDays(-1)));
  const int zonderEinde = Contract(drie, TDbValue());
  // A type that is gone: no warning, due once its end has passed.
  const int zonderType = Contract(999, op(vandaag.addDays(10)));
  const int zonderTypeVerlopen = Contract(999, op(vandaag.addDays(-10)));

  TMBTable& t = *Dm().Klantcontract_Table;
  // The rows were written past the dataset, so a table that is still open is closed first and read
  // afresh.
  if (t.Active())
    t.Close();
  t.Open();
  // The contract's type and customer beside its own columns.
  ASSERT_TRUE(t.Locate("nummer", {binnenDrie}));
  EXPECT_EQ(t.FieldByName("contracttype").AsString(), "Drie");
  EXPECT_EQ(t.FieldByName("Contractduurinmaanden").AsInteger(), 12);
  EXPECT_EQ(t.FieldByName("waarschuwingindagen").AsInteger(), 3);
  EXPECT_EQ(t.FieldByName("artikelnr").AsInteger(), 77);
  EXPECT_EQ(t.FieldByName("Klantnaam").AsString(), "Bakker");
  EXPECT_EQ(t.FieldByName("Klantcontactpersoon").AsString(), "Jan");
  EXPECT_EQ(t.FieldByName("Email").AsString(), "jan@bakker.nl");
  EXPECT_EQ(t.FieldByName("Plaats").AsString(), "Zwolle");
  EXPECT_EQ(t.FieldByName("Land").AsString(), "Nederland");
  // This is the 2 inserted as Levering above, shown under another name.
  EXPECT_EQ(t.FieldByName("Intracommunautaire").AsInteger(), 2);
  ASSERT_TRUE(t.Locate("nummer", {zonderType}));
  // The contract stays in the list with empty type columns although type 999 does not exist. A
  // join that demanded a match would drop it.
  EXPECT_TRUE(t.FieldByName("contracttype").IsNull());
  EXPECT_EQ(t.FieldByName("Klantnaam").AsString(), "Bakker");

  // Changing the start of a contract sets its end one term of its type on.
  ASSERT_TRUE(t.Locate("nummer", {buitenTwee}));
  // The end moves as soon as the start is set, before anything is posted: 31 January 2031 plus
  // twelve months gives 31 January 2032. Cancel then drops both dates, so the filter below meets
  // the contract as it was inserted.
  t.Edit();
  t.FieldByName("start").SetAsDateTime(QDateTime(QDate(2031, 1, 31), QTime(0, 0)));
  EXPECT_EQ(t.FieldByName("einde").AsDateTime(), QDateTime(QDate(2032, 1, 31), QTime(0, 0)));
  t.Cancel();

  t.SetFiltered(true);
  QList<qint64> getoond;
  for (t.First(); !t.Eof(); t.Next())
    getoond << t.FieldByName("nummer").AsInteger();
  // Four of the seven are due. Left out are buitenTwee, the open-ended contract, and the one of
  // the missing type that still has ten days to run. The comparison also fixes the order, which is
  // by number.
  EXPECT_EQ(getoond, (QList<qint64>{binnenDrie, binnenTwee, verlopen, zonderTypeVerlopen}));
  t.SetFiltered(false);
  EXPECT_EQ(t.RecordCount(), 7);
  EXPECT_FALSE(getoond.contains(zonderEinde)) << "an open-ended contract never falls due";
}

class KlantcontractTypen : public test::TReferentielijstTest {};

TEST_P(KlantcontractTypen, ATypeIsAddedWithItsTermsInMonths) {
  // The word class names the type even where a function of the same name hides it, as the plain
  // call TContracttypeDialoog() near the end shows.
  auto& d = Open<class TContracttypeDialoog>();
  EXPECT_EQ(d.windowTitle(), "Contracttype");
  EXPECT_EQ(d.GridView()->ColumnCaption("waarshuwingindagen"), "Waarschuwing (maanden)");
  test::Toets(&d, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(d.focusWidget(), d.edtOmschrijving);
  test::Typen(d.edtOmschrijving, "Onderhoud");
  d.edtDuur->setFocus();
  test::Typen(d.edtDuur, "12");
  d.edtWaarschuwing->setFocus();
  test::Typen(d.edtWaarschuwing, "2");
  // The dialog is closed with reject, yet the row must be in the table afterwards: closing keeps a
  // typed entry and does not discard it.
  d.reject();
  const auto r = Db().Execute("SELECT omschrijving, duurinmaanden, waarshuwingindagen FROM cvontracttype").rows;
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0][0].ToText(), "Onderhoud");
  EXPECT_EQ(r[0][1].ToInt64(), 12);
  EXPECT_EQ(r[0][2].ToInt64(), 2);
  // The answer has to be ready before the call, because the form is opened and answered within it.
  scope->AnswerForm(QDialog::Rejected);
  TContracttypeDialoog();
  ASSERT_FALSE(scope->Forms().isEmpty());
  EXPECT_EQ(scope->Forms().last(), "ContracttypeDialoog");
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantcontractTypen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// Drives the window itself: select rows, press the extend button, tick the filter, close. Ends lie
// relative to today, because the filter looks at the current date.
TEST_P(KlantcontractVerlengen, TheWindowExtendsTheSelectedContractsAndFiltersTheDueOnes) {
  FormRunnerWaits() = {1, 1};
  Db().Execute(
      "INSERT INTO Klanten (Nummer, Bedrijfsnaam, Contactpersoon, Plaats) VALUES (1, 'Bakker', 'Jan', "
      "'Zwolle')");
  const int jaar = Type(12);
  const QDate vandaag = QDate::currentDate();
  const int verlopen = Contract(jaar, QDateTime(vandaag.addDays(-3), QTime(0, 0)), true);
  const int later = Contract(jaar, QDateTime(vandaag.addYears(2), QTime(0, 0)));
  const int derde = Contract(jaar, QDateTime(vandaag.addYears(3), QTime(0, 0)), true);
  // The table must be closed beforehand, since the last check wants the window to leave it as it
  // found it.
  if (Dm().Klantcontract_Table->Active())
    Dm().Klantcontract_Table->Close();
  // Held by pointer so that the window can be destroyed before the test ends and the state it
  // leaves behind can be checked.
  auto venster = std::make_unique<class TKlantcontractDialoog>(nullptr);
  class TKlantcontractDialoog& d = *venster;
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.windowTitle(), "Klantcontract");
  EXPECT_EQ(d.focusWidget(), d.View);
  EXPECT_TRUE(d.lblKlant->text().contains("Bakker")) << d.lblKlant->text().toStdString();
  // The type's term and warning period beside each contract, in months.
  EXPECT_EQ(d.View->ColumnCaption("waarschuwingindagen"), "Waarschuwing (maanden)");
  EXPECT_EQ(d.View->ColumnCaption("Contractduurinmaanden"), "Duur (maanden)");
  // Any row would do here, because all three contracts share the customer and the type.
  EXPECT_EQ(d.View->Model()->RowValue(0, "Klantnaam").ToText(), "Bakker");
  EXPECT_EQ(d.View->Model()->RowValue(0, "Contractduurinmaanden").ToInt64(), 12);
  d.View->RecalcFooter();
  EXPECT_TRUE(d.View->FooterText("opgezegd").endsWith(": 2")) << d.View->FooterText("opgezegd").toStdString();
  // Two of the three rows selected: each extended once.
  for (int r = 0; r < d.View->Model()->rowCount(); ++r) {
    // Rows are found by contract number, so the test does not depend on the order of the grid. The
    // Select flag adds each row to the selection without clearing the one before.
    const qint64 n = d.View->Model()->RowValue(r, "nummer").ToInt64();
    if (n == later || n == derde)
      d.View->selectionModel()->select(d.View->Model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  EXPECT_EQ(d.GekozenContracten().size(), 2);
  d.btnVerlengen->click();
  // Two years ahead plus a term of twelve months makes three; the contract that was not selected
  // keeps its end.
  EXPECT_EQ(Periode(later).second, vandaag.addYears(3));
  EXPECT_EQ(Periode(derde).second, vandaag.addYears(4));
  EXPECT_EQ(Periode(verlopen).second, vandaag.addDays(-3));
  // Due: only the contract whose end has passed (the others end years on).
  d.FilterCheckBox->click();
  // The window's grid and this table share one dataset, so the filter ticked in the window shows
  // in the rows walked here.
  TMBTable& t = *Dm().Klantcontract_Table;
  QList<qint64> getoond;
  for (t.First(); !t.Eof(); t.Next())
    getoond << t.FieldByName("nummer").AsInteger();
  EXPECT_EQ(getoond, QList<qint64>{verlopen});
  d.reject();
  venster.reset();
  EXPECT_FALSE(Dm().Klantcontract_Table->Active()) << "closed again, as the window found it";
}

// Runs each TEST_P of the fixture once per engine, those above the earlier instantiation included.
INSTANTIATE_TEST_SUITE_P(Engines, KlantcontractVerlengen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
