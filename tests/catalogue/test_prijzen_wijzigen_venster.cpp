// The bulk price window and the changed-prices list, offscreen on both
// engines: first focus, default button, Esc, a surcharge that does not
// read, a run on the chosen node, and the clean-up of the list.
#include "catalogue/D_GewijzigdePrijzen.h"
#include "catalogue/D_PrijzenWijzigen.h"
#include "catalogue/U_GroepenTree.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Many articles because the windows work on prices, few customers and sales lines because no test
// here reads them; the fixture's constructor hands the result to its base.
test::rBenchGrootte Grootte() {
  test::rBenchGrootte g;
  g.articles = 2000;
  g.customers = 20;
  g.salesLines = 20;
  g.priceExtras = true;
  return g;
}

class PrijzenWijzigenVenster : public test::TBenchAdministratieTest {
 protected:
  PrijzenWijzigenVenster() : test::TBenchAdministratieTest(Grootte()) {}
  // Adds up in the database, so it shows what was really written, whatever the window displays.
  // The raw decimal is a whole number, which makes the before and after comparisons exact.
  qint64 Som(qint64 groep) {
    return Db().Execute("SELECT SUM(Prijs) FROM Artikels WHERE Artikelgroep = ?", {groep}).Scalar().ToDecimalRaw();
  }
};

TEST_P(PrijzenWijzigenVenster, KeysDefaultsAndARunOnTheChosenGroup) {
  TPrijzenWijzigenDialoog venster;
  venster.show();
  QApplication::processEvents();
  EXPECT_EQ(venster.focusWidget(), venster.Edit_Opslag) << "first focus on the surcharge";
  EXPECT_TRUE(venster.Button_Accepteren->isDefault());
  EXPECT_FALSE(venster.Button_Annuleren->isDefault());
  EXPECT_EQ(venster.Edit_Opslag->text(), "0");
  EXPECT_TRUE(venster.CheckBox_Onderliggend->isChecked());
  EXPECT_FALSE(venster.CheckBox_NulPrijzen->isChecked());
  EXPECT_TRUE(venster.CheckBox_Optieprijzen->isChecked());
  EXPECT_TRUE(venster.CheckBox_Staffelprijzen->isChecked());
  EXPECT_TRUE(venster.CheckBox_Afronden->isChecked());
  EXPECT_EQ(venster.PageControl->count(), 3);
  ASSERT_GT(venster.TreeView_Groepen->topLevelItemCount(), 1);

  const qint64 groep = Db().Execute("SELECT MIN(Artikelgroepnr) FROM Artikelgroepen").Scalar().ToInt64();
  // The run applies to the current tree node, so the group whose sum is measured must be focused
  // first.
  GroepNodeFocussen(venster.TreeView_Groepen, static_cast<int>(groep), 0);
  ASSERT_NE(venster.TreeView_Groepen->currentItem(), nullptr);
  const qint64 voor = Som(groep);

  // A surcharge that does not read: said at the field, the window stays.
  venster.Edit_Opslag->setText("abc");
  // The answer is queued before the click, because the click returns only once the message it
  // raises has been answered.
  scope->AnswerButton(100);
  venster.Button_Accepteren->click();
  EXPECT_TRUE(scope->Shown(32231));
  EXPECT_TRUE(venster.isVisible());
  EXPECT_EQ(Som(groep), voor);

  // Enter runs the default button: ten percent on the group.
  venster.Edit_Opslag->setText("10");
  // A line edit leaves Return unhandled, so Qt passes the event up to the dialog, which clicks its
  // default button.
  venster.Edit_Opslag->setFocus();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(venster.Edit_Opslag, &enter);
  QApplication::processEvents();
  EXPECT_EQ(venster.result(), kMrOk);
  EXPECT_FALSE(venster.isVisible());
  // The bound is five percent, half the surcharge, to leave room for rounding: a raw sum of
  // 1000000 must end above 1050000, where an exact ten percent gives 1100000.
  EXPECT_GT(Som(groep), voor + voor / 20) << "about ten percent more";
}

TEST_P(PrijzenWijzigenVenster, EscCancelsAndChangesNothing) {
  // Taken over all articles, since this test chooses no group.
  const qint64 som = Db().Execute("SELECT SUM(Prijs) FROM Artikels").Scalar().ToDecimalRaw();
  TPrijzenWijzigenDialoog venster;
  venster.show();
  QApplication::processEvents();
  // A surcharge that would raise prices if it were applied; with the default 0 the sum could stay
  // equal even after a run.
  venster.Edit_Opslag->setText("10");
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(venster.Edit_Opslag, &esc);
  QApplication::processEvents();
  EXPECT_EQ(venster.result(), kMrCancel);
  EXPECT_EQ(Db().Execute("SELECT SUM(Prijs) FROM Artikels").Scalar().ToDecimalRaw(), som);
}

TEST_P(PrijzenWijzigenVenster, TheChangedPricesListAndItsCleanUp) {
  TGewijzigdePrijzenDialoog venster;
  venster.show();
  QApplication::processEvents();
  TMBTable& t = *venster.Artikels_Table;
  ASSERT_TRUE(t.Active());
  ASSERT_FALSE(t.IsEmpty()) << "one article in ten differs";
  EXPECT_NE(t.FieldByName("Prijs").Value().ToDecimalRaw(), t.FieldByName("OudePrijs").Value().ToDecimalRaw());
  EXPECT_FALSE(venster.Button_Opschonen->isDefault());
  venster.Button_Opschonen->click();
  // The window's own table must follow the clean-up, and the query below checks the stored rows as
  // well.
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM Artikels WHERE Prijs <> OudePrijs").Scalar().ToInt64(), 0);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&venster, &esc);
  QApplication::processEvents();
  EXPECT_FALSE(venster.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, PrijzenWijzigenVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
