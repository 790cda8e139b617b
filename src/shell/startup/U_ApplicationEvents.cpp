#include "shell/startup/U_ApplicationEvents.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_GemeldeFout.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/db/U_DbError.h"

#include <QAbstractEventDispatcher>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace brevanto {

bool globalCtrlKeyDown = false;
bool HoofdschermGeactiveerd = false;

namespace {

// Scan codes of the main keyboard's period and comma keys as the X keyboard
// extension numbers them (evdev code + 8); a rewritten key carries the scan
// code of the key it now is, when the original carried one at all.
constexpr quint32 kScanCodePunt = 60;
constexpr quint32 kScanCodeKomma = 59;

// On a till page the first key of a barcode goes to the barcode field,
// wherever the focus was; the till pages live in the main window.
void KassaToetsVerwerken(QKeyEvent& event) {
  if (Hoofdscherm)
    Hoofdscherm->KassaToetsVerwerken(event.key(), event.text());
}

// Whether the window belongs to owner (directly or through its owners);
// unlike QWidget::isAncestorOf this crosses window boundaries.
bool HoortBij(const QWidget* owner, const QWidget* venster) {
  for (const QWidget* w = venster; w != nullptr; w = w->parentWidget())
    if (w == owner)
      return true;
  return false;
}

// The window a running modal window keeps the main window from: a window
// that is application modal, or one that the main window owns.
QWidget* BlokkerendModaalVenster(QWidget* venster) {
  QWidget* modaal = QApplication::activeModalWidget();
  if (modaal == nullptr || venster == nullptr || modaal == venster->window())
    return nullptr;
  if (modaal->windowModality() == Qt::ApplicationModal || HoortBij(venster, modaal))
    return modaal;
  return nullptr;
}

void NaarVoren(QWidget* venster) {
  venster->raise();
  venster->activateWindow();
}

class THandlers : public QObject {
 public:
  explicit THandlers(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (ToetsenbordFilter(watched, *static_cast<QKeyEvent*>(event)))
          return true;
        break;
      case QEvent::WindowActivate:
        if (watched->isWidgetType() && watched == HoofdschermVenster()) {
          HoofdschermGeactiveerd = true;
          if (HoofdschermActiveringBewaken())
            return true;
        }
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

QPointer<THandlers>& Handlers() {
  static QPointer<THandlers> handlers;
  return handlers;
}

}  // namespace

QMainWindow* HoofdschermVenster() {
  // Looked up once per main window: the key filter asks for it at every key.
  static QPointer<QMainWindow> gevonden;
  if (gevonden && gevonden->objectName() == QLatin1String("Hoofdscherm"))
    return gevonden;
  QMainWindow* eerste = nullptr;
  for (QWidget* venster : QApplication::topLevelWidgets())
    if (auto* hoofd = qobject_cast<QMainWindow*>(venster)) {
      if (hoofd->objectName() == QLatin1String("Hoofdscherm")) {
        eerste = hoofd;
        break;
      }
      if (eerste == nullptr)
        eerste = hoofd;
    }
  gevonden = eerste;
  return eerste;
}

void ApplicationHandlersInstalleren() {
  if (Handlers() || qApp == nullptr)
    return;
  auto* handlers = new THandlers(qApp);
  Handlers() = handlers;
  qApp->installEventFilter(handlers);
  // Qt hands the activation of a window that a modal window blocks to the
  // window system's focus change, not to the window's own events.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, handlers, [](QWindow* venster) {
    QMainWindow* hoofd = HoofdschermVenster();
    if (hoofd == nullptr || venster == nullptr || hoofd->windowHandle() != venster)
      return;
    HoofdschermGeactiveerd = true;
    HoofdschermActiveringBewaken();
  });
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread()))
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, handlers, [] { ApplicationIdle(); });
}

void ApplicationIdle() {
  // An open popup (a menu, a combo box's list) is the active input for now.
  if (QApplication::activePopupWidget() != nullptr)
    return;
  QWidget* modaal = QApplication::activeModalWidget();
  if (modaal == nullptr || !modaal->isVisible())
    return;
  QWidget* actief = QApplication::activeWindow();
  if (actief == nullptr || actief == modaal || !QApplication::topLevelWidgets().contains(actief))
    return;
  // A window the modal one owns (its own message or input window) may be in
  // front of it.
  if (HoortBij(modaal, actief))
    return;
  NaarVoren(modaal);
}

bool HoofdschermActiveringBewaken() {
  QMainWindow* hoofd = HoofdschermVenster();
  QWidget* modaal = BlokkerendModaalVenster(hoofd);
  if (modaal == nullptr && (hoofd == nullptr || hoofd->isEnabled()))
    return false;
  // After the activation at hand has finished: activating another window from
  // inside it would be undone by its end.
  if (modaal != nullptr)
    QTimer::singleShot(0, modaal, [modaal] { NaarVoren(modaal); });
  return true;
}

bool ToetsenbordFilter(QObject* receiver, QKeyEvent& event) {
  const bool neer = event.type() == QEvent::KeyPress;
  if (!neer && event.type() != QEvent::KeyRelease)
    return false;
  if (event.key() == Qt::Key_Control)
    globalCtrlKeyDown = neer;

  if (neer && event.key() == Qt::Key_F12 && (globalCtrlKeyDown || event.modifiers().testFlag(Qt::ControlModifier))) {
    QWidget* venster = QApplication::activeModalWidget();
    if (venster == nullptr)
      venster = QApplication::activeWindow();
    if (venster != nullptr)
      NaarVoren(venster);
  }

  // With Num Lock on the keypad's decimal key gives its own character; the
  // user gets the decimal separator of the regional settings instead.
  if (event.modifiers().testFlag(Qt::KeypadModifier) &&
      (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma)) {
    const QChar scheiding = UserFormatSettings().DecimalSeparator;
    const bool punt = scheiding == QLatin1Char('.');
    const quint32 scanCode = event.nativeScanCode() == 0 ? 0 : (punt ? kScanCodePunt : kScanCodeKomma);
    QKeyEvent vervanging(event.type(), punt ? Qt::Key_Period : Qt::Key_Comma,
                         event.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier), scanCode,
                         event.nativeVirtualKey(), event.nativeModifiers(),
                         QString(punt ? QLatin1Char('.') : QLatin1Char(',')), event.isAutoRepeat(),
                         static_cast<quint16>(event.count()));
    QCoreApplication::sendEvent(receiver, &vervanging);
    event.setAccepted(vervanging.isAccepted());
    return true;
  }

  if (neer && event.key() > 32 && event.key() != Qt::Key_unknown) {
    QMainWindow* hoofd = HoofdschermVenster();
    if (hoofd != nullptr && QApplication::activeWindow() == hoofd)
      KassaToetsVerwerken(event);
  }
  return false;
}

void ApplicationException(std::exception_ptr error) {
  if (!error)
    return;
  try {
    std::rethrow_exception(error);
  } catch (const EAbort&) {
    // The user was told already or cancelled.
  } catch (const EReedsGemeld&) {
    // Shown where it happened.
  } catch (const EDatabaseError& e) {
    switch (e.ErrorCode()) {
      // A record or table another workstation is writing: the user may try
      // again in a moment (the record stays in edit).
      // The engine's own text (with its statement) goes to the general log
      // for whoever looks into it; the user reads what happened and what to
      // do.
      case dbeLocked:
        WriteLogLine(1, e.Message());
        ShowMessageDialog(QString(), 31591, QString(), QString(), kMsgWaarschuwing, 31592);
        break;
      case dbeInUse:
        WriteLogLine(1, e.Message());
        ShowMessageDialog(QString(), 31595, QString(), QString(), kMsgWaarschuwing, 30822);
        break;
      // Another workstation changed or deleted the record since it was read.
      case dbeRecordChanged:
        WriteLogLine(1, e.Message());
        ShowMessageDialog(QString(), 31593, QString(), QString(), kMsgWaarschuwing, 31594);
        break;
      case dbeCannotConnect:
      case dbeConnectionLost:
      case dbeTimeout:
        if (DataMod_Ord)
          DataMod_Ord->OpnieuwVerbindingLeggenMetDatabase(e.Message());
        else
          OnverwerkteFoutTonen(e.Message());
        break;
      default:
        OnverwerkteFoutTonen(e.Message());
    }
  } catch (const std::exception& e) {
    OnverwerkteFoutTonen(QString::fromUtf8(e.what()));
  } catch (...) {
    OnverwerkteFoutTonen(QStringLiteral("Unknown error"));
  }
}

TBrevantoApplication::TBrevantoApplication(int& argc, char** argv) : TGuardedApplication(argc, argv) {
  EventErrorTakers().program = &ApplicationException;
}

}  // namespace brevanto
