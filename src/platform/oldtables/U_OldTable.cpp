/*
 * Reads a legacy database table: the data file itself and the ".MB" file beside it that holds long
 * values. Open starts from an empty state, then reads the header and field list, follows the chain
 * of data blocks and finds the memo file if a field needs one, in that order, as the later steps
 * use what the header gave. ReadRecords then walks the checked chain, decodes each record field by
 * field and hands the row to a callback. An empty field becomes an invalid QVariant. A failure is
 * recorded with its kind, file and text, and later reads stop on it.
 */
#include "platform/oldtables/U_OldTable.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTime>

#include <iconv.h>
#include <cerrno>
#include <cstring>

namespace brevanto {
namespace {

// The fixed part of a data file's header.
constexpr qint64 kHeaderFixed = 0x58;
// Tables of the 4.0 format and later carry an extension with the code page.
constexpr qint64 kHeaderExtended = 0x78;
constexpr int kFirstExtendedVersion = 5;
constexpr int kLongTableNameVersion = 12;
constexpr int kDefaultCodePage = 437;  // the files before the extension were written in DOS's own
constexpr qint64 kBlockHeader = 6;     // next block, previous block, offset of the last record

// The ".MB" file: 4096-byte blocks, each starting with its type.
constexpr qint64 kBlobBlock = 4096;
constexpr quint8 kBlobHeaderBlock = 0;
constexpr quint8 kBlobSingleBlock = 2;
constexpr quint8 kBlobSubBlock = 3;
constexpr qint64 kBlobSingleHeader = 9;  // type, block count, length, modification number
constexpr qint64 kBlobSubTable = 12;     // where a suballocated block's 64 five-byte entries begin
constexpr int kBlobSubEntries = 64;
constexpr qint64 kBlobPointer = 10;  // offset, length, modification number at a blob field's end

// Header numbers are little-endian. Putting them together byte by byte works at odd addresses and
// on a host of either byte order: 34 12 gives 0x1234.
quint16 U16(const uchar* p) {
  return quint16(p[0] | (p[1] << 8));
}
// Each byte is widened before the shift, since a top byte of 0x80 or more would not fit in a
// signed int after << 24.
quint32 U32(const uchar* p) {
  return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Numbers are stored big-endian with the sign bit flipped, so that the bytes
// sort as the values do; all zero bytes mean an empty field.
bool AllZero(const uchar* p, int n) {
  for (int i = 0; i < n; ++i) {
    if (p[i] != 0) {
      return false;
    }
  }
  return true;
}

quint64 BigEndian(const uchar* p, int n) {
  quint64 v = 0;
  for (int i = 0; i < n; ++i) {
    v = (v << 8) | p[i];
  }
  return v;
}

// Flipping the top bit back gives the value: 80 00 00 05 is 5 and 7F FF FF FF is -1. Four zero
// bytes would come out as the lowest integer, so callers test AllZero first.
qint32 Integer32(const uchar* p) {
  return static_cast<qint32>(quint32(BigEndian(p, 4)) ^ 0x80000000u);
}
qint16 Integer16(const uchar* p) {
  return static_cast<qint16>(quint16(BigEndian(p, 2)) ^ 0x8000u);
}

double Double(const uchar* p) {
  // 1.0 is stored as BF F0 followed by zeros, and -1.0 as 40 0F followed by FF bytes; both lead
  // back to the usual IEEE bits here.
  quint64 bits = BigEndian(p, 8);
  // A positive value has its sign bit set; a negative one is stored with
  // every bit inverted.
  bits = (bits & 0x8000000000000000ull) ? (bits & 0x7FFFFFFFFFFFFFFFull) : ~bits;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Day 1 is 1 January of year 1 in the proleptic Gregorian calendar.
constexpr qint64 kJulianDayOfDayZero = 1721425;
constexpr qint64 kMsPerDay = 86400000;

struct rFieldShape {
  tOldFieldKind kind;
  int fixedSize;  // 0: the size comes from the field list
};

// Leaves shape unset for an unknown code, so it may be read only after true. A size of 0 tells
// ReadHeader to take the field list's size byte.
bool ShapeOf(quint8 code, rFieldShape& shape) {
  switch (code) {
    case 0x01:
      shape = {tOldFieldKind::ofAlpha, 0};
      return true;
    case 0x02:
      shape = {tOldFieldKind::ofDate, 4};
      return true;
    case 0x03:
      shape = {tOldFieldKind::ofShort, 2};
      return true;
    case 0x04:
      shape = {tOldFieldKind::ofLong, 4};
      return true;
    case 0x05:
      shape = {tOldFieldKind::ofCurrency, 8};
      return true;
    case 0x06:
      shape = {tOldFieldKind::ofNumber, 8};
      return true;
    case 0x09:
      shape = {tOldFieldKind::ofLogical, 1};
      return true;
    case 0x0C:
      shape = {tOldFieldKind::ofMemo, 0};
      return true;
    case 0x0D:
      shape = {tOldFieldKind::ofBlob, 0};
      return true;
    case 0x0E:
      shape = {tOldFieldKind::ofFormattedMemo, 0};
      return true;
    case 0x0F:
      shape = {tOldFieldKind::ofOle, 0};
      return true;
    case 0x10:
      shape = {tOldFieldKind::ofGraphic, 0};
      return true;
    case 0x14:
      shape = {tOldFieldKind::ofTime, 4};
      return true;
    case 0x15:
      shape = {tOldFieldKind::ofTimestamp, 8};
      return true;
    case 0x16:
      shape = {tOldFieldKind::ofAutoIncrement, 4};
      return true;
    case 0x17:
      shape = {tOldFieldKind::ofBcd, 17};
      return true;
    case 0x18:
      shape = {tOldFieldKind::ofBytes, 0};
      return true;
    default:
      return false;
  }
}

bool IsBlobKind(tOldFieldKind kind) {
  return kind == tOldFieldKind::ofMemo || kind == tOldFieldKind::ofBlob || kind == tOldFieldKind::ofFormattedMemo ||
         kind == tOldFieldKind::ofOle || kind == tOldFieldKind::ofGraphic;
}

// A whole file, mapped when it can be, read otherwise.
class TFileBytes {
 public:
  // Succeeds on an empty file too, with data_ still null, so Holds has to be asked before At. A
  // read that comes back short fails here rather than leaving size_ larger than the data.
  bool Open(const QString& name) {
    file_.setFileName(name);
    if (!file_.open(QIODevice::ReadOnly)) {
      return false;
    }
    size_ = file_.size();
    if (size_ > 0) {
      data_ = file_.map(0, size_);
      if (!data_) {
        copy_ = file_.readAll();
        if (copy_.size() != size_) {
          return false;
        }
        data_ = reinterpret_cast<uchar*>(copy_.data());
      }
    }
    return true;
  }
  const uchar* At(qint64 offset) const { return data_ + offset; }
  qint64 Size() const { return size_; }
  // Whether [offset, offset + length) lies inside the file.
  bool Holds(qint64 offset, qint64 length) const {
    // Subtracting instead of adding offset and length avoids overflow. In a file of 100 bytes,
    // offset 90 holds a length of 10 but not 11.
    return offset >= 0 && length >= 0 && offset <= size_ && length <= size_ - offset;
  }
  QString Name() const { return file_.fileName(); }

 private:
  QFile file_;
  QByteArray copy_;
  uchar* data_ = nullptr;
  qint64 size_ = 0;
};

// Decodes a code page's bytes by the C library's iconv.
class TCodePage {
 public:
  ~TCodePage() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) {
      iconv_close(cd_);
    }
  }
  // May be called once per object, as a second call would lose the first descriptor unclosed.
  // False means that iconv does not know a page of that number.
  bool Open(int codePage) {
    cd_ = iconv_open("UTF-8", QByteArray("CP" + QByteArray::number(codePage)).constData());
    return cd_ != reinterpret_cast<iconv_t>(-1);
  }
  QString Decode(const char* bytes, qsizetype length) {
    bool ascii = true;
    for (qsizetype i = 0; i < length && ascii; ++i) {
      ascii = static_cast<uchar>(bytes[i]) < 0x80;
    }
    if (ascii) {
      return QString::fromLatin1(bytes, length);
    }
    // Puts the shared descriptor back in its initial state, so that nothing carries over from the
    // text before.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    buffer_.resize(length * 4 + 8);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = static_cast<size_t>(length);
    char* out = buffer_.data();
    size_t outLeft = static_cast<size_t>(buffer_.size());
    while (inLeft > 0) {
      // On a failure iconv has already moved the pointers and counts up to the offending byte, so
      // the loop can replace that byte and go on from the next.
      if (iconv(cd_, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) {
        break;
      }
      if (errno == E2BIG) {
        break;  // cannot happen with four bytes per byte; stop rather than loop
      }
      // A byte the code page does not define: the replacement character.
      ++in;
      --inLeft;
      if (outLeft >= 3) {
        *out++ = '\xEF';
        *out++ = '\xBF';
        *out++ = '\xBD';
        outLeft -= 3;
      }
    }
    return QString::fromUtf8(buffer_.constData(), out - buffer_.constData());
  }

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
  QByteArray buffer_;
};

// A short text ends at a zero byte, but one that fills the field has none, so the scan also stops
// at size.
QString CheckedText(TCodePage& codePage, const uchar* p, int size) {
  int length = 0;
  while (length < size && p[length] != 0) {
    ++length;
  }
  return codePage.Decode(reinterpret_cast<const char*>(p), length);
}

// The exact decimal of a BCD value: a sign bit, then 32 digits of which the
// last `decimals` follow the point; a negative value has every digit inverted.
QString BcdText(const uchar* p, int decimals) {
  // Only the top bit of the first byte is used. Digit i lies in byte 1 + i / 2, the even ones in
  // the high half; in a negative value a stored 0xC stands for 3.
  const bool positive = (p[0] & 0x80) != 0;
  QString digits;
  digits.reserve(32);
  for (int i = 0; i < 32; ++i) {
    const uchar byte = p[1 + i / 2];
    int nibble = (i % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
    if (!positive) {
      nibble = 0x0F - nibble;
    }
    if (nibble > 9) {
      // An empty string means no number; Decode reports it as damage. A valid value has at least
      // the digit 0, so the two cannot be confused.
      return QString();
    }
    digits += QChar(u'0' + nibble);
  }
  // With 2 decimals, digits ending in 0012340 split into a whole part ending in 123 and the
  // fraction 40, giving 123.4 once the zeros are trimmed.
  QString whole = digits.left(32 - decimals);
  QString fraction = digits.mid(32 - decimals);
  while (whole.size() > 1 && whole.front() == u'0') {
    whole.remove(0, 1);
  }
  if (whole.isEmpty()) {
    whole = QStringLiteral("0");
  }
  while (!fraction.isEmpty() && fraction.back() == u'0') {
    fraction.chop(1);
  }
  QString text = fraction.isEmpty() ? whole : whole + u'.' + fraction;
  // A negative zero is written without its sign.
  if (!positive && text != u"0") {
    text.prepend(u'-');
  }
  return text;
}

bool HasImageSignature(const QByteArray& b, qsizetype at) {
  // Past the end mid gives an empty array, which matches nothing. The two TIFF marks contain a
  // zero byte and so need their length stated.
  const QByteArray rest = b.mid(at, 8);
  return rest.startsWith("BM") || rest.startsWith("\xFF\xD8\xFF") || rest.startsWith("\x89PNG") ||
         rest.startsWith("GIF8") || rest.startsWith(QByteArray("II*\0", 4)) || rest.startsWith(QByteArray("MM\0*", 4));
}

}  // namespace

// State of one opened table. Fields and offsets run in parallel, and errorKind stays oteNone until
// something fails. Open replaces the whole object, so nothing is left from an earlier table.
struct TOldTable::rImpl {
  TFileBytes db;
  TFileBytes mb;
  bool hasMb = false;
  TCodePage codePage;
  QList<rOldField> fields;
  QList<int> offsets;  // of each field in a record
  qint64 recordSize = 0;
  qint64 headerSize = 0;
  qint64 blockSize = 0;
  qint64 records = 0;
  int codePageNumber = 0;
  qint64 nextAutoInc = 0;
  QList<quint16> chain;  // the data blocks, in the table's order
  tOldTableError errorKind = tOldTableError::oteNone;
  QString error;
  QString errorFile;

  bool Fail(tOldTableError kind, const QString& file, const QString& why) {
    errorKind = kind;
    errorFile = QDir::toNativeSeparators(file);
    error = QStringLiteral("%1: %2").arg(errorFile, why);
    return false;
  }
  bool FailDb(tOldTableError kind, const QString& why) { return Fail(kind, db.Name(), why); }
  bool FailMb(const QString& why) { return Fail(tOldTableError::oteBlobFileDamaged, mb.Name(), why); }

  bool ReadHeader();
  bool ReadFieldNames(qint64 at);
  bool WalkBlocks();
  bool OpenBlobFile();
  bool BlobValue(const uchar* field, int size, QByteArray& value, bool& isNull);
  bool Decode(const rOldField& field, const uchar* p, QVariant& value);
};

bool TOldTable::rImpl::ReadHeader() {
  if (!db.Holds(0, kHeaderFixed)) {
    return FailDb(db.Size() == 0 ? tOldTableError::oteNotATable : tOldTableError::oteDamaged,
                  QStringLiteral("the file is shorter than a table header"));
  }
  const uchar* h = db.At(0);
  recordSize = U16(h + 0x00);
  headerSize = U16(h + 0x02);
  const int fileType = h[0x04];
  const int blockKb = h[0x05];
  records = U32(h + 0x06);
  const int fieldCount = U16(h + 0x21);
  const int version = h[0x39];
  // A data file is an indexed or an unindexed table; the index files share
  // the header but hold no records.
  if ((fileType != 0 && fileType != 2) || version < 3 || version > 12 || fieldCount == 0 || fieldCount > 255 ||
      recordSize == 0 ||
      (blockKb != 1 && blockKb != 2 && blockKb != 3 && blockKb != 4 && blockKb != 8 && blockKb != 16 &&
       blockKb != 32)) {
    return FailDb(tOldTableError::oteNotATable, QStringLiteral("the file is no table"));
  }
  blockSize = qint64(blockKb) * 1024;
  // From here on, an offset below headerSize is known to lie in the file, which ReadFieldNames
  // relies on.
  if (headerSize < kHeaderFixed || !db.Holds(0, headerSize)) {
    return FailDb(tOldTableError::oteDamaged, QStringLiteral("the header runs past the end of the file"));
  }
  const bool extended = version >= kFirstExtendedVersion;
  // The key at 0x5C and the code page at 0x6A lie beyond the fixed 0x58 bytes, so this must come
  // before they are read.
  if (extended && headerSize < kHeaderExtended) {
    return FailDb(tOldTableError::oteDamaged, QStringLiteral("the header is too short for its version"));
  }
  // The password's key: at 0x25 in the oldest tables; later ones keep a
  // fixed mark there and the key in the extension.
  if (extended ? U32(h + 0x5C) != 0 : U32(h + 0x25) != 0) {
    return FailDb(tOldTableError::oteProtected, QStringLiteral("the table is password-protected"));
  }
  nextAutoInc = U32(h + 0x49);
  qint64 at = extended ? kHeaderExtended : kHeaderFixed;
  codePageNumber = extended ? U16(h + 0x6A) : kDefaultCodePage;
  if (codePageNumber == 0 || !codePage.Open(codePageNumber)) {
    return FailDb(tOldTableError::oteUnknownCodePage, QStringLiteral("unknown code page %1").arg(codePageNumber));
  }

  // The field list: a type code and a size per field.
  if (!db.Holds(at, qint64(fieldCount) * 2) || at + qint64(fieldCount) * 2 > headerSize) {
    return FailDb(tOldTableError::oteDamaged, QStringLiteral("the field list runs past the header"));
  }
  qint64 offset = 0;
  for (int i = 0; i < fieldCount; ++i) {
    const quint8 code = db.At(at)[2 * i];
    const int size = db.At(at)[2 * i + 1];
    rFieldShape shape;
    if (!ShapeOf(code, shape)) {
      return FailDb(tOldTableError::oteNotATable,
                    QStringLiteral("field %1 has unknown type code %2").arg(i + 1).arg(code));
    }
    rOldField field;
    field.kind = shape.kind;
    if (shape.kind == tOldFieldKind::ofBcd) {
      // The list gives a BCD field's decimals; its bytes are fixed.
      if (size > 32) {
        return FailDb(tOldTableError::oteDamaged, QStringLiteral("field %1 has %2 decimals").arg(i + 1).arg(size));
      }
      field.decimals = size;
      field.size = shape.fixedSize;
    } else if (shape.fixedSize != 0) {
      if (size != shape.fixedSize) {
        return FailDb(tOldTableError::oteDamaged, QStringLiteral("field %1 has a wrong size").arg(i + 1));
      }
      field.size = size;
    } else {
      // BlobValue reads the last 10 bytes of the field as its pointer, so a smaller blob field
      // cannot be accepted; exactly 10 leaves an empty leader.
      if (size == 0 || (IsBlobKind(shape.kind) && size < kBlobPointer)) {
        return FailDb(tOldTableError::oteDamaged, QStringLiteral("field %1 has a wrong size").arg(i + 1));
      }
      field.size = size;
    }
    // Sizes 20, 4 and 8 give the offsets 0, 20 and 24, and the total of 32 must equal recordSize.
    // Decode relies on that to stay inside a record.
    offsets.append(int(offset));
    offset += field.size;
    fields.append(field);
  }
  if (offset != recordSize) {
    return FailDb(tOldTableError::oteDamaged, QStringLiteral("the fields do not fill the record size"));
  }
  // Guarantees room for at least one record per block, which WalkBlocks counts with.
  if (blockSize - kBlockHeader < recordSize) {
    return FailDb(tOldTableError::oteDamaged, QStringLiteral("a record does not fit in a data block"));
  }
  at += qint64(fieldCount) * 2;
  // Then a pointer to the table name, a pointer per field name, the table
  // name itself and the field names.
  at += 4 + qint64(fieldCount) * 4;
  // Version 7 with 3 fields: 120 for the header, 6 for the list, 16 for the pointers and 79 for
  // the table name put the first field name at 221.
  at += version >= kLongTableNameVersion ? 261 : 79;
  return ReadFieldNames(at);
}

bool TOldTable::rImpl::ReadFieldNames(qint64 at) {
  for (rOldField& field : fields) {
    qint64 end = at;
    while (end < headerSize && *db.At(end) != 0) {
      ++end;
    }
    // Also fails when at itself starts beyond the header, as the loop then does not run.
    if (end >= headerSize) {
      return FailDb(tOldTableError::oteDamaged, QStringLiteral("the field names run past the header"));
    }
    field.name = codePage.Decode(reinterpret_cast<const char*>(db.At(at)), end - at);
    at = end + 1;
  }
  return true;
}

// Follows the chain from the first block, checking each block before its number is stored, and
// compares the totals with the header. Block numbers count from 1, and 0 as next block ends the
// chain.
bool TOldTable::rImpl::WalkBlocks() {
  const uchar* h = db.At(0);
  const qint64 fileBlocks = U16(h + 0x0C);
  const quint16 first = U16(h + 0x0E);
  const quint16 last = U16(h + 0x10);
  // With this, a block number from 1 up to fileBlocks lies wholly inside the file.
  if (!db.Holds(headerSize, fileBlocks * blockSize)) {
    return FailDb(tOldTableError::oteDamaged,
                  QStringLiteral("the header counts %1 data blocks the file does not hold").arg(fileBlocks));
  }
  const qint64 perBlock = (blockSize - kBlockHeader) / recordSize;
  QSet<quint16> seen;
  qint64 counted = 0;
  quint16 previous = 0;
  for (quint16 block = first; block != 0;) {
    if (block > fileBlocks || seen.contains(block)) {
      return FailDb(tOldTableError::oteDamaged,
                    QStringLiteral("the chain of data blocks is broken at block %1").arg(block));
    }
    seen.insert(block);
    const uchar* b = db.At(headerSize + (qint64(block) - 1) * blockSize);
    // The offset counts from behind the block header and is signed, negative meaning an empty
    // block. With records of 100 bytes, 300 means 4 records.
    const qint16 lastOffset = static_cast<qint16>(U16(b + 4));
    qint64 inBlock = 0;
    if (lastOffset >= 0) {
      // ReadRecords computes the same count again without testing it, so a wrong offset has to be
      // stopped here.
      if (lastOffset % recordSize != 0 || lastOffset / recordSize + 1 > perBlock) {
        return FailDb(tOldTableError::oteDamaged, QStringLiteral("data block %1 is damaged").arg(block));
      }
      inBlock = lastOffset / recordSize + 1;
    }
    counted += inBlock;
    chain.append(block);
    previous = block;
    block = U16(b);
  }
  if (counted != records) {
    return FailDb(tOldTableError::oteDamaged,
                  QStringLiteral("the header counts %1 records, the data blocks hold %2").arg(records).arg(counted));
  }
  // An empty table may have no chain at all; then previous is still 0 and the header's last block
  // is not compared.
  if (previous != last && !(previous == 0 && records == 0)) {
    return FailDb(tOldTableError::oteDamaged, QStringLiteral("the last data block is not the one the header names"));
  }
  return true;
}

bool TOldTable::rImpl::OpenBlobFile() {
  bool needed = false;
  for (const rOldField& field : fields) {
    needed = needed || IsBlobKind(field.kind);
  }
  if (!needed) {
    return true;
  }
  const QFileInfo info(db.Name());
  const QString base = info.completeBaseName();
  QString found;
  // The directory is searched because the name may differ in case, such as "items.mb" beside
  // "ITEMS.DB". An exact match ends the search; otherwise the last one found is used.
  const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden);
  for (const QString& entry : entries) {
    if (entry.compare(base + QStringLiteral(".MB"), Qt::CaseInsensitive) == 0) {
      found = info.dir().filePath(entry);
      if (entry == base + QStringLiteral(".MB")) {
        break;
      }
    }
  }
  if (found.isEmpty()) {
    return Fail(tOldTableError::oteBlobFileMissing, info.dir().filePath(base + QStringLiteral(".MB")),
                QStringLiteral("the memo file of the table is missing"));
  }
  if (!mb.Open(found)) {
    return Fail(tOldTableError::oteUnreadable, found, QStringLiteral("the memo file cannot be read"));
  }
  if (!mb.Holds(0, kBlobBlock) || *mb.At(0) != kBlobHeaderBlock) {
    return FailMb(QStringLiteral("the memo file has no valid header"));
  }
  hasMb = true;
  return true;
}

// A memo, BLOb, OLE or graphic field: a leader holding the value's first
// bytes, then where the value lies in the ".MB" and its length.
bool TOldTable::rImpl::BlobValue(const uchar* field, int size, QByteArray& value, bool& isNull) {
  // A field of 20 bytes has a leader of 10, the pointer at 10 and the length at 14; the
  // modification number at 18 is not read.
  const int leader = size - int(kBlobPointer);
  const quint32 pointer = U32(field + leader);
  const qint64 length = U32(field + leader + 4);
  isNull = length == 0;
  if (isNull) {
    return true;
  }
  if (pointer == 0) {
    // A value small enough to live in the leader alone.
    if (length > leader) {
      return FailDb(tOldTableError::oteDamaged, QStringLiteral("a memo value points nowhere"));
    }
    value = QByteArray(reinterpret_cast<const char*>(field), length);
    return true;
  }
  if (!hasMb) {
    return FailDb(tOldTableError::oteBlobFileMissing, QStringLiteral("a value lies in a missing memo file"));
  }
  // The low byte picks the entry and the rest is the block's offset: 0x3005 means entry 5 of the
  // block at 0x3000. Block 0 is the file's header and cannot hold values.
  const qint64 block = pointer & 0xFFFFFF00u;
  const int index = pointer & 0xFF;
  if (block % kBlobBlock != 0 || !mb.Holds(block, kBlobBlock) || block == 0) {
    return FailMb(QStringLiteral("a value lies outside the memo file"));
  }
  const uchar* b = mb.At(block);
  if (index == 0xFF) {
    // A block (or run of blocks) of its own.
    const qint64 blocks = U16(b + 1);
    const qint64 stored = U32(b + 3);
    // The length is kept both in the record and in the block, and the two must agree. The block
    // count must cover the 9-byte header as well: 5000 bytes need 5009, so 2 blocks.
    if (b[0] != kBlobSingleBlock || stored != length || blocks == 0 ||
        kBlobSingleHeader + length > blocks * kBlobBlock || !mb.Holds(block + kBlobSingleHeader, length)) {
      return FailMb(QStringLiteral("a value in the memo file is damaged"));
    }
    value = QByteArray(reinterpret_cast<const char*>(b + kBlobSingleHeader), length);
    return true;
  }
  // One of up to 64 small values sharing a block.
  if (b[0] != kBlobSubBlock || index >= kBlobSubEntries) {
    return FailMb(QStringLiteral("a value in the memo file is damaged"));
  }
  // Entry 5 lies at 12 + 5 * 5 = 37. Its first byte gives the start and its second the room, in
  // units of 16 bytes: 21 and 3 mean offset 336 and up to 48 bytes.
  const uchar* entry = b + kBlobSubTable + qint64(index) * 5;
  const qint64 start = qint64(entry[0]) * 16;
  const qint64 units = entry[1];
  // Values begin behind the entry table, which ends at 332, so 21 is the lowest start allowed.
  if (start < kBlobSubTable + kBlobSubEntries * 5 || length > units * 16 || start + length > kBlobBlock) {
    return FailMb(QStringLiteral("a value in the memo file is damaged"));
  }
  value = QByteArray(reinterpret_cast<const char*>(b + start), length);
  return true;
}

// Leaves value as it is for an empty field, so the caller's fresh QVariant stays null. False means
// damage, already recorded; a date or time out of range only becomes null.
bool TOldTable::rImpl::Decode(const rOldField& field, const uchar* p, QVariant& value) {
  switch (field.kind) {
    case tOldFieldKind::ofAlpha:
      if (p[0] != 0) {
        value = CheckedText(codePage, p, field.size);
      }
      return true;
    case tOldFieldKind::ofDate:
      // 80 00 00 01 is day 1, Julian day 1721426.
      if (!AllZero(p, 4)) {
        const QDate date = QDate::fromJulianDay(qint64(Integer32(p)) + kJulianDayOfDayZero);
        value = date.isValid() ? QVariant(date) : QVariant();
      }
      return true;
    case tOldFieldKind::ofShort:
      if (!AllZero(p, 2)) {
        value = int(Integer16(p));
      }
      return true;
    case tOldFieldKind::ofLong:
    case tOldFieldKind::ofAutoIncrement:
      if (!AllZero(p, 4)) {
        value = int(Integer32(p));
      }
      return true;
    case tOldFieldKind::ofCurrency:
    case tOldFieldKind::ofNumber:
      if (!AllZero(p, 8)) {
        value = Double(p);
      }
      return true;
    case tOldFieldKind::ofLogical:
      // 0 is empty, 0x80 is false and 0x81 is true.
      if (p[0] != 0) {
        value = (p[0] & 0x7F) != 0;
      }
      return true;
    case tOldFieldKind::ofTime:
      if (!AllZero(p, 4)) {
        const qint32 ms = Integer32(p);
        if (ms >= 0 && ms < kMsPerDay) {
          value = QTime::fromMSecsSinceStartOfDay(ms);
        }
      }
      return true;
    case tOldFieldKind::ofTimestamp:
      if (!AllZero(p, 8)) {
        const double ms = Double(p);
        // The bounds also reject NaN and keep the cast and the day count in range. 90000000 ms
        // gives day 1 and 3600000 ms, so 01:00.
        if (ms >= 0 && ms < 1e15) {
          const qint64 whole = static_cast<qint64>(ms);
          const QDate date = QDate::fromJulianDay(whole / kMsPerDay + kJulianDayOfDayZero);
          const QTime time = QTime::fromMSecsSinceStartOfDay(int(whole % kMsPerDay));
          value = QDateTime(date, time, Qt::UTC);
        }
      }
      return true;
    case tOldFieldKind::ofBcd:
      if (!AllZero(p, 17)) {
        const QString text = BcdText(p, field.decimals);
        if (text.isEmpty()) {
          return FailDb(tOldTableError::oteDamaged, QStringLiteral("field %1 holds no number").arg(field.name));
        }
        value = text;
      }
      return true;
    case tOldFieldKind::ofBytes:
      if (!AllZero(p, field.size)) {
        value = QByteArray(reinterpret_cast<const char*>(p), field.size);
      }
      return true;
    case tOldFieldKind::ofMemo:
    case tOldFieldKind::ofBlob:
    case tOldFieldKind::ofFormattedMemo:
    case tOldFieldKind::ofOle:
    case tOldFieldKind::ofGraphic: {
      QByteArray bytes;
      bool isNull = true;
      if (!BlobValue(p, field.size, bytes, isNull)) {
        return false;
      }
      if (isNull) {
        return true;
      }
      if (field.kind == tOldFieldKind::ofMemo) {
        value = codePage.Decode(bytes.constData(), bytes.size());
      } else if (field.kind == tOldFieldKind::ofGraphic) {
        value = TOldTable::PictureBytes(bytes);
      } else {
        value = bytes;
      }
      return true;
    }
  }
  return true;
}

TOldTable::TOldTable() : d_(std::make_unique<rImpl>()) {}
TOldTable::~TOldTable() = default;

bool TOldTable::Open(const QString& dbFileName) {
  // Drops the earlier table with its files and error, so references from Fields() end here.
  d_ = std::make_unique<rImpl>();
  if (!d_->db.Open(dbFileName)) {
    return d_->Fail(tOldTableError::oteUnreadable, dbFileName, QStringLiteral("the file cannot be read"));
  }
  return d_->ReadHeader() && d_->WalkBlocks() && d_->OpenBlobFile();
}

tOldTableError TOldTable::ErrorKind() const {
  return d_->errorKind;
}
QString TOldTable::Error() const {
  return d_->error;
}
QString TOldTable::ErrorFile() const {
  return d_->errorFile;
}
const QList<rOldField>& TOldTable::Fields() const {
  return d_->fields;
}
qint64 TOldTable::RecordCount() const {
  return d_->records;
}
int TOldTable::CodePage() const {
  return d_->codePageNumber;
}
qint64 TOldTable::NextAutoIncrement() const {
  return d_->nextAutoInc;
}
bool TOldTable::HasBlobFile() const {
  return d_->hasMb;
}

int TOldTable::FieldIndex(const QString& name) const {
  for (int i = 0; i < d_->fields.size(); ++i) {
    if (d_->fields[i].name.compare(name, Qt::CaseInsensitive) == 0) {
      return i;
    }
  }
  return -1;
}

bool TOldTable::ReadRecords(const TRecordCallback& onRecord) {
  // After a failed Open or an earlier failed read this returns false at once. An object never
  // opened has no fields and gives true without a single callback.
  if (d_->errorKind != tOldTableError::oteNone || d_->fields.isEmpty()) {
    return d_->errorKind == tOldTableError::oteNone;
  }
  QVariantList values;
  for (const quint16 block : d_->chain) {
    // The chain was checked against the file when it was opened.
    const qint64 start = d_->headerSize + (qint64(block) - 1) * d_->blockSize;
    const uchar* b = d_->db.At(start);
    const qint16 lastOffset = static_cast<qint16>(U16(b + 4));
    const qint64 inBlock = lastOffset < 0 ? 0 : lastOffset / d_->recordSize + 1;
    for (qint64 r = 0; r < inBlock; ++r) {
      const uchar* record = b + kBlockHeader + r * d_->recordSize;
      values.clear();
      values.reserve(d_->fields.size());
      for (int f = 0; f < d_->fields.size(); ++f) {
        QVariant value;
        if (!d_->Decode(d_->fields[f], record + d_->offsets[f], value)) {
          return false;
        }
        values.append(value);
      }
      // A callback that answers false ends the reading early, which still counts as success.
      if (!onRecord(values)) {
        return true;
      }
    }
  }
  return true;
}

// Turns stored picture bytes into an image file: as they are, without an 8-byte prefix, or with a
// bitmap file header put in front. Bytes that fit none of these come back unchanged.
QByteArray TOldTable::PictureBytes(const QByteArray& stored) {
  if (HasImageSignature(stored, 0)) {
    return stored;
  }
  if (stored.size() > 8 && HasImageSignature(stored, 8)) {
    return stored.mid(8);
  }
  // A device-independent bitmap without its file header: the header size
  // first, then (at 14) the bits per pixel, (16) the compression and (32) the
  // colours used, which decide where the pixels start.
  if (stored.size() >= 40) {
    const auto* p = reinterpret_cast<const uchar*>(stored.constData());
    const quint32 infoSize = U32(p);
    if (infoSize == 40 || infoSize == 108 || infoSize == 124) {
      const int bits = U16(p + 14);
      const quint32 compression = U32(p + 16);
      quint32 colours = U32(p + 32);
      if (colours == 0 && bits <= 8) {
        colours = 1u << bits;
      }
      // Compression 3 and 6 put three or four colour masks of 4 bytes behind a 40-byte header; the
      // longer headers contain them.
      qint64 masks = (infoSize == 40 && (compression == 3 || compression == 6)) ? (compression == 3 ? 12 : 16) : 0;
      // A 40-byte header with 256 colours and no masks puts the pixels at 14 + 40 + 0 + 1024 =
      // 1078.
      const qint64 pixels = 14 + qint64(infoSize) + masks + qint64(colours) * 4;
      const qint64 total = 14 + stored.size();
      if (colours <= 256 && pixels <= total) {
        QByteArray file("BM");
        // The 14 bytes in front are "BM", the file size, a zero field and the pixel offset, each
        // number in little-endian order.
        const auto le32 = [&file](quint32 v) {
          for (int i = 0; i < 4; ++i) {
            file += char((v >> (8 * i)) & 0xFF);
          }
        };
        le32(quint32(total));
        le32(0);
        le32(quint32(pixels));
        return file + stored;
      }
    }
  }
  return stored;
}

}  // namespace brevanto
