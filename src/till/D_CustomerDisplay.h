#pragma once
// The customer display: a window on a second monitor that shows the
// customer a slideshow of promotion pictures and, over its right side, the
// lines of the current till sale with the total, or the change after a
// checkout. It lives from the till screen's first show until the program
// ends, as the one instance in CustomerDisplayDialoog.

#include <QDialog>
#include <QImage>
#include <QList>
#include <QTimer>

#include <memory>

class QLabel;
class QStackedWidget;

namespace brevanto {

class TDataSetVolger;
class TbrcxGrid;
class TcxGridDBTableView;

class TCustomerDisplayDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TCustomerDisplayDialoog(QWidget* owner = nullptr);
  ~TCustomerDisplayDialoog() override;

  // The promotion pictures of setting 269 found in the promotion folder, in
  // list order; missing or unreadable files are skipped.
  void PromotieLaden();
  const QList<QImage>& Plaatjes() const { return plaatjes_; }
  int HuidigPlaatje() const { return huidig_; }
  // The next picture, after the last the first again.
  void VolgendPlaatje();

  // The change page in front of a shown sale panel, with the change
  // window's texts and its total field; hidden again when it closes.
  void WisselgeldTonen(const QString& totaalVeld, const QString& ontvangen, const QString& wisselgeld);
  void WisselgeldVerbergen();
  // The sale panel follows the sale: shown while it has a line, with its
  // lines in front.
  void VerkoopBijwerken();

  QLabel* ImageSlider = nullptr;
  QWidget* VerkoopPaneel = nullptr;
  QStackedWidget* PageControl = nullptr;
  QWidget* TSArtikelen = nullptr;
  QWidget* TSWisselgeld = nullptr;
  TbrcxGrid* GridVerkoop = nullptr;
  TcxGridDBTableView* GridVerkoopView = nullptr;
  QLabel* LabelTotaal = nullptr;
  QLabel* DBLabel_Totaal = nullptr;
  QLabel* Label_Ontvangen = nullptr;
  QLabel* Label_Wisselgeld = nullptr;
  QTimer SlideshowTimer;
  QTimer MaximizeTimer;

  static constexpr int kSlideshowMs = 5000;
  static constexpr int kMaximizeMs = 1500;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaatjeTonen();
  void Maximaliseren();
  QString totaalVeld_;
  QList<QImage> plaatjes_;
  int huidig_ = -1;
  std::unique_ptr<TDataSetVolger> verkoop_;
  std::unique_ptr<TDataSetVolger> handeling_;
};

extern TCustomerDisplayDialoog* CustomerDisplayDialoog;

// What the till screen calls when it is shown: with setting 267 on and at
// least setting 268 + 1 monitors, the customer display is made once and
// shown without waiting (then 500 ms pass with messages handled). True when
// a customer display exists afterwards.
bool CustomerDisplayStarten();

}  // namespace brevanto
