// The template package travels between two real administrations on both
// engines: exported through the save dialog, checked with unzip and xmllint,
// imported through the confirmation into another administration whose pages
// have other numbers. Partial packages replace only their own rows, and bad
// packages leave the shop as it was.
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Constanten.h"
#include "foundation/U_FormatSettings.h"
#include "shell/services/U_TemplateJournaal.h"
#include "shell/services/U_TemplateOverzetten.h"
#include "shell/shell_test_helpers.h"
#include "shopconfig/U_MultiShop.h"
#include "shopconfig/U_TemplateXml.h"
#include "support/U_TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

using namespace brevanto;
using test::ReadFile;
using test::TreeOf;
using test::WriteFile;

namespace {

// Runs a program to its end, for at most a minute, and returns its normal output followed by its
// error output. A caller that splits the result into lines therefore sees warnings as lines too;
// pass code to tell a failed run from an empty one.
QString Uitvoer(const QString& programma, const QStringList& argumenten, int* code = nullptr) {
  QProcess p;
  p.start(programma, argumenten);
  p.waitForFinished(60000);
  if (code)
    *code = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// The shop's look as it reads without row numbers: pages by name with their
// parent's name, translations and forms by their page's name.
QStringList Inhoud(TDbConnection& db) {
  QStringList regels;
  // Page numbers differ between two administrations, so they are turned into names. The whole map
  // is filled before a row is described, because a child may come before its parent.
  QHash<qint64, QString> pagina;
  for (const TDbRow& r : db.Execute("SELECT Nummer, Naam FROM CatalogusPaginas").rows)
    pagina.insert(r[0].ToInt64(), r[1].ToText());
  // Negative values are fixed places such as -70 or -1 that mean the same in each administration,
  // so they stay as they are. Other values become the page's name, and one without a page becomes
  // "?" with the number: a parent of 0 reads "?0". A link that the import lost thus shows up as a
  // difference.
  const auto naar = [&](const TDbValue& v) {
    return v.ToInt64() < 0 ? v.ToText() : pagina.value(v.ToInt64(), QStringLiteral("?") + v.ToText());
  };
  // Memo and Graphic are written in hex so that they compare byte for byte, and so that a line
  // end, a zero byte or a "|" inside them cannot blur the line.
  for (const TDbRow& r : db.Execute("SELECT Naam, Volgorde, block, moeder, Memo, Graphic, Publicatiestatus, "
                                    "WeergaveInMenu, navname FROM CatalogusPaginas")
                             .rows)
    regels << QStringList{"pagina",
                          r[0].ToText(),
                          r[1].ToText(),
                          r[2].ToText(),
                          naar(r[3]),
                          QString::fromLatin1(r[4].ToBytes().toHex()),
                          QString::fromLatin1(r[5].ToBytes().toHex()),
                          r[6].ToText(),
                          r[7].ToText(),
                          r[8].ToText()}
                  .join('|');
  // Form fields get new numbers on import as well. This map gives their descriptions to the
  // translations further down, so the loop over the fields has to run before the one over
  // CatalogusPgnFormTalen.
  QHash<qint64, QString> veld;
  for (const TDbRow& r : db.Execute("SELECT Nummer, Omschrijving, Cataloguspagina, Volgorde, Type FROM "
                                    "CatalogusPgnForm")
                             .rows) {
    veld.insert(r[0].ToInt64(), r[1].ToText());
    regels << QStringList{"veld", naar(r[2]), r[3].ToText(), r[1].ToText(), r[4].ToText()}.join('|');
  }
  for (const TDbRow& r : db.Execute("SELECT Nummer, Taalcode, Naam, Memo FROM CatalogusPaginasTalen").rows)
    regels << QStringList{"paginataal", naar(r[0]), r[1].ToText(), r[2].ToText(),
                          QString::fromLatin1(r[3].ToBytes().toHex())}
                  .join('|');
  for (const TDbRow& r :
       db.Execute("SELECT Cataloguspagina, Nummer, Taalcode, Omschrijving FROM CatalogusPgnFormTalen").rows)
    regels << QStringList{"veldtaal", naar(r[0]), veld.value(r[1].ToInt64(), "?"), r[2].ToText(), r[3].ToText()}.join(
        '|');
  // The shop number keeps NULL apart from an empty text, so an import that turns one into the
  // other is noticed.
  for (const TDbRow& r : db.Execute("SELECT volgorde, filename, url, multishopnr, hoofd FROM slider").rows)
    regels << QStringList{"slider",
                          r[0].ToText(),
                          r[1].ToText(),
                          r[2].ToText(),
                          r[3].IsNull() ? "NULL" : r[3].ToText(),
                          r[4].ToText()}
                  .join('|');
  for (const TDbRow& r : db.Execute("SELECT multishopnr, menu, volgorde, text, url FROM vrijemenus").rows)
    regels << QStringList{"vrijmenu", r[0].ToText(), r[1].ToText(), r[2].ToText(), r[3].ToText(), r[4].ToText()}.join(
        '|');
  for (const TDbRow& r : db.Execute("SELECT setid, volgorde, title, text, url FROM highlightblocks").rows)
    regels << QStringList{"highlight", r[0].ToText(), r[1].ToText(), r[2].ToText(), r[3].ToText(), r[4].ToText()}.join(
        '|');
  // Without an ORDER BY the engines may return rows in different orders, so sorting makes two
  // lists comparable.
  regels.sort();
  return regels;
}

// The lines only the expected ("-") or only the actual ("+") content holds.
std::string Verschil(const QStringList& verwacht, const QStringList& werkelijk) {
  QStringList uit;
  for (const QString& regel : verwacht)
    if (!werkelijk.contains(regel))
      uit << "-" + regel;
  for (const QString& regel : werkelijk)
    if (!verwacht.contains(regel))
      uit << "+" + regel;
  // The loops above look at whether a line occurs, not how often. A row imported twice passes both
  // of them, and then this count reports it, for example 6 lines instead of 5.
  if (uit.isEmpty() && verwacht.size() != werkelijk.size())
    uit << QStringLiteral("%1 lines instead of %2").arg(werkelijk.size()).arg(verwacht.size());
  return uit.join('\n').toStdString();
}

// Inserts one page and returns its number. Mind the order of the two numbers after the name: first
// the parent, then the block. With no memo given the column becomes NULL; a byte array that is
// empty but not null is stored as an empty value.
qint64 Pagina(TDbConnection& db, int volgorde, const QString& naam, qint64 moeder, qint64 blok,
              const QByteArray& memo = {}) {
  return db
      .Execute(
          "INSERT INTO CatalogusPaginas (Volgorde, Naam, moeder, block, Memo, WeergaveInMenu) VALUES (?, ?, ?, "
          "?, ?, ?) RETURNING Nummer",
          {qint64(volgorde), naam, moeder, blok, memo.isNull() ? TDbValue() : TDbValue(memo), true})
      .Scalar()
      .ToInt64();
}

// Finds a page's present number by its name, since an import hands out new ones. The tests give
// their pages different names, or the answer would be ambiguous.
qint64 Nummer(TDbConnection& db, const QString& naam) {
  return db.Execute("SELECT Nummer FROM CatalogusPaginas WHERE Naam = ?", {naam}).Scalar().ToInt64();
}

// Administrations on the engine the test names.
class TemplateBasis : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(buiten.isValid()); }
  // Tests that do not choose an engine run on SQLite; the parameterised class below overrides
  // this.
  virtual tDbEngine Engine() const { return deSQLite; }

  // Makes an administration with its tables open. The move to PostgreSQL comes after the
  // connection and before the tables are opened, so that the tables opened are those of the engine
  // under test. The checks are EXPECTs because a gtest ASSERT cannot be used in a function that
  // returns a value.
  std::unique_ptr<test::TTestAdministratie> Administratie() {
    auto admin = std::make_unique<test::TTestAdministratie>();
    admin->VersieActueel();
    EXPECT_TRUE(admin->Verbinden());
    if (Engine() == dePostgreSQL)
      admin->NaarPostgres();
    EXPECT_TRUE(admin->DataMod().BestandenOpenen(false, false));
    return admin;
  }
  static TDbConnection& Db(test::TTestAdministratie& admin) { return admin.DataMod().EDBDatabase.Connection(); }
  QString Buiten(const QString& naam) const { return buiten.filePath(naam); }
  // What export and import have in their temporary work area at this moment. An empty list after a
  // call means it cleaned up, whether it succeeded or failed.
  static QStringList WerkMappen() {
    return QDir(GeefAdminTempMap() + "/tpldef").entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
  }

  test::TScriptedPresenterScope scope;
  TMultiShopEigenaar winkels;
  QTemporaryDir buiten;
};

class TemplateOverzetten : public TemplateBasis, public ::testing::WithParamInterface<tDbEngine> {
 protected:
  tDbEngine Engine() const override { return GetParam(); }
};

TEST_P(TemplateOverzetten, AFullPackageCarriesTheShopsLookIntoAnotherAdministration) {
  const QString pakket = Buiten("winkel.brtpldef");
  // Chosen to break careless XML: "]]>" would end a CDATA section early, &amp; and &nbsp; must not
  // be decoded, and an XML reader turns a plain CR LF into LF. The memo is compared in hex, so one
  // changed byte fails the test.
  const QByteArray html = "<p>Prijs &amp; kwaliteit&nbsp;]]> samen\r\nnieuwe regel</p>";
  QByteArray logo;
  // All 256 byte values once, among them zero and others that XML text cannot hold, so the picture
  // survives only when the package encodes it.
  for (int i = 0; i < 256; ++i)
    logo.append(static_cast<char>(i));
  const QByteArray vertalingen = "<?xml version=\"1.0\"?><languages><w>Winkelwagen</w></languages>";
  QStringList verwacht;
  qint64 ouderNummer = 0;
  {
    // The first administration exists only within these braces. Apart from the package, just the
    // expected lines and the parent's old number are carried over to the second one.
    auto a = Administratie();
    TDbConnection& db = Db(*a);
    db.Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (1, 'Noord')");
    SetEOrders_MultiShop_On(true);
    Pagina(db, 1, "Zijmenu", 0, -70);
    // The child comes before its parent in the file (key order: Volgorde).
    const qint64 kind = Pagina(db, 2, "Kind", 0, 0);
    // Its parent -70 is the menu that the page Zijmenu stands for with its block of -70. That link
    // is a fixed value and has to come through unchanged, unlike the link from Kind to Ouder.
    const qint64 ouder = Pagina(db, 3, "Ouder", -70, 0, html);
    ouderNummer = ouder;
    // The child was inserted with parent 0, because its real parent had no number yet. The link is
    // set now, which leaves a child that points forward to a row the import has not reached when
    // it reads the child.
    db.Execute("UPDATE CatalogusPaginas SET moeder = ?, Graphic = ? WHERE Nummer = ?", {ouder, logo, kind});
    for (int i = 0; i < 300; ++i)
      Pagina(db, 100 + i, QStringLiteral("Pagina %1").arg(i), -1, 0, QByteArray("tekst ") + QByteArray::number(i));
    db.Execute("INSERT INTO CatalogusPaginasTalen (Nummer, Taalcode, Naam, Memo) VALUES (?, 'E', 'Parent', ?)",
               {ouder, QByteArray("<p>&amp;</p>")});
    // The number of the field is needed for its translation below, which refers to both the page
    // and the field. Import has to renumber both references.
    const qint64 veld = db.Execute(
                              "INSERT INTO CatalogusPgnForm (Cataloguspagina, Volgorde, Type, Omschrijving) "
                              "VALUES (?, 1, 2, 'Naam') RETURNING Nummer",
                              {kind})
                            .Scalar()
                            .ToInt64();
    db.Execute(
        "INSERT INTO CatalogusPgnFormTalen (Cataloguspagina, Volgorde, Nummer, Taalcode, Omschrijving) VALUES "
        "(?, 1, ?, 'E', 'Name')",
        {kind, veld});
    db.Execute(
        "INSERT INTO slider (volgorde, filename, url, multishopnr, hoofd) VALUES (1, 's.jpg', 'https://a', '', "
        "'Welkom')");
    db.Execute(
        "INSERT INTO vrijemenus (multishopnr, menu, volgorde, text, url) VALUES ('1', 2, 1, 'Link', 'https://b')");
    db.Execute("INSERT INTO highlightblocks (setid, volgorde, title, text) VALUES (4, 1, 'Actie', 'Nu <b>gratis</b>')");
    // The folder is named after the page number, so on import it has to be renamed along with the
    // page. The text inside shows later that it ended up with the right page.
    WriteFile(GeefMediablokMap(1, QString::number(ouder), {}, {}, true) + "/blok.txt", "blok van ouder");
    WriteFile(GeefMapPicturesSlider() + "/s.jpg", "slider");
    WriteFile(GeefMapPicturesHighlightblocks() + "/sub/h.png", "highlight");
    WriteFile(GeefAdminVertalingenMap() + "/languages8.xml", vertalingen);
    SetWShop_ShoppingCart_OFF(true);
    SetWShop_All_Contactinfo_Town("Gent & Co ]]>");
    SetWShop_AlgemeenMenu_ExtraPagAantalKop("9");
    InstellingNrOpslaanInt(tInstellingNr::EOrders_Art_OrderFromArticlegroupPage, QString(), 0);
    // Value 3 for shop "1". The second administration has no such shop, and the check near the end
    // expects the setting to be left out there.
    SetWShop_ShowOrderpageAfterArticleInCart(3, "1");
    verwacht = Inhoud(db);
    // Checks the helper itself first. If Inhoud did not show the parent's name and the picture's
    // bytes, the comparison after the import could succeed without proving that they came along.
    ASSERT_TRUE(verwacht.contains(
        QStringList{"pagina", "Kind", "2", "0", "Ouder", "", QString::fromLatin1(logo.toHex()), "", "True", ""}.join(
            '|')))
        << verwacht.join('\n').toStdString();

    scope->AnswerFileDialog({Buiten("winkel")});
    ASSERT_TRUE(TemplateTVLInstellingenOverzetten_Export(teioFull));
    EXPECT_EQ(scope->FileDialogs().size(), 1);
    EXPECT_TRUE(WerkMappen().isEmpty()) << "the work folder goes";
    ASSERT_TRUE(QFileInfo::exists(pakket)) << "the extension is added";
  }

  int code = -1;
  // With -Z1 unzip prints bare names, one to a line. The names are sorted because their order in
  // the archive is of no concern here.
  QStringList entries = Uitvoer("unzip", {"-Z1", pakket}, &code).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(code, 0);
  entries.sort();
  EXPECT_EQ(entries, (QStringList{"highlightblocks.xml", "highlightblocks/sub/h.png", "languages8.xml",
                                  "mediablocks/" + QString::number(ouderNummer) + "/blok.txt",
                                  "mediablocks_catalogpages.xml", "mediablocks_catalogpageslang.xml",
                                  "mediablocks_catalogpgnform.xml", "mediablocks_catalogpgnformlang.xml", "slider.xml",
                                  "slider/s.jpg", "tplsets.xml", "tplsets1.xml", "vrijemenus.xml"}));
  const QString uit = Buiten("uitgepakt");
  // Other programs unpack and check the package, so that a mistake shared by the program's own
  // writer and reader cannot hide itself.
  ASSERT_EQ(QProcess::execute("unzip", {"-q", pakket, "-d", uit}), 0);
  for (const QString& xml : QDir(uit).entryList({"*.xml"}, QDir::Files)) {
    EXPECT_EQ(QProcess::execute("xmllint", {"--noout", uit + "/" + xml}), 0) << xml.toStdString();
    // The translations are the shop's own file, carried over byte for byte, so they lack the
    // opening bytes and the header that the generated files share.
    if (xml != "languages8.xml") {
      EXPECT_TRUE(ReadFile(uit + "/" + xml).startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"))
          << xml.toStdString();
    }
  }
  const QByteArray instellingen = ReadFile(uit + "/tplsets.xml");
  EXPECT_TRUE(instellingen.contains("  <a2><![CDATA[-1]]></a2>\r\n")) << instellingen.constData();
  EXPECT_TRUE(instellingen.contains("<a25><![CDATA[-1]]></a25>")) << "a25 comes from the numbered setting";
  // The numbering has a gap at 24, and a25 still has to come after a23. The order is checked
  // because a25 gets its value from another place than its neighbours.
  EXPECT_FALSE(instellingen.contains("<a24>"));
  EXPECT_LT(instellingen.indexOf("<a23>"), instellingen.indexOf("<a25>"));

  auto b = Administratie();
  TDbConnection& db = Db(*b);
  // Other pages first, so that the imported ones get other numbers.
  for (int i = 0; i < 7; ++i)
    Pagina(db, i, QStringLiteral("Oud %1").arg(i), -1, 0);
  WriteFile(GeefMapPicturesSlider() + "/oud.jpg", "weg");
  // This value and the next differ from the packaged ones, so that finding the packaged ones
  // afterwards proves they were written. The numbered setting is set to 1 here and is read back
  // below with 1 as its default, so the expected 0 can only come from a stored value.
  SetWShop_All_Contactinfo_Town("Brugge");
  InstellingNrOpslaanInt(tInstellingNr::EOrders_Art_OrderFromArticlegroupPage, QString(), 1);
  scope->AnswerButton(100);  // yes
  // The last argument asks for the confirmation. With true, question 30929 appears and takes the
  // answer queued above; the tests further down pass false and see no dialog when all goes well.
  ASSERT_TRUE(TemplateTVLInstellingenOverzetten_Import(teioFull, pakket, true));
  ASSERT_TRUE(scope->Shown(30929));
  EXPECT_EQ(scope->Dialogs().size(), 1) << "nothing went wrong";

  EXPECT_EQ(Verschil(verwacht, Inhoud(db)), "");
  // Ouder was the third page of the first administration. Here seven pages were made before the
  // import, so equal numbers would mean that the old ones were copied.
  EXPECT_GT(Nummer(db, "Ouder"), 3) << "pages have new numbers";
  EXPECT_EQ(ReadFile(GeefMediablokMap(1, QString::number(Nummer(db, "Ouder")), {}, {}, false) + "/blok.txt"),
            "blok van ouder");
  EXPECT_EQ(TreeOf(GeefMapPicturesSlider()), QStringList{"s.jpg"}) << "the slider folder is replaced";
  EXPECT_EQ(TreeOf(GeefMapPicturesHighlightblocks()), QStringList{"sub/h.png"});
  EXPECT_EQ(ReadFile(GeefAdminVertalingenMap() + "/languages8.xml"), vertalingen);
  EXPECT_EQ(GetWShop_All_Contactinfo_Town(), "Gent & Co ]]>");
  EXPECT_TRUE(GetWShop_ShoppingCart_OFF());
  EXPECT_EQ(GetWShop_AlgemeenMenu_ExtraPagAantalKop(), "9");
  EXPECT_EQ(InstellingNrOphalenInt(tInstellingNr::EOrders_Art_OrderFromArticlegroupPage, QString(), 1), 0);
  EXPECT_FALSE(InstellingBestaat("WShop_ShowOrderpageAfterArticleInCart1")) << "a shop this administration lacks";
  EXPECT_EQ(InstellingOphalen(QStringLiteral("EOrders_XPages_SelPos_%1_").arg(Nummer(db, "Zijmenu"))), "T")
      << "the side menu is switched on";
  EXPECT_TRUE(WerkMappen().isEmpty());
}

TEST_P(TemplateOverzetten, MenuAndHomePagePackagesReplaceOnlyTheirOwnRows) {
  auto a = Administratie();
  TDbConnection& db = Db(*a);
  // One page of each sort: a menu's own page (block -70), a page in that menu (parent -70), one in
  // another menu (-80), a block of the home page (block -8), and an ordinary page with a child.
  // The two packages below must take different parts of these.
  const qint64 zij = Pagina(db, 1, "Zijmenu", 0, -70);
  const qint64 menu = Pagina(db, 2, "Menupagina", -70, 0);
  Pagina(db, 3, "Topmenu", -80, 0);
  const qint64 home = Pagina(db, 4, "Homeblok", 0, -8);
  const qint64 gewoon = Pagina(db, 5, "Over ons", -1, 0);
  const qint64 onder = Pagina(db, 6, "Team", gewoon, 0);
  WriteFile(GeefMediablokMap(1, QString::number(menu), {}, {}, true) + "/m.txt", "menu");
  WriteFile(GeefMediablokMap(1, QString::number(gewoon), {}, {}, true) + "/g.txt", "gewoon");
  const QString menus = Buiten("m.brtpldef_menus");
  const QString homepage = Buiten("h.brtpldef_homepage");
  QString fout;
  ASSERT_TRUE(TemplatePakketSchrijven(teioMenus, menus, fout)) << fout.toStdString();
  ASSERT_TRUE(TemplatePakketSchrijven(teioHomepage, homepage, fout)) << fout.toStdString();
  QStringList entries = Uitvoer("unzip", {"-Z1", menus}).split('\n', Qt::SkipEmptyParts);
  entries.sort();
  // The ordinary page has a media-block folder too, but g.txt is absent: the menus package holds
  // the pages of the menus and their folders, without settings, slider or translations.
  EXPECT_EQ(entries, (QStringList{"mediablocks/" + QString::number(menu) + "/m.txt", "mediablocks_catalogpages.xml"}));

  // Changes after the export: a menu page renamed, one added; the other
  // pages change too, and must stay as they are now.
  db.Execute("UPDATE CatalogusPaginas SET Naam = 'Gewijzigd' WHERE Nummer = ?", {menu});
  // This page hangs under -60, a parent that no page in the package uses. It still has to
  // disappear, because the import replaces the menus as a whole and not just the ones it brings.
  Pagina(db, 7, "Nieuw in menu", -60, 0);
  db.Execute("UPDATE CatalogusPaginas SET Naam = 'Over ons!' WHERE Nummer = ?", {gewoon});
  db.Execute("UPDATE CatalogusPaginas SET Naam = 'Home!' WHERE Nummer = ?", {home});

  scope->AnswerButton(100);
  ASSERT_TRUE(TemplateTVLInstellingenOverzetten_Import(teioMenus, menus, true));
  EXPECT_TRUE(scope->Shown(30995));
  QStringList namen;
  for (const TDbRow& r : db.Execute("SELECT Naam FROM CatalogusPaginas ORDER BY Volgorde").rows)
    namen << r[0].ToText();
  // Menupagina has its old name back and the added page is gone, while "Home!" and "Over ons!"
  // keep the names they got after the export. The order is stable because imported pages bring
  // their own Volgorde.
  EXPECT_EQ(namen, (QStringList{"Zijmenu", "Menupagina", "Topmenu", "Home!", "Over ons!", "Team"}));
  // A new number shows that the menu pages were removed and inserted again. The ordinary pages are
  // not touched, so links to their numbers stay valid, as the child Team shows.
  EXPECT_NE(Nummer(db, "Zijmenu"), zij);
  EXPECT_EQ(Nummer(db, "Over ons!"), gewoon) << "other pages keep their numbers";
  EXPECT_EQ(Nummer(db, "Team"), onder);
  EXPECT_EQ(db.Execute("SELECT moeder FROM CatalogusPaginas WHERE Naam = 'Menupagina'").Scalar().ToInt64(), -70);
  EXPECT_EQ(ReadFile(GeefMediablokMap(1, QString::number(Nummer(db, "Menupagina")), {}, {}, false) + "/m.txt"), "menu");

  scope->AnswerButton(100);
  ASSERT_TRUE(TemplateTVLInstellingenOverzetten_Import(teioHomepage, homepage, true));
  EXPECT_TRUE(scope->Shown(30997));
  namen.clear();
  for (const TDbRow& r : db.Execute("SELECT Naam FROM CatalogusPaginas ORDER BY Volgorde").rows)
    namen << r[0].ToText();
  // Now the reverse: the home page block returns to its packaged name, and "Over ons!" still keeps
  // the later change.
  EXPECT_EQ(namen, (QStringList{"Zijmenu", "Menupagina", "Topmenu", "Homeblok", "Over ons!", "Team"}));
  EXPECT_NE(Nummer(db, "Homeblok"), home);

  // A declined question changes nothing.
  scope->AnswerButton(101);
  EXPECT_FALSE(TemplateTVLInstellingenOverzetten_Import(teioHomepage, homepage, true));
  EXPECT_EQ(db.Execute("SELECT count(*) FROM CatalogusPaginas").Scalar().ToInt64(), 6);
}

// The generated names end in the engine, so one engine can be chosen with a test filter.
INSTANTIATE_TEST_SUITE_P(Engines, TemplateOverzetten, ::testing::Values(deSQLite, dePostgreSQL),
                         [](const auto& info) { return info.param == deSQLite ? "SQLite" : "PostgreSQL"; });

// --- bad packages ------------------------------------------------------------------------------

class SlechtePakketten : public TemplateBasis {};

// Wraps rows in the document and row names that the table files use. A row gives just the columns
// it wants, in its own order, which lets the tests leave columns out or give them odd values.
QByteArray PaginasXml(const QList<TTemplateXmlVelden>& rijen) {
  return TemplateXmlSchrijven("mediablocks", "mediablock", rijen);
}

TEST_F(SlechtePakketten, LeaveTheShopAsItWasOrTakeOnlyWhatIsSafe) {
  auto a = Administratie();
  TDbConnection& db = Db(*a);
  const qint64 bestaand = Pagina(db, 1, "Bestaand", -70, 0);
  WriteFile(GeefMediablokMap(1, QString::number(bestaand), {}, {}, true) + "/b.txt", "b");
  WriteFile(GeefMapPicturesSlider() + "/s.jpg", "slider");
  db.Execute("INSERT INTO slider (volgorde, filename) VALUES (1, 's.jpg')");
  db.Execute("INSERT INTO highlightblocks (setid, volgorde, title) VALUES (1, 1, 'Blijft')");
  SetWShop_ShowOrderpageAfterArticleInCart(2);
  const QStringList voor = Inhoud(db);
  const QString mediablokken = GeefMediablokkenMap(1);
  // Taken one level above the media blocks, so that anything an import leaves beside that folder
  // is noticed as well as changes inside it.
  const QStringList mappenVoor = TreeOf(QFileInfo(mediablokken).absolutePath());
  // A page that would be accepted. It comes first in four of the cases below, so the trouble lies
  // in a later entry; an import that stored rows while still reading would leave the page "Nieuw"
  // behind.
  const QByteArray geldig = PaginasXml({{{"Volgorde", 5}, {"Nummer", 40}, {"Naam", "Nieuw"}, {"moeder", -70}}});

  struct rGeval {
    const char* wat;
    QList<test::rRauweEntry> entries;  // empty: the file holds "not a zip"
  };
  // The seven cases fail at different points: opening the archive, unpacking, reading XML and
  // checking values. The outcome has to be the same for all of them, so the loop below runs one
  // set of checks.
  const QList<rGeval> gevallen = {
      {"not a zip", {}},
      {"parent folder after the table files",
       {{"mediablocks_catalogpages.xml", geldig}, {"mediablocks/40/x.txt", "x"}, {"../buiten.txt", "evil"}}},
      {"a link after the table files",
       {{"mediablocks_catalogpages.xml", geldig}, {"mediablocks/40", {}, AE_IFLNK, "/etc"}}},
      {"a table file that is no XML", {{"mediablocks_catalogpages.xml", "<mediablocks><mediablock>"}}},
      {"a document type",
       {{"mediablocks_catalogpages.xml",
         "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"x\">]>"
         "<mediablocks><mediablock><Naam>&e;</Naam></mediablock>"
         "</mediablocks>"}}},
      {"a settings integer that is no number",
       {{"mediablocks_catalogpages.xml", geldig},
        {"tplsets.xml", TemplateXmlSchrijven("tplsets", {}, {{{"a1", "abc"}}})}}},
      {"a settings yes or no that is neither",
       {{"mediablocks_catalogpages.xml", geldig},
        {"tplsets.xml", TemplateXmlSchrijven("tplsets", {}, {{{"a4", "x"}, {"a2", "misschien"}}})}}},
  };
  for (const rGeval& geval : gevallen) {
    const QString pakket = Buiten("slecht.brtpldef");
    QFile::remove(pakket);
    if (geval.entries.isEmpty())
      WriteFile(pakket, "not a zip");
    else
      test::SchrijfRauwArchief(pakket, geval.entries);
    // Forgets the dialogs of the previous case, so that the count below is for this package alone:
    // one warning, no more.
    scope->Clear();
    scope->AnswerButton(100);  // the warning
    EXPECT_FALSE(TemplateTVLInstellingenOverzetten_Import(teioFull, pakket, false)) << geval.wat;
    EXPECT_EQ(scope->Dialogs().size(), 1) << geval.wat;
    EXPECT_EQ(Verschil(voor, Inhoud(db)), "") << geval.wat;
    // This setting was given the value 2 above and the town was never set, so both show whether a
    // refused package changed settings before it was turned down.
    EXPECT_EQ(GetWShop_ShowOrderpageAfterArticleInCart(), 2) << geval.wat;
    EXPECT_EQ(GetWShop_All_Contactinfo_Town(), "") << geval.wat;
    EXPECT_EQ(TreeOf(QFileInfo(mediablokken).absolutePath()), mappenVoor) << geval.wat;
    EXPECT_EQ(TreeOf(GeefMapPicturesSlider()), QStringList{"s.jpg"}) << geval.wat;
    EXPECT_TRUE(WerkMappen().isEmpty()) << geval.wat;
    // Where "../buiten.txt" would land: one step up from a work folder is tpldef, and one step
    // further is the temporary folder itself.
    EXPECT_FALSE(QFileInfo::exists(GeefAdminTempMap() + "/buiten.txt")) << geval.wat;
    EXPECT_FALSE(QFileInfo::exists(GeefAdminTempMap() + "/tpldef/buiten.txt")) << geval.wat;
    EXPECT_TRUE(a->DataMod().Settings_Table->Active()) << geval.wat << ": the tables are open again";
  }

  // No package: a cancelled dialog and a file that is not there.
  scope->Clear();
  // An empty package name makes the import ask for a file. Cancelling is the user's choice and
  // brings no message, whereas a named file that does not exist brings one.
  scope->CancelFileDialog();
  EXPECT_FALSE(TemplateTVLInstellingenOverzetten_Import(teioFull, QString(), false));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  scope->AnswerButton(100);
  EXPECT_FALSE(TemplateTVLInstellingenOverzetten_Import(teioFull, Buiten("weg.brtpldef"), false));
  EXPECT_EQ(Verschil(voor, Inhoud(db)), "");

  // What can be taken is taken, and nothing else: a value a column refuses
  // is left out, an unknown column ignored, a parent that is no number
  // becomes -1; page numbers that are not whole numbers name no folder (".."
  // would be the work folder itself); a missing table file leaves its table,
  // a childless one too, while the slider folder is still replaced.
  const QString pakket = Buiten("deels.brtpldef");
  // Older packages wrote dates in the user's format.
  const QString oudeDatum = FormatDate(UserFormatSettings().ShortDateFormat, QDate(2024, 3, 7), UserFormatSettings());
  // The stray files x/f.txt and mediablocks/y/g.txt are bait. Joined to "mediablocks/", the number
  // "../x" would lead to the folder x, and ".." to the package's top with everything in it. If
  // either were followed, one of these files would turn up among the shop's media blocks.
  test::SchrijfRauwArchief(
      pakket, {{"mediablocks_catalogpages.xml",
                PaginasXml({{{"Volgorde", 7},
                             {"Nummer", ".."},
                             {"Naam", "Punt"},
                             {"moeder", "abc"},
                             {"date", oudeDatum},
                             {"Publicatiestatus", "abc"},
                             {"Onbekend", "x"}},
                            {{"Volgorde", 8}, {"Nummer", "../x"}, {"Naam", "Pad"}, {"moeder", -70}}})},
               {"x/f.txt", "f"},
               {"mediablocks/y/g.txt", "g"},
               {"highlightblocks.xml", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<mediablocks/>\r\n"},
               {"slider/nieuw.jpg", "nieuw"}});
  scope->Clear();
  ASSERT_TRUE(TemplateTVLInstellingenOverzetten_Import(teioFull, pakket, false));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  QStringList namen;
  for (const TDbRow& r :
       db.Execute("SELECT Naam, moeder, Publicatiestatus FROM CatalogusPaginas ORDER BY Volgorde").rows)
    namen << r[0].ToText() + "|" + r[1].ToText() + "|" + (r[2].IsNull() ? "NULL" : r[2].ToText());
  EXPECT_EQ(namen, (QStringList{"Punt|-1|NULL", "Pad|-70|NULL"}));
  EXPECT_EQ(db.Execute("SELECT date FROM CatalogusPaginas WHERE Naam = 'Punt'").Scalar().ToDate(), QDate(2024, 3, 7))
      << oudeDatum.toStdString();
  // If the user's date format were the ISO form, the check on the date would pass without a
  // conversion, so the test insists that the two differ.
  EXPECT_NE(oudeDatum, "2024-03-07") << "not the database's own form";
  // The page Bestaand has made way for the packaged pages, but its folder is still there: the
  // import added nothing to the media blocks and removed nothing from them.
  EXPECT_EQ(TreeOf(mediablokken), QStringList{QString::number(bestaand) + "/b.txt"}) << "nothing copied";
  EXPECT_EQ(TreeOf(GeefMapPicturesSlider()), QStringList{"nieuw.jpg"});
  // The package has slider pictures but no slider.xml. The picture folder is therefore replaced
  // while the one row in the table stays, even though its s.jpg is gone.
  EXPECT_EQ(db.Execute("SELECT count(*) FROM slider").Scalar().ToInt64(), 1);
  EXPECT_EQ(db.Execute("SELECT title FROM highlightblocks").Scalar().ToText(), "Blijft");
  EXPECT_TRUE(WerkMappen().isEmpty());
}

}  // namespace

namespace {

// A package of a whole new look: 401 pages (40 with a media-block folder,
// about 20 MB), the slider and highlight-block pictures, the translations.
const QByteArray kNieuweVertalingen = "<?xml version=\"1.0\"?><languages><w>Nieuw</w></languages>";
const QByteArray kOudeVertalingen = "<?xml version=\"1.0\"?><languages><w>Oud</w></languages>";

void NieuwPakket(const QString& pakket) {
  // Numbers 40 to 440 in the package, named "Nieuw 0" to "Nieuw 400". Stand below counts these
  // names, so this number of pages and the 401 it expects have to change together.
  QList<TTemplateXmlVelden> paginas;
  for (int i = 0; i < 401; ++i)
    paginas << TTemplateXmlVelden{
        {"Volgorde", i}, {"Nummer", 40 + i}, {"Naam", QStringLiteral("Nieuw %1").arg(i)}, {"moeder", -70}};
  // The bulk is added below: 39 pictures of 500,000 bytes, 19.5 MB. Together with the many rows
  // they make the import last long enough for a kill to land in the middle of it.
  QList<test::rRauweEntry> entries = {
      {"mediablocks_catalogpages.xml", PaginasXml(paginas)},
      {"mediablocks/40/blok.txt", "nieuw blok"},
      {"slider.xml", TemplateXmlSchrijven("mediablocks", "mediablock", {{{"volgorde", 1}, {"filename", "n.jpg"}}})},
      {"slider/nieuw.jpg", QByteArray(300000, 'n')},
      {"highlightblocks/nieuw.png", "nieuw"},
      {"languages8.xml", kNieuweVertalingen}};
  // Pictures of other pages' media blocks: what makes a package large.
  for (int i = 1; i < 40; ++i)
    entries.append({QStringLiteral("mediablocks/%1/foto.jpg").arg(40 + i), QByteArray(500000, char('a' + i % 26))});
  test::SchrijfRauwArchief(pakket, entries);
}

// The shop as the import leaves it: "old", "new", or what mixes them.
QString Stand(TDbConnection& db) {
  // Counts the pages and looks at the files, so that database and folders are judged together. A
  // half-finished import, say with new rows and the old slider folder, fits neither full
  // description and is reported in words that name what was found.
  const qint64 oud = db.Execute("SELECT count(*) FROM CatalogusPaginas WHERE Naam LIKE 'Oud %'").Scalar().ToInt64();
  const qint64 nieuw = db.Execute("SELECT count(*) FROM CatalogusPaginas WHERE Naam LIKE 'Nieuw %'").Scalar().ToInt64();
  const QStringList slider = TreeOf(GeefMapPicturesSlider());
  const QStringList highlight = TreeOf(GeefMapPicturesHighlightblocks());
  const QByteArray vertalingen = ReadFile(GeefAdminVertalingenMap() + "/languages8.xml");
  // The page that was number 40 in the package has another number here, so its folder is looked up
  // by name. Without new pages there is no number to look for, hence the test on nieuw in the next
  // statement.
  const QString blokMap = GeefMediablokMap(
      1, db.Execute("SELECT Nummer FROM CatalogusPaginas WHERE Naam = 'Nieuw 0'").Scalar().ToText(), {}, {}, false);
  const bool blok = nieuw > 0 && ReadFile(blokMap + "/blok.txt") == "nieuw blok";
  if (oud == 5 && nieuw == 0 && slider == QStringList{"oud.jpg"} && highlight == QStringList{"oud.png"} &&
      vertalingen == kOudeVertalingen)
    return QStringLiteral("old");
  // All 401 pages are required, not just some, so an import that stored part of its rows counts as
  // mixed.
  if (oud == 0 && nieuw == 401 && slider == QStringList{"nieuw.jpg"} && highlight == QStringList{"nieuw.png"} &&
      vertalingen == kNieuweVertalingen && blok)
    return QStringLiteral("new");
  return QStringLiteral("mixed: %1 old and %2 new pages, slider %3, highlight %4, translations %5, block %6")
      .arg(oud)
      .arg(nieuw)
      .arg(slider.join(','), highlight.join(','), QString::fromUtf8(vertalingen))
      .arg(blok);
}

// What a stopped import may leave in the administration folder.
QStringList Resten(const QString& admin) {
  QStringList resten;
  // Hidden entries are asked for as well, and the star after "journal" also catches files whose
  // names merely begin with the journal's name.
  for (const QString& naam : QDir(admin).entryList({"tpldef-import-*", "template-import.journal*"},
                                                   QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
    resten << naam;
  // During a swap a folder can stand beside the real one as name.new-... or name.old-.... The
  // folders that hold the slider and the media blocks are searched for these.
  for (const QString& map : {GeefMapPicturesSlider(), GeefMediablokkenMap(1)})
    for (const QString& naam : QDir(QFileInfo(map).absolutePath()).entryList({"*.new-*", "*.old-*"}, QDir::AllEntries))
      resten << naam;
  return resten;
}

class TemplateGedood : public TemplateBasis {
 protected:
  // An administration with the old look, whose folder the second process opens.
  void SetUp() override {
    TemplateBasis::SetUp();
    admin = Administratie();
    TDbConnection& db = Db(*admin);
    for (int i = 0; i < 5; ++i)
      Pagina(db, i, QStringLiteral("Oud %1").arg(i), -70, 0);
    WriteFile(GeefMapPicturesSlider() + "/oud.jpg", "oud");
    WriteFile(GeefMapPicturesHighlightblocks() + "/oud.png", "oud");
    WriteFile(GeefAdminVertalingenMap() + "/languages8.xml", kOudeVertalingen);
    pakket = Buiten("nieuw.brtpldef");
    NieuwPakket(pakket);
    // Makes sure the starting point counts as "old"; otherwise the tests could not tell an undone
    // import from a shop that was wrong from the start.
    ASSERT_EQ(Stand(db), "old");
  }

  // Runs the import in a second process, stopped at the step (killed by
  // itself there) or killed from here after the delay; false when it ended
  // on its own.
  bool Importeren(const QString& stap, int naMs = -1) {
    // The second process is this same test program, started with a filter for one disabled test.
    // It learns the folder, the package and the step through the environment. A real process is
    // needed because SIGKILL leaves no chance to clean up, which is the situation under test.
    QProcess kind;
    QProcessEnvironment omgeving = QProcessEnvironment::systemEnvironment();
    omgeving.insert("BR_TPL_KILL_FOLDER", admin->Folder());
    omgeving.insert("BR_TPL_KILL_PACKAGE", pakket);
    omgeving.insert("BR_TPL_KILL_STEP", stap);
    kind.setProcessEnvironment(omgeving);
    kind.setProcessChannelMode(QProcess::MergedChannels);
    kind.start(QCoreApplication::applicationFilePath(),
               {"--gtest_also_run_disabled_tests", "--gtest_filter=TemplateKind.DISABLED_ImportsUntilKilled"});
    EXPECT_TRUE(kind.waitForStarted(10000));
    // With no delay given the kill from here is skipped, and the process ends by itself or at its
    // step. With a delay, waitForFinished gives false when the time runs out first, and then the
    // process is killed.
    if (naMs >= 0 && !kind.waitForFinished(naMs))
      kind.kill();
    // waitForFinished also gives false for a process that has already ended, so the state is
    // checked first. A killed process has to be waited for as well, since its exit status is read
    // below.
    if (kind.state() != QProcess::NotRunning) {
      EXPECT_TRUE(kind.waitForFinished(120000));
    }
    uitvoer = kind.readAll();
    // Being ended by a signal counts as CrashExit, both for the process's own SIGKILL and for the
    // kill from here. A run that finished normally gives false, even if its import failed.
    return kind.exitStatus() == QProcess::CrashExit;
  }

  // A fresh administration with the old look.
  void Opnieuw() {
    // The old administration is closed before SetUp makes the next. SetUp also writes the package
    // again, under the same name.
    admin.reset();
    SetUp();
  }

  // The administration opened again through the program's road.
  TDbConnection& Heropenen() {
    // This opening is where an import that was cut off is finished or undone, so the state may be
    // judged only after it. Use the connection returned here for what follows.
    admin->Herstarten(false);
    EXPECT_TRUE(admin->Verbinden());
    EXPECT_TRUE(admin->DataMod().BestandenOpenen(false, false));
    return Db(*admin);
  }

  std::unique_ptr<test::TTestAdministratie> admin;
  QString pakket;
  // What the last second process printed, kept to explain a failure.
  QByteArray uitvoer;
};

TEST_F(TemplateGedood, AnImportKilledAtAnyStepLeavesTheShopWholeOldOrNewAndNoLeftovers) {
  struct rGeval {
    const char* stap;
    const char* verwacht;
  };
  const rGeval gevallen[] = {
      {"prepared", "old"},         // everything unpacked and synced, no journal yet
      {"journal-written", "old"},  // the rows not committed: undone
      {"rows-committed", "new"},   // the rows in, no folder moved: finished
      {"between-renames", "new"},  // the slider folder moved aside, the new one not in
  };
  // After "old" the loop goes on with the same administration, so the next import also shows that
  // a shop whose import was undone can take a new one. After "new" there would be nothing left to
  // tell apart, so a fresh one is made.
  for (const rGeval& g : gevallen) {
    // False would mean that the import ran to its end without reaching the step, for instance
    // because the step's name no longer exists in the program. The test stops then, as the checks
    // below would say nothing about that step.
    ASSERT_TRUE(Importeren(QString::fromLatin1(g.stap))) << g.stap << ": " << uitvoer.toStdString();
    TDbConnection& db = Heropenen();
    EXPECT_EQ(Stand(db), QString::fromLatin1(g.verwacht)) << g.stap;
    EXPECT_EQ(Resten(admin->Folder()), QStringList()) << g.stap;
    // Back to the old look for the next step.
    if (QString::fromLatin1(g.verwacht) == "new")
      Opnieuw();
  }
}

TEST_F(TemplateGedood, AnImportKilledAtRandomMomentsIsNeverHalfDone) {
  // A run to its end first: the new look, and how long the second process
  // lives, over which the kills are then spread.
  QElapsedTimer duur;
  duur.start();
  ASSERT_FALSE(Importeren(QString())) << uitvoer.toStdString();
  const qint64 heel = duur.elapsed();
  EXPECT_EQ(Stand(Heropenen()), "new");
  EXPECT_EQ(Resten(admin->Folder()), QStringList());
  Opnieuw();
  int gedood = 0;
  constexpr int kPogingen = 10;
  for (int poging = 0; poging < kPogingen; ++poging) {
    // The delays fall in the middle of ten equal parts of the time between 100 ms and a whole run.
    // With a whole run of 2100 ms the first is 100 + 2000 * 1 / 20 = 200 ms and the last 100 +
    // 2000 * 19 / 20 = 2000 ms.
    const int naMs = static_cast<int>(100 + (heel - 100) * (2 * poging + 1) / (2 * kPogingen));
    gedood += Importeren(QString(), naMs) ? 1 : 0;
    // Either state is good, since the moment of the kill decides which one it is. What may not
    // happen is a mixture, or remains of the import after the opening.
    const QString stand = Stand(Heropenen());
    EXPECT_TRUE(stand == "old" || stand == "new") << "killed after " << naMs << " ms: " << stand.toStdString();
    EXPECT_EQ(Resten(admin->Folder()), QStringList()) << naMs;
    if (stand == "new")
      Opnieuw();
  }
  // A later run may be faster than the one measured and end before its kill. At least 5 of the 10
  // have to be cut off, or the test would have shown too little.
  EXPECT_GE(gedood, kPogingen / 2) << "most runs were killed midway (a whole run takes " << heel << " ms)";
}

TEST_F(TemplateGedood, ABrokenOrForeignJournalIsNeverFollowed) {
  const QString journaal = admin->Folder() + "/template-import.journal";
  const QString buiten = Buiten("buiten");
  WriteFile(buiten + "/houden.txt", "blijft");
  // Has the form of an import's work folder, so the opening recognises it as a leftover. The
  // slider picture inside is what a journal that was followed would bring into the shop.
  const QString werk = admin->Folder() + "/tpldef-import-999999-abcdef";
  WriteFile(werk + "/package/slider/kwaad.jpg", "kwaad");
  // The token the database holds, so only the paths can stop it.
  Db(*admin).Execute("INSERT INTO settings (\"key\", value) VALUES ('TemplateImportToken', 'T')");
  // Each journal has one thing wrong. In the last, the target begins with the real slider folder,
  // so comparing the start of the path would let it through; only working out the ".." parts shows
  // that it leads outside the administration.
  const QList<QByteArray> journalen = {
      "{\"token\": \"T\", \"work\": \"" + werk.toUtf8() + "\", \"steps\": [",  // half written
      "{\"token\": \"T\", \"work\": \"" + werk.toUtf8() + "\", \"steps\": [{\"folder\": true, \"target\": \"" +
          buiten.toUtf8() + "\", \"new\": \"" + werk.toUtf8() + "/package/slider\", \"old\": \"" + werk.toUtf8() +
          "/old/x\"}]}",  // a target outside the administration
      "{\"token\": \"T\", \"work\": \"" + buiten.toUtf8() + "\", \"steps\": [{\"folder\": true, \"target\": \"" +
          GeefMapPicturesSlider().toUtf8() + "\", \"new\": \"" + buiten.toUtf8() + "\", \"old\": \"" + buiten.toUtf8() +
          "/old\"}]}",  // a work folder outside it
      "{\"token\": \"T\", \"work\": \"" + werk.toUtf8() + "\", \"steps\": [{\"folder\": true, \"target\": \"" +
          GeefMapPicturesSlider().toUtf8() + "/../../../..\", \"new\": \"" + werk.toUtf8() +
          "/package/slider\", \"old\": \"" + werk.toUtf8() + "/old/x\"}]}",  // a way out by ".."
  };
  for (const QByteArray& inhoud : journalen) {
    // The opening in the previous round removed the work folder, so it is made again for each
    // journal.
    WriteFile(werk + "/package/slider/kwaad.jpg", "kwaad");
    WriteFile(journaal, inhoud);
    TDbConnection& db = Heropenen();
    EXPECT_EQ(Stand(db), "old") << inhoud.toStdString();
    EXPECT_EQ(ReadFile(buiten + "/houden.txt"), "blijft") << inhoud.toStdString();
    EXPECT_FALSE(QFileInfo::exists(journaal)) << inhoud.toStdString();
    EXPECT_EQ(Resten(admin->Folder()), QStringList()) << "the dead process's work folder goes";
  }
}

TEST_F(TemplateGedood, APackageWhoseTranslationsAreNoXmlChangesNothing) {
  // The pages and the slider picture are in order; only the translations, the last entry, are cut
  // off in the middle. The whole package has to be judged before its first part is stored, or the
  // page "Nieuw 0" would be there.
  test::SchrijfRauwArchief(
      pakket, {{"mediablocks_catalogpages.xml", PaginasXml({{{"Volgorde", 1}, {"Nummer", 40}, {"Naam", "Nieuw 0"}}})},
               {"slider/nieuw.jpg", "n"},
               {"languages8.xml", "<languages><w>kapot"}});
  scope->AnswerButton(100);
  EXPECT_FALSE(TemplateTVLInstellingenOverzetten_Import(teioFull, pakket, false));
  EXPECT_EQ(scope->Dialogs().size(), 1);
  EXPECT_EQ(Stand(Db(*admin)), "old");
  EXPECT_EQ(Resten(admin->Folder()), QStringList());
}

TEST_F(TemplateGedood, TheOpeningRemovesWhatKilledRunsLeftAndKeepsWhatLiveOnesHold) {
  TCentralModule& cm = admin->Central();
  // The sessions' folder is named after the administration. With an empty name the path below
  // would be the temporary folder itself, so the test fills in a name of its own.
  if (cm.AdministratieNaam.isEmpty())
    cm.AdministratieNaam = QStringLiteral("Winkel");
  cm.AdministratieTempStamp = QStringLiteral("dezesessie");
  const QString sessies = GeefTempMap() + "/" + cm.AdministratieNaam;
  // A killed run's session folder: its lock names a process that is gone.
  const QString gedood = sessies + "/gedoodesessie";
  QDir().mkpath(gedood);
  WriteFile(gedood + "/tpldef/tpldefabc123/groot.bin", QByteArray(100000, 'x'));
  // A child process takes the lock and ends, so that the lock file names a process that really
  // existed and is gone.
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    QLockFile slot(gedood + "/.held-by-a-running-program");
    // With 0 a lock does not become stale through age. What counts is whether the process named in
    // it is still there.
    slot.setStaleLockTime(0);
    ::_exit(slot.tryLock(0) ? 0 : 1);  // ends without letting go
  }
  int status = 0;
  // Waiting also clears the child from the process table. Until then its number would still exist,
  // and the lock would look as if someone held it.
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // A running session's (this process holds it) and an older version's
  // (no lock) stay.
  const QString levend = sessies + "/levendesessie";
  QDir().mkpath(levend);
  // Stays locked until the end of the test, because the object has to outlive the opening below;
  // its destructor would release the lock.
  QLockFile houden(levend + "/.held-by-a-running-program");
  houden.setStaleLockTime(0);
  ASSERT_TRUE(houden.tryLock(0));
  const QString ouder = sessies + "/oudeversie";
  WriteFile(ouder + "/x.txt", "x");
  // Copies an earlier import left beside the picture folders: old ones go,
  // one just made stays.
  const QString pictures = QFileInfo(GeefMapPicturesSlider()).absolutePath();
  WriteFile(pictures + "/slider.old-Ab12Cd/oud.jpg", "oud");
  WriteFile(GeefMediablokkenMap(1) + "/7.new-Xy34Zw/b.txt", "b");
  WriteFile(pictures + "/slider.new-Qq11Rr/net.jpg", "net");
  // Two days back. The times are set after the files were written, since creating a file in a
  // folder renews that folder's change time. The copy slider.new-Qq11Rr keeps its fresh time and
  // so could still belong to an import that is running.
  const time_t lang = QDateTime::currentDateTime().addDays(-2).toSecsSinceEpoch();
  for (const QString& map : {pictures + "/slider.old-Ab12Cd", GeefMediablokkenMap(1) + "/7.new-Xy34Zw"}) {
    const utimbuf tijden{lang, lang};
    ASSERT_EQ(::utime(QFile::encodeName(map).constData(), &tijden), 0);
  }

  Heropenen();
  EXPECT_FALSE(QFileInfo::exists(gedood)) << "a killed run's temporary folder goes at the opening";
  EXPECT_TRUE(QFileInfo::exists(levend));
  EXPECT_TRUE(QFileInfo::exists(ouder + "/x.txt"));
  EXPECT_FALSE(QFileInfo::exists(pictures + "/slider.old-Ab12Cd"));
  EXPECT_FALSE(QFileInfo::exists(GeefMediablokkenMap(1) + "/7.new-Xy34Zw"));
  EXPECT_TRUE(QFileInfo::exists(pictures + "/slider.new-Qq11Rr/net.jpg"));
  EXPECT_EQ(Stand(Db(*admin)), "old");
}

// The second process of the tests above: only run by them.
TEST(TemplateKind, DISABLED_ImportsUntilKilled) {
  // Without the folder in the environment the test stops at once, so running it by hand together
  // with the other disabled tests touches no administration.
  const QString map = qEnvironmentVariable("BR_TPL_KILL_FOLDER");
  const QByteArray stap = qgetenv("BR_TPL_KILL_STEP");
  ASSERT_FALSE(map.isEmpty());
  test::TScriptedPresenterScope scope;
  TMultiShopEigenaar winkels;
  // Opens the administration that the waiting test made, so both processes work on the same folder
  // and database.
  test::TTestAdministratie admin(false, map);
  ASSERT_TRUE(admin.Verbinden());
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  // The import calls this hook with the name of the step it has reached. SIGKILL ends the process
  // on the spot: no destructor runs and no transaction is closed, so what is on disk is what a
  // power cut in the program's life would leave to the next opening.
  TemplateImportStapHook() = [stap](const char* hier) {
    if (stap == hier)
      ::raise(SIGKILL);
  };
  // Reached only when no step matched and no kill came from outside. The process then ends
  // normally, and Importeren reports false.
  EXPECT_TRUE(TemplateTVLInstellingenOverzetten_Import(teioFull, qEnvironmentVariable("BR_TPL_KILL_PACKAGE"), false));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

}  // namespace
