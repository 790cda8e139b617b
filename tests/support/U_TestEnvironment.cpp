/*
 * Keeps the one root folder of a test process and offers the paths and file helpers built on it.
 * SetTestRoot stores the root in a function-local static that TestRoot, TestProgramFolder and the
 * Install functions read, so it has to run before them: with an empty root the program folder
 * would be "/program" on the machine itself. Installing copies from the source folder fixed at
 * build time into the program folder.
 */
#include "U_TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace brevanto::test {
namespace {
QString& RootStorage() {
  static QString root;
  return root;
}

void CopyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy refuses an existing target, so a repeated install needs the old file gone; files
    // that only the target has stay.
    QFile::remove(target);
    QFile::copy(file, target);
  }
}
}  // namespace

void SetTestRoot(const QString& root) {
  RootStorage() = root;
}

QString TestRoot() {
  return RootStorage();
}

QString TestProgramFolder() {
  return TestRoot() + QStringLiteral("/program");
}

QString SourcePath(const QString& relative) {
  return QStringLiteral(BREVANTO_SOURCE_DIR) + QLatin1Char('/') + relative;
}

void InstallShippedFiles() {
  CopyTree(SourcePath(QStringLiteral("trans")), TestProgramFolder() + "/trans");
  QFile::remove(TestProgramFolder() + "/bredbsrvr-base.ini");
  QFile::copy(SourcePath(QStringLiteral("share/bredbsrvr-base.ini")), TestProgramFolder() + "/bredbsrvr-base.ini");
}

void InstallShippedDocuments() {
  // CopyTree alone would leave documents that the source no longer has.
  QDir(TestProgramFolder() + "/documents").removeRecursively();
  CopyTree(SourcePath(QStringLiteral("share/documents")), TestProgramFolder() + "/documents");
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  // A failed ASSERT leaves only this function: the test counts as failed, but the caller goes on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return file.readAll();
}

QStringList TreeOf(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext())
    files << QDir(folder).relativeFilePath(it.next());
  // The iterator promises no order; sorting makes two trees comparable.
  files.sort();
  return files;
}

void TTempFolderTest::SetUp() {
  ASSERT_TRUE(temp_.isValid());
}

QString TTempFolderTest::Path(const QString& relative) const {
  return relative.isEmpty() ? temp_.path() : temp_.path() + QLatin1Char('/') + relative;
}

}  // namespace brevanto::test
