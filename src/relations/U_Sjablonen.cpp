/*
 * Maps a kind of letter template to its folder, its relation kind and its starting merge codes,
 * and writes a new template as RTF. The kind passed in steers the folder, data source and starter
 * lines, so these must agree for each kind. A new template starts with a typed name checked by
 * SjabloonBestandsnaam, whose result is a bare file name still to be joined to the folder from
 * SjabloonMap. The functions keep no state between calls.
 */
#include "relations/U_Sjablonen.h"

#include <QDir>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>

#include "data/administrations/U_Mappen.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_Rtf.h"

namespace brevanto {

// Any kind other than contacts and suppliers gets the customer folder, the same fallback as in
// SjabloonDataSource.
QString SjabloonMap(tMailSjablonen soort) {
  QString map;
  switch (soort) {
    case msContactpersonen:
      map = GeefMapMailtemplatesContact();
      break;
    case msLeveranciers:
      map = GeefMapMailtemplatesSupplier();
      break;
    default:
      map = GeefMapMailtemplatesCustomer();
      break;
  }
  // An empty folder stays empty; adding the slash would turn "no administration" into the root
  // directory "/".
  return map.isEmpty() || map.endsWith(QLatin1Char('/')) ? map : map + QLatin1Char('/');
}

TDataSourceType SjabloonDataSource(tMailSjablonen soort) {
  switch (soort) {
    case msContactpersonen:
      return dsContactPersonen;
    case msLeveranciers:
      return dsLeveranciers;
    default:
      return dsKlanten;
  }
}

QStringList SjabloonBestanden(const QString& map) {
  if (map.isEmpty())
    return {};
  // The guard above matters because QDir with an empty path means the current directory, whose
  // files would be listed as templates.
  return QDir(map).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// Field codes stand between a scan line and its endscan line, and carry the name given in that
// scan as prefix. A kind without a case yields an empty list.
QStringList SjabloonStartregels(tMailSjablonen soort) {
  switch (soort) {
    case msKlanten:
      return {QStringLiteral("\\scan(Cust)\\"),       QStringLiteral("\\Cust:CustCompanyName\\"),
              QStringLiteral("\\Cust:CustName\\"),    QStringLiteral("\\Cust:CustStreetNumber\\"),
              QStringLiteral("\\Cust:CustZipcode\\"), QStringLiteral("\\Cust:CustTown\\"),
              QStringLiteral("\\Cust:CustCountry\\"), QStringLiteral("\\endscan\\")};
    case msContactpersonen:
      return {QStringLiteral("\\scan(Contact)\\"), QStringLiteral("\\Contact:ContactName\\"),
              QStringLiteral("\\endscan\\")};
    case msLeveranciers:
      return {QStringLiteral("\\scan(Supplier)\\"),      QStringLiteral("\\Supplier:SupCompanyName\\"),
              QStringLiteral("\\Supplier:SupName\\"),    QStringLiteral("\\Supplier:SupStreetNumber\\"),
              QStringLiteral("\\Supplier:SupZipcode\\"), QStringLiteral("\\Supplier:SupTown\\"),
              QStringLiteral("\\Supplier:SupCountry\\"), QStringLiteral("\\endscan\\")};
  }
  return {};
}

bool SjabloonStarterSchrijven(const QString& pad, tMailSjablonen soort, QString* fout) {
  TRichDocument doc;
  QTextCursor cursor(&doc.Doc());
  const QStringList regels = SjabloonStartregels(soort);
  for (qsizetype i = 0; i < regels.size(); ++i) {
    // A new document already holds one empty block, so a block is added only between lines: eight
    // lines take seven inserts, with no blank paragraph at either end.
    if (i > 0)
      cursor.insertBlock();
    cursor.insertText(regels[i]);
  }
  // Written whole or not at all: a half-written template would not open.
  QSaveFile bestand(pad);
  // The target is replaced only by a successful commit, so its result counts as much as the
  // write's. On failure an existing file at the path stays as it was.
  if (!bestand.open(QIODevice::WriteOnly) || bestand.write(WriteRtf(doc)) < 0 || !bestand.commit()) {
    if (fout)
      *fout = bestand.errorString();
    return false;
  }
  return true;
}

// Trimming comes first, so " Brief " gives "Brief.rtf" and a name of spaces counts as empty. Two
// adjacent dots are refused anywhere, also in "a..b".
QString SjabloonBestandsnaam(const QString& naam) {
  const QString n = naam.trimmed();
  if (n.isEmpty() || n.contains(u'/') || n.contains(u'\\') || n.contains(QStringLiteral("..")) || n.startsWith(u'.'))
    return {};
  return n + QStringLiteral(".rtf");
}

QString SjabloonVeldTypeNaam(tDbFieldType type) {
  switch (type) {
    case ftUnknown:
      return QStringLiteral("Onbekend");
    case ftString:
      return QStringLiteral("Tekst");
    case ftMemo:
      return QStringLiteral("Tekstblok");
    case ftBlob:
      return QStringLiteral("Binary Large Object");
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
      return QStringLiteral("Getal (zonder decimalen)");
    case ftBoolean:
      return QStringLiteral("Ja-nee");
    case ftDecimal:
      return QStringLiteral("Bedrag");  // amounts are kept to the ten-thousandth
    case ftFloat:
      return QStringLiteral("Getal (met decimalen)");
    case ftDate:
      return QStringLiteral("Datum");
    case ftTime:
      return QStringLiteral("Tijd");
    case ftDateTime:
      return QStringLiteral("Datum-tijd");
  }
  return {};
}

QString SjabloonVeldCode(const QString& dataset, const QString& veld) {
  return QStringLiteral("\\%1:[%2]\\").arg(dataset, veld);
}

// Only the part before the first "=" is used, so "Name=a=b" gives "\Name\"; a definition without
// "=" is taken whole.
QString SjabloonVariabeleCode(const QString& definitie) {
  return QStringLiteral("\\%1\\").arg(definitie.section(u'=', 0, 0));
}

}  // namespace brevanto
