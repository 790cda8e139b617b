#pragma once
// Network helpers of the tests: bounded waits that keep events flowing, a
// port where nothing listens, finding command-line tools, and a private
// network namespace for tests that must be sure no packet leaves the machine.

#include <QString>

class QProcess;

#include <functional>

namespace brevanto::test {

// Processes events until the condition holds or the time is up; returns the
// condition's last value.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Processes events for the given time.
void Pause(int ms);

// A port on 127.0.0.1 where nothing listens, so a connection is refused.
quint16 RefusingPort();

// The path of a command-line tool (also in the administrator's folders, which
// are not on every PATH); empty when absent.
QString FindTool(const QString& name);

// Ends a helper program the test started: asked to end, then killed when it
// does not within three seconds. Nothing when it is not running.
void StopProcess(QProcess& process);

// For tests that must run without any network but loopback. Inside the private
// network namespace it brings loopback up, checks that loopback is all there
// is and returns true: the test then does its work. Outside it runs the
// calling test again in a namespace of its own (unshare --net), reports that
// run's outcome as this test's and returns false: the test then returns.
bool InOwnNetwork(int timeoutMs);

}  // namespace brevanto::test
