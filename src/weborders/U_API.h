#pragma once
// The shop server's own API: the signed calls (mail campaigns, customers'
// daily budgets, subscriptions) and the REST calls under "api/v2/" (parcels,
// review invitations, payment requests, stock, account conversions).
//
// Every call goes to the shop's base address (GetShopUrl) through the central
// module's request core. The signed calls carry the API id and a SHA-1
// signature over the plain values joined with the API secret; the REST calls
// carry id and secret as HTTP Basic credentials (by header, or as the answer
// to the server's challenge). The secret, its Base64 token, the signatures
// and the query never reach a log, a message or a progress text: a failure
// names the address without its query.
//
// A request that got no response (refused, reset, timed out, an untrusted
// certificate, a redirect from https to http) is shown once, through the
// client's error event. Afterwards the reading calls report (empty results,
// status -1) and the sending calls raise EShopApiFout, which the
// application's exception handler does not show again.

#include "foundation/U_GemeldeFout.h"
#include "platform/base/U_Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace brevanto {

class TMemTable;

// The error a sending call raises when the shop did not answer; its text is
// the address without query. The user has been shown it already.
class EShopApiFout : public EReedsGemeld {
 public:
  using EReedsGemeld::EReedsGemeld;
};

// --- signatures -------------------------------------------------------------------
// The text that is signed: the id, the values and the secret joined by ":".
QString ShopApiOndertekeningTekst(const QString& id, const QStringList& waarden, const QString& secret);
// Lower-case hex SHA-1 of the UTF-8 bytes of a signature text.
QString ShopApiOndertekening(const QString& tekst);
// The Authorization header value of the REST calls: "Basic " and the Base64
// form of id ":" secret.
QByteArray ShopApiBasicHeader(const QString& id, const QString& secret);
// The user agent of the calls to the shop: "brevanto/" and the file version
// ("No Version information found" when there is none).
QByteArray ShopApiUserAgent();
// The code as one path segment: everything but letters, digits and "-._~"
// percent-encoded ("a/b?c" -> "a%2Fb%3Fc"). Empty for "", "." and "..",
// which cannot be a segment.
QString ShopApiPadSegment(const QString& code);

// --- the signed calls (the "api" entry) ----------------------------------------------
// The common form of the "api" entry. signatureValues are signed between
// action and secret; parameterLines are "name=value" lines (values already in
// the query encoding) separated by CR. A shop that did not answer leaves the
// three texts empty.
void CallShopApi(const QString& api, const QString& action, const QString& signatureValues,
                 const QString& parameterLines, const QString& shop, bool preview, QString& response,
                 QString& responseCode, QString& errors);

// Sets a campaign's subject; an empty name becomes the campaign and is passed
// back. The response code as an integer, 501 when it is none.
int SetMailCampaignSubject(const QString& campaign, QString& name, QString& response);
// Hands one mail of a campaign to the shop. The articles are digits and
// commas only; anything else sends nothing and the errors text says why.
// Errors "false" (any case) give "". Raises EShopApiFout when the shop did
// not answer, so that the caller keeps its due mails.
void QueueCampaignMail(const QString& campaign, const QString& email, const QString& templateName,
                       const QString& articles, const QString& name, int delay, QString& response, QString& errors);
// Makes the shop process a campaign's mails; raises as QueueCampaignMail.
void ProcessCampaignMails(const QString& campaign, QString& response, QString& errors);

// --- budgets ---------------------------------------------------------------------------------
// The budget dataset the budget dialog owns: Nieuw, Ingangsdatum, Einddatum,
// Dagbudget (an amount). Declares the fields of a closed table.
void BudgetDatasetVelden(TMemTable& budgets);
// The period choice's items.
inline constexpr int kBudgetPerWeek = 0;
inline constexpr int kBudgetPerMaand = 1;

// Loads a customer's budgets from the shop into the dataset (emptied first)
// and sets the period choice; any status but 200, or no answer, leaves the
// dataset empty and the choice as it was.
void LoadCustomerBudgets(const QString& user, TMemTable& budgets, int& periodChoice, const QString& shop);
// Saves one budget; true when the shop answered 200. Another status shows
// the warning "Budget API nr. " and the status; no answer raises.
bool SaveCustomerBudget(const QString& user, bool weekly, const QString& shop, Currency dailyAmount,
                        const QDate& startDate);

// --- subscriptions ---------------------------------------------------------------------
// Reports the status of a subscription's order; raises when the shop did not
// answer. A subscription id that cannot be a path segment sends nothing.
void PostSubscriptionOrderStatus(const QString& subscriptionId, const QString& user, const QString& orderId,
                                 const QString& statusText, const QDate& shipmentDate);
// Asks the shop to prepare its subscription files (the progress window of
// 31055 meanwhile); id and secret only as the answer to a challenge.
void RequestSubscriptions();
// One double quote off each end, "\/" as "/" and "\u0026" as "&".
QString UnescapeJsonText(const QString& text);

// --- the REST API v2 ---------------------------------------------------------------------
// The kinds of PostShopApiV2.
inline constexpr int kShopApiParcel = 0;
inline constexpr int kShopApiReviewInvite = 2;
inline constexpr int kShopApiPaymentRequest = 3;
inline constexpr int kShopApiStock = 4;
inline constexpr int kShopApiUserConvert = 5;

// Posts a body to the REST API. A kind outside the table, or an account code
// (kind 5) that cannot be a path segment, sends nothing: status -1. No answer
// raises EShopApiFout. The status is not judged here.
void PostShopApiV2(int kind, const QString& body, const QString& accountCode, bool preview, const QString& shop,
                   int& status, QString& reply);
// Reads the parcel (or, plural, the parcels) of a code; no answer gives
// status -1 and an empty reply.
void GetShopApiParcel(bool plural, const QString& code, bool preview, const QString& shop, int& status, QString& reply);

}  // namespace brevanto
