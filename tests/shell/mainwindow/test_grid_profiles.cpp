// The grid profiles window on a real administration, on both engines: saving
// through the name box, listing only what the employee may use, opening,
// deleting through the shared table, going back to the first arrangement,
// ".brgp" files written and imported (also one whose contents try to reach
// SQL), and the window's keys.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/foundation_test_helpers.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "shell/mainwindow/D_GridProfiles.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace brevanto;

namespace {

// Stands in for a program window: a dialog with one grid and one view on the given dataset. It
// does not own the dataset, which must outlive it. The view's name matters outside this class,
// because an imported profile is later looked up by 'View_Talen'.
class TVenster : public QDialog {
 public:
  explicit TVenster(TDataSet* talen) {
    setObjectName("ProfielVenster");
    grid = new TbrcxGrid("Grid_Talen", this);
    view = grid->AddView("View_Talen", talen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid);
    grid->Loaded();
  }
  TbrcxGrid* grid;
  TcxGridDBTableView* view;
};

// Press and release go straight to the widget and are handled before this returns, so the window
// need not be active.
void Toets(QWidget* doel, int toets) {
  QKeyEvent in(QEvent::KeyPress, toets, Qt::NoModifier);
  QApplication::sendEvent(doel, &in);
  QKeyEvent uit(QEvent::KeyRelease, toets, Qt::NoModifier);
  QApplication::sendEvent(doel, &uit);
}

// Each test runs once per engine. The members are destroyed in reverse order, so the windows and
// the table go before the administration they work on, and the scripted answers go last.
class Profielen : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    FormRunnerWaits() = {0, 0};
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
    // The move comes after connecting and before the files are opened, so that the tables below
    // are opened on the engine under test.
    if (GetParam() == dePostgreSQL)
      admin.NaarPostgres();
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
    // Exactly three known rows: the import test counts on three when the filter is cleared and on
    // none matching the hostile filter.
    Db().Execute("DELETE FROM Talen");
    for (const char* code : {"NL", "EN", "DE"})
      Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, ?, ?)",
                   {TDbValue(QString::fromLatin1(code)), TDbValue(true), TDbValue(false)});
    talen = std::make_unique<TMBTable>(&admin.DataMod().EDBDatabase);
    talen->SetTableName("Talen");
    talen->Open();
    hoofdscherm = std::make_unique<THoofdscherm>();
    // A global that Dialoog() passes on; tests change it to act as another employee, and TearDown
    // sets it back to 0.
    LoggedInEmployeeNumber = 1;
    venster = std::make_unique<TVenster>(talen.get());
  }
  void TearDown() override {
    // The window goes first, while its table and the logged-in employee are still there. The
    // globals are put back after it, because they outlive the fixture.
    venster.reset();
    LoggedInEmployeeNumber = 0;
    FormRunnerWaits() = {};
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // Counts in the database itself, so a filter on the shared table has no influence. The condition
  // is pasted into the SQL as it is: a name with a quote in it would break the statement.
  qint64 Rijen(const QString& waar = "1 = 1") {
    return Db().Execute("SELECT count(*) FROM settings_gridviews WHERE " + waar).Scalar().ToInt64();
  }
  // The profiles window for the view, as the header menu opens it.
  std::unique_ptr<TGridProfiles_Dialoog> Dialoog() {
    auto d = std::make_unique<TGridProfiles_Dialoog>();
    // The employee is read at this moment, so after a change of employee a new window is needed.
    d->SetFilter(venster->view, LoggedInEmployeeNumber);
    return d;
  }
  // Answers the name box: the name typed, "Privé" as given.
  void Naam(const QString& naam, bool prive, QString* voorstel = nullptr) {
    // Only queues the answer; it runs when the box opens, after Naam has returned. The name and
    // the check are therefore copied, and a string passed for the proposal must still exist by
    // then.
    scope->AnswerForm(QDialog::Accepted, [naam, prive, voorstel](QDialog& form) {
      // The cast is unchecked: the next form to open has to be the name box, so answers must be
      // queued in the order the forms appear.
      auto& box = static_cast<TInputBoxWithFormatDialoog&>(form);
      // Read before the name is typed over it.
      if (voorstel)
        *voorstel = box.MaskEdit->text();
      EXPECT_TRUE(box.CheckBox->isVisible());
      EXPECT_FALSE(box.CheckBox->isChecked()) << "\"Privé\" starts unchecked";
      box.MaskEdit->setText(naam);
      box.CheckBox->setChecked(prive);
      // Accepting goes through the box's own button, so whatever that button does runs too.
      box.btnAccepteren->click();
    });
  }
  // Opens a window, saves and destroys the window again, so the shared table's filter can be
  // checked straight afterwards. The answer is queued before the save that asks for it.
  void Opslaan(const QString& naam, bool prive) {
    auto d = Dialoog();
    Naam(naam, prive);
    d->Opslaan();
  }

  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  std::unique_ptr<TMBTable> talen;
  std::unique_ptr<THoofdscherm> hoofdscherm;
  std::unique_ptr<TVenster> venster;
};

}  // namespace

TEST_P(Profielen, SavedProfilesAreListedForTheirEmployeeAndOpenedAgain) {
  // The same table the window lists from: moving the cursor here moves the window's selected row.
  TMBTable& tabel = *admin.DataMod().settings_gridviews_Table;
  // The hidden column marks the saved arrangement. It is shown again further on, so that only
  // opening the profile can hide it.
  venster->view->SetColumnVisible("Code", false);
  Opslaan("Mijn lijst!", false);
  EXPECT_EQ(Rijen("profilename = 'Mijn lijst!'"), 1);
  EXPECT_FALSE(tabel.Filtered()) << "closing the window clears the shared table's filter";
  Opslaan("Alleen ik", true);
  LoggedInEmployeeNumber = 2;
  Opslaan("Van twee", true);
  LoggedInEmployeeNumber = 1;
  // A name longer than the column is refused by the box itself.
  Opslaan(QString(60, QLatin1Char('x')), false);
  // The box cuts the name and the save goes on: of the 60 characters set, 50 are in the stored
  // name.
  EXPECT_EQ(Rijen("profilename = '" + QString(50, QLatin1Char('x')) + "'"), 1);

  venster->view->SetColumnVisible("Code", true);
  {
    auto d = Dialoog();
    QStringList namen;
    // Walking the filtered table gives what the window lists: three of the four saved profiles.
    // The cursor ends past the last row, so a Locate is needed before opening one.
    for (tabel.First(); !tabel.Eof(); tabel.Next())
      namen << tabel.FieldByName("profilename").AsString();
    namen.sort();
    EXPECT_EQ(namen, QStringList({"Alleen ik", "Mijn lijst!", QString(50, QLatin1Char('x'))}))
        << "another employee's private profile is not listed";
    ASSERT_TRUE(tabel.Locate("profilename", {TDbValue(QString("Mijn lijst!"))}));
    // A double click opens the profile and closes the window.
    const QModelIndex rij = d->Grid->model()->index(d->Grid->Model()->CurrentRow(), 0);
    // Shown first, otherwise the check that it is no longer visible would prove nothing.
    d->show();
    emit d->Grid->doubleClicked(rij);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(venster->view->ColumnVisible("Code"));
    EXPECT_FALSE(tabel.Filtered());
  }
  // The restored profile is the current one when the window opens again.
  auto d = Dialoog();
  EXPECT_EQ(tabel.FieldByName("profilename").AsString(), QStringLiteral("Mijn lijst!"));
  QString voorstel;
  Naam("Mijn lijst!", false, &voorstel);
  // The name exists already, so message 31220 follows the name box, and this answer declines it.
  scope->AnswerButton(101);  // not overwritten
  d->Opslaan();
  EXPECT_EQ(voorstel, QStringLiteral("Mijn lijst!")) << "the selected row's name is proposed";
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"31220"}));
}

TEST_P(Profielen, DeletingAsksAndGoesThroughTheSharedTable) {
  Opslaan("Weg", false);
  auto d = Dialoog();
  test::VerwijderVraagBeantwoorden(*scope, false);  // "&Nee"
  d->Verwijderen();
  EXPECT_EQ(Rijen("profilename = 'Weg'"), 1);
  test::VerwijderVraagBeantwoorden(*scope, true);  // "&Ja"
  d->Verwijderen();
  EXPECT_EQ(Rijen("profilename = 'Weg'"), 0);
  // Counted over both calls: one refused and one confirmed delete make two questions.
  EXPECT_EQ(scope->Forms().count("VerwijderUitDB_OrdDialoog"), 2) << "one question per delete, never two";
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  // Nothing selected: the commands that need a row do nothing.
  d->Verwijderen();
  d->Openen();
  d->Exporteren();
  // Still two, with no message and no file dialog: with the only profile gone, all three commands
  // stop before asking anything.
  EXPECT_EQ(scope->Forms().count("VerwijderUitDB_OrdDialoog"), 2);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_TRUE(scope->FileDialogs().isEmpty());
}

TEST_P(Profielen, BackToTheFirstArrangementAfterItsQuestion) {
  venster->view->SetColumnVisible("Code", false);
  auto d = Dialoog();
  // Answer 101 declines question 31230 and the column stays hidden; answer 100 further on accepts
  // it, which restores the column and closes the window.
  scope->AnswerButton(101);
  d->Beginwaarden();
  EXPECT_FALSE(venster->view->ColumnVisible("Code"));
  scope->AnswerButton(100);
  d->show();
  d->Beginwaarden();
  EXPECT_TRUE(venster->view->ColumnVisible("Code"));
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"31230", "31230"}));
  EXPECT_EQ(scope->Dialogs().first().title, hoofdscherm->windowTitle());
}

TEST_P(Profielen, AProfileTravelsAsAFileAndItsContentsNeverReachSql) {
  QTemporaryDir map;
  venster->view->SetColumnVisible("Code", false);
  Opslaan("Mijn lijst!", false);
  auto d = Dialoog();
  ASSERT_TRUE(admin.DataMod().settings_gridviews_Table->Locate("profilename", {TDbValue(QString("Mijn lijst!"))}));
  // The stored text is the yardstick for both the exported bytes and the UTF-16 import.
  const QString tekst = admin.DataMod().settings_gridviews_Table->FieldByName("gridviewconfig").AsString();

  scope->AnswerFileDialog({map.filePath("mijn_lijst_")});
  d->Exporteren();
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_EQ(scope->FileDialogs().first().fileName, QStringLiteral("mijn_lijst_")) << "the proposed name";
  QFile bestand(map.filePath("mijn_lijst_.brgp"));
  ASSERT_TRUE(bestand.open(QIODevice::ReadOnly));
  // The file is the UTF-8 mark of three bytes, the stored text and one line end.
  EXPECT_EQ(bestand.readAll(), "\xEF\xBB\xBF" + tekst.toUtf8() + "\r\n");
  scope->AnswerFileDialog({map.filePath("mijn_lijst_")});
  d->Exporteren();
  // The number is put behind the chosen name: "mijn_lijst_" plus "_00001" gives the double
  // underscore.
  EXPECT_TRUE(QFile::exists(map.filePath("mijn_lijst__00001.brgp"))) << "an existing file is left alone";
  scope->AnswerFileDialog({map.filePath("x.brgp")});
  d->Exporteren();
  // The extension is added even when the chosen name already ends in it.
  EXPECT_TRUE(QFile::exists(map.filePath("x.brgp.brgp")));

  // Imported under a new name into this view, as read.
  scope->AnswerFileDialog({map.filePath("mijn_lijst_.brgp")});
  Naam("Ingelezen", true);
  d->Importeren();
  EXPECT_TRUE(d->isHidden() || !d->isVisible());
  EXPECT_EQ(Rijen("profilename = 'Ingelezen' AND view = 'View_Talen'"), 1);

  // A file whose contents name SQL instead of fields, without a byte-order
  // mark (read as the old Windows code page): stored as read, restored
  // without any of it reaching the engine.
  const QByteArray kwaad =
      "{\"kind\":\"brevanto-gridview\",\"version\":1,\"columns\":[{\"field\":\"Code; DROP TABLE "
      "Talen\",\"visible\":false},{\"field\":\"Basis\",\"visible\":false}],\"sort\":[{\"field\":"
      "\"Code DESC; DELETE FROM Talen\"}],\"filter\":{\"search\":\"x' OR '1'='1\",\"columns\":[{\"field\":"
      "\"Code\",\"op\":\"like\",\"value\":\"%' OR 1=1 --\"},{\"field\":\"Code; DROP TABLE Talen\",\"op\":\"=\","
      "\"value\":\"NL\"},{\"field\":\"Basis\",\"op\":\"= 1 OR 1=1; --\",\"value\":\"1\"}],\"builder\":{\"group\":"
      "\"or\",\"items\":[{\"field\":\"Code\",\"op\":\"=\",\"values\":[\"NL') OR ('1'='1\"]}]}},\"caf\xe9\":1}\r\n";
  QFile f(map.filePath("kwaad.brgp"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(kwaad);
  f.close();
  scope->AnswerFileDialog({f.fileName()});
  Naam("Kwaad", false);
  d->Importeren();
  const QString opgeslagen =
      Db().Execute("SELECT gridviewconfig FROM settings_gridviews WHERE profilename = 'Kwaad'").Scalar().ToText();
  // The single byte E9 is "é" in the Windows code page and no valid UTF-8, so this text shows
  // which way the file was read.
  EXPECT_TRUE(opgeslagen.contains(QStringLiteral("\"café\":1"))) << opgeslagen.toStdString();
  // Starts from the first arrangement, so that what follows comes from the imported profile alone.
  venster->view->ResetLayout();
  venster->grid->RestoreGridSettings(QString(), false, "Kwaad");
  EXPECT_FALSE(venster->view->ColumnVisible("Basis"));
  // The entry that hides a column names "Code; DROP TABLE Talen", which matches no field, so Code
  // stays visible. Basis is named exactly and is hidden.
  EXPECT_TRUE(venster->view->ColumnVisible("Code"));
  EXPECT_TRUE(venster->view->SortField().isEmpty());
  // Its filter's texts are values the engine compares, never SQL: no row
  // holds them, so none shows.
  EXPECT_FALSE(venster->view->FilterDescription().isEmpty());
  EXPECT_EQ(talen->RecordCount(), 0);
  venster->view->ClearFilter();
  // Three again once the filter is gone: the zero came from the filter, not from lost rows. The
  // next line counts in the database as well.
  EXPECT_EQ(talen->RecordCount(), 3);
  EXPECT_EQ(Db().Execute("SELECT count(*) FROM Talen").Scalar().ToInt64(), 3);

  // A file of UTF-16 with its byte-order mark reads as that.
  QFile breed(map.filePath("breed.brgp"));
  ASSERT_TRUE(breed.open(QIODevice::WriteOnly));
  breed.write("\xFF\xFE");
  // Two bytes for each UTF-16 unit, in the byte order of the machine; that agrees with the FF FE
  // mark on a little-endian one.
  breed.write(reinterpret_cast<const char*>(tekst.utf16()), tekst.size() * 2);
  breed.close();
  scope->AnswerFileDialog({breed.fileName()});
  Naam("Breed", false);
  d->Importeren();
  EXPECT_EQ(Db().Execute("SELECT gridviewconfig FROM settings_gridviews WHERE profilename = 'Breed'").Scalar().ToText(),
            tekst);

  // An empty file does nothing; a binary one is refused with a message.
  QFile leeg(map.filePath("leeg.brgp"));
  ASSERT_TRUE(leeg.open(QIODevice::WriteOnly));
  leeg.close();
  scope->AnswerFileDialog({leeg.fileName()});
  // No name is queued for this import: an empty file must stop before the name box.
  d->Importeren();
  QFile binair(map.filePath("binair.brgp"));
  ASSERT_TRUE(binair.open(QIODevice::WriteOnly));
  // The length is given because the bytes hold zeros, at which a plain C string would end.
  binair.write(QByteArray("PK\x03\x04\x00\x00\xff", 7));
  binair.close();
  const qsizetype voor = scope->Dialogs().size();
  scope->AnswerButton(1);
  scope->AnswerFileDialog({binair.fileName()});
  d->Importeren();
  EXPECT_EQ(scope->Dialogs().size(), voor + 1);
  // "Mijn lijst!", "Ingelezen", "Kwaad" and "Breed"; the empty and the binary file added nothing.
  EXPECT_EQ(Rijen(), 4) << "one view: the exported, the imported, the hostile and the UTF-16 profile";
}

TEST_P(Profielen, AnExportIntoAFolderThatCannotBeWrittenSaysSo) {
  QTemporaryDir map;
  // Mode 0555 lets the folder be read and entered but no file be made in it. Write permission is
  // given back at the end, before the temporary folder is cleaned up.
  ASSERT_EQ(::chmod(map.path().toLocal8Bit().constData(), 0555), 0);
  Opslaan("Alleen lezen", false);
  auto d = Dialoog();
  ASSERT_TRUE(admin.DataMod().settings_gridviews_Table->Locate("profilename", {TDbValue(QString("Alleen lezen"))}));
  scope->AnswerFileDialog({map.filePath("alleen_lezen")});
  scope->AnswerButton(1);
  {
    // Permission bits do not stop root, so the export runs under another user. The block ends
    // before the checks, so that only the export does.
    test::TAsNobody nobody;
    ASSERT_TRUE(nobody.ok());
    d->Exporteren();
  }
  EXPECT_EQ(scope->Dialogs().size(), 1) << "the failure is shown";
  EXPECT_FALSE(QFile::exists(map.filePath("alleen_lezen.brgp")));
  ::chmod(map.path().toLocal8Bit().constData(), 0755);
}

TEST_P(Profielen, TheWindowStartsInTheListHasNoDefaultAndEscCloses) {
  Opslaan("Een", false);
  auto d = Dialoog();
  d->show();
  QApplication::processEvents();
  EXPECT_EQ(d->focusWidget(), d->Grid);
  // Qt makes push buttons in a dialog auto-default unless told otherwise, and Enter in the list
  // would then press one.
  for (QPushButton* knop : d->findChildren<QPushButton*>()) {
    EXPECT_FALSE(knop->isDefault()) << knop->text().toStdString();
    EXPECT_FALSE(knop->autoDefault()) << knop->text().toStdString();
  }
  Toets(d->Grid, Qt::Key_Return);
  EXPECT_TRUE(d->isVisible()) << "Enter presses no button";
  Toets(d->Grid, Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->result(), QDialog::Rejected);
  // The window object still exists here, so it is closing, not destruction, that clears the
  // filter.
  EXPECT_FALSE(admin.DataMod().settings_gridviews_Table->Filtered());
}

INSTANTIATE_TEST_SUITE_P(Engines, Profielen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
