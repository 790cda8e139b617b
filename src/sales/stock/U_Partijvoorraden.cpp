/*
 * Writes two CSV lists from the stock rows, expired stock and all stock, and writes expired stock
 * off. Both lists go through one query builder and one block-wise writer; they differ in their
 * condition and in the article group column. The expiry check reads the expired rows, asks the
 * user what to do, then writes and shows the list before any write-off, because the list queries
 * the stock again. The write-off changes no stock itself: it hands each row read earlier to
 * DataMod_Mut. List files are temporary and are removed once shown.
 */
#include "sales/stock/U_Partijvoorraden.h"

#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_files.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"
#include "relations/U_SpreadSheetBestand.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QDir>
#include <QFile>

namespace brevanto {

namespace {

constexpr QChar kScheiding = QLatin1Char(';');
constexpr QChar kAanhaling = QLatin1Char('\'');
// The rows are read and written this many at a time, so that a list of every
// stock row never stands in memory whole.
constexpr int kBlok = 5000;

// The day from which a best-before date counts as a date (as in the queue).
const QDate kEersteTHT(1999, 12, 30);

// Raises instead of returning nothing, so callers can use the reference without a check.
TDbConnection& AdminDb() {
  if (!DataMod_Ord || !DataMod_Ord->EDBDatabase.Connected())
    throw EDatabaseError(dbeCannotConnect, QStringLiteral("No administration is open"));
  return DataMod_Ord->EDBDatabase.Connection();
}

// A null becomes an empty field, for example the location columns of a row for which the LEFT JOIN
// finds no location.
QString Aanhalen(const TDbValue& v) {
  return QuoteCsvField(v.IsNull() ? QString() : v.ToText(), kAanhaling);
}

// A null quantity is written as 0. The format shows decimals only where there are any, at most
// four: 3 stays 3, and 2.5 gets one decimal behind the user's own separator.
QString Aantal(const TDbValue& v) {
  const Currency c = v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
  return FormatFloat(u"0.####", c, UserFormatSettings());
}

QString Datum(const TDbValue& v) {
  if (v.IsNull())
    return {};
  const TFormatSettings fs = UserFormatSettings();
  return FormatDate(fs.ShortDateFormat, v.ToDateTime().date(), fs);
}

// The columns both lists read, in this order, and last the sort key.
QString Kolommen(bool metGroep, const QString& sleutel) {
  // The writer reads these columns by position: 0 is the row number, 7 the quantity, 9 the date.
  // Position 13 is the article group only with metGroep; without it the sort key stands there, so
  // the key is read as the last column. A new column in between shifts the positions. The LEFT
  // JOINs keep stock rows whose article or location no longer exists.
  return QStringLiteral(
             "SELECT v.nummer, a.Artikelcode, a.Artikelcode2, a.Omschrijving, a.Maat, a.Barcode, v.locatie, v.aantal, "
             "v.artikelnr, v.tht, l.Locatienr, l.Code, l.Omschrijving") +
         (metGroep ? QStringLiteral(", g.Omschrijving") : QString()) + QStringLiteral(", ") + sleutel +
         QStringLiteral(" AS brv_sleutel") +
         QStringLiteral(
             " FROM artikelvoorraad v LEFT JOIN Artikels a ON a.Nummer = v.artikelnr "
             "LEFT JOIN Locatie l ON l.Locatienr = v.locatie") +
         (metGroep ? QStringLiteral(" LEFT JOIN Artikelgroepen g ON g.Artikelgroepnr = a.Artikelgroep") : QString());
}

// Writes the rows of the statement, ordered by the article's description,
// a block at a time: each block continues after the last row written (its
// description and row number), so that no row is read twice or skipped.
bool LijstRegelsSchrijven(TDbConnection& db, const QString& bestand, const QStringList& kop, bool metGroep,
                          const QString& conditie, const QList<TDbValue>& conditieParams) {
  QFile uit(bestand);
  if (!uit.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  QStringList woorden;
  for (const QString& woord : kop)
    woorden << WoordSnelVertalen(woord);
  // The heading waits in the buffer and goes out with the first block, so a list without rows
  // still gets its heading.
  QByteArray regels = woorden.join(kScheiding).toUtf8() + "\r\n";

  // COALESCE is needed for the paging: a null description would make both comparisons below null,
  // and such rows would be missing from every block after the first.
  const QString sleutel = db.CaseFolded(QStringLiteral("COALESCE(a.Omschrijving, '')"));
  // The parentheses keep an OR inside the condition from mixing with the paging condition added
  // behind it.
  QString waar = conditie.isEmpty() ? QString() : QStringLiteral("(") + conditie + QStringLiteral(")");
  bool eerste = true;
  QString vorigeSleutel;
  qint64 vorigeNummer = 0;
  for (;;) {
    QList<TDbValue> params = conditieParams;
    QString sql = Kolommen(metGroep, sleutel);
    QString voorwaarden = waar;
    if (!eerste) {
      // If the last row written was "bolt" with number 812, the next block takes the descriptions
      // after "bolt" and the "bolt" rows numbered above 812.
      AppendWithSeparator(voorwaarden, QStringLiteral(" AND "),
                          QStringLiteral("(%1 > ? OR (%1 = ? AND v.nummer > ?))").arg(sleutel));
      // The key is bound twice, for > and for =, and comes after the condition's own parameters
      // because its placeholders stand later in the statement.
      params << vorigeSleutel << vorigeSleutel << vorigeNummer;
    }
    if (!voorwaarden.isEmpty())
      sql += QStringLiteral(" WHERE ") + voorwaarden;
    // The row number makes the order unambiguous among equal descriptions; continuing after the
    // last row depends on it.
    sql += QStringLiteral(" ORDER BY brv_sleutel, v.nummer LIMIT %1").arg(kBlok);
    const TDbResult r = db.Execute(sql, params);
    for (const TDbRow& rij : r.rows) {
      QStringList velden;
      velden << Aanhalen(rij[1]) << Aanhalen(rij[2]);
      // The group is the third field, as in the heading of the list that has it. Field order here
      // and the heading passed by the caller must change together.
      if (metGroep)
        velden << Aanhalen(rij[13]);
      velden << Aanhalen(rij[3]) << Aanhalen(rij[4]) << Aanhalen(rij[5]) << Aantal(rij[7]) << Datum(rij[9])
             << Aanhalen(rij[12]) << Aanhalen(rij[11]);
      regels += velden.join(kScheiding).toUtf8() + "\r\n";
    }
    if (uit.write(regels) != regels.size())
      return false;
    regels.clear();
    // A short block is the last one: 12000 rows take blocks of 5000, 5000 and 2000. With exactly
    // 10000 a third, empty block ends the loop, before back() would be called on no rows.
    if (r.rows.size() < static_cast<size_t>(kBlok))
      break;
    const TDbRow& laatste = r.rows.back();
    vorigeSleutel = laatste.back().ToText();
    vorigeNummer = laatste[0].ToInt64();
    eerste = false;
  }
  // A write can succeed into the buffer only; the flush brings out an error such as a full disk.
  return uit.flush();
}

// The same; a failure halfway leaves no half file behind.
bool LijstSchrijven(TDbConnection& db, const QString& bestand, const QStringList& kop, bool metGroep,
                    const QString& conditie, const QList<TDbValue>& conditieParams) {
  // The QFile is local to the function called, so it is closed by the time the file is removed
  // here.
  try {
    if (LijstRegelsSchrijven(db, bestand, kop, metGroep, conditie, conditieParams))
      return true;
  } catch (...) {
    QFile::remove(bestand);
    throw;
  }
  QFile::remove(bestand);
  return false;
}

QString LijstBestand(const QString& naam) {
  const QString map = GeefAdminTempMap();
  QDir().mkpath(map);
  return UniqueFileName(map, naam, QStringLiteral("csv"));
}

// A list that could not be written is said so, and no half file is left.
void NietGeschreven(const QString& bestand) {
  QFile::remove(bestand);
  ShowMessageDialog(QString(), 31660, QDir::toNativeSeparators(bestand), QString(), kMsgWaarschuwing);
}

// The file is gone when this returns, whether showing it worked or raised, so the viewer must have
// finished with it by then.
void LijstTonen(const QString& bestand) {
  try {
    SpreadSheetBestandTonen(bestand, kScheiding, kAanhaling);
  } catch (...) {
    QFile::remove(bestand);
    throw;
  }
  QFile::remove(bestand);
}

// Takes two parameters in this order: the first day that counts as a date, then the moment of the
// check. Rows with a zero or negative quantity are left out.
QString VerlopenConditie() {
  return QStringLiteral("v.tht IS NOT NULL AND v.tht >= ? AND v.tht < ? AND v.aantal > 0");
}

}  // namespace

bool ErZijnTHTArtikelen(TDbConnection& db) {
  return !db.Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE articletype = 1 LIMIT 1")).IsEmpty();
}

QList<rVerlopenVoorraad> VerlopenTHTVoorraden(TDbConnection& db, const QDateTime& nu) {
  QList<rVerlopenVoorraad> rijen;
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT v.nummer, v.artikelnr, v.locatie, v.tht, v.aantal FROM artikelvoorraad v WHERE ") +
          VerlopenConditie() + QStringLiteral(" ORDER BY v.artikelnr, v.nummer"),
      {QDateTime(kEersteTHT, QTime(0, 0)), nu});
  rijen.reserve(static_cast<qsizetype>(r.rows.size()));
  for (const TDbRow& rij : r.rows) {
    rVerlopenVoorraad v;
    v.nummer = rij[0].ToInt64();
    v.artikelnr = static_cast<int>(rij[1].ToInt64());
    // Null, 0 and negative locations all become -1, the value THTVoorraadAfboeken takes for no
    // location.
    v.locatie = rij[2].IsNull() || rij[2].ToInt64() < 1 ? -1 : static_cast<int>(rij[2].ToInt64());
    // Kept with its time part, since the write-off looks for rows with exactly this date.
    v.tht = rij[3].ToDateTime();
    v.aantal = Currency::FromRaw(rij[4].ToDecimalRaw());
    rijen << v;
  }
  return rijen;
}

bool VerlopenTHTLijstSchrijven(TDbConnection& db, const QDateTime& nu, const QString& bestand) {
  return LijstSchrijven(db, bestand,
                        {QStringLiteral("Artikelcode"), QStringLiteral("Artikelcode 2"), QStringLiteral("Omschrijving"),
                         QStringLiteral("Maat/eenheid"), QStringLiteral("Barcode"), QStringLiteral("Voorraad"),
                         QStringLiteral("THT"), QStringLiteral("Locatie"), QStringLiteral("Locatiecode")},
                        false, VerlopenConditie(), {QDateTime(kEersteTHT, QTime(0, 0)), nu});
}

// The empty condition takes in every stock row, also those without a best-before date or with
// quantity 0.
bool PartijvoorradenLijstSchrijven(TDbConnection& db, const QString& bestand) {
  return LijstSchrijven(
      db, bestand,
      {QStringLiteral("Artikelcode"), QStringLiteral("Artikelcode 2"), QStringLiteral("Artikelgroep"),
       QStringLiteral("Omschrijving"), QStringLiteral("Maat/eenheid"), QStringLiteral("Barcode"),
       QStringLiteral("Voorraad"), QStringLiteral("THT"), QStringLiteral("Locatie"), QStringLiteral("Locatiecode")},
      true, QString(), {});
}

// Counts only what was applied at once; a write-off left waiting in the queue is not in the
// result. Rows sharing article, location and date work out too: with 3 and 5, the first call
// merges them into 8 and books 3, the second books the remaining 5.
int VerlopenTHTAfboeken(const QList<rVerlopenVoorraad>& rijen) {
  if (!DataMod_Mut)
    return 0;
  int afgeboekt = 0;
  for (const rVerlopenVoorraad& rij : rijen) {
    try {
      if (DataMod_Mut->THTVoorraadAfboeken(rij.artikelnr, rij.locatie, rij.tht, rij.aantal))
        ++afgeboekt;
    } catch (const EDatabaseError& e) {
      // One row that cannot be written off does not stop the others; a lost
      // connection stops them all.
      if (e.IsConnectionLoss())
        throw;
    } catch (const std::exception&) {
    }
  }
  return afgeboekt;
}

void VoorraadOverTHTControleren() {
  TDbConnection& db = AdminDb();
  // One moment serves both the rows to write off and the list, so the time the user takes to
  // answer does not move the limit between them.
  const QDateTime nu = QDateTime::currentDateTime();
  QList<rVerlopenVoorraad> rijen;
  {
    // The block ends the busy cursor before the question appears.
    TBusyCursor bezig;
    if (!ErZijnTHTArtikelen(db))
      return;
    rijen = VerlopenTHTVoorraden(db, nu);
  }
  if (rijen.isEmpty())
    return;
  const QString titel = Hoofdscherm ? Hoofdscherm->windowTitle() : QString();
  if (ShowMessageDialog(titel, 30908, QString(), QString(), kMsgJaNee, 30909, QString(), false, 0, 30912, 30910, 30911,
                        30913) != kMrYes)
    return;
  // Taken right after the question, before a failed list can open another dialog. A value other
  // than the three tested below does nothing.
  const int keuze = LastDialogChoice - 200;
  if (keuze == thtLijstEnAfboeken || keuze == thtLijst) {
    QString bestand;
    {
      TBusyCursor bezig;
      bestand = LijstBestand(QStringLiteral("stock-bestbeforedate-expired"));
      if (!bestand.isEmpty() && !VerlopenTHTLijstSchrijven(db, nu, bestand)) {
        NietGeschreven(bestand);
        bestand.clear();
      }
    }
    if (!bestand.isEmpty())
      LijstTonen(bestand);
  }
  // Books the rows read before the question, with the quantities they had then.
  if (keuze == thtLijstEnAfboeken || keuze == thtAfboeken) {
    TBusyCursor bezig;
    VerlopenTHTAfboeken(rijen);
  }
}

void TDataMod_Ord_Partijvoorraden() {
  // Without the right to stock reports nothing is read or written.
  if (!brModulesEnRechten().CheckUserright(urtStockreports, true))
    return;
  TDbConnection& db = AdminDb();
  QString bestand;
  {
    TBusyCursor bezig;
    bestand = LijstBestand(QStringLiteral("stock-b"));
    if (!bestand.isEmpty() && !PartijvoorradenLijstSchrijven(db, bestand)) {
      NietGeschreven(bestand);
      return;
    }
  }
  if (!bestand.isEmpty())
    LijstTonen(bestand);
}

}  // namespace brevanto
