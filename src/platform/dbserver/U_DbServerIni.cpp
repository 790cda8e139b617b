/*
 * Edits the server's ini as a plain list of lines, in which a block is a begin line, key lines and
 * an end line. Load fills the list and Save writes it back; in between, Value, SetValue, Block and
 * PutBlock ask Find for the block's range and read, cut or splice that part, so lines outside it
 * stay untouched. RenameBlock and SetBlockValue work on a loose block, which PutBlock then places
 * in the list.
 */
#include "platform/dbserver/U_DbServerIni.h"

#include "platform/ini/U_SectionlessIni.h"
#include "platform/paths/U_Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace brevanto {
namespace {

QString BeginLine(const QString& name) {
  return QStringLiteral("[Server_") + name + QLatin1Char(']');
}
QString EndLine(const QString& name) {
  return QStringLiteral("[End_Server_") + name + QLatin1Char(']');
}

bool SameLine(const QString& line, const QString& wanted) {
  return line.trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
}

// Compares the whole text before the first "=", without outer spaces or regard to case: " server
// port = 5" matches "Server Port", "Old Server Port=5" does not. A value may hold further "="
// signs.
bool IsKeyLine(const QString& line, const QString& key) {
  const int equals = line.indexOf(QLatin1Char('='));
  return equals >= 0 && QStringView(line).left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

}  // namespace

QString DbServerIniPath() {
  return locations::MachineFolder() + QStringLiteral("/bredbsrvr.ini");
}

QString DbServerTemplatePath() {
  return locations::ProgramFolder() + QStringLiteral("/bredbsrvr-base.ini");
}

QString DbServerClusterFolder(const QString& adminId) {
  return locations::MachineFolder() + QStringLiteral("/dbserver/") + adminId;
}

// One to 40 ASCII letters or digits, so an ID brings no slash, dot or bracket into the folder path
// and the marker lines built from it.
bool IsValidAdminId(const QString& adminId) {
  static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9]{1,40}$"));
  return valid.match(adminId).hasMatch();
}

// The order of the lines does not matter: ports 12015 and 12010 give 12016 either way, and 8000
// alone leaves 12010.
int ProposeServerPort(const QStringList& lines) {
  int proposal = kDefaultServerPort;
  for (const QString& line : lines) {
    if (!line.contains(QLatin1String("Server Port=")))
      continue;
    bool ok = false;
    // 12 is the length of "Server Port="; text that is no number leaves ok false and the line is
    // passed over.
    const int port = line.mid(12).trimmed().toInt(&ok);
    if (ok && port >= proposal)
      proposal = port + 1;
  }
  return proposal;
}

bool TDbServerIni::Load(const QString& path, QString* error) {
  TSectionlessIni ini;
  if (!ini.Load(path, error))
    return false;
  // Reached after a successful read only, so a failed load keeps the lines held before.
  lines_ = ini.Lines();
  return true;
}

bool TDbServerIni::Save(const QString& path, QString* error) const {
  return TSectionlessIni(lines_).Save(path, error);
}

// Both indexes are inclusive. The first begin line of that name counts, and an end line standing
// before it is ignored.
bool TDbServerIni::Find(const QString& name, int& first, int& last) const {
  first = last = -1;
  const QString begin = BeginLine(name), end = EndLine(name);
  for (int i = 0; i < lines_.size(); ++i) {
    if (first < 0 && SameLine(lines_[i], begin)) {
      first = i;
    } else if (first >= 0 && SameLine(lines_[i], end)) {
      last = i;
      return true;
    }
  }
  if (first >= 0) {
    // A block whose end line is missing runs to the next block or the end.
    for (int i = first + 1; i < lines_.size(); ++i)
      if (lines_[i].trimmed().startsWith(QLatin1Char('['))) {
        // With "[Server_A]" at 0, a key at 1 and "[Server_B]" at 2, block A is 0 to 1, so a splice
        // leaves B whole.
        last = i - 1;
        return true;
      }
    last = static_cast<int>(lines_.size()) - 1;
    return true;
  }
  return false;
}

bool TDbServerIni::HasBlock(const QString& name) const {
  int first, last;
  return Find(name, first, last);
}

QStringList TDbServerIni::Block(const QString& name) const {
  int first, last;
  if (!Find(name, first, last))
    return {};
  return lines_.mid(first, last - first + 1);
}

QString TDbServerIni::Value(const QString& name, const QString& key) const {
  int first, last;
  if (!Find(name, first, last))
    return {};
  // The range includes the last line, because a block without an end line may close with a key.
  // The first matching key wins, the same one SetBlockValue replaces.
  for (int i = first + 1; i <= last; ++i)
    if (IsKeyLine(lines_[i], key))
      return lines_[i].mid(lines_[i].indexOf(QLatin1Char('=')) + 1).trimmed();
  return {};
}

bool TDbServerIni::SetValue(const QString& name, const QString& key, const QString& value) {
  int first, last;
  if (!Find(name, first, last))
    return false;
  QStringList block = lines_.mid(first, last - first + 1);
  SetBlockValue(block, key, value);
  // The block may have grown by a line, so the list is joined anew from the parts before, in and
  // after it.
  lines_ = lines_.mid(0, first) + block + lines_.mid(last + 1);
  return true;
}

// The name only finds the place; the block goes in as given, so its marker lines must already bear
// that name.
void TDbServerIni::PutBlock(const QString& name, const QStringList& block) {
  int first, last;
  if (Find(name, first, last)) {
    lines_ = lines_.mid(0, first) + block + lines_.mid(last + 1);
    return;
  }
  lines_ += block;
}

QStringList TDbServerIni::RenameBlock(const QStringList& block, const QString& to) {
  QStringList renamed = block;
  for (QString& line : renamed) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1String("[End_Server_"), Qt::CaseInsensitive))
      line = EndLine(to);
    else if (t.startsWith(QLatin1String("[Server_"), Qt::CaseInsensitive))
      line = BeginLine(to);
  }
  return renamed;
}

void TDbServerIni::SetBlockValue(QStringList& block, const QString& key, const QString& value) {
  const QString line = key + QLatin1Char('=') + value;
  for (QString& existing : block)
    if (IsKeyLine(existing, key)) {
      existing = line;
      return;
    }
  // Before the end line when the block has one.
  int at = static_cast<int>(block.size());
  if (!block.isEmpty() && block.last().trimmed().startsWith(QLatin1String("[End_Server_"), Qt::CaseInsensitive))
    at = static_cast<int>(block.size()) - 1;
  // In a block of five lines with its end line at index 4, the new key takes index 4 and the end
  // line moves to 5.
  block.insert(at, line);
}

}  // namespace brevanto
