#pragma once
// Ini files with sections ("[Section]" and "key=value" lines below it), read
// and written by the rules of the original platform's profile files, which
// files carried over from Windows follow:
// - section and key names are found without regard to case, with blanks
//   around them ignored; a value is what follows the first "=", without the
//   blanks around it, and without one pair of surrounding double quotes;
// - the first section and the first key of a name count; lines that are no
//   key of a section ("; comments", stray text) are kept as they are;
// - writing replaces the key's line, or adds the key at the end of its
//   section, or adds the section at the end of the file;
// - a file is written atomically (a crash leaves the previous file), in the
//   encoding and with the line ends it was read with (new files: Windows'
//   CR LF, UTF-8 without byte-order mark, which is ASCII for the values the
//   program writes); a Windows-1252 file that gets a character the code page
//   lacks becomes UTF-8;
// - a write reads, changes and saves under the file's lock (TIniLock), and
//   fails, leaving the file alone, when the file cannot be read;
// - the file is never read or written through a symbolic link.
// Bytes with a byte-order mark are read by that mark, others as UTF-8 when
// valid, else as Windows-1252.

#include <QString>
#include <QStringList>

#include "platform/text/U_TextEncoding.h"

#include <stdexcept>

namespace brevanto {

class TIniFile {
 public:
  explicit TIniFile(QString path);

  const QString& FileName() const { return path_; }

  // The value, or the default when the file, section or key is missing (or
  // the file cannot be read).
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // Reads the file again, sets the value and saves atomically, creating the
  // file and its folder when needed. Throws EIniWriteError when the file
  // cannot be written.
  void WriteString(const QString& section, const QString& key, const QString& value);

 private:
  struct TContent {
    QStringList lines;
    tTextEncoding encoding = tTextEncoding::teUtf8;
    QString lineBreak = QStringLiteral("\r\n");
  };
  static bool Load(const QString& path, TContent& content, QString* error);

  QString path_;
};

class EIniWriteError : public std::runtime_error {
 public:
  explicit EIniWriteError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& Message() const { return message_; }

 private:
  QString message_;
};

}  // namespace brevanto
