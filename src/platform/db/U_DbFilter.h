#pragma once
// Filter texts of datasets ("Nummer > 0 and (Snelkoppeling IS NULL)"), read
// once and then either written as SQL with bound values (tables: the engine
// filters, using its indexes) or evaluated row by row (queries and in-memory
// datasets).
//
// The language: field names (plain or in [brackets]), texts in single quotes,
// numbers, TRUE, FALSE, NULL; = <> != < > <= >=, IS [NOT] NULL, [NOT] LIKE
// (with % and _), [NOT] IN (...), AND, OR, NOT and parentheses; keywords in
// any case. A text compared with = that ends in "*" matches every value that
// starts with the text before it, unless partial compare is switched off.
// A "?" stands for a value given apart from the text, bound in order (a
// record filter written as a condition: "apiid = ?" with the shop's id).

#include "platform/db/U_DbText.h"
#include "platform/db/U_DbValue.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace brevanto {

// What a filter needs to know of a dataset's fields.
struct TFilterField {
  QString name;
  tDbFieldType type = ftUnknown;
  bool uniCi = false;  // compares without regard to case
};

struct TFilterNode;

class TDbFilter {
 public:
  TDbFilter();
  ~TDbFilter();
  TDbFilter(TDbFilter&&) noexcept;
  TDbFilter& operator=(TDbFilter&&) noexcept;

  // Reads a filter text against the dataset's fields; throws EDatabaseError
  // (dbeSyntax) naming the mistake, or an unknown field (dbeNotFound).
  static TDbFilter Parse(const QString& text, const QList<TFilterField>& fields, bool caseInsensitive,
                         bool partialCompare, const QList<TDbValue>& values = {});

  bool IsEmpty() const { return !root_; }

  // An indexed form of "field LIKE pattern" (a contains index of the
  // engine), its values appended to params; empty when the field has none.
  using TLikeSql = std::function<QString(int field, const QString& pattern, QList<TDbValue>& params)>;

  // The filter as an SQL condition; quotedColumn gives each field's column
  // as the statement names it. Values are appended to params.
  QString ToSql(const std::function<QString(int field)>& quotedColumn, QList<TDbValue>& params,
                const TLikeSql& indexedLike = {}) const;

  // The filter on one row (values by field number): true when the row passes.
  bool Matches(const std::function<const TDbValue&(int field)>& value) const;

 private:
  std::unique_ptr<TFilterNode> root_;
  QList<TFilterField> fields_;
};

// The order of two values as the datasets sort them: NULL first, numbers by
// value, texts code point by code point (without regard to case when asked,
// as "UNI_CI" does), dates and times in time order, false before true.
int CompareDbValues(const TDbValue& a, const TDbValue& b, bool caseInsensitive);

}  // namespace brevanto
