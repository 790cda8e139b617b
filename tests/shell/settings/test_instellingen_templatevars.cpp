// The template-variables page of the settings window: the template's CSS
// variables read from a theme the test writes, the shop's own values merged,
// edited in the grouped grid, carried in ".brtpldef_cssvars" files, and
// stored on accept only when the page read the template at that show.
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "publication/U_ThemeMap.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/settings/U_InstellingenTemplateVars.h"
#include "shell/shell_test_helpers.h"
#include "shopconfig/U_WinkelVensters.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// The two answers RemovingAllOwnValuesAsksFirst queues with AnswerButton: after kNee the own
// values are still there, after kJa they are gone.
constexpr int kJa = 100;
constexpr int kNee = 101;

// Gives five variables in three groups (none, "Kleuren", "Lijnen"), so the grid tests count 5 + 3
// = 8 rows when the groups are open. A change here changes those counts and the expected list in
// the first codec test.
const char* const kCss =
    ":root {\n"
    "  --br-vooraf: 0;\n"
    "  /** Kleuren */\n"
    "  --br-main-color: #ff0000; --br-text-color: #333333;\n"
    "  /* Lijnen */ --br-border: 1px solid; --BR-Hoek: 4px;\n"
    "  --br-zonder-waarde\n"
    "  --andere: 1;\n"
    "}\n";

// The framework the program carries, as its version file says; the cache
// is emptied so the next question reads it.
void FrameworkVersie(const QString& versie) {
  test::WriteFile(GeefMapScriptsCoreBundle() + QStringLiteral("/BrevantoCoreBundle.php"),
                  ("function getVersion()\n{\n    return '" + versie + "';\n}\n").toUtf8());
  // Comes after the write: a test that puts 10.1.9 over the 10.3.0 of SetUp would otherwise still
  // be judged by the version read earlier.
  FrameworkVersieCacheWissen();
}

// A shop's theme: its template.yml (when given) and variables.css (when
// given).
void Theme(const QString& shop, const QByteArray& yml, const QByteArray& css) {
  // The test is on null, not on empty: QByteArray() or {} writes no file, while "" writes an empty
  // one. The tests need both, because an empty variables.css counts as present. A null also leaves
  // a file from an earlier call where it is.
  if (!yml.isNull())
    test::WriteFile(TemplateYmlBestand(shop, true), yml);
  if (!css.isNull())
    test::WriteFile(TemplateVariablesCssBestand(shop, true), css);
}

// A file that cannot be opened gives empty bytes, so a failed export shows up as a difference in
// the comparison.
QByteArray Lezen(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --- the rules without the window ------------------------------------------------------

TEST(TemplateVarsCodecs, TheVariablesFileIsBrokenIntoDeclarationsAndGroups) {
  // The fields are group, name, default and own value. The own value stays empty here, since the
  // CSS holds just the template's side; EigenWaardenToepassen fills it in later.
  const QList<rTemplateVariabele> verwacht{
      {"", "--br-vooraf", "0", ""},
      {"Kleuren", "--br-main-color", "#ff0000", ""},
      {"Kleuren", "--br-text-color", "#333333", ""},
      {"Lijnen", "--br-border", "1px solid", ""},
      {"Lijnen", "--BR-Hoek", "4px", ""},
  };
  // "--br-zonder-waarde" is judged by its own line: the ':' of "--andere: 1" on the next line does
  // not turn the two into one declaration.
  EXPECT_EQ(TemplateVariabelenLezen(QString::fromUtf8(kCss)), verwacht)
      << "a variable before any group has none; two on a line give two rows; upper case counts; a "
         "declaration without ':' and other properties are passed over";

  // The edges of one declaration: the last ';' may be missing ("--br-b:2"), the name ends at the
  // first ':' so "url(a:b)" stays whole, and an empty value still gives a row. For cases with 0
  // rows the last two fields are not looked at.
  const struct {
    const char* css;
    int rijen;
    const char* eerste;
    const char* waarde;
  } gevallen[] = {
      {"", 0, "", ""},
      {"body{color:red}", 0, "", ""},
      {"--br-a:1;--br-b:2", 2, "--br-a", "1"},
      {"--br-url: url(a:b);", 1, "--br-url", "url(a:b)"},
      {"  --br-leeg:;", 1, "--br-leeg", ""},
      {"--br-x", 0, "", ""},
      {"/* a */ /** b */ --br-c: 3", 1, "--br-c", "3"},
  };
  for (const auto& g : gevallen) {
    const QList<rTemplateVariabele> rijen = TemplateVariabelenLezen(QString::fromUtf8(g.css));
    // An ASSERT, because first() below may not be called on an empty list.
    ASSERT_EQ(rijen.size(), g.rijen) << g.css;
    if (g.rijen > 0) {
      EXPECT_EQ(rijen.first().var, QString::fromUtf8(g.eerste)) << g.css;
      EXPECT_EQ(rijen.first().standaard, QString::fromUtf8(g.waarde)) << g.css;
    }
  }
  // With two comments before a declaration the nearest one names the group: "b", not "a".
  EXPECT_EQ(TemplateVariabelenLezen("/* a */ /** b */ --br-c: 3").first().groep, QStringLiteral("b"));
}

TEST(TemplateVarsCodecs, OwnValuesGoToTheirVariablesOnly) {
  QList<rTemplateVariabele> lijst{{"", "--br-a", "1", ""}, {"", "--br-b", "2", "oud"}, {"", "--br-c", "3", ""}};
  // Of the three values given, one finds its variable, hence the result 1: "--br-weg" is not in
  // the list and "--BR-A" differs from "--br-a" in case. "oud" is replaced by "nieuw".
  EXPECT_EQ(EigenWaardenToepassen(lijst, {{"--br-b", "nieuw"}, {"--br-weg", "x"}, {"--BR-A", "hoofd"}}), 1);
  EXPECT_EQ(lijst[0].eigen, QString()) << "names match as written";
  EXPECT_EQ(lijst[1].eigen, QStringLiteral("nieuw"));
  EXPECT_EQ(lijst[2].eigen, QString());

  // A second row for a name that already has a value. EigenWaardenVan keeps the first, "nieuw",
  // and drops "tweede"; the rows of "--br-a" and "--br-c" are left out because their own value is
  // empty.
  lijst.append({"x", "--br-b", "9", "tweede"});
  EXPECT_EQ(EigenWaardenVan(lijst), (TEigenWaarden{{"--br-b", "nieuw"}})) << "only non-empty values, a name once";
}

TEST(TemplateVarsCodecs, AColourIsAppendedAsLowerCaseHexAfterABlank) {
  // The blank comes only between an existing value and the colour, so an empty value gives
  // "#ff0000" without a leading blank. Each channel takes two digits: 0x0C becomes "0c". A colour
  // already there is kept, not replaced.
  const struct {
    const char* eigen;
    QColor kleur;
    const char* uit;
  } gevallen[] = {
      {"", QColor(255, 0, 0), "#ff0000"},
      {"1px solid", QColor(0x12, 0xAB, 0x0C), "1px solid #12ab0c"},
      {"#000000", QColor(0xFF, 0xFF, 0xFF), "#000000 #ffffff"},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(KleurToevoegen(QString::fromUtf8(g.eigen), g.kleur), QString::fromUtf8(g.uit)) << g.eigen;
}

TEST(TemplateVarsCodecs, ImportLinesAreSplitAtTheFirstEqualsSignInTheirEncoding) {
  // UTF-8 is recognised with or without the mark. In the third case 0xE9 followed by a line end is
  // not valid UTF-8, so the bytes are read as Windows-1252, where 0x80 is the euro sign. A line
  // without '=' and a blank line are passed over, but an empty name or an empty value is kept,
  // also on a last line without a line end.
  const struct {
    QByteArray bytes;
    TEigenWaarden uit;
  } gevallen[] = {
      {"\xEF\xBB\xBF--br-a=caf\xC3\xA9\r\n--br-b=x=y\r\n", {{"--br-a", "café"}, {"--br-b", "x=y"}}},
      {"--br-a=caf\xC3\xA9\n", {{"--br-a", "café"}}},
      {"--br-a=caf\xE9\r\n--br-b=\x80\r\n", {{"--br-a", "café"}, {"--br-b", "€"}}},
      {"zonder gelijkteken\r\n\r\n=leeg\r\n--br-c=", {{"", "leeg"}, {"--br-c", ""}}},
      {"", {}},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(CssVarsBestandLezen(g.bytes), g.uit) << g.bytes.toStdString();
}

// The page's grid edits rows of opened groups, which a grid does only when
// the window asks for it; the grouped field is never edited.
TEST(TemplateVarsGrid, RowsOfOpenedGroupsAreEditedOnlyWhenTheWindowAsks) {
  TMemTable lijst;
  lijst.AddField("group", ftString, 50);
  lijst.AddField("var", ftString, 255);
  lijst.AddField("ownvalue", ftString, 255);
  // The index puts the rows of a group in name order: "--br-y" is added before "--br-w" but shows
  // after it.
  lijst.SetIndexFieldNames("var");
  lijst.Open();
  // The first pair fixes the element type for the braced ones after it. The groups are mixed on
  // purpose, so that the grouping has to bring the two "b" rows together.
  for (const auto& [g, v] : {std::pair{"b", "--br-y"}, {"a", "--br-x"}, {"b", "--br-w"}}) {
    lijst.Append();
    lijst.FieldByName("group").SetAsString(g);
    lijst.FieldByName("var").SetAsString(v);
    lijst.Post();
  }
  TcxGridDBTableView view("View");
  // Editing alone is not enough once the view is grouped; the checks before EditWhileGrouped is
  // set show that.
  view.Editing = true;
  view.SetDataSet(&lijst);
  ASSERT_TRUE(view.GroupBy("group"));
  // The lower group is opened first, because opening row 0 would move "b" away from row 1.
  // Afterwards the rows are 0 "a", 1 --br-x, 2 "b", 3 --br-w, 4 --br-y.
  view.SetExpanded(1, true);
  view.SetExpanded(0, true);
  QAbstractItemModel* m = view.model();
  ASSERT_EQ(m->rowCount(), 5);
  const int eigen = view.ColumnOfField("ownvalue");
  const QModelIndex w = m->index(3, eigen);  // group "b": --br-w, --br-y
  EXPECT_EQ(m->index(3, view.ColumnOfField("var")).data().toString(), QStringLiteral("--br-w"));
  EXPECT_FALSE(m->flags(w) & Qt::ItemIsEditable) << "not asked";
  // The model itself must refuse as well: setData can be called without looking at the flags
  // first.
  EXPECT_FALSE(m->setData(w, "x", Qt::EditRole));

  view.EditWhileGrouped = true;
  EXPECT_TRUE(m->flags(w) & Qt::ItemIsEditable);
  EXPECT_FALSE(m->flags(m->index(2, eigen)) & Qt::ItemIsEditable) << "a group row";
  EXPECT_FALSE(m->flags(m->index(3, view.ColumnOfField("group"))) & Qt::ItemIsEditable) << "the grouped field";
  ASSERT_TRUE(m->setData(w, "rood", Qt::EditRole));
  // No record may stay in edit state after a cell is set, so code that reads the table next finds
  // the new value.
  EXPECT_EQ(lijst.State(), dsBrowse) << "posted at once";
  EXPECT_EQ(m->index(3, eigen).data().toString(), QStringLiteral("rood"));
  EXPECT_EQ(m->index(4, eigen).data().toString(), QString());
  // Looks in the table itself, past the view, to show that the value landed in the record of
  // "--br-w" and not in whichever record happened to be current.
  ASSERT_TRUE(lijst.Locate("var", {TDbValue(QStringLiteral("--br-w"))}));
  EXPECT_EQ(lijst.FieldByName("ownvalue").AsString(), QStringLiteral("rood"));
  // Runs what the view has queued after the edit. The same cell is checked before and after it, so
  // neither the direct change nor the reading again may lose the value or close a group.
  QCoreApplication::processEvents();  // the groups are read again
  EXPECT_EQ(m->rowCount(), 5) << "the groups stay open";
  EXPECT_EQ(m->index(3, eigen).data().toString(), QStringLiteral("rood"));
}

// For tests that need an administration's folder but no settings window and no choice of database
// engine.
class TemplateVarsBestanden : public test::TVensterAdministratie {};

TEST_F(TemplateVarsBestanden, AnExportIsUtf8WithAMarkAndCrLfLines) {
  const QString pad = admin.Folder() + "/uit.brtpldef_cssvars";
  CssVarsBestandSchrijven(pad, {{"--br-a", "café"}, {"--br-b", "1px solid #ff0000"}});
  // Compared byte for byte: the mark stands once at the start, é takes two bytes, and the last
  // line ends in CR LF too.
  EXPECT_EQ(Lezen(pad), QByteArray("\xEF\xBB\xBF--br-a=caf\xC3\xA9\r\n--br-b=1px solid #ff0000\r\n"));
  // Reading back must strip the mark, or the first name would no longer equal "--br-a".
  EXPECT_EQ(CssVarsBestandLezen(Lezen(pad)), (TEigenWaarden{{"--br-a", "café"}, {"--br-b", "1px solid #ff0000"}}));
}

TEST_F(TemplateVarsBestanden, TheThemeFoldersOfTheBaseAndOfAMultishop) {
  // An empty shop number means the base, directly under "theme"; a number goes under
  // "multishop/theme" with its own folder. The second argument says whether the folders are made.
  const QString a = AdminFolderExpanded();
  EXPECT_EQ(ThemeParentMap(QString(), false), a + "/theme/parent");
  EXPECT_EQ(ThemeChildMap(QStringLiteral("4"), false), a + "/multishop/theme/4/child");
  EXPECT_EQ(ThemeAssetsMap(QStringLiteral("4"), false), a + "/multishop/theme/4/parent/assets");
  EXPECT_EQ(ThemeTemplateMap(QString(), false), a + "/theme/parent/template");
  EXPECT_EQ(TemplateVariablesCssBestand(QString(), false), a + "/theme/parent/assets/variables.css");
  EXPECT_EQ(TemplateYmlBestand(QStringLiteral("4"), false), a + "/multishop/theme/4/parent/template/template.yml");
  EXPECT_FALSE(QFileInfo::exists(a + "/multishop/theme/4")) << "not made unless asked";
  // Called for its side effect; the path it returns was checked above with false.
  TemplateVariablesCssBestand(QStringLiteral("4"), true);
  EXPECT_TRUE(QFileInfo(a + "/multishop/theme/4/parent/assets").isDir());
  EXPECT_FALSE(QFileInfo::exists(a + "/multishop/theme/4/parent/assets/variables.css")) << "the folder, not the file";
}

TEST_F(TemplateVarsBestanden, TemplateYmlValuesAndTheirDefaults) {
  // Before a template.yml exists each of the five keys gives its default. These same defaults come
  // back below for a key line without ':' and for a shop that has no theme.
  for (int i = 0; i <= 4; ++i)
    EXPECT_EQ(TemplateYmlWaarde(QString(), i), QStringList({"0", "", "0", "false", ""})[i]) << "no file: " << i;
  // Mixes the forms the reader must cope with: CR LF line ends, a tab after the colon, blanks
  // inside a value and a key without a value. The null CSS writes no variables.css.
  Theme(QString(),
        "tpl_name: Mijn  Thema\r\n"
        "tpl_version: 1. 2\r\n"
        "css_vars:\ttrue\r\n"
        "tarvelle_version\r\n",
        {});
  EXPECT_EQ(TemplateYmlWaarde(QString(), tysNaam), QStringLiteral("MijnThema"));
  EXPECT_EQ(TemplateYmlWaarde(QString(), tysVersie), QStringLiteral("1.2")) << "inner blanks go too";
  EXPECT_EQ(TemplateYmlWaarde(QString(), tysCssVars), QStringLiteral("true"));
  EXPECT_EQ(TemplateYmlWaarde(QString(), tysFrameworkVersie), QStringLiteral("0")) << "a key line without ':'";
  // A number outside the known keys gives an empty string rather than a default.
  EXPECT_EQ(TemplateYmlWaarde(QString(), 9), QString());
  EXPECT_EQ(TemplateYmlWaarde(QStringLiteral("2"), tysCssVars), QStringLiteral("false")) << "another shop's theme";
}

TEST_F(TemplateVarsBestanden, ATemplateHasVariablesOnlyWithANewFrameworkItsSwitchAndItsFile) {
  // Starts from a row that passes and then breaks one condition at a time. 10.2.0 is new enough
  // and 10.1.5 is not; a missing css_vars counts as false; TRUE in capitals counts as true. The
  // last two rows differ in the file: "" is an empty variables.css, which is enough, and
  // QByteArray() is none at all.
  const struct {
    const char* framework;
    QByteArray yml;
    QByteArray css;
    bool heeft;
  } gevallen[] = {
      {"10.2.0", "css_vars: true\n", kCss, true},   {"10.1.5", "css_vars: true\n", kCss, false},
      {"10.2.0", "css_vars: false\n", kCss, false}, {"10.2.0", "tpl_name: x\n", kCss, false},
      {"10.2.0", "css_vars: TRUE\n", "", true},     {"10.2.0", "css_vars: true\n", QByteArray(), false},
  };
  for (const auto& g : gevallen) {
    // Needed because Theme skips a null file: without clearing the folder the last case would find
    // the variables.css written by the case before it.
    QDir(ThemeMap(QStringLiteral("7"), false)).removeRecursively();
    FrameworkVersie(QString::fromLatin1(g.framework));
    Theme(QStringLiteral("7"), g.yml, g.css);
    EXPECT_EQ(TemplateHeeftCSSVariabelen(QStringLiteral("7")), g.heeft) << g.framework << " " << g.yml.toStdString();
  }
  EXPECT_FALSE(TemplateHeeftCSSVariabelen(QString())) << "the base shop has no theme";
}

// --- the page in the window --------------------------------------------------------------

class InstellingenTemplateVars : public test::TVensterAdministratieOpEngine {
 protected:
  void SetUp() override {
    test::TVensterAdministratieOpEngine::SetUp();
    // New enough for variables, so a test has to write an older version itself when it wants them
    // refused.
    FrameworkVersie(QStringLiteral("10.3.0"));
  }
  void TearDown() override {
    // The window goes first, while the administration it was built on still stands. The wizard
    // globals are cleared next, since they outlive the fixture: the pointer would otherwise point
    // at a destroyed member in the next test, and the shop number would choose the wrong shop
    // there.
    dlg.reset();
    WizardCatalogusDialoog = nullptr;
    WizardCatalogus_GekozenShopNummer.clear();
    WizardCatalogus_GekozenShopNaam.clear();
    test::TVensterAdministratieOpEngine::TearDown();
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // Writes straight to the table, so it has to be called before the page is chosen in Tonen. An
  // empty shop stores for the base administration.
  void Opslaan(const QString& shop, const QString& var, const QString& waarde) {
    Db().Execute("INSERT INTO templatevars (multishop, var, ownvalue) VALUES (?, ?, ?)", {shop, var, waarde});
  }
  // The stored own values of a shop, read past the page.
  QStringList Opgeslagen(const QString& shop) {
    QStringList uit;
    // Sorted on the name so that the lists can be compared as a whole, whatever order the rows
    // were stored in.
    for (const TDbRow& r :
         Db().Execute("SELECT var, ownvalue FROM templatevars WHERE multishop = ? ORDER BY var", {shop}).rows)
      uit << r[0].ToText() + "=" + r[1].ToText();
    return uit;
  }
  // The window shown for a shop (the open content wizard's choice), on the
  // page when asked.
  void Tonen(const QString& shop, bool pagina = true) {
    // The globals are set before the window is built and shown. With an empty shop they are left
    // as they are, so a test that showed a shop first cannot go to the base by calling Tonen("").
    if (!shop.isEmpty()) {
      WizardCatalogusDialoog = &wizard;
      WizardCatalogus_GekozenShopNummer = shop;
      WizardCatalogus_GekozenShopNaam = "Shop " + shop;
    }
    // On a second call the new window is built before the assignment destroys the old one, which
    // is why the tests call reject() on the old one first.
    dlg = std::make_unique<TInstellingenDialoog>();
    dlg->FormShow();
    // Choosing the node is what makes the page read the template; with pagina false
    // TemplateVarsLoaded stays false.
    if (pagina)
      dlg->NodeKiezen(904);
  }
  // Looked up at each call rather than kept, because Tonen replaces the window and the view with
  // it.
  TcxGridDBTableView* View() { return test::VensterControl<TcxGridDBTableView>(*dlg, "View_TemplateVars"); }
  // The view row of a variable (-1 when it does not show).
  int Rij(const QString& var) {
    // Group rows are skipped, as they carry no variable. Row numbers shift when a group opens or
    // closes, so a result holds only until the next such change.
    TcxGridDBTableView* v = View();
    const int c = v->ColumnOfField("var");
    for (int r = 0; r < v->model()->rowCount(); ++r)
      if (!v->IsGroupRow(r) && v->model()->index(r, c).data().toString() == var)
        return r;
    return -1;
  }
  QString Cel(const QString& var, const QString& veld) {
    const int r = Rij(var);
    return r < 0 ? QStringLiteral("<none>") : View()->model()->index(r, View()->ColumnOfField(veld)).data().toString();
  }
  // Sets the cell through the model without opening an editor. The flags are asked first, so a
  // true result says both that the cell may be edited and that the value was taken.
  bool Zetten(const QString& var, const QString& waarde) {
    TcxGridDBTableView* v = View();
    const QModelIndex i = v->model()->index(Rij(var), v->ColumnOfField("ownvalue"));
    return (v->model()->flags(i) & Qt::ItemIsEditable) && v->model()->setData(i, waarde, Qt::EditRole);
  }
  void Klik(const char* knop) { test::VensterControl<QPushButton>(*dlg, QString::fromLatin1(knop))->click(); }

  // Never shown: the global points at it as the open wizard. Declared before dlg, so that it would
  // also be destroyed after it.
  QDialog wizard;
  std::unique_ptr<TInstellingenDialoog> dlg;
};

TEST_P(InstellingenTemplateVars, TheTemplatesVariablesShowGroupedWithTheShopsOwnValuesAndAreStoredOnAccept) {
  // The stored rows cover three fates: "--br-border" is declared by the template, "--br-verdwenen"
  // is not, and "--br-main-color" belongs to the base and must not show up for shop 3.
  Theme("3", "css_vars: true\n", kCss);
  Opslaan("3", "--br-border", "2px dashed");
  Opslaan("3", "--br-verdwenen", "weg");
  Opslaan("", "--br-main-color", "#000000");
  Tonen("3");
  EXPECT_TRUE(dlg->TemplateVarsLoaded);
  EXPECT_FALSE(test::VensterControl<QLabel>(*dlg, "Label_TemplateVars_Geen")->isVisibleTo(dlg.get()));
  TcxGridDBTableView* v = View();
  EXPECT_EQ(v->GroupField(), QStringLiteral("group"));
  EXPECT_FALSE(v->ColumnVisible("group"));
  // Three groups (none, "Kleuren", "Lijnen"), all open.
  int groepen = 0;
  for (int r = 0; r < v->model()->rowCount(); ++r)
    if (v->IsGroupRow(r)) {
      ++groepen;
      EXPECT_TRUE(v->IsExpanded(r)) << r;
    }
  EXPECT_EQ(groepen, 3);
  // Three group rows and five variables.
  EXPECT_EQ(v->model()->rowCount(), 8);
  ASSERT_TRUE(v->currentIndex().isValid());
  EXPECT_FALSE(v->IsGroupRow(v->currentIndex().row())) << "the first row is focused";
  EXPECT_EQ(Cel("--br-border", "stdvalue"), QStringLiteral("1px solid"));
  EXPECT_EQ(Cel("--br-border", "ownvalue"), QStringLiteral("2px dashed"));
  EXPECT_EQ(Cel("--br-main-color", "ownvalue"), QString()) << "the base administration's values are its own";
  // Within a group, sorted on the name.
  EXPECT_LT(Rij("--br-main-color"), Rij("--br-text-color"));
  // The order is by character code: 'B' comes before 'b', so "--BR-Hoek" leads. Without regard to
  // case "--br-border" would come first.
  EXPECT_LT(Rij("--BR-Hoek"), Rij("--br-border"));

  // Only the own value is edited.
  const int r = Rij("--br-text-color");
  for (const char* veld : {"var", "stdvalue"})
    EXPECT_FALSE(v->model()->flags(v->model()->index(r, v->ColumnOfField(veld))) & Qt::ItemIsEditable) << veld;
  ASSERT_TRUE(Zetten("--br-text-color", "#101010"));
  // Emptying the cell is how one own value is removed; on accept no row is written for it.
  ASSERT_TRUE(Zetten("--br-border", ""));
  EXPECT_EQ(Cel("--br-text-color", "ownvalue"), QStringLiteral("#101010"));

  ASSERT_TRUE(dlg->InstellingenToepassen());
  // Two rows were stored for shop 3 and one comes back: "--br-border" was emptied,
  // "--br-verdwenen" was not in the list, and "--br-text-color" is new.
  EXPECT_EQ(Opgeslagen("3"), QStringList({"--br-text-color=#101010"}))
      << "the shop's rows replaced; an emptied value and a variable the template lost are gone";
  EXPECT_EQ(Opgeslagen(""), QStringList({"--br-main-color=#000000"})) << "another shop's rows stay";

  // The next show reads them back.
  dlg->reject();
  Tonen("3");
  EXPECT_EQ(Cel("--br-text-color", "ownvalue"), QStringLiteral("#101010"));
}

TEST_P(InstellingenTemplateVars, AcceptingWithoutThePageOrWithoutVariablesLeavesTheStoredValues) {
  Theme("", "css_vars: true\n", kCss);
  Opslaan("", "--br-border", "3px");
  // First of three ways in which the page has read nothing. In each of them accepting must keep
  // the stored "3px"; writing an unread, empty list would delete it.
  Tonen("", /*pagina=*/false);
  EXPECT_FALSE(dlg->TemplateVarsLoaded);
  ASSERT_TRUE(dlg->InstellingenToepassen());
  EXPECT_EQ(Opgeslagen(""), QStringList({"--br-border=3px"}));
  dlg->reject();

  // A template that does not take variables shows the notice.
  Theme("", "css_vars: false\n", kCss);
  Tonen("");
  EXPECT_FALSE(dlg->TemplateVarsLoaded);
  auto* notice = test::VensterControl<QLabel>(*dlg, "Label_TemplateVars_Geen");
  EXPECT_TRUE(notice->isVisibleTo(dlg.get()));
  EXPECT_EQ(notice->text(),
            QStringLiteral("De template die u momenteel in gebruik heeft ondersteunt geen variabelen."));
  EXPECT_FALSE(test::VensterControl<QWidget>(*dlg, "Panel_TemplateVars")->isVisibleTo(dlg.get()));
  ASSERT_TRUE(dlg->InstellingenToepassen());
  EXPECT_EQ(Opgeslagen(""), QStringList({"--br-border=3px"}));
  dlg->reject();

  // An old framework: no variables either, though the template has them.
  Theme("", "css_vars: true\n", kCss);
  // The theme has just been made valid again, so the framework version is the one thing that can
  // refuse here.
  FrameworkVersie(QStringLiteral("10.1.9"));
  Tonen("");
  EXPECT_FALSE(dlg->TemplateVarsLoaded);
  EXPECT_TRUE(test::VensterControl<QLabel>(*dlg, "Label_TemplateVars_Geen")->isVisibleTo(dlg.get()));
  ASSERT_TRUE(dlg->InstellingenToepassen());
  EXPECT_EQ(Opgeslagen(""), QStringList({"--br-border=3px"}));
}

TEST_P(InstellingenTemplateVars, AnEmptyVariablesFileShowsAnEmptyListAndClearsTheShopsValues) {
  // The "" writes an empty file, so the template does take variables and declares none. That
  // counts as read, unlike the cases of the test before, and the empty list therefore replaces the
  // stored rows.
  Theme("", "css_vars: true\n", "");
  Opslaan("", "--br-border", "3px");
  Tonen("");
  EXPECT_TRUE(dlg->TemplateVarsLoaded);
  EXPECT_EQ(View()->model()->rowCount(), 0);
  ASSERT_TRUE(dlg->InstellingenToepassen());
  EXPECT_EQ(Opgeslagen(""), QStringList()) << "a value for a variable the template no longer declares is dropped";
}

// Runs on both engines because these tests check the replacing of stored rows per shop.
INSTANTIATE_TEST_SUITE_P(Engines, InstellingenTemplateVars, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

// A suite name of its own, so that the button tests can be instantiated for SQLite alone; the
// fixture is the same.
class InstellingenTemplateVarsKnoppen : public InstellingenTemplateVars {};

TEST_P(InstellingenTemplateVarsKnoppen, AColourIsAddedInTheOwnValueCell) {
  Theme("", "css_vars: true\n", kCss);
  Opslaan("", "--br-border", "1px solid");
  Tonen("");
  dlg->show();
  TcxGridDBTableView* v = View();
  const QModelIndex i = v->model()->index(Rij("--br-border"), v->ColumnOfField("ownvalue"));
  v->setCurrentIndex(i);
  v->edit(i);
  // The editor exists only after edit(i), and the colour button is an action inside it; both are
  // found by object name.
  auto* edit = v->findChild<QLineEdit*>("Edit_EigenWaarde");
  ASSERT_NE(edit, nullptr);
  auto* knop = edit->findChild<QAction*>("Button_KleurToevoegen");
  ASSERT_NE(knop, nullptr);
  // The answer is set before the trigger, because the colour dialog is asked for during the
  // trigger.
  scope->CancelColorDialog();
  knop->trigger();
  EXPECT_EQ(edit->text(), QStringLiteral("1px solid")) << "cancelled: unchanged";
  scope->AnswerColorDialog(QColor(0xAB, 0x01, 0xFF));
  knop->trigger();
  // The editor's text is extended, not the cell: 0xAB, 0x01, 0xFF become "ab01ff" behind the value
  // already there.
  EXPECT_EQ(edit->text(), QStringLiteral("1px solid #ab01ff"));
  // The cancelled dialog counts as well.
  ASSERT_EQ(scope->ColorDialogs().size(), 2);
  EXPECT_EQ(scope->ColorDialogs().first().title, QStringLiteral("Voeg een kleur toe"));
  // Stands in for the user leaving the cell. Commit comes before close, since the text is still
  // only in the editor and closing gives it up.
  emit v->itemDelegateForColumn(i.column())->commitData(edit);
  emit v->itemDelegateForColumn(i.column())->closeEditor(edit);
  EXPECT_EQ(Cel("--br-border", "ownvalue"), QStringLiteral("1px solid #ab01ff"));
  ASSERT_TRUE(dlg->InstellingenToepassen());
  EXPECT_EQ(Opgeslagen(""), QStringList({"--br-border=1px solid #ab01ff"}));
}

TEST_P(InstellingenTemplateVarsKnoppen, RemovingAllOwnValuesAsksFirst) {
  Theme("", "css_vars: true\n", kCss);
  Opslaan("", "--br-border", "3px");
  Opslaan("", "--br-vooraf", "1");
  Tonen("");
  // Refusing comes first, so the values are still there for the second click to remove.
  scope->AnswerButton(kNee);
  Klik("Button_TemplateVars_Verwijderen");
  EXPECT_TRUE(scope->Shown(31109));
  EXPECT_EQ(Cel("--br-border", "ownvalue"), QStringLiteral("3px"));
  scope->AnswerButton(kJa);
  Klik("Button_TemplateVars_Verwijderen");
  EXPECT_EQ(Cel("--br-border", "ownvalue"), QString());
  EXPECT_EQ(Cel("--br-vooraf", "ownvalue"), QString());
  EXPECT_EQ(View()->model()->rowCount(), 8) << "the groups stay open";
  // The click emptied the list; the accept is what removes the two stored rows.
  ASSERT_TRUE(dlg->InstellingenToepassen());
  EXPECT_EQ(Opgeslagen(""), QStringList());
}

TEST_P(InstellingenTemplateVarsKnoppen, ExportAndImportCarryTheOwnValues) {
  Theme("", "css_vars: true\n", kCss);
  Opslaan("", "--br-border", "2px");
  Opslaan("", "--br-main-color", "#ff00ff");
  Tonen("");
  const QString uit = admin.Folder() + "/export.brtpldef_cssvars";
  // Set before the click, which opens the file dialog and takes this path as the user's choice.
  scope->AnswerFileDialog({uit});
  Klik("Button_TemplateVars_Exporteren");
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_EQ(scope->FileDialogs().first().title, QStringLiteral("Template variabelen"));
  EXPECT_EQ(scope->FileDialogs().first().kind, tFileDialogKind::fdkSave);
  EXPECT_TRUE(scope->FileDialogs().first().nameFilters.join(";").contains("*.brtpldef_cssvars"));
  // Variables without an own value are not written. The order runs across the groups:
  // "--br-border" of "Lijnen" comes before "--br-main-color" of "Kleuren".
  EXPECT_EQ(Lezen(uit), QByteArray("\xEF\xBB\xBF--br-border=2px\r\n--br-main-color=#ff00ff\r\n"))
      << "in the list's order, on the name";

  // A file from elsewhere: Windows-1252, an unknown name, a line without
  // "=", a value holding "=".
  const QString in = admin.Folder() + "/import.brtpldef_cssvars";
  // 0xE9 before a line end makes the file invalid as UTF-8, which leads to the Windows-1252
  // reading. "--br-vooraf=a=b" is split at the first '=', giving the value "a=b".
  test::WriteFile(in, "--br-text-color=caf\xE9\r\n--br-onbekend=1\r\nrommel\r\n--br-vooraf=a=b\r\n");
  scope->AnswerFileDialog({in});
  Klik("Button_TemplateVars_Importeren");
  EXPECT_EQ(scope->FileDialogs().last().kind, tFileDialogKind::fdkOpen);
  EXPECT_EQ(Cel("--br-text-color", "ownvalue"), QStringLiteral("café"));
  EXPECT_EQ(Cel("--br-vooraf", "ownvalue"), QStringLiteral("a=b"));
  EXPECT_EQ(Cel("--br-border", "ownvalue"), QStringLiteral("2px")) << "rows not in the file keep their value";
  EXPECT_EQ(Rij("--br-onbekend"), -1) << "an unknown name adds nothing";
  EXPECT_EQ(View()->model()->rowCount(), 8);

  // A chosen file that is gone changes nothing.
  scope->AnswerFileDialog({admin.Folder() + "/weg.brtpldef_cssvars"});
  Klik("Button_TemplateVars_Importeren");
  EXPECT_EQ(Cel("--br-text-color", "ownvalue"), QStringLiteral("café"));

  ASSERT_TRUE(dlg->InstellingenToepassen());
  // Two values from before the import and two from the file. The é is stored as text, so the
  // encoding of the imported file no longer matters.
  EXPECT_EQ(Opgeslagen(""),
            QStringList({"--br-border=2px", "--br-main-color=#ff00ff", "--br-text-color=café", "--br-vooraf=a=b"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, InstellingenTemplateVarsKnoppen, ::testing::Values(deSQLite), test::EngineName);

}  // namespace
