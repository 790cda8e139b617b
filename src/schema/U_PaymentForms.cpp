/*
 * Builds the HTML payment form that a shop page posts to a payment provider. PaymentForm looks a
 * provider up by name in kForms, picks its Smarty or its Twig text, fills in PayPal's address and
 * sets the line ends; the other BR_ tokens stay in the result for its caller. The texts read the
 * order from the shop's own template variables, so amounts, hashes and return addresses are worked
 * out only when the shop renders the page. The two texts of a provider describe the same payment,
 * so a change to a field usually concerns both. WebPayFormAddresses stands apart and joins two
 * host names with a path.
 */
#include "schema/U_PaymentForms.h"

namespace brevanto {

// Provider addresses. They are the implementation's configuration: one place
// to change when a provider moves.
const char* const kPayPalCheckout = "https://www.paypal.com/cgi-bin/webscr";
// A const at namespace scope has internal linkage unless an earlier declaration says extern, so
// other sources can link to these addresses only through such a declaration in the header. Apart
// from PayPal's, none of them is put into a form here: the iDEAL text keeps its
// BR_PAYMENTPROCESSURL token as the action.
const char* const kIdealEasyOrderPage = "https://internetkassa.abnamro.nl/ncol/prod/orderstandard.asp";
const char* const kChronoPayShopPage = "https://secure.chronopay.com/index_shop.cgi";
// The two Kadobon addresses differ in the host alone. The form names neither; its action is the
// BR_PAYMENTPROCESS_KA_SCRIPT token.
const char* const kKadobonHost1 = "https://www.kadobon-online.nl/OrderPayment.aspx";
const char* const kKadobonHost2 = "https://secure.kadobon-online.nl/OrderPayment.aspx";
// Paybox has no row in kForms, so PaymentForm returns nothing for it and a change to these two
// addresses alters no form text.
const char* const kPayboxPreProduction = "https://preprod-tpeweb.paybox.com/cgi/MYchoix_pagepaiement.cgi";
const char* const kPayboxProduction = "https://tpeweb.paybox.com/cgi/MYchoix_pagepaiement.cgi";
const char* const kBuckarooLiveCheckout = "https://checkout.buckaroo.nl/html/";
const char* const kSkrillPaymentEndpoint = "https://pay.skrill.com/app/payment.pl";
// Host only, with no path and no closing slash, as with the two WebPay hosts below; whatever is
// appended has to begin with a slash.
const char* const kNestPayTestGateway = "https://entegrasyon.asseco-see.com.tr";
const char* const kWebPayTestHost = "https://ipgtest.monri.com";
const char* const kWebPayProductionHost = "https://ipg.monri.com";
const char* const kWorldlinePlaceholder = "https://payment-webinit.sips-services.com/paymentInit";

// Returns two addresses in one string, the test one first and the production one second, with a
// single carriage return between them and none at the end. Code that splits the result must split
// on CR, not on LF or CR LF. The path is appended to both hosts as it stands: "/form" gives test
// host plus "/form", CR, production host plus "/form". An empty path leaves the bare hosts.
QString WebPayFormAddresses(const QString& path) {
  return QString::fromUtf8(kWebPayTestHost) + path + u'\r' + QString::fromUtf8(kWebPayProductionHost) + path;
}

namespace {

// The customer fields of the older syntax and of the template syntax.
const char* const kPayPalOld = R"F(<form name="form1" action="<BR_PAYPAL_CHECKOUT/>" method="post" target="_top">
<input type="hidden" name="cmd" value="_xclick">
<input type="hidden" name="business" value="<BR_PAYMENTPROCESS_PAYPAL_BUSINESS/>">
<input type="hidden" name="return" value="<BR_PAYMENTPROCESS_PAYPAL_RETURN/>">
<input type="hidden" name="undefined_quantity" value="0">
<input type="hidden" name="item_name" value="{$BR_TEXT_ORDER}: {$order_id}">
<input type="hidden" name="item_number" value="{$order_id}">
<input type="hidden" name="amount" value="{$total_cost|string_format:"%.2f"}">
<input type="hidden" name="no_shipping" value="1">
<input type="hidden" name="cancel_return" value="<BR_PAYMENTPROCESS_PAYPAL_CANCEL_RETURN/>">
<input type="hidden" name="no_note" value="1">
<input type="hidden" name="currency_code" value="<BR_PAYMENTPROCESS_PAYPAL_CURRENCY/>">
<input type="hidden" name="lc" value="{if $lang|upper eq 'EN'}GB{else}{$lang|upper}{/if}">
<input type="hidden" name="first_name" value="{$first_name}">
<input type="hidden" name="last_name" value="{$last_name}">
<input type="hidden" name="address1" value="{$street}">
<input type="hidden" name="city" value="{$town}">
<input type="hidden" name="zip" value="{$zip_code}">
<input type="hidden" name="night_phone_a" value="{$phone}">
</form>
)F";

// The variable lc is set before the form because a field near the end needs it: locale "nl"
// becomes "NL", while "en" becomes "EN" and is then sent as "GB". The empty third argument of
// number_format matters, since Twig's default puts a comma between thousands: 1234.5 must go out
// as 1234.50, not 1,234.50. Both return addresses come from shop routes that carry the order
// number, where the older text uses tokens.
const char* const kPayPalTvl = R"F({% set lc = app.request.locale|upper %}
<form name="form1" action="<BR_PAYPAL_CHECKOUT/>" method="post" target="_top">
<input type="hidden" name="cmd" value="_xclick">
<input type="hidden" name="business" value="<BR_PAYMENTPROCESS_PAYPAL_BUSINESS/>">
<input type="hidden" name="return" value="{{ url('psp_success', {orderId: order.orderId}) }}">
<input type="hidden" name="undefined_quantity" value="0">
<input type="hidden" name="item_name" value="{{ 'header.order'|trans }}: {{ order.orderId }}">
<input type="hidden" name="item_number" value="{{ order.orderId }}">
<input type="hidden" name="amount" value="{{ order.price|number_format(2, '.', '') }}">
<input type="hidden" name="no_shipping" value="1">
<input type="hidden" name="cancel_return" value="{{ url('psp_cancel', {orderId: order.orderId}) }}">
<input type="hidden" name="no_note" value="1">
<input type="hidden" name="currency_code" value="<BR_PAYMENTPROCESS_PAYPAL_CURRENCY/>">
<input type="hidden" name="lc" value="{{ lc == 'EN' ? 'GB' : lc }}">
<input type="hidden" name="first_name" value="{{ order.invoiceAddress.firstName }}">
<input type="hidden" name="last_name" value="{{ order.invoiceAddress.lastName }}">
<input type="hidden" name="address1" value="{{ order.invoiceAddress.address }}">
<input type="hidden" name="city" value="{{ order.invoiceAddress.town }}">
<input type="hidden" name="zip" value="{{ order.invoiceAddress.zipcode }}">
<input type="hidden" name="night_phone_a" value="{{ order.invoiceAddress.phone }}">
</form>
)F";

// Posts to a script in the shop itself, not to the provider. The script name follows the
// BR_CATALOGURL token directly, so the value filled in must end with a slash. The double quotes
// around %.2f do not end the value attribute: Smarty consumes them while rendering, and the
// browser sees just the number, such as 12.50.
const char* const kOuroborosOld =
    R"F(<form name="form1" action="<BR_CATALOGURL/>ouroboros_redirect.php" method="post" target="_top">
<input type="hidden" name="amount" value="{$total_cost|string_format:"%.2f"}">
<input type="hidden" name="currency" value="<BR_OPG_CURRENCY/>">
<input type="hidden" name="customer_surname" value="{$first_name}">
<input type="hidden" name="customer_name" value="{$last_name}">
<input type="hidden" name="customer_email" value="{$email}">
<input type="hidden" name="customer_telephone" value="{$phone}">
<input type="hidden" name="customer_address" value="{$street}">
<input type="hidden" name="customer_city" value="{$town}">
<input type="hidden" name="customer_country" value="{$country}">
<input type="hidden" name="customer_zip" value="{$zip_code}">
<input type="hidden" name="lang" value="<BR_OPG_LANG/>">
<input type="hidden" name="disp_currencies" value="<BR_OPG_DISP_CURRENCIES/>">
<input type="hidden" name="redirect" value="1">
<input type="hidden" name="dept_code" value="<BR_OPG_DEPT_CODE/>">
<input type="hidden" name="fullurl" value="<BR_CATALOGURL/>">
<input type="hidden" name="order_id" value="{$order_id}">
</form>
)F";

// Posts to the same script as the older text, so the field names have to stay equal in both. Here
// the country is sent as the address's ISO code.
const char* const kOuroborosTvl =
    R"F(<form name="form1" action="<BR_CATALOGURL/>ouroboros_redirect.php" method="post" target="_top">
<input type="hidden" name="amount" value="{{ order.price|number_format(2, '.', '') }}">
<input type="hidden" name="currency" value="<BR_OPG_CURRENCY/>">
<input type="hidden" name="customer_surname" value="{{ order.invoiceAddress.firstName }}">
<input type="hidden" name="customer_name" value="{{ order.invoiceAddress.lastName }}">
<input type="hidden" name="customer_email" value="{{ order.invoiceAddress.email }}">
<input type="hidden" name="customer_telephone" value="{{ order.invoiceAddress.phone }}">
<input type="hidden" name="customer_address" value="{{ order.invoiceAddress.address }}">
<input type="hidden" name="customer_city" value="{{ order.invoiceAddress.town }}">
<input type="hidden" name="customer_country" value="{{ order.invoiceAddress.countryISO }}">
<input type="hidden" name="customer_zip" value="{{ order.invoiceAddress.zipcode }}">
<input type="hidden" name="lang" value="<BR_OPG_LANG/>">
<input type="hidden" name="disp_currencies" value="<BR_OPG_DISP_CURRENCIES/>">
<input type="hidden" name="redirect" value="1">
<input type="hidden" name="dept_code" value="<BR_OPG_DEPT_CODE/>">
<input type="hidden" name="fullurl" value="<BR_CATALOGURL/>">
<input type="hidden" name="order_id" value="{{ order.orderId }}">
</form>
)F";

// The total goes out twice, as a decimal and as whole cents: 12.34 gives "12.34" and 1234. The
// rounding is needed because a product such as 19.99 * 100 can land just below 1999 in binary
// floating point, and cutting it off would lose a cent. The equation also contains a closing
// parenthesis followed by a quote, which would end a raw string without a delimiter; that is why
// the literals need the F.
const char* const kWSpayOld =
    R"F(<form name="form1" action="<BR_CATALOGURL/>wspay_redirect.php" method="post" target="_top">
<input type="hidden" name="ShoppingCartID" value="{$order_id}">
<input type="hidden" name="TotalAmount" value="{$total_cost|string_format:"%.2f"}">
<input type="hidden" name="TotalAmountInDec" value="{math equation="round(x*100)" x=$total_cost}">
<input type="hidden" name="CustomerFirstName" value="{$first_name}">
<input type="hidden" name="CustomerLastName" value="{$last_name}">
<input type="hidden" name="CustomerAddress" value="{$street}">
<input type="hidden" name="CustomerCity" value="{$town}">
<input type="hidden" name="CustomerZIP" value="{$zip_code}">
<input type="hidden" name="CustomerCountry" value="{$country}">
<input type="hidden" name="CustomerPhone" value="{$phone}">
<input type="hidden" name="CustomerEmail" value="{$email}">
<input type="hidden" name="fullurl" value="<BR_CATALOGURL/>">
</form>
)F";

// The parentheses around the product are required. A Twig filter binds tighter than the
// multiplication, so without them round would apply to 100 alone and the price would keep its
// fraction.
const char* const kWSpayTvl =
    R"F(<form name="form1" action="<BR_CATALOGURL/>wspay_redirect.php" method="post" target="_top">
<input type="hidden" name="ShoppingCartID" value="{{ order.orderId }}">
<input type="hidden" name="TotalAmount" value="{{ order.price|number_format(2, '.', '') }}">
<input type="hidden" name="TotalAmountInDec" value="{{ (order.price * 100)|round }}">
<input type="hidden" name="CustomerFirstName" value="{{ order.invoiceAddress.firstName }}">
<input type="hidden" name="CustomerLastName" value="{{ order.invoiceAddress.lastName }}">
<input type="hidden" name="CustomerAddress" value="{{ order.invoiceAddress.address }}">
<input type="hidden" name="CustomerCity" value="{{ order.invoiceAddress.town }}">
<input type="hidden" name="CustomerZIP" value="{{ order.invoiceAddress.zipcode }}">
<input type="hidden" name="CustomerCountry" value="{{ order.invoiceAddress.countryISO }}">
<input type="hidden" name="CustomerPhone" value="{{ order.invoiceAddress.phone }}">
<input type="hidden" name="CustomerEmail" value="{{ order.invoiceAddress.email }}">
<input type="hidden" name="fullurl" value="<BR_CATALOGURL/>">
</form>
)F";

// The amount is in whole cents, so 12.34 is sent as 1234. All four outcomes lead to the same page,
// built from the catalogue address, the language code and "_home.html"; with code "en" that is
// "en_home.html". The page reached therefore does not tell an accepted payment from a declined
// one.
const char* const kIdealEasyOld = R"F(<form name="form1" action="<BR_PAYMENTPROCESSURL/>" method="post" target="_top">
<input type="hidden" name="PSPID" value="<BR_PAYMENTPROCESSID/>">
<input type="hidden" name="orderID" value="{$order_id}">
<input type="hidden" name="amount" value="{math equation="round(x*100)" x=$total_cost}">
<input type="hidden" name="currency" value="<BR_PAYMENTPROCESSCURRENCY/>">
<input type="hidden" name="language" value="<BR_PAYMENTPROCESSOGONELANGUAGE/>">
<input type="hidden" name="RL" value="ncol_2.0">
<input type="hidden" name="TP" value="<BR_CATALOGURL/>template_ogone.html">
<input type="hidden" name="accepturl" value="<BR_CATALOGURL/><BR_LANGUAGECODE/>_home.html">
<input type="hidden" name="declineurl" value="<BR_CATALOGURL/><BR_LANGUAGECODE/>_home.html">
<input type="hidden" name="exceptionurl" value="<BR_CATALOGURL/><BR_LANGUAGECODE/>_home.html">
<input type="hidden" name="cancelurl" value="<BR_CATALOGURL/><BR_LANGUAGECODE/>_home.html">
</form>
)F";

// Success has a route of its own here, while declined, failed and cancelled payments share
// psp_cancel. The code behind that route cannot tell these three apart by the address alone.
const char* const kIdealEasyTvl = R"F(<form name="form1" action="<BR_PAYMENTPROCESSURL/>" method="post" target="_top">
<input type="hidden" name="PSPID" value="<BR_PAYMENTPROCESSID/>">
<input type="hidden" name="orderID" value="{{ order.orderId }}">
<input type="hidden" name="amount" value="{{ (order.price * 100)|round }}">
<input type="hidden" name="currency" value="<BR_PAYMENTPROCESSCURRENCY/>">
<input type="hidden" name="language" value="{{ app.request.locale }}">
<input type="hidden" name="RL" value="ncol_2.0">
<input type="hidden" name="ACCEPTURL" value="{{ url('psp_success', {orderId: order.orderId}) }}">
<input type="hidden" name="declineurl" value="{{ url('psp_cancel', {orderId: order.orderId}) }}">
<input type="hidden" name="exceptionurl" value="{{ url('psp_cancel', {orderId: order.orderId}) }}">
<input type="hidden" name="cancelurl" value="{{ url('psp_cancel', {orderId: order.orderId}) }}">
</form>
)F";

// The order number travels in three fields: product_name, cs1 and transaction_id. Keep them equal
// when its format changes. The price is a decimal with a point and two places, not cents.
const char* const kChronoPayOld = R"F(<form name="form1" action="<BR_PAYMENTPROCESSURL/>" method="post" target="_top">
<input type="hidden" name="product_id" value="<BR_PAYMENTPROCESSID/>">
<input type="hidden" name="product_name" value="{$order_id}">
<input type="hidden" name="product_price" value="{$total_cost|string_format:"%.2f"}">
<input type="hidden" name="language" value="<BR_PAYMENTPROCESSLANGUAGE/>">
<input type="hidden" name="f_name" value="{$first_name}">
<input type="hidden" name="s_name" value="{$last_name}">
<input type="hidden" name="street" value="{$street}">
<input type="hidden" name="city" value="{$town}">
<input type="hidden" name="zip" value="{$zip_code}">
<input type="hidden" name="country" value="{$country}">
<input type="hidden" name="phone" value="{$phone}">
<input type="hidden" name="email" value="{$email}">
<input type="hidden" name="cs1" value="{$order_id}">
<input type="hidden" name="transaction_id" value="{$order_id}">
</form>
)F";

// The locale is put in upper case, so "nl" is sent as "NL"; the iDEAL and WebPay texts send it
// unchanged.
const char* const kChronoPayTvl = R"F(<form name="form1" action="<BR_PAYMENTPROCESSURL/>" method="post" target="_top">
<input type="hidden" name="product_id" value="<BR_PAYMENTPROCESSID/>">
<input type="hidden" name="product_name" value="{{ order.orderId }}">
<input type="hidden" name="product_price" value="{{ order.price|number_format(2, '.', '') }}">
<input type="hidden" name="language" value="{{ app.request.locale|upper }}">
<input type="hidden" name="f_name" value="{{ order.invoiceAddress.firstName }}">
<input type="hidden" name="s_name" value="{{ order.invoiceAddress.lastName }}">
<input type="hidden" name="street" value="{{ order.invoiceAddress.address }}">
<input type="hidden" name="city" value="{{ order.invoiceAddress.town }}">
<input type="hidden" name="zip" value="{{ order.invoiceAddress.zipcode }}">
<input type="hidden" name="country" value="{{ order.invoiceAddress.countryISO }}">
<input type="hidden" name="phone" value="{{ order.invoiceAddress.phone }}">
<input type="hidden" name="email" value="{{ order.invoiceAddress.email }}">
<input type="hidden" name="cs1" value="{{ order.orderId }}">
<input type="hidden" name="transaction_id" value="{{ order.orderId }}">
</form>
)F";

// The PHP block must come before the form, because it assigns the value and signature that the
// fields print. The amount has a decimal comma and no thousands separator, and the same text is
// both hashed and sent: order 57 at 12.5 hashes the merchant number, "-ORD57-12,50" and the salt.
// Changing the notation in one place only would break the signature. The salt enters the hash but
// no field. The tokens must be filled in before Smarty runs, or the hash covers the token text
// itself.
const char* const kKadobonOld = R"F({php}
$value = number_format($this->get_template_vars('total_cost'), 2, ',', '');
$this->assign('ka_value', $value);
$this->assign('ka_sign', strtoupper(hash('sha512', '<BR_PAYMENTPROCESS_KA_MERCHANTID/>' . '-ORD' . $this->get_template_vars('order_id') . '-' . $value . '<BR_PAYMENTPROCESS_KA_SECRETSALT/>')));
{/php}
<form name="form1" action="<BR_PAYMENTPROCESS_KA_SCRIPT/>" method="get" target="_top">
<input type="hidden" name="merchantId" value="<BR_PAYMENTPROCESS_KA_MERCHANTID/>">
<input type="hidden" name="reference" value="ORD{$order_id}">
<input type="hidden" name="value" value="{$ka_value}">
<input type="hidden" name="sign" value="{$ka_sign}">
</form>
)F";

// Signs the same text as the older form and puts the SHA-512 in upper case as well. Twig has no
// hash function of its own, so the shop's Twig environment must supply one; the WebPay, Ingenico
// and Worldline texts depend on it too.
const char* const kKadobonTvl = R"F({% set value = order.price|number_format(2, ',', '') %}
{% set sign = hash('sha512', '<BR_PAYMENTPROCESS_KA_MERCHANTID/>' ~ '-ORD' ~ order.orderId ~ '-' ~ value ~ '<BR_PAYMENTPROCESS_KA_SECRETSALT/>')|upper %}
<form name="form1" action="<BR_PAYMENTPROCESS_KA_SCRIPT/>" method="get" target="_top">
<input type="hidden" name="merchantId" value="<BR_PAYMENTPROCESS_KA_MERCHANTID/>">
<input type="hidden" name="reference" value="ORD{{ order.orderId }}">
<input type="hidden" name="value" value="{{ value }}">
<input type="hidden" name="sign" value="{{ sign }}">
</form>
)F";

// The amount in cents is worked out once and used for both the digest and its field, so the two
// cannot differ. The digest covers key, order number, amount and currency with nothing between
// them: order 57 at 12.34 hashes the key, "571234" and the currency. Their order is part of the
// signature. Unlike the Kadobon signature, this one stays in the case that hash returns.
const char* const kWebPayTvl = R"F({% set amount = (order.price * 100)|round %}
{% set digest = hash('sha512', '<BR_PSP_WEBPAY_KEY/>' ~ order.orderId ~ amount ~ '<BR_PSP_WEBPAY_CURRENCY/>') %}
<form action="<BR_PSP_WEBPAY_HOSTNAME/>" method="post">
<input type="hidden" name="transaction_type" value="<BR_PSP_WEBPAY_TRANSACTIONTYPE/>">
<input type="hidden" name="language" value="{{ app.request.locale }}">
<input type="hidden" name="authenticity_token" value="<BR_PSP_WEBPAY_AUTHTOKEN/>">
<input type="hidden" name="digest" value="{{ digest }}">
<input type="hidden" name="order_info" value="{{ order.orderId }}">
<input type="hidden" name="order_number" value="{{ order.orderId }}">
<input type="hidden" name="amount" value="{{ amount }}">
<input type="hidden" name="currency" value="<BR_PSP_WEBPAY_CURRENCY/>">
<input type="hidden" name="ch_full_name" value="{{ order.invoiceAddress.fullName|url_encode }}">
<input type="hidden" name="ch_address" value="{{ order.invoiceAddress.address|url_encode }}">
<input type="hidden" name="ch_city" value="{{ order.invoiceAddress.town|url_encode }}">
<input type="hidden" name="ch_zip" value="{{ order.invoiceAddress.zipcode|url_encode }}">
<input type="hidden" name="ch_country" value="{{ order.invoiceAddress.country|url_encode }}">
<input type="hidden" name="ch_phone" value="{{ order.invoiceAddress.phone|url_encode }}">
<input type="hidden" name="ch_email" value="{{ order.invoiceAddress.email|url_encode }}">
</form>
)F";

// The fields are gathered in an array first, so that the signature and the form come from the same
// values. ksort puts the names in alphabetical order, then each non-empty value adds name, "=",
// value and the BR_PAYMENTPROCESSEXTRA text to the string to hash; order 57 adds "ORDERID=57" plus
// that text. Empty values are left out of the hash but still posted as empty fields. The hash
// takes the raw values; escaping is applied only when they are printed, and the browser undoes it
// before sending.
const char* const kIngenicoOld = R"F({php}
$p = array(
  'ACCEPTURL' => '<BR_CATALOGURL/>index.php?action=psp_success_url',
  'AMOUNT' => round($this->get_template_vars('total_cost') * 100),
  'CANCELURL' => '<BR_CATALOGURL/>index.php?action=psp_cancel_url',
  'CN' => $this->get_template_vars('first_name') . ' ' . $this->get_template_vars('last_name'),
  'CURRENCY' => '<BR_PAYMENTPROCESSCURRENCY/>',
  'DECLINEURL' => '<BR_CATALOGURL/>index.php?action=psp_cancel_url',
  'EMAIL' => $this->get_template_vars('email'),
  'EXCEPTIONURL' => '<BR_CATALOGURL/>index.php?action=psp_cancel_url',
  'LANGUAGE' => '<BR_PAYMENTPROCESSOGONELANGUAGE/>',
  'ORDERID' => $this->get_template_vars('order_id'),
  'OWNERADDRESS' => $this->get_template_vars('street'),
  'OWNERCTY' => $this->get_template_vars('country'),
  'OWNERTELNO' => $this->get_template_vars('phone'),
  'OWNERTOWN' => $this->get_template_vars('town'),
  'OWNERZIP' => $this->get_template_vars('zip_code'),
  'PSPID' => '<BR_PAYMENTPROCESSID/>',
  'TP' => '<BR_CATALOGURL/>template_ogone.html');
ksort($p);
$s = '';
foreach ($p as $k => $v) { if ($v !== '') $s .= $k . '=' . $v . '<BR_PAYMENTPROCESSEXTRA/>'; }
$this->assign('p', $p);
$this->assign('shasign', strtoupper(hash('sha256', $s)));
{/php}
<form name="form1" action="<BR_PAYMENTPROCESSURL/>" method="post" target="_top">
{foreach from=$p key=k item=v}<input type="hidden" name="{$k}" value="{$v|escape}">
{/foreach}<input type="hidden" name="SHASIGN" value="{$shasign}">
</form>
)F";

// Nothing sorts here: the map is written in alphabetical order and the loop hashes it in that
// order, so a new field must be inserted at its alphabetical place, not added at the end. The
// empty s has to be set before the loop, because Twig drops variables that are first set inside
// one, and the signature below needs the result. An amount of 0 does not count as empty in Twig
// and is hashed.
const char* const kIngenicoTvl = R"F({% set a = order.invoiceAddress %}
{% set p = {
  'ACCEPTURL': url('psp_success', {orderId: order.orderId}),
  'AMOUNT': (order.price * 100)|round,
  'CANCELURL': url('psp_cancel', {orderId: order.orderId}),
  'CN': a.fullName,
  'CURRENCY': '<BR_PAYMENTPROCESSCURRENCY/>',
  'DECLINEURL': url('psp_cancel', {orderId: order.orderId}),
  'EMAIL': a.email,
  'EXCEPTIONURL': url('psp_cancel', {orderId: order.orderId}),
  'LANGUAGE': app.request.locale,
  'ORDERID': order.orderId,
  'OWNERADDRESS': a.address,
  'OWNERCTY': a.country,
  'OWNERTELNO': a.phone,
  'OWNERTOWN': a.town,
  'OWNERZIP': a.zipcode,
  'PSPID': '<BR_PAYMENTPROCESSID/>'} %}
{% set s = '' %}
{% for k, v in p %}{% if v is not empty %}{% set s = s ~ k ~ '=' ~ v ~ '<BR_PAYMENTPROCESSEXTRA/>' %}{% endif %}{% endfor %}
<form name="form1" action="<BR_PAYMENTPROCESSURL/>" method="post" target="_top">
{% for k, v in p %}<input type="hidden" name="{{ k }}" value="{{ v|url_encode }}">
{% endfor %}<input type="hidden" name="SHASIGN" value="{{ hash('sha256', s)|upper }}">
</form>
)F";

// Packs the whole payment into one text of name=value pairs separated by "|", so no value may
// contain that sign. The currency code is the token's value without its first six characters; a
// value of nine characters leaves the last three. The seal is the SHA-256 of that text in UTF-8
// with the secret key behind it, and the text is posted as Data beside it. Changing the pairs or
// their order after the seal is computed would make the two disagree. The order number serves as
// transaction reference too, so a second attempt for one order repeats it.
const char* const kWorldlineOld = R"F({php}
$data = 'amount=' . round($this->get_template_vars('total_cost') * 100)
  . '|currencyCode=' . substr('<BR_PAYMENTPROCESS_RO_CCODE/>', 6)
  . '|merchantId=<BR_PAYMENTPROCESS_RO_MERCHANTID/>'
  . '|normalReturnUrl=<BR_PAYMENTPROCESS_RO_RETURNURL/>'
  . '|transactionReference=' . $this->get_template_vars('order_id')
  . '|keyVersion=<BR_PAYMENTPROCESS_RO_KEYVERSION/>'
  . '|customerLanguage=' . $this->get_template_vars('lang')
  . '|paymentMeanBrandList=<BR_PAYMENTPROCESS_RO_PMEANBRANDLIST/>'
  . '|orderId=' . $this->get_template_vars('order_id');
$this->assign('ro_data', $data);
$this->assign('ro_seal', hash('sha256', utf8_encode($data) . '<BR_PAYMENTPROCESS_RO_SECRETKEY/>'));
{/php}
<form name="form1" action="<BR_PAYMENTPROCESS_RO_SCRIPT/>" method="post" target="_top">
<input type="hidden" name="InterfaceVersion" value="<BR_PAYMENTPROCESS_RO_INTERFACEVERSION/>">
<input type="hidden" name="Data" value="{$ro_data}">
<input type="hidden" name="Seal" value="{$ro_seal}">
</form>
)F";

// Filters bind tighter than the joining "~": round applies only to the product in parentheses and
// slice(6) only to the currency token, not to the text built so far. Compared with the older text,
// this one adds an automaticResponseUrl, and it takes both addresses from shop routes with the
// order number instead of from a token.
const char* const kWorldlineTvl = R"F({% set data = 'amount=' ~ (order.price * 100)|round
  ~ '|currencyCode=' ~ '<BR_PAYMENTPROCESS_RO_CCODE/>'|slice(6)
  ~ '|merchantId=<BR_PAYMENTPROCESS_RO_MERCHANTID/>'
  ~ '|normalReturnUrl=' ~ url('psp_return', {orderId: order.orderId})
  ~ '|automaticResponseUrl=' ~ url('psp_callback', {orderId: order.orderId})
  ~ '|transactionReference=' ~ order.orderId
  ~ '|keyVersion=<BR_PAYMENTPROCESS_RO_KEYVERSION/>'
  ~ '|customerLanguage=' ~ app.request.locale
  ~ '|paymentMeanBrandList=<BR_PAYMENTPROCESS_RO_PMEANBRANDLIST/>'
  ~ '|orderId=' ~ order.orderId %}
<form name="form1" action="<BR_PAYMENTPROCESS_RO_SCRIPT/>" method="post" target="_top">
<input type="hidden" name="InterfaceVersion" value="<BR_PAYMENTPROCESS_RO_INTERFACEVERSION/>">
<input type="hidden" name="Data" value="{{ data }}">
<input type="hidden" name="Seal" value="{{ hash('sha256', data|utf8_encode ~ '<BR_PAYMENTPROCESS_RO_SECRETKEY/>') }}">
</form>
)F";

// One provider with its two texts. The pointers refer to string literals, which live as long as
// the program, so nothing is owned or freed. Rows are filled by position: swapping the last two
// members of a row still compiles, but gives a shop the wrong template language.
struct rForm {
  // The lookup key, read as Latin-1; a name with characters outside that set would need another
  // comparison in PaymentForm.
  const char* name;
  // The Smarty text, returned when templateForm is false.
  const char* older;
  // The Twig text, returned when templateForm is true.
  const char* current;
};

// The names are what callers pass as the group, so rewording one here makes the lookup fail for
// everyone who still uses the old spelling. They must stay distinct, as the first match wins.
const rForm kForms[] = {
    {"PayPal", kPayPalOld, kPayPalTvl},
    {"Ouroboros Payment Gateway", kOuroborosOld, kOuroborosTvl},
    {"WSpay", kWSpayOld, kWSpayTvl},
    {"iDEAL Easy ABN Amro", kIdealEasyOld, kIdealEasyTvl},
    {"ChronoPay", kChronoPayOld, kChronoPayTvl},
    {"Kadobon-online", kKadobonOld, kKadobonTvl},
    {"WebPay", "", kWebPayTvl},
    {"Ingenico Payment Services", kIngenicoOld, kIngenicoTvl},
    {"Worldline/Atos Sips", kWorldlineOld, kWorldlineTvl},
};

}  // namespace

// The group must equal a name in kForms exactly, capitals and spaces included: "PayPal" is found,
// "paypal" is not. The flag chooses between the two syntaxes and has to match the template engine
// of the shop, since neither engine understands the other's placeholders.
QString PaymentForm(const QString& group, bool templateForm) {
  for (const rForm& f : kForms)
    if (group == QLatin1String(f.name)) {
      // This makes a copy, so the replacements below leave the shared literals untouched and every
      // call starts from the same text.
      QString text = QString::fromUtf8(templateForm ? f.current : f.older);
      // Only the PayPal texts hold this token; for the other providers the call changes nothing.
      text.replace(QStringLiteral("<BR_PAYPAL_CHECKOUT/>"), QString::fromUtf8(kPayPalCheckout));
      // Stored code blocks use CR LF line ends.
      text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
      // Line breaks in a raw literal are plain LF, so each became exactly one CR LF. Running the
      // same replacement again on this result would double the CR.
      return text;
    }
  // An unknown group yields a null string and no error, so a caller has to test for an empty
  // result.
  return {};
}

}  // namespace brevanto
