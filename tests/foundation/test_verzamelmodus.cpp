// The translator's collecting mode: the two switches from the per-workstation
// ini, the word list file read at start and written when the translation form
// goes, and the shipped word file seen through the lookup.

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/text/U_TextEncoding.h"
#include "trans_fixture.h"

using namespace brevanto;
using test::TTranslationTest;

namespace {

// Any text outside these two words counts as untranslated in the tests below. The null leaves
// "Opslaan" without a third translation.
const QList<test::rWoord> kWoorden = {{"Naam", "Name", "Nom"}, {"Opslaan", "Save", nullptr}};

// Put together again at each call from the current program folder. The first collecting test
// checks that VerzamelBestand() reports this same path.
QString LijstBestand() {
  return locations::ProgramFolder() + QStringLiteral("/brevanto_trans.txt");
}

class TCollectingTest : public TTranslationTest {
 protected:
  void SetUp() override {
    WriteWords(kWoorden);
    WriteMessages({});
    SetLanguage(QStringLiteral("E"));
  }
};

}  // namespace

// The comparison ignores letter case but nothing else: "tRuE" switches on, while "1", "-1", "T",
// "yes" and " True" with its space do not. Collecting needs both switches, so "True" with "1" sets
// SuperUser and still leaves VerzamelModus() off.
TEST_F(TCollectingTest, SwitchesAreOnOnlyForTheTextTrue) {
  struct rCase {
    const char* superUser;
    const char* showNotTranslated;
    bool superUserOn;
    bool showOn;
  };
  const rCase cases[] = {
      {"True", "true", true, true}, {"TRUE", "tRuE", true, true}, {"1", "TRUE", false, true},
      {"-1", "True", false, true},  {"T", "T", false, false},     {"yes", "True", false, true},
      {"True", "1", true, false},   {"", "", false, false},       {" True", "True ", false, false},
  };
  for (const rCase& c : cases) {
    SetSwitches(QString::fromLatin1(c.superUser), QString::fromLatin1(c.showNotTranslated));
    // The switches are read when the translation is created, so every case needs its own round of
    // creating and releasing.
    InternationaliseerderAanmaken();
    EXPECT_EQ(SuperUser, c.superUserOn) << c.superUser;
    EXPECT_EQ(ShowNotTranslated, c.showOn) << c.showNotTranslated;
    EXPECT_EQ(VerzamelModus(), c.superUserOn && c.showOn) << c.superUser << " " << c.showNotTranslated;
    InternationaliseerderVrijgeven();
    // A release with SuperUser on writes the list file, even an empty one. Removing it lets the
    // next case start without a list.
    QFile::remove(LijstBestand());
  }
}

// One run from reading to writing: the list is loaded when the form is made, unknown words are
// added behind the loaded ones in the order of their first lookup, and the release writes
// everything back. The second Form() then has to load exactly that result.
TEST_F(TCollectingTest, WordsAreCollectedOnceAfterTheFileAndWrittenAtTheEnd) {
  // A list left by an earlier run, in the Windows code page without mark.
  test::WriteFile(LijstBestand(), EncodeWindows1252(QStringLiteral("Café\r\n\r\nBestaand\r\ncafé\r\n")));
  SetSwitches(QStringLiteral("True"), QStringLiteral("True"));
  TInternationaliseerForm* form = Form();
  EXPECT_EQ(VerzamelBestand(), LijstBestand());
  EXPECT_EQ(VerzameldeWoorden(), QStringList({"Café", "Bestaand"})) << "blank lines and a second spelling are dropped";

  // The closing colon and space are taken off before the word is marked and collected, and are not
  // put back. "Naam:", which has a translation, does get its colon back as "Name:".
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Onbekend: ")), QStringLiteral("~~~Onbekend"));
  // Still marked, but not collected again: letter case is ignored when a word is compared with the
  // list, and the first spelling stays. In the same way "bestaand..." matches the "Bestaand" that
  // came from the file.
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("ONBEKEND")), QStringLiteral("~~~ONBEKEND"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("bestaand...")), QStringLiteral("~~~bestaand"));
  // WoordVertalen answers with the mark alone, where WoordSnelVertalen puts the word behind it.
  // The list receives the word in both cases.
  EXPECT_EQ(form->WoordVertalen(QStringLiteral("Prijs €"), nullptr), QStringLiteral("~~~"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Naam:")), QStringLiteral("Name:"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Tekst met ]]> erin")), QStringLiteral("~~~Tekst met ]]> erin"));
  EXPECT_EQ(VerzameldeWoorden(), QStringList({"Café", "Bestaand", "Onbekend", "Prijs €", "Tekst met ]]> erin"}));

  // The release is the moment of writing; until then the new words exist in memory only. The euro
  // sign is part of Windows-1252, so it does not force another encoding.
  InternationaliseerderVrijgeven();
  EXPECT_EQ(test::ReadFile(LijstBestand()),
            EncodeWindows1252(QStringLiteral("Café\r\nBestaand\r\nOnbekend\r\nPrijs €\r\nTekst met ]]> erin\r\n")))
      << "every word fits the code page the file was read in";

  // The next run reads what this one wrote.
  Form();
  EXPECT_EQ(VerzameldeWoorden(), QStringList({"Café", "Bestaand", "Onbekend", "Prijs €", "Tekst met ]]> erin"}));
}

// The characters Ł and ź do not exist in Windows-1252, so one such word moves the complete list to
// UTF-8 with its three-byte mark. "Één" would have fitted the code page but goes along, since a
// file has one encoding.
TEST_F(TCollectingTest, AWordOutsideTheCodePageTurnsTheFileIntoUtf8WithMark) {
  SetSwitches(QStringLiteral("true"), QStringLiteral("true"));
  TInternationaliseerForm* form = Form();
  EXPECT_TRUE(VerzameldeWoorden().isEmpty()) << "a missing list is normal";
  form->WoordSnelVertalen(QStringLiteral("Łódź"));
  form->WoordSnelVertalen(QStringLiteral("Één"));
  InternationaliseerderVrijgeven();
  const QByteArray verwacht = QByteArray("\xEF\xBB\xBF") + QStringLiteral("Łódź\r\nÉén\r\n").toUtf8();
  EXPECT_EQ(test::ReadFile(LijstBestand()), verwacht);

  // Read by its mark, and written back in the same encoding.
  Form();
  EXPECT_EQ(VerzameldeWoorden(), QStringList({"Łódź", "Één"}));
  InternationaliseerderVrijgeven();
  EXPECT_EQ(test::ReadFile(LijstBestand()), verwacht);
}

// "Kassa" and "Bon" both fit the Windows code page, yet the file stays UTF-8: the encoding it was
// read in is kept and not chosen anew from the words. For an empty list the result is zero bytes,
// so no mark and no blank line.
TEST_F(TCollectingTest, AUtf8FileKeepsItsMarkAndAnEmptyFileStaysEmpty) {
  SetSwitches(QStringLiteral("True"), QStringLiteral("True"));
  test::WriteFile(LijstBestand(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Kassa\r\n").toUtf8());
  Form()->WoordSnelVertalen(QStringLiteral("Bon"));
  InternationaliseerderVrijgeven();
  EXPECT_EQ(test::ReadFile(LijstBestand()), QByteArray("\xEF\xBB\xBF") + QByteArray("Kassa\r\nBon\r\n"));

  test::WriteFile(LijstBestand(), QByteArray());
  Form();
  EXPECT_TRUE(VerzameldeWoorden().isEmpty());
  InternationaliseerderVrijgeven();
  EXPECT_EQ(test::ReadFile(LijstBestand()), QByteArray());
}

// Without ShowNotTranslated both lookups return the unknown word without a mark and add nothing.
// The list is still managed, because that depends on SuperUser alone.
TEST_F(TCollectingTest, SuperUserAloneKeepsTheListWithoutCollecting) {
  SetSwitches(QStringLiteral("TRUE"), QStringLiteral("FALSE"));
  TInternationaliseerForm* form = Form();
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Onbekend")), QStringLiteral("Onbekend"));
  EXPECT_EQ(form->WoordVertalen(QStringLiteral("Ander"), nullptr), QStringLiteral("Ander"));
  EXPECT_TRUE(VerzameldeWoorden().isEmpty());
  // Checked just before the release, so that the file found afterwards can only have been made by
  // the release.
  ASSERT_FALSE(QFile::exists(LijstBestand()));
  InternationaliseerderVrijgeven();
  EXPECT_TRUE(QFile::exists(LijstBestand())) << "the list is written back, empty when there was none";
  EXPECT_EQ(test::ReadFile(LijstBestand()), QByteArray());
}

// Without SuperUser the list is not even opened: VerzamelBestand() is empty, the word "Oud" is not
// loaded, and the file keeps its bytes after the release.
TEST_F(TCollectingTest, ShowNotTranslatedAloneHasNoEffect) {
  SetSwitches(QStringLiteral("False"), QStringLiteral("True"));
  test::WriteFile(LijstBestand(), QByteArray("Oud\r\n"));
  TInternationaliseerForm* form = Form();
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Onbekend")), QStringLiteral("Onbekend"));
  EXPECT_TRUE(VerzameldeWoorden().isEmpty());
  EXPECT_TRUE(VerzamelBestand().isEmpty());
  InternationaliseerderVrijgeven();
  EXPECT_EQ(test::ReadFile(LijstBestand()), QByteArray("Oud\r\n"));
}

// When reading fails, the words it would have held are unknown, and writing at the end would
// replace them with this run's words alone. The release therefore has to leave the path as it
// found it.
TEST_F(TCollectingTest, AListThatCannotBeReadIsNeverWritten) {
  SetSwitches(QStringLiteral("True"), QStringLiteral("True"));
  ASSERT_TRUE(QDir().mkpath(LijstBestand()));  // a folder in the file's place
  TInternationaliseerForm* form = Form();
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Onbekend")), QStringLiteral("~~~Onbekend"))
      << "words are still marked";
  InternationaliseerderVrijgeven();
  EXPECT_TRUE(QFileInfo(LijstBestand()).isDir());
  // A folder with this name would make the list unreadable for a test that runs later with the
  // same program folder.
  QDir(LijstBestand()).removeRecursively();
}

// A Qt message handler is a plain function pointer, so the lambda below cannot capture a local
// list. This static gives it a place to write to.
QStringList& Waarschuwingen() {
  static QStringList waarschuwingen;
  return waarschuwingen;
}

// Unlike in the test above, reading went well here, as a missing list is normal. The release
// therefore does try to write, and runs into a folder that is not empty.
TEST_F(TCollectingTest, AFailedWriteAtTheEndIsLogged) {
  SetSwitches(QStringLiteral("True"), QStringLiteral("True"));
  Form()->WoordSnelVertalen(QStringLiteral("Onbekend"));
  // Something takes the file's place during the run: the list cannot replace it.
  ASSERT_TRUE(QDir().mkpath(LijstBestand() + QStringLiteral("/bezet")));
  Waarschuwingen().clear();
  // Installed only around the release and put back before the checks. The handler notes messages
  // of every type, so the expected count of 1 also means that the release reports nothing else.
  const QtMessageHandler vorige = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& tekst) { Waarschuwingen() << tekst; });
  InternationaliseerderVrijgeven();
  qInstallMessageHandler(vorige);
  EXPECT_TRUE(QFileInfo(LijstBestand()).isDir());
  ASSERT_EQ(Waarschuwingen().size(), 1);
  EXPECT_TRUE(Waarschuwingen().first().contains(QStringLiteral("brevanto_trans.txt\" could not be written")))
      << Waarschuwingen().first().toStdString();
  QDir(LijstBestand()).removeRecursively();
}

// Every key of the shipped word file is found by the lookup in English and
// gives its English text: a key carrying a mark the lookup takes off first
// would never be found.
TEST_F(TTranslationTest, EveryShippedWordKeyIsFoundInEnglish) {
  for (const char* naam : {"transgeneral.xml", "transmessages.xml"})
    test::WriteFile(GeefProgrammaTransMap() + QLatin1Char('/') + QLatin1String(naam),
                    test::ReadFile(test::SourcePath(QStringLiteral("trans/")) + QLatin1String(naam)));
  SetLanguage(QStringLiteral("E"));
  TInternationaliseerForm* form = Form();
  const rXmlParseResult woorden = ReadTransFile(test::SourcePath(QStringLiteral("trans/transgeneral.xml")));
  ASSERT_TRUE(woorden.ok) << woorden.error.toStdString();
  // A floor for the number of entries. A file that parses but is nearly empty would otherwise
  // pass, since the loop below would have little or nothing to check.
  ASSERT_GT(woorden.root.children.size(), 300);
  // Matches a key that starts with white space or "...", or that ends in white space, a colon or a
  // full stop. "Naam:" matches. "Even geduld a.u.b" does not, because its dots are inside and the
  // last character is a letter.
  static const QRegularExpression kMerkteken(QStringLiteral(R"(^(\s|\.\.\.)|[\s:.]$)"));
  for (const TXmlNode& item : woorden.root.children) {
    const QString sleutel = item.ChildText(QStringLiteral("N"));
    const QString engels = item.ChildText(QStringLiteral("E"));
    EXPECT_FALSE(kMerkteken.match(sleutel).hasMatch()) << "key with a mark: " << sleutel.toStdString();
    EXPECT_FALSE(engels.isEmpty()) << "no English text: " << sleutel.toStdString();
    // The lookup is compared with the entry just read from the source folder, so two entries with
    // the same key and different English texts would also show up here.
    EXPECT_EQ(form->WoordSnelVertalen(sleutel), engels) << sleutel.toStdString();
  }
}
