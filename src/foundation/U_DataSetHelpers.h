#pragma once
// Small routines that forms and data modules use on datasets and controls:
// delimited exports of a query or a memory table, a delimited file into a
// grid, closing or refreshing every dataset of a form or module, copying the
// current record, cutting a text to a field's size, memo texts as lines and
// back, a check box set without its handler, safe focusing, scroll positions,
// a caption's suffix, and a few form and timer tests.

#include <QChar>
#include <QString>

class QCheckBox;
class QObject;
class QPlainTextEdit;
class QTableWidget;
class QTimer;
class QWidget;

namespace brevanto {

class TDataSet;
class TField;
class TMemTable;

// --- datasets -------------------------------------------------------------------
// Assigns the text to the field, cut to the field's size in characters.
void SetFieldTextTruncated(TField& field, const QString& text);
// The dataset's visible fields as a delimited text file in Windows-1252:
// separator "," for kind 0, "|" for 2, a tab for 3, ";" otherwise; a header
// of display labels when asked; values as they are, without quotes. A
// separator follows each visible field except the dataset's last field (an
// invisible last field leaves a trailing separator). The dataset ends on its
// first record with its controls on; what was written is saved also when
// an error interrupted the export (the error then reaches the caller).
//
// The options change two of those rules for a caller that asks: UTF-8 with
// a byte-order mark instead of Windows-1252 (which writes "?" for a letter
// outside it), and a value holding the separator, a double quote, CR or LF
// quoted with its quotes doubled (a clean value stays as it is), so that a
// spreadsheet program reads every value back into its own cell.
struct rCsvOpties {
  bool utf8MetBom = false;
  bool aanhalenWaarNodig = false;
};
void DataSetToCsvFile(TDataSet& dataSet, const QString& fileName, int separatorKind, bool header,
                      const rCsvOpties& opties = {});
// The memory table as UTF-8 (with byte-order mark) ";"-delimited text, values
// quoted when they hold the delimiter, a quote, a space or a control
// character; field names as header when asked. The table's active state is
// restored afterwards.
void MemDataToCsvFile(TMemTable& table, const QString& fileName, bool header);
// Closes every dataset that the object owns (and that its children own,
// depth first), memory tables excepted, handling pending events after each
// level. A dataset belongs to an object through TDataSet::SetOwner.
void CloseAllDataSets(QObject* owner);
// Refreshes every open dataset of the object and of its children, depth first.
void RefreshAllDataSets(QObject* owner);
// Appends a copy of the current record (read-only and calculated fields are
// not copied) and leaves it in insert state for the caller to post; false
// when appending or copying failed.
bool DuplicateCurrentRecord(TDataSet& dataSet);
// The file's lines split at the separator into the grid's rows 1 onward (row
// 0 is left alone); the grid grows to the widest line.
void LoadCsvFileIntoGrid(QTableWidget* grid, const QString& fileName, QChar separator);

// --- memos ------------------------------------------------------------------------
// Every line (paragraph) followed by a carriage return.
QString MemoLinesToText(const QPlainTextEdit* memo);
QString CxMemoLinesToText(const QPlainTextEdit* memo);
// Every line followed by the separator; selects the memo's text.
QString CxMemoLinesJoined(QPlainTextEdit* memo, const QString& separator);
QString CxMemoToPipeText(QPlainTextEdit* memo);
// Empties the memo and adds the parts of the text split at carriage returns
// (or the separator); a non-empty remainder is the last line.
void TextToCxMemoLines(const QString& text, QPlainTextEdit* memo);
void TextToCxMemoLinesSep(const QString& text, const QString& separator, QPlainTextEdit* memo);
void PipeTextToCxMemo(const QString& text, QPlainTextEdit* memo);

// --- controls and forms -------------------------------------------------------------
// Sets the box without running its change handlers.
void SetCheckedSilently(QCheckBox* box, bool value);
bool IsCheckedAndEnabled(const QCheckBox* box);
// Focuses the control only when it and its window can take focus and it is
// visible and enabled; never fails.
void SetFocusSafe(QWidget* control);
// Scrolls every scroll area of the object and its children back to the top.
void ResetScrollPositions(QObject* object);
// Cuts the caption at its first " - " and appends " - " and the suffix.
void SetCaptionSuffix(QWidget* form, const QString& suffix);
// The form exists, is the active window and is not being destroyed.
bool IsFormActive(const QWidget* form);
// Stops and starts the timer, which restarts its interval.
void RestartTimer(QTimer* timer);

}  // namespace brevanto
