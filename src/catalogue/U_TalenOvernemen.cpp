#include "catalogue/U_TalenOvernemen.h"

#include "data/administrations/U_Mappen.h"
#include "foundation/U_Constanten.h"
#include "platform/db/U_DbBatch.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cmath>
#include <exception>

namespace brevanto {

namespace {

// The statements of one range of keys and one language, added to a batch.
using tSchrijven = std::function<void(TDbBatch& b, qint64 van, qint64 tot, const QString& taal)>;
// After the language's rows of a range were written: the marks, once per range.
using tMarkeren = std::function<void(TDbBatch& b, qint64 van, qint64 tot)>;
// After a commit: what goes outside the database (block files) for one key
// and language; the files that failed.
using tNaCommit = std::function<int(qint64 sleutel, const QString& taal)>;

struct rNiveau {
  QList<qint64> sleutels;
  tSchrijven schrijven;
  tMarkeren markeren;
  tNaCommit naCommit;
  // Progress from van to tot over the keys.
  int van = 0;
  int tot = 100;
};

// "target = source" under the rule: a filled target stays when asked.
QString Zetten(const QString& doel, const QString& bron, bool nietOverschrijven) {
  if (!nietOverschrijven)
    return doel + QStringLiteral(" = ") + bron;
  return QStringLiteral("%1 = CASE WHEN COALESCE(t.%1, '') <> '' THEN t.%1 ELSE %2 END").arg(doel, bron);
}

QList<qint64> Sleutels(TDbConnection& db, const QString& sql) {
  QList<qint64> s;
  db.ExecuteEach(sql, {}, [&s](const TDbRow& r) {
    s << r[0].ToInt64();
    return true;
  });
  return s;
}

// Writes the keys in ranges of batch, each range in one transaction; a range
// that fails is done again key by key and language by language, so only the
// failing pair is left out. Counts written and failed pairs.
bool NiveauUitvoeren(TDbConnection& db, const rNiveau& n, const QStringList& talen, int batch,
                     const tTalenVoortgang& voortgang, rTalenOvernemenUitkomst& u, bool telParen) {
  const qsizetype aantal = n.sleutels.size();
  // An empty level still moves the bar to its end.
  if (aantal == 0 && voortgang && n.tot > n.van && !voortgang(n.tot)) {
    u.afgebroken = true;
    return false;
  }
  for (qsizetype begin = 0; begin < aantal; begin += batch) {
    const qsizetype eind = std::min<qsizetype>(begin + batch, aantal);
    const qint64 van = n.sleutels[begin];
    const qint64 tot = n.sleutels[eind - 1];
    bool gelukt = false;
    try {
      TDbTransaction tx(db);
      TDbBatch b(db);
      for (const QString& taal : talen)
        n.schrijven(b, van, tot, taal);
      if (n.markeren)
        n.markeren(b, van, tot);
      b.Run();
      tx.Commit();
      gelukt = true;
    } catch (const std::exception&) {
      // Done again below, pair by pair.
    }
    for (qsizetype i = begin; i < eind; ++i) {
      const qint64 sleutel = n.sleutels[i];
      for (const QString& taal : talen) {
        bool paar = gelukt;
        if (!gelukt) {
          try {
            TDbTransaction tx(db);
            TDbBatch b(db);
            n.schrijven(b, sleutel, sleutel, taal);
            if (n.markeren)
              n.markeren(b, sleutel, sleutel);
            b.Run();
            tx.Commit();
            paar = true;
          } catch (const std::exception&) {
            paar = false;
          }
        }
        if (telParen)
          (paar ? u.artikelTalen : u.artikelTalenMislukt) += 1;
        if (paar && n.naCommit)
          u.bestandenMislukt += n.naCommit(sleutel, taal);
      }
    }
    const int procent = n.van + static_cast<int>(std::lround(double(n.tot - n.van) * double(eind) / double(aantal)));
    if (voortgang && !voortgang(procent)) {
      u.afgebroken = true;
      return false;
    }
  }
  return true;
}

// The article's rows: the option lines and date lines rewritten, the texts
// set on the language rows there were, then the missing language rows
// inserted with their texts (a row written once, not inserted empty and
// updated: on a first run nearly every row is new).
tSchrijven ArtikelSchrijven(const rTalenOvernemenKeuze& k) {
  return [k](TDbBatch& b, qint64 van, qint64 tot, const QString& taal) {
    // The language row's columns, each from the article's column of that name.
    QStringList kolommen;
    if (k.omschrijving)
      kolommen << QStringLiteral("Omschrijving");
    if (k.specificatie)
      kolommen << QStringLiteral("KorteOmschrijving");
    if (k.prijstekst)
      kolommen << QStringLiteral("Prijstekst");
    if (k.opties) {
      // The lines first: whether an option is skipped is decided by its
      // language name as it stood before this run (a missing language row
      // has none).
      for (int o = 1; o <= 5; ++o) {
        const QString regels = QStringLiteral("Artikeloptieregels%1").arg(o);
        const QString talen = regels + QStringLiteral("Talen");
        // With the switch on, an option whose language name is filled is
        // left alone, its lines included.
        auto open = [&](const QString& regel) {
          if (!k.nietOverschrijven)
            return QString();
          return QStringLiteral(
                     " AND NOT EXISTS (SELECT 1 FROM ArtikelenTalen n WHERE n.Artikelnummer = %1.Artikelnr AND "
                     "n.Taalcode = ? AND COALESCE(n.Optie%2, '') <> '')")
              .arg(regel)
              .arg(o);
        };
        auto metOpen = [&](QList<TDbValue> p) {
          if (k.nietOverschrijven)
            p << taal;
          return p;
        };
        b.Add(QStringLiteral("UPDATE %1 SET Volgorde = r.Volgorde, Optie = r.Optie FROM %2 r WHERE %1.Taalcode = ? "
                             "AND %1.Artikelnr BETWEEN ? AND ? AND r.Artikelnr = %1.Artikelnr AND r.Nummer = "
                             "%1.Nummer")
                      .arg(talen, regels) +
                  open(talen),
              metOpen({taal, van, tot}));
        b.Add(QStringLiteral("INSERT INTO %1 (Artikelnr, Volgorde, Nummer, Taalcode, Optie) SELECT r.Artikelnr, "
                             "r.Volgorde, r.Nummer, ?, r.Optie FROM %2 r WHERE r.Artikelnr BETWEEN ? AND ? AND NOT "
                             "EXISTS (SELECT 1 FROM %1 l WHERE l.Artikelnr = r.Artikelnr AND l.Nummer = r.Nummer AND "
                             "l.Taalcode = ?)")
                      .arg(talen, regels) +
                  open(QStringLiteral("r")),
              metOpen({taal, van, tot, taal}));
        b.Add(QStringLiteral("DELETE FROM %1 WHERE Taalcode = ? AND Artikelnr BETWEEN ? AND ? AND NOT EXISTS (SELECT "
                             "1 FROM %2 r WHERE r.Artikelnr = %1.Artikelnr AND r.Nummer = %1.Nummer)")
                      .arg(talen, regels) +
                  open(talen),
              metOpen({taal, van, tot}));
        kolommen << QStringLiteral("Optie%1").arg(o);
      }
      for (int o = 1; o <= 5; ++o)
        kolommen << QStringLiteral("Tekst%1omschrijving").arg(o);
      // Date lines are copied whatever the switch says.
      b.Add(QStringLiteral("UPDATE ArtikeldatumtijdTalen SET Omschrijving = r.Omschrijving FROM Artikeldatumtijd r "
                           "WHERE ArtikeldatumtijdTalen.Taalcode = ? AND ArtikeldatumtijdTalen.Artikelnr BETWEEN ? AND "
                           "? AND r.Artikelnr = ArtikeldatumtijdTalen.Artikelnr AND r.Nummer = "
                           "ArtikeldatumtijdTalen.Nummer"),
            {taal, van, tot});
      b.Add(QStringLiteral("INSERT INTO ArtikeldatumtijdTalen (Artikelnr, Nummer, Taalcode, Omschrijving) SELECT "
                           "r.Artikelnr, r.Nummer, ?, r.Omschrijving FROM Artikeldatumtijd r WHERE r.Artikelnr "
                           "BETWEEN ? AND ? AND NOT EXISTS (SELECT 1 FROM ArtikeldatumtijdTalen l WHERE l.Artikelnr = "
                           "r.Artikelnr AND l.Nummer = r.Nummer AND l.Taalcode = ?)"),
            {taal, van, tot, taal});
      b.Add(QStringLiteral("DELETE FROM ArtikeldatumtijdTalen WHERE Taalcode = ? AND Artikelnr BETWEEN ? AND ? AND "
                           "NOT EXISTS (SELECT 1 FROM Artikeldatumtijd r WHERE r.Artikelnr = "
                           "ArtikeldatumtijdTalen.Artikelnr AND r.Nummer = ArtikeldatumtijdTalen.Nummer)"),
            {taal, van, tot});
    }
    if (k.crossmarketing)
      kolommen << QStringLiteral("CrossmarketingText");
    if (k.zoekmachines)
      kolommen << QStringLiteral("SearchKeywords") << QStringLiteral("SearchDescription")
               << QStringLiteral("SearchTitle");
    QStringList zetten, bronnen;
    for (const QString& c : kolommen) {
      zetten << Zetten(c, QStringLiteral("a.") + c, k.nietOverschrijven);
      bronnen << QStringLiteral("a.") + c;
    }
    if (!zetten.isEmpty())
      b.Add(QStringLiteral("UPDATE ArtikelenTalen AS t SET ") + zetten.join(QStringLiteral(", ")) +
                QStringLiteral(" FROM Artikels a WHERE t.Taalcode = ? AND t.Artikelnummer BETWEEN ? AND ? AND "
                               "a.Nummer = t.Artikelnummer"),
            {taal, van, tot});
    // A new row has no filled text to keep.
    const QString erbij = kolommen.isEmpty() ? QString() : QStringLiteral(", ") + kolommen.join(QStringLiteral(", "));
    const QString uit = bronnen.isEmpty() ? QString() : QStringLiteral(", ") + bronnen.join(QStringLiteral(", "));
    b.Add(QStringLiteral("INSERT INTO ArtikelenTalen (Artikelnummer, Taalcode%1) SELECT a.Nummer, ?%2 FROM Artikels a "
                         "WHERE a.Nummer BETWEEN ? AND ? AND NOT EXISTS (SELECT 1 FROM ArtikelenTalen t WHERE "
                         "t.Artikelnummer = a.Nummer AND t.Taalcode = ?)")
              .arg(erbij, uit),
          {taal, van, tot, taal});
  };
}

// A language row written marks its article changed since publication, as
// the language table's post does: a new (1) or already changed (3) article
// stays as it is.
void ArtikelenMarkeren(TDbBatch& b, qint64 van, qint64 tot) {
  b.Add(QStringLiteral("UPDATE Artikels SET Publicatiestatus = 3, editedon = ? WHERE Nummer BETWEEN ? AND ? AND "
                       "(Publicatiestatus IS NULL OR Publicatiestatus NOT IN (1, 3))"),
        {TDbValue(QDateTime::currentDateTime()), van, tot});
}

// A level of the catalogue tree, or the attributes, their options or the
// tags: the language row found or inserted by key and code; the text copied
// when asked.
struct rTaalTabel {
  const char* bron;
  const char* bronSleutel;
  const char* bronTekst;
  const char* taalTabel;
  const char* taalSleutel;
  const char* taalCode;
};

tSchrijven TaalRijSchrijven(const rTaalTabel& t, bool tekst, bool nietOverschrijven) {
  return [t, tekst, nietOverschrijven](TDbBatch& b, qint64 van, qint64 tot, const QString& taal) {
    const QString bron = QLatin1String(t.bron), sleutel = QLatin1String(t.bronSleutel);
    const QString taalTabel = QLatin1String(t.taalTabel), taalSleutel = QLatin1String(t.taalSleutel),
                  code = QLatin1String(t.taalCode);
    b.Add(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT b.%4, ? FROM %5 b WHERE b.%4 BETWEEN ? AND ? AND NOT EXISTS "
                         "(SELECT 1 FROM %1 t WHERE t.%2 = b.%4 AND t.%3 = ?)")
              .arg(taalTabel, taalSleutel, code, sleutel, bron),
          {taal, van, tot, taal});
    if (!tekst)
      return;
    b.Add(QStringLiteral("UPDATE %1 AS t SET ").arg(taalTabel) +
              Zetten(QStringLiteral("omschrijving"), QStringLiteral("b.") + QLatin1String(t.bronTekst),
                     nietOverschrijven) +
              QStringLiteral(" FROM %1 b WHERE t.%2 = ? AND t.%3 BETWEEN ? AND ? AND b.%4 = t.%3")
                  .arg(bron, code, taalSleutel, sleutel),
          {taal, van, tot});
  };
}

int BlokkenOvernemen(int soort, qint64 sleutel, const QString& sub, const QString& taal, bool nietOverschrijven) {
  const QString item = QString::number(sleutel);
  const QString basis = GeefMediablokMap(soort, item, sub, QString(), false);
  if (basis.isEmpty() || !QFileInfo(basis).isDir())
    return 0;
  return MediablokBestandenOvernemen(basis, GeefMediablokMap(soort, item, sub, taal.toLower(), false),
                                     nietOverschrijven);
}

}  // namespace

int MediablokBestandenOvernemen(const QString& basisMap, const QString& taalMap, bool nietOverschrijven) {
  const QDir basis(basisMap);
  const QFileInfoList bestanden = basis.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  if (bestanden.isEmpty())
    return 0;
  QDir taal(taalMap);
  if (nietOverschrijven && taal.exists() &&
      taal.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() >= 2)
    return 0;
  if (!taal.exists() && !QDir().mkpath(taalMap))
    return static_cast<int>(bestanden.size());
  int mislukt = 0;
  for (const QFileInfo& f : bestanden) {
    const QString doel = taal.filePath(f.fileName());
    // Written beside the target first, so a failed copy leaves the old
    // file in place.
    const QString tijdelijk = doel + QStringLiteral(".kopie");
    QFile::remove(tijdelijk);
    if (!QFile::copy(f.filePath(), tijdelijk)) {
      ++mislukt;
      continue;
    }
    QFile::remove(doel);
    if (!QFile::rename(tijdelijk, doel)) {
      QFile::remove(tijdelijk);
      ++mislukt;
    }
  }
  return mislukt;
}

rTalenOvernemenUitkomst TalenOvernemen(TDbConnection& db, const QStringList& talen, const rTalenOvernemenKeuze& keuze,
                                       const tTalenVoortgang& voortgang, int batch) {
  rTalenOvernemenUitkomst u;
  if (talen.isEmpty() || !keuze.Iets())
    return u;
  batch = std::max(1, batch);
  const bool behouden = keuze.nietOverschrijven;

  if (keuze.Artikelen()) {
    rNiveau n;
    n.sleutels = Sleutels(db, QStringLiteral("SELECT Nummer FROM Artikels ORDER BY Nummer"));
    n.schrijven = ArtikelSchrijven(keuze);
    n.markeren = ArtikelenMarkeren;
    if (keuze.mediablokken)
      n.naCommit = [behouden](qint64 artikel, const QString& taal) {
        return BlokkenOvernemen(mbktArticles, artikel, QStringLiteral("s"), taal, behouden) +
               BlokkenOvernemen(mbktArticles, artikel, QStringLiteral("l"), taal, behouden);
      };
    n.van = 0;
    n.tot = 85;
    if (!NiveauUitvoeren(db, n, talen, batch, voortgang, u, /*telParen=*/true))
      return u;
  }

  if (keuze.Groepen()) {
    struct rGroepNiveau {
      rTaalTabel tabel;
      const char* sub;
      int tot;
    };
    const rGroepNiveau niveaus[] = {
        {{"Artikelgroepen", "Artikelgroepnr", "Omschrijving", "ArtikelgroepenTalen", "Artikelgroepnr", "Taalcode"},
         "1",
         90},
        {{"Categorieen", "Categorienr", "Categorie", "CategorieenTalen", "Categorienr", "Taalcode"}, "2", 95},
        {{"Subcategorieen", "Subcategorienr", "Omschrijving", "SubcategorieenTalen", "Subcategorienr", "Taalcode"},
         "3",
         100},
    };
    int van = 85;
    for (const rGroepNiveau& g : niveaus) {
      rNiveau n;
      const QString bron = QLatin1String(g.tabel.bron), sleutel = QLatin1String(g.tabel.bronSleutel);
      n.sleutels = Sleutels(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(sleutel, bron));
      n.schrijven = TaalRijSchrijven(g.tabel, keuze.groepOmschrijving, behouden);
      // Its language rows posted mark the level's row changed.
      n.markeren = [bron, sleutel](TDbBatch& b, qint64 v, qint64 t) {
        b.Add(QStringLiteral("UPDATE %1 SET editedon = ? WHERE %2 BETWEEN ? AND ?").arg(bron, sleutel),
              {TDbValue(QDateTime::currentDateTime()), v, t});
      };
      if (keuze.groepBeschrijving) {
        const QString sub = QLatin1String(g.sub);
        n.naCommit = [sub, behouden](qint64 nummer, const QString& taal) {
          return BlokkenOvernemen(mbktArticlegroups, nummer, sub, taal, behouden);
        };
      }
      n.van = van;
      n.tot = g.tot;
      van = g.tot;
      if (!NiveauUitvoeren(db, n, talen, batch, voortgang, u, /*telParen=*/false))
        return u;
    }
  }

  auto eenvoudig = [&](const rTaalTabel& t, bool tekst) {
    rNiveau n;
    n.sleutels = Sleutels(
        db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(t.bronSleutel), QLatin1String(t.bron)));
    n.schrijven = TaalRijSchrijven(t, tekst, behouden);
    n.van = n.tot = 100;
    return NiveauUitvoeren(db, n, talen, batch, {}, u, /*telParen=*/false);
  };
  if (keuze.Attributen()) {
    eenvoudig({"attributen", "nummer", "omschrijving", "attributentalen", "attribuutnr", "taalcode"},
              keuze.attribuutOmschrijving);
    eenvoudig({"attribuutopties", "nummer", "omschrijving", "attribuutoptiestalen", "attribuutoptienr", "taalcode"},
              keuze.attribuutoptieOmschrijving);
  }
  if (keuze.tagOmschrijving)
    eenvoudig({"artikeltag", "nummer", "omschrijving", "artikeltagtalen", "nummer", "taal"}, true);
  return u;
}

}  // namespace brevanto
