#pragma once
// The test workstation's command for a customer's till receipts to one
// invoice:
//   receiptsinvoice CUSTOMER FROM TO [MS]
//               turns the customer's receipts dated FROM to TO (yyyy-MM-dd)
//               into one invoice as the till's window does; with MS it waits
//               that long after the first receipt was marked, so that a
//               second workstation meets the run halfway: "invoiced NUMBER
//               RECEIPTS", "nothing", "taken RECEIPT" or "error TEXT"

#include <QString>

namespace brevanto::test {

// Runs the command when it is this one (and prints its answer); false
// when the command is another.
bool WerkplekKassabonnenCommando(const QString& command);

}  // namespace brevanto::test
