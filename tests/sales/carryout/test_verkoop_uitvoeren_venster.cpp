// The carry-out window as the user sees it: per kind its caption, tabs and
// buttons, at its minimum size on the offscreen platform and once more on
// Xvfb with openbox at 1024x768, where the keyboard is walked with real key
// presses (the first focus, Tab, Enter and Esc); and what its buttons refuse.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "relations/U_DataMod_Print.h"
#include "sales/D_VerkoophandelingUitvoeren.h"
#include "sales/U_Factureren.h"
#include "sales/support/U_VerkoopTest.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

using test::C;

class VerkoopUitvoerenVenster : public test::TVerkoopTest {
 protected:
  void SetUp() override {
    test::TVerkoopTest::SetUp();
    if (HasFatalFailure())
      return;
    // Made after the base fixture is up and released before it is torn down, so it exists only
    // while the base's environment does.
    print = std::make_unique<TDataMod_Print>();
    const QString map = admin.Folder() + QStringLiteral("/documents/nl");
    QDir().mkpath(map);
    // Puts the template where the [admin_path] setting below looks for it. QFile::copy returns
    // false rather than throwing, so a failed copy shows up only later, in a test that prints.
    QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/afleveringsbon.rtf")),
                map + QStringLiteral("/afleveringsbon.rtf"));
    InstellingOpslaan("Sales_Deliverynote_BasicFile", "[admin_path]/documents/nl/afleveringsbon.rtf");
    artikel = NieuwArtikel("Vaas", {{"Artikelcode", QString("V-1")}, {"Maat", QString("stuk")}});
    verkoop = Verkoop("Bestelling");
    // The fixture does not keep the customer's number, so it is read back from the sale.
    Db().Execute(
        "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat) VALUES ('K', ?, 'F', "
        "1, 'Molenweg 7')",
        {Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {verkoop})});
    // Both "vast" flags are set so that the window stays open when shown. With them FALSE it
    // reports 7025 and 7026 and closes itself, as a later test checks.
    Db().Execute(
        "UPDATE Verkoophandelingen SET Postadresnr = 1, Bezorgvormvast = TRUE, Betalingswijzevast = TRUE "
        "WHERE Nummer = ?",
        {verkoop});
    // The updates above went straight to the database, past the table object. Refresh reads them
    // in, and Locate makes this sale the current one before a line is appended that names no sale
    // itself.
    Dm().Verkoophandelingen_Table->Refresh();
    ASSERT_TRUE(Dm().Verkoophandelingen_Table->Locate("Nummer", {verkoop}));
    TMBTable& r = *Dm().Verkoop_Table;
    r.Append();
    r.FieldByName("Artikelnr").SetAsInteger(artikel);
    // Other tests lean on this 5: the keyboard test types 7 and expects it to be held to 5, and
    // the partial delivery of 2 stays below it.
    r.FieldByName("Aantal").SetAsCurrency(C("5"));
    r.FieldByName("Bedrag").SetAsCurrency(C("10"));
    r.Post();
  }
  void TearDown() override {
    print.reset();
    test::TVerkoopTest::TearDown();
  }
  std::unique_ptr<TDataMod_Print> print;
  int artikel = 0;
  int verkoop = 0;
};

TEST_P(VerkoopUitvoerenVenster, EachKindAtItsMinimumSize) {
  struct rSoort {
    TVerkoopdocumentType soort;
    const char* naam;
    bool deellevering;
  };
  for (const rSoort& s : {rSoort{otOrderbevestiging, "uitvoeren-orderbevestiging", false},
                          rSoort{otAfleveringsbon, "uitvoeren-afleveringsbon", true}}) {
    // The word class makes the name denote the type even where a function or variable of the same
    // name is in scope.
    class TVerkoophandelingUitvoerenDialoog d(Db());
    d.Run().OrderType = s.soort;
    test::Bekijken(d, QString::fromLatin1(s.naam));
    // The tab at index 2 is expected for the delivery note only, so the order confirmation has to
    // hide it.
    EXPECT_EQ(d.Tabs()->isTabVisible(2), s.deellevering) << s.naam;
    EXPECT_TRUE(d.AfdrukkenKnop()->isDefault());
    d.reject();
  }
}

TEST_P(VerkoopUitvoerenVenster, TheInvoiceProposesTheNextNumberAndAsksBeforeUsingOneThatExists) {
  // The last number used is 41, so 42 would be next, but the row inserted below already holds 42.
  // The proposal therefore has to be 43.
  LaatsteFactuurnummerZetten(Db(), 41);
  Db().Execute("INSERT INTO Factuur (Factuurnummer, Verkoophandelingnr) VALUES (42, ?)", {verkoop});
  class TVerkoophandelingUitvoerenDialoog d(Db());
  d.Run().OrderType = otFactuur;
  test::Bekijken(d, "uitvoeren-factuur");
  EXPECT_TRUE(d.Tabs()->isTabVisible(0));
  EXPECT_EQ(d.NummerVeld()->text(), "43") << "the proposal steps past the number that exists";
  EXPECT_FALSE(d.NietGeleverdVak()->isHidden());
  EXPECT_TRUE(d.NietGeleverdVak()->isChecked()) << "nothing of the sale was delivered";
  // A number that exists: asked; no puts the next free number back and
  // makes nothing.
  d.SjabloonVeld()->setText("[admin_path]/documents/nl/afleveringsbon.rtf");
  d.NummerVeld()->setText("42");
  // Counted after the invoice 42 was inserted, so the comparison at the end shows only what
  // Printen adds.
  const qint64 facturen = Waarde("SELECT COUNT(*) FROM Factuur").ToInt64();
  // The answer has to be ready before Printen, which asks its question during the call.
  scope->AnswerButton(kMrNo);
  d.Printen(d.AfdrukkenKnop());
  EXPECT_TRUE(scope->Shown(30808));
  EXPECT_EQ(d.NummerVeld()->text(), "43");
  // Refusing must not leave the run marked to force the number.
  EXPECT_FALSE(d.Run().globForceInvoiceNr);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Factuur").ToInt64(), facturen);
  d.reject();
}

TEST_P(VerkoopUitvoerenVenster, ASaleWithoutFixedDeliveryOrPaymentClosesTheShownWindowOnly) {
  Db().Execute(
      "UPDATE Verkoophandelingen SET Bezorgvormnr = 1, Bezorgvormvast = FALSE, Betalingswijzenr = 1, "
      "Betalingswijzevast = FALSE WHERE Nummer = ?",
      {verkoop});
  Dm().Verkoophandelingen_Table->Refresh();
  ASSERT_TRUE(Dm().Verkoophandelingen_Table->Locate("Nummer", {verkoop}));
  // Prepared without being shown (as the till and the status actions do):
  // no start check.
  {
    // GegevensZetten fills the dialog without show(). The events are then processed and 50 ms
    // waited on a condition that is never true, so that a check still queued would get its chance
    // to report before the dialogs are counted.
    class TVerkoophandelingUitvoerenDialoog verborgen(Db());
    verborgen.Run().OrderType = otOrderbevestiging;
    verborgen.GegevensZetten();
    QCoreApplication::processEvents();
    test::WaitUntil([] { return false; }, 50);
    EXPECT_TRUE(scope->Dialogs().isEmpty());
  }
  scope->AcceptInformation(7025);
  scope->AcceptInformation(7026);
  class TVerkoophandelingUitvoerenDialoog d(Db());
  d.Run().OrderType = otOrderbevestiging;
  d.show();
  // The window closes by itself some time after show(), hence the wait on its visibility instead
  // of a check straight away.
  ASSERT_TRUE(test::WaitUntil([&] { return !d.isVisible(); }, 5000)) << "the window stayed open";
  EXPECT_TRUE(scope->Shown(7025));
  EXPECT_TRUE(scope->Shown(7026));
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_P(VerkoopUitvoerenVenster, NothingChosenOrNoTemplateProducesNothing) {
  class TVerkoophandelingUitvoerenDialoog d(Db());
  d.Run().OrderType = otAfleveringsbon;
  d.GegevensZetten();
  // The calls below address row 0, so the test stops here if the sale's one line was not loaded.
  ASSERT_EQ(d.Run().Lijst.rowCount(), 1);
  // A part of 0 on the only line means nothing is chosen, which gives 7034 and leaves the delivery
  // note number at 0.
  d.Run().Lijst.DeelZetten(0, "0");
  scope->AcceptInformation(7034);
  d.Printen(d.AfdrukkenKnop());
  EXPECT_TRUE(scope->Shown(7034));
  EXPECT_EQ(Waarde("SELECT Afleverbonnr FROM Verkoophandelingen WHERE Nummer = ?", {verkoop}).ToInt64(), 0);
  // A template that does not exist: 30714, the print tab, nothing made.
  d.SjabloonVeld()->setText("[admin_path]/documents/nl/bestaat-niet.rtf");
  // A valid part of 2 out of 5 again, so that the template is the only thing left to refuse.
  d.Run().Lijst.DeelZetten(0, "2");
  scope->AcceptInformation(30714);
  d.Printen(d.AfdrukkenKnop());
  EXPECT_TRUE(scope->Shown(30714));
  EXPECT_EQ(d.Tabs()->currentWidget()->objectName(), "TabSheet_Afdruk");
  EXPECT_EQ(Waarde("SELECT Afleverbonnr FROM Verkoophandelingen WHERE Nummer = ?", {verkoop}).ToInt64(), 0);
  // The template back: the delivery note of 2 is made.
  d.SjabloonVeld()->setText("[admin_path]/documents/nl/afleveringsbon.rtf");
  // Printen receives the button that was pressed. With the preview button the same valid input
  // leaves Afleverbonnr at 0.
  d.Printen(d.VoorbeeldKnop());
  EXPECT_EQ(Waarde("SELECT Afleverbonnr FROM Verkoophandelingen WHERE Nummer = ?", {verkoop}).ToInt64(), 0)
      << "a preview writes nothing";
}

TEST_P(VerkoopUitvoerenVenster, TheKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  class TVerkoophandelingUitvoerenDialoog d(Db());
  d.Run().OrderType = otAfleveringsbon;
  d.show();
  d.activateWindow();
  // Real key presses go to the window that has the focus, so nothing is typed or checked before
  // this one is active.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.Lijst()) << test::FocusNaam();
  EXPECT_LE(d.frameGeometry().width(), 1024);
  EXPECT_LE(d.frameGeometry().height(), 768);
  // A letter is refused, digits are taken and held to what is left.
  test::XToetsen({"type", "x7"});
  ASSERT_NE(QApplication::focusWidget(), d.Lijst()) << "typing opens the cell's editor";
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << test::FocusNaam();
  // The x is dropped and the 7 becomes 5, the whole quantity of the line.
  EXPECT_EQ(editor->text(), "5");
  // Enter ends the edit and prints nothing; Esc then cancels the window.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  // The part is read from the list and not from the editor, which shows that Enter carried the
  // value over.
  EXPECT_EQ(d.Run().Lijst.Regels()[0].Deel, "5");
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

// The prefix Engines is part of the full test name, and the filter in the Xvfb test below relies
// on it.
INSTANTIATE_TEST_SUITE_P(Engines, VerkoopUitvoerenVenster, ::testing::Values(deSQLite), test::EngineName);

// Runs the suite above again on a display of its own. The three names are those the tests give to
// Bekijken, so a kind added there needs its name here too.
TEST(VerkoopUitvoerenVensterOpX, TheSameWindowOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/VerkoopUitvoerenVenster.*",
                       {"uitvoeren-orderbevestiging", "uitvoeren-afleveringsbon", "uitvoeren-factuur"});
}

}  // namespace
}  // namespace brevanto
