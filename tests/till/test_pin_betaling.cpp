// A card payment end to end against the fake web ECR service on 127.0.0.1:
// the program's own HTTP client over verified TLS, the attempt's rows in a
// real database on both engines, every signature verified by openssl and
// every envelope by xmllint. What each scenario must leave: the money paid
// exactly once, and rows that tell each attempt's outcome.

#include "till/U_PinBetaling.h"
#include "till/U_PinRijen.h"

#include "support/U_TestEnvironment.h"
#include "support/U_TestFakeWebEcr.h"
#include "support/U_TestHttpServers.h"
#include "support/core/U_TestDatabase.h"

#include "platform/net/U_HttpClient.h"
#include "platform/text/U_TextEncoding.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace brevanto::pin {
namespace {

using test::EcrStart;
using test::EcrStatus;
using test::rEcrAntwoord;
using test::rEcrVerzoek;

// The sale every attempt belongs to. The number returns as the merchant reference and as the first
// part of the transaction reference: 12345, a hyphen and the row's number.
constexpr int kVerkoop = 12345;

// The table as the program's base schema makes it.
QString PinTabel() {
  // Cuts one table out of the schema text, from its name up to the first empty line, and puts back
  // the line end that the cut drops. A changed column in the schema is thus tested without a
  // change here. If the file cannot be opened the result is empty.
  QFile f(test::SourcePath(QStringLiteral("src/schema/BaseSchema.txt")));
  if (!f.open(QIODevice::ReadOnly))
    return {};
  const QString alles = QString::fromUtf8(f.readAll());
  const qsizetype begin = alles.indexOf(QLatin1String("TABLE pintransactions"));
  const qsizetype einde = alles.indexOf(QLatin1String("\n\n"), begin);
  return alles.mid(begin, einde - begin) + QLatin1Char('\n');
}

// Returns both output streams as one text. The signature check looks for the words Verified OK in
// it and does not use the exit code. The wait of up to a minute leaves time for making a key.
QByteArray Openssl(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("openssl"), args);
  p.waitForFinished(60000);
  return p.readAllStandardOutput() + p.readAllStandardError();
}

class TOpname : public IPinWeergave {
 public:
  void Regel(int regel, const QString& tekst) override {
    regels[regel] = tekst;
    // A repeat of the same text directly after itself is not recorded, so a status shown again at
    // each poll counts once. The array has four places, so regel must lie between 0 and 3.
    if (regel == 1 && (eerste.isEmpty() || eerste.last() != tekst))
      eerste.append(tekst);
  }
  void Knoppen(tPinKnoppen k) override { knoppen = k; }
  void Activiteit(tPinActiviteit a) override { activiteit = a; }
  void RodeBalk(bool z) override { rodeBalk = z; }
  QString regels[4];
  QStringList eerste;  // every line 1 shown, in turn
  tPinKnoppen knoppen = tPinKnoppen::pkBezig;
  tPinActiviteit activiteit = tPinActiviteit::paWerken;
  bool rodeBalk = false;
};

// The value -1 stands for a NULL column as well as for a row that was not found.
struct rRij {
  int outcome = -1;
  int status = -1;
  QString message;
  QString ticket;
  QString transactionref;
};

// The key pair and the certificates are made once for the whole suite, because that is slow. The
// database, the fake service and the client are new for each test. An attempt runs through
// Betalen(); afterwards the tests compare three things: t_ for the result, ecr_ for what was sent
// and Rij() for what was stored.
class PinScenario : public test::TDatabaseTest {
 protected:
  static void SetUpTestSuite() {
    map_ = new QTemporaryDir;
    // The private key signs the requests through the settings; the public half is used by openssl
    // to verify them, independently of the program's own signing code.
    Openssl({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", map_->path() + "/key.pem"});
    Openssl({"pkey", "-in", map_->path() + "/key.pem", "-pubout", "-out", map_->path() + "/pub.pem"});
    certificaten_ = new test::TTestCertificates;
  }
  static void TearDownTestSuite() {
    delete certificaten_;
    delete map_;
  }

  void SetUp() override {
    TDatabaseTest::SetUp();
    CreateTables(PinTabel());
    ASSERT_TRUE(certificaten_->Ready()) << certificaten_->Error().toStdString();
    // Lets the client accept the fake service's certificate. The setting lies outside the fixture,
    // so TearDown() empties it again before the next test.
    net::SetExtraTrustedCaFile(certificaten_->CaFile());
    ecr_ = std::make_unique<test::TFakeWebEcr>(*certificaten_);
    ASSERT_TRUE(ecr_->Ready()) << ecr_->Error().toStdString();
  }
  void TearDown() override {
    net::SetExtraTrustedCaFile(QString());
    ecr_.reset();
    TDatabaseTest::TearDown();
  }

  rPinInstellingen Instellingen() const {
    rPinInstellingen i;
    i.host = ecr_->Host();
    i.sleutelPem = test::ReadFile(map_->path() + "/key.pem");
    // The & and the < are there on purpose. They must be escaped in the XML envelope, while the
    // signature is taken over the plain values, so confusing the two shows up in xmllint or in
    // openssl.
    i.login = QStringLiteral("winkel&1");
    i.sid = QStringLiteral("sid<1>");
    i.connectTimeoutMs = 3000;
    i.responseTimeoutMs = 3000;
    // Waits between repeats, in milliseconds, kept short so that scenarios with several status
    // requests finish quickly.
    i.herhaalWachtMs = {30, 60, 120, 150};
    return i;
  }

  // One attempt for the sale; stopAfterMs > 0 stops it that long after it
  // began.
  int Betalen(const char16_t* bedrag, int stopNaMs = 0, const rPinInstellingen* anders = nullptr) {
    TPinRijenDb rijen(Db(), kVerkoop);
    // The transaction stays in t_ after the call so that a test can read its ticket, reference and
    // closing message. The next call replaces it, so a value needed later has to be copied first.
    t_ = std::make_unique<TPinTransactie>(anders ? *anders : Instellingen(), opname_, rijen, client_);
    t_->trigger = [this](const QString& ip, const QString& poort) { triggers_.append(ip + ":" + poort); };
    TPinTransactie* t = t_.get();
    // ExecuteTransaction() returns only when the attempt is over, yet it handles events while it
    // waits. That is how this timer can call Stoppen() in the middle of it, as a cashier's button
    // would.
    if (stopNaMs > 0)
      QTimer::singleShot(stopNaMs, [t] { t->Stoppen(); });
    // The sale number goes along as the merchant reference. The last argument, 1, is stored with
    // the row as its pintype.
    return t->ExecuteTransaction(QString::number(kVerkoop), Currency::FromText(bedrag), 1);
  }

  rRij Rij(int nummer) {
    const TDbResult r = Db().Execute(
        "SELECT outcome, status, message, ticket, transactionref FROM pintransactions WHERE verkoophandelingnr = ? "
        "AND nummer = ?",
        {kVerkoop, nummer});
    rRij rij;
    if (r.rows.empty())
      return rij;
    rij.outcome = r.rows[0][0].IsNull() ? -1 : static_cast<int>(r.rows[0][0].ToInt64());
    rij.status = r.rows[0][1].IsNull() ? -1 : static_cast<int>(r.rows[0][1].ToInt64());
    rij.message = r.rows[0][2].ToText();
    rij.ticket = r.rows[0][3].ToText();
    rij.transactionref = r.rows[0][4].ToText();
    return rij;
  }

  // Every request the fake received: a well-formed envelope whose
  // signature openssl verifies over the raw values in Windows-1252.
  void AllesGetekendEnGoedGevormd() {
    int i = 0;
    for (const rEcrVerzoek& v : ecr_->Verzoeken()) {
      SCOPED_TRACE(v.operatie.toStdString());
      const QString b = map_->path() + QStringLiteral("/body%1.xml").arg(i);
      const QString d = map_->path() + QStringLiteral("/data%1").arg(i);
      const QString s = map_->path() + QStringLiteral("/sig%1").arg(i++);
      test::WriteFile(b, v.body);
      QProcess lint;
      lint.start("xmllint", {"--noout", b});
      lint.waitForFinished(10000);
      EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
      // The signed text is every value in the order received, without the signature, joined by
      // semicolons. For a status request that is
      // key_index;version;login;sid;transactionref;timeout. The values are the unescaped ones, so
      // it holds winkel&1 as typed.
      QStringList waarden;
      for (const QString& naam : v.volgorde)
        if (naam != QLatin1String("signature"))
          waarden.append(v.Veld(naam));
      // The signature has to be the last field, after all the values it covers.
      EXPECT_EQ(v.volgorde.last(), QStringLiteral("signature"));
      // The bytes matter here: a character outside ASCII differs between Windows-1252 and UTF-8,
      // and in the wrong encoding the verification fails.
      test::WriteFile(d, EncodeWindows1252(waarden.join(';')));
      test::WriteFile(s, QByteArray::fromBase64(v.Veld("signature").toLatin1()));
      EXPECT_TRUE(Openssl({"dgst", "-sha256", "-verify", map_->path() + "/pub.pem", "-signature", s, d})
                      .contains("Verified OK"));
      EXPECT_EQ(v.soapAction, ("https://" + ecr_->Host() + "/v2/WECR/" + v.operatie).toUtf8());
      EXPECT_EQ(v.contentType, QByteArray("text/xml; charset=utf-8;"));
      EXPECT_EQ(v.accept, QByteArray("nethttp"));
      EXPECT_EQ(v.userAgent, QByteArray("Brevanto"));
      EXPECT_EQ(v.Veld("login"), QStringLiteral("winkel&1"));
      EXPECT_EQ(v.Veld("sid"), QStringLiteral("sid<1>"));
    }
  }

  int Aantal(const char* op) const { return static_cast<int>(ecr_->Verzoeken(QString::fromLatin1(op)).size()); }

  static QTemporaryDir* map_;
  static test::TTestCertificates* certificaten_;
  std::unique_ptr<test::TFakeWebEcr> ecr_;
  net::THttpClient client_;
  TOpname opname_;
  std::unique_ptr<TPinTransactie> t_;
  QStringList triggers_;
};
QTemporaryDir* PinScenario::map_ = nullptr;
test::TTestCertificates* PinScenario::certificaten_ = nullptr;

const char* const kStart = "StartTransaction";
const char* const kStatus = "GetTransactionStatus";
const char* const kAnnuleren = "CancelTransaction";

// A reply that says paid but whose connection breaks halfway. Such a part must not count as a
// payment, so the transaction has to ask again.
rEcrAntwoord Afgebroken() {
  rEcrAntwoord a = EcrStatus("0");
  a.afbrekenHalverwege = true;
  return a;
}

TEST_P(PinScenario, TheScenarioTable) {
  // Held back for 1500 ms, which is beyond the response time-out of 500 ms that its scenario sets.
  rEcrAntwoord traag = EcrStatus("15");
  traag.pauzeVoorMs = 1500;
  rEcrAntwoord onbetrouwbaar = EcrStart("0");
  // Fields are replaced by position: in a start reply the amount is at index 3, in a status reply
  // the amount is at index 2 and the reference at index 3. A change in the field order of EcrStart
  // or EcrStatus has to be followed here.
  onbetrouwbaar.velden[3].second = "17.3";
  rEcrAntwoord leeg;
  leeg.ruw = true;
  rEcrAntwoord fout500 = EcrStatus("0");
  fout500.http = 500;
  rEcrAntwoord html;
  html.ruw = true;
  html.body = "<html><body>Server Error</body></html>";
  rEcrAntwoord groot;
  // 50 shifted left by 20 is 52,428,800 bytes. The scenario expects the reply to be given up and
  // the status asked again.
  groot.grootBytes = 50 << 20;
  rEcrAntwoord eindeloos = EcrStatus("15");
  eindeloos.pauzeTijdensMs = 20000;
  rEcrAntwoord bom = EcrStatus("0", "@");
  bom.voor = "\xEF\xBB\xBF";
  rEcrAntwoord andereRef = EcrStatus("0");
  andereRef.velden[3].second = "1-1";
  rEcrAntwoord komma = EcrStatus("0");
  komma.velden[2].second = "17,35";
  rEcrAntwoord drieDecimalen = EcrStatus("0");
  drieDecimalen.velden[2].second = "17.350";

  // The script lists the replies for each operation in turn, and the last one is repeated when
  // more requests come. The field minStatus is exact at 0 or 1 and a lower bound above that. The
  // ticket is the text after conversion: @HT becomes three spaces, @RS a carriage return and @@ a
  // single @, so ok@@ is expected as ok@.
  struct rScenario {
    const char* naam;
    QMap<QString, QList<rEcrAntwoord>> script;
    int uitkomst;
    const char* betaald;
    const char* ticket;
    int starts;
    int minStatus;
    int annuleringen;
    int melding;
    bool rodeBalk;
    int responseMs = 3000;
  };
  // In "two busy starts" the one reply 11 serves both starts: two starts, one cancel, no status
  // request and the message that the terminal is busy. In "busy once" the second start gets 0 and
  // the payment goes on. An amount of 17.350 equals 17.35 and is accepted, but 17,35 with a comma
  // or another reference makes the reply unreliable. After a start whose answer was lost, at least
  // two status requests are expected even if the first already says 0.
  const rScenario scenarios[] = {
      {"approved at once",
       {{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("0", "ok@@")}}},
       puBetaald,
       "17.35",
       "ok@",
       1,
       1,
       0,
       0,
       false},
      {"15, 15, 0",
       {{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("15"), EcrStatus("15"), EcrStatus("0", "A@HTB@RSC@@")}}},
       puBetaald,
       "17.35",
       "A   B\rC@",
       1,
       3,
       0,
       0,
       false},
      {"17 keeps waiting",
       {{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("17"), EcrStatus("0")}}},
       puBetaald,
       "17.35",
       "",
       1,
       2,
       0,
       0,
       false},
      {"declined 204",
       {{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("15"), EcrStatus("5", "", "204")}}},
       puNietBetaald,
       "0",
       "",
       1,
       2,
       0,
       0,
       true},
      {"stopped by the terminal",
       {{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("3", "", "100")}}},
       puNietBetaald,
       "0",
       "",
       1,
       1,
       0,
       0,
       false},
      {"two busy starts",
       {{kStart, {EcrStart("11")}}, {kAnnuleren, {EcrStatus("0")}}},
       puNietBetaald,
       "0",
       "",
       2,
       0,
       1,
       kMeldingTerminalBezet,
       false},
      {"busy once",
       {{kStart, {EcrStart("11"), EcrStart("0")}}, {kAnnuleren, {EcrStatus("0")}}, {kStatus, {EcrStatus("0")}}},
       puBetaald,
       "17.35",
       "",
       2,
       1,
       1,
       0,
       false},
      {"start 0 with amount 17.3", {{kStart, {onbetrouwbaar}}}, puOnbetrouwbaar, "0", "", 1, 0, 0, 0, false},
      {"a status slower than the time-out",
       {{kStart, {EcrStart("0")}}, {kStatus, {traag, EcrStatus("0")}}},
       puBetaald,
       "17.35",
       "",
       1,
       2,
       0,
       0,
       false,
       500},
      {"a status body that never ends",
       {{kStart, {EcrStart("0")}}, {kStatus, {eindeloos, EcrStatus("0")}}},
       puBetaald,
       "17.35",
       "",
       1,
       2,
       0,
       0,
       false,
       500},
      {"closed during a status request",
       {{kStart, {EcrStart("0")}}, {kStatus, {Afgebroken(), EcrStatus("0")}}},
       puBetaald,
       "17.35",
       "",
       1,
       2,
       0,
       0,
       false},
      {"status HTTP 500, empty, HTML, then 0",
       {{kStart, {EcrStart("0")}}, {kStatus, {fout500, leeg, html, EcrStatus("0")}}},
       puBetaald,
       "17.35",
       "",
       1,
       4,
       0,
       0,
       false},
      {"a 50 MB status reply",
       {{kStart, {EcrStart("0")}}, {kStatus, {groot, EcrStatus("0")}}},
       puBetaald,
       "17.35",
       "",
       1,
       2,
       0,
       0,
       false},
      {"a byte-order mark before the reply",
       {{kStart, {EcrStart("0")}}, {kStatus, {bom}}},
       puBetaald,
       "17.35",
       "@",
       1,
       1,
       0,
       0,
       false},
      {"start unanswered, its status 0",
       {{kStart, {fout500}}, {kStatus, {EcrStatus("0")}}},
       puBetaald,
       "17.35",
       "",
       1,
       2,
       0,
       0,
       false},
      {"start unanswered, its status 15 then 0",
       {{kStart, {html}}, {kStatus, {EcrStatus("15"), EcrStatus("0")}}},
       puBetaald,
       "17.35",
       "",
       1,
       2,
       0,
       0,
       false},
      {"start refused by the service", {{kStart, {EcrStart("7")}}}, puNietBetaald, "0", "", 1, 0, 0, 0, false},
      {"another reference",
       {{kStart, {EcrStart("0")}}, {kStatus, {andereRef}}},
       puOnbetrouwbaar,
       "0",
       "",
       1,
       1,
       0,
       0,
       false},
      {"amount 17,35", {{kStart, {EcrStart("0")}}, {kStatus, {komma}}}, puOnbetrouwbaar, "0", "", 1, 1, 0, 0, false},
      {"amount 17.350",
       {{kStart, {EcrStart("0")}}, {kStatus, {drieDecimalen}}},
       puBetaald,
       "17.35",
       "",
       1,
       1,
       0,
       0,
       false},
  };
  for (const rScenario& s : scenarios) {
    SCOPED_TRACE(s.naam);
    // Rows, recorded requests, display and triggers are all cleared between scenarios, because the
    // counts below are exact and would otherwise include the previous one.
    Db().Execute("DELETE FROM pintransactions");
    ecr_->Script(s.script);
    ecr_->VerzoekenWissen();
    opname_ = TOpname();
    triggers_.clear();
    rPinInstellingen inst = Instellingen();
    inst.responseTimeoutMs = s.responseMs;
    const int uitkomst = Betalen(u"17.35", 0, &inst);
    EXPECT_EQ(uitkomst, s.uitkomst);
    EXPECT_EQ(t_->SuccessTransactionAmount, Currency::FromText(QString::fromLatin1(s.betaald)));
    EXPECT_EQ(t_->Ticket, QString::fromLatin1(s.ticket));
    EXPECT_EQ(t_->SlotMelding(), s.melding);
    EXPECT_EQ(opname_.rodeBalk, s.rodeBalk);
    EXPECT_EQ(Aantal(kStart), s.starts);
    EXPECT_GE(Aantal(kStatus), s.minStatus);
    // With more than one expected request, timing may add another, so the check above is only a
    // minimum. Where none or one is expected the number must be exact; a status request after a
    // refused start would show here.
    if (s.minStatus <= 1)
      EXPECT_EQ(Aantal(kStatus), s.minStatus);
    EXPECT_EQ(Aantal(kAnnuleren), s.annuleringen);
    // The row tells the outcome; a paid one keeps its ticket.
    const rRij rij = Rij(t_->gInternDBTRansNr);
    EXPECT_EQ(rij.outcome, s.uitkomst);
    EXPECT_EQ(rij.transactionref, QStringLiteral("%1-%2").arg(kVerkoop).arg(t_->gInternDBTRansNr));
    EXPECT_EQ(rij.ticket, QString::fromLatin1(s.ticket));
    // A status is stored in every scenario, also when the start was refused and no status was ever
    // requested.
    EXPECT_NE(rij.status, -1);
    EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM pintransactions").Scalar().ToInt64(), 1);
    // The terminal is woken once for an accepted start; a start whose
    // answer was lost names no terminal.
    const bool startBeantwoord = !QByteArray(s.naam).startsWith("start unanswered");
    // Whether the start was answered is read from the scenario's name, so names beginning with
    // "start unanswered" steer this check and cannot be changed freely.
    if (uitkomst == puBetaald)
      EXPECT_EQ(triggers_.size(), startBeantwoord ? 1 : 0);
    AllesGetekendEnGoedGevormd();
  }
}

TEST_P(PinScenario, ALargeTicketIsKeptWhole) {
  // The ticket is 25,000 times four characters, 100,000 in all, and as long after conversion
  // because @HT becomes three spaces. It is compared both in memory and as read back from the
  // database.
  ecr_->Script({{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("0", QStringLiteral("@HTx").repeated(25000))}}});
  EXPECT_EQ(Betalen(u"17.35"), puBetaald);
  const QString verwacht = QStringLiteral("   x").repeated(25000);
  EXPECT_EQ(t_->Ticket, verwacht);
  EXPECT_EQ(Rij(t_->gInternDBTRansNr).ticket, verwacht);
}

TEST_P(PinScenario, AStopWhileTheTerminalWaitsCancelsIt) {
  // The single status reply 15 is repeated for as long as the transaction asks, so only the stop
  // after 400 ms can end this attempt.
  ecr_->Script({{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("15")}}, {kAnnuleren, {EcrStatus("0")}}});
  EXPECT_EQ(Betalen(u"17.35", 400), puGeannuleerd);
  EXPECT_EQ(t_->SlotMelding(), kMeldingGeannuleerd);
  EXPECT_TRUE(t_->SuccessTransactionAmount.IsZero());
  ASSERT_EQ(Aantal(kAnnuleren), 1);
  EXPECT_EQ(ecr_->Verzoeken(kAnnuleren).first().Veld("transactionref"), t_->gTransactionRef);
  EXPECT_EQ(ecr_->Verzoeken(kAnnuleren).first().Veld("force"), "false");
  EXPECT_EQ(Rij(t_->gInternDBTRansNr).outcome, puGeannuleerd);
  AllesGetekendEnGoedGevormd();
}

TEST_P(PinScenario, AStopEndsAStatusRequestThatWaitsAtOnce) {
  rEcrAntwoord nooit = EcrStatus("15");
  // The reply is held for 20 seconds while the stop comes after 600 ms. The limit of 5 seconds
  // below leaves room for the cancel but not for waiting until the reply comes.
  nooit.pauzeVoorMs = 20000;
  ecr_->Script({{kStart, {EcrStart("0")}}, {kStatus, {nooit}}, {kAnnuleren, {EcrStatus("0")}}});
  QElapsedTimer klok;
  klok.start();
  EXPECT_EQ(Betalen(u"17.35", 600), puGeannuleerd);
  EXPECT_LT(klok.elapsed(), 5000);
}

TEST_P(PinScenario, TheServiceGoneAndAStopLeaveTheOutcomeUnknownUntilTheServiceTells) {
  rEcrAntwoord weg = EcrStatus("0");
  weg.afbrekenHalverwege = true;
  weg.velden.clear();
  // After one status 15 the service breaks every connection, also the one for the cancel. Without
  // an answer to that cancel the customer may still have paid, so the outcome must be unknown and
  // not cancelled.
  ecr_->Script({{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("15"), weg}}, {kAnnuleren, {weg}}});
  EXPECT_EQ(Betalen(u"17.35", 700), puOnbekend);
  EXPECT_EQ(t_->SlotMelding(), kMeldingUitkomstOnbekend);
  EXPECT_TRUE(t_->SuccessTransactionAmount.IsZero());
  const int nummer = t_->gInternDBTRansNr;
  EXPECT_EQ(Rij(nummer).outcome, puOnbekend);
  EXPECT_EQ(Rij(nummer).status, kStatusGeenAntwoord);
  EXPECT_FALSE(Rij(nummer).message.isEmpty());

  // The service is back and the customer did pay: the sale's settling books
  // it, and nothing new is started.
  ecr_->Script({{kStatus, {EcrStatus("0", "T@@")}}});
  ecr_->VerzoekenWissen();
  QList<rPinRij> rijen = PinRijenVanVerkoop(Db(), kVerkoop);
  TPinRijenDb schrijver(Db(), kVerkoop);
  // Settling asks the service about the open row by its stored reference: one status request and
  // no start, as counted below. The answer 0 is written to the same row, so the amount is booked
  // without a second payment.
  const rPinBetalingen b = Afrekenen(Instellingen(), rijen, schrijver, client_);
  EXPECT_EQ(b.betaald, Currency::FromText(u"17.35"));
  EXPECT_FALSE(b.onbekend);
  EXPECT_EQ(b.tickets, QStringList{"T@"});
  EXPECT_EQ(b.nummers, QList<int>{nummer});
  EXPECT_EQ(Rij(nummer).outcome, puBetaald);
  EXPECT_EQ(Aantal(kStart), 0);
  EXPECT_EQ(Aantal(kStatus), 1);
  AllesGetekendEnGoedGevormd();

  // Booked on a receipt, it is no longer handed out.
  Db().Execute("UPDATE pintransactions SET factuurnr = 77 WHERE nummer = ?", {nummer});
  // The rows are read again because the list in memory does not know the receipt number set by the
  // SQL above. The row still says paid, but with a receipt number its amount is not counted a
  // second time.
  rijen = PinRijenVanVerkoop(Db(), kVerkoop);
  EXPECT_TRUE(Afrekenen(Instellingen(), rijen, schrijver, client_).betaald.IsZero());
}

TEST_P(PinScenario, SettlingLeavesAnAttemptTheServiceCannotTellAboutUnknown) {
  QString ref;
  int nummer = 0;
  // Makes a row without any start, as if the till stopped directly after creating it. The call
  // fills ref and nummer, and the row's outcome begins as puBezig.
  ASSERT_TRUE(PinRijAanmaken(Db(), kVerkoop, "12345", 1, Currency::FromText(u"5"), ref, nummer));
  TPinRijenDb schrijver(Db(), kVerkoop);
  struct rGeval {
    rEcrAntwoord antwoord;
    bool onbekend;
    int uitkomst;
  } const gevallen[] = {
      {Afgebroken(), true, puBezig},
      {EcrStatus("15"), true, puBezig},
      {EcrStatus("5"), false, puNietBetaald},
  };
  // All cases use the same row, so their order matters. A broken reply and status 15 leave it at
  // puBezig and therefore open; status 5 settles it and has to come last.
  for (const rGeval& g : gevallen) {
    ecr_->Script({{kStatus, {g.antwoord}}});
    QList<rPinRij> rijen = PinRijenVanVerkoop(Db(), kVerkoop);
    const rPinBetalingen b = Afrekenen(Instellingen(), rijen, schrijver, client_);
    EXPECT_EQ(b.onbekend, g.onbekend);
    EXPECT_TRUE(b.betaald.IsZero());
    EXPECT_EQ(Rij(nummer).outcome, g.uitkomst);
  }
}

TEST_P(PinScenario, NothingIsSentToAServiceWithAnUntrustedCertificateOrPastARedirectToHttp) {
  test::TFakeWebEcr vreemd(*certificaten_, test::tTestCertificaat::tcOnbekendeUitgever);
  ASSERT_TRUE(vreemd.Ready());
  // This service would approve the payment if it were asked, so only its certificate can be the
  // reason that nothing is paid. As no request was sent, the outcome is not paid and not unknown.
  vreemd.Script({{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("0")}}});
  rPinInstellingen inst = Instellingen();
  inst.host = vreemd.Host();
  EXPECT_EQ(Betalen(u"17.35", 0, &inst), puNietBetaald);
  EXPECT_TRUE(vreemd.Verzoeken().isEmpty());
  EXPECT_EQ(Rij(t_->gInternDBTRansNr).outcome, puNietBetaald);

  rEcrAntwoord weg;
  weg.http = 302;
  weg.ruw = true;
  // The redirect leads to the fake's own port but over plain http, so a client that followed it
  // would leave TLS.
  weg.locatie = QStringLiteral("http://127.0.0.1:%1/v2/wecr.asmx?op=StartTransaction").arg(ecr_->Port()).toUtf8();
  ecr_->Script({{kStart, {weg}}});
  EXPECT_EQ(Betalen(u"17.35"), puNietBetaald);
  EXPECT_EQ(Aantal(kStart), 1);  // the one that was redirected, nothing after it
  EXPECT_EQ(Aantal(kStatus), 0);
}

TEST_P(PinScenario, BadConfigurationAndValuesAreRefusedBeforeAnythingIsSent) {
  ecr_->Script({{kStart, {EcrStart("0")}}});
  // Each case spoils one setting of an otherwise complete set, so the expected message belongs to
  // that setting. The two characters in the last login have no place in Windows-1252, the encoding
  // in which the values are signed.
  struct rGeval {
    const char* naam;
    std::function<void(rPinInstellingen&)> aanpassing;
    int melding;
  } const gevallen[] = {
      {"no host", [](rPinInstellingen& i) { i.host.clear(); }, kMeldingNietIngesteld},
      {"no key", [](rPinInstellingen& i) { i.sleutelPem.clear(); }, kMeldingNietIngesteld},
      {"no PEM", [](rPinInstellingen& i) { i.sleutelPem = "geen sleutel"; }, kMeldingSleutelOnleesbaar},
      {"a public key", [](rPinInstellingen& i) { i.sleutelPem = test::ReadFile(map_->path() + "/pub.pem"); },
       kMeldingSleutelOnleesbaar},
      {"no login", [](rPinInstellingen& i) { i.login.clear(); }, kMeldingGeenKassaLogin},
      {"a login Windows-1252 lacks", [](rPinInstellingen& i) { i.login = QStringLiteral("\u65e5\u672c"); },
       kMeldingOnverzendbaar},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    rPinInstellingen inst = Instellingen();
    g.aanpassing(inst);
    EXPECT_EQ(Betalen(u"17.35", 0, &inst), puNietBetaald);
    EXPECT_EQ(t_->SlotMelding(), g.melding);
    EXPECT_EQ(opname_.knoppen, tPinKnoppen::pkGestopt);
  }
  // Checked after the loop, since nothing is cleared in between: none of the cases may have sent a
  // request or left a row.
  EXPECT_TRUE(ecr_->Verzoeken().isEmpty());
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM pintransactions").Scalar().ToInt64(), 0);
}

TEST_P(PinScenario, TheAmountGoesWithAPointOnACommaLocale) {
  // A default-constructed QLocale takes the current default, which is kept here to be put back. It
  // is restored before the first ASSERT, because a failing ASSERT leaves the test and would pass
  // the Dutch comma on to later tests.
  const QLocale voor;
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  ecr_->Script({{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("0")}}});
  EXPECT_EQ(Betalen(u"17.35"), puBetaald);
  QLocale::setDefault(voor);
  ASSERT_EQ(Aantal(kStart), 1);
  EXPECT_EQ(ecr_->Verzoeken(kStart).first().Veld("amount"), "17.35");
  // The order is part of the signature, which is computed over the values in this sequence, so
  // moving a field changes what is signed.
  EXPECT_EQ(ecr_->Verzoeken(kStart).first().volgorde,
            (QStringList{"key_index", "version", "login", "sid", "transactionref", "merchantref", "amount",
                         "callback_url", "signature"}));
  EXPECT_EQ(ecr_->Verzoeken(kStatus).first().volgorde,
            (QStringList{"key_index", "version", "login", "sid", "transactionref", "timeout", "signature"}));
}

TEST_P(PinScenario, EveryAttemptGetsARowWithItsOwnReference) {
  // Reply 7 refuses the start, so both attempts end quickly while their rows stay behind to be
  // compared.
  ecr_->Script({{kStart, {EcrStart("7")}}});
  Betalen(u"10");
  const QString eerste = t_->gTransactionRef;
  Betalen(u"10");
  EXPECT_NE(t_->gTransactionRef, eerste);
  const TDbResult r =
      Db().Execute("SELECT transactionref, reference, amount, pintype FROM pintransactions ORDER BY nummer");
  ASSERT_EQ(r.rows.size(), 2u);
  for (const TDbRow& row : r.rows) {
    EXPECT_TRUE(QRegularExpression("^12345-[0-9]+$").match(row[0].ToText()).hasMatch());
    EXPECT_EQ(row[1].ToText(), "12345");
    // The stored amount is compared as an exact decimal, not as a floating-point number.
    EXPECT_EQ(Currency::FromRaw(row[2].ToDecimalRaw()), Currency::FromInteger(10));
    EXPECT_EQ(row[3].ToInt64(), 1);
  }
}

TEST_P(PinScenario, AFreshProcessFindsThePaymentOfATillKilledBeforeItsRowWasWritten) {
  ecr_->Script({{kStart, {EcrStart("0")}}, {kStatus, {EcrStatus("15"), EcrStatus("0", "K@@")}}});
  const TDbConnectionParams& p = Params();
  QProcess till;
  // The till runs as a separate program on the same database and the same fake service, so it can
  // really die in the middle of a payment. PostgreSQL is passed by database name, SQLite by its
  // file.
  till.start(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/brevanto-test-pinkill"),
             {p.engine == dePostgreSQL ? "pg" : "sqlite", p.engine == dePostgreSQL ? p.database : p.file, p.host,
              QString::number(p.port), p.user, p.password, ecr_->Host(), map_->path() + "/key.pem",
              certificaten_->CaFile(), QString::number(kVerkoop), "17.35"});
  ASSERT_TRUE(till.waitForFinished(60000));
  // CrashExit means that the process was killed and did not return normally, so it had no chance
  // to tidy up its row.
  EXPECT_EQ(till.exitStatus(), QProcess::CrashExit);
  const QByteArray uit = till.readAllStandardOutput();
  EXPECT_FALSE(uit.contains("ended")) << uit.toStdString();
  const QList<rPinRij> voor = PinRijenVanVerkoop(Db(), kVerkoop);
  ASSERT_EQ(voor.size(), 1);
  EXPECT_EQ(voor.first().uitkomst, puBezig);  // the paid answer never reached the row

  ecr_->VerzoekenWissen();
  // A new connection stands for the restarted till, which knows only what the database holds. The
  // script still stands and its last reply, paid with ticket K@@, is repeated, so settling finds
  // the payment without a new start.
  auto fris = Connect();
  QList<rPinRij> rijen = PinRijenVanVerkoop(*fris, kVerkoop);
  TPinRijenDb schrijver(*fris, kVerkoop);
  const rPinBetalingen b = Afrekenen(Instellingen(), rijen, schrijver, client_);
  EXPECT_EQ(b.betaald, Currency::FromText(u"17.35"));
  EXPECT_EQ(b.tickets, QStringList{"K@"});
  EXPECT_FALSE(b.onbekend);
  EXPECT_EQ(Rij(voor.first().nummer).outcome, puBetaald);
  EXPECT_EQ(Aantal(kStart), 0);
}

BREVANTO_ON_BOTH_ENGINES(PinScenario);

}  // namespace
}  // namespace brevanto::pin
