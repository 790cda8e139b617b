/*
 * Turns JSON text into a tree of values and back, and fetches values from that tree as text. For
 * parsing, a QString becomes UTF-8 bytes and TJSONReader walks them once; the result reaches the
 * caller's value or object only after that walk has succeeded. Writing runs through AppendJSON and
 * AppendObject, which call each other for nested values and leave the strings to
 * JSONStringToevoegen. The lookup helpers at the end build on both directions.
 */
#include "foundation/U_JSONHelpers.h"

#include <QByteArray>

namespace brevanto {

// A strict recursive-descent reader over UTF-8 bytes. Every access is
// bounds-checked and nesting is limited, so hostile input ends in a parse
// failure, never in a crash.
class TJSONReader {
 public:
  // The reader keeps its own reference to the bytes, so a temporary can be passed.
  explicit TJSONReader(QByteArray bytes)
      : bytes_(std::move(bytes)), p_(bytes_.constData()), end_(bytes_.constData() + bytes_.size()) {}

  // On failure the object may already hold the pairs read so far, so callers parse into a local
  // object and move it out only on success. What follows the closing brace is left unread.
  bool ReadObject(TJSONObject& object) {
    SkipSpace();
    if (!Take('{'))
      return false;
    return ReadObjectBody(object, 1);
  }

  bool ReadValue(TJSONValue& value) { return ReadValue(value, 0); }

  bool AtEndAfterSpace() {
    SkipSpace();
    return p_ == end_;
  }

 private:
  // Deep enough for any real answer, shallow enough for the stack.
  static constexpr int kMaxDepth = 256;

  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
      ++p_;
  }
  bool Take(char c) {
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // Moves the position only when the whole word matches. The character after the word is not
  // examined here: in "nullx" the word is taken and the caller then fails on the "x", where it
  // expects a comma, a closing bracket or the end.
  bool TakeWord(const char* word) {
    const char* q = p_;
    for (; *word; ++word, ++q)
      if (q >= end_ || *q != *word)
        return false;
    p_ = q;
    return true;
  }
  static bool IsDigit(const char* q, const char* end) { return q < end && *q >= '0' && *q <= '9'; }

  bool ReadObjectBody(TJSONObject& object, int depth) {
    // The outermost object or array has depth 1 and each nested one adds 1, so 256 levels are read
    // and the 257th fails.
    if (depth > kMaxDepth)
      return false;
    SkipSpace();
    if (Take('}'))
      return true;
    // After a comma the loop demands another pair, so {"a":1,} fails: the brace is found where a
    // quote must stand.
    for (;;) {
      SkipSpace();
      TJSONPair pair;
      if (!Take('"') || !ReadString(pair.Name))
        return false;
      SkipSpace();
      if (!Take(':'))
        return false;
      if (!ReadValue(pair.Value, depth))
        return false;
      // Repeated names are kept as separate pairs in their written order. Get then finds the
      // first, while ToJSON writes them all.
      object.pairs_.append(std::move(pair));
      SkipSpace();
      if (Take('}'))
        return true;
      if (!Take(','))
        return false;
    }
  }

  bool ReadArrayBody(QList<TJSONValue>& items, int depth) {
    if (depth > kMaxDepth)
      return false;
    SkipSpace();
    if (Take(']'))
      return true;
    // As with objects, a comma must be followed by a value: in [1,] the closing bracket ends up in
    // ReadNumber, which rejects it.
    for (;;) {
      TJSONValue item;
      if (!ReadValue(item, depth))
        return false;
      items.append(std::move(item));
      SkipSpace();
      if (Take(']'))
        return true;
      if (!Take(','))
        return false;
    }
  }

  bool ReadValue(TJSONValue& value, int depth) {
    SkipSpace();
    if (p_ >= end_)
      return false;
    switch (*p_) {
      case '{': {
        ++p_;
        // Filled while still modifiable, then stored as a pointer to const. Copies of the value
        // share this one object, which is why nothing may change it afterwards.
        auto object = std::make_shared<TJSONObject>();
        if (!ReadObjectBody(*object, depth + 1))
          return false;
        // The kind is set together with the pointer and only after the body was read. AppendJSON
        // relies on this when it dereferences AsObject for an object kind.
        value.kind_ = TJSONValue::jkObject;
        value.object_ = std::move(object);
        return true;
      }
      case '[': {
        ++p_;
        auto items = std::make_shared<QList<TJSONValue>>();
        if (!ReadArrayBody(*items, depth + 1))
          return false;
        value.kind_ = TJSONValue::jkArray;
        value.items_ = std::move(items);
        return true;
      }
      case '"':
        ++p_;
        value.kind_ = TJSONValue::jkString;
        return ReadString(value.text_);
      case 't':
        value.kind_ = TJSONValue::jkTrue;
        return TakeWord("true");
      case 'f':
        value.kind_ = TJSONValue::jkFalse;
        return TakeWord("false");
      case 'n':
        value.kind_ = TJSONValue::jkNull;
        return TakeWord("null");
      default:
        // Every other character lands here, and ReadNumber refuses whatever does not start a
        // number.
        value.kind_ = TJSONValue::jkNumber;
        return ReadNumber(value.text_);
    }
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, kept as written.
  bool ReadNumber(QString& text) {
    // Scans with a copy of the position, so a malformed number leaves p_ where it was.
    const char* start = p_;
    const char* q = p_;
    if (q < end_ && *q == '-')
      ++q;
    if (!IsDigit(q, end_))
      return false;
    // A leading zero stands alone: of "012" only "0" is taken, and the caller then fails on the
    // "1".
    if (*q == '0')
      ++q;
    else
      while (IsDigit(q, end_))
        ++q;
    if (q < end_ && *q == '.') {
      ++q;
      if (!IsDigit(q, end_))
        return false;
      while (IsDigit(q, end_))
        ++q;
    }
    if (q < end_ && (*q == 'e' || *q == 'E')) {
      ++q;
      if (q < end_ && (*q == '+' || *q == '-'))
        ++q;
      if (!IsDigit(q, end_))
        return false;
      while (IsDigit(q, end_))
        ++q;
    }
    // All accepted characters are ASCII, so Latin-1 decoding keeps them exactly: "-12.50e3" stays
    // "-12.50e3", with no rounding through a floating-point type.
    text = QString::fromLatin1(start, q - start);
    p_ = q;
    return true;
  }

  static int HexValue(char c) {
    if (c >= '0' && c <= '9')
      return c - '0';
    if (c >= 'a' && c <= 'f')
      return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
      return c - 'A' + 10;
    return -1;
  }

  bool ReadHex4(char16_t& unit) {
    if (end_ - p_ < 4)
      return false;
    int v = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = HexValue(p_[i]);
      if (h < 0)
        return false;
      // Each digit shifts the earlier ones by 16: "00e9" gives 0, 0, 14 and then 14 * 16 + 9 =
      // 233. Four digits give at most 65535, which fits one UTF-16 unit.
      v = v * 16 + h;
    }
    p_ += 4;
    unit = char16_t(v);
    return true;
  }

  // Reads after the opening quote up to and including the closing quote.
  // Runs of plain bytes are decoded as UTF-8 (invalid bytes become U+FFFD).
  bool ReadString(QString& text) {
    text.clear();
    // Start of the plain bytes not yet copied to the text. Searching bytewise for quotes and
    // backslashes works because the bytes of a multi-byte UTF-8 character are all 0x80 or higher.
    const char* run = p_;
    while (p_ < end_) {
      const char c = *p_;
      if (c == '"') {
        text += QString::fromUtf8(run, p_ - run);
        ++p_;
        return true;
      }
      if (c != '\\') {
        ++p_;
        continue;
      }
      // Copies the plain run before the escape, so that the text keeps its order.
      text += QString::fromUtf8(run, p_ - run);
      ++p_;
      if (p_ >= end_)
        return false;
      const char e = *p_++;
      switch (e) {
        case '"':
        case '\\':
        case '/':
          text += QLatin1Char(e);
          break;
        case 'b':
          text += QLatin1Char('\b');
          break;
        case 'f':
          text += QLatin1Char('\f');
          break;
        case 'n':
          text += QLatin1Char('\n');
          break;
        case 'r':
          text += QLatin1Char('\r');
          break;
        case 't':
          text += QLatin1Char('\t');
          break;
        case 'u': {
          char16_t unit = 0;
          if (!ReadHex4(unit))
            return false;
          text += QChar(unit);
          break;
        }
        default:
          return false;
      }
      // The next run starts behind the escape; otherwise the escape's raw bytes would be copied
      // too.
      run = p_;
    }
    return false;  // no closing quote
  }

  // Must be declared before p_ and end_: members are initialised in this order and both pointers
  // are taken from these bytes.
  const QByteArray bytes_;
  const char* p_;
  const char* end_;
};

void JSONStringToevoegen(QString& out, const QString& text) {
  out += QLatin1Char('"');
  for (const QChar ch : text) {
    switch (ch.unicode()) {
      case '"':
        out += QLatin1String("\\\"");
        break;
      case '\\':
        out += QLatin1String("\\\\");
        break;
      case '\b':
        out += QLatin1String("\\b");
        break;
      case '\f':
        out += QLatin1String("\\f");
        break;
      case '\n':
        out += QLatin1String("\\n");
        break;
      case '\r':
        out += QLatin1String("\\r");
        break;
      case '\t':
        out += QLatin1String("\\t");
        break;
      default:
        if (ch.unicode() < 0x20)
          out += QStringLiteral("\\u%1").arg(ch.unicode(), 4, 16, QLatin1Char('0'));
        else
          out += ch;
    }
  }
  out += QLatin1Char('"');
}

QString JSONString(const QString& text) {
  QString out;
  JSONStringToevoegen(out, text);
  return out;
}

namespace {

// One shared null that lives until the program ends, so that Item can return a reference even when
// there is no element.
const TJSONValue& NullValue() {
  static const TJSONValue null;
  return null;
}

void AppendJSON(QString& out, const TJSONValue& value);

void AppendObject(QString& out, const TJSONObject& object) {
  out += QLatin1Char('{');
  for (qsizetype i = 0; i < object.Count(); ++i) {
    if (i)
      out += QLatin1Char(',');
    JSONStringToevoegen(out, object.Pair(i).Name);
    out += QLatin1Char(':');
    AppendJSON(out, object.Pair(i).Value);
  }
  out += QLatin1Char('}');
}

void AppendJSON(QString& out, const TJSONValue& value) {
  switch (value.Kind()) {
    case TJSONValue::jkString:
      JSONStringToevoegen(out, value.Value());
      break;
    case TJSONValue::jkArray:
      out += QLatin1Char('[');
      for (qsizetype i = 0; i < value.Count(); ++i) {
        if (i)
          out += QLatin1Char(',');
        AppendJSON(out, value.Item(i));
      }
      out += QLatin1Char(']');
      break;
    case TJSONValue::jkObject:
      AppendObject(out, *value.AsObject());
      break;
    // For null, false, true and numbers the plain value already is valid JSON text.
    default:
      out += value.Value();
  }
}

bool IsNullText(const QString& text) {
  return text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0;
}

// Two quote characters: what ToJSON gives for an empty string.
const QString kEmptyStringJSON = QStringLiteral("\"\"");

}  // namespace

// ---- TJSONValue ---------------------------------------------------------------

QString TJSONValue::Value() const {
  switch (kind_) {
    case jkNull:
      return QStringLiteral("null");
    case jkFalse:
      return QStringLiteral("false");
    case jkTrue:
      return QStringLiteral("true");
    case jkNumber:
    case jkString:
      return text_;
    default:
      return {};
  }
}

QString TJSONValue::ToJSON() const {
  QString out;
  AppendJSON(out, *this);
  return out;
}

qsizetype TJSONValue::Count() const {
  return items_ ? items_->size() : 0;
}

const TJSONValue& TJSONValue::Item(qsizetype index) const {
  if (!items_ || index < 0 || index >= items_->size())
    return NullValue();
  return items_->at(index);
}

const TJSONObject* TJSONValue::AsObject() const {
  return object_.get();
}

bool TJSONValue::Parse(const QString& text, TJSONValue& value) {
  // Reset first, so that a failed parse does not leave the caller's previous value standing.
  value = TJSONValue();
  TJSONReader reader(text.toUtf8());
  TJSONValue parsed;
  // Unlike JSONObjectParsen, this accepts nothing but white space after the value: "1 2" fails.
  if (!reader.ReadValue(parsed) || !reader.AtEndAfterSpace())
    return false;
  value = std::move(parsed);
  return true;
}

// ---- TJSONObject --------------------------------------------------------------

const TJSONValue* TJSONObject::Get(const QString& name) const {
  // The pointer returned leads into pairs_, so it must not be used after the object is cleared or
  // assigned to.
  for (const TJSONPair& pair : pairs_)
    if (pair.Name == name)
      return &pair.Value;
  return nullptr;
}

QString TJSONObject::ToJSON() const {
  QString out;
  AppendObject(out, *this);
  return out;
}

// ---- the helpers ----------------------------------------------------------------

void JSONObjectParsen(const QString& text, TJSONObject& object) {
  object.Clear();
  const qsizetype brace = text.indexOf(QLatin1Char('{'));
  if (brace < 0)
    return;
  TJSONReader reader(QStringView(text).mid(brace).toUtf8());
  TJSONObject parsed;
  // Only the first brace is tried: for {x} {"a":1} the parse fails at the "x" and the object stays
  // empty, though a valid object follows.
  if (reader.ReadObject(parsed))
    object = std::move(parsed);
}

QString JSONWaarde(const TJSONObject& object, const QString& key, bool asJSON, bool nullAsEmpty) {
  const TJSONValue* value = object.Get(key);
  if (!value)
    return {};
  QString result;
  if (asJSON) {
    result = value->ToJSON();
  } else {
    result = value->Value();
    // An empty plain value means an array, an object or an empty string. The JSON text tells them
    // apart: an empty array gives [], while an empty string gives two quotes and is cleared again.
    if (result.isEmpty()) {
      result = value->ToJSON();
      if (result == kEmptyStringJSON)
        result.clear();
    }
  }
  // In plain form a string holding the word null is cleared as well; with asJSON it keeps its
  // quotes and therefore stays.
  if (nullAsEmpty && IsNullText(result))
    result.clear();
  return result;
}

QString JSONWaardeAlternatief(const TJSONObject& object, const QString& firstKey, const QString& secondKey, bool asJSON,
                              bool nullAsEmpty) {
  const QString first = JSONWaarde(object, firstKey, asJSON, nullAsEmpty);
  // With asJSON an empty string comes back as two quotes rather than as an empty text, hence the
  // second test.
  if (!first.isEmpty() && first != kEmptyStringJSON)
    return first;
  return JSONWaarde(object, secondKey, asJSON, nullAsEmpty);
}

QString JSONArrayNaarTekst(const TJSONObject& object, const QString& arrayKey, const QString& itemKey,
                           const QString& filterKey) {
  // The array is read as text first, so an array sent as a JSON string (as
  // some services do) is read as well.
  TJSONValue array;
  // A missing key gives an empty text, which does not parse, so it ends here like a value that is
  // no array.
  if (!TJSONValue::Parse(JSONWaarde(object, arrayKey), array) || array.Kind() != TJSONValue::jkArray)
    return {};
  QString result;
  for (qsizetype i = 0; i < array.Count(); ++i) {
    const TJSONObject* element = array.Item(i).AsObject();
    if (!element)
      continue;
    // The test is on text, so a filter value of false or 0 still lets the element through.
    if (!filterKey.isEmpty()) {
      const QString filter = JSONWaarde(*element, filterKey);
      if (filter.isEmpty() || IsNullText(filter))
        continue;
    }
    // Elements named A and B give "\r\r- A\r\r- B". An element without the item key still adds its
    // "- ".
    result += QLatin1String("\r\r- ") + JSONWaarde(*element, itemKey);
  }
  return result;
}

}  // namespace brevanto
