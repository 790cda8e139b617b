/*
 * Tests the panel that lists the documents of the current customer or supplier: notes, attachments
 * copied into the archive, trade documents found in archive folders and files dropped into an
 * intake folder. Most cases start from the owners that SetUp inserts, build the panel with Panel()
 * and then trigger its actions. Answers to windows are handed to scope before the action that
 * opens them, because the action does not return until its window is closed. Results are compared
 * in the panel's selection, in the table Bestanden and on disk. Two cases stand outside the
 * fixture: one runs this program again as another user, the other tests the path, kind and time
 * functions without a database.
 */
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_InvoerDocumentOmschrijving.h"
#include "relations/Frame_BestandenPanel.h"
#include "support/U_TestDesktop.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

using namespace brevanto;

namespace {

// True when every byte was accepted, so empty content counts as success (0 == 0). Missing parent
// folders are made first, and an existing file is overwritten. The file is closed on return,
// before the caller looks at it.
bool Schrijven(const QString& pad, const QByteArray& inhoud) {
  QDir().mkpath(QFileInfo(pad).absolutePath());
  QFile f(pad);
  return f.open(QIODevice::WriteOnly) && f.write(inhoud) == inhoud.size();
}

// Waits, with the event loop running, until the condition holds or the time
// is up.
bool WachtTot(const std::function<bool()>& klaar, int ms) {
  QElapsedTimer t;
  t.start();
  // The condition is tested before the time, so one that already holds returns at once and at
  // least one test is made even with a very short limit.
  while (!klaar()) {
    if (t.elapsed() > ms)
      return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Sets up customers 125 and 126 and supplier 40, and keeps one panel at a time. Veld,
// NotitieToevoegen and FocusOpGrid use that panel, so Panel() has to be called before them.
class BestandenPanel : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A failed ASSERT in the base SetUp leaves just that function; without this test the inserts
    // would go on without a usable database.
    if (HasFatalFailure())
      return;
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Contactpersoon) VALUES (125, ?, ?)"),
                 {QStringLiteral("Bakkerij Noord"), QStringLiteral("Jan Smit")});
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam) VALUES (126, 'Ander')"));
    Db().Execute(QStringLiteral("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam) VALUES (40, 'Groothandel')"));
    // The rows were inserted with SQL, outside the table object, so it is closed and opened again
    // to read them before Locate looks for 125.
    Dm().Klanten_Table->Close();
    Dm().Klanten_Table->Open();
    ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {125}));
    if (!Dm().Leveranciers_Table->Active())
      Dm().Leveranciers_Table->Open();
    ASSERT_TRUE(Dm().Leveranciers_Table->Locate(QStringLiteral("Nummer"), {40}));
  }
  void TearDown() override {
    // The panel is linked to data sources of the data module, so it goes before the base class
    // takes down the administration.
    panel.reset();
    test::TDataModTest::TearDown();
  }

  // Builds a panel for the owner that SetUp made current, replacing an earlier one; a reference
  // from a previous call is then no longer valid. Any kind other than dsKlanten is linked to the
  // suppliers.
  TFrameBestandenPanel& Panel(TDataSourceType soort = dsKlanten) {
    panel = std::make_unique<TFrameBestandenPanel>();
    // The panel stays inactive until its field, data source and kind are filled in. After Refresh
    // it is active, which the first case checks.
    panel->SetActive(false);
    panel->CodeDataField = QStringLiteral("Nummer");
    panel->SetCodeDataSource(Dm().DataSourceByName(soort == dsKlanten ? QStringLiteral("Klanten_DataSource")
                                                                      : QStringLiteral("Leveranciers_DataSource")));
    panel->DataSourceType = soort;
    panel->setObjectName(QStringLiteral("FrameBestandenPanel_1"));
    panel->TableName = QStringLiteral("Bestanden");
    panel->NaamPersoneelslid = QStringLiteral("piet");
    panel->resize(800, 400);
    panel->show();
    // Keyboard focus inside the panel needs an active window, and no user is there to click on it.
    QApplication::setActiveWindow(panel.get());
    panel->Refresh();
    return *panel;
  }
  // Reads the row on which the selection stands, so the result changes with First, Next and
  // Locate.
  QString Veld(const char* veld) { return panel->Selectie()->FieldByName(QString::fromLatin1(veld)).AsString(); }
  // Counts stored rows, whatever the panel shows. waar is pasted behind WHERE as SQL; the default
  // 1 = 1 counts the whole table.
  qint64 Rijen(const QString& waar = QStringLiteral("1 = 1")) {
    return Waarde(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE ") + waar).ToInt64();
  }
  // A note through the panel's own command, typed and accepted in the note
  // window.
  void NotitieToevoegen(const QString& tekst) {
    // The answer is prepared first and runs inside the trigger below, while the note window is
    // open. tekst is captured by value, so the answer holds its own copy.
    scope->AnswerForm(kMrOk, [tekst](QDialog& form) {
      auto& dlg = static_cast<TdlgInvoerDocumentOmschrijving&>(form);
      dlg.SetTekst(tekst);
      dlg.AccepterenButton()->click();
    });
    panel->Action_Nieuw->trigger();
  }

  // The grid has the focus of the active window, as after a click into it.
  void FocusOpGrid() {
    QApplication::setActiveWindow(panel.get());
    panel->View->setFocus();
    // Lets pending focus events arrive before the check. Deleting depends on this focus, as the
    // case about the missing focus shows.
    QApplication::processEvents();
    ASSERT_TRUE(panel->View->hasFocus());
  }

  // Owned here, so that a case can close the panel halfway with reset().
  std::unique_ptr<TFrameBestandenPanel> panel;
};

}  // namespace

TEST_P(BestandenPanel, NoteIsStoredShownAndEdited) {
  TFrameBestandenPanel& p = Panel();
  EXPECT_TRUE(p.Active());
  EXPECT_TRUE(p.Selectie()->IsEmpty());
  EXPECT_FALSE(p.Action_Bewerken->isEnabled());
  // The blank lines around the text are there to be removed: what is stored and shown must be just
  // the middle line.
  NotitieToevoegen(QStringLiteral("\n  \nBelde over levering\n\n"));
  ASSERT_EQ(p.Selectie()->RecordCount(), 1);
  // The first row of an empty table is number 2.
  EXPECT_EQ(p.Selectie()->FieldByName(QStringLiteral("Nummer")).AsInteger(), 2);
  EXPECT_EQ(Veld("Beschrijving"), QStringLiteral("Belde over levering"));
  EXPECT_EQ(Veld("FileType"), QStringLiteral("Notitie"));
  EXPECT_EQ(Veld("Naam PersoneelsLid"), QStringLiteral("piet"));
  // Built from the customer's Bedrijfsnaam and Contactpersoon with a dash between them.
  EXPECT_EQ(Veld("contact"), QStringLiteral("Bakkerij Noord - Jan Smit"));
  // A note has no file, hence no time of change and nothing to open, while LastOpened is filled
  // all the same.
  EXPECT_EQ(Veld("LastModified"), QString());
  EXPECT_FALSE(Veld("LastOpened").isEmpty());
  EXPECT_TRUE(p.Action_Bewerken->isEnabled());
  EXPECT_FALSE(p.Action_Openen->isEnabled());
  EXPECT_EQ(Rijen(QStringLiteral("DataSource = 1 AND Code = '125'")), 1);

  // Editing: the text changes in the row found by its key.
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto& dlg = static_cast<TdlgInvoerDocumentOmschrijving&>(form);
    EXPECT_EQ(dlg.Tekst(), QStringLiteral("Belde over levering"));
    EXPECT_TRUE(dlg.notitie);
    dlg.SetTekst(QStringLiteral("Belde terug"));
    dlg.AccepterenButton()->click();
  });
  p.Action_Bewerken->trigger();
  // Read from the table as well as from the panel, so that a change shown on screen but not stored
  // would be noticed.
  EXPECT_EQ(Waarde(QStringLiteral("SELECT Beschrijving FROM Bestanden WHERE Nummer = 2")).ToText(),
            QStringLiteral("Belde terug"));
  EXPECT_EQ(Veld("Beschrijving"), QStringLiteral("Belde terug"));

  // Cancelling the note window stores nothing.
  scope->AnswerForm(TdlgInvoerDocumentOmschrijving::kMrAbort, [](QDialog& form) {
    static_cast<TdlgInvoerDocumentOmschrijving&>(form).SetTekst(QStringLiteral("weg"));
    form.reject();
  });
  p.Action_Nieuw->trigger();
  // Still the one row from before; the text typed ahead of the cancel is dropped.
  EXPECT_EQ(Rijen(), 1);
}

TEST_P(BestandenPanel, TheNoteWindowOpensWhereTheUserLeftIt) {
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    // The size is changed before accepting, so closing the window has to keep 610 by 430 for the
    // second opening, where maat picks it up.
    form.resize(610, 430);
    static_cast<TdlgInvoerDocumentOmschrijving&>(form).SetTekst(QStringLiteral("a"));
    static_cast<TdlgInvoerDocumentOmschrijving&>(form).AccepterenButton()->click();
  });
  QString tekst;
  ASSERT_TRUE(DocumentOmschrijvingVragen(true, tekst));
  EXPECT_EQ(tekst, QStringLiteral("a"));
  // The global pointer to the window is null again after the call, so the second question is asked
  // in a new window.
  EXPECT_EQ(dlgInvoerDocumentOmschrijving, nullptr);
  QSize maat;
  // maat is captured by reference, which is sound because the answer runs inside the next call,
  // while maat still exists.
  scope->AnswerForm(TdlgInvoerDocumentOmschrijving::kMrAbort, [&maat](QDialog& form) {
    maat = form.size();
    form.reject();
  });
  // Starts with text on purpose: an empty string afterwards can then come from nothing but the
  // cancel.
  tekst = QStringLiteral("begin");
  EXPECT_FALSE(DocumentOmschrijvingVragen(true, tekst));
  EXPECT_EQ(tekst, QString()) << "cancelling clears the text";
  EXPECT_EQ(maat, QSize(610, 430));
}

TEST_P(BestandenPanel, TheListFollowsTheOwner) {
  TFrameBestandenPanel& p = Panel();
  NotitieToevoegen(QStringLiteral("voor 125"));
  ASSERT_EQ(p.Selectie()->RecordCount(), 1);
  // Customer 126 has no documents, so the list empties as soon as the customers table moves,
  // without a call to the panel.
  ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {126}));
  EXPECT_TRUE(p.Selectie()->IsEmpty());
  ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {125}));
  EXPECT_EQ(p.Selectie()->RecordCount(), 1);
  // An inactive panel stays empty whatever the owner does.
  p.SetActive(false);
  // Away and back again: 126 would give an empty list even on an active panel, but on 125 an
  // active panel would show the note.
  ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {126}));
  ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {125}));
  EXPECT_TRUE(p.Selectie()->IsEmpty());
}

TEST_P(BestandenPanel, AttachmentIsCopiedUnderACleanNameAndDeletedWithItsFolder) {
  TFrameBestandenPanel& p = Panel();
  // Lies one level above the administration's folder, so the file comes from outside the archive.
  // The colon and the question mark each become an underscore in the stored name: a:b?.pdf turns
  // into a_b_.pdf.
  const QString bron = admin.Folder() + QStringLiteral("/../a:b?.pdf");
  ASSERT_TRUE(Schrijven(bron, "%PDF-1.4\n%%EOF\n"));
  // Two questions follow each other in one action: first the file, then its description.
  scope->AnswerFileDialog({QFileInfo(bron).absoluteFilePath()});
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto& dlg = static_cast<TdlgInvoerDocumentOmschrijving&>(form);
    EXPECT_FALSE(dlg.notitie);
    dlg.SetTekst(QStringLiteral("Offerte van de klant"));
    dlg.AccepterenButton()->click();
  });
  p.Action_NieuwMetBijlage->trigger();
  ASSERT_EQ(p.Selectie()->RecordCount(), 1);
  // The row's number is also the name of the folder that holds the copy, so the path can be built
  // only after the row exists.
  const int nummer = p.Selectie()->FieldByName(QStringLiteral("Nummer")).AsInteger();
  EXPECT_EQ(Veld("FileName"), QStringLiteral("a_b_.pdf"));
  const QString kopie = GeefArchiefMapContactdocs(1, 125) + QString::number(nummer) + QStringLiteral("/a_b_.pdf");
  EXPECT_TRUE(QFileInfo(kopie).isFile()) << kopie.toStdString();
  EXPECT_TRUE(QFileInfo::exists(bron)) << "the user's own file stays";
  // The wording of the type is left open; it has to be filled and differ from the word used for
  // notes.
  EXPECT_FALSE(Veld("FileType").isEmpty());
  EXPECT_NE(Veld("FileType"), QStringLiteral("Notitie"));
  EXPECT_FALSE(Veld("LastModified").isEmpty());
  EXPECT_FALSE(Veld("LastOpened").isEmpty());
  EXPECT_FALSE(Veld("Icoon").isEmpty());
  EXPECT_TRUE(p.Action_Openen->isEnabled());

  // Deleting asks the one delete question, then removes row, copy and folder.
  test::VerwijderVraagBeantwoorden(*scope, true);
  // The delete action does nothing unless the grid has the focus.
  FocusOpGrid();
  p.Action_Verwijderen->trigger();
  EXPECT_EQ(Rijen(), 0);
  // This is the folder named after the row, so both the copy and its own folder have to be gone.
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(kopie).absolutePath()));
  EXPECT_TRUE(p.Selectie()->IsEmpty());
}

TEST_P(BestandenPanel, AnAttachmentOpensReadOnlyInTheDesktopsProgram) {
  QTemporaryDir bureau;
  ASSERT_TRUE(bureau.isValid());
  // Takes the place of a real program and records what is opened. It works in bureau, which is
  // declared first and therefore outlives it.
  test::TRecordingDesktopHandler desktop(bureau.path());
  TFrameBestandenPanel& p = Panel();
  const QString bron = bureau.filePath(QStringLiteral("brief.txt"));
  ASSERT_TRUE(Schrijven(bron, "Beste klant"));
  scope->AnswerFileDialog({bron});
  scope->AnswerForm(kMrOk, [](QDialog& form) {
    auto& dlg = static_cast<TdlgInvoerDocumentOmschrijving&>(form);
    dlg.SetTekst(QStringLiteral("Brief"));
    dlg.AccepterenButton()->click();
  });
  p.Action_NieuwMetBijlage->trigger();
  ASSERT_EQ(p.Selectie()->RecordCount(), 1);
  const QString kopie = GeefArchiefMapContactdocs(1, 125) +
                        QString::number(p.Selectie()->FieldByName(QStringLiteral("Nummer")).AsInteger()) +
                        QStringLiteral("/brief.txt");
  ASSERT_TRUE(QFileInfo(kopie).isFile());
  // The copy starts out writable, which shows that the loss of the write permissions below is the
  // work of opening it.
  EXPECT_TRUE(QFileInfo(kopie).permissions() & QFileDevice::WriteOwner);
  ASSERT_TRUE(p.Action_Openen->isEnabled());
  p.Action_Openen->trigger();
  EXPECT_FALSE(QFileInfo(kopie).permissions() &
               (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
  // The recording arrives after trigger has returned, hence the wait with a limit of ten seconds.
  ASSERT_TRUE(WachtTot([&] { return !desktop.Opened().isEmpty(); }, 10000));
  // Just the end of the path is compared, so this says nothing about the folder from which the
  // file was opened.
  EXPECT_TRUE(desktop.Opened().first().endsWith(QStringLiteral("/brief.txt")))
      << desktop.Opened().first().toStdString();
  // Gives the owner the write permission back before the fixture and the temporary folder are
  // cleaned up.
  QFile::setPermissions(kopie, QFile::permissions(kopie) | QFileDevice::WriteOwner);
}

TEST_P(BestandenPanel, DeleteAnsweredNoOrWithoutFocusKeepsTheRow) {
  TFrameBestandenPanel& p = Panel();
  NotitieToevoegen(QStringLiteral("blijft"));
  // Not from the grid or the delete button: nothing happens, nothing is asked.
  p.Action_Verwijderen->trigger();
  EXPECT_EQ(Rijen(), 1);
  // Now the grid does have the focus, so the question is asked; the answer no has to leave both
  // the stored and the shown row. The key takes the place of the action here.
  test::VerwijderVraagBeantwoorden(*scope, false);
  FocusOpGrid();
  test::Toets(p.View, Qt::Key_Delete);
  EXPECT_EQ(Rijen(), 1);
  EXPECT_EQ(p.Selectie()->RecordCount(), 1);
}

TEST_P(BestandenPanel, TradeDocumentsOfACustomerAreListedOnceAndNeverDeleted) {
  // Of the six files made here, four belong in the list of customer 125: F123.pdf, F125.RTF in
  // subfolder 7, P1.Pdf and F100.pdf. F124.doc has an extension that does not count, and F999.pdf
  // is in the folder of customer 126. The mixed case of the extensions must not matter.
  const QString facturen = GeefArchiefMap(otFactuur, 125, -1);
  ASSERT_TRUE(Schrijven(facturen + QStringLiteral("F123.pdf"), "%PDF-1.4\n"));
  ASSERT_TRUE(Schrijven(facturen + QStringLiteral("F124.doc"), "doc"));
  ASSERT_TRUE(Schrijven(facturen + QStringLiteral("7/F125.RTF"), "{\\rtf1 }"));
  ASSERT_TRUE(Schrijven(GeefArchiefMap(otPicklijst, 125, -1) + QStringLiteral("P1.Pdf"), "%PDF-1.4\n"));
  ASSERT_TRUE(Schrijven(GeefArchiefMap(otFactuur, 126, -1) + QStringLiteral("F999.pdf"), "%PDF-1.4\n"));
  ASSERT_TRUE(Schrijven(facturen + QStringLiteral("F100.pdf"), "%PDF-1.4\n"));
  // Registered earlier by a version that wrote "\\" in the path.
  Db().Execute(QStringLiteral("INSERT INTO Bestanden (DataSource, Code, Nummer, TName, Beschrijving, FileName, "
                              "Handelsbestand) VALUES (1, '125', 50, '', 'Factuur: F100.pdf', ?, ?)"),
               {QStringLiteral("archive\\sales\\invoices\\125\\F100.pdf"), true});
  TFrameBestandenPanel& p = Panel();
  // Row 50 already exists for this customer, but it is a trade document and those are not shown
  // yet.
  EXPECT_TRUE(p.Selectie()->IsEmpty());
  // Checking the action searches the folders, registers what is new and fills the list, all before
  // setChecked returns.
  p.Action_HandelsdocumentenTonen->setChecked(true);
  QStringList beschrijvingen;
  for (p.Selectie()->First(); !p.Selectie()->Eof(); p.Selectie()->Next())
    beschrijvingen << Veld("Beschrijving");
  // Sorted so that the comparison does not depend on the order in which the folders are read.
  beschrijvingen.sort();
  // The invoice folder is shared with the till invoices, the lists folder
  // with both grouped lists: the first kind names the file.
  EXPECT_EQ(beschrijvingen, (QStringList{QStringLiteral("Factuur: F100.pdf"), QStringLiteral("Factuur: F123.pdf"),
                                         QStringLiteral("Factuur: F125.RTF"), QStringLiteral("Picklijst: P1.Pdf")}));
  // The column is a boolean in PostgreSQL and is compared with 1 in SQLite. Four rows: three new
  // ones and the earlier row 50, which must not be registered a second time for F100.pdf.
  EXPECT_EQ(Rijen(QStringLiteral("Handelsbestand = ") + (GetParam() == dePostgreSQL ? "TRUE" : "1")), 4);
  // The old row's path with "\\" finds its file.
  ASSERT_TRUE(p.Selectie()->Locate(QStringLiteral("Nummer"), {50}));
  EXPECT_FALSE(Veld("FileType").isEmpty());
  EXPECT_FALSE(Veld("LastOpened").isEmpty());
  // Off and on again: no second row.
  p.Action_HandelsdocumentenTonen->setChecked(false);
  EXPECT_TRUE(p.Selectie()->IsEmpty());
  p.Action_HandelsdocumentenTonen->setChecked(true);
  EXPECT_EQ(p.Selectie()->RecordCount(), 4);
  EXPECT_EQ(Rijen(), 4);

  // A later note keeps the deleted row's number from coming back.
  NotitieToevoegen(QStringLiteral("later"));
  FocusOpGrid();
  ASSERT_TRUE(p.Selectie()->Locate(QStringLiteral("Beschrijving"), {QStringLiteral("Factuur: F123.pdf")}));
  EXPECT_FALSE(Veld("FileType").isEmpty());
  // Kept to recognise the deleted row, since the same invoice returns under another number.
  const int nummer = p.Selectie()->FieldByName(QStringLiteral("Nummer")).AsInteger();
  test::VerwijderVraagBeantwoorden(*scope, true);
  p.Action_Verwijderen->trigger();
  EXPECT_TRUE(QFileInfo(facturen + QStringLiteral("F123.pdf")).isFile()) << "the archived invoice stays";
  EXPECT_EQ(Waarde(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE Nummer = ?"), {nummer}).ToInt64(), 0);
  // While trade documents are shown, the archived invoice is listed anew.
  EXPECT_EQ(Rijen(), 5);
  ASSERT_TRUE(p.Selectie()->Locate(QStringLiteral("Beschrijving"), {QStringLiteral("Factuur: F123.pdf")}));
  // The note holds the highest number, so a new row has to come after it and therefore after the
  // deleted one.
  EXPECT_GT(p.Selectie()->FieldByName(QStringLiteral("Nummer")).AsInteger(), nummer);
}

TEST_P(BestandenPanel, ASupplierListsItsRtfDocumentsOnly) {
  // Both files are in the same folder of supplier 40, so it is the extension alone that decides
  // which one is listed.
  ASSERT_TRUE(Schrijven(GeefArchiefMapInkoop(itOrderbevestiging, 40, -1) + QStringLiteral("B1.rtf"), "{\\rtf1 }"));
  ASSERT_TRUE(Schrijven(GeefArchiefMapInkoop(itOrderbevestiging, 40, -1) + QStringLiteral("B2.pdf"), "%PDF-1.4\n"));
  TFrameBestandenPanel& p = Panel(dsLeveranciers);
  p.Action_HandelsdocumentenTonen->setChecked(true);
  ASSERT_EQ(p.Selectie()->RecordCount(), 1);
  EXPECT_EQ(Veld("Beschrijving"), QStringLiteral("Orderbevestiging: B1.rtf"));
  // The contact text is filled for a customer and stays empty for a supplier.
  EXPECT_EQ(Veld("contact"), QString());
  // Suppliers are stored under DataSource 3, where customers have 1.
  EXPECT_EQ(Rijen(QStringLiteral("DataSource = 3 AND Code = '40'")), 1);
}

TEST_P(BestandenPanel, DroppedFilesAreRegisteredAndRemovedFoldersAndLinksStay) {
  TFrameBestandenPanel& p = Panel();
  const QString intake = TFrameBestandenPanel::IntakeMap();
  // This case makes and removes the intake folder for real, so it first checks that the folder
  // lies under the home folder in use.
  EXPECT_TRUE(intake.startsWith(QDir::homePath())) << "the test's own desktop";
  EXPECT_FALSE(p.DropLijst->isVisible());
  // The action works as a switch: this first trigger makes the folder, shows the drop area and
  // starts the timer, and the second one at the end undoes all three.
  p.Action_Documentenverslepen->trigger();
  ASSERT_TRUE(QFileInfo(intake).isDir());
  EXPECT_TRUE(p.DropLijst->isVisible());
  EXPECT_TRUE(p.Timer1->isActive());

  // The message about what cannot be taken in appears while events are being handled, so its
  // answer has to be ready before the first file is written.
  scope->AcceptInformation(31860);
  // Five awkward but ordinary files follow: characters that are replaced, no content, a line
  // break, a backslash and a name of 200 letters plus extension. Each has to give a row. The
  // folder and the link after them are not files to take in.
  ASSERT_TRUE(Schrijven(intake + QStringLiteral("/a:b?.txt"), "tekst"));
  ASSERT_TRUE(Schrijven(intake + QStringLiteral("/leeg.txt"), QByteArray()));
  ASSERT_TRUE(Schrijven(intake + QStringLiteral("/regel\neinde.txt"), "x"));
  ASSERT_TRUE(Schrijven(intake + QStringLiteral("/back\\slash.txt"), "y"));
  ASSERT_TRUE(Schrijven(intake + QStringLiteral("/") + QString(200, QLatin1Char('n')) + QStringLiteral(".txt"), "z"));
  ASSERT_TRUE(QDir().mkpath(intake + QStringLiteral("/een map")));
  ASSERT_TRUE(QFile::link(intake + QStringLiteral("/leeg.txt"), intake + QStringLiteral("/koppeling")));
  // The folder watcher starts the work without waiting for the 4 seconds.
  ASSERT_TRUE(WachtTot([&] { return Rijen() == 5; }, 3000)) << Rijen();
  ASSERT_TRUE(WachtTot([&] { return p.Selectie()->RecordCount() == 5; }, 1000));
  // The link points to leeg.txt, which has been taken away by now; QDir lists such a broken link
  // only when System is included.
  QStringList over = QDir(intake).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
  over.sort();
  EXPECT_EQ(over, (QStringList{QStringLiteral("een map"), QStringLiteral("koppeling")}));
  EXPECT_EQ(Waarde(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE FileName = 'a_b_.txt'")).ToInt64(), 1);
  EXPECT_EQ(Waarde(QStringLiteral("SELECT COUNT(*) FROM Bestanden WHERE FileName = 'leeg.txt'")).ToInt64(), 1);
  // Told once about what stays, not on every round.
  ASSERT_TRUE(WachtTot([&] { return scope->MessageNumbers().count(QStringLiteral("31860")) >= 1; }, 1000));
  // Runs one more round by hand, with the folder and the link still there, to show that the
  // message is not repeated.
  p.IntakeVerwerken();
  EXPECT_EQ(scope->MessageNumbers().count(QStringLiteral("31860")), 1);
  EXPECT_TRUE(p.Timer1->isActive());

  // Closing the area removes the intake folder with what it still holds.
  p.Action_Documentenverslepen->trigger();
  // The folder was not empty: the subfolder and the link are removed along with it.
  EXPECT_FALSE(QFileInfo::exists(intake));
  EXPECT_FALSE(p.Timer1->isActive());
  EXPECT_FALSE(p.DropLijst->isVisible());
}

TEST_P(BestandenPanel, ADroppedFileStaysWhenItsArchiveCopyCannotBeMade) {
  TFrameBestandenPanel& p = Panel();
  // The contact documents' folder cannot be made: a file stands in its place.
  ASSERT_TRUE(QDir().mkpath(AdminFolderExpanded() + QStringLiteral("/archive")));
  ASSERT_TRUE(Schrijven(AdminFolderExpanded() + QStringLiteral("/archive/contactdocs"), "in de weg"));
  p.Action_Documentenverslepen->trigger();
  const QString bestand = TFrameBestandenPanel::IntakeMap() + QStringLiteral("/brief.pdf");
  ASSERT_TRUE(Schrijven(bestand, "%PDF-1.4\n"));
  // Handles the intake at once, without waiting for the watcher or the timer.
  p.IntakeVerwerken();
  EXPECT_TRUE(QFileInfo(bestand).isFile()) << "a file without its archive copy is not deleted";
  EXPECT_EQ(Rijen(), 0) << "nor is its row stored";
  // Closes the drop area again, which takes away the intake folder and the file left in it.
  p.Action_Documentenverslepen->trigger();
}

// Run only as an unprivileged user (root writes into read-only folders):
// the archive folder of the customer's contact documents is read-only.
TEST_P(BestandenPanel, ACopyFailsInAReadOnlyArchiveFolderAsAnUnprivilegedUser) {
  // Permissions do not stop root, so the copy would succeed and the expectations below would fail.
  if (geteuid() == 0)
    GTEST_SKIP() << "run by BestandenPanelOnbevoegd as an unprivileged user";
  TFrameBestandenPanel& p = Panel();
  const QString archief = GeefArchiefMapContactdocs(1, 125);
  ASSERT_TRUE(QDir().mkpath(archief));
  // Read and execute without write: the folder can be entered and listed, but no folder for a new
  // row can be made in it.
  ASSERT_TRUE(QFile::setPermissions(archief, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  p.Action_Documentenverslepen->trigger();
  const QString bestand = TFrameBestandenPanel::IntakeMap() + QStringLiteral("/offerte.pdf");
  ASSERT_TRUE(Schrijven(bestand, "%PDF-1.4\n"));
  p.IntakeVerwerken();
  EXPECT_TRUE(QFileInfo(bestand).isFile()) << "a file without its archive copy is not deleted";
  EXPECT_EQ(Rijen(), 0) << "nor is its row stored";
  // Writable again: the next round registers it.
  ASSERT_TRUE(QFile::setPermissions(archief, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  p.IntakeVerwerken();
  EXPECT_FALSE(QFileInfo::exists(bestand));
  EXPECT_EQ(Rijen(), 1);
  p.Action_Documentenverslepen->trigger();
}

TEST_P(BestandenPanel, ClosingThePanelRemovesTheIntakeFolder) {
  TFrameBestandenPanel& p = Panel();
  p.Action_Documentenverslepen->trigger();
  ASSERT_TRUE(QFileInfo(TFrameBestandenPanel::IntakeMap()).isDir());
  // From here p refers to a panel that no longer exists. IntakeMap is static and can still be
  // asked for the path.
  panel.reset();
  EXPECT_FALSE(QFileInfo::exists(TFrameBestandenPanel::IntakeMap()));
}

// The read-only archive folder once more, as the unprivileged user nobody
// (SQLite: the test cluster's account is the same for every user).
TEST(BestandenPanelOnbevoegd, TheReadOnlyArchiveAsNobody) {
  // Changing to another user needs root. A run without root executes the case above directly.
  if (geteuid() != 0)
    GTEST_SKIP() << "this run is the unprivileged one";
  QProcess p;
  // The run's own places lie in this process's folders, which are root's:
  // the child sets up its own.
  QProcessEnvironment env;
  // The environment starts empty, so nothing of this run's settings reaches the child. PATH is
  // needed to find programs, HOME points to a folder where nobody may write, and offscreen lets Qt
  // start without a display.
  env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
  env.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p.setProcessEnvironment(env);
  // Puts errors and normal output into one stream, so that a single readAll gives everything for
  // the failure message.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(
      QStringLiteral("setpriv"),
      {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
       QCoreApplication::applicationFilePath(),
       QStringLiteral("--gtest_filter=Engines/BestandenPanel.ACopyFailsInAReadOnlyArchiveFolderAsAnUnprivilegedUser/"
                      "SQLite")});
  // Also false when setpriv could not be started, so a missing program fails here and not on the
  // checks of the output.
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString uitvoer = QString::fromUtf8(p.readAll());
  EXPECT_EQ(p.exitCode(), 0) << uitvoer.toStdString();
  // The exit code is also 0 when the filter matches nothing or the test is skipped. Asking for one
  // passed test, and for no mention of SKIPPED, shows that the case really ran.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.toStdString();
  EXPECT_FALSE(uitvoer.contains(QStringLiteral("SKIPPED"))) << uitvoer.toStdString();
}

TEST(BestandenPanelPaden, RowPathsStayInsideTheArchive) {
  // An empty path is the refusal. It is given for a row without a file name, for names that lead
  // upwards such as ../x and .., and for a customer code that is not a number.
  EXPECT_EQ(BestandenPanelPad(dsKlanten, QStringLiteral("125"), 7, QString(), false), QString());
  EXPECT_EQ(BestandenPanelPad(dsKlanten, QStringLiteral("125"), 7, QStringLiteral("../x"), false), QString());
  EXPECT_EQ(BestandenPanelPad(dsKlanten, QStringLiteral("125"), 7, QStringLiteral(".."), false), QString());
  EXPECT_EQ(BestandenPanelPad(dsKlanten, QStringLiteral("x"), 7, QStringLiteral("a.pdf"), false), QString());
  // Which files count depends on the owner: pdf and rtf for customers, rtf alone for suppliers,
  // none for employees. Upper and lower case are treated alike.
  EXPECT_TRUE(IsHandelsdocument(dsKlanten, QStringLiteral("a.PDF")));
  EXPECT_TRUE(IsHandelsdocument(dsKlanten, QStringLiteral("a.rTf")));
  EXPECT_FALSE(IsHandelsdocument(dsKlanten, QStringLiteral("a.doc")));
  EXPECT_FALSE(IsHandelsdocument(dsLeveranciers, QStringLiteral("a.pdf")));
  EXPECT_TRUE(IsHandelsdocument(dsLeveranciers, QStringLiteral("a.RTF")));
  EXPECT_FALSE(IsHandelsdocument(dsWerknemers, QStringLiteral("a.rtf")));
  // Fixed totals, so adding or removing a kind of trade document means changing these numbers as
  // well.
  EXPECT_EQ(HandelsdocumentSoorten(dsKlanten, 1).size(), 12);
  EXPECT_EQ(HandelsdocumentSoorten(dsLeveranciers, 1).size(), 3);
  EXPECT_TRUE(HandelsdocumentSoorten(dsContactPersonen, 1).isEmpty());
  // File times to the two seconds, as the archive's file times were kept.
  const QDateTime t(QDate(2026, 3, 4), QTime(10, 11, 13));
  // An odd second falls back to the even one before it: 10:11:13 gives the same text as 10:11:12.
  // An invalid time gives an empty text.
  EXPECT_EQ(BestandenPanelTijd(t), BestandenPanelTijd(QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12))));
  EXPECT_EQ(BestandenPanelTijd(QDateTime()), QString());
}

// The name Engines and the engine name SQLite are part of the filter that the case for the
// unprivileged user passes to its child; renaming either here means changing that filter too.
INSTANTIATE_TEST_SUITE_P(Engines, BestandenPanel, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
