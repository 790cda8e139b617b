/*
 * Packs the open administration into one zip, proves the result by reading it back, and gives it
 * its final name only then. MaakHistorieArchief drives the work: it makes a database backup,
 * closes the tables, collects the file list, writes a ".part" file, checks it and renames it.
 * TZipSchrijver does the writing through libarchive and ZipLezen is the shared reading loop, to
 * which the callers pass a handler for each entry. The file list ties the halves together, since
 * the same relative paths serve as entry names when writing and as the expected names when
 * checking. Failures travel as EHistorieArchief, and the tables are opened again on both ways out.
 */
#include "data/U_HistorieArchief.h"

#include "data/U_Archief.h"
#include "data/U_DataMod_Ord.h"
#include "data/U_DatabaseBackups.h"
#include "data/U_Mappen.h"
#include "shell/U_CentralModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <memory>

namespace brevanto {

namespace {

// Folders whose content is made again from the database or was thrown away.
bool OvergeslagenMap(const QString& naam) {
  // The names stand in lower case because the lookup lowers its argument first: "Preview5" is
  // skipped, while "preview6" matches nothing and is packed.
  static const QSet<QString> mappen = {QStringLiteral("trash"),    QStringLiteral("preview"),
                                       QStringLiteral("preview5"), QStringLiteral("publish"),
                                       QStringLiteral("publish5"), QStringLiteral("previewbase")};
  return mappen.contains(naam.toLower());
}

// Appends the files of one subfolder tree as paths relative to basis. The walk itself enters
// skipped folders too; their files are dropped one by one by looking at the folder names in the
// path.
void MapToevoegen(const QString& basis, const QString& map, bool zonderArchief, QStringList& bestanden) {
  QDirIterator it(map, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QString relatief = QDir(basis).relativeFilePath(it.filePath());
    const QStringList delen = relatief.split(QLatin1Char('/'));
    // The test is on the file name alone and respects case, so a folder with "A0." in its name
    // does not drop its files here.
    bool overslaan = it.fileName().contains(QLatin1String("A0."));
    // The last part is the file name and is left out of the folder test: for "data/preview/x.html"
    // only "data" and "preview" are looked up, and the second drops the file.
    for (int i = 0; i + 1 < delen.size() && !overslaan; ++i)
      overslaan = OvergeslagenMap(delen[i]) ||
                  (zonderArchief && delen[i].compare(QLatin1String("archive"), Qt::CaseInsensitive) == 0);
    if (!overslaan)
      bestanden << relatief;
  }
}

// Owns one libarchive write handle. The calls must come as Openen, then Toevoegen for each file,
// then Sluiten; when one of them throws, the destructor still frees the handle.
class TZipSchrijver {
 public:
  explicit TZipSchrijver(const QString& archief) : archief_(archief) {}
  ~TZipSchrijver() {
    if (a_)
      archive_write_free(a_);
  }
  // A copy would free the same handle a second time.
  TZipSchrijver(const TZipSchrijver&) = delete;
  TZipSchrijver& operator=(const TZipSchrijver&) = delete;

  void Openen() {
    a_ = archive_write_new();
    archive_write_set_format_zip(a_);
    archive_write_zip_set_compression_deflate(a_);
    archive_write_set_options(a_, "zip:hdrcharset=UTF-8,zip:compression-level=9");
    if (archive_write_open_filename(a_, QFile::encodeName(archief_).constData()) != ARCHIVE_OK)
      Fout(QStringLiteral("Cannot write %1").arg(archief_));
  }
  void Toevoegen(const QString& pad, const QString& naam) {
    QFile in(pad);
    if (!in.open(QIODevice::ReadOnly))
      throw EHistorieArchief(QStringLiteral("Cannot read %1").arg(pad));
    const QFileInfo info(pad);
    // The zip entry is described before its data, so the size set here is a promise that the loop
    // below has to meet exactly.
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname_utf8(entry, naam.toUtf8().constData());
    archive_entry_set_size(entry, info.size());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_mtime(entry, info.lastModified().toSecsSinceEpoch(), 0);
    const int rc = archive_write_header(a_, entry);
    // Freed before the result is looked at, so a refused header does not leak the entry.
    archive_entry_free(entry);
    if (rc != ARCHIVE_OK)
      Fout(QStringLiteral("Cannot write %1").arg(archief_));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    qint64 totaal = 0;
    // Copies exactly the size announced in the header, in pieces of at most 65536 bytes: a file of
    // 150000 bytes goes in as 65536, 65536 and 18928. Bytes added to the file after its size was
    // taken are not read.
    while (totaal < info.size()) {
      const qint64 gelezen = in.read(buffer.data(), std::min<qint64>(buffer.size(), info.size() - totaal));
      // A file that changed while it was packed makes the archive unsound.
      if (gelezen <= 0)
        throw EHistorieArchief(QStringLiteral("Cannot read %1").arg(pad));
      if (archive_write_data(a_, buffer.constData(), static_cast<size_t>(gelezen)) < 0)
        Fout(QStringLiteral("Cannot write %1").arg(archief_));
      totaal += gelezen;
    }
    if (archive_write_finish_entry(a_) != ARCHIVE_OK)
      Fout(QStringLiteral("Cannot write %1").arg(archief_));
  }
  // Closing writes the zip's central directory, so a full disk may show up only here. The
  // destructor ignores such an error, which is why a writer must call this before the file counts
  // as written.
  void Sluiten() {
    const int rc = archive_write_close(a_);
    if (rc != ARCHIVE_OK)
      Fout(QStringLiteral("Cannot write %1").arg(archief_));
  }

 private:
  // Adds libarchive's own reason when there is one. The text is read from the handle, so this must
  // run before the handle is freed.
  [[noreturn]] void Fout(const QString& tekst) const {
    const char* reden = a_ ? archive_error_string(a_) : nullptr;
    throw EHistorieArchief(reden ? tekst + QStringLiteral(": ") + QString::fromLocal8Bit(reden) : tekst);
  }
  QString archief_;
  archive* a_ = nullptr;
};

// Walks the entries of a zip archive; the handler reads or skips the data.
template <typename F>
void ZipLezen(const QString& archief, F&& perEntry) {
  // The deleter frees the reader on every way out, also when a handler throws in the middle of an
  // entry.
  const std::unique_ptr<archive, int (*)(archive*)> lezer(archive_read_new(), &archive_read_free);
  archive* a = lezer.get();
  archive_read_support_format_zip(a);
  const auto fout = [&](const QString& tekst) {
    const char* reden = archive_error_string(a);
    throw EHistorieArchief(reden ? tekst + QStringLiteral(": ") + QString::fromLocal8Bit(reden) : tekst);
  };
  if (archive_read_open_filename(a, QFile::encodeName(archief).constData(), 1 << 16) != ARCHIVE_OK)
    fout(QStringLiteral("Cannot open %1").arg(archief));
  archive_entry* entry = nullptr;
  int rc;
  // The loop stops at the first result that is not plain success. Only a regular end of archive is
  // accepted afterwards, so a mere warning from libarchive also makes the archive fail.
  while ((rc = archive_read_next_header(a, &entry)) == ARCHIVE_OK) {
    const QString naam = QString::fromUtf8(archive_entry_pathname_utf8(entry));
    if (!perEntry(a, naam))
      fout(QStringLiteral("Cannot read %1 in %2").arg(naam, archief));
  }
  if (rc != ARCHIVE_EOF)
    fout(QStringLiteral("Cannot read %1").arg(archief));
}

}  // namespace

QStringList AdminArchiefBestanden(const QString& adminMap, bool zonderArchief) {
  QStringList bestanden;
  const QDir basis(adminMap);
  // Only this top level is sorted by name and loses names that start with a dot; deeper levels go
  // through MapToevoegen, which applies the other rules to every folder on the path.
  for (const QFileInfo& info :
       basis.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString naam = info.fileName();
    if (naam.startsWith(QLatin1Char('.')))
      continue;
    if (info.isDir()) {
      if (OvergeslagenMap(naam) || (zonderArchief && naam.compare(QLatin1String("archive"), Qt::CaseInsensitive) == 0))
        continue;
      MapToevoegen(basis.path(), info.filePath(), zonderArchief, bestanden);
    } else if (!naam.contains(QLatin1String("A0."))) {
      bestanden << naam;
    }
  }
  return bestanden;
}

void ZipVanBestandenSchrijven(const QString& archief, const QString& basisMap, const QStringList& bestanden,
                              const std::function<void(int, int)>& voortgang) {
  TZipSchrijver zip(archief);
  zip.Openen();
  const QDir basis(basisMap);
  for (int i = 0; i < bestanden.size(); ++i) {
    zip.Toevoegen(basis.filePath(bestanden[i]), bestanden[i]);
    if (voortgang)
      voortgang(i + 1, static_cast<int>(bestanden.size()));
    // Keeps the windows alive during a long pack. Other event handlers can run here, between two
    // files.
    QCoreApplication::processEvents();
  }
  zip.Sluiten();
}

QStringList ZipInhoudControleren(const QString& archief) {
  QStringList namen;
  ZipLezen(archief, [&](archive* a, const QString& naam) {
    char buffer[1 << 14];
    la_ssize_t n;
    // The data is thrown away, but reading it to the end is what makes libarchive unpack it and
    // compare the checksum. A negative count is an error and turns into a false result, on which
    // ZipLezen throws.
    while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0) {
    }
    namen << naam;
    return n == 0;
  });
  return namen;
}

// Walks the whole archive even after the entry was found, so damage further on still throws. If
// two entries carry the name, the later one overwrites the earlier, because opening for writing
// truncates the file.
bool ZipBestandUitpakken(const QString& archief, const QString& entry, const QString& doel) {
  bool gevonden = false;
  ZipLezen(archief, [&](archive* a, const QString& naam) {
    if (naam != entry)
      return archive_read_data_skip(a) == ARCHIVE_OK;
    QFile uit(doel);
    if (!uit.open(QIODevice::WriteOnly))
      throw EHistorieArchief(QStringLiteral("Cannot write %1").arg(doel));
    char buffer[1 << 14];
    la_ssize_t n;
    while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0)
      if (uit.write(buffer, n) != n)
        throw EHistorieArchief(QStringLiteral("Cannot write %1").arg(doel));
    gevonden = n == 0;
    return n == 0;
  });
  return gevonden;
}

// Reads the archive twice: once whole to check the data and collect the names, and once to take
// out the database backup. The unpacked copy lives in a temporary folder that disappears with this
// function.
void HistorieArchiefControleren(const QString& archief, const QStringList& verwacht, tDbEngine engine,
                                const QString& databaseBackup, const QStringList& tabellen) {
  const QStringList inhoud = ZipInhoudControleren(archief);
  const QSet<QString> aanwezig(inhoud.begin(), inhoud.end());
  for (const QString& bestand : verwacht)
    if (!aanwezig.contains(bestand))
      throw EHistorieArchief(QStringLiteral("The archive %1 lacks %2").arg(archief, bestand));
  QTemporaryDir werk;
  const QString kopie = werk.filePath(QFileInfo(databaseBackup).fileName());
  if (!werk.isValid() || !ZipBestandUitpakken(archief, databaseBackup, kopie))
    throw EHistorieArchief(QStringLiteral("The archive %1 lacks the database %2").arg(archief, databaseBackup));
  try {
    DatabaseBackupControleren(engine, kopie, tabellen);
  } catch (const EDatabaseError& e) {
    throw EHistorieArchief(
        QStringLiteral("The database in the archive %1 does not read back: %2").arg(archief, e.Message()));
  }
}

// For a folder "Winkel.bradmin" and a short date of "12/31/24" the name becomes "Winkel
// (12-31-24).brhz". Cleaning the path first matters, as a trailing slash would leave no folder
// name to take.
QString HistorieBestandsnaamVoorstel(const QString& adminMap, QDate datum) {
  QString tekst = QLocale().toString(datum, QLocale::ShortFormat);
  for (QChar& c : tekst)
    if (!c.isLetterOrNumber())
      c = QLatin1Char('-');
  return QFileInfo(QDir::cleanPath(adminMap)).completeBaseName() + QStringLiteral(" (") + tekst +
         QStringLiteral(").brhz");
}

void MaakHistorieArchief(const QString& bestand, const std::function<void(int, int)>& voortgang) {
  if (!DataMod_Ord || !CentralModule || CentralModule->AdminFolder.isEmpty())
    throw EHistorieArchief(QStringLiteral("No administration is open"));
  TDataMod_Ord& dm = *DataMod_Ord;
  const QString adminMap = CentralModule->AdminFolder;
  const QString doel = QFileInfo(bestand).absoluteFilePath();
  const QString tijdelijk = doel + QStringLiteral(".part");

  // Stands outside the try block: if it throws, the tables have not been closed yet and need no
  // reopening.
  MaakElevateDBBackup(edbtStandaad);
  dm.BestandenSluiten(true);
  try {
    TDbConnection& db = dm.EDBDatabase.Connection();
    const QStringList tabellen = db.TableNames();
    // The local database file itself is packed too: everything written so
    // far goes into it first.
    if (db.Engine() == deSQLite)
      db.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    // Listed after the backup was made, so that the new backup file is among the files.
    QStringList bestanden = AdminArchiefBestanden(adminMap, /*zonderArchief=*/false);
    const QDir basis(adminMap);
    // The target may lie inside the folder being packed, and neither an earlier archive nor the
    // temporary file may then go into the new one. For a target elsewhere the relative path starts
    // with ".." and removes nothing.
    bestanden.removeAll(basis.relativeFilePath(doel));
    bestanden.removeAll(basis.relativeFilePath(tijdelijk));
    const QString backup = basis.relativeFilePath(GeefBackupNaam(edbtStandaad, 1));
    if (!bestanden.contains(backup))
      throw EHistorieArchief(QStringLiteral("The database backup %1 is missing").arg(backup));

    QFile::remove(tijdelijk);
    try {
      ZipVanBestandenSchrijven(tijdelijk, adminMap, bestanden, voortgang);
      HistorieArchiefControleren(tijdelijk, bestanden, db.Engine(), backup, tabellen);
      // Both names lie in the same folder, so this is a rename within one file system and no copy.
      // The checked file appears under its final name in one step.
      if (std::rename(QFile::encodeName(tijdelijk).constData(), QFile::encodeName(doel).constData()) != 0)
        throw EHistorieArchief(QStringLiteral("Cannot write %1").arg(doel));
    } catch (...) {
      QFile::remove(tijdelijk);
      throw;
    }
  } catch (...) {
    // The inner handler has already removed the temporary file; this one gives the user the tables
    // back before the error goes on.
    dm.BestandenOpenen(false, false);
    throw;
  }
  dm.BestandenOpenen(false, false);
}

}  // namespace brevanto
