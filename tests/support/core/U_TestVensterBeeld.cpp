#include "support/core/U_TestVensterBeeld.h"

#include "foundation/U_System.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace brevanto::test {

QString AfdrukMap() {
  return QDir::cleanPath(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/../screenshots"));
}

namespace {

// Whether the widget lies inside a scrolled view's contents (they may run
// past the view: that is what the scroll bars are for).
bool InGescrold(const QWidget* w, const QWidget* venster) {
  for (const QWidget* p = w->parentWidget(); p && p != venster; p = p->parentWidget())
    if (auto* s = qobject_cast<const QAbstractScrollArea*>(p))
      if (s->viewport()->isAncestorOf(w))
        return true;
  return false;
}

// The controls of the window that are cut off: lying outside their parent, or
// smaller than their caption needs.
}  // namespace

QStringList Afgesneden(QWidget& venster) {
  QStringList fouten;
  for (QWidget* w : venster.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&venster) || w->isWindow() || InGescrold(w, &venster))
      continue;
    // A line edit's own action buttons (its clear button) are icons it
    // places and sizes itself.
    if (qobject_cast<QLineEdit*>(w->parentWidget()))
      continue;
    const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) ||
                         qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractScrollArea*>(w);
    if (!control)
      continue;
    const QString naam = QStringLiteral("%1 \"%2\"")
                             .arg(QString::fromLatin1(w->metaObject()->className()),
                                  w->objectName().isEmpty()
                                      ? (qobject_cast<QAbstractButton*>(w) ? static_cast<QAbstractButton*>(w)->text()
                                         : qobject_cast<QLabel*>(w)        ? static_cast<QLabel*>(w)->text().left(30)
                                                                           : QString())
                                      : w->objectName());
    if (!w->parentWidget()->rect().contains(w->geometry()))
      fouten << naam + QStringLiteral(" runs past its parent");
    const QSize nodig = w->minimumSizeHint();
    auto* label = qobject_cast<QLabel*>(w);
    const bool tekst = qobject_cast<QAbstractButton*>(w) || (label && !label->wordWrap() && label->pixmap().isNull());
    if (tekst && (w->width() < nodig.width() || w->height() < nodig.height()))
      fouten << naam + QStringLiteral(" is smaller than its caption (%1x%2 < %3x%4)")
                           .arg(w->width())
                           .arg(w->height())
                           .arg(nodig.width())
                           .arg(nodig.height());
  }
  // Siblings that overlap each other.
  QList<QWidget*> controls;
  for (QWidget* w : venster.findChildren<QAbstractButton*>())
    if (w->isVisibleTo(&venster) && !InGescrold(w, &venster))
      controls << w;
  for (int i = 0; i < controls.size(); ++i)
    for (int j = i + 1; j < controls.size(); ++j)
      if (controls[i]->parentWidget() == controls[j]->parentWidget() &&
          controls[i]->geometry().intersects(controls[j]->geometry()))
        fouten << QStringLiteral("\"%1\" overlaps \"%2\"")
                      .arg(static_cast<QAbstractButton*>(controls[i])->text(),
                           static_cast<QAbstractButton*>(controls[j])->text());
  return fouten;
}

// Shows the window at its minimum size, waits until it is on screen and
// keeps its picture (taken from the display server where there is one).
void Bekijken(QWidget& venster, const QString& naam) {
  venster.show();
  venster.resize(venster.minimumSizeHint().expandedTo(venster.minimumSize()));
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < 3000 && !(venster.windowHandle() && venster.windowHandle()->isExposed()))
    PumpEventsFor(20);
  PumpEventsFor(150);
  venster.resize(venster.minimumSizeHint().expandedTo(venster.minimumSize()));
  PumpEventsFor(400);
  QDir().mkpath(AfdrukMap());
  const QString platform = QGuiApplication::platformName();
  QPixmap beeld = platform == QLatin1String("xcb") && venster.screen() ? venster.screen()->grabWindow(venster.winId())
                                                                       : venster.grab();
  EXPECT_FALSE(beeld.isNull());
  EXPECT_TRUE(beeld.save(AfdrukMap() + QLatin1Char('/') + platform + QLatin1Char('-') + naam + QStringLiteral(".png")));
  EXPECT_EQ(Afgesneden(venster).join(" | ").toStdString(), std::string())
      << naam.toStdString() << " at " << venster.width() << "x" << venster.height();
}

}  // namespace brevanto::test
