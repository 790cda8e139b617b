// The check-box and radio choice windows on the offscreen platform, driven
// through the scripted presenter and the keyboard: what each shows, what OK,
// Enter and Esc hand back, and lists that are empty or long.
#include "foundation/D_InputCheckboxes.h"
#include "foundation/U_FormRunner.h"
#include "support/core/U_ScriptedPresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Runs the windows without waits and gives each test a fresh presenter. TearDown is needed because
// the waits are shared by all users of the form runner and would otherwise stay at zero.
class InputChoice : public ::testing::Test {
 protected:
  void SetUp() override { FormRunnerWaits() = {0, 0}; }
  void TearDown() override { FormRunnerWaits() = {}; }
  test::TScriptedPresenterScope scope;
};

// The check-box and the radio function both open this one class, so the unchecked cast serves the
// handlers of both.
TInputCheckboxesDialoog& Keuze(QDialog& form) {
  return static_cast<TInputCheckboxesDialoog&>(form);
}

// A key typed where the window's focus is, as the keyboard would.
void Toets(QDialog& venster, int toets) {
  // The window remembers its focus widget even when it is not the active window. Without one the
  // key goes to the window itself.
  QWidget* doel = venster.focusWidget() ? venster.focusWidget() : &venster;
  QKeyEvent in(QEvent::KeyPress, toets, Qt::NoModifier, toets == Qt::Key_Space ? QStringLiteral(" ") : QString());
  QApplication::sendEvent(doel, &in);
  // A check box reacts to the space bar on release, so a press alone would change nothing. Enter
  // and Esc may already have closed the window by now; the release still goes to the same widget,
  // so the window must not be destroyed on closing.
  QKeyEvent uit(QEvent::KeyRelease, toets, Qt::NoModifier, toets == Qt::Key_Space ? QStringLiteral(" ") : QString());
  QApplication::sendEvent(doel, &uit);
}

// Only "A&ccepteren" is the default; no push button is an automatic one.
void AlleenAccepterenStandaard(TInputCheckboxesDialoog& d) {
  for (QPushButton* knop : d.findChildren<QPushButton*>()) {
    SCOPED_TRACE(knop->text().toStdString());
    // Qt makes push buttons in a dialog automatic defaults, and such a button takes over Enter as
    // soon as it has the focus. With that off, Enter keeps meaning accept.
    EXPECT_FALSE(knop->autoDefault());
    EXPECT_EQ(knop->isDefault(), knop == d.btnAccepteren);
  }
}

// The order matters: the windows hand back positions in this list, so the expected "1" and "3"
// stand for BTW-tarief and Adviesprijs.
const QStringList kVier = {"Verkoopprijs", "BTW-tarief", "Inkoopprijs", "Adviesprijs"};

}  // namespace

TEST_F(InputChoice, AllTickedAndAcceptedGivesEveryPositionInOrder) {
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = Keuze(form);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Kopiëren"));
    ASSERT_EQ(d.CheckItems.size(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(d.CheckItems.at(i)->text(), kVier.at(i));
      EXPECT_TRUE(d.CheckItems.at(i)->isChecked());
      EXPECT_TRUE(d.CheckItems.at(i)->isVisible());
    }
    EXPECT_FALSE(d.CheckBox1->isVisible()) << "no caption, no extra check box";
    EXPECT_FALSE(d.RadioGroup->isVisible());
    EXPECT_FALSE(d.cxLabel->isVisible());
    EXPECT_TRUE(d.btnAllesSelecteren->isVisible());
    EXPECT_EQ(d.btnAllesSelecteren->text(), QStringLiteral("Alles selecteren"));
    EXPECT_EQ(d.btnNietsSelecteren->text(), QStringLiteral("Niets selecteren"));
    EXPECT_EQ(d.btnAccepteren->text(), QStringLiteral("A&ccepteren"));
    // Two columns, filled down the left first.
    auto* grid = static_cast<QGridLayout*>(d.CheckGroup->layout());
    int rij = 0, kolom = 0, rs = 0, ks = 0;
    // Four options over two columns put 0 and 1 on the left, so option 2 has to open the right
    // column at row 0, column 1. Filling row by row would put it at row 1, column 0.
    grid->getItemPosition(grid->indexOf(d.CheckItems.at(2)), &rij, &kolom, &rs, &ks);
    EXPECT_EQ(rij, 0);
    EXPECT_EQ(kolom, 1);
    d.btnAccepteren->click();
  });
  // Starts with a foreign entry to prove that the list is replaced and not added to.
  QStringList gekozen = {"oud"};
  bool extra = true;
  EXPECT_TRUE(InputCheckboxes("Kopiëren", kVier, gekozen, true, QString(), extra));
  EXPECT_EQ(gekozen, QStringList({"0", "1", "2", "3"}));
  EXPECT_TRUE(extra) << "a hidden extra check box hands the caller's state back";
  EXPECT_EQ(InputCheckboxesDialoog, nullptr) << "freed after the call";
  EXPECT_EQ(scope->Forms(), QStringList({"InputCheckboxesDialoog"}));
}

TEST_F(InputChoice, TheKeyboardTicksAndEnterAcceptsWithTheExtraCheckBox) {
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = Keuze(form);
    AlleenAccepterenStandaard(d);
    EXPECT_EQ(d.focusWidget(), d.CheckItems.first()) << "the first option has the first focus";
    for (QCheckBox* item : d.CheckItems)
      EXPECT_FALSE(item->isChecked());
    ASSERT_TRUE(d.CheckBox1->isVisible());
    EXPECT_EQ(d.CheckBox1->text(), QStringLiteral("Facturen afdrukken"));
    EXPECT_FALSE(d.CheckBox1->isChecked());

    Toets(d, Qt::Key_Space);  // ticks the first
    // Both buttons change all the options at once, so the tick made by the space bar is gone
    // before the choice that counts is made.
    d.btnAllesSelecteren->click();
    EXPECT_TRUE(d.CheckItems.at(3)->isChecked());
    d.btnNietsSelecteren->click();
    EXPECT_FALSE(d.CheckItems.at(0)->isChecked());
    // Ticked as 3 and then 1, but handed back as "1", "3": the result follows the list, not the
    // order of ticking.
    d.CheckItems.at(3)->setFocus();
    Toets(d, Qt::Key_Space);
    d.CheckItems.at(1)->setFocus();
    Toets(d, Qt::Key_Space);
    d.CheckBox1->setFocus();
    Toets(d, Qt::Key_Space);
    // Enter on a check box presses the default button, not the box.
    d.CheckItems.at(0)->setFocus();
    // A check box doesn't handle Enter, so the key reaches the dialog, which clicks its default
    // button. Option 0 has the focus and must come out unticked.
    Toets(d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.CheckItems.at(0)->isChecked());
  });
  QStringList gekozen;
  bool afdrukken = false;
  EXPECT_TRUE(InputCheckboxes("Status", kVier, gekozen, false, "Facturen afdrukken", afdrukken));
  EXPECT_EQ(gekozen, QStringList({"1", "3"}));
  EXPECT_TRUE(afdrukken);
}

TEST_F(InputChoice, EscCancelsEmptyingTheSelectionAndKeepingTheExtraState) {
  // Esc and the cancel button have to give the same outcome: false, an emptied selection and the
  // extra state of before the call, although the box was cleared in the window. The input box with
  // format differs here, as it clears its check box on cancel.
  for (const bool escMetFocusInLijst : {true, false}) {
    scope->AnswerForm(2, [escMetFocusInLijst](QDialog& form) {
      auto& d = Keuze(form);
      d.btnNietsSelecteren->click();
      d.CheckBox1->setChecked(false);
      if (escMetFocusInLijst) {
        Toets(d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
      } else {
        d.btnAnnuleren->click();
      }
    });
    QStringList gekozen = {"7"};
    bool extra = true;
    EXPECT_FALSE(InputCheckboxes("Status", kVier, gekozen, true, "Extra", extra));
    EXPECT_TRUE(gekozen.isEmpty());
    EXPECT_TRUE(extra) << "cancel leaves the extra state as it was";
  }
}

TEST_F(InputChoice, NoOptionsOrTwoHundredStillMakeAUsableWindow) {
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = Keuze(form);
    EXPECT_TRUE(d.CheckItems.isEmpty());
    // With no option to take the first focus it goes to the accept button, so Enter works at once.
    // The call returns true with an empty selection, which a caller must not take for a cancel.
    EXPECT_EQ(d.focusWidget(), d.btnAccepteren);
    Toets(d, Qt::Key_Return);
  });
  QStringList gekozen = {"x"};
  bool extra = false;
  EXPECT_TRUE(InputCheckboxes("Leeg", {}, gekozen, true, QString(), extra));
  EXPECT_TRUE(gekozen.isEmpty());

  QStringList veel;
  for (int i = 0; i < 200; ++i)
    veel << QStringLiteral("Keuze %1").arg(i);
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = Keuze(form);
    ASSERT_EQ(d.CheckItems.size(), 200);
    // The list scrolls inside a window that fits the screen, the buttons in
    // view.
    const QRect scherm = d.screen()->availableGeometry();
    EXPECT_LE(d.height(), scherm.height());
    EXPECT_LE(d.width(), scherm.width());
    EXPECT_TRUE(d.btnAccepteren->isVisible());
    auto* scroller = d.findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    // The contents must be taller than the visible part, which shows that the list really scrolls
    // and was not squeezed to fit the window.
    EXPECT_GT(scroller->widget()->height(), scroller->viewport()->height());
    EXPECT_GE(scroller->viewport()->width(), scroller->widget()->sizeHint().width()) << "no column cut off";
    // Unticking only the last of the 200 leaves 199 positions, "0" to "198", so an option outside
    // the visible part counts as well.
    d.CheckItems.at(199)->setChecked(false);
    d.btnAccepteren->click();
  });
  EXPECT_TRUE(InputCheckboxes("Veel", veel, gekozen, true, QString(), extra));
  ASSERT_EQ(gekozen.size(), 199);
  EXPECT_EQ(gekozen.first(), QStringLiteral("0"));
  EXPECT_EQ(gekozen.last(), QStringLiteral("198"));
}

TEST_F(InputChoice, TheRadioChoiceStartsOnTheFirstAndHandsBackThePosition) {
  scope->AnswerForm(2, [](QDialog& form) {
    auto& d = Keuze(form);
    AlleenAccepterenStandaard(d);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Brevanto")) << "an empty caption";
    EXPECT_TRUE(d.cxLabel->isVisible());
    EXPECT_EQ(d.cxLabel->text(), QStringLiteral("Welke prijs?"));
    EXPECT_FALSE(d.btnAllesSelecteren->isVisible());
    EXPECT_FALSE(d.btnNietsSelecteren->isVisible());
    EXPECT_FALSE(d.CheckBox1->isVisible());
    EXPECT_FALSE(d.CheckGroup->isVisible());
    EXPECT_TRUE(d.RadioGroup->isVisible());
    ASSERT_EQ(d.RadioItems.size(), 4);
    EXPECT_TRUE(d.RadioItems.first()->isChecked());
    EXPECT_EQ(d.focusWidget(), d.RadioItems.first());
    // Focus and space choose the third option, and the first has to lose its mark by itself.
    d.RadioItems.at(2)->setFocus();
    Toets(d, Qt::Key_Space);
    EXPECT_TRUE(d.RadioItems.at(2)->isChecked());
    EXPECT_FALSE(d.RadioItems.first()->isChecked()) << "exactly one";
    // This is the Enter of the number pad, a different key code from the Return used for the check
    // boxes; both have to accept.
    Toets(d, Qt::Key_Enter);
    EXPECT_FALSE(d.isVisible());
  });
  // An impossible start value: the window still opens on the first option, so the position passed
  // in does not choose the start.
  int index = 99;
  EXPECT_TRUE(InputRadioGroup(QString(), "Welke prijs?", kVier, index));
  EXPECT_EQ(index, 2);

  scope->AnswerForm(2, [](QDialog& form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Prijs"));
    Toets(form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
  });
  EXPECT_FALSE(InputRadioGroup("Prijs", QString(), kVier, index));
  // Cancel replaces the earlier 2 with -1, so the old choice does not survive.
  EXPECT_EQ(index, -1);

  // Without options OK still counts as accepted, with nothing chosen.
  scope->AnswerForm(2, [](QDialog& form) {
    EXPECT_TRUE(Keuze(form).RadioItems.isEmpty());
    Keuze(form).btnAccepteren->click();
  });
  index = 5;
  // Accepted and yet -1: a caller has to check the position as well as the return value before
  // using it as an index.
  EXPECT_TRUE(InputRadioGroup("Prijs", QString(), {}, index));
  EXPECT_EQ(index, -1);
}
