#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/paths/U_Locations.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

TEST(Locations, EveryPlaceLiesInsideTheTestRoot) {
  const QString root = test::TestRoot();
  ASSERT_FALSE(root.isEmpty());
  for (const QString& place :
       {locations::ProgramFolder(), locations::MachineFolder(), locations::PublicDocumentsFolder(),
        locations::UserConfigFolder(), locations::UserStateFolder(), locations::TempFolder()}) {
    EXPECT_TRUE(place.startsWith(root + QLatin1Char('/'))) << place.toStdString();
  }
}

TEST(Locations, TempFolderIsPrivate) {
  const QString temp = locations::TempFolder();
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(temp).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(locations::TempFolder(), temp) << "the folder is chosen once per run";
}

TEST(Locations, NoPrivateTempFolderIsAnErrorNeverTheSharedFolder) {
  const QString mine = locations::TempFolder();
  const QByteArray saved = qgetenv("TMPDIR");
  // A system temporary folder in which nothing can be made: missing, or a plain file.
  const QString file = test::TestRoot() + QStringLiteral("/plain-file");
  QFile(file).open(QIODevice::WriteOnly);
  for (const QString& broken : {test::TestRoot() + QStringLiteral("/missing/tmp"), file}) {
    SCOPED_TRACE(broken.toStdString());
    qputenv("TMPDIR", QFile::encodeName(broken));
    EXPECT_THROW(locations::TempFolder(), locations::ETempFolderError);
  }
  qputenv("TMPDIR", saved);
  EXPECT_EQ(locations::TempFolder(), mine);
}

TEST(Locations, MachineFolderFallsBackWhenOverrideIsAbsent) {
  // Without the override the machine folder is one of the three documented
  // places; in the test process the program folder is writable, so it wins
  // unless the system folder exists.
  const QByteArray saved = qgetenv("BREVANTO_MACHINE_DIR");
  qunsetenv("BREVANTO_MACHINE_DIR");
  const QString machine = locations::MachineFolder();
  qputenv("BREVANTO_MACHINE_DIR", saved);
  if (locations::IsWritableFolder(QStringLiteral("/var/lib/brevanto")))
    EXPECT_EQ(machine, QStringLiteral("/var/lib/brevanto"));
  else
    EXPECT_EQ(machine, locations::ProgramFolder());
}

TEST(Locations, WritableFolderCheck) {
  EXPECT_FALSE(locations::IsWritableFolder(QString()));
  EXPECT_FALSE(locations::IsWritableFolder(test::TestRoot() + QStringLiteral("/does-not-exist")));
  EXPECT_TRUE(locations::IsWritableFolder(test::TestRoot()));
}
