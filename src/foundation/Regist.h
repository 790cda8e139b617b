#pragma once
// Per-user values under the program's key, and the string splitter that takes
// value paths apart.

#include <QObject>
#include <QString>
#include <QStringList>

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

}  // namespace brevanto
