/*
 * Checks how an administration's paths are derived and which file operations go with them. The
 * fixture points a central module at a temporary folder, and the functions under test find that
 * folder without being passed it. Expected paths are spelled out relative to it, while files
 * written beforehand act as documents to count, move or read, or as obstacles that make a move
 * fail. The folder cache outlives a single call, so the fixture switches it off before and after
 * each test, and the version test turns it on where it wants cached answers.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "platform/paths/U_Locations.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {
class Archief : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    // Each test has its own temporary folder, so a path cached by an earlier test would lead to
    // the wrong one.
    MapCacheUitzetten();
    admin_ = Path("Admin");
    ASSERT_TRUE(QDir().mkpath(admin_));
    module_.SetAdminFolder(admin_);
    module_.AdministratieNaam = QStringLiteral("Admin");
    module_.AdministratieTempStamp = QStringLiteral("S1");
  }
  void TearDown() override { MapCacheUitzetten(); }
  // Gives the full path of something inside the administration, without creating it.
  QString A(const char* relatief) const { return admin_ + QLatin1Char('/') + QLatin1String(relatief); }

  QString admin_;
  TCentralModule module_;
};
}  // namespace

TEST_F(Archief, FoldersPerKindCustomerAndSale) {
  // Twelve kinds share nine folders: the three pick lists use lists, and the till invoice goes in
  // with the ordinary invoices. Documents of such kinds for the same sale therefore end up
  // together.
  const QList<QPair<TVerkoopdocumentType, const char*>> soorten = {
      {otPrijsofferte, "quotations"}, {otOrderbevestiging, "confirmations"}, {otPicklijst, "lists"},
      {otGroupedPicklist, "lists"},   {otArticleGroupedPicklist, "lists"},   {otAfleveringsbon, "deliverynotes"},
      {otFactuur, "invoices"},        {otCopieFactuur, "invoicecopies"},     {otFactuurHerinnering, "invoicereminders"},
      {otKassabon, "posnotes"},       {otKassaFactuur, "invoices"},          {otExtraDocument, "extradocs"}};
  for (const auto& s : soorten)
    EXPECT_EQ(GeefArchiefMap(s.first, 12, 345), admin_ + "/archive/sales/" + s.second + "/12/345/");
  // A sale number of -1 leaves out the last level and names the customer's whole folder.
  EXPECT_EQ(GeefArchiefMap(otFactuur, 12, -1), A("archive/sales/invoices/12/"));
  EXPECT_FALSE(QFileInfo::exists(A("archive"))) << "naming makes nothing";
  EXPECT_EQ(GeefArchiefMapInkoop(itPrijsofferte, 5, 9), A("archive/purchases/quotations/5/9/"));
  EXPECT_EQ(GeefArchiefMapInkoop(itOrderbevestiging, 5, -1), A("archive/purchases/confirmations/5/"));
  EXPECT_EQ(GeefArchiefMapInkoop(itLijstVanBestelling, 5, 1), A("archive/purchases/lists/5/1/"));
  // The first argument chooses the branch: 1 sits directly below contactdocs, 2 and 3 each have a
  // subfolder of their own. The same number 8 thus leads to three different places.
  EXPECT_EQ(GeefArchiefMapContactdocs(1, 8), A("archive/contactdocs/8/"));
  EXPECT_EQ(GeefArchiefMapContactdocs(2, 8), A("archive/contactdocs/contacts/8/"));
  EXPECT_EQ(GeefArchiefMapContactdocs(3, 8), A("archive/contactdocs/suppliers/8/"));
}

TEST_F(Archief, CountingIncludesSubfoldersAndAMissingFolderIsEmpty) {
  EXPECT_EQ(ArchiefMapBestandenTellen(otFactuur, 1, 2), 0);
  // One file lies in the sale's folder and one a level deeper; the count of 2 shows that the walk
  // goes down into subfolders.
  test::WriteFile(A("archive/sales/invoices/1/2/a.rtf"), "a");
  test::WriteFile(A("archive/sales/invoices/1/2/sub/b.rtf"), "b");
  EXPECT_EQ(ArchiefMapBestandenTellen(otFactuur, 1, 2), 2);
  EXPECT_EQ(ArchiefMapBestandenTellen(otKassaFactuur, 1, 2), 2) << "kinds 6 and 10 share their folder";
}

TEST_F(Archief, ANewDocumentsNameHasNumberDateAndTime) {
  // Asking for a file name creates the folder, unlike asking for the folder's path, so the caller
  // can write to the name at once.
  const QString naam = GeefArchiefBestandsnaam(otFactuur, 3, 44, false, QStringLiteral("F1001"));
  ASSERT_TRUE(naam.startsWith(A("archive/sales/invoices/3/44/F1001 - ")));
  EXPECT_TRUE(QFileInfo(A("archive/sales/invoices/3/44")).isDir()) << "the folder is made";
  const QString rest = naam.mid(A("archive/sales/invoices/3/44/F1001 - ").size());
  // The date and time depend on the clock, so only their form is checked: two parts joined by a
  // spaced hyphen, without slash or colon, ending in .rtf.
  EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^[^/:]+ - [^/:]+\.rtf$)")).match(rest).hasMatch())
      << rest.toStdString();
  EXPECT_FALSE(rest.contains(QLatin1Char(':'))) << "time parts are joined with _";
  EXPECT_TRUE(rest.contains(QLatin1Char('_')));
  EXPECT_TRUE(rest.contains(QLatin1Char('-')));

  // With true as the fourth argument the name points into the temporary folder instead of the
  // archive, with the same number in front.
  EXPECT_TRUE(GeefArchiefBestandsnaam(otFactuur, 3, 44, true, QStringLiteral("F1"))
                  .startsWith(GeefAdminTempMap() + QStringLiteral("/F1 - ")));
  EXPECT_TRUE(GeefArchiefBestandsnaamInkoop(itOrderbevestiging, 6, 7, 88)
                  .startsWith(A("archive/purchases/confirmations/6/7/88 - ")));
  // Only the slashes are replaced: 2024/../F9 becomes 2024_.._F9. The dots may stay, since without
  // a separator they are ordinary characters in a name.
  EXPECT_TRUE(GeefArchiefBestandsnaam(otFactuur, 3, 44, false, QStringLiteral("2024/../F9"))
                  .startsWith(A("archive/sales/invoices/3/44/2024_.._F9 - ")))
      << "a document number never leads out of its folder";
  // Colon, both quotes and question mark each become one underscore, while the space stays.
  // Contact documents keep their given name and get no date or time.
  EXPECT_EQ(GeefArchiefBestandsnaamContact(2, 8, 15, QStringLiteral("brief: \"jan\"?.pdf")),
            A("archive/contactdocs/contacts/8/15/brief_ _jan__.pdf"));
  EXPECT_TRUE(QFileInfo(A("archive/contactdocs/contacts/8/15")).isDir());
}

TEST_F(Archief, MovingASalesArchiveToAnotherCustomer) {
  test::WriteFile(A("archive/sales/invoices/1/9/f.rtf"), "f");
  test::WriteFile(A("archive/sales/lists/1/9/l.rtf"), "l");
  test::WriteFile(A("archive/sales/quotations/1/9/q.rtf"), "q");
  // The quotations' target is a file, so that kind cannot be moved; the
  // others are moved all the same.
  test::WriteFile(A("archive/sales/quotations/2/9"), "in the way");
  // Moves sale 9 from customer 1 to customer 2, kind by kind, so the blocked quotations must not
  // hold up the invoices and lists.
  ArchiefMappenVerplaatsen(1, 2, 9);
  EXPECT_EQ(test::ReadFile(A("archive/sales/invoices/2/9/f.rtf")), "f");
  EXPECT_EQ(test::ReadFile(A("archive/sales/lists/2/9/l.rtf")), "l");
  EXPECT_FALSE(QFileInfo::exists(A("archive/sales/invoices/1/9")));
  EXPECT_FALSE(QFileInfo::exists(A("archive/sales/lists/1/9")));
  EXPECT_EQ(test::ReadFile(A("archive/sales/quotations/1/9/q.rtf")), "q") << "a failed move keeps the documents";
  EXPECT_FALSE(QFileInfo::exists(A("archive/sales/posnotes"))) << "kinds without a folder are left alone";
}

// A move that took only the files at the top level would lose attachments or leave them behind, so
// two levels of subfolders are followed here.
TEST_F(Archief, MovingASalesArchiveTakesItsAttachmentsInSubfoldersAlong) {
  test::WriteFile(A("archive/sales/invoices/1/9/f.rtf"), "f");
  test::WriteFile(A("archive/sales/invoices/1/9/bijlagen/foto.jpg"), "foto");
  test::WriteFile(A("archive/sales/invoices/1/9/bijlagen/2024/contract.pdf"), "contract");
  ArchiefMappenVerplaatsen(1, 2, 9);
  EXPECT_EQ(test::ReadFile(A("archive/sales/invoices/2/9/f.rtf")), "f");
  EXPECT_EQ(test::ReadFile(A("archive/sales/invoices/2/9/bijlagen/foto.jpg")), "foto");
  EXPECT_EQ(test::ReadFile(A("archive/sales/invoices/2/9/bijlagen/2024/contract.pdf")), "contract");
  EXPECT_FALSE(QFileInfo::exists(A("archive/sales/invoices/1/9"))) << "moved, not copied";

  // An attachment that cannot arrive keeps the whole old folder.
  test::WriteFile(A("archive/sales/lists/1/9/l.rtf"), "l");
  test::WriteFile(A("archive/sales/lists/1/9/bijlagen/scan.pdf"), "scan");
  // A plain file stands where the attachments' folder has to come, so scan.pdf cannot arrive. The
  // old folder must then stay complete, including l.rtf, which had nothing in its way.
  test::WriteFile(A("archive/sales/lists/2/9/bijlagen"), "a file where the subfolder must go");
  ArchiefMappenVerplaatsen(1, 2, 9);
  EXPECT_EQ(test::ReadFile(A("archive/sales/lists/1/9/bijlagen/scan.pdf")), "scan") << "nothing is lost";
  EXPECT_EQ(test::ReadFile(A("archive/sales/lists/1/9/l.rtf")), "l");
}

TEST_F(Archief, BackupNames) {
  const QString db = GeefDatabaseMap() + QStringLiteral("/backups/");
  // The number tells how old the backup is: 1 has no suffix, 2 adds -old and 3 adds -old-old. The
  // 5 in the next check lies outside that range and gives the same name as 1.
  EXPECT_EQ(GeefBackupNaam(edbtStandaad, 1), db + "dbbackup-standard.EDBBkp");
  EXPECT_EQ(GeefBackupNaam(edbtStandaad, 5), db + "dbbackup-standard.EDBBkp");
  EXPECT_EQ(GeefBackupNaam(edbtUpdate, 2), db + "dbbackup-update-old.EDBBkp");
  EXPECT_EQ(GeefBackupNaam(edbtDBCheck, 3), db + "dbbackup-dbcheck-old-old.EDBBkp");
  EXPECT_EQ(GeefBackupNaam(edbtRestoreDBBackup, 2), db + "dbbackup-RestoreDBBackup-old.EDBBkp");
  EXPECT_FALSE(QFileInfo::exists(db)) << "the backups folder is made by the backup";
}

// Table, field and key are joined with underscores and lowered, so AB12 and ab12 would name the
// same file. The last argument picks the ending: 0 gives .rvf, 1 gives .tx and 2 none.
TEST_F(Archief, NoteFilesAreLowerCaseBelowTheAdministration) {
  EXPECT_EQ(GeefTekstbestandNaam(QStringLiteral("Artikels.db"), QStringLiteral("Memo1"), QStringLiteral("AB12"), 0),
            A("texts/artikels.db_memo1_ab12.rvf"));
  EXPECT_EQ(GeefTekstbestandNaam(QStringLiteral("Klanten"), QStringLiteral("Notitie"), QStringLiteral("7"), 1),
            A("texts/klanten_notitie_7.tx"));
  EXPECT_EQ(GeefTekstbestandNaam(QStringLiteral("Klanten"), QStringLiteral("Notitie"), QStringLiteral("7"), 2),
            A("texts/klanten_notitie_7"));
}

TEST_F(Archief, StockPictures) {
  const QString map = GeefMapPicturesStock();
  EXPECT_EQ(GeefVoorraadAfbeelding123(2, false), map + "/picture2");
  // A number that has no picture of its own, such as 7, falls back to picture1.
  EXPECT_EQ(GeefVoorraadAfbeelding123(7, false), map + "/picture1");
  EXPECT_EQ(GeefVoorraadAfbeelding123(3, true), map + "/picture3") << "no file: the base name";
  test::WriteFile(map + "/picture3.gif", "gif");
  EXPECT_EQ(GeefVoorraadAfbeelding123(3, true), map + "/picture3.gif");
  test::WriteFile(map + "/picture3.jpg", "jpg");
  // The .gif is still there, so the .jpg wins when both exist.
  EXPECT_EQ(GeefVoorraadAfbeelding123(3, true), map + "/picture3.jpg");
  // With false no extension is looked up, and the base name comes back although files exist.
  EXPECT_EQ(GeefVoorraadAfbeelding123(3, false), map + "/picture3");
  EXPECT_EQ(GeefVoorraadAfbeelding4(false), map + "/picture4");

  ASSERT_TRUE(QDir().mkpath(Path("out")));
  // Picture 4 has no file, so the answer is an empty text and not a tag pointing at nothing.
  EXPECT_EQ(GeefVoorraadAfbeeldingHtml(Path("out"), 4, QStringLiteral("images/")), QString());
  // Besides returning the tag, the call copies the picture to the output folder with stock_ before
  // its name, as the last check shows.
  EXPECT_EQ(GeefVoorraadAfbeeldingHtml(Path("out"), 3, QStringLiteral("images/")),
            QStringLiteral("<img src=\"{{ asset('images/stock_picture3.jpg') }}\" />"));
  EXPECT_EQ(test::ReadFile(Path("out/stock_picture3.jpg")), "jpg");
}

TEST_F(Archief, TheMediaStructureOfAnArticle) {
  // Setting 174 cannot be read here and counts as 0: only a forced call
  // goes on.
  EXPECT_EQ(GeefMediastructuurBestand(true, 12, false), QString());
  EXPECT_FALSE(QFileInfo::exists(A("mediablocks")));
  const QString map = A("mediablocks/articles/12/l");
  // The lines are tried in order. a.txt has the wrong extension, missing.rvf does not exist, and
  // ../../outside.rvf leads out of the article's folder. blok.RVF is taken, its capitals being no
  // obstacle, and later.rvf is never reached.
  test::WriteFile(map + "/mediastructure.txt",
                  "a.txt\r\nmissing.rvf\r\n../../outside.rvf\r\nblok.RVF\r\nlater.rvf\r\n");
  test::WriteFile(map + "/blok.RVF", "{\\rtf1 blok}");
  test::WriteFile(map + "/later.rvf", "{\\rtf1 later}");
  // From articles/12/l the listed path ../../outside.rvf arrives exactly here. The file has to
  // exist, otherwise the entry would be skipped for being absent and its refusal would prove
  // nothing.
  test::WriteFile(A("mediablocks/articles/outside.rvf"), "{\\rtf1 outside}");
  EXPECT_EQ(GeefMediastructuurBestand(true, 12, true), QStringLiteral("{\\rtf1 blok}"))
      << "the first existing .rvf file is converted";
}

TEST_F(Archief, TheWebFrameworkVersion) {
  const QString bundel = GeefMapScriptsCoreBundle() + QStringLiteral("/BrevantoCoreBundle.php");
  EXPECT_EQ(GeefFrameworkVersie(1), QStringLiteral("0"));
  // The earlier function returns 'no', so a search for the first return in the file would give the
  // wrong answer. Reading has to begin at getVersion.
  test::WriteFile(bundel,
                  "<?php\nclass BrevantoCoreBundle {\n  public function x() { return 'no'; }\n"
                  "  public static function getVersion()\n  {\n\t\treturn '10.4.3';\n  }\n}\n");
  EXPECT_EQ(GeefFrameworkVersie(1), QStringLiteral("10.4.3"));
  EXPECT_EQ(GeefFrameworkVersie(0), QStringLiteral("10.4.3")) << "generation 1 by the setting's default";
  MapCacheAanzetten();
  EXPECT_EQ(GeefFrameworkVersieGecached(), QStringLiteral("10.4.3"));
  // With 10.4.3 the answer for 1 is no, and with 10.5.0 further down it is yes, so the border for
  // that argument lies between the two. For 0 and 2 the present version is already newer.
  EXPECT_FALSE(FrameworkVersieNieuwerDan(1));
  EXPECT_TRUE(FrameworkVersieNieuwerDan(0));
  EXPECT_TRUE(FrameworkVersieNieuwerDan(2));
  // The first return after getVersion counts, so 10.5.0 on the next line is ignored and x keeps
  // its double quotes.
  test::WriteFile(bundel, "function getVersion() {\n return \"x\";\n return '10.5.0';\n}\n");
  EXPECT_EQ(GeefFrameworkVersieGecached(), QStringLiteral("10.4.3")) << "cached while the folder cache is on";
  // Switching the cache on again while it is already on drops what it held, which is why the
  // changed file is seen from here.
  MapCacheAanzetten();
  EXPECT_EQ(GeefFrameworkVersieGecached(), QStringLiteral("\"x\"")) << "only quotes ' are removed";
  test::WriteFile(bundel, "function getVersion() {\n  return '10.5.0';\n}\n");
  MapCacheAanzetten();
  EXPECT_TRUE(FrameworkVersieNieuwerDan(1));

  // Generation 2 reads the file from the framework archive.
  const QString bron = Path("framework");
  test::WriteFile(bron + "/src/Brevanto/CoreBundle/BrevantoCoreBundle.php",
                  "function getVersion()\n{\n    return '10.6.1';\n}\n");
  QStringList gemaakt;
  ASSERT_TRUE(QDir().mkpath(GeefProgrammaWebshopMap() + QStringLiteral("/scriptstvl/framework10")));
  ASSERT_TRUE(ZipFolder(bron, GeefProgrammaWebshopMap() + QStringLiteral("/scriptstvl/framework10/"),
                        QStringLiteral("framework"), gemaakt, -1, nullptr, QString(), QString()));
  EXPECT_EQ(GeefFrameworkVersie(2), QStringLiteral("10.6.1"));
  // The old archive goes first and the source folder is emptied next, so that the new archive
  // holds the kernel file alone and no bundle is found before it.
  QFile::remove(GeefProgrammaWebshopMap() + QStringLiteral("/scriptstvl/framework10/framework.zip"));
  ASSERT_TRUE(QDir(bron).removeRecursively());
  test::WriteFile(bron + "/src/Kernel.php", "function getVersion()\n{\n    return '6.2.0';\n}\n");
  ASSERT_TRUE(ZipFolder(bron, GeefProgrammaWebshopMap() + QStringLiteral("/scriptstvl/framework10/"),
                        QStringLiteral("framework"), gemaakt, -1, nullptr, QString(), QString()));
  EXPECT_EQ(GeefFrameworkVersie(2), QStringLiteral("6.2.0")) << "the kernel when the bundle is not there";
  QFile::remove(GeefProgrammaWebshopMap() + QStringLiteral("/scriptstvl/framework10/framework.zip"));
  // Without an archive the answer is 0, the same as for a missing bundle file in generation 1.
  EXPECT_EQ(GeefFrameworkVersie(2), QStringLiteral("0"));
}
