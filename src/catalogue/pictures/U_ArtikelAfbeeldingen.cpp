/*
 * Resolves stored picture names to files, makes and deletes those files, and keeps the article and
 * lightbox rows in step with them. Loading and deleting both go through AfbeeldingPadInMap, so the
 * rule that a name stays inside its folder is kept in one place. Both ways of adding pictures
 * write the file first and the row after it, so a posted name refers to a picture already made.
 * The lightbox also claims its file names before resizing, because several workstations share the
 * folder. Where a post leaves the row in edit or insert state, it is taken as refused and
 * cancelled.
 */
#include "catalogue/pictures/U_ArtikelAfbeeldingen.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Images.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace brevanto {
namespace {

// Asked before an edit, to learn whether someone else began one, and after a Post, where a row
// still in edit or insert means the post did not go through.
bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

// The message of a picture that cannot be made, as the resize shows it.
void AfbeeldingNietGemaakt() {
  ShowMessageDialog(QString(), 31130, QString(), QString(), kMsgWaarschuwing, 31131);
}

// ".jpg" of "photo.jpg", in the chosen file's own letter case.
QString Extensie(const QString& pad) {
  // Takes the part after the last dot: "a.b.JPG" gives ".JPG". A name without a suffix gives an
  // empty string rather than a lone dot.
  const QString suffix = QFileInfo(pad).suffix();
  return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

}  // namespace

// The rows stand in the order of the enum's values, and ArtikelAfbeeldingenMaken walks them in
// this order. The kolom texts are passed to FieldByName, so they must match the article's column
// names.
const std::array<rArtikelAfbeeldingMaat, 4>& ArtikelAfbeeldingMaten() {
  static const std::array<rArtikelAfbeeldingMaat, 4> maten{{{aamMini, "Fotomini", "Mini", 100},
                                                            {aamKlein, "FotoKlein", "Klein", 150},
                                                            {aamGroot, "FotoGroot", "Groot", 400},
                                                            {aamZoom, "Fotozoom", "Zoom", 1200}}};
  return maten;
}

QString ArtikelAfbeeldingMap(tArtikelAfbeeldingMaat maat) {
  switch (maat) {
    case aamMini:
      return GeefMapPicturesArticlesMini();
    case aamKlein:
      return GeefMapPicturesArticlesSmall();
    case aamGroot:
      return GeefMapPicturesArticlesBig();
    case aamZoom:
      return GeefMapPicturesArticlesZoom();
  }
  // Reached only by a value outside the enum. AfbeeldingPadInMap turns an empty folder into an
  // empty path, and ArtikelAfbeeldingenMaken stops on it with a message.
  return {};
}

int ArtikelAfbeeldingAfmeting(tArtikelAfbeeldingMaat maat) {
  switch (maat) {
    case aamMini:
      return GetArticles_AddingPicture_DimMini();
    case aamKlein:
      return GetArticles_AddingPicture_DimSmall();
    case aamGroot:
      return GetArticles_AddingPicture_DimBig();
    case aamZoom:
      return GetArticles_AddingPicture_DimZoom();
  }
  return 0;
}

void ArtikelAfbeeldingAfmetingOpslaan(tArtikelAfbeeldingMaat maat, int afmeting) {
  switch (maat) {
    case aamMini:
      SetArticles_AddingPicture_DimMini(afmeting);
      break;
    case aamKlein:
      SetArticles_AddingPicture_DimSmall(afmeting);
      break;
    case aamGroot:
      SetArticles_AddingPicture_DimBig(afmeting);
      break;
    case aamZoom:
      SetArticles_AddingPicture_DimZoom(afmeting);
      break;
  }
}

QString AfbeeldingPadInMap(const QString& map, const QString& opgeslagen) {
  QString naam = opgeslagen.trimmed();
  if (naam.isEmpty() || map.isEmpty())
    return {};
  // Must come before the folder check: where a backslash is an ordinary character in file names,
  // "..\x.jpg" would otherwise not be seen as a step to the parent folder.
  naam.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QString root = ExpandCompanyFolderMacro(map);
  const QString pad = PathInsideFolder(root, naam);
  // An empty path means the name was refused, and it is returned at once, without the search that
  // ignores case.
  if (pad.isEmpty() || QFileInfo::exists(pad))
    return pad;
  // A name stored on a workstation whose file system ignores case.
  const QString gevonden = ResolveInsideFolderIgnoringCase(root, naam);
  // With no match the exact path is still returned, so a path that is not empty does not prove
  // that the file exists; callers test that themselves.
  return gevonden.isEmpty() ? pad : gevonden;
}

QImage AfbeeldingLaden(const QString& map, const QString& opgeslagen) {
  const QString pad = AfbeeldingPadInMap(map, opgeslagen);
  QImage beeld;
  // The isFile test also turns away a name that leads to a folder.
  if (pad.isEmpty() || !QFileInfo(pad).isFile() || !LoadPictureSafe(pad, beeld, false))
    return {};
  return beeld;
}

bool AfbeeldingVerwijderen(const QString& map, const QString& opgeslagen) {
  const QString pad = AfbeeldingPadInMap(map, opgeslagen);
  return !pad.isEmpty() && QFileInfo(pad).isFile() && QFile::remove(pad);
}

int ArtikelAfbeeldingenMaken(TDataSet& artikels, int artikelNummer, const QString& bron,
                             const std::array<rAfbeeldingKeuze, 4>& keuze) {
  const QString pad = ExpandCompanyFolderMacro(bron);
  if (pad.isEmpty() || !QFileInfo(pad).isFile())
    return 0;
  TBusyCursor busy;
  const QString extensie = Extensie(pad);
  if (!IsResizableImageExtension(extensie)) {
    // The resize would refuse it without a word.
    AfbeeldingNietGemaakt();
    return 0;
  }
  // Article 512 with "Foto.JPG" gives "512.JPG". The name is the same for each size; the folder
  // keeps the sizes apart.
  const QString naam = QString::number(artikelNummer) + extensie;
  int gemaakt = 0;
  for (const rArtikelAfbeeldingMaat& m : ArtikelAfbeeldingMaten()) {
    // The choices are indexed by the enum's value, so the caller fills keuze[aamMini] to
    // keuze[aamZoom].
    const rAfbeeldingKeuze& k = keuze[m.maat];
    if (!k.aan)
      continue;
    const QString map = ArtikelAfbeeldingMap(m.maat);
    if (map.isEmpty()) {
      AfbeeldingNietGemaakt();
      break;
    }
    const QString doel = map + QLatin1Char('/') + naam;
    if (!ResizeImageFile(pad, doel, k.afmeting, k.afmeting, rmScale, rsAutomatic, false, true, true))
      break;
    // Checked again for each size, just before writing, so that the name cannot land in another
    // article's row; Locate runs only when the current row is a different one.
    if (artikels.FieldByName(QStringLiteral("Nummer")).AsInteger() != artikelNummer &&
        !artikels.Locate(QStringLiteral("Nummer"), {artikelNummer}))
      break;
    // When the row was already being edited, the name is only put in the field, and posting or
    // cancelling stays with whoever began that edit. Otherwise the edit begins and ends here, one
    // post per size.
    const bool zelf = !InBewerking(artikels);
    if (zelf)
      artikels.Edit();
    artikels.FieldByName(QLatin1String(m.kolom)).SetAsString(naam);
    if (zelf) {
      artikels.Post();
      // A refused post is undone and its size not counted, while sizes posted earlier keep their
      // names.
      if (InBewerking(artikels)) {
        artikels.Cancel();
        break;
      }
    }
    ++gemaakt;
  }
  return gemaakt;
}

// --- the lightbox ------------------------------------------------------------------

QString LightboxKleinMap() {
  return GeefMapPicturesArticlesLightboxSmall();
}

QString LightboxGrootMap() {
  return GeefMapPicturesArticlesLightboxBig();
}

int LightboxKleinAfmeting() {
  return InstellingNrOphalenInt(tInstellingNr::AlgAfb_Art_LightboxPreview, QString(), 60);
}

int LightboxGrootAfmeting() {
  return InstellingNrOphalenInt(tInstellingNr::AlgAfb_Art_Lightbox, QString(), 2000);
}

QString LightboxNaamClaimen(const QString& map, int artikel, const QString& extensie) {
  const QDir dir(ExpandCompanyFolderMacro(map));
  if (map.isEmpty() || !dir.exists())
    return {};
  // The underscore belongs to the prefix, so that article 5 does not count "51_0.jpg" as its own.
  const QString voorvoegsel = QString::number(artikel) + QLatin1Char('_');
  // The counters taken by a file of any extension; "5_1" and "5_1.JPG" both
  // take 1 (the folder is shared with workstations that ignore case).
  QSet<qint64> bezet;
  for (const QString& naam : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
    if (!naam.startsWith(voorvoegsel, Qt::CaseInsensitive))
      continue;
    // Cut at the first dot, so "5_3.old.jpg" takes counter 3.
    const QString teller = naam.mid(voorvoegsel.size()).section(QLatin1Char('.'), 0, 0);
    bool ok = false;
    const qint64 j = teller.toLongLong(&ok);
    // Converting the number back rejects other spellings: "5_07.jpg" reads as 7 but "7" differs
    // from "07", so it does not take counter 7. With 0, 1 and 3 taken, the loop below tries 2
    // first.
    if (ok && j >= 0 && QString::number(j) == teller)
      bezet.insert(j);
  }
  // Every counter in use plus one more is enough: a name that another
  // workstation takes meanwhile moves the claim on.
  const qint64 grens = bezet.size() + 1000;
  for (qint64 j = 0; j <= grens; ++j) {
    if (bezet.contains(j))
      continue;
    const QString basis = voorvoegsel + QString::number(j);
    const QString pad = dir.filePath(basis + extensie);
    QFile bestand(pad);
    // NewOnly makes the test for existence and the creation one step, so two workstations cannot
    // both succeed on the same path. The empty file holds the name until the resize fills it.
    if (bestand.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      bestand.close();
      // Another workstation may have claimed the counter under another
      // extension since the folder was read: then the counter is theirs.
      const QStringList zelfde =
          dir.entryList({basis, basis + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
      // The claimed file itself is one match; a second is a rival such as "5_1.png" beside
      // "5_1.jpg". "5_10.jpg" does not match, since a dot must follow the counter. Two rivals may
      // both withdraw, which merely leaves the counter free for a later claim.
      if (zelfde.size() <= 1)
        return pad;
      QFile::remove(pad);
      bezet.insert(j);
      continue;
    }
    // An existing file means the counter was lost to another, and the loop goes on. The link test
    // covers a link whose target is gone: it occupies the name though exists() says no.
    if (!QFileInfo::exists(pad) && !QFileInfo(pad).isSymLink())
      return {};  // not taken, so the folder refuses to be written
  }
  return {};
}

int LightboxToevoegen(TMBTable& lightbox, int artikel, const QStringList& bestanden) {
  if (!lightbox.Active())
    lightbox.Open();
  TBusyCursor busy;
  TDbConnection& db = lightbox.Database()->Connection();
  const int kleinAfm = LightboxKleinAfmeting();
  const int grootAfm = LightboxGrootAfmeting();
  int toegevoegd = 0;
  for (const QString& gekozen : bestanden) {
    const QString pad = ExpandCompanyFolderMacro(gekozen);
    if (pad.isEmpty() || !QFileInfo(pad).isFile())
      continue;
    const QString extensie = Extensie(pad);
    // Tested before a name is claimed, so a refusal here leaves no empty file behind.
    if (!IsResizableImageExtension(extensie)) {
      AfbeeldingNietGemaakt();
      break;
    }
    QStringList gemaakt;
    // Holds the list by reference, so it removes whatever has been claimed by the time it runs.
    const auto opruimen = [&gemaakt] {
      for (const QString& f : gemaakt)
        QFile::remove(f);
    };
    const auto maken = [&](const QString& map, int afmeting) {
      const QString doel = LightboxNaamClaimen(map, artikel, extensie);
      if (doel.isEmpty()) {
        AfbeeldingNietGemaakt();
        return false;
      }
      // Noted before the resize, so that a failed resize has its claimed file removed too.
      gemaakt << doel;
      // The other pictures of that name stay: they are other pictures.
      return ResizeImageFile(pad, doel, afmeting, afmeting, rmScale, rsAutomatic, false, true, false);
    };
    // Small must come before big, because gemaakt[0] and gemaakt[1] are stored as Klein and Groot
    // below. Each folder is claimed separately, so the counters may differ, say "5_2.jpg" and
    // "5_3.jpg"; hence the row stores both names.
    if (!maken(LightboxKleinMap(), kleinAfm) || !maken(LightboxGrootMap(), grootAfm)) {
      opruimen();
      break;
    }
    // Asked anew for each file, after the previous row was posted: with 4 as the highest number,
    // three files get 5, 6 and 7.
    const qint64 nummer =
        db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Artikellightbox WHERE Artikelnr = ?"), {artikel})
            .Scalar()
            .ToInt64() +
        1;
    try {
      lightbox.Insert();
      lightbox.FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(artikel);
      lightbox.FieldByName(QStringLiteral("Nummer")).SetAsInteger(nummer);
      lightbox.FieldByName(QStringLiteral("Klein")).SetAsString(QFileInfo(gemaakt[0]).fileName());
      lightbox.FieldByName(QStringLiteral("Groot")).SetAsString(QFileInfo(gemaakt[1]).fileName());
      lightbox.Post();
    } catch (...) {
      // The row is cancelled and both files removed before the exception goes on to the caller;
      // pictures added earlier in the list stay.
      if (InBewerking(lightbox))
        lightbox.Cancel();
      opruimen();
      throw;
    }
    if (InBewerking(lightbox)) {
      lightbox.Cancel();
      opruimen();
      break;
    }
    ++toegevoegd;
  }
  // Done once for the whole batch, and also when a later file stopped it, since the pictures
  // already added have changed the article.
  if (toegevoegd > 0 && DataMod_Ord && DataMod_Ord->Artikels_Table && DataMod_Ord->Artikels_Table->Active())
    DataMod_Ord->SetPublicatieStatus(*DataMod_Ord->Artikels_Table, spstArtikelen, artikel, false);
  return toegevoegd;
}

void LightboxInVolgorde(TMBTable& lightbox) {
  const QString volgorde = QStringLiteral("Artikelnr;Nummer");
  if (lightbox.IndexFieldNames().compare(volgorde, Qt::CaseInsensitive) != 0)
    lightbox.SetIndexFieldNames(volgorde);
}

// Only the sign of richting counts: a negative value moves up, zero or a positive one down.
void LightboxVerplaatsen(TMBTable& lightbox, int richting) {
  if (!DataMod_Ord || !lightbox.Active() || lightbox.IsEmpty())
    return;
  LightboxInVolgorde(lightbox);
  // The article's own pictures only: the list is read by the article's
  // number, the component's order (Artikelnr, Nummer) giving their place.
  if (richting < 0)
    DataMod_Ord->RecordVolgorde_Omhoog(lightbox, QStringLiteral("nummer2"), QStringLiteral("Artikelnr"), QString(),
                                       true, QStringLiteral("Nummer"), QString());
  else
    DataMod_Ord->RecordVolgorde_Omlaag(lightbox, QStringLiteral("nummer2"), QStringLiteral("Artikelnr"), QString(),
                                       true, QStringLiteral("Nummer"), QString());
}

bool LightboxVerwijderen(TMBTable& lightbox) {
  if (!lightbox.Active() || lightbox.IsEmpty())
    return false;
  TBusyCursor busy;
  // The files go first because their names come from the current row, which Delete takes away. The
  // results are ignored, so a missing file does not keep its row in the gallery.
  AfbeeldingVerwijderen(LightboxKleinMap(), lightbox.FieldByName(QStringLiteral("Klein")).AsString());
  AfbeeldingVerwijderen(LightboxGrootMap(), lightbox.FieldByName(QStringLiteral("Groot")).AsString());
  lightbox.Delete();
  return true;
}

}  // namespace brevanto
