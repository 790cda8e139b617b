/*
 * Moves the template of a shop (pages, forms, sliders, menus, template settings, pictures and
 * translations) to and from one zipped package. The export gathers XML files and folders in a
 * temporary folder and zips that. The import unpacks and parses the package before it changes
 * anything, then writes rows and settings in one transaction and lists the folder renames in a
 * journal, which is carried out after the commit. New rows get new numbers from the database, so
 * an old-to-new map runs through the whole import: later tables, parent links and media folders
 * are all renumbered by it.
 */
#include "shell/services/U_TemplateOverzetten.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbSql.h"
#include "platform/db/U_DbTable.h"
#include "schema/U_BaseSchema.h"
#include "shell/services/U_CentralModule.h"
#include "shell/services/U_TemplateJournaal.h"
#include "shopconfig/U_MenuPages.h"
#include "shopconfig/U_MultiShop.h"
#include "shopconfig/U_TemplateXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>
#include <optional>
#include <stdexcept>

namespace brevanto {

namespace {

// --- the package ----------------------------------------------------------------------

struct rPakketTabel {
  // File name inside the package; a package without this file leaves the table as it is on import.
  const char* bestand;
  const char* tabel;
  // When set, the import asks the database for the number it gave the new row, and reads the old
  // number from the package under this column name.
  const char* sleutel;  // the row's own number, never copied; nullptr: none
  // The four tables without it are neither written to nor read from a partial package, even when a
  // file with that name is in it.
  bool deelpakket;      // also in the menu and home-page packages
};

// In the order in which they are written and read.
constexpr rPakketTabel kPakketTabellen[] = {
    {"mediablocks_catalogpages.xml", "CatalogusPaginas", "Nummer", true},
    {"mediablocks_catalogpageslang.xml", "CatalogusPaginasTalen", nullptr, false},
    {"mediablocks_catalogpgnform.xml", "CatalogusPgnForm", "Nummer", false},
    {"mediablocks_catalogpgnformlang.xml", "CatalogusPgnFormTalen", nullptr, false},
    {"slider.xml", "slider", "id", false},
    {"vrijemenus.xml", "vrijemenus", "nummer", false},
    {"highlightblocks.xml", "highlightblocks", "nummer", false},
};

// Root and record element of every table file, so the slider and menu files use them too. The
// import looks for records by the same kRecord, so changing it would make existing packages
// unreadable.
const QString kWortel = QStringLiteral("mediablocks");
const QString kRecord = QStringLiteral("mediablock");
const QString kMediablokMap = QStringLiteral("mediablocks");
const QString kSliderMap = QStringLiteral("slider");
const QString kHighlightMap = QStringLiteral("highlightblocks");
const QString kVertalingen = QStringLiteral("languages8.xml");

// Pages get special care in both directions: their numbers choose the media folders to copy, and
// their parent column is filled in a second pass.
bool IsPaginas(const rPakketTabel& t) {
  return QLatin1String(t.tabel) == QLatin1String("CatalogusPaginas");
}

// The pages a partial package carries: those hanging under, or being, the
// roots of its menus (footer, side, top) or of the home page.
QString Selectie(tTemplateTVLInstellingenOverzetten soort) {
  // The export reads with this condition and the import deletes with it, so a partial import
  // replaces the same part of the page tree that such a package carries. The full package has no
  // condition: callers must leave out WHERE for teioFull, as the result is empty then.
  switch (soort) {
    case teioMenus:
      return QStringLiteral("moeder IN (-60, -70, -80) OR block IN (-60, -70, -80)");
    case teioHomepage:
      return QStringLiteral("moeder = -8 OR block = -8");
    case teioFull:
      break;
  }
  return {};
}

// The same dialog type serves the save dialog of the export and the open dialog of the import, so
// both offer the same kind of file.
int DialoogSoort(tTemplateTVLInstellingenOverzetten soort) {
  return soort == teioMenus ? ocdtBrtpldef_menus : soort == teioHomepage ? ocdtBrtpldef_homepage : ocdtBrtpldef;
}

// An empty shop number gives tplsets.xml, shop "2" gives tplsets2.xml. Import looks for the shops
// of the receiving administration, so the file of a shop that does not exist there is not read.
QString InstellingenBestand(const QString& winkel) {
  return QStringLiteral("tplsets") + winkel + QStringLiteral(".xml");
}

// The columns of a table as it stands in the database, in their order, named
// as the program's schema spells them (the server keeps names in lower case).
QList<TDbColumnDef> Kolommen(TDbConnection& db, const QString& tabel) {
  // A missing table ends the transfer by an exception; both the export and the import call this
  // inside their try block.
  const std::optional<TDbTableDef> def = db.ReadTable(tabel);
  if (!def)
    throw std::runtime_error(QStringLiteral("The table %1 does not exist").arg(tabel).toStdString());
  QList<TDbColumnDef> kolommen = def->columns;
  // The names become the element names in the package, so the spelling matters there. A column
  // that the schema does not know keeps the name the database gave.
  if (const TDbTableDef* schema = BaseSchema().Table(tabel))
    for (TDbColumnDef& kolom : kolommen)
      if (const TDbColumnDef* gespeld = schema->Column(kolom.name))
        kolom.name = gespeld->name;
  return kolommen;
}

// Quoting makes a name case-sensitive on servers that fold unquoted names, so the name is lowered
// first to match how the server keeps it.
QString Naam(TDbConnection& db, const QString& naam) {
  return QuoteName(naam.toLower(), db.Engine());
}

// A whole number without sign: only such an old page number names a folder of
// the package.
bool IsMapNummer(const QString& tekst) {
  // The text becomes part of a folder path, so separators and dots must not get through. Nine
  // digits at most also keeps the number within an int: "12" passes, "-8", "1/2" and a ten-digit
  // number do not.
  static const QRegularExpression cijfers(QStringLiteral("^[0-9]{1,9}$"));
  return cijfers.match(tekst).hasMatch();
}

// Whether the file is well-formed XML with a root element.
bool IsXml(const QString& pad) {
  QFile in(pad);
  if (!in.open(QIODevice::ReadOnly))
    return false;
  // The reader stops at the first error, and atEnd() is then true too, so the loop ends for
  // damaged files and hasError() tells the two endings apart. The whole file is read, as an
  // unclosed element shows only at the end.
  QXmlStreamReader xml(&in);
  bool wortel = false;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement)
      wortel = true;
  return wortel && !xml.hasError();
}

// --- the template settings -----------------------------------------------------------------

enum class tTplSoort { tsInt, tsBool, tsTekst, tsIntTekst };

// One setting of the tplsets file: its element name and the pair of functions that turn it into
// text and back. The two must mirror each other, since schrijf receives what lees produced in
// another administration.
struct rTplInstelling {
  const char* element;
  tTplSoort soort;
  std::function<QString(const QString& winkel)> lees;
  std::function<void(const QString& waarde, const QString& winkel)> schrijf;
};

// Surrounding spaces are allowed, so " 12 " gives 12, but an empty text or "1,5" throws. During
// the import that exception rolls back all rows and settings, rather than storing a 0 nobody
// chose.
int StriktGetal(const QString& tekst, const QString& element) {
  bool ok = false;
  const int v = tekst.trimmed().toInt(&ok);
  if (!ok)
    throw std::runtime_error(
        QStringLiteral("The template setting %1 is not a whole number: \"%2\"").arg(element, tekst).toStdString());
  return v;
}

// Accepts what BooleanTekst writes, and the words true and false in any case. Everything else
// throws, "1" and the empty text included, which ends the import with a rollback.
bool StriktBoolean(const QString& tekst, const QString& element) {
  const QString t = tekst.trimmed();
  if (t == QLatin1String("-1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return true;
  if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return false;
  throw std::runtime_error(
      QStringLiteral("The template setting %1 is not a yes or no: \"%2\"").arg(element, tekst).toStdString());
}

// True is written as -1, so StriktBoolean must go on accepting that form.
QString BooleanTekst(bool waarde) {
  return waarde ? QStringLiteral("-1") : QStringLiteral("0");
}

// The macros paste the name behind Get and Set, so both functions must exist and take the shop
// number last. The element must be a string literal, because QStringLiteral needs one and the
// lambdas capture nothing.
#define BR_TPL_INT(el, naam)                                                                         \
  rTplInstelling {                                                                                   \
    el, tTplSoort::tsInt, [](const QString& w) { return QString::number(Get##naam(w)); },            \
        [](const QString& v, const QString& w) { Set##naam(StriktGetal(v, QStringLiteral(el)), w); } \
  }
#define BR_TPL_BOOL(el, naam)                                                                          \
  rTplInstelling {                                                                                     \
    el, tTplSoort::tsBool, [](const QString& w) { return BooleanTekst(Get##naam(w)); },                \
        [](const QString& v, const QString& w) { Set##naam(StriktBoolean(v, QStringLiteral(el)), w); } \
  }
// Text goes through unchecked and untrimmed, so an empty element in the file overwrites the
// setting with an empty text.
#define BR_TPL_TEKST(el, naam)                                             \
  rTplInstelling {                                                         \
    el, tTplSoort::tsTekst, [](const QString& w) { return Get##naam(w); }, \
        [](const QString& v, const QString& w) { Set##naam(v, w); }        \
  }
// For settings kept as text that must hold a whole number. The text is parsed and written out
// again, so " 03 " is stored as "3" and "abc" ends the import.
#define BR_TPL_INTTEKST(el, naam)                                                                                     \
  rTplInstelling {                                                                                                    \
    el, tTplSoort::tsIntTekst, [](const QString& w) { return Get##naam(w); },                                         \
        [](const QString& v, const QString& w) { Set##naam(QString::number(StriktGetal(v, QStringLiteral(el))), w); } \
  }

// In the order of the file; a24, a29, a30, a32 and a33 are not used.
const QList<rTplInstelling>& TplInstellingen() {
  // Built once, at the first call, and used by both export and import. The element names are the
  // contract with existing packages: giving one to another setting would load old values into the
  // wrong place.
  static const QList<rTplInstelling> lijst = {
      BR_TPL_INT("a1", WShop_ShowOrderpageAfterArticleInCart),
      BR_TPL_BOOL("a2", WShop_ShoppingCart_OFF),
      BR_TPL_BOOL("a3", EOrders_FilterAttributes),
      BR_TPL_TEKST("a4", WShop_All_Contactinfo_URL),
      BR_TPL_TEKST("a5", WShop_All_Contactinfo_Address),
      BR_TPL_TEKST("a6", WShop_All_Contactinfo_Town),
      BR_TPL_TEKST("a7", WShop_All_Contactinfo_Email),
      BR_TPL_TEKST("a8", WShop_All_Contactinfo_Telephone),
      BR_TPL_BOOL("a9", WShop_TextualLanguageSelection),
      BR_TPL_BOOL("a10", WShop_ShowCookieMessage),
      BR_TPL_INT("a11", WShop_Menus_Sidemenu),
      BR_TPL_INTTEKST("a12", WShop_AlgemeenMenu_ExtraPagAantalKop),
      BR_TPL_INTTEKST("a13", WShop_AlgemeenMenu_ExtraPagAantalZij),
      BR_TPL_INTTEKST("a14", WShop_AlgemeenMenu_ExtraPagAantalVoet),
      BR_TPL_BOOL("a15", WShop_Social_AddThis_Use),
      BR_TPL_TEKST("a16", WShop_Social_AddThis_Pubid),
      BR_TPL_INT("a17", WShop_Social_AddThis_Display),
      BR_TPL_BOOL("a18", WShop_Social_Disqus_Use),
      BR_TPL_TEKST("a19", WShop_Social_Disqus_Sitename),
      BR_TPL_BOOL("a20", WShop_ArtPag_AttentionDisplay_ShowPrice),
      BR_TPL_BOOL("a21", WShop_ShowBasicPriceArticleOnGraduatedPrice),
      BR_TPL_INT("a22", WShop_ArtPag_ArtsOnPage),
      BR_TPL_INT("a23", WShop_ArtPag_ShowDescription),
      // "Order only on the detail page" travels as the numbered setting that
      // the article-page settings edit: 0 when it is true.
      rTplInstelling{"a25", tTplSoort::tsBool,
                     [](const QString& w) {
                       // The meaning is turned round: stored 0 goes out as "-1" (yes), any other
                       // number as "0" (no).
                       return BooleanTekst(
                           InstellingNrOphalenInt(tInstellingNr::EOrders_Art_OrderFromArticlegroupPage, w, 0) == 0);
                     },
                     [](const QString& v, const QString& w) {
                       // The reverse of the reader: yes stores 0, no stores 1. A stored 2
                       // therefore goes out as "0" and comes in as 1.
                       InstellingNrOpslaanInt(tInstellingNr::EOrders_Art_OrderFromArticlegroupPage, w,
                                              StriktBoolean(v, QStringLiteral("a25")) ? 0 : 1);
                     }},
      BR_TPL_INT("a26", WShop_ArtPag_CompactWeergaveArtikelenOpRij),
      BR_TPL_INT("a27", WShop_ArtPag_CompactWeergaveBlokHoogte3),
      BR_TPL_INT("a28", WShop_ArtPag_CompactWeergaveBlokHoogte1en2),
      BR_TPL_INT("a31", WShop_ListPag_ShowSubgroups),
      BR_TPL_BOOL("a34", WShop_ShowPictureInOrderProcess),
      BR_TPL_BOOL("a35", WShop_TotalWeightInOrderProcess),
      BR_TPL_TEKST("a36", WShop_TotalWeightUnit),
      BR_TPL_INT("a37", WShop_DisplayOrdersteps),
  };
  return lijst;
}

#undef BR_TPL_INT
#undef BR_TPL_BOOL
#undef BR_TPL_TEKST
#undef BR_TPL_INTTEKST

// The shops of the administration, base first.
QStringList Winkels() {
  // Without the program-wide shop list a local one is filled. The result is a copy, so it outlives
  // that local object. When there is no list at all, one empty shop number stands for the base
  // shop, so callers always get the base settings file.
  TMultiShop eigen;
  TMultiShop* lijst = MultiShop ? MultiShop : &eigen;
  lijst->CreateShopLists();
  return lijst->ShopNrList() ? *lijst->ShopNrList() : QStringList{QString()};
}

// The work folder of one transfer in the administration's temporary folder,
// removed with everything in it when the transfer ends.
std::unique_ptr<QTemporaryDir> WerkMap(QString& fout) {
  // Used by the export only; the import needs a folder beside its targets and makes it with
  // TemplateWerkMapMaken. The empty check comes before ForceFolder, since an empty temporary
  // folder would otherwise turn the path into "/tpldef" at the root of the disk.
  const QString ouder = GeefAdminTempMap() + QStringLiteral("/tpldef");
  if (GeefAdminTempMap().isEmpty() || !ForceFolder(ouder)) {
    fout = QStringLiteral("Cannot create a work folder in %1").arg(ouder);
    return nullptr;
  }
  // QTemporaryDir replaces the six X's by a unique text, so two exports at once do not share a
  // folder. The caller must keep the pointer until the zip is made, as its destruction removes the
  // files.
  auto map = std::make_unique<QTemporaryDir>(ouder + QStringLiteral("/tpldefXXXXXX"));
  if (!map->isValid()) {
    fout = QStringLiteral("Cannot create a work folder in %1").arg(ouder);
    return nullptr;
  }
  return map;
}

void Waarschuwen(const QString& tekst) {
  ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, tekst);
}

// --- export ---------------------------------------------------------------------------------

void TabelBestandSchrijven(TDbConnection& db, const rPakketTabel& t, tTemplateTVLInstellingenOverzetten soort,
                           const QString& bestand, QStringList* nummers) {
  // Kolommen throws when the table does not exist, so the definition read next can be used without
  // a check.
  const QList<TDbColumnDef> kolommen = Kolommen(db, QString::fromLatin1(t.tabel));
  const std::optional<TDbTableDef> def = db.ReadTable(QString::fromLatin1(t.tabel));
  // Sorting by the key gives the rows a fixed order, so that the same data gives the same file. A
  // table without a key is written in the order the server returns.
  QStringList orde;
  for (const QString& k : def->key)
    orde << Naam(db, k);
  QString sql = QStringLiteral("SELECT * FROM ") + Naam(db, QString::fromLatin1(t.tabel));
  if (soort != teioFull)
    sql += QStringLiteral(" WHERE ") + Selectie(soort);
  if (!orde.isEmpty())
    sql += QStringLiteral(" ORDER BY ") + orde.join(QStringLiteral(", "));
  const TDbResult rijen = db.Execute(sql);
  // SELECT * may return the columns in another order than the definition, so each position is
  // looked up once by name. A column that is not in the result gets -1 and is written as an empty
  // value.
  QList<int> plaats;
  for (const TDbColumnDef& kolom : kolommen)
    plaats << rijen.ColumnIndex(kolom.name);
  QList<TTemplateXmlVelden> records;
  records.reserve(static_cast<qsizetype>(rijen.rows.size()));
  // The caller passes a list for the pages table only; the numbers gathered tell it which media
  // folders belong in a partial package.
  const int nummerKolom = rijen.ColumnIndex(QStringLiteral("Nummer"));
  for (const TDbRow& rij : rijen.rows) {
    TTemplateXmlVelden velden;
    for (qsizetype i = 0; i < kolommen.size(); ++i)
      velden.append({kolommen[i].name, plaats[i] >= 0 ? rij[static_cast<size_t>(plaats[i])] : TDbValue()});
    records << velden;
    if (nummers && nummerKolom >= 0)
      *nummers << rij[static_cast<size_t>(nummerKolom)].ToText();
  }
  QFile uit(bestand);
  if (!uit.open(QIODevice::WriteOnly) || uit.write(TemplateXmlSchrijven(kWortel, kRecord, records)) < 0)
    throw std::runtime_error(QStringLiteral("Cannot write %1").arg(bestand).toStdString());
}

void InstellingenBestandSchrijven(const QString& winkel, const QString& bestand) {
  // All settings form one record with an empty record name. The import loads the file with that
  // same empty name and reads the settings as row 0.
  TTemplateXmlVelden velden;
  for (const rTplInstelling& s : TplInstellingen())
    velden.append({QString::fromLatin1(s.element), TDbValue(s.lees(winkel))});
  QFile uit(bestand);
  if (!uit.open(QIODevice::WriteOnly) ||
      uit.write(TemplateXmlSchrijven(QStringLiteral("tplsets"), QString(), {velden})) < 0)
    throw std::runtime_error(QStringLiteral("Cannot write %1").arg(bestand).toStdString());
}

void MapKopieren(const QString& bron, const QString& doel) {
  // A source that does not exist is no error: a shop without slider pictures, or a page without
  // media, just gives a package without that folder.
  if (!QFileInfo(bron).isDir())
    return;
  if (!ForceFolder(doel) || !CopyFolderTree(bron, doel, true))
    throw std::runtime_error(QStringLiteral("Cannot copy %1").arg(bron).toStdString());
}

// --- import ---------------------------------------------------------------------------------

struct rGelezenTabel {
  // Points into kPakketTabellen, which exists for the whole run, so it stays valid when the struct
  // is moved into the list.
  const rPakketTabel* tabel = nullptr;
  TTemplateXml xml;
};

// The value for the column from the package's text; nullopt when the column
// refuses it. Older packages wrote dates and numbers in the user's formats.
std::optional<TDbValue> KolomWaarde(const TDbColumnDef& kolom, const TTemplateXml& xml, int rij) {
  // Blobs are read as bytes and skip the text and conversion steps, so they are never refused.
  if (kolom.type == ftBlob)
    return TDbValue(xml.Bytes(rij, kolom.name));
  const QString tekst = xml.Tekst(rij, kolom.name);
  if (IsTextType(kolom.type)) {
    // Too long a text is refused, not cut: with size 50, a text of 51 characters gives nullopt and
    // the row is inserted without that column. A size of 0 means there is no limit to check.
    if (kolom.size > 0 && tekst.size() > kolom.size)
      return std::nullopt;
    return TDbValue(tekst);
  }
  // The normal conversion goes first and only its failure leads to the user's formats. The other
  // order could read a value with the wrong separators or the wrong day and month order.
  try {
    return TDbValue(tekst).ConvertedTo(kolom.type);
  } catch (const EDatabaseError&) {
  }
  // These are the formats of the user who imports, so an older package made with other formats may
  // still have values refused here.
  const TFormatSettings gebruiker = UserFormatSettings();
  switch (kolom.type) {
    case ftDate: {
      QDate datum;
      if (TryStrToDate(tekst, gebruiker, datum))
        return TDbValue(datum);
      break;
    }
    case ftDateTime: {
      QDateTime moment;
      if (TryStrToDateTime(tekst, gebruiker, moment))
        return TDbValue(moment);
      break;
    }
    case ftDecimal:
    case ftFloat: {
      double getal = 0;
      // The number is parsed by the user's separators and then converted to the column's own type,
      // which can refuse it again; that ends in nullopt as well.
      if (TryTextToFloat(tekst, gebruiker, getal)) {
        try {
          return TDbValue(getal).ConvertedTo(kolom.type);
        } catch (const EDatabaseError&) {
        }
      }
      break;
    }
    default:
      break;
  }
  return std::nullopt;
}

struct rImportStand {
  // Filled while the pages are read and consulted by the page translations and form tables after
  // it. When an old number occurs twice, the later page wins here.
  QHash<QString, qint64> paginas;        // old page number -> new
  // Filled by CatalogusPgnForm and needed by CatalogusPgnFormTalen, which is why the order of
  // kPakketTabellen matters.
  QHash<QString, qint64> formvelden;     // old form-field number -> new
  // A list and not a map, so that an old number occurring twice keeps both new pages and each can
  // get its media folder.
  QList<QPair<QString, qint64>> mappen;  // old page number (a folder of the package) -> new
};

// Writes one table file's rows; the table's rows (of the selection) go first.
void TabelInlezen(TDbConnection& db, const rGelezenTabel& gelezen, tTemplateTVLInstellingenOverzetten soort,
                  rImportStand& stand) {
  // Must run inside the caller's transaction, since the old rows are deleted first and only a
  // rollback brings them back. Tables must come in the order of kPakketTabellen: a translation
  // read before its page would find no new number and be left out.
  const rPakketTabel& t = *gelezen.tabel;
  const QString tabel = QString::fromLatin1(t.tabel);
  const QString sleutel = t.sleutel ? QString::fromLatin1(t.sleutel) : QString();
  const bool paginas = IsPaginas(t);
  QString verwijderen = QStringLiteral("DELETE FROM ") + Naam(db, tabel);
  if (soort != teioFull)
    verwijderen += QStringLiteral(" WHERE ") + Selectie(soort);
  db.Execute(verwijderen);

  // The columns come from the receiving database, not from the package, so an element for a column
  // that does not exist here is ignored.
  const QList<TDbColumnDef> kolommen = Kolommen(db, tabel);
  // Columns that carry a page's or a form field's number get the new one.
  const auto verwijzing = [&](const QString& kolom) -> const QHash<QString, qint64>* {
    // A null result means an ordinary column. The same name can mean different things: "nummer" is
    // a page in CatalogusPaginasTalen but a form field in CatalogusPgnFormTalen.
    const QString k = kolom.toLower();
    if (tabel == QLatin1String("CatalogusPaginasTalen") && k == QLatin1String("nummer"))
      return &stand.paginas;
    if ((tabel == QLatin1String("CatalogusPgnForm") || tabel == QLatin1String("CatalogusPgnFormTalen")) &&
        k == QLatin1String("cataloguspagina"))
      return &stand.paginas;
    if (tabel == QLatin1String("CatalogusPgnFormTalen") && k == QLatin1String("nummer"))
      return &stand.formvelden;
    return nullptr;
  };
  QList<QPair<qint64, QString>> moeders;  // new page -> its parent's old number
  const TTemplateXml& xml = gelezen.xml;
  for (int rij = 0; rij < xml.Aantal(); ++rij) {
    QStringList namen;
    QList<TDbValue> waarden;
    bool overslaan = false;
    for (const TDbColumnDef& kolom : kolommen) {
      const QString k = kolom.name.toLower();
      // Four kinds of column are left to the database or to later: the row's own number, which
      // must be new; the creation time; the parent page, set in the second pass below; and
      // identity columns that refuse a given value.
      if ((!sleutel.isEmpty() && k == sleutel.toLower()) || k == QLatin1String("createdon") ||
          (paginas && k == QLatin1String("moeder")) || kolom.identity == ikAlways)
        continue;
      if (const QHash<QString, qint64>* kaart = verwijzing(kolom.name)) {
        // If old page 12 was inserted as 57, a translation with number 12 is written with 57.
        const auto it = kaart->constFind(xml.Tekst(rij, kolom.name).trimmed());
        // A row of a page or form field the package does not hold would hang
        // on whatever row now has that number.
        if (it == kaart->constEnd()) {
          overslaan = true;
          break;
        }
        namen << Naam(db, kolom.name);
        waarden << TDbValue(*it);
        continue;
      }
      const bool leeg =
          kolom.type == ftBlob ? xml.Bytes(rij, kolom.name).isEmpty() : xml.Tekst(rij, kolom.name).isEmpty();
      // An empty value is left out so that the column's default applies. The shop number is the
      // exception, because empty is a shop number in its own right: the base shop's.
      if (leeg && k != QLatin1String("multishopnr"))
        continue;
      const std::optional<TDbValue> waarde = KolomWaarde(kolom, xml, rij);
      // A refused value costs only its column; the row itself is still inserted.
      if (!waarde)
        continue;
      namen << Naam(db, kolom.name);
      waarden << *waarde;
    }
    if (overslaan)
      continue;
    QString sql = QStringLiteral("INSERT INTO ") + Naam(db, tabel);
    // An INSERT with an empty column list is not valid SQL, so a record with nothing usable needs
    // this form. It still has to be inserted, as other rows may refer to its number.
    if (namen.isEmpty()) {
      sql += QStringLiteral(" DEFAULT VALUES");
    } else {
      QStringList vragen;
      for (qsizetype i = 0; i < namen.size(); ++i)
        vragen << QStringLiteral("?");
      sql += QStringLiteral(" (") + namen.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
             vragen.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // The new number comes back from the same statement, so there is no separate query that could
    // pick up another row.
    if (!sleutel.isEmpty())
      sql += QStringLiteral(" RETURNING ") + Naam(db, sleutel);
    const TDbResult resultaat = db.Execute(sql, waarden);
    if (sleutel.isEmpty())
      continue;
    const qint64 nieuw = resultaat.Scalar().ToInt64();
    const QString oud = xml.Tekst(rij, sleutel).trimmed();
    if (paginas) {
      if (!oud.isEmpty())
        stand.paginas.insert(oud, nieuw);
      // Every page gets an entry, also one without an old number, so that each ends with its
      // parent column set.
      moeders.append({nieuw, xml.Tekst(rij, QStringLiteral("moeder")).trimmed()});
      if (IsMapNummer(oud))
        stand.mappen.append({oud, nieuw});
    } else if (tabel == QLatin1String("CatalogusPgnForm") && !oud.isEmpty()) {
      stand.formvelden.insert(oud, nieuw);
    }
  }
  // Parents once every page is in, so that a child listed before its parent
  // still finds it.
  for (const auto& [nieuw, oud] : moeders) {
    // Suppose page 5 became 40: a child with parent 5 gets 40, a page with -60 keeps -60, and a
    // parent 99 that is not in the package gives -1, as does an empty or unreadable text. For
    // other tables than the pages the list is empty and nothing happens.
    bool ok = false;
    const qint64 moeder = oud.toLongLong(&ok);
    qint64 waarde = -1;
    // Page numbers start at 1: 0, like the negative menu roots, names no
    // page and is kept.
    if (ok && moeder <= 0)
      waarde = moeder;
    else if (ok)
      waarde = stand.paginas.value(oud, -1);
    db.Execute(QStringLiteral("UPDATE ") + Naam(db, tabel) + QStringLiteral(" SET moeder = ? WHERE ") +
                   Naam(db, QStringLiteral("Nummer")) + QStringLiteral(" = ?"),
               {TDbValue(waarde), TDbValue(nieuw)});
  }
}

}  // namespace

QString TemplatePakketExtensie(tTemplateTVLInstellingenOverzetten soort) {
  return soort == teioMenus      ? QStringLiteral(".brtpldef_menus")
         : soort == teioHomepage ? QStringLiteral(".brtpldef_homepage")
                                 : QStringLiteral(".brtpldef");
}

// Shows no message of its own: the reason comes back in fout. False with an empty fout means that
// the user has already been told.
bool TemplatePakketSchrijven(tTemplateTVLInstellingenOverzetten soort, const QString& bestand, QString& fout) {
  if (!CentralModule || !DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected()) {
    fout = QStringLiteral("No administration is open");
    return false;
  }
  TBusyCursor busy;
  const std::unique_ptr<QTemporaryDir> werk = WerkMap(fout);
  if (!werk)
    return false;
  const QString map = werk->path();
  try {
    TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
    if (soort == teioFull) {
      MapKopieren(GeefMapPicturesSlider(), map + QLatin1Char('/') + kSliderMap);
      MapKopieren(GeefMapPicturesHighlightblocks(), map + QLatin1Char('/') + kHighlightMap);
    }
    // Filled by the pages table below and used after the commit to choose the media folders of a
    // partial package.
    QStringList nummers;
    // One moment of the database for every table file, so that forms and
    // translations match the pages written.
    db.StartSnapshot();
    // When writing a table file throws, this ends the snapshot before the error is returned. After
    // the normal commit there is no transaction left and it does nothing.
    const auto einde = qScopeGuard([&db] {
      if (db.InTransaction())
        db.Rollback();
    });
    for (const rPakketTabel& t : kPakketTabellen)
      if (soort == teioFull || t.deelpakket)
        TabelBestandSchrijven(db, t, soort, map + QLatin1Char('/') + QString::fromLatin1(t.bestand),
                              IsPaginas(t) ? &nummers : nullptr);
    // The tables are done, so the snapshot is closed before the copying of folders, which can take
    // long. The files are therefore not part of that one moment.
    db.Commit();
    const QString mediablokken = map + QLatin1Char('/') + kMediablokMap;
    // The full package takes the whole media tree at once. A partial one takes only the folders of
    // the pages written, each under its old page number, which the import uses to find it.
    if (soort == teioFull) {
      MapKopieren(GeefMediablokkenMap(1), mediablokken);
    } else {
      for (const QString& nummer : nummers)
        if (IsMapNummer(nummer))
          MapKopieren(GeefMediablokMap(1, nummer, QString(), QString(), false),
                      mediablokken + QLatin1Char('/') + nummer);
    }
    if (soort == teioFull) {
      // The translations file is optional, but if it exists and cannot be copied, the export fails
      // rather than give an incomplete package.
      const QString vertalingen = GeefAdminVertalingenMap() + QLatin1Char('/') + kVertalingen;
      if (QFileInfo::exists(vertalingen) && !FileCopy(vertalingen, map + QLatin1Char('/') + kVertalingen))
        throw std::runtime_error(QStringLiteral("Cannot copy %1").arg(vertalingen).toStdString());
      for (const QString& winkel : Winkels())
        InstellingenBestandSchrijven(winkel, map + QLatin1Char('/') + InstellingenBestand(winkel));
    }
  } catch (const EDatabaseError& e) {
    fout = e.Message();
    return false;
  } catch (const std::exception& e) {
    fout = QString::fromUtf8(e.what());
    return false;
  }
  // Zip reports its own failures.
  if (!CentralModule->Zip(bestand, map, 0)) {
    fout.clear();
    return false;
  }
  return true;
}

bool TemplateTVLInstellingenOverzetten_Export(tTemplateTVLInstellingenOverzetten cTemplateTVLInstellingenOverzetten) {
  const tTemplateTVLInstellingenOverzetten soort = cTemplateTVLInstellingenOverzetten;
  TBRSaveDialog opslaan(QString(), QString(), DialoogSoort(soort),
                        WoordSnelVertalen(QStringLiteral("Template instellingen")), false);
  if (!opslaan.Execute())
    return false;
  // The company folder macro is expanded before the extension is added, so the result is a real
  // path with the extension that fits this kind of package.
  const QString bestand =
      AddExtensionIfMissing(FromStoredPath(ExpandCompanyFolderMacro(opslaan.fFileName)), TemplatePakketExtensie(soort));
  QString fout;
  if (TemplatePakketSchrijven(soort, bestand, fout))
    return true;
  // False comes back for a cancelled dialog too; only a failure that has not been reported yet
  // gets a message here.
  if (!fout.isEmpty())
    Waarschuwen(fout);
  return false;
}

// Runs in fixed phases: ask, unpack, parse all, write rows and settings in a transaction, prepare
// the folders, write the journal, commit, rename. Up to the commit a failure leaves the shop as it
// was. After it the rows stay, and only the renames can still fail; they are then left for the
// next opening.
bool TemplateTVLInstellingenOverzetten_Import(tTemplateTVLInstellingenOverzetten cTemplateTVLInstellingenOverzetten,
                                              const QString& cBestandsNaam, bool cBevestigingVragen) {
  const tTemplateTVLInstellingenOverzetten soort = cTemplateTVLInstellingenOverzetten;
  if (!CentralModule || !DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    return false;
  if (cBevestigingVragen) {
    const int vraag = soort == teioMenus ? 30995 : soort == teioHomepage ? 30997 : 30929;
    const int inhoud = soort == teioMenus ? 30996 : soort == teioHomepage ? 30998 : -1;
    if (ShowMessageDialog(QString(), vraag, QString(), QString(), kMsgJaNee, inhoud) != kMrYes)
      return false;
  }
  QString bestand = cBestandsNaam;
  if (bestand.isEmpty()) {
    TBROpenDialog open(QString(), DialoogSoort(soort), WoordSnelVertalen(QStringLiteral("Template instellingen")),
                       false);
    if (!open.Execute(false))
      return false;
    bestand = open.fFileName;
  }
  bestand = FromStoredPath(ExpandCompanyFolderMacro(bestand));
  if (!QFileInfo(bestand).isFile()) {
    Waarschuwen(QStringLiteral("The file %1 does not exist").arg(bestand));
    return false;
  }

  TBusyCursor busy;
  // Partial packages carry no settings, so their list stays empty and the settings loops below
  // have nothing to do.
  const QStringList winkels = soort == teioFull ? Winkels() : QStringList();
  TDataMod_Ord& dm = *DataMod_Ord;
  // The data module's own tables; the windows' lists stay as they are.
  dm.BestandenSluiten(false);
  // Runs at every return from here on. The settings cache is emptied before the tables open again,
  // so that nothing reads values from before the import, or values that were rolled back.
  const auto heropenen = qScopeGuard([&dm] {
    InstellingenCacheWissen();
    dm.BestandenOpenen(false, false);
  });
  QString fout;
  // The package is unpacked inside the administration folder, beside what
  // it replaces: everything is put in place by renames on one file system.
  const QString werkMap = TemplateWerkMapMaken(fout);
  if (werkMap.isEmpty()) {
    Waarschuwen(fout);
    return false;
  }
  // Decides who clears the work folder. While false, every early return removes it; it becomes
  // true once the journal has either removed the folder or still needs it.
  bool werkBewaren = false;
  const auto werkWeg = qScopeGuard([&] {
    if (!werkBewaren)
      TemplateWerkMapVrijgeven(werkMap);
  });
  const QString map = werkMap + QStringLiteral("/package");
  // Unzip refuses a package with an entry that would land outside the work
  // folder, or a link, before it writes anything; it reports why itself.
  if (!ForceFolder(map) || !CentralModule->Unzip(bestand, map, false, QString()))
    return false;

  // Everything is read before anything changes: a damaged file ends the
  // import with the shop untouched.
  std::vector<rGelezenTabel> tabellen;
  QList<QPair<QString, TTemplateXml>> instellingen;
  for (const rPakketTabel& t : kPakketTabellen) {
    if (soort != teioFull && !t.deelpakket)
      continue;
    QFile in(map + QLatin1Char('/') + QString::fromLatin1(t.bestand));
    // An absent file is no error: that table is not touched, and so its rows are not deleted
    // either.
    if (!in.exists())
      continue;
    rGelezenTabel gelezen;
    gelezen.tabel = &t;
    if (!in.open(QIODevice::ReadOnly) || !gelezen.xml.Laden(in.readAll(), kRecord, &fout)) {
      Waarschuwen(QStringLiteral("%1: %2").arg(QString::fromLatin1(t.bestand), fout));
      return false;
    }
    tabellen.push_back(std::move(gelezen));
  }
  for (const QString& winkel : winkels) {
    QFile in(map + QLatin1Char('/') + InstellingenBestand(winkel));
    // A shop without a file in the package keeps its own settings.
    if (!in.exists())
      continue;
    TTemplateXml xml;
    if (!in.open(QIODevice::ReadOnly) || !xml.Laden(in.readAll(), QString(), &fout)) {
      Waarschuwen(QStringLiteral("%1: %2").arg(InstellingenBestand(winkel), fout));
      return false;
    }
    if (xml.HeeftKinderen())
      instellingen.append({winkel, std::move(xml)});
  }
  const QString vertalingen = map + QLatin1Char('/') + kVertalingen;
  // Checked here and not when it is put in place, because after the commit a damaged file could no
  // longer stop the import.
  const bool metVertalingen = soort == teioFull && QFileInfo(vertalingen).isFile();
  if (metVertalingen && !IsXml(vertalingen)) {
    Waarschuwen(QStringLiteral("%1: the file is no XML").arg(kVertalingen));
    return false;
  }

  TDbConnection& db = dm.EDBDatabase.Connection();
  rImportStand stand;
  rTemplateJournaal journaal;
  // A fresh token for each import, written to both the journal and the database. Equal tokens
  // prove that the rows of this very journal were committed, and not those of an earlier import.
  journaal.token = RandomString(24, false);
  journaal.werkMap = werkMap;
  try {
    db.StartTransaction();
    for (const rGelezenTabel& gelezen : tabellen)
      if (gelezen.xml.HeeftKinderen())
        TabelInlezen(db, gelezen, soort, stand);
    if (!instellingen.isEmpty()) {
      // The data module closed its tables above, so the settings table may be closed here. It is
      // opened for the setters and put back in the state it was found in, also when a value
      // throws.
      const bool wasOpen = Settings_Table && Settings_Table->Active();
      if (Settings_Table && !wasOpen)
        Settings_Table->Open();
      const auto sluiten = qScopeGuard([wasOpen] {
        if (Settings_Table && !wasOpen)
          Settings_Table->Close();
      });
      for (const auto& [winkel, xml] : instellingen)
        for (const rTplInstelling& s : TplInstellingen())
          if (xml.Bevat(0, QString::fromLatin1(s.element)))
            s.schrijf(xml.Tekst(0, QString::fromLatin1(s.element)), winkel);
    }
    if (soort != teioHomepage)
      MenuPaginasZichtbaarMaken(db, true);

    // The folders and the translations, prepared in the work folder: the
    // media blocks go under the pages' new numbers.
    int kopie = 0;
    QSet<QString> gebruikt;
    const QString mediablokken = map + QLatin1Char('/') + kMediablokMap;
    // Turns each page folder of the package into a rename. With old page 12 inserted as 57,
    // package/mediablocks/12 will become the media folder of page 57.
    for (const auto& [oud, nieuw] : stand.mappen) {
      QString bron = mediablokken + QLatin1Char('/') + oud;
      // A page without a folder gives no step. A symbolic link is passed over, as renaming it
      // would put the link in place and not the files.
      if (!QFileInfo(bron).isDir() || QFileInfo(bron).isSymLink())
        continue;
      // Say old page 12 came in as both 57 and 58: 57 gets the unpacked folder itself and 58 gets
      // copies/1. Copying works here because nothing has been renamed yet; during the journal the
      // source would already be gone.
      if (gebruikt.contains(bron)) {
        // The same old page twice: each new page gets a copy of its own.
        const QString tweede = werkMap + QStringLiteral("/copies/%1").arg(++kopie);
        if (!ForceFolder(tweede) || !CopyFolderTree(bron, tweede, true))
          throw std::runtime_error(QStringLiteral("Cannot copy %1").arg(bron).toStdString());
        bron = tweede;
      }
      gebruikt.insert(bron);
      // Nothing moves yet; this only records the step. Each page has its own place under old/, so
      // that folders set aside cannot collide.
      journaal.stappen.append({true, GeefMediablokMap(1, QString::number(nieuw), QString(), QString(), false), bron,
                               werkMap + QStringLiteral("/old/mediablocks/") + QString::number(nieuw)});
    }
    if (soort == teioFull) {
      const QList<QPair<QString, QString>> mappen = {{kSliderMap, GeefMapPicturesSlider()},
                                                     {kHighlightMap, GeefMapPicturesHighlightblocks()}};
      for (const auto& [naam, doel] : mappen) {
        const QString bron = map + QLatin1Char('/') + naam;
        if (QFileInfo(bron).isDir() && !QFileInfo(bron).isSymLink())
          journaal.stappen.append({true, doel, bron, werkMap + QStringLiteral("/old/") + naam});
      }
      // A file step needs no place for the old one, since a single rename replaces it.
      if (metVertalingen)
        journaal.stappen.append({false, GeefAdminVertalingenMap() + QLatin1Char('/') + kVertalingen, vertalingen, {}});
    }
    // Must come before the journal is written: otherwise a power failure could leave a journal on
    // disk that names files whose contents never got there.
    MapSyncen(werkMap);
    TemplateImportStap("prepared");
    // The journal must exist before the commit. A stop in between leaves a journal whose token is
    // not in the database, so the work is thrown away; with the order reversed, the rows could be
    // in while nothing knew of the folders.
    if (!TemplateJournaalSchrijven(journaal, fout))
      throw std::runtime_error(fout.toStdString());
    TemplateImportStap("journal-written");
    // The token tells the next opening that these rows came in.
    const QString sleutel = QuoteName(QStringLiteral("key"), db.Engine());
    // Delete and insert leave one token row whatever was there before. Both belong to the
    // transaction, so the token becomes visible together with the rows or not at all.
    db.Execute(QStringLiteral("DELETE FROM settings WHERE %1 = ?").arg(sleutel),
               {TDbValue(QString::fromLatin1(kTemplateImportTokenSleutel))});
    db.Execute(QStringLiteral("INSERT INTO settings (%1, value) VALUES (?, ?)").arg(sleutel),
               {TDbValue(QString::fromLatin1(kTemplateImportTokenSleutel)), TDbValue(journaal.token)});
    db.Commit();
  } catch (const EDatabaseError& e) {
    fout = e.Message();
  } catch (const std::exception& e) {
    fout = QString::fromUtf8(e.what());
  }
  // Any failure above shows as a filled fout. The rollback restores rows and settings, and the
  // journal goes because the work folder it names is removed by the guard on return.
  if (!fout.isEmpty()) {
    if (db.InTransaction())
      db.Rollback();
    QFile::remove(TemplateJournaalPad());
    Waarschuwen(fout);
    return false;
  }
  TemplateImportStap("rows-committed");

  // The rows are in: now the folders and the translations, by the journal.
  if (!TemplateJournaalUitvoeren(journaal, fout)) {
    // What could not be put in place is tried again at the next opening.
    werkBewaren = true;
    // Releases the lock but keeps the files, which the journal still needs. The flag set just
    // before keeps the guard from releasing, and removing, the folder a second time.
    TemplateWerkMapVrijgeven(werkMap, false);
    Waarschuwen(fout);
    return false;
  }
  werkBewaren = true;  // gone with the journal
  return true;
}

void TVLTemplatecompatibiliteitCheck() {}

}  // namespace brevanto
