/*
 * Turns the schema text into table descriptions and back again, and writes column defaults in an
 * engine's spelling. Parse cuts the text into lines, Tokenize splits a line into tokens, and a
 * TCursor walks over them while a TDbTableDef is filled in. A finished table goes through Add,
 * which runs Validate before storing it, so rules that span several lines are checked there and
 * not while reading. The ToText methods go the other way, from description to schema text. Errors
 * leave as ESchemaError through Fail.
 */
#include "platform/db/U_DbSchema.h"

#include "platform/db/U_DbSql.h"

#include <QHash>
#include <QSet>

namespace brevanto {
namespace {

struct TToken {
  enum tKind { tkWord, tkNumber, tkString, tkPunct } kind;
  QString text;
  bool quoted = false;  // a name written between double quotes or backticks
};

[[noreturn]] void Fail(int line, const QString& what) {
  const QString where = line > 0 ? QStringLiteral("schema line %1: ").arg(line) : QString();
  throw ESchemaError((where + what).toStdString());
}

// Splits one line into tokens, each branch moving i past what it has read. "Barcode VARCHAR(40)"
// becomes the words Barcode and VARCHAR, the punctuation "(", the number 40 and the punctuation
// ")".
QList<TToken> Tokenize(const QString& s, int line) {
  QList<TToken> out;
  qsizetype i = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == u'\'') {
      // ReadQuotedText takes i on the opening quote and leaves it just behind the closing one, so
      // this branch does not move i itself.
      const std::optional<QString> v = ReadQuotedText(s, i);
      if (!v)
        Fail(line, QStringLiteral("unterminated text"));
      out.append({TToken::tkString, *v});
    } else if (c == u'"' || c == u'`') {
      const QChar close = c;
      const qsizetype end = s.indexOf(close, i + 1);
      if (end < 0)
        Fail(line, QStringLiteral("unterminated quoted name"));
      // The quoted flag is what lets a name equal to a keyword pass as a name, because Is refuses
      // quoted words.
      out.append({TToken::tkWord, s.mid(i + 1, end - i - 1), true});
      // A sign or a point starts a number only when a digit or point follows, so "-1.5" is one
      // token while a lone "-" ends in the error below. This loop does not check the form of the
      // number; that is left to the conversion later.
      i = end + 1;
    } else if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && i + 1 < s.size() &&
                               (s[i + 1].isDigit() || s[i + 1] == u'.'))) {
      qsizetype j = i + 1;
      while (j < s.size() && (s[j].isDigit() || s[j] == u'.'))
        ++j;
      out.append({TToken::tkNumber, s.mid(i, j - i)});
      i = j;
    } else if (c.isLetter() || c == u'_') {
      // Digits and "$" may continue a word but not start one.
      qsizetype j = i + 1;
      while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$'))
        ++j;
      out.append({TToken::tkWord, s.mid(i, j - i)});
      i = j;
    } else if (c == u'(' || c == u')' || c == u',' || c == u';') {
      out.append({TToken::tkPunct, QString(c)});
      ++i;
    } else {
      Fail(line, QStringLiteral("unexpected character '%1'").arg(c));
    }
  }
  return out;
}

// Compares without regard to case. A quoted word matches no keyword: DEFAULT "TRUE" names a column
// called TRUE, while DEFAULT TRUE is the boolean.
bool Is(const TToken& t, const char* keyword) {
  return t.kind == TToken::tkWord && !t.quoted && t.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// A reading position over the tokens of one line. Accept and AcceptPunct move on only when they
// match, so callers can try one alternative after another; the Expect methods, Name, Number and
// Take throw with the line number instead.
class TCursor {
 public:
  TCursor(QList<TToken> tokens, int line) : t_(std::move(tokens)), line_(line) {}
  bool AtEnd() const { return i_ >= t_.size(); }
  const TToken& Peek() const {
    // At the end of the line callers get an empty punctuation token, which equals no keyword. It
    // is static so that the returned reference stays valid after the call.
    static const TToken none{TToken::tkPunct, QString()};
    return AtEnd() ? none : t_[i_];
  }
  bool Accept(const char* keyword) {
    if (!AtEnd() && Is(t_[i_], keyword)) {
      ++i_;
      return true;
    }
    return false;
  }
  bool AcceptPunct(char16_t p) {
    if (!AtEnd() && t_[i_].kind == TToken::tkPunct && t_[i_].text[0] == p) {
      ++i_;
      return true;
    }
    return false;
  }
  void ExpectPunct(char16_t p) {
    if (!AcceptPunct(p))
      Fail(line_, QStringLiteral("'%1' expected").arg(QChar(p)));
  }
  void Expect(const char* keyword) {
    if (!Accept(keyword))
      Fail(line_, QStringLiteral("%1 expected").arg(QLatin1String(keyword)));
  }
  // Takes any word, quoted or not, keywords included. A caller that wants to treat a keyword
  // specially must therefore test for it before asking for a name.
  QString Name(const char* what) {
    if (AtEnd() || t_[i_].kind != TToken::tkWord)
      Fail(line_, QStringLiteral("%1 expected").arg(QLatin1String(what)));
    return t_[i_++].text;
  }
  // The reference points into the cursor's own token list, which does not change after
  // construction, so it stays valid for as long as the cursor lives.
  const TToken& Take() {
    if (AtEnd())
      Fail(line_, QStringLiteral("unexpected end of line"));
    return t_[i_++];
  }
  int Number(const char* what) {
    if (AtEnd() || t_[i_].kind != TToken::tkNumber)
      Fail(line_, QStringLiteral("%1 expected").arg(QLatin1String(what)));
    bool ok = false;
    // The token must convert to an int as a whole: "1.5" or a value too large for an int gives the
    // same error as a missing number. Negative numbers pass here; a VARCHAR size below 1 is
    // refused later by Validate.
    const int v = t_[i_++].text.toInt(&ok);
    if (!ok)
      Fail(line_, QStringLiteral("%1 expected").arg(QLatin1String(what)));
    return v;
  }
  void ExpectEnd() {
    if (!AtEnd())
      Fail(line_, QStringLiteral("unexpected '%1'").arg(t_[i_].text));
  }
  int Line() const { return line_; }

 private:
  QList<TToken> t_;
  qsizetype i_ = 0;
  int line_;
};

// Shared by the parser and TDbColumnDef::ToText, so that the short form without a type is read and
// written under the same name test.
bool IsCreatedOn(const QString& name) {
  return name.compare(QLatin1String("CreatedOn"), Qt::CaseInsensitive) == 0;
}

// Reads a whole column line: name, type, then options until the tokens run out. It checks what the
// line alone can tell; whether a default column exists or a size is in range is left to Validate,
// which sees the complete table.
TDbColumnDef ParseColumnTokens(TCursor& c) {
  TDbColumnDef col;
  col.name = c.Name("column name");
  if (c.AtEnd()) {
    if (!IsCreatedOn(col.name))
      Fail(c.Line(), QStringLiteral("type of column %1 expected").arg(col.name));
    col.type = ftDateTime;
    col.defaultKind = dkCurrentTimestamp;
    return col;
  }
  // Type names are compared in upper case, so the error for an unknown type shows the upper-case
  // form and not the spelling of the text.
  const QString type = c.Name("column type").toUpper();
  if (type == QLatin1String("VARCHAR") || type == QLatin1String("CHAR")) {
    col.type = ftString;
    c.ExpectPunct(u'(');
    col.size = c.Number("size");
    c.ExpectPunct(u')');
    // Text columns start out case-insensitive, and WITHOUT COLLATION in the option loop below
    // turns that off again.
    col.uniCi = true;
  } else if (type == QLatin1String("CLOB")) {
    col.type = ftMemo;
    col.uniCi = true;
  } else if (type == QLatin1String("BLOB")) {
    col.type = ftBlob;
  } else if (type == QLatin1String("INTEGER") || type == QLatin1String("INT")) {
    col.type = ftInteger;
  } else if (type == QLatin1String("SMALLINT")) {
    col.type = ftSmallint;
  } else if (type == QLatin1String("BIGINT")) {
    col.type = ftLargeint;
  } else if (type == QLatin1String("BOOLEAN")) {
    col.type = ftBoolean;
  } else if (type == QLatin1String("DECIMAL") || type == QLatin1String("NUMERIC")) {
    col.type = ftDecimal;
    // The parentheses are optional, but when present they must say 19 and 4. Plain DECIMAL and
    // DECIMAL(19,4) thus give equal descriptions, and ToText writes the long form for both.
    if (c.AcceptPunct(u'(')) {
      const int precision = c.Number("precision");
      c.ExpectPunct(u',');
      const int scale = c.Number("scale");
      c.ExpectPunct(u')');
      if (precision != 19 || scale != 4)
        Fail(c.Line(), QStringLiteral("only DECIMAL(19,4) is supported"));
    }
  } else if (type == QLatin1String("FLOAT") || type == QLatin1String("DOUBLE")) {
    col.type = ftFloat;
    c.Accept("PRECISION");
  } else if (type == QLatin1String("TIMESTAMP")) {
    col.type = ftDateTime;
  } else if (type == QLatin1String("DATE")) {
    col.type = ftDate;
  } else if (type == QLatin1String("TIME")) {
    col.type = ftTime;
  } else {
    Fail(c.Line(), QStringLiteral("unknown type %1").arg(type));
  }
  // Options may come in any order, and one that is repeated simply overwrites the earlier setting.
  while (!c.AtEnd()) {
    if (c.Accept("WITHOUT")) {
      c.Expect("COLLATION");
      if (!IsTextType(col.type))
        Fail(c.Line(), QStringLiteral("WITHOUT COLLATION on a column that is no text"));
      col.uniCi = false;
    } else if (c.Accept("COLLATE")) {
      const QString collation = c.Name("collation");
      if (collation.compare(QLatin1String("UNI_CI"), Qt::CaseInsensitive) != 0)
        Fail(c.Line(), QStringLiteral("unknown collation %1").arg(collation));
      if (!IsTextType(col.type))
        Fail(c.Line(), QStringLiteral("COLLATE on a column that is no text"));
      col.uniCi = true;
    } else if (c.Accept("IDENTITY")) {
      col.identity = ikAlways;
      if (c.Accept("BY")) {
        c.Expect("DEFAULT");
        // IDENTITY alone and IDENTITY ALWAYS both keep ikAlways; the empty branch below is there
        // just to consume the optional word.
        col.identity = ikByDefault;
      } else if (c.Accept("ALWAYS")) {
      }
    } else if (c.Accept("NOT")) {
      c.Expect("NULL");
      col.notNull = true;
    } else if (c.Accept("DEFAULT")) {
      const TToken& v = c.Take();
      if (v.kind == TToken::tkString) {
        col.defaultKind = dkLiteral;
        col.defaultValue = TDbValue(v.text);
      } else if (v.kind == TToken::tkNumber) {
        col.defaultKind = dkLiteral;
        // Kept as text for now, because the type it must have is that of the column; the
        // conversion after this chain makes it a number.
        col.defaultValue = TDbValue(v.text);
      } else if (Is(v, "TRUE") || Is(v, "FALSE")) {
        col.defaultKind = dkLiteral;
        col.defaultValue = TDbValue(Is(v, "TRUE"));
      } else if (Is(v, "NULL")) {
        // DEFAULT NULL is the same as writing no default, so it also undoes an earlier DEFAULT on
        // the line.
        col.defaultKind = dkNone;
      } else if (Is(v, "CURRENT_TIMESTAMP") || Is(v, "LOCALTIMESTAMP")) {
        col.defaultKind = dkCurrentTimestamp;
      } else if (Is(v, "CURRENT_DATE")) {
        col.defaultKind = dkCurrentDate;
      } else if (Is(v, "CURRENT_TIME") || Is(v, "LOCALTIME")) {
        col.defaultKind = dkCurrentTime;
      } else if (v.kind == TToken::tkWord) {
        // This test must stay behind the keyword tests, as any word left over is taken as a column
        // name. A misspelt keyword is therefore reported by Validate as a default that names no
        // other column, not here.
        col.defaultKind = dkColumn;
        col.defaultColumn = v.text;
      } else {
        Fail(c.Line(), QStringLiteral("default value expected"));
      }
      if (col.defaultKind == dkLiteral) {
        try {
          // Brings the literal to the column's type, so "DEFAULT 1" on a SMALLINT holds a value of
          // that type and not the text "1". Whatever the conversion throws becomes a schema error
          // that carries the line number.
          col.defaultValue = col.defaultValue.ConvertedTo(col.type);
        } catch (const std::exception&) {
          Fail(c.Line(), QStringLiteral("default '%1' does not fit column %2").arg(v.text, col.name));
        }
      }
    } else {
      Fail(c.Line(), QStringLiteral("unexpected '%1'").arg(c.Peek().text));
    }
  }
  return col;
}

// Reads at least one name. The parentheses are optional, so "KEY a, b" and "KEY (a, b)" give the
// same list, but an opened one must be closed.
QStringList ParseNameList(TCursor& c, const char* what) {
  QStringList names;
  const bool parens = c.AcceptPunct(u'(');
  do {
    names << c.Name(what);
  } while (c.AcceptPunct(u','));
  if (parens)
    c.ExpectPunct(u')');
  return names;
}

// Puts a name between double quotes when it holds something other than letters, digits and "_",
// such as a space, since Tokenize would otherwise split it or refuse it.
QString Quoted(const QString& name) {
  for (const QChar ch : name)
    if (!ch.isLetterOrNumber() && ch != u'_')
      return QLatin1Char('"') + name + QLatin1Char('"');
  return name;
}

}  // namespace

// The names must match as spelt here, apart from case. Another spelling gives tgUnknown, which
// makes Validate refuse the table.
tDbTriggerKind TriggerKindOf(const QString& triggerName) {
  if (triggerName.compare(QLatin1String("BeforInsert_Poscolor"), Qt::CaseInsensitive) == 0)
    return tgPosColor;
  if (triggerName.compare(QLatin1String("BeforeInsert_Verkoopcode"), Qt::CaseInsensitive) == 0)
    return tgSaleCode;
  return tgUnknown;
}

QStringList TDbIndexDef::ColumnNames() const {
  QStringList names;
  for (const auto& c : columns)
    names << c.name;
  return names;
}

QString TDbColumnDef::ToText() const {
  // The short form is used only when the column is exactly what the parser builds from a bare
  // CreatedOn. With NOT NULL, for example, the line is written in full, as the short form would
  // lose that part.
  if (IsCreatedOn(name) && type == ftDateTime && defaultKind == dkCurrentTimestamp && !notNull && identity == ikNone)
    return Quoted(name);
  QString s = Quoted(name) + QLatin1Char(' ') + FieldTypeName(type);
  if (type == ftString)
    s += QStringLiteral("(%1)").arg(size);
  if (type == ftDecimal)
    s += QStringLiteral("(19,4)");
  if (IsTextType(type) && !uniCi)
    s += QStringLiteral(" WITHOUT COLLATION");
  if (identity == ikAlways)
    s += QStringLiteral(" IDENTITY");
  if (identity == ikByDefault)
    s += QStringLiteral(" IDENTITY BY DEFAULT");
  switch (defaultKind) {
    case dkLiteral:
      if (defaultValue.Kind() == TDbValue::vkBool)
        s += defaultValue.Bool() ? QStringLiteral(" DEFAULT TRUE") : QStringLiteral(" DEFAULT FALSE");
      else if (defaultValue.Kind() == TDbValue::vkText)
        s += QStringLiteral(" DEFAULT '%1'").arg(QString(defaultValue.Text()).replace(u'\'', QStringLiteral("''")));
      else
        s += QStringLiteral(" DEFAULT ") + defaultValue.ToText();
      break;
    case dkCurrentTimestamp:
      s += QStringLiteral(" DEFAULT CURRENT_TIMESTAMP");
      break;
    case dkCurrentDate:
      s += QStringLiteral(" DEFAULT CURRENT_DATE");
      break;
    case dkCurrentTime:
      s += QStringLiteral(" DEFAULT CURRENT_TIME");
      break;
    case dkColumn:
      s += QStringLiteral(" DEFAULT ") + Quoted(defaultColumn);
      break;
    case dkNone:
      break;
  }
  if (notNull)
    s += QStringLiteral(" NOT NULL");
  return s;
}

int TDbTableDef::ColumnIndex(const QString& column) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

// The pointer leads into the table's own column list, so it must not be kept once columns are
// added or the table is gone. The same holds for the pointers that Index and ContainsIndex return.
const TDbColumnDef* TDbTableDef::Column(const QString& column) const {
  const int i = ColumnIndex(column);
  return i < 0 ? nullptr : &columns[i];
}

const TDbIndexDef* TDbTableDef::ContainsIndex(const QString& column) const {
  for (const auto& ix : indexes)
    if (ix.contains && ix.columns.size() == 1 && ix.columns[0].name.compare(column, Qt::CaseInsensitive) == 0)
      return &ix;
  return nullptr;
}

const TDbIndexDef* TDbTableDef::Index(const QString& index) const {
  for (const auto& ix : indexes)
    if (ix.name.compare(index, Qt::CaseInsensitive) == 0)
      return &ix;
  return nullptr;
}

bool TDbTableDef::IsKeyColumn(const QString& column) const {
  return key.contains(column, Qt::CaseInsensitive);
}

bool TDbTableDef::HasTrigger(const QString& trigger) const {
  return triggers.contains(trigger, Qt::CaseInsensitive);
}

// Columns, key, indexes and triggers are written in the layout Parse reads, with columns and
// indexes in their stored order because that order is part of the description.
QString TDbTableDef::ToText() const {
  QString s = QStringLiteral("TABLE ") + Quoted(name) + QLatin1Char('\n');
  for (const auto& c : columns)
    s += QStringLiteral("  ") + c.ToText() + QLatin1Char('\n');
  QStringList keyNames;
  for (const auto& k : key)
    keyNames << Quoted(k);
  s += QStringLiteral("  KEY ") + keyNames.join(QStringLiteral(", ")) + QLatin1Char('\n');
  for (const auto& ix : indexes) {
    QStringList cols;
    for (const auto& c : ix.columns)
      cols << Quoted(c.name) + (c.descending ? QStringLiteral(" DESC") : QString());
    // UNIQUE is tested first, but the two words do not compete in a checked table: Validate
    // refuses an index that is both unique and contains.
    s += QStringLiteral("  %1INDEX %2 (%3)\n")
             .arg(ix.unique     ? QStringLiteral("UNIQUE ")
                  : ix.contains ? QStringLiteral("CONTAINS ")
                                : QString(),
                  Quoted(ix.name), cols.join(QStringLiteral(", ")));
  }
  for (const auto& t : triggers)
    s += QStringLiteral("  TRIGGER ") + Quoted(t) + QLatin1Char('\n');
  return s;
}

TDbColumnDef TDbSchema::ParseColumn(const QString& line) {
  TCursor c(Tokenize(line, 0), 0);
  return ParseColumnTokens(c);
}

// Stops at the first rule that is broken. Names go into the sets in lower case, because "Barcode"
// and "barcode" count as the same column, key part or index.
void TDbSchema::Validate(const TDbTableDef& t) {
  // Throws through Fail, and the code below depends on that: col is used without a further test
  // after the checks for a missing column.
  const auto fail = [&](const QString& what) { Fail(0, QStringLiteral("table %1: %2").arg(t.name, what)); };
  if (t.name.isEmpty())
    Fail(0, QStringLiteral("a table without a name"));
  if (t.columns.isEmpty())
    fail(QStringLiteral("no columns"));
  QSet<QString> seen;
  for (const auto& col : t.columns) {
    const QString lower = col.name.toLower();
    if (seen.contains(lower))
      fail(QStringLiteral("column %1 occurs twice").arg(col.name));
    seen.insert(lower);
    if (col.type == ftUnknown)
      fail(QStringLiteral("column %1 has no type").arg(col.name));
    if (col.type == ftString && (col.size < 1 || col.size > 10485760))
      fail(QStringLiteral("column %1 has an invalid size").arg(col.name));
    if (col.identity != ikNone) {
      // BIGINT passes as well as INTEGER, though the message names just the latter.
      if (col.type != ftInteger && col.type != ftLargeint)
        fail(QStringLiteral("identity column %1 is not an INTEGER").arg(col.name));
      if (col.defaultKind != dkNone)
        fail(QStringLiteral("identity column %1 has a default").arg(col.name));
    }
    if (col.defaultKind == dkColumn) {
      const TDbColumnDef* source = t.Column(col.defaultColumn);
      // Comparing addresses works because Column returns a pointer into the same list this loop
      // runs over. It catches a column that names itself as its default.
      if (!source || source == &col)
        fail(QStringLiteral("default of %1 names no other column").arg(col.name));
    }
    // CURRENT_DATE is also allowed on a TIMESTAMP column; the other two fit just their own type.
    if ((col.defaultKind == dkCurrentTimestamp && col.type != ftDateTime) ||
        (col.defaultKind == dkCurrentDate && col.type != ftDate && col.type != ftDateTime) ||
        (col.defaultKind == dkCurrentTime && col.type != ftTime))
      fail(QStringLiteral("default of %1 does not fit its type").arg(col.name));
  }
  if (t.key.isEmpty())
    fail(QStringLiteral("no KEY"));
  QSet<QString> keySeen;
  for (const auto& k : t.key) {
    const TDbColumnDef* col = t.Column(k);
    if (!col)
      fail(QStringLiteral("key column %1 does not exist").arg(k));
    if (col->type == ftMemo || col->type == ftBlob)
      fail(QStringLiteral("key column %1 is a CLOB or BLOB").arg(k));
    if (keySeen.contains(k.toLower()))
      fail(QStringLiteral("key column %1 occurs twice").arg(k));
    keySeen.insert(k.toLower());
  }
  QSet<QString> indexSeen;
  for (const auto& ix : t.indexes) {
    if (ix.name.isEmpty() || ix.columns.isEmpty())
      fail(QStringLiteral("an index without name or columns"));
    if (indexSeen.contains(ix.name.toLower()))
      fail(QStringLiteral("index %1 occurs twice").arg(ix.name));
    // PK is kept free for the primary key, in upper or lower case.
    if (ix.name.compare(QLatin1String("PK"), Qt::CaseInsensitive) == 0)
      fail(QStringLiteral("the index name PK is the key's"));
    indexSeen.insert(ix.name.toLower());
    for (const auto& c : ix.columns) {
      const TDbColumnDef* col = t.Column(c.name);
      if (!col)
        fail(QStringLiteral("index %1 names unknown column %2").arg(ix.name, c.name));
      // Indexes are less strict than the key: a CLOB column may be indexed but may not be part of
      // the key.
      if (col->type == ftBlob)
        fail(QStringLiteral("index %1 on BLOB column %2").arg(ix.name, c.name));
      if (ix.contains && (col->type != ftString || !col->uniCi || c.descending))
        fail(QStringLiteral("contains index %1 on %2, which is no case-insensitive VARCHAR").arg(ix.name, c.name));
    }
    if (ix.contains && (ix.unique || ix.columns.size() != 1))
      fail(QStringLiteral("contains index %1 takes one column").arg(ix.name));
  }
  for (const auto& tr : t.triggers) {
    switch (TriggerKindOf(tr)) {
      case tgPosColor:
        if (!t.Column(QStringLiteral("poscolor")))
          fail(QStringLiteral("trigger %1 needs a column poscolor").arg(tr));
        break;
      case tgSaleCode:
        if (!t.Column(QStringLiteral("Verkoopcode")))
          fail(QStringLiteral("trigger %1 needs a column Verkoopcode").arg(tr));
        break;
      case tgUnknown:
        fail(QStringLiteral("unknown trigger %1").arg(tr));
    }
  }
}

// Works line by line with one table open at a time. A TABLE line closes the table before it, and
// the end of the text closes the last one.
TDbSchema TDbSchema::Parse(const QString& text) {
  TDbSchema schema;
  TDbTableDef current;
  int tableLine = 0;
  bool inTable = false;
  // Stores the open table, if there is one, and resets the state for the next.
  const auto finish = [&]() {
    if (!inTable)
      return;
    try {
      schema.Add(current);
    } catch (const ESchemaError& e) {
      Fail(tableLine, QString::fromStdString(e.what()));
    }
    current = TDbTableDef();
    inTable = false;
  };
  const QStringList lines = text.split(u'\n');
  for (int n = 0; n < lines.size(); ++n) {
    const int lineNo = n + 1;
    QString line = lines[n].trimmed();
    // Comments are recognised at the start of a line only; "#" or "--" behind a column is refused
    // by Tokenize as an unexpected character.
    if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(QLatin1String("--")))
      continue;
    TCursor c(Tokenize(line, lineNo), lineNo);
    if (c.Accept("TABLE")) {
      // Must come before the new name is read, because finish stores current under its old name
      // and then empties it.
      finish();
      current.name = c.Name("table name");
      c.ExpectEnd();
      inTable = true;
      tableLine = lineNo;
      continue;
    }
    if (!inTable)
      Fail(lineNo, QStringLiteral("TABLE expected"));
    // A column whose name is one of the keywords tested below has to be quoted in the text, or its
    // line is taken for a key, index or trigger.
    const TToken first = c.Peek();
    if (Is(first, "KEY") || Is(first, "PRIMARY")) {
      c.Take();
      // Consumes the second word of PRIMARY KEY; after a plain KEY the column names follow
      // directly.
      c.Accept("KEY");
      if (!current.key.isEmpty())
        Fail(lineNo, QStringLiteral("a second KEY"));
      current.key = ParseNameList(c, "key column");
      c.ExpectEnd();
    } else if (Is(first, "INDEX") || Is(first, "UNIQUE") || Is(first, "CONTAINS")) {
      TDbIndexDef ix;
      if (c.Accept("UNIQUE"))
        ix.unique = true;
      else if (c.Accept("CONTAINS"))
        ix.contains = true;
      c.Expect("INDEX");
      ix.name = c.Name("index name");
      c.ExpectPunct(u'(');
      do {
        TDbIndexColumn col;
        col.name = c.Name("index column");
        if (c.Accept("DESC"))
          col.descending = true;
        else
          c.Accept("ASC");
        ix.columns << col;
      } while (c.AcceptPunct(u','));
      c.ExpectPunct(u')');
      c.ExpectEnd();
      current.indexes << ix;
    } else if (Is(first, "TRIGGER")) {
      c.Take();
      current.triggers << c.Name("trigger name");
      c.ExpectEnd();
    } else {
      current.columns << ParseColumnTokens(c);
    }
  }
  // The last table has no TABLE line after it that would close it.
  finish();
  return schema;
}

const TDbTableDef* TDbSchema::Table(const QString& name) const {
  for (const auto& t : tables_)
    if (t.name.compare(name, Qt::CaseInsensitive) == 0)
      return &t;
  return nullptr;
}

// Both checks come before the append, so a refused table leaves the schema as it was. The append
// may move the stored tables, so pointers obtained earlier from Table must not be used after it.
void TDbSchema::Add(const TDbTableDef& table) {
  Validate(table);
  if (Table(table.name))
    Fail(0, QStringLiteral("table %1 occurs twice").arg(table.name));
  tables_ << table;
}

QString TDbSchema::ToText() const {
  QStringList parts;
  for (const auto& t : tables_)
    parts << t.ToText();
  return parts.join(QLatin1Char('\n'));
}

// Numbers are written bare, booleans and current times in the engine's words, and other literals
// as quoted text. An empty result means that the column gets no DEFAULT clause.
QString ColumnDefaultSql(const TDbColumnDef& c, const rDefaultSpelling& spelling) {
  switch (c.defaultKind) {
    case dkLiteral: {
      const TDbValue& v = c.defaultValue;
      switch (v.Kind()) {
        case TDbValue::vkBool:
          return v.Bool() ? spelling.trueText : spelling.falseText;
        case TDbValue::vkInt:
          return QString::number(v.Int());
        case TDbValue::vkDecimal:
          return DecimalToText(v.DecimalRaw());
        case TDbValue::vkFloat:
          // 17 significant digits are enough to read a double back as exactly the same value; 0.1
          // is written as 0.10000000000000001.
          return QString::number(v.Float(), 'g', 17);
        default:
          return QuoteText(v.ToText());
      }
    }
    case dkCurrentTimestamp:
      return spelling.currentTimestamp;
    case dkCurrentDate:
      return spelling.currentDate;
    case dkCurrentTime:
      return spelling.currentTime;
    default:
      return {};
  }
}

}  // namespace brevanto
