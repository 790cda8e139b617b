#pragma once
// The program's spreadsheet viewer: a maximised window showing a workbook
// (".xlsx", ".xls") or delimited text, one tab per sheet, with "Sluiten".
// A caller may name a cell (Cell) whose number the window gives back when it
// is closed (CellValue): the sales lines take a spreadsheet article's price
// from its result cell so.

#include <QAbstractTableModel>
#include <QDialog>

#include "platform/files/U_XlsxLezer.h"

class QPushButton;
class QTabBar;
class QTableView;

namespace brevanto {

// The cells of one sheet for a table view, headed A, B, ... and 1, 2, ...
class TSpreadsheetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TSpreadsheetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void ZetBlad(const rSpreadsheetBlad* blad);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const rSpreadsheetBlad* FBlad = nullptr;
};

// The column letters of a 0-based column index: 0 "A", 25 "Z", 26 "AA".
QString KolomLetters(int kolom);

class TSpreadSheetDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TSpreadSheetDialoog(QWidget* owner = nullptr);

  // How delimited text is read (";" and the double quote until set).
  QChar Scheiding = QLatin1Char(';');
  QChar Aanhaling = QLatin1Char('"');
  // A cell in A1 notation, read on "Sluiten" into CellValue: the number in
  // that cell of the active sheet, 0 when the sheet has no such cell, the
  // cell holds no number or the reference is not one.
  QString Cell;
  double CellValue = 0;

  // Loads the file by its extension (".xlsx", ".xls", else delimited text);
  // false with the reason in *fout, the viewer then empty.
  bool Laden(const QString& bestand, QString* fout = nullptr);
  int ActiefBlad() const;
  void ZetActiefBlad(int blad);
  const rSpreadsheet& Werkboek() const { return FWerkboek; }

  QTableView* View() const { return FView; }
  QTabBar* Bladen() const { return FBladen; }
  QPushButton* SluitenButton() const { return FSluiten; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Sluiten();

  rSpreadsheet FWerkboek;
  TSpreadsheetModel* FModel;
  QTableView* FView;
  QTabBar* FBladen;
  QPushButton* FSluiten;
};

// The one spreadsheet viewer window, while it exists.
extern TSpreadSheetDialoog* SpreadSheetDialoog;

// Gives every column of the view its best width; nothing for no view.
void ColumnsAutoFit(QTableView* locTableView);
// Creates the viewer when there is none.
void SpreadSheetViewerAanmaken();

}  // namespace brevanto
