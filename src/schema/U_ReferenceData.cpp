#include "schema/U_ReferenceData.h"

#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_files.h"
#include "schema/U_ReferenceSeeds.h"

#include <QDir>
#include <QSet>

namespace brevanto {
namespace {

constexpr int kCountryNameSize = 40;

struct rDenomination {
  int volgorde;
  bool munt;
  std::int64_t cents;
};

const rDenomination kDenominations[] = {
    {1, true, 1},      {2, true, 2},      {3, true, 5},       {4, true, 10},      {5, true, 20},
    {6, true, 50},     {7, true, 100},    {8, true, 200},     {9, false, 500},    {10, false, 1000},
    {11, false, 2000}, {12, false, 5000}, {13, false, 10000}, {14, false, 20000}, {15, false, 50000},
};

}  // namespace

void RefreshCountryList(TDbConnection& db) {
  TDbTransaction transaction(db);
  QSet<QString> seedCodes;
  for (const TisolandItem& item : CountrySeed()) {
    const QString code = QString::fromUtf8(item.code);
    const QString name = QString::fromUtf8(item.name).left(kCountryNameSize);
    seedCodes.insert(code);
    // The key compares without regard to case: a row written in other case
    // is the same country and gets the seed's spelling.
    if (db.Execute(QStringLiteral("UPDATE isolanden SET ISOCode = ?, NaamEn = ? WHERE ISOCode = ?"), {code, name, code})
            .rowsAffected == 0)
      db.Execute(QStringLiteral("INSERT INTO isolanden (ISOCode, NaamEn) VALUES (?, ?)"), {code, name});
  }
  // Codes that are no longer countries (EL and AN among them) and codes the
  // user added go.
  const TDbResult rows = db.Execute(QStringLiteral("SELECT ISOCode FROM isolanden"));
  for (const TDbRow& row : rows.rows)
    if (!seedCodes.contains(row[0].ToText()))
      db.Execute(QStringLiteral("DELETE FROM isolanden WHERE ISOCode = ?"), {row[0]});
  transaction.Commit();
}

void RefreshLanguageList(TDbConnection& db) {
  TDbTransaction transaction(db);
  for (const TisotaalItem& item : LanguageSeed()) {
    const QString code = QString::fromUtf8(item.code);
    const QString nameEn = QString::fromUtf8(item.nameEn);
    const QString nameOwn = QString::fromUtf8(item.nameOwn);
    if (db.Execute(QStringLiteral("UPDATE isotalen SET isocode = ?, naamen = ?, naam = ? WHERE isocode = ?"),
                   {code, nameEn, nameOwn, code})
            .rowsAffected == 0)
      db.Execute(QStringLiteral("INSERT INTO isotalen (isocode, naamen, naam) VALUES (?, ?, ?)"),
                 {code, nameEn, nameOwn});
  }
  transaction.Commit();
}

bool CopyStandardDocuments(const QString& programDocuments, const QString& adminDocuments) {
  // Without an administration there is nowhere to copy to (its folder
  // would read as the root).
  if (programDocuments.isEmpty() || adminDocuments.isEmpty())
    return false;
  TBusyCursor busy;
  bool ok = true;
  for (const char* sub : {"en", "fr", "nl", "hr", "labels", "exportdefs/feeds"}) {
    // A folder the administration has in other case ("NL") is that folder.
    QString target = adminDocuments + u'/' + QLatin1String(sub);
    const QString held = ResolvePathIgnoringCase(target);
    if (!held.isEmpty() && QFileInfo(held).isDir())
      target = held;
    const QString source = programDocuments + u'/' + QLatin1String(sub);
    const bool made = QFileInfo(target).isDir() || QDir().mkpath(target);
    // A copy that fails leaves what it could not copy missing; the next
    // opening tries again, and the administration opens all the same.
    if (!made || (QFileInfo(source).isDir() && !CopyFolderTree(source, target, /*overwrite=*/false))) {
      ok = false;
      // A language without this text still logs the folder.
      const QString tekst = GeefBericht(QStringLiteral("31990"), target);
      WriteLogLine(1, QStringLiteral("Msg = 31990 ::: ") + (tekst.isEmpty() ? target : tekst));
    }
  }
  return ok;
}

void SeedCashDenominations(TDbConnection& db, const QString& languageCode) {
  TBusyCursor busy;
  if (!db.Execute(QStringLiteral("SELECT 1 FROM standaardcoupures LIMIT 1")).IsEmpty())
    return;
  if (languageCode != QLatin1String("N") && languageCode != QLatin1String("F"))
    return;
  TDbTransaction transaction(db);
  for (const rDenomination& d : kDenominations)
    db.Execute(QStringLiteral("INSERT INTO standaardcoupures (volgorde, munt, bedrag) VALUES (?, ?, ?)"),
               {d.volgorde, d.munt, TDbValue::Decimal(d.cents * 100)});
  transaction.Commit();
}

}  // namespace brevanto
