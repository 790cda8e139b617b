// Notifications of unattended work: the repeat restriction in the per-user
// store, the notification log, the alert list behind "Meldingen", and the
// alert itself, over a private D-Bus session with a recording notification
// service or, without one, as a toast of our own.
#include "data/settings/U_Instellingen.h"
#include "foundation/D_MessagesDialog.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "platform/db/U_MemTable.h"
#include "platform/notify/U_DesktopNotification.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_Notifications.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_ScriptedPresenter.h"

#include <QDBusConnection>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QPlainTextEdit>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// The notification service of the test: records every Notify call.
class TRecordingNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  // Keeps the arguments that the tests compare; the application name, the replaced id, the actions
  // and the hints are dropped in Notify.
  struct rCall {
    QString icon, summary, body;
    int expire = 0;
  };
  // Returns a copy made under the lock, because Notify appends on the bus thread while the test
  // reads on the main thread.
  QList<rCall> Calls() {
    QMutexLocker lock(&mutex_);
    return calls_;
  }

 public slots:
  // The parameter types form the D-Bus signature of the standard Notify method, so changing one of
  // them would keep the program's call from reaching this slot. The result is the notification id:
  // the list size after appending, so 1 for the first call and never 0, which the standard does
  // not allow as an id.
  uint Notify(const QString&, uint, const QString& icon, const QString& summary, const QString& body,
              const QStringList&, const QVariantMap&, int expire) {
    QMutexLocker lock(&mutex_);
    calls_ << rCall{icon, summary, body, expire};
    return static_cast<uint>(calls_.size());
  }

 private:
  QMutex mutex_;
  QList<rCall> calls_;
};

// A private session bus (dbus-daemon) with the recording service on the
// notifications name, answered from a thread of its own so that the
// program's blocking call on the main thread gets its reply.
class TPrivateSessionBus {
 public:
  // Starts the daemon, reads the address it prints and points the environment at it. Each early
  // way out leaves ready_ false, so a test must check Ready() before it relies on the bus.
  explicit TPrivateSessionBus(bool withService) {
    saved_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // With --nofork the daemon stays our child process, so that terminate() in the destructor
    // reaches it. The address goes to descriptor 1, the standard output that is read below.
    daemon_.start(test::FindTool(QStringLiteral("dbus-daemon")),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000) || !test::WaitUntil([&] { return daemon_.canReadLine(); }, 5000))
      return;
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    if (withService) {
      thread_.start();
      // The recorder must live in the other thread before the blocking call below: a blocking
      // queued call to an object of the calling thread would wait for itself forever.
      recorder_.moveToThread(&thread_);
      bool ok = false;
      // Blocking, so that the name and the object are on the bus before the constructor returns,
      // and so that the reference to the local ok is still valid when the lambda writes it.
      QMetaObject::invokeMethod(
          &recorder_,
          [this, &ok] {
            // A named connection of its own, opened by address; the destructor closes it by the
            // same name.
            QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("test-recorder"));
            ok = bus.registerService(QStringLiteral("org.freedesktop.Notifications")) &&
                 bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &recorder_,
                                    QDBusConnection::ExportAllSlots);
          },
          Qt::BlockingQueuedConnection);
      ready_ = ok;
    } else {
      // Without the service a running daemon is all the test needs: a reachable bus on which
      // nobody owns the notifications name.
      ready_ = true;
    }
  }
  ~TPrivateSessionBus() {
    // The thread runs only when the service was asked for and the daemon came up, so this also
    // works after an early return of the constructor. The disconnect has to come before quit(),
    // since it needs the thread's event loop to be carried out.
    if (thread_.isRunning()) {
      QMetaObject::invokeMethod(
          &recorder_, [] { QDBusConnection::disconnectFromBus(QStringLiteral("test-recorder")); },
          Qt::BlockingQueuedConnection);
      thread_.quit();
      // Destroying a QThread that still runs aborts the program, so the members may go only after
      // this wait.
      thread_.wait();
    }
    daemon_.terminate();
    daemon_.waitForFinished(3000);
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved_);
  }
  bool Ready() const { return ready_; }
  TRecordingNotifications& Recorder() { return recorder_; }

 private:
  QByteArray saved_;
  QProcess daemon_;
  QString address_;
  QThread thread_;
  TRecordingNotifications recorder_;
  bool ready_ = false;
};

// Every test starts with an empty alert list and without a session bus. A test that wants a bus
// makes a TPrivateSessionBus as a local, which puts the environment back before TearDown restores
// the value from before the test.
class Notifications : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    savedBus_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");  // toasts unless a test starts a bus
    // The table outlives a single test; closed, it counts as 0 in Listed().
    MemData_Alerts().Close();
  }
  void TearDown() override {
    // The manager is shared by the whole process, so toasts left open here would be counted by the
    // next test.
    TAlertWindowManager::Instance().CloseAll();
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedBus_);
  }
  static int Listed() { return MemData_Alerts().Active() ? static_cast<int>(MemData_Alerts().RecordCount()) : 0; }
  // The restriction is kept under the title number alone; the body number plays no part in it.
  static QString Stored(int title) {
    return RegistryWaardeOphalen(QString::fromLatin1(kNotificationRestrictionKey), QString::number(title));
  }
  static void Store(int title, const QString& value) {
    RegistryWaardeOpslaan(QString::fromLatin1(kNotificationRestrictionKey), QString::number(title), value);
  }

  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  TCentralModule module;
  QByteArray savedBus_;
};

// The sixth argument is the restriction: 0 means once ever, a positive number means a period in
// days, a negative number means no restriction.
TEST_F(Notifications, RestrictionsLimitByTitleNumber) {
  // Once ever: the second call is neither shown, logged nor listed.
  BRWindowsNotification(wnkMessage, 17100, 17101, {}, {}, 0, false);
  BRWindowsNotification(wnkMessage, 17100, 17101, {}, {}, 0, false);
  EXPECT_EQ(Listed(), 1);
  // For once ever the store holds the mark "1" instead of a date.
  EXPECT_EQ(Stored(17100), QStringLiteral("1"));
  EXPECT_EQ(TAlertWindowManager::Instance().Windows().size(), 1);

  struct rGeval {
    QString opgeslagen;
    bool getoond;
  };
  const QDate vandaag = QDate::currentDate();
  // The calls below use a period of 2 days. A date of yesterday is 1 day old, less than 2, so
  // nothing is shown; a date of 2 days ago is old enough. Dates in the user's short format count
  // the same way as ISO dates, and a value that is no date, or an empty one, does not hold the
  // notification back.
  const rGeval gevallen[] = {
      {vandaag.addDays(-1).toString(Qt::ISODate), false},
      {vandaag.addDays(-2).toString(Qt::ISODate), true},
      {FormatDate(UserFormatSettings().ShortDateFormat, vandaag.addDays(-1), UserFormatSettings()), false},
      {FormatDate(UserFormatSettings().ShortDateFormat, vandaag.addDays(-3), UserFormatSettings()), true},
      {QStringLiteral("no date"), true},
      {QString(), true},
  };
  for (const rGeval& g : gevallen) {
    Store(31004, g.opgeslagen);
    // Counted again for each case, because the list keeps growing through the loop.
    const int voor = Listed();
    BRWindowsNotification(wnkWarning, 31004, 31005, {}, {}, 2, false);
    EXPECT_EQ(Listed(), voor + (g.getoond ? 1 : 0)) << g.opgeslagen.toStdString();
    // A shown notification stores today in ISO form. A suppressed one leaves the old value as it
    // was, so the period runs from the last time it was shown and not from the last attempt.
    EXPECT_EQ(Stored(31004), g.getoond ? vandaag.toString(Qt::ISODate) : g.opgeslagen) << g.opgeslagen.toStdString();
  }
  // Negative: always.
  const int voor = Listed();
  for (int i = 0; i < 3; ++i)
    BRWindowsNotification(wnkMessage, 31006, -1, {}, {}, -1, false);
  EXPECT_EQ(Listed(), voor + 3);
  // Without a restriction nothing is written to the store either.
  EXPECT_TRUE(Stored(31006).isEmpty());
}

TEST_F(Notifications, TextsLogAndTheAlertList) {
  int beschikbaar = 0;
  QObject::connect(&module, &TCentralModule::MeldingenBeschikbaar, [&] { ++beschikbaar; });
  EXPECT_FALSE(module.MeldingenZichtbaar) << "hidden before any notification";
  BRWindowsShowNotifications();  // nothing listed yet: no window
  EXPECT_EQ(MessagesDialog == nullptr || !MessagesDialog->isVisible(), true);

  // With title and body number 0 there are no message texts to fill in: the title stays empty and
  // the two given texts, joined by a carriage return, become the body.
  BRWindowsNotification(wnkMessage, 0, 0, QStringLiteral("eerste"), QStringLiteral("tweede"), -1, false);
  EXPECT_TRUE(module.MeldingenZichtbaar);
  BRWindowsNotification(wnkWarning, 31008, 31009, QStringLiteral("/srv/fw"), {}, -1, false);
  // Sent twice with restriction 0, which would stop the second call for a kind that is shown.
  BRWindowsNotification(wnkOnlyLoggingInBackground, 31008, 0, QStringLiteral("stil"), QStringLiteral("x"), 0, false);
  BRWindowsNotification(wnkOnlyLoggingInBackground, 31008, 0, QStringLiteral("stil"), QStringLiteral("x"), 0, false);
  // Four notifications, one signal: it comes when the list gets its first entry.
  EXPECT_EQ(beschikbaar, 1);
  EXPECT_EQ(Listed(), 4) << "background logging is never restricted";
  EXPECT_TRUE(Stored(31008).isEmpty());
  EXPECT_EQ(TAlertWindowManager::Instance().Windows().size(), 2) << "background logging shows nothing";

  // Newest first.
  TMemTable& alerts = MemData_Alerts();
  alerts.First();
  EXPECT_EQ(alerts.FieldByName(QStringLiteral("title")).AsString(), GeefBericht(QStringLiteral("31008"), "stil"));
  EXPECT_EQ(alerts.FieldByName(QStringLiteral("body")).AsString(), QStringLiteral("stil\rx"));
  alerts.Last();
  EXPECT_TRUE(alerts.FieldByName(QStringLiteral("title")).AsString().isEmpty());
  EXPECT_EQ(alerts.FieldByName(QStringLiteral("body")).AsString(), QStringLiteral("eerste\rtweede"));

  // Log 9 holds title, " - " and body.
  QFile log(LogFilePath(9));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString logged = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(logged.contains(GeefBericht(QStringLiteral("31008"), "/srv/fw") + QStringLiteral(" - ") +
                              GeefBericht(QStringLiteral("31009"), "/srv/fw")));

  BRWindowsShowNotifications();
  ASSERT_NE(MessagesDialog, nullptr);
  const QString shown = MessagesDialog->cxMemo1->toPlainText();
  // Separators stand between alerts, so 4 alerts give 3. QString::count also counts overlapping
  // matches, so this holds the line to exactly 38 characters: one of 39 would count twice.
  EXPECT_EQ(shown.count(QString(38, QLatin1Char('='))), 3);
  EXPECT_LT(shown.indexOf(QStringLiteral("stil")), shown.indexOf(QStringLiteral("eerste")));
  MessagesDialog->close();
}

TEST_F(Notifications, WithoutANotificationServiceAToastSlidesIn) {
  BRWindowsNotification(wnkMessage, 17100, 17101, {}, {}, -1, false);
  BRWindowsNotification(wnkWarning, 31006, 31007, {}, {}, -1, true);
  const auto windows = TAlertWindowManager::Instance().Windows();
  ASSERT_EQ(windows.size(), 2);
  TAlertWindow* info = windows[0];
  TAlertWindow* warning = windows[1];
  EXPECT_EQ(info->Caption->text(), GeefBericht(QStringLiteral("17100")));
  EXPECT_EQ(info->Text->text(), GeefBericht(QStringLiteral("17101")));
  EXPECT_EQ(info->property("pictureIndex").toInt(), 0);
  EXPECT_EQ(warning->property("pictureIndex").toInt(), 1);
  // Milliseconds: the message sent with false as last argument stays 8 seconds, the warning sent
  // with true stays 4 minutes.
  EXPECT_EQ(info->DisplayTimer->interval(), 8000);
  EXPECT_EQ(warning->DisplayTimer->interval(), 240000);
  EXPECT_EQ(info->width(), 350);
  // Together with the flag checked next, this keeps a toast from taking the keyboard focus from
  // the window the user works in.
  EXPECT_TRUE(info->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(info->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_EQ(info->Caption->font().pixelSize(), 13);
  EXPECT_TRUE(info->Caption->font().bold());
  EXPECT_EQ(info->Text->font().pixelSize(), 11);
  EXPECT_EQ(info->Caption->parentWidget()->palette().color(QPalette::Window), QColor(0x2B, 0x57, 0x9A));
  EXPECT_EQ(warning->Caption->parentWidget()->palette().color(QPalette::Window), QColor(0x2B, 0x57, 0x9A));
  EXPECT_EQ(ImageList_BrevantoIcoon().size(), 2);
  EXPECT_EQ(ImageList_BrevantoIcoon()[1].width(), 44);
  // Stacked: the newer one lower, at the right edge.
  ASSERT_TRUE(test::WaitUntil([&] { return info->y() + info->height() <= warning->y(); }, 2000));
  EXPECT_TRUE(test::WaitUntil([&] { return info->x() == warning->x(); }, 2000)) << "both slid in to the edge";

  // A pinned toast stays past its time; close slides it out and the other one
  // moves into its slot.
  info->PinButton->click();
  EXPECT_FALSE(info->DisplayTimer->isActive());
  // Read before the click, as the window is deleted after it has slid out.
  const int slot = warning->y();
  // Becomes null when the window is deleted; the plain pointer would dangle.
  QPointer<TAlertWindow> weg(warning);
  warning->CloseButton->click();
  ASSERT_TRUE(test::WaitUntil([&] { return weg.isNull(); }, 2000));
  // The bottom of the remaining toast now lies below the old top of the closed one, where it was
  // above it before: it moved down.
  ASSERT_TRUE(test::WaitUntil([&] { return info->y() + info->height() > slot; }, 2000)) << "the empty slot collapsed";
  EXPECT_EQ(TAlertWindowManager::Instance().Windows().size(), 1);
}

TEST_F(Notifications, OverTheSessionBusTheDesktopShowsThem) {
  TPrivateSessionBus bus(true);
  ASSERT_TRUE(bus.Ready());
  BRWindowsNotification(wnkWarning, 31240, 31241, {}, {}, -1, true);
  BRWindowsNotification(wnkMessage, 17100, 17101, {}, {}, -1, false);
  // Can be read at once: the program waits for the reply to Notify, and the call is recorded
  // before that reply is given.
  const auto calls = bus.Recorder().Calls();
  ASSERT_EQ(calls.size(), 2);
  EXPECT_EQ(calls[0].summary, GeefBericht(QStringLiteral("31240")));
  EXPECT_EQ(calls[0].body, GeefBericht(QStringLiteral("31241")));
  EXPECT_EQ(calls[0].icon, QStringLiteral("dialog-warning"));
  EXPECT_EQ(calls[0].expire, 240000);
  EXPECT_EQ(calls[1].icon, QStringLiteral("dialog-information"));
  EXPECT_EQ(calls[1].expire, 8000);
  EXPECT_TRUE(TAlertWindowManager::Instance().Windows().isEmpty()) << "no toast besides";
  // The alert list is filled whichever way the notification is shown.
  EXPECT_EQ(Listed(), 2);
}

// Differs from the toast test above in that a bus does answer here, but has no owner for the
// notifications name.
TEST_F(Notifications, ABusWithoutTheServiceFallsBackToTheToast) {
  TPrivateSessionBus bus(false);
  ASSERT_TRUE(bus.Ready());
  BRWindowsNotification(wnkMessage, 17100, 17101, {}, {}, -1, false);
  EXPECT_EQ(TAlertWindowManager::Instance().Windows().size(), 1);
}

}  // namespace

#include "test_notifications.moc"
