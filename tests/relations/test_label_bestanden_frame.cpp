// The label-layout panel the label windows share: the kind's folder listed
// (folders, then files of exactly ".lbl"), the kind switched by a window
// whose caller chooses it, what the window hears of the choice, and the
// buttons beside or under the list.
#include "data/administrations/U_Mappen.h"
#include "relations/Frame_LabelBestanden.h"
#include "relations/U_DataMod_Print.h"
#include "support/U_TestBomen.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

using test::BoomKiezen;
using test::BoomTeksten;

class LabelBestandenFrame : public test::TDataModTest {};

TEST_P(LabelBestandenFrame, ListsTheKindsFolderAndTellsTheChoice) {
  // Makes the kind's own folder along with the subfolder, so the files below can be written to
  // both.
  QDir().mkpath(GeefMapLabelsCustomers() + QStringLiteral("/winkel"));
  // Only adres.lbl and winkel/schap.lbl may be listed: Adres.LBL differs in the case of its
  // extension and oud.lbl.bak ends in something else. The first two names are separate files only
  // where the file system tells case apart.
  for (const char* naam : {"adres.lbl", "Adres.LBL", "winkel/schap.lbl", "oud.lbl.bak"})
    test::WriteFile(GeefMapLabelsCustomers() + QLatin1Char('/') + QLatin1String(naam), QByteArrayLiteral("{}"));
  test::WriteFile(GeefMapLabelsEmployees() + QStringLiteral("/pas.lbl"), QByteArrayLiteral("{}"));

  QWidget venster;
  // Declared after its parent, the frame is destroyed first and so is gone from the parent's
  // children before the parent deletes those.
  TLabelBestandenFrame frame(tlCustomers, tItemsToDelete::LabelKlant, Qt::Horizontal, &venster);
  QList<bool> gehoord;
  // Connected before the first read, so that the notification from that read is heard as well.
  QObject::connect(&frame, &TLabelBestandenFrame::KeuzeGewijzigd, [&](bool gekozen) { gehoord << gekozen; });
  frame.LabelsLezen();
  // The tree is compared as one flat list in which a folder is followed at once by its own files,
  // hence schap.lbl before adres.lbl.
  EXPECT_EQ(BoomTeksten(frame.ShellListView_Labels), (QStringList{"winkel", "schap.lbl", "adres.lbl"}));
  // The whole list is compared, so reading must report exactly once, and report that nothing is
  // chosen.
  EXPECT_EQ(gehoord, QList<bool>{false});
  EXPECT_FALSE(frame.Button_Openen->isEnabled());
  EXPECT_FALSE(frame.Button_Verwijderen->isEnabled());
  EXPECT_TRUE(frame.Button_Nieuw->isEnabled());

  ASSERT_TRUE(BoomKiezen(frame.ShellListView_Labels, QStringLiteral("schap.lbl")));
  // The path includes the subfolder, although the tree shows just the file name.
  EXPECT_EQ(frame.GekozenBestand(), GeefMapLabelsCustomers() + QStringLiteral("/winkel/schap.lbl"));
  EXPECT_TRUE(gehoord.last());
  EXPECT_TRUE(frame.Button_Openen->isEnabled());
  EXPECT_TRUE(frame.Button_Verwijderen->isEnabled());
  ASSERT_TRUE(BoomKiezen(frame.ShellListView_Labels, QStringLiteral("winkel")));
  EXPECT_FALSE(gehoord.last()) << "a folder is no layout";
  EXPECT_TRUE(frame.GekozenBestand().isEmpty());

  // The kind switched: the other folder, the choice gone.
  ASSERT_TRUE(BoomKiezen(frame.ShellListView_Labels, QStringLiteral("adres.lbl")));
  // The list is read again after the assignment. A file was chosen just before, so the last thing
  // heard was true and the false expected below has to come from this switch.
  frame.Soort = tlEmployees;
  frame.LabelsLezen();
  EXPECT_EQ(frame.LabelMap(), GeefMapLabelsEmployees());
  EXPECT_EQ(BoomTeksten(frame.ShellListView_Labels), QStringList{"pas.lbl"});
  EXPECT_FALSE(gehoord.last());
  EXPECT_FALSE(frame.Button_Verwijderen->isEnabled());
}

TEST_P(LabelBestandenFrame, TheButtonsUnderOrBesideTheList) {
  QWidget venster;
  // Both frames are children of the window, which deletes them.
  auto* onder = new TLabelBestandenFrame(tlArtikelen, tItemsToDelete::LabelKlant, Qt::Horizontal, &venster);
  // The last argument gives the delete button another object name; the frame above leaves it out
  // and keeps Button_Verwijderen.
  auto* naast =
      new TLabelBestandenFrame(tlDymo, tItemsToDelete::LabelDymo, Qt::Vertical, &venster, "Button_LabelVerwijderen");
  for (TLabelBestandenFrame* f : {onder, naast}) {
    f->resize(400, 300);
    f->show();
  }
  QApplication::processEvents();
  const QRect lijst = onder->ShellListView_Labels->geometry();
  // QRect's bottom and right are the last pixel inside: a list from 0 with height 200 has bottom
  // 199, and a button right under it starts at 200.
  EXPECT_GE(onder->Button_Nieuw->geometry().top(), lijst.bottom());
  EXPECT_LT(onder->Button_Nieuw->geometry().left(), onder->Button_Verwijderen->geometry().left());
  EXPECT_GE(naast->Button_Nieuw->geometry().left(), naast->ShellListView_Labels->geometry().right());
  EXPECT_LT(naast->Button_Nieuw->geometry().top(), naast->Button_Verwijderen->geometry().top());
  EXPECT_EQ(onder->Button_Verwijderen->objectName(), QStringLiteral("Button_Verwijderen"));
  EXPECT_EQ(naast->Button_Verwijderen->objectName(), QStringLiteral("Button_LabelVerwijderen"));
  // The buttons never take Enter from the window's default button.
  for (QPushButton* b : {naast->Button_Nieuw, naast->Button_Openen, naast->Button_Verwijderen})
    EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, LabelBestandenFrame, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
}  // namespace brevanto
