/*
 * Turns the words of the command into one conversion run and prints its outcome as a single line.
 * A command with this first word counts as handled, whatever the outcome.
 */
#include "support/workstation/U_WerkplekKassabonnen.h"

#include "till/U_KassabonnenNaarFactuur.h"

#include <QDate>
#include <QStringList>
#include <QThread>

#include <cstdio>

namespace brevanto::test {

bool WerkplekKassabonnenCommando(const QString& command) {
  const QStringList delen = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (delen.value(0) != QLatin1String("receiptsinvoice"))
    return false;
  const int klant = delen.value(1).toInt();
  const QDate van = QDate::fromString(delen.value(2), Qt::ISODate);
  const QDate tm = QDate::fromString(delen.value(3), Qt::ISODate);
  const unsigned long ms = delen.value(4).toULong();
  bool gewacht = false;
  if (ms > 0)
    KassabonnenNaarFactuur_SetTestHook([&](const char* punt) {
      // The flag limits the wait to the first pass of this point: with MS 500, three passes wait
      // 500 ms in all, not 1500.
      if (!gewacht && QByteArray(punt) == "bon") {
        gewacht = true;
        QThread::msleep(ms);
      }
    });
  const rKassabonnenNaarFactuur uit = KassabonnenNaarFactuurOmzetten(klant, van, tm);
  // The hook refers to the locals gewacht and ms, so it has to be gone before they are.
  KassabonnenNaarFactuur_SetTestHook({});
  if (uit.Gemaakt)
    std::printf("invoiced %lld %d\n", static_cast<long long>(uit.Factuurnummer), uit.Kassabonnen);
  else if (uit.GenomenKassabon != 0)
    std::printf("taken %lld\n", static_cast<long long>(uit.GenomenKassabon));
  else if (!uit.Fout.isEmpty())
    std::printf("error %s\n", qPrintable(QString(uit.Fout).replace(QLatin1Char('\n'), QLatin1Char(' '))));
  else
    std::printf("nothing\n");
  return true;
}

}  // namespace brevanto::test
