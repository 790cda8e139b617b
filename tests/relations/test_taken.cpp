// The tasks window on an administration of real size, on each engine: the
// caller's customer and date handed over explicitly, the new task and its
// defaults, the subject rule, the close rule, the clear commands that do not
// post, the jumps that are off while their window is open, and the window as
// the user sees and walks it.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "foundation/U_FormRunner.h"
#include "platform/ui/U_DBLookupEdit.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_LookupCombo.h"
#include "relations/D_Taken.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The rule trims both texts before it looks at them: spaces or a line break count as empty, and
// one filled text is enough to keep the task. A memo alone therefore gives true here, while the
// window itself still refuses to close on such a task.
TEST(TakenSluiten, AFreshTaskWithoutSubjectAndMemoIsDropped) {
  struct rGeval {
    const char* onderwerp;
    const char* memo;
    bool bewaard;
  };
  const rGeval gevallen[] = {
      {"", "", false}, {"   ", " \n ", false}, {"Bellen", "", true}, {"", "Terugbellen over de offerte", true}};
  for (const rGeval& g : gevallen)
    EXPECT_EQ(TaakBewaardBijSluiten(QString::fromUtf8(g.onderwerp), QString::fromUtf8(g.memo)), g.bewaard)
        << g.onderwerp << "|" << g.memo;
}

TEST(TakenPrioriteit, EachPriorityHasItsCaptionAndAThemePicture) {
  // The captions are gathered in the order of the list, so the comparison further down fixes both
  // their wording and their order. A failing picture prints the icon name of its own priority.
  QStringList captions;
  for (const rTaakPrioriteit& p : TaakPrioriteiten()) {
    captions << p.caption;
    EXPECT_FALSE(TaakPrioriteitIcoon(p.waarde).isNull()) << p.icoon.toStdString();
  }
  EXPECT_EQ(captions, (QStringList{"Laag", "Normaal", "Hoog", "Hoogst"}));
  // 7 belongs to none of the four priorities; an unknown value gives a null icon, not the picture
  // of another priority.
  EXPECT_TRUE(TaakPrioriteitIcoon(7).isNull());
}

// With the customers' tasks the generator makes: the window works among them.
constexpr test::rBenchGrootte kGrootte{.articles = 300, .customers = 3000, .salesLines = 600, .customerExtras = true};

// Each test starts with five known tasks among the generated ones: three of klant_, one of ander_
// and one without a customer. The tests find them by subject, so a changed subject here must be
// changed there too.
class TakenVenster : public test::TBenchAdministratieTest {
 protected:
  TakenVenster() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    ASSERT_NE(admin, nullptr);
    FormRunnerWaits() = {0, 0};
    VerwijderUitDB_OrdDialoogMaken();
    // With 3000 as the highest number, klant_ becomes 2989 and ander_ 2988. Both must exist as
    // customers, because tests read the name of the first and locate the second.
    klant_ = static_cast<int>(Aantal("SELECT MAX(Nummer) FROM Klanten")) - 11;
    ander_ = klant_ - 1;
    // The window must have a large table to choose from; with few tasks the check on one
    // customer's range would prove little.
    ASSERT_GT(Aantal("SELECT COUNT(*) FROM Taken"), 500);
    // This test's own tasks of these customers.
    Db().Execute("DELETE FROM Taken WHERE KlantNummer IN (?, ?)", {klant_, ander_});
    // Task 0 gets 1 March and priority 0, task 2 gets 3 March and priority 2. Subject, date and
    // priority rise together, so an ascending sort on any of the three gives the same order.
    for (int i = 0; i < 3; ++i)
      Db().Execute("INSERT INTO Taken (KlantNummer, Onderwerp, SignalerenVanaf, Prioriteit) VALUES (?, ?, ?, ?)",
                   {klant_, QStringLiteral("Klanttaak %1").arg(i), QDate(2026, 3, 1 + i), i});
    Db().Execute("INSERT INTO Taken (KlantNummer, Onderwerp) VALUES (?, 'Van een ander')", {ander_});
    Db().Execute("INSERT INTO Taken (Onderwerp) VALUES ('Zonder klant')");
    // The rows above went in by SQL, past the table component, which must read again before a
    // window opens on it.
    Dm().Taken_Table->Refresh();
  }
  // These pointers are shared by all tests and tell the tasks window which windows are open.
  // Emptying them here keeps a test that stopped halfway from leaving one pointing at a dialog
  // that is gone.
  void TearDown() override {
    LeveranciersDialoog = nullptr;
    KlantenDialoog = nullptr;
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  // Reads by SQL and not through the table component, so an edit that is still pending does not
  // show. The tests use that to tell a posted change from one that is only on the screen.
  qint64 Aantal(const QString& sql, const QList<TDbValue>& params = {}) {
    return Db().Execute(sql, params).Scalar().ToInt64();
  }
  // Walks only the rows the table's current range and order let through, and leaves the cursor at
  // the end. A caller that needs a certain record afterwards must locate it again.
  QStringList Onderwerpen(TMBTable& t) {
    QStringList uit;
    for (t.First(); !t.Eof(); t.Next())
      uit << t.FieldByName("Onderwerp").AsString();
    return uit;
  }
  int klant_ = -1;
  int ander_ = -1;
};

TEST_P(TakenVenster, TheCustomersTasksOnlyAndANewOneIsThatCustomers) {
  // The customers table shows another customer: the number handed over counts.
  ASSERT_TRUE(Dm().Klanten_Table->Locate("Nummer", {ander_}));
  const QString index = Dm().Taken_Table->IndexName();
  // The answer is registered before the window opens and runs while it is open; the checks below
  // TakenDialoogTonen run after it has closed. An ASSERT that fails in here leaves only the
  // lambda, so those later checks still run.
  scope->AnswerForm(QDialog::Accepted, [&](QDialog& venster) {
    auto& d = static_cast<class TTakenDialoog&>(venster);
    EXPECT_EQ(Onderwerpen(*d.Tabel()), (QStringList{"Klanttaak 0", "Klanttaak 1", "Klanttaak 2"}));
    d.Action_Bestand_NieuwExecute();
    ASSERT_EQ(d.Tabel()->State(), dsInsert);
    EXPECT_EQ(d.PageControl->currentWidget(), d.TabTaak);
    EXPECT_EQ(d.focusWidget(), d.edtOnderwerp);
    EXPECT_EQ(d.Tabel()->FieldByName("KlantNummer").AsInteger(), klant_);
    EXPECT_EQ(d.edtKlant->Sleutel().toInt(), klant_);
    EXPECT_EQ(d.edtKlant->Omschrijving(),
              Db().Execute("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = ?", {klant_}).Scalar().ToText())
        << "the customer's name, read by its number";
    // 1 is the value behind the caption Normaal, which the combo box must show for the same record
    // two lines on.
    EXPECT_EQ(d.Tabel()->FieldByName("Prioriteit").AsInteger(), 1);
    EXPECT_FALSE(d.Tabel()->FieldByName("Voltooid").AsBoolean());
    EXPECT_EQ(d.cbPrioriteit->currentText(), "Normaal");
    {
      // The priority's picture in the middle of its cell, not at its left.
      const int kolom = d.GridView->ColumnOfField(QStringLiteral("Prioriteit"));
      ASSERT_GE(kolom, 0);
      // The cell is painted by its own delegate on a separate image, so the result does not depend
      // on scrolling or on what lies over the window.
      QAbstractItemDelegate* tekenaar = d.GridView->itemDelegateForColumn(kolom);
      ASSERT_NE(tekenaar, nullptr);
      QImage cel(90, 24, QImage::Format_ARGB32);
      cel.fill(Qt::transparent);
      QStyleOptionViewItem optie;
      // initFrom also fills in the rectangle and state of the viewport, so both must be set after
      // it. In the other order the picture would be centred in the viewport's width and not in the
      // 90 pixels of the cell.
      optie.initFrom(d.GridView->viewport());
      optie.rect = cel.rect();
      optie.state = QStyle::State_Enabled;
      optie.decorationSize = QSize(16, 16);
      optie.widget = d.GridView;
      {
        // The inner block ends the painter before the pixels are read below.
        QPainter p(&cel);
        tekenaar->paint(&p, optie, d.GridView->model()->index(0, kolom));
      }
      // The limits start crossed, at 90 and -1, so a cell without a picture fails the check that
      // rechts is at least links. Pixel (0, 0) serves as background, which keeps a filled cell
      // from counting as picture.
      int links = cel.width(), rechts = -1;
      for (int x = 0; x < cel.width(); ++x)
        for (int y = 0; y < cel.height(); ++y)
          if (qAlpha(cel.pixel(x, y)) > 0 && cel.pixel(x, y) != cel.pixel(0, 0)) {
            links = std::min(links, x);
            rechts = std::max(rechts, x);
          }
      ASSERT_GE(rechts, links) << "a picture was drawn";
      // A 16 pixel picture in the middle runs from 37 to 52, with 44.5 as its centre against 45.
      // At the left edge it would run from 0 to 15, centre 7.5, and fail.
      EXPECT_NEAR((links + rechts) / 2.0, cel.width() / 2.0, 3.0) << links << ".." << rechts;
    }
    test::Typen(d.edtOnderwerp, "Offerte nabellen");
  });
  // An empty date asks for no new task; the number limits the window to this customer.
  TakenDialoogTonen(QDate(), klant_);
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Taken WHERE KlantNummer = ? AND Onderwerp = 'Offerte nabellen'", {klant_}), 1)
      << "closing posted the task";
  EXPECT_EQ(Dm().Taken_Table->IndexName(), index) << "the table got its order back";
  EXPECT_EQ(Dm().Taken_Table->State(), dsBrowse);
  EXPECT_TRUE(Dm().Taken_Table->Locate("Onderwerp", {QStringLiteral("Van een ander")})) << "and no range";
}

TEST_P(TakenVenster, ANewTaskOnTheCallersDayLeavesNoRowWhenClosedUntouched) {
  // Counted over the whole table, so a row left behind under any customer or date would show.
  const qint64 voor = Aantal("SELECT COUNT(*) FROM Taken");
  const QDate dag(2026, 5, 14);
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& venster) {
    auto& d = static_cast<class TTakenDialoog&>(venster);
    ASSERT_EQ(d.Tabel()->State(), dsInsert);
    EXPECT_EQ(d.Tabel()->FieldByName("SignalerenVanaf").AsDate(), dag);
    EXPECT_EQ(d.edtDatum->date(), dag);
    // The flag is shared and outlives the window. If it stayed set, the second opening below,
    // without a date, would start a new task as well.
    EXPECT_FALSE(TakenDialoog_NieuweTaak) << "the request is used once";
  });
  TakenDialoogTonen(dag);
  // The date filled in by the window does not count as content: subject and memo are both empty,
  // so the task is dropped.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Taken"), voor);
  // Without a date the window starts no task.
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& venster) {
    EXPECT_EQ(static_cast<class TTakenDialoog&>(venster).Tabel()->State(), dsBrowse);
  });
  TakenDialoogTonen(QDate());
}

TEST_P(TakenVenster, ASubjectOfSpacesIsRefusedAndTheWindowStays) {
  class TTakenDialoog d(nullptr);
  d.show();
  d.Action_Bestand_NieuwExecute();
  test::Typen(d.edtOnderwerp, "   ");
  d.memMemo->setPlainText("De klant wil een tweede levering");
  // The answer to the message must be ready before the click, because closing runs into the
  // message at once. The memo keeps the task from being dropped silently, and the blank subject
  // keeps it from being posted.
  scope->AnswerButton(100);
  d.btnSluiten->click();
  EXPECT_TRUE(d.isVisible()) << "a memo without subject keeps the window";
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"5029"});
  EXPECT_EQ(d.Tabel()->State(), dsInsert);
  // 51 characters: the field keeps 50.
  d.edtOnderwerp->clear();
  test::Typen(d.edtOnderwerp, QString(51, QLatin1Char('o')));
  EXPECT_EQ(d.edtOnderwerp->text().size(), 50);
  d.btnSluiten->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Taken WHERE Onderwerp = ?", {QString(50, QLatin1Char('o'))}), 1);
}

TEST_P(TakenVenster, TheClearCommandsEmptyTheirFieldWithoutPosting) {
  Db().Execute(
      "UPDATE Taken SET Voltooid = TRUE, DatumVoltooid = ?, LeverancierNummer = 3, WerknemerNummer = 1 "
      "WHERE Onderwerp = 'Zonder klant'",
      {QDate(2026, 4, 2)});
  Dm().Taken_Table->Refresh();
  // Opened without a customer number, the window also reaches the task that has no customer.
  class TTakenDialoog d(nullptr);
  d.show();
  ASSERT_TRUE(d.Tabel()->Locate("Onderwerp", {QStringLiteral("Zonder klant")}));
  // trigger() does nothing on a disabled action, so these steps also prove that the commands are
  // available on this record.
  d.Action_Bewerken_VoltooidopVerwijderen->trigger();
  EXPECT_EQ(d.Tabel()->State(), dsEdit);
  EXPECT_TRUE(d.Tabel()->FieldByName("DatumVoltooid").IsNull());
  EXPECT_TRUE(d.Tabel()->FieldByName("Voltooid").AsBoolean()) << "clearing the date leaves the mark";
  EXPECT_TRUE(d.chkVoltooid->isChecked());
  d.Action_Bewerken_LeverancierVerwijderen->trigger();
  d.Action_Bewerken_WerknemerVerwijderen->trigger();
  EXPECT_FALSE(d.edtLeverancier->Sleutel().isValid());
  EXPECT_FALSE(d.edtWerknemer->Sleutel().isValid());
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Taken WHERE Onderwerp = 'Zonder klant' AND DatumVoltooid IS NOT NULL AND "
                   "LeverancierNummer = 3 AND WerknemerNummer = 1"),
            1)
      << "nothing posted";
  // One undo cancels the whole pending edit, so the date and the supplier come back together.
  d.Action_Bewerken_OngedaanMakenExecute();
  EXPECT_EQ(d.Tabel()->FieldByName("DatumVoltooid").AsDate(), QDate(2026, 4, 2));
  EXPECT_EQ(d.edtLeverancier->Sleutel().toInt(), 3);
  d.Action_Bewerken_DatumVerwijderen->trigger();
  d.btnSluiten->click();
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Taken WHERE Onderwerp = 'Zonder klant' AND SignalerenVanaf IS NULL"), 1)
      << "closing posts the edit";
}

TEST_P(TakenVenster, AJumpIsOffWhileItsWindowIsOpen) {
  Db().Execute(
      "UPDATE Taken SET LeverancierNummer = (SELECT MIN(Nummer) FROM Leveranciers) WHERE Onderwerp = "
      "'Klanttaak 1'");
  Dm().Taken_Table->Refresh();
  class TTakenDialoog d(nullptr);
  d.show();
  ASSERT_TRUE(d.Tabel()->Locate("Onderwerp", {QStringLiteral("Klanttaak 1")}));
  EXPECT_TRUE(d.Action_Bewerken_Klanten->isEnabled());
  EXPECT_TRUE(d.Action_Bewerken_Leveranciers->isEnabled());
  EXPECT_FALSE(d.Action_Bewerken_Werknemers->isEnabled()) << "no employee on the task";
  // A bare dialog that is never shown is enough: the jumps go by the pointer being set.
  QDialog open;
  LeveranciersDialoog = &open;
  KlantenDialoog = &open;
  // The actions are brought up to date when the record changes. Stepping away and back forces that
  // and ends on Klanttaak 1 again, whose supplier is needed below.
  d.Tabel()->Next();
  d.Tabel()->Prior();
  EXPECT_FALSE(d.Action_Bewerken_Klanten->isEnabled());
  EXPECT_FALSE(d.Action_Bewerken_Leveranciers->isEnabled());
  EXPECT_FALSE(d.btnLeveranciers->isEnabled());
  LeveranciersDialoog = nullptr;
  KlantenDialoog = nullptr;
  // The suppliers window opens on the task's supplier.
  const int leverancier = d.Tabel()->FieldByName("LeverancierNummer").AsInteger();
  scope->AnswerForm(QDialog::Rejected, [&](QDialog&) {
    EXPECT_EQ(Dm().Leveranciers_Table->FieldByName("Nummer").AsInteger(), leverancier);
  });
  // Both pointers are empty again by now, as the jump has to open the real window.
  d.Action_Bewerken_LeveranciersExecute();
  EXPECT_EQ(scope->Forms(), QStringList{"LeveranciersDialoog"});
  d.reject();
}

TEST_P(TakenVenster, HoursAndDistanceTakeOnlyNumbers) {
  class TTakenDialoog d(nullptr);
  d.show();
  ASSERT_TRUE(d.Tabel()->Locate("Onderwerp", {QStringLiteral("Zonder klant")}));
  // The fields lie on this page, and a widget on a hidden page cannot take the focus.
  d.PageControl->setCurrentWidget(d.TabStatus);
  d.edtUren->setFocus();
  // The letter is dropped and the point kept, so four key presses leave 2.5.
  test::Typen(d.edtUren, "2x.5");
  EXPECT_EQ(d.edtUren->text(), "2.5");
  d.edtReisafstand->setFocus();
  test::Typen(d.edtReisafstand, "1a2");
  EXPECT_EQ(d.edtReisafstand->text(), "12");
  d.btnSluiten->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Taken WHERE Onderwerp = 'Zonder klant' AND TotaalUrenWerk = 2.5 AND "
                   "ReisAfstand = 12"),
            1);
}

TEST_P(TakenVenster, TheCustomerIsChosenByTypingItsNameAPageAtATime) {
  class TTakenDialoog d(nullptr);
  d.show();
  d.Action_Bestand_NieuwExecute();
  ASSERT_EQ(d.Tabel()->State(), dsInsert);
  const QString naam = Db().Execute("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = ?", {klant_}).Scalar().ToText();
  ASSERT_GE(naam.size(), 3);
  // Three letters in lower case must find the name whatever its capitals. setText does not count
  // as typing for Qt, which sends no textEdited for it; the search is started by hand.
  d.edtKlant->Edit()->setText(naam.left(3).toLower());
  d.edtKlant->Zoeken();
  ASSERT_GT(d.edtKlant->LijstRijen(), 0);
  // The bound follows the page and not the number of matches: with a page of 20 rows, at most 40
  // may be read out of the 3000 customers.
  EXPECT_LE(d.edtKlant->GelezenRijen(), 2 * d.edtKlant->PaginaGrootte()) << "the list read more than it shows";
  // The first row may be another customer with the same three letters, so the checks below go by
  // this key and not by klant_.
  const QVariant gekozen = d.edtKlant->LijstSleutel(0);
  d.edtKlant->Kiezen(0);
  EXPECT_EQ(d.Tabel()->FieldByName("KlantNummer").AsInteger(), gekozen.toInt());
  EXPECT_TRUE(d.edtKlant->Omschrijving().startsWith(naam.left(3), Qt::CaseInsensitive));
  d.edtOnderwerp->setFocus();
  test::Typen(d.edtOnderwerp, "Gekozen klant");
  d.btnSluiten->click();
  EXPECT_EQ(
      Aantal("SELECT COUNT(*) FROM Taken WHERE Onderwerp = 'Gekozen klant' AND KlantNummer = ?", {gekozen.toInt()}), 1);
}

TEST_P(TakenVenster, DeleteAsksFirst) {
  class TTakenDialoog d(nullptr);
  d.show();
  ASSERT_TRUE(d.Tabel()->Locate("Onderwerp", {QStringLiteral("Van een ander")}));
  test::VerwijderVraagBeantwoorden(*scope, false);
  d.Action_Bestand_VerwijderenExecute();
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Taken WHERE Onderwerp = 'Van een ander'"), 1);
  // After the refusal the record is still the current one, so the second delete meets the same
  // task without a new search.
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.Action_Bestand_VerwijderenExecute();
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Taken WHERE Onderwerp = 'Van een ander'"), 0);
  d.reject();
}

// This runs the tests of TakenVenster on both engines. TakenBeeld derives from the fixture but
// does not repeat them, as tests belong to the suite named in TEST_P.
INSTANTIATE_TEST_SUITE_P(Engines, TakenVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- as the user sees it ----------------------------------------------------------------

class TakenBeeld : public TakenVenster {};

TEST_P(TakenBeeld, HowItLooks) {
  class TTakenDialoog d(nullptr, klant_);
  // The picture names here and below must match the list handed to OpXvfbHerhalen at the end.
  test::Bekijken(d, "taken");
  d.PageControl->setCurrentWidget(d.TabStatus);
  test::Bekijken(d, "taken-status");
  d.reject();
}

TEST_P(TakenBeeld, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  class TTakenDialoog d(nullptr, klant_);
  d.show();
  d.activateWindow();
  // The window manager activates a window in its own time, and the key presses go to whichever
  // window is active.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  // frameGeometry includes the border and title bar, so the whole window must fit a screen of 1024
  // by 768.
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
  EXPECT_EQ(QApplication::focusWidget(), d.GridView) << test::FocusNaam();
  test::XToetsen({"key", "ctrl+n"});
  ASSERT_EQ(d.Tabel()->State(), dsInsert);
  EXPECT_EQ(QApplication::focusWidget(), d.edtOnderwerp) << test::FocusNaam();
  test::XToetsen({"type", "Monsters sturen"});
  // Enter presses no button.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  test::XToetsen({"key", "Tab"});
  EXPECT_EQ(QApplication::focusWidget(), d.cbType) << test::FocusNaam();
  // Esc closes, posting the task.
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
  // The new task carries the number given to the constructor, without a customer having been
  // chosen by hand.
  EXPECT_EQ(Aantal("SELECT COUNT(*) FROM Taken WHERE KlantNummer = ? AND Onderwerp = 'Monsters sturen'", {klant_}), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, TakenBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(TakenBeeldOpX, TheSameWindowOnXvfbWithOpenbox) {
  // The filter takes its prefix from the instantiation above, so renaming that would leave it
  // without a match. This test falls outside the filter and so does not start itself again.
  test::OpXvfbHerhalen("Engines/TakenBeeld.*", {"taken", "taken-status"});
}

}  // namespace
}  // namespace brevanto
