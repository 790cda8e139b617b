// The dataset and control helpers: delimited exports, copying a record,
// closing the datasets of a form, memo texts, check boxes and captions.
#include <gtest/gtest.h>

#include "foundation/U_DataSetHelpers.h"
#include "platform/db/U_MemTable.h"
#include "support/U_TestEnvironment.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QWidget>

using namespace brevanto;

namespace {

// A memory table with fields A, B, C and two rows.
std::unique_ptr<TMemTable> ThreeFields() {
  auto m = std::make_unique<TMemTable>();
  m->AddAutoIncField(QStringLiteral("id"));
  m->AddField(QStringLiteral("A"), ftString, 10);
  m->AddField(QStringLiteral("B"), ftDecimal);
  m->AddField(QStringLiteral("C"), ftString, 20);
  m->Open();
  // The first row is plain. The second holds letters that take one byte in Windows-1252 but two or
  // three in UTF-8, and a value with a semicolon and quotes, so encoding and quoting both show in
  // the exported bytes.
  const struct {
    const char* a;
    const char* b;
    const char* c;
  } rows[] = {{"een", "1.5", "x y"}, {"tw\xc3\xa9\xe2\x82\xac", "-2", "z;\"q\""}};
  for (const auto& r : rows) {
    m->Append();
    m->FieldByName(QStringLiteral("A")).SetAsString(QString::fromUtf8(r.a));
    m->FieldByName(QStringLiteral("B")).SetAsString(QString::fromUtf8(r.b));
    m->FieldByName(QStringLiteral("C")).SetAsString(QString::fromUtf8(r.c));
    m->Post();
  }
  // The hidden id and the label Naam tell the two exports apart: DataSetToCsvFile follows
  // visibility and labels, MemDataToCsvFile writes all fields under their field names.
  m->FieldByName(QStringLiteral("id")).SetVisible(false);
  m->FieldByName(QStringLiteral("A")).SetDisplayLabel(QStringLiteral("Naam"));
  return m;
}

class DataSetHelpers : public test::TTempFolderTest {};

}  // namespace

TEST_F(DataSetHelpers, ExportsVisibleFieldsWithTheOriginalsSeparators) {
  auto m = ThreeFields();
  // The number picks the separator: in these tests 0 is a comma, 1 and 7 a semicolon and 2 a
  // vertical bar. The last argument asks for a header line.
  DataSetToCsvFile(*m, Path("a.csv"), 0, true);
  EXPECT_EQ(test::ReadFile(Path("a.csv")), QByteArray("Naam,B,C\r\neen,1.5,x y\r\ntw\xe9\x80,-2,z;\"q\"\r\n"));
  // An invisible last field leaves a trailing separator.
  m->FieldByName(QStringLiteral("C")).SetVisible(false);
  DataSetToCsvFile(*m, Path("b.csv"), 2, false);
  // A separator follows a visible field unless that field is the last of the table. With C hidden,
  // B is therefore still followed by one.
  EXPECT_EQ(test::ReadFile(Path("b.csv")), QByteArray("een|1.5|\r\ntw\xe9\x80|-2|\r\n"));
  // A and C visible, B not: A, the separator, C.
  m->FieldByName(QStringLiteral("C")).SetVisible(true);
  m->FieldByName(QStringLiteral("B")).SetVisible(false);
  DataSetToCsvFile(*m, Path("c.csv"), 7, false);
  EXPECT_EQ(test::ReadFile(Path("c.csv")), QByteArray("een;x y\r\ntw\xe9\x80;z;\"q\"\r\n"));
  // The export walks through the rows, so it must switch the controls on again and leave the table
  // at its start.
  EXPECT_FALSE(m->ControlsDisabled());
  EXPECT_TRUE(m->Bof());
}

TEST_F(DataSetHelpers, ExportsInUtf8QuotingOnlyWhatWouldBreakTheLine) {
  auto m = ThreeFields();
  m->Append();
  // This row holds what the earlier rows lack: a leading equals sign, line breaks inside values
  // and letters that Windows-1252 does not have.
  m->FieldByName(QStringLiteral("A")).SetAsString(QString::fromUtf8("=1+1"));
  m->FieldByName(QStringLiteral("B")).SetAsString(QString::fromUtf8("regel\r\ntwee"));
  m->FieldByName(QStringLiteral("C")).SetAsString(QString::fromUtf8("\xc4\x8d\xc5\x82 x\ny"));
  m->Post();
  DataSetToCsvFile(*m, Path("u.csv"), 1, false, {.utf8MetBom = true, .aanhalenWaarNodig = true});
  // Clean values as they are (a space, a leading "=" included); ";", a
  // quote, CR and LF quoted with the quote doubled; letters outside
  // Windows-1252 kept.
  EXPECT_EQ(test::ReadFile(Path("u.csv")), QByteArray("\xef\xbb\xbf"
                                                      "een;1.5;x y\r\n"
                                                      "tw\xc3\xa9\xe2\x82\xac;-2;\"z;\"\"q\"\"\"\r\n"
                                                      "=1+1;\"regel\r\ntwee\";\"\xc4\x8d\xc5\x82 x\ny\"\r\n"));
  // Without the options the same rows keep the old form: no mark, no
  // quotes, "?" for what Windows-1252 lacks.
  DataSetToCsvFile(*m, Path("w.csv"), 1, false);
  EXPECT_TRUE(test::ReadFile(Path("w.csv")).startsWith(QByteArray("een;1.5;x y\r\ntw\xe9\x80;-2;z;\"q\"\r\n")));
  // Each of the two unknown letters becomes one question mark, and the line feed inside the value
  // goes out unquoted, so this record covers more than one line of the file.
  EXPECT_TRUE(test::ReadFile(Path("w.csv")).endsWith(QByteArray("?? x\ny\r\n")));
  // The separator that is quoted is the one in use: "," with kind 0.
  DataSetToCsvFile(*m, Path("k.csv"), 0, false, {.utf8MetBom = false, .aanhalenWaarNodig = true});
  EXPECT_TRUE(test::ReadFile(Path("k.csv")).startsWith(QByteArray("een,1.5,x y\r\n")));
  // The quotes in this value are reason enough to wrap it, whichever separator is in use.
  EXPECT_TRUE(test::ReadFile(Path("k.csv")).contains(QByteArray(",\"z;\"\"q\"\"\"\r\n")));
}

TEST_F(DataSetHelpers, ExportsAMemoryTableQuotedInUtf8) {
  auto m = ThreeFields();
  m->Close();
  // The export must cope with a closed table and leave it closed. No rows are left after closing,
  // so the file holds just the byte order mark and the header.
  MemDataToCsvFile(*m, Path("m.csv"), true);
  EXPECT_FALSE(m->Active());
  EXPECT_EQ(test::ReadFile(Path("m.csv")), QByteArray("\xef\xbb\xbfid;A;B;C\r\n"));
  auto full = ThreeFields();
  MemDataToCsvFile(*full, Path("n.csv"), false);
  EXPECT_TRUE(full->Active());
  // A space is enough for quotes in this export, whereas DataSetToCsvFile leaves x y bare.
  EXPECT_EQ(test::ReadFile(Path("n.csv")),
            QByteArray("\xef\xbb\xbf"
                       "1;een;1.5;\"x y\"\r\n2;tw\xc3\xa9\xe2\x82\xac;-2;\"z;\"\"q\"\"\"\r\n"));
}

TEST_F(DataSetHelpers, DuplicatesARecordWithoutItsAutoIncrementAndTruncatesText) {
  auto m = ThreeFields();
  m->First();
  // The copy is a new record still being edited. Its id stays null until Post hands out the next
  // number, 3 after the two existing rows, so the copy cannot clash with its source.
  ASSERT_TRUE(DuplicateCurrentRecord(*m));
  EXPECT_EQ(m->State(), dsInsert);
  EXPECT_TRUE(m->FieldByName(QStringLiteral("id")).IsNull());
  EXPECT_EQ(m->FieldByName(QStringLiteral("A")).AsString(), "een");
  // Field A is ten characters wide, so the text is cut after "een heel l" and not refused.
  SetFieldTextTruncated(m->FieldByName(QStringLiteral("A")), QStringLiteral("een heel lange naam"));
  EXPECT_EQ(m->FieldByName(QStringLiteral("A")).AsString(), "een heel l");
  m->Post();
  EXPECT_EQ(m->FieldByName(QStringLiteral("id")).AsInteger(), 3);
  m->Close();
  // A closed table has no current record to copy, which is reported by the result and not by an
  // exception.
  EXPECT_FALSE(DuplicateCurrentRecord(*m));
}

TEST_F(DataSetHelpers, ClosesTheDatasetsOfAFormButItsMemoryTables) {
  QWidget form;
  auto* child = new QWidget(&form);
  TMemTable memory;
  memory.AddField(QStringLiteral("a"), ftInteger);
  memory.SetOwner(&form);
  memory.Open();
  // A dataset that is no memory table.
  struct TQueryLike : TRowSetDataSet {
    // One field and no rows are enough for an open dataset. The write methods stay empty because
    // nothing is posted here.
    void DoOpen() override { CreateField(QStringLiteral("x"), ftInteger, 0, false, false, false, false); }
    void DoClose() override {}
    void InsertRow(TDbRow&, const std::vector<bool>&) override {}
    void UpdateRow(const TDbRow&, TDbRow&, const std::vector<bool>&) override {}
    void DeleteRow(const TDbRow&) override {}
  } other;
  // Owned by the child and not by the form itself, so the search has to go down through nested
  // widgets.
  other.SetOwner(child);
  other.Open();
  CloseAllDataSets(&form);
  // The memory table has to stay open although the form owns it directly; as seen above, closing
  // would lose its rows.
  EXPECT_TRUE(memory.Active());
  EXPECT_FALSE(other.Active());
}

TEST_F(DataSetHelpers, MemosChecksCaptionsAndGrids) {
  QPlainTextEdit memo;
  TextToCxMemoLines(QStringLiteral("een"), &memo);
  // Every line gets a closing carriage return, the last one too. An empty memo gives an empty text
  // and not a single return.
  EXPECT_EQ(CxMemoLinesToText(&memo), "een\r");
  TextToCxMemoLines(QString(), &memo);
  EXPECT_EQ(CxMemoLinesToText(&memo), "");
  TextToCxMemoLines(QStringLiteral("a\rb\r"), &memo);
  // The closing return of the input ends line b and does not start a third line, so the text
  // survives the round trip.
  EXPECT_EQ(MemoLinesToText(&memo), "a\rb\r");
  PipeTextToCxMemo(QStringLiteral("x|y|z"), &memo);
  // The bar closes each item here, so the text comes back with one more bar than was put in.
  EXPECT_EQ(CxMemoToPipeText(&memo), "x|y|z|");
  EXPECT_EQ(CxMemoLinesJoined(&memo, QStringLiteral(", ")), "x, y, z, ");

  QCheckBox box;
  int changes = 0;
  QObject::connect(&box, &QCheckBox::toggled, [&](bool) { ++changes; });
  SetCheckedSilently(&box, true);
  EXPECT_TRUE(box.isChecked());
  EXPECT_EQ(changes, 0);
  box.setChecked(false);
  // The normal change is still reported, so the silent call has not left the signals blocked.
  EXPECT_EQ(changes, 1);
  box.setEnabled(false);
  SetCheckedSilently(&box, true);
  // The box is checked, but being disabled makes the answer false.
  EXPECT_FALSE(IsCheckedAndEnabled(&box));

  QWidget form;
  form.setWindowTitle(QStringLiteral("Artikels"));
  SetCaptionSuffix(&form, QStringLiteral("x"));
  SetCaptionSuffix(&form, QStringLiteral("y"));
  // The second suffix replaces the first; otherwise each call would make the title longer.
  EXPECT_EQ(form.windowTitle(), "Artikels - y");

  test::WriteFile(Path("g.csv"), QByteArray("a;b\r\nc;d;e\r\n"));
  QTableWidget grid(1, 1);
  LoadCsvFileIntoGrid(&grid, Path("g.csv"), u';');
  // The two lines are placed below the row the grid already had, so the second line lands in row
  // 2. The column count grows to the longest line, here three values.
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(grid.columnCount(), 3);
  EXPECT_EQ(grid.item(2, 2)->text(), "e");
}
