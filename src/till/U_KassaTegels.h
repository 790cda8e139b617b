#pragma once
// The touch till's tile grid: rows × columns of tiles over a dataset, each
// showing one row from the dataset's current row on (so a grid reads only
// the rows it shows, never a whole level). A tile is drawn by the caller's
// painter; a press and release on one tile, by mouse or by touch, is a tap.
// Paging moves the dataset by (rows − 1) × columns rows, by the wheel, by a
// vertical swipe or by the caller's buttons.

#include "platform/db/U_DbValue.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace brevanto {

class TDataSet;
class TDataSetVolger;

class TKassaTegels : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTegelBreedte = 101;
  static constexpr int kTegelHoogte = 112;
  static constexpr int kKleinsteTegel = 64;

  explicit TKassaTegels(const QString& naam, QWidget* parent = nullptr);
  ~TKassaTegels() override;

  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const { return dataSet_; }
  void SetIndeling(int rijen, int kolommen);
  int Rijen() const { return rijen_; }
  int Kolommen() const { return kolommen_; }
  // The field whose text a tile shows.
  QString BijschriftVeld;
  int LetterGrootte = 12;
  bool Vet = true;
  // The base colour of a tile for its row, as read (the dataset does not move).
  std::function<QColor(TDataSet&, const TDbRow&)> TegelKleur;

  // The tile size the widget's size gives, keeping rows and columns: the
  // design size when there is room, smaller down to 64 × 64.
  QSize TegelMaat() const;
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;
  // The rectangle of the tile at a place (row-major from 0), in the widget.
  QRect TegelRect(int plaats) const;
  // How many tiles show rows now.
  int GetoondeTegels() const { return static_cast<int>(rijenGetoond_.size()); }
  // The caption shown on a tile.
  QString TegelTekst(int plaats) const;

  // Pages forward (true) or back by (rows − 1) × columns rows.
  void Bladeren(bool vooruit);
  // Reads the shown rows again (the dataset moved or changed).
  void Verversen();

  // Draws one tile (Kassa2_GridPaintPanel): the frame in till colour 0, the
  // two gradient halves of the base colour, the focus rectangle on the
  // selected tile.
  static void TegelTekenen(QPainter& p, const QRect& tegel, const QColor& basis, bool geselecteerd);

 signals:
  // A tile was tapped; the dataset stands on its row.
  void Getikt(int plaats);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int PlaatsOp(const QPoint& punt) const;
  void Indrukken(const QPoint& punt);
  void Loslaten(const QPoint& punt);
  TDataSet* dataSet_ = nullptr;
  std::unique_ptr<TDataSetVolger> volger_;
  int rijen_ = 4;
  int kolommen_ = 4;
  std::vector<TDbRow> rijenGetoond_;
  std::vector<QString> teksten_;
  std::vector<QColor> kleuren_;
  int geselecteerd_ = -1;
  int ingedrukt_ = -1;
  QPoint drukPunt_;
  bool lezen_ = false;
};

}  // namespace brevanto
