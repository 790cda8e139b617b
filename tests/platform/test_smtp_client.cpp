// The SMTP session against real SMTP servers on loopback addresses of their
// own (aiosmtpd): one connection for every mail, STARTTLS required and AUTH
// only over TLS, and each way a server can refuse, break off or keep quiet
// told apart.
#include "platform/net/U_HttpClient.h"
#include "platform/net/U_MimeMessage.h"
#include "platform/net/U_SmtpClient.h"
#include "support/U_TestSmtpServer.h"

#include <QElapsedTimer>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace brevanto;
using net::rSmtpInstellingen;
using net::tSmtpBeveiliging;
using net::tSmtpUitkomst;
using test::rSmtpTestOpties;
using test::tSmtpTestModus;
using test::TTestSmtpServer;

namespace {

// Builds a complete mail and returns its raw bytes. The line holding only a dot would end the DATA
// phase of SMTP if it were sent as it is, so it shows whether the sender doubles it. extra appends
// that many x's, to push a mail over a server's size limit. The check is an EXPECT because an
// ASSERT can only return from a void function.
QByteArray Bericht(const QString& aan, int extra = 0) {
  net::rMimeBericht b;
  b.afzender = {QStringLiteral("Winkel"), QStringLiteral("info@winkel.test")};
  b.aan = {{QString(), aan}};
  b.onderwerp = QStringLiteral("Test é");
  b.tekst = QStringLiteral("Hallo\n.\nnog een punt-regel hierboven\n") + QString(extra, QLatin1Char('x'));
  QString fout;
  const QByteArray bytes = net::MimeBerichtBouwen(b, &fout);
  EXPECT_FALSE(bytes.isEmpty()) << fout.toStdString();
  return bytes;
}

// Every test gets its own certificates, and SetUp makes their CA trusted before any session
// starts. That trust is set through a free function, not on a session, so TearDown has to set it
// again or it would carry over into the next test.
class SmtpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    net::SetExtraTrustedCaFile(certificaten.CaFile());
  }
  void TearDown() override { net::SetExtraTrustedCaFile(QString()); }

  // Gives settings that fit the given server completely, with authentication on. Tests that need a
  // failure start from these and spoil a single field, so the outcome can be put down to that
  // field.
  static rSmtpInstellingen Voor(const TTestSmtpServer& server, tSmtpBeveiliging beveiliging) {
    rSmtpInstellingen s;
    s.server = server.Host();
    s.poort = server.Port();
    s.beveiliging = beveiliging;
    s.authenticatie = true;
    s.gebruiker = server.Gebruiker();
    s.wachtwoord = server.Wachtwoord();
    s.verbindTimeoutMs = 5000;
    s.dataTimeoutMs = 5000;
    return s;
  }
  // Looks for the password as typed and in Base64, the form in which AUTH LOGIN puts it on the
  // line; an error text quoting the SMTP dialogue could show either.
  void GeenWachtwoordIn(const QString& tekst, const TTestSmtpServer& server) {
    EXPECT_FALSE(tekst.contains(server.Wachtwoord())) << tekst.toStdString();
    const QByteArray b64 = server.Wachtwoord().toUtf8().toBase64();
    EXPECT_FALSE(tekst.contains(QString::fromLatin1(b64))) << tekst.toStdString();
  }

  test::TTestCertificates certificaten;
};

TEST_F(SmtpClient, OneSessionSendsEveryMailOverOneConnectionWithStartTlsAndAuth) {
  TTestSmtpServer server(certificaten);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  EXPECT_TRUE(server.Host().startsWith(QLatin1String("127.0.0."))) << server.Host().toStdString();
  EXPECT_NE(server.Host(), QStringLiteral("127.0.0.1"));
  net::TSmtpSessie sessie(Voor(server, tSmtpBeveiliging::sbStartTls));
  QString fout;
  ASSERT_EQ(sessie.Openen(fout), tSmtpUitkomst::suVerstuurd) << fout.toStdString();
  EXPECT_TRUE(sessie.IsOpen());
  // Keeps the exact bytes handed over, to compare them with what the server received once the
  // session is closed.
  QList<QByteArray> verstuurd;
  for (int i = 0; i < 3; ++i) {
    verstuurd << Bericht(QStringLiteral("klant%1@klant.test").arg(i));
    // The second recipient stands only in the envelope. Bericht puts just the first in the mail
    // itself, so this is how a blind copy travels: the server must see both recipients while the
    // bytes name one.
    const QStringList ontvangers{QStringLiteral("klant%1@klant.test").arg(i), QStringLiteral("stil@bcc.test")};
    ASSERT_EQ(sessie.Versturen(QStringLiteral("info@winkel.test"), ontvangers, verstuurd.last(), fout),
              tSmtpUitkomst::suVerstuurd)
        << fout.toStdString();
  }
  sessie.Sluiten();
  EXPECT_FALSE(sessie.IsOpen());
  const auto berichten = server.Berichten();
  ASSERT_EQ(berichten.size(), 3);
  for (int i = 0; i < 3; ++i) {
    const QJsonObject& info = berichten[i].info;
    EXPECT_EQ(berichten[i].bytes, verstuurd[i]) << i << ": byte for byte, the dot line unstuffed";
    EXPECT_EQ(info[QStringLiteral("mail_from")].toString(), QStringLiteral("info@winkel.test"));
    // The order counts too: the array must list the recipients as they were passed.
    EXPECT_EQ(info[QStringLiteral("rcpt_tos")].toArray(),
              QJsonArray({QStringLiteral("klant%1@klant.test").arg(i), QStringLiteral("stil@bcc.test")}));
    EXPECT_TRUE(info[QStringLiteral("tls")].toBool());
    EXPECT_TRUE(info[QStringLiteral("tls_version")].toString() == QLatin1String("TLSv1.3") ||
                info[QStringLiteral("tls_version")].toString() == QLatin1String("TLSv1.2"));
    EXPECT_EQ(info[QStringLiteral("user")].toString(), server.Gebruiker());
    EXPECT_EQ(info[QStringLiteral("connection")].toInt(), 1);
  }
  EXPECT_EQ(server.Verbindingen(), 1);
  // Comparing the whole list shows that there was exactly one login for the three mails, and that
  // it succeeded.
  EXPECT_EQ(server.AuthPogingen(), QStringList{QStringLiteral("ok ") + server.Gebruiker()});
}

TEST_F(SmtpClient, ImplicitTlsAndAPlainServerWithoutAuthentication) {
  rSmtpTestOpties opties;
  opties.modus = tSmtpTestModus::stImpliciet;
  opties.poort = 465;
  TTestSmtpServer impliciet(certificaten, opties);
  ASSERT_TRUE(impliciet.Ready()) << impliciet.Error().toStdString();
  QString fout;
  {
    // Openen is not called here: Versturen has to set up the connection by itself when the session
    // is not open yet.
    net::TSmtpSessie sessie(Voor(impliciet, tSmtpBeveiliging::sbImpliciet));
    ASSERT_EQ(sessie.Versturen(QStringLiteral("info@winkel.test"), {QStringLiteral("a@klant.test")},
                               Bericht(QStringLiteral("a@klant.test")), fout),
              tSmtpUitkomst::suVerstuurd)
        << fout.toStdString();
  }
  ASSERT_EQ(impliciet.Berichten().size(), 1);
  EXPECT_TRUE(impliciet.Berichten()[0].info[QStringLiteral("tls")].toBool());
  EXPECT_EQ(impliciet.Berichten()[0].info[QStringLiteral("user")].toString(), impliciet.Gebruiker());

  // The options can be reused for the second server, as the first has already been constructed
  // from them; only the mode and the port change.
  opties.modus = tSmtpTestModus::stZonderTls;
  opties.poort = 25;
  TTestSmtpServer kaal(certificaten, opties);
  ASSERT_TRUE(kaal.Ready()) << kaal.Error().toStdString();
  rSmtpInstellingen s = Voor(kaal, tSmtpBeveiliging::sbGeen);
  // Needed for this server: with authentication left on, a session without TLS is refused before
  // any mail goes out, as the case "a password over a plain line" in the next test shows.
  s.authenticatie = false;
  net::TSmtpSessie sessie(s);
  ASSERT_EQ(sessie.Versturen(QStringLiteral("info@winkel.test"), {QStringLiteral("b@klant.test")},
                             Bericht(QStringLiteral("b@klant.test")), fout),
            tSmtpUitkomst::suVerstuurd)
      << fout.toStdString();
  ASSERT_EQ(kaal.Berichten().size(), 1);
  EXPECT_FALSE(kaal.Berichten()[0].info[QStringLiteral("tls")].toBool());
  EXPECT_TRUE(kaal.Berichten()[0].info[QStringLiteral("user")].isNull());
}

TEST_F(SmtpClient, WhatFailsBeforeTheFirstMailIsToldApartAndNoPasswordGoesOut) {
  // One way to fail before the first mail. opties shapes the server and zet, when filled, spoils
  // the client's settings afterwards. inFout must occur in the error text, in upper or lower case.
  struct rGeval {
    const char* wat;
    rSmtpTestOpties opties;
    tSmtpBeveiliging beveiliging;
    std::function<void(rSmtpInstellingen&)> zet;
    const char* inFout;  // a word of the reason
  };
  rSmtpTestOpties geenTls;
  geenTls.modus = tSmtpTestModus::stZonderTls;
  geenTls.poort = 25;
  rSmtpTestOpties onbekend;
  onbekend.certificaat = test::tSmtpTestCertificaat::scOnbekendeUitgever;
  rSmtpTestOpties anderAdres;
  anderAdres.certificaat = test::tSmtpTestCertificaat::scAnderAdres;
  rSmtpTestOpties groet;
  groet.modus = tSmtpTestModus::stGroet554;
  rSmtpTestOpties stil;
  stil.modus = tSmtpTestModus::stStil;
  // Rows with {} as options run against a normal server, so there the fault lies wholly in the
  // settings. The silent server gets a shorter data timeout of 1500 ms, which keeps that row well
  // inside the ten seconds allowed below.
  const rGeval gevallen[] = {
      {"no STARTTLS offered", geenTls, tSmtpBeveiliging::sbStartTls, {}, "STARTTLS"},
      {"an untrusted certificate", onbekend, tSmtpBeveiliging::sbStartTls, {}, "certificate"},
      {"a certificate for another address", anderAdres, tSmtpBeveiliging::sbStartTls, {}, "certificate"},
      {"a wrong password",
       {},
       tSmtpBeveiliging::sbStartTls,
       [](rSmtpInstellingen& s) { s.wachtwoord = QStringLiteral("fout-wachtwoord"); },
       "535"},
      {"a greeting of 554", groet, tSmtpBeveiliging::sbStartTls, {}, "554"},
      {"a server that never answers", stil, tSmtpBeveiliging::sbStartTls,
       [](rSmtpInstellingen& s) { s.dataTimeoutMs = 1500; }, "time"},
      {"a password over a plain line", geenTls, tSmtpBeveiliging::sbGeen, {}, "unencrypted"},
      {"nobody listening", {}, tSmtpBeveiliging::sbStartTls, [](rSmtpInstellingen& s) { s.poort = 2; }, "onnect"},
      {"port 0", {}, tSmtpBeveiliging::sbStartTls, [](rSmtpInstellingen& s) { s.poort = 0; }, "port"},
      {"port 99999", {}, tSmtpBeveiliging::sbStartTls, [](rSmtpInstellingen& s) { s.poort = 99999; }, "port"},
      {"no server", {}, tSmtpBeveiliging::sbStartTls, [](rSmtpInstellingen& s) { s.server.clear(); }, "server"},
  };
  for (const rGeval& g : gevallen) {
    TTestSmtpServer server(certificaten, g.opties);
    ASSERT_TRUE(server.Ready()) << g.wat << ": " << server.Error().toStdString();
    rSmtpInstellingen s = Voor(server, g.beveiliging);
    // Calling an empty std::function throws, and most rows leave zet empty.
    if (g.zet)
      g.zet(s);
    // Started before the session exists, so the limit covers connecting, the TLS handshake and the
    // login together. With timeouts of 5000 ms, a row that waited for both in full would only just
    // reach it.
    QElapsedTimer tijd;
    tijd.start();
    net::TSmtpSessie sessie(s);
    QString fout;
    // Versturen reports a failed opening as such, even when the server did answer, as with 535 or
    // 554. A refused mail, suGeweigerd, is a different outcome, after which the session can go on.
    EXPECT_EQ(sessie.Versturen(QStringLiteral("info@winkel.test"), {QStringLiteral("a@klant.test")},
                               Bericht(QStringLiteral("a@klant.test")), fout),
              tSmtpUitkomst::suVerbindingMislukt)
        << g.wat;
    EXPECT_FALSE(sessie.IsOpen()) << g.wat;
    EXPECT_TRUE(fout.contains(QLatin1String(g.inFout), Qt::CaseInsensitive)) << g.wat << ": " << fout.toStdString();
    EXPECT_LT(tijd.elapsed(), 10000) << g.wat;
    GeenWachtwoordIn(fout, server);
    EXPECT_TRUE(server.Berichten().isEmpty()) << g.wat;
    // The password reached no server that had not shown it a trusted
    // certificate first.
    if (QByteArray(g.wat) != "a wrong password")
      EXPECT_TRUE(server.AuthPogingen().isEmpty()) << g.wat;
  }
}

TEST_F(SmtpClient, ARefusedMailEndsOnlyThatMailAndTheSessionGoesOn) {
  // The server refuses one recipient by name and takes mails up to 20000 bytes. The second mail
  // carries 40000 x's and must fail on its size, while the third is small and has an accepted
  // recipient, so it passes both rules.
  rSmtpTestOpties opties;
  opties.weigerOntvangers = {QStringLiteral("weg@klant.test")};
  opties.maxGrootte = 20000;
  TTestSmtpServer server(certificaten, opties);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  net::TSmtpSessie sessie(Voor(server, tSmtpBeveiliging::sbStartTls));
  QString fout;
  EXPECT_EQ(sessie.Versturen(QStringLiteral("info@winkel.test"), {QStringLiteral("weg@klant.test")},
                             Bericht(QStringLiteral("weg@klant.test")), fout),
            tSmtpUitkomst::suGeweigerd);
  EXPECT_TRUE(fout.contains(QLatin1String("550"))) << fout.toStdString();
  EXPECT_TRUE(sessie.IsOpen());
  // Emptied so that the search for the next reply code cannot be satisfied by text left over from
  // the previous refusal.
  fout.clear();
  EXPECT_EQ(sessie.Versturen(QStringLiteral("info@winkel.test"), {QStringLiteral("groot@klant.test")},
                             Bericht(QStringLiteral("groot@klant.test"), 40000), fout),
            tSmtpUitkomst::suGeweigerd);
  EXPECT_TRUE(fout.contains(QLatin1String("552"))) << fout.toStdString();
  fout.clear();
  EXPECT_EQ(sessie.Versturen(QStringLiteral("info@winkel.test"), {QStringLiteral("goed@klant.test")},
                             Bericht(QStringLiteral("goed@klant.test")), fout),
            tSmtpUitkomst::suVerstuurd)
      << fout.toStdString();
  // Only the third mail may have arrived, with only its own recipient: nothing of the two refused
  // envelopes may leak into it.
  const auto berichten = server.Berichten();
  ASSERT_EQ(berichten.size(), 1);
  EXPECT_EQ(berichten[0].info[QStringLiteral("rcpt_tos")].toArray(), QJsonArray({QStringLiteral("goed@klant.test")}));
  // libcurl gives up the line after a refused transfer: each refusal costs
  // a new connection (greeting, STARTTLS and AUTH again), seen by the server.
  EXPECT_EQ(server.Verbindingen(), 3);
  EXPECT_EQ(berichten[0].info[QStringLiteral("user")].toString(), server.Gebruiker());
}

TEST_F(SmtpClient, ABrokenLineEndsThatMailAndTheNextGoesOnANewConnection) {
  // The conditional yields one of two option fields to assign to: false sets verbrekenNa and the
  // server drops the line, true sets antwoord421Na and it answers 421. The value 1 lets the first
  // mail through and strikes at the second.
  for (const bool metAntwoord421 : {false, true}) {
    rSmtpTestOpties opties;
    (metAntwoord421 ? opties.antwoord421Na : opties.verbrekenNa) = 1;
    TTestSmtpServer server(certificaten, opties);
    ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
    net::TSmtpSessie sessie(Voor(server, tSmtpBeveiliging::sbStartTls));
    QString fout;
    ASSERT_EQ(sessie.Versturen(QStringLiteral("info@winkel.test"), {QStringLiteral("een@klant.test")},
                               Bericht(QStringLiteral("een@klant.test")), fout),
              tSmtpUitkomst::suVerstuurd)
        << fout.toStdString();
    // Both ways of breaking off must give the same outcome, which differs from suVerbindingMislukt
    // (never connected) and suGeweigerd (this mail refused), so a caller can tell a line lost
    // halfway from the other two.
    EXPECT_EQ(sessie.Versturen(QStringLiteral("info@winkel.test"), {QStringLiteral("twee@klant.test")},
                               Bericht(QStringLiteral("twee@klant.test")), fout),
              tSmtpUitkomst::suVerbindingVerbroken)
        << (metAntwoord421 ? "421" : "dropped during DATA") << ": " << fout.toStdString();
    EXPECT_FALSE(fout.isEmpty());
    GeenWachtwoordIn(fout, server);
    // The interrupted mail must not count as delivered on the server's side either.
    EXPECT_EQ(server.Berichten().size(), 1);
  }
}

TEST_F(SmtpClient, TheProgressCallbackStopsAWaitingSession) {
  rSmtpTestOpties stil;
  stil.modus = tSmtpTestModus::stStil;
  TTestSmtpServer server(certificaten, stil);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  rSmtpInstellingen s = Voor(server, tSmtpBeveiliging::sbStartTls);
  // Set far beyond the test's own limit of 5000 ms, so that a quick end can only come from the
  // callback and not from a timeout.
  s.dataTimeoutMs = 60000;
  net::TSmtpSessie sessie(s);
  QElapsedTimer tijd;
  tijd.start();
  int gevraagd = 0;
  // Returning true lets the session wait on, false stops it. From 500 ms onwards the answer is
  // false, so the session has to keep asking while the server says nothing.
  sessie.SetVoortgang([&] {
    ++gevraagd;
    return tijd.elapsed() < 500;
  });
  QString fout;
  // A stop asked for by the caller has its own outcome and is not reported as a failed connection.
  EXPECT_EQ(sessie.Openen(fout), tSmtpUitkomst::suAfgebroken) << fout.toStdString();
  EXPECT_GT(gevraagd, 0);
  EXPECT_LT(tijd.elapsed(), 5000);
  EXPECT_FALSE(sessie.IsOpen());
}

}  // namespace
