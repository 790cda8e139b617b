/*
 * Opens an RTF file in an editor, to read or to change, and saves, prints or exports it. All
 * output to paper takes one road: SaveDocumentAsPDF draws the pages into a PDF, and PrintOp hands
 * a temporary one to PdfBestandAfdrukken. FBestand names the open file and is empty without one,
 * which blocks saving. FLaden keeps loading from counting as an edit in globDocumentChanged, the
 * flag that makes done ask about saving. The functions at the end make or reuse the global viewer,
 * load into it and, for the modal ones, delete it afterwards.
 */
#include "relations/D_RTFViewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/rtf/U_RichPrint.h"
#include "platform/rtf/U_RichText.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_PDFViewer.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_PrinterKeuze.h"
#include "relations/U_ViewerVenster.h"

namespace brevanto {

TRTFViewerDialoog* RTFViewerDialoog = nullptr;

namespace {

QString T(const char* woord) {
  return WoordSnelVertalen(QString::fromUtf8(woord));
}

// As with PDFs, the file must exist and its last extension must be "rtf" in any case; the contents
// are judged only on loading.
bool IsRtfBestand(const QString& bestand) {
  const QFileInfo info(bestand);
  return info.isFile() && info.suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TRTFViewerDialoog::TRTFViewerDialoog(QWidget* owner) : QDialog(owner) {
  ViewerVensterInrichten(*this, QStringLiteral("RTFViewerDialoog"), QStringLiteral("RTF-bestanden"));
  // The editor comes before the ribbon, which is built around it.
  FEditor = new TRichTextEdit(this);
  FEditor->setObjectName(QStringLiteral("RichEditControl"));
  FRibbon = new TRichEditRibbon(this, FEditor);
  QMenu* bestand = FRibbon->BestandMenu();
  // The object names given here are the keys by which AlleenLezen finds these actions again;
  // change them in both places.
  FRibbon->Add(bestand, QStringLiteral("Action_Opslaan"), T("&Opslaan"), QKeySequence::Save, [this] { Opslaan(); });
  FRibbon->Add(bestand, QStringLiteral("Action_ExporterenPDF"), T("Exporteren naar &PDF"), {},
               [this] { Exporteren(); });
  FRibbon->Add(bestand, QStringLiteral("Action_Afdrukken"), T("&Afdrukken"), QKeySequence::Print,
               [this] { Print(true); });
  FRibbon->Add(bestand, QStringLiteral("Action_SnelAfdrukken"), T("&Snel afdrukken"), {}, [this] { Print(false); });
  // Fires on each change of the text, also on those made by loading or clearing; FLaden keeps the
  // latter from counting as the user's edits.
  connect(FEditor->document(), &QTextDocument::contentsChanged, this, [this] {
    if (!FLaden)
      globDocumentChanged = true;
  });

  FSluiten = new QPushButton(T("&Sluiten"), this);
  FSluiten->setObjectName(QStringLiteral("Button_Sluiten"));
  // Enter in the text is a new paragraph; elsewhere it closes.
  FSluiten->setDefault(true);
  connect(FSluiten, &QPushButton::clicked, this, [this] { done(kMrClose); });
  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(FRibbon->MenuBar());
  layout->addWidget(FRibbon->ToolBar());
  layout->addWidget(FEditor, 1);
  layout->addLayout(KnoppenRij({FSluiten}));
  FRibbon->StijlenVullen();
  FRibbon->UpdateFormatControls();
}

void TRTFViewerDialoog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FEditor->setFocus();
}

// Hiding the bars alone would leave shortcuts such as those for save and print working, so the
// actions are disabled as well. Passing false turns everything on again, which matters because the
// viewer can be reused.
void TRTFViewerDialoog::AlleenLezen(bool alleenLezen) {
  FEditor->setReadOnly(alleenLezen);
  FRibbon->MenuBar()->setVisible(!alleenLezen);
  FRibbon->ToolBar()->setVisible(!alleenLezen);
  FRibbon->AlleenLezen(alleenLezen);
  for (const char* naam : {"Action_Opslaan", "Action_ExporterenPDF", "Action_Afdrukken", "Action_SnelAfdrukken"})
    if (QAction* a = FRibbon->Actie(QString::fromLatin1(naam)))
      a->setEnabled(!alleenLezen);
}

bool TRTFViewerDialoog::IsAlleenLezen() const {
  return FEditor->isReadOnly();
}

bool TRTFViewerDialoog::OpenDocument(const QString& bestand) {
  if (!IsRtfBestand(bestand))
    return false;
  FLaden = true;
  const tRichFileLoad geladen = LoadRichTextFile(bestand, FEditor->Rich());
  FLaden = false;
  if (geladen != tRichFileLoad::rflLoaded) {
    // Clearing the editor also reports a change, so it runs under FLaden as well. What remains is
    // an empty editor without a file name, which Opslaan refuses and done closes without a
    // question.
    FLaden = true;
    FEditor->clear();
    FLaden = false;
    FBestand.clear();
    globDocumentChanged = false;
    return false;
  }
  FBestand = bestand;
  // Refilled after loading, so the list of styles goes with the document now in the editor.
  FRibbon->StijlenVullen();
  // Undo may not reach back past the loading, to the content before it.
  FEditor->document()->clearUndoRedoStacks();
  SetCaptionSuffix(this, QFileInfo(bestand).fileName());
  // The layout of a long document settles before it is counted unchanged.
  QApplication::processEvents();
  globDocumentChanged = false;
  return true;
}

bool TRTFViewerDialoog::Opslaan() {
  if (FBestand.isEmpty() || FEditor->isReadOnly())
    return false;
  // What the editor could not keep of the file (shapes, fixed positions,
  // fields) is lost by writing over it: asked first, "Nee" the default.
  if (FEditor->Rich().Lossy() &&
      ShowMessageDialog(windowTitle(), 31963, QFileInfo(FBestand).fileName(), QString(), kMsgJaNee) != kMrYes)
    return false;
  // Started only after the question above, so the busy cursor does not hang over a dialog that
  // waits for an answer.
  TBusyCursor busy;
  QString fout;
  if (!SaveRichTextFile(FEditor->Rich(), FBestand, &fout)) {
    ShowMessageDialog(windowTitle(), 30739, QFileInfo(FBestand).fileName(), QString(), kMsgWaarschuwing, -2, fout);
    return false;
  }
  // Reached only when the file was written; after a failed save the changes still count as
  // unsaved.
  globDocumentChanged = false;
  SetCaptionSuffix(this, QFileInfo(FBestand).fileName());
  return true;
}

// The empty queue name makes PrintOp start from the default printer.
bool TRTFViewerDialoog::Print(bool cShowDialog) {
  return PrintOp(QString(), cShowDialog);
}

bool TRTFViewerDialoog::PrintOp(const QString& wachtrij, bool cShowDialog) {
  // The pages go to the print system as a PDF of the program's own page
  // renderer, on the same road as every PDF: the paper of the document, the
  // printer's own default duplex (none named for a queue that tells none).
  int index = wachtrij.isEmpty() ? -1 : PrinterIndexVanNaam(wachtrij);
  int kopieen = 1;
  QString zijden;
  // This title names the print job and the messages; without it the job would carry the name of
  // the temporary file, "afdruk.pdf".
  const QString titel = FBestand.isEmpty() ? windowTitle() : QFileInfo(FBestand).fileName();
  if (cShowDialog) {
    QPrinter printer;
    printer.setDocName(titel);
    // The dialog opens on the printer asked for, when the index gives a queue name; otherwise Qt's
    // own default stays selected.
    const QString gekozen = WachtrijVanIndex(index);
    if (!gekozen.isEmpty())
      printer.setPrinterName(gekozen);
    QPrintDialog dialoog(&printer, this);
    dialoog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialoog.exec() != QDialog::Accepted)
      return false;
    // The user may have picked another printer, so the index is worked out again and the duplex
    // test below looks at the chosen queue.
    index = PrinterIndexVanNaam(printer.printerName());
    kopieen = printer.copyCount();
    // A duplex chosen in the dialog holds, where the printer tells duplex.
    if (!ZijdenVanWachtrij(WachtrijVanIndex(index)).isEmpty()) {
      // Any other setting leaves zijden empty, and PdfBestandAfdrukken then fills in the queue's
      // own default.
      switch (printer.duplex()) {
        case QPrinter::DuplexLongSide:
          zijden = QStringLiteral("two-sided-long-edge");
          break;
        case QPrinter::DuplexShortSide:
          zijden = QStringLiteral("two-sided-short-edge");
          break;
        case QPrinter::DuplexNone:
          zijden = QStringLiteral("one-sided");
          break;
        default:
          break;
      }
    }
  }
  // Removed with its contents when the method returns, so the PDF exists until after
  // PdfBestandAfdrukken has handed it over.
  QTemporaryDir map;
  const QString pdf = map.filePath(QStringLiteral("afdruk.pdf"));
  if (!map.isValid() || !SaveDocumentAsPDF(pdf)) {
    ShowMessageDialog(QString(), 31964, titel, QString(), kMsgWaarschuwing, -2, FLaatsteFout);
    return false;
  }
  print::rPrintFout fout;
  if (PdfBestandAfdrukken(pdf, index, kopieen, &fout, titel, zijden))
    return true;
  PrintFoutMelden(FBestand.isEmpty() ? titel : FBestand, fout);
  return false;
}

bool TRTFViewerDialoog::SaveDocumentAsPDF(const QString& PDFDocumentNaam) {
  FLaatsteFout.clear();
  // Written whole or not at all: a PDF of that name stays as it was when
  // drawing fails.
  QSaveFile bestand(PDFDocumentNaam);
  if (!bestand.open(QIODevice::WriteOnly)) {
    FLaatsteFout = bestand.errorString();
    return false;
  }
  // Stays below 1 unless pages were drawn; zero pages count as a failure just like a drawing
  // error.
  int paginas = -1;
  {
    // The writer lives in its own block so that it is finished with the file before commit or
    // cancelWriting is called.
    QPdfWriter pdf(&bestand);
    pdf.setCreator(QStringLiteral("Brevanto"));
    pdf.setTitle(FBestand.isEmpty() ? windowTitle() : QFileInfo(FBestand).completeBaseName());
    TRichPrint druk;
    paginas = druk.Afdrukken(FEditor->Rich(), pdf, &FLaatsteFout);
  }
  if (paginas < 1) {
    bestand.cancelWriting();
    return false;
  }
  // Only here does the new PDF take the place of an existing file of that name; until then
  // QSaveFile writes to a temporary one.
  if (!bestand.commit()) {
    FLaatsteFout = bestand.errorString();
    return false;
  }
  return true;
}

void TRTFViewerDialoog::Exporteren() {
  rFileDialogRequest vraag;
  vraag.kind = tFileDialogKind::fdkSave;
  vraag.title = T("Exporteren naar PDF");
  // Proposes the document's own name: "brief.rtf" gives "brief.pdf", and "brief.v2.rtf" gives
  // "brief.v2.pdf", as only the last extension is dropped.
  vraag.fileName = FBestand.isEmpty() ? QStringLiteral("document.pdf")
                                      : QFileInfo(FBestand).completeBaseName() + QStringLiteral(".pdf");
  if (!FBestand.isEmpty())
    vraag.folder = QFileInfo(FBestand).absolutePath();
  vraag.nameFilters = {QStringLiteral("PDF (*.pdf)")};
  const rFileDialogAnswer antwoord = Presenter().ShowFileDialog(vraag);
  if (!antwoord.accepted || antwoord.paths.isEmpty())
    return;
  if (!SaveDocumentAsPDF(antwoord.paths.first())) {
    ShowMessageDialog(QString(), 31964, QFileInfo(antwoord.paths.first()).fileName(), QString(), kMsgWaarschuwing, -2,
                      FLaatsteFout);
    return;
  }
  globDocumentChanged = false;
  SetCaptionSuffix(this, QFileInfo(antwoord.paths.first()).fileName());
}

// Asks only for a visible window with a changed, editable document that came from a file; an empty
// editor or a read-only view closes at once.
void TRTFViewerDialoog::done(int result) {
  // Every way of closing asks about a change: the button, Esc, the frame.
  if (isVisible() && globDocumentChanged && !FEditor->isReadOnly() && !FBestand.isEmpty()) {
    if (ShowMessageDialog(windowTitle(), 31039, QFileInfo(FBestand).fileName(), QString(), kMsgJaNee) == kMrYes)
      Opslaan();
    globDocumentChanged = false;
  }
  QDialog::done(result);
}

void RTFViewerAanmaken() {
  delete RTFViewerDialoog;
  // Reset first, so that a failed creation leaves null and not a pointer to the deleted viewer.
  RTFViewerDialoog = nullptr;
  CreateDialogForm(RTFViewerDialoog, /*freeAfter=*/false, /*ownedByApplication=*/true);
}

// Unlike RTFViewerAanmaken this reuses a viewer that already exists. It does not show the window,
// and returns it even when the document did not open, so callers must look at geopend as well as
// at null.
TRTFViewerDialoog* RTFViewerMetDocument(const QString& naam, bool readOnly, bool meldFout, bool& geopend) {
  TBusyCursor busy;
  // Set before anything can fail, so the caller also reads false when no viewer could be made.
  geopend = false;
  if (!RTFViewerDialoog)
    CreateDialogForm(RTFViewerDialoog, /*freeAfter=*/false, /*ownedByApplication=*/true);
  if (!RTFViewerDialoog)
    return nullptr;
  RTFViewerDialoog->AlleenLezen(readOnly);
  // The name may hold the company folder macro, which has to be expanded before the file can be
  // found.
  const QString bestand = ExpandCompanyFolderMacro(naam);
  geopend = RTFViewerDialoog->OpenDocument(bestand);
  if (!geopend && meldFout)
    ShowMessageDialog(QString(), 31961, QFileInfo(bestand).fileName(), QString(), kMsgWaarschuwing);
  return RTFViewerDialoog;
}

namespace {

// The document in the viewer, shown, the viewer freed afterwards. A
// document that does not open is shown as an empty editor only when asked;
// false then.
bool DocumentInViewer(const QString& naam, bool readOnly, bool leegTonen) {
  bool geopend = false;
  // A QPointer, because the window could be destroyed while it is shown modally; the delete at the
  // end then gets null and does nothing.
  QPointer<TRTFViewerDialoog> viewer = RTFViewerMetDocument(naam, readOnly, /*meldFout=*/false, geopend);
  if (!viewer)
    return false;
  const QString bestand = ExpandCompanyFolderMacro(naam);
  // The message is for an existing .rtf file that would not load. With a missing file or another
  // extension the empty editor appears without a message.
  if (!geopend && leegTonen && IsRtfBestand(bestand))
    ShowMessageDialog(QString(), 31961, QFileInfo(bestand).fileName(), QString(), kMsgWaarschuwing);
  if (geopend || leegTonen)
    ShowDialogModal(RTFViewerDialoog, /*freeAfter=*/false);
  delete viewer.data();
  return geopend;
}

}  // namespace

// Shows the window in any case, with an empty editor when the document does not open.
void RTFDocumentTonen(const QString& naam, bool readOnly) {
  DocumentInViewer(naam, readOnly, /*leegTonen=*/true);
}

// Shows no window and no message of its own when the document does not open; the caller learns it
// from the false.
bool RTFDocumentProberen(const QString& naam, bool readOnly) {
  return DocumentInViewer(naam, readOnly, /*leegTonen=*/false);
}

}  // namespace brevanto
