/*
 * Writes table files through pxlib from a list of field descriptions. The constructor lays out the
 * record and creates the file; the typed setters each encode one value into the shared record
 * buffer, and Put() appends that buffer and clears it for the next record. Setters, Put() and the
 * date helpers need the open document, so they must come before Close().
 */
#include "U_PxTable.h"

#include <QFile>

#include <algorithm>

namespace brevanto::test {
namespace {
// Keeps pxlib from printing its errors; a refused file or record shows in Created() and in Put().
void QuietErrors(pxdoc_t*, int, const char*, void*) {}
}  // namespace

TPxTable::TPxTable(const QString& dbPath, const QList<rPxField>& fields, int codePage, quint32 encryption) {
  doc_ = PX_new2(QuietErrors, nullptr, nullptr, nullptr);
  auto* pxf = static_cast<pxfield_t*>(doc_->malloc(doc_, sizeof(pxfield_t) * fields.size(), "fields"));
  int offset = 0;
  bool blobs = false;
  for (int i = 0; i < fields.size(); ++i) {
    pxf[i].px_fname = PX_strdup(doc_, fields[i].name);
    pxf[i].px_ftype = fields[i].type;
    const bool bcd = fields[i].type == pxfBCD;
    // A BCD field takes 17 bytes whatever its decimals. Alpha 10, BCD 2 and Long 4 give offsets 0,
    // 10 and 27 and a record of 31 bytes.
    pxf[i].px_flen = bcd ? 17 : fields[i].length;
    pxf[i].px_fdc = bcd ? fields[i].length : 0;
    offsets_.push_back(offset);
    lengths_.push_back(pxf[i].px_flen);
    offset += pxf[i].px_flen;
    blobs = blobs || (fields[i].type >= pxfMemoBLOb && fields[i].type <= pxfGraphic);
  }
  created_ =
      PX_create_file(doc_, pxf, int(fields.size()), QFile::encodeName(dbPath).constData(), pxfFileTypNonIndexDB) == 0;
  PX_set_tablename(doc_, "table");
  PX_set_value(doc_, "codepage", float(codePage));
  if (encryption != 0)
    doc_->px_head->px_encryption = encryption;
  if (blobs) {
    QString mb = dbPath;
    // Takes off a three-character suffix, so "klant.db" gets "klant.MB"; a path must end in one.
    mb.chop(3);
    created_ = created_ && PX_set_blob_file(doc_, QFile::encodeName(mb + ".MB").constData()) == 0;
  }
  record_.assign(offset, 0);
}

TPxTable::~TPxTable() {
  Close();
}

// The null pointer makes a second call do nothing, as when the destructor follows an explicit
// Close().
void TPxTable::Close() {
  if (doc_) {
    PX_close(doc_);
    PX_delete(doc_);
    doc_ = nullptr;
  }
}

void TPxTable::Alpha(int i, const QByteArray& bytes) {
  PX_put_data_alpha(doc_, Field(i), Length(i), const_cast<char*>(bytes.constData()));
}
void TPxTable::Blob(int i, const QByteArray& bytes) {
  PX_put_data_blob(doc_, Field(i), Length(i), const_cast<char*>(bytes.constData()), int(bytes.size()));
}
void TPxTable::Long(int i, int value) {
  PX_put_data_long(doc_, Field(i), 4, value);
}
void TPxTable::Short(int i, int value) {
  PX_put_data_short(doc_, Field(i), 2, short(value));
}
void TPxTable::Double(int i, double value) {
  PX_put_data_double(doc_, Field(i), 8, value);
}
void TPxTable::Logical(int i, bool value) {
  PX_put_data_byte(doc_, Field(i), 1, value ? 1 : 0);
}
void TPxTable::Date(int i, int y, int m, int d) {
  PX_put_data_long(doc_, Field(i), 4, int(PxDate(doc_, y, m, d)));
}
void TPxTable::Time(int i, int h, int m, int s) {
  PX_put_data_long(doc_, Field(i), 4, int(PxTime(doc_, h, m, s)));
}
void TPxTable::Timestamp(int i, int y, int mo, int d, int h, int mi, int s) {
  PX_put_data_double(doc_, Field(i), 8, PxTimestamp(doc_, y, mo, d, h, mi, s));
}

// The buffer is cleared after a refusal too, so a field not set next time holds zero bytes, not
// the previous record's value.
bool TPxTable::Put() {
  const bool ok = PX_put_record(doc_, record_.data()) >= 0;
  std::fill(record_.begin(), record_.end(), 0);
  return ok;
}

long PxDate(pxdoc_t* doc, int y, int m, int d) {
  pxval_t* v = PX_make_date(doc, y, m, d);
  const long value = v->value.lval;
  doc->free(doc, v);
  return value;
}
long PxTime(pxdoc_t* doc, int h, int m, int s) {
  pxval_t* v = PX_make_time(doc, h, m, s);
  const long value = v->value.lval;
  doc->free(doc, v);
  return value;
}
double PxTimestamp(pxdoc_t* doc, int y, int mo, int d, int h, int mi, int s) {
  pxval_t* v = PX_make_timestamp(doc, y, mo, d, h, mi, s);
  const double value = v->value.dval;
  doc->free(doc, v);
  return value;
}

}  // namespace brevanto::test
