// brevanto-benchdata --folder DIR [--articles N] [--customers N] [--sales-lines N] [--sales N] [--seed S]
//                    [--server HOST:PORT] [--lookup-extras] [--price-extras] [--invoices] [--catalogue-extras]
//                    [--recent-lines N] [--coupons N] [--sale-totals] [--till] [--appointments N] [--merge-pair]
//                    [--languages N] [--product-information]
//                    [--till-receipts N] [--till-receipt-customers N] [--till-password-file FILE]
//                    [--finance] [--finance-lines N] [--finance-older PCT]
// brevanto-benchdata --upload-files DIR   (2,000 files of 50 KB and one of 200 MB to upload)
//
// Makes a test administration in DIR the way the program makes one and fills
// it in bulk with synthetic rows; without counts an empty administration.
// With --server its database lies on a database server of this machine,
// registered and started for it, listening at HOST:PORT.
#include "U_BenchData.h"
#include "U_BenchServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <exception>

using namespace brevanto;

// Upload files are written first, then the options are checked, and only then is the
// administration made, so that a refused value leaves no half-made administration. The exit code
// is 0 when all is done, 1 when writing the upload files or making the administration threw, and 2
// when an option was refused here.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("brevanto-benchdata"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Makes a test administration filled with synthetic rows."));
  parser.addHelpOption();
  const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("The administration folder to make."),
                                  QStringLiteral("DIR"));
  // Counts with a default of "0" still pass through toInt() when left out: the text gives 0 with
  // ok set, so the checks below need no separate test for an absent option.
  const QCommandLineOption articles(QStringLiteral("articles"), QStringLiteral("Number of articles."),
                                    QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption customers(QStringLiteral("customers"), QStringLiteral("Number of customers."),
                                     QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption salesLines(QStringLiteral("sales-lines"), QStringLiteral("Number of sales lines."),
                                      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption sales(
      QStringLiteral("sales"),
      QStringLiteral("Number of sales the sales lines are shared out over (else one to five lines a sale)."),
      QStringLiteral("N"), QStringLiteral("0"));
  // The seed defaults to 1, so two runs that leave it out hand the same seed to the generator.
  const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generator."), QStringLiteral("S"),
                                QStringLiteral("1"));
  const QCommandLineOption server(QStringLiteral("server"),
                                  QStringLiteral("Make the database on this machine's database server at HOST:PORT."),
                                  QStringLiteral("HOST:PORT"));
  const QCommandLineOption lookupExtras(
      QStringLiteral("lookup-extras"),
      QStringLiteral("Also extra barcodes, shortcuts, archived articles and customer card barcodes."));
  const QCommandLineOption priceExtras(
      QStringLiteral("price-extras"),
      QStringLiteral("Also discount schemes, quantity tiers, price types, levies and a customer's discount form."));
  const QCommandLineOption invoices(
      QStringLiteral("invoices"),
      QStringLiteral("Also an invoice for every sale, open sales, countries, sales channels and a payment group."));
  const QCommandLineOption customerExtras(
      QStringLiteral("customer-extras"),
      QStringLiteral("Also per customer one to three addresses, contact persons, criteria, tasks, free-field "
                     "values and contact moments, with standard criteria and free-field definitions."));
  const QCommandLineOption shopAccounts(
      QStringLiteral("shop-accounts"),
      QStringLiteral("Also shop accounts: a shop customer identifier on 60 % of the customers and an account name "
                     "(mixed case) on 70 %."));
  const QCommandLineOption catalogueExtras(
      QStringLiteral("catalogue-extras"),
      QStringLiteral("Also shop languages, option lists with language rows, dates, exclusions, library choices, "
                     "variant articles, lightbox rows, cross-marketing, delivery exclusions, attributes, tags, "
                     "multishop prices, free fields, and a node of 1,000 articles with picture files and "
                     "media-block folders."));
  // There is no default text, so without this option the tree sizes stay as rBenchDataOptions sets
  // them.
  const QCommandLineOption groupTree(
      QStringLiteral("group-tree"),
      QStringLiteral("The catalogue tree's size: groups, categories per group and subcategories per category "
                     "(\"300,20,10\")."),
      QStringLiteral("g,c,s"));
  const QCommandLineOption stock(
      QStringLiteral("stock"),
      QStringLiteral("Also main locations, locations, a standard location per article, perishable articles and "
                     "stock rows per location and best-before date that add up to each article's stock."));
  // This count has no default text, so its value may be read only when isSet() is true: toInt() on
  // an empty text reports failure and would refuse each run that leaves the option out.
  const QCommandLineOption recentLines(QStringLiteral("recent-lines"),
                                       QStringLiteral("The newest N sales lines lie in the 48 months before today."),
                                       QStringLiteral("N"));
  const QCommandLineOption coupons(QStringLiteral("coupons"), QStringLiteral("Number of discount coupons."),
                                   QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption saleTotals(
      QStringLiteral("sale-totals"),
      QStringLiteral("Also delivery and payment methods with tiers and surcharges, order-total levels and sales of "
                     "10, 100 and 1,000 lines."));
  const QCommandLineOption till(
      QStringLiteral("till"),
      QStringLiteral("Also tills, till payment forms, head cashiers, denominations, the standard till customer, "
                     "cashiers with badges, till colours for one article in ten, quick-till articles in group -5, "
                     "pictures for one article in a hundred, the low VAT rate on one in five, and the walk's fixed "
                     "rows: group \"Walk\" with \"Walk A\" (EAN-13 8712345000011, 3,59) and \"Walk C\" (3,01), "
                     "both including VAT; head cashier \"Walk\" with code \"1234\" (protected form); "
                     "\"Contant\" the first payment form; \"POS_RoundingTotal\" 1, \"POS_Interface\" 0, "
                     "\"Sales_POS_Customerdisplay_On\" on with \"Sales_POS_Customerdisplay_Text\" \"Welkom\"; "
                     "the till-only employee \"kassa\" (password from --till-password-file). The workstation's "
                     "receipt printer and \"Device_COM1\" are the workstation's own settings: set them there."));
  const QCommandLineOption tillReceipts(
      QStringLiteral("till-receipts"),
      QStringLiteral("With --till: that many till receipts of the previous calendar month (1 to 5 lines, their "
                     "sales and till payments), none on an invoice yet."),
      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption tillReceiptCustomers(
      QStringLiteral("till-receipt-customers"),
      QStringLiteral("The till receipts spread over the first N customers in turn (default 2000)."),
      QStringLiteral("N"), QStringLiteral("2000"));
  const QCommandLineOption tillPasswordFile(
      QStringLiteral("till-password-file"),
      QStringLiteral("With --till: the first line of FILE is the password of the till-only employee \"kassa\"."),
      QStringLiteral("FILE"));
  const QCommandLineOption orders(QStringLiteral("orders"),
                                  QStringLiteral("Number of orders of 1 to 5 lines to carry out (nothing or part "
                                                 "delivered, fixed delivery and payment methods)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption openInvoices(
      QStringLiteral("open-invoices"),
      QStringLiteral("Number of unpaid invoices of 1 to 3 lines with references, one in ten partly paid."),
      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption appointments(
      QStringLiteral("appointments"),
      QStringLiteral("Number of appointments of five employees (one in ten a series, some with a deleted and a "
                     "changed occurrence)."),
      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption mergePair(
      QStringLiteral("merge-pair"),
      QStringLiteral("Also two customers of 10,000 sales each with all their rows, contact moments and archive "
                     "folders, to merge."));
  const QCommandLineOption languages(
      QStringLiteral("languages"),
      QStringLiteral("That many selected shop languages (the base NL first), the base texts the text copy reads on "
                     "every article, tags and attributes with options."),
      QStringLiteral("N"), QStringLiteral("0"));
  const QCommandLineOption productInformation(
      QStringLiteral("product-information"),
      QStringLiteral("Also barcodes of mixed lengths (EAN-13, EAN-8, UPC-A, codes beginning \"2\", free codes), "
                     "articles out of the web shop and the dates of the last product-information question and "
                     "update."));
  const QCommandLineOption uploadFiles(
      QStringLiteral("upload-files"),
      QStringLiteral("Writes 2,000 files of 50 KB and one of 200 MB (random bytes) into DIR to upload."),
      QStringLiteral("DIR"));
  // An option object does nothing until it is added: process() rejects a name it does not know,
  // and isSet() and value() work only for added options. A new option therefore needs a place in
  // this list or in the second one below.
  parser.addOptions({folder,       articles,     customers,    salesLines,  sales,           seed,
                     server,       lookupExtras, priceExtras,  invoices,    catalogueExtras, customerExtras,
                     shopAccounts, stock,        recentLines,  coupons,     saleTotals,      till,
                     orders,       openInvoices, appointments, uploadFiles, groupTree,       mergePair});
  const QCommandLineOption finance(
      QStringLiteral("finance"),
      QStringLiteral("Also what the financial overviews and till reports meet (with the till's rows): invoices, till "
                     "receipts and till invoices on three tills with their lines and payments, VAT numbers, "
                     "Intrastat data, orders, purchases, EU currency rows, ledger numbers and day reports."));
  const QCommandLineOption financeLines(QStringLiteral("finance-lines"),
                                        QStringLiteral("With --finance: that many invoice lines (default 1000000)."),
                                        QStringLiteral("N"), QStringLiteral("1000000"));
  const QCommandLineOption financeOlder(
      QStringLiteral("finance-older"),
      QStringLiteral("With --finance: the percentage of the documents dated in the previous year (default 10)."),
      QStringLiteral("PCT"), QStringLiteral("10"));
  parser.addOptions({languages, productInformation, tillReceipts, tillReceiptCustomers, tillPasswordFile, finance,
                     financeLines, financeOlder});
  // process() ends the program by itself on --help, an unknown option or a missing value, so the
  // code after it sees only options that parsed. It does not check the values, which are still
  // texts here.
  parser.process(app);
  // The upload files stand apart from the administration: with --upload-files alone the program
  // stops after them, with --folder beside it both are made. This comes before the checks of the
  // other options, so the files are there even when a later check returns 2.
  if (parser.isSet(uploadFiles)) {
    try {
      const QStringList paths = bench::WriteUploadFiles(parser.value(uploadFiles));
      // The count is a qsizetype, whose width differs per platform; the cast makes it fit %lld.
      std::printf("%lld files written\n", static_cast<long long>(paths.size()));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "brevanto-benchdata: %s\n", e.what());
      return 1;
    }
    if (parser.value(folder).isEmpty())
      return 0;
  }

  bench::rBenchDataOptions options;
  options.folder = parser.value(folder);
  if (options.folder.isEmpty()) {
    std::fprintf(stderr, "brevanto-benchdata: --folder is required\n");
    return 2;
  }
  // These five results are collected here and tested together further down, after the options with
  // messages of their own. With both a bad --articles and a bad --coupons the user first reads
  // about the coupons.
  bool ok[5] = {};
  options.articles = parser.value(articles).toInt(&ok[0]);
  options.customers = parser.value(customers).toInt(&ok[1]);
  options.salesLines = parser.value(salesLines).toInt(&ok[2]);
  // toUInt() fails on a minus sign, so the seed needs no test below zero: --seed=-1 ends in the
  // shared message.
  options.seed = parser.value(seed).toUInt(&ok[3]);
  options.sales = parser.value(sales).toInt(&ok[4]);
  options.lookupExtras = parser.isSet(lookupExtras);
  options.priceExtras = parser.isSet(priceExtras);
  options.invoices = parser.isSet(invoices);
  options.catalogueExtras = parser.isSet(catalogueExtras);
  options.customerExtras = parser.isSet(customerExtras);
  options.shopAccounts = parser.isSet(shopAccounts);
  options.stock = parser.isSet(stock);
  options.saleTotals = parser.isSet(saleTotals);
  options.till = parser.isSet(till);
  // Only the path is passed on; the file is not opened here, so a wrong path is not noticed at
  // this point.
  options.tillPasswordFile = parser.value(tillPasswordFile);
  bool tillReceiptsOk = false, tillCustomersOk = false;
  options.tillReceipts = parser.value(tillReceipts).toInt(&tillReceiptsOk);
  options.tillReceiptCustomers = parser.value(tillReceiptCustomers).toInt(&tillCustomersOk);
  // Receipts need the tills, so a count above 0 without --till is refused: --till-receipts 500
  // alone returns 2. The test sees --till as the user gave it, before --finance switches the till
  // on below, so --finance does not stand in for it. A count of 0 passes either way.
  if (!tillReceiptsOk || !tillCustomersOk || options.tillReceipts < 0 || options.tillReceiptCustomers < 1 ||
      (options.tillReceipts > 0 && !options.till)) {
    std::fprintf(stderr,
                 "brevanto-benchdata: --till-receipts takes a whole number of 0 or more with --till, "
                 "--till-receipt-customers one of 1 or more\n");
    return 2;
  }
  options.finance = parser.isSet(finance);
  bool financeLinesOk = false, financeOlderOk = false;
  options.financeLines = parser.value(financeLines).toInt(&financeLinesOk);
  options.financeOlderPercent = parser.value(financeOlder).toInt(&financeOlderOk);
  // Both ends of the percentage are valid: 0 asks for no documents in the previous year, 100 for
  // all of them there. The defaults, 1000000 and 10, pass through the same test when --finance is
  // absent.
  if (!financeLinesOk || !financeOlderOk || options.financeLines < 0 || options.financeOlderPercent < 0 ||
      options.financeOlderPercent > 100) {
    std::fprintf(stderr,
                 "brevanto-benchdata: --finance-lines takes a whole number of 0 or more, --finance-older a "
                 "percentage of 0 to 100\n");
    return 2;
  }
  // The till report's documents need the tills and their payment forms.
  if (options.finance)
    options.till = true;
  options.mergePair = parser.isSet(mergePair);
  options.productInformation = parser.isSet(productInformation);
  bool languagesOk = false;
  options.languages = parser.value(languages).toInt(&languagesOk);
  // A left-out option gives 0, which passes. A text such as "two" leaves ok false, while "-2"
  // converts well and only fails on the sign, so both tests are needed.
  if (!languagesOk || options.languages < 0) {
    std::fprintf(stderr, "brevanto-benchdata: --languages takes a whole number of 0 or more\n");
    return 2;
  }
  if (parser.isSet(groupTree)) {
    const QStringList maat = parser.value(groupTree).split(QLatin1Char(','));
    // Only a value of three parts is taken over; with another number of parts the sizes stay as
    // they were. "300,20,10" gives 300 groups, 300 x 20 = 6,000 categories and 6,000 x 10 = 60,000
    // subcategories.
    if (maat.size() == 3) {
      options.treeGroups = maat[0].toInt();
      options.treeCategories = maat[1].toInt();
      options.treeSubcategories = maat[2].toInt();
    }
  }
  bool ordersOk = false, openInvoicesOk = false;
  // Each count gets a flag of its own, because a second toInt() on a shared flag would overwrite a
  // failure of the first.
  options.orders = parser.value(orders).toInt(&ordersOk);
  options.openInvoices = parser.value(openInvoices).toInt(&openInvoicesOk);
  if (!ordersOk || !openInvoicesOk || options.orders < 0 || options.openInvoices < 0) {
    std::fprintf(stderr, "brevanto-benchdata: --orders and --open-invoices take a whole number of 0 or more\n");
    return 2;
  }
  bool appointmentsOk = false;
  options.appointments = parser.value(appointments).toInt(&appointmentsOk);
  if (!appointmentsOk || options.appointments < 0) {
    std::fprintf(stderr, "brevanto-benchdata: --appointments takes a whole number of 0 or more\n");
    return 2;
  }
  bool couponsOk = false;
  options.coupons = parser.value(coupons).toInt(&couponsOk);
  if (!couponsOk || options.coupons < 0) {
    std::fprintf(stderr, "brevanto-benchdata: --coupons takes a whole number of 0 or more\n");
    return 2;
  }
  if (parser.isSet(recentLines)) {
    bool recentOk = false;
    options.recentLines = parser.value(recentLines).toInt(&recentOk);
    if (!recentOk || options.recentLines < 0) {
      std::fprintf(stderr, "brevanto-benchdata: --recent-lines takes a whole number of 0 or more\n");
      return 2;
    }
  }
  // The first five counts are judged only now. A value of 0 for --sales is valid and is also what
  // a left-out option gives; it asks for the spread of one to five lines a sale.
  if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || !ok[4] || options.articles < 0 || options.customers < 0 ||
      options.salesLines < 0 || options.sales < 0) {
    std::fprintf(stderr, "brevanto-benchdata: counts and seed must be whole numbers of 0 or more\n");
    return 2;
  }
  // From here on an empty host stands for a local database; the block below therefore lets no
  // empty host through when --server was given.
  QString host;
  int port = 0;
  if (parser.isSet(server)) {
    const QString value = parser.value(server);
    // Splitting at the last colon keeps colons inside the host: "localhost:5432" gives "localhost"
    // and 5432, "::1:5432" gives "::1" and 5432. A value without a colon gives an empty host,
    // while the whole text is read as the port.
    host = value.section(QLatin1Char(':'), 0, -2);
    bool portOk = false;
    port = value.section(QLatin1Char(':'), -1).toInt(&portOk);
    // toInt() accepts numbers outside the range of TCP ports, so the bounds are tested apart:
    // "localhost:70000" converts but is refused, and ":5432" fails on its empty host.
    if (host.isEmpty() || !portOk || port < 1 || port > 65535) {
      std::fprintf(stderr, "brevanto-benchdata: --server takes HOST:PORT\n");
      return 2;
    }
  }
  // Started before the making, so the progress lines and the closing line count from the same
  // moment.
  QElapsedTimer timer;
  timer.start();
  try {
    // The callback refers to the timer on this stack frame, so it may be called only while main()
    // runs.
    const auto progress = [&](const QString& line) {
      // elapsed() is in milliseconds: 12345 prints as 12.3 s.
      std::printf("%6.1f s  %s\n", timer.elapsed() / 1000.0, qPrintable(line));
      // Without the flush, output sent to a file or a pipe could stay in the buffer and a long run
      // would seem to stand still.
      std::fflush(stdout);
    };
    // The host picks the maker, and both get the same options and callback. The AdminID that the
    // server's maker returns is not needed here: it is also written to the dbserver.ini in the
    // folder.
    if (host.isEmpty())
      bench::MakeBenchAdministration(options, progress);
    else
      bench::MakeBenchAdministrationOnServer(options, host, port, progress);
  } catch (const std::exception& e) {
    // The message goes to stderr and the progress to stdout, so a redirected log can keep the two
    // apart. What was already made in the folder is not removed here.
    std::fprintf(stderr, "brevanto-benchdata: %s\n", e.what());
    return 1;
  }
  std::printf("done in %.1f s\n", timer.elapsed() / 1000.0);
  return 0;
}
