#pragma once
// The product information of the foodservice information service: the
// articles to ask for, the reply read into rows of information, the rows
// rendered through the shop's templates into the text stored on the article,
// and the run over every web-shop article.
//
// The reader and the renderer are headless and need no database, so the
// service's replies and the shop's templates can be checked on their own.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

namespace brevanto {

class TDbConnection;

// One row of information; only the fields of its own kind are set.
struct rProductInfo {
  QString Titel1;
  QString Titel2;
  QString TabelKop1;
  QString TabelKop2;
  QString TabelKop3;
  QString TabelKop4;
  QString TabelLijn1;
  QString TabelLijn2;
  QString TabelLijn3;
  QString TabelLijn4;
  QString Regel1;
  QString Regel2;
  QString Voetnoot;
};

enum class tProductInfoSoort { Geen, BlokTitel, DeelTitel, TabelKop, TabelLijn, TweeKolommen, Voetnoot };

// The kind of a row: its first group with a non-empty field.
tProductInfoSoort ProductInfoSoort(const rProductInfo& rij);

// What a reply held.
enum class tPsAntwoord {
  Leeg,         // an empty body: the article is asked for again later
  GeenXml,      // not well-formed XML (or a document type, refused unread)
  GeenProduct,  // no "body/products/product": the product did not change
  Product,
};

// Reads a reply body: everything before the first "<" is dropped (a
// byte-order mark, an error text). Each reply gets its own document, so the
// product element stays valid as long as the document given.
tPsAntwoord PsAntwoordLezen(const QByteArray& body, QDomDocument* document, QDomElement* product,
                            QString* fout = nullptr);

// number(): a decimal number with "." read back in its shortest form with
// the decimal separator given; a text that is no number stays as it is.
QString PsGetal(const QString& tekst, QChar decimaalTeken);

// The six blocks of a product, in order: quality marks, diets, ingredients,
// nutrients, allergens, preparation. Titles and labels are translated.
QList<rProductInfo> PsProductRegels(const QDomElement& product, QChar decimaalTeken);

// The eleven templates of the information text.
struct rPsSjablonen {
  QString FullStart;
  QString BlokHeader;
  QString BlokPartHeader;
  QString BlokPartStart;
  QString BlokLinesHeaders;
  QString BlokLinesOdd;
  QString BlokLinesEven;
  QString BlokLinesDoubleCol;
  QString BlokLinesSingleCol;
  QString BlokPartEnd;
  QString FullEnd;
};

// The templates as the settings hold them (their defaults when empty).
rPsSjablonen PsSjablonenUitInstellingen();

// The pieces of the text: the templates in the order the rows ask for, with
// their placeholders (letter case ignored) replaced by the rows' texts,
// HTML-escaped, because they end up in the shop's pages. The parity of the
// table lines runs through the whole text.
QStringList PsProductStukken(const QList<rProductInfo>& rijen, const rPsSjablonen& sjablonen);

// The stored text: every piece followed by CR LF.
QString PsProductTekst(const QStringList& stukken);

// An article to ask for.
struct rPsArtikel {
  int nummer = 0;
  QString barcode;
  QDateTime laatsteUpdate;  // invalid when the text was never stored
};

// The web-shop articles with a barcode of 7, 8, 12 or 13 characters not
// beginning "2" that were not asked for on that day, never-updated ones
// first, then by their last update (and number, so both engines agree).
QList<rPsArtikel> PsProductSelectie(TDbConnection& db, const QDate& vandaag);

// "LastModifiedAfter": local time with milliseconds and the offset from UTC
// at that moment ("Z" for none); an invalid moment is the zero date.
QString PsLaatstGewijzigdNa(const QDateTime& moment);

// The posted form, its fields in order; with the update date only when the
// incremental import is on.
QByteArray PsZoekFormulier(const rPsArtikel& artikel, bool incrementeel);

// What asking for one article came to.
enum class tPsUitkomst {
  Opgeslagen,    // the text stored (and the pictures), the article marked
  Gemarkeerd,    // no product: only marked as asked for today
  Overgeslagen,  // an empty reply, another status, no XML: asked again later
  Geweigerd,     // 401 or 403: the run stops
};

// The settings of a run, read once at its start.
struct rPsInstellingen {
  QString adres;  // scheme, host and path of the search
  QString gebruiker;
  QString wachtwoord;
  bool afbeeldingen = false;
  bool incrementeel = true;
  rPsSjablonen sjablonen;
  QChar decimaalTeken = QLatin1Char('.');
  int dimMini = 100;
  int dimSmall = 150;
  int dimBig = 400;
  int dimZoom = 1200;
};

// The settings as stored; the address empty when no host is set.
rPsInstellingen PsInstellingenLezen();

// Asks for one article and stores what came. A connection that fails throws
// (the run ends); the status is read: 401 and 403 refuse the account.
tPsUitkomst SearchPsProduct(const rPsInstellingen& instellingen, const rPsArtikel& artikel, int* status = nullptr);

// Stores the rendered text and marks the article as asked for today (a null
// text: only that mark), in one statement and one transaction, the article
// marked for the next publication as its table's post marks it; false when
// the article is gone.
bool StorePsProductInfo(int nummer, const QString& tekst);

// Downloads the main picture in its four sizes and the further pictures into
// the lightbox, the article's columns and lightbox rows written in one go.
void ImportPsProductPictures(const rPsInstellingen& instellingen, int nummer, const QDomElement& product);

// The run over every web-shop article (the command and the automatic task).
// Returns at once while the import is switched off. While messages are
// silenced (the automatic task) it shows no window and writes what it came
// to, articles asked and updated, to the messages' log.
void InventoryPsProducts();

}  // namespace brevanto
