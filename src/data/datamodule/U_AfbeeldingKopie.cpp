/*
 * Finds a picture by trying a fixed list of extensions and copies it under a new name, at once or
 * on a private thread pool. A pool copy that fails adds its destination to a list guarded by a
 * mutex, since GeefAfbeelding has already returned. AfbeeldingKopieenAfwachten lets the pool
 * finish, then takes and empties that list, so it belongs before any use of the copied files.
 */
#include "data/datamodule/U_AfbeeldingKopie.h"

#include "foundation/U_files.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QThreadPool>

namespace brevanto {
namespace {

// The order decides: with both a .bmp and a .png present, the .bmp is taken.
const char* const kSoorten[] = {".bmp", ".gif", ".png", ".jpg", ".jpeg"};

QThreadPool& KopiePool() {
  static QThreadPool pool;
  return pool;
}

QMutex& FoutenSlot() {
  static QMutex slot;
  return slot;
}

QStringList& Fouten() {
  static QStringList fouten;
  return fouten;
}

// A name from data that stays inside its folder: no "..", no absolute name,
// no folder part, and (for a file that exists) no link out of the folder.
bool BinnenMap(const QString& map, const QString& naam) {
  if (naam.isEmpty() || QDir::isAbsolutePath(naam) || naam.contains(QLatin1Char('/')) ||
      naam.contains(QLatin1Char('\\')) || naam == QLatin1String("..") || naam == QLatin1String("."))
    return false;
  return IsPathInsideFolder(map, QDir(map).filePath(naam));
}

}  // namespace

bool GeefAfbeelding(const QString& bronMap, const QString& doelMap, const QString& bronNaam, QString& resultaat,
                    bool opPool, bool verwijderOud, bool kopieren, const QString& adresVoorvoegsel,
                    const QString& nieuweNaam) {
  resultaat.clear();
  try {
    const QString bron = QDir::cleanPath(IncludeTrailingBackslashExpanded(bronMap));
    const QString doel = QDir::cleanPath(IncludeTrailingBackslashExpanded(doelMap));
    const QString naam = SafeFileName(nieuweNaam.toLower(), QLatin1Char('-'));
    if (naam.isEmpty())
      return false;
    if (verwijderOud)
      for (const char* soort : kSoorten) {
        const QString oud = QDir(doel).filePath(naam + QLatin1String(soort));
        // isFile follows links, so a link whose target is gone needs the second test.
        if (QFileInfo(oud).isFile() || QFileInfo(oud).isSymLink())
          QFile::remove(oud);
      }
    for (const char* soort : kSoorten) {
      const QString bronBestand = bronNaam + QLatin1String(soort);
      if (!BinnenMap(bron, bronBestand) || !QFileInfo(QDir(bron).filePath(bronBestand)).isFile())
        continue;
      const QString doelNaam = naam + QLatin1String(soort);
      const QString van = QDir(bron).filePath(bronBestand);
      const QString naar = QDir(doel).filePath(doelNaam);
      bool gezet = !kopieren;
      if (kopieren && opPool) {
        // The paths are captured by value because the task can outlive this call.
        KopiePool().start([van, naar] {
          if (!FileCopy(van, naar)) {
            QMutexLocker slot(&FoutenSlot());
            Fouten() << naar;
          }
        });
        gezet = true;
      } else if (kopieren) {
        gezet = FileCopy(van, naar) && QFileInfo::exists(naar);
      }
      if (gezet)
        resultaat = adresVoorvoegsel.isEmpty() ? doelNaam : IncludeTrailingSlash(adresVoorvoegsel, false) + doelNaam;
      // The first kind found settles the result; a failed copy does not try the next extension.
      return gezet;
    }
  } catch (const std::exception&) {
    resultaat.clear();
  }
  return false;
}

QStringList AfbeeldingKopieenAfwachten() {
  // Wait before taking the lock: a failing copy needs the same mutex to report, and holding it
  // here would block both.
  KopiePool().waitForDone();
  QMutexLocker slot(&FoutenSlot());
  QStringList fouten = Fouten();
  Fouten().clear();
  return fouten;
}

}  // namespace brevanto
