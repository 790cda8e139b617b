/*
 * Shows rows of a data set as coloured tiles and turns taps, swipes and the wheel into moves of
 * that data set's current row. Verversen copies the rows from the current one on, with a caption
 * and a colour for each, and painting and hit testing work from those copies. A press only
 * remembers its tile and point; the release decides between a tap, a swipe and nothing. SetDataSet
 * hands Verversen to a follower of the data set as its callback, and paging ends in Verversen too.
 */
#include "till/U_KassaTegels.h"

#include "platform/db/U_DataSet.h"
#include "platform/db/U_DataSetVolger.h"
#include "till/U_KassaApparaten.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>

#include <algorithm>

namespace brevanto {

namespace {
// A swipe of at least this many pixels up or down pages instead of tapping.
constexpr int kVeegAfstand = 40;
// Taken off the widget's size before it is divided into tiles and added back in the size hints, so
// that a widget of exactly sizeHint() gets tiles of full size.
constexpr int kMarge = 2;
}  // namespace

// Without WA_AcceptTouchEvents Qt sends this widget no touch events, and event() would see none.
// NoFocus leaves the keyboard focus where it was when a tile is tapped.
TKassaTegels::TKassaTegels(const QString& naam, QWidget* parent) : QWidget(parent) {
  setObjectName(naam);
  setAttribute(Qt::WA_AcceptTouchEvents);
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

TKassaTegels::~TKassaTegels() = default;

void TKassaTegels::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_ && volger_)
    return;
  // The old follower goes before the pointer changes, so its callback cannot run against the new
  // data set. The selection is a place among the old tiles and means nothing in the new ones.
  volger_.reset();
  dataSet_ = dataSet;
  geselecteerd_ = -1;
  if (dataSet_)
    volger_ = std::make_unique<TDataSetVolger>(dataSet_, [this] { Verversen(); }, true);
  Verversen();
}

void TKassaTegels::SetIndeling(int rijen, int kolommen) {
  // At least one row and column, because the tile size and places are found by dividing by these.
  rijen_ = std::max(1, rijen);
  kolommen_ = std::max(1, kolommen);
  updateGeometry();
  Verversen();
}

// Tiles share the widget evenly within fixed limits: 402 pixels over 4 columns gives (402 - 2) / 4
// = 100, if the limits allow it. In a smaller widget the tiles stop shrinking and run past its
// edge; in a larger one the space to the right and below stays empty.
QSize TKassaTegels::TegelMaat() const {
  const int b = std::clamp((width() - kMarge) / kolommen_, kKleinsteTegel, kTegelBreedte);
  const int h = std::clamp((height() - kMarge) / rijen_, kKleinsteTegel, kTegelHoogte);
  return {b, h};
}

QSize TKassaTegels::minimumSizeHint() const {
  return {kolommen_ * kKleinsteTegel + kMarge, rijen_ * kKleinsteTegel + kMarge};
}

QSize TKassaTegels::sizeHint() const {
  return {kolommen_ * kTegelBreedte + kMarge, rijen_ * kTegelHoogte + kMarge};
}

// Places count from 0, row by row: with 4 columns, place 6 is column 2 of row 1.
QRect TKassaTegels::TegelRect(int plaats) const {
  const QSize m = TegelMaat();
  return {(plaats % kolommen_) * m.width(), (plaats / kolommen_) * m.height(), m.width(), m.height()};
}

QString TKassaTegels::TegelTekst(int plaats) const {
  return plaats >= 0 && plaats < static_cast<int>(teksten_.size()) ? teksten_[plaats] : QString();
}

// Fills three lists that share one index: rows, captions and colours. The flag lezen_ makes a
// nested call return at once, should reading the data set trigger the follower's callback.
void TKassaTegels::Verversen() {
  if (lezen_)
    return;
  lezen_ = true;
  rijenGetoond_.clear();
  teksten_.clear();
  kleuren_.clear();
  try {
    if (dataSet_ && dataSet_->Active() && !dataSet_->IsEmpty()) {
      // From the current row on: exactly the rows the tiles show.
      const TDbRow* huidig = dataSet_->ActiveRecord();
      TDataSet::TRowBatch eerste;
      if (huidig) {
        eerste.rows.push_back(*huidig);
        // The current row is already in the batch, so one fewer is asked for: a grid of 4 by 4
        // reads 15 more.
        TDataSet::TRowBatch rest = dataSet_->PeekRows(huidig, true, rijen_ * kolommen_ - 1);
        for (auto& r : rest.rows)
          eerste.rows.push_back(std::move(r));
      } else {
        eerste = dataSet_->PeekRows(nullptr, true, rijen_ * kolommen_);
      }
      rijenGetoond_ = std::move(eerste.rows);
      const TField* veld = dataSet_->FindField(BijschriftVeld);
      for (const TDbRow& r : rijenGetoond_) {
        // A missing caption field or a row too short for it gives an empty caption, which keeps
        // the lists equally long.
        teksten_.push_back(veld && veld->Index() < static_cast<int>(r.size()) ? r[veld->Index()].ToText()
                                                                              : QString());
        kleuren_.push_back(TegelKleur ? TegelKleur(*dataSet_, r) : PosColorByIndex(0));
      }
    }
  } catch (...) {
    // A grid that cannot read shows no tiles; the till goes on.
    rijenGetoond_.clear();
    // All three are emptied together, as a failure halfway through the loop leaves them with
    // different lengths while painting uses one index for all.
    teksten_.clear();
    kleuren_.clear();
  }
  if (geselecteerd_ >= GetoondeTegels())
    geselecteerd_ = -1;
  lezen_ = false;
  update();
}

void TKassaTegels::Bladeren(bool vooruit) {
  if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty())
    return;
  // One row of tiles less than a full grid, so the last row shown comes back as the first: 4 by 4
  // moves 12, and tiles 12 to 15 become 0 to 3. A grid of a single row would give 0 and therefore
  // moves by 1.
  const int stap = std::max(1, (rijen_ - 1) * kolommen_);
  dataSet_->MoveBy(vooruit ? stap : -stap);
  geselecteerd_ = -1;
  Verversen();
}

void TKassaTegels::TegelTekenen(QPainter& p, const QRect& tegel, const QColor& basis, bool geselecteerd) {
  const int w = tegel.width();
  const int h = tegel.height();
  const QPoint o = tegel.topLeft();
  const QColor rand = PosColorByIndex(0);
  p.setPen(rand);
  p.setBrush(rand);
  p.drawRect(QRect(o + QPoint(3, 3), o + QPoint(w - 4, h - 4)));
  const QColor donker = basis.darker(105);
  // For a tile 80 high this is 38: the upper gradient runs from 4 to 38 and the lower from 38 to
  // 75. Both have the darker shade at 38, so the seam does not show.
  const int midden = (h - 5 + 1) / 2;
  QLinearGradient boven(o + QPoint(0, 4), o + QPoint(0, midden));
  boven.setColorAt(0, basis);
  boven.setColorAt(1, donker);
  p.fillRect(QRect(o + QPoint(4, 4), o + QPoint(w - 5, midden)), boven);
  QLinearGradient onder(o + QPoint(0, midden), o + QPoint(0, h - 5));
  onder.setColorAt(0, donker);
  onder.setColorAt(1, basis);
  p.fillRect(QRect(o + QPoint(4, midden), o + QPoint(w - 5, h - 5)), onder);
  if (geselecteerd) {
    // Without this the frame would be filled with the brush set above and cover the gradients.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(QRect(o + QPoint(2, 2), o + QPoint(w - 2, h - 2)));
  }
}

void TKassaTegels::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFont f = font();
  f.setPointSize(LetterGrootte);
  f.setBold(Vet);
  // Smaller tiles get a smaller letter, so that a caption keeps two lines.
  const QSize m = TegelMaat();
  // Scales with the width only: a 12 point letter on a tile three quarters of the full width
  // becomes 9 points, and it never drops below 6.
  if (m.width() < kTegelBreedte)
    f.setPointSizeF(std::max(6.0, LetterGrootte * m.width() / double(kTegelBreedte)));
  p.setFont(f);
  for (int i = 0; i < GetoondeTegels(); ++i) {
    const QRect r = TegelRect(i);
    TegelTekenen(p, r, kleuren_[i], i == geselecteerd_);
    const QColor achter = kleuren_[i];
    // Lightness runs from 0 to 255, so the darker half of the colours gets white text.
    p.setPen(achter.lightness() < 128 ? Qt::white : Qt::black);
    const QRect tekst = r.adjusted(6, 6, -6, -6);
    // The caption wraps, so it may be longer than one line: it is cut with dots only beyond three
    // times the text width.
    const QString gesneden = p.fontMetrics().elidedText(teksten_[i], Qt::ElideRight, tekst.width() * 3);
    p.drawText(tekst, Qt::AlignCenter | Qt::TextWordWrap, gesneden);
  }
}

int TKassaTegels::PlaatsOp(const QPoint& punt) const {
  const QSize m = TegelMaat();
  // Tested before dividing, since integer division rounds towards zero and a point just left of or
  // above the grid would land in column or row 0.
  if (punt.x() < 0 || punt.y() < 0)
    return -1;
  const int k = punt.x() / m.width();
  const int r = punt.y() / m.height();
  // A point right of the last column would otherwise count as the next row's first tile: with 4
  // columns, column 4 of row 0 also gives place 4.
  if (k >= kolommen_ || r >= rijen_)
    return -1;
  const int plaats = r * kolommen_ + k;
  return plaats < GetoondeTegels() ? plaats : -1;
}

void TKassaTegels::Indrukken(const QPoint& punt) {
  ingedrukt_ = PlaatsOp(punt);
  drukPunt_ = punt;
}

void TKassaTegels::Loslaten(const QPoint& punt) {
  const int plaats = PlaatsOp(punt);
  const int dy = punt.y() - drukPunt_.y();
  const int was = ingedrukt_;
  ingedrukt_ = -1;
  // Tested before the tile, so a swipe that stays within one tile still pages. Pressed at y 200, a
  // release at 150 shows the next tiles, while one at 170 is a tap if it is on the same tile.
  if (std::abs(dy) >= kVeegAfstand) {
    // Swiping up shows the next tiles, as a list follows the finger.
    Bladeren(dy < 0);
    return;
  }
  // A release without a press has -1 in was, so it never counts as a tap.
  if (plaats < 0 || plaats != was || !dataSet_)
    return;
  geselecteerd_ = plaats;
  dataSet_->GotoRow(rijenGetoond_[plaats]);
  // Sent after GotoRow, so receivers are called once the data set has been told to go to the
  // tapped row.
  emit Getikt(plaats);
  update();
}

void TKassaTegels::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Indrukken(event->position().toPoint());
}

void TKassaTegels::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    Loslaten(event->position().toPoint());
}

void TKassaTegels::wheelEvent(QWheelEvent* event) {
  Bladeren(event->angleDelta().y() < 0);
  event->accept();
}

bool TKassaTegels::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin: {
      auto* t = static_cast<QTouchEvent*>(event);
      if (!t->points().isEmpty())
        Indrukken(t->points().first().position().toPoint());
      // Accepting the begin makes Qt send the rest of this touch here and keeps it from also
      // arriving as mouse events, which would handle one tap twice. Only the first finger counts.
      event->accept();
      return true;
    }
    case QEvent::TouchUpdate:
      event->accept();
      return true;
    case QEvent::TouchEnd: {
      auto* t = static_cast<QTouchEvent*>(event);
      if (!t->points().isEmpty())
        Loslaten(t->points().first().position().toPoint());
      event->accept();
      return true;
    }
    case QEvent::TouchCancel:
      // Forgets the pressed tile, so a cancelled touch cannot end in a tap.
      ingedrukt_ = -1;
      return true;
    default:
      break;
  }
  return QWidget::event(event);
}

}  // namespace brevanto
