#pragma once
// The program's grid: one or more database table views (levels, shown as
// tabs when there are several) that keep their layout per employee in the
// administration's table "settings_gridviews", with named profiles that are
// private or shared, and the program's own column-header menu.
//
//   auto* grid = new TbrcxGrid(QStringLiteral("Grid_Artikelen"), this);
//   grid->AddView(QStringLiteral("View_Artikelen"), DataMod_Ord->Artikelen_Table);
//   grid->Loaded();      // keeps the designed layouts, then restores the stored ones
//
// A private layout row is found by (form, grid, view, private, userid,
// profile name), a shared one by (form, grid, view, private, profile name);
// the form is the name of the grid's window, the view's name carries the
// caller's key extension. The layout text is the view's own
// (TcxGridDBTableView::StoreLayout); a row holds it as it was stored and a
// restore reads it strictly.

#include <QList>
#include <QString>
#include <QWidget>

class QMenu;
class QTabWidget;

namespace brevanto {

class TDataSet;
class TcxGridDBTableView;

class TbrcxGrid : public QWidget {
  Q_OBJECT

 public:
  TbrcxGrid(const QString& name, QWidget* parent = nullptr);
  // Stores the layouts (as the employee's private default) unless the main
  // window is closing or gone.
  ~TbrcxGrid() override;

  TcxGridDBTableView* AddView(const QString& name, TDataSet* dataSet, const QString& caption = QString());
  const QList<TcxGridDBTableView*>& Views() const { return views_; }
  TcxGridDBTableView* ActiveView() const;
  // The name of the window that owns the grid: the first part of the key.
  QString FormName() const;

  // After the window is built: keeps each view's designed layout, applies
  // the defaults of every view and restores the employee's layouts.
  void Loaded();

  // Stores every view's layout; with importView, stores importConfig as the
  // layout of that one view. A found row other than the employee's own
  // default is overwritten only after one question (31220/31221) per call;
  // "no" leaves that view and every following one unchanged. Returns false
  // when nothing could be stored (no administration, main window closing).
  bool StoreGridSettings(const QString& keyExt, bool isPrivate, const QString& importConfig,
                         TcxGridDBTableView* importView, const QString& profileName);
  // Restores every view from its row: with isPrivate the employee's own row,
  // else the shared one, of that profile name. A view without a row keeps
  // its layout (without a profile name it tries the per-user store's old
  // layout first). The view's Tag becomes the row's id.
  void RestoreGridSettings(const QString& keyExt, bool isPrivate, const QString& profileName);
  // Every view back to its designed layout.
  void RestoreDefaultViews();
  // Removes the columns that no longer match a field of their dataset.
  void ClearGridColumns();

  // The column-header menu of a view (the program's own entries); made for
  // the column under the mouse, or -1.
  QMenu* MakeHeaderMenu(TcxGridDBTableView* view, int column);

  // The per-user store key of a view's layout in older versions (read only).
  QString LegacyLayoutKey(const TcxGridDBTableView& view, const QString& keyExt) const;

 private:
  void Standaarden(TcxGridDBTableView& view);
  QTabWidget* tabs_ = nullptr;
  QList<TcxGridDBTableView*> views_;
  QList<QString> defaultViews_;  // the designed layout of each view
  bool loaded_ = false;
};

// Exports the grid's active view to a new file in the program's temporary
// folder ("Brevanto/GridExport~n", ".xlsx" or ".html") and opens it. Returns
// the file, empty when nothing was written (the reason has been shown).
QString GridExporteren(TbrcxGrid* grid, bool asHtml);

}  // namespace brevanto
