// The Microsoft 365 connector on an administration: the hosts and the
// application id from the settings, the refresh token stored protected
// every time the identity platform hands one out, the address lists parsed
// as a mail header holds them, and a mail's steps on the local mailbox.
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "platform/net/U_HttpClient.h"
#include "platform/net/U_MimeMessage.h"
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

// The certificates are declared before the local mailbox because its constructor takes them;
// members are built in the order of declaration and destroyed in reverse.
class Office365Connector : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    ASSERT_TRUE(fake.Ready()) << fake.Error().toStdString();
    // The administration has to be open before the two hosts are written, since they are stored in
    // its settings.
    ASSERT_TRUE(admin.OpenenOp(deSQLite));
    // The local server shows a certificate signed by the test's own authority, so HTTPS requests
    // to it would be refused without this file. The setting holds for the process and not for one
    // connector, which is why TearDown takes it away.
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    SetBackoffice_Mail_Office365_LoginHost(fake.Host());
    SetBackoffice_Mail_Office365_GraphHost(fake.Host());
  }
  void TearDown() override { net::SetExtraTrustedCaFile(QString()); }

  // Plays the user at the sign-in page: the local mailbox answers the sign-in link, and the code
  // is taken from that answer after a check against the link's own state. The callback holds this
  // fixture, so the connector must not outlive it.
  void Aanmelden(TOffice365Connector& c) {
    c.Client().SetOnAuthorizationCodeRequest([this](TOutlookCom&, const QString& url, QString& code) {
      ++aanmeldingen;
      const QString state = QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("state"));
      code = CodeControleren(fake.Aanmelden(url), state, true).code;
    });
  }
  // Reads the raw text from the settings table, past the settings functions, so a test can see how
  // the token is stored. Without a row it returns an empty string.
  QString Opgeslagen() {
    const TDbResult r = admin.DataMod().EDBDatabase.Connection().Execute(
        QStringLiteral("SELECT value FROM settings WHERE lower(\"key\") = lower(?)"),
        {TDbValue(QStringLiteral("Backoffice_Mail_Office365_RefreshToken"))});
    return r.IsEmpty() ? QString() : r.Scalar().ToText();
  }
  // Reads the same setting through the settings functions, which give the token back in readable
  // form.
  QString Token() {
    return InstellingNrOphalenTekst(tInstellingNr::Backoffice_Mail_Office365_RefreshToken, QString(), QString());
  }

  test::TVertaling vertaling;
  test::TTestAdministratie admin;
  test::TTestCertificates certificaten;
  test::TTestGraphFake fake{certificaten};
  // Counts how often a sign-in was asked for; a connection made with the stored token leaves it
  // unchanged.
  int aanmeldingen = 0;
};

TEST_F(Office365Connector, WithoutAnApplicationIdConnectSaysSoAndStoresNothing) {
  EXPECT_EQ(GetBackoffice_Mail_Office365_LoginHost(), fake.Host());
  SetBackoffice_Mail_Office365_ApplicationID(QStringLiteral("   "));
  TOffice365Connector c;
  Aanmelden(c);
  // Starts filled, so that finding it empty afterwards proves Connect clears the name even when it
  // fails.
  QString naam = QStringLiteral("oud");
  try {
    c.Connect(naam);
    // Reached just when nothing was thrown. The exception is caught by hand because its text is
    // checked as well.
    ADD_FAILURE() << "connected without an application id";
  } catch (const EOutlookCom& e) {
    EXPECT_TRUE(e.Tekst().contains(QStringLiteral("Applicatie-ID:"))) << e.Tekst().toStdString();
  }
  EXPECT_TRUE(naam.isEmpty());
  EXPECT_EQ(aanmeldingen, 0);
  EXPECT_TRUE(Token().isEmpty());
  EXPECT_TRUE(fake.Https().Requests().isEmpty()) << "nothing went out";
}

TEST_F(Office365Connector, ConnectStoresTheTokenProtectedAndARotatedOneAtOnce) {
  SetBackoffice_Mail_Office365_ApplicationID(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
  QString eerste;
  {
    TOffice365Connector c;
    Aanmelden(c);
    QString naam;
    c.Connect(naam);
    EXPECT_EQ(naam, "Jan Tester");
    EXPECT_EQ(aanmeldingen, 1);
    // Kept outside the block, since the second run compares its own token with this one.
    eerste = Token();
    EXPECT_EQ(eerste, c.Client().RefreshToken());
    EXPECT_TRUE(IsBeschermd(Opgeslagen())) << "a secret of the settings table";
    EXPECT_FALSE(Opgeslagen().contains(eerste));
  }
  {
    // The next run renews with the stored token: no sign-in, and the new
    // token the platform rotates in is stored before the run ends.
    TOffice365Connector c;
    // Connected although no sign-in is expected, so that an unneeded one would raise the count
    // above 1.
    Aanmelden(c);
    QString naam;
    c.Connect(naam);
    EXPECT_EQ(aanmeldingen, 1);
    const QString tweede = Token();
    EXPECT_NE(tweede, eerste);
    // Later in the run the access token is refused: the renewal's token is
    // kept at once too.
    c.Client().SetAccessToken(QStringLiteral("verlopen"));
    // The first call to use the spoiled access token. It is refused, the connector renews, and the
    // token from that renewal must be stored before the call returns.
    c.MailMessage_Create("x", "", "", "a@b.nl");
    EXPECT_NE(Token(), tweede);
    EXPECT_EQ(Token(), c.Client().RefreshToken());
  }
  // A cancelled sign-in stores nothing.
  fake.Schakelaars({{"refresh_invalid", true}, {"deny", true}});
  // With the renewal refused, Connect has to fall back on a sign-in, and that is denied too. The
  // token from before must still be there afterwards.
  const QString voor = Token();
  TOffice365Connector c;
  Aanmelden(c);
  QString naam;
  EXPECT_THROW(c.Connect(naam), EOutlookCom);
  EXPECT_EQ(Token(), voor);
}

TEST_F(Office365Connector, AMailGoesAsDraftWithItsAddressesFilesAndBody) {
  SetBackoffice_Mail_Office365_ApplicationID(QStringLiteral("app"));
  QTemporaryDir map;
  const QString pdf = map.filePath(QStringLiteral("factuur é.pdf"));
  // The upload is compared later by its SHA-256, so a missing or changed byte among the 200,000
  // would show.
  QByteArray inhoud(200000, 'p');
  {
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
  }
  TOffice365Connector c;
  Aanmelden(c);
  QString naam;
  c.Connect(naam);
  // After the subject the addresses come in the order BCC, CC, To. Swapping two of them would
  // still compile, and the secret address would then be visible to the others.
  c.MailMessage_Create(QStringLiteral("Factuur 12"), QStringLiteral("geheim@x.nl"),
                       QStringLiteral("\"Jansen, P.\" <p@y.nl>, =?UTF-8?Q?J=C3=A4ger?= <j@z.de>"),
                       QStringLiteral("Klant <klant@voorbeeld.nl>"));
  TOCMailMessage* m = c.MailMessage();
  ASSERT_NE(m, nullptr);
  ASSERT_FALSE(m->FID.isEmpty()) << "a draft exists now";
  // Looks at what the draft was created with, apart from what later calls change in it.
  const QJsonObject eerst = fake.Staat()["messages"].toObject()[m->FID].toObject()["created_with"].toObject();
  const QJsonArray cc = eerst["ccRecipients"].toArray();
  // Two and not three: the comma inside the quotes of "Jansen, P." does not split the list. The
  // encoded name J=C3=A4ger is UTF-8 for Jäger.
  ASSERT_EQ(cc.size(), 2);
  EXPECT_EQ(cc[0].toObject()["emailAddress"].toObject()["name"].toString(), "Jansen, P.");
  EXPECT_EQ(cc[1].toObject()["emailAddress"].toObject()["name"].toString(), QStringLiteral("Jäger"));
  EXPECT_EQ(eerst["bccRecipients"].toArray()[0].toObject()["emailAddress"].toObject()["address"].toString(),
            "geheim@x.nl");
  EXPECT_EQ(eerst["toRecipients"].toArray()[0].toObject()["emailAddress"].toObject()["address"].toString(),
            "klant@voorbeeld.nl");

  QString gebruikt;
  c.MailMessage_AddAttachment(pdf, QStringLiteral("factuur é.pdf"), gebruikt);
  EXPECT_EQ(gebruikt, QStringLiteral("factuur é.pdf"));
  QString fout;
  // A missing file throws but leaves the draft usable: the steps after it go on with the same
  // mail, which ends with one attachment.
  EXPECT_THROW(c.MailMessage_AddAttachment(map.filePath("weg.pdf"), "weg.pdf", fout), EOutlookCom);
  c.MailMessage_SetBodyContent(true, QStringLiteral("<p>Beste klant</p>"));
  c.MailMessage_Send();

  const QJsonObject bericht = fake.Staat()["messages"].toObject()[m->FID].toObject();
  const QJsonArray bijlagen = bericht["attachments"].toArray();
  ASSERT_EQ(bijlagen.size(), 1);
  EXPECT_EQ(bijlagen[0].toObject()["sha256"].toString(),
            QString::fromLatin1(QCryptographicHash::hash(inhoud, QCryptographicHash::Sha256).toHex()));
  EXPECT_EQ(bericht["fields"].toObject()["body"].toObject()["content"].toString(), "<p>Beste klant</p>");
  // The id in the sent list is that of the draft, so the draft itself was sent and not a new
  // message.
  EXPECT_EQ(fake.Staat()["sent"].toArray()[0].toObject()["id"].toString(), m->FID);
}

TEST(Office365Adressen, AddressListsAreReadAsAMailHeaderHoldsThem) {
  // Addresses and names belong together by position. An address without a name has an empty string
  // there, so both lists stay equally long.
  struct rGeval {
    QString tekst;
    QStringList adressen;
    QStringList namen;
  } gevallen[] = {
      {"", {}, {}},
      {"a@b.nl", {"a@b.nl"}, {""}},
      {"a@b.nl, c@d.nl", {"a@b.nl", "c@d.nl"}, {"", ""}},
      {"\"Jansen, P.\" <p@y.nl>", {"p@y.nl"}, {"Jansen, P."}},
      {"\"Say \\\"hi\\\"\" <q@y.nl>, Piet <p@y.nl>", {"q@y.nl", "p@y.nl"}, {"Say \"hi\"", "Piet"}},
      {"Team: a@b.nl, c@d.nl;", {"a@b.nl", "c@d.nl"}, {"", ""}},
      {"a-b@c.nl", {"a-b@c.nl"}, {""}},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.tekst.toStdString());
    const QList<net::rMailAdres> lijst = net::AdreslijstLezen(g.tekst);
    QStringList adressen, namen;
    for (const auto& a : lijst) {
      adressen.append(a.adres);
      namen.append(a.naam);
    }
    EXPECT_EQ(adressen, g.adressen);
    EXPECT_EQ(namen, g.namen);
  }
}

}  // namespace
}  // namespace brevanto
