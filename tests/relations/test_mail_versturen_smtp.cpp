// The mail window sending, unseen, to three customers and one CC address
// with a PDF and an inline picture through a real SMTP server of the tests
// (STARTTLS and AUTH): every message read back by Python's email package
// with its merged salutation, the picture by its content id and the PDF
// byte for byte, and each customer's contact moment written.
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "platform/net/U_HttpClient.h"
#include "platform/rtf/U_RichDocument.h"
#include "relations/D_DocumentSamenvoegen.h"
#include "relations/D_MailVersturen.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestLezers.h"
#include "support/U_TestRichText.h"
#include "support/U_TestSmtpServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVertaling.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextImageFormat>

#include <gtest/gtest.h>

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
  const QList<int> klanten{
      Klant(QStringLiteral("Bakkerij Één"), QStringLiteral("een@klant.test"), QStringLiteral("Beste Anna")),
      Klant(QStringLiteral("Slagerij & Zn"), QStringLiteral("twee@klant.test"), QStringLiteral("Geachte heer Bos")),
      Klant(QStringLiteral("Visser"), QStringLiteral("drie@klant.test"), QStringLiteral("Hallo Piet"))};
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

  MailZonderVensterVersturen([&](TMailVersturenDialoog& d) {
    for (int k : klanten) {
      ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {k}));
      d.PutSelectedCustomerInToList(ketStandard);
    }
    // The CC row picked as the user does: a loose address in the
    // recipients window.
    scope->AnswerForm(QDialog::Accepted, [](QDialog& form) {
      auto& keuze = dynamic_cast<TdlgDocumentSamenvoegen&>(form);
      EXPECT_TRUE(keuze.MailadresSelectie && keuze.LosseEmailAdressen);
      keuze.Memo_LosseEmailAdressen->setPlainText(QStringLiteral("boekhouding@korf.test"));
    });
    d.Action_AanCCenBCCExecute(1);
    EXPECT_EQ(d.Memo_CC->text(), QStringLiteral("boekhouding@korf.test"));
    d.PutFileInAttachment(pdf, true);
    d.ZetOnderwerp(QStringLiteral("Uw offerte €"));
    d.ZetBerichtIndeling(IMailTekstVenster::kOpgemaakt);
    TRichDocument& doc = d.OpgemaakteTekst();
    QTextCursor c(&doc.Doc());
    c.insertText(QStringLiteral("\\Cust:[CustBeginning]\\, bijgaand uw offerte. "));
    QTextImageFormat plaatje;
    plaatje.setName(doc.AddPicture(png, tPictureKind::pkPng));
    c.insertImage(plaatje);
  });

  const auto berichten = server.Berichten();
  ASSERT_EQ(berichten.size(), 3) << scope->MessageNumbers().join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(server.Verbindingen(), 1);
  const QStringList aanheffen{QStringLiteral("Beste Anna"), QStringLiteral("Geachte heer Bos"),
                              QStringLiteral("Hallo Piet")};
  const QStringList adressen{QStringLiteral("een@klant.test"), QStringLiteral("twee@klant.test"),
                             QStringLiteral("drie@klant.test")};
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
  for (int k : klanten)
    EXPECT_EQ(Waarde(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE DataSource = ? AND Code = ? AND "
                                    "Beschrijving = ?"),
                     {static_cast<int>(dsKlanten), QString::number(k), QStringLiteral("E-mailbericht: Uw offerte €")})
                  .ToInt64(),
              1)
        << k;
}

INSTANTIATE_TEST_SUITE_P(Engines, MailVersturenSmtp, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
