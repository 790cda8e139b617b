/*
 * Edits a list of codes as chips with a text field behind them. chips_ holds the finished codes
 * and knoppen_ the button of each at the same index; text in the field joins chips_ when
 * InvoerAfronden moves it there, though Tokens() counts it already. A change to chips_ must be
 * followed by ChipsOpbouwen, which makes the buttons anew and puts the field last. Edits by the
 * user then emit TokensGewijzigd, while SetTokens stays silent. The private layout wraps chips and
 * field in rows and gives a height for each width.
 */
#include "platform/ui/U_TokenEdit.h"

#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace brevanto {

namespace {

const QRegularExpression& Scheiding() {
  static const QRegularExpression scheiding(QStringLiteral("[,;\\s]+"));
  return scheiding;
}

// Lays its items out in rows, left to right, starting a new row where the
// next item no longer fits: the chips and the field wrap with the width of
// the page.
class TRijenLayout : public QLayout {
 public:
  explicit TRijenLayout(QWidget* ouder) : QLayout(ouder) { setContentsMargins(2, 2, 2, 2); }
  // takeAt gives nullptr once the list is empty, which ends the loop. QLayout leaves its items to
  // the derived class to delete.
  ~TRijenLayout() override {
    while (QLayoutItem* item = takeAt(0))
      delete item;
  }
  void addItem(QLayoutItem* item) override { items_.append(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int breedte) const override { return Schikken(QRect(0, 0, breedte, 0), false); }
  void setGeometry(const QRect& vlak) override {
    QLayout::setGeometry(vlak);
    Schikken(vlak, true);
  }
  QSize sizeHint() const override { return minimumSize(); }
  // As narrow as the widest item: below that even one item a row would not fit.
  QSize minimumSize() const override {
    QSize grootte;
    for (const QLayoutItem* item : items_)
      grootte = grootte.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return grootte + QSize(m.left() + m.right(), m.top() + m.bottom());
  }

 private:
  // Places the items or, with zetten false, only adds up the height, so heightForWidth and
  // setGeometry break the rows alike. Two rows of 20 with margins of 2 come to 2 + 20 + 4 + 20 + 2
  // = 48.
  int Schikken(const QRect& vlak, bool zetten) const {
    const QMargins m = contentsMargins();
    const QRect binnen = vlak.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    const int ruimte = 4;
    int x = binnen.x();
    int y = binnen.y();
    int rijHoogte = 0;
    for (QLayoutItem* item : items_) {
      const QSize maat = item->sizeHint();
      // right() is x + width - 1, hence the + 1: in a width of 100 with margins of 2 an item may
      // end at 98. rijHoogte is 0 at the start of a row, so an item wider than the page stays
      // there instead of leaving an empty row above it.
      if (x + maat.width() > binnen.right() + 1 && rijHoogte > 0) {
        x = binnen.x();
        y += rijHoogte + ruimte;
        rijHoogte = 0;
      }
      if (zetten)
        item->setGeometry(QRect(QPoint(x, y), maat));
      x += maat.width() + ruimte;
      rijHoogte = std::max(rijHoogte, maat.height());
    }
    return y + rijHoogte - vlak.y() + m.bottom();
  }

  QList<QLayoutItem*> items_;
};

}  // namespace

QStringList TokensSplitsen(const QString& tekst) {
  QStringList tokens;
  for (const QString& deel : tekst.split(Scheiding(), Qt::SkipEmptyParts))
    if (!tokens.contains(deel))
      tokens.append(deel);
  return tokens;
}

QString TokensSamenvoegen(const QStringList& tokens) {
  return tokens.join(QLatin1Char(';'));
}

TTokenEdit::TTokenEdit(QWidget* parent) : QFrame(parent) {
  setFrameShape(QFrame::StyledPanel);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  new TRijenLayout(this);
  invoer_ = new QLineEdit(this);
  invoer_->setObjectName(QStringLiteral("TokenInvoer"));
  invoer_->setFrame(false);
  invoer_->setMinimumWidth(120);
  invoer_->installEventFilter(this);
  layout()->addWidget(invoer_);
  setFocusProxy(invoer_);
  // A separator typed or pasted ends the code before it.
  connect(invoer_, &QLineEdit::textEdited, this, [this](const QString& tekst) {
    if (tekst.contains(Scheiding()))
      InvoerAfronden(false);
  });
  connect(invoer_, &QLineEdit::editingFinished, this, [this] { InvoerAfronden(true); });
}

TTokenEdit::~TTokenEdit() {
  // The field loses its focus while the window goes: that ends no code any
  // more.
  invoer_->disconnect(this);
  invoer_->removeEventFilter(this);
}

QStringList TTokenEdit::Tokens() const {
  QStringList tokens = chips_;
  for (const QString& deel : TokensSplitsen(invoer_->text()))
    if (!tokens.contains(deel))
      tokens.append(deel);
  return tokens;
}

// Each item is split again, so one that holds a separator becomes several chips; text still in the
// field is dropped.
void TTokenEdit::SetTokens(const QStringList& tokens) {
  chips_.clear();
  for (const QString& token : tokens)
    for (const QString& deel : TokensSplitsen(token))
      if (!chips_.contains(deel))
        chips_.append(deel);
  invoer_->clear();
  ChipsOpbouwen();
}

void TTokenEdit::ChipVerwijderen(int index) {
  if (index < 0 || index >= chips_.size())
    return;
  chips_.removeAt(index);
  ChipsOpbouwen();
  emit TokensGewijzigd();
}

QToolButton* TTokenEdit::ChipKnop(int index) const {
  return knoppen_.value(index);
}

void TTokenEdit::InvoerAfronden(bool alles) {
  const QString tekst = invoer_->text();
  // Empty parts are kept here, so that the last part is what is still being typed: with alles
  // false "12;3" makes chip 12 and leaves 3, and "12;" leaves an empty field.
  QStringList delen = tekst.split(Scheiding());
  QString rest;
  if (!alles && !delen.isEmpty())
    rest = delen.takeLast();
  bool nieuw = false;
  for (const QString& deel : delen) {
    if (!deel.isEmpty() && !chips_.contains(deel)) {
      chips_.append(deel);
      nieuw = true;
    }
  }
  // setText does not emit textEdited, so this does not call InvoerAfronden again.
  if (rest != tekst)
    invoer_->setText(rest);
  if (nieuw) {
    ChipsOpbouwen();
    emit TokensGewijzigd();
  }
}

void TTokenEdit::ChipsOpbouwen() {
  auto* rijen = layout();
  // A chip may be removing itself from its own click: it goes once the
  // click is over.
  for (QToolButton* oud : std::as_const(knoppen_)) {
    rijen->removeWidget(oud);
    oud->hide();
    oud->deleteLater();
  }
  knoppen_.clear();
  // Taken out and added again behind the chips, because the layout places items in the order they
  // were added.
  rijen->removeWidget(invoer_);
  for (qsizetype i = 0; i < chips_.size(); ++i) {
    auto* chip = new QToolButton(this);
    chip->setObjectName(QStringLiteral("TokenChip_%1").arg(i));
    chip->setText(chips_.at(i));
    chip->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setLayoutDirection(Qt::RightToLeft);  // the remove mark after the code
    chip->setToolTip(QStringLiteral("Verwijderen"));
    chip->setFocusPolicy(Qt::NoFocus);
    const QString token = chips_.at(i);
    // The code is looked up at the click; if it is gone, indexOf gives -1 and ChipVerwijderen does
    // nothing.
    connect(chip, &QToolButton::clicked, this, [this, token] { ChipVerwijderen(chips_.indexOf(token)); });
    rijen->addWidget(chip);
    knoppen_.append(chip);
  }
  rijen->addWidget(invoer_);
  updateGeometry();
}

bool TTokenEdit::eventFilter(QObject* object, QEvent* event) {
  if (object == invoer_ && event->type() == QEvent::KeyPress) {
    auto* toets = static_cast<QKeyEvent*>(event);
    switch (toets->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // The code ends here; the window never sees the key.
        InvoerAfronden(true);
        toets->accept();
        return true;
      case Qt::Key_Backspace:
        // With text in the field Backspace goes on to the field's own editing.
        if (invoer_->text().isEmpty() && !chips_.isEmpty()) {
          ChipVerwijderen(static_cast<int>(chips_.size()) - 1);
          return true;
        }
        break;
      default:
        break;
    }
  }
  return QFrame::eventFilter(object, event);
}

}  // namespace brevanto
