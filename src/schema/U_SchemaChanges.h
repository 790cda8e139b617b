#pragma once
// The schema changes of an administration's database: the creation of the
// base schema and the small set of operations through which the upgrade
// steps and the login check change tables, columns, indexes, identities and
// triggers. They take table and column names as the caller writes them (the
// engines compare names without regard to case) and behave as each says when
// the change is there already: some swallow the failure, some pass it on, and
// WidenVarchar repeats on purpose.
//
// The upgrade dialog (TUpgradingDialoog) carries these operations under the
// same names by deriving from this class, which holds their rules so that
// they also run without a window.

#include "platform/db/U_DbConnection.h"

#include <QString>
#include <QStringList>

namespace brevanto {

// Column types of AddFieldIfMissing.
enum tFieldTypeCode : quint8 {
  ftcVarchar = 0,  // VARCHAR(size), compared without regard to case
  ftcBoolean = 1,
  ftcDecimal = 2,  // DECIMAL(19,4)
  ftcTimestamp = 3,
  ftcBlob = 4,
  ftcClob = 5,  // without collation
  ftcDate = 6,
  ftcTime = 7,
  ftcInteger = 8,
  ftcSmallint = 9,
};

class TSchemaChanges {
 public:
  explicit TSchemaChanges(TDbConnection* db = nullptr) : db_(db) {}
  virtual ~TSchemaChanges() = default;

  // The database the operations work on: the one set, else the open
  // administration database "Brevanto_Comp_XXXX"; Db() throws EDatabaseError
  // (dbeInvalidState) while there is none.
  void SetDatabase(TDbConnection* db) { db_ = db; }
  TDbConnection* Database() const { return db_; }
  TDbConnection& Db();

  // Makes every table of the base schema that the database lacks, in the
  // schema's order, each with its key, indexes and trigger in one
  // transaction. A table that exists is not looked into. An engine error ends
  // the run at once and passes on; the tables made before it stay. Runs under
  // the busy cursor.
  void BasisTabellenAanmaken();
  // The base schema's contains indexes that an older database lacks (on
  // tables and columns it has), made now.
  void AddMissingContainsIndexes();
  // The base schema's indexes that serve the order a window's list opens in
  // (the sales by date, an article's purchase lines, the invoices of a
  // period), made now on an older database that has the table and
  // its columns but not the index.
  void AddMissingListIndexes();
  // Both of these: what an opening and an upgrade run ask, by name, so that
  // a database made before these indexes gets them without a new data
  // version (they change no stored row).
  void AddMissingIndexesOfLists();

  // True when the table has the column; false also when the table is missing
  // or the question fails.
  bool FieldExists(const QString& table, const QString& column);
  // Adds the column when the table lacks it, with the type of the code (size
  // only for code 0) and the default written as the caller gives it (false,
  // 0, 'text'); nothing when the column exists. Errors pass on.
  void AddFieldIfMissing(const QString& table, const QString& column, quint8 typeCode, int size,
                         const QString& defaultValue);
  // Every row whose test column, read as text, equals the test value exactly
  // (with regard to case) gets the new value in the target column.
  void SetFieldWhereEquals(const QString& table, const QString& testColumn, const QString& testValue,
                           const QString& targetColumn, const QString& newValue);
  // Makes the column VARCHAR(size) compared without regard to case, unless it
  // is wider already (a column exactly that wide is redefined again); with
  // emptyDefault its default becomes '' and its NULLs become ''.
  void WidenVarchar(const QString& table, const QString& column, int size, bool emptyDefault);
  // Redefinitions of a column, unconditional; the definition replaces the
  // column's (type, default; no NOT NULL). The Set...Default operations do
  // nothing for an empty default.
  void ColumnToTimestampNow(const QString& table, const QString& column);
  void ColumnToDecimal(const QString& table, const QString& column);
  void SetIntegerDefault(const QString& table, const QString& column, const QString& defaultValue);
  void SetBooleanDefault(const QString& table, const QString& column, const QString& defaultValue);
  void SetDecimalDefault(const QString& table, const QString& column, const QString& defaultValue);
  // Replaces an index (or with primary the table's key) by one on the given
  // columns (empty names skipped); a missing one is simply made. Only a
  // failure to drop the old one is swallowed.
  void RebuildIndex(const QString& table, const QString& index, const QStringList& columns, bool ascending,
                    bool primary);
  // The identity's next value becomes the highest value present plus one (1
  // for an empty table).
  void RestartIdentity(const QString& table, const QString& column);
  // One statement; errors pass on.
  void RunSql(const QString& statement);
  // Drops the table; every failure (a missing table) is swallowed.
  void DropTable(const QString& table);
  // Drops the column; a failure passes on only with raiseErrors.
  void DropColumn(const QString& table, const QString& column, bool raiseErrors);
  // Drops the old shortcut trigger of Artikels when it is there.
  void DropShortcutTrigger();
  // Drop (failure swallowed) and create again (failure passes on) the sale
  // code trigger of Verkoophandelingen and the till-colour trigger of one of
  // Artikels, Artikelgroepen, Categorieen, Subcategorieen.
  void RecreateSaleCodeTrigger();
  void RecreatePosColorTrigger(const QString& table);

 private:
  // The index made on the table unless the catalogue has one of its name or
  // the table lacks one of its columns (or the table itself).
  void AddIndexWhereMissing(const QString& table, const TDbIndexDef& ix);

  // The column's new definition, replacing its old one.
  void Redefine(const QString& table, const QString& column, const QString& definition);
  void RecreateTrigger(const QString& table, const QString& trigger);

  TDbConnection* db_;
};

}  // namespace brevanto
