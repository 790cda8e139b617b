// The archive of a handling's documents in a window of the test's own: both
// trees with their captions, kinds and folders, the files-only list and the
// panel text of a missing folder, preview into a recording desktop (the
// file left read-only), print on a capture queue of the test print system,
// and the list's refusal of what is not a file of the folder.
#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "platform/net/U_HttpClient.h"
#include "relations/D_MailVersturen.h"
#include "relations/Frame_Archief.h"
#include "support/U_TestCups.h"
#include "support/U_TestDesktop.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestHttpServers.h"
#include "support/U_TestLezers.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestSmtpServer.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVertaling.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

// The customer number that the sales tests file their documents under. It is part of the folder
// path, and the mail tests also insert it in Klanten so that an address can be looked up.
constexpr int kKlant = 501;
// The sale number within that customer. A test that needs a sale without documents takes kVerkoop
// + 1, so nothing may be filed under 78.
constexpr int kVerkoop = 77;

// Holds one archive frame in a bare dialog on top of the data module fixture. SetUp builds no
// tree: each test calls CreateVerkoop or CreateInkoop first and then SetVerkoop or SetInkoop.
// Helpers read the member frame, so they act on whichever frame that points to.
class ArchiefFrame : public test::TDataModTest {
 protected:
  void SetUp() override {
    TDataModTest::SetUp();
    venster = std::make_unique<QDialog>();
    venster->setObjectName(QStringLiteral("ArchiefVenster"));
    venster->setWindowTitle(QStringLiteral("Archief documenten"));
    // The dialog is the parent and deletes the frame, so this plain pointer must never be deleted
    // by the fixture.
    frame = new TArchiefFrame(venster.get());
    auto* layout = new QVBoxLayout(venster.get());
    layout->addWidget(frame);
  }
  void TearDown() override {
    // The window goes first, and the frame with it, while the data module of the base fixture
    // still stands.
    venster.reset();
    TDataModTest::TearDown();
  }
  // A document in the folder of a kind, with its bytes.
  QString Document(TVerkoopdocumentType soort, int verkoop, const QString& naam, const QByteArray& inhoud) {
    // The name is joined on without a separator, so GeefArchiefMap has to return a path that ends
    // in one.
    const QString pad = GeefArchiefMap(soort, kKlant, verkoop) + naam;
    test::WriteFile(pad, inhoud);
    return pad;
  }
  // The names the list shows once the folder was read.
  QStringList Lijst(int verwacht) {
    QFileSystemModel* m = frame->ListModel;
    const QModelIndex root = frame->ListView->rootIndex();
    // QFileSystemModel reads a folder in the background, so right after a change the row count can
    // still be zero. The wait ends at verwacht rows or after ten seconds; a shorter list is
    // returned as it is and fails in the caller's comparison. Rows beyond verwacht are returned
    // too, so a file that should not be listed shows up.
    test::WaitUntil([&] { return m->rowCount(root) >= verwacht; }, 10000);
    QApplication::processEvents();
    QStringList namen;
    for (int r = 0; r < m->rowCount(root); ++r)
      namen << m->fileName(m->index(r, 0, root));
    // Sorted here so that the comparisons do not depend on the order in which the view shows its
    // rows.
    namen.sort();
    return namen;
  }
  // Selects the row with this name among the rows already loaded, so call Lijst first to wait for
  // them. When the name is absent the failure is recorded but the test goes on with the old
  // selection.
  void Kies(const QString& naam) {
    QFileSystemModel* m = frame->ListModel;
    const QModelIndex root = frame->ListView->rootIndex();
    for (int r = 0; r < m->rowCount(root); ++r)
      if (m->fileName(m->index(r, 0, root)) == naam) {
        frame->ListView->setCurrentIndex(m->index(r, 0, root));
        return;
      }
    ADD_FAILURE() << "not listed: " << naam.toStdString();
  }
  static QStringList Captions(const QTreeWidget* boom) {
    QStringList uit;
    for (int i = 0; i < boom->topLevelItemCount(); ++i)
      uit << boom->topLevelItem(i)->text(0);
    return uit;
  }
  // Making a node current that is already current sends no change signal, so this alone does not
  // make the frame read a folder again.
  void KiesKnoop(QTreeWidget* boom, int rij) { boom->setCurrentItem(boom->topLevelItem(rij)); }

  test::TVertaling vertaling;
  std::unique_ptr<QDialog> venster;
  TArchiefFrame* frame = nullptr;
};

TEST_P(ArchiefFrame, TheSalesTreeMapsEveryNodeToItsKindAndFolder) {
  frame->CreateVerkoop();
  EXPECT_EQ(frame->fPurchaseOrSales, posSales);
  EXPECT_EQ(Captions(frame->TR_Verkoop),
            (QStringList{"Offertes", "Orderbevestigingen", "Picklijsten", "Afleveringsbonnen", "Facturen",
                         "Factuur kopieën", "Factuur herinneringen", "Kassabonnen", "Extra documenten"}));
  EXPECT_FALSE(frame->TR_Verkoop->rootIsDecorated());
  venster->show();
  frame->SetVerkoop(kKlant, kVerkoop);
  EXPECT_TRUE(frame->TR_Verkoop->isVisible());
  EXPECT_FALSE(frame->TR_Inkoop->isVisible());
  EXPECT_EQ(frame->TR_Verkoop->currentItem(), frame->TR_Verkoop->topLevelItem(0)) << "the first node chosen";
  EXPECT_TRUE(frame->TR_Verkoop->topLevelItem(8)->isDisabled()) << "extra documents off by default";

  // In the order of the captions above, since the loop uses one index for both: row 4 is
  // "Facturen" and otFactuur, row 7 is "Kassabonnen" and otKassabon.
  const TVerkoopdocumentType soorten[] = {otPrijsofferte,       otOrderbevestiging, otPicklijst,
                                          otAfleveringsbon,     otFactuur,          otCopieFactuur,
                                          otFactuurHerinnering, otKassabon,         otExtraDocument};
  // The setting is changed after the tree was made, and the next SetVerkoop has to pick it up
  // without another CreateVerkoop.
  InstellingOpslaan(QStringLiteral("CM_UseExtraDocs"), QStringLiteral("TRUE"));
  frame->SetVerkoop(kKlant, kVerkoop);
  EXPECT_FALSE(frame->TR_Verkoop->topLevelItem(8)->isDisabled());
  for (int rij = 0; rij < 9; ++rij) {
    SCOPED_TRACE(rij);
    // A document in this kind's folder only: the list shows it, the other
    // kinds show the panel text.
    const QString naam = QStringLiteral("doc %1 - 28-12-2026 - 10_00_00.rtf").arg(rij);
    const QString pad = Document(soorten[rij], kVerkoop, naam, "{\\rtf1 x}");
    KiesKnoop(frame->TR_Verkoop, rij);
    // Needed above all for row 0: that node is already current, so choosing it changes nothing,
    // and the folder that Document has just made would go unnoticed.
    frame->SetVerkoop(kKlant, kVerkoop);  // the folder read again, the node kept
    EXPECT_EQ(frame->VerkoopdocumentType, soorten[rij]);
    // GeefArchiefMap ends in a separator and HuidigeMap does not; cleanPath takes it off so that
    // the two can be compared.
    EXPECT_EQ(frame->HuidigeMap(), QDir::cleanPath(GeefArchiefMap(soorten[rij], kKlant, kVerkoop)));
    EXPECT_TRUE(frame->ListView->isVisible());
    EXPECT_TRUE(frame->Panel3->isVisible());
    EXPECT_EQ(Lijst(1), QStringList{naam});
    // The file goes before its folder because rmdir removes only an empty one. Each round thus
    // starts without the folder of the round before.
    QFile::remove(pad);
    QDir().rmdir(QFileInfo(pad).path());
  }
  // Unknown state indexes are quotations.
  EXPECT_EQ(ArchiefVerkoopSoort(0), otPrijsofferte);
  // An index past the nine nodes falls back to the first kind instead of reading outside the list.
  EXPECT_EQ(ArchiefVerkoopSoort(42), otPrijsofferte);
}

// The folder depends on customer, kind and sale together. The invoice is filed under sale 77 only,
// so going to sale 78 keeps node 4 but finds no folder, and going back must bring the list into
// view again.
TEST_P(ArchiefFrame, AMissingFolderShowsThePanelTextAndTheKindSurvivesAnotherHandling) {
  frame->CreateVerkoop();
  venster->show();
  Document(otFactuur, kVerkoop, "2026-0042 - 28-12-2026 - 10_00_00.rtf", "{\\rtf1 factuur}");
  frame->SetVerkoop(kKlant, kVerkoop);
  KiesKnoop(frame->TR_Verkoop, 4);
  EXPECT_TRUE(frame->ListView->isVisible());
  // Another sale of the customer without invoices: the panel text.
  frame->SetVerkoop(kKlant, kVerkoop + 1);
  EXPECT_EQ(frame->TR_Verkoop->currentItem(), frame->TR_Verkoop->topLevelItem(4)) << "the kind kept";
  EXPECT_EQ(frame->VerkoopdocumentType, otFactuur);
  EXPECT_FALSE(frame->ListView->isVisible());
  EXPECT_FALSE(frame->Panel3->isVisible());
  EXPECT_TRUE(frame->Label_Geen->isVisible());
  EXPECT_EQ(frame->Label_Geen->text(), QStringLiteral("Geen archiefbestanden aanwezig"));
  EXPECT_EQ(frame->GeselecteerdBestand(), QString());
  // Nothing happens without a chosen file.
  frame->Button_AfdrukvoorbeeldClick();
  // The handlers are called directly because click() does nothing on a disabled button; this way
  // the handlers themselves must cope with an empty selection.
  frame->Button_AfdrukkenClick();
  frame->Button_MailenClick();
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  frame->SetVerkoop(kKlant, kVerkoop);
  EXPECT_TRUE(frame->ListView->isVisible());
}

TEST_P(ArchiefFrame, OnlyTheFolderOwnFilesAreListedNeverSubFoldersOrLinksOut) {
  frame->CreateVerkoop();
  venster->show();
  const QString a = Document(otFactuur, kVerkoop, "2026-0042 - 28-12-2026 - 10_00_00.rtf", "{\\rtf1 a}");
  Document(otFactuur, kVerkoop, "bijlage.pdf", "%PDF-1.4");
  Document(otFactuur, kVerkoop, "leeg.txt", "");
  const QString map = QFileInfo(a).path();
  ASSERT_TRUE(QDir().mkpath(map + "/submap"));
  test::WriteFile(map + "/submap/verborgen.rtf", "x");
  const QString buiten = admin.Folder() + "/buiten.rtf";
  test::WriteFile(buiten, "geheim");
  // The link bears an ordinary document name, so only its being a link can keep it out of the
  // list.
  ASSERT_TRUE(QFile::link(buiten, map + "/link.rtf"));
  frame->SetVerkoop(kKlant, kVerkoop);
  KiesKnoop(frame->TR_Verkoop, 4);
  // Three rows are waited for, but the whole list is compared: the subfolder or the link would
  // appear as a fourth name. The empty file counts as a document like the others.
  EXPECT_EQ(Lijst(3), (QStringList{"2026-0042 - 28-12-2026 - 10_00_00.rtf", "bijlage.pdf", "leeg.txt"}));
  EXPECT_EQ(frame->ListView->header()->visualIndex(0), 0) << "the name first";
  EXPECT_FALSE(frame->ListView->isHeaderHidden()) << "a report view";
  // A file removed while listed: preview and mail pass it over quietly.
  Kies("leeg.txt");
  EXPECT_EQ(frame->GeselecteerdBestand(), map + "/leeg.txt");
  // The row was chosen while the file existed, so the mail handler now meets a path with nothing
  // behind it and must open no window or message.
  QFile::remove(map + "/leeg.txt");
  frame->Button_MailenClick();
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  // Previewing takes the write permission from a file, so a target that is still writable shows
  // that nothing worked through the link.
  EXPECT_TRUE(QFileInfo(buiten).isWritable()) << "the file a link points to is never touched";
}

// Adds a desktop handler that records the RTF files handed to it, so that a preview can be checked
// without a word processor.
class ArchiefFrameOpenen : public ArchiefFrame {
 protected:
  void SetUp() override {
    ArchiefFrame::SetUp();
    desktop = std::make_unique<test::TRecordingDesktopHandler>(map.path(), QStringList{"text/rtf", "application/rtf"});
    // Stored after the base SetUp, as settings need the data module. With this value the previews
    // below arrive at the recording desktop.
    InstellingNrOpslaanInt(tInstellingNr::Alg_RTFOpenPrintVia, QString(), 0);
  }
  // The handler records a file some time after the click, so this waits up to five seconds for the
  // path. It returns everything opened so far, whether or not the path came, and leaves the
  // verdict to the caller.
  QStringList Geopend(const QString& pad) {
    test::WaitUntil([&] { return desktop->Opened().contains(pad); }, 5000);
    return desktop->Opened();
  }
  // Declared before desktop and therefore destroyed after it, so the handler never outlives its
  // folder.
  QTemporaryDir map;
  std::unique_ptr<test::TRecordingDesktopHandler> desktop;
};

// Each way of opening gets a file of its own. A preview leaves its file read-only, so a second
// preview of the same file could not show that it did this itself.
TEST_P(ArchiefFrameOpenen, PreviewByButtonEnterAndDoubleClickLeavesTheFileReadOnly) {
  frame->CreateVerkoop();
  venster->show();
  const QString a = Document(otFactuur, kVerkoop, "2026-0042 - 28-12-2026 - 10_00_00.rtf", "{\\rtf1 a}");
  const QString b = Document(otFactuur, kVerkoop, "2026-0043 - 28-12-2026 - 11_00_00.rtf", "{\\rtf1 b}");
  const QString c = Document(otFactuur, kVerkoop, "2026-0044 - 28-12-2026 - 12_00_00.rtf", "{\\rtf1 c}");
  frame->SetVerkoop(kKlant, kVerkoop);
  KiesKnoop(frame->TR_Verkoop, 4);
  ASSERT_EQ(Lijst(3).size(), 3);
  EXPECT_TRUE(QFileInfo(a).isWritable());

  Kies(QFileInfo(a).fileName());
  frame->Button_Afdrukvoorbeeld->click();
  EXPECT_TRUE(Geopend(a).contains(a));
  // No write bit may be left for owner, group or others; the checks after it make sure that the
  // file can still be read and that its bytes are unchanged.
  EXPECT_FALSE(QFile::permissions(a) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
  EXPECT_TRUE(QFile::permissions(a) & QFile::ReadOwner);
  EXPECT_EQ(test::ReadFile(a), QByteArray("{\\rtf1 a}"));

  // Enter in the list previews too.
  Kies(QFileInfo(b).fileName());
  frame->ListView->setFocus();
  test::Toets(frame->ListView, Qt::Key_Return);
  EXPECT_TRUE(Geopend(b).contains(b));
  EXPECT_FALSE(QFile::permissions(b) & QFile::WriteOwner);

  // And a double click on the row.
  Kies(QFileInfo(c).fileName());
  // visualRect gives viewport coordinates, which is why the mouse events go to the viewport and
  // not to the view around it.
  const QRect rij = frame->ListView->visualRect(frame->ListView->currentIndex());
  // A double click as the window system delivers it: press, release, the
  // double-click press, release.
  QWidget* vlak = frame->ListView->viewport();
  const QPointF plek = rij.center();
  for (const QEvent::Type soort : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                   QEvent::MouseButtonRelease}) {
    // The buttons argument is the state after the event: the left button is held after a press or
    // double click, and none after a release.
    QMouseEvent e(soort, plek, vlak->mapToGlobal(plek), Qt::LeftButton,
                  soort == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(vlak, &e);
  }
  EXPECT_TRUE(Geopend(c).contains(c));
  EXPECT_FALSE(QFile::permissions(c) & QFile::WriteOwner);
  // Three files in three ways. A fourth entry would mean that one of the presses around the double
  // click, or Enter, had opened a file twice.
  EXPECT_EQ(desktop->Opened().size(), 3) << "each once";
}

// Runs a print system of the test's own with two capture queues. Each step is asserted, and a
// fatal failure in SetUp makes Google Test skip the test body.
class ArchiefFrameAfdrukken : public ArchiefFrame {
 protected:
  void SetUp() override {
    ArchiefFrame::SetUp();
    ASSERT_TRUE(cups.Ready()) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Kantoor")) << cups.Error().toStdString();
    ASSERT_TRUE(cups.CaptureWachtrijToevoegen("Magazijn")) << cups.Error().toStdString();
    QString uit;
    // Makes the second queue the default, so a job that simply went to the first one added would
    // be noticed.
    ASSERT_TRUE(test::RunTool(test::FindTool("lpadmin"), {"-h", cups.Server(), "-d", "Magazijn"}, &uit));
    cups.ClientenVanDitProces();
  }
  test::TTestCups cups;
};

TEST_P(ArchiefFrameAfdrukken, ThePurchaseTreePrintsOnTheDefaultQueue) {
  frame->CreateInkoop();
  EXPECT_EQ(frame->fPurchaseOrSales, posPurchase);
  EXPECT_EQ(Captions(frame->TR_Inkoop), (QStringList{"Offertes", "Orderbevestigingen", "Lijsten van bestelling"}));
  venster->show();
  // Filed as an order list of supplier 12, order 9. The frame opens on quotations, which have no
  // folder, so the list stays hidden until node 2 is chosen.
  const QString lijst = GeefArchiefMapInkoop(itLijstVanBestelling, 12, 9) + "bestelling 9.txt";
  test::WriteFile(lijst, "Bestelling 9 bij Groothandel Jansen\n");
  frame->SetInkoop(12, 9);
  EXPECT_TRUE(frame->TR_Inkoop->isVisible());
  EXPECT_FALSE(frame->TR_Verkoop->isVisible());
  EXPECT_EQ(frame->TR_Inkoop->currentItem(), frame->TR_Inkoop->topLevelItem(0));
  EXPECT_EQ(frame->InkoopdocumentType, itPrijsofferte);
  EXPECT_FALSE(frame->ListView->isVisible());
  // The nodes in their order: quotations, confirmations (3), lists (2).
  KiesKnoop(frame->TR_Inkoop, 1);
  EXPECT_EQ(frame->InkoopdocumentType, itOrderbevestiging);
  KiesKnoop(frame->TR_Inkoop, 2);
  EXPECT_EQ(frame->InkoopdocumentType, itLijstVanBestelling);
  ASSERT_EQ(Lijst(1), QStringList{"bestelling 9.txt"});
  Kies("bestelling 9.txt");
  frame->Button_Afdrukken->click();
  qsizetype gezien = 0;
  QString document;
  const auto job = cups.VolgendeJob(gezien, &document);
  ASSERT_NE(job.id, 0) << "no job arrived";
  EXPECT_EQ(job.wachtrij, QStringLiteral("Magazijn")) << "the default queue";
  // The captured document equals the file byte for byte, so the text was not converted on its way
  // to the queue.
  EXPECT_EQ(test::ReadFile(document), QByteArray("Bestelling 9 bij Groothandel Jansen\n"));
  // The fallback differs from the sales side: an unknown purchase index gives the confirmation,
  // not the quotation.
  EXPECT_EQ(ArchiefInkoopSoort(7), itOrderbevestiging);
}

TEST_P(ArchiefFrame, MailingADocumentOpensTheMailWindowForItsRelationAndLeavesTheFile) {
  // Customer 501 has two different addresses, so the address in the mail window shows which mail
  // type was used. Customer 600 is there only to be the current record.
  Db().Execute(
      "INSERT INTO Klanten (Nummer, Bedrijfsnaam, EMail, emailvoorfactuur) VALUES "
      "(?, 'Bakker', 'bakker@x.nl', 'factuur@bakker.nl'), (600, 'Ander', 'ander@x.nl', NULL)",
      {kKlant});
  Db().Execute("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam, EMail) VALUES (12, 'Groothandel', 'inkoop@groot.nl')");
  // The data module stands on another customer: the frame's is the one mailed.
  Component(QStringLiteral("Klanten_Table"));
  ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {600}));
  // Despite the variable's name this is a till receipt, so it is listed under node 7 and not under
  // the invoices.
  const QString factuur = Document(otKassabon, kVerkoop, "bon 17.rtf", "{\\rtf1 bon}");
  const QString offerte = Document(otPrijsofferte, kVerkoop, "offerte 3.rtf", "{\\rtf1 offerte}");
  frame->CreateVerkoop();
  venster->show();
  frame->SetVerkoop(kKlant, kVerkoop);

  // The files the window holds: still to attach, or attached once shown.
  const auto bijlagen = [](const TMailVersturenDialoog& d) {
    QStringList uit = d.BestandenTeVoegen();
    for (int i = 0; i < d.lvAttachments->count(); ++i)
      uit << d.lvAttachments->item(i)->toolTip();
    return uit;
  };
  // What is read from the mail window is copied in here, because the checks run after that window
  // has closed.
  struct rGezien {
    QList<rMailOntvanger> aan;
    QStringList bijlagen;
    // Starts as true so that the sales checks, which expect false, also fail when the window never
    // opened.
    bool voorLeveranciers = true;
  };
  const auto mailen = [&](const QString& bestand) {
    rGezien gezien;
    // The answer must be queued before the click, as the click returns only once the mail window
    // has been answered. The cast to a reference throws if another form appears, instead of
    // reading the wrong one.
    scope->AnswerForm(QDialog::Rejected, [&gezien, &bijlagen](QDialog& form) {
      auto& d = dynamic_cast<TMailVersturenDialoog&>(form);
      gezien = {d.Ontvangers(0), bijlagen(d), d.ForSuppliers};
    });
    Kies(QFileInfo(bestand).fileName());
    frame->Button_Mailen->click();
    return gezien;
  };
  // A till receipt goes to the invoice address, a quotation to the standard.
  KiesKnoop(frame->TR_Verkoop, 7);
  ASSERT_EQ(Lijst(1).size(), 1);
  rGezien g = mailen(factuur);
  ASSERT_EQ(g.aan.size(), 1);
  EXPECT_EQ(g.aan[0].email, QStringLiteral("factuur@bakker.nl"));
  EXPECT_EQ(g.aan[0].nummer, kKlant);
  EXPECT_EQ(g.bijlagen, QStringList{factuur});
  EXPECT_FALSE(g.voorLeveranciers);
  KiesKnoop(frame->TR_Verkoop, 0);
  ASSERT_EQ(Lijst(1).size(), 1);
  g = mailen(offerte);
  ASSERT_EQ(g.aan.size(), 1);
  EXPECT_EQ(g.aan[0].email, QStringLiteral("bakker@x.nl"));
  EXPECT_EQ(g.bijlagen, QStringList{offerte});
  EXPECT_EQ(scope->Forms(), (QStringList{"MailVersturenDialoog", "MailVersturenDialoog"}));
  // Mailing leaves the file as it was.
  EXPECT_TRUE(QFileInfo(factuur).isWritable());
  EXPECT_TRUE(QFileInfo(offerte).isWritable());

  // A purchase document goes to the supplier.
  TArchiefFrame* inkoop = new TArchiefFrame(venster.get());
  venster->layout()->addWidget(inkoop);
  inkoop->CreateInkoop();
  const QString lijst = GeefArchiefMapInkoop(itOrderbevestiging, 12, 9) + "bevestiging 9.pdf";
  test::WriteFile(lijst, "%PDF-1.4");
  inkoop->SetInkoop(12, 9);
  inkoop->TR_Inkoop->setCurrentItem(inkoop->TR_Inkoop->topLevelItem(1));
  // Lijst and Kies work on the member frame, so the purchase frame takes its place for a while.
  // The dialog owns both frames, so an assertion that leaves the test between the two swaps does
  // no harm to the clean-up.
  std::swap(frame, inkoop);
  ASSERT_EQ(Lijst(1).size(), 1);
  // No supplier has number -1, so 12 can only have come from the mail window.
  int leverancier = -1;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    auto& d = dynamic_cast<TMailVersturenDialoog&>(form);
    g = {d.Ontvangers(0), bijlagen(d), d.ForSuppliers};
    leverancier = d.SupplierID;
  });
  Kies(QFileInfo(lijst).fileName());
  frame->Button_Mailen->click();
  std::swap(frame, inkoop);
  EXPECT_TRUE(g.voorLeveranciers);
  EXPECT_EQ(leverancier, 12);
  ASSERT_EQ(g.aan.size(), 1);
  EXPECT_EQ(g.aan[0].email, QStringLiteral("inkoop@groot.nl"));
  EXPECT_EQ(g.bijlagen, QStringList{lijst});
}

// The stored invoice mailed for real: the mail window sends it through the
// SMTP engine to the test's SMTP server (STARTTLS and AUTH), and Python's
// email package finds the file in it byte for byte.
class ArchiefFrameSmtp : public ArchiefFrame {
 protected:
  void SetUp() override {
    ArchiefFrame::SetUp();
    ASSERT_TRUE(certificaten.Ready()) << certificaten.Error().toStdString();
    // This holds for the whole process and not just for the fixture, so TearDown has to empty it
    // again for later tests.
    net::SetExtraTrustedCaFile(certificaten.CaFile());
    server = std::make_unique<test::TTestSmtpServer>(certificaten);
    ASSERT_TRUE(server->Ready()) << server->Error().toStdString();
    InstellingNrOpslaanInt(tInstellingNr::Backoffice_Mail_MailEngine, QString(), 2);
    SetEMail_SMTP_Name(QStringLiteral("Winkel de Korf"));
    SetEMail_SMTP_EMail(QStringLiteral("info@korf.test"));
    SetEMail_SMTP_Auth(true);
    // Off although the test expects an encrypted session: the connection starts plain and is
    // upgraded by STARTTLS.
    SetEMail_TlsSsl_Auth(false);
    SetEMail_SMTP_MessagePauze(0);
    SetEMail_SMTP_Server(server->Host());
    SetEMail_SMTP_Port(server->Port());
    SetEMail_SMTP_UserName(server->Gebruiker());
    SetEMail_SMTP_Password(server->Wachtwoord());
  }
  void TearDown() override {
    server.reset();
    net::SetExtraTrustedCaFile(QString());
    ArchiefFrame::TearDown();
  }
  // Declared before server, which is built from these certificates, so they outlive it even when
  // TearDown is not reached.
  test::TTestCertificates certificaten;
  std::unique_ptr<test::TTestSmtpServer> server;
};

TEST_P(ArchiefFrameSmtp, AStoredInvoiceIsMailedToTheInvoiceAddress) {
  Db().Execute(
      "INSERT INTO Klanten (Nummer, Bedrijfsnaam, EMail, emailvoorfactuur) VALUES "
      "(?, 'Bakker', 'bakker@x.nl', 'factuur@bakker.nl')",
      {kKlant});
  QByteArray pdf = "%PDF-1.4\n";
  // Gives "0 239 222 205 ..." as one line of over 7,000 characters, far above the 998 that a mail
  // line may hold. The file arrives unchanged only if the attachment is properly encoded.
  for (int i = 0; i < 2000; ++i)
    pdf += QByteArray::number(i * 7919 % 256) + ' ';
  const QString factuur = Document(otFactuur, kVerkoop, "2026-0042 - 28-12-2026 - 10_00_00.pdf", pdf);
  frame->CreateVerkoop();
  venster->show();
  frame->SetVerkoop(kKlant, kVerkoop);
  KiesKnoop(frame->TR_Verkoop, 4);
  ASSERT_EQ(Lijst(1).size(), 1);
  Kies(QFileInfo(factuur).fileName());
  // The mail is sent inside this callback while the window is open. Rejected only closes the
  // window afterwards, so the message is already at the server when the click returns.
  scope->AnswerForm(QDialog::Rejected, [](QDialog& form) {
    auto& d = dynamic_cast<TMailVersturenDialoog&>(form);
    d.ZetBerichtIndeling(IMailTekstVenster::kPlatteTekst);
    d.ZetOnderwerp(QStringLiteral("Uw factuur 2026-0042"));
    d.ZetPlatteTekst(QStringLiteral("Beste klant,\nbijgaand de factuur.\n"));
    d.SendMailWithoutPopup();
  });
  frame->Button_Mailen->click();
  const QList<test::rSmtpOntvangen> berichten = server->Berichten();
  ASSERT_EQ(berichten.size(), 1) << scope->MessageNumbers().join(",").toStdString();
  // These are the recipients given to the server during the session, not the address in the
  // message header.
  const QJsonArray aan = berichten[0].info.value("rcpt_tos").toArray();
  ASSERT_EQ(aan.size(), 1);
  EXPECT_EQ(aan[0].toString(), QStringLiteral("factuur@bakker.nl"));
  EXPECT_TRUE(berichten[0].info.value("tls").toBool());
  QString fout;
  const QJsonObject mail = test::MailLezen(berichten[0].bytes, &fout);
  ASSERT_TRUE(fout.isEmpty()) << fout.toStdString();
  EXPECT_EQ(mail.value("subject").toString(), QStringLiteral("Uw factuur 2026-0042"));
  // The digest is compared only inside the loop, so without this flag a mail that lacks the
  // attachment would pass.
  bool gevonden = false;
  for (const QJsonObject& deel : test::MailDelen(mail.value("tree").toObject()))
    if (deel.value("filename").toString() == QFileInfo(factuur).fileName()) {
      gevonden = true;
      EXPECT_EQ(deel.value("sha256").toString(),
                QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex()));
    }
  EXPECT_TRUE(gevonden) << QJsonDocument(mail).toJson().toStdString();
  EXPECT_TRUE(QFileInfo(factuur).isWritable()) << "mailing leaves the file as it was";
}

// Needs no frame or database: it checks the choice of address for each of the nine sales kinds, of
// which four go to the invoice address.
TEST(ArchiefFrameRegels, InvoiceKindsGoToTheInvoiceAddress) {
  struct rGeval {
    TVerkoopdocumentType soort;
    TCustomerMailType mail;
  } const gevallen[] = {
      {otFactuur, ketInvoice},    {otCopieFactuur, ketInvoice},    {otFactuurHerinnering, ketInvoice},
      {otKassabon, ketInvoice},   {otPrijsofferte, ketStandard},   {otOrderbevestiging, ketStandard},
      {otPicklijst, ketStandard}, {otAfleveringsbon, ketStandard}, {otExtraDocument, ketStandard},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(ArchiefMailSoort(g.soort), g.mail) << int(g.soort);
}

TEST_P(ArchiefFrame, TenThousandFilesAreListed) {
  frame->CreateVerkoop();
  venster->show();
  const QString map = GeefArchiefMap(otFactuur, kKlant, kVerkoop);
  // Opening a QFile does not create folders, so the path has to exist before the loop.
  ASSERT_TRUE(QDir().mkpath(map));
  for (int i = 0; i < 10000; ++i) {
    // Padded to five digits, 42 becoming 00042, so that sorting as text is also sorting by number;
    // unpadded, "doc 10" would come before "doc 2" and the last name would not be 9999.
    QFile f(map + QStringLiteral("doc %1.rtf").arg(i, 5, 10, QLatin1Char('0')));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  frame->SetVerkoop(kKlant, kVerkoop);
  KiesKnoop(frame->TR_Verkoop, 4);
  const QStringList namen = Lijst(10000);
  ASSERT_EQ(namen.size(), 10000);
  EXPECT_EQ(namen.first(), QStringLiteral("doc 00000.rtf"));
  EXPECT_EQ(namen.last(), QStringLiteral("doc 09999.rtf"));
}

// A suite of its own, so that its name fits the pattern with which the last test runs the picture
// tests again.
class ArchiefFrameBeeld : public ArchiefFrame {};

TEST_P(ArchiefFrameBeeld, HowItLooks) {
  frame->CreateVerkoop();
  Document(otFactuur, kVerkoop, "2026-0042 - 28-12-2026 - 10_00_00.rtf", "{\\rtf1 a}");
  frame->SetVerkoop(kKlant, kVerkoop);
  KiesKnoop(frame->TR_Verkoop, 4);
  test::Bekijken(*venster, QStringLiteral("archief-frame"));
  // No quotation was filed, so the second picture shows the panel text in place of the list.
  KiesKnoop(frame->TR_Verkoop, 0);
  test::Bekijken(*venster, QStringLiteral("archief-frame-leeg"));
}

class ArchiefFrameBeeldOpenen : public ArchiefFrameOpenen {};

// The key press goes through the X server and not straight to the widget, so the window must be
// active and the list focused before it is sent. The test is skipped on other platforms.
TEST_P(ArchiefFrameBeeldOpenen, EnterInTheListPreviewsOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  frame->CreateVerkoop();
  const QString a = Document(otFactuur, kVerkoop, "2026-0042 - 28-12-2026 - 10_00_00.rtf", "{\\rtf1 a}");
  frame->SetVerkoop(kKlant, kVerkoop);
  KiesKnoop(frame->TR_Verkoop, 4);
  venster->show();
  venster->activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return venster->isActiveWindow(); })) << "the window never became active";
  ASSERT_EQ(Lijst(1).size(), 1);
  Kies(QFileInfo(a).fileName());
  frame->ListView->setFocus();
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(Geopend(a).contains(a));
  EXPECT_FALSE(QFile::permissions(a) & QFile::WriteOwner);
  EXPECT_TRUE(venster->isVisible()) << "Enter in the list is no default button of the window";
}

// A derived fixture is a suite of its own and needs its own line here; the tests of ArchiefFrame
// are not repeated for the classes derived from it.
INSTANTIATE_TEST_SUITE_P(Engines, ArchiefFrame, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ArchiefFrameSmtp, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ArchiefFrameOpenen, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ArchiefFrameBeeldOpenen, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ArchiefFrameBeeld, ::testing::Values(deSQLite), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, ArchiefFrameAfdrukken, ::testing::Values(deSQLite), test::EngineName);

TEST(ArchiefFrameBeeldOpX, TheFrameOnXvfbWithOpenbox) {
  // The pattern takes in both picture suites, including the one with the real key press. This test
  // has no "Engines/" prefix and so does not select itself.
  test::OpXvfbHerhalen("Engines/ArchiefFrameBeeld*", {"archief-frame", "archief-frame-leeg"});
}

}  // namespace
