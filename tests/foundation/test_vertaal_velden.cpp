// What the translation of a window reaches besides captions and hints: the
// language fields of data-bound controls and plain data grids, the column
// captions of the program's grids, a view's no-data text, its levels, its
// header menu, layout items, and the grid and chart texts of the start-up.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QVBoxLayout>

#include "foundation/U_brcxGrid.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_ChartTexts.h"
#include "platform/ui/U_DataControls.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_GridTexts.h"
#include "platform/ui/U_LayoutControl.h"
#include "trans_fixture.h"

using namespace brevanto;
using test::TTranslationTest;

namespace {

// An article table with a description per language.
struct TArtikelen {
  // Leaves the table open with one posted row. The order of the fields matters: Nummer is column
  // 0, N_Omschrijving 1, E_Omschrijving 2, N_Kleur 3 and Prijs 4, and the grid tests below check
  // these positions. N_Kleur has no E_ partner and Prijs has no language letter, so both serve as
  // fields that the translation must leave alone.
  TArtikelen() {
    tabel.AddAutoIncField("Nummer");
    for (const char* veld : {"N_Omschrijving", "E_Omschrijving", "N_Kleur", "Prijs"})
      tabel.AddField(QString::fromLatin1(veld), ftString, 40);
    tabel.Open();
    tabel.Append();
    tabel.FieldByName("N_Omschrijving").SetAsString("Fiets");
    tabel.FieldByName("E_Omschrijving").SetAsString("Bicycle");
    tabel.FieldByName("N_Kleur").SetAsString("Rood");
    tabel.FieldByName("Prijs").SetAsString("12");
    tabel.Post();
  }
  TMemTable tabel;
};

// The object name is part of the test's input, because the translation treats a name that begins
// with "_" differently. The parent widget owns the edit, so the tests never delete it.
QLineEdit* Veld(QWidget* ouder, const char* naam) {
  auto* edit = new QLineEdit(ouder);
  edit->setObjectName(QString::fromLatin1(naam));
  return edit;
}

class TVeldenTest : public TTranslationTest {
 protected:
  // Form() is not called here. A test can then still replace the word file or the language before
  // it asks for the form, as the Dutch and German tests below do.
  void SetUp() override {
    WriteWords({{"Omschrijving", "Description", nullptr},
                {"Artikelen", "Articles", nullptr},
                {"Geen artikelen", "No articles", nullptr},
                {"Naam", "Name", nullptr},
                {"Hint bij naam", "Name hint", nullptr},
                {"Gegevens", "Details", nullptr}});
    WriteMessages({});
    SetLanguage(QStringLiteral("E"));
  }
};

}  // namespace

// For interface language E the binding to N_Omschrijving moves to E_Omschrijving, since that field
// exists in the table. N_Kleur would become E_Kleur, which does not exist, and Prijs has no
// language letter to replace, so those two bindings keep their field.
TEST_F(TVeldenTest, ALanguageFieldOfABoundControlShowsTheInterfaceLanguagesField) {
  TArtikelen a;
  QDialog venster;
  auto* velden = new TDataControls(&a.tabel, &venster);
  QLineEdit* omschrijving = Veld(&venster, "edtOmschrijving");
  // Bound to the same field as the edit above. The leading underscore is the one difference
  // between them, so the different texts below can only come from the name.
  QLineEdit* vast = Veld(&venster, "_edtOmschrijving");
  QLineEdit* kleur = Veld(&venster, "edtKleur");
  QLineEdit* prijs = Veld(&venster, "edtPrijs");
  velden->Koppelen(omschrijving, "N_Omschrijving");
  velden->Koppelen(vast, "N_Omschrijving");
  velden->Koppelen(kleur, "N_Kleur");
  velden->Koppelen(prijs, "Prijs");
  Form()->ComponentVertalen(&venster);
  EXPECT_EQ(omschrijving->text(), QStringLiteral("Bicycle"));
  EXPECT_EQ(vast->text(), QStringLiteral("Fiets")) << "a control named with \"_\" keeps its field";
  EXPECT_EQ(kleur->text(), QStringLiteral("Rood")) << "E_Kleur does not exist: the control stays as it was";
  EXPECT_EQ(prijs->text(), QStringLiteral("12"));
  // The list follows the order of Koppelen, so index 0 is edtOmschrijving and index 2 is edtKleur.
  // Its size must stay 4: moving to another field replaces a binding and does not add a second one
  // beside it.
  const auto koppelingen = velden->Koppelingen();
  ASSERT_EQ(koppelingen.size(), 4);
  EXPECT_EQ(koppelingen.at(0).second, QStringLiteral("E_Omschrijving"));
  EXPECT_EQ(koppelingen.at(2).second, QStringLiteral("N_Kleur"));

  // Typing goes to the field now shown.
  omschrijving->setText(QString());
  // Qt does not emit textEdited for setText, so the clearing above does not count as typing. The
  // signal emitted below stands for the user's input and hands the text to the binding. No Edit()
  // call comes before Post(), so the input itself must have brought the row into edit state.
  omschrijving->insert(QStringLiteral("Bike"));
  emit omschrijving->textEdited(omschrijving->text());
  a.tabel.Post();
  EXPECT_EQ(a.tabel.FieldByName("E_Omschrijving").AsString(), QStringLiteral("Bike"));
  EXPECT_EQ(a.tabel.FieldByName("N_Omschrijving").AsString(), QStringLiteral("Fiets"));
}

// The counterpart of the test above: with language N the field N_Omschrijving is already the right
// one, although E_Omschrijving exists and is filled.
TEST_F(TVeldenTest, InDutchNothingIsReBound) {
  SetLanguage(QStringLiteral("N"));
  TArtikelen a;
  QDialog venster;
  auto* velden = new TDataControls(&a.tabel, &venster);
  QLineEdit* omschrijving = Veld(&venster, "edtOmschrijving");
  velden->Koppelen(omschrijving, "N_Omschrijving");
  Form()->ComponentVertalen(&venster);
  EXPECT_EQ(omschrijving->text(), QStringLiteral("Fiets"));
}

// Three views on one table separate the two conditions. Only a view with PlainDataGrid set and a
// name without a leading underscore gets the field of the interface language. View_Gewoon fails
// the first condition and _View_Eigen the second.
TEST_F(TVeldenTest, APlainDataGridShowsTheLanguageFieldAndTranslatesItsCaptions) {
  TArtikelen a;
  // The label is put on the Dutch field alone. The column that ends up on E_Omschrijving must
  // still read "Description", so its caption comes from the label it had before the change of
  // field, and E_Omschrijving needs no label of its own.
  a.tabel.FieldByName("N_Omschrijving").SetDisplayLabel("Omschrijving");
  QDialog venster;
  auto* gewoon = new TcxGridDBTableView("View_Gewoon", &venster);
  gewoon->SetDataSet(&a.tabel);
  auto* plat = new TcxGridDBTableView("View_Plat", &venster);
  plat->PlainDataGrid = true;
  plat->SetDataSet(&a.tabel);
  auto* eigen = new TcxGridDBTableView("_View_Eigen", &venster);
  eigen->PlainDataGrid = true;
  eigen->SetDataSet(&a.tabel);
  Form()->ComponentVertalen(&venster);
  const int kolom = plat->ColumnOfField("E_Omschrijving");
  // An ASSERT, because the two checks after it use this number as a model index. Position 1 is
  // where N_Omschrijving stood; E_Omschrijving itself is field 2 of the table.
  ASSERT_EQ(kolom, 1) << "the column keeps its place";
  EXPECT_EQ(plat->model()->index(0, kolom).data().toString(), QStringLiteral("Bicycle"));
  EXPECT_EQ(plat->model()->headerData(kolom, Qt::Horizontal).toString(), QStringLiteral("Description"));
  EXPECT_EQ(plat->ColumnOfField("N_Kleur"), 3) << "no field of the interface language: the column stays";
  EXPECT_EQ(gewoon->ColumnOfField("N_Omschrijving"), 1) << "a grid that is not plain keeps its fields";
  EXPECT_EQ(gewoon->ColumnCaption("N_Omschrijving"), QStringLiteral("Omschrijving"))
      << "its captions only through the grid column translation";
  EXPECT_EQ(eigen->ColumnOfField("N_Omschrijving"), 1);
  // Set again with its dataset, the view keeps what the translation did.
  plat->SetDataSet(&a.tabel);
  EXPECT_EQ(plat->ColumnOfField("E_Omschrijving"), 1);
  EXPECT_EQ(plat->ColumnCaption("E_Omschrijving"), QStringLiteral("Description"));
}

// Translation of a grid runs in two passes. ComponentVertalen does the no-data text and the level
// tabs, and GridColumnVertalen does the column captions. The captions are checked between the two
// calls to prove that the first pass leaves them alone.
TEST_F(TVeldenTest, TheGridsColumnCaptionsLevelsNoDataTextAndHeaderMenu) {
  TArtikelen a;
  a.tabel.FieldByName("N_Omschrijving").SetDisplayLabel("Omschrijving");
  // This text is not among the words SetUp writes, so its caption must come through the column
  // pass unchanged.
  a.tabel.FieldByName("Prijs").SetDisplayLabel("Onbekend woord");
  QDialog venster;
  venster.setObjectName("ArtikelVenster");
  auto* grid = new TbrcxGrid("Grid_Artikelen", &venster);
  TcxGridDBTableView* view = grid->AddView("View_Artikelen", &a.tabel, "Artikelen");
  // A second view on the same table, so that one call of GridColumnVertalen can be seen to reach
  // both views. "Naam" is the caption of its level, which appears as the second tab.
  grid->AddView("View_Tweede", &a.tabel, "Naam");
  view->SetNoDataText("Geen artikelen");
  (new QVBoxLayout(&venster))->addWidget(grid);
  TInternationaliseerForm* form = Form();
  form->ComponentVertalen(&venster);
  EXPECT_EQ(view->NoDataText(), QStringLiteral("No articles"));
  const QTabBar* levels = grid->findChild<QTabBar*>();
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->tabText(0), QStringLiteral("Articles"));
  EXPECT_EQ(levels->tabText(1), QStringLiteral("Name"));
  EXPECT_EQ(view->ColumnCaption("N_Omschrijving"), QStringLiteral("Omschrijving")) << "not by the window's walk";

  // The translated caption is kept per view and not written to the field. "Omschrijving" therefore
  // stays the label in the table, and stays available as the key for a later translation into
  // another language.
  form->GridColumnVertalen(&venster);
  EXPECT_EQ(view->ColumnCaption("N_Omschrijving"), QStringLiteral("Description"));
  EXPECT_EQ(view->model()->headerData(view->ColumnOfField("N_Omschrijving"), Qt::Horizontal).toString(),
            QStringLiteral("Description"));
  EXPECT_EQ(view->ColumnCaption("Prijs"), QStringLiteral("Onbekend woord")) << "without translation it stays";
  EXPECT_EQ(grid->Views().at(1)->ColumnCaption("N_Omschrijving"), QStringLiteral("Description"));
  EXPECT_EQ(a.tabel.FieldByName("N_Omschrijving").DisplayLabel(), QStringLiteral("Omschrijving"))
      << "the field's own label is shared by every grid on it";

  // The header menu speaks the interface language; its field chooser shows
  // the columns' captions.
  std::unique_ptr<QMenu> menu(grid->MakeHeaderMenu(view, 1));
  EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Search"));
  QMenu* kiezer = nullptr;
  // The chooser is recognised as the action that has a submenu. With more than one submenu the
  // last would win, so a second one added to the header menu would have to be told apart here.
  for (QAction* actie : menu->actions())
    if (actie->menu())
      kiezer = actie->menu();
  ASSERT_NE(kiezer, nullptr);
  QStringList kolommen;
  for (QAction* actie : kiezer->actions())
    kolommen << actie->text();
  EXPECT_TRUE(kolommen.contains(QStringLiteral("Description"))) << kolommen.join(", ").toStdString();
}

// One menu text gets a German word and the rest get none, so both outcomes show in a single menu:
// "Oplopend sorteren" becomes "Aufsteigend sortieren", while "Aflopend sorteren" stays Dutch.
TEST_F(TVeldenTest, TheHeaderMenuInAnotherLanguageComesFromTheWordFile) {
  TXmlNode root;
  TXmlNode item{QStringLiteral("item"), {}, {}};
  item.children << TXmlNode{QStringLiteral("N"), QStringLiteral("Oplopend sorteren"), {}}
                << TXmlNode{QStringLiteral("D"), QStringLiteral("Aufsteigend sortieren"), {}};
  root.children << item;
  // Overwrites the word file that SetUp wrote. This has to come before Form(), so that the
  // translation works from the German entry.
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/transgeneral.xml"), WriteWordFile(root));
  SetLanguage(QStringLiteral("D"));
  TArtikelen a;
  QDialog venster;
  auto* grid = new TbrcxGrid("Grid_Artikelen", &venster);
  TcxGridDBTableView* view = grid->AddView("View_Artikelen", &a.tabel);
  // Called for its effect, not its result. MakeHeaderMenu receives no form, so the translation has
  // to exist before the menu is built.
  Form();
  std::unique_ptr<QMenu> menu(grid->MakeHeaderMenu(view, 1));
  QStringList teksten;
  for (QAction* actie : menu->actions())
    if (!actie->isSeparator())
      teksten << actie->text();
  EXPECT_TRUE(teksten.contains(QStringLiteral("Aufsteigend sortieren"))) << teksten.join(", ").toStdString();
  EXPECT_TRUE(teksten.contains(QStringLiteral("Aflopend sorteren"))) << "without translation: Dutch";
}

// The lookup key is "Naam" without its colon. The colon is taken off for the search and put back
// afterwards, so "Naam:" gives "Name:". The hint is translated as well, through the tooltip of the
// caption label.
TEST_F(TVeldenTest, LayoutItemsCaptionsAndHints) {
  QDialog venster;
  auto* layout = new TdxLayoutControlBrevanto(&venster);
  TdxLayoutGroup* groep = layout->AddGroup("Gegevens");
  TdxLayoutItem* item = groep->AddItem("Naam:", new QLineEdit(&venster));
  item->CaptionLabel()->setToolTip("Hint bij naam");
  Form()->ComponentVertalen(&venster);
  EXPECT_EQ(groep->title(), QStringLiteral("Details"));
  EXPECT_EQ(item->Caption(), QStringLiteral("Name:"));
  EXPECT_EQ(item->CaptionLabel()->toolTip(), QStringLiteral("Name hint"));
}

TEST_F(TVeldenTest, TheStartUpPutsTheGridAndChartTextsInTheirLanguage) {
  TXmlNode root;
  // The N element holds an English text here, because the grid and chart texts are looked up by
  // their English wording. The entries carry no closing marks: "Sort by" must also serve "Sort
  // by:", and "Enter text to search" must also serve the prompt that ends in "...".
  for (const auto& [n, d] : {std::pair{"Sum", "Summe"}, std::pair{"Sort by", "Sortieren nach"},
                             std::pair{"Enter text to search", "Suchtext eingeben"}}) {
    TXmlNode item{QStringLiteral("item"), {}, {}};
    item.children << TXmlNode{QStringLiteral("N"), QString::fromUtf8(n), {}}
                  << TXmlNode{QStringLiteral("D"), QString::fromUtf8(d), {}};
    root.children << item;
  }
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/transgeneral.xml"), WriteWordFile(root));
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/languages8.xml"), QByteArray("<brevanto/>"));
  SetLanguage(QStringLiteral("D"));
  Form()->OpstartVertalen();
  EXPECT_EQ(GridText(gtSum), QStringLiteral("Summe"));
  EXPECT_EQ(GridText(gtSearchPrompt), QStringLiteral("Suchtext eingeben...")) << "marks kept";
  EXPECT_EQ(GridText(gtCount), QStringLiteral("Count")) << "no translation: the English text";
  EXPECT_EQ(ChartText(ctSortBy), QStringLiteral("Sortieren nach:"));
  EXPECT_EQ(ChartText(ctLegend), QStringLiteral("Legend"));
  // The texts are reached through free functions and not through the form, so they would outlive
  // this test. Both loops set them to a null string so that no German text reaches a later test.
  // The checks above are EXPECTs, so the loops also run after a failed one.
  for (int i = 0; i < gtGridTextCount; ++i)
    SetGridText(static_cast<tGridText>(i), QString());
  for (int i = 0; i < ctChartTextCount; ++i)
    SetChartText(static_cast<tChartText>(i), QString());
}

// Every text the grids and charts show of their own is a key of the shipped
// word file with its English text, and nothing is collected for them.
TEST_F(TVeldenTest, TheGridAndChartTextsAreInTheShippedWordFile) {
  test::WriteFile(GeefProgrammaTransMap() + QStringLiteral("/transgeneral.xml"),
                  test::ReadFile(test::SourcePath(QStringLiteral("trans/transgeneral.xml"))));
  // With both switches on, a missing key comes back with "~~~" in front and is collected. Without
  // them an unknown word comes back unchanged, which would equal the expected English text, and
  // the loops below could not notice a missing key.
  SetSwitches(QStringLiteral("TRUE"), QStringLiteral("TRUE"));
  TInternationaliseerForm* form = Form();
  for (int i = 0; i < gtGridTextCount; ++i)
    EXPECT_EQ(form->WoordSnelVertalen(GridTextEnglish(static_cast<tGridText>(i))),
              GridTextEnglish(static_cast<tGridText>(i)));
  for (int i = 0; i < ctChartTextCount; ++i)
    EXPECT_EQ(form->WoordSnelVertalen(ChartTextEnglish(static_cast<tChartText>(i))),
              ChartTextEnglish(static_cast<tChartText>(i)));
  EXPECT_EQ(VerzameldeWoorden(), QStringList());
}
