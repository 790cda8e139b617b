#include "catalogue/U_Prijs.h"

#include "data/U_Instellingen.h"
#include "data/U_OverigeOpzoeken.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_NumbersAndDates.h"

namespace brevanto {
namespace {

QString AmountPattern(int decimals) {
  return decimals <= 0 ? QStringLiteral("#0") : QStringLiteral("#0.") + QString(decimals, QLatin1Char('0'));
}

QString GroupedPattern(int decimals) {
  return QStringLiteral("#,##") + AmountPattern(decimals);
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

Currency AfrondenOpVijfCent(Currency amount) {
  return RoundToMultiple(amount, Currency::FromRaw(500));
}

Currency AfrondenOpTienCent(Currency amount) {
  return RoundToMultiple(amount, Currency::FromRaw(1000));
}

Currency KassaTotaalAfronden(Currency amount) {
  switch (InstellingNrOphalenInt(tInstellingNr::POS_RoundingTotal, QString(), 0)) {
    case 1:
      return AfrondenOpVijfCent(amount);
    case 2:
      return AfrondenOpTienCent(amount);
    default:
      return amount;
  }
}

QString BedragFormatteren(int decimals, bool pointNotation, double amount) {
  return BedragFormatteren(decimals, pointNotation, Currency::FromDouble(amount));
}

QString BedragFormatteren(int decimals, bool pointNotation, Currency amount) {
  // Rounded by the program's rule first: the text shows the amount that
  // AfrondenOp gives (-1.005 is -1.00), never one the formatter rounds its own way.
  return FormatFloat(AmountPattern(decimals), AfrondenOp(qMax(decimals, 0), amount), AmountSettings(pointNotation));
}

Currency KlantPrijsVanArtikel(int, int, double, double&, double&) {
  // A price a caller would store: it fails until the customer price rules exist.
  BR_NOT_BUILT_YET_FAIL("KlantPrijsVanArtikel");
}

QString BedragFormatteren2(bool pointNotation, Currency amount) {
  return BedragFormatteren(2, pointNotation, amount);
}

QString BedragNaarTekst(int decimals, Currency amount) {
  return FormatFloat(GroupedPattern(decimals), AfrondenOp(qMax(decimals, 0), amount), UserFormatSettings());
}

QString BedragNaarTekst2(Currency amount) {
  return BedragNaarTekst(2, amount);
}

QString BedragNaarTekstInTaal(int decimals, const QString& taalcode, Currency amount) {
  // The language's separators go to this one text only: the program-wide
  // format is never touched.
  const QString code = taalcode.trimmed().toUpper();
  const bool engels = code == QLatin1String("E") || code == QLatin1String("EN");
  return FormatFloat(GroupedPattern(decimals), AfrondenOp(qMax(decimals, 0), amount),
                     engels ? DotFormatSettings() : CommaFormatSettings());
}

QString BedragNaarTekstInBasistaal(Currency amount) {
  return BedragNaarTekstInTaal(2, GeefBasisTaalCode(), amount);
}

}  // namespace brevanto
