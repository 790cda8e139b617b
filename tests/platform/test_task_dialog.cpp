/*
 * Tests the message dialog in two ways: its text conversion and link rule as plain functions, and
 * the real window through the presenter. ShowMessageDialog returns only when the dialog closes, so
 * each window test first queues its actions with WhenShown and then makes the call; the actions
 * run inside the dialog. They find the widgets by object names that end in the request's ids, such
 * as Button101.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/ui/U_TaskDialog.h"
#include "platform/ui/U_WidgetPresenter.h"

using namespace brevanto;

namespace {
// A request with every part filled in. Buttons carry their own ids, but radio buttons are numbered
// from 200 in list order, so defaultRadio 201 is "Twee".
rMessageDialogRequest Question() {
  rMessageDialogRequest request;
  request.title = QStringLiteral("Brevanto");
  request.icon = tDialogIcon::diQuestion;
  request.instruction = QStringLiteral("Artikel <b>verwijderen</b>?");
  request.content = QStringLiteral("Regel 1\rRegel 2 <a href=\"https://example.org/?a=1&b=2\">meer</a>");
  request.buttons = {{100, QStringLiteral("&Ja")}, {101, QStringLiteral("&Nee")}};
  request.defaultButton = 101;
  request.radioButtons = {QStringLiteral("Een"), QStringLiteral("Twee")};
  request.defaultRadio = 201;
  request.checkBoxText = QStringLiteral("Melding in het vervolg niet meer tonen");
  request.footer = QStringLiteral("Msg 30810");
  request.footerIcon = tDialogIcon::diInformation;
  return request;
}

// Acts on the modal window once it is up.
void WhenShown(std::function<void(QWidget*)> act) {
  // A zero timer fires only when an event loop runs, and the next one to run is the dialog's own.
  // act is copied into the timer, as WhenShown returns long before that.
  QTimer::singleShot(0, [act] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    act(modal);
  });
}
}  // namespace

TEST(TaskDialog, DisplayTextEscapesMarkupButKeepsLinksAndBreaks) {
  // The pair \r\n must become one break, not two, while a lone \r or \n also gives one.
  EXPECT_EQ(TTaskDialog::ToDisplayHtml(QStringLiteral("a <b> & c\r\nd\re\nf")),
            QStringLiteral("a &lt;b&gt; &amp; c<br>d<br>e<br>f"));
  // A link is rebuilt rather than copied: tag and attribute come out in lower case and single
  // quotes become double.
  EXPECT_EQ(TTaskDialog::ToDisplayHtml(QStringLiteral("zie <A HREF='https://x.nl/'>hier</A>.")),
            QStringLiteral("zie <a href=\"https://x.nl/\">hier</a>."));
  EXPECT_TRUE(TTaskDialog::IsOpenableLink(QStringLiteral("https://x.nl")));
  EXPECT_TRUE(TTaskDialog::IsOpenableLink(QStringLiteral("mailto:a@b.nl")));
  EXPECT_FALSE(TTaskDialog::IsOpenableLink(QStringLiteral("file:///etc/passwd")));
  EXPECT_FALSE(TTaskDialog::IsOpenableLink(QStringLiteral("/usr/bin/xterm")));
}

TEST(TaskDialog, TheRealWindowShowsTheRequestAndReturnsThePressedButton) {
  TWidgetPresenter presenter;
  QString footer;
  bool defaultIsNo = false;
  // Capturing by reference works because the lambda runs during ShowMessageDialog, while these
  // locals exist. The click on Button101 comes last, since it closes the dialog.
  WhenShown([&](QWidget* dialog) {
    footer = dialog->findChild<QLabel*>(QStringLiteral("Footer"))->text();
    defaultIsNo = dialog->focusWidget() == dialog->findChild<QAbstractButton*>(QStringLiteral("Button101"));
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("Radio201"))->isChecked());
    dialog->findChild<QRadioButton*>(QStringLiteral("Radio200"))->click();
    dialog->findChild<QCheckBox*>(QStringLiteral("CheckBox"))->click();
    dialog->findChild<QAbstractButton*>(QStringLiteral("Button101"))->click();
  });
  const rMessageDialogAnswer answer = presenter.ShowMessageDialog(Question());
  EXPECT_EQ(answer.button, 101);
  EXPECT_EQ(answer.radio, 200);
  EXPECT_TRUE(answer.checked);
  EXPECT_EQ(footer, QStringLiteral("Msg 30810"));
  EXPECT_TRUE(defaultIsNo);
}

TEST(TaskDialog, ClosingWithoutAButtonAnswersNoButton) {
  TWidgetPresenter presenter;
  rMessageDialogRequest request = Question();
  request.commandLinks = true;
  request.radioButtons.clear();
  WhenShown([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
  const rMessageDialogAnswer answer = presenter.ShowMessageDialog(request);
  EXPECT_EQ(answer.button, kDialogClosedWithoutButton);
  // With the radio list cleared there is nothing to choose, so the answer is -1 although the
  // request still names 201 as default.
  EXPECT_EQ(answer.radio, -1);
  EXPECT_FALSE(answer.checked);
}
