// The links page of the settings window (the program's API, MyParcel,
// SendCloud, reviews and the other services) and the accounting page: the
// MyParcel rules, the token editor of the Channable project ids, the
// feed-price referrers edited in their table, the payment-request shop, the
// secrets, and every control's road to its key and back, read by SQL on
// both engines.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_brcxGrid.h"
#include "shell/instellingen_test_controls.h"
#include "platform/db/U_DataSet.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "platform/ui/U_TokenEdit.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/settings/U_InstellingenApi.h"
#include "shell/settings/U_InstellingenBinding.h"
#include "shell/shell_test_helpers.h"
#include "shopconfig/U_MultiShop.h"
#include "shopconfig/U_WinkelVensters.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// --- the plain rules, without the window -------------------------------------------------

TEST(InstellingenApiRegels, TheCountryDecidesTheCarrierAndTheCarrierTheDeliveryOptions) {
  // The two booleans are what goes into the rule, the other fields what must come out. land and
  // vervoerder are the stored numbers, counting from 1: 1 is the Netherlands or PostNL, 2 is
  // Belgium or bpost.
  struct rGeval {
    bool belgie, bpost;
    int land, vervoerder;
    bool kiesbaar, maandag, zaterdag, postnlTypes;
  };
  const rGeval gevallen[] = {
      // The Netherlands ship with PostNL, also when bpost was checked before.
      {false, false, 1, 1, false, true, false, true},
      {false, true, 1, 1, false, true, false, true},
      {true, false, 2, 1, true, true, false, true},
      {true, true, 2, 2, true, false, true, false},
  };
  for (const rGeval& g : gevallen) {
    // The rule takes two plain flags and returns the whole outcome as a struct, so it can be
    // checked without a window. For the row {false, true} it gets "not Belgium, bpost checked" and
    // must still answer carrier 1, not choosable, with the PostNL delivery types on.
    const rMyParcelKeuze k = MyParcelRegels(g.belgie, g.bpost);
    // Names the case in a failure, such as "NL/bpost", because the expectations run in one loop
    // and the line number would not tell the rows apart.
    const std::string naam = std::string(g.belgie ? "BE" : "NL") + (g.bpost ? "/bpost" : "/PostNL");
    EXPECT_EQ(k.land, g.land) << naam;
    EXPECT_EQ(k.vervoerder, g.vervoerder) << naam;
    EXPECT_EQ(k.vervoerderKiesbaar, g.kiesbaar) << naam;
    EXPECT_EQ(k.maandagZichtbaar, g.maandag) << naam;
    EXPECT_EQ(k.zaterdagZichtbaar, g.zaterdag) << naam;
    EXPECT_EQ(k.postnlTypesAan, g.postnlTypes) << naam;
  }
}

// The list is given as shop numbers in the order shown. Entry 0 is the base administration and has
// an empty number, so choosing it stores an empty text.
TEST(InstellingenApiRegels, ThePaymentRequestListStoresTheChosenShopAndKeepsOneThatIsGone) {
  const QStringList nummers{QString(), QStringLiteral("1"), QStringLiteral("2")};
  struct rGeval {
    // An index into nummers, or -1 when nothing can be chosen. It is not the shop number, although
    // the two coincide in this list for 1 and 2.
    int gekozen;
    const char* geladen;
    // Whether the user chose anything since loading. Without this flag a list resting on entry 0
    // could mean either "base chosen" or "the stored shop is not in the list".
    bool gewijzigd;
    const char* opgeslagen;
  } const gevallen[] = {
      {0, "", false, ""},    // the base administration stores empty
      {2, "2", false, "2"},  // untouched
      {1, "2", true, "1"},   // another shop chosen
      {0, "2", true, ""},    // the base chosen
      {0, "9", false, "9"},  // a shop that is gone, untouched: kept
      {1, "9", true, "1"},   // ... until another is chosen
      {-1, "", false, ""},   // an empty list
  };
  // The loaded "9" is not in the list, so the list can only rest on index 0. Unchanged, the answer
  // is the loaded "9"; changed to index 1, it is nummers[1], which is "1". With {0, "2", true} the
  // base was really chosen, and the 2 gives way to an empty text.
  for (const auto& g : gevallen)
    EXPECT_EQ(BetaalverzoekShop(nummers, g.gekozen, QString::fromLatin1(g.geladen), g.gewijzigd),
              QString::fromLatin1(g.opgeslagen))
        << g.gekozen << " " << g.geladen << " " << g.gewijzigd;
}

// Splitting and joining are checked together, because the stored form is what joining makes of the
// split list. " ;12 ,; 34;;\t56\n" splits into 12, 34 and 56, with tabs and line ends counting as
// blanks, and is joined to "12;34;56". The order of first appearance is kept, so "12;34,12" gives
// "12;34".
TEST(InstellingenApiRegels, ProjectIdsSplitAtCommasSemicolonsAndBlanksAndAreStoredWithSemicolons) {
  struct rGeval {
    const char* tekst;
    QStringList tokens;
    const char* opgeslagen;
  } const gevallen[] = {
      {"", {}, ""},
      {"12", {"12"}, "12"},
      {"12;34", {"12", "34"}, "12;34"},
      // Mixed separators, runs of them and blanks around them.
      {"12,34;56 78", {"12", "34", "56", "78"}, "12;34;56;78"},
      {" ;12 ,; 34;;\t56\n", {"12", "34", "56"}, "12;34;56"},
      // An id given twice is one id.
      {"12;34,12", {"12", "34"}, "12;34"},
      {",;, ", {}, ""},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(TokensSplitsen(QString::fromLatin1(g.tekst)), g.tokens) << g.tekst;
    EXPECT_EQ(TokensSamenvoegen(TokensSplitsen(QString::fromLatin1(g.tekst))), QString::fromLatin1(g.opgeslagen))
        << g.tekst;
  }
}

// --- the token editor as a widget ---------------------------------------------------------

class TokenEdit : public ::testing::Test {
 protected:
  // The dialog is the parent of both widgets and is shown before the field gets the focus, since a
  // widget in a hidden window cannot hold the keyboard focus yet. The events are handled at the
  // end, so a test starts with the focus in place.
  void SetUp() override {
    venster = std::make_unique<QDialog>();
    auto* kolom = new QVBoxLayout(venster.get());
    edit = new TTokenEdit(venster.get());
    kolom->addWidget(edit);
    // A window whose default button Enter would press.
    standaard = new QPushButton(QStringLiteral("OK"), venster.get());
    standaard->setDefault(true);
    kolom->addWidget(standaard);
    // This makes a leaked Enter measurable: had the key reached the dialog, the default button
    // would be clicked, accept would run and the window would be hidden.
    QObject::connect(standaard, &QPushButton::clicked, venster.get(), &QDialog::accept);
    venster->show();
    edit->Invoer()->setFocus();
    QApplication::processEvents();
  }
  // Owns the editor and the button as their Qt parent, so the two raw pointers below must not be
  // deleted by a test and are valid as long as this dialog lives.
  std::unique_ptr<QDialog> venster;
  TTokenEdit* edit = nullptr;
  QPushButton* standaard = nullptr;
};

// Typing "12,34;56 78" meets three separators: the comma ends 12, the semicolon 34 and the blank
// 56. Nothing ends 78, so it stays in the input field instead of becoming a chip.
TEST_F(TokenEdit, ACommaSemicolonOrBlankEndsAnIdAndTheRestIsStillBeingTyped) {
  test::Typen(edit->Invoer(), QStringLiteral("12,34;56 78"));
  EXPECT_EQ(edit->Chips(), (QStringList{"12", "34", "56"}));
  EXPECT_EQ(edit->Invoer()->text(), QStringLiteral("78"));
  // The text of the editor is the chips followed by what is in the field, joined with semicolons.
  // An id that was never ended is therefore not lost when the text is read for saving.
  EXPECT_EQ(edit->Tekst(), QStringLiteral("12;34;56;78")) << "what is still typed counts";
  ASSERT_NE(edit->ChipKnop(1), nullptr);
  EXPECT_EQ(edit->ChipKnop(1)->text(), QStringLiteral("34"));
  // A separator typed twice makes no empty id.
  test::Typen(edit->Invoer(), QStringLiteral(",,;"));
  // The first comma ends 78; the second comma and the semicolon then find an empty field and add
  // nothing.
  EXPECT_EQ(edit->Chips(), (QStringList{"12", "34", "56", "78"}));
  EXPECT_TRUE(edit->Invoer()->text().isEmpty());
}

// Enter has two meanings here: it ends an id in the editor and it presses the default button of a
// dialog. The editor must use up the key itself, also when there is no id to end.
TEST_F(TokenEdit, EnterEndsTheIdAndNeverReachesTheWindow) {
  test::Typen(edit->Invoer(), QStringLiteral("A1"));
  test::Toets(edit->Invoer(), Qt::Key_Return);
  EXPECT_TRUE(venster->isVisible()) << "Enter did not press the default button";
  // A dialog's result is 0 until it is accepted, so this catches an accept apart from the
  // visibility check above.
  EXPECT_EQ(venster->result(), 0);
  EXPECT_EQ(edit->Chips(), QStringList{"A1"});
  // The Enter of the numeric keypad has a key code of its own, and a dialog reacts to it as it
  // does to Return, so both are tried. A1 has become a chip by now, which makes this the case of
  // the empty field.
  test::Toets(edit->Invoer(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(venster->isVisible()) << "nor did Enter in an empty field";
}

TEST_F(TokenEdit, ARemoveButtonOrBackspaceInTheEmptyFieldRemovesAnId) {
  edit->SetTekst(QStringLiteral("1;2,3 4"));
  ASSERT_EQ(edit->Chips(), (QStringList{"1", "2", "3", "4"}));
  int gewijzigd = 0;
  QObject luisteraar;  // the count ends with the test, before the window goes
  // Connected after SetTekst, so that filling the editor is not part of the count.
  QObject::connect(edit, &TTokenEdit::TokensGewijzigd, &luisteraar, [&] { ++gewijzigd; });
  edit->ChipKnop(1)->click();
  QApplication::processEvents();  // the clicked chip goes after its click
  EXPECT_EQ(edit->Chips(), (QStringList{"1", "3", "4"}));
  // The positions close up after a removal: chip 1 was "2" and is now "3". A caller must not keep
  // an index from before a removal.
  EXPECT_EQ(edit->ChipKnop(1)->text(), QStringLiteral("3"));
  // The field is empty, so Backspace takes the last chip, here "4".
  test::Toets(edit->Invoer(), Qt::Key_Backspace);
  EXPECT_EQ(edit->Chips(), (QStringList{"1", "3"}));
  // Backspace in a field with text edits the text.
  test::Typen(edit->Invoer(), QStringLiteral("99"));
  test::Toets(edit->Invoer(), Qt::Key_Backspace);
  EXPECT_EQ(edit->Invoer()->text(), QStringLiteral("9"));
  EXPECT_EQ(edit->Chips(), (QStringList{"1", "3"}));
  // One signal for the clicked chip and one for the Backspace that removed a chip. Typing 99 and
  // shortening it to 9 change the field but not the ids, so they do not count.
  EXPECT_EQ(gewijzigd, 2);
  // The 9 still in the field comes after the two chips that are left.
  EXPECT_EQ(edit->Tekst(), QStringLiteral("1;3;9"));
}

// Here the text arrives in one piece instead of key by key. The separators inside it still end 7
// and 8, the blank before the 9 is dropped, and the 9 waits in the field as if it had been typed.
TEST_F(TokenEdit, PastedTextIsSplitTooAndLeavingTheFieldEndsTheId) {
  edit->Invoer()->insert(QStringLiteral("7;8, 9"));
  emit edit->Invoer()->textEdited(edit->Invoer()->text());
  EXPECT_EQ(edit->Chips(), (QStringList{"7", "8"}));
  EXPECT_EQ(edit->Invoer()->text(), QStringLiteral("9"));
  // Moving the focus to the button makes the field lose it, which is the moment the waiting 9
  // becomes a chip. Without this a user who clicks elsewhere would see an id that looks
  // unfinished.
  standaard->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(edit->Chips(), (QStringList{"7", "8", "9"}));
  EXPECT_TRUE(edit->Invoer()->text().isEmpty());
}

// --- the page in the window, on both engines ------------------------------------------------

class InstellingenApi : public test::TVensterAdministratieOpEngine {
 protected:
  void SetUp() override {
    test::TVensterAdministratieOpEngine::SetUp();
    // A failed ASSERT inside the base SetUp returns from that function only, so control comes back
    // here. Without the check the window would be built on an administration that was not set up.
    if (HasFatalFailure())
      return;
    dlg = std::make_unique<TInstellingenDialoog>();
  }
  // The window goes before the administration: closing it can still write to the database, as the
  // feed-price test shows, so the base TearDown has to come last. dlg may be null here, when SetUp
  // stopped early.
  void TearDown() override {
    if (dlg && dlg->isVisible())
      dlg->reject();
    dlg.reset();
    // Takes away the global window if one is left. Deleting a null pointer does nothing, so tests
    // that never made one need no check.
    delete InstellingenDialoog;
    // These globals outlive a test. Left set, they would point at a dialog that is destroyed with
    // the fixture, and the next test would find a shop chosen.
    WizardCatalogusDialoog = nullptr;
    WizardCatalogus_GekozenShopNummer.clear();
    WizardCatalogus_GekozenShopNaam.clear();
    test::TVensterAdministratieOpEngine::TearDown();
  }
  TDataMod_Ord& Dm() { return admin.DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }
  QString Opgeslagen(const QString& sleutel) {
    return test::OpgeslagenInstelling(Db(), sleutel).value_or(QStringLiteral("<none>"));
  }
  // A value written past the window, as another workstation (or an older
  // version) writes it.
  void Zetten(const QString& sleutel, const QString& waarde) {
    // Delete and insert instead of an update, so it works whether or not the key exists. The
    // comparison ignores case, so a row with the same key in other letters goes too and one row
    // remains.
    Db().Execute(QStringLiteral("DELETE FROM settings WHERE lower(\"key\") = lower(?)"), {TDbValue(sleutel)});
    Db().Execute(QStringLiteral("INSERT INTO settings (\"key\", value) VALUES (?, ?)"),
                 {TDbValue(sleutel), TDbValue(waarde)});
    // The SQL above goes round the program's own settings code. Without these two calls a
    // following load could still see the earlier value from memory.
    InstellingenCacheWissen();
    InstellingenTabellenVerversen();
  }
  // Finds a control by its object name. The names are a prefix for the kind of control followed by
  // the key, such as Edit_API_KiyohV2_LocationID, so renaming a control breaks the tests that look
  // for it.
  template <class T>
  T* Control(const QString& naam) {
    return test::VensterControl<T>(*dlg, naam);
  }
  // Fills the controls from the settings without showing the window, which is enough for tests
  // that only look at values, enabled states and hidden flags.
  void Laden() { dlg->InstellingenLaden(false); }
  // Saves and leaves the window as it is, so a test can change and save several times. A failing
  // ASSERT here ends this helper, not the calling test, which goes on with the failure recorded.
  void Toepassen() { ASSERT_TRUE(dlg->InstellingenToepassen()); }
  // The window shown and its links page chosen.
  void PaginaTonen() {
    dlg->show();
    QApplication::processEvents();
    dlg->NodeKiezen(1000);
  }
  // The content wizard open on a shop.
  void WizardOp(const QString& nummer, const QString& naam) {
    wizard = std::make_unique<QDialog>();
    WizardCatalogusDialoog = wizard.get();
    WizardCatalogus_GekozenShopNummer = nummer;
    WizardCatalogus_GekozenShopNaam = naam;
  }
  // The item index counts from 0 and the stored number from 1: item 0 is stored as "1" for the
  // Netherlands, item 1 as "2" for Belgium. The carrier below works the same way.
  TRadioGroup* Land() { return Control<TRadioGroup>(QStringLiteral("Radio_API_MyParcel_API")); }
  TRadioGroup* Vervoerder() { return Control<TRadioGroup>(QStringLiteral("Radio_API_MyParcel_DefaultCarrier")); }
  // Takes the settings key and adds the prefix, so the same text serves for the checkbox and for
  // reading its stored value.
  QCheckBox* Vakje(const char* sleutel) { return Control<QCheckBox>(QStringLiteral("CheckBox_") + sleutel); }

  std::unique_ptr<TInstellingenDialoog> dlg;
  std::unique_ptr<QDialog> wizard;
};

// Starts from Belgium with bpost, the state in which the carrier is free and differs from PostNL.
// Only from there does choosing the Netherlands have something to force.
TEST_P(InstellingenApi, ChoosingTheNetherlandsForcesPostNLDisablesTheCarrierAndSavesCarrierOne) {
  // The link is on: its group's controls can be used.
  Zetten(QStringLiteral("EOrders_API_MyParcelNL"), QStringLiteral("TRUE"));
  Zetten(QStringLiteral("API_MyParcel_API"), QStringLiteral("2"));
  Zetten(QStringLiteral("API_MyParcel_DefaultCarrier"), QStringLiteral("2"));
  Laden();
  EXPECT_EQ(Land()->ItemIndex(), 1);
  EXPECT_EQ(Vervoerder()->ItemIndex(), 1);
  EXPECT_TRUE(Vervoerder()->isEnabled());
  // With bpost the types 1, 3 and 5 cannot be used, which is the postnlTypesAan flag of the rule;
  // type 4 does not depend on it.
  EXPECT_FALSE(Vakje("EOrders_API_MyParcel_ExcludeDeliveryType1")->isEnabled());
  EXPECT_FALSE(Vakje("EOrders_API_MyParcel_ExcludeDeliveryType3")->isEnabled());
  EXPECT_TRUE(Vakje("EOrders_API_MyParcel_ExcludeDeliveryType4")->isEnabled()) << "pick-up is there for both";
  EXPECT_FALSE(Vakje("EOrders_API_MyParcel_ExcludeDeliveryType5")->isEnabled());

  // A click on the button runs the same handler as the user's click, and that handler applies the
  // rule to the other controls.
  Land()->Button(0)->click();
  EXPECT_EQ(Vervoerder()->ItemIndex(), 0) << "PostNL";
  EXPECT_FALSE(Vervoerder()->isEnabled());
  // isHidden tells whether the box itself was hidden. isVisible would be false for both boxes
  // here, because the window is not shown.
  EXPECT_FALSE(Vakje("EOrders_API_MyParcel_MondayDelivery")->isHidden());
  EXPECT_TRUE(Vakje("EOrders_API_MyParcel_SaturdayDelivery")->isHidden());
  for (const char* type : {"1", "3", "5"})
    EXPECT_TRUE(Vakje((std::string("EOrders_API_MyParcel_ExcludeDeliveryType") + type).c_str())->isEnabled()) << type;
  // The carrier list is disabled at this point but must be saved all the same, otherwise the
  // stored 2 for bpost would stay next to country 1.
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_MyParcel_API")), "1");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_MyParcel_DefaultCarrier")), "1");

  // Stored as the Netherlands with bpost (an older version): shown and
  // saved as PostNL.
  Zetten(QStringLiteral("API_MyParcel_API"), QStringLiteral("1"));
  Zetten(QStringLiteral("API_MyParcel_DefaultCarrier"), QStringLiteral("2"));
  Laden();
  EXPECT_EQ(Vervoerder()->ItemIndex(), 0);
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_MyParcel_DefaultCarrier")), "1");
}

// Hiding is a matter of display only: the box keeps its state and is still written. Otherwise
// switching to bpost and back would lose the Monday setting.
TEST_P(InstellingenApi, WithBpostTheMondayBoxIsHiddenAndItsValueStillSaved) {
  Zetten(QStringLiteral("EOrders_API_MyParcelNL"), QStringLiteral("TRUE"));
  Zetten(QStringLiteral("EOrders_API_MyParcel_MondayDelivery"), QStringLiteral("TRUE"));
  Laden();
  Land()->Button(1)->click();
  EXPECT_TRUE(Vervoerder()->isEnabled());
  // Comes after the choice of Belgium, since the carrier cannot be chosen before that and a click
  // on a disabled button does nothing.
  Vervoerder()->Button(1)->click();
  QCheckBox* maandag = Vakje("EOrders_API_MyParcel_MondayDelivery");
  EXPECT_TRUE(maandag->isHidden());
  EXPECT_FALSE(Vakje("EOrders_API_MyParcel_SaturdayDelivery")->isHidden());
  EXPECT_TRUE(maandag->isChecked());
  Vakje("EOrders_API_MyParcel_SaturdayDelivery")->setChecked(true);
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_MyParcel_MondayDelivery")), "TRUE") << "hidden, still saved";
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_MyParcel_SaturdayDelivery")), "TRUE");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_MyParcel_API")), "2");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_MyParcel_DefaultCarrier")), "2");
  // A change the program makes while it is hidden is saved as well.
  maandag->setChecked(false);
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_MyParcel_MondayDelivery")), "FALSE");
  // The stored values are now Belgium and bpost. Loading must apply the rule too, not just a
  // click, or the Monday box would appear until the user touched the country or carrier.
  Laden();
  EXPECT_TRUE(maandag->isHidden()) << "the rules run at load";
  EXPECT_EQ(Vervoerder()->ItemIndex(), 1);
}

// The rows cover no key at all, an empty text, no time, an hour out of range, an hour of one digit
// and seconds that are not shown. The first four fall back to 15:30; "9:05" is read and shown as
// "09:05".
TEST_P(InstellingenApi, TheCutOffTimeIsStoredInTheFixedFormatAndAnUnreadableOneShows1530) {
  auto* tijd = Control<QTimeEdit>(QStringLiteral("Time_EOrders_API_MyParcelNL_CutoffTime"));
  struct rGeval {
    const char* opgeslagen;
    const char* getoond;
  } const gevallen[] = {
      {"<none>", "15:30"}, {"", "15:30"},         {"abc", "15:30"},      {"25:00:00", "15:30"},
      {"9:05", "09:05"},   {"17:45:00", "17:45"}, {"08:00:30", "08:00"},
  };
  for (const auto& g : gevallen) {
    const QString tekst = QString::fromLatin1(g.opgeslagen);
    if (tekst == QLatin1String("<none>")) {
      Db().Execute(QStringLiteral("DELETE FROM settings WHERE \"key\" = 'EOrders_API_MyParcelNL_CutoffTime'"));
      InstellingenCacheWissen();
      InstellingenTabellenVerversen();
    } else {
      Zetten(QStringLiteral("EOrders_API_MyParcelNL_CutoffTime"), tekst);
    }
    // The program reads the time through this function and the window shows it in the control.
    // Both are checked against the same text, so they cannot drift apart in what they make of a
    // bad value.
    EXPECT_EQ(GetEOrders_API_MyParcelNL_CutoffTime().toString(QStringLiteral("HH:mm")), g.getoond) << g.opgeslagen;
    Laden();
    EXPECT_EQ(tijd->time().toString(QStringLiteral("HH:mm")), g.getoond) << g.opgeslagen;
  }
  Zetten(QStringLiteral("EOrders_API_MyParcelNL_CutoffTime"), QStringLiteral("abc"));
  Laden();
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_MyParcelNL_CutoffTime")), "15:30:00")
      << "an unreadable time is saved as the time shown";
  // The time is written with two digits for each part and with seconds, so 7:05 becomes
  // "07:05:00".
  tijd->setTime(QTime(7, 5));
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_MyParcelNL_CutoffTime")), "07:05:00");
}

// The same text is typed into three fields that are saved by two rules. The sizes must be whole
// numbers: " 12 " is trimmed to "12", while "2.5" and an empty text become the default 5. The
// processing days are stored exactly as typed, so " 12 " keeps its blanks and "x" stays "x".
TEST_P(InstellingenApi, NumberTextsTakeTheirFallbackAndTheProcessingDaysAreKeptAsTyped) {
  Zetten(QStringLiteral("EOrders_API_MyParcelNL"), QStringLiteral("TRUE"));
  auto* type1 = Control<QLineEdit>(QStringLiteral("Edit_EOrders_API_UploadDocsInCart_SizeType1"));
  auto* type2 = Control<QLineEdit>(QStringLiteral("Edit_EOrders_API_UploadDocsInCart_SizeType2"));
  auto* dagen = Control<QLineEdit>(QStringLiteral("Edit_EOrders_API_MyParcel_DropoffDelay"));
  Laden();
  EXPECT_EQ(type1->text(), "5") << "the default";
  EXPECT_EQ(dagen->text(), "0");
  struct rGeval {
    const char* getypt;
    const char* grootte;
    const char* verwerking;
  } const gevallen[] = {
      {"x", "5", "x"}, {"", "5", ""}, {" 12 ", "12", " 12 "}, {"3", "3", "3"}, {"2.5", "5", "2.5"},
  };
  for (const auto& g : gevallen) {
    for (QLineEdit* veld : {type1, type2, dagen}) {
      // Typing adds to what is in the field, so the text of the previous round has to go first.
      veld->clear();
      test::Typen(veld, QString::fromLatin1(g.getypt));
    }
    Toepassen();
    EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_UploadDocsInCart_SizeType1")), g.grootte) << g.getypt;
    EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_UploadDocsInCart_SizeType2")), g.grootte) << g.getypt;
    EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_MyParcel_DropoffDelay")), g.verwerking) << g.getypt;
  }
  // A processing-days text that is no number shows the default.
  Zetten(QStringLiteral("EOrders_API_MyParcel_DropoffDelay"), QStringLiteral("abc"));
  Laden();
  // The fallback for the processing days works at load, not at saving: "abc" may be stored, but
  // the field shows 0.
  EXPECT_EQ(dagen->text(), "0");
  Zetten(QStringLiteral("EOrders_API_MyParcel_DropoffDelay"), QStringLiteral("4"));
  Laden();
  EXPECT_EQ(dagen->text(), "4");
}

TEST_P(InstellingenApi, ProjectIdsWithMixedSeparatorsAreStoredWithSemicolonsAndEnterNeverAccepts) {
  Zetten(QStringLiteral("API_Channable_ProjectID"), QStringLiteral("11,22; 33"));
  PaginaTonen();
  auto* ids = Control<TTokenEdit>(QStringLiteral("Token_API_Channable_ProjectID"));
  EXPECT_EQ(ids->Chips(), (QStringList{"11", "22", "33"})) << "loading splits at any separator";
  ids->Invoer()->setFocus();
  // 44 and 55 are ended by their separators; 66 is still being typed when Enter comes and becomes
  // the last chip.
  test::Typen(ids->Invoer(), QStringLiteral("44 55,66"));
  test::Toets(ids->Invoer(), Qt::Key_Return);
  EXPECT_TRUE(dlg->isVisible()) << "Enter in the editor did not accept the window";
  // The old text with its comma and blank is still there. An accept would have rewritten it with
  // semicolons, so this also shows that Enter did not save.
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Channable_ProjectID")), "11,22; 33") << "nothing was written";
  EXPECT_EQ(ids->Chips(), (QStringList{"11", "22", "33", "44", "55", "66"}));
  // Removes 11, the first chip, which is why the saved text begins with 22.
  ids->ChipKnop(0)->click();
  QApplication::processEvents();
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Channable_ProjectID")), "22;33;44;55;66");
}

// Four rounds over the same six fields: load and accept untouched, type and accept, load again,
// clear and accept. The fields are write-only: the window tells that a secret is set but does not
// put it in the field.
TEST_P(InstellingenApi, SecretsNeverComeBackUntouchedKeepTypedReplaceAndClearedEmpty) {
  struct rGeheim {
    const char* control;
    const char* sleutel;
  } const geheimen[] = {
      {"Edit_EOrders_API_Common_Secret", "EOrders_API_Common_Secret"},
      {"Edit_EOrders_API_MyParcelNL_APIKey", "EOrders_API_MyParcelNL_APIKey"},
      {"Edit_EOrders_API_SendCloud_APIKey", "EOrders_API_SendCloud_APIKey"},
      {"Edit_API_KiyohV2_APIToken", "API_KiyohV2_APIToken"},
      {"Edit_EOrders_API_Subscription_MempayAPIToken", "EOrders_API_Subscription_MempayAPIToken"},
      {"Edit_API_Channable_APItoken", "API_Channable_APItoken"},
  };
  // The links whose groups hold a secret are on (their fields can be used).
  for (const char* schakelaar : {"EOrders_API_MyParcelNL", "EOrders_API_SendCloud", "API_KiyohV2"})
    Zetten(QString::fromLatin1(schakelaar), QStringLiteral("TRUE"));
  // Stored in clear by an older version.
  for (const auto& g : geheimen)
    Zetten(QString::fromLatin1(g.sleutel), QStringLiteral("oud-%1").arg(QLatin1String(g.sleutel)));
  // The store's reading of each (its protection undone).
  auto lees = [](const QString& sleutel) {
    InstellingenCacheWissen();
    return InstellingOphalen(sleutel, QString(), nullptr);
  };
  Laden();
  for (const auto& g : geheimen) {
    auto* veld = Control<TGeheimEdit>(QString::fromLatin1(g.control));
    // An empty field with Ingesteld true is the state "something is stored, nothing was typed".
    // Since the text alone cannot tell this from "no secret", the flag and the placeholder carry
    // the difference.
    EXPECT_TRUE(veld->text().isEmpty()) << g.control;
    EXPECT_TRUE(veld->Ingesteld()) << g.control;
    EXPECT_FALSE(veld->placeholderText().isEmpty()) << g.control;
    EXPECT_EQ(veld->echoMode(), QLineEdit::Password) << g.control;
  }
  // Nothing was typed, so the values must survive, yet they do not stay in clear: the rewritten
  // text begins with "brenc1:" and no longer contains the old one.
  Toepassen();
  for (const auto& g : geheimen) {
    const QString sleutel = QString::fromLatin1(g.sleutel);
    EXPECT_TRUE(Opgeslagen(sleutel).startsWith("brenc1:")) << g.sleutel << ": protected at an untouched accept";
    EXPECT_FALSE(Opgeslagen(sleutel).contains("oud-")) << g.sleutel;
    EXPECT_EQ(lees(sleutel), "oud-" + sleutel) << g.sleutel << ": kept";
  }
  Laden();
  for (const auto& g : geheimen)
    test::Typen(Control<TGeheimEdit>(QString::fromLatin1(g.control)), QStringLiteral("nieuw-%1").arg(g.sleutel));
  Toepassen();
  for (const auto& g : geheimen) {
    const QString sleutel = QString::fromLatin1(g.sleutel);
    EXPECT_EQ(lees(sleutel), "nieuw-" + sleutel) << g.sleutel;
    EXPECT_FALSE(Opgeslagen(sleutel).contains("nieuw-")) << g.sleutel;
  }
  Laden();
  for (const auto& g : geheimen) {
    auto* veld = Control<TGeheimEdit>(QString::fromLatin1(g.control));
    EXPECT_TRUE(veld->text().isEmpty()) << g.control;
    // Emptying has to be asked for with Wissen, because an empty field by itself means "leave the
    // secret alone". After the accept the row is still there with an empty text.
    veld->Wissen();
  }
  Toepassen();
  for (const auto& g : geheimen)
    EXPECT_EQ(Opgeslagen(QString::fromLatin1(g.sleutel)), "") << g.sleutel;
  // Looks through the dialogs recorded during the test: a newly typed secret must not turn up in
  // the text of a message.
  for (const auto& d : scope->Dialogs())
    EXPECT_FALSE(d.instruction.contains("nieuw-") || d.content.contains("nieuw-"));
}

TEST_P(InstellingenApi, AShopOfTheWizardWritesItsOwnKeysAndShowsTheBaseValuesWhereItHasNone) {
  Zetten(QStringLiteral("API_KiyohV2"), QStringLiteral("TRUE"));
  Zetten(QStringLiteral("API_KiyohV2_LocationID"), QStringLiteral("basis-locatie"));
  Zetten(QStringLiteral("API_KiyohV2_Vertraging"), QStringLiteral("3"));
  Zetten(QStringLiteral("WShop_Social_Disqus_Sitename"), QStringLiteral("basis-blog"));
  Zetten(QStringLiteral("API_Channable_ProjectID"), QStringLiteral("1;2"));
  Zetten(QStringLiteral("API_Channable_CompanyID"), QStringLiteral("bedrijf"));
  Zetten(QStringLiteral("EOrders_API_OCI"), QStringLiteral("TRUE"));
  // Before FormShow, because that is where the window finds out which shop it edits. From here on
  // the shop number is the suffix of the keys, as in API_KiyohV2_LocationID3.
  WizardOp(QStringLiteral("3"), QStringLiteral("Outlet"));
  dlg->FormShow();
  ASSERT_EQ(dlg->MultishopSuffix(), "3");
  // Shop 3 has no rows of its own yet, so what is shown here comes from the keys without the
  // suffix.
  EXPECT_TRUE(Control<QGroupBox>(QStringLiteral("Group_API_KiyohV2"))->isChecked());
  EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Edit_API_KiyohV2_LocationID"))->text(), "basis-locatie");
  EXPECT_EQ(Control<QSpinBox>(QStringLiteral("Spin_API_KiyohV2_Vertraging"))->value(), 3);
  EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Edit_WShop_Social_Disqus_Sitename"))->text(), "basis-blog");
  EXPECT_EQ(Control<TTokenEdit>(QStringLiteral("Token_API_Channable_ProjectID"))->Tekst(), "1;2");
  EXPECT_TRUE(Vakje("EOrders_API_OCI")->isChecked());

  Control<QLineEdit>(QStringLiteral("Edit_API_KiyohV2_LocationID"))->setText(QStringLiteral("outlet-locatie"));
  Control<QLineEdit>(QStringLiteral("Edit_WShop_Social_Disqus_Sitename"))->setText(QStringLiteral("outlet-blog"));
  Control<TTokenEdit>(QStringLiteral("Token_API_Channable_ProjectID"))->SetTekst(QStringLiteral("7 8"));
  Control<QLineEdit>(QStringLiteral("Edit_API_Channable_CompanyID"))->setText(QStringLiteral("ander"));
  Vakje("EOrders_API_OCI")->setChecked(false);
  Toepassen();
  // The checks go in pairs: the key with suffix 3 has the new value and the key without it still
  // has the old one. Writing to the wrong one of the two would change the settings of the base
  // administration.
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_KiyohV2_LocationID3")), "outlet-locatie");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_KiyohV2_LocationID")), "basis-locatie");
  EXPECT_EQ(Opgeslagen(QStringLiteral("WShop_Social_Disqus_Sitename3")), "outlet-blog");
  EXPECT_EQ(Opgeslagen(QStringLiteral("WShop_Social_Disqus_Sitename")), "basis-blog");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Channable_ProjectID3")), "7;8");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Channable_ProjectID")), "1;2");
  // FALSE has to be written as a row of its own. Left out as "not set", it would fall back to the
  // base value TRUE when the shop is loaded again.
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_OCI3")), "FALSE");
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_OCI")), "TRUE");
  // The company is the administration's, whichever shop is edited.
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Channable_CompanyID")), "ander");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Channable_CompanyID3")), "<none>");
  dlg->reject();

  // The wizard closed: the base administration's values again.
  WizardCatalogusDialoog = nullptr;
  dlg->FormShow();
  EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Edit_API_KiyohV2_LocationID"))->text(), "basis-locatie");
  EXPECT_EQ(Control<TTokenEdit>(QStringLiteral("Token_API_Channable_ProjectID"))->Tekst(), "1;2");
  dlg->reject();
}

TEST_P(InstellingenApi, FeedPriceReferrersAreRowsOfTheirTableAndAPendingRowIsPostedAtClose) {
  // Reads the rows by SQL instead of through the table component, so a row that is still being
  // edited does not appear. The ORDER BY gives a fixed order on both engines, and a url that was
  // not filled in leaves nothing after the bar.
  auto rijen = [this] {
    QStringList r;
    for (const auto& rij :
         Db().Execute(QStringLiteral("SELECT param, url FROM feedpricereferrers ORDER BY param")).rows)
      r << rij[0].ToText() + QLatin1Char('|') + rij[1].ToText();
    return r;
  };
  Db().Execute(QStringLiteral("INSERT INTO feedpricereferrers (param, url) VALUES ('oud', 'https://oud.example')"));
  PaginaTonen();
  TMBTable* tabel = Dm().feedpricereferrers_Table;
  ASSERT_TRUE(tabel->Active()) << "the page opens the table";
  auto* view = Control<TcxGridDBTableView>(QStringLiteral("Grid_FeedpricereferrersDBTableView1"));
  // The columns are looked up by field name, so the test does not depend on their order. The
  // ASSERTs stop it before a missing column is used as an index.
  const int param = view->ColumnOfField(QStringLiteral("param"));
  const int url = view->ColumnOfField(QStringLiteral("url"));
  ASSERT_GE(param, 0);
  ASSERT_GE(url, 0);
  EXPECT_FALSE(view->ColumnVisible(QStringLiteral("nummer")));

  Control<QPushButton>(QStringLiteral("Button_Feedprijzen_Nieuw"))->click();
  // The new row exists only in the edit buffer of the table at this point; it reaches the database
  // when it is posted.
  ASSERT_EQ(tabel->State(), dsInsert);
  const int rij = view->currentIndex().row();
  ASSERT_TRUE(view->WriteCell(rij, param, QStringLiteral("kieskeurig")));
  ASSERT_TRUE(view->WriteCell(rij, url, QStringLiteral("https://kieskeurig.example")));
  // No separate post is done here: saving the window must also post the row that is being typed.
  Toepassen();
  EXPECT_EQ(rijen(), (QStringList{"kieskeurig|https://kieskeurig.example", "oud|https://oud.example"}));

  // A row typed and then the window cancelled: posted at the close.
  Control<QPushButton>(QStringLiteral("Button_Feedprijzen_Nieuw"))->click();
  ASSERT_EQ(tabel->State(), dsInsert);
  ASSERT_TRUE(view->WriteCell(view->currentIndex().row(), param, QStringLiteral("vergelijk")));
  // Cancelling does not drop the row. The grid edits the table itself, so its rows are outside
  // what the Cancel button undoes, and closing posts the pending one with its url still empty.
  dlg->reject();
  QApplication::processEvents();
  EXPECT_EQ(rijen(), (QStringList{"kieskeurig|https://kieskeurig.example", "oud|https://oud.example", "vergelijk|"}));
  EXPECT_FALSE(tabel->Active()) << "the window closes the table it opened";

  // "Verwijderen" deletes the current row; a new row not yet posted is
  // dropped.
  PaginaTonen();
  // Delete works on the current row, so the row to go is made current first.
  ASSERT_TRUE(tabel->Locate(QStringLiteral("param"), {TDbValue(QStringLiteral("oud"))}));
  Control<QPushButton>(QStringLiteral("Button_Feedprijzen_Verwijderen"))->click();
  // New directly followed by Delete: the unposted row must be given up, and the posted rows must
  // stay as they are. If Delete took a stored row instead, the list at the end would be shorter.
  Control<QPushButton>(QStringLiteral("Button_Feedprijzen_Nieuw"))->click();
  Control<QPushButton>(QStringLiteral("Button_Feedprijzen_Verwijderen"))->click();
  EXPECT_NE(tabel->State(), dsInsert);
  Toepassen();
  EXPECT_EQ(rijen(), (QStringList{"kieskeurig|https://kieskeurig.example", "vergelijk|"}));
}

TEST_P(InstellingenApi, ThePaymentRequestShopIsChosenFromTheShopsAndTheBaseStoresEmpty) {
  TMultiShopEigenaar winkels;
  // The shops are there before FormShow, which fills the list. It then has three entries: the base
  // administration first, then Noord and Zuid.
  Db().Execute(QStringLiteral("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1, 'Noord')"));
  Db().Execute(QStringLiteral("INSERT INTO Catduplicates (Nummer, Naam) VALUES (2, 'Zuid')"));
  Zetten(QStringLiteral("EOrders_MultiShop_On"), QStringLiteral("TRUE"));
  Zetten(QStringLiteral("API_PaymentRequest_InInvoiceMultishop"), QStringLiteral("2"));
  dlg->FormShow();
  auto* shops = Control<QComboBox>(QStringLiteral("Combo_API_PaymentRequest_InInvoiceMultishop"));
  ASSERT_EQ(shops->count(), 3);
  // The shown text is the name, two blanks and the number in brackets; what is stored is just the
  // number.
  EXPECT_EQ(shops->itemText(2), QStringLiteral("Zuid  (2)"));
  EXPECT_EQ(shops->currentIndex(), 2);
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_PaymentRequest_InInvoiceMultishop")), "2");
  shops->setCurrentIndex(1);
  // Qt sends activated for a choice by the user and not for setCurrentIndex, so the test sends it
  // itself. This is the road of the changed flag in BetaalverzoekShop.
  emit shops->activated(1);
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_PaymentRequest_InInvoiceMultishop")), "1");
  shops->setCurrentIndex(0);
  emit shops->activated(0);
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_PaymentRequest_InInvoiceMultishop")), "");
  dlg->reject();

  // A shop removed since: kept while the list is left alone.
  Zetten(QStringLiteral("API_PaymentRequest_InInvoiceMultishop"), QStringLiteral("9"));
  dlg->FormShow();
  // Shop 9 is not in the list, so no entry stands for it, and nothing was chosen. Saving must give
  // back the loaded 9 instead of the number of the entry shown.
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_PaymentRequest_InInvoiceMultishop")), "9");
  dlg->reject();
}

TEST_P(InstellingenApi, TheKeyPairWindowAndTheFeedEditorOpenWithTagOneAndThePublicKeyIsReadAgain) {
  Zetten(QStringLiteral("API_APIv3_PublicKey"), QStringLiteral("-----BEGIN PUBLIC KEY----- oud"));
  PaginaTonen();
  auto* sleutel = Control<QPlainTextEdit>(QStringLiteral("Memo_API_APIv3_PublicKey"));
  EXPECT_EQ(sleutel->toPlainText(), QStringLiteral("-----BEGIN PUBLIC KEY----- oud"));
  EXPECT_TRUE(sleutel->isReadOnly());
  // What the key window stores while it is open.
  Zetten(QStringLiteral("API_APIv3_PublicKey"), QStringLiteral("-----BEGIN PUBLIC KEY----- nieuw"));
  // The count is taken before the click and compared with one more after it, so calls made earlier
  // in the same run do not matter.
  const int keys = NotBuiltYetCalls("TRSAKeysGenereren_Dialoog");
  Control<QPushButton>(QStringLiteral("Button_KeysBeheren"))->click();
  EXPECT_EQ(NotBuiltYetCalls("TRSAKeysGenereren_Dialoog"), keys + 1);
  // Zetten changed the database but not this control, so the new text can only be here because the
  // button's handler read the key again after the other window.
  EXPECT_EQ(sleutel->toPlainText(), QStringLiteral("-----BEGIN PUBLIC KEY----- nieuw"));
  // Not written by the window.
  sleutel->setPlainText(QStringLiteral("getypt"));
  Toepassen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_APIv3_PublicKey")), "-----BEGIN PUBLIC KEY----- nieuw");

  const int feed = NotBuiltYetCalls("TVergelijkingsitesDefinitiesDialoog");
  Control<QPushButton>(QStringLiteral("Button_ChannableFeedInstellen"))->click();
  EXPECT_EQ(NotBuiltYetCalls("TVergelijkingsitesDefinitiesDialoog"), feed + 1);
  // A push button in a dialog becomes an autoDefault button by itself in Qt, and Enter could then
  // press it. The whole window is searched, so a button added later without switching this off
  // fails here by name.
  for (auto* knop : dlg->findChildren<QPushButton*>())
    EXPECT_FALSE(knop->autoDefault() || knop->isDefault()) << knop->objectName().toStdString();

  auto* uitleg = Control<QPlainTextEdit>(QStringLiteral("Memo_UploadMapUitleg"));
  EXPECT_TRUE(uitleg->isReadOnly());
  EXPECT_EQ(uitleg->toPlainText(), UploadMapUitleg());
  EXPECT_TRUE(uitleg->toPlainText().contains("/data/secure"));
}

// One control, what the test sets, the text accepting stores, and what the
// reopened window shows.
struct rRondje {
  // The object name of the control, looked up as a plain QWidget; the test helpers work out what
  // kind it is.
  const char* control;
  const char* sleutel;
  // The type follows the control: a boolean for checkboxes and checkable groups, an index for
  // radio groups and lists, a number for the spin box and a text for the edit fields, the time
  // included.
  QVariant zetten;
  const char* opgeslagen;
  // What the control shows of it when that is not what was set.
  const char* getoond = nullptr;
};

TEST_P(InstellingenApi, EveryControlReachesItsKeyAndTheReopenedWindowShowsIt) {
  // The rows are set from top to bottom, and the order matters. A group is switched on before the
  // controls inside it, and Belgium is chosen before bpost, because the carrier cannot be chosen
  // under the Netherlands. Radio groups store their index plus one, so 1 becomes "2"; lists store
  // the index itself, so 4 stays "4".
  const rRondje rondjes[] = {
      {"Edit_EOrders_API_Common_ID", "EOrders_API_Common_ID", "12345678901234", "12345678901234"},
      {"Group_EOrders_API_MyParcelNL", "EOrders_API_MyParcelNL", true, "TRUE"},
      {"Radio_API_MyParcel_API", "API_MyParcel_API", 1, "2"},
      {"Radio_API_MyParcel_DefaultCarrier", "API_MyParcel_DefaultCarrier", 1, "2"},
      {"Edit_EOrders_API_MyParcelNL_UserName", "EOrders_API_MyParcelNL_UserName", "winkelier", "winkelier"},
      {"Combo_EOrders_API_MyParcelNL_StdLabel", "EOrders_API_MyParcelNL_StdLabel", 2, "2"},
      {"Combo_EOrders_API_MyParcelNL_StdLabelFormat", "EOrders_API_MyParcelNL_StdLabelFormat", 4, "4"},
      {"Time_EOrders_API_MyParcelNL_CutoffTime", "EOrders_API_MyParcelNL_CutoffTime", "16:45", "16:45:00"},
      {"CheckBox_EOrders_API_MyParcel_DropoffDay0", "EOrders_API_MyParcel_DropoffDay0", true, "TRUE"},
      {"CheckBox_EOrders_API_MyParcel_DropoffDay3", "EOrders_API_MyParcel_DropoffDay3", false, "FALSE"},
      {"CheckBox_EOrders_API_MyParcel_DropoffDay6", "EOrders_API_MyParcel_DropoffDay6", true, "TRUE"},
      {"CheckBox_EOrders_API_MyParcel_SaturdayDelivery", "EOrders_API_MyParcel_SaturdayDelivery", true, "TRUE"},
      {"Edit_EOrders_API_MyParcel_DropoffDelay", "EOrders_API_MyParcel_DropoffDelay", "2", "2"},
      {"CheckBox_EOrders_API_MyParcel_ExcludeDeliveryType4", "EOrders_API_MyParcel_ExcludeDeliveryType4", true, "TRUE"},
      {"Group_EOrders_API_SendCloud", "EOrders_API_SendCloud", true, "TRUE"},
      {"Edit_EOrders_API_SendCloud_UserName", "EOrders_API_SendCloud_UserName", "publiek", "publiek"},
      {"Combo_EOrders_API_SendCloud_StdLabel", "EOrders_API_SendCloud_StdLabel", 3, "3"},
      {"Group_API_KiyohV2", "API_KiyohV2", true, "TRUE"},
      {"Edit_API_KiyohV2_LocationID", "API_KiyohV2_LocationID", "L-77", "L-77"},
      {"Spin_API_KiyohV2_Vertraging", "API_KiyohV2_Vertraging", 7, "7"},
      {"CheckBox_EOrders_API_AutoMailCampaign", "EOrders_API_AutoMailCampaign", true, "TRUE"},
      {"CheckBox_EOrders_API_OCI", "EOrders_API_OCI", true, "TRUE"},
      {"CheckBox_EOrders_API_OCIArticlecode", "EOrders_API_OCIArticlecode", true, "TRUE"},
      {"CheckBox_EOrders_API_BudgetWaranty", "EOrders_API_BudgetWaranty", true, "TRUE"},
      {"CheckBox_EOrders_API_Feedprices", "EOrders_API_Feedprices", true, "TRUE"},
      {"CheckBox_EOrders_API_Subscription", "EOrders_API_Subscription", true, "TRUE"},
      {"CheckBox_EOrders_API_Subscription_MempayTest", "EOrders_API_Subscription_MempayTest", true, "TRUE"},
      {"CheckBox_EOrders_API_UploadDocsInCart", "EOrders_API_UploadDocsInCart", true, "TRUE"},
      {"Edit_EOrders_API_UploadDocsInCart_Map", "EOrders_API_UploadDocsInCart_Map", "../uploads", "../uploads"},
      {"Edit_EOrders_API_UploadDocsInCart_SizeType1", "EOrders_API_UploadDocsInCart_SizeType1", "8", "8"},
      {"Edit_EOrders_API_UploadDocsInCart_SizeType2", "EOrders_API_UploadDocsInCart_SizeType2", "12", "12"},
      {"CheckBox_WShop_DeclarInsurer", "WShop_DeclarInsurer", true, "TRUE"},
      {"CheckBox_WShop_DeclarInsurer_BSN", "WShop_DeclarInsurer_BSN", true, "TRUE"},
      {"CheckBox_WShop_Social_Disqus_Use", "WShop_Social_Disqus_Use", true, "TRUE"},
      {"Edit_WShop_Social_Disqus_Sitename", "WShop_Social_Disqus_Sitename", "mijnblog", "mijnblog"},
      {"CheckBox_API_ScanApp", "API_ScanApp", true, "TRUE"},
      {"CheckBox_API_PaymentRequest", "API_PaymentRequest", true, "TRUE"},
      {"CheckBox_API_PaymentRequest_OnOrder", "API_PaymentRequest_OnOrder", false, "FALSE"},
      {"CheckBox_API_PaymentRequest_InInvoice", "API_PaymentRequest_InInvoice", true, "TRUE"},
      {"CheckBox_API_Channable", "API_Channable", true, "TRUE"},
      {"Edit_API_Channable_CompanyID", "API_Channable_CompanyID", "C-1", "C-1"},
      {"Token_API_Channable_ProjectID", "API_Channable_ProjectID", "5,6 7", "5;6;7", "5;6;7"},
      {"CheckBox_API_Loyalty_Restockmailer", "API_Loyalty_Restockmailer", true, "TRUE"},
      {"CheckBox_API_Loyalty_Restockmailer_NotifyShop", "API_Loyalty_Restockmailer_NotifyShop", false, "FALSE"},
      {"CheckBox_API_Loyalty_Restockmailer_OnBackorder", "API_Loyalty_Restockmailer_OnBackorder", true, "TRUE"},
      {"CheckBox_API_Account_Twinfield", "API_Account_Twinfield", true, "TRUE"},
  };
  // The defaults of a fresh administration.
  Laden();
  // These two are on by default and the table turns them off, while day 0 is off and gets turned
  // on. Setting the opposite of the default matters: a control that never reached its key would
  // otherwise pass by showing its default.
  EXPECT_TRUE(Vakje("API_PaymentRequest_OnOrder")->isChecked());
  EXPECT_TRUE(Vakje("API_Loyalty_Restockmailer_NotifyShop")->isChecked());
  EXPECT_TRUE(Vakje("EOrders_API_MyParcel_DropoffDay1")->isChecked());
  EXPECT_FALSE(Vakje("EOrders_API_MyParcel_DropoffDay0")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(QStringLiteral("Edit_EOrders_API_UploadDocsInCart_SizeType1"))->text(), "5");

  for (const rRondje& r : rondjes)
    test::ControlZetten(Control<QWidget>(QString::fromLatin1(r.control)), r.zetten, /*typen=*/true);
  // Asserted in the test itself and not through Toepassen, so that a failed save stops the test
  // instead of giving an error for each row.
  ASSERT_TRUE(dlg->InstellingenToepassen());
  // Closes the window after the save. The values are already stored, so the reject must not take
  // them back.
  dlg->reject();
  for (const rRondje& r : rondjes)
    EXPECT_EQ(Opgeslagen(QString::fromLatin1(r.sleutel)), QString::fromUtf8(r.opgeslagen)) << r.control;

  // Reopened: every control shows what was accepted.
  dlg->FormShow();
  for (const rRondje& r : rondjes) {
    QWidget* c = Control<QWidget>(QString::fromLatin1(r.control));
    // Both sides are compared as text, so true becomes "true" and 7 becomes "7". The project ids
    // were typed as "5,6 7" and come back as "5;6;7", the one row with a getoond of its own.
    EXPECT_EQ(test::ControlLezen(c).toString(), r.getoond ? QString::fromLatin1(r.getoond) : r.zetten.toString())
        << r.control;
  }
  dlg->reject();
}

TEST_P(InstellingenApi, TheFullRoadShowsTheLinksPageAndAcceptsWhatWasChanged) {
  Zetten(QStringLiteral("API_Channable_ProjectID"), QStringLiteral("1"));
  // Registered before the window is opened, because the call that opens it does not return until
  // the window is closed. The lambda does the user's part in between, on the window it is given
  // and not on the fixture's dlg.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& form) {
    auto& venster = static_cast<TInstellingenDialoog&>(form);
    // First the accounting page, then the links page: the change made on the first must still be
    // there when the window is accepted from the second.
    venster.NodeKiezen(1010);
    test::VensterControl<QCheckBox>(venster, QStringLiteral("CheckBox_API_Account_Twinfield"))->setChecked(true);
    venster.NodeKiezen(1000);
    auto* ids = test::VensterControl<TTokenEdit>(venster, QStringLiteral("Token_API_Channable_ProjectID"));
    ids->Invoer()->setFocus();
    test::Typen(ids->Invoer(), QStringLiteral("2;3"));
    // Ends the 3 that is still in the field; the 2 was already ended by its semicolon. The window
    // must stay open, or the click on the accept button below would not be what closes it.
    test::Toets(ids->Invoer(), Qt::Key_Return);
    EXPECT_TRUE(venster.isVisible());
    venster.Button_Accepteren->click();
  });
  InstellingenDialoogTonen();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Account_Twinfield")), "TRUE");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Channable_ProjectID")), "1;2;3");
}

// Runs each TEST_P above once on SQLite and once on PostgreSQL, with the engine in the name of the
// test. The plain rules and the token editor use no database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, InstellingenApi, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
