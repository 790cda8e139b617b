/*
 * Builds the program's message dialogs, shows them through the presenter and turns the button
 * pressed into a result code. ShowMessageDialog looks up the texts, fills one request, logs it if
 * asked, and then takes its answer from a stored choice, from silent mode or from the user.
 * Buttons are numbered from 100 in the order they are added, and the stored answers, the defaults
 * and the result codes all depend on that numbering. Callers steer it through the global
 * Messages... variables and read the detailed choice from LastDialogChoice.
 */
#include "foundation/U_MessageDialog.h"
#include "platform/base/U_PlatformHooks.h"

#include <QCoreApplication>

#include <cstdlib>

#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "platform/registry/U_UserStore.h"
#include "platform/ui/U_Presenter.h"

namespace brevanto {

// Radio or custom button id of the latest message; -1 when it had neither, so it must be read
// before another message is shown.
qint32 LastDialogChoice = -1;
// Answers information and warning messages with their first button without showing them; other
// kinds still appear.
bool MessagesSilent = false;
bool MessagesToLog = false;
// Log used when a call names none; 0 stands for log 1.
quint8 MessagesLogNumber = 0;
// Goes up for each message handed to the log, even if that log is switched off and nothing is
// written.
qint32 MessagesLoggedCount = 0;

namespace {

// Kept inside a function so that it exists at first use, whatever the initialisation order. The
// default ends the process at once with status 3, running no exit handlers or static destructors.
std::function<void()>& ForcedStop() {
  static std::function<void()> handler = [] { std::_Exit(3); };
  return handler;
}

tSystemSound SoundOf(int kind) {
  switch (kind) {
    case 1:
      return tSystemSound::ssHand;
    case 2:
      return tSystemSound::ssMailBeep;
    default:
      return tSystemSound::ssExclamation;
  }
}

// The window shown while the translation form does not exist yet: messages
// raised during start-up cannot be looked up, so one fixed English text
// stands for all of them.
quint16 StartupFallback(const QString& alternativeText) {
  PlaySystemSound(1);
  rMessageDialogRequest request;
  request.title = QStringLiteral("Warning");
  request.icon = tDialogIcon::diWarning;
  // The caption comes from Qt's own translations, because the program's translation form is not
  // there yet.
  request.buttons = {{kDialogButtonClose, QCoreApplication::translate("QPlatformTheme", "Close")}};
  request.defaultButton = kDialogButtonClose;
  request.instruction = QStringLiteral("Please restart the program");
  request.content = QStringLiteral("A critical error occured");
  if (!alternativeText.isEmpty())
    request.content += QStringLiteral("\r\r(") + alternativeText + QLatin1Char(')');
  request.footer = QStringLiteral("Msg W1");
  request.footerIcon = tDialogIcon::diInformation;
  Presenter().ShowMessageDialog(request);
  return kMrClose;  // the window's only way out is its Close button
}

struct rKind {
  tDialogIcon icon;
  QList<const char*> buttons;  // Dutch captions, ids 100 onward
  int defaultButton;
  int sound;
};

// The kind number is the index into this table, so the rows must keep their order. A kind above 5
// gives no icon, sound or standard buttons.
const rKind* KindOf(quint8 kind) {
  static const rKind kinds[] = {
      {tDialogIcon::diInformation, {"A&ccepteren"}, 100, 0},
      {tDialogIcon::diWarning, {"&Sluiten"}, 100, 1},
      {tDialogIcon::diQuestion, {"&Ja", "&Nee"}, 101, 0},
      {tDialogIcon::diError, {"Nogmaals", "A&nnuleren"}, 101, 1},
      {tDialogIcon::diNone, {"A&nnuleren"}, -1, 0},
      {tDialogIcon::diWarning, {"&Geforceerd stoppen", "&Sluiten"}, 101, 1},
  };
  return kind <= 5 ? &kinds[kind] : nullptr;
}

QString MessageText(int id, const QString& fillIn1, const QString& fillIn2) {
  return InternationaliseerForm->GeefBericht(QString::number(id), fillIn1, fillIn2, QString());
}

// The stored don't-show-again answer: the number of the button pressed then
// (1 for the first), or nothing when the message is to be shown.
int StoredChoice(qint64 key, const QList<rDialogButton>& buttons) {
  const rStoreValue stored =
      TUserStore::Root(tStoreRoot::srCurrentUser).Value(QLatin1String(kNietMeerTonenSleutel), QString::number(key));
  bool ok = false;
  qint64 number = 0;
  // Both text and integer entries are accepted; text that is no number leaves ok false, and the
  // message is shown.
  if (stored.type == tStoreValueType::svtText)
    number = stored.text.trimmed().toLongLong(&ok);
  else if (stored.type == tStoreValueType::svtInteger)
    number = stored.integer, ok = true;
  if (!ok || number < 1)
    return -1;
  // A stored 2 means button 101. The number counts only if this message has such a button: a
  // stored 3 with two buttons is ignored and the user is asked again.
  for (const rDialogButton& button : buttons)
    if (button.id == 99 + number)
      return button.id;
  return -1;
}

// Reverses the numbering of StoredChoice: button 100 is stored as "1", 101 as "2". The choice must
// be 100 or higher.
void StoreChoice(qint64 key, int choice) {
  TUserStore::Root(tStoreRoot::srCurrentUser)
      .WriteText(QLatin1String(kNietMeerTonenSleutel), QString::number(key), QString::number(choice - 99));
}

}  // namespace

void PlaySystemSound(int kind) {
  Presenter().PlaySound(SoundOf(kind));
}

// Returns the previous handler so that the caller can put it back. The new one must hold a
// callable, since it is called without a test.
std::function<void()> SetForcedStopHandler(std::function<void()> handler) {
  auto previous = std::move(ForcedStop());
  ForcedStop() = std::move(handler);
  return previous;
}

void OnverwerkteFoutTonen(const QString& text) {
  // Message id -1 makes the given text itself the instruction, without a lookup by number.
  ShowMessageDialog(QString(), -1, QString(), QString(), kMsgFataal, -1, text);
}

quint16 ShowMessageDialog(const QString& title, int messageId, const QString& fillIn1, const QString& fillIn2,
                          quint8 kind, int contentId, const QString& alternativeText, bool offerDontShow,
                          qint64 dontShowKey, int radio1, int radio2, int radio3, int radio4,
                          const QStringList* customButtons, quint8 logNumber, int defaultRadio, bool contentInFooter) {
  LastDialogChoice = -1;
  quint16 result = 0;
  if (!InternationaliseerForm)
    return StartupFallback(alternativeText);

  QString instruction;
  if (messageId == -1 && !alternativeText.isEmpty())
    instruction = alternativeText;
  else if (messageId != -2)
    instruction = MessageText(messageId, fillIn1, fillIn2);
  QString content;
  // Content id -2 takes the alternative text as content and -1 means no content; any other id is
  // looked up.
  if (contentId == -2)
    content = alternativeText;
  else if (contentId != -1)
    content = MessageText(contentId, fillIn1, fillIn2);

  rMessageDialogRequest request;
  request.title = title.isEmpty() ? QStringLiteral("Brevanto") : title;
  if (offerDontShow)
    request.checkBoxText =
        InternationaliseerForm->WoordSnelVertalen(QStringLiteral("Melding in het vervolg niet meer tonen"));
  const rKind* soort = KindOf(kind);
  if (soort) {
    request.icon = soort->icon;
    int id = 100;
    for (const char* caption : soort->buttons)
      request.buttons << rDialogButton{id++, InternationaliseerForm->WoordSnelVertalen(QString::fromUtf8(caption))};
    request.defaultButton = soort->defaultButton;
  }
  request.instruction = instruction;
  if (!contentInFooter)
    request.content = content;
  // Only messages with a positive id show their number in the footer.
  if (messageId > 0) {
    if (contentInFooter && !content.isEmpty())
      request.footer = content + QStringLiteral("\r\r\r");
    request.footer += QStringLiteral("Msg ") + QString::number(messageId);
    request.footerIcon = tDialogIcon::diInformation;
  }

  // Happens before the answer is determined, so messages answered silently or from the store are
  // logged too. The call's own log number goes first, then MessagesLogNumber, then log 1.
  if (MessagesToLog || logNumber != 0) {
    ++MessagesLoggedCount;
    const quint8 log = logNumber != 0 ? logNumber : (MessagesLogNumber != 0 ? MessagesLogNumber : 1);
    WriteLogLine(log, QStringLiteral("Msg = ") + QString::number(messageId) + QStringLiteral(" ::: ") + instruction);
  }

  // The first radio text decides: if it is -1 the others are ignored. Radio buttons also take
  // precedence over custom buttons.
  const bool radios = radio1 != -1;
  const bool custom = !radios && customButtons;
  if (radios) {
    for (const int radio : {radio1, radio2, radio3, radio4})
      if (radio != -1)
        request.radioButtons << MessageText(radio, QString(), QString());
    if (defaultRadio != -1)
      request.defaultRadio = defaultRadio;
  } else if (custom) {
    // Custom buttons are numbered on from the standard ones: after two standard buttons (100 and
    // 101) the first custom one is 102. Their captions are used as given, untranslated.
    int id = 100 + static_cast<int>(request.buttons.size());
    for (const QString& caption : *customButtons)
      request.buttons << rDialogButton{id++, caption};
    request.defaultButton = 100;
    request.commandLinks = true;
  }

  // The choice: a stored answer, the silent mode, or the user.
  int choice = -1;
  // Also the answer when no dialog is shown; 200 applies if the call names no default.
  int radioChoice = defaultRadio != -1 ? defaultRadio : 200;
  // Looked up after the custom buttons were added, so that a stored custom choice is recognised as
  // well.
  const int stored = offerDontShow ? StoredChoice(dontShowKey, request.buttons) : -1;
  if (stored != -1) {
    choice = stored;
  } else if (MessagesSilent && (kind == kMsgInformatie || kind == kMsgWaarschuwing)) {
    choice = 100;
  } else {
    if (soort)
      PlaySystemSound(soort->sound);
    const rMessageDialogAnswer answer = Presenter().ShowMessageDialog(request);
    choice = answer.button;
    radioChoice = answer.radio;
    // The button pressed is kept, so that a later call gives the same answer
    // (a stored "1" is the first button, as answers stored before were).
    if (offerDontShow && answer.checked && choice >= 100)
      StoreChoice(dontShowKey, choice);
  }

  // With standard buttons alone it stays -1, and only the result code tells the answer.
  if (radios)
    LastDialogChoice = radioChoice;
  else if (custom)
    LastDialogChoice = choice;

  // Information, warning and choice messages return OK whatever was pressed; for a choice the
  // caller has to look at LastDialogChoice.
  switch (kind) {
    case kMsgInformatie:
    case kMsgWaarschuwing:
    case kMsgKeuze:
      result = kMrOk;
      break;
    case kMsgJaNee:
      // Anything but the first button counts as No, including closing the window without a button.
      result = choice == 100 ? kMrYes : kMrNo;
      break;
    case kMsgNogmaals:
      result = choice == 100 ? kMrRetry : kMrCancel;
      break;
    case kMsgFataal:
      if (choice == 100) {
        result = 0;
        // Stopping needs a second confirmation. This nested call resets LastDialogChoice. If the
        // user declines, or the handler returns, the result is 0.
        if (ShowMessageDialog(QString(), 31040, QString(), QString(), kMsgJaNee, 31041) == kMrYes)
          ForcedStop()();
      } else {
        result = kMrOk;
      }
      break;
    default:
      result = kMrCancel;
      break;
  }
  return result;
}

// The platform layer's warnings are the program's own message dialog.
namespace {
// Installed during static initialisation, like the log hook. These warnings follow MessagesSilent
// and MessagesToLog, as they pass through the same function.
const bool kPlatformWarningInstalled =
    (SetPlatformWarningHook([](const QString& text) {
       ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, text);
     }),
     true);
}  // namespace

}  // namespace brevanto
