// The newsletter through the mail window to 1,000 marked customers of a
// generated administration, over the tests' SMTP server (STARTTLS and AUTH)
// that refuses one of them: every customer that got it loses the mark, the
// refused one keeps it, the unmarked ones get nothing, and the closing
// message names the refused recipient. After the run no file of the
// administration (its logs among them), nothing the test printed and no
// message shown holds the SMTP password or its AUTH forms, and the settings
// table holds the password only protected.
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_files.h"
#include "platform/net/U_HttpClient.h"
#include "relations/D_MailVersturen.h"
#include "support/U_TestSmtpServer.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVertaling.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>

namespace brevanto {
namespace {

// What Qt's messages printed while a test ran.
QStringList& Uitvoer() {
  static QStringList regels;
  return regels;
}
void UitvoerOpnemen(QtMsgType, const QMessageLogContext&, const QString& regel) {
  Uitvoer() << regel;
  std::fprintf(stderr, "%s\n", qPrintable(regel));
}

constexpr test::rBenchGrootte kGrootte{.articles = 50, .customers = 1100};
constexpr int kLeden = 1000;

class MailVersturenNieuwsbrief : public test::TBenchAdministratieTest {
 protected:
  MailVersturenNieuwsbrief() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    ASSERT_NE(admin, nullptr);
    FormRunnerWaits() = {0, 0};
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2);
    SetEMail_SMTP_Name(QStringLiteral("Winkel de Korf"));
    SetEMail_SMTP_EMail(QStringLiteral("info@korf.test"));
    SetEMail_SMTP_Auth(true);
    SetEMail_SMTP_MessagePauze(0);
    SetEMail_SMTP_BlockPauze(0);
    SetEMail_SMTP_MessagePBlock(kLeden + 1);
    // Addresses of the test domain only; the first 1,000 customers marked,
    // the rest not.
    Db().Execute(QStringLiteral("UPDATE Klanten SET EMail = 'lid' || CAST(Nummer AS VARCHAR(12)) || '@klant.test', "
                                "nieuwsbriefselectie = ?"),
                 {false});
    for (const TDbRow& rij : Db().Execute(QStringLiteral("SELECT Nummer FROM Klanten ORDER BY Nummer")).rows)
      (leden_.size() < kLeden ? leden_ : anderen_) << static_cast<int>(rij[0].ToInt64());
    ASSERT_EQ(leden_.size(), kLeden);
    ASSERT_FALSE(anderen_.isEmpty());
    Db().Execute(QStringLiteral("UPDATE Klanten SET nieuwsbriefselectie = ? WHERE Nummer <= ?"), {true, leden_.last()});
  }
  void TearDown() override {
    NieuwsbriefModus = false;
    net::SetExtraTrustedCaFile(QString());
  }
  QString Adres(int klant) const { return QStringLiteral("lid%1@klant.test").arg(klant); }
  QSet<int> Gemarkeerd() {
    QSet<int> uit;
    for (const TDbRow& rij :
         Db().Execute(QStringLiteral("SELECT Nummer FROM Klanten WHERE nieuwsbriefselectie = ?"), {true}).rows)
      uit << static_cast<int>(rij[0].ToInt64());
    return uit;
  }

  test::TVertaling vertaling;
  test::TTestCertificates certificaten;
  QList<int> leden_;
  QList<int> anderen_;
};

TEST_P(MailVersturenNieuwsbrief, ClearsTheMarksOfTheMailedAndNamesTheRefusedOne) {
  const int geweigerd = leden_[417];
  test::rSmtpTestOpties opties;
  opties.weigerOntvangers = {Adres(geweigerd)};
  test::TTestSmtpServer server(certificaten, opties);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  SetEMail_SMTP_Server(server.Host());
  SetEMail_SMTP_Port(server.Port());
  SetEMail_SMTP_UserName(server.Gebruiker());
  SetEMail_SMTP_Password(server.Wachtwoord());

  // The newsletter command's road: the window in newsletter mode asks
  // whether the marked customers get it and takes them as To rows.
  NieuwsbriefModus = true;
  TMailVersturenDialoog d;
  NieuwsbriefModus = false;
  d.CheckBox_Archiveren->setChecked(false);
  d.CheckBox_BijlageArchiveren->setChecked(false);
  scope->AnswerButton(100);  // yes: the marked customers
  d.show();
  QApplication::processEvents();
  ASSERT_TRUE(scope->Shown(30800)) << scope->MessageNumbers().join(u' ').toStdString();
  ASSERT_EQ(d.Ontvangers(0).size(), kLeden) << scope->MessageNumbers().join(u' ').toStdString();
  EXPECT_TRUE(d.LG_CC->isHidden() && d.LG_BCC->isHidden());
  d.ZetOnderwerp(QStringLiteral("Nieuwsbrief december"));
  d.ZetBerichtIndeling(IMailTekstVenster::kPlatteTekst);
  d.ZetPlatteTekst(QStringLiteral("Beste klant, onze aanbiedingen van deze maand."));
  scope->Clear();
  scope->AcceptInformation(32500);
  Uitvoer().clear();
  const QtMessageHandler vorige = qInstallMessageHandler(UitvoerOpnemen);
  d.Action_VerzendenExecute();
  qInstallMessageHandler(vorige);

  const rMailUitkomst& uitkomst = d.LaatsteUitkomst();
  EXPECT_TRUE(uitkomst.gestart);
  EXPECT_EQ(uitkomst.verzonden, kLeden - 1);
  ASSERT_EQ(uitkomst.mislukt.size(), 1);
  EXPECT_EQ(uitkomst.mislukt[0].adres, Adres(geweigerd));

  const auto berichten = server.Berichten();
  ASSERT_EQ(berichten.size(), kLeden - 1);
  // One connection for the run; the refused mail costs one more, as the
  // SMTP library drops a connection after a refused transfer and the next
  // mail opens it anew.
  EXPECT_LE(server.Verbindingen(), 2);
  QSet<QString> ontvangers;
  for (const auto& b : berichten)
    for (const QJsonValue& a : b.info[QStringLiteral("rcpt_tos")].toArray())
      ontvangers << a.toString();
  EXPECT_EQ(ontvangers.size(), kLeden - 1);
  EXPECT_FALSE(ontvangers.contains(Adres(geweigerd)));
  for (int k : std::as_const(anderen_))
    EXPECT_FALSE(ontvangers.contains(Adres(k))) << "an unmarked customer got the newsletter: " << k;

  // Only the refused one keeps the mark; the unmarked ones stay unmarked.
  EXPECT_EQ(Gemarkeerd(), QSet<int>{geweigerd});

  // The closing message names the refused recipient.
  ASSERT_TRUE(scope->Shown(32500)) << scope->MessageNumbers().join(u' ').toStdString();
  bool genoemd = false;
  for (const rMessageDialogRequest& r : scope->Dialogs())
    genoemd |= (r.instruction + r.content + r.footer).contains(Adres(geweigerd));
  EXPECT_TRUE(genoemd) << "the closing message does not name " << Adres(geweigerd).toStdString();

  // The password in the clear and as AUTH PLAIN and LOGIN send it.
  const QList<QByteArray> verboden = server.WachtwoordVormen();
  const QString adminMap = AdminFolderExpanded();
  ASSERT_FALSE(adminMap.isEmpty());
  int gelezen = 0;
  EXPECT_EQ(test::BestandenMetGeheim(adminMap, verboden, &gelezen), QStringList());
  EXPECT_GT(gelezen, 0);
  QStringList getoond = Uitvoer();
  for (const rMessageDialogRequest& r : scope->Dialogs())
    getoond << r.instruction << r.content << r.footer;
  for (const QString& regel : std::as_const(getoond))
    for (const QByteArray& v : verboden)
      EXPECT_FALSE(regel.toUtf8().contains(v)) << regel.toStdString();
  const QString opgeslagen = Db().Execute(QStringLiteral("SELECT value FROM settings WHERE \"key\" = ?"),
                                          {QStringLiteral("EMail_SMTP_Password")})
                                 .Scalar()
                                 .ToText();
  EXPECT_FALSE(opgeslagen.isEmpty()) << "the password is stored";
  for (const QByteArray& v : verboden)
    EXPECT_FALSE(opgeslagen.toUtf8().contains(v)) << "but only protected: " << opgeslagen.toStdString();
  EXPECT_EQ(GetEMail_SMTP_Password(), server.Wachtwoord());
}

INSTANTIATE_TEST_SUITE_P(Engines, MailVersturenNieuwsbrief, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace
}  // namespace brevanto
