#pragma once
// The checkout forms of the shipped payment systems, in the shop's older
// template syntax and in its current one, and the provider addresses they
// and the parameter defaults use.

#include <QString>

namespace brevanto {

extern const char* const kPayPalCheckout;
extern const char* const kIdealEasyOrderPage;
extern const char* const kChronoPayShopPage;
extern const char* const kKadobonHost1;
extern const char* const kKadobonHost2;
extern const char* const kPayboxPreProduction;
extern const char* const kPayboxProduction;
extern const char* const kBuckarooLiveCheckout;
extern const char* const kSkrillPaymentEndpoint;
extern const char* const kNestPayTestGateway;
extern const char* const kWorldlinePlaceholder;

// The form of a group (empty when the group has none in that syntax).
QString PaymentForm(const QString& group, bool templateForm);

// WebPay's test and production form addresses with the path ("/form",
// "/v2/form"), one per line, separated by a carriage return.
QString WebPayFormAddresses(const QString& path);

}  // namespace brevanto
