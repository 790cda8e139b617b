#pragma once
// Per-user values under the program's key, and the string splitter that takes
// value paths apart.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brevanto {

// Splits a text at a separator of any length into a list of parts.
class TBrkUiteen : public QObject {
 public:
  explicit TBrkUiteen(QObject* owner = nullptr);

  QString BaseString() const { return FBaseString; }
  void SetBaseString(const QString& value) { FBaseString = value; }
  QString BreekString() const { return FBreekString; }
  void SetBreekString(const QString& value) { FBreekString = value; }
  bool AllowEmptyString() const { return FAllowEmptyString; }
  void SetAllowEmptyString(bool value) { FAllowEmptyString = value; }

  // The parts after the last split.
  const QStringList& StringList() const { return FStringList; }

  // Splits BaseString at every BreekString into StringList, keeping empty
  // parts only when AllowEmptyString is set. An empty separator never
  // matches, so the whole text is one part.
  void Uiteenbreken();

 private:
  QString FBaseString;
  QString FBreekString;
  bool FAllowEmptyString = false;
  QStringList FStringList;
};

// The root a registry key lives under. The current user's keys are kept in
// the user's own store; every other root in the machine-wide store.
enum TRootKey : unsigned char { hkClassesRoot, hkCurrentConfig, hkCurrentUser, hkDynData, hkLocalMachine, hkUsers };

// Reads and writes single values under a key composed of ProgramKey, SubKey
// and the value's own path, for per-user state such as splitter positions,
// recent administrations and timer intervals. The program shares one object:
// every caller sets the keys itself right before each call.
//
// Key paths and value names compare without regard to case. Nothing here
// raises or shows a message: a failed write is lost quietly (per-user state
// only), a failed read gives an empty variant or the default.
class TRegistryBewerken : public QObject {
 public:
  explicit TRegistryBewerken(QObject* owner = nullptr);

  QString ProgramKey() const { return FProgramKey; }
  void SetProgramKey(const QString& value) { FProgramKey = value; }
  QString SubKey() const { return FSubKey; }
  void SetSubKey(const QString& value) { FSubKey = value; }
  TRootKey RootKey() const { return FRootKey; }
  void SetRootKey(TRootKey value) { FRootKey = value; }
  // A result list for searches; nothing fills it yet.
  const QStringList& EntriesFound() const { return FEntriesFound; }

  // Writes one value. AValue may hold a path ("Columns\Grid1\Width"): all
  // parts but the last are keys below ProgramKey + SubKey, the last is the
  // value's name. Integers and Booleans (as 1 or 0) are written as integers,
  // a date-time in the registry's binary date-time form, everything else as
  // the variant's text.
  void SetValue(const QString& AValue, const QVariant& AValueData);
  // Writes several values (paths as for SetValue) with one save of the
  // store instead of one per value.
  void SetValues(const QList<QPair<QString, QVariant>>& values);

  // A text value as a string, an integer value as an integer; a value of
  // another type, a missing value or a missing key give an empty variant.
  QVariant GetValue(const QString& AValue);

  // As GetValue, but inside an existing key a missing or unreadable value
  // gives the default. When the key itself is missing the result is an empty
  // variant, not the default: callers test the result.
  QVariant GetValueDefault(const QString& AValue, const QVariant& AValueDataDefault);

 private:
  struct rTarget;
  bool Compose(const QString& AValue, rTarget& target);
  QVariant Read(const QString& AValue, const QVariant* defaultValue);

  QString FProgramKey;
  QString FSubKey;
  TRootKey FRootKey = hkCurrentUser;
  TBrkUiteen* FBrkUiteen;  // owned (child object)
  QStringList FEntriesFound;
};

// An ini file kept in the registry: sections are keys below one base key,
// idents are values. Reads accept a number stored as text and the other way
// round; a missing or unreadable value gives the default.
class TRegistryIniFile {
 public:
  explicit TRegistryIniFile(QString baseKey, TRootKey root = hkCurrentUser);

  QString FileName() const { return baseKey_; }

  QString ReadString(const QString& section, const QString& ident, const QString& defaultValue);
  qint64 ReadInteger(const QString& section, const QString& ident, qint64 defaultValue);
  bool ReadBool(const QString& section, const QString& ident, bool defaultValue);
  // Writes report whether the value was stored.
  bool WriteString(const QString& section, const QString& ident, const QString& value);
  bool WriteInteger(const QString& section, const QString& ident, qint64 value);
  bool WriteBool(const QString& section, const QString& ident, bool value);  // 1 or 0
  bool ValueExists(const QString& section, const QString& ident);
  bool SectionExists(const QString& section);
  bool DeleteKey(const QString& section, const QString& ident);

 private:
  QString KeyOf(const QString& section) const;

  QString baseKey_;
  TRootKey root_;
};

// The program's per-user ini under "\Software\Brevanto" (current user): the
// data module keeps remembered filter values in it (section "Main").
TRegistryIniFile& ProgramRegistry();

}  // namespace brevanto
