/*
 * Keeps a file of "key=value" lines in memory as a plain list of lines, together with the encoding
 * and line break needed to save it the same way. Lookups and changes work on that list through
 * IndexOfKey, and only Load and Save touch the disk. The static calls wrap this for one value:
 * ReadValue loads without a lock, WriteValue holds the lock from before its load until after its
 * save.
 */
#include "platform/ini/U_SectionlessIni.h"

#include "platform/files/U_OwnFiles.h"
#include "platform/ini/U_IniLock.h"

namespace brevanto {

bool TSectionlessIni::Load(const QString& path, QString* error) {
  // Reset before reading, so a failed load leaves an empty list and not the lines of an earlier
  // file.
  lines_.clear();
  encoding_ = tTextEncoding::teUtf8;
  lineBreak_ = QStringLiteral("\n");
  QString reason;
  const std::optional<QByteArray> bytes = ReadOwnFile(path, &reason);
  if (!bytes) {
    if (reason.isEmpty())
      return true;  // no file yet
    if (error)
      *error = reason;
    return false;
  }
  const rDecodedText decoded = DecodeText(*bytes, tNoBomRule::nbrUtf8ElseWindows1252);
  encoding_ = decoded.encoding;
  QString text = decoded.text;
  if (text.contains(QLatin1String("\r\n")))
    lineBreak_ = QStringLiteral("\r\n");
  // Pairs before single CRs, or each CR LF would count as two breaks.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  lines_ = text.split(QLatin1Char('\n'));
  if (!lines_.isEmpty() && lines_.last().isEmpty())
    lines_.removeLast();  // the break after the last line
  return true;
}

bool TSectionlessIni::Save(const QString& path, QString* error) const {
  QString text;
  for (const QString& line : lines_)
    text += line + lineBreak_;
  return WriteOwnFile(path, EncodeIniText(text, encoding_), {}, error);
}

int TSectionlessIni::IndexOfKey(const QString& key) const {
  for (int i = 0; i < lines_.size(); ++i) {
    const QString& line = lines_.at(i);
    const int equals = line.indexOf(QLatin1Char('='));
    // Blanks count here: a line "a =1" is not found under "a", and its value is not trimmed
    // either.
    if (equals >= 0 && QStringView(line).left(equals).compare(key, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

QString TSectionlessIni::Value(const QString& key) const {
  const int index = IndexOfKey(key);
  if (index < 0)
    return {};
  const QString& line = lines_.at(index);
  return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

void TSectionlessIni::SetValue(const QString& key, const QString& value) {
  const int index = IndexOfKey(key);
  if (value.isEmpty()) {
    if (index >= 0)
      lines_.removeAt(index);
    return;
  }
  // A line break inside a value would start a line of its own and could
  // plant another key in the file.
  QString flat = value;
  flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString line = key + QLatin1Char('=') + flat;
  if (index >= 0)
    lines_[index] = line;
  else
    lines_ << line;
}

QString TSectionlessIni::ReadValue(const QString& path, const QString& key) {
  TSectionlessIni ini;
  // The result can be ignored: after a failed load there are no lines, so the value comes back
  // empty.
  ini.Load(path);
  return ini.Value(key);
}

bool TSectionlessIni::WriteValue(const QString& path, const QString& key, const QString& value, QString* error) {
  TIniLock lock(path);
  if (!lock.Locked())
    return lock.Failed(error);
  TSectionlessIni ini;
  // Must stop here, since saving after a failed load would leave only this key in the file.
  if (!ini.Load(path, error))
    return false;
  ini.SetValue(key, value);
  return ini.Save(path, error);
}

}  // namespace brevanto
