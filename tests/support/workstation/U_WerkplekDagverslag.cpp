/*
 * Reads the words of a day report command, makes the report on the data module's connection and
 * prints the answer, which the caller flushes. A failed report counts as handled too, so the
 * result is still true.
 */
#include "support/workstation/U_WerkplekDagverslag.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "till/U_Kassadagverslag.h"

#include <QDate>
#include <QStringList>
#include <QThread>

#include <cstdio>

namespace brevanto::test {

bool WerkplekDagverslagCommando(TDataMod_Ord& dm, const QString& command) {
  const QStringList delen = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (delen.value(0) != QLatin1String("dayreport"))
    return false;
  const int kassa = delen.value(1).toInt();
  const int werknemer = delen.value(2).toInt();
  const QDate datum = QDate::fromString(delen.value(3), Qt::ISODate);
  const unsigned long ms = delen.value(4).toULong();
  if (ms > 0)
    Kassadagverslag_SetTestHook([ms](const char* punt) {
      if (QByteArray(punt) == "gezocht")
        QThread::msleep(ms);
    });
  try {
    const qint64 verslag = KassadagverslagMaken(dm.EDBDatabase.Connection(), kassa, werknemer, datum);
    std::printf("dayreport %lld\n", static_cast<long long>(verslag));
  } catch (const std::exception& e) {
    std::printf("error %s\n", e.what());
  }
  // Reached after a caught failure as well; a hook left in place would make later reports wait
  // too.
  Kassadagverslag_SetTestHook({});
  return true;
}

}  // namespace brevanto::test
