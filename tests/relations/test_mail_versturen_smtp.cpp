// The mail window sending, unseen, to three customers and one CC address
// with a file and an inline picture: through a real SMTP server of the tests
// (STARTTLS and AUTH), every message read back by Python's email package
// with its merged salutation, the picture by its content id and the PDF
// byte for byte; and through the Microsoft 365 mailbox of the tests after a
// sign-in in the real embedded browser, a file of 5 MB going up in chunks.
// Each customer's contact moment is written. After the Microsoft 365 run no
// file of the administration (its logs and the browser's own data among
// them), nothing the program printed and no message shown holds a token, the
// authorization code or its verifier, and the settings table holds the
// refresh token only protected.
#include "data/datamodule/MBTable.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Webbrowser.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_files.h"
#include "platform/net/U_HttpClient.h"
#include "platform/rtf/U_RichDocument.h"
#include "relations/D_DocumentSamenvoegen.h"
#include "relations/D_MailVersturen.h"
#include "support/U_TestGraphFake.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestLezers.h"
#include "support/U_TestRichText.h"
#include "support/U_TestSmtpServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVertaling.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextCursor>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>

namespace brevanto {
namespace {

class MailVersturenSmtp : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {0, 0};
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2);
    SetEMail_SMTP_Name(QStringLiteral("Winkel de Korf"));
    SetEMail_SMTP_EMail(QStringLiteral("info@korf.test"));
    SetEMail_SMTP_Auth(true);
    SetEMail_SMTP_MessagePauze(0);
  }
  void TearDown() override {
    net::SetExtraTrustedCaFile(QString());
    test::TDataModTest::TearDown();
  }
  int Klant(const QString& bedrijf, const QString& email, const QString& aanhef) {
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, EMail) VALUES (?, ?)"), {bedrijf, email});
    const int nummer = static_cast<int>(Waarde(QStringLiteral("SELECT MAX(Nummer) FROM Klanten")).ToInt64());
    Db().Execute(QStringLiteral("INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Aanhef) "
                                "VALUES ('K', ?, 1, ?)"),
                 {nummer, aanhef});
    return nummer;
  }
  // The three customers of every run, each with the salutation of its
  // first contact.
  QList<int> DrieKlanten() {
    return {
        Klant(QStringLiteral("Bakkerij Één"), QStringLiteral("een@klant.test"), QStringLiteral("Beste Anna")),
        Klant(QStringLiteral("Slagerij & Zn"), QStringLiteral("twee@klant.test"), QStringLiteral("Geachte heer Bos")),
        Klant(QStringLiteral("Visser"), QStringLiteral("drie@klant.test"), QStringLiteral("Hallo Piet"))};
  }
  const QStringList aanheffen{QStringLiteral("Beste Anna"), QStringLiteral("Geachte heer Bos"),
                              QStringLiteral("Hallo Piet")};
  const QStringList adressen{QStringLiteral("een@klant.test"), QStringLiteral("twee@klant.test"),
                             QStringLiteral("drie@klant.test")};
  // The window prepared as a caller and its user do: the customers as To
  // rows, the CC row picked as a loose address in the recipients window,
  // the file attached, and a formatted body with a merge field and the
  // picture.
  void Voorbereiden(TMailVersturenDialoog& d, const QList<int>& klanten, const QString& bijlage,
                    const QByteArray& png) {
    for (int k : klanten) {
      ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {k}));
      d.PutSelectedCustomerInToList(ketStandard);
    }
    scope->AnswerForm(QDialog::Accepted, [](QDialog& form) {
      auto& keuze = dynamic_cast<TdlgDocumentSamenvoegen&>(form);
      EXPECT_TRUE(keuze.MailadresSelectie && keuze.LosseEmailAdressen);
      keuze.Memo_LosseEmailAdressen->setPlainText(QStringLiteral("boekhouding@korf.test"));
    });
    d.Action_AanCCenBCCExecute(1);
    EXPECT_EQ(d.Memo_CC->text(), QStringLiteral("boekhouding@korf.test"));
    d.PutFileInAttachment(bijlage, true);
    d.ZetOnderwerp(QStringLiteral("Uw offerte €"));
    d.ZetBerichtIndeling(IMailTekstVenster::kOpgemaakt);
    TRichDocument& doc = d.OpgemaakteTekst();
    QTextCursor c(&doc.Doc());
    c.insertText(QStringLiteral("\\Cust:[CustBeginning]\\, bijgaand uw offerte. "));
    QTextImageFormat plaatje;
    plaatje.setName(doc.AddPicture(png, tPictureKind::pkPng));
    c.insertImage(plaatje);
  }
  // Each customer's contact moment of the mail.
  void ContactMomentenVerwachten(const QList<int>& klanten) {
    for (int k : klanten)
      EXPECT_EQ(Waarde(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = ? AND Code = ? AND "
                                      "Beschrijving = ?"),
                       {static_cast<int>(dsKlanten), QString::number(k), QStringLiteral("E-mailbericht: Uw offerte €")})
                    .ToInt64(),
                1)
          << k;
  }
  test::TVertaling vertaling;
  test::TTestCertificates certificaten;
  QTemporaryDir map;
};

TEST_P(MailVersturenSmtp, ThreeCustomersAndOneCcGetTheirMergedMailWithThePdfAndThePicture) {
  test::TTestSmtpServer server(certificaten);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  SetEMail_SMTP_Server(server.Host());
  SetEMail_SMTP_Port(server.Port());
  SetEMail_SMTP_UserName(server.Gebruiker());
  SetEMail_SMTP_Password(server.Wachtwoord());
  const QList<int> klanten = DrieKlanten();
  const QString pdf = map.filePath(QStringLiteral("offerte é.pdf"));
  QByteArray pdfBytes("%PDF-1.4\n");
  for (int i = 0; i < 3000; ++i)
    pdfBytes += QByteArray::number(i * 7919 % 256) + ' ';
  {
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdfBytes);
  }
  const QByteArray png = test::PngBytes(12, 8, Qt::darkGreen);

  MailZonderVensterVersturen([&](TMailVersturenDialoog& d) { Voorbereiden(d, klanten, pdf, png); });

  const auto berichten = server.Berichten();
  ASSERT_EQ(berichten.size(), 3) << scope->MessageNumbers().join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(server.Verbindingen(), 1);
  for (int i = 0; i < 3; ++i) {
    const QJsonObject& info = berichten[i].info;
    EXPECT_TRUE(info[QStringLiteral("tls")].toBool());
    EXPECT_EQ(info[QStringLiteral("rcpt_tos")].toArray(),
              QJsonArray({adressen[i], QStringLiteral("boekhouding@korf.test")}));
    QString leesFout;
    const QJsonObject mail = test::MailLezen(berichten[i].bytes, &leesFout);
    ASSERT_FALSE(mail.isEmpty()) << leesFout.toStdString();
    EXPECT_EQ(mail[QStringLiteral("subject")].toString(), QStringLiteral("Uw offerte €"));
    EXPECT_EQ(mail[QStringLiteral("cc")][0][QStringLiteral("addr")].toString(),
              QStringLiteral("boekhouding@korf.test"));
    const QList<QJsonObject> delen = test::MailDelen(mail[QStringLiteral("tree")].toObject());
    QString html, cid, pdfSha, pngSha, pdfNaam;
    for (const QJsonObject& deel : delen) {
      const QString type = deel[QStringLiteral("type")].toString();
      if (type == QLatin1String("text/html"))
        html = deel[QStringLiteral("text")].toString();
      else if (type == QLatin1String("image/png")) {
        cid = deel[QStringLiteral("cid")].toString();
        pngSha = deel[QStringLiteral("sha256")].toString();
      } else if (type == QLatin1String("application/pdf")) {
        pdfSha = deel[QStringLiteral("sha256")].toString();
        pdfNaam = deel[QStringLiteral("filename")].toString();
      }
    }
    EXPECT_TRUE(html.contains(aanheffen[i] + QStringLiteral(", bijgaand uw offerte."))) << html.toStdString();
    ASSERT_TRUE(cid.startsWith(QLatin1Char('<')) && cid.endsWith(QLatin1Char('>'))) << cid.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"cid:") + cid.mid(1, cid.size() - 2) + QLatin1Char('"')))
        << html.toStdString();
    EXPECT_EQ(pngSha, QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(pdfSha, QString::fromLatin1(QCryptographicHash::hash(pdfBytes, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(pdfNaam, QStringLiteral("offerte é.pdf"));
  }
  ContactMomentenVerwachten(klanten);
}

INSTANTIATE_TEST_SUITE_P(Engines, MailVersturenSmtp, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// What the program wrote to its standard output and error while it lived:
// both descriptors point into a file of the test's meanwhile, so the output
// of the web engine and its helper processes is caught as well as Qt's
// messages. Afterwards it is written out again, for the test's log.
class TUitvoerOpvangen {
 public:
  TUitvoerOpvangen() {
    if (!bestand_.open())
      return;
    std::fflush(stdout);
    std::fflush(stderr);
    oudUit_ = dup(1);
    oudFout_ = dup(2);
    dup2(bestand_.handle(), 1);
    dup2(bestand_.handle(), 2);
  }
  ~TUitvoerOpvangen() { Stoppen(); }
  QByteArray Stoppen() {
    if (oudUit_ < 0)
      return opgevangen_;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(oudUit_, 1);
    dup2(oudFout_, 2);
    close(oudUit_);
    close(oudFout_);
    oudUit_ = oudFout_ = -1;
    QFile lezen(bestand_.fileName());
    if (lezen.open(QIODevice::ReadOnly))
      opgevangen_ = lezen.readAll();
    std::fwrite(opgevangen_.constData(), 1, static_cast<size_t>(opgevangen_.size()), stderr);
    return opgevangen_;
  }

 private:
  QTemporaryFile bestand_;
  int oudUit_ = -1;
  int oudFout_ = -1;
  QByteArray opgevangen_;
};

// The addresses of one recipient list of a Graph message.
QStringList GraphAdressen(const QJsonValue& lijst) {
  QStringList uit;
  for (const QJsonValue& r : lijst.toArray())
    uit << r[QStringLiteral("emailAddress")][QStringLiteral("address")].toString();
  return uit;
}

// The same window on the Microsoft 365 road: the engine chosen by the
// setting, the sign-in in the real embedded browser (its certificate
// database trusting the tests' authority), the mailbox of the tests.
class MailVersturenGraph : public MailVersturenSmtp {
 protected:
  void SetUp() override {
    MailVersturenSmtp::SetUp();
    ASSERT_TRUE(TWebbrowserDialoog::EngineAvailable()) << "the web engine's helper is installed by tools/deps";
    const QString fout = test::WebEngineVertrouwen();
    ASSERT_TRUE(fout.isEmpty()) << fout.toStdString();
    ASSERT_TRUE(fake.Ready()) << fake.Error().toStdString();
    net::SetExtraTrustedCaFile(test::WebEngineCertificaten().CaFile());
    InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 1);
    SetBackoffice_Mail_Office365_LoginHost(fake.Host());
    SetBackoffice_Mail_Office365_GraphHost(fake.Host());
    SetBackoffice_Mail_Office365_ApplicationID(QStringLiteral("app-winkel"));
  }
  test::TTestGraphFake fake{test::WebEngineCertificaten()};
};

TEST_P(MailVersturenGraph, ThreeCustomersAndOneCcAfterASignInInTheBrowserAFileOf5MBInChunks) {
  const QList<int> klanten = DrieKlanten();
  QByteArray data(5 * 1024 * 1024, Qt::Uninitialized);
  for (int i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>((i * 7) % 253);
  const QString bestand = map.filePath(QStringLiteral("catalogus 2027.pdf"));
  {
    QFile f(bestand);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
  }
  const QByteArray png = test::PngBytes(12, 8, Qt::darkGreen);
  ASSERT_TRUE(
      InstellingNrOphalenTekst(tInstellingNr::Backoffice_Mail_Office365_RefreshToken, QString(), QString()).isEmpty())
      << "no token yet: the run signs in";

  TUitvoerOpvangen uitvoer;
  MailZonderVensterVersturen([&](TMailVersturenDialoog& d) {
    Voorbereiden(d, klanten, bestand, png);
    // The sign-in window closes by itself once the browser is sent to the
    // native-client address; the engine starts a browser for it.
    scope->LetFormAnswer(40000);
  });
  const QByteArray opgevangen = uitvoer.Stoppen();

  EXPECT_EQ(scope->Forms(), (QStringList{QStringLiteral("dlgDocumentSamenvoegen"), QStringLiteral("WebViewForm")}))
      << scope->MessageNumbers().join(u' ').toStdString();
  const QJsonObject staat = fake.Staat();
  const QJsonArray verzonden = staat[QStringLiteral("sent")].toArray();
  ASSERT_EQ(verzonden.size(), 3) << scope->MessageNumbers().join(u' ').toStdString();
  EXPECT_TRUE(staat[QStringLiteral("deleted")].toArray().isEmpty()) << "no draft was thrown away";
  const QString pngSha = QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex());
  const QString dataSha = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(adressen[i].toStdString());
    const QString id = verzonden[i].toObject()[QStringLiteral("id")].toString();
    const QJsonObject m = staat[QStringLiteral("messages")].toObject()[id].toObject();
    const QJsonObject velden = m[QStringLiteral("fields")].toObject();
    EXPECT_EQ(GraphAdressen(velden[QStringLiteral("toRecipients")]), QStringList{adressen[i]});
    EXPECT_EQ(GraphAdressen(velden[QStringLiteral("ccRecipients")]),
              QStringList{QStringLiteral("boekhouding@korf.test")});
    EXPECT_TRUE(GraphAdressen(velden[QStringLiteral("bccRecipients")]).isEmpty());
    EXPECT_EQ(velden[QStringLiteral("subject")].toString(), QStringLiteral("Uw offerte €"));
    const QJsonObject body = velden[QStringLiteral("body")].toObject();
    EXPECT_EQ(body[QStringLiteral("contentType")].toString().toLower(), QStringLiteral("html"));
    const QString html = body[QStringLiteral("content")].toString();
    EXPECT_TRUE(html.contains(aanheffen[i] + QStringLiteral(", bijgaand uw offerte."))) << html.toStdString();
    // The picture by the name the HTML refers to, byte for byte; the file
    // through an upload session.
    const QRegularExpressionMatch cid = QRegularExpression(QStringLiteral("src=\"cid:([^\"]+)\"")).match(html);
    ASSERT_TRUE(cid.hasMatch()) << html.toStdString();
    QJsonObject plaatje, bijlage;
    for (const QJsonValue& a : m[QStringLiteral("attachments")].toArray()) {
      if (a[QStringLiteral("name")].toString() == cid.captured(1))
        plaatje = a.toObject();
      else if (a[QStringLiteral("name")].toString() == QLatin1String("catalogus 2027.pdf"))
        bijlage = a.toObject();
    }
    EXPECT_EQ(m[QStringLiteral("attachments")].toArray().size(), 2);
    EXPECT_EQ(plaatje[QStringLiteral("sha256")].toString(), pngSha) << cid.captured(1).toStdString();
    EXPECT_EQ(plaatje[QStringLiteral("contentId")].toString(), cid.captured(1));
    EXPECT_EQ(bijlage[QStringLiteral("sha256")].toString(), dataSha);
    EXPECT_EQ(bijlage[QStringLiteral("road")].toString(), QStringLiteral("session"));
  }
  // Two chunks per mail, none over the service's 4 MiB.
  const QJsonArray stukken = staat[QStringLiteral("chunks")].toArray();
  EXPECT_EQ(stukken.size(), 6);
  for (const QJsonValue& c : stukken)
    EXPECT_LE(c[QStringLiteral("length")].toInt(), 4194304);
  ContactMomentenVerwachten(klanten);

  // One sign-in for the run, then no secret anywhere.
  int codes = 0;
  for (const QJsonValue& v : staat[QStringLiteral("token_requests")].toArray())
    codes += v[QStringLiteral("grant_type")].toString() == QLatin1String("authorization_code");
  EXPECT_EQ(codes, 1);
  const QList<QByteArray> geheimen = fake.Geheimen();
  ASSERT_GE(geheimen.size(), 4) << "tokens, the code and its verifier";
  int gelezen = 0;
  EXPECT_EQ(test::BestandenMetGeheim(AdminFolderExpanded(), geheimen, &gelezen), QStringList());
  EXPECT_GT(gelezen, 0);
  for (const QByteArray& g : geheimen)
    EXPECT_FALSE(opgevangen.contains(g)) << "the output holds " << g.toStdString();
  for (const rMessageDialogRequest& r : scope->Dialogs())
    for (const QByteArray& g : geheimen)
      EXPECT_FALSE((r.instruction + r.content + r.footer).toUtf8().contains(g)) << r.instruction.toStdString();
  const QString opgeslagen = Db().Execute(QStringLiteral("SELECT value FROM settings WHERE lower(\"key\") = lower(?)"),
                                          {QStringLiteral("Backoffice_Mail_Office365_RefreshToken")})
                                 .Scalar()
                                 .ToText();
  EXPECT_TRUE(IsBeschermd(opgeslagen)) << "the refresh token is stored protected: " << opgeslagen.toStdString();
  for (const QByteArray& g : geheimen)
    EXPECT_FALSE(opgeslagen.toUtf8().contains(g)) << opgeslagen.toStdString();
  const QString token =
      InstellingNrOphalenTekst(tInstellingNr::Backoffice_Mail_Office365_RefreshToken, QString(), QString());
  EXPECT_TRUE(staat[QStringLiteral("refresh")].toObject().contains(token)) << "the token the platform handed out";
}

INSTANTIATE_TEST_SUITE_P(Engines, MailVersturenGraph, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

TEST(MailVersturenGraphOpX, TheSignInAndTheRunPassOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/MailVersturenGraph.*", {});
}

}  // namespace
}  // namespace brevanto
