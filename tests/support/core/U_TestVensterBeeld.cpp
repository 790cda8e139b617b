#include "support/core/U_TestVensterBeeld.h"

#include "foundation/U_System.h"
#include "support/U_TestXServer.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <functional>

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

namespace {

// Shows the window at the size, waits until it is on screen, keeps its
// picture (taken from the display server where there is one) and expects
// nothing cut off.
void OpMaatBekijken(QWidget& venster, const QString& naam, const std::function<QSize()>& maat) {
  venster.show();
  venster.resize(maat());
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < 3000 && !(venster.windowHandle() && venster.windowHandle()->isExposed()))
    PumpEventsFor(20);
  PumpEventsFor(150);
  venster.resize(maat());
  // A window that reaches past the screen is moved onto it, frame and all,
  // as a user would before looking.
  if (const QScreen* scherm = venster.screen(); scherm && !scherm->availableGeometry().contains(venster.frameGeometry()))
    venster.move(scherm->availableGeometry().topLeft());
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

}  // namespace

void Bekijken(QWidget& venster, const QString& naam) {
  OpMaatBekijken(venster, naam, [&venster] { return venster.minimumSizeHint().expandedTo(venster.minimumSize()); });
}

void BekijkenOp1024(QWidget& venster, const QString& naam) {
  // The whole window on the screen: its frame and title bar (the window
  // manager's) take their part of the 1024x768.
  OpMaatBekijken(venster, naam, [&venster] {
    return QSize(1024, 768) - (venster.frameGeometry().size() - venster.size());
  });
}

void OpXvfbHerhalen(const QString& filter, const QStringList& namen) {
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    GTEST_SKIP() << "this is the run on the X server itself";
  TTestXServer x;
  QString fout;
  ASSERT_TRUE(x.Start(fout, QStringLiteral("1024x768x24"))) << fout.toStdString();
  ASSERT_TRUE(x.StartWindowManager(fout)) << fout.toStdString();
  for (const QString& naam : namen)
    QFile::remove(AfdrukMap() + "/xcb-" + naam + ".png");
  QProcess run;
  run.setProcessEnvironment(x.Environment());
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  ASSERT_TRUE(run.waitForFinished(240000));
  const QString uitvoer = QString::fromLocal8Bit(run.readAll());
  EXPECT_EQ(run.exitCode(), 0) << uitvoer.right(4000).toStdString();
  EXPECT_FALSE(uitvoer.contains("SKIPPED ]")) << "the keyboard walk ran" << uitvoer.right(2000).toStdString();
  for (const QString& naam : namen)
    EXPECT_TRUE(QFileInfo::exists(AfdrukMap() + "/xcb-" + naam + ".png")) << naam.toStdString();
}

bool OpXServer() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

void XToetsen(const QStringList& argumenten) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), argumenten), 0) << argumenten.join(' ').toStdString();
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 300)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

std::string FocusNaam() {
  return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none";
}

}  // namespace brevanto::test
