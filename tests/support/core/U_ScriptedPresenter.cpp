#include "support/core/U_ScriptedPresenter.h"

#include <gtest/gtest.h>

namespace brevanto::test {

rMessageDialogAnswer TScriptedPresenter::ShowMessageDialog(const rMessageDialogRequest& request) {
  dialogs_ << request;
  if (answers_.isEmpty()) {
    ADD_FAILURE() << "unscripted dialog: " << request.instruction.toStdString() << " / "
                  << request.content.toStdString();
    return {};
  }
  return answers_.takeFirst();
}

void TScriptedPresenter::PlaySound(tSystemSound sound) {
  sounds_ << sound;
}

void TScriptedPresenter::Answer(const rMessageDialogAnswer& answer) {
  answers_ << answer;
}

void TScriptedPresenter::AnswerButton(int button, bool checked) {
  Answer({button, -1, checked});
}

void TScriptedPresenter::AnswerRadio(int button, int radio, bool checked) {
  Answer({button, radio, checked});
}

void TScriptedPresenter::Clear() {
  dialogs_.clear();
  sounds_.clear();
  answers_.clear();
}

TScriptedPresenterScope::TScriptedPresenterScope() {
  auto presenter = std::make_unique<TScriptedPresenter>();
  presenter_ = presenter.get();
  previous_ = InstallPresenter(std::move(presenter));
}

TScriptedPresenterScope::~TScriptedPresenterScope() {
  EXPECT_EQ(presenter_->PendingAnswers(), 0) << "scripted answers left unused";
  InstallPresenter(std::move(previous_));
}

}  // namespace brevanto::test
