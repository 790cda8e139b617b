// The web shop's pages of articles and prices, of search, and the customer
// login on the real settings window, store and settings table of both
// engines: every control goes to its key and comes back, a shop's values go
// under its keys, the login choice and throttling switch what they govern,
// the guests' choice is four switches, numbers typed as text take their
// fallbacks, and the engine, the framework and the base administration decide
// what is shown.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <optional>

#include "data/administrations/U_Archief.h"
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Mappen.h"
#include "shell/instellingen_test_controls.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/settings/U_InstellingenBinding.h"
#include "shell/settings/U_InstellingenWebArtikelen.h"
#include "shell/shell_test_helpers.h"
#include "shopconfig/U_WinkelVensters.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// --- the plain rules, without the window ----------------------------------------------------

TEST(InstellingenWebArtikelenRegels, TheLaterStoredGuestSwitchIsTheChoiceShown) {
  struct rGeval {
    TGastSchakelaars schakelaars;
    int keuze;
  };
  // The answer is the highest switch that is on, wherever the others stand: {true, false, false,
  // true} gives 3 and {true, true, false, false} gives 1. With all four off the answer is -1, no
  // option chosen.
  const rGeval gevallen[] = {
      {{false, false, false, false}, -1}, {{true, false, false, false}, 0}, {{false, true, false, false}, 1},
      {{false, false, true, false}, 2},   {{false, false, false, true}, 3}, {{true, false, false, true}, 3},
      {{true, true, false, false}, 1},    {{false, true, true, false}, 2},  {{true, true, true, true}, 3},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(GastenKeuzeUitSchakelaars(g.schakelaars), g.keuze)
        << g.schakelaars[0] << g.schakelaars[1] << g.schakelaars[2] << g.schakelaars[3];
}

TEST(InstellingenWebArtikelenRegels, AChosenGuestOptionTurnsTheOthersOff) {
  struct rGeval {
    int keuze;
    TGastSchakelaars schakelaars;
  };
  // A choice outside 0 to 3 switches everything off instead of failing, which covers -1, no option
  // chosen, as well as 4.
  const rGeval gevallen[] = {
      {0, {true, false, false, false}}, {1, {false, true, false, false}},   {2, {false, false, true, false}},
      {3, {false, false, false, true}}, {-1, {false, false, false, false}}, {4, {false, false, false, false}},
  };
  for (const rGeval& g : gevallen) {
    EXPECT_EQ(GastenSchakelaarsUitKeuze(g.keuze), g.schakelaars) << g.keuze;
    // The way back works for real options only: 4 turns into four switches that are off, and these
    // read as -1.
    if (g.keuze >= 0 && g.keuze < kGastOpties) {
      EXPECT_EQ(GastenKeuzeUitSchakelaars(GastenSchakelaarsUitKeuze(g.keuze)), g.keuze) << "round trip " << g.keuze;
    }
  }
}

TEST(InstellingenWebArtikelenRegels, TheLoginChoiceDecidesWhatItGoverns) {
  struct rGeval {
    int keuze;
    rLoginKeuzeRegels regels;  // account options, wish lists, guests' article options, guests' group
  };
  // 0 switches everything off. 1 is the one choice that opens the wish lists, and it closes what
  // concerns guests; 2 and 3 do the reverse and share one set of rules. With -1, nothing chosen,
  // the account options stay on and the other three are off.
  const rGeval gevallen[] = {
      {0, {false, false, false, false}}, {1, {true, true, false, false}},   {2, {true, false, true, true}},
      {3, {true, false, true, true}},    {-1, {true, false, false, false}},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(LoginKeuzeRegels(g.keuze), g.regels) << g.keuze;
}

TEST(InstellingenWebArtikelenRegels, NumbersTypedAsTextTakeTheirFallbacks) {
  struct rGeval {
    const char* tekst;
    int terugval;
    int opgeslagen;
  };
  // The fallback is for text that is no whole number, not for low values: "0" stays 0 and "-2"
  // stays -2. Spaces around a number are ignored, so " 8 " gives 8, while "3,5" is refused as a
  // whole and gives 1, not 3. An empty field counts as no number.
  const rGeval gevallen[] = {
      {"0", kTerugvalInlogPogingen, 0},      {"", kTerugvalInlogPogingen, 1},
      {"abc", kTerugvalInlogPogingen, 1},    {" 8 ", kTerugvalInlogPogingen, 8},
      {"3,5", kTerugvalInlogInterval, 1},    {"30", kTerugvalInlogInterval, 30},
      {"x", kTerugvalBestelgeschiedenis, 5}, {"", kTerugvalBestelgeschiedenis, 5},
      {"0", kTerugvalBestelgeschiedenis, 0}, {"-2", kTerugvalBestelgeschiedenis, -2},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(GetalTekstNaarInt(QString::fromLatin1(g.tekst), g.terugval), g.opgeslagen) << g.tekst;
  // The spotlight's count is kept as typed; a stored text that is no number
  // shows the default.
  EXPECT_EQ(AantalTekstLezen(QStringLiteral("abc"), kStandaardSpotlightAantal), 6);
  EXPECT_EQ(AantalTekstLezen(QStringLiteral("12"), kStandaardSpotlightAantal), 12);
}

// --- the window -------------------------------------------------------------------------------

std::optional<QString> Opgeslagen(TDbConnection& db, const QString& sleutel) {
  return test::OpgeslagenInstelling(db, sleutel);
}

// Turns a missing key into the text "(none)", so one comparison can tell an absent key from one
// stored as an empty text, and a failure prints readably.
QString Tekst(const std::optional<QString>& v) {
  return v ? *v : QStringLiteral("(none)");
}

void Weg(TDbConnection& db, const QString& sleutel) {
  // This deletes the row without going through the settings code, so the cache has to be emptied
  // too; otherwise a later read could still return the removed value. The quotes are there because
  // key is an SQL keyword.
  db.Execute(QStringLiteral("DELETE FROM settings WHERE \"key\" = ?"), {sleutel});
  InstellingenCacheWissen();
}

// Every bound control of the three pages: the value set (each away from its
// default), the key and the text stored for it.
struct rBinding {
  const char* control;
  const char* sleutel;
  // The type has to suit the control: an int for radio groups, lists and spin boxes, a bool for
  // tick boxes, a QString for edit fields. The same value is later compared with what ControlLezen
  // gives back from a second window.
  QVariant gezet;
  const char* bewaard;
};
const QList<rBinding>& Bindingen() {
  // Built at the first call and shared by the runs on both engines. The guests' choice is the odd
  // row: its option 2 is not stored as a number but as TRUE under the third of four switch keys,
  // and the test that walks the list checks the other three by itself.
  static const QList<rBinding> b{
      // Articles, prices and ordering.
      {"Radio_WShop_Art_DoublePriceDisplay", "WShop_Art_DoublePriceDisplay", 2, "2"},
      {"CheckBox_WShop_Art_DisplayArtCode2", "WShop_Art_DisplayArtCode2", true, "TRUE"},
      {"Radio_EOrders_Art_OrderFromArticlegroupPage", "EOrders_Art_OrderFromArticlegroupPage", 2, "2"},
      {"Radio_EOrders_Art_OrderFromPromotionList", "EOrders_Art_OrderFromPromotionList", 1, "1"},
      {"Radio_EOrders_Art_OrderFromAttentionList", "EOrders_Art_OrderFromAttentionList", 2, "2"},
      {"CheckBox_WShop_ArtPag_AttentionDisplay_ShowPrice", "WShop_ArtPag_AttentionDisplay_ShowPrice", false, "FALSE"},
      {"Edit_WShop_Home_AttentionArtsInSpotlight", "WShop_Home_AttentionArtsInSpotlight", QStringLiteral("9"), "9"},
      {"Spin_WShop_ArtPag_ArtsOnPage", "WShop_ArtPag_ArtsOnPage", 48, "48"},
      {"Combo_EOrders_ArticleSort", "EOrders_ArticleSort", 3, "3"},
      {"Radio_WShop_ArtList_DefaultDisplay", "WShop_ArtList_DefaultDisplay", 1, "1"},
      {"CheckBox_WShop_ArtList_SwitchDisplay", "WShop_ArtList_SwitchDisplay", true, "TRUE"},
      {"Radio_WShop_ArtPag_ShowDescription", "WShop_ArtPag_ShowDescription", 1, "1"},
      {"Radio_WShop_ListPag_ShowSubgroups", "WShop_ListPag_ShowSubgroups", 1, "1"},
      {"CheckBox_EOrders_Art_ShowStockInArtlist", "EOrders_Art_ShowStockInArtlist", true, "TRUE"},
      {"CheckBox_EOrders_Search_NotAvailableAtBottom", "EOrders_Search_NotAvailableAtBottom", true, "TRUE"},
      {"Radio_EOrders_Art_VariantsDisplay", "EOrders_Art_VariantsDisplay", 1, "1"},
      {"CheckBox_EOrders_SortOnUnit", "EOrders_SortOnUnit", true, "TRUE"},
      {"CheckBox_EOrders_UseArticletags", "EOrders_UseArticletags", false, "FALSE"},
      {"CheckBox_EOrders_UsePicturebiblio", "EOrders_UsePicturebiblio", true, "TRUE"},
      // Search.
      {"CheckBox_EOrders_InternalSearch", "EOrders_InternalSearch", true, "TRUE"},
      {"CheckBox_WShop_Searchsuggestions", "WShop_Searchsuggestions", true, "TRUE"},
      {"GroupBox_EOrders_FilterAttributes", "EOrders_FilterAttributes", false, "FALSE"},
      {"CheckBox_EOrders_Search_Filter_IncludeArticlgroups", "EOrders_Search_Filter_IncludeArticlgroups", false,
       "FALSE"},
      {"CheckBox_EOrders_Search_BrandAsAttribute", "EOrders_Search_BrandAsAttribute", true, "TRUE"},
      {"CheckBox_WShop_Search_SearchEngineKeywords", "WShop_Search_SearchEngineKeywords", true, "TRUE"},
      {"CheckBox_WShop_Search_VariantVisibilityOptions", "WShop_Search_VariantVisibilityOptions", false, "FALSE"},
      {"CheckBox_WShop_Search_VariantStdVisible", "WShop_Search_VariantStdVisible", true, "TRUE"},
      // Customer login and the order form.
      {"Radio_EOrders_Login_Type", "EOrders_Login_Type", 3, "3"},
      {"CheckBox_EOrders_Login_Orderhistory", "EOrders_Login_Orderhistory", true, "TRUE"},
      {"CheckBox_EOrders_Order_Status", "EOrders_Order_Status", true, "TRUE"},
      {"CheckBox_EOrders_Order_PublicWishlist", "EOrders_Order_PublicWishlist", true, "TRUE"},
      {"CheckBox_EOrders_SaveShoppingCart", "EOrders_SaveShoppingCart", false, "FALSE"},
      {"CheckBox_EOrders_LoginWithEmail", "EOrders_LoginWithEmail", true, "TRUE"},
      {"CheckBox_EOrders_Order_IgnoreOnlineAccountEdits", "EOrders_Order_IgnoreOnlineAccountEdits", true, "TRUE"},
      {"Radio_WShop_OrderProc_Guest", "EOrders_Order_NoArticlesIfNotLoggedIn", 2, "TRUE"},
      {"CheckBox_WShop_OrderProc_Login_Throttling", "WShop_OrderProc_Login_Throttling", false, "FALSE"},
      {"Edit_WShop_OrderProc_Login_Throttling_MaxAttempts", "WShop_OrderProc_Login_Throttling_MaxAttempts",
       QStringLiteral("7"), "7"},
      {"Edit_WShop_OrderProc_Login_Throttling_Interval", "WShop_OrderProc_Login_Throttling_Interval",
       QStringLiteral("15"), "15"},
      {"CheckBox_WShop_OrderProc_Login_PassResetNonExAcc_ShowError",
       "WShop_OrderProc_Login_PassResetNonExAcc_ShowError", true, "TRUE"},
      {"CheckBox_WShop_OrderProc_Login_PassResetNonExAcc_SendRegMail",
       "WShop_OrderProc_Login_PassResetNonExAcc_SendRegMail", true, "TRUE"},
      {"CheckBox_EOrders_Check_FirstName", "EOrders_Check_FirstName", true, "TRUE"},
      {"CheckBox_EOrders_Check_Name", "EOrders_Check_Name", true, "TRUE"},
      {"CheckBox_EOrders_Check_StreetNr", "EOrders_Check_StreetNr", true, "TRUE"},
      {"CheckBox_EOrders_Check_CompanyName", "EOrders_Check_CompanyName", true, "TRUE"},
      {"CheckBox_EOrders_Check_Postalcode", "EOrders_Check_Postalcode", true, "TRUE"},
      {"CheckBox_EOrders_Check_City", "EOrders_Check_City", true, "TRUE"},
      {"CheckBox_EOrders_Check_Phone", "EOrders_Check_Phone", true, "TRUE"},
      {"CheckBox_EOrders_Check_Email", "EOrders_Check_Email", true, "TRUE"},
      {"CheckBox_EOrders_Check_PrefillOrderGender", "EOrders_Check_PrefillOrderGender", false, "FALSE"},
      {"CheckBox_EOrders_ExtraField_MobPhone", "EOrders_ExtraField_MobPhone", true, "TRUE"},
      {"CheckBox_EOrders_ExtraField_Birthdate", "EOrders_ExtraField_Birthdate", true, "TRUE"},
      {"CheckBox_EOrders_OrderProc_HideGenderSelection", "EOrders_OrderProc_HideGenderSelection", true, "TRUE"},
      {"CheckBox_EOrders_OrderProc_HideVATnr", "EOrders_OrderProc_HideVATnr", true, "TRUE"},
      {"CheckBox_EOrders_OrderProc_HideRegnr", "EOrders_OrderProc_HideRegnr", true, "TRUE"},
      {"Radio_EOrders_OrderhistorySorting", "EOrders_OrderhistorySorting", 1, "1"},
      {"Edit_EOrders_OrderhistoryMaxShow", "EOrders_OrderhistoryMaxShow", QStringLiteral("12"), "12"},
      {"CheckBox_EOrders_Login_BTWControle", "EOrders_Login_BTWControle", true, "TRUE"},
      {"CheckBox_WShop_FFOnline", "WShop_FFOnline", true, "TRUE"},
      {"CheckBox_EOrders_StdPriceDisplayAsRecom", "EOrders_StdPriceDisplayAsRecom", true, "TRUE"},
      {"CheckBox_EOrders_RegistLoginCustomers", "EOrders_RegistLoginCustomers", true, "TRUE"},
      {"CheckBox_EOrders_EditOnlineOrder", "EOrders_EditOnlineOrder", true, "TRUE"},
      {"CheckBox_EOrders_SaveInvAddressInAccount", "EOrders_SaveInvAddressInAccount", true, "TRUE"},
      {"CheckBox_EOrders_NoAutoOrderMail", "EOrders_NoAutoOrderMail", true, "TRUE"},
      {"CheckBox_EOrders_DelivTermArtInOrderProcess", "EOrders_DelivTermArtInOrderProcess", true, "TRUE"},
      {"CheckBox_EOrders_OnlineOrderReferentie", "EOrders_OnlineOrderReferentie", true, "TRUE"},
  };
  return b;
}

// The window on an administration of either engine.
class InstellingenWebArtikelen : public test::TVensterAdministratieOpEngine {
 protected:
  // The wizard pointer is global and points into this fixture, so it must be cleared before the
  // fixture goes. The framework version is cached outside the fixture as well: removing the file
  // without clearing the cache could hand this test's version to the next one.
  void TearDown() override {
    if (wizardOpen_)
      WizardSluiten();
    QFile::remove(FrameworkBestand());
    FrameworkVersieCacheWissen();
    test::TVensterAdministratieOpEngine::TearDown();
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // Takes the window as an argument, so that a test can look at two windows side by side by the
  // same control names.
  template <class T>
  T* Control(QWidget& venster, const char* naam) {
    return test::VensterControl<T>(venster, QString::fromLatin1(naam));
  }
  // Goes to the stored text through Opgeslagen and not through a settings getter, so the tests see
  // the exact key and spelling that were written, before defaults or fallbacks apply.
  QString Sql(const char* sleutel) { return Tekst(Opgeslagen(Db(), QString::fromLatin1(sleutel))); }

  // The content wizard open on a shop: the window edits that shop.
  void WizardOpShop(const QString& nummer, const QString& naam) {
    // These globals mark the window as editing a shop. The wizard dialog itself is not shown here;
    // its address is enough. The shop's number becomes the suffix of the keys, so "3" turns
    // EOrders_ArticleSort into EOrders_ArticleSort3.
    WizardCatalogusDialoog = &wizard_;
    WizardCatalogus_GekozenShopNummer = nummer;
    WizardCatalogus_GekozenShopNaam = naam;
    wizardOpen_ = true;
  }
  void WizardSluiten() {
    WizardCatalogusDialoog = nullptr;
    WizardCatalogus_GekozenShopNummer.clear();
    WizardCatalogus_GekozenShopNaam.clear();
    wizardOpen_ = false;
  }

  // The version file of the installed shop framework.
  static QString FrameworkBestand() { return GeefMapScriptsCoreBundle() + QStringLiteral("/BrevantoCoreBundle.php"); }
  static void FrameworkVersie(const char* versie) {
    // Writes a small PHP class whose getVersion() returns the given version, at the path where the
    // version is looked up. A version that was read is cached, so the cache is cleared afterwards
    // to make the new file count.
    test::WriteFile(FrameworkBestand(),
                    QByteArray("<?php\nclass BrevantoCoreBundle {\n  public static function getVersion()\n  {\n"
                               "    return '") +
                        versie + "';\n  }\n}\n");
    FrameworkVersieCacheWissen();
  }

 private:
  // A member and not a local, so that the address in the global pointer stays valid for the length
  // of a test.
  QDialog wizard_;
  // Tells TearDown() whether the test left the wizard open; one that closed it itself has nothing
  // to undo.
  bool wizardOpen_ = false;
};

TEST_P(InstellingenWebArtikelen, EveryControlGoesToItsKeyAndComesBackAtTheNextOpening) {
  {
    // The first window lives in a block of its own, so it is gone before the second one loads and
    // cannot lend it any state.
    TInstellingenDialoog dlg;
    dlg.InstellingenLaden(false);
    // Rows are set from top to bottom, and some govern later ones: login choice 3 goes with a
    // disabled wish-list box, unticked throttling with disabled numbers. Those later rows must
    // still be stored, as TRUE, 7 and 15.
    for (const rBinding& b : Bindingen())
      test::ControlZetten(Control<QWidget>(dlg, b.control), b.gezet);
    ASSERT_TRUE(dlg.InstellingenToepassen());
  }
  for (const rBinding& b : Bindingen())
    EXPECT_EQ(Sql(b.sleutel), QString::fromLatin1(b.bewaard)) << b.control;
  // The guests' other switches are written off.
  EXPECT_EQ(Sql("WShop_OrderProc_Guest_Catalog"), "FALSE");
  EXPECT_EQ(Sql("WShop_OrderProc_Guest_HidePrices"), "FALSE");
  EXPECT_EQ(Sql("EOrders_Order_NoArticlegroupsIfNotLoggedIn"), "FALSE");

  // Another window reads it all back from the table.
  InstellingenCacheWissen();
  TInstellingenDialoog weer;
  weer.InstellingenLaden(false);
  for (const rBinding& b : Bindingen())
    EXPECT_EQ(test::ControlLezen(Control<QWidget>(weer, b.control)), b.gezet) << b.control;
  // Loading and saving every control must pass without a dialog coming up.
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(InstellingenWebArtikelen, WhatAnotherWorkstationStoredShowsAndNothingStoredShowsTheDefaults) {
  TInstellingenDialoog dlg;
  // The table holds none of these keys yet, so the window shows its defaults. Several differ from
  // an empty control, such as 20 articles on a page, 5 login attempts and a ticked throttling box,
  // so a control that was not loaded at all would be noticed.
  dlg.InstellingenLaden(false);
  EXPECT_EQ(Control<TRadioGroup>(dlg, "Radio_EOrders_Art_OrderFromArticlegroupPage")->ItemIndex(), 1);
  EXPECT_EQ(Control<QLineEdit>(dlg, "Edit_WShop_Home_AttentionArtsInSpotlight")->text(), "6");
  EXPECT_EQ(Control<QSpinBox>(dlg, "Spin_WShop_ArtPag_ArtsOnPage")->value(), 20);
  EXPECT_EQ(Control<TRadioGroup>(dlg, "Radio_WShop_ListPag_ShowSubgroups")->ItemIndex(), 2);
  EXPECT_TRUE(Control<QGroupBox>(dlg, "GroupBox_EOrders_FilterAttributes")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(dlg, "CheckBox_WShop_Search_VariantVisibilityOptions")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(dlg, "CheckBox_WShop_OrderProc_Login_Throttling")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(dlg, "Edit_WShop_OrderProc_Login_Throttling_MaxAttempts")->text(), "5");
  EXPECT_EQ(Control<QLineEdit>(dlg, "Edit_WShop_OrderProc_Login_Throttling_Interval")->text(), "1");
  EXPECT_EQ(Control<QLineEdit>(dlg, "Edit_EOrders_OrderhistoryMaxShow")->text(), "5");
  EXPECT_TRUE(Control<QCheckBox>(dlg, "CheckBox_EOrders_Check_PrefillOrderGender")->isChecked());
  EXPECT_EQ(Control<TRadioGroup>(dlg, "Radio_WShop_OrderProc_Guest")->ItemIndex(), -1);

  // Stored from outside the window, as another workstation would do. The same window is then
  // loaded again, so it may not hold on to what it showed first.
  test::InstellingBewaren(Db(), "EOrders_Art_OrderFromArticlegroupPage", "0");
  test::InstellingBewaren(Db(), "WShop_ListPag_ShowSubgroups", "TRUE");  // from when it was a switch
  test::InstellingBewaren(Db(), "EOrders_Login_Type", "1");
  test::InstellingBewaren(Db(), "WShop_OrderProc_Guest_HidePrices", "TRUE");
  test::InstellingBewaren(Db(), "WShop_OrderProc_Login_Throttling_MaxAttempts", "3");
  dlg.InstellingenLaden(false);
  EXPECT_EQ(Control<TRadioGroup>(dlg, "Radio_EOrders_Art_OrderFromArticlegroupPage")->ItemIndex(), 0);
  // The stored TRUE has to be read as item 1. Treated as a text that is no number, it could end up
  // at the default, 2, and the shop's old choice would be lost.
  EXPECT_EQ(Control<TRadioGroup>(dlg, "Radio_WShop_ListPag_ShowSubgroups")->ItemIndex(), 1);
  EXPECT_EQ(Control<TRadioGroup>(dlg, "Radio_EOrders_Login_Type")->ItemIndex(), 1);
  // HidePrices is the second of the guests' four switches, hence option 1.
  EXPECT_EQ(Control<TRadioGroup>(dlg, "Radio_WShop_OrderProc_Guest")->ItemIndex(), 1);
  EXPECT_EQ(Control<QLineEdit>(dlg, "Edit_WShop_OrderProc_Login_Throttling_MaxAttempts")->text(), "3");
}

TEST_P(InstellingenWebArtikelen, TheLoginChoiceEnablesWhatItGovernsAlsoWhileLoading) {
  test::InstellingBewaren(Db(), "EOrders_Order_PublicWishlist", "TRUE");
  test::InstellingBewaren(Db(), "EOrders_Login_Type", "2");
  TInstellingenDialoog dlg;
  // The stored choice is 2, and loading alone must already disable the wish lists. A rule that
  // acted on clicks only would leave the window wrong until the user touched the choice.
  dlg.InstellingenLaden(false);
  auto* login = Control<TRadioGroup>(dlg, "Radio_EOrders_Login_Type");
  auto* wensen = Control<QCheckBox>(dlg, "CheckBox_EOrders_Order_PublicWishlist");
  auto* historie = Control<QCheckBox>(dlg, "CheckBox_EOrders_Login_Orderhistory");
  auto* gasten = Control<TRadioGroup>(dlg, "Radio_WShop_OrderProc_Guest");
  // Loaded as "required": the guests' group and all its options are there.
  EXPECT_TRUE(gasten->isEnabled());
  // isHidden() tells whether the control itself was hidden. isVisible() would be no use here, as
  // it is false for everything in a window that has not been shown.
  EXPECT_FALSE(gasten->Button(2)->isHidden());
  EXPECT_FALSE(wensen->isEnabled());
  EXPECT_TRUE(historie->isEnabled());

  // Choice 1 gives the wish lists back and disables the guests' group, in which options 2 and 3
  // also disappear while option 1 stays. The tick that was loaded while the wish-list box was
  // disabled must still be there.
  login->Button(1)->click();  // "Mogelijk"
  EXPECT_TRUE(wensen->isEnabled());
  EXPECT_TRUE(wensen->isChecked());
  EXPECT_FALSE(gasten->isEnabled());
  EXPECT_TRUE(gasten->Button(2)->isHidden());
  EXPECT_TRUE(gasten->Button(3)->isHidden());
  EXPECT_FALSE(gasten->Button(1)->isHidden());

  login->Button(3)->click();  // "Verplicht (WEL aan te maken online)"
  EXPECT_FALSE(wensen->isEnabled());
  EXPECT_TRUE(wensen->isChecked()) << "disabled, the wish lists keep their tick";
  EXPECT_TRUE(gasten->isEnabled());
  EXPECT_FALSE(gasten->Button(3)->isHidden());

  login->Button(0)->click();  // "Niet"
  // Choice 0 is the one choice that takes the account options away, so this loop checks the boxes
  // that stayed enabled under 1, 2 and 3.
  for (const char* naam : {"CheckBox_EOrders_Login_Orderhistory", "CheckBox_EOrders_Order_Status",
                           "CheckBox_EOrders_SaveShoppingCart", "CheckBox_EOrders_LoginWithEmail"})
    EXPECT_FALSE(Control<QCheckBox>(dlg, naam)->isEnabled()) << naam;
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("EOrders_Login_Type"), "0");
  EXPECT_EQ(Sql("EOrders_Order_PublicWishlist"), "TRUE") << "a disabled switch is still saved as it shows";
}

TEST_P(InstellingenWebArtikelen, TheThrottlingBoxGovernsItsNumbersAndBadNumbersTakeTheirFallbacks) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* aan = Control<QCheckBox>(dlg, "CheckBox_WShop_OrderProc_Login_Throttling");
  auto* pogingen = Control<QLineEdit>(dlg, "Edit_WShop_OrderProc_Login_Throttling_MaxAttempts");
  auto* interval = Control<QLineEdit>(dlg, "Edit_WShop_OrderProc_Login_Throttling_Interval");
  auto* historie = Control<QLineEdit>(dlg, "Edit_EOrders_OrderhistoryMaxShow");
  EXPECT_TRUE(pogingen->isEnabled());
  // The box is ticked by default, so the first click unticks it and the second brings it back.
  // Both numbers follow at once, without a save in between.
  aan->click();
  EXPECT_FALSE(pogingen->isEnabled());
  EXPECT_FALSE(interval->isEnabled());
  aan->click();
  EXPECT_TRUE(pogingen->isEnabled());
  EXPECT_TRUE(interval->isEnabled());

  struct rGeval {
    const char* pogingen;
    const char* interval;
    const char* historie;
    const char* pogingenOpgeslagen;
    const char* intervalOpgeslagen;
    const char* historieOpgeslagen;
  };
  // The rows use the same open window, one save after the other. "0" is a number and is kept.
  // Empty, "abc", "1,5" and "x" are no whole numbers and are stored as the fallback: 1 for
  // attempts and interval, 5 for the order history. " 4 " is stored without its spaces.
  for (const rGeval& g : {rGeval{"0", "0", "0", "0", "0", "0"}, rGeval{"", "", "", "1", "1", "5"},
                          rGeval{"abc", "1,5", "x", "1", "1", "5"}, rGeval{" 4 ", "10", "25", "4", "10", "25"}}) {
    pogingen->setText(QString::fromLatin1(g.pogingen));
    interval->setText(QString::fromLatin1(g.interval));
    historie->setText(QString::fromLatin1(g.historie));
    ASSERT_TRUE(dlg.InstellingenToepassen());
    EXPECT_EQ(Sql("WShop_OrderProc_Login_Throttling_MaxAttempts"), g.pogingenOpgeslagen) << g.pogingen;
    EXPECT_EQ(Sql("WShop_OrderProc_Login_Throttling_Interval"), g.intervalOpgeslagen) << g.interval;
    EXPECT_EQ(Sql("EOrders_OrderhistoryMaxShow"), g.historieOpgeslagen) << g.historie;
  }

  // Loaded unticked, the numbers start disabled, in a new window too.
  test::InstellingBewaren(Db(), "WShop_OrderProc_Login_Throttling", "FALSE");
  dlg.InstellingenLaden(false);
  EXPECT_FALSE(pogingen->isEnabled());
  // A second window has seen none of the clicks above, so its disabled fields can come from
  // loading alone.
  TInstellingenDialoog nieuw;
  nieuw.InstellingenLaden(false);
  EXPECT_FALSE(Control<QLineEdit>(nieuw, "Edit_WShop_OrderProc_Login_Throttling_MaxAttempts")->isEnabled());
  EXPECT_FALSE(Control<QLineEdit>(nieuw, "Edit_WShop_OrderProc_Login_Throttling_Interval")->isEnabled());
}

TEST_P(InstellingenWebArtikelen, TwoGuestSwitchesOnShowTheLaterAndSavingTurnsTheOtherOff) {
  // These switches stand for options 0 and 3. Saving in the window writes one choice over all four
  // keys, so two switches that are both on must come from elsewhere. Option 3 wins as the highest.
  test::InstellingBewaren(Db(), "WShop_OrderProc_Guest_Catalog", "TRUE");
  test::InstellingBewaren(Db(), "EOrders_Order_NoArticlegroupsIfNotLoggedIn", "TRUE");
  // Login choice 3 keeps the guests' group enabled. Qt ignores a click on a disabled button, so
  // without it the click on option 1 further down would do nothing.
  test::InstellingBewaren(Db(), "EOrders_Login_Type", "3");
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* gasten = Control<TRadioGroup>(dlg, "Radio_WShop_OrderProc_Guest");
  EXPECT_EQ(gasten->ItemIndex(), 3);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("WShop_OrderProc_Guest_Catalog"), "FALSE");
  EXPECT_EQ(Sql("WShop_OrderProc_Guest_HidePrices"), "FALSE");
  EXPECT_EQ(Sql("EOrders_Order_NoArticlesIfNotLoggedIn"), "FALSE");
  EXPECT_EQ(Sql("EOrders_Order_NoArticlegroupsIfNotLoggedIn"), "TRUE");

  // Going to a lower option shows why saving must write the other switches off: if the key of
  // option 3 stayed on, it would win again at the next load and the new choice would seem lost.
  gasten->Button(1)->click();
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("WShop_OrderProc_Guest_HidePrices"), "TRUE");
  EXPECT_EQ(Sql("EOrders_Order_NoArticlegroupsIfNotLoggedIn"), "FALSE");
}

TEST_P(InstellingenWebArtikelen, ASpotlightCountThatIsNoNumberIsStoredAsTypedAndShowsTheDefault) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* spotlight = Control<QLineEdit>(dlg, "Edit_WShop_Home_AttentionArtsInSpotlight");
  // Unlike the throttling numbers, this field is saved without a fallback. "abc" reaches the table
  // as it is, and the default 6 comes in at the next load, when the text is read.
  spotlight->setText(QStringLiteral("abc"));
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("WShop_Home_AttentionArtsInSpotlight"), "abc");
  InstellingenCacheWissen();
  dlg.InstellingenLaden(false);
  EXPECT_EQ(spotlight->text(), "6");
}

TEST_P(InstellingenWebArtikelen, AShopsValuesGoUnderItsKeysAndTheBaseStays) {
  test::InstellingBewaren(Db(), "EOrders_ArticleSort", "1");
  test::InstellingBewaren(Db(), "EOrders_Check_City", "TRUE");
  test::InstellingBewaren(Db(), "WShop_OrderProc_Guest_HidePrices", "TRUE");
  // The wizard has to be open before FormShow(), where the window takes up the shop and its key
  // suffix. The values stored above lie under the base keys, and shop 3 has none of its own yet.
  WizardOpShop(QStringLiteral("3"), QStringLiteral("Outlet"));
  TInstellingenDialoog dlg;
  dlg.FormShow();
  ASSERT_EQ(dlg.MultishopSuffix(), "3");
  auto* sorteren = Control<QComboBox>(dlg, "Combo_EOrders_ArticleSort");
  EXPECT_EQ(sorteren->currentIndex(), 1) << "a shop without its own value shows the base one";
  EXPECT_TRUE(Control<QCheckBox>(dlg, "CheckBox_EOrders_Check_City")->isChecked());
  EXPECT_EQ(Control<TRadioGroup>(dlg, "Radio_WShop_OrderProc_Guest")->ItemIndex(), 1);
  EXPECT_TRUE(Control<QCheckBox>(dlg, "CheckBox_EOrders_LoginWithEmail")->isHidden())
      << "logging in by mail address only is the base administration's switch";

  sorteren->setCurrentIndex(2);
  Control<QCheckBox>(dlg, "CheckBox_EOrders_Login_BTWControle")->setChecked(true);
  Control<QLineEdit>(dlg, "Edit_WShop_OrderProc_Login_Throttling_MaxAttempts")->setText(QStringLiteral("8"));
  // Set although the box is hidden for a shop: hiding does not take a control out of the save, and
  // this one goes to the key without a suffix.
  Control<QCheckBox>(dlg, "CheckBox_EOrders_LoginWithEmail")->setChecked(true);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  // InstellingenToepassen() has already saved the changes, so closing with reject takes nothing
  // back.
  dlg.reject();

  EXPECT_EQ(Sql("EOrders_ArticleSort3"), "2");
  EXPECT_EQ(Sql("EOrders_ArticleSort"), "1") << "the base administration's value stays";
  // Accepting writes what the window shows, also where nothing was changed. The city check came
  // from the base key and is now stored for shop 3 itself, so from here on the shop reads its own
  // value and no longer follows the base one.
  EXPECT_EQ(Sql("EOrders_Check_City3"), "TRUE");
  EXPECT_EQ(Sql("WShop_OrderProc_Guest_HidePrices3"), "TRUE");
  EXPECT_EQ(Sql("WShop_OrderProc_Guest_Catalog3"), "FALSE");
  EXPECT_EQ(Sql("WShop_OrderProc_Guest_Catalog"), "(none)") << "the base's switches are not touched";
  // One switch for the administration, as the shop's scripts read it.
  EXPECT_EQ(Sql("EOrders_Login_BTWControle"), "TRUE");
  EXPECT_EQ(Sql("EOrders_Login_BTWControle3"), "(none)");
  EXPECT_EQ(Sql("WShop_OrderProc_Login_Throttling_MaxAttempts"), "8");
  EXPECT_EQ(Sql("WShop_OrderProc_Login_Throttling_MaxAttempts3"), "(none)");
  EXPECT_EQ(Sql("EOrders_LoginWithEmail"), "TRUE") << "hidden, it is still saved";
  EXPECT_EQ(Sql("EOrders_LoginWithEmail3"), "(none)");

  // The base administration shows its own values again.
  WizardSluiten();
  // The same window opens again, now without a shop. It has to drop the suffix and load anew, or
  // the 2 chosen for the shop would stand in the base's list and go to the base key at the next
  // save.
  dlg.FormShow();
  EXPECT_EQ(dlg.MultishopSuffix(), QString());
  EXPECT_EQ(sorteren->currentIndex(), 1);
  EXPECT_FALSE(Control<QCheckBox>(dlg, "CheckBox_EOrders_LoginWithEmail")->isHidden());
  dlg.reject();
}

TEST_P(InstellingenWebArtikelen, TheEngineAndTheFrameworkDecideWhatIsShownAtEveryShow) {
  const char* volgensFramework[] = {"CheckBox_EOrders_Search_NotAvailableAtBottom", "GroupBox_Varianten",
                                    "GroupBox_Inlogbeperkingen", "GroupBox_WachtwoordReset"};
  struct rGeval {
    const char* engine;     // WShop_Engine_TVLVersion, "" for none stored
    const char* framework;  // the installed framework's version, "" for none
    bool dubbelePrijs;
    bool nieuwFramework;
  };
  // The border lies between 10.1.5 and 10.2.0. As text 9.8.0 would sort after 10.2.0, so that case
  // fails unless the parts of a version are compared as numbers. Without an installed framework
  // the four controls stay hidden. The double price shows in one case, the one with engine 2.
  const rGeval gevallen[] = {
      {"", "", false, false},      {"0", "10.1.5", false, false}, {"0", "10.2.0", false, true},
      {"2", "10.4.3", true, true}, {"0", "9.8.0", false, false},
  };
  // One window serves all the cases, so what is shown has to be worked out anew at each opening,
  // in both directions: the four controls appear in the fourth case and must be gone again in the
  // fifth.
  InstellingenDialoogMaken();
  for (const rGeval& g : gevallen) {
    if (*g.engine)
      test::InstellingBewaren(Db(), "WShop_Engine_TVLVersion", QString::fromLatin1(g.engine));
    else
      Weg(Db(), "WShop_Engine_TVLVersion");
    if (*g.framework) {
      FrameworkVersie(g.framework);
    } else {
      // With the file gone the cache must go too, or a version read earlier would still count.
      QFile::remove(FrameworkBestand());
      FrameworkVersieCacheWissen();
    }
    bool gezien = false;
    // The checks are handed over before the window is shown and run while it is open; the answer
    // Rejected then closes it without accepting. gezien proves that they ran: had the window not
    // opened, the expectations inside would be skipped and the case would pass on nothing.
    scope->AnswerForm(QDialog::Rejected, [&](QDialog& venster) {
      gezien = true;
      EXPECT_EQ(!Control<QWidget>(venster, "Radio_WShop_Art_DoublePriceDisplay")->isHidden(), g.dubbelePrijs)
          << g.engine << " " << g.framework;
      for (const char* naam : volgensFramework)
        EXPECT_EQ(!Control<QWidget>(venster, naam)->isHidden(), g.nieuwFramework)
            << naam << " " << g.engine << " " << g.framework;
    });
    InstellingenDialoogTonen();
    EXPECT_TRUE(gezien);
  }
}

TEST_P(InstellingenWebArtikelen, HiddenControlsStillLoadAndSave) {
  // 10.1.0 lies below 10.2.0, so the login limits are hidden, and with no engine stored the double
  // price is hidden as well. The two assertions after FormShow() make sure of that before the
  // values are checked.
  FrameworkVersie("10.1.0");
  test::InstellingBewaren(Db(), "WShop_OrderProc_Login_Throttling_MaxAttempts", "9");
  test::InstellingBewaren(Db(), "WShop_Search_VariantStdVisible", "TRUE");
  test::InstellingBewaren(Db(), "WShop_Art_DoublePriceDisplay", "1");
  TInstellingenDialoog dlg;
  dlg.FormShow();
  ASSERT_TRUE(Control<QWidget>(dlg, "GroupBox_Inlogbeperkingen")->isHidden());
  ASSERT_TRUE(Control<QWidget>(dlg, "Radio_WShop_Art_DoublePriceDisplay")->isHidden());
  EXPECT_EQ(Control<QLineEdit>(dlg, "Edit_WShop_OrderProc_Login_Throttling_MaxAttempts")->text(), "9");
  EXPECT_TRUE(Control<QCheckBox>(dlg, "CheckBox_WShop_Search_VariantStdVisible")->isChecked());
  EXPECT_EQ(Control<TRadioGroup>(dlg, "Radio_WShop_Art_DoublePriceDisplay")->ItemIndex(), 1);
  // The rows are deleted after loading, so the hidden controls are the one place the values can
  // come back from. Without this the last checks would also pass if the save skipped what is
  // hidden.
  Weg(Db(), "WShop_OrderProc_Login_Throttling_MaxAttempts");
  Weg(Db(), "WShop_Search_VariantStdVisible");
  Weg(Db(), "WShop_Art_DoublePriceDisplay");
  ASSERT_TRUE(dlg.InstellingenToepassen());
  dlg.reject();
  EXPECT_EQ(Sql("WShop_OrderProc_Login_Throttling_MaxAttempts"), "9");
  EXPECT_EQ(Sql("WShop_Search_VariantStdVisible"), "TRUE");
  EXPECT_EQ(Sql("WShop_Art_DoublePriceDisplay"), "1");
}

TEST_P(InstellingenWebArtikelen, TheVatCheckShowsWhileTheVatNumberIsAskedWhenThePageIsShown) {
  test::InstellingBewaren(Db(), "EOrders_OrderProc_HideVATnr", "TRUE");
  TInstellingenDialoog dlg;
  dlg.FormShow();
  auto* vies = Control<QGroupBox>(dlg, "GroupBox_BtwControle");
  auto* verbergen = Control<QCheckBox>(dlg, "CheckBox_EOrders_OrderProc_HideVATnr");
  // Node 920 is the page that holds the VAT check. The other nodes are chosen just to leave it,
  // because the box is shown or hidden on arrival at the page and not when the tick changes.
  dlg.NodeKiezen(920);
  EXPECT_TRUE(vies->isHidden());
  verbergen->setChecked(false);
  EXPECT_TRUE(vies->isHidden()) << "decided when the page is shown";
  dlg.NodeKiezen(905);
  dlg.NodeKiezen(920);
  EXPECT_FALSE(vies->isHidden());
  verbergen->setChecked(true);
  dlg.NodeKiezen(940);
  dlg.NodeKiezen(920);
  EXPECT_TRUE(vies->isHidden());
  // Hidden, the check is still saved.
  Control<QCheckBox>(dlg, "CheckBox_EOrders_Login_BTWControle")->setChecked(true);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  dlg.reject();
  EXPECT_EQ(Sql("EOrders_Login_BTWControle"), "TRUE");
}

// The rule tests at the top are TEST and not TEST_P: they touch no database and run once, while
// the tests of this fixture run once for each engine.
INSTANTIATE_TEST_SUITE_P(Engines, InstellingenWebArtikelen, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace
