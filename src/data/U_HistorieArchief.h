#pragma once
// The history archive (".brhz") of the open administration: a zip of its
// folder, made before the past is zeroed, that the program can later open as
// a read-only administration.
//
// A fresh standard database backup goes into the administration's backup
// store first, so that the archive carries the database whatever the engine
// (a server's database lives outside the folder). The archive is written
// beside its target under a temporary name and counts only once it reads
// back: every entry decompresses with a sound checksum, every packed file is
// in it, and the database backup inside opens with the tables of the live
// database. Only then does it take the target's name; a failure leaves no
// archive and an existing file of that name as it was.

#include "platform/db/U_DbConnection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace brevanto {

class EHistorieArchief : public std::runtime_error {
 public:
  explicit EHistorieArchief(const QString& tekst) : std::runtime_error(tekst.toStdString()), tekst_(tekst) {}
  const QString& Tekst() const { return tekst_; }

 private:
  QString tekst_;
};

// The files of the administration folder that an archive of it holds, as
// paths relative to that folder with "/": the files directly in it and the
// whole tree of every subfolder, leaving out names that start with ".", the
// folder "trash" (in any case), the folders of the publication and preview
// trees (preview, preview5, publish, publish5, previewbase), names containing
// "A0." and, without the archive, the folder "archive".
QStringList AdminArchiefBestanden(const QString& adminMap, bool zonderArchief);

// Writes the files (relative to the base folder) into a new zip archive; the
// progress reports files done and their count. Throws EHistorieArchief.
void ZipVanBestandenSchrijven(const QString& archief, const QString& basisMap, const QStringList& bestanden,
                              const std::function<void(int, int)>& voortgang = {});

// The entries of a zip archive after every entry was read whole (the zip
// checksums checked). Throws EHistorieArchief when the archive does not read.
QStringList ZipInhoudControleren(const QString& archief);
// Writes one entry of a zip archive to a file; false when it is not there.
bool ZipBestandUitpakken(const QString& archief, const QString& entry, const QString& doel);

// Checks a written history archive: every expected file is an entry, and the
// database backup entry (relative path) opens on the engine with the tables.
// Throws EHistorieArchief.
void HistorieArchiefControleren(const QString& archief, const QStringList& verwacht, tDbEngine engine,
                                const QString& databaseBackup, const QStringList& tabellen);

// The proposed name of a history archive of the administration folder: its
// own name without extension, " (", the date in the short date format with
// "-" between its parts, ").brhz".
QString HistorieBestandsnaamVoorstel(const QString& adminMap, QDate datum);

// Saves the open administration as a history archive in the file: the
// standard database backup, the tables closed, the folder packed and read
// back, the tables open again (also after a failure). Throws
// EHistorieArchief, or EDatabaseError when the database backup failed.
void MaakHistorieArchief(const QString& bestand, const std::function<void(int, int)>& voortgang = {});

}  // namespace brevanto
