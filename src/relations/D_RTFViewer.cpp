#include "relations/D_RTFViewer.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_files.h"
#include "platform/rtf/U_RichText.h"
#include "platform/ui/U_KnoppenRij.h"
#include "platform/ui/U_Presenter.h"
#include "relations/U_ViewerVenster.h"

namespace brevanto {

TRTFViewerDialoog* RTFViewerDialoog = nullptr;

namespace {

QString T(const char* woord) {
  return WoordSnelVertalen(QString::fromUtf8(woord));
}

bool IsRtfBestand(const QString& bestand) {
  const QFileInfo info(bestand);
  return info.isFile() && info.suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
}

}  // namespace

TRTFViewerDialoog::TRTFViewerDialoog(QWidget* owner) : QDialog(owner) {
  ViewerVensterInrichten(*this, QStringLiteral("RTFViewerDialoog"), QStringLiteral("RTF-bestanden"));
  FEditor = new TRichTextEdit(this);
  FEditor->setObjectName(QStringLiteral("RichEditControl"));
  FRibbon = new TRichEditRibbon(this, FEditor);
  QMenu* bestand = FRibbon->BestandMenu();
  FRibbon->Add(bestand, QStringLiteral("Action_Opslaan"), T("&Opslaan"), QKeySequence::Save, [this] { Opslaan(); });
  FRibbon->Add(bestand, QStringLiteral("Action_ExporterenPDF"), T("Exporteren naar &PDF"), {},
               [this] { Exporteren(); });
  FRibbon->Add(bestand, QStringLiteral("Action_Afdrukken"), T("&Afdrukken"), QKeySequence::Print,
               [this] { Print(true); });
  FRibbon->Add(bestand, QStringLiteral("Action_SnelAfdrukken"), T("&Snel afdrukken"), {}, [this] { Print(false); });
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
    FLaden = true;
    FEditor->clear();
    FLaden = false;
    FBestand.clear();
    globDocumentChanged = false;
    return false;
  }
  FBestand = bestand;
  FRibbon->StijlenVullen();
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
  TBusyCursor busy;
  QString fout;
  if (!SaveRichTextFile(FEditor->Rich(), FBestand, &fout)) {
    ShowMessageDialog(windowTitle(), 30739, QFileInfo(FBestand).fileName(), QString(), kMsgWaarschuwing, -2, fout);
    return false;
  }
  globDocumentChanged = false;
  SetCaptionSuffix(this, QFileInfo(FBestand).fileName());
  return true;
}

bool TRTFViewerDialoog::Print(bool cShowDialog) {
  (void)cShowDialog;
  // Paged output of RTF documents comes with the program's page renderer.
  BR_NOT_BUILT_YET("TRTFViewerDialoog.Print");
  ShowMessageDialog(QString(), 31596, T("Afdrukken"), QString(), kMsgInformatie, 31597);
  return false;
}

bool TRTFViewerDialoog::SaveDocumentAsPDF(const QString& PDFDocumentNaam) {
  (void)PDFDocumentNaam;
  BR_NOT_BUILT_YET("TRTFViewerDialoog.SaveDocumentAsPDF");
  return false;
}

void TRTFViewerDialoog::Exporteren() {
  rFileDialogRequest vraag;
  vraag.kind = tFileDialogKind::fdkSave;
  vraag.title = T("Exporteren naar PDF");
  vraag.fileName = FBestand.isEmpty() ? QStringLiteral("document.pdf")
                                      : QFileInfo(FBestand).completeBaseName() + QStringLiteral(".pdf");
  if (!FBestand.isEmpty())
    vraag.folder = QFileInfo(FBestand).absolutePath();
  vraag.nameFilters = {QStringLiteral("PDF (*.pdf)")};
  const rFileDialogAnswer antwoord = Presenter().ShowFileDialog(vraag);
  if (!antwoord.accepted || antwoord.paths.isEmpty())
    return;
  if (!SaveDocumentAsPDF(antwoord.paths.first())) {
    ShowMessageDialog(QString(), 31964, QFileInfo(antwoord.paths.first()).fileName(), QString(), kMsgWaarschuwing);
    return;
  }
  globDocumentChanged = false;
  SetCaptionSuffix(this, QFileInfo(antwoord.paths.first()).fileName());
}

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
  RTFViewerDialoog = nullptr;
  CreateDialogForm(RTFViewerDialoog, /*freeAfter=*/false, /*ownedByApplication=*/true);
}

namespace {

// The viewer made when there is none, the document opened and shown, the
// viewer freed afterwards. A document that does not open is shown as an
// empty editor only when asked; false then.
bool DocumentInViewer(const QString& naam, bool readOnly, bool leegTonen) {
  QPointer<TRTFViewerDialoog> viewer;
  bool geopend = false;
  {
    TBusyCursor busy;
    if (!RTFViewerDialoog)
      CreateDialogForm(RTFViewerDialoog, /*freeAfter=*/false, /*ownedByApplication=*/true);
    viewer = RTFViewerDialoog;
    if (!viewer)
      return false;
    viewer->AlleenLezen(readOnly);
    const QString bestand = ExpandCompanyFolderMacro(naam);
    geopend = viewer->OpenDocument(bestand);
    if (!geopend && leegTonen && IsRtfBestand(bestand))
      ShowMessageDialog(QString(), 31961, QFileInfo(bestand).fileName(), QString(), kMsgWaarschuwing);
  }
  if (geopend || leegTonen)
    ShowDialogModal(RTFViewerDialoog, /*freeAfter=*/false);
  delete viewer.data();
  return geopend;
}

}  // namespace

void RTFDocumentTonen(const QString& naam, bool readOnly) {
  DocumentInViewer(naam, readOnly, /*leegTonen=*/true);
}

bool RTFDocumentProberen(const QString& naam, bool readOnly) {
  return DocumentInViewer(naam, readOnly, /*leegTonen=*/false);
}

}  // namespace brevanto
