// The mail run's Microsoft 365 engine on the local mailbox: the connection
// once, the steps and progress texts of each mail, the pause after each 26
// mails, pictures and files uploaded to the draft, and a mail whose step
// failed not sent, its draft deleted and the run going on.
#include "data/settings/U_Instellingen.h"
#include "platform/net/U_HttpClient.h"
#include "relations/U_MailEngineGraph.h"
#include "relations/U_Office365Connector.h"
#include "support/U_TestGraphFake.h"
#include "support/U_TestHttpServers.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestVertaling.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Keeps every report in order, the two text lines joined by "|", so a test can compare the whole
// sequence at once.
class TVoortgang : public IMailVoortgang {
 public:
  void Tekst(const QString& regel1, const QString& regel2) override { regels.append(regel1 + "|" + regel2); }
  void Procent(int p) override { procenten.append(p); }
  bool Gestopt() override { return false; }
  QStringList regels;
  QList<int> procenten;
};

// Instead of waiting, each pause is noted with the number of mails begun by then, which shows both
// its length and its place in the run.
class TKlok : public IMailKlok {
 public:
  void Wachten(int ms) override { pauzes.append({ms, mails}); }
  QList<QPair<int, int>> pauzes;  // the wait and the mails begun before it
  // Raised by the fixture's Mail(), not by the engine.
  int mails = 0;
};

// Runs the real engine against a local server that plays both the sign-in host and the Graph host.
// A test calls Starten() once, then Mail() for each mail, and reads the outcome from the state the
// server kept.
class MailEngineGraph : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    ASSERT_TRUE(fake.Ready()) << fake.Error().toStdString();
    ASSERT_TRUE(admin.OpenenOp(deSQLite));
    // The server's certificate comes from the test's own authority, which the HTTP client has to
    // trust before the first connection. The setting outlives the fixture, so TearDown empties it.
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    SetBackoffice_Mail_Office365_LoginHost(fake.Host());
    SetBackoffice_Mail_Office365_GraphHost(fake.Host());
    SetBackoffice_Mail_Office365_ApplicationID(QStringLiteral("app-1"));
    // Replaces the user's sign-in: the fake signs in on the given address, and CodeControleren
    // takes the code from its answer, checked against the state that the same address carried.
    engine.SetVoorVerbinden([this](TOffice365Connector& c) {
      c.Client().SetOnAuthorizationCodeRequest([this](TOutlookCom&, const QString& url, QString& code) {
        const QString state = QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("state"));
        code = CodeControleren(fake.Aanmelden(url), state, true).code;
      });
    });
  }
  void TearDown() override { net::SetExtraTrustedCaFile(QString()); }

  // Returns the full path. The QFile closes as the function ends, so the content is on disk before
  // the caller hands the path on.
  QString Bestand(const QString& naam, const QByteArray& inhoud) {
    const QString pad = map.filePath(naam);
    QFile f(pad);
    f.open(QIODevice::WriteOnly);
    f.write(inhoud);
    return pad;
  }
  void Starten() {
    QString fout;
    ASSERT_TRUE(engine.Starten(voortgang, klok, fout)) << fout.toStdString();
  }
  // One mail as the run sends it; false with the reason when it did not go.
  bool Mail(const QString& aan, const QList<net::rMailBijlage>& bijlagen, QString& fout,
            const QString& afbeelding = {}) {
    // Counted before MailBeginnen, so a pause taken while beginning a mail already includes that
    // mail.
    ++klok.mails;
    rMailKop kop;
    // The comma and the quotes would split or end the name if it were passed on as unescaped
    // address text.
    kop.aan = {{QStringLiteral("Klant, \"De\""), aan}};
    kop.cc = {{QString(), QStringLiteral("cc@x.nl")}};
    kop.onderwerp = QStringLiteral("Nieuws é€");
    if (!engine.MailBeginnen(kop, fout))
      return false;
    rMailInhoud inhoud;
    inhoud.html = true;
    inhoud.tekst = QStringLiteral("<p>Beste klant</p>");
    if (!afbeelding.isEmpty()) {
      // Offered between MailBeginnen and MailVersturen, and the returned name goes into the cid
      // link. This call has no error text, so a picture that fails shows up in the result of
      // MailVersturen.
      const QString naam = engine.AfbeeldingAanbieden(afbeelding, QStringLiteral("_brmail1.png"));
      inhoud.tekst += QStringLiteral("<img src=\"cid:") + naam + QStringLiteral("\">");
    }
    inhoud.bijlagen = bijlagen;
    return engine.MailVersturen(inhoud, fout);
  }
  // Every message the server knows, sent or not, keyed by its id.
  QJsonObject Berichten() { return fake.Staat()["messages"].toObject(); }
  // The ids in the order of sending; each one is a key into Berichten().
  QStringList Verstuurd() {
    QStringList ids;
    for (const QJsonValue& v : fake.Staat()["sent"].toArray())
      ids.append(v.toObject()["id"].toString());
    return ids;
  }

  test::TVertaling vertaling;
  test::TTestAdministratie admin;
  // Must stay above fake: members are built in the order of declaration, and fake is built from
  // the certificates.
  test::TTestCertificates certificaten;
  test::TTestGraphFake fake{certificaten};
  QTemporaryDir map;
  TVoortgang voortgang;
  TKlok klok;
  TMailEngineGraph engine;
};

TEST_F(MailEngineGraph, EachMailGoesThroughItsStepsAndTheRunPausesAfter26Mails) {
  Starten();
  EXPECT_EQ(voortgang.regels, (QStringList{"Sending|Initializing connection", "Sending|Connection established"}));
  // The single -1 is all that Starten reports.
  EXPECT_EQ(voortgang.procenten, QList<int>{-1}) << "no percentage";
  const QString pdf = Bestand(QStringLiteral("offerte.pdf"), QByteArray(5000, 'x'));
  const QString png =
      Bestand(QStringLiteral("_brmail1.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, 'i'));
  // Emptied so that the comparison below sees just the steps of this mail.
  voortgang.regels.clear();
  QString fout;
  ASSERT_TRUE(Mail(QStringLiteral("a@b.nl"), {{pdf, QStringLiteral("offerte.pdf"), QString()}}, fout, png))
      << fout.toStdString();
  EXPECT_EQ(voortgang.regels, (QStringList{"Sending|Creating mail", "Sending|Adding attachments",
                                           "Sending|Adding content", "Sending|Sending mail"}));
  ASSERT_EQ(Verstuurd().size(), 1);
  const QJsonObject eerste = Berichten()[Verstuurd()[0]].toObject();
  const QJsonArray bijlagen = eerste["attachments"].toArray();
  // The picture comes first, because it was offered before MailVersturen got the list of files.
  ASSERT_EQ(bijlagen.size(), 2);
  EXPECT_EQ(bijlagen[0].toObject()["name"].toString(), "_brmail1.png") << "the picture under its file name";
  EXPECT_EQ(bijlagen[0].toObject()["contentId"].toString(), "_brmail1.png");
  EXPECT_EQ(bijlagen[1].toObject()["name"].toString(), "offerte.pdf");
  EXPECT_TRUE(eerste["fields"].toObject()["body"].toObject()["content"].toString().contains("cid:_brmail1.png"));
  const QJsonObject aan = eerste["created_with"].toObject()["toRecipients"].toArray()[0].toObject();
  // The name arrives with its comma and quotes intact, as one recipient's name.
  EXPECT_EQ(aan["emailAddress"].toObject()["name"].toString(), QStringLiteral("Klant, \"De\""));
  EXPECT_EQ(eerste["created_with"].toObject()["subject"].toString(), QStringLiteral("Nieuws é€"));

  voortgang.regels.clear();
  // Mails 2 to 27 join the one above, which makes 27: one more than the run sends before it
  // pauses.
  for (int i = 2; i <= 27; ++i)
    ASSERT_TRUE(Mail(QStringLiteral("k%1@b.nl").arg(i), {}, fout)) << i << fout.toStdString();
  EXPECT_FALSE(voortgang.regels.contains("Sending|Adding attachments")) << "only with attachments";
  ASSERT_EQ(klok.pauzes.size(), 1);
  // Mail() raised the count to 27 before the engine waited, so the noted pair is 2500 ms and 27,
  // with 26 mails already sent.
  EXPECT_EQ(klok.pauzes[0], qMakePair(2500, 27)) << "after 26 mails, before the 27th";
  EXPECT_EQ(Verstuurd().size(), 27);
  EXPECT_EQ(fake.Staat()["token_requests"].toArray().size(), 1) << "one connection for the run";
  engine.Beeindigen();
  // Ending the run lets go of the connector.
  EXPECT_EQ(engine.Connector(), nullptr);
}

// Each of the three mails fails at a different step after its draft was made, so each must leave a
// deleted draft, nothing sent and a reason that names the cause.
TEST_F(MailEngineGraph, AMailWhoseFilePictureOrContentFailedIsNotSentAndItsDraftGoes) {
  Starten();
  const QString pdf = Bestand(QStringLiteral("offerte.pdf"), QByteArray(100, 'x'));
  QString fout;
  // A file that does not read.
  EXPECT_FALSE(Mail("a@b.nl", {{map.filePath("weg.pdf"), "weg.pdf", QString()}}, fout));
  EXPECT_TRUE(fout.contains("weg.pdf")) << fout.toStdString();
  // A picture that does not read.
  QString fout2;
  // The file on disk would be "_brmail9.png", but the reason names "_brmail1.png", the name under
  // which Mail() offers every picture.
  EXPECT_FALSE(Mail("b@b.nl", {{pdf, "offerte.pdf", QString()}}, fout2, map.filePath("_brmail9.png")));
  EXPECT_TRUE(fout2.contains("_brmail1.png")) << fout2.toStdString();
  // The service refuses the body.
  fake.Schakelaars(
      {{"fail", QJsonArray{QJsonObject{
                    {"method", "PATCH"},
                    {"status", 413},
                    {"body", R"({"error":{"code":"ErrorMessageSizeExceeded","message":"Body too large"}})"}}}}});
  QString fout3;
  // The content is written to the draft with a PATCH, which the server now answers with 413. The
  // service's own message has to reach the caller.
  EXPECT_FALSE(Mail("c@b.nl", {}, fout3));
  EXPECT_TRUE(fout3.contains("Body too large")) << fout3.toStdString();
  // Lifts the refusal, so that it cannot touch the last mail.
  fake.Schakelaars({});

  EXPECT_TRUE(Verstuurd().isEmpty()) << "none of them went";
  const QJsonArray weg = fake.Staat()["deleted"].toArray();
  EXPECT_EQ(weg.size(), 3) << "each draft deleted";
  // The run goes on.
  QString fout4;
  EXPECT_TRUE(Mail("d@b.nl", {{pdf, "offerte.pdf", QString()}}, fout4)) << fout4.toStdString();
  EXPECT_EQ(Verstuurd().size(), 1);
  // A failed mail does not break off the run; a failed start does, as the test without an
  // application id shows.
  EXPECT_FALSE(engine.Afgebroken());
}

TEST_F(MailEngineGraph, AFileOf5MBGoesUpInChunks) {
  Starten();
  QByteArray data(5 * 1024 * 1024, Qt::Uninitialized);
  // The pattern repeats every 251 bytes, which does not fit evenly in a chunk: the second chunk
  // begins with 4194304 % 251 = 94 and not 0. Chunks that are swapped or repeated therefore change
  // the hash.
  for (int i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(i % 251);
  const QString pad = Bestand(QStringLiteral("catalogus.pdf"), data);
  QString fout;
  ASSERT_TRUE(Mail("a@b.nl", {{pad, "catalogus.pdf", QString()}}, fout)) << fout.toStdString();
  QStringList bereiken;
  for (const QJsonValue& c : fake.Staat()["chunks"].toArray())
    bereiken.append(c.toObject()["range"].toString());
  // 5 MB is 5242880 bytes: a first chunk of 4194304 bytes and a rest of 1048576. The last position
  // in a range is inclusive, hence 4194303.
  EXPECT_EQ(bereiken, (QStringList{"bytes 0-4194303/5242880", "bytes 4194304-5242879/5242880"}));
  const QJsonObject m = Berichten()[Verstuurd()[0]].toObject();
  // The hash over what the server put together equals that of the source, so no byte was lost
  // between the chunks.
  EXPECT_EQ(m["attachments"].toArray()[0].toObject()["sha256"].toString(),
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
}

TEST_F(MailEngineGraph, WithoutAnApplicationIdTheRunDoesNotStart) {
  // Takes away the id that SetUp filled in; the hosts stay set, so the missing id is the one
  // reason to refuse.
  SetBackoffice_Mail_Office365_ApplicationID(QString());
  QString fout;
  EXPECT_FALSE(engine.Starten(voortgang, klok, fout));
  EXPECT_TRUE(fout.contains("Applicatie-ID:")) << fout.toStdString();
  EXPECT_TRUE(engine.Afgebroken());
  rMailKop kop;
  kop.aan = {{QString(), "a@b.nl"}};
  QString fout2;
  // After the failed start a mail is refused as well, and the server has seen no request at all,
  // not even for the sign-in.
  EXPECT_FALSE(engine.MailBeginnen(kop, fout2));
  EXPECT_TRUE(fake.Https().Requests().isEmpty());
  // The factory the dialog's engine choice calls gives this engine.
  EXPECT_NE(dynamic_cast<TMailEngineGraph*>(MaakGraphMailEngine().get()), nullptr);
}

TEST(MailEngineGraphAdressen, AddressListsAreWrittenSoTheyParseBackTheSame) {
  // Five entries go in and four come back: a comma, quotes with a backslash, no name, no address,
  // and a line break that tries to add a Bcc line.
  const QList<net::rMailAdres> lijst{{"Jansen, P.", "p@y.nl"},
                                     {"Say \"hi\" \\ o", "q@y.nl"},
                                     {"", "a-b@c.nl"},
                                     {"Naam", ""},
                                     {QStringLiteral("Jäger\r\nBcc: x@y.nl"), "j@z.de"}};
  const QString tekst = AdreslijstTekst(lijst);
  EXPECT_FALSE(tekst.contains('\r') || tekst.contains('\n'));
  const QList<net::rMailAdres> terug = net::AdreslijstLezen(tekst);
  // "Naam" without an address is dropped, so the fifth entry comes back at index 3.
  ASSERT_EQ(terug.size(), 4) << tekst.toStdString();
  EXPECT_EQ(terug[0].naam, "Jansen, P.");
  EXPECT_EQ(terug[1].naam, "Say \"hi\" \\ o");
  EXPECT_EQ(terug[2].adres, "a-b@c.nl");
  EXPECT_EQ(terug[3].adres, "j@z.de");
  // CR and LF each became a space, hence the two spaces; the Bcc text stays part of the name and
  // adds no recipient.
  EXPECT_EQ(terug[3].naam, QStringLiteral("Jäger  Bcc: x@y.nl"));
}

}  // namespace
}  // namespace brevanto
