#pragma once
// Reading a zip archive back in tests, independently of the program's own
// archive helpers.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <archive_entry.h>
#include <sys/types.h>

#include <utility>

namespace brevanto::test {

// Entry name -> content of a zip archive; empty when it cannot be read.
QMap<QString, QByteArray> ZipInhoud(const QString& file);

// One entry of an archive written by SchrijfRauwArchief.
struct rRauweEntry {
  rRauweEntry(QString n, QByteArray i, mode_t s = AE_IFREG, QString l = {}, bool h = false)
      : naam(std::move(n)), inhoud(std::move(i)), soort(s), link(std::move(l)), hard(h) {}
  QString naam;
  QByteArray inhoud;
  mode_t soort = AE_IFREG;
  QString link;  // symbolic or hard link target
  bool hard = false;
  mode_t perm = 0644;
};

// A zip (or tar) with exactly the entries given, also ones the program
// would never write.
void SchrijfRauwArchief(const QString& file, const QList<rRauweEntry>& entries, bool tar = false);

}  // namespace brevanto::test
