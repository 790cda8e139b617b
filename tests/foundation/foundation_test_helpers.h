#pragma once
// Failures the foundation tests inject: an unprivileged effective user (the
// tests run as root, who may write anywhere) and a disk that fills up.

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

namespace brevanto::test {

// Runs a block with the effective user "nobody". The real user stays root,
// so the effective user can be given back afterwards.
class TAsNobody {
 public:
  TAsNobody() {
    const passwd* nobody = ::getpwnam("nobody");
    ok_ = nobody != nullptr && ::getuid() == 0 && ::setegid(nobody->pw_gid) == 0 && ::seteuid(nobody->pw_uid) == 0;
  }
  ~TAsNobody() {
    if (ok_) {
      EXPECT_EQ(::seteuid(0), 0);
      EXPECT_EQ(::setegid(0), 0);
    }
  }
  TAsNobody(const TAsNobody&) = delete;
  TAsNobody& operator=(const TAsNobody&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// While it lives, no file of this process can grow beyond the given size:
// writes beyond it fail as they do on a full disk.
class TDiskFullAfter {
 public:
  explicit TDiskFullAfter(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~TDiskFullAfter() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  TDiskFullAfter(const TDiskFullAfter&) = delete;
  TDiskFullAfter& operator=(const TDiskFullAfter&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  sighandler_t oldHandler_ = SIG_DFL;
  bool ok_ = false;
};

}  // namespace brevanto::test
