#pragma once
// The frame that forms embed to show a record's formatted text (an article's
// description, a content page, a customer note) read-only and to open the
// editor on it; and the window that edits the raw HTML above and below a
// text block.

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "foundation/U_RichTextEdit.h"

namespace brevanto {

class TDataSource;

class TRichViewFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TRichViewFrame(QWidget* parent = nullptr);
  ~TRichViewFrame() override;

  // The record whose note this is: the note's name and the key fields.
  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* source);
  QString DataField;
  QString UniqueField1;
  QString UniqueField2;
  // Whether the frame works on a record; worked out on each load and edit.
  bool DBDriven = false;
  // Without a record: the file that holds the text (made on the first edit).
  QString NietDBBestandsnaam;
  // Offer the customer merge fields in the editor.
  bool KlantVeldenTonen = false;
  // True while an edit is under way.
  bool globEditingStarted = false;

  // Loads the text of the current record (or of the frame's own file).
  void LoadText();
  // Opens the editor on the text; after OK the text is reloaded.
  void EditText();
  // Opens the window of the HTML code above and below the text block.
  void EditHtmlCode();

  TRichTextEdit* View() const { return FView; }
  QPushButton* EditButton() const { return FEdit; }
  QPushButton* HtmlButton() const { return FHtml; }
  // The file the current record's text is kept in (empty without a record).
  QString CurrentFileName() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RecordChanged();
  TDataSource* FDataSource = nullptr;
  TRichTextEdit* FView;
  QPushButton* FEdit;
  QPushButton* FHtml;
  QTimer FTimer;
  bool FUnreadable = false;
};

// The HTML code that goes above and below a text block, in two plain-text
// files: base name + "1" and base name + "2".
class TRichViewEditTextDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TRichViewEditTextDialoog(QWidget* owner = nullptr);
  QString BestandBasisNaam;
  QPlainTextEdit* Boven;
  QPlainTextEdit* Onder;
  QPushButton* Accepteren;
  QPushButton* Annuleren;
  // Writes both files (each also when empty), UTF-8. False when one cannot
  // be written.
  bool Opslaan();

 protected:
  void showEvent(QShowEvent* event) override;
};

// Reads a text file as the program's own files are read: a byte-order mark,
// else valid UTF-8, else Windows-1252.
QString LeesTekstbestand(const QString& fileName);

}  // namespace brevanto
