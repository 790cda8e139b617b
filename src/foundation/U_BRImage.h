#pragma once
// The program's picture control: shows a picture and offers, in its context
// menu, to copy it to the clipboard or to save it as a file.

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>

namespace brevanto {

class TBRImage : public QLabel {
  Q_OBJECT
 public:
  explicit TBRImage(QWidget* owner = nullptr);

  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return FPicture; }

  QAction* CopyAction() const { return FCopy; }
  QAction* SaveAsAction() const { return FSaveAs; }
  // Forms refer to the menu as the image's sub-component.
  QMenu* PopupMenu() const { return FPopupMenu; }

  // Copies the picture to the clipboard.
  void CopyToClipboard();
  // Asks for a file name (the presenter's save dialog) and saves the picture
  // in the format of its extension; false when cancelled or not written.
  bool SaveToFile();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowScaled();
  QImage FPicture;
  QAction* FCopy;
  QAction* FSaveAs;
  QMenu* FPopupMenu;
};

}  // namespace brevanto
