#pragma once
// Local accounts for the tests that try what another user of the machine can
// do: each is made for one test (useradd, with a group of its own) and
// removed afterwards with its group. The tests run as root, who starts
// programs as such an account through Run/Start.
//
//   TTestGroup shop;                      // a group, e.g. of a shared folder
//   TTestAccount other;                   // an unrelated account
//   TTestAccount colleague(shop.Name());  // a member of that group
//   EXPECT_NE(other.Run("/bin/cat", {file}), 0);

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/types.h>

#include <memory>

namespace brevanto::test {

// Sets the process's umask for the life of a block, so that the next test in
// the same process starts with the one it had.
class TUmask {
 public:
  explicit TUmask(mode_t mask) : saved_(::umask(mask)) {}
  ~TUmask() { ::umask(saved_); }
  TUmask(const TUmask&) = delete;
  TUmask& operator=(const TUmask&) = delete;

 private:
  mode_t saved_;
};

class TTestGroup {
 public:
  TTestGroup();
  ~TTestGroup();
  TTestGroup(const TTestGroup&) = delete;
  TTestGroup& operator=(const TTestGroup&) = delete;
  bool ok() const { return ok_; }
  const QString& Name() const { return name_; }
  gid_t Gid() const { return gid_; }

 private:
  QString name_;
  gid_t gid_ = 0;
  bool ok_ = false;
};

class TTestAccount {
 public:
  // memberOf: a group the account also belongs to (empty: none).
  explicit TTestAccount(const QString& memberOf = {});
  ~TTestAccount();
  TTestAccount(const TTestAccount&) = delete;
  TTestAccount& operator=(const TTestAccount&) = delete;
  bool ok() const { return ok_; }
  const QString& Name() const { return name_; }
  uid_t Uid() const { return uid_; }
  gid_t Gid() const { return gid_; }

  // Prepares a process to run as this account (its ids and groups, the
  // given umask), with the test's environment and HOME in a folder of its own.
  void Prepare(QProcess& process, mode_t umask = 022) const;
  // Runs a program as this account and waits for it; its exit code (-1 when
  // it did not run or crashed), its output (both channels) in output.
  int Run(const QString& program, const QStringList& arguments, QString* output = nullptr, mode_t umask = 022,
          int timeoutMs = 120000) const;

  // For the accounts a test server logs in (FTP, SFTP): a password
  // (chpasswd), a login shell and a home folder of the account database.
  bool SetPassword(const QString& password);
  bool SetShell(const QString& shell);
  bool SetHome(const QString& folder);

 private:
  QString name_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  bool ok_ = false;
  std::unique_ptr<QTemporaryDir> home_;
};

// A folder under /tmp that every account may pass through (0755), removed
// with everything in it afterwards; for files the tests' accounts must reach.
class TSharedTempFolder {
 public:
  TSharedTempFolder();
  ~TSharedTempFolder();
  bool ok() const { return !path_.isEmpty(); }
  const QString& Path() const { return path_; }
  QString Path(const QString& relative) const { return path_ + QLatin1Char('/') + relative; }

 private:
  QString path_;
};

// The helper program of these tests (brevanto-test-files) next to the tests.
QString TestFilesProgram();

}  // namespace brevanto::test
