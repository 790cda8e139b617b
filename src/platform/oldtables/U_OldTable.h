#pragma once
// Reading the table files of the program's years before 2013: a data file
// (".DB") with its header, field list and chained data blocks, and for tables
// with memo, BLOb, OLE or graphic fields the ".MB" file that holds their
// values.
//
// These files come from outside (an old administration folder, a customer's
// copy), so nothing in them is trusted: every offset, length and count is
// checked against the file before it is used, and a file that does not hold
// together is refused with an error naming it, never read past its end.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace brevanto {

// The kinds of field an old table holds; the number is the type code in the
// file's field list.
enum class tOldFieldKind : quint8 {
  ofAlpha = 0x01,          // QString (code-page text)
  ofDate = 0x02,           // QDate
  ofShort = 0x03,          // int (16 bits)
  ofLong = 0x04,           // int (32 bits)
  ofCurrency = 0x05,       // double
  ofNumber = 0x06,         // double
  ofLogical = 0x09,        // bool
  ofMemo = 0x0C,           // QString (code-page text, from the ".MB")
  ofBlob = 0x0D,           // QByteArray (from the ".MB")
  ofFormattedMemo = 0x0E,  // QByteArray: the writer's own formatted stream, as stored
  ofOle = 0x0F,            // QByteArray (from the ".MB")
  ofGraphic = 0x10,        // QByteArray: the picture's own file bytes (see below)
  ofTime = 0x14,           // QTime
  ofTimestamp = 0x15,      // QDateTime: the stored wall-clock time, spec UTC so no zone rule moves it
  ofAutoIncrement = 0x16,  // int (32 bits)
  ofBcd = 0x17,            // QString: the exact decimal ("-12.50"), as no double holds 32 digits
  ofBytes = 0x18,          // QByteArray
};

struct rOldField {
  QString name;
  tOldFieldKind kind = tOldFieldKind::ofAlpha;
  int size = 0;      // bytes the field takes in a record
  int decimals = 0;  // decimals of a BCD field
};

// Why a file was refused.
enum class tOldTableError {
  oteNone,
  oteUnreadable,       // the file cannot be opened or read
  oteNotATable,        // the ".DB" is no table of this format
  oteDamaged,          // the header, its counts or a data block do not agree with the file
  oteProtected,        // the table is password-protected
  oteUnknownCodePage,  // the header names a code page this system cannot decode
  oteBlobFileMissing,  // a table with memo/BLOb fields without its ".MB"
  oteBlobFileDamaged,  // the ".MB" does not hold a value the table points at
};

class TOldTable {
 public:
  TOldTable();
  ~TOldTable();
  TOldTable(const TOldTable&) = delete;
  TOldTable& operator=(const TOldTable&) = delete;

  // Opens a ".DB" file and, when the table has fields stored in a ".MB", that
  // file beside it (same base name; the extension's case does not matter).
  // Checks the header, the field list, the code page and the whole chain of
  // data blocks against the file and the header's counts; false (see Error())
  // when anything does not hold.
  bool Open(const QString& dbFileName);

  tOldTableError ErrorKind() const;
  // An English description for the log, naming the file concerned.
  QString Error() const;
  // The file the error is about (the ".DB" or its ".MB").
  QString ErrorFile() const;

  const QList<rOldField>& Fields() const;
  int FieldIndex(const QString& name) const;  // without regard to case; -1 when absent
  qint64 RecordCount() const;
  int CodePage() const;
  // The value the table's autoincrement field would hand out next.
  qint64 NextAutoIncrement() const;
  bool HasBlobFile() const;

  // Every record in the table's block order. The values follow Fields(); an
  // empty field is a null QVariant. The callback returns false to stop
  // (ReadRecords then returns true). False when a record refers to data that
  // is not there (Error() says which file).
  using TRecordCallback = std::function<bool(const QVariantList& values)>;
  bool ReadRecords(const TRecordCallback& onRecord);

  // The picture's own file bytes of a stored graphic value, as Qt's image
  // readers take them: a stored bitmap without its file header gets one, a
  // value behind the writer's own 8-byte prefix loses it. Anything else is
  // handed back unchanged.
  static QByteArray PictureBytes(const QByteArray& stored);

 private:
  struct rImpl;
  std::unique_ptr<rImpl> d_;
};

}  // namespace brevanto
