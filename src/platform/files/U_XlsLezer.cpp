// The older binary workbook through freexl: the values as the writing
// program stored them (formula results included).
#include <freexl.h>

#include <QFile>

#include "platform/files/U_XlsxLezer.h"

namespace brevanto {

// Fills uit with the sheets in workbook order and returns at the first failure. Sheets appended
// before that failure stay in uit, so the content counts only when the result is true. fout may be
// null.
bool XlsLezen(const QString& bestand, rSpreadsheet& uit, QString* fout) {
  uit = {};
  const void* handle = nullptr;
  const QByteArray pad = QFile::encodeName(bestand);
  const int open = freexl_open(pad.constData(), &handle);
  // freexl asks for a close even after a failed open.
  struct rSluiten {
    // A reference to the handle, released in the destructor, so each return below closes the
    // workbook. A null handle is skipped.
    const void*& h;
    ~rSluiten() {
      if (h)
        freexl_close(h);
    }
  } sluiten{handle};
  if (open != FREEXL_OK) {
    if (fout)
      *fout = QStringLiteral("no binary workbook, or a damaged one (freexl error %1)").arg(open);
    return false;
  }
  unsigned int aantal = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &aantal) != FREEXL_OK || aantal == 0) {
    if (fout)
      *fout = QStringLiteral("the workbook has no sheets");
    return false;
  }
  for (unsigned short b = 0; b < aantal; ++b) {
    rSpreadsheetBlad blad;
    // A name that cannot be fetched leaves blad.naam empty; the sheet is still read.
    const char* naam = nullptr;
    if (freexl_get_worksheet_name(handle, b, &naam) == FREEXL_OK && naam)
      blad.naam = QString::fromUtf8(naam);
    unsigned int rijen = 0;
    unsigned short kolommen = 0;
    // freexl reads dimensions and cells from the active sheet, so the selection has to come first.
    if (freexl_select_active_worksheet(handle, b) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rijen, &kolommen) != FREEXL_OK) {
      if (fout)
        *fout = QStringLiteral("the sheet \"%1\" cannot be read").arg(blad.naam);
      return false;
    }
    // Rows past kMaxRijen would be dropped by ZetCel anyway; stopping here saves the calls.
    for (unsigned int r = 0; r < rijen && r < unsigned(rSpreadsheetBlad::kMaxRijen); ++r) {
      for (unsigned short k = 0; k < kolommen; ++k) {
        FreeXL_CellValue cel;
        if (freexl_get_cell_value(handle, r, k, &cel) != FREEXL_OK)
          continue;
        QVariant waarde;
        switch (cel.type) {
          case FREEXL_CELL_INT:
            // Whole numbers become double, so both numeric cell types arrive as one type.
            waarde = double(cel.value.int_value);
            break;
          case FREEXL_CELL_DOUBLE:
            waarde = cel.value.double_value;
            break;
          // freexl hands dates and times over as formatted text, so they are stored like strings.
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            if (cel.value.text_value)
              waarde = QString::fromUtf8(cel.value.text_value);
            break;
          default:
            break;
        }
        // An empty or unknown cell leaves waarde invalid, which ZetCel ignores.
        blad.ZetCel(int(r), int(k), waarde);
      }
    }
    uit.bladen.append(std::move(blad));
  }
  return true;
}

}  // namespace brevanto
