#include "support/core/U_TestArchief.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

namespace brevanto::test {

QMap<QString, QByteArray> ZipInhoud(const QString& file) {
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
