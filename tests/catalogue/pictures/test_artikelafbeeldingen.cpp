// An article's four picture sizes and its lightbox, as the article window's
// "Media" page and the window "Afbeeldingen toevoegen" handle them, on both
// engines: pictures written by Qt, what is made checked with ImageMagick's
// identify; every kind of bad picture input; the lightbox names claimed by
// two processes at once; the dialog's keys and pictures.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <sys/mount.h>

#include "catalogue/D_Artikelen.h"
#include "catalogue/pictures/D_FotosToekennen.h"
#include "catalogue/pictures/Frame_ArtikelAfbeeldingen.h"
#include "catalogue/pictures/U_ArtikelAfbeeldingen.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "schema/U_StepSchema.h"
#include "support/U_TestAccounts.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

namespace {

// "PNG 150 113": format, width and height as ImageMagick reads the file.
QString Identify(const QString& pad) {
  // "[0]" takes the first picture of a file that may hold several. The format has no line end, so
  // the output can be compared as it is.
  QProcess identify;
  identify.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), pad + "[0]"});
  // Also false when the program could not be started, so "timeout" can mean that identify is not
  // installed.
  if (!identify.waitForFinished(20000))
    return QStringLiteral("timeout");
  return QString::fromUtf8(identify.readAllStandardOutput());
}

// A PNG that declares w x h pixels (its header whole, its data a few bytes):
// the size a reader sees before it decodes anything.
QByteArray ReuzenPng(quint32 w, quint32 h) {
  // The CRC-32 that PNG chunks carry, worked out bit by bit, with the register inverted at the
  // start and at the end. With a wrong sum a reader could reject the header before looking at the
  // size it declares.
  const auto crc32 = [](const QByteArray& data) {
    quint32 c = 0xffffffffu;
    for (const char ch : data) {
      c ^= static_cast<quint8>(ch);
      for (int k = 0; k < 8; ++k)
        c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
  };
  // PNG stores numbers with the highest byte first: 30000, hexadecimal 7530, becomes the bytes 00
  // 00 75 30.
  const auto be = [](quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
      b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    return b;
  };
  // The length counts the data alone, while the checksum covers the type and the data. A header
  // chunk thus says 13 and is summed over 17 bytes.
  const auto chunk = [&](const char* type, const QByteArray& data) {
    const QByteArray body = QByteArray(type) + data;
    return be(static_cast<quint32>(data.size())) + body + be(crc32(body));
  };
  // Width and height take eight bytes; then follow bit depth 8, colour type 2 (RGB) and zero for
  // compression, filter and interlace, 13 bytes together.
  QByteArray ihdr = be(w) + be(h);
  ihdr.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
  // The file comes to 73 bytes: 8 for the signature, 25 for the header, 28 for the filler data and
  // 12 for the end. Decoded at 30,000 x 30,000 it would take 2.7 billion bytes.
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", QByteArray(16, '\x55')) +
         chunk("IEND", {});
}

// Fixture with two articles, of which artikel is the current row. Source pictures are written to a
// temporary folder of their own, and the size folders of the administration receive just what the
// code under test or a test itself puts there.
class ArtikelAfbeeldingen : public test::TDataModTest {
 protected:
  // The base comes first, because the articles need its administration. Fotomini starts with a
  // name that has no file, so that a column changed by mistake is noticed.
  void SetUp() override {
    test::TDataModTest::SetUp();
    ASSERT_TRUE(bronnen.isValid());
    artikel = NieuwArtikel("Vaas", {{"Publicatiestatus", 2}, {"Fotomini", "blijft.jpg"}});
    ander = NieuwArtikel("Kan", {{"Publicatiestatus", 2}});
    Naar(artikel);
  }
  // Tests change columns with SQL, past the open dataset. Refresh brings those values in; without
  // it the code under test would work with the old names.
  void Naar(int nummer) {
    Dm().Artikels_Table->Refresh();
    ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {nummer}));
  }
  // A picture written by Qt in that format.
  QString Bron(const QString& naam, int w, int h, const char* formaat, QColor kleur = Qt::darkBlue) {
    // The format is passed apart from the name, so an extension can be written in capitals, as in
    // "photo.PNG", and still give a real PNG.
    QImage beeld(w, h, QImage::Format_RGB32);
    beeld.fill(kleur);
    const QString pad = bronnen.filePath(naam);
    EXPECT_TRUE(beeld.save(pad, formaat)) << naam.toStdString();
    return pad;
  }
  // A column name cannot be a bound parameter and therefore goes into the SQL text. Where NULL
  // matters the tests ask Waarde() for IsNull() instead of comparing text.
  QString Kolom(const char* kolom, int nummer) {
    return Waarde(QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(QLatin1String(kolom)), {nummer})
        .ToText();
  }
  static QString In(tArtikelAfbeeldingMaat maat, const QString& naam) {
    return ArtikelAfbeeldingMap(maat) + QLatin1Char('/') + naam;
  }
  // The four choices follow the order mini, small, big, zoom, which is also the order of the
  // indexes used for boxes, columns and folders. The number beside each is the longest side
  // allowed.
  static std::array<rAfbeeldingKeuze, 4> Keuze(bool mini, bool klein, bool groot, bool zoom) {
    return {{{mini, 100}, {klein, 150}, {groot, 400}, {zoom, 1200}}};
  }
  // Picture files of an article are named after its number, so this is the stem of the names
  // checked below.
  QString N() const { return QString::number(artikel); }

  int artikel = 0;
  int ander = 0;
  QTemporaryDir bronnen;
};

// Follows one dialog object through three showings: a PNG in two sizes, a JPEG that replaces the
// small one, and a cancelled choice followed by Esc. The chosen dimensions are stored whichever
// way the window closes.
TEST_P(ArtikelAfbeeldingen, TheDialogMakesTheCheckedSizesAndKeepsItsDimensions) {
  // An older picture of the article in the small folder goes; the other
  // article's picture of another name stays.
  test::WriteFile(In(aamKlein, N() + ".png"), "oud");
  test::WriteFile(In(aamKlein, QString::number(ander) + ".png"), "ander");
  // Set before the dialog exists, since it takes its starting dimensions from the settings.
  SetArticles_AddingPicture_DimBig(300);

  TFotosToekennenDialoog d;
  d.show();
  d.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(d.windowTitle(), "Afbeeldingen toevoegen");
  // No article number is passed in: the dialog takes the current row of the articles.
  EXPECT_EQ(d.ArtikelNummer, artikel);
  EXPECT_EQ(d.Spin_Maat[aamMini]->value(), 100);
  EXPECT_EQ(d.Spin_Maat[aamGroot]->value(), 300) << "from the settings";
  for (QCheckBox* c : d.CheckBox_Maat)
    EXPECT_TRUE(c->isChecked());
  d.CheckBox_Maat[aamMini]->setChecked(false);
  d.CheckBox_Maat[aamZoom]->setChecked(false);
  d.Spin_Maat[aamKlein]->setValue(120);
  // Queued before the click, because the click does not return until the file window has been
  // answered.
  scope->AnswerFileDialog({Bron("photo.PNG", 800, 600, "PNG")});
  d.Button_SelecterenEnToevoegen->click();
  EXPECT_FALSE(d.isVisible()) << "closes after the loop";
  EXPECT_EQ(d.result(), kMrOk);

  // The longest side is brought to the chosen size and the other follows: 800 x 600 at 120 gives
  // 120 x 90, and at 300 gives 300 x 225. The extension keeps the capitals of the source file.
  EXPECT_EQ(Identify(In(aamKlein, N() + ".PNG")), "PNG 120 90");
  EXPECT_EQ(Identify(In(aamGroot, N() + ".PNG")), "PNG 300 225");
  EXPECT_FALSE(QFileInfo::exists(In(aamKlein, N() + ".png"))) << "the same name of another extension goes";
  EXPECT_TRUE(QFileInfo::exists(In(aamKlein, QString::number(ander) + ".png")));
  EXPECT_FALSE(QFileInfo::exists(In(aamMini, N() + ".PNG")));
  EXPECT_FALSE(QFileInfo::exists(In(aamZoom, N() + ".PNG")));
  EXPECT_EQ(Kolom("FotoKlein", artikel), N() + ".PNG");
  EXPECT_EQ(Kolom("FotoGroot", artikel), N() + ".PNG");
  EXPECT_EQ(Kolom("Fotomini", artikel), "blijft.jpg") << "unchecked sizes keep their column";
  // An unchecked size that never had a name stays NULL and does not become empty text.
  EXPECT_TRUE(Waarde("SELECT Fotozoom FROM Artikels WHERE Nummer = ?", {artikel}).IsNull());
  EXPECT_EQ(GetArticles_AddingPicture_DimSmall(), 120) << "written back on close";

  // A ".jpg" afterwards replaces the PNG of the small size.
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.Spin_Maat[aamKlein]->value(), 120) << "the next default";
  d.CheckBox_Maat[aamGroot]->setChecked(false);
  scope->AnswerFileDialog({Bron("later.jpg", 400, 400, "JPEG")});
  d.Action_SelecterenEnToevoegen->trigger();
  EXPECT_EQ(Identify(In(aamKlein, N() + ".jpg")), "JPEG 120 120");
  EXPECT_FALSE(QFileInfo::exists(In(aamKlein, N() + ".PNG")));
  EXPECT_EQ(Kolom("FotoKlein", artikel), N() + ".jpg");

  // A cancelled choice adds nothing and leaves the window open; Esc keeps
  // what the user left in the spin edits.
  d.show();
  QApplication::processEvents();
  scope->CancelFileDialog();
  d.Action_SelecterenEnToevoegen->trigger();
  EXPECT_TRUE(d.isVisible());
  d.Spin_Maat[aamZoom]->setValue(999);
  test::Toets(d.Spin_Maat[aamZoom], Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  // The result is a cancel, yet the 999 typed just before is stored: Esc drops the picture choice
  // and not the dimensions.
  EXPECT_EQ(d.result(), kMrCancel);
  EXPECT_EQ(GetArticles_AddingPicture_DimZoom(), 999);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// Uses key events instead of calling the commands, so focus order, default button and Esc are
// tested as the user meets them.
TEST_P(ArtikelAfbeeldingen, TheDialogsKeysAndPicture) {
  TFotosToekennenDialoog d;
  d.show();
  d.activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(d.focusWidget(), d.CheckBox_Maat[aamMini]) << "first focus";
  EXPECT_TRUE(d.Button_SelecterenEnToevoegen->isDefault());
  // The doubled ampersand shows as a single one; the one in "A&nnuleren" makes the n its access
  // key.
  EXPECT_EQ(d.Button_SelecterenEnToevoegen->text(), "Selecteren && toevoegen");
  EXPECT_EQ(d.Button_Annuleren->text(), "A&nnuleren");
  // Tab walks each size's box and its dimension, then the two buttons.
  QList<QWidget*> verwacht;
  for (int m = 0; m < 4; ++m)
    verwacht << d.CheckBox_Maat[m] << d.Spin_Maat[m];
  verwacht << d.Button_SelecterenEnToevoegen << d.Button_Annuleren << d.CheckBox_Maat[aamMini];
  // Eleven entries, so ten presses of Tab: eight size controls, two buttons and the first box
  // again, which proves that the order closes into a circle.
  for (int i = 1; i < verwacht.size(); ++i) {
    test::Toets(d.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(d.focusWidget(), verwacht[i]) << "tab " << i;
  }
  // The X server test at the end of the file looks for a picture under this name.
  test::Bekijken(d, "fotos-toekennen");
  // Enter on a box runs the default command: the file window opens.
  scope->CancelFileDialog();
  test::Toets(d.CheckBox_Maat[aamKlein], Qt::Key_Return);
  EXPECT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_TRUE(d.isVisible()) << "nothing chosen: the window stays";
  // Esc cancels.
  test::Toets(d.CheckBox_Maat[aamKlein], Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), kMrCancel);
}

// Covers making and showing pictures. Making refuses with a message; showing stays silent, because
// it runs whenever a row is displayed and must not stop the user at a bad file.
TEST_P(ArtikelAfbeeldingen, BadPicturesShowNothingDeleteNothingAndSkipTheRest) {
  // Not a picture, a damaged one, and one declaring 30,000 x 30,000 pixels
  // (a PNG header with a few bytes behind it): each refused with a message,
  // nothing made, no column changed.
  const QString kapot = Bron("kapot.png", 200, 200, "PNG");
  {
    QFile f(kapot);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // At 120 bytes the PNG header, the first 33 bytes, is still whole, so the file passes for a
    // PNG until its data is decoded.
    f.resize(120);
  }
  const QString tekst = bronnen.filePath("tekst.jpg");
  test::WriteFile(tekst, "geen afbeelding");
  const QString reus = bronnen.filePath("reus.png");
  test::WriteFile(reus, ReuzenPng(30000, 30000));
  const QString leeg = bronnen.filePath("leeg.txt");
  test::WriteFile(leeg, "");
  struct Geval {
    QString bron;
    // The huge picture has a message of its own, because it is refused for its declared size and
    // not for being unreadable.
    int bericht;
  } const gevallen[] = {{tekst, 31130}, {kapot, 31130}, {reus, 31585}, {leeg, 31130}};
  for (const Geval& g : gevallen) {
    // Cleared each round, so that a message from the previous file cannot satisfy the check for
    // this one.
    scope->Clear();
    scope->Answer(rMessageDialogAnswer{});
    EXPECT_EQ(ArtikelAfbeeldingenMaken(*Dm().Artikels_Table, artikel, g.bron, Keuze(true, true, true, true)), 0)
        << g.bron.toStdString();
    EXPECT_TRUE(scope->Shown(g.bericht)) << g.bron.toStdString() << " "
                                         << scope->MessageNumbers().join(",").toStdString();
    EXPECT_EQ(Kolom("Fotomini", artikel), "blijft.jpg");
    // Searches by number with whatever extension, in the four size folders, so a half-made file
    // would be found as well.
    for (int m = 0; m < 4; ++m)
      EXPECT_TRUE(QDir(ArtikelAfbeeldingMap(tArtikelAfbeeldingMaat(m))).entryList({N() + ".*"}).isEmpty())
          << g.bron.toStdString();
  }
  scope->Clear();

  // The show routine meets the same files under stored names: nothing shown,
  // no message; the huge one is never decoded.
  for (const QString& f : {tekst, kapot, reus})
    ASSERT_TRUE(QFile::copy(f, In(aamGroot, QFileInfo(f).fileName())));
  QWidget host;
  auto* frame = new TArtikelAfbeeldingenFrame(&host);
  (new QVBoxLayout(&host))->addWidget(frame);
  // The frame reads pictures when it is visible; without this the checks for an empty picture
  // would pass without a file being opened.
  host.show();
  for (const QString& f : {tekst, kapot, reus}) {
    Db().Execute("UPDATE Artikels SET FotoGroot = ? WHERE Nummer = ?", {QFileInfo(f).fileName(), artikel});
    Naar(artikel);
    frame->AfbeeldingenTonen();
    EXPECT_TRUE(frame->Afbeelding(aamGroot).isNull()) << f.toStdString();
    EXPECT_EQ(frame->Image1->pixmap().isNull(), true);
  }

  // A stored name leading out of its folder shows nothing and is never
  // deleted; a name whose file is missing shows nothing and deletes nothing.
  const QString buiten = QDir(ArtikelAfbeeldingMap(aamMini) + "/../..").absoluteFilePath("x.jpg");
  Bron("x.jpg", 20, 20, "JPEG");
  // A real picture at the place the names lead to, so that showing it or deleting it by mistake
  // would be noticed.
  ASSERT_TRUE(QFile::copy(bronnen.filePath("x.jpg"), buiten));
  // Four ways to miss: climbing with slashes, climbing with backslashes, a plain name without a
  // file, and an absolute path.
  Db().Execute(
      "UPDATE Artikels SET Fotomini = '../../x.jpg', FotoKlein = '..\\..\\x.jpg', FotoGroot = 'weg.jpg', "
      "Fotozoom = '/x.jpg' WHERE Nummer = ?",
      {artikel});
  Naar(artikel);
  EXPECT_TRUE(AfbeeldingPadInMap(ArtikelAfbeeldingMap(aamMini), "../../x.jpg").isEmpty());
  frame->AfbeeldingenTonen();
  for (int m = 0; m < 4; ++m)
    EXPECT_TRUE(frame->Afbeelding(m).isNull()) << m;
  // The four delete commands run one after the other, each meeting one of the names above.
  for (QAction* a : frame->Action_Afbeeldingen_Verwijderen)
    a->trigger();
  EXPECT_TRUE(QFileInfo::exists(buiten)) << "never deleted through a name leading out";
  EXPECT_EQ(Kolom("FotoGroot", artikel), "weg.jpg");
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  QFile::remove(buiten);
}

// Sizes are made in the order mini, small, big, zoom, and a failure ends the series. What was made
// before it stays, files and columns alike.
TEST_P(ArtikelAfbeeldingen, AReadOnlySizeFolderStopsTheRemainingSizes) {
  // The big folder on a file system mounted read-only: mini and small are
  // made, big fails with its message, zoom is not tried.
  const QString groot = ArtikelAfbeeldingMap(aamGroot);
  // An empty folder name must not reach the mount call below.
  ASSERT_FALSE(groot.isEmpty());
  // A read-only file system refuses writes even to a user with full rights, which permission bits
  // on the folder would not do.
  if (::mount("tmpfs", QFile::encodeName(groot).constData(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV, "size=1m") != 0)
    GTEST_SKIP() << "mounting needs the test's privileges";
  // Unmounts when the test ends, also when an ASSERT leaves it early. MNT_DETACH works even if
  // something still has the folder open.
  struct TOntkoppel {
    QString pad;
    ~TOntkoppel() { ::umount2(QFile::encodeName(pad).constData(), MNT_DETACH); }
  } ontkoppel{groot};
  scope->Answer(rMessageDialogAnswer{});
  // The result counts the sizes made before the failure. 500 x 250 gives 100 x 50 and 150 x 75, so
  // 2.
  EXPECT_EQ(ArtikelAfbeeldingenMaken(*Dm().Artikels_Table, artikel, Bron("foto.jpg", 500, 250, "JPEG"),
                                     Keuze(true, true, true, true)),
            2);
  EXPECT_TRUE(scope->Shown(31130));
  EXPECT_EQ(Identify(In(aamMini, N() + ".jpg")), "JPEG 100 50");
  EXPECT_EQ(Identify(In(aamKlein, N() + ".jpg")), "JPEG 150 75");
  EXPECT_FALSE(QFileInfo::exists(In(aamZoom, N() + ".jpg"))) << "skipped after the failure";
  // The made sizes have their new name stored, while the failed and the skipped one stay NULL: a
  // column never names a picture that was not made.
  EXPECT_EQ(Kolom("Fotomini", artikel), N() + ".jpg");
  EXPECT_EQ(Kolom("FotoKlein", artikel), N() + ".jpg");
  EXPECT_TRUE(Waarde("SELECT FotoGroot FROM Artikels WHERE Nummer = ?", {artikel}).IsNull());
  EXPECT_TRUE(Waarde("SELECT Fotozoom FROM Artikels WHERE Nummer = ?", {artikel}).IsNull());
}

TEST_P(ArtikelAfbeeldingen, TheFrameShowsTheFourSizesAndADeleteKeepsTheColumn) {
  const QColor kleuren[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  // Different widths and colours per size, so a picture shown in the wrong control fails on its
  // size or its hue.
  const int maten[4] = {60, 120, 320, 900};
  for (int m = 0; m < 4; ++m) {
    const QString naam = N() + (m == aamZoom ? ".png" : ".jpg");
    QImage beeld(maten[m], maten[m] / 2, QImage::Format_RGB32);
    beeld.fill(kleuren[m]);
    ASSERT_TRUE(beeld.save(In(tArtikelAfbeeldingMaat(m), naam)));
    // The column name comes from the same table of sizes the code uses, at the same index as the
    // folder.
    Db().Execute(QStringLiteral("UPDATE Artikels SET %1 = ? WHERE Nummer = ?")
                     .arg(QLatin1String(ArtikelAfbeeldingMaten()[m].kolom)),
                 {naam, artikel});
  }
  // A name stored by a workstation that ignores case finds its file.
  Db().Execute("UPDATE Artikels SET Fotozoom = ? WHERE Nummer = ?", {N() + ".PNG", artikel});
  Naar(artikel);
  QWidget host;
  host.resize(1000, 700);
  auto* frame = new TArtikelAfbeeldingenFrame(&host);
  (new QVBoxLayout(&host))->addWidget(frame);
  frame->AfbeeldingenTonen();
  EXPECT_TRUE(frame->Afbeelding(aamMini).isNull()) << "out of sight nothing is read";
  host.show();
  QApplication::processEvents();
  for (int m = 0; m < 4; ++m) {
    // Afbeelding() holds the picture at its stored size; the control shows a copy scaled to fit.
    EXPECT_EQ(frame->Afbeelding(m).size(), QSize(maten[m], maten[m] / 2)) << m;
    ASSERT_FALSE(frame->Images[m]->pixmap().isNull()) << m;
    const QImage getoond = frame->Images[m]->pixmap().toImage();
    EXPECT_LE(getoond.width(), frame->Images[m]->width()) << "scaled to fit its control";
    // JPEG shifts colours a little, hence a margin of 8. The four hues lie at least 60 apart, so
    // the margin cannot confuse them.
    EXPECT_LT(qAbs(QColor(getoond.pixel(2, 2)).hue() - kleuren[m].hue()), 8) << m;
  }
  EXPECT_EQ(frame->Image4->objectName(), "Image4");
  EXPECT_EQ(frame->ImageZoom->objectName(), "ImageZoom");
  test::Bekijken(host, "frame-afbeeldingen");

  frame->Action_Afbeeldingen_Verwijderen[aamGroot]->trigger();
  EXPECT_FALSE(QFileInfo::exists(In(aamGroot, N() + ".jpg")));
  EXPECT_TRUE(frame->Afbeelding(aamGroot).isNull());
  EXPECT_TRUE(frame->Image1->pixmap().isNull());
  EXPECT_EQ(Kolom("FotoGroot", artikel), N() + ".jpg") << "the column keeps its value";
  // Deleting one size leaves the pictures of the others on screen.
  EXPECT_FALSE(frame->Afbeelding(aamKlein).isNull());
  // Deleting it again finds no file and only shows the pictures again.
  frame->Action_Afbeeldingen_Verwijderen[aamGroot]->trigger();
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // "Nieuw" runs the window through the form runner; the article of another
  // row gets no picture.
  scope->AnswerForm(kMrCancel);
  frame->Action_Afbeeldingen_Nieuw->trigger();
  EXPECT_EQ(scope->Forms(), QStringList{"FotosToekennenDialoog"});
}

// --- the lightbox --------------------------------------------------------------------

class ArtikelLightbox : public ArtikelAfbeeldingen {
 protected:
  // The base makes artikel current, then the lightbox table is opened afresh, and the frame is
  // built on top of it. The window is shown because the frame does not read pictures while it is
  // out of sight.
  void SetUp() override {
    ArtikelAfbeeldingen::SetUp();
    Lb().Close();
    Lb().Open();
    host.resize(900, 600);
    frame = new TArtikelAfbeeldingenFrame(&host);
    (new QVBoxLayout(&host))->addWidget(frame);
    host.show();
    QApplication::processEvents();
  }
  TMBTable& Lb() { return *Dm().Artikellightbox_Table; }
  // (Nummer, Klein, Groot) of the article's rows in their order.
  QStringList Rijen(int nummer) {
    // Read straight from the database. The second sort key settles the order of rows that share a
    // number.
    QStringList r;
    for (const TDbRow& rij : Db().Execute("SELECT Nummer, Klein, Groot FROM Artikellightbox WHERE Artikelnr = ? "
                                          "ORDER BY Nummer, nummer2",
                                          {nummer})
                                 .rows)
      r << QStringLiteral("%1 %2 %3").arg(rij[0].ToInt64()).arg(rij[1].ToText(), rij[2].ToText());
    return r;
  }
  QString Klein(const QString& naam) const { return LightboxKleinMap() + "/" + naam; }
  QString Groot(const QString& naam) const { return LightboxGrootMap() + "/" + naam; }

  QWidget host;
  // Belongs to host through its parent, so the fixture does not delete it.
  TArtikelAfbeeldingenFrame* frame = nullptr;
};

TEST_P(ArtikelLightbox, ThreePicturesGetNumbersOneToThreeAndTheLowestFreeNames) {
  EXPECT_FALSE(frame->Action_Lightbox_Verwijderen->isEnabled()) << "no pictures yet";
  EXPECT_TRUE(frame->Action_Lightbox_Nieuw->isEnabled());
  EXPECT_TRUE(frame->LightboxAfbeelding().isNull());
  // A small file of the article left behind in upper case takes its counter.
  test::WriteFile(Klein(N() + "_1.JPG"), "achtergebleven");
  scope->AnswerFileDialog({Bron("a.jpg", 3000, 1500, "JPEG", Qt::red), Bron("b.png", 300, 200, "PNG", Qt::green),
                           Bron("c.jpeg", 90, 120, "JPEG", Qt::blue)});
  frame->Action_Lightbox_Nieuw->trigger();
  // The small folder already holds counter 1, so small names get 0, 2 and 3 while the big ones get
  // 0, 1 and 2. A counter counts as taken whatever the extension or letter case: "_1.JPG" also
  // blocks "_1.png".
  EXPECT_EQ(Rijen(artikel),
            (QStringList{QStringLiteral("1 %1_0.jpg %1_0.jpg").arg(N()), QStringLiteral("2 %1_2.png %1_1.png").arg(N()),
                         QStringLiteral("3 %1_3.jpeg %1_2.jpeg").arg(N())}))
      << "the small and the big name each the lowest free counter";
  // Small pictures fit in 60 pixels and big ones in 2000: 3000 x 1500 gives 60 x 30 and 2000 x
  // 1000, and 90 x 120 gives 45 x 60 because the height is the longest side there.
  EXPECT_EQ(Identify(Klein(N() + "_0.jpg")), "JPEG 60 30");
  EXPECT_EQ(Identify(Groot(N() + "_0.jpg")), "JPEG 2000 1000");
  EXPECT_EQ(Identify(Klein(N() + "_2.png")), "PNG 60 40");
  EXPECT_EQ(Identify(Groot(N() + "_1.png")), "PNG 300 200") << "never enlarged";
  EXPECT_EQ(Identify(Klein(N() + "_3.jpeg")), "JPEG 45 60");
  EXPECT_EQ(Waarde("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {artikel}).ToInt64(), 3)
      << "marked changed since publication";
  EXPECT_TRUE(frame->Action_Lightbox_Verwijderen->isEnabled());

  // The big picture follows the current row.
  ASSERT_TRUE(Lb().Locate("Nummer", {2}));
  QApplication::processEvents();
  EXPECT_EQ(frame->LightboxAfbeelding().size(), QSize(300, 200));
  EXPECT_EQ(frame->Grid_LightboxDBTableView1->currentIndex().row(), 1) << "the list shows the current row";
  EXPECT_LT(qAbs(QColor(frame->LightboxAfbeelding().pixel(5, 5)).hue() - QColor(Qt::green).hue()), 8);
  ASSERT_TRUE(Lb().Locate("Nummer", {1}));
  EXPECT_EQ(frame->LightboxAfbeelding().size(), QSize(2000, 1000));

  // The thumbnail column: the small picture at the left plus 10 pixels, at
  // the top, read once however often it is drawn.
  TcxGridDBTableView* grid = frame->Grid_LightboxDBTableView1;
  const int icon = grid->ColumnOfField("icon");
  ASSERT_GE(icon, 0);
  grid->viewport()->repaint();
  // Counts the thumbnail files read so far, one for each of the three rows.
  const int gelezen = frame->IconDelegate->Gelezen();
  EXPECT_EQ(gelezen, 3);
  const QRect cel = grid->visualRect(grid->model()->index(0, icon));
  const QImage beeld = grid->viewport()->grab().toImage();
  // Three pixels in is still the white margin; twelve pixels in is two pixels inside the red
  // picture, which starts at ten.
  EXPECT_EQ(QColor(beeld.pixel(cel.left() + 3, cel.top() + 3)), QColor(Qt::white));
  EXPECT_LT(qAbs(QColor(beeld.pixel(cel.left() + 12, cel.top() + 5)).hue() - QColor(Qt::red).hue()), 8);
  for (int i = 0; i < 3; ++i)
    grid->viewport()->repaint();
  EXPECT_EQ(frame->IconDelegate->Gelezen(), gelezen) << "thumbnails come from the cache";
  test::Bekijken(host, "frame-lightbox");

  // A small file left behind by a deleted row is skipped next time.
  ASSERT_TRUE(Lb().Locate("Nummer", {3}));
  // The big file is already gone, and the deletion still has to remove the small file and the row.
  QFile::remove(Groot(N() + "_2.jpeg"));
  frame->Action_Lightbox_Verwijderen->trigger();
  EXPECT_FALSE(QFileInfo::exists(Klein(N() + "_3.jpeg")));
  test::WriteFile(Klein(N() + "_3.gif"), "achtergebleven");
  scope->AnswerFileDialog({Bron("d.bmp", 30, 30, "BMP")});
  frame->Action_Lightbox_Nieuw->trigger();
  // Small counters 0 and 2 belong to rows, and 1 and 3 to files left behind, so the new one gets
  // 4. In the big folder 0 and 1 are in use, which gives 2. The row number is 3 again, because
  // that row was deleted.
  EXPECT_EQ(Rijen(artikel).last(), QStringLiteral("3 %1_4.bmp %1_2.bmp").arg(N()));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// A move first puts the article's pictures in order and numbers them from 1, then swaps the
// current one with its neighbour. Numbers with gaps or below zero are repaired on the way.
TEST_P(ArtikelLightbox, MovingRenumbersOnlyTheArticlesOwnPictures) {
  // Numbers with a gap and a negative one; another article's rows alongside.
  for (const auto& [nr, n] : {std::pair{artikel, -2}, {artikel, 5}, {artikel, 9}, {ander, 1}, {ander, 7}})
    Db().Execute("INSERT INTO Artikellightbox (Artikelnr, Nummer, Klein, Groot) VALUES (?, ?, ?, ?)",
                 {nr, n, QStringLiteral("k%1").arg(n), QStringLiteral("g%1").arg(n)});
  Naar(artikel);
  Lb().Refresh();
  ASSERT_TRUE(Lb().Locate("Nummer", {-2}));
  // The picture is already first, so nothing swaps, but -2, 5 and 9 still become 1, 2 and 3.
  frame->Action_Lightbox_Omhoog->trigger();
  EXPECT_EQ(Rijen(artikel), (QStringList{"1 k-2 g-2", "2 k5 g5", "3 k9 g9"})) << "first up: 1..n, order kept";
  EXPECT_EQ(Rijen(ander), (QStringList{"1 k1 g1", "7 k7 g7"})) << "another article's pictures stay";
  frame->Action_Lightbox_Omlaag->trigger();
  EXPECT_EQ(Rijen(artikel), (QStringList{"1 k5 g5", "2 k-2 g-2", "3 k9 g9"}));
  EXPECT_EQ(Lb().FieldByName("Klein").AsString(), "k-2") << "the moved picture stays current";
  ASSERT_TRUE(Lb().Locate("Nummer", {3}));
  frame->Action_Lightbox_Omlaag->trigger();
  EXPECT_EQ(Rijen(artikel), (QStringList{"1 k5 g5", "2 k-2 g-2", "3 k9 g9"})) << "the last stays last";

  // Delete: rows whose files are gone (or lead out of their folder) go all
  // the same, the file outside stays.
  const QString buiten = QDir(LightboxKleinMap() + "/../../..").absoluteFilePath("k.jpg");
  test::WriteFile(buiten, "buiten");
  // The three rows of the article now point at the one file outside, so each of the deletes below
  // is put to the test.
  Db().Execute("UPDATE Artikellightbox SET Klein = '../../../k.jpg' WHERE Artikelnr = ?", {artikel});
  Lb().Refresh();
  for (int i = 0; i < 3; ++i)
    frame->Action_Lightbox_Verwijderen->trigger();
  EXPECT_TRUE(Rijen(artikel).isEmpty());
  EXPECT_TRUE(QFileInfo::exists(buiten));
  EXPECT_FALSE(frame->Action_Lightbox_Verwijderen->isEnabled());
  EXPECT_TRUE(frame->LightboxAfbeelding().isNull());
  // The command is disabled by now, so triggering it does nothing; the other article's rows prove
  // that it did not fall through to them.
  frame->Action_Lightbox_Verwijderen->trigger();
  EXPECT_EQ(Rijen(ander).size(), 2);
  QFile::remove(buiten);
}

TEST_P(ArtikelLightbox, BadPicturesAddNoRowAndNoFile) {
  const QString kapot = bronnen.filePath("kapot.jpg");
  test::WriteFile(kapot, "geen jpeg");
  const QString goed = Bron("goed.png", 50, 50, "PNG");
  // The damaged file stops the rest of the choice; files missing are passed.
  scope->Answer(rMessageDialogAnswer{});
  // The missing file is passed over, the damaged one stops the series, and the valid one behind it
  // is never reached, so no row is added.
  EXPECT_EQ(LightboxToevoegen(Lb(), artikel, {bronnen.filePath("weg.png"), kapot, goed}), 0);
  EXPECT_TRUE(scope->Shown(31130));
  EXPECT_TRUE(Rijen(artikel).isEmpty());
  EXPECT_TRUE(QDir(LightboxKleinMap()).entryList(QDir::Files).isEmpty()) << "the claimed name is given back";
  EXPECT_TRUE(QDir(LightboxGrootMap()).entryList(QDir::Files).isEmpty());
  // Nothing was added, so the article is not marked as changed either.
  EXPECT_EQ(Waarde("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {artikel}).ToInt64(), 2);
  // The choice window's files that do not exist add nothing and ask nothing.
  scope->Clear();
  scope->AnswerFileDialog({bronnen.filePath("weg.png")});
  frame->Action_Lightbox_Nieuw->trigger();
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  EXPECT_TRUE(Rijen(artikel).isEmpty());
}

// Claiming a name must find a free counter and create the file in one step. If looking and
// creating were apart, two workstations could both see the same counter free and one picture would
// overwrite the other.
TEST_P(ArtikelLightbox, TwoProcessesClaimingNamesAtOnceNeverShareOne) {
  const QString map = LightboxKleinMap();
  const QString start = bronnen.filePath("start");
  QProcess ander;
  ander.start(test::TestFilesProgram(), {"lightbox-claim", map, N(), ".jpg", "40", start});
  ASSERT_TRUE(ander.waitForStarted());
  // Written when the other process is already running, so that the two loops overlap instead of
  // following each other.
  test::WriteFile(start, "");
  QStringList eigen;
  // Alternates ".JPG" and ".jpg" while the other process asks for ".jpg", so counters have to be
  // unique across letter case too.
  for (int i = 0; i < 40; ++i)
    eigen << LightboxNaamClaimen(map, artikel, i % 2 ? ".jpg" : ".JPG");
  ASSERT_TRUE(ander.waitForFinished(60000));
  EXPECT_EQ(ander.exitCode(), 0) << ander.readAllStandardError().toStdString();
  QStringList alle = eigen + QString::fromUtf8(ander.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(alle.size(), 80);
  QSet<QString> tellers;
  for (const QString& pad : alle) {
    EXPECT_TRUE(QFileInfo::exists(pad)) << pad.toStdString();
    // Compared without extension and in lower case, so "_5.jpg" and "_5.JPG" count as one counter
    // handed out twice.
    tellers.insert(QFileInfo(pad).completeBaseName().toLower());
  }
  EXPECT_EQ(tellers.size(), 80) << "no counter handed out twice";
  // One file per claim: a claimed name exists on disk from the moment it is given out.
  EXPECT_EQ(QDir(map).entryList(QDir::Files).size(), 80);
}

// The frame on the article window's "Media" page: its buttons are the
// window's ribbon commands, and the delayed load shows the pictures.
TEST_P(ArtikelLightbox, TheArticleWindowPlacesTheFrameAndItsCommandsCallIt) {
  const QString klein = In(aamKlein, N() + ".png");
  QImage beeld(80, 40, QImage::Format_RGB32);
  beeld.fill(Qt::magenta);
  ASSERT_TRUE(beeld.save(klein));
  Db().Execute("UPDATE Artikels SET FotoKlein = ? WHERE Nummer = ?", {N() + ".png", artikel});
  // Starts on the other article, so that moving to artikel later is a real change of row, which
  // sets off the delayed load.
  Naar(ander);
  TArtikelenDialoog venster(nullptr);
  // With no delay the timer fires in the next round of events, and the test need not wait for it.
  venster.Timer1->setInterval(0);
  venster.show();
  QApplication::processEvents();
  ASSERT_TRUE(venster.Afbeeldingen);
  EXPECT_TRUE(venster.PaginaInhoud("Afbeeldingen")->isAncestorOf(venster.Afbeeldingen));
  // The page has to be in front, because the frame loads no picture while it is hidden.
  venster.PaginaTonen("Media");
  venster.LG_Tabs_Media->setCurrentWidget(venster.Pagina("Afbeeldingen"));
  QApplication::processEvents();
  ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {artikel}));
  // At most 100 rounds of 10 milliseconds, so a load that never comes fails after about a second
  // instead of hanging the test.
  for (int i = 0; i < 100 && venster.Afbeeldingen->Afbeelding(aamKlein).isNull(); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(venster.Afbeeldingen->Afbeelding(aamKlein).size(), QSize(80, 40)) << "shown by the delayed load";
  venster.showNormal();
  venster.resize(venster.minimumSize().expandedTo(QSize(1024, 700)));
  QApplication::processEvents();
  auto* scroll = qobject_cast<QScrollArea*>(venster.Pagina("Afbeeldingen"));
  ASSERT_TRUE(scroll);
  // A maximum of 0 means there is nothing to scroll sideways.
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "the page fits the editor's column at 1024 x 700";
  // The page as the user sees it (the window's own parts are checked by its
  // own tests).
  venster.grab().save(test::AfdrukMap() + "/" + QGuiApplication::platformName() + "-artikelen-afbeeldingen.png");

  QAction* nieuw = venster.Actie("Action_Lightbox_Nieuw");
  QAction* verwijderen = venster.Actie("Action_Lightbox_Verwijderen");
  ASSERT_TRUE(nieuw && verwijderen);
  // The very same action object, so enabling or disabling it works on the ribbon and on the
  // frame's button at once.
  EXPECT_EQ(venster.Afbeeldingen->Action_Lightbox_Nieuw, nieuw) << "one command, the ribbon's";
  EXPECT_FALSE(verwijderen->isEnabled());
  scope->AnswerFileDialog({Bron("galerij.jpg", 120, 90, "JPEG")});
  // Pressed in the frame, while the deletions below go through the window's own commands: both
  // roads lead to the same code.
  venster.Afbeeldingen->findChild<QPushButton*>("Button_Lightbox_Nieuw")->click();
  EXPECT_EQ(Rijen(artikel), QStringList{QStringLiteral("1 %1_0.jpg %1_0.jpg").arg(N())});
  EXPECT_TRUE(verwijderen->isEnabled());
  EXPECT_EQ(venster.Afbeeldingen->LightboxAfbeelding().size(), QSize(120, 90));
  verwijderen->trigger();
  EXPECT_TRUE(Rijen(artikel).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Klein(N() + "_0.jpg")));
  venster.Actie("Action_Afbeeldingen_VerwijderenKlein")->trigger();
  EXPECT_FALSE(QFileInfo::exists(klein));
  EXPECT_TRUE(venster.Afbeeldingen->Afbeelding(aamKlein).isNull());
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// The lightbox of an article in a catalogue of real size, with the
// generator's rows and files: the gallery shows, a new picture takes the
// next number and the lowest free name beside the generator's, and moving
// and deleting touch only that article's rows.
constexpr test::rBenchGrootte kGrootte{
    .articles = 20000, .customers = 100, .salesLines = 1000, .catalogueExtras = true};

// The base class generates an administration of the size given in kGrootte, including the
// catalogue's picture rows and files.
class ArtikelLightboxGroot : public test::TBenchAdministratieTest {
 protected:
  ArtikelLightboxGroot() : TBenchAdministratieTest(kGrootte) {}
};

TEST_P(ArtikelLightboxGroot, TheGalleryOfAnArticleAmongTwentyThousand) {
  TDataMod_Ord& dm = admin->DataMod();
  dm.Artikellightbox_Table->Close();
  dm.Artikellightbox_Table->Open();
  // An article of the picture node (its files exist) and one outside it.
  int metBestanden = 0;
  int zonder = 0;
  // Takes the first article with a file and the first without. Counter 1 is the one to look for,
  // since the generator's names begin at "_1".
  for (const TDbRow& r : Db().Execute("SELECT DISTINCT Artikelnr FROM Artikellightbox ORDER BY Artikelnr").rows) {
    const int nr = static_cast<int>(r[0].ToInt64());
    const bool bestand = QFileInfo::exists(LightboxGrootMap() + QStringLiteral("/%1_1.jpg").arg(nr));
    if (bestand && !metBestanden)
      metBestanden = nr;
    if (!bestand && !zonder)
      zonder = nr;
    if (metBestanden && zonder)
      break;
  }
  ASSERT_GT(metBestanden, 0);
  ASSERT_GT(zonder, 0);
  const auto rijen = [&](int nr) {
    QStringList r;
    for (const TDbRow& rij :
         Db().Execute("SELECT Nummer, Klein FROM Artikellightbox WHERE Artikelnr = ? ORDER BY Nummer", {nr}).rows)
      r << QStringLiteral("%1 %2").arg(rij[0].ToInt64()).arg(rij[1].ToText());
    return r;
  };
  // The count and the sum of the numbers stand in for comparing thousands of rows: a row added,
  // removed or renumbered in another article would normally shift one of them.
  const auto anderen = [&](int nr) {
    return Db().Execute("SELECT COUNT(*), SUM(Nummer) FROM Artikellightbox WHERE Artikelnr <> ?", {nr}).rows[0];
  };
  // Taken before the first change, to compare with at the end.
  const TDbRow voor = anderen(metBestanden);

  QWidget host;
  host.resize(900, 700);
  auto* frame = new TArtikelAfbeeldingenFrame(&host);
  (new QVBoxLayout(&host))->addWidget(frame);
  host.show();
  ASSERT_TRUE(dm.Artikels_Table->Locate("Nummer", {zonder}));
  QApplication::processEvents();
  EXPECT_TRUE(frame->LightboxAfbeelding().isNull()) << "names whose files are not there show nothing";
  // The rows are there even though their files are not, so they can still be deleted.
  EXPECT_TRUE(frame->Action_Lightbox_Verwijderen->isEnabled());
  ASSERT_TRUE(dm.Artikels_Table->Locate("Nummer", {metBestanden}));
  QApplication::processEvents();
  EXPECT_EQ(frame->LightboxAfbeelding().size(), QSize(240, 240));
  frame->AfbeeldingenTonen();
  EXPECT_EQ(frame->Afbeelding(aamZoom).size(), QSize(320, 320));

  const QString n = QString::number(metBestanden);
  QTemporaryDir bronnen;
  QImage beeld(500, 250, QImage::Format_RGB32);
  beeld.fill(Qt::cyan);
  ASSERT_TRUE(beeld.save(bronnen.filePath("nieuw.jpg")));
  scope->AnswerFileDialog({bronnen.filePath("nieuw.jpg")});
  frame->Action_Lightbox_Nieuw->trigger();
  // The generator used counters 1 and 2, so 0 is the lowest free one, while the row number goes on
  // to 3.
  EXPECT_EQ(rijen(metBestanden), (QStringList{"1 " + n + "_1.jpg", "2 " + n + "_2.jpg", "3 " + n + "_0.jpg"}));
  EXPECT_EQ(Identify(LightboxKleinMap() + "/" + n + "_0.jpg"), "JPEG 60 30");
  frame->Action_Lightbox_Omhoog->trigger();
  // Moving up swaps the numbers 2 and 3; the file names stay with their pictures.
  EXPECT_EQ(rijen(metBestanden), (QStringList{"1 " + n + "_1.jpg", "2 " + n + "_0.jpg", "3 " + n + "_2.jpg"}));
  frame->Action_Lightbox_Verwijderen->trigger();
  // A deletion leaves a gap and does not renumber: 1 and 3 remain.
  EXPECT_EQ(rijen(metBestanden), (QStringList{"1 " + n + "_1.jpg", "3 " + n + "_2.jpg"}));
  EXPECT_FALSE(QFileInfo::exists(LightboxKleinMap() + "/" + n + "_0.jpg"));
  EXPECT_FALSE(QFileInfo::exists(LightboxGrootMap() + "/" + n + "_0.jpg"));
  const TDbRow na = anderen(metBestanden);
  EXPECT_EQ(na[0].ToInt64(), voor[0].ToInt64()) << "no other article's picture touched";
  EXPECT_EQ(na[1].ToInt64(), voor[1].ToInt64());
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// These fixtures run on both engines, under names such as "Engines/ArtikelAfbeeldingen", which the
// filter below relies on.
BREVANTO_ON_BOTH_ENGINES(ArtikelAfbeeldingen);
BREVANTO_ON_BOTH_ENGINES(ArtikelLightbox);
BREVANTO_ON_BOTH_ENGINES(ArtikelLightboxGroot);

// Once more on a real X server with a window manager, where focus, default
// button and sizes are the window system's own.
TEST(ArtikelAfbeeldingenOpX, TheDialogAndTheFrameOnARealXServer) {
  const QStringList namen{"fotos-toekennen", "frame-afbeeldingen", "frame-lightbox"};
  // Pictures of an earlier run are removed first, or they would satisfy the check at the end.
  for (const QString& naam : namen)
    QFile::remove(test::AfdrukMap() + "/xcb-" + naam + ".png");
  QString uitvoer;
  // Runs on SQLite alone, since the window system and not the database is the subject here.
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("Engines/ArtikelAfbeeldingen.TheDialogsKeysAndPicture/SQLite:"
                                                   "Engines/ArtikelAfbeeldingen.TheFrameShows*/SQLite:"
                                                   "Engines/ArtikelLightbox.ThreePictures*/SQLite"),
                                    uitvoer),
            0)
      << uitvoer.right(6000).toStdString();
  // A filter that matches nothing also ends with exit code 0, so the number of tests passed is
  // checked as well. It has to change along with the filter.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 3 tests"))) << uitvoer.right(3000).toStdString();
  for (const QString& naam : namen)
    EXPECT_TRUE(QFileInfo::exists(test::AfdrukMap() + "/xcb-" + naam + ".png")) << naam.toStdString();
}

}  // namespace
