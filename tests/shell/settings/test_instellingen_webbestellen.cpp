// The settings window's cart, delivery-date and checkout part of the login
// page, and the shop's mail, SEO and WooCommerce pages: the plain rules as
// tables, then the real window on both engines (controls written under their
// keys and read back by SQL, the shop the content wizard has chosen, the
// secrets, the excluded dates' list and the banner pictures with real files).
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_files.h"
#include "shell/instellingen_test_controls.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/settings/U_InstellingenBinding.h"
#include "shell/settings/U_InstellingenWebBestellen.h"
#include "shell/shell_test_helpers.h"
#include "shopconfig/U_WinkelVensters.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace brevanto;

namespace {

// --- the plain rules ------------------------------------------------------------------------

QStringList AlsTekst(const QList<QDate>& datums) {
  // Each date becomes its own entry, so a failed comparison shows which date differs. It uses the
  // same single-date writer the settings list is shown with elsewhere in these rules, without
  // joining commas that could hide an empty entry.
  QStringList t;
  for (const QDate& d : datums)
    t << UitgeslotenDatumTekst(d);
  return t;
}

// Each row goes both ways: the stored text is read into dates, and those dates are written back.
// The second check shows what an accept would leave in the database: "1-2-2025,abc" gives one
// date, so only "1-2-2025" is written again.
TEST(UitgeslotenDatums, AStoredTextKeepsItsDatesAndDropsWhatIsNoDate) {
  const struct {
    // Text as it may stand in the database, including blanks around a date, empty parts and dates
    // the calendar does not have. 29-2-2024 is kept because 2024 is a leap year, while 29-2-2025
    // is dropped.
    const char* opgeslagen;
    // The expected dates in day-month-year text without leading zeros, in the order they were
    // read.
    QStringList datums;
    // The text written again from the dates just read. It differs from the input wherever
    // something was dropped, trimmed or stripped of a zero: "05-01-2025" comes back as "5-1-2025".
    const char* bewaard;
  } gevallen[] = {
      {"1-2-2025,abc", {"1-2-2025"}, "1-2-2025"},
      {"31-2-2025", {}, ""},
      {"05-01-2025", {"5-1-2025"}, "5-1-2025"},
      {"5-1-2025,24-12-2025", {"5-1-2025", "24-12-2025"}, "5-1-2025,24-12-2025"},
      {" 3-4-2025 , 29-2-2024 ", {"3-4-2025", "29-2-2024"}, "3-4-2025,29-2-2024"},
      {"29-2-2025", {}, ""},
      {"1-13-2025,0-1-2025", {}, ""},
      {"1-2,1-2-25,2025-01-05,1/2/2025", {}, ""},
      {",,7-8-2026,", {"7-8-2026"}, "7-8-2026"},
      {"", {}, ""},
  };
  for (const auto& g : gevallen) {
    // A part that cannot be read is left out without making the whole text fail, so the good dates
    // around it survive. The order is strictly day, month, four-digit year: "1-2-25" and
    // "2025-01-05" give nothing.
    const QList<QDate> datums = UitgeslotenDatumsLezen(QString::fromLatin1(g.opgeslagen));
    EXPECT_EQ(AlsTekst(datums), g.datums) << g.opgeslagen;
    EXPECT_EQ(UitgeslotenDatumsTekst(datums), QString::fromLatin1(g.bewaard)) << g.opgeslagen;
  }
}

// The dates are not sorted: 24-12-2025 stays ahead of 5-1-2025 because it comes first in the list.
// The invalid QDate() in the middle is skipped together with its comma, so no empty part appears
// between its neighbours.
TEST(UitgeslotenDatums, TheListIsWrittenInItsOrderWithoutLeadingZerosAndWithoutEmptyRows) {
  EXPECT_EQ(UitgeslotenDatumsTekst({QDate(2025, 12, 24), QDate(), QDate(2025, 1, 5), QDate(2031, 10, 1)}),
            QStringLiteral("24-12-2025,5-1-2025,1-10-2031"));
  // An empty list gives an empty text. QString() also compares equal to a non-null empty string,
  // so this does not tell the two apart.
  EXPECT_EQ(UitgeslotenDatumsTekst({}), QString());
}

// Two mappings work against each other here: from the stored number to the button, and from the
// button to the number to store. Any number other than 1 lands on button 0, so a stored 5 does not
// survive the round trip and comes out as 0.
TEST(MailProtocol, OnlyOneIsSmtpAndNoButtonLeavesTheSetting) {
  const struct {
    int opgeslagen;
    int knop;
  } laden[] = {{0, 0}, {1, 1}, {5, 0}, {2, 0}, {-1, 0}};
  for (const auto& g : laden)
    EXPECT_EQ(MailProtocolKnop(g.opgeslagen), g.knop) << g.opgeslagen;
  // The way back returns an optional because a radio group without a choice has index -1. Having
  // no value differs from 0, so a missing choice cannot be taken for the first button.
  EXPECT_EQ(MailProtocolWaarde(0), std::optional<int>(0));
  EXPECT_EQ(MailProtocolWaarde(1), std::optional<int>(1));
  EXPECT_EQ(MailProtocolWaarde(-1), std::nullopt);
}

// The two directions are tested in separate tables because reading can fail and showing cannot.
// Showing drops trailing zeros and puts in no thousands separator: 12 gives "12", and 1234.5 under
// the dot format gives "1234.5".
TEST(MinimumBedrag, ShownAsUpToTwoDecimalsAndReadWithTheUsersSeparator) {
  // The rows below hold references to these two formats, so both must stay alive as long as the
  // tables do.
  const TFormatSettings& nl = CommaFormatSettings();
  const TFormatSettings& en = DotFormatSettings();
  const struct {
    double bedrag;
    const TFormatSettings& formaat;
    const char* tekst;
  } tonen[] = {{12.5, nl, "12,5"}, {12, nl, "12"}, {0, nl, "0"}, {12.25, en, "12.25"}, {1234.5, en, "1234.5"}};
  for (const auto& g : tonen)
    EXPECT_EQ(MinimumBedragTekst(g.bedrag, g.formaat), QString::fromLatin1(g.tekst)) << g.tekst;
  // A separator from the other format is refused outright: "12.5" under the comma format is
  // neither 12.5 nor 125. Empty text is refused too and does not count as zero, while blanks
  // around a number are allowed.
  const struct {
    const char* tekst;
    const TFormatSettings& formaat;
    bool ok;
    double bedrag;
  } lezen[] = {{"12,5", nl, true, 12.5}, {"12.5", nl, false, 0}, {"12.5", en, true, 12.5},
               {" 7 ", nl, true, 7},     {"abc", nl, false, 0},  {"", nl, false, 0}};
  for (const auto& g : lezen) {
    // Minus one is not an expected amount in any row, so a reader that reports success without
    // filling in the amount is caught.
    double bedrag = -1;
    EXPECT_EQ(MinimumBedragLezen(QString::fromLatin1(g.tekst), g.formaat, bedrag), g.ok) << g.tekst;
    // After a refused text the output is not examined, so callers should go by the returned flag
    // and not by what is left in the amount.
    if (g.ok) {
      EXPECT_DOUBLE_EQ(bedrag, g.bedrag) << g.tekst;
    }
  }
}

// The function either returns a full path inside the given folder or an empty text. The banner
// file itself need not exist: neither accepted name has a file in this temporary folder, yet both
// get their path.
TEST(BannerPad, ANameWithAFolderPartIsNoBannerOfTheFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The temporary folder may be reached through a symbolic link. Starting from its resolved path
  // keeps the literal comparison below valid whether or not the function resolves links itself.
  const QString map = QFileInfo(dir.path()).canonicalFilePath();
  EXPECT_EQ(BannerPad(map, QStringLiteral("betalen.png")), map + QStringLiteral("/betalen.png"));
  EXPECT_EQ(BannerPad(map, QStringLiteral("met spatie.jpg")), map + QStringLiteral("/met spatie.jpg"));
  // Forward slashes, backslashes and drive letters are refused on every platform, not just where
  // they act as separators, because a stored name may have been written on another system. The
  // empty name and the two dot names would point at a folder, not a file.
  for (const char* naam : {"", ".", "..", "../betalen.png", "..\\betalen.png", "sub/betalen.png", "C:/betalen.png",
                           "C:betalen.png", "/etc/passwd"})
    EXPECT_EQ(BannerPad(map, QString::fromLatin1(naam)), QString()) << naam;
  // The folder has to exist even for a proper name; otherwise the answer is the same empty text as
  // for a refused name.
  EXPECT_EQ(BannerPad(map + QStringLiteral("/bestaat-niet"), QStringLiteral("betalen.png")), QString());
}

// --- the window -------------------------------------------------------------------------------

std::optional<QString> Opgeslagen(TDbConnection& db, const QString& sleutel) {
  // The result keeps two cases apart: nullopt when the key has no row, and an empty text when the
  // row is there but was emptied. Several tests below depend on that difference.
  return test::OpgeslagenInstelling(db, sleutel);
}

QString Tekst(const std::optional<QString>& v) {
  // A missing row turns into a visible marker, so it can never pass for an emptied setting: a
  // check against QString() succeeds only when the row exists and holds no text.
  return v ? *v : QStringLiteral("(none)");
}

// Every plain binding of the pages: the value set in the control and the
// text then stored, a text stored by another workstation and what the
// control shows of it, and whether the key is the shop's.
struct rBinding {
  // Object name under which the control is looked up in the window.
  const char* control;
  // The key without a shop number. Tests that edit a shop append the number themselves.
  const char* sleutel;
  // The variant's type follows the control: bool for check boxes and checkable groups, int for
  // radio groups and combos, double for the amount, text for edits and memos. A row with another
  // type may not compare equal to what is read back.
  QVariant gezet;
  // The exact text expected in the database, independent of how the control shows it. Switches
  // become TRUE or FALSE, amounts use a dot, and line breaks become ~~BR_BR~~. The B2B radio group
  // is stored as a switch, so button 1 gives "TRUE" and not "1".
  const char* bewaard;
  // Mostly a different value from the one set above, so that tests which use both can tell an old
  // value from a new one. Switch rows often use the same value twice and cannot show that
  // difference.
  const char* gelezen;
  QVariant getoond;
  // When true, the key carries the shop's number, such as WShop_B2B3 for shop 3. When false, the
  // plain key is used even while a shop is being edited.
  bool perShop;
};
// One table drives the round-trip, reading and shop tests, so a new row is covered by all three.
// Where the defaults test names the same control, the value set here differs from the default;
// keep it so, or a control that is never saved could still look right.
const QList<rBinding>& Bindingen() {
  // Built on first use and then shared, so the QVariant and QString values are not constructed
  // during program start-up.
  static const QList<rBinding> bindingen{
      // the cart
      {"CheckBox_WShop_ShoppingCart_OFF", "WShop_ShoppingCart_OFF", true, "TRUE", "TRUE", true, true},
      {"CheckBox_WShop_ShowPictureInOrderProcess", "WShop_ShowPictureInOrderProcess", false, "FALSE", "FALSE", false,
       true},
      {"CheckBox_WShop_TotalWeightInOrderProcess", "WShop_TotalWeightInOrderProcess", true, "TRUE", "TRUE", true, true},
      {"Edit_WShop_TotalWeightUnit", "WShop_TotalWeightUnit", QStringLiteral("kg"), "kg", "gram",
       QStringLiteral("gram"), true},
      {"Edit_WShop_OrderProc_MinOrderAmount", "WShop_OrderProc_MinOrderAmount", 17.5, "17.5", "12.25", 12.25, true},
      {"Radio_WShop_ShowOrderpageAfterArticleInCart", "WShop_ShowOrderpageAfterArticleInCart", 2, "2", "1", 1, true},
      // the delivery date
      {"CheckBox_EOrders_DeliveryDate_Enabled", "EOrders_DeliveryDate_Enabled", true, "TRUE", "TRUE", true, false},
      {"Edit_EOrders_DeliveryDate_From", "EOrders_DeliveryDate_From", QStringLiteral("3"), "3", "2",
       QStringLiteral("2"), false},
      {"Edit_EOrders_DeliveryDate_Till", "EOrders_DeliveryDate_Till", QStringLiteral("30"), "30", "90",
       QStringLiteral("90"), false},
      {"Edit_EOrders_DeliveryDate_SwitchHour", "EOrders_DeliveryDate_SwitchHour", QStringLiteral("25"), "25", "16",
       QStringLiteral("16"), true},
      {"_Combo_EOrders_DeliveryDate_CalendarLang", "EOrders_DeliveryDate_CalendarLang", 3, "3", "6", 6, false},
      {"CheckBox_EOrders_DeliveryDaysMo", "EOrders_DeliveryDaysMo", false, "FALSE", "FALSE", false, false},
      {"CheckBox_EOrders_DeliveryDaysSu", "EOrders_DeliveryDaysSu", true, "TRUE", "TRUE", true, false},
      {"CheckBox_EOrders_PrcessingDaysWe", "EOrders_PrcessingDaysWe", false, "FALSE", "FALSE", false, false},
      {"CheckBox_EOrders_PrcessingDaysSa", "EOrders_PrcessingDaysSa", true, "TRUE", "TRUE", true, false},
      {"Radio_EOrders_MinAmProcessDays", "EOrders_MinAmProcessDays", 1, "1", "1", 1, false},
      // checkout
      {"GroupBox_WShop_WebOrder_PaymentVisible", "WShop_WebOrder_PaymentVisible", false, "FALSE", "FALSE", false, true},
      {"GroupBox_ikWShop_WebOrder_DeliveryVisible", "ikWShop_WebOrder_DeliveryVisible", false, "FALSE", "FALSE", false,
       true},
      {"Radio_WShop_B2B", "WShop_B2B", 1, "TRUE", "FALSE", 0, true},
      {"CheckBox_EOrders_IntracomOnline", "EOrders_IntracomOnline", true, "TRUE", "TRUE", true, true},
      {"Radio_OrdertrackingcodeInStep4Or3", "OrdertrackingcodeInStep4Or3", 1, "1", "1", 1, false},
      // mail
      {"Radio_WShop_WebMailProtocol", "WShop_WebMailProtocol", 1, "1", "1", 1, false},
      {"Edit_WShop_WebMailSMTPServer", "WShop_WebMailSMTPServer", QStringLiteral("smtp.voorbeeld.nl"),
       "smtp.voorbeeld.nl", "mail.winkel.be", QStringLiteral("mail.winkel.be"), false},
      {"Edit_WShop_WebMailSMTPPort", "WShop_WebMailSMTPPort", QStringLiteral("587"), "587", "465",
       QStringLiteral("465"), false},
      {"_Combo_WShop_WebMailSMTPEncryp", "WShop_WebMailSMTPEncryp", 2, "2", "1", 1, false},
      {"Edit_WShop_WebMailSMTPUserName", "WShop_WebMailSMTPUserName", QStringLiteral("winkel@voorbeeld.nl"),
       "winkel@voorbeeld.nl", "info", QStringLiteral("info"), false},
      {"CheckBox_EOrders_Mail_CustomerAsSender", "EOrders_Mail_CustomerAsSender", true, "TRUE", "TRUE", true, false},
      {"CheckBox_WShop_Mail_UnitPrice", "WShop_Mail_UnitPrice", true, "TRUE", "TRUE", true, true},
      {"CheckBox_EOrders_BarcodeInMailConfirmation", "EOrders_BarcodeInMailConfirmation", true, "TRUE", "TRUE", true,
       false},
      // SEO
      {"CheckBox_WShop_LangNotInURL", "WShop_LangNotInURL", true, "TRUE", "TRUE", true, true},
      {"Radio_EOrders_SEO_RedirectNonWWW", "EOrders_SEO_RedirectNonWWW", 2, "2", "0", 0, true},
      {"GroupBox_EOrders_SEO_AutoH1OnHomepage", "EOrders_SEO_AutoH1OnHomepage", false, "FALSE", "FALSE", false, true},
      {"GroupBox_EOrders_SEO_RobotsTxtCreate", "EOrders_SEO_RobotsTxtCreate", false, "FALSE", "FALSE", false, true},
      {"CheckBox_EOrders_SEO_RobotsTxtAllCrawlers", "EOrders_SEO_RobotsTxtAllCrawlers", false, "FALSE", "FALSE", false,
       true},
      {"CheckBox_EOrders_SEO_RobotsTxtSitemap", "EOrders_SEO_RobotsTxtSitemap", false, "FALSE", "FALSE", false, true},
      {"Memo_EOrders_SEO_RobotsTxtExtension", "EOrders_SEO_RobotsTxtExtension",
       QStringLiteral("Disallow: /cart\nDisallow: /account\nCrawl-delay: 5"),
       "Disallow: /cart~~BR_BR~~Disallow: /account~~BR_BR~~Crawl-delay: 5", "User-agent: Bingbot~~BR_BR~~Allow: /",
       QStringLiteral("User-agent: Bingbot\nAllow: /"), true},
      {"GroupBox_EOrders_Stat_GoogleTagManager", "EOrders_Stat_GoogleTagManager", true, "TRUE", "TRUE", true, true},
      {"Edit_EOrders_Stat_GoogleTagManager_ID", "EOrders_Stat_GoogleTagManager_ID", QStringLiteral("GTM-AB12CD"),
       "GTM-AB12CD", "GTM-ZZ99", QStringLiteral("GTM-ZZ99"), true},
      {"CheckBox_EOrders_SEO_GTM_GA4", "EOrders_SEO_GTM_GA4", true, "TRUE", "TRUE", true, true},
      {"GroupBox_EOrders_RemarketingVariables", "EOrders_RemarketingVariables", true, "TRUE", "TRUE", true, true},
      {"GroupBox_EOrders_SEO_Htaccess", "EOrders_SEO_Htaccess", true, "TRUE", "TRUE", true, true},
      {"Memo_EOrders_SEO_HtaccessFront", "EOrders_SEO_HtaccessFront", QStringLiteral("RewriteEngine On"),
       "RewriteEngine On", "# voor~~BR_BR~~Options -Indexes", QStringLiteral("# voor\nOptions -Indexes"), true},
      {"Memo_EOrders_SEO_HtaccessRear", "EOrders_SEO_HtaccessRear", QStringLiteral("# einde\n"), "# einde~~BR_BR~~",
       "# achter", QStringLiteral("# achter"), true},
      // WooCommerce
      {"CheckBox_WShop_WooCom_Connect", "WShop_WooCom_Connect", true, "TRUE", "TRUE", true, true},
      {"Edit_WShop_WooCom_ShopURL", "WShop_WooCom_ShopURL", QStringLiteral("https://woo.voorbeeld.nl"),
       "https://woo.voorbeeld.nl", "https://shop.be", QStringLiteral("https://shop.be"), true},
  };
  return bindingen;
}

// Every window test runs on this fixture, once for each engine. The base class supplies the
// administration and the scope that answers and records dialogs; what is added here is access to
// the database, lookup of controls and the choice of a shop.
class WebBestellenPaginas : public test::TVensterAdministratieOpEngine {
 protected:
  // The shop choice must be undone before the rest is torn down. The shared pointer refers to a
  // member of this fixture and would dangle after the test, and a later test would open its window
  // on the wrong shop.
  void TearDown() override {
    ShopSluiten();
    test::TVensterAdministratieOpEngine::TearDown();
  }
  // Direct access to the administration's database, used to put values in place behind the
  // window's back and to check what an accept really wrote.
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // A missing control is recorded as a failure but does not stop the test, so one run reports
  // every missing name. The result can therefore be null, and callers test it before use.
  QWidget* Control(TInstellingenDialoog& dlg, const char* naam) {
    auto* w = dlg.findChild<QWidget*>(QString::fromLatin1(naam));
    EXPECT_NE(w, nullptr) << naam;
    return w;
  }
  // The content wizard open on a shop: the window edits that shop.
  void ShopKiezen(const QString& nummer, const QString& naam) {
    // The window takes no shop as an argument; it finds the choice through these shared variables.
    // The pointer, number and name belong together, and they must be set before the window's
    // FormShow, which picks them up.
    WizardCatalogusDialoog = &wizard_;
    WizardCatalogus_GekozenShopNummer = nummer;
    WizardCatalogus_GekozenShopNaam = naam;
  }
  void ShopSluiten() {
    // Clears all three values, which stands for the base administration. Calling it twice does no
    // harm, so a test may close the shop itself and TearDown can still do it again.
    WizardCatalogusDialoog = nullptr;
    WizardCatalogus_GekozenShopNummer.clear();
    WizardCatalogus_GekozenShopNaam.clear();
  }
  // Only stands in for the open wizard and is never shown. As a member it lives as long as the
  // test, so the shared pointer stays valid while windows are open.
  QDialog wizard_;
};

// All controls are set first and accepted in one go, so two bindings that write to the same key,
// or a control that changes another one, show up as a wrong stored text.
TEST_P(WebBestellenPaginas, EveryControlIsWrittenUnderItsKeyAndShowsAgainAfterReopening) {
  {
    // The inner block destroys the first window before the second is made, so nothing can be
    // carried over through its controls.
    TInstellingenDialoog dlg;
    dlg.InstellingenLaden(false);
    for (const rBinding& b : Bindingen())
      if (QWidget* w = Control(dlg, b.control))
        test::ControlZetten(w, b.gezet);
    ASSERT_TRUE(dlg.InstellingenToepassen());
    for (const rBinding& b : Bindingen())
      EXPECT_EQ(Tekst(Opgeslagen(Db(), QString::fromLatin1(b.sleutel))), QString::fromUtf8(b.bewaard)) << b.control;
    // Accepting valid values must not bring up any message.
    EXPECT_TRUE(scope->Dialogs().isEmpty());
  }
  // Another window (a later run) shows what was accepted.
  InstellingenCacheWissen();
  // With the settings cache emptied, this window has to get its values from the database and not
  // from what the first one left in memory.
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  for (const rBinding& b : Bindingen()) {
    QWidget* w = Control(dlg, b.control);
    if (!w)
      continue;
    // A QVariant holding a number does not equal one holding the same digits as text, so the
    // expected value is brought to the type the control returns. The present rows already have the
    // right type; the conversion matters for a row that gives, say, a number for a line edit.
    QVariant verwacht = b.gezet;
    if (qobject_cast<QLineEdit*>(w))
      verwacht = verwacht.toString();
    if (qobject_cast<TRadioGroup*>(w) || qobject_cast<QComboBox*>(w))
      verwacht = verwacht.toInt();
    EXPECT_EQ(test::ControlLezen(w), verwacht) << b.control;
  }
}

// This runs the opposite way from the round trip: the text is in the database before the window
// exists. Accepting without a change then catches a control that rewrites its value on the way,
// for instance a memo losing a line or 12.25 being rounded.
TEST_P(WebBestellenPaginas, EveryControlShowsWhatIsStoredAndAnUnchangedAcceptKeepsIt) {
  for (const rBinding& b : Bindingen())
    test::InstellingBewaren(Db(), QString::fromLatin1(b.sleutel), QString::fromUtf8(b.gelezen));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  for (const rBinding& b : Bindingen())
    if (QWidget* w = Control(dlg, b.control)) {
      EXPECT_EQ(test::ControlLezen(w), b.getoond) << b.control;
    }
  ASSERT_TRUE(dlg.InstellingenToepassen());
  for (const rBinding& b : Bindingen())
    EXPECT_EQ(Tekst(Opgeslagen(Db(), QString::fromLatin1(b.sleutel))), QString::fromUtf8(b.gelezen)) << b.control;
}

// No setting is stored beforehand, so each value shown is the fallback used while loading.
TEST_P(WebBestellenPaginas, ANewAdministrationShowsTheDefaults) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  // The values are compared with what the control returns, so the types matter here too: text for
  // line edits, a double for the amount and an index for radio groups.
  const struct {
    const char* control;
    QVariant waarde;
  } standaard[] = {
      {"CheckBox_WShop_ShowPictureInOrderProcess", true},
      {"Edit_WShop_OrderProc_MinOrderAmount", 0.0},
      {"Edit_EOrders_DeliveryDate_From", QStringLiteral("1")},
      {"Edit_EOrders_DeliveryDate_Till", QStringLiteral("60")},
      {"Edit_EOrders_DeliveryDate_SwitchHour", QStringLiteral("24")},
      {"CheckBox_EOrders_DeliveryDaysSa", true},
      {"CheckBox_EOrders_DeliveryDaysSu", false},
      {"CheckBox_EOrders_PrcessingDaysFr", true},
      {"GroupBox_WShop_WebOrder_PaymentVisible", true},
      {"GroupBox_ikWShop_WebOrder_DeliveryVisible", true},
      {"Radio_WShop_B2B", 0},
      {"Radio_WShop_WebMailProtocol", 0},
      {"Edit_WShop_WebMailSMTPPort", QStringLiteral("25")},
      {"Radio_EOrders_SEO_RedirectNonWWW", 1},
      {"GroupBox_EOrders_SEO_AutoH1OnHomepage", true},
      {"GroupBox_EOrders_SEO_RobotsTxtCreate", true},
      {"CheckBox_EOrders_SEO_RobotsTxtAllCrawlers", true},
      {"CheckBox_EOrders_SEO_RobotsTxtSitemap", true},
      {"GroupBox_EOrders_SEO_Htaccess", false},
  };
  for (const auto& s : standaard)
    if (QWidget* w = Control(dlg, s.control)) {
      EXPECT_EQ(test::ControlLezen(w), s.waarde) << s.control;
    }
  auto* minimum = test::VensterControl<QDoubleSpinBox>(dlg, "Edit_WShop_OrderProc_MinOrderAmount");
  // The number is checked above; this checks its text, which must be "0" and not padded to "0.00".
  EXPECT_EQ(minimum->text(), QStringLiteral("0"));
  // The combos are checked by the text the user sees, which also proves that their lists were
  // filled before the selection was set.
  EXPECT_EQ(test::VensterControl<QComboBox>(dlg, "_Combo_EOrders_DeliveryDate_CalendarLang")->currentText(),
            QStringLiteral("Zoals geselecteerde in webwinkel"));
  EXPECT_EQ(test::VensterControl<QComboBox>(dlg, "_Combo_WShop_WebMailSMTPEncryp")->currentText(),
            QStringLiteral("Geen"));
}

// The fallbacks written here are the same values a new administration shows: 1, 60, 24 and 25.
// Text that is not a number is replaced when accepting and does not block the accept.
TEST_P(WebBestellenPaginas, NumbersThatAreNoNumberSaveTheirFallbackAndProtocolFiveSavesPhpMail) {
  test::InstellingBewaren(Db(), "WShop_WebMailProtocol", "5");
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* protocol = test::VensterControl<TRadioGroup>(dlg, "Radio_WShop_WebMailProtocol");
  // Showing 0 does not change the database yet. Only the accept below turns the stored 5 into "0",
  // even though nobody touched the buttons.
  EXPECT_EQ(protocol->ItemIndex(), 0) << "5 shows PHP mail";
  const struct {
    const char* control;
    const char* sleutel;
    const char* getypt;
    const char* bewaard;
  } gevallen[] = {
      {"Edit_EOrders_DeliveryDate_From", "EOrders_DeliveryDate_From", "x", "1"},
      {"Edit_EOrders_DeliveryDate_Till", "EOrders_DeliveryDate_Till", "", "60"},
      {"Edit_EOrders_DeliveryDate_SwitchHour", "EOrders_DeliveryDate_SwitchHour", "abc", "24"},
      {"Edit_WShop_WebMailSMTPPort", "WShop_WebMailSMTPPort", "poort", "25"},
  };
  for (const auto& g : gevallen)
    test::VensterControl<QLineEdit>(dlg, g.control)->setText(QString::fromLatin1(g.getypt));
  // Applying does not close the window, which is why the same window can be changed, applied and
  // loaded again further down.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  for (const auto& g : gevallen)
    EXPECT_EQ(Tekst(Opgeslagen(Db(), QString::fromLatin1(g.sleutel))), QString::fromLatin1(g.bewaard)) << g.control;
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_WebMailProtocol")), QStringLiteral("0"));

  // A switch hour beyond the day is kept as typed: the shop decides.
  test::VensterControl<QLineEdit>(dlg, "Edit_EOrders_DeliveryDate_SwitchHour")->setText(QStringLiteral("25"));
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "EOrders_DeliveryDate_SwitchHour")), QStringLiteral("25"));
  dlg.InstellingenLaden(false);
  EXPECT_EQ(test::VensterControl<QLineEdit>(dlg, "Edit_EOrders_DeliveryDate_SwitchHour")->text(), QStringLiteral("25"));
}

// Covers the whole route of an amount under another locale: typed with a comma, held as a double,
// stored with a dot and shown with a comma again.
TEST_P(WebBestellenPaginas, TheMinimumAmountTypedUnderDutchFormatsIsReadWithItsComma) {
  // This has to come before the window is made, because widgets take over the default locale when
  // they are constructed.
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  // Resets the locale from a destructor, so it also happens when an ASSERT leaves the test early.
  // Without it, the tests that follow would read and show numbers the Dutch way.
  struct rTerug {
    ~rTerug() { QLocale::setDefault(QLocale::c()); }
  } terug;
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* minimum = test::VensterControl<QDoubleSpinBox>(dlg, "Edit_WShop_OrderProc_MinOrderAmount");
  // The spin box's inner line edit is filled directly, because setValue would skip the reading of
  // typed text that is being tested.
  auto* veld = minimum->findChild<QLineEdit*>();
  ASSERT_NE(veld, nullptr);
  veld->setText(QStringLiteral("12,5"));
  // Makes the spin box read its text now, instead of waiting for Enter or for the loss of focus.
  minimum->interpretText();
  EXPECT_DOUBLE_EQ(minimum->value(), 12.5);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  // The stored form does not follow the user's locale, so a workstation with other formats reads
  // the same amount.
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_OrderProc_MinOrderAmount")), QStringLiteral("12.5"));
  dlg.InstellingenLaden(false);
  EXPECT_EQ(minimum->text(), QStringLiteral("12,5"));
  // A dot is no decimal separator here: the amount stays as it was.
  veld->setText(QStringLiteral("99.75"));
  minimum->interpretText();
  EXPECT_DOUBLE_EQ(minimum->value(), 12.5);
}

// The list is followed through several accepts on one window. Each step starts from the rows the
// previous one left, so the row numbers below depend on this order.
TEST_P(WebBestellenPaginas, TheExcludedDatesListLoadsTheDatesAndSavesThemWithoutLeadingZeros) {
  test::InstellingBewaren(Db(), "EOrders_DeliveryDate_Excl", "1-2-2025,abc,05-01-2025,31-2-2025");
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* view = test::VensterControl<TcxGridDBTableView>(dlg, "View_EOrders_DeliveryDate_Excl");
  ASSERT_NE(view->model(), nullptr);
  // Four parts are stored, but "abc" and 31-2-2025 are not dates and get no row.
  EXPECT_EQ(view->model()->rowCount(), 2);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "EOrders_DeliveryDate_Excl")), QStringLiteral("1-2-2025,5-1-2025"));

  // "Nieuw" adds an empty row the user fills; "Verwijderen" takes the current.
  test::VensterControl<QPushButton>(dlg, "Button_UitgeslotenDatum_Nieuw")->click();
  // The column is found by its field name, so a change in the column order does not break the
  // test.
  const int datum = view->ColumnOfField(QStringLiteral("Datum"));
  ASSERT_GE(datum, 0);
  ASSERT_EQ(view->model()->rowCount(), 3);
  // Two dates were loaded, so the new row is the last one, at index 2. Writing through the edit
  // role takes the path an in-place editor would use.
  ASSERT_TRUE(view->model()->setData(view->model()->index(2, datum), QDate(2025, 12, 24), Qt::EditRole));
  test::VensterControl<QPushButton>(dlg, "Button_UitgeslotenDatum_Nieuw")->click();
  ASSERT_TRUE(view->model()->setData(view->model()->index(3, datum), QDate(2026, 1, 1), Qt::EditRole));
  // An empty row is no date.
  test::VensterControl<QPushButton>(dlg, "Button_UitgeslotenDatum_Nieuw")->click();
  // The grid holds five rows at this moment, the last without a date. It is left out when the text
  // is written and needs no clean-up by the user first.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "EOrders_DeliveryDate_Excl")),
            QStringLiteral("1-2-2025,5-1-2025,24-12-2025,1-1-2026"));

  dlg.InstellingenLaden(false);
  // Loading again rebuilds the rows from the stored text, so the empty row is gone and four
  // remain.
  ASSERT_EQ(view->model()->rowCount(), 4);
  // Row 1 holds 5-1-2025. The remove button works on the current row, so that is the date missing
  // from the text below.
  view->setCurrentIndex(view->model()->index(1, datum));
  test::VensterControl<QPushButton>(dlg, "Button_UitgeslotenDatum_Verwijderen")->click();
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "EOrders_DeliveryDate_Excl")), QStringLiteral("1-2-2025,24-12-2025,1-1-2026"));

  // Not accepted: closing drops the change.
  test::VensterControl<QPushButton>(dlg, "Button_UitgeslotenDatum_Verwijderen")->click();
  // Loading again stands in for reopening the window: the removal existed only in the grid, and
  // the three stored dates come back.
  dlg.InstellingenLaden(false);
  EXPECT_EQ(view->model()->rowCount(), 3);
}

// The base values are stored first, and then a shop without rows of its own is opened. That makes
// it possible to see both the fallback to the base value and, after the accept, that the base rows
// were not overwritten.
TEST_P(WebBestellenPaginas, AShopsValuesGoUnderItsKeysAndAShopWithoutItsOwnShowsTheBaseOnes) {
  for (const rBinding& b : Bindingen())
    test::InstellingBewaren(Db(), QString::fromLatin1(b.sleutel), QString::fromUtf8(b.gelezen));
  ShopKiezen(QStringLiteral("3"), QStringLiteral("Outlet"));
  TInstellingenDialoog dlg;
  // FormShow is used here because it takes over the chosen shop before loading. The suffix it sets
  // is the number placed behind each key that belongs to a shop.
  dlg.FormShow();
  EXPECT_EQ(dlg.MultishopSuffix(), QStringLiteral("3"));
  EXPECT_EQ(test::VensterControl<QLabel>(dlg, "Label_EOrders_DeliveryDate_SwitchHour_Shop")->text(),
            QStringLiteral("(Outlet)"));
  for (const rBinding& b : Bindingen()) {
    // Multi-line texts are read from the shop's own row only (the store's rule).
    if (!b.perShop || QByteArray(b.control).startsWith("Memo_"))
      continue;
    if (QWidget* w = Control(dlg, b.control)) {
      EXPECT_EQ(test::ControlLezen(w), b.getoond) << b.control << " shows the base value";
    }
  }
  for (const rBinding& b : Bindingen())
    if (QWidget* w = Control(dlg, b.control))
      test::ControlZetten(w, b.gezet);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  for (const rBinding& b : Bindingen()) {
    const QString sleutel = QString::fromLatin1(b.sleutel);
    // Both keys are checked in either case. A value written to the wrong key would otherwise go
    // unnoticed, because a shop without its own row falls back to the base one.
    if (b.perShop) {
      EXPECT_EQ(Tekst(Opgeslagen(Db(), sleutel + "3")), QString::fromUtf8(b.bewaard)) << b.control;
      EXPECT_EQ(Tekst(Opgeslagen(Db(), sleutel)), QString::fromUtf8(b.gelezen)) << b.control << " base untouched";
    } else {
      EXPECT_EQ(Tekst(Opgeslagen(Db(), sleutel)), QString::fromUtf8(b.bewaard)) << b.control;
      // A setting of the whole administration must not leave a row with a shop number, even when
      // it was changed while a shop was open.
      EXPECT_EQ(Opgeslagen(Db(), sleutel + "3"), std::nullopt) << b.control;
    }
  }
  dlg.reject();

  // The base administration again: its own values.
  ShopSluiten();
  // The same window object is shown again, so the shop must be determined at each FormShow and not
  // once at construction.
  dlg.FormShow();
  EXPECT_EQ(test::VensterControl<QLabel>(dlg, "Label_EOrders_DeliveryDate_SwitchHour_Shop")->text(),
            QStringLiteral("(Basisadministratie)"));
  EXPECT_EQ(test::VensterControl<QCheckBox>(dlg, "CheckBox_WShop_Mail_UnitPrice")->isChecked(), true);
  // This line and the switch hour below tell base from shop: the shop now has 2 and 25, while the
  // base still has 0 and 16.
  EXPECT_EQ(test::VensterControl<TRadioGroup>(dlg, "Radio_EOrders_SEO_RedirectNonWWW")->ItemIndex(), 0);
  EXPECT_EQ(test::VensterControl<QLineEdit>(dlg, "Edit_EOrders_DeliveryDate_SwitchHour")->text(), QStringLiteral("16"));
  dlg.reject();
}

// The secrets of the pages: the password is the administration's, the
// WooCommerce keys the shop's.
struct rGeheim {
  // These controls are kept out of the general table because they never show their value, so
  // reading them back would prove nothing.
  const char* control;
  const char* sleutel;
  // Works as in the general table: when true, the key carries the shop's number.
  bool perShop;
};
constexpr rGeheim kGeheimen[] = {
    {"Edit_WShop_WebMailSMTPPassword", "WShop_WebMailSMTPPassword", false},
    {"Edit_WShop_WooCom_ConsumerKey", "WShop_WooCom_ConsumerKey", true},
    {"Edit_WShop_WooCom_ConsumerSecret", "WShop_WooCom_ConsumerSecret", true},
};

// Follows three kinds of change to a secret: left alone, typed and cleared. An empty field alone
// cannot tell these apart, so the control has to keep its own state beside the text.
TEST_P(WebBestellenPaginas, SecretsAreNeverShownKeptWhenUntouchedStoredProtectedWhenTypedAndEmptiedWhenCleared) {
  ShopKiezen(QStringLiteral("2"), QStringLiteral("Groothandel"));
  // An older version kept them plain.
  for (const rGeheim& g : kGeheimen)
    test::InstellingBewaren(Db(), QString::fromLatin1(g.sleutel) + (g.perShop ? "2" : ""),
                            QStringLiteral("oud-geheim-1"));
  TInstellingenDialoog dlg;
  dlg.FormShow();
  for (const rGeheim& g : kGeheimen) {
    auto* veld = test::VensterControl<TGeheimEdit>(dlg, g.control);
    EXPECT_TRUE(veld->text().isEmpty()) << g.control;
    // The field is empty although a secret is stored; Ingesteld is how the window can still tell
    // the user that there is one.
    EXPECT_TRUE(veld->Ingesteld()) << g.control;
    EXPECT_EQ(veld->echoMode(), QLineEdit::Password) << g.control;
  }
  // Untouched: kept, and protected now.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  for (const rGeheim& g : kGeheimen) {
    const QString sleutel = QString::fromLatin1(g.sleutel) + (g.perShop ? "2" : "");
    // A missing row would read as "(none)" and fail the check for protection, so these checks also
    // prove that the row is still there.
    const QString opgeslagen = Tekst(Opgeslagen(Db(), sleutel));
    EXPECT_TRUE(IsBeschermd(opgeslagen)) << g.control;
    EXPECT_FALSE(opgeslagen.contains(QStringLiteral("oud-geheim-1"))) << g.control;
  }
  InstellingenCacheWissen();
  // The reading functions return the plain secret again. The cache was emptied first, so this
  // value really went through its stored, protected form.
  EXPECT_EQ(GetWShop_WebMailSMTPPassword(), QStringLiteral("oud-geheim-1"));
  EXPECT_EQ(InstellingNrOphalenTekst(tInstellingNr::WShop_WooCom_ConsumerKey, "2", QString()),
            QStringLiteral("oud-geheim-1"));

  // Typed: the new secret, protected; the base key of a shop's secret untouched.
  dlg.InstellingenLaden(false);
  auto* wachtwoord = test::VensterControl<TGeheimEdit>(dlg, "Edit_WShop_WebMailSMTPPassword");
  auto* key = test::VensterControl<TGeheimEdit>(dlg, "Edit_WShop_WooCom_ConsumerKey");
  auto* secret = test::VensterControl<TGeheimEdit>(dlg, "Edit_WShop_WooCom_ConsumerSecret");
  wachtwoord->setText(QStringLiteral("nieuw-wachtwoord"));
  // QLineEdit sends textEdited only for input by the user, not for setText. The test sends the
  // signal itself so that the field counts as typed in.
  emit wachtwoord->textEdited(wachtwoord->text());
  key->setText(QStringLiteral("ck_1234"));
  emit key->textEdited(key->text());
  // Clearing is an explicit action. Leaving the field empty, as in the first accept, means that
  // the stored secret is kept.
  secret->Wissen();
  ASSERT_TRUE(dlg.InstellingenToepassen());
  InstellingenCacheWissen();
  EXPECT_EQ(GetWShop_WebMailSMTPPassword(), QStringLiteral("nieuw-wachtwoord"));
  EXPECT_EQ(InstellingNrOphalenTekst(tInstellingNr::WShop_WooCom_ConsumerKey, "2", QString()),
            QStringLiteral("ck_1234"));
  EXPECT_TRUE(IsBeschermd(Tekst(Opgeslagen(Db(), "WShop_WooCom_ConsumerKey2"))));
  EXPECT_FALSE(Tekst(Opgeslagen(Db(), "WShop_WebMailSMTPPassword")).contains(QStringLiteral("nieuw")));
  // A cleared secret keeps its row with an empty text; the row is not deleted.
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_WooCom_ConsumerSecret2")), QString());
  // The shop's key was saved under its own number only, and no base row was created along the way.
  EXPECT_EQ(Opgeslagen(Db(), "WShop_WooCom_ConsumerKey"), std::nullopt);
  // The window shows none of it.
  dlg.InstellingenLaden(false);
  for (const rGeheim& g : kGeheimen)
    EXPECT_TRUE(test::VensterControl<TGeheimEdit>(dlg, g.control)->text().isEmpty()) << g.control;
  // After clearing, the field no longer reports a stored secret, although its text is just as
  // empty as that of the other two.
  EXPECT_FALSE(test::VensterControl<TGeheimEdit>(dlg, "Edit_WShop_WooCom_ConsumerSecret")->Ingesteld());
  dlg.reject();
}

// --- banners ---------------------------------------------------------------------------------

// A picture file written by the test.
QString Plaatje(const QString& pad, const QSize& maat, const char* formaat) {
  // The picture has a single colour, so its size and file format are what make one file differ
  // from another in these tests. The path is returned so that it can be used at once in a file
  // dialog answer.
  QImage beeld(maat, QImage::Format_RGB32);
  beeld.fill(Qt::darkGreen);
  EXPECT_TRUE(beeld.save(pad, formaat)) << pad.toStdString();
  return pad;
}

QByteArray Inhoud(const QString& pad) {
  // A file that cannot be opened reads as empty. Two unreadable files would thus compare equal, so
  // a comparison means something only when the source file was written, which Plaatje checks.
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool HeeftPlaatje(QLabel* label) {
  // A label without a picture returns a null pixmap, which is also what remains when a file could
  // not be loaded.
  return !label->pixmap().isNull();
}

// One banner goes through its whole life: added, replaced, replaced under the same name, a failed
// copy, a cancelled choice and removal. After each step the setting, the file in the folder and
// the picture shown must agree.
TEST_P(WebBestellenPaginas, ABannerIsCopiedIntoItsFolderWrittenAtOnceAndReplacedSafely) {
  // The chosen pictures lie outside the administration, so copying into the banner folder can be
  // told apart from merely pointing at the original.
  QTemporaryDir buiten;
  ASSERT_TRUE(buiten.isValid());
  const QString png = Plaatje(buiten.filePath("betalen.png"), {120, 40}, "PNG");
  const QString jpg = Plaatje(buiten.filePath("betalen-nieuw.jpg"), {90, 30}, "JPEG");
  const QString map = GeefMapPicturesPaymentbanner();
  ASSERT_FALSE(map.isEmpty());

  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* beeld = test::VensterControl<QLabel>(dlg, "Image_PaymentBanner");
  auto* toevoegen = test::VensterControl<QPushButton>(dlg, "Button_PaymentBanner_Toevoegen");
  auto* weg = test::VensterControl<QPushButton>(dlg, "Button_PaymentBanner_Verwijderen");
  EXPECT_FALSE(HeeftPlaatje(beeld));

  // The answer has to be ready before the click, because the file dialog is opened and handled
  // within it.
  scope->AnswerFileDialog({png});
  toevoegen->click();
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_TRUE(scope->FileDialogs().first().nameFilters.join(' ').contains(QStringLiteral("*.png")));
  // Only the file name is stored, without its folder; the path is put together again when the
  // banner is shown.
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QStringLiteral("betalen.png"));
  EXPECT_EQ(Inhoud(map + "/betalen.png"), Inhoud(png));
  EXPECT_TRUE(HeeftPlaatje(beeld));

  // Written at once: cancelling the window keeps it.
  dlg.reject();
  // Loading again reads the setting back, so the picture seen below comes from the stored name and
  // not from the earlier click.
  dlg.InstellingenLaden(false);
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QStringLiteral("betalen.png"));
  EXPECT_TRUE(HeeftPlaatje(beeld));

  // Replacing: the new file is there before the old one goes.
  scope->AnswerFileDialog({jpg});
  toevoegen->click();
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QStringLiteral("betalen-nieuw.jpg"));
  // The banner now has another name, so the old file would otherwise stay behind without any
  // setting that refers to it.
  EXPECT_FALSE(QFileInfo::exists(map + "/betalen.png"));
  EXPECT_EQ(Inhoud(map + "/betalen-nieuw.jpg"), Inhoud(jpg));
  EXPECT_TRUE(HeeftPlaatje(beeld));

  // A new picture under the banner's own name replaces the file and keeps it.
  QTemporaryDir ander;
  ASSERT_TRUE(ander.isValid());
  const QString zelfdeNaam = Plaatje(ander.filePath("betalen-nieuw.jpg"), {200, 50}, "JPEG");
  // Guards the test itself: if both files had the same bytes, the content check below would pass
  // without any replacement.
  ASSERT_NE(Inhoud(zelfdeNaam), Inhoud(jpg));
  scope->AnswerFileDialog({zelfdeNaam});
  toevoegen->click();
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QStringLiteral("betalen-nieuw.jpg"));
  // Old and new share one path here, so removing the old file after the copy would delete the new
  // one. The content shows that the new picture is in place.
  EXPECT_EQ(Inhoud(map + "/betalen-nieuw.jpg"), Inhoud(zelfdeNaam));
  EXPECT_TRUE(HeeftPlaatje(beeld));

  // A chosen file that vanished before the copy: old file and name stay.
  scope->AnswerFileDialog({buiten.filePath("weg.png")});
  // The path was never created, so the copy must fail. The setting may change only after a
  // successful copy, or it would name a file that is not there.
  toevoegen->click();
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QStringLiteral("betalen-nieuw.jpg"));
  EXPECT_TRUE(QFileInfo::exists(map + "/betalen-nieuw.jpg"));
  EXPECT_TRUE(HeeftPlaatje(beeld));

  // Cancelled: nothing changes.
  scope->CancelFileDialog();
  toevoegen->click();
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QStringLiteral("betalen-nieuw.jpg"));

  // Accepting leaves the banner as the buttons wrote it.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QStringLiteral("betalen-nieuw.jpg"));

  weg->click();
  // Removing empties the setting but keeps its row, as with a cleared secret.
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QString());
  EXPECT_FALSE(QFileInfo::exists(map + "/betalen-nieuw.jpg"));
  EXPECT_FALSE(HeeftPlaatje(beeld));
  EXPECT_TRUE(QFileInfo::exists(jpg)) << "the chosen original stays where it was";
  // This covers every step above, including the failed copy: none of them opened a message window.
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// Both banners use the same kind of buttons, so the test also looks at the payment side: no row,
// no file and no picture may appear there.
TEST_P(WebBestellenPaginas, TheShipmentBannerHasItsOwnFolderAndSetting) {
  QTemporaryDir buiten;
  ASSERT_TRUE(buiten.isValid());
  const QString png = Plaatje(buiten.filePath("bezorgen.png"), {60, 20}, "PNG");
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  scope->AnswerFileDialog({png});
  test::VensterControl<QPushButton>(dlg, "Button_ShipmentBanner_Toevoegen")->click();
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_ShipmentBanner")), QStringLiteral("bezorgen.png"));
  EXPECT_EQ(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner"), std::nullopt);
  EXPECT_TRUE(QFileInfo::exists(GeefMapPicturesShipmentbanner() + "/bezorgen.png"));
  EXPECT_FALSE(QFileInfo::exists(GeefMapPicturesPaymentbanner() + "/bezorgen.png"));
  EXPECT_TRUE(HeeftPlaatje(test::VensterControl<QLabel>(dlg, "Image_ShipmentBanner")));
  EXPECT_FALSE(HeeftPlaatje(test::VensterControl<QLabel>(dlg, "Image_PaymentBanner")));
}

// The four names are tried on one window, and each must leave the label empty. After that,
// replacing and removing are tested with such a name still stored, because both also deal with the
// old file.
TEST_P(WebBestellenPaginas, AMissingOrDamagedBannerShowsNoPictureAndAFolderPartNeverReachesOutside) {
  const QString map = GeefMapPicturesPaymentbanner();
  {
    // The inner block closes the file, so its content is on disk before the window tries to read
    // it.
    QFile kapot(map + "/kapot.png");
    ASSERT_TRUE(kapot.open(QIODevice::WriteOnly));
    // The file starts with the PNG signature but no image follows. It looks like a PNG from its
    // first bytes and fails only when it is decoded.
    kapot.write("\x89PNG\r\n\x1a\n dit is geen plaatje");
  }
  // This is a proper picture, so an empty label for the names that climb out of the folder comes
  // from refusing the name and not from an unreadable file.
  const QString buiten = Plaatje(admin.Folder() + "/geheim.png", {30, 30}, "PNG");
  TInstellingenDialoog dlg;
  auto* beeld = test::VensterControl<QLabel>(dlg, "Image_PaymentBanner");
  for (const char* naam : {"kapot.png", "bestaat-niet.png", "../../geheim.png", "..\\..\\geheim.png"}) {
    test::InstellingBewaren(Db(), "WShop_ShoppingCart_PaymentBanner", QString::fromLatin1(naam));
    dlg.InstellingenLaden(false);
    EXPECT_FALSE(HeeftPlaatje(beeld)) << naam;
  }
  // Replacing a name with a folder part stores the new one and leaves the
  // file outside the folder alone; so does removing it.
  QTemporaryDir gekozen;
  const QString png = Plaatje(gekozen.filePath("goed.png"), {40, 20}, "PNG");
  scope->AnswerFileDialog({png});
  // The name still stored here is the last one of the loop, the form with backslashes. It counts
  // as the old banner, yet its file must not be deleted.
  test::VensterControl<QPushButton>(dlg, "Button_PaymentBanner_Toevoegen")->click();
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QStringLiteral("goed.png"));
  EXPECT_TRUE(QFileInfo::exists(buiten));
  EXPECT_TRUE(HeeftPlaatje(beeld));
  test::InstellingBewaren(Db(), "WShop_ShoppingCart_PaymentBanner", QStringLiteral("../../geheim.png"));
  dlg.InstellingenLaden(false);
  // The setting is emptied although no file may be removed, so the user can always get rid of a
  // name that is refused.
  test::VensterControl<QPushButton>(dlg, "Button_PaymentBanner_Verwijderen")->click();
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QString());
  EXPECT_TRUE(QFileInfo::exists(buiten));
  // The damaged file is still the folder's to remove.
  test::InstellingBewaren(Db(), "WShop_ShoppingCart_PaymentBanner", QStringLiteral("kapot.png"));
  dlg.InstellingenLaden(false);
  // Removal depends on the name and the folder, not on whether the picture can be shown.
  test::VensterControl<QPushButton>(dlg, "Button_PaymentBanner_Verwijderen")->click();
  EXPECT_FALSE(QFileInfo::exists(map + "/kapot.png"));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// Shop and base banners share one folder, so only the key decides whose file it is. Deleting the
// file that happens to be on screen would take the base banner away from all shops that fall back
// to it.
TEST_P(WebBestellenPaginas, AShopsBannerIsItsOwnAndTheBaseBannerItShowsIsNotItsToDelete) {
  const QString map = GeefMapPicturesPaymentbanner();
  Plaatje(map + "/basis.png", {50, 20}, "PNG");
  test::InstellingBewaren(Db(), "WShop_ShoppingCart_PaymentBanner", QStringLiteral("basis.png"));
  ShopKiezen(QStringLiteral("4"), QStringLiteral("Zuid"));
  TInstellingenDialoog dlg;
  dlg.FormShow();
  auto* beeld = test::VensterControl<QLabel>(dlg, "Image_PaymentBanner");
  EXPECT_TRUE(HeeftPlaatje(beeld)) << "a shop without its own shows the base banner";

  QTemporaryDir gekozen;
  const QString png = Plaatje(gekozen.filePath("zuid.png"), {50, 20}, "PNG");
  scope->AnswerFileDialog({png});
  test::VensterControl<QPushButton>(dlg, "Button_PaymentBanner_Toevoegen")->click();
  // The shop had no row of its own, so there is no old file to clear: basis.png was only borrowed
  // for display and stays next to the new zuid.png.
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner4")), QStringLiteral("zuid.png"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner")), QStringLiteral("basis.png"));
  EXPECT_TRUE(QFileInfo::exists(map + "/basis.png"));
  EXPECT_TRUE(QFileInfo::exists(map + "/zuid.png"));

  // Its own banner goes with its file.
  test::VensterControl<QPushButton>(dlg, "Button_PaymentBanner_Verwijderen")->click();
  // Only the row and the file of shop 4 are affected; the base picture is checked again because
  // the removal is the second moment at which it could be lost.
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "WShop_ShoppingCart_PaymentBanner4")), QString());
  EXPECT_FALSE(QFileInfo::exists(map + "/zuid.png"));
  EXPECT_TRUE(QFileInfo::exists(map + "/basis.png"));
  dlg.reject();
}

TEST_P(WebBestellenPaginas, TheFullRoadAcceptsThroughTheButtonAndTheWarningsStandBesideTheirOptions) {
  ShopKiezen(QStringLiteral("5"), QStringLiteral("Noord"));
  // The checks inside the callback would silently be skipped if the window never opened, so this
  // flag is verified afterwards.
  bool gezien = false;
  // Registered before the window is opened, because the call that shows it returns only after the
  // window has been closed. The callback does what the user would do in between.
  scope->AnswerForm(QDialog::Accepted, [&](QDialog& form) {
    // The cast relies on the settings window being the only form opened by the call below.
    auto& dlg = static_cast<TInstellingenDialoog&>(form);
    gezien = true;
    EXPECT_EQ(test::VensterControl<QLabel>(dlg, "Label_EOrders_DeliveryDate_SwitchHour_Shop")->text(),
              QStringLiteral("(Noord)"));
    EXPECT_FALSE(test::VensterControl<QLabel>(dlg, "Label_WShop_LangNotInURL_Waarschuwing")->text().isEmpty());
    EXPECT_FALSE(test::VensterControl<QLabel>(dlg, "Label_EOrders_SEO_Htaccess_Waarschuwing")->text().isEmpty());
    dlg.NodeKiezen(945);
    test::VensterControl<QPlainTextEdit>(dlg, "Memo_EOrders_SEO_RobotsTxtExtension")
        ->setPlainText(QStringLiteral("a\nb\nc"));
    test::VensterControl<QLineEdit>(dlg, "Edit_EOrders_DeliveryDate_SwitchHour")->setText(QStringLiteral("18"));
    // Clicking the real button tests the link between the button and the saving, which the other
    // tests skip by applying directly.
    dlg.Button_Accepteren->click();
  });
  InstellingenDialoogTonen();
  EXPECT_TRUE(gezien);
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "EOrders_SEO_RobotsTxtExtension5")), QStringLiteral("a~~BR_BR~~b~~BR_BR~~c"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "EOrders_DeliveryDate_SwitchHour5")), QStringLiteral("18"));
  // Line breaks have three forms: \n in the memo, ~~BR_BR~~ in the database and \r for code that
  // reads the setting. Text from this function can therefore not be compared with the memo's text
  // as it stands.
  EXPECT_EQ(InstellingNrOphalenMemo(tInstellingNr::EOrders_SEO_RobotsTxtExtension, "5", QString()),
            QStringLiteral("a\rb\rc"));
}

// A key press that a control does not accept travels on to its parents, and a dialog answers Enter
// by clicking its default button. Memos and the grid must therefore handle the key themselves, or
// a line break would save and close the window.
TEST_P(WebBestellenPaginas, EnterInTheMemosAndTheDatesListNeverAccepts) {
  TInstellingenDialoog dlg;
  dlg.show();
  // The key presses below make sense only once the window has finished its preparation, so the
  // test stops here if it has not.
  ASSERT_TRUE(dlg.Voorbereid());
  const auto enter = [](QWidget* w) {
    w->setFocus(Qt::OtherFocusReason);
    QKeyEvent druk(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // The event is delivered directly and handled before the call returns, so the window's state
    // can be checked right after it.
    QApplication::sendEvent(w, &druk);
  };
  dlg.NodeKiezen(945);
  auto* memo = test::VensterControl<QPlainTextEdit>(dlg, "Memo_EOrders_SEO_RobotsTxtExtension");
  enter(memo);
  EXPECT_TRUE(dlg.isVisible());
  // The memo was empty, so a single line break also proves that the key was handled exactly once.
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("\n")) << "Enter is a line break in a memo";
  dlg.NodeKiezen(920);
  enter(test::VensterControl<TcxGridDBTableView>(dlg, "View_EOrders_DeliveryDate_Excl"));
  EXPECT_TRUE(dlg.isVisible());
  // Still being visible is not enough; the result must not have been set to accepted either.
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  dlg.reject();
  // The line break was in the memo when the window was cancelled, and nothing of it may have been
  // stored.
  EXPECT_EQ(Opgeslagen(Db(), "EOrders_SEO_RobotsTxtExtension"), std::nullopt);
}

// Runs each window test once on SQLite and once on PostgreSQL, with the engine in the test's name.
// The plain rules above use TEST and run a single time, as they need no database.
INSTANTIATE_TEST_SUITE_P(Engines, WebBestellenPaginas, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
