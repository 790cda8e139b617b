// Copying an article's options and pasting them onto others, on both
// engines, with a second workstation holding a target in edit.

#include <QFileInfo>

#include <gtest/gtest.h>

#include "catalogue/options/U_OptiesPlakken.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "platform/db/U_DbError.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"

using namespace brevanto;

namespace {

// Fixture for copying and pasting options. `Bron` builds a source article with a bit of
// everything, a case copies it with `OptiesKopieMaken` and pastes it with `OptiesPlakken`, and the
// target's rows are then read back with SQL. Pasted lines get numbers of their own, so the cases
// find them by article and text, while the source's numbers stay in the fixture for comparison.
class Plakken : public test::TDataModTest {
 protected:
  qint64 Getal(const QString& sql, const QList<TDbValue>& params = {}) { return Waarde(sql, params).ToInt64(); }
  QString Tekst(const QString& sql, const QList<TDbValue>& params = {}) { return Waarde(sql, params).ToText(); }
  // The price is the same for all lines, 25000 ten-thousandths or 2.5. It is there so that a
  // pasted line can be checked for a column besides its text and order.
  qint64 Regel(int lijst, int artikel, int volgorde, const QString& optie) {
    return Db()
        .Execute(QStringLiteral("INSERT INTO Artikeloptieregels%1 (Artikelnr, Volgorde, Optie, Prijs) VALUES (?, ?, ?, "
                                "?) RETURNING Nummer")
                     .arg(lijst),
                 {artikel, volgorde, optie, TDbValue::Decimal(25000)})
        .Scalar()
        .ToInt64();
  }
  // Until the option-as-article flags can be read, a paste leaves them out.
  static rPlakKeuzes ZonderInstellingen() {
    // The other choices keep their defaults, so this is a paste of everything except the three
    // flags.
    rPlakKeuzes k;
    k.optiesAlsArtikelen = k.basisartikelNietVerwerken = k.prijzenGelijkAanVerwerkenAls = false;
    return k;
  }
  // A source with lists 1 and 2, a language row, a date line, a library
  // choice and an exclusion rule "red excludes XL".
  int Bron() {
    // The option names and the required flags sit on the article's own row and not in the line
    // tables, so a paste has to carry them over separately.
    const int s = NieuwArtikel("Bron", {{"Optie1", "Kleur"},
                                        {"Optie2", "Maat"},
                                        {"Optie1verplicht", true},
                                        {"Tekst1omschrijving", "Naam"},
                                        {"Datumtijdverplicht", true}});
    // Only these two numbers are kept, because the exclusion rule refers to these two lines.
    rood_ = Regel(1, s, 1, "Rood");
    Regel(1, s, 2, "Blauw");
    Regel(2, s, 1, "M");
    xl_ = Regel(2, s, 2, "XL");
    Db().Execute(
        "INSERT INTO Artikeloptieregels1Talen (Artikelnr, Volgorde, Nummer, Taalcode, Optie, popupbericht) "
        "VALUES (?, 1, ?, 'EN', 'Red', 'Bright')",
        {s, rood_});
    Db().Execute(
        "INSERT INTO ArtikelenTalen (Artikelnummer, Taalcode, Optie1, Tekst1omschrijving) VALUES (?, 'EN', "
        "'Colour', 'Name')",
        {s});
    Db().Execute("INSERT INTO Artikeldatumtijd (Artikelnr, Metingtijd, Omschrijving) VALUES (?, 0, 'Zaterdag')", {s});
    // Selecting from the date line supplies its number without a separate query to fetch it.
    Db().Execute(
        "INSERT INTO ArtikeldatumtijdTalen (Artikelnr, Nummer, Taalcode, Omschrijving) SELECT Artikelnr, Nummer, 'EN', "
        "'Saturday' FROM Artikeldatumtijd WHERE Artikelnr = ?",
        {s});
    Db().Execute("INSERT INTO artikelafbbiblio (artikelnr, omschrijving, verplicht) VALUES (?, 'Logo', TRUE)", {s});
    // The rule must exist first: both its condition and its option refer to it by this number.
    const qint64 regel =
        Db().Execute(
                "INSERT INTO artikeloptieuitsluitingsregel (artikelnr, volgorde, omschrijving) VALUES (?, 1, '1') "
                "RETURNING nummer",
                {s})
            .Scalar()
            .ToInt64();
    // Condition and option each name a list (`optienr`) and a line in that list (`optieregelnr`).
    // Line numbers belong to one article, so a paste that copied them unchanged would point back
    // at the source.
    Db().Execute("INSERT INTO artikeloptieuitsluitingconditie (uitsluitnr, optienr, optieregelnr) VALUES (?, 1, ?)",
                 {regel, rood_});
    Db().Execute("INSERT INTO artikeloptieuitsluitingoptie (uitsluitnr, optienr, optieregelnr) VALUES (?, 2, ?)",
                 {regel, xl_});
    return s;
  }
  // Filled by `Bron` and 0 until then. A second call in the same case would overwrite them.
  qint64 rood_ = 0, xl_ = 0;
};

}  // namespace

TEST_P(Plakken, EverythingOfTheSourceArrivesWithExclusionsOnTheNewLines) {
  const int s = Bron();
  const int t = NieuwArtikel("Doel", {{"Publicatiestatus", 2}});
  // A copy can be pasted more than once; this one is used again at the end.
  const TOptiesKopie kopie = OptiesKopieMaken(Db(), s);
  ASSERT_FALSE(kopie.Leeg());
  const rPlakUitkomst u = brevanto::OptiesPlakken(Db(), kopie, t, ZonderInstellingen());
  // Two lines in list 1 and two in list 2. With all four new on the target, both ends of the
  // exclusion rule can be translated and none is skipped.
  EXPECT_EQ(u.regels, 4);
  EXPECT_EQ(u.uitsluitingenOvergeslagen, 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {t}), 2);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2 WHERE Artikelnr = ? AND Prijs = 2.5", {t}), 2)
      << "the other columns copied by name";
  // The text is the way to find the new lines, as the paste returns counts and not numbers.
  const qint64 nieuwRood = Getal("SELECT Nummer FROM Artikeloptieregels1 WHERE Artikelnr = ? AND Optie = 'Rood'", {t});
  const qint64 nieuwXl = Getal("SELECT Nummer FROM Artikeloptieregels2 WHERE Artikelnr = ? AND Optie = 'XL'", {t});
  EXPECT_NE(nieuwRood, rood_);
  // Article, line number, code and text are all in the filter, so "Bright" comes back only if the
  // language row hangs on the new line and not on the source's.
  EXPECT_EQ(Tekst("SELECT popupbericht FROM Artikeloptieregels1Talen WHERE Artikelnr = ? AND Nummer = ? AND Taalcode "
                  "= 'EN' AND Optie = 'Red'",
                  {t, nieuwRood}),
            "Bright");
  // The condition is reached through its rule, which is where the article number is stored.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptieuitsluitingconditie c JOIN artikeloptieuitsluitingsregel r ON "
                  "r.nummer = c.uitsluitnr WHERE r.artikelnr = ? AND c.optienr = 1 AND c.optieregelnr = ?",
                  {t, nieuwRood}),
            1)
      << "a condition keeps its list and points at the target's new line";
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptieuitsluitingoptie o JOIN artikeloptieuitsluitingsregel r ON "
                  "r.nummer = o.uitsluitnr WHERE r.artikelnr = ? AND o.optienr = 2 AND o.optieregelnr = ?",
                  {t, nieuwXl}),
            1);
  // From here on the article's own columns and its language row, then the date line, the library
  // choice and the status, which goes from 2 to 3 as the target was published.
  EXPECT_EQ(Tekst("SELECT Optie1 FROM Artikels WHERE Nummer = ?", {t}), "Kleur");
  EXPECT_TRUE(Waarde("SELECT Optie1verplicht FROM Artikels WHERE Nummer = ?", {t}).ToBool());
  EXPECT_EQ(Tekst("SELECT Tekst1omschrijving FROM Artikels WHERE Nummer = ?", {t}), "Naam");
  EXPECT_TRUE(Waarde("SELECT Datumtijdverplicht FROM Artikels WHERE Nummer = ?", {t}).ToBool());
  EXPECT_EQ(Tekst("SELECT Optie1 FROM ArtikelenTalen WHERE Artikelnummer = ? AND Taalcode = 'EN'", {t}), "Colour");
  EXPECT_EQ(Tekst("SELECT Omschrijving FROM ArtikeldatumtijdTalen WHERE Artikelnr = ?", {t}), "Saturday");
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikelafbbiblio WHERE artikelnr = ?", {t}), 1);
  EXPECT_EQ(Getal("SELECT Publicatiestatus FROM Artikels WHERE Nummer = ?", {t}), 3);

  // Again without cleaning up: lines and dates of the same text stay single,
  // library choices are always added.
  brevanto::OptiesPlakken(Db(), kopie, t, ZonderInstellingen());
  // Still two and not four: a line whose text is already on the target is passed over.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {t}), 2);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeldatumtijd WHERE Artikelnr = ?", {t}), 1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikelafbbiblio WHERE artikelnr = ?", {t}), 2);
}

TEST_P(Plakken, KeptLinesStayAndCleaningUpReplacesThem) {
  const int s = Bron();
  const int t = NieuwArtikel("Doel");
  // The target's own "XL" has the same text as a source line but its own number and translation,
  // which shows whether the line was kept or replaced.
  const qint64 eigen = Regel(2, t, 1, "XL");
  Db().Execute(
      "INSERT INTO Artikeloptieregels2Talen (Artikelnr, Volgorde, Nummer, Taalcode, Optie) VALUES (?, 1, ?, "
      "'EN', 'Extra large')",
      {t, eigen});
  const TOptiesKopie kopie = OptiesKopieMaken(Db(), s);
  rPlakKeuzes k = ZonderInstellingen();
  // The boxes are counted from 0, so `optie[1]` is list 2. All are cleared first because they
  // start out ticked.
  for (bool& o : k.optie)
    o = false;
  k.optie[1] = true;  // list 2 only
  const rPlakUitkomst u = brevanto::OptiesPlakken(Db(), kopie, t, k);
  EXPECT_EQ(u.regels, 1) << "only M: the target's XL stays";
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2 WHERE Artikelnr = ? AND Optie = 'XL'", {t}), 1);
  // The source has no translation for "XL", so this text can only be the target's own, still
  // attached to the old line.
  EXPECT_EQ(Tekst("SELECT Optie FROM Artikeloptieregels2Talen WHERE Nummer = ?", {eigen}), "Extra large");
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {t}), 0) << "list 1 not ticked";
  EXPECT_EQ(u.uitsluitingenOvergeslagen, 2)
      << "the rule's condition (list 1 not pasted) and option (XL kept) have no new line";
  // The rule itself arrives even though neither its condition nor its option could be attached.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?", {t}), 1);

  k.opschonen = true;
  brevanto::OptiesPlakken(Db(), kopie, t, k);
  // Now both "M" and "XL" come from the source. The old "XL" is gone, so its text no longer holds
  // back the new one.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2 WHERE Artikelnr = ?", {t}), 2);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2 WHERE Nummer = ?", {eigen}), 0) << "replaced";
  // The translation went with the kept line, and the source offers none for list 2; its one line
  // translation is in list 1.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels2Talen WHERE Artikelnr = ?", {t}), 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?", {t}), 1)
      << "cleaned first, then pasted once";
  // This time "XL" was pasted as a new line, so the rule's option has something to point at. In
  // the first paste it had been skipped.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM artikeloptieuitsluitingoptie o JOIN artikeloptieuitsluitingsregel r ON "
                  "r.nummer = o.uitsluitnr WHERE r.artikelnr = ?",
                  {t}),
            1);
}

TEST_P(Plakken, WithoutLanguagesOnlyTheLinesOwnTextsArrive) {
  const int s = Bron();
  const int t = NieuwArtikel("Doel");
  rPlakKeuzes k = ZonderInstellingen();
  // This switch governs the option lines' translations. The date line's translation is checked
  // below to show that it falls outside it.
  k.meertalig = false;
  brevanto::OptiesPlakken(Db(), OptiesKopieMaken(Db(), s), t, k);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1Talen WHERE Artikelnr = ?", {t}), 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM ArtikeldatumtijdTalen WHERE Artikelnr = ?", {t}), 1)
      << "date language rows arrive whatever the flag says";
}

TEST_P(Plakken, ASourceGoneSinceTheCopyPastesNothing) {
  const int s = Bron();
  const int t = NieuwArtikel("Doel");
  // Taken while the source still exists. The paste looks for the source again, so a filled copy
  // alone is not enough.
  const TOptiesKopie kopie = OptiesKopieMaken(Db(), s);
  Db().Execute("DELETE FROM Artikels WHERE Nummer = ?", {s});
  try {
    brevanto::OptiesPlakken(Db(), kopie, t, ZonderInstellingen());
    // Reached only when no exception was thrown; without it a paste that quietly succeeded would
    // pass.
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), dbeNotFound);
    // The message has to name the article, so the source's number must appear in it.
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::number(s)));
  }
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {t}), 0);
  // Copying an article that isn't there is no error but gives an empty copy, which callers can
  // test with `Leeg`.
  EXPECT_TRUE(OptiesKopieMaken(Db(), s).Leeg());
}

TEST_P(Plakken, TheOptionAsArticleFlagsOfTheSourceArrive) {
  const int s = Bron();
  Db().Execute(
      "UPDATE Artikels SET optiesalsarikelinverkoop = TRUE, optiesalsarikelinverbasisniet = FALSE, "
      "optiesalsarikelinverprijsv = TRUE WHERE Nummer = ?",
      {s});
  // The target starts with the opposite of the source in all three flags, so a flag that was not
  // pasted can't pass by accident.
  const int t = NieuwArtikel("Doel", {{"optiesalsarikelinverkoop", false},
                                      {"optiesalsarikelinverbasisniet", true},
                                      {"optiesalsarikelinverprijsv", false}});
  rPlakKeuzes k;  // every box ticked, as the dialog opens
  brevanto::OptiesPlakken(Db(), OptiesKopieMaken(Db(), s), t, k);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {t}), 2);
  const TDbResult vlaggen = Db().Execute(
      "SELECT optiesalsarikelinverkoop, optiesalsarikelinverbasisniet, optiesalsarikelinverprijsv FROM Artikels "
      "WHERE Nummer = ?",
      {t});
  // Must hold before the row is indexed below, hence an assert.
  ASSERT_EQ(vlaggen.rows.size(), 1u);
  EXPECT_TRUE(vlaggen.rows[0][0].ToBool());
  EXPECT_FALSE(vlaggen.rows[0][1].ToBool());
  EXPECT_TRUE(vlaggen.rows[0][2].ToBool());
}

TEST_P(Plakken, PastingOntoItselfAddsNothingAndTenListsOfAHundredLinesArrive) {
  const int s = NieuwArtikel("Groot");
  // One insert per list with 100 rows of three values, 300 parameters, instead of a thousand
  // separate statements. The texts differ per list and line, so none is taken for a duplicate.
  for (int n = 1; n <= 10; ++n) {
    QList<TDbValue> waarden;
    QStringList rijen;
    for (int i = 1; i <= 100; ++i) {
      rijen << "(?, ?, ?)";
      waarden << s << i << QStringLiteral("L%1-%2").arg(n).arg(i);
    }
    Db().Execute(QStringLiteral("INSERT INTO Artikeloptieregels%1 (Artikelnr, Volgorde, Optie) VALUES %2")
                     .arg(n)
                     .arg(rijen.join(", ")),
                 waarden);
  }
  const TOptiesKopie kopie = OptiesKopieMaken(Db(), s);
  // Source and target are the same article, so each text is already present and nothing is added.
  EXPECT_EQ(brevanto::OptiesPlakken(Db(), kopie, s, ZonderInstellingen()).regels, 0);
  const int t = NieuwArtikel("Doel");
  EXPECT_EQ(brevanto::OptiesPlakken(Db(), kopie, t, ZonderInstellingen()).regels, 1000);
  // The last list is looked at on its own, as its two-digit number also has to end up in the table
  // name.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels10 WHERE Artikelnr = ?", {t}), 100);
}

TEST_P(Plakken, TheInformationPictureOfAListIsCopied) {
  const int s = Bron();
  const int t = NieuwArtikel("Doel");
  // A picture is tied to its list and article by the file name alone, option, list number,
  // underscore, article number, so copying it means writing it under the target's number.
  const QString map = GeefMapPicturesArticlesOptions();
  test::WriteFile(map + QStringLiteral("/option3_%1.png").arg(s), "png");
  // The source has no picture for list 1, so nothing would overwrite this file. It can disappear
  // only through the cleaning.
  test::WriteFile(map + QStringLiteral("/option1_%1.gif").arg(t), "old");
  rPlakKeuzes k = ZonderInstellingen();
  k.opschonen = true;
  brevanto::OptiesPlakken(Db(), OptiesKopieMaken(Db(), s), t, k);
  // The content is compared too, since an empty file with the right name would also exist.
  EXPECT_EQ(test::ReadFile(map + QStringLiteral("/option3_%1.png").arg(t)), "png");
  EXPECT_FALSE(QFileInfo::exists(map + QStringLiteral("/option1_%1.gif").arg(t))) << "cleaned first";
  EXPECT_FALSE(QFileInfo::exists(map + QStringLiteral("/option2_%1.png").arg(t)));
}

TEST_P(Plakken, ATargetHeldInEditElsewhereIsReported) {
  const int s = Bron();
  const int t = NieuwArtikel("Doel");
  // The other workstation holds the row as an article in edit holds it: the
  // server's row lock, or the file's writer lock where there is no server.
  std::unique_ptr<TDbConnection> ander = Db().Clone();
  // The lock lasts as long as this transaction, so it has to stay open until after the paste has
  // been tried.
  ander->StartTransaction();
  // SQLite has no row locks and no FOR UPDATE. There an update that sets a column to itself takes
  // the write lock without changing any data.
  if (GetParam() == dePostgreSQL)
    ander->Execute("SELECT Nummer FROM Artikels WHERE Nummer = ? FOR UPDATE NOWAIT", {t});
  else
    ander->Execute("UPDATE Artikels SET Omschrijving = Omschrijving WHERE Nummer = ?", {t});
  try {
    brevanto::OptiesPlakken(Db(), OptiesKopieMaken(Db(), s), t, ZonderInstellingen());
    ADD_FAILURE() << "no error";
  } catch (const EDatabaseError& e) {
    // The caller gets a lock error carrying the target's number, so the user can be told which
    // article is in use.
    EXPECT_EQ(e.ErrorCode(), dbeLocked);
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::number(t)));
  }
  // Releases the target. The checks after it show that the refused paste left no lines behind and
  // that the same paste now brings over all four.
  ander->Rollback();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {t}), 0);
  EXPECT_EQ(brevanto::OptiesPlakken(Db(), OptiesKopieMaken(Db(), s), t, ZonderInstellingen()).regels, 4);
}

// Runs each case above once per engine, with the engine's name in the name of the test.
INSTANTIATE_TEST_SUITE_P(Engines, Plakken, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
