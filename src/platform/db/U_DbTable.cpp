#include "platform/db/U_DbTable.h"

#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbFilter.h"

#include <cmath>

namespace brevanto {

TDbTable::TDbTable(TDbDatabase* database) : database_(database) {}

TDbTable::~TDbTable() {
  try {
    Close();
  } catch (...) {
  }
}

void TDbTable::SetDatabase(TDbDatabase* database) {
  if (Active())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: close the table before changing its database").arg(Name));
  byName_ = false;
  database_ = database;
  databaseName_ = database ? database->Name() : QString();
}

void TDbTable::SetDatabaseName(const QString& name) {
  if (Active())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: close the table before changing its database").arg(Name));
  databaseName_ = name;
  database_ = nullptr;
}

void TDbTable::SetTableName(const QString& name) {
  if (Active())
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: close the table before changing its name").arg(Name));
  tableName_ = name;
}

TDbConnection& TDbTable::Conn() const {
  if (!conn_)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: the table is not open").arg(Name));
  return *conn_;
}

// --- open ------------------------------------------------------------------------------

void TDbTable::DoOpen() {
  if (!database_ && !databaseName_.isEmpty()) {
    database_ = TDbDatabase::Find(databaseName_);
    byName_ = true;
  }
  if (!database_)
    throw EDatabaseError(dbeNotFound, QStringLiteral("%1: database %2 not found").arg(Name, databaseName_));
  database_->Open();
  conn_ = &database_->Connection();
  TSource source;
  try {
    source = ReadSource(*conn_);
  } catch (...) {
    conn_ = nullptr;
    throw;
  }
  def_ = std::move(source.def);
  quotedTable_ = std::move(source.from);
  sourceParams_ = std::move(source.params);
  rowIds_ = source.rowIds;
  selectList_.clear();
  insertColumns_.clear();
  insertStatements_.clear();
  for (const auto& c : def_.columns) {
    const bool required = c.notNull && c.identity == ikNone && c.defaultKind == dkNone;
    CreateField(c.name, c.type, c.type == ftString ? c.size : 0, c.identity == ikAlways, required, c.identity != ikNone,
                c.uniCi);
  }
  database_->AttachDataSet(this);
}

TDbTable::TSource TDbTable::ReadSource(TDbConnection& connection) {
  const auto def = connection.ReadTable(tableName_);
  if (!def)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(tableName_));
  TSource source;
  source.def = *def;
  source.from = connection.Quote(def->name);
  return source;
}

void TDbTable::DoClose() {
  EndRowEdit();
  ForgetLazyCalculation();
  window_.clear();
  cur_ = -1;
  if (database_)
    database_->DetachDataSet(this);
  // A database found by its name is looked up again at the next open: the
  // next administration brings a database object of its own.
  if (!databaseName_.isEmpty() && database_ && database_->Name().compare(databaseName_, Qt::CaseInsensitive) == 0 &&
      byName_)
    database_ = nullptr;
  conn_ = nullptr;
}

QList<QPair<int, bool>> TDbTable::ResolveOrder() const {
  if (!IndexFieldNames().isEmpty())
    return TDataSet::ResolveOrder();
  QList<QPair<int, bool>> order;
  const QString index = IndexName();
  if (index.isEmpty() || index.compare(QLatin1String("PK"), Qt::CaseInsensitive) == 0) {
    for (const auto& k : def_.key)
      order << qMakePair(FieldByName(k).Index(), false);
    return order;
  }
  const TDbIndexDef* ix = def_.Index(index);
  if (!ix)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Index %1 of table %2 not found").arg(index, def_.name));
  for (const auto& c : ix->columns)
    order << qMakePair(FieldByName(c.name).Index(), c.descending);
  return order;
}

void TDbTable::BuildOrder() {
  selectList_.clear();
  insertColumns_.clear();
  insertStatements_.clear();
  logicalOrder_ = ResolveOrder();
  order_.clear();
  QList<int> used;
  for (const auto& o : logicalOrder_) {
    order_.append({o.first, conn_->Quote(Field(o.first)->FieldName()), o.second});
    used << o.first;
  }
  // The tie-breaker that makes every position exact: the key's columns the
  // order does not hold yet, on both engines (equal rows show in the same
  // order after a move to the server), in the direction of the order's last
  // column, so that an index on the order's columns, which ends with the key
  // in that direction (see the engines' index statements), serves the order
  // forward and backward ("X DESC" walks the index of X backward).
  identityPositions_.clear();
  nullable_.clear();
  rowIdPosition_ = -1;
  const bool tieDescending = !order_.isEmpty() && order_.back().descending;
  for (const auto& k : def_.key) {
    const int pos = FieldByName(k).Index();
    identityPositions_ << pos;
    if (!used.contains(pos))
      order_.append({pos, conn_->Quote(k), tieDescending});
  }
  // SQLite's row id names the row to updates and deletes (a key may hold a
  // NULL); without a key it is the tie-breaker too.
  const QString rowId = rowIds_ ? conn_->RowIdColumn() : QString();
  if (!rowId.isEmpty()) {
    rowIdPosition_ = FieldCount();
    if (def_.key.isEmpty())
      order_.append({rowIdPosition_, rowId, tieDescending});
  }
  for (const auto& t : order_) {
    const TDbColumnDef* c = t.position < DataFieldCount() ? def_.Column(Field(t.position)->FieldName()) : nullptr;
    nullable_ << (c && !c->notNull && c->identity == ikNone);
  }
}

QList<QPair<int, bool>> TDbTable::RowOrder() const {
  QList<QPair<int, bool>> order;
  for (const auto& t : order_)
    order << qMakePair(t.position, t.descending);
  return order;
}

void TDbTable::OrderChanged() {
  BuildOrder();
}

QString TDbTable::SelectList() const {
  if (!selectList_.isEmpty())
    return selectList_;
  QStringList cols;
  for (int i = 0; i < DataFieldCount(); ++i)
    cols << conn_->Quote(Field(i)->FieldName());
  if (rowIdPosition_ >= 0)
    cols << conn_->RowIdColumn();
  selectList_ = cols.join(QStringLiteral(", "));
  return selectList_;
}

const std::vector<TDbTable::TInsertColumn>& TDbTable::InsertColumns() const {
  if (static_cast<int>(insertColumns_.size()) == DataFieldCount())
    return insertColumns_;
  insertColumns_.assign(DataFieldCount(), TInsertColumn());
  for (int i = 0; i < DataFieldCount(); ++i) {
    const TDbColumnDef* c = def_.Column(Field(i)->FieldName());
    if (!c)
      continue;
    insertColumns_[i].literalDefault = c->defaultKind == dkLiteral;
    insertColumns_[i].defaultValue = c->defaultValue;
    insertColumns_[i].identity = c->identity != ikNone;
    if (c->defaultKind == dkColumn)
      insertColumns_[i].defaultSource = FieldByName(c->defaultColumn).Index();
  }
  return insertColumns_;
}

// The insert of the fields in set, returning the row as the record shows it
// (on SQLite only its rowid: see InsertRow).
const QString& TDbTable::InsertStatement(const std::vector<bool>& set) const {
  QByteArray signature(DataFieldCount(), '0');
  for (int i = 0; i < DataFieldCount(); ++i)
    if (set[i])
      signature[i] = '1';
  auto it = insertStatements_.constFind(signature);
  if (it != insertStatements_.constEnd())
    return *it;
  QStringList cols, marks;
  for (int i = 0; i < DataFieldCount(); ++i) {
    if (!set[i])
      continue;
    cols << conn_->Quote(Field(i)->FieldName());
    marks << QStringLiteral("?");
  }
  const QString into =
      cols.isEmpty()
          ? QStringLiteral(" DEFAULT VALUES")
          : QStringLiteral(" (%1) VALUES (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  // Only what the engine fills comes back (the row id first, where there is
  // one); the fields written are known already.
  QStringList returning;
  if (rowIdPosition_ >= 0)
    returning << conn_->RowIdColumn();
  for (int i = 0; i < DataFieldCount(); ++i)
    if (!set[i])
      returning << conn_->Quote(Field(i)->FieldName());
  return *insertStatements_.insert(
      signature, QStringLiteral("INSERT INTO ") + quotedTable_ + into +
                     (returning.isEmpty() ? QString() : QStringLiteral(" RETURNING ") + returning.join(u',')));
}

TDbRow TDbTable::RowFromResult(TDbRow&& values, int skip) const {
  // [data fields][calculated fields][rowid]
  TDbRow row(FieldCount() + (rowIdPosition_ >= 0 ? 1 : 0));
  for (int i = 0; i < DataFieldCount(); ++i)
    row[i] = std::move(values[i + skip]);
  if (rowIdPosition_ >= 0)
    row[rowIdPosition_] = std::move(values[DataFieldCount() + skip]);
  return row;
}

// --- conditions ----------------------------------------------------------------------------

void TDbTable::BuildFixedConditions() {
  fixedConditions_.clear();
  fixedParams_.clear();
  pinned_ = QList<bool>(order_.size(), false);
  const TRangeBound range = EffectiveRange();
  rangeEmpty_ = range.empty;
  if (rangeEmpty_)
    return;
  const int n = static_cast<int>(std::max(range.start.size(), range.end.size()));
  if (n > logicalOrder_.size())
    throw EDatabaseError(
        dbeInvalidState,
        QStringLiteral("%1: a range of %2 values on an order of %3 fields").arg(Name).arg(n).arg(logicalOrder_.size()));
  int i = 0;
  // The leading fields with one value: equalities (nulls match nulls).
  for (; i < range.start.size() && i < range.end.size(); ++i) {
    const TDbValue& s = range.start[i];
    const TDbValue& e = range.end[i];
    if (!(s.IsNull() && e.IsNull()) &&
        (s.IsNull() || e.IsNull() || CompareDbValues(s, e, Field(order_[i].position)->IsUniCi()) != 0))
      break;
    if (s.IsNull()) {
      fixedConditions_ << order_[i].sql + QStringLiteral(" IS NULL");
    } else {
      fixedConditions_ << order_[i].sql + QStringLiteral(" = ?");
      fixedParams_ << s.ConvertedTo(Field(order_[i].position)->DataType());
    }
    pinned_[i] = true;
  }
  // From there a lower and an upper bound, compared as keys.
  const auto bound = [&](const QList<TDbValue>& values, bool lower) {
    if (i >= values.size())
      return;
    QStringList alternatives;
    QList<TDbValue> params;
    QStringList equal;
    QList<TDbValue> equalParams;
    for (int j = i; j < values.size(); ++j) {
      const TTerm& t = order_[j];
      const TDbValue v = values[j].ConvertedTo(Field(t.position)->DataType());
      const bool greater = lower != t.descending;  // rows beyond the bound lie this way
      QString beyond;
      QList<TDbValue> beyondParams;
      if (v.IsNull()) {
        beyond = greater ? t.sql + QStringLiteral(" IS NOT NULL") : QString();
      } else if (greater) {
        beyond = t.sql + QStringLiteral(" > ?");
        beyondParams << v;
      } else {
        beyond = QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(t.sql);
        beyondParams << v;
      }
      if (!beyond.isEmpty()) {
        QStringList all = equal;
        all << beyond;
        alternatives << QStringLiteral("(%1)").arg(all.join(QStringLiteral(" AND ")));
        params << equalParams << beyondParams;
      }
      if (v.IsNull()) {
        equal << t.sql + QStringLiteral(" IS NULL");
      } else {
        equal << t.sql + QStringLiteral(" = ?");
        equalParams << v;
      }
    }
    alternatives << QStringLiteral("(%1)").arg(equal.join(QStringLiteral(" AND ")));
    params << equalParams;
    fixedConditions_ << QStringLiteral("(%1)").arg(alternatives.join(QStringLiteral(" OR ")));
    fixedParams_ << params;
  };
  bound(range.start, true);
  bound(range.end, false);
  // A prefix on the first order field (an empty one holds every text, and
  // no NULL).
  if (range.prefix && !order_.isEmpty()) {
    const TField& f = *Field(order_[0].position);
    if (!IsTextType(f.DataType()))
      throw EDatabaseError(
          dbeInvalidState,
          QStringLiteral("%1: a prefix range on the field %2, which holds no text").arg(Name, f.FieldName()));
    TPart part;
    PrefixConditions(f, range.prefixText, f.IsUniCi(), part);
    if (range.prefixOrEqual.IsNull()) {
      fixedConditions_ << part.conditions;
      fixedParams_ << part.params;
    } else {
      fixedConditions_ << QStringLiteral("(%1 = ? OR (%2))")
                              .arg(conn_->Quote(f.FieldName()), part.conditions.join(QStringLiteral(" AND ")));
      fixedParams_ << range.prefixOrEqual.ConvertedTo(f.DataType()) << part.params;
    }
  }
  // The filter text, as SQL with bound values.
  // A pattern on a column with a contains index goes through the index.
  const auto indexedLike = [&](int field, const QString& pattern, QList<TDbValue>& params) {
    const TDbIndexDef* ix = def_.ContainsIndex(Field(field)->FieldName());
    return ix ? conn_->ContainsLikeSql(def_, *ix, pattern, params) : QString();
  };
  for (const TDbFilter* filter : {&ActiveFilter(), &ActiveCondition(), &ActiveViewCondition()})
    if (!filter->IsEmpty())
      fixedConditions_ << filter->ToSql([&](int field) { return conn_->Quote(Field(field)->FieldName()); },
                                        fixedParams_, indexedLike);
}

void TDbTable::Reposition() {
  BuildOrder();
  BuildFixedConditions();
  ForgetLazyCalculation();
  window_.clear();
  cur_ = -1;
  atStart_ = atEnd_ = false;
}

TDbRow TDbTable::OrderKey(const TDbRow& row) const {
  TDbRow key;
  key.reserve(order_.size());
  for (const auto& t : order_)
    key.push_back(row[t.position]);
  return key;
}

TDbRow TDbTable::RowKey(const TDbRow& row) const {
  if (rowIdPosition_ >= 0)
    return {row[rowIdPosition_]};
  TDbRow key;
  for (int p : identityPositions_)
    key.push_back(row[p]);
  return key;
}

QString TDbTable::IdentityCondition(const TDbRow& key, QList<TDbValue>& params) const {
  if (rowIdPosition_ >= 0) {
    params << key[0];
    return conn_->RowIdColumn() + QStringLiteral(" = ?");
  }
  QStringList parts;
  for (int i = 0; i < identityPositions_.size(); ++i) {
    const QString col = conn_->Quote(Field(identityPositions_[i])->FieldName());
    if (key[i].IsNull()) {
      parts << col + QStringLiteral(" IS NULL");
    } else {
      parts << col + QStringLiteral(" = ?");
      params << key[i];
    }
  }
  return parts.join(QStringLiteral(" AND "));
}

// The rows after (or before) a key, as exact index ranges, nearest first:
// for each level L from the last order term back to the first, the terms
// before L equal the key and term L lies beyond the key's value. A NULL sorts
// first ascending and last descending, so "beyond" a NULL or beyond a value
// of a descending term becomes an IS [NOT] NULL part of its own.
QList<TDbTable::TPart> TDbTable::KeyParts(const TDbRow& key, bool forward, bool inclusive) const {
  QList<TPart> parts;
  const int k = static_cast<int>(key.size());
  // On PostgreSQL the common case goes in one part: when the wanted rows all
  // lie on the side of larger (or all of smaller) values of every term, and no
  // NULL can be beyond (the key holds no NULL, and columns where a NULL would
  // lie beyond cannot hold one), a row comparison is exact and PostgreSQL
  // makes it one index range. A NULL that lies beyond in the leading term
  // only (a walk towards smaller values) comes after all of that range: a
  // part of its own follows it. SQLite turns a row comparison into a range on
  // its leading columns only, which walks every row that shares them; there
  // the parts below, each an exact range, are cheaper.
  if (rowIdPosition_ < 0) {
    int first = 0;
    while (first < k && first < pinned_.size() && pinned_[first])
      ++first;
    bool single = first < k;
    bool greater = true;
    for (int j = first; j < k && single; ++j) {
      const bool g = forward != order_[j].descending;
      if (j == first)
        greater = g;
      single = g == greater && !key[j].IsNull() && (greater || !nullable_[j] || j == first);
    }
    if (single) {
      TPart p;
      QStringList cols, marks;
      for (int j = first; j < k; ++j) {
        cols << order_[j].sql;
        marks << QStringLiteral("?");
        p.params << key[j];
      }
      const QString op = greater ? (inclusive ? QStringLiteral(">=") : QStringLiteral(">"))
                                 : (inclusive ? QStringLiteral("<=") : QStringLiteral("<"));
      p.conditions << (cols.size() == 1
                           ? QStringLiteral("%1 %2 ?").arg(cols[0], op)
                           : QStringLiteral("(%1) %2 (%3)")
                                 .arg(cols.join(QStringLiteral(", ")), op, marks.join(QStringLiteral(", "))));
      parts << p;
      if (!greater && nullable_[first]) {
        TPart nulls;
        nulls.conditions << order_[first].sql + QStringLiteral(" IS NULL");
        parts << nulls;
      }
      return parts;
    }
  }
  const auto equalities = [&](int upTo, TPart& part) {
    for (int j = 0; j < upTo; ++j) {
      if (j < pinned_.size() && pinned_[j])
        continue;  // the range holds it already
      const TTerm& t = order_[j];
      if (key[j].IsNull()) {
        part.conditions << t.sql + QStringLiteral(" IS NULL");
      } else {
        part.conditions << t.sql + QStringLiteral(" = ?");
        part.params << key[j];
      }
    }
  };
  if (inclusive) {
    TPart p;
    equalities(k, p);
    parts << p;
  }
  for (int level = k - 1; level >= 0; --level) {
    if (level < pinned_.size() && pinned_[level])
      continue;
    const TTerm& t = order_[level];
    const TDbValue& v = key[level];
    const bool greater = forward != t.descending;  // the wanted rows have larger values
    QList<QPair<QString, bool>> beyond;            // condition, takes the value
    if (greater) {
      if (v.IsNull())
        beyond << qMakePair(t.sql + QStringLiteral(" IS NOT NULL"), false);
      else
        beyond << qMakePair(t.sql + QStringLiteral(" > ?"), true);
    } else {
      if (!v.IsNull()) {
        beyond << qMakePair(t.sql + QStringLiteral(" < ?"), true);
        beyond << qMakePair(t.sql + QStringLiteral(" IS NULL"), false);
      }
    }
    for (const auto& b : beyond) {
      TPart p;
      equalities(level, p);
      p.conditions << b.first;
      if (b.second)
        p.params << v;
      parts << p;
    }
  }
  return parts;
}

QString TDbTable::WhereClause(const TPart& part, QList<TDbValue>& params) const {
  // Every statement names the source once, just before its conditions.
  params << sourceParams_;
  QStringList all = fixedConditions_;
  params << fixedParams_;
  all << part.conditions;
  params << part.params;
  return all.isEmpty() ? QString() : QStringLiteral(" WHERE ") + all.join(QStringLiteral(" AND "));
}

QString TDbTable::PagePlan(bool forward) {
  if (!Active() || !conn_)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: the table is not open").arg(Name));
  SettleMasterRead();
  QList<TDbValue> params;
  const QString sql = QStringLiteral("SELECT ") + SelectList() + QStringLiteral(" FROM ") + quotedTable_ +
                      WhereClause(TPart(), params) + OrderBy(forward, false) +
                      QStringLiteral(" LIMIT %1").arg(kPageSize);
  return conn_->QueryPlan(sql, params);
}

bool TDbTable::ShownRows(QString& source, QList<TDbValue>& params, QString& orderTerms) const {
  if (!Active() || !conn_ || HasRecordFilter())
    return false;
  SettleMasterRead();
  params.clear();
  const QString where = WhereClause(TPart(), params);
  source = QStringLiteral(" FROM ") + quotedTable_ + where;
  // A range no row can fall in shows nothing.
  if (rangeEmpty_)
    source += where.isEmpty() ? QStringLiteral(" WHERE 1 = 0") : QStringLiteral(" AND 1 = 0");
  orderTerms = OrderBy(true, false).mid(QStringLiteral(" ORDER BY ").size());
  return true;
}

QString TDbTable::OrderBy(bool forward, bool) const {
  QStringList terms;
  for (const auto& t : order_)
    terms << conn_->OrderTerm(t.sql, t.descending != !forward);
  return QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
}

// Reads up to limit rows of the parts, in order. SQLite runs the parts one
// after the other (each a cheap call in the process). PostgreSQL runs the
// nearest part alone, which mostly fills the page (a walk inside a run of
// equal values, or of NULLs), and the other parts, if still needed, in one
// statement: a union of parts is planned anew at every run and reads every
// part, so it is only sent where the nearest part ran out.
std::vector<TDbRow> TDbTable::Fetch(const QList<TPart>& parts, bool forward, int limit, bool calculate) {
  std::vector<TDbRow> rows;
  if (rangeEmpty_ || parts.isEmpty() || limit <= 0)
    return rows;
  const QString select = QStringLiteral("SELECT ") + SelectList() + QStringLiteral(" FROM ") + quotedTable_;
  if (conn_->Engine() != deSQLite && parts.size() > 1) {
    rows = Fetch({parts.first()}, forward, limit, calculate);
    if (static_cast<int>(rows.size()) < limit) {
      std::vector<TDbRow> more = Fetch(parts.mid(1), forward, limit - static_cast<int>(rows.size()), calculate);
      rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return rows;
  }
  if (conn_->Engine() == deSQLite || parts.size() == 1) {
    for (const TPart& part : parts) {
      QList<TDbValue> params;
      const QString sql = select + WhereClause(part, params) + OrderBy(forward, false) +
                          QStringLiteral(" LIMIT %1").arg(limit - static_cast<int>(rows.size()));
      TDbResult r = conn_->Execute(sql, params);
      for (auto& v : r.rows)
        rows.push_back(RowFromResult(std::move(v)));
      if (static_cast<int>(rows.size()) >= limit)
        break;
    }
  } else {
    QStringList members;
    QList<TDbValue> params;
    for (int i = 0; i < parts.size(); ++i) {
      members << QStringLiteral("(SELECT %1 AS brv_part, %2 FROM %3%4%5 LIMIT %6)")
                     .arg(i)
                     .arg(SelectList(), quotedTable_, WhereClause(parts[i], params), OrderBy(forward, false))
                     .arg(limit);
    }
    const QString sql = QStringLiteral("SELECT * FROM (%1) AS brv_u ORDER BY brv_part, %2 LIMIT %3")
                            .arg(members.join(QStringLiteral(" UNION ALL ")), OrderBy(forward, true).mid(10))
                            .arg(limit);
    TDbResult r = conn_->Execute(sql, params);
    for (auto& v : r.rows)
      rows.push_back(RowFromResult(std::move(v), 1));
  }
  if (CheckUniqueOrder()) {
    // Two rows of one full order key cannot both be paged past: the key
    // fields named do not make the rows unique.
    for (size_t i = 1; i < rows.size(); ++i) {
      bool same = true;
      for (const auto& t : order_) {
        const bool ci = t.position < DataFieldCount() && Field(t.position)->IsUniCi();
        if (CompareDbValues(rows[i - 1][t.position], rows[i][t.position], ci) != 0) {
          same = false;
          break;
        }
      }
      if (same) {
        QStringList key;
        for (const TDbValue& v : RowKey(rows[i]))
          key << v.ToText();
        throw EDatabaseError(dbeInvalidState, QStringLiteral("%1: two rows share the key %2, so the list cannot be "
                                                             "paged; its key fields must make every row unique")
                                                  .arg(Name, key.join(QStringLiteral(", "))));
      }
    }
  }
  if (calculate)
    for (auto& row : rows)
      CalculateFields(row);
  return rows;
}

std::vector<TDbRow> TDbTable::FetchBeyond(const TDbRow& key, bool forward, int limit, bool calculate) {
  if (!CheckUniqueOrder())
    return Fetch(KeyParts(key, forward, false), forward, limit, calculate);
  std::vector<TDbRow> rows = Fetch(KeyParts(key, forward, true), forward, limit + 1, calculate);
  // Fetch refuses two rows of one key among those it read; the row of the
  // key itself (gone when another connection deleted it) is no new row.
  const auto atKey = [&](const TDbRow& row) {
    for (int j = 0; j < order_.size() && j < static_cast<int>(key.size()); ++j) {
      const int p = order_[j].position;
      if (CompareDbValues(row[p], key[j], p < DataFieldCount() && Field(p)->IsUniCi()) != 0)
        return false;
    }
    return true;
  };
  if (!rows.empty() && atKey(rows.front()))
    rows.erase(rows.begin());
  else if (static_cast<int>(rows.size()) > limit)
    rows.pop_back();
  return rows;
}

// --- the window -----------------------------------------------------------------------------

void TDbTable::SetWindow(std::vector<TDbRow> rows, int current, bool atStart, bool atEnd) {
  ForgetLazyCalculation();
  window_.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  cur_ = window_.empty() ? -1 : current;
  atStart_ = atStart;
  atEnd_ = atEnd;
}

void TDbTable::TrimFront() {
  while (static_cast<int>(window_.size()) > kMaxWindow && cur_ > kPageSize) {
    ForgetLazyCalculation(&window_.front());
    window_.pop_front();
    --cur_;
    atStart_ = false;
  }
}

void TDbTable::TrimBack() {
  while (static_cast<int>(window_.size()) > kMaxWindow && cur_ < static_cast<int>(window_.size()) - kPageSize - 1) {
    ForgetLazyCalculation(&window_.back());
    window_.pop_back();
    atEnd_ = false;
  }
}

// An end is read with a short page: most opens want a record or a screen,
// and a walk reads on in full pages.
bool TDbTable::CursorFirst() {
  std::vector<TDbRow> rows = Fetch({TPart()}, true, kFirstPageSize);
  const bool end = static_cast<int>(rows.size()) < kFirstPageSize;
  SetWindow(std::move(rows), 0, true, end);
  return cur_ >= 0;
}

bool TDbTable::CursorLast() {
  std::vector<TDbRow> rows = Fetch({TPart()}, false, kFirstPageSize);
  const bool start = static_cast<int>(rows.size()) < kFirstPageSize;
  std::reverse(rows.begin(), rows.end());
  const int last = static_cast<int>(rows.size()) - 1;
  SetWindow(std::move(rows), last, start, true);
  return cur_ >= 0;
}

bool TDbTable::CursorNext() {
  if (cur_ < 0)
    return false;
  if (cur_ + 1 < static_cast<int>(window_.size())) {
    ++cur_;
    return true;
  }
  if (atEnd_)
    return false;
  std::vector<TDbRow> rows = FetchBeyond(OrderKey(window_.back()), true, kPageSize);
  if (static_cast<int>(rows.size()) < kPageSize)
    atEnd_ = true;
  if (rows.empty())
    return false;
  for (auto& r : rows)
    window_.push_back(std::move(r));
  ++cur_;
  TrimFront();
  return true;
}

bool TDbTable::CursorPrior() {
  if (cur_ < 0)
    return false;
  if (cur_ > 0) {
    --cur_;
    return true;
  }
  if (atStart_)
    return false;
  std::vector<TDbRow> rows = FetchBeyond(OrderKey(window_.front()), false, kPageSize);
  if (static_cast<int>(rows.size()) < kPageSize)
    atStart_ = true;
  if (rows.empty())
    return false;
  for (auto& r : rows)
    window_.push_front(std::move(r));
  cur_ = static_cast<int>(rows.size()) - 1;
  TrimBack();
  return true;
}

TDbRow* TDbTable::CursorRow() {
  return cur_ >= 0 && cur_ < static_cast<int>(window_.size()) ? &window_[cur_] : nullptr;
}

// --- searching -----------------------------------------------------------------------------

TDbTable::TPart TDbTable::ConditionPart(const TCondition& c) const {
  TPart part;
  for (int i = 0; i < c.fields.size(); ++i) {
    const TField* f = Field(c.fields[i]);
    if (f->IsCalculated())
      throw EDatabaseError(dbeInvalidState,
                           QStringLiteral("%1: cannot search on calculated field %2").arg(Name, f->FieldName()));
    const QString col = conn_->Quote(f->FieldName());
    const TDbValue& raw = c.values[i];
    if (raw.IsNull()) {
      part.conditions << col + QStringLiteral(" IS NULL");
      continue;
    }
    const bool text = IsTextType(f->DataType());
    const bool ci = text && ((c.options & loCaseInsensitive) || f->IsUniCi());
    if (text && (c.options & loPartialKey)) {
      PrefixConditions(*f, raw.ToText(), ci, part);
      continue;
    }
    if (ci && !f->IsUniCi()) {
      part.conditions << QStringLiteral("lower(%1) = lower(?)").arg(col);
      part.params << TDbValue(raw.ToText());
      continue;
    }
    part.conditions << col + QStringLiteral(" = ?");
    part.params << raw.ConvertedTo(f->DataType());
  }
  return part;
}

void TDbTable::PrefixConditions(const TField& f, const QString& prefix, bool ci, TPart& part) const {
  const QString col = conn_->Quote(f.FieldName());
  // A range on the column's own order (its collation, else code points on
  // both engines), which its index serves; the last condition only confirms.
  const auto bereik = [&] {
    part.conditions << QStringLiteral("%1 >= ?").arg(col) << QStringLiteral("%1 < ?").arg(col);
    part.params << TDbValue(prefix) << TDbValue(prefix + QString::fromUcs4(U"\U0010FFFF", 1));
  };
  if (f.IsUniCi()) {
    bereik();
    part.conditions << QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(col);
    part.params << TDbValue(EscapeLike(prefix) + QLatin1Char('%'));
  } else if (ci) {
    part.conditions << QStringLiteral("lower(%1) LIKE lower(?) ESCAPE '\\'").arg(col);
    part.params << TDbValue(EscapeLike(prefix) + QLatin1Char('%'));
  } else {
    bereik();
    part.conditions << QStringLiteral("substr(%1, 1, %2) = ?").arg(col).arg(prefix.toUcs4().size());
    part.params << TDbValue(prefix);
  }
}

bool TDbTable::CursorSeek(const TCondition& c, bool afterCurrent) {
  QList<TPart> parts;
  if (c.nearest) {
    TDbRow key;
    for (int i = 0; i < c.values.size(); ++i)
      key.push_back(c.values[i].ConvertedTo(Field(c.fields[i])->DataType()));
    if (afterCurrent && CursorRow())
      parts = KeyParts(OrderKey(*CursorRow()), true, false);
    else
      parts = KeyParts(key, true, true);
  } else {
    const TPart condition = ConditionPart(c);
    if (afterCurrent && CursorRow()) {
      parts = KeyParts(OrderKey(*CursorRow()), true, false);
      for (auto& p : parts) {
        p.conditions << condition.conditions;
        p.params << condition.params;
      }
    } else {
      parts << condition;
    }
  }
  // A search moves onto one row; its calculated fields wait for a reader.
  std::vector<TDbRow> rows = Fetch(parts, true, 1, false);
  if (rows.empty())
    return false;
  SetWindow(std::move(rows), 0, false, false);
  CalculateFieldsWhenRead(window_[0]);
  return true;
}

bool TDbTable::CursorGoto(const TDbRow& key) {
  if (rangeEmpty_ || key.empty())
    return false;
  TPart part;
  part.conditions << IdentityCondition(key, part.params);
  std::vector<TDbRow> rows = Fetch({part}, true, 1, false);
  if (rows.empty())
    return false;
  SetWindow(std::move(rows), 0, false, false);
  CalculateFieldsWhenRead(window_[0]);
  return true;
}

qint64 TDbTable::CountRows() {
  SettleMasterRead();
  if (rangeEmpty_)
    return 0;
  QList<TDbValue> params;
  const QString sql = QStringLiteral("SELECT count(*) FROM ") + quotedTable_ + WhereClause(TPart(), params);
  return Conn().Execute(sql, params).Scalar().ToInt64();
}

qint64 TDbTable::CountUpTo(qint64 limit) {
  SettleMasterRead();
  if (rangeEmpty_)
    return 0;
  if (HasRecordFilter())
    return TDataSet::CountUpTo(limit);
  QList<TDbValue> params;
  const QString sql = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM ") + quotedTable_ +
                      WhereClause(TPart(), params) + QStringLiteral(" LIMIT %1) AS brv_c").arg(limit);
  return Conn().Execute(sql, params).Scalar().ToInt64();
}

TDataSet::TRowBatch TDbTable::PeekRows(const TDbRow* from, bool forward, int count) {
  SettleMasterRead();
  TRowBatch batch;
  if (rangeEmpty_ || count <= 0)
    return batch;
  TDbRow key = from ? OrderKey(*from) : TDbRow();
  bool started = from != nullptr;
  const bool filtering = HasRecordFilter();
  if (!from && forward && atStart_ && !filtering && !window_.empty()) {
    // The first rows are the ones the cursor read for its first record (a
    // grid opening over the table reads them once).
    const int held = std::min(count, static_cast<int>(window_.size()));
    SettleLazyCalculation();
    batch.rows.assign(window_.begin(), window_.begin() + held);
    if (held == count || atEnd_) {
      batch.reachedEnd = atEnd_ && held == static_cast<int>(window_.size());
      return batch;
    }
    key = OrderKey(batch.rows.back());
    started = true;
  }
  // A selective record filter rejects most rows of a page: the pages grow
  // while it does, so that a walk over many rejected rows costs few
  // statements. Rows read beyond the wanted count are never shown to it.
  int page = filtering ? std::max(count, kPageSize) : count - static_cast<int>(batch.rows.size());
  for (;;) {
    std::vector<TDbRow> rows = started ? FetchBeyond(key, forward, page) : Fetch({TPart()}, forward, page);
    const bool last = static_cast<int>(rows.size()) < page;
    // The next page starts after the last row read, taken before the rows
    // move into the batch.
    if (!rows.empty())
      key = OrderKey(rows.back());
    int used = 0;
    for (auto& row : rows) {
      ++used;
      if (!AcceptRow(row))
        continue;
      batch.rows.push_back(std::move(row));
      if (static_cast<int>(batch.rows.size()) == count)
        break;
    }
    if (static_cast<int>(batch.rows.size()) == count || last || rows.empty()) {
      batch.reachedEnd = last && used == static_cast<int>(rows.size());
      break;
    }
    started = true;
    page = std::min(page * 2, kMaxPeekPage);
  }
  if (!forward)
    std::reverse(batch.rows.begin(), batch.rows.end());
  return batch;
}

TDataSet::TRowBatch TDbTable::PeekRowsAt(qint64 offset, int count) {
  SettleMasterRead();
  if (HasRecordFilter() || rangeEmpty_)
    return TDataSet::PeekRowsAt(offset, count);
  QList<TDbValue> params;
  const QString sql = QStringLiteral("SELECT ") + SelectList() + QStringLiteral(" FROM ") + quotedTable_ +
                      WhereClause(TPart(), params) + OrderBy(true, false) +
                      QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(offset);
  TDbResult r = Conn().Execute(sql, params);
  TRowBatch batch;
  batch.reachedEnd = static_cast<int>(r.rows.size()) < count;
  for (auto& v : r.rows) {
    batch.rows.push_back(RowFromResult(std::move(v)));
    CalculateFields(batch.rows.back());
  }
  return batch;
}

namespace {
// Where texts are placed between two others: after their common start,
// three characters read as a number.
int GemeenBegin(const QString& a, const QString& b) {
  int common = 0;
  while (common < a.size() && common < b.size() && a[common] == b[common])
    ++common;
  return common;
}

double TekstGetal(const QString& s, int common) {
  double v = 0;
  for (int i = 0; i < 3; ++i)
    v = v * 65536.0 + (common + i < s.size() ? s[common + i].unicode() : 0);
  return v;
}

// A value about fraction of the way from lo to hi (both of one kind, not NULL).
TDbValue Between(const TDbValue& lo, const TDbValue& hi, double f) {
  switch (lo.Kind()) {
    case TDbValue::vkInt:
      return TDbValue(
          static_cast<std::int64_t>(std::llround(lo.Int() + f * (static_cast<double>(hi.Int()) - lo.Int()))));
    case TDbValue::vkDecimal:
      return TDbValue::Decimal(static_cast<std::int64_t>(
          std::llround(lo.DecimalRaw() + f * (static_cast<double>(hi.DecimalRaw()) - lo.DecimalRaw()))));
    case TDbValue::vkFloat:
      return TDbValue(lo.Float() + f * (hi.Float() - lo.Float()));
    case TDbValue::vkDate:
      return TDbValue(lo.Date().addDays(static_cast<qint64>(f * lo.Date().daysTo(hi.Date()))));
    case TDbValue::vkDateTime: {
      const QDateTime a(lo.Stamp().date, lo.Stamp().time, Qt::UTC), b(hi.Stamp().date, hi.Stamp().time, Qt::UTC);
      const QDateTime m = a.addMSecs(static_cast<qint64>(f * a.msecsTo(b)));
      return TDbValue(TDbDateTime{m.date(), m.time()});
    }
    case TDbValue::vkText: {
      // After the common start, three characters read as a number.
      const QString a = lo.Text().toLower(), b = hi.Text().toLower();
      const int common = GemeenBegin(a, b);
      double v = TekstGetal(a, common) + f * (TekstGetal(b, common) - TekstGetal(a, common));
      QString out = a.left(common);
      char16_t chars[3];
      for (int i = 2; i >= 0; --i) {
        chars[i] = static_cast<char16_t>(std::fmod(v, 65536.0));
        v = std::floor(v / 65536.0);
      }
      for (char16_t c : chars)
        if (c)
          out += QChar(c);
      return TDbValue(out);
    }
    default:
      return lo;
  }
}

// How far (0..1) v lies from lo to hi (all three of one kind, not NULL), as
// Between finds a value; -1 for a kind it does not place.
double Where(const TDbValue& lo, const TDbValue& hi, const TDbValue& v) {
  const auto deel = [](double a, double b, double x) { return b == a ? 0.0 : (x - a) / (b - a); };
  switch (lo.Kind()) {
    case TDbValue::vkInt:
      return deel(static_cast<double>(lo.Int()), static_cast<double>(hi.Int()), static_cast<double>(v.Int()));
    case TDbValue::vkDecimal:
      return deel(static_cast<double>(lo.DecimalRaw()), static_cast<double>(hi.DecimalRaw()),
                  static_cast<double>(v.DecimalRaw()));
    case TDbValue::vkFloat:
      return deel(lo.Float(), hi.Float(), v.Float());
    case TDbValue::vkDate:
      return deel(0, static_cast<double>(lo.Date().daysTo(hi.Date())), static_cast<double>(lo.Date().daysTo(v.Date())));
    case TDbValue::vkDateTime: {
      const auto tijd = [](const TDbValue& w) { return QDateTime(w.Stamp().date, w.Stamp().time, Qt::UTC); };
      return deel(0, static_cast<double>(tijd(lo).msecsTo(tijd(hi))), static_cast<double>(tijd(lo).msecsTo(tijd(v))));
    }
    case TDbValue::vkText: {
      const QString a = lo.Text().toLower(), b = hi.Text().toLower();
      const int common = GemeenBegin(a, b);
      return deel(TekstGetal(a, common), TekstGetal(b, common), TekstGetal(v.Text().toLower(), common));
    }
    default:
      return -1;
  }
}
}  // namespace

bool TDbTable::LeadingEnds(int& lead, TDbValue& first, TDbValue& last) {
  lead = 0;
  while (lead < pinned_.size() && pinned_[lead])
    ++lead;
  if (lead >= order_.size())
    return false;
  const TTerm& t = order_[lead];
  const auto end = [&](bool forward) {
    TPart part;
    part.conditions << t.sql + QStringLiteral(" IS NOT NULL");
    QList<TDbValue> params;
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(t.sql, quotedTable_) + WhereClause(part, params) +
                        QStringLiteral(" ORDER BY ") + conn_->OrderTerm(t.sql, t.descending != !forward) +
                        QStringLiteral(" LIMIT 1");
    return Conn().Execute(sql, params).Scalar();
  };
  first = end(true);
  last = end(false);
  return !first.IsNull() && !last.IsNull();
}

TDataSet::TRowBatch TDbTable::PeekRowsNear(double fraction, int count) {
  SettleMasterRead();
  if (rangeEmpty_)
    return {};
  if (fraction <= 0.0)
    return PeekRows(nullptr, true, count);
  if (fraction >= 1.0)
    return PeekRows(nullptr, false, count);
  // The first and the last value of the leading field in the cursor's order.
  int lead = 0;
  TDbValue lo, hi;
  if (!LeadingEnds(lead, lo, hi))
    return PeekRows(nullptr, true, count);
  const TTerm& t = order_[lead];
  TDbRow key;
  const TRangeBound range = EffectiveRange();
  for (int i = 0; i < lead; ++i)
    key.push_back(range.start.value(i));
  key.push_back(Between(lo, hi, fraction)
                    .ConvertedTo(t.position < DataFieldCount() ? Field(t.position)->DataType() : ftLargeint));
  TRowBatch batch;
  std::vector<TDbRow> rows = Fetch(KeyParts(key, true, true), true, count);
  for (auto& row : rows)
    if (AcceptRow(row))
      batch.rows.push_back(std::move(row));
  batch.reachedEnd = static_cast<int>(rows.size()) < count;
  return batch;
}

double TDbTable::PositionOf(const TDbRow& row) {
  SettleMasterRead();
  int lead = 0;
  TDbValue lo, hi;
  if (rangeEmpty_ || !LeadingEnds(lead, lo, hi))
    return -1;
  const TTerm& t = order_[lead];
  const TDbValue& v = row[t.position];
  // NULLs come first ascending, last descending.
  if (v.IsNull())
    return t.descending ? 1.0 : 0.0;
  const tDbFieldType type = t.position < DataFieldCount() ? Field(t.position)->DataType() : ftLargeint;
  const double waar = Where(lo.ConvertedTo(type), hi.ConvertedTo(type), v.ConvertedTo(type));
  return waar < 0 ? -1 : std::clamp(waar, 0.0, 1.0);
}

qint64 TDbTable::CountBeyond(const TDbRow& row, bool forward, qint64 limit) {
  SettleMasterRead();
  if (rangeEmpty_ || limit <= 0)
    return 0;
  if (HasRecordFilter())
    return TDataSet::CountBeyond(row, forward, limit);
  // The parts are exact index ranges that do not overlap: each is counted
  // up to what is still wanted.
  qint64 n = 0;
  for (const TPart& part : KeyParts(OrderKey(row), forward, false)) {
    QList<TDbValue> params;
    const QString sql = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM ") + quotedTable_ +
                        WhereClause(part, params) + QStringLiteral(" LIMIT %1) AS brv_c").arg(limit - n);
    n += Conn().Execute(sql, params).Scalar().ToInt64();
    if (n >= limit)
      break;
  }
  return n;
}

qint64 TDbTable::EstimatedRecordCount() {
  SettleMasterRead();
  // The engine's statistics know the table, not a range or a filter.
  if (!fixedConditions_.isEmpty() || rangeEmpty_ || HasRecordFilter())
    return -1;
  return Conn().EstimatedRowCount(def_.name);
}

void TDbTable::RefreshRows() {
  TDbRow* row = CursorRow();
  const TDbRow key = row ? RowKey(*row) : TDbRow();
  const TDbRow orderKey = row ? OrderKey(*row) : TDbRow();
  Reposition();
  if (key.empty())
    return;
  if (CursorGoto(key))
    return;
  // The row is gone: stand on the one that now follows its place.
  std::vector<TDbRow> rows = Fetch(KeyParts(orderKey, true, false), true, 1);
  if (!rows.empty())
    SetWindow(std::move(rows), 0, false, false);
}

// --- writes ------------------------------------------------------------------------------------

void TDbTable::InitNewRecord(TDbRow& row, std::vector<bool>& assigned) {
  // Constant defaults show in the new record; they are written only when the
  // program changes them, so that the engine's own default applies otherwise.
  const std::vector<TInsertColumn>& columns = InsertColumns();
  for (int i = 0; i < DataFieldCount(); ++i)
    if (columns[i].literalDefault)
      row[i] = columns[i].defaultValue;
  TDataSet::InitNewRecord(row, assigned);
}

// Runs inside the post's transaction (RunPost): in a caller's transaction
// the post's statements are guarded there, so that a failed post (a
// duplicate key) leaves that transaction usable; in a transaction of the
// post's own a failure rolls it back whole, and no savepoint is needed.
void TDbTable::InsertRow(TDbRow& row, const std::vector<bool>& assigned) {
  TDbConnection& conn = Conn();
  TDbRow written = row;
  std::vector<bool> set = assigned;
  TDbRow result;
  const std::vector<TInsertColumn>& columns = InsertColumns();
  // A new row is in edit nowhere else, and the insert triggers the layer
  // knows write only the new row.
  const TDbConnection::TOwnRowWrite own(conn);
  conn.RunAtomically([&] {
    // Identities the engine lets the layer choose are chosen here, and a
    // default taken from another column follows them: the row is then
    // written once, without a second update by the engine's trigger.
    for (int i = 0; i < DataFieldCount(); ++i) {
      if (!columns[i].identity || set[i])
        continue;
      if (const auto id = conn.ReserveIdentity(def_.name, Field(i)->FieldName())) {
        written[i] = TDbValue(static_cast<std::int64_t>(*id));
        set[i] = true;
      }
    }
    for (int i = 0; i < DataFieldCount(); ++i) {
      const int source = columns[i].defaultSource;
      if (source < 0 || set[i] || !written[i].IsNull())
        continue;
      if (set[source]) {
        written[i] = written[source];
        set[i] = true;
      }
    }
    QList<TDbValue> params;
    for (int i = 0; i < DataFieldCount(); ++i)
      if (set[i])
        params << written[i];
    const TDbResult r = conn.Execute(InsertStatement(set), params);
    // SQLite's RETURNING does not see what its triggers changed: where a
    // trigger may change the row (a table trigger, or the layer's own for a
    // column it was left to fill) the row is read back.
    bool readBack = rowIdPosition_ >= 0 && !def_.triggers.isEmpty();
    for (int i = 0; i < DataFieldCount() && rowIdPosition_ >= 0 && !readBack; ++i)
      readBack = !set[i] && (columns[i].identity || columns[i].defaultSource >= 0);
    if (readBack) {
      const TDbResult back =
          conn.Execute(QStringLiteral("SELECT ") + SelectList() + QStringLiteral(" FROM ") + quotedTable_ +
                           QStringLiteral(" WHERE ") + conn.RowIdColumn() + QStringLiteral(" = ?"),
                       {r.Scalar()});
      result = back.rows.at(0);
      return;
    }
    const TDbRow returned = r.rows.empty() ? TDbRow() : r.rows[0];
    size_t k = 0;
    TDbValue rowId;
    if (rowIdPosition_ >= 0)
      rowId = returned.at(k++);
    result.assign(DataFieldCount() + (rowIdPosition_ >= 0 ? 1 : 0), TDbValue());
    for (int i = 0; i < DataFieldCount(); ++i)
      result[i] = set[i] ? written[i].ConvertedTo(Field(i)->DataType()) : returned.at(k++);
    if (rowIdPosition_ >= 0)
      result[DataFieldCount()] = rowId;
  });
  TDbRow fresh = RowFromResult(std::move(result));
  for (int i = DataFieldCount(); i < FieldCount(); ++i)
    fresh[i] = row[i];
  CalculateFields(fresh);
  row = fresh;
  std::vector<TDbRow> rows;
  rows.push_back(std::move(fresh));
  SetWindow(std::move(rows), 0, false, false);
}

TDbRow TDbTable::ReadForEdit(const TDbRow& key) {
  QList<TDbValue> params;
  const QString where = IdentityCondition(key, params);
  TDbResult r = Conn().ReadForEdit(this,
                                   QStringLiteral("SELECT ") + SelectList() + QStringLiteral(" FROM ") + quotedTable_ +
                                       QStringLiteral(" WHERE ") + where,
                                   params);
  if (r.rows.empty())
    return {};
  return RowFromResult(std::move(r.rows[0]));
}

void TDbTable::BeginRowEdit(TDbRow& row) {
  const TDbRow key = RowKey(row);
  TDbRow fresh = ReadForEdit(key);
  if (fresh.empty()) {
    Conn().EndEdit(this);
    throw EDatabaseError(dbeRecordChanged, QStringLiteral("%1: the record was deleted by another user").arg(def_.name));
  }
  editKey_ = key;
  holdMark_ = Conn().RowHoldMark();
  Conn().NoteRowEditor(this);
  for (int i = DataFieldCount(); i < FieldCount(); ++i)
    fresh[i] = row[i];
  CalculateFields(fresh);
  row = std::move(fresh);
}

void TDbTable::EndRowEdit() {
  if (editKey_.empty() || !conn_)
    return;
  editKey_.clear();
  holdMark_.reset();
  conn_->ForgetRowEditor(this);
  conn_->EndEdit(this);
}

void TDbTable::RunPost(const std::function<void()>& work) {
  TDbConnection& c = Conn();
  if ((!BeforePost && !AfterWrite) || !c.InTransaction()) {
    c.RunInTransaction(work);
    return;
  }
  // Inside a transaction that goes on (the caller's, or the one that holds
  // the edit locks): a failed post takes its events' writes back with it.
  static const QString kPunt = QStringLiteral("brv_post");
  c.Savepoint(kPunt);
  try {
    c.RunInTransaction(work);
  } catch (...) {
    if (c.InTransaction()) {
      c.RollbackToSavepoint(kPunt);
      c.ReleaseSavepoint(kPunt);
    }
    throw;
  }
  c.ReleaseSavepoint(kPunt);
}

bool TDbTable::EditsRow(const QString& table, const QString& column, const TDbValue& value) {
  if (editKey_.empty() || table.compare(def_.name, Qt::CaseInsensitive) != 0)
    return false;
  const TField* f = FindField(column);
  return f && !f->IsNull() && f->Value() == value;
}

void TDbTable::RowWrittenBehind(const QString& table, const TDbRow& key) {
  if (holdMark_ && key == editKey_ && table.compare(def_.name, Qt::CaseInsensitive) == 0)
    holdMark_.reset();
}

void TDbTable::Relock() {
  try {
    ReadForEdit(editKey_);
  } catch (const EDatabaseError&) {
    // Held elsewhere now: the post finds out whether the row changed.
  }
}

// Inside the post's transaction, as InsertRow.
void TDbTable::UpdateRow(const TDbRow& oldRow, TDbRow& row, const std::vector<bool>& changed) {
  TDbConnection& conn = Conn();
  QStringList sets;
  QList<TDbValue> params;
  for (int i = 0; i < DataFieldCount(); ++i) {
    if (!changed[i] || row[i] == oldRow[i])
      continue;
    sets << conn.Quote(Field(i)->FieldName()) + QStringLiteral(" = ?");
    params << row[i];
  }
  if (!sets.isEmpty()) {
    const TDbRow key = RowKey(oldRow);
    // Written only over the row the edit began from: read again unless this
    // transaction has held it since the edit read it.
    if (!holdMark_ || key != editKey_ || !conn.RowStillHeld(*holdMark_)) {
      const TDbRow now = ReadForEdit(key);
      bool same = !now.empty();
      for (int i = 0; same && i < DataFieldCount(); ++i)
        same = now[i] == oldRow[i];
      if (!same)
        throw EDatabaseError(dbeRecordChanged,
                             QStringLiteral("%1: the record was changed or deleted by another user").arg(def_.name));
    }
    const QString where = IdentityCondition(key, params);
    {
      const TDbConnection::TOwnRowWrite own(conn);
      conn.Execute(QStringLiteral("UPDATE ") + quotedTable_ + QStringLiteral(" SET ") +
                       sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + where,
                   params);
    }
    conn.RowWritten(this, def_.name, key);
  }
  TDbRow fresh = row;
  if (rowIdPosition_ >= 0 && static_cast<int>(fresh.size()) <= rowIdPosition_) {
    fresh.resize(rowIdPosition_ + 1);
    fresh[rowIdPosition_] = oldRow[rowIdPosition_];
  }
  CalculateFields(fresh);
  // A row that keeps its place in the order keeps the rows read around it: a
  // walk that edits every row would otherwise read a whole page again after
  // each post.
  TDbRow* current = CursorRow();
  if (current && RowKey(*current) == RowKey(oldRow) && OrderKey(fresh) == OrderKey(oldRow)) {
    *current = std::move(fresh);
    return;
  }
  std::vector<TDbRow> rows;
  rows.push_back(std::move(fresh));
  SetWindow(std::move(rows), 0, false, false);
}

void TDbTable::DeleteRow(const TDbRow& row) {
  TDbConnection& conn = Conn();
  const TDbGuardedStatements guard(conn);
  QList<TDbValue> params;
  const TDbRow key = RowKey(row);
  const QString where = IdentityCondition(key, params);
  TDbResult r;
  {
    const TDbConnection::TOwnRowWrite own(conn);
    r = conn.Execute(QStringLiteral("DELETE FROM ") + quotedTable_ + QStringLiteral(" WHERE ") + where, params);
  }
  conn.RowWritten(this, def_.name, key);
  if (r.rowsAffected != 1)
    throw EDatabaseError(dbeRecordChanged,
                         QStringLiteral("%1: the record was deleted or changed by another user").arg(def_.name));
  const TDbRow orderKey = OrderKey(row);
  if (cur_ >= 0 && cur_ < static_cast<int>(window_.size())) {
    // The rows around it move in the store: one still to be computed is
    // computed first.
    ForgetLazyCalculation(&window_[cur_]);
    SettleLazyCalculation();
    window_.erase(window_.begin() + cur_);
  }
  if (cur_ < static_cast<int>(window_.size()))
    return;  // on the next row
  // The deleted row was the last of the window: read on after its key.
  std::vector<TDbRow> rows = Fetch(KeyParts(orderKey, true, false), true, kPageSize);
  if (!rows.empty()) {
    const bool end = static_cast<int>(rows.size()) < kPageSize;
    for (auto& r2 : rows)
      window_.push_back(std::move(r2));
    atEnd_ = end;
    return;
  }
  atEnd_ = true;
  cur_ = static_cast<int>(window_.size()) - 1;
  if (cur_ < 0) {
    std::vector<TDbRow> before = Fetch(KeyParts(orderKey, false, false), false, 1);
    if (!before.empty())
      SetWindow(std::move(before), 0, false, true);
  }
}

// --- totals and groups -------------------------------------------------------------------

TDbTable::TPart TDbTable::GroupPart(const QList<TFieldValue>& within) const {
  TPart part;
  for (const TFieldValue& w : within) {
    const TField* f = Field(w.field);
    const QString col = conn_->Quote(f->FieldName());
    if (w.value.IsNull()) {
      part.conditions << col + QStringLiteral(" IS NULL");
    } else {
      part.conditions << col + QStringLiteral(" = ?");
      part.params << w.value.ConvertedTo(f->DataType());
    }
  }
  return part;
}

QStringList TDbTable::AggregateTerms(const QList<TAggregate>& aggregates) const {
  QStringList terms;
  for (const TAggregate& a : aggregates) {
    const QString col = a.field >= 0 ? conn_->Quote(Field(a.field)->FieldName()) : QString();
    switch (a.kind) {
      case agSum:
        terms << QStringLiteral("sum(%1)").arg(col);
        break;
      case agMin:
        terms << QStringLiteral("min(%1)").arg(col);
        break;
      case agMax:
        terms << QStringLiteral("max(%1)").arg(col);
        break;
      case agCount:
        // Over a yes/no field: the rows that say yes.
        terms << (a.field >= 0 && Field(a.field)->DataType() == ftBoolean
                      ? QStringLiteral("count(CASE WHEN %1 THEN 1 END)").arg(col)
                      : QStringLiteral("count(*)"));
        break;
      case agAverage:
        // The engines average whole numbers differently (PostgreSQL as an
        // exact numeric of many places): as floats both alike. Amounts stay exact.
        terms << (Field(a.field)->DataType() == ftDecimal
                      ? QStringLiteral("avg(%1)").arg(col)
                      : QStringLiteral("avg(CAST(%1 AS DOUBLE PRECISION))").arg(col));
        break;
      default:
        terms << QStringLiteral("NULL");
    }
  }
  return terms;
}

QList<TDbValue> TDbTable::Aggregates(const QList<TAggregate>& aggregates, const QList<TFieldValue>& within) {
  CheckAggregates(aggregates, within);
  if (!CanAggregate())
    return {};
  QList<TDbValue> out;
  if (aggregates.isEmpty())
    return out;
  TDbRow raw(aggregates.size());
  if (!rangeEmpty_) {
    QList<TDbValue> params;
    const QString sql = QStringLiteral("SELECT ") + AggregateTerms(aggregates).join(QStringLiteral(", ")) +
                        QStringLiteral(" FROM ") + quotedTable_ + WhereClause(GroupPart(within), params);
    TDbResult r = Conn().Execute(sql, params);
    if (!r.rows.empty())
      raw = std::move(r.rows.front());
  }
  for (int i = 0; i < aggregates.size(); ++i) {
    const TAggregate& a = aggregates[i];
    out << AggregateValue(a.kind, a.field >= 0 ? Field(a.field) : nullptr,
                          a.kind == agCount && raw[i].IsNull() ? TDbValue(std::int64_t{0}) : raw[i]);
  }
  return out;
}

std::vector<TDataSet::TGroupRow> TDbTable::Groups(int field, bool descending, const QList<TFieldValue>& within,
                                                  const TDbValue* after, int count,
                                                  const QList<TAggregate>& aggregates) {
  CheckAggregates(aggregates, within + QList<TFieldValue>{{field, TDbValue()}});
  std::vector<TGroupRow> out;
  if (!CanAggregate() || rangeEmpty_ || count <= 0)
    return out;
  const TField* f = Field(field);
  const QString col = conn_->Quote(f->FieldName());
  TPart part = GroupPart(within);
  // The next page of groups starts after the last key shown: NULL stands
  // first ascending and last descending, as the rows are ordered.
  if (after) {
    if (after->IsNull()) {
      if (descending)
        return out;
      part.conditions << col + QStringLiteral(" IS NOT NULL");
    } else if (descending) {
      part.conditions << QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(col);
      part.params << after->ConvertedTo(f->DataType());
    } else {
      part.conditions << col + QStringLiteral(" > ?");
      part.params << after->ConvertedTo(f->DataType());
    }
  }
  QStringList terms{col, QStringLiteral("count(*)")};
  terms << AggregateTerms(aggregates);
  QList<TDbValue> params;
  const QString sql = QStringLiteral("SELECT ") + terms.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                      quotedTable_ + WhereClause(part, params) + QStringLiteral(" GROUP BY ") + col +
                      QStringLiteral(" ORDER BY ") + conn_->OrderTerm(col, descending) +
                      QStringLiteral(" LIMIT %1").arg(count);
  TDbResult r = Conn().Execute(sql, params);
  for (auto& row : r.rows) {
    TGroupRow g;
    g.key = row[0].IsNull() ? TDbValue() : row[0].ConvertedTo(f->DataType());
    g.count = row[1].ToInt64();
    for (int i = 0; i < aggregates.size(); ++i) {
      const TAggregate& a = aggregates[i];
      g.values << AggregateValue(a.kind, a.field >= 0 ? Field(a.field) : nullptr, row[2 + i]);
    }
    out.push_back(std::move(g));
  }
  return out;
}

TDataSet::TRowBatch TDbTable::PeekGroupRows(const QList<TFieldValue>& within, const TDbRow* from, bool forward,
                                            int count) {
  CheckAggregates({}, within);
  TRowBatch batch;
  if (!CanAggregate() || rangeEmpty_ || count <= 0)
    return batch;
  const TPart group = GroupPart(within);
  QList<TPart> parts = from ? KeyParts(OrderKey(*from), forward, false) : QList<TPart>{TPart()};
  for (TPart& p : parts) {
    p.conditions << group.conditions;
    p.params << group.params;
  }
  batch.rows = Fetch(parts, forward, count);
  batch.reachedEnd = static_cast<int>(batch.rows.size()) < count;
  if (!forward)
    std::reverse(batch.rows.begin(), batch.rows.end());
  return batch;
}

}  // namespace brevanto
