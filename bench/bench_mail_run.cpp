// bench-mail-run [--work DIR] [--mails N]
//
// A run of personalised mails through the mail window, sent unseen as its
// callers send (the window made by the form runner, the customers put in by
// key, the file attached), on an administration made by brevanto-benchdata
// with 1,000 customers: a formatted body with five merge fields merged per
// customer and one inline picture, a 100 KB PDF attached, the SMTP engine
// over STARTTLS and AUTH to the tests' aiosmtpd server, pauses 0, blocks
// above the run and the archive boxes off. Beside it the server's own
// accept rate: Python's smtplib sending the same messages, read back from
// the capture folder, over one STARTTLS and AUTH connection to a second
// server of the same kind.
//
//   mail-run: 1,000 mails with a 100 KB PDF in X s, N mails/s; ratio to the server's own accept rate P
#include "benchdata/U_BenchOpen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbConnection.h"
#include "platform/net/U_HttpClient.h"
#include "platform/rtf/U_RichDocument.h"
#include "relations/D_MailVersturen.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestLezers.h"
#include "support/U_TestSmtpServer.h"

#include <QApplication>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextImageFormat>

#include <cstdio>
#include <stdexcept>

using namespace brevanto;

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
    InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2);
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

    // Every customer of the run with an address of the test domain: the
    // generator's own addresses may be empty, and nothing may leave for a
    // real domain even on loopback.
    db.Execute(QStringLiteral("UPDATE Klanten SET EMail = 'klant' || CAST(Nummer AS VARCHAR(12)) || '@bench.test'"));
    QList<int> nummers;
    for (const TDbRow& rij :
         db.Execute(QStringLiteral("SELECT Nummer FROM Klanten ORDER BY Nummer LIMIT ?"), {TDbValue(aantal)}).rows)
      nummers << int(rij[0].ToInt64());
    if (nummers.size() < aantal)
      throw std::runtime_error("the administration has too few customers");
    QByteArray logoBytes;
    {
      QFile f(png);
      if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the picture cannot be read");
      logoBytes = f.readAll();
    }

    // The caller's road: the window made through the form runner, each
    // customer put in as the customers window does (the data module on the
    // customer, read by key), the PDF attached, the formatted body with
    // five merge fields and the picture, sent unseen. The window merges the
    // fields per customer.
    bool geopend = false;
    bool klantOntbreekt = false;
    QElapsedTimer tijd;
    tijd.start();
    MailZonderVensterVersturen([&](TMailVersturenDialoog& d) {
      d.CheckBox_Archiveren->setChecked(false);
      d.CheckBox_BijlageArchiveren->setChecked(false);
      for (const int nummer : std::as_const(nummers)) {
        if (!open.dm.Klanten_Table->Locate(QStringLiteral("Nummer"), {nummer})) {
          klantOntbreekt = true;
          continue;
        }
        d.PutSelectedCustomerInToList(ketStandard);
      }
      d.PutFileInAttachment(pdf, true);
      d.ZetOnderwerp(QStringLiteral("Uw factuur"));
      d.ZetBerichtIndeling(IMailTekstVenster::kOpgemaakt);
      TRichDocument& doc = d.OpgemaakteTekst();
      geopend = true;
      QTextCursor c(&doc.Doc());
      c.insertText(
          QStringLiteral("\\Cust:[CustBeginning]\\,\nHierbij de factuur voor \\Cust:[CustCompanyname]\\ in "
                         "\\Cust:[CustTown]\\ (debiteur \\Cust:[CustDebtorNumber]\\).\n"));
      QTextImageFormat plaatje;
      plaatje.setName(doc.AddPicture(logoBytes, tPictureKind::pkPng));
      c.insertImage(plaatje);
      c.insertText(QStringLiteral("\nUw adres bij ons: \\Cust:[CustEmail]\\\n"));
    });
    const double seconden = tijd.elapsed() / 1000.0;
    if (!geopend || klantOntbreekt)
      throw std::runtime_error("the mail window did not open or a customer was not found");
    const int ontvangen = int(server.Berichten().size());
    const int mislukt = aantal - ontvangen;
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

    // One message read back by an independent reader: the fields merged
    // for its own customer, the picture referenced and the PDF attached.
    {
      const auto berichten = server.Berichten();
      QString leesFout;
      const QJsonObject mail = test::MailLezen(berichten[0].bytes, &leesFout);
      QString html;
      bool pdfGezien = false;
      for (const QJsonObject& deel : test::MailDelen(mail[QStringLiteral("tree")].toObject())) {
        if (deel[QStringLiteral("type")].toString() == QLatin1String("text/html"))
          html = deel[QStringLiteral("text")].toString();
        pdfGezien |= deel[QStringLiteral("type")].toString() == QLatin1String("application/pdf");
      }
      const QString adres = QStringLiteral("klant%1@bench.test").arg(nummers.first());
      if (!html.contains(adres) || html.contains(QLatin1String("Cust:")) || !html.contains(QLatin1String("cid:")) ||
          !pdfGezien)
        throw std::runtime_error("the first mail is not merged as it should: " + (leesFout + html).toStdString());
    }

    const double perSeconde = aantal / seconden;
    const double basisPerSeconde = aantal / basisSeconden;
    std::printf(
        "mail-run: %s mails with a 100 KB PDF in %.2f s, %.1f mails/s; ratio to the server's own accept rate %.2f\n",
        qPrintable(QLocale(QLocale::English).toString(aantal)), seconden, perSeconde, perSeconde / basisPerSeconde);
    std::printf("  smtplib %.1f mails/s; connections %d (smtplib %d)\n", basisPerSeconde, server.Verbindingen(),
                basis.Verbindingen());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench-mail-run: %s\n", e.what());
    return 1;
  }
}
