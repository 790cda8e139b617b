// The number and text entry windows of the till as a cashier meets them:
// first focus, Enter on the default "A&ccepteren", Esc, the number pad that
// types into the display without taking the focus, each at its minimum size
// (offscreen, and on Xvfb with openbox with real key presses), and how a
// typed number is read on a comma and on a dot workstation.
#include "foundation/D_GetalIngeven.h"
#include "foundation/D_TekstIngeven.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_NummerPad.h"
#include "platform/ui/U_IntegerEdit.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include "support/U_TestToetsen.h"

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Sets the default locale for one scope. It must exist before the window is made, because QLocale
// objects made earlier keep the old default. The end restores the C locale and not the previous
// one, so two of these must not be nested.
struct TLocale {
  explicit TLocale(const QLocale& l) { QLocale::setDefault(l); }
  ~TLocale() { QLocale::setDefault(QLocale::c()); }
};

// QApplication::focusWidget() only answers for the active window, so tests call this before
// looking at the focus. A failed ASSERT leaves this helper only; the calling test goes on.
void Actief(QWidget& venster) {
  venster.show();
  venster.activateWindow();
  QApplication::setActiveWindow(&venster);
  ASSERT_TRUE(test::WaitUntil([&] { return venster.isActiveWindow(); }));
}

TEST(InvoerVensters, TheNumberWindowStartsInItsDisplayAndTakesEnterAndEsc) {
  TLocale nl(QLocale(QLocale::Dutch, QLocale::Netherlands));
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "Esc");
    TGetalIngeven_Dialoog d;
    d.Voorbereiden("Aantal", "2");
    EXPECT_EQ(d.windowTitle(), "Aantal");
    EXPECT_EQ(d.btnAccepteren->text(), "A&ccepteren");
    EXPECT_EQ(d.btnAnnuleren->text(), "A&nnuleren");
    EXPECT_TRUE(d.btnAccepteren->isDefault());
    Actief(d);
    EXPECT_EQ(QApplication::focusWidget(), d.dxCalcDisplay1) << test::FocusNaam();
    EXPECT_EQ(d.dxCalcDisplay1->selectedText(), "2") << "typing replaces the old value";
    test::Typen(QApplication::focusWidget(), "0,5");
    // The pad types into the display and leaves the focus there.
    d.NummerPad->Knop(QLatin1Char('7'))->click();
    d.NummerPad->Knop(QLatin1Char('<'))->click();
    d.NummerPad->Knop(QLatin1Char('0'))->click();
    // Typing replaces the selected 2 with 0,5; then 7 gives 0,57, the < key takes the 7 away
    // again, and 0 gives 0,50. The trailing zero stays, as the display holds text and not a
    // number.
    EXPECT_EQ(d.dxCalcDisplay1->text(), "0,50");
    EXPECT_EQ(QApplication::focusWidget(), d.dxCalcDisplay1);
    test::Toets(QApplication::focusWidget(), enter ? Qt::Key_Return : Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), enter ? QDialog::Accepted : QDialog::Rejected);
  }
}

TEST(InvoerVensters, TheTextWindowStartsInEdit1AndTakesEnterAndEsc) {
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "Esc");
    TTekstIngeven_Dialoog d;
    d.Voorbereiden("Extra", "oud");
    EXPECT_EQ(d.windowTitle(), "Extra");
    EXPECT_EQ(d.Edit1->objectName(), "Edit1");
    EXPECT_TRUE(d.btnAccepteren->isDefault());
    // The window is not shown yet, so isVisible would be false for every field. isVisibleTo asks
    // whether the field would appear once the window does.
    EXPECT_FALSE(d.lblInformatie->isVisibleTo(&d)) << "no information line";
    EXPECT_FALSE(d.Edit2->isVisibleTo(&d)) << "no second field";
    Actief(d);
    EXPECT_EQ(QApplication::focusWidget(), d.Edit1) << test::FocusNaam();
    // End drops any selection and puts the cursor behind the old text, so that typing adds to it
    // instead of replacing it.
    test::Toets(d.Edit1, Qt::Key_End);
    test::Typen(d.Edit1, " en nieuw");
    test::Toets(d.Edit1, enter ? Qt::Key_Return : Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), enter ? QDialog::Accepted : QDialog::Rejected);
    // Holds after Esc as well: cancelling does not put the old text back, so a caller has to look
    // at the result before using the field.
    EXPECT_EQ(d.Edit1->text(), "oud en nieuw");
  }
}

TEST(InvoerVensters, BothAtTheirMinimumSize) {
  TLocale nl(QLocale(QLocale::Dutch, QLocale::Netherlands));
  TGetalIngeven_Dialoog g;
  g.Voorbereiden("Prijs", "1.234,50");
  test::Bekijken(g, "getal-ingeven");
  TTekstIngeven_Dialoog t;
  t.Voorbereiden("Extra", "Zonder ui");
  test::Bekijken(t, "tekst-ingeven");
}

TEST(InvoerVensters, ATypedNumberIsReadExactlyInTheUsersFormat) {
  // The value 9 is the fallback given to the reader, so it comes back whenever the text is no
  // number or too large. On a comma workstation 1.5 still reads as one and a half, because the
  // point is not followed by three digits, but on a dot workstation 1,5 is refused. The largest
  // accepted value here is 999999999999.9999; from 1000000000000 on, in either sign, it is too
  // large.
  const struct {
    bool komma;  // the workstation's decimal separator is ","
    const char* tekst;
    tGetalLezing lezing;
    const char* waarde;
  } gevallen[] = {
      {true, "0,5", glGetal, "0.5"},          {true, "121,005", glGetal, "121.005"},
      {true, "1.234,50", glGetal, "1234.5"},  {true, "1.5", glGetal, "1.5"},
      {true, "-1", glGetal, "-1"},            {true, " 7 ", glGetal, "7"},
      {true, ",5", glGetal, "0.5"},           {true, "abc", glGeenGetal, "9"},
      {true, "", glGeenGetal, "9"},           {true, "1e3", glGeenGetal, "9"},
      {true, "12,3,4", glGeenGetal, "9"},     {true, "1.23,4", glGeenGetal, "9"},
      {true, ",", glGeenGetal, "9"},          {true, "-", glGeenGetal, "9"},
      {true, "999999999999,9999", glGetal, "999999999999.9999"},
      {true, "1000000000000", glTeGroot, "9"}, {true, "-1000000000000", glTeGroot, "9"},
      {true, "1000000000000000000000000000000", glTeGroot, "9"},
      {false, "1,234.5", glGetal, "1234.5"},  {false, "1.5", glGetal, "1.5"},
      {false, "1,5", glGeenGetal, "9"},       {false, "121.005", glGetal, "121.005"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(std::string(g.komma ? "comma: " : "dot: ") + g.tekst);
    // The reader is given no locale, so the default set here decides which separator counts as the
    // decimal one.
    TLocale l(g.komma ? QLocale(QLocale::Dutch, QLocale::Netherlands) : QLocale(QLocale::English, QLocale::UnitedStates));
    Currency waarde;
    EXPECT_EQ(GetalIngevenLezen(QString::fromLatin1(g.tekst), Currency::FromInteger(9), waarde), g.lezing);
    EXPECT_EQ(waarde, Currency::FromText(QString::fromLatin1(g.waarde)));
  }
}

TEST(InvoerVensters, TheKeyboardOnARealDisplay) {
  // Skipped offscreen; the last test repeats this suite on Xvfb, where this body does run.
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TLocale nl(QLocale(QLocale::Dutch, QLocale::Netherlands));
  TGetalIngeven_Dialoog d;
  d.Voorbereiden("Aantal", "3");
  Actief(d);
  // The window manager hands the window the X focus a moment after Qt
  // calls it active; keys sent before then go nowhere.
  Delay(500, true);
  // These keys go to whatever holds the X focus and not to a given widget, so they also prove that
  // the display had it.
  test::XToetsen({"type", "12,5"});
  EXPECT_EQ(d.dxCalcDisplay1->text(), "12,5");
  test::XToetsen({"key", "Return"});
  EXPECT_EQ(d.result(), QDialog::Accepted);
  TTekstIngeven_Dialoog t;
  t.Voorbereiden("Extra", QString());
  Actief(t);
  Delay(500, true);
  test::XToetsen({"type", "Zonder ui"});
  test::XToetsen({"key", "Escape"});
  EXPECT_EQ(t.result(), QDialog::Rejected);
  EXPECT_FALSE(t.isVisible());
}

TEST(InvoerVenstersOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The filter has a dot right after InvoerVensters, so it does not match this test's own suite,
  // InvoerVenstersOpX, and the repeat cannot start itself again. The two names are those given to
  // Bekijken above.
  test::OpXvfbHerhalen("InvoerVensters.*", {"getal-ingeven", "tekst-ingeven"});
}

}  // namespace
}  // namespace brevanto
