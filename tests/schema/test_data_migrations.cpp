// The data migrations through the steps that run them: settings files moved
// into the database, stored paths made relative, old setting keys turned
// into rows, compare columns into free fields, highlight blocks into sets.
#include "U_UpgradeFixture.h"
#include "platform/db/U_MemTable.h"
#include "platform/notify/U_DesktopNotification.h"
#include "shell/services/U_Notifications.h"

#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_InstellingSleutels.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/ini/U_SectionlessIni.h"
#include "publication/transport/U_FTPInstellingen.h"
#include "schema/U_DataMigrations.h"
#include "schema/U_PaymentSystems.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"

#include <QFile>

using namespace brevanto;
using namespace brevanto::test;

namespace {

// Most tests follow one path: put the administration in the state from before a step, through Set
// and raw SQL for the database and WriteFile for the folder, run that step by its version with
// RunStep, then read both back through Setting, Rows and Count. Several run a step a second time,
// because a migration must not repeat its work or undo a later change by the user.
class Migrations : public TUpgradeTest {
 protected:
  QString File(const QString& name) const { return AdminFolder() + "/" + name; }
  // The column name is quoted because KEY is a keyword in several SQL dialects, and the tests run
  // on two engines.
  QString Setting(const QString& key) { return Value("SELECT value FROM settings WHERE \"key\" = ?", {key}); }
  // A plain insert: it adds a row and changes none. A test that alters a value later uses UPDATE,
  // as the Kiyoh test does.
  void Set(const QString& key, const QString& value) {
    Db().Execute("INSERT INTO settings (\"key\", value) VALUES (?, ?)", {key, value});
  }
};

}  // namespace

TEST_P(Migrations, SettingsFileMovesIntoTheDatabaseOnce) {
  // The second line has two equals signs. Only the first separates key from value, so Common_X
  // must arrive as "a=b" and not as "a".
  WriteFile(File("bradmin.ini"), "AdminRemotePort=12010\nCommon_X=a=b\n");
  RunStep("2019.014");
  EXPECT_EQ(Setting("AdminRemotePort"), "12010");
  EXPECT_EQ(Setting("Common_X"), "a=b");
  EXPECT_FALSE(QFile::exists(File("bradmin.ini")));
  // The rename is what a later step relies on: with bradmin.ini gone there is nothing left to
  // import, and the old contents remain readable.
  EXPECT_TRUE(QFile::exists(File("bradmin_old.ini")));
  EXPECT_EQ(TSectionlessIni::ReadValue(File("dbserver.ini"), "AdminRemotePort"), "12010");
  EXPECT_FALSE(TSectionlessIni::ReadValue(File("bradmininfo.ini"), "SettingsMovedToDB").isEmpty());
  // The second step finds no file and does nothing.
  Db().Execute("DELETE FROM settings");
  RunStep("2019.015");
  // The table was emptied before the second step, so a repeated import would show up here as rows.
  EXPECT_EQ(Count("settings"), 0);
}

TEST_P(Migrations, SecretsOfTheSettingsFileGoInTheirProtectedForm) {
  const QString key = QStringLiteral("EMail_SMTP_Password");
  // A precondition of the whole test: if this key did not count as secret, its value would rightly
  // stay in the clear.
  ASSERT_TRUE(IsGeheimeSleutel(key));
  // One in the clear, one protected already (under its own key).
  const QString protectedBefore = GeheimBeschermen(AdminFolder(), key + "2", "tweede");
  WriteFile(File("bradmin.ini"), (key + "=eerste\n" + key + "2=" + protectedBefore + "\nCommon_X=open\n").toUtf8());
  RunStep("2019.014");
  for (const auto& [k, plain] : {std::pair{key, QString("eerste")}, {key + "2", QString("tweede")}}) {
    const QString stored = Setting(k);
    EXPECT_TRUE(IsBeschermd(stored)) << k.toStdString();
    // For the first key this says little, as its value came in the clear. For the second it shows
    // that the step unprotected the value and protected it anew, which gives a different text for
    // the same plain value.
    EXPECT_NE(stored, protectedBefore) << "written again, never copied as it stood";
    // Starts as false, so the check below passes only when the call itself reports success.
    bool ok = false;
    EXPECT_EQ(GeheimOntsleutelen(AdminFolder(), k, stored, &ok), plain);
    EXPECT_TRUE(ok);
  }
  EXPECT_EQ(Setting("Common_X"), "open");
}

TEST_P(Migrations, WithoutASettingsFileNothingHappens) {
  // The renamed file alone must not be taken as a source, or settings that were moved before would
  // come in again.
  WriteFile(File("bradmin_old.ini"), "Common_X=old\n");
  WriteFile(File("dbserver.ini"), "AdminID=mine\n");
  RunStep("2019.015");
  EXPECT_EQ(Count("settings"), 0);
  EXPECT_FALSE(QFile::exists(File("bradmininfo.ini")));
  // An existing server file is left as it is.
  WriteFile(File("bradmin.ini"), "AdminID=other\n");
  // The same step does import as soon as the file exists, so the empty result above came from the
  // missing file and not from the step number.
  RunStep("2019.015");
  // AdminID is "mine" in the server file and "other" in the settings file: the database takes
  // "other", while the server file keeps its own value.
  EXPECT_EQ(ReadFile(File("dbserver.ini")), "AdminID=mine\n");
  EXPECT_EQ(Setting("AdminID"), "other");
}

TEST_P(Migrations, StoredPathsInsideTheAdministrationBecomeRelative) {
  TCentralModule central;
  central.SetAdminFolder(AdminFolder());
  // Only the leading folder is replaced and the rest stays, slash included: "<admin
  // folder>/documents/nl/factuur.rtf" becomes "[admin_path]/documents/nl/factuur.rtf". A path
  // outside the folder has no such prefix and stays absolute.
  Set("Sales_Invoice_BasicFile", AdminFolder() + "/documents/nl/factuur.rtf");
  Set("Sales_List_BasicFile", "/elsewhere/list.rtf");
  Db().Execute("INSERT INTO Artikelextradoc (Artikelnr, Pad) VALUES (1, ?), (2, '/other/x.pdf')",
               {AdminFolder() + "/docs/a.pdf"});
  RunStep("2020.006");
  EXPECT_EQ(Setting("Sales_Invoice_BasicFile"), "[admin_path]/documents/nl/factuur.rtf");
  EXPECT_EQ(Setting("Sales_List_BasicFile"), "/elsewhere/list.rtf");
  EXPECT_EQ(Rows("SELECT Pad FROM Artikelextradoc ORDER BY Artikelnr"),
            QList<QStringList>({{"[admin_path]/docs/a.pdf"}, {"/other/x.pdf"}}));
}

TEST_P(Migrations, TransferProfilesPerShopAndTheNewsletterModule) {
  // Two rows here mean three shops, since the base shop has no row of its own. Its setting keys
  // have no suffix; shop 2 reads the same keys with "2" behind them, shop 3 with "3".
  Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (2, 'Tweede'), (3, 'Derde')");
  Set("EOrders_FTPServer", "ftp.base");
  Set("EOrders_FTPServer2", "ftp.two");
  Set("EOrders_FTPPort3", "2121");
  Set("EOrders_Display_Newsletter", "TRUE");
  Set("EOrders_Display_Newsletter2", "true");
  Set("WShop_NewsLet_Module3", "5");
  Db().Execute("INSERT INTO CatalogusPaginas (Volgorde, Naam, block) VALUES (1, 'Topmenu', -80)");
  // The database hands out the page number, and the setting keys checked below contain it, so it
  // is read back instead of assumed.
  const QString topmenu = Db().Execute("SELECT max(Nummer) FROM CatalogusPaginas").Scalar().ToText();
  RunStep("2020.021");
  // The base shop is the empty text, which leaves its key ending in an underscore.
  for (const QString shop : {"", "2", "3"})
    EXPECT_EQ(Setting("EOrders_XPages_SelPos_" + topmenu + "_" + shop), "T") << "the menus are shown in every shop";
  const auto profiles = Rows("SELECT nummer, server, port FROM ftpprofielen ORDER BY nummer");
  // Stops the test here, because the indexes below would run past the end of a shorter list.
  ASSERT_EQ(profiles.size(), 3);
  EXPECT_EQ(profiles[0][1], "ftp.base");
  EXPECT_EQ(profiles[1][1], "ftp.two");
  EXPECT_EQ(profiles[2][1], "ftp.base") << "a shop without its own key reads the base shop's";
  EXPECT_EQ(profiles[2][2], "2121");
  // No port was set for the base shop, so its profile gets the default of 22.
  EXPECT_EQ(profiles[0][2], "22");
  // Each shop's setting must hold the number of its own profile. Ordering by that number gives
  // base, 2, 3, so the profiles are made in shop order.
  EXPECT_EQ(Setting("FTP_ProfileNr"), profiles[0][0]);
  EXPECT_EQ(Setting("FTP_ProfileNr2"), profiles[1][0]);
  EXPECT_EQ(Setting("FTP_ProfileNr3"), profiles[2][0]);
  EXPECT_EQ(Setting("WShop_NewsLet_Module"), "1");
  EXPECT_EQ(Setting("WShop_NewsLet_Module2"), "0") << "only TRUE in capitals counts";
  // A value that is already there wins over the one derived from the newsletter switch.
  EXPECT_EQ(Setting("WShop_NewsLet_Module3"), "5");
  // Profiles that exist are never made again.
  RunStep("2020.021");
  EXPECT_EQ(Count("ftpprofielen"), 3);
}

TEST_P(Migrations, AnFtpProfilesPasswordIsProtectedLikeTheSettingItCameFrom) {
  Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (2, 'Tweede'), (3, 'Derde')");
  // The three shops cover three sources: the base password is protected under its setting's name,
  // shop 2 has one in the clear, and shop 3 has none and falls back on the base shop's.
  Set("EOrders_PassWord", GeheimBeschermen(AdminFolder(), "EOrders_PassWord", "basis-geheim"));
  Set("EOrders_PassWord2", "tweede-open");
  RunStep("2020.021");
  const auto profiles = Rows("SELECT nummer, password FROM ftpprofielen ORDER BY nummer");
  ASSERT_EQ(profiles.size(), 3);
  const QString expected[] = {"basis-geheim", "tweede-open", "basis-geheim"};
  for (int i = 0; i < 3; ++i) {
    const QString stored = profiles[i][1];
    EXPECT_TRUE(IsBeschermd(stored)) << i;
    bool ok = false;
    // The name used for unprotecting contains the profile's number. A protected text copied
    // unchanged from EOrders_PassWord would therefore fail here: the step has to unprotect it
    // under the old name and protect it under the new one.
    EXPECT_EQ(GeheimOntsleutelen(AdminFolder(), FtpProfielWachtwoordSleutel(profiles[i][0].toLongLong()), stored, &ok),
              expected[i]);
    EXPECT_TRUE(ok);
  }
  // Starts as true this time, so that a false can only come from the failing call.
  bool ok = true;
  // Takes the text of the first profile with the key name of the second.
  GeheimOntsleutelen(AdminFolder(), FtpProfielWachtwoordSleutel(profiles[1][0].toLongLong()), profiles[0][1], &ok);
  EXPECT_FALSE(ok) << "bound to its own profile";
}

TEST_P(Migrations, KiyohSettingsMoveOnce) {
  Set("EOrders_API_Kiyoh", "TRUE");
  Set("EOrders_API_Kiyoh_Bedrijfsemail", "loc");
  Set("EOrders_API_Kiyoh_Connectorcode", "token");
  RunStep("2021.047");
  EXPECT_EQ(Setting("API_KiyohV2"), "TRUE");
  EXPECT_EQ(Setting("API_KiyohV2_LocationID"), "loc");
  EXPECT_EQ(Setting("API_KiyohV2_APIToken"), "token");
  // There is no old setting for this one, so the step fills in 10 itself.
  EXPECT_EQ(Setting("API_KiyohV2_Vertraging"), "10");
  EXPECT_EQ(Setting("API_KiyohSwitchedToV2"), "TRUE");
  // Alters the token between the runs, so that a second move, which would put "token" back, can be
  // noticed.
  Db().Execute("UPDATE settings SET value = 'changed' WHERE \"key\" = 'API_KiyohV2_APIToken'");
  RunStep("2021.047");
  EXPECT_EQ(Setting("API_KiyohV2_APIToken"), "changed");
}

TEST_P(Migrations, AutomaticTypeRulesBecomeRows) {
  // Rule 1 is usable although its action "x" is no number: the action becomes null and the rest of
  // the row is kept. Rule 3 has "x" as its state, and without a state no row is made.
  for (const auto& [k, v] : QList<QPair<QString, QString>>{
           {"State1", "4"}, {"Type1", "2"}, {"Action1", "x"}, {"File1", "a.rtf"}, {"State3", "x"}, {"Type3", "1"}})
    Set("Common_Sales_AutoTypeOnState_" + k, v);
  RunStep("2022.057");
  EXPECT_EQ(Rows("SELECT state, type, action, file FROM settings_autoactions"),
            QList<QStringList>({{"4", "2", "<null>", "a.rtf"}}));
  // The pattern catches the four keys ending in 1; they go because the row now holds their values.
  EXPECT_EQ(Count("settings", "\"key\" LIKE 'Common_Sales_AutoTypeOnState_%1'"), 0);
  EXPECT_EQ(Count("settings", "\"key\" LIKE 'Common_Sales_AutoTypeOnState_%3'"), 2) << "rule 3 keeps its keys";
}

TEST_P(Migrations, CompareColumnsBecomeFreeFields) {
  // The columns are added by hand so that the step finds all twenty.
  for (int i = 1; i <= 20; ++i)
    Db().AddColumn("Artikels", TDbSchema::ParseColumn(QString("vergelijkvar%1 VARCHAR(50)").arg(i)));
  // The highest column with a value decides how many fields are made. Article 'a' has an empty
  // text in column 5, so fields 1 to 5 are defined, including 2 and 3, which are null everywhere.
  Db().Execute(
      "INSERT INTO Artikels (Omschrijving, vergelijkvar1, vergelijkvar4, vergelijkvar5) VALUES ('a', 'x', 'y', ''), "
      "('b', NULL, NULL, NULL)");
  RunStep("2022.057");
  EXPECT_EQ(Rows("SELECT id, description FROM artfreefieldsdef ORDER BY id"),
            QList<QStringList>(
                {{"1", "Field 1"}, {"2", "Field 2"}, {"3", "Field 3"}, {"4", "Field 4"}, {"5", "Field 5"}}))
      << "an empty text is a value";
  // Two articles times five fields: article 'b', with nothing filled in, gets its rows too.
  EXPECT_EQ(Count("artfreefields"), 10);
  EXPECT_EQ(Value("SELECT F.description FROM artfreefields F INNER JOIN Artikels A ON A.Nummer = F.artid "
                  "WHERE A.Omschrijving = 'a' AND F.affdid = 4"),
            "y");
  for (int i = 1; i <= 20; ++i)
    EXPECT_FALSE(Db().ColumnExists("Artikels", QString("vergelijkvar%1").arg(i)));
}

TEST_P(Migrations, HighlightBlocksAreGroupedIntoSetsPerShop) {
  // The table as older versions had it: a shop number, no set.
  Db().DropTable("highlightblocks");
  Db().CreateTable(TDbSchema::Parse("TABLE highlightblocks\n  multishopnr VARCHAR(10)\n  volgorde INTEGER NOT NULL\n"
                                    "  nummer INTEGER IDENTITY\n  title VARCHAR(50)\n  KEY volgorde, nummer\n")
                       .Tables()[0]);
  // The blocks refer to this shop by its Nummer, as the text '2', but the sets refer to it by
  // Intnr. The step has to translate one into the other.
  Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (2, 'Tweede')");
  Db().Execute(
      "INSERT INTO highlightblocks (multishopnr, volgorde, title) VALUES (NULL, 1, 'a'), (NULL, 2, 'b'), "
      "('2', 1, 'c')");
  TMemTable& alerts = MemData_Alerts();
  // The alert table is shared and may be closed or already hold alerts of earlier tests, so only
  // the difference is compared.
  const qint64 notifications = alerts.Active() ? alerts.RecordCount() : 0;
  RunStep("2023.081");
  ASSERT_TRUE(alerts.Active());
  EXPECT_EQ(alerts.RecordCount(), notifications + 1) << "two shops: the user is told";
  alerts.First();
  EXPECT_EQ(alerts.FieldByName("title").AsString(), GeefBericht("31240"));
  EXPECT_EQ(alerts.FieldByName("body").AsString(), GeefBericht("31241"));
  // Alerts outlive the step that raised them, so their windows are closed before the next test.
  TAlertWindowManager::Instance().CloseAll();
  const QString base = Value("SELECT id FROM highlightblocksets WHERE multishopid = 0 AND title = 'Base'");
  const QString second = Value(
      "SELECT S.id FROM highlightblocksets S INNER JOIN Catduplicates M "
      "ON M.Intnr = S.multishopid WHERE S.title = 'Tweede'");
  // A block without a shop number belongs to the base shop, so 'a' and 'b' share one set.
  EXPECT_EQ(Rows("SELECT title, setid FROM highlightblocks ORDER BY title"),
            QList<QStringList>({{"a", base}, {"b", base}, {"c", second}}));
  EXPECT_FALSE(Db().ColumnExists("highlightblocks", "multishopnr"));
  // The set number has to lead the key, since volgorde now counts within a set: 'a' and 'c' both
  // have 1.
  EXPECT_EQ(Db().ReadTable("highlightblocks")->key.join(",").toLower(), "setid,volgorde,nummer");
}

TEST_P(Migrations, MultiSafepayGatewayChoices) {
  Db().Execute("INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (38, 'M', 'MultiSafepay Connect 2')");
  Db().Execute("INSERT INTO Betalingssystemenregels (Nummer, Volgorde, Keuzen) VALUES (38, 3, 'IDEAL')");
  RunStep("2022.035");
  const QString list = Value("SELECT Keuzen FROM Betalingssystemenregels WHERE Nummer = 38");
  EXPECT_EQ(list, MultiSafepayGateways());
  // The comparison above would accept whatever the function returns; the count pins the list
  // itself. Entries are separated by a bare carriage return, so a line feed would end up inside a
  // choice.
  EXPECT_EQ(list.split('\r').size(), 56);
  EXPECT_FALSE(list.contains('\n'));
}

// TEST_P bodies do not run without an instantiation; this line gives them one for each engine.
BREVANTO_UPGRADE_ON_BOTH_ENGINES(Migrations);
