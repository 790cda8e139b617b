#pragma once
// The schema as data: one description of every table (columns with type,
// size, default, not-null, identity and collation; the primary key; named
// indexes; the insert triggers), from which the layer makes each engine's
// DDL, and into which it reads a table back from the engine's catalogue.
//
// The description is written by hand as text, one table after the other, in
// the order in which the tables are made:
//
//   # Extra barcodes of an article.
//   TABLE Artikelbarcodes
//     Artikelnr     INTEGER NOT NULL
//     Barcode       VARCHAR(40)
//     Nummer        INTEGER IDENTITY
//     CreatedOn
//     KEY Artikelnr, Barcode
//
//   TABLE Artikelgroepen
//     Omschrijving  VARCHAR(50)
//     Artikelgroepnr INTEGER IDENTITY
//     Volgorde      INTEGER
//     Publicatiestatus SMALLINT DEFAULT 1
//     Restgroep     BOOLEAN DEFAULT FALSE
//     url           VARCHAR(250) WITHOUT COLLATION
//     editedon      TIMESTAMP DEFAULT CURRENT_TIMESTAMP
//     CreatedOn
//     KEY Omschrijving
//     INDEX VolgordeNr (Volgorde, Artikelgroepnr)
//     INDEX Artikelgroepnr (Artikelgroepnr)
//     TRIGGER BeforInsert_Poscolor
//
// Rules of the text:
// - Keywords are case-insensitive; names keep the case they are written in
//   (identifiers are case-insensitive to the engines, as in the original).
//   Blank lines and lines starting with "#" or "--" are ignored; indentation
//   is free. A name may be written between double quotes or backticks.
// - A column line: name, type, then in any order WITHOUT COLLATION,
//   IDENTITY or IDENTITY BY DEFAULT, DEFAULT value, NOT NULL.
//   Types: VARCHAR(n), CLOB, BLOB, INTEGER, SMALLINT, BIGINT, BOOLEAN,
//   DECIMAL(19,4) (or just DECIMAL), FLOAT, TIMESTAMP, DATE, TIME.
//   VARCHAR and CLOB columns compare case-insensitively (collation "UNI_CI")
//   unless WITHOUT COLLATION says otherwise; COLLATE "UNI_CI" may be written
//   but changes nothing.
//   IDENTITY is an INTEGER generated always (the program never writes it),
//   IDENTITY BY DEFAULT one the program may also set; both count from 1.
//   DEFAULT values: TRUE, FALSE, numbers, 'text' (quote doubled inside),
//   CURRENT_TIMESTAMP, CURRENT_DATE, CURRENT_TIME, or the name of another
//   column of the table (a new row then takes that column's value, as
//   Artikels.Volgorde takes Nummer).
//   A column line with only the name CreatedOn (any case) is the insert time
//   stamp: TIMESTAMP DEFAULT CURRENT_TIMESTAMP.
// - KEY col, col, ...: the primary key, in key order. Every table has one.
//   Key columns may be nullable; two keys that differ only by a null are
//   duplicates, as in the original engine.
// - INDEX name (col [DESC], ...): an extra index, made in the order listed.
//   Index names are per table (the same name may recur on other tables).
//   UNIQUE INDEX makes a unique one.
// - CONTAINS INDEX name (col): an index that finds the rows whose text
//   holds a given piece anywhere ("LIKE '%piece%'", the grid's "contains"),
//   on one case-insensitive text column: a trigram index of the folded text
//   where the engine has one. A filter on the column uses it by itself.
// - TRIGGER name: one of the two insert triggers the layer knows:
//   BeforInsert_Poscolor (a random colour 0..9 into poscolor) and
//   BeforeInsert_Verkoopcode (the next sale code into Verkoopcode).

#include "platform/db/U_DbValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace brevanto {

enum tIdentityKind : std::uint8_t { ikNone, ikAlways, ikByDefault };
enum tDefaultKind : std::uint8_t { dkNone, dkLiteral, dkCurrentTimestamp, dkCurrentDate, dkCurrentTime, dkColumn };

struct TDbColumnDef {
  QString name;
  tDbFieldType type = ftUnknown;
  int size = 0;        // characters of a VARCHAR; 0 for other types
  bool uniCi = false;  // compares case-insensitively (text columns)
  bool notNull = false;
  tIdentityKind identity = ikNone;
  tDefaultKind defaultKind = dkNone;
  TDbValue defaultValue;  // dkLiteral: the value, already of the column's type
  QString defaultColumn;  // dkColumn: the column whose value a new row takes

  // The column line as the schema text writes it.
  QString ToText() const;
  friend bool operator==(const TDbColumnDef&, const TDbColumnDef&) = default;
};

struct TDbIndexColumn {
  QString name;
  bool descending = false;
  friend bool operator==(const TDbIndexColumn&, const TDbIndexColumn&) = default;
};

struct TDbIndexDef {
  QString name;
  QList<TDbIndexColumn> columns;
  bool unique = false;
  bool contains = false;  // a CONTAINS INDEX (one text column; see above)
  QStringList ColumnNames() const;
  friend bool operator==(const TDbIndexDef&, const TDbIndexDef&) = default;
};

// The two insert triggers of the schema.
enum tDbTriggerKind : std::uint8_t { tgUnknown, tgPosColor, tgSaleCode };
tDbTriggerKind TriggerKindOf(const QString& triggerName);

struct TDbTableDef {
  QString name;
  QList<TDbColumnDef> columns;
  QStringList key;
  QList<TDbIndexDef> indexes;
  QStringList triggers;

  // Lookups by name without regard to case; -1 / nullptr when missing.
  int ColumnIndex(const QString& column) const;
  const TDbColumnDef* Column(const QString& column) const;
  const TDbIndexDef* Index(const QString& index) const;
  // The CONTAINS INDEX on a column, or nullptr.
  const TDbIndexDef* ContainsIndex(const QString& column) const;
  bool IsKeyColumn(const QString& column) const;
  bool HasTrigger(const QString& trigger) const;
  // The table as the schema text writes it.
  QString ToText() const;
  friend bool operator==(const TDbTableDef&, const TDbTableDef&) = default;
};

// A mistake in a schema text or description; the message names the line.
class ESchemaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How an engine writes the literal defaults a column can carry.
struct rDefaultSpelling {
  QString trueText;
  QString falseText;
  QString currentTimestamp;
  QString currentDate;
  QString currentTime;
};
// The DEFAULT expression of a column in an engine's spelling; empty for a
// column without one (or whose default is another column, which the engines
// fill through a trigger).
QString ColumnDefaultSql(const TDbColumnDef& column, const rDefaultSpelling& spelling);

class TDbSchema {
 public:
  // Reads a schema text (see above); throws ESchemaError naming the line of
  // the first mistake. Every table is checked (see Validate).
  static TDbSchema Parse(const QString& text);
  // Reads one column line ("Barcode VARCHAR(40) NOT NULL"); throws ESchemaError.
  static TDbColumnDef ParseColumn(const QString& line);
  // Checks a table: a name, columns with unique names and known types, a key
  // of existing columns, identities only on INTEGER columns without DEFAULT,
  // defaults of the right type, index columns that exist, known triggers and
  // a poscolor/Verkoopcode column for them. Throws ESchemaError.
  static void Validate(const TDbTableDef& table);

  const QList<TDbTableDef>& Tables() const { return tables_; }
  const TDbTableDef* Table(const QString& name) const;
  void Add(const TDbTableDef& table);  // validates; a table name may occur once
  QString ToText() const;

 private:
  QList<TDbTableDef> tables_;
};

}  // namespace brevanto
