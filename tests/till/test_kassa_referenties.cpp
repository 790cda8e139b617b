// The tills, the till payment forms and the standard denominations on the
// reference-list window, on both engines through the data module's tables:
// what each shows, the card-payment controls following the link setting,
// the order a new row gets, denominations stored at once and moved.
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "till/D_KassaReferenties.h"
#include "till/D_Wisselgeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

// Keeps at most one reference-list window open at a time, in venster, on the tables of the base
// fixture's data module. Tests work through the window or through Dm(), then read back what was
// stored with SQL through Rijen().
class KassaReferentie : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
    // Closed up front, so a table that was already active cannot hide a window that fails to open
    // its own; the denominations test checks Active() for this. A name that Component() does not
    // find is passed over.
    for (const char* t : {"Kassas_Table", "Kassabetalingen_Table", "Standaardcoupures_Table"})
      if (TDataSet* ds = Dm().Component(t); ds && ds->Active())
        ds->Close();
  }
  void TearDown() override {
    venster.reset();
    test::TDataModTest::TearDown();
  }
  template <class TVenster>
  TVenster& Open() {
    // Without this reset, make_unique would build the new window before the assignment destroyed
    // the old one, and two would share the tables for a moment. A reference from an earlier Open()
    // dangles from here on.
    venster.reset();
    venster = std::make_unique<TVenster>(nullptr);
    venster->show();
    QApplication::processEvents();
    return static_cast<TVenster&>(*venster);
  }
  void PinKoppeling(int waarde) { InstellingNrOpslaanInt(tInstellingNr::POS_PIN_Connection, QString(), waarde); }
  QList<QStringList> Rijen(const QString& sql) {
    QList<QStringList> uit;
    for (const TDbRow& r : Db().Execute(sql).rows) {
      QStringList rij;
      for (const TDbValue& v : r)
        rij << (v.IsNull() ? QStringLiteral("<null>") : v.ToText());
      uit << rij;
    }
    return uit;
  }
  static void Typ(QLineEdit* e, const QString& tekst) {
    e->setFocus();
    test::Typen(e, tekst);
  }

  std::unique_ptr<TReferentielijstDialoog> venster;
};

}  // namespace

TEST_P(KassaReferentie, TillsShowTheCardPaymentLoginOnlyWithTheWebLink) {
  // Kassa 2 goes in first, so finding Kassa 1 on the first row below shows sorting by name and not
  // the order of insertion.
  Db().Execute(
      "INSERT INTO Kassas (Omschrijving, pin_login, pin_sid) VALUES ('Kassa 2', 'l2', 's2'), ('Kassa 1', "
      "'l1', 's1')");
  for (int koppeling : {0, 1}) {
    SCOPED_TRACE(koppeling);
    PinKoppeling(koppeling);
    auto& d = Open<TKassasDialoog>();
    EXPECT_EQ(d.windowTitle(), "Kassa's");
    EXPECT_EQ(d.grpPin->isVisible(), koppeling == 1);
    EXPECT_TRUE(d.GridView()->ColumnVisible("Omschrijving"));
    EXPECT_FALSE(d.GridView()->ColumnVisible("pin_login")) << "the credentials are not listed";
    EXPECT_FALSE(d.GridView()->ColumnVisible("pin_sid"));
    EXPECT_NE(d.GridView()->SearchPanel(), nullptr);
    EXPECT_TRUE(d.GridView()->SearchPanel()->isVisible());
    Dm().Kassas_Table->First();
    EXPECT_EQ(d.edtOmschrijving->text(), "Kassa 1") << "listed by name";
  }
  auto& d = Open<TKassasDialoog>();
  d.Nieuw();
  EXPECT_EQ(d.focusWidget(), d.edtOmschrijving);
  Typ(d.edtOmschrijving, "Kassa 3");
  // The < and & must come back as typed, neither escaped nor dropped.
  Typ(d.edtPinLogin, "a<b&c");
  Typ(d.edtPinSid, "sid9");
  d.reject();  // closing posts the pending edit
  EXPECT_EQ(Rijen("SELECT pin_login, pin_sid FROM Kassas WHERE Omschrijving = 'Kassa 3'"),
            QList<QStringList>({{"a<b&c", "sid9"}}));
}

TEST_P(KassaReferentie, PaymentFormsGetTheNextPlaceAndTheCardBoxFollowsTheLink) {
  PinKoppeling(0);
  auto& d = Open<TKassabetalingenDialoog>();
  EXPECT_EQ(d.windowTitle(), "Kassabetalingsvormen");
  EXPECT_FALSE(d.chkPin->isVisible()) << "no card payment link";
  EXPECT_FALSE(d.GridView()->ColumnVisible("pin"));
  // No place is typed, so the 1 and 2 read back below were filled in for the new rows.
  for (const char* naam : {"Contant", "Pin"}) {
    d.Nieuw();
    Typ(d.edtOmschrijving, naam);
    ASSERT_TRUE(d.Bewaren());
  }
  EXPECT_EQ(Rijen("SELECT Omschrijving, Volgorde FROM kassabetalingen ORDER BY Volgorde"),
            QList<QStringList>({{"Contant", "1"}, {"Pin", "2"}}))
      << "the first form in an empty table gets 1, the next 2";
  PinKoppeling(1);
  auto& e = Open<TKassabetalingenDialoog>();
  EXPECT_TRUE(e.chkPin->isVisible());
  // Pin has place 2 and is the last row; had the click landed on Contant, the query below would
  // return that name.
  Dm().Kassabetalingen_Table->Last();
  e.chkPin->click();
  ASSERT_TRUE(e.Bewaren());
  EXPECT_EQ(Rijen("SELECT Omschrijving FROM kassabetalingen WHERE pin = TRUE"), QList<QStringList>({{"Pin"}}));
  // An empty place is refused by the table and the row stays in edit.
  e.Nieuw();
  Typ(e.edtOmschrijving, "Cadeaubon");
  // Cleared after the name is typed: Nieuw() has already filled in a place, and the refusal must
  // come from the missing place alone.
  Dm().Kassabetalingen_Table->FieldByName("Volgorde").Clear();
  scope->AnswerButton(100);
  EXPECT_FALSE(e.Bewaren());
  EXPECT_EQ(Dm().Kassabetalingen_Table->State(), dsInsert);
  // Drops the refused insert, so no row that cannot be stored is still pending when the window is
  // destroyed.
  e.OngedaanMaken();
}

TEST_P(KassaReferentie, DenominationsAreStoredAtOnceAndMovedInTheirOrder) {
  Db().Execute("INSERT INTO standaardcoupures (volgorde, munt, bedrag) VALUES (1, TRUE, 0.05), (2, FALSE, 50)");
  auto& d = Open<TStandaardcoupuresDialoog>();
  EXPECT_EQ(d.windowTitle(), "Standaard coupures");
  EXPECT_TRUE(Dm().Standaardcoupures_Table->Active()) << "opened by the window";
  EXPECT_TRUE(d.GridView()->ColumnVisible("munt"));
  EXPECT_TRUE(d.GridView()->ColumnVisible("bedrag"));
  const int bedragKolom = d.GridView()->ColumnOfField("bedrag");
  EXPECT_EQ(d.GridView()->model()->index(1, bedragKolom).data().toString(), "50.00");

  d.Nieuw();
  EXPECT_EQ(Dm().Standaardcoupures_Table->State(), dsBrowse) << "posted at once";
  EXPECT_EQ(d.focusWidget(), d.edtBedrag);
  // The new row gets 1000, far behind the places 1 and 2, and the others keep theirs. Nummer
  // settles the order where places are equal.
  EXPECT_EQ(Rijen("SELECT volgorde FROM standaardcoupures ORDER BY volgorde, nummer"),
            QList<QStringList>({{"1"}, {"2"}, {"1000"}}));
  // The row is already stored, so this edits it, and Bewaren() writes an update rather than a
  // second row.
  Typ(d.edtBedrag, "20");
  d.chkMunt->setChecked(false);
  ASSERT_TRUE(d.Bewaren());
  EXPECT_EQ(Waarde("SELECT bedrag FROM standaardcoupures WHERE volgorde = 1000").ToText(), "20");

  // The new one is last: moved up once it stands between the others.
  d.Omhoog();
  // The amounts are compared, not the places, so the test fixes the order and leaves the numbering
  // free: 0.05, 50, 20 becomes 0.05, 20, 50.
  EXPECT_EQ(Rijen("SELECT bedrag FROM standaardcoupures ORDER BY volgorde, nummer"),
            QList<QStringList>({{"0.05"}, {"20"}, {"50"}}));
  // No row is chosen in between: the 20 must still be the current row after its move, or another
  // amount would go down here.
  d.Omlaag();
  EXPECT_EQ(Rijen("SELECT bedrag FROM standaardcoupures ORDER BY volgorde, nummer"),
            QList<QStringList>({{"0.05"}, {"50"}, {"20"}}));
  Dm().Standaardcoupures_Table->First();
  d.Omhoog();  // the first stays first
  EXPECT_EQ(Rijen("SELECT bedrag FROM standaardcoupures ORDER BY volgorde, nummer").first(), QStringList{"0.05"});
}

namespace {

void Pompen(int ms) {
  QElapsedTimer t;
  t.start();
  // Runs for the full time, without stopping early when nothing is left to do; the 10 caps one
  // round of event handling in milliseconds.
  while (t.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A picture of the window for whoever looks at the run.
void Bekijk(QWidget& venster, const QString& naam) {
  // The variable names a directory; when it is unset or empty no picture is made. The name
  // "kassas" gives kassas.png there.
  if (const QByteArray map = qgetenv("BREVANTO_TEST_SCREENSHOTS"); !map.isEmpty())
    venster.grab().save(QDir(QString::fromLocal8Bit(map)).filePath(naam + ".png"));
}

}  // namespace

TEST_P(KassaReferentie, TheWindowsAsAUserMeetsThem) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "runs on the X server";
  PinKoppeling(1);
  Db().Execute("INSERT INTO Kassas (Omschrijving, pin_login, pin_sid) VALUES ('Kassa 1', 'l1', 's1')");
  Db().Execute("INSERT INTO kassabetalingen (Volgorde, Omschrijving, pin) VALUES (1, 'Contant', FALSE)");
  const auto lopen = [this](TReferentielijstDialoog& d, const QString& naam) {
    d.resize(d.minimumSizeHint());
    d.activateWindow();
    // An X server activates a window asynchronously, so the focus can be judged only after events
    // have been handled for a while.
    Pompen(300);
    EXPECT_EQ(QApplication::focusWidget(), d.GridView()) << naam.toStdString() << ": first focus on the list";
    Bekijk(d, naam);
    // Tab leaves the list for the first editor.
    test::Toets(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), d.GridView()) << naam.toStdString();
    // Enter never closes (there is no default button); Esc does.
    for (QPushButton* b : d.findChildren<QPushButton*>())
      EXPECT_FALSE(b->isDefault()) << naam.toStdString() << ": " << b->text().toStdString();
    test::Toets(QApplication::focusWidget(), Qt::Key_Return);
    Pompen(50);
    EXPECT_TRUE(d.isVisible()) << naam.toStdString();
    test::Toets(QApplication::focusWidget(), Qt::Key_Escape);
    Pompen(50);
    EXPECT_FALSE(d.isVisible()) << naam.toStdString() << ": Esc closes";
  };
  // Esc only hides a window; the next Open() destroys it. Each reference is used within its own
  // call, so none is touched afterwards.
  lopen(Open<TKassasDialoog>(), "kassas");
  lopen(Open<TKassabetalingenDialoog>(), "kassabetalingen");
  lopen(Open<TStandaardcoupuresDialoog>(), "standaardcoupures");
  lopen(Open<TKassaHoofdcassieresDialoog>(), "hoofdcassieres");
  venster.reset();
  // The change window: its one default button has the focus; Enter closes.
  TWisselgeldDialoog w(Currency::FromInteger(20), Currency::FromText(u"-2.65"));
  w.resize(w.minimumSize());
  w.show();
  w.activateWindow();
  Pompen(300);
  EXPECT_EQ(QApplication::focusWidget(), w.btnVolgendeKlant);
  EXPECT_TRUE(w.btnVolgendeKlant->isDefault());
  Bekijk(w, "wisselgeld");
  test::Toets(QApplication::focusWidget(), Qt::Key_Return);
  Pompen(50);
  EXPECT_FALSE(w.isVisible());
}

TEST(KassaReferentieOpXServer, TheWindowsOnARealDisplay) {
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    GTEST_SKIP() << "already on the X server";
  QString uitvoer;
  // The filter spells out suite, test and engine, so renaming the test above means changing it
  // here too.
  EXPECT_EQ(
      test::RunTestsOnXServer(QStringLiteral("Engines/KassaReferentie.TheWindowsAsAUserMeetsThem/SQLite"), uitvoer), 0)
      << uitvoer.right(6000).toStdString();
  // Exit code 0 is not enough: GoogleTest also returns it when the one test was skipped, and then
  // reports 0 tests passed.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
}

BREVANTO_ON_BOTH_ENGINES(KassaReferentie);
