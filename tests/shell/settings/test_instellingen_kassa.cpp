// The settings window's till pages: every control loads its setting and
// accepting writes it under its key (read back by SQL, on both engines); the
// rules beside the bindings (the promotion list and its files, the tiles'
// layout, the standard customer found by typing, the classic interface, the
// cloud trigger, the main window's copy of the negative-stock switch).
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbText.h"
#include "platform/ui/U_RadioGroup.h"
#include "relations/D_RichViewEditDialoog.h"
#include "relations/D_RTFViewer.h"
#include "shell/instellingen_test_controls.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/settings/U_InstellingenKassa.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerknemers.h"
#include "till/F_Kassa.h"
#include "till/U_KassaTegels.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace brevanto;

namespace {

// Lets the window lay itself out.
void Pompen(int ms = 50) {
  // Spins for the full ms even when no event is waiting. One layout pass can post the next, so a
  // single processEvents() could return with the heights still on their way.
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents();
}

// --- settings by SQL -------------------------------------------------------------------

std::optional<QString> Opgeslagen(TDbConnection& db, const QString& sleutel) {
  // An empty optional means nothing is stored under the key, which the tests tell apart from a
  // stored empty text.
  return test::OpgeslagenInstelling(db, sleutel);
}

// Every binding of the two pages: the value set in the control and the text
// stored for it, and a text stored by another workstation with what the
// control then shows.
struct rBinding {
  // The object name that findChild looks up, with its leading underscore where there is one.
  const char* control;
  const char* sleutel;
  // The variant's type follows the control: a bool for check boxes and checkable group boxes, a
  // number for spin boxes and radio groups, and for combo boxes either the index or the text,
  // depending on what the setting stores.
  QVariant gezet;
  // Switches are stored as TRUE or FALSE, and numbers and indexes as plain digits.
  const char* bewaard;
  // Differs from bewaard where the control has more than two useful values. A switch has no third
  // value, so its row repeats the same text.
  const char* gelezen;
  QVariant getoond;
};
// A function with a static list rather than a global, so the QStrings and QVariants are built at
// the first call and not while the program is still starting up.
const QList<rBinding>& Bindingen() {
  static const QList<rBinding> bindingen{
      {"Edit_Sales_POSInvoice_BasicFile", "Sales_POSInvoice_BasicFile",
       QStringLiteral("[admin_path]\\documents\\nl\\eigenbon.rtf"), "[admin_path]\\documents\\nl\\eigenbon.rtf",
       "D:\\bonnen\\oud.rtf", QStringLiteral("D:\\bonnen\\oud.rtf")},
      {"_Combo_Sales_POSInvoice_Printer", "Sales_POSInvoice_Printer", QStringLiteral("Bonprinter"), "Bonprinter",
       "Kassa 2", QStringLiteral("Kassa 2")},
      {"Edit_POS_Ticket_Mail_File", "POS_Ticket_Mail_File", QStringLiteral("[admin_path]\\texts\\bon.txt"),
       "[admin_path]\\texts\\bon.txt", "bedankt.txt", QStringLiteral("bedankt.txt")},
      {"Radio_POS_Preset_ReceiptInvoice", "POS_Preset_ReceiptInvoice", 2, "2", "1", 1},
      {"CheckBox_POS_Preset_Email", "POS_Preset_Email", true, "TRUE", "TRUE", true},
      {"CheckBox_Sales_POS_DecimalInput", "Sales_POS_DecimalInput", true, "TRUE", "TRUE", true},
      {"CheckBox_Sales_POS_ShowTotalamountInCheckout", "Sales_POS_ShowTotalamountInCheckout", true, "TRUE", "TRUE",
       true},
      {"CheckBox_Sales_POS_ShowChangeWindow", "Sales_POS_ShowChangeWindow", false, "FALSE", "FALSE", false},
      {"Radio_POS_RoundingTotal", "POS_RoundingTotal", 2, "2", "1", 1},
      {"CheckBox_Sales_POS_ArtNegComVoorraadMarkeren", "Sales_POS_ArtNegComVoorraadMarkeren", true, "TRUE", "TRUE",
       true},
      {"Radio_POS_Interface", "POS_Interface", 0, "0", "0", 0},
      {"Spin_POS_Tiles_Art_Rows", "POS_Tiles_Art_Rows", 6, "6", "7", 7},
      {"Spin_POS_Tiles_Art_Cols", "POS_Tiles_Art_Cols", 7, "7", "3", 3},
      {"Spin_POS_Tiles_Art_FontSize", "POS_Tiles_Art_FontSize", 9, "9", "15", 15},
      {"CheckBox_POS_Tiles_Art_FontBold", "POS_Tiles_Art_FontBold", false, "FALSE", "FALSE", false},
      {"Spin_POS_Tiles_Group_Rows", "POS_Tiles_Group_Rows", 3, "3", "2", 2},
      {"Spin_POS_Tiles_Group_Cols", "POS_Tiles_Group_Cols", 5, "5", "9", 9},
      {"Spin_POS_Tiles_Group_FontSize", "POS_Tiles_Group_FontSize", 14, "14", "10", 10},
      {"CheckBox_POS_Tiles_Group_FontBold", "POS_Tiles_Group_FontBold", false, "FALSE", "FALSE", false},
      {"CheckBox_POS_Tiles_UseColors", "POS_Tiles_UseColors", true, "TRUE", "TRUE", true},
      {"CheckBox_POS_Queue_AutoInQueueWhenOtherCashier", "POS_Queue_AutoInQueueWhenOtherCashier", true, "TRUE", "TRUE",
       true},
      {"GroupBox_Sales_POS_Cashdrawer_Open", "Sales_POS_Cashdrawer_Open", true, "TRUE", "TRUE", true},
      {"_Combo_Sales_POS_Cashdrawer_Port", "Sales_POS_Cashdrawer_Port", 7, "7", "4", 4},
      {"GroupBox_Sales_POS_Customerdisplay_On", "Sales_POS_Customerdisplay_On", true, "TRUE", "TRUE", true},
      {"_Combo_Sales_POS_Customerdisplay_Port", "Sales_POS_Customerdisplay_Port", 2, "2", "5", 5},
      {"Combo_Sales_POS_Customerdisplay_Baudrate", "Sales_POS_Customerdisplay_Baudrate", QStringLiteral("19200"),
       "19200", "115200", QStringLiteral("115200")},
      {"Combo_Sales_POS_Customerdisplay_Bytesize", "Sales_POS_Customerdisplay_Bytesize", QStringLiteral("7"), "7", "7",
       QStringLiteral("7")},
      {"Combo_Sales_POS_Customerdisplay_Stopbits", "Sales_POS_Customerdisplay_Stopbits", QStringLiteral("2"), "2", "2",
       QStringLiteral("2")},
      {"Edit_Sales_POS_Customerdisplay_Text", "Sales_POS_Customerdisplay_Text", QStringLiteral("Welkom, tot ziens"),
       "Welkom, tot ziens", "Goedemorgen", QStringLiteral("Goedemorgen")},
      {"GroupBox_POS_CustDisplayLCD", "POS_CustDisplayLCD", true, "TRUE", "TRUE", true},
      {"Combo_POS_CustDisplayLCD_Screen", "POS_CustDisplayLCD_Screen", 3, "3", "0", 0},
      {"Combo_POS_PIN_Connection", "POS_PIN_Connection", 1, "1", "1", 1},
      {"CheckBox_POS_PIN_AutoTrigger", "POS_PIN_AutoTrigger", false, "FALSE", "FALSE", false},
      {"CheckBox_POS_PIN_PaymentTerminalTriggerForVUZudirUsers", "POS_PIN_PaymentTerminalTriggerForVUZudirUsers", true,
       "TRUE", "TRUE", true},
  };
  return bindingen;
}

// A missing setting becomes a visible "(none)", so a failed comparison prints readable text and a
// missing row never passes for an empty value.
QString Tekst(const std::optional<QString>& v) {
  return v ? *v : QStringLiteral("(none)");
}

// The window on an administration of either engine.
class KassaPaginas : public test::TVensterAdministratieOpEngine {
 protected:
  // The connection of the administration itself, so what a test stores here is what the window
  // loads, and what the window writes is read back without going through the getters.
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // A missing control is reported by name but does not stop the test. The callers test the
  // pointer, so the remaining rows of the table are still checked.
  QWidget* Control(TInstellingenDialoog& dlg, const char* naam) {
    auto* w = dlg.findChild<QWidget*>(QString::fromLatin1(naam));
    EXPECT_NE(w, nullptr) << naam;
    return w;
  }
};

// All the controls are set before a single accept. A control that wrote under a neighbour's key
// would then leave a wrong or missing text at one of the rows.
TEST_P(KassaPaginas, EveryControlIsWrittenUnderItsKey) {
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  for (const rBinding& b : Bindingen())
    if (QWidget* w = Control(dlg, b.control))
      test::ControlZetten(w, b.gezet);
  ASSERT_TRUE(dlg.InstellingenToepassen());
  // Reads the table rather than the window, because the window would show its own value even if
  // nothing had been written.
  for (const rBinding& b : Bindingen())
    EXPECT_EQ(Tekst(Opgeslagen(Db(), QString::fromLatin1(b.sleutel))), QString::fromUtf8(b.bewaard)) << b.control;
  // Accepting valid values must pass without a message or question.
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_P(KassaPaginas, EveryControlShowsWhatIsStoredAndTheNextLoadDropsWhatWasNotAccepted) {
  // Stored before the window is made, as another workstation would have done. The texts mostly
  // differ from those in the first test, so both directions of a binding are tried with more than
  // one value.
  for (const rBinding& b : Bindingen())
    test::InstellingBewaren(Db(), QString::fromLatin1(b.sleutel), QString::fromUtf8(b.gelezen));
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  for (const rBinding& b : Bindingen())
    if (QWidget* w = Control(dlg, b.control)) {
      // The expected value is also handed to ControlLezen, next to the control it reads.
      EXPECT_EQ(test::ControlLezen(w, b.getoond), b.getoond) << b.control;
    }
  // Changed without accepting: the next load shows the stored values again.
  for (const rBinding& b : Bindingen())
    if (QWidget* w = Control(dlg, b.control))
      test::ControlZetten(w, b.gezet);
  // Loads into the same window again. The controls still hold the values set just above, so a load
  // that skipped a control would show here for the rows whose two values differ.
  dlg.InstellingenLaden(false);
  for (const rBinding& b : Bindingen())
    if (QWidget* w = Control(dlg, b.control)) {
      EXPECT_EQ(test::ControlLezen(w, b.getoond), b.getoond) << b.control;
    }
  // Accepting unchanged keeps every stored value.
  ASSERT_TRUE(dlg.InstellingenToepassen());
  // The table stores interface 0, which folds the tiles away, and a FALSE automatic trigger, which
  // disables the cloud trigger. Their settings must come back unchanged all the same, so being
  // disabled is no reason to skip or clear a value.
  for (const rBinding& b : Bindingen())
    EXPECT_EQ(Tekst(Opgeslagen(Db(), QString::fromLatin1(b.sleutel))), QString::fromUtf8(b.gelezen)) << b.control;
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "loading asks nothing";
}

// These two settings are not in the table of bindings because the control does not show the stored
// text: the customer is stored as a number and shown as a name, and the promotion list is one
// quoted text shown as separate items.
TEST_P(KassaPaginas, TheStandardCustomerAndThePromotionListGoThroughTheirOwnRules) {
  // RETURNING yields the generated number in the same statement on both engines, so the test need
  // not assume which number the new customer gets.
  const int klant =
      int(Db().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Bakkerij De Korrel') RETURNING Nummer")
              .Scalar()
              .ToInt64());
  test::InstellingBewaren(Db(), "Pos_StdCustomer", QString::number(klant));
  // The first name contains a blank and is therefore quoted. Without the quotes it would be read
  // as two names, "zomer" and "actie.jpg".
  test::InstellingBewaren(Db(), "POS_CustDisplayLCD_Promo", "\"zomer actie.jpg\",winter.png");
  TInstellingenDialoog dlg;
  dlg.InstellingenLaden(false);
  auto* klantVeld = dlg.findChild<QLineEdit*>("Edit_Pos_StdCustomer");
  auto* promo = dlg.findChild<QListWidget*>("_ListBox_POS_CustDisplayLCD_Promo");
  ASSERT_NE(klantVeld, nullptr);
  ASSERT_NE(promo, nullptr);
  EXPECT_EQ(klantVeld->text(), QStringLiteral("Bakkerij De Korrel"));
  ASSERT_EQ(promo->count(), 2);
  EXPECT_EQ(promo->item(0)->text(), QStringLiteral("zomer actie.jpg"));
  EXPECT_EQ(promo->item(1)->text(), QStringLiteral("winter.png"));
  // A name with a blank, a comma and quotes at once. When saved it is put between quotes and each
  // of its own quotes is doubled, so "kaas" turns into ""kaas"" inside the outer pair.
  promo->addItem(QStringLiteral("zeg \"kaas\", graag.jpg"));
  ASSERT_TRUE(dlg.InstellingenToepassen());
  // The field shows the name, yet accepting must leave the number in the store and not the text of
  // the field.
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "Pos_StdCustomer")), QString::number(klant));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_CustDisplayLCD_Promo")),
            QStringLiteral("\"zomer actie.jpg\",winter.png,\"zeg \"\"kaas\"\", graag.jpg\""));
}

// Runs the search directly, without the window, because engines differ in how they compare case
// and accents. The same answers are expected from both.
TEST_P(KassaPaginas, CustomersAreFoundByTheBeginningOfTheirNameWithoutRegardToCase) {
  // The names cover a small first letter, the two LIKE wildcards as ordinary characters, an
  // accented capital, and one name with "Bak" at its end instead of its beginning.
  for (const char* naam : {"Bakkerij Bol", "bakkerij Aarts", "Bakker", "Slagerij Bak", "Bak_ker", "Bak%ker", "Ébène"})
    Db().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES (?)", {QString::fromUtf8(naam)});
  // Reduces the found customers to their names in the order given, with the same default limit
  // constant that the typing test checks for the field's list.
  const auto namen = [&](const QString& begin, int maximum = kKlantenVenster) {
    QStringList n;
    for (const rKlantKeuze& k : KlantenZoeken(Db(), begin, maximum))
      n << k.bedrijfsnaam;
    return n;
  };
  // The order ignores case as well. Sorted by character code, "Bakkerij Bol" would come first,
  // since a capital B precedes a small b.
  EXPECT_EQ(namen("bakkerij"), QStringList({"bakkerij Aarts", "Bakkerij Bol"}));
  EXPECT_EQ(namen("BAKKERIJ B"), QStringList({"Bakkerij Bol"}));
  EXPECT_EQ(namen("Bak_"), QStringList({"Bak_ker"})) << "\"_\" is a letter, no wildcard";
  EXPECT_EQ(namen("Bak%"), QStringList({"Bak%ker"}));
  // No name begins with a percent sign. Taken as a wildcard it would have returned all seven.
  EXPECT_EQ(namen("%"), QStringList());
  // SQLite's own LIKE and lower() fold plain ASCII letters only, so finding "Ébène" by "ébè" takes
  // more than the engine's default comparison.
  EXPECT_EQ(namen("ébè"), QStringList({QString::fromUtf8("Ébène")}));
  // The five are "Bakkerij Bol", "bakkerij Aarts", "Bakker", "Bak_ker" and "Bak%ker".
  EXPECT_EQ(namen("Bak").size(), 5) << "not \"Slagerij Bak\": a beginning, not a part";
  EXPECT_EQ(namen("Bak", 2).size(), 2) << "never more than asked";
  EXPECT_EQ(namen("Slager"), QStringList({"Slagerij Bak"}));
  EXPECT_EQ(namen("Zuivel"), QStringList());
  const int bol =
      int(Db().Execute("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'Bakkerij Bol'").Scalar().ToInt64());
  EXPECT_EQ(KlantBedrijfsnaam(Db(), bol), std::optional<QString>(QStringLiteral("Bakkerij Bol")));
  // A number without a customer gives no value at all rather than an empty name, so the two cases
  // stay distinct for the caller.
  EXPECT_EQ(KlantBedrijfsnaam(Db(), 987654), std::nullopt);
}

// Each TEST_P above runs once per engine, and EngineName supplies the part of the test's name that
// tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Engines, KassaPaginas, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- the rest on the local engine ------------------------------------------------------

class KassaInstellingen : public test::TVensterAdministratie {
 protected:
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // The window is made and loaded at the first call, and Zoek and Klik come through here too. A
  // test must therefore store its starting values before its first use of any of them; whatever it
  // stores later is seen only after another InstellingenLaden(false).
  TInstellingenDialoog& Venster() {
    if (!dlg) {
      dlg = std::make_unique<TInstellingenDialoog>();
      dlg->InstellingenLaden(false);
    }
    return *dlg;
  }
  // Finds a control by name and class, so the right name with the wrong T also gives null. The
  // expectation reports the name but does not end the test.
  template <class T>
  T* Zoek(const char* naam) {
    auto* w = Venster().findChild<T*>(QString::fromLatin1(naam));
    EXPECT_NE(w, nullptr) << naam;
    return w;
  }
  // click() does nothing on a disabled button. A test that expects no effect should first make
  // sure the button is enabled, or it proves nothing.
  void Klik(const char* knop) { Zoek<QPushButton>(knop)->click(); }
  // Kept by the fixture, so control pointers taken by a test stay usable over later loads and
  // accepts of the same window.
  std::unique_ptr<TInstellingenDialoog> dlg;
};

// Nothing is stored beforehand, so each control must show the default that belongs to its key.
TEST_F(KassaInstellingen, AFreshAdministrationShowsTheDefaultsOfTheKeyLines) {
  const struct {
    const char* control;
    // Serves both as the expected value and as the second argument of ControlLezen, so its type
    // has to suit the control: an index for the port lists, a text for the speed.
    QVariant standaard;
  } standaarden[] = {
      {"Edit_Sales_POSInvoice_BasicFile", GetSales_POSInvoice_BasicFile()},
      {"_Combo_Sales_POSInvoice_Printer", QString()},
      {"Radio_POS_Preset_ReceiptInvoice", 0},
      {"CheckBox_Sales_POS_ShowChangeWindow", true},
      {"Radio_POS_RoundingTotal", 0},
      {"Radio_POS_Interface", 1},
      {"Spin_POS_Tiles_Art_Rows", 4},
      {"Spin_POS_Tiles_Art_Cols", 4},
      {"Spin_POS_Tiles_Art_FontSize", 12},
      {"CheckBox_POS_Tiles_Art_FontBold", true},
      {"Spin_POS_Tiles_Group_Rows", 4},
      {"Spin_POS_Tiles_Group_Cols", 4},
      {"Spin_POS_Tiles_Group_FontSize", 12},
      {"CheckBox_POS_Tiles_Group_FontBold", true},
      {"_Combo_Sales_POS_Cashdrawer_Port", 0},
      {"_Combo_Sales_POS_Customerdisplay_Port", 0},
      {"Combo_Sales_POS_Customerdisplay_Baudrate", QStringLiteral("9600")},
      {"Combo_Sales_POS_Customerdisplay_Bytesize", QStringLiteral("8")},
      {"Combo_Sales_POS_Customerdisplay_Stopbits", QStringLiteral("1")},
      {"Combo_POS_CustDisplayLCD_Screen", 1},
      {"Combo_POS_PIN_Connection", 0},
      {"CheckBox_POS_PIN_AutoTrigger", true},
      {"CheckBox_POS_PIN_PaymentTerminalTriggerForVUZudirUsers", false},
  };
  for (const auto& s : standaarden)
    EXPECT_EQ(test::ControlLezen(Zoek<QWidget>(s.control), s.standaard), s.standaard) << s.control;
  // Both separators are accepted, because the default path may be written with either.
  EXPECT_TRUE(GetSales_POSInvoice_BasicFile().endsWith("nl/kassabon.rtf") ||
              GetSales_POSInvoice_BasicFile().endsWith("nl\\kassabon.rtf"))
      << GetSales_POSInvoice_BasicFile().toStdString();
  // The ports and the customer display's lists as they stand.
  auto* poort = Zoek<QComboBox>("_Combo_Sales_POS_Customerdisplay_Port");
  QStringList poorten;
  for (int i = 0; i < poort->count(); ++i)
    poorten << poort->itemText(i);
  // The port is stored as its index in this list, so "7" means USB. Inserting or reordering an
  // entry would silently point stored settings at another port.
  EXPECT_EQ(poorten, QStringList({"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "USB"}));
  EXPECT_EQ(KassaBaudrates().first(), QStringLiteral("300"));
  EXPECT_EQ(KassaBaudrates().last(), QStringLiteral("921600"));
  EXPECT_EQ(KassaBaudrates().size(), 16);
  // isHidden() is true when the control itself was hidden. The window has not been shown here, so
  // isVisible() would be false for every control and tell nothing.
  EXPECT_TRUE(Zoek<QComboBox>("_Combo_Sales_POS_Cashdrawer_Port")->isHidden()) << "the drawer's port is not shown";

  // Accepting an untouched window writes the defaults down, so settings that had no row before
  // have one afterwards.
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "Sales_POS_Customerdisplay_Baudrate")), QStringLiteral("9600"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_Interface")), QStringLiteral("1"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_CustDisplayLCD_Screen")), QStringLiteral("1"));
}

TEST_F(KassaInstellingen, SpinValuesOutOfTheirRangeAreClampedAndSavedClamped) {
  // Stored before the first Zoek, which makes and loads the window. The values lie below and above
  // the ranges, and the last one is no number at all.
  test::InstellingBewaren(Db(), "POS_Tiles_Art_Rows", "0");
  test::InstellingBewaren(Db(), "POS_Tiles_Art_Cols", "25");
  test::InstellingBewaren(Db(), "POS_Tiles_Art_FontSize", "3");
  test::InstellingBewaren(Db(), "POS_Tiles_Group_FontSize", "99");
  test::InstellingBewaren(Db(), "POS_Tiles_Group_Rows", "geen getal");
  // The page's limits do the clamping: 0 rows become 1, 25 columns become 10, article letter 3
  // becomes 8 and group letter 99 becomes 16.
  EXPECT_EQ(Zoek<QSpinBox>("Spin_POS_Tiles_Art_Rows")->value(), 1);
  EXPECT_EQ(Zoek<QSpinBox>("Spin_POS_Tiles_Art_Cols")->value(), 10);
  EXPECT_EQ(Zoek<QSpinBox>("Spin_POS_Tiles_Art_FontSize")->value(), 8);
  EXPECT_EQ(Zoek<QSpinBox>("Spin_POS_Tiles_Group_FontSize")->value(), 16);
  EXPECT_EQ(Zoek<QSpinBox>("Spin_POS_Tiles_Group_Rows")->value(), 4) << "no number reads as the default";
  // Accepted without touching a control, yet the store changes: the clamped numbers replace the
  // stored ones, unlike the values outside a list in the next test.
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_Tiles_Art_Rows")), QStringLiteral("1"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_Tiles_Art_Cols")), QStringLiteral("10"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_Tiles_Art_FontSize")), QStringLiteral("8"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_Tiles_Group_FontSize")), QStringLiteral("16"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_Tiles_Group_Rows")), QStringLiteral("4"));
}

TEST_F(KassaInstellingen, StoredValuesOutsideAListOrGroupLeaveTheSettingAsItWas) {
  // The port list has eight entries, 0 to 7, so 12 selects none of them. Likewise 5 matches no
  // button of the rounding group.
  test::InstellingBewaren(Db(), "Sales_POS_Customerdisplay_Port", "12");
  test::InstellingBewaren(Db(), "POS_RoundingTotal", "5");
  test::InstellingBewaren(Db(), "Sales_POS_Customerdisplay_Baudrate", "250000");
  // No choice is shown as -1 rather than falling back to the first entry, which would look like a
  // real setting.
  EXPECT_EQ(Zoek<QComboBox>("_Combo_Sales_POS_Customerdisplay_Port")->currentIndex(), -1);
  EXPECT_EQ(Zoek<TRadioGroup>("Radio_POS_RoundingTotal")->ItemIndex(), -1);
  EXPECT_EQ(Zoek<QComboBox>("Combo_Sales_POS_Customerdisplay_Baudrate")->currentText(), QStringLiteral("250000"))
      << "a speed not in the list is kept as an item";
  // An index of -1 must not be written. If it were, opening and accepting the window would destroy
  // a value that this version of the page cannot show.
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "Sales_POS_Customerdisplay_Port")), QStringLiteral("12"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_RoundingTotal")), QStringLiteral("5"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "Sales_POS_Customerdisplay_Baudrate")), QStringLiteral("250000"));
}

// Checks the real heights, so the window has to be shown with the page selected and given time to
// lay itself out after each switch.
TEST_F(KassaInstellingen, KlassiekFoldsTheTilesAndTheQueueAwayAtOnceAndTegelsGivesThemBack) {
  Venster().show();
  Venster().NodeKiezen(820);
  Pompen();
  auto* tegels = Zoek<QGroupBox>("GroupBox_Kassategels");
  auto* wachtrij = Zoek<QGroupBox>("GroupBox_Wachtrij");
  auto* rijen = Zoek<QSpinBox>("Spin_POS_Tiles_Art_Rows");
  auto* interface_ = Zoek<TRadioGroup>("Radio_POS_Interface");
  ASSERT_EQ(interface_->ItemIndex(), 1);
  // The heights are measured before folding, because unfolding has to bring back exactly these and
  // no fixed number is known in advance.
  const int hoogteTegels = tegels->height();
  const int hoogteWachtrij = wachtrij->height();
  // Guards the checks below: had the boxes never been laid out, a height of 1 would say nothing
  // about folding.
  ASSERT_GT(hoogteTegels, 20);
  ASSERT_GT(hoogteWachtrij, 20);
  EXPECT_TRUE(rijen->isEnabled());

  // Clicks the button itself, as the user does, so the page's reaction to a change is tested along
  // with the value.
  interface_->Button(0)->click();
  Pompen();
  for (QGroupBox* g : {tegels, wachtrij}) {
    // Folded means one pixel high and disabled, not hidden. Disabling is needed too, because the
    // spin boxes in a one-pixel box could otherwise still get the focus.
    EXPECT_EQ(g->height(), 1) << g->objectName().toStdString();
    EXPECT_FALSE(g->isEnabled()) << "out of the tab order";
  }
  EXPECT_FALSE(rijen->isEnabled());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_Interface")), QStringLiteral("(none)"))
      << "nothing is written before accepting";

  interface_->Button(1)->click();
  Pompen();
  EXPECT_EQ(tegels->height(), hoogteTegels);
  EXPECT_EQ(wachtrij->height(), hoogteWachtrij);
  EXPECT_TRUE(rijen->isEnabled());
  // Closes the window without saving. The object stays alive and is loaded again below.
  Venster().reject();

  // Loading a classic till folds them too.
  test::InstellingBewaren(Db(), "POS_Interface", "0");
  Venster().InstellingenLaden(false);
  // The window is closed now, so a layout pass may not follow and the actual height can lag
  // behind. The limit set on the box already shows that it is folded.
  EXPECT_EQ(tegels->maximumHeight(), 1);
  EXPECT_FALSE(wachtrij->isEnabled());
  test::InstellingBewaren(Db(), "POS_Interface", "1");
  Venster().InstellingenLaden(false);
  // Loading the other interface must lift the limit again, or a window once loaded as classic
  // would stay folded.
  EXPECT_GT(tegels->maximumHeight(), 1);
  EXPECT_TRUE(wachtrij->isEnabled());
}

TEST_F(KassaInstellingen, UntickingTheAutomaticTriggerDisablesTheCloudTriggerButKeepsAndSavesIt) {
  // Put in the store before the first Zoek loads the window. The automatic trigger gets no row and
  // therefore starts at its default, ticked.
  test::InstellingBewaren(Db(), "POS_PIN_PaymentTerminalTriggerForVUZudirUsers", "TRUE");
  auto* auto_ = Zoek<QCheckBox>("CheckBox_POS_PIN_AutoTrigger");
  auto* cloud = Zoek<QCheckBox>("CheckBox_POS_PIN_PaymentTerminalTriggerForVUZudirUsers");
  ASSERT_TRUE(auto_->isChecked());
  EXPECT_TRUE(cloud->isEnabled());
  auto_->click();
  EXPECT_FALSE(cloud->isEnabled());
  // Disabled but still ticked: the choice is kept, so ticking the automatic trigger again brings
  // it back as it was.
  EXPECT_TRUE(cloud->isChecked());
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_PIN_AutoTrigger")), QStringLiteral("FALSE"));
  // The cloud trigger is saved from its tick and not from whether it is enabled, hence TRUE next
  // to an automatic trigger that is FALSE.
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_PIN_PaymentTerminalTriggerForVUZudirUsers")), QStringLiteral("TRUE"));
  // Loaded so, it is disabled from the start.
  Venster().InstellingenLaden(false);
  // The state must follow from the loaded values as well as from a click, because no one clicks
  // anything during a load.
  EXPECT_FALSE(cloud->isEnabled());
  auto_->click();
  EXPECT_TRUE(cloud->isEnabled());
}

TEST_F(KassaInstellingen, TheCardPaymentHostAndKeyAreKeptAndTheKeyIsNeverShown) {
  // The keys are made on the spot with the openssl command, which must be on the path, and vanish
  // with the temporary folder. One has 2048 bits and is accepted, the other has 1024 and is
  // refused.
  QTemporaryDir map;
  const QString pem = map.path() + "/sleutel.pem";
  const QString kort = map.path() + "/kort.pem";
  ASSERT_EQ(
      QProcess::execute("openssl", {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048", "-out", pem}),
      0);
  ASSERT_EQ(
      QProcess::execute("openssl", {"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:1024", "-out", kort}),
      0);
  test::TScriptedPresenterScope presenter;
  auto* host = Zoek<QLineEdit>("Edit_POS_PIN_Host");
  auto* omschrijving = Zoek<QLabel>("Label_POS_PIN_PrivateKey");
  ASSERT_TRUE(host && omschrijving);
  EXPECT_EQ(host->text(), QString()) << "no built-in host";
  EXPECT_EQ(omschrijving->text(), QStringLiteral("niet ingesteld"));
  host->setText("pay.example.test");
  // A key too short is refused with its message and changes nothing.
  presenter->AnswerFileDialog({kort});
  // The answers are queued before the click, because the file dialog and the message both run
  // inside it.
  presenter->AnswerButton(1);
  Klik("Button_POS_PIN_PrivateKey_Importeren");
  EXPECT_TRUE(presenter->Shown(31922));
  // The refused key leaves the description as it was, so the user is not told that a key is set
  // when there is none.
  EXPECT_EQ(omschrijving->text(), QStringLiteral("niet ingesteld"));
  presenter->AnswerFileDialog({pem});
  Klik("Button_POS_PIN_PrivateKey_Importeren");
  // The label identifies the key by a SHA-256 fingerprint, which tells two keys apart without
  // showing any of the key's text.
  EXPECT_TRUE(omschrijving->text().startsWith(QStringLiteral("ingesteld (SHA-256 ")));
  EXPECT_FALSE(omschrijving->text().contains("BEGIN"));
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_PIN_Host")), QStringLiteral("pay.example.test"));
  // Kept encrypted; the store gives the PEM text back.
  const QString bewaard = Tekst(Opgeslagen(Db(), "POS_PIN_PrivateKey"));
  // The PEM header would be readable in the stored text if the key had been saved as it is.
  EXPECT_FALSE(bewaard.contains("PRIVATE KEY"));
  // Compared with the whole file, so the line breaks of the PEM text have to survive the
  // encryption as well.
  EXPECT_EQ(GetPOS_PIN_PrivateKey().toUtf8(), test::ReadFile(pem));
  // No control of the window holds the key's text.
  for (QLineEdit* e : Venster().findChildren<QLineEdit*>())
    EXPECT_FALSE(e->text().contains("PRIVATE KEY")) << e->objectName().toStdString();
  Venster().InstellingenLaden(false);
  // After a load the fingerprint comes from the stored key and no longer from the import, so both
  // routes must lead to the same kind of description.
  EXPECT_TRUE(omschrijving->text().startsWith(QStringLiteral("ingesteld (SHA-256 ")));
  // Removing it clears the setting on saving.
  Klik("Button_POS_PIN_PrivateKey_Verwijderen");
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_TRUE(GetPOS_PIN_PrivateKey().isEmpty());
}

TEST_F(KassaInstellingen, AStandardCustomerIsWrittenOnlyWhenChosenAndOneThatIsGoneIsKept) {
  // A number that belongs to no customer, as remains after a customer has been deleted.
  test::InstellingBewaren(Db(), "Pos_StdCustomer", "987654");
  auto* veld = Zoek<QLineEdit>("Edit_Pos_StdCustomer");
  EXPECT_EQ(veld->text(), QString()) << "a customer that is gone has no name to show";
  // The empty field must not be taken for a wish to clear the setting. Otherwise accepting the
  // window for some other change would lose the number.
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "Pos_StdCustomer")), QStringLiteral("987654"));
  // Typed but not chosen: nothing written either.
  veld->setText(QStringLiteral("Iets"));
  // Text in the field is not a choice. Writing happens after a customer is picked from the list,
  // so the old number remains.
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "Pos_StdCustomer")), QStringLiteral("987654"));
}

// Types text into a field key by key, as the user does.
void Typen(QWidget* w, const QString& tekst) {
  // The events carry the character as text with key code 0, which a QLineEdit inserts like typed
  // input. Unlike setText(), this makes the field emit textEdited, the signal that counts as
  // typing by the user.
  for (const QChar c : tekst) {
    QKeyEvent druk(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &druk);
  }
  // Lets work posted by the keys, such as opening the list, finish before the caller looks at it.
  QApplication::processEvents();
}

// Chooses the first customer the list under the field offers.
bool EersteKiezen(QLineEdit* veld) {
  // Returns false when the field has no completer, its list is not open or the list is empty.
  // Callers assert the result, so a list that never appeared is not mistaken for a choice.
  QCompleter* c = veld->completer();
  if (c == nullptr || !c->popup()->isVisible() || c->completionModel()->rowCount() == 0)
    return false;
  // No row is current when the list opens, so one Down selects the first and Return accepts it.
  // Both keys go to the popup, which handles the keyboard while it is open.
  QKeyEvent omlaag(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(c->popup(), &omlaag);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(c->popup(), &enter);
  QApplication::processEvents();
  return true;
}

TEST_F(KassaInstellingen, AStandardCustomerIsFoundByTypingTheBeginningOfItsName) {
  for (const char* naam : {"Bakkerij Bol", "bakkerij Aarts", "Bakker", "Slagerij Bak"})
    Db().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES (?)", {QString::fromLatin1(naam)});
  // The list under the field opens only for a visible field, so the window is shown and the page
  // selected before the focus is set.
  Venster().show();
  Venster().NodeKiezen(820);
  auto* veld = Zoek<QLineEdit>("Edit_Pos_StdCustomer");
  veld->setFocus();
  // All small letters on purpose. Of the two bakeries only "Bakkerij Bol" goes on with a b after
  // the blank, which leaves a single row.
  Typen(veld, QStringLiteral("bakkerij b"));
  QCompleter* c = veld->completer();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->completionModel()->rowCount(), 1);
  EXPECT_EQ(c->completionModel()->index(0, 0).data().toString(), QStringLiteral("Bakkerij Bol"));
  ASSERT_TRUE(EersteKiezen(veld));
  EXPECT_EQ(veld->text(), QStringLiteral("Bakkerij Bol"));
  ASSERT_TRUE(Venster().InstellingenToepassen());
  // The number is looked up by name, because accepting must store the customer's number and not
  // the text that was chosen.
  const QString bol = Db().Execute("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'Bakkerij Bol'").Scalar().ToText();
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "Pos_StdCustomer")), bol);
  // Closes the shown window before the fixture takes the administration down.
  Venster().reject();
}

// The main window holds its own copy of the switch. Accepting has to update that copy, or the
// running program would keep the old behaviour while the store says otherwise.
TEST_F(KassaInstellingen, TheMainWindowFollowsTheStoredNegativeStockSwitchAtSave) {
  THoofdscherm hoofdscherm;
  // The global pointer must refer to this main window, since the settings window is given no
  // reference to it.
  ASSERT_EQ(Hoofdscherm, &hoofdscherm);
  hoofdscherm.ArtNegComVoorraadMarkeren = false;
  auto* vinkje = Zoek<QCheckBox>("CheckBox_Sales_POS_ArtNegComVoorraadMarkeren");
  vinkje->setChecked(true);
  EXPECT_FALSE(hoofdscherm.ArtNegComVoorraadMarkeren) << "not before accepting";
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_TRUE(hoofdscherm.ArtNegComVoorraadMarkeren);
  // Switched back as well, so a save that merely always sets the copy to true would fail.
  vinkje->setChecked(false);
  ASSERT_TRUE(Venster().InstellingenToepassen());
  EXPECT_FALSE(hoofdscherm.ArtNegComVoorraadMarkeren);
}

TEST_F(KassaInstellingen, EveryLoadHandsTheStoredTileLayoutToTheTill) {
  // The main window with its till pages, whose tile grids the load lays out.
  THoofdscherm w;
  // Builds the till pages, whose two grids are the ones checked below.
  w.KassaPaginasBouwen();
  ASSERT_TRUE(w.KassaSchermen);
  TKassaTegels* artikelen = w.KassaSchermen->Kassa2_Artikelen_Grid;
  TKassaTegels* groepen = w.KassaSchermen->Kassa2_Groepen_Grid;
  // Both values differ from the default of 4, so the grids can only show them if the load passed
  // them on.
  test::InstellingBewaren(Db(), "POS_Tiles_Art_Rows", "6");
  test::InstellingBewaren(Db(), "POS_Tiles_Group_Cols", "3");
  // This first call makes the window and loads it. Nothing is accepted in this test, so the load
  // alone must lay out the grids.
  Venster();
  EXPECT_EQ(artikelen->Rijen(), 6);
  EXPECT_EQ(groepen->Kolommen(), 3);
  test::InstellingBewaren(Db(), "POS_Tiles_Art_Rows", "5");
  // With true the load leaves the grid at 6 although the store already says 5. The same call with
  // false then picks up the 5.
  Venster().InstellingenLaden(true);
  EXPECT_EQ(artikelen->Rijen(), 6) << "the second start-up pass loads nothing";
  Venster().InstellingenLaden(false);
  EXPECT_EQ(artikelen->Rijen(), 5);
}

TEST_F(KassaInstellingen, TheTileLayoutComesFromTheStoreWithinThePagesRanges) {
  const struct {
    // Pairs of key and text. A key that is not listed has no row and takes its default.
    QList<QPair<const char*, const char*>> opgeslagen;
    // In order: article rows, columns, letter, small letter and bold, then group rows, columns,
    // letter and bold. The small letter is not stored but follows from the article letter.
    rKassaTegelIndeling indeling;
  } gevallen[] = {
      {{}, {4, 4, 12, 8, true, 4, 4, 12, true}},
      {{{"POS_Tiles_Art_FontSize", "8"}}, {4, 4, 8, 7, true, 4, 4, 12, true}},
      {{{"POS_Tiles_Art_FontSize", "11"}}, {4, 4, 11, 7, true, 4, 4, 12, true}},
      {{{"POS_Tiles_Art_FontSize", "16"}}, {4, 4, 16, 12, true, 4, 4, 12, true}},
      {{{"POS_Tiles_Art_Rows", "6"},
        {"POS_Tiles_Art_Cols", "3"},
        {"POS_Tiles_Art_FontBold", "FALSE"},
        {"POS_Tiles_Group_Rows", "2"},
        {"POS_Tiles_Group_Cols", "8"},
        {"POS_Tiles_Group_FontSize", "14"},
        {"POS_Tiles_Group_FontBold", "FALSE"}},
       {6, 3, 12, 8, false, 2, 8, 14, false}},
      // What the page cannot show, the till does not get either.
      {{{"POS_Tiles_Art_Rows", "0"}, {"POS_Tiles_Art_Cols", "40"}, {"POS_Tiles_Art_FontSize", "2"}},
       {1, 10, 8, 7, true, 4, 4, 12, true}},
  };
  for (const auto& g : gevallen) {
    // Clears what the previous case stored. The underscores are escaped because LIKE would
    // otherwise let each of them match any character.
    Db().Execute("DELETE FROM settings WHERE \"key\" LIKE 'POS\\_Tiles\\_%' ESCAPE '\\'");
    for (const auto& [sleutel, waarde] : g.opgeslagen)
      test::InstellingBewaren(Db(), QString::fromLatin1(sleutel), QString::fromLatin1(waarde));
    // The rows were changed by SQL behind the settings code, so its tables and its cache are
    // refreshed first. Without this a case could still see the values of the one before it.
    InstellingenTabellenVerversen();
    InstellingenCacheWissen();
    // The empty argument stands for the base administration, whose keys have no suffix.
    const rKassaTegelIndeling t = KassaTegelIndelingLezen(QString());
    EXPECT_TRUE(t == g.indeling) << "rows " << t.artikelRijen << " cols " << t.artikelKolommen << " font "
                                 << t.artikelLetter << " small " << t.artikelKleineLetter
                                 << (g.opgeslagen.isEmpty() ? "" : g.opgeslagen.first().first);
  }
  // A shop of its own, or falling back to the base administration.
  test::InstellingBewaren(Db(), "POS_Tiles_Art_Rows", "6");
  // A shop's own value lives under the same key with the shop's text behind it, here "3".
  test::InstellingBewaren(Db(), "POS_Tiles_Art_Rows3", "2");
  InstellingenTabellenVerversen();
  EXPECT_EQ(KassaTegelIndelingLezen(QStringLiteral("3")).artikelRijen, 2);
  // Nothing is stored under "POS_Tiles_Art_Rows4", so shop 4 gets the 6 of the base administration
  // rather than the default of 4.
  EXPECT_EQ(KassaTegelIndelingLezen(QStringLiteral("4")).artikelRijen, 6);
  // The pairs fit a small letter that is four less than the large one but not below 7: 16 gives 12
  // and 12 gives 8, while 9 would give 5 and stays at 7.
  for (const auto& [letter, klein] : {std::pair{8, 7}, {9, 7}, {10, 7}, {11, 7}, {12, 8}, {13, 9}, {16, 12}})
    EXPECT_EQ(KassaKleinLabelGrootte(letter), klein) << letter;
}

// --- the promotion pictures ----------------------------------------------------------

TEST(KassaPromotieNamen, NamesWithBlanksCommasOrQuotesAreQuotedAndReadBack) {
  // Each case is used in both directions. A name that is a single quote becomes four: the outer
  // pair around one doubled quote. An apostrophe, dots and slashes need no quotes.
  const struct {
    QStringList namen;
    const char* tekst;
  } gevallen[] = {
      {{}, ""},
      {{"a.jpg"}, "a.jpg"},
      {{"a.jpg", "b.png"}, "a.jpg,b.png"},
      {{"zomer actie.jpg"}, "\"zomer actie.jpg\""},
      {{"a,b.jpg", "c.jpg"}, "\"a,b.jpg\",c.jpg"},
      {{"zeg \"kaas\".jpg"}, "\"zeg \"\"kaas\"\".jpg\""},
      {{"\"", "'.jpg"}, "\"\"\"\",'.jpg"},
      {{"tab\t.jpg"}, "\"tab\t.jpg\""},
      {{"../x"}, "../x"},
      {{"ü ß.jpg"}, "\"ü ß.jpg\""},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(PromotieNamenNaarTekst(g.namen), QString::fromUtf8(g.tekst)) << g.tekst;
    EXPECT_EQ(PromotieNamenUitTekst(QString::fromUtf8(g.tekst)), g.namen) << g.tekst;
  }
  // Left out of the table because it does not read back the same: the empty name in the middle is
  // dropped when writing.
  EXPECT_EQ(PromotieNamenNaarTekst({"a.jpg", "", "b.jpg"}), QStringLiteral("a.jpg,b.jpg")) << "no empty names";
}

// Reading accepts more than writing produces, so lists with other spacing still load. A closing
// quote ends a name even without a separator, an unclosed one takes the rest of the text, and a
// quote in the middle of a bare name is an ordinary character.
TEST(KassaPromotieNamen, ReadingSplitsOnBlanksOutsideQuotesAndSkipsEmptyNames) {
  const struct {
    const char* tekst;
    QStringList namen;
  } gevallen[] = {
      {"a.jpg b.jpg", {"a.jpg", "b.jpg"}},
      {"  a.jpg ,  b.jpg  ", {"a.jpg", "b.jpg"}},
      {"\"x y.jpg\",z.jpg", {"x y.jpg", "z.jpg"}},
      {"a.jpg,,b.jpg", {"a.jpg", "b.jpg"}},
      {",a.jpg,", {"a.jpg"}},
      {"\"\"", {}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"\"niet gesloten", {"niet gesloten"}},
      {"\"ab\"cd", {"ab", "cd"}},
      {"a\"b", {"a\"b"}},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(PromotieNamenUitTekst(QString::fromUtf8(g.tekst)), g.namen) << g.tekst;
}

// Names come from a stored text and may hold anything, so PromotiePad decides which of them may
// become a path. Showing and deleting must not reach beyond the folder.
TEST(KassaPromotieBestanden, ANameReachesOnlyAFileInsideThePromotionFolder) {
  QTemporaryDir tmp;
  const QString map = tmp.filePath("admin/pictures/pos/promo");
  ASSERT_TRUE(QDir().mkpath(map));
  test::WriteFile(map + "/blijft.jpg", "x");
  // This is the file that "../x" would point to from the promotion folder, so the tests below can
  // see whether it was touched.
  test::WriteFile(tmp.filePath("admin/pictures/pos/x"), "buiten");
  const struct {
    const char* naam;
    // Says whether the name is acceptable, not whether the file exists: "met spatie.jpg" gets a
    // path although no such file was made.
    bool binnen;
  } gevallen[] = {
      {"blijft.jpg", true}, {"met spatie.jpg", true}, {"", false},          {".", false},           {"..", false},
      {"../x", false},      {"..\\x", false},         {"sub/a.jpg", false}, {"/etc/passwd", false},
  };
  // The result is built on the folder's canonical path. A temporary folder may itself be reached
  // through a link, so comparing with the plain path could fail for no reason.
  const QString canon = QFileInfo(map).canonicalFilePath();
  for (const auto& g : gevallen)
    EXPECT_EQ(PromotiePad(map, QString::fromUtf8(g.naam)),
              g.binnen ? canon + "/" + QString::fromUtf8(g.naam) : QString())
        << g.naam;
  // An acceptable name still yields an empty path when the folder does not exist.
  EXPECT_EQ(PromotiePad(tmp.filePath("bestaat/niet"), "a.jpg"), QString());

  EXPECT_FALSE(PromotieVerwijderen(map, "../x"));
  EXPECT_TRUE(QFile::exists(tmp.filePath("admin/pictures/pos/x"))) << "a file outside the folder survives";
  // Deleting a file that is not there reports failure, which lets the page keep the name in its
  // list.
  EXPECT_FALSE(PromotieVerwijderen(map, "ontbreekt.jpg"));
  EXPECT_TRUE(PromotieVerwijderen(map, "blijft.jpg"));
  EXPECT_FALSE(QFile::exists(map + "/blijft.jpg"));
  // A link in the folder goes itself; what it points to stays.
  ASSERT_TRUE(QFile::link(tmp.filePath("admin/pictures/pos/x"), map + "/link.jpg"));
  EXPECT_TRUE(PromotieVerwijderen(map, "link.jpg"));
  // Asks about the link itself, since exists() would follow it and answer for the file it points
  // to.
  EXPECT_FALSE(QFileInfo(map + "/link.jpg").isSymLink());
  EXPECT_TRUE(QFile::exists(tmp.filePath("admin/pictures/pos/x")));

  // Added under its own name; one of that name is replaced.
  test::WriteFile(tmp.filePath("foto's/zomer actie.jpg"), "nieuw");
  test::WriteFile(map + "/zomer actie.jpg", "oud");
  // Receives the name under which the picture was stored, which the page can put in its list.
  QString naam;
  ASSERT_TRUE(PromotieToevoegen(tmp.filePath("foto's/zomer actie.jpg"), map, naam));
  EXPECT_EQ(naam, QStringLiteral("zomer actie.jpg"));
  QFile kopie(map + "/zomer actie.jpg");
  ASSERT_TRUE(kopie.open(QIODevice::ReadOnly));
  // The new content proves that the file was replaced. QFile::copy refuses to overwrite, so
  // copying alone would have left "oud" in place.
  EXPECT_EQ(kopie.readAll(), QByteArray("nieuw"));
  // Source and target are the same file here. Removing the target first, as a replacement does,
  // would destroy the picture being added.
  EXPECT_TRUE(PromotieToevoegen(map + "/zomer actie.jpg", map, naam)) << "the folder's own picture again";
  EXPECT_TRUE(QFile::exists(map + "/zomer actie.jpg"));
  EXPECT_FALSE(PromotieToevoegen(tmp.filePath("foto's/ontbreekt.jpg"), map, naam));
}

TEST_F(KassaInstellingen, PromotionButtonsActOnlyOnFilesInsideThePromotionFolder) {
  const QString map = GeefMapPicturesPosPromo();
  ASSERT_FALSE(map.isEmpty());
  // The parent of the promotion folder plus "/x" is the place that the stored name "../x" refers
  // to.
  const QString buiten = QFileInfo(map).absolutePath() + "/x";
  test::WriteFile(buiten, "buiten de map");
  {
    // A real picture, because this one is opened in the picture window further on.
    QImage winter(40, 30, QImage::Format_RGB32);
    winter.fill(Qt::white);
    QDir().mkpath(map);
    ASSERT_TRUE(winter.save(map + "/winter.png"));
  }
  // One name that leads outside the folder, one with a file and one whose file is missing, in the
  // order of rows 0, 1 and 2 used below.
  test::InstellingBewaren(Db(), "POS_CustDisplayLCD_Promo", "../x,winter.png,weg.jpg");
  Venster().InstellingenLaden(false);
  auto* lijst = Zoek<QListWidget>("_ListBox_POS_CustDisplayLCD_Promo");
  // Loading keeps all three names, also those that lead to no usable file, so the user can see
  // what is stored.
  ASSERT_EQ(lijst->count(), 3);
  // The buttons work while the LCD display is ticked.
  EXPECT_FALSE(Zoek<QPushButton>("Button_Promotie_Verwijderen")->isEnabled());
  Zoek<QGroupBox>("GroupBox_POS_CustDisplayLCD")->setChecked(true);
  ASSERT_TRUE(Zoek<QPushButton>("Button_Promotie_Verwijderen")->isEnabled());

  // "../x": nothing outside the folder is deleted, shown or removed.
  lijst->setCurrentRow(0);
  // Counted beforehand, so the checks look at the forms opened from here on.
  const qsizetype getoond = scope->Forms().count(QStringLiteral("ShowImageDialoog"));
  Klik("Button_Promotie_Tonen");
  EXPECT_EQ(scope->Forms().count(QStringLiteral("ShowImageDialoog")), getoond);
  Klik("Button_Promotie_Verwijderen");
  EXPECT_TRUE(QFile::exists(buiten));
  EXPECT_EQ(lijst->count(), 3);
  // A missing file: its name stays.
  lijst->setCurrentRow(2);
  Klik("Button_Promotie_Tonen");
  Klik("Button_Promotie_Verwijderen");
  EXPECT_EQ(scope->Forms().count(QStringLiteral("ShowImageDialoog")), getoond);
  // The failed delete leaves the name in the list, the same as for "../x".
  EXPECT_EQ(lijst->count(), 3);
  // An existing one is shown in the picture window, and deleted with its name.
  lijst->setCurrentRow(1);
  scope->AnswerForm(8);  // "Sluiten"
  Klik("Button_Promotie_Tonen");
  EXPECT_EQ(scope->Forms().count(QStringLiteral("ShowImageDialoog")), getoond + 1);
  Klik("Button_Promotie_Verwijderen");
  EXPECT_FALSE(QFile::exists(map + "/winter.png"));
  ASSERT_EQ(lijst->count(), 2);
  // With row 1 gone, "weg.jpg" has moved up from row 2.
  EXPECT_EQ(lijst->item(1)->text(), QStringLiteral("weg.jpg"));

  // "Nieuw": a picture from anywhere is copied in under its own name.
  QTemporaryDir elders;
  const QString foto = elders.filePath("zomer, \"actie\".jpg");
  // Plain text under a picture's name: adding copies the file without requiring that it can be
  // read as a picture.
  test::WriteFile(foto, "zomer");
  scope->AnswerFileDialog({foto});
  Klik("Button_Promotie_Nieuw");
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  // The dialog starts in the administration's documents folder. Both sides are made canonical, so
  // different spellings of one folder compare equal.
  EXPECT_EQ(QDir(scope->FileDialogs().first().folder).canonicalPath(),
            QDir(GeefAdminDocumentenMap(true)).canonicalPath());
  EXPECT_TRUE(QFile::exists(map + "/zomer, \"actie\".jpg"));
  ASSERT_EQ(lijst->count(), 3);
  EXPECT_EQ(lijst->currentItem()->text(), QStringLiteral("zomer, \"actie\".jpg"));
  // Chosen again: no second name.
  scope->AnswerFileDialog({foto});
  Klik("Button_Promotie_Nieuw");
  // The file is copied over itself by name, but the list already holds that name and must not
  // grow.
  EXPECT_EQ(lijst->count(), 3);
  scope->CancelFileDialog();
  Klik("Button_Promotie_Nieuw");
  EXPECT_EQ(lijst->count(), 3);

  ASSERT_TRUE(Venster().InstellingenToepassen());
  // The two names without a usable file are saved again as they were. The new one is quoted
  // because of its comma, blank and quotes, and its inner quotes are doubled.
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_CustDisplayLCD_Promo")),
            QStringLiteral("../x,weg.jpg,\"zomer, \"\"actie\"\".jpg\""));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_CustDisplayLCD")), QStringLiteral("TRUE"));
}

TEST_F(KassaInstellingen, TheReceiptTemplateAndTheMailFileAreChosenAsOnTheDocumentPages) {
  const QString docs = GeefAdminDocumentenMap(true);
  test::WriteFile(docs + "/eigen bon.rtf", "{\\rtf1}");
  auto* sjabloon = Zoek<QLineEdit>("Edit_Sales_POSInvoice_BasicFile");
  scope->AnswerFileDialog({docs + "/eigen bon.rtf"});
  Klik("Button_Sales_POSInvoice_BasicFile_Selecteren");
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_EQ(QDir(scope->FileDialogs().first().folder).canonicalPath(), QDir(docs).canonicalPath());
  EXPECT_TRUE(scope->FileDialogs().first().nameFilters.join(" ").contains("rtf", Qt::CaseInsensitive));
  // A file within the administration is written with the [admin_path] placeholder instead of its
  // full path, and LocalFilePath turns it back into the real one.
  EXPECT_TRUE(sjabloon->text().startsWith("[admin_path]")) << sjabloon->text().toStdString();
  EXPECT_EQ(LocalFilePath(sjabloon->text()), QFileInfo(docs + "/eigen bon.rtf").absoluteFilePath());
  scope->CancelFileDialog();
  Klik("Button_Sales_POSInvoice_BasicFile_Selecteren");
  EXPECT_TRUE(sjabloon->text().endsWith("eigen bon.rtf")) << "a cancelled choice keeps the text";

  // "Bewerken" opens the chosen template in the program's RTF viewer.
  QString geopend;
  // The callback sees the form while it is open and notes its file. If another kind of form
  // opened, geopend would stay empty and the comparison below would fail.
  scope->AnswerForm(QDialog::Rejected, [&geopend](QDialog& form) {
    if (auto* viewer = qobject_cast<TRTFViewerDialoog*>(&form))
      geopend = viewer->Bestand();
  });
  Klik("Button_Sales_POSInvoice_BasicFile_Bewerken");
  EXPECT_EQ(QFileInfo(geopend).canonicalFilePath(), QFileInfo(docs + "/eigen bon.rtf").canonicalFilePath());

  auto* mail = Zoek<QLineEdit>("Edit_POS_Ticket_Mail_File");
  mail->setText(QStringLiteral("bedankt.txt"));
  scope->AnswerForm(QDialog::Rejected);
  Klik("Button_POS_Ticket_Mail_File_Selecteren");
  // value() gives an empty text when no form was opened, so the test fails on the comparison
  // instead of on an index out of range.
  EXPECT_EQ(scope->Forms().value(scope->Forms().size() - 1), QStringLiteral("MailVersturenOpenenOpslaanDialoog"));
  EXPECT_EQ(mail->text(), QStringLiteral("bedankt.txt")) << "nothing chosen keeps the file";

  ASSERT_TRUE(Venster().InstellingenToepassen());
  // Expanded before comparing, as the stored text holds the placeholder.
  EXPECT_EQ(LocalFilePath(Tekst(Opgeslagen(Db(), "Sales_POSInvoice_BasicFile"))),
            QFileInfo(docs + "/eigen bon.rtf").absoluteFilePath());
}

TEST_F(KassaInstellingen, PushButtonsAreNeverTheDefault) {
  for (QWidget* pagina : {Venster().findChild<QWidget*>("Pagina_820"), Venster().findChild<QWidget*>("Pagina_810")}) {
    ASSERT_NE(pagina, nullptr);
    // A QPushButton in a dialog is autoDefault unless told otherwise, and Enter in a field would
    // then press one of these buttons, for example the one that deletes a picture.
    for (QPushButton* knop : pagina->findChildren<QPushButton*>()) {
      EXPECT_FALSE(knop->autoDefault()) << knop->objectName().toStdString();
      EXPECT_FALSE(knop->isDefault()) << knop->objectName().toStdString();
    }
  }
}

// The window in English, as the translation shows it.
class KassaInstellingenEngels : public KassaInstellingen {
 protected:
  // The language is stored first and the translator then released and made again, since it is the
  // new one that starts in English. HuidigeTaal confirms this before any test relies on it.
  void SetUp() override {
    KassaInstellingen::SetUp();
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("E")));
    InternationaliseerderVrijgeven();
    InternationaliseerderAanmaken();
    ASSERT_EQ(HuidigeTaal, QStringLiteral("E"));
  }
  void TearDown() override {
    // The window goes before the translator that worked on it is released. After that Dutch is
    // restored in both the store and HuidigeTaal, because both outlive the test and would put
    // later tests in English.
    dlg.reset();
    InternationaliseerderVrijgeven();
    LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
    HuidigeTaal = QStringLiteral("N");
    InternationaliseerderAanmaken();
    KassaInstellingen::TearDown();
  }
};

TEST_F(KassaInstellingenEngels, NamesAndCodesStayAsTheyAreWhenTheWindowIsTranslated) {
  // Names that are words of the program too.
  test::InstellingBewaren(Db(), "POS_CustDisplayLCD_Promo", "Nieuw,Tonen");
  // A printer name that is also a caption of the program, so a translator that looked at the text
  // alone would change it.
  test::InstellingBewaren(Db(), "Sales_POSInvoice_Printer", "Nieuw");
  Venster().InstellingenLaden(false);
  // Translated after loading, when the stored names are already in the controls and thus within
  // its reach.
  InternationaliseerForm->ComponentVertalen(&Venster());
  // The same word "Nieuw" does change on the button. This shows that the translation knows the
  // word and that the list and the printer were really left out.
  EXPECT_EQ(Zoek<QPushButton>("Button_Promotie_Nieuw")->text(), QStringLiteral("New")) << "the window is translated";
  auto* lijst = Zoek<QListWidget>("_ListBox_POS_CustDisplayLCD_Promo");
  ASSERT_EQ(lijst->count(), 2);
  EXPECT_EQ(lijst->item(0)->text(), QStringLiteral("Nieuw"));
  EXPECT_EQ(lijst->item(1)->text(), QStringLiteral("Tonen"));
  EXPECT_EQ(Zoek<QComboBox>("_Combo_Sales_POSInvoice_Printer")->currentText(), QStringLiteral("Nieuw"));
  EXPECT_EQ(Zoek<QComboBox>("_Combo_Sales_POS_Customerdisplay_Port")->itemText(7), QStringLiteral("USB"));
  ASSERT_TRUE(Venster().InstellingenToepassen());
  // A name translated on screen would also have been saved as such, and the picture or printer
  // would no longer be found under it.
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "POS_CustDisplayLCD_Promo")), QStringLiteral("Nieuw,Tonen"));
  EXPECT_EQ(Tekst(Opgeslagen(Db(), "Sales_POSInvoice_Printer")), QStringLiteral("Nieuw"));
}

// --- the standard customer among 20,000 -------------------------------------------------

class KassaKlantenGroot : public ::testing::Test {
 protected:
  static constexpr test::rBenchGrootte kGrootte{100, 20000, 0, false};
  // Does by hand what a login needs. The password cost is set before WachtwoordCoderen encodes the
  // password, and employee 1 must exist before the rights are fetched.
  void SetUp() override {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
    ASSERT_TRUE(map.isValid());
    QString fout;
    admin = test::BenchAdministratieOpenen(kGrootte, map.filePath("Winkel"), deSQLite, fout);
    ASSERT_NE(admin, nullptr) << fout.toStdString();
    ASSERT_TRUE(admin->DataMod().BestandenOpenen(false, false));
    test::WerknemerToevoegen({1, "Baas", WachtwoordCoderen("baas"), true, true, {}, false});
    brModulesEnRechten().GetUserrights(1);
    HoofdschermGeactiveerd = true;
  }
  // The hook refers to counters local to a test, which no longer exist here, so it is removed
  // before anything else can run a statement. The window then goes before the administration whose
  // connection it uses. The check on admin covers a SetUp that failed early.
  void TearDown() override {
    if (admin)
      Db().SetStatementHook({});
    dlg.reset();
    admin.reset();
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    HoofdschermGeactiveerd = false;
    LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString());
  }
  TDbConnection& Db() { return admin->DataMod().EDBDatabase.Connection(); }

  // What the statements on the customers read.
  struct rGelezen {
    int statements = 0;
    // The largest number of rows returned by any one statement, so a single full read stands out
    // among many small ones.
    qint64 meesteRijen = 0;
    // Kept so that the test can ask the engine for the plan of the statement the field really ran.
    QString laatste;
  };
  // Installs a hook that holds a reference to g, so g must live until the hook is replaced or
  // cleared. Statements that do not mention Klanten, such as those on the settings, are not
  // counted.
  void Volgen(rGelezen& g) {
    Db().SetStatementHook([&g](const QString& sql, const TDbResult& r) {
      if (!sql.contains(QLatin1String("Klanten"), Qt::CaseInsensitive))
        return;
      ++g.statements;
      g.meesteRijen = std::max<qint64>(g.meesteRijen, qint64(r.rows.size()));
      g.laatste = sql;
    });
  }

  test::TScriptedPresenterScope scope;
  // Declared before admin, and members are destroyed in reverse order, so the database is closed
  // before its folder is removed.
  QTemporaryDir map;
  std::unique_ptr<test::TTestAdministratie> admin;
  std::unique_ptr<TInstellingenDialoog> dlg;
};

TEST_F(KassaKlantenGroot, LoadingAndTypingReadOnlyAWindowOfTheCustomers) {
  ASSERT_GE(Db().Execute("SELECT COUNT(*) FROM Klanten").Scalar().ToInt64(), kGrootte.customers);
  // Taken from the middle, so that a window reading just the first customers could not show this
  // name by accident.
  const TDbRow midden =
      Db().Execute("SELECT Nummer, Bedrijfsnaam FROM Klanten ORDER BY Nummer LIMIT 1 OFFSET 10000").rows.at(0);
  const QString naam = midden[1].ToText();
  ASSERT_GE(naam.size(), 3);
  // Two letters keep the beginning common enough to match many customers, and small letters make
  // the search depend on ignoring case.
  const QString begin = naam.left(2).toLower();
  const qint64 passend =
      Db().Execute("SELECT COUNT(*) FROM Klanten WHERE Bedrijfsnaam LIKE ? ESCAPE '\\'", {EscapeLike(begin) + "%"})
          .Scalar()
          .ToInt64();
  ASSERT_GT(passend, kKlantenVenster) << "the beginning matches more customers than a window";
  test::InstellingBewaren(Db(), "Pos_StdCustomer", midden[0].ToText());

  dlg = std::make_unique<TInstellingenDialoog>();
  rGelezen laden;
  // The hook is set after the window is made and before it loads, so the count covers the load
  // alone.
  Volgen(laden);
  dlg->InstellingenLaden(false);
  auto* veld = dlg->findChild<QLineEdit*>("Edit_Pos_StdCustomer");
  ASSERT_NE(veld, nullptr);
  EXPECT_EQ(veld->text(), naam);
  EXPECT_EQ(laden.statements, 1) << "one keyed read of the stored customer";
  EXPECT_LE(laden.meesteRijen, 1);

  dlg->show();
  dlg->NodeKiezen(820);
  veld->setFocus();
  // Empties the stored customer's name so that the typed letters stand alone. This happens before
  // the second counter starts.
  veld->clear();
  rGelezen typen;
  Volgen(typen);
  Typen(veld, begin);
  // The beginning has two letters, so two keys and two reads, the second with the longer
  // beginning.
  EXPECT_EQ(typen.statements, 2) << "one read per key";
  EXPECT_LE(typen.meesteRijen, kKlantenVenster);
  // More customers match than fit, as asserted above, so the list must be exactly full.
  EXPECT_EQ(veld->completer()->completionModel()->rowCount(), kKlantenVenster);
  // The engine reads the window through the names' index, not the table.
  const QString plan = Db().QueryPlan(typen.laatste, {begin, begin + QString::fromUcs4(U"\U0010FFFF", 1),
                                                      EscapeLike(begin) + "%", std::int64_t(kKlantenVenster)});
  // SQLite's plan says SCAN where it walks through a whole table or index and SEARCH where it
  // jumps to a range. The range runs from the beginning itself to the beginning followed by the
  // highest code point, U+10FFFF.
  EXPECT_FALSE(plan.contains("SCAN")) << plan.toStdString();

  ASSERT_TRUE(EersteKiezen(veld));
  const QString gekozen = veld->text();
  EXPECT_TRUE(gekozen.startsWith(begin, Qt::CaseInsensitive)) << gekozen.toStdString();
  // The counter is a local of this test and the work on it is done, so the hook is taken off
  // before accepting.
  Db().SetStatementHook({});
  ASSERT_TRUE(dlg->InstellingenToepassen());
  const QString nummer = Tekst(Opgeslagen(Db(), "Pos_StdCustomer"));
  // Goes from the stored number back to the name. The other way round could pick a different
  // customer if two share a name.
  EXPECT_EQ(Db().Execute("SELECT Bedrijfsnaam FROM Klanten WHERE Nummer = ?", {nummer.toLongLong()}).Scalar().ToText(),
            gekozen);
  dlg->reject();
}

}  // namespace
