#include "catalogue/U_PsProductInfo.h"

#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_XMLHelpers.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbBatch.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "platform/net/U_HttpClient.h"
#include "shell/services/U_CentralModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace brevanto {
namespace {

const QString kSpecificatie = QStringLiteral("specificationinfolist/specificationinfo/");

bool IsLeeg(const QString& a, const QString& b = {}, const QString& c = {}, const QString& d = {}) {
  return a.isEmpty() && b.isEmpty() && c.isEmpty() && d.isEmpty();
}

QString Woord(const char* woord) {
  return WoordSnelVertalen(QString::fromUtf8(woord));
}

rProductInfo BlokTitel(const QString& titel) {
  rProductInfo r;
  r.Titel1 = titel;
  return r;
}

rProductInfo TweeKolommen(const QString& een, const QString& twee = {}) {
  rProductInfo r;
  r.Regel1 = een;
  r.Regel2 = twee;
  return r;
}

rProductInfo Voetnoot(const QString& tekst) {
  rProductInfo r;
  r.Voetnoot = tekst;
  return r;
}

// Every element of the item's name under its parent, from the first one on
// the path: the service lists its items as siblings.
QList<QDomElement> Items(const QDomElement& onder, const QString& pad) {
  QList<QDomElement> items;
  QDomElement item = XMLNodeVanPad(onder, pad);
  const QString naam = item.tagName();
  for (; !item.isNull(); item = item.nextSiblingElement(naam))
    items.append(item);
  return items;
}

// A block of one two-column line per item: quality marks, diets, preparation.
void LijstBlok(const QDomElement& product, const QString& set, const QString& itemPad, const QString& labelNaam,
               const char* titel, QList<rProductInfo>* rijen) {
  const QList<QDomElement> items = Items(product, kSpecificatie + set + QLatin1Char('/') + itemPad);
  if (items.isEmpty())
    return;
  rijen->append(BlokTitel(Woord(titel)));
  for (const QDomElement& item : items)
    rijen->append(TweeKolommen(XMLPadTekst(item, labelNaam, QStringLiteral("value"))));
}

QString Hoeveelheid(const QDomElement& nutrient, const QString& naam, QChar decimaalTeken) {
  const QString getal = PsGetal(XMLKindTekst(nutrient, naam), decimaalTeken);
  if (getal.isEmpty())
    return {};
  QString voor;
  const QString precisie = XMLKindTekst(nutrient, QStringLiteral("measurementprecisionid")).trimmed();
  if (precisie == QLatin1String("1"))
    voor = QStringLiteral("± ");
  else if (precisie == QLatin1String("3"))
    voor = QStringLiteral("< ");
  return voor + getal + QLatin1Char(' ') +
         XMLPadTekst(nutrient, QStringLiteral("unitofmeasurename"), QStringLiteral("value"));
}

bool HeeftKind(const QDomElement& node, const QString& naam) {
  return !node.firstChildElement(naam).isNull() || !node.firstChildElement(naam.toLower()).isNull();
}

void VoedingswaardeBlok(const QDomElement& product, QChar decimaalTeken, QList<rProductInfo>* rijen) {
  const QDomElement set = XMLNodeVanPad(product, kSpecificatie + QStringLiteral("nutrientset"));
  const QList<QDomElement> infos = Items(set, QStringLiteral("nutrientinfolist/nutrientinfo"));
  if (infos.isEmpty())
    return;
  const QDomElement eerste = infos.first();
  rijen->append(BlokTitel(Woord("Voedingswaarde")));
  rProductInfo deel;
  deel.Titel2 = XMLPadTekst(eerste, QStringLiteral("stateofpreparationname"), QStringLiteral("value"));
  rijen->append(deel);
  rProductInfo kop;
  kop.TabelKop1 = QStringLiteral(" ");
  kop.TabelKop2 = QStringLiteral("Per 100 (") +
                  XMLPadTekst(eerste, QStringLiteral("perhunderduomname"), QStringLiteral("value")) + QLatin1Char(')');
  if (HeeftKind(eerste, QStringLiteral("servingunitvalue")))
    kop.TabelKop3 = QStringLiteral("Per ") +
                    PsGetal(XMLKindTekst(eerste, QStringLiteral("servingunitvalue")), decimaalTeken) +
                    QStringLiteral(" (") +
                    XMLPadTekst(eerste, QStringLiteral("servinguomname"), QStringLiteral("value")) + QLatin1Char(')');
  kop.TabelKop4 = QStringLiteral("RI*/GDA");
  rijen->append(kop);
  for (const QDomElement& info : infos) {
    for (const QDomElement& n : Items(info, QStringLiteral("nutrients/nutrient"))) {
      rProductInfo lijn;
      lijn.TabelLijn1 = XMLPadTekst(n, QStringLiteral("name"), QStringLiteral("value"));
      lijn.TabelLijn2 = Hoeveelheid(n, QStringLiteral("value"), decimaalTeken);
      if (HeeftKind(n, QStringLiteral("valueperserving")))
        lijn.TabelLijn3 = Hoeveelheid(n, QStringLiteral("valueperserving"), decimaalTeken);
      if (HeeftKind(n, QStringLiteral("guidelinedailyamount")))
        lijn.TabelLijn4 =
            PsGetal(XMLKindTekst(n, QStringLiteral("guidelinedailyamount")), decimaalTeken) + QStringLiteral(" %");
      rijen->append(lijn);
    }
  }
  rijen->append(
      Voetnoot(XMLPadTekst(set, QStringLiteral("dailyvalueintakereferencecomment"), QStringLiteral("value"))));
}

void AllergenenBlok(const QDomElement& product, QList<rProductInfo>* rijen) {
  const QDomElement set = XMLNodeVanPad(product, kSpecificatie + QStringLiteral("allergenset"));
  const QList<QDomElement> infos = Items(set, QStringLiteral("allergens/allergeninfo"));
  if (infos.isEmpty())
    return;
  rijen->append(BlokTitel(Woord("Wettelijke allergenen")));
  QStringList lijsten[3];
  for (const QDomElement& info : infos) {
    const int niveau = XMLKindTekst(info, QStringLiteral("levelofcontainmentid")).trimmed().toInt();
    if (niveau >= 1 && niveau <= 3)
      lijsten[niveau - 1].append(XMLPadTekst(info, QStringLiteral("name"), QStringLiteral("value")));
  }
  const char* labels[3] = {"Bevat", "Bevat niet", "Kan sporen bevatten van"};
  for (int i = 0; i < 3; ++i)
    if (!lijsten[i].isEmpty())
      rijen->append(TweeKolommen(Woord(labels[i]), lijsten[i].join(QStringLiteral(", "))));
  rijen->append(
      Voetnoot(XMLPadTekst(set, QStringLiteral("dailyvalueintakereferencecomment"), QStringLiteral("value"))));
}

QString Vul(QString sjabloon, std::initializer_list<std::pair<const char*, QString>> waarden) {
  for (const auto& [naam, waarde] : waarden)
    sjabloon.replace(QString::fromLatin1(naam), waarde.toHtmlEscaped(), Qt::CaseInsensitive);
  return sjabloon;
}

bool OpentTabel(tProductInfoSoort vorige) {
  return vorige == tProductInfoSoort::Geen || vorige == tProductInfoSoort::BlokTitel ||
         vorige == tProductInfoSoort::DeelTitel;
}

}  // namespace

tProductInfoSoort ProductInfoSoort(const rProductInfo& r) {
  if (!r.Titel1.isEmpty())
    return tProductInfoSoort::BlokTitel;
  if (!r.Titel2.isEmpty())
    return tProductInfoSoort::DeelTitel;
  if (!IsLeeg(r.TabelKop1, r.TabelKop2, r.TabelKop3, r.TabelKop4))
    return tProductInfoSoort::TabelKop;
  if (!IsLeeg(r.TabelLijn1, r.TabelLijn2, r.TabelLijn3, r.TabelLijn4))
    return tProductInfoSoort::TabelLijn;
  if (!IsLeeg(r.Regel1, r.Regel2))
    return tProductInfoSoort::TweeKolommen;
  if (!r.Voetnoot.isEmpty())
    return tProductInfoSoort::Voetnoot;
  return tProductInfoSoort::Geen;
}

tPsAntwoord PsAntwoordLezen(const QByteArray& body, QDomDocument* document, QDomElement* product, QString* fout) {
  *product = QDomElement();
  if (body.isEmpty())
    return tPsAntwoord::Leeg;
  const qsizetype begin = body.indexOf('<');
  if (begin < 0) {
    if (fout)
      *fout = QStringLiteral("no XML in the reply");
    return tPsAntwoord::GeenXml;
  }
  const QByteArray xml = body.mid(begin);
  // The service sends plain documents; a document type could only bring
  // entity definitions, which a reply from outside does not get to expand.
  if (xml.contains("<!DOCTYPE") || xml.contains("<!doctype") || xml.contains("<!ENTITY")) {
    if (fout)
      *fout = QStringLiteral("the reply declares a document type");
    return tPsAntwoord::GeenXml;
  }
  *document = QDomDocument();
  QString reden;
  int regel = 0;
  int kolom = 0;
  if (!document->setContent(xml, false, &reden, &regel, &kolom)) {
    if (fout)
      *fout = QStringLiteral("%1 (line %2, column %3)").arg(reden).arg(regel).arg(kolom);
    return tPsAntwoord::GeenXml;
  }
  *product = XMLNodeVanPad(document->documentElement(), QStringLiteral("body/products/product"));
  return product->isNull() ? tPsAntwoord::GeenProduct : tPsAntwoord::Product;
}

QString PsGetal(const QString& tekst, QChar decimaalTeken) {
  const QString schoon = tekst.trimmed();
  if (schoon.isEmpty())
    return {};
  bool ok = false;
  const double waarde = QLocale::c().toDouble(schoon, &ok);
  if (!ok)
    return schoon;  // not a number with "." (say "1,5"): shown as the service sent it
  QString uit = QString::number(waarde, 'f', QLocale::FloatingPointShortest);
  if (uit == QLatin1String("-0"))
    uit = QStringLiteral("0");
  uit.replace(QLatin1Char('.'), decimaalTeken);
  return uit;
}

QList<rProductInfo> PsProductRegels(const QDomElement& product, QChar decimaalTeken) {
  QList<rProductInfo> rijen;
  LijstBlok(product, QStringLiteral("qualitymarkset"), QStringLiteral("qualitymarkinfolist/qualitymarkinfo"),
            QStringLiteral("name"), "Keurmerken", &rijen);
  LijstBlok(product, QStringLiteral("dietset"), QStringLiteral("dietinfolist/dietinfo"), QStringLiteral("name"),
            "Geschiktheden", &rijen);
  const QString ingredienten = XMLPadTekst(
      product, kSpecificatie + QStringLiteral("ingredientset/ingredientdeclarationpreview"), QStringLiteral("value"));
  if (!ingredienten.isEmpty()) {
    rijen.append(BlokTitel(Woord("Ingrediënteninformatie")));
    rijen.append(TweeKolommen(ingredienten));
  }
  VoedingswaardeBlok(product, decimaalTeken, &rijen);
  AllergenenBlok(product, &rijen);
  LijstBlok(product, QStringLiteral("preparationinformationset"),
            QStringLiteral("preparationinformationinfolist/preparationinformationinfo"),
            QStringLiteral("preparationtypename"), "Bereidingswijze", &rijen);
  return rijen;
}

rPsSjablonen PsSjablonenUitInstellingen() {
  rPsSjablonen s;
  s.FullStart = GetEOrders_API_PSinFoodservice_InfoFormat_FullStart();
  s.BlokHeader = GetEOrders_API_PSinFoodservice_InfoFormat_BlokHeader();
  s.BlokPartHeader = GetEOrders_API_PSinFoodservice_InfoFormat_BlokPartHeader();
  s.BlokPartStart = GetEOrders_API_PSinFoodservice_InfoFormat_BlokPartStart();
  s.BlokLinesHeaders = GetEOrders_API_PSinFoodservice_InfoFormat_BlokLinesHeaders();
  s.BlokLinesOdd = GetEOrders_API_PSinFoodservice_InfoFormat_BlokLinesOdd();
  s.BlokLinesEven = GetEOrders_API_PSinFoodservice_InfoFormat_BlokLinesEven();
  s.BlokLinesDoubleCol = GetEOrders_API_PSinFoodservice_InfoFormat_BlokLinesDoubleCol();
  s.BlokLinesSingleCol = GetEOrders_API_PSinFoodservice_InfoFormat_BlokLinesSingleCol();
  s.BlokPartEnd = GetEOrders_API_PSinFoodservice_InfoFormat_BlokPartEnd();
  s.FullEnd = GetEOrders_API_PSinFoodservice_InfoFormat_FullEnd();
  return s;
}

QStringList PsProductStukken(const QList<rProductInfo>& rijen, const rPsSjablonen& s) {
  QStringList stukken;
  tProductInfoSoort vorige = tProductInfoSoort::Geen;
  bool oneven = true;
  for (const rProductInfo& r : rijen) {
    const tProductInfoSoort soort = ProductInfoSoort(r);
    switch (soort) {
      case tProductInfoSoort::Geen:
        continue;  // adds nothing and leaves the previous kind
      case tProductInfoSoort::BlokTitel:
        if (!OpentTabel(vorige))
          stukken.append(s.BlokPartEnd);
        stukken.append(Vul(s.BlokHeader, {{"<BR_PSFS_HEADER_TEXT/>", r.Titel1}}));
        break;
      case tProductInfoSoort::DeelTitel:
        stukken.append(Vul(s.BlokPartHeader, {{"<BR_PSFS_PART_HEADER_TEXT/>", r.Titel2}}));
        break;
      case tProductInfoSoort::TabelKop:
        stukken.append(s.BlokPartStart);
        stukken.append(Vul(s.BlokLinesHeaders, {{"<BR_PSFS_LINES_HEADER_1/>", r.TabelKop1},
                                                {"<BR_PSFS_LINES_HEADER_2/>", r.TabelKop2},
                                                {"<BR_PSFS_LINES_HEADER_3/>", r.TabelKop3},
                                                {"<BR_PSFS_LINES_HEADER_4/>", r.TabelKop4}}));
        break;
      case tProductInfoSoort::TabelLijn:
        stukken.append(Vul(oneven ? s.BlokLinesOdd : s.BlokLinesEven, {{"<BR_PSFS_LINES_1/>", r.TabelLijn1},
                                                                       {"<BR_PSFS_LINES_2/>", r.TabelLijn2},
                                                                       {"<BR_PSFS_LINES_3/>", r.TabelLijn3},
                                                                       {"<BR_PSFS_LINES_4/>", r.TabelLijn4}}));
        oneven = !oneven;
        break;
      case tProductInfoSoort::TweeKolommen:
        if (OpentTabel(vorige))
          stukken.append(s.BlokPartStart);
        stukken.append(Vul(s.BlokLinesDoubleCol, {{"<BR_PSFS_LINES_1/>", r.Regel1}, {"<BR_PSFS_LINES_2/>", r.Regel2}}));
        break;
      case tProductInfoSoort::Voetnoot:
        if (OpentTabel(vorige))
          stukken.append(s.BlokPartStart);
        stukken.append(Vul(s.BlokLinesSingleCol, {{"<BR_PSFS_LINES_1/>", r.Voetnoot}}));
        break;
    }
    vorige = soort;
  }
  if (!OpentTabel(vorige))
    stukken.append(s.BlokPartEnd);
  stukken.append(s.FullEnd);
  stukken.prepend(s.FullStart);
  return stukken;
}

QString PsProductTekst(const QStringList& stukken) {
  QString tekst;
  for (const QString& stuk : stukken)
    tekst += stuk + QStringLiteral("\r\n");
  return tekst;
}

QList<rPsArtikel> PsProductSelectie(TDbConnection& db, const QDate& vandaag) {
  const QString barcode = db.Quote(QStringLiteral("Barcode"));
  const QString update = db.Quote(QStringLiteral("lastupdateextprodinfo"));
  const QString vraag = db.Quote(QStringLiteral("lastextprodinfocheck"));
  const QString sql =
      QStringLiteral(
          "SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %2 IS NOT NULL AND LENGTH(%2) IN (7, 8, 12, 13) "
          "AND SUBSTR(%2, 1, 1) <> '2' AND (%6 IS NULL OR %7 <> ?) "
          "ORDER BY CASE WHEN %3 IS NULL THEN 0 ELSE 1 END, %3, %1")
          .arg(db.Quote(QStringLiteral("Nummer")), barcode, update, db.Quote(QStringLiteral("Artikels")),
               db.Quote(QStringLiteral("OpnemenInWebShop")), vraag, db.DateOf(vraag));
  const TDbResult r = db.Execute(sql, {TDbValue(true), TDbValue(vandaag)});
  QList<rPsArtikel> artikelen;
  artikelen.reserve(qsizetype(r.rows.size()));
  for (const TDbRow& rij : r.rows) {
    rPsArtikel a;
    a.nummer = int(rij[0].ToInt64());
    a.barcode = rij[1].ToText();
    if (!rij[2].IsNull())
      a.laatsteUpdate = rij[2].ToDateTime();
    artikelen.append(a);
  }
  return artikelen;
}

QString PsLaatstGewijzigdNa(const QDateTime& moment) {
  const QDateTime lokaal = moment.isValid() ? QDateTime(moment.date(), moment.time(), Qt::LocalTime)
                                            : QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
  QString tekst = lokaal.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  const int offset = lokaal.offsetFromUtc();
  if (offset == 0)
    return tekst + QLatin1Char('Z');
  const int minuten = qAbs(offset) / 60;
  tekst += QLatin1Char(offset < 0 ? '-' : '+');
  tekst +=
      QStringLiteral("%1:%2").arg(minuten / 60, 2, 10, QLatin1Char('0')).arg(minuten % 60, 2, 10, QLatin1Char('0'));
  return tekst;
}

namespace {
// A form value as the parameter encoding gives it, but with "+" escaped too:
// in a posted form a bare "+" is read as a space, which would turn the
// offset "+01:00" into " 01:00".
QString FormWaarde(const QString& tekst) {
  return UrlParamsEncode(tekst).replace(QLatin1Char('+'), QStringLiteral("%2B"));
}
}  // namespace

QByteArray PsZoekFormulier(const rPsArtikel& artikel, bool incrementeel) {
  QString form =
      QStringLiteral("FilterOnEan=") + FormWaarde(artikel.barcode) + QStringLiteral("&ShowPublicProductSet=true");
  if (incrementeel)
    form += QStringLiteral("&LastModifiedAfter=") + FormWaarde(PsLaatstGewijzigdNa(artikel.laatsteUpdate));
  return form.toUtf8();
}

rPsInstellingen PsInstellingenLezen() {
  rPsInstellingen i;
  const QString host = GetEOrders_API_PSinFoodservice_Host().trimmed();
  if (!host.isEmpty())
    i.adres = (GetEOrders_API_PSinFoodservice_ComOverSSL() ? QStringLiteral("https://") : QStringLiteral("http://")) +
              host + QStringLiteral("/v6/prod/api/Product/Search");
  i.gebruiker = GetEOrders_API_PSinFoodservice_Username();
  i.wachtwoord = GetEOrders_API_PSinFoodservice_Password();
  i.afbeeldingen = GetEOrders_API_PSinFoodservice_PictImport();
  i.incrementeel = GetEOrders_API_PSinFoodservice_IntImport();
  i.sjablonen = PsSjablonenUitInstellingen();
  i.decimaalTeken = UserFormatSettings().DecimalSeparator;
  i.dimMini = GetArticles_AddingPicture_DimMini();
  i.dimSmall = GetArticles_AddingPicture_DimSmall();
  i.dimBig = GetArticles_AddingPicture_DimBig();
  i.dimZoom = GetArticles_AddingPicture_DimZoom();
  return i;
}

namespace {

// The run's writes of several articles, in one transaction: a commit per
// article made the engine's sync the run's main cost. Files of an earlier
// picture that a new one of another type replaces go only once the batch
// that names the new one has committed, so the columns never name a removed
// file.
// The pictures of a batch are written without a sync each and synced
// together before the batch commits: a sync per picture cost more than its
// download.
struct rPsPartij {
  QStringList weg;     // files to remove after the commit
  QStringList mappen;  // folders that got new pictures
};
rPsPartij* gPartij = nullptr;

// A lightbox row of the article: its place and the two files.
struct rPsLightboxRij {
  int nummer = 0;
  QString klein;
  QString groot;
};

// What asking for one article brings to write, gathered first and written in
// one go at the end.
struct rPsSchrijfwerk {
  int nummer = 0;
  bool metTekst = false;  // false: only the mark that it was asked today
  QString tekst;
  QList<QPair<QString, QString>> fotos;  // picture column, file name
  bool metLightbox = false;
  QList<rPsLightboxRij> lightbox;
  QStringList nieuw;  // pictures written for it (they go when the article is gone)
  QStringList weg;    // older pictures they replace, removed once the writes commit
};

const QString kPsPunt = QStringLiteral("ps_artikel");

// Writes what an article brought, in one batch: one round trip on
// PostgreSQL, however many rows.
//
// These are the writes the article table's post would make, with the mark
// its record event gives: a new text or picture marks the article for the
// next publication (changed now; status 3 unless it is new or marked
// already). The date it was asked on alone changes nothing the shop shows
// and marks nothing. The lightbox table has no events.
//
// A savepoint guards the article where one failing statement would leave
// its others standing (more than one) or spoil the whole transaction
// (PostgreSQL): only this article's writes are taken back. Another
// workstation editing the article holds its row: that fails at once
// (dbeLocked) instead of waiting for the edit to end.
//
// False when the article is gone.
bool Schrijven(TDbConnection& db, const rPsSchrijfwerk& w) {
  const TDbValue vandaag(QDateTime(QDate::currentDate(), QTime(0, 0)));
  QStringList kolommen;
  QList<TDbValue> waarden;
  if (w.metTekst) {
    kolommen << QStringLiteral("externproductinfo = ?") << QStringLiteral("lastupdateextprodinfo = ?");
    waarden << TDbValue(w.tekst) << vandaag;
  }
  kolommen << QStringLiteral("lastextprodinfocheck = ?");
  waarden << vandaag;
  for (const auto& [kolom, bestand] : w.fotos) {
    kolommen << kolom + QStringLiteral(" = ?");
    waarden << TDbValue(bestand);
  }
  if (w.metTekst || !w.fotos.isEmpty()) {
    kolommen << QStringLiteral("editedon = ?")
             << QStringLiteral(
                    "PublicatieStatus = CASE WHEN PublicatieStatus IN (1, 3) THEN PublicatieStatus ELSE 3 END");
    waarden << TDbValue(QDateTime::currentDateTime());
  }
  waarden << TDbValue(w.nummer);

  TDbBatch b(db);
  const bool punt = db.Engine() == dePostgreSQL || !w.lightbox.isEmpty();
  if (punt)
    b.Savepoint(kPsPunt);
  if (const QString slot = db.LockRowsNowaitClause(); !slot.isEmpty())
    b.Add(QStringLiteral("SELECT Nummer FROM Artikels WHERE Nummer = ?") + slot, {TDbValue(w.nummer)});
  const int artikel =
      b.Add(QStringLiteral("UPDATE Artikels SET ") + kolommen.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE Nummer = ?"),
            waarden);
  for (const rPsLightboxRij& r : w.lightbox) {
    b.Add(QStringLiteral("UPDATE Artikellightbox SET Klein = ?, Groot = ? WHERE Artikelnr = ? AND Nummer = ?"),
          {TDbValue(r.klein), TDbValue(r.groot), TDbValue(w.nummer), TDbValue(r.nummer)});
    // A row the article does not have yet, as long as the article is there.
    b.Add(QStringLiteral("INSERT INTO Artikellightbox (Artikelnr, Nummer, Klein, Groot) "
                         "SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), ?, ? "
                         "WHERE EXISTS (SELECT 1 FROM Artikels WHERE Nummer = ?) "
                         "AND NOT EXISTS (SELECT 1 FROM Artikellightbox WHERE Artikelnr = ? AND Nummer = ?)"),
          {TDbValue(w.nummer), TDbValue(r.nummer), TDbValue(r.klein), TDbValue(r.groot), TDbValue(w.nummer),
           TDbValue(w.nummer), TDbValue(r.nummer)});
  }
  if (punt)
    b.ReleaseSavepoint(kPsPunt);
  try {
    b.Run();
  } catch (...) {
    if (punt && b.FailedAt() > 0) {
      db.RollbackToSavepoint(kPsPunt);
      db.ReleaseSavepoint(kPsPunt);
    }
    throw;
  }
  return b.Result(artikel).rowsAffected > 0;
}

// Writes the article's work and hands its files on: the replaced pictures
// go after the commit (at once outside a run), the new ones of an article
// that is gone go as well. In the run the batch's transaction holds it;
// alone it gets one of its own. False when the article is gone.
bool Vastleggen(const rPsSchrijfwerk& w) {
  TDbConnection& db = DataMod_Ord->EDBDatabase.Connection();
  bool er = false;
  if (gPartij) {
    er = Schrijven(db, w);
  } else {
    TDbTransaction transactie(db);
    er = Schrijven(db, w);
    transactie.Commit();
  }
  const QStringList weg = er ? w.weg : w.nieuw;
  if (gPartij)
    gPartij->weg << weg;
  else
    for (const QString& bestand : weg)
      QFile::remove(bestand);
  return er;
}

// Only web addresses are fetched: an address from the reply must not read a
// local file or reach another protocol. The query is cut off, the scheme kept.
QString AfbeeldingAdres(const QString& url) {
  QString adres = url.trimmed();
  const qsizetype vraag = adres.indexOf(QLatin1Char('?'));
  if (vraag >= 0)
    adres.truncate(vraag);
  const QString schema = QUrl(adres).scheme().toLower();
  if (schema != QLatin1String("http") && schema != QLatin1String("https"))
    return {};
  return adres;
}

// Downloads one picture to naam (without extension) in the folder: the file
// name written, empty when nothing usable came (too short, not JPEG, GIF, PNG
// or BMP, or the service could not be reached).
struct rDownload {
  QString adres;
  QString map;
  QString naam;
  net::THttpPending onderweg;
};

QString Downloaden(rDownload& d) {
  QString extensie;
  QString bestand;
  try {
    bestand = CentralModule->SaveHTTPImageFileFinish(d.onderweg, d.adres, d.map + QLatin1Char('/') + d.naam +
                                                     QStringLiteral(".jpg"),
                                                     extensie, true, true, true, true, false, gPartij != nullptr);
    if (gPartij && !gPartij->mappen.contains(d.map))
      gPartij->mappen << d.map;
  } catch (const std::exception& e) {
    WriteLogLine(1, QStringLiteral("Product information: picture %1 not saved: %2")
                        .arg(net::UrlVoorMelding(d.adres), QString::fromUtf8(e.what())));
    return {};
  }
  QCoreApplication::processEvents();
  if (bestand.isEmpty())
    return {};
  if (extensie.isEmpty()) {
    QFile::remove(d.map + QLatin1Char('/') + bestand);  // saved as it came: no picture
    return {};
  }
  return bestand;
}

// An article's pictures are asked for together, a few at a time: the
// service serves several at once, while one after the other the run would
// wait for every answer in turn. Each is written as it comes, in the order
// asked; the file names written, empty where nothing usable came.
QStringList AllesDownloaden(std::vector<rDownload>& downloads) {
  constexpr size_t kTegelijk = 8;
  QStringList bestanden;
  for (size_t i = 0; i < downloads.size() && i < kTegelijk; ++i)
    downloads[i].onderweg = CentralModule->SaveHTTPImageFileStart(downloads[i].adres);
  for (size_t i = 0; i < downloads.size(); ++i) {
    bestanden << Downloaden(downloads[i]);
    if (i + kTegelijk < downloads.size())
      downloads[i + kTegelijk].onderweg = CentralModule->SaveHTTPImageFileStart(downloads[i + kTegelijk].adres);
  }
  return bestanden;
}

// Downloads the main picture in its four sizes and the further pictures
// into the work's columns and lightbox rows.
void AfbeeldingenHalen(const rPsInstellingen& in, const QDomElement& product, rPsSchrijfwerk& w) {
  const QString nr = QString::number(w.nummer);
  const QString hoofd = AfbeeldingAdres(XMLPadTekst(product, QStringLiteral("summary"), QStringLiteral("packshot")));
  struct rMaat {
    int dim;
    QString map;
    const char* kolom;
  };
  QList<rMaat> maten;
  if (!hoofd.isEmpty())
    maten = {
        {in.dimMini, GeefMapPicturesArticlesMini(), "Fotomini"},
        {in.dimSmall, GeefMapPicturesArticlesSmall(), "FotoKlein"},
        {in.dimBig, GeefMapPicturesArticlesBig(), "FotoGroot"},
        {in.dimZoom, GeefMapPicturesArticlesZoom(), "Fotozoom"},
    };
  const QString klein = GeefMapPicturesArticlesLightboxSmall();
  const QString groot = GeefMapPicturesArticlesLightboxBig();
  const QList<QDomElement> beelden =
      Items(product, QStringLiteral("commercialinfolist/commercialinfo/imagelist/imageinfo"));

  // Every picture of the article first on its way, then written in turn.
  std::vector<rDownload> downloads;
  for (const rMaat& m : std::as_const(maten)) {
    QDir().mkpath(m.map);
    const QString d = QString::number(m.dim);
    downloads.push_back(rDownload
        {hoofd + QStringLiteral("?w=") + d + QStringLiteral("&h=") + d, m.map, nr + QStringLiteral("-xyz"), {}});
  }
  QDir().mkpath(klein);
  QDir().mkpath(groot);
  QList<QString> adressen;
  for (qsizetype p = 1; p <= beelden.size(); ++p) {
    adressen << AfbeeldingAdres(XMLKindTekst(beelden[p - 1], QStringLiteral("url")));
    const QString naam = nr + QLatin1Char('_') + QString::number(p);
    if (!adressen.last().isEmpty()) {
      downloads.push_back(rDownload{adressen.last() + QStringLiteral("?w=60&h=60"), klein, naam, {}});
      downloads.push_back(rDownload{adressen.last() + QStringLiteral("?w=1000&h=1000"), groot, naam, {}});
    }
  }
  const QStringList bestanden = AllesDownloaden(downloads);
  qsizetype volgende = 0;

  for (const rMaat& m : std::as_const(maten)) {
    const QString tijdelijk = bestanden[volgende++];
    if (tijdelijk.isEmpty())
      continue;
    const QString extensie = QFileInfo(tijdelijk).suffix();
    const QString definitief = nr + QLatin1Char('.') + extensie;
    // The new picture takes its final name first, in one step over an
    // older one of its type; only then do the other types of that number
    // go, so a failed move leaves the old one named.
    if (::rename(QFile::encodeName(m.map + QLatin1Char('/') + tijdelijk).constData(),
                 QFile::encodeName(m.map + QLatin1Char('/') + definitief).constData()) != 0) {
      QFile::remove(m.map + QLatin1Char('/') + tijdelijk);
      continue;
    }
    w.nieuw << m.map + QLatin1Char('/') + definitief;
    for (const char* ander : {"jpg", "gif", "png", "bmp"})
      if (QLatin1String(ander) != extensie)
        w.weg << m.map + QLatin1Char('/') + nr + QLatin1Char('.') + QLatin1String(ander);
    w.fotos << qMakePair(QString::fromLatin1(m.kolom), definitief);
  }

  for (qsizetype p = 1; p <= beelden.size(); ++p) {
    rPsLightboxRij rij;
    rij.nummer = int(p);
    if (!adressen[p - 1].isEmpty()) {
      rij.klein = bestanden[volgende++];
      rij.groot = bestanden[volgende++];
    }
    if (!rij.klein.isEmpty())
      w.nieuw << klein + QLatin1Char('/') + rij.klein;
    if (!rij.groot.isEmpty())
      w.nieuw << groot + QLatin1Char('/') + rij.groot;
    w.lightbox << rij;
  }
  w.metLightbox = true;
}

}  // namespace

void ImportPsProductPictures(const rPsInstellingen& in, int nummer, const QDomElement& product) {
  rPsSchrijfwerk w;
  w.nummer = nummer;
  AfbeeldingenHalen(in, product, w);
  Vastleggen(w);
}

bool StorePsProductInfo(int nummer, const QString& tekst) {
  rPsSchrijfwerk w;
  w.nummer = nummer;
  w.metTekst = !tekst.isNull();
  w.tekst = tekst;
  return Vastleggen(w);
}

namespace {

net::rHttpRequest ZoekVerzoek(const rPsInstellingen& in, const rPsArtikel& artikel) {
  net::rHttpRequest verzoek;
  verzoek.method = "POST";
  verzoek.url = in.adres;
  verzoek.contentType = "application/x-www-form-urlencoded";
  verzoek.body = PsZoekFormulier(artikel, in.incrementeel);
  verzoek.headers << "Authorization: Basic " + (in.gebruiker + QLatin1Char(':') + in.wachtwoord).toUtf8().toBase64();
  // Waits without fixed pauses, keeping the window (and its close box) alive.
  verzoek.processEvents = true;
  return verzoek;
}

// What the service answered for the article: the text, the pictures and the
// marks written; what is not worth keeping skipped.
tPsUitkomst Verwerken(const rPsInstellingen& in, const rPsArtikel& artikel, const net::rHttpResponse& antwoord,
                      int* status) {
  if (status)
    *status = antwoord.status;
  if (!antwoord.Received())
    throw std::runtime_error(
        QStringLiteral("%1: %2").arg(net::UrlVoorMelding(in.adres), antwoord.errorText).toStdString());
  if (antwoord.status == 401 || antwoord.status == 403)
    return tPsUitkomst::Geweigerd;
  if (antwoord.status != 200) {
    WriteLogLine(1, QStringLiteral("Product information of article %1: status %2, asked again later")
                        .arg(artikel.nummer)
                        .arg(antwoord.status));
    return tPsUitkomst::Overgeslagen;
  }
  QDomDocument document;
  QDomElement product;
  QString fout;
  rPsSchrijfwerk w;
  w.nummer = artikel.nummer;
  switch (PsAntwoordLezen(antwoord.body, &document, &product, &fout)) {
    case tPsAntwoord::Leeg:
      return tPsUitkomst::Overgeslagen;
    case tPsAntwoord::GeenXml:
      WriteLogLine(1, QStringLiteral("Product information of article %1: the reply is no XML (%2), asked again later")
                          .arg(artikel.nummer)
                          .arg(fout));
      return tPsUitkomst::Overgeslagen;
    case tPsAntwoord::GeenProduct:
      break;
    case tPsAntwoord::Product:
      w.metTekst = true;
      w.tekst = PsProductTekst(PsProductStukken(PsProductRegels(product, in.decimaalTeken), in.sjablonen));
      break;
  }
  // An article this workstation has open in edit keeps what is typed there:
  // it is asked again on the next run.
  if (DataMod_Ord->EDBDatabase.Connection().RowInEdit(QStringLiteral("Artikels"), QStringLiteral("Nummer"),
                                                       TDbValue(artikel.nummer))) {
    WriteLogLine(1, QStringLiteral("Product information of article %1: the article is being edited, asked again later")
                        .arg(artikel.nummer));
    return tPsUitkomst::Overgeslagen;
  }
  if (w.metTekst && in.afbeeldingen)
    AfbeeldingenHalen(in, product, w);
  try {
    if (!Vastleggen(w))
      return tPsUitkomst::Overgeslagen;
  } catch (const EDatabaseError& e) {
    if (e.ErrorCode() != dbeLocked)
      throw;
    // Another workstation edits the article: taken back, asked again later.
    WriteLogLine(1, QStringLiteral("Product information of article %1: the article is being edited elsewhere (%2), "
                                   "asked again later")
                        .arg(artikel.nummer)
                        .arg(e.Message()));
    return tPsUitkomst::Overgeslagen;
  }
  return w.metTekst ? tPsUitkomst::Opgeslagen : tPsUitkomst::Gemarkeerd;
}

}  // namespace

tPsUitkomst SearchPsProduct(const rPsInstellingen& in, const rPsArtikel& artikel, int* status) {
  return Verwerken(in, artikel, CentralModule->HttpClient().Perform(ZoekVerzoek(in, artikel)), status);
}

namespace {

// The run's batches: at most kPsPartij articles or kPsPartijMs of work in one
// transaction, so that a crash loses little and the write lock is held
// briefly. Each article's writes are taken back alone when one of them
// fails; the articles done before it are committed and the failure goes on
// to the caller.
constexpr int kPsPartij = 100;
constexpr qint64 kPsPartijMs = 2000;

// One sync per file system the folders lie on.
void Synchroniseren(const QStringList& mappen) {
  QList<dev_t> gedaan;
  for (const QString& map : mappen) {
    const int fd = ::open(QFile::encodeName(map).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && !gedaan.contains(info.st_dev)) {
      gedaan << info.st_dev;
      ::syncfs(fd);
    }
    ::close(fd);
  }
}

// The run writes by key past the data module's tables: those that show what
// it wrote read their rows again, each on the row it stood on.
void TabellenVerversen() {
  for (TMBTable* t : {DataMod_Ord->ArtikelBestandNG_Table, DataMod_Ord->Artikels_Table})
    if (t && t->Active()) {
      try {
        const TDbValue huidig = t->IsEmpty() ? TDbValue() : t->FieldByName(QStringLiteral("Nummer")).Value();
        t->Refresh();
        if (!huidig.IsNull())
          t->Locate(QStringLiteral("Nummer"), {huidig});
      } catch (const std::exception&) {
        // The table shows what it held; the next move reads it again.
      }
    }
  if (TMBTable* lb = DataMod_Ord->ArtikellightboxNG_Table; lb && lb->Active()) {
    try {
      lb->Refresh();
    } catch (const std::exception&) {
    }
  }
}

class TPsPartijen {
 public:
  explicit TPsPartijen(TDbConnection& db) : db_(db) {}
  ~TPsPartijen() {
    try {
      Afsluiten();
    } catch (...) {
    }
  }

  tPsUitkomst Artikel(const std::function<tPsUitkomst()>& werk) {
    if (!transactie_) {
      transactie_.emplace(db_);
      gPartij = &partij_;
      klok_.start();
      aantal_ = 0;
    }
    tPsUitkomst uitkomst;
    try {
      uitkomst = werk();
    } catch (...) {
      Afsluiten();
      throw;
    }
    if (++aantal_ >= kPsPartij || klok_.elapsed() >= kPsPartijMs)
      Afsluiten();
    return uitkomst;
  }

  // Commits what the batch holds once its pictures are on disk; then the
  // replaced pictures go.
  void Afsluiten() {
    if (!transactie_)
      return;
    gPartij = nullptr;
    const QStringList weg = std::exchange(partij_.weg, {});
    Synchroniseren(std::exchange(partij_.mappen, {}));
    try {
      transactie_->Commit();
    } catch (...) {
      transactie_.reset();  // rolls back
      throw;
    }
    transactie_.reset();
    for (const QString& bestand : weg)
      QFile::remove(bestand);
  }

 private:
  TDbConnection& db_;
  std::optional<TDbTransaction> transactie_;
  rPsPartij partij_;
  QElapsedTimer klok_;
  int aantal_ = 0;
};

}  // namespace

void InventoryPsProducts() {
  if (!GetEOrders_API_PSinFoodservice())
    return;
  // While messages are silenced an automatic task runs it and nobody watches:
  // no progress window is made, and what the run came to goes to the log the
  // messages go to.
  const bool onbewaakt = MessagesSilent;
  // The general log as well, unless the task's own log takes the messages.
  const quint8 eigenLog = onbewaakt ? 0 : 1;
  const rPsInstellingen in = PsInstellingenLezen();
  if (in.adres.isEmpty()) {
    ShowMessageDialog(QString(), 32270, QString(), QString(), kMsgWaarschuwing, -1, QString(), false, 0, -1, -1, -1, -1,
                      nullptr, eigenLog);
    return;
  }
  BeginBusyCursor();
  qsizetype gevraagd = 0;
  qsizetype bijgewerkt = 0;
  try {
    std::optional<TVordering> vordering;
    if (!onbewaakt)
      vordering.emplace(30937, QString(), QString(), true);
    DataMod_Ord->BestandenRefreshen();
    VorderingOnmeetbaar();
    VorderingTekst2(WoordSnelVertalen(QStringLiteral("Artikelen inventariseren")));
    const QList<rPsArtikel> artikelen = PsProductSelectie(DataMod_Ord->EDBDatabase.Connection(), QDate::currentDate());
    VorderingMeetbaar();
    const qsizetype n = artikelen.size();
    TPsPartijen partijen(DataMod_Ord->EDBDatabase.Connection());
    net::THttpClient& client = CentralModule->HttpClient();
    // The next articles are asked for ahead, a few at a time, so that the
    // service answers them while this one is read and written; only after
    // an answer that lets the run go on (a refused account or a lost
    // connection ends it).
    constexpr qsizetype kVooruit = 4;
    std::deque<net::THttpPending> vooruit;
    for (qsizetype i = 0; i < n; ++i) {
      VorderingZetten(int(std::ceil(99.0 * double(i) / double(n))), QString());
      if (VorderingGesloten())
        break;  // between articles: those done keep what they got
      net::rHttpResponse antwoord;
      if (vooruit.empty()) {
        antwoord = client.Perform(ZoekVerzoek(in, artikelen[i]));
      } else {
        antwoord = client.Finish(vooruit.front());
        vooruit.pop_front();
      }
      if (antwoord.Received() && antwoord.status != 401 && antwoord.status != 403)
        for (qsizetype k = i + 1 + qsizetype(vooruit.size()); k < n && qsizetype(vooruit.size()) < kVooruit; ++k)
          vooruit.push_back(client.Start(ZoekVerzoek(in, artikelen[k])));
      int status = 0;
      const tPsUitkomst uitkomst = partijen.Artikel([&] { return Verwerken(in, artikelen[i], antwoord, &status); });
      if (uitkomst == tPsUitkomst::Geweigerd) {
        partijen.Afsluiten();
        vordering.reset();
        ShowMessageDialog(QString(), 32271, QString::number(status), QString(), kMsgWaarschuwing, -1, QString(), false,
                          0, -1, -1, -1, -1, nullptr, eigenLog);
        break;
      }
      ++gevraagd;
      if (uitkomst == tPsUitkomst::Opgeslagen)
        ++bijgewerkt;
    }
    partijen.Afsluiten();
  } catch (...) {
    TabellenVerversen();
    EndBusyCursor();
    throw;
  }
  TabellenVerversen();
  EndBusyCursor();
  if (onbewaakt)
    WriteLogLine(MessagesLogNumber != 0 ? MessagesLogNumber : 1,
                 GeefBericht(QStringLiteral("32580"), QString::number(gevraagd), QString::number(bijgewerkt)));
}

}  // namespace brevanto
