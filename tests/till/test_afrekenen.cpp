// The checkout run end to end on an administration of real size, on both
// engines: the model filled from the administration's payment forms and the
// till sale, the receipt carried out through the real carry-out and merged
// with the shipped till receipt, printed on the test print system's capture
// queue and read back with pdftotext and pdfinfo; the drawer and the pole
// display on a pty pair; card payments against the fake web ECR service,
// each booked with exactly one receipt.

#include "till/U_Afrekenen.h"
#include "till/D_Afrekenen.h"
#include "till/U_AfrekenTest.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "platform/net/U_HttpClient.h"
#include "relations/U_DataMod_Print.h"
#include "sales/U_Factureren.h"
#include "till/D_PinDialoog.h"
#include "till/D_Wisselgeld.h"
#include "till/U_PinBetaling.h"
#include "till/U_PinRijen.h"
#include "foundation/U_NummerPad.h"
#include "support/U_TestCups.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestFakeWebEcr.h"
#include "support/U_TestLezers.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestPty.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestHoofdcassiere.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

using test::C;
using test::Dec;
using test::EcrStart;
using test::EcrStatus;
using Afrekenen = test::TAfrekenTest;

// The window shown and active with its first amount focused (on a display
// server the window manager activates it a moment later).
void Zichtbaar(TAfrekenenDialoog& d) {
  QElapsedTimer t;
  t.start();
  do
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  while (QApplication::focusWidget() != d.Bedragveld(0) && t.elapsed() < 5000);
}

TEST_P(Afrekenen, TwentyInCashForSeventeenThirtySevenGivesTheReceiptTheChangeAndTheNextSale) {
  test::TTestCups cups;
  ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
  ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Bonnen"))) << cups.Error().toStdString();
  cups.ClientenVanDitProces();
  SetSales_POSInvoice_Printer(QStringLiteral("Bonnen"));
  test::TTestPty pty;
  ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
  LokaleInstellingOpslaan(QStringLiteral("Device_COM1"), pty.A());
  SetSales_POS_Cashdrawer_Open(true);
  SetSales_POS_Cashdrawer_Port(0);
  SetSales_POS_Customerdisplay_On(true);
  SetSales_POS_Customerdisplay_Port(0);
  SetSales_POS_Customerdisplay_Text(QStringLiteral("Welkom"));
  const int contant = Vorm("Contant", false, 1);
  Vorm("PIN", true, 2);
  const qint64 hoogste = HoogsteBon();
  const int verkoop = Kassaverkoop();
  const Currency voorraad = Artikel(artikelen[0], "Voorraad");

  TAfrekenModel m;
  ASSERT_TRUE(m.BetaalwijzenVullen());
  EXPECT_EQ(m.BedragIncBTWAfgerond, C("17.35"));
  ASSERT_EQ(m.Rijen.size(), 2);
  EXPECT_EQ(m.Rijen[0].Omschrijving, "(F1)  Contant");
  EXPECT_EQ(m.PinBedrag(), C("17.35"));
  EXPECT_TRUE(pty.ReadAll().contains("17,35")) << "the pole shows the total";
  ASSERT_TRUE(m.BedragZetten(0, "20"));
  EXPECT_TRUE(m.PinBedrag().IsZero());
  QString wisselgeld;
  scope->AnswerForm(1, [&](QDialog& d) {
    if (auto* w = dynamic_cast<TWisselgeldDialoog*>(&d))
      wisselgeld = w->Label_Wisselgeld->text();
  });
  ASSERT_TRUE(brevanto::Afrekenen(m, false));
  EXPECT_TRUE(m.BonAfgedrukt);
  EXPECT_EQ(wisselgeld, "2,65");

  const QList<rBon> bonnen = Bonnen(verkoop);
  ASSERT_EQ(bonnen.size(), 1);
  EXPECT_EQ(bonnen[0].nummer, hoogste + 1);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Factuurartikel WHERE FactuurReferentieNummer = ?", {bonnen[0].sleutel})
                .ToInt64(),
            2);
  EXPECT_EQ(Waarde("SELECT Kassanummer FROM Factuur WHERE Nummer = ?", {bonnen[0].sleutel}).ToInt64(), 1);
  EXPECT_EQ(Betalingen(bonnen[0].nummer), (QStringList{"-2=0.02", "-1=-2.65", QString::number(contant) + "=20"}));
  QueueLeeg();
  EXPECT_EQ(Artikel(artikelen[0], "Voorraad"), voorraad - C("4"));
  // A till sale is current and empty for the next customer (the till takes
  // its own empty sale of today again); the pole greets the next customer
  // after the drawer opened.
  EXPECT_EQ(Dm().Verkoophandelingen_Table->FieldByName("KassaNummer").AsInteger(), 1);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {HuidigeVerkoop()}).ToInt64(), 0);
  const QByteArray apparaten = pty.ReadAll();
  ASSERT_TRUE(apparaten.contains('\x01')) << apparaten.toHex().toStdString();
  EXPECT_GT(apparaten.indexOf("Welkom"), apparaten.indexOf('\x01'));

  // The receipt on the capture queue, read by poppler.
  ASSERT_TRUE(test::WaitUntil([&] { return !cups.OntvangenJobs().isEmpty(); }, 30000));
  const QString pdf = cups.JobDocument(cups.OntvangenJobs().first());
  const QString tekst = test::PdfTekst(pdf);
  for (const QString& deel : {QString::number(hoogste + 1), QStringLiteral("17,37"), QStringLiteral("20,00"),
                              QStringLiteral("2,65"),
                              Waarde("SELECT Omschrijving FROM Artikels WHERE Nummer = ?", {artikelen[0]}).ToText(),
                              Waarde("SELECT Omschrijving FROM Artikels WHERE Nummer = ?", {artikelen[1]}).ToText()})
    EXPECT_TRUE(tekst.contains(deel)) << deel.toStdString() << "\n" << tekst.toStdString();
  // 80 mm wide: 226.8 pt, which the PDF's page box gives in whole points.
  const QString info = test::PdfInfo(pdf, {QStringLiteral("-box")});
  const QRegularExpressionMatch box =
      QRegularExpression(QStringLiteral(R"(MediaBox:\s+([\d.]+)\s+[\d.]+\s+([\d.]+))")).match(info);
  ASSERT_TRUE(box.hasMatch()) << info.toStdString();
  EXPECT_NEAR(box.captured(2).toDouble() - box.captured(1).toDouble(), 226.8, 0.5) << info.toStdString();
}

TEST_P(Afrekenen, AMissingReceiptTemplateLeavesTheSaleOpenWithoutDrawerOrChange) {
  test::TTestPty pty;
  ASSERT_TRUE(pty.Ready());
  LokaleInstellingOpslaan(QStringLiteral("Device_COM1"), pty.A());
  SetSales_POS_Cashdrawer_Open(true);
  SetSales_POS_Cashdrawer_Port(0);
  InstellingOpslaan("Sales_POSInvoice_BasicFile", "[admin_path]/documents/nl/weg.rtf");
  Vorm("Contant", false, 1);
  const int verkoop = Kassaverkoop();
  TAfrekenModel m;
  ASSERT_TRUE(m.BetaalwijzenVullen());
  ASSERT_TRUE(m.BedragZetten(0, "20"));
  scope->AnswerButton(1);
  EXPECT_FALSE(brevanto::Afrekenen(m, false));
  EXPECT_TRUE(scope->Shown(5002));
  EXPECT_TRUE(scope->Forms().isEmpty()) << "no change window";
  EXPECT_FALSE(m.BonAfgedrukt);
  EXPECT_TRUE(Bonnen(verkoop).isEmpty());
  EXPECT_EQ(HuidigeVerkoop(), verkoop);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {verkoop}).ToInt64(), 2);
  EXPECT_FALSE(pty.ReadAll().contains('\x01')) << "the drawer stays shut";
  // Once the template is back the same checkout completes (without paper:
  // this test has no receipt printer).
  InstellingOpslaan("Sales_POSInvoice_BasicFile", "[admin_path]/documents/nl/kassabon.rtf");
  m.Bonkeuze = 1;
  scope->AnswerForm(1);
  EXPECT_TRUE(brevanto::Afrekenen(m, false));
  EXPECT_EQ(Bonnen(verkoop).size(), 1);
}

TEST_P(Afrekenen, WithoutPaymentFormsCashIsMadeOnTheFirstCheckout) {
  ASSERT_EQ(Waarde("SELECT COUNT(*) FROM kassabetalingen").ToInt64(), 0);
  Kassaverkoop();
  TAfrekenModel m;
  ASSERT_TRUE(m.BetaalwijzenVullen());
  m.Bonkeuze = 1;  // no receipt printer here: merged and archived only
  ASSERT_EQ(m.Rijen.size(), 1);
  EXPECT_EQ(m.Rijen[0].Omschrijving, "(F1)  Contant");
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM kassabetalingen").ToText(), "Contant");
  EXPECT_FALSE(m.MetPin());
  // A second checkout finds it and makes no other.
  TAfrekenModel n;
  ASSERT_TRUE(n.BetaalwijzenVullen());
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM kassabetalingen").ToInt64(), 1);
}

// --- the window, offscreen, by the keyboard ------------------------------------------

TEST_P(Afrekenen, TheWindowTakesTwentyAtItsFirstAmountAndEnterChecksOutOnce) {
  Vorm("Contant", false, 1);
  Vorm("Bon", false, 2);
  const int verkoop = Kassaverkoop();
  const qint64 hoogste = HoogsteBon();
  TAfrekenenDialoog d;
  d.show();
  d.activateWindow();
  Zichtbaar(d);
  // Filled as soon as shown; the first amount has the focus; no default
  // button anywhere.
  ASSERT_NE(d.Bedragveld(0), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), d.Bedragveld(0));
  EXPECT_EQ(d.Label_Afgerond->text(), "17,35");
  for (QPushButton* b : d.findChildren<QPushButton*>())
    EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
  EXPECT_FALSE(d.Button_Afrekenen->isEnabled());
  // Keys typed go to that amount; a separator typed twice starts new decimals.
  test::Typen(d.Bedragveld(0), QStringLiteral("19.5.99"));
  EXPECT_EQ(d.Bedragveld(0)->text(), "19,99");
  d.Bedragveld(0)->clear();
  test::Typen(d.Bedragveld(0), QStringLiteral("10"));
  // Enter while short goes to the next row.
  test::Toets(d.Bedragveld(0), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), d.Bedragveld(1));
  EXPECT_EQ(d.Panel_Resterend->text(), "7,35");
  EXPECT_TRUE(d.Panel_Resterend->isVisible());
  // The on-screen pad types into the focused amount.
  d.NummerPad->Knop(QLatin1Char('1'))->click();
  d.NummerPad->Knop(QLatin1Char('0'))->click();
  EXPECT_EQ(d.Bedragveld(1)->text(), "10");
  EXPECT_EQ(QApplication::focusWidget(), d.Bedragveld(1));
  // Enter posts and checks out; the change window shows 2,65; a second Enter
  // and F9 after it make nothing more.
  QString wisselgeld;
  scope->AnswerForm(1, [&](QDialog& w) {
    if (auto* t = dynamic_cast<TWisselgeldDialoog*>(&w))
      wisselgeld = t->Label_Wisselgeld->text();
    // Keys the cashier kept pressing while the receipt was made.
    test::Toets(&d, Qt::Key_Return);
    test::Toets(&d, Qt::Key_F9);
  });
  // Without paper (this test has no receipt printer): F10.
  test::Toets(&d, Qt::Key_F10);
  test::Toets(d.Bedragveld(1), Qt::Key_Return);
  EXPECT_EQ(wisselgeld, "2,65");
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  test::Toets(&d, Qt::Key_Return);
  ASSERT_EQ(Bonnen(verkoop).size(), 1);
  EXPECT_EQ(Bonnen(verkoop)[0].nummer, hoogste + 1);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Factuur WHERE Factuurnummer > ? AND Kassanummer > 0",
                   {TDbValue::Decimal(hoogste * 10000)})
                .ToInt64(),
            1);
}

TEST_P(Afrekenen, TheWindowAtItsMinimumSizeWithEightFormsCutsNothingOff) {
  for (int i = 1; i <= 7; ++i)
    Vorm(QStringLiteral("Vorm %1").arg(i).toUtf8().constData(), false, i);
  Vorm("PIN", true, 8);
  Kassaverkoop();
  TAfrekenenDialoog d;
  d.show();
  QApplication::processEvents();
  test::Bekijken(d, "afrekenen");
  EXPECT_EQ(d.Bedragveld(7)->isReadOnly(), true) << "the PIN row";
  d.done(QDialog::Rejected);
}

TEST_P(Afrekenen, EscClosesTheWindowWithTheSaleOpenAndDecimalInputFillsFromTheRight) {
  Vorm("Contant", false, 1);
  SetSales_POS_DecimalInput(true);
  const int verkoop = Kassaverkoop();
  {
    TAfrekenenDialoog d;
    d.show();
    d.activateWindow();
    Zichtbaar(d);
    QLineEdit* veld = d.Bedragveld(0);
    ASSERT_EQ(QApplication::focusWidget(), veld);
    QStringList gezien;
    for (const char* k : {"1", "2", "x", ".", "3", "4"}) {
      test::Typen(veld, QString::fromLatin1(k));
      gezien << veld->text();
    }
    EXPECT_EQ(gezien, (QStringList{"0,01", "0,12", "0,12", "0,12", "1,23", "12,34"}));
    EXPECT_EQ(d.Model().Totaal, C("12.34")) << "posted at once";
    // F10 and F12 choose the kind, Ctrl+F9 only with a mail address.
    test::Toets(&d, Qt::Key_F12);
    EXPECT_EQ(d.Model().Bonkeuze, 2);
    test::Toets(&d, Qt::Key_F10);
    EXPECT_EQ(d.Model().Bonkeuze, 1);
    EXPECT_TRUE(d.Radio_ZonderKassabon->isChecked());
    test::Toets(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  EXPECT_TRUE(Bonnen(verkoop).isEmpty());
  EXPECT_EQ(HuidigeVerkoop(), verkoop);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {verkoop}).ToInt64(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, Afrekenen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- card payments ----------------------------------------------------------------------

class AfrekenenPin : public test::TAfrekenTest {
 protected:
  static void SetUpTestSuite() {
    map_ = new QTemporaryDir;
    QProcess::execute("openssl", {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out",
                                  map_->path() + "/key.pem"});
    certificaten_ = new test::TTestCertificates;
  }
  static void TearDownTestSuite() {
    delete certificaten_;
    delete map_;
  }
  void SetUp() override {
    TAfrekenTest::SetUp();
    if (HasFatalFailure() || IsSkipped())
      return;
    ASSERT_TRUE(certificaten_->Ready());
    net::SetExtraTrustedCaFile(certificaten_->CaFile());
    ecr = std::make_unique<test::TFakeWebEcr>(*certificaten_);
    ASSERT_TRUE(ecr->Ready()) << ecr->Error().toStdString();
    Db().Execute("UPDATE Kassas SET pin_login = 'winkel', pin_sid = 'sid1' WHERE Nummer = 1");
    SetPOS_PIN_Host(ecr->Host());
    SetPOS_PIN_PrivateKey(QString::fromUtf8(test::ReadFile(map_->path() + "/key.pem")));
    InstellingNrOpslaanInt(tInstellingNr::POS_PIN_Connection, QString(), 1);
    contant = Vorm("Contant", false, 1);
    pinVorm = Vorm("PIN", true, 2);
  }
  void TearDown() override {
    net::SetExtraTrustedCaFile(QString());
    ecr.reset();
    TAfrekenTest::TearDown();
  }
  // An attempt of the sale as the till left it: paid or with its outcome
  // unknown (the answer lost).
  int Poging(int verkoop, const char* bedrag, int uitkomst) {
    QString ref;
    int nummer = 0;
    EXPECT_TRUE(pin::PinRijAanmaken(Db(), verkoop, QString::number(verkoop), 1, C(bedrag), ref, nummer));
    pin::PinRijUitkomst(Db(), verkoop, nummer, uitkomst, uitkomst == pin::puBetaald ? 0 : 99, "x",
                        uitkomst == pin::puBetaald ? QStringLiteral("EERDER") : QString());
    refs[nummer] = ref;
    return nummer;
  }
  int Factuurnr(int verkoop, int nummer) {
    return static_cast<int>(
        Waarde("SELECT COALESCE(factuurnr, 0) FROM pintransactions WHERE verkoophandelingnr = ? AND nummer = ?",
               {verkoop, nummer})
            .ToInt64());
  }
  QList<int> Pogingen(int verkoop) {
    QList<int> n;
    for (const TDbRow& r :
         Db().Execute("SELECT nummer FROM pintransactions WHERE verkoophandelingnr = ? ORDER BY nummer", {verkoop}).rows)
      n << static_cast<int>(r[0].ToInt64());
    return n;
  }

  static QTemporaryDir* map_;
  static test::TTestCertificates* certificaten_;
  std::unique_ptr<test::TFakeWebEcr> ecr;
  QMap<int, QString> refs;
  int contant = 0;
  int pinVorm = 0;
};
QTemporaryDir* AfrekenenPin::map_ = nullptr;
test::TTestCertificates* AfrekenenPin::certificaten_ = nullptr;

TEST_P(AfrekenenPin, APaidCardPaymentIsBookedWithItsReceiptAndFiveInCash) {
  const int verkoop = Kassaverkoop();
  TAfrekenModel m;
  ASSERT_TRUE(m.BetaalwijzenVullen());
  m.Bonkeuze = 1;  // no receipt printer here: merged and archived only
  ASSERT_TRUE(m.BedragZetten(0, "5"));
  ASSERT_EQ(m.PinBedrag(), C("12.35"));
  ecr->Script({{"StartTransaction", {EcrStart("0")}}, {"GetTransactionStatus", {EcrStatus("0", "BON@@")}}});
  scope->LetFormAnswer();
  ASSERT_TRUE(brevanto::Afrekenen(m, false));
  const auto starts = ecr->Verzoeken("StartTransaction");
  ASSERT_EQ(starts.size(), 1);
  EXPECT_EQ(starts.first().Veld("amount"), "12.35");
  const QList<rBon> bonnen = Bonnen(verkoop);
  ASSERT_EQ(bonnen.size(), 1);
  const QList<int> pogingen = Pogingen(verkoop);
  ASSERT_EQ(pogingen.size(), 1);
  EXPECT_EQ(Factuurnr(verkoop, pogingen[0]), bonnen[0].sleutel);
  EXPECT_EQ(Betalingen(bonnen[0].nummer),
            (QStringList{"-2=0.02", QString::number(contant) + "=5", QString::number(pinVorm) + "=12.35"}));
}

TEST_P(AfrekenenPin, ADeclinedCardCompletesNothingAndTheSaleStaysOpen) {
  const int verkoop = Kassaverkoop();
  TAfrekenModel m;
  ASSERT_TRUE(m.BetaalwijzenVullen());
  m.Bonkeuze = 1;  // no receipt printer here: merged and archived only
  ecr->Script({{"StartTransaction", {EcrStart("0")}}, {"GetTransactionStatus", {EcrStatus("5", "", "204")}}});
  // The attempt runs in the PIN dialog, which stays open on a decline until
  // the cashier closes it.
  int uitkomst = -1;
  scope->AnswerForm(0, [&](QDialog& d) {
    auto& pd = dynamic_cast<TPinDialoog&>(d);
    pd.Timer_Start->stop();
    pd.ExecuteTransaction();
    uitkomst = pd.Transactie().Uitkomst();
  });
  EXPECT_FALSE(brevanto::Afrekenen(m, false));
  EXPECT_EQ(uitkomst, pin::puNietBetaald);
  EXPECT_TRUE(Bonnen(verkoop).isEmpty());
  EXPECT_EQ(HuidigeVerkoop(), verkoop);
  EXPECT_FALSE(m.BonAfgedrukt);
  for (int n : Pogingen(verkoop))
    EXPECT_EQ(Factuurnr(verkoop, n), 0);
}

TEST_P(AfrekenenPin, AnUnknownOutcomeStopsEveryCompletionUntilTheServiceTellsItWasPaid) {
  const int verkoop = Kassaverkoop();
  const int onbekend = Poging(verkoop, "17.35", pin::puOnbekend);
  ecr->Script({{"GetTransactionStatus", {EcrStatus("15")}}});
  TAfrekenModel m;
  ASSERT_TRUE(m.BetaalwijzenVullen());
  m.Bonkeuze = 1;  // no receipt printer here: merged and archived only
  scope->AnswerButton(1);
  EXPECT_FALSE(brevanto::Afrekenen(m, false));
  EXPECT_TRUE(scope->Shown(pin::kMeldingEerdereOnbekend));
  // Cash does not get round it: the card may have been charged.
  ASSERT_TRUE(m.BedragZetten(0, "20"));
  scope->AnswerButton(1);
  EXPECT_FALSE(brevanto::Afrekenen(m, false)) << "cash must not leave a charged card unbooked";
  EXPECT_TRUE(Bonnen(verkoop).isEmpty());

  // The service tells it was paid: counted, no new charge, one receipt.
  ASSERT_TRUE(m.BedragZetten(0, ""));
  ecr->Script({{"GetTransactionStatus",
                {test::EcrVelden(
                    {{"status", "0"}, {"amount", "17.35"}, {"transactionref", refs[onbekend]}, {"ticket", "T"}})}}});
  ecr->VerzoekenWissen();
  ASSERT_TRUE(brevanto::Afrekenen(m, false));
  EXPECT_TRUE(ecr->Verzoeken("StartTransaction").isEmpty());
  const QList<rBon> bonnen = Bonnen(verkoop);
  ASSERT_EQ(bonnen.size(), 1);
  EXPECT_EQ(Factuurnr(verkoop, onbekend), bonnen[0].sleutel);
  EXPECT_EQ(Betalingen(bonnen[0].nummer), (QStringList{"-2=0.02", QString::number(pinVorm) + "=17.35"}));
}

TEST_P(AfrekenenPin, AnEarlierPaymentCountsAndOnlyTheRestIsCharged) {
  const int verkoop = Kassaverkoop();
  const int eerder = Poging(verkoop, "10", pin::puBetaald);
  TAfrekenModel m;
  ASSERT_TRUE(m.BetaalwijzenVullen());
  m.Bonkeuze = 1;  // no receipt printer here: merged and archived only
  // More paid than the PIN row asks now: nothing is completed.
  ASSERT_TRUE(m.BedragZetten(0, "10"));
  ASSERT_EQ(m.PinBedrag(), C("7.35"));
  scope->AnswerButton(1);
  EXPECT_FALSE(brevanto::Afrekenen(m, false));
  EXPECT_TRUE(scope->Shown(kMeldingPinAlMeerBetaald));
  EXPECT_TRUE(ecr->Verzoeken().isEmpty());
  EXPECT_TRUE(Bonnen(verkoop).isEmpty());
  // With the cash taken off, the rest of 7.35 goes to the terminal.
  ASSERT_TRUE(m.BedragZetten(0, ""));
  ecr->Script({{"StartTransaction", {EcrStart("0")}}, {"GetTransactionStatus", {EcrStatus("0", "REST@@")}}});
  scope->LetFormAnswer();
  ASSERT_TRUE(brevanto::Afrekenen(m, false));
  const auto starts = ecr->Verzoeken("StartTransaction");
  ASSERT_EQ(starts.size(), 1);
  EXPECT_EQ(starts.first().Veld("amount"), "7.35");
  const QList<rBon> bonnen = Bonnen(verkoop);
  ASSERT_EQ(bonnen.size(), 1);
  for (int n : Pogingen(verkoop))
    EXPECT_EQ(Factuurnr(verkoop, n), bonnen[0].sleutel) << n;
  EXPECT_EQ(Pogingen(verkoop).size(), 2);
  EXPECT_NE(eerder, 0);
}

TEST_P(AfrekenenPin, APaidCardWhoseReceiptFailedIsKeptForTheRetryAndNotChargedAgain) {
  const int verkoop = Kassaverkoop();
  TAfrekenModel m;
  ASSERT_TRUE(m.BetaalwijzenVullen());
  m.Bonkeuze = 1;  // no receipt printer here: merged and archived only
  InstellingOpslaan("Sales_POSInvoice_BasicFile", "[admin_path]/documents/nl/weg.rtf");
  ecr->Script({{"StartTransaction", {EcrStart("0")}}, {"GetTransactionStatus", {EcrStatus("0", "BON@@")}}});
  scope->LetFormAnswer();
  scope->AnswerButton(1);
  EXPECT_FALSE(brevanto::Afrekenen(m, false));
  EXPECT_TRUE(scope->Shown(5002));
  EXPECT_TRUE(Bonnen(verkoop).isEmpty());
  const QList<int> pogingen = Pogingen(verkoop);
  ASSERT_EQ(pogingen.size(), 1);
  EXPECT_EQ(Factuurnr(verkoop, pogingen[0]), 0) << "kept, not booked";
  // The retry counts the paid attempt instead of charging the card again.
  InstellingOpslaan("Sales_POSInvoice_BasicFile", "[admin_path]/documents/nl/kassabon.rtf");
  ecr->VerzoekenWissen();
  ASSERT_TRUE(brevanto::Afrekenen(m, false));
  EXPECT_TRUE(ecr->Verzoeken("StartTransaction").isEmpty());
  const QList<rBon> bonnen = Bonnen(verkoop);
  ASSERT_EQ(bonnen.size(), 1);
  EXPECT_EQ(Factuurnr(verkoop, pogingen[0]), bonnen[0].sleutel);
}

TEST_P(AfrekenenPin, AForcedAcceptanceNeedsYesAndAHeadCashiersCodeAndIsLogged) {
  const int verkoop = Kassaverkoop();
  test::HoofdcassiereToevoegen(Db(), QStringLiteral("HC77"), QStringLiteral("Anna"));
  if (Dm().KassaHoofdcassieres_Table->Active())
    Dm().KassaHoofdcassieres_Table->Refresh();
  TAfrekenModel m;
  ASSERT_TRUE(m.BetaalwijzenVullen());
  m.Bonkeuze = 1;  // no receipt printer here: merged and archived only
  ASSERT_EQ(m.PinBedrag(), C("17.35"));
  // No: nothing is paid, nothing made, no terminal asked.
  scope->AnswerButton(101);  // "&Nee"
  EXPECT_FALSE(brevanto::Afrekenen(m, true));
  EXPECT_TRUE(scope->Shown(kMeldingForcerenVraag));
  EXPECT_TRUE(Bonnen(verkoop).isEmpty());
  // Yes, but the code box cancelled: still nothing.
  scope->AnswerButton(100);  // "&Ja"
  test::HoofdcassiereCodeGeven(*scope, std::nullopt);
  EXPECT_FALSE(brevanto::Afrekenen(m, true));
  EXPECT_TRUE(Bonnen(verkoop).isEmpty());
  // Yes with the code: the card amount counts as paid and log 17 says so.
  QFile log(LogFilePath(17));
  log.remove();
  scope->AnswerButton(100);  // "&Ja"
  test::HoofdcassiereCodeGeven(*scope, QStringLiteral("HC77"));
  ASSERT_TRUE(brevanto::Afrekenen(m, true)) << scope->MessageNumbers().join(",").toStdString() << " forms "
                                            << scope->Forms().join(",").toStdString();
  EXPECT_TRUE(ecr->Verzoeken().isEmpty());
  const QList<rBon> bonnen = Bonnen(verkoop);
  ASSERT_EQ(bonnen.size(), 1);
  EXPECT_EQ(Betalingen(bonnen[0].nummer), (QStringList{"-2=0.02", QString::number(pinVorm) + "=17.35"}));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("Sales ID: %1 - Amount: 17,35").arg(verkoop)));
}

TEST_P(AfrekenenPin, AnAttemptBookedOnAnotherReceiptStopsTheReceiptWhole) {
  const int verkoop = Kassaverkoop();
  const int poging = Poging(verkoop, "17.35", pin::puBetaald);
  Db().Execute("UPDATE pintransactions SET factuurnr = 999999 WHERE verkoophandelingnr = ? AND nummer = ?",
               {verkoop, poging});
  // Straight to the invoice transaction with that attempt: nothing is made.
  rFactuurOpdracht o;
  o.Verkoophandelingnr = verkoop;
  o.Soort = otKassabon;
  for (const TDbRow& r : Db().Execute("SELECT Nummer, Aantal, AantalGeleverd FROM Verkoop WHERE Verkoophandelingnr = ?",
                                      {verkoop})
                             .rows)
    o.Regels << rTeFacturerenRegel{static_cast<int>(r[0].ToInt64()), Dec(r[1]), Dec(r[1]), Dec(r[2])};
  o.Pintransacties = {poging};
  const qint64 hoogste = HoogsteBon();
  const rFactuurResultaat r = FactuurBoeken(o);
  EXPECT_FALSE(r.Gemaakt);
  EXPECT_TRUE(r.Fout.contains(QString::number(poging))) << r.Fout.toStdString();
  EXPECT_TRUE(Bonnen(verkoop).isEmpty());
  EXPECT_EQ(HoogsteBon(), hoogste);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Verkoop WHERE Verkoophandelingnr = ?", {verkoop}).ToInt64(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, AfrekenenPin, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

TEST(AfrekenenOpX, TheWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/Afrekenen.TheWindow*SQLite*", {"afrekenen"});
}

}  // namespace
}  // namespace brevanto
