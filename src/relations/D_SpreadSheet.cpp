/*
 * Shows a workbook or a delimited text file in a dialog, one tab per sheet, and can hand the
 * number in one cell back to its caller. Laden picks a reader by file extension and fills
 * FWerkboek; ZetActiefBlad or a tab click then points the table model at one sheet inside it. The
 * model only borrows that sheet, so it has to let go before FWerkboek is replaced. Sluiten looks
 * up the requested cell in the active sheet before it ends the dialog.
 */
#include "relations/D_SpreadSheet.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/U_ViewerVenster.h"

namespace brevanto {

TSpreadSheetDialoog* SpreadSheetDialoog = nullptr;

QString KolomLetters(int kolom) {
  QString letters;
  // Letters have no zero digit, hence the n - 1 in both steps. Column 27 starts with n = 28: 27 %
  // 26 gives "B", then n becomes 1 and gives "A", so "AB".
  for (int n = kolom + 1; n > 0; n = (n - 1) / 26)
    letters.prepend(QChar(u'A' + (n - 1) % 26));
  return letters;
}

// The sheet is not copied and must outlive its use here; nullptr empties the model. The reset
// makes attached views drop their old indexes and ask for the new sizes.
void TSpreadsheetModel::ZetBlad(const rSpreadsheetBlad* blad) {
  beginResetModel();
  FBlad = blad;
  endResetModel();
}

int TSpreadsheetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || !FBlad ? 0 : FBlad->rijen;
}

int TSpreadsheetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !FBlad ? 0 : FBlad->kolommen;
}

QVariant TSpreadsheetModel::data(const QModelIndex& index, int role) const {
  if (!FBlad || !index.isValid())
    return {};
  const QVariant waarde = FBlad->Cel(index.row(), index.column());
  // The stored type decides, not the look of the text: digits held as a string stay left-aligned
  // and unformatted. Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3
  // with the locale's decimal sign.
  const bool getal = waarde.typeId() == QMetaType::Double;
  if (role == Qt::DisplayRole)
    return getal ? QLocale().toString(waarde.toDouble(), 'g', 15) : waarde;
  if (role == Qt::TextAlignmentRole)
    return getal ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant TSpreadsheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole)
    return {};
  return orientation == Qt::Horizontal ? QVariant(KolomLetters(section)) : QVariant(section + 1);
}

TSpreadSheetDialoog::TSpreadSheetDialoog(QWidget* owner) : QDialog(owner) {
  ViewerVensterInrichten(*this, QStringLiteral("SpreadSheetDialoog"), QStringLiteral("Spreadsheet-bestanden"));
  FModel = new TSpreadsheetModel(this);
  FView = new QTableView(this);
  FView->setObjectName(QStringLiteral("SheetView"));
  FView->setModel(FModel);
  FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FBladen = new QTabBar(this);
  FBladen->setObjectName(QStringLiteral("Bladen"));
  FBladen->setShape(QTabBar::RoundedSouth);
  FBladen->setFocusPolicy(Qt::NoFocus);
  FSluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  FSluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  FSluiten->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FView, 1);
  layout->addWidget(FBladen);
  layout->addLayout(KnoppenRij({FSluiten}));
  // Serves tab changes made by the user; the code below blocks the signal and sets the model
  // itself. A bar without tabs reports -1, which the range test drops.
  connect(FBladen, &QTabBar::currentChanged, this, [this](int blad) {
    if (blad >= 0 && blad < FWerkboek.bladen.size()) {
      FModel->ZetBlad(&FWerkboek.bladen.at(blad));
      ColumnsAutoFit(FView);
    }
  });
  connect(FSluiten, &QPushButton::clicked, this, [this] { Sluiten(); });
}

void TSpreadSheetDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FView->setFocus();
}

bool TSpreadSheetDialoog::Laden(const QString& bestand, QString* fout) {
  // The model points into FWerkboek, so it is detached before the workbook is overwritten.
  FModel->ZetBlad(nullptr);
  {
    // Removing tabs changes the current one; unblocked, the handler would attach the model again
    // to a sheet about to disappear.
    const QSignalBlocker stil(FBladen);
    while (FBladen->count() > 0)
      FBladen->removeTab(0);
  }
  FWerkboek = {};
  const QFileInfo info(bestand);
  QString reden;
  bool gelezen = false;
  if (!info.isFile()) {
    reden = QStringLiteral("the file does not exist");
  } else {
    // Only the last suffix counts and case does not: "prijs.v2.XLSX" gives "xlsx".
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("xlsx") || ext == QLatin1String("xlsm"))
      gelezen = XlsxLezen(bestand, FWerkboek, &reden);
    else if (ext == QLatin1String("xls"))
      gelezen = XlsLezen(bestand, FWerkboek, &reden);
    else
      gelezen = CsvLezen(bestand, Scheiding, Aanhaling, FWerkboek, &reden);
  }
  if (!gelezen) {
    FWerkboek = {};
    if (fout)
      *fout = reden;
    return false;
  }
  {
    const QSignalBlocker stil(FBladen);
    for (const rSpreadsheetBlad& blad : FWerkboek.bladen)
      FBladen->addTab(blad.naam);
  }
  FBladen->setVisible(FWerkboek.bladen.size() > 1);
  SetCaptionSuffix(this, info.fileName());
  ZetActiefBlad(FWerkboek.actiefBlad);
  return true;
}

int TSpreadSheetDialoog::ActiefBlad() const {
  return FWerkboek.bladen.isEmpty() ? -1 : FBladen->currentIndex();
}

void TSpreadSheetDialoog::ZetActiefBlad(int blad) {
  if (blad < 0 || blad >= FWerkboek.bladen.size())
    return;
  // The model is set directly because setCurrentIndex is silent when the index stays the same, as
  // with sheet 0 just after loading.
  const QSignalBlocker stil(FBladen);
  FBladen->setCurrentIndex(blad);
  FModel->ZetBlad(&FWerkboek.bladen.at(blad));
  ColumnsAutoFit(FView);
}

void TSpreadSheetDialoog::Sluiten() {
  if (!Cell.isEmpty()) {
    // Reset first, so each failed lookup below ends in 0. With no Cell given, CellValue is left as
    // it was.
    CellValue = 0;
    int kolom = 0;
    int rij = 0;
    const int blad = ActiefBlad();
    if (blad >= 0 && CelVerwijzingLezen(Cell, kolom, rij)) {
      const QVariant waarde = FWerkboek.bladen.at(blad).Cel(rij, kolom);
      if (waarde.typeId() == QMetaType::Double)
        CellValue = waarde.toDouble();
    }
  }
  done(kMrClose);
}

// Widths belong to the view's header and not to a sheet, so both places that switch sheets call
// this after ZetBlad.
void ColumnsAutoFit(QTableView* locTableView) {
  if (!locTableView || !locTableView->model())
    return;
  // A column's width from the rows in view and the header, not from every
  // row of a long sheet.
  locTableView->horizontalHeader()->setResizeContentsPrecision(200);
  locTableView->resizeColumnsToContents();
}

void SpreadSheetViewerAanmaken() {
  if (!SpreadSheetDialoog)
    CreateDialogForm(SpreadSheetDialoog, /*freeAfter=*/false, /*ownedByApplication=*/true);
}

}  // namespace brevanto
