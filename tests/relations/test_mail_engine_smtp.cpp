// The mail run's SMTP engine on the settings of a test administration,
// against real SMTP servers on loopback addresses of their own: TLS by the
// port rule whenever a password goes along, the sender checked before any
// connection, the pauses counted by a test clock, the progress texts, and
// no password in what the run shows or stores in the clear.
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "platform/net/U_HttpClient.h"
#include "relations/U_MailEngineSmtp.h"
#include "support/U_TestLezers.h"
#include "support/U_TestSmtpServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;
using test::rSmtpTestOpties;
using test::tSmtpTestModus;
using test::TTestSmtpServer;

namespace {

// Stands in for the progress window: each call is kept in order, so a test can compare the whole
// sequence after the run. Gestopt answers false unless a test sets gestopt, so the runs here go on
// to their end.
class TOpgenomenVoortgang : public IMailVoortgang {
 public:
  // The two lines are joined without a separator, so an expected text is both lines run together.
  void Tekst(const QString& regel1, const QString& regel2) override { teksten << regel1 + regel2; }
  void Procent(int procent) override { procenten << procent; }
  bool Gestopt() override { return gestopt; }
  QStringList teksten;
  QList<int> procenten;
  bool gestopt = false;
};

// Replaces real waiting: Wachten notes the milliseconds asked for and returns at once, so a run
// with pauses of 100 seconds takes no such time. The list shows how often the engine paused and
// for how long.
class TTelKlok : public IMailKlok {
 public:
  explicit TTelKlok(std::function<void()> bijWachten = {}) : bijWachten_(std::move(bijWachten)) {}
  void Wachten(int ms) override {
    wachttijden << ms;
    // The callback is optional, and calling an empty std::function throws std::bad_function_call,
    // hence the test.
    if (bijWachten_)
      bijWachten_();
  }
  QList<int> wachttijden;

 private:
  std::function<void()> bijWachten_;
};

// The "é" in the name and the "€" in the subject cannot go into a mail header as plain ASCII, so
// every mail built here makes the engine encode its headers. The first test reads the subject back
// to check that.
rMailKop Kop(const QString& aan, QList<net::rMailAdres> cc = {}, QList<net::rMailAdres> bcc = {}) {
  rMailKop kop;
  kop.aan = {{QStringLiteral("Klant é"), aan}};
  kop.cc = std::move(cc);
  kop.bcc = std::move(bcc);
  kop.onderwerp = QStringLiteral("Uw factuur €");
  return kop;
}

// Each test has the same path: SetUp writes the sender and the neutral settings, Naar points the
// settings at a server, the engine reads them in Starten, and after Beeindigen the test asks the
// server what arrived. A test that changes a setting must do so before Starten.
class MailEngineSmtp : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A fatal failure here skips the test body, but TearDown still runs, so the extra CA file is
    // reset either way.
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    SetEMail_SMTP_Name(QStringLiteral("Winkel de Korf"));
    SetEMail_SMTP_EMail(QStringLiteral("info@korf.test"));
    SetEMail_SMTP_Auth(true);
    // With authentication on and the TLS box off, any TLS a server sees comes from the port rule
    // and not from the box.
    SetEMail_TlsSsl_Auth(false);
    SetEMail_SMTP_MessagePauze(0);
  }
  void TearDown() override {
    // The trusted file is set through a free function and not on a member, so it has to be emptied
    // here or it would still hold for the next test.
    net::SetExtraTrustedCaFile(QString());
    test::TDataModTest::TearDown();
  }
  // Overwrites the server, port, user name and password, and nothing else. A test that spoils one
  // of these four must do it after this call, and one that changes any other setting has to put it
  // back itself.
  void Naar(const TTestSmtpServer& server) {
    SetEMail_SMTP_Server(server.Host());
    SetEMail_SMTP_Port(server.Port());
    SetEMail_SMTP_UserName(server.Gebruiker());
    SetEMail_SMTP_Password(server.Wachtwoord());
  }
  // Sends one plain mail per address as one pass; the addresses whose mail
  // did not go, with the reason.
  QStringList Pas(IMailEngine& engine, const QStringList& adressen) {
    QStringList mislukt;
    // The engine needs the number of mails beforehand: the percentages and the rule for the last
    // block pause depend on it.
    engine.PasBegint(adressen.size());
    for (const QString& adres : adressen) {
      QString fout;
      // MailVersturen is skipped when MailBeginnen fails. Whichever of the two failed, fout holds
      // its reason, and the loop goes on with the next address.
      if (!engine.MailBeginnen(Kop(adres), fout) ||
          !engine.MailVersturen({false, QStringLiteral("Beste klant,\nbijgaand.\n"), {}}, fout))
        mislukt << adres + QStringLiteral(": ") + fout;
    }
    return mislukt;
  }

  // A whole run of one pass to the server, the engine never giving up; the
  // addresses whose mail did not go, with the reason.
  QStringList Run(const TTestSmtpServer& server, const QStringList& adressen) {
    Naar(server);
    // Declared before the engine, so destroyed after it: the engine never outlives the clock it
    // was started with.
    TTelKlok klok;
    auto engine = MaakSmtpMailEngine();
    QString fout;
    if (!engine->Starten(voortgang, klok, fout)) {
      // ASSERT_ macros cannot be used in a function that returns a value, so the failure is added
      // by hand. All addresses are then returned as failed, without a reason.
      ADD_FAILURE() << "the run did not start: " << fout.toStdString();
      return adressen;
    }
    const QStringList mislukt = Pas(*engine, adressen);
    // An EXPECT and not a fatal check, so that Beeindigen below is reached in any case.
    EXPECT_FALSE(engine->Afgebroken());
    engine->Beeindigen();
    return mislukt;
  }

  // A setting as the settings table holds it.
  QString Opgeslagen(const QString& sleutel) {
    // Reads the table directly and not through the settings functions. For the password this gives
    // the protected form, where GetEMail_SMTP_Password gives the readable one.
    return Waarde(QStringLiteral("SELECT value FROM settings WHERE \"key\" = ?"), {sleutel}).ToText();
  }

  test::TTestCertificates certificaten;
  TOpgenomenVoortgang voortgang;
};

TEST_P(MailEngineSmtp, ARunSendsItsMailsOverOneStartTlsConnectionWithBccOnlyInTheEnvelope) {
  TTestSmtpServer server(certificaten);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  Naar(server);
  SetEMail_SMTP_MessagePauze(-1);  // the default: 5 seconds
  QTemporaryDir map;
  const QString pdf = map.filePath(QStringLiteral("factuur.pdf"));
  const QString png = map.filePath(QStringLiteral("_brmail1.png"));
  // The contents are 2000 times "p" and the path, so neither file is a real PDF or PNG. The types
  // image/png and application/pdf expected below therefore follow from the names and not from the
  // bytes.
  for (const QString& pad : {pdf, png}) {
    QFile f(pad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2000, 'p') + pad.toUtf8());
  }
  TTelKlok klok;
  auto engine = MaakSmtpMailEngine();
  QString fout;
  ASSERT_TRUE(engine->Starten(voortgang, klok, fout)) << fout.toStdString();
  engine->PasBegint(3);
  const QStringList aan{QStringLiteral("een@klant.test"), QStringLiteral("twee@klant.test"),
                        QStringLiteral("drie@klant.test")};
  for (const QString& adres : aan) {
    ASSERT_TRUE(engine->MailBeginnen(Kop(adres, {{QStringLiteral("Boekhouding"), QStringLiteral("boek@korf.test")}},
                                         {{QString(), QStringLiteral("archief@korf.test")}}),
                                     fout))
        << fout.toStdString();
    // The picture is offered again for each mail, between MailBeginnen and MailVersturen. The id
    // that comes back must be the one the HTML refers to, or the picture would not show in its
    // place.
    const QString cid = engine->AfbeeldingAanbieden(png, QStringLiteral("_brmail1.png"));
    EXPECT_EQ(cid, QStringLiteral("_brmail1.png"));
    const rMailInhoud inhoud{true,
                             QStringLiteral("<p>Beste klant</p><img src=\"cid:") + cid + QStringLiteral("\">"),
                             {{pdf, QStringLiteral("factuur.pdf"), {}}}};
    ASSERT_TRUE(engine->MailVersturen(inhoud, fout)) << fout.toStdString();
    EXPECT_FALSE(engine->Afgebroken());
  }
  engine->Beeindigen();

  const auto berichten = server.Berichten();
  // Fatal, because the loop below indexes three messages.
  ASSERT_EQ(berichten.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const QJsonObject& info = berichten[i].info;
    EXPECT_EQ(info[QStringLiteral("mail_from")].toString(), QStringLiteral("info@korf.test"));
    // The envelope holds To, Cc and Bcc in that order. The Bcc address must be here to be
    // delivered, while has_bcc below checks that the headers do not give it away to the others.
    EXPECT_EQ(info[QStringLiteral("rcpt_tos")].toArray(),
              QJsonArray({aan[i], QStringLiteral("boek@korf.test"), QStringLiteral("archief@korf.test")}));
    EXPECT_TRUE(info[QStringLiteral("tls")].toBool()) << "STARTTLS on 587 although the TLS box is off";
    EXPECT_EQ(info[QStringLiteral("user")].toString(), server.Gebruiker());
    EXPECT_EQ(info[QStringLiteral("connection")].toInt(), 1);
    QString leesFout;
    const QJsonObject mail = test::MailLezen(berichten[i].bytes, &leesFout);
    ASSERT_FALSE(mail.isEmpty()) << leesFout.toStdString();
    EXPECT_FALSE(mail[QStringLiteral("has_bcc")].toBool());
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Uw factuur €"));
    EXPECT_EQ(mail[QStringLiteral("from")][0][QStringLiteral("name")].toString(), QStringLiteral("Winkel de Korf"));
    const QList<QJsonObject> delen = test::MailDelen(mail[QStringLiteral("tree")].toObject());
    QStringList typen;
    for (const QJsonObject& deel : delen)
      typen << deel[QStringLiteral("type")].toString();
    // The tree is flattened with each container before its parts: the HTML and its picture sit
    // together in multipart/related, and the PDF follows beside that in multipart/mixed. The extra
    // parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(typen, (QStringList{QStringLiteral("multipart/mixed"), QStringLiteral("multipart/related"),
                                  QStringLiteral("text/html"), QStringLiteral("image/png"),
                                  QStringLiteral("application/pdf")}));
    // The Content-ID header has angle brackets around the id, the "cid:" reference in the HTML has
    // none.
    EXPECT_EQ(delen[3][QStringLiteral("cid")].toString(), QStringLiteral("<_brmail1.png>"));
  }
  EXPECT_EQ(server.Verbindingen(), 1);
  EXPECT_EQ(Opgeslagen(QStringLiteral("EMail_SMTP_LastEMailadres")), QStringLiteral("drie@klant.test"));
  // The pause after each mail but the first of the pass.
  EXPECT_EQ(klok.wachttijden, (QList<int>{5000, 5000}));
  // The percentages are rounded: 1 of 3 gives 33, 2 of 3 gives 67 and 3 of 3 gives 100. The
  // opening text comes with -1 in place of a percentage.
  EXPECT_EQ(voortgang.teksten, (QStringList{QStringLiteral("Sending"), QStringLiteral("E-mail 33"),
                                            QStringLiteral("E-mail 67"), QStringLiteral("E-mail 100")}));
  EXPECT_EQ(voortgang.procenten, (QList<int>{-1, 33, 67, 100}));
}

TEST_P(MailEngineSmtp, PausesFollowTheSettingsAndLongOnesAreSpentDisconnected) {
  struct rGeval {
    const char* wat;
    // Both pauses are set in seconds, with -1 for the default; the expected waits below are in
    // milliseconds.
    int pauze;
    int blokPauze;
    int perBlok;
    int mails;
    QList<int> wachttijden;
    // One connection to begin with and one more for each long pause: three mails with 30 seconds
    // between them have two pauses, so 1 + 2 = 3.
    int verbindingen;
    bool wachtTekst;
  };
  // Traced for blocks of 2: with 5 mails there are 3 left after the second, so a pause, and 1 left
  // after the fourth, so none. With 6 mails there are 4 and then 2 left, so two pauses. With 3
  // mails only 1 is left after the second, so none.
  const rGeval gevallen[] = {
      {"no pauses", 0, 0, 0, 4, {}, 1, false},
      {"5 s stays connected", 5, 0, 0, 3, {5000, 5000}, 1, false},
      {"30 s closes around each pause", 30, 0, 0, 3, {30000, 30000}, 3, false},
      // A block pause only while more than one mail of the pass is left.
      {"blocks of 2 in 5 mails", 0, 100, 2, 5, {100000}, 2, true},
      {"blocks of 2 in 6 mails", 0, 100, 2, 6, {100000, 100000}, 3, true},
      {"blocks of 2 in 3 mails: the last one goes at once", 0, 100, 2, 3, {}, 1, false},
      {"blocks of 0: none", 0, 100, 0, 5, {}, 1, false},
      {"defaults for -1: 5 s a mail, 100 s after 20", -1, -1, -1, 3, {5000, 5000}, 1, false},
  };
  for (const rGeval& g : gevallen) {
    // A new server for each row, so that the counts of mails and connections start at zero.
    TTestSmtpServer server(certificaten);
    ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
    Naar(server);
    SetEMail_SMTP_MessagePauze(g.pauze);
    SetEMail_SMTP_BlockPauze(g.blokPauze);
    SetEMail_SMTP_MessagePBlock(g.perBlok);
    TTelKlok klok;
    // The fixture's own recorder would keep the texts of earlier rows, and a "Waiting 100 seconds"
    // from one row would then be found in the next.
    TOpgenomenVoortgang v;
    auto engine = MaakSmtpMailEngine();
    QString fout;
    ASSERT_TRUE(engine->Starten(v, klok, fout)) << g.wat << ": " << fout.toStdString();
    QStringList adressen;
    for (int i = 0; i < g.mails; ++i)
      adressen << QStringLiteral("k%1@klant.test").arg(i);
    EXPECT_TRUE(Pas(*engine, adressen).isEmpty()) << g.wat;
    engine->Beeindigen();
    EXPECT_EQ(server.Berichten().size(), g.mails) << g.wat;
    EXPECT_EQ(klok.wachttijden, g.wachttijden) << g.wat;
    EXPECT_EQ(server.Verbindingen(), g.verbindingen) << g.wat;
    EXPECT_EQ(v.teksten.contains(QStringLiteral("Waiting 100 seconds")), g.wachtTekst) << g.wat;
  }
}

TEST_P(MailEngineSmtp, TlsFollowsThePortRuleWithAPasswordAndTheBoxWithoutOne) {
  struct rGeval {
    const char* wat;
    tSmtpTestModus modus;
    int poort;
    bool auth;
    bool tlsVakje;
    bool tls;
  };
  // With a password the port alone decides and the box stays off in those rows: 465 is TLS at
  // once, 25 is STARTTLS. Without a password the box decides whether there is TLS, and the port
  // decides which kind.
  const rGeval gevallen[] = {
      {"465 with a password: TLS from the first byte", tSmtpTestModus::stImpliciet, 465, true, false, true},
      {"25 with a password: STARTTLS", tSmtpTestModus::stAangeboden, 25, true, false, true},
      {"25 without a password, the box off: plain", tSmtpTestModus::stZonderTls, 25, false, false, false},
      {"25 without a password, the box on: STARTTLS", tSmtpTestModus::stAangeboden, 25, false, true, true},
      {"2465 without a password, the box on: implicit", tSmtpTestModus::stImpliciet, 2465, false, true, true},
  };
  for (const rGeval& g : gevallen) {
    rSmtpTestOpties opties;
    opties.modus = g.modus;
    opties.poort = g.poort;
    TTestSmtpServer server(certificaten, opties);
    ASSERT_TRUE(server.Ready()) << g.wat << ": " << server.Error().toStdString();
    Naar(server);
    // Naar leaves these two settings alone, so each row sets both; otherwise the values of the row
    // before would still count.
    SetEMail_SMTP_Auth(g.auth);
    SetEMail_TlsSsl_Auth(g.tlsVakje);
    TTelKlok klok;
    auto engine = MaakSmtpMailEngine();
    QString fout;
    ASSERT_TRUE(engine->Starten(voortgang, klok, fout)) << g.wat << ": " << fout.toStdString();
    EXPECT_TRUE(Pas(*engine, {QStringLiteral("a@klant.test")}).isEmpty()) << g.wat;
    engine->Beeindigen();
    const auto berichten = server.Berichten();
    ASSERT_EQ(berichten.size(), 1) << g.wat;
    EXPECT_EQ(berichten[0].info[QStringLiteral("tls")].toBool(), g.tls) << g.wat;
    // Without authentication the server has seen no user name, so the expected value is empty.
    EXPECT_EQ(berichten[0].info[QStringLiteral("user")].toString(), g.auth ? server.Gebruiker() : QString()) << g.wat;
  }
}

TEST_P(MailEngineSmtp, ARunThatCannotStartSaysWhyAndSendsNothing) {
  rSmtpTestOpties geenTls;
  geenTls.modus = tSmtpTestModus::stZonderTls;
  struct rGeval {
    const char* wat;
    rSmtpTestOpties opties;
    // Spoils one setting after Naar has filled them all in. Left empty when the server itself is
    // the cause.
    std::function<void()> zet;
    QString begin;
    // An empty text is contained in any message, so an empty value here, as in begin, checks
    // nothing by itself.
    const char* inFout;
    // 0 when the fault is found before connecting, or when nothing listens on the port; 1 when the
    // server's own answer stops the run.
    int verbindingen;
  };
  const rGeval gevallen[] = {
      {"no sender", {}, [] { SetEMail_SMTP_EMail(QString()); }, QString(), "", 0},
      {"a sender that is no address", {}, [] { SetEMail_SMTP_EMail(QStringLiteral("info@")); }, QString(), "info@", 0},
      {"a server without STARTTLS", geenTls, {}, QStringLiteral("Cannot authenticate: "), "STARTTLS", 1},
      {"a wrong password",
       {},
       [] { SetEMail_SMTP_Password(QStringLiteral("fout")); },
       QStringLiteral("Cannot authenticate: "),
       "535",
       1},
      {"no server", {}, [] { SetEMail_SMTP_Server(QString()); }, QStringLiteral("Cannot authenticate: "), "server", 0},
      {"port 0", {}, [] { SetEMail_SMTP_Port(0); }, QStringLiteral("Cannot authenticate: "), "port", 0},
      {"port 99999", {}, [] { SetEMail_SMTP_Port(99999); }, QStringLiteral("Cannot authenticate: "), "port", 0},
      // No number: the store's default, 25, where this server does not listen.
      {"port \"abc\"",
       {},
       [] { InstellingOpslaan(QStringLiteral("EMail_SMTP_Port"), QStringLiteral("abc")); },
       QStringLiteral("Cannot authenticate: "),
       "",
       0},
  };
  for (const rGeval& g : gevallen) {
    TTestSmtpServer server(certificaten, g.opties);
    ASSERT_TRUE(server.Ready()) << g.wat << ": " << server.Error().toStdString();
    Naar(server);
    // Naar does not restore the sender, which the first two rows spoil. Without this line the
    // later rows would fail on the sender and never reach their own case.
    SetEMail_SMTP_EMail(QStringLiteral("info@korf.test"));
    if (g.zet)
      g.zet();
    TTelKlok klok;
    TOpgenomenVoortgang v;
    auto engine = MaakSmtpMailEngine();
    QString fout;
    EXPECT_FALSE(engine->Starten(v, klok, fout)) << g.wat;
    EXPECT_TRUE(fout.startsWith(g.begin)) << g.wat << ": " << fout.toStdString();
    EXPECT_TRUE(fout.contains(QLatin1String(g.inFout))) << g.wat << ": " << fout.toStdString();
    // For the row without a sender, begin and inFout are both empty, so this is the check that a
    // reason is given at all.
    EXPECT_FALSE(fout.isEmpty()) << g.wat;
    EXPECT_FALSE(fout.contains(server.Wachtwoord())) << g.wat;
    // Comparing two const char* would compare addresses; the QByteArray makes it a comparison of
    // the text.
    if (QByteArray(g.wat) == "a server without STARTTLS") {
      EXPECT_TRUE(fout.contains(server.Host())) << "the message names the server: " << fout.toStdString();
      EXPECT_TRUE(server.AuthPogingen().isEmpty()) << "no AUTH before TLS";
    }
    // Called after a failed Starten too, so Beeindigen has to cope with a run that never began.
    engine->Beeindigen();
    EXPECT_TRUE(server.Berichten().isEmpty()) << g.wat;
    EXPECT_EQ(server.Verbindingen(), g.verbindingen) << g.wat;
  }
}

TEST_P(MailEngineSmtp, ARefusedRecipientFailsOnlyItsOwnMailAndNoPasswordIsLeftInTheClear) {
  rSmtpTestOpties opties;
  opties.weigerOntvangers = {QStringLiteral("weg@klant.test")};
  TTestSmtpServer server(certificaten, opties);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  const QStringList mislukt = Run(
      server, {QStringLiteral("een@klant.test"), QStringLiteral("weg@klant.test"), QStringLiteral("drie@klant.test")});
  ASSERT_EQ(mislukt.size(), 1);
  EXPECT_TRUE(mislukt[0].startsWith(QLatin1String("weg@klant.test: "))) << mislukt[0].toStdString();
  // 550 is the server's SMTP reply for the refused mailbox: its answer must reach the user with
  // the address.
  EXPECT_TRUE(mislukt[0].contains(QLatin1String("550"))) << mislukt[0].toStdString();
  EXPECT_EQ(server.Berichten().size(), 2);
  EXPECT_EQ(Opgeslagen(QStringLiteral("EMail_SMTP_LastEMailadres")), QStringLiteral("drie@klant.test"));

  // The password and its Base64 forms (AUTH PLAIN's and LOGIN's) are in no
  // file of the administration, nor in the settings table in the clear.
  int gelezen = 0;
  EXPECT_EQ(test::BestandenMetGeheim(admin.Folder(), server.WachtwoordVormen(), &gelezen), QStringList());
  // Guards the check above: a scan that read no file would find no password either.
  EXPECT_GT(gelezen, 0);
  for (const QString& tekst : voortgang.teksten)
    EXPECT_FALSE(tekst.contains(server.Wachtwoord()));
  const QString opgeslagen = Opgeslagen(QStringLiteral("EMail_SMTP_Password"));
  EXPECT_FALSE(opgeslagen.isEmpty()) << "the password is stored";
  EXPECT_NE(opgeslagen, server.Wachtwoord()) << "but not in the clear";
  // The protected value must still lead back to the same password, or the run could not sign in
  // with it.
  EXPECT_EQ(GetEMail_SMTP_Password(), server.Wachtwoord());
}

TEST_P(MailEngineSmtp, ALineThatBreaksHalfwayCostsOneMailAndTheRunGoesOnOverANewOne) {
  rSmtpTestOpties opties;
  // The server accepts one mail on a connection and breaks the line during the next. So the first
  // arrives, the second is lost, and the third needs a connection of its own.
  opties.verbrekenNa = 1;
  TTestSmtpServer server(certificaten, opties);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  const QStringList mislukt = Run(
      server, {QStringLiteral("een@klant.test"), QStringLiteral("twee@klant.test"), QStringLiteral("drie@klant.test")});
  ASSERT_EQ(mislukt.size(), 1) << mislukt.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(mislukt[0].startsWith(QLatin1String("twee@klant.test: "))) << mislukt[0].toStdString();
  // The server drops a line during its second mail: the third went on a
  // connection of its own, signed in again.
  const auto berichten = server.Berichten();
  // Two of the three mails arrived; fatal because the second is indexed below.
  ASSERT_EQ(berichten.size(), 2);
  EXPECT_EQ(berichten[1].info[QStringLiteral("rcpt_tos")].toArray(), QJsonArray({QStringLiteral("drie@klant.test")}));
  EXPECT_EQ(berichten[1].info[QStringLiteral("connection")].toInt(), 2);
  EXPECT_EQ(berichten[1].info[QStringLiteral("user")].toString(), server.Gebruiker());
  EXPECT_EQ(server.Verbindingen(), 2);
  EXPECT_EQ(Opgeslagen(QStringLiteral("EMail_SMTP_LastEMailadres")), QStringLiteral("drie@klant.test"));
}

// A TEST_P runs only for the values listed here, so these tests run on SQLite alone.
INSTANTIATE_TEST_SUITE_P(Engines, MailEngineSmtp, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
