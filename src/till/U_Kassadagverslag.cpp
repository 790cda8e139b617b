/*
 * Finds or creates a till's day report in the database, loads its lines into a memory table and
 * checks counts typed in by hand. The number returned when the report is made is what the reading
 * step needs to fetch the lines. The memory table must have its fields declared before it is
 * filled, because filling opens it and writes the fields by name. The test hook is one variable
 * for the whole process, shared by every call that makes a report.
 */
#include "till/U_Kassadagverslag.h"

#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_MemTable.h"

#include <QRegularExpression>

#include <climits>

namespace brevanto {

namespace {

// The function-local static is constructed on first use, so the hook can be set or called whatever
// the initialisation order of other files is.
std::function<void(const char*)>& TestHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

void Punt(const char* punt) {
  if (TestHook())
    TestHook()(punt);
}

// One lock per till, employee and day: openings of other reports never
// wait for each other.
QString SlotNaam(int kassa, int werknemer, const QDate& datum) {
  // Till 3 and employee 12 give a name starting with "kassadagverslag:3:12:", followed by the ISO
  // date. That date form does not depend on a workstation's locale, so all of them ask for the
  // same lock.
  return QStringLiteral("kassadagverslag:%1:%2:%3").arg(kassa).arg(werknemer).arg(datum.toString(Qt::ISODate));
}

}  // namespace

void Kassadagverslag_SetTestHook(std::function<void(const char*)> hook) {
  TestHook() = std::move(hook);
}

qint64 KassadagverslagMaken(TDbConnection& db, int kassa, int werknemer, const QDate& datum) {
  TDbTransaction tx(db);
  // Whoever holds the lock looks and makes; the other finds what it made.
  db.TransactionLock(SlotNaam(kassa, werknemer, datum));
  // Should more than one report match, the ORDER BY makes the lowest number the one that is used.
  const TDbResult gevonden = db.Execute(
      QStringLiteral("SELECT nummer FROM kassadagverslag WHERE kassanummer = ? AND personeelnummer = ? AND datum = ? "
                     "ORDER BY nummer"),
      {kassa, werknemer, datum});
  Punt("gezocht");
  qint64 verslag = 0;
  if (!gevonden.IsEmpty())
    verslag = gevonden.rows[0][0].ToInt64();
  else
    verslag = db.Execute(QStringLiteral("INSERT INTO kassadagverslag (kassanummer, personeelnummer, datum) VALUES "
                                        "(?, ?, ?) RETURNING nummer"),
                         {kassa, werknemer, datum})
                  .Scalar()
                  .ToInt64();
  // A line for every denomination the report has none of, in the
  // denominations' order; lines of removed ones are left as they are.
  db.Execute(QStringLiteral("INSERT INTO kassadagverslagregels (dagverslagnummer, coupurenummer, aantalbegindag, "
                            "aantaleinddag) SELECT ?, c.nummer, 0, 0 FROM standaardcoupures c WHERE NOT EXISTS "
                            "(SELECT 1 FROM kassadagverslagregels r WHERE r.dagverslagnummer = ? AND r.coupurenummer "
                            "= c.nummer) ORDER BY c.volgorde, c.nummer"),
             {verslag, verslag});
  tx.Commit();
  return verslag;
}

void KassadagverslagRegelsInrichten(TMemTable& regels) {
  regels.AddField(QStringLiteral("nummer"), ftInteger);
  regels.AddField(QStringLiteral("type"), ftString, 30);
  regels.AddField(QStringLiteral("coupurebedrag"), ftDecimal);
  regels.AddField(QStringLiteral("coupuremunt"), ftBoolean);
  regels.AddField(QStringLiteral("aantalbegindag"), ftInteger);
  regels.AddField(QStringLiteral("beginwaarde"), ftDecimal);
  regels.AddField(QStringLiteral("aantaleinddag"), ftInteger);
  regels.AddField(QStringLiteral("eindwaarde"), ftDecimal);
  // With the untranslated words, descending order puts "Munten" before "Biljetten": coins first,
  // each group from the smallest amount up. Translated words sort by their own letters.
  regels.SetIndexFieldNames(QStringLiteral("type DESC;coupurebedrag;nummer"));
}

void KassadagverslagRegelsLezen(TDbConnection& db, qint64 verslag, TMemTable& regels) {
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT r.nummer, c.bedrag, c.munt, r.aantalbegindag, r.aantaleinddag FROM kassadagverslagregels "
                     "r LEFT JOIN standaardcoupures c ON c.nummer = r.coupurenummer WHERE r.dagverslagnummer = ?"),
      {verslag});
  const QString munten = WoordSnelVertalen(QStringLiteral("Munten"));
  const QString biljetten = WoordSnelVertalen(QStringLiteral("Biljetten"));
  if (!regels.Active())
    regels.Open();
  // Emptying first makes a second read replace the lines instead of adding them again.
  regels.EmptyTable();
  for (const TDbRow& rij : r.rows) {
    const Currency bedrag = rij[1].IsNull() ? Currency() : Currency::FromRaw(rij[1].ToDecimalRaw());
    const bool munt = !rij[2].IsNull() && rij[2].ToBool();
    const int begin = static_cast<int>(rij[3].ToInt64());
    const int eind = static_cast<int>(rij[4].ToInt64());
    regels.Append();
    regels.FieldByName(QStringLiteral("nummer")).SetAsInteger(rij[0].ToInt64());
    regels.FieldByName(QStringLiteral("type")).SetAsString(munt ? munten : biljetten);
    regels.FieldByName(QStringLiteral("coupurebedrag")).SetAsCurrency(bedrag);
    regels.FieldByName(QStringLiteral("coupuremunt")).SetAsBoolean(munt);
    regels.FieldByName(QStringLiteral("aantalbegindag")).SetAsInteger(begin);
    // Both values are worked out here, since the query reads only counts and amounts: 12 pieces of
    // 0.50 give 6.00.
    regels.FieldByName(QStringLiteral("beginwaarde")).SetAsCurrency(bedrag * begin);
    regels.FieldByName(QStringLiteral("aantaleinddag")).SetAsInteger(eind);
    regels.FieldByName(QStringLiteral("eindwaarde")).SetAsCurrency(bedrag * eind);
    regels.Post();
  }
  regels.First();
}

// Writes aantal only on success, so the caller keeps its old value after a refused text.
bool KassadagverslagAantalLezen(const QString& tekst, int& aantal) {
  static const QRegularExpression cijfers(QStringLiteral("^[0-9]{1,10}$"));
  const QString schoon = tekst.trimmed();
  if (!cijfers.match(schoon).hasMatch())
    return false;
  bool goed = false;
  const qlonglong waarde = schoon.toLongLong(&goed);
  // Ten digits always fit in 64 bits, so the limit can be tested before narrowing to int:
  // 2147483648 passes the pattern and is refused here, while "007" gives 7.
  if (!goed || waarde > INT_MAX)
    return false;
  aantal = static_cast<int>(waarde);
  return true;
}

}  // namespace brevanto
