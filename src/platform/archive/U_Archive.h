#pragma once
// Zip and tar archives, read and written through libarchive.
//
// Archives are written under work names beside their place and take their
// names only once complete, owner-only (0600) whatever the umask: they hold
// an administration's data. No entry is ever padded: a file that cannot be
// read whole while it is packed makes the entry (and so the archive) fail.
// Entries keep their files' permission bits; unpacking gives them back
// within the umask, never world-writable and never set-id.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace brevanto {

// One file to pack: where it is read from, and its name in the archive
// (relative, with "/").
struct rArchiefItem {
  QString bron;
  QString naam;
};

// Decides for a relative name (with "/") whether it is packed or unpacked:
// true keeps it. An empty filter keeps everything.
using TArchiefFilter = std::function<bool(const QString& naam)>;
// Reports progress in percent (0 to 100); false asks the job to stop.
using TArchiefVoortgang = std::function<bool(double procent)>;
// The same while packing, with the index of the item just added.
using TZipVoortgang = std::function<bool(double procent, qsizetype item)>;
// Runs on the unpacked folder before it takes its place; false (with the
// reason) refuses the archive.
using TUitpakAfronding = std::function<bool(const QString& map, QString& fout)>;
// Runs on a complete new archive (its files in reading order, still under
// their work names) before it takes its name; false (with the reason)
// discards it.
using TZipControle = std::function<bool(const QStringList& bestanden, QString& fout)>;

// What became of a file handed to the zip writer.
enum class tZipToevoegen {
  ztToegevoegd,   // the entry holds the whole file
  ztNietGeopend,  // the file could not be opened: nothing was written
  ztOnvolledig,   // the file shrank or failed while read: the archive holds a broken entry and must be discarded
  ztArchiefFout,  // the archive itself could not be written
};

// One zip archive being written: its bytes go to work files beside its place
// (one per volume when split), which take the archive's names only when
// Close() succeeds; destroying an unclosed writer leaves nothing behind.
class TZipSchrijver {
 public:
  // volumeBytes above 0 splits the archive's bytes into volumes of that size:
  // name.z01, name.z02, ... and the last one as the zip file itself.
  explicit TZipSchrijver(const QString& zipFileName, qint64 volumeBytes = 0);
  ~TZipSchrijver();
  TZipSchrijver(const TZipSchrijver&) = delete;
  TZipSchrijver& operator=(const TZipSchrijver&) = delete;

  bool Open();
  tZipToevoegen Add(const QString& bron, const QString& naam);
  qint64 BytesWritten() const;
  QString LastError() const;
  // Completes the archive and, once the check (when given) passed it, gives
  // it its names; false (with the reason when known) leaves nothing.
  bool Close(const TZipControle& controle = {}, QString* fout = nullptr);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> impl_;
};

// Writes the items into the zip file (deflate at its highest level, Zip64
// where sizes need it), split into volumes as TZipSchrijver does. Nothing
// exists under the archive's names until it is complete and the check (when
// given) passed it: a failure, a file that does not read whole, a refusal or
// a stop leaves an existing archive of that name as it was. False with the
// reason.
bool ZipSchrijven(const QString& zipFileName, const QList<rArchiefItem>& items, qint64 volumeBytes,
                  const TZipVoortgang& voortgang, QString& fout, const TZipControle& controle = {});

// The files of a zip archive in reading order: its volumes name.z01, ...
// when they are there, then the zip file itself.
QStringList ZipVolumes(const QString& zipFileName);

// How an unpacked archive meets its target folder.
enum class tUitpakDoel {
  udSamenvoegen,  // into the folder (made when missing), replacing files of the same name
  udNieuweMap,    // the folder must not exist yet; it appears only complete
  udVervangen,    // the folder is replaced in one step once the new one is complete
};

// Unpacks a zip archive (its volumes in order) or, with tar, a tar archive
// (also compressed) into the target folder. Every entry is checked before
// anything is written: a name that is absolute, leads through "..", or ends
// outside the target once links are resolved, and every link or device entry,
// make the archive refused. Entries the filter refuses are left out. The
// archive is first unpacked into a new folder beside the target and only
// complete moved into place, so that a damaged or refused archive, or a stop
// asked by the progress routine, leaves the target as it was. The finishing
// routine may still change or refuse the unpacked folder before that. False
// with the reason.
bool ArchiefUitpakken(const QStringList& archiefBestanden, const QString& doelMap, tUitpakDoel doel, bool tar,
                      const TArchiefFilter& filter, const TArchiefVoortgang& voortgang, QString& fout,
                      const TUitpakAfronding& afronding = {});

// Reads a whole zip archive (its volumes in order), so that every entry
// decompresses and its checksum is checked, and gives the names of its files
// in reading order. The entries the filter keeps are also written below the
// existing folder doelMap (names checked as ArchiefUitpakken does); an empty
// filter writes nothing. False with the reason when the archive does not read
// whole.
bool ZipControleren(const QStringList& archiefBestanden, const TArchiefFilter& uitpakken, const QString& doelMap,
                    QStringList& namen, QString& fout);

// One entry of a zip archive, read into memory ("\" or "/" between the parts
// of its name); empty when it is not there or cannot be read.
QByteArray ZipEntryLezen(const QString& archief, const QString& naam);

// The entries of a zip archive that the filter takes (by their names, "/"
// between the parts), read into memory in one pass over the whole archive:
// false with the reason in fout when the archive is damaged or truncated
// anywhere, or an entry taken is larger than maxEntryBytes.
bool ZipEntriesLezen(const QString& archief, const TArchiefFilter& nemen, qint64 maxEntryBytes,
                     QHash<QString, QByteArray>& entries, QString& fout);

// The permission bits an unpacked file gets from its entry's bits: within
// the process's umask, never writable by others, never set-id or sticky, and
// always readable and writable by its owner.
unsigned UitgepaktePermissie(unsigned entryBits);

// Tests only: runs before every chunk the zip writer reads from a file (with
// the offset it is about to read at); false makes that read fail. An empty
// routine switches it off.
void ZipLeesHaakVoorTest(std::function<bool(const QString& bron, qint64 offset)> haak);

}  // namespace brevanto
