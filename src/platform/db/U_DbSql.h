#pragma once
// The SQL text of the program, made ready for one engine.
//
// The program writes its statements in the subset of SQL that both engines
// understand, with ":Name" or "?" for every value. Before a statement reaches
// an engine the layer reads it token by token (strings, quoted names and
// comments are left alone) and
// - numbers the parameters as the engine wants them ("?" for SQLite, "$1" for
//   PostgreSQL), remembering which name or position each one stands for;
// - gives CURRENT_TIMESTAMP, CURRENT_DATE and CURRENT_TIME the local time on
//   both engines (SQLite's own are UTC);
// - on PostgreSQL writes quoted names in lower case, the case in which the
//   layer stores every table and column there.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevanto {

enum tDbEngine : std::uint8_t { deSQLite, dePostgreSQL };

// Where the value of one parameter of the engine's statement comes from.
struct TDbParamSlot {
  int position = -1;  // a "?": its 0-based number among the "?" of the text
  QString name;       // a ":Name": the name (without the colon)
};

struct TDbTranslatedSql {
  QString text;                      // the statement for the engine
  QList<TDbParamSlot> params;        // one per parameter of the engine's statement, in order
  QStringList names;                 // the distinct parameter names, in order of first use
  int positionalCount = 0;           // the number of "?" in the text
  bool returnsRows = false;          // SELECT, WITH, VALUES, PRAGMA, SHOW, or ... RETURNING
  bool changesSchema = false;        // CREATE, ALTER, DROP
  bool controlsTransaction = false;  // BEGIN, START, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE
  bool onlyReads = false;            // SELECT, VALUES, SHOW, EXPLAIN: writes no row
};

TDbTranslatedSql TranslateSql(const QString& sql, tDbEngine engine);

// A name written into a statement by the layer: between double quotes, inner
// quotes doubled; lower case on PostgreSQL.
QString QuoteName(const QString& name, tDbEngine engine);
// A text literal: between single quotes, inner quotes doubled.
QString QuoteText(const QString& text);
// Reads a text literal that starts at pos (the opening single quote), with
// doubled quotes inside; pos ends after the closing quote. Empty when the
// text is not closed (pos then stands at the end).
std::optional<QString> ReadQuotedText(const QString& s, qsizetype& pos);

// True when the name is a plain identifier (letters, digits, "_", not
// starting with a digit): what the layer accepts as a table, column or index
// name from code.
bool IsPlainName(const QString& name);

// Splits a script of several statements at the semicolons between them
// (semicolons inside strings, quoted names, comments and BEGIN ... END blocks
// stay); empty statements are dropped.
QStringList SplitSqlStatements(const QString& script);

}  // namespace brevanto
