/*
 * Stamps a transfer's progress texts with the time, hands them to the caller's list and pumps
 * events between them, so that a window stays alive while the transfer blocks its thread. Pauses
 * and time limits come from one process-wide hook. The name routines work in a chain: what the
 * check refuses is first made printable and then put into the failure message.
 */
#include "publication/transport/U_FTPActieLijst.h"

#include "foundation/U_Internationaliseer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTime>

namespace brevanto {

// The cut is at the first " - ", so "12:00:00 - a - b" gives "a - b"; a line without the mark is
// returned whole.
QStringList TFTPRegelLijst::Teksten() const {
  QStringList teksten;
  for (const QString& regel : regels_) {
    const qsizetype scheiding = regel.indexOf(QLatin1String(" - "));
    teksten << (scheiding < 0 ? regel : regel.mid(scheiding + 3));
  }
  return teksten;
}

QString FTPActieRegel(const QString& tekst) {
  QString schoon = tekst;
  schoon.remove(u'\r');
  schoon.remove(u'\n');
  return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + schoon;
}

void FTPPompen() {
  // Every line lets the window repaint and its cancel button in, but a
  // burst of lines (a thousand small files) pumps at most every 20 ms.
  static QElapsedTimer sinds;
  if (!sinds.isValid() || sinds.elapsed() >= 20) {
    QCoreApplication::processEvents();
    // Started after the pumping, so the 20 ms count from its end.
    sinds.start();
  }
}

void FTPActieRegelToevoegen(TFTPActieLijst* lijst, const QString& tekst) {
  try {
    if (lijst)
      lijst->RegelToevoegen(FTPActieRegel(tekst));
    FTPPompen();
  } catch (...) {
    // A progress line never stops a transfer.
  }
}

rFTPTestHook& FTPTestHook() {
  static rFTPTestHook hook;
  return hook;
}

void FTPPauze(int ms) {
  // Noted before the factor is applied, so a test that skips the pauses still sees the lengths
  // asked for.
  FTPTestHook().gevraagdePauzes << ms;
  const qint64 duur = static_cast<qint64>(ms * FTPTestHook().pauzeFactor);
  QElapsedTimer klok;
  klok.start();
  // Runs once even for a zero length, so events are pumped in any case; sleeps are cut into slices
  // of at most 20 ms.
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const qint64 rest = duur - klok.elapsed();
    if (rest > 0)
      QThread::msleep(static_cast<unsigned long>(std::min<qint64>(rest, 20)));
  } while (klok.elapsed() < duur);
}

bool FTPBestandsnaamGeldig(const QString& naam) {
  if (naam.isEmpty() || naam == QLatin1String(".") || naam == QLatin1String("..") || naam.size() > 255)
    return false;
  for (const QChar c : naam)
    if (c == u'/' || c == u'\\' || c == QChar(0))
      return false;
  return true;
}

QString FTPNaamVoorMelding(const QString& naam) {
  QString getoond;
  for (const QChar c : naam) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f)
      getoond += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    else
      getoond += c;
  }
  // Cut after the escaping, in which one tab already takes the four characters "\x09".
  return getoond.size() > 300 ? getoond.left(300) + QStringLiteral("...") : getoond;
}

QString FTPNaamGeweigerdRegel(const QString& naam) {
  return GeefBericht(QStringLiteral("31566"), FTPNaamVoorMelding(naam));
}

}  // namespace brevanto
