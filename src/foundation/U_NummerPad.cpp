/*
 * Turns taps on a grid of buttons into key events for another widget. The constructor ties each
 * button to Toetsen, which chooses the target, translates the pad's character into a Qt key with
 * its text and sends a press and a release. Getoetst follows in either case, so a window can
 * switch typing off and act on the signal alone.
 */
#include "foundation/U_NummerPad.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include "foundation/U_FormatSettings.h"

namespace brevanto {

QStringList TNummerPad::KassaIndeling() {
  return {QStringLiteral("789"), QStringLiteral("456"), QStringLiteral("123"), QStringLiteral(".0*")};
}

QStringList TNummerPad::GetalIndeling() {
  return {QStringLiteral("789"), QStringLiteral("456"), QStringLiteral("123"), QStringLiteral(".0<")};
}

namespace {
// Read once, when the pad is built, whereas Toetsen asks for the decimal separator again at each
// tap.
QString Opschrift(QChar toets) {
  if (toets == QLatin1Char('.')) return QString(UserFormatSettings().DecimalSeparator);
  if (toets == QLatin1Char('<')) return QStringLiteral("\u232B");
  return QString(toets);
}
}  // namespace

TNummerPad::TNummerPad(const QStringList& rijen, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("NummerPad"));
  auto* raster = new QGridLayout(this);
  raster->setContentsMargins(0, 0, 0, 0);
  raster->setSpacing(4);
  for (int r = 0; r < rijen.size(); ++r) {
    const QString& rij = rijen.at(r);
    for (int k = 0; k < rij.size(); ++k) {
      const QChar toets = rij.at(k);
      auto* knop = new QToolButton(this);
      knop->setText(Opschrift(toets));
      // The name ends in the character's decimal code: "7" gives NummerPad_55.
      knop->setObjectName(QStringLiteral("NummerPad_") + QString::number(toets.unicode()));
      // The field being typed in keeps the focus while the pad is tapped.
      knop->setFocusPolicy(Qt::NoFocus);
      knop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      knop->setMinimumSize(40, 40);
      knop->setAttribute(Qt::WA_AcceptTouchEvents);
      connect(knop, &QToolButton::clicked, this, [this, toets] { Toetsen(toets); });
      raster->addWidget(knop, r, k);
      // A character that occurs twice in the rows gets two working buttons, but Knop finds the
      // last one.
      knoppen_.insert(toets, knop);
    }
  }
}

QAbstractButton* TNummerPad::Knop(QChar toets) const { return knoppen_.value(toets, nullptr); }

void TNummerPad::Toetsen(QChar toets) {
  // A target set with SetDoel wins; the focus is looked up when there is none.
  QWidget* doel = typen_ ? doel_ : nullptr;
  if (!doel && typen_) {
    QWidget* venster = window();
    doel = venster ? venster->focusWidget() : nullptr;
    if (!doel) doel = QApplication::focusWidget();
  }
  if (doel) {
    int sleutel = 0;
    QString tekst;
    if (toets == QLatin1Char('<')) {
      sleutel = Qt::Key_Backspace;
    } else if (toets == QLatin1Char('.')) {
      tekst = QString(UserFormatSettings().DecimalSeparator);
      sleutel = tekst == QLatin1String(",") ? Qt::Key_Comma : Qt::Key_Period;
    } else {
      tekst = QString(toets);
      // Any character other than "<", "." and "*" has to be a digit, because digitValue gives -1
      // for the rest. "7" becomes Qt::Key_0 + 7, which is Qt::Key_7.
      sleutel = toets == QLatin1Char('*') ? Qt::Key_Asterisk : Qt::Key_0 + toets.digitValue();
    }
    QKeyEvent druk(QEvent::KeyPress, sleutel, Qt::NoModifier, tekst);
    QCoreApplication::sendEvent(doel, &druk);
    QKeyEvent los(QEvent::KeyRelease, sleutel, Qt::NoModifier, tekst);
    QCoreApplication::sendEvent(doel, &los);
  }
  emit Getoetst(toets);
}

}  // namespace brevanto
