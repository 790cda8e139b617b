/*
 * Keeps settings in a registry-like user store along two routes that share StoreOf, which picks
 * the store for a root and may prefix the key path. TRegistryBewerken joins its program key, sub
 * key and the value's own path, taken apart by TBrkUiteen, into a key path and a value name;
 * writes are gathered into a batch per store, reads come back as a variant. TRegistryIniFile
 * addresses values by section and ident below a fixed base key. The keys held by a
 * TRegistryBewerken decide where the next call lands, so they must be set before it.
 */
#include "foundation/Regist.h"

#include "foundation/U_Currency.h"
#include "foundation/U_FormatSettings.h"

#include <QDateTime>
#include <QtDebug>
#include <QtEndian>

#include <cstring>
#include <limits>

#include "platform/registry/U_UserStore.h"

#include <algorithm>
#include <vector>

namespace brevanto {
namespace {

// Where a root's keys are kept. The local machine's keys are the machine-wide
// store's own; the other machine roots get a top key of their own there, so
// that they never mix.
TUserStore& StoreOf(TRootKey root, QString& keyPath) {
  // The prefix goes into the caller's own keyPath, so the lookup must use that string after this
  // call. Running one path through here twice would prefix it twice.
  switch (root) {
    case hkCurrentUser:
      return TUserStore::Root(tStoreRoot::srCurrentUser);
    case hkLocalMachine:
      break;
    case hkClassesRoot:
      keyPath.prepend(QStringLiteral("HKEY_CLASSES_ROOT\\"));
      break;
    case hkCurrentConfig:
      keyPath.prepend(QStringLiteral("HKEY_CURRENT_CONFIG\\"));
      break;
    case hkDynData:
      keyPath.prepend(QStringLiteral("HKEY_DYN_DATA\\"));
      break;
    case hkUsers:
      keyPath.prepend(QStringLiteral("HKEY_USERS\\"));
      break;
  }
  return TUserStore::Root(tStoreRoot::srLocalMachine);
}

// The registry's date-time form: the day number as an 8-byte little-endian double.
QByteArray DateTimeBytes(const QDateTime& value) {
  const double dayNumber = DateTimeToDayNumber(value);
  quint64 bits = 0;
  static_assert(sizeof bits == sizeof dayNumber);
  // Copies the bit pattern; a numeric conversion would drop the fraction, which is the time of
  // day. Day number 1.5 becomes the bytes 00 00 00 00 00 00 F8 3F.
  std::memcpy(&bits, &dayNumber, sizeof bits);
  QByteArray bytes(8, Qt::Uninitialized);
  qToLittleEndian(bits, bytes.data());
  return bytes;
}

// The registry's amount form: the count of ten-thousandths as 8 little-endian bytes.
QByteArray CurrencyBytes(Currency value) {
  QByteArray bytes(8, Qt::Uninitialized);
  // An amount of 12.34 is the count 123400, stored as 08 E2 01 00 00 00 00 00.
  qToLittleEndian(value.Raw(), bytes.data());
  return bytes;
}

// Tells whether the value fits the store's signed 64-bit integer. Booleans are left out, as
// StoreValueOf handles them itself; an unsigned value above the signed maximum is refused and ends
// up as text.
bool IsIntegerType(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return true;
    case QMetaType::ULongLong:
      return value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
    default:
      return false;
  }
}

// Gives a plain int where the number fits, so 2147483647 comes back as int and 2147483648 as
// qlonglong.
QVariant IntegerVariant(qint64 value) {
  if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
    return QVariant(int(value));
  return QVariant(qlonglong(value));
}

}  // namespace

// ---- TBrkUiteen ---------------------------------------------------------------

TBrkUiteen::TBrkUiteen(QObject* owner) : QObject(owner) {}

void TBrkUiteen::Uiteenbreken() {
  FStringList.clear();
  // A view into FBaseString, which must stay unchanged during the loop; only the kept parts are
  // copied.
  QStringView rest(FBaseString);
  for (;;) {
    // The empty separator needs its own test: it would be found at position 0 every time, rest
    // would never shrink and the loop would not end.
    const qsizetype at = FBreekString.isEmpty() ? -1 : rest.indexOf(FBreekString);
    const QStringView part = at < 0 ? rest : rest.left(at);
    if (!part.isEmpty() || FAllowEmptyString)
      FStringList.append(part.toString());
    // Without a further separator, part was the whole remainder, so the last part is already
    // handled. An empty base text thus gives one empty part when those are allowed, else none.
    if (at < 0)
      break;
    rest = rest.mid(at + FBreekString.size());
  }
}

// ---- TRegistryBewerken --------------------------------------------------------

struct TRegistryBewerken::rTarget {
  QString keyPath;
  QString name;
};

TRegistryBewerken::TRegistryBewerken(QObject* owner) : QObject(owner), FBrkUiteen(new TBrkUiteen(this)) {
  // Compose relies on these two settings: with empty parts dropped, a doubled or leading backslash
  // in a value path adds no nameless key level.
  FBrkUiteen->SetBreekString(QStringLiteral("\\"));
  FBrkUiteen->SetAllowEmptyString(false);
}

// Works out key path and value name; false means there is no key to work in. With program key
// "\Software\Brevanto", sub key "\Main" and value "Columns\Grid1\Width", the base becomes
// "Software\Brevanto\Main", the key path "\Software\Brevanto\Main\Columns\Grid1" and the name
// "Width". The two keys are joined without a separator, so one of them has to bring the backslash.
bool TRegistryBewerken::Compose(const QString& AValue, rTarget& target) {
  QString base = FProgramKey + FSubKey;
  if (base.isEmpty())
    return false;
  // One backslash is taken off either end, because the key path is put together below with its
  // own.
  if (base.endsWith(QLatin1Char('\\')))
    base.chop(1);
  if (base.size() > 1 && base.startsWith(QLatin1Char('\\')))
    base.remove(0, 1);

  FBrkUiteen->SetBaseString(AValue);
  FBrkUiteen->Uiteenbreken();
  const QStringList& parts = FBrkUiteen->StringList();
  QString valuePath;
  if (parts.size() >= 2) {
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
      valuePath += QLatin1Char('\\') + parts[i];
    target.name = parts.last();
  } else {
    target.name = AValue;
  }
  target.keyPath = QLatin1Char('\\') + base + valuePath;
  // Values always live in a key below the root.
  return !QStringView(target.keyPath).split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty();
}

namespace {

// A value as the store keeps it: integers and Booleans (1 or 0) as integers,
// a date-time in the registry's binary date-time form, an amount in its
// binary form, everything else as the variant's text.
rStoreValue StoreValueOf(const QVariant& data) {
  rStoreValue v;
  // The order of the tests picks the form: whatever no earlier branch claims is written as text,
  // so a type that needs a form of its own must be tested before the last branch.
  if (data.typeId() == QMetaType::Bool || IsIntegerType(data)) {
    v.type = tStoreValueType::svtInteger;
    v.integer = data.typeId() == QMetaType::Bool ? (data.toBool() ? 1 : 0) : data.toLongLong();
  } else if (data.typeId() == QMetaType::QDateTime || data.typeId() == QMetaType::QDate) {
    v.type = tStoreValueType::svtBinary;
    // A date without a time is stored as the start of that day, so both types share one binary
    // form.
    v.binary = DateTimeBytes(data.typeId() == QMetaType::QDate ? data.toDate().startOfDay() : data.toDateTime());
  } else if (data.typeId() == qMetaTypeId<Currency>()) {
    v.type = tStoreValueType::svtBinary;
    v.binary = CurrencyBytes(data.value<Currency>());
  } else {
    v.type = tStoreValueType::svtText;
    v.text = data.toString();
  }
  return v;
}

}  // namespace

void TRegistryBewerken::SetValue(const QString& AValue, const QVariant& AValueData) {
  SetValues({{AValue, AValueData}});
}

void TRegistryBewerken::SetValues(const QList<QPair<QString, QVariant>>& values) {
  // One batch per store: one lock, one read and one save for all of them.
  std::vector<std::pair<TUserStore*, TUserStoreBatch>> batches;
  for (const auto& [pad, data] : values) {
    rTarget target;
    if (!Compose(pad, target))
      continue;
    // Must come before WriteValue, as it may prefix target.keyPath.
    TUserStore* store = &StoreOf(FRootKey, target.keyPath);
    // A batch is made only when a value needs it, so an empty list, or one whose paths all fail in
    // Compose, writes nothing.
    auto it = std::find_if(batches.begin(), batches.end(), [store](const auto& b) { return b.first == store; });
    if (it == batches.end())
      it = batches.insert(batches.end(), {store, TUserStoreBatch()});
    it->second.WriteValue(target.keyPath, target.name, StoreValueOf(data));
  }
  for (auto& [store, batch] : batches) {
    // Lost per-user state is no reason to interrupt the user; leave a trace
    // for whoever looks into it.
    if (!store->Write(batch))
      qWarning("cannot store %d values: %s", batch.Count(), qPrintable(store->LastError()));
  }
}

QVariant TRegistryBewerken::Read(const QString& AValue, const QVariant* defaultValue) {
  rTarget target;
  if (!Compose(AValue, target))
    return {};
  TUserStore& store = StoreOf(FRootKey, target.keyPath);
  // Tested apart from the value, because a missing key must give an empty variant even when the
  // caller passed a default.
  if (!store.KeyExists(target.keyPath))
    return {};
  const rStoreValue value = store.Value(target.keyPath, target.name);
  switch (value.type) {
    case tStoreValueType::svtText:
      return value.text;
    case tStoreValueType::svtInteger:
      return IntegerVariant(value.integer);
    // Binary values, the form in which SetValue writes dates and amounts, end here too.
    default:
      return defaultValue ? *defaultValue : QVariant();
  }
}

QVariant TRegistryBewerken::GetValue(const QString& AValue) {
  return Read(AValue, nullptr);
}

QVariant TRegistryBewerken::GetValueDefault(const QString& AValue, const QVariant& AValueDataDefault) {
  return Read(AValue, &AValueDataDefault);
}

// ---- TRegistryIniFile ---------------------------------------------------------

TRegistryIniFile::TRegistryIniFile(QString baseKey, TRootKey root) : baseKey_(std::move(baseKey)), root_(root) {}

// Base key "\Software\Brevanto" and section "Main" give "\Software\Brevanto\Main".
QString TRegistryIniFile::KeyOf(const QString& section) const {
  return baseKey_ + QLatin1Char('\\') + section;
}

QString TRegistryIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) {
  QString key = KeyOf(section);
  // StoreOf runs before the arguments of Value are evaluated, so key already carries any root
  // prefix when it is passed. The other methods here depend on the same order.
  const rStoreValue value = StoreOf(root_, key).Value(key, ident);
  switch (value.type) {
    case tStoreValueType::svtText:
      return value.text;
    case tStoreValueType::svtInteger:
      return QString::number(value.integer);
    default:
      return defaultValue;
  }
}

qint64 TRegistryIniFile::ReadInteger(const QString& section, const QString& ident, qint64 defaultValue) {
  QString key = KeyOf(section);
  const rStoreValue value = StoreOf(root_, key).Value(key, ident);
  if (value.type == tStoreValueType::svtInteger)
    return value.integer;
  if (value.type == tStoreValueType::svtText) {
    bool ok = false;
    // The whole text must be a decimal number once outer blanks are gone: " 42 " gives 42, while
    // "4.5" or an empty text gives the default.
    const qint64 number = value.text.trimmed().toLongLong(&ok);
    return ok ? number : defaultValue;
  }
  return defaultValue;
}

bool TRegistryIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) {
  // The default travels as 1 or 0 and returns unchanged when nothing usable is stored; any stored
  // number other than 0 counts as true.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

bool TRegistryIniFile::WriteString(const QString& section, const QString& ident, const QString& value) {
  QString key = KeyOf(section);
  return StoreOf(root_, key).WriteText(key, ident, value);
}

bool TRegistryIniFile::WriteInteger(const QString& section, const QString& ident, qint64 value) {
  QString key = KeyOf(section);
  return StoreOf(root_, key).WriteInteger(key, ident, value);
}

bool TRegistryIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
  return WriteInteger(section, ident, value ? 1 : 0);
}

bool TRegistryIniFile::ValueExists(const QString& section, const QString& ident) {
  QString key = KeyOf(section);
  return StoreOf(root_, key).ValueExists(key, ident);
}

bool TRegistryIniFile::SectionExists(const QString& section) {
  QString key = KeyOf(section);
  return StoreOf(root_, key).KeyExists(key);
}

// Removes the single value ident, not the section's key.
bool TRegistryIniFile::DeleteKey(const QString& section, const QString& ident) {
  QString key = KeyOf(section);
  return StoreOf(root_, key).DeleteValue(key, ident);
}

TRegistryIniFile& ProgramRegistry() {
  // Made on the first call and shared by all later callers; the root is the constructor's default,
  // the current user.
  static TRegistryIniFile registry(QStringLiteral("\\Software\\Brevanto"));
  return registry;
}

}  // namespace brevanto
