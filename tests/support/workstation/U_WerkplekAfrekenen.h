#pragma once
// The test workstation as a till of its own: till sales made and checked
// out one after the other through the checkout's model and completion.

#include <QString>

namespace brevanto {
class TDataMod_Ord;
namespace test {

// "checkouts N ARTS FILE": N new till sales of this till, each of one to
// three lines of the articles ARTS (comma-separated, quantity 1 to 4 at
// 3.59 or 3.01 a piece), each paid with the rounded total plus 2.65 in cash
// on the first payment form and checked out without printing (the receipt
// merged and archived). Before each checkout it appends "pending SALE" to
// FILE, after it "done SALE NUMBER TOTAL" (the receipt's number and the
// sale's total) or "refused SALE". The answer: "checkedout N refused M".
QString WerkplekAfrekeningen(TDataMod_Ord& dm, const QString& argumenten);

}  // namespace test
}  // namespace brevanto
