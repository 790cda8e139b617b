// The till day report on both engines: found or made with one zero line per
// denomination, the same report on a second opening, one per employee, a
// new denomination's line on the next opening and a removed one's line
// kept; the report under till 0 when no till was chosen; two workstations
// opening it at the same moment make one report with one line each; the
// window's grid grouped and footed from its own memory table, a typed count
// stored at once and refused counts kept in their cell (also on closing);
// the count printed on the test print system's capture queue with its title,
// groups and sums; the window as a user meets it.
#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestCups.h"
#include "support/U_TestLezers.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerknemers.h"
#include "support/core/U_TestWerkplek.h"
#include "till/D_Kassadagverslag.h"
#include "till/U_Kassadagverslag.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace brevanto;

namespace {

// Keeps handling events until at least ms milliseconds have passed. A single processEvents()
// returns once nothing is waiting, so it would miss focus changes and timers that arrive a little
// later.
void Pompen(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The base class gives the database; this class adds the denominations, till, employees and login
// that the tests count on. The tests reach the window through Open(), type counts with Typ() and
// read the grid with Cel(), while Regels() reads what was really stored.
class Dagverslag : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A fatal failure in the base SetUp() leaves only that function, so without this check the
    // inserts below would run on a setup that is not there.
    if (HasFatalFailure())
      return;
    FormRunnerWaits() = {1, 1};
    // Three denominations: a coin and two notes.
    Db().Execute("DELETE FROM standaardcoupures");
    // The database gives out the numbers, so the tests compare with these members and not with
    // fixed values. Nul() and the indexes into Regels() rely on the numbers rising in this order:
    // coin, twenty, fifty.
    munt = Coupure(1, true, "0.50");
    twintig = Coupure(2, false, "20");
    vijftig = Coupure(3, false, "50");
    Db().Execute("INSERT INTO Kassas (Nummer, Omschrijving) VALUES (3, 'Kassa Winkel')");
    test::WerknemerToevoegen({11, "anna", {}, true, false, {}, false});
    test::WerknemerToevoegen({12, "bert", {}, true, false, {}, false});
    // The full name is made different from the login name, so that a window showing one in the
    // place of the other is noticed.
    Db().Execute("UPDATE Werknemers SET Naam = 'Anna de Vries' WHERE Nummer = 11");
    Aanmelden(3, 11);
  }
  // The window goes before the base class takes down what it works on. The till number is a global
  // and is put back to 0, or the next test would begin with till 3.
  void TearDown() override {
    venster.reset();
    HuidigeKassanummer = 0;
    test::TDataModTest::TearDown();
  }
  // Adds a denomination and returns the number the database gave it. The amount goes from text
  // through Currency to a decimal value, so "0.50" is never a binary fraction.
  int Coupure(int volgorde, bool isMunt, const char* bedrag) {
    return static_cast<int>(
        Db().Execute("INSERT INTO standaardcoupures (volgorde, munt, bedrag) VALUES (?, ?, ?) "
                     "RETURNING nummer",
                     {volgorde, isMunt, TDbValue::Decimal(Currency::FromText(QString::fromLatin1(bedrag)).Raw())})
            .Scalar()
            .ToInt64());
  }
  // Sets the globals for the till and the employee logged in. It must run before Open() or they
  // come too late for that window. An employee number other than 11 gets the login name "bert".
  void Aanmelden(int kassa, int werknemer) {
    HuidigeKassanummer = kassa;
    LoggedInEmployeeNumber = werknemer;
    LoggedInEmployeeName = werknemer == 11 ? QStringLiteral("anna") : QStringLiteral("bert");
  }
  // Reads one value as a 64-bit number; the tests use it for row counts and also for keys and
  // stored fields.
  qint64 Aantal(const QString& sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToInt64(); }
  // The report's lines as stored: "denomination=begin/end", by denomination.
  QStringList Regels(qint64 verslag) {
    // A twenty with number 2, counted 4 at the start and 0 at the end, gives "2=4/0". The sorting
    // by denomination lets the tests pick a line by index: 0 the coin, 1 the twenty, 2 the fifty.
    QStringList uit;
    for (const TDbRow& r : Db().Execute("SELECT coupurenummer, aantalbegindag, aantaleinddag FROM "
                                        "kassadagverslagregels WHERE dagverslagnummer = ? ORDER BY coupurenummer",
                                        {verslag})
                               .rows)
      uit << QStringLiteral("%1=%2/%3").arg(r[0].ToInt64()).arg(r[1].ToInt64()).arg(r[2].ToInt64());
    return uit;
  }
  // What Regels() gives for a report in which nothing has been counted, in the same order.
  QStringList Nul() {
    return {QStringLiteral("%1=0/0").arg(munt), QStringLiteral("%1=0/0").arg(twintig),
            QStringLiteral("%1=0/0").arg(vijftig)};
  }
  TKassadagverslagDialoog& Open() {
    // Destroyed first, because make_unique would otherwise build the new window while the old one
    // still lives. A reference from an earlier Open() is dangling from here on.
    venster.reset();
    venster = std::make_unique<TKassadagverslagDialoog>(nullptr);
    venster->show();
    QApplication::processEvents();
    return *venster;
  }
  // The grid's row of the line of that denomination.
  int Rij(TKassadagverslagDialoog& d, int coupure) {
    // Grouping and sorting decide where a line stands, so its key is looked up in the database
    // first and then searched for in the grid. The line must therefore still be stored when this
    // is called.
    const qint64 regel =
        Aantal("SELECT nummer FROM kassadagverslagregels WHERE dagverslagnummer = ? AND coupurenummer = ?",
               {d.Verslag(), coupure});
    // The key's column is not among the visible ones but is still in the model. Group rows are
    // passed over, as they stand for no line.
    const int kolom = d.GridView->ColumnOfField("nummer");
    for (int r = 0; r < d.GridView->model()->rowCount(); ++r)
      if (!d.GridView->IsGroupRow(r) && d.GridView->model()->index(r, kolom).data(Qt::EditRole).toLongLong() == regel)
        return r;
    // Records the failure but lets the test go on, so the caller gets -1 and has to deal with it,
    // as Typ() does.
    ADD_FAILURE() << "no row for denomination " << coupure;
    return -1;
  }
  // Makes the count cell current (its editor opens at once) and types into it.
  QLineEdit* Typ(TKassadagverslagDialoog& d, int coupure, const char* veld, const QString& tekst) {
    // Only types the text; storing it takes Return, Tab or closing the window afterwards. Gives
    // null when the row or the editor is missing, which the callers check with ASSERT_TRUE.
    const int r = Rij(d, coupure);
    if (r < 0)
      return nullptr;
    // As a click on the cell: the editor of a count opens when its cell
    // becomes current (the one open stays where it is).
    d.GridView->setCurrentIndex(d.GridView->model()->index(r, d.GridView->ColumnOfField(QString::fromLatin1(veld))));
    QApplication::processEvents();
    QLineEdit* e = d.OpenEditor();
    // The ASSERT macros need a function that returns void, so here the failure is recorded with
    // EXPECT and the null is handled separately.
    EXPECT_NE(e, nullptr) << "the count's editor is shown at once";
    if (!e)
      return nullptr;
    // The text typed replaces what is in the cell; without this a "4" would be joined to the "0"
    // already there.
    e->selectAll();
    test::Typen(e, tekst);
    return e;
  }
  // Gives the text as the grid displays it, such as "20.00", and not the value behind it.
  QString Cel(TKassadagverslagDialoog& d, int coupure, const char* veld) {
    return d.GridView->model()
        ->index(Rij(d, coupure), d.GridView->ColumnOfField(QString::fromLatin1(veld)))
        .data()
        .toString();
  }

  int munt = 0, twintig = 0, vijftig = 0;
  // The window is made without a parent, so this pointer alone owns it. Closing a window only
  // hides it here: its report number can still be read afterwards.
  std::unique_ptr<TKassadagverslagDialoog> venster;
};

}  // namespace

TEST_P(Dagverslag, ANewReportHasAZeroLinePerDenominationAndIsFoundAgain) {
  const QDate vandaag = QDate::currentDate();
  const qint64 verslag = KassadagverslagMaken(Db(), 3, 11, vandaag);
  ASSERT_GT(verslag, 0);
  EXPECT_EQ(Regels(verslag), Nul()) << "three denominations give three lines with counts 0";
  // A count is written behind the report's back, so that a second opening that made the lines anew
  // or set them to zero would be seen.
  Db().Execute("UPDATE kassadagverslagregels SET aantalbegindag = 4 WHERE dagverslagnummer = ? AND coupurenummer = ?",
               {verslag, twintig});
  // Opened again the same day: the same report with what was counted.
  EXPECT_EQ(KassadagverslagMaken(Db(), 3, 11, vandaag), verslag);
  EXPECT_EQ(Regels(verslag)[1], QStringLiteral("%1=4/0").arg(twintig));
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM kassadagverslag"), 1);
  // Another employee on the same till and day, another day, another till:
  // each a report of its own.
  const qint64 bert = KassadagverslagMaken(Db(), 3, 12, vandaag);
  const qint64 morgen = KassadagverslagMaken(Db(), 3, 11, vandaag.addDays(1));
  const qint64 andere = KassadagverslagMaken(Db(), 4, 11, vandaag);
  // Equal numbers fall together in a set, so a size of 4 proves that no two of the reports are the
  // same one.
  EXPECT_EQ(QSet<qint64>({verslag, bert, morgen, andere}).size(), 4);
  for (qint64 v : {bert, morgen, andere})
    EXPECT_EQ(Regels(v), Nul());
  // Index 2 is the third column selected, the date, which must come back as the same day on either
  // engine.
  EXPECT_EQ(Db().Execute("SELECT kassanummer, personeelnummer, datum FROM kassadagverslag WHERE nummer = ?", {bert})
                .rows[0][2]
                .ToDate(),
            vandaag);
}

TEST_P(Dagverslag, ANewDenominationGetsItsLineNextTimeAndARemovedOnesLineStays) {
  const QDate vandaag = QDate::currentDate();
  const qint64 verslag = KassadagverslagMaken(Db(), 3, 11, vandaag);
  // Gives the fifty a count of its own before it is removed, so its line can be recognised as the
  // old one and not a fresh zero line.
  Db().Execute("UPDATE kassadagverslagregels SET aantaleinddag = 2 WHERE coupurenummer = ?", {vijftig});
  // Added before the fifty is deleted: an engine that gives out the highest number plus one would
  // otherwise hand the ten the fifty's old number, and the two lines could not be told apart.
  const int tien = Coupure(4, false, "10");
  Db().Execute("DELETE FROM standaardcoupures WHERE nummer = ?", {vijftig});
  EXPECT_EQ(KassadagverslagMaken(Db(), 3, 11, vandaag), verslag);
  EXPECT_EQ(Regels(verslag), (QStringList{QStringLiteral("%1=0/0").arg(munt), QStringLiteral("%1=0/0").arg(twintig),
                                          QStringLiteral("%1=0/2").arg(vijftig), QStringLiteral("%1=0/0").arg(tien)}));
  // The window's table shows the removed one's line without an amount.
  TMemTable regels;
  // The fields have to be set up before the lines can be read into the table.
  KassadagverslagRegelsInrichten(regels);
  KassadagverslagRegelsLezen(Db(), verslag, regels);
  EXPECT_EQ(regels.RecordCount(), 4);
  // Locate() makes the line found the current record, which the checks below read. It is fatal
  // when not found, as they would then look at some other line.
  ASSERT_TRUE(
      regels.Locate("nummer", {Aantal("SELECT nummer FROM kassadagverslagregels WHERE coupurenummer = ?", {vijftig})}));
  EXPECT_EQ(regels.FieldByName("aantaleinddag").AsInteger(), 2);
  // The amount came from the deleted denomination. The count of 2 is kept, but without an amount
  // the line's value is zero as well.
  EXPECT_TRUE(regels.FieldByName("coupurebedrag").AsCurrency().IsZero());
  EXPECT_TRUE(regels.FieldByName("eindwaarde").AsCurrency().IsZero());
}

TEST_P(Dagverslag, TheLinesTableHoldsRealFieldsInTypeOrder) {
  const qint64 verslag = KassadagverslagMaken(Db(), 3, 11, QDate::currentDate());
  // With the twenty at 4 and 3 and the coin of 0.50 at 7, the values expected are 4 x 20 = 80, 3 x
  // 20 = 60 and 7 x 0.50 = 3.50.
  Db().Execute("UPDATE kassadagverslagregels SET aantalbegindag = 4, aantaleinddag = 3 WHERE coupurenummer = ?",
               {twintig});
  Db().Execute("UPDATE kassadagverslagregels SET aantalbegindag = 7 WHERE coupurenummer = ?", {munt});
  TMemTable regels;
  KassadagverslagRegelsInrichten(regels);
  KassadagverslagRegelsLezen(Db(), verslag, regels);
  struct rRij {
    QString type;
    Currency bedrag, begin, eind;
  };
  QList<rRij> rijen;
  // The rows are copied out in the table's own order, so that the order itself can be checked by
  // index.
  for (regels.First(); !regels.Eof(); regels.Next())
    rijen.append({regels.FieldByName("type").AsString(), regels.FieldByName("coupurebedrag").AsCurrency(),
                  regels.FieldByName("beginwaarde").AsCurrency(), regels.FieldByName("eindwaarde").AsCurrency()});
  ASSERT_EQ(rijen.size(), 3);
  // Descending by type: the coins ("Munten") before the notes.
  EXPECT_EQ(rijen[0].type, WoordSnelVertalen("Munten"));
  EXPECT_EQ(rijen[0].begin, Currency::FromText(u"3.50"));
  EXPECT_EQ(rijen[1].type, WoordSnelVertalen("Biljetten"));
  // Within the notes the twenty comes before the fifty.
  EXPECT_EQ(rijen[1].bedrag, Currency::FromInteger(20));
  EXPECT_EQ(rijen[1].begin, Currency::FromInteger(80)) << "4 notes of 20.00 are worth 80.00";
  EXPECT_EQ(rijen[1].eind, Currency::FromInteger(60));
  EXPECT_EQ(rijen[2].bedrag, Currency::FromInteger(50));
  EXPECT_TRUE(rijen[2].begin.IsZero());
}

// Needs no database and so runs once, outside the fixture.
TEST(DagverslagAantal, OnlyAWholeNumberFromZeroToTheLargestCount) {
  // Spaces around the number are accepted, a sign is not, not even a plus. 2147483647 is the
  // largest 32-bit int and one more is refused. The last case is a digit of another script,
  // refused although Unicode counts it as a digit; it is why the texts are read as UTF-8.
  const struct {
    const char* tekst;
    bool goed;
    int aantal;
  } gevallen[] = {{"0", true, 0},           {"4", true, 4},   {" 12 ", true, 12}, {"2147483647", true, 2147483647},
                  {"2147483648", false, 0}, {"-1", false, 0}, {"abc", false, 0},  {"1,5", false, 0},
                  {"1.5", false, 0},        {"", false, 0},   {"+3", false, 0},   {"99999999999", false, 0},
                  {"1e3", false, 0},        {"٣", false, 0}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    // No case expects -7, so a call that reports success without filling in the count is caught.
    // What a refused text leaves in the variable is not checked.
    int aantal = -7;
    EXPECT_EQ(KassadagverslagAantalLezen(QString::fromUtf8(g.tekst), aantal), g.goed);
    if (g.goed) {
      EXPECT_EQ(aantal, g.aantal);
    }
  }
}

TEST_P(Dagverslag, TwoWorkstationsOpeningAtOnceMakeOneReportWithOneLineEach) {
  const QString dag = QDate::currentDate().toString(Qt::ISODate);
  // Both workstations get the same connection parameters and folder as this test, so they meet in
  // one database.
  std::unique_ptr<test::TTestWerkplek> a =
      test::WerkplekMetTabellen(admin.DataMod().EDBDatabase.Params(), admin.Folder());
  std::unique_ptr<test::TTestWerkplek> b =
      test::WerkplekMetTabellen(admin.DataMod().EDBDatabase.Params(), admin.Folder());
  ASSERT_TRUE(a && b);
  // Each waits a moment after looking, so the other's look falls inside.
  a->Zenden(QStringLiteral("dayreport 3 11 %1 400").arg(dag));
  // Both commands are sent before either answer is read. Waiting for the first answer here would
  // let the two openings run one after the other, and nothing would be tested.
  b->Zenden(QStringLiteral("dayreport 3 11 %1 400").arg(dag));
  const QStringList antwoorden{a->Antwoord(), b->Antwoord()};
  // An answer counts only if it is the word and a number and nothing else, so an error from either
  // workstation shows here, with both answers in the message.
  ASSERT_EQ(antwoorden.filter(QRegularExpression("^dayreport \\d+$")).size(), 2)
      << antwoorden.join(" | ").toStdString();
  EXPECT_EQ(antwoorden[0], antwoorden[1]) << "both found the one report";
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM kassadagverslag"), 1);
  // Takes what follows the first space: "dayreport 12" gives 12.
  EXPECT_EQ(Regels(antwoorden[0].section(' ', 1).toLongLong()), Nul());
  // Counted over the whole table, so lines left under any other report number would be found too.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM kassadagverslagregels"), 3);
}

// --- the window ------------------------------------------------------------

TEST_P(Dagverslag, TheWindowShowsTodaysReportGroupedAndFooted) {
  auto& d = Open();
  EXPECT_EQ(d.windowTitle(), "Kassadagverslag");
  ASSERT_GT(d.Verslag(), 0);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM kassadagverslag WHERE kassanummer = 3 AND personeelnummer = 11 AND datum = ?",
                   {QDate::currentDate()}),
            1);
  EXPECT_EQ(d.Edit_Kassanummer->text(), "3");
  EXPECT_EQ(d.Edit_Kassa->text(), "Kassa Winkel");
  EXPECT_EQ(d.Edit_Werknemer->text(), "Anna de Vries");
  EXPECT_EQ(d.Edit_Inlognaam->text(), "anna");
  for (QLineEdit* e : {d.Edit_Kassanummer, d.Edit_Kassa, d.Edit_Werknemer, d.Edit_Inlognaam, d.Edit_Datum})
    EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
  EXPECT_FALSE(d.Label_GeenKassa->isVisible());
  // Grouped by type, the coins' group first; the Part's five columns.
  EXPECT_EQ(d.GridView->GroupField(), "type");
  ASSERT_TRUE(d.GridView->IsGroupRow(0));
  const int kop = d.GridView->GroupCaptionColumn();
  EXPECT_TRUE(d.GridView->model()->index(0, kop).data().toString().contains(WoordSnelVertalen("Munten")))
      << d.GridView->model()->index(0, kop).data().toString().toStdString();
  // Collects the visible columns with their captions, so that one comparison checks which are
  // shown, their order and their headings.
  QStringList zichtbaar;
  for (const QString& veld : d.GridView->ColumnFields())
    if (d.GridView->ColumnVisible(veld))
      zichtbaar << veld + "=" + d.GridView->ColumnCaption(veld);
  EXPECT_EQ(zichtbaar, (QStringList{"coupurebedrag=Coupure", "aantalbegindag=Begin aantal", "beginwaarde=Begin waarde",
                                    "aantaleinddag=Eind aantal", "eindwaarde=Eind waarde"}));
  EXPECT_FALSE(d.GridView->CanInsert()) << "no lines are added";
  const int rij = Rij(d, twintig);
  // The amount and the two values follow from the denomination and the counts, so a user may
  // change only the counts.
  for (const char* veld : {"coupurebedrag", "beginwaarde", "eindwaarde"})
    EXPECT_FALSE(d.GridView->CanEdit(d.GridView->ColumnOfField(veld))) << veld;
  EXPECT_TRUE(d.GridView->CanEdit(d.GridView->ColumnOfField("aantalbegindag")));
  EXPECT_TRUE(d.GridView->CanEdit(d.GridView->ColumnOfField("aantaleinddag")));
  EXPECT_EQ(Cel(d, twintig, "coupurebedrag"), "20.00");
  EXPECT_GE(rij, 0);

  // Four notes of 20.00 at the start: stored at once, 80.00 on the row and
  // in the footer.
  QLineEdit* e = Typ(d, twintig, "aantalbegindag", "4");
  ASSERT_TRUE(e);
  test::Toets(e, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Regels(d.Verslag())[1], QStringLiteral("%1=4/0").arg(twintig));
  EXPECT_EQ(Cel(d, twintig, "beginwaarde"), "80.00");
  // The footer's label is left out of the comparison. The colon and space before the amount make
  // it exact: a sum of 180.00 would not pass.
  EXPECT_TRUE(d.GridView->FooterText("beginwaarde").endsWith(": 80.00"))
      << d.GridView->FooterText("beginwaarde").toStdString();
  EXPECT_TRUE(d.GridView->FooterText("aantalbegindag").endsWith(": 4"));
  // An end count of the coin adds to the other sums.
  e = Typ(d, munt, "aantaleinddag", "9");
  ASSERT_TRUE(e);
  // Left with Tab this time, where the count above was left with Return; both must store it. 9
  // coins of 0.50 make the 4.50 expected in the footer.
  test::Toets(e, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(Regels(d.Verslag())[0], QStringLiteral("%1=0/9").arg(munt));
  EXPECT_TRUE(d.GridView->FooterText("eindwaarde").endsWith(": 4.50"));
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << scope->MessageNumbers().join(' ').toStdString();

  // Opened again: the same report with its counts.
  const qint64 verslag = d.Verslag();
  // This destroys the window d refers to, which is why its report number was copied first.
  auto& d2 = Open();
  EXPECT_EQ(d2.Verslag(), verslag);
  EXPECT_EQ(Cel(d2, twintig, "aantalbegindag"), "4");
  // The title is made of the till's number and name, the employee's name and login name, and the
  // date as the window shows it.
  EXPECT_EQ(d2.AfdrukTitel(), WoordSnelVertalen("Kassa dagverslag") + " : 3 - Kassa Winkel / Anna de Vries - anna / " +
                                  d2.Edit_Datum->text());
}

TEST_P(Dagverslag, ACountThatIsNoCountStaysInItsCellAndKeepsTheWindowOpen) {
  auto& d = Open();
  for (const char* tekst : {"abc", "-1", "2147483648", "1,5"}) {
    SCOPED_TRACE(tekst);
    // Forgets the messages of the round before, so the counts of 1 and 2 messages below hold for
    // each text by itself.
    scope->Clear();
    scope->AnswerButton(1);
    // From the second round on the cell is still in edit with the last refused text, which the new
    // one replaces.
    QLineEdit* e = Typ(d, twintig, "aantalbegindag", QString::fromLatin1(tekst));
    ASSERT_TRUE(e);
    test::Toets(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(scope->MessageNumbers(), QStringList{"32741"});
    // It must be the same editor and not a new one in the same cell, which would have lost the
    // text typed.
    EXPECT_EQ(d.OpenEditor(), e) << "the cell stays in edit";
    EXPECT_EQ(e->text(), QString::fromLatin1(tekst));
    EXPECT_EQ(Regels(d.Verslag()), Nul()) << "nothing stored";
    // Closing posts the pending count: refused again, the window stays.
    scope->AnswerButton(1);
    d.Button_Sluiten->click();
    QApplication::processEvents();
    EXPECT_TRUE(d.isVisible());
    // One message from Return and one from closing, as the list was not cleared between the two.
    EXPECT_EQ(scope->MessageNumbers().size(), 2);
  }
  // Corrected, Enter stores it and the window closes.
  d.OpenEditor()->selectAll();
  test::Typen(d.OpenEditor(), "2");
  // No key is pressed first: the button itself posts the count still being typed, and may close
  // the window now that the count is accepted.
  d.Button_Sluiten->click();
  QApplication::processEvents();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Regels(d.Verslag())[1], QStringLiteral("%1=2/0").arg(twintig));
}

TEST_P(Dagverslag, ACountTheTableRefusesIsReportedAndKeptInItsCell) {
  auto& d = Open();
  const qint64 regel = Aantal(
      "SELECT nummer FROM kassadagverslagregels WHERE dagverslagnummer = ? AND coupurenummer "
      "= ?",
      {d.Verslag(), vijftig});
  // Another workstation holds the line.
  std::unique_ptr<TDbConnection> ander = Db().Clone();
  // The transaction stays open on a second connection, so its update keeps the line locked. The
  // field is set to its own value, so nothing changes even if the lock is all that is noticed.
  ander->StartTransaction();
  ander->Execute("UPDATE kassadagverslagregels SET aantaleinddag = aantaleinddag WHERE nummer = ?", {regel});
  scope->AnswerButton(1);
  QLineEdit* e = Typ(d, vijftig, "aantaleinddag", "3");
  ASSERT_TRUE(e);
  test::Toets(e, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"32743"});
  EXPECT_EQ(d.OpenEditor(), e);
  EXPECT_EQ(Cel(d, vijftig, "eindwaarde"), "0.00") << "the row follows only what is stored";
  // Ends the lock before the second try. The editor still holds the "3", so pressing Return again
  // is enough, and 3 x 50 gives the 150.00 below.
  ander->Rollback();
  ander.reset();
  // Let go, the same count is stored.
  test::Toets(e, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(Regels(d.Verslag())[2], QStringLiteral("%1=0/3").arg(vijftig));
  EXPECT_EQ(Cel(d, vijftig, "eindwaarde"), "150.00");

  // A line deleted meanwhile is said so; the count stays in its cell.
  e = Typ(d, munt, "aantalbegindag", "5");
  ASSERT_TRUE(e);
  // Deleted only after typing, since Typ() finds the row through the stored line. The grid still
  // shows it, so storing the count is the first moment at which its absence is noticed.
  Db().Execute("DELETE FROM kassadagverslagregels WHERE coupurenummer = ?", {munt});
  scope->Clear();
  scope->AnswerButton(1);
  test::Toets(e, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"32742"});
  EXPECT_EQ(d.OpenEditor(), e);
}

TEST_P(Dagverslag, WithoutATillChosenTheReportIsKeptUnderTillZeroAndTheWindowSaysSo) {
  // Replaces the login made in SetUp(), before the window is opened.
  Aanmelden(0, 12);
  auto& d = Open();
  EXPECT_EQ(d.Kassa(), 0);
  EXPECT_EQ(d.Edit_Kassanummer->text(), "0");
  EXPECT_TRUE(d.Label_GeenKassa->isVisible());
  // The notice is the text of a numbered message but stands on a label; no dialog may appear for
  // it, as the last check shows.
  EXPECT_EQ(d.Label_GeenKassa->text(), GeefBericht("32740"));
  EXPECT_EQ(Aantal("SELECT kassanummer FROM kassadagverslag WHERE nummer = ?", {d.Verslag()}), 0);
  EXPECT_EQ(Aantal("SELECT personeelnummer FROM kassadagverslag WHERE nummer = ?", {d.Verslag()}), 12);
  EXPECT_EQ(Regels(d.Verslag()), Nul());
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(Dagverslag, PrintingGivesTheCountWithItsTitleGroupsAndSums) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Dagverslagen"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  auto& d = Open();
  // The counts give 4 x 20 = 80.00 at the start, and 9 x 0.50 = 4.50 and 1234 x 50 = 61,700.00 at
  // the end, together 61,704.50. That sum is on no single line, so finding it in the print proves
  // the footer was printed.
  for (auto [coupure, veld, tekst] :
       {std::tuple{twintig, "aantalbegindag", "4"}, std::tuple{munt, "aantaleinddag", "9"},
        std::tuple{vijftig, "aantaleinddag", "1234"}}) {
    QLineEdit* e = Typ(d, coupure, veld, QString::fromLatin1(tekst));
    ASSERT_TRUE(e);
    test::Toets(e, Qt::Key_Return);
    QApplication::processEvents();
  }
  // The print dialog cancelled: nothing printed.
  scope->AnswerForm(QDialog::Rejected);
  d.Button_Afdrukken->click();
  EXPECT_EQ(scope->Forms(), QStringList{"PrintDialog"});
  // The queue chosen in the dialog.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& dialoog) {
    // The cast relies on the form being the print dialog, which the check on the form's name above
    // has shown for this button.
    static_cast<QPrintDialog&>(dialoog).printer()->setPrinterName(QStringLiteral("Dagverslagen"));
  });
  d.Button_Afdrukken->click();
  // The job reaches the queue some time after the click, so it is waited for, 30 seconds at most.
  ASSERT_TRUE(test::WaitUntil([&] { return !cups.OntvangenJobs().isEmpty(); }, 30000));
  EXPECT_EQ(cups.OntvangenJobs().size(), 1) << "the cancelled one printed nothing";
  const QString pdf = cups.JobDocument(cups.OntvangenJobs().first());
  const QString tekst = test::PdfTekst(pdf);
  const QString titel = d.AfdrukTitel();
  EXPECT_TRUE(tekst.contains(titel)) << titel.toStdString() << "\n" << tekst.toStdString();
  EXPECT_TRUE(
      titel.startsWith(WoordSnelVertalen("Kassa dagverslag") + " : 3 - Kassa Winkel / Anna de Vries - anna / "));
  // The coins' group before the notes', the values and the sums.
  const int munten = tekst.indexOf(WoordSnelVertalen("Munten"));
  // indexOf() gives -1 for a missing word, so the comparison with the coins' position also fails
  // when the notes' group is not printed at all.
  const int biljetten = tekst.indexOf(WoordSnelVertalen("Biljetten"));
  EXPECT_GE(munten, 0);
  EXPECT_GT(biljetten, munten) << tekst.toStdString();
  for (const char* deel : {"Coupure", "Begin aantal", "Eind waarde", "80.00", "4.50", "61,700.00", "61,704.50"})
    EXPECT_TRUE(tekst.contains(QString::fromLatin1(deel))) << deel << "\n" << tekst.toStdString();
  const QString info = test::PdfInfo(pdf);
  // 595 by 842 points is A4 upright; decimals after the width are allowed.
  EXPECT_TRUE(info.contains(QRegularExpression(R"(Page size:\s+595(\.\d+)? x 842)"))) << info.toStdString();
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << scope->MessageNumbers().join(' ').toStdString();
}

TEST_P(Dagverslag, TheWindowAsAUserMeetsIt) {
  // Focus and activation are tested as a real window system gives them. On another platform this
  // is skipped, and the test at the end of the file starts it on an X server.
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "runs on the X server";
  auto& d = Open();
  d.resize(d.minimumSize());
  d.activateWindow();
  // The X server activates the window and gives it focus some time after the request, so one round
  // of events may be too few.
  Pompen(300);
  // First focus: the first count of the first group, in edit.
  ASSERT_NE(d.OpenEditor(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), d.OpenEditor());
  EXPECT_EQ(d.GridView->currentIndex().column(), d.GridView->ColumnOfField("aantalbegindag"));
  // A dialog's default button is pressed by Return, which in this window has to store a count.
  for (QPushButton* b : d.findChildren<QPushButton*>())
    EXPECT_FALSE(b->isDefault()) << b->text().toStdString();
  // A picture is saved only when the environment variable names a folder.
  if (const QByteArray map = qgetenv("BREVANTO_TEST_SCREENSHOTS"); !map.isEmpty())
    d.grab().save(QDir(QString::fromLocal8Bit(map)).filePath("kassadagverslag.png"));
  // Nothing of the window lies outside it at its minimum size.
  for (QWidget* w : d.findChildren<QWidget*>()) {
    // Only named direct children are measured; what lies deeper, such as the parts inside the
    // grid, may rightly extend past the visible area.
    if (!w->isVisible() || w->objectName().isEmpty() || w->parentWidget() != &d)
      continue;
    EXPECT_TRUE(QRect(QPoint(0, 0), d.size()).contains(QRect(w->mapTo(&d, QPoint(0, 0)), w->size())))
        << w->objectName().toStdString();
  }
  // Enter in a count cell stores it and the window stays.
  test::Typen(QApplication::focusWidget(), "6");
  test::Toets(QApplication::focusWidget(), Qt::Key_Return);
  Pompen(50);
  EXPECT_TRUE(d.isVisible());
  // The coin is the line expected, because its group is first and the typing began in the cell
  // that had the focus on opening.
  EXPECT_EQ(Aantal("SELECT aantalbegindag FROM kassadagverslagregels WHERE dagverslagnummer = ? AND coupurenummer = ?",
                   {d.Verslag(), munt}),
            6);
  // Esc closes (a count being typed is undone first).
  test::Toets(QApplication::focusWidget(), Qt::Key_Escape);
  Pompen(50);
  // The first Esc may have done no more than undo an open editor; then a second one must close the
  // window. Once it is closed there may be no widget with focus to send a key to.
  if (d.isVisible())
    test::Toets(QApplication::focusWidget(), Qt::Key_Escape);
  Pompen(50);
  EXPECT_FALSE(d.isVisible()) << "Esc closes";
}

// The counterpart of the skip above: it runs only where that test was skipped, so the window is
// tried on a display either way.
TEST(DagverslagOpXServer, TheWindowOnARealDisplay) {
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    GTEST_SKIP() << "already on the X server";
  QString uitvoer;
  // Starts that one test by its full name, on SQLite only. The name has to follow when the test,
  // the fixture or the engine's suffix is renamed.
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/Dagverslag.TheWindowAsAUserMeetsIt/SQLite"), uitvoer), 0)
      << uitvoer.right(6000).toStdString();
  // The exit code is 0 as well when the test was skipped or no test had that name, so the line
  // saying that one test passed is needed too.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
}

// Without this the TEST_P tests above would not be run; it makes each of them a test per engine.
BREVANTO_ON_BOTH_ENGINES(Dagverslag);
