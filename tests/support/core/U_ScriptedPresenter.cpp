/*
 * Stands in for the user: it records each message, sound, form, file and colour dialog, and
 * answers from queues that a test fills beforehand. Answers are taken in the order they were
 * added, with a separate queue for each kind of dialog. A dialog without a scripted answer fails
 * the test and returns a default instead of blocking. TScriptedPresenterScope installs a presenter
 * for its lifetime and puts the previous one back.
 */
#include "support/core/U_ScriptedPresenter.h"

#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace brevanto::test {

rMessageDialogAnswer TScriptedPresenter::ShowMessageDialog(const rMessageDialogRequest& request) {
  dialogs_ << request;
  // Accepted messages get their first button without using up a scripted answer. The "Msg " in
  // front keeps numbers apart: 12 matches a footer ending in "Msg 12" but not one ending in "Msg
  // 112".
  for (int number : std::as_const(accepted_))
    if (request.footer.endsWith(QStringLiteral("Msg ") + QString::number(number)) && !request.buttons.isEmpty()) {
      rMessageDialogAnswer answer;
      answer.button = request.buttons.first().id;
      return answer;
    }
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

int TScriptedPresenter::ShowModalForm(QDialog& form) {
  forms_ << form.objectName();
  if (formAnswers_.isEmpty()) {
    ADD_FAILURE() << "unscripted form: " << form.objectName().toStdString();
    return 0;
  }
  const rFormAnswer answer = formAnswers_.takeFirst();
  // The action or the form itself may delete the dialog; the guarded pointer then becomes null
  // instead of dangling.
  QPointer<QDialog> guarded(&form);
  if (answer.itself) {
    // The timer lives on the stack, so it is gone once exec() returns and cannot fire for a form
    // that answered in time.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &form, [guarded] {
      ADD_FAILURE() << "the form did not answer by itself";
      if (guarded)
        guarded->done(0);
    });
    limit.start(answer.limitMs);
    return form.exec();
  }
  // The form runs its real modal loop; the script acts once it is shown.
  // A form whose show pumps messages (a busy cursor) would run the script
  // in the middle of its show, before that loop runs: then the script waits
  // for the loop, else the close would come before the loop and never end it.
  const int niveau = QThread::currentThread()->loopLevel();
  auto klaar = std::make_shared<bool>(false);
  struct rScript {
    QPointer<QDialog> form;
    rFormAnswer answer;
    int niveau;
    std::shared_ptr<bool> klaar;
    void operator()() const {
      if (!form || *klaar)
        return;
      if (QThread::currentThread()->loopLevel() <= niveau) {
        // Posts a copy of the script for the next turn of the event loop. With the form as
        // context, the call is dropped when the form is destroyed.
        QTimer::singleShot(0, form.data(), *this);
        return;
      }
      if (answer.action)
        answer.action(*form);
      // The action may have closed or deleted the form already; calling done() then would
      // overwrite its result or touch a dead object.
      if (form && form->isVisible())
        form->done(answer.result);
    }
  };
  // The shared flag is set once exec() returns, so a copy still waiting does nothing if the form
  // closed before the script had its turn.
  QTimer::singleShot(0, &form, rScript{guarded, answer, niveau, klaar});
  const int result = form.exec();
  *klaar = true;
  return result;
}

rFileDialogAnswer TScriptedPresenter::ShowFileDialog(const rFileDialogRequest& request) {
  fileDialogs_ << request;
  if (fileAnswers_.isEmpty()) {
    ADD_FAILURE() << "unscripted file dialog: " << request.title.toStdString();
    return {};
  }
  return fileAnswers_.takeFirst();
}

rColorDialogAnswer TScriptedPresenter::ShowColorDialog(const rColorDialogRequest& request) {
  colorDialogs_ << request;
  if (colorAnswers_.isEmpty()) {
    ADD_FAILURE() << "unscripted colour dialog: " << request.title.toStdString();
    return {};
  }
  return colorAnswers_.takeFirst();
}

QStringList TScriptedPresenter::MessageNumbers() const {
  QStringList numbers;
  // The last word of the footer is the number: a footer ending in "Msg 12" gives "12".
  for (const auto& d : dialogs_)
    numbers << d.footer.section(QLatin1Char(' '), -1);
  return numbers;
}

void TScriptedPresenter::AnswerForm(int result, std::function<void(QDialog&)> action) {
  formAnswers_ << rFormAnswer{result, std::move(action)};
}

void TScriptedPresenter::LetFormAnswer(int limitMs) {
  // The result 0 and the empty action go unused here, since the form runs on its own until it
  // closes or limitMs has passed.
  formAnswers_ << rFormAnswer{0, {}, true, limitMs};
}

void TScriptedPresenter::AnswerFileDialog(const QStringList& paths) {
  fileAnswers_ << rFileDialogAnswer{true, paths};
}

void TScriptedPresenter::CancelFileDialog() {
  fileAnswers_ << rFileDialogAnswer{};
}

void TScriptedPresenter::AnswerColorDialog(const QColor& color) {
  colorAnswers_ << rColorDialogAnswer{true, color};
}

void TScriptedPresenter::CancelColorDialog() {
  colorAnswers_ << rColorDialogAnswer{};
}

void TScriptedPresenter::Answer(const rMessageDialogAnswer& answer) {
  answers_ << answer;
}

void TScriptedPresenter::AnswerButton(int button, bool checked) {
  // The -1 stands where AnswerRadio passes its radio button, so no radio button is chosen.
  Answer({button, -1, checked});
}

void TScriptedPresenter::AnswerRadio(int button, int radio, bool checked) {
  Answer({button, radio, checked});
}

void TScriptedPresenter::Clear() {
  dialogs_.clear();
  sounds_.clear();
  answers_.clear();
  forms_.clear();
  formAnswers_.clear();
  fileDialogs_.clear();
  fileAnswers_.clear();
  colorDialogs_.clear();
  colorAnswers_.clear();
}

TScriptedPresenterScope::TScriptedPresenterScope() {
  auto presenter = std::make_unique<TScriptedPresenter>();
  // The plain pointer is taken before ownership moves to InstallPresenter, as the unique_ptr is
  // empty afterwards.
  presenter_ = presenter.get();
  previous_ = InstallPresenter(std::move(presenter));
}

TScriptedPresenterScope::~TScriptedPresenterScope() {
  // Checked while the presenter is still installed, because putting the previous one back ends its
  // use. An answer left over means an expected dialog did not come.
  EXPECT_EQ(presenter_->PendingAnswers(), 0) << "scripted answers left unused";
  InstallPresenter(std::move(previous_));
}

}  // namespace brevanto::test
