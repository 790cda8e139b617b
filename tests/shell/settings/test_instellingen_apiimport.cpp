// The links page's foodservice, Medoriq, Moravel and Varnesto groups: the
// option-name lists and their quoting, the option values read once per
// opening by one query per column, the foodservice layout with its standard
// texts, the VAT tariffs kept by name, the FTP profile, the secrets, and every
// control through the window to its row and back on both engines.
#include "shell/settings/U_InstellingenApiImport.h"

#include "shell/instellingen_documenten_helpers.h"

#include "data/datamodule/MBTable.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_NotBuiltYet.h"
#include "shell/services/U_CentralModule.h"
#include "shopconfig/U_WinkelVensters.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace brevanto;

namespace {

// Keys typed into a field, as the user types them.
void Typen(QWidget* veld, const QString& tekst) {
  // Each character goes out as a key press with key code 0 and only its text set, so a field sees
  // text input without a real key. sendEvent delivers at once: when the loop ends the field has
  // handled every press, and no event loop or focus is needed.
  for (const QChar teken : tekst) {
    QKeyEvent druk(QEvent::KeyPress, 0, Qt::NoModifier, QString(teken));
    QApplication::sendEvent(veld, &druk);
  }
}

// --- the lists of option names, without the window ------------------------------

struct rLijstGeval {
  // The two sides of one list: the names as the program holds them and the single text that is
  // stored. The test below runs each pair in both directions.
  QStringList namen;
  const char* opgeslagen;
};

TEST(InstellingenApiImportLijst, NamesAreJoinedWithTildeAndQuotedOnlyWhenTheyMust) {
  // Each of these texts is exactly what the encoder writes. A name is quoted when it holds a tilde
  // or a quote, and a quote inside it is doubled: 14" glas becomes "14"" glas", and a name that is
  // one quote becomes four, the outer pair around a doubled one. The blanks around " rand " call
  // for no quoting and must survive both ways.
  const rLijstGeval gevallen[] = {
      {{}, ""},
      {{"Sterkte"}, "Sterkte"},
      {{"Basis curve", "Diameter"}, "Basis curve~Diameter"},
      // Blanks, commas and semicolons belong to the name: only "~" separates.
      {{"a b", "c,d", "e;f", " rand "}, "a b~c,d~e;f~ rand "},
      {{"Cyl~inder", "As"}, "\"Cyl~inder\"~As"},
      {{"14\" glas"}, "\"14\"\" glas\""},
      {{"x", "\"", "y"}, "x~\"\"\"\"~y"},
      {{"~"}, "\"~\""},
      {{"\"a~b\""}, "\"\"\"a~b\"\"\""},
  };
  for (const rLijstGeval& g : gevallen) {
    // Encoding and decoding are checked against the same text, so a change to one of them that the
    // other does not follow fails here.
    const QString opgeslagen = QString::fromUtf8(g.opgeslagen);
    EXPECT_EQ(OptieLijstCoderen(g.namen), opgeslagen) << g.opgeslagen;
    EXPECT_EQ(OptieLijstDecoderen(opgeslagen), g.namen) << g.opgeslagen;
  }
}

TEST(InstellingenApiImportLijst, StoredTextsOfOtherHandsAreReadTolerantly) {
  // These texts are checked in the reading direction alone, because writing the names back gives
  // another text: "a~~b" reads as a and b, which would be written as "a~b".
  const struct {
    const char* opgeslagen;
    QStringList namen;
  } gevallen[] = {
      {"a~~b", {"a", "b"}},               // an empty field is no name
      {"a~", {"a"}},                      // nor a closing separator
      {"~", {}},                          //
      {"\"\"", {}},                       // an empty quoted name
      {"a\"b~c", {"a\"b", "c"}},          // a quote inside an unquoted name stays
      {"\"ab\"c~d", {"abc", "d"}},        // text after the closing quote belongs to the name
      {"\"open~einde", {"open~einde"}},   // a quote that never closes runs to the end
      {"\"x\"\"\"~\"~\"", {"x\"", "~"}},  //
      {"a, b~c", {"a, b", "c"}},          //
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(OptieLijstDecoderen(QString::fromUtf8(g.opgeslagen)), g.namen) << g.opgeslagen;
}

TEST(InstellingenApiImportLijst, ANameIsAddedOnceAndNeverEmpty) {
  // The list is changed in place and the result tells whether it grew. The final comparison shows
  // that the two refused calls left it alone and that accepted names go to the end. The name with
  // a tilde is added bare, since quoting belongs to the stored text and not to the list.
  QStringList lijst{"Sterkte"};
  EXPECT_FALSE(OptieNaamToevoegen(lijst, QStringLiteral("Sterkte")));
  EXPECT_FALSE(OptieNaamToevoegen(lijst, QString()));
  EXPECT_TRUE(OptieNaamToevoegen(lijst, QStringLiteral("sterkte"))) << "names differ by case";
  EXPECT_TRUE(OptieNaamToevoegen(lijst, QStringLiteral("Cyl~inder")));
  EXPECT_EQ(lijst, (QStringList{"Sterkte", "sterkte", "Cyl~inder"}));
}

// --- the foodservice layout's standard texts ----------------------------------------

TEST(InstellingenApiImportFormaat, TheStandardFormatIsTheStoresStandardWithStartAndEndEmpty) {
  // Stops here on a wrong count, because first() and last() below may not be called on an empty
  // list.
  ASSERT_EQ(InfoFormaten().size(), 11);
  EXPECT_EQ(QString::fromUtf8(InfoFormaten().first().caption), "Start:");
  EXPECT_EQ(QString::fromUtf8(InfoFormaten().last().caption), "Einde:");
  for (const rInfoFormat& f : InfoFormaten()) {
    const QString tekst = InfoFormatStandaard(f.sleutel);
    EXPECT_FALSE(tekst.contains(QLatin1Char('\r'))) << f.caption;
    // The key's own standard is the reference. Its carriage returns are turned into line feeds
    // before comparing, as the text meant for a memo may hold no carriage return.
    QString standaard = QString::fromUtf8(SleutelInfo(f.sleutel).standaard.s);
    standaard.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The opening and closing parts are expected to be empty whatever standard their keys carry;
    // the other nine must equal the converted standard.
    const bool randDeel = f.sleutel == tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullStart ||
                          f.sleutel == tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullEnd;
    EXPECT_EQ(tekst, randDeel ? QString() : standaard) << f.caption;
  }
  EXPECT_EQ(InfoFormatStandaard(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd), "</div>");
  const QStringList oneven =
      InfoFormatStandaard(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokLinesOdd).split(QLatin1Char('\n'));
  // Six lines are five breaks in the standard. The indexed checks that follow rely on this count,
  // and they also pin the leading blanks, which must come through the conversion untouched.
  ASSERT_EQ(oneven.size(), 6);
  EXPECT_TRUE(oneven.first().startsWith(QStringLiteral("        <div class=\"psfsTableRowLineOdd\">")));
  EXPECT_TRUE(oneven[1].startsWith(QStringLiteral("          <div class=\"psfsLineOdd\">")));
  EXPECT_EQ(oneven.last(), "        </div>");
}

// --- the window -----------------------------------------------------------------------

class InstellingenApiImport : public test::TInstellingenPaginas {
 protected:
  // A fatal failure in the base SetUp leaves that function only, so it has to be looked at here
  // before the database is used. The two tariffs give the VAT tests a name to store (TH, TL) that
  // differs from the description to show.
  void SetUp() override {
    test::TInstellingenPaginas::SetUp();
    if (HasFatalFailure())
      return;
    Db().Execute(QStringLiteral("INSERT INTO BTW (Naam, Hoogte, Omschrijving) VALUES (?, 21, ?), (?, 9, ?)"),
                 {TDbValue(QStringLiteral("TH")), TDbValue(QStringLiteral("Hoog tarief")),
                  TDbValue(QStringLiteral("TL")), TDbValue(QStringLiteral("Laag tarief"))});
  }

  // Adds a profile and returns its number by looking the description up again, which works the
  // same on both engines. The description must therefore be unique within a test, or the number
  // could belong to another profile.
  int FtpProfiel(const QString& omschrijving) {
    Db().Execute(QStringLiteral("INSERT INTO ftpprofielen (omschrijving, port, authentication) VALUES (?, 21, 0)"),
                 {TDbValue(omschrijving)});
    return static_cast<int>(
        Db().Execute(QStringLiteral("SELECT nummer FROM ftpprofielen WHERE omschrijving = ?"), {TDbValue(omschrijving)})
            .Scalar()
            .ToInt64());
  }

  // Fills the option columns from Optie1 onwards, in the order of the list. Two values give
  // "(Omschrijving, Optie1,Optie2) VALUES ('art', ?,?)"; an empty list would leave a dangling
  // comma, so at least one value is required. A null TDbValue can be passed to keep a column
  // empty.
  void Artikel(const QList<TDbValue>& opties) {
    QStringList kolommen, vragen;
    for (int i = 0; i < opties.size(); ++i) {
      kolommen << QStringLiteral("Optie%1").arg(i + 1);
      vragen << QStringLiteral("?");
    }
    Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, %1) VALUES ('art', %2)")
                     .arg(kolommen.join(QLatin1Char(',')), vragen.join(QLatin1Char(','))),
                 opties);
  }

  // Gives the texts from top to bottom, so comparing the result checks order as well as content.
  static QStringList Items(const QListWidget& lijst) {
    QStringList items;
    for (int r = 0; r < lijst.count(); ++r)
      items << lijst.item(r)->text();
    return items;
  }

  // Answers the option box by choosing a value; what it offered is kept.
  void OptieKiezen(const QString& waarde, QStringList* aangeboden = nullptr, QString* titel = nullptr) {
    // The answer is registered before the click that opens the box and runs while the box shows.
    // The value is captured by copy, but the two output pointers must still point to live
    // variables at the time of that click.
    scope->AnswerForm(QDialog::Accepted, [waarde, aangeboden, titel](QDialog& form) {
      // The cast is unchecked, so the next form to open after this call has to be the option box.
      auto& box = static_cast<TInputBoxWithFormatDialoog&>(form);
      if (aangeboden) {
        // Emptied first, so that a list used for more than one box holds what the last one
        // offered.
        aangeboden->clear();
        for (int i = 0; i < box.ComboBox->count(); ++i)
          *aangeboden << box.ComboBox->itemText(i);
      }
      if (titel)
        *titel = box.windowTitle();
      // findText gives -1 for a value that is not offered, which leaves the box without a choice
      // instead of picking another value.
      box.ComboBox->setCurrentIndex(box.ComboBox->findText(waarde));
      box.btnAccepteren->click();
    });
  }

  // A group's controls can be used only while its link is switched on.
  void GroepenAan() {
    // Qt disables the children of a checkable group box that is off, and click() on a disabled
    // button does nothing. A test that clicks inside a group therefore calls this after each
    // Tonen. It also means that accepting the window saves these groups as switched on.
    for (const char* naam :
         {"Group_EOrders_API_PSinFoodservice", "Group_API_Medoriq", "Group_API_Moravel", "Group_API_VarnestoSync"})
      Control<QGroupBox>(QString::fromLatin1(naam))->setChecked(true);
  }

  // The control's name is built from the key's name, so a memo is found by its key, as in
  // "Memo_EOrders_API_PSinFoodservice_InfoFormat_FullStart".
  QString Memo(tSleutel sleutel) {
    return Control<QPlainTextEdit>(QStringLiteral("Memo_") + QString::fromLatin1(SleutelInfo(sleutel).naam))
        ->toPlainText();
  }
  QPlainTextEdit* MemoVeld(tSleutel sleutel) {
    return Control<QPlainTextEdit>(QStringLiteral("Memo_") + QString::fromLatin1(SleutelInfo(sleutel).naam));
  }
};

// Read a row from left to right: control, key, stored text, what the control then shows, a new
// entry and the text it is stored as. For a check box "1" shows as TRUE, and FALSE goes back as
// "0". The boxes that are on by default start from "0", so a control that ignored its row would be
// noticed. The single blank as a delimiter must survive untrimmed.
const test::rTekstRondje kRondjes[] = {
    {"Group_EOrders_API_PSinFoodservice", "EOrders_API_PSinFoodservice", "1", "TRUE", "FALSE", "0"},
    {"Edit_EOrders_API_PSinFoodservice_Host", "EOrders_API_PSinFoodservice_Host", "api.example.test",
     "api.example.test", "127.0.0.1:8443", "127.0.0.1:8443"},
    {"Edit_EOrders_API_PSinFoodservice_Username", "EOrders_API_PSinFoodservice_Username", "klant 12", "klant 12",
     "ander", "ander"},
    {"CheckBox_EOrders_API_PSinFoodservice_ComOverSSL", "EOrders_API_PSinFoodservice_ComOverSSL", "0", "FALSE", "TRUE",
     "1"},
    {"CheckBox_EOrders_API_PSinFoodservice_PictImport", "EOrders_API_PSinFoodservice_PictImport", "1", "TRUE", "FALSE",
     "0"},
    {"CheckBox_EOrders_API_PSinFoodservice_IntImport", "EOrders_API_PSinFoodservice_IntImport", "0", "FALSE", "TRUE",
     "1"},
    {"Group_API_Medoriq", "API_Medoriq", "1", "TRUE", "FALSE", "0"},
    {"Edit_API_Medoriq_Host", "API_Medoriq_Host", "https://pim.example.nl", "https://pim.example.nl", "h2", "h2"},
    {"Radio_API_Medoriq_ArtName", "API_Medoriq_ArtName", "2", "2", "1", "1"},
    {"Group_API_Moravel", "API_Moravel", "1", "TRUE", "FALSE", "0"},
    {"Edit_API_MoravelDebNr", "API_MoravelDebNr", "D-0042", "D-0042", "7", "7"},
    {"Edit_API_MoravelFilename", "API_MoravelFilename", "C:/export/moravel.csv", "C:/export/moravel.csv", "x.csv",
     "x.csv"},
    {"CheckBox_API_Moravel_SpecOnlyFirst", "API_Moravel_SpecOnlyFirst", "0", "FALSE", "TRUE", "1"},
    {"CheckBox_API_Moravel_SpecCapital", "API_Moravel_SpecCapital", "0", "FALSE", "TRUE", "1"},
    {"Edit_API_MoravelDelimiterBasisCurve", "API_MoravelDelimiterBasisCurve", "/", "/", ";", ";"},
    {"CheckBox_API_MoravelDelimiterSwitchBasisCurve", "API_MoravelDelimiterSwitchBasisCurve", "1", "TRUE", "FALSE",
     "0"},
    {"Edit_API_MoravelDelimiterAdditie", "API_MoravelDelimiterAdditie", " ", " ", "-", "-"},
    {"CheckBox_API_MoravelDelimiterSwitchAdditie", "API_MoravelDelimiterSwitchAdditie", "1", "TRUE", "FALSE", "0"},
    {"Group_API_VarnestoSync", "API_VarnestoSync", "1", "TRUE", "FALSE", "0"},
    {"Edit_API_VarnestoSync_APIURL", "API_VarnestoSync_APIURL", "https://erp.example.nl/api",
     "https://erp.example.nl/api", "u", "u"},
};

TEST_P(InstellingenApiImport, EveryControlReachesItsKeyAndComesBack) {
  RondjesControleren(kRondjes);
}

TEST_P(InstellingenApiImport, NothingStoredShowsTheDefaults) {
  Tonen();
  // These two boxes are on without any stored row, so an absent key must not be read as off.
  EXPECT_TRUE(Control<QCheckBox>("CheckBox_EOrders_API_PSinFoodservice_ComOverSSL")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>("CheckBox_EOrders_API_PSinFoodservice_IntImport")->isChecked());
  EXPECT_FALSE(Control<QGroupBox>("Group_EOrders_API_PSinFoodservice")->isChecked());
  // Index 1 is "Onder", the default position. The Medoriq group has no key to load from and gets
  // the same index by following this one.
  EXPECT_EQ(Control<TRadioGroup>("Radio_EOrders_API_PSinFoodservice_Position")->ItemIndex(), 1);
  EXPECT_EQ(Control<TRadioGroup>("Radio_API_Medoriq_Position")->ItemIndex(), 1) << "the mirror follows the load";
  EXPECT_EQ(Control<TRadioGroup>("Radio_API_Medoriq_ArtName")->ItemIndex(), 0);
  EXPECT_TRUE(Control<QCheckBox>("CheckBox_API_Moravel_SpecOnlyFirst")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>("CheckBox_API_Moravel_SpecCapital")->isChecked());
  // The start part shows nothing and the table end shows its standard, although neither has a row:
  // the memo follows InfoFormatStandaard and not the key's raw standard.
  EXPECT_EQ(Memo(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullStart), "");
  EXPECT_EQ(Memo(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd), "</div>");
  EXPECT_EQ(Memo(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokLinesEven),
            InfoFormatStandaard(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokLinesEven));
  EXPECT_EQ(Control<QListWidget>("List_API_MoravelListSterkte")->count(), 0);
}

TEST_P(InstellingenApiImport, ThePositionGroupsMirrorEachOtherAndOnlyTheFoodserviceKeyIsSaved) {
  // Stores the position that is not the default, so that index 0 in both groups can come only from
  // the loaded row.
  Zetten(QStringLiteral("EOrders_API_PSinFoodservice_Position"), QStringLiteral("0"));
  Tonen();
  GroepenAan();
  auto* foodservice = Control<TRadioGroup>("Radio_EOrders_API_PSinFoodservice_Position");
  auto* medoriq = Control<TRadioGroup>("Radio_API_Medoriq_Position");
  EXPECT_EQ(foodservice->ItemIndex(), 0);
  EXPECT_EQ(medoriq->ItemIndex(), 0);
  // Changes the group without a key of its own. The new position reaches the database by way of
  // the foodservice group, which has to follow before the window is accepted.
  medoriq->Button(1)->click();  // "Onder"
  EXPECT_EQ(foodservice->ItemIndex(), 1);
  Accepteren();
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_PSinFoodservice_Position")).value_or("<none>"), "1");
  // Searches for any key resembling a Medoriq position, in lower case on both sides so that a
  // different spelling of capitals is found too. The column name is quoted because key is a
  // reserved word in some SQL dialects.
  const TDbResult medoriqRijen =
      Db().Execute(QStringLiteral("SELECT \"key\" FROM settings WHERE lower(\"key\") LIKE 'api_medoriq%position%'"));
  EXPECT_TRUE(medoriqRijen.IsEmpty()) << "the Medoriq group has no setting of its own";

  Tonen();
  GroepenAan();
  // Looked up again after the second Tonen, since the earlier pointers belong to the previous
  // showing. This round goes the other way, from foodservice to Medoriq.
  foodservice = Control<TRadioGroup>("Radio_EOrders_API_PSinFoodservice_Position");
  medoriq = Control<TRadioGroup>("Radio_API_Medoriq_Position");
  foodservice->Button(0)->click();
  EXPECT_EQ(medoriq->ItemIndex(), 0);
  Accepteren();
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_PSinFoodservice_Position")).value_or("<none>"), "0");
}

TEST_P(InstellingenApiImport, TheInfoFormatIsStoredAsTildeLinesAndAClearedTableEndShowsTheStandardAgain) {
  Tonen();
  GroepenAan();
  // Three lines with indentation: each break must become one tilde, while the two blanks at the
  // start of the middle line stay part of the text.
  MemoVeld(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokHeader)
      ->setPlainText("<h2>\n  <BR_PSFS_HEADER_TEXT/>\n</h2>");
  MemoVeld(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullStart)->setPlainText("<section>");
  MemoVeld(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd)->clear();
  Accepteren();
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_PSinFoodservice_InfoFormat_BlokHeader")).value_or("<none>"),
            "<h2>~  <BR_PSFS_HEADER_TEXT/>~</h2>");
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_PSinFoodservice_InfoFormat_FullStart")).value_or("<none>"),
            "<section>");
  // Clearing does write a row, and that row is empty. The next opening treats the empty text like
  // an absent one and shows "</div>", so this part cannot be kept blank by clearing its memo.
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd")).value_or("<none>"), "");
  Tonen();
  GroepenAan();
  EXPECT_EQ(Memo(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd), "</div>");
  // The store ends every stored line with a break.
  EXPECT_EQ(Memo(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_BlokHeader),
            "<h2>\n  <BR_PSFS_HEADER_TEXT/>\n</h2>\n");
  // Unchanged, it goes back as it came.
  Accepteren();
  // The memo now ends in a break that the stored text does not have. Saving must drop it,
  // otherwise every opening followed by accepting would add another tilde to the end.
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_PSinFoodservice_InfoFormat_BlokHeader")).value_or("<none>"),
            "<h2>~  <BR_PSFS_HEADER_TEXT/>~</h2>");
}

TEST_P(InstellingenApiImport, StandardFormatFillsTheElevenPartsWithStartAndEndEmptied) {
  Tonen();
  GroepenAan();
  // Every part first gets a text of its own, so a part that the button skips keeps "eigen" and
  // fails. For start and end this also shows that they are actively emptied.
  for (const rInfoFormat& f : InfoFormaten())
    MemoVeld(f.sleutel)->setPlainText(QStringLiteral("eigen"));
  Control<QPushButton>("Button_StandaardFormat")->click();
  for (const rInfoFormat& f : InfoFormaten())
    EXPECT_EQ(MemoVeld(f.sleutel)->toPlainText(), InfoFormatStandaard(f.sleutel)) << f.caption;
  EXPECT_EQ(Memo(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullStart), "");
  EXPECT_EQ(Memo(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullEnd), "");
  Accepteren();
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_PSinFoodservice_InfoFormat_BlokPartStart")).value_or("<none>"),
            "<div class=\"psfsTable\">");
  // Two tildes mean three lines. Counting them shows that the standard's line breaks were stored
  // as separators.
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_PSinFoodservice_InfoFormat_BlokLinesSingleCol"))
                .value_or("<none>")
                .count(QLatin1Char('~')),
            2);
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_PSinFoodservice_InfoFormat_FullEnd")).value_or("<none>"), "");
}

TEST_P(InstellingenApiImport, OptionNamesAreChosenFromTheArticlesOnceEachAndRemovedBySelection) {
  // The two articles spread four values over two columns. The box has to offer them together,
  // whichever column they came from.
  Artikel({TDbValue(QStringLiteral("8.6")), TDbValue(QStringLiteral("14.0"))});
  Artikel({TDbValue(QStringLiteral("8.4")), TDbValue(QStringLiteral("Cyl~\"x\""))});
  // The second name holds a quote but is not itself quoted, a form the encoder does not write. It
  // is read here as 5" x and saved further down in the quoted form.
  Zetten(QStringLiteral("API_MoravelListSterkte"), QStringLiteral("\"a~b\"~5\" x~gewoon"));
  Tonen();
  GroepenAan();
  auto* sterkte = Control<QListWidget>("List_API_MoravelListSterkte");
  EXPECT_EQ(Items(*sterkte), (QStringList{"a~b", "5\" x", "gewoon"})) << "a stored list of other hands is read";

  auto* basis = Control<QListWidget>("List_API_MoravelListBasisCurve");
  QStringList aangeboden;
  QString titel;
  OptieKiezen(QStringLiteral("8.6"), &aangeboden, &titel);
  Control<QPushButton>("Button_Toevoegen_API_MoravelListBasisCurve")->click();
  EXPECT_EQ(titel, "Koppeling met opties");
  // The box offers the values in text order across all columns, so 14.0 comes before 8.4. The
  // cache is not the source of that order, as it keeps the values column by column.
  EXPECT_EQ(aangeboden, (QStringList{"14.0", "8.4", "8.6", "Cyl~\"x\""}));
  OptieKiezen(QStringLiteral("Cyl~\"x\""));
  Control<QPushButton>("Button_Toevoegen_API_MoravelListBasisCurve")->click();
  // The box still offers a value that the list already holds; the duplicate is refused when the
  // name is added, and the list stays at two names.
  OptieKiezen(QStringLiteral("8.6"));  // already in the list
  Control<QPushButton>("Button_Toevoegen_API_MoravelListBasisCurve")->click();
  scope->AnswerForm(QDialog::Rejected);  // cancelled: nothing
  Control<QPushButton>("Button_Toevoegen_API_MoravelListBasisCurve")->click();
  // No answer is left over, so all four clicks really opened a box. Without this check a click
  // that did nothing would look the same as a refused or cancelled choice.
  EXPECT_EQ(scope->PendingAnswers(), 0);
  EXPECT_EQ(Items(*basis), (QStringList{"8.6", "Cyl~\"x\""}));

  // Two rows that are not adjacent are selected, which needs a list that allows multiple
  // selection. Removing the first one shifts the rest up, so the removal must not go by row
  // numbers taken beforehand: only the middle name may remain.
  sterkte->item(0)->setSelected(true);
  sterkte->item(2)->setSelected(true);
  Control<QPushButton>("Button_Verwijderen_API_MoravelListSterkte")->click();
  EXPECT_EQ(Items(*sterkte), (QStringList{"5\" x"}));
  Accepteren();
  // The tilde forces the quotes and the inner quotes are doubled: Cyl~"x" becomes "Cyl~""x""",
  // while 8.6 stays bare.
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_MoravelListBasisCurve")).value_or("<none>"), "8.6~\"Cyl~\"\"x\"\"\"");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_MoravelListSterkte")).value_or("<none>"), "\"5\"\" x\"");
  Tonen();
  GroepenAan();
  EXPECT_EQ(Items(*Control<QListWidget>("List_API_MoravelListBasisCurve")), (QStringList{"8.6", "Cyl~\"x\""}));
  EXPECT_EQ(Items(*Control<QListWidget>("List_API_MoravelListSterkte")), (QStringList{"5\" x"}));
}

TEST_P(InstellingenApiImport, TheOptionValuesAreReadOncePerOpening) {
  Artikel({TDbValue(QStringLiteral("rood"))});
  qint64 distinct = 0;
  // The hook sees each statement on the connection and counts those with DISTINCT, which marks the
  // option queries. It holds a reference to the local counter, so it has to be taken off before
  // the test returns.
  Db().SetStatementHook([&](const QString& sql, const TDbResult&) {
    if (sql.contains(QLatin1String("DISTINCT")))
      ++distinct;
  });
  Tonen();
  GroepenAan();
  EXPECT_EQ(distinct, 0) << "nothing is read before an option is chosen";
  EXPECT_TRUE(dlg->OptionValuesCache.isEmpty());
  OptieKiezen(QStringLiteral("rood"));
  Control<QPushButton>("Button_Toevoegen_API_MoravelListAs")->click();
  // One query for each of the ten option columns, although the only article fills just the first.
  EXPECT_EQ(distinct, 10);
  OptieKiezen(QStringLiteral("rood"));
  // Another list asks for values here, and the count stays at ten: the lists share one cache and
  // do not each fill their own.
  Control<QPushButton>("Button_Toevoegen_API_MoravelListDiameter")->click();
  EXPECT_EQ(distinct, 10) << "the second choice uses the cache";
  EXPECT_EQ(dlg->OptionValuesCache, "rood");
  Accepteren();
  EXPECT_TRUE(dlg->OptionValuesCache.isEmpty()) << "closing forgets the values";
  // Added between two openings, so "blauw" can be offered only if the values are read afresh. The
  // total of 20 is two openings of ten queries.
  Artikel({TDbValue(QStringLiteral("blauw"))});
  Tonen();
  GroepenAan();
  QStringList aangeboden;
  OptieKiezen(QStringLiteral("blauw"), &aangeboden);
  Control<QPushButton>("Button_Toevoegen_API_MoravelListCylinder")->click();
  EXPECT_EQ(distinct, 20);
  EXPECT_EQ(aangeboden, (QStringList{"blauw", "rood"}));
  Db().SetStatementHook({});
}

// Many articles with options, as an administration of real size holds them:
// only the distinct values come back, one query per column.
TEST_P(InstellingenApiImport, TheOptionValuesOfManyArticlesAreTheDistinctOnesOfOneQueryPerColumn) {
  const QStringList sterktes{"-1.00", "-0.75", "+0.50", "+1.25"};
  const QStringList diameters{"14.0", "14.2"};
  {
    // One transaction around all inserts, as 2400 separate commits would be slow. It is committed
    // before the hook is set, so the inserts are not counted among the statements.
    TDbTransaction transactie(Db());
    for (int i = 0; i < 2400; ++i) {
      // Column 1 repeats four values, column 2 two and column 10 two. Column 3 mixes null and
      // empty, and column 5 holds "14.0" in 24 of the 2400 articles and an empty text in the
      // others. That leaves 4 + 2 + 1 + 2 = 9 values to find.
      Artikel({
          TDbValue(sterktes[i % sterktes.size()]),
          TDbValue(diameters[i % diameters.size()]),
          i % 3 == 0 ? TDbValue() : TDbValue(QString()),  // never a value: null or empty
          TDbValue(),
          TDbValue(i % 100 == 0 ? QStringLiteral("14.0") : QString()),  // a value of column 2 in column 5
          TDbValue(),
          TDbValue(),
          TDbValue(),
          TDbValue(),
          TDbValue(i % 2 ? QStringLiteral("Rood") : QStringLiteral("Blauw")),
      });
    }
    transactie.Commit();
  }
  QStringList statements;
  qint64 rijen = 0;
  // Counts the rows each statement returns as well as keeping its text, to show that the work of
  // removing duplicates is done by the database.
  Db().SetStatementHook([&](const QString& sql, const TDbResult& r) {
    statements << sql;
    rijen += static_cast<qint64>(r.rows.size());
  });
  QString cache;
  OptieWaardenCacheVullen(cache, Db());
  Db().SetStatementHook({});
  // Stops on another count, because the loop below indexes ten statements.
  ASSERT_EQ(statements.size(), 10);
  for (int k = 0; k < 10; ++k) {
    EXPECT_TRUE(statements[k].contains(QLatin1String("SELECT DISTINCT"))) << statements[k].toStdString();
    // The closing quote of the column name is part of the search, otherwise Optie1 would also be
    // found in a query on Optie10.
    EXPECT_TRUE(statements[k].contains(QStringLiteral("Optie%1\"").arg(k + 1), Qt::CaseInsensitive))
        << statements[k].toStdString();
  }
  // QString sorts by character code, which puts "+" before "-": +0.50, +1.25, -0.75, -1.00. Both
  // engines must deliver the values of a column in this order.
  QStringList sterktesOplopend = sterktes;
  sterktesOplopend.sort();
  QStringList verwacht = sterktesOplopend;
  // "14.0" is expected twice, once from column 2 and once from column 5: duplicates are removed
  // within a column, not across columns.
  verwacht << diameters << QStringLiteral("14.0") << QStringLiteral("Blauw") << QStringLiteral("Rood");
  EXPECT_EQ(cache.split(QString::fromLatin1(kInputListSeparator)), verwacht);
  // Nine rows for nine values. Null and empty options must already be filtered out by the query,
  // since dropping them afterwards would make this count higher.
  EXPECT_EQ(rijen, verwacht.size()) << "no article row came to the program";

  statements.clear();
  Db().SetStatementHook([&](const QString& sql, const TDbResult&) { statements << sql; });
  // The filled text itself is the sign that nothing needs reading. A caller that wants fresh
  // values has to empty it first, as closing the window does.
  OptieWaardenCacheVullen(cache, Db());
  Db().SetStatementHook({});
  EXPECT_TRUE(statements.isEmpty()) << "a filled cache reads nothing";
}

TEST_P(InstellingenApiImport, VATFieldsShowTheDescriptionAndKeepTheName) {
  // The key stores the tariff's name, while the field has to show the matching Omschrijving from
  // the BTW table.
  Zetten(QStringLiteral("API_Medoriq_VATHeigh"), QStringLiteral("TH"));
  Zetten(QStringLiteral("API_Medoriq_VATLow"), QStringLiteral("WEG"));  // no such tariff any more
  Tonen();
  auto* hoog = Control<QLineEdit>("Edit_API_Medoriq_VATHeigh");
  auto* laag = Control<QLineEdit>("Edit_API_Medoriq_VATLow");
  EXPECT_EQ(hoog->text(), "Hoog tarief");
  EXPECT_EQ(laag->text(), "WEG") << "a name without its tariff shows itself";
  EXPECT_TRUE(hoog->isReadOnly());
  Accepteren();
  // The field shows "Hoog tarief", but accepting must not write that text. The name is kept apart
  // from what is displayed, also for WEG, which no longer has a tariff.
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Medoriq_VATHeigh")).value_or("<none>"), "TH") << "the name, not the text";
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Medoriq_VATLow")).value_or("<none>"), "WEG") << "kept";
}

TEST_P(InstellingenApiImport, TheVATButtonTakesTheTariffTheVATCommandLeftCurrent) {
  Zetten(QStringLiteral("API_Medoriq_VATLow"), QStringLiteral("WEG"));
  Tonen();
  GroepenAan();
  // The VAT window browses the data module's table; the user's choice is
  // the row it stands on when the window closes.
  TMBTable& btw = *Dm().BTW_Table;
  btw.Open();
  // Puts the shared table on TL before the click. The button reads the row from this same table
  // object, so its position is the only way the choice is passed on.
  ASSERT_TRUE(btw.Locate(QStringLiteral("Naam"), {TDbValue(QStringLiteral("TL"))}));
  // Counted as a difference from this moment, so windows opened earlier do not matter.
  const int voor = static_cast<int>(scope->Forms().count(QStringLiteral("BTWPercentageDialoog2")));
  // The window is rejected and the tariff is taken all the same: the choice lies in the current
  // row and not in how the window was closed.
  scope->AnswerForm(QDialog::Rejected);  // the VAT window, closed on the row it stood on
  Control<QPushButton>("Button_API_Medoriq_VATLow")->click();
  EXPECT_EQ(scope->Forms().count(QStringLiteral("BTWPercentageDialoog2")), voor + 1) << "the VAT command ran";
  EXPECT_EQ(Control<QLineEdit>("Edit_API_Medoriq_VATLow")->text(), "Laag tarief");

  // A disabled command does not run and changes nothing.
  QAction* actie = admin.Central().Actie(QStringLiteral("Action_Bewerken_BTWTarieven"));
  ASSERT_NE(actie, nullptr);
  actie->setEnabled(false);
  // The table is moved to TH first. If the button took the current row without the command having
  // run, the field would show "Hoog tarief" instead of staying empty.
  ASSERT_TRUE(btw.Locate(QStringLiteral("Naam"), {TDbValue(QStringLiteral("TH"))}));
  Control<QPushButton>("Button_API_Medoriq_VATHeigh")->click();
  // Switched on again straight after the click, before any check, so the action is not left
  // disabled for what follows.
  actie->setEnabled(true);
  EXPECT_EQ(scope->Forms().count(QStringLiteral("BTWPercentageDialoog2")), voor + 1);
  EXPECT_EQ(Control<QLineEdit>("Edit_API_Medoriq_VATHeigh")->text(), "");
  Accepteren();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Medoriq_VATLow")).value_or("<none>"), "TL");
  // Accepts a missing row as well as an empty one; what matters is that no tariff name was
  // written.
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_Medoriq_VATHeigh")).value_or(""), "");
  Tonen();
  GroepenAan();
  EXPECT_EQ(Control<QLineEdit>("Edit_API_Medoriq_VATLow")->text(), "Laag tarief");
}

TEST_P(InstellingenApiImport, TheFTPProfileIsALookupThatKeepsAGoneProfileAndClearsToZero) {
  const int alfa = FtpProfiel(QStringLiteral("Alfa server"));
  const int beta = FtpProfiel(QStringLiteral("Beta server"));
  // No profile has number 987, so the combo box has nothing to select for it.
  Zetten(QStringLiteral("API_VarnestoSync_FTP"), QStringLiteral("987"));  // a profile that was removed
  Tonen();
  GroepenAan();
  auto* ftp = Control<TLookupCombo>("Combo_API_VarnestoSync_FTP");
  // The missing profile is not added as an item of its own. The box then stands at -1, and saving
  // must leave 987 in place instead of reading "no selection" as a cleared field.
  ASSERT_EQ(ftp->count(), 2);
  EXPECT_EQ(ftp->itemText(0), "Alfa server");
  EXPECT_EQ(ftp->itemData(1).toInt(), beta);
  EXPECT_EQ(ftp->currentIndex(), -1);
  Accepteren();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_VarnestoSync_FTP")).value_or("<none>"), "987") << "kept";

  Tonen();
  GroepenAan();
  ftp = Control<TLookupCombo>("Combo_API_VarnestoSync_FTP");
  // Selects by the number carried as item data, the value that is stored, and not by the
  // description.
  ftp->setCurrentIndex(ftp->findData(alfa));
  Accepteren();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_VarnestoSync_FTP")).value_or("<none>"), QString::number(alfa));

  Tonen();
  GroepenAan();
  ftp = Control<TLookupCombo>("Combo_API_VarnestoSync_FTP");
  EXPECT_EQ(ftp->currentText(), "Alfa server");
  // Clearing is a deliberate act and is stored as "0". That sets it apart from the -1 of a missing
  // profile above, where the old number was kept.
  Control<QPushButton>("Button_API_VarnestoSync_FTP_Wissen")->click();
  // Two other fields change in the same round, to show that clearing the profile does not stop the
  // rest from being saved.
  Control<QLineEdit>("Edit_API_VarnestoSync_APIURL")->setText(QStringLiteral("https://na.example.nl"));
  Control<QLineEdit>("Edit_API_MoravelDebNr")->setText(QStringLiteral("99"));
  Accepteren();
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_VarnestoSync_FTP")).value_or("<none>"), "0");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_VarnestoSync_APIURL")).value_or("<none>"), "https://na.example.nl");
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_MoravelDebNr")).value_or("<none>"), "99");
}

TEST_P(InstellingenApiImport, TheFTPButtonRunsTheProfilesCommandAndOffersNewProfiles) {
  Tonen();
  GroepenAan();
  auto* ftp = Control<TLookupCombo>("Combo_API_VarnestoSync_FTP");
  EXPECT_EQ(ftp->count(), 0);
  // A profile the window adds while it shows.
  int nieuw = 0;
  // Runs while the profile window is open and inserts a row there. The locals are captured by
  // reference, which works because the click below returns after the window has closed.
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    EXPECT_EQ(form.objectName(), "FTPProfielenDialoog");
    nieuw = FtpProfiel(QStringLiteral("Nieuw"));
  });
  Control<QPushButton>("Button_FTPProfielenBeheren")->click();
  EXPECT_EQ(scope->Forms().count("FTPProfielenDialoog"), 1);
  // The same combo box now has the profile without the settings window being opened again, so the
  // button refills it after the command.
  ASSERT_EQ(ftp->count(), 1);
  EXPECT_EQ(ftp->itemData(0).toInt(), nieuw);
}

// Pairs a secret's field with the key its row is stored under, so that every step below is done
// for both secrets.
struct rGeheim {
  const char* control;
  const char* sleutel;
};
const rGeheim kGeheimen[] = {
    {"Edit_EOrders_API_PSinFoodservice_Password", "EOrders_API_PSinFoodservice_Password"},
    {"Edit_API_Medoriq_Hash", "API_Medoriq_Hash"},
};

TEST_P(InstellingenApiImport, SecretsAreNeverShownAndOnlyTypingOrClearingChangesThem) {
  // Typed: stored protected.
  Tonen();
  GroepenAan();
  for (const rGeheim& g : kGeheimen) {
    // Goes through key presses and not setText, so the field is changed in the way a user would
    // change it.
    Typen(Control<TGeheimEdit>(QString::fromLatin1(g.control)), QStringLiteral("zeer-geheim-1"));
  }
  Accepteren();
  // Keeps the stored form of each secret, so the later round can show that the row was not
  // rewritten.
  QMap<QString, QString> beschermd;
  for (const rGeheim& g : kGeheimen) {
    const QString opgeslagen = Opgeslagen(QString::fromLatin1(g.sleutel)).value_or(QString());
    EXPECT_FALSE(opgeslagen.isEmpty()) << g.sleutel;
    EXPECT_FALSE(opgeslagen.contains(QLatin1String("zeer-geheim"))) << g.sleutel << " is stored in clear";
    beschermd.insert(QString::fromLatin1(g.sleutel), opgeslagen);
  }
  // Empties the settings cache so the two reads below have to start from the rows. They must
  // return the typed text, which shows that the stored form can be turned back.
  InstellingenCacheWissen();
  EXPECT_EQ(GetEOrders_API_PSinFoodservice_Password(), "zeer-geheim-1");
  EXPECT_EQ(InstellingNrOphalenTekst(tInstellingNr::API_Medoriq_Hash, QString(), QString()), "zeer-geheim-1");

  // Untouched: the field shows nothing and the rows stay as they were.
  Tonen();
  GroepenAan();
  for (const rGeheim& g : kGeheimen) {
    auto* veld = Control<TGeheimEdit>(QString::fromLatin1(g.control));
    EXPECT_EQ(veld->text(), "") << g.control;
    // The field is empty, yet it reports that a secret is set. This is how the user can tell a
    // hidden value from a missing one.
    EXPECT_TRUE(veld->Ingesteld()) << g.control;
  }
  // Another setting is changed, so this accept has something to save while both secrets stay
  // untouched. An empty field that nobody typed in must not be saved as an empty secret.
  Control<QLineEdit>("Edit_API_Medoriq_Host")->setText(QStringLiteral("ander"));
  Accepteren();
  for (const rGeheim& g : kGeheimen)
    EXPECT_EQ(Opgeslagen(QString::fromLatin1(g.sleutel)).value_or(QString()), beschermd.value(g.sleutel)) << g.sleutel;

  // Cleared: stored empty.
  Tonen();
  GroepenAan();
  for (const rGeheim& g : kGeheimen)
    Control<TGeheimEdit>(QString::fromLatin1(g.control))->WissenActie()->trigger();
  Accepteren();
  for (const rGeheim& g : kGeheimen)
    EXPECT_EQ(Opgeslagen(QString::fromLatin1(g.sleutel)).value_or("<none>"), "") << g.sleutel;
}

TEST_P(InstellingenApiImport, EnterInAListOrAMemoNeverAcceptsTheWindow) {
  Zetten(QStringLiteral("API_MoravelListAs"), QStringLiteral("90~180"));
  Tonen();
  GroepenAan();
  // Brings up the page with these groups first, since a widget that is not shown cannot take the
  // keyboard focus.
  dlg->NodeKiezen(1000);
  auto* lijst = Control<QListWidget>("List_API_MoravelListAs");
  auto* memo = MemoVeld(tSleutel::EOrders_API_PSinFoodservice_InfoFormat_FullEnd);
  lijst->setCurrentRow(0);
  // The list, the memo and a plain line edit are cast to QWidget because the loop needs one common
  // type. Each handles Enter in its own way, so each is tried.
  for (QWidget* veld : {static_cast<QWidget*>(lijst), static_cast<QWidget*>(memo),
                        static_cast<QWidget*>(Control<QLineEdit>("Edit_API_MoravelDelimiterAs"))}) {
    veld->setFocus();
    // The main key and the one on the numeric pad have different key codes in Qt, so both are
    // sent.
    for (const Qt::Key toets : {Qt::Key_Return, Qt::Key_Enter}) {
      QKeyEvent druk(QEvent::KeyPress, toets, Qt::NoModifier);
      QApplication::sendEvent(veld, &druk);
    }
    // Lets queued events run first, so that a close that was only posted would also be noticed by
    // the visibility check.
    QApplication::processEvents();
    EXPECT_TRUE(dlg->isVisible()) << veld->objectName().toStdString();
  }
  // The memo started empty and received two presses, Return and Enter, which gives two breaks.
  EXPECT_EQ(memo->toPlainText(), "\n\n") << "Enter breaks the line in a memo";
  // GroepenAan switched this group on in the window, so an accept would have left a row for it.
  EXPECT_FALSE(Opgeslagen(QStringLiteral("API_Moravel")).has_value()) << "nothing was accepted";
}

TEST_P(InstellingenApiImport, WithAShopChosenTheseSettingsStillGoUnderTheirBareKeys) {
  // The open content wizard with its shop 3 chosen, until the test ends.
  struct rWizard {
    // The constructor points the global at this dialog and the destructor takes it back, also when
    // an ASSERT leaves the test early. The destructor body runs before the member is destroyed, so
    // the global does not point to a dialog that is gone.
    QDialog venster;
    rWizard() {
      WizardCatalogusDialoog = &venster;
      WizardCatalogus_GekozenShopNummer = QStringLiteral("3");
      WizardCatalogus_GekozenShopNaam = QStringLiteral("Outlet");
    }
    ~rWizard() {
      WizardCatalogusDialoog = nullptr;
      WizardCatalogus_GekozenShopNummer.clear();
      WizardCatalogus_GekozenShopNaam.clear();
    }
  } wizard;
  Tonen();
  GroepenAan();
  // Confirms that the shop suffix is in force. Without it the checks for suffixed keys would pass
  // for the wrong reason.
  ASSERT_EQ(dlg->MultishopSuffix(), "3");
  dlg->NodeKiezen(1000);
  auto* deel = Control<QWidget>("PaginaDeel_1000");
  EXPECT_TRUE(deel->isVisible());
  Control<QGroupBox>("Group_API_Moravel")->setChecked(true);
  Control<QLineEdit>("Edit_API_MoravelDebNr")->setText(QStringLiteral("D-3"));
  Control<QLineEdit>("Edit_EOrders_API_PSinFoodservice_Username")->setText(QStringLiteral("winkel"));
  Typen(Control<TGeheimEdit>("Edit_API_Medoriq_Hash"), QStringLiteral("h-3"));
  // Index 1 is the default, so this click makes a real change. It starts from the Medoriq side, so
  // the mirrored route to the foodservice key is covered with a shop chosen as well.
  Control<TRadioGroup>("Radio_API_Medoriq_Position")->Button(0)->click();
  Accepteren();
  // The keys cover a group, a line edit in each of two groups, a secret and the mirrored position.
  // For each the bare key must exist and the key with "3" behind it, such as API_MoravelDebNr3,
  // must not.
  for (const char* sleutel : {"API_Moravel", "API_MoravelDebNr", "EOrders_API_PSinFoodservice_Username",
                              "API_Medoriq_Hash", "EOrders_API_PSinFoodservice_Position"}) {
    EXPECT_TRUE(Opgeslagen(QString::fromLatin1(sleutel)).has_value()) << sleutel;
    EXPECT_FALSE(Opgeslagen(QString::fromLatin1(sleutel) + QStringLiteral("3")).has_value()) << sleutel;
  }
  EXPECT_EQ(Opgeslagen(QStringLiteral("API_MoravelDebNr")).value_or("<none>"), "D-3");
  EXPECT_EQ(Opgeslagen(QStringLiteral("EOrders_API_PSinFoodservice_Position")).value_or("<none>"), "0");
}

// Runs every TEST_P above once per engine, with EngineName supplying the suffix of the test name.
// The plain TEST cases on lists and standard texts need no database and run once.
INSTANTIATE_TEST_SUITE_P(Engines, InstellingenApiImport, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
