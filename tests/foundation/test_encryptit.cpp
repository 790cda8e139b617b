/*
 * Checks the byte cipher and the shop password hash against fixed facts and an outside judge.
 * EncryptString is pinned first, by a known vector and by how a change spreads; the file tests
 * then tie EncryptFile to that same stream. DecryptFile is checked through round trips with the
 * right and a wrong key. The hash tests hand their result to a real PHP process, so they need php
 * on the search path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include "foundation/U_EncryptIt.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

TEST(EncryptString, KnownVectorFixesTheFileFormat) {
  // Files written by one installation must be readable by every other: the
  // register's constants may never change.
  EXPECT_EQ(EncryptString("Brevanto", 4711).toHex(), QByteArray("50e0533fc4f1853b"));
}

TEST(EncryptString, EmptyLengthAndChaining) {
  EXPECT_TRUE(EncryptString({}, 1234).isEmpty());
  const QByteArray a = EncryptString("geheim-wachtwoord1", 1234);
  const QByteArray b = EncryptString("geheim-wachtwoord2", 1234);
  ASSERT_EQ(a.size(), 18);
  ASSERT_EQ(b.size(), 18);
  // The texts differ at index 17, the last of 18 bytes. Equal output before it shows that a byte
  // depends on what came earlier and not on what follows.
  EXPECT_EQ(a.left(17), b.left(17)) << "only the last byte may differ";
  EXPECT_NE(a[17], b[17]);
  EXPECT_EQ(EncryptString("geheim-wachtwoord1", 1234), a) << "deterministic";

  // A change in the first byte changes (nearly) every byte after it.
  const QByteArray c = EncryptString("Xeheim-wachtwoord1", 1234);
  int differing = 0;
  for (int i = 0; i < a.size(); ++i)
    differing += a[i] != c[i];
  EXPECT_GE(differing, 15);
  EXPECT_NE(EncryptString("geheim-wachtwoord1", 1235), a) << "the key counts";
}

class EncryptFileTest : public test::TTempFolderTest {
 protected:
  // The term i / 251 keeps the pattern from repeating after 256 bytes: index 0 gives 0, index 256
  // gives (1792 + 1) & 0xff = 1.
  QByteArray Sample() const {
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
      bytes.append(char((i * 7 + i / 251) & 0xff));
    return bytes;
  }
};

TEST_F(EncryptFileTest, RoundTripsWithTheSameKeyOnly) {
  const QByteArray plain = Sample();
  test::WriteFile(Path("plain.txt"), plain);
  EncryptFile(Path("plain.txt"), Path("coded.bin"), 31337);
  const QByteArray coded = test::ReadFile(Path("coded.bin"));
  ASSERT_EQ(coded.size(), plain.size());
  EXPECT_NE(coded, plain);
  EXPECT_EQ(coded.left(64), EncryptString(plain.left(64), 31337)) << "files and texts share one stream";

  DecryptFile(Path("coded.bin"), Path("back.txt"), 31337);
  EXPECT_EQ(test::ReadFile(Path("back.txt")), plain);
  // Nothing in the file tells a wrong key: the call ends without an exception and the output is
  // simply different.
  DecryptFile(Path("coded.bin"), Path("wrong.txt"), 31338);
  EXPECT_NE(test::ReadFile(Path("wrong.txt")), plain);
}

TEST_F(EncryptFileTest, CiphersAFileOntoItself) {
  const QByteArray plain = Sample();
  test::WriteFile(Path("export.csv"), plain);
  // Source and target are one path, so the target may not be emptied before the source has been
  // read.
  EncryptFile(Path("export.csv"), Path("export.csv"), 65535);
  EXPECT_NE(test::ReadFile(Path("export.csv")), plain);
  DecryptFile(Path("export.csv"), Path("export.csv"), 65535);
  EXPECT_EQ(test::ReadFile(Path("export.csv")), plain);
  EXPECT_EQ(QDir(Path()).entryList(QDir::Files), QStringList{QStringLiteral("export.csv")}) << "no leftovers";
}

TEST_F(EncryptFileTest, EmptyFileGivesEmptyFile) {
  test::WriteFile(Path("empty"), {});
  EncryptFile(Path("empty"), Path("empty.enc"), 1);
  EXPECT_TRUE(QFile::exists(Path("empty.enc")));
  EXPECT_TRUE(test::ReadFile(Path("empty.enc")).isEmpty());
}

TEST_F(EncryptFileTest, FileErrorsReachTheCaller) {
  EXPECT_THROW(EncryptFile(Path("missing"), Path("out"), 1), ECipherFileError);
  // A source that cannot be opened must not leave an empty target behind.
  EXPECT_FALSE(QFile::exists(Path("out")));
  test::WriteFile(Path("in"), "data");
  EXPECT_THROW(DecryptFile(Path("in"), Path("no/such/folder/out"), 1), ECipherFileError);
  EXPECT_EQ(test::ReadFile(Path("in")), QByteArray("data"));
}

namespace {
// Asks the shop's side, a real PHP process, whether the password matches the hash.
bool PhpPasswordVerify(const QString& password, const QString& hash) {
  QProcess php;
  // Password and hash travel as arguments, so a $ in them is not read as PHP code, and -- ends
  // php's own options. Exit code 3 stands for no match, apart from the codes PHP itself uses for
  // errors.
  php.start(QStringLiteral("php"),
            {QStringLiteral("-r"), QStringLiteral("exit(password_verify($argv[1], $argv[2]) ? 0 : 3);"),
             QStringLiteral("--"), password, hash});
  EXPECT_TRUE(php.waitForFinished(30000)) << "php did not run: " << php.errorString().toStdString();
  EXPECT_EQ(php.exitStatus(), QProcess::NormalExit);
  EXPECT_TRUE(php.exitCode() == 0 || php.exitCode() == 3) << "php failed: " << php.readAllStandardError().toStdString();
  return php.exitCode() == 0;
}
}  // namespace

TEST(HashShopPassword, VerifiesWithPhpAndAWrongPasswordDoesNot) {
  QString salt1, salt2;
  const QString hash1 = HashShopPassword(QStringLiteral("Zomer2024!"), 13, salt1);
  const QString hash2 = HashShopPassword(QStringLiteral("Zomer2024!"), 13, salt2);
  // The prefix takes 7 characters, then come 22 of salt and 31 of hash: 60 in all.
  const QRegularExpression form(QStringLiteral("^\\$2y\\$13\\$[./A-Za-z0-9]{53}$"));
  ASSERT_TRUE(form.match(hash1).hasMatch()) << hash1.toStdString();
  ASSERT_TRUE(form.match(hash2).hasMatch()) << hash2.toStdString();
  EXPECT_NE(hash1, hash2) << "a new salt every time";
  EXPECT_NE(salt1, salt2);
  EXPECT_EQ(salt1.size(), 22);
  EXPECT_EQ(hash1.mid(7, 22), salt1) << "the salt handed back is the one the hash carries";

  EXPECT_TRUE(PhpPasswordVerify(QStringLiteral("Zomer2024!"), hash1));
  EXPECT_TRUE(PhpPasswordVerify(QStringLiteral("Zomer2024!"), hash2));
  EXPECT_FALSE(PhpPasswordVerify(QStringLiteral("zomer2024!"), hash1));
  EXPECT_FALSE(PhpPasswordVerify(QString(), hash1));
}

TEST(HashShopPassword, NonAsciiPasswordsAreHashedAsUtf8) {
  QString salt;
  const QString password = QString::fromUtf8("crème-brûlée €5 Ωmega");
  const QString hash = HashShopPassword(password, 5, salt);
  ASSERT_TRUE(hash.startsWith(QLatin1String("$2y$05$"))) << hash.toStdString();
  EXPECT_TRUE(PhpPasswordVerify(password, hash));
  EXPECT_FALSE(PhpPasswordVerify(QString::fromUtf8("creme-brulee €5 Ωmega"), hash));
}

TEST(HashShopPassword, RefusesWhatItCannotHashFaithfully) {
  // Costs run from 4 to 31. A zero character inside the password is refused because bcrypt code
  // working on C strings stops there, and abc alone would then match.
  const struct {
    QString password;
    int cost;
  } cases[] = {{QStringLiteral("abc"), 3},
               {QStringLiteral("abc"), 32},
               {QStringLiteral("abc"), -1},
               {QStringLiteral("abc") + QChar(0) + QStringLiteral("def"), 5}};
  for (const auto& c : cases) {
    // Filled beforehand to show that a refusal clears the salt.
    QString salt = QStringLiteral("old");
    EXPECT_TRUE(HashShopPassword(c.password, c.cost, salt).isEmpty()) << c.cost;
    EXPECT_TRUE(salt.isEmpty());
  }
  QString salt;
  EXPECT_FALSE(HashShopPassword(QString(), 4, salt).isEmpty()) << "an empty password still hashes";
}
