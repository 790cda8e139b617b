// The reference data of every upgrade run: countries and languages rewritten
// from the program's seeds, standard documents copied without replacing the
// administration's own, cash denominations only into an empty table for
// Dutch and French.
#include "U_UpgradeFixture.h"

#include "schema/U_ReferenceData.h"
#include "schema/U_ReferenceSeeds.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;
using namespace brevanto::test;

namespace {
// Puts rows in the reference tables, runs the refresh or seed functions over them and checks which
// rows survive. The country list is replaced as a whole, the language list is merged by code, and
// denominations depend on the language and on an empty table. The seed lists are also checked
// without a database, and the copying of documents is checked on files in a folder. The TEST_P
// cases run per engine, the TEST and TEST_F cases once.
class ReferenceData : public TUpgradeTest {};
}  // namespace

// Three of the codes inserted first are outside the seed and must go, 'GR' has another name and
// must be corrected, and 'nl' must end as 'NL' instead of standing beside it.
TEST_P(ReferenceData, CountryListHoldsExactlyTheSeed) {
  Db().Execute(
      "INSERT INTO isolanden (ISOCode, NaamEn) VALUES ('EL', 'Greece (old)'), ('AN', 'Antilles'), "
      "('ZZ', 'Own'), ('GR', 'Own name'), ('nl', 'lower case')");
  RefreshCountryList(Db());
  EXPECT_EQ(Count("isolanden"), 252);
  EXPECT_EQ(Count("isolanden", "ISOCode IN ('EL', 'AN', 'ZZ')"), 0);
  EXPECT_EQ(Value("SELECT NaamEn FROM isolanden WHERE ISOCode = 'GR'"), "Greece");
  // Reads the stored code back instead of counting, because a comparison that ignores case would
  // find 'nl' as well.
  EXPECT_EQ(Value("SELECT ISOCode FROM isolanden WHERE ISOCode = 'NL'"), "NL");
  // Names longer than the column are cut to its 40 characters.
  EXPECT_EQ(Value("SELECT NaamEn FROM isolanden WHERE ISOCode = 'GB'"), "United Kingdom of Great Britain and Nort");
  EXPECT_EQ(Value("SELECT NaamEn FROM isolanden WHERE ISOCode = 'SH'"), "Saint Helena, Ascension and Tristan da C");
  EXPECT_EQ(Value("SELECT NaamEn FROM isolanden WHERE ISOCode = 'AX'"), "Åland Islands");
  // A second run changes nothing.
  RefreshCountryList(Db());
  EXPECT_EQ(Count("isolanden"), 252);
}

TEST_P(ReferenceData, LanguageListKeepsOtherCodes) {
  Db().Execute("INSERT INTO isotalen (isocode, naamen, naam) VALUES ('nl', 'Dutch', 'x'), ('zz', 'Own', 'Own')");
  RefreshLanguageList(Db());
  // The 184 codes of the seed plus the own 'zz'; 'nl' is overwritten in place and adds nothing.
  EXPECT_EQ(Count("isotalen"), 185);
  EXPECT_EQ(Rows("SELECT naamen, naam FROM isotalen WHERE isocode = 'nl'"),
            QList<QStringList>({{"Dutch, Flemish", "Nederlands, Vlaams"}}));
  EXPECT_EQ(Value("SELECT naam FROM isotalen WHERE isocode = 'bh'"), QString::fromUtf8("भोजपुरी"));
  EXPECT_EQ(Value("SELECT naam FROM isotalen WHERE isocode = 'zz'"), "Own");
}

TEST(ReferenceSeeds, CodesAreUniqueAndOrdered) {
  QStringList codes;
  for (const auto& c : CountrySeed())
    codes << QString::fromUtf8(c.code);
  EXPECT_EQ(codes.size(), 252);
  QStringList sorted = codes;
  sorted.sort();
  EXPECT_EQ(codes, sorted);
  EXPECT_FALSE(codes.contains("EL"));
  EXPECT_FALSE(codes.contains("AN"));
  for (const char* extra : {"IC", "XI", "XU", "TR", "CZ"})
    EXPECT_TRUE(codes.contains(extra)) << extra;
  QStringList names, languageCodes;
  for (const auto& l : LanguageSeed()) {
    names << QString::fromUtf8(l.nameEn);
    languageCodes << QString::fromUtf8(l.code);
    EXPECT_FALSE(QString::fromUtf8(l.nameOwn).isEmpty()) << l.code;
  }
  EXPECT_EQ(languageCodes.size(), 184);
  // The set drops repeats, so a size of 184 means that no code occurs twice.
  EXPECT_EQ(QSet<QString>(languageCodes.begin(), languageCodes.end()).size(), 184);
  QStringList sortedNames = names;
  sortedNames.sort();
  // The plain sort goes by character code, with capitals before small letters and accented letters
  // after z. A new language must be put in that order, not in dictionary order.
  EXPECT_EQ(names, sortedNames);
}

TEST_P(ReferenceData, DenominationsOnlyForDutchAndFrenchIntoAnEmptyTable) {
  SeedCashDenominations(Db(), "E");
  EXPECT_EQ(Count("standaardcoupures"), 0);
  SeedCashDenominations(Db(), "F");
  EXPECT_EQ(Count("standaardcoupures"), 15);
  EXPECT_EQ(Count("standaardcoupures", "munt = ?", {true}), 8);
  // The amount reads as text without trailing zeros: 0.1, not 0.10.
  EXPECT_EQ(Value("SELECT bedrag FROM standaardcoupures WHERE volgorde = 4"), "0.1");
  EXPECT_EQ(Value("SELECT bedrag FROM standaardcoupures WHERE volgorde = 15"), "500");
  Db().Execute("DELETE FROM standaardcoupures WHERE volgorde > 1");
  // One row is left on purpose, so that it is the row and not the language that stops the seeding.
  SeedCashDenominations(Db(), "N");
  EXPECT_EQ(Count("standaardcoupures"), 1) << "a table with a row is never touched";
}

class StandardDocuments : public TTempFolderTest {};

// The contents 'own', 'program' and 'feed' tell from which side a file came, which its name alone
// would not show.
TEST_F(StandardDocuments, CopiesMissingFilesAndKeepsTheAdministrations) {
  const QString program = Path("program/documents");
  const QString admin = Path("admin/documents");
  WriteFile(program + "/nl/offerte.rtf", "program");
  WriteFile(program + "/nl/factuur.rtf", "program");
  WriteFile(program + "/exportdefs/feeds/google.xml", "feed");
  // The folder "other" is not among those copied, so the copy does not simply take the whole tree.
  WriteFile(program + "/other/not-copied.txt", "x");
  WriteFile(admin + "/nl/offerte.rtf", "own");
  CopyStandardDocuments(program, admin);
  EXPECT_EQ(ReadFile(admin + "/nl/offerte.rtf"), "own");
  EXPECT_EQ(ReadFile(admin + "/nl/factuur.rtf"), "program");
  EXPECT_EQ(ReadFile(admin + "/exportdefs/feeds/google.xml"), "feed");
  EXPECT_FALSE(QFile::exists(admin + "/other/not-copied.txt"));
  // The program side has no labels folder here, so the copy makes this one itself.
  EXPECT_TRUE(QFileInfo(admin + "/labels").isDir());
  // A document the user deleted comes back at the next run.
  QFile::remove(admin + "/nl/factuur.rtf");
  CopyStandardDocuments(program, admin);
  EXPECT_EQ(ReadFile(admin + "/nl/factuur.rtf"), "program");
}

BREVANTO_UPGRADE_ON_BOTH_ENGINES(ReferenceData);
