/*
 * Writes and reads archives through libarchive. TZipSchrijver streams its entries into work files
 * named after the target with a .part number, which only its Close renames to the final names; a
 * writer destroyed earlier takes its work files with it. ArchiefUitpakken reads an archive twice,
 * first the headers for duplicates and space, then the data into a new folder beside the target,
 * and only a complete result is renamed, merged or exchanged into place. The one state shared
 * between calls is the read hook, guarded by its mutex.
 */
#include "platform/archive/U_Archive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <locale.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/files/U_OwnFiles.h"
#include "platform/files/U_PathRules.h"

namespace brevanto {
namespace {

QString LocalPath(const QString& path) {
  return files::FromStoredPath(path);
}

// Keeps the event loop turning between entries of a long job. Without an application object, as in
// a plain command-line run, it does nothing.
void PumpEvents() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

// A target path must not be a link: writing through it could leave the
// target folder. A link found there is removed so a real file takes its place.
bool ClearLinkAt(const QString& target) {
  if (!QFileInfo(target).isSymLink())
    return true;
  return QFile::remove(target);
}

// Gives an absolute, cleaned folder without a trailing delimiter, so that a suffix added to it
// names a sibling and not a child: "/data/x//" becomes "/data/x". A lone "/" is kept, a relative
// path is read from the current directory, and an empty one stays empty for the callers to refuse.
QString CleanFolder(const QString& folder) {
  QString local = LocalPath(folder);
  while (local.size() > 1 && (local.endsWith(QLatin1Char('/')) || local.endsWith(QLatin1Char('\\'))))
    local.chop(1);
  return local.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(local));
}

// Translates Unix mode bits one by one, setting Qt's Owner and User flags together: 0640 gives
// read and write for the owner and read for the group. The bit 0002 has no line here, in step with
// UitgepaktePermissie, which clears it.
QFileDevice::Permissions PermissionsOf(unsigned bits) {
  QFileDevice::Permissions p;
  if (bits & 0400)
    p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
  if (bits & 0200)
    p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
  if (bits & 0100)
    p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
  if (bits & 0040)
    p |= QFileDevice::ReadGroup;
  if (bits & 0020)
    p |= QFileDevice::WriteGroup;
  if (bits & 0010)
    p |= QFileDevice::ExeGroup;
  if (bits & 0004)
    p |= QFileDevice::ReadOther;
  if (bits & 0001)
    p |= QFileDevice::ExeOther;
  return p;
}

// Guards gLeesHaak, which one thread may replace while another is adding files.
QMutex gHaakMutex;
std::function<bool(const QString&, qint64)> gLeesHaak;

// The hook runs while the mutex is held, so it must not call ZipLeesHaakVoorTest itself: the mutex
// is not recursive and the thread would wait for itself. Without a hook every read is allowed.
bool LeesHaakStaatToe(const QString& bron, qint64 offset) {
  QMutexLocker lock(&gHaakMutex);
  return !gLeesHaak || gLeesHaak(bron, offset);
}

// Removes a work folder with what it holds; what is left behind is the next
// start's clean-up, never a reason to fail the job.
void PurgeFolder(const QString& folder) {
  QString error;
  files::DirPurge(folder, true, error);
}

// The process's umask, read without changing it (changing it for a moment
// would give files other threads make meanwhile the wrong mode).
mode_t CurrentUmask() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith("Umask:")) {
        bool ok = false;
        // The value is octal text: "0022" must be read with base 8 to give 022 (decimal 18).
        const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
        if (ok)
          return static_cast<mode_t>(mask);
      }
    }
  }
  return 022;
}

// Drops only the last extension, so "/a/set.2.zip" gives "/a/set.2". Close and ZipVolumes both
// build the volume names from it and must keep doing so, or written volumes would not be found
// again.
QString VolumeBase(const QString& fileName) {
  const QFileInfo info(fileName);
  return info.path() + QLatin1Char('/') + info.completeBaseName();
}

}  // namespace

// --- writing ------------------------------------------------------------------------

struct TZipSchrijver::TImpl {
  // The final name of the archive; until Close succeeds only work files derived from it are
  // written.
  QString fileName;
  // The largest size of one volume in bytes; 0 means a single file without splitting.
  qint64 volumeBytes = 0;
  QFile current;
  // The work files that still belong to this writer, in volume order. Discard deletes what is
  // listed here, so the list must be emptied once the files have their final names.
  QStringList parts;
  // Bytes in the current volume, set back to 0 by NextVolume, whereas written counts on over all
  // volumes.
  qint64 inVolume = 0;
  struct archive* archive = nullptr;
  qint64 written = 0;
  // Set once an entry could not be completed; from then on Add refuses and Close discards the
  // archive.
  bool failed = false;
  bool writeFailed = false;
  QString writeError;  // the system's reason of a failed write (a full disk)

  // Keeps a reason that is already there: Write stores the system's reason first, and the QFile,
  // which took no part in that write, could not give it.
  void WriteFailed() {
    writeFailed = true;
    if (writeError.isEmpty())
      writeError = current.errorString();
  }

  // Closes the current work file and begins the next, numbered from 1. NewOnly makes the open fail
  // if the name is taken again after the removal, and the work file is readable by its owner
  // alone. It joins parts only once it is open, so Discard never deletes a file that this writer
  // did not make.
  bool NextVolume() {
    if (current.isOpen()) {
      if (!current.flush())
        return false;
      current.close();
    }
    const QString part = fileName + QStringLiteral(".part%1").arg(parts.size() + 1);
    // A work file left by an earlier run must not lend its mode or owner.
    QFile::remove(part);
    current.setFileName(part);
    if (!current.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      return false;
    parts << part;
    inVolume = 0;
    return true;
  }

  // The open file is closed before the removal. With an empty list nothing is deleted, which makes
  // the call harmless after a successful Close.
  void Discard() {
    if (current.isOpen())
      current.close();
    for (const QString& part : parts)
      QFile::remove(part);
    parts.clear();
  }

  // The callback through which libarchive hands over its output. It cuts the block at volume
  // borders and reports the full size or -1, never a partial count. With volumes of 100 bytes, a
  // first block of 250 becomes parts of 100, 100 and 50.
  static la_ssize_t Write(struct archive*, void* self, const void* data, size_t size) {
    auto* writer = static_cast<TImpl*>(self);
    const char* bytes = static_cast<const char*>(data);
    qint64 left = static_cast<qint64>(size);
    while (left > 0) {
      // The next volume is begun only when there are more bytes to write, so an archive that
      // exactly fills its last volume leaves no empty part behind it.
      if (writer->volumeBytes > 0 && writer->inVolume >= writer->volumeBytes && !writer->NextVolume()) {
        writer->WriteFailed();
        return -1;
      }
      const qint64 room = writer->volumeBytes > 0 ? writer->volumeBytes - writer->inVolume : left;
      const qint64 chunk = std::min(left, room);
      // Straight to the descriptor: a full disk is reported with its
      // reason, which a buffered write loses ("Unknown error").
      for (qint64 done = 0; done < chunk;) {
        const ssize_t n = ::write(writer->current.handle(), bytes + done, static_cast<size_t>(chunk - done));
        if (n < 0 && errno == EINTR)
          continue;
        // A write of 0 bytes sets no errno, so EIO stands in for it; looping on would never end.
        if (n <= 0) {
          writer->writeError = SystemReason(n < 0 ? errno : EIO);
          writer->WriteFailed();
          return -1;
        }
        done += n;
      }
      writer->inVolume += chunk;
      writer->written += chunk;
      bytes += chunk;
      left -= chunk;
    }
    return static_cast<la_ssize_t>(size);
  }
};

TZipSchrijver::TZipSchrijver(const QString& zipFileName, qint64 volumeBytes) : impl_(std::make_unique<TImpl>()) {
  impl_->fileName = zipFileName;
  impl_->volumeBytes = volumeBytes;
}

// The order matters: freeing an archive that was not closed may still flush data through Write,
// which needs the work file and can even begin another one. Discard comes last to catch those too.
// After a successful Close both steps find nothing to do.
TZipSchrijver::~TZipSchrijver() {
  if (impl_->archive != nullptr)
    archive_write_free(impl_->archive);
  impl_->Discard();
}

// Must succeed before Add is called. The first volume is opened here because Write begins a new
// one only after a full one, and never when no volume size is set.
bool TZipSchrijver::Open() {
  if (!impl_->NextVolume())
    return false;
  impl_->archive = archive_write_new();
  if (impl_->archive == nullptr)
    return false;
  archive_write_set_format_zip(impl_->archive);
  archive_write_zip_set_compression_deflate(impl_->archive);
  archive_write_set_options(impl_->archive, "zip:hdrcharset=UTF-8");
  // Older libraries know no level; they pack at their default then.
  archive_write_set_options(impl_->archive, "zip:compression-level=9");
  // Keeps libarchive from padding the last block with zeros, so the file ends where the zip data
  // ends.
  archive_write_set_bytes_in_last_block(impl_->archive, 1);
  return archive_write_open2(impl_->archive, impl_.get(), nullptr, &TImpl::Write, nullptr, nullptr) == ARCHIVE_OK;
}

qint64 TZipSchrijver::BytesWritten() const {
  return impl_->written;
}

// The system's reason goes before libarchive's text, which for a failed callback says less. Close
// frees the archive, so afterwards only the system's reason is left.
QString TZipSchrijver::LastError() const {
  if (!impl_->writeError.isEmpty())
    return impl_->writeError;
  return impl_->archive ? QString::fromUtf8(archive_error_string(impl_->archive)) : QString();
}

// Adds one file under the given name, in steps of header, data and end of entry. A source that
// cannot be opened or is no regular file gives ztNietGeopend before anything was written, so the
// writer stays usable and the caller may go on. Each later failure leaves a half entry in the
// stream and therefore sets failed.
tZipToevoegen TZipSchrijver::Add(const QString& bron, const QString& naam) {
  if (impl_->failed || impl_->archive == nullptr)
    return tZipToevoegen::ztArchiefFout;
  QFile in(bron);
  if (!in.open(QIODevice::ReadOnly))
    return tZipToevoegen::ztNietGeopend;
  // Size, mode and time are taken from the opened handle, not from the path, so they belong to the
  // very file that is read even if the name is replaced meanwhile.
  struct stat st {};
  if (::fstat(in.handle(), &st) != 0 || !S_ISREG(st.st_mode))
    return tZipToevoegen::ztNietGeopend;
  const qint64 size = st.st_size;
  archive_entry* entry = archive_entry_new();
  const QByteArray name = naam.toUtf8();
  archive_entry_set_pathname_utf8(entry, name.constData());
  archive_entry_set_size(entry, size);
  archive_entry_set_filetype(entry, AE_IFREG);
  // The file's own bits, so that a private file stays private when unpacked.
  archive_entry_set_perm(entry, st.st_mode & 0777);
  archive_entry_set_mtime(entry, st.st_mtim.tv_sec, 0);
  const int header = archive_write_header(impl_->archive, entry);
  archive_entry_free(entry);
  if (header != ARCHIVE_OK) {
    impl_->failed = true;
    return tZipToevoegen::ztArchiefFout;
  }
  QByteArray buffer(1 << 16, Qt::Uninitialized);
  qint64 total = 0;
  // Reads exactly the size given in the header, since the entry may not differ from it: 150000
  // bytes go in blocks of 65536, 65536 and 18928. What is appended to the file meanwhile is left
  // out, and an empty file skips the loop.
  while (total < size) {
    const qint64 want = std::min<qint64>(buffer.size(), size - total);
    const qint64 got = LeesHaakStaatToe(bron, total) ? in.read(buffer.data(), want) : -1;
    if (got <= 0) {
      // The file shrank or failed while read: its entry cannot be made whole,
      // and padding it would hide the loss, so the archive is given up.
      impl_->failed = true;
      return tZipToevoegen::ztOnvolledig;
    }
    if (archive_write_data(impl_->archive, buffer.constData(), static_cast<size_t>(got)) < 0) {
      impl_->failed = true;
      return tZipToevoegen::ztArchiefFout;
    }
    total += got;
  }
  if (archive_write_finish_entry(impl_->archive) != ARCHIVE_OK) {
    impl_->failed = true;
    return tZipToevoegen::ztArchiefFout;
  }
  return tZipToevoegen::ztToegevoegd;
}

// Finishes the archive and gives it its final name. Nothing appears under that name before the
// directory is written, the last file is closed and controle has accepted the parts. After a
// failed Open, or when called a second time, there is no archive and the result is false.
bool TZipSchrijver::Close(const TZipControle& controle, QString* fout) {
  if (impl_->archive == nullptr) {
    impl_->Discard();
    return false;
  }
  // Closing writes the zip's central directory through Write, so it can still fill the disk or
  // begin a new volume; the parts are complete only after this.
  const bool closed = archive_write_close(impl_->archive) == ARCHIVE_OK;
  archive_write_free(impl_->archive);
  impl_->archive = nullptr;
  if (impl_->current.isOpen()) {
    if (!impl_->current.flush())
      impl_->WriteFailed();
    impl_->current.close();
  }
  if (!closed || impl_->failed || impl_->writeFailed) {
    impl_->Discard();
    if (fout && !impl_->writeError.isEmpty())
      *fout = QStringLiteral("Cannot write %1: %2").arg(impl_->fileName, impl_->writeError);
    return false;
  }
  QString reden;
  // The check sees the work files, in reading order, while an older archive of the same name is
  // still untouched; a refusal therefore costs only the new files.
  if (controle && !controle(impl_->parts, reden)) {
    impl_->Discard();
    if (fout)
      *fout = reden;
    return false;
  }
  const QString base = VolumeBase(impl_->fileName);
  QStringList names;
  // All parts but the last are numbered and the last takes the archive's own name, as split zips
  // do: three parts of "a.zip" become a.z01, a.z02 and a.zip. A single part skips the loop.
  for (qsizetype i = 0; i + 1 < impl_->parts.size(); ++i)
    names << base + QStringLiteral(".z%1").arg(i + 1, 2, 10, QLatin1Char('0'));
  names << impl_->fileName;
  // Volumes of an earlier, longer archive of that name would be read with
  // this one.
  for (int i = static_cast<int>(impl_->parts.size());; ++i) {
    // The search begins just past the volumes now written: after three parts at .z03, after one
    // part at .z01. It ends at the first missing number, as the reading in ZipVolumes does.
    const QString stale = base + QStringLiteral(".z%1").arg(i, 2, 10, QLatin1Char('0'));
    if (!QFileInfo::exists(stale))
      break;
    QFile::remove(stale);
  }
  for (qsizetype i = 0; i < impl_->parts.size(); ++i) {
    if (std::rename(QFile::encodeName(impl_->parts[i]).constData(), QFile::encodeName(names[i]).constData()) != 0) {
      impl_->Discard();
      return false;
    }
  }
  // The files now have their final names; emptying the list tells Discard that the work files are
  // gone.
  impl_->parts.clear();
  return true;
}

// Writes all items or nothing: every early return destroys the writer, which removes the work
// files. Unlike Add's own rule, an item that cannot be opened ends the job here. The folder of the
// archive is created when missing.
bool ZipSchrijven(const QString& zipFileName, const QList<rArchiefItem>& items, qint64 volumeBytes,
                  const TZipVoortgang& voortgang, QString& fout, const TZipControle& controle) {
  const QString bestand = LocalPath(zipFileName);
  if (bestand.isEmpty() || !files::ForceFolder(QFileInfo(bestand).absolutePath())) {
    fout = QStringLiteral("Cannot create %1").arg(zipFileName);
    return false;
  }
  qint64 totaal = 0;
  for (const rArchiefItem& item : items)
    totaal += std::max<qint64>(0, QFileInfo(item.bron).size());
  TZipSchrijver writer(bestand, volumeBytes);
  if (!writer.Open()) {
    fout = QStringLiteral("Cannot create %1").arg(zipFileName);
    return false;
  }
  qint64 gedaan = 0;
  for (qsizetype i = 0; i < items.size(); ++i) {
    const rArchiefItem& item = items.at(i);
    switch (writer.Add(item.bron, item.naam)) {
      case tZipToevoegen::ztToegevoegd:
        break;
      case tZipToevoegen::ztNietGeopend:
      case tZipToevoegen::ztOnvolledig:
        fout = QStringLiteral("Cannot read %1 whole").arg(item.bron);
        return false;
      case tZipToevoegen::ztArchiefFout:
        fout = writer.LastError().isEmpty() ? QStringLiteral("Cannot add %1").arg(item.bron)
                                            : QStringLiteral("Cannot add %1: %2").arg(item.bron, writer.LastError());
        return false;
    }
    gedaan += std::max<qint64>(0, QFileInfo(item.bron).size());
    // The share is counted in source bytes: with items of 300 and 100 bytes the calls get 75 and
    // 100. When all items are empty there is nothing to divide by and 100 is passed. A false
    // answer stops the job.
    if (voortgang && !voortgang(totaal > 0 ? 100.0 * static_cast<double>(gedaan) / totaal : 100.0, i)) {
      fout = QStringLiteral("Stopped");
      return false;
    }
    PumpEvents();
  }
  // Emptied so that a reason set by Close can be told from none, in which case the general text is
  // used.
  fout.clear();
  if (!writer.Close(controle, &fout)) {
    if (fout.isEmpty())
      fout = QStringLiteral("Cannot write %1").arg(zipFileName);
    return false;
  }
  return true;
}

// Takes the entry's bits less the umask, never lets others write, and always lets the owner read
// and write. With umask 022, 0666 becomes 0644; with umask 0, 0777 becomes 0775; an entry that
// declares no bits becomes 0600.
unsigned UitgepaktePermissie(unsigned entryBits) {
  const mode_t masker = CurrentUmask();
  return ((entryBits & 0777 & ~masker) & ~0002u) | 0600;
}

// Replaces the hook for the whole process; an empty function brings back normal reading.
void ZipLeesHaakVoorTest(std::function<bool(const QString& bron, qint64 offset)> haak) {
  QMutexLocker lock(&gHaakMutex);
  gLeesHaak = std::move(haak);
}

// --- reading --------------------------------------------------------------------------

namespace {

// Whether an entry's name may be written below a folder at all: relative,
// without "..", without a drive.
bool EntryNameSafe(const QString& naam) {
  // Expects "\" to be turned into "/" already; a name such as "\x" would pass otherwise.
  if (naam.isEmpty() || naam.startsWith(QLatin1Char('/')))
    return false;
  if (naam.size() >= 2 && naam.at(1) == QLatin1Char(':'))
    return false;
  // Only a whole part of ".." is refused: "a/../b" fails although it would stay inside, while
  // "a..b" is an ordinary name.
  for (const QString& deel : naam.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    if (deel == QLatin1String(".."))
      return false;
  return true;
}

// A new, empty folder beside the target, on the same file system, so that it
// can take the target's place by renaming.
QString NewFolderBeside(const QString& doel) {
  for (int poging = 0; poging < 100; ++poging) {
    const QString naam = doel + QStringLiteral(".unpack-") +
                         QString::number(QDateTime::currentMSecsSinceEpoch() % 1000000) + QString::number(poging);
    // A link that points nowhere does not count as existing, so it is asked for separately.
    if (QFileInfo::exists(naam) || QFileInfo(naam).isSymLink())
      continue;
    // Creating the folder is the real test: when another process takes the name after the look
    // above, mkdir fails and the next number is tried. The parent folder must exist already.
    if (QDir().mkdir(naam))
      return naam;
  }
  return {};
}

// Whether the walk over the entries reached the archive's end; else the
// reason in fout.
bool ReadToTheEnd(struct archive* a, int rc, QString& fout) {
  if (rc == ARCHIVE_EOF)
    return true;
  fout = QString::fromUtf8(archive_error_string(a));
  if (fout.isEmpty())
    fout = QStringLiteral("The archive cannot be read");
  return false;
}

// What an archive may ask of the disk it is unpacked on: room for what its
// entries declare and this much more, so that unpacking never fills it.
constexpr qint64 kFreeSpaceMargin = 8 * 1024 * 1024;
// How often an entry without a declared size checks the free space.
constexpr qint64 kFreeSpaceCheckBytes = 1024 * 1024;

// The bytes free for this user on the file system of a folder; -1 unknown.
qint64 FreeBytes(const QString& folder) {
  struct statvfs st {};
  if (::statvfs(QFile::encodeName(folder).constData(), &st) != 0)
    return -1;
  // f_bavail leaves out the blocks reserved for root and is counted in units of f_frsize: 1000
  // blocks of 4096 give 4096000 bytes.
  return static_cast<qint64>(st.f_bavail) * static_cast<qint64>(st.f_frsize);
}

QString NoSpaceLeft(const QString& folder, qint64 needed, qint64 free) {
  return QStringLiteral(
             "No space left on the device of %1 to unpack the archive: it needs %2 bytes and keeps %3 free, "
             "%4 are free")
      .arg(folder)
      .arg(needed)
      .arg(kFreeSpaceMargin)
      .arg(free);
}

// The archive's entries read by their headers alone: the total of the sizes
// the kept files declare, and a refusal of names that appear twice (the last
// one would silently win).
bool SurveyEntries(struct archive* a, const TArchiefFilter& filter, qint64& declared, QString& fout) {
  declared = 0;
  QSet<QString> seen;
  struct archive_entry* entry = nullptr;
  int rc;
  while ((rc = archive_read_next_header(a, &entry)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
    // When the name cannot be given as UTF-8 this is null, and the raw name is read in the local
    // encoding instead.
    const char* utf8 = archive_entry_pathname_utf8(entry);
    QString naam = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
    naam.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Names are compared in the form they would have on disk, so "a\b", "a/b" and "a/./b" count as
    // one. Folders may appear repeatedly, since creating one twice loses nothing.
    const QString relatief = QDir::cleanPath(naam);
    if (archive_entry_filetype(entry) != AE_IFDIR) {
      if (seen.contains(relatief)) {
        fout = QStringLiteral("The archive holds %1 twice").arg(relatief);
        return false;
      }
      seen.insert(relatief);
      // Only files that will be written count: 500 bytes kept and 300 refused give 500. Entries
      // without a declared size add nothing and are watched while unpacking.
      if ((!filter || filter(relatief)) && archive_entry_size_is_set(entry))
        declared += std::max<qint64>(0, archive_entry_size(entry));
    }
    archive_read_data_skip(a);
  }
  return ReadToTheEnd(a, rc, fout);
}

// Unpacks every entry into the empty staging folder. With namen, the entries
// the filter refuses are read whole too (their checksums checked) and the
// names of all files are listed.
bool UnpackInto(struct archive* a, const QString& staging, qint64 totaal, const TArchiefFilter& filter,
                const TArchiefVoortgang& voortgang, QString& fout, QStringList* namen = nullptr) {
  struct archive_entry* entry = nullptr;
  int rc;
  QByteArray buffer(1 << 16, Qt::Uninitialized);
  while ((rc = archive_read_next_header(a, &entry)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
    const char* utf8 = archive_entry_pathname_utf8(entry);
    QString naam = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
    naam.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const mode_t soort = archive_entry_filetype(entry);
    // Tested before cleanPath, which would fold away the ".." parts this looks for.
    if (!EntryNameSafe(naam)) {
      fout = QStringLiteral("The archive holds an entry outside its folder: %1").arg(naam);
      return false;
    }
    // A hard link can carry the type of a regular file, so the type alone does not reveal it.
    // Refusing links also means no later entry can be written through one made by an earlier
    // entry.
    if (archive_entry_hardlink(entry) != nullptr || (soort != AE_IFREG && soort != AE_IFDIR)) {
      fout = QStringLiteral("The archive holds a link or special file: %1").arg(naam);
      return false;
    }
    QString relatief = QDir::cleanPath(naam);
    if (namen && soort == AE_IFREG)
      namen->append(relatief);
    // "." is the archive's own root folder, which exists already. Without namen a refused entry is
    // skipped; with namen its data is read and dropped, so that damage in it is reported. Either
    // way a refused entry never reaches the path work below, which matters when ZipControleren
    // passes an empty folder.
    if (relatief == QLatin1String(".") || (filter && !filter(relatief))) {
      if (!namen) {
        archive_read_data_skip(a);
        continue;
      }
      la_ssize_t n;
      while ((n = archive_read_data(a, buffer.data(), static_cast<size_t>(buffer.size()))) > 0) {
      }
      if (n < 0) {
        fout = QStringLiteral("%1: %2").arg(naam, QString::fromUtf8(archive_error_string(a)));
        return false;
      }
      continue;
    }
    const QString pad = files::PathInsideFolder(staging, relatief);
    if (pad.isEmpty() || pad == staging) {
      fout = QStringLiteral("The archive holds an entry outside its folder: %1").arg(naam);
      return false;
    }
    if (soort == AE_IFDIR) {
      if (!QDir().mkpath(pad)) {
        fout = QStringLiteral("Cannot create the folder %1").arg(pad);
        return false;
      }
      continue;
    }
    // An archive need not list its folders before their files, so the parents are made here as
    // well. A file whose place is already a folder is refused.
    if (!QDir().mkpath(QFileInfo(pad).absolutePath()) || QFileInfo(pad).isDir()) {
      fout = QStringLiteral("Cannot write %1").arg(pad);
      return false;
    }
    QFile uit(pad);
    if (!uit.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
      fout = QStringLiteral("Cannot write %1: %2").arg(pad, uit.errorString());
      return false;
    }
    // An entry never grows beyond the size it declares; one that declares
    // none stops while the disk still keeps its margin.
    const bool sized = archive_entry_size_is_set(entry);
    const qint64 declared = sized ? archive_entry_size(entry) : -1;
    qint64 written = 0;
    qint64 nextCheck = kFreeSpaceCheckBytes;
    la_ssize_t n;
    while ((n = archive_read_data(a, buffer.data(), static_cast<size_t>(buffer.size()))) > 0) {
      written += n;
      // Checked before the block is written, so the surplus never reaches the disk.
      if (sized && written > declared) {
        fout = QStringLiteral(
                   "The archive's entry %1 grows beyond the %2 bytes it declares: the archive is refused before it "
                   "takes more space than it claimed")
                   .arg(naam)
                   .arg(declared);
        return false;
      }
      // The first check comes at 1048576 bytes, the sixteenth full block of 65536, and the next
      // 1048576 bytes later, so that not every block asks the file system.
      if (!sized && written >= nextCheck) {
        nextCheck = written + kFreeSpaceCheckBytes;
        const qint64 free = FreeBytes(staging);
        // The block in hand is not written yet and is counted on top of the margin: for a full
        // block the limit is 8388608 + 65536 = 8454144 bytes. When the free space is unknown (-1)
        // unpacking goes on.
        if (free >= 0 && free < kFreeSpaceMargin + n) {
          fout = NoSpaceLeft(staging, written, free);
          return false;
        }
      }
      if (uit.write(buffer.constData(), n) != n) {
        fout = QStringLiteral("Cannot write %1: %2").arg(pad, uit.errorString());
        return false;
      }
    }
    if (n < 0) {
      fout = QStringLiteral("%1: %2").arg(naam, QString::fromUtf8(archive_error_string(a)));
      return false;
    }
    if (!uit.flush()) {
      fout = QStringLiteral("Cannot write %1: %2").arg(pad, uit.errorString());
      return false;
    }
    uit.close();
    // Done after the file was flushed and closed, since any later write would move the time again.
    // A time that cannot be set is not treated as a failure.
    if (archive_entry_mtime_is_set(entry)) {
      QFile gezet(pad);
      if (gezet.open(QIODevice::ReadWrite))
        gezet.setFileTime(QDateTime::fromSecsSinceEpoch(archive_entry_mtime(entry)), QFileDevice::FileModificationTime);
    }
    if (!uit.setPermissions(PermissionsOf(UitgepaktePermissie(archive_entry_perm(entry))))) {
      fout = QStringLiteral("Cannot write %1: %2").arg(pad, uit.errorString());
      return false;
    }
    // Progress follows the compressed bytes taken from the archive files, measured against their
    // total size, because the unpacked total may be unknown. It is capped at 100, and a false
    // answer stops the unpacking.
    if (voortgang && totaal > 0 &&
        !voortgang(std::min(100.0, 100.0 * static_cast<double>(archive_filter_bytes(a, -1)) / totaal))) {
      fout = QStringLiteral("Stopped");
      return false;
    }
    PumpEvents();
  }
  return ReadToTheEnd(a, rc, fout);
}

// Collects files by their path relative to root, which is passed on unchanged through the
// recursion: below root "/t/s", the file "/t/s/a/b.txt" becomes "a/b.txt". Folders themselves are
// not listed, so MergeInto brings no empty ones over.
void StagedFiles(const QString& folder, const QString& root, QStringList& files) {
  for (const QFileInfo& entry : files::AllEntries(folder)) {
    if (entry.isDir() && !entry.isSymLink())
      StagedFiles(entry.absoluteFilePath(), root, files);
    else
      files << entry.absoluteFilePath().mid(root.size() + 1);
  }
}

// Moves the unpacked files into an existing folder. Every place is checked
// first, so that a place that cannot be taken stops the move before any
// file of the target was replaced.
bool MergeInto(const QString& staging, const QString& doel, QString& fout) {
  QStringList files;
  StagedFiles(staging, staging, files);
  QStringList plekken;
  for (const QString& file : files) {
    // The folder must stay inside; a link in the file's own place is replaced,
    // never written through.
    const QString ouder = QFileInfo(file).path();
    const QString ouderPlek = ouder == QLatin1String(".") ? doel : files::PathInsideFolder(doel, ouder);
    const QString plek = ouderPlek.isEmpty() ? QString() : ouderPlek + QLatin1Char('/') + QFileInfo(file).fileName();
    // A folder in the place of a file cannot be replaced by a rename, but a link to a folder can,
    // since the link itself is removed.
    if (plek.isEmpty() || (QFileInfo(plek).isDir() && !QFileInfo(plek).isSymLink())) {
      fout = QStringLiteral("Cannot write %1").arg(doel + QLatin1Char('/') + file);
      return false;
    }
    plekken << plek;
  }
  // The second round moves by renaming, so a file already in the target is replaced in one step
  // and no data is copied.
  for (qsizetype i = 0; i < files.size(); ++i) {
    if (!QDir().mkpath(QFileInfo(plekken[i]).absolutePath()) || !ClearLinkAt(plekken[i]) ||
        std::rename(QFile::encodeName(staging + QLatin1Char('/') + files[i]).constData(),
                    QFile::encodeName(plekken[i]).constData()) != 0) {
      fout = QStringLiteral("Cannot write %1").arg(plekken[i]);
      return false;
    }
  }
  return true;
}

// The unpacked folder takes the target's place in one step.
bool Swap(const QString& staging, const QString& doel, QString& fout) {
  const QByteArray van = QFile::encodeName(staging);
  const QByteArray naar = QFile::encodeName(doel);
  // Exchanges the two names in one step, so there is no moment without a target folder; both must
  // exist. Any failure, not only a missing feature, leads to the slower way below.
  if (::renameat2(AT_FDCWD, van.constData(), AT_FDCWD, naar.constData(), RENAME_EXCHANGE) == 0) {
    PurgeFolder(staging);  // now the old folder
    return true;
  }
  // A file system that cannot exchange: the old folder steps aside first.
  const QString oud = NewFolderBeside(doel);
  // NewFolderBeside is used only to find a free name: its empty folder is removed again and the
  // old folder is renamed to it.
  if (oud.isEmpty() || !QDir().rmdir(oud) || std::rename(naar.constData(), QFile::encodeName(oud).constData()) != 0) {
    fout = QStringLiteral("Cannot replace %1").arg(doel);
    return false;
  }
  // If the new folder cannot move in, the old one is put back. The staging folder is then still
  // there and ArchiefUitpakken removes it.
  if (std::rename(van.constData(), naar.constData()) != 0) {
    std::rename(QFile::encodeName(oud).constData(), naar.constData());
    fout = QStringLiteral("Cannot replace %1").arg(doel);
    return false;
  }
  PurgeFolder(oud);
  return true;
}

// While it lives, this thread converts text as in a UTF-8 locale, whatever
// the program's locale: libarchive turns entry names into the locale's
// characters first, and a plain "C" locale would lose every accent.
class TUtf8Locale {
 public:
  TUtf8Locale() {
    // When this locale is not available nothing is switched, and the destructor then has nothing
    // to undo.
    utf8_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8_)
      vorige_ = uselocale(utf8_);
  }
  ~TUtf8Locale() {
    if (utf8_) {
      // The earlier locale must be put back before the other is freed; the thread may not go on
      // using a freed one.
      uselocale(vorige_);
      freelocale(utf8_);
    }
  }
  TUtf8Locale(const TUtf8Locale&) = delete;
  TUtf8Locale& operator=(const TUtf8Locale&) = delete;

 private:
  locale_t utf8_ = static_cast<locale_t>(nullptr);
  locale_t vorige_ = static_cast<locale_t>(nullptr);
};

// A reader of zip archives, or of tar archives (also compressed).
struct archive* NewReader(bool tar) {
  // The caller owns the reader and must free it with archive_read_free.
  struct archive* a = archive_read_new();
  if (tar) {
    archive_read_support_format_tar(a);
    archive_read_support_format_gnutar(a);
    archive_read_support_filter_all(a);
    archive_read_set_options(a, "hdrcharset=UTF-8");
  } else {
    archive_read_support_format_zip(a);
    // Names flagged as UTF-8 are read as such; the others were written by
    // Windows programs in the OEM code page of Western Europe.
    archive_read_set_options(a, "zip:hdrcharset=CP850");
  }
  return a;
}

// Reads the archive (its files in order) and unpacks it into the folder:
// first its headers alone (names, declared sizes against the free space),
// then its entries.
bool ReadArchive(const QStringList& archiefBestanden, bool tar, const QString& map, const TArchiefFilter& filter,
                 const TArchiefVoortgang& voortgang, QString& fout, QStringList* namen) {
  qint64 totaal = 0;
  std::vector<QByteArray> bestanden;
  std::vector<const char*> pointers;
  for (const QString& bestand : archiefBestanden) {
    totaal += std::max<qint64>(0, QFileInfo(LocalPath(bestand)).size());
    bestanden.push_back(QFile::encodeName(LocalPath(bestand)));
  }
  // libarchive wants a null-ended array of plain pointers. They point into bestanden, so they are
  // taken once that list is complete, and it must outlive both readers.
  for (const QByteArray& bestand : bestanden)
    pointers.push_back(bestand.constData());
  pointers.push_back(nullptr);
  // Names are converted while the headers are read: in a UTF-8 locale.
  TUtf8Locale utf8;
  // A reader only moves forward, so the survey has one of its own and the unpacking below starts
  // again with a second. Refusing here means that nothing has been written yet.
  struct archive* survey = NewReader(tar);
  bool gelukt = archive_read_open_filenames(survey, pointers.data(), 64 * 1024) == ARCHIVE_OK;
  qint64 declared = 0;
  if (!gelukt)
    fout = QString::fromUtf8(archive_error_string(survey));
  else
    gelukt = SurveyEntries(survey, filter, declared, fout);
  archive_read_free(survey);
  if (!gelukt)
    return false;
  // Keeps the margin free: with 15000000 bytes free at most 6611392 may be declared, so 10000000
  // is refused. Skipped without a folder or declared sizes, or when the free space is unknown.
  if (!map.isEmpty() && declared > 0) {
    const qint64 free = FreeBytes(map);
    if (free >= 0 && declared > free - kFreeSpaceMargin) {
      fout = NoSpaceLeft(map, declared, free);
      return false;
    }
  }

  struct archive* a = NewReader(tar);
  gelukt = archive_read_open_filenames(a, pointers.data(), 64 * 1024) == ARCHIVE_OK;
  if (!gelukt)
    fout = QString::fromUtf8(archive_error_string(a));
  else
    gelukt = UnpackInto(a, map, totaal, filter, voortgang, fout, namen);
  archive_read_free(a);
  return gelukt;
}

}  // namespace

// Gives the files in the order in which they must be read: with a.z01 and a.z02 present, "a.zip"
// gives a.z01, a.z02, a.zip. Counting stops at the first gap. The archive itself is listed without
// a look whether it exists.
QStringList ZipVolumes(const QString& zipFileName) {
  const QString bestand = LocalPath(zipFileName);
  const QString base = VolumeBase(bestand);
  QStringList volumes;
  for (int i = 1;; ++i) {
    const QString volume = base + QStringLiteral(".z%1").arg(i, 2, 10, QLatin1Char('0'));
    if (!QFileInfo(volume).isFile())
      break;
    volumes << volume;
  }
  volumes << bestand;
  return volumes;
}

// Unpacks into a staging folder, lets afronding inspect or change it, and only then touches the
// target in the way doel asks: merged into it, as a new folder, or in its place. Until that last
// step a failure leaves the target as it was. All volumes of a split archive must be given, in the
// order of ZipVolumes.
bool ArchiefUitpakken(const QStringList& archiefBestanden, const QString& doelMap, tUitpakDoel doel, bool tar,
                      const TArchiefFilter& filter, const TArchiefVoortgang& voortgang, QString& fout,
                      const TUitpakAfronding& afronding) {
  fout.clear();
  const QString target = CleanFolder(doelMap);
  if (target.isEmpty() || archiefBestanden.isEmpty()) {
    fout = QStringLiteral("No archive or folder given");
    return false;
  }
  // The target must be a real folder: a rename would act on the link itself, while a merge would
  // write into the folder it points to.
  if (QFileInfo(target).isSymLink()) {
    fout = QStringLiteral("Cannot write %1").arg(target);
    return false;
  }
  if (doel == tUitpakDoel::udNieuweMap && QFileInfo::exists(target)) {
    fout = QStringLiteral("The folder %1 exists already").arg(target);
    return false;
  }
  for (const QString& bestand : archiefBestanden) {
    if (!QFileInfo(LocalPath(bestand)).isFile()) {
      fout = QStringLiteral("The archive %1 does not exist").arg(bestand);
      return false;
    }
  }
  // Only the parent is made; the target stays absent so that the staging folder can be renamed to
  // it.
  if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
    fout = QStringLiteral("Cannot create %1").arg(target);
    return false;
  }
  const QString staging = NewFolderBeside(target);
  if (staging.isEmpty()) {
    fout = QStringLiteral("Cannot create a folder beside %1").arg(target);
    return false;
  }
  bool gelukt = ReadArchive(archiefBestanden, tar, staging, filter, voortgang, fout, nullptr);
  if (gelukt && afronding)
    gelukt = afronding(staging, fout);

  if (gelukt) {
    switch (doel) {
      case tUitpakDoel::udSamenvoegen:
        // Without an existing folder there is nothing to merge, and one rename does the work. This
        // also brings over empty folders, which a merge does not.
        gelukt = QFileInfo(target).isDir()
                     ? MergeInto(staging, target, fout)
                     : std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(target).constData()) == 0;
        break;
      case tUitpakDoel::udNieuweMap:
        // A rename cannot replace a folder that holds anything, so one that appeared since the
        // check above makes this fail and keeps its content.
        gelukt = std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(target).constData()) == 0;
        break;
      case tUitpakDoel::udVervangen:
        gelukt = QFileInfo(target).isDir()
                     ? Swap(staging, target, fout)
                     : std::rename(QFile::encodeName(staging).constData(), QFile::encodeName(target).constData()) == 0;
        break;
    }
    // The plain renames set no text of their own; a reason given by MergeInto or Swap is kept.
    if (!gelukt && fout.isEmpty())
      fout = QStringLiteral("Cannot write %1").arg(target);
  }
  // Clears up after every failure and after a merge, which leaves the emptied folders behind.
  // After a rename or an exchange the staging name no longer exists.
  if (QFileInfo::exists(staging))
    PurgeFolder(staging);
  return gelukt;
}

// Reads every entry of a zip to its end, so that damage shows, and lists all its files in namen.
// Files that uitpakken accepts are also written, straight into doelMap, which must then exist; no
// staging folder is used here. On failure namen holds the names met so far.
bool ZipControleren(const QStringList& archiefBestanden, const TArchiefFilter& uitpakken, const QString& doelMap,
                    QStringList& namen, QString& fout) {
  fout.clear();
  namen.clear();
  const QString map = CleanFolder(doelMap);
  if (archiefBestanden.isEmpty() || (uitpakken && (map.isEmpty() || !QFileInfo(map).isDir()))) {
    fout = QStringLiteral("No archive or folder given");
    return false;
  }
  for (const QString& bestand : archiefBestanden) {
    if (!QFileInfo(LocalPath(bestand)).isFile()) {
      fout = QStringLiteral("The archive %1 does not exist").arg(bestand);
      return false;
    }
  }
  // Without a filter every entry is refused: all is read and listed but nothing is written, which
  // is why the folder may then be empty.
  const TArchiefFilter filter = uitpakken ? uitpakken : [](const QString&) { return false; };
  return ReadArchive(archiefBestanden, false, map, filter, {}, fout, &namen);
}

// Returns the content of the first entry whose name matches exactly, with "\" and "/" taken as
// equal. A missing archive, a missing entry, a read error and an empty entry all give an empty
// result, so a caller cannot tell them apart.
QByteArray ZipEntryLezen(const QString& archief, const QString& naam) {
  const QString gezocht = QString(naam).replace(QLatin1Char('\\'), QLatin1Char('/'));
  struct archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  QByteArray inhoud;
  if (archive_read_open_filename(a, QFile::encodeName(archief).constData(), 64 * 1024) == ARCHIVE_OK) {
    struct archive_entry* entry = nullptr;
    while (archive_read_next_header(a, &entry) == ARCHIVE_OK) {
      const QString entryNaam =
          QString::fromUtf8(archive_entry_pathname(entry)).replace(QLatin1Char('\\'), QLatin1Char('/'));
      if (entryNaam != gezocht) {
        archive_read_data_skip(a);
        continue;
      }
      char buffer[16 * 1024];
      la_ssize_t n = 0;
      while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0)
        inhoud.append(buffer, n);
      // Part of a damaged entry is worse than none, so what was read is dropped.
      if (n < 0)
        inhoud.clear();
      break;
    }
  }
  archive_read_free(a);
  return inhoud;
}

// Reads the entries that nemen accepts into memory, under their names with "/". The filter is
// called without a test, so it must be set. The table is not emptied first, and after a failure it
// keeps what was read before it; only the result tells whether it is complete. fout is written
// only on failure.
bool ZipEntriesLezen(const QString& archief, const TArchiefFilter& nemen, qint64 maxEntryBytes,
                     QHash<QString, QByteArray>& entries, QString& fout) {
  struct archive* a = archive_read_new();
  archive_read_support_format_zip(a);
  bool gelukt = archive_read_open_filename(a, QFile::encodeName(archief).constData(), 64 * 1024) == ARCHIVE_OK;
  if (!gelukt)
    fout = QString::fromUtf8(archive_error_string(a));
  struct archive_entry* entry = nullptr;
  while (gelukt) {
    const int r = archive_read_next_header(a, &entry);
    if (r == ARCHIVE_EOF)
      break;
    // Stricter than the unpacking, which goes on after a warning: here anything but a clean header
    // ends the reading.
    if (r != ARCHIVE_OK) {
      fout = QString::fromUtf8(archive_error_string(a));
      gelukt = false;
      break;
    }
    const QString naam = QString::fromUtf8(archive_entry_pathname(entry)).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!nemen(naam)) {
      // Skipped data is still read through, so damage there is found too.
      if (archive_read_data_skip(a) != ARCHIVE_OK) {
        fout = QString::fromUtf8(archive_error_string(a));
        gelukt = false;
      }
      continue;
    }
    QByteArray inhoud;
    char buffer[64 * 1024];
    la_ssize_t n = 0;
    while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0) {
      inhoud.append(buffer, n);
      // Counts the bytes really unpacked rather than the declared size, so memory use stays within
      // the limit plus one buffer. With a limit of 100000, the second block of 65536 brings 131072
      // and ends it; exactly 100000 is accepted.
      if (inhoud.size() > maxEntryBytes) {
        fout = QStringLiteral("%1 is larger than %2 bytes").arg(naam).arg(maxEntryBytes);
        gelukt = false;
        break;
      }
    }
    // After the size limit gelukt is already false, and its message must not be replaced.
    if (gelukt && n < 0) {
      fout = QString::fromUtf8(archive_error_string(a));
      gelukt = false;
    }
    if (!gelukt)
      break;
    // When a name occurs twice, the later entry replaces the earlier one.
    entries.insert(naam, inhoud);
  }
  archive_read_free(a);
  return gelukt;
}

}  // namespace brevanto
