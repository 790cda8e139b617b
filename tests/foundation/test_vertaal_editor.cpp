// The translator's editor on the real translation form, offscreen: the word
// and message tables filled from the loaded files, the writing of both files
// in their exact form (read again by the next start), the clipboard, XML and
// CSV imports of one language, and the closing rules and keys.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>

#include "foundation/D_Vordering.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_System.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_MemTable.h"
#include "platform/text/U_TextEncoding.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestAccounts.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "trans_fixture.h"

using namespace brevanto;
using test::TTranslationTest;

namespace {

// Queued with AnswerButton before the action that asks. Each question takes one answer, so a test
// queues as many as it expects questions, in order.
constexpr int kJa = 100;  // the buttons of a yes/no question
constexpr int kNee = 101;

// The expected field names are built from the program's own list, so the opening test checks that
// both tables follow that order without fixing the order itself.
QStringList Talen() {
  QStringList talen;
  for (const char* code : kTaalBestandVolgorde)
    talen << QString::fromLatin1(code);
  return talen;
}

// One word entry. Each pair becomes a child element in the order given, and a language left out
// gets no element here. The Dutch text under N doubles as the key of the word.
TXmlNode Item(const QList<QPair<QString, QString>>& talen) {
  TXmlNode item{QStringLiteral("item"), {}, {}};
  for (const auto& [taal, tekst] : talen)
    item.children << TXmlNode{taal, tekst, {}};
  return item;
}

// Differs from Item in where the key sits: a message is known by the name of its own element, such
// as N30001, so its N text is only a translation like the others.
TXmlNode Bericht(const QString& tag, const QList<QPair<QString, QString>>& talen) {
  TXmlNode bericht{tag, {}, {}};
  for (const auto& [taal, tekst] : talen)
    bericht.children << TXmlNode{taal, tekst, {}};
  return bericht;
}

// Expected content goes through the program's own writer. A comparison with it therefore proves
// which entries and texts are saved, not the layout of the file; the layout is held to the shipped
// files in the byte-for-byte test.
QByteArray Woordbestand(const QList<TXmlNode>& items) {
  TXmlNode root;
  root.children = items;
  return WriteWordFile(root);
}

QByteArray Berichtbestand(const QList<TXmlNode>& berichten) {
  TXmlNode root;
  root.children = berichten;
  return WriteMessageFile(root);
}

// A function and not a constant, so that the folder is asked for while a test runs and not when
// the program loads.
QString WoordPad() {
  return GeefProgrammaTransMap() + QStringLiteral("/transgeneral.xml");
}

QString BerichtPad() {
  return GeefProgrammaTransMap() + QStringLiteral("/transmessages.xml");
}

// Each test puts its translation files in place before it first asks for the form, because the
// tables are filled from what the form has loaded. Form() and presenter_ come from the base class;
// the presenter gives the queued answers and records the dialogs, file dialogs and forms.
class TEditorTest : public TTranslationTest {
 protected:
  // English becomes the language chosen in both language boxes, and the CSV tests rely on that
  // without choosing one. A test that needs another language calls SetLanguage again before it
  // asks for a new form.
  void SetUp() override { SetLanguage(QStringLiteral("E")); }

  // Copies the shipped files out of the source tree, so that a save in a test overwrites the copy
  // and the originals stay available for comparison.
  static void GeleverdeBestanden() {
    for (const char* naam : {"transgeneral.xml", "transmessages.xml"})
      test::WriteFile(GeefProgrammaTransMap() + QLatin1Char('/') + QLatin1String(naam),
                      test::ReadFile(test::SourcePath(QStringLiteral("trans/")) + QLatin1String(naam)));
  }

  // Three words and two messages, written as the program writes them.
  static void KleineBestanden() {
    // The gaps matter: Naam has no German and Prijs no English, so an import can be seen to add a
    // language to an existing word, and a save to leave a missing one out.
    test::WriteFile(WoordPad(), Woordbestand({Item({{"N", "Naam"}, {"E", "Name"}}),
                                              Item({{"N", "Opslaan"}, {"E", "Save"}, {"D", "Speichern"}}),
                                              Item({{"N", "Prijs"}, {"D", "Preis"}})}));
    test::WriteFile(BerichtPad(), Berichtbestand({Bericht("N30001", {{"N", "Hallo @@1"}, {"E", "Hello @@1"}}),
                                                  Bericht("N30002", {{"N", "Dag"}})}));
  }

  // Fills the tables without showing the window. Tests that need it visible call show() themselves
  // or go through EditorTonen.
  TInternationaliseerForm* Geopend() {
    TInternationaliseerForm* form = Form();
    form->EditorOpenen();
    return form;
  }

  static QString Tekst(TMemTable& tabel, const QString& sleutelVeld, const QString& sleutel, const QString& veld) {
    if (!tabel.Locate(sleutelVeld, {TDbValue(sleutel)}))
      return QStringLiteral("<none>");
    return tabel.FieldByName(veld).AsString();
  }

  // An import file in a folder of the test's own.
  QString Importbestand(const QString& naam, const QByteArray& inhoud) {
    // The name is part of the test: transgeneral is imported as words, transmessages as messages,
    // and a file with another name is passed over.
    const QString pad = map_.path() + QLatin1Char('/') + naam;
    test::WriteFile(pad, inhoud);
    return pad;
  }

  // Made anew for each test and removed with it, so import files never mix with the program's own
  // translation folder.
  QTemporaryDir map_;
};

}  // namespace

TEST_F(TEditorTest, OpeningFillsBothTablesFromTheLoadedFiles) {
  GeleverdeBestanden();
  TInternationaliseerForm* form = Geopend();
  TMemTable& woorden = *form->dxMemData1();
  TMemTable& berichten = *form->dxMemData2();
  // Words carry their key in an extra field N2 at the end, messages in Tag straight after the
  // record number. The other tests find their records by these two fields.
  EXPECT_EQ(woorden.FieldNames(), QStringList() << "RecId" << Talen() << "N2");
  EXPECT_EQ(berichten.FieldNames(), QStringList() << "RecId"
                                                  << "Tag" << Talen());
  // The files are read a second time, apart from the form, so the expected counts follow the
  // shipped files and adding a word there does not break this test.
  const rXmlParseResult geleverd = ReadTransFile(WoordPad());
  const rXmlParseResult geleverdeBerichten = ReadTransFile(BerichtPad());
  EXPECT_EQ(woorden.RecordCount(), geleverd.root.children.size());
  EXPECT_EQ(berichten.RecordCount(), geleverdeBerichten.root.children.size());
  EXPECT_EQ(Tekst(woorden, "N2", "&Sluiten", "E"), QStringLiteral("&Close"));
  EXPECT_EQ(Tekst(woorden, "N2", "&Sluiten", "N"), QStringLiteral("&Sluiten")) << "N2 holds the key as read";
  EXPECT_EQ(Tekst(berichten, "Tag", "N30790", "E").contains(QLatin1String("@@1")), true);

  EXPECT_EQ(form->GewensteTaalBox()->currentText(), QStringLiteral("E - English")) << "the current language chosen";
  EXPECT_FALSE(form->IetsGewijzigdGeneral);
  EXPECT_FALSE(form->IetsGewijzigdMessages);
  ASSERT_EQ(form->ImportTaalBox()->count(), kTaalKeuzeAantal);
  EXPECT_EQ(form->ImportTaalBox()->currentText(), QStringLiteral("E - English"));
  ASSERT_EQ(form->Paginas()->count(), 3);
  EXPECT_EQ(form->Paginas()->tabText(0), QStringLiteral("General"));
  EXPECT_EQ(form->Paginas()->tabText(1), QStringLiteral("Messages"));
  EXPECT_EQ(form->Paginas()->tabText(2), QStringLiteral("Taal importeren"));

  TcxGridDBTableView& w = *form->GridGeneral()->ActiveView();
  EXPECT_FALSE(w.ColumnVisible("RecId"));
  EXPECT_EQ(w.SortField(), QStringLiteral("N"));
  EXPECT_TRUE(w.Editing);
  // Rows cannot be added or removed by hand in the grid; new words arrive through the clipboard or
  // an import.
  EXPECT_FALSE(w.AllowInsert || w.AllowDelete || w.CanInsert());
  EXPECT_FALSE(w.CanGroup("N") || w.CanFilter("N")) << "no grouping or column filters";
  EXPECT_TRUE(w.CanEdit(w.ColumnOfField("E")));
  // Sorted by the Dutch text.
  const int n = w.ColumnOfField("N");
  // Only the first two rows are compared, without regard to case; two equal texts pass as well.
  const QString eerste = w.model()->index(0, n).data().toString();
  const QString tweede = w.model()->index(1, n).data().toString();
  EXPECT_LE(eerste.compare(tweede, Qt::CaseInsensitive), 0) << eerste.toStdString() << " " << tweede.toStdString();

  TcxGridDBTableView& b = *form->GridMessages()->ActiveView();
  EXPECT_EQ(b.ColumnFields().value(1), QStringLiteral("Tag")) << "after the hidden record number";
  EXPECT_FALSE(b.ColumnVisible("RecId"));
  // The tag stays read-only because an import finds its message by it; only the texts are for the
  // translator to change.
  EXPECT_FALSE(b.CanEdit(b.ColumnOfField("Tag")));
  EXPECT_TRUE(b.CanEdit(b.ColumnOfField("E")));
  EXPECT_TRUE(b.ColumnWordWrap("E")) << "rows grow with their text";

  // Refilled on every opening: what was not saved is gone.
  ASSERT_TRUE(woorden.Locate("N2", {TDbValue("&Sluiten")}));
  woorden.Edit();
  woorden.FieldByName("E").SetAsString("Changed");
  woorden.Post();
  EXPECT_TRUE(form->IetsGewijzigdGeneral);
  // The second opening drops the posted text and lowers the flag with it, since no unsaved change
  // is left to ask about.
  form->EditorOpenen();
  EXPECT_FALSE(form->IetsGewijzigdGeneral);
  EXPECT_EQ(Tekst(woorden, "N2", "&Sluiten", "E"), QStringLiteral("&Close"));
}

TEST_F(TEditorTest, AWordWithAnUnknownChildEndsTheFillingWhileAMessageSkipsIt) {
  // The faulty child XX stands in the second of three items, so the test can tell stopping at the
  // error from skipping the item: skipping would give Naam and Drie, two records, while stopping
  // gives one.
  test::WriteFile(WoordPad(), QByteArray("\xEF\xBB\xBF<brevanto><item><N>Naam</N><E>Name</E></item>"
                                         "<item><N>Twee</N><XX>?</XX></item><item><N>Drie</N></item></brevanto>"));
  test::WriteFile(BerichtPad(), QByteArray("\xEF\xBB\xBF<brevanto><N1><N>Een</N><YY>y</YY><E>One</E></N1></brevanto>"));
  TInternationaliseerForm* form = Form();
  // The fillers are called directly, since opening the whole editor would end at this error before
  // the messages had their turn.
  EXPECT_THROW(form->AlgemeenRasterVullen(), std::exception);
  EXPECT_EQ(form->dxMemData1()->RecordCount(), 1) << "the filling ends at the item in error";
  // The record begun for Twee must not stay half entered. The table is back in browse state and
  // holds Naam alone, although the N text of Twee was valid.
  EXPECT_EQ(form->dxMemData1()->State(), dsBrowse);
  EXPECT_NO_THROW(form->BerichtenRasterVullen());
  // The English text stands after the unknown YY, so finding it proves that the rest of the
  // message is still read.
  EXPECT_EQ(Tekst(*form->dxMemData2(), "Tag", "N1", "E"), QStringLiteral("One"));
  // The error reaches the one who opens the editor; it is not shown.
  EXPECT_THROW(form->EditorTonen(), std::exception);
  // The tables are filled before the window is handed to the presenter, so a failed filling leaves
  // no form on record.
  EXPECT_TRUE(presenter_->Forms().isEmpty());
}

TEST_F(TEditorTest, SavingWritesTheShippedFilesBackByteForByte) {
  GeleverdeBestanden();
  TInternationaliseerForm* form = Geopend();
  form->GridGeneral()->ActiveView()->SortBy("E", true);  // the grid's order is not the file's
  // One yes for each file. Nothing was changed in this test, yet both saves ask their question.
  presenter_->AnswerButton(kJa);
  presenter_->AnswerButton(kJa);
  EXPECT_TRUE(form->AlgemeenOpslaan());
  EXPECT_TRUE(form->BerichtenOpslaan());
  ASSERT_EQ(presenter_->Dialogs().size(), 2);
  EXPECT_EQ(presenter_->Dialogs().at(0).title, form->windowTitle());
  EXPECT_EQ(presenter_->Dialogs().at(0).instruction, QStringLiteral("Want to Save?"));
  // Reading and writing back must lose nothing, neither a text nor the order of the entries. A
  // difference here would show up in a translator's files as changes nobody made.
  EXPECT_EQ(test::ReadFile(WoordPad()), test::ReadFile(test::SourcePath("trans/transgeneral.xml")));
  EXPECT_EQ(test::ReadFile(BerichtPad()), test::ReadFile(test::SourcePath("trans/transmessages.xml")));
}

TEST_F(TEditorTest, ASavedTranslationIsFoundAtTheNextStart) {
  KleineBestanden();
  const QByteArray oud = test::ReadFile(WoordPad());
  TInternationaliseerForm* form = Geopend();
  TMemTable& woorden = *form->dxMemData1();
  ASSERT_TRUE(woorden.Locate("N2", {TDbValue("Naam")}));
  woorden.Edit();
  // The characters ]]> may not stand unescaped in XML text, so this translation only survives if
  // the writer and the reader both treat them properly.
  woorden.FieldByName("E").SetAsString("Name ]]> given");
  woorden.Post();
  ASSERT_TRUE(woorden.Locate("N2", {TDbValue("Opslaan")}));
  woorden.Edit();
  // Emptying a translation is how it is removed: the German element of Opslaan disappears from the
  // saved file instead of staying behind empty.
  woorden.FieldByName("D").SetAsString(QString());
  woorden.Post();
  EXPECT_TRUE(form->IetsGewijzigdGeneral);
  EXPECT_FALSE(form->IetsGewijzigdMessages);

  // No: nothing is written and the change stays to be saved.
  presenter_->AnswerButton(kNee);
  // The result tells whether the file was saved, so a no gives false just as it leaves the flag
  // raised.
  EXPECT_FALSE(form->AlgemeenOpslaan());
  EXPECT_EQ(test::ReadFile(WoordPad()), oud);
  EXPECT_TRUE(form->IetsGewijzigdGeneral);

  presenter_->AnswerButton(kJa);
  EXPECT_TRUE(form->AlgemeenOpslaan());
  EXPECT_FALSE(form->IetsGewijzigdGeneral);
  // Empty texts and the key column are not written.
  EXPECT_EQ(test::ReadFile(WoordPad()),
            Woordbestand({Item({{"N", "Naam"}, {"E", "Name ]]> given"}}), Item({{"N", "Opslaan"}, {"E", "Save"}}),
                          Item({{"N", "Prijs"}, {"D", "Preis"}})}));

  TMemTable& berichten = *form->dxMemData2();
  ASSERT_TRUE(berichten.Locate("Tag", {TDbValue("N30002")}));
  berichten.Edit();
  // Here Tag is the German text for the Dutch Dag, not the field of that name.
  berichten.FieldByName("D").SetAsString("Tag");
  berichten.Post();
  EXPECT_TRUE(form->IetsGewijzigdMessages);
  presenter_->AnswerButton(kJa);
  EXPECT_TRUE(form->BerichtenOpslaan());
  EXPECT_EQ(test::ReadFile(BerichtPad()), Berichtbestand({Bericht("N30001", {{"N", "Hallo @@1"}, {"E", "Hello @@1"}}),
                                                          Bericht("N30002", {{"N", "Dag"}, {"D", "Tag"}})}))
      << "all eighteen languages of every message";

  // The next start reads what was saved.
  InternationaliseerderVrijgeven();
  SetLanguage(QStringLiteral("E"));
  // The word is looked up without its colon, which is put back after the translation: Naam: finds
  // Naam and becomes its English text followed by a colon.
  EXPECT_EQ(Form()->WoordSnelVertalen(QStringLiteral("Naam:")), QStringLiteral("Name ]]> given:"));
  InternationaliseerderVrijgeven();
  SetLanguage(QStringLiteral("D"));
  // The number is given without the N that begins the tag in the file, so 30002 finds N30002.
  EXPECT_EQ(Form()->GeefBericht("30002", QString(), QString(), QString()), QStringLiteral("Tag"));
  // Without a German text the Dutch word itself comes back, not an empty label.
  EXPECT_EQ(Form()->WoordSnelVertalen(QStringLiteral("Opslaan")), QStringLiteral("Opslaan")) << "emptied";
}

// Of the seven lines with text or without, four become new words. Naam is known already, the
// second Nieuw repeats the first and the blank line is passed over. Prijs* is not taken as a
// pattern that matches Prijs, and naam differs from Naam by its case. The last line ends in a bare
// line feed and counts too.
TEST_F(TEditorTest, DutchLabelsFromTheClipboardAreAddedOnceAndSavedWithTheirTextAlone) {
  KleineBestanden();
  TInternationaliseerForm* form = Geopend();
  QGuiApplication::clipboard()->setText(
      QStringLiteral("Nieuw\r\nNaam\r\n\r\nNieuw\r\nMet 'quote'\r\nPrijs*\r\nnaam\n"));
  form->KlembordToevoegen();
  TMemTable& woorden = *form->dxMemData1();
  EXPECT_EQ(woorden.RecordCount(), 3 + 4);
  EXPECT_TRUE(form->IetsGewijzigdGeneral);
  for (const char* nieuw : {"Nieuw", "Met 'quote'", "Prijs*", "naam"}) {
    ASSERT_TRUE(woorden.Locate("N", {TDbValue(nieuw)})) << nieuw;
    // A clipboard word was not read from a file, so its key field stays empty and it has to be
    // found by N.
    EXPECT_EQ(woorden.FieldByName("N2").AsString(), QString()) << nieuw;
  }
  presenter_->AnswerButton(kJa);
  ASSERT_TRUE(form->AlgemeenOpslaan());
  // New words come after the existing ones in the order of the clipboard, each with its Dutch text
  // as the only element.
  EXPECT_EQ(
      test::ReadFile(WoordPad()),
      Woordbestand({Item({{"N", "Naam"}, {"E", "Name"}}), Item({{"N", "Opslaan"}, {"E", "Save"}, {"D", "Speichern"}}),
                    Item({{"N", "Prijs"}, {"D", "Preis"}}), Item({{"N", "Nieuw"}}), Item({{"N", "Met 'quote'"}}),
                    Item({{"N", "Prijs*"}}), Item({{"N", "naam"}})}));
}

TEST_F(TEditorTest, AnXmlImportSetsOneLanguageByTheKeyAndSavesAfterTheQuestion) {
  KleineBestanden();
  TInternationaliseerForm* form = Geopend();
  form->ImportTaalBox()->setCurrentIndex(2);  // D - German (Deutsch)
  // Windows-1252 without byte-order mark, as an older copy may be.
  const QString pad = Importbestand(
      "transgeneral.xml", EncodeWindows1252(QStringLiteral(
                              "<?xml version=\"1.0\"?><brevanto><voor><N>Naam</N><D>nicht</D></voor>"
                              "<item><N>Naam</N><D>Näme</D></item><item><N>Prijs</N><D>Preis</D></item>"
                              "<item><N>Nieuw</N><E>New</E><D>Neu ]]&gt; x</D></item><item><D>ohne Schlüssel</D></item>"
                              "<item><N>Opslaan</N></item><anders><N>Anders</N><D>Anders D</D></anders></brevanto>")));
  presenter_->AnswerFileDialog({pad});
  presenter_->AnswerButton(kJa);
  form->XmlImporteren();
  ASSERT_EQ(presenter_->FileDialogs().size(), 1);
  EXPECT_EQ(presenter_->FileDialogs().at(0).nameFilters, QtNameFilters(OpenDialogFilter(ocdtXML)));
  // The progress display must be closed as often as it was opened, or it would stay on after the
  // import.
  EXPECT_EQ(VorderingNesting(), 0);
  EXPECT_FALSE(form->IetsGewijzigdGeneral) << "saved";
  EXPECT_EQ(
      test::ReadFile(WoordPad()),
      Woordbestand({Item({{"N", "Naam"}, {"E", "Name"}, {"D", "Näme"}}),
                    Item({{"N", "Opslaan"}, {"E", "Save"}, {"D", "Speichern"}}), Item({{"N", "Prijs"}, {"D", "Preis"}}),
                    Item({{"N", "Nieuw"}, {"D", "Neu ]]> x"}}), Item({{"N", "Anders"}, {"D", "Anders D"}})}))
      << "a sibling after the first item counts whatever its name";
  // After the import and its save the new word can be found by its key field, with the Dutch text
  // filled in from the file.
  EXPECT_EQ(Tekst(*form->dxMemData1(), "N2", "Nieuw", "N"), QStringLiteral("Nieuw"));
}

TEST_F(TEditorTest, AnXmlImportOfMessagesSetsTheLanguageByTag) {
  KleineBestanden();
  TInternationaliseerForm* form = Geopend();
  form->ImportTaalBox()->setCurrentIndex(2);
  // For N30001 only the German is taken; its Dutch x does not replace Hallo @@1. N30009 is unknown
  // and is added at the end. N30002 offers no German, so the existing message stays as it was.
  const QString pad = Importbestand(
      "transmessages.xml", QByteArray("\xEF\xBB\xBF<brevanto><N30001><N>x</N><D>Hallo D @@1</D></N30001>"
                                      "<N30009><D>Neu</D></N30009><N30002><E>only English</E></N30002></brevanto>"));
  presenter_->AnswerFileDialog({pad});
  presenter_->AnswerButton(kJa);
  form->XmlImporteren();
  EXPECT_FALSE(form->IetsGewijzigdMessages);
  EXPECT_EQ(test::ReadFile(BerichtPad()),
            Berichtbestand({Bericht("N30001", {{"N", "Hallo @@1"}, {"E", "Hello @@1"}, {"D", "Hallo D @@1"}}),
                            Bericht("N30002", {{"N", "Dag"}}), Bericht("N30009", {{"D", "Neu"}})}));
}

TEST_F(TEditorTest, ImportFilesThatAreNotTranslationFilesChangeNothing) {
  KleineBestanden();
  const QByteArray oud = test::ReadFile(WoordPad());
  TInternationaliseerForm* form = Geopend();
  // Valid content that would turn Name into Other if it were read, so an unchanged table proves
  // that the file was turned down by its name.
  const QByteArray woord = "<brevanto><item><N>Naam</N><E>Other</E></item></brevanto>";
  // The translation Diep stands before the seventy nested elements. If entries were taken over
  // while the file was still being read, it would reach the table before the depth is refused.
  QString diep = QStringLiteral("<brevanto><item><N>Naam</N><E>Diep</E></item>");
  for (int i = 0; i < 70; ++i)
    diep += QStringLiteral("<a>");
  for (int i = 0; i < 70; ++i)
    diep += QStringLiteral("</a>");
  diep += QStringLiteral("</brevanto>");

  // Another name: nothing is imported and nothing asked.
  presenter_->AnswerFileDialog({Importbestand("words.xml", woord)});
  form->XmlImporteren();
  // The whole name has to fit; starting with transgeneral and ending in .xml is not enough.
  presenter_->AnswerFileDialog({Importbestand("transgeneral.csv.xml", woord)});
  form->XmlImporteren();
  // Cancelled, or a file that is not there.
  presenter_->CancelFileDialog();
  form->XmlImporteren();
  presenter_->AnswerFileDialog({map_.path() + QStringLiteral("/gone/transgeneral.xml")});
  form->XmlImporteren();
  // The save question belongs to an import that took place, so none of the four attempts may ask
  // it.
  EXPECT_TRUE(presenter_->Dialogs().isEmpty());
  // Not XML, or nested too deep: the error reaches the caller, nothing changed.
  test::WriteFile(map_.path() + QStringLiteral("/kapot/transgeneral.xml"), "<brevanto><item><N>Naam</N>");
  presenter_->AnswerFileDialog({map_.path() + QStringLiteral("/kapot/transgeneral.xml")});
  EXPECT_THROW(form->XmlImporteren(), std::exception);
  presenter_->AnswerFileDialog({Importbestand("transgeneral.xml", diep.toUtf8())});
  EXPECT_THROW(form->XmlImporteren(), std::exception);
  // Both imports ended in an exception, and the progress display must be closed on that way out
  // too.
  EXPECT_EQ(VorderingNesting(), 0);
  EXPECT_TRUE(presenter_->Dialogs().isEmpty());
  EXPECT_FALSE(form->IetsGewijzigdGeneral);
  EXPECT_EQ(Tekst(*form->dxMemData1(), "N2", "Naam", "E"), QStringLiteral("Name"));
  EXPECT_EQ(test::ReadFile(WoordPad()), oud);
}

TEST_F(TEditorTest, ACsvImportSplitsAtEverySemicolonAndUndoesTheQuotes) {
  KleineBestanden();
  TInternationaliseerForm* form = Geopend();  // the import language is English
  // Lines are split before quotes are looked at. 'Met;puntkomma';'x' gives the word 'Met and the
  // translation puntkomma', each with one loose quote that stays, and the third part is dropped.
  // Where a part has quotes at both ends they are removed and doubled ones halved, so 'It''s
  // ''here''' becomes It's 'here'. Leeg has no translation and Een deel no second part; neither
  // reaches the file. Café shows that quotes may be left out.
  const QString pad =
      Importbestand("transgeneral.csv", EncodeWindows1252(QStringLiteral("'Naam';'Name'\r\n"
                                                                         "'Opslaan';'Store';'ignored'\r\n"
                                                                         "'Met;puntkomma';'x'\r\n"
                                                                         "'Dubbel';'It''s ''here'''\r\n"
                                                                         "'Leeg';''\r\n"
                                                                         "'Een deel'\r\n"
                                                                         "\r\n"
                                                                         "Café;Coffee\r\n"
                                                                         "';'\r\n")));  // one quote is no quoting
  presenter_->AnswerFileDialog({pad});
  presenter_->AnswerButton(kJa);
  form->CsvImporteren();
  EXPECT_EQ(presenter_->FileDialogs().at(0).nameFilters, QtNameFilters(OpenDialogFilter(ocdtCSV)));
  EXPECT_EQ(
      test::ReadFile(WoordPad()),
      Woordbestand({Item({{"N", "Naam"}, {"E", "Name"}}), Item({{"N", "Opslaan"}, {"E", "Store"}, {"D", "Speichern"}}),
                    Item({{"N", "Prijs"}, {"D", "Preis"}}), Item({{"N", "'Met"}, {"E", "puntkomma'"}}),
                    Item({{"N", "Dubbel"}, {"E", "It's 'here'"}}), Item({{"N", "Café"}, {"E", "Coffee"}}),
                    Item({{"N", "'"}, {"E", "'"}})}))
      << QString::fromUtf8(test::ReadFile(WoordPad())).toStdString();
}

TEST_F(TEditorTest, ACsvLineWithTheSameTranslationLeavesRecordAndFlagAlone) {
  KleineBestanden();
  TInternationaliseerForm* form = Geopend();
  presenter_->AnswerFileDialog({Importbestand("transgeneral.csv", "'Naam';'Name'\r\n")});
  // Answering no is what makes the flag check below count: a yes would save and lower the flag,
  // and hide that the import had raised it.
  presenter_->AnswerButton(kNee);  // the question comes all the same
  form->CsvImporteren();
  EXPECT_EQ(presenter_->Dialogs().size(), 1);
  EXPECT_FALSE(form->IetsGewijzigdGeneral);
  // Another name: nothing happens.
  presenter_->AnswerFileDialog({Importbestand("words.csv", "'Naam';'Other'\r\n")});
  form->CsvImporteren();
  EXPECT_EQ(presenter_->Dialogs().size(), 1);
  EXPECT_EQ(Tekst(*form->dxMemData1(), "N2", "Naam", "E"), QStringLiteral("Name"));
}

// Esc, the close box and "&Sluiten": with changes only two yeses close, and
// the changes stay in the tables.
TEST_F(TEditorTest, ClosingWithChangesTakesTwoYeses) {
  KleineBestanden();
  TInternationaliseerForm* form = Geopend();
  form->show();
  // Nothing has been changed yet, so this is the case without a question. The key goes to the
  // window itself, not to a cell, where Esc would end an edit.
  test::Toets(form, Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible()) << "without changes the editor closes at once";
  EXPECT_TRUE(presenter_->Dialogs().isEmpty());

  TMemTable& woorden = *form->dxMemData1();
  ASSERT_TRUE(woorden.Locate("N2", {TDbValue("Naam")}));
  woorden.Edit();
  woorden.FieldByName("E").SetAsString("Given name");
  woorden.Post();
  auto* sluiten = form->findChild<QPushButton*>(QStringLiteral("_Button_Sluiten"));
  // The three ways of closing have to pass through the same questions, so each runs the full round
  // of answers below.
  const std::function<void()> manieren[] = {[form] { test::Toets(form, Qt::Key_Escape); }, [form] { form->close(); },
                                            [sluiten] { sluiten->click(); }};
  for (const auto& sluit : manieren) {
    form->show();
    // A no to the first question ends it there, with one dialog; a yes followed by a no takes two.
    // Both leave the editor open, so the next round can start without showing it again.
    for (const QList<int>& antwoorden : {QList<int>{kNee}, QList<int>{kJa, kNee}}) {
      // Forgets the dialogs and answers of the previous round, so that the sizes below count one
      // attempt to close.
      presenter_->Clear();
      for (int a : antwoorden)
        presenter_->AnswerButton(a);
      sluit();
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(presenter_->Dialogs().size(), antwoorden.size());
    }
    presenter_->Clear();
    presenter_->AnswerButton(kJa);
    presenter_->AnswerButton(kJa);
    sluit();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(presenter_->Dialogs().size(), 2);
    EXPECT_EQ(presenter_->Dialogs().at(0).instruction,
              QStringLiteral("You made some changes. Do you want to close without saving those changes?"));
    EXPECT_EQ(presenter_->Dialogs().at(1).instruction,
              QStringLiteral("Do you REALY want to close WITHOUT SAVING those changes?"));
  }
  EXPECT_EQ(Tekst(woorden, "N2", "Naam", "E"), QStringLiteral("Given name"));
  // Closing does not save or undo anything, which is also why the second and third way of closing
  // are asked the same questions again.
  EXPECT_TRUE(form->IetsGewijzigdGeneral);
}

// The editor as the command shows it, with the keys a user presses in its
// cells; kept as a picture at its minimum size.
TEST_F(TEditorTest, TheEditorAtItsMinimumSizeWithItsKeys) {
  KleineBestanden();
  TInternationaliseerForm* form = Form();
  bool gedaan = false;
  // Runs while EditorTonen has the window open. A failed ASSERT inside leaves only this function,
  // so gedaan is set on its last line and checked outside to prove that it ran to the end.
  presenter_->AnswerForm(QDialog::Rejected, [&](QDialog& venster) {
    ASSERT_EQ(&venster, form);
    form->resize(form->minimumSize());
    // Gives the window time to take its size, lay itself out and paint before focus, positions and
    // the picture are looked at.
    PumpEventsFor(300);
    TcxGridDBTableView* view = form->GridGeneral()->ActiveView();
    EXPECT_EQ(QApplication::focusWidget(), view) << "first focus in the words";
    // A default button would react to Enter pressed in a cell, so no button of the editor may be
    // one, on the hidden pages either.
    for (QPushButton* knop : form->findChildren<QPushButton*>())
      EXPECT_FALSE(knop->isDefault() || knop->autoDefault()) << knop->text().toStdString();
    // Button positions are converted to those of the form, to see that at the minimum size nothing
    // on the open page falls outside it.
    for (QWidget* knop : form->Paginas()->currentWidget()->findChildren<QPushButton*>())
      EXPECT_TRUE(form->rect().contains(QRect(knop->mapTo(form, QPoint()), knop->size())))
          << knop->objectName().toStdString();
    const QString map = QDir::cleanPath(QStringLiteral(BREVANTO_BUILD_BIN_DIR "/../screenshots"));
    QDir().mkpath(map);
    const QString platform = QGuiApplication::platformName();
    // On X11 the picture is taken from the screen, so it shows what the server really displays; on
    // other platforms the form paints itself into it.
    const QPixmap beeld =
        platform == QLatin1String("xcb") && form->screen() ? form->screen()->grabWindow(form->winId()) : form->grab();
    EXPECT_TRUE(beeld.save(map + QLatin1Char('/') + platform + QStringLiteral("-translation-editor.png")));

    // Enter and Esc in a cell end its edit; neither presses a button nor closes.
    const QModelIndex cel = view->model()->index(0, view->ColumnOfField("E"));
    view->setCurrentIndex(cel);
    test::Toets(view, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    // F2 must have opened an editor inside the cell; if the focus were still on the grid, the
    // typing below would test something else.
    ASSERT_NE(editor, view);
    test::Typen(editor, QStringLiteral("Typed"));
    test::Toets(editor, Qt::Key_Return);
    PumpEventsFor(50);
    EXPECT_TRUE(form->isVisible());
    // Only the last five letters are compared, so it makes no difference whether typing replaces
    // the old text or is added to it.
    EXPECT_EQ(view->model()->index(0, view->ColumnOfField("E")).data().toString().right(5), QStringLiteral("Typed"));
    // The grid sorts by the Dutch text, so a change in the English column leaves the row in place
    // and the same cell can be used again.
    view->setCurrentIndex(cel);
    test::Toets(view, Qt::Key_F2);
    editor = QApplication::focusWidget();
    test::Typen(editor, QStringLiteral("Again"));
    test::Toets(editor, Qt::Key_Escape);
    PumpEventsFor(50);
    EXPECT_TRUE(form->isVisible());
    // The first edit left a change behind, so an attempt to close would have brought up a question
    // here.
    EXPECT_TRUE(presenter_->Dialogs().isEmpty()) << "no question, no button pressed";
    gedaan = true;
  });
  form->EditorTonen();
  EXPECT_TRUE(gedaan);
  EXPECT_EQ(presenter_->Forms(), QStringList({form->objectName()}));
}

TEST_F(TEditorTest, TheEditorOffersTheLanguageSwitchAboveItsPages) {
  KleineBestanden();
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/languages8.xml"), QByteArray("<brevanto/>"));
  SetLanguage(QStringLiteral("N"));
  TInternationaliseerForm* form = Form();
  form->OpstartVertalen();
  // Stands for a window that is open elsewhere in the program. Its title is a Dutch word from the
  // small word file, so the switch to English has something to translate.
  QWidget venster;
  venster.setWindowTitle(QStringLiteral("Naam"));
  bool gedaan = false;
  presenter_->AnswerForm(QDialog::Rejected, [&](QDialog&) {
    PumpEventsFor(50);
    QWidget* paneel = form->findChild<QWidget*>(QStringLiteral("_PanelTaal"));
    ASSERT_TRUE(paneel);
    EXPECT_TRUE(paneel->isVisible());
    EXPECT_TRUE(form->GewensteTaalBox()->isVisible());
    EXPECT_LT(paneel->mapTo(form, QPoint()).y(), form->Paginas()->mapTo(form, QPoint()).y()) << "above the pages";
    EXPECT_EQ(form->GewensteTaalBox()->currentText(), QStringLiteral("N - Dutch (Nederlands)"));
    auto* vertalen = form->findChild<QPushButton*>(QStringLiteral("_Button_Vertalen"));
    ASSERT_TRUE(vertalen && vertalen->isVisible());
    // The box is set by its text and not by a position, and the button is then pressed while the
    // editor is still open, as a user would do it.
    form->GewensteTaalBox()->setCurrentIndex(form->GewensteTaalBox()->findText(QStringLiteral("E - English")));
    vertalen->click();
    gedaan = true;
  });
  form->EditorTonen();
  ASSERT_TRUE(gedaan);
  EXPECT_EQ(HuidigeTaal, QStringLiteral("E"));
  // Besides the running program, the choice has to reach the stored setting, or the next start
  // would fall back to the old language.
  EXPECT_EQ(LokaleInstellingOphalen(QStringLiteral("LanguageCode")), QStringLiteral("E")) << "read at the next start";
  EXPECT_EQ(venster.windowTitle(), QStringLiteral("Name")) << "the open windows follow at once";
}

// As a user who may not write the program folder: each save reports its
// error, the old files stay whole and the changes stay to be saved.
// Run as a program of its own, the editor fills the screen under that name.
TEST_F(TEditorTest, AsTheInternationaliserItIsMaximisedUnderThatTitle) {
  KleineBestanden();
  TInternationaliseerForm* form = Geopend();
  const QString naam = QGuiApplication::applicationDisplayName();
  // The form settles its title and size when it is activated, so the event is sent by hand once
  // under each program name.
  QEvent actief(QEvent::WindowActivate);
  QCoreApplication::sendEvent(form, &actief);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Vertalen")) << "inside the program";
  EXPECT_FALSE(form->isMaximized());
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Internationaliser"));
  QCoreApplication::sendEvent(form, &actief);
  // The name belongs to the whole process, so it is put back before the checks; a failure in them
  // cannot carry it into later tests.
  QGuiApplication::setApplicationDisplayName(naam);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Internationaliser"));
  EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
  form->hide();
}

// The translator's round: collecting mode finds a missing word, the editor
// takes it from the clipboard and its translation from a CSV file, saves, and
// the next start translates it and collects nothing more.
TEST_F(TEditorTest, MissingWordsAreCollectedTranslatedAndFoundAtTheNextStart) {
  KleineBestanden();
  // With the save question's buttons, which are words too.
  test::WriteFile(WoordPad(), Woordbestand({Item({{"N", "Naam"}, {"E", "Name"}}), Item({{"N", "&Ja"}, {"E", "&Yes"}}),
                                            Item({{"N", "&Nee"}, {"E", "&No"}})}));
  // Turns collecting on. It has to happen before the form is made.
  SetSwitches(QStringLiteral("True"), QStringLiteral("TRUE"));
  TInternationaliseerForm* form = Form();
  // A missing word comes back marked with ~~~ and without its colon, and is collected in that bare
  // form, so that Nieuwe knop and Nieuwe knop: do not become two words to translate. Naam has a
  // translation and is not collected.
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Nieuwe knop:")), QStringLiteral("~~~Nieuwe knop"));
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Naam")), QStringLiteral("Name"));
  ASSERT_EQ(VerzameldeWoorden(), QStringList({"Nieuwe knop"}));
  form->EditorOpenen();
  QGuiApplication::clipboard()->setText(VerzameldeWoorden().join(QStringLiteral("\r\n")));
  form->KlembordToevoegen();
  presenter_->AnswerFileDialog({Importbestand("transgeneral.csv", "'Nieuwe knop';'New button'\r\n")});
  // One yes is enough: the save that follows the import also writes the word that came in from the
  // clipboard.
  presenter_->AnswerButton(kJa);
  form->CsvImporteren();
  EXPECT_FALSE(form->IetsGewijzigdGeneral);
  InternationaliseerderVrijgeven();
  // Read only after the form has been released, when the collected words must be in their file,
  // one to a line.
  EXPECT_EQ(test::ReadFile(locations::ProgramFolder() + QStringLiteral("/brevanto_trans.txt")),
            QByteArray("Nieuwe knop\r\n"));

  form = Form();
  EXPECT_EQ(form->WoordSnelVertalen(QStringLiteral("Nieuwe knop:")), QStringLiteral("New button:"));
  // The list starts with what the file held, so an unchanged list means that translating the word
  // this time added nothing.
  EXPECT_EQ(VerzameldeWoorden(), QStringList({"Nieuwe knop"})) << "only the list read from the file";
}

// The save runs in a separate program under another account, because file permissions count for
// the user of a process; the account that made the files could simply write them.
TEST(TranslationEditorAsAnotherUser, AReadOnlyProgramFolderKeepsTheOldFilesAndTheFlags) {
  // New files and folders can be read by others but written by their owner alone, which is just
  // what the test account has to run into.
  test::TUmask umask(022);
  test::TSharedTempFolder gedeeld;
  test::TTestAccount account;
  ASSERT_TRUE(gedeeld.ok() && account.ok());
  for (const char* naam : {"transgeneral.xml", "transmessages.xml"})
    test::WriteFile(gedeeld.Path("program/trans/") + naam,
                    test::ReadFile(test::SourcePath(QStringLiteral("trans/")) + QLatin1String(naam)));
  QString uitvoer;
  // Exit code 0 is part of the check: the program reports both failed saves in its output and goes
  // on to the end.
  EXPECT_EQ(account.Run(test::TestFilesProgram(), {"editor-save", gedeeld.Path("program")}, &uitvoer), 0)
      << uitvoer.toStdString();
  EXPECT_EQ(uitvoer.count(QStringLiteral("question: Want to Save?")), 2) << uitvoer.toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("general error: ")) &&
              uitvoer.contains(QStringLiteral("transgeneral.xml")))
      << uitvoer.toStdString();
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("messages error: "))) << uitvoer.toStdString();
  // Both flags are still up after the failures, so the translator could try again without typing
  // anything anew.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("general changed: 1\nmessages changed: 1"))) << uitvoer.toStdString();
  for (const char* naam : {"transgeneral.xml", "transmessages.xml"})
    EXPECT_EQ(test::ReadFile(gedeeld.Path("program/trans/") + naam),
              test::ReadFile(test::SourcePath(QStringLiteral("trans/")) + QLatin1String(naam)))
        << naam;
  // A new file prepared next to the old one would be visible here, so a failed save has to clean
  // up after itself as well.
  EXPECT_EQ(QDir(gedeeld.Path("program/trans")).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

TEST(TranslationEditorOpX, TheEditorOnARealXServerWithAWindowManager) {
  QString uitvoer;
  // Repeats one test of this program on a real X server, where focus, keys and the picture go
  // through a window manager.
  EXPECT_EQ(test::RunTestsOnXServer(QStringLiteral("TEditorTest.TheEditorAtItsMinimumSizeWithItsKeys"), uitvoer), 0)
      << uitvoer.right(6000).toStdString();
  // The count is checked besides the exit code, since a test run whose filter matches nothing also
  // ends with success. If the test were renamed, this line would notice.
  EXPECT_TRUE(uitvoer.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uitvoer.right(3000).toStdString();
}
