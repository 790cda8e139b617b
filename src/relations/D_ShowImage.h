#pragma once
// The picture window: one picture file shown modally, scaled into the window
// (never enlarged beyond its own size), with the picture control's copy and
// save commands in its context menu. Esc and the default button close it.

#include <QDialog>
#include <QImage>
#include <QString>

class QPushButton;

namespace brevanto {

class TBRImage;

class TShowImageVenster : public QDialog {
  Q_OBJECT
 public:
  explicit TShowImageVenster(QWidget* owner = nullptr);

  // Reads the picture (its own orientation applied); false when the file is
  // not a picture this program can read.
  bool Laden(const QString& bestand);

  TBRImage* Image1 = nullptr;
  QPushButton* Button_Sluiten = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace brevanto
