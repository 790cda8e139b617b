// Pictures written by Qt into a real administration, shrunk in place by the
// central module and checked with ImageMagick's identify: only what outgrew
// its kind is rewritten, and a second run writes nothing.
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_Images.h"
#include "foundation/U_MessageDialog.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_ResizeImages.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestAccounts.h"
#include "support/U_TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>
#include <unistd.h>

using namespace brevanto;
using test::ReadFile;
using test::WriteFile;

namespace {

// "width height format interlace" as identify reads the file.
QString Identify(const QString& file) {
  QProcess p;
  // The doubled backslash hands identify a literal \n, which it turns into a line end for each
  // frame it describes. A file with several frames gives several lines; section() below keeps the
  // first, so a GIF also yields one line. When identify cannot run, the result is empty and the
  // comparison in the test fails.
  p.start("identify", {"-format", "%w %h %m %[interlace]\\n", file});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).section('\n', 0, 0).trimmed();
}

// Writes a plain picture of w by h pixels after making its parent folders. A failed ASSERT ends
// this helper but not the calling test, which then goes on and fails again on what it checks.
void Afbeelding(const QString& file, int w, int h) {
  QImage beeld(w, h, QImage::Format_RGB32);
  beeld.fill(QColor(40, 120, 200));
  QDir().mkpath(QFileInfo(file).absolutePath());
  // A GIF goes through SaveGif, not through Qt's own save. For jpg in either case the format is
  // named outright, so HOOG.JPG is written as a JPEG; other suffixes leave the choice to Qt. This
  // comparison is case-sensitive, so a GIF needs a lower-case suffix here.
  if (QFileInfo(file).suffix() == "gif")
    ASSERT_TRUE(SaveGif(beeld, file, nullptr)) << file.toStdString();
  else
    ASSERT_TRUE(beeld.save(file, QFileInfo(file).suffix().toLower() == "jpg" ? "JPG" : nullptr)) << file.toStdString();
}

// Every file below the folder with its size and change time.
QStringList Stand(const QString& folder) {
  QStringList regels;
  // The change time counts in milliseconds, so a picture written again with exactly the same
  // number of bytes still alters its line.
  for (const QString& f : test::TreeOf(folder)) {
    const QFileInfo info(folder + "/" + f);
    regels << f + " " + QString::number(info.size()) + " " + QString::number(info.lastModified().toMSecsSinceEpoch());
  }
  return regels;
}

class ResizeImages : public test::TVensterAdministratie {};

TEST_F(ResizeImages, AnUnattendedRunShrinksWhatOutgrewItsKindAndASecondRunWritesNothing) {
  const QString big = GeefMapPicturesArticlesBig();
  Afbeelding(big + "/groot.jpg", 3000, 2000);
  Afbeelding(big + "/HOOG.JPG", 1000, 3000);
  Afbeelding(big + "/sub/diep.jpg", 3000, 2000);
  WriteFile(big + "/lees.txt", "geen afbeelding");
  // Begins like a JPEG but holds no picture, so reading fails on the contents and not on the name.
  // The 26 bytes are the 25 of the text plus its closing zero.
  WriteFile(big + "/kapot.jpg", QByteArray("\xFF\xD8\xFF\xE0 not really a picture", 26));
  Afbeelding(GeefMapPicturesArticlesSmall() + "/past.png", 100, 80);
  const QString groepen = GeefMapPicturesGroups();
  Afbeelding(groepen + "/abc_1.png", 1000, 1000);
  Afbeelding(groepen + "/abcd1.png", 2500, 2500);
  Afbeelding(groepen + "/ab.png", 2500, 100);
  Afbeelding(GeefMapPicturesSlider() + "/band.gif", 3000, 100);
  Afbeelding(GeefMapPicturesPayment() + "/ideal.png", 300, 300);
  InstellingNrOpslaanInt(tInstellingNr::AlgAfb_DelPay_Pay, QString(), 0);
  ASSERT_TRUE(QDir(GeefMapPicturesDelivery()).removeRecursively());

  scope->AnswerButton(100);  // 31130 for the damaged picture; the run goes on
  CentralModule->ResizeImages(true);
  EXPECT_TRUE(scope->Shown(31130));
  EXPECT_EQ(scope->Dialogs().size(), 1) << "unattended: no questions";

  struct rVerwacht {
    QString bestand;
    const char* identify;
    const char* waarom;
  };
  // The longer side comes down to the kind's size and the other follows in proportion, rounded:
  // 3000 x 2000 at 400 gives 2000 * 400 / 3000 = 266.7, so 267; 1000 x 3000 gives a width of 133;
  // 2500 x 100 at 2000 gives 80. The last word is the interlacing: JPEG for a progressive file,
  // None for the pictures as Qt wrote them.
  for (const rVerwacht& v : std::initializer_list<rVerwacht>{
           {big + "/groot.jpg", "400 267 JPEG JPEG", "the big size, its name and format kept, progressive"},
           {big + "/HOOG.JPG", "133 400 JPEG JPEG", "an upper-case extension"},
           {big + "/sub/diep.jpg", "3000 2000 JPEG None", "subfolders are not entered"},
           {GeefMapPicturesArticlesSmall() + "/past.png", "100 80 PNG None", "never enlarged"},
           {groepen + "/abc_1.png", "600 600 PNG None", "\"_\" fourth: the groups' small size"},
           {groepen + "/abcd1.png", "2000 2000 PNG None", "the groups' big size"},
           {groepen + "/ab.png", "2000 80 PNG None", "a short name: the big size"},
           {GeefMapPicturesSlider() + "/band.gif", "2000 67 GIF None", "a GIF stays a GIF"},
           {GeefMapPicturesPayment() + "/ideal.png", "300 300 PNG None", "a size of 0 skips its kind"},
       })
    EXPECT_EQ(Identify(v.bestand), v.identify) << v.bestand.toStdString() << ": " << v.waarom;
  EXPECT_EQ(ReadFile(big + "/lees.txt"), "geen afbeelding");
  EXPECT_TRUE(QFileInfo(GeefMapPicturesDelivery()).isDir()) << "a missing folder is made";

  const QString pictures = CentralModule->AdminFolder + "/pictures";
  // Taken after the first run, when the pictures to shrink already have their size. Saving a JPEG
  // again costs quality, so a run that rewrote finished pictures would wear them down a little
  // each time.
  const QStringList voor = Stand(pictures);
  scope->AnswerButton(100);  // the damaged picture again
  CentralModule->ResizeImages(true);
  EXPECT_EQ(Stand(pictures), voor) << "a second run writes nothing";
}

TEST_F(ResizeImages, AsksWhichKindsAndForConfirmation) {
  const QString big = GeefMapPicturesArticlesBig() + "/groot.jpg";
  Afbeelding(big, 3000, 2000);

  scope->AnswerForm(kMrCancel);
  // Cancelling the form with the kinds ends the run before the confirmation, so no dialog appears.
  // In the next round the form is accepted and question 31115 is refused, which must leave the
  // picture as it was too.
  CentralModule->ResizeImages(false);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  scope->AnswerForm(kMrOk);
  scope->AnswerButton(101);  // no
  CentralModule->ResizeImages(false);
  EXPECT_TRUE(scope->Shown(31115));
  EXPECT_EQ(Identify(big), "3000 2000 JPEG None");

  scope->AnswerForm(kMrOk);
  scope->AnswerButton(100);  // yes
  // The last round starts from the menu action instead of the method, so it also shows that the
  // action asks the same two questions and then does the work.
  CentralModule->Actie("Action_Beheer_ResizeImages")->trigger();
  EXPECT_EQ(Identify(big), "400 267 JPEG JPEG");
}

TEST_F(ResizeImages, TheBarMovesOverTheChosenKindsAndClosingTheWindowStops) {
  for (const QString& map : {GeefMapPicturesDelivery(), GeefMapPicturesPayment()})
    for (const char* naam : {"a.png", "b.png"})
      Afbeelding(map + "/" + naam, 20, 20);
  QList<int> stappen;
  QStringList regels;
  // The window exists once the run has begun; its bar and line are followed
  // from the first moment the run lets events through.
  QTimer::singleShot(0, [&] {
    // A failed ASSERT here leaves only the lambda; the run goes on, and the checks below then fail
    // on their empty lists.
    ASSERT_NE(VorderingDialog(), nullptr);
    QObject::connect(VorderingDialog()->ProgressBar1, &QProgressBar::valueChanged, [&](int v) { stappen << v; });
    // The line is read at the moment the bar changes. For the last one read to say 75%, the run
    // has to write Label2 before it moves the bar.
    QObject::connect(VorderingDialog()->ProgressBar1, &QProgressBar::valueChanged,
                     [&](int) { regels << VorderingDialog()->Label2->text(); });
  });
  EXPECT_EQ(AfbeeldingenTerugSchalen({10, 11}), 4);
  // Four files make steps of 100 / 4 = 25, and the last one seen is 75, not 100. Setting the bar
  // to the value it already has sends no signal, which is why 0 is missing.
  EXPECT_EQ(stappen, (QList<int>{25, 50, 75})) << "0 is where the bar starts";
  ASSERT_FALSE(regels.isEmpty());
  EXPECT_EQ(regels.last(), "Betalingswijzen (4 bestanden) - 75%");

  const QString big = GeefMapPicturesArticlesBig();
  for (int i = 0; i < 3; ++i)
    Afbeelding(big + QStringLiteral("/%1.jpg").arg(i), 900, 600);
  // Closed as soon as the bar moves, after the second file.
  QTimer::singleShot(0, [] {
    QObject::connect(VorderingDialog()->ProgressBar1, &QProgressBar::valueChanged,
                     [](int) { VorderingDialog()->close(); });
  });
  // Kind 3 has no pictures here, so the three of kind 2 are the whole run. The result counts the
  // files handled before the stop: 0.jpg and 1.jpg.
  EXPECT_EQ(AfbeeldingenTerugSchalen({2, 3}), 2) << "the run stops before the next file";
  EXPECT_EQ(Identify(big + "/1.jpg"), "400 267 JPEG JPEG");
  EXPECT_EQ(Identify(big + "/2.jpg"), "900 600 JPEG None");
}

// As an account that may read but not write a kind's folder: the picture
// there is reported and left, the next kind is still shrunk.
TEST(ResizeImagesAsAnotherUser, APictureThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  // An administration opened earlier in this process left its private umask;
  // the other account must read what is written here.
  test::TUmask umask(022);
  test::TSharedTempFolder gedeeld;
  test::TTestAccount account;
  ASSERT_TRUE(gedeeld.ok() && account.ok());
  const QString admin = gedeeld.Path("Winkel");
  const QString big = admin + "/pictures/articles/big";
  const QString zoom = admin + "/pictures/articles/zoom";
  Afbeelding(big + "/vast.jpg", 900, 600);
  Afbeelding(zoom + "/groot.jpg", 3000, 2000);
  // Neither this file nor its folder is handed over below, so the account can read the picture but
  // can neither write it nor put another in its place.
  ASSERT_TRUE(QFile::setPermissions(big + "/vast.jpg", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  for (const QString& pad : {admin, admin + "/pictures", admin + "/pictures/articles", zoom, zoom + "/groot.jpg"})
    ASSERT_EQ(::chown(QFile::encodeName(pad).constData(), account.Uid(), account.Gid()), 0) << pad.toStdString();

  // The message texts where the account can read them.
  for (const char* naam : {"transmessages.xml", "transgeneral.xml", "languages8.xml"})
    WriteFile(gedeeld.Path("program/trans/") + naam, ReadFile(test::SourcePath("trans/") + naam));
  QString uitvoer;
  // A separate program does the work, because the whole run has to happen under the other account.
  // The refused picture still counts as handled, so the total is 2, and the exit code stays 0.
  EXPECT_EQ(
      account.Run(test::TestFilesProgram(), {"resize-pictures", admin, gedeeld.Path("program"), "2", "3"}, &uitvoer), 0)
      << uitvoer.toStdString();
  EXPECT_TRUE(uitvoer.contains("message: Msg 31130")) << uitvoer.toStdString();
  EXPECT_TRUE(uitvoer.contains("handled: 2")) << uitvoer.toStdString();
  EXPECT_EQ(Identify(big + "/vast.jpg"), "900 600 JPEG None");
  EXPECT_EQ(Identify(zoom + "/groot.jpg"), "1200 800 JPEG JPEG");
}

TEST(ResizeImageKinds, CaptionsAreTranslatedWordByWord) {
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  const QStringList captions = AfbeeldingSoortCaptions();
  ASSERT_EQ(captions.size(), 14);
  EXPECT_EQ(captions[0], "Artikelen - Mini");
  // The ampersand is doubled because Qt takes a single one in a caption as the mark of a shortcut
  // key.
  EXPECT_EQ(captions[8], "Artikelgroepen - Groot && klein");
  EXPECT_EQ(captions[13], "Homepagina - Afbeeldingenslider");
}

}  // namespace
