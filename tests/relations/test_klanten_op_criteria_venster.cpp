// The customer query's window on an administration of real size: what it
// shows first, the search with its caption, accepting with Enter, the
// relation-label marks, the customer filter and the CSV export read back by
// a spreadsheet program.
#include "relations/D_KlantenOpCriteriaZoeken.h"

#include "relations/D_DymoWizard.h"
#include "relations/D_SjabloonGebruiken.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_DbPagedQuery.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestLibreOffice.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Besides the size itself, the tests use customer numbers such as 25, 1234 and 2999 and expect
// some searches to find over a thousand, so a smaller administration would break them.
constexpr test::rBenchGrootte kGrootte{.customers = 3000, .customerExtras = true};

// Fixture around the real window. A test opens it, sets its fields and presses its buttons, then
// checks what that did to the data module the window shares with the test, to the tables, or to
// the forms and files that scope answers in place of a user.
class KlantenOpCriteriaVenster : public test::TBenchAdministratieTest {
 protected:
  KlantenOpCriteriaVenster() : TBenchAdministratieTest(kGrootte) {}
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  // Reads the number on the current row of the shared customer table, which is how a test sees
  // where the window has put it.
  int HuidigeKlant() { return Dm().Klanten_Table->FieldByName(QStringLiteral("Nummer")).AsInteger(); }
  // The window shown (offscreen), on the postcode range 1000 to 5999 when
  // asked.
  std::unique_ptr<TKlantenOpCriteriaZoekenVenster> Venster(bool zoeken) {
    auto v = std::make_unique<TKlantenOpCriteriaZoekenVenster>();
    v->show();
    // Lets the events of showing the window be handled before its fields are used.
    QApplication::processEvents();
    if (zoeken) {
      // The tick comes first, because the two bounds are disabled until it is set.
      v->CheckBox_Postcode->setChecked(true);
      v->Edit_PostcodeVan->setText(QStringLiteral("1000"));
      v->Edit_PostcodeTot->setText(QStringLiteral("5999"));
      // The search has finished when click returns, so callers can read Resultaat() straight away.
      v->Button_Zoeken->click();
    }
    return v;
  }
  // Reads the marks from the table itself and not through the customer dataset, which could still
  // show older values.
  QSet<int> Gemarkeerd() {
    QSet<int> s;
    for (const auto& r : Db().Execute(QStringLiteral("SELECT Nummer FROM Klanten WHERE Geselecteerd = ?"), {true}).rows)
      s << static_cast<int>(r[0].ToInt64());
    return s;
  }
};

TEST_P(KlantenOpCriteriaVenster, ShowsTheCurrentCustomerThenTheSearchAndAcceptsWithEnter) {
  // The window starts on the customer that is current when it opens, so the position has to be set
  // before it is made.
  ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {25}));
  auto v = Venster(false);
  EXPECT_EQ(v->Resultaat(), QList<int>{25});
  EXPECT_EQ(v->GroupBox_Resultaat->title(), QStringLiteral("Resultaat - 1"));
  ASSERT_EQ(v->CheckListBox_Criteria->count(), 20);
  for (int i = 0; i < v->CheckListBox_Criteria->count(); ++i)
    EXPECT_EQ(v->CheckListBox_Criteria->item(i)->checkState(), Qt::Unchecked);
  // The fields of a condition follow its check box.
  EXPECT_FALSE(v->Edit_PostcodeVan->isEnabled());
  v->CheckBox_Postcode->setChecked(true);
  EXPECT_TRUE(v->Edit_PostcodeVan->isEnabled());
  EXPECT_FALSE(v->CheckBox_Multishop->isEnabled());
  v->CheckBox_Verkoophandeling->setChecked(true);
  EXPECT_TRUE(v->CheckBox_Multishop->isEnabled());
  // Taken off again, as it would otherwise limit the search below to customers with sales.
  v->CheckBox_Verkoophandeling->setChecked(false);

  v->Edit_PostcodeVan->setText(QStringLiteral("1000"));
  v->Edit_PostcodeTot->setText(QStringLiteral("1999"));
  v->Button_Zoeken->click();
  // Vraag() gives the question as the fields now stand. Running it apart from the window shows
  // that the window adds or loses nothing.
  const QList<int> verwacht = KlantenOpCriteriaNummers(Db(), v->Vraag());
  // More than a hundred also makes it certain that the second entry, read further down, exists.
  ASSERT_GT(verwacht.size(), 100);
  EXPECT_EQ(v->Resultaat(), verwacht);
  EXPECT_EQ(v->GroupBox_Resultaat->title(), QStringLiteral("Resultaat - %1").arg(verwacht.size()));
  EXPECT_FALSE(v->ProgressBar->isVisible()) << "the progress bar goes when the search is done";
  // The list shows the customers found, from the first by number.
  TMBPagedQuery* q = v->ResultaatQuery();
  ASSERT_NE(q, nullptr);
  ASSERT_TRUE(q->Active());
  EXPECT_EQ(q->FieldByName(QStringLiteral("Nummer")).AsInteger(), verwacht.front());
  // Moves to the second row, so that accepting can be told apart from simply taking the first
  // customer found.
  q->Next();
  const int tweede = q->FieldByName(QStringLiteral("Nummer")).AsInteger();
  EXPECT_EQ(tweede, verwacht[1]);
  EXPECT_TRUE(v->Grid_Resultaat->ColumnVisible(QStringLiteral("Bedrijfsnaam")));
  // The column exists in the result but starts out hidden.
  EXPECT_FALSE(v->Grid_Resultaat->ColumnVisible(QStringLiteral("Postcode")));

  // Enter in the grid accepts and puts the customer list on that customer.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key at once and leaves the event with the caller, so it may live on the
  // stack and the outcome can be read on the next line.
  QApplication::sendEvent(v->Grid_Resultaat, &enter);
  EXPECT_EQ(v->result(), QDialog::Accepted);
  EXPECT_EQ(HuidigeKlant(), tweede);
  EXPECT_FALSE(v->Gefilterd);
}

// The window must go by its own result and not by wherever the customer table happens to stand.
TEST_P(KlantenOpCriteriaVenster, AcceptingAtOnceStaysOnTheCurrentCustomer) {
  ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {1234}));
  auto v = Venster(false);
  // Moves the table away after the window has opened. Only accepting can bring it back to 1234.
  Dm().Klanten_Table->First();
  v->Button_Accepteren->click();
  EXPECT_EQ(v->result(), QDialog::Accepted);
  EXPECT_EQ(HuidigeKlant(), 1234);
}

TEST_P(KlantenOpCriteriaVenster, RelationLabelsMarkExactlyTheCustomersFound) {
  // Marks of an earlier run, inside and outside the coming result.
  Db().Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ? WHERE Nummer IN (1, 2, 3, 2999)"), {true});
  auto v = Venster(true);
  const QList<int> gevonden = v->Resultaat();
  // Enough numbers that the marking cannot be done in one chunk; a mistake at the seam between
  // chunks would show in the comparison of the sets.
  ASSERT_GT(gevonden.size(), 1000) << "more than two chunks of numbers";
  // The count is taken beforehand and compared as a difference, since earlier calls may have been
  // counted too.
  const int voor = NotBuiltYetCalls("TAfdrukkenRelatieLabelsDialoog");
  v->Relatielabels();
  // Comparing whole sets covers both sides: every customer found is marked, and an earlier mark
  // outside the result is gone.
  EXPECT_EQ(Gemarkeerd(), QSet<int>(gevonden.begin(), gevonden.end()));
  // The labels window follows (it says so while it is not there).
  EXPECT_EQ(NotBuiltYetCalls("TAfdrukkenRelatieLabelsDialoog"), voor + 1);
  // The customer list sees the marks and stands on its first row.
  Dm().Klanten_Table->First();
  const int eerste = HuidigeKlant();
  // Reads the mark through the dataset this time, which must have picked up the change made in the
  // table.
  EXPECT_EQ(Dm().Klanten_Table->FieldByName(QStringLiteral("Geselecteerd")).AsBoolean(), gevonden.contains(eerste));
}

// The filter works on the shared customer table, so it outlives the window's closing and has to be
// looked for there.
TEST_P(KlantenOpCriteriaVenster, FilterLeavesOnlyTheCustomersFoundInTheList) {
  auto v = Venster(false);
  v->CheckListBox_Criteria->item(0)->setCheckState(Qt::Checked);
  v->Button_Zoeken->click();
  const QList<int> gevonden = v->Resultaat();
  ASSERT_FALSE(gevonden.isEmpty());
  v->Button_Filteren->click();
  EXPECT_TRUE(v->Gefilterd);
  EXPECT_EQ(v->result(), QDialog::Accepted);
  TMBTable& k = *Dm().Klanten_Table;
  EXPECT_TRUE(k.Filtered());
  // The filter type records which of the customer filters is on, beside the plain fact that one
  // is.
  EXPECT_EQ(Dm().KlantenFilterType, kftCriteria);
  QList<int> getoond;
  for (k.First(); !k.Eof(); k.Next())
    getoond << k.FieldByName(QStringLiteral("Nummer")).AsInteger();
  // The customer list has its own order while the result runs by number, so the numbers are sorted
  // before they are compared.
  std::sort(getoond.begin(), getoond.end());
  EXPECT_EQ(getoond, gevonden);
}

// Both buttons open another form. It is answered with a callback that copies what the form was
// given and then cancels it, so nothing is printed or sent.
TEST_P(KlantenOpCriteriaVenster, DymoLabelsAndLettersGoToTheCustomersFound) {
  auto v = Venster(false);
  v->CheckListBox_Criteria->item(1)->setCheckState(Qt::Checked);
  v->Button_Zoeken->click();
  const QList<int> gevonden = v->Resultaat();
  ASSERT_GT(gevonden.size(), 10);
  QStringList adressen;
  // Starts on a value other than the expected one, so the test fails if the form never opens.
  tLabelTypes soort = ltArticle;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& f) {
    // A cast to a reference throws when another kind of form appears, so a wrong window cannot
    // pass unnoticed.
    auto& w = dynamic_cast<TDymoWizardVenster&>(f);
    adressen = w.Adressen();
    soort = w.LabelType;
  });
  v->Button_Dymo->click();
  EXPECT_EQ(soort, ltAddress);
  // One address for each customer; the check also guards the reading of the first one below.
  ASSERT_EQ(adressen.size(), gevonden.size());
  // One label per customer, in the result's order, ending in its place.
  const auto eerste =
      Db().Execute(QStringLiteral("SELECT Plaats FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND "
                                  "Adrestype = 'P' AND Volgorde = 1"),
                   {gevonden.front()});
  ASSERT_EQ(eerste.rows.size(), 1u);
  EXPECT_TRUE(adressen.front().contains(QLatin1Char('\r')));
  // The space before the place belongs to the check: the place must follow something on its line.
  EXPECT_TRUE(adressen.front().contains(QLatin1Char(' ') + eerste.Scalar().ToText())) << adressen.front().toStdString();

  QStringList lijst;
  tMailSjablonen sjabloon = msLeveranciers;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& f) {
    auto& w = dynamic_cast<TSjabloonGebruikenVenster&>(f);
    lijst = w.SelectieLijst;
    sjabloon = w.TypeSjabloon;
  });
  // The callback fills lijst and sjabloon by reference while click is running, so both can be read
  // directly after it.
  v->Button_Correspondentie->click();
  EXPECT_EQ(sjabloon, msKlanten);
  ASSERT_EQ(lijst.size(), gevonden.size());
  // The letters receive customer numbers as text. The first and the last together show that the
  // order of the result was kept.
  EXPECT_EQ(lijst.front(), QString::number(gevonden.front()));
  EXPECT_EQ(lijst.back(), QString::number(gevonden.back()));
}

TEST_P(KlantenOpCriteriaVenster, ExportIsUtf8CsvThatASpreadsheetReadsCellByCell) {
  // One customer gets everything a CSV writer can trip over: the separator, quotes, a value that
  // looks like a formula, a line break and letters outside Latin-1.
  Db().Execute(QStringLiteral("UPDATE Klanten SET Bedrijfsnaam = ?, Contactpersoon = ?, Plaats = ? WHERE Nummer = ?"),
               {QStringLiteral("A;B \"de\" C"), QStringLiteral("=1+1"), QString::fromUtf8("Łódź\nčeská"), 1});
  // Puts customer 1 inside the range 1000 to 5999 that Venster(true) searches, so it has to be
  // written before the window is opened.
  Db().Execute(QStringLiteral("UPDATE Klanten SET Postcode = '1000 AA' WHERE Nummer = 1"));
  auto v = Venster(true);
  ASSERT_TRUE(v->Resultaat().contains(1));
  const QString bestand = map.filePath(QStringLiteral("klanten.csv"));
  // The file name must be waiting before the export starts, because the save window is answered
  // within that call.
  scope->AnswerFileDialog({bestand});
  ASSERT_TRUE(v->Exporteren(false));
  QFile f(bestand);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray inhoud = f.readAll();
  // These three bytes are the UTF-8 byte order mark, by which a spreadsheet program can recognise
  // the encoding.
  EXPECT_TRUE(inhoud.startsWith("\xef\xbb\xbf"));
  // A value with a separator or a quote is put in quotes and its own quotes are doubled; the
  // customer number after it stays bare.
  EXPECT_TRUE(inhoud.contains("\"A;B \"\"de\"\" C\";1;")) << inhoud.left(300).toStdString();
  // A clean value stays as it is, a leading "=" too; a line break is quoted.
  EXPECT_TRUE(inhoud.contains(";=1+1;"));
  EXPECT_TRUE(inhoud.contains(QString::fromUtf8(";\"Łódź\nčeská\";").toUtf8()));

  // A spreadsheet program reads the first row back with "A;B" in one cell.
  test::TLibreOffice lo;
  // Without LibreOffice only this part is skipped; the checks on the bytes above have been made by
  // then.
  if (lo.Ready()) {
    // The file is read with character 59, the semicolon, as separator and written again with 9,
    // the tab. A semicolon inside a cell therefore cannot be taken for a border when the line is
    // split below.
    const QString tekst = lo.Convert(bestand, QStringLiteral("csv:Text - txt - csv (StarCalc):9,34,76,1"),
                                     QStringLiteral("Text - txt - csv (StarCalc):59,34,76,1"));
    ASSERT_FALSE(tekst.isEmpty()) << lo.Log().toStdString();
    QFile uit(tekst);
    ASSERT_TRUE(uit.open(QIODevice::ReadOnly));
    // The first row holds a line break of its own in Plaats, so the cut can fall inside that row.
    // Only its first two cells are compared.
    const QString eerste = QString::fromUtf8(uit.readAll()).section(QLatin1Char('\n'), 0, 0);
    const QStringList cellen = eerste.split(QLatin1Char('\t'));
    ASSERT_GE(cellen.size(), 8) << eerste.toStdString();
    EXPECT_EQ(cellen[0], QStringLiteral("A;B \"de\" C"));
    EXPECT_EQ(cellen[1], QStringLiteral("1"));
  }

  // The contact persons: one line per contact of the customers found.
  const QString contacten = map.filePath(QStringLiteral("contacten.csv"));
  scope->AnswerFileDialog({contacten});
  ASSERT_TRUE(v->Exporteren(true));
  const auto q = ContactpersonenOpCriteriaSql(v->Vraag());
  QFile c(contacten);
  ASSERT_TRUE(c.open(QIODevice::ReadOnly));
  const QByteArray regels = c.readAll();
  // One line end for each contact and no more, so the file has no heading line. The single line
  // feed inside a value is not counted, as it has no carriage return before it.
  EXPECT_EQ(static_cast<size_t>(regels.count("\r\n")), Db().Execute(q.sql, q.waarden).rows.size());

  // A cancelled save window writes nothing; a folder that cannot be written
  // says so.
  scope->CancelFileDialog();
  EXPECT_FALSE(v->Exporteren(false));
  QDir(map.path()).mkdir(QStringLiteral("alleenlezen"));
  const QString ro = map.filePath(QStringLiteral("alleenlezen"));
  // The folder can still be entered and read but no file can be made in it, so the export fails on
  // opening its file.
  QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  scope->AnswerFileDialog({ro + QStringLiteral("/x.csv")});
  // The failure brings up a message, and its answer must be ready before the export is called.
  scope->AnswerButton(1);
  EXPECT_FALSE(v->Exporteren(false));
  EXPECT_TRUE(scope->Shown(32110));
  EXPECT_FALSE(QFile::exists(ro + QStringLiteral("/x.csv")));
  // Write permission returns only after the checks; given back earlier, it would let the export
  // succeed.
  QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_P(KlantenOpCriteriaVenster, LooksWholeAndWalksWithTheKeyboard) {
  auto v = Venster(false);
  test::Bekijken(*v, "klanten-op-criteria");
  // Enter accepts wherever no other control takes the key. Zoeken has autoDefault off, so it does
  // not become the default button by receiving the focus.
  EXPECT_TRUE(v->Button_Accepteren->isDefault());
  EXPECT_FALSE(v->Button_Zoeken->autoDefault());
  // Real focus and key presses need an X server. On any other platform the test ends after the
  // checks above.
  if (test::OpXServer()) {
    // The criteria take the first focus; Tab goes on to the choice of "En";
    // Esc closes as cancelled.
    v->activateWindow();
    // The activation has to be handled before the name of the focused control means anything.
    QApplication::processEvents();
    EXPECT_EQ(test::FocusNaam(), "CheckListBox_Criteria");
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(test::FocusNaam(), "RadioButton_En");
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(v->result(), QDialog::Rejected);
  }
}

// The test below picks its case by the prefix Engines and the engine's name at the end, so
// renaming either here means changing the pattern there.
INSTANTIATE_TEST_SUITE_P(Engines, KlantenOpCriteriaVenster, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

TEST(KlantenOpCriteriaVensterOpX, TheWindowOnXvfbWithOpenbox) {
  // Runs the SQLite case of LooksWholeAndWalksWithTheKeyboard again under Xvfb, where its keyboard
  // part can take place. The name in braces is the one that test hands to Bekijken, so the two
  // must stay equal.
  test::OpXvfbHerhalen("Engines/KlantenOpCriteriaVenster.LooksWhole*/SQLite", {"klanten-op-criteria"});
}

}  // namespace
}  // namespace brevanto
