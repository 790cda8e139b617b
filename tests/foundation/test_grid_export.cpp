// The export of a grid view on a real administration: the spreadsheet read
// back through the archive reader and the XML helpers, the HTML parsed back,
// texts that look like formulas or markup, the export file's name, and a
// folder that cannot be written.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Mappen.h"
#include "foundation/U_GridExport.h"
#include "foundation/U_brcxGrid.h"
#include "foundation/U_files.h"
#include "foundation/foundation_test_helpers.h"
#include "platform/archive/U_Archive.h"
#include "platform/ui/U_GridTableView.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brevanto;

namespace {

// Collects what would have been opened through the desktop.
class TOpener : public QObject {
  Q_OBJECT
 public:
  // setUrlHandler finds the slot by its name at run time, so Open must stay a slot with that
  // spelling and a QUrl argument, and the class needs its Q_OBJECT and the moc include at the end.
  // While it is registered, a file URL passed to QDesktopServices::openUrl ends up in files and no
  // desktop program starts.
  TOpener() { QDesktopServices::setUrlHandler("file", this, "Open"); }
  // The registration holds for the whole process, so it is withdrawn before the object it points
  // to is gone.
  ~TOpener() override { QDesktopServices::unsetUrlHandler("file"); }
  QStringList files;
 public slots:
  void Open(const QUrl& url) { files << url.toLocalFile(); }
};

class GridExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(admin.Verbinden());
    admin.VersieActueel();
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
    // The table is emptied first, so the row counts and positions in the tests rest on the three
    // rows below alone.
    Db().Execute("DELETE FROM Talen");
    // "=1+1" looks like a formula. The second text mixes a tag, a quote and an entity that is
    // already escaped, so both a missing and a doubled escape would change it. A null QString
    // stands for a database null.
    const struct {
      const char* code;
      bool basis;
      QString quindra;
    } rijen[] = {{"NL", true, "=1+1"}, {"EN", false, "<b>&amp; \"x\""}, {"DE", false, QString()}};
    for (const auto& r : rijen)
      Db().Execute("INSERT INTO Talen (Code, Geselecteerd, Basis, Quindrataal) VALUES (?, ?, ?, ?)",
                   {TDbValue(QString::fromLatin1(r.code)), TDbValue(true), TDbValue(r.basis),
                    r.quindra.isNull() ? TDbValue() : TDbValue(r.quindra)});
    talen = std::make_unique<TMBTable>(&admin.DataMod().EDBDatabase);
    talen->SetTableName("Talen");
    talen->Open();
    venster.setObjectName("ExportVenster");
    grid = new TbrcxGrid("Grid_Export", &venster);
    view = grid->AddView("View_Talen", talen.get());
    (new QVBoxLayout(&venster))->addWidget(grid);
    // The user's arrangement: what the export follows.
    view->horizontalHeader()->moveSection(view->horizontalHeader()->visualIndex(view->ColumnOfField("Quindrataal")), 0);
    // One hidden column is why the tests expect FieldCount() - 1 columns.
    view->SetColumnVisible("CreatedOn", false);
    ASSERT_TRUE(view->SortBy("Code", true));
  }
  // The grid goes while its table still exists. Deleting a child also takes it out of its parent,
  // so venster does not delete it again, and after a SetUp that stopped early the pointer is still
  // null.
  void TearDown() override { delete grid; }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }

  // Members are destroyed in reverse order, so the window goes before the table and the table
  // before the administration that holds its connection.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  std::unique_ptr<TMBTable> talen;
  QWidget venster;
  TbrcxGrid* grid = nullptr;
  TcxGridDBTableView* view = nullptr;
};

// The cells of the first sheet, row by row, as texts.
QList<QStringList> Blad(const QString& xlsx) {
  QDomDocument doc;
  EXPECT_TRUE(doc.setContent(ZipEntryLezen(xlsx, "xl/worksheets/sheet1.xml")));
  QList<QStringList> rijen;
  const QDomNodeList rows = doc.elementsByTagName("row");
  for (int r = 0; r < rows.size(); ++r) {
    QStringList cellen;
    const QDomNodeList cs = rows.at(r).toElement().elementsByTagName("c");
    // Only cells present in the XML are collected and their cell reference is not read, so an
    // index in the list is not a column number: a row whose first column was left out starts with
    // its second.
    for (int c = 0; c < cs.size(); ++c) {
      const QDomElement cel = cs.at(c).toElement();
      EXPECT_TRUE(cel.elementsByTagName("f").isEmpty()) << "never a formula";
      // An inline string has its text under "is", any other cell its value under "v"; a missing
      // element reads as an empty text.
      cellen << (cel.attribute("t") == "inlineStr" ? cel.firstChildElement("is").text()
                                                   : cel.firstChildElement("v").text());
    }
    rijen << cellen;
  }
  return rijen;
}

}  // namespace

TEST_F(GridExport, TheSpreadsheetHoldsTheVisibleColumnsInOrderAndTextsAsTexts) {
  QTemporaryDir map;
  const QString bestand = map.filePath("uit.xlsx");
  QString fout;
  ASSERT_TRUE(GridViewNaarXlsx(*view, bestand, &fout)) << fout.toStdString();
  EXPECT_FALSE(QFile::exists(bestand + ".part"));
  const QList<QStringList> blad = Blad(bestand);
  // The caption row and three data rows.
  ASSERT_EQ(blad.size(), 4);
  EXPECT_EQ(blad.at(0).first().compare("Quindrataal", Qt::CaseInsensitive), 0);
  EXPECT_EQ(blad.at(0).size(), view->DataSet()->FieldCount() - 1) << "CreatedOn is hidden";
  EXPECT_EQ(blad.at(1).first(), QStringLiteral("=1+1")) << "NL first: sorted descending";
  EXPECT_EQ(blad.at(2).first(), QStringLiteral("<b>&amp; \"x\""));
  EXPECT_EQ(blad.at(3).first(), QStringLiteral("DE")) << "a null cell is left empty";
  const QByteArray xml = ZipEntryLezen(bestand, "xl/worksheets/sheet1.xml");
  // Blad gives unescaped text, so the raw XML is looked at as well: the text stands in a string
  // element with its equals sign in place.
  EXPECT_TRUE(xml.contains("<t>=1+1</t>")) << xml.left(600).toStdString();
}

TEST_F(GridExport, TheHtmlTableParsesBackWithEveryValueEscaped) {
  QTemporaryDir map;
  const QString bestand = map.filePath("uit.html");
  QString fout;
  ASSERT_TRUE(GridViewNaarHtml(*view, bestand, &fout)) << fout.toStdString();
  QFile f(bestand);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&f);
  QList<QStringList> rijen;
  // A parse error also makes atEnd() true, so the loop stops on broken markup and hasError() below
  // tells that from a normal end. A raw <b> inside a cell would be such an error, since
  // readElementText accepts no child elements.
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("tr"))
      rijen << QStringList();
    if (xml.isStartElement() && (xml.name() == QLatin1String("td") || xml.name() == QLatin1String("th")))
      rijen.last() << xml.readElementText();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  ASSERT_EQ(rijen.size(), 4);
  EXPECT_EQ(rijen.at(1).first(), QStringLiteral("=1+1"));
  EXPECT_EQ(rijen.at(2).first(), QStringLiteral("<b>&amp; \"x\""));
  // Unlike in the spreadsheet, the null keeps its own cell here, so the first entry is the empty
  // text and not the code.
  EXPECT_EQ(rijen.at(3).first(), QString()) << "DE: a null shows empty";
}

// A grouped view is exported as it shows with every group opened: each
// group's caption on a row of its own, then its rows in the view's order.
TEST_F(GridExport, AGroupedViewGivesEachGroupsCaptionBeforeItsRows) {
  ASSERT_TRUE(view->GroupBy("Basis"));
  const TField& basis = *talen->FindField("Basis");
  // The last argument is the number of rows in the group: EN and DE have Basis false, NL alone has
  // it true.
  const QString nee = TcxGridDBTableView::GroupCaption(basis, TDbValue(false), 2);
  const QString ja = TcxGridDBTableView::GroupCaption(basis, TDbValue(true), 1);
  EXPECT_TRUE(nee.endsWith("(2)")) << nee.toStdString();
  QTemporaryDir map;
  QString fout;
  ASSERT_TRUE(GridViewNaarXlsx(*view, map.filePath("groepen.xlsx"), &fout)) << fout.toStdString();
  const QList<QStringList> blad = Blad(map.filePath("groepen.xlsx"));
  // One caption row, two group rows and three data rows: 1 + 2 + 3 = 6.
  ASSERT_EQ(blad.size(), 6);
  EXPECT_EQ(blad.at(1), QStringList({nee}));
  EXPECT_EQ(blad.at(2).first(), QStringLiteral("<b>&amp; \"x\"")) << "EN before DE: sorted descending";
  EXPECT_EQ(blad.at(3).first(), QStringLiteral("DE"));
  EXPECT_EQ(blad.at(4), QStringList({ja}));
  EXPECT_EQ(blad.at(5).first(), QStringLiteral("=1+1"));

  ASSERT_TRUE(GridViewNaarHtml(*view, map.filePath("groepen.html"), &fout)) << fout.toStdString();
  QFile f(map.filePath("groepen.html"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QDomDocument html;
  ASSERT_TRUE(html.setContent(&f));
  const QDomNodeList rijen = html.elementsByTagName("tr");
  ASSERT_EQ(rijen.size(), 6);
  // Row 4 is the second group's caption, after the column captions, the first group's caption and
  // its two rows.
  const QDomElement kop = rijen.at(4).firstChildElement();
  EXPECT_EQ(kop.tagName(), QStringLiteral("th"));
  EXPECT_EQ(kop.text(), ja);
  // The caption spans the visible columns; Basis still counts as one of them while the view is
  // grouped on it.
  EXPECT_EQ(kop.attribute("colspan").toInt(), view->DataSet()->FieldCount() - 1);
}

TEST_F(GridExport, TheExportGoesToTheTemporaryFolderUnderItsOwnNameAndOpens) {
  TOpener opener;
  const QString eerste = GridExporteren(grid, false);
  ASSERT_FALSE(eerste.isEmpty());
  EXPECT_EQ(eerste, AddTrailingBackslash(GeefTempMap()) + "Brevanto/GridExport~1.xlsx");
  EXPECT_EQ(opener.files, QStringList({eerste}));
  // The old file is replaced; one that cannot be removed moves the export on.
  EXPECT_EQ(GridExporteren(grid, false), eerste);
  const QString map = QFileInfo(eerste).path();
  ASSERT_TRUE(QFile::remove(eerste));
  // A folder with something in it now has the export's name, and a plain file removal cannot clear
  // it.
  ASSERT_TRUE(QDir().mkpath(eerste + "/bezet"));
  // The blocked name is the .xlsx one, so the HTML export still gets number 1 while the next
  // spreadsheet name moves to 2.
  EXPECT_EQ(GridExporteren(grid, true), map + "/GridExport~1.html");
  EXPECT_EQ(GridExportBestand(map, ".xlsx"), map + "/GridExport~2.xlsx");
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

TEST_F(GridExport, AFolderThatCannotBeWrittenGivesAMessageAndNoFile) {
  TOpener opener;
  // An ordinary user of the machine, whose export folder is read-only.
  const QString systeem = QDir::tempPath();
  const QString wortel = QFileInfo(systeem).path();
  struct stat w {
  }, s{};
  // The modes of the temporary folder and its parent are kept to be put back at the end; in
  // between they are widened so that another user can reach and write the temporary folder.
  ASSERT_EQ(::stat(QFile::encodeName(wortel).constData(), &w), 0);
  ASSERT_EQ(::stat(QFile::encodeName(systeem).constData(), &s), 0);
  ::chmod(QFile::encodeName(wortel).constData(), 0755);
  ::chmod(QFile::encodeName(systeem).constData(), 01777);
  scope->AnswerButton(1);
  // Starts non-empty, so the check for an empty name proves that the export returned one.
  QString bestand = "x";
  QString map = AddTrailingBackslash(GeefTempMap()) + "Brevanto";
  const QStringList voor = QDir(map).entryList(QDir::Files);
  {
    // Mode bits do not stop root, so the export has to run as an ordinary user. The block ends
    // that before the outer folders get their modes back.
    test::TAsNobody nobody;
    ASSERT_TRUE(nobody.ok());
    map = AddTrailingBackslash(GeefTempMap()) + "Brevanto";
    // mkpath also succeeds on a folder that already exists. Mode 0555 takes the write right from
    // the folder's owner too.
    if (QDir().mkpath(map))
      ::chmod(QFile::encodeName(map).constData(), 0555);
    bestand = GridExporteren(grid, false);
    ::chmod(QFile::encodeName(map).constData(), 0755);
  }
  ::chmod(QFile::encodeName(systeem).constData(), s.st_mode & 07777);
  ::chmod(QFile::encodeName(wortel).constData(), w.st_mode & 07777);
  EXPECT_TRUE(bestand.isEmpty());
  EXPECT_EQ(scope->Dialogs().size(), 1);
  EXPECT_TRUE(opener.files.isEmpty());
  EXPECT_EQ(QDir(map).entryList(QDir::Files), voor) << "no file left half written";
}

TEST_F(GridExport, AClosedDatasetExportsNothingAndSaysWhy) {
  talen->Close();
  QTemporaryDir map;
  QString fout;
  EXPECT_FALSE(GridViewNaarXlsx(*view, map.filePath("dicht.xlsx"), &fout));
  EXPECT_FALSE(fout.isEmpty());
  EXPECT_FALSE(GridViewNaarHtml(*view, map.filePath("dicht.html"), &fout));
  // Lists every file, so a partly written one under another name would show up as well.
  EXPECT_TRUE(QDir(map.path()).entryList(QDir::Files).isEmpty());
  // The view of a closed dataset still keeps and gives its layout.
  EXPECT_EQ(view->model()->rowCount(), 0);
  const QString layout = view->StoreLayout();
  EXPECT_TRUE(view->RestoreLayout(layout));
}

#include "test_grid_export.moc"
