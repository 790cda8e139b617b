#pragma once
// The editing widget of the program's formatted texts: a QTextEdit on a
// TRichDocument that copies and pastes RTF (with its pictures), asks before
// it pastes formatted text when told to, and follows a clicked link.

#include <QTextEdit>

#include <functional>

#include "platform/rtf/U_RichDocument.h"

namespace brevanto {

class TRichTextEdit : public QTextEdit {
  Q_OBJECT
 public:
  explicit TRichTextEdit(QWidget* parent = nullptr);
  ~TRichTextEdit() override;

  TRichDocument& Rich() { return FRich; }

  // Asked before formatted text is pasted: true keeps the formatting, false
  // pastes the plain text. Not set: the formatting is kept.
  std::function<bool()> AskKeepFormatting;

  // Pastes the clipboard's text without its formatting.
  void PastePlainText();
  // Inserts another document at the cursor, its pictures included.
  void InsertDocument(const TRichDocument& other);

  // The clipboard formats that carry RTF.
  static const QStringList& RtfMimeTypes();

 signals:
  void LinkActivated(const QString& href);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TRichDocument FRich;
  QString FPressedAnchor;
};

}  // namespace brevanto
