// The company library on a real folder: files copied in under their own
// name (replacing, and keeping the old file when a copy fails), folders made
// only with a plain name, deleted files in the test's own trash, nothing done
// outside the library (also not through a link out of it), and the window in
// choose mode handing back the chosen file.
#include "data/administrations/U_Mappen.h"
#include "foundation/U_MessageDialog.h"
#include "relations/D_Bedrijfsbibliotheek.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Makes the parent folders first, so a test can name a path several levels deep. WriteOnly
// truncates, so writing a path again replaces its content. The ASSERT ends only this helper: the
// calling test goes on, with the failure recorded.
void Schrijven(const QString& pad, const QByteArray& inhoud) {
  QDir().mkpath(QFileInfo(pad).absolutePath());
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pad.toStdString();
  f.write(inhoud);
}

// A file that cannot be opened reads as "<missing>", so a lost file and an empty one give
// different results in a comparison.
QByteArray Lezen(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The length limit is tested from both sides: 255 characters pass and 300 do not. The other
// refusals are an empty name, names starting with a dot or a space, both kinds of slash and a line
// break.
TEST(BedrijfsbibliotheekRegels, OnlyAPlainNameIsAFolderOrFileName) {
  struct rGeval {
    QString naam;
    bool toegestaan;
  } const gevallen[] = {
      {QStringLiteral("Prijslijsten"), true},
      {QStringLiteral("voorwaarden 2027.pdf"), true},
      {QString(), false},
      {QStringLiteral("."), false},
      {QStringLiteral(".."), false},
      {QStringLiteral(".verborgen"), false},
      {QStringLiteral("a/b"), false},
      {QStringLiteral("a\\b"), false},
      {QStringLiteral("regel\nbreuk"), false},
      {QStringLiteral(" spatie"), false},
      {QString(300, QLatin1Char('m')), false},
      {QString(255, QLatin1Char('m')), true},
  };
  // EXPECT lets the loop run on after a failure, so one run reports every wrong case by its name.
  for (const rGeval& g : gevallen)
    EXPECT_EQ(BibliotheekNaamToegestaan(g.naam), g.toegestaan) << g.naam.toStdString();
}

// The steps share one library folder and build on each other: the file copied in the first step is
// the "old file" that the failing copy must leave alone.
TEST(BedrijfsbibliotheekRegels, CopiesReplaceKeepTheOldFileOnFailureAndStayInside) {
  QTemporaryDir werk;
  const QString bieb = werk.filePath(QStringLiteral("library"));
  const QString buiten = werk.filePath(QStringLiteral("buiten"));
  QDir().mkpath(bieb + QStringLiteral("/Prijzen"));
  QDir().mkpath(buiten);
  // Source and target have the same name but different content, so reading the target afterwards
  // shows which of the two survived.
  Schrijven(werk.filePath(QStringLiteral("bron/lijst.txt")), "nieuw");
  Schrijven(bieb + QStringLiteral("/Prijzen/lijst.txt"), "oud");
  QString fout;
  // On success the result is the full path of the copy, on failure an empty string; the reason is
  // asked for through fout.
  EXPECT_EQ(BibliotheekBestandKopieren(bieb, werk.filePath(QStringLiteral("bron/lijst.txt")),
                                       bieb + QStringLiteral("/Prijzen"), fout),
            bieb + QStringLiteral("/Prijzen/lijst.txt"))
      << fout.toStdString();
  EXPECT_EQ(Lezen(bieb + QStringLiteral("/Prijzen/lijst.txt")), "nieuw");
  // No temporary file is left beside it.
  EXPECT_EQ(QDir(bieb + QStringLiteral("/Prijzen")).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // A source that cannot be read (a folder of that name): the old file stays.
  QDir().mkpath(werk.filePath(QStringLiteral("bron2/lijst.txt")));
  // The source path exists, so a mere test for existence would let it through; only reading it
  // fails. A copy that removed the old target before reading would lose the file here.
  EXPECT_TRUE(BibliotheekBestandKopieren(bieb, werk.filePath(QStringLiteral("bron2/lijst.txt")),
                                         bieb + QStringLiteral("/Prijzen"), fout)
                  .isEmpty());
  EXPECT_EQ(Lezen(bieb + QStringLiteral("/Prijzen/lijst.txt")), "nieuw");
  // Hidden entries are counted too, so a temporary file with a leading dot would also make this
  // more than one.
  EXPECT_EQ(QDir(bieb + QStringLiteral("/Prijzen")).entryList(QDir::Files | QDir::Hidden).size(), 1);

  // A link in the library that points out of it: nothing is copied or made
  // through it.
  ASSERT_TRUE(QFile::link(buiten, bieb + QStringLiteral("/uit")));
  // By its text this path lies under the library, and only following the link shows that it ends
  // in the folder beside it. A comparison of path beginnings would answer wrongly.
  EXPECT_FALSE(BinnenBibliotheek(bieb, bieb + QStringLiteral("/uit")));
  EXPECT_TRUE(BibliotheekBestandKopieren(bieb, werk.filePath(QStringLiteral("bron/lijst.txt")),
                                         bieb + QStringLiteral("/uit"), fout)
                  .isEmpty());
  EXPECT_FALSE(BibliotheekMapMaken(bieb, bieb + QStringLiteral("/uit"), QStringLiteral("nieuw"), fout));
  // Files and folders are both listed, so this one check covers the refused copy and the refused
  // new folder.
  EXPECT_TRUE(QDir(buiten).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
  EXPECT_FALSE(BinnenBibliotheek(bieb, buiten));
  // This path also begins with the library's own path, but the ".." climbs out again:
  // library/../buiten is buiten.
  EXPECT_FALSE(BinnenBibliotheek(bieb, bieb + QStringLiteral("/../buiten")));
  // The target of a copy need not exist yet and still has to count as inside.
  // QFileInfo::canonicalFilePath gives an empty string for a missing file, so it cannot decide
  // this by itself.
  EXPECT_TRUE(BinnenBibliotheek(bieb, bieb + QStringLiteral("/Prijzen/nog-niet.txt")));

  // Folders: a plain new name only.
  EXPECT_TRUE(BibliotheekMapMaken(bieb, bieb, QStringLiteral("Voorwaarden"), fout)) << fout.toStdString();
  EXPECT_TRUE(QFileInfo(bieb + QStringLiteral("/Voorwaarden")).isDir());
  // The last name is a plain one, refused because the folder was made just above: an existing
  // folder is a failure, not a silent success.
  for (const QString& naam : {QString(), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral(".x"),
                              QString(300, QLatin1Char('m')), QStringLiteral("Voorwaarden")})
    EXPECT_FALSE(BibliotheekMapMaken(bieb, bieb, naam, fout)) << naam.toStdString();
  EXPECT_FALSE(QFileInfo::exists(werk.filePath(QStringLiteral("b"))));
}

// Gives each test an open SQLite administration, a library folder and two source files outside it.
// Members are destroyed in reverse order, so the scripted presenter outlives the administration.
class Bedrijfsbibliotheek : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(admin.OpenenOp(deSQLite));
    bieb = GeefMapLibrary();
    QDir().mkpath(bieb);
    Schrijven(bron.filePath(QStringLiteral("voorwaarden.pdf")), "%PDF-1.4 voorwaarden\n");
    Schrijven(bron.filePath(QStringLiteral("prijzen.csv")), "a;b\n");
  }
  // Waits until the window's file list shows the file and selects it.
  bool BestandKiezen(TBedrijfsbibliotheek_Dialoog& v, const QString& pad) {
    // QFileSystemModel reads folders in a worker thread and delivers the result through the event
    // loop. The loop therefore keeps processing events, for at most five seconds, instead of
    // sleeping.
    QElapsedTimer klok;
    klok.start();
    while (klok.elapsed() < 5000) {
      QApplication::processEvents();
      const QModelIndex i = v.Model_Bestanden->index(pad);
      if (i.isValid()) {
        v.List_Bestanden->setCurrentIndex(i);
        // The first valid index decides: if the window then reports another file, the answer is
        // false without a new try. The window's answer is compared in canonical form, with links
        // resolved.
        return v.GekozenBestand() == QFileInfo(pad).canonicalFilePath();
      }
    }
    return false;
  }

  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  QTemporaryDir bron;
  QString bieb;
};

TEST_F(Bedrijfsbibliotheek, ChooseModeHandsBackTheChosenFileAndCancelNothing) {
  Schrijven(bieb + QStringLiteral("/Voorwaarden/algemeen.pdf"), "%PDF-1.4\n");
  // Resolved because the window hands back canonical paths; with a temporary folder reached
  // through a link, the plain path would differ as text.
  const QString bestand = QFileInfo(bieb + QStringLiteral("/Voorwaarden/algemeen.pdf")).canonicalFilePath();
  // The answer is prepared before the call that opens the window, and the callback works on the
  // open window. The cast is unchecked, so the next form to open must be the library window.
  scope->AnswerForm(-1, [&](QDialog& d) {
    auto& v = static_cast<TBedrijfsbibliotheek_Dialoog&>(d);
    EXPECT_EQ(v.windowTitle(), "Bedrijfsbibliotheek");
    EXPECT_TRUE(v.Button_Accepteren->isVisible());
    EXPECT_TRUE(v.Button_Accepteren->isDefault());
    // Accepting is impossible until a file is selected; the same button is checked again after the
    // selection below.
    EXPECT_FALSE(v.Button_Accepteren->isEnabled());
    v.MapKiezen(bieb + QStringLiteral("/Voorwaarden"));
    // A failure here leaves only the callback, so the click on the accept button is then skipped.
    ASSERT_TRUE(BestandKiezen(v, bestand));
    EXPECT_TRUE(v.Button_Accepteren->isEnabled());
    EXPECT_TRUE(v.Button_Openen->isEnabled());
    v.Button_Accepteren->click();
  });
  EXPECT_EQ(BedrijfsbibliotheekBestandKiezen(), bestand);
  // The choose flag must be false again once the window has closed, or it would still be set at
  // the next opening.
  EXPECT_FALSE(BedrijfsbibliotheekKiezen);
  scope->AnswerForm(kMrCancel);
  EXPECT_EQ(BedrijfsbibliotheekBestandKiezen(), QString());
}

TEST_F(Bedrijfsbibliotheek, AddingReplacingAFolderAndDeletingToTheTrash) {
  // The second argument false opens the window for managing the library: no accept button, and the
  // close button is the default.
  TBedrijfsbibliotheek_Dialoog v(nullptr, false);
  v.show();
  QApplication::processEvents();
  EXPECT_FALSE(v.Button_Accepteren->isVisible());
  EXPECT_TRUE(v.Button_Sluiten->isDefault());
  EXPECT_FALSE(v.Button_Verwijderen->isEnabled());
  // A new folder by the input box; a refused name says so and makes nothing.
  scope->AnswerForm(kMrOk, [](QDialog& d) {
    // The field is found by type and visibility, so the test does not depend on the input box's
    // object names.
    for (QLineEdit* e : d.findChildren<QLineEdit*>())
      if (e->isVisible())
        e->setText(QStringLiteral("Prijzen"));
  });
  v.Action_NieuweMapExecute();
  ASSERT_TRUE(QFileInfo(bieb + QStringLiteral("/Prijzen")).isDir());
  // The new folder becomes the chosen one at once, and the files added further on land in it
  // without another choice.
  EXPECT_EQ(v.GekozenMap(), QFileInfo(bieb + QStringLiteral("/Prijzen")).canonicalFilePath());
  scope->AnswerForm(kMrOk, [](QDialog& d) {
    for (QLineEdit* e : d.findChildren<QLineEdit*>())
      if (e->isVisible())
        e->setText(QStringLiteral(".."));
  });
  // Both answers are set up beforehand, because one call shows the input box and then the message.
  scope->AcceptInformation(32130);
  v.Action_NieuweMapExecute();
  EXPECT_TRUE(scope->MessageNumbers().contains(QStringLiteral("32130")));
  // Two files into the chosen folder, the second time replacing them.
  const QStringList bestanden{bron.filePath(QStringLiteral("voorwaarden.pdf")),
                              bron.filePath(QStringLiteral("prijzen.csv"))};
  scope->AnswerFileDialog(bestanden);
  v.Action_ToevoegenExecute();
  EXPECT_EQ(Lezen(bieb + QStringLiteral("/Prijzen/prijzen.csv")), "a;b\n");
  Schrijven(bron.filePath(QStringLiteral("prijzen.csv")), "c;d\n");
  // Takes the paths directly, without a file dialog. The source changed from "a;b" to "c;d" in
  // between, so the read below proves the replacement.
  v.BestandenToevoegen({bron.filePath(QStringLiteral("prijzen.csv"))});
  EXPECT_EQ(Lezen(bieb + QStringLiteral("/Prijzen/prijzen.csv")), "c;d\n");
  // Deleting puts the file in the trash, without a question.
  const QString pdf = QFileInfo(bieb + QStringLiteral("/Prijzen/voorwaarden.pdf")).canonicalFilePath();
  // The path was resolved while the file still existed; after the deletion canonicalFilePath would
  // return an empty string.
  ASSERT_TRUE(BestandKiezen(v, pdf));
  EXPECT_TRUE(v.Button_Verwijderen->isEnabled());
  // The number of dialogs before the deletion; if it is the same afterwards, no question was
  // shown.
  const int vragen = static_cast<int>(scope->Dialogs().size());
  v.Action_VerwijderenExecute();
  EXPECT_FALSE(QFileInfo::exists(pdf));
  EXPECT_EQ(scope->Dialogs().size(), vragen);
  const QString prullenbak =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
  EXPECT_TRUE(QFileInfo::exists(prullenbak + QStringLiteral("/voorwaarden.pdf"))) << prullenbak.toStdString();
}

}  // namespace
}  // namespace brevanto
