#pragma once
// A grid view's filter as the user builds it: groups of conditions joined by
// "and" or "or", nested, each condition a field of the view, a comparison
// that fits the field's type and its values. It is kept as typed data, never
// as SQL: the layout text holds it as JSON (values in the database's text
// form), the filter box shows it in words, and the engine gets it as a
// condition in the filter language with every value bound.
//
//   TGridFilter f;                         // a group: all must hold
//   f.items.push_back(TGridFilter::Condition("Aantal", gfoBetween, {2, 4}));
//   QList<TDbValue> values;
//   const QString where = GridFilterCondition(f, *dataSet, values);

#include "platform/db/U_DbValue.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QLineEdit;

namespace brevanto {

class TDataSet;
class TField;

// The comparisons, in the order a list offers them.
enum tGridFilterOp : std::uint8_t {
  gfoContains,
  gfoNotContains,
  gfoBegins,
  gfoEnds,
  gfoEqual,
  gfoNotEqual,
  gfoLess,
  gfoLessEqual,
  gfoGreater,
  gfoGreaterEqual,
  gfoBetween,
  gfoEmpty,
  gfoNotEmpty,
  gfoTrue,
  gfoFalse,
  gfoCount
};

struct TGridFilter {
  bool group = true;
  bool anyOf = false;              // a group: one of its items must hold ("or")
  std::vector<TGridFilter> items;  // a group's conditions and groups
  QString field;                   // a condition: the field's name
  tGridFilterOp op = gfoEqual;
  QList<TDbValue> values;  // as many as the comparison takes

  static TGridFilter Condition(const QString& field, tGridFilterOp op, const QList<TDbValue>& values = {});
  static TGridFilter Group(bool anyOf, std::vector<TGridFilter> items = {});
  // A group without any condition in it (or in its groups).
  bool IsEmpty() const;
  int ConditionCount() const;
};

// Nesting deeper, or more conditions, than a user builds is not read (the
// engines' parsers nest every "and" and "or" of a condition a level deeper).
constexpr int kGridFilterMaxDepth = 8;
constexpr int kGridFilterMaxConditions = 50;

// The comparison's name in the layout text, and back.
QString GridFilterOpName(tGridFilterOp op);
bool GridFilterOpFromName(const QString& name, tGridFilterOp& op);
// The comparison as the user reads it ("contains", "is between", ...).
QString GridFilterOpText(tGridFilterOp op);
// The number of values the comparison takes (0, 1 or 2).
int GridFilterValueCount(tGridFilterOp op);
// The comparisons offered for a field of that type: texts contain, begin,
// end, equal; numbers, dates and times compare and lie between; booleans
// are checked or not; every type but booleans may be blank.
QList<tGridFilterOp> GridFilterOps(tDbFieldType type);
// Whether a field can be filtered on: one of the table's own fields (not one
// the program computes), not a blob.
bool GridFilterFieldAllowed(const TField* field);

// A value typed in the user's format of the field's type (numbers and dates
// as the locale writes them, else the database's text form); false, with
// why, for a text that is not a value of that type.
bool GridFilterReadValue(const TField& field, const QString& text, TDbValue& value, QString* error = nullptr);
// Marks an editor whose text is not a value of its field (or takes the mark
// away): its background turns red and its "invalid" property is set.
void GridFilterMark(QLineEdit* editor, bool valid);
// A value in the user's format, as GridFilterReadValue reads it back
// (amounts with all their decimals, years with four digits).
QString GridFilterValueText(const TField& field, const TDbValue& value);

// Which fields a filter may name: a field of the dataset that may be
// filtered on and that the view shows as a column.
using TGridFilterColumns = std::function<bool(const QString& field)>;

// The filter with only what holds: conditions on fields the columns allow,
// with a comparison their type offers and values of their type; groups
// left without conditions, and whatever lies deeper or beyond the limits,
// dropped. Field names take the dataset's spelling.
TGridFilter GridFilterChecked(const TGridFilter& filter, const TDataSet& dataSet, const TGridFilterColumns& columns);

// The layout text's form, and back (read strictly: what does not hold is
// dropped as GridFilterChecked drops it).
QJsonObject GridFilterToJson(const TGridFilter& filter);
TGridFilter GridFilterFromJson(const QJsonObject& json, const TDataSet& dataSet, const TGridFilterColumns& columns);

// The filter as a condition in the dataset's filter language, every value a
// "?" appended to values; empty for an empty filter.
QString GridFilterCondition(const TGridFilter& filter, const TDataSet& dataSet, QList<TDbValue>& values);
// The filter in words, as the filter box shows it.
QString GridFilterDescription(const TGridFilter& filter, const TDataSet& dataSet);

}  // namespace brevanto
