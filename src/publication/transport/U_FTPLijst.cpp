/*
 * Takes the raw bytes of a folder listing apart line by line and keeps only the names of the
 * entries. A LIST line is tried as a Unix line first and as a DOS line after that; an MLSD line is
 * judged by its facts. Names are not checked for slashes or length here, so a caller must do that
 * before it builds a path from one.
 */
#include "publication/transport/U_FTPLijst.h"

#include <QRegularExpression>

namespace brevanto {
namespace {

bool IsMaand(QStringView t) {
  static const char* const maanden[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  for (const char* m : maanden)
    if (t.compare(QLatin1String(m), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool IsDag(QStringView t) {
  bool ok = false;
  const int d = t.toInt(&ok);
  return ok && t.size() <= 2 && d >= 1 && d <= 31;
}

bool IsTijdOfJaar(QStringView t) {
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2}:\\d{2}|\\d{4})$"));
  return re.match(t).hasMatch();
}

void Toevoegen(QStringList& namen, const QString& naam) {
  if (naam.isEmpty() || naam == QLatin1String(".") || naam == QLatin1String(".."))
    return;
  namen << naam;
}

// The name of a Unix line: what follows the date, after the one space ls
// writes before it; a link keeps its own name.
QString UnixNaam(const QString& regel) {
  // A type letter, nine permission characters and an optional mark; this keeps out lines such as
  // "total 12".
  static const QRegularExpression modus(QStringLiteral("^[-dlbcpsD][-rwxsStTlL]{9}[+@.]?\\s"));
  if (!modus.match(regel).hasMatch())
    return {};
  // Tokens with their positions.
  QList<QPair<qsizetype, qsizetype>> tokens;
  for (qsizetype i = 0; i < regel.size();) {
    while (i < regel.size() && regel[i] == u' ')
      ++i;
    const qsizetype begin = i;
    while (i < regel.size() && regel[i] != u' ')
      ++i;
    if (i > begin)
      tokens.append({begin, i - begin});
  }
  // The date is searched for, not expected in a fixed column, since some servers leave out the
  // group. In "-rw-r--r-- 1 web web 512 Jan 5 12:30 a b.txt" it is found at t = 5, and the name is
  // "a b.txt". The bound demands at least one token after the date.
  for (int t = 3; t + 3 < tokens.size(); ++t) {
    const auto tok = [&](int k) { return QStringView(regel).mid(tokens[k].first, tokens[k].second); };
    if (!IsMaand(tok(t)) || !IsDag(tok(t + 1)) || !IsTijdOfJaar(tok(t + 2)))
      continue;
    const qsizetype naEind = tokens[t + 2].first + tokens[t + 2].second;
    QString naam = regel.mid(naEind + 1);
    if (regel[0] == u'l') {
      const qsizetype pijl = naam.indexOf(QLatin1String(" -> "));
      if (pijl >= 0)
        naam.truncate(pijl);
    }
    return naam;
  }
  return {};
}

}  // namespace

QStringList FTPLijstNamen(const QByteArray& antwoord) {
  // "01-05-24 02:10PM <DIR> img" gives "img"; a file has its size in place of <DIR>.
  static const QRegularExpression dos(
      QStringLiteral("^\\d{1,2}-\\d{1,2}-\\d{2,4}\\s+\\d{1,2}:\\d{2}\\s*(?:[AaPp][Mm])?\\s+(?:<DIR>|\\d+)\\s+(.+)$"));
  QStringList namen;
  for (const QByteArray& ruw : antwoord.split('\n')) {
    QString regel = QString::fromUtf8(ruw);
    if (regel.endsWith(u'\r'))
      regel.chop(1);
    if (regel.isEmpty())
      continue;
    const QString unixNaam = UnixNaam(regel);
    if (!unixNaam.isEmpty()) {
      Toevoegen(namen, unixNaam);
      continue;
    }
    const QRegularExpressionMatch m = dos.match(regel);
    if (m.hasMatch())
      Toevoegen(namen, m.captured(1));
  }
  return namen;
}

QStringList FTPMlsdNamen(const QByteArray& antwoord) {
  QStringList namen;
  for (const QByteArray& ruw : antwoord.split('\n')) {
    QString regel = QString::fromUtf8(ruw);
    if (regel.endsWith(u'\r'))
      regel.chop(1);
    // Facts, each ending in ";", then one space and the name.
    const qsizetype spatie = regel.indexOf(u' ');
    // In "type=file;size=3; a b.txt" the first space follows a ";", so the name is "a b.txt";
    // other lines are skipped.
    if (spatie <= 0 || regel[spatie - 1] != u';')
      continue;
    const QString feiten = regel.left(spatie).toLower();
    // These two facts mark the listed folder itself and its parent, which may appear under a full
    // path instead of a dot name.
    if (feiten.contains(QLatin1String("type=cdir;")) || feiten.contains(QLatin1String("type=pdir;")))
      continue;
    Toevoegen(namen, regel.mid(spatie + 1));
  }
  return namen;
}

}  // namespace brevanto
