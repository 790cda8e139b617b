#pragma once
// A database table view of the program's grid: the rows of a dataset in a
// table, with columns the user moves, sizes, hides, aligns and sorts, and a
// layout that travels as text (StoreLayout / RestoreLayout) so that the grid
// can keep it per employee and as named profiles.
//
// The view never loads a table: it shows the dataset through TDataSetModel,
// which reads a window of rows. Sorting is the engine's (the dataset's order,
// which ends in its key); it is offered only for fields of the table (not for
// fields computed in the program) and only while the window has set no range
// or master link, which depend on the dataset's own order and which the view
// never changes.
//
// The footer shows a total under a column (None/Sum/Min/Max/Count/Average),
// made by the engine over the rows the window shows (its range, master link
// and filter) whenever they change, never while the view scrolls.
//
// The layout text is our own, versioned JSON: columns by field name (order,
// width, visible, alignment, wrapping), the sort order, the totals of the footer and
// of the group footers, and the view's switches.
// Restoring reads it strictly: unknown keys and columns of fields the dataset
// does not have (or computes) are dropped, and a text that is not ours, or
// too large to be ours, leaves the view as it was.

#include "platform/db/U_DataSet.h"
#include "platform/ui/U_GridFilter.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTableView>
#include <QTimer>

#include <memory>

namespace brevanto {

class TDataSet;
class TDataSetModel;
class TGridNieuweRij;

class TcxGridDBTableView : public QTableView {
  Q_OBJECT

 public:
  explicit TcxGridDBTableView(const QString& name, QWidget* parent = nullptr);
  ~TcxGridDBTableView() override;

  // The text that marks a layout as ours, and its version.
  static constexpr const char* kLayoutKind = "brevanto-gridview";
  // Version 2 added the columns' wrapping and the filter builder's
  // conditions, version 3 the grouping on a list of fields each with its
  // order; texts of versions 1 and 2 still read.
  static constexpr int kLayoutVersion = 3;
  // A larger text is not a layout of ours.
  static constexpr qsizetype kMaxLayoutSize = 1024 * 1024;

  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const { return dataSet_; }
  TDataSetModel* Model() const { return model_.get(); }

  // The id of the stored layout restored last (0: none).
  int Tag = 0;

  // --- columns, by field name; a logical column is a column of the model ---
  QStringList ColumnFields() const;               // in the order shown
  int ColumnOfField(const QString& field) const;  // logical column, -1 when none
  QString FieldOfColumn(int logical) const;
  void SetColumnVisible(const QString& field, bool visible);
  bool ColumnVisible(const QString& field) const;
  void SetColumnAlignment(const QString& field, Qt::Alignment alignment);
  Qt::Alignment ColumnAlignment(const QString& field) const;
  void BestFit(const QString& field);
  void BestFitAll();
  // A column's caption: its own when one was set (the translation sets
  // them), else the field's display label.
  QString ColumnCaption(const QString& field) const;
  void SetColumnCaption(const QString& field, const QString& caption);
  // Whether the column has a caption of its own (not its field's label).
  bool HasOwnColumnCaption(const QString& field) const { return captions_.contains(field.toLower()); }
  // The column of a field shows another field of the dataset in its place;
  // false (and the column as it was) when the dataset has no such field.
  bool SubstituteColumnField(const QString& field, const QString& by);

  // The text the view shows over its rows when it has none; empty: nothing.
  QString NoDataText() const { return noDataText_; }
  void SetNoDataText(const QString& text);

  // A plain data grid: a grid whose columns are bound to their fields as a
  // simple data grid's are, so that the translation re-binds a column of a
  // language field (N_Omschrijving) to the interface language's field and
  // translates the columns' captions with the window's other texts.
  bool PlainDataGrid = false;

  // --- multi-line cells --------------------------------------------------------
  // A column whose cells wrap their text over as many lines as its width
  // needs (line breaks in the text kept). The rows on screen grow to show
  // their wrapped cells whole, up to the height of the view; they are
  // measured as they come into view, never the rows off screen.
  void SetColumnWordWrap(const QString& field, bool wrap);
  bool ColumnWordWrap(const QString& field) const;
  // The height a row needs for its wrapped cells (the default row height
  // when none of its cells wraps).
  int RowHeightNeeded(int row) const;

  // --- hot tracking ------------------------------------------------------------
  // The row under the mouse is lit, all its cells alike. Off by default; the
  // grid switches it on for its views.
  void SetHotTrack(bool on);
  bool HotTrack() const { return hotTrack_; }
  // The view row under the mouse (-1: none, or hot tracking off).
  int HotRow() const { return hotRow_; }

  // --- grid mode -----------------------------------------------------------------
  // A view in grid mode is a plain paged grid: it shows and sorts the rows a
  // page at a time and offers nothing that makes the engine read every row
  // of the window's range: no grouping, no totals in the footers, no search
  // panel, no filter row and no filter builder (their switches, conditions and totals are
  // dropped when it is switched on, and a restored layout brings none). Off
  // by default; a window sets it for a view of a table too large for those.
  void SetGridMode(bool on);
  bool GridMode() const { return gridMode_; }

  // --- sorting -------------------------------------------------------------
  // A range of one value per leading field of the order (a tree node's
  // articles) stays: the rows are sorted inside it, by the range's fields,
  // the field and the dataset's key; a span or prefix range cannot be kept
  // and refuses sorting, as a master-detail link does.
  bool CanSort(const QString& field) const;
  // Sorts on one field (ascending or descending); an empty field restores
  // the dataset's own order. False when the field cannot be sorted on.
  bool SortBy(const QString& field, bool descending);
  QString SortField() const { return sortField_; }
  bool SortDescending() const { return sortDescending_; }

  // --- editing in cells -----------------------------------------------------
  // Off by default. When on, typing in a cell (or F2, a double click) edits
  // the field of that row: the dataset goes into edit, leaving the row posts
  // it (a post that fails keeps the user on the row), Esc cancels it. Fields
  // the program computes, read-only fields and read-only columns are never
  // edited. With AllowDelete, Ctrl+Delete deletes the row through the
  // dataset (its record events decide).
  //
  // With AllowInsert, the Insert key begins a new record through the
  // dataset (its insert events give it its defaults): it shows as a row
  // before the row the user stood on, typing fills it, Enter or leaving the
  // row posts it (a post the dataset refuses keeps the row as typed, and
  // says why), Esc cancels it. Enter on a row being edited posts it too.
  bool Editing = false;
  // While grouped, cells of the opened groups' rows are edited too (never
  // the grouped field's); each edited cell is posted at once. Off by default.
  bool EditWhileGrouped = false;
  bool AllowDelete = false;
  bool AllowInsert = false;
  // Whether a new record can be begun now (AllowInsert, editing, a dataset
  // that takes rows, not grouped).
  bool CanInsert() const;
  // Begins a new record before the current row (after the last row with
  // append), as the Insert key does; false when none was begun.
  bool InsertRecord(bool append = false);
  void SetColumnReadOnly(const QString& field, bool readOnly);
  bool CanEdit(int logical) const;
  // Writes an edited value into the row's field (the editor's commit).
  bool WriteCell(int row, int logical, const QVariant& value);

  // --- incremental search -----------------------------------------------------
  // In a grid whose cells are not edited, typing goes to the first row (in
  // the view's order) whose value in the focused text column starts with
  // what was typed: the dataset locates it in the engine by key, the view
  // shows it. Case counts as the column's text rules say (columns compared
  // without regard to case find either). A key that would find nothing is
  // not taken; Backspace shortens the text, a pause of kIncSearchPause ms or
  // Esc clears it.
  static constexpr int kIncSearchPause = 1500;
  // Positions on the first row whose focused column starts with the text;
  // false (and the view where it was) when none does or the column cannot be
  // searched. An empty text only clears it.
  bool IncrementalSearch(const QString& text);
  QString IncrementalSearchText() const { return zoekTekst_; }
  // The column typing searches: the focused one, else the sorted one, else
  // the first shown; empty when it holds no text of the table.
  QString IncrementalSearchField() const;

  // --- totals in the footer and the group footers ---------------------------
  // Whether that total can be shown under the field's column (never of a
  // field the program computes, Sum and Average only of numbers).
  bool CanSummarize(const QString& field, TDataSet::tAggregate kind) const;
  // Sets the footer's total under a column (agNone removes it); false when
  // it cannot be shown.
  bool SetSummary(const QString& field, TDataSet::tAggregate kind);
  TDataSet::tAggregate Summary(const QString& field) const;
  // A group total shows in the group rows while ShowGroupFooters is on;
  // choosing one (from a group row's menu) switches them on.
  bool SetGroupSummary(const QString& field, TDataSet::tAggregate kind);
  TDataSet::tAggregate GroupSummary(const QString& field) const;
  // The footer's text under a column as last made ("Sum: 12,50"; empty when
  // the column has none).
  QString FooterText(const QString& field) const;
  // Makes the footer's totals now (the view does so itself, soon after the
  // rows changed).
  void RecalcFooter();
  // The totals asked of a dataset for the given totals by field (lower case).
  QList<TDataSet::TAggregate> AggregatesOf(const QHash<QString, TDataSet::tAggregate>& totals,
                                           QStringList* fields) const;
  // The text of a total: its name and value.
  static QString SummaryText(TDataSet::tAggregate kind, const TField* field, const TDbValue& value);

  // --- grouping ---------------------------------------------------------------
  // The rows grouped on a list of fields, the first outermost: a group row
  // per value of a level within its outer group (counted by the engine, read
  // a page of groups at a time), each level in its own order (ascending or
  // descending by value), a group opened to show its inner groups or, at the
  // last level, its rows in the dataset's order, read a page at a time as
  // they come into view. Not on fields the program computes, and not while a
  // callback decides on the rows. Cells are not edited while grouped unless
  // EditWhileGrouped is on.
  struct TGroupLevel {
    QString field;
    bool descending = false;
    friend bool operator==(const TGroupLevel&, const TGroupLevel&) = default;
  };
  bool CanGroup(const QString& field) const;
  // Groups on the fields (empty: no grouping); false (and the grouping as it
  // was) when one of them cannot be grouped on or is named twice.
  bool GroupBy(const QList<TGroupLevel>& levels);
  // Groups on one field, ascending (empty: no grouping).
  bool GroupBy(const QString& field);
  QList<TGroupLevel> GroupLevels() const { return groupLevels_; }
  // The outermost level's field (empty: not grouped).
  QString GroupField() const { return groupLevels_.isEmpty() ? QString() : groupLevels_.first().field; }
  bool Grouped() const { return !groupLevels_.isEmpty(); }
  // Group rows by view row.
  bool IsGroupRow(int row) const;
  bool IsExpanded(int row) const;
  void SetExpanded(int row, bool expanded);
  // Every group opened (or closed), those opened or closed by hand before
  // included: a switch, so that nothing is read of the groups until they
  // come into view.
  void ExpandAll();
  void CollapseAll();
  // The level (0 outermost) of a group row or group footer row; -1 for
  // other rows.
  int GroupRowLevel(int row) const;
  // The row after an opened group's rows that shows its totals while the
  // group footers show.
  bool IsGroupFooterRow(int row) const;
  // The number of rows of the group of a group row (-1 for other rows).
  qint64 GroupRowCount(int row) const;
  // The value of its level's field that a group row or group footer row
  // stands for (null for other rows).
  TDbValue GroupRowValue(int row) const;
  // The text of a group row's caption or a group total in its column (of a
  // group footer row: the group total).
  QString GroupRowText(int row, const QString& field) const;
  // A group's caption: the field, the group's value and its number of rows.
  static QString GroupCaption(const TField& field, const TDbValue& key, qint64 rows);
  // Where a group row's caption is drawn, in the viewport: from the first
  // column shown over the columns after it up to the first that shows a
  // group total, so that the caption is read whole rather than cut at the
  // first column's width. Empty for other rows.
  QRect GroupCaptionRect(int row) const;
  // The column (logical) that holds a group row's caption: the first shown.
  int GroupCaptionColumn() const;

  // --- search panel, filter row and filter box --------------------------------
  // All of them filter through the dataset's view condition (typed
  // conditions with bound values on top of what the window set), never
  // through SQL text, and only on fields of the table, never computed ones.
  //
  // The search text: words, "quoted phrases" and -words that must not occur,
  // each looked for (without regard to case, "%", "_" and "\" as themselves)
  // in the text columns shown. Typing in the panel applies it 500 ms after
  // the last key; Enter or the find button at once.
  static constexpr int kSearchDelay = 500;
  void SetSearchText(const QString& text);
  QString SearchText() const { return searchText_; }
  // The filter row's condition of a column: a text column holds the rows
  // containing the text; other columns compare with "=" or the operator the
  // text starts with (<, <=, >, >=, <>), the value read in the user's format
  // of the column's type. Empty text removes it. False (and error) for a
  // value that is not of the column's type; the column's condition then
  // stays as it was.
  bool SetColumnFilter(const QString& field, const QString& text, QString* error = nullptr);
  QString ColumnFilter(const QString& field) const;
  // The filter box's switch: the search and filters apply while it is on.
  void SetFilterActive(bool active);
  bool FilterActive() const { return filterActive_; }
  // A condition of the window's own on the rows it lists (the filter
  // language, "?" for values bound in order), which holds together with the
  // user's search and filters whatever they are, also with the filter box
  // off: a window that must never list some rows of a dataset it shares with
  // others says so here. Empty: none.
  void SetOwnCondition(const QString& condition, const QList<TDbValue>& values = {});
  QString OwnCondition() const { return ownCondition_; }
  // The filter as the filter builder edits it: the filter row's conditions
  // and the builder's own, all of which must hold. Setting it gives the
  // filter row back the conditions it can show (one per column, as the row
  // reads them) and keeps the rest as the builder's; what does not hold
  // (fields the view does not show or that the program computes, values not
  // of their field's type) is dropped. The search text stays.
  TGridFilter FilterTree() const;
  void SetFilterTree(const TGridFilter& filter);
  // Whether a field is one the filters may name: a column of the view over
  // a field of the table (not one the program computes), outside grid mode.
  bool CanFilter(const QString& field) const;
  // Removes the search text and every condition.
  void ClearFilter();
  // The conditions as the filter box shows them.
  QString FilterDescription() const;

  // --- switches kept with the layout ---------------------------------------
  bool ShowFooter = false;
  bool ShowGroupFooters = false;
  bool ShowGroupByBox = false;
  bool ShowSearchPanel = false;
  bool ShowFilterRow = false;

  // --- the layout as text --------------------------------------------------
  QString StoreLayout() const;
  // False (and the view unchanged) when the text is not a layout of ours;
  // error then says why.
  bool RestoreLayout(const QString& text, QString* error = nullptr);
  // Whether the view has columns to store: bound to a dataset whose columns
  // it shows, or kept from a dataset it showed before (closed, or let go)
  // or restored while it had none. A view that never had columns has no
  // layout worth storing: storing it would put a layout without columns
  // over the one the employee made.
  bool HasColumnLayout() const;
  // Whether a layout text names at least one column.
  static bool LayoutNamesColumns(const QString& text);
  // The designed state: every column visible in the model's order, default
  // widths and alignments, the dataset's own order, no totals, the switches
  // off.
  void ResetLayout();

  // The strips the view shows around its rows, which the grid lays out
  // around the view: the footer below it. Each shows while its switch is on.
  QWidget* Footer() const;
  QWidget* GroupByBox() const;
  QWidget* SearchPanel() const;
  QWidget* FilterRow() const;
  QWidget* FilterBox() const;
  // Shows or hides the strips after a switch changed.
  void UpdateStrips();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Typing where no cell is edited (a read-only column of an edited grid):
  // the engine's search, never the item view's own, which reads row after row.
  void keyboardSearch(const QString& search) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // On a group row: the menu of the group footers' totals of that column.
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 signals:
  // The header's context menu was asked for on a column.
  void HeaderMenuRequested(int logical, const QPoint& globalPos);

 private:
  class TVolger;
  class TVoet;
  class TGroepen;
  class TGroepVak;
  class TZoekPaneel;
  class TFilterRij;
  class TFilterVak;
  void Filteren();
  QJsonObject FilterTekst() const;
  void FilterUitTekst(const QJsonObject& filter);
  struct rKolomFilter {
    QString op;  // "like" for a text column, else a comparison
    TDbValue waarde;
    QString tekst;  // as the user typed it
  };
  static bool LeesKolomFilter(const TField& veld, const QString& tekst, rKolomFilter& uit, QString* fout);
  static QString KolomFilterTekst(const TField& veld, const rKolomFilter& f);
  void Bijwerken();
  // The columns as arranged, kept while the dataset is closed (the header
  // then has none) and put back by field name when it opens again.
  struct rKolomStand {
    QString veld;
    int breedte = 0;
    bool verborgen = false;
  };
  void KolommenBewaren();
  void DataSetWeg();
  void KolommenTerug();
  void ZetModel(QAbstractItemModel* model);
  void Rebind();
  void VolgSelectie();
  bool NaarRecord(const TDbRow& row);
  void PlanTotalen();
  bool ZetTotaal(QHash<QString, TDataSet::tAggregate>& totalen, const QString& field, TDataSet::tAggregate kind);
  // Moves the dataset onto the view's row; false (and a message) when the
  // record being edited could not be posted.
  bool NaarRij(int row);
  // Puts the view's current row on the dataset's record, in the current
  // column (else in that column).
  void VolgRecord(int kolom = -1);
  // Posts the record being edited or inserted; false (it stays) when refused.
  bool Posten();
  int EersteBewerkbareKolom() const;
  // The rows on screen get the height their wrapped cells need.
  void Groeien();
  void ZetHotRij(int row);
  void RijBijwerken(int row);
  TDataSet* dataSet_ = nullptr;
  std::unique_ptr<TDataSetModel> model_;
  QAbstractItemModel* cellen_ = nullptr;  // the model the view shows: model_ with editing
  TGridNieuweRij* nieuw_ = nullptr;       // model_ with the record being inserted
  bool achteraan_ = false;                // the next new record shows after the last row
  QSet<QString> readOnly_;                // columns, by field name in lower case
  QStringList kolomVelden_;               // the field of each column while the dataset was open
  QList<rKolomStand> bewaard_;            // in the order shown
  // The whole layout the view puts on its columns when they are next
  // there: restored while the view had no columns, or kept when the view
  // let its dataset go (the pages bind their lists only while they show).
  QString wachtend_;
  void WachtendeLayoutToepassen();
  // Widens a column that is narrower than its caption.
  void BreedGenoegVoorBijschrift(int logical);
  bool terug_ = false;                        // moving back to a row whose post failed
  QHash<QString, Qt::Alignment> alignments_;  // by field name, lower case
  QString sortField_;
  bool sortDescending_ = false;
  // The dataset's order before the view sorted it.
  bool ownOrderKept_ = false;
  QString ownIndexName_, ownIndexFieldNames_;
  // Totals by field name in lower case, and the footer's texts made of them.
  QHash<QString, TDataSet::tAggregate> summaries_, groupSummaries_;
  QHash<QString, QString> footerTexts_;
  std::unique_ptr<TVolger> volger_;  // hears the rows change
  TVoet* voet_ = nullptr;
  TGroepVak* groepVak_ = nullptr;
  QList<TGroupLevel> groupLevels_;
  TZoekPaneel* zoekPaneel_ = nullptr;
  TFilterRij* filterRij_ = nullptr;
  TFilterVak* filterVak_ = nullptr;
  QString searchText_;
  QMap<QString, rKolomFilter> kolomFilters_;  // by field name in lower case
  TGridFilter bouwer_;                        // the filter builder's conditions beyond the row's
  bool filterActive_ = true;
  QList<TDbValue> viewValues_;  // the values of the view condition set last
  QString ownCondition_;
  QList<TDbValue> ownValues_;
  std::unique_ptr<TGroepen> groepen_;
  QTimer totalenTimer_;
  QString zoekTekst_;  // typed for the incremental search
  QTimer zoekPauze_;
  QSet<QString> wrap_;         // wrapping columns, by field name in lower case
  bool gegroeid_ = false;      // rows may have a height of their own
  bool groeiend_ = false;      // growing rows now
  bool huidigVolgen_ = false;  // the current row changed since rows last grew
  bool hotTrack_ = false;
  int hotRow_ = -1;
  bool gridMode_ = false;
  QHash<QString, QString> captions_;            // own column captions, by field name in lower case
  QList<QPair<QString, QString>> substitutes_;  // fields shown in place of others, in order
  QString noDataText_;
};

}  // namespace brevanto
