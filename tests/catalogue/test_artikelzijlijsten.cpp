// The rules behind the article window's side lists, on both engines: the one
// copy buffer (one kind at a time), the combination paste that skips pairs
// an article has, the notes file in the encodings other programs write it
// in, the spreadsheet file kept inside its folder, the free-field value rows
// brought in line with the definitions by two statements, and the field
// commands' columns.
#include "catalogue/U_ArtikelZijlijsten.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

QByteArray Lezen(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Schrijven(const QString& pad, const QByteArray& inhoud) {
  QFile f(pad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pad.toStdString();
  ASSERT_EQ(f.write(inhoud), inhoud.size());
}

TEST(ArtikelZijlijstenRegels, TheLevyLimitAndTheDiscountCategorySwitch) {
  EXPECT_TRUE(ExtraheffingToevoegenMag(0));
  EXPECT_TRUE(ExtraheffingToevoegenMag(4));
  EXPECT_FALSE(ExtraheffingToevoegenMag(5)) << "a sixth levy";
  EXPECT_FALSE(ExtraheffingToevoegenMag(6));
  EXPECT_TRUE(KortingscategorieNaSchakelaar(true, TDbValue("Dood")).IsNull());
  EXPECT_EQ(KortingscategorieNaSchakelaar(false, TDbValue()).ToText(), "Levend");
  EXPECT_EQ(KortingscategorieNaSchakelaar(false, TDbValue("")).ToText(), "Levend");
  EXPECT_EQ(KortingscategorieNaSchakelaar(false, TDbValue("Dood")).ToText(), "Dood");
}

TEST(ArtikelZijlijstenRegels, OneBufferHoldsOneKind) {
  rZijlijstKopie kopie;
  EXPECT_FALSE(kopie.KanCrossmarketingPlakken());
  EXPECT_FALSE(kopie.KanCombinatiePlakken());
  kopie.soort = zkCombinaties;
  kopie.combinaties << rCombinatieRegel{4, Currency::FromInteger(2), Currency::FromInteger(9)};
  EXPECT_TRUE(kopie.KanCombinatiePlakken());
  // A cross-marketing copy replaces it whole.
  kopie = rZijlijstKopie{zkCrossmarketing, 3, QStringLiteral("t"), {}, {}};
  EXPECT_TRUE(kopie.KanCrossmarketingPlakken());
  EXPECT_FALSE(kopie.KanCombinatiePlakken());
  EXPECT_TRUE(kopie.combinaties.isEmpty());
  kopie.Wissen();
  EXPECT_EQ(kopie.soort, zkGeen);
  EXPECT_EQ(kopie.bronartikel, -1);
}

class ArtikelZijlijsten : public test::TDataModTest {};

TEST_P(ArtikelZijlijsten, CombinationsPasteInTheCopysOrderAndSkipPairsTheArticleHas) {
  const int bron = NieuwArtikel("Bron");
  const int a = NieuwArtikel("A"), b = NieuwArtikel("B"), c = NieuwArtikel("C");
  const int doel = NieuwArtikel("Doel");
  const auto comb = [&](int basis, int artikel, const char* aantal, const char* prijs) {
    Db().Execute("INSERT INTO Artcomb (Basisartikelnr, Combinatieartikelnr, Bijaantalvan, Prijs) VALUES (?, ?, ?, ?)",
                 {basis, artikel, TDbValue::Decimal(Currency::FromText(QString::fromLatin1(aantal)).Raw()),
                  TDbValue::Decimal(Currency::FromText(QString::fromLatin1(prijs)).Raw())});
  };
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
  const TDbResult rijen = Db().Execute(
      "SELECT Combinatieartikelnr, Bijaantalvan, Prijs FROM Artcomb WHERE Basisartikelnr = ? ORDER BY "
      "Combinatieartikelnr",
      {doel});
  ASSERT_EQ(rijen.rows.size(), 3u);
  EXPECT_EQ(rijen.rows[0][1].ToDecimalRaw(), 70000) << "A as the article had it";
  EXPECT_EQ(rijen.rows[2][0].ToInt64(), c);
  EXPECT_EQ(rijen.rows[2][2].ToDecimalRaw(), 12345);
  // Pasting onto the source itself adds nothing and leaves no half row.
  const rCombinatiesGeplakt zelf = CombinatiesPlakkenOp(Db(), kopie, bron);
  EXPECT_EQ(zelf.toegevoegd, 0);
  EXPECT_EQ(zelf.overgeslagen, 3);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artcomb WHERE Basisartikelnr = ?", {bron}).ToInt64(), 3);
  // A cross-marketing copy pastes no combinations; a deleted target takes none.
  EXPECT_EQ(CombinatiesPlakkenOp(Db(), CrossmarketingKopieren(Db(), bron), NieuwArtikel("X")).toegevoegd, 0);
  const int weg = NieuwArtikel("Weg");
  Db().Execute("DELETE FROM Artikels WHERE Nummer = ?", {weg});
  EXPECT_EQ(CombinatiesPlakkenOp(Db(), kopie, weg).toegevoegd, 0);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artcomb WHERE Basisartikelnr = ?", {weg}).ToInt64(), 0);
}

TEST_P(ArtikelZijlijsten, NotesAreReadInTheEncodingTheyWereWrittenInAndWrittenAsUtf8) {
  const int artikel = NieuwArtikel("Met notities");
  const QString pad = NotitiesBestand(artikel);
  ASSERT_FALSE(pad.isEmpty());
  EXPECT_EQ(QFileInfo(pad).fileName(), QString::number(artikel) + ".txt");
  EXPECT_EQ(QFileInfo(pad).absolutePath(), QFileInfo(GeefMapTextsNotes()).absoluteFilePath());
  EXPECT_EQ(NotitiesLezen(artikel), "") << "no file: no notes";

  const QString tekst = QStringLiteral("Crème brûlée – 5 €\r\nRegel 2");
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
    if (QByteArray(g.soort) == "Windows-1252")
      EXPECT_EQ(gelezen, QStringLiteral("Crème brûlée - 5 €\r\nRegel 2"));
    else
      EXPECT_EQ(gelezen, tekst);
  }
  // A megabyte of Windows-1252 is read whole.
  QByteArray groot;
  while (groot.size() < 1024 * 1024)
    groot += QByteArray("Caf\xE9 na\xEFve \x80 regel\r\n");
  Schrijven(pad, groot);
  const QString grootGelezen = NotitiesLezen(artikel);
  EXPECT_EQ(grootGelezen.size(), groot.size());
  EXPECT_TRUE(grootGelezen.startsWith(QStringLiteral("Café naïve € regel")));

  // Written as UTF-8, without a mark; only line breaks are notes too.
  NotitiesOpslaan(artikel, tekst);
  EXPECT_EQ(Lezen(pad), tekst.toUtf8());
  NotitiesOpslaan(artikel, QStringLiteral("\n\n"));
  EXPECT_EQ(Lezen(pad), QByteArray("\n\n"));
  // An empty memo removes the file; removing a file that is gone is no error.
  NotitiesOpslaan(artikel, QString());
  EXPECT_FALSE(QFile::exists(pad));
  EXPECT_NO_THROW(NotitiesOpslaan(artikel, QString()));
}

TEST_P(ArtikelZijlijsten, TheSpreadsheetIsCopiedUnderTheArticlesNumberAndOnlyShownFromItsFolder) {
  const int artikel = NieuwArtikel("Rekenblad");
  const QString bron = QDir(admin.Folder()).filePath("bron.XLSX");
  Schrijven(bron, QByteArray("PK rekenblad"));
  const QString naam = SpreadsheetOvernemen(bron, artikel);
  EXPECT_EQ(naam, QString::number(artikel) + ".XLSX");
  const QString pad = SpreadsheetPad(naam);
  ASSERT_FALSE(pad.isEmpty());
  EXPECT_EQ(Lezen(pad), QByteArray("PK rekenblad"));
  // Copied again over the old one.
  Schrijven(bron, QByteArray("PK nieuw"));
  EXPECT_EQ(SpreadsheetOvernemen(bron, artikel), naam);
  EXPECT_EQ(Lezen(pad), QByteArray("PK nieuw"));
  EXPECT_EQ(SpreadsheetOvernemen(QDir(admin.Folder()).filePath("weg.xls"), artikel), "") << "a file that vanished";
  // A stored name outside the folder, or a file that is gone, shows nothing.
  Schrijven(QDir(admin.Folder()).filePath("buiten.xls"), QByteArray("x"));
  EXPECT_EQ(SpreadsheetPad("../buiten.xls"), "");
  EXPECT_EQ(SpreadsheetPad(QDir(admin.Folder()).filePath("buiten.xls")), "");
  EXPECT_EQ(SpreadsheetPad("77.xls"), "");
  EXPECT_EQ(SpreadsheetPad(""), "");
}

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
  EXPECT_EQ(rijen.join(' '), "1=null 2=blauw 3=null");
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM artfreefields WHERE artid = ?", {ander}).ToInt64(), 1)
      << "another article's rows wait for its own page";
  // Again: nothing changes.
  ArtikelVrijeVeldenBijwerken(Db(), artikel);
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

}  // namespace
