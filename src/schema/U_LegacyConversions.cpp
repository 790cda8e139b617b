/*
 * Turns old memo and picture values into RTF and JPEG. The two memo routes apply the same tests,
 * first for RTF and then for plain text, and leave the bytes alone when both fail. One route
 * rewrites columns in place through the connection; the other only returns bytes. The picture
 * route writes a file and reports success by its result.
 */
#include "schema/U_LegacyConversions.h"

#include "foundation/U_Images.h"
#include "foundation/U_LogFiles.h"
#include "platform/oldtables/U_OldTable.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_RichText.h"
#include "platform/rtf/U_Rtf.h"

#include <QFileInfo>
#include <QImage>
#include <QStringDecoder>

namespace brevanto {
namespace {

// Whether the bytes are text (UTF-8, no control characters but tab and line
// ends): a memo typed as plain text, not an editor's stream.
bool IsPlainText(const QByteArray& bytes, QString& text) {
  // Stateless makes a multi-byte sequence cut off at the end count as an error instead of being
  // held back for a next call. Empty input passes as text.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  text = decoder.decode(bytes);
  if (decoder.hasError())
    return false;
  for (const QChar c : text)
    if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
      return false;
  return true;
}

}  // namespace

void ConvertMemoColumnsToRichText(TDbConnection& db, const QString& table, const QStringList& columns) {
  const auto def = db.ReadTable(table);
  // Without a key no single row could be addressed by the UPDATE.
  if (!def || def->key.isEmpty())
    return;
  QStringList key;
  QStringList condition;
  for (const QString& k : def->key) {
    key << db.Quote(k);
    condition << db.Quote(k) + QStringLiteral(" = ?");
  }
  for (const QString& name : columns) {
    const TDbColumnDef* column = def->Column(name);
    if (!column)
      continue;  // a later version no longer has the column
    const QString quoted = db.Quote(column->name);
    const TDbResult rows = db.Execute(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL")
                                          .arg(key.join(QStringLiteral(", ")), quoted, db.Quote(def->name)));
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                               .arg(db.Quote(def->name), quoted, condition.join(QStringLiteral(" AND ")));
    // The key columns are selected first, so the memo follows them: with a two-column key, row[0]
    // and row[1] are the key and row[2] the memo.
    const int memo = int(def->key.size());
    for (const TDbRow& row : rows.rows) {
      const QByteArray stored = row[memo].ToBytes();
      QString text;
      // The RTF test must come first: RTF is itself readable text and would otherwise be imported
      // as HTML on a repeat.
      if (LooksLikeRtf(stored) || !IsPlainText(stored, text))
        continue;  // rich text already, or nothing this conversion can read: kept
      TRichDocument doc;
      text.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
      ImportHtml(text, doc);
      const QByteArray rtf = WriteRtf(doc);
      // Parameter order follows the statement: the new memo for SET, then the key values in key
      // order for WHERE.
      QList<TDbValue> params{column->type == ftBlob ? TDbValue(rtf) : TDbValue(QString::fromLatin1(rtf))};
      for (int k = 0; k < memo; ++k)
        params << row[k];
      // Caught per row, so one failed update does not stop the remaining memos.
      try {
        const TDbGuardedStatements guard(db);
        db.Execute(update, params);
      } catch (const EDatabaseError& e) {
        // The memo keeps its content.
        WriteLogLine(1, QStringLiteral("The memo %1.%2 could not be converted to rich text: %3")
                            .arg(def->name, column->name, e.Message()));
      }
    }
  }
}

QByteArray MemoAsRichTextFile(const QByteArray& memo, bool* converted) {
  if (converted)
    *converted = true;
  if (LooksLikeRtf(memo))
    return memo;
  QString text;
  if (!IsPlainText(memo, text)) {
    if (converted)
      *converted = false;
    return memo;
  }
  TRichDocument doc;
  // Taken literally, unlike in the column conversion: a typed "<B>" stays three characters.
  doc.Doc().setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  return WriteRtf(doc);
}

bool GraphicToJpegFile(const QByteArray& graphic, const QString& fileName, int quality) {
  QImage picture;
  if (!picture.loadFromData(TOldTable::PictureBytes(graphic))) {
    WriteLogLine(1, QStringLiteral("The picture for %1 is in no format that can be read; it stays in the database")
                        .arg(QFileInfo(fileName).fileName()));
    return false;
  }
  if (picture.width() <= 1)
    return false;
  // The quality is cut to eight bits, so callers must keep it within 0 to 255; 300 would arrive as
  // 44.
  return SaveGraphicAsJPEG(picture, fileName, picture.width(), picture.height(), quint8(quality),
                           QFileInfo(fileName).fileName());
}

}  // namespace brevanto
