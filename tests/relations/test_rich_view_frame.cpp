/*
 * Tests the frame that shows a record's rich text and opens the editor on it. The fixture opens a
 * test administration and scripts the editor's answer, which has to be queued before the frame
 * opens that window. A frame tied to a data source takes its file from the field and the key
 * value, and without one it works on a loose file. The tests follow a text from the editor back to
 * the view, and check what the edit does to the record and to an older file it cannot read.
 */
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "data/datamodule/MBTable.h"
#include "data/administrations/U_Archief.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "foundation/Frame_RichView.h"
#include "platform/rtf/U_RichText.h"
#include "relations/D_RichViewEditDialoog.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

using namespace brevanto;

namespace {

class RichViewFrame : public ::testing::Test {
 protected:
  // In this order: the version first, then the connection, then the tables. A failing ASSERT here
  // keeps the test body from running on a half-open administration.
  void SetUp() override {
    admin.VersieActueel();
    ASSERT_TRUE(admin.Verbinden());
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  }
  void TearDown() override {
    // Login status and modules are shared by the whole process, so they are cleared to keep one
    // test from influencing the next.
    InlogstatusWissen();
    brModulesEnRechten().Clear();
  }
  // Answers the editor: types a text and accepts it.
  void AnswerEditor(const QString& text) {
    // The text is captured by value because the lambda runs later, when the editor opens, after
    // this method has returned.
    scope->AnswerForm(QDialog::Accepted, [text](QDialog& d) {
      auto& editor = static_cast<TRichViewEditDialoog&>(d);
      editor.Editor()->insertPlainText(text);
      editor.AccepterenButton()->click();
    });
  }
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
};

}  // namespace

TEST_F(RichViewFrame, EditingAnArticlesNoteMarksTheArticleForPublication) {
  TDataMod_Ord& dm = admin.DataMod();
  TMBTable& artikels = *dm.Artikels_Table;
  artikels.Append();
  // Append leaves no pending edit here, so the row and its number already exist for the SQL update
  // that follows.
  ASSERT_EQ(artikels.State(), dsBrowse) << "a new article is stored at once";
  // Published before.
  dm.EDBDatabase.Connection().Execute(
      QStringLiteral("UPDATE Artikels SET Omschrijving = 'Eikenhouten tafel', PublicatieStatus = 2 WHERE Nummer = ?"),
      {artikels.FieldByName(QStringLiteral("Nummer")).Value()});
  // The update went past the table, which would otherwise still hold the old status.
  artikels.Refresh();
  ASSERT_EQ(artikels.FieldByName(QStringLiteral("PublicatieStatus")).AsInteger(), 2);
  TDataSource source(&artikels);
  TRichViewFrame frame;
  // Source, field and key field are set before LoadText, which derives the file from them.
  frame.SetDataSource(&source);
  frame.DataField = QStringLiteral("Omschrijving");
  frame.UniqueField1 = QStringLiteral("Nummer");
  frame.LoadText();
  EXPECT_TRUE(frame.DBDriven);
  EXPECT_TRUE(frame.View()->toPlainText().isEmpty());
  const QString file = frame.CurrentFileName();
  // The name ends in the field name in lower case and the key value, which ties the file to this
  // one record.
  EXPECT_TRUE(file.endsWith(QStringLiteral("_omschrijving_") + artikels.FieldByName("Nummer").AsString() +
                            QStringLiteral(".rvf")))
      << file.toStdString();

  AnswerEditor(QStringLiteral("Massief eiken, zes personen."));
  frame.EditButton()->click();
  EXPECT_EQ(frame.View()->toPlainText(), QStringLiteral("Massief eiken, zes personen."));
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_TRUE(artikels.FieldByName(QStringLiteral("Gewijzigd")).AsBoolean());
  // From 2 to 3: saving the text changed the record itself, although the text is stored in a file.
  EXPECT_EQ(artikels.FieldByName(QStringLiteral("PublicatieStatus")).AsInteger(), 3) << "changed since publication";
  // The frame left the record in edit; posting stores it and must also reset the frame's own flag.
  artikels.Post();
  EXPECT_FALSE(frame.globEditingStarted);
}

TEST_F(RichViewFrame, ACustomersNoteIsNotPublishedAndAnEmptyKeyShowsNothing) {
  TDataMod_Ord& dm = admin.DataMod();
  TMBTable& klanten = *dm.Klanten_Table;
  klanten.Append();
  klanten.FieldByName(QStringLiteral("Bedrijfsnaam")).SetAsString(QStringLiteral("Jansen"));
  klanten.Post();
  TDataSource source(&klanten);
  TRichViewFrame frame;
  frame.SetDataSource(&source);
  frame.DataField = QStringLiteral("Notitie");
  frame.UniqueField1 = QStringLiteral("Nummer");
  AnswerEditor(QStringLiteral("Belt liever na vijf uur."));
  frame.EditText();
  EXPECT_EQ(frame.View()->toPlainText(), QStringLiteral("Belt liever na vijf uur."));
  // Had the frame marked the record as it does for an article, the table would be in edit here.
  EXPECT_EQ(klanten.State(), dsBrowse) << "a customer's note is not marked for publication (no edit)";

  // A record without key: an empty view, no editor.
  frame.UniqueField1 = QStringLiteral("Bedrijfsnaam");
  klanten.Append();
  klanten.Post();
  frame.LoadText();
  EXPECT_TRUE(frame.View()->toPlainText().isEmpty());
}

// No data source is set, so the frame makes up a temporary file name itself.
TEST_F(RichViewFrame, WithoutARecordTheTextLivesInATemporaryFile) {
  TRichViewFrame frame;
  AnswerEditor(QStringLiteral("Losse tekst"));
  frame.EditText();
  EXPECT_FALSE(frame.DBDriven);
  EXPECT_TRUE(QFileInfo(frame.NietDBBestandsnaam).fileName().startsWith(QLatin1String("brrichview")));
  EXPECT_EQ(frame.View()->toPlainText(), QStringLiteral("Losse tekst"));
}

TEST_F(RichViewFrame, AnUnreadableOlderTextShowsANoticeAndIsKeptWhenANewOneIsSaved) {
  TRichViewFrame frame;
  frame.NietDBBestandsnaam = QDir(admin.Folder()).filePath(QStringLiteral("oud.rvf"));
  QFile old(frame.NietDBBestandsnaam);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // The length is given because the text contains a zero byte, at which a plain literal would end:
  // 8 for the first line, 2 control bytes and 10 for the rest make 20.
  old.write(QByteArray("-8 1 1\r\n\x00\x02old binary", 20));
  // Closed first, so the bytes are on disk when the frame loads them.
  old.close();
  frame.LoadText();
  EXPECT_FALSE(frame.View()->toPlainText().isEmpty()) << "a notice, not an empty text";
  AnswerEditor(QStringLiteral("Nieuw"));
  scope->AnswerButton(100);  // the editor's notice about the older text
  frame.EditText();
  // One notice for the whole edit; a second question would raise the count.
  EXPECT_EQ(scope->Dialogs().size(), 1);
  // The older file is kept beside the new one under an extra suffix, so saving does not destroy
  // it.
  EXPECT_TRUE(QFileInfo::exists(frame.NietDBBestandsnaam + QStringLiteral(".unreadable")));
  EXPECT_EQ(frame.View()->toPlainText(), QStringLiteral("Nieuw"));
}
