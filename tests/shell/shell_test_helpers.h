#pragma once
// Helpers of the shell's tests.

#include "foundation/U_Internationaliseer.h"
#include "support/U_TestEnvironment.h"

#include <QFile>
#include <QMap>

#include <archive.h>
#include <archive_entry.h>

namespace brevanto::test {

// The program's message texts for the scope, as while it runs.
class TVertaling {
 public:
  TVertaling() {
    InstallShippedFiles();
    if (!InternationaliseerForm) {
      InternationaliseerderAanmaken();
      eigen_ = true;
    }
  }
  ~TVertaling() {
    if (eigen_)
      InternationaliseerderVrijgeven();
  }
  TVertaling(const TVertaling&) = delete;
  TVertaling& operator=(const TVertaling&) = delete;

 private:
  bool eigen_ = false;
};

// Entry name -> content of a zip archive.
inline QMap<QString, QByteArray> ZipInhoud(const QString& file) {
  QMap<QString, QByteArray> entries;
  archive* reader = archive_read_new();
  archive_read_support_format_zip(reader);
  if (archive_read_open_filename(reader, QFile::encodeName(file).constData(), 65536) == ARCHIVE_OK) {
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
      QByteArray content;
      char buffer[65536];
      la_ssize_t got;
      while ((got = archive_read_data(reader, buffer, sizeof buffer)) > 0)
        content.append(buffer, got);
      entries.insert(QString::fromUtf8(archive_entry_pathname_utf8(entry)), content);
    }
  }
  archive_read_free(reader);
  return entries;
}

}  // namespace brevanto::test
