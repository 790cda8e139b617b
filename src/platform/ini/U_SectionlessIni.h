#pragma once
// The sectionless "key=value" files of the program: the per-workstation
// "brevanto.ini", its "server.ini" redirect and an administration's
// "dbserver.ini". Rules:
// - a key is found on the first line whose part before the first "=" equals
//   it without regard to case; its value is everything after that "=";
// - writing a non-empty value replaces that line's value (the line is written
//   again as key "=" value) or appends a line; writing an empty value removes
//   the line, so an empty value and a missing key read the same;
// - lines without "=" and everything else in the file are kept as they are;
// - a file is written atomically (a crash leaves the previous file) in the
//   encoding and line ends it was read with (new files: UTF-8, "\n"); a
//   Windows-1252 file that gets a character the code page lacks becomes UTF-8;
// - a file that cannot be read is never written: the write fails instead;
// - WriteValue reads, changes and saves under the file's lock (TIniLock), so
//   two programs writing at once keep each other's keys;
// - the file is never read or written through a symbolic link (U_OwnFiles.h).
// Bytes with a byte-order mark are read by that mark, others as UTF-8 when
// valid, else as Windows-1252 (files carried over from Windows).

#include <QString>
#include <QStringList>

#include "platform/text/U_TextEncoding.h"

namespace brevanto {

class TSectionlessIni {
 public:
  TSectionlessIni() = default;
  explicit TSectionlessIni(QStringList lines) : lines_(std::move(lines)) {}

  // Replaces the lines by the file's. A missing file gives no lines and
  // succeeds; an unreadable one (or a link) fails with a reason.
  bool Load(const QString& path, QString* error = nullptr);
  // Writes the lines atomically, creating the folder when needed.
  bool Save(const QString& path, QString* error = nullptr) const;

  int IndexOfKey(const QString& key) const;  // -1 when absent
  QString Value(const QString& key) const;
  bool Contains(const QString& key) const { return IndexOfKey(key) >= 0; }
  void SetValue(const QString& key, const QString& value);

  const QStringList& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

  // One value of a file, read fresh (empty when the file or key is missing).
  static QString ReadValue(const QString& path, const QString& key);
  // Sets one value in a file: reads the file again, changes the line and
  // saves it atomically, so keys that another program wrote meanwhile stay.
  static bool WriteValue(const QString& path, const QString& key, const QString& value, QString* error = nullptr);

 private:
  QStringList lines_;
  tTextEncoding encoding_ = tTextEncoding::teUtf8;
  QString lineBreak_ = QStringLiteral("\n");
};

}  // namespace brevanto
