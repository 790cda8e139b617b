#pragma once
// Old table files written by an independent writer (pxlib), for the tests
// and the benchmark of the reader and the conversion. Only test and
// benchmark programs link it, never the program itself.

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

extern "C" {
#include <paradox.h>
}

namespace brevanto::test {

struct rPxField {
  const char* name;
  char type;   // pxlib's type code (pxfAlpha, pxfLong, ...)
  int length;  // bytes in the record; for BCD its decimals
};

// Writes a table with pxlib: each record is filled through Field(i), then
// Put() stores it. A table with memo, BLOb or graphic fields gets its ".MB".
class TPxTable {
 public:
  TPxTable(const QString& dbPath, const QList<rPxField>& fields, int codePage, quint32 encryption = 0);
  ~TPxTable();
  TPxTable(const TPxTable&) = delete;
  TPxTable& operator=(const TPxTable&) = delete;

  void Close();
  char* Field(int i) { return record_.data() + offsets_[i]; }
  int Length(int i) const { return lengths_[i]; }
  pxdoc_t* Doc() { return doc_; }
  // False when the writer could not create the file.
  bool Created() const { return created_; }

  void Alpha(int i, const QByteArray& bytes);
  void Blob(int i, const QByteArray& bytes);
  void Long(int i, int value);
  void Short(int i, int value);
  void Double(int i, double value);
  void Logical(int i, bool value);
  void Date(int i, int y, int m, int d);
  void Time(int i, int h, int m, int s);
  void Timestamp(int i, int y, int mo, int d, int h, int mi, int s);
  // Stores the record; false when pxlib refused it.
  bool Put();

 private:
  pxdoc_t* doc_ = nullptr;
  bool created_ = false;
  std::vector<int> offsets_;
  std::vector<int> lengths_;
  std::vector<char> record_;
};

// pxlib's own calendar arithmetic, so that tests do not restate the reader's.
long PxDate(pxdoc_t* doc, int y, int m, int d);
long PxTime(pxdoc_t* doc, int h, int m, int s);
double PxTimestamp(pxdoc_t* doc, int y, int mo, int d, int h, int mi, int s);

}  // namespace brevanto::test
