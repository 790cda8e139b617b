// The web shop's own settings page and the template page: the packed lists
// and choices as plain rules, and the real window on both engines (stored
// rows read by SQL, a shop of the content wizard, the newsletter warning, the
// coupon chooser, secrets, the stock-sharing boxes and the engine choice).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QValidator>

#include <gtest/gtest.h>

#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_DataSet.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/settings/U_InstellingenWebwinkel.h"
#include "shell/shell_test_helpers.h"
#include "shopconfig/U_WinkelVensters.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// --- the plain rules ---------------------------------------------------------------------

TEST(InstellingenWebwinkelRegels, SlaveListsAreMemoLinesJoinedWithABar) {
  // Each row is tested in both directions, so reading and writing must be exact inverses for these
  // texts. In the last row the two bars of "3||5" enclose an empty entry, which has to survive: if
  // it were dropped, the 5 would move from third to second place.
  const struct {
    const char* opgeslagen;
    QStringList regels;
  } gevallen[] = {
      {"", {}},
      {"Winkel A", {"Winkel A"}},
      {"Winkel A|Winkel B", {"Winkel A", "Winkel B"}},
      {"3||5", {"3", "", "5"}},
  };
  for (const auto& g : gevallen) {
    // The stored text is streamed into the failure message, because a loop over a table otherwise
    // does not tell which row failed.
    EXPECT_EQ(SlaafRegelsLezen(QString::fromUtf8(g.opgeslagen)), g.regels) << g.opgeslagen;
    EXPECT_EQ(SlaafRegelsOpslaan(g.regels), QString::fromUtf8(g.opgeslagen)) << g.opgeslagen;
  }
  // A memo whose text ends with a line break has no empty last entry.
  EXPECT_EQ(SlaafRegelsOpslaan({"1", "2", ""}), "1|2");
  // One empty line saves the same text as no lines at all, so after a reload it comes back as an
  // empty list and not as a list with one empty entry.
  EXPECT_EQ(SlaafRegelsOpslaan({""}), "");
  // The bar separates the entries, so a line that contains one would come back as two lines.
  EXPECT_TRUE(SlaafRegelGeweigerd("Winkel|A"));
  EXPECT_FALSE(SlaafRegelGeweigerd("Winkel A"));
}

// Records are separated by "~" and the parts of a record by "|". A record with fewer than three
// parts is skipped, and anything after the third part is ignored. An empty third part still counts
// as a part, which is why "NL|widget|" gives a row with an empty group while "NL|registration"
// gives none.
TEST(InstellingenWebwinkelRegels, MailCampaignRecordsNeedThreeParts) {
  const struct {
    const char* opgeslagen;
    QList<rMailCampagne> rijen;
  } gevallen[] = {
      {"", {}},
      {"NL|registration", {}},
      {"NL|registration|Klanten~EN|checkout|Buyers", {{"NL", "registration", "Klanten"}, {"EN", "checkout", "Buyers"}}},
      {"NL|registration|Klanten|extra", {{"NL", "registration", "Klanten"}}},
      {"NL|registration|Klanten~~EN|checkout", {{"NL", "registration", "Klanten"}}},
      {"NL|widget|", {{"NL", "widget", ""}}},
  };
  // These cases are only read, not written back: several of them lose something on the way in, so
  // writing the rows would not give the same text again.
  for (const auto& g : gevallen)
    EXPECT_EQ(MailCampagnesLezen(QString::fromUtf8(g.opgeslagen)), g.rijen) << g.opgeslagen;

  EXPECT_EQ(MailCampagnesSchrijven({}), "");
  EXPECT_EQ(MailCampagnesSchrijven({{"NL", "registration", "Klanten"}, {"EN", "checkout", "Buyers"}}),
            "NL|registration|Klanten~EN|checkout|Buyers");
  // A separator that reached a field cannot split the record.
  EXPECT_EQ(MailCampagnesSchrijven({{"NL", "account", "A|B~C"}}), "NL|account|ABC");
  // The refusal and the stripping above are two separate layers. The check lets the window stop
  // with a message, while the writer keeps the packed text readable if a separator gets that far.
  EXPECT_TRUE(MailCampagneGroepGeweigerd("A|B"));
  EXPECT_TRUE(MailCampagneGroepGeweigerd("A~B"));
  EXPECT_FALSE(MailCampagneGroepGeweigerd("Klanten 2025"));
  EXPECT_EQ(MailCampagneLocales().size(), 11);
  // QStringList compares element by element, so the order of the events is fixed here as well as
  // their names.
  EXPECT_EQ(MailCampagneEvents(), QStringList({"registration", "widget", "account", "checkout"}));
}

// The two choices differ in size: 3 is a real button of the side menu but lies outside the bot
// check, so it gives 0 for the one and 3 for the other. Both -1 and 7 lie outside both and fall
// back to the first button.
TEST(InstellingenWebwinkelRegels, StoredChoicesOutsideTheirButtonsShowTheFirst) {
  const struct {
    int opgeslagen, botCheck, zijmenu;
  } gevallen[] = {{-1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 0, 3}, {7, 0, 0}};
  for (const auto& g : gevallen) {
    EXPECT_EQ(BotCheckKnop(g.opgeslagen), g.botCheck) << g.opgeslagen;
    EXPECT_EQ(ZijmenuKnop(g.opgeslagen), g.zijmenu) << g.opgeslagen;
  }
}

TEST(InstellingenWebwinkelRegels, TheNewsletterModuleDecidesWhatShowsAndWhenToWarn) {
  const struct {
    int module;
    // The parts do not simply add up as the number rises: 2 shows all three, but 3 shows the
    // sign-up and API parts without the campaigns.
    bool aanmelding, api, campagnes;
  } zicht[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, true}, {3, true, true, false}};
  for (const auto& z : zicht) {
    const rNieuwsbriefZicht n = NieuwsbriefZichtbaarheid(z.module);
    EXPECT_EQ(n.aanmelding, z.aanmelding) << z.module;
    EXPECT_EQ(n.api, z.api) << z.module;
    EXPECT_EQ(n.campagnes, z.campagnes) << z.module;
  }
  EXPECT_TRUE(NieuwsbriefZonderBotCheck(1, kBotCheckGeen));
  // A bot check of -1 counts as having none, in line with BotCheckKnop, which shows the first
  // button for it.
  EXPECT_TRUE(NieuwsbriefZonderBotCheck(1, -1));
  EXPECT_FALSE(NieuwsbriefZonderBotCheck(1, kBotCheckReCaptcha));
  EXPECT_FALSE(NieuwsbriefZonderBotCheck(1, kBotCheckHCaptcha));
  // Only module 1 asks for a bot check. Modules 0 and 2 give no warning even when there is none.
  EXPECT_FALSE(NieuwsbriefZonderBotCheck(2, kBotCheckGeen));
  EXPECT_FALSE(NieuwsbriefZonderBotCheck(0, kBotCheckGeen));
}

// --- the window --------------------------------------------------------------------------

class WebwinkelPagina : public test::TVensterAdministratieOpEngine {
 protected:
  void TearDown() override {
    // These are globals, and the pointer refers to a member of this fixture. Left set, it would
    // dangle once the fixture is destroyed, and the next test would start with a shop chosen.
    WizardCatalogusDialoog = nullptr;
    WizardCatalogus_GekozenShopNummer.clear();
    WizardCatalogus_GekozenShopNaam.clear();
    test::TVensterAdministratieOpEngine::TearDown();
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  QString Sql(const QString& sleutel) {
    return test::OpgeslagenInstelling(Db(), sleutel).value_or(QStringLiteral("<none>"));
  }
  // A value stored from outside the window, the store's caches forgotten.
  void SqlZetten(const QString& sleutel, const QString& waarde) {
    // The column name goes through the connection's own quoting because the tests run on two
    // engines. The key and the value themselves are bound as parameters.
    const QString kolom = Db().Quote(QStringLiteral("key"));
    // Deleting first makes the insert work whether or not the key already had a row, without
    // needing an upsert statement that suits both engines.
    Db().Execute(QStringLiteral("DELETE FROM settings WHERE %1 = ?").arg(kolom), {TDbValue(sleutel)});
    Db().Execute(QStringLiteral("INSERT INTO settings (%1, value) VALUES (?, ?)").arg(kolom),
                 {TDbValue(sleutel), TDbValue(waarde)});
    // The row was changed behind the settings store, so without these two calls a window opened
    // next could still show the older value.
    InstellingenCacheWissen();
    InstellingenTabellenVerversen();
  }
  template <class T>
  T* C(TInstellingenDialoog& dlg, const char* naam) {
    return test::VensterControl<T>(dlg, QString::fromLatin1(naam));
  }
  // The open content wizard with a shop chosen.
  void WizardMetShop(const QString& nummer, const QString& naam) {
    // The pointer decides whether a shop is in use. Setting it back to nullptr is enough to return
    // to the base administration, even while the number and the name are still filled.
    WizardCatalogusDialoog = &wizard;
    WizardCatalogus_GekozenShopNummer = nummer;
    WizardCatalogus_GekozenShopNaam = naam;
  }
  TDataSet& Campagnes(TInstellingenDialoog& dlg) {
    TDataSet* t = C<TcxGridDBTableView>(dlg, "View_MailCampaigns")->DataSet();
    // Throwing makes the test fail with a reason; returning the reference would dereference a null
    // pointer.
    if (t == nullptr)
      throw std::runtime_error("the campaign grid has no list");
    return *t;
  }
  static void CampagneZetten(TDataSet& t, const QString& locale, const QString& event, const QString& groep) {
    // The fields are set on the current row, so the caller first has to begin one, as the tests do
    // with the "Nieuw" button. The row is not posted here: beginning the next row or accepting the
    // window has to take it in.
    t.FieldByName(QStringLiteral("locale")).SetAsString(locale);
    t.FieldByName(QStringLiteral("event")).SetAsString(event);
    t.FieldByName(QStringLiteral("group")).SetAsString(groep);
  }
  // Stands in for the open content wizard. Only its address is used; it is not shown.
  QDialog wizard;
};

TEST_P(WebwinkelPagina, ControlsRoundTripThroughTheStoredRows) {
  {
    // The block ends the life of this window before the checks, so the second window below can get
    // its values only from what was stored.
    TInstellingenDialoog dlg;
    dlg.FormShow();
    C<QLineEdit>(dlg, "Edit_WShop_All_Contactinfo_URL")->setText("https://winkel.example");
    C<QLineEdit>(dlg, "Edit_WShop_All_Contactinfo_Telephone")->setText("010-1234567");
    C<QCheckBox>(dlg, "CheckBox_WShop_UseLongerOrderID")->setChecked(true);
    C<QGroupBox>(dlg, "Group_EOrders_MasterStock")->setChecked(true);
    // The text ends with a line break on purpose. It must be stored as "Noord|Zuid", without a bar
    // at the end.
    C<QPlainTextEdit>(dlg, "Memo_EOrders_MasterStock_Slavenames")->setPlainText("Noord\nZuid\n");
    C<QPlainTextEdit>(dlg, "Memo_EOrders_MasterStock_Slavenr")->setPlainText("2\n3");
    C<QGroupBox>(dlg, "Group_EOrders_DoNotShowHomepage")->setChecked(true);
    C<QLineEdit>(dlg, "Edit_EOrders_DoNotShowHomepage_Redirect")->setText("/aanbiedingen");
    C<TRadioGroup>(dlg, "Radio_EOrders_DecimaalSign")->SetItemIndex(1);
    // This box is ticked when nothing is stored, as is the breadcrumb group below. Unticking them
    // shows that a stored "false" wins over the default on reload.
    C<QGroupBox>(dlg, "Group_WShop_ShowCookieMessageTVL")->setChecked(false);
    C<QCheckBox>(dlg, "CheckBox_WShop_ShowCookieTVL_Stats")->setChecked(true);
    C<QGroupBox>(dlg, "Group_EOrders_Breadcrum_Show")->setChecked(false);
    C<QComboBox>(dlg, "Combo_WShop_NewsLet_Module")->setCurrentIndex(2);
    C<QCheckBox>(dlg, "CheckBox_WShop_NewsLet_RegCheckout")->setChecked(true);
    C<QLineEdit>(dlg, "Edit_WShop_NewsLet_Coupon")->setText("WELKOM10");
    C<TRadioGroup>(dlg, "Radio_WShop_Captcha")->SetItemIndex(2);
    C<QLineEdit>(dlg, "Edit_WShop_Captcha_hCaptcha_SiteKey")->setText("site-123");
    C<TRadioGroup>(dlg, "Radio_WShop_Menus_Sidemenu")->SetItemIndex(3);
    C<QLineEdit>(dlg, "Edit_WShop_AlgemeenMenu_ExtraPagAantalKop")->setText("8");
    // Text that is no number, to show the difference between saving and loading: it is stored as
    // "abc", and the reopened window shows the default 20.
    C<QLineEdit>(dlg, "Edit_WShop_AlgemeenMenu_ExtraPagAantalZij")->setText("abc");
    C<QCheckBox>(dlg, "CheckBox_WShop_TextualLanguageSelection")->setChecked(true);
    C<TRadioGroup>(dlg, "Radio_WShop_Engine_TVLVersion")->SetItemIndex(1);
    // Two campaigns: one through "Nieuw", the second after it.
    TDataSet& t = Campagnes(dlg);
    C<QPushButton>(dlg, "Button_MailCampaigns_Nieuw")->click();
    CampagneZetten(t, "NL", "registration", "Klanten");
    // The first campaign has not been posted yet. Starting a second row must keep it, and the
    // accept must also include the second row, which is still being edited.
    C<QPushButton>(dlg, "Button_MailCampaigns_Nieuw")->click();
    CampagneZetten(t, "EN", "checkout", "Buyers");
    ASSERT_TRUE(dlg.InstellingenToepassen());
    dlg.reject();
  }
  EXPECT_EQ(Sql("WShop_All_Contactinfo_URL"), "https://winkel.example");
  EXPECT_EQ(Sql("WShop_All_Contactinfo_Telephone"), "010-1234567");
  // Booleans are compared in lower case, so the checks depend on the value and not on how the word
  // is capitalised in the row.
  EXPECT_EQ(Sql("WShop_UseLongerOrderID").toLower(), "true");
  EXPECT_EQ(Sql("EOrders_MasterStock").toLower(), "true");
  // This box was not touched. Accepting stores the whole page, so its key gets a row with "false"
  // instead of staying absent.
  EXPECT_EQ(Sql("EOrders_SlaveStock").toLower(), "false");
  EXPECT_EQ(Sql("EOrders_MasterStock_Slavenames"), "Noord|Zuid");
  EXPECT_EQ(Sql("EOrders_MasterStock_Slavenr"), "2|3");
  EXPECT_EQ(Sql("EOrders_DoNotShowHomepage").toLower(), "true");
  EXPECT_EQ(Sql("EOrders_DoNotShowHomepage_Redirect"), "/aanbiedingen");
  EXPECT_EQ(Sql("EOrders_DecimaalSign"), "1");
  EXPECT_EQ(Sql("WShop_ShowCookieMessageTVL").toLower(), "false");
  EXPECT_EQ(Sql("WShop_ShowCookieTVL_Stats").toLower(), "true");
  EXPECT_EQ(Sql("EOrders_Breadcrum_Show").toLower(), "false");
  EXPECT_EQ(Sql("WShop_NewsLet_Module"), "2");
  EXPECT_EQ(Sql("WShop_NewsLet_RegCheckout").toLower(), "true");
  EXPECT_EQ(Sql("WShop_NewsLet_Coupon"), "WELKOM10");
  EXPECT_EQ(Sql("WShop_NewsLet_MailCampaigns"), "NL|registration|Klanten~EN|checkout|Buyers");
  EXPECT_EQ(Sql("WShop_Captcha"), "2");
  EXPECT_EQ(Sql("WShop_Captcha_hCaptcha_SiteKey"), "site-123");
  EXPECT_EQ(Sql("WShop_Menus_Sidemenu"), "3");
  EXPECT_EQ(Sql("WShop_AlgemeenMenu_ExtraPagAantalKop"), "8");
  EXPECT_EQ(Sql("WShop_AlgemeenMenu_ExtraPagAantalZij"), "abc") << "a count is kept as typed";
  EXPECT_EQ(Sql("WShop_TextualLanguageSelection").toLower(), "true");
  EXPECT_EQ(Sql("WShop_Engine_TVLVersion"), "1");

  TInstellingenDialoog dlg;
  dlg.FormShow();
  EXPECT_EQ(C<QLineEdit>(dlg, "Edit_WShop_All_Contactinfo_URL")->text(), "https://winkel.example");
  EXPECT_TRUE(C<QGroupBox>(dlg, "Group_EOrders_MasterStock")->isChecked());
  EXPECT_EQ(C<QPlainTextEdit>(dlg, "Memo_EOrders_MasterStock_Slavenames")->toPlainText(), "Noord\nZuid");
  EXPECT_EQ(C<TRadioGroup>(dlg, "Radio_EOrders_DecimaalSign")->ItemIndex(), 1);
  EXPECT_FALSE(C<QGroupBox>(dlg, "Group_EOrders_Breadcrum_Show")->isChecked());
  EXPECT_EQ(C<QComboBox>(dlg, "Combo_WShop_NewsLet_Module")->currentIndex(), 2);
  EXPECT_EQ(C<QLineEdit>(dlg, "Edit_WShop_NewsLet_Coupon")->text(), "WELKOM10");
  EXPECT_EQ(Campagnes(dlg).RecordCount(), 2);
  EXPECT_EQ(C<TRadioGroup>(dlg, "Radio_WShop_Captcha")->ItemIndex(), 2);
  EXPECT_EQ(C<TRadioGroup>(dlg, "Radio_WShop_Menus_Sidemenu")->ItemIndex(), 3);
  EXPECT_EQ(C<QLineEdit>(dlg, "Edit_WShop_AlgemeenMenu_ExtraPagAantalKop")->text(), "8");
  // The window corrects what it shows, not what is stored: at this point the row still holds
  // "abc".
  EXPECT_EQ(C<QLineEdit>(dlg, "Edit_WShop_AlgemeenMenu_ExtraPagAantalZij")->text(), "20")
      << "a count that is no number shows the default";
  EXPECT_TRUE(C<QCheckBox>(dlg, "CheckBox_WShop_TextualLanguageSelection")->isChecked());
  dlg.reject();
}

// All checks on the controls come before the accept, because accepting writes the defaults out and
// from then on they are stored values.
TEST_P(WebwinkelPagina, NothingStoredShowsTheDefaults) {
  TInstellingenDialoog dlg;
  dlg.FormShow();
  EXPECT_TRUE(C<QGroupBox>(dlg, "Group_WShop_ShowCookieMessageTVL")->isChecked());
  EXPECT_TRUE(C<QGroupBox>(dlg, "Group_EOrders_Breadcrum_Show")->isChecked());
  EXPECT_TRUE(C<QCheckBox>(dlg, "CheckBox_EOrders_Breadcrum_PreviousShow")->isChecked());
  EXPECT_TRUE(C<QCheckBox>(dlg, "CheckBox_WShop_ReCaptcha_Invisible")->isChecked());
  EXPECT_EQ(C<TRadioGroup>(dlg, "Radio_WShop_Captcha")->ItemIndex(), 0);
  EXPECT_EQ(C<QComboBox>(dlg, "Combo_WShop_NewsLet_Module")->currentIndex(), 0);
  EXPECT_EQ(C<QLineEdit>(dlg, "Edit_WShop_AlgemeenMenu_ExtraPagAantalKop")->text(), "6");
  EXPECT_EQ(C<QLineEdit>(dlg, "Edit_WShop_AlgemeenMenu_ExtraPagAantalZij")->text(), "20");
  EXPECT_EQ(C<QLineEdit>(dlg, "Edit_WShop_AlgemeenMenu_ExtraPagAantalVoet")->text(), "4");
  EXPECT_EQ(Campagnes(dlg).RecordCount(), 0);
  // Nothing the user chose: an empty campaign list saves an empty text.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("WShop_NewsLet_MailCampaigns"), "");
  EXPECT_EQ(Sql("WShop_Captcha"), "0");
  dlg.reject();
}

// In the last case the first record has four parts and loses the fourth, while "DE|widget" has two
// and is dropped. One row is shown, and saving writes only "NL|registration|Klanten", so the
// rejected parts are gone from the stored text as well.
TEST_P(WebwinkelPagina, BadCampaignRecordsAreDroppedAtLoadAndNotWrittenBack) {
  const struct {
    const char* opgeslagen;
    int rijen;
    const char* opgeslagenNa;
  } gevallen[] = {
      {"NL|registration", 0, ""},
      {"", 0, ""},
      {"NL|registration|Klanten|extra~DE|widget", 1, "NL|registration|Klanten"},
  };
  for (const auto& g : gevallen) {
    SqlZetten("WShop_NewsLet_MailCampaigns", QString::fromUtf8(g.opgeslagen));
    // A new window for each case, opened after the row is set, so no rows from the case before can
    // be left in the grid.
    TInstellingenDialoog dlg;
    dlg.FormShow();
    EXPECT_EQ(Campagnes(dlg).RecordCount(), g.rijen) << g.opgeslagen;
    ASSERT_TRUE(dlg.InstellingenToepassen());
    EXPECT_EQ(Sql("WShop_NewsLet_MailCampaigns"), QString::fromUtf8(g.opgeslagenNa)) << g.opgeslagen;
    dlg.reject();
  }
}

TEST_P(WebwinkelPagina, ACampaignGroupWithASeparatorIsRefused) {
  SqlZetten("WShop_NewsLet_MailCampaigns", "NL|registration|Klanten");
  TInstellingenDialoog dlg;
  dlg.FormShow();
  // The group's editor does not take either separator.
  auto* view = C<TcxGridDBTableView>(dlg, "View_MailCampaigns");
  // The column is looked up by its field, so the test does not depend on the order of the columns
  // in the grid.
  const int kolom = view->ColumnOfField(QStringLiteral("group"));
  ASSERT_GE(kolom, 0);
  // The editor is asked from the delegate directly, without starting an edit in the view. An empty
  // model index will do, since only the validator and the length limit are examined and not a
  // cell's value.
  QWidget* editor =
      view->itemDelegateForColumn(kolom)->createEditor(view->viewport(), QStyleOptionViewItem(), QModelIndex());
  auto* edit = qobject_cast<QLineEdit*>(editor);
  ASSERT_NE(edit, nullptr);
  // QValidator::validate takes the text and the position by reference, so both have to be
  // variables and cannot be literals.
  QString tekst = QStringLiteral("A|B");
  int pos = 0;
  // Invalid, and not Intermediate, is what counts: a QLineEdit refuses a keystroke only when the
  // result is Invalid, while an Intermediate text could still be typed.
  EXPECT_EQ(edit->validator()->validate(tekst, pos), QValidator::Invalid);
  tekst = QStringLiteral("A~B");
  EXPECT_EQ(edit->validator()->validate(tekst, pos), QValidator::Invalid);
  tekst = QStringLiteral("Klanten 2025");
  EXPECT_EQ(edit->validator()->validate(tekst, pos), QValidator::Acceptable);
  EXPECT_EQ(edit->maxLength(), 50);
  // The view did not open this editor and so will not close it. Deleting it here keeps it from
  // staying on the viewport as long as the window lives.
  delete editor;

  // One that got in anyway refuses the accept, with the reason, and nothing
  // is written.
  C<QLineEdit>(dlg, "Edit_WShop_All_Contactinfo_URL")->setText("https://nieuw.example");
  TDataSet& t = Campagnes(dlg);
  // Setting the field on the list itself goes round the cell editor and its validator, which is
  // how a separator can still reach the accept.
  t.First();
  t.Edit();
  t.FieldByName(QStringLiteral("group")).SetAsString(QStringLiteral("A|B"));
  // The answer has to be ready before the accept, because the message is raised within that call.
  scope->Answer({});
  EXPECT_FALSE(dlg.InstellingenToepassen());
  // An ASSERT, because the next line takes the first dialog and there must be one.
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs().first().instruction.contains(QStringLiteral("mailcampagne")));
  EXPECT_EQ(Sql("WShop_NewsLet_MailCampaigns"), "NL|registration|Klanten");
  // The address on the same window was valid and had been changed. That it has no row shows that
  // the check runs before anything is written, and not field by field.
  EXPECT_EQ(Sql("WShop_All_Contactinfo_URL"), "<none>");
  dlg.reject();
}

TEST_P(WebwinkelPagina, ASlaveLineWithABarRefusesTheAccept) {
  TInstellingenDialoog dlg;
  dlg.FormShow();
  C<QLineEdit>(dlg, "Edit_WShop_All_Contactinfo_URL")->setText("https://nieuw.example");
  // Only the second line holds a bar, so the check has to look at each line and not just the
  // first.
  C<QPlainTextEdit>(dlg, "Memo_EOrders_MasterStock_Slavenames")->setPlainText("Noord\nZuid|West");
  scope->Answer({});
  EXPECT_FALSE(dlg.InstellingenToepassen());
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs().first().instruction.contains(QStringLiteral("\"|\"")));
  EXPECT_EQ(Sql("EOrders_MasterStock_Slavenames"), "<none>");
  EXPECT_EQ(Sql("WShop_All_Contactinfo_URL"), "<none>") << "no other page was stored either";
  // Corrected, the accept goes through.
  C<QPlainTextEdit>(dlg, "Memo_EOrders_MasterStock_Slavenames")->setPlainText("Noord\nZuid West");
  // The same window is used again: a refused accept leaves it open with what was typed and able to
  // store it later, including the address that was held back.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("EOrders_MasterStock_Slavenames"), "Noord|Zuid West");
  dlg.reject();
}

TEST_P(WebwinkelPagina, AStoredSideMenuOutsideTheChoicesShowsLeftAndSavesZero) {
  // The side menu has the choices 0 to 3, so 7 has no button. The window falls back to 0, and
  // accepting without touching it replaces the 7 by the 0 that was shown.
  SqlZetten("WShop_Menus_Sidemenu", "7");
  TInstellingenDialoog dlg;
  dlg.FormShow();
  auto* zijmenu = C<TRadioGroup>(dlg, "Radio_WShop_Menus_Sidemenu");
  EXPECT_EQ(zijmenu->ItemIndex(), 0);
  EXPECT_EQ(zijmenu->Button(0)->text(), "Links");
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("WShop_Menus_Sidemenu"), "0");
  dlg.reject();
}

TEST_P(WebwinkelPagina, OnlyTheOlderBotCheckKeyChoosesReCaptchaAndSavingWritesTheNumber) {
  // Only the older key is set; WShop_Captcha has no row yet. The "TRUE" is read as choice 1, and
  // the accept writes that as a number under the newer key.
  SqlZetten("EOrders_CaptchaCode", "TRUE");
  TInstellingenDialoog dlg;
  dlg.FormShow();
  EXPECT_EQ(C<TRadioGroup>(dlg, "Radio_WShop_Captcha")->ItemIndex(), kBotCheckReCaptcha);
  // isHidden is used instead of isVisible because the window itself has not been shown: isVisible
  // would be false for every control, while isHidden looks at the control's own state.
  EXPECT_FALSE(C<QGroupBox>(dlg, "Group_ReCaptcha")->isHidden());
  EXPECT_TRUE(C<QGroupBox>(dlg, "Group_HCaptcha")->isHidden());
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("WShop_Captcha"), "1");
  dlg.reject();

  // Once the number is stored, the older key no longer counts.
  SqlZetten("WShop_Captcha", "0");
  // The same window is shown again, so FormShow has to read the settings anew and not keep the
  // choice from the first time.
  dlg.FormShow();
  EXPECT_EQ(C<TRadioGroup>(dlg, "Radio_WShop_Captcha")->ItemIndex(), kBotCheckGeen);
  EXPECT_TRUE(C<QGroupBox>(dlg, "Group_ReCaptcha")->isHidden());
  dlg.reject();
}

TEST_P(WebwinkelPagina, TheBotCheckGroupsFollowTheChoice) {
  TInstellingenDialoog dlg;
  dlg.FormShow();
  auto* keuze = C<TRadioGroup>(dlg, "Radio_WShop_Captcha");
  auto* re = C<QGroupBox>(dlg, "Group_ReCaptcha");
  auto* h = C<QGroupBox>(dlg, "Group_HCaptcha");
  auto* eigen = C<QWidget>(dlg, "Group_ReCaptcha_EigenKeys");
  const struct {
    int knop;
    bool re, h;
  } gevallen[] = {{1, true, false}, {2, false, true}, {0, false, false}};
  for (const auto& g : gevallen) {
    // The button is clicked as a user would do it. The last row goes back to 0, so the groups must
    // also disappear again and not only appear.
    keuze->Button(g.knop)->click();
    EXPECT_EQ(!re->isHidden(), g.re) << g.knop;
    EXPECT_EQ(!h->isHidden(), g.h) << g.knop;
  }
  // The loop ended at choice 0, so it is the private-keys box alone that decides here whether this
  // part is hidden, whatever the bot check is.
  EXPECT_TRUE(eigen->isHidden());
  C<QCheckBox>(dlg, "CheckBox_WShop_ReCaptcha_PrivateKeys")->setChecked(true);
  EXPECT_FALSE(eigen->isHidden());
  dlg.reject();
}

TEST_P(WebwinkelPagina, MasterAndSlaveStockExcludeEachOther) {
  // The slave side starts as the stored choice, so the first exclusion is tested against a loaded
  // value and the second against one made in the window.
  SqlZetten("EOrders_SlaveStock", "True");
  TInstellingenDialoog dlg;
  dlg.FormShow();
  auto* slaaf = C<QGroupBox>(dlg, "Group_EOrders_SlaveStock");
  auto* master = C<QGroupBox>(dlg, "Group_EOrders_MasterStock");
  ASSERT_TRUE(slaaf->isChecked());
  master->setChecked(true);
  EXPECT_TRUE(master->isChecked());
  EXPECT_FALSE(slaaf->isChecked());
  // The other way round as well: ticking either box must untick the other, without the two
  // handlers undoing the new tick.
  slaaf->setChecked(true);
  EXPECT_FALSE(master->isChecked());
  // Unlike the menu counts, which are kept as typed, this number is converted on saving, so "x"
  // becomes 0.
  C<QLineEdit>(dlg, "Edit_EOrders_SlaveStockNR")->setText("x");
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("EOrders_SlaveStock").toLower(), "true");
  EXPECT_EQ(Sql("EOrders_MasterStock").toLower(), "false");
  EXPECT_EQ(Sql("EOrders_SlaveStockNR"), "0") << "a number that is no number saves 0";
  dlg.reject();
}

// With version 0 stored the choice is visible and the country bar is not; with version 1 it is the
// reverse. A hidden choice must still be saved with its own value: accepting may not turn the 1
// back into 0.
TEST_P(WebwinkelPagina, TheNewerEngineIsNotOfferedAndStaysAndShowsTheCountryBar) {
  const struct {
    const char* versie;
    bool keuzeZichtbaar, landBalk;
  } gevallen[] = {{"0", true, false}, {"1", false, true}};
  for (const auto& g : gevallen) {
    SqlZetten("WShop_Engine_TVLVersion", QString::fromLatin1(g.versie));
    TInstellingenDialoog dlg;
    dlg.FormShow();
    EXPECT_EQ(!C<TRadioGroup>(dlg, "Radio_WShop_Engine_TVLVersion")->isHidden(), g.keuzeZichtbaar) << g.versie;
    EXPECT_EQ(!C<QGroupBox>(dlg, "Group_LandSelectBar")->isHidden(), g.landBalk) << g.versie;
    ASSERT_TRUE(dlg.InstellingenToepassen());
    EXPECT_EQ(Sql("WShop_Engine_TVLVersion"), QString::fromLatin1(g.versie));
    dlg.reject();
  }
}

TEST_P(WebwinkelPagina, AShopWithoutItsOwnDetailsShowsTheBaseAndSavesUnderItsKeys) {
  SqlZetten("WShop_All_Contactinfo_Email", "info@basis.example");
  SqlZetten("WShop_All_Contactinfo_Town", "1234 AB Basisstad");
  SqlZetten("WShop_Menus_Sidemenu", "1");
  // The shop number is put behind the key: for shop 3, WShop_Captcha becomes WShop_Captcha3. A key
  // without such a row falls back to the base value, which is what the window shows first.
  WizardMetShop(QStringLiteral("3"), QStringLiteral("Outlet"));
  {
    TInstellingenDialoog dlg;
    dlg.FormShow();
    EXPECT_EQ(C<QLineEdit>(dlg, "Edit_WShop_All_Contactinfo_Email")->text(), "info@basis.example");
    EXPECT_EQ(C<TRadioGroup>(dlg, "Radio_WShop_Menus_Sidemenu")->ItemIndex(), 1);
    EXPECT_EQ(C<QGroupBox>(dlg, "Group_EOrders_DoNotShowHomepage")->title(), "Homepagina niet tonen (Outlet)");
    C<QLineEdit>(dlg, "Edit_WShop_All_Contactinfo_Town")->setText("5678 CD Outletdorp");
    C<TRadioGroup>(dlg, "Radio_WShop_Captcha")->SetItemIndex(1);
    ASSERT_TRUE(dlg.InstellingenToepassen());
    dlg.reject();
  }
  // The e-mail address was not changed, but accepting stores the shown value under the shop's key.
  // From then on the shop has its own copy and no longer depends on the base row.
  EXPECT_EQ(Sql("WShop_All_Contactinfo_Email3"), "info@basis.example");
  EXPECT_EQ(Sql("WShop_All_Contactinfo_Town3"), "5678 CD Outletdorp");
  EXPECT_EQ(Sql("WShop_Menus_Sidemenu3"), "1");
  EXPECT_EQ(Sql("WShop_Captcha3"), "1");
  EXPECT_EQ(Sql("WShop_All_Contactinfo_Town"), "1234 AB Basisstad") << "the base keeps its own";
  // The bot check was set for the shop only, so the base must not get a row at all, not even one
  // with the default.
  EXPECT_EQ(Sql("WShop_Captcha"), "<none>");
  // Global settings stay under their bare keys.
  EXPECT_EQ(Sql("WShop_UseLongerOrderID3"), "<none>");
  // The box was not touched, but it has a row because the whole page is saved. The check above
  // shows that this row has no shop number behind it.
  EXPECT_NE(Sql("WShop_UseLongerOrderID"), "<none>");

  // The base administration again: its own values.
  WizardCatalogusDialoog = nullptr;
  // A new window, because the shop in use has changed. The number and name of the shop are still
  // filled, but without the wizard pointer they no longer count.
  TInstellingenDialoog dlg;
  dlg.FormShow();
  EXPECT_EQ(C<QLineEdit>(dlg, "Edit_WShop_All_Contactinfo_Town")->text(), "1234 AB Basisstad");
  EXPECT_EQ(C<QGroupBox>(dlg, "Group_EOrders_DoNotShowHomepage")->title(),
            "Homepagina niet tonen (Basisadministratie)");
  dlg.reject();
}

TEST_P(WebwinkelPagina, TheStandardNewsletterWithoutBotCheckWarnsTheUserOncePerChange) {
  TInstellingenDialoog dlg;
  dlg.FormShow();
  // The warning is given only while the window is active, so it has to be shown and activated
  // first, unlike in the other tests here.
  dlg.show();
  dlg.activateWindow();
  QApplication::setActiveWindow(&dlg);
  // Checked beforehand, since in an inactive window the warning would be missing for a different
  // reason than the one tested.
  ASSERT_TRUE(dlg.isActiveWindow());
  auto* module = C<QComboBox>(dlg, "Combo_WShop_NewsLet_Module");
  scope->Answer({});
  module->setCurrentIndex(1);
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs().first().footer.contains(QStringLiteral("31042")));
  EXPECT_EQ(scope->Dialogs().first().icon, tDialogIcon::diWarning);
  // MailCampaigns, or the standard newsletter with a bot check: no warning.
  module->setCurrentIndex(2);
  // The bot check is set while module 2 is chosen, before going back to 1. In the other order the
  // change to 1 would still find no bot check and would warn a second time.
  C<TRadioGroup>(dlg, "Radio_WShop_Captcha")->SetItemIndex(2);
  module->setCurrentIndex(1);
  EXPECT_EQ(scope->Dialogs().size(), 1);
  // Nothing was changed by the warning.
  EXPECT_EQ(module->currentIndex(), 1);
  EXPECT_FALSE(C<QCheckBox>(dlg, "CheckBox_WShop_NewsLet_RegCheckout")->isHidden());
  EXPECT_TRUE(C<QGroupBox>(dlg, "Group_NieuwsbriefAPI")->isHidden());
  EXPECT_TRUE(C<QGroupBox>(dlg, "Group_MailCampaigns")->isHidden());

  // Loading a stored standard newsletter without a bot check warns nobody.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  // The accept above stored module 1 with a bot check. Taking the bot check away leaves the
  // combination that gives a warning when a user chooses it.
  SqlZetten("WShop_Captcha", "0");
  // The window is still active, so the silence here comes from loading and not from the rule about
  // inactive windows.
  dlg.InstellingenLaden(false);
  EXPECT_EQ(module->currentIndex(), 1);
  // Going to 0 first makes the next load a real change from 0 to 1. A combo box that already stood
  // at 1 would send no change signal, and the check would prove nothing.
  module->setCurrentIndex(0);
  EXPECT_TRUE(C<QCheckBox>(dlg, "CheckBox_WShop_NewsLet_RegCheckout")->isHidden());
  SqlZetten("WShop_NewsLet_Module", "1");
  dlg.InstellingenLaden(false);
  // Still the one dialog from the first change. The controls must follow the module during a load,
  // but the message must stay away.
  EXPECT_EQ(scope->Dialogs().size(), 1);
  EXPECT_FALSE(C<QCheckBox>(dlg, "CheckBox_WShop_NewsLet_RegCheckout")->isHidden()) << "shown also while loading";
  dlg.reject();
}

TEST_P(WebwinkelPagina, ChangesWhileTheWindowIsNotActiveWarnNobody) {
  TInstellingenDialoog dlg;
  dlg.FormShow();
  // The window is not shown here, only filled, so it cannot be active. The change below is the
  // same one that gives the warning in the test above.
  ASSERT_FALSE(dlg.isActiveWindow());
  C<QComboBox>(dlg, "Combo_WShop_NewsLet_Module")->setCurrentIndex(1);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  dlg.reject();
}

TEST_P(WebwinkelPagina, TheCouponChooserOffersTheAdministrationsCodes) {
  // Inserted out of order on purpose, so the sorted list expected below cannot come from the order
  // of insertion.
  for (const char* code : {"ZOMER", "WELKOM10", "WINTER"})
    Db().Execute(QStringLiteral("INSERT INTO Kortingsbonnen (Boncode) VALUES (?)"),
                 {TDbValue(QString::fromLatin1(code))});
  SqlZetten("WShop_NewsLet_Coupon", "WELKOM10");
  TInstellingenDialoog dlg;
  dlg.FormShow();
  auto* coupon = C<QLineEdit>(dlg, "Edit_WShop_NewsLet_Coupon");
  ASSERT_EQ(coupon->text(), "WELKOM10");

  QStringList aangeboden;
  QString voorgekozen, titel, uitleg;
  // The function runs later, while the form is open inside the click, so it has to be registered
  // first, and the locals it fills by reference must still exist then. The static_cast relies on
  // the click opening exactly this type of form.
  scope->AnswerForm(QDialog::Accepted, [&](QDialog& form) {
    auto& vraag = static_cast<TInputBoxWithFormatDialoog&>(form);
    titel = vraag.windowTitle();
    uitleg = vraag.lblInformatie->text();
    for (int i = 0; i < vraag.ComboBox->count(); ++i)
      aangeboden << vraag.ComboBox->itemText(i);
    voorgekozen = vraag.ComboBox->currentText();
    // A code other than the preselected one is picked; otherwise the field would look the same
    // whether or not the choice was taken over.
    vraag.ComboBox->setCurrentIndex(vraag.ComboBox->findText(QStringLiteral("WINTER")));
  });
  C<QPushButton>(dlg, "Button_Kortingsbon_Selecteren")->click();
  // In the table's order: its key is the code.
  EXPECT_EQ(aangeboden, QStringList({"WELKOM10", "WINTER", "ZOMER"}));
  EXPECT_EQ(voorgekozen, "WELKOM10");
  EXPECT_EQ(titel, "Kortingsbon");
  EXPECT_EQ(uitleg, "Selecteer een kortingsbon");
  EXPECT_EQ(coupon->text(), "WINTER");

  // Cancelled, the code stays; the clear button empties it.
  scope->AnswerForm(QDialog::Rejected);
  C<QPushButton>(dlg, "Button_Kortingsbon_Selecteren")->click();
  EXPECT_EQ(coupon->text(), "WINTER");
  C<QPushButton>(dlg, "Button_Kortingsbon_Wissen")->click();
  EXPECT_EQ(coupon->text(), "");
  // Clearing the coupon must reach the store as an empty text that replaces the stored "WELKOM10".
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("WShop_NewsLet_Coupon"), "");
  dlg.reject();
}

TEST_P(WebwinkelPagina, SecretsAreNeverShownAndUntouchedKeepTheirStoredValue) {
  const char* sleutels[] = {"WShop_NewsLet_APIKey", "WShop_NewsLet_APIToken", "WShop_ReCaptcha_PrivateKeys_SecretKey",
                            "WShop_Captcha_hCaptcha_SecretKey"};
  WizardMetShop(QStringLiteral("2"), QStringLiteral("Tweede"));
  // Stored through the settings functions and not with SqlZetten, which would put the plain text
  // in the row. The "2" is the number of the chosen shop.
  InstellingNrOpslaanTekst(tInstellingNr::WShop_NewsLet_APIKey, "2", "key-geheim");
  InstellingNrOpslaanTekst(tInstellingNr::WShop_NewsLet_APIToken, "2", "token-geheim");
  InstellingNrOpslaanTekst(tInstellingNr::WShop_ReCaptcha_PrivateKeys_SecretKey, "2", "re-geheim");
  InstellingNrOpslaanTekst(tInstellingNr::WShop_Captcha_hCaptcha_SecretKey, "2", "h-geheim");
  // Has to come before the rows are read by SQL, since Sql looks in the database and not in the
  // store's own tables.
  InstellingenTabellenBewaren();
  QStringList voor;
  for (const char* s : sleutels) {
    // Kept in the order of the key list, because the comparison after the accept goes by index.
    voor << Sql(QString::fromLatin1(s) + "2");
    EXPECT_FALSE(voor.last().contains("geheim")) << s << ": stored protected";
  }
  TInstellingenDialoog dlg;
  dlg.FormShow();
  for (const char* s : sleutels) {
    auto* veld = test::VensterControl<TGeheimEdit>(dlg, QStringLiteral("Edit_") + QString::fromLatin1(s));
    EXPECT_TRUE(veld->text().isEmpty()) << s;
    // The field tells that a value exists without showing it. That is how an empty field that was
    // not touched differs from one that was cleared.
    EXPECT_TRUE(veld->Ingesteld()) << s;
  }
  ASSERT_TRUE(dlg.InstellingenToepassen());
  // The stored text itself is compared, not the secret it stands for, so an untouched field must
  // leave the row exactly as it was.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Sql(QString::fromLatin1(sleutels[i]) + "2"), voor.at(i)) << sleutels[i];
  EXPECT_EQ(InstellingNrOphalenTekst(tInstellingNr::WShop_NewsLet_APIKey, "2", QString()), "key-geheim");

  // Typed and cleared.
  auto* token = C<TGeheimEdit>(dlg, "Edit_WShop_NewsLet_APIToken");
  test::Typen(token, QStringLiteral("token-nieuw"));
  // Clearing is an explicit act. It stores an empty text under the shop's key, whereas a field
  // merely left empty keeps its secret, as the first accept showed.
  C<TGeheimEdit>(dlg, "Edit_WShop_Captcha_hCaptcha_SecretKey")->Wissen();
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(InstellingNrOphalenTekst(tInstellingNr::WShop_NewsLet_APIToken, "2", QString()), "token-nieuw");
  // The new value too must be stored protected, and not only those written by the settings
  // functions directly.
  EXPECT_FALSE(Sql("WShop_NewsLet_APIToken2").contains("token-nieuw"));
  EXPECT_EQ(Sql("WShop_Captcha_hCaptcha_SecretKey2"), "");
  EXPECT_EQ(Sql("WShop_NewsLet_APIToken"), "<none>") << "written under the shop's key only";
  dlg.reject();
}

TEST_P(WebwinkelPagina, NecessaryCookiesAreAlwaysTickedAndNoSetting) {
  TInstellingenDialoog dlg;
  dlg.FormShow();
  auto* noodzakelijk = C<QCheckBox>(dlg, "CheckBox_Cookies_Noodzakelijk");
  auto* cookies = C<QGroupBox>(dlg, "Group_WShop_ShowCookieMessageTVL");
  // A checkable QGroupBox disables its children when it is unticked and enables them when it is
  // ticked. Going off and on again checks that this pass does not make the fixed box editable or
  // clear its tick.
  cookies->setChecked(false);
  cookies->setChecked(true);
  EXPECT_TRUE(noodzakelijk->isChecked());
  EXPECT_FALSE(noodzakelijk->isEnabled());
  ASSERT_TRUE(dlg.InstellingenToepassen());
  // The search covers any key that contains the word, in either case, so a row under a slightly
  // different name would be found too.
  const TDbResult r = Db().Execute(
      QStringLiteral("SELECT COUNT(*) FROM settings WHERE lower(%1) LIKE '%noodzakelijk%'").arg(Db().Quote("key")));
  EXPECT_EQ(r.Scalar().ToInt64(), 0);
  dlg.reject();
}

TEST_P(WebwinkelPagina, TheTemplateButtonsOpenTheirWindows) {
  admin.Central();
  TInstellingenDialoog dlg;
  dlg.FormShow();
  // The counts are taken beforehand and only the increase is compared, so calls made earlier in
  // the same process do not matter.
  const int overzetten = NotBuiltYetCalls("TTemplateTVLInstellingenOverzetten_Dialoog");
  const int teksten = NotBuiltYetCalls("TLanguagesBewerkenDialoog");
  C<QPushButton>(dlg, "Button_Template_Exporteren")->click();
  EXPECT_EQ(NotBuiltYetCalls("TTemplateTVLInstellingenOverzetten_Dialoog"), overzetten + 1);
  C<QPushButton>(dlg, "Button_Template_Importeren")->click();
  // Export and import lead to the same window, so its count goes up twice.
  EXPECT_EQ(NotBuiltYetCalls("TTemplateTVLInstellingenOverzetten_Dialoog"), overzetten + 2);
  C<QPushButton>(dlg, "Button_TemplateTeksten")->click();
  EXPECT_EQ(NotBuiltYetCalls("TLanguagesBewerkenDialoog"), teksten + 1);
  for (const char* naam : {"Button_Template_Exporteren", "Button_Template_Importeren", "Button_TemplateTeksten",
                           "Button_Kortingsbon_Selecteren", "Button_Kortingsbon_Wissen", "Button_MailCampaigns_Nieuw",
                           "Button_MailCampaigns_Verwijderen"}) {
    auto* knop = C<QPushButton>(dlg, naam);
    // In a QDialog, Enter presses the default button, and an autoDefault button can become that by
    // having the focus. Without this rule, Enter in a field could open a chooser or remove a row.
    EXPECT_FALSE(knop->autoDefault() || knop->isDefault()) << naam;
  }
  dlg.reject();
}

TEST_P(WebwinkelPagina, RemovingACampaignRowDropsItFromTheStoredList) {
  SqlZetten("WShop_NewsLet_MailCampaigns", "NL|registration|Klanten~EN|checkout|Buyers");
  TInstellingenDialoog dlg;
  dlg.FormShow();
  TDataSet& t = Campagnes(dlg);
  ASSERT_EQ(t.RecordCount(), 2);
  // Removing works on the current row, so the cursor is put on the NL record first and the EN
  // record is the one that must remain.
  t.First();
  C<QPushButton>(dlg, "Button_MailCampaigns_Verwijderen")->click();
  // A row begun and removed again is no row.
  C<QPushButton>(dlg, "Button_MailCampaigns_Nieuw")->click();
  // The row from "Nieuw" was not filled in or posted. Removing it must drop just that row and
  // leave the EN record alone.
  C<QPushButton>(dlg, "Button_MailCampaigns_Verwijderen")->click();
  ASSERT_TRUE(dlg.InstellingenToepassen());
  EXPECT_EQ(Sql("WShop_NewsLet_MailCampaigns"), "EN|checkout|Buyers");
  dlg.reject();
  // A cancelled window shows the stored list again.
  dlg.FormShow();
  // The new row is complete this time, so it is missing later because of the cancel and not
  // because it lacked a part.
  C<QPushButton>(dlg, "Button_MailCampaigns_Nieuw")->click();
  CampagneZetten(Campagnes(dlg), "DE", "widget", "Neu");
  dlg.reject();
  dlg.FormShow();
  // One row, the stored EN record: FormShow has to fill the list again and not add to the rows
  // left from the cancelled round.
  EXPECT_EQ(Campagnes(dlg).RecordCount(), 1);
  dlg.reject();
}

// Each TEST_P above runs once for each engine, with the engine's name in the test name. The plain
// rules at the top are TESTs that need no database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, WebwinkelPagina, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
