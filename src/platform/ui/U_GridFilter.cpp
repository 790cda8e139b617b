/*
 * Turns a filter tree of groups and conditions into a parameterised condition, a sentence for the
 * user and JSON, and reads the JSON back. A tree from JSON starts with text values and unverified
 * field names; GridFilterChecked then converts the values to the field types and drops what does
 * not fit. The SQL builders test only whether a field may be filtered on, so comparison and value
 * count should have been checked before them. The SQL text and the value list are built in one
 * depth-first walk, which keeps each "?" in step with its value. The reading and display functions
 * for a single value share the locale's formats, so shown text can be typed in again.
 */
#include "platform/ui/U_GridFilter.h"

#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbError.h"
#include "platform/db/U_DbFilter.h"
#include "platform/db/U_DbText.h"
#include "platform/ui/U_GridTexts.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QLocale>

#include <utility>

namespace brevanto {

namespace {

// Rows must stand in the order of tGridFilterOp, because the lookups use the comparison as the
// index; the assert below checks only their number. The naam texts are what the JSON stores, so
// renaming one makes stored conditions with the old name drop out. For the six plain comparisons,
// naam is also the SQL operator.
constexpr struct {
  tGridFilterOp op;
  const char* naam;
  tGridText tekst;
  int waarden;
} kOps[] = {
    {gfoContains, "contains", gtFilterContains, 1},
    {gfoNotContains, "notcontains", gtFilterNotContains, 1},
    {gfoBegins, "begins", gtFilterBegins, 1},
    {gfoEnds, "ends", gtFilterEnds, 1},
    {gfoEqual, "=", gtFilterEqual, 1},
    {gfoNotEqual, "<>", gtFilterNotEqual, 1},
    {gfoLess, "<", gtFilterLess, 1},
    {gfoLessEqual, "<=", gtFilterLessEqual, 1},
    {gfoGreater, ">", gtFilterGreater, 1},
    {gfoGreaterEqual, ">=", gtFilterGreaterEqual, 1},
    {gfoBetween, "between", gtFilterBetween, 2},
    {gfoEmpty, "empty", gtFilterEmpty, 0},
    {gfoNotEmpty, "notempty", gtFilterNotEmpty, 0},
    {gfoTrue, "true", gtFilterTrue, 0},
    {gfoFalse, "false", gtFilterFalse, 0},
};
static_assert(std::size(kOps) == gfoCount, "every comparison has its names");

// A date format of the locale with the year in four digits, so that a date
// written in it reads back in the same century.
QString DatumFormaat() {
  QString f = QLocale().dateFormat(QLocale::ShortFormat);
  // The test keeps a format that already has four digits from being doubled: "dd-MM-yy" becomes
  // "dd-MM-yyyy", and "dd-MM-yyyy" stays as it is.
  if (!f.contains(QLatin1String("yyyy")))
    f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
  return f;
}

// A field as a condition names it: the dataset's own name, in brackets.
QString Veld(const TField& f) {
  return QLatin1Char('[') + f.FieldName() + QLatin1Char(']');
}

QString GroepTekst(const TGridFilter& groep, const TDataSet& ds, bool binnen);

// A field the dataset does not know is still described, by its stored name and the value's
// database text.
QString VoorwaardeTekst(const TGridFilter& v, const TDataSet& ds) {
  const TField* f = ds.FindField(v.field);
  const QString naam = f ? f->DisplayLabel() : v.field;
  QString tekst = naam + QLatin1Char(' ') + GridFilterOpText(v.op);
  const auto waarde = [&](int i) {
    // QList::value gives a default TDbValue for a missing index, so a condition with too few
    // values does not read out of range.
    const TDbValue& w = v.values.value(i);
    const QString t = f ? GridFilterValueText(*f, w) : w.ToText();
    return f && IsTextType(f->DataType()) ? QStringLiteral("“%1”").arg(t) : t;
  };
  if (GridFilterValueCount(v.op) >= 1)
    tekst += QLatin1Char(' ') + waarde(0);
  if (GridFilterValueCount(v.op) == 2)
    tekst += QLatin1Char(' ') + GridText(gtFilterAnd) + QLatin1Char(' ') + waarde(1);
  return tekst;
}

QString GroepTekst(const TGridFilter& groep, const TDataSet& ds, bool binnen) {
  QStringList delen;
  for (const TGridFilter& item : groep.items) {
    if (item.group) {
      // An empty group must add no part, or the joined text would hold a stray "and" or "or".
      if (!item.IsEmpty())
        delen << GroepTekst(item, ds, true);
    } else {
      delen << VoorwaardeTekst(item, ds);
    }
  }
  const QString tekst =
      delen.join(QLatin1Char(' ') + GridText(groep.anyOf ? gtFilterOr : gtFilterAnd) + QLatin1Char(' '));
  // Brackets appear only around a nested group of two or more parts, where the joining word could
  // be misread; the outermost group never gets them.
  return binnen && delen.size() > 1 ? QLatin1Char('(') + tekst + QLatin1Char(')') : tekst;
}

// Returns the SQL for one condition and appends exactly one value per "?" in it, in the same
// order. A new case must keep both in step, since the values are bound by position.
QString VoorwaardeSql(const TGridFilter& v, const TField& f, QList<TDbValue>& waarden) {
  const QString veld = Veld(f);
  const bool tekst = IsTextType(f.DataType());
  const TDbValue w = v.values.value(0);
  // The percent signs are added outside EscapeLike, so they remain wildcards whatever the user
  // typed: begins with "ab" ends in one, ends with "ab" starts with one.
  const auto patroon = [&](bool voor, bool na) {
    return TDbValue((voor ? QStringLiteral("%") : QString()) + EscapeLike(w.ToText()) +
                    (na ? QStringLiteral("%") : QString()));
  };
  // A day given for a time stamp means the whole day: "= 18-12-2026"
  // holds every moment of it, "<= 18-12-2026" runs to its end.
  const auto dag = [&f](const TDbValue& d) {
    // Midnight is the only sign of a day without a time, so a time stamp typed as exactly 00:00
    // counts as the whole day too. Plain ftDate fields hold no time and skip this.
    return f.DataType() == ftDateTime && !d.IsNull() && d.ToDateTime().time() == QTime(0, 0);
  };
  const auto volgende = [](const TDbValue& d) { return TDbValue(d.ToDateTime().addDays(1)); };
  if (dag(w)) {
    switch (v.op) {
      case gfoEqual:
        waarden << w << volgende(w);
        // arg replaces both occurrences of %1, so the field is named twice from one argument. For
        // 18-12-2026 the values are 18-12-2026 00:00 and 19-12-2026 00:00, the last one excluded.
        return QStringLiteral("(%1 >= ? AND %1 < ?)").arg(veld);
      case gfoNotEqual:
        waarden << w << volgende(w);
        return QStringLiteral("(%1 < ? OR %1 >= ?)").arg(veld);
      case gfoLessEqual:
        waarden << volgende(w);
        return veld + QStringLiteral(" < ?");
      // Later than a day means from the next midnight on: "> 18-12-2026" binds 19-12-2026 00:00,
      // so 18-12-2026 15:00 is not included.
      case gfoGreater:
        waarden << volgende(w);
        return veld + QStringLiteral(" >= ?");
      // "<" and ">=" already mean the right thing with midnight of the given day, so they go on to
      // the general switch; "between" handles its days there.
      default:
        break;
    }
  }
  switch (v.op) {
    case gfoContains:
      waarden << patroon(true, true);
      return veld + QStringLiteral(" LIKE ?");
    case gfoNotContains:
      // A blank value does not contain the text either.
      waarden << patroon(true, true);
      return QStringLiteral("(%1 IS NULL OR %1 NOT LIKE ?)").arg(veld);
    case gfoBegins:
      waarden << patroon(false, true);
      return veld + QStringLiteral(" LIKE ?");
    case gfoEnds:
      waarden << patroon(true, false);
      return veld + QStringLiteral(" LIKE ?");
    case gfoBetween: {
      // Between 5 and 2 means what between 2 and 5 means.
      TDbValue van = w, tot = v.values.value(1);
      if (CompareDbValues(van, tot, true) > 0)
        std::swap(van, tot);
      waarden << van;
      // This must follow the swap, as only the later limit is stretched to the end of its day.
      // Between 17-12-2026 and 18-12-2026 binds 17-12-2026 00:00 and, exclusive, 19-12-2026 00:00.
      if (dag(tot)) {
        waarden << volgende(tot);
        return QStringLiteral("(%1 >= ? AND %1 < ?)").arg(veld);
      }
      waarden << tot;
      return QStringLiteral("(%1 >= ? AND %1 <= ?)").arg(veld);
    }
    case gfoEmpty:
      // Other types need only the null test and return before a value is appended; text fields
      // have a second test with its own "?".
      if (!tekst)
        return veld + QStringLiteral(" IS NULL");
      waarden << TDbValue(QString());
      return QStringLiteral("(%1 IS NULL OR %1 = ?)").arg(veld);
    case gfoNotEmpty:
      if (!tekst)
        return veld + QStringLiteral(" IS NOT NULL");
      waarden << TDbValue(QString());
      return QStringLiteral("(%1 IS NOT NULL AND %1 <> ?)").arg(veld);
    case gfoTrue:
      waarden << TDbValue(true);
      return veld + QStringLiteral(" = ?");
    case gfoFalse:
      // An unticked box: false or never set.
      waarden << TDbValue(false);
      return QStringLiteral("(%1 IS NULL OR %1 = ?)").arg(veld);
    default:
      waarden << w;
      // Reached by =, <>, <, <=, > and >=, whose names in kOps serve directly as operators:
      // "Aantal" with gfoGreaterEqual gives "[Aantal] >= ?". The two-argument arg fills both
      // places in one pass, so a percent sign in the field name is not expanded again.
      return QStringLiteral("%1 %2 ?").arg(veld, GridFilterOpName(v.op));
  }
}

QString GroepSql(const TGridFilter& groep, const TDataSet& ds, QList<TDbValue>& waarden) {
  QStringList delen;
  for (const TGridFilter& item : groep.items) {
    if (item.group) {
      const QString binnen = GroepSql(item, ds, waarden);
      // A nested group is bracketed because AND binds tighter than OR in SQL. One that yields
      // nothing is left out, as "()" would not be a valid condition.
      if (!binnen.isEmpty())
        delen << QLatin1Char('(') + binnen + QLatin1Char(')');
      continue;
    }
    // Only fields of the dataset reach the condition, as it spells them.
    const TField* f = ds.FindField(item.field);
    if (GridFilterFieldAllowed(f))
      delen << VoorwaardeSql(item, *f, waarden);
  }
  return delen.join(groep.anyOf ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
}

// What of a condition holds, with its field's spelling; false when nothing.
bool VoorwaardeGoed(const TGridFilter& v, const TDataSet& ds, const TGridFilterColumns& kolommen, TGridFilter& uit) {
  const TField* f = ds.FindField(v.field);
  // GridFilterFieldAllowed has to come first: it refuses a null field, which the later tests
  // dereference. An empty kolommen function puts no limit on the columns.
  if (!GridFilterFieldAllowed(f) || (kolommen && !kolommen(f->FieldName())) ||
      !GridFilterOps(f->DataType()).contains(v.op) || v.values.size() != GridFilterValueCount(v.op))
    return false;
  uit = TGridFilter::Condition(f->FieldName(), v.op);
  for (const TDbValue& w : v.values) {
    if (w.IsNull())
      return false;
    // A value that cannot be converted costs only this condition; the rest of the filter is kept.
    try {
      uit.values << w.ConvertedTo(f->DataType());
    } catch (const EDatabaseError&) {
      return false;  // not a value of the field's type
    }
    // The conversion itself can yield null, so the result is tested as well as the input.
    if (uit.values.last().IsNull())
      return false;
  }
  return true;
}

// voorwaarden is one counter for the whole tree, passed by reference, so the limit of 50 holds
// across all groups together. Only accepted conditions count, and the first ones met depth-first
// are kept.
TGridFilter GroepGoed(const TGridFilter& groep, const TDataSet& ds, const TGridFilterColumns& kolommen, int diepte,
                      int& voorwaarden) {
  TGridFilter uit = TGridFilter::Group(groep.anyOf);
  for (const TGridFilter& item : groep.items) {
    if (item.group) {
      // The outermost group has depth 0, so with a maximum of 8 groups survive at depths 0 to 7.
      if (diepte + 1 >= kGridFilterMaxDepth)
        continue;
      TGridFilter binnen = GroepGoed(item, ds, kolommen, diepte + 1, voorwaarden);
      if (!binnen.IsEmpty())
        uit.items.push_back(std::move(binnen));
    } else if (voorwaarden < kGridFilterMaxConditions) {
      TGridFilter v;
      if (VoorwaardeGoed(item, ds, kolommen, v)) {
        uit.items.push_back(std::move(v));
        ++voorwaarden;
      }
    }
  }
  return uit;
}

// Builds the tree without looking at the dataset. What cannot be read comes back as an empty
// group, which GroepGoed then leaves out, so no separate error result is needed.
TGridFilter UitJson(const QJsonObject& json, int diepte) {
  if (json.contains(QStringLiteral("group"))) {
    const QString soort = json.value(QStringLiteral("group")).toString();
    TGridFilter groep = TGridFilter::Group(soort == QLatin1String("or"));
    // The depth test also ends the recursion, so deeply nested JSON cannot run down the stack.
    if ((soort != QLatin1String("and") && soort != QLatin1String("or")) || diepte >= kGridFilterMaxDepth)
      return groep;  // empty: dropped
    for (const QJsonValue& item : json.value(QStringLiteral("items")).toArray())
      if (item.isObject())
        groep.items.push_back(UitJson(item.toObject(), diepte + 1));
    return groep;
  }
  // gfoCount is a placeholder that belongs to no comparison, until the name is looked up on the
  // next line.
  TGridFilter v = TGridFilter::Condition(json.value(QStringLiteral("field")).toString(), gfoCount);
  if (!GridFilterOpFromName(json.value(QStringLiteral("op")).toString(), v.op))
    return TGridFilter::Group(false);  // an unknown comparison: dropped
  for (const QJsonValue& w : json.value(QStringLiteral("values")).toArray()) {
    // One value that is not a string drops the whole condition. GridFilterToJson writes strings
    // only, and GridFilterChecked later converts them to the field's type.
    if (!w.isString())
      return TGridFilter::Group(false);
    v.values << TDbValue(w.toString());
  }
  return v;
}

}  // namespace

// Nothing is checked here: whether the values suit the field and the comparison is tested in
// GridFilterChecked.
TGridFilter TGridFilter::Condition(const QString& field, tGridFilterOp op, const QList<TDbValue>& values) {
  TGridFilter v;
  v.group = false;
  v.field = field;
  v.op = op;
  v.values = values;
  return v;
}

TGridFilter TGridFilter::Group(bool anyOf, std::vector<TGridFilter> items) {
  TGridFilter g;
  g.anyOf = anyOf;
  g.items = std::move(items);
  return g;
}

// Groups count only through the conditions below them, so a group holding nothing but empty groups
// counts 0 and is empty.
int TGridFilter::ConditionCount() const {
  if (!group)
    return 1;
  int n = 0;
  for (const TGridFilter& item : items)
    n += item.ConditionCount();
  return n;
}

bool TGridFilter::IsEmpty() const {
  return ConditionCount() == 0;
}

QString GridFilterOpName(tGridFilterOp op) {
  return op < gfoCount ? QString::fromLatin1(kOps[op].naam) : QString();
}

// The match is exact, including case; op is left untouched when the name is unknown.
bool GridFilterOpFromName(const QString& name, tGridFilterOp& op) {
  for (const auto& o : kOps)
    if (name == QLatin1String(o.naam)) {
      op = o.op;
      return true;
    }
  return false;
}

QString GridFilterOpText(tGridFilterOp op) {
  return op < gfoCount ? GridText(kOps[op].tekst) : QString();
}

int GridFilterValueCount(tGridFilterOp op) {
  return op < gfoCount ? kOps[op].waarden : 0;
}

// These lists also decide what VoorwaardeGoed accepts, so taking a comparison out drops it from
// stored filters as well. An empty list is what makes a field type not filterable.
QList<tGridFilterOp> GridFilterOps(tDbFieldType type) {
  if (type == ftBoolean)
    return {gfoTrue, gfoFalse};
  if (IsTextType(type))
    return {gfoContains, gfoNotContains, gfoBegins, gfoEnds, gfoEqual, gfoNotEqual, gfoEmpty, gfoNotEmpty};
  if (type == ftBlob || type == ftUnknown)
    return {};
  return {gfoEqual, gfoNotEqual, gfoLess, gfoLessEqual, gfoGreater, gfoGreaterEqual, gfoBetween, gfoEmpty, gfoNotEmpty};
}

bool GridFilterFieldAllowed(const TField* field) {
  return field != nullptr && !field->IsCalculated() && !GridFilterOps(field->DataType()).isEmpty();
}

// Tries the locale's notation first and the database's text form after that. Errors found here are
// thrown like those of ConvertedTo, so one handler clears the value and passes on the message.
bool GridFilterReadValue(const TField& field, const QString& text, TDbValue& value, QString* error) {
  const QString waarde = text.trimmed();
  const tDbFieldType type = field.DataType();
  value = TDbValue();
  try {
    if (waarde.isEmpty())
      throw EDatabaseError(dbeInvalidValue, GridText(gtFilterNoValue));
    if (IsTextType(type)) {
      // Text keeps its outer spaces, as they may be part of what is searched for; only a text of
      // nothing but spaces is refused, above.
      value = TDbValue(text);
      return true;
    }
    const QLocale taal;
    bool ok = false;
    if (IsIntegerType(type)) {
      // The locale goes first because the same text can mean something else there: in a Dutch
      // locale "1.234" is 1234.
      const qlonglong n = taal.toLongLong(waarde, &ok);
      value = ok ? TDbValue(static_cast<std::int64_t>(n)).ConvertedTo(type) : TDbValue(waarde).ConvertedTo(type);
    } else if (IsNumericType(type)) {
      const double d = taal.toDouble(waarde, &ok);
      value = ok ? TDbValue(d).ConvertedTo(type) : TDbValue(waarde).ConvertedTo(type);
    } else if (type == ftDate) {
      // The four-digit year is tried first, as GridFilterValueText writes it; the locale's own
      // short format is the fallback.
      QDate d = taal.toDate(waarde, DatumFormaat());
      if (!d.isValid())
        d = taal.toDate(waarde, QLocale::ShortFormat);
      value = d.isValid() ? TDbValue(d) : TDbValue(waarde).ConvertedTo(type);
    } else if (type == ftDateTime) {
      QDateTime d = taal.toDateTime(waarde, QLocale::ShortFormat);
      if (!d.isValid())
        d = taal.toDateTime(waarde, DatumFormaat() + QLatin1Char(' ') + taal.timeFormat(QLocale::ShortFormat));
      if (!d.isValid()) {
        // A date alone is taken as its midnight, which VoorwaardeSql in turn reads as the whole
        // day.
        const QDate dag = taal.toDate(waarde, DatumFormaat());
        if (dag.isValid())
          d = QDateTime(dag, QTime(0, 0));
      }
      value = d.isValid() ? TDbValue(d) : TDbValue(waarde).ConvertedTo(type);
    } else {
      value = TDbValue(waarde).ConvertedTo(type);
    }
    if (value.IsNull())
      throw EDatabaseError(dbeInvalidValue, GridText(gtFilterNoValue));
  } catch (const EDatabaseError& e) {
    // An assignment before the throw may have left something in value, so it is reset for the
    // caller.
    value = TDbValue();
    if (error)
      *error = e.Message();
    return false;
  }
  return true;
}

void GridFilterMark(QLineEdit* editor, bool valid) {
  if (editor == nullptr)
    return;
  QPalette p = editor->palette();
  // The mark is removed by taking the application's base colour, not a colour remembered from
  // before.
  p.setColor(QPalette::Base, valid ? QApplication::palette().color(QPalette::Base) : QColor(0xFF, 0xDD, 0xDD));
  editor->setPalette(p);
  editor->setProperty("invalid", !valid);
}

QString GridFilterValueText(const TField& field, const TDbValue& value) {
  if (value.IsNull())
    return {};
  const QLocale taal;
  switch (field.DataType()) {
    case ftDecimal:
    case ftFloat: {
      // Every decimal kept, no thousands separators: it reads back the same.
      std::int64_t raw = 0;
      QString t = DecimalFromDouble(value.ToDouble(), raw) ? DecimalToText(raw) : value.ToText();
      return t.replace(QLatin1Char('.'), taal.decimalPoint());
    }
    case ftDate:
      return taal.toString(value.ToDate(), DatumFormaat());
    case ftDateTime: {
      const QDateTime d = value.ToDateTime();
      // Midnight is shown as a date alone, the counterpart of how GridFilterReadValue reads a date
      // without a time.
      return d.time() == QTime(0, 0)
                 ? taal.toString(d.date(), DatumFormaat())
                 : taal.toString(d, DatumFormaat() + QLatin1Char(' ') + taal.timeFormat(QLocale::ShortFormat));
    }
    default:
      return value.ToText();
  }
}

TGridFilter GridFilterChecked(const TGridFilter& filter, const TDataSet& dataSet, const TGridFilterColumns& columns) {
  int voorwaarden = 0;
  // The result is a group in every case: a lone condition is wrapped in an "and" group, and a
  // refused one leaves that group empty.
  if (!filter.group) {
    TGridFilter v;
    TGridFilter uit = TGridFilter::Group(false);
    if (VoorwaardeGoed(filter, dataSet, columns, v))
      uit.items.push_back(std::move(v));
    return uit;
  }
  return GroepGoed(filter, dataSet, columns, 0, voorwaarden);
}

QJsonObject GridFilterToJson(const TGridFilter& filter) {
  if (!filter.group) {
    QJsonArray waarden;
    for (const TDbValue& w : filter.values)
      waarden.append(w.ToText());
    return {{QStringLiteral("field"), filter.field},
            {QStringLiteral("op"), GridFilterOpName(filter.op)},
            {QStringLiteral("values"), waarden}};
  }
  QJsonArray items;
  for (const TGridFilter& item : filter.items)
    items.append(GridFilterToJson(item));
  return {{QStringLiteral("group"), filter.anyOf ? QStringLiteral("or") : QStringLiteral("and")},
          {QStringLiteral("items"), items}};
}

TGridFilter GridFilterFromJson(const QJsonObject& json, const TDataSet& dataSet, const TGridFilterColumns& columns) {
  return GridFilterChecked(UitJson(json, 0), dataSet, columns);
}

// Values are appended to what the list already holds, so a caller can put its own parameters
// first. The outermost group has no brackets; a caller that joins the result to another condition
// must add them, or an "or" group would mix with it.
QString GridFilterCondition(const TGridFilter& filter, const TDataSet& dataSet, QList<TDbValue>& values) {
  if (!filter.group) {
    const TField* f = dataSet.FindField(filter.field);
    return GridFilterFieldAllowed(f) ? VoorwaardeSql(filter, *f, values) : QString();
  }
  return GroepSql(filter, dataSet, values);
}

QString GridFilterDescription(const TGridFilter& filter, const TDataSet& dataSet) {
  return filter.group ? GroepTekst(filter, dataSet, false) : VoorwaardeTekst(filter, dataSet);
}

}  // namespace brevanto
