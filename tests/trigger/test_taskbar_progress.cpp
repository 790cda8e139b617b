// The taskbar progress over a real D-Bus connection: a peer-to-peer bus in
// this process stands in for the desktop's session bus and its dock.

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusServer>
#include <QDir>
#include <QObject>
#include <QVariantMap>

#include <gtest/gtest.h>

#include "U_TriggerTestSupport.h"
#include "trigger/U_TaskbarProgress.h"
#include "trigger/U_TriggerForm.h"

using namespace brevanto::trigger;
using namespace brevanto::test;

namespace {
constexpr int kWaitMs = 5000;

// The dock's side: records every launcher-entry update it hears.
class TDock : public QObject {
  Q_OBJECT

 public:
  struct rUpdate {
    QString application;
    QVariantMap properties;
  };
  QList<rUpdate> updates;

 public slots:
  // The parameter types must match the signal's D-Bus arguments, a string and a string-to-variant
  // map, because the connection is made by signature text at run time.
  void Update(const QString& application, const QVariantMap& properties) { updates.append({application, properties}); }
};

// Joins a program side and a dock side through a private server in one process, so both ends
// depend on this thread's events being processed.
class TTaskbarProgressOnBus : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<QDBusServer>(QStringLiteral("unix:tmpdir=") + QDir::tempPath());
    ASSERT_TRUE(server_->isConnected()) << server_->lastError().message().toStdString();
    QObject::connect(server_.get(), &QDBusServer::newConnection, [this](const QDBusConnection& connection) {
      // Keeps a copy of the connection, which would otherwise not outlive this handler.
      dockSide_ = std::make_unique<QDBusConnection>(connection);
      // The service name is empty because a peer-to-peer link has no bus daemon to hand out names.
      dockSide_->connect(QString(), TTaskbarProgress::ObjectPath(), TTaskbarProgress::Interface(),
                         TTaskbarProgress::Member(), &dock_, SLOT(Update(QString, QVariantMap)));
    });
    program_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToPeer(server_->address(), QStringLiteral("kassapuls-taskbar-test")));
    ASSERT_TRUE(program_->isConnected()) << program_->lastError().message().toStdString();
    // The dock must be subscribed before a test publishes, or the first update would be lost and
    // the counts would be off.
    ASSERT_TRUE(WaitUntil([this] { return dockSide_ != nullptr; }, kWaitMs));
  }
  void TearDown() override {
    // The connection name is global to the process, so it is released here for the next test that
    // uses the fixture.
    QDBusConnection::disconnectFromPeer(QStringLiteral("kassapuls-taskbar-test"));
    if (dockSide_)
      QDBusConnection::disconnectFromPeer(dockSide_->name());
  }

  // Whether the dock has heard count updates; the last one's bar visibility.
  bool WaitForUpdates(qsizetype count) {
    return WaitUntil([&] { return dock_.updates.size() >= count; }, kWaitMs);
  }
  // Needs at least one recorded update, so callers wait for one first.
  bool LastVisible() const {
    return dock_.updates.last().properties.value(QStringLiteral("progress-visible")).toBool();
  }

  std::unique_ptr<QDBusServer> server_;
  std::unique_ptr<QDBusConnection> program_;
  std::unique_ptr<QDBusConnection> dockSide_;
  TDock dock_;
};
}  // namespace

TEST_F(TTaskbarProgressOnBus, ShowsABarOnlyWhileATriggerIsHandled) {
  {
    // The inner block ends this object's life before the last check: updates 1 to 3 come from
    // construction and two state changes, the fourth from destruction.
    TTaskbarProgress progress(QString::fromLatin1(kDesktopFileName), *program_);
    EXPECT_TRUE(progress.Publishing());
    ASSERT_TRUE(WaitForUpdates(1));
    EXPECT_EQ(dock_.updates.last().application, QStringLiteral("application://kassapuls.desktop"));
    EXPECT_FALSE(LastVisible()) << "at rest";

    progress.SetState(tbpsNormal);
    ASSERT_TRUE(WaitForUpdates(2));
    EXPECT_TRUE(LastVisible());
    EXPECT_EQ(dock_.updates.last().properties.value(QStringLiteral("progress")).toDouble(), 1.0);

    progress.SetState(tbpsNormal);  // no change, no announcement
    progress.SetState(tbpsIndeterminate);
    ASSERT_TRUE(WaitForUpdates(3));
    EXPECT_FALSE(LastVisible());
    // WaitForUpdates accepts more than the count asked for, so this pause gives a surplus update
    // time to arrive before the exact check.
    Pause(100);
    EXPECT_EQ(dock_.updates.size(), 3);
  }
  // Ending the program leaves no bar behind.
  ASSERT_TRUE(WaitForUpdates(4));
  EXPECT_FALSE(LastVisible());
}

TEST(TaskbarProgress, WithoutASessionBusOnlyKeepsItsState) {
  const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  TTaskbarProgress progress(QString::fromLatin1(kDesktopFileName));
  // The variable is put back right after construction, so later tests in this process still find
  // their session bus.
  if (!saved.isEmpty())
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
  EXPECT_FALSE(progress.Publishing());
  EXPECT_EQ(progress.State(), tbpsIndeterminate);
  progress.SetState(tbpsNormal);
  EXPECT_EQ(progress.State(), tbpsNormal);
}

#include "test_taskbar_progress.moc"
