/*
 * Scripts the answer to the next deletion dialog by clicking the button with the matching object
 * name.
 */
#include "support/core/U_TestVerwijderen.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

namespace brevanto::test {

void VerwijderVraagBeantwoorden(TScriptedPresenter& presenter, bool ja, std::function<void(QDialog&)> look) {
  const QString knop = ja ? QStringLiteral("Button2") : QStringLiteral("Button1");
  presenter.AnswerForm(QDialog::Rejected, [knop, look](QDialog& dialoog) {
    // Before the click, which may close the dialog.
    if (look)
      look(dialoog);
    auto* button = dialoog.findChild<QPushButton*>(knop);
    if (button == nullptr) {
      // Without the button the test fails and nothing is pressed.
      ADD_FAILURE() << "no button " << knop.toStdString() << " on " << dialoog.objectName().toStdString();
      return;
    }
    button->click();
  });
}

}  // namespace brevanto::test
