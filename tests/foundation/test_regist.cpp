/*
 * Checks the string splitter and the registry component, which stores typed values under key
 * paths. The registry tests mostly write through the component and then look directly into the
 * store behind it, so the key, the stored type and the bytes are verified apart from the
 * component's own reading. A full key is the program key, the sub key and the leading parts of the
 * value path; the last part names the value. What is stored outlives the component, so the fixture
 * deletes its keys before each test.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QtEndian>
#include <cstring>

#include "foundation/Regist.h"
#include "foundation/U_Currency.h"
#include "platform/registry/U_UserStore.h"

using namespace brevanto;

// With empty parts allowed, n separators give n + 1 parts: ";" gives two empty ones and "" gives
// one. Without them "" gives an empty list. A longer separator must match as a whole, so "a<-<->b"
// is cut at the full "<->" and the first part keeps its "<-".
TEST(TBrkUiteen, SplitsWithAndWithoutEmptyParts) {
  const struct {
    const char* text;
    const char* separator;
    bool allowEmpty;
    QStringList expected;
  } cases[] = {
      {"a;;b", ";", false, {"a", "b"}},
      {"a;;b", ";", true, {"a", "", "b"}},
      {"a;", ";", true, {"a", ""}},
      {"a;", ";", false, {"a"}},
      {";a", ";", true, {"", "a"}},
      {"", ";", false, {}},
      {"", ";", true, {""}},
      {";", ";", true, {"", ""}},
      {"abc", "", false, {"abc"}},  // an empty separator never matches
      {"abc", ";", false, {"abc"}},
      {"een<->twee<->drie", "<->", false, {"een", "twee", "drie"}},
      {"a<-<->b", "<->", true, {"a<-", "b"}},
      {"\\Columns\\Grid1\\Width", "\\", false, {"Columns", "Grid1", "Width"}},
  };
  // One splitter serves all the rows, so a part left over from the previous row would show up.
  TBrkUiteen splitter;
  for (const auto& c : cases) {
    splitter.SetBaseString(QString::fromLatin1(c.text));
    splitter.SetBreekString(QString::fromLatin1(c.separator));
    splitter.SetAllowEmptyString(c.allowEmpty);
    // The setters just store their input; the list changes when this is called, so it has to come
    // after them.
    splitter.Uiteenbreken();
    EXPECT_EQ(splitter.StringList(), c.expected) << c.text << " at " << c.separator << " empty=" << c.allowEmpty;
  }
}

TEST(TBrkUiteen, EverySplitStartsFromAnEmptyList) {
  // Declared before the splitter and alive until the end of the test; its destructor deletes the
  // splitter, so there is no delete here.
  QObject owner;
  auto* splitter = new TBrkUiteen(&owner);  // the owner frees it
  splitter->SetBreekString(QStringLiteral(","));
  splitter->SetBaseString(QStringLiteral("1,2,3"));
  splitter->Uiteenbreken();
  ASSERT_EQ(splitter->StringList().size(), 3);
  // Just the text is replaced and the separator stays set. The second split must give "4" alone,
  // not add it behind 1, 2 and 3.
  splitter->SetBaseString(QStringLiteral("4"));
  splitter->Uiteenbreken();
  EXPECT_EQ(splitter->StringList(), QStringList{QStringLiteral("4")});
}

// ---- registry values ----------------------------------------------------------

namespace {
// Written without the leading backslash that SetProgramKey gets in SetUp, since the store is
// addressed by the bare path.
const QString kTestKey = QStringLiteral("Software\\brevanto-test");

// Gives each test a component with a fixed base key, Software\brevanto-test\Splitters\Sales for
// the current user, and direct access to both stores to check what was written.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (tStoreRoot root : {tStoreRoot::srCurrentUser, tStoreRoot::srLocalMachine}) {
      TUserStore::Root(root).DeleteKey(kTestKey);
      // Cleared for the test that writes under hkClassesRoot and first expects to find nothing
      // there.
      TUserStore::Root(root).DeleteKey(QStringLiteral("HKEY_CLASSES_ROOT"));
    }
    // ProgramRegistry() works under this key and not under the test key, and its test starts by
    // expecting the section to be absent.
    TUserStore::Root(tStoreRoot::srCurrentUser).DeleteKey(QStringLiteral("Software\\Brevanto\\Main"));
    registry.SetProgramKey(QStringLiteral("\\Software\\brevanto-test"));
    registry.SetSubKey(QStringLiteral("\\Splitters\\Sales"));
  }
  TUserStore& User() { return TUserStore::Root(tStoreRoot::srCurrentUser); }
  TUserStore& Machine() { return TUserStore::Root(tStoreRoot::srLocalMachine); }

  TRegistryBewerken registry;
};

// Turns eight stored little-endian bytes back into a double. The bits go through an integer so
// that the byte order is right on each platform, and memcpy moves them without breaking the
// aliasing rules. A missing value or a wrong size gives -99999, which no test expects, so the
// comparison fails instead of reading past the data.
double DayNumberIn(const std::optional<QByteArray>& bytes) {
  if (!bytes || bytes->size() != 8)
    return -99999;
  const quint64 bits = qFromLittleEndian<quint64>(bytes->constData());
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
}  // namespace

// "Columns\Grid1\Width" is split at the backslashes: Columns and Grid1 become keys below the base
// key and Width is the name of the value.
TEST_F(RegistryTest, ValuePathsBecomeKeysBelowTheBaseKey) {
  registry.SetValue(QStringLiteral("Columns\\Grid1\\Width"), 120);
  EXPECT_EQ(
      User().ReadInteger(kTestKey + QStringLiteral("\\Splitters\\Sales\\Columns\\Grid1"), QStringLiteral("Width")),
      120);
  EXPECT_EQ(registry.GetValue(QStringLiteral("columns\\GRID1\\width")), QVariant(120)) << "without regard to case";

  // One trailing and one leading backslash of the base key are dropped; empty
  // parts of the value path are skipped.
  registry.SetProgramKey(QStringLiteral("\\Software\\brevanto-test\\"));
  registry.SetSubKey(QString());
  registry.SetValue(QStringLiteral("\\\\Timer\\\\AutoActions\\Interval"), 15);
  EXPECT_EQ(User().ReadInteger(kTestKey + QStringLiteral("\\Timer\\AutoActions"), QStringLiteral("Interval")), 15);

  // A value path of one part is the value's name as it stands.
  registry.SetValue(QStringLiteral("\\Splitter"), 7);
  EXPECT_EQ(User().ReadInteger(kTestKey, QStringLiteral("\\Splitter")), 7);
}

TEST_F(RegistryTest, ValuesKeepTheirTypes) {
  const QDateTime noon(QDate(1899, 12, 30), QTime(12, 0));
  // The type in the store can differ from the type written: booleans become the integers 0 and 1,
  // a double becomes text with a dot, and an empty variant becomes empty text. GetValue gives back
  // the stored form, so true returns as 1.
  const struct {
    const char* name;
    QVariant written;
    tStoreValueType stored;
    QVariant read;  // what GetValue gives back
  } cases[] = {
      {"Int", QVariant(42), tStoreValueType::svtInteger, QVariant(42)},
      {"Negative", QVariant(-3), tStoreValueType::svtInteger, QVariant(-3)},
      {"Big", QVariant(qlonglong(1) << 40), tStoreValueType::svtInteger, QVariant(qlonglong(1) << 40)},
      {"True", QVariant(true), tStoreValueType::svtInteger, QVariant(1)},
      {"False", QVariant(false), tStoreValueType::svtInteger, QVariant(0)},
      {"Text", QVariant(QStringLiteral("C:\\admin\\één")), tStoreValueType::svtText,
       QVariant(QStringLiteral("C:\\admin\\één"))},
      {"Double", QVariant(1.5), tStoreValueType::svtText, QVariant(QStringLiteral("1.5"))},
      {"Empty", QVariant(), tStoreValueType::svtText, QVariant(QString())},
      {"When", QVariant(noon), tStoreValueType::svtBinary, QVariant()},  // binary: not read back
  };
  for (const auto& c : cases) {
    const QString name = QString::fromLatin1(c.name);
    registry.SetValue(name, c.written);
    EXPECT_EQ(User().ValueType(kTestKey + QStringLiteral("\\Splitters\\Sales"), name), c.stored) << c.name;
    const QVariant read = registry.GetValue(name);
    // Comparing two variants of different number types can still give equal, so the type is
    // checked separately. This matters for true, which has to come back as an int.
    EXPECT_EQ(read.typeId(), c.read.typeId()) << c.name;
    EXPECT_EQ(read, c.read) << c.name;
  }
}

// Each name in the list may be a path of its own, just as with SetValue, so one call can write
// into several keys.
TEST_F(RegistryTest, SeveralValuesAreWrittenTogetherWithTheirTypes) {
  registry.SetValues({{QStringLiteral("Links"), QVariant(12)},
                      {QStringLiteral("Kolommen\\Grid1\\Breedte"), QVariant(300)},
                      {QStringLiteral("Naam"), QVariant(QStringLiteral("één"))},
                      {QStringLiteral("Aan"), QVariant(true)}});
  const QString sleutel = kTestKey + QStringLiteral("\\Splitters\\Sales");
  EXPECT_EQ(User().ReadInteger(sleutel, QStringLiteral("Links")), 12);
  EXPECT_EQ(User().ReadInteger(sleutel + QStringLiteral("\\Kolommen\\Grid1"), QStringLiteral("Breedte")), 300);
  EXPECT_EQ(registry.GetValue(QStringLiteral("Naam")), QVariant(QStringLiteral("één")));
  EXPECT_EQ(registry.GetValue(QStringLiteral("Aan")), QVariant(1));
}

// A day number counts days from 30 December 1899, with the time as a fraction of 24 hours. Before
// that day the fraction still counts away from zero: 29 December at 06:00 is day -1 and a quarter,
// written as -1.25 and not as -0.75.
TEST_F(RegistryTest, DateTimesAreWrittenAsDayNumbers) {
  const struct {
    QDateTime when;
    double dayNumber;
  } cases[] = {
      {QDateTime(QDate(1899, 12, 30), QTime(12, 0)), 0.5},
      {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 2.0},
      {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
      {QDateTime(QDate(2024, 2, 29), QTime(18, 0)), 45351.75},
  };
  for (const auto& c : cases) {
    registry.SetValue(QStringLiteral("When"), c.when);
    EXPECT_DOUBLE_EQ(
        DayNumberIn(User().ReadBinary(kTestKey + QStringLiteral("\\Splitters\\Sales"), QStringLiteral("When"))),
        c.dayNumber)
        << c.when.toString(Qt::ISODate).toStdString();
  }
  // A plain date takes the same form with no fraction: 1 January 1900 is two days after day zero.
  registry.SetValue(QStringLiteral("Day"), QDate(1900, 1, 1));
  EXPECT_DOUBLE_EQ(
      DayNumberIn(User().ReadBinary(kTestKey + QStringLiteral("\\Splitters\\Sales"), QStringLiteral("Day"))), 2.0);
}

// Amounts are stored as a whole 64-bit number, so there is no binary rounding: -1234.5678 times
// 10000 is -12345678.
TEST_F(RegistryTest, AmountsAreWrittenAsTenThousandths) {
  registry.SetValue(QStringLiteral("Amount"), QVariant::fromValue(Currency::FromText(QStringLiteral("-1234.5678"))));
  const auto bytes = User().ReadBinary(kTestKey + QStringLiteral("\\Splitters\\Sales"), QStringLiteral("Amount"));
  ASSERT_TRUE(bytes.has_value());
  ASSERT_EQ(bytes->size(), 8);
  EXPECT_EQ(qFromLittleEndian<qint64>(bytes->constData()), -12345678);
}

TEST_F(RegistryTest, DefaultsOnlyInsideAnExistingKey) {
  const QVariant fallback(300);
  // The key does not exist: an empty variant, not the default.
  EXPECT_FALSE(registry.GetValueDefault(QStringLiteral("Width"), fallback).isValid());
  EXPECT_FALSE(registry.GetValue(QStringLiteral("Width")).isValid());

  registry.SetValue(QStringLiteral("Other"), 1);  // now the key exists
  EXPECT_EQ(registry.GetValueDefault(QStringLiteral("Width"), fallback), fallback);
  EXPECT_FALSE(registry.GetValue(QStringLiteral("Width")).isValid());

  // A value of another type (binary) gives the default; GetValue gives nothing.
  ASSERT_TRUE(User().WriteBinary(kTestKey + QStringLiteral("\\Splitters\\Sales"), QStringLiteral("Blob"), "\x01\x02"));
  EXPECT_FALSE(registry.GetValue(QStringLiteral("Blob")).isValid());
  EXPECT_EQ(registry.GetValueDefault(QStringLiteral("Blob"), fallback), fallback);

  // The default does not steer the type: a stored text comes back as text even though the default
  // is a number.
  registry.SetValue(QStringLiteral("Width"), QStringLiteral("250"));
  EXPECT_EQ(registry.GetValueDefault(QStringLiteral("width"), fallback), QVariant(QStringLiteral("250")));
}

// With both key parts empty there is no place to write, so SetValue does nothing and even
// GetValueDefault gives an empty variant instead of its default.
TEST_F(RegistryTest, NothingHappensWithoutAKey) {
  registry.SetProgramKey(QString());
  registry.SetSubKey(QString());
  registry.SetValue(QStringLiteral("Width"), 1);
  EXPECT_FALSE(registry.GetValue(QStringLiteral("Width")).isValid());
  EXPECT_FALSE(registry.GetValueDefault(QStringLiteral("Width"), 5).isValid());
  // Looks at the root itself, to be sure the value did not land there without a key.
  EXPECT_TRUE(User().ValueNames(QString()).isEmpty());

  registry.SetProgramKey(QStringLiteral("\\"));  // only the root: no key to hold values
  registry.SetValue(QStringLiteral("Width"), 1);
  EXPECT_FALSE(registry.GetValue(QStringLiteral("Width")).isValid());
}

// The root chosen with SetRootKey decides which store is used. The value must appear in the
// machine store and leave no key behind in the user's.
TEST_F(RegistryTest, OtherRootsGoToTheMachineWideStore) {
  registry.SetRootKey(hkLocalMachine);
  registry.SetValue(QStringLiteral("Gedeeld"), QStringLiteral("machine"));
  EXPECT_EQ(Machine().ReadText(kTestKey + QStringLiteral("\\Splitters\\Sales"), QStringLiteral("Gedeeld")),
            QStringLiteral("machine"));
  EXPECT_FALSE(User().KeyExists(kTestKey));
  EXPECT_EQ(registry.GetValue(QStringLiteral("Gedeeld")), QVariant(QStringLiteral("machine")));

  // Another machine root does not mix with the local machine's keys.
  registry.SetRootKey(hkClassesRoot);
  EXPECT_FALSE(registry.GetValue(QStringLiteral("Gedeeld")).isValid());
  registry.SetValue(QStringLiteral("Gedeeld"), QStringLiteral("classes"));
  EXPECT_EQ(registry.GetValue(QStringLiteral("Gedeeld")), QVariant(QStringLiteral("classes")));
  // Going back to the first root finds its own value again, so the write under hkClassesRoot did
  // not replace it.
  registry.SetRootKey(hkLocalMachine);
  EXPECT_EQ(registry.GetValue(QStringLiteral("Gedeeld")), QVariant(QStringLiteral("machine")));

  registry.SetRootKey(hkCurrentUser);
  EXPECT_FALSE(registry.GetValue(QStringLiteral("Gedeeld")).isValid());
}

TEST_F(RegistryTest, ProgramRegistryKeepsIniValuesInTheSameStore) {
  TRegistryIniFile& ini = ProgramRegistry();
  // These checks have to come before the first write. They also show that reading with a default
  // does not create the value or its section.
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("SalesFilterMonth"), -1), -1);
  EXPECT_FALSE(ini.ValueExists(QStringLiteral("Main"), QStringLiteral("SalesFilterMonth")));
  EXPECT_FALSE(ini.SectionExists(QStringLiteral("Main")));

  ASSERT_TRUE(ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("SalesFilterMonth"), 5));
  ASSERT_TRUE(ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("SalesFilterYear"), 2024));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("main"), QStringLiteral("salesfiltermonth"), -1), 5);
  // An integer can be read as text, which gives its decimal digits.
  EXPECT_EQ(ini.ReadString(QStringLiteral("Main"), QStringLiteral("SalesFilterYear"), QString()),
            QStringLiteral("2024"));
  EXPECT_EQ(User().ReadInteger(QStringLiteral("Software\\Brevanto\\Main"), QStringLiteral("SalesFilterYear")), 2024);

  // The registry component sees the same values.
  TRegistryBewerken registry;
  registry.SetProgramKey(QStringLiteral("\\Software\\Brevanto"));
  registry.SetSubKey(QStringLiteral("\\Main"));
  EXPECT_EQ(registry.GetValue(QStringLiteral("SalesFilterMonth")), QVariant(5));

  // Numbers written as text are read as numbers; unreadable text gives the default.
  ASSERT_TRUE(ini.WriteString(QStringLiteral("Main"), QStringLiteral("Getal"), QStringLiteral(" 12 ")));
  ASSERT_TRUE(ini.WriteString(QStringLiteral("Main"), QStringLiteral("Tekst"), QStringLiteral("twaalf")));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Getal"), -1), 12);
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("Tekst"), -1), -1);

  ASSERT_TRUE(ini.WriteBool(QStringLiteral("Main"), QStringLiteral("Vlag"), true));
  // Stored as the integer 1, the same form that the registry component uses for true.
  EXPECT_EQ(User().ReadInteger(QStringLiteral("Software\\Brevanto\\Main"), QStringLiteral("Vlag")), 1);
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("Vlag"), false));
  EXPECT_FALSE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("Ontbreekt"), false));
  EXPECT_TRUE(ini.ReadBool(QStringLiteral("Main"), QStringLiteral("Ontbreekt"), true));

  // Removes one value from the section, after which reading it gives the default again.
  EXPECT_TRUE(ini.DeleteKey(QStringLiteral("Main"), QStringLiteral("SalesFilterMonth")));
  EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("SalesFilterMonth"), -1), -1);
}
