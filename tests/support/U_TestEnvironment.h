#pragma once
// Isolation of every test process: the test main points the program's places
// (program folder, machine-wide folder, public documents, home, XDG folders,
// temp) into one private temporary folder before Qt starts, so no test ever
// touches the real machine or another test's files.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevanto::test {

// The root folder of this test process; every place below lies inside it.
QString TestRoot();

// The program folder of this test process (empty at start). Tests that need
// the shipped files call InstallShippedFiles() first.
QString TestProgramFolder();

// Copies the repository's shipped folders ("trans") into the test program folder.
void InstallShippedFiles();
// Puts the shipped sample documents ("share/documents") into the test program
// folder as "documents", as a build and an install do; a previous copy goes
// first. Only tests of what an administration gets from there call it.
void InstallShippedDocuments();

// Path of a file in the repository (for test data and shipped files).
QString SourcePath(const QString& relative);

// Writes a file (creating its folders) with the given bytes; fails the test
// when that does not work.
void WriteFile(const QString& path, const QByteArray& bytes);
QByteArray ReadFile(const QString& path);
// Every file below a folder (hidden ones too), relative, sorted.
QStringList TreeOf(const QString& folder);

// A fresh temporary folder per test, removed afterwards.
class TTempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  QString Path(const QString& relative = {}) const;

  QTemporaryDir temp_;
};

}  // namespace brevanto::test
