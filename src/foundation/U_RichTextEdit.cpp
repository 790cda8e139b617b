/*
 * Lets the user edit a TRichDocument in place and carries its text, pictures and styles over the
 * clipboard as RTF. Copying builds a temporary document from the selection and writes it as RTF
 * beside the formats Qt supplies; pasting reads RTF into a temporary document and merges that
 * through InsertDocument. Mouse presses and releases are compared to tell a click on a link from a
 * selection.
 */
#include "foundation/U_RichTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>

#include "platform/rtf/U_Rtf.h"

namespace brevanto {

TRichTextEdit::TRichTextEdit(QWidget* parent) : QTextEdit(parent) {
  // The widget works on the member's own document, so typed text is at once visible through
  // Rich().
  setDocument(&FRich.Doc());
  setAcceptRichText(true);
  setTabChangesFocus(false);
}

// The document is a member: the widget lets go of it before it goes.
TRichTextEdit::~TRichTextEdit() {
  setDocument(nullptr);
}

const QStringList& TRichTextEdit::RtfMimeTypes() {
  static const QStringList kTypes = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                     QStringLiteral("text/richtext")};
  return kTypes;
}

// QTextEdit does not know RTF, so without this test a clipboard holding nothing else would be
// refused before insertFromMimeData runs.
bool TRichTextEdit::canInsertFromMimeData(const QMimeData* source) const {
  for (const QString& type : RtfMimeTypes())
    if (source->hasFormat(type))
      return true;
  return QTextEdit::canInsertFromMimeData(source);
}

void TRichTextEdit::InsertDocument(const TRichDocument& other) {
  // The pictures' bytes travel with them: the fragment only names them.
  for (QTextBlock b = other.Doc().begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (!f.isImageFormat())
        continue;
      const QString name = f.toImageFormat().name();
      const QByteArray bytes = other.PictureBytes(name);
      tPictureKind kind;
      // Bytes of an unrecognised kind, or none at all, are passed over, as is a name that already
      // has bytes here.
      if (PictureKindOfBytes(bytes, kind) && FRich.PictureBytes(name).isEmpty())
        FRich.AddPicture(bytes, kind);
    }
  // On a clash of names this document's own style stays, so a paste cannot restyle the existing
  // text.
  for (const rRichStyle& s : other.Styles().textStyles)
    if (FRich.Styles().IndexOfText(s.name) < 0)
      FRich.Styles().textStyles << s;
  for (const rRichStyle& s : other.Styles().paraStyles)
    if (FRich.Styles().IndexOfPara(s.name) < 0)
      FRich.Styles().paraStyles << s;
  // Comes last, so that the pictures and styles the fragment refers to are already present.
  textCursor().insertFragment(QTextDocumentFragment(&other.Doc()));
}

void TRichTextEdit::insertFromMimeData(const QMimeData* source) {
  QByteArray rtf;
  for (const QString& type : RtfMimeTypes())
    if (source->hasFormat(type)) {
      rtf = source->data(type);
      break;
    }
  const bool formatted = !rtf.isEmpty() || source->hasHtml();
  // The question is put only for RTF or HTML and only when a callback is set; plain text goes
  // through without it.
  if (formatted && AskKeepFormatting && !AskKeepFormatting()) {
    textCursor().insertText(source->text());
    return;
  }
  if (!rtf.isEmpty()) {
    TRichDocument pasted;
    if (ReadRtf(rtf, pasted)) {
      InsertDocument(pasted);
      return;
    }
  }
  // Also reached when the RTF could not be read, so HTML or plain text in the same data still gets
  // pasted.
  QTextEdit::insertFromMimeData(source);
}

QMimeData* TRichTextEdit::createMimeDataFromSelection() const {
  QMimeData* data = QTextEdit::createMimeDataFromSelection();
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection())
    return data;
  // Other programs get RTF too, pictures included.
  TRichDocument selection;
  // The selection goes into a document of its own, because WriteRtf takes a whole document.
  QTextCursor(&selection.Doc()).insertFragment(cursor.selection());
  for (QTextBlock b = selection.Doc().begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.isImageFormat()) {
        const QByteArray bytes = FRich.PictureBytes(f.toImageFormat().name());
        tPictureKind kind;
        if (PictureKindOfBytes(bytes, kind))
          selection.AddPicture(bytes, kind);
      }
    }
  // The full style lists are copied, including styles the selection does not use.
  selection.Styles() = FRich.Styles();
  const QByteArray rtf = WriteRtf(selection);
  for (const QString& type : RtfMimeTypes())
    data->setData(type, rtf);
  return data;
}

void TRichTextEdit::PastePlainText() {
  const QString text = QApplication::clipboard()->text();
  // insertText replaces the selection, so inserting an empty text would delete what is selected.
  if (!text.isEmpty())
    textCursor().insertText(text);
}

void TRichTextEdit::mousePressEvent(QMouseEvent* event) {
  // Pressing another button clears the remembered link.
  FPressedAnchor = event->button() == Qt::LeftButton ? anchorAt(event->pos()) : QString();
  QTextEdit::mousePressEvent(event);
}

void TRichTextEdit::mouseReleaseEvent(QMouseEvent* event) {
  // Runs first, so that the selection is up to date when it is tested below. Press and release
  // must land on the same link.
  QTextEdit::mouseReleaseEvent(event);
  // A click (no selection made) on a link follows it.
  if (event->button() == Qt::LeftButton && !FPressedAnchor.isEmpty() && anchorAt(event->pos()) == FPressedAnchor &&
      !textCursor().hasSelection())
    emit LinkActivated(FPressedAnchor);
  FPressedAnchor.clear();
}

}  // namespace brevanto
