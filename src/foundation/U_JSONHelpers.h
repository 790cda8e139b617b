#pragma once
// Reading values out of the JSON answers of web services.
//
// A small JSON object model of our own: it keeps every number's text exactly
// as written ("12.50" stays "12.50", big ids keep every digit), which the
// readers below hand on as text. Values are immutable once parsed and cheap
// to copy. Readers never raise: a missing key, a malformed text or a value of
// another type ends in an empty text.

#include <QList>
#include <QString>
#include <memory>

namespace brevanto {

class TJSONObject;

class TJSONValue {
 public:
  enum TKind : unsigned char { jkNull, jkFalse, jkTrue, jkNumber, jkString, jkArray, jkObject };

  TJSONValue() = default;  // null

  TKind Kind() const { return kind_; }
  bool IsNull() const { return kind_ == jkNull; }

  // The plain value: a string without quotes, a number as written, "true",
  // "false" or "null"; empty for an array or an object.
  QString Value() const;
  // The value as compact JSON text (strings quoted and escaped).
  QString ToJSON() const;

  // Array elements; an index out of range (or a value that is no array)
  // gives a null value.
  qsizetype Count() const;
  const TJSONValue& Item(qsizetype index) const;

  // The object this value holds, or nullptr.
  const TJSONObject* AsObject() const;

  // Parses a whole JSON text of any kind (leading and trailing white space
  // allowed). Returns false, leaving a null value, when it does not parse.
  static bool Parse(const QString& text, TJSONValue& value);

 private:
  friend class TJSONReader;
  TKind kind_ = jkNull;
  QString text_;  // string content or number text
  std::shared_ptr<const QList<TJSONValue>> items_;
  std::shared_ptr<const TJSONObject> object_;
};

struct TJSONPair {
  QString Name;
  TJSONValue Value;
};

class TJSONObject {
 public:
  qsizetype Count() const { return pairs_.size(); }
  bool IsEmpty() const { return pairs_.isEmpty(); }
  const TJSONPair& Pair(qsizetype index) const { return pairs_.at(index); }
  // The value of the first pair with this name (names compare exactly), or nullptr.
  const TJSONValue* Get(const QString& name) const;
  QString ToJSON() const;
  void Clear() { pairs_.clear(); }

 private:
  friend class TJSONReader;
  QList<TJSONPair> pairs_;
};

// The text as a JSON string, quoted and escaped: the one writer of JSON
// strings (TJSONValue::ToJSON writes its strings through it). Quote,
// backslash and the control characters are escaped, everything else stays.
void JSONStringToevoegen(QString& out, const QString& text);
QString JSONString(const QString& text);

// Empties the object, drops every character before the first "{" of the text
// (all of it when there is none) and parses the object that starts there,
// taking the text as UTF-8. Anything after that object is ignored (log
// lines). A text that does not parse leaves the object empty.
void JSONObjectParsen(const QString& text, TJSONObject& object);

// The value under a key as text:
// - no pair with that key: empty;
// - asJSON: the value's JSON text (a string in quotes, an object or array as JSON);
// - otherwise the plain value (a string without quotes, a number as written,
//   true or false, "null"); an object or array as its JSON text; an empty
//   string as an empty text;
// - nullAsEmpty: a result that reads "null" in any case becomes empty.
QString JSONWaarde(const TJSONObject& object, const QString& key, bool asJSON = false, bool nullAsEmpty = false);

// JSONWaarde of the first key; when that is empty or the JSON text of an
// empty string, JSONWaarde of the second key.
QString JSONWaardeAlternatief(const TJSONObject& object, const QString& firstKey, const QString& secondKey,
                              bool asJSON = false, bool nullAsEmpty = false);

// For each object element of the array under arrayKey: two carriage returns,
// "- " and the element's itemKey value. With a filterKey, only elements whose
// filter value is neither empty nor "null" count. No array gives an empty text.
QString JSONArrayNaarTekst(const TJSONObject& object, const QString& arrayKey, const QString& itemKey,
                           const QString& filterKey = {});

}  // namespace brevanto
