/*
 * Looks up and sets single values in sectioned key files, keeping nothing but the path between
 * calls. Reading and writing both start at Load, which splits the file into lines, then find the
 * section's line and search for the key up to the next section line. WriteString changes or adds
 * lines in that list and joins it again, so the other lines keep their text and order.
 */
#include "platform/ini/U_IniFile.h"

#include "platform/files/U_OwnFiles.h"
#include "platform/ini/U_IniLock.h"

namespace brevanto {
namespace {

// The section name of a "[Section]" line; empty for other lines.
QString SectionOf(const QString& line) {
  const QString t = line.trimmed();
  if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
    return {};
  return t.mid(1, t.size() - 2).trimmed();
}

bool IsSectionLine(const QString& line) {
  // Not the same as a non-empty SectionOf: "[]" has an empty name, yet it still ends the section
  // above it.
  const QString t = line.trimmed();
  return t.startsWith(u'[') && t.endsWith(u']');
}

// The key of a "key=value" line; empty for other lines.
QString KeyOf(const QString& line) {
  if (line.trimmed().startsWith(u';'))
    return {};
  const qsizetype equals = line.indexOf(u'=');
  return equals < 0 ? QString() : line.left(equals).trimmed();
}

// Index of the section's line, -1 when absent.
int FindSection(const QStringList& lines, const QString& section) {
  for (int i = 0; i < lines.size(); ++i)
    if (IsSectionLine(lines[i]) && SectionOf(lines[i]).compare(section.trimmed(), Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

// Index after the last line of the section that starts at sectionLine.
int SectionEnd(const QStringList& lines, int sectionLine) {
  int i = sectionLine + 1;
  while (i < lines.size() && !IsSectionLine(lines[i]))
    ++i;
  return i;
}

int FindKey(const QStringList& lines, int sectionLine, const QString& key) {
  const int end = SectionEnd(lines, sectionLine);
  // KeyOf is empty for comments and stray lines too, so without the second test an empty key would
  // match the first of those.
  for (int i = sectionLine + 1; i < end; ++i)
    if (KeyOf(lines[i]).compare(key.trimmed(), Qt::CaseInsensitive) == 0 && !KeyOf(lines[i]).isEmpty())
      return i;
  return -1;
}

}  // namespace

TIniFile::TIniFile(QString path) : path_(std::move(path)) {}

bool TIniFile::Load(const QString& path, TContent& content, QString* error) {
  content = TContent();
  QString reason;
  const std::optional<QByteArray> bytes = ReadOwnFile(path, &reason);
  if (!bytes) {
    // An empty reason tells a missing file from an unreadable one; it loads as no lines, so
    // WriteString can create the file.
    if (reason.isEmpty())
      return true;  // no file yet
    if (error)
      *error = reason;
    return false;
  }
  const rDecodedText decoded = DecodeText(*bytes, tNoBomRule::nbrUtf8ElseWindows1252);
  content.encoding = decoded.encoding;
  QString text = decoded.text;
  // One CR LF is enough to have the whole file saved with CR LF; a text without any LF gets it as
  // well.
  content.lineBreak =
      text.contains(QLatin1String("\r\n")) || !text.contains(u'\n') ? QStringLiteral("\r\n") : QStringLiteral("\n");
  // CR LF goes first: replacing single CRs before it would turn each pair into two breaks and add
  // blank lines.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(u'\r', u'\n');
  content.lines = text.split(u'\n');
  if (!content.lines.isEmpty() && content.lines.last().isEmpty())
    content.lines.removeLast();
  return true;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  TContent content;
  if (!Load(path_, content, nullptr))
    return defaultValue;
  const int s = FindSection(content.lines, section);
  if (s < 0)
    return defaultValue;
  const int k = FindKey(content.lines, s, key);
  if (k < 0)
    return defaultValue;
  const QString& line = content.lines[k];
  QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
  if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
    value = value.mid(1, value.size() - 2);
  return value;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  TIniLock lock(path_);
  if (!lock.Locked())
    throw EIniWriteError(lock.Error());
  TContent content;
  QString error;
  // Going on after a failed load would save this one key over everything the file held.
  if (!Load(path_, content, &error))
    throw EIniWriteError(error);
  // A line break inside a value would start a line of its own.
  QString flat = value;
  flat.replace(u'\r', u' ').replace(u'\n', u' ');
  const QString line = key + u'=' + flat;
  int s = FindSection(content.lines, section);
  if (s < 0) {
    content.lines << u'[' + section + u']' << line;
  } else {
    const int k = FindKey(content.lines, s, key);
    if (k >= 0) {
      content.lines[k] = line;
    } else {
      // After the section's last non-blank line.
      int at = SectionEnd(content.lines, s);
      // With the section at 0, a key at 1, a blank at 2 and the next section at 3, the new line
      // goes in at 2, keeping the blank between the sections. The bound stops the walk just below
      // the section's own line.
      while (at > s + 1 && content.lines[at - 1].trimmed().isEmpty())
        --at;
      content.lines.insert(at, line);
    }
  }
  QString text;
  for (const QString& l : content.lines)
    text += l + content.lineBreak;
  if (!WriteOwnFile(path_, EncodeIniText(text, content.encoding), {}, &error))
    throw EIniWriteError(error);
}

}  // namespace brevanto
