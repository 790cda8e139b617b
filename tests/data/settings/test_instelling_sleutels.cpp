// The key data, and what the store gives while no settings table is open
// (at start-up and during a switch of administration); the other layers.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/paths/U_Locations.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

// Pins some numbers to their texts, because code that passes a number depends on the position.
// With 289 entries the valid numbers run from 0 to 288; 289 and -1 lie just outside and give an
// empty text.
TEST(InstellingSleutels, NumberedKeysAreBoundToTheirTexts) {
  EXPECT_EQ(kAantalInstellingNrs, 289);
  EXPECT_EQ(static_cast<int>(tInstellingNr::API_ScanApp), 63);
  EXPECT_EQ(InstellingNrSleutel(tInstellingNr(0)), QStringLiteral("Sales_ArtSelect_DiscountOnOptions"));
  EXPECT_EQ(InstellingNrSleutel(tInstellingNr(97)), QStringLiteral("Purchases_Quotation_Basicfile"));
  EXPECT_EQ(InstellingNrSleutel(tInstellingNr(96)), QStringLiteral("ikWShop_WebOrder_DeliveryVisible"));
  EXPECT_EQ(InstellingNrSleutel(tInstellingNr(288)), QStringLiteral("ikBackoffice_Mail_Office365_Connected"));
  EXPECT_EQ(InstellingNrSleutel(tInstellingNr(289)), QString());
  EXPECT_EQ(InstellingNrSleutel(tInstellingNr(-1)), QString());
  EXPECT_EQ(InstellingNrInfo(tInstellingNr::FTP_ProfileNr).winkel, tWinkel::Ja);
  EXPECT_EQ(InstellingNrInfo(tInstellingNr::EOrders_SEO_HtaccessFront).soort, tSleutelSoort::Memo);
}

// Lookups ignore case, so two names that differ in case alone would hide one another. Lower-casing
// before the set test catches such a pair.
TEST(InstellingSleutels, NamedKeysAreUniqueWithoutRegardToCase) {
  QSet<QString> gezien;
  int geheim = 0;
  for (int i = 0; i < kAantalSleutels; ++i) {
    const rSleutel& s = SleutelInfo(tSleutel(i));
    const QString tekst = s.Tekst().toLower();
    EXPECT_FALSE(gezien.contains(tekst)) << s.naam;
    gezien.insert(tekst);
    // Compares addresses: the lookup must hand out the entry of the table itself, also for a name
    // in capitals.
    EXPECT_EQ(ZoekSleutel(s.Tekst().toUpper()), &s);
    // Secret values are stored as encrypted text, so a secret key of another kind, such as a
    // number, would not fit.
    if (s.Heeft(fGeheim)) {
      ++geheim;
      EXPECT_EQ(s.soort, tSleutelSoort::Tekst) << s.naam;
    }
  }
  EXPECT_GT(kAantalSleutels, 430);
  // An exact count, unlike the lower bound above: adding or dropping a secret key has to be a
  // deliberate change here too.
  EXPECT_EQ(geheim, 10);
  // The separator that stands before a shop number may be left at the end of the name.
  EXPECT_EQ(ZoekSleutel(QStringLiteral("EOrders_SelectedLanguages_")),
            &SleutelInfo(tSleutel::EOrders_SelectedLanguages));
  EXPECT_EQ(ZoekSleutel(QStringLiteral("NoSuchKey")), nullptr);
}

// A secret stays secret with a shop number behind it, but the rest must be digits:
// EOrders_PassWord3 counts, EOrders_PassWordX does not. The digit inside API_KiyohV2_APIToken
// belongs to the name and must not be taken for a shop.
TEST(InstellingSleutels, SecretKeysWithTheirShopNumbers) {
  const QList<QPair<QString, bool>> cases = {
      {"EMail_SMTP_Password", true},
      {"email_smtp_password", true},
      {"EOrders_PassWord", true},
      {"EOrders_PassWord3", true},
      {"EOrders_Personal_PassWord12", true},
      {"API_KiyohV2_APIToken", true},
      {"API_KiyohV2_APIToken2", true},
      {"Backoffice_Mail_Office365_RefreshToken", true},
      {"WShop_WooCom_ConsumerSecret4", true},
      {"EOrders_API_Common_Secret", true},
      {"POS_PIN_PrivateKey", true},
      {"POS_PIN_Host", false},
      {"EMail_SMTP_UserName", false},
      {"EOrders_PassWordX", false},
      {"EOrders_API_Common_ID", false},
      {"API_KiyohV2_LocationID", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsGeheimeSleutel(c.first), c.second) << c.first.toStdString();
}

namespace {
// An administration with a folder and a name but no open settings table. Language and cache are
// global, so they are set before and cleared after each test, or a value cached earlier would be
// taken for a default.
class GeenTabel : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    InstellingenCacheWissen();
    HuidigeTaal = QStringLiteral("N");
    ASSERT_TRUE(QDir().mkpath(Path("admin")));
    module_.SetAdminFolder(Path("admin"));
    module_.AdministratieNaam = QStringLiteral("admin");
  }
  void TearDown() override {
    HuidigeTaal.clear();
    InstellingenCacheWissen();
  }
  TCentralModule module_;
};
}  // namespace

TEST_F(GeenTabel, GettersGiveTheirDefaults) {
  // The precondition of all that follows: with an open table these would be stored values and not
  // defaults.
  ASSERT_FALSE(InstellingenTabelActief());
  EXPECT_EQ(InstellingOphalen(QStringLiteral("EOrders_FTPServer"), QStringLiteral("2")), QString());
  EXPECT_FALSE(InstellingBestaat(QStringLiteral("EOrders_FTPServer")));
  EXPECT_FALSE(GetEOrders_MultiShop_On());
  EXPECT_TRUE(GetWShop_Engine_Tarvelle()) << "the newer engine while no administration is open";
  EXPECT_EQ(GetEOrders_FTPServerTimeout(), 60);
  // Asking for a shop ends at the same default, since neither the shop nor the base has a row.
  EXPECT_EQ(GetEOrders_FTPServerTimeout(QStringLiteral("3")), 60);
  EXPECT_EQ(GetEOrders_SEO_RedirectNonWWW(QStringLiteral("3")), 1);
  EXPECT_EQ(GetBarcoding_Clients_FirstNumbers(), QStringLiteral("291"));
  EXPECT_EQ(GetParcelExport_CountryCode(), QStringLiteral("NL"));
  EXPECT_EQ(GetEOrders_API_MyParcelNL_CutoffTime(), QTime(15, 30));
  EXPECT_EQ(GetWShop_KlapmenuTopKolommen(QStringLiteral("1")), QStringLiteral("4"));
  EXPECT_EQ(GetEOrders_FTPPort(), 22);
  EXPECT_EQ(GetEOrders_DescriptionInPageName_SeparatorChar(), QLatin1Char('-'));
  EXPECT_EQ(GetEOrders_API_MyParcel_DropoffDays(), QStringLiteral("1;2;3;4;5"));
  EXPECT_EQ(GetEOrders_API_MyParcel_ExcludeDeliveryTypes(), QString());
  EXPECT_EQ(GetEOrders_API_Common_ID(), QString()) << "no identity is made without a table to keep it";
  EXPECT_EQ(GetDiscount_OnTotalAmount_From(3), 0.0);
  EXPECT_EQ(GetSales_Common_StateOnEmptySales(), -1);
  EXPECT_EQ(GetCommon_Sales_SortArticles(), 1);
  EXPECT_EQ(GetWShop_ListPag_ShowSubgroups(), 2);
  EXPECT_TRUE(GetPurchase_DisableAutoChangeStock());
  EXPECT_FALSE(GetManaging_Logfile_General());
  EXPECT_EQ(GetEOrders_StockIndicativeDisplayText2(), QStringLiteral("Lage voorraad"));
  EXPECT_EQ(GetEOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd(), QStringLiteral("</div>"));
  EXPECT_TRUE(GetEOrders_API_PSinFoodservice_InfoFormat().startsWith(QStringLiteral("<BR_PSFS_HEADER><H2>")));
  // The product-information import replaces its placeholders as written,
  // "<NAME/>": a default in another spelling would never be filled.
  EXPECT_EQ(GetEOrders_API_PSinFoodservice_InfoFormat_BlokHeader(), QStringLiteral("<h2><BR_PSFS_HEADER_TEXT/></h2>"));
  EXPECT_TRUE(GetEOrders_API_PSinFoodservice_InfoFormat_BlokLinesSingleCol().contains(
      QStringLiteral("<div class=\"RowSingleCol\"><BR_PSFS_LINES_1/></div>")));
  EXPECT_EQ(InstellingNrOphalenInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2), 2);
  EXPECT_EQ(InstellingNrOphalenTekst(tInstellingNr::ExpFinancial_ISOcurrency, QString(), "EUR"), "EUR");
  // The default date is the caller's own, handed back unchanged.
  EXPECT_EQ(InstellingNrOphalenDatum(tInstellingNr::APIKopExtERP_Varnesto_DatLastSync, QString(), nullptr, DayZero()),
            DayZero());
  EXPECT_EQ(InstellingNrOphalenMemo(tInstellingNr::EOrders_SEO_HtaccessFront, "1", "x"), "x");
  // The default is split at the marker into "a" and "b" and inserted at position 0, so the line
  // already in the list ends up last. The result tells whether lines were added.
  QStringList regels = {QStringLiteral("eigen")};
  EXPECT_TRUE(InstellingNrOphalenRegels(&regels, tInstellingNr::EOrders_SEO_RobotsTxtExtension, QString(), nullptr, 0,
                                        QStringLiteral("a~~BR_BR~~b")));
  EXPECT_EQ(regels, (QStringList{"a", "b", "eigen"}));
  // Without a list there is nothing to fill, which gives false and no crash.
  EXPECT_FALSE(InstellingNrOphalenRegels(nullptr, tInstellingNr::EOrders_SEO_RobotsTxtExtension, QString(), nullptr, 0,
                                         QStringLiteral("a")));
}

// Reading falls back on defaults, but a write that cannot be kept must not pass silently. The
// three ways of writing, by text, by named setter and by number, all raise.
TEST_F(GeenTabel, WritesFailAsOnAClosedTable) {
  EXPECT_ANY_THROW(InstellingOpslaan(QStringLiteral("EOrders_PubFeeds"), QStringLiteral("TRUE")));
  EXPECT_ANY_THROW(SetEOrders_PubFeeds(true));
  EXPECT_ANY_THROW(InstellingNrOpslaanInt(tInstellingNr::POS_Interface, QString(), 2));
}

// None of these files exists; the getters build the path from the administration's folder and the
// global language code. N gives nl, F gives fr and HR gives hr, while D has no templates of its
// own here and ends at en.
TEST_F(GeenTabel, TemplatesDefaultToTheLanguageOfTheInterface) {
  const QString docs = Path("admin/documents/");
  EXPECT_EQ(GetSales_Invoice_BasicFile(), docs + QStringLiteral("nl/factuur.rtf"));
  HuidigeTaal = QStringLiteral("F");
  EXPECT_EQ(GetSales_Quotation_BasicFile(), docs + QStringLiteral("fr/offre.rtf"));
  HuidigeTaal = QStringLiteral("HR");
  EXPECT_EQ(GetPurchases_List_BasicFile(), docs + QStringLiteral("hr/kupiti lista narudzbi.rtf"));
  HuidigeTaal = QStringLiteral("D");
  EXPECT_EQ(GetSales_POSInvoice_BasicFile(), docs + QStringLiteral("en/receipt.rtf")) << "German gets English";
}

TEST_F(GeenTabel, TheAdministrationsServerIni) {
  // The older file, with Windows line ends. It serves as long as there is no dbserver.ini.
  test::WriteFile(Path("admin/bradmin.ini"), "AdminID=oud\r\nAdminRemoteAddress=10.0.0.2\r\nAdminRemotePort=12011\r\n");
  EXPECT_EQ(GetAdminID(), QStringLiteral("oud"));
  EXPECT_EQ(GetAdminRemotePort(), QStringLiteral("12011"));
  ASSERT_TRUE(SetAdminRemoteAddress(QStringLiteral("db.local")));
  // The new file starts with just the value that was set; nothing is carried over from the older
  // one. That is why the AdminID "oud" is gone two steps on, though bradmin.ini still holds it.
  EXPECT_EQ(test::ReadFile(Path("admin/dbserver.ini")), "AdminRemoteAddress=db.local\n");
  EXPECT_EQ(GetAdminRemoteAddress(), QStringLiteral("db.local"));
  EXPECT_EQ(GetAdminID(), QString()) << "once dbserver.ini exists the older file is not read";
  ASSERT_TRUE(SetAdminID(QStringLiteral("Shop")));
  // Names in the file are found without regard to case.
  EXPECT_EQ(AdminIniOphalen(QStringLiteral("adminid")), QStringLiteral("Shop"));

  // Without a folder reading gives an empty text, while writing returns false and fills in the
  // reason.
  module_.SetAdminFolder(QString());
  EXPECT_EQ(GetAdminID(), QString());
  QString fout;
  EXPECT_FALSE(SetAdminID(QStringLiteral("x"), &fout));
  EXPECT_FALSE(fout.isEmpty());
}

TEST_F(GeenTabel, PerUserValues) {
  EXPECT_EQ(GetRegSalesParcelprinter(), QString());
  SetRegSalesParcelprinter(QStringLiteral("Zebra"));
  EXPECT_EQ(GetRegSalesParcelprinter(), QStringLiteral("Zebra"));
  // Reads the same value by section and name, which ties the getter to the place where it is kept.
  EXPECT_EQ(RegistryWaardeOphalen(QStringLiteral("SALES"), QStringLiteral("ParcelPrinter")), QStringLiteral("Zebra"));
  EXPECT_EQ(GetRegTasksViewType(), 0);
  EXPECT_FALSE(GetRegTasksShowTasksIfReady());
  SetRegTasksViewType(2);
  SetRegTasksShowTasksIfReady(true);
  EXPECT_EQ(GetRegTasksViewType(), 2);
  EXPECT_TRUE(GetRegTasksShowTasksIfReady());
  // The administration's name is part of the section, and numbers are kept as text. Changing the
  // name below leads to another section, without a value, and so to the default 0.
  EXPECT_EQ(RegistryWaardeOphalen(QStringLiteral("Tasks\\admin"), QStringLiteral("ViewType")), QStringLiteral("2"));
  module_.AdministratieNaam = QStringLiteral("other");
  EXPECT_EQ(GetRegTasksViewType(), 0) << "per administration";
}

TEST_F(GeenTabel, UpdateChecksAreKeptPerWorkstation) {
  SetLastUpdateCheck();
  // The check is kept as a whole day number, so the expected value is taken at midnight.
  const qint64 vandaag = static_cast<qint64>(DateTimeToDayNumber(QDateTime(QDate::currentDate(), QTime(0, 0))));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("LastUpdateCheck")), QString::number(vandaag));
  SetLastTVLUpdateCheck();
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("lasttvlupdatecheck")), QString::number(vandaag));
  EXPECT_FALSE(CloudModus());
}

// Kills a child process at different moments of a large save. After each kill the file must be
// either the previous one, byte for byte, or the complete new one.
TEST(LokaleIni, ASaveKilledHalfWayLeavesThePreviousFileIntact) {
  LokaleIniCacheWissen();
  const QString pad = LokaleIniPad();
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("E")));
  const QByteArray vorige = test::ReadFile(pad);
  // 4,194,304 characters make the save long enough to be interrupted half way.
  const QString groot(4 * 1024 * 1024, QLatin1Char('x'));
  // Microseconds, from at once to 30 ms, so that kills fall at different stages of the save; a
  // save may also have finished.
  for (int vertraging : {0, 200, 1000, 3000, 10000, 30000}) {
    const pid_t kind = ::fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      // The child leaves through _exit, so it does not run the parent's exit handlers or go on
      // with the tests.
      LokaleInstellingOpslaan(QStringLiteral("Groot"), groot);
      ::_exit(0);
    }
    ::usleep(useconds_t(vertraging));
    ::kill(kind, SIGKILL);
    // Until waitpid collects it, the child's process number stays taken, so the kill cannot hit
    // another process even if the child had already ended. After the wait nothing writes the file
    // any more.
    int status = 0;
    ::waitpid(kind, &status, 0);
    const QByteArray nu = test::ReadFile(pad);
    // A complete new file holds the large value plus names and line ends, so it must be longer
    // than the value alone; a partly written one is not.
    const bool heel = nu == vorige || nu.size() > groot.size();
    EXPECT_TRUE(heel) << "after " << vertraging << " us the file holds " << nu.size() << " bytes";
    if (nu != vorige) {
      EXPECT_TRUE(nu.startsWith("LanguageCode=E\n"));
      EXPECT_TRUE(nu.endsWith(QByteArray(100, 'x') + "\n"));
      // Puts the small file back, so each round starts from the same contents.
      test::WriteFile(pad, vorige);
    }
  }
  // Forces the last read to come from disk and not from memory.
  LokaleIniCacheWissen();
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("LanguageCode")), QStringLiteral("E"));
}
