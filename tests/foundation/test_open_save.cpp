// Open, save and folder dialogs: what they ask the presenter and what they
// make of the answer; and the real file window's case-insensitive filters.
#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_files.h"
#include "platform/ui/U_WidgetPresenter.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"

using namespace brevanto;
using brevanto::test::ReadFile;
using brevanto::test::WriteFile;

// The filters are kept as caption|pattern;pattern and turned into Qt's form with the patterns in
// brackets, separated by spaces. On the way "*.*" becomes "*", and a pattern that occurs twice is
// kept once, as with *.brhz.
TEST(OpenSaveFilters, KindsGiveTheirFiltersInQtForm) {
  struct rCase {
    int kind;
    // Opening and saving have separate filters for the same kind: ocdtDymoLabel has two for
    // opening and none for saving. Unknown kinds such as 99 and -1 give an empty list, not an
    // error.
    bool save;
    QStringList filters;
  };
  const QList<rCase> cases{
      {ocdtDefault, false, {QStringLiteral("All (*.*) (*)")}},
      {ocdtCSV_TXT, false, {QStringLiteral("CSV and Textfile (*.csv; *.txt) (*.csv *.txt)")}},
      {ocdtRTF, false, {QStringLiteral("Richtext file (*.rtf) (*.rtf)"), QStringLiteral("All files (*.*) (*)")}},
      {ocdtBRHistory, false, {QStringLiteral("Brevanto History file (*.brhz;*.brhz) (*.brhz)")}},
      {ocdtBRHistory, true, {QStringLiteral("Brevanto History file (*.brhz) (*.brhz)")}},
      {ocdtDymoLabel, false, {QStringLiteral("*.label (*.label)"), QStringLiteral("*.LWL (*.LWL)")}},
      {ocdtDymoLabel, true, {}},
      {ocdtFeedDefinitieExtensie, true, {}},
      {ocdtFeedDefinitieExtensie, false, {QStringLiteral("Brevanto Feed Definition (*.brfd) (*.brfd)")}},
      {ocdtGridProfile, true, {QStringLiteral("Brevanto Grid Profile (*.brgp) (*.brgp)")}},
      {99, false, {}},
      {-1, true, {}},
  };
  for (const rCase& c : cases)
    EXPECT_EQ(QtNameFilters(c.save ? SaveDialogFilter(c.kind) : OpenDialogFilter(c.kind)), c.filters)
        << c.kind << (c.save ? " save" : " open");
  EXPECT_EQ(QtNameFilters(OpenDialogFilter(ocdtPictureDefault)).size(), 4);
  EXPECT_EQ(OpenDialogFilter(ocdtBRHistory), QStringLiteral("Brevanto History file (*.brhz;*.brhz)|*.brhz;*.brhz"))
      << "the caption shows the pattern twice, as it always did";
}

TEST(OpenSaveFilters, PatternsMatchWithoutRegardToCase) {
  const QString pictures = QtNameFilters(OpenDialogFilter(ocdtPictureDefault)).first();
  EXPECT_TRUE(MatchesNameFilter(QStringLiteral("PHOTO.JPG"), pictures));
  EXPECT_TRUE(MatchesNameFilter(QStringLiteral("logo.Png"), pictures));
  EXPECT_FALSE(MatchesNameFilter(QStringLiteral("logo.svg"), pictures));
  // A bare "jpg" has no dot, so it does not fit "*.jpg".
  EXPECT_FALSE(MatchesNameFilter(QStringLiteral("jpg"), pictures));
  const QString all = QtNameFilters(OpenDialogFilter(ocdtDefault)).first();
  EXPECT_TRUE(MatchesNameFilter(QStringLiteral("README"), all)) << "*.* matches a name without a dot";
  EXPECT_TRUE(MatchesNameFilter(QStringLiteral("Orders.CSV"), QtNameFilters(OpenDialogFilter(ocdtCSV_TXT)).first()));
}

// Uses Qt's real dialog on a real folder, because whether a file is listed depends on the dialog's
// own filtering and not just on the filter text. Three of the five files fit the first filter.
TEST(OpenSaveFilters, TheFileWindowShowsFilesOfAnyCase) {
  QTemporaryDir dir;
  for (const char* name : {"A.JPG", "b.jpg", "c.Jpeg", "d.png", "e.txt"})
    WriteFile(dir.path() + QLatin1Char('/') + QLatin1String(name), "x");
  rFileDialogRequest request;
  request.folder = dir.path();
  request.nameFilters = QtNameFilters(OpenDialogFilter(ocdtPictureJPG_GIF));
  // The dialog gets no parent here, so the unique_ptr is what frees it.
  std::unique_ptr<QFileDialog> dialog(TWidgetPresenter::MakeFileDialog(request, nullptr));
  // A native window has no Qt widgets inside, and the search for the list view below would find
  // nothing.
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  dialog->show();
  auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
  // Stops the test here, since the loop below dereferences the view.
  ASSERT_NE(view, nullptr);
  QStringList shown;
  // The file model reads the folder on a thread of its own; processEvents
  // returns at once when nothing is queued, so wait on the clock, not on rounds.
  const QDeadlineTimer deadline(30000);
  while (shown.size() < 3 && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
    // The list is rebuilt in each round, so a name seen earlier is not counted twice. The root
    // index is fetched again as well, because it can change while the model is loading.
    shown.clear();
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
      shown << view->model()->index(row, 0, root).data().toString();
  }
  // The order in the view is not what is tested, so both sides are compared in sorted order. A
  // fourth name, such as d.png, would fail here.
  shown.sort();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("A.JPG"), QStringLiteral("b.jpg"), QStringLiteral("c.Jpeg")}));
  dialog->reject();
}

// Sets up an administration folder inside the temporary folder and a scripted presenter in place
// of real windows. A test queues its answer, runs Execute, and then looks at both the result and
// the recorded request.
class OpenSaveTest : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    // Has to come first: Path() builds on the temporary folder that the base class prepares.
    TTempFolderTest::SetUp();
    admin_ = Path(QStringLiteral("Shop"));
    // This is the folder that [admin_path] stands for in the tests below.
    module_.SetAdminFolder(admin_);
    QDir().mkpath(admin_ + QStringLiteral("/docs"));
  }
  TCentralModule module_;
  QString admin_;
  test::TScriptedPresenterScope presenter_;
};

TEST_F(OpenSaveTest, OpenAsksWithTheKindsFilterAndGivesTheMacroForm) {
  const QString inside = admin_ + QStringLiteral("/docs/offer.rtf");
  WriteFile(inside, "{\\rtf1}");
  // The answer must be waiting before Execute is called, because the dialog asks for it during
  // that call.
  presenter_->AnswerFileDialog({inside});
  TBROpenDialog dialog(QStringLiteral("[admin_path]\\docs"), ocdtRTF, QStringLiteral("Open a template"), false);
  ASSERT_TRUE(dialog.Execute(false));
  // The two results differ in form: fFileName has the macro in place of the administration folder,
  // while fFiles keeps the real path.
  EXPECT_EQ(dialog.fFileName, QStringLiteral("[admin_path]/docs/offer.rtf"));
  EXPECT_EQ(dialog.fFiles, QStringList{inside});

  ASSERT_EQ(presenter_->FileDialogs().size(), 1);
  const rFileDialogRequest& request = presenter_->FileDialogs().first();
  EXPECT_EQ(request.kind, tFileDialogKind::fdkOpen);
  EXPECT_EQ(request.title, QStringLiteral("Open a template"));
  // The presenter receives the real folder: the macro is filled in and the backslash has become a
  // forward slash.
  EXPECT_EQ(request.folder, admin_ + QStringLiteral("/docs"));
  EXPECT_EQ(request.nameFilters, QtNameFilters(OpenDialogFilter(ocdtRTF)));
  EXPECT_FALSE(request.multiSelect);

  const QString outside = Path(QStringLiteral("elsewhere/a.rtf"));
  WriteFile(outside, "x");
  // With several files chosen, fFileName holds the first and fFiles holds them all.
  presenter_->AnswerFileDialog({outside, Path(QStringLiteral("elsewhere/b.rtf"))});
  TBROpenDialog several(admin_, ocdtRTF, QString(), true);
  ASSERT_TRUE(several.Execute(false));
  EXPECT_EQ(several.fFileName, outside) << "outside the administration it stays as it is";
  EXPECT_EQ(several.fFiles.size(), 2);
  EXPECT_TRUE(presenter_->FileDialogs().last().multiSelect);

  presenter_->CancelFileDialog();
  TBROpenDialog cancelled(admin_, ocdtRTF, QString(), false);
  EXPECT_FALSE(cancelled.Execute(false));
  EXPECT_TRUE(cancelled.fFileName.isEmpty());
}

// Execute(true) wants the chosen file to end up inside the administration. A file from elsewhere
// is copied to the dialog's folder, and fFileName then points at the copy.
TEST_F(OpenSaveTest, ForcingIntoTheAdministrationCopiesUnderAFreeName) {
  // A file already inside: no copy.
  const QString inside = admin_ + QStringLiteral("/docs/logo.png");
  WriteFile(inside, "inside");
  presenter_->AnswerFileDialog({inside});
  TBROpenDialog kept(QStringLiteral("[admin_path]/docs"), ocdtPictureDefault, QString(), false);
  ASSERT_TRUE(kept.Execute(true));
  EXPECT_EQ(kept.fFileName, QStringLiteral("[admin_path]/docs/logo.png"));
  // Listing the folder shows that no logo(1).png was made next to the original.
  EXPECT_EQ(QDir(admin_ + QStringLiteral("/docs")).entryList(QDir::Files), QStringList{QStringLiteral("logo.png")});

  // A file from elsewhere whose name is taken: copied as name(1).
  const QString outside = Path(QStringLiteral("usb/logo.png"));
  WriteFile(outside, "from the stick");
  presenter_->AnswerFileDialog({outside});
  TBROpenDialog forced(QStringLiteral("[admin_path]/docs"), ocdtPictureDefault, QString(), false);
  ASSERT_TRUE(forced.Execute(true));
  EXPECT_EQ(forced.fFileName, QStringLiteral("[admin_path]/docs/logo(1).png"));
  EXPECT_EQ(ReadFile(admin_ + QStringLiteral("/docs/logo(1).png")), QByteArray("from the stick"));
  // The file that already had the name must not be overwritten, while fFiles still names the
  // source and not the copy.
  EXPECT_EQ(ReadFile(inside), QByteArray("inside"));
  EXPECT_EQ(forced.fFiles, QStringList{outside});

  // A free name is kept; a missing folder is made.
  const QString other = Path(QStringLiteral("usb/banner.gif"));
  WriteFile(other, "gif");
  presenter_->AnswerFileDialog({other});
  TBROpenDialog fresh(QStringLiteral("[admin_path]/pictures/new"), ocdtPictureDefault, QString(), false);
  ASSERT_TRUE(fresh.Execute(true));
  EXPECT_EQ(fresh.fFileName, QStringLiteral("[admin_path]/pictures/new/banner.gif"));

  // A file that is gone by now: nothing to place.
  presenter_->AnswerFileDialog({Path(QStringLiteral("usb/vanished.png"))});
  TBROpenDialog missing(QStringLiteral("[admin_path]/docs"), ocdtPictureDefault, QString(), false);
  // When the copy cannot be made, Execute reports false as if nothing was chosen and leaves the
  // name empty, so a caller needs to check just the result.
  EXPECT_FALSE(missing.Execute(true));
  EXPECT_TRUE(missing.fFileName.isEmpty());
}

// Saving hands back the real path even inside the administration, unlike opening, so callers that
// store the name cannot treat the two alike. The suggested file name travels in the request.
TEST_F(OpenSaveTest, SaveGivesTheNameAsChosen) {
  const QString chosen = admin_ + QStringLiteral("/export/articles.csv");
  presenter_->AnswerFileDialog({chosen});
  TBRSaveDialog dialog(QStringLiteral("[admin_path]/export"), QStringLiteral("articles.csv"), ocdtCSV,
                       QStringLiteral("Export"), true);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.fFileName, chosen) << "not turned into the macro form";
  EXPECT_EQ(dialog.fFiles, QStringList{chosen});
  const rFileDialogRequest& request = presenter_->FileDialogs().first();
  EXPECT_EQ(request.kind, tFileDialogKind::fdkSave);
  EXPECT_EQ(request.folder, admin_ + QStringLiteral("/export"));
  EXPECT_EQ(request.fileName, QStringLiteral("articles.csv"));
  EXPECT_EQ(request.nameFilters, QStringList{QStringLiteral("csv (*.csv) (*.csv)")});
  EXPECT_FALSE(request.multiSelect);

  presenter_->AnswerFileDialog({Path(QStringLiteral("feed.brfd"))});
  TBRSaveDialog feed(Path(), QString(), ocdtFeedDefinitieExtensie, QString(), false);
  ASSERT_TRUE(feed.Execute());
  EXPECT_TRUE(presenter_->FileDialogs().last().nameFilters.isEmpty()) << "the feed definition has no filter";

  presenter_->CancelFileDialog();
  TBRSaveDialog cancelled(Path(), QString(), ocdtCSV, QString(), false);
  EXPECT_FALSE(cancelled.Execute());
}

// The chosen folder comes back as a real path, without the macro. The title and the caption each
// reach the presenter with one space added at the end, which the comparisons below include.
TEST_F(OpenSaveTest, FolderBrowser) {
  presenter_->AnswerFileDialog({admin_ + QStringLiteral("/docs")});
  TBRBrowserDialog dialog(QStringLiteral("[admin_path]"), QStringLiteral("Geselecteerde map:"),
                          QStringLiteral("Selecteer een map"));
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FPathName, admin_ + QStringLiteral("/docs"));
  const rFileDialogRequest& request = presenter_->FileDialogs().first();
  EXPECT_EQ(request.kind, tFileDialogKind::fdkFolder);
  EXPECT_EQ(request.title, QStringLiteral("Selecteer een map "));
  EXPECT_EQ(request.folderCaption, QStringLiteral("Geselecteerde map: "));
  EXPECT_EQ(request.folder, admin_);

  // Cancelling gives false and leaves the path empty, as with the file dialogs.
  presenter_->CancelFileDialog();
  TBRBrowserDialog cancelled{QString(), QString(), QString()};
  EXPECT_FALSE(cancelled.Execute());
  EXPECT_TRUE(cancelled.FPathName.isEmpty());
}
