/*
 * Moves data between datasets, delimited files, grids and memo controls, and adds small helpers
 * for controls and forms. The two exports collect their whole text in memory, put the dataset back
 * in order, save through SaveBytes and only then pass on an error met while reading. Closing and
 * refreshing take the datasets OwnedBy finds for one object and then recurse into its children.
 * The memo routines share MemoLines for reading and TextToCxMemoLinesSep for writing. Pointer
 * parameters of the public routines may be null: nothing happens, or an empty or false result
 * comes back.
 */
#include "foundation/U_DataSetHelpers.h"

#include "foundation/U_TextHelpers.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_MemTable.h"
#include "platform/text/U_TextEncoding.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>

namespace brevanto {

namespace {

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
// leaves an existing file as it was. A short write counts as a failure too.
void SaveBytes(const QString& fileName, const QByteArray& bytes) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw EDatabaseError(dbeIoError,
                         QStringLiteral("The file %1 cannot be written: %2").arg(fileName, file.errorString()));
}

// Finds direct ownership only; the callers do the recursion. They get a list of their own, so they
// do not walk the global one while closing or refreshing. A null owner would match datasets
// without an owner, which is why the callers test for null first.
QList<TDataSet*> OwnedBy(const QObject* owner) {
  QList<TDataSet*> out;
  for (TDataSet* ds : TDataSet::AllDataSets())
    if (ds->Owner() == owner)
      out << ds;
  return out;
}

QStringList MemoLines(const QPlainTextEdit* memo) {
  QStringList lines;
  if (!memo)
    return lines;
  // Paragraphs, not the lines the wrapping shows: a wrapped line counts once.
  for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
    lines << b.text();
  // A text document has at least one paragraph, so an empty memo arrives here as one empty line
  // and is reported as none. A memo with a single line break has two empty paragraphs and keeps
  // both.
  if (lines.size() == 1 && lines[0].isEmpty())
    lines.clear();
  return lines;
}

}  // namespace

// A size of 0 means no limit. With size 5, "Factuur" is stored as "Factu"; the count is in UTF-16
// units.
void SetFieldTextTruncated(TField& field, const QString& text) {
  field.SetAsString(field.Size() > 0 ? text.left(field.Size()) : text);
}

void DataSetToCsvFile(TDataSet& dataSet, const QString& fileName, int separatorKind, bool header,
                      const rCsvOpties& opties) {
  const QString separator = separatorKind == 0   ? QStringLiteral(",")
                            : separatorKind == 2 ? QStringLiteral("|")
                            : separatorKind == 3 ? QStringLiteral("\t")
                                                 : QStringLiteral(";");
  // Without aanhalenWaarNodig the value passes unchanged, even if it holds the separator. With it,
  // and ";" as separator, a;"b" becomes "a;""b""".
  const auto waarde = [&](const QString& v) {
    if (!opties.aanhalenWaarNodig ||
        (!v.contains(separator) && !v.contains(u'"') && !v.contains(u'\r') && !v.contains(u'\n')))
      return v;
    QString q = v;
    q.replace(u'"', QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
  };
  QStringList lines;
  const int last = dataSet.FieldCount() - 1;
  // Header and records go through the same lambda, so both skip the same invisible fields and
  // their columns stay aligned.
  const auto line = [&](const std::function<QString(const TField&)>& text) {
    QString l;
    for (int i = 0; i <= last; ++i) {
      const TField& f = dataSet.Fields(i);
      if (!f.Visible())
        continue;
      l += waarde(text(f));
      // last counts invisible fields as well. Of three fields, a hidden second gives "a;c", while
      // a hidden third gives "a;b;".
      if (i != last)
        l += separator;
    }
    // A line is added only once it is complete, so an error halfway through a record leaves no
    // partial row in the file.
    lines << l;
  };
  // From here on errors are held back, so that EnableControls below is reached and balances this
  // call.
  dataSet.DisableControls();
  std::exception_ptr failure;
  try {
    dataSet.First();
    if (header)
      line([](const TField& f) { return f.DisplayLabel(); });
    for (; !dataSet.Eof(); dataSet.Next())
      line([](const TField& f) { return f.DisplayText(); });
  } catch (...) {
    failure = std::current_exception();
  }
  // Going back to the first record is a best effort. An error here is dropped so that it cannot
  // replace the stored failure or skip EnableControls.
  try {
    if (dataSet.Active())
      dataSet.First();
  } catch (...) {
  }
  dataSet.EnableControls();
  // A line break after every line, as the original's text files have.
  QString text;
  for (const QString& l : lines)
    text += l + QStringLiteral("\r\n");
  // Saving comes before the rethrow, which keeps the rows read so far. If the save itself throws,
  // the caller gets that error instead of the stored one.
  SaveBytes(fileName, opties.utf8MetBom ? QByteArray("\xef\xbb\xbf") + text.toUtf8() : EncodeWindows1252(text));
  if (failure)
    std::rethrow_exception(failure);
}

// Exports the fields whether visible or not, by field name and raw text, unlike DataSetToCsvFile
// with its labels and display text. A table that was already open is left at its end, not on its
// first record.
void MemDataToCsvFile(TMemTable& table, const QString& fileName, bool header) {
  const bool wasActive = table.Active();
  const auto quoted = [](const QString& v) {
    bool needs = false;
    // The category test adds the control characters from 127 to 159, which the comparison with 32
    // misses. An empty value needs no quotes.
    for (const QChar c : v)
      if (c == u';' || c == u'"' || c == u' ' || c.unicode() < 32 || c.category() == QChar::Other_Control)
        needs = true;
    if (!needs)
      return v;
    QString q = v;
    q.replace(u'"', QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
  };
  QString text;
  std::exception_ptr failure;
  try {
    table.Open();
    if (header) {
      QStringList names;
      for (int i = 0; i < table.FieldCount(); ++i)
        names << quoted(table.Fields(i).FieldName());
      text += names.join(u';') + QStringLiteral("\r\n");
    }
    for (table.First(); !table.Eof(); table.Next()) {
      QStringList values;
      for (int i = 0; i < table.FieldCount(); ++i)
        values << quoted(table.Fields(i).AsString());
      text += values.join(u';') + QStringLiteral("\r\n");
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Restored before saving, because SaveBytes can throw.
  if (!wasActive)
    table.Close();
  SaveBytes(fileName, EncodeText(text, tTextEncoding::teUtf8Bom));
  if (failure)
    std::rethrow_exception(failure);
}

void CloseAllDataSets(QObject* owner) {
  if (!owner)
    return;
  // The object's own datasets close before those of its children.
  for (TDataSet* ds : OwnedBy(owner))
    if (!dynamic_cast<TMemTable*>(ds))
      ds->Close();
  // Handlers of waiting events can run here, in the middle of closing, so the owner must outlive
  // them. The children are read afterwards.
  QCoreApplication::processEvents();
  for (QObject* child : owner->children())
    CloseAllDataSets(child);
}

// Memory tables are included here, unlike in CloseAllDataSets. An error from Refresh is not caught
// and ends the walk, leaving later datasets unrefreshed.
void RefreshAllDataSets(QObject* owner) {
  if (!owner)
    return;
  for (TDataSet* ds : OwnedBy(owner))
    if (ds->Active())
      ds->Refresh();
  for (QObject* child : owner->children())
    RefreshAllDataSets(child);
}

bool DuplicateCurrentRecord(TDataSet& dataSet) {
  try {
    // Read before Append, since the fields show the new record afterwards. Skipped fields are kept
    // in the list too, so index i means the same field in both loops.
    QList<TDbValue> values;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
      values << dataSet.Fields(i).Value();
    dataSet.Append();
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
      TField& f = dataSet.Fields(i);
      // A key field that is neither read-only nor calculated is copied as well, so the caller
      // gives it a new value before posting.
      if (f.ReadOnly() || f.IsCalculated())
        continue;
      f.SetValue(values[i]);
    }
    return true;
  } catch (const std::exception&) {
    // Nothing here cancels the insert: if copying fails after Append, the caller has to deal with
    // the unposted record.
    return false;
  }
}

void LoadCsvFileIntoGrid(QTableWidget* grid, const QString& fileName, QChar separator) {
  if (!grid)
    return;
  QFile file(fileName);
  // A file that cannot be opened leaves the grid unchanged, without a message.
  if (!file.open(QIODevice::ReadOnly))
    return;
  QString content = DecodeText(file.readAll(), tNoBomRule::nbrUtf8ElseWindows1252).text;
  content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = content.split(u'\n');
  // A closing line break yields an empty last element, which is not a row. An empty file ends up
  // with no lines.
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  // One extra for row 0: three lines make four rows, and the first line lands in row 1.
  grid->setRowCount(static_cast<int>(lines.size()) + 1);
  for (int i = 0; i < lines.size(); ++i) {
    QStringList parts;
    SplitOnChar(&parts, lines[i], separator);
    // Columns are only added. Cells beyond a short line keep their earlier content, so a grid that
    // is reused is cleared by the caller.
    if (parts.size() > grid->columnCount())
      grid->setColumnCount(static_cast<int>(parts.size()));
    for (int c = 0; c < parts.size(); ++c)
      grid->setItem(i + 1, c, new QTableWidgetItem(parts[c]));
  }
}

// The last line gets its carriage return too: lines a and b give "a\rb\r", and an empty memo gives
// an empty text.
QString MemoLinesToText(const QPlainTextEdit* memo) {
  QString text;
  for (const QString& l : MemoLines(memo))
    text += l + QLatin1Char('\r');
  return text;
}

QString CxMemoLinesToText(const QPlainTextEdit* memo) {
  return MemoLinesToText(memo);
}

QString CxMemoLinesJoined(QPlainTextEdit* memo, const QString& separator) {
  if (!memo)
    return {};
  // The selection plays no part in the result, as MemoLines reads the document; it does stay
  // visible in the control.
  memo->selectAll();
  QString text;
  for (const QString& l : MemoLines(memo))
    text += l + separator;
  return text;
}

QString CxMemoToPipeText(QPlainTextEdit* memo) {
  return CxMemoLinesJoined(memo, QStringLiteral("|"));
}

void TextToCxMemoLinesSep(const QString& text, const QString& separator, QPlainTextEdit* memo) {
  if (!memo)
    return;
  QStringList lines;
  QString rest = text;
  // An empty separator is found at position 0 without shortening the rest, so the loop would not
  // end; the test makes the whole text one line. With "|", "a||b|" gives a, an empty line and b.
  for (qsizetype at = rest.indexOf(separator); !separator.isEmpty() && at >= 0; at = rest.indexOf(separator)) {
    lines << rest.left(at);
    rest = rest.mid(at + separator.size());
  }
  if (!rest.isEmpty())
    lines << rest;
  memo->setPlainText(lines.join(u'\n'));
}

// Expects bare carriage returns, as MemoLinesToText writes them. A line feed after one would
// survive the split and show as an extra empty line.
void TextToCxMemoLines(const QString& text, QPlainTextEdit* memo) {
  TextToCxMemoLinesSep(text, QStringLiteral("\r"), memo);
}

void PipeTextToCxMemo(const QString& text, QPlainTextEdit* memo) {
  TextToCxMemoLinesSep(text, QStringLiteral("|"), memo);
  if (memo)
    memo->viewport()->update();
}

void SetCheckedSilently(QCheckBox* box, bool value) {
  if (!box || box->isChecked() == value)
    return;
  // Blocks the signals of the box until the function returns, so controls that follow its state
  // have to be updated by the caller.
  const QSignalBlocker blocker(box);
  box->setChecked(value);
}

bool IsCheckedAndEnabled(const QCheckBox* box) {
  // isEnabled is false as well when a parent is disabled, so a ticked box in a disabled panel
  // counts as off.
  return box && box->isEnabled() && box->isChecked();
}

void SetFocusSafe(QWidget* control) {
  // isVisible also depends on the parents, so a control on a hidden tab page is skipped.
  if (!control || !control->isVisible() || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
    return;
  const QWidget* window = control->window();
  if (!window || !window->isVisible() || !window->isEnabled())
    return;
  control->setFocus();
}

void ResetScrollPositions(QObject* object) {
  if (!object)
    return;
  // Tables, lists and text editors derive from QAbstractScrollArea and are reset too. The
  // horizontal position stays.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(object))
    if (area->verticalScrollBar())
      area->verticalScrollBar()->setValue(0);
  for (QObject* child : object->children())
    ResetScrollPositions(child);
}

void SetCaptionSuffix(QWidget* form, const QString& suffix) {
  if (!form)
    return;
  QString caption = form->windowTitle();
  // Without the cut, repeated calls would pile up suffixes. "Artikelen - Maat" with suffix "Prijs"
  // becomes "Artikelen - Prijs"; a base title must therefore not contain " - " itself.
  const qsizetype at = caption.indexOf(QStringLiteral(" - "));
  if (at >= 0)
    caption = caption.left(at);
  form->setWindowTitle(caption + QStringLiteral(" - ") + suffix);
}

bool IsFormActive(const QWidget* form) {
  // Qt reports no active window while another application has the focus, so the result is false
  // then.
  return form && QApplication::activeWindow() == form;
}

void RestartTimer(QTimer* timer) {
  if (!timer)
    return;
  // A timer that was not running is started as well, with the interval it already has.
  timer->stop();
  timer->start();
}

}  // namespace brevanto
