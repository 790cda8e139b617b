/*
 * Runs the translation form against small XML files that each test writes into the program's
 * translation folder, so that expected texts stay next to the dictionary they come from. Calling
 * Form() makes the form load its words and messages, so the files have to be in place before that
 * call. Lookups read the globals HuidigeTaal and HuidigeTaalISO at the moment of the call, which
 * lets a test change language without building the form again. Later tests go from single words to
 * whole widget trees, the translation at start-up, the shop texts and Qt's own texts.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "foundation/U_NotBuiltYet.h"
#include "platform/ui/U_GridTexts.h"
#include "shopconfig/U_WebLinks.h"
#include "trans_fixture.h"

using namespace brevanto;
using test::TTranslationTest;

namespace {
// Columns are Dutch, English and French. A nullptr stands for an item that lacks the language and
// "" for one whose text is empty; lookups find both, with an empty translation.
const QList<test::rWoord> kWoorden = {
    {"Naam", "Name", "Nom"},
    {"Opslaan", "Save", "Enregistrer"},
    {"Zoeken", "Search", nullptr},
    {"Leeg", "", ""},
    {"Naam", "Second name", "Deuxième"},  // a later duplicate never wins
    {"appel", "apple", nullptr},
    {"Appel", "Apple", nullptr},
    {"Één", "One", nullptr},
    {"&Ja", "&Yes", "&Oui"},
};
}  // namespace

// A forced language beats the chosen one, so F with force E gives E. With both empty the result is
// N, and an unknown code such as xx passes through unchanged instead of falling back to N.
TEST_F(TTranslationTest, LanguageChoice) {
  struct rCase {
    const char* language;
    const char* force;
    const char* expected;
  };
  const rCase cases[] = {{"F", "E", "E"}, {"", "", "N"}, {"D", "", "D"}, {"xx", "", "xx"}};
  for (const rCase& c : cases) {
    SetLanguage(QString::fromLatin1(c.language), QString::fromLatin1(c.force));
    EXPECT_EQ(CurrentLanguageCode(), QString::fromLatin1(c.expected));
    EXPECT_EQ(GekozenTaal, QString::fromLatin1(c.expected));
  }
}

// The bucket follows the first character only, ignoring case: a is 0, z is 25. An empty text has
// no first character and gives -1, which must not be used as an index.
TEST_F(TTranslationTest, Buckets) {
  EXPECT_EQ(TInternationaliseerForm::WoordBucket(QString()), -1);
  EXPECT_EQ(TInternationaliseerForm::WoordBucket(QStringLiteral("appel")), 0);
  EXPECT_EQ(TInternationaliseerForm::WoordBucket(QStringLiteral("Appel")), 0);
  EXPECT_EQ(TInternationaliseerForm::WoordBucket(QStringLiteral("zoeken")), 25);
  // Accented letters are not folded onto their base letter: "élan" goes to the rest bucket 26, not
  // to 4 with the e. Leading spaces are not trimmed either, so " Naam" lands there too.
  for (const char* other : {"Één", "1 stuk", " Naam", "(x)", "élan"})
    EXPECT_EQ(TInternationaliseerForm::WoordBucket(QString::fromUtf8(other)), 26) << other;
}

// The return value tells whether the Dutch text is known and t carries the translation. Callers
// need both, because a known text can have an empty translation.
TEST_F(TTranslationTest, DictionaryLookup) {
  WriteWords(kWoorden);
  WriteMessages({});
  SetLanguage(QStringLiteral("E"));
  TInternationaliseerForm* form = Form();
  ASSERT_TRUE(form->StringlistsCreated());
  EXPECT_EQ(form->LaadFout(), QString());
  QString t;
  EXPECT_TRUE(form->ZoekVertaling(QStringLiteral("Naam"), QStringLiteral("E"), t));
  EXPECT_EQ(t, QStringLiteral("Name")) << "the first of two equal Dutch texts wins";
  // Asking for N returns the key itself, found in the same lists as the other languages.
  EXPECT_TRUE(form->ZoekVertaling(QStringLiteral("Naam"), QStringLiteral("N"), t));
  EXPECT_EQ(t, QStringLiteral("Naam"));
  EXPECT_TRUE(form->ZoekVertaling(QStringLiteral("Zoeken"), QStringLiteral("F"), t));
  EXPECT_EQ(t, QString()) << "an item without the language gives an empty translation";
  EXPECT_TRUE(form->ZoekVertaling(QStringLiteral("appel"), QStringLiteral("E"), t));
  EXPECT_EQ(t, QStringLiteral("apple"));
  EXPECT_TRUE(form->ZoekVertaling(QStringLiteral("Appel"), QStringLiteral("E"), t));
  EXPECT_EQ(t, QStringLiteral("Apple")) << "keys keep their case";
  // "naam" and "Naam" share bucket 13, so this miss comes from the exact comparison inside the
  // bucket and not from the choice of bucket.
  EXPECT_FALSE(form->ZoekVertaling(QStringLiteral("naam"), QStringLiteral("E"), t));
  EXPECT_TRUE(form->ZoekVertaling(QStringLiteral("Naam"), QStringLiteral("XX"), t));
  EXPECT_EQ(t, QString()) << "a code without a slot: found, empty";
  // An empty text counts as found although its bucket is -1, so it has to be answered before any
  // bucket is indexed.
  EXPECT_TRUE(form->ZoekVertaling(QString(), QStringLiteral("E"), t));
  // The lists run parallel over the slots.
  for (int bucket = 0; bucket < kWoordBuckets; ++bucket)
    for (int slot = 1; slot < kTaalAantal; ++slot)
      EXPECT_EQ(form->LanguageArray(slot).Strings[bucket].size(), form->LanguageArray(0).Strings[bucket].size());
  // Bucket 26 keeps the order of the word file. The ampersand of "&Ja" counts as its first
  // character, which is why the word is not under j.
  EXPECT_EQ(form->LanguageArray(0).Strings[26], QStringList{QStringLiteral("Één")} << QStringLiteral("&Ja"));
}

// Loading starts to count at the first item element. From there on the element name no longer
// matters, only whether there is a Dutch text to serve as key.
TEST_F(TTranslationTest, ItemsWithoutDutchAndElementsBeforeTheFirstItemAreSkipped) {
  // The bytes start with a UTF-8 byte-order mark, which the reader has to accept. The two items
  // without usable Dutch sit before "Eerste", so they also show that skipping an item does not end
  // the loading.
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/transgeneral.xml"),
                  QByteArray("\xEF\xBB\xBF<brevanto><other><N>Voor</N><E>Before</E></other>"
                             "<item><E>No Dutch</E></item><item><N></N><E>Empty</E></item>"
                             "<item><N>Eerste</N><E>First</E></item><other><N>Na</N><E>After</E></other></brevanto>"));
  WriteMessages({});
  SetLanguage(QStringLiteral("E"));
  TInternationaliseerForm* form = Form();
  QString t;
  EXPECT_FALSE(form->ZoekVertaling(QStringLiteral("Voor"), QStringLiteral("E"), t));
  EXPECT_TRUE(form->ZoekVertaling(QStringLiteral("Eerste"), QStringLiteral("E"), t));
  EXPECT_TRUE(form->ZoekVertaling(QStringLiteral("Na"), QStringLiteral("E"), t))
      << "every element after the first item counts";
  EXPECT_EQ(t, QStringLiteral("After"));
}

// Surrounding spaces, dots and a colon are taken off, the bare word is looked up and the marks are
// put back around the translation. If the lookup yields nothing, the text comes back whole, marks
// included.
TEST_F(TTranslationTest, WordsWithMarks) {
  WriteWords(kWoorden);
  WriteMessages({});
  struct rCase {
    const char* language;
    const char* word;
    const char* expected;
  };
  // Take " ...Zoeken...: " in English: without its spaces, colon and both groups of three dots it
  // is "Zoeken", which gives "Search", and the marks return in their old places. French differs in
  // one point: a space goes before the colon, so "Naam:" becomes "Nom :".
  const rCase cases[] = {
      {"E", "Naam:", "Name:"},
      {"F", "Naam:", "Nom :"},
      {"E", " Naam: ", " Name: "},
      {"E", "Opslaan...", "Save..."},
      {"E", "...Opslaan", "...Save"},
      {"E", "Opslaan.", "Save."},
      {"E", "Opslaan..", "Opslaan.."},  // one dot off leaves "Opslaan.", which is no key
      {"E", " ...Zoeken...: ", " ...Search...: "},
      {"E", "Onbekend:", "Onbekend:"},
      {"E", "Leeg:", "Leeg:"},  // found with an empty translation
      {"E", "&Ja", "&Yes"},
      {"E", "", ""},
      {"E", "...", "..."},
      {"N", "Naam:", "Naam:"},
      {"F", "Zoeken", "Zoeken"},
  };
  // Loads the files once; the loop reaches the form through the global pointer and only changes
  // the language between calls.
  Form();
  for (const rCase& c : cases) {
    HuidigeTaal = QString::fromLatin1(c.language);
    EXPECT_EQ(InternationaliseerForm->WoordSnelVertalen(QString::fromUtf8(c.word)), QString::fromUtf8(c.expected))
        << c.language << " \"" << c.word << "\"";
  }
  // An empty language is treated as Dutch, and the call also writes that choice back to the
  // global, so a lookup can change shared state.
  HuidigeTaal.clear();
  EXPECT_EQ(InternationaliseerForm->WoordSnelVertalen(QStringLiteral("Naam")), QStringLiteral("Naam"));
  EXPECT_EQ(HuidigeTaal, QStringLiteral("N")) << "an empty language becomes N";
}

// This overload takes the language as a two-letter code, so the result does not depend on
// HuidigeTaal. It looks up the text exactly as given.
TEST_F(TTranslationTest, TwoLetterCodes) {
  WriteWords(kWoorden);
  WriteMessages({});
  TInternationaliseerForm* form = Form();
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Naam"), QStringLiteral("EN")), QStringLiteral("Name"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Naam"), QStringLiteral("FR")), QStringLiteral("Nom"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Naam"), QStringLiteral("NL")), QStringLiteral("Naam"));
  // The word list holds no Italian, so the Dutch text comes back instead of an empty one.
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Naam"), QStringLiteral("IT")), QStringLiteral("Naam"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Naam:"), QStringLiteral("EN")), QStringLiteral("Naam:"))
      << "no marks are taken off";
}

// In collecting mode a word that is not in the dictionary is remembered and shown with a ~~~
// prefix, so that it stands out on screen. The assertions run in sequence on one growing list, so
// their order decides the expected lists.
TEST_F(TTranslationTest, CollectingModeMarksMissingWords) {
  WriteWords(kWoorden);
  WriteMessages({});
  SetLanguage(QStringLiteral("E"));
  // The two values differ in case on purpose: both spellings have to switch the mode on.
  SetSwitches(QStringLiteral("True"), QStringLiteral("TRUE"));
  TInternationaliseerForm* form = Form();
  ASSERT_TRUE(VerzamelModus());
  // The colon is gone from the result as well as from the collected word, because what gets marked
  // is the bare word after the marks were taken off.
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Onbekend:")), QStringLiteral("~~~Onbekend"));
  // WoordVertalen returns just the prefix, without the word. The word itself can still be found in
  // the list, as "Ander".
  EXPECT_EQ(form->WoordVertalen(QStringLiteral("Ander:"), nullptr), QStringLiteral("~~~"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Derde"), QStringLiteral("NL")), QStringLiteral("~~~Derde"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Naam")), QStringLiteral("Name")) << "a known word is not collected";
  // Words are listed in the order they were asked for. "Derde" is there although its language was
  // NL, and "Naam" is not because it was found.
  EXPECT_EQ(VerzameldeWoorden(), QStringList({"Onbekend", "Ander", "Derde"}));
  HuidigeTaal = QStringLiteral("N");
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Vierde")), QStringLiteral("~~~Vierde"))
      << "collecting looks up Dutch too";
  EXPECT_EQ(form->WoordVertalen(QStringLiteral("Vijfde"), nullptr), QStringLiteral("Vijfde"))
      << "form texts are left alone in Dutch";
  // "Vierde" was added in Dutch but "Vijfde" was not: WoordVertalen returns early for Dutch,
  // before anything is collected.
  EXPECT_EQ(VerzameldeWoorden(), QStringList({"Onbekend", "Ander", "Derde", "Vierde"}));
}

// GeefBericht takes a number, two fill-ins for @@1 and @@2, and a fallback text for a number that
// does not exist.
TEST_F(TTranslationTest, Messages) {
  WriteWords(kWoorden);
  // Number 30810 occurs twice. The expected texts below come from the first, so a later message
  // with the same number does not replace it, just as with words.
  WriteMessages({Message(30810, QStringLiteral("Administratie @@1 is open op @@2."),
                         QStringLiteral("Administration @@1 is open on @@2.")),
                 Message(30811, QStringLiteral("@@1 en @@1"), QStringLiteral("@@1 and @@1")),
                 Message(30812, QStringLiteral("Eerst @@1 dan @@2"), QString()),
                 Message(30810, QStringLiteral("Tweede"), QStringLiteral("Second"))});
  SetLanguage(QStringLiteral("E"));
  TInternationaliseerForm* form = Form();
  EXPECT_EQ(form->GeefBericht(QStringLiteral("30810"), QStringLiteral("Demo"), QStringLiteral("pc1"), QString()),
            QStringLiteral("Administration Demo is open on pc1."));
  // Each fill-in replaces one occurrence only, so the second @@1 stays in the text.
  EXPECT_EQ(form->GeefBericht(QStringLiteral("30811"), QStringLiteral("3"), QString(), QString()),
            QStringLiteral("3 and @@1"));
  // Without a fallback an unknown number still gives a readable text that names the number.
  EXPECT_EQ(form->GeefBericht(QStringLiteral("99999"), QString(), QString(), QString()),
            QStringLiteral("Message 99999"));
  // The fallback goes through the same filling in as a stored message.
  EXPECT_EQ(form->GeefBericht(QStringLiteral("99999"), QStringLiteral("x"), QString(), QStringLiteral("Alt @@1")),
            QStringLiteral("Alt x"));
  EXPECT_EQ(form->GeefBericht(QStringLiteral("30812"), QString(), QString(), QStringLiteral("Alt")), QString())
      << "a message without the language is empty, not the fallback";
  HuidigeTaal = QStringLiteral("N");
  // The fill-ins are applied one after the other on the growing text: "Eerst @@1 dan @@2" first
  // becomes "Eerst x @@2 dan @@2", and then y replaces the leftmost @@2.
  EXPECT_EQ(form->GeefBericht(QStringLiteral("30812"), QStringLiteral("x @@2"), QStringLiteral("y"), QString()),
            QStringLiteral("Eerst x y dan @@2"))
      << "the @@2 brought in by fill-in 1 comes first";
  HuidigeTaal.clear();
  EXPECT_EQ(form->GeefBericht(QStringLiteral("30810"), QStringLiteral("a"), QStringLiteral("b"), QString()),
            QStringLiteral("Administratie a is open op b."));
}

// The words are loaded before the messages, and a failure there ends the loading. The message file
// in this test is sound, yet its message stays unknown.
TEST_F(TTranslationTest, AMissingWordFileLeavesAnEmptyFormThatStillWorks) {
  WriteMessages({Message(1, QStringLiteral("Een"), QStringLiteral("One"))});
  SetLanguage(QStringLiteral("E"));
  // The answer has to be queued before Form(), because the dialog appears while the form is
  // loading.
  presenter_->AnswerButton(101);  // "&Sluiten" on the error report
  TInternationaliseerForm* form = Form();
  // An assertion and not an expectation, since the lines below take the first dialog from the
  // list.
  ASSERT_EQ(presenter_->Dialogs().size(), 1);
  EXPECT_TRUE(presenter_->Dialogs().at(0).instruction.contains(QStringLiteral("transgeneral.xml")))
      << "the error reaches the user as an unhandled error";
  EXPECT_EQ(presenter_->Dialogs().at(0).icon, tDialogIcon::diWarning);
  EXPECT_TRUE(form->LaadFout().contains(QStringLiteral("transgeneral.xml")));
  EXPECT_FALSE(form->StringlistsCreated());
  // Without lists a lookup hands back its own input, so the screens keep their Dutch texts.
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Naam")), QStringLiteral("Naam"));
  EXPECT_EQ(form->GeefBericht(QStringLiteral("1"), QString(), QString(), QString()), QStringLiteral("Message 1"))
      << "the messages are not loaded either";
}

// The counterpart of the missing word file: here the failure comes in the second step, after the
// dictionary has been filled, so words still translate and only the messages are lost.
TEST_F(TTranslationTest, AMalformedMessageFileKeepsTheDictionary) {
  WriteWords(kWoorden);
  // The E element is never closed, which makes the XML ill-formed.
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/transmessages.xml"),
                  QByteArray("\xEF\xBB\xBF<brevanto><N1><E>One</N1>"));
  SetLanguage(QStringLiteral("E"));
  presenter_->AnswerButton(101);
  TInternationaliseerForm* form = Form();
  EXPECT_EQ(presenter_->Dialogs().size(), 1);
  EXPECT_TRUE(form->LaadFout().contains(QStringLiteral("transmessages.xml")));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Naam")), QStringLiteral("Name"));
  EXPECT_EQ(form->GeefBericht(QStringLiteral("1"), QString(), QString(), QString()), QStringLiteral("Message 1"));
}

// One call walks everything the dialog owns and translates each kind of text a widget can show.
// The dictionary is kept small so that every result can be traced to one row.
TEST_F(TTranslationTest, FormTranslation) {
  WriteWords({{"Artikelen", "Articles", nullptr},
              {"Naam", "Name", nullptr},
              {"Opslaan", "Save", nullptr},
              {"Zoeken", "Search", nullptr},
              {"Leeg", "", nullptr},
              {"Tip", "Hint", nullptr},
              {"Rood", "Red", nullptr},
              {"Bestand", "File", nullptr},
              {"Kolom", "Column", nullptr},
              {"Knoop", "Node", nullptr},
              {"Blad", "Sheet", nullptr}});
  WriteMessages({});
  SetLanguage(QStringLiteral("E"));
  TInternationaliseerForm* form = Form();

  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Artikelen"));
  auto* label = new QLabel(QStringLiteral("Naam:"), &dialog);
  label->setToolTip(QStringLiteral("Tip"));
  auto* button = new QPushButton(QStringLiteral("Opslaan"), &dialog);
  auto* group = new QGroupBox(QStringLiteral("Zoeken"), &dialog);
  // "Zoeken" is in the dictionary, so the title would become "Search" if this object name did not
  // hold it back.
  group->setObjectName(QStringLiteral("_Vast"));               // keeps its own texts ...
  auto* inner = new QCheckBox(QStringLiteral("Rood"), group);  // ... but what it owns is translated
  auto* combo = new QComboBox(&dialog);
  // One known and one unknown item: the unknown one must keep its text and its position.
  combo->addItems({QStringLiteral("Rood"), QStringLiteral("Onbekend")});
  auto* edit = new QLineEdit(&dialog);
  // Placeholders go through the same handling of marks as labels, so the three dots survive.
  edit->setPlaceholderText(QStringLiteral("Zoeken..."));
  auto* tabs = new QTabWidget(&dialog);
  tabs->addTab(new QWidget, QStringLiteral("Blad"));
  auto* tree = new QTreeWidget(&dialog);
  tree->setHeaderLabels({QStringLiteral("Kolom")});
  auto* top = new QTreeWidgetItem(tree, {QStringLiteral("Knoop")});
  // A second level, to show that the walk goes down into child items and does not stop at the top
  // ones.
  auto* child = new QTreeWidgetItem(top, {QStringLiteral("Knoop")});
  auto* menu = new QMenu(QStringLiteral("Bestand"), &dialog);
  QAction* save = menu->addAction(QStringLiteral("Opslaan"));
  // "Leeg" is in the dictionary with an empty English text. The label keeps its Dutch text, and
  // the form's indicator turns red to report the gap.
  auto* empty = new QLabel(QStringLiteral("Leeg"), &dialog);

  form->ComponentVertalen(&dialog);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Articles"));
  EXPECT_EQ(label->text(), QStringLiteral("Name:"));
  EXPECT_EQ(label->toolTip(), QStringLiteral("Hint"));
  EXPECT_EQ(button->text(), QStringLiteral("Save"));
  EXPECT_EQ(group->title(), QStringLiteral("Zoeken"));
  EXPECT_EQ(inner->text(), QStringLiteral("Red"));
  EXPECT_EQ(combo->itemText(0), QStringLiteral("Red"));
  EXPECT_EQ(combo->itemText(1), QStringLiteral("Onbekend"));
  EXPECT_EQ(edit->placeholderText(), QStringLiteral("Search..."));
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Sheet"));
  EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Column"));
  EXPECT_EQ(top->text(0), QStringLiteral("Node"));
  EXPECT_EQ(child->text(0), QStringLiteral("Node"));
  EXPECT_EQ(menu->title(), QStringLiteral("File"));
  EXPECT_EQ(save->text(), QStringLiteral("Save"));
  // QAction derives its tooltip from its text until setToolTip is called. Writing a translated tip
  // back would fix it at that value, and it would no longer follow the next language.
  EXPECT_EQ(save->toolTip(), QStringLiteral("Save")) << "an action without its own tip keeps following its text";
  EXPECT_EQ(empty->text(), QStringLiteral("Leeg"));
  EXPECT_TRUE(form->FoutIndicatorRood()) << "a text found with an empty translation";

  // Dutch: nothing is looked up.
  HuidigeTaal = QStringLiteral("N");
  // Added after the first pass and with a known word, so it would turn into "Name" if this second
  // pass looked anything up.
  auto* dutch = new QLabel(QStringLiteral("Naam"), &dialog);
  form->ComponentVertalen(&dialog);
  EXPECT_EQ(dutch->text(), QStringLiteral("Naam"));
}

// OpstartVertalen translates the windows that exist at that moment, sets the language globals,
// stores the language in the local settings and makes the shop texts available.
TEST_F(TTranslationTest, StartUpTranslationSwitchesTheProgramOnce) {
  WriteWords({{"Artikelen", "Articles", nullptr}, {"&Sluiten", "&Close", nullptr}});
  WriteMessages({});
  // Shop texts are filed under their tag name with two-letter language elements, unlike the word
  // file, which uses codes such as N and E.
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/languages8.xml"),
                  QByteArray("\xEF\xBB\xBF<brevanto><cart><NL>Winkelwagen</NL><EN>Cart &amp; more</EN></cart>"
                             "<only_dutch><NL>Alleen</NL></only_dutch></brevanto>"));
  SetLanguage(QStringLiteral("E"));
  QWidget window;
  // The window has no parent and is not handed to the form, so its title changes only if the
  // start-up finds the program's top-level windows by itself.
  window.setWindowTitle(QStringLiteral("Artikelen"));
  TInternationaliseerForm* form = Form();
  form->OpstartVertalen();
  EXPECT_TRUE(OpstartVertaald);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Articles"));
  EXPECT_EQ(form->HuidigeTaalBox()->currentText(), QStringLiteral("E - English"));
  EXPECT_EQ(BronTaal, QStringLiteral("N"));
  EXPECT_EQ(HuidigeTaalISO, QStringLiteral("EN"));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("LanguageCode")), QStringLiteral("E"));
  // The word list does translate "&Sluiten" to "&Close", so the unchanged button shows that the
  // form leaves itself out.
  EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("_Button_Sluiten"))->text(), QStringLiteral("&Sluiten"))
      << "the form's own components keep their texts";
  // The XML reader turns the entity into a plain ampersand, so it has to be escaped again on the
  // way out.
  EXPECT_EQ(form->Languages8Tag(QStringLiteral("cart")), QStringLiteral("Cart &amp; more"))
      << "shop texts are HTML: special characters go out as entities";
  // A tag without a text in the current language gives its own name, not the Dutch "Alleen". An
  // unknown tag is answered the same way.
  EXPECT_EQ(form->Languages8Tag(QStringLiteral("only_dutch")), QStringLiteral("only_dutch"));
  EXPECT_EQ(form->Languages8Tag(QStringLiteral("missing")), QStringLiteral("missing"));

  // Puts the Dutch title back; a second run that did any work would turn it into "Articles" again.
  window.setWindowTitle(QStringLiteral("Artikelen"));
  form->OpstartVertalen();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Artikelen")) << "runs once";
  EXPECT_EQ(GridText(gtSum), QStringLiteral("Sum")) << "a grid text without translation keeps the English one";
}

// PT is accepted as a language code but is missing from the list of the box. Nothing is selected,
// the title stays Dutch although a row for it exists, and the code itself is kept.
TEST_F(TTranslationTest, ALanguageWithoutAnEntryTranslatesNothingAtStartUp) {
  WriteWords({{"Artikelen", "Articles", nullptr}});
  WriteMessages({});
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/languages8.xml"), QByteArray("<brevanto/>"));
  SetLanguage(QStringLiteral("PT"));
  QWidget window;
  window.setWindowTitle(QStringLiteral("Artikelen"));
  TInternationaliseerForm* form = Form();
  form->OpstartVertalen();
  EXPECT_EQ(form->GewensteTaalBox()->currentIndex(), -1);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Artikelen"));
  EXPECT_EQ(HuidigeTaal, QStringLiteral("PT"));
}

TEST_F(TTranslationTest, SwitchingLanguageWritesTheChoice) {
  WriteWords({{"Artikelen", "Articles", "Articles FR"}});
  WriteMessages({});
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/languages8.xml"), QByteArray("<brevanto/>"));
  SetLanguage(QStringLiteral("N"));
  TInternationaliseerForm* form = Form();
  form->OpstartVertalen();
  // Created after the start-up translation, so only the button click below can have changed its
  // title.
  QWidget window;
  window.setWindowTitle(QStringLiteral("Artikelen"));
  form->GewensteTaalBox()->setCurrentIndex(3);  // F - French
  form->VertalenButtonClick();
  EXPECT_EQ(HuidigeTaal, QStringLiteral("F"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Articles FR"));
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("LanguageCode")), QStringLiteral("F"));
  // The one text that was looked up and found has a French translation, so there is no gap to
  // report.
  EXPECT_FALSE(form->FoutIndicatorRood());
}

// The program's file is the base and the administration's own file is laid over it, per tag and
// per language. An empty text in the own file does not overwrite anything.
TEST_F(TTranslationTest, ShopTextsOfTheAdministrationOverrideTheProgramsTexts) {
  WriteWords({});
  WriteMessages({});
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/languages8.xml"),
                  QByteArray("<brevanto><cart><NL>Winkelwagen</NL><EN>Cart</EN></cart>"
                             "<pay><NL>Betalen</NL></pay></brevanto>"));
  const QString own = test::TestRoot() + QStringLiteral("/admin/trans/languages8.xml");
  // "pay" adds an English text and leaves the Dutch one empty, while "extra" exists only here and
  // only in Dutch. The root element is written with a capital, unlike in the program's file, and
  // is still accepted.
  test::WriteFile(own,
                  QByteArray("<Brevanto><pay><NL></NL><EN>Pay now</EN></pay><extra><NL>x</NL></extra></Brevanto>"));
  TInternationaliseerForm* form = Form();
  ASSERT_TRUE(form->Languages8Laden(own));
  HuidigeTaalISO = QStringLiteral("EN");
  EXPECT_EQ(form->Languages8Tag(QStringLiteral("pay")), QStringLiteral("Pay now"));
  EXPECT_EQ(form->Languages8Tag(QStringLiteral("extra")), QStringLiteral("extra"));
  // The tag is looked up in the newly set language without loading the files again.
  HuidigeTaalISO = QStringLiteral("NL");
  EXPECT_EQ(form->Languages8Tag(QStringLiteral("pay")), QStringLiteral("Betalen")) << "an empty own text keeps ours";

  test::WriteFile(own, QByteArray("<broken>"));
  EXPECT_TRUE(form->Languages8Laden(own)) << "a damaged own file is ignored";
  QString error;
  // The own file is optional but the program's file is not: without it loading fails and the error
  // names the file.
  QFile::remove(GeefProgrammaTransMap() + QStringLiteral("/languages8.xml"));
  presenter_->Clear();
  EXPECT_FALSE(form->Languages8Laden(QString(), &error));
  EXPECT_TRUE(error.contains(QStringLiteral("languages8.xml")));
}

TEST_F(TTranslationTest, QtsOwnTextsFollowTheLanguage) {
  ASSERT_TRUE(QtVertalingenLaden(QStringLiteral("D")));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
  // Besides returning false, a language without Qt texts has to drop the German ones loaded above;
  // otherwise the next line would still see "Abbrechen".
  EXPECT_FALSE(QtVertalingenLaden(QStringLiteral("U")));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// One-letter codes are mapped, known two-letter codes pass unchanged, and everything else, the
// empty code included, becomes NL. S and ES are separate entries: the first gives NL, the second
// stays ES.
TEST(TaalcodeNaarISO, Table) {
  const char* const cases[][2] = {{"N", "NL"},  {"E", "EN"},  {"D", "DE"},  {"F", "FR"},  {"S", "NL"},
                                  {"ES", "ES"}, {"IT", "IT"}, {"HR", "HR"}, {"BS", "BS"}, {"", "NL"},
                                  {"P", "NL"},  {"RU", "RU"}, {"xyz", "NL"}};
  for (const auto& c : cases)
    EXPECT_EQ(TaalcodeNaarISO(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST_F(TTranslationTest, TheShippedFilesLoadAndTranslate) {
  // The program's real files take the place of the small ones, and like those they must be there
  // before Form() loads.
  test::InstallShippedFiles();
  SetLanguage(QStringLiteral("E"));
  TInternationaliseerForm* form = Form();
  EXPECT_EQ(form->LaadFout(), QString());
  form->OpstartVertalen();
  EXPECT_EQ(form->GeefBericht(QStringLiteral("31040"), QString(), QString(), QString()),
            QStringLiteral("Are you sure you want to force the program to stop?"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("&Nee")), QStringLiteral("&No"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Even geduld a.u.b.")), QStringLiteral("Please wait."));
  EXPECT_EQ(form->Languages8Tag(QStringLiteral("search")), QStringLiteral("Search"));
  // A file that failed to load would have been reported in a dialog, so an empty list covers the
  // whole start-up.
  EXPECT_TRUE(presenter_->Dialogs().isEmpty());
}
