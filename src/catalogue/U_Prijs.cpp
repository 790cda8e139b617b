#include "catalogue/U_Prijs.h"

#include "foundation/U_FormatSettings.h"
#include "foundation/U_NumbersAndDates.h"

namespace brevanto {
namespace {

QString AmountPattern(int decimals) {
  return decimals <= 0 ? QStringLiteral("#0") : QStringLiteral("#0.") + QString(decimals, QLatin1Char('0'));
}

TFormatSettings AmountSettings(bool pointNotation) {
  return pointNotation ? DotFormatSettings() : UserFormatSettings();
}

}  // namespace

// A double amount goes through Currency first, so that it rounds and formats
// as the same amount does: 1.005 is 1.0050 and becomes 1.01 in both, where the
// binary double just below 1.005 would round down.
double AfrondenOp(int decimals, double amount) {
  return AfrondenOp(decimals, Currency::FromDouble(amount)).ToDouble();
}

Currency AfrondenOp(int decimals, Currency amount) {
  return amount.RoundedTo(decimals);
}

QString BedragFormatteren(int decimals, bool pointNotation, double amount) {
  return BedragFormatteren(decimals, pointNotation, Currency::FromDouble(amount));
}

QString BedragFormatteren(int decimals, bool pointNotation, Currency amount) {
  // Rounded by the program's rule first: the text shows the amount that
  // AfrondenOp gives (-1.005 is -1.00), never one the formatter rounds its own way.
  return FormatFloat(AmountPattern(decimals), AfrondenOp(qMax(decimals, 0), amount), AmountSettings(pointNotation));
}

}  // namespace brevanto
