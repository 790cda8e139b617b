#pragma once
// The publication window. While it packs the publication tree, the archive
// progress of the central module goes to its own bars: the part bar with the
// count of files done, or its zip bar.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace brevanto {

class TSiteAanmakenVersie7Dialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TSiteAanmakenVersie7Dialoog(QWidget* parent = nullptr);
  ~TSiteAanmakenVersie7Dialoog() override;

  // Whether the zip progress counts as the progress of the current part.
  bool ZipProgressIsOnderdeel = false;
  QProgressBar* ProgressBar_Onderdeel = nullptr;
  QLabel* Label_TaakVordering = nullptr;
  QProgressBar* ProgressBar_ZipPublication = nullptr;
};

// The publication window while it exists, else nullptr.
extern TSiteAanmakenVersie7Dialoog* SiteAanmakenVersie7Dialoog;

}  // namespace brevanto
