/*
 * Creates short-lived groups and accounts on the machine with the system's own tools, and runs
 * programs under them. The group and account constructors make an entry, look it up again for the
 * numeric ids and record the outcome in ok_; the destructors take the entry away. Prepare sets a
 * QProcess up to switch to the account's ids and home, and Run builds on it and waits for the
 * result. Making accounts and switching ids both need root.
 */
#include "support/U_TestAccounts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace brevanto::test {
namespace {

// The number is below 100000000, which takes at most six digits in base 36, so a name has ten
// characters at most and starts with a letter.
QString RandomName(const char* prefix) {
  return QString::fromLatin1(prefix) + QString::number(QRandomGenerator::global()->generate() % 100000000, 36);
}

// useradd and friends lock the account files: parallel tests retry.
bool RunTool(const QString& program, const QStringList& arguments) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      continue;
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
      return true;
    const QByteArray out = p.readAll();
    // 10: cannot lock the account files (busy); anything else is final.
    if (p.exitCode() != 10 && !out.contains("lock"))
      return false;
    // The random part, 50 to 249 ms in all, keeps tests that met the same lock from retrying in
    // step.
    QThread::msleep(50 + QRandomGenerator::global()->bounded(200));
  }
  return false;
}

}  // namespace

TTestGroup::TTestGroup() : name_(RandomName("brvg")) {
  ok_ = RunTool(QStringLiteral("/usr/sbin/groupadd"), {name_});
  const group* g = ok_ ? ::getgrnam(name_.toLocal8Bit().constData()) : nullptr;
  ok_ = g != nullptr;
  if (g)
    gid_ = g->gr_gid;
  EXPECT_TRUE(ok_) << "groupadd " << name_.toStdString();
}

TTestGroup::~TTestGroup() {
  if (ok_)
    RunTool(QStringLiteral("/usr/sbin/groupdel"), {name_});
}

TTestAccount::TTestAccount(const QString& memberOf)
    : name_(RandomName("brvu")), home_(std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/brvhome-XXXXXX"))) {
  QStringList arguments = {QStringLiteral("--no-create-home"), QStringLiteral("--user-group"),
                           QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin")};
  if (!memberOf.isEmpty())
    arguments << QStringLiteral("--groups") << memberOf;
  arguments << name_;
  ok_ = RunTool(QStringLiteral("/usr/sbin/useradd"), arguments);
  const passwd* pw = ok_ ? ::getpwnam(name_.toLocal8Bit().constData()) : nullptr;
  ok_ = pw != nullptr && home_->isValid();
  // The temporary folder is made for its creator alone, so without the chown the account could not
  // enter its own HOME.
  if (pw) {
    uid_ = pw->pw_uid;
    gid_ = pw->pw_gid;
    (void)::chown(QFile::encodeName(home_->path()).constData(), uid_, gid_);
  }
  EXPECT_TRUE(ok_) << "useradd " << name_.toStdString();
}

TTestAccount::~TTestAccount() {
  // The account database is asked instead of ok_, because ok_ is also false when the account
  // exists but its temporary folder failed.
  if (!name_.isEmpty() && ::getpwnam(name_.toLocal8Bit().constData()))
    RunTool(QStringLiteral("/usr/sbin/userdel"), {name_});
}

bool TTestAccount::SetPassword(const QString& password) {
  for (int attempt = 0; attempt < 40; ++attempt) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/sbin/chpasswd"), {});
    p.write((name_ + u':' + password + u'\n').toUtf8());
    // chpasswd reads name:password lines until the end of its input, so it would keep waiting if
    // the channel stayed open.
    p.closeWriteChannel();
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
      return true;
    if (!p.readAll().contains("lock"))
      return false;
    QThread::msleep(50 + QRandomGenerator::global()->bounded(200));
  }
  return false;
}

bool TTestAccount::SetShell(const QString& shell) {
  return RunTool(QStringLiteral("/usr/sbin/usermod"), {QStringLiteral("--shell"), shell, name_});
}

bool TTestAccount::SetHome(const QString& folder) {
  return RunTool(QStringLiteral("/usr/sbin/usermod"), {QStringLiteral("--home"), folder, name_});
}

void TTestAccount::Prepare(QProcess& process, mode_t umask) const {
  // The groups are looked up here: between fork and exec only system calls.
  int count = 64;
  std::vector<gid_t> groups(count);
  // With more than 64 groups the call fails and sets count to the number needed, so it is put back
  // to zero and the program runs without extra groups.
  if (::getgrouplist(name_.toLocal8Bit().constData(), gid_, groups.data(), &count) < 0)
    count = 0;
  groups.resize(static_cast<size_t>(count));
  const uid_t uid = uid_;
  const gid_t gid = gid_;
  // The order matters: setgroups and setgid need root, which setuid gives up, so that one comes
  // last. If one fails, the child exits with 126 rather than run the program as root.
  process.setChildProcessModifier([groups, uid, gid, umask]() {
    if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
      ::_exit(126);
    ::umask(umask);
  });
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("HOME"), home_->path());
  for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
    env.insert(QString::fromLatin1(xdg), home_->path() + QLatin1Char('/') + QString::fromLatin1(xdg).toLower());
  env.insert(QStringLiteral("TMPDIR"), home_->path());
  process.setProcessEnvironment(env);
  process.setWorkingDirectory(home_->path());
  process.setProcessChannelMode(QProcess::MergedChannels);
}

int TTestAccount::Run(const QString& program, const QStringList& arguments, QString* output, mode_t umask,
                      int timeoutMs) const {
  QProcess process;
  Prepare(process, umask);
  process.start(program, arguments);
  if (!process.waitForStarted(10000))
    return -1;
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  if (output)
    *output = QString::fromLocal8Bit(process.readAll());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TSharedTempFolder::TSharedTempFolder() {
  QByteArray pattern = "/tmp/brvshared-XXXXXX";
  // mkdtemp writes the name into pattern and makes the folder 0700, hence the chmod. path_ stays
  // empty if either call fails.
  if (::mkdtemp(pattern.data()) && ::chmod(pattern.constData(), 0755) == 0)
    path_ = QString::fromLocal8Bit(pattern);
}

TSharedTempFolder::~TSharedTempFolder() {
  if (!path_.isEmpty())
    QDir(path_).removeRecursively();
}

QString TestFilesProgram() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/brevanto-test-files");
}

}  // namespace brevanto::test
