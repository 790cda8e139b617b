// Copying, cutting and pasting articles on an administration of real size
// with the catalogue's side rows, variants and picture files, on both
// engines: what a copy carries (each once, nothing added to the sources),
// its files as ImageMagick reads them, a copy that fails at its last file
// leaving neither row nor file, and what another workstation can do
// meanwhile (delete a source or the target node, hold an article in edit).

#include "catalogue/U_ArtikelKopieren.h"
#include "catalogue/U_ArtikelZijlijsten.h"
#include "data/administrations/U_Mappen.h"
#include "platform/db/U_DbError.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

namespace brevanto {
namespace {

constexpr test::rBenchGrootte kGrootte{.articles = 20000, .lookupExtras = true, .catalogueExtras = true};

// The tables a copy carries, by their article column.
const QList<QPair<QString, QString>> kKindTabellen{{"ArtikelenTalen", "Artikelnummer"},
                                                   {"Artikellightbox", "Artikelnr"},
                                                   {"Artikelencm", "Masterartikelnr"},
                                                   {"Artikelbezorgvuitsl", "Artikelnr"},
                                                   {"artattributen", "artnr"},
                                                   {"artikelartikeltag", "artnr"},
                                                   {"artikelmultishopprijs", "artikelnr"},
                                                   {"Artikeloptieregels1", "Artikelnr"},
                                                   {"Artikeloptieregels2", "Artikelnr"},
                                                   {"Artikeloptieregels3", "Artikelnr"},
                                                   {"Artikeloptieregels1Talen", "Artikelnr"},
                                                   {"Artikeldatumtijd", "Artikelnr"},
                                                   {"artikeloptieuitsluitingsregel", "artikelnr"},
                                                   {"artikelafbbiblio", "artikelnr"},
                                                   {"Artikelvarianten", "Artikel"}};

class ArtikelKopierenPlakken : public test::TBenchAdministratieTest {
 protected:
  ArtikelKopierenPlakken() : TBenchAdministratieTest(kGrootte) {}
  void TearDown() override {
    gArtikelKopieBestandHaak = nullptr;
    gPlakGroepGrenzen = {};
  }

  qint64 Getal(const QString& sql, const QList<TDbValue>& w = {}) { return Db().Execute(sql, w).Scalar().ToInt64(); }
  QList<int> Lijst(const QString& sql, const QList<TDbValue>& w = {}) {
    QList<int> uit;
    for (const TDbRow& r : Db().Execute(sql, w).rows)
      uit << static_cast<int>(r[0].ToInt64());
    return uit;
  }
  // The rows of every carried table that name the article.
  QMap<QString, qint64> Kindrijen(int artikel) {
    QMap<QString, qint64> uit;
    for (const auto& [tabel, kolom] : kKindTabellen)
      uit[tabel] = Getal(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(tabel, kolom), {artikel});
    return uit;
  }
  // The articles of the picture node, by number.
  QList<int> FotoArtikelen(int aantal) {
    return Lijst(QStringLiteral("SELECT a.Nummer FROM Artikels a JOIN Subcategorieen s ON s.Subcategorienr = "
                                "a.Subcategorie WHERE s.Omschrijving = 'Fotoreeks' ORDER BY a.Nummer LIMIT %1")
                     .arg(aantal));
  }
  // Another node of the tree to paste into.
  rPlakDoel Doel() {
    const TDbRow r =
        Db().Execute(QStringLiteral("SELECT Artikelgroep, Categorie, Subcategorienr FROM Subcategorieen "
                                    "WHERE Omschrijving <> 'Fotoreeks' ORDER BY Subcategorienr DESC LIMIT 1"))
            .rows.front();
    rPlakDoel d{r[0], r[1], r[2], {}};
    d.standaardBTW = DoelBTWVanGroep(Db(), d.groep);
    return d;
  }
  // Every file below the administration's picture and media-block folders.
  QSet<QString> Bestanden() {
    QSet<QString> uit;
    for (const char* map : {"/pictures", "/mediablocks"}) {
      QDirIterator it(admin->Folder() + QLatin1String(map), QDir::Files, QDirIterator::Subdirectories);
      while (it.hasNext())
        uit.insert(it.next());
    }
    return uit;
  }
  static QString Identify(const QString& bestand) {
    QProcess p;
    p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h"), bestand});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
  static int BestandenIn(const QString& map) {
    int n = 0;
    QDirIterator it(map, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      it.next();
      ++n;
    }
    return n;
  }
};

// Sixty articles of the picture node, with every kind of side row, option,
// variant, picture and media block among them, copied and pasted into
// another node: each copy carries exactly its source's rows and files under
// its own number, and the sources have nothing more than before.
TEST_P(ArtikelKopierenPlakken, ACopyCarriesEveryRowAndFileOnceAndLeavesTheSourcesAsTheyWere) {
  const QList<int> bronnen = FotoArtikelen(60);
  ASSERT_EQ(bronnen.size(), 60);
  QMap<int, QMap<QString, qint64>> voor;
  QMap<QString, qint64> soorten;  // how many sources have rows of each table
  for (int b : bronnen) {
    voor[b] = Kindrijen(b);
    for (auto it = voor[b].cbegin(); it != voor[b].cend(); ++it)
      soorten[it.key()] += it.value() > 0 ? 1 : 0;
  }
  for (const auto& [tabel, kolom] : kKindTabellen)
    if (tabel != QLatin1String("ArtikelenTalen"))
      ASSERT_GT(soorten[tabel], 0) << tabel.toStdString() << ": the sample holds no source with such rows";
  const QString mb = GeefMediablokkenMap(0);

  TArtikelKopieStaat staat;
  QList<int> gekozen = bronnen;
  staat.Kopieren(gekozen);
  ASSERT_TRUE(staat.KanArtikelenPlakken());
  const rPlakDoel doel = Doel();
  const rPlakVerslag verslag = staat.Plakken(Db(), doel);
  EXPECT_EQ(verslag.Tekst(), QString());
  ASSERT_EQ(verslag.gekopieerd.size(), bronnen.size());
  EXPECT_TRUE(staat.KanArtikelenPlakken()) << "a paste does not consume the copy";

  int metVarianten = 0, metMediablokken = 0, metLightbox = 0;
  for (const auto& [bron, kopie] : verslag.gekopieerd) {
    SCOPED_TRACE(QStringLiteral("source %1, copy %2").arg(bron).arg(kopie).toStdString());
    EXPECT_EQ(Kindrijen(bron), voor[bron]) << "the source gained or lost rows";
    EXPECT_EQ(Kindrijen(kopie), voor[bron]) << "the copy carries other rows than its source";
    const TDbRow rij = Db().Execute(QStringLiteral("SELECT Artikelgroep, Categorie, Subcategorie, Barcode, Voorraad, "
                                                   "PublicatieStatus, Snelkoppeling, snelkopmoeder, Omschrijving, "
                                                   "FotoMini, FotoKlein, FotoGroot, fotozoom FROM Artikels WHERE "
                                                   "Nummer = ?"),
                                    {kopie})
                           .rows.front();
    EXPECT_EQ(rij[0].ToInt64(), doel.groep.ToInt64());
    EXPECT_EQ(rij[1].ToInt64(), doel.categorie.ToInt64());
    EXPECT_EQ(rij[2].ToInt64(), doel.subcategorie.ToInt64());
    EXPECT_TRUE(rij[3].IsNull()) << "a copy has no barcode";
    EXPECT_EQ(rij[4].IsNull() ? 0 : rij[4].ToDecimalRaw(), 0) << "a copy has no stock";
    EXPECT_EQ(rij[5].ToInt64(), 1) << "a copy starts as a new article";
    EXPECT_TRUE(rij[6].IsNull()) << "a copy has no shortcuts";
    EXPECT_EQ(rij[7].ToInt64(), kopie);
    EXPECT_EQ(
        rij[8].ToText(),
        Db().Execute(QStringLiteral("SELECT Omschrijving FROM Artikels WHERE Nummer = ?"), {bron}).Scalar().ToText());
    // Every size: the file under the new number, named in its column.
    const QString maps[] = {GeefMapPicturesArticlesMini(), GeefMapPicturesArticlesSmall(), GeefMapPicturesArticlesBig(),
                            GeefMapPicturesArticlesZoom()};
    for (int g = 0; g < 4; ++g) {
      ASSERT_TRUE(QFileInfo::exists(maps[g] + QStringLiteral("/%1.jpg").arg(bron)));
      EXPECT_EQ(rij[9 + g].ToText(), QStringLiteral("%1.jpg").arg(kopie));
      EXPECT_TRUE(QFileInfo::exists(maps[g] + QStringLiteral("/%1.jpg").arg(kopie)));
    }
    EXPECT_EQ(Identify(maps[3] + QStringLiteral("/%1.jpg").arg(kopie)), QStringLiteral("JPEG 320 320"));
    // Lightbox: the new names lead with the new number, their files exist.
    for (const TDbRow& l :
         Db().Execute(QStringLiteral("SELECT Klein, Groot FROM Artikellightbox WHERE Artikelnr = ?"), {kopie}).rows) {
      ++metLightbox;
      EXPECT_TRUE(l[0].ToText().startsWith(QStringLiteral("%1_").arg(kopie))) << l[0].ToText().toStdString();
      EXPECT_EQ(Identify(GeefMapPicturesArticlesLightboxBig() + u'/' + l[1].ToText()), QStringLiteral("JPEG 240 240"));
      EXPECT_TRUE(QFileInfo::exists(GeefMapPicturesArticlesLightboxSmall() + u'/' + l[0].ToText()));
    }
    // Media blocks: the same files under the new number, none made for a
    // source without.
    const QString bronMap = mb + QStringLiteral("/%1").arg(bron), kopieMap = mb + QStringLiteral("/%1").arg(kopie);
    if (QFileInfo(bronMap).isDir()) {
      ++metMediablokken;
      EXPECT_EQ(BestandenIn(kopieMap), BestandenIn(bronMap));
      EXPECT_GT(BestandenIn(kopieMap), 0);
    } else {
      EXPECT_FALSE(QFileInfo::exists(kopieMap)) << "no empty media-block folder is made";
    }
    // Variants: copied into the variant group, linked in the source's order
    // with its standard quantities, with their own pictures.
    const TDbResult bronLinks =
        Db().Execute(QStringLiteral("SELECT Volgorde, stdaantal, Variant FROM Artikelvarianten WHERE Artikel = ? "
                                    "ORDER BY Volgorde, Nummer"),
                     {bron});
    const TDbResult kopieLinks =
        Db().Execute(QStringLiteral("SELECT v.Volgorde, v.stdaantal, v.Variant, a.Artikelgroep, a.FotoKlein FROM "
                                    "Artikelvarianten v JOIN Artikels a ON a.Nummer = v.Variant WHERE v.Artikel = ? "
                                    "ORDER BY v.Volgorde, v.Nummer"),
                     {kopie});
    ASSERT_EQ(kopieLinks.rows.size(), bronLinks.rows.size());
    if (!bronLinks.rows.empty())
      ++metVarianten;
    for (size_t i = 0; i < bronLinks.rows.size(); ++i) {
      const TDbRow& b = bronLinks.rows[i];
      const TDbRow& k = kopieLinks.rows[i];
      EXPECT_EQ(k[0].ToInt64(), b[0].ToInt64());
      EXPECT_EQ(k[1].ToDecimalRaw(), b[1].ToDecimalRaw());
      EXPECT_NE(k[2].ToInt64(), b[2].ToInt64()) << "the copy links a variant of its own";
      EXPECT_EQ(k[3].ToInt64(), -4);
      EXPECT_EQ(k[4].ToText(), QStringLiteral("%1.jpg").arg(k[2].ToInt64()));
      EXPECT_EQ(Kindrijen(static_cast<int>(k[2].ToInt64())), Kindrijen(static_cast<int>(b[2].ToInt64())));
    }
  }
  EXPECT_GT(metVarianten, 0);
  EXPECT_GT(metMediablokken, 0);
  EXPECT_GT(metLightbox, 0);

  // Pasting the same copy again makes new copies again.
  const rPlakVerslag nogmaals = staat.Plakken(Db(), doel);
  ASSERT_EQ(nogmaals.gekopieerd.size(), bronnen.size());
  EXPECT_NE(nogmaals.gekopieerd.front().second, verslag.gekopieerd.front().second);
}

// The option combinations of an option-variant article name its lines of
// lists 1 to 4 and the variant article each sells: the copy's combinations
// name the copy's own lines and a copy of the variant, and the source keeps
// its own.
TEST_P(ArtikelKopierenPlakken, OptionCombinationsNameTheCopysOwnLinesAndVariants) {
  const rPlakDoel doel = Doel();
  const auto nummer = [&](const QString& sql, const QList<TDbValue>& w) {
    return static_cast<int>(Db().Execute(sql, w).Scalar().ToInt64());
  };
  const int bron = nummer(QStringLiteral("INSERT INTO Artikels (Omschrijving, articletype, Artikelgroep, Categorie, "
                                         "Subcategorie, Optie1, Optie2) VALUES ('Shirt', 3, ?, ?, ?, 'Kleur', "
                                         "'Maat') RETURNING Nummer"),
                          {doel.groep, doel.categorie, doel.subcategorie});
  QHash<QString, int> regel;
  for (const char* kleur : {"Rood", "Blauw"})
    regel[kleur] = nummer(QStringLiteral("INSERT INTO Artikeloptieregels1 (Artikelnr, Optie, Volgorde) VALUES (?, "
                                         "?, 1) RETURNING Nummer"),
                          {bron, QString::fromLatin1(kleur)});
  for (const char* maat : {"S", "M"})
    regel[maat] = nummer(QStringLiteral("INSERT INTO Artikeloptieregels2 (Artikelnr, Optie, Volgorde) VALUES (?, "
                                        "?, 1) RETURNING Nummer"),
                         {bron, QString::fromLatin1(maat)});
  const int variant = nummer(
      QStringLiteral("INSERT INTO Artikels (Omschrijving, Artikelgroep) VALUES ('Shirt - Rood - S', -4) RETURNING "
                     "Nummer"),
      {});
  const QString combinatie = QStringLiteral(
      "INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, variantartikelnr, optietext) "
      "VALUES (?, ?, ?, -1, -1, ?, ?)");
  Db().Execute(combinatie, {bron, regel["Rood"], regel["S"], variant, QStringLiteral("Rood - S")});
  Db().Execute(combinatie, {bron, regel["Rood"], regel["M"], TDbValue(), QStringLiteral("Rood - M")});
  Db().Execute(combinatie, {bron, regel["Blauw"], regel["S"], TDbValue(), QStringLiteral("Blauw - S")});
  // A combination of a line that is gone has nothing to name on the copy.
  Db().Execute(combinatie, {bron, 999999, regel["S"], TDbValue(), QStringLiteral("Weg - S")});

  const int kopie = ArtikelKopieren(Db(), bron, doel.groep, doel.categorie, doel.subcategorie, doel.standaardBTW);
  const QString lezen = QStringLiteral(
      "SELECT r1.Optie, r2.Optie, o.optie3, o.optie4, o.variantartikelnr, o.optietext FROM artikeloptievarianten2 o "
      "LEFT JOIN Artikeloptieregels1 r1 ON r1.Nummer = o.optie1 AND r1.Artikelnr = o.artikelnr LEFT JOIN "
      "Artikeloptieregels2 r2 ON r2.Nummer = o.optie2 AND r2.Artikelnr = o.artikelnr WHERE o.artikelnr = ? ORDER BY "
      "o.optietext");
  const TDbResult kopieen = Db().Execute(lezen, {kopie});
  ASSERT_EQ(kopieen.rows.size(), 3u);
  const char* const verwacht[][3] = {{"Blauw", "S", "Blauw - S"}, {"Rood", "M", "Rood - M"}, {"Rood", "S", "Rood - S"}};
  for (int i = 0; i < 3; ++i) {
    const TDbRow& r = kopieen.rows[static_cast<size_t>(i)];
    SCOPED_TRACE(verwacht[i][2]);
    ASSERT_FALSE(r[0].IsNull()) << "list 1 names a line of the copy";
    ASSERT_FALSE(r[1].IsNull()) << "list 2 names a line of the copy";
    EXPECT_EQ(r[0].ToText(), QString::fromLatin1(verwacht[i][0]));
    EXPECT_EQ(r[1].ToText(), QString::fromLatin1(verwacht[i][1]));
    EXPECT_EQ(r[2].ToInt64(), -1);
    EXPECT_EQ(r[3].ToInt64(), -1);
    EXPECT_EQ(r[5].ToText(), QString::fromLatin1(verwacht[i][2]));
    if (i < 2)
      EXPECT_TRUE(r[4].IsNull()) << "a combination without a variant stays without";
  }
  const TDbValue nieuweVariant = kopieen.rows[2][4];
  ASSERT_FALSE(nieuweVariant.IsNull());
  EXPECT_NE(nieuweVariant.ToInt64(), variant) << "the copy sells a variant of its own";
  const TDbRow v =
      Db().Execute(QStringLiteral("SELECT Artikelgroep, Omschrijving FROM Artikels WHERE Nummer = ?"), {nieuweVariant})
          .rows.front();
  EXPECT_EQ(v[0].ToInt64(), -4);
  EXPECT_EQ(v[1].ToText(), QStringLiteral("Shirt - Rood - S"));
  // The source keeps its four combinations and its variant.
  const TDbResult bronnen = Db().Execute(lezen, {bron});
  ASSERT_EQ(bronnen.rows.size(), 4u);
  EXPECT_EQ(Getal(QStringLiteral("SELECT variantartikelnr FROM artikeloptievarianten2 WHERE artikelnr = ? AND "
                                 "optietext = 'Rood - S'"),
                  {bron}),
            variant);
  EXPECT_EQ(Getal(QStringLiteral("SELECT count(*) FROM Artikels WHERE Omschrijving = 'Shirt - Rood - S'")), 2)
      << "the variant is copied once";
}

// One partial copy is ready at a time: the window's options and attributes
// copies and the side lists' cross-marketing and combination buffer clear
// each other.
TEST(ArtikelKopieStaat, OnePartialCopyAtATimeWithTheSideListsBuffer) {
  TePlakkenZijlijst().Wissen();
  TArtikelKopieStaat staat;
  staat.OptiesGekopieerd(5);
  EXPECT_TRUE(staat.KanOptiesPlakken());
  rZijlijstKopie combinaties;
  combinaties.soort = zkCombinaties;
  combinaties.bronartikel = 7;
  combinaties.combinaties << rCombinatieRegel{8, Currency::FromInteger(1), Currency::FromInteger(2)};
  TePlakkenZijlijst() = combinaties;
  staat.DeelKopieZetten(tDeelKopie::dkCombinatie);
  EXPECT_FALSE(staat.KanOptiesPlakken());
  EXPECT_TRUE(staat.KanCombinatiePlakken());
  EXPECT_EQ(staat.DeelKopie(), tDeelKopie::dkCombinatie);

  staat.AttributenGekopieerd(5, {1, 2});
  EXPECT_TRUE(staat.KanAttributenPlakken());
  EXPECT_FALSE(staat.KanCombinatiePlakken());
  EXPECT_FALSE(TePlakkenZijlijst().KanCombinatiePlakken()) << "the side lists' buffer is emptied";

  rZijlijstKopie crossmarketing;
  crossmarketing.soort = zkCrossmarketing;
  crossmarketing.bronartikel = 7;
  TePlakkenZijlijst() = crossmarketing;
  staat.DeelKopieZetten(tDeelKopie::dkCrossmarketing);
  EXPECT_TRUE(staat.KanCrossmarketingPlakken());
  EXPECT_FALSE(staat.KanAttributenPlakken());
  // Emptying the buffer later does not bring the attributes copy back.
  TePlakkenZijlijst().Wissen();
  EXPECT_EQ(staat.DeelKopie(), tDeelKopie::dkGeen);

  staat.OptiesGekopieerd(5);
  EXPECT_EQ(staat.DeelKopie(), tDeelKopie::dkOpties);
  TePlakkenZijlijst().Wissen();
}

// A copy that fails at the last file it writes is rolled back with every file
// it wrote; it is named, the exclamation sounds, and the next article is
// copied.
TEST_P(ArtikelKopierenPlakken, ACopyFailingAtItsLastFileLeavesNoRowAndNoFile) {
  // A source with lightbox pictures and media blocks: the most files.
  int bron = -1;
  for (int b : FotoArtikelen(200))
    if (Getal(QStringLiteral("SELECT count(*) FROM Artikellightbox WHERE Artikelnr = ?"), {b}) > 0 &&
        QFileInfo(GeefMediablokkenMap(0) + QStringLiteral("/%1").arg(b)).isDir()) {
      bron = b;
      break;
    }
  ASSERT_GT(bron, 0);
  const int volgende = FotoArtikelen(200).last();
  const rPlakDoel doel = Doel();
  // How many files the copy writes.
  int schrijven = 0;
  gArtikelKopieBestandHaak = [&](const QString&) { ++schrijven; };
  ArtikelKopieren(Db(), bron, doel.groep, doel.categorie, doel.subcategorie, doel.standaardBTW);
  ASSERT_GE(schrijven, 7);

  const QSet<QString> bestandenVoor = Bestanden();
  const qint64 artikelenVoor = Getal(QStringLiteral("SELECT count(*) FROM Artikels"));
  const qint64 hoogsteVoor = Getal(QStringLiteral("SELECT MAX(Nummer) FROM Artikels"));
  int teller = 0;
  gArtikelKopieBestandHaak = [&](const QString& doelPad) {
    if (++teller == schrijven)
      throw EDatabaseError(dbeInvalidState, QStringLiteral("No space left on device: ") + doelPad);
  };
  const qsizetype geluidenVoor = scope->Sounds().count(tSystemSound::ssExclamation);
  const rPlakVerslag verslag =
      ArtikelenKopierenEnPlakken(Db(), {QString::number(bron), QString::number(volgende)}, doel);
  gArtikelKopieBestandHaak = nullptr;

  ASSERT_EQ(verslag.mislukt.size(), 1);
  EXPECT_TRUE(verslag.mislukt.front().startsWith(QString::number(bron) + u' '))
      << verslag.mislukt.front().toStdString();
  EXPECT_TRUE(verslag.mislukt.front().contains(QStringLiteral("No space left")))
      << verslag.mislukt.front().toStdString();
  EXPECT_EQ(scope->Sounds().count(tSystemSound::ssExclamation), geluidenVoor + 1);
  ASSERT_EQ(verslag.gekopieerd.size(), 1);
  const int kopie = verslag.gekopieerd.front().second;
  EXPECT_EQ(verslag.gekopieerd.front().first, volgende);

  // The only new article is the next one's copy (with its variants), and
  // every new file belongs to it.
  const QList<int> nieuw =
      Lijst(QStringLiteral("SELECT Nummer FROM Artikels WHERE Nummer > ? ORDER BY Nummer"), {hoogsteVoor});
  const qint64 variantenVanKopie =
      Getal(QStringLiteral("SELECT count(*) FROM Artikelvarianten WHERE Artikel = ?"), {kopie});
  EXPECT_EQ(Getal(QStringLiteral("SELECT count(*) FROM Artikels")), artikelenVoor + 1 + variantenVanKopie);
  for (const auto& [tabel, kolom] : kKindTabellen)
    EXPECT_EQ(Getal(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 > ? AND %2 <> ? AND %2 NOT IN (SELECT Variant "
                                   "FROM Artikelvarianten WHERE Artikel = ?)")
                        .arg(tabel, kolom),
                    {hoogsteVoor, kopie, kopie}),
              0)
        << tabel.toStdString() << " keeps rows of the rolled-back copy";
  QSet<QString> eigen{QString::number(kopie)};
  for (int v : Lijst(QStringLiteral("SELECT Variant FROM Artikelvarianten WHERE Artikel = ?"), {kopie}))
    eigen.insert(QString::number(v));
  for (const QString& f : Bestanden() - bestandenVoor) {
    const QString naam = QFileInfo(f).completeBaseName();
    const QString sleutel = f.contains(QStringLiteral("/mediablocks/"))
                                ? f.section(QStringLiteral("/mediablocks/articles/"), 1).section(u'/', 0, 0)
                                : naam.section(u'_', naam.startsWith(QStringLiteral("option")) ? 1 : 0, 0);
    EXPECT_TRUE(eigen.contains(sleutel)) << f.toStdString() << " was left by the rolled-back copy";
  }
  Q_UNUSED(nieuw);
}

// A paste commits in groups: seven sources in groups of three, the third
// failing at its first file and a stop asked for after the fifth. The
// failing one is undone alone (no row, no file) while the group goes on,
// the stop commits the fifth with its group and copies nothing after it,
// and what was pasted stands for another connection.
TEST_P(ArtikelKopierenPlakken, APasteCommitsInGroupsUndoesAFailingArticleAloneAndAStopCommitsTheArticleAtHand) {
  const QList<int> bronnen = FotoArtikelen(7);
  ASSERT_EQ(bronnen.size(), 7);
  const rPlakDoel doel = Doel();
  gPlakGroepGrenzen = {3, 3600000};
  QStringList tekst;
  for (int b : bronnen)
    tekst << QString::number(b);

  // How many files each source's copy writes, from a first paste.
  QList<int> perArtikel;
  int schrijven = 0;
  gArtikelKopieBestandHaak = [&](const QString&) { ++schrijven; };
  const rPlakVerslag eerst = ArtikelenKopierenEnPlakken(Db(), tekst, doel, [&](int) {
    perArtikel << schrijven;
    return true;
  });
  ASSERT_EQ(eerst.gekopieerd.size(), 7) << eerst.Tekst().toStdString();
  ASSERT_EQ(perArtikel.size(), 7);
  for (int i = perArtikel.size() - 1; i > 0; --i)
    perArtikel[i] -= perArtikel[i - 1];
  ASSERT_GT(perArtikel[2], 0) << "the third source writes files";

  const QSet<QString> bestandenVoor = Bestanden();
  const qint64 hoogsteVoor = Getal(QStringLiteral("SELECT MAX(Nummer) FROM Artikels"));
  int teller = 0;
  const int fout = perArtikel[0] + perArtikel[1] + 1;
  gArtikelKopieBestandHaak = [&](const QString& pad) {
    if (++teller == fout)
      throw EDatabaseError(dbeInvalidState, QStringLiteral("No space left on device: ") + pad);
  };
  int commits = 0, gedaan = 0;
  const int notice = Db().AddCommitNotice([&] { ++commits; });
  const rPlakVerslag verslag = ArtikelenKopierenEnPlakken(Db(), tekst, doel, [&](int) { return ++gedaan < 5; });
  Db().RemoveCommitNotice(notice);
  gArtikelKopieBestandHaak = nullptr;

  EXPECT_TRUE(verslag.geannuleerd);
  EXPECT_EQ(gedaan, 5) << "nothing is copied after the article at hand";
  ASSERT_EQ(verslag.mislukt.size(), 1) << verslag.Tekst().toStdString();
  EXPECT_TRUE(verslag.mislukt.front().startsWith(QString::number(bronnen[2]) + u' '));
  QList<int> gekopieerd;
  for (const auto& [bron, nieuw] : verslag.gekopieerd)
    gekopieerd << bron;
  EXPECT_EQ(gekopieerd, (QList<int>{bronnen[0], bronnen[1], bronnen[3], bronnen[4]}));
  // The first group filled at its third member (the failing one is none),
  // the stop committed the second.
  EXPECT_EQ(commits, 2);
  EXPECT_FALSE(Db().InTransaction());

  // Another connection sees exactly the four copies with their variants.
  auto ander = TDbConnection::Open(Db().Params());
  QList<int> nieuw;
  for (const TDbRow& r :
       ander
           ->Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Nummer > ? AND Artikelgroep <> -4 ORDER BY "
                                    "Nummer"),
                     {hoogsteVoor})
           .rows)
    nieuw << static_cast<int>(r[0].ToInt64());
  QList<int> verwacht;
  for (const auto& [bron, kopie] : verslag.gekopieerd)
    verwacht << kopie;
  EXPECT_EQ(nieuw, verwacht);
  qint64 varianten = 0;
  for (int kopie : verwacht)
    varianten += ander->Execute(QStringLiteral("SELECT count(*) FROM Artikelvarianten WHERE Artikel = ?"), {kopie})
                     .Scalar()
                     .ToInt64();
  EXPECT_EQ(ander->Execute(QStringLiteral("SELECT count(*) FROM Artikels WHERE Nummer > ?"), {hoogsteVoor})
                .Scalar()
                .ToInt64(),
            verwacht.size() + varianten);
  // The files are the four copies' and none of the failed one's.
  EXPECT_EQ((Bestanden() - bestandenVoor).size(), perArtikel[0] + perArtikel[1] + perArtikel[3] + perArtikel[4]);
}

// A commit that fails (here a deferred check of the engine's that refuses
// one of the copies when the transaction ends) names every article of its
// group and leaves neither their rows nor their files. PostgreSQL alone
// checks at commit.
TEST_P(ArtikelKopierenPlakken, ACommitThatFailsNamesItsGroupAndLeavesNoRowAndNoFile) {
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "SQLite checks nothing at commit that a copy could fail";
  const QList<int> bronnen = FotoArtikelen(3);
  ASSERT_EQ(bronnen.size(), 3);
  const rPlakDoel doel = Doel();
  // One group for the three, however slow the machine.
  gPlakGroepGrenzen = {50, 3600000};
  const qint64 hoogsteVoor = Getal(QStringLiteral("SELECT MAX(Nummer) FROM Artikels"));
  Db().Execute(QStringLiteral("UPDATE Artikels SET Omschrijving = 'Geweigerd bij vastleggen' WHERE Nummer = ?"),
               {bronnen[1]});
  Db().Execute(
      QStringLiteral(
          "CREATE FUNCTION brv_test_weigeren() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF NEW.omschrijving = "
          "'Geweigerd bij vastleggen' AND NEW.nummer > %1 THEN RAISE EXCEPTION 'refused at commit'; END IF; RETURN "
          "NULL; END $$")
          .arg(hoogsteVoor));
  Db().Execute(QStringLiteral(
      "CREATE CONSTRAINT TRIGGER brv_test_weigeren AFTER INSERT OR UPDATE ON artikels DEFERRABLE INITIALLY "
      "DEFERRED FOR EACH ROW EXECUTE FUNCTION brv_test_weigeren()"));
  const QSet<QString> bestandenVoor = Bestanden();
  QStringList tekst;
  for (int b : bronnen)
    tekst << QString::number(b);
  const qsizetype geluidenVoor = scope->Sounds().count(tSystemSound::ssExclamation);
  const rPlakVerslag verslag = ArtikelenKopierenEnPlakken(Db(), tekst, doel);
  Db().Execute(QStringLiteral("DROP TRIGGER brv_test_weigeren ON artikels"));
  Db().Execute(QStringLiteral("DROP FUNCTION brv_test_weigeren()"));

  EXPECT_TRUE(verslag.gekopieerd.isEmpty());
  ASSERT_EQ(verslag.mislukt.size(), 3) << verslag.Tekst().toStdString();
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(verslag.mislukt[i].startsWith(QString::number(bronnen[i]) + u' ')) << verslag.mislukt[i].toStdString();
  EXPECT_GT(scope->Sounds().count(tSystemSound::ssExclamation), geluidenVoor);
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Getal(QStringLiteral("SELECT count(*) FROM Artikels WHERE Nummer > ?"), {hoogsteVoor}), 0);
  EXPECT_EQ(Bestanden(), bestandenVoor);
}

// What another workstation does meanwhile: a held source deleted is skipped
// and named; a target node deleted stops the paste before anything is
// written; an article held in edit there is still copied (PostgreSQL reads
// past the lock) or named (SQLite's one writer), and a cut of it moves
// nothing.
TEST_P(ArtikelKopierenPlakken, AnotherWorkstationDeletesASourceOrTheNodeOrHoldsAnArticle) {
  const QList<int> bronnen = FotoArtikelen(5);
  const rPlakDoel doel = Doel();
  // A source deleted since the copy.
  TArtikelKopieStaat staat;
  staat.Kopieren({bronnen[0], bronnen[1]});
  const qint64 hoogste = Getal(QStringLiteral("SELECT MAX(Nummer) FROM Artikels"));
  Db().Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving) VALUES ('weg')"));
  const int weg = static_cast<int>(Getal(QStringLiteral("SELECT MAX(Nummer) FROM Artikels")));
  ASSERT_GT(weg, hoogste);
  staat.Kopieren({weg, bronnen[1]});
  Db().Execute(QStringLiteral("DELETE FROM Artikels WHERE Nummer = ?"), {weg});
  const rPlakVerslag verslag = staat.Plakken(Db(), doel);
  EXPECT_EQ(verslag.overgeslagen, QStringList{QString::number(weg)});
  ASSERT_EQ(verslag.gekopieerd.size(), 1);
  EXPECT_EQ(verslag.gekopieerd.front().first, bronnen[1]);
  EXPECT_TRUE(verslag.Tekst().contains(QString::number(weg)));

  // The target node deleted: nothing pasted, nothing moved.
  Db().Execute(QStringLiteral("INSERT INTO Subcategorieen (Artikelgroep, Categorie, Omschrijving, Volgorde) VALUES "
                              "(?, ?, 'Tijdelijk', 99)"),
               {doel.groep, doel.categorie});
  rPlakDoel weggehaald = doel;
  weggehaald.subcategorie = Getal(QStringLiteral("SELECT MAX(Subcategorienr) FROM Subcategorieen"));
  Db().Execute(QStringLiteral("DELETE FROM Subcategorieen WHERE Subcategorienr = ?"), {weggehaald.subcategorie});
  const qint64 artikelen = Getal(QStringLiteral("SELECT count(*) FROM Artikels"));
  for (bool knip : {false, true}) {
    try {
      if (knip)
        ArtikelenVerplaatsen(Db(), {QString::number(bronnen[2])}, weggehaald);
      else
        ArtikelenKopierenEnPlakken(Db(), {QString::number(bronnen[2])}, weggehaald);
      ADD_FAILURE() << "a paste into a deleted node ran";
    } catch (const EDatabaseError& e) {
      EXPECT_EQ(e.ErrorCode(), dbeNotFound);
    }
  }
  EXPECT_EQ(Getal(QStringLiteral("SELECT count(*) FROM Artikels")), artikelen);
  EXPECT_NE(Getal(QStringLiteral("SELECT Subcategorie FROM Artikels WHERE Nummer = ?"), {bronnen[2]}),
            weggehaald.subcategorie.ToInt64());

  // An article held in edit on another workstation.
  const int vast = bronnen[3];
  const qint64 groepVoor = Getal(QStringLiteral("SELECT Subcategorie FROM Artikels WHERE Nummer = ?"), {bronnen[4]});
  test::TOtherWriter ander(
      Db().Params(), QStringLiteral("UPDATE Artikels SET Omschrijving = Omschrijving WHERE Nummer = %1").arg(vast),
      false);
  ASSERT_TRUE(ander.Holds());
  try {
    ArtikelenVerplaatsen(Db(), {QString::number(bronnen[4]), QString::number(vast)}, doel);
    ADD_FAILURE() << "a cut of a held article ran";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), GetParam() == dePostgreSQL ? dbeLocked : e.ErrorCode());
  }
  EXPECT_EQ(Getal(QStringLiteral("SELECT Subcategorie FROM Artikels WHERE Nummer = ?"), {bronnen[4]}), groepVoor)
      << "a cut that stopped moved nothing";
  const QSet<QString> bestandenVoor = Bestanden();
  const rPlakVerslag gekopieerd = ArtikelenKopierenEnPlakken(Db(), {QString::number(vast)}, doel);
  if (GetParam() == dePostgreSQL) {
    EXPECT_EQ(gekopieerd.gekopieerd.size(), 1u) << gekopieerd.Tekst().toStdString();
  } else {
    EXPECT_EQ(gekopieerd.mislukt.size(), 1) << "the one writer of the file is another";
    EXPECT_EQ(Bestanden(), bestandenVoor);
  }
  EXPECT_TRUE(ander.Release());
}

// Cutting moves the articles' group columns and fills an empty VAT rate in
// one transaction; cutting into the own node changes nothing else.
// Attributes pasted onto ten articles are added only where missing.
TEST_P(ArtikelKopierenPlakken, ACutMovesAndAttributesAreAddedWhereMissing) {
  const QList<int> artikelen = FotoArtikelen(12);
  const rPlakDoel doel = Doel();
  Db().Execute(QStringLiteral("UPDATE Artikels SET BTWTarief = NULL WHERE Nummer = ?"), {artikelen[0]});
  TArtikelKopieStaat staat;
  staat.Knippen({artikelen[0], artikelen[1], artikelen[0]});
  EXPECT_EQ(staat.SelectieLijstArtikelen, (QStringList{QString::number(artikelen[0]), QString::number(artikelen[1])}));
  const qint64 aantal = Getal(QStringLiteral("SELECT count(*) FROM Artikels"));
  const rPlakVerslag verslag = staat.Plakken(Db(), doel);
  EXPECT_EQ(verslag.gekopieerd.size(), 2);
  EXPECT_EQ(Getal(QStringLiteral("SELECT count(*) FROM Artikels")), aantal) << "a cut makes no article";
  for (int a : {artikelen[0], artikelen[1]}) {
    const TDbRow r = Db().Execute(QStringLiteral("SELECT Artikelgroep, Categorie, Subcategorie, BTWTarief FROM "
                                                 "Artikels WHERE Nummer = ?"),
                                  {a})
                         .rows.front();
    EXPECT_EQ(r[0].ToInt64(), doel.groep.ToInt64());
    EXPECT_EQ(r[2].ToInt64(), doel.subcategorie.ToInt64());
    EXPECT_FALSE(r[3].IsNull());
  }
  // Into its own node: only the empty VAT rate is filled.
  const TDbRow eigen =
      Db().Execute(QStringLiteral("SELECT Artikelgroep, Categorie, Subcategorie, Omschrijving, Prijs FROM Artikels "
                                  "WHERE Nummer = ?"),
                   {artikelen[2]})
          .rows.front();
  Db().Execute(QStringLiteral("UPDATE Artikels SET BTWTarief = NULL WHERE Nummer = ?"), {artikelen[2]});
  rPlakDoel eigenNode{eigen[0], eigen[1], eigen[2], DoelBTWVanGroep(Db(), eigen[0])};
  ArtikelenVerplaatsen(Db(), {QString::number(artikelen[2])}, eigenNode);
  const TDbRow na = Db().Execute(QStringLiteral("SELECT Artikelgroep, Categorie, Subcategorie, Omschrijving, Prijs, "
                                                "BTWTarief FROM Artikels WHERE Nummer = ?"),
                                 {artikelen[2]})
                        .rows.front();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(na[i].ToText(), eigen[i].ToText()) << i;
  EXPECT_EQ(na[5].ToText(), eigenNode.standaardBTW);

  // Attributes: the source's pasted onto ten, only missing pairs added.
  const int bron = artikelen[2];
  Db().Execute(QStringLiteral("DELETE FROM artattributen WHERE artnr = ?"), {bron});
  const QList<int> attr = Lijst(QStringLiteral("SELECT nummer FROM attributen ORDER BY nummer LIMIT 3"));
  for (int a : attr)
    Db().Execute(QStringLiteral("INSERT INTO artattributen (artnr, attrnr) VALUES (?, ?)"), {bron, a});
  staat.AttributenGekopieerd(bron, AttributenKopieMaken(Db(), bron));
  EXPECT_TRUE(staat.KanAttributenPlakken());
  EXPECT_FALSE(staat.KanOptiesPlakken());
  const QList<int> doelen = artikelen.mid(2, 10);
  qint64 ontbrekend = 0;
  for (int d : doelen)
    for (int a : attr)
      ontbrekend +=
          Getal(QStringLiteral("SELECT count(*) FROM artattributen WHERE artnr = ? AND attrnr = ?"), {d, a}) == 0;
  const qint64 totaalVoor = Getal(QStringLiteral("SELECT count(*) FROM artattributen"));
  EXPECT_EQ(AttributenPlakken(Db(), staat.Attributen(), doelen + QList<int>{0}), ontbrekend);
  EXPECT_EQ(Getal(QStringLiteral("SELECT count(*) FROM artattributen")), totaalVoor + ontbrekend);
  for (int d : doelen)
    for (int a : attr)
      EXPECT_EQ(Getal(QStringLiteral("SELECT count(*) FROM artattributen WHERE artnr = ? AND attrnr = ?"), {d, a}), 1);
  // One partial copy at a time.
  staat.OptiesGekopieerd(bron);
  EXPECT_TRUE(staat.KanOptiesPlakken());
  EXPECT_FALSE(staat.KanAttributenPlakken());
  EXPECT_FALSE(staat.KanArtikelenPlakken()) << "an options copy drops a cut in waiting";
}

INSTANTIATE_TEST_SUITE_P(Engines, ArtikelKopierenPlakken, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
