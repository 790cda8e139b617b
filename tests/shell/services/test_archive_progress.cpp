// The central module's archive work seen from its callers: where the
// progress goes (the publication window's bars, the shared progress window),
// a file that does not read whole while Zip packs it, and archives beyond
// the classic zip limits.
#include "foundation/D_Vordering.h"
#include "platform/archive/U_Archive.h"
#include "publication/D_SiteAanmakenVersie7.h"
#include "shell/services/U_CentralModule.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_ScriptedPresenter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <zlib.h>

#include <tuple>

using namespace brevanto;
using test::ReadFile;
using test::WriteFile;

namespace {

// A stored zip of the given entries (raw name bytes, UTF-8 flag, data), as
// older Windows programs wrote them.
QByteArray HandgemaakteZip(const QList<std::tuple<QByteArray, bool, QByteArray>>& entries) {
  // Low byte first, as zip stores its numbers: the flag value 0x0800 becomes the bytes 00 08.
  const auto le16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
  // Two 16-bit halves, the low one first, so 0x04034b50 is written as 50 4B 03 04, the "PK" mark
  // that opens a local header.
  const auto le32 = [&](QByteArray& b, quint32 v) {
    le16(b, quint16(v & 0xFFFF));
    le16(b, quint16(v >> 16));
  };
  // Both buffers grow in the same loop because each entry is described twice: right before its
  // data, and again in the central directory, which has to come after the last entry's data.
  QByteArray lokaal;
  QByteArray centraal;
  for (const auto& [naam, utf8, data] : entries) {
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    const quint16 vlaggen = utf8 ? 0x0800 : 0;
    // Taken before the local header is appended, so it points at that header's first byte: 0 for
    // the first entry, and for the next one 30 plus the first entry's name and data lengths.
    const quint32 offset = quint32(lokaal.size());
    le32(lokaal, 0x04034b50);
    le16(lokaal, 20);
    le16(lokaal, vlaggen);
    le16(lokaal, 0);  // stored
    le32(lokaal, 0);  // time and date
    le32(lokaal, crc);
    le32(lokaal, quint32(data.size()));
    le32(lokaal, quint32(data.size()));
    le16(lokaal, quint16(naam.size()));
    le16(lokaal, 0);
    // The extra-field length above is 0, so the data starts right behind the name. Stored data is
    // also why both sizes are the plain data size.
    lokaal += naam + data;
    le32(centraal, 0x02014b50);
    le16(centraal, 20);  // made by MS-DOS
    le16(centraal, 20);
    le16(centraal, vlaggen);
    le16(centraal, 0);
    le32(centraal, 0);
    le32(centraal, crc);
    le32(centraal, quint32(data.size()));
    le32(centraal, quint32(data.size()));
    le16(centraal, quint16(naam.size()));
    le32(centraal, 0);  // extra and comment lengths
    le32(centraal, 0);  // disk number and internal attributes
    le32(centraal, 0);  // external attributes
    le32(centraal, offset);
    centraal += naam;
  }
  // The directory starts where the local part ends, which is why the end record gives
  // lokaal.size() as its offset.
  QByteArray zip = lokaal + centraal;
  le32(zip, 0x06054b50);
  le32(zip, 0);
  // The count appears twice, for this disk and for the whole archive. Both are 16 bits wide, so
  // this builder suits small archives and not the Zip64 case below.
  le16(zip, quint16(entries.size()));
  le16(zip, quint16(entries.size()));
  le32(zip, quint32(centraal.size()));
  le32(zip, quint32(lokaal.size()));
  le16(zip, 0);
  return zip;
}

// Gives each test a temporary folder, scripted answers for dialogs and a fresh module. The module
// is declared last and therefore destroyed first, while the presenter scope is still there.
class ArchiveProgress : public test::TTempFolderTest {
 protected:
  test::TVertaling vertaling;
  test::TScriptedPresenterScope scope;
  TCentralModule module;
};

// Feeds percentages straight to the progress handler, without packing anything, and reads the
// window's widgets afterwards. ZipProgressIsOnderdeel chooses which of the two bars moves.
TEST_F(ArchiveProgress, ThePublicationWindowGetsItsOwnBars) {
  TSiteAanmakenVersie7Dialoog venster;
  // The handler gets no window as an argument. This global pointer must already lead to the
  // dialog, or the steps below would not reach its bars.
  ASSERT_EQ(SiteAanmakenVersie7Dialoog, &venster);
  venster.ZipProgressIsOnderdeel = true;
  venster.ProgressBar_Onderdeel->setValue(0);
  venster.ProgressBar_ZipPublication->setValue(0);
  // The label counts files as a share of this total: 15% of 10 is 1.5 and 25% is 2.5, and both
  // round to "2". The percentage itself is rounded first, so 47.5 becomes 48, no multiple of 5,
  // and bar and label keep their values.
  module.ZipBestandenAantal = 10;
  struct rStap {
    double procent;
    int balk;
    const char* label;
  };
  // Only whole multiples of 5 move the part bar; halves go to the even number.
  const rStap stappen[] = {
      {12.4, 0, ""}, {15.2, 15, "2"}, {16.0, 15, "2"}, {25.0, 25, "2"}, {47.5, 25, "2"}, {100.0, 100, "10"},
  };
  for (const rStap& s : stappen) {
    module.ZipForgeOverallProgress(s.procent);
    EXPECT_EQ(venster.ProgressBar_Onderdeel->value(), s.balk) << s.procent;
    EXPECT_EQ(venster.Label_TaakVordering->text(), QString::fromLatin1(s.label)) << s.procent;
  }
  EXPECT_EQ(venster.ProgressBar_ZipPublication->value(), 0);
  venster.ZipProgressIsOnderdeel = false;
  // The whole-publication bar has no steps of 5: 42.5 rounds to the even 42 and is shown, while
  // the part bar keeps its last 100.
  module.ZipForgeOverallProgress(42.5);
  EXPECT_EQ(venster.ProgressBar_ZipPublication->value(), 42);
  EXPECT_EQ(venster.ProgressBar_Onderdeel->value(), 100);
}

TEST_F(ArchiveProgress, WithoutThePublicationWindowTheSharedWindowMoves) {
  ASSERT_EQ(SiteAanmakenVersie7Dialoog, nullptr);
  module.ZipForgeOverallProgress(30);  // nothing open: nothing happens
  // From here a shared window is open, so the same call that had no effect above now moves a bar;
  // 62.5 rounds to the even 62.
  TVordering vordering(31001);
  module.ZipForgeOverallProgress(62.5);
  ASSERT_NE(VorderingDialog(), nullptr);
  EXPECT_EQ(VorderingDialog()->ProgressBar1->value(), 62);
}

TEST_F(ArchiveProgress, AFileThatDoesNotReadWholeFailsZip) {
  const QString src = Path(QStringLiteral("site"));
  WriteFile(src + QStringLiteral("/a.txt"), "a");
  // Large enough to be read in several pieces. The pattern repeats after 251 bytes, which does not
  // line up with power-of-two blocks, so a lost or repeated block would change the content.
  QByteArray groot(400 * 1024, Qt::Uninitialized);
  for (qsizetype i = 0; i < groot.size(); ++i)
    groot[i] = static_cast<char>((i * 7919) % 251);
  WriteFile(src + QStringLiteral("/db/data.bin"), groot);
  const QString zip = Path(QStringLiteral("out/site.zip"));
  ASSERT_TRUE(module.Zip(zip, src, 0));
  // The bytes of a good archive are kept for comparison, because the failing runs below write to
  // the same path.
  const QByteArray goed = ReadFile(zip);
  EXPECT_EQ(module.ZipBestandenAantal, 2);

  const QString bestand = src + QStringLiteral("/db/data.bin");
  // A hook gets the source path and the offset about to be read. The first shortens the file to
  // 100 KB once reading has passed the start; the second returns false from 128 KB on, which
  // stands for a read error.
  const std::function<bool(const QString&, qint64)> haken[] = {
      // It shrinks while it is read.
      [&](const QString& bron, qint64 offset) {
        if (bron == bestand && offset > 0)
          QFile::resize(bron, 100 * 1024);
        return true;
      },
      // A read fails half-way.
      [&](const QString& bron, qint64 offset) { return !(bron == bestand && offset >= 128 * 1024); },
  };
  for (const auto& haak : haken) {
    // Written again on each turn, since the first hook leaves the file shortened.
    WriteFile(bestand, groot);
    ZipLeesHaakVoorTest(haak);
    scope->Clear();
    scope->AnswerButton(100);
    const bool gelukt = module.Zip(zip, src, 0);
    // Removed before the checks: a failing ASSERT leaves the test at once, and the hook refers to
    // local variables that would then be gone.
    ZipLeesHaakVoorTest({});
    EXPECT_FALSE(gelukt);
    ASSERT_EQ(scope->Dialogs().size(), 1);
    EXPECT_EQ(scope->Dialogs()[0].instruction + scope->Dialogs()[0].content, QStringLiteral("Error adding all files"));
    EXPECT_EQ(ReadFile(zip), goed) << "the earlier archive stays; nothing half written";
    // Hidden files are listed too, so a temporary file left beside the archive would fail this
    // check.
    EXPECT_EQ(QDir(Path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden), QStringList{"site.zip"});
  }
}

// In code page 850 the byte 82 is "é" and 9D is "Ø". The space and the dot after them also end the
// hex escapes, which would otherwise take in following hex digits.
TEST_F(ArchiveProgress, NamesWithoutTheUtf8FlagAreReadAsTheOemCodePage) {
  // "café Ø.txt" in code page 850, and a name flagged as UTF-8.
  WriteFile(Path(QStringLiteral("oem.zip")),
            HandgemaakteZip({{QByteArray("caf\x82 \x9d.txt"), false, QByteArray("oem")},
                             {QStringLiteral("map/naïef €.txt").toUtf8(), true, QByteArray("utf8")}}));
  ASSERT_TRUE(module.Unzip(Path(QStringLiteral("oem.zip")), Path(QStringLiteral("uit")), false, QString()))
      << (scope->Dialogs().isEmpty() ? std::string() : scope->Dialogs()[0].instruction.toStdString());
  EXPECT_EQ(ReadFile(Path(QStringLiteral("uit/café Ø.txt"))), QByteArray("oem"));
  EXPECT_EQ(ReadFile(Path(QStringLiteral("uit/map/naïef €.txt"))), QByteArray("utf8"));
}

TEST_F(ArchiveProgress, AnArchiveOfMoreThan65535EntriesIsZip64AndRestores) {
  const QString src = Path(QStringLiteral("many"));
  constexpr int kAantal = 65600;  // beyond the 16-bit entry count of the classic zip end record
  // 65600 / 1000 + 1 gives 66 folders, d0 to d65, each for at most 1000 files; the last file,
  // 65599, lands in d65.
  for (int map = 0; map < kAantal / 1000 + 1; ++map)
    QDir().mkpath(src + QStringLiteral("/d%1").arg(map));
  for (int i = 0; i < kAantal; ++i) {
    QFile f(src + QStringLiteral("/d%1/f%2.txt").arg(i / 1000).arg(i));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::number(i));
  }
  const QString zip = Path(QStringLiteral("many.zip"));
  ASSERT_TRUE(module.Zip(zip, src, 0));
  // Debian's unzip reads it whole and agrees on the count.
  const QString unzip = test::FindTool(QStringLiteral("unzip"));
  ASSERT_FALSE(unzip.isEmpty()) << "unzip is needed; run tools/deps";
  QProcess check;
  check.start(unzip, {QStringLiteral("-tqq"), zip});
  ASSERT_TRUE(check.waitForFinished(300000));
  EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
  QProcess lijst;
  // This lists one name per line, so the line breaks count the entries. An exact match also shows
  // that the 66 folders have no entries of their own.
  lijst.start(unzip, {QStringLiteral("-Z1"), zip});
  ASSERT_TRUE(lijst.waitForFinished(300000));
  EXPECT_EQ(lijst.readAllStandardOutput().count('\n'), kAantal);

  ASSERT_TRUE(module.Unzip(zip, Path(QStringLiteral("back")), false, QString()));
  int teruggezet = 0;
  QDirIterator it(Path(QStringLiteral("back")), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    ++teruggezet;
  }
  EXPECT_EQ(teruggezet, kAantal);
  // The last file made has a number above 65535, and its content is that number, so a mixed-up
  // entry would show.
  EXPECT_EQ(ReadFile(Path(QStringLiteral("back/d65/f65599.txt"))), QByteArray("65599"));
}

}  // namespace
