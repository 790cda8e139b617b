// The reference-list window's own rules, on a small member of its own over
// the main locations: a member without "&Ongedaan maken" (Esc closes, after
// posting), a member whose window closes after a failed post, the room for
// a member's menu, and the commands' state.
#include "data/datamodule/MBTable.h"
#include "data/referencelists/D_Referentielijst.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// One class serves both variants: the two flags only answer the virtual questions below. They are
// initialised after the base class, and a virtual call made inside the base constructor would not
// reach these overrides, so the answers hold only once construction is done.
class TProefLijst : public TReferentielijstDialoog {
 public:
  TProefLijst(bool ongedaan, bool sluitenNaFout)
      : TReferentielijstDialoog(QStringLiteral("ProefLijst"), QStringLiteral("Proef"), nullptr),
        ongedaan_(ongedaan),
        sluitenNaFout_(sluitenNaFout) {
    // The code editor is created first but gets the second row and is linked second. The focus
    // test expects the description editor, so creation order must not decide which editor comes
    // first.
    edtCode = new QLineEdit(this);
    edtOmschrijving = new QLineEdit(this);
    Editors()->addRow(QStringLiteral("Omschrijving:"), edtOmschrijving);
    Editors()->addRow(QStringLiteral("Code:"), edtCode);
    // The last argument asks for order by Code; the first test relies on it to find 'A' in front.
    TabelInstellen(DataMod_Ord->Hoofdlocatie_Table, QStringLiteral("Code"), QStringLiteral("Grid_Proef"),
                   QStringLiteral("Grid_ProefView"), {QStringLiteral("Code")});
    Velden()->Koppelen(edtOmschrijving, QStringLiteral("Omschrijving"));
    Velden()->Koppelen(edtCode, QStringLiteral("Code"));
    eigen = MenuToevoegen(QStringLiteral("Eigen"));
    eigen->addAction(QStringLiteral("Iets"));
  }
  QLineEdit* edtCode = nullptr;
  QLineEdit* edtOmschrijving = nullptr;
  QMenu* eigen = nullptr;
  // Counts the calls of Bijwerken; tests compare it before and after a step, not with a fixed
  // number.
  int bijgewerkt = 0;

 protected:
  bool HeeftOngedaanMaken() const override { return ongedaan_; }
  bool SluitenNaMislukteBewaring() const override { return sluitenNaFout_; }
  void Bijwerken() override { ++bijgewerkt; }

 private:
  bool ongedaan_, sluitenNaFout_;
};

class Referentielijst : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // 'B' goes in before 'A', so that order of insertion and order by Code differ.
    Db().Execute("INSERT INTO Hoofdlocatie (Code, Omschrijving) VALUES ('B', 'Hal B')");
    Db().Execute("INSERT INTO Hoofdlocatie (Code, Omschrijving) VALUES ('A', 'Hal A')");
    // Every test starts with a closed table, so the window has to open it itself.
    if (Dm().Hoofdlocatie_Table->Active())
      Dm().Hoofdlocatie_Table->Close();
  }
  TMBTable& Tabel() { return *Dm().Hoofdlocatie_Table; }
  // Counts in the database, so an edit still pending in the table is not seen. The condition is
  // pasted into the SQL as it stands.
  qint64 Aantal(const QString& where) { return Waarde("SELECT COUNT(*) FROM Hoofdlocatie WHERE " + where).ToInt64(); }
};

TEST_P(Referentielijst, TheFirstEditorOfANewRowAndTheCommandsState) {
  TProefLijst d(true, false);
  d.show();
  // Showing and focusing are handled through events; without this the focus widget may not be set
  // yet.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), d.GridView());
  Tabel().First();
  EXPECT_EQ(d.edtCode->text(), "A") << "ordered as the member asked";
  EXPECT_TRUE(d.btnVerwijderen->isEnabled());
  EXPECT_FALSE(d.btnOngedaanMaken->isEnabled());
  const int voor = d.bijgewerkt;
  d.Nieuw();
  EXPECT_GT(d.bijgewerkt, voor) << "the member follows the state";
  EXPECT_EQ(QApplication::focusWidget(), d.edtOmschrijving) << "the first editor by default";
  EXPECT_TRUE(d.btnOngedaanMaken->isEnabled());
  EXPECT_TRUE(d.btnOngedaanMaken->isVisible());
  d.OngedaanMaken();
  EXPECT_EQ(Tabel().State(), dsBrowse);
  // The member's menu shows in the window's menu bar.
  EXPECT_TRUE(d.MenuBalk()->isVisibleTo(&d));
  EXPECT_TRUE(d.MenuBalk()->actions().contains(d.eigen->menuAction()));
  d.reject();
}

TEST_P(Referentielijst, WithoutUndoEscPostsAndCloses) {
  TProefLijst d(false, false);
  d.show();
  QApplication::processEvents();
  EXPECT_FALSE(d.btnOngedaanMaken->isVisible());
  Tabel().First();
  d.edtOmschrijving->setFocus();
  // "Hal A" becomes "Hal A!", and the typing itself puts the table in dsEdit.
  test::Typen(d.edtOmschrijving, "!");
  ASSERT_EQ(Tabel().State(), dsEdit);
  test::Toets(d.edtOmschrijving, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(Aantal("Omschrijving = 'Hal A!'"), 1) << "the pending edit was posted on close";
}

TEST_P(Referentielijst, AFailedPostKeepsTheWindowUnlessTheMemberLetsItClose) {
  for (const bool sluiten : {false, true}) {
    SCOPED_TRACE(sluiten ? "closes" : "stays");
    TProefLijst d(true, sluiten);
    d.show();
    QApplication::processEvents();
    // The new row gets a description but no code, which makes its post fail.
    d.Nieuw();
    test::Typen(d.edtOmschrijving, "Zonder code");
    // The answer is queued first, because the dialog appears inside reject().
    scope->AnswerButton(100);
    d.reject();
    EXPECT_EQ(scope->Dialogs().size(), 1) << "the reason is shown";
    EXPECT_EQ(d.isVisible(), !sluiten);
    EXPECT_EQ(Aantal("Omschrijving = 'Zonder code'"), 0);
    // In the "stays" round the row is still pending; it must be undone before a second reject()
    // can close the window.
    if (d.isVisible()) {
      d.OngedaanMaken();
      d.reject();
    }
    EXPECT_EQ(Tabel().State(), dsBrowse);
    // Forgets the first round's dialog, or the count of 1 would not hold in the second.
    scope->Clear();
  }
}

TEST_P(Referentielijst, TheTableOpenedForTheWindowIsClosedWithIt) {
  {
    TProefLijst d(true, false);
    EXPECT_TRUE(Tabel().Active());
  }
  EXPECT_FALSE(Tabel().Active());
  // Opened outside the window this time, so the window's end must leave it open.
  Tabel().Open();
  { TProefLijst d(true, false); }
  EXPECT_TRUE(Tabel().Active()) << "open before, open after";
}

BREVANTO_ON_BOTH_ENGINES(Referentielijst);

}  // namespace
