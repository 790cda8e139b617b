#pragma once
// Everything that asks the user goes through one replaceable presenter: the
// message dialog now, and later the modal forms of the form runner, the input
// dialogs and the open/save/folder dialogs. The program runs with the widget
// presenter (real Qt windows); tests install a scripted presenter that records
// what would have been shown and answers as the test tells it.
//
// A routine describes what to ask in a plain request record and hands it to
// Presenter(); it never opens a window itself. To add a new kind of question:
// add a request/answer pair and a pure virtual method here, its window in
// TWidgetPresenter and its scripted answer in tests/support/core's
// TScriptedPresenter.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class QDialog;

namespace brevanto {

// The sounds the program plays, by the original's system sound aliases.
enum class tSystemSound { ssExclamation, ssHand, ssMailBeep };

enum class tDialogIcon { diNone, diInformation, diWarning, diQuestion, diError };

// Ids of the common buttons a message window may carry next to its own
// numbered buttons (100 onward).
inline constexpr int kDialogButtonClose = 8;
// What a message window answers when it was closed without pressing a button
// (close box, Escape).
inline constexpr int kDialogClosedWithoutButton = -1;

struct rDialogButton {
  int id = 0;
  QString caption;  // may hold "&" for the keyboard shortcut
};

// One message window in the style of a task dialog. Texts may hold line
// breaks ("\r", "\n") and links written as <a href="...">text</a>; all other
// text is shown as it stands.
struct rMessageDialogRequest {
  QString title;
  tDialogIcon icon = tDialogIcon::diNone;
  QString instruction;  // the bold main line
  QString content;      // the text under it
  QList<rDialogButton> buttons;
  int defaultButton = -1;     // id of the default button, -1 leaves the window's choice
  bool commandLinks = false;  // buttons after the first shown as command links
  QStringList radioButtons;   // captions; the radio ids are 200, 201, ...
  int defaultRadio = -1;      // radio id selected at first, -1 for the first one
  QString checkBoxText;       // empty: no check box
  QString footer;
  tDialogIcon footerIcon = tDialogIcon::diNone;
};

struct rMessageDialogAnswer {
  int button = kDialogClosedWithoutButton;  // id of the button pressed
  int radio = -1;                           // id of the selected radio (200 onward), -1 without radios
  bool checked = false;                     // the check box was ticked
};

// An open, save or folder window.
enum class tFileDialogKind { fdkOpen, fdkSave, fdkFolder };

struct rFileDialogRequest {
  tFileDialogKind kind = tFileDialogKind::fdkOpen;
  QString title;
  QString folder;            // where the window starts; empty: its own choice
  QString fileName;          // save: the name proposed
  QStringList nameFilters;   // Qt's form, "Caption (*.a *.b)"; empty: every file
  bool multiSelect = false;  // open: several files may be chosen
  QString folderCaption;     // folder: the label of the chosen folder
};

struct rFileDialogAnswer {
  bool accepted = false;  // false: the user cancelled
  QStringList paths;      // the chosen files (or the one folder), absolute
};

// A colour window.
struct rColorDialogRequest {
  QString title;
  QColor initial;  // invalid: the window's own choice
};

struct rColorDialogAnswer {
  bool accepted = false;  // false: the user cancelled
  QColor color;
};

class TPresenter {
 public:
  virtual ~TPresenter();

  // Shows the message window modally and returns what the user did.
  virtual rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) = 0;

  // Plays a short sound; never blocks.
  virtual void PlaySound(tSystemSound sound) = 0;

  // Shows one of the program's own forms modally (the form runner's show)
  // and returns its result; the form is not freed.
  virtual int ShowModalForm(QDialog& form) = 0;

  // Asks for a file to open or save, or for a folder.
  virtual rFileDialogAnswer ShowFileDialog(const rFileDialogRequest& request) = 0;

  // Asks for a colour. A presenter that shows no colour windows (the tests'
  // silent ones) answers as cancelled.
  virtual rColorDialogAnswer ShowColorDialog(const rColorDialogRequest& request);
};

// The installed presenter. Until one is installed this is the widget presenter.
TPresenter& Presenter();
// How often the presenter was asked for so far: whether a routine showed or
// asked anything.
quint64 PresenterRequests();

// Installs a presenter and returns the one it replaces (so a test can put it
// back). Passing nothing puts the widget presenter back.
std::unique_ptr<TPresenter> InstallPresenter(std::unique_ptr<TPresenter> presenter);

}  // namespace brevanto
