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

double AfrondenOp(int decimals, double amount) {
  return RoundToDecimals(decimals, amount);
}

Currency AfrondenOp(int decimals, Currency amount) {
  return amount.RoundedTo(decimals);
}

QString BedragFormatteren(int decimals, bool pointNotation, double amount) {
  return FormatFloat(AmountPattern(decimals), amount, AmountSettings(pointNotation));
}

QString BedragFormatteren(int decimals, bool pointNotation, Currency amount) {
  return FormatFloat(AmountPattern(decimals), amount, AmountSettings(pointNotation));
}

}  // namespace brevanto
