#pragma once
// The program's RTF viewer and editor: a maximised window with the word
// processor's menus and tool bar as its ribbon over the document, and a
// "Sluiten" button. Read-only it hides the ribbon and edits nothing. A
// changed document is offered to be saved when the window closes.

#include <QDialog>

#include "foundation/U_RichTextEdit.h"
#include "relations/U_RichEditRibbon.h"

class QPushButton;

namespace brevanto {

class TRTFViewerDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TRTFViewerDialoog(QWidget* owner = nullptr);

  // True after any change of the document's content since it was loaded,
  // saved or exported.
  bool globDocumentChanged = false;

  // True when the file exists, its extension is ".rtf" (in any case) and it
  // loaded: the caption then ends in " - " and the file's name. Otherwise
  // the editor is left empty.
  bool OpenDocument(const QString& bestand);
  // Saves the document to its file (after a warning when it held parts the
  // editor does not keep); false with a message when it was not saved.
  bool Opslaan();
  // Prints the document, with the print dialog first when asked; the print
  // engine's result.
  bool Print(bool cShowDialog);
  // Prints on the named queue (empty: the default); the dialog, when
  // shown, may choose another.
  bool PrintOp(const QString& wachtrij, bool cShowDialog);
  // Writes the document as a PDF file through the page renderer, whole or
  // not at all; false with the reason in LaatsteFout().
  bool SaveDocumentAsPDF(const QString& PDFDocumentNaam);
  QString LaatsteFout() const { return FLaatsteFout; }

  // Read-only: the ribbon hidden, the editor edits nothing.
  void AlleenLezen(bool alleenLezen);
  bool IsAlleenLezen() const;

  TRichTextEdit* Editor() const { return FEditor; }
  TRichEditRibbon* Ribbon() const { return FRibbon; }
  QPushButton* SluitenButton() const { return FSluiten; }
  QString Bestand() const { return FBestand; }

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Exporteren();

  TRichTextEdit* FEditor;
  TRichEditRibbon* FRibbon;
  QPushButton* FSluiten;
  QString FBestand;
  QString FLaatsteFout;
  bool FLaden = false;
};

// The one RTF viewer window, while it exists.
extern TRTFViewerDialoog* RTFViewerDialoog;

// Frees the current RTF viewer, when there is one, and makes a fresh one.
void RTFViewerAanmaken();
// The viewer made when there is none, read-only when asked, the document (a
// leading "[admin_path]" expanded) opened and shown modally; freed
// afterwards. A document that cannot be opened shows an empty editor (one
// that is there but unreadable is said first, message 31961).
void RTFDocumentTonen(const QString& naam, bool readOnly);
// The viewer made when there is none, read-only when asked, the document (a
// leading "[admin_path]" expanded) opened in it, not shown: the viewer (null
// when none could be made), geopend whether the document opened; one that
// did not is said (message 31961) when asked.
TRTFViewerDialoog* RTFViewerMetDocument(const QString& naam, bool readOnly, bool meldFout, bool& geopend);
// As RTFDocumentTonen, but a document that does not open shows nothing and
// says nothing: false (for those that hand the file on).
bool RTFDocumentProberen(const QString& naam, bool readOnly);

}  // namespace brevanto
