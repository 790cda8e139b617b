// Edit controls bound to the fields of a dataset's current record, on both
// engines: what they show when the dataset moves, and what typing does.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "platform/db/U_DbDatabase.h"
#include "platform/db/U_DbTable.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_IntegerEdit.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;
using brevanto::test::TDatabaseTest;

namespace {

// Runs real Qt editors against a live table, so that one path is tested in both directions: a move
// of the dataset fills the editors, and a change in an editor puts the dataset in edit state and
// fills the field. The fixture builds a two-row table through the base class's connection, then
// opens its own database and table on it. Each test binds editors to that shared table, and its
// steps build on the record and state the previous step left behind.
class DataControlsTest : public TDatabaseTest {
 protected:
  void SetUp() override {
    TDatabaseTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the code below would run on a failed setup.
    if (HasFatalFailure())
      return;
    Db().CreateTable(TDbSchema::Parse(QStringLiteral("TABLE Mensen\n Nummer INTEGER IDENTITY\n Naam VARCHAR(8)\n "
                                                     "Actief BOOLEAN\n Geboren DATE\n Notitie CLOB\n Land VARCHAR(20)\n"
                                                     " KEY Nummer\n"))
                         .Tables()
                         .first());
    // Row 1 fills every field and row 2 leaves the date and the note NULL, so moving from 1 to 2
    // shows whether old values are cleared.
    Db().Execute(
        QStringLiteral("INSERT INTO Mensen (Nummer, Naam, Actief, Geboren, Notitie, Land) VALUES "
                       "(1, 'een', TRUE, '1990-05-17', 'regel', 'Nederland'), "
                       "(2, 'twee', FALSE, NULL, NULL, 'Belgie')"));
    database_ = std::make_unique<TDbDatabase>(QStringLiteral("ControlsDb"));
    database_->SetParams(Params());
    database_->Open();
    table_ = std::make_unique<TDbTable>(database_.get());
    table_->SetTableName(QStringLiteral("Mensen"));
    table_->Open();
  }
  void TearDown() override {
    // The table was built on a raw pointer to the database, so it goes first.
    table_.reset();
    database_.reset();
    TDatabaseTest::TearDown();
  }
  std::unique_ptr<TDbDatabase> database_;
  std::unique_ptr<TDbTable> table_;
};

}  // namespace

TEST_P(DataControlsTest, ControlsFollowTheRecordAndTypingEditsIt) {
  QLineEdit naam;
  QCheckBox actief;
  QDateEdit geboren;
  // A QDateEdit cannot be empty, so its minimum date stands for NULL in both directions.
  geboren.setMinimumDate(QDate(1900, 1, 1));
  QPlainTextEdit notitie;
  QComboBox land;
  land.addItems({"", "Belgie", "Nederland"});
  // Declared after the editors, so it is destroyed before them.
  TDataControls velden(table_.get(), nullptr);
  int vernieuwd = 0;
  velden.NaVernieuwen = [&vernieuwd] { ++vernieuwd; };
  // With true, typed text is put in upper case ("drie" becomes "DRIE"), while a loaded "een" stays
  // as stored.
  velden.Koppelen(&naam, "Naam", true);
  velden.Koppelen(&actief, "Actief");
  velden.Koppelen(&geboren, "Geboren");
  velden.Koppelen(&notitie, "Notitie");
  velden.Koppelen(&land, "Land");

  EXPECT_EQ(naam.text(), QStringLiteral("een"));
  EXPECT_EQ(naam.maxLength(), 8) << "no more than the field holds";
  EXPECT_TRUE(actief.isChecked());
  EXPECT_EQ(geboren.date(), QDate(1990, 5, 17));
  EXPECT_EQ(notitie.toPlainText(), QStringLiteral("regel"));
  EXPECT_EQ(land.currentText(), QStringLiteral("Nederland"));

  table_->Next();
  EXPECT_EQ(naam.text(), QStringLiteral("twee"));
  EXPECT_FALSE(actief.isChecked());
  EXPECT_EQ(geboren.date(), geboren.minimumDate()) << "an empty date";
  EXPECT_EQ(notitie.toPlainText(), QString());
  EXPECT_EQ(land.currentText(), QStringLiteral("Belgie"));
  EXPECT_GT(vernieuwd, 0);

  // Typing puts the dataset in edit state and fills the fields; posting is
  // the caller's.
  naam.selectAll();
  // Replaces the selection; without it the text would become "tweedrie", which still fits the 8
  // characters.
  naam.insert("drie");
  EXPECT_EQ(table_->State(), dsEdit);
  EXPECT_EQ(table_->FieldByName("Naam").AsString(), QStringLiteral("DRIE"));
  EXPECT_EQ(naam.text(), QStringLiteral("DRIE"));
  actief.click();
  EXPECT_TRUE(table_->FieldByName("Actief").AsBoolean());
  geboren.setDate(QDate(2001, 2, 3));
  EXPECT_EQ(table_->FieldByName("Geboren").AsDate(), QDate(2001, 2, 3));
  notitie.setPlainText("nieuw");
  EXPECT_EQ(table_->FieldByName("Notitie").AsString(), QStringLiteral("nieuw"));
  // Emitted by hand, as a user's choice would do; this leaves the combo box itself on "Belgie", so
  // the field's value comes from the signal's argument.
  land.textActivated("Nederland");
  EXPECT_EQ(table_->FieldByName("Land").AsString(), QStringLiteral("Nederland"));
  table_->Post();

  table_->First();
  EXPECT_EQ(naam.text(), QStringLiteral("een"));
  table_->Last();
  EXPECT_EQ(naam.text(), QStringLiteral("DRIE"));
  EXPECT_EQ(geboren.date(), QDate(2001, 2, 3));
  geboren.setDate(geboren.minimumDate());
  EXPECT_TRUE(table_->FieldByName("Geboren").IsNull()) << "the blank date empties the field";
  table_->Cancel();
  EXPECT_EQ(geboren.date(), QDate(2001, 2, 3)) << "a cancelled edit shows the stored value again";

  // Without a record there is nothing to edit: a click does not stick.
  table_->Close();
  EXPECT_EQ(naam.text(), QString());
  actief.click();
  EXPECT_FALSE(actief.isChecked());
}

// The password editor on a field binds like any text editor: it shows the
// stored password masked, typing edits the field, and showing or hiding it
// leaves the field alone.
TEST_P(DataControlsTest, APasswordEditorOnAFieldShowsAndEditsItMasked) {
  TPasswordDBEdit wachtwoord;
  TDataControls velden(table_.get(), nullptr);
  // Bound without the upper-case argument, so "geheim" reaches the field as typed.
  velden.Koppelen(&wachtwoord, "Naam");
  EXPECT_EQ(wachtwoord.text(), QStringLiteral("een"));
  EXPECT_EQ(wachtwoord.echoMode(), QLineEdit::Password);
  wachtwoord.Button()->trigger();
  EXPECT_EQ(wachtwoord.echoMode(), QLineEdit::Normal);
  EXPECT_EQ(table_->State(), dsBrowse) << "showing the password edits nothing";
  wachtwoord.selectAll();
  wachtwoord.insert("geheim");
  EXPECT_EQ(table_->State(), dsEdit);
  EXPECT_EQ(table_->FieldByName("Naam").AsString(), QStringLiteral("geheim"));
  table_->Post();
  table_->Next();
  EXPECT_EQ(wachtwoord.text(), QStringLiteral("twee"));
  // The editor is still unmasked after the post and the move, so this second trigger hides the
  // text again.
  wachtwoord.Button()->trigger();
  EXPECT_EQ(wachtwoord.echoMode(), QLineEdit::Password);
}

// TEST_P only defines patterns; they run once the suite is instantiated.
BREVANTO_ON_BOTH_ENGINES(DataControlsTest);
