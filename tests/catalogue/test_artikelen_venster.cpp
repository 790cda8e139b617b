// The article window offscreen on a real administration: its parts by the
// names the shell and the other pages read, its commands, the delayed load
// of the current article and the keys that must not close it.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "catalogue/D_Artikelen.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/ui/U_GridTableView.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// Lets the event loop run for that many milliseconds.
void Wachten(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class ArtikelenVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    for (int i = 0; i < 5; ++i)
      artikelen << NieuwArtikel(QStringLiteral("Artikel %1").arg(i));
    Dm().Artikels_Table->Refresh();
    venster = std::make_unique<TArtikelenDialoog>(nullptr);
    venster->Timer1->setInterval(5);
    venster->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    venster.reset();
    test::TDataModTest::TearDown();
  }
  // Waits until the delayed load ran (or a second passed).
  void WachtOpLaden(int voor) {
    for (int i = 0; i < 100 && venster->AantalLaadbeurten() == voor; ++i)
      Wachten(10);
  }
  QList<int> artikelen;
  std::unique_ptr<TArtikelenDialoog> venster;
};

}  // namespace

TEST_P(ArtikelenVenster, TheShellFindsItsPartsByName) {
  EXPECT_EQ(venster->windowTitle(), "Artikelen");
  EXPECT_TRUE(venster->findChild<QTreeWidget*>("_TreeView_Artikelen"));
  EXPECT_TRUE(venster->findChild<TcxGridDBTableView*>("Grid_Artikelen2DBTableView1"));
  auto* groepen = venster->findChild<QTabWidget*>("LG_ArticlegroupsTabs");
  ASSERT_TRUE(groepen);
  EXPECT_TRUE(venster->findChild<QWidget*>("LG_ArticlegroupsTabs_Archive"));
  EXPECT_FALSE(venster->property("ArchiefTabActief").toBool());
  groepen->setCurrentWidget(venster->LG_ArticlegroupsTabs_Archive);
  EXPECT_TRUE(venster->property("ArchiefTabActief").toBool());
  groepen->setCurrentIndex(0);
  // Every main page and the sub-pages the other parts place their frames on.
  for (const char* pagina : {"Algemeen",
                             "Financieel && administratief",
                             "Kortingen",
                             "Multishop prijzen",
                             "Promotie",
                             "Cross-marketing",
                             "Artikelcombinaties",
                             "Zoekmachines",
                             "Reviews",
                             "Artikeltags && badge",
                             "Automatische e-mailcampagne",
                             "Opties && varianten",
                             "Talen && andere teksten",
                             "Media",
                             "Afbeeldingen",
                             "Vrije velden / Feeds",
                             "Transport",
                             "Betalingswijzen",
                             "Samenstelling",
                             "Extra documenten",
                             "Snelkoppeling"})
    EXPECT_TRUE(venster->Pagina(QString::fromUtf8(pagina))) << pagina;
}

TEST_P(ArtikelenVenster, ACommandNotBuiltYetSaysSoAndEveryCommandHasItsName) {
  for (const char* naam : {"Action_Bestand_Nieuw", "Action_Bewerken_ArtikelKopieren", "Action_Bestand_Archiveren",
                           "Action_Afbeeldingen_Nieuw", "Action_Lightbox_Nieuw", "Action_CombArt_Nieuw",
                           "Action_Bewerken_Weblink_Kopieren", "Action_Wijzigen_OpnemenInWebwinkel"})
    EXPECT_TRUE(venster->Actie(QString::fromLatin1(naam))) << naam;
  QAction* kopieren = venster->Actie("Action_Wijzigen_OpnemenInWebwinkel");
  ASSERT_TRUE(kopieren);
  scope->AnswerButton(100);
  kopieren->trigger();
  ASSERT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(scope->Dialogs()[0].footer.contains("31596")) << scope->Dialogs()[0].footer.toStdString();
}

TEST_P(ArtikelenVenster, MovesLoadTheEditorOnceAfterTheLastMove) {
  WachtOpLaden(venster->AantalLaadbeurten());
  const int voor = venster->AantalLaadbeurten();
  venster->Timer1->setInterval(200);
  TMBTable& tabel = *Dm().Artikels_Table;
  tabel.First();
  tabel.Next();
  tabel.Next();
  tabel.Prior();
  EXPECT_EQ(venster->AantalLaadbeurten(), voor) << "nothing loads while moving";
  EXPECT_TRUE(venster->Timer1->isActive());
  Wachten(400);
  EXPECT_EQ(venster->AantalLaadbeurten(), voor + 1);
}

TEST_P(ArtikelenVenster, EscapeAndEnterLeaveTheWindowOpen) {
  for (int toets : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
    QKeyEvent druk(QEvent::KeyPress, toets, Qt::NoModifier);
    QApplication::sendEvent(venster.get(), &druk);
    QApplication::processEvents();
    EXPECT_TRUE(venster->isVisible()) << toets;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelenVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
