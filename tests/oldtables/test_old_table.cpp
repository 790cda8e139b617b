// The reader of old table files against files written by an independent
// writer (pxlib), and against every way such files from outside go wrong.

#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTime>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/oldtables/U_OldTable.h"
#include "support/U_TestEnvironment.h"
#include "support/px/U_PxTable.h"

using namespace brevanto;
using brevanto::test::PxDate;
using brevanto::test::PxTime;
using brevanto::test::PxTimestamp;
using brevanto::test::ReadFile;
using brevanto::test::rPxField;
using brevanto::test::TPxTable;
using brevanto::test::WriteFile;

namespace {

// Returning true from the callback asks for the next record. A failed read still returns the rows
// gathered so far, so callers check the size before they index.
QList<QVariantList> ReadAll(TOldTable& table) {
  QList<QVariantList> rows;
  EXPECT_TRUE(table.ReadRecords([&rows](const QVariantList& values) {
    rows.append(values);
    return true;
  })) << table.Error().toStdString();
  return rows;
}

// One colour fills the image, so a single pixel is enough to check the content later.
QByteArray Bmp(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(10, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// Every line carries the offset at which it starts: "Regel 0" takes 9 bytes with its line end, so
// "Regel 9" follows, then "Regel 18". A lost or misplaced piece of a long value thus shows in a
// comparison. The cut at the end may fall in the middle of a line.
QByteArray LongText(int length) {
  QByteArray text;
  while (text.size() < length) {
    text += "Regel " + QByteArray::number(text.size()) + "\r\n";
  }
  return text.left(length);
}

// A table with one field of every kind, a row with every field filled, a row
// with every field empty, and enough further rows to need several blocks.
class OldTableTest : public test::TTempFolderTest {
 protected:
  // These are positions in AllKinds and also in each row that is read, so both lists must keep the
  // same order.
  enum {
    kName,
    kDate,
    kShort,
    kLong,
    kAuto,
    kCurrency,
    kNumber,
    kLogical,
    kTime,
    kStamp,
    kBcd,
    kBytes,
    kMemo,
    kFmtMemo,
    kBlob,
    kOle,
    kGraphic,
  };
  // The number is the field size, except for pxfBCD, where it is the count of decimals that the
  // reader must report.
  static QList<rPxField> AllKinds() {
    return {{"Naam", pxfAlpha, 30},    {"Datum", pxfDate, 4},
            {"Aantal", pxfShort, 2},   {"Nummer", pxfLong, 4},
            {"Id", pxfAutoInc, 4},     {"Prijs&Korting", pxfCurrency, 8},
            {"Gewicht", pxfNumber, 8}, {"Actief", pxfLogical, 1},
            {"Tijd", pxfTime, 4},      {"Gewijzigd", pxfTimestamp, 8},
            {"Exact", pxfBCD, 2},      {"Code", pxfBytes, 6},
            {"Memo", pxfMemoBLOb, 20}, {"Opmaak", pxfFmtMemoBLOb, 11},
            {"Data", pxfBLOb, 10},     {"Ole", pxfOLE, 10},
            {"Foto", pxfGraphic, 10}};
  }
  static constexpr int kExtraRows = 700;

  // Writes the table and, beside it, a memo file with the same base name and the extension MB. The
  // writer goes out of scope on return, before a caller opens the files.
  QString WriteAllKinds(const QString& name = QStringLiteral("Artikels.DB")) {
    const QString path = Path(name);
    TPxTable t(path, AllKinds(), 1252);
    pxdoc_t* doc = t.Doc();
    // In code page 1252 the byte 80 is the euro sign, which Latin-1 does not have, so decoding as
    // Latin-1 would fail the test.
    t.Alpha(kName, "Caf\xE9 No\xEBl \x80");
    PX_put_data_long(doc, t.Field(kDate), 4, int(PxDate(doc, 2011, 12, 31)));
    PX_put_data_short(doc, t.Field(kShort), 2, -7);
    PX_put_data_long(doc, t.Field(kLong), 4, -123456);
    PX_put_data_long(doc, t.Field(kAuto), 4, 1);
    PX_put_data_double(doc, t.Field(kCurrency), 8, -12.5);
    PX_put_data_double(doc, t.Field(kNumber), 8, 3.25);
    PX_put_data_byte(doc, t.Field(kLogical), 1, 1);
    PX_put_data_long(doc, t.Field(kTime), 4, int(PxTime(doc, 13, 45, 30)));
    PX_put_data_double(doc, t.Field(kStamp), 8, PxTimestamp(doc, 2010, 2, 28, 23, 59, 58));
    PX_put_data_bcd(doc, t.Field(kBcd), 2, const_cast<char*>("-1234.56"));
    PX_put_data_bytes(doc, t.Field(kBytes), 6, const_cast<char*>("\x01\x02\x03\x04\x05\x06"));
    t.Blob(kMemo, LongText(5000));
    t.Blob(kFmtMemo, "{\\rtf1 opmaak}");
    // The length is given because the value starts with a zero byte, at which a plain C string
    // would end.
    t.Blob(kBlob, QByteArray("\x00\x01\xFF binary", 10));
    t.Blob(kOle, LongText(300));
    t.Blob(kGraphic, Bmp(3, 2));
    EXPECT_TRUE(t.Put());
    PX_put_data_long(doc, t.Field(kAuto), 4, 2);  // every other field empty
    EXPECT_TRUE(t.Put());
    // The two rows above have numbers 1 and 2, so these run from 3 to 702. The zero number and the
    // false logical are written explicitly, to tell them from empty fields.
    for (int i = 0; i < kExtraRows; ++i) {
      t.Alpha(kName, "rij " + QByteArray::number(i));
      PX_put_data_long(doc, t.Field(kAuto), 4, 3 + i);
      PX_put_data_double(doc, t.Field(kNumber), 8, i * 0.5);
      PX_put_data_byte(doc, t.Field(kLogical), 1, 0);
      t.Blob(kMemo, "kort " + QByteArray::number(i));
      EXPECT_TRUE(t.Put());
    }
    return path;
  }
};

TEST_F(OldTableTest, ReadsEveryFieldKindInBlockOrder) {
  const QString path = WriteAllKinds();
  TOldTable table;
  ASSERT_TRUE(table.Open(path)) << table.Error().toStdString();
  EXPECT_EQ(table.RecordCount(), 2 + kExtraRows);
  EXPECT_EQ(table.CodePage(), 1252);
  EXPECT_TRUE(table.HasBlobFile());
  ASSERT_EQ(table.Fields().size(), AllKinds().size());
  const QList<tOldFieldKind> kinds = {
      tOldFieldKind::ofAlpha,         tOldFieldKind::ofDate,          tOldFieldKind::ofShort,  tOldFieldKind::ofLong,
      tOldFieldKind::ofAutoIncrement, tOldFieldKind::ofCurrency,      tOldFieldKind::ofNumber, tOldFieldKind::ofLogical,
      tOldFieldKind::ofTime,          tOldFieldKind::ofTimestamp,     tOldFieldKind::ofBcd,    tOldFieldKind::ofBytes,
      tOldFieldKind::ofMemo,          tOldFieldKind::ofFormattedMemo, tOldFieldKind::ofBlob,   tOldFieldKind::ofOle,
      tOldFieldKind::ofGraphic};
  for (int i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(table.Fields()[i].kind, kinds[i]) << i;
    EXPECT_EQ(table.Fields()[i].name, QString::fromLatin1(AllKinds()[i].name));
  }
  EXPECT_EQ(table.Fields()[kBcd].decimals, 2);
  // The lookup ignores case; an unknown name gives -1.
  EXPECT_EQ(table.FieldIndex(QStringLiteral("prijs&korting")), kCurrency);
  EXPECT_EQ(table.FieldIndex(QStringLiteral("absent")), -1);

  const QList<QVariantList> rows = ReadAll(table);
  ASSERT_EQ(rows.size(), 2 + kExtraRows);
  const QVariantList& full = rows[0];
  EXPECT_EQ(full[kName].toString(), QStringLiteral("Café Noël €"));
  EXPECT_EQ(full[kDate].toDate(), QDate(2011, 12, 31));
  EXPECT_EQ(full[kShort].toInt(), -7);
  EXPECT_EQ(full[kLong].toInt(), -123456);
  EXPECT_EQ(full[kAuto].toInt(), 1);
  EXPECT_DOUBLE_EQ(full[kCurrency].toDouble(), -12.5);
  EXPECT_DOUBLE_EQ(full[kNumber].toDouble(), 3.25);
  // The type is checked too, since an integer 1 would also convert to true.
  EXPECT_EQ(full[kLogical].metaType(), QMetaType::fromType<bool>());
  EXPECT_TRUE(full[kLogical].toBool());
  EXPECT_EQ(full[kTime].toTime(), QTime(13, 45, 30));
  // Date and time are compared apart, so the time zone setting of the QDateTime plays no part.
  EXPECT_EQ(full[kStamp].toDateTime().date(), QDate(2010, 2, 28));
  EXPECT_EQ(full[kStamp].toDateTime().time(), QTime(23, 59, 58));
  EXPECT_EQ(full[kBcd].toString(), QStringLiteral("-1234.56"));
  EXPECT_EQ(full[kBytes].toByteArray(), QByteArray("\x01\x02\x03\x04\x05\x06"));
  EXPECT_EQ(full[kMemo].toString(), QString::fromLatin1(LongText(5000)));
  // Only the plain memo is decoded to text; a formatted memo stays raw bytes, like the other blob
  // kinds.
  EXPECT_EQ(full[kFmtMemo].toByteArray(), QByteArray("{\\rtf1 opmaak}"));
  EXPECT_EQ(full[kBlob].toByteArray(), QByteArray("\x00\x01\xFF binary", 10));
  EXPECT_EQ(full[kOle].toByteArray(), LongText(300));
  // The picture is compared after decoding, as the reader may add or strip a header around the
  // stored bytes.
  const QImage picture = QImage::fromData(full[kGraphic].toByteArray());
  EXPECT_EQ(picture.size(), QSize(3, 2));
  EXPECT_EQ(picture.pixelColor(1, 1), QColor(10, 120, 200));

  const QVariantList& empty = rows[1];
  for (int i = 0; i < empty.size(); ++i) {
    if (i != kAuto) {
      EXPECT_TRUE(empty[i].isNull()) << "field " << i;
    }
  }
  for (int i = 0; i < kExtraRows; ++i) {
    const QVariantList& row = rows[2 + i];
    // ASSERT stops at the first wrong row instead of reporting hundreds of them.
    ASSERT_EQ(row[kName].toString(), QStringLiteral("rij %1").arg(i));
    EXPECT_EQ(row[kAuto].toInt(), 3 + i);
    EXPECT_DOUBLE_EQ(row[kNumber].toDouble(), i * 0.5);  // 0.0 is a value, not empty
    EXPECT_FALSE(row[kNumber].isNull());
    EXPECT_FALSE(row[kLogical].toBool());
    EXPECT_FALSE(row[kLogical].isNull());
    EXPECT_EQ(row[kMemo].toString(), QStringLiteral("kort %1").arg(i));
  }

  // The callback may stop the walk.
  int seen = 0;
  // The callback returns false at the fifth record. Stopping early is no error, so ReadRecords
  // still returns true, and the same table can be walked again after a full read.
  EXPECT_TRUE(table.ReadRecords([&seen](const QVariantList&) { return ++seen < 5; }));
  EXPECT_EQ(seen, 5);
}

// The same letters have different bytes in each page: é is E9 in 1252 and 82 in 850, ß is DF and
// E1. Field names, texts and memos must all follow the code page in the header.
TEST_F(OldTableTest, DecodesTextsByTheHeadersCodePage) {
  struct rCase {
    int codePage;
    QByteArray fieldName;
    QByteArray text;
  };
  // "Café Noël groß" in each code page's own bytes.
  const QList<rCase> cases = {
      {1252, "Omschrijving\xE9", "Caf\xE9 No\xEBl gro\xDF"},
      {850, "Omschrijving\x82", "Caf\x82 No\x89l gro\xE1"},
  };
  for (const rCase& c : cases) {
    const QString path = Path(QStringLiteral("Tekst%1.DB").arg(c.codePage));
    {
      // The inner block ends the writer before the reader opens the file.
      TPxTable t(path, {{c.fieldName.constData(), pxfAlpha, 40}, {"Memo", pxfMemoBLOb, 11}}, c.codePage);
      t.Alpha(0, c.text);
      t.Blob(1, c.text + " " + c.text);
      EXPECT_TRUE(t.Put());
    }
    TOldTable table;
    ASSERT_TRUE(table.Open(path)) << table.Error().toStdString();
    EXPECT_EQ(table.CodePage(), c.codePage);
    EXPECT_EQ(table.Fields()[0].name, QStringLiteral("Omschrijvingé"));
    const QList<QVariantList> rows = ReadAll(table);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Café Noël groß")) << c.codePage;
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Café Noël groß Café Noël groß")) << c.codePage;
  }
}

TEST_F(OldTableTest, FindsTheMemoFileWhateverTheCaseOfItsExtension) {
  const QString path = WriteAllKinds(QStringLiteral("labels.db"));
  // The writer names the memo file with an upper-case extension. On a case-sensitive file system
  // the reader must therefore look further than one spelling.
  ASSERT_TRUE(QFile::rename(Path(QStringLiteral("labels.MB")), Path(QStringLiteral("labels.mb"))));
  TOldTable table;
  ASSERT_TRUE(table.Open(path)) << table.Error().toStdString();
  EXPECT_EQ(ReadAll(table).size(), 2 + kExtraRows);
}

TEST_F(OldTableTest, GivesAStoredBitmapItsFileHeader) {
  const QByteArray bmp = Bmp(5, 4);
  // Without its 14-byte file header, and behind an 8-byte prefix.
  for (const QByteArray& stored : {bmp.mid(14), QByteArray(8, '\x01') + bmp, bmp}) {
    // QImage recognises a bitmap by the "BM" at its start. The first form lacks it and the second
    // has it 8 bytes too late, so neither would load as stored; the third is complete and must
    // stay loadable.
    const QImage image = QImage::fromData(TOldTable::PictureBytes(stored));
    EXPECT_EQ(image.size(), QSize(5, 4));
  }
  // Bytes in which no bitmap is found come back unchanged.
  EXPECT_EQ(TOldTable::PictureBytes("no picture"), QByteArray("no picture"));
}

// --- bad input -----------------------------------------------------------------

void PatchFile(const QString& path, qint64 at, const QByteArray& bytes) {
  QByteArray data = ReadFile(path);
  // The patch must lie within the file, as replacing past the end would make the file longer and
  // test something else.
  ASSERT_LE(at + bytes.size(), data.size());
  data.replace(at, bytes.size(), bytes);
  WriteFile(path, data);
}

// Low byte first, whatever the order of the host: 9999 is 270F in hexadecimal and becomes 0F 27.
QByteArray Le16(quint16 v) {
  QByteArray bytes(2, '\0');
  bytes[0] = char(v & 0xFF);
  bytes[1] = char(v >> 8);
  return bytes;
}
// The low half comes first, so the four bytes run from lowest to highest.
QByteArray Le32(quint32 v) {
  return Le16(quint16(v & 0xFFFF)) + Le16(quint16(v >> 16));
}

// Opens and reads the whole table; on refusal the error must name the file.
tOldTableError OpenAndRead(const QString& path, QString* errorFile = nullptr) {
  TOldTable table;
  // Opening looks at the table as a whole, but damage inside a block or a memo value may only come
  // up while records are read, so both steps count.
  bool ok = table.Open(path);
  if (ok) {
    ok = table.ReadRecords([](const QVariantList&) { return true; });
  }
  if (ok) {
    return tOldTableError::oteNone;
  }
  // A refusal has to be complete: a kind, the file at fault, and a message that contains that file
  // name.
  EXPECT_NE(table.ErrorKind(), tOldTableError::oteNone);
  EXPECT_FALSE(table.ErrorFile().isEmpty());
  EXPECT_TRUE(table.Error().contains(table.ErrorFile())) << table.Error().toStdString();
  // Written only on a refusal; after a good read the caller's string is left as it was.
  if (errorFile) {
    *errorFile = table.ErrorFile();
  }
  return table.ErrorKind();
}

TEST_F(OldTableTest, RefusesEveryTruncationOfTheTable) {
  const QString original = WriteAllKinds(QStringLiteral("Bron.DB"));
  const QByteArray bytes = ReadFile(original);
  const QString path = Path(QStringLiteral("Kort.DB"));
  // The memo file is copied whole, so a refusal must come from the table file.
  QFile::copy(Path(QStringLiteral("Bron.MB")), Path(QStringLiteral("Kort.MB")));
  // Tries every length in the first 4096 bytes, where the header is, and then steps of 97. That is
  // no divisor of a block size, so the cuts fall at shifting places within the blocks. The full
  // length is left out, since that one is valid.
  for (qsizetype length = 0; length < bytes.size(); length += (length < 4096 ? 1 : 97)) {
    WriteFile(path, bytes.left(length));
    QString file;
    const tOldTableError error = OpenAndRead(path, &file);
    ASSERT_NE(error, tOldTableError::oteNone) << "length " << length;
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Kort.DB")) << length;
  }
}

TEST_F(OldTableTest, RefusesEveryTruncationOfTheMemoFile) {
  const QString path = WriteAllKinds();
  const QByteArray mb = ReadFile(Path(QStringLiteral("Artikels.MB")));
  // Here the table is whole and the memo file is short, so the error must name the memo file, even
  // for a length of zero.
  for (qsizetype length = 0; length < mb.size(); length += 61) {
    WriteFile(Path(QStringLiteral("Artikels.MB")), mb.left(length));
    QString file;
    EXPECT_EQ(OpenAndRead(path, &file), tOldTableError::oteBlobFileDamaged) << "length " << length;
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Artikels.MB"));
  }
}

TEST_F(OldTableTest, RefusesAHeaderWhoseCountsLie) {
  const QString source = WriteAllKinds(QStringLiteral("Bron.DB"));
  const QByteArray bytes = ReadFile(source);
  const quint32 records = quint32(2 + kExtraRows);
  // Numbers are put together low byte first. The casts to uchar matter because a plain char may be
  // signed, and a byte from 80 upwards would then spoil the sum.
  const quint16 blocks = quint16(uchar(bytes[0x0C]) | (uchar(bytes[0x0D]) << 8));
  const quint16 headerSize = quint16(uchar(bytes[0x02]) | (uchar(bytes[0x03]) << 8));
  // The header stores the block size in units of 1024 bytes, so a 4 there means 4096.
  const qint64 blockSize = qint64(uchar(bytes[0x05])) * 1024;
  // Some cases patch the second block or name block 1 as the last, which proves nothing in a table
  // of one block.
  ASSERT_GT(blocks, 1);
  struct rCase {
    const char* what;
    qint64 at;
    QByteArray bytes;
  };
  // Offsets count from the start of the file. The first block begins at headerSize, with the
  // number of the next block in its first two bytes; a 1 there makes it point to itself. Field
  // descriptions start at 0x78 with two bytes each, type and size, so 0x78 + 3 is the size of the
  // second field, Datum.
  const QList<rCase> cases = {
      {"one record more", 0x06, Le32(records + 1)},
      {"one record fewer", 0x06, Le32(records - 1)},
      {"no records", 0x06, Le32(0)},
      {"a huge record count", 0x06, Le32(0x7FFFFFFF)},
      {"one block more than the file holds", 0x0C, Le16(blocks + 1)},
      {"a first block past the file", 0x0E, Le16(blocks + 5)},
      {"a last block that is not the last", 0x10, Le16(1)},
      {"a header size past the file", 0x02, Le16(0xFFFF)},
      {"a header too short for its version", 0x02, Le16(0x60)},
      {"a record size that does not fit the fields", 0x00, Le16(7)},
      {"a chain that loops", headerSize, Le16(1)},
      {"a block claiming more records than it holds", headerSize + 4, Le16(0x7FF0)},
      {"a block whose last record is off the record size", headerSize + blockSize + 4, Le16(3)},
      {"a field of unknown type", 0x78, QByteArray("\x42", 1)},
      {"a date field of the wrong size", 0x78 + 3, QByteArray("\x05", 1)},
  };
  for (const rCase& c : cases) {
    const QString path = Path(QStringLiteral("Liegt.DB"));
    // QFile::copy does not overwrite, so the files of the previous case have to go first.
    QFile::remove(path);
    QFile::remove(Path(QStringLiteral("Liegt.MB")));
    ASSERT_TRUE(QFile::copy(source, path));
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("Bron.MB")), Path(QStringLiteral("Liegt.MB"))));
    PatchFile(path, c.at, c.bytes);
    QString file;
    const tOldTableError error = OpenAndRead(path, &file);
    // Which check trips first depends on the lie, so either kind will do, as long as the table
    // file is named.
    EXPECT_TRUE(error == tOldTableError::oteDamaged || error == tOldTableError::oteNotATable) << c.what;
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Liegt.DB")) << c.what;
  }
}

TEST_F(OldTableTest, RefusesAMissingOrDamagedMemoFile) {
  const QString path = WriteAllKinds();
  const QString mbPath = Path(QStringLiteral("Artikels.MB"));
  const QByteArray mb = ReadFile(mbPath);

  ASSERT_TRUE(QFile::remove(mbPath));
  QString file;
  EXPECT_EQ(OpenAndRead(path, &file), tOldTableError::oteBlobFileMissing);
  EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Artikels.MB"));

  // The type byte of the header and of every block a value starts in turned
  // into nonsense, one at a time.
  for (qint64 block = 0; block < mb.size(); block += 4096) {
    // Block 0 is the header and is always tried. Of the others only types 2 and 3 begin a value.
    if (block != 0 && mb[block] != 2 && mb[block] != 3) {
      continue;  // a free block or the continuation of a long value
    }
    // Starts from the intact bytes each time, so exactly one type byte is wrong per round.
    QByteArray damaged = mb;
    damaged[block] = char(0x7E);
    WriteFile(mbPath, damaged);
    EXPECT_EQ(OpenAndRead(path), tOldTableError::oteBlobFileDamaged) << "block at " << block;
  }
  // The memo file of another table.
  const QString other = Path(QStringLiteral("Ander.DB"));
  {
    // This memo file is well formed in itself but holds one short value, so the references from
    // the 702 rows of the first table cannot match it.
    TPxTable t(other, {{"Memo", pxfMemoBLOb, 11}}, 1252);
    t.Blob(0, "andere");
    EXPECT_TRUE(t.Put());
  }
  ASSERT_TRUE(QFile::remove(mbPath));
  ASSERT_TRUE(QFile::copy(Path(QStringLiteral("Ander.MB")), mbPath));
  EXPECT_EQ(OpenAndRead(path), tOldTableError::oteBlobFileDamaged);
}

TEST_F(OldTableTest, RefusesAPasswordProtectedTable) {
  const QString path = Path(QStringLiteral("Geheim.DB"));
  {
    // The last argument, which the other tables leave out, protects the table.
    TPxTable t(path, {{"Naam", pxfAlpha, 20}}, 1252, 0x1234ABCD);
    t.Alpha(0, "verborgen");
    EXPECT_TRUE(t.Put());
  }
  QString file;
  EXPECT_EQ(OpenAndRead(path, &file), tOldTableError::oteProtected);
  EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Geheim.DB"));
}

TEST_F(OldTableTest, RefusesADbFileThatIsNoTable) {
  struct rCase {
    const char* what;
    QByteArray bytes;
    tOldTableError error;
  };
  // Taken from a real table, so the header looks right apart from the byte at 0x04.
  QByteArray indexHeader = ReadFile(WriteAllKinds(QStringLiteral("Echt.DB"))).left(4096);
  indexHeader[0x04] = 1;  // the header of a primary index
  const QList<rCase> cases = {
      {"empty", QByteArray(), tOldTableError::oteNotATable},
      {"text", QByteArray("Dit is een tekstbestand, geen tabel.\r\n").repeated(200), tOldTableError::oteNotATable},
      {"zeros", QByteArray(8192, '\0'), tOldTableError::oteNotATable},
      {"an index file", indexHeader, tOldTableError::oteNotATable},
  };
  for (const rCase& c : cases) {
    const QString path = Path(QStringLiteral("Geen.DB"));
    WriteFile(path, c.bytes);
    QString file;
    EXPECT_EQ(OpenAndRead(path, &file), c.error) << c.what;
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Geen.DB")) << c.what;
  }
  QString file;
  // A file that does not exist is unreadable rather than no table, and the error still names it.
  EXPECT_EQ(OpenAndRead(Path(QStringLiteral("Afwezig.DB")), &file), tOldTableError::oteUnreadable);
  EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("Afwezig.DB"));
}

TEST_F(OldTableTest, RefusesAnUnknownCodePageWithItsNumber) {
  const QString path = Path(QStringLiteral("Vreemd.DB"));
  {
    TPxTable t(path, {{"Naam", pxfAlpha, 20}}, 1252);
    t.Alpha(0, "x");
    EXPECT_TRUE(t.Put());
  }
  // The code page is stored at 0x6A. The table must be refused on opening, before any text is
  // decoded with the wrong page.
  PatchFile(path, 0x6A, Le16(9999));
  TOldTable table;
  EXPECT_FALSE(table.Open(path));
  EXPECT_EQ(table.ErrorKind(), tOldTableError::oteUnknownCodePage);
  EXPECT_TRUE(table.Error().contains(QStringLiteral("9999"))) << table.Error().toStdString();
}

// Byte-flipped copies of both files: each is read or refused, never more.
TEST_F(OldTableTest, SurvivesByteFlippedCopies) {
  const QString source = WriteAllKinds(QStringLiteral("Bron.DB"));
  const QByteArray db = ReadFile(source);
  const QByteArray mb = ReadFile(Path(QStringLiteral("Bron.MB")));
  // The fixed seed gives the same damage in every run, so a failing round can be repeated.
  QRandomGenerator random(22);
  const QString path = Path(QStringLiteral("Flip.DB"));
  const QString mbPath = Path(QStringLiteral("Flip.MB"));
  int refused = 0;
  for (int round = 0; round < 600; ++round) {
    QByteArray d = db;
    QByteArray m = mb;
    // From 1 to 8 bytes change per round, about one in three of them in the memo file.
    const int flips = 1 + int(random.bounded(8));
    for (int i = 0; i < flips; ++i) {
      QByteArray& target = random.bounded(3) == 0 ? m : d;
      // Mostly the header and the first blocks, where the structure lives.
      const qsizetype span = random.bounded(2) == 0 ? qMin<qsizetype>(target.size(), 8192) : target.size();
      // The new byte is random and may equal the old one, so a round can leave both files intact.
      target[random.bounded(int(span))] = char(random.bounded(256));
    }
    WriteFile(path, d);
    WriteFile(mbPath, m);
    // OpenAndRead also checks that each refusal carries a kind and a file name.
    if (OpenAndRead(path) != tOldTableError::oteNone) {
      ++refused;
    }
  }
  // No exact count is asked, because damage within a text or a number still reads as a valid
  // table. Zero would mean that the damage never reached the checks.
  EXPECT_GT(refused, 0);
}

}  // namespace
