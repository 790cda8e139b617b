// The settings store on a real settings table, on both engines.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbTable.h"
#include "platform/paths/U_Locations.h"
#include "schema/U_BaseSchema.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// Uses two connections to one database: the store works through database_, while the helpers run
// their SQL through Db(). Direct SQL therefore acts as another workstation, and what it reads is
// what was really posted.
class Instellingen : public test::TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so it has to be checked
    // before the database is used.
    if (HasFatalFailure())
      return;
    for (const char* tabel : {"settings", "Talen", "Artikelgroepen"})
      Db().CreateTable(*BaseSchema().Table(QString::fromLatin1(tabel)));
    admin_ = Folder() + QStringLiteral("/Admin");
    ASSERT_TRUE(QDir().mkpath(admin_));
    module_.SetAdminFolder(admin_);
    module_.AdministratieNaam = QStringLiteral("Admin");
    // The address of the fixture makes the connection name its own.
    database_ = std::make_unique<TDbDatabase>(QStringLiteral("Settings_%1").arg(reinterpret_cast<quintptr>(this)));
    database_->SetParams(Params());
    database_->Open();
    // The store's table is tied to the connection, then opened; caches are cleared last, so
    // nothing from an earlier test is taken for this administration's.
    InstellingenTabelMaken(database_.get());
    Settings_Table->Open();
    InstellingenCacheWissen();
    GeheimSleutelsVergeten();
    HuidigeTaal = QStringLiteral("N");
  }
  void TearDown() override {
    // The table goes before the connection it uses. The hooks are emptied as well, because tests
    // put lambdas in them that refer to their own local variables.
    InstellingenTabelVrijgeven();
    InstellingenKoppelingen() = {};
    database_.reset();
    InstellingenCacheWissen();
    GeheimSleutelsVergeten();
    InlogstatusWissen();
    HuidigeTaal.clear();
    TDatabaseTest::TearDown();
  }

  // The stored text of a key, as the table holds it.
  QString Opgeslagen(const QString& sleutel) {
    const TDbResult r =
        Db().Execute(QStringLiteral("SELECT value FROM settings WHERE %1 = ?").arg(Db().Quote(QStringLiteral("key"))),
                     {TDbValue(sleutel)});
    return r.IsEmpty() ? QStringLiteral("<none>") : r.Scalar().ToText();
  }
  QString Stempel(const QString& sleutel) {
    // Gives the employee name stamped on the row; the key must have been stored first.
    const TDbResult r = Db().Execute(
        QStringLiteral("SELECT change_naamwerknemer FROM settings WHERE %1 = ?").arg(Db().Quote(QStringLiteral("key"))),
        {TDbValue(sleutel)});
    return r.Scalar().ToText();
  }
  // A value stored by another workstation (straight into the table).
  void Zet(const QString& sleutel, const QString& waarde) {
    // Deleting first lets one helper both add and replace, and the key keeps a single row.
    Db().Execute(QStringLiteral("DELETE FROM settings WHERE %1 = ?").arg(Db().Quote(QStringLiteral("key"))),
                 {TDbValue(sleutel)});
    Db().Execute(
        QStringLiteral("INSERT INTO settings (%1, value) VALUES (?, ?)").arg(Db().Quote(QStringLiteral("key"))),
        {TDbValue(sleutel), TDbValue(waarde)});
    // Both steps are needed: the refresh brings the new row into the store's open table, and
    // clearing the cache makes cached switches read it.
    Settings_Table->Refresh();
    InstellingenCacheWissen();
  }

  QString admin_;
  TCentralModule module_;
  std::unique_ptr<TDbDatabase> database_;
};

}  // namespace

// Writes through the setter, looks at the stored text, then reads through the getter, so that a
// mistake made alike in both directions still shows.
TEST_P(Instellingen, AKeyOfEveryKindRoundTrips) {
  SetEOrders_PubFeeds(true);
  EXPECT_EQ(Opgeslagen("EOrders_PubFeeds"), "TRUE");
  EXPECT_TRUE(GetEOrders_PubFeeds());
  // Booleans have two written forms: "TRUE" for some keys, and -1 or 0 for others such as this
  // one.
  SetEOrders_StockDisplayOnlyOnStock(true);
  EXPECT_EQ(Opgeslagen("EOrders_StockDisplayOnlyOnStock"), "-1");
  EXPECT_TRUE(GetEOrders_StockDisplayOnlyOnStock());
  SetDiscount_Coupon_Use(false);
  EXPECT_EQ(Opgeslagen("Discount_Coupon_Use"), "0");
  SetCommon_ToInvoice_SalesWithNull(true);
  EXPECT_EQ(Opgeslagen("Common_ToInvoice_SalesWithNull"), "TRUE") << "written in the standard form";
  EXPECT_TRUE(GetCommon_ToInvoice_SalesWithNull());
  SetEOrders_OrderhistoryMaxShow(9);
  EXPECT_EQ(GetEOrders_OrderhistoryMaxShow(), 9);
  SetWShop_AlgemeenMenu_ExtraPagAantalKop(QStringLiteral("8"));
  EXPECT_EQ(GetWShop_AlgemeenMenu_ExtraPagAantalKop(), QStringLiteral("8"));
  // The number is put behind the name, giving Discount_OnTotalAmount_From2, and the decimal sign
  // is a point whatever the locale. Asking without a number gives 0.0, so the row for 2 does not
  // leak into the base.
  SetDiscount_OnTotalAmount_From(12.5, 2);
  EXPECT_EQ(Opgeslagen("Discount_OnTotalAmount_From2"), "12.5");
  EXPECT_EQ(GetDiscount_OnTotalAmount_From(2), 12.5);
  EXPECT_EQ(GetDiscount_OnTotalAmount_From(), 0.0);
  EXPECT_EQ(GetDiscount_OnTotalAmount_Discount(3), 0.0);
  SetEMail_SMTP_Server(QStringLiteral("smtp.example.org"));
  EXPECT_EQ(GetEMail_SMTP_Server(), QStringLiteral("smtp.example.org"));
  SetEOrders_API_MyParcelNL_CutoffTime(QTime(16, 45));
  EXPECT_EQ(Opgeslagen("EOrders_API_MyParcelNL_CutoffTime"), "16:45:00");
  EXPECT_EQ(GetEOrders_API_MyParcelNL_CutoffTime(), QTime(16, 45));
  // Lines are joined with "~" and the last line break is dropped; reading puts a break behind each
  // part. The two lines here become "</div>~<br>" and come back with both breaks.
  SetEOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd(QStringLiteral("</div>\r\n<br>\r\n"));
  EXPECT_EQ(Opgeslagen("EOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd"), "</div>~<br>");
  EXPECT_EQ(GetEOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd(), "</div>\r\n<br>\r\n");
  // One separator stands between two empty parts, and each gets its own break.
  Zet("EOrders_API_PSinFoodservice_InfoFormat_BlokHeader", "~");
  EXPECT_EQ(GetEOrders_API_PSinFoodservice_InfoFormat_BlokHeader(), "\r\n\r\n") << "two empty lines";

  // Numbered keys of every kind.
  InstellingNrOpslaanBool(tInstellingNr::API_ScanApp, QString(), true);
  EXPECT_TRUE(InstellingNrOphalen(tInstellingNr::API_ScanApp, QString(), false));
  InstellingNrOpslaanInt(tInstellingNr::POS_Interface, QString(), 2);
  EXPECT_EQ(InstellingNrOphalenInt(tInstellingNr::POS_Interface, QString(), 1), 2);
  // The shop number "2" goes with both the write and the read; 25.75 has an exact binary form, so
  // comparing with equality is sound.
  InstellingNrOpslaanGetal(tInstellingNr::WShop_OrderProc_MinOrderAmount, "2", nullptr, 25.75);
  EXPECT_EQ(InstellingNrOphalenGetal(tInstellingNr::WShop_OrderProc_MinOrderAmount, "2", nullptr, 0), 25.75);
  InstellingNrOpslaanDatum(tInstellingNr::APIKopExtERP_Varnesto_DatLastSync, QString(), nullptr, QDate(2026, 12, 16));
  EXPECT_EQ(Opgeslagen("APIKopExtERP_Varnesto_DatLastSync"), "2026-12-16");
  EXPECT_EQ(InstellingNrOphalenDatum(tInstellingNr::APIKopExtERP_Varnesto_DatLastSync, QString(), nullptr, DayZero()),
            QDate(2026, 12, 16));
  // Dates are stored year first; a day-first date in the table cannot be converted and is not
  // quietly replaced by the default.
  Zet("APIKopExtERP_Varnesto_DatLastSync", "16-12-2026");
  EXPECT_THROW(
      InstellingNrOphalenDatum(tInstellingNr::APIKopExtERP_Varnesto_DatLastSync, QString(), nullptr, DayZero()),
      EConvertError)
      << "the one getter that raises";
  InstellingNrOpslaanTekst(tInstellingNr::ExpFinancial_Office, QString(), QStringLiteral("002"));
  EXPECT_EQ(InstellingNrOphalenTekst(tInstellingNr::ExpFinancial_Office, QString(), "001"), "002");
  // The name with "ik" in front is a key in its own right: the row without those letters must not
  // appear.
  InstellingNrOpslaanTekst(tInstellingNr::ikBackoffice_Mail_Office365_Connected, QString(), QStringLiteral("ja"));
  EXPECT_EQ(Opgeslagen("ikBackoffice_Mail_Office365_Connected"), "ja");
  EXPECT_EQ(Opgeslagen("Backoffice_Mail_Office365_Connected"), "<none>");
}

TEST_P(Instellingen, MultiLineNumberedKeys) {
  // A carriage return becomes the marker and a line feed is dropped. So "\r\n" and "\r" both count
  // as a break, but the lone "\n" between c and d disappears and joins them to "cd". Reading gives
  // back a bare "\r" for each marker.
  InstellingNrOpslaanMemo(tInstellingNr::EOrders_SEO_HtaccessFront, "1", QStringLiteral("a\r\nb\rc\nd"));
  EXPECT_EQ(Opgeslagen("EOrders_SEO_HtaccessFront1"), "a~~BR_BR~~b~~BR_BR~~cd");
  EXPECT_EQ(InstellingNrOphalenMemo(tInstellingNr::EOrders_SEO_HtaccessFront, "1", "x"), "a\rb\rcd");
  InstellingNrOpslaanMemo(tInstellingNr::EOrders_SEO_HtaccessFront, QString(), QStringLiteral("l1\nl2"));
  EXPECT_EQ(InstellingNrOphalenMemo(tInstellingNr::EOrders_SEO_HtaccessFront, QString(), "x"), "l1l2")
      << "LF-only breaks come back as one line";
  // Shop 7 has no row while the base key has one; the caller's default must win over the base
  // value.
  EXPECT_EQ(InstellingNrOphalenMemo(tInstellingNr::EOrders_SEO_HtaccessFront, "7", "default"), "default")
      << "no fall-back to the base key";
  // Position 1 inserts the stored lines behind "vast". The default "x" is not used, because the
  // row exists.
  QStringList lijst = {QStringLiteral("vast")};
  EXPECT_TRUE(InstellingNrOphalenRegels(&lijst, tInstellingNr::EOrders_SEO_HtaccessFront, "1", nullptr, 1, "x"));
  EXPECT_EQ(lijst, (QStringList{"vast", "a", "b", "cd"}));
  // An existing row decides, even when it is empty, so the default text must stay out of the list
  // and the result is false.
  InstellingNrOpslaanMemo(tInstellingNr::EOrders_SEO_RobotsTxtExtension, QString(), QString());
  EXPECT_FALSE(InstellingNrOphalenRegels(&lijst, tInstellingNr::EOrders_SEO_RobotsTxtExtension, QString(), nullptr, 1,
                                         QStringLiteral("niet gebruikt")))
      << "an existing empty row is used, not the default";
  EXPECT_EQ(lijst, (QStringList{"vast", "a", "b", "cd"})) << "an empty value adds no line";
  EXPECT_FALSE(InstellingNrOphalenRegels(&lijst, tInstellingNr::EOrders_SEO_HtaccessFront, "9", nullptr, 0, QString()));
  EXPECT_EQ(lijst, (QStringList{"vast", "a", "b", "cd"})) << "nor does an empty default, in front or behind";
}

TEST_P(Instellingen, AShopFallsBackToTheBaseAdministration) {
  // This key inherits in two cases: when the shop has no row, and when its row cannot be read as a
  // number. The "x" for shop 3 therefore gives the base value 0, until a readable 2 replaces it.
  Zet("EOrders_SEO_RedirectNonWWW", "0");
  EXPECT_EQ(GetEOrders_SEO_RedirectNonWWW(QStringLiteral("3")), 0);
  Zet("EOrders_SEO_RedirectNonWWW3", "x");
  EXPECT_EQ(GetEOrders_SEO_RedirectNonWWW(QStringLiteral("3")), 0) << "inherits: unreadable takes the base value";
  Zet("EOrders_SEO_RedirectNonWWW3", "2");
  EXPECT_EQ(GetEOrders_SEO_RedirectNonWWW(QStringLiteral("3")), 2);

  // This key inherits only while the shop has no row at all. An empty row of shop 4 ends the
  // search, so the base value TRUE is no longer seen.
  Zet("EOrders_EditOnlineOrder", "TRUE");
  EXPECT_TRUE(GetEOrders_EditOnlineOrder(QStringLiteral("4")));
  Zet("EOrders_EditOnlineOrder4", "");
  EXPECT_FALSE(GetEOrders_EditOnlineOrder(QStringLiteral("4"))) << "the shop's own empty row gives the literal default";

  // Here an empty shop row does pass on to the base, unlike the key before it. The three patterns
  // differ per key, so they cannot be merged into one rule.
  Zet("EOrders_Check_PrefillOrderGender5", "");
  EXPECT_TRUE(GetEOrders_Check_PrefillOrderGender(QStringLiteral("5"))) << "no base row: the default";
  Zet("EOrders_Check_PrefillOrderGender", "FALSE");
  EXPECT_FALSE(GetEOrders_Check_PrefillOrderGender(QStringLiteral("5"))) << "empty shop row: the base value";

  // Writing never falls back.
  SetEOrders_Login_Type(3, QStringLiteral("6"));
  // The value lands in the row of shop 6 alone. The base row is not made, and reading the base
  // still gives 0.
  EXPECT_EQ(Opgeslagen("EOrders_Login_Type6"), "3");
  EXPECT_EQ(Opgeslagen("EOrders_Login_Type"), "<none>");
  EXPECT_EQ(GetEOrders_Login_Type(), 0);

  // Keys with "_" before the shop.
  Zet("EOrders_MobiLayout_Enabled_", "TRUE");
  // The base row of this key ends in "_" as well, and shop 2 falls back to it. In the next case
  // only shop 2 has a row, and a shop's value does not work back to the base.
  EXPECT_TRUE(MobieleLayoutAan(QStringLiteral("2")));
  Zet("EOrders_SocialLayout_Enabled_2", "TRUE");
  EXPECT_TRUE(SocialeLayoutAan(QStringLiteral("2")));
  EXPECT_FALSE(SocialeLayoutAan());
}

TEST_P(Instellingen, KeysAndValuesInAnyCase) {
  // The numbered key and the named getter spell the name differently (Basicfile and BasicFile),
  // yet must reach the same row.
  InstellingNrOpslaanTekst(tInstellingNr::Purchases_Quotation_Basicfile, QString(), QStringLiteral("/x/offerte.rtf"));
  EXPECT_EQ(GetPurchases_Quotation_BasicFile(), QStringLiteral("/x/offerte.rtf"));
  EXPECT_EQ(InstellingOphalen(QStringLiteral("purchases_quotation_basicfile")), QStringLiteral("/x/offerte.rtf"));
  EXPECT_TRUE(InstellingBestaat(QStringLiteral("PURCHASES_QUOTATION_BASICFILE")));

  // The forms that count as true here are "t", "-1" and "True". A text like "yes" is not
  // recognised and gives the key's default, which is false for this key and true for
  // Purchase_DisableAutoChangeStock below.
  const QList<QPair<QString, bool>> booleans = {{"t", true},  {"-1", true}, {"True", true}, {"yes", false},
                                                {"f", false}, {"0", false}, {"", false}};
  for (const auto& b : booleans) {
    Zet("EOrders_PubFeeds", b.first);
    EXPECT_EQ(GetEOrders_PubFeeds(), b.second) << b.first.toStdString();
  }
  Zet("Purchase_DisableAutoChangeStock", "yes");
  EXPECT_TRUE(GetPurchase_DisableAutoChangeStock()) << "unreadable: the default";
  // Keys in the numeric form accept other texts than the standard form, so a value is not
  // interchangeable between the two kinds.
  for (const char* waarde : {"-1", "1", "TRUE"}) {
    Zet("KEL_Budgetcounter", waarde);
    EXPECT_TRUE(GetKEL_Budgetcounter()) << waarde;
  }
  Zet("KEL_Budgetcounter", "t");
  EXPECT_FALSE(GetKEL_Budgetcounter()) << "the numeric form does not know t";

  // Empty counts as the number 0 and not as missing, so the caller's 5.0 is not used.
  Zet("WShop_OrderProc_MinOrderAmount", "");
  EXPECT_EQ(InstellingNrOphalenGetal(tInstellingNr::WShop_OrderProc_MinOrderAmount, QString(), nullptr, 5.0), 0.0)
      << "an empty number reads 0 whatever the default";
}

TEST_P(Instellingen, WritingTheSameValuePostsNothing) {
  // These globals are what the store stamps on a row when it posts. Changing the name between
  // writes shows whether a post took place: the same "Oost" keeps "anna", while "OOST" brings
  // "bert".
  LoggedInEmployeeNumber = 3;
  LoggedInEmployeeName = QStringLiteral("anna");
  SetEOrders_MasterStock_Slavenames(QStringLiteral("Oost"));
  EXPECT_EQ(Stempel("EOrders_MasterStock_Slavenames"), "anna");
  LoggedInEmployeeName = QStringLiteral("bert");
  SetEOrders_MasterStock_Slavenames(QStringLiteral("Oost"));
  EXPECT_EQ(Stempel("EOrders_MasterStock_Slavenames"), "anna") << "no post, no stamp";
  SetEOrders_MasterStock_Slavenames(QStringLiteral("OOST"));
  EXPECT_EQ(Stempel("EOrders_MasterStock_Slavenames"), "bert") << "a change of case is a change";
  EXPECT_EQ(Opgeslagen("EOrders_MasterStock_Slavenames"), "OOST");
  // The test writes a single key, so the first row is the one meant.
  const TDbResult r = Db().Execute(QStringLiteral("SELECT change_nummerwerknemer, change_date FROM settings"));
  EXPECT_EQ(r.rows[0][0].ToInt64(), 3);
  // Allows a minute between the stamp and this check, since the exact moment cannot be known.
  EXPECT_LE(qAbs(r.rows[0][1].ToDateTime().secsTo(QDateTime::currentDateTime())), 60);
}

TEST_P(Instellingen, CachedSwitchesKeepTheirValueUntilTheCacheIsCleared) {
  SetManaging_Logfile_General(true);
  // With the table closed, a true result can only come from the cache, because the default of this
  // switch is false.
  Settings_Table->Close();
  EXPECT_TRUE(GetManaging_Logfile_General()) << "read without the table";
  Settings_Table->Open();
  Zet("Managing_Logfile_General", "FALSE");  // another workstation; Zet clears the cache
  EXPECT_FALSE(GetManaging_Logfile_General());
  // Changed behind the store's back, without Zet, since Zet would clear the cache. A refresh of
  // the table alone must not change the cached switch.
  Db().Execute(QStringLiteral("UPDATE settings SET value = 'TRUE'"));
  Settings_Table->Refresh();
  EXPECT_FALSE(GetManaging_Logfile_General()) << "kept until the cache is cleared";
  InstellingenCacheWissen();
  EXPECT_TRUE(GetManaging_Logfile_General());

  // Each load of the per-workstation ini clears the switches that depend on it.
  Zet("Common_Money_ExTax", "TRUE");
  EXPECT_TRUE(GetCommon_Money_ExTax());
  Db().Execute(QStringLiteral("UPDATE settings SET value = 'FALSE' WHERE %1 = 'Common_Money_ExTax'")
                   .arg(Db().Quote(QStringLiteral("key"))));
  Settings_Table->Refresh();
  EXPECT_TRUE(GetCommon_Money_ExTax());
  // Any save of a local setting will do, the name does not matter: it makes the ini load again,
  // and that drops the cached Common_Money_ExTax. The FALSE already in the table then comes
  // through.
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LastUpdateCheck"), QStringLiteral("1")));
  EXPECT_FALSE(GetCommon_Money_ExTax());

  bool exBtw = false;
  // The hook tells the rest of the program about the new value. It refers to a local variable, so
  // it must not outlive the test; TearDown empties the hooks.
  InstellingenKoppelingen().BedragenExBTWZetten = [&](bool v) { exBtw = v; };
  SetCommon_Money_ExTax(true);
  EXPECT_TRUE(exBtw);
  EXPECT_TRUE(GetCommon_Money_ExTax());

  // The setter of the VAT display clears its mark; one value whatever the shop.
  Zet("Common_Money_ShowExVAT", "TRUE");
  Zet("Common_Money_ShowExVAT2", "maybe");
  // Shop 2 holds a text that is neither TRUE nor FALSE, so the base value TRUE is taken.
  EXPECT_TRUE(GetCommon_Money_ShowExVAT(QStringLiteral("2"))) << "not exactly TRUE or FALSE: the base value";
  SetCommon_Money_ShowExVAT(false, QStringLiteral("2"));
  EXPECT_FALSE(GetCommon_Money_ShowExVAT(QStringLiteral("2")));
  // The base row still says TRUE. The false just read for shop 2 sits in the one cached value and
  // is given for the base too.
  EXPECT_FALSE(GetCommon_Money_ShowExVAT()) << "the cache holds one value for every shop";
}

// Follows the cached engine choice and the hook that shows its name. Calling with true reads again
// and shows the name; calling without an argument may answer from the cache and stay silent.
TEST_P(Instellingen, TheWebShopEngine) {
  QStringList getoond;
  InstellingenKoppelingen().EngineTonen = [&](const QString& t) { getoond << t; };
  // No row exists yet, which on an open table means false, the opposite of the answer when no
  // table is open.
  EXPECT_FALSE(GetWShop_Engine_Tarvelle(true));
  EXPECT_EQ(getoond, QStringList{"Classic"});
  SetWShop_Engine_Tarvelle();
  EXPECT_EQ(Opgeslagen("WShop_Engine_Tarvelle"), "TRUE");
  EXPECT_TRUE(GetWShop_Engine_Tarvelle());
  EXPECT_EQ(getoond.size(), 1) << "the cached value does not touch the status bar";
  // The version number does not change the answer of the getter, only the name shown with it.
  InstellingNrOpslaanInt(tInstellingNr::WShop_Engine_TVLVersion, QString(), 1);
  EXPECT_TRUE(GetWShop_Engine_Tarvelle(true));
  EXPECT_EQ(getoond.last(), "Tarvelle 10");
  Settings_Table->Close();
  // Without this the cached true would answer, and the rule for a closed table would not be
  // tested.
  InstellingenCacheWissen();
  EXPECT_TRUE(GetWShop_Engine_Tarvelle());
}

TEST_P(Instellingen, SecretsAreKeptEncrypted) {
  SetEMail_SMTP_Password(QStringLiteral("Geheim-123"));
  // Looks at the raw row: the prefix shows that it was protected, and the plain text must not
  // occur in it.
  const QString opgeslagen = Opgeslagen("EMail_SMTP_Password");
  EXPECT_TRUE(opgeslagen.startsWith(QStringLiteral("brenc1:")));
  EXPECT_FALSE(opgeslagen.contains(QStringLiteral("Geheim")));
  EXPECT_EQ(GetEMail_SMTP_Password(), QStringLiteral("Geheim-123"));
  // The same protection must work for a numbered key with a shop behind it. Shop 3 has no row and
  // gives the caller's empty default.
  InstellingNrOpslaanTekst(tInstellingNr::API_KiyohV2_APIToken, QStringLiteral("2"), QStringLiteral("tok2"));
  EXPECT_FALSE(Opgeslagen("API_KiyohV2_APIToken2").contains(QStringLiteral("tok2")));
  EXPECT_EQ(InstellingNrOphalenTekst(tInstellingNr::API_KiyohV2_APIToken, QStringLiteral("2"), {}), "tok2");
  EXPECT_EQ(InstellingNrOphalenTekst(tInstellingNr::API_KiyohV2_APIToken, QStringLiteral("3"), {}), QString());

  // A second workstation of the administration reads it.
  GeheimSleutelsVergeten();
  // A connection and table of its own, passed to the reader in place of the store's table. With
  // the remembered keys gone, the key has to come from the administration's folder again.
  TDbDatabase tweede(QStringLiteral("Second_%1").arg(reinterpret_cast<quintptr>(this)));
  tweede.SetParams(Params());
  tweede.Open();
  TDbTable tabel(&tweede);
  tabel.SetTableName(QStringLiteral("settings"));
  tabel.Open();
  EXPECT_EQ(InstellingOphalen(QStringLiteral("EMail_SMTP_Password"), QString(), &tabel), QStringLiteral("Geheim-123"));

  // A value stored in plain form is read unchanged and protected when next
  // written, even with the same value.
  Zet("EOrders_Personal_PassWord", "oud-wachtwoord");
  EXPECT_EQ(GetEOrders_Personal_PassWord(), QStringLiteral("oud-wachtwoord"));
  // The exception to the rule that writing the same value posts nothing: without it an older plain
  // password would stay readable in the table until it was changed.
  SetEOrders_Personal_PassWord(QStringLiteral("oud-wachtwoord"));
  EXPECT_TRUE(Opgeslagen("EOrders_Personal_PassWord").startsWith(QStringLiteral("brenc1:")));
  EXPECT_EQ(GetEOrders_Personal_PassWord(), QStringLiteral("oud-wachtwoord"));

  // Another administration's key does not open it: the getter's default.
  const QString tweedeAdmin = Folder() + QStringLiteral("/Other");
  ASSERT_TRUE(QDir().mkpath(tweedeAdmin));
  module_.SetAdminFolder(tweedeAdmin);
  // Makes a key in the other folder, so the read below meets a wrong key and not a missing one.
  // The administration must be set back afterwards, or the rest would be protected with that key.
  GeheimBeschermen(tweedeAdmin, QStringLiteral("x"), QStringLiteral("makes a key"));
  EXPECT_EQ(GetEMail_SMTP_Password(), QString());
  module_.SetAdminFolder(admin_);

  // The shop API secret is made on first use and kept protected.
  const QString api = GetEOrders_API_Common_Secret();
  // The first call makes and stores a value of 19 letters and digits. The second must return the
  // same one, since making a new secret on each read would invalidate what others already hold.
  EXPECT_EQ(api.size(), 19);
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{19}$")).match(api).hasMatch());
  EXPECT_FALSE(Opgeslagen("EOrders_API_Common_Secret").contains(api));
  EXPECT_EQ(GetEOrders_API_Common_Secret(), api);
  // The identity is likewise made once, as 14 digits, but it is no secret and is stored as it is.
  const QString id = GetEOrders_API_Common_ID();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{14}$")).match(id).hasMatch());
  EXPECT_EQ(GetEOrders_API_Common_ID(), id);
  EXPECT_EQ(Opgeslagen("EOrders_API_Common_ID"), id);
}

TEST_P(Instellingen, TheExportsHoldNoSecretInClear) {
  Zet("EMail_SMTP_Password", "in-de-klare");  // an older, plain value
  // Holds both a semicolon and a line break, which are also what separates fields and lines in the
  // export.
  SetEOrders_MasterStock_Slavenr(QStringLiteral("1;2\r\n3"));
  SetEMail_SMTP_Server(QStringLiteral("smtp.example.org"));
  // The plain export has one "key=value" text per setting; both exports must leave out the old
  // password even though it is still unencrypted in the table.
  const QStringList gewoon = InstellingenExportRegels(false);
  EXPECT_TRUE(gewoon.contains(QStringLiteral("EMail_SMTP_Server=smtp.example.org")));
  const QStringList uitgebreid = InstellingenExportRegels(true);
  for (const QStringList& regels : {gewoon, uitgebreid})
    for (const QString& regel : regels)
      EXPECT_FALSE(regel.contains(QStringLiteral("in-de-klare"))) << regel.toStdString();
  const QString slaven = uitgebreid.filter(QStringLiteral("EOrders_MasterStock_Slavenr")).value(0);
  EXPECT_TRUE(slaven.endsWith(QStringLiteral(";EOrders_MasterStock_Slavenr;1;2\r\n3"))) << "written unchanged";
  // One of the five semicolons belongs to the value, which is written without quoting. Two stand
  // around the key and two more in the fields before it, so a reader has to split from the front.
  EXPECT_EQ(slaven.count(QLatin1Char(';')), 5);

  test::TScriptedPresenterScope presenter;
  const QString bestand = Folder() + QStringLiteral("/uit/bradmin_export.ini");
  // The answer is queued before the call, since the file dialog opens inside the export.
  presenter->AnswerFileDialog({bestand});
  InstellingenExporteren();
  ASSERT_EQ(presenter->FileDialogs().size(), 1);
  EXPECT_TRUE(test::ReadFile(bestand).contains("EMail_SMTP_Server=smtp.example.org"));
  // With the dialog cancelled the extended export must not write a file.
  presenter->CancelFileDialog();
  InstellingenUitgebreidExporteren();
  EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("/uit/bradmin_extended_export.ini")));
}

TEST_P(Instellingen, GettersWithRulesOfTheirOwn) {
  // The scheme is removed in any case of letters, backslashes become slashes and the one at the
  // end goes.
  Zet("EOrders_UserAccount2", "HTTP://www.shop.nl\\klant\\");
  EXPECT_EQ(GetEOrders_UserAccount(QStringLiteral("2")), QStringLiteral("www.shop.nl/klant"));
  // The default port depends on another key: 22, or 21 once EOrders_FTPSecure is FALSE. An
  // unreadable port gives 22 even then, so the fallback for a missing row and that for a bad one
  // are not the same.
  EXPECT_EQ(GetEOrders_FTPPort(), 22);
  Zet("EOrders_FTPSecure", "FALSE");
  EXPECT_EQ(GetEOrders_FTPPort(), 21);
  Zet("EOrders_FTPPort", "abc");
  EXPECT_EQ(GetEOrders_FTPPort(), 22);
  // A number outside the known types reads as 0.
  Zet("EOrders_SendOrderScriptType", "7");
  EXPECT_EQ(GetEOrders_SendOrderScriptType(), 0);
  // Without a separator row the sign follows this switch: "-" when it is not set, "_" when it is
  // TRUE. A row of its own goes first, and 2 stands for "+".
  Zet("EOrders_DescriptionInPageName", "TRUE");
  EXPECT_EQ(GetEOrders_DescriptionInPageName_SeparatorChar(), QLatin1Char('_'));
  Zet("EOrders_DescriptionInPageName_Separator", "2");
  EXPECT_EQ(GetEOrders_DescriptionInPageName_SeparatorChar(), QLatin1Char('+'));
  // Spaces and tabs are removed inside the text as well as around it, and shop 1 takes the value
  // from the base row.
  Zet("EOrders_Stat_GoogleTagManager_ID", " GTM-\tAB 12 ");
  EXPECT_EQ(GetEOrders_Stat_GoogleTagManager_ID(QStringLiteral("1")), QStringLiteral("GTM-AB12"));

  // Keys that moved to a numbered key.
  Zet("EOrders_CaptchaCode3", "TRUE");
  // The older boolean key still counts as 1 while the numbered key has no row for the shop. Once
  // that has one, its 2 wins although the older row remains.
  EXPECT_EQ(GetEOrders_CaptchaCode(QStringLiteral("3")), 1);
  InstellingNrOpslaanInt(tInstellingNr::WShop_Captcha, QStringLiteral("3"), 2);
  EXPECT_EQ(GetEOrders_CaptchaCode(QStringLiteral("3")), 2);
  // The same kind of step from a boolean to a number: no row gives 0 and TRUE gives 1.
  EXPECT_EQ(GetEOrders_StockDisplayCommercialStock(), 0);
  Zet("EOrders_StockDisplayCommercialStock", "TRUE");
  EXPECT_EQ(GetEOrders_StockDisplayCommercialStock(), 1);
  // With no row for the mail engine, the older SMTP switch decides: true gives 2 and FALSE gives
  // 0. The caller's default 1 is used in neither case.
  Zet("EMail_SMTP_Enabled", "true");
  EXPECT_EQ(InstellingNrOphalenInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 1), 2);
  Zet("EMail_SMTP_Enabled", "FALSE");
  EXPECT_EQ(InstellingNrOphalenInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 1), 0);

  // Secure pages and the older whole-site key.
  EXPECT_TRUE(GetEOrders_Order_SSL());
  // The older key for the whole site counts for the base and for shops as long as they lack a row
  // of their own. A base row then changes the base only; shop 2 goes on reading the older key
  // until it gets its own row.
  Zet("EOrders_Order_SSL_FullSite", "FALSE");
  EXPECT_FALSE(GetEOrders_Order_SSL());
  EXPECT_FALSE(GetEOrders_Order_SSL(QStringLiteral("2")));
  Zet("EOrders_Order_SSL", "TRUE");
  EXPECT_TRUE(GetEOrders_Order_SSL());
  EXPECT_FALSE(GetEOrders_Order_SSL(QStringLiteral("2"))) << "a shop without its own row reads the older key";
  Zet("EOrders_Order_SSL2", "TRUE");
  EXPECT_TRUE(GetEOrders_Order_SSL(QStringLiteral("2")));

  // A former boolean again: TRUE reads as 1, and shop 2 inherits it until its own row says 0.
  Zet("WShop_ListPag_ShowSubgroups", "TRUE");
  EXPECT_EQ(GetWShop_ListPag_ShowSubgroups(), 1);
  EXPECT_EQ(GetWShop_ListPag_ShowSubgroups(QStringLiteral("2")), 1);
  Zet("WShop_ListPag_ShowSubgroups2", "0");
  EXPECT_EQ(GetWShop_ListPag_ShowSubgroups(QStringLiteral("2")), 0);
  Zet("WShop_KlapmenuTopKolommen", "abc");
  EXPECT_EQ(GetWShop_KlapmenuTopKolommen(QStringLiteral("1")), QStringLiteral("4"));

  // The two getters read one row with different limits: 4 is outside the range of the first, which
  // gives 0, while the second passes it on.
  Zet("Common_Sales_SortArticles", "4");
  EXPECT_EQ(GetCommon_Sales_SortArticles(), 0);
  EXPECT_EQ(GetCommon_Sales_SortArticlesNr(), 4);
  // The list has its own numbering, in which a stored 3 reads as 2. A stored 0 means that the
  // general sort order is followed, so 3 in Common_Sales_SortArticles comes back unchanged.
  Zet("Common_SalesList_SortArticles", "3");
  EXPECT_EQ(GetCommon_SalesList_SortArticlesEnum(), 2);
  Zet("Common_SalesList_SortArticles", "0");
  Zet("Common_Sales_SortArticles", "3");
  EXPECT_EQ(GetCommon_SalesList_SortArticlesEnum(), 3);

  // A negative pause is stored as 100, but 0 is a valid choice and is kept.
  SetEMail_SMTP_BlockPauze(-1);
  EXPECT_EQ(Opgeslagen("EMail_SMTP_BlockPauze"), "100");
  SetEMail_SMTP_BlockPauze(0);
  EXPECT_EQ(Opgeslagen("EMail_SMTP_BlockPauze"), "0");
  // Setter and getter spell the name differently but work on the same row.
  SetTelebanking_CSV_TranscationtypeField(9);
  EXPECT_EQ(GetTelebanking_CSV_TransactiontypeField(), 9);
  Zet("Barcoding_Clients_FirstNumbers", "");
  EXPECT_EQ(GetBarcoding_Clients_FirstNumbers(), QStringLiteral("291"));

  // Depends on a second switch: the stored TRUE has no effect until EOrders_API_Subscription is on
  // as well.
  Zet("Sales_Common_ProcessSubscription", "TRUE");
  EXPECT_FALSE(GetSales_Common_ProcessSubscription()) << "off while subscriptions are off";
  Zet("EOrders_API_Subscription", "TRUE");
  EXPECT_TRUE(GetSales_Common_ProcessSubscription());
  // The getter for POS sales reads the general key when it has no row of its own.
  Zet("Sales_Common_AutomaticInProcesOffOnEmptySales", "TRUE");
  EXPECT_TRUE(GetSales_Common_AutomaticInProcesOffOnEmptyPOSSales());

  // With no rows present, Saturday is a delivery day but not a processing day, and Sunday is
  // neither.
  EXPECT_FALSE(GetEOrders_PrcessingDaysSa());
  EXPECT_FALSE(GetEOrders_PrcessingDaysSu());
  EXPECT_TRUE(GetEOrders_PrcessingDaysMo());
  EXPECT_TRUE(GetEOrders_DeliveryDaysSa());
  EXPECT_FALSE(GetEOrders_DeliveryDaysSu());

  // All seven days, 0 to 6, are switched off, because days without a row come from the default 1
  // to 5. The result must be an empty text without stray separators.
  for (int dag = 0; dag < 7; ++dag)
    Zet(QStringLiteral("EOrders_API_MyParcel_DropoffDay%1").arg(dag), "FALSE");
  EXPECT_EQ(GetEOrders_API_MyParcel_DropoffDays(), QString());
  Zet("EOrders_API_MyParcel_ExcludeDeliveryType1", "TRUE");
  Zet("EOrders_API_MyParcel_ExcludeDeliveryType4", "TRUE");
  EXPECT_EQ(GetEOrders_API_MyParcel_ExcludeDeliveryTypes(), QStringLiteral("1;4"));
  // The result depends on the API version and carrier too: with both at 2, type 1 falls out and
  // "1;4" becomes "4", though both rows still say TRUE.
  InstellingNrOpslaanInt(tInstellingNr::API_MyParcel_API, QString(), 2);
  InstellingNrOpslaanInt(tInstellingNr::API_MyParcel_DefaultCarrier, QString(), 2);
  EXPECT_EQ(GetEOrders_API_MyParcel_ExcludeDeliveryTypes(), QStringLiteral("4"));
  Zet("EOrders_API_UploadDocsInCart_Map", "\\uploads\\docs\\");
  // Asked with true, the folder is made fit for a web address: forward slashes and none at either
  // end. Without it the stored text comes back as it is.
  EXPECT_EQ(GetEOrders_API_UploadDocsInCart_Map(true), QStringLiteral("uploads/docs"));
  EXPECT_EQ(GetEOrders_API_UploadDocsInCart_Map(), QStringLiteral("\\uploads\\docs\\"));
}

TEST_P(Instellingen, DocumentTemplates) {
  const QString bestaand = admin_ + QStringLiteral("/documents/eigen.rtf");
  test::WriteFile(bestaand, "{\\rtf1}");
  // The getter expands the macro only to see whether the file is there and returns the stored
  // text. When the file is gone, it gives the template of the interface language instead, whether
  // that one exists or not.
  Zet("Sales_Invoice_BasicFile", "[admin_path]\\documents\\eigen.rtf");
  EXPECT_EQ(GetSales_Invoice_BasicFile(), QStringLiteral("[admin_path]\\documents\\eigen.rtf")) << "returned as stored";
  QFile::remove(bestaand);
  EXPECT_EQ(GetSales_Invoice_BasicFile(), admin_ + QStringLiteral("/documents/nl/factuur.rtf"));
  Zet("Sales_Invoice_BasicFileIntraCom", "[admin_path]\\documents\\eigen.rtf");
  EXPECT_EQ(GetSales_Invoice_BasicFileIntraCom(), QStringLiteral("[admin_path]\\documents\\eigen.rtf"))
      << "used whether its file exists or not";

  // Stored under another case than the file on disk: the one case-insensitive lookup finds it.
  test::WriteFile(admin_ + QStringLiteral("/eigen/factuur.rtf"), "{\\rtf1}");
  // The case differs in both the folder and the file name, so the lookup has to match each part of
  // the path.
  Zet("Sales_Invoice_BasicFile", "[admin_path]\\EIGEN\\Factuur.rtf");
  EXPECT_EQ(ExpandCompanyFolderMacro(GetSales_Invoice_BasicFile()), admin_ + QStringLiteral("/eigen/factuur.rtf"));
  EXPECT_TRUE(GetSales_Invoice_BasicFile().startsWith(QLatin1String("[admin_path]"))) << "kept relative to the folder";
  Zet("Sales_Invoice_BasicFile", admin_ + QStringLiteral("/EIGEN/Factuur.rtf"));
  // A full path comes back in the spelling found on disk, whereas a path with the macro keeps its
  // macro.
  EXPECT_EQ(GetSales_Invoice_BasicFile(), admin_ + QStringLiteral("/eigen/factuur.rtf"));
  // The language default too.
  Zet("Sales_Invoice_BasicFile", "");
  // The file on disk has capitals where the built-in default has none, so the default has to take
  // over the spelling on disk.
  test::WriteFile(admin_ + QStringLiteral("/documents/NL/Factuur.RTF"), "{\\rtf1}");
  EXPECT_EQ(GetSales_Invoice_BasicFile(), admin_ + QStringLiteral("/documents/NL/Factuur.RTF"));
}

TEST_P(Instellingen, LanguagesAndGroupsOfTheBaseAdministration) {
  for (const auto& taal : QList<QList<TDbValue>>{
           {"NL", true, true}, {"EN", true, false}, {"de", true, false}, {"FR", false, false}, {"E", true, false}})
    Db().Execute(QStringLiteral("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, ?, ?)"), taal);
  // The codes come back in capitals and sorted. NL is left out as the basic language, FR because
  // it is not selected, and "E" because it is not a two-letter code.
  EXPECT_EQ(GetEOrders_SelectedLanguages(), (QStringList{"DE", "EN"}));
  EXPECT_EQ(GetEOrders_SelectedLanguages(QString(), true), (QStringList{"DE", "EN", "NL"}))
      << "the basic language last";
  // A shop's own list is one text with commas. It keeps the order and case it was given and is not
  // matched against the language table: "fr" is there though FR is not selected.
  SetEOrders_SelectedLanguages({QStringLiteral("nl"), QStringLiteral("fr")}, QStringLiteral("2"));
  EXPECT_EQ(Opgeslagen("EOrders_SelectedLanguages_2"), "nl,fr");
  EXPECT_EQ(GetEOrders_SelectedLanguages(QStringLiteral("2")), (QStringList{"nl", "fr"}));

  // No groups gives an empty text, or -9999 when asked with true.
  EXPECT_EQ(GetEOrders_SelectedGroups(), QString());
  EXPECT_EQ(GetEOrders_SelectedGroups(QString(), true), QStringLiteral("-9999"));
  // Three rows in a new table are numbered 1 to 3, which the list below relies on.
  for (int i = 0; i < 3; ++i)
    Db().Execute(QStringLiteral("INSERT INTO Artikelgroepen (Omschrijving) VALUES (?)"),
                 {QStringLiteral("G%1").arg(i)});
  EXPECT_EQ(GetEOrders_SelectedGroups(), QStringLiteral("1,2,3"));
  SetEOrders_SelectedGroups(QStringLiteral("2"), QStringLiteral("5"));
  EXPECT_EQ(GetEOrders_SelectedGroups(QStringLiteral("5")), QStringLiteral("2"));

  // The page and the shop both go into the name, so page 5 of the same shop has no row and gives
  // an empty list.
  SetEOrders_XPages_SelPos(4, {QStringLiteral("1"), QStringLiteral("3")}, QStringLiteral("2"));
  EXPECT_EQ(Opgeslagen("EOrders_XPages_SelPos_4_2"), "1,3");
  EXPECT_EQ(GetEOrders_XPages_SelPosList(4, QStringLiteral("2")), (QStringList{"1", "3"}));
  EXPECT_EQ(GetEOrders_XPages_SelPosList(5, QStringLiteral("2")), QStringList());
}

TEST_P(Instellingen, AnotherWorkstationsChangesAfterARefresh) {
  SetEOrders_SlaveStockNR(1);
  // Touches the row outside the store; the setter above made it the only row in the table. The new
  // value becomes visible through the refresh.
  Db().Execute(QStringLiteral("UPDATE settings SET value = '2'"));
  InstellingenTabellenVerversen();
  EXPECT_EQ(GetEOrders_SlaveStockNR(), 2);
  Settings_Table->Close();
  InstellingenTabellenVerversen();
  EXPECT_TRUE(InstellingenTabelActief()) << "a closed table is opened";
}

TEST_P(Instellingen, TheGatedLogsFollowTheirSettings) {
  // A log left by an earlier test would make the check for a missing file fail.
  QFile::remove(LogFilePath(1));
  WriteLogLine(1, QStringLiteral("uit"));
  EXPECT_FALSE(QFile::exists(LogFilePath(1)));
  SetManaging_Logfile_General(true);
  WriteLogLine(1, QStringLiteral("aan"));
  // Only the end of the line is compared, since what stands before it is not fixed.
  EXPECT_TRUE(test::ReadFile(LogFilePath(1)).endsWith(": aan\r\n"));
  EXPECT_EQ(LogFilePath(1), admin_ + QStringLiteral("/log-general.log"));

  // The message dialog writes to log 1 when no other is named.
  test::TScriptedPresenterScope presenter;
  test::InstallShippedFiles();
  InternationaliseerderAanmaken();
  MessagesToLog = true;
  // Queued before the message is shown, since the call waits for an answer.
  presenter->AnswerButton(100);
  ShowMessageDialog(QString(), 30749, QString(), QString(), 0);
  // This switch is global, so it is set back at once; left on, messages of later tests would be
  // logged as well.
  MessagesToLog = false;
  InternationaliseerderVrijgeven();
  EXPECT_TRUE(test::ReadFile(LogFilePath(1)).contains("Msg = 30749"));
}

TEST_P(Instellingen, TheIndicativeStockWordsInTheInterfaceLanguage) {
  test::TScriptedPresenterScope presenter;
  test::InstallShippedFiles();
  // The language must be saved before the translations are loaded, because loading is what picks
  // it up. The default word is translated, but a stored word is shown as it was typed.
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("E")));
  InternationaliseerderAanmaken();
  EXPECT_EQ(GetEOrders_StockIndicativeDisplayText2(), QStringLiteral("Low stock"));
  Zet("EOrders_StockIndicativeDisplayText2", "Bijna op");
  EXPECT_EQ(GetEOrders_StockIndicativeDisplayText2(), QStringLiteral("Bijna op"));
  InternationaliseerderVrijgeven();
  // The ini and the global language outlive this test, so both are emptied for the next one.
  LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QString());
  HuidigeTaal.clear();
}

TEST_P(Instellingen, TheNoteFileOfARecord) {
  Db().Execute(QStringLiteral("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES ('DE', ?, ?)"), {true, false});
  TDbTable talen(database_.get());
  talen.SetTableName(QStringLiteral("Talen"));
  talen.Open();
  TDataSource bron(&talen);
  // The name is built from table, field and key value, all in lower case: Talen, Memo and DE give
  // talen_memo_de. The number chooses the extension.
  EXPECT_EQ(GeefTekstbestandVanVeld(&bron, QStringLiteral("Memo"), QStringLiteral("Code"), 0),
            admin_ + QStringLiteral("/texts/talen_memo_de.rvf"));
  // The second key field gives an empty part here, which leaves the underscore at the end of the
  // name.
  EXPECT_EQ(
      GeefTekstbestandVanVeld(&bron, QStringLiteral("Memo"), QStringLiteral("Code"), 1, QStringLiteral("Quindrataal")),
      admin_ + QStringLiteral("/texts/talen_memo_de_.tx"));
  // With the only key part empty, records would share one file name, so a text that cannot be
  // mistaken for a path is returned.
  EXPECT_EQ(GeefTekstbestandVanVeld(&bron, QStringLiteral("Memo"), QStringLiteral("Quindrataal"), 0),
            QStringLiteral(">>>>>>>>"))
      << "an empty key names no file";

  test::TScriptedPresenterScope presenter;
  test::InstallShippedFiles();
  InternationaliseerderAanmaken();
  presenter->AnswerButton(100);
  // Without a data source the function shows a message and returns an empty text; the queued
  // answer closes that message.
  EXPECT_EQ(GeefTekstbestandVanVeld(nullptr, QStringLiteral("Memo"), QStringLiteral("Code"), 0), QString());
  ASSERT_EQ(presenter->Dialogs().size(), 1);
  EXPECT_EQ(presenter->Dialogs()[0].instruction, QStringLiteral("Datasource or DataField not specified"));
  InternationaliseerderVrijgeven();
}

TEST_P(Instellingen, ReadingSomeSwitchesShowsOrHidesTheirCommands) {
  QList<QPair<QString, bool>> commandos;
  InstellingenKoppelingen().CommandoZichtbaar = [&](const QString& actie, bool zichtbaar) {
    commandos << qMakePair(actie, zichtbaar);
  };
  // Reading reports to the hook, with no row present as well. The setter adds nothing of its own,
  // so two reads give exactly two entries, in order of reading.
  EXPECT_TRUE(GetEOrders_UseArticletags());
  SetEOrders_UsePicturebiblio(true);
  EXPECT_TRUE(GetEOrders_UsePicturebiblio());
  EXPECT_EQ(commandos, (QList<QPair<QString, bool>>{{"Action_Bewerken_Artikeltags", true},
                                                    {"Action_Bewerken_Afbeeldingbibliotheek", true}}));
}

// Plays the race between two workstations within one thread: the other one's insert runs from a
// table event in the middle of our own write.
TEST_P(Instellingen, TwoWorkstationsAddingOneKeyAtOnce) {
  test::TScriptedPresenterScope presenter;
  test::InstallShippedFiles();
  InternationaliseerderAanmaken();
  // The other workstation adds the key between our search and our post
  // (not during the post: its write waits for the post's transaction).
  Settings_Table->AfterInsert = [this](TDataSet&) {
    Db().Execute(QStringLiteral("INSERT INTO settings (%1, value) VALUES ('EOrders_Review', 'FALSE')")
                     .arg(Db().Quote(QStringLiteral("key"))));
  };
  presenter->AnswerButton(100);
  SetEOrders_Review(true);
  ASSERT_EQ(presenter->Dialogs().size(), 1) << "the duplicate key is reported";
  // Removed before the second write and before the test ends; left in place, a later insert would
  // run it again.
  Settings_Table->AfterInsert = nullptr;
  EXPECT_EQ(Opgeslagen("EOrders_Review"), "FALSE") << "the other workstation's value stays";
  // The refused row has been dropped. If the table stayed in insert state, the next setting would
  // start from that pending row.
  EXPECT_EQ(Settings_Table->State(), dsBrowse);
  EXPECT_FALSE(ReviewsAan());
  // The other workstation's row is now found, so this write changes it and no insert is needed.
  SetEOrders_Review(true);
  EXPECT_TRUE(ReviewsAan());
  InternationaliseerderVrijgeven();
}

BREVANTO_ON_BOTH_ENGINES(Instellingen);
