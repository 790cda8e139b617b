#pragma once
// The pictures of the current article as the article window's "Media" page
// shows them: the four sizes of its product photo, each with its delete
// command, the command that makes them from one chosen file, and the
// lightbox gallery (a list with a thumbnail per picture, the current
// picture shown large, and its add, move and delete commands).
//
// The frame follows the data module's current article (Artikels_Table) and
// its lightbox rows (Artikellightbox_Table, a detail of it). The window calls
// AfbeeldingenTonen when it shows and after each delayed load of an article;
// the lightbox picture follows the lightbox rows by itself. Out of sight the
// frame reads no picture until it shows again.

#include <QCache>
#include <QImage>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>

#include <QHash>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;

namespace brevanto {

class TcxGridDBTableView;
class TMBTable;

// Draws a lightbox row's thumbnail: the cell filled white, the small picture
// the row names at the left of the cell plus 10 pixels, at its top. The
// pictures are read once and kept (by path, size and time of change), so
// that scrolling reads no file again.
class TLightboxIconDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TLightboxIconDelegate(TcxGridDBTableView* view);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // How often a picture file was read (for the tests of the cache).
  int Gelezen() const { return gelezen_; }
  void Legen() { cache_.clear(); }

 private:
  TcxGridDBTableView* view_;
  int maat_;  // the preview's largest size, read once
  mutable QCache<QString, QPixmap> cache_;
  mutable int gelezen_ = 0;
};

class TArtikelAfbeeldingenFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TArtikelAfbeeldingenFrame(QWidget* parent = nullptr);
  ~TArtikelAfbeeldingenFrame() override;

  // The image controls: Image4 mini, Image2 small, Image1 big, ImageZoom.
  std::array<QLabel*, 4> Images{};
  QLabel* Image4 = nullptr;
  QLabel* Image2 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* ImageZoom = nullptr;
  QLabel* Image_Lightbox = nullptr;
  TcxGridDBTableView* Grid_LightboxDBTableView1 = nullptr;
  TLightboxIconDelegate* IconDelegate = nullptr;

  QAction* Action_Afbeeldingen_Nieuw = nullptr;
  // VerwijderenMini, ...Klein, ...Groot, ...Zoom.
  std::array<QAction*, 4> Action_Afbeeldingen_Verwijderen{};
  QAction* Action_Lightbox_Nieuw = nullptr;
  QAction* Action_Lightbox_Omhoog = nullptr;
  QAction* Action_Lightbox_Omlaag = nullptr;
  QAction* Action_Lightbox_Verwijderen = nullptr;

  // The host's own commands of the same names (its ribbon's) take the place
  // of the frame's: the frame's buttons trigger them and the frame enables
  // them; the host's handlers call the slots below. A name the host lacks
  // keeps the frame's command.
  void CommandosOvernemen(const std::function<QAction*(const QString& naam)>& actieVanHost);

  // The pictures as read (null where a control is empty), for the window
  // and the tests; the controls show them scaled to fit.
  const QImage& Afbeelding(int maat) const { return beelden_[maat]; }
  const QImage& LightboxAfbeelding() const { return lightboxBeeld_; }

 public slots:
  // Shows the four pictures of the current article (big, small, mini, zoom).
  void AfbeeldingenTonen();
  // Shows the current lightbox row's big picture, or clears it.
  void LightboxTonen();
  // The commands' enabling by the article list and the lightbox rows.
  void CommandosBijwerken();

  void Afbeeldingen_Nieuw();
  void Afbeeldingen_Verwijderen(int maat);
  void Lightbox_Nieuw();
  void Lightbox_Omhoog();
  void Lightbox_Omlaag();
  void Lightbox_Verwijderen();

 protected:
  // Pictures are read only while the page shows: a frame out of sight marks
  // them stale, so that moving through the articles reads no picture file.
  void showEvent(QShowEvent* event) override;

 private:
  class TLightboxLink;
  TMBTable* Artikels() const;
  TMBTable* Lightbox() const;
  void Tonen(QLabel* control, const QImage& beeld, int vak);
  void LightboxBinden();
  // The list's current row follows the lightbox component's.
  void LijstVolgen();

  QPushButton* Knop(QAction* actie, QWidget* ouder);
  QAction** Plek(const QString& naam);

  QHash<QString, QPushButton*> knoppen_;
  bool afbeeldingenVerouderd_ = false;
  bool lightboxVerouderd_ = false;
  std::array<QImage, 4> beelden_{};
  QImage lightboxBeeld_;
  std::unique_ptr<TLightboxLink> link_;
};

}  // namespace brevanto
