/*
 * Exercises the files under the media-block editor without any window: the list of block names in
 * a folder's structure file, the block files beside it and the properties of each block. A folder
 * object is made from an owner, Laden reads the list, and adding, deleting or moving a block
 * writes the list back at once, while SetRegels waits for Opslaan. Properties travel as a separate
 * object that is read or written for one block name. The tests compare raw bytes, because
 * encoding, line ends and key order are part of what must hold.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "catalogue/mediablocks/U_MediaBlokMap.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_FormatSettings.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {

// Gives each test an empty administration folder inside a temporary one and a central module that
// points to it; owner folders are resolved below that folder.
class MediaBlokMap : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    // Called at both ends of a test, so that none depends on the state the one before it left
    // behind.
    MapCacheUitzetten();
    admin_ = Path("Admin");
    ASSERT_TRUE(QDir().mkpath(admin_));
    module_.SetAdminFolder(admin_);
    module_.AdministratieNaam = QStringLiteral("Admin");
  }
  void TearDown() override { MapCacheUitzetten(); }
  QString A(const QString& relatief) const { return admin_ + QLatin1Char('/') + relatief; }
  // A folder of article 812's details with a structure file of these bytes.
  TMediaBlokMap MetStructuur(const QByteArray& bytes) {
    // Only writes the file. The caller must still call Laden before it can use the lines, which
    // lets a test add more files first.
    TMediaBlokMap m = TMediaBlokMap::VanEigenaar(mbktArticles, QStringLiteral("812"), QStringLiteral("l"), {});
    test::WriteFile(m.StructuurBestand(), bytes);
    return m;
  }

  QString admin_;
  TCentralModule module_;
};

}  // namespace

TEST_F(MediaBlokMap, TheOwnersFolderIsLowerCaseAndMadeOnlyByTheFirstWrite) {
  // An article group has an extra level part in its path, and the language EN becomes en.
  TMediaBlokMap m =
      TMediaBlokMap::VanEigenaar(mbktArticlegroups, QStringLiteral("7"), QStringLiteral("2"), QStringLiteral("EN"));
  EXPECT_EQ(m.Map(), A("mediablocks/articlegroups/level/7/2/en"));
  EXPECT_FALSE(QFileInfo::exists(A("mediablocks"))) << "binding or reading makes no folder";
  // Loading succeeds without a file, so a new owner is not mistaken for a read error.
  ASSERT_TRUE(m.Laden());
  EXPECT_TRUE(m.Regels().isEmpty()) << "a missing structure file is an empty list";
  EXPECT_FALSE(QFileInfo::exists(A("mediablocks")));
  // Without an owner number there is no folder to point to, and the object stays unbound.
  EXPECT_FALSE(TMediaBlokMap::VanEigenaar(mbktArticles, {}, QStringLiteral("s"), {}).Gebonden());
  EXPECT_EQ(
      TMediaBlokMap::VanEigenaar(mbktArticles, QStringLiteral("812"), QStringLiteral("l"), QStringLiteral("EN")).Map(),
      A("mediablocks/articles/812/l/en"));
  // Empty parts are left out of the path altogether; no empty folder level takes their place.
  EXPECT_EQ(TMediaBlokMap::VanEigenaar(mbktExtrapages, QStringLiteral("3"), {}, {}).Map(),
            A("mediablocks/extrapages/3"));
  EXPECT_EQ(TMediaBlokMap::VanEigenaar(mbktWelcomeText, QStringLiteral("4"), {}, QStringLiteral("DE")).Map(),
            A("mediablocks/welcometext/4/de"));
}

TEST_F(MediaBlokMap, AWindowsStructureFileReadsAndWritesBackByteForByte) {
  // Windows-1252 with "ë" in a name, LF-only lines, blank lines, blanks
  // around names and no last line end.
  TMediaBlokMap m = MetStructuur(
      "ms1.rvf\n\n  tw\xEB"
      "e.jpg  \n\r\nms3.html");
  ASSERT_TRUE(m.Laden());
  // Blank lines are dropped and blanks around a name are cut off, so five line ends leave three
  // names, with EB read as ë.
  EXPECT_EQ(m.Regels(), (QStringList{"ms1.rvf", QStringLiteral("tw\u00EBe.jpg"), "ms3.html"}));
  EXPECT_EQ(m.Codering(), tTextEncoding::teWindows1252);
  ASSERT_TRUE(m.Opslaan());
  // Saving keeps the encoding but settles the layout: each name on its own line, ended by CR LF,
  // without the blanks.
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()), QByteArray("ms1.rvf\r\ntw\xEB"
                                                             "e.jpg\r\nms3.html\r\n"));
}

TEST_F(MediaBlokMap, MarkedFilesKeepTheirMark) {
  // Each case gives the bytes read, the encoding found and the bytes written back. The UTF-16
  // texts hold null bytes, so their length is passed: a 2-byte mark and 8 characters make 18, and
  // the added CR makes 20. The digit 1 is spelled \x31 because after \0 a plain 1 would be read as
  // part of the octal escape.
  struct Case {
    QByteArray bytes;
    tTextEncoding encoding;
    QByteArray written;
  } const cases[] = {
      {QByteArray("\xEF\xBB\xBFms1.rvf\r\ntw\xC3\xAB"
                  "e.jpg"),
       tTextEncoding::teUtf8Bom,
       QByteArray("\xEF\xBB\xBFms1.rvf\r\ntw\xC3\xAB"
                  "e.jpg\r\n")},
      {QByteArray("\xFF\xFEm\0s\0\x31\0.\0r\0v\0f\0\n\0", 18), tTextEncoding::teUtf16LE,
       QByteArray("\xFF\xFEm\0s\0\x31\0.\0r\0v\0f\0\r\0\n\0", 20)},
      {QByteArray("tw\xC3\xAB"
                  "e.jpg\n"),
       tTextEncoding::teUtf8,
       QByteArray("tw\xC3\xAB"
                  "e.jpg\r\n")},
  };
  for (const Case& c : cases) {
    TMediaBlokMap m = MetStructuur(c.bytes);
    ASSERT_TRUE(m.Laden());
    // The last case has no mark and is known by its content: C3 AB is a valid UTF-8 pair, whereas
    // the lone EB followed by e in the test above is not, which makes that file Windows-1252.
    EXPECT_EQ(m.Codering(), c.encoding);
    ASSERT_TRUE(m.Opslaan());
    EXPECT_EQ(test::ReadFile(m.StructuurBestand()), c.written);
  }
}

TEST_F(MediaBlokMap, ANewFileIsWindows1252UnlessANameNeedsMore) {
  TMediaBlokMap m = TMediaBlokMap::VanEigenaar(mbktArticles, QStringLiteral("5"), QStringLiteral("s"), {});
  // The letter é exists in Windows-1252 and is written as the one byte E9.
  m.SetRegels({QStringLiteral("caf\u00E9.jpg")});
  ASSERT_TRUE(m.Opslaan());
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()), QByteArray("caf\xE9.jpg\r\n"));
  // Cyrillic letters do not fit in Windows-1252, so the same object now writes the whole file as
  // UTF-8, and é changes to two bytes with it.
  m.SetRegels({QStringLiteral("\u0414\u043E\u043C.jpg"), QStringLiteral("caf\u00E9.jpg")});
  ASSERT_TRUE(m.Opslaan());
  const QByteArray utf8 = test::ReadFile(m.StructuurBestand());
  EXPECT_EQ(utf8, QString("\u0414\u043E\u043C.jpg\r\ncaf\u00E9.jpg\r\n").toUtf8()) << "no name becomes \"?\"";
  // A second object reads the folder afresh, so the names must come from the file and not from
  // memory.
  TMediaBlokMap terug(m.Map());
  ASSERT_TRUE(terug.Laden());
  EXPECT_EQ(terug.Regels(), m.Regels());
}

TEST_F(MediaBlokMap, LinesThatAreNoPlainNameAreListedButNeverTouched) {
  test::WriteFile(A("outside.jpg"), "keep");
  // Four steps up from mediablocks/articles/812/l lead to the administration folder, so the last
  // line points exactly at the outside.jpg made above. The other lines try a parent folder, an
  // absolute path, a backslash, the two dot names and a drive letter.
  TMediaBlokMap m =
      MetStructuur("../x.jpg\r\n/etc/passwd\r\na\\b.rvf\r\n..\r\n.\r\nC:boot.ini\r\n../../../../outside.jpg\r\n");
  ASSERT_TRUE(m.Laden());
  ASSERT_EQ(m.Regels().size(), 7);
  for (const QString& regel : m.Regels()) {
    EXPECT_FALSE(IsMediaBlokNaam(regel)) << regel.toStdString();
    EXPECT_EQ(QString::fromLatin1(MediaBlokSoort(regel).caption), QStringLiteral("Onbekend")) << regel.toStdString();
    // An empty path tells callers that there is no file to read, write or delete for this line.
    EXPECT_EQ(m.BlokPad(regel), QString());
  }
  // Deleting such an entry succeeds but takes away its line only. It goes from the last index down
  // until the list is empty.
  while (!m.Regels().isEmpty())
    ASSERT_TRUE(m.BlokVerwijderen(static_cast<int>(m.Regels().size()) - 1));
  EXPECT_EQ(test::ReadFile(A("outside.jpg")), "keep");
  EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/etc/passwd")));
  // The structure file itself remains, with no bytes in it.
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()), QByteArray());
}

TEST_F(MediaBlokMap, ALinkLeadingOutOfTheFolderIsNoBlock) {
  test::WriteFile(A("secret.txt"), "secret");
  TMediaBlokMap m = MetStructuur("ms1.jpg\r\nms2.jpg\r\n");
  // ms1.jpg has a plain name and passes the name check, so it is only by following the link that
  // its target outside the folder is noticed.
  ASSERT_TRUE(QFile::link(A("secret.txt"), m.Map() + "/ms1.jpg"));
  test::WriteFile(m.Map() + "/inner.jpg", "in");
  ASSERT_TRUE(QFile::link(m.Map() + "/inner.jpg", m.Map() + "/ms2.jpg"));
  ASSERT_TRUE(m.Laden());
  EXPECT_EQ(m.BlokPad("ms1.jpg"), QString());
  // The path of the link is given back, not that of inner.jpg.
  EXPECT_EQ(m.BlokPad("ms2.jpg"), m.Map() + "/ms2.jpg") << "a link inside the folder is fine";
}

TEST_F(MediaBlokMap, TenThousandLinesAndANameTwice) {
  QByteArray bytes;
  for (int i = 1; i <= 10000; ++i)
    bytes += "ms" + QByteArray::number(i) + ".rvf\r\n";
  // A repeated name is kept as a line of its own: 10000 different names and one repeat make 10001
  // lines, and the order stays as read.
  bytes += "ms5.rvf\r\n";
  TMediaBlokMap m = MetStructuur(bytes);
  ASSERT_TRUE(m.Laden());
  EXPECT_EQ(m.Regels().size(), 10001);
  EXPECT_EQ(m.Regels().count("ms5.rvf"), 2);
  ASSERT_TRUE(m.Opslaan());
  // The input already ends each line in CR LF and holds no blanks to cut, so here saving must give
  // back the same bytes.
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()), bytes);
}

TEST_F(MediaBlokMap, AFolderNamedInTheStructureIsNeitherReadNorDeleted) {
  TMediaBlokMap m = MetStructuur("sub.jpg\r\n");
  // Both the block name and its .txt companion name are folders here, so reading properties finds
  // nothing and deleting must pass over both.
  ASSERT_TRUE(QDir().mkpath(m.Map() + "/sub.jpg"));
  test::WriteFile(m.Map() + "/sub.jpg.txt/x", "x");
  ASSERT_TRUE(m.Laden());
  EXPECT_TRUE(m.EigenschappenLezen("sub.jpg").Waarde("link").isEmpty());
  // The entry goes from the list and the call succeeds, though nothing on disk is removed but its
  // line.
  ASSERT_TRUE(m.BlokVerwijderen(0));
  EXPECT_TRUE(QFileInfo(m.Map() + "/sub.jpg").isDir());
  EXPECT_TRUE(QFileInfo::exists(m.Map() + "/sub.jpg.txt/x"));
}

TEST_F(MediaBlokMap, KindsByTheirLastExtension) {
  struct Case {
    const char* name;
    tBlockType type;
    // Letter case does not count, and only the part after the last dot decides: ms1.png.countdown
    // is a countdown, not a picture. A btNone type alone does not mean unknown, since catalog_exp
    // has it too; the caption tells them apart.
    const char* caption;
  } const cases[] = {
      {"ms1.JPG", btImage, "Afbeelding"},
      {"ms1.svg", btImage, "Afbeelding"},
      {"ms1.png.countdown", btCountDown, "Countdown"},
      {"ms1.Rvf", btText, "Opgemaakte tekst"},
      {"ms1.contentpagesviewlink", btHyperlinkArticlegroupviewLink, "Link naar overzicht van contentpagina's"},
      {"ms1.catalog_exp", btNone, "Artikelgroeppagina's"},
      {"ms1.highlight_blocks", btHighlightblocks, "Highlightblocks"},
      {"ms1.doc", btNone, "Onbekend"},
      {"noextension", btNone, "Onbekend"},
  };
  for (const Case& c : cases) {
    const rMediaBlokSoort& s = MediaBlokSoort(QLatin1String(c.name));
    EXPECT_EQ(s.blokType, c.type) << c.name;
    EXPECT_STREQ(s.caption, c.caption) << c.name;
  }
  // Every command of the editor names a kind the table knows.
  int metCommando = 0;
  for (const rMediaBlokSoort& s : MediaBlokSoorten())
    if (*s.commando) {
      ++metCommando;
      // Comparing addresses demands the very same row, so an extension may not lead from one
      // command's row to another.
      EXPECT_EQ(MediaBlokSoortVanExtensie(QLatin1String(s.extensie)), &s);
    }
  // Keeps the loop from passing on a table that is empty or has lost its commands.
  EXPECT_GT(metCommando, 40);
}

TEST_F(MediaBlokMap, NewBlocksTakeTheLowestFreeNumberPerExtension) {
  TMediaBlokMap m = TMediaBlokMap::VanEigenaar(mbktArticles, QStringLiteral("1"), QStringLiteral("s"), {});
  test::WriteFile(Path("photo.jpeg"), "jpeg-bytes");
  ASSERT_TRUE(m.Laden());
  // The last number is the index after which the block is inserted; -1 puts it at the front.
  EXPECT_EQ(m.BlokAanmaken("jpeg", Path("photo.jpeg"), -1), QStringLiteral("ms1.jpeg"));
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()), QByteArray("ms1.jpeg\r\n"));
  EXPECT_EQ(test::ReadFile(m.Map() + "/ms1.jpeg"), "jpeg-bytes");

  // Goes after index 0, which gives ms1.jpeg, ms1.rvf.
  EXPECT_EQ(m.BlokAanmaken("rvf", {}, 0), QStringLiteral("ms1.rvf")) << "ms1.jpeg does not hold ms1.rvf back";
  EXPECT_EQ(test::ReadFile(m.Map() + "/ms1.rvf"), QByteArray()) << "a new text block is an empty file";
  test::WriteFile(m.Map() + "/MS2.RVF", "old");
  // MS2.RVF is not in the list but lies in the folder, and a file counts as taken as well: 1 and 2
  // are in use, so 3 is the first free number.
  EXPECT_EQ(m.VrijeNaam("RVF"), QStringLiteral("ms3.rvf")) << "compared without letter case, made lower case";
  EXPECT_EQ(m.BlokAanmaken("png.countdown", {}, -1), QStringLiteral("ms1.png.countdown"));
  EXPECT_EQ(m.Regels(), (QStringList{"ms1.png.countdown", "ms1.jpeg", "ms1.rvf"}));

  // With ms1.rvf deleted, the next text block is ms1.rvf again, after the selected entry.
  ASSERT_TRUE(m.BlokVerwijderen(2));
  EXPECT_EQ(m.BlokAanmaken("rvf", {}, 0), QStringLiteral("ms1.rvf"));
  EXPECT_EQ(m.Regels(), (QStringList{"ms1.png.countdown", "ms1.rvf", "ms1.jpeg"}));
}

TEST_F(MediaBlokMap, ASourceThatCannotBeCopiedAddsNoBlock) {
  TMediaBlokMap m = TMediaBlokMap::VanEigenaar(mbktArticles, QStringLiteral("2"), QStringLiteral("s"), {});
  ASSERT_TRUE(m.Laden());
  QString fout;
  // The copy comes before the list is touched, so a failure gives an empty name and a reason, and
  // leaves neither a line nor a structure file nor a half-made block.
  EXPECT_EQ(m.BlokAanmaken("jpg", Path("gone.jpg"), -1, &fout), QString());
  EXPECT_FALSE(fout.isEmpty());
  EXPECT_TRUE(m.Regels().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(m.StructuurBestand()));
  EXPECT_FALSE(QFileInfo::exists(m.Map() + "/ms1.jpg"));
}

TEST_F(MediaBlokMap, DeletingRemovesTheCompanionButNotOtherFiles) {
  TMediaBlokMap m = MetStructuur("ms3.jpg\r\nms4.youtube\r\n");
  test::WriteFile(m.Map() + "/ms3.jpg", "p");
  test::WriteFile(m.Map() + "/ms3.jpg.txt", "link=x\r\n");
  test::WriteFile(m.Map() + "/ms4.youtube", "text=abc\r\n");
  // This name begins like that of the block, but only the block file and its .txt companion belong
  // to the block.
  test::WriteFile(m.Map() + "/ms4.youtube.keep", "k");
  ASSERT_TRUE(m.Laden());
  ASSERT_TRUE(m.BlokVerwijderen(0));
  EXPECT_FALSE(QFileInfo::exists(m.Map() + "/ms3.jpg"));
  EXPECT_FALSE(QFileInfo::exists(m.Map() + "/ms3.jpg.txt"));
  // Index 0 again: after the first deletion ms4.youtube has moved up.
  ASSERT_TRUE(m.BlokVerwijderen(0));
  EXPECT_FALSE(QFileInfo::exists(m.Map() + "/ms4.youtube"));
  EXPECT_TRUE(QFileInfo::exists(m.Map() + "/ms4.youtube.keep"));
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()), QByteArray());
}

TEST_F(MediaBlokMap, MovingAtEitherEndChangesAndWritesNothing) {
  // The bare LF and the missing last line end would turn into CR LF at any save, so unchanged
  // bytes prove that a refused move did not write.
  TMediaBlokMap m = MetStructuur("a.rvf\nb.rvf");
  ASSERT_TRUE(m.Laden());
  EXPECT_FALSE(m.Verplaatsen(0, -1));
  EXPECT_FALSE(m.Verplaatsen(1, +1));
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()), QByteArray("a.rvf\nb.rvf")) << "not even rewritten";
  EXPECT_TRUE(m.Verplaatsen(1, -1));
  EXPECT_EQ(test::ReadFile(m.StructuurBestand()), QByteArray("b.rvf\r\na.rvf\r\n"));
}

TEST_F(MediaBlokMap, PropertiesAreWrittenInTheKindsOrder) {
  TMediaBlokMap m = MetStructuur("ms1.jpg\r\nms1.png.countdown\r\nms2.newsletter\r\nms3.contact_widget\r\n");
  ASSERT_TRUE(m.Laden());
  TMediaBlokEigenschappen e;
  // The keys are set in a different order from the one in the file, to show that the kind of block
  // decides the order. Keys that were not set are written empty, so hide= appears here without
  // FALSE.
  e.ZettenBoolean("collapsible", true);
  e.Zetten("link", QStringLiteral("Alt tekst \u00E9"));
  e.Zetten("text", "{link_article=12|Shirt}");
  ASSERT_TRUE(m.EigenschappenSchrijven("ms1.jpg", e));
  EXPECT_EQ(test::ReadFile(m.Map() + "/ms1.jpg.txt"),
            QByteArray("date=\r\ntitle=\r\ntitle2=\r\nlink=Alt tekst \xE9\r\ntext={link_article=12|Shirt}\r\n"
                       "hide=\r\ncollapsible=TRUE\r\n"));

  TMediaBlokEigenschappen c;
  c.Zetten("date", MediaBlokDatumSchrijven(QDateTime(QDate(2024, 12, 31), QTime(23, 59), Qt::LocalTime)));
  c.ZettenBoolean("hide", false);
  ASSERT_TRUE(m.EigenschappenSchrijven("ms1.png.countdown", c));
  EXPECT_TRUE(test::ReadFile(m.Map() + "/ms1.png.countdown.txt").startsWith("date=2024-12-31T23:59:00\r\n"));

  TMediaBlokEigenschappen n;
  n.Zetten("html", "a|b|");
  n.Zetten("implementation", "2");
  n.Zetten("css", ".x{}|");
  ASSERT_TRUE(m.EigenschappenSchrijven("ms2.newsletter", n));
  EXPECT_EQ(test::ReadFile(m.Map() + "/ms2.newsletter"),
            QByteArray("text=\r\ncss=.x{}|\r\nlink=\r\nimplementation=2\r\nhtml=a|b|\r\n"));
  // A newsletter holds its properties in the block file, whereas a picture or countdown needs that
  // file for its image and uses a .txt companion.
  EXPECT_FALSE(QFileInfo::exists(m.Map() + "/ms2.newsletter.txt")) << "kept in the block file";

  TMediaBlokEigenschappen w;
  w.Zetten("text", QStringLiteral("\u041A\u043E\u043D\u0442\u0430\u043A\u0442"));
  ASSERT_TRUE(m.EigenschappenSchrijven("ms3.contact_widget", w));
  const QByteArray widget = test::ReadFile(m.Map() + "/ms3.contact_widget");
  EXPECT_TRUE(
      widget.startsWith(QString("text=\u041A\u043E\u043D\u0442\u0430\u043A\u0442\r\ncss=\r\nlink=\r\n").toUtf8()))
      << "a Russian text is written as UTF-8, not as \"?\"";
  EXPECT_TRUE(widget.endsWith("show_shopname=\r\nshow_country=\r\nshow_socials=\r\nhtml=\r\n"));
  // Keys are found in any letter case, and reading must recognise by itself that the file was
  // written as UTF-8.
  EXPECT_EQ(m.EigenschappenLezen("ms3.contact_widget").Waarde("TEXT"),
            QStringLiteral("\u041A\u043E\u043D\u0442\u0430\u043A\u0442"));

  // These lists settle which keys a file gets and in what order. btFlash has none.
  EXPECT_EQ(MediaBlokSleutels(btText), QStringList{"collapsible"});
  EXPECT_EQ(MediaBlokSleutels(btBlockslayout), (QStringList{"layout", "css-style"}));
  EXPECT_EQ(MediaBlokSleutels(btYouTube), (QStringList{"text", "css", "collapsible"}));
  EXPECT_EQ(MediaBlokSleutels(btHyperlinkCartLink), (QStringList{"text", "css", "cartlabel"}));
  EXPECT_EQ(MediaBlokSleutels(btHighlightblocks), QStringList{"text"});
  EXPECT_TRUE(MediaBlokSleutels(btFlash).isEmpty());
}

TEST_F(MediaBlokMap, PropertyFilesAsWindowsLeftThem) {
  const auto lees = [](const QByteArray& b) { return TMediaBlokEigenschappen::VanTekst(b); };
  // Windows-1252, a key twice (the first counts), keys in any case, a line
  // without "=", a value holding "=" and "|".
  const TMediaBlokEigenschappen e =
      lees("LINK=caf\xE9\r\nlink=second\r\nno equals here\r\ntext=a=b|c\r\ncollapsible=true\r\nhide=-1\r\n");
  EXPECT_EQ(e.Waarde("link"), QStringLiteral("caf\u00E9"));
  EXPECT_EQ(e.Waarde("Text"), QStringLiteral("a=b|c"));
  EXPECT_TRUE(e.Boolean("collapsible"));
  EXPECT_TRUE(e.Boolean("hide"));
  EXPECT_FALSE(e.Boolean("missing"));
  EXPECT_EQ(e.Codering(), tTextEncoding::teWindows1252);
  // Bytes gives just the keys asked for, in the order asked, with their names as passed; the
  // second link line is not carried over.
  EXPECT_EQ(e.Bytes({"link", "text"}), QByteArray("link=caf\xE9\r\ntext=a=b|c\r\n")) << "written back as read";

  // A choice outside 0 to the highest value falls back to 0 and is not cut down to the limit: with
  // 7 as highest, 99 gives 0 while 7 stays 7. Blanks around the number are allowed; 2.5, a
  // negative number or no number gives 0.
  struct Keuze {
    const char* text;
    int hoogste;
    int verwacht;
  } const keuzes[] = {{"layout=abc", 7, 0}, {"layout=99", 7, 0}, {"layout=7", 7, 7},  {"layout= 3 ", 7, 3},
                      {"layout=-1", 3, 0},  {"layout=", 3, 0},   {"layout=2.5", 3, 0}};
  for (const Keuze& k : keuzes)
    EXPECT_EQ(lees(k.text).Keuze("layout", k.hoogste), k.verwacht) << k.text;

  // The length is passed because the text starts with a null byte, which would otherwise end it at
  // once.
  EXPECT_TRUE(lees(QByteArray("\0\x01\x02\xFF\xFE\x00", 6)).Waarde("text").isEmpty()) << "binary reads as nothing";
  // One mebibyte in a single value must come back whole, neither cut off nor split.
  const QByteArray groot(1024 * 1024, 'x');
  const TMediaBlokEigenschappen g = lees("text=" + groot + "\r\n");
  EXPECT_EQ(g.Waarde("text").size(), groot.size());
  EXPECT_EQ(g.Bytes({"text"}), "text=" + groot + "\r\n");

  // A missing file reads as one without keys, so callers need no check beforehand.
  EXPECT_TRUE(TMediaBlokEigenschappen::Lezen(Path("missing.txt")).Waarde("text").isEmpty());
  TMediaBlokEigenschappen z;
  z.Zetten("text", "two\nlines");
  // The line end becomes a space. Written as it is, it would put lines on a line of its own, where
  // a text such as link=x would be read as a key.
  EXPECT_EQ(z.Bytes({"text"}), QByteArray("text=two lines\r\n")) << "a value never starts another key";
}

TEST_F(MediaBlokMap, CountdownMomentsInEveryFormThatWasWritten) {
  const QDateTime eind(QDate(2024, 12, 31), QTime(23, 59), Qt::LocalTime);
  EXPECT_EQ(MediaBlokDatumSchrijven(eind), QStringLiteral("2024-12-31T23:59:00"));
  EXPECT_EQ(MediaBlokDatumLezen("2024-12-31T23:59:00"), eind);
  EXPECT_EQ(MediaBlokDatumLezen("31-12-2024 23:59:00"), eind) << "the regional form of Dutch workstations";
  const TFormatSettings f = UserFormatSettings();
  // Writes the moment in the form of the machine the test runs on, so reading must cope with those
  // settings, whatever they are.
  const QString regionaal = FormatDateTime(QString(f.ShortDateFormat + QLatin1Char(' ') + f.LongTimeFormat), eind, f);
  EXPECT_EQ(MediaBlokDatumLezen(regionaal), eind) << regionaal.toStdString();
  EXPECT_FALSE(MediaBlokDatumLezen("tomorrow").isValid());
  EXPECT_FALSE(MediaBlokDatumLezen("").isValid());
  // An invalid moment is written as an empty text, which by the check above reads back as invalid:
  // a countdown without an end stays one.
  EXPECT_EQ(MediaBlokDatumSchrijven(QDateTime()), QString());
}

TEST_F(MediaBlokMap, AWholeFolderIsCopiedByteForByte) {
  TMediaBlokMap bron = TMediaBlokMap::VanEigenaar(mbktArticles, QStringLiteral("10"), QStringLiteral("s"), {});
  // The bare LF, the E9 byte and the UTF-8 mark would show it if the copy went through loading and
  // saving, which changes line ends.
  test::WriteFile(bron.Map() + "/mediastructure.txt", "ms1.rvf\n");
  test::WriteFile(bron.Map() + "/ms1.rvf", QByteArray("{\\rtf1 \xE9}", 9));
  // The language folder lies inside the source and must come along.
  test::WriteFile(bron.Map() + "/en/mediastructure.txt", "\xEF\xBB\xBFms1.jpg");
  const QString doel = TMediaBlokMap::VanEigenaar(mbktArticles, QStringLiteral("11"), QStringLiteral("s"), {}).Map();
  ASSERT_TRUE(TMediaBlokMap::Kopieren(bron.Map(), doel));
  EXPECT_EQ(test::ReadFile(doel + "/mediastructure.txt"), "ms1.rvf\n");
  EXPECT_EQ(test::ReadFile(doel + "/ms1.rvf"), QByteArray("{\\rtf1 \xE9}", 9));
  EXPECT_EQ(test::ReadFile(doel + "/en/mediastructure.txt"), "\xEF\xBB\xBFms1.jpg");
  // A source that does not exist counts as success and makes no target folder, as an owner without
  // blocks has nothing to copy.
  EXPECT_TRUE(TMediaBlokMap::Kopieren(Path("nothing"), Path("target")));
  EXPECT_FALSE(QFileInfo::exists(Path("target")));
}
