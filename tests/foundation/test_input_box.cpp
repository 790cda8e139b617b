// The one-value input window on the offscreen platform, driven through the
// scripted presenter: what each kind shows, what OK and cancel return, and
// values that do not fit the kind.
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_FormRunner.h"
#include "support/core/U_ScriptedPresenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Gives each test its own presenter, so the forms and sounds counted are those of that test.
// Handlers are queued first and run while the input call has its window open; the results can be
// read once that call returns.
class InputBox : public ::testing::Test {
 protected:
  // FormRunnerWaits hands out a reference to a setting that outlives the test. Zero waits keep the
  // tests quick, and TearDown assigns the default value again so that later tests are not
  // affected.
  void SetUp() override { FormRunnerWaits() = {0, 0}; }
  void TearDown() override { FormRunnerWaits() = {}; }
  test::TScriptedPresenterScope scope;
};

// The cast is unchecked, so use it only in handlers for windows opened by the InputBoxWithFormat
// functions.
TInputBoxWithFormatDialoog& Box(QDialog& form) {
  return static_cast<TInputBoxWithFormatDialoog&>(form);
}

}  // namespace

TEST_F(InputBox, OkReturnsTheTypedTextAndShowsOnlyTheFieldOfTheKind) {
  scope->AnswerForm(2, [](QDialog& form) {
    auto& box = Box(form);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Naam"));
    EXPECT_TRUE(box.MaskEdit->isVisible());
    EXPECT_FALSE(box.Memo->isVisible());
    EXPECT_FALSE(box.DateEdit->isVisible());
    EXPECT_FALSE(box.Edit2->isVisible());
    EXPECT_FALSE(box.CheckBox->isVisible());
    EXPECT_FALSE(box.lblInformatie->isVisible()) << "no information text";
    EXPECT_EQ(box.MaskEdit->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(box.MaskEdit->text(), QStringLiteral("oud"));
    // The handler edits and closes the window as a user would. The cancel tests queue the same 2
    // without clicking anything, so the accepted text here comes from the click and not from the
    // queued number.
    box.MaskEdit->setText(QStringLiteral("nieuw.naam@winkel"));
    box.btnAccepteren->click();
  });
  QString result;
  // The text comes back twice, as the return value and through result, and both must be the same.
  const QString terug =
      InputBoxWithFormatShort("Naam", QString(), "Naam", "oud", ifLoginName, false, false, QString(), result);
  EXPECT_EQ(result, QStringLiteral("nieuw.naam@winkel"));
  EXPECT_EQ(terug, result);
  EXPECT_EQ(InputBoxWithFormatDialoog, nullptr) << "freed after the call";
  EXPECT_EQ(scope->Forms(), QStringList({"InputBoxWithFormatDialoog"}));
}

TEST_F(InputBox, CancelKeepsTheInitialValueOnlyWhenAsked) {
  // The typed "weg" is lost in both rounds. With the flag the initial "begin" comes back, without
  // it an empty text; "vooraf" is overwritten either way, so a caller can't count on its old value
  // surviving a cancel.
  for (const bool bewaren : {true, false}) {
    scope->AnswerForm(2, [](QDialog& form) { Box(form).MaskEdit->setText("weg"); });
    QString result = "vooraf";
    InputBoxWithFormatShort("T", QString(), "L", "begin", ifAnyText, false, bewaren, QString(), result);
    EXPECT_EQ(result, bewaren ? QStringLiteral("begin") : QString());
  }
}

TEST_F(InputBox, AValueThatDoesNotFitTheKindKeepsTheWindowOpen) {
  // Each wrong value misses its kind by a small margin: one digit among letters, a hyphen, a
  // space, or a mail domain without a dot. The good value then has to pass in the same window.
  const struct {
    quint8 kind;
    QString fout, goed;
  } gevallen[] = {
      {ifLetters, "abc1", "abc"},
      {ifDigits, "12a", "123"},
      {ifLettersAndDigits, "ab-1", "ab1"},
      {ifEmail, "jan@winkel", "jan@winkel.nl"},
      {ifLoginName, "jan piet", "jan.piet"},
  };
  for (const auto& g : gevallen) {
    // g is captured by reference, which holds because the handler runs inside the
    // InputBoxWithFormatShort call of the same round.
    scope->AnswerForm(1, [&g](QDialog& form) {
      auto& box = Box(form);
      box.MaskEdit->setText(g.fout);
      box.btnAccepteren->click();
      EXPECT_TRUE(box.isVisible()) << g.fout.toStdString();
      box.MaskEdit->setText(g.goed);
      box.btnAccepteren->click();
      EXPECT_FALSE(box.isVisible()) << g.goed.toStdString();
    });
    QString result;
    InputBoxWithFormatShort("T", QString(), "L", QString(), g.kind, false, false, QString(), result);
    EXPECT_EQ(result, g.goed);
  }
  // Five cases give five sounds, one for each wrong value; the accepted values make none.
  EXPECT_EQ(scope->Sounds().size(), std::size(gevallen)) << "each refusal beeps";

  // No value at all is not a wrong value: the caller decides what empty means.
  scope->AnswerForm(2, [](QDialog& form) {
    Box(form).MaskEdit->clear();
    Box(form).btnAccepteren->click();
  });
  QString result = "x";
  // The flag that keeps the initial value is on, yet the result is empty: it works on cancel only,
  // and an accepted empty field is not replaced by "oud".
  InputBoxWithFormatShort("T", QString(), "L", "oud", ifLoginName, false, true, QString(), result);
  EXPECT_EQ(result, QString());
}

TEST_F(InputBox, LinesTravelJoinedBySeparatorAndAKindAboveNineIsFreeText) {
  scope->AnswerForm(2, [](QDialog& form) {
    auto& box = Box(form);
    EXPECT_TRUE(box.Memo->isVisible());
    EXPECT_EQ(box.Memo->toPlainText(), QStringLiteral("regel een\nregel twee"));
    box.btnAccepteren->click();
  });
  QString result;
  // The separator becomes a line break in the memo and the line breaks become separators again in
  // the result, so an unchanged text returns exactly as it was passed.
  InputBoxWithFormatShort("T", QString(), "L", "regel een~@@~regel twee", ifLines, false, false, QString(), result);
  EXPECT_EQ(result, QStringLiteral("regel een~@@~regel twee"));

  scope->AnswerForm(2, [](QDialog& form) {
    auto& box = Box(form);
    EXPECT_TRUE(box.MaskEdit->isVisible());
    EXPECT_EQ(box.MaskEdit->echoMode(), QLineEdit::Password);
    box.MaskEdit->setText("vrij 1 & 2");
    box.btnAccepteren->click();
  });
  // Kind 12 puts no demand on the text, so spaces and the ampersand pass. The true behind it is
  // what turns the field into a password field.
  InputBoxWithFormatShort("T", QString(), "L", QString(), 12, true, false, QString(), result);
  EXPECT_EQ(result, QStringLiteral("vrij 1 & 2"));
}

TEST_F(InputBox, AChoiceComesFromTheSortedListAndTheFullFormFillsItsExtras) {
  scope->AnswerForm(2, [](QDialog& form) {
    auto& box = Box(form);
    EXPECT_TRUE(box.ComboBox->isVisible());
    // The list was passed as Zuurstok, Appel, Peer, so Appel in first place shows the sorting, and
    // Peer as the current text shows that the initial value is selected and not the first entry. A
    // failed ASSERT leaves only this handler, not the test.
    ASSERT_EQ(box.ComboBox->count(), 3);
    EXPECT_EQ(box.ComboBox->itemText(0), QStringLiteral("Appel"));
    EXPECT_EQ(box.ComboBox->currentText(), QStringLiteral("Peer"));
    EXPECT_TRUE(box.lblInformatie->isVisible());
    EXPECT_TRUE(box.Edit2->isVisible());
    EXPECT_EQ(box.Edit2->text(), QStringLiteral("tweede"));
    auto* layout = box.findChild<QFormLayout*>();
    ASSERT_NE(layout, nullptr);
    // The captions are passed without a colon; the window adds it.
    EXPECT_EQ(static_cast<QLabel*>(layout->labelForField(box.ComboBox))->text(), QStringLiteral("Fruit:"));
    EXPECT_EQ(static_cast<QLabel*>(layout->labelForField(box.Edit2))->text(), QStringLiteral("Opmerking:"));
    EXPECT_TRUE(box.CheckBox->isVisible());
    EXPECT_TRUE(box.CheckBox->isChecked());
    box.ComboBox->setCurrentText("Zuurstok");
    box.Edit2->setText("anders");
    box.CheckBox->setChecked(false);
    box.btnAccepteren->click();
  });
  // The second value and the check box go in and out through the same variables, so they need
  // their starting values before the call and are set again before the next one.
  QString tweede = "tweede";
  bool aangevinkt = true;
  QString result;
  InputBoxWithFormat("T", "Kies een vrucht", "Fruit", "Peer", ifChoice, false, false, "Zuurstok~@@~Appel~@@~Peer",
                     "Opmerking", tweede, "Onthouden", aangevinkt, result);
  EXPECT_EQ(result, QStringLiteral("Zuurstok"));
  EXPECT_EQ(tweede, QStringLiteral("anders"));
  EXPECT_FALSE(aangevinkt);

  // Cancel empties the second value and clears the check box.
  scope->AnswerForm(2);
  tweede = "tweede";
  aangevinkt = true;
  // The keep flag covers only the main value: Peer returns, but the second value and the tick are
  // lost even though they were filled in beforehand.
  InputBoxWithFormat("T", QString(), "Fruit", "Peer", ifChoice, false, true, "Appel~@@~Peer", "Opmerking", tweede,
                     "Onthouden", aangevinkt, result);
  EXPECT_EQ(result, QStringLiteral("Peer"));
  EXPECT_EQ(tweede, QString());
  EXPECT_FALSE(aangevinkt);
}

TEST_F(InputBox, ADateIsShownInItsEditorAndReturnedAsShown) {
  const QDate datum(2024, 3, 9);
  const QString tekst = datum.toString(Qt::ISODate);
  scope->AnswerForm(2, [datum](QDialog& form) {
    auto& box = Box(form);
    EXPECT_TRUE(box.DateEdit->isVisible());
    EXPECT_EQ(box.DateEdit->date(), datum);
    box.DateEdit->setDate(datum.addDays(1));
    box.btnAccepteren->click();
  });
  QString result;
  // The date goes in as ISO text and comes back in the user's short notation, so the two can't be
  // compared as strings.
  InputBoxWithFormatShort("T", QString(), "Datum", tekst, ifDate, false, false, QString(), result);
  QString formaat = QLocale().dateFormat(QLocale::ShortFormat);
  // Many short formats have a two-digit year, which toDate would read as 1924 instead of 2024. The
  // check comes first because replacing inside "yyyy" would double it to eight letters.
  if (!formaat.contains("yyyy"))
    formaat.replace("yy", "yyyy");
  EXPECT_EQ(QLocale().toDate(result, formaat), datum.addDays(1)) << result.toStdString();
}

TEST_F(InputBox, AnAmountIsTypedInTheAmountFieldInTheUsersNotation) {
  // The default locale holds for the whole process and is set before the window is made, so that
  // the comma counts as the decimal sign.
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  scope->AnswerForm(2, [](QDialog& form) {
    auto& box = Box(form);
    EXPECT_TRUE(box.DoubleEdit->isVisible());
    EXPECT_FALSE(box.MaskEdit->isVisible());
    EXPECT_EQ(box.DoubleEdit->text(), QStringLiteral("1,5"));
    box.DoubleEdit->setText("12,5x");
    box.btnAccepteren->click();
    EXPECT_TRUE(box.isVisible()) << "not an amount";
    box.DoubleEdit->setText("12,75");
    box.btnAccepteren->click();
  });
  QString result;
  InputBoxWithFormatShort("T", QString(), "Bedrag", "1,5", ifAmount, false, false, QString(), result);
  // Set before the check, so the Dutch notation does not reach later tests. The result is text and
  // keeps its comma regardless.
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(result, QStringLiteral("12,75"));
}
