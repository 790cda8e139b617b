// Article reviews: a posted-review file read into a waiting review (bad
// files included), the download from two shops over FTP and SFTP with only
// the files that gave a review deleted on the server, and the download kept
// to one workstation at a time.
#include "catalogue/D_Artikelreviews.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbConnection.h"
#include "platform/net/U_HttpClient.h"
#include "publication/transport/D_FTP.h"
#include "publication/transport/U_FTPActieLijst.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "publication/transport/U_SecureFTPObject.h"
#include "shopconfig/U_MultiShop.h"
#include "support/U_TestFileServers.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include "platform/ui/U_GridTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace brevanto {
namespace {

// Builds a posted-review file with its eight elements. The article number and the rating are text,
// so that a test can pass something that is no number. The title is put in unescaped, so it may
// not contain markup characters; the fixed text has an escaped ampersand to show that reading
// decodes it.
QByteArray Review(const QString& aid, const QString& titel, const QString& rate = "4", bool metEmail = true) {
  QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<review><aid>" + aid.toUtf8() +
                 "</aid><language>nl</language><title>" + titel.toUtf8() + "</title><rate>" + rate.toUtf8() +
                 "</rate><text>Mooi &amp; goed</text><name>Jan</name>";
  // Without an email the whole element is left out, not left empty.
  if (metEmail)
    x += "<email>jan@example.org</email>";
  return x + "<date>28-12-2026</date></review>\n";
}

class ArtikelreviewsTest : public test::TDataModTest {
 protected:
  // Opens the table at first use, so a test can call this anywhere without caring about the order.
  TMBTable& Reviews() {
    TMBTable& r = *Dm().Artikelreviews_Table;
    if (!r.Active())
      r.Open();
    return r;
  }
  // Writes the content to a new file, r1.xml, r2.xml and so on, and gives its path. The file is
  // closed when f goes out of scope, so the caller reads it complete.
  QString Bestand(const QByteArray& inhoud) {
    const QString pad = map.filePath(QStringLiteral("r%1.xml").arg(++teller));
    QFile f(pad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
    return pad;
  }
  qint64 Aantal() { return Waarde("SELECT COUNT(*) FROM Artikelreviews").ToInt64(); }
  QTemporaryDir map;
  int teller = 0;
};

TEST_P(ArtikelreviewsTest, AFileGivesAWaitingReviewWithTheEightElements) {
  // The size brings its own leading space, while the description expected at the end, "Fiets 28
  // inch (F28)", has a single space there.
  const int artikel = NieuwArtikel("Fiets", {{"Maat", " 28 inch"}, {"Artikelcode", "F28"}});
  ASSERT_TRUE(ReviewUitBestand(Bestand(Review(QString::number(artikel), "Prima fiets")), Reviews()));
  const TDbResult r = Db().Execute(
      "SELECT Artikelnr, Taal, Titel, Beoordeling, Beschrijving, Naam, EMail, Datum, Tonen FROM Artikelreviews");
  ASSERT_EQ(r.rows.size(), 1u);
  const TDbRow& rij = r.rows[0];
  EXPECT_EQ(rij[0].ToInt64(), artikel);
  EXPECT_EQ(rij[1].ToText(), "nl");
  EXPECT_EQ(rij[2].ToText(), "Prima fiets");
  EXPECT_EQ(rij[3].ToInt64(), 4);
  EXPECT_EQ(rij[4].ToText(), "Mooi & goed");
  EXPECT_EQ(rij[5].ToText(), "Jan");
  EXPECT_EQ(rij[6].ToText(), "jan@example.org");
  EXPECT_EQ(rij[7].ToText(), "28-12-2026");
  EXPECT_FALSE(rij[8].ToBool()) << "a new review waits for approval";
  EXPECT_EQ(Reviews().FieldByName("Artikelomschrijving").AsString(), "Fiets 28 inch (F28)");
}

TEST_P(ArtikelreviewsTest, UnreadableNumbersGiveZeroAndLongTextsAreCutToTheirColumns) {
  // The letter takes two bytes in UTF-8, so this title is 100 characters but 200 bytes. The
  // expected cut at 75 therefore counts characters, not bytes.
  const QString titel(100, u'é');
  ASSERT_TRUE(ReviewUitBestand(Bestand(Review("abc", titel, "x")), Reviews()));
  EXPECT_EQ(Reviews().FieldByName("Artikelomschrijving").AsString(), "***") << "no such article";
  const TDbResult r = Db().Execute("SELECT Artikelnr, Beoordeling, Titel FROM Artikelreviews");
  ASSERT_EQ(r.rows.size(), 1u);
  // "abc" as article number and "x" as rating both become 0; the review is kept all the same.
  EXPECT_EQ(r.rows[0][0].ToInt64(), 0);
  EXPECT_EQ(r.rows[0][1].ToInt64(), 0);
  EXPECT_EQ(r.rows[0][2].ToText(), titel.left(75));
}

TEST_P(ArtikelreviewsTest, ABadFileAddsNothing) {
  // The first case lacks just the email, so one missing element is enough to refuse a file. The
  // last two have all eight elements, and what sets them apart from a good file is their DOCTYPE
  // with its entities.
  const QList<QPair<const char*, QByteArray>> gevallen{
      {"without email", Review("1", "t", "4", false)},
      {"no XML", "dit is geen review"},
      {"broken XML", "<review><aid>1</aid><title>t</review>"},
      {"empty", ""},
      {"entity bomb in a DOCTYPE",
       "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
       "<review><aid>1</aid><language>nl</language><title>&b;</title><rate>1</rate><text>t</text>"
       "<name>n</name><email>e</email><date>d</date></review>"},
      {"outside entity",
       "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
       "<review><aid>1</aid><language>nl</language><title>&x;</title><rate>1</rate><text>t</text>"
       "<name>n</name><email>e</email><date>d</date></review>"},
  };
  for (const auto& g : gevallen)
    EXPECT_FALSE(ReviewUitBestand(Bestand(g.second), Reviews())) << g.first;
  // A file that does not exist is refused with false as well, not with an exception.
  EXPECT_FALSE(ReviewUitBestand(map.filePath("bestaat-niet.xml"), Reviews()));
  EXPECT_EQ(Aantal(), 0);
  // A refused file may not leave the table in insert mode, where a half-filled row could still be
  // posted later.
  EXPECT_NE(Reviews().State(), dsInsert) << "the insert was cancelled";
}

TEST_P(ArtikelreviewsTest, TheFolderAndTheNamesUsedFromAListing) {
  // Backslashes become slashes and a leading one is kept. A trailing slash, as in the next case,
  // is not doubled.
  EXPECT_EQ(ReviewMap("\\www"), "/www/data/postedreviews");
  EXPECT_EQ(ReviewMap("www/"), "www/data/postedreviews");
  EXPECT_EQ(ReviewMap(""), "/data/postedreviews");
  // Two dots are refused anywhere in a name, even in "a..b.xml" where they are no path step, and
  // so are both kinds of slash and the empty name.
  for (const char* naam : {"../x.xml", "a/b.xml", "..\\x.xml", "..", "", "a..b.xml"})
    EXPECT_FALSE(ReviewBestandsnaamBruikbaar(naam)) << naam;
  EXPECT_TRUE(ReviewBestandsnaamBruikbaar("review_12.xml"));
}

// The window on waiting reviews: first focus in the grid, Enter there
// neither closes nor accepts, accepting takes the review off the grid and
// marks its article, Esc closes and lifts the filter.
TEST_P(ArtikelreviewsTest, TheWindowShowsTheWaitingReviewsAndAcceptsOne) {
  const int artikel = NieuwArtikel("Fiets");
  // Starts at 0, so that the 3 found at the end can only come from accepting the review.
  Db().Execute("UPDATE Artikels SET Publicatiestatus = 0 WHERE Nummer = ?", {artikel});
  // One waiting review and one that is already shown, both for the same article: the grid must
  // leave the second out.
  Db().Execute("INSERT INTO Artikelreviews (Artikelnr, Titel, Beoordeling, Tonen) VALUES (?, 'Wacht', 4, ?)",
               {artikel, false});
  Db().Execute("INSERT INTO Artikelreviews (Artikelnr, Titel, Beoordeling, Tonen) VALUES (?, 'Al getoond', 5, ?)",
               {artikel, true});
  TArtikelreviewsDialoog d;
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), d.Grid_ReviewsDBTableView1);
  EXPECT_EQ(d.Grid_ReviewsDBTableView1->model()->rowCount(), 1) << "only the waiting review";
  EXPECT_EQ(d.Edit_Titel->text(), "Wacht");
  EXPECT_EQ(d.ComboBox_Beoordeling->currentText(), "4");
  EXPECT_TRUE(d.Edit_Email->isReadOnly());
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(d.Grid_ReviewsDBTableView1, &enter);
  QApplication::processEvents();
  EXPECT_TRUE(d.isVisible()) << "Enter in the grid does not close";
  // 30767 is the question that accepting asks, so its absence shows that Enter did not start it.
  EXPECT_FALSE(scope->Shown(30767)) << "nor accept";

  // The answer is laid ready before the click, because the question comes up and is answered
  // inside click().
  scope->AnswerButton(101);  // No: nothing changes
  d.Button_Accepteren->click();
  EXPECT_TRUE(scope->Shown(30767));
  EXPECT_EQ(d.Grid_ReviewsDBTableView1->model()->rowCount(), 1);
  scope->AnswerButton(100);  // Yes
  d.Button_Accepteren->click();
  EXPECT_EQ(d.Grid_ReviewsDBTableView1->model()->rowCount(), 0);
  // The accepted review and the one that was already shown.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelreviews WHERE Tonen = ?", {true}).ToInt64(), 2);
  EXPECT_EQ(Waarde("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {artikel}).ToInt64(), 3);
  // No waiting review is left, so there is nothing to accept.
  EXPECT_FALSE(d.Button_Accepteren->isEnabled());

  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&d, &esc);
  EXPECT_FALSE(d.isVisible());
  // The table belongs to the data module and outlives the window, so a filter left on would hide
  // reviews from its next user.
  EXPECT_FALSE(Dm().Artikelreviews_Table->Filtered()) << "the filter is lifted on closing";
}

BREVANTO_ON_BOTH_ENGINES(ArtikelreviewsTest);

// The download against the FTP (TLS offered, its certificate checked) and
// the SFTP test server, each the server of one shop.
class ArtikelreviewsDownloadTest : public test::TDataModTest {
 protected:
  static constexpr int kJa = 100;
  // The test server's certificate is checked for real, so its own CA must be known to the client
  // before a test connects. The certificates have to be ready before their CA file is handed over.
  void SetUp() override {
    TDataModTest::SetUp();
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    FTPTestHook().pauzeFactor = 0;
  }
  void TearDown() override {
    // The extra CA holds for the whole process, so it is taken back before other tests run.
    net::SetExtraTrustedCaFile({});
    TDataModTest::TearDown();
  }
  // Where a shop's reviews lie on this machine's disk, and the account its server works with. The
  // account is borrowed from the server, so an rShop is of use while that server exists.
  struct rShop {
    QString map;
    const test::TTestAccount* account = nullptr;
  };
  // The server's folder of posted reviews, its profile the shop's.
  rShop Profiel(const QString& winkel, const rConnectionSettings& s, const QString& shop,
                const test::TTestAccount& account) {
    // The same folder as the profile's target folder leads to: "\www" becomes
    // "/www/data/postedreviews" below the shop's folder.
    rShop uit{shop + "/www/data/postedreviews", &account};
    EXPECT_TRUE(QDir().mkpath(uit.map));
    // mkpath makes these folders for the user running the test. They are handed to the server's
    // account level by level, since it has to list the last one and delete files in it. Giving
    // files to another user takes a privileged process.
    for (const QString& m : {shop + "/www", shop + "/www/data", uit.map})
      EXPECT_EQ(::chown(m.toLocal8Bit().constData(), account.Uid(), account.Gid()), 0);
    TMBTable& p = *Dm().Ftpprofielen_Table;
    if (!p.Active())
      p.Open();
    p.Append();
    p.FieldByName("omschrijving").SetAsString("Winkel " + winkel);
    p.FieldByName("secure").SetAsBoolean(s.TypeVerbinding == tftpvSecureFTP);
    p.FieldByName("server").SetAsString(s.Host);
    p.FieldByName("username").SetAsString(s.UserName);
    p.FieldByName("port").SetAsInteger(s.Port);
    p.FieldByName("passive").SetAsBoolean(true);
    p.FieldByName("doelmap").SetAsString("\\www");
    p.FieldByName("authentication").SetAsInteger(saPassword);
    p.Post();
    // Password and shop are set after the Post, when the new profile is a stored row and its
    // number can be read. An empty winkel stands for the basic shop.
    FtpProfielWachtwoordZetten(p, s.Password);
    FTPProfielNrVanShopZetten(winkel, p.FieldByName("nummer").AsInteger());
    return uit;
  }
  rShop FtpShop(const QString& winkel) {
    // FTP with TLS offered. The server is kept in the fixture, so it goes on running after this
    // function returns.
    ftp = std::make_unique<test::TTestFtpServer>(test::tFtpTls::ftAangeboden, &certificaten);
    EXPECT_TRUE(ftp->Ready()) << ftp->Error().toStdString();
    return Profiel(winkel, ftp->Settings(), ftp->ShopFolder(), ftp->Account());
  }
  rShop SftpShop(const QString& winkel) {
    sftp = std::make_unique<test::TTestSftpServer>();
    EXPECT_TRUE(sftp->Ready()) << sftp->Error().toStdString();
    // The answer is laid ready for the connection that the download makes later. The question
    // comes when the host key is not known yet, so with a known-hosts file present none is set.
    if (!QFile::exists(SftpKnownHostsBestand()))
      scope->AnswerButton(kJa);  // the host key seen for the first time
    return Profiel(winkel, sftp->Settings(), sftp->ShopFolder(), sftp->Account());
  }
  // Puts a file in the shop's folder as if the shop had written it. It is closed before its owner
  // changes, so the content is on disk by then. A failing ASSERT leaves this helper, not the test
  // that called it.
  void Plaatsen(const rShop& shop, const QString& naam, const QByteArray& inhoud) {
    QFile f(shop.map + "/" + naam);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
    f.close();
    ASSERT_EQ(::chown(f.fileName().toLocal8Bit().constData(), shop.account->Uid(), shop.account->Gid()), 0);
  }
  QStringList OpDeServer(const rShop& shop) {
    // Hidden files are included, because a name that starts with a dot, such as "..x.xml", would
    // otherwise be missing from the list.
    QStringList namen = QDir(shop.map).entryList(QDir::Files | QDir::Hidden);
    namen.sort();
    return namen;
  }
  QStringList Titels() {
    QStringList uit;
    // Sorted by title, so the outcome does not depend on which shop or file came first.
    for (const TDbRow& r : Db().Execute("SELECT Titel FROM Artikelreviews ORDER BY Titel").rows)
      uit << r[0].ToText();
    return uit;
  }
  // Unlike the helper of the same name above, this does not open the table: the download gets it
  // as it is.
  TMBTable& Reviews() { return *Dm().Artikelreviews_Table; }

  // Declared before the servers, so destroyed after them: the FTP server holds a pointer to these
  // certificates.
  test::TTestCertificates certificaten;
  std::unique_ptr<test::TTestFtpServer> ftp;
  std::unique_ptr<test::TTestSftpServer> sftp;
};

TEST_P(ArtikelreviewsDownloadTest, BothShopsGiveTheirReviewsAndOnlyTheReadFilesLeaveTheServer) {
  const int artikel = NieuwArtikel("Fiets");
  // This row is the second shop; its number is the name under which its profile is set below.
  Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1001, 'Tweede')");
  SetEOrders_MultiShop_On(true);
  TMultiShopEigenaar shops;
  const rShop basis = FtpShop(QString());
  const rShop tweede = SftpShop(QStringLiteral("1001"));
  // Three of the six files give a review: a.xml, b.xml and x.xml. c.xml lacks its email, d.xml is
  // no XML and notitie.txt does not have the extension of a review.
  Plaatsen(basis, "a.xml", Review(QString::number(artikel), "Basis een"));
  Plaatsen(basis, "b.xml", Review(QString::number(artikel), "Basis twee"));
  Plaatsen(basis, "c.xml", Review(QString::number(artikel), "Zonder email", "4", false));
  Plaatsen(basis, "d.xml", "geen xml");
  Plaatsen(basis, "notitie.txt", "geen review");
  Plaatsen(tweede, "x.xml", Review(QString::number(artikel), "Tweede winkel"));

  QList<int> posities;
  QList<int> maxima;
  rReviewVoortgang v;
  // Both callbacks note their values, so that the progress can be checked after the download is
  // done.
  v.Maximum = [&](int m) { maxima << m; };
  v.Positie = [&](int p) { posities << p; };
  const rReviewsDownload d = NieuweReviewsDownloaden(Reviews(), v);
  EXPECT_FALSE(d.EldersBezig);
  EXPECT_EQ(d.Toegevoegd, 3);
  EXPECT_EQ(Titels(), (QStringList{"Basis een", "Basis twee", "Tweede winkel"}));
  // A file is deleted after it gave a review, not merely after it was fetched, so nothing is lost
  // when one can't be read.
  EXPECT_EQ(OpDeServer(basis), (QStringList{"c.xml", "d.xml", "notitie.txt"}))
      << "the faulty files stay for the next download";
  EXPECT_TRUE(OpDeServer(tweede).isEmpty());
  EXPECT_FALSE(posities.isEmpty());
  // A shop's files give the bar a range, and the bar ends full.
  EXPECT_TRUE(std::any_of(maxima.begin(), maxima.end(), [](int m) { return m > 0; })) << "no range was ever set";
  ASSERT_FALSE(maxima.isEmpty());
  // The last position reported equals the last maximum set, even though two shops used the same
  // bar.
  EXPECT_EQ(posities.last(), maxima.last());
  EXPECT_EQ(FTPDialoog, nullptr) << "the transfer window freed";
  EXPECT_TRUE(QDir(GeefAdminTempMap()).entryList({"reviews-*"}, QDir::AllEntries).isEmpty()) << "no local copy left";

  // Again: the faulty files are tried once more and give nothing.
  const rReviewsDownload nogmaals = NieuweReviewsDownloaden(Reviews());
  EXPECT_EQ(nogmaals.Toegevoegd, 0);
  EXPECT_EQ(OpDeServer(basis), (QStringList{"c.xml", "d.xml", "notitie.txt"}));
  // Still three: the files that were read are gone from the server, so a second download can't add
  // them again.
  EXPECT_EQ(Titels().size(), 3);
}

TEST_P(ArtikelreviewsDownloadTest, NamesThatLeaveTheFolderStayOnTheServer) {
  const rShop basis = SftpShop(QString());
  // The content is a good review, so its name alone can be why it is passed over. It is neither
  // read nor deleted, while goed.xml beside it goes the normal way.
  Plaatsen(basis, "..x.xml", Review("1", "Punten"));
  Plaatsen(basis, "goed.xml", Review("1", "Goed"));
  const rReviewsDownload d = NieuweReviewsDownloaden(Reviews());
  EXPECT_EQ(Titels(), QStringList{"Goed"});
  EXPECT_EQ(d.Verwijderd, QStringList{"goed.xml"});
  EXPECT_EQ(OpDeServer(basis), QStringList{"..x.xml"});
}

TEST_P(ArtikelreviewsDownloadTest, ARefusedConnectionGivesNothingForThatShop) {
  const rShop basis = FtpShop(QString());
  Plaatsen(basis, "a.xml", Review("1", "Een"));
  // Stopped after the profile and the file are in place, so the download finds a complete shop
  // whose server no longer answers.
  ftp->Stop();
  scope->AnswerButton(1);  // 30757
  const rReviewsDownload d = NieuweReviewsDownloaden(Reviews());
  EXPECT_EQ(d.Toegevoegd, 0);
  // On failure the numbers of the messages that did come up are printed.
  EXPECT_TRUE(scope->Shown(30757)) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_EQ(OpDeServer(basis), QStringList{"a.xml"});
  EXPECT_EQ(FTPDialoog, nullptr);
}

// A second workstation (another process on the same database) downloading
// at the same time: this one is told and downloads nothing, so no review is
// read twice; once it is done, the download runs here.
TEST_P(ArtikelreviewsDownloadTest, OneWorkstationDownloadsAtATime) {
  const rShop basis = FtpShop(QString());  // no host-key question before 32330
  Plaatsen(basis, "a.xml", Review("1", "Een"));
  // Two pipes keep the processes in step. Over vastgehouden the child tells whether it holds the
  // lock; over loslaten the parent tells it to let go. Without them the download could start
  // before the lock is taken.
  int vastgehouden[2], loslaten[2];
  ASSERT_EQ(pipe(vastgehouden), 0);
  ASSERT_EQ(pipe(loslaten), 0);
  // Taken before the fork, so that the child can open a connection of its own. The parent's
  // connection is shared after a fork, and using it from both sides would mix up their traffic.
  const TDbConnectionParams params = Db().Params();
  const pid_t kind = fork();
  ASSERT_GE(kind, 0);
  // The child leaves through _exit on each path, so it runs no destructors or teardown of the
  // fixture it was copied with, which would touch the parent's servers and database. Exit code 5
  // means that reporting failed, 6 that waiting failed, 3 an exception and 0 that all went well.
  if (kind == 0) {
    int rc = 0;
    try {
      auto db = TDbConnection::Open(params);
      // With a wait of 0 the child reports at once, 'n' if the lock is taken, instead of keeping
      // the parent waiting.
      const char ok = db->TryNamedLock(QString::fromLatin1(kReviewsDownloadSlot), 0) ? 'y' : 'n';
      if (::write(vastgehouden[1], &ok, 1) != 1)
        _exit(5);
      char c = 0;
      if (::read(loslaten[0], &c, 1) != 1)
        _exit(6);
      db->NamedUnlock(QString::fromLatin1(kReviewsDownloadSlot));
    } catch (...) {
      rc = 3;
    }
    _exit(rc);
  }
  char c = 0;
  // Blocks until the child has reported, so the lock is held from here until the parent writes to
  // loslaten.
  ASSERT_EQ(::read(vastgehouden[0], &c, 1), 1);
  ASSERT_EQ(c, 'y') << "the other workstation holds the download";
  scope->AnswerButton(1);  // 32330
  const rReviewsDownload elders = NieuweReviewsDownloaden(Reviews());
  EXPECT_TRUE(elders.EldersBezig);
  EXPECT_TRUE(scope->Shown(32330));
  EXPECT_EQ(elders.Toegevoegd, 0);
  // The file is still there, which also leaves it for the second download below.
  EXPECT_EQ(OpDeServer(basis), QStringList{"a.xml"});
  EXPECT_EQ(FTPDialoog, nullptr) << "not even connected";
  const char x = 'x';
  ASSERT_EQ(::write(loslaten[1], &x, 1), 1);
  int status = 0;
  // Waits for the child to end. It unlocks before it exits, so the lock is free when the next
  // download asks for it.
  ASSERT_EQ(waitpid(kind, &status, 0), kind);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {vastgehouden[0], vastgehouden[1], loslaten[0], loslaten[1]})
    ::close(fd);

  const rReviewsDownload hier = NieuweReviewsDownloaden(Reviews());
  EXPECT_FALSE(hier.EldersBezig);
  // The file that was left alone during the first attempt is read now, and exactly once.
  EXPECT_EQ(hier.Toegevoegd, 1);
  EXPECT_TRUE(OpDeServer(basis).isEmpty());
  // A lock kept on this connection would shut out the other workstations as long as the program
  // runs.
  EXPECT_FALSE(Db().HoldsNamedLock(QString::fromLatin1(kReviewsDownloadSlot))) << "let go after the download";
}

BREVANTO_ON_BOTH_ENGINES(ArtikelreviewsDownloadTest);

}  // namespace
}  // namespace brevanto
