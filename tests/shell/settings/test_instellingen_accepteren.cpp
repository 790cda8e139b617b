// Accepting and cancelling the settings window on both engines: all pages or
// none are stored, another workstation sees what was accepted, and whatever
// was not accepted is gone at the next show.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// Runs the settings window against SQLite and PostgreSQL and checks from a second connection what
// really reached the settings table. The window works on the administration's own connection,
// while Elders() reads through tweede, so a value shows up there only once it is committed.
// Weigeren() makes the engine refuse one key, which breaks an accept halfway, and
// NietMeerWeigeren() lifts that so that the same accept can be tried again. TearDown() removes the
// window and the second connection before the base class clears up the administration they use.
class InstellingenAccepteren : public test::TVensterAdministratieOpEngine {
 protected:
  void SetUp() override {
    test::TVensterAdministratieOpEngine::SetUp();
    // Another workstation of the same administration.
    tweede = admin.DataMod().EDBDatabase.NewConnection();
  }
  void TearDown() override {
    delete InstellingenDialoog;
    tweede.reset();
    test::TVensterAdministratieOpEngine::TearDown();
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // What the other workstation reads of a key.
  QString Elders(const QString& sleutel) {
    // A key without a row reads as empty text here, so this can't tell a missing row from an empty
    // value.
    return tweede->Execute(QStringLiteral("SELECT value FROM settings WHERE \"key\" = ?"), {sleutel}).Scalar().ToText();
  }
  // The engine refuses any write of the key, as a value a server rule
  // forbids.
  void Weigeren(const QString& sleutel) {
    // SQLite takes one event per trigger, so insert and update each get their own; PostgreSQL
    // covers both in one trigger but needs a function to raise the error. Both events are refused
    // because the row may or may not exist yet when the store writes it.
    if (GetParam() == deSQLite) {
      for (const char* soort : {"INSERT", "UPDATE"})
        Db().Execute(QStringLiteral("CREATE TRIGGER weiger_%1 BEFORE %1 ON settings WHEN NEW.\"key\" = '%2' "
                                    "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END")
                         .arg(QLatin1String(soort), sleutel));
    } else {
      Db().Execute(
          QStringLiteral("CREATE FUNCTION weiger() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                         "'geweigerd'; END $$ LANGUAGE plpgsql"));
      Db().Execute(QStringLiteral("CREATE TRIGGER weiger BEFORE INSERT OR UPDATE ON settings FOR EACH ROW "
                                  "WHEN (NEW.\"key\" = '%1') EXECUTE FUNCTION weiger()")
                       .arg(sleutel));
    }
  }
  void NietMeerWeigeren() {
    if (GetParam() == deSQLite) {
      Db().Execute(QStringLiteral("DROP TRIGGER weiger_INSERT"));
      Db().Execute(QStringLiteral("DROP TRIGGER weiger_UPDATE"));
    } else {
      // The trigger goes first: PostgreSQL refuses to drop a function that a trigger still depends
      // on.
      Db().Execute(QStringLiteral("DROP TRIGGER weiger ON settings"));
      Db().Execute(QStringLiteral("DROP FUNCTION weiger()"));
    }
  }
  template <class T>
  T* Control(const char* naam) {
    T* c = InstellingenDialoog->findChild<T*>(QString::fromLatin1(naam));
    EXPECT_NE(c, nullptr) << naam;
    return c;
  }

  std::unique_ptr<TDbConnection> tweede;
};

TEST_P(InstellingenAccepteren, AFailedWriteStoresNoPageAndKeepsTheWindowOpen) {
  InstellingenDialoogMaken().FormShow();
  InstellingenDialoog->show();
  auto* barcode = Control<QLineEdit>("Edit_Barcoding_Clients_FirstNumbers");
  auto* opschonen = Control<QCheckBox>("CheckBox_Labels_Articles_List_CleanOnFormShow");
  ASSERT_TRUE(barcode && opschonen);
  // Two values on different pages: this one is acceptable, the box below will be refused. Finding
  // neither in the table shows that the accept is one whole.
  barcode->setText(QStringLiteral("777"));
  opschonen->setChecked(true);
  // What the data module is told of the amounts' VAT follows the store.
  bool exBtw = false;
  InstellingenKoppelingen().BedragenExBTWZetten = [&exBtw](bool v) { exBtw = v; };
  auto* btw = Control<TRadioGroup>("Radio_Common_Money_ExTax");
  ASSERT_TRUE(btw);
  btw->SetItemIndex(1);
  // Set up after the window has loaded and been filled in, so that the refusal hits the accept and
  // nothing before it.
  Weigeren(QStringLiteral("Labels_Articles_List_CleanOnFormShow"));

  // "A&ccepteren" reports the refusal and leaves the window as it was.
  scope->Answer({});
  InstellingenDialoog->Button_Accepteren->click();
  EXPECT_TRUE(InstellingenDialoog->isVisible());
  EXPECT_EQ(scope->Dialogs().size(), 1) << "the error is shown";
  EXPECT_EQ(barcode->text(), QStringLiteral("777")) << "the typed values stay for another try";
  EXPECT_EQ(Elders(QStringLiteral("Barcoding_Clients_FirstNumbers")), QString()) << "the earlier page was not kept";
  EXPECT_EQ(GetBarcoding_Clients_FirstNumbers(), QStringLiteral("291")) << "nor cached by the store";
  // An open transaction would hold back later writes on this connection from the other
  // workstation.
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_FALSE(exBtw) << "told back after the roll-back";

  // Once the value is allowed, the same accept stores both and closes.
  NietMeerWeigeren();
  InstellingenDialoog->Button_Accepteren->click();
  EXPECT_FALSE(InstellingenDialoog->isVisible());
  EXPECT_EQ(Elders(QStringLiteral("Barcoding_Clients_FirstNumbers")), QStringLiteral("777"));
  EXPECT_EQ(Elders(QStringLiteral("Labels_Articles_List_CleanOnFormShow")).toLower(), QStringLiteral("true"));
  EXPECT_EQ(GetBarcoding_Clients_FirstNumbers(), QStringLiteral("777"));
  EXPECT_TRUE(exBtw);
  // The callback holds a reference to the local exBtw, so it has to be gone before this test
  // returns.
  InstellingenKoppelingen().BedragenExBTWZetten = nullptr;
}

TEST_P(InstellingenAccepteren, CancelEscapeAndTheCloseBoxWriteNothingAndTheNextShowHasTheStoredValues) {
  SetBarcoding_Articles_FirstNumbers(QStringLiteral("20"));
  struct rWeg {
    const char* naam;
    std::function<void(QDialog&)> sluiten;
  };
  const QList<rWeg> wegen{
      {"cancel", [](QDialog& d) { static_cast<TInstellingenDialoog&>(d).Button_Annuleren->click(); }},
      {"escape", [](QDialog& d) { test::Toets(&d, Qt::Key_Escape); }},
      {"close box", [](QDialog& d) { d.close(); }},
  };
  for (const rWeg& weg : wegen) {
    SCOPED_TRACE(weg.naam);
    QString getoond;
    // The handler is registered first and runs while InstellingenDialoogTonen() shows the window.
    // It closes the form itself, by the way under test.
    scope->AnswerForm(QDialog::Accepted, [&](QDialog& form) {
      auto* edit = form.findChild<QLineEdit*>(QStringLiteral("Edit_Barcoding_Articles_FirstNumbers"));
      ASSERT_NE(edit, nullptr);
      getoond = edit->text();
      // The 99 typed in one round is what the next round must not see: with three ways in a row,
      // the second and third also check what the close before them left behind.
      edit->setText(QStringLiteral("99"));
      weg.sluiten(form);
      EXPECT_FALSE(form.isVisible());
    });
    InstellingenDialoogTonen();
    EXPECT_EQ(getoond, QStringLiteral("20")) << "the stored value, not the one typed before";
    EXPECT_EQ(Elders(QStringLiteral("Barcoding_Articles_FirstNumbers")), QStringLiteral("20"));
    // The window object outlives its close, so its controls can still be read here.
    EXPECT_EQ(Control<QLineEdit>("Edit_Barcoding_Articles_FirstNumbers")->text(), QStringLiteral("20"))
        << "closing reloaded the controls";
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, InstellingenAccepteren, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
