#pragma once
// What every transfer shares: the progress list it writes its lines into,
// the fixed pauses, the time-outs and the check of remote file names.

#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto {

// The progress list a caller hands in. A window shows the lines in its list
// widget; headless callers (automatic tasks, tests) keep them in a plain
// list.
class TFTPActieLijst {
 public:
  virtual ~TFTPActieLijst() = default;
  // Adds one finished line (time, " - ", text) and shows it as the current
  // one.
  virtual void RegelToevoegen(const QString& regel) = 0;
};

// The progress list without a window.
class TFTPRegelLijst : public TFTPActieLijst {
 public:
  void RegelToevoegen(const QString& regel) override { regels_ << regel; }
  // The whole lines, and their texts without the time in front.
  const QStringList& Regels() const { return regels_; }
  QStringList Teksten() const;
  void Wissen() { regels_.clear(); }

 private:
  QStringList regels_;
};

// Pumps events, at most every 20 ms.
void FTPPompen();

// The line of a text: the current time (the program's time format), " - "
// and the text with its carriage returns and line feeds taken out.
QString FTPActieRegel(const QString& tekst);

// Adds the line of a text to the list (none: nothing) and pumps events, so
// that the window repaints and its cancel button can run. A failure while
// writing the line never reaches the transfer.
void FTPActieRegelToevoegen(TFTPActieLijst* lijst, const QString& tekst);

// A fixed pause of the transport (after a close, after a connect, between
// attempts), with events pumped meanwhile. Its length is the asked one times
// the factor tests and benchmarks set.
void FTPPauze(int ms);

// Test hooks: the factor of every pause (1 in use; 0 skips them), the
// pauses asked since the hook was last cleared, and the seconds the
// transport waits for a connection, a server reply or data (60 in use).
struct rFTPTestHook {
  double pauzeFactor = 1.0;
  QList<int> gevraagdePauzes;
  int tijdslimietSeconden = 60;
};
rFTPTestHook& FTPTestHook();

// Whether a name is a plain file name in its folder: not empty, not "." or
// "..", no "/", "\" or NUL, at most 255 characters. Every file name a caller
// passes and every name a server lists passes this check before any path is
// built from it.
bool FTPBestandsnaamGeldig(const QString& naam);
// The name as a line may show it (control characters made visible).
QString FTPNaamVoorMelding(const QString& naam);

// The failure line for a refused name (message 31566).
QString FTPNaamGeweigerdRegel(const QString& naam);

}  // namespace brevanto
