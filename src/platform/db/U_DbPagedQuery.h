#pragma once
// A query of the program as a cursor that pages by key, as a table does: the
// road for every list a window shows, however large the result.
//
//   TDbPagedQuery q(database);
//   q.SetStatement("SELECT v.Nummer, v.Datum, k.Naam, s.Omschrijving AS Status FROM Verkopen v "
//                  "LEFT JOIN Klanten k ON k.Nummer = v.Klantnummer JOIN Statussen s ON s.Code = v.Status "
//                  "WHERE v.Winkel = ?", {winkel});
//   q.SetKeyFields({"Nummer"});              // unique in the result
//   q.SetIndexFieldNames("Datum;Nummer");    // the order a list opens in
//   q.Open();
//
// The statement is written once, as a SELECT of the common subset with "?"
// for its values; the layer places it as a derived table and puts the key
// conditions, order and limit around it, so the cursor shares everything a
// table has (TDbTable): a window of rows around the current record read a
// page at a time by key, First/Last/Next/Prior, Locate and FindKey, bookmarks,
// SetRange on leading order fields, record filters and view conditions as
// SQL with bound values, growing counts, the grid's peeks, totals and groups
// by the engine, calculated and looked-up fields computed for the rows a page
// reads. Nothing reads the whole result.
//
// Every order ends in the key fields the caller names, which must make a row
// of the result unique (for a list of sales: the sale's number; for a join
// that can repeat a row: the key of each joined table that can) and hold no
// NULL. Whether the engine serves an order from an index shows in PagePlan;
// an order no index serves is sorted by the engine over the conditions, a
// page at a time, never by reading the result into memory.
//
// The rows are read-only: a change goes through its table (or an UPDATE),
// after which RefreshRow re-reads the rows around the user's place.

#include "platform/db/U_DbTable.h"

#include <optional>

namespace brevanto {

class TDbPagedQuery : public TDbTable {
 public:
  explicit TDbPagedQuery(TDbDatabase* database = nullptr);
  ~TDbPagedQuery() override;

  // The statement (a SELECT, or WITH ... SELECT) and the values of its "?"
  // in order. Refused when the query is open.
  void SetStatement(const QString& sql, const QList<TDbValue>& params = {});
  QString Statement() const { return sql_; }
  void SetParams(const QList<TDbValue>& params);
  const QList<TDbValue>& Params() const { return params_; }
  // The result's fields that make a row unique, in the order they break ties.
  void SetKeyFields(const QStringList& fields);
  QStringList KeyFields() const { return keyFields_; }

  // A row that was changed (or added, or deleted) through its table: the
  // rows around the current record are read again by key, and the user stays
  // where he was (on the next row when his own went). Without a current
  // record the cursor goes to the row with the key.
  void RefreshRow(const QList<TDbValue>& key);

  // The statement is checked and wrapped only when the query opens; this
  // check can be used before (dbeSyntax for what is not one SELECT). Gives
  // the statement without its closing semicolon and comments around it.
  static QString CheckStatement(const QString& sql);

  qint64 EstimatedRecordCount() override { return -1; }

 protected:
  TSource ReadSource(TDbConnection& connection) override;
  bool CanModifyRows() const override { return false; }
  bool CheckUniqueOrder() const override { return true; }
  void InsertRow(TDbRow&, const std::vector<bool>&) override;
  void UpdateRow(const TDbRow&, TDbRow&, const std::vector<bool>&) override;
  void DeleteRow(const TDbRow&) override;

 private:
  QString sql_;
  QList<TDbValue> params_;
  QStringList keyFields_;
  // What an open learned of the statement's result (its columns and their
  // types, the key): a list opens again without asking the engine, as long
  // as the statement, its key, the database and the connection's catalogue
  // are the same. Kept only when every column's type was known.
  struct TShape {
    QString sql;
    QStringList keyFields;
    const TDbConnection* connection = nullptr;
    QString database;  // engine, file or server and name
    qint64 catalogueGeneration = -1;
    TSource source;
  };
  std::optional<TShape> shape_;
};

}  // namespace brevanto
