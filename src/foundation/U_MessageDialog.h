#pragma once
// The one routine through which the program shows a numbered message:
// informations, warnings, yes/no and retry questions, a choice among buttons
// or radio buttons the caller supplies, and the fatal error of the
// application's error handler. Texts come by number from the message texts of
// the current language; the window itself comes from the presenter.

#include <QString>
#include <QStringList>

#include <functional>

namespace brevanto {

// Message kinds.
inline constexpr quint8 kMsgInformatie = 0;    // "A&ccepteren"; result 1
inline constexpr quint8 kMsgWaarschuwing = 1;  // "&Sluiten"; result 1
inline constexpr quint8 kMsgJaNee = 2;         // "&Ja"/"&Nee"; result 6 or 7
inline constexpr quint8 kMsgNogmaals = 3;      // "Nogmaals"/"A&nnuleren"; result 4 or 2
inline constexpr quint8 kMsgKeuze = 4;   // "A&nnuleren" and the custom buttons; result 1, choice in LastDialogChoice
inline constexpr quint8 kMsgFataal = 5;  // "&Geforceerd stoppen"/"&Sluiten"

// Standard dialog results.
inline constexpr quint16 kMrOk = 1;
inline constexpr quint16 kMrCancel = 2;
inline constexpr quint16 kMrRetry = 4;
inline constexpr quint16 kMrYes = 6;
inline constexpr quint16 kMrNo = 7;
inline constexpr quint16 kMrClose = 8;

// After a call with radio buttons: the radio chosen (200 for the first, ...).
// After a call with custom buttons: the button pressed (100 for the kind's
// first button, the custom buttons following the kind's own). Otherwise -1.
extern qint32 LastDialogChoice;
// While true, informations and warnings are not shown (as if the first
// button was pressed).
extern bool MessagesSilent;
// While true, every message is written to a log before it is shown.
extern bool MessagesToLog;
// The log used for that when the caller names none; 0 means log 1.
extern quint8 MessagesLogNumber;
// One more for every message written to a log by ShowMessageDialog.
extern qint32 MessagesLoggedCount;

// Where the don't-show-again answers are kept in the per-user store.
inline constexpr const char* kNietMeerTonenSleutel = "Software\\brevanto\\br6\\TaskDialog-NotNextTime";

// Shows a numbered message and returns its result code.
//   title           window title; empty gives "Brevanto"
//   messageId       the instruction: -2 none, -1 the alternative text (when not
//                   empty), else the message text of that number; above 0 it is
//                   also shown in the footer as "Msg " and the number
//   fillIn1/2       replace "@@1"/"@@2" in message and content texts
//   kind            0 to 5, see above
//   contentId       the text under the instruction: -1 none, -2 the
//                   alternative text, else the message text of that number
//   offerDontShow   adds the "don't show again" check box and consults the
//                   stored answer under dontShowKey
//   radio1..4       message numbers of radio captions (-1 none); radios are
//                   offered only when radio1 is given
//   customButtons   captions of extra buttons (ignored with radios)
//   logNumber       not 0: this message is written to that log too
//   defaultRadio    the radio (200 + index) selected at first, -1 the first
//   contentInFooter the content goes to the footer above the message number
quint16 ShowMessageDialog(const QString& title, int messageId, const QString& fillIn1, const QString& fillIn2,
                          quint8 kind, int contentId = -1, const QString& alternativeText = QString(),
                          bool offerDontShow = false, qint64 dontShowKey = 0, int radio1 = -1, int radio2 = -1,
                          int radio3 = -1, int radio4 = -1, const QStringList* customButtons = nullptr,
                          quint8 logNumber = 0, int defaultRadio = -1, bool contentInFooter = false);

// Plays a short sound: 0 exclamation, 1 hand, 2 mail beep, others exclamation.
void PlaySystemSound(int kind);

// What ends the program when the user confirms a forced stop (the default
// ends the process at once). Returns the previous routine; tests replace it.
std::function<void()> SetForcedStopHandler(std::function<void()> handler);

// Reports an error that no routine handled: its text as a fatal message with
// the forced-stop choice.
void OnverwerkteFoutTonen(const QString& text);

}  // namespace brevanto
