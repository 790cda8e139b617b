/*
 * Turns a filter text into a tree of conditions that can be written as SQL with its values apart,
 * or evaluated against one row. Lex cuts the text into tokens and TParser builds TFilterNode
 * objects from them by recursive descent, resolving field names to positions in the field list.
 * Sql and Eval walk the same finished tree, so a new kind of condition needs a branch in both. The
 * filter keeps its own copy of the field list, because the nodes refer to fields by position.
 * CompareDbValues supplies the order behind the comparisons that Eval makes.
 */
#include "platform/db/U_DbFilter.h"

#include "platform/db/U_DbError.h"
#include "platform/db/U_DbSql.h"
#include "platform/db/U_DbText.h"

namespace brevanto {

enum tFilterKind { fkAnd, fkOr, fkNot, fkCompare, fkIsNull, fkLike, fkIn, fkConst };
// The order matters: these values index the mirrored table in Comparison and the ops table in Sql.
enum tCompareOp { coEq, coNe, coLt, coGt, coLe, coGe };

// An operand: a field or a constant value.
struct TFilterOperand {
  // The position in the field list; -1 marks a constant, so an operand left at its defaults is the
  // constant NULL.
  int field = -1;
  TDbValue value;
  bool bound = false;  // a value given apart from the text ("?"): never a pattern
};

// The kind decides which members count: a and b for fkAnd and fkOr, a alone for fkNot, left for
// fkIsNull, left and right for fkLike and fkCompare, left and list for fkIn, constant for fkConst.
struct TFilterNode {
  tFilterKind kind = fkConst;
  tCompareOp op = coEq;
  bool negated = false;  // IS NOT NULL, NOT LIKE, NOT IN
  // The right value is then held without its star.
  bool prefix = false;   // "= 'text*'"
  bool caseInsensitive = false;
  TFilterOperand left, right;
  QList<TDbValue> list;  // IN
  std::unique_ptr<TFilterNode> a, b;
  bool constant = false;  // fkConst
};

namespace {

// The text is held without its quotes or brackets; the kind is what keeps the quoted text 'AND'
// apart from the word AND.
struct TTok {
  enum tKind { tkName, tkText, tkNumber, tkOp, tkOpen, tkClose, tkComma, tkParam, tkEnd } kind;
  QString text;
};

[[noreturn]] void Syntax(const QString& filter, const QString& what) {
  throw EDatabaseError(dbeSyntax, QStringLiteral("Filter \"%1\": %2").arg(filter, what));
}

// Cuts from left to right in one pass; each branch leaves i on the first character after its
// token.
QList<TTok> Lex(const QString& s) {
  QList<TTok> out;
  qsizetype i = 0;
  while (i < s.size()) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
    } else if (c == u'\'') {
      const std::optional<QString> v = ReadQuotedText(s, i);
      if (!v)
        Syntax(s, QStringLiteral("a text is not closed"));
      out.append({TTok::tkText, *v});
    } else if (c == u'[' || c == u'"') {
      const QChar close = c == u'[' ? u']' : u'"';
      const qsizetype end = s.indexOf(close, i + 1);
      if (end < 0)
        Syntax(s, QStringLiteral("a field name is not closed"));
      out.append({TTok::tkName, s.mid(i + 1, end - i - 1)});
      // A minus sign starts a number only at the beginning or after an operator, an opening
      // bracket or a comma, as in "Nummer > -5". Anywhere else it is refused as an unexpected
      // character, since the language has no subtraction.
      i = end + 1;
    } else if (c.isDigit() || (c == u'.' && i + 1 < s.size() && s[i + 1].isDigit()) ||
               (c == u'-' && i + 1 < s.size() && (s[i + 1].isDigit() || s[i + 1] == u'.') &&
                (out.isEmpty() || out.last().kind == TTok::tkOp || out.last().kind == TTok::tkOpen ||
                 out.last().kind == TTok::tkComma))) {
      // Takes digits and points without counting the points; whether the result is a number is
      // decided in Operand.
      qsizetype j = i + 1;
      while (j < s.size() && (s[j].isDigit() || s[j] == u'.'))
        ++j;
      out.append({TTok::tkNumber, s.mid(i, j - i)});
      i = j;
    } else if (c.isLetter() || c == u'_') {
      qsizetype j = i + 1;
      while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == u'_'))
        ++j;
      out.append({TTok::tkName, s.mid(i, j - i)});
      i = j;
    } else if (c == u'(') {
      out.append({TTok::tkOpen, QStringLiteral("(")});
      ++i;
    } else if (c == u')') {
      out.append({TTok::tkClose, QStringLiteral(")")});
      ++i;
    } else if (c == u',') {
      out.append({TTok::tkComma, QStringLiteral(",")});
      ++i;
    } else if (c == u'?') {
      out.append({TTok::tkParam, QStringLiteral("?")});
      ++i;
    } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
      // Joins "<=", ">=", "<>", "!=" and also "==" into one token. A pair or single sign that is
      // no operator, such as "==" or "!", passes here and is refused in Comparison.
      QString op(c);
      if (i + 1 < s.size() && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>')))
        op += s[++i];
      ++i;
      out.append({TTok::tkOp, op});
    } else {
      Syntax(s, QStringLiteral("unexpected '%1'").arg(c));
    }
  }
  // The closing token lets Peek read without a bounds check: no parser step moves past it.
  out.append({TTok::tkEnd, QString()});
  return out;
}

class TParser {
 public:
  // The fields and values are held by reference, so both must outlive the parser.
  TParser(const QString& text, const QList<TFilterField>& fields, bool ci, bool partial,
          const QList<TDbValue>& values = {})
      : text_(text), t_(Lex(text)), fields_(fields), ci_(ci), partial_(partial), values_(values) {}

  std::unique_ptr<TFilterNode> Parse() {
    auto n = Or();
    // The grammar stops at the first token it cannot use, so "a = 1 b = 2" ends after the 1 and is
    // refused here.
    if (Peek().kind != TTok::tkEnd)
      Syntax(text_, QStringLiteral("unexpected '%1'").arg(Peek().text));
    // Too many values are caught here, too few already in Operand.
    if (nextValue_ != values_.size())
      Syntax(text_, QStringLiteral("%1 values for %2 placeholders").arg(values_.size()).arg(nextValue_));
    return n;
  }

 private:
  const TTok& Peek() const { return t_[i_]; }
  // The parser, and every walk of the tree it builds, recurses once per
  // level: a filter nested deeper than any written by hand is refused before
  // it can exhaust the stack.
  static constexpr int kMaxDepth = 64;
  // Each caller lowers depth_ again once its inner part is read, so only nesting counts: "(a) AND
  // (b)" reaches 1, "((a))" reaches 2. After a throw the count no longer matters, as the parse is
  // over.
  void Deeper() {
    if (++depth_ > kMaxDepth)
      Syntax(text_, QStringLiteral("nested more than %1 levels deep").arg(kMaxDepth));
  }
  // Only an unquoted token can be a keyword; the token is left in place, where Accept also steps
  // over it.
  bool Keyword(const char* k) const {
    return Peek().kind == TTok::tkName && Peek().text.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
  }
  bool Accept(const char* k) {
    if (!Keyword(k))
      return false;
    ++i_;
    return true;
  }

  // The weakest binding is read first, each level asking the next stronger one for its parts: "a
  // OR b AND c" becomes a OR (b AND c). The loop groups equal operators from the left, so "a OR b
  // OR c" becomes (a OR b) OR c.
  std::unique_ptr<TFilterNode> Or() {
    auto left = And();
    while (Accept("OR")) {
      auto n = std::make_unique<TFilterNode>();
      n->kind = fkOr;
      n->a = std::move(left);
      n->b = And();
      left = std::move(n);
    }
    return left;
  }

  std::unique_ptr<TFilterNode> And() {
    auto left = Not();
    while (Accept("AND")) {
      auto n = std::make_unique<TFilterNode>();
      n->kind = fkAnd;
      n->a = std::move(left);
      n->b = Not();
      left = std::move(n);
    }
    return left;
  }

  // Binds tighter than AND: "NOT a = 1 AND b = 2" negates the first comparison only. It calls
  // itself for "NOT NOT a", which is why it counts depth as a bracket does.
  std::unique_ptr<TFilterNode> Not() {
    if (Accept("NOT")) {
      auto n = std::make_unique<TFilterNode>();
      n->kind = fkNot;
      Deeper();
      n->a = Not();
      --depth_;
      return n;
    }
    return Comparison();
  }

  TFilterOperand Operand() {
    const TTok t = Peek();
    TFilterOperand o;
    switch (t.kind) {
      case TTok::tkText:
        ++i_;
        o.value = TDbValue(t.text);
        return o;
      case TTok::tkParam:
        ++i_;
        if (nextValue_ >= values_.size())
          Syntax(text_, QStringLiteral("no value for placeholder %1").arg(nextValue_ + 1));
        // Values are handed out in the order the placeholders are read, before Comparison may swap
        // its sides.
        o.value = values_[nextValue_++];
        o.bound = true;
        return o;
      case TTok::tkNumber: {
        ++i_;
        bool ok = false;
        const qlonglong v = t.text.toLongLong(&ok);
        if (ok) {
          o.value = TDbValue(static_cast<std::int64_t>(v));
        } else {
          // A number with a point, or an integer too large for 64 bits, fails toLongLong and is
          // tried as a decimal.
          std::int64_t raw = 0;
          if (!DecimalFromText(t.text, raw))
            Syntax(text_, QStringLiteral("'%1' is no number").arg(t.text));
          o.value = TDbValue::Decimal(raw);
        }
        return o;
      }
      case TTok::tkName: {
        ++i_;
        if (t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
          o.value = TDbValue(true);
          return o;
        }
        if (t.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
          o.value = TDbValue(false);
          return o;
        }
        // The operand's defaults already stand for the constant NULL.
        if (t.text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
          return o;
        for (int f = 0; f < fields_.size(); ++f) {
          if (fields_[f].name.compare(t.text, Qt::CaseInsensitive) == 0) {
            // This position is the number later handed to the callers' column and value functions.
            o.field = f;
            return o;
          }
        }
        throw EDatabaseError(dbeNotFound, QStringLiteral("Filter \"%1\": field %2 not found").arg(text_, t.text));
      }
      default:
        Syntax(text_, t.kind == TTok::tkEnd ? QStringLiteral("unexpected end")
                                            : QStringLiteral("unexpected '%1'").arg(t.text));
    }
  }

  // A constant compared with a field takes the field's type.
  void Typed(TFilterOperand& constant, const TFilterOperand& field) {
    // Nothing is converted between two fields, between two constants or for NULL: there is no type
    // to take or no value to convert.
    if (constant.field >= 0 || field.field < 0 || constant.value.IsNull())
      return;
    try {
      constant.value = constant.value.ConvertedTo(fields_[field.field].type);
    } catch (const EDatabaseError&) {
      // The failed conversion assigned nothing, so the message can still quote the value as it was
      // written.
      Syntax(text_,
             QStringLiteral("'%1' does not fit field %2").arg(constant.value.ToText(), fields_[field.field].name));
    }
  }

  bool TextField(const TFilterOperand& o) const { return o.field >= 0 && IsTextType(fields_[o.field].type); }

  // Reads a bracketed filter or one condition. After the left operand, the next token decides the
  // form: IS, LIKE, IN, an operator, or nothing for a boolean field.
  std::unique_ptr<TFilterNode> Comparison() {
    if (Peek().kind == TTok::tkOpen) {
      ++i_;
      Deeper();
      // Starting again at the weakest binding lets a bracket hold a whole filter. The bracket gets
      // no node of its own; the shape of the tree keeps the grouping.
      auto inner = Or();
      --depth_;
      if (Peek().kind != TTok::tkClose)
        Syntax(text_, QStringLiteral("')' expected"));
      ++i_;
      return inner;
    }
    auto n = std::make_unique<TFilterNode>();
    n->left = Operand();
    if (Accept("IS")) {
      n->kind = fkIsNull;
      n->negated = Accept("NOT");
      if (!Accept("NULL"))
        Syntax(text_, QStringLiteral("NULL expected after IS"));
      return n;
    }
    // This is the NOT of "x NOT LIKE" and "x NOT IN"; one in front of a condition has been taken
    // by Not.
    const bool negated = Accept("NOT");
    if (Accept("LIKE")) {
      n->kind = fkLike;
      n->negated = negated;
      // The pattern is not converted to the field's type: '12%' is no number, yet it may be
      // matched against the text of a numeric field.
      n->right = Operand();
      n->caseInsensitive = ci_ || (TextField(n->left) && fields_[n->left.field].uniCi);
      return n;
    }
    if (Accept("IN")) {
      n->kind = fkIn;
      n->negated = negated;
      if (Peek().kind != TTok::tkOpen)
        Syntax(text_, QStringLiteral("'(' expected after IN"));
      ++i_;
      // At least one item is required, and one after each comma: "IN ()" and "IN (1,)" both fail
      // in Operand on the closing bracket. The ++i_ steps over the comma and is never zero here,
      // so it does not end the loop.
      do {
        TFilterOperand item = Operand();
        Typed(item, n->left);
        n->list << item.value;
      } while (Peek().kind == TTok::tkComma && ++i_);
      if (Peek().kind != TTok::tkClose)
        Syntax(text_, QStringLiteral("')' expected"));
      ++i_;
      return n;
    }
    if (negated)
      Syntax(text_, QStringLiteral("LIKE or IN expected after NOT"));
    if (Peek().kind != TTok::tkOp) {
      // A boolean field alone: "Geselecteerd".
      if (n->left.field >= 0 && fields_[n->left.field].type == ftBoolean) {
        // Stored as "field = TRUE", so a NULL in the field gives unknown, also under a NOT.
        n->kind = fkCompare;
        n->op = coEq;
        n->right.value = TDbValue(true);
        return n;
      }
      Syntax(text_, QStringLiteral("a comparison expected"));
    }
    const QString op = Peek().text;
    ++i_;
    n->kind = fkCompare;
    if (op == QLatin1String("="))
      n->op = coEq;
    else if (op == QLatin1String("<>") || op == QLatin1String("!="))
      n->op = coNe;
    else if (op == QLatin1String("<"))
      n->op = coLt;
    else if (op == QLatin1String(">"))
      n->op = coGt;
    else if (op == QLatin1String("<="))
      n->op = coLe;
    else if (op == QLatin1String(">="))
      n->op = coGe;
    else
      Syntax(text_, QStringLiteral("unknown operator %1").arg(op));
    n->right = Operand();
    // Puts the field on the left, where the code below and Sql look for it. "5 < Nummer" has coLt,
    // index 2, and mirrored[2] is coGt, giving "Nummer > 5".
    if (n->left.field < 0 && n->right.field >= 0) {
      std::swap(n->left, n->right);
      static const tCompareOp mirrored[] = {coEq, coNe, coGt, coLt, coGe, coLe};
      n->op = mirrored[n->op];
    }
    const bool text = TextField(n->left);
    // A star counts only at the end of a text written in the filter itself and only with = or <>;
    // a value bound to "?" is compared with its star. 'Jan*' is stored as 'Jan' with prefix set,
    // and 'Jan**' as 'Jan*'.
    if (text && partial_ && (n->op == coEq || n->op == coNe) && n->right.field < 0 && !n->right.bound &&
        n->right.value.Kind() == TDbValue::vkText && n->right.value.Text().endsWith(u'*')) {
      n->prefix = true;
      n->right.value = TDbValue(n->right.value.Text().chopped(1));
    } else {
      Typed(n->right, n->left);
    }
    // Case plays a part for text fields only, either by the caller's choice or because the field
    // itself ignores it.
    n->caseInsensitive = text && (ci_ || fields_[n->left.field].uniCi);
    return n;
  }

  // Kept to quote the whole filter in error messages.
  QString text_;
  QList<TTok> t_;
  qsizetype i_ = 0;
  const QList<TFilterField>& fields_;
  bool ci_, partial_;
  const QList<TDbValue>& values_;
  qsizetype nextValue_ = 0;
  int depth_ = 0;
};

// Three-valued: 1 true, 0 false, -1 unknown (a NULL took part).
int Eval(const TFilterNode& n, const QList<TFilterField>& fields, const std::function<const TDbValue&(int)>& value) {
  // Gives references, not copies. When two fields are compared, the reference for the first must
  // still hold after value is called for the second.
  const auto operand = [&](const TFilterOperand& o) -> const TDbValue& {
    return o.field >= 0 ? value(o.field) : o.value;
  };
  switch (n.kind) {
    case fkAnd: {
      // One false side settles an AND whatever the other is, so an unknown left side must still
      // look at the right: -1 with 0 gives 0, -1 with 1 gives -1.
      const int a = Eval(*n.a, fields, value);
      if (a == 0)
        return 0;
      const int b = Eval(*n.b, fields, value);
      if (b == 0)
        return 0;
      return a == 1 && b == 1 ? 1 : -1;
    }
    case fkOr: {
      // The mirror image of AND: one true side settles it, so -1 with 1 gives 1 and -1 with 0
      // gives -1.
      const int a = Eval(*n.a, fields, value);
      if (a == 1)
        return 1;
      const int b = Eval(*n.b, fields, value);
      if (b == 1)
        return 1;
      return a == 0 && b == 0 ? 0 : -1;
    }
    case fkNot: {
      const int a = Eval(*n.a, fields, value);
      // Unknown stays unknown under NOT, so a row with NULL passes neither a comparison nor its
      // negation.
      return a < 0 ? -1 : 1 - a;
    }
    case fkIsNull:
      // Never unknown: this is the one test that gives a NULL field a definite answer.
      return operand(n.left).IsNull() != n.negated ? 1 : 0;
    case fkLike: {
      const TDbValue& l = operand(n.left);
      const TDbValue& r = operand(n.right);
      if (l.IsNull() || r.IsNull())
        return -1;
      return LikeMatches(l.ToText(), r.ToText(), n.caseInsensitive) != n.negated ? 1 : 0;
    }
    case fkIn: {
      const TDbValue& l = operand(n.left);
      if (l.IsNull())
        return -1;
      for (const auto& v : n.list)
        if (!v.IsNull() && CompareDbValues(l, v, n.caseInsensitive) == 0)
          return n.negated ? 0 : 1;
      return n.negated ? 1 : 0;
    }
    case fkCompare: {
      const TDbValue& l = operand(n.left);
      const TDbValue& r = operand(n.right);
      if (l.IsNull() || r.IsNull())
        return -1;
      if (n.prefix) {
        const bool starts = n.caseInsensitive ? FoldText(l.ToText()).startsWith(FoldText(r.ToText()))
                                              : l.ToText().startsWith(r.ToText());
        // With <> the answer is turned round: a value that starts with the prefix gives 0.
        return starts != (n.op == coNe) ? 1 : 0;
      }
      const int c = CompareDbValues(l, r, n.caseInsensitive);
      switch (n.op) {
        case coEq:
          return c == 0;
        case coNe:
          return c != 0;
        case coLt:
          return c < 0;
        case coGt:
          return c > 0;
        case coLe:
          return c <= 0;
        case coGe:
          return c >= 0;
      }
      return 0;
    }
    case fkConst:
      return n.constant;
  }
  return 0;
}

// Each condition is written within its own brackets, so the tree's grouping holds wherever the
// text is placed. Values are appended to params in the order in which their "?" stand in the text.
QString Sql(const TFilterNode& n, const QList<TFilterField>& fields, const std::function<QString(int)>& column,
            QList<TDbValue>& params, const TDbFilter::TLikeSql& indexedLike) {
  const auto operand = [&](const TFilterOperand& o, bool fold) {
    QString s;
    if (o.field >= 0) {
      s = column(o.field);
    } else if (o.value.IsNull()) {
      // NULL is written out and takes no place in params.
      return QStringLiteral("NULL");
    } else {
      params << o.value;
      s = QStringLiteral("?");
    }
    return fold ? QStringLiteral("lower(%1)").arg(s) : s;
  };
  // A column that compares without case by itself needs no folding.
  const auto fold = [&](const TFilterNode& node) {
    // Folding wraps both sides in lower(), so it is left out where the column's own collation does
    // the work.
    return node.caseInsensitive && !(node.left.field >= 0 && fields[node.left.field].uniCi);
  };
  switch (n.kind) {
    case fkAnd:
    case fkOr: {
      // One after the other: the values must be bound in the order of the text.
      const QString a = Sql(*n.a, fields, column, params, indexedLike);
      const QString b = Sql(*n.b, fields, column, params, indexedLike);
      return QStringLiteral("(%1 %2 %3)").arg(a, n.kind == fkAnd ? QStringLiteral("AND") : QStringLiteral("OR"), b);
    }
    case fkNot:
      return QStringLiteral("(NOT %1)").arg(Sql(*n.a, fields, column, params, indexedLike));
    case fkIsNull:
      return QStringLiteral("(%1 IS %2NULL)")
          .arg(operand(n.left, false), n.negated ? QStringLiteral("NOT ") : QString());
    case fkLike: {
      // A pattern of a field's values through the engine's contains index.
      if (indexedLike && !n.negated && n.left.field >= 0 && n.right.field < 0 && !n.right.value.IsNull()) {
        // The values go to a separate list first: if no indexed form comes back, nothing has been
        // added to params that has no "?" in the text.
        QList<TDbValue> own;
        const QString indexed = indexedLike(n.left.field, n.right.value.ToText(), own);
        if (!indexed.isEmpty()) {
          params << own;
          return indexed;
        }
      }
      // Left and right are written in separate statements because operand appends to params, and
      // C++ does not fix the order in which the arguments of one call are evaluated.
      const QString l = operand(n.left, fold(n));
      const QString r = operand(n.right, fold(n));
      return QStringLiteral("(%1 %2LIKE %3 ESCAPE '\\')").arg(l, n.negated ? QStringLiteral("NOT ") : QString(), r);
    }
    case fkIn: {
      const QString l = operand(n.left, false);
      QStringList items;
      for (const auto& v : n.list) {
        params << v;
        items << QStringLiteral("?");
      }
      return QStringLiteral("(%1 %2IN (%3))").arg(l, n.negated ? QStringLiteral("NOT ") : QString(), items.join(u','));
    }
    case fkCompare: {
      const bool f = fold(n);
      if (n.prefix) {
        const QString l = operand(n.left, f);
        // The wildcard is added after the escaping, so that it alone keeps its special meaning:
        // 'Jan' is bound as 'Jan%'.
        params << TDbValue(EscapeLike(n.right.value.ToText()) + QLatin1Char('%'));
        return QStringLiteral("(%1 %2LIKE %3 ESCAPE '\\')")
            .arg(l, n.op == coNe ? QStringLiteral("NOT ") : QString(),
                 f ? QStringLiteral("lower(?)") : QStringLiteral("?"));
      }
      // In the order of tCompareOp: coLe is 4 and gives "<=".
      static const char* ops[] = {"=", "<>", "<", ">", "<=", ">="};
      const QString l = operand(n.left, f);
      const QString r = operand(n.right, f);
      return QStringLiteral("(%1 %2 %3)").arg(l, QLatin1String(ops[n.op]), r);
    }
    case fkConst:
      return n.constant ? QStringLiteral("(1 = 1)") : QStringLiteral("(1 = 0)");
  }
  return QStringLiteral("(1 = 1)");
}

}  // namespace

// Defaulted here and not in the header, because unique_ptr needs the complete TFilterNode to
// destroy it.
TDbFilter::TDbFilter() = default;
TDbFilter::~TDbFilter() = default;
TDbFilter::TDbFilter(TDbFilter&&) noexcept = default;
TDbFilter& TDbFilter::operator=(TDbFilter&&) noexcept = default;

TDbFilter TDbFilter::Parse(const QString& text, const QList<TFilterField>& fields, bool caseInsensitive,
                           bool partialCompare, const QList<TDbValue>& values) {
  TDbFilter f;
  // Must come before the parser is made: it refers to this copy, and the nodes number their fields
  // by it.
  f.fields_ = fields;
  if (text.trimmed().isEmpty())
    return f;
  TParser p(text, f.fields_, caseInsensitive, partialCompare, values);
  f.root_ = p.Parse();
  return f;
}

QString TDbFilter::ToSql(const std::function<QString(int)>& quotedColumn, QList<TDbValue>& params,
                         const TLikeSql& indexedLike) const {
  // An empty filter still gives a valid condition, so the caller can put it after WHERE or AND
  // without a test.
  if (!root_)
    return QStringLiteral("(1 = 1)");
  return Sql(*root_, fields_, quotedColumn, params, indexedLike);
}

bool TDbFilter::Matches(const std::function<const TDbValue&(int)>& value) const {
  // Unknown counts as not passing, as in an SQL WHERE: "Nummer <> 5" leaves out a row whose Nummer
  // is NULL.
  return !root_ || Eval(*root_, fields_, value) == 1;
}

int CompareDbValues(const TDbValue& a, const TDbValue& b, bool caseInsensitive) {
  // Needed for sorting; Eval deals with NULL before it compares, so there a NULL never equals
  // another.
  if (a.IsNull() || b.IsNull())
    return a.IsNull() == b.IsNull() ? 0 : a.IsNull() ? -1 : 1;
  const auto numeric = [](const TDbValue& v) {
    const auto k = v.Kind();
    return k == TDbValue::vkInt || k == TDbValue::vkDecimal || k == TDbValue::vkFloat || k == TDbValue::vkBool;
  };
  if (numeric(a) && numeric(b)) {
    // One float makes it a comparison of doubles; integers, decimals and booleans are compared as
    // raw decimals, in whole numbers without rounding to a double.
    if (a.Kind() == TDbValue::vkFloat || b.Kind() == TDbValue::vkFloat) {
      const double x = a.ToDouble(), y = b.ToDouble();
      return x < y ? -1 : x > y ? 1 : 0;
    }
    const std::int64_t x = a.ToDecimalRaw(), y = b.ToDecimalRaw();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  const auto k = a.Kind();
  if (k == b.Kind()) {
    switch (k) {
      case TDbValue::vkDate:
        return a.Date() < b.Date() ? -1 : a.Date() > b.Date() ? 1 : 0;
      case TDbValue::vkTime:
        return a.Time() < b.Time() ? -1 : a.Time() > b.Time() ? 1 : 0;
      case TDbValue::vkDateTime:
        return a.Stamp() < b.Stamp() ? -1 : b.Stamp() < a.Stamp() ? 1 : 0;
      case TDbValue::vkBlob:
        return a.Blob() < b.Blob() ? -1 : a.Blob() > b.Blob() ? 1 : 0;
      // Texts leave the switch here and are compared at the end of the function.
      default:
        break;
    }
  }
  // Only a mix of date and date-time gets this far. The date counts as midnight, so it sorts
  // before any later moment of that same day.
  if ((k == TDbValue::vkDateTime || k == TDbValue::vkDate) &&
      (b.Kind() == TDbValue::vkDateTime || b.Kind() == TDbValue::vkDate)) {
    const TDbDateTime x = a.Kind() == TDbValue::vkDate ? TDbDateTime{a.Date(), QTime(0, 0)} : a.Stamp();
    const TDbDateTime y = b.Kind() == TDbValue::vkDate ? TDbDateTime{b.Date(), QTime(0, 0)} : b.Stamp();
    return x < y ? -1 : y < x ? 1 : 0;
  }
  // Texts, and mixed kinds not handled above, are compared as texts: the number 10 comes before
  // the text '9'.
  const QString x = a.ToText(), y = b.ToText();
  if (caseInsensitive)
    return CompareUniCi(x, y);
  // Code point order, as the engines' binary comparison of UTF-8.
  const QList<uint> ux = x.toUcs4(), uy = y.toUcs4();
  return std::lexicographical_compare(ux.begin(), ux.end(), uy.begin(), uy.end())   ? -1
         : std::lexicographical_compare(uy.begin(), uy.end(), ux.begin(), ux.end()) ? 1
                                                                                    : 0;
}

}  // namespace brevanto
