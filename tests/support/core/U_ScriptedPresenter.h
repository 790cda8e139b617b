#pragma once
// A presenter for tests: records every dialog and sound that would have been
// shown and answers from a script. A dialog that arrives when the script is
// empty fails the test and is answered as if closed without a button.
//
//   TScriptedPresenterScope scope;          // installs it for this test
//   scope->AnswerButton(101, /*checked=*/true);
//   ShowMessageDialog(...);
//   EXPECT_EQ(scope->Dialogs().size(), 1);

#include <QList>

#include <functional>
#include <memory>

#include "platform/ui/U_Presenter.h"

namespace brevanto::test {

class TScriptedPresenter : public TPresenter {
 public:
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override;
  void PlaySound(tSystemSound sound) override;
  int ShowModalForm(QDialog& form) override;
  rFileDialogAnswer ShowFileDialog(const rFileDialogRequest& request) override;
  rColorDialogAnswer ShowColorDialog(const rColorDialogRequest& request) override;

  // Queues how the next modal form ends: the form really runs modally, the
  // action (when given) is done to it once it shows, then it closes with
  // the result.
  void AnswerForm(int result, std::function<void(QDialog&)> action = {});
  // Queues a show of a form that answers by itself (its own timer presses
  // its button): the script only waits for it to close, and fails the test
  // when it has not closed within the limit (a few seconds; a window that
  // starts a browser and waits for a page may take longer).
  void LetFormAnswer(int limitMs = 5000);
  // Queues the answer to the next open, save or folder window.
  void AnswerFileDialog(const QStringList& paths);
  void CancelFileDialog();
  // Queues the answer to the next colour window.
  void AnswerColorDialog(const QColor& color);
  void CancelColorDialog();

  // Queues the answer to the next message dialog.
  void Answer(const rMessageDialogAnswer& answer);
  void AnswerButton(int button, bool checked = false);
  void AnswerRadio(int button, int radio, bool checked = false);
  // Answers every information message of this number with its first button,
  // without a queued answer (it is recorded as any other), for tests whose
  // commands end at a window still to be built.
  void AcceptInformation(int number) { accepted_ << number; }

  const QList<rMessageDialogRequest>& Dialogs() const { return dialogs_; }
  const QList<tSystemSound>& Sounds() const { return sounds_; }
  // The object names of the forms shown, in order.
  const QStringList& Forms() const { return forms_; }
  const QList<rFileDialogRequest>& FileDialogs() const { return fileDialogs_; }
  const QList<rColorDialogRequest>& ColorDialogs() const { return colorDialogs_; }
  // The numbers of the messages shown, in order, as their footers give them
  // ("Msg 30810" gives "30810").
  QStringList MessageNumbers() const;
  bool Shown(int number) const { return MessageNumbers().contains(QString::number(number)); }
  int PendingAnswers() const {
    return static_cast<int>(answers_.size() + formAnswers_.size() + fileAnswers_.size() + colorAnswers_.size());
  }
  void Clear();

 private:
  struct rFormAnswer {
    int result = 0;
    std::function<void(QDialog&)> action;
    bool itself = false;
    int limitMs = 5000;
  };

  QList<rMessageDialogRequest> dialogs_;
  QList<int> accepted_;
  QList<tSystemSound> sounds_;
  QList<rMessageDialogAnswer> answers_;
  QStringList forms_;
  QList<rFormAnswer> formAnswers_;
  QList<rFileDialogRequest> fileDialogs_;
  QList<rFileDialogAnswer> fileAnswers_;
  QList<rColorDialogRequest> colorDialogs_;
  QList<rColorDialogAnswer> colorAnswers_;
};

// Installs a fresh scripted presenter for its lifetime and puts the previous
// presenter back afterwards. Fails the test when scripted answers were left
// unused.
class TScriptedPresenterScope {
 public:
  TScriptedPresenterScope();
  ~TScriptedPresenterScope();
  TScriptedPresenterScope(const TScriptedPresenterScope&) = delete;
  TScriptedPresenterScope& operator=(const TScriptedPresenterScope&) = delete;

  TScriptedPresenter* operator->() const { return presenter_; }
  TScriptedPresenter& operator*() const { return *presenter_; }

 private:
  TScriptedPresenter* presenter_;
  std::unique_ptr<TPresenter> previous_;
};

}  // namespace brevanto::test
