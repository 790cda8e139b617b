/*
 * Shows a picture scaled down to fit a label and lets the user copy or save it from a context
 * menu. The full-size picture is kept in FPicture; the label's pixmap is derived from it again on
 * each new picture and each resize, while copying and saving use the original.
 */
#include "foundation/U_BRImage.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QResizeEvent>

#include "foundation/U_Images.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_TransFiles.h"

namespace brevanto {

TBRImage::TBRImage(QWidget* owner) : QLabel(owner) {
  setAlignment(Qt::AlignCenter);
  // An explicit minimum lets a layout shrink the label below its pixmap's size, which QLabel would
  // otherwise ask for as its minimum.
  setMinimumSize(16, 16);
  FCopy = new QAction(QStringLiteral("&Kopiëren"), this);
  FSaveAs = new QAction(QStringLiteral("Opslaan &als"), this);
  FPopupMenu = new QMenu(this);
  FPopupMenu->setObjectName(QStringLiteral("uBRImagePMenu"));
  FPopupMenu->addAction(FCopy);
  FPopupMenu->addAction(FSaveAs);
  connect(FCopy, &QAction::triggered, this, &TBRImage::CopyToClipboard);
  connect(FSaveAs, &QAction::triggered, this, [this] { SaveToFile(); });
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { FPopupMenu->popup(mapToGlobal(at)); });
}

void TBRImage::SetPicture(const QImage& picture) {
  FPicture = picture;
  ShowScaled();
}

void TBRImage::ShowScaled() {
  if (FPicture.isNull()) {
    setPixmap(QPixmap());
    return;
  }
  // Shown whole inside the control, never enlarged beyond its own size.
  QImage shown = FPicture;
  // A 400 by 200 picture in a 100 by 100 control is shown at 100 by 50; a 50 by 50 one stays as it
  // is.
  if (shown.width() > width() || shown.height() > height())
    shown = shown.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  setPixmap(QPixmap::fromImage(shown));
}

void TBRImage::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  ShowScaled();
}

void TBRImage::CopyToClipboard() {
  if (!FPicture.isNull())
    QGuiApplication::clipboard()->setImage(FPicture);
}

bool TBRImage::SaveToFile() {
  if (FPicture.isNull())
    return false;
  TBRSaveDialog dialog(QString(), QString(), ocdtPictureDefault, QString(), false);
  if (!dialog.Execute() || dialog.fFileName.isEmpty())
    return false;
  const QString suffix = QFileInfo(dialog.fFileName).suffix().toLower();
  // Qt's own image writer has no GIF support, so this format takes a separate route.
  if (suffix == QLatin1String("gif"))
    return SaveGif(FPicture, dialog.fFileName, nullptr);
  QImageWriter writer(dialog.fFileName);
  // Without an extension the writer cannot tell the format from the name, so PNG is set.
  if (suffix.isEmpty())
    writer.setFormat("png");
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
    writer.setQuality(99);
  return writer.write(FPicture);
}

}  // namespace brevanto
