#include "catalogue/U_ArtikelKopieren.h"

#include "catalogue/U_ArtikelZijlijsten.h"
#include "catalogue/options/U_Opties.h"
#include "catalogue/options/U_OptiesPlakken.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_ShopTalen.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbBatch.h"
#include "platform/db/U_DbError.h"
#include "platform/ui/U_Presenter.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brevanto {

std::function<void(const QString& doel)> gArtikelKopieBestandHaak;
rPlakGroepGrenzen gPlakGroepGrenzen;

namespace {

// Held numbers are read in bound lists of this many.
constexpr int kLeesBlok = 200;

// The variant group of the tree.
constexpr int kVariantGroep = -4;

const char* const kExtensies[] = {".bmp", ".gif", ".png", ".jpg", ".jpeg"};

// The columns of an article a copy does not take over: its own number and
// marks, stock figures, barcode and the two picture names that only a
// picture file of its own fills.
const QStringList kNietKopieren{"nummer",       "label",     "createdon",       "aantallabels",    "voorraad",
                                "comvoorraad",  "netstock",  "geplandinkomend", "geplanduitgaand", "aantalvraag",
                                "aantalaanbod", "fotoklein", "fotogroot",       "barcode"};
const QStringList kVoorraadKolommen{"voorraad",        "comvoorraad", "netstock",    "geplandinkomend",
                                    "geplanduitgaand", "aantalvraag", "aantalaanbod"};

int Afgerond(double waarde) {
  return static_cast<int>(std::lround(waarde));
}

// The columns of a live table that a copy writes: all but identities and
// the named ones (lower case), by their stored names.
QStringList Kolommen(TDbConnection& db, const QString& tabel, const QStringList& zonder) {
  QStringList namen;
  if (const std::optional<TDbTableDef> def = db.ReadTable(tabel))
    for (const TDbColumnDef& c : def->columns)
      if (c.identity == ikNone && !zonder.contains(c.name.toLower()))
        namen << c.name;
  return namen;
}

bool HeeftKolom(TDbConnection& db, const QString& tabel, const QString& kolom) {
  if (const std::optional<TDbTableDef> def = db.ReadTable(tabel))
    for (const TDbColumnDef& c : def->columns)
      if (c.name.compare(kolom, Qt::CaseInsensitive) == 0)
        return true;
  return false;
}

// The quoted columns, each led by ", " (empty for none).
QString Gequote(TDbConnection& db, const QStringList& kolommen, const QString& voor = {}) {
  QStringList uit;
  for (const QString& k : kolommen)
    uit << voor + db.Quote(k);
  return uit.isEmpty() ? QString() : QStringLiteral(", ") + uit.join(QStringLiteral(", "));
}

// The rows of a child table of the source copied onto the new article by
// one INSERT ... SELECT: the article column gets the new number, identities
// and CreatedOn their own values, every other column the source's.
QString KindrijenSql(TDbConnection& db, const QString& tabel, const QString& artikelKolom) {
  const QString lijst = Gequote(db, Kolommen(db, tabel, {artikelKolom.toLower(), QStringLiteral("createdon")}));
  return QStringLiteral("INSERT INTO %1 (%2%3) SELECT CAST(? AS INTEGER)%3 FROM %1 WHERE %2 = ?")
      .arg(db.QuotedTable(tabel), db.Quote(artikelKolom), lijst);
}

// The statements of a copy, made once for a whole paste from the live
// columns of its tables: every article of the paste uses the same texts,
// so that they are looked up and prepared once instead of once per article.
struct rKopieZinnen {
  QString rij, lightboxLezen, variantenLezen, lightboxSchrijven, linkSchrijven;
  // "Column = 0" for the stock columns the table has.
  QStringList voorraadNul;
  // The INSERT ... SELECT of each child table that is copied along.
  QStringList kindrijen;
  // The picture folders of the four sizes (in the order of kGroottes) and
  // of the lightbox, looked up once for the paste.
  QString fotoMappen[4];
  QString lightboxKlein, lightboxGroot;
  // Whether the shop has languages of its own (the options' language rows
  // are then copied along).
  bool meertalig = false;
};

struct rGrootte {
  QString (*map)(bool);
  const char* kolom;
};
const rGrootte kGroottes[] = {{GeefMapPicturesArticlesMini, "FotoMini"},
                              {GeefMapPicturesArticlesSmall, "FotoKlein"},
                              {GeefMapPicturesArticlesBig, "FotoGroot"},
                              {GeefMapPicturesArticlesZoom, "fotozoom"}};

QString Plaatsen(int n) {
  return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}

rKopieZinnen KopieZinnen(TDbConnection& db) {
  rKopieZinnen z;
  // The row: every column of the table by name but the ones a copy does not
  // take over; then what the copy needs to know of the source.
  const QString rijLijst = Gequote(db, Kolommen(db, QStringLiteral("Artikels"), kNietKopieren)).mid(2);
  z.rij = QStringLiteral("INSERT INTO Artikels (%1) SELECT %1 FROM Artikels WHERE Nummer = ? RETURNING Nummer")
              .arg(rijLijst);
  const QStringList rest =
      Kolommen(db, QStringLiteral("Artikellightbox"), {"artikelnr", "klein", "groot", "createdon"});
  const QString restLijst = Gequote(db, rest);
  z.lightboxLezen =
      QStringLiteral("SELECT Klein, Groot%1 FROM Artikellightbox WHERE Artikelnr = ? ORDER BY Nummer").arg(restLijst);
  z.lightboxSchrijven = QStringLiteral("INSERT INTO Artikellightbox (Artikelnr, Klein, Groot%1) VALUES (%2)")
                            .arg(restLijst, Plaatsen(3 + static_cast<int>(rest.size())));
  const QStringList link = Kolommen(db, QStringLiteral("Artikelvarianten"), {"artikel", "variant", "createdon"});
  const QString linkLijst = Gequote(db, link);
  z.variantenLezen = QStringLiteral(
                         "SELECT v.Variant%1 FROM Artikelvarianten v JOIN Artikels a ON a.Nummer = v.Variant WHERE "
                         "v.Artikel = ? ORDER BY v.Volgorde, v.Nummer")
                         .arg(Gequote(db, link, QStringLiteral("v.")));
  z.linkSchrijven = QStringLiteral("INSERT INTO Artikelvarianten (Artikel, Variant%1) VALUES (%2)")
                        .arg(linkLijst, Plaatsen(2 + static_cast<int>(link.size())));
  for (const QString& k : kVoorraadKolommen)
    if (HeeftKolom(db, QStringLiteral("Artikels"), k))
      z.voorraadNul << db.Quote(k) + QStringLiteral(" = 0");
  // Texts per language and the side rows.
  z.kindrijen << KindrijenSql(db, QStringLiteral("ArtikelenTalen"), QStringLiteral("Artikelnummer"))
              << KindrijenSql(db, QStringLiteral("Artikelencm"), QStringLiteral("Masterartikelnr"))
              << KindrijenSql(db, QStringLiteral("Artikelbezorgvuitsl"), QStringLiteral("Artikelnr"))
              << KindrijenSql(db, QStringLiteral("artattributen"), QStringLiteral("artnr"))
              << KindrijenSql(db, QStringLiteral("artikelartikeltag"), QStringLiteral("artnr"));
  if (GetEOrders_MultiShop_On())
    z.kindrijen << KindrijenSql(db, QStringLiteral("artikelmultishopprijs"), QStringLiteral("artikelnr"));
  for (int i = 0; i < 4; ++i)
    z.fotoMappen[i] = kGroottes[i].map(false);
  z.lightboxKlein = GeefMapPicturesArticlesLightboxSmall();
  z.lightboxGroot = GeefMapPicturesArticlesLightboxBig();
  z.meertalig = AantalShopTalen() > 0;
  return z;
}

// Whether the article has rows of its own in any table of the options
// snapshot: most articles have none, and then the options step is skipped.
QString OptieProbeSql() {
  static const QString sql = [] {
    QStringList delen;
    for (int n = 1; n <= kOptielijsten; ++n)
      delen << QStringLiteral("SELECT 1 FROM %1 WHERE Artikelnr = ?").arg(OptieregelTabel(n));
    delen << QStringLiteral("SELECT 1 FROM Artikeldatumtijd WHERE Artikelnr = ?")
          << QStringLiteral("SELECT 1 FROM artikelafbbiblio WHERE artikelnr = ?")
          << QStringLiteral("SELECT 1 FROM artikeloptieuitsluitingsregel WHERE artikelnr = ?");
    QStringList bestaat;
    for (const QString& d : delen)
      bestaat << QStringLiteral("EXISTS (%1)").arg(d);
    return QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END").arg(bestaat.join(QStringLiteral(" OR ")));
  }();
  return sql;
}
constexpr int kOptieProbeDelen = kOptielijsten + 3;

// What one article's copy wrote on disk, removed again when it rolls back.
class TKopieBestanden {
 public:
  ~TKopieBestanden() {
    if (!behouden_)
      Opruimen();
  }
  void Behouden() { behouden_ = true; }
  // A file about to be written that did not exist.
  void Bestand(const QString& pad) { bestanden_ << pad; }
  void Map(const QString& pad) { mappen_ << pad; }
  void Opruimen() {
    for (const QString& b : bestanden_)
      QFile::remove(b);
    for (const QString& m : mappen_)
      QDir(m).removeRecursively();
    bestanden_.clear();
    mappen_.clear();
  }

 private:
  QStringList bestanden_, mappen_;
  bool behouden_ = false;
};

// A file descriptor closed when it goes.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return fd_; }
  void Zetten(int fd) {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = fd;
  }
  // Closes now; false when the close reports a failed write.
  bool Sluiten() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

QString Fout(int nummer) {
  return QString::fromLocal8Bit(std::strerror(nummer));
}

// Copies a file to a new path that must not exist yet or, with
// overschrijven, may exist. The new file is claimed by creating it
// exclusively, so that two workstations never write the same new name, and
// is filled through that same descriptor: opening it again to truncate it
// would cost a lookup and make the file system flush it on close. False
// when the source does not exist (nothing written); raises on any other
// failure; a new target is listed for removal before a byte is written.
bool BestandKopieren(const QString& bron, const QString& doel, bool overschrijven, TKopieBestanden& bestanden) {
  const QByteArray bronPad = QFile::encodeName(bron), doelPad = QFile::encodeName(doel);
  const auto mislukt = [&] {
    return EDatabaseError(dbeInvalidState, QStringLiteral("%1 was not copied to %2: %3").arg(bron, doel, Fout(errno)));
  };
  TFd in(::open(bronPad.constData(), O_RDONLY | O_CLOEXEC));
  if (in.Get() < 0 && errno == ENOENT)
    return false;
  struct stat st {};
  if (in.Get() < 0 || ::fstat(in.Get(), &st) != 0)
    throw mislukt();
  if (gArtikelKopieBestandHaak)
    gArtikelKopieBestandHaak(doel);
  TFd uit(::open(doelPad.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777));
  if (uit.Get() >= 0) {
    bestanden.Bestand(doel);
  } else if (errno == EEXIST) {
    if (!overschrijven)
      throw EDatabaseError(dbeInvalidState, QStringLiteral("%1 exists already").arg(doel));
    uit.Zetten(::open(doelPad.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  }
  if (uit.Get() < 0)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1 cannot be written: %2").arg(doel, Fout(errno)));
  // In the kernel where it can (copy_file_range), else read and write.
  off_t over = st.st_size;
  bool kernel = true;
  while (over > 0 && kernel) {
    const ssize_t n = ::copy_file_range(in.Get(), nullptr, uit.Get(), nullptr, static_cast<size_t>(over), 0);
    if (n > 0) {
      over -= n;
    } else if (n == 0) {
      break;
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) {
      kernel = false;
    } else {
      throw mislukt();
    }
  }
  if (!kernel) {
    char blok[65536];
    for (;;) {
      const ssize_t n = ::read(in.Get(), blok, sizeof blok);
      if (n == 0)
        break;
      if (n < 0 && errno == EINTR)
        continue;
      if (n < 0)
        throw mislukt();
      for (ssize_t klaar = 0; klaar < n;) {
        const ssize_t w = ::write(uit.Get(), blok + klaar, static_cast<size_t>(n - klaar));
        if (w < 0 && errno == EINTR)
          continue;
        if (w < 0)
          throw mislukt();
        klaar += w;
      }
    }
  }
  if (!uit.Sluiten())
    throw mislukt();
  return true;
}

// A folder tree copied file by file into a folder the copy owns: each file
// claimed and copied as the pictures are (no temporary file and rename for
// each, which a new folder does not need and which costs the file system
// dearly), links passed over so that nothing outside the tree is copied.
void MapKopieren(const QString& bron, const QString& doel, TKopieBestanden& bestanden) {
  if (!QDir().mkpath(doel))
    throw EDatabaseError(dbeInvalidState, QStringLiteral("%1 cannot be made").arg(doel));
  QDirIterator it(bron, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                  QDirIterator::Subdirectories);
  const QDir basis(bron);
  QSet<QString> gemaakt{QDir::cleanPath(doel)};
  while (it.hasNext()) {
    const QString pad = it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isSymLink())
      continue;
    const QString naar = doel + QLatin1Char('/') + basis.relativeFilePath(pad);
    if (info.isDir()) {
      if (!QDir().mkpath(naar))
        throw EDatabaseError(dbeInvalidState, QStringLiteral("%1 cannot be made").arg(naar));
      gemaakt.insert(QDir::cleanPath(naar));
    } else {
      // A folder made once for all its files.
      const QString boven = QFileInfo(naar).absolutePath();
      if (!gemaakt.contains(boven)) {
        QDir().mkpath(boven);
        gemaakt.insert(boven);
      }
      BestandKopieren(pad, naar, true, bestanden);
    }
  }
}

// The name of a lightbox picture of the copy: the source's name with its
// leading "<old>_" as "<new>_"; when that name is taken (or the name does not
// lead with the old number), "<new>_<j>" with the lowest j that no file of
// any extension has (case ignored), with the source's extension.
QString LightboxNaam(const QString& map, const QString& naam, int oud, int nieuw) {
  const QString voor = QString::number(oud) + QLatin1Char('_');
  if (naam.startsWith(voor)) {
    const QString kandidaat = QString::number(nieuw) + QLatin1Char('_') + naam.mid(voor.size());
    if (!QFileInfo::exists(map + QLatin1Char('/') + kandidaat))
      return kandidaat;
  }
  const QString extensie = QFileInfo(naam).suffix().isEmpty() ? QString() : QLatin1Char('.') + QFileInfo(naam).suffix();
  QSet<QString> bezet;
  const QString nieuwVoor = QString::number(nieuw) + QLatin1Char('_');
  for (const QString& f : QDir(map).entryList({nieuwVoor + QLatin1Char('*')}, QDir::Files | QDir::NoDotAndDotDot))
    bezet.insert(QFileInfo(f).completeBaseName().toLower());
  int j = 1;
  while (bezet.contains((nieuwVoor + QString::number(j)).toLower()))
    ++j;
  return nieuwVoor + QString::number(j) + extensie;
}

// The savepoint each pasted article lies under inside its group's
// transaction, so that a failing article is undone alone.
const QString kArtikelPunt = QStringLiteral("brv_artikelkopie");

// The copy of one article inside the open transaction, its variants copied
// recursively into the variant group, in few round trips: the row and
// everything the copy decides on in one batch, the files, then the rest of
// its rows in a second one. eigenPunt: the first batch makes the article's
// savepoint and the last one releases it, in the same round trips. The new
// number.
int KopieInTransactie(TDbConnection& db, const rKopieZinnen& z, int bron, const TDbValue& groep,
                      const TDbValue& categorie, const TDbValue& subcategorie, const QString& standaardBTW,
                      TKopieBestanden& bestanden, int diepte, bool eigenPunt) {
  if (diepte > 8)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("The variants of article %1 lead back to it").arg(bron));
  TDbBatch eerst(db);
  if (eigenPunt)
    eerst.Savepoint(kArtikelPunt);
  const int iRij = eerst.Add(z.rij, {bron});
  const int iLightbox = eerst.Add(z.lightboxLezen, {bron});
  const int iVarianten = eerst.Add(z.variantenLezen, {bron});
  const int iOpties = eerst.Add(OptieProbeSql(), QList<TDbValue>(kOptieProbeDelen, TDbValue(bron)));
  eerst.Run();
  const TDbResult& nieuwRij = eerst.Result(iRij);
  if (nieuwRij.IsEmpty())
    throw EDatabaseError(dbeNotFound, QStringLiteral("Article %1 no longer exists").arg(bron));
  const int nieuw = static_cast<int>(nieuwRij.Scalar().ToInt64());
  const QString oudTekst = QString::number(bron), nieuwTekst = QString::number(nieuw);

  // Pictures: per extension in order and per size, the file named by the old
  // number copied to the new number; the last existing extension names the
  // size. A size without a file keeps the source's name (mini, zoom) or none.
  QHash<QString, TDbValue> fotos;
  for (const char* e : kExtensies)
    for (int i = 0; i < 4; ++i) {
      const rGrootte& g = kGroottes[i];
      const QString& map = z.fotoMappen[i];
      if (map.isEmpty())
        continue;
      const QString naam = nieuwTekst + QLatin1String(e);
      if (BestandKopieren(map + QLatin1Char('/') + oudTekst + QLatin1String(e), map + QLatin1Char('/') + naam, true,
                          bestanden))
        fotos.insert(QLatin1String(g.kolom), naam);
    }

  // Media blocks: the trees "s" and "l" that exist (their languages lie
  // inside), each copied once.
  for (const char* soort : {"s", "l"}) {
    const QString bronMap = GeefMediablokMap(0, oudTekst, QLatin1String(soort), QString(), false);
    if (bronMap.isEmpty() || !QFileInfo(bronMap).isDir())
      continue;
    const QString doelMap = GeefMediablokMap(0, nieuwTekst, QLatin1String(soort), QString(), false);
    if (gArtikelKopieBestandHaak)
      gArtikelKopieBestandHaak(doelMap);
    if (!QFileInfo::exists(doelMap))
      bestanden.Map(doelMap);
    MapKopieren(bronMap, doelMap, bestanden);
  }

  TDbBatch dan(db);
  {
    QStringList zetten{
        QStringLiteral("Artikelgroep = ?"), QStringLiteral("Categorie = ?"), QStringLiteral("Subcategorie = ?"),
        QStringLiteral("BTWTarief = COALESCE(BTWTarief, ?)"), QStringLiteral("PublicatieStatus = 1"),
        // A mother's copy has no shortcuts; a shortcut's copy shows the same mother.
        QStringLiteral("Snelkoppeling = CASE WHEN Snelkoppeling >= 1 THEN Snelkoppeling END"),
        QStringLiteral("snelkopmoeder = CASE WHEN Snelkoppeling >= 1 THEN Snelkoppeling ELSE Nummer END"),
        QStringLiteral("Prijs = COALESCE(Prijs, 0)")};
    QList<TDbValue> waarden{groep, categorie, subcategorie,
                            standaardBTW.isEmpty() ? TDbValue() : TDbValue(standaardBTW)};
    zetten << z.voorraadNul;
    for (auto it = fotos.cbegin(); it != fotos.cend(); ++it) {
      zetten << db.Quote(it.key()) + QStringLiteral(" = ?");
      waarden << it.value();
    }
    waarden << nieuw;
    dan.Add(QStringLiteral("UPDATE Artikels SET %1 WHERE Nummer = ?").arg(zetten.join(QStringLiteral(", "))), waarden);
  }

  // Lightbox rows with their files.
  {
    const QString &klein = z.lightboxKlein, &groot = z.lightboxGroot;
    for (const TDbRow& rij : eerst.Result(iLightbox).rows) {
      QList<TDbValue> w{nieuw};
      for (int kant = 0; kant < 2; ++kant) {
        const QString map = kant == 0 ? klein : groot;
        const QString naam = rij[kant].IsNull() ? QString() : rij[kant].ToText();
        const QString bronPad = naam.isEmpty() || map.isEmpty() ? QString() : PathInsideFolder(map, naam);
        if (bronPad.isEmpty()) {
          // A name that leads out of its folder names nothing in the copy.
          w << TDbValue();
          continue;
        }
        const QString nieuweNaam = LightboxNaam(map, naam, bron, nieuw);
        BestandKopieren(bronPad, map + QLatin1Char('/') + nieuweNaam, false, bestanden);
        w << nieuweNaam;
      }
      for (int i = 2; i < static_cast<int>(rij.size()); ++i)
        w << rij[i];
      dan.Add(z.lightboxSchrijven, w);
    }
  }

  for (const QString& sql : z.kindrijen)
    dan.Add(sql, {nieuw, bron});

  const bool opties = eerst.Result(iOpties).Scalar().ToInt64() != 0;
  const std::vector<TDbRow>& varianten = eerst.Result(iVarianten).rows;
  const bool laatste = !opties && varianten.empty();
  if (eigenPunt && laatste)
    dan.ReleaseSavepoint(kArtikelPunt);
  dan.Run();
  if (laatste)
    return nieuw;

  // The options with their own language rows and pictures, pasted onto the
  // new article (never onto a selection), after its language rows stand.
  rPlakUitkomst optiesGeplakt;
  if (opties) {
    const TOptiesKopie kopie = OptiesKopieMaken(db, bron);
    if (!kopie.Leeg()) {
      rPlakKeuzes keuzes;
      keuzes.nieuwArtikel = true;
      keuzes.meertalig = z.meertalig;
      optiesGeplakt = OptiesPlakkenInTransactie(db, kopie, nieuw, keuzes);
      for (const QString& pad : OptieAfbeeldingenKopieren(kopie, nieuw, keuzes))
        bestanden.Bestand(pad);
    }
  }

  // Variants: each variant article copied into the variant group and linked
  // to the copy in the source's order, with its order and standard quantity;
  // a variant that an option combination sells too is copied once.
  QHash<int, int> variantKopieen;
  const auto variantKopie = [&](int variant) {
    if (const auto al = variantKopieen.constFind(variant); al != variantKopieen.constEnd())
      return *al;
    const int kopie = KopieInTransactie(db, z, variant, TDbValue(kVariantGroep), TDbValue(), TDbValue(), standaardBTW,
                                        bestanden, diepte + 1, false);
    variantKopieen.insert(variant, kopie);
    return kopie;
  };
  TDbBatch links(db);
  for (const TDbRow& rij : varianten) {
    const int variant = static_cast<int>(rij[0].ToInt64());
    if (variant == bron)
      continue;
    QList<TDbValue> w{nieuw, variantKopie(variant)};
    for (int i = 1; i < static_cast<int>(rij.size()); ++i)
      w << rij[i];
    links.Add(z.linkSchrijven, w);
  }

  // Option combinations: they name the lines of lists 1 to 4 by number, so
  // on the copy they name the lines copied for them (a combination whose
  // line was not copied goes), each with a copy of the variant article it
  // sells (one that no longer exists leaves the combination without).
  if (opties && !optiesGeplakt.nieuweRegels.isEmpty()) {
    const TDbResult combinaties =
        db.Execute(QStringLiteral("SELECT o.optie1, o.optie2, o.optie3, o.optie4, a.Nummer, o.optietext FROM "
                                  "artikeloptievarianten2 o LEFT JOIN Artikels a ON a.Nummer = o.variantartikelnr "
                                  "WHERE o.artikelnr = ? ORDER BY o.nummer"),
                   {bron});
    for (const TDbRow& rij : combinaties.rows) {
      QList<TDbValue> w{nieuw};
      bool compleet = true;
      for (int lijst = 1; lijst <= 4 && compleet; ++lijst) {
        const TDbValue& regel = rij[lijst - 1];
        if (regel.IsNull() || regel.ToInt64() < 0) {
          w << regel;
          continue;
        }
        const auto nieuweRegel = optiesGeplakt.nieuweRegels.constFind({lijst, regel.ToInt64()});
        compleet = nieuweRegel != optiesGeplakt.nieuweRegels.constEnd();
        if (compleet)
          w << *nieuweRegel;
      }
      if (!compleet)
        continue;
      const int variant = rij[4].IsNull() ? -1 : static_cast<int>(rij[4].ToInt64());
      w << (variant < 0 || variant == bron ? TDbValue() : TDbValue(variantKopie(variant))) << rij[5];
      links.Add(QStringLiteral("INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, "
                               "variantartikelnr, optietext) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                w);
    }
  }
  if (eigenPunt)
    links.ReleaseSavepoint(kArtikelPunt);
  if (!links.IsEmpty())
    links.Run();
  return nieuw;
}

// The held numbers as numbers, each once, in their order.
QList<int> Nummers(const QStringList& tekst) {
  QList<int> uit;
  QSet<int> gezien;
  for (const QString& t : tekst) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    if (ok && !gezien.contains(n)) {
      gezien.insert(n);
      uit << n;
    }
  }
  return uit;
}

// The descriptions of the articles of a chunk that exist, by number.
QHash<int, QString> BestaandeArtikelen(TDbConnection& db, const QList<int>& blok) {
  QHash<int, QString> uit;
  QList<TDbValue> w;
  for (int n : blok)
    w << n;
  const TDbResult r = db.Execute(QStringLiteral("SELECT Nummer, Omschrijving FROM Artikels WHERE Nummer IN (%1)")
                                     .arg(QStringList(blok.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                 w);
  for (const TDbRow& rij : r.rows)
    uit.insert(static_cast<int>(rij[0].ToInt64()), rij[1].IsNull() ? QString() : rij[1].ToText());
  return uit;
}

bool DoorGaan(const tPlakVoortgang& voortgang, int procent) {
  return !voortgang || voortgang(procent);
}

// The target node must still exist (another workstation may have deleted
// it): articles placed in a node that is gone would be seen nowhere.
void DoelControleren(TDbConnection& db, const rPlakDoel& doel) {
  const struct {
    const TDbValue* waarde;
    const char* sql;
  } niveaus[] = {{&doel.groep, "SELECT 1 FROM Artikelgroepen WHERE Artikelgroepnr = ?"},
                 {&doel.categorie, "SELECT 1 FROM Categorieen WHERE Categorienr = ?"},
                 {&doel.subcategorie, "SELECT 1 FROM Subcategorieen WHERE Subcategorienr = ?"}};
  // The archive and variant groups are no rows of the tree.
  if (doel.groep.IsNull() || doel.groep.ToInt64() < 0)
    return;
  for (const auto& n : niveaus)
    if (!n.waarde->IsNull() && db.Execute(QString::fromLatin1(n.sql), {*n.waarde}).IsEmpty())
      throw EDatabaseError(dbeNotFound, GeefBericht(QStringLiteral("31770")));
}

}  // namespace

QString DoelBTWVanGroep(TDbConnection& db, const TDbValue& groep) {
  if (groep.IsNull())
    return {};
  const TDbResult r =
      db.Execute(QStringLiteral("SELECT StandaardBTW FROM Artikelgroepen WHERE Artikelgroepnr = ?"), {groep});
  if (r.IsEmpty())
    return {};
  const QString eigen = r.rows.front()[0].IsNull() ? QString() : r.rows.front()[0].ToText();
  if (!eigen.isEmpty() && eigen != QLatin1String("-1"))
    return eigen;
  if (DataMod_Ord)
    return DataMod_Ord->BepaalBTWTariefVanArtikel(eigen);
  const TDbResult basis =
      db.Execute(QStringLiteral("SELECT Naam FROM BTW WHERE Basistarief = ? ORDER BY Naam"), {true});
  return basis.IsEmpty() ? QString() : basis.Scalar().ToText();
}

namespace {

// Pasted articles are committed in groups (gPlakGroepGrenzen): a synced
// commit per article is most of a large paste's time on SQLite (and a round
// trip on PostgreSQL), while a group stays small enough that a stop loses
// at most a moment's work and a cancel waits no longer for its commit.

// The articles copied in the open transaction, each under a savepoint of its
// own: an article that fails is rolled back to its savepoint with its files
// and named, and the group goes on; the commit keeps the group's files, a
// commit that fails names every article of the group and removes their
// files.
class TPlakGroep {
 public:
  // geluid: a failure plays the exclamation sound (a paste's report names
  // it); a single copy raises its failure instead.
  TPlakGroep(TDbConnection& db, const rKopieZinnen& z, rPlakVerslag& verslag, bool geluid = true)
      : db_(db), z_(z), verslag_(verslag), geluid_(geluid) {}
  ~TPlakGroep() {
    if (open_)
      Terugdraaien(QString());
  }
  TPlakGroep(const TPlakGroep&) = delete;
  TPlakGroep& operator=(const TPlakGroep&) = delete;

  // Copies one article into the group (opening its transaction when none is
  // open); a failure is named in the report with the exclamation sound.
  // The new number, or -1.
  int Kopieer(int bron, const QString& omschrijving, const rPlakDoel& doel) {
    std::optional<TArtikelenKopierenVlag> vlag;
    if (DataMod_Ord)
      vlag.emplace(DataMod_Ord->ArtikelenAanHetKopieren);
    auto bestanden = std::make_unique<TKopieBestanden>();
    try {
      if (!open_) {
        db_.StartTransaction();
        open_ = true;
        klok_.start();
      }
      const int nieuw = KopieInTransactie(db_, z_, bron, doel.groep, doel.categorie, doel.subcategorie,
                                          doel.standaardBTW, *bestanden, 0, true);
      leden_.push_back({bron, nieuw, omschrijving, std::move(bestanden)});
      return nieuw;
    } catch (const EDatabaseError& e) {
      Mislukt(bron, omschrijving, e.Message(), e.ErrorCode());
    } catch (const std::exception& e) {
      Mislukt(bron, omschrijving, QString::fromLocal8Bit(e.what()));
    }
    return -1;
  }

  // Whether the group has reached its size or its time.
  bool Vol() const {
    return open_ &&
           (static_cast<int>(leden_.size()) >= gPlakGroepGrenzen.artikelen || klok_.elapsed() >= gPlakGroepGrenzen.ms);
  }

  // Commits the open group: its articles are copied, their files kept.
  void Vastleggen() {
    if (!open_)
      return;
    try {
      db_.Commit();
    } catch (const EDatabaseError& e) {
      Terugdraaien(e.Message());
      return;
    } catch (const std::exception& e) {
      Terugdraaien(QString::fromLocal8Bit(e.what()));
      return;
    }
    open_ = false;
    for (rLid& lid : leden_) {
      lid.bestanden->Behouden();
      verslag_.gekopieerd << qMakePair(lid.bron, lid.nieuw);
    }
    leden_.clear();
  }

  // The last failure, for a single copy's raise.
  EDatabaseError LaatsteFout() const { return EDatabaseError(laatsteCode_, laatsteFout_); }

 private:
  struct rLid {
    int bron, nieuw;
    QString omschrijving;
    std::unique_ptr<TKopieBestanden> bestanden;
  };

  void Mislukt(int bron, const QString& omschrijving, const QString& reden, int code = dbeInvalidState) {
    laatsteFout_ = reden;
    laatsteCode_ = code;
    if (geluid_)
      Presenter().PlaySound(tSystemSound::ssExclamation);
    verslag_.mislukt << QStringLiteral("%1 %2: %3").arg(bron).arg(omschrijving, reden);
    if (!open_)
      return;
    // Undone back to the article's savepoint; when even that fails, the
    // transaction is lost and the group's articles with it.
    try {
      db_.RollbackToSavepoint(kArtikelPunt);
      db_.ReleaseSavepoint(kArtikelPunt);
    } catch (const std::exception& e) {
      Terugdraaien(QString::fromLocal8Bit(e.what()));
    }
  }

  // Rolls the group back: each article that was in it is named (reden) and
  // its files go.
  void Terugdraaien(const QString& reden) {
    open_ = false;
    try {
      if (db_.InTransaction())
        db_.Rollback();
    } catch (...) {
      // The failure that ended the group is the one reported.
    }
    if (!reden.isEmpty() && !leden_.empty()) {
      laatsteFout_ = reden;
      laatsteCode_ = dbeInvalidState;
      if (geluid_)
        Presenter().PlaySound(tSystemSound::ssExclamation);
      for (const rLid& lid : leden_)
        verslag_.mislukt << QStringLiteral("%1 %2: %3").arg(lid.bron).arg(lid.omschrijving, reden);
    }
    leden_.clear();
  }

  TDbConnection& db_;
  const rKopieZinnen& z_;
  rPlakVerslag& verslag_;
  std::vector<rLid> leden_;
  QElapsedTimer klok_;
  QString laatsteFout_;
  int laatsteCode_ = dbeInvalidState;
  const bool geluid_;
  bool open_ = false;
};

}  // namespace

int ArtikelKopieren(TDbConnection& db, int bron, const TDbValue& groep, const TDbValue& categorie,
                    const TDbValue& subcategorie, const QString& standaardBTW) {
  const rKopieZinnen zinnen = KopieZinnen(db);
  rPlakVerslag verslag;
  {
    TPlakGroep groepje(db, zinnen, verslag, false);
    groepje.Kopieer(bron, QString(), rPlakDoel{groep, categorie, subcategorie, standaardBTW});
    groepje.Vastleggen();
    if (verslag.gekopieerd.isEmpty())
      throw groepje.LaatsteFout();
  }
  return verslag.gekopieerd.front().second;
}

QString rPlakVerslag::Tekst() const {
  QStringList regels;
  if (!overgeslagen.isEmpty())
    regels << GeefBericht(QStringLiteral("31772"), overgeslagen.join(QStringLiteral(", ")));
  for (const QString& m : mislukt)
    regels << GeefBericht(QStringLiteral("31773"), m);
  return regels.join(QLatin1Char('\n'));
}

rPlakVerslag ArtikelenKopierenEnPlakken(TDbConnection& db, const QStringList& nummers, const rPlakDoel& doel,
                                        const tPlakVoortgang& voortgang) {
  rPlakVerslag verslag;
  const QList<int> lijst = Nummers(nummers);
  DoelControleren(db, doel);
  const rKopieZinnen zinnen = KopieZinnen(db);
  TPlakGroep groepje(db, zinnen, verslag);
  int gedaan = 0;
  for (int begin = 0; begin < lijst.size() && !verslag.geannuleerd; begin += kLeesBlok) {
    const QList<int> blok = lijst.mid(begin, kLeesBlok);
    const QHash<int, QString> bestaand = BestaandeArtikelen(db, blok);
    for (int bron : blok) {
      if (!bestaand.contains(bron))
        verslag.overgeslagen << QString::number(bron);
      else
        groepje.Kopieer(bron, bestaand.value(bron), doel);
      ++gedaan;
      // A stop asked for ends the paste after the article at hand, which is
      // committed with its group.
      if (!DoorGaan(voortgang, Afgerond(100.0 * gedaan / lijst.size()))) {
        verslag.geannuleerd = gedaan < lijst.size();
        break;
      }
      if (groepje.Vol())
        groepje.Vastleggen();
    }
  }
  groepje.Vastleggen();
  return verslag;
}

rPlakVerslag ArtikelenVerplaatsen(TDbConnection& db, const QStringList& nummers, const rPlakDoel& doel,
                                  const tPlakVoortgang& voortgang) {
  rPlakVerslag verslag;
  const QList<int> lijst = Nummers(nummers);
  const QString nu = QStringLiteral("?");
  TDbTransaction tx(db);
  DoelControleren(db, doel);
  int gedaan = 0;
  for (int begin = 0; begin < lijst.size(); begin += kLeesBlok) {
    const QList<int> blok = lijst.mid(begin, kLeesBlok);
    // The rows are taken at once: one held in edit on another workstation
    // stops the cut before anything moved, instead of waiting for it.
    QHash<int, QString> bestaand;
    {
      QList<TDbValue> w;
      for (int n : blok)
        w << n;
      try {
        for (const TDbRow& rij :
             db.Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Nummer IN (%1)%2")
                            .arg(QStringList(blok.size(), nu).join(QStringLiteral(", ")), db.LockRowsNowaitClause()),
                        w)
                 .rows)
          bestaand.insert(static_cast<int>(rij[0].ToInt64()), QString());
      } catch (const EDatabaseError& e) {
        if (e.ErrorCode() == dbeLocked)
          throw EDatabaseError(dbeLocked, GeefBericht(QStringLiteral("31774")), e.NativeCode());
        throw;
      }
    }
    QList<TDbValue> w{doel.groep, doel.categorie, doel.subcategorie,
                      doel.standaardBTW.isEmpty() ? TDbValue() : TDbValue(doel.standaardBTW),
                      QDateTime::currentDateTime()};
    int mee = 0;
    for (int n : blok) {
      if (!bestaand.contains(n)) {
        verslag.overgeslagen << QString::number(n);
        continue;
      }
      w << n;
      ++mee;
      verslag.gekopieerd << qMakePair(n, n);
    }
    if (mee > 0)
      // Moved articles are changed since their publication (a new one stays new).
      db.Execute(QStringLiteral("UPDATE Artikels SET Artikelgroep = ?, Categorie = ?, Subcategorie = ?, BTWTarief = "
                                "COALESCE(BTWTarief, ?), editedon = ?, PublicatieStatus = CASE WHEN "
                                "COALESCE(PublicatieStatus, 0) IN (1, 3) THEN PublicatieStatus ELSE 3 END WHERE "
                                "Nummer IN (%1)")
                     .arg(QStringList(mee, nu).join(QStringLiteral(", "))),
                 w);
    gedaan += static_cast<int>(blok.size());
    if (!DoorGaan(voortgang, Afgerond(100.0 * gedaan / lijst.size())) && gedaan < lijst.size()) {
      // Stopping a cut moves nothing: it is one transaction.
      verslag.geannuleerd = true;
      verslag.gekopieerd.clear();
      return verslag;
    }
  }
  tx.Commit();
  return verslag;
}

QList<int> AttributenKopieMaken(TDbConnection& db, int artikel) {
  QList<int> uit;
  for (const TDbRow& rij :
       db.Execute(QStringLiteral("SELECT attrnr FROM artattributen WHERE artnr = ? ORDER BY attrnr"), {artikel}).rows)
    uit << static_cast<int>(rij[0].ToInt64());
  return uit;
}

int AttributenPlakken(TDbConnection& db, const QList<int>& attributen, const QList<int>& doelen,
                      const tPlakVoortgang& voortgang) {
  if (attributen.isEmpty() || doelen.isEmpty())
    return 0;
  // One statement per target: the copied attributes (that still exist) it
  // lacks, for an article that exists.
  const QString sql =
      QStringLiteral(
          "INSERT INTO artattributen (artnr, attrnr) SELECT CAST(? AS INTEGER), a.nummer FROM attributen a "
          "WHERE a.nummer IN (%1) AND EXISTS (SELECT 1 FROM Artikels WHERE Nummer = ?) AND NOT EXISTS "
          "(SELECT 1 FROM artattributen b WHERE b.artnr = ? AND b.attrnr = a.nummer)")
          .arg(QStringList(attributen.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
  int toegevoegd = 0;
  TDbTransaction tx(db);
  for (int i = 0; i < doelen.size(); ++i) {
    QList<TDbValue> w{doelen[i]};
    for (int a : attributen)
      w << a;
    w << doelen[i] << doelen[i];
    toegevoegd += static_cast<int>(db.Execute(sql, w).rowsAffected);
    if (!DoorGaan(voortgang, Afgerond(100.0 * (i + 1) / doelen.size())))
      break;
  }
  tx.Commit();
  return toegevoegd;
}

tDeelKopie TArtikelKopieStaat::DeelKopie() const {
  const rZijlijstKopie& zijlijst = TePlakkenZijlijst();
  if (zijlijst.KanCrossmarketingPlakken())
    return tDeelKopie::dkCrossmarketing;
  if (zijlijst.KanCombinatiePlakken())
    return tDeelKopie::dkCombinatie;
  return deel_ == tDeelKopie::dkOpties || deel_ == tDeelKopie::dkAttributen ? deel_ : tDeelKopie::dkGeen;
}

void TArtikelKopieStaat::DeelKopieZetten(tDeelKopie deel) {
  if (deel == tDeelKopie::dkOpties || deel == tDeelKopie::dkAttributen || deel == tDeelKopie::dkGeen) {
    TePlakkenZijlijst().Wissen();
    deel_ = deel;
  } else {
    deel_ = tDeelKopie::dkGeen;
  }
}

void TArtikelKopieStaat::Kopieren(const QList<int>& nummers) {
  if (deel_ == tDeelKopie::dkOpties)
    deel_ = tDeelKopie::dkGeen;
  SelectieLijstArtikelen.clear();
  SelectieLijstArtikelenSub.clear();
  QStringList tekst;
  for (int n : nummers)
    tekst << QString::number(n);
  for (int n : Nummers(tekst))
    SelectieLijstArtikelen << QString::number(n);
  SelectieLijstArtikelenSub = SelectieLijstArtikelen;
  modus_ = SelectieLijstArtikelen.isEmpty() ? kmGeen : kmKopie;
}

void TArtikelKopieStaat::Knippen(const QList<int>& nummers) {
  Kopieren(nummers);
  SelectieLijstArtikelenSub.clear();
  if (modus_ == kmKopie)
    modus_ = kmKnip;
}

void TArtikelKopieStaat::OptiesGekopieerd(int artikel) {
  if (modus_ == kmKnip)
    modus_ = kmGeen;
  if (modus_ == kmGeen)
    SelectieLijstArtikelen = {QString::number(artikel)};
  TePlakkenArtikelnr = artikel;
  DeelKopieZetten(tDeelKopie::dkOpties);
}

void TArtikelKopieStaat::AttributenGekopieerd(int artikel, const QList<int>& attributen) {
  TePlakkenArtikelnr = artikel;
  attributen_ = attributen;
  DeelKopieZetten(tDeelKopie::dkAttributen);
}

rPlakVerslag TArtikelKopieStaat::Plakken(TDbConnection& db, const rPlakDoel& doel, const tPlakVoortgang& voortgang) {
  if (modus_ == kmKnip)
    return ArtikelenVerplaatsen(db, SelectieLijstArtikelen, doel, voortgang);
  if (modus_ != kmKopie)
    return {};
  // The held list stays for further pastes; the one being copied is named
  // while it runs.
  rPlakVerslag verslag;
  const tPlakVoortgang metSub = [&](int procent) { return DoorGaan(voortgang, procent); };
  verslag = ArtikelenKopierenEnPlakken(db, SelectieLijstArtikelen, doel, metSub);
  SelectieLijstArtikelenSub = SelectieLijstArtikelen;
  TePlakkenArtikelnr = -1;
  return verslag;
}

}  // namespace brevanto
