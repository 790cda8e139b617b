// The rules behind the article window's side lists, on both engines: the one
// copy buffer (one kind at a time), the combination paste that skips pairs
// an article has, the notes file in the encodings other programs write it
// in, the spreadsheet file kept inside its folder, the free-field value rows
// brought in line with the definitions by two statements, and the field
// commands' columns.
#include "catalogue/D_Artikelen.h"
#include "catalogue/Frame_ArtikelZijlijst.h"
#include "catalogue/U_ArtikelZijlijstCommandos.h"
#include "catalogue/U_ArtikelZijlijsten.h"
#include "catalogue/options/U_ArtikelVensterHost.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_GridTableView.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Gives empty bytes both for an empty file and for one that cannot be opened, so tests that care
// about the difference ask QFile::exists.
QByteArray Lezen(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Handles events until the time has passed, without sleeping in between, so timers of a few
// milliseconds get their turn.
void Pompen(int ms) {
  QElapsedTimer klok;
  klok.start();
  while (klok.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Finds the notes field by its object name. The callers use the result directly, so that name has
// to stay as it is.
QPlainTextEdit* Memo(QWidget* venster) {
  return venster->findChild<QPlainTextEdit*>(QStringLiteral("Memo_Aantekeningen"));
}

// Truncates first, so a shorter text leaves no tail of the previous one. A failed ASSERT leaves
// this helper only, not the test that called it.
void Schrijven(const QString& pad, const QByteArray& inhoud) {
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pad.toStdString();
  ASSERT_EQ(f.write(inhoud), inhoud.size());
}

TEST(ArtikelZijlijstenRegels, TheLevyLimitAndTheDiscountCategorySwitch) {
  // The argument is the number of levies the article has already: with 4 a fifth may be added,
  // with 5 the limit is reached.
  EXPECT_TRUE(ExtraheffingToevoegenMag(0));
  EXPECT_TRUE(ExtraheffingToevoegenMag(4));
  EXPECT_FALSE(ExtraheffingToevoegenMag(5)) << "a sixth levy";
  EXPECT_FALSE(ExtraheffingToevoegenMag(6));
  // Switched on, the category becomes NULL whatever was stored. Switched off, an empty or missing
  // category becomes Levend, while one that is already filled stays.
  EXPECT_TRUE(KortingscategorieNaSchakelaar(true, TDbValue("Dood")).IsNull());
  EXPECT_EQ(KortingscategorieNaSchakelaar(false, TDbValue()).ToText(), "Levend");
  EXPECT_EQ(KortingscategorieNaSchakelaar(false, TDbValue("")).ToText(), "Levend");
  EXPECT_EQ(KortingscategorieNaSchakelaar(false, TDbValue("Dood")).ToText(), "Dood");
}

TEST(ArtikelZijlijstenRegels, OneBufferHoldsOneKind) {
  // A new buffer has no kind yet, so neither paste is possible.
  rZijlijstKopie kopie;
  EXPECT_FALSE(kopie.KanCrossmarketingPlakken());
  EXPECT_FALSE(kopie.KanCombinatiePlakken());
  kopie.soort = zkCombinaties;
  kopie.combinaties << rCombinatieRegel{4, Currency::FromInteger(2), Currency::FromInteger(9)};
  EXPECT_TRUE(kopie.KanCombinatiePlakken());
  // A cross-marketing copy replaces it whole.
  kopie = rZijlijstKopie{zkCrossmarketing, 3, QStringLiteral("t"), {}, {}};
  // Assigning a whole new record, rather than changing the kind alone, is what removes the
  // combinations of the earlier copy.
  EXPECT_TRUE(kopie.KanCrossmarketingPlakken());
  EXPECT_FALSE(kopie.KanCombinatiePlakken());
  EXPECT_TRUE(kopie.combinaties.isEmpty());
  kopie.Wissen();
  // Clearing also resets the source article to -1, so nothing refers to the old copy.
  EXPECT_EQ(kopie.soort, zkGeen);
  EXPECT_EQ(kopie.bronartikel, -1);
}

class ArtikelZijlijsten : public test::TDataModTest {};

// The target has a combination with A of its own, so of the three copied rows two are new and one
// must be skipped without touching the existing amount and price.
TEST_P(ArtikelZijlijsten, CombinationsPasteInTheCopysOrderAndSkipPairsTheArticleHas) {
  const int bron = NieuwArtikel("Bron");
  const int a = NieuwArtikel("A"), b = NieuwArtikel("B"), c = NieuwArtikel("C");
  const int doel = NieuwArtikel("Doel");
  // Amount and price are given as text and stored as decimals in units of a ten-thousandth, so
  // 1.2345 becomes 12345.
  const auto comb = [&](int basis, int artikel, const char* aantal, const char* prijs) {
    Db().Execute("INSERT INTO Artcomb (Basisartikelnr, Combinatieartikelnr, Bijaantalvan, Prijs) VALUES (?, ?, ?, ?)",
                 {basis, artikel, TDbValue::Decimal(Currency::FromText(QString::fromLatin1(aantal)).Raw()),
                  TDbValue::Decimal(Currency::FromText(QString::fromLatin1(prijs)).Raw())});
  };
  // Inserted as C, A, B, while the copy has to start with A: its order is not the one in which the
  // rows were made.
  comb(bron, c, "3", "1.2345");
  comb(bron, a, "2", "9.95");
  comb(bron, b, "1", "0");
  comb(doel, a, "7", "1");
  const rZijlijstKopie kopie = CombinatiesKopieren(Db(), bron);
  ASSERT_TRUE(kopie.KanCombinatiePlakken());
  EXPECT_FALSE(kopie.KanCrossmarketingPlakken());
  ASSERT_EQ(kopie.combinaties.size(), 3);
  EXPECT_EQ(kopie.combinaties[0].combinatieartikelnr, a);
  EXPECT_EQ(kopie.combinaties[0].prijs, Currency::FromText(u"9.95"));

  const rCombinatiesGeplakt u = CombinatiesPlakkenOp(Db(), kopie, doel);
  EXPECT_EQ(u.toegevoegd, 2);
  EXPECT_EQ(u.overgeslagen, 1) << "the article's own combination with A stays";
  // The articles were made in the order A, B, C, so sorting by number puts A in row 0 and C in row
  // 2.
  const TDbResult rijen = Db().Execute(
      "SELECT Combinatieartikelnr, Bijaantalvan, Prijs FROM Artcomb WHERE Basisartikelnr = ? ORDER BY "
      "Combinatieartikelnr",
      {doel});
  ASSERT_EQ(rijen.rows.size(), 3u);
  // 70000 is the amount 7 the target had; a paste over it would have left 20000, the 2 from the
  // copy.
  EXPECT_EQ(rijen.rows[0][1].ToDecimalRaw(), 70000) << "A as the article had it";
  EXPECT_EQ(rijen.rows[2][0].ToInt64(), c);
  EXPECT_EQ(rijen.rows[2][2].ToDecimalRaw(), 12345);
  // Pasting onto the source itself adds nothing and leaves no half row.
  const rCombinatiesGeplakt zelf = CombinatiesPlakkenOp(Db(), kopie, bron);
  // The source has all three pairs already, so pasting onto it skips them all. This also covers a
  // selection that includes the source.
  EXPECT_EQ(zelf.toegevoegd, 0);
  EXPECT_EQ(zelf.overgeslagen, 3);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artcomb WHERE Basisartikelnr = ?", {bron}).ToInt64(), 3);
  // A cross-marketing copy pastes no combinations; a deleted target takes none.
  EXPECT_EQ(CombinatiesPlakkenOp(Db(), CrossmarketingKopieren(Db(), bron), NieuwArtikel("X")).toegevoegd, 0);
  // The article is made and then deleted, so its number is one that existed but no longer has a
  // row, as when it is removed after being selected.
  const int weg = NieuwArtikel("Weg");
  Db().Execute("DELETE FROM Artikels WHERE Nummer = ?", {weg});
  EXPECT_EQ(CombinatiesPlakkenOp(Db(), kopie, weg).toegevoegd, 0);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artcomb WHERE Basisartikelnr = ?", {weg}).ToInt64(), 0);
}

// Writes the file as other programs would, reads it through NotitiesLezen, and then checks byte
// for byte what NotitiesOpslaan leaves behind.
TEST_P(ArtikelZijlijsten, NotesAreReadInTheEncodingTheyWereWrittenInAndWrittenAsUtf8) {
  const int artikel = NieuwArtikel("Met notities");
  const QString pad = NotitiesBestand(artikel);
  ASSERT_FALSE(pad.isEmpty());
  EXPECT_EQ(QFileInfo(pad).fileName(), QString::number(artikel) + ".txt");
  EXPECT_EQ(QFileInfo(pad).absolutePath(), QFileInfo(GeefMapTextsNotes()).absoluteFilePath());
  // A missing file is an ordinary case and gives an empty text, not an error.
  EXPECT_EQ(NotitiesLezen(artikel), "") << "no file: no notes";

  const QString tekst = QStringLiteral("Crème brûlée – 5 €\r\nRegel 2");
  // The Windows-1252 text is split into two literals because a hex escape takes in the hex digits
  // that follow it: E9 directly followed by the letter e would be read as one longer number. The
  // other three cases hold the same text with a dash that is not in the first.
  const struct {
    const char* soort;
    QByteArray bytes;
  } gevallen[] = {
      {"Windows-1252", QByteArray("Cr\xE8me br\xFBl\xE9"
                                  "e - 5 \x80\r\nRegel 2")},
      {"UTF-8 with a mark", QByteArray("\xEF\xBB\xBF") + tekst.toUtf8()},
      {"UTF-8", tekst.toUtf8()},
      {"UTF-16LE", QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(tekst))},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.soort);
    Schrijven(pad, g.bytes);
    const QString gelezen = NotitiesLezen(artikel);
    // The Windows-1252 bytes contain a plain hyphen instead of the long dash, so this case has its
    // own expected text.
    if (QByteArray(g.soort) == "Windows-1252")
      EXPECT_EQ(gelezen, QStringLiteral("Crème brûlée - 5 €\r\nRegel 2"));
    else
      EXPECT_EQ(gelezen, tekst);
  }
  // A megabyte of Windows-1252 is read whole.
  QByteArray groot;
  // A line is 20 bytes, so the loop stops after 52,429 lines at 1,048,580 bytes, just over a
  // megabyte.
  while (groot.size() < 1024 * 1024)
    groot += QByteArray("Caf\xE9 na\xEFve \x80 regel\r\n");
  Schrijven(pad, groot);
  const QString grootGelezen = NotitiesLezen(artikel);
  // In Windows-1252 one byte is one character, and each of these fits one QChar, so the sizes must
  // be equal. A read that stopped halfway or changed the line ends would give another number.
  EXPECT_EQ(grootGelezen.size(), groot.size());
  EXPECT_TRUE(grootGelezen.startsWith(QStringLiteral("Café naïve € regel")));

  // Written as UTF-8, without a mark; only line breaks are notes too.
  NotitiesOpslaan(artikel, tekst);
  // The comparison is on bytes, so a mark at the start or a changed line end would fail.
  EXPECT_EQ(Lezen(pad), tekst.toUtf8());
  NotitiesOpslaan(artikel, QStringLiteral("\n\n"));
  EXPECT_EQ(Lezen(pad), QByteArray("\n\n"));
  // An empty memo removes the file; removing a file that is gone is no error.
  NotitiesOpslaan(artikel, QString());
  // Removing the file keeps no file and an empty memo the same thing: both are read back as an
  // empty text.
  EXPECT_FALSE(QFile::exists(pad));
  EXPECT_NO_THROW(NotitiesOpslaan(artikel, QString()));
}

// The copy gets the article's number as its name, and that name is what gets stored. Turning it
// back into a path is the point where names that lead out of the folder are refused.
TEST_P(ArtikelZijlijsten, TheSpreadsheetIsCopiedUnderTheArticlesNumberAndOnlyShownFromItsFolder) {
  const int artikel = NieuwArtikel("Rekenblad");
  const QString bron = QDir(admin.Folder()).filePath("bron.XLSX");
  Schrijven(bron, QByteArray("PK rekenblad"));
  const QString naam = SpreadsheetOvernemen(bron, artikel);
  // The extension is taken over as it was written, capitals included.
  EXPECT_EQ(naam, QString::number(artikel) + ".XLSX");
  const QString pad = SpreadsheetPad(naam);
  ASSERT_FALSE(pad.isEmpty());
  EXPECT_EQ(Lezen(pad), QByteArray("PK rekenblad"));
  // Copied again over the old one.
  Schrijven(bron, QByteArray("PK nieuw"));
  // The name is the same as the first time, so the second copy has to replace the first file
  // rather than fail on it.
  EXPECT_EQ(SpreadsheetOvernemen(bron, artikel), naam);
  EXPECT_EQ(Lezen(pad), QByteArray("PK nieuw"));
  EXPECT_EQ(SpreadsheetOvernemen(QDir(admin.Folder()).filePath("weg.xls"), artikel), "") << "a file that vanished";
  // A stored name outside the folder, or a file that is gone, shows nothing.
  Schrijven(QDir(admin.Folder()).filePath("buiten.xls"), QByteArray("x"));
  // The file exists, so the empty answer comes from its place outside the folder and not from its
  // absence. The next line tries the same file by its full path, and the two after that a missing
  // file and an empty name.
  EXPECT_EQ(SpreadsheetPad("../buiten.xls"), "");
  EXPECT_EQ(SpreadsheetPad(QDir(admin.Folder()).filePath("buiten.xls")), "");
  EXPECT_EQ(SpreadsheetPad("77.xls"), "");
  EXPECT_EQ(SpreadsheetPad(""), "");
}

// Starts with a row for definition 2, a row for a definition 9 that does not exist, and nothing
// for 1 and 3. That one setup covers keeping, removing and adding.
TEST_P(ArtikelZijlijsten, FreeFieldRowsFollowTheDefinitionsAndKeepTheirValues) {
  const int artikel = NieuwArtikel("Vrij");
  const int ander = NieuwArtikel("Ander");
  for (int id : {1, 2, 3})
    Db().Execute("INSERT INTO artfreefieldsdef (id, description) VALUES (?, ?)",
                 {id, QStringLiteral("Veld %1").arg(id)});
  Db().Execute(
      "INSERT INTO artfreefields (artid, affdid, description) VALUES (?, 2, 'blauw'), (?, 9, 'wees'), "
      "(?, 9, 'ander')",
      {artikel, artikel, ander});
  ArtikelVrijeVeldenBijwerken(Db(), artikel);
  QStringList rijen;
  for (const TDbRow& r :
       Db().Execute("SELECT affdid, description FROM artfreefields WHERE artid = ? ORDER BY affdid", {artikel}).rows)
    rijen << QStringLiteral("%1=%2").arg(r[0].ToInt64()).arg(r[1].IsNull() ? QStringLiteral("null") : r[1].ToText());
  // The new rows have no value yet, 2 keeps its text, and the row for 9 is gone.
  EXPECT_EQ(rijen.join(' '), "1=null 2=blauw 3=null");
  // This article also has a row for the missing definition 9. It stays, because the update is
  // limited to the article it was called for.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artfreefields WHERE artid = ?", {ander}).ToInt64(), 1)
      << "another article's rows wait for its own page";
  // Again: nothing changes.
  ArtikelVrijeVeldenBijwerken(Db(), artikel);
  // Running it again must not add the rows a second time, since the page can be opened any number
  // of times.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artfreefields WHERE artid = ?", {artikel}).ToInt64(), 3);
  // A definition deleted: its row goes the next time.
  Db().Execute("DELETE FROM artfreefieldsdef WHERE id = 2");
  ArtikelVrijeVeldenBijwerken(Db(), artikel);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artfreefields WHERE artid = ? AND affdid = 2", {artikel}).ToInt64(), 0);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artfreefields WHERE artid = ?", {artikel}).ToInt64(), 2);
}

TEST_P(ArtikelZijlijsten, EveryClearCommandNamesAnArticleColumnOnce) {
  TMBTable& art = *Dm().Artikels_Table;
  ASSERT_TRUE(art.Active());
  // The sets drop double entries, so a size of 8 means eight different actions and eight different
  // columns. The column names are put in lower case first, so a difference in capitals does not
  // hide a double. Adding a clear command means raising both numbers.
  QSet<QString> acties, kolommen;
  for (const rWisCommando& w : WisCommandos()) {
    EXPECT_TRUE(art.FindField(QString::fromLatin1(w.kolom))) << w.kolom;
    acties << QString::fromLatin1(w.actie);
    kolommen << QString::fromLatin1(w.kolom).toLower();
  }
  EXPECT_EQ(acties.size(), 8);
  EXPECT_EQ(kolommen.size(), 8);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelZijlijsten, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- the window's commands on the data module's lists ------------------------------------------

class TVasteSelectie : public TArtikelVensterHost {
 public:
  // Returned when a command asks for the selected articles, so a test sets it just before the
  // command. The class shares its name with one in another test file; the unnamed namespace keeps
  // the two apart.
  QList<int> selectie;
  QList<int> CreateListOfSelectedArticles() override { return selectie; }
  void ArtikelTonen(int) override {}
  void PaginaTonen(const QString&) override {}
  void GridBijwerkenBegin() override {}
  void GridBijwerkenEinde() override {}
};

// Tests the commands without the article window: a bare widget and a fixed selection stand in for
// it, while the functions that would open dialogs are replaced per test.
class ArtikelZijlijstCommandos : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    artikel = NieuwArtikel("Lamp");
    // The article was added to the database outside the open table, so the table has to be read
    // again before it can be selected.
    Dm().Artikels_Table->Refresh();
    ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
    c = std::make_unique<TArtikelZijlijstCommandos>(&venster, &host);
    // The buffer belongs to the whole program, so a copy made by an earlier test would otherwise
    // still enable the paste commands here.
    TePlakkenZijlijst().Wissen();
  }
  // Lets the commands work out their enabling again before asking, because the rows or the buffer
  // may have changed since the last time.
  bool Aan(const char* naam) {
    c->Bijwerken();
    QAction* a = c->Actie(QString::fromLatin1(naam));
    EXPECT_NE(a, nullptr) << naam;
    return a && a->isEnabled();
  }
  // Triggers the action as a button or menu would. The name must exist; unlike Aan, this does not
  // check it.
  void Doe(const char* naam) { c->Actie(QString::fromLatin1(naam))->trigger(); }
  qint64 Tel(const QString& sql, const QList<TDbValue>& w = {}) { return Waarde(sql, w).ToInt64(); }
  QWidget venster;
  TVasteSelectie host;
  // Declared after the widget and the host it points to, so it is destroyed before them.
  std::unique_ptr<TArtikelZijlijstCommandos> c;
  int artikel = 0;
};

TEST_P(ArtikelZijlijstCommandos, ASixthLevyCannotBeAddedAndASecondOfOneKindIsDropped) {
  // Seven kinds, two more than an article may have, so that the refusal at five cannot come from a
  // lack of other kinds. The highest number after each insert is that of the row just added.
  QList<int> soorten;
  for (int i = 0; i < 7; ++i) {
    Db().Execute("INSERT INTO Ecotaxes (Naam) VALUES (?)", {QStringLiteral("Heffing %1").arg(i)});
    soorten << static_cast<int>(Tel("SELECT MAX(Nummer) FROM Ecotaxes"));
  }
  int volgende = 0;
  // Takes the place of the dialog: fills in the new row as a user would and answers OK. It reads
  // the index at the moment it is called, so the test chooses the kind by setting the index first.
  c->ExtraheffingDialoog = [&] {
    TDataSet& t = *Dm().ArtEcotaxes_Table;
    t.FieldByName("Ecotaxesnummer").SetAsInteger(soorten.value(volgende));
    t.FieldByName("Heffing").SetAsCurrency(Currency::FromInteger(1));
    return static_cast<int>(kMrOk);
  };
  const QString aantal = QStringLiteral("SELECT COUNT(*) FROM ArtEcotaxes WHERE Artnummer = ?");
  EXPECT_FALSE(Aan("Action_Extraheffingen_Wijzigen"));
  // The loop counts with the index the dialog function uses, so each pass adds another kind. It
  // ends at 5, a kind the article does not have yet.
  for (volgende = 0; volgende < 5; ++volgende) {
    ASSERT_TRUE(Aan("Action_Extraheffingen_Nieuw")) << volgende;
    Doe("Action_Extraheffingen_Nieuw");
    EXPECT_EQ(Tel(aantal, {artikel}), volgende + 1);
  }
  EXPECT_FALSE(Aan("Action_Extraheffingen_Nieuw")) << "disabled at five";
  EXPECT_TRUE(Aan("Action_Extraheffingen_Wijzigen"));
  // Calls the command directly, past its disabled action. The limit has to hold here as well,
  // before a row is opened, which the browse state below confirms.
  c->ExtraheffingenNieuw();
  EXPECT_EQ(Tel(aantal, {artikel}), 5) << "and the command itself refuses";
  EXPECT_EQ(Dm().ArtEcotaxes_Table->State(), dsBrowse);

  // Below five again: a second levy of a kind the article has is dropped
  // without a message; a cancelled one leaves nothing.
  test::VerwijderVraagBeantwoorden(*scope, true);
  Doe("Action_Extraheffingen_Verwijderen");
  ASSERT_EQ(Tel(aantal, {artikel}), 4);
  // Which levy was deleted depends on the current row, so the test looks up one that is still
  // there and offers that same kind again.
  const int over = static_cast<int>(Tel("SELECT MIN(Ecotaxesnummer) FROM ArtEcotaxes WHERE Artnummer = ?", {artikel}));
  volgende = static_cast<int>(soorten.indexOf(over));
  Doe("Action_Extraheffingen_Nieuw");
  EXPECT_EQ(Tel(aantal, {artikel}), 4);
  EXPECT_EQ(Dm().ArtEcotaxes_Table->State(), dsBrowse);
  // A double is dropped silently, so no message may have been recorded.
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  c->ExtraheffingDialoog = [] { return static_cast<int>(kMrCancel); };
  Doe("Action_Extraheffingen_Nieuw");
  EXPECT_EQ(Tel(aantal, {artikel}), 4);
  // After a cancel the started row must be given up as well; a table left in insert could still
  // store it later.
  EXPECT_EQ(Dm().ArtEcotaxes_Table->State(), dsBrowse);
}

// Uses OK in each case, so it is the command that has to discard the row: once because no article
// is filled in, once because the pair exists already.
TEST_P(ArtikelZijlijstCommandos, ACombinationWithoutAnArticleOrTwiceIsDiscarded) {
  const int a = NieuwArtikel("Kap");
  int gekozen = 0;
  c->CombinatieDialoog = [&] {
    // The new row proposes the article itself; the dialog empties it
    // until an article is chosen.
    TDataSet& t = *Dm().Artikelcombinatie_Table;
    // With 0 the field is emptied, which is the dialog before a choice has been made.
    if (gekozen)
      t.FieldByName("Combinatieartikelnr").SetAsInteger(gekozen);
    else
      t.FieldByName("Combinatieartikelnr").Clear();
    return static_cast<int>(kMrOk);
  };
  const QString aantal = QStringLiteral("SELECT COUNT(*) FROM Artcomb WHERE Basisartikelnr = ?");
  ASSERT_TRUE(Aan("Action_CombArt_Nieuw"));
  Doe("Action_CombArt_Nieuw");
  EXPECT_EQ(Tel(aantal, {artikel}), 0) << "OK without a combination article";
  // The discarded row must be cancelled, not just left unsaved.
  EXPECT_EQ(Dm().Artikelcombinatie_Table->State(), dsBrowse);
  gekozen = a;
  Doe("Action_CombArt_Nieuw");
  EXPECT_EQ(Tel(aantal, {artikel}), 1);
  Doe("Action_CombArt_Nieuw");
  EXPECT_EQ(Tel(aantal, {artikel}), 1) << "the same combination article again";
  EXPECT_EQ(Dm().Artikelcombinatie_Table->State(), dsBrowse);
  EXPECT_TRUE(Aan("Action_CombArt_Wijzigen"));
}

TEST_P(ArtikelZijlijstCommandos, APaymentMethodExcludedTwiceIsOneRowAndTheCurrentMethodIsStored) {
  for (const char* w : {"Contant", "Pin", "Op rekening"})
    Db().Execute("INSERT INTO Betalingswijzen (Omschrijving) VALUES (?)", {QString::fromLatin1(w)});
  TMBTable& wijzen = *Dm().Betalingswijzen_Table;
  // The table may or may not be open already. The refresh after it is needed in both cases to see
  // the rows added by SQL.
  if (!wijzen.Active())
    wijzen.Open();
  wijzen.Refresh();
  const int pin = static_cast<int>(Tel("SELECT Nummer FROM Betalingswijzen WHERE Omschrijving = 'Pin'"));
  const int rekening = static_cast<int>(Tel("SELECT Nummer FROM Betalingswijzen WHERE Omschrijving = 'Op rekening'"));
  // Read by the dialog function when it runs, so changing it later makes the same function choose
  // another method.
  int kies = pin;
  c->BetalingswijzenDialoog = [&] {
    EXPECT_TRUE(wijzen.Locate("Nummer", {TDbValue(kies)}));
    return static_cast<int>(kMrCancel);  // however it closes, the current one counts
  };
  const QString rijen = QStringLiteral("SELECT betaalwijzenr FROM artikelbetaalwuitsl WHERE artikelnr = ?");
  Doe("Action_Betalingswijzen_Nieuw");
  EXPECT_EQ(Waarde(rijen, {artikel}).ToInt64(), pin);
  Doe("Action_Betalingswijzen_Nieuw");
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM artikelbetaalwuitsl WHERE artikelnr = ?", {artikel}), 1);
  EXPECT_EQ(Dm().Artikelbetaalwuitsl_Table->State(), dsBrowse);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
  kies = rekening;
  Doe("Action_Betalingswijzen_Wijzigen");
  // The change replaces the method in the existing row, so the article still has one row.
  EXPECT_EQ(Waarde(rijen, {artikel}).ToInt64(), rekening);
  test::VerwijderVraagBeantwoorden(*scope, true);
  // This name is spelled without the s of the two actions above. Actions are looked up by their
  // exact text, so the difference matters.
  Doe("Action_Betalingwijzen_Verwijderen");
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM artikelbetaalwuitsl WHERE artikelnr = ?", {artikel}), 0);
}

// Checks that the paste commands follow the kind in the buffer, that a copy clears what was copied
// elsewhere, and that a paste with skipped pairs reports how many.
TEST_P(ArtikelZijlijstCommandos, CopyingCombinationsThenCrossMarketingLeavesOnlyItsPasteAndPastesSaySoWhenTheySkip) {
  const int a = NieuwArtikel("A"), b = NieuwArtikel("B"), doel = NieuwArtikel("Doel");
  Db().Execute(
      "INSERT INTO Artcomb (Basisartikelnr, Combinatieartikelnr, Bijaantalvan, Prijs) VALUES (?, ?, 1, 2), (?, ?, 1, "
      "3),"
      " (?, ?, 5, 5)",
      {artikel, a, artikel, b, doel, a});
  // Counts how often the commands ask the window to drop its other copies: once per copy made.
  int andereGewist = 0;
  c->AndereKopieenWissen = [&] { ++andereGewist; };
  EXPECT_FALSE(Aan("Action_Bewerken_Combinatiesplakken"));
  Doe("Action_Bewerken_Combinatieskopieren");
  EXPECT_TRUE(Aan("Action_Bewerken_Combinatiesplakken"));
  EXPECT_FALSE(Aan("Action_Bewerken_Crossmarketingplakken"));
  EXPECT_EQ(andereGewist, 1);

  // Onto the selection: the source (nothing new there) and the target, which
  // has A already.
  host.selectie = {artikel, doel};
  // The message is announced before the paste, because the command shows it while it runs.
  scope->AcceptInformation(31786);
  Doe("Action_Bewerken_Combinatiesplakken");
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artcomb WHERE Basisartikelnr = ?", {artikel}), 2);
  // The target had A and receives only B, which makes two rows. The source has both pairs already
  // and stays at two.
  EXPECT_EQ(Tel("SELECT COUNT(*) FROM Artcomb WHERE Basisartikelnr = ?", {doel}), 2);
  EXPECT_EQ(Waarde("SELECT Prijs FROM Artcomb WHERE Basisartikelnr = ? AND Combinatieartikelnr = ?", {doel, a})
                .ToDecimalRaw(),
            50000)
      << "its own combination stays";
  ASSERT_EQ(scope->Dialogs().size(), 1);
  // Two pairs skipped on the source and one on the target make three, so the message adds up the
  // whole selection instead of reporting per article.
  EXPECT_TRUE(scope->Dialogs().first().instruction.startsWith("3 "))
      << scope->Dialogs().first().instruction.toStdString();

  Doe("Action_Bewerken_Crossmarketingkopieren");
  EXPECT_FALSE(Aan("Action_Bewerken_Combinatiesplakken"));
  // The article has no suggestions, yet the paste is enabled: the kind of the copy decides, not
  // its number of rows.
  EXPECT_TRUE(Aan("Action_Bewerken_Crossmarketingplakken"));
  EXPECT_EQ(andereGewist, 2);
  c->KopieWissen();
  EXPECT_FALSE(Aan("Action_Bewerken_Crossmarketingplakken"));
}

// Covers the commands that change a field of the article itself, and those that hand something to
// the window through a function the test replaces.
TEST_P(ArtikelZijlijstCommandos, TheClearCommandsEmptyTheirColumnInAnEditAndTheOverviewGetsTheArticle) {
  Db().Execute("UPDATE Artikels SET Maat = 'XL', Grootboeknummer = 8000 WHERE Nummer = ?", {artikel});
  Dm().Artikels_Table->Refresh();
  // The values were written by SQL, so the table is read again and put back on the article before
  // a command works on it.
  ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
  Doe("Action_MaatEenheidVerwijderen");
  TMBTable& art = *Dm().Artikels_Table;
  // The command leaves the article in edit and stores nothing yet. The second command goes on in
  // that same edit, and the Post below writes both fields at once.
  EXPECT_EQ(art.State(), dsEdit);
  EXPECT_TRUE(art.FieldByName("Maat").IsNull());
  Doe("Action_Bewerken_Grootboeknummer_Verwijderen");
  EXPECT_TRUE(art.FieldByName("Grootboeknummer").IsNull());
  art.Post();
  EXPECT_TRUE(Waarde("SELECT Maat FROM Artikels WHERE Nummer = ?", {artikel}).IsNull());
  EXPECT_EQ(c->Actie("Action_MaatEenheidVerwijderen")->toolTip(), "Verwijderen");

  int getoond = -1;
  c->ArtikeloverzichtTonen = [&](int n) { getoond = n; };
  Doe("Action_Rapporten_Artikeloverzicht");
  EXPECT_EQ(getoond, artikel);
  // A spreadsheet name whose file vanished shows nothing.
  int bekeken = 0;
  // Would be called with a file to show. As the stored name has no file behind it, it must not be
  // called at all.
  c->SpreadsheetTonen = [&](const QString&) { ++bekeken; };
  Db().Execute("UPDATE Artikels SET spreadsheet_file = '99.xls' WHERE Nummer = ?", {artikel});
  art.Refresh();
  Doe("Action_Spreadsheet_Edit");
  EXPECT_EQ(bekeken, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelZijlijstCommandos, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

}  // namespace

// --- the lists in the article window ---------------------------------------------------------------

namespace {

// Fixture with the real article window on a lamp and a second article, so a test can see whether a
// list or a command stays with the current one.
class ZijlijstenInHetVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    artikel = NieuwArtikel("Lamp");
    ander = NieuwArtikel("Kap");
    Dm().Artikels_Table->Refresh();
    // Emptied before the window is made, so that its paste commands start disabled.
    TePlakkenZijlijst().Wissen();
    venster = std::make_unique<TArtikelenDialoog>(nullptr);
    // A short interval, so the waits of 20 ms and more in these tests outlast the timer.
    venster->Timer1->setInterval(5);
    venster->show();
    QApplication::processEvents();
    ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
    // Loads the article at once instead of waiting for the window to notice the change.
    venster->ArtikelLaden();
  }
  void TearDown() override {
    // The window goes first, while the data it was built on still exists; the base class clears up
    // after that.
    venster.reset();
    test::TDataModTest::TearDown();
  }
  std::unique_ptr<TArtikelenDialoog> venster;
  int artikel = 0, ander = 0;
};

TEST_P(ZijlijstenInHetVenster, EachListStandsOnItsPageWithItsCommandsAndTheirEnabling) {
  // The page is named by its title and the group by its object name, so renaming either in the
  // window has to be followed here.
  const struct {
    const char* pagina;
    const char* groep;
  } lijsten[] = {
      {"Kortingen", "Group_SpecialePrijzen"},
      {"Kortingen", "Group_Extraheffingen"},
      {"Multishop prijzen", "Group_Multishopprijzen"},
      {"Cross-marketing", "Group_Crossmarketing"},
      {"Artikelcombinaties", "Group_Artikelcombinaties"},
      {"Reviews", "Group_Reviews"},
      {"Betalingswijzen", "Group_Betalingsuitsluitingen"},
      {"Samenstelling", "Group_SamengesteldeDeelleveringen"},
      {"Extra documenten", "Group_ExtraDocumenten"},
      {"Vrije velden / Feeds", "Group_VrijeVelden"},
      {"Algemeen", "Group_OverigeLeveranciers"},
      {"Transport", "Group_Bezorgvormuitsluitingen"},
  };
  for (const auto& l : lijsten) {
    QWidget* pagina = venster->Pagina(QString::fromUtf8(l.pagina));
    ASSERT_TRUE(pagina) << l.pagina;
    // Searches from the page and not from the window, so a group that was moved to another page is
    // not found.
    EXPECT_TRUE(pagina->findChild<TArtikelZijlijstPaneel*>(QString::fromLatin1(l.groep))) << l.groep;
  }
  auto* combinaties = venster->findChild<TArtikelZijlijstPaneel*>("Group_Artikelcombinaties");
  ASSERT_TRUE(combinaties);
  // The button on the panel is checked beside the action, because both have to follow the buffer.
  QPushButton* plakken = combinaties->findChild<QPushButton*>("Button_Bewerken_Combinatiesplakken");
  ASSERT_TRUE(plakken);
  EXPECT_FALSE(plakken->isEnabled());
  EXPECT_FALSE(venster->Actie("Action_Bewerken_Combinatiesplakken")->isEnabled());
  venster->Actie("Action_Bewerken_Combinatieskopieren")->trigger();
  EXPECT_TRUE(venster->Actie("Action_Bewerken_Combinatiesplakken")->isEnabled());
  EXPECT_TRUE(plakken->isEnabled());
  EXPECT_FALSE(venster->Actie("Action_Bewerken_Crossmarketingplakken")->isEnabled());

  // The payment exclusions show while the article excludes methods.
  auto* uitsluiten = venster->findChild<QCheckBox*>("Veld_betaalwijzeuitsl");
  ASSERT_TRUE(uitsluiten);
  // The page is brought to the front first, since visibility also depends on the widgets between
  // the list and the window.
  venster->PaginaTonen(QStringLiteral("Betalingswijzen"));
  Pompen(20);
  QWidget* lijst = venster->findChild<QWidget*>("Group_Betalingsuitsluitingen");
  uitsluiten->setChecked(true);
  EXPECT_TRUE(lijst->isVisibleTo(venster.get()));
  uitsluiten->setChecked(false);
  EXPECT_FALSE(lijst->isVisibleTo(venster.get()));
}

// Both lists have a row for the other article as well. That row must not be shown, and it must
// survive the delete.
TEST_P(ZijlijstenInHetVenster, OtherSuppliersAndDeliveryExclusionsShowTheArticlesRowsAndDeleteTheCurrentOne) {
  Db().Execute("INSERT INTO Leveranciers (Bedrijfsnaam) VALUES ('Groothandel Oost'), ('Groothandel West')");
  const qint64 oost = Waarde("SELECT Nummer FROM Leveranciers WHERE Bedrijfsnaam = 'Groothandel Oost'").ToInt64();
  const qint64 west = Waarde("SELECT Nummer FROM Leveranciers WHERE Bedrijfsnaam = 'Groothandel West'").ToInt64();
  Db().Execute("INSERT INTO Artikelleveranciers (Artikelnr, Leveranciernr) VALUES (?, ?), (?, ?)",
               {artikel, oost, ander, west});
  Db().Execute("INSERT INTO Bezorgvormen (Omschrijving) VALUES ('Koerier')");
  const qint64 koerier = Waarde("SELECT VormID FROM Bezorgvormen WHERE Omschrijving = 'Koerier'").ToInt64();
  Db().Execute("INSERT INTO Artikelbezorgvuitsl (Artikelnr, Bezorgvormnr) VALUES (?, ?), (?, ?)",
               {artikel, koerier, ander, koerier});
  // The two tables have different types and are treated as their common base here. A table that is
  // open already is read again to pick up the rows added by SQL; a closed one is opened.
  for (TDataSet* ds : {static_cast<TDataSet*>(Dm().Artikelleveranciers_Table),
                       static_cast<TDataSet*>(Dm().ArtikelbezorgvormUitsluiten_Table)})
    ds->Active() ? ds->Refresh() : ds->Open();
  ASSERT_TRUE(Dm().SelecteerArtikel(artikel));
  venster->ArtikelLaden();

  auto* leveranciers = venster->findChild<TArtikelZijlijstPaneel*>("Group_OverigeLeveranciers");
  ASSERT_TRUE(leveranciers);
  ASSERT_EQ(leveranciers->View->model()->rowCount(), 1) << "only the current article's suppliers";
  const int naam = leveranciers->View->ColumnOfField("Bedrijfsnaam");
  ASSERT_GE(naam, 0);
  EXPECT_EQ(leveranciers->View->model()->index(0, naam).data().toString(), "Groothandel Oost");
  QPushButton* weg = leveranciers->findChild<QPushButton*>("Button_Bewerken_Overigeleveranciers_Verwijderen");
  ASSERT_TRUE(weg);
  ASSERT_TRUE(leveranciers->findChild<QPushButton*>("Button_Bewerken_Overigeleveranciers_Nieuw"));
  // No answer is scripted before this click, unlike the delivery exclusion further down, where the
  // question is confirmed first.
  weg->click();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelleveranciers WHERE Artikelnr = ?", {artikel}).ToInt64(), 0);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelleveranciers WHERE Artikelnr = ?", {ander}).ToInt64(), 1);
  EXPECT_EQ(leveranciers->View->model()->rowCount(), 0);

  // The delivery exclusions show while the article excludes methods, as the
  // payment exclusions do.
  venster->PaginaTonen(QStringLiteral("Transport"));
  Pompen(20);
  auto* uitsluiten = venster->findChild<QCheckBox*>("Veld_Bezorgvormuitsl");
  auto* vormen = venster->findChild<TArtikelZijlijstPaneel*>("Group_Bezorgvormuitsluitingen");
  ASSERT_TRUE(uitsluiten && vormen);
  // Unticked first and ticked after, so both directions are seen whatever the article started
  // with; the list has to be visible for the rest.
  uitsluiten->setChecked(false);
  EXPECT_FALSE(vormen->isVisibleTo(venster.get()));
  uitsluiten->setChecked(true);
  EXPECT_TRUE(vormen->isVisibleTo(venster.get()));
  ASSERT_EQ(vormen->View->model()->rowCount(), 1);
  const int vorm = vormen->View->ColumnOfField("Bezorgvormomschrijving");
  ASSERT_GE(vorm, 0);
  EXPECT_EQ(vormen->View->model()->index(0, vorm).data().toString(), "Koerier");
  for (const char* knop : {"Button_Bezorgvorm_Nieuw", "Button_Bezorgvorm_Wijzigen"})
    EXPECT_TRUE(vormen->findChild<QPushButton*>(knop)) << knop;
  QPushButton* vormWeg = vormen->findChild<QPushButton*>("Button_Bezorgvorm_Verwijderen");
  ASSERT_TRUE(vormWeg);
  // A scope of its own for the question that follows; it hides the fixture's member of the same
  // name for the rest of the test.
  test::TScriptedPresenterScope scope;
  test::VerwijderVraagBeantwoorden(*scope, true);
  vormWeg->click();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelbezorgvuitsl WHERE Artikelnr = ?", {artikel}).ToInt64(), 0);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelbezorgvuitsl WHERE Artikelnr = ?", {ander}).ToInt64(), 1);
  // Changing the check box can leave the article in edit. The change is dropped, so the fixture
  // does not close down with an open edit.
  if (Dm().Artikels_Table->State() != dsBrowse)
    Dm().Artikels_Table->Cancel();
}

// The window has its own copies of options and attributes, and the side lists have theirs in the
// shared buffer. Each copy made in one place has to empty the other, and the test goes back and
// forth between them.
TEST_P(ZijlijstenInHetVenster, TheWindowsCopiesAndTheSideListsCopyLeaveOneThingToPaste) {
  const auto aan = [&](const char* naam) { return venster->Actie(QString::fromLatin1(naam))->isEnabled(); };
  venster->Actie("Action_Bewerken_OptiesKopieren")->trigger();
  EXPECT_TRUE(aan("Action_Bewerken_OptiesPlakken"));
  venster->Actie("Action_Bewerken_Combinatieskopieren")->trigger();
  EXPECT_TRUE(aan("Action_Bewerken_Combinatiesplakken"));
  EXPECT_FALSE(aan("Action_Bewerken_OptiesPlakken")) << "the combinations copy drops the options copy";
  EXPECT_TRUE(venster->KopieStaat.KanCombinatiePlakken());
  venster->Actie("Action_Bewerken_AttributenKopieren")->trigger();
  EXPECT_TRUE(aan("Action_Bewerken_AttributenPlakken"));
  EXPECT_FALSE(aan("Action_Bewerken_Combinatiesplakken")) << "the attributes copy empties the side lists' buffer";
  auto* combinaties = venster->findChild<TArtikelZijlijstPaneel*>("Group_Artikelcombinaties");
  ASSERT_TRUE(combinaties);
  // The button has to follow too when the buffer is emptied by a command outside the side lists.
  EXPECT_FALSE(combinaties->findChild<QPushButton*>("Button_Bewerken_Combinatiesplakken")->isEnabled());
  venster->Actie("Action_Bewerken_Crossmarketingkopieren")->trigger();
  EXPECT_TRUE(aan("Action_Bewerken_Crossmarketingplakken"));
  EXPECT_FALSE(aan("Action_Bewerken_AttributenPlakken"));
  venster->Actie("Action_Bewerken_OptiesKopieren")->trigger();
  EXPECT_TRUE(aan("Action_Bewerken_OptiesPlakken"));
  EXPECT_FALSE(aan("Action_Bewerken_Crossmarketingplakken"));
  // The buffer outlives the window, so it is left empty for whatever runs next.
  TePlakkenZijlijst().Wissen();
}

TEST_P(ZijlijstenInHetVenster, TheFreeFieldPageGivesTheArticleARowPerDefinition) {
  for (int id : {1, 2})
    Db().Execute("INSERT INTO artfreefieldsdef (id, description) VALUES (?, ?)",
                 {id, QStringLiteral("Veld %1").arg(id)});
  // Makes sure the rows counted below come from the page and were not there before.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artfreefields WHERE artid = ?", {artikel}).ToInt64(), 0);
  venster->PaginaTonen(QStringLiteral("Vrije velden / Feeds"));
  Pompen(30);
  venster->ArtikelenVrijeVeldenTonen();
  // The page was shown before and the call repeats its work, so a count of two also shows that the
  // rows are not added twice.
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artfreefields WHERE artid = ?", {artikel}).ToInt64(), 2);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artfreefields WHERE artid = ?", {ander}).ToInt64(), 0);
  auto* p = venster->findChild<TArtikelZijlijstPaneel*>("Group_VrijeVelden");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->View->model()->rowCount(), 2);
  // The pages with their lists at the window's minimum size, kept as
  // pictures in the build tree.
  venster->resize(1024, 700);
  // Saving a picture does not create its folder.
  QDir().mkpath(test::AfdrukMap());
  for (const char* pagina : {"Vrije velden / Feeds", "Kortingen", "Artikelcombinaties", "Cross-marketing"}) {
    venster->PaginaTonen(QString::fromUtf8(pagina));
    QWidget* p = venster->Pagina(QString::fromUtf8(pagina));
    // Walks from the page up to the window and makes each tab on the way the current one, as a
    // page can lie in tabs within tabs. Inside a QTabWidget a page's parent is a stacked widget
    // and the tab widget is one above it, hence the two steps.
    for (QWidget* w = p; w; w = w->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
        tabs->setCurrentWidget(w);
    Pompen(50);
    // Makes a file name of the title: "Vrije velden / Feeds" becomes "vrijeveldenfeeds".
    const QString naam = QString::fromUtf8(pagina).remove(' ').remove('/').remove('-').toLower();
    EXPECT_TRUE(venster->grab().save(test::AfdrukMap() + "/" + QGuiApplication::platformName() + "-artikelen-" + naam +
                                     ".png"));
  }
}

// Types notes and moves to another article without saving. When the load runs, the table is
// already on the new article, so the window must save under the number it loaded the notes for,
// not under the current one.
TEST_P(ZijlijstenInHetVenster, NotesGoToTheArticleTheyWereLoadedFor) {
  Memo(venster.get())->setFocus();
  Memo(venster.get())->setPlainText(QStringLiteral("\n\n"));
  ASSERT_TRUE(Dm().SelecteerArtikel(ander));
  venster->ArtikelLaden();
  EXPECT_EQ(Lezen(NotitiesBestand(artikel)), QByteArray("\n\n")) << "only line breaks are notes too";
  // Nothing was typed for this article, so no file may appear for it.
  EXPECT_FALSE(QFile::exists(NotitiesBestand(ander)));
  EXPECT_TRUE(Memo(venster.get())->toPlainText().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ZijlijstenInHetVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
