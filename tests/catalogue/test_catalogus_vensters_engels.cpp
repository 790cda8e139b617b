// The newest catalogue windows in English, translated as the form runner
// does, with the translator's collecting mode on: every text they show is in
// the shipped word file (nothing collected, no "~~~" of a missing word), and
// at their minimum size the longer English captions are not cut off.
#include "catalogue/D_Artikelreviews.h"
#include "catalogue/D_KelMenu.h"
#include "catalogue/D_Kortingsschemas.h"
#include "catalogue/D_PrijzenWijzigen.h"
#include "catalogue/D_PromotieGenereren.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/ui/U_GridTableView.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Every text a window shows.
QStringList Teksten(QWidget& venster) {
  QStringList teksten{venster.windowTitle()};
  for (QAbstractButton* b : venster.findChildren<QAbstractButton*>())
    teksten << b->text();
  for (QAction* a : venster.findChildren<QAction*>())
    teksten << a->text();
  for (QLabel* l : venster.findChildren<QLabel*>())
    teksten << l->text();
  for (QGroupBox* g : venster.findChildren<QGroupBox*>())
    teksten << g->title();
  for (QTabBar* t : venster.findChildren<QTabBar*>())
    for (int i = 0; i < t->count(); ++i)
      teksten << t->tabText(i);
  for (TcxGridDBTableView* v : venster.findChildren<TcxGridDBTableView*>())
    for (const QString& veld : v->ColumnFields())
      if (v->ColumnVisible(veld))
        teksten << v->ColumnCaption(veld);
  return teksten;
}

class CatalogusVenstersEngels : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    if (HasFatalFailure())
      return;
    eigenVertaling_ = InternationaliseerForm != nullptr;
    // The translator's switches as the per-workstation ini holds them.
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("E")));
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("SuperUser"), QStringLiteral("True")));
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("ShowNotTranslated"), QStringLiteral("TRUE")));
    InternationaliseerderVrijgeven();
    InternationaliseerderAanmaken();
    ASSERT_TRUE(VerzamelModus());
    ASSERT_EQ(HuidigeTaal, QStringLiteral("E"));
    gezien_ = VerzameldeWoorden().size();
  }
  void TearDown() override {
    InternationaliseerderVrijgeven();
    LokaleInstellingOpslaan(QStringLiteral("SuperUser"), QString());
    LokaleInstellingOpslaan(QStringLiteral("ShowNotTranslated"), QString());
    LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
    SuperUser = ShowNotTranslated = false;
    QFile::remove(VerzamelBestand());
    HuidigeTaal = QStringLiteral("N");
    if (eigenVertaling_)
      InternationaliseerderAanmaken();
    test::TDataModTest::TearDown();
  }

  // Translates the window as the form runner does, checks its texts and
  // looks at it at its minimum size.
  void Bekijk(QDialog& venster, const char* naam) {
    InternationaliseerForm->ComponentVertalen(&venster);
    InternationaliseerForm->GridColumnVertalen(&venster);
    for (const QString& tekst : Teksten(venster))
      EXPECT_FALSE(tekst.contains(QLatin1String("~~~"))) << naam << ": \"" << tekst.toStdString() << "\"";
    const QStringList alle = VerzameldeWoorden();
    EXPECT_EQ(alle.mid(gezien_).join(QStringLiteral(" | ")).toStdString(), std::string()) << naam << ": not translated";
    gezien_ = alle.size();
    test::Bekijken(venster, QString::fromLatin1(naam) + QStringLiteral("-e"));
    venster.reject();
  }

  bool eigenVertaling_ = false;
  qsizetype gezien_ = 0;
};

TEST_P(CatalogusVenstersEngels, EveryTextIsTranslatedAndFits) {
  NieuwArtikel(QStringLiteral("Fiets"));
  const struct {
    const char* naam;
    std::function<std::unique_ptr<QDialog>()> maken;
  } vensters[] = {
      {"kortingsschemas", [] { return std::make_unique<TKortingschemasDialoog>(); }},
      {"prijzenwijzigen", [] { return std::make_unique<TPrijzenWijzigenDialoog>(); }},
      {"kel-menu", [] { return std::make_unique<Tkel_Menu_Dialoog>(); }},
      {"artikelreviews", [] { return std::make_unique<TArtikelreviewsDialoog>(); }},
      {"promotie", [] { return std::make_unique<TPromotieGenererenDialoog>(); }},
  };
  for (const auto& v : vensters) {
    std::unique_ptr<QDialog> venster = v.maken();
    Bekijk(*venster, v.naam);
    // The other pages of a window with pages.
    if (auto* paginas = venster->findChild<QTabWidget*>())
      for (int i = 1; i < paginas->count(); ++i) {
        paginas->setCurrentIndex(i);
        test::Bekijken(*venster, QStringLiteral("%1-e-%2").arg(QLatin1String(v.naam)).arg(i));
        venster->reject();
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, CatalogusVenstersEngels, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
}  // namespace brevanto
