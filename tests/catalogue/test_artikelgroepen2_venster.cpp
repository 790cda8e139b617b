// The groups editor and the picture libraries as a user works them: the
// windows over the data module's real components on both engines, the name
// window answered as the user would, pictures read back by identify.
#include "catalogue/D_Afbeeldingbibliotheken.h"
#include "catalogue/D_Artikelgroepen2.h"
#include "catalogue/D_NieuwArtikelgroep.h"
#include "catalogue/U_Artikelgroepen2.h"
#include "catalogue/U_CatalogusVensters.h"
#include "catalogue/U_GroepenTree.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_LookupCombo.h"
#include "shopconfig/U_MultiShop.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"
#include "support/core/U_TestWerkplek.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <zlib.h>

using namespace brevanto;

namespace {

// A real PNG of that many pixels (one bit each, all black) written row by
// row: a few hundred kilobytes on disk, gigabytes once decoded whole.
void ReuzePngSchrijven(const QString& pad, quint32 breedte, quint32 hoogte) {
  // ASSERT_TRUE in this void helper leaves only the helper; the calling test runs on. The file is
  // closed when f goes out of scope, so a caller can read it whole once the helper has returned.
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // PNG stores its integers with the high byte first, whatever the machine does: 30000 is 0x7530
  // and becomes the bytes 00 00 75 30.
  const auto groot = [](quint32 v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(b, 4);
  };
  // One PNG chunk: length, type, contents, checksum. The length counts the contents alone, while
  // the CRC runs over type and contents together, which is why the two are joined in s first.
  const auto blok = [&](const char* soort, const QByteArray& inhoud) {
    QByteArray s = QByteArray(soort, 4) + inhoud;
    f.write(groot(quint32(inhoud.size())));
    f.write(s);
    f.write(groot(quint32(crc32(0, reinterpret_cast<const Bytef*>(s.constData()), uInt(s.size())))));
  };
  f.write("\x89PNG\r\n\x1a\n", 8);
  // After width and height come bit depth 1, colour type 0 (greyscale) and zeros for compression,
  // filter and interlace. The length 5 is passed because the string holds zero bytes, at which a
  // plain conversion would stop.
  blok("IHDR", groot(breedte) + groot(hoogte) + QByteArray("\x01\x00\x00\x00\x00", 5));
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, Z_BEST_SPEED), Z_OK);
  // For 30000 pixels this is 1 + 30007 / 8 = 3751 bytes. Filter byte 0 means the row is stored
  // unfiltered, and a zero bit is black in greyscale, so this one buffer serves for every row.
  const QByteArray rij(1 + int((breedte + 7) / 8), '\0');  // filter byte, then the pixels
  QByteArray uit(1 << 16, '\0');
  QByteArray data;
  for (quint32 y = 0; y < hoogte; ++y) {
    // deflate moves next_in and counts avail_in down, so both are set again for each row. The
    // const_cast is there for zlib's pointer type; deflate only reads the input.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rij.constData()));
    z.avail_in = uInt(rij.size());
    // Only the last row goes in with Z_FINISH, which makes zlib write the end of the stream.
    // Without it a decoder would find the pixel data cut short.
    const int laatste = y + 1 == hoogte ? Z_FINISH : Z_NO_FLUSH;
    // A completely filled output buffer means zlib may have more waiting, so it is called again
    // until room is left over. Many rows yield no output at all, as zlib gathers input before it
    // writes.
    do {
      z.next_out = reinterpret_cast<Bytef*>(uit.data());
      z.avail_out = uInt(uit.size());
      deflate(&z, laatste);
      data.append(uit.constData(), uit.size() - int(z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  // The whole compressed stream goes into a single IDAT chunk. For 30000 rows that stands for
  // 30000 x 3751 = 112,530,000 bytes of raw rows, which shrink so far because they are all alike.
  blok("IDAT", data);
  blok("IEND", {});
}

// Starts every test without groups, categories or subcategories and gives it helpers to insert
// rows by SQL and read them back. Expectations can therefore name exact counts and places. The
// suite is parameterised on the engine, so each test runs once per engine.
class Artikelgroepen2Venster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
    VerwijderUitDB_OrdDialoogMaken();
    // The deepest level is emptied first, so no delete leaves rows behind whose parent is already
    // gone.
    for (const char* t : {"Subcategorieen", "Categorieen", "Artikelgroepen"})
      Db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    // The deletes went past the data module's components, so a table that is already open would
    // still show the old rows. Closed tables need nothing here.
    for (TDataSet* t :
         {static_cast<TDataSet*>(Dm().ArtikelGroepen_Table), static_cast<TDataSet*>(Dm().Categorieen_Table),
          static_cast<TDataSet*>(Dm().Subcategorieen_Table)})
      if (t->Active())
        t->Refresh();
  }
  // Gives back the number of the new group. It is read as the highest number in the table, so
  // nothing else may insert a group between the two statements.
  int Groep(const QString& naam, int volgorde) {
    Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde, BetaalBezorgWijzen) VALUES (?, ?, FALSE)",
                 {naam, volgorde});
    return static_cast<int>(Waarde("SELECT MAX(Artikelgroepnr) FROM Artikelgroepen").ToInt64());
  }
  // Works as Groep does, for a category under the given group. The place is stored as passed in,
  // so a test can set up gaps on purpose.
  int Categorie(int groep, const QString& naam, int volgorde) {
    Db().Execute("INSERT INTO Categorieen (Artikelgroep, Categorie, Volgorde) VALUES (?, ?, ?)",
                 {groep, naam, volgorde});
    return static_cast<int>(Waarde("SELECT MAX(Categorienr) FROM Categorieen").ToInt64());
  }
  // Joins the first two columns of each row as "A:1,B:2", so names and places are compared in one
  // go. The query must select two columns and needs an ORDER BY for a fixed outcome; no rows give
  // an empty string.
  QString Lijst(const QString& sql, const QList<TDbValue>& p = {}) {
    QStringList uit;
    for (const TDbRow& r : Db().Execute(sql, p).rows)
      uit << r[0].ToText() + QLatin1Char(':') + r[1].ToText();
    return uit.join(',');
  }
  // The name window answered with that name.
  void NaamGeven(const QString& naam) {
    // Only queues the answer, so it must be called before the command that opens the window. The
    // name is captured by value because the lambda runs after this helper has returned. The cast
    // requires that the next form to open is the name window.
    scope->AnswerForm(kMrOk, [naam](QDialog& d) {
      auto& venster = static_cast<TNieuwArtikelgroepDialoog&>(d);
      venster.Edit_Omschrijving->setText(naam);
      venster.Button_AccepterenClick();
    });
  }
  QStringList Wortels(const class TArtikelgroepen2Dialoog& d) {
    QStringList n;
    for (int i = 0; i < d.TreeView_Groepen->topLevelItemCount(); ++i)
      n << d.TreeView_Groepen->topLevelItem(i)->text(0);
    return n;
  }
  // Holds the queued answers and records the dialogs and message numbers. The numbers pile up
  // until Clear(), so a test that expects no message in a later step clears first.
  test::TScriptedPresenterScope scope;
};

// Starts from places 10, 20 and 35, whose gaps make the renumbering to 1, 2, 3 visible. Then it
// inserts D behind the selected A, and finally tries a name that is already taken.
TEST_P(Artikelgroepen2Venster, OpensRenumberedOnTheTreeAndPutsANewGroupAfterTheSelectedOne) {
  const int a = Groep("A", 10);
  Groep("B", 20);
  Groep("C", 35);
  class TArtikelgroepen2Dialoog d;
  d.show();
  // Pending events are handled before the checks, since focus and visibility are settled only once
  // the window has really been shown.
  QApplication::processEvents();
  // Read from the database by SQL, so this proves the new places are stored and not just drawn in
  // the tree.
  EXPECT_EQ(Lijst("SELECT Omschrijving, Volgorde FROM Artikelgroepen ORDER BY Volgorde"), "A:1,B:2,C:3")
      << "renumbered on showing";
  EXPECT_EQ(Wortels(d), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(QApplication::focusWidget(), d.TreeView_Groepen);
  EXPECT_FALSE(d.TabControl_Shops->isVisible()) << "one shop: no shop tabs";

  // A node is found by its number and its level: 0 for a group, 1 for a category, 2 for a
  // subcategory. The level is needed because each table numbers its own rows, so the same number
  // can occur on several levels.
  GroepNodeFocussen(d.TreeView_Groepen, a, 0);
  EXPECT_EQ(d.PageControl->currentWidget(), d.Paginas[gnGroep].page);
  EXPECT_EQ(d.Paginas[gnGroep].Omschrijving->text(), "A");
  NaamGeven("D");
  d.Action_Bestand_Nieuw->trigger();
  EXPECT_EQ(Lijst("SELECT Omschrijving, Volgorde FROM Artikelgroepen ORDER BY Volgorde"), "A:1,D:2,B:3,C:4");
  EXPECT_EQ(Wortels(d), (QStringList{"A", "D", "B", "C"}));
  ASSERT_NE(d.TreeView_Groepen->currentItem(), nullptr);
  EXPECT_EQ(d.TreeView_Groepen->currentItem()->text(0), "D") << "the new group is selected";

  // A second group of the same name is refused by the level's key (30729).
  NaamGeven("B");
  // Two answers are now waiting: the name for the name window, then the button for the message
  // that refuses it.
  scope->AnswerButton(1);
  d.Action_Bestand_Nieuw->trigger();
  EXPECT_TRUE(scope->MessageNumbers().contains("30729")) << scope->MessageNumbers().join(',').toStdString();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelgroepen").ToInt64(), 4);
  // D at place 2 was selected, so the refused group would have taken place 3, with B and C moved
  // on to 4 and 5. Finding them at 3 and 4 shows no gap was left.
  EXPECT_EQ(Lijst("SELECT Omschrijving, Volgorde FROM Artikelgroepen ORDER BY Volgorde"), "A:1,D:2,B:3,C:4")
      << "the shift made room and was closed again";
  d.reject();
}

// Both groups have categories at places 1 and 2. A move that looked only at the place and not at
// the parent would therefore show up in the other group's list.
TEST_P(Artikelgroepen2Venster, SubgroupsGoLastAndMovesSwapOnlyWithinTheParent) {
  const int g = Groep("Kleding", 1);
  const int ander = Groep("Schoenen", 2);
  Categorie(g, "X", 1);
  const int y = Categorie(g, "Y", 2);
  Categorie(ander, "P", 1);
  Categorie(ander, "Q", 2);
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  GroepNodeFocussen(d.TreeView_Groepen, g, 0);
  EXPECT_TRUE(d.Action_Bestand_NieuweSubgroep->isEnabled());
  NaamGeven("Z");
  d.Action_Bestand_NieuweSubgroep->trigger();
  EXPECT_EQ(Lijst("SELECT Categorie, Volgorde FROM Categorieen WHERE Artikelgroep = ? ORDER BY Volgorde", {g}),
            "X:1,Y:2,Z:3");
  ASSERT_NE(d.TreeView_Groepen->currentItem(), nullptr);
  EXPECT_EQ(GroepNodeNiveau(d.TreeView_Groepen->currentItem()), 1) << "the new category is selected";

  // Y stands at 2 with X above it, so moving up exchanges the two places: Y gets 1, X gets 2, and
  // Z keeps 3.
  GroepNodeFocussen(d.TreeView_Groepen, y, 1);
  EXPECT_TRUE(d.Action_Bewerken_Omhoog->isEnabled());
  d.Action_Bewerken_Omhoog->trigger();
  EXPECT_EQ(Lijst("SELECT Categorie, Volgorde FROM Categorieen WHERE Artikelgroep = ? ORDER BY Volgorde", {g}),
            "Y:1,X:2,Z:3");
  EXPECT_EQ(Lijst("SELECT Categorie, Volgorde FROM Categorieen WHERE Artikelgroep = ? ORDER BY Volgorde", {ander}),
            "P:1,Q:2");
  ASSERT_NE(d.TreeView_Groepen->currentItem(), nullptr);
  EXPECT_EQ(GroepNodeNummer(d.TreeView_Groepen->currentItem()), y) << "the moved node stays selected";
  // The action's state has to follow the move itself, because no other node was selected in
  // between.
  EXPECT_FALSE(d.Action_Bewerken_Omhoog->isEnabled()) << "now the first of its group";

  // A subcategory has no level below it.
  Db().Execute("INSERT INTO Subcategorieen (Artikelgroep, Categorie, Omschrijving, Volgorde) VALUES (?, ?, 'Kort', 1)",
               {g, y});
  // The subcategory was inserted by SQL behind the window, so the tree must be filled again before
  // its node can be found.
  d.TreeVullen();
  const int sub = static_cast<int>(Waarde("SELECT MAX(Subcategorienr) FROM Subcategorieen").ToInt64());
  GroepNodeFocussen(d.TreeView_Groepen, sub, 2);
  EXPECT_FALSE(d.Action_Bestand_NieuweSubgroep->isEnabled());
  d.reject();
}

// Opening normally renumbers, but here one of the rows is in edit. The test expects one message,
// untouched places and a usable window, and then a normal renumbering once the row is let go.
TEST_P(Artikelgroepen2Venster, AGroupHeldInEditElsewhereIsNamedOnOpeningAndTheNextCommandRenumbers) {
  Groep("Kleding", 10);
  const int b = Groep("Schoenen", 20);
  // Another window of this workstation has the group in edit: renumbering
  // it behind that window would make its post find the row changed.
  TMBTable& ander = *Dm().ArtikelGroepen_Table;
  if (!ander.Active())
    ander.Open();
  ander.Refresh();
  // Edit works on the current row, so the table must stand on Schoenen first; otherwise another
  // group would be the one held.
  ASSERT_TRUE(ander.Locate("Artikelgroepnr", {b}));
  ander.Edit();
  // The message comes while the window is being shown, so its answer has to be ready before the
  // window is made.
  scope->AnswerButton(1);
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  // Stops the test when there is no message, because the next line reads the first recorded
  // dialog.
  ASSERT_EQ(scope->MessageNumbers(), QStringList{"30821"});
  EXPECT_TRUE(scope->Dialogs()[0].instruction.contains("Schoenen")) << scope->Dialogs()[0].instruction.toStdString();
  // Kleding was not held, yet it keeps place 10 too: the renumbering is done for the whole level
  // or not at all.
  EXPECT_EQ(Lijst("SELECT Omschrijving, Volgorde FROM Artikelgroepen ORDER BY Volgorde"), "Kleding:10,Schoenen:20");
  EXPECT_EQ(Wortels(d), (QStringList{"Kleding", "Schoenen"})) << "the tree shows the order as it stands";
  // Let go, the next command that renumbers does (the new group after the
  // selected first one).
  ander.Cancel();
  // Forgets the recorded 30821, so that the check for no messages below speaks of the next command
  // alone.
  scope->Clear();
  NaamGeven("Tassen");
  d.Action_Bestand_Nieuw->trigger();
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << scope->MessageNumbers().join(',').toStdString();
  EXPECT_EQ(Lijst("SELECT Omschrijving, Volgorde FROM Artikelgroepen ORDER BY Volgorde"),
            "Kleding:1,Tassen:2,Schoenen:3");
  d.reject();
}

// The row is held from a second workstation this time. The move must give up at once with a
// message instead of waiting for the lock, and must work as soon as the row is released.
TEST_P(Artikelgroepen2Venster, MovingNextToAGroupHeldAtAnotherWorkstationIsReportedAtOnceAndMovesNothing) {
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "one writer holds the whole file on this engine: the second workstation waits instead";
  const auto houder = test::WerkplekMetTabellen(admin.DataMod().EDBDatabase.Params(), admin.Folder());
  // Stops before houder is dereferenced when starting the second workstation has already recorded
  // a failure.
  ASSERT_FALSE(HasFailure());
  test::TTestWerkplek& ander = *houder;
  Db().Execute("DELETE FROM Artikelgroepen");  // the groups its opening added
  const int a = Groep("Kleding", 1);
  const int b = Groep("Schoenen", 2);
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  // Held only after the window has opened, so that it is the move that meets the lock and not the
  // renumbering on opening.
  ASSERT_EQ(ander.Opdracht("holdgroup " + QString::number(b)), "holding");
  // The group that moves is free; its neighbour is the one held. The move has to write both rows,
  // since they exchange places.
  GroepNodeFocussen(d.TreeView_Groepen, a, 0);
  ASSERT_TRUE(d.Action_Bewerken_Omlaag->isEnabled());
  scope->AnswerButton(1);
  QElapsedTimer klok;
  klok.start();
  d.Action_Bewerken_Omlaag->trigger();
  // A command that waited for the lock would take at least the timeout before failing, so a
  // shorter time shows it did not wait it out.
  EXPECT_LT(klok.elapsed(), admin.DataMod().EDBDatabase.Params().lockTimeoutMs) << "not waited for";
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"30821"});
  // Kleding could have been written but still has place 1, so the exchange was not left half done.
  EXPECT_EQ(Lijst("SELECT Omschrijving, Volgorde FROM Artikelgroepen ORDER BY Volgorde"), "Kleding:1,Schoenen:2");
  // Let go, the move goes through.
  ASSERT_EQ(ander.Opdracht("releasegroup"), "released");
  scope->Clear();
  // Kleding is still the selected node after the refusal, so the same action can be triggered
  // again without focusing anything.
  d.Action_Bewerken_Omlaag->trigger();
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << scope->MessageNumbers().join(',').toStdString();
  EXPECT_EQ(Lijst("SELECT Omschrijving, Volgorde FROM Artikelgroepen ORDER BY Volgorde"), "Schoenen:1,Kleding:2");
  d.reject();
  EXPECT_TRUE(ander.Stoppen());
}

TEST_P(Artikelgroepen2Venster, NamesOfFiftyOneCharactersAreCutToTheFieldsFiftyWithoutAnError) {
  const int g = Groep("Kleding", 1);
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  // 45 times w plus the five letters of "inter" makes exactly 50. With an X or a Y behind it the
  // name is 51 long, and the two differ only in the character that is cut off.
  const QString lang = QString(45, QLatin1Char('w')) + QStringLiteral("inter");  // 50
  NaamGeven(lang + QLatin1Char('X'));
  d.Action_Bestand_Nieuw->trigger();
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << scope->MessageNumbers().join(',').toStdString();
  // Searching for the exact 50 characters finds the row only if the name was cut to them; a longer
  // stored name would give 0.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelgroepen WHERE Omschrijving = ?", {lang}).ToInt64(), 1);
  // Another of the same first fifty is the same name: the level's key
  // refuses it (30729), nothing stored.
  NaamGeven(lang + QLatin1Char('Y'));
  scope->AnswerButton(1);
  d.Action_Bestand_Nieuw->trigger();
  EXPECT_TRUE(scope->MessageNumbers().contains("30729")) << scope->MessageNumbers().join(',').toStdString();
  // Two groups: Kleding and the first long name.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelgroepen").ToInt64(), 2);

  // A category and a subcategory the same; the level's own name field
  // takes no more either.
  scope->Clear();
  // Back to Kleding, because a new group becomes the selected one and the category has to go under
  // g.
  GroepNodeFocussen(d.TreeView_Groepen, g, 0);
  NaamGeven(lang + QLatin1Char('X'));
  d.Action_Bestand_NieuweSubgroep->trigger();
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << scope->MessageNumbers().join(',').toStdString();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Categorieen WHERE Categorie = ?", {lang}).ToInt64(), 1);
  ASSERT_NE(d.TreeView_Groepen->currentItem(), nullptr);
  // The next subgroup command works from the selected node. It makes a subcategory only if the new
  // category is selected, so the test stops here if it is not.
  ASSERT_EQ(GroepNodeNiveau(d.TreeView_Groepen->currentItem()), 1);
  NaamGeven(lang + QLatin1Char('X'));
  d.Action_Bestand_NieuweSubgroep->trigger();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Subcategorieen WHERE Omschrijving = ?", {lang}).ToInt64(), 1);
  QLineEdit* naam = d.Paginas[gnSubcategorie].Omschrijving;
  // Puts the cursor at the end without selecting anything, so that insert would have to add to the
  // full name instead of replacing a selection.
  naam->end(false);
  naam->insert(QStringLiteral("extra"));
  EXPECT_EQ(naam->text(), lang);
  d.reject();
}

// The picture has 900 million pixels, about 3.6 GB at four bytes each, while its file is small.
// Only its dimensions can tell that it is too large, so the size of the file is no guide.
TEST_P(Artikelgroepen2Venster, APictureOfThirtyThousandPixelsSquareIsRefusedByItsSizeAndTheOldOneStays) {
  const int g = Groep("Kleding", 1);
  QTemporaryDir bron;
  const QString reus = bron.filePath("reus.png");
  ReuzePngSchrijven(reus, 30000, 30000);
  const QString map = GeefMapPicturesGroups();
  QDir().mkpath(map);
  QImage oud(40, 20, QImage::Format_RGB32);
  oud.fill(Qt::red);
  // Written under the name that the same level, flag and group number give. This is therefore the
  // picture that the choice below would replace if it were accepted.
  const QString oudPad = QDir(map).filePath(AfbeeldingsNaam(gnGroep, true, g) + ".png");
  ASSERT_TRUE(oud.save(oudPad, "PNG"));
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  GroepNodeFocussen(d.TreeView_Groepen, g, 0);
  // The answers are given in the order they are needed: first the file that is picked, then the
  // button of the refusal.
  scope->AnswerFileDialog({reus});
  scope->AnswerButton(1);
  d.AfbeeldingKiezen(true);
  // Refused by the size the file declares, before any decoding: the
  // damaged-picture message would mean it was read.
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31585"});
  // 40 x 20 is not square and so cannot be confused with a reduced form of the square new picture.
  EXPECT_EQ(QImage(oudPad).size(), QSize(40, 20)) << "the stored picture kept";
  EXPECT_EQ(AfbeeldingZoeken(map, AfbeeldingsNaam(gnGroep, true, g)), oudPad);
  d.reject();
}

// Goes from group to category twice. The first time both levels have the chosen page; the second
// time the category lacks it and falls back to its media page with the description in front.
TEST_P(Artikelgroepen2Venster, TheShownPageIsKeptAcrossLevelsWhereTheLevelHasIt) {
  const int g = Groep("Kleding", 1);
  const int c = Categorie(g, "Jassen", 1);
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  GroepNodeFocussen(d.TreeView_Groepen, g, 0);
  rNiveauPagina& groep = d.Paginas[gnGroep];
  rNiveauPagina& cat = d.Paginas[gnCategorie];
  groep.Tabs->setCurrentWidget(groep.TabDivers);
  GroepNodeFocussen(d.TreeView_Groepen, c, 1);
  EXPECT_EQ(cat.Tabs->currentWidget(), cat.TabDivers);
  GroepNodeFocussen(d.TreeView_Groepen, g, 0);
  groep.Tabs->setCurrentWidget(groep.TabKortingen);
  GroepNodeFocussen(d.TreeView_Groepen, c, 1);
  EXPECT_EQ(cat.Tabs->currentWidget(), cat.TabMedia) << "a category has no discount page";
  EXPECT_EQ(cat.Media->currentWidget(), cat.MediaBeschrijving);

  // The tree follows the typed name.
  cat.Omschrijving->setText(QStringLiteral("Winterjassen"));
  // Qt sends textEdited only when a user types, not on setText, so the test sends it itself to set
  // off what typing would.
  emit cat.Omschrijving->textEdited(QStringLiteral("Winterjassen"));
  EXPECT_EQ(d.TreeView_Groepen->currentItem()->text(0), "Winterjassen");
  d.reject();
  // Read after reject, because closing the window is what stores the typed name.
  EXPECT_EQ(Waarde("SELECT Categorie FROM Categorieen WHERE Categorienr = ?", {c}).ToText(), "Winterjassen")
      << "stored on closing";
}

// The list is filled from the taxonomy file of the base language, here nl-NL because NL is marked
// as base. A value that is not in that file must stay as it is.
TEST_P(Artikelgroepen2Venster, TheFeedCategoryOffersTheBaseLanguagesTaxonomyAndKeepsFreeText) {
  Db().Execute("DELETE FROM Talen");
  Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES ('NL', TRUE, TRUE)");
  if (Dm().Talen_Table->Active())
    Dm().Talen_Table->Refresh();
  QDir().mkpath(GeefGoogleTaxonomieMap());
  QFile f(QDir(GeefGoogleTaxonomieMap()).filePath("taxonomy.nl-NL.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("Kleding en accessoires\nKleding en accessoires > Jassen\n");
  // Closed now so that the lines are on disk before the window reads the file.
  f.close();
  const int g = Groep("Kleding", 1);
  // Set before the window opens and not equal to either line of the file. A count of 2 below
  // therefore also shows that this text was not added to the list.
  Db().Execute("UPDATE Artikelgroepen SET google_productcategorie = 'Eigen categorie' WHERE Artikelgroepnr = ?", {g});
  if (Dm().ArtikelGroepen_Table->Active())
    Dm().ArtikelGroepen_Table->Refresh();
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  GroepNodeFocussen(d.TreeView_Groepen, g, 0);
  QComboBox* google = d.Paginas[gnGroep].Google;
  EXPECT_EQ(google->count(), 2);
  EXPECT_EQ(google->itemText(1), "Kleding en accessoires > Jassen");
  EXPECT_EQ(google->currentText(), "Eigen categorie") << "free text is kept";
  d.reject();
  // The taxonomy file is taken away again, so that a later test does not find these two lines.
  QFile::remove(f.fileName());
}

// Only the picture of the row the tables stand on is at stake, so both the group and the category
// are located before the window is made.
TEST_P(Artikelgroepen2Venster, ADamagedPictureOfTheCurrentCategoryIsClearedOnOpening) {
  const int g = Groep("Kleding", 1);
  const int c = Categorie(g, "Jassen", 1);
  // Plain text in the picture field, which no image format can read.
  Db().Execute("UPDATE Categorieen SET Graphic = ? WHERE Categorienr = ?", {TDbValue(QByteArray("geen beeld")), c});
  TMBTable& groepen = *Dm().ArtikelGroepen_Table;
  TMBTable& cats = *Dm().Categorieen_Table;
  if (!groepen.Active())
    groepen.Open();
  groepen.Refresh();
  ASSERT_TRUE(groepen.Locate("Artikelgroepnr", {g}));
  if (!cats.Active())
    cats.Open();
  cats.Refresh();
  ASSERT_TRUE(cats.Locate("Categorienr", {c}));
  class TArtikelgroepen2Dialoog d;
  // The window has only been constructed, never shown, so the clearing happens in its constructor.
  // The check goes by SQL and thus sees what is stored.
  EXPECT_TRUE(Waarde("SELECT Graphic FROM Categorieen WHERE Categorienr = ?", {c}).IsNull());
  d.reject();
}

// NL is the base language and EN the other one. Opening the language page must create the missing
// row, and text typed there must end up in that row.
TEST_P(Artikelgroepen2Venster, TheLanguagePageMakesTheRowOfTheChosenLanguage) {
  Db().Execute("DELETE FROM Talen");
  Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES ('NL', TRUE, TRUE)");
  Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES ('EN', TRUE, FALSE)");
  if (Dm().Talen_Table->Active())
    Dm().Talen_Table->Refresh();
  // Emptied first, so that the one row counted below can only come from this window.
  Db().Execute("DELETE FROM ArtikelgroepenTalen");
  const int g = Groep("Kleding", 1);
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  GroepNodeFocussen(d.TreeView_Groepen, g, 0);
  rNiveauPagina& p = d.Paginas[gnGroep];
  // Bringing this page to the front is the step that makes the row; nothing has been typed yet
  // when it is counted.
  p.Tabs->setCurrentWidget(p.TabTalen);
  ASSERT_GT(p.TaalLijst->count(), 0);
  EXPECT_TRUE(p.TaalGroep->isVisibleTo(&d));
  // The page stays in the tab widget and only its tab is hidden, so it is looked up by index and
  // asked whether the tab is visible.
  EXPECT_FALSE(p.TaalTabs->isTabVisible(p.TaalTabs->indexOf(p.TaalFeeds))) << "the languages' feed page is hidden";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM ArtikelgroepenTalen WHERE Artikelgroepnr = ?", {g}).ToInt64(), 1)
      << "the first language's row made at once";
  p.TaalOmschrijving->setText(QStringLiteral("Clothing"));
  emit p.TaalOmschrijving->textEdited(QStringLiteral("Clothing"));
  d.reject();
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM ArtikelgroepenTalen WHERE Artikelgroepnr = ?", {g}).ToText(), "Clothing");
}

// The user confirms the deletion and is then refused, because a category still refers to the
// group. Both rows must survive.
TEST_P(Artikelgroepen2Venster, AGroupWithACategoryIsNotDeleted) {
  const int g = Groep("Kleding", 1);
  Categorie(g, "Jassen", 1);
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  GroepNodeFocussen(d.TreeView_Groepen, g, 0);
  // Answers the confirmation first. The button queued after it is for the refusal that follows, so
  // the two lines must stay in this order.
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AnswerButton(1);  // "still in use: cannot be deleted"
  d.Action_Bestand_Verwijderen->trigger();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelgroepen WHERE Artikelgroepnr = ?", {g}).ToInt64(), 1);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Categorieen").ToInt64(), 1);
  EXPECT_FALSE(scope->Dialogs().isEmpty()) << "the refusal is said";
  d.reject();
}

// On a shop's tab the tree is used to mark groups instead of editing them. The marks are stored
// when the user leaves that tab and also when the window closes.
TEST_P(Artikelgroepen2Venster, AShopsTabMarksItsGroupsAndStoresThemInTreeOrder) {
  SetEOrders_MultiShop_On(true);
  Db().Execute("DELETE FROM Catduplicates");
  Db().Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1001, 'Noord')");
  if (Dm().Catduplicates_Table->Active())
    Dm().Catduplicates_Table->Refresh();
  // Made only when the program has no shop owner yet. It is declared before the window, so it is
  // destroyed after it and the window can use it throughout.
  std::unique_ptr<TMultiShopEigenaar> winkels;
  if (MultiShop == nullptr)
    winkels = std::make_unique<TMultiShopEigenaar>();
  // Eerste gets place 2 and Tweede place 1, so the tree shows them the other way round from the
  // order in which they are clicked. That tells tree order and click order apart in the stored
  // text.
  const int eerste = Groep("Eerste", 2);
  const int tweede = Groep("Tweede", 1);
  Groep("Derde", 3);
  SetEOrders_SelectedGroups(QString(), QStringLiteral("1001"));
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  ASSERT_TRUE(d.TabControl_Shops->isVisible()) << "several shops: a tab per shop";
  ASSERT_EQ(d.TabControl_Shops->count(), 2);
  d.TabControl_Shops->setCurrentIndex(1);
  EXPECT_TRUE(d.WinkelTab());
  EXPECT_FALSE(d.Action_Bestand_Nieuw->isEnabled()) << "no new groups while choosing a shop's";
  EXPECT_FALSE(d.PageControl->isVisibleTo(&d)) << "the level pages are hidden";
  // The user clicks the first and the second group (in that order).
  for (const int g : {eerste, tweede}) {
    GroepNodeFocussen(d.TreeView_Groepen, g, 0);
    // Focusing a node does not mark it, so the click is sent as a signal of its own.
    emit d.TreeView_Groepen->itemClicked(d.TreeView_Groepen->currentItem(), 0);
  }
  EXPECT_TRUE(d.MultiShop_GroepSelectieChanged);
  d.TabControl_Shops->setCurrentIndex(0);
  // Clicked as Eerste, Tweede but stored as Tweede, Eerste, the order of their places.
  EXPECT_EQ(GetEOrders_SelectedGroups(QStringLiteral("1001")), QStringLiteral("%1,%2").arg(tweede).arg(eerste))
      << "stored in tree order when the tab changes";
  EXPECT_FALSE(d.MultiShop_GroepSelectieChanged);
  EXPECT_TRUE(d.PageControl->isVisibleTo(&d));
  // Back in the shop's tab the two are marked again; a click takes one off.
  d.TabControl_Shops->setCurrentIndex(1);
  // Focused again after the change of tab; the mark found here has been read back from the stored
  // selection.
  GroepNodeFocussen(d.TreeView_Groepen, eerste, 0);
  EXPECT_TRUE(GroepNodeGemarkeerd(d.TreeView_Groepen->currentItem()));
  emit d.TreeView_Groepen->itemClicked(d.TreeView_Groepen->currentItem(), 0);
  d.reject();
  // The second click on Eerste took its mark off, so only Tweede is left. No tab was changed this
  // time: closing alone stored it.
  EXPECT_EQ(GetEOrders_SelectedGroups(QStringLiteral("1001")), QString::number(tweede)) << "stored on closing";
  // Switched off again so that later tests start with a single shop, as the first test of this
  // suite expects.
  SetEOrders_MultiShop_On(false);
}

INSTANTIATE_TEST_SUITE_P(Engines, Artikelgroepen2Venster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- the picture libraries ----------------------------------------------

class AfbeeldingbibliotheekVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
    VerwijderUitDB_OrdDialoogMaken();
    // Rows that refer to a library or a picture go first, and the libraries themselves last.
    for (const char* t : {"afbbibliobeeldentalen", "afbbibliobeelden", "artikelafbbiblio", "afbbiblio"})
      Db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    for (TDataSet* t :
         {static_cast<TDataSet*>(Dm().afbbiblio_Table), static_cast<TDataSet*>(Dm().afbbibliobeelden_Table)})
      if (t->Active())
        t->Refresh();
  }
  // A library with one picture row whose file (20 x 20, yellow) is stored
  // in that format under that extension: the picture's number.
  int BiebBeeld(const char* formaat, const char* extensie) {
    // The format and the extension are separate parameters, so a test can choose an extension such
    // as .jpeg that the picture must be found under.
    Db().Execute("INSERT INTO afbbiblio (omschrijving) VALUES ('Motieven')");
    const int bieb = static_cast<int>(Waarde("SELECT MAX(nummer) FROM afbbiblio").ToInt64());
    Db().Execute("INSERT INTO afbbibliobeelden (biebnr, volgorde, omschrijving) VALUES (?, 1, 'Ster')", {bieb});
    const int nummer = static_cast<int>(Waarde("SELECT MAX(nummer) FROM afbbibliobeelden").ToInt64());
    const QString map = GeefMapPicturesPicturebiblio();
    QDir().mkpath(map);
    QImage beeld(20, 20, QImage::Format_RGB32);
    beeld.fill(Qt::yellow);
    // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and cannot
    // be used in a function that returns an int.
    EXPECT_TRUE(beeld.save(QDir(map).filePath(QString::number(nummer) + QLatin1String(extensie)), formaat));
    return nummer;
  }
  test::TScriptedPresenterScope scope;
};

// Asks the identify program of ImageMagick for size and format, as in "150x75 PNG". It reads the
// format from the contents, so a wrong extension would show. If the program is missing or does not
// finish in time the result does not match and the test fails.
QString Maat(const QString& pad) {
  QProcess p;
  p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%wx%h %m"), pad});
  p.waitForFinished(20000);
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Follows one picture through its life: library, picture row, chosen file, removal. The file is
// named after the row's number, so a new picture must also clear away files of that number with
// another extension.
TEST_P(AfbeeldingbibliotheekVenster, APictureIsStoredUnderItsNumberScaledAndOlderFilesGo) {
  class TAfbeeldingbiblithekenDialoog d;
  d.show();
  EXPECT_FALSE(d.GroupBox_Afbeeldingen->isEnabled()) << "no library, no pictures";
  d.actNieuw->trigger();
  ASSERT_EQ(Waarde("SELECT COUNT(*) FROM afbbiblio").ToInt64(), 1) << "stored at once";
  EXPECT_TRUE(d.GroupBox_Afbeeldingen->isEnabled());
  EXPECT_FALSE(d.PageControl->isVisibleTo(&d)) << "a library without pictures hides the picture pages";
  d.BeeldNieuw();
  ASSERT_EQ(Waarde("SELECT COUNT(*) FROM afbbibliobeelden").ToInt64(), 1);
  EXPECT_TRUE(d.PageControl->isVisibleTo(&d));
  const int nummer = static_cast<int>(Waarde("SELECT nummer FROM afbbibliobeelden").ToInt64());

  const QString map = GeefMapPicturesPicturebiblio();
  QDir().mkpath(map);
  // These only have to exist under the picture's number; their contents are never shown. One left
  // behind could later be taken for the current picture.
  for (const char* ext : {".jpg", ".jpeg", ".gif", ".ico", ".svg"}) {
    QFile oud(QDir(map).filePath(QString::number(nummer) + QLatin1String(ext)));
    ASSERT_TRUE(oud.open(QIODevice::WriteOnly));
    oud.write("oud");
  }
  QTemporaryDir bron;
  // 600 x 300 is brought back to a width of 150, a quarter, so the height becomes 300 / 4 = 75 and
  // the proportions are kept.
  QImage beeld(600, 300, QImage::Format_RGB32);
  beeld.fill(Qt::blue);
  // The extension is in capitals on purpose: the file must be accepted all the same and is stored
  // with a small .png.
  ASSERT_TRUE(beeld.save(bron.filePath("motief.PNG"), "PNG"));
  scope->AnswerFileDialog({bron.filePath("motief.PNG")});
  d.AfbeeldingNieuw();
  const QString nieuw = QDir(map).filePath(QString::number(nummer) + ".png");
  EXPECT_EQ(Maat(nieuw), "150x75 PNG") << "scaled to the library size (150 by default)";
  for (const char* ext : {".jpg", ".jpeg", ".gif", ".ico", ".svg"})
    EXPECT_FALSE(QFile::exists(QDir(map).filePath(QString::number(nummer) + QLatin1String(ext)))) << ext;
  EXPECT_EQ(d.AfbeeldingsBestand(), nieuw);
  EXPECT_FALSE(d.Image_Afbeelding->pixmap().isNull()) << "shown";

  d.AfbeeldingVerwijderen();
  EXPECT_FALSE(QFile::exists(nieuw));
  EXPECT_TRUE(d.Image_Afbeelding->pixmap().isNull());
  d.reject();
}

// The same refusal as in the groups editor, here in the library window, which must also keep
// showing the old picture.
TEST_P(AfbeeldingbibliotheekVenster, APictureOfThirtyThousandPixelsSquareIsRefusedByItsSizeAndTheOldOneStays) {
  const int nummer = BiebBeeld("PNG", ".png");
  const QString oudPad = QDir(GeefMapPicturesPicturebiblio()).filePath(QString::number(nummer) + ".png");
  QTemporaryDir bron;
  const QString reus = bron.filePath("reus.png");
  ReuzePngSchrijven(reus, 30000, 30000);
  class TAfbeeldingbiblithekenDialoog d;
  d.show();
  QApplication::processEvents();
  // Only the file name is compared, so a different spelling of the folder's path does not matter.
  const QString oudNaam = QString::number(nummer) + ".png";
  ASSERT_EQ(QFileInfo(d.AfbeeldingsBestand()).fileName(), oudNaam);
  scope->AnswerFileDialog({reus});
  scope->AnswerButton(1);
  d.AfbeeldingNieuw();
  EXPECT_EQ(scope->MessageNumbers(), QStringList{"31585"}) << "refused by its declared size, not read";
  EXPECT_EQ(QImage(oudPad).size(), QSize(20, 20)) << "the stored picture kept";
  EXPECT_EQ(QFileInfo(d.AfbeeldingsBestand()).fileName(), oudNaam);
  EXPECT_FALSE(d.Image_Afbeelding->pixmap().isNull()) << "and still shown";
  d.reject();
}

// The file ends in .jpeg and not .jpg, so the window has to look for that longer extension as
// well.
TEST_P(AfbeeldingbibliotheekVenster, APictureStoredAsJpegIsShown) {
  const int nummer = BiebBeeld("JPEG", ".jpeg");
  class TAfbeeldingbiblithekenDialoog d;
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(QFileInfo(d.AfbeeldingsBestand()).fileName(), QString::number(nummer) + ".jpeg");
  EXPECT_FALSE(d.Image_Afbeelding->pixmap().isNull());
  d.reject();
}

// The caller puts the table in insert state and the window finishes it: cancelling must undo the
// new row, accepting must post it with the chosen library.
TEST_P(AfbeeldingbibliotheekVenster, ACancelledLibraryChoiceLeavesNoRowAndAnAcceptedOneIsStored) {
  const int artikel = NieuwArtikel(QStringLiteral("Mok"));
  Db().Execute("INSERT INTO afbbiblio (omschrijving) VALUES ('Motieven')");
  const int bieb = static_cast<int>(Waarde("SELECT MAX(nummer) FROM afbbiblio").ToInt64());
  Dm().Artikels_Table->Refresh();
  // The new row gets its article from the one that is selected, as the last check shows, so this
  // must be done before Append.
  ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
  TMBTable& keuzes = *Dm().artikelafbbiblio_Table;
  if (!keuzes.Active())
    keuzes.Open();
  keuzes.Append();
  scope->AnswerForm(kMrCancel);
  EXPECT_EQ(TOptieAfbeeldingenToevoegenDialoog(), kMrCancel);
  // No row in the database is not enough. A table left in insert state could still post the
  // cancelled row later.
  EXPECT_NE(keuzes.State(), dsInsert);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artikelafbbiblio").ToInt64(), 0);

  // A new Append is needed, because cancelling ended the first insert.
  keuzes.Append();
  scope->AnswerForm(kMrOk, [bieb](QDialog& d) {
    // The word class is required: a function of the same name, called in this test, hides the
    // type.
    auto& venster = static_cast<class TOptieAfbeeldingenToevoegenDialoog&>(d);
    venster.Edit_Omschrijving->setText(QStringLiteral("Kies een motief"));
    emit venster.Edit_Omschrijving->textEdited(QStringLiteral("Kies een motief"));
    const int i = venster.Combo_Bibliotheek->findText(QStringLiteral("Motieven"));
    ASSERT_GE(i, 0);
    venster.Combo_Bibliotheek->setCurrentIndex(i);
    // setCurrentIndex does not send activated, which Qt keeps for a choice by the user, so it is
    // sent by hand.
    emit venster.Combo_Bibliotheek->activated(i);
    venster.btnAccepteren->click();
    (void)bieb;
  });
  EXPECT_EQ(TOptieAfbeeldingenToevoegenDialoog(), kMrOk);
  EXPECT_EQ(Waarde("SELECT biebnr FROM artikelafbbiblio WHERE artikelnr = ?", {artikel}).ToInt64(), bieb);
}

INSTANTIATE_TEST_SUITE_P(Engines, AfbeeldingbibliotheekVenster, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace

// --- the editor on a tree of real size ------------------------------------

namespace {

test::rBenchGrootte GroteBoom() {
  test::rBenchGrootte g{2000, 20, 200};
  // Read as groups, categories per group and subcategories per category: 300 x 20 x 10 = 60000
  // subcategories, the count the test checks first.
  g.groupTree = "300,20,10";
  return g;
}

// Builds its administration from GroteBoom instead of inserting rows one at a time, so that
// opening and inserting are tried on a large tree.
class Artikelgroepen2EchteGrootte : public test::TBenchAdministratieTest {
 protected:
  Artikelgroepen2EchteGrootte() : TBenchAdministratieTest(GroteBoom()) {}
  void SetUp() override {
    test::TBenchAdministratieTest::SetUp();
    FormRunnerWaits() = {1, 1};
  }
  qint64 Getal(const QString& sql, const QList<TDbValue>& p = {}) { return Db().Execute(sql, p).Scalar().ToInt64(); }
};

TEST_P(Artikelgroepen2EchteGrootte, OpensOnThreeHundredGroupsRenumberedAndInsertsInPlace) {
  // The administration is held through a pointer, so the test stops here if it could not be made.
  ASSERT_NE(admin, nullptr);
  ASSERT_EQ(Getal("SELECT COUNT(*) FROM Subcategorieen"), 60000);
  class TArtikelgroepen2Dialoog d;
  d.show();
  QApplication::processEvents();
  // Every level numbered 1..n under its parent (the generator adds a group
  // of its own to the 300).
  const qint64 groepen = Getal("SELECT COUNT(*) FROM Artikelgroepen");
  ASSERT_GE(groepen, 300);
  // Lowest 1, highest n and n different values in n rows leave only one possibility: 1 to n
  // without gaps or doubles.
  EXPECT_EQ(Getal("SELECT MIN(Volgorde) FROM Artikelgroepen"), 1);
  EXPECT_EQ(Getal("SELECT MAX(Volgorde) FROM Artikelgroepen"), groepen);
  EXPECT_EQ(Getal("SELECT COUNT(DISTINCT Volgorde) FROM Artikelgroepen"), groepen);
  const qint64 categorieen = Getal("SELECT COUNT(*) FROM Categorieen");
  // Counts the different pairs of group and place. If it equals the number of categories, no pair
  // occurs twice.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM (SELECT Artikelgroep, Volgorde FROM Categorieen GROUP BY Artikelgroep, "
                  "Volgorde) x"),
            categorieen)
      << "no two categories of a group share a place";
  // Looks for places outside 1 to the number of categories in the same group. Together with the
  // absence of doubles, finding none means each group is numbered without gaps.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Categorieen c WHERE Volgorde < 1 OR Volgorde > "
                  "(SELECT COUNT(*) FROM Categorieen d WHERE d.Artikelgroep = c.Artikelgroep)"),
            0);
  // Each category has at most ten subcategories in this tree, so all places must lie within 1 to
  // 10. This checks the range only, not doubles.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Subcategorieen WHERE Volgorde BETWEEN 1 AND 10"),
            Getal("SELECT COUNT(*) FROM Subcategorieen"));
  ASSERT_EQ(d.TreeView_Groepen->topLevelItemCount(), groepen);
  // Indexes count from 0 and places from 1, so index 149 is the group at place 150.
  QTreeWidgetItem* midden = d.TreeView_Groepen->topLevelItem(149);
  ASSERT_EQ(midden->childCount(), 20);
  EXPECT_EQ(midden->child(0)->childCount(), 10);

  // A new group after the 150th: it is the 151st, the rest one place on.
  const int na = GroepNodeNummer(midden);
  // Taken before the insert, while index 150 is still the old neighbour; afterwards the new group
  // stands there. Its number lets the test follow that neighbour from place 151 to 152.
  const int volgende = GroepNodeNummer(d.TreeView_Groepen->topLevelItem(150));
  GroepNodeFocussen(d.TreeView_Groepen, na, 0);
  scope->AnswerForm(kMrOk, [](QDialog& venster) {
    auto& naam = static_cast<TNieuwArtikelgroepDialoog&>(venster);
    naam.Edit_Omschrijving->setText(QStringLiteral("Nieuwe groep"));
    naam.Button_AccepterenClick();
  });
  d.Action_Bestand_Nieuw->trigger();
  EXPECT_EQ(Getal("SELECT Volgorde FROM Artikelgroepen WHERE Omschrijving = 'Nieuwe groep'"), 151);
  EXPECT_EQ(Getal("SELECT Volgorde FROM Artikelgroepen WHERE Artikelgroepnr = ?", {volgende}), 152);
  // One more different place than before, for one more group: moving the rest on made no doubles.
  EXPECT_EQ(Getal("SELECT COUNT(DISTINCT Volgorde) FROM Artikelgroepen"), groepen + 1);
  ASSERT_EQ(d.TreeView_Groepen->topLevelItemCount(), groepen + 1);
  // The tree has the new group at index 150, matching its stored place 151, so it was put in
  // position and not added at the end.
  EXPECT_EQ(d.TreeView_Groepen->topLevelItem(150)->text(0), "Nieuwe groep");
  d.reject();
}

INSTANTIATE_TEST_SUITE_P(Engines, Artikelgroepen2EchteGrootte, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace
