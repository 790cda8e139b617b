// The till screens' commands that reach outside the sale, on an
// administration of real size and both engines: the two receipt commands
// disabled until the carry-out produced a till receipt and then referring to
// it; the receipt printed again on its queue of the test print system; the
// receipt mailed again to the tests' SMTP server with the saved text's
// subject and without a window, or the mail window shown when an address or
// the text is missing; a failing mail reported with the progress window
// closed; Ctrl+F9 kicking the drawer on a pty pair without a sale; the till
// report commands printing the report without its window, and their ribbon
// menu.
#include "till/U_AfrekenTest.h"
#include "till/U_Afrekenen.h"
#include "till/U_KassaBonCommandos.h"

#include "data/administrations/U_Mappen.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "finance/U_FinancieelVensters.h"
#include "finance/reports/D_FinancieleOverzichten.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_System.h"
#include "platform/net/U_HttpClient.h"
#include "platform/ui/U_Ribbon.h"
#include "relations/D_MailVersturen.h"
#include "relations/U_MailVerzendRun.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestCups.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestLezers.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestPty.h"
#include "support/U_TestSmtpServer.h"
#include "support/core/U_TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

// Qt has this function in QtGui but in no public header, so it is declared here by hand. The
// declaration must match Qt's own signature or the test will not link, and it must stand outside
// the namespaces, where it would name another function.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text, bool autorep, ushort count);

namespace brevanto {
namespace {

// Adds a test print system with one queue, "Bonnen", to the checkout fixture. Tests make a receipt
// with Bon(), give the command through its QAction and then count or read the jobs on the queue.
class BonCommandos : public test::TAfrekenTest {
 protected:
  void SetUp() override {
    test::TAfrekenTest::SetUp();
    // A failed assertion in the base class only returns from that function, so it has to be
    // checked here before going on with a half-made administration.
    if (HasFatalFailure() || IsSkipped())
      return;
    FormRunnerWaits() = {1, 1};
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen(QStringLiteral("Bonnen"))) << cups.Error().toStdString();
    cups.ClientenVanDitProces();
    // The till receipt's printer setting names the queue added above. Checkout remembers that name
    // in LaatsteBonPrinter, and the reprint falls back on this setting when that field is empty.
    SetSales_POSInvoice_Printer(QStringLiteral("Bonnen"));
    contant = Vorm("Contant", false, 1);
    // An administration opened: nothing to print or mail again yet.
    admin->Central().ModuleEnRechtenZetten();
  }
  // The commands are fetched by name from the central module, so the tests see the same enabled
  // state and texts as the menus that show these actions.
  QAction* Actie(const char* naam) { return admin->Central().Actie(QString::fromLatin1(naam)); }
  // A till sale checked out in cash with its receipt printed; the
  // receipt's number.
  qint64 Bon() {
    Kassaverkoop();
    TAfrekenModel m;
    EXPECT_TRUE(m.BetaalwijzenVullen());
    // 20 is enough for the sale, whose receipt shows 17,37, so one payment line completes the
    // checkout.
    EXPECT_TRUE(m.BedragZetten(0, "20"));
    // The answer is given in advance, because the form is shown and closed within the call to
    // Afrekenen.
    scope->AnswerForm(1);
    EXPECT_TRUE(brevanto::Afrekenen(m, false));
    EXPECT_TRUE(m.BonAfgedrukt);
    QueueLeeg();
    // This is the highest receipt number present, which is the receipt just made as long as
    // nothing else hands out a number in between.
    return HoogsteBon();
  }
  // The jobs the receipts' queue has received once n are there.
  QList<int> Jobs(int n) {
    // The wait ends when at least n jobs have arrived, so the list can be longer than n and
    // callers compare the exact count themselves. EXPECT is used because a function that returns a
    // value cannot contain an ASSERT.
    EXPECT_TRUE(test::WaitUntil([&] { return cups.OntvangenJobs().size() >= n; }, 30000))
        << cups.OntvangenJobs().size();
    return cups.OntvangenJobs();
  }
  test::TTestCups cups;
  int contant = -1;
};

// The number of jobs adds up through this test: checkout gives 1, the reprint 2, the second
// checkout 3 and its reprint 4.
TEST_P(BonCommandos, TheReceiptCommandsFollowTheLastReceiptAndPrintItAgainOnItsQueue) {
  EXPECT_FALSE(Actie("Action_Kassa_LaatsteBonPrinten")->isEnabled()) << "no receipt in this run yet";
  EXPECT_FALSE(Actie("Action_Kassa_LaatsteBonMailen")->isEnabled());
  // Given anyway, they do nothing.
  admin->Central().ActionExecute(Actie("Action_Kassa_LaatsteBonPrinten"));
  // ActionExecute is called directly, because a disabled QAction does not fire when triggered.
  // This way the commands themselves are seen to cope without a remembered receipt.
  admin->Central().ActionExecute(Actie("Action_Kassa_LaatsteBonMailen"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_TRUE(scope->Forms().isEmpty());

  const qint64 eerste = Bon();
  EXPECT_TRUE(Actie("Action_Kassa_LaatsteBonPrinten")->isEnabled());
  EXPECT_TRUE(Actie("Action_Kassa_LaatsteBonMailen")->isEnabled());
  // Kept as a copy, since the next checkout replaces the remembered name and the two have to
  // differ.
  const QString bestand = Dm().LaatsteBonFileName;
  EXPECT_TRUE(QFileInfo(bestand).isFile()) << bestand.toStdString();
  EXPECT_EQ(Dm().LaatsteBonPrinter, "Bonnen");
  ASSERT_EQ(Jobs(1).size(), 1);

  admin->Central().ActionExecute(Actie("Action_Kassa_LaatsteBonPrinten"));
  const QList<int> jobs = Jobs(2);
  ASSERT_EQ(jobs.size(), 2);
  // The reprint is recognised by its content, the receipt number and the amount, and not just by
  // there being one more job.
  const QString tekst = test::PdfTekst(cups.JobDocument(jobs.last()));
  EXPECT_TRUE(tekst.contains(QString::number(eerste))) << tekst.toStdString();
  EXPECT_TRUE(tekst.contains(QStringLiteral("17,37"))) << tekst.toStdString();

  // The next receipt is the one referred to.
  const qint64 tweede = Bon();
  ASSERT_NE(tweede, eerste);
  EXPECT_NE(Dm().LaatsteBonFileName, bestand);
  admin->Central().ActionExecute(Actie("Action_Kassa_LaatsteBonPrinten"));
  // The fourth job must carry the second receipt's number; the first receipt's file may still
  // exist but is no longer the one referred to.
  const QString opnieuw = test::PdfTekst(cups.JobDocument(Jobs(4).last()));
  EXPECT_TRUE(opnieuw.contains(QString::number(tweede))) << opnieuw.toStdString();
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << scope->MessageNumbers().join(' ').toStdString();

  // Another administration opened: nothing remembered.
  Dm().LaatsteBonFileName.clear();
  // The enabled state is set anew by this call. Clearing the file name and then calling it has the
  // effect on the commands that opening another administration has.
  admin->Central().ModuleEnRechtenZetten();
  EXPECT_FALSE(Actie("Action_Kassa_LaatsteBonPrinten")->isEnabled());
  EXPECT_FALSE(Actie("Action_Kassa_LaatsteBonMailen")->isEnabled());
}

TEST_P(BonCommandos, AReceiptFileDeletedMeanwhileIsSaidSoByThePrintLayer) {
  Bon();
  // The checkout's own job is awaited before the file is removed. The count of 1 at the end then
  // means that the reprint added nothing.
  ASSERT_EQ(Jobs(1).size(), 1);
  ASSERT_TRUE(QFile::remove(Dm().LaatsteBonFileName));
  // The message about the missing file waits for a button, so the answer must be ready before the
  // command is given.
  scope->AnswerButton(1);
  LaatsteBonPrinten();
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31805"});
  // The file name may stand in the instruction or in the footer of the message; the test asks only
  // that the cashier can read which file it was.
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains(QFileInfo(Dm().LaatsteBonFileName).fileName()) ||
              scope->Dialogs().last().footer.contains(QFileInfo(Dm().LaatsteBonFileName).fileName()));
  // That nothing is printed cannot be waited for, so events are handled for half a second to give
  // a wrong job the time to arrive.
  PumpEventsFor(500);
  EXPECT_EQ(cups.OntvangenJobs().size(), 1) << "nothing printed";
}

TEST_P(BonCommandos, WithoutARememberedPrinterTheTillReceiptsPrinterTakesIt) {
  Bon();
  ASSERT_EQ(Jobs(1).size(), 1);
  // Only the printer is forgotten; the file name stays, so there is still a receipt to print.
  Dm().LaatsteBonPrinter.clear();
  LaatsteBonPrinten();
  EXPECT_EQ(Jobs(2).size(), 2) << "on the till receipt's printer setting";
  // A printer that is gone meanwhile: the print layer takes the default
  // printer (here the receipts' queue) or says why it cannot.
  Dm().LaatsteBonPrinter = QStringLiteral("Weg");
  // The answer is there in case a message comes. It may stay unused, because printing on the
  // default queue is accepted as well.
  scope->AnswerButton(1);
  LaatsteBonPrinten();
  PumpEventsFor(300);
  // The third job would follow the checkout and the reprint on the printer from the setting. With
  // no third job there has to be a message, so a reprint that silently does nothing fails here.
  EXPECT_TRUE(cups.OntvangenJobs().size() == 3 || !scope->Dialogs().isEmpty())
      << "printed on the default queue, or reported";
}

// Adds mailing to the receipt fixture: a certificate authority for the test server, the sender's
// settings and a saved text for the mail. Tests start their own server and must call Server() and
// Adres() before the receipt is made and mailed.
class BonMailen : public BonCommandos {
 protected:
  void SetUp() override {
    BonCommandos::SetUp();
    if (HasFatalFailure() || IsSkipped())
      return;
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    // The test server's certificate comes from an authority of its own, which the mail client has
    // to accept. The setting holds for the whole process, so TearDown takes it back.
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2);
    SetEMail_SMTP_Name(QStringLiteral("Winkel de Korf"));
    SetEMail_SMTP_EMail(QStringLiteral("info@korf.test"));
    SetEMail_SMTP_Auth(true);
    SetEMail_SMTP_MessagePauze(0);
    // The saved text of mailed receipts.
    QDir().mkpath(GeefMapEmailtemplates());
    QFile f(QDir(GeefMapEmailtemplates()).filePath(QStringLiteral("Uw kassabon.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file begins with a UTF-8 byte order mark and ends its line with CR LF. The literal is
    // split after \xbf, because the B of "Bedankt" is a hexadecimal digit and would be read as
    // part of the escape.
    f.write(
        "\xef\xbb\xbf"
        "Bedankt voor uw aankoop.\r\n");
    // Closing writes the buffered text to disk before the program reads the file.
    f.close();
    // The setting holds the file name without its folder. The name without .txt returns as the
    // subject of the mail, "Uw kassabon".
    InstellingNrOpslaanTekst(tInstellingNr::POS_Ticket_Mail_File, QString(), QStringLiteral("Uw kassabon.txt"));
  }
  void TearDown() override {
    net::SetExtraTrustedCaFile(QString());
    BonCommandos::TearDown();
  }
  // Points the mail settings at one test server. The server must be running first, since its host,
  // port and login are read here.
  void Server(test::TTestSmtpServer& server) {
    SetEMail_SMTP_Server(server.Host());
    SetEMail_SMTP_Port(server.Port());
    SetEMail_SMTP_UserName(server.Gebruiker());
    SetEMail_SMTP_Password(server.Wachtwoord());
  }
  // The separate address for invoices is emptied too, so that the address given is the only one
  // these two columns hold. Call this before Bon(), because checkout remembers the address in
  // LaatsteBonEMail.
  void Adres(const QString& adres) {
    Db().Execute("UPDATE Klanten SET EMail = ?, emailvoorfactuur = NULL WHERE Nummer = ?", {adres, klant});
  }
  // What the progress window showed while the mail was on its way.
  struct rVoortgang {
    QStringList teksten;
    bool onmeetbaar = false;
  };
  // Gives the mail command and watches the progress window from a timer meanwhile. This works
  // because the command handles events while it waits for the mail; without that the timer would
  // not fire and the result would stay empty.
  rVoortgang MailenMetVoortgang() {
    rVoortgang v;
    QTimer kijker;
    QObject::connect(&kijker, &QTimer::timeout, [&v] {
      // The window may not exist yet, or exist while hidden; both are passed over.
      if (TVorderingDialog* d = VorderingDialog(); d && d->isVisible()) {
        if (!v.teksten.contains(d->Label1->text()))
          v.teksten << d->Label1->text();
        // Once seen, the indicator stays noted, even if later ticks find it hidden.
        v.onmeetbaar = v.onmeetbaar || d->ActivityIndicator->isVisible();
      }
    });
    // An interval of 0 fires on each round of the event loop, so that a window shown only briefly
    // is still noticed.
    kijker.start(0);
    admin->Central().ActionExecute(Actie("Action_Kassa_LaatsteBonMailen"));
    kijker.stop();
    return v;
  }
  test::TTestCertificates certificaten;
};

TEST_P(BonMailen, WithAnAddressAndTheSavedTextTheReceiptGoesWithoutAWindow) {
  test::TTestSmtpServer server(certificaten);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  Server(server);
  Adres(QStringLiteral("klant@winkel.test"));
  Bon();
  EXPECT_EQ(Dm().LaatsteBonEMail, "klant@winkel.test");
  const QString bestand = Dm().LaatsteBonFileName;
  QFile bon(bestand);
  ASSERT_TRUE(bon.open(QIODevice::ReadOnly));
  // Read before mailing, so that the attachment is compared with the receipt as it was at
  // checkout.
  const QByteArray bytes = bon.readAll();

  const rVoortgang v = MailenMetVoortgang();
  EXPECT_TRUE(scope->Forms().filter("MailVersturenDialoog").isEmpty()) << "no window";
  EXPECT_TRUE(v.teksten.contains(GeefBericht("31025"))) << v.teksten.join(" | ").toStdString();
  EXPECT_TRUE(v.onmeetbaar) << "an indeterminate progress";
  EXPECT_EQ(VorderingNesting(), 0) << "the progress window closed";
  // The mail can reach the server's list a little after the command has returned, hence the wait.
  ASSERT_TRUE(test::WaitUntil([&] { return server.Berichten().size() == 1; }, 10000))
      << scope->MessageNumbers().join(' ').toStdString();
  const test::rSmtpOntvangen m = server.Berichten().first();
  // This is the recipient in the SMTP envelope, which decides where the mail goes, apart from what
  // its headers say.
  EXPECT_EQ(m.info["rcpt_tos"].toArray(), QJsonArray({"klant@winkel.test"}));
  const QJsonObject mail = test::MailLezen(m.bytes);
  EXPECT_EQ(mail["subject"].toString(), "Uw kassabon");
  QStringList bijlagen;
  QString tekst;
  // A part with a file name counts as an attachment and must have the SHA-256 of the receipt file.
  // Nameless text/plain parts together form the text to check.
  for (const QJsonObject& deel : test::MailDelen(mail["tree"].toObject())) {
    if (!deel["filename"].toString().isEmpty()) {
      bijlagen << deel["filename"].toString();
      EXPECT_EQ(deel["sha256"].toString(),
                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    } else if (deel["type"].toString() == "text/plain") {
      tekst += deel["text"].toString();
    }
  }
  EXPECT_EQ(bijlagen, QStringList{QFileInfo(bestand).fileName()}) << "the receipt as the only attachment";
  EXPECT_TRUE(tekst.contains("Bedankt voor uw aankoop.")) << tekst.toStdString();
}

TEST_P(BonMailen, WithoutAnAddressOrWithoutTheTextTheWindowOpensWithTheReceipt) {
  struct rGeval {
    const char* wat;
    const char* adres;
    const char* tekst;
    QStringList berichten;
  };
  // Only "Uw kassabon.txt" was written by SetUp. The .pdf does not exist either, yet it gives
  // 32744 and not the 32002 of a missing file, so the kind of file is judged first.
  const rGeval gevallen[] = {
      {"no address", "", "Uw kassabon.txt", {}},
      {"no saved text", "klant@winkel.test", "", {}},
      {"the text file gone", "klant@winkel.test", "Weg.txt", {"32002"}},
      {"no mail text", "klant@winkel.test", "Uw kassabon.pdf", {"32744"}},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    Adres(QString::fromLatin1(g.adres));
    InstellingNrOpslaanTekst(tInstellingNr::POS_Ticket_Mail_File, QString(), QString::fromLatin1(g.tekst));
    Bon();
    // The checkout leaves its own forms and messages behind; clearing them makes the lists below
    // hold what the mail command showed.
    scope->Clear();
    for (int i = 0; i < g.berichten.size(); ++i)
      scope->AnswerButton(1);
    QStringList ontvangers, bijlagen;
    QString onderwerp;
    // The callback reads the window while it is open, after which it is closed with 0 and nothing
    // is sent. The cast to a reference throws if another form appears.
    scope->AnswerForm(0, [&](QDialog& d) {
      auto& m = dynamic_cast<TMailVersturenDialoog&>(d);
      for (const rMailOntvanger& o : m.Ontvangers(0))
        ontvangers << o.email;
      // The window keeps files still to be added apart from those already attached. Both are
      // gathered, so a receipt that is in both would show up twice and fail the check.
      for (const QString& b : m.BestandenTeVoegen())
        bijlagen << QFileInfo(b).fileName();
      for (const net::rMailBijlage& b : m.Bijlagen().Lijst())
        bijlagen << b.naam;
      onderwerp = m.Onderwerp();
    });
    admin->Central().ActionExecute(Actie("Action_Kassa_LaatsteBonMailen"));
    EXPECT_EQ(scope->Forms(), QStringList{"MailVersturenDialoog"});
    EXPECT_EQ(scope->MessageNumbers(), g.berichten);
    EXPECT_EQ(ontvangers, *g.adres ? QStringList{QString::fromLatin1(g.adres)} : QStringList{});
    EXPECT_EQ(bijlagen, QStringList{QFileInfo(Dm().LaatsteBonFileName).fileName()}) << "the receipt alone";
    // Only the first case has a usable text file, and its name becomes the subject. In the other
    // three no text was loaded, so the subject is empty.
    EXPECT_EQ(onderwerp, QString::fromLatin1(*g.adres == 0 ? "Uw kassabon" : "")) << "the text loaded only where it is";
    EXPECT_EQ(VorderingNesting(), 0);
  }
}

TEST_P(BonMailen, AMailThatFailsIsReportedAndTheProgressWindowCloses) {
  test::rSmtpTestOpties opties;
  // This server turns the client away with SMTP code 554, so the mail fails at the server's answer
  // and not for want of a connection.
  opties.modus = test::tSmtpTestModus::stGroet554;
  test::TTestSmtpServer server(certificaten, opties);
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  Server(server);
  Adres(QStringLiteral("klant@winkel.test"));
  Bon();
  scope->Clear();
  // The report has to be closed by a button; without an answer ready the command would be left
  // waiting.
  scope->AnswerButton(1);
  const rVoortgang v = MailenMetVoortgang();
  ASSERT_EQ(scope->Dialogs().size(), 1) << "the mail window's report";
  EXPECT_TRUE(scope->Dialogs().first().content.contains("554") || scope->Dialogs().first().instruction.contains("554"))
      << scope->MessageNumbers().join(' ').toStdString() << ": " << scope->Dialogs().first().instruction.toStdString()
      << " / " << scope->Dialogs().first().content.toStdString();
  EXPECT_TRUE(v.teksten.contains(GeefBericht("31025"))) << v.teksten.join(" | ").toStdString();
  // The nesting count must be back at 0 after a failure too, otherwise the progress window would
  // stay over the till.
  EXPECT_EQ(VorderingNesting(), 0) << "the progress window closed";
  EXPECT_TRUE(scope->Forms().filter("MailVersturenDialoog").isEmpty());
  EXPECT_TRUE(server.Berichten().isEmpty());
}

TEST_P(BonCommandos, CtrlF9KicksTheDrawerWithoutASale) {
  test::TTestPty pty;
  ASSERT_TRUE(pty.Ready()) << pty.Error().toStdString();
  LokaleInstellingOpslaan(QStringLiteral("Device_COM2"), pty.A());
  // Port 1 is the second serial port, so the drawer's byte goes to Device_COM2, which was set to
  // the terminal just above.
  SetSales_POS_Cashdrawer_Port(1);
  // A shortcut works only for an action that belongs to a widget in the active window. This bare
  // window takes the place of the till screen, which shows that no open sale is needed.
  QWidget venster;
  venster.addAction(Actie("Action_Kassa_KassaladeOpenen"));
  venster.show();
  venster.activateWindow();
  PumpEventsFor(100);
  ASSERT_EQ(QApplication::activeWindow(), &venster);
  // Returns true when Qt's shortcut map took the key, so this fails if the action loses Ctrl+F9.
  EXPECT_TRUE(qt_sendShortcutOverrideEvent(&venster, 0, Qt::Key_F9, Qt::ControlModifier, QString(), false, 1))
      << "Ctrl+F9 is the drawer's key";
  QByteArray gelezen;
  // The bytes are collected over several reads, because the drawer's byte may arrive after the key
  // has been handled.
  EXPECT_TRUE(test::WaitUntil([&] { return (gelezen += pty.ReadAll()).contains('\x01'); }, 3000))
      << gelezen.toHex().toStdString();
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  // No drawer on the port: nothing said to the cashier, the till goes on.
  LokaleInstellingOpslaan(QStringLiteral("Device_COM2"), QStringLiteral("/dev/brevanto-geen-lade"));
  EXPECT_NO_THROW(KassaladeOpenen());
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(BonCommandos, TheTillReportCommandsPrintTheTillReportWithoutItsWindow) {
  // A receipt of today, so that the report has a sale to show.
  Bon();
  scope->Clear();
  // Gives one of the report commands with the print dialog's answer prepared, and returns the
  // number of jobs from just before it. The callback picks the test queue on the dialog's printer,
  // as a cashier would choose it from the list.
  const auto afdrukken = [&](const char* actie, bool kiezen) {
    scope->AnswerForm(kiezen ? QDialog::Accepted : QDialog::Rejected, [](QDialog& d) {
      static_cast<QPrintDialog&>(d).printer()->setPrinterName(QStringLiteral("Bonnen"));
    });
    const qsizetype voor = cups.OntvangenJobs().size();
    admin->Central().ActionExecute(Actie(actie));
    return voor;
  };
  // The 80 mm command prints on its own paper after the print dialog; the
  // overviews window is never shown.
  const qsizetype voor = afdrukken("Action_Kassa_Kassarapport80mmAfdrukken", true);
  EXPECT_EQ(scope->Forms(), QStringList{"PrintDialog"});
  const QList<int> jobs = Jobs(int(voor) + 1);
  // A job can be listed before its document has come in completely, so the test waits for it
  // before reading the PDF.
  ASSERT_TRUE(cups.JobOntvangen(jobs.last(), 10000));
  const QString info = test::PdfInfo(cups.JobDocument(jobs.last()));
  const QRegularExpressionMatch maat =
      QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
  ASSERT_TRUE(maat.hasMatch()) << info.toStdString();
  // 80 mm is 80 / 25.4 x 72 = 226.8 points. The height below is that of A4, 297 mm or 841.9
  // points. One point of difference is allowed for rounding.
  EXPECT_NEAR(maat.captured(1).toDouble(), 226.8, 1) << info.toStdString();
  EXPECT_NEAR(maat.captured(2).toDouble(), 841.9, 1) << info.toStdString();
  const QString tekst = test::PdfTekst(cups.JobDocument(jobs.last()));
  EXPECT_TRUE(tekst.contains(QStringLiteral("Verkopen"))) << tekst.toStdString();
  // The A4 command with the print dialog cancelled prints nothing.
  scope->Clear();
  const qsizetype a4 = afdrukken("Action_Kassa_KassarapportA4Afdrukken", false);
  EXPECT_EQ(scope->Forms(), QStringList{"PrintDialog"});
  // Gives a job that should not come half a second to turn up before the count is compared.
  QThread::msleep(500);
  EXPECT_EQ(cups.OntvangenJobs().size(), a4);
  // The report mode must be off again and no overviews window left behind, also after the
  // cancelled dialog.
  EXPECT_FALSE(KassarapportModus);
  EXPECT_EQ(FinancieleOverzichtenDialoog, nullptr);
  EXPECT_EQ(Actie("Action_Kassa_Kassarapport80mmAfdrukken")->text(), "Kassarapport - 80mm");
  EXPECT_EQ(Actie("Action_Kassa_KassarapportA4Afdrukken")->text(), "Kassarapport - A4");

  // The ribbon's till-report menu holds the two commands, once.
  THoofdscherm w;
  auto* knop = w.Ribbon->findChild<QToolButton*>("Ribbon_KassarapportAfdrukken");
  ASSERT_TRUE(knop);
  ASSERT_TRUE(knop->menu());
  EXPECT_EQ(knop->menu()->actions(), (QList<QAction*>{Actie("Action_Kassa_Kassarapport80mmAfdrukken"),
                                                      Actie("Action_Kassa_KassarapportA4Afdrukken")}));
  int menus = 0;
  // Goes through the tool buttons of the whole ribbon, because a second menu with the same command
  // could hang under another button.
  for (QToolButton* b : w.Ribbon->findChildren<QToolButton*>())
    if (b->menu() && b->menu()->actions().contains(Actie("Action_Kassa_KassarapportA4Afdrukken")))
      ++menus;
  EXPECT_EQ(menus, 1) << "never a second set";
  scope->Clear();
  scope->AnswerForm(QDialog::Rejected);
  // Triggering the menu entry itself shows that it is connected to the command; the dialog is
  // cancelled, so nothing is printed.
  knop->menu()->actions().first()->trigger();
  EXPECT_EQ(scope->Forms(), QStringList{"PrintDialog"}) << "the menu gives the command";
}

INSTANTIATE_TEST_SUITE_P(Engines, BonCommandos, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
// GoogleTest ties parameterised tests to the fixture named in TEST_P. BonMailen therefore needs
// its own line, and it does not run the tests of BonCommandos again.
INSTANTIATE_TEST_SUITE_P(Engines, BonMailen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
