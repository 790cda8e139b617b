// The PIN dialog in the program: RunPinPayment through the form runner with
// the administration's settings and the till's credentials, against the fake
// web ECR service; the dialog in each state as the cashier sees it (at its
// minimum size, offscreen and on Xvfb with openbox), and its keys: no
// default button, Esc and the window's close stop a waiting transaction.

#include "till/D_PinDialoog.h"
#include "till/U_PinRijen.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "platform/net/U_HttpClient.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestFakeWebEcr.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

using test::EcrStart;
using test::EcrStatus;

bool WachtOp(const std::function<bool()>& klaar, int ms = 8000) {
  QElapsedTimer t;
  t.start();
  while (!klaar() && t.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  return klaar();
}

// Each test gets its own database, its own fake service and one posted sale, while the key and the
// certificates are made once and shared. A typical test scripts the service's replies, runs the
// dialog, and then checks the dialog, the requests the service received and the pintransactions
// rows.
class PinDialoogTest : public test::TDataModTest {
 protected:
  static void SetUpTestSuite() {
    map_ = new QTemporaryDir;
    // execute() waits until openssl has ended, so key.pem is complete before SetUp reads it. It is
    // made once per suite because generating an RSA key is slow.
    QProcess::execute("openssl", {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out",
                                  map_->path() + "/key.pem"});
    certificaten_ = new test::TTestCertificates;
  }
  static void TearDownTestSuite() {
    delete certificaten_;
    delete map_;
  }
  void SetUp() override {
    test::TDataModTest::SetUp();
    ASSERT_TRUE(certificaten_->Ready());
    // The fake service's certificate comes from this test CA, so the HTTP client has to trust it
    // before the first request. TearDown sets the file back to an empty string.
    net::SetExtraTrustedCaFile(certificaten_->CaFile());
    ecr_ = std::make_unique<test::TFakeWebEcr>(*certificaten_);
    ASSERT_TRUE(ecr_->Ready()) << ecr_->Error().toStdString();
    // The ampersand and the angle brackets must be escaped in the XML request. A login that
    // arrives as "winkel&1" shows that the escaping and the reading back agree.
    Db().Execute("INSERT INTO Kassas (Nummer, Omschrijving, pin_login, pin_sid) VALUES (1, 'Kassa 1', ?, ?)",
                 {QStringLiteral("winkel&1"), QStringLiteral("sid<1>")});
    // This must be the Nummer of the row inserted above, since the till's credentials are looked
    // up by it. It is a global, so TearDown puts it back to 0.
    HuidigeKassanummer = 1;
    SetPOS_PIN_Host(ecr_->Host());
    SetPOS_PIN_PrivateKey(QString::fromUtf8(test::ReadFile(map_->path() + "/key.pem")));
    // Value 1 switches the PIN link on; the test with the link off stores 0 over it.
    InstellingNrOpslaanInt(tInstellingNr::POS_PIN_Connection, QString(), 1);
    TMBTable& k = *Dm().Klanten_Table;
    k.Append();
    k.FieldByName("Bedrijfsnaam").SetAsString("Kassaklant");
    k.Post();
    TMBTable& h = *Dm().Verkoophandelingen_Table;
    h.Append();
    h.FieldByName("Type").SetAsString("Bestelling");
    h.Post();
    // Nummer is not filled in here, so it can only be read after Post. The tests use it as the
    // sale's number and, as text, as the merchant reference.
    verkoop_ = h.FieldByName("Nummer").AsInteger();
  }
  void TearDown() override {
    HuidigeKassanummer = 0;
    net::SetExtraTrustedCaFile(QString());
    ecr_.reset();
    test::TDataModTest::TearDown();
  }
  // Reads the stored outcome from the database instead of asking the dialog, so a test sees what
  // was really recorded. An attempt is found by the sale's number and its own number together.
  int Uitkomst(int nummer) {
    return static_cast<int>(
        Waarde("SELECT outcome FROM pintransactions WHERE verkoophandelingnr = ? AND nummer = ?", {verkoop_, nummer})
            .ToInt64());
  }
  // The dialog of an attempt, its waits and time-outs shortened.
  std::unique_ptr<TPinDialoog> Dialoog(const char16_t* bedrag) {
    auto d = std::make_unique<TPinDialoog>(nullptr);
    d->SetSettings(QString::number(verkoop_), Currency::FromText(bedrag));
    // The callback gets the settings by reference and changes only the times; everything else
    // stays as the dialog had it.
    d->InstellingenAanpassen([](pin::rPinInstellingen& i) {
      i.connectTimeoutMs = 3000;
      i.responseTimeoutMs = 3000;
      i.herhaalWachtMs = {30, 60, 120, 150};
    });
    return d;
  }

  static QTemporaryDir* map_;
  static test::TTestCertificates* certificaten_;
  std::unique_ptr<test::TFakeWebEcr> ecr_;
  // Answers messages and forms from a script. A test has to queue the answer before the call that
  // brings up the message, because that call does not return until it is answered.
  test::TScriptedPresenterScope presenter_;
  int verkoop_ = 0;
};
QTemporaryDir* PinDialoogTest::map_ = nullptr;
test::TTestCertificates* PinDialoogTest::certificaten_ = nullptr;

TEST_P(PinDialoogTest, RunPinPaymentReturnsTheAmountAndTicketOfAPaidAttempt) {
  // The first status, 15, leaves the transaction waiting, so the dialog must ask again; the
  // second, 0, means paid and carries the ticket. In that ticket @HT becomes three spaces, @RS a
  // carriage return and @@ a single @, which gives the text expected below.
  ecr_->Script({{"StartTransaction", {EcrStart("0")}},
                {"GetTransactionStatus", {EcrStatus("15"), EcrStatus("0", "A@HTB@RSC@@")}}});
  presenter_->LetFormAnswer();
  // Starting with a text that is not empty shows that the ticket is replaced and not added to.
  QString ticket = QStringLiteral("voor");
  const Currency betaald = RunPinPayment(QString::number(verkoop_), ticket, Currency::FromText(u"17.35"));
  EXPECT_EQ(betaald, Currency::FromText(u"17.35"));
  EXPECT_EQ(ticket, QStringLiteral("A   B\rC@"));
  // The global pointer must be null again once the payment has returned.
  EXPECT_EQ(PinDialoog, nullptr);
  EXPECT_EQ(
      Waarde("SELECT COUNT(*) FROM pintransactions WHERE verkoophandelingnr = ? AND outcome = 1", {verkoop_}).ToInt64(),
      1);
  const auto starts = ecr_->Verzoeken("StartTransaction");
  ASSERT_EQ(starts.size(), 1);
  EXPECT_EQ(starts.first().Veld("login"), "winkel&1");
  EXPECT_EQ(starts.first().Veld("merchantref"), QString::number(verkoop_));
}

TEST_P(PinDialoogTest, WithTheLinkOffNothingIsShownOrSent) {
  InstellingNrOpslaanInt(tInstellingNr::POS_PIN_Connection, QString(), 0);
  QString ticket = QStringLiteral("zo");
  EXPECT_TRUE(RunPinPayment("1", ticket, Currency::FromText(u"5")).IsZero());
  // With the link off the caller's ticket text is left as it was, and the amount returned is zero.
  EXPECT_EQ(ticket, "zo");
  EXPECT_TRUE(ecr_->Verzoeken().isEmpty());
}

TEST_P(PinDialoogTest, AnEarlierPaymentFoundPaidIsReturnedWithoutANewCharge) {
  QString ref;
  int nummer = 0;
  ASSERT_TRUE(
      pin::PinRijAanmaken(Db(), verkoop_, QString::number(verkoop_), 1, Currency::FromText(u"17.35"), ref, nummer));
  // Stands for an attempt that ended without a known result. RunPinPayment has to ask for its
  // status before it may charge again.
  pin::PinRijUitkomst(Db(), verkoop_, nummer, pin::puOnbekend, 99, "onbekend", QString());
  // The fake knows the amounts only of starts it saw: this one it is told.
  ecr_->Script({{"GetTransactionStatus",
                 {test::EcrVelden({{"status", "0"}, {"amount", "17.35"}, {"transactionref", ref}, {"ticket", "E"}})}}});
  presenter_->LetFormAnswer();
  QString ticket;
  EXPECT_EQ(RunPinPayment(QString::number(verkoop_), ticket, Currency::FromText(u"17.35")),
            Currency::FromText(u"17.35"));
  EXPECT_EQ(ticket, "E");
  // The old row itself is changed from unknown to paid, so the payment is recorded under the
  // reference it was made with.
  EXPECT_EQ(Uitkomst(nummer), pin::puBetaald);
  EXPECT_TRUE(ecr_->Verzoeken("StartTransaction").isEmpty());
}

TEST_P(PinDialoogTest, NothingStartsWhileAnEarlierOutcomeIsUnknown) {
  QString ref;
  int nummer = 0;
  ASSERT_TRUE(pin::PinRijAanmaken(Db(), verkoop_, "x", 1, Currency::FromText(u"5"), ref, nummer));
  // The earlier attempt stays at status 15, so it never gets a final outcome. A start reply is
  // scripted all the same, so that a wrongly sent start would show up in the requests.
  ecr_->Script({{"GetTransactionStatus", {EcrStatus("15")}}, {"StartTransaction", {EcrStart("0")}}});
  auto d = Dialoog(u"5");
  presenter_->AnswerButton(1);
  d->show();
  // The dialog's own start timer is stopped, so the attempt runs only through the direct call
  // below and the checks can follow as soon as that call returns.
  d->Timer_Start->stop();
  d->ExecuteTransaction();
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(presenter_->MessageNumbers(), QStringList{QString::number(pin::kMeldingEerdereOnbekend)});
  EXPECT_TRUE(ecr_->Verzoeken("StartTransaction").isEmpty());
  EXPECT_TRUE(d->Button_Opnieuw->isEnabled());
  d->done(0);
}

TEST_P(PinDialoogTest, EscWhileWaitingStopsTheTransactionAndClosesAfterTheCancel) {
  ecr_->Script({{"StartTransaction", {EcrStart("0")}},
                {"GetTransactionStatus", {EcrStatus("15")}},
                {"CancelTransaction", {EcrStatus("0")}}});
  auto d = Dialoog(u"17.35");
  presenter_->AnswerButton(1);
  d->show();
  d->Timer_Start->stop();
  // ExecuteTransaction returns only when the attempt is over, so the waiting state has to be
  // checked from a timer that fires inside its event loop. The status reply stays 15, so the
  // attempt is still waiting after 500 ms. The dialog is the timer's context: if it is destroyed
  // first, the callback is not run.
  QTimer::singleShot(500, d.get(), [&] {
    EXPECT_TRUE(d->Loopt());
    EXPECT_TRUE(d->Button_Stoppen->isEnabled());
    EXPECT_FALSE(d->Button_Sluiten->isEnabled());
    test::Bekijken(*d, "pin-wachten");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The event goes straight to the dialog, so this works offscreen too, without keyboard focus.
    QApplication::sendEvent(d.get(), &esc);
    // A second stop changes nothing.
    d->Button_Stoppen->click();
  });
  d->ExecuteTransaction();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->Transactie().Uitkomst(), pin::puGeannuleerd);
  // Esc and the click on the stop button together lead to one cancel request.
  EXPECT_EQ(ecr_->Verzoeken("CancelTransaction").size(), 1);
  EXPECT_EQ(presenter_->MessageNumbers(), QStringList{QString::number(pin::kMeldingGeannuleerd)});
}

TEST_P(PinDialoogTest, TheStatesAsTheCashierSeesThem) {
  // Declined: the red bar, "&Opnieuw" and "S&luiten", no default button.
  ecr_->Script({{"StartTransaction", {EcrStart("0")}}, {"GetTransactionStatus", {EcrStatus("5", "", "204")}}});
  // The amount has a thousands group and only one decimal given. The dots in the pattern below
  // match any character, so 1.234,50 and 1,234.50 both pass, whatever the locale.
  auto d = Dialoog(u"1234.5");
  d->show();
  d->Timer_Start->stop();
  d->ExecuteTransaction();
  ASSERT_TRUE(d->isVisible());
  // Grouped, two decimals.
  EXPECT_TRUE(QRegularExpression("^1.234.50$").match(d->Label_Bedrag->text()).hasMatch())
      << d->Label_Bedrag->text().toStdString();
  EXPECT_TRUE(d->Shape_DeclinedWarning->isVisible());
  EXPECT_TRUE(d->Button_Opnieuw->isEnabled());
  EXPECT_TRUE(d->Button_Sluiten->isEnabled());
  EXPECT_FALSE(d->Button_Stoppen->isEnabled());
  EXPECT_TRUE(d->Image_Waarschuwing->isVisible());
  // Qt turns autoDefault on for push buttons in a dialog, and Enter then presses such a button.
  // Both properties must therefore be off.
  for (QPushButton* b : {d->Button_Opnieuw, d->Button_Stoppen, d->Button_Sluiten}) {
    EXPECT_FALSE(b->isDefault());
    EXPECT_FALSE(b->autoDefault());
  }
  EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(d->windowTitle(), "PIN");
  test::Bekijken(*d, "pin-geweigerd");
  // Enter presses nothing.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(d.get(), &enter);
  EXPECT_TRUE(d->isVisible());

  // "&Opnieuw" starts a new attempt with a new reference; it is paid and
  // the dialog closes itself.
  const QString eerste = d->Transactie().gTransactionRef;
  ecr_->Script({{"StartTransaction", {EcrStart("0")}}, {"GetTransactionStatus", {EcrStatus("0")}}});
  // The click runs the whole new attempt before it returns, so the result can be checked directly
  // after it.
  d->Button_Opnieuw->click();
  EXPECT_FALSE(d->isVisible());
  EXPECT_NE(d->Transactie().gTransactionRef, eerste);
  EXPECT_EQ(d->SuccessTransactionAmount(), Currency::FromText(u"1234.5"));
}

TEST_P(PinDialoogTest, AStartErrorShowsTheStatusAndMessage) {
  ecr_->Script({{"StartTransaction", {EcrStart("7")}}});
  auto d = Dialoog(u"3");
  d->show();
  d->Timer_Start->stop();
  d->ExecuteTransaction();
  // The first line is a fixed text, the second the status number and the third the service's own
  // message.
  EXPECT_EQ(d->Label_Line1->text(), "Fout bij het starten van de transactie");
  EXPECT_EQ(d->Label_Line2->text(), "7");
  EXPECT_EQ(d->Label_Line3->text(), "start 7");
  test::Bekijken(*d, "pin-startfout");
  // Esc closes a dialog that waits for nothing.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(d.get(), &esc);
  EXPECT_FALSE(d->isVisible());
}

TEST_P(PinDialoogTest, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  ecr_->Script({{"StartTransaction", {EcrStart("0")}},
                {"GetTransactionStatus", {EcrStatus("15")}},
                {"CancelTransaction", {EcrStatus("0")}}});
  auto d = Dialoog(u"17.35");
  presenter_->AnswerButton(1);
  d->show();
  d->Timer_Start->stop();
  // Real key presses go to the active window, so the dialog must be active before the timer sends
  // them.
  d->activateWindow();
  QTimer::singleShot(600, d.get(), [&] {
    EXPECT_TRUE(d->isActiveWindow());
    EXPECT_EQ(QApplication::focusWidget(), d->Button_Stoppen) << "the first focus is on the stop";
    // Return goes first, because Escape ends the wait. The focus is on the stop button, so a
    // default or autoDefault setting there would make Return cancel the payment.
    test::XToetsen({"key", "Return"});
    EXPECT_TRUE(d->Loopt()) << "Enter presses no button";
    test::XToetsen({"key", "Escape"});
  });
  d->ExecuteTransaction();
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->Transactie().Uitkomst(), pin::puGeannuleerd);
}

TEST_P(PinDialoogTest, NoTillChosenOrATillWithoutLoginIsRefusedBeforeAnythingIsSent) {
  ecr_->Script({{"StartTransaction", {EcrStart("0")}}});
  // Till 0 means that none is chosen; till 2 exists but has no pin_login.
  for (const int kassa : {0, 2}) {
    SCOPED_TRACE(kassa);
    // Runs in both rounds, and the conflict clause makes the second insert do nothing.
    Db().Execute("INSERT INTO Kassas (Nummer, Omschrijving) VALUES (2, 'Zonder pin') ON CONFLICT DO NOTHING");
    HuidigeKassanummer = kassa;
    auto d = Dialoog(u"5");
    presenter_->AnswerButton(1);
    d->show();
    d->Timer_Start->stop();
    d->ExecuteTransaction();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(presenter_->Shown(pin::kMeldingGeenKassaLogin));
    EXPECT_TRUE(d->Button_Sluiten->isEnabled());
    d->done(0);
    // Without this the message of the first round would satisfy the check in the second.
    presenter_->Clear();
  }
  EXPECT_TRUE(ecr_->Verzoeken().isEmpty());
  // The refusal comes before an attempt is recorded, so no row is left behind as busy.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM pintransactions").ToInt64(), 0);
}

TEST_P(PinDialoogTest, TheDataModuleRecordsAnAttemptWithItsReferenceAndItsStatus) {
  QString ref;
  int nummer = 0;
  ASSERT_TRUE(Dm().Create_PinTransaction("ref 'x'", 1, ref, nummer, Currency::FromText(u"17.35")));
  // The reference is the sale's number, a hyphen and the attempt's number: attempt 1 of sale 17
  // would be "17-1". The sale's number is not passed in; the row belongs to the sale that SetUp
  // posted.
  EXPECT_EQ(ref, QStringLiteral("%1-%2").arg(verkoop_).arg(nummer));
  const TDbResult r = Db().Execute(
      "SELECT transactionref, reference, amount, pintype, outcome FROM pintransactions WHERE verkoophandelingnr = ? "
      "AND nummer = ?",
      {verkoop_, nummer});
  ASSERT_EQ(r.rows.size(), 1u);
  EXPECT_EQ(r.rows[0][0].ToText(), ref);
  EXPECT_EQ(r.rows[0][1].ToText(), "ref 'x'");
  EXPECT_EQ(Currency::FromRaw(r.rows[0][2].ToDecimalRaw()), Currency::FromText(u"17.35"));
  EXPECT_EQ(r.rows[0][3].ToInt64(), 1);
  EXPECT_EQ(r.rows[0][4].ToInt64(), pin::puBezig);
  // A second attempt gets the next number and its own reference.
  QString ref2;
  int nummer2 = 0;
  ASSERT_TRUE(Dm().Create_PinTransaction("r", 1, ref2, nummer2, Currency::FromText(u"1")));
  EXPECT_GT(nummer2, nummer);
  EXPECT_NE(ref2, ref);
  // The quotes in the message, like those in the reference above, must come back unchanged.
  Dm().Set_PinTransaction_StatusMessage(nummer, 15, "wacht 'o' \"klant\"");
  EXPECT_EQ(Waarde("SELECT status FROM pintransactions WHERE nummer = ?", {nummer}).ToInt64(), 15);
  EXPECT_EQ(Waarde("SELECT message FROM pintransactions WHERE nummer = ?", {nummer}).ToText(), "wacht 'o' \"klant\"");
  // The second attempt's status is still NULL, so the update touched the first one only.
  EXPECT_TRUE(Waarde("SELECT status FROM pintransactions WHERE nummer = ?", {nummer2}).IsNull());
}

// Every test above runs once per engine. EngineName supplies the last part of the test name, and
// the filter in PinDialoogOpX depends on it.
INSTANTIATE_TEST_SUITE_P(Engines, PinDialoogTest, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

TEST(PinDialoogOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // Runs the SQLite tests again on a real X display. The three names are those passed to
  // test::Bekijken above, so a renamed picture has to be changed here too.
  test::OpXvfbHerhalen("Engines/PinDialoogTest.*SQLite*", {"pin-wachten", "pin-geweigerd", "pin-startfout"});
}

}  // namespace
}  // namespace brevanto
