/*
 * Turns a folder of media blocks into an ordered list and back: one structure file holds the block
 * names in order, and a block's properties sit in the block file, in a companion file or nowhere,
 * as the kinds table says. A caller binds a TMediaBlokMap to a folder, calls Laden to fill the
 * list, then makes, moves, deletes or edits blocks, and each of those steps ends by rewriting the
 * structure file. Names pass IsMediaBlokNaam before they become a path. Text is decoded on
 * reading, its encoding is remembered in the object, and writing goes through
 * MediaBlokBestandSchrijven.
 */
#include "catalogue/mediablocks/U_MediaBlokMap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "data/administrations/U_Mappen.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_files.h"

namespace brevanto {

namespace {

const QString kStructuur = QStringLiteral("mediastructure.txt");

// Splits on all three line-end styles. A text that ends in a line break yields a last empty
// string, which both callers drop by their own tests.
QStringList Regelsplitsen(const QString& tekst) {
  QString t = tekst;
  // The pair goes first: replacing the single CR first would turn one CR LF into two breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.split(QLatin1Char('\n'));
}

// The last line gets its CR LF too, so a list of two names gives two complete lines.
QByteArray RegelsAlsBytes(const QStringList& regels, tTextEncoding codering) {
  QString tekst;
  for (const QString& r : regels)
    tekst += r + QStringLiteral("\r\n");
  return EncodeIniText(tekst, codering);
}

// A missing file counts as success with bestaat false, so a caller has to look at both the result
// and bestaat before using the bytes.
bool BytesLezen(const QString& bestand, QByteArray& bytes, bool& bestaat, QString* fout) {
  QFile f(bestand);
  bestaat = f.exists();
  if (!bestaat)
    return true;
  // A folder that happens to bear the file's name exists but cannot be read as a file, and fails
  // here.
  if (!QFileInfo(bestand).isFile() || !f.open(QIODevice::ReadOnly)) {
    if (fout)
      *fout = f.errorString().isEmpty() ? bestand : bestand + QStringLiteral(": ") + f.errorString();
    return false;
  }
  bytes = f.readAll();
  return true;
}

}  // namespace

// Built once on first use and constant afterwards, so pointers and references to its rows stay
// valid while the program runs. The row with the empty extension must remain last, because
// MediaBlokSoort takes last() as the unknown kind. A kind given a property place here also needs
// its keys in MediaBlokSleutels, otherwise its properties are written as an empty list.
const QList<rMediaBlokSoort>& MediaBlokSoorten() {
  static const QList<rMediaBlokSoort> soorten = {
      {"jpg", "Afbeelding", 33, btImage, "Afbeelding", mepMetgezel, medAfbeelding},
      {"jpeg", "Afbeelding", 33, btImage, "Afbeelding", mepMetgezel, medAfbeelding},
      {"gif", "Afbeelding", 33, btImage, "Afbeelding", mepMetgezel, medAfbeelding},
      {"png", "Afbeelding", 33, btImage, "Afbeelding", mepMetgezel, medAfbeelding},
      {"svg", "Afbeelding", 33, btImage, "Afbeelding", mepMetgezel, medAfbeelding},
      {"rvf", "Opgemaakte tekst", 78, btText, "Opgemaakte tekst", mepMetgezel, medTekst},
      {"html", "HTML code", 122, btHTML, "HTML code", mepMetgezel, medHtml},
      {"swf", "Shockwave Flash", 111, btFlash, "Shockwave Flash", mepGeen, medMedia},
      {"wmv", "Windows Media Video", 112, btWMV, "Windows Media Video", mepGeen, medMedia},
      {"mp3", "MP3", 113, btMP3, "MP3", mepGeen, medMedia},
      {"youtube", "YouTube", 178, btYouTube, "YouTube", mepBlok, medHyperlink},
      {"widget", "Widget", 154, btWidget, "", mepGeen, medWidget},
      {"disqusblog", "Disqus blog", 170, btDisqusblog, "Disqus blog", mepGeen, medDisqus},
      {"blockslayout", "Blocks layout", 173, btBlockslayout, "Blocks layout", mepBlok, medLayout},
      {"catalog", "Artikelgroepmenu's", 0, btMenutext, "Artikelgroepenmenu", mepBlok, medHyperlink},
      {"catalog_exp", "Artikelgroeppagina's", 0, btNone, "Artikelgroeppagina's", mepGeen, medLeeg},
      {"content", "Contentpagina's", 0, btNone, "Contentpagina's", mepGeen, medLeeg},
      {"content_exp", "Contentmenu's", 0, btMenutext, "Contentmenu", mepBlok, medHyperlink},
      {"content_subpages", "Contentsubpagina's", 0, btNone, "Contentsubpagina's", mepGeen, medLeeg},
      {"login", "Inloggen", 0, btNone, "Inloggen", mepGeen, medLeeg},
      {"my_account", "Mijn account", 0, btNone, "Mijn account", mepGeen, medLeeg},
      {"newsletter", "Nieuwsbrief", 0, btPredefined_newsletter, "Nieuwsbrief", mepBlok, medHyperlink},
      {"search", "Zoeken", 0, btNone, "Zoeken", mepGeen, medLeeg},
      {"cart", "Winkelwagen", 0, btNone, "Winkelwagen", mepGeen, medLeeg},
      {"externallink", "Externe link", 0, btHyperlinkExterneLink, "Link naar externe URL", mepBlok, medHyperlink},
      {"menutext", "Menutekst", 0, btMenutext, "Menutekst", mepBlok, medHyperlink},
      {"articlelink", "Link naar artikel", 0, btHyperlinkArticleLink, "Link naar artikel", mepBlok, medHyperlink},
      {"articlegrouplink", "Link naar artikelgroep", 0, btHyperlinkArticlegroupLink, "Link naar artikelgroep", mepBlok,
       medHyperlink},
      {"articlegroupviewlink", "Link naar overzicht van artikelgroepen", 0, btHyperlinkArticlegroupviewLink,
       "Link naar overzicht van artikelgroepen", mepBlok, medHyperlink},
      {"loginpagelink", "Link naar loginpagina", 0, btHyperlinkLoginpageLink, "Link naar loginpagina", mepBlok,
       medHyperlink},
      {"searchpagelink", "Link naar zoekpagina", 0, btHyperlinkSearchpageLink, "Link naar zoekpagina", mepBlok,
       medHyperlink},
      {"orderhistorypagelink", "Link naar bestelgeschiedenis", 0, btHyperlinkOrderhistorypageLink,
       "Link naar bestelhistorie", mepBlok, medHyperlink},
      {"registrationpagelink", "Link naar registratiepagina", 0, btHyperlinkRegistrationpageLink,
       "Link naar registratiepagina", mepBlok, medHyperlink},
      {"homepagelink", "Link naar homepagina", 0, btHyperlinkHomepageLink, "Link naar homepage", mepBlok, medHyperlink},
      {"contentpagesviewlink", "Link naar overzicht van contentpagina's", 0, btHyperlinkArticlegroupviewLink,
       "Link naar overzicht van contentpagina's", mepBlok, medHyperlink},
      {"contentpagelink", "Link naar contentpagina", 0, btHyperlinkContentpageLink, "Link naar contentpagina", mepBlok,
       medHyperlink},
      {"cartlink", "Link naar winkelwagen", 0, btHyperlinkCartLink, "Link naar winkelwagen", mepBlok, medHyperlink},
      {"cartpopuplink", "Link naar winkelwagen-popup", 0, btHyperlinkCartpopupLink, "Link naar winkelwagen-popup",
       mepBlok, medHyperlink},
      {"spotlight_promoarticles", "Promotieartikelen spotlight", 0, btSpotlightPromoarticles,
       "Promotieartikelen spotlight", mepGeen, medLeeg},
      {"spotlight_attentionarticles", "Attentieartikelen spotlight", 0, btSpotlightAttentionarticles,
       "Attentieartikelen spotlight", mepGeen, medLeeg},
      {"frontslider", "Afbeeldingenslider", 0, btAfbeeldingenslider, "Afbeeldingenslider", mepGeen, medKnop},
      {"highlight_blocks", "Highlightblocks", 0, btHighlightblocks, "Highlightblocks", mepBlok, medKnop},
      {"language_selection", "Taalselectie", 0, btLanguageselection, "Taalselectie", mepGeen, medLeeg},
      {"social", "Sociale media", 0, btSocial, "Sociale media", mepGeen, medLeeg},
      {"catalog_widget", "Artikelgroepenoverzicht", 0, btCatalogWidget, "Artikelgroepenoverzicht", mepBlok,
       medHyperlink},
      {"filter_widget", "Filter voor artikelen", 0, btFilterWidget, "Filter voor artikelen", mepBlok, medHyperlink},
      {"tags_widget", "Artikeltags", 0, btTagsWidget, "Artikeltags", mepBlok, medHyperlink},
      {"contact_widget", "Contact", 0, btContactWidget, "Contact", mepBlok, medHyperlink},
      {"countdown", "Countdown", 0, btCountDown, "Countdown", mepMetgezel, medAfbeelding},
      {"", "Onbekend", -1, btNone, "", mepGeen, medLeeg},
  };
  return soorten;
}

// Gives nullptr for an extension that is not in the table, where MediaBlokSoort gives the unknown
// row instead. The extension is expected without its dot.
const rMediaBlokSoort* MediaBlokSoortVanExtensie(const QString& extensie) {
  const QString e = extensie.toLower();
  for (const rMediaBlokSoort& s : MediaBlokSoorten())
    if (*s.extensie && e == QLatin1String(s.extensie))
      return &s;
  return nullptr;
}

// Only the part after the last dot decides: "ms3.JPG" is a picture, while its companion
// "ms3.JPG.txt" has the extension "txt" and is unknown. A name without a dot, or with nothing
// after it, is unknown too.
const rMediaBlokSoort& MediaBlokSoort(const QString& bestandsnaam) {
  const rMediaBlokSoort& onbekend = MediaBlokSoorten().last();
  if (!IsMediaBlokNaam(bestandsnaam))
    return onbekend;
  const int punt = bestandsnaam.lastIndexOf(QLatin1Char('.'));
  if (punt < 0)
    return onbekend;
  const rMediaBlokSoort* s = MediaBlokSoortVanExtensie(bestandsnaam.mid(punt + 1));
  return s ? *s : onbekend;
}

bool IsMediaBlokNaam(const QString& regel) {
  if (regel.isEmpty() || regel == QLatin1String(".") || regel == QLatin1String(".."))
    return false;
  // The backslash is refused on every platform, since these lists also come from Windows, where it
  // separates folders.
  if (regel.contains(QLatin1Char('/')) || regel.contains(QLatin1Char('\\')) || regel.contains(QChar(0)))
    return false;
  // "C:name" is a drive-relative path on the workstations that wrote these files.
  if (regel.size() >= 2 && regel.at(1) == QLatin1Char(':'))
    return false;
  return true;
}

// This list decides the whole content of a property file: Bytes writes these keys and no others,
// so a key left out here disappears from the file at the next save.
QStringList MediaBlokSleutels(tBlockType type) {
  switch (type) {
    // Pictures and countdowns share one property page and therefore one set of keys.
    case btImage:
    case btCountDown:
      return {"date", "title", "title2", "link", "text", "hide", "collapsible"};
    case btText:
    case btHTML:
      return {"collapsible"};
    case btBlockslayout:
      return {"layout", "css-style"};
    case btYouTube:
      return {"text", "css", "collapsible"};
    case btPredefined_newsletter:
      return {"text", "css", "link", "implementation", "html"};
    case btHyperlinkExterneLink:
    case btHyperlinkArticleLink:
    case btHyperlinkArticlegroupLink:
    case btHyperlinkContentpageLink:
      return {"text", "css", "link"};
    case btHyperlinkCartLink:
    case btHyperlinkCartpopupLink:
      return {"text", "css", "cartlabel"};
    case btContactWidget:
      return {"text", "css", "link", "show_shopname", "show_country", "show_socials", "html"};
    case btHighlightblocks:
      return {"text"};
    case btMenutext:
    case btHyperlinkArticlegroupviewLink:
    case btHyperlinkLoginpageLink:
    case btHyperlinkSearchpageLink:
    case btHyperlinkOrderhistorypageLink:
    case btHyperlinkRegistrationpageLink:
    case btHyperlinkHomepageLink:
    case btHyperlinkContentpagesviewLink:
    case btCatalogWidget:
    case btFilterWidget:
    case btTagsWidget:
      return {"text", "css"};
    default:
      return {};
  }
}

// --- dates ------------------------------------------------------------------------------------------

QString MediaBlokDatumSchrijven(const QDateTime& moment) {
  if (!moment.isValid())
    return {};
  // No time zone is written, so the text means the clock time of the machine that reads it.
  return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QDateTime MediaBlokDatumLezen(const QString& tekst) {
  const QString t = tekst.trimmed();
  if (t.isEmpty())
    return {};
  // The fixed forms are tried before the workstation's own settings, so those settings cannot
  // change how they are read. "03-05-2024 18:30:00" fails the first form and is 3 May by the
  // second.
  for (const char* vorm : {"yyyy-MM-ddTHH:mm:ss", "dd-MM-yyyy HH:mm:ss"}) {
    QDateTime d = QDateTime::fromString(t, QLatin1String(vorm));
    if (d.isValid()) {
      d.setTimeSpec(Qt::LocalTime);
      return d;
    }
  }
  QDateTime d;
  if (TryStrToDateTime(t, UserFormatSettings(), d) && d.isValid())
    return d;
  return {};
}

// --- property files ----------------------------------------------------------------------------------

TMediaBlokEigenschappen TMediaBlokEigenschappen::VanTekst(const QByteArray& bytes) {
  TMediaBlokEigenschappen e;
  // Without bytes there is no encoding to keep, so the default Windows-1252 stands.
  if (bytes.isEmpty())
    return e;
  const rDecodedText d = DecodeText(bytes, tNoBomRule::nbrUtf8ElseWindows1252);
  e.fCodering = d.encoding;
  for (const QString& regel : Regelsplitsen(d.text)) {
    const int is = regel.indexOf(QLatin1Char('='));
    // Skips lines without "=" and lines that start with it, since neither has a key. This also
    // drops the empty string after the last line break.
    if (is <= 0)
      continue;
    // Only the first "=" separates: "link=page?id=5" gives the key "link" and the value
    // "page?id=5". Spaces around either part are kept.
    e.fRegels.append({regel.left(is), regel.mid(is + 1)});
  }
  return e;
}

TMediaBlokEigenschappen TMediaBlokEigenschappen::Lezen(const QString& bestand) {
  QByteArray bytes;
  bool bestaat = false;
  if (!BytesLezen(bestand, bytes, bestaat, nullptr) || !bestaat)
    return {};
  return VanTekst(bytes);
}

// A missing key and a key with an empty value both give an empty text; Heeft tells them apart.
QString TMediaBlokEigenschappen::Waarde(const QString& sleutel) const {
  for (const auto& [k, v] : fRegels)
    if (k.compare(sleutel, Qt::CaseInsensitive) == 0)
      return v;
  return {};
}

bool TMediaBlokEigenschappen::Heeft(const QString& sleutel) const {
  for (const auto& r : fRegels)
    if (r.first.compare(sleutel, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

bool TMediaBlokEigenschappen::Boolean(const QString& sleutel) const {
  return StrToBoolean(Waarde(sleutel).trimmed(), false);
}

int TMediaBlokEigenschappen::Keuze(const QString& sleutel, int hoogste) const {
  bool ok = false;
  const int n = Waarde(sleutel).trimmed().toInt(&ok);
  // With hoogste 3, "2" gives 2, while "4", "-1", "x" and an empty value all give 0. The result
  // can thus serve as an index when 0 is a valid choice.
  return ok && n >= 0 && n <= hoogste ? n : 0;
}

void TMediaBlokEigenschappen::Zetten(const QString& sleutel, const QString& waarde) {
  // Line breaks would start a new key; multi-line values come here as pipe text.
  QString w = waarde;
  w.replace(QLatin1Char('\r'), QLatin1Char(' '));
  w.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Changes the first line of the key, the same one Waarde reads. Later duplicates stay in memory
  // but never reach the file, because Bytes asks for each key through Waarde.
  for (auto& r : fRegels)
    if (r.first.compare(sleutel, Qt::CaseInsensitive) == 0) {
      r.second = w;
      return;
    }
  fRegels.append({sleutel, w});
}

void TMediaBlokEigenschappen::ZettenBoolean(const QString& sleutel, bool waarde) {
  Zetten(sleutel, BooleanToStr(waarde));
}

// Builds the file from the given keys and not from the lines that were read. With "Text=a" and
// "foo=b" in memory and the keys text and css, the result is "text=a" and "css=".
QByteArray TMediaBlokEigenschappen::Bytes(const QStringList& sleutels) const {
  QStringList regels;
  for (const QString& s : sleutels)
    regels << s + QLatin1Char('=') + Waarde(s);
  return RegelsAlsBytes(regels, fCodering);
}

bool TMediaBlokEigenschappen::Schrijven(const QString& bestand, const QStringList& sleutels, QString* fout) const {
  return MediaBlokBestandSchrijven(bestand, Bytes(sleutels), fout);
}

bool MediaBlokBestandSchrijven(const QString& bestand, const QByteArray& bytes, QString* fout) {
  const QFileInfo info(bestand);
  // The folder has to exist first, because QSaveFile does not make it.
  if (!ForceFolder(info.absolutePath())) {
    if (fout)
      *fout = info.absolutePath();
    return false;
  }
  QSaveFile f(bestand);
  // The bytes go to a temporary file that replaces the real one only in commit. After a failed or
  // short write, commit is not reached and the temporary file is discarded.
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
    if (fout)
      *fout = bestand + QStringLiteral(": ") + f.errorString();
    return false;
  }
  return true;
}

// --- the folder --------------------------------------------------------------------------------------

TMediaBlokMap::TMediaBlokMap(const QString& map) : fMap(map) {
  // Paths are made by adding "/" and a name, so closing slashes are removed: "a/b//" becomes
  // "a/b". The size test leaves a lone "/" as it is.
  while (fMap.endsWith(QLatin1Char('/')) && fMap.size() > 1)
    fMap.chop(1);
}

TMediaBlokMap TMediaBlokMap::VanEigenaar(tMediaBlocksKoppelingsType soort, const QString& sleutel, const QString& sub,
                                         const QString& taal) {
  // An owner without a key gets an unbound map: Laden then succeeds with an empty list, and
  // Opslaan returns false.
  if (sleutel.isEmpty())
    return {};
  return TMediaBlokMap(GeefMediablokMap(static_cast<int>(soort), sleutel, sub, taal, /*maken=*/false));
}

QString TMediaBlokMap::StructuurBestand() const {
  return fMap.isEmpty() ? QString() : fMap + QLatin1Char('/') + kStructuur;
}

// The old list is cleared before reading, so after a false result the list is empty. Do not call
// Opslaan then, as it would replace the structure file with that empty list.
bool TMediaBlokMap::Laden(QString* fout) {
  fRegels.clear();
  fCodering = tTextEncoding::teWindows1252;
  if (fMap.isEmpty())
    return true;
  QByteArray bytes;
  bool bestaat = false;
  if (!BytesLezen(StructuurBestand(), bytes, bestaat, fout))
    return false;
  if (!bestaat || bytes.isEmpty())
    return true;
  const rDecodedText d = DecodeText(bytes, tNoBomRule::nbrUtf8ElseWindows1252);
  fCodering = d.encoding;
  for (const QString& regel : Regelsplitsen(d.text)) {
    // Blank lines are not listed, so block positions count only filled lines, and the next save
    // writes the file without the blank ones. A line that is no valid block name is kept.
    const QString r = regel.trimmed();
    if (!r.isEmpty())
      fRegels << r;
  }
  return true;
}

QByteArray TMediaBlokMap::StructuurBytes() const {
  return RegelsAlsBytes(fRegels, fCodering);
}

// On an unbound map this returns false without filling fout, so a caller cannot count on a reason
// being there.
bool TMediaBlokMap::Opslaan(QString* fout) {
  if (fMap.isEmpty())
    return false;
  return MediaBlokBestandSchrijven(StructuurBestand(), StructuurBytes(), fout);
}

QString TMediaBlokMap::BlokPad(const QString& regel) const {
  if (fMap.isEmpty() || !IsMediaBlokNaam(regel))
    return {};
  // A link placed in the folder must not lead a reader or a delete outside it.
  const QString pad = fMap + QLatin1Char('/') + regel;
  // A link whose target lies inside the folder is accepted, and the result is the path of the link
  // itself, not of its target.
  if (QFileInfo(pad).isSymLink() && !IsPathInsideFolder(fMap, QFileInfo(pad).canonicalFilePath()))
    return {};
  return pad;
}

// The suffix comes after the full name, so "ms2.jpg" has "ms2.jpg.txt" and blocks that differ only
// in extension keep separate companions.
QString TMediaBlokMap::MetgezelPad(const QString& regel) const {
  const QString pad = BlokPad(regel);
  return pad.isEmpty() ? pad : pad + QStringLiteral(".txt");
}

// The kind's row in the table chooses the file; EigenschappenSchrijven makes the same choice, so
// both always meet at one place.
TMediaBlokEigenschappen TMediaBlokMap::EigenschappenLezen(const QString& regel) const {
  const rMediaBlokSoort& s = MediaBlokSoort(regel);
  if (s.plek == mepMetgezel)
    return TMediaBlokEigenschappen::Lezen(MetgezelPad(regel));
  if (s.plek == mepBlok)
    return TMediaBlokEigenschappen::Lezen(BlokPad(regel));
  return {};
}

bool TMediaBlokMap::EigenschappenSchrijven(const QString& regel, const TMediaBlokEigenschappen& e, QString* fout) {
  const rMediaBlokSoort& s = MediaBlokSoort(regel);
  // The path is empty for a kind without properties as well as for a line that is no plain name;
  // both end in false with fout untouched.
  const QString pad = s.plek == mepMetgezel ? MetgezelPad(regel) : s.plek == mepBlok ? BlokPad(regel) : QString();
  if (pad.isEmpty())
    return false;
  if (!e.Schrijven(pad, MediaBlokSleutels(s.blokType), fout))
    return false;
  // The properties are already on disk at this point. A false result from here means that the
  // structure file could not be written.
  return Opslaan(fout);
}

QString TMediaBlokMap::VrijeNaam(const QString& extensie) const {
  const QString ext = extensie.toLower();
  QSet<QString> bezet;
  // Folders and hidden entries occupy a name as much as visible files do. Names are compared in
  // lower case because "MS1.JPG" and "ms1.jpg" are one file on Windows.
  if (!fMap.isEmpty())
    for (const QString& f : QDir(fMap).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
      bezet.insert(f.toLower());
  // Numbers are counted per extension: with "MS1.jpg" and "ms2.png" present, a new jpg becomes
  // "ms2.jpg".
  for (int n = 1;; ++n) {
    const QString naam = QStringLiteral("ms%1.%2").arg(n).arg(ext);
    if (!bezet.contains(naam))
      return naam;
  }
}

// The file is made before its line is added, so a failed copy leaves the list as it was. An
// unbound map gives an empty name without a reason.
QString TMediaBlokMap::BlokAanmaken(const QString& extensie, const QString& bron, int naIndex, QString* fout) {
  if (fMap.isEmpty())
    return {};
  if (!ForceFolder(fMap)) {
    if (fout)
      *fout = fMap;
    return {};
  }
  const QString naam = VrijeNaam(extensie);
  const QString doel = fMap + QLatin1Char('/') + naam;
  if (bron.isEmpty()) {
    if (!MediaBlokBestandSchrijven(doel, {}, fout))
      return {};
  } else {
    if (!QFileInfo(bron).isFile() || !FileCopy(bron, doel)) {
      if (fout)
        *fout = bron;
      return {};
    }
  }
  // In a list of three lines, -1 gives place 0, 1 gives place 2, and 9 is limited to 3, the end.
  const int plaats = naIndex < 0 ? 0 : std::min<int>(naIndex + 1, fRegels.size());
  fRegels.insert(plaats, naam);
  // When the list cannot be saved, both the line and the new file are taken back, so memory and
  // folder agree again.
  if (!Opslaan(fout)) {
    fRegels.removeAt(plaats);
    QFile::remove(doel);
    return {};
  }
  return naam;
}

bool TMediaBlokMap::BlokVerwijderen(int index, QString* fout) {
  if (index < 0 || index >= fRegels.size())
    return false;
  const QString regel = fRegels.at(index);
  const QString pad = BlokPad(regel);
  // For a line that is no valid name nothing on disk is touched and only the line goes.
  if (!pad.isEmpty()) {
    // A block file that is already gone is no obstacle, but one that cannot be removed stops the
    // method while the line is still listed.
    if (QFileInfo(pad).isFile() && !QFile::remove(pad)) {
      if (fout)
        *fout = pad;
      return false;
    }
    // The companion is looked for whatever the kind is.
    const QString metgezel = MetgezelPad(regel);
    if (QFileInfo(metgezel).isFile())
      QFile::remove(metgezel);
  }
  fRegels.removeAt(index);
  return Opslaan(fout);
}

bool TMediaBlokMap::Verplaatsen(int index, int richting, QString* fout) {
  // Only the sign of richting counts: -5 moves one place up, and 0 or any positive number one
  // place down. At index 0 a move up gives -1, which the next test refuses.
  const int naar = index + (richting < 0 ? -1 : 1);
  if (index < 0 || index >= fRegels.size() || naar < 0 || naar >= fRegels.size())
    return false;
  fRegels.swapItemsAt(index, naar);
  return Opslaan(fout);
}

bool TMediaBlokMap::Kopieren(const QString& bronMap, const QString& doelMap, QString* fout) {
  // Folders are not made until something is written, so an owner without blocks may have none;
  // that counts as success.
  if (!QFileInfo(bronMap).isDir())
    return true;
  if (!CopyFolderTree(bronMap, doelMap, /*overwrite=*/true)) {
    if (fout)
      *fout = doelMap;
    return false;
  }
  return true;
}

}  // namespace brevanto
