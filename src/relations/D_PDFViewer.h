#pragma once
// The program's PDF viewer: a maximised window with a ribbon (pages, zoom,
// print) over the document and a "Sluiten" button; and its printing, which
// hands the file itself to the print system with the paper of its first
// page and the printer's own default duplex.

#include <QDialog>
#include <QPointer>

#include "platform/print/U_Print.h"

class QLabel;
class QPdfDocument;
class QPdfView;
class QPushButton;
class QSpinBox;
class QToolBar;

namespace brevanto {

class TPDFViewerDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TPDFViewerDialoog(QWidget* owner = nullptr);
  ~TPDFViewerDialoog() override;

  // True when the file exists, its extension is ".pdf" (in any case) and it
  // loaded; otherwise the viewer is left empty.
  bool OpenDocument(const QString& bestand);
  // Prints the file on the printer at that index of GetPrinterList() (below
  // 0: the default printer), cCopies copies in one job; false when the file
  // does not exist, is no PDF, or the print system did not take the job (the
  // reason in *fout when asked).
  bool PrintDocument(const QString& bestand, int dePrinterIndex, int cCopies, print::rPrintFout* fout = nullptr);

  void RibbonVerbergen(bool verbergen);
  bool RibbonVerborgen() const;

  QPdfDocument* Document() const { return FDocument; }
  QPdfView* View() const { return FView; }
  QToolBar* Ribbon() const { return FRibbon; }
  QPushButton* SluitenButton() const { return FSluiten; }
  QString Bestand() const { return FBestand; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void PaginaGetoond();
  void Afdrukken();

  QPdfDocument* FDocument;
  QPdfView* FView;
  QToolBar* FRibbon;
  QSpinBox* FPagina;
  QLabel* FAantal;
  QPushButton* FSluiten;
  QString FBestand;
  bool FRibbonVerborgen = false;
};

// Hands the PDF file to the print system on the printer at that index of
// GetPrinterList() (below 0: the default printer), copies in one job, with
// the media of its first page and "sides" as ZijdenVanWachtrij says, unless
// zijden names them; the job named titel (empty: the file's name). False
// when it is no PDF that loads, or the print system did not take the job.
bool PdfBestandAfdrukken(const QString& bestand, int printerIndex, int kopieen, print::rPrintFout* fout,
                         const QString& titel = QString(), const QString& zijden = QString());

// The one PDF viewer window, while it exists.
extern TPDFViewerDialoog* PDFViewerDialoog;

// Frees the current PDF viewer, when there is one, and makes a fresh one.
void PDFViewerAanmaken();
// A fresh, empty viewer, its ribbon hidden when asked, shown modally and
// kept (hidden) afterwards.
void PDFViewerTonen(bool hideRibbon);

}  // namespace brevanto
