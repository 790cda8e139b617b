/*
 * Turns articles into label rows for printing, with columns of Artikels itself as the queue: an
 * article waits while its AantalLabels is above zero, and labelssorting sets its place. The queue
 * is filled from the lines of a sale or purchase, which first empties what was there. Building
 * then reads the queue, appends one dataset row for each label and clears the counts of the
 * articles it built. Descriptions from media blocks come from files on disk, all other label data
 * from the database.
 */
#include "relations/U_ArtikelLabels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Mappen.h"
#include "platform/db/U_DbConnection.h"
#include "platform/rtf/U_RtfConversie.h"
#include "relations/U_DataMod_Print.h"

namespace brevanto {

namespace {

// Media blocks of articles are kept under the kind that is neither pages,
// groups nor the welcome text.
constexpr int kMediablokArtikelen = 0;
// Free fields 1 up to this number are read, and each fills the ArtVariable field with its own
// number, so the dataset needs a field for every number in use.
constexpr int kVrijeVelden = 20;
// Printed counts are cleared a chunk of bound numbers at a time.
constexpr int kBlok = 500;

// Shared by the queue query and the queries for criteria and free fields, so that they cover the
// same articles. A count of 0.5 is queued too and gives one label.
const QString kWachtrij = QStringLiteral("AantalLabels IS NOT NULL AND AantalLabels > 0");

// A quantity rounded up to a whole number (2.3 -> 3, -1.5 -> -1).
qint64 NaarBovenAfgerond(std::int64_t tienduizendsten) {
  // Division drops the fraction towards zero, so only a positive remainder needs one more. 2.3
  // arrives as 23000: 2 with 3000 left, so 3. -1.5 arrives as -15000: -1 with -5000 left, so it
  // stays -1.
  qint64 heel = tienduizendsten / Currency::kScale;
  if (tienduizendsten % Currency::kScale > 0)
    ++heel;
  return heel;
}

QString Tekst(const TDbValue& v) {
  return v.IsNull() ? QString() : v.ToText();
}

}  // namespace

// Rows with all three columns already null are left out, so they are neither rewritten nor counted
// in the result.
qint64 ArtikelLabelsWachtrijLegen(TDbConnection& db) {
  return db
      .Execute(QStringLiteral("UPDATE Artikels SET AantalLabels = NULL, Label = NULL, labelssorting = NULL "
                              "WHERE AantalLabels IS NOT NULL OR Label IS NOT NULL OR labelssorting IS NOT NULL"))
      .rowsAffected;
}

// Replaces the queue with the articles of one sale or purchase. The result counts the lines read,
// text lines included, so it can be higher than the number of articles queued.
int ArtikelLabelsVanHandeling(TDbConnection& db, tLabelBron bron, int handeling, bool maarEenStuk) {
  const bool verkoop = bron == tLabelBron::Verkoop;
  const QString regels =
      verkoop ? QStringLiteral(
                    "SELECT Artikelnr, Aantal, Verkoopregelcode FROM Verkoop WHERE Verkoophandelingnr = ? "
                    "ORDER BY Artikelindexering, Verkoopregelcode, Nummer")
              : QStringLiteral(
                    "SELECT Artikelnr, AantalIngekocht, Inkoopregelcode FROM Inkoop WHERE "
                    "Inkoophandelingnr = ? ORDER BY Artikelindexering, Inkoopregelcode, Nummer");
  const QString bijwerken =
      QStringLiteral("UPDATE Artikels SET AantalLabels = ?, Label = NULL, labelssorting = ? WHERE Nummer = ?");
  int gelezen = 0;
  TDbTransaction transactie(db);
  // Emptied within the transaction, so that the old queue's removal and the new counts are
  // committed together.
  ArtikelLabelsWachtrijLegen(db);
  for (const auto& r : db.Execute(regels, {handeling}).rows) {
    ++gelezen;
    if (r[0].IsNull())
      continue;  // a text line
    // A null quantity becomes 0 and -1.5 becomes -1; neither is above zero, so such a line queues
    // nothing. With maarEenStuk the quantity is ignored and even those lines give one label.
    const qint64 aantal = maarEenStuk ? 1 : (r[1].IsNull() ? 0 : NaarBovenAfgerond(r[1].ToDecimalRaw()));
    // The count is set, not added: an article on lines of 2 and 3 ends with 3. The line code goes
    // into labelssorting, so that the labels come out in the order of the lines.
    db.Execute(bijwerken, {TDbValue(static_cast<std::int64_t>(aantal)), r[2], r[0]});
  }
  transactie.Commit();
  return gelezen;
}

// Walks the block's list and converts the first "rvf" file that exists; the result is empty when
// the folder, the list or such a file is missing.
QString ArtikelMediablokRtf(int artikelnummer, const QString& blok) {
  const QString map = GeefMediablokMap(kMediablokArtikelen, QString::number(artikelnummer), blok, QString(), false);
  if (map.isEmpty())
    return {};
  QFile lijst(QDir(map).filePath(QStringLiteral("mediastructure.txt")));
  if (!lijst.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  const QStringList namen = QString::fromUtf8(lijst.readAll()).split(u'\n');
  for (QString naam : namen) {
    naam = naam.trimmed();
    // Only a plain name inside the block's folder: the list is a file on
    // disk that anyone with the folder can edit.
    if (naam.isEmpty() || naam.contains(u'/') || naam.contains(u'\\') || naam == QStringLiteral("..") ||
        naam.startsWith(u'.'))
      continue;
    if (QFileInfo(naam).suffix().toLower() != QStringLiteral("rvf"))
      continue;
    const QString pad = QDir(map).filePath(naam);
    // A listed name without a file is passed over and the search goes on with the next one.
    if (QFileInfo(pad).isFile())
      return RichTextBestandNaarRtf(pad);
  }
  return {};
}

// Reads tariffs, criteria and free fields into hashes first, so that the loop needs just one
// article query for each queued row. Labels are added to what the dataset already holds, as it is
// not emptied here.
rArtikelLabelsOpbouw ArtikelLabelsOpbouwen(TDbConnection& db, TPrintDataset& labels, bool prijzenExBtw,
                                           bool metMediablokken) {
  rArtikelLabelsOpbouw uit;

  QHash<QString, Currency> tarieven;
  for (const auto& r : db.Execute(QStringLiteral("SELECT Naam, Hoogte FROM BTW")).rows)
    if (!r[0].IsNull())
      tarieven.insert(r[0].ToText(), r[1].IsNull() ? Currency() : Currency::FromRaw(r[1].ToDecimalRaw()));

  // The articles whose data the labels carry: the queued ones and the
  // mothers of queued shortcuts.
  const QString labelArtikelen =
      QStringLiteral(
          "(SELECT Nummer FROM Artikels WHERE %1 UNION SELECT Snelkoppeling FROM Artikels WHERE %1 AND "
          "Snelkoppeling > 0)")
          .arg(kWachtrij);
  // The query sorts by description, so each article's list is already in the order in which it is
  // joined for the label.
  QHash<int, QStringList> criteria;
  for (const auto& r :
       db.Execute(QStringLiteral("SELECT ArtikelNummer, Omschrijving FROM Criteria WHERE ArtikelNummer IN %1 "
                                 "ORDER BY Omschrijving, ArtikelNummer")
                      .arg(labelArtikelen))
           .rows)
    criteria[static_cast<int>(r[0].ToInt64())] << Tekst(r[1]);
  QHash<int, QHash<int, QString>> vrijeVelden;
  for (const auto& r :
       db.Execute(QStringLiteral("SELECT artid, affdid, description FROM artfreefields WHERE affdid BETWEEN 1 AND %1 "
                                 "AND artid IN %2")
                      .arg(kVrijeVelden)
                      .arg(labelArtikelen))
           .rows)
    vrijeVelden[static_cast<int>(r[0].ToInt64())].insert(static_cast<int>(r[1].ToInt64()), Tekst(r[2]));

  // Read in full before any count is cleared; the article number settles the order between equal
  // sorting codes.
  const auto wachtrij = db.Execute(QStringLiteral("SELECT Nummer, Snelkoppeling, AantalLabels FROM Artikels WHERE %1 "
                                                  "ORDER BY labelssorting, Nummer")
                                       .arg(kWachtrij));
  const QString artikelSql = QStringLiteral(
      "SELECT Omschrijving, Maat, KorteOmschrijving, Artikelcode, Artikelcode2, Barcode, Locatie, Prijs, Adviesprijs, "
      "BTWTarief, nzicode, hscode, isiccode, isolandherkomst, hibc FROM Artikels WHERE Nummer = ?");

  QList<int> afgedrukt;
  int vorigArtikel = 0;
  QString kort;
  QString lang;
  const auto bedrag = [](Currency c) { return BedragNaarTekst2(c); };
  for (const auto& q : wachtrij.rows) {
    const int eigen = static_cast<int>(q[0].ToInt64());
    const int moeder = q[1].IsNull() ? 0 : static_cast<int>(q[1].ToInt64());
    // A shortcut prints its mother's data in its own number. If article 40 points to article 7 and
    // has a count of 3, three labels of article 7 are made and 40 is the one cleared afterwards.
    // Null or 0 means the article stands for itself.
    const int artikel = moeder < 1 ? eigen : moeder;
    const qint64 aantal = NaarBovenAfgerond(q[2].ToDecimalRaw());
    const auto a = db.Execute(artikelSql, {artikel});
    if (a.rows.empty()) {
      // Reports the queued number, not the mother's. The row is not added to afgedrukt, so its
      // count stays in the queue.
      uit.nietGevonden << eigen;
      continue;
    }
    if (aantal < 1)
      continue;
    const TDbRow& r = a.rows[0];
    const Currency tarief = tarieven.value(Tekst(r[9]));  // a missing tariff adds nothing
    const auto prijs =
        PrijsMetEnZonderBtw(r[7].IsNull() ? Currency() : Currency::FromRaw(r[7].ToDecimalRaw()), prijzenExBtw, tarief);
    const Currency advies = r[8].IsNull() ? Currency() : Currency::FromRaw(r[8].ToDecimalRaw());
    const auto adviesprijs = PrijsMetEnZonderBtw(advies, prijzenExBtw, tarief);
    // Queue rows that follow each other with the same article, such as a shortcut next to its
    // mother, reuse the texts instead of reading and converting the files again.
    if (metMediablokken && artikel != vorigArtikel) {
      kort = ArtikelMediablokRtf(artikel, QStringLiteral("s"));
      lang = ArtikelMediablokRtf(artikel, QStringLiteral("l"));
    }
    vorigArtikel = artikel;
    const QString criteriaTekst = criteria.value(artikel).join(QStringLiteral("; "));
    // The lookup returns a temporary, which the const reference keeps alive for the loop below; an
    // article without free fields gives an empty hash.
    const auto& vrij = vrijeVelden.value(artikel);
    for (qint64 i = 0; i < aantal; ++i) {
      labels.Append();
      labels.FieldByName(QStringLiteral("ArtName")).SetAsString(Tekst(r[0]));
      labels.FieldByName(QStringLiteral("ArtMeasure")).SetAsString(Tekst(r[1]));
      labels.FieldByName(QStringLiteral("ArtSpecification")).SetAsString(Tekst(r[2]));
      labels.FieldByName(QStringLiteral("ArtArticlecode")).SetAsString(Tekst(r[3]));
      labels.FieldByName(QStringLiteral("ArtArticlecode2")).SetAsString(Tekst(r[4]));
      labels.FieldByName(QStringLiteral("ArtBarcode")).SetAsString(Tekst(r[5]));
      labels.FieldByName(QStringLiteral("ArtLocation")).SetAsString(Tekst(r[6]));
      labels.FieldByName(QStringLiteral("ArtPriceincvat")).SetAsString(bedrag(prijs.incBtw));
      labels.FieldByName(QStringLiteral("ArtPriceexvat")).SetAsString(bedrag(prijs.exBtw));
      // With a list price of null or zero both fields are left unset, so that no zero amount is
      // filled in.
      if (advies != Currency()) {
        labels.FieldByName(QStringLiteral("ArtListpriceincvat")).SetAsString(bedrag(adviesprijs.incBtw));
        labels.FieldByName(QStringLiteral("ArtListpriceexvat")).SetAsString(bedrag(adviesprijs.exBtw));
      }
      if (metMediablokken) {
        labels.FieldByName(QStringLiteral("ArtShortdescription")).SetAsString(kort);
        labels.FieldByName(QStringLiteral("ArtLongdescription")).SetAsString(lang);
      }
      labels.FieldByName(QStringLiteral("ArtNZIcode")).SetAsString(Tekst(r[10]));
      labels.FieldByName(QStringLiteral("ArtHScode")).SetAsString(Tekst(r[11]));
      labels.FieldByName(QStringLiteral("ArtISICcode")).SetAsString(Tekst(r[12]));
      labels.FieldByName(QStringLiteral("ArtOriginCountry")).SetAsString(Tekst(r[13]));
      labels.FieldByName(QStringLiteral("ArtHIBC")).SetAsString(Tekst(r[14]));
      // Only free fields that have a row are set; the other ArtVariable fields of the label are
      // left alone.
      for (auto it = vrij.cbegin(); it != vrij.cend(); ++it)
        labels.FieldByName(QStringLiteral("ArtVariable%1").arg(it.key())).SetAsString(it.value());
      labels.FieldByName(QStringLiteral("ArtCriteria")).SetAsString(criteriaTekst);
      labels.Post();
      ++uit.labels;
    }
    afgedrukt << eigen;
  }

  // The printed rows' own counts (a shortcut's, not its mother's), together.
  if (!afgedrukt.isEmpty()) {
    TDbTransaction transactie(db);
    // 1200 articles go in slices of 500, 500 and 200, as mid shortens the last one. The question
    // marks are made for each slice, so that they match its values in number.
    for (qsizetype i = 0; i < afgedrukt.size(); i += kBlok) {
      const QList<int> blok = afgedrukt.mid(i, kBlok);
      QList<TDbValue> waarden;
      for (int n : blok)
        waarden << TDbValue(static_cast<std::int64_t>(n));
      QStringList vraagtekens(blok.size(), QStringLiteral("?"));
      // Only the count is cleared, which is enough to take the row out of the queue; Label and
      // labelssorting stay until the queue is emptied.
      db.Execute(
          QStringLiteral("UPDATE Artikels SET AantalLabels = NULL WHERE Nummer IN (%1)").arg(vraagtekens.join(u',')),
          waarden);
    }
    transactie.Commit();
  }
  // Counts queue rows, so a shortcut and its mother count as two, while labels counts the dataset
  // rows made.
  uit.artikelen = static_cast<int>(afgedrukt.size());
  return uit;
}

}  // namespace brevanto
