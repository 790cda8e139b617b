/*
 * Reads a zip archive into a map and writes zip or tar archives entry by entry, both straight
 * through libarchive. The writer passes names, types and link targets on as given, so a test can
 * build odd archives for the code under test.
 */
#include "support/core/U_TestArchief.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

namespace brevanto::test {

QMap<QString, QByteArray> ZipInhoud(const QString& file) {
  QMap<QString, QByteArray> entries;
  archive* reader = archive_read_new();
  archive_read_support_format_zip(reader);
  if (archive_read_open_filename(reader, QFile::encodeName(file).constData(), 65536) == ARCHIVE_OK) {
    archive_entry* entry = nullptr;
    // The end of the archive and an error both end the loop; a file that can't be opened leaves
    // the map empty.
    while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
      QByteArray content;
      char buffer[65536];
      la_ssize_t got;
      while ((got = archive_read_data(reader, buffer, sizeof buffer)) > 0)
        content.append(buffer, got);
      // An entry without data, such as a folder, gets empty content, and a repeated name keeps its
      // last entry.
      entries.insert(QString::fromUtf8(archive_entry_pathname_utf8(entry)), content);
    }
  }
  archive_read_free(reader);
  return entries;
}

void SchrijfRauwArchief(const QString& file, const QList<rRauweEntry>& entries, bool tar) {
  archive* writer = archive_write_new();
  if (tar)
    archive_write_set_format_pax_restricted(writer);
  else
    archive_write_set_format_zip(writer);
  ASSERT_EQ(archive_write_open_filename(writer, QFile::encodeName(file).constData()), ARCHIVE_OK);
  for (const rRauweEntry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, e.naam.toUtf8().constData());
    archive_entry_set_filetype(entry, e.soort);
    archive_entry_set_perm(entry, e.perm);
    if (e.hard)
      archive_entry_set_hardlink(entry, e.link.toUtf8().constData());
    else if (!e.link.isEmpty())
      archive_entry_set_symlink(entry, e.link.toUtf8().constData());
    // Only a plain file carries data. A hard link may have the type AE_IFREG as well, so it is
    // excluded by its flag, here and at the write below.
    archive_entry_set_size(entry, e.soort == AE_IFREG && !e.hard ? e.inhoud.size() : 0);
    archive_write_header(writer, entry);
    if (e.soort == AE_IFREG && !e.hard)
      archive_write_data(writer, e.inhoud.constData(), e.inhoud.size());
    archive_entry_free(entry);
  }
  archive_write_close(writer);
  archive_write_free(writer);
}

}  // namespace brevanto::test
