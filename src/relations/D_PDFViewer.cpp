/*
 * Shows a PDF in a modal window and hands PDF files to the print system. Page steps go to the
 * view's navigator, which counts from 0, and its signal brings the page box, which counts from 1,
 * back in step through PaginaGetoond. OpenDocument must succeed before the print action does
 * anything, since it fills FBestand. Printing sends the file on disk, not the picture in the view,
 * through PdfBestandAfdrukken, which needs no window. The global viewer is replaced at each
 * PDFViewerTonen and stays alive after closing.
 */
#include "relations/D_PDFViewer.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_KnoppenRij.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_PrinterKeuze.h"
#include "relations/U_ViewerVenster.h"

namespace brevanto {

TPDFViewerDialoog* PDFViewerDialoog = nullptr;

namespace {

// Only the last extension counts, in any case: "brief.PDF" passes, "brief.pdf.txt" does not. A
// folder named "x.pdf" is refused by isFile.
bool IsPdfBestand(const QString& bestand) {
  const QFileInfo info(bestand);
  return info.isFile() && info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TPDFViewerDialoog::TPDFViewerDialoog(QWidget* owner) : QDialog(owner) {
  ViewerVensterInrichten(*this, QStringLiteral("PDFViewerDialoog"), QStringLiteral("PDF-bestanden"));

  FDocument = new QPdfDocument(this);
  FView = new QPdfView(this);
  FView->setObjectName(QStringLiteral("PdfView"));
  FView->setDocument(FDocument);
  FView->setPageMode(QPdfView::PageMode::MultiPage);
  FView->setZoomMode(QPdfView::ZoomMode::FitToWidth);

  FRibbon = new QToolBar(this);
  FRibbon->setObjectName(QStringLiteral("Ribbon"));
  FRibbon->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto* vorige = FRibbon->addAction(QStringLiteral("&Vorige pagina"));
  vorige->setObjectName(QStringLiteral("Action_VorigePagina"));
  vorige->setShortcut(QKeySequence(Qt::Key_PageUp));
  FPagina = new QSpinBox(FRibbon);
  FPagina->setObjectName(QStringLiteral("Pagina"));
  FPagina->setRange(1, 1);
  FRibbon->addWidget(FPagina);
  FAantal = new QLabel(QStringLiteral("/ 0"), FRibbon);
  FAantal->setObjectName(QStringLiteral("Aantal"));
  FRibbon->addWidget(FAantal);
  auto* volgende = FRibbon->addAction(QStringLiteral("V&olgende pagina"));
  volgende->setObjectName(QStringLiteral("Action_VolgendePagina"));
  volgende->setShortcut(QKeySequence(Qt::Key_PageDown));
  FRibbon->addSeparator();
  auto* inzoomen = FRibbon->addAction(QStringLiteral("&Inzoomen"));
  inzoomen->setObjectName(QStringLiteral("Action_Inzoomen"));
  inzoomen->setShortcut(QKeySequence::ZoomIn);
  auto* uitzoomen = FRibbon->addAction(QStringLiteral("&Uitzoomen"));
  uitzoomen->setObjectName(QStringLiteral("Action_Uitzoomen"));
  uitzoomen->setShortcut(QKeySequence::ZoomOut);
  auto* breedte = FRibbon->addAction(QStringLiteral("Pagina&breedte"));
  breedte->setObjectName(QStringLiteral("Action_Paginabreedte"));
  auto* heel = FRibbon->addAction(QStringLiteral("&Hele pagina"));
  heel->setObjectName(QStringLiteral("Action_HelePagina"));
  FRibbon->addSeparator();
  auto* afdrukken = FRibbon->addAction(QStringLiteral("&Afdrukken"));
  afdrukken->setObjectName(QStringLiteral("Action_Afdrukken"));
  afdrukken->setShortcut(QKeySequence::Print);

  FSluiten = new QPushButton(QStringLiteral("&Sluiten"), this);
  FSluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  FSluiten->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FRibbon);
  layout->addWidget(FView, 1);
  layout->addLayout(KnoppenRij({FSluiten}));

  QPdfPageNavigator* navigator = FView->pageNavigator();
  // Takes a page counted from 0 and keeps it within the document: in a document of 5 pages, "next"
  // on the last page asks for 5 and lands on 4. Without pages the upper bound would be -1, below
  // the lower one, hence the test on pageCount first.
  const auto naarPagina = [this, navigator](int pagina) {
    if (FDocument->pageCount() > 0)
      navigator->jump(qBound(0, pagina, FDocument->pageCount() - 1), {}, navigator->currentZoom());
  };
  connect(vorige, &QAction::triggered, this, [navigator, naarPagina] { naarPagina(navigator->currentPage() - 1); });
  connect(volgende, &QAction::triggered, this, [navigator, naarPagina] { naarPagina(navigator->currentPage() + 1); });
  // The box counts from 1, so 3 in the box jumps to page 2 of the navigator. A value that already
  // matches the current page causes no second jump.
  connect(FPagina, &QSpinBox::valueChanged, this, [naarPagina, navigator](int waarde) {
    if (waarde - 1 != navigator->currentPage())
      naarPagina(waarde - 1);
  });
  // Scrolling, jumping and loading all end in PaginaGetoond, so the page box has one place where
  // it is filled.
  connect(navigator, &QPdfPageNavigator::currentPageChanged, this, [this] { PaginaGetoond(); });
  connect(FDocument, &QPdfDocument::pageCountChanged, this, [this] { PaginaGetoond(); });
  // A zoom factor only takes effect in Custom mode, so the mode is left first. The two steps
  // cancel out, as 1.25 x 0.8 = 1, and the result stays between 0.1 and 10.
  const auto zoomen = [this](qreal factor) {
    FView->setZoomMode(QPdfView::ZoomMode::Custom);
    FView->setZoomFactor(qBound(0.1, FView->zoomFactor() * factor, 10.0));
  };
  connect(inzoomen, &QAction::triggered, this, [zoomen] { zoomen(1.25); });
  connect(uitzoomen, &QAction::triggered, this, [zoomen] { zoomen(0.8); });
  connect(breedte, &QAction::triggered, this, [this] { FView->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
  connect(heel, &QAction::triggered, this, [this] { FView->setZoomMode(QPdfView::ZoomMode::FitInView); });
  connect(afdrukken, &QAction::triggered, this, [this] { Afdrukken(); });
  connect(FSluiten, &QPushButton::clicked, this, [this] { done(kMrClose); });
}

TPDFViewerDialoog::~TPDFViewerDialoog() = default;

// With the focus on the close button, Enter closes the window at once instead of ending up in the
// page box.
void TPDFViewerDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FSluiten->setFocus();
}

void TPDFViewerDialoog::PaginaGetoond() {
  const int aantal = FDocument->pageCount();
  // Setting the range or value would emit valueChanged and send the view to a page while it is
  // only reporting one; the blocker holds until the method returns.
  const QSignalBlocker stil(FPagina);
  // With 12 pages and the navigator at 3, the box runs from 1 to 12 and shows 4. Without pages it
  // runs from 0 to 1 and shows 0, next to "/ 0".
  FPagina->setRange(aantal > 0 ? 1 : 0, qMax(aantal, 1));
  FPagina->setValue(aantal > 0 ? FView->pageNavigator()->currentPage() + 1 : 0);
  FAantal->setText(QStringLiteral("/ %1").arg(aantal));
}

void TPDFViewerDialoog::RibbonVerbergen(bool verbergen) {
  // Kept in a field of its own because isVisible on the ribbon is also false as long as the window
  // itself is not shown.
  FRibbonVerborgen = verbergen;
  FRibbon->setVisible(!verbergen);
  // Hidden, its shortcuts go too: a preview is only looked at.
  for (QAction* actie : FRibbon->actions())
    actie->setEnabled(!verbergen);
}

bool TPDFViewerDialoog::RibbonVerborgen() const {
  return FRibbonVerborgen;
}

bool TPDFViewerDialoog::OpenDocument(const QString& bestand) {
  if (!IsPdfBestand(bestand))
    return false;
  // A file that loads but has no pages counts as a failure too. FBestand is cleared along with the
  // document, so the print action then has nothing to print.
  if (FDocument->load(bestand) != QPdfDocument::Error::None || FDocument->pageCount() < 1) {
    FDocument->close();
    FBestand.clear();
    return false;
  }
  FBestand = bestand;
  SetCaptionSuffix(this, QFileInfo(bestand).fileName());
  // Called directly as well, so the box and the total are right without depending on a change in
  // the page count.
  PaginaGetoond();
  return true;
}

bool TPDFViewerDialoog::PrintDocument(const QString& bestand, int dePrinterIndex, int cCopies,
                                      print::rPrintFout* fout) {
  // Printing through the window also opens the file in it, so a successful call leaves that
  // document in the viewer.
  if (!OpenDocument(bestand)) {
    if (fout)
      *fout = {print::tPrintFout::pfOngeldigeOpdracht, QFileInfo(bestand).fileName()};
    return false;
  }
  return PdfBestandAfdrukken(bestand, dePrinterIndex, cCopies, fout);
}

bool PdfBestandAfdrukken(const QString& bestand, int printerIndex, int kopieen, print::rPrintFout* fout,
                         const QString& titel, const QString& zijden) {
  // A document of its own, apart from any viewer, used to check that the file loads and to read
  // the size of its first page.
  QPdfDocument pdf;
  if (!IsPdfBestand(bestand) || pdf.load(bestand) != QPdfDocument::Error::None || pdf.pageCount() < 1) {
    if (fout)
      *fout = {print::tPrintFout::pfOngeldigeOpdracht, QFileInfo(bestand).fileName()};
    return false;
  }
  // The job carries what the printer needs for this document; the
  // printer's own defaults are left as they are for its other users.
  const QString wachtrij = WachtrijVanIndex(printerIndex);
  print::rPrintOpties opties;
  // Zero or negative copies become one.
  opties.kopieen = qMax(1, kopieen);
  // Page 0 exists here, because a document without pages was refused above.
  opties.media = MediaVoorPagina(pdf.pagePointSize(0));
  opties.zijden = zijden.isEmpty() ? ZijdenVanWachtrij(wachtrij) : zijden;
  opties.titel = titel.isEmpty() ? QFileInfo(bestand).fileName() : titel;
  return print::BestandAfdrukken(wachtrij, bestand, opties, fout) > 0;
}

void TPDFViewerDialoog::Afdrukken() {
  if (FBestand.isEmpty())
    return;
  // The dialog chooses the printer and the copies; the file itself goes to
  // the print system, as every other print of a PDF does.
  QPrinter printer;
  printer.setDocName(QFileInfo(FBestand).fileName());
  QPrintDialog dialoog(&printer, this);
  // The file goes to the printer whole, so a page range chosen in the dialog could not be honoured
  // and is not offered.
  dialoog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  if (dialoog.exec() != QDialog::Accepted)
    return;
  print::rPrintFout fout;
  // Only the printer and the number of copies are taken over from the dialog; the sides are left
  // to the queue's default.
  if (!PrintDocument(FBestand, PrinterIndexVanNaam(printer.printerName()), printer.copyCount(), &fout))
    PrintFoutMelden(FBestand, fout);
}

void PDFViewerAanmaken() {
  delete PDFViewerDialoog;
  // Cleared before the new one is made, so that the global does not point at the deleted window if
  // making it fails.
  PDFViewerDialoog = nullptr;
  CreateDialogForm(PDFViewerDialoog, /*freeAfter=*/false, /*ownedByApplication=*/true);
}

void PDFViewerTonen(bool hideRibbon) {
  PDFViewerAanmaken();
  // Becomes null by itself when the window is destroyed, and is also null when none could be made.
  QPointer<TPDFViewerDialoog> viewer = PDFViewerDialoog;
  if (!viewer)
    return;
  viewer->RibbonVerbergen(hideRibbon);
  ShowDialogModal(PDFViewerDialoog, /*freeAfter=*/false);
}

}  // namespace brevanto
