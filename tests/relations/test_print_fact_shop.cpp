// What a sales document asks of the shop: the invoice's payment link with its
// QR picture (read back by zbarimg) and the review invitation after an
// invoice, against the fake shop's REST API: a link, an empty link, errors
// of the review service shown as a notification, and no answer.
#include "relations/U_DataMod_Print.h"

#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "shell/services/U_Notifications.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"
#include "weborders/shop_api_test_helpers.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Each test drives one TDataMod_Print and then checks both ends: the requests the fake shop
// recorded, picked out by path, and what the module left in its Fact dataset or in the alerts
// table. The settings start out without the payment link or the invitation, so a test switches
// them on before the call it wants sent. Scripted answers must likewise be in place before the
// call that uses them. Waits are caught by a hook and noted in pauzes, so a retry costs no time
// and can still be checked.
class PrintFactShop : public test::TShopApiTest {
 protected:
  void SetUp() override {
    test::TShopApiTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // fixture would go on half built.
    if (HasFatalFailure())
      return;
    // The hook is shared by the whole class and this one holds a pointer to the fixture; left in
    // place it would write to a destroyed object in a later test.
    TDataMod_Print::TestHook().opWachten = [this](int ms) { pauzes << ms; };
    dm.FactBestandenOpenen(QString(), QString());
  }
  void TearDown() override {
    TDataMod_Print::TestHook() = {};
    test::TShopApiTest::TearDown();
  }
  void BetaallinkAan() {
    InstellingNrOpslaanBool(tInstellingNr::API_PaymentRequest, QString(), true);
    InstellingNrOpslaanBool(tInstellingNr::API_PaymentRequest_InInvoice, QString(), true);
  }
  // A header filled with the invoice's amount, asking for a link.
  void Factuur(const QString& bedrag, const QString& referentie = QStringLiteral("ORD-7"), bool link = true) {
    // The row is started, filled and then posted. The payment request goes out somewhere in these
    // steps, so a test scripts the shop's answer before calling this and reads the link after it.
    dm.NieuweFact(QStringLiteral("factuur.rtf"), 1);
    rFactgegevens g;
    g.InvNumber = QStringLiteral("F2024-118");
    g.InvReferenceorder = referentie;
    // Set for each invoice, so that a missing reference has something to fall back on; order_id
    // ends in A12 only when the reference is empty.
    g.InvOrdercode = QStringLiteral("A12");
    g.InvTotalamountincvat = bedrag;
    g.cGeneratePaymentLink = link;
    dm.FactgegevensToekennen(g);
    dm.Fact.Post();
  }
  // An empty list means no request reached this path, which is how the tests show that nothing was
  // sent.
  QList<QJsonObject> Naar(const char* pad) const {
    QList<QJsonObject> lijst;
    for (const QJsonObject& q : Shop())
      if (test::Veld(q, "path") == QLatin1String(pad))
        lijst << q;
    return lijst;
  }
  // Text that is no JSON object gives an empty object, whose missing members read as 0 or an empty
  // string.
  QJsonObject BodyVan(const QJsonObject& q) const { return QJsonDocument::fromJson(test::Body(q)).object(); }
  QString Link() { return dm.Fact.FieldByName(QStringLiteral("InvPaymentLink")).AsString(); }
  QByteArray Qr() { return dm.Fact.FieldByName(QStringLiteral("InvPaymentQRcode")).AsBytes(); }
  // The count runs on over a test, so callers compare it with the count taken before their call. A
  // table that is not open counts as 0.
  qint64 Meldingen() { return MemData_Alerts().Active() ? MemData_Alerts().RecordCount() : 0; }
  // The quotes in the first name make each of these invitations exercise the JSON escaping as
  // well.
  void Uitnodigen(const QString& taal = QStringLiteral("NL")) {
    dm.ReviewUitnodigingVersturen(false, QStringLiteral("anna@voorbeeld.nl"), QStringLiteral("Anna \"A\""),
                                  QStringLiteral("de Vries"), QStringLiteral("F2024-118"), taal, QString());
  }
  void ReviewAan() {
    InstellingNrOpslaanBool(tInstellingNr::API_KiyohV2, QString(), true);
    InstellingNrOpslaanInt(tInstellingNr::API_KiyohV2_Vertraging, QString(), 3);
  }

  TDataMod_Print dm;
  // The milliseconds of each wait asked for, in order; empty as long as the first attempt is
  // answered.
  QList<int> pauzes;
};

TEST_P(PrintFactShop, PaymentLinkAndItsQrCode) {
  BetaallinkAan();
  // The dot groups thousands and the comma starts the decimals, so this text has to arrive as the
  // number 1234.56.
  Factuur(QStringLiteral("1.234,56"));
  const QList<QJsonObject> verzoeken = Naar("/api/v2/payment_request");
  ASSERT_EQ(verzoeken.size(), 1);
  const QJsonObject body = BodyVan(verzoeken.first());
  // The amount read in the base language's notation, the reference as the
  // order, the translated word and the number as the description.
  EXPECT_DOUBLE_EQ(body.value(QStringLiteral("amount")).toDouble(), 1234.56);
  EXPECT_EQ(body.value(QStringLiteral("description")).toString(), QStringLiteral("Factuur F2024-118"));
  // Only the end is compared, so text in front of the reference is allowed.
  EXPECT_TRUE(body.value(QStringLiteral("order_id")).toString().endsWith(QStringLiteral("ORD-7")))
      << body.value(QStringLiteral("order_id")).toString().toStdString();
  EXPECT_TRUE(Link().startsWith(QStringLiteral("https://betalen.voorbeeld.nl/pay/"))) << Link().toStdString();

  // The QR picture scans back to the link.
  const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
  ASSERT_FALSE(zbarimg.isEmpty()) << "zbar-tools is part of the test tools";
  QTemporaryDir map;
  const QString png = map.filePath(QStringLiteral("qr.png"));
  QFile f(png);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Qr());
  // Closing flushes the buffer; zbarimg is another process and would otherwise read a short file.
  f.close();
  QProcess zbar;
  // With --raw the output is the bare data without the code type in front, and -q drops the
  // statistics, so only the final newline has to be trimmed.
  zbar.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
  ASSERT_TRUE(zbar.waitForFinished(20000));
  EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), Link());
}

TEST_P(PrintFactShop, PaymentLinkOnlyWhenAskedAndSwitchedOn) {
  // An unreadable amount asks for 0; the order code stands in for an empty
  // reference.
  BetaallinkAan();
  Factuur(QStringLiteral("abc"), QString());
  ASSERT_EQ(Naar("/api/v2/payment_request").size(), 1);
  EXPECT_DOUBLE_EQ(BodyVan(Naar("/api/v2/payment_request").first()).value(QStringLiteral("amount")).toDouble(), 0.0);
  EXPECT_TRUE(BodyVan(Naar("/api/v2/payment_request").first())
                  .value(QStringLiteral("order_id"))
                  .toString()
                  .endsWith(QStringLiteral("A12")));
  dm.DeleteFact();

  // Not asked, or one of the two settings off: no request, no link.
  shop.ClearRequests();
  // Both settings are still on here, so only the false in this call can hold the request back.
  Factuur(QStringLiteral("10,00"), QStringLiteral("ORD-8"), false);
  dm.DeleteFact();
  // Now the call does ask, but one setting is off. The request count below covers both invoices;
  // the link and the picture are read from this last one.
  InstellingNrOpslaanBool(tInstellingNr::API_PaymentRequest_InInvoice, QString(), false);
  Factuur(QStringLiteral("10,00"));
  EXPECT_TRUE(Naar("/api/v2/payment_request").isEmpty());
  EXPECT_TRUE(Link().isEmpty());
  EXPECT_TRUE(Qr().isEmpty());
}

TEST_P(PrintFactShop, EmptyLinkOrNoAnswerLeavesThePaymentFieldsEmpty) {
  BetaallinkAan();
  // Both answers carry status 200, so the link member alone decides: once present but empty, once
  // absent.
  for (const QByteArray& antwoord : {QByteArray(R"({"link":""})"), QByteArray(R"({"geen":"link"})")}) {
    shop.Antwoord(QStringLiteral("/api/v2/payment_request"), test::Winkel(200, antwoord));
    Factuur(QStringLiteral("10,00"));
    EXPECT_TRUE(Link().isEmpty()) << antwoord.toStdString();
    EXPECT_TRUE(Qr().isEmpty());
    dm.DeleteFact();
  }
  // A shop that does not answer: the header is filled all the same.
  BasisNaar(QStringLiteral("127.0.0.1:%1").arg(test::RefusingPort()));
  scope->Answer({});
  Factuur(QStringLiteral("10,00"));
  // The failed request must not undo the rest of the header.
  EXPECT_EQ(dm.Fact.FieldByName(QStringLiteral("InvNumber")).AsString(), QStringLiteral("F2024-118"));
  EXPECT_TRUE(Link().isEmpty());
}

TEST_P(PrintFactShop, ReviewInvitationBodyInItsMemberOrder) {
  ReviewAan();
  Uitnodigen();
  const QList<QJsonObject> verzoeken = Naar("/api/v2/review/invite");
  ASSERT_EQ(verzoeken.size(), 1);
  // Compared as raw text, because a parsed QJsonObject no longer shows the order in which the
  // members were sent. The closing line break belongs to the body, and the language NL goes out as
  // nl.
  EXPECT_EQ(test::Body(verzoeken.first()).toStdString(),
            std::string(R"({"firstName":"Anna \"A\"","lastName":"de Vries","email":"anna@voorbeeld.nl",)"
                        R"("ref_code":"F2024-118","delay":3,"locale":"nl"})"
                        "\r\n"));
  // Without a language no locale member.
  shop.ClearRequests();
  Uitnodigen(QString());
  ASSERT_EQ(Naar("/api/v2/review/invite").size(), 1);
  EXPECT_FALSE(BodyVan(Naar("/api/v2/review/invite").first()).contains(QStringLiteral("locale")));
  EXPECT_TRUE(pauzes.isEmpty());
}

TEST_P(PrintFactShop, ReviewInvitationOnlyWhenItApplies) {
  // Switched off, suppressed, or no address: nothing is sent.
  Uitnodigen();
  // The call above ran with the setting off. From here it is on, so the next two calls are held
  // back by their own arguments.
  ReviewAan();
  dm.ReviewUitnodigingVersturen(true, QStringLiteral("anna@voorbeeld.nl"), QStringLiteral("Anna"), QString(),
                                QStringLiteral("F1"), QString(), QString());
  dm.ReviewUitnodigingVersturen(false, QString(), QStringLiteral("Anna"), QString(), QStringLiteral("F1"), QString(),
                                QString());
  EXPECT_TRUE(Naar("/api/v2/review/invite").isEmpty());
}

TEST_P(PrintFactShop, ReviewServiceErrorsBecomeANotification) {
  ReviewAan();
  struct rGeval {
    int status;
    QByteArray antwoord;
    QString melding;  // empty: none
  };
  // What follows the service's messages: a blank line, then address, first name, surname and
  // invoice number.
  const QString wie = QStringLiteral("\r\r(anna@voorbeeld.nl, Anna \"A\", de Vries, F2024-118)");
  // Statuses 400 and 429 show each message as a dash line, with a blank line between two. An empty
  // or unreadable error list shows nothing, 401 shows the status text instead, and 500 stays
  // silent even with a message.
  const QList<rGeval> gevallen = {
      {400, R"({"error":[{"message":"email invalid"},{"message":"ref_code used"}]})",
       QStringLiteral("- email invalid\r\r- ref_code used") + wie},
      {429, R"({"error":[{"message":"too many"}]})", QStringLiteral("- too many") + wie},
      {400, R"({"error":[]})", QString()},
      {400, "not json", QString()},
      {401, R"({"error":"no"})", QStringLiteral("401 - Unauthorized")},
      {500, R"({"error":[{"message":"boom"}]})", QString()},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.status);
    shop.Antwoord(QStringLiteral("/api/v2/review/invite"), test::Winkel(g.status, g.antwoord));
    const qint64 voor = Meldingen();
    Uitnodigen();
    if (g.melding.isEmpty()) {
      EXPECT_EQ(Meldingen(), voor);
      continue;
    }
    ASSERT_EQ(Meldingen(), voor + 1);
    // The rows of earlier cases are still in the table, so the newest alert has to be the first
    // one.
    MemData_Alerts().First();
    EXPECT_EQ(MemData_Alerts().FieldByName(QStringLiteral("title")).AsString(), GeefBericht(QStringLiteral("31021")));
    EXPECT_TRUE(MemData_Alerts().FieldByName(QStringLiteral("body")).AsString().startsWith(g.melding))
        << MemData_Alerts().FieldByName(QStringLiteral("body")).AsString().toStdString();
  }
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "never a dialog";
}

TEST_P(PrintFactShop, NoAnswerIsTriedOnceMoreAfterAPause) {
  ReviewAan();
  BasisNaar(QStringLiteral("127.0.0.1:%1").arg(test::RefusingPort()));
  // The shop layer reports its own connection failure once per call.
  scope->Answer({});
  // Two replies, one for the first attempt and one for the single retry.
  scope->Answer({});
  const qint64 voor = Meldingen();
  EXPECT_NO_THROW(Uitnodigen());
  // Exactly one wait of 500 ms means two attempts; a third would add another entry.
  EXPECT_EQ(pauzes, QList<int>{500});
  EXPECT_EQ(Meldingen(), voor);
}

INSTANTIATE_TEST_SUITE_P(Engines, PrintFactShop, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
}  // namespace brevanto
