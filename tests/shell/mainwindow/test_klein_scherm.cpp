// The main window on a small screen (1024 x 768) and a large one (1600 x
// 1000): every ribbon command is reachable without scrolling sideways (groups
// that do not fit fold to one large button whose menu holds their commands),
// the day overview's tiles wrap instead of being cut off at the right, and
// every backstage sheet shows or scrolls to all of its buttons. Run on the
// offscreen platform at both sizes, and once more on a real X server of each
// size with a window manager, where the window is maximised and the pictures
// are taken from the server.
#include "foundation/U_System.h"
#include "platform/ui/U_Ribbon.h"
#include "shell/mainwindow/U_DagOverzicht.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/mainwindow/U_StartTegels.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestXServer.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

QImage Beeld(QWidget& venster) {
  if (QGuiApplication::platformName() == QLatin1String("xcb") && venster.screen()) {
    const QPoint links = venster.mapToGlobal(QPoint(0, 0));
    return venster.screen()->grabWindow(0, links.x(), links.y(), venster.width(), venster.height()).toImage();
  }
  return venster.grab().toImage();
}

// The commands a folded group's menu offers, submenus included.
QList<QAction*> MenuActies(QMenu* menu) {
  QList<QAction*> acties;
  for (QAction* a : menu->actions()) {
    if (a->menu())
      acties << MenuActies(a->menu());
    else if (!a->isSeparator())
      acties << a;
  }
  return acties;
}

QScrollArea* ScrollVan(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* s = qobject_cast<QScrollArea*>(p))
      return s;
  return nullptr;
}

class KleinScherm : public test::TVensterAdministratie {
 protected:
  // The sizes to look at: the X server's own screen when it runs there,
  // else both, on the offscreen platform.
  static QList<QSize> Maten() {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
      return {QGuiApplication::primaryScreen()->size()};
    return {QSize(1024, 768), QSize(1600, 1000)};
  }
  void Tonen(THoofdscherm& w, QSize maat) {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
      w.showMaximized();
    } else {
      w.resize(maat);
      w.show();
    }
    PumpEventsFor(400);
  }
  void Opnemen(THoofdscherm& w, QSize maat, const QString& naam) {
    PumpEventsFor(200);
    Beeld(w).save(test::AfdrukMap() + QStringLiteral("/%1-klein-scherm-%2x%3-%4.png")
                                          .arg(QGuiApplication::platformName())
                                          .arg(maat.width())
                                          .arg(maat.height())
                                          .arg(naam));
  }
};

TEST_F(KleinScherm, EveryCommandTileAndBackstageButtonIsReachableAndNothingIsCut) {
  for (const QSize maat : Maten()) {
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(maat.width()).arg(maat.height()).toStdString());
    THoofdscherm w;
    brModulesEnRechten().GetUserrights(1);
    w.Ribbon->setEnabled(true);
    w.HoofdschermInrichtenKassaOfNiet();
    w.ZichtbaarheidInrichten();
    Tonen(w, maat);
    ASSERT_LE(w.width(), maat.width());

    int gevouwen = 0;
    for (int tab = 0; tab < w.Ribbon->AantalTabs(); ++tab) {
      w.Ribbon->SetActieveTab(tab);
      PumpEventsFor(100);
      TRibbonTab* t = w.Ribbon->TabOp(tab);
      QScrollArea* scroll = ScrollVan(t);
      ASSERT_TRUE(scroll);
      EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "tab " << tab << " scrolls sideways";
      for (TRibbonGroep* g : t->Groepen()) {
        if (g->isHidden())
          continue;
        const QRect r(g->mapTo(scroll->viewport(), QPoint()), g->size());
        EXPECT_LE(r.right(), scroll->viewport()->width()) << "tab " << tab << ": group " << g->Titel().toStdString();
        if (!g->Samengevouwen())
          continue;
        ++gevouwen;
        // A folded group's large button offers every command it holds.
        QToolButton* knop = g->SamengevouwenKnop();
        EXPECT_TRUE(knop->isVisible());
        EXPECT_EQ(knop->text().replace("&&", "&"), g->Titel());
        emit knop->menu()->aboutToShow();
        const QList<QAction*> inMenu = MenuActies(knop->menu());
        for (QToolButton* k : g->Knoppen()) {
          auto* r2 = qobject_cast<TRibbonKnop*>(k);
          if (r2 && r2->Actie() && r2->Actie()->isVisible() && r2->EigenZichtbaar()) {
            EXPECT_TRUE(inMenu.contains(r2->Actie()))
                << g->Titel().toStdString() << ": " << r2->Actie()->objectName().toStdString();
          }
        }
      }
      Opnemen(w, maat, QStringLiteral("tab%1").arg(tab));
    }
    if (maat.width() <= 1024) {
      EXPECT_GT(gevouwen, 0) << "at 1024 pixels some groups fold";
    }

    // The start tiles wrap to the width they have.
    w.GotoTabSheet("TabSheet_DagOverzicht3");
    PumpEventsFor(300);
    ASSERT_TRUE(w.DagOverzicht && w.DagOverzicht->DashboardWidget_Tegels);
    QScrollArea* tegelScroll = w.DagOverzicht->Tegels_Scroll;
    int getoond = 0;
    for (QToolButton* tegel : w.DagOverzicht->DashboardWidget_Tegels->Tegels()) {
      if (!tegel->isVisible())
        continue;
      ++getoond;
      const QRect r(tegel->mapTo(tegelScroll->viewport(), QPoint()), tegel->size());
      EXPECT_LE(r.right(), tegelScroll->viewport()->width()) << tegel->objectName().toStdString() << " is cut";
      EXPECT_GE(r.left(), 0);
    }
    EXPECT_GT(getoond, 10);
    EXPECT_FALSE(tegelScroll->horizontalScrollBar()->isVisible());
    Opnemen(w, maat, "tegels");

    // Every backstage sheet shows its buttons, or scrolls to them.
    w.Ribbon->ApplicatieKnop->click();
    PumpEventsFor(200);
    for (int blad = 0; w.Backstage->BladKnop(blad); ++blad) {
      w.Backstage->SetActiefBlad(blad);
      PumpEventsFor(100);
      const QString bladNaam = w.Backstage->BladKnop(blad)->text();
      for (TRibbonKnop* knop : w.Backstage->findChildren<TRibbonKnop*>()) {
        QScrollArea* s = ScrollVan(knop);
        if (!knop->isVisible() || !s || !s->isVisible())
          continue;
        const QRect r(knop->mapTo(s->viewport(), QPoint()), knop->size());
        const bool heel = QRect(QPoint(), s->viewport()->size()).contains(r);
        const bool bereikbaar = s->verticalScrollBar()->isVisible() && r.bottom() <= s->widget()->height();
        EXPECT_TRUE(heel || bereikbaar) << bladNaam.toStdString() << ": " << knop->objectName().toStdString();
        EXPECT_LE(r.right(), s->viewport()->width())
            << bladNaam.toStdString() << ": " << knop->objectName().toStdString();
        // Caption and picture whole, nothing elided or squeezed.
        EXPECT_LE(knop->sizeHint().width(), knop->width()) << knop->objectName().toStdString();
        EXPECT_LE(knop->sizeHint().height(), knop->height()) << knop->objectName().toStdString();
      }
      Opnemen(w, maat, QStringLiteral("backstage%1").arg(blad));
    }
    w.BackstageMenuSluiten();
    w.hide();
  }
}

TEST(KleinSchermOpX, OnRealScreensOfBothSizesWithAWindowManager) {
  for (const char* scherm : {"1024x768x24", "1600x1000x24"}) {
    SCOPED_TRACE(scherm);
    test::TTestXServer x;
    QString fout;
    ASSERT_TRUE(x.Start(fout, QString::fromLatin1(scherm))) << fout.toStdString();
    ASSERT_TRUE(x.StartWindowManager(fout)) << fout.toStdString();
    QProcess run;
    QProcessEnvironment env = x.Environment();
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KleinScherm.*"});
    ASSERT_TRUE(run.waitForFinished(240000));
    const QString uitvoer = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << uitvoer.right(6000).toStdString();
    EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
  }
}

}  // namespace
