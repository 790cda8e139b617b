#pragma once
// Customer contracts of a fixed term that can be extended. Extending moves a
// contract one term on: it starts where it ended and ends one term of its
// type later (calendar months: 31 March and one month is 30 April).

#include <QList>

namespace brevanto {

// What an extension did: the contracts extended, and those left as they
// were because they have no end date or their type no term.
struct rVerlengUitkomst {
  QList<int> verlengd;
  QList<int> overgeslagen;
};

// Extends the contracts by their numbers (collected first, each once),
// through the data module's contracts table so that its record events and
// log run, all in one transaction: a failure (a contract held in edit
// elsewhere) extends none and reaches the caller. A number that no longer
// exists is skipped.
rVerlengUitkomst KlantcontractenVerlengen(const QList<int>& nummers);

}  // namespace brevanto
