// bench-mail-run [--work DIR] [--mails N]
//
// A run of personalised mails through the SMTP engine on an administration
// made by brevanto-benchdata with 1,000 customers: each customer read by
// key, an HTML body with five merge values and one inline picture, a 100 KB
// PDF attached, sent over STARTTLS and AUTH to the tests' aiosmtpd server,
// pauses 0 and blocks above the run. Beside it the server's own accept rate:
// Python's smtplib sending the same messages, read back from the capture
// folder, over one STARTTLS and AUTH connection to a second server of the
// same kind.
//
//   mail-run: 1,000 mails with a 100 KB PDF in X s, N mails/s; ratio to the server's own accept rate P
#include "benchdata/U_BenchOpen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbConnection.h"
#include "platform/net/U_HttpClient.h"
#include "relations/U_MailEngineSmtp.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestSmtpServer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>

#include <cstdio>
#include <stdexcept>

using namespace brevanto;

namespace {

class TStilleVoortgang : public IMailVoortgang {
 public:
  void Tekst(const QString&, const QString&) override {}
  void Procent(int) override {}
  bool Gestopt() override { return false; }
};

class TGeenKlok : public IMailKlok {
 public:
  void Wachten(int ms) override {
    if (ms > 0)
      throw std::runtime_error("the run paused although its pauses are 0");
  }
};

struct rKlant {
  QString naam;
  QString contact;
  QString plaats;
  QString email;
  int nummer = 0;
};

QString Html(const QString& s) {
  return s.toHtmlEscaped();
}

}  // namespace

int main(int argc, char** argv) {
  const QString werk = bench::PrepareBenchPlaces(argc, argv, QDir::tempPath() + QStringLiteral("/bench-mail-run"));
  QApplication app(argc, argv);
  bench::InstallBenchPresenter();
  QCommandLineParser parser;
  parser.addHelpOption();
  const QCommandLineOption work(QStringLiteral("work"), QStringLiteral("Work folder."), QStringLiteral("DIR"));
  const QCommandLineOption mails(QStringLiteral("mails"), QStringLiteral("Mails (1000)."), QStringLiteral("N"),
                                 QStringLiteral("1000"));
  parser.addOptions({work, mails});
  parser.process(app);
  const int aantal = parser.value(mails).toInt();
  try {
    const QString adminMap = werk + QStringLiteral("/admin");
    QDir(adminMap).removeRecursively();
    QProcess generator;
    generator.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brevanto-benchdata"),
                    {QStringLiteral("--folder"), adminMap, QStringLiteral("--customers"), QString::number(aantal),
                     QStringLiteral("--articles"), QStringLiteral("100")});
    if (!generator.waitForFinished(300000) || generator.exitCode() != 0)
      throw std::runtime_error("brevanto-benchdata failed: " + generator.readAllStandardError().toStdString());
    TCentralModule central;
    central.SetAdminFolder(adminMap);
    bench::TOpenBenchAdmin open(central, false, QStringLiteral("mailrun"), QStringLiteral("1"));
    TDbConnection& db = open.dm.EDBDatabase.Connection();

    test::TTestCertificates certificaten;
    test::TTestSmtpServer server(certificaten);
    test::TTestSmtpServer basis(certificaten);
    if (!server.Ready() || !basis.Ready())
      throw std::runtime_error((server.Error() + basis.Error()).toStdString());
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    SetEMail_SMTP_Server(server.Host());
    SetEMail_SMTP_Port(server.Port());
    SetEMail_SMTP_Auth(true);
    SetEMail_SMTP_UserName(server.Gebruiker());
    SetEMail_SMTP_Password(server.Wachtwoord());
    SetEMail_SMTP_Name(QStringLiteral("Bench Winkel"));
    SetEMail_SMTP_EMail(QStringLiteral("info@bench.test"));
    SetEMail_SMTP_MessagePauze(0);
    SetEMail_SMTP_BlockPauze(0);
    SetEMail_SMTP_MessagePBlock(aantal + 1);

    QDir().mkpath(werk + QStringLiteral("/files"));
    const QString pdf = werk + QStringLiteral("/files/factuur.pdf");
    {
      QFile f(pdf);
      if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("the PDF cannot be written");
      QByteArray inhoud("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
      while (inhoud.size() < 100 * 1024)
        inhoud += QByteArray::number(QRandomGenerator::global()->generate64(), 36);
      f.write(inhoud.left(100 * 1024));
    }
    const QString png = werk + QStringLiteral("/files/_brmail1.png");
    QImage logo(160, 60, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    logo.save(png);

    // The customers by key, as the run reads them.
    QList<int> nummers;
    for (const TDbRow& rij :
         db.Execute(QStringLiteral("SELECT Nummer FROM Klanten ORDER BY Nummer LIMIT ?"), {TDbValue(aantal)}).rows)
      nummers << int(rij[0].ToInt64());
    if (nummers.size() < aantal)
      throw std::runtime_error("the administration has too few customers");

    const QString sjabloon = QStringLiteral(
        "<html><body><p>Beste [Contact],</p><p>Hierbij de factuur voor [Naam] in [Plaats] "
        "(klantnummer [Nummer]).</p><img src=\"cid:[Plaatje]\"><p>Uw adres bij ons: [Email]</p></body></html>");
    TStilleVoortgang voortgang;
    TGeenKlok klok;
    QElapsedTimer tijd;
    tijd.start();
    auto engine = MaakSmtpMailEngine();
    QString fout;
    if (!engine->Starten(voortgang, klok, fout))
      throw std::runtime_error(fout.toStdString());
    engine->PasBegint(aantal);
    int mislukt = 0;
    for (const int nummer : std::as_const(nummers)) {
      const TDbResult r =
          db.Execute(QStringLiteral("SELECT Bedrijfsnaam, Contactpersoon, Plaats, EMail FROM Klanten WHERE Nummer = ?"),
                     {TDbValue(nummer)});
      rKlant k;
      k.nummer = nummer;
      if (!r.IsEmpty())
        k = {r.rows[0][0].ToText(), r.rows[0][1].ToText(), r.rows[0][2].ToText(), r.rows[0][3].ToText(), nummer};
      if (k.email.isEmpty() || !net::MailAdresControleren(k.email))
        k.email = QStringLiteral("klant%1@bench.test").arg(nummer);
      rMailKop kop;
      kop.aan = {{k.naam.isEmpty() ? k.contact : k.naam, k.email}};
      kop.onderwerp = QStringLiteral("Uw factuur, ") + k.contact;
      if (!engine->MailBeginnen(kop, fout)) {
        ++mislukt;
        continue;
      }
      const QString cid = engine->AfbeeldingAanbieden(png, QStringLiteral("_brmail1.png"));
      QString body = sjabloon;
      body.replace(QLatin1String("[Contact]"), Html(k.contact))
          .replace(QLatin1String("[Naam]"), Html(k.naam.isEmpty() ? k.contact : k.naam))
          .replace(QLatin1String("[Plaats]"), Html(k.plaats))
          .replace(QLatin1String("[Nummer]"), QString::number(k.nummer))
          .replace(QLatin1String("[Email]"), Html(k.email))
          .replace(QLatin1String("[Plaatje]"), cid);
      if (!engine->MailVersturen({true, body, {{pdf, QStringLiteral("factuur.pdf"), {}}}}, fout)) {
        std::fprintf(stderr, "  %s: %s\n", qPrintable(k.email), qPrintable(fout));
        ++mislukt;
      }
    }
    engine->Beeindigen();
    const double seconden = tijd.elapsed() / 1000.0;
    const int ontvangen = int(server.Berichten().size());
    if (mislukt > 0 || ontvangen != aantal)
      throw std::runtime_error(
          QStringLiteral("%1 mails failed, %2 of %3 arrived").arg(mislukt).arg(ontvangen).arg(aantal).toStdString());

    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(BREVANTO_SOURCE_DIR "/bench/smtp_accept_rate.py"),
                                                      basis.Host(), QString::number(basis.Port()), basis.Gebruiker(),
                                                      basis.Wachtwoord(), certificaten.CaFile(), server.CaptureMap()});
    if (!python.waitForFinished(600000) || python.exitCode() != 0)
      throw std::runtime_error("smtplib failed: " + python.readAllStandardError().toStdString());
    const QList<QByteArray> uit = python.readAllStandardOutput().trimmed().split(' ');
    const double basisSeconden = uit.value(0).toDouble();
    if (basisSeconden <= 0 || uit.value(1).toInt() != aantal || int(basis.Berichten().size()) != aantal)
      throw std::runtime_error("the server's own run did not send every message");

    const double perSeconde = aantal / seconden;
    const double basisPerSeconde = aantal / basisSeconden;
    std::printf(
        "mail-run: %s mails with a 100 KB PDF in %.2f s, %.1f mails/s; ratio to the server's own accept "
        "rate %.2f (smtplib %.1f mails/s); connections %d (smtplib %d)\n",
        qPrintable(QLocale(QLocale::English).toString(aantal)), seconden, perSeconde, perSeconde / basisPerSeconde,
        basisPerSeconde, server.Verbindingen(), basis.Verbindingen());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-mail-run: %s\n", e.what());
    return 1;
  }
}
