/*
 * Checks how secret setting values are encrypted with a key file that lives in an administration's
 * folder. GeheimBeschermen makes the key file when there is none and turns a plain value into a
 * storable text; GeheimOntsleutelen turns it back, given the same folder and setting name, and
 * reports success through a flag. Keys are also remembered in the process, and that state is
 * shared by all tests, so GeheimSleutelsVergeten runs around each test and wherever a fresh
 * process has to be imitated. Reading reports trouble with an empty result, while writing throws
 * EGeheimFout.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <tuple>

#include "data/settings/U_InstellingGeheim.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {
// Gives each test two existing folders without a key, "admin" and "other". A test that needs a
// folder that does not exist uses "missing", which must therefore not be made here.
class InstellingGeheim : public test::TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    GeheimSleutelsVergeten();
    ASSERT_TRUE(QDir().mkpath(Path("admin")));
    ASSERT_TRUE(QDir().mkpath(Path("other")));
  }
  void TearDown() override { GeheimSleutelsVergeten(); }
  // Keeps the permission bits only: a regular file with mode 0100600 gives 0600. If stat fails,
  // the zeroed struct makes the result 0 next to the failed expectation.
  static mode_t Mode(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 0777;
  }
};
}  // namespace

TEST_F(InstellingGeheim, RoundTripWithoutThePlainValueInTheStoredForm) {
  const QString admin = Path("admin");
  // The euro sign lies outside Latin-1, so a conversion through a narrower character set would
  // show up as a difference.
  const QString plain = QStringLiteral("s3cr3t-Wachtwoord €");
  const QString stored = GeheimBeschermen(admin, QStringLiteral("EMail_SMTP_Password"), plain);
  EXPECT_TRUE(IsBeschermd(stored));
  EXPECT_FALSE(stored.contains(QStringLiteral("s3cr3t")));
  EXPECT_NE(stored, GeheimBeschermen(admin, QStringLiteral("EMail_SMTP_Password"), plain)) << "a fresh nonce each time";
  bool ok = false;
  // The name is given in lower case here: it takes part in decryption, but its case does not
  // count.
  EXPECT_EQ(GeheimOntsleutelen(admin, QStringLiteral("email_smtp_password"), stored, &ok), plain);
  EXPECT_TRUE(ok);

  // Another workstation (nothing cached) reads it with the key of the folder.
  GeheimSleutelsVergeten();
  EXPECT_EQ(GeheimOntsleutelen(admin, QStringLiteral("EMail_SMTP_Password"), stored, &ok), plain);
  EXPECT_TRUE(ok);
}

// A text without the "brenc1:" prefix counts as an older plain value: it comes back as it is, with
// ok true.
TEST_F(InstellingGeheim, PlainAndEmptyValuesPassUnchanged) {
  bool ok = false;
  EXPECT_EQ(GeheimOntsleutelen(Path("admin"), QStringLiteral("k"), QStringLiteral("plain old"), &ok),
            QStringLiteral("plain old"));
  EXPECT_TRUE(ok);
  EXPECT_EQ(GeheimBeschermen(Path("admin"), QStringLiteral("k"), QString()), QString());
  EXPECT_FALSE(QFile::exists(GeheimSleutelBestand(Path("admin")))) << "no key is made for nothing";
}

TEST_F(InstellingGeheim, ValuesThatCannotBeDecryptedGiveNothing) {
  const QString stored = GeheimBeschermen(Path("admin"), QStringLiteral("API_Channable_APItoken"), "tok");
  // Gives "other" a key of its own, so that its case below fails on a wrong key and not on a
  // missing one.
  GeheimBeschermen(Path("other"), QStringLiteral("x"), QStringLiteral("makes the other key"));
  QString damaged = stored;
  // A character inside the base64 text: near the end some bits are only padding
  // and changing them would leave the bytes as they were.
  const qsizetype middle =
      stored.indexOf(QLatin1Char(':')) + 1 + (stored.size() - stored.indexOf(QLatin1Char(':'))) / 2;
  // The replacement always differs from what stood there: 'A' becomes 'Q', anything else becomes
  // 'A'. As an example of the position, a text of 47 characters with the colon at 6 is changed at
  // 6 + 1 + 41 / 2 = 27.
  damaged[middle] = damaged[middle] == QLatin1Char('A') ? QLatin1Char('Q') : QLatin1Char('A');
  struct rCase {
    QString folder;
    QString key;
    QString stored;
  };
  // The stored text is tied to both its folder's key and its setting name, so moving it to either
  // another folder or another name must fail. The two short texts carry the prefix with a body
  // that is not base64, and with no body.
  const QList<rCase> cases = {
      {Path("other"), QStringLiteral("API_Channable_APItoken"), stored},   // another administration's key
      {Path("admin"), QStringLiteral("API_Channable_ProjectID"), stored},  // copied under another key
      {Path("admin"), QStringLiteral("API_Channable_APItoken"), damaged},
      {Path("admin"), QStringLiteral("API_Channable_APItoken"), QStringLiteral("brenc1:%%%")},
      {Path("admin"), QStringLiteral("API_Channable_APItoken"), QStringLiteral("brenc1:")},
      {Path("missing"), QStringLiteral("API_Channable_APItoken"), stored},  // no key at all
      {QString(), QStringLiteral("API_Channable_APItoken"), stored},
  };
  for (const rCase& c : cases) {
    // Starts as true, so a call that leaves the flag alone is noticed too.
    bool ok = true;
    EXPECT_EQ(GeheimOntsleutelen(c.folder, c.key, c.stored, &ok), QString()) << c.stored.toStdString();
    EXPECT_FALSE(ok);
  }
  EXPECT_FALSE(QFile::exists(GeheimSleutelBestand(Path("missing")))) << "reading never makes a key";
}

TEST_F(InstellingGeheim, TheKeyIsPrivateToTheUsersOfTheAdministration) {
  // The mode is set explicitly, since the umask would otherwise decide it and the key's mode
  // follows that of the folder.
  ASSERT_EQ(::chmod(QFile::encodeName(Path("admin")).constData(), 0700), 0);
  GeheimBeschermen(Path("admin"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_EQ(Mode(GeheimSleutelBestand(Path("admin"))), mode_t(0600));
  EXPECT_EQ(QFile(GeheimSleutelBestand(Path("admin"))).size(), 32);

  // The group may write in this folder, but gets read access only to the key; the access others
  // have to the folder is not passed on.
  ASSERT_EQ(::chmod(QFile::encodeName(Path("other")).constData(), 0775), 0);
  GeheimBeschermen(Path("other"), QStringLiteral("k"), QStringLiteral("v"));
  EXPECT_EQ(Mode(GeheimSleutelBestand(Path("other"))), mode_t(0640)) << "readable by the folder's group, never others";
}

TEST_F(InstellingGeheim, AnExistingKeyIsNeverReplaced) {
  const QString first = GeheimBeschermen(Path("admin"), QStringLiteral("k"), QStringLiteral("v"));
  const QByteArray key = test::ReadFile(GeheimSleutelBestand(Path("admin")));
  // With the remembered key gone, the next write has to find the file and use it. A new key would
  // make the first value unreadable.
  GeheimSleutelsVergeten();
  GeheimBeschermen(Path("admin"), QStringLiteral("k"), QStringLiteral("w"));
  EXPECT_EQ(test::ReadFile(GeheimSleutelBestand(Path("admin"))), key);
  EXPECT_EQ(GeheimOntsleutelen(Path("admin"), QStringLiteral("k"), first), QStringLiteral("v"));
}

TEST_F(InstellingGeheim, ADamagedKeyOrNoFolderIsReportedWhenWriting) {
  // Five bytes where a key has 32: the write must stop, not replace the file.
  test::WriteFile(GeheimSleutelBestand(Path("admin")), QByteArray("short"));
  EXPECT_THROW(GeheimBeschermen(Path("admin"), QStringLiteral("k"), QStringLiteral("v")), EGeheimFout);
  EXPECT_THROW(GeheimBeschermen(QString(), QStringLiteral("k"), QStringLiteral("v")), EGeheimFout);
  EXPECT_THROW(GeheimBeschermen(Path("missing"), QStringLiteral("k"), QStringLiteral("v")), EGeheimFout);
  // The same call was already shown to throw, so this part is only about the message, which must
  // not carry the plain value.
  try {
    GeheimBeschermen(Path("admin"), QStringLiteral("k"), QStringLiteral("the-plain-secret"));
  } catch (const EGeheimFout& e) {
    EXPECT_EQ(QString::fromStdString(e.what()).indexOf(QStringLiteral("the-plain-secret")), -1);
  }
}

TEST_F(InstellingGeheim, TwoAdministrationsUnpackedInTurnAtOnePathEachReadTheirOwnSecrets) {
  // Two administrations with their own keys, as two archives would unpack them.
  const QString key = QStringLiteral("EMail_SMTP_Password");
  ASSERT_TRUE(QDir().mkpath(Path("first")));
  ASSERT_TRUE(QDir().mkpath(Path("second")));
  const QString first = GeheimBeschermen(Path("first"), key, QStringLiteral("eerste"));
  const QString second = GeheimBeschermen(Path("second"), key, QStringLiteral("tweede"));
  GeheimSleutelsVergeten();

  // One work folder, filled by the first, then emptied and filled by the
  // second; nobody tells the store in between.
  const QString work = Path("work");
  for (const auto& [from, stored, plain] : {std::tuple{Path("first"), first, QStringLiteral("eerste")},
                                            std::tuple{Path("second"), second, QStringLiteral("tweede")}}) {
    SCOPED_TRACE(plain.toStdString());
    // QFile::copy does not overwrite, so the old key has to go first. Both key files are 32 bytes
    // at one path, so neither path nor size tells a remembered key that it is out of date.
    QDir(work).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(work));
    ASSERT_TRUE(QFile::copy(GeheimSleutelBestand(from), GeheimSleutelBestand(work)));
    bool ok = false;
    EXPECT_EQ(GeheimOntsleutelen(work, key, stored, &ok), plain);
    EXPECT_TRUE(ok);
  }
  // And back: the first again at the same path.
  QDir(work).removeRecursively();
  ASSERT_TRUE(QDir().mkpath(work));
  ASSERT_TRUE(QFile::copy(GeheimSleutelBestand(Path("first")), GeheimSleutelBestand(work)));
  bool ok = false;
  EXPECT_EQ(GeheimOntsleutelen(work, key, first, &ok), QStringLiteral("eerste"));
  EXPECT_TRUE(ok);
}
