#pragma once
// Test administrations for benchmarks: an administration folder made the way
// the program makes a new one (its database folder and its database with the
// base schema, through the program's own creation code), filled in bulk with
// synthetic but realistic rows (catalogue tree, articles, customers with
// their addresses, sales with their lines). The same seed gives the same rows.

#include "platform/db/U_DbConnection.h"

#include <QString>
#include <QStringList>

#include <libpq-fe.h>

#include <functional>

namespace brevanto::bench {

struct rBenchDataOptions {
  QString folder;      // the administration folder (made when missing; must hold no database yet)
  int articles = 0;    // rows of Artikels
  int customers = 0;   // rows of Klanten, each with one address
  int salesLines = 0;  // rows of Verkoop, in sales of one to five lines
  // When more than 0: the lines spread over this many sales (rows of
  // Verkoophandelingen), as evenly as they divide, instead of one to five a
  // sale; at most one sale a line.
  int sales = 0;
  // The catalogue tree's size when set (groups, categories per group,
  // subcategories per category); else 3 to 40 groups by the articles, of
  // five categories of three subcategories.
  int treeGroups = 0;
  int treeCategories = 0;
  int treeSubcategories = 0;
  quint32 seed = 1;
  // What the till's lookups meet as well: one article in ten with an extra
  // barcode, one in fifty with a shortcut elsewhere (copying its barcode and
  // codes), one in a hundred archived, and customers with a card barcode.
  bool lookupExtras = false;
  // What the customer price meets: twenty discount schemes of three rows on
  // one article in two, three quantity tiers on one in three, a price of
  // price type 1 on one in two, one or two extra levies on one in four,
  // discount categories, a discount form "BENCH", and the first customer with
  // price type 1 and that form.
  bool priceExtras = false;
  // What the day overview reads: an invoice with lines for every sale (one
  // line in twenty without a VAT rate), a few hundred sales still to handle,
  // addresses in countries the currency table knows, sales channels and web
  // shops, a payment-or-delivery group, and the sales' amounts.
  bool invoices = false;
  // What the option, variant and language pages meet: shop languages EN and
  // DE selected; on one article in five lists 1 to 3 of 3 to 10 lines with
  // their language rows, date entries, an exclusion rule and a library
  // choice; one in twenty a mother of 2 to 4 variant articles with their
  // option-variant rows; one in ten media-block folders "s" and "l" (a
  // text block, a picture block with its companion, some in a language).
  // Also lightbox rows of two pictures on one article in three, cross-
  // marketing (two articles on one in four), delivery exclusions (one in
  // six), one to three attributes on one in two, tags on one in three,
  // prices in two shops of their own on one in five (multishops on), three
  // free fields with values on one in two, and the four picture names of
  // every article that is not a shortcut ("<number>.jpg").
  // The picture set: the first 1,000 plain articles by number lie in a node
  // of their own (subcategory "Fotoreeks" of the first category; archived
  // ones between them stay archived). Those articles, the archived ones
  // between them and the variants of their mothers have their picture files
  // (four sizes, their lightbox pictures; small JPEGs), and the media-block
  // folders of one in ten of them; every other article names files that are
  // not there. A window that opens on that node, or visits the first 1,000
  // articles by number, meets files everywhere.
  bool catalogueExtras = false;
  // When more than 0: that many selected shop languages, the base language
  // NL first, then the other shop languages and two-letter codes of their
  // own beyond those (as the language rows' codes are two letters); every
  // article with the base texts the text copy reads (price text, the five
  // text headings, cross-marketing and search texts), and the tags and the
  // attributes with three options each (made here when the catalogue extras
  // did not make them). The languages themselves get no rows: copying the
  // texts makes them.
  int languages = 0;
  // What the product-information run meets: barcodes of mixed lengths (one
  // article in two an EAN-13, one in ten each an EAN-13 of the shop's own
  // beginning "2", an EAN-8 and a UPC-A, one in twenty each a free code of
  // 7, 9 and 14 characters, one in forty an EAN-13 after a space and one in
  // forty none), one in ten out of the web shop, and the dates of the last
  // question and the last update: asked today on one in seven, yesterday on
  // one in seven, never on two in seven, else days ago; never updated on the
  // never-asked ones and one in three others. "Today" is the day the
  // generator runs.
  bool productInformation = false;
  // When 0 or more: the sales holding the newest that many lines lie in the
  // 48 months before today, the older ones in the ten years before that;
  // otherwise every sale lies in 2020 to 2023.
  int recentLines = -1;
  // What the stock meets: four main locations holding twenty locations and
  // the undetermined location; every article a standard location, one in ten
  // perishable; stock rows per location and best-before date that add up to
  // the article's stock (perishable articles on one to three dated rows, one
  // in three of them with a row past its date; one other article in five
  // split over a second location), and figures that agree with them (no
  // open orders: planned quantities 0).
  bool stock = false;
  // Discount coupons: codes "BON000001" and on, one in three a percentage,
  // one in five with a few uses left (one in fifty none), one in ten for
  // listed articles, one in eight with a validity window, one in twelve
  // with a minimum order.
  int coupons = 0;
  // What a sale's totals meet: delivery methods with weight and amount tiers
  // and small-order surcharges, payment methods with a surcharge, the
  // order-total levels, and sales of 10, 100 and 1,000 lines (mixed rates,
  // shortcuts, a line of a deleted article, delivery and payment cost
  // lines), referenced "TOTALS-10", "TOTALS-100" and "TOTALS-1000".
  bool saleTotals = false;
  // What the customers window and its lookups meet (customers only): every
  // customer one to three addresses (its main "P" address, then one in two
  // an invoice address "F", one in four a delivery address "A"), zero to
  // three contact persons (order 1 and on; the first on three customers in
  // four), twenty standard criteria ("StdCriteria") with zero to three of
  // them on a customer and an own text on one customer in twenty, tasks on
  // one customer in three (one to three, signalled from 2024 on, one in four
  // done, priorities 0 to 2), five free-field definitions (four texts and a
  // yes/no field) with values on one customer in two, and zero to three
  // contact moments ("Bestanden", data source 1, numbers from 2 on): notes,
  // and one row in three an attachment whose archive file is not there.
  // Drawn from a random stream of their own: the other rows stay as they
  // were without this option.
  bool customerExtras = false;
  // Shop accounts: "li_uuid" (a 36-character identifier) on six customers in
  // ten and "ShopCode" (an account name in mixed case, unique) on seven in
  // ten, taken from the customer's place in the list, not from the random
  // stream, so that the other rows stay as they were without this option.
  bool shopAccounts = false;
  // The till: two tills with card-payment credentials, the payment forms
  // "Contant", "Pin" (the card payment) and "Cadeaubon", five head cashiers
  // with codes "HC1001" to "HC1005" in their protected form (the fifth
  // deleted), the standard denominations (of the reference data), a
  // standard till customer
  // ("Pos_StdCustomer"), an employee limited to the till and three cashiers
  // with badges, and one article in ten with a till colour.
  // What the till's screens meet as well: quick-till articles of their own
  // in group -5 (no category or subcategory; one per thousand articles, 10
  // to 300), picture files of the four sizes for one article in a hundred,
  // and the low VAT rate on one article in five (the others the high one).
  // The walk's fixed rows: the group "Walk" with the articles "Walk A"
  // (EAN-13 8712345000011, 3,59) and "Walk C" (3,01), both including VAT,
  // without category, options, variants or pictures; the head cashier
  // "Walk" with code "1234" (protected form); "Contant" the first payment
  // form; the settings "POS_RoundingTotal" 1, "POS_Interface" 0,
  // "Sales_POS_Customerdisplay_On" on and "Sales_POS_Customerdisplay_Text"
  // "Welkom". The till-only employee "kassa" gets the password of
  // tillPasswordFile when that is given (else none). The workstation's own
  // settings (its receipt printer, "Device_COM1") live in the workstation's
  // file, not in the administration: the test sets them itself.
  bool till = false;
  QString tillPasswordFile;
  // Till receipts of the previous calendar month (with the till): this many,
  // spread over the first tillReceiptCustomers customers in turn, each of
  // one to five lines (one line in three an article of a small popular set,
  // so that some lines of one customer's day are alike), with its sale and
  // its till payments ("Verkoopbetalingen": cash, one in two with change as
  // a "-1" row, or card). Their numbers count on from 1,000,000 (or from
  // the highest invoice or receipt number when that is higher), and none is
  // on an invoice yet. Drawn from a random stream of their own.
  int tillReceipts = 0;
  int tillReceiptCustomers = 2000;
  // Orders to carry out: this many sales of type "Bestelling" of one to five
  // lines (one order in two nothing delivered, the others part of each line),
  // each with a fixed delivery and payment method ("Bench bezorging",
  // "Bench betaling"), on customers that have an invoice address "F", a
  // post address and a contact person; the articles plan the undelivered
  // quantities. Their references are "ORDER-000001" and on. Drawn from a
  // random stream of their own.
  int orders = 0;
  // Open invoices: this many unpaid invoices of one to three lines (VAT 21 %
  // or 9 %), each with a sale of its own, numbered on from the highest
  // invoice, referenced "REF-000001" and on; one in ten partly paid. The
  // stored last invoice number becomes the highest invoice number.
  int openInvoices = 0;
  // Appointments: this many in the agenda of five employees of their own
  // (logging in, "agenda1" to "agenda5"), spread over 2026 and 2027: one in
  // twenty all day, one in ten a series (weekly, every other day or monthly
  // with a count, or every other week without end), one series in three
  // with a deleted and a changed occurrence (rows of their own, besides
  // the count asked), one in three on a customer, labels, done ones before December
  // 2026 and reminders only from July 2027 on; each row with the key the
  // program gives it ("BREntryID_" and its ID). Drawn from a random stream
  // of their own.
  int appointments = 0;
  // The merge pair: two customers of their own ("SAMENBRON", the source,
  // and "SAMENDOEL", the target), each with 10,000 sales of three lines
  // (the lines carry the customer, as the program writes them) and a
  // payment a sale, four addresses (a main, an invoice and two delivery
  // addresses), three contact persons, three criteria, 1,000 tasks, ten
  // contracts, free-field values (the source on every definition, the target
  // on every other one), 100 appointments, two lists and 100 contact moments
  // with their files; the archive folders of 1,000 of each one's sales hold
  // an invoice (one in ten a delivery note too). Needs articles. Drawn from
  // a random stream of its own, after every other row.
  bool mergePair = false;
  // What the financial overviews, the till report, the back orders, the
  // Intrastat list and the day reports meet (needs articles and customers;
  // brings the till's rows): financeLines invoice lines in invoices (seven
  // documents in ten), till receipts (about a quarter) and till invoices
  // (negative till number) on three tills, the older financeOlderPercent
  // of the documents in the previous calendar year and the rest over this
  // one (the overviews' default period); one till document in 250 takes
  // the number of one shortly before it. Lines at 21 %, 9 % or 0 % (one in
  // fifty without a stored rate but with the tariff's name and
  // description); delivery kinds 0, 1 and 2 about 90, 7 and 3 in a hundred
  // and one in a thousand 3; the till documents' payments ("Verkoopbetalingen":
  // card, cash with "-1" change and on some "-2" rounding, gift card, and
  // a payment form that is removed afterwards). VAT numbers BE (one in
  // twenty of all customers in lower case), NL and DE, a third of the BE
  // and DE customers in Intrastat with their country; Intrastat codes and
  // weights on two articles in three, Intrastat suppliers; orders with open
  // quantities and expected dates (quotes and handled ones among them);
  // purchase handlings with delivered lines and expected dates; the EU
  // currency rows with the Netherlands as home country; ledger numbers;
  // day reports with a count line per denomination; one article in a
  // hundred removed after its sales. Drawn from a random stream of their own.
  bool finance = false;
  int financeLines = 1000000;
  int financeOlderPercent = 10;
};

// The number of sales of each customer of the merge pair.
constexpr int kMergePairSales = 10000;

// The merge pair of an administration made with mergePair.
struct rMergePair {
  int source = -1;
  int target = -1;
};
// Throws std::runtime_error when the administration has no merge pair.
rMergePair MergePair(TDbConnection& db);

// The files of a publication's upload: count files of fileSize bytes named
// like the shop's data files ("art_000001.xml", ...) and one of largeSize
// bytes ("publicatie.zip"), all of random (incompressible) bytes, into the
// folder (made when missing). Returns the small files' paths, then the
// large one's.
QStringList WriteUploadFiles(const QString& folder, int count = 2000, qint64 fileSize = 50 * 1024,
                             qint64 largeSize = 200LL * 1024 * 1024, quint32 seed = 1);

// The database folder of an administration folder ("db").
QString DatabaseFolder(const QString& adminFolder);
// The connection parameters of an administration's local database.
TDbConnectionParams LocalDatabaseParams(const QString& adminFolder);
// A database of the benchmark's PostgreSQL cluster (BREVANTO_PG_HOST, _PORT,
// _USER, _PASSWORD, as tools/testdb start gives them), named
// "<prefix>_<process id>_<n>".
TDbConnectionParams BenchPostgresParams(const QString& prefix, const QString& n);

// A plain libpq connection to a database of that cluster, for the engine's
// own loops that benchmarks compare the layer with. Throws
// std::runtime_error.
PGconn* RawPostgresConnection(const TDbConnectionParams& params);

// Makes the administration folder, its database folder and database with the
// base schema. Throws EDatabaseError, or std::runtime_error when the folder
// cannot be made or holds a database already.
void MakeAdministration(const QString& adminFolder);

// What the program's opening of a new administration leaves besides its
// database: the marker "bradmininfo.ini" in the folder and the settings that
// keep the web-shop engine question away. MakeAdministration writes them.
void NewAdministrationMarks(TDbConnection& db, const QString& adminFolder);

// Brings an administration's database to the current data version through
// the program's upgrade run (as its first opening does), without windows:
// failures go to progress. Returns the run's result (1 upgraded, 2 failed).
int UpgradeAdministration(TDbConnection& db, const QString& adminFolder,
                          const std::function<void(const QString&)>& progress = {});

// Makes the administration, brings it to the current version and fills it;
// progress gets a line now and then.
void MakeBenchAdministration(const rBenchDataOptions& options,
                             const std::function<void(const QString&)>& progress = {});

// Fills a database that has the base schema with the options' rows.
void FillDatabase(TDbConnection& db, const rBenchDataOptions& options,
                  const std::function<void(const QString&)>& progress = {});

}  // namespace brevanto::bench
