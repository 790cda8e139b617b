/*
 * Tests a store of typed values under backslash-separated keys, kept in a text file. Nearly every
 * test writes through one TUserStore and reads through another on the same path, since what counts
 * is what reached the file and not what one object remembers. Several objects may be open on a
 * file at once, so reads and writes have to take in what others saved. The inode number serves to
 * see whether a save took place, because a save puts a new file under the old name.
 */
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/registry/U_UserStore.h"
#include "support/U_TestEnvironment.h"

using namespace brevanto;

namespace {
// Gives each test a store path inside the fixture's temporary folder. A second TUserStore on
// StoreFile() stands for another run, or another running copy, of the program.
class UserStoreTest : public test::TTempFolderTest {
 protected:
  QString StoreFile() const { return Path(QStringLiteral("store/test.store")); }
};
}  // namespace

TEST_F(UserStoreTest, TypedValuesSurviveAFreshStore) {
  {
    // Closed at the end of this block, so that what is read back below can only come from the
    // file.
    TUserStore store(StoreFile());
    ASSERT_TRUE(store.WriteInteger(QStringLiteral("Software\\brevanto\\br6\\Timer"), QStringLiteral("Interval"), 15));
    ASSERT_TRUE(store.WriteText(QStringLiteral("Software\\brevanto\\br6"), QStringLiteral("Naam"),
                                QStringLiteral("tekst met \"quotes\", %, é, €\r\nen een tweede regel")));
    // The length is given because the data begins with a zero byte, at which a C string would end.
    ASSERT_TRUE(store.WriteBinary(QStringLiteral("Software\\brevanto\\br6"), QStringLiteral("Blob"),
                                  QByteArray("\x00\x01\xFF", 3)));
    // A value without a name is a value of the key itself, next to the named ones.
    ASSERT_TRUE(store.WriteText(QStringLiteral("Software\\brevanto\\br6"), QString(), QStringLiteral("default")));
    // Without a key the value belongs to the root, which has no key of its own to be listed under.
    ASSERT_TRUE(store.WriteInteger(QString(), QStringLiteral("AtTheRoot"), 3));
    // A later write saves the whole store again: the root's value must survive it.
    ASSERT_TRUE(store.WriteInteger(QStringLiteral("Later"), QStringLiteral("Value"), 4));
  }
  TUserStore reread(StoreFile());
  // Reads differ on purpose from the writes in letter case, and the next one also in leading and
  // trailing backslashes: neither may matter for finding a value.
  EXPECT_EQ(reread.ReadInteger(QStringLiteral("software\\BREVANTO\\br6\\timer"), QStringLiteral("interval")), 15);
  EXPECT_EQ(reread.ReadText(QStringLiteral("\\Software\\brevanto\\br6\\"), QStringLiteral("NAAM")),
            QStringLiteral("tekst met \"quotes\", %, é, €\r\nen een tweede regel"));
  EXPECT_EQ(reread.ReadBinary(QStringLiteral("Software\\brevanto\\br6"), QStringLiteral("Blob")),
            QByteArray("\x00\x01\xFF", 3));
  EXPECT_EQ(reread.ReadText(QStringLiteral("Software\\brevanto\\br6"), QString()), QStringLiteral("default"));
  EXPECT_EQ(reread.ReadInteger(QString(), QStringLiteral("attheroot")), 3);
  EXPECT_EQ(reread.ReadInteger(QStringLiteral("Later"), QStringLiteral("Value")), 4);
}

TEST_F(UserStoreTest, ReadsOfAnotherTypeOrMissingGiveNothing) {
  TUserStore store(StoreFile());
  ASSERT_TRUE(store.WriteInteger(QStringLiteral("A"), QStringLiteral("Getal"), 1));
  // Types are not converted: an integer asked for as text or binary gives no value at all, just
  // like a missing name or key.
  EXPECT_FALSE(store.ReadText(QStringLiteral("A"), QStringLiteral("Getal")).has_value());
  EXPECT_FALSE(store.ReadBinary(QStringLiteral("A"), QStringLiteral("Getal")).has_value());
  EXPECT_FALSE(store.ReadInteger(QStringLiteral("A"), QStringLiteral("Ander")).has_value());
  EXPECT_FALSE(store.ReadInteger(QStringLiteral("B"), QStringLiteral("Getal")).has_value());
  EXPECT_EQ(store.ValueType(QStringLiteral("a"), QStringLiteral("GETAL")), tStoreValueType::svtInteger);
  EXPECT_EQ(store.ValueType(QStringLiteral("a"), QStringLiteral("x")), tStoreValueType::svtNone);
}

TEST_F(UserStoreTest, KeysAreCaseInsensitiveAndKeepTheirFirstSpelling) {
  TUserStore store(StoreFile());
  // The first spelling is fixed here. The two writes below reach the same key in other spellings,
  // and the second also replaces the value of the first, as LEFT and Left are one name.
  ASSERT_TRUE(store.CreateKey(QStringLiteral("Software\\Brevanto\\Window\\Hoofdscherm")));
  ASSERT_TRUE(store.WriteText(QStringLiteral("SOFTWARE\\brevanto\\window\\hoofdscherm"), QStringLiteral("Left"),
                              QStringLiteral("10")));
  ASSERT_TRUE(store.WriteText(QStringLiteral("software\\brevanto\\window\\HOOFDSCHERM"), QStringLiteral("LEFT"),
                              QStringLiteral("20")));
  EXPECT_TRUE(store.KeyExists(QStringLiteral("software\\BREVANTO")));
  EXPECT_FALSE(store.KeyExists(QStringLiteral("software\\brevanto\\window\\other")));
  EXPECT_EQ(store.SubKeyNames(QStringLiteral("software\\brevanto\\window")),
            QStringList{QStringLiteral("Hoofdscherm")});
  // The name keeps the spelling of the first write although the content, 20, comes from the
  // second.
  EXPECT_EQ(store.ValueNames(QStringLiteral("software\\brevanto\\window\\hoofdscherm")),
            QStringList{QStringLiteral("Left")});
  EXPECT_EQ(store.ReadText(QStringLiteral("Software\\Brevanto\\Window\\Hoofdscherm"), QStringLiteral("left")),
            QStringLiteral("20"));
  // Non-ASCII names fold too.
  ASSERT_TRUE(store.WriteInteger(QStringLiteral("Ärger"), QStringLiteral("Öl"), 3));
  EXPECT_EQ(store.ReadInteger(QStringLiteral("ärger"), QStringLiteral("öL")), 3);
}

TEST_F(UserStoreTest, EmptyKeysPersistAndDeletingRemovesEverythingBelow) {
  {
    TUserStore store(StoreFile());
    // A key without values has to be saved as well, or it would be gone in the next store.
    ASSERT_TRUE(store.CreateKey(QStringLiteral("Software\\Leeg")));
    ASSERT_TRUE(store.WriteInteger(QStringLiteral("Software\\Vol\\Onder"), QStringLiteral("x"), 1));
  }
  TUserStore store(StoreFile());
  EXPECT_TRUE(store.KeyExists(QStringLiteral("software\\leeg")));
  // Only the parent is named, yet Onder below it must go too.
  ASSERT_TRUE(store.DeleteKey(QStringLiteral("SOFTWARE\\VOL")));
  EXPECT_FALSE(store.KeyExists(QStringLiteral("Software\\Vol\\Onder")));
  // Deleting reports whether there was something to delete, so a second time gives false. The
  // root, named by a lone backslash, cannot be deleted.
  EXPECT_FALSE(store.DeleteKey(QStringLiteral("Software\\Vol")));
  EXPECT_FALSE(store.DeleteKey(QStringLiteral("\\")));
  ASSERT_TRUE(store.WriteInteger(QStringLiteral("Software\\Leeg"), QStringLiteral("v"), 2));
  EXPECT_TRUE(store.DeleteValue(QStringLiteral("software\\leeg"), QStringLiteral("V")));
  EXPECT_FALSE(store.DeleteValue(QStringLiteral("software\\leeg"), QStringLiteral("V")));
  // Removing the last value leaves the key itself in place.
  EXPECT_TRUE(store.KeyExists(QStringLiteral("software\\leeg")));
}

TEST_F(UserStoreTest, TwoStoresOnOneFileSeeEachOthersWrites) {
  // Two running copies of the program share the file.
  TUserStore first(StoreFile());
  // Both stores are opened before anything is written. The second must therefore take in the first
  // one's value before it saves, or its save would wipe out "a".
  TUserStore second(StoreFile());
  ASSERT_TRUE(first.WriteText(QStringLiteral("K"), QStringLiteral("a"), QStringLiteral("1")));
  ASSERT_TRUE(second.WriteText(QStringLiteral("K"), QStringLiteral("b"), QStringLiteral("2")));
  // Reading also has to notice that the file has changed, since this store saved before "b"
  // existed.
  EXPECT_EQ(first.ReadText(QStringLiteral("K"), QStringLiteral("b")), QStringLiteral("2"));
  EXPECT_EQ(second.ReadText(QStringLiteral("K"), QStringLiteral("a")), QStringLiteral("1"));
}

TEST_F(UserStoreTest, ADamagedLineCostsThatLineAndTheFileIsKeptAside) {
  // The recent administrations and one line damaged among them.
  test::WriteFile(StoreFile(), QByteArray("brevanto-store 1\n"
                                          "key \"Software\\Brevanto\\Recent\"\n"
                                          "text \"Admin1\" \"/srv/brevanto/Winkel\"\n"
                                          "int \"Teller\" nonsense\n"
                                          "text \"Admin2\" \"/srv/brevanto/Tweede\"\n"
                                          "key \"Software\\Brevanto\\Kapot\n"
                                          "int \"Weg\" 1\n"
                                          "key \"Software\\Brevanto\\Heel\"\n"
                                          "int \"Blijft\" 7\n"));
  // Two lines are damaged in different ways. The bad integer costs only itself, and Admin2 after
  // it is still read into the same key. The key line without a closing quote also costs the value
  // under it, which must not end up in Recent, the last key that was read properly. The next good
  // key line ends the skipping.
  TUserStore store(StoreFile());
  EXPECT_EQ(store.ReadText("Software\\Brevanto\\Recent", "Admin1"), "/srv/brevanto/Winkel");
  EXPECT_EQ(store.ReadText("Software\\Brevanto\\Recent", "Admin2"), "/srv/brevanto/Tweede");
  EXPECT_FALSE(store.ValueExists("Software\\Brevanto\\Recent", "Teller"));
  EXPECT_FALSE(store.KeyExists("Software\\Brevanto\\Kapot")) << "a damaged key takes its values along";
  EXPECT_EQ(store.ReadInteger("Software\\Brevanto\\Heel", "Blijft"), 7);
  // The ending of the copy's name is not fixed, hence the pattern; there must be just one copy.
  const QStringList aside =
      QDir(QFileInfo(StoreFile()).path()).entryList({QStringLiteral("test.store.damaged-*")}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  // The copy holds the damaged line itself, which the store can no longer give back and would lose
  // for good at its next save.
  EXPECT_TRUE(test::ReadFile(QFileInfo(StoreFile()).path() + QLatin1Char('/') + aside.first()).contains("nonsense"));
  // A write keeps what was read, and so does the next program.
  ASSERT_TRUE(store.WriteInteger("B", "y", 1));
  TUserStore next(StoreFile());
  EXPECT_EQ(next.ReadText("Software\\Brevanto\\Recent", "Admin1"), "/srv/brevanto/Winkel");
  EXPECT_EQ(next.ReadInteger("B", "y"), 1);
}

TEST_F(UserStoreTest, AFileThatIsNoStoreIsKeptAsideAndTheStoreStartsEmpty) {
  // The key line is well formed, but the first line is not the header "brevanto-store 1", so
  // nothing after it may be taken as store content.
  test::WriteFile(StoreFile(), QByteArray("something else entirely\nkey \"A\"\n"));
  TUserStore store(StoreFile());
  EXPECT_FALSE(store.KeyExists(QStringLiteral("A")));
  ASSERT_TRUE(store.WriteInteger(QStringLiteral("B"), QStringLiteral("y"), 1));
  // Looked for after the write, which puts a new store in place: the old content must still be
  // there under the other name.
  const QStringList aside =
      QDir(QFileInfo(StoreFile()).path()).entryList({QStringLiteral("test.store.damaged-*")}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  EXPECT_TRUE(test::ReadFile(QFileInfo(StoreFile()).path() + QLatin1Char('/') + aside.first()).contains("else"));
}

TEST_F(UserStoreTest, DecodeRefusesMalformedLines) {
  // Decode is strict where opening a store is lenient: one bad line makes it fail. Each text has
  // one fault. The first lacks the header, "%G0" is a percent escape with a digit that is not
  // hexadecimal, and float is not a type the format knows.
  const char* const bad[] = {
      "something else\n",
      "brevanto-store 1\nint \"x\" 1\n",                 // value before a key
      "brevanto-store 1\nkey \"A\nint \"x\" 1\n",        // unterminated quote
      "brevanto-store 1\nkey \"A\"\nbin \"x\" \"0\"\n",  // odd hex
      "brevanto-store 1\nkey \"A\"\ntext \"x\" \"%G0\"\n",
      "brevanto-store 1\nkey \"A\"\nfloat \"x\" 1\n",
  };
  for (const char* bytes : bad) {
    // Fresh for each text, so an error message left from the previous one cannot pass for this
    // one's.
    TUserStore::TNode root;
    QString error;
    EXPECT_FALSE(TUserStore::Decode(QByteArray(bytes), root, &error)) << bytes;
    EXPECT_FALSE(error.isEmpty());
  }
}

TEST_F(UserStoreTest, RootsLieInTheUserAndMachineFolders) {
  // The two roots lie in separate folders, each taken from its own environment variable, so both
  // variables have to be set for this test.
  const QString user = TUserStore::RootFilePath(tStoreRoot::srCurrentUser);
  const QString machine = TUserStore::RootFilePath(tStoreRoot::srLocalMachine);
  EXPECT_TRUE(user.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/brevanto/")));
  EXPECT_TRUE(machine.startsWith(qEnvironmentVariable("BREVANTO_MACHINE_DIR") + QLatin1Char('/')));
  // Has to come before the stat below, which needs the file to exist.
  ASSERT_TRUE(TUserStore::Root(tStoreRoot::srCurrentUser).WriteInteger(QStringLiteral("T"), QStringLiteral("v"), 1));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(user).constData(), &info), 0);
  // The mask leaves only the permission bits, as st_mode also holds the file type.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the user's store is private";
  // The key written to the user's root must not turn up in the machine's.
  EXPECT_FALSE(TUserStore::Root(tStoreRoot::srLocalMachine).KeyExists(QStringLiteral("T")));
}

TEST_F(UserStoreTest, AStoreIsNeverReadOrWrittenThroughALink) {
  // The machine-wide store lies in a folder every user may write: a link
  // there to another file is neither read nor written through.
  test::WriteFile(QFileInfo(StoreFile()).path() + "/precious", "root's own\n");
  // Puts a link under the store's own name, pointing to the file next to it. A save that followed
  // it would overwrite that file.
  ASSERT_EQ(::symlink(QFile::encodeName(QFileInfo(StoreFile()).path() + "/precious").constData(),
                      QFile::encodeName(StoreFile()).constData()),
            0);
  TUserStore store(StoreFile());
  // Refusing is not enough: the caller must learn why through LastError, and the linked file has
  // to keep its content.
  EXPECT_FALSE(store.WriteInteger("A", "x", 1));
  EXPECT_TRUE(store.LastError().contains("symbolic link")) << store.LastError().toStdString();
  EXPECT_EQ(test::ReadFile(QFileInfo(StoreFile()).path() + "/precious"), "root's own\n");
}

TEST_F(UserStoreTest, ABatchIsWrittenInOneSaveAndKeepsWhatAnotherProgramWroteMeanwhile) {
  // The second store writes after the first has last saved, so the first does not yet know the key
  // Ander when its batch starts. The batch must be applied to what the file holds by then, or that
  // key would be lost.
  TUserStore first(StoreFile());
  TUserStore second(StoreFile());
  ASSERT_TRUE(first.WriteText(QStringLiteral("K"), QStringLiteral("weg"), QStringLiteral("x")));
  ASSERT_TRUE(second.WriteText(QStringLiteral("Ander"), QStringLiteral("a"), QStringLiteral("van de ander")));
  struct stat voor {};
  ASSERT_EQ(::stat(QFile::encodeName(StoreFile()).constData(), &voor), 0);

  TUserStoreBatch batch;
  // Spreads the values over ten subkeys by the last digit of i, 100 in each: i = 997 gives 997 %
  // 10 = 7, so v997 lands in K\\Sub7, which is where it is looked for below.
  for (int i = 0; i < 1000; ++i)
    batch.WriteInteger(QStringLiteral("K\\Sub%1").arg(i % 10), QStringLiteral("v%1").arg(i), i);
  batch.WriteText(QStringLiteral("k"), QStringLiteral("Tekst"), QStringLiteral("één"));
  batch.DeleteValue(QStringLiteral("K"), QStringLiteral("weg"));
  // Deleting a value that never existed must not make the batch fail, whereas DeleteValue on a
  // store returns false for it.
  batch.DeleteValue(QStringLiteral("K"), QStringLiteral("nooit geweest"));
  ASSERT_TRUE(first.Write(batch)) << first.LastError().toStdString();
  // The file was replaced once (a new file under the name), not a thousand times.
  struct stat na {};
  ASSERT_EQ(::stat(QFile::encodeName(StoreFile()).constData(), &na), 0);
  // Another inode number means that a new file took the name, not that the old one was rewritten
  // in place.
  EXPECT_NE(na.st_ino, voor.st_ino);

  TUserStore fresh(StoreFile());
  EXPECT_EQ(fresh.ReadInteger(QStringLiteral("k\\sub7"), QStringLiteral("V997")), 997);
  EXPECT_EQ(fresh.ValueNames(QStringLiteral("K\\Sub0")).size(), 100);
  EXPECT_EQ(fresh.ReadText(QStringLiteral("K"), QStringLiteral("tekst")), QStringLiteral("één"));
  EXPECT_FALSE(fresh.ValueExists(QStringLiteral("K"), QStringLiteral("weg")));
  EXPECT_EQ(fresh.ReadText(QStringLiteral("Ander"), QStringLiteral("a")), QStringLiteral("van de ander"));
}

TEST_F(UserStoreTest, ABatchThatCannotBeSavedLeavesTheStoreAsItWas) {
  TUserStore store(StoreFile());
  // Creates the folder and the file, and sets the value that has to survive the failed batch.
  ASSERT_TRUE(store.WriteInteger(QStringLiteral("K"), QStringLiteral("a"), 1));
  const QString map = QFileInfo(StoreFile()).path();
  // Takes away the right to create files in the folder. A save needs that right because it puts a
  // new file under the name.
  ASSERT_EQ(::chmod(QFile::encodeName(map).constData(), 0555), 0);
  TUserStoreBatch batch;
  batch.WriteInteger(QStringLiteral("K"), QStringLiteral("a"), 2);
  batch.WriteInteger(QStringLiteral("K"), QStringLiteral("b"), 3);
  // Starts as true, so that only the result of Write can make the check below pass. It is declared
  // outside the block because it is checked after the user and the folder's mode are restored.
  bool geschreven = true;
  {
    // Root writes anywhere: the folder refuses only an ordinary user.
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // Only the effective user changes. The real user stays root, which is what allows the way back
    // two lines down. The test therefore has to be started as root.
    ASSERT_EQ(::seteuid(nobody->pw_uid), 0);
    geschreven = store.Write(batch);
    ASSERT_EQ(::seteuid(0), 0);
  }
  ::chmod(QFile::encodeName(map).constData(), 0755);
  EXPECT_FALSE(geschreven);
  EXPECT_FALSE(store.LastError().isEmpty());
  // The batch sets this value to 2, so reading 1 shows that a failed save leaves no changes behind
  // in the object, where a later successful save would have written them after all.
  EXPECT_EQ(store.ReadInteger(QStringLiteral("K"), QStringLiteral("a")), 1) << "nothing of the batch in memory either";
  EXPECT_FALSE(store.ValueExists(QStringLiteral("K"), QStringLiteral("b")));
}

TEST_F(UserStoreTest, AValueTheFileAlreadyHoldsIsNotSavedAgain) {
  // One store does most of the writing; the other plays a second program that changes the file
  // behind its back.
  TUserStore store(StoreFile());
  TUserStore other(StoreFile());
  ASSERT_TRUE(store.WriteText(QStringLiteral("Recent"), QStringLiteral("Admin1"), QStringLiteral("/a")));
  ASSERT_TRUE(store.WriteInteger(QStringLiteral("Recent"), QStringLiteral("Teller"), 7));
  struct stat voor {};
  ASSERT_EQ(::stat(QFile::encodeName(StoreFile()).constData(), &voor), 0);

  // The same values, one by one and as a batch (a delete of what is not
  // there included), leave the file as it is.
  EXPECT_TRUE(store.WriteText(QStringLiteral("recent"), QStringLiteral("ADMIN1"), QStringLiteral("/a")));
  // This store has not written anything yet, so it can only know that the 7 is already there by
  // looking in the file.
  EXPECT_TRUE(other.WriteInteger(QStringLiteral("Recent"), QStringLiteral("Teller"), 7));
  TUserStoreBatch zelfde;
  zelfde.WriteText(QStringLiteral("Recent"), QStringLiteral("Admin1"), QStringLiteral("/a"));
  zelfde.DeleteValue(QStringLiteral("Recent"), QStringLiteral("Admin9"));
  EXPECT_TRUE(store.Write(zelfde));
  struct stat na {};
  ASSERT_EQ(::stat(QFile::encodeName(StoreFile()).constData(), &na), 0);
  // The same inode number as before means that none of the writes above replaced the file.
  EXPECT_EQ(na.st_ino, voor.st_ino) << "a save replaces the file";

  // What differs in type or value is written, also when another program
  // changed the file after this store last read it.
  ASSERT_TRUE(other.WriteText(QStringLiteral("Recent"), QStringLiteral("Admin1"), QStringLiteral("/b")));
  // The store itself last wrote "/a" here, but the file now holds "/b". Comparing with its own
  // memory alone would wrongly skip this write.
  EXPECT_TRUE(store.WriteText(QStringLiteral("Recent"), QStringLiteral("Admin1"), QStringLiteral("/a")));
  // The same digits with another type: an integer 7 and the text "7" are different values, so this
  // has to be saved.
  EXPECT_TRUE(store.WriteText(QStringLiteral("Recent"), QStringLiteral("Teller"), QStringLiteral("7")));
  // One entry is already in the file and the other is not: a single real change is enough to have
  // the batch saved.
  TUserStoreBatch anders;
  anders.WriteText(QStringLiteral("Recent"), QStringLiteral("Admin1"), QStringLiteral("/a"));
  anders.DeleteValue(QStringLiteral("Recent"), QStringLiteral("Teller"));
  EXPECT_TRUE(store.Write(anders));
  // A fresh store shows what is in the file, so the value written back and the deletion are both
  // known to have been saved.
  TUserStore fresh(StoreFile());
  EXPECT_EQ(fresh.ReadText(QStringLiteral("Recent"), QStringLiteral("Admin1")), QStringLiteral("/a"));
  EXPECT_FALSE(fresh.ValueExists(QStringLiteral("Recent"), QStringLiteral("Teller")));
}
