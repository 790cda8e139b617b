/*
 * Line edits that filter keys as they are typed, and a password edit with a show/hide button.
 * TFilteredEdit passes the first character of a key's text to OnKeyPress, which may keep, replace
 * or blank it, and the result decides what QLineEdit receives. The number editors differ only in
 * the handler their constructor installs.
 */
#include "platform/ui/U_IntegerEdit.h"

#include "platform/base/U_FormatSettings.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>

namespace brevanto {

namespace {

constexpr QChar kBackspace(u'\b');

// Compares with the ASCII digits only, so digits of other scripts are refused.
bool IsCijferOfMin(QChar c) {
  return c == kBackspace || c == u'-' || (c >= u'0' && c <= u'9');
}

void GeheleGetallen(QChar& key) {
  if (!IsCijferOfMin(key))
    key = QChar();
}

void DecimaleGetallen(QChar& key) {
  // Both signs give the same separator: where that is ",", typing "1.5" gives "1,5".
  if (key == u',' || key == u'.')
    key = UserFormatSettings().DecimalSeparator;
  else if (!IsCijferOfMin(key))
    key = QChar();
}

// The two pictures of the show/hide button, from the program's icon theme.
QIcon Plaatje(int index) {
  // The picture shows what a click will do, not the present state: hidden text gets
  // "view-visible".
  return QIcon::fromTheme(index == TPasswordEdit::kVerborgen ? QStringLiteral("view-visible")
                                                             : QStringLiteral("view-hidden"));
}

}  // namespace

TFilteredEdit::TFilteredEdit(QWidget* parent) : QLineEdit(parent) {}

void TFilteredEdit::keyPressEvent(QKeyEvent* event) {
  const QString tekst = event->text();
  const int toets = event->key();
  // These keys can carry a control character as text, which the number filters would blank.
  const bool vensterToets = toets == Qt::Key_Return || toets == Qt::Key_Enter || toets == Qt::Key_Escape ||
                            toets == Qt::Key_Tab || toets == Qt::Key_Backtab;
  // Arrows, Home and the like have no text and skip the filter; the test also guards tekst.at(0)
  // below.
  if (!OnKeyPress || tekst.isEmpty() || vensterToets) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  QChar teken = tekst.at(0);
  OnKeyPress(teken);
  if (teken.isNull()) {
    event->accept();  // swallowed
    return;
  }
  // Backspace goes on as the original event, since QLineEdit recognises it by its key code.
  if (teken == kBackspace) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (teken != tekst.at(0)) {
    // The handler changed the character: type the new one instead.
    QKeyEvent ander(event->type(), 0, event->modifiers() & ~Qt::ControlModifier, QString(teken));
    // The new event has key code 0, so QLineEdit goes by its text.
    QLineEdit::keyPressEvent(&ander);
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

TIntegerEdit::TIntegerEdit(QWidget* parent) : TFilteredEdit(parent) {
  OnKeyPress = GeheleGetallen;
}

TDoubleEdit::TDoubleEdit(QWidget* parent) : TFilteredEdit(parent) {
  OnKeyPress = DecimaleGetallen;
}

TPasswordEdit::TPasswordEdit(QWidget* parent) : QLineEdit(parent) {
  setEchoMode(QLineEdit::Password);
  button_ = addAction(Plaatje(kVerborgen), QLineEdit::TrailingPosition);
  button_->setObjectName(QStringLiteral("btnTonen"));
  connect(button_, &QAction::triggered, this, &TPasswordEdit::ButtonClick);
  ToonPlaatje();
}

void TPasswordEdit::ButtonClick() {
  // The echo mode decides the direction: from Password a click goes to Normal and index 342.
  const bool verborgen = echoMode() == QLineEdit::Password;
  setEchoMode(verborgen ? QLineEdit::Normal : QLineEdit::Password);
  imageIndex_ = verborgen ? kZichtbaar : kVerborgen;
  ToonPlaatje();
}

void TPasswordEdit::ToonPlaatje() {
  button_->setIcon(Plaatje(imageIndex_));
  button_->setProperty("ImageIndex", imageIndex_);
}

TPasswordDBEdit::TPasswordDBEdit(QWidget* parent) : TPasswordEdit(parent) {}

}  // namespace brevanto
