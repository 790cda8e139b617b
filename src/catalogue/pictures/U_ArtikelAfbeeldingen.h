#pragma once
// An article's pictures without a window: the four sizes of its product
// photo (mini, small, big, zoom), each a file in its own folder that a column
// of the article names, and its lightbox, a gallery of further pictures in a
// small and a big size, one row of Artikellightbox each.
//
// A stored name is only ever resolved inside its folder: a name that leads
// out of it ("../../x.jpg", an absolute path, a link pointing elsewhere)
// shows nothing and is never deleted.

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>

namespace brevanto {

class TDataSet;
class TMBTable;

enum tArtikelAfbeeldingMaat { aamMini = 0, aamKlein = 1, aamGroot = 2, aamZoom = 3 };

struct rArtikelAfbeeldingMaat {
  tArtikelAfbeeldingMaat maat;
  const char* kolom;      // the article's column naming the file
  const char* woord;      // the caption of its check box
  int standaardAfmeting;  // the setting's default
};

// The four sizes in the order pictures are made: mini, small, big, zoom.
const std::array<rArtikelAfbeeldingMaat, 4>& ArtikelAfbeeldingMaten();
// The size's folder (made when missing).
QString ArtikelAfbeeldingMap(tArtikelAfbeeldingMaat maat);
// The size's maximum dimension as the settings hold it, and written back.
int ArtikelAfbeeldingAfmeting(tArtikelAfbeeldingMaat maat);
void ArtikelAfbeeldingAfmetingOpslaan(tArtikelAfbeeldingMaat maat, int afmeting);

// The file a stored name names inside the folder (a leading "[admin_path]"
// of the folder expanded, "\" read as "/"); empty when the name is empty or
// leads out of the folder. The file need not exist.
QString AfbeeldingPadInMap(const QString& map, const QString& opgeslagen);
// The picture a stored name names, for showing: a null picture when the name
// leads nowhere, the file is missing or it cannot be read as a picture
// (damaged, not a picture, too large); no message.
QImage AfbeeldingLaden(const QString& map, const QString& opgeslagen);
// Deletes the file a stored name names inside the folder when it exists;
// true when a file was deleted. A name leading out of the folder deletes
// nothing.
bool AfbeeldingVerwijderen(const QString& map, const QString& opgeslagen);

// Makes the chosen sizes of an article's picture from one source file. For
// mini, small, big and zoom in that order, when the size is chosen: the
// source is resized to fit the size's maximum dimension into the size's
// folder as the article number with the source's extension in its own case
// (other pictures of that name, any extension, deleted once it is written),
// and the article row (the current row of artikels, which must be that
// article) gets the name in the size's column and is posted. A failed resize
// shows its message (31130/31131) and skips the remaining sizes; the sizes
// made before it stay. The number of sizes made.
struct rAfbeeldingKeuze {
  bool aan = false;
  int afmeting = 0;
};
int ArtikelAfbeeldingenMaken(TDataSet& artikels, int artikelNummer, const QString& bron,
                             const std::array<rAfbeeldingKeuze, 4>& keuze);

// --- the lightbox ------------------------------------------------------------------

// The lightbox folders (made when missing) and the two sizes' dimensions.
QString LightboxKleinMap();
QString LightboxGrootMap();
int LightboxKleinAfmeting();
int LightboxGrootAfmeting();

// Claims the name of a new lightbox picture of the article in the folder:
// the article number, "_", the lowest counter j from 0 for which no file of
// that name exists with any extension (letter case ignored), and the
// extension. The name is claimed by creating the file exclusively, so that
// two workstations adding pictures at once never get the same name; a name
// taken meanwhile by another makes it try the next counter. The full path of
// the (empty) claimed file, or empty when the folder cannot be written.
QString LightboxNaamClaimen(const QString& map, int artikel, const QString& extensie);

// Adds the files to the article's lightbox through the lightbox component (a
// detail of the current article): each file that exists gets the next
// Nummer (the last row's plus 1, or 1), a small and a big picture scaled into
// claimed names, and a posted row. A file that cannot be made (the resize's
// message shown, or the folder not writable) leaves no file or row and
// stops the remaining files. Afterwards, when any was added, the article is
// marked changed since publication. The number of pictures added.
int LightboxToevoegen(TMBTable& lightbox, int artikel, const QStringList& bestanden);

// Orders the lightbox component as the gallery: by the article, then by
// the pictures' Nummer.
void LightboxInVolgorde(TMBTable& lightbox);

// Moves the current lightbox picture one place up (-1) or down (+1): the
// article's pictures are numbered 1..n in their present order and the
// current one swaps with its neighbour.
void LightboxVerplaatsen(TMBTable& lightbox, int richting);

// Deletes the current lightbox picture: its small and big files when they
// exist (failures ignored), then its row. False when there was no row.
bool LightboxVerwijderen(TMBTable& lightbox);

}  // namespace brevanto
