#pragma once
// The customers of the customers table, in its current order and filter, as
// vCard contacts in one file. Each card's UID is the customer's contact key,
// so a second import into a contacts program replaces the first. The file
// is written through a temporary copy: a failure or a stop keeps the file
// that was there.

#include <QDateTime>
#include <QString>

#include <functional>

namespace brevanto {

class TDataSet;
struct rVCard;

// The contact key of a customer ("ZuduroDuze_K_12").
QString RelatieContactSleutel(int klantnummer);

struct rVCardExport {
  bool gelukt = false;
  bool gestopt = false;
  int geschreven = 0;
  QString fout;  // why the file was not written
};

// Walks the customers from the table's first record and comes back to the
// record that was current; voortgang(gedaan, totaal) after each customer,
// false stops (nothing written).
rVCardExport RelatiesNaarVCard(TDataSet& klanten, const QString& pad, const QDateTime& moment,
                               const std::function<bool(int gedaan, int totaal)>& voortgang = {});

}  // namespace brevanto
