// Employee passwords: stored as salted bcrypt hashes, checked in constant
// time, with foreign stored values refused, and the columns that hold them
// widened in older databases.
#include "data/settings/U_LokaleInstellingen.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "foundation/U_EncryptIt.h"
#include "platform/db/U_DbSchema.h"
#include "schema/U_SchemaChanges.h"
#include "support/core/U_TestDatabase.h"

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Hashing at the real cost would make every test slow; the cost is a setting.
class Wachtwoord : public ::testing::Test {
 protected:
  // The cost is an exponent: 4 stands for 16 rounds and is the lowest that bcrypt accepts.
  void SetUp() override { ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4")); }
  // An empty value brings back the default cost.
  void TearDown() override { LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString()); }
};

}  // namespace

TEST_F(Wachtwoord, StoredFormIsASaltedHashThatOnlyTheRightPasswordMatches) {
  // The euro sign takes more than one byte in UTF-8, so the test also covers text outside ASCII.
  const QString wachtwoord = QStringLiteral("Geheim-€-123");
  const QString opgeslagen = WachtwoordCoderen(wachtwoord);
  EXPECT_TRUE(IsBcryptHash(opgeslagen));
  EXPECT_TRUE(opgeslagen.startsWith(QLatin1String("$2y$04$"))) << "the cost follows the setting";
  EXPECT_FALSE(opgeslagen.contains(QStringLiteral("Geheim")));
  EXPECT_LE(opgeslagen.size(), kInlogwwBreedte);
  // Because of the salt, two hashes of one password differ. Stored values can therefore not be
  // compared as text; a password has to go through WachtwoordControleren.
  EXPECT_NE(opgeslagen, WachtwoordCoderen(wachtwoord)) << "a fresh salt for every hash";

  EXPECT_EQ(WachtwoordControleren(opgeslagen, wachtwoord), tWachtwoordUitslag::wuGoed);
  // The near misses are a different case, one character too few, nothing at all and one character
  // too many.
  for (const QString& fout :
       {QStringLiteral("geheim-€-123"), QStringLiteral("Geheim-€-12"), QString(), QStringLiteral("Geheim-€-1234")})
    EXPECT_EQ(WachtwoordControleren(opgeslagen, fout), tWachtwoordUitslag::wuFout) << fout.toStdString();
}

// An empty stored value means that the employee has no password. It accepts only an empty entry,
// so typing something is wrong and not merely ignored.
TEST_F(Wachtwoord, EmptyMeansNoPassword) {
  EXPECT_EQ(WachtwoordCoderen(QString()), QString()) << "the empty password is not hashed";
  EXPECT_EQ(WachtwoordControleren(QString(), QString()), tWachtwoordUitslag::wuGoed);
  EXPECT_EQ(WachtwoordControleren(QString(), QStringLiteral("iets")), tWachtwoordUitslag::wuFout);
}

TEST_F(Wachtwoord, ForeignStoredValuesCannotBeChecked) {
  // The 7-bit texts of the old cipher, a plain password, a damaged hash.
  const QString goed = WachtwoordCoderen(QStringLiteral("abc"));
  // A bcrypt hash has 60 characters, so left(59) lacks just the last one. Each value gets a result
  // of its own, distinct from a wrong password, even where the stored text equals what was typed.
  for (const QString& vreemd : {QStringLiteral("x?Q]"), QStringLiteral("abc"), goed.left(59),
                                QStringLiteral("$1$abcdefgh$abcdefghijklmnopqrstuv")}) {
    EXPECT_EQ(WachtwoordControleren(vreemd, QStringLiteral("abc")), tWachtwoordUitslag::wuOnbekendeVorm)
        << vreemd.toStdString();
    EXPECT_FALSE(WachtwoordKlopt(vreemd, vreemd)) << "typing the stored value does not log in";
  }
}

TEST_F(Wachtwoord, PasswordsThatCannotBeHashedAreRefused) {
  // Read as a zero-terminated string, this password would end after "ab", and the rest would not
  // count.
  EXPECT_THROW(WachtwoordCoderen(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), EWachtwoordFout);
}

TEST_F(Wachtwoord, APasswordBeyondWhatBcryptReadsIsRefusedWhenSet) {
  // 72 bytes in UTF-8 are kept whole; 73 bytes (or 37 two-byte letters)
  // would be cut by bcrypt and are refused.
  const QString fits = QString(70, u'a') + QStringLiteral("é");
  // Counts bytes and not characters: 70 letters plus the two bytes of "é" make 72, although the
  // text has only 71 characters.
  ASSERT_EQ(fits.toUtf8().size(), 72);
  const QString opgeslagen = WachtwoordCoderen(fits);
  EXPECT_TRUE(WachtwoordKlopt(opgeslagen, fits));
  // Only the final character differs, which shows that the end of a password of full length still
  // counts.
  EXPECT_FALSE(WachtwoordKlopt(opgeslagen, fits.chopped(1) + QStringLiteral("e")));
  // In UTF-8 these take 73, 74 and 73 bytes. The second has only 37 characters, so a check on the
  // number of characters would let it through.
  for (const QString& te : {QString(73, u'a'), QString(37, QChar(0xE9)), QString(71, u'a') + QStringLiteral("é")}) {
    EXPECT_FALSE(WachtwoordPast(te)) << te.toUtf8().size();
    EXPECT_THROW(WachtwoordCoderen(te), EWachtwoordFout) << te.toUtf8().size();
  }
}

// An empty or non-numeric setting gives 12, and a number is brought into the range 4 to 15: 2 and
// -3 become 4, while 16 and 31 become 15. Each step up doubles the time of a login, so the upper
// bound keeps logging in usable.
TEST_F(Wachtwoord, CostSettingIsKeptWithinUsableBounds) {
  const struct {
    const char* waarde;
    int kosten;
  } gevallen[] = {{"", 12}, {"onzin", 12}, {"2", 4}, {"10", 10}, {"15", 15}, {"16", 15}, {"31", 15}, {"-3", 4}};
  for (const auto& g : gevallen) {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), QString::fromLatin1(g.waarde)));
    EXPECT_EQ(WachtwoordKosten(), g.kosten) << g.waarde;
  }
}

TEST_F(Wachtwoord, AdministratorDefaultPasswordIsAnInstallationSetting) {
  const QString standaard = StandaardBeheerderWachtwoord();
  EXPECT_EQ(standaard.size(), 5);
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("AdministratorDefaultPassword"), QStringLiteral("tulip")));
  EXPECT_EQ(StandaardBeheerderWachtwoord(), QStringLiteral("tulip"));
  // Clearing the setting must give the same default as at the start, so the default is stable and
  // not made anew at each call.
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("AdministratorDefaultPassword"), QString()));
  EXPECT_EQ(StandaardBeheerderWachtwoord(), standaard);
}

namespace {
// The tests of this fixture are parameterized and run once for each database engine.
class WachtwoordKolommen : public test::TDatabaseTest {
 protected:
  // "Werknemers" as an older database has it: the key and the given columns.
  void Maken(const QString& kolommen) {
    // The given columns are pasted between the Nummer line and the KEY line, so each must be a
    // complete line with a leading space and a closing newline.
    Db().CreateTable(TDbSchema::Parse(QStringLiteral("TABLE Werknemers\n Nummer INTEGER\n") + kolommen +
                                      QStringLiteral(" KEY Nummer\n"))
                         .Tables()
                         .first());
  }
};
}  // namespace

TEST_P(WachtwoordKolommen, OlderNarrowColumnsAreWidenedOnceAndKeepTheirValues) {
  Maken(QStringLiteral(" Inlognaam VARCHAR(20)\n Inlogww VARCHAR(20)\n scanappwachtwoord VARCHAR(20)\n"));
  Db().Execute(QStringLiteral("INSERT INTO Werknemers (Nummer, Inlognaam, Inlogww) VALUES (1, 'Piet', 'x?Q]')"));
  TSchemaChanges schema(&Db());
  // The second round runs on columns that are already wide and must leave them as they are.
  for (int keer = 0; keer < 2; ++keer) {
    WachtwoordKolommenControleren(schema);
    const auto def = Db().ReadTable(QStringLiteral("Werknemers"));
    ASSERT_TRUE(def);
    EXPECT_EQ(def->Column(QStringLiteral("Inlogww"))->size, kInlogwwBreedte);
    EXPECT_EQ(def->Column(QStringLiteral("scanappwachtwoord"))->size, kScanappWachtwoordBreedte);
  }
  EXPECT_EQ(Db().Execute(QStringLiteral("SELECT Inlogww FROM Werknemers WHERE Nummer = 1")).Scalar().ToText(),
            QStringLiteral("x?Q]"));
  // A hash of 60 characters would not have fitted the old VARCHAR(20). Reading it back and
  // checking it shows that nothing was cut off.
  const QString hash = WachtwoordCoderen(QStringLiteral("nieuw"));
  Db().Execute(QStringLiteral("UPDATE Werknemers SET Inlogww = ? WHERE Nummer = 1"), {TDbValue(hash)});
  const QString terug =
      Db().Execute(QStringLiteral("SELECT Inlogww FROM Werknemers WHERE Nummer = 1")).Scalar().ToText();
  EXPECT_TRUE(WachtwoordKlopt(terug, QStringLiteral("nieuw")));
}

// Covers two states: first no table at all, then a table with only its key.
TEST_P(WachtwoordKolommen, NothingHappensWithoutTheTableOrColumns) {
  TSchemaChanges schema(&Db());
  EXPECT_NO_THROW(WachtwoordKolommenControleren(schema));
  Maken(QString());
  EXPECT_NO_THROW(WachtwoordKolommenControleren(schema));
  // The check widens columns that exist but does not add missing ones.
  EXPECT_FALSE(Db().ReadTable(QStringLiteral("Werknemers"))->Column(QStringLiteral("Inlogww")));
}

BREVANTO_ON_BOTH_ENGINES(WachtwoordKolommen);
