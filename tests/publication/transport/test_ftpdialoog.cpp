// The transport facade against the real servers: the same calls on FTP with
// TLS, FTP without it and SFTP; the SFTP object's own rules (host keys, key
// login, the path rule, the listing filter, rights); the progress window.

#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "platform/net/U_HttpClient.h"
#include "platform/ui/U_ActivityIndicator.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_FTPAbstractObject.h"
#include "publication/transport/U_FTPObject.h"
#include "publication/transport/U_SecureFTPObject.h"
#include "support/U_TestFileServers.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace brevanto {
namespace {

using test::tFtpTls;
using test::TTestCertificates;
using test::TTestFtpServer;
using test::TTestSftpServer;

// The message dialog's buttons: the kind's first and second.
constexpr int kJa = 100;
constexpr int kNee = 101;

QByteArray Lees(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Schrijf(const QString& pad, const QByteArray& inhoud) {
  QFile f(pad);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhoud) == inhoud.size();
}

void Toets(QWidget* w, int key) {
  QKeyEvent druk(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &druk);
  QKeyEvent los(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &los);
  QApplication::processEvents();
}

mode_t Modus(const QString& pad) {
  struct stat st {};
  return ::stat(QFile::encodeName(pad).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

class Transport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certificates = new TTestCertificates;
    sftp = new TTestSftpServer;
  }
  static void TearDownTestSuite() {
    delete sftp;
    delete certificates;
  }
  void SetUp() override {
    ASSERT_TRUE(certificates->Ready()) << certificates->Error().toStdString();
    ASSERT_TRUE(sftp->Ready()) << sftp->Error().toStdString();
    net::SetExtraTrustedCaFile(certificates->CaFile());
    FTPTestHook().pauzeFactor = 0;
    FTPTestHook().gevraagdePauzes.clear();
    dialoog = std::make_unique<TFTPDialoog>();
  }
  void TearDown() override {
    dialoog.reset();
    net::SetExtraTrustedCaFile({});
  }
  QStringList Regels() const {
    QStringList r;
    for (int i = 0; i < dialoog->ListBox_FTPActie->count(); ++i) {
      const QString regel = dialoog->ListBox_FTPActie->item(i)->text();
      r << regel.mid(regel.indexOf(QLatin1String(" - ")) + 3);
    }
    return r;
  }
  QString Lokaal(const QString& naam, const QByteArray& inhoud) {
    const QString pad = admin.Folder() + u'/' + naam;
    EXPECT_TRUE(Schrijf(pad, inhoud));
    return pad;
  }
  // Connects to the SFTP server, answering the host-key question yes when
  // it comes.
  bool SftpVerbinden(const rConnectionSettings& s) {
    if (!QFile::exists(SftpKnownHostsBestand()))
      scope->AnswerButton(kJa);
    return dialoog->LegVerbinding(s);
  }

  static TTestCertificates* certificates;
  static TTestSftpServer* sftp;
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  std::unique_ptr<TFTPDialoog> dialoog;
};
TTestCertificates* Transport::certificates = nullptr;
TTestSftpServer* Transport::sftp = nullptr;

// The same tree through every road.
TEST_F(Transport, EveryFacadeOperationOnEachRoad) {
  TTestFtpServer tls(tFtpTls::ftAangeboden, certificates);
  TTestFtpServer plain(tFtpTls::ftGeen);
  ASSERT_TRUE(tls.Ready() && plain.Ready()) << tls.Error().toStdString() << plain.Error().toStdString();
  struct Weg {
    const char* naam;
    rConnectionSettings settings;
    QString shop;
    bool secure;
  } wegen[] = {{"ftp-tls", tls.Settings(), tls.ShopFolder(), false},
               {"ftp", plain.Settings(), plain.ShopFolder(), false},
               {"sftp", sftp->Settings(), sftp->ShopFolder(), true}};
  for (Weg& w : wegen) {
    SCOPED_TRACE(w.naam);
    dialoog = std::make_unique<TFTPDialoog>();
    w.settings.CHMODToReachFolder = ctrf775;
    ASSERT_TRUE(w.secure ? SftpVerbinden(w.settings) : dialoog->LegVerbinding(w.settings))
        << Regels().join('\n').toStdString();
    // Folders: FTP descends from the current folder, SFTP makes the path.
    const QString map = QStringLiteral("data/orders");
    if (w.secure) {
      EXPECT_TRUE(dialoog->OpenDirectory({}, map, ctrf775));
      EXPECT_EQ(Modus(w.shop + "/data"), 0775u);
      EXPECT_EQ(Modus(w.shop + "/data/orders"), 0775u);
    } else {
      EXPECT_FALSE(dialoog->OpenDirectory("data", {}, ctrfNone)) << "FTP makes nothing";
      dialoog->MaakMap("data", {});
      EXPECT_TRUE(dialoog->OpenDirectory("data", {}, ctrfNone));
      dialoog->MaakMap("orders", {});
      EXPECT_TRUE(dialoog->OpenDirectory("orders", {}, ctrfNone)) << "two calls descend twice";
    }
    ASSERT_TRUE(QDir(w.shop + "/data/orders").exists());
    // Upload, list, download, delete.
    for (const QString& naam : {QStringLiteral("order_1.xml"), QStringLiteral("order 2.xml"), QStringLiteral("é.xml"),
                                QStringLiteral("foto.JPG")})
      EXPECT_TRUE(dialoog->Upload(Lokaal("bron", ("<order>" + naam + "</order>").toUtf8()), map, naam, false, false))
          << naam.toStdString();
    dialoog->UploadBestand(Lokaal("klein", "12345"), map, "klein.xml", true, false);
    EXPECT_FALSE(QFile::exists(admin.Folder() + "/klein")) << "the source goes when asked";
    EXPECT_FALSE(dialoog->Stop);
    EXPECT_EQ(Lees(w.shop + "/data/orders/order 2.xml"), "<order>order 2.xml</order>");
    QStringList alle = dialoog->GeefLijstBestanden(map, "*.*");
    alle.sort();
    QStringList xml = dialoog->GeefLijstBestanden(map, "*.xml");
    xml.sort();
    if (w.secure) {
      // Files of 5 bytes or less are left out, the extension compared with
      // regard to case.
      EXPECT_EQ(alle, QStringList({"foto.JPG", "order 2.xml", "order_1.xml", "é.xml"}));
      EXPECT_EQ(xml, QStringList({"order 2.xml", "order_1.xml", "é.xml"}));
      EXPECT_TRUE(dialoog->GeefLijstBestanden(map, "*.jpg").isEmpty());
    } else {
      EXPECT_EQ(alle, QStringList({"foto.JPG", "klein.xml", "order 2.xml", "order_1.xml", "é.xml"}));
      EXPECT_EQ(xml, QStringList({"klein.xml", "order 2.xml", "order_1.xml", "é.xml"}));
    }
    QStringList gevuld{"al"};
    dialoog->VulLijstBestanden(map, "*.xml", gevuld);
    EXPECT_EQ(gevuld.first(), "al");
    EXPECT_EQ(gevuld.size(), xml.size() + 1);
    const QString doel = admin.Folder() + "/binnen.xml";
    EXPECT_TRUE(dialoog->Download(map, "é.xml", doel));
    EXPECT_EQ(Lees(doel), "<order>é.xml</order>");
    EXPECT_FALSE(dialoog->Download(map, "weg.xml", admin.Folder() + "/weg.xml"));
    EXPECT_FALSE(QFile::exists(admin.Folder() + "/weg.xml")) << "no partial file";
    dialoog->Delete(map, "é.xml");
    EXPECT_FALSE(QFile::exists(w.shop + "/data/orders/é.xml"));
    // Names that would leave the folder.
    for (const QString& naam : {QStringLiteral("../x.xml"), QStringLiteral("a/b.xml"), QStringLiteral("..")}) {
      EXPECT_FALSE(dialoog->Upload(Lokaal("bron", "xxxxxxxx"), map, naam, false, false));
      EXPECT_FALSE(dialoog->Download(map, naam, admin.Folder() + "/x.xml"));
      EXPECT_TRUE(Regels().contains(FTPNaamGeweigerdRegel(naam)));
    }
    EXPECT_FALSE(QFile::exists(w.shop + "/data/x.xml"));
    dialoog->SluitVerbinding();
  }
  EXPECT_EQ(scope->Dialogs().size(), 1) << "only the host key was asked about";
}

TEST_F(Transport, AFailedConnectShowsTheMessageOnceAndReturnsFalse) {
  rConnectionSettings s = sftp->Settings();
  s.Password = "verkeerd";
  // The host-key question comes first (each test has its own administration).
  scope->AnswerButton(kJa);
  scope->AnswerButton(kJa);
  EXPECT_FALSE(dialoog->LegVerbinding(s));
  EXPECT_TRUE(scope->Shown(30757));
  EXPECT_EQ(scope->MessageNumbers().count("30757"), 1);
  EXPECT_EQ(scope->Dialogs().last().title, "FTP-opdracht uitvoeren");
  const QStringList r = Regels();
  EXPECT_EQ(r.first(), "Set connection. Attempt 1");
  EXPECT_EQ(r.last(), "Set connection. Attempt 2");
  EXPECT_TRUE(r.contains("Connect() failed."));
  const QString log = QString::fromUtf8(Lees(LogFilePath(6)));
  EXPECT_TRUE(log.contains("| * Username: " + sftp->User()));
  EXPECT_FALSE(log.contains("verkeerd"));
  EXPECT_FALSE(log.contains(sftp->Password()));

  // A host that refuses connections, on FTP.
  dialoog = std::make_unique<TFTPDialoog>();
  rConnectionSettings f;
  f.Host = "127.0.0.1";
  f.Port = 1;
  f.TypeVerbinding = tftpvFTP;
  scope->AnswerButton(kJa);
  EXPECT_FALSE(dialoog->LegVerbinding(f));
  EXPECT_EQ(Regels().first(), "Set connection. Attempt 1");
  EXPECT_TRUE(Regels()[1].startsWith("Connect() failed. Last Error = ")) << Regels()[1].toStdString();
  EXPECT_EQ(Regels().last(), "Set connection. Attempt 2");
  EXPECT_EQ(scope->MessageNumbers().count("30757"), 2);
}

TEST_F(Transport, FirstSeenHostKeysAreConfirmedAndChangedOnesRefused) {
  TTestSftpServer server;
  ASSERT_TRUE(server.Ready()) << server.Error().toStdString();
  QFile::remove(SftpKnownHostsBestand());
  // Refused: no connection, nothing remembered.
  scope->AnswerButton(kNee);
  scope->AnswerButton(kJa);
  EXPECT_FALSE(dialoog->LegVerbinding(server.Settings()));
  ASSERT_GE(scope->Dialogs().size(), 1);
  const rMessageDialogRequest vraag = scope->Dialogs().first();
  EXPECT_TRUE(vraag.instruction.contains(QStringLiteral("127.0.0.1 (%1)").arg(server.Port())));
  EXPECT_TRUE(vraag.content.contains("ssh-ed25519 " + server.HostKeyFingerprint()))
      << vraag.content.toStdString() << " " << server.HostKeyFingerprint().toStdString();
  EXPECT_FALSE(Lees(SftpKnownHostsBestand()).contains(QStringLiteral("[127.0.0.1]:%1").arg(server.Port()).toUtf8()));

  // Yes: remembered under "[host]:port", asked once.
  scope->Clear();
  scope->AnswerButton(kJa);
  dialoog = std::make_unique<TFTPDialoog>();
  ASSERT_TRUE(dialoog->LegVerbinding(server.Settings())) << Regels().join('\n').toStdString();
  EXPECT_EQ(scope->Dialogs().size(), 1);
  const QByteArray bekend = Lees(SftpKnownHostsBestand());
  EXPECT_TRUE(bekend.startsWith(QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 ").arg(server.Port()).toUtf8()))
      << bekend.constData();
  // ssh-keygen reads the file as OpenSSH's own.
  QProcess keygen;
  keygen.start("ssh-keygen",
               {"-F", QStringLiteral("[127.0.0.1]:%1").arg(server.Port()), "-f", SftpKnownHostsBestand()});
  ASSERT_TRUE(keygen.waitForFinished(20000));
  EXPECT_EQ(keygen.exitCode(), 0);
  scope->Clear();
  dialoog = std::make_unique<TFTPDialoog>();
  EXPECT_TRUE(dialoog->LegVerbinding(server.Settings()));
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "a remembered key is not asked about again";

  // The server's keys change: refused, both fingerprints named.
  const QString oud = server.HostKeyFingerprint();
  ASSERT_TRUE(server.RestartWithNewHostKeys());
  dialoog = std::make_unique<TFTPDialoog>();
  scope->AnswerButton(kJa);
  EXPECT_FALSE(dialoog->LegVerbinding(server.Settings()));
  EXPECT_TRUE(
      Regels().contains(GeefBericht(QStringLiteral("31563"), "ssh-ed25519 " + server.HostKeyFingerprint(), oud)))
      << Regels().join('\n').toStdString();
  EXPECT_TRUE(QString::fromUtf8(Lees(LogFilePath(6))).contains("ScSSHClientServerKeyValidate - Key not valide"));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"30757"})) << "never asked whether to take the new key";
}

TEST_F(Transport, WithoutAUserAFirstSeenKeyIsRefused) {
  QFile::remove(SftpKnownHostsBestand());
  dialoog->ZonderGebruiker = true;
  scope->AnswerButton(kJa);
  EXPECT_FALSE(dialoog->LegVerbinding(sftp->Settings()));
  EXPECT_FALSE(scope->Shown(31560));
  const QString regel = GeefBericht(QStringLiteral("31562"), QStringLiteral("[127.0.0.1]:%1").arg(sftp->Port()),
                                    "ssh-ed25519 " + sftp->HostKeyFingerprint());
  EXPECT_TRUE(Regels().contains(regel));
  EXPECT_TRUE(QString::fromUtf8(Lees(LogFilePath(6))).contains(regel));
  EXPECT_FALSE(QFile::exists(SftpKnownHostsBestand()));
}

TEST_F(Transport, PublicKeyLoginWithThePassPhrase) {
  rConnectionSettings s = sftp->Settings();
  s.Authentication = saPublicKey;
  s.PrivateKey = sftp->PrivateKey();
  s.Password = sftp->KeyPassPhrase();
  ASSERT_TRUE(SftpVerbinden(s)) << Regels().join('\n').toStdString() << sftp->Output().toStdString();
  EXPECT_TRUE(dialoog->Upload(Lokaal("k.txt", "met sleutel"), {}, "k.txt", false, false));
  EXPECT_EQ(Lees(sftp->ShopFolder() + "/k.txt"), "met sleutel");
  // Nothing of the key or its pass phrase in the log.
  const QString log = QString::fromUtf8(Lees(LogFilePath(6)));
  EXPECT_FALSE(log.contains(sftp->KeyPassPhrase()));
  EXPECT_FALSE(log.contains("PRIVATE KEY"));

  // Bad keys and pass phrases fail cleanly.
  QString unencrypted;
  {
    QProcess p;
    p.start("openssl", {"genrsa", "-traditional", "2048"});
    ASSERT_TRUE(p.waitForFinished(30000));
    unencrypted = QString::fromLatin1(p.readAllStandardOutput());
  }
  const struct {
    const char* wat;
    QString key;
    QString zin;
  } gevallen[] = {{"wrong pass phrase", sftp->PrivateKey(), "fout"},
                  {"no key", "dit is geen sleutel", sftp->KeyPassPhrase()},
                  {"a key the server does not know", unencrypted, "zin"}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    dialoog = std::make_unique<TFTPDialoog>();
    s.PrivateKey = g.key;
    s.Password = g.zin;
    scope->AnswerButton(kJa);
    EXPECT_FALSE(dialoog->LegVerbinding(s));
    EXPECT_TRUE(Regels().contains("Connect() failed."));
  }
}

TEST_F(Transport, SftpPathRuleRightsAndFolders) {
  TSecureFTPObject o;
  o.GlobalUploadDir = "www/shop";
  const struct {
    const char* pad;
    const char* uit;
  } regels[] = {{"x.xml", "www/shop/x.xml"},
                {"www/shop/x.xml", "www/shop/x.xml"},
                {"\\data\\x.xml", "www/shop//data/x.xml"},
                {"/x/", "www/shop//x"}};
  for (const auto& r : regels)
    EXPECT_EQ(o.Pad(r.pad), r.uit) << r.pad;
  EXPECT_EQ(o.Pad("/x/", true), "www/shop/x");
  o.GlobalUploadDir.clear();
  EXPECT_EQ(o.Pad("\\a\\b\\"), "a/b");

  ASSERT_TRUE(SftpVerbinden(sftp->Settings()));
  TSecureFTPObject* s = dialoog->locSecureFTPObject();
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(dialoog->Upload(Lokaal("r.txt", "rechten"), "", "r.txt", false, false));
  for (const auto& [tekst, modus] : {std::pair{"640", 0644u}, {"600", 0600u}, {"775", 0775u}, {"abc", 0644u}}) {
    s->BR_FTP_ZetRechtenBestand("r.txt", tekst, &dialoog->Lijst());
    EXPECT_EQ(Modus(sftp->ShopFolder() + "/r.txt"), modus) << tekst;
  }
  EXPECT_TRUE(Regels().contains("CHMOD file (640) r.txt"));
  EXPECT_EQ(TSecureFTPObject::OperatieNaam(22), "CopyingRemoteFile");
  EXPECT_EQ(TSecureFTPObject::OperatieNaam(23), "Unknown");
  EXPECT_TRUE(Regels().contains("Success - WritingFile: r.txt"));

  // A folder that cannot be opened raises to the caller, naming it.
  try {
    dialoog->GeefLijstBestanden("bestaat/niet", "*.*");
    ADD_FAILURE() << "no error";
  } catch (const EFTPFout& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains("bestaat/niet")) << e.what();
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains("No such file")) << e.what();
  }
  EXPECT_TRUE(Regels().contains("No such file (2) - OpeningDir: bestaat/niet")) << Regels().join('\n').toStdString();
  EXPECT_FALSE(s->ActionSuccesfull);
}

TEST_F(Transport, TheAbstractObjectForwardsToTheKindOfTheLastConnect) {
  TFTPAbstractObject a;
  TFTPRegelLijst lijst;
  bool stop = false;
  EXPECT_FALSE(a.BR_FTP_UploadFile(Lokaal("a.txt", "abcdefgh"), "", "a.txt", &lijst, false, stop, false))
      << "nothing before a connect";
  EXPECT_FALSE(a.BR_FTP_VerbindingActief());
  if (!QFile::exists(SftpKnownHostsBestand()))
    scope->AnswerButton(kJa);
  const rConnectionSettings s = sftp->Settings();
  ASSERT_TRUE(a.BR_FTP_SetFTPConnection("\\www\\", "shop", "", &lijst, s.Host, s.UserName, s.Password, {}, s.Port, true,
                                        tftpvSecureFTP, saPassword, ctrf755));
  EXPECT_EQ(a.pSecureFTPObject->GlobalUploadDir, "www/shop");
  EXPECT_EQ(Modus(sftp->ShopFolder() + "/www/shop"), 0755u);
  EXPECT_FALSE(a.BR_FTP_UploadFile(Lokaal("a.txt", "abcdefgh"), "data", "a.txt", &lijst, false, stop, false));
  EXPECT_FALSE(QFile::exists(sftp->ShopFolder() + "/www/shop/data/a.txt")) << "SFTP does not make the folder here";
  a.BR_FTP_MakeDirectory("", "data", &lijst);
  EXPECT_TRUE(a.BR_FTP_UploadFile(Lokaal("a.txt", "abcdefgh"), "data", "a.txt", &lijst, false, stop, false));
  EXPECT_EQ(Lees(sftp->ShopFolder() + "/www/shop/data/a.txt"), "abcdefgh");
  a.BR_FTP_RenameFile("data", "a.txt", "b.txt", &lijst);
  EXPECT_TRUE(QFile::exists(sftp->ShopFolder() + "/www/shop/data/b.txt"));
  a.BR_FTP_ZetRechtenBestand("data", "", "700", &lijst, true);
  EXPECT_EQ(Modus(sftp->ShopFolder() + "/www/shop/data"), 0700u);
  EXPECT_TRUE(a.BR_FTP_ChangeDirectory("wat dan ook", &lijst));
  EXPECT_TRUE(a.BR_FTP_VerbindingActief());
  a.BR_FTP_CloseFTPConnection(false);
  EXPECT_FALSE(a.BR_FTP_VerbindingActief());
  EXPECT_EQ(a.pFTPObject, nullptr) << "the FTP object is made on its first use only";
}

TEST_F(Transport, TheWindow) {
  dialoog.reset();
  TFTPDialoog* d = FTPDialoogMaken();
  ASSERT_EQ(d, FTPDialoog);
  EXPECT_EQ(d->windowTitle(), "FTP-opdracht uitvoeren");
  EXPECT_EQ(d->size(), QSize(387, 211));
  EXPECT_EQ(d->Button_Close->text(), "A&nnuleren");
  EXPECT_FALSE(d->Button_Close->isDefault());
  EXPECT_FALSE(d->Button_Close->autoDefault());
  EXPECT_EQ(d->ActivityIndicator->CycleMs(), 6000);
  EXPECT_TRUE(d->ActivityIndicator->Animate());
  EXPECT_FALSE(d->Stop);
  d->show();
  QApplication::processEvents();
  const QPoint eerst = d->pos();
  EXPECT_EQ(QApplication::focusWidget(), d->ListBox_FTPActie);
  d->hide();
  d->show();
  QApplication::processEvents();
  EXPECT_EQ(d->pos(), eerst) << "moved on the first show only";
  Toets(d->ListBox_FTPActie, Qt::Key_Return);
  EXPECT_TRUE(d->isVisible()) << "Enter does nothing";
  Toets(d->ListBox_FTPActie, Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible()) << "Esc cancels";
  EXPECT_TRUE(d->Stop);
  FTPDialoogVrijgeven();
  EXPECT_EQ(FTPDialoog, nullptr);
}

}  // namespace
}  // namespace brevanto
