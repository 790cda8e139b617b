/*
 * Quotes names and texts for SQL, rewrites a statement for an engine and cuts a script into
 * statements. TranslateSql and SplitSqlStatements are both single passes that skip quoted sections
 * and comments as a whole, so that a "?", ":" or ";" inside them has no meaning. They share the
 * small length helpers for that, which return how many characters to copy and leave the position
 * to the caller.
 */
#include "platform/db/U_DbSql.h"

namespace brevanto {
namespace {

bool IsWordStart(QChar c) {
  return c.isLetter() || c == u'_';
}
bool IsWordChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Length of a quoted section starting at i (quote char q, doubled quote
// escapes); runs to the end of the text when unterminated.
qsizetype QuotedLength(const QString& s, qsizetype i, QChar q) {
  qsizetype j = i + 1;
  while (j < s.size()) {
    if (s[j] == q) {
      // In 'it''s' the quote at 3 is followed by another, so j jumps to 5; the quote at 6 stands
      // alone and the length is 7.
      if (j + 1 < s.size() && s[j + 1] == q) {
        j += 2;
        continue;
      }
      return j + 1 - i;
    }
    ++j;
  }
  return s.size() - i;
}

qsizetype CommentLength(const QString& s, qsizetype i) {
  if (s[i] == u'-' && i + 1 < s.size() && s[i + 1] == u'-') {
    const qsizetype end = s.indexOf(u'\n', i);
    return (end < 0 ? s.size() : end) - i;
  }
  if (s[i] == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
    const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
    return (end < 0 ? s.size() : end + 2) - i;
  }
  return 0;
}

}  // namespace

QString QuoteName(const QString& name, tDbEngine engine) {
  // Every statement a cursor builds quotes each of its columns: names of
  // plain ASCII are quoted in one pass and one allocation.
  const bool lower = engine == dePostgreSQL;
  QString out;
  out.reserve(name.size() + 2);
  out += u'"';
  for (const QChar ch : name) {
    const char16_t c = ch.unicode();
    if (c >= 0x80) {
      // Starts again from the whole name and drops what was built so far, because lower case
      // outside ASCII needs Qt's Unicode rules and not the fixed offset used below.
      QString n = lower ? name.toLower() : name;
      n.replace(u'"', QStringLiteral("\"\""));
      return QLatin1Char('"') + n + QLatin1Char('"');
    }
    if (c == u'"')
      out += u'"';
    // PostgreSQL folds unquoted names to lower case, so a quoted name must be lower case to mean
    // the same column: Artikelnr becomes "artikelnr" there and keeps its case elsewhere.
    out += lower && c >= u'A' && c <= u'Z' ? QChar(c + (u'a' - u'A')) : ch;
  }
  out += u'"';
  return out;
}

// Expects pos on the opening quote and leaves it behind the closing one. Without a closing quote
// the result is empty and pos is at the end of the text.
std::optional<QString> ReadQuotedText(const QString& s, qsizetype& pos) {
  QString v;
  ++pos;
  while (pos < s.size()) {
    if (s[pos] == u'\'') {
      if (pos + 1 < s.size() && s[pos + 1] == u'\'') {
        v += u'\'';
        pos += 2;
        continue;
      }
      ++pos;
      return v;
    }
    v += s[pos++];
  }
  return std::nullopt;
}

QString QuoteText(const QString& text) {
  QString t = text;
  t.replace(u'\'', QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Stricter than the word test of the scanners: "$" is not accepted, and an empty name is not
// plain.
bool IsPlainName(const QString& name) {
  if (name.isEmpty() || !IsWordStart(name[0]))
    return false;
  for (const QChar c : name)
    if (!(c.isLetterOrNumber() || c == u'_'))
      return false;
  return true;
}

// Copies the statement piece by piece, replacing parameters and the current-time words, and notes
// along the way what kind of statement it is. Quotes and comments are tested first, so nothing
// inside them is replaced.
TDbTranslatedSql TranslateSql(const QString& s, tDbEngine engine) {
  TDbTranslatedSql out;
  out.text.reserve(s.size() + 16);
  bool firstWord = true;
  qsizetype i = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    if (c == u'\'') {
      const qsizetype n = QuotedLength(s, i, c);
      out.text += QStringView(s).mid(i, n);
      i += n;
    } else if (c == u'"') {
      const qsizetype n = QuotedLength(s, i, c);
      const QStringView quoted = QStringView(s).mid(i, n);
      // Lower case to agree with QuoteName, so that names quoted by hand and by the layer meet.
      out.text += engine == dePostgreSQL ? quoted.toString().toLower() : quoted.toString();
      i += n;
    } else if (const qsizetype n = CommentLength(s, i)) {
      out.text += QStringView(s).mid(i, n);
      i += n;
    } else if (c == u'?') {
      TDbParamSlot slot;
      // position counts the "?" marks alone, while "$n" counts all slots. In "a = ? AND b = :x AND
      // c = ?" the marks get positions 0 and 1, but PostgreSQL sees $1, $2 and $3.
      slot.position = out.positionalCount++;
      out.params << slot;
      out.text += engine == dePostgreSQL ? QStringLiteral("$%1").arg(out.params.size()) : QStringLiteral("?");
      // The tests on both neighbours keep a PostgreSQL cast such as x::int from being read as a
      // parameter named int.
      ++i;
    } else if (c == u':' && i + 1 < s.size() && IsWordStart(s[i + 1]) && (i == 0 || s[i - 1] != u':')) {
      qsizetype j = i + 1;
      while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
        ++j;
      TDbParamSlot slot;
      slot.name = s.mid(i + 1, j - i - 1);
      // A name used twice is listed once but gets a slot for each use: ":id" and ":ID" give one
      // name and two slots.
      if (!out.names.contains(slot.name, Qt::CaseInsensitive))
        out.names << slot.name;
      out.params << slot;
      out.text += engine == dePostgreSQL ? QStringLiteral("$%1").arg(out.params.size()) : QStringLiteral("?");
      i = j;
    } else if (IsWordStart(c)) {
      qsizetype j = i + 1;
      while (j < s.size() && IsWordChar(s[j]))
        ++j;
      const QString word = s.mid(i, j - i);
      const QString upper = word.toUpper();
      // A name after "." is a column, never a keyword (t.current_date).
      const bool qualified = i > 0 && s[i - 1] == u'.';
      if (firstWord) {
        firstWord = false;
        out.returnsRows = upper == QLatin1String("SELECT") || upper == QLatin1String("WITH") ||
                          upper == QLatin1String("VALUES") || upper == QLatin1String("PRAGMA") ||
                          upper == QLatin1String("SHOW") || upper == QLatin1String("EXPLAIN");
        // WITH returns rows but is left out here, since it may also introduce an INSERT, UPDATE or
        // DELETE.
        out.onlyReads = upper == QLatin1String("SELECT") || upper == QLatin1String("VALUES") ||
                        upper == QLatin1String("SHOW") || upper == QLatin1String("EXPLAIN");
        out.changesSchema =
            upper == QLatin1String("CREATE") || upper == QLatin1String("ALTER") || upper == QLatin1String("DROP");
        out.controlsTransaction = upper == QLatin1String("BEGIN") || upper == QLatin1String("START") ||
                                  upper == QLatin1String("COMMIT") || upper == QLatin1String("END") ||
                                  upper == QLatin1String("ROLLBACK") || upper == QLatin1String("SAVEPOINT") ||
                                  upper == QLatin1String("RELEASE");
      }
      if (upper == QLatin1String("RETURNING"))
        out.returnsRows = true;
      // SQLite's own CURRENT_TIMESTAMP is in UTC, so local time is asked for explicitly;
      // LOCALTIMESTAMP gives the session's local time in PostgreSQL.
      if (!qualified && upper == QLatin1String("CURRENT_TIMESTAMP"))
        out.text +=
            engine == deSQLite ? QStringLiteral("datetime('now','localtime')") : QStringLiteral("LOCALTIMESTAMP");
      else if (!qualified && upper == QLatin1String("CURRENT_DATE"))
        out.text += engine == deSQLite ? QStringLiteral("date('now','localtime')") : QStringLiteral("CURRENT_DATE");
      else if (!qualified && upper == QLatin1String("CURRENT_TIME"))
        out.text += engine == deSQLite ? QStringLiteral("time('now','localtime')") : QStringLiteral("LOCALTIME");
      else
        out.text += word;
      i = j;
    } else if (c.isDigit()) {
      qsizetype j = i + 1;
      // Letters are taken along so that the "e5" of 1e5 is not read as a word.
      while (j < s.size() && (IsWordChar(s[j]) || s[j] == u'.'))
        ++j;
      out.text += QStringView(s).mid(i, j - i);
      i = j;
    } else {
      out.text += c;
      ++i;
    }
  }
  return out;
}

// Cuts at a ";" that is outside quotes, comments, dollar-quoted bodies and blocks. The ";" itself
// is dropped, and so are pieces that hold nothing but white space.
QStringList SplitSqlStatements(const QString& s) {
  QStringList out;
  QString current;
  int blockDepth = 0;  // BEGIN ... END of trigger bodies and functions
  qsizetype i = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    qsizetype n = 0;
    if (c == u'\'' || c == u'"') {
      n = QuotedLength(s, i, c);
    } else if ((n = CommentLength(s, i))) {
    } else if (c == u'$' && i + 1 < s.size() && s[i + 1] == u'$') {
      // A PostgreSQL dollar-quoted body.
      const qsizetype end = s.indexOf(QLatin1String("$$"), i + 2);
      n = (end < 0 ? s.size() : end + 2) - i;
    } else if (IsWordStart(c)) {
      qsizetype j = i + 1;
      while (j < s.size() && IsWordChar(s[j]))
        ++j;
      const QString upper = s.mid(i, j - i).toUpper();
      // BEGIN opens a block inside a statement (a trigger body); as the first
      // word it starts a transaction.
      if ((upper == QLatin1String("BEGIN") && !current.trimmed().isEmpty()) || upper == QLatin1String("CASE"))
        ++blockDepth;
      else if (upper == QLatin1String("END") && blockDepth > 0)
        --blockDepth;
      n = j - i;
    } else if (c == u';' && blockDepth == 0) {
      if (!current.trimmed().isEmpty())
        out << current.trimmed();
      current.clear();
      ++i;
      continue;
    } else {
      n = 1;
    }
    current += QStringView(s).mid(i, n);
    i += n;
  }
  // The last statement need not end with a ";".
  if (!current.trimmed().isEmpty())
    out << current.trimmed();
  return out;
}

}  // namespace brevanto
