/*
 * Creates an administration (a folder with a database), brings its schema to the current version
 * and fills it with made-up catalogue, stock, customer, sales, till, finance and appointment data.
 * MakeBenchAdministration chains MakeAdministration, UpgradeAdministration and FillDatabase, and
 * FillDatabase runs its sections in order of dependence, since later ones read keys that earlier
 * ones produced. Values are drawn from generators seeded with options.seed, so the order of the
 * draws is part of the result: a draw added halfway shifts what follows in its stream. Rows mostly
 * go through TBulkInsert, which has to be flushed before their keys are read back. Prices,
 * quantities and percentages travel as decimals in units of 0.0001.
 */
#include "U_BenchData.h"

#include "catalogue/mediablocks/U_MediaBlokMap.h"
#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/U_Archief.h"
#include "data/administrations/U_Modules.h"
#include "data/settings/U_InstellingSleutels.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_files.h"
#include "platform/ui/U_SchedulerStorage.h"
#include "schema/U_DataVersion.h"
#include "schema/U_SchemaChanges.h"
#include "schema/U_UpgradeRun.h"
#include "till/U_Hoofdcassiere.h"
#include "data/administrations/U_WachtwoordCoderen.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <vector>

namespace brevanto::bench {
namespace {

// Rows per INSERT statement: few round trips, statements that stay prepared.
constexpr int kBatch = 100;

// The length of these word lists takes part in the draw, because Pick spreads its result over the
// whole list. Adding or removing a word therefore changes which words a given seed yields, also
// for entries that were there before.
const char* const kWords[] = {"Tuin",   "Keuken", "Lamp",  "Stoel", "Tafel",  "Kast",  "Spiegel", "Vaas",
                              "Kussen", "Deken",  "Mand",  "Pot",   "Schaal", "Beker", "Bord",    "Glas",
                              "Plant",  "Zaad",   "Schep", "Hark",  "Gieter", "Krans", "Kaars",   "Houder"};
const char* const kColours[] = {"rood", "blauw", "groen", "geel", "wit", "zwart", "grijs", "bruin", "oranje", "paars"};
const char* const kSizes[] = {"S", "M", "L", "XL", "10 cm", "20 cm", "30 cm", "1 l", "5 l", ""};
const char* const kFirstNames[] = {"Anna",  "Bram",  "Charlotte", "Daan",   "Emma",  "Finn",  "Julia", "Lars",
                                   "Lotte", "Milan", "Noah",      "Olivia", "Ruben", "Sanne", "Thijs", "Zoë"};
// Several surnames hold spaces. ShopAccount and the e-mail addresses of the customers strip them,
// while the keywords made from the first ten characters keep them: "van den Berg" becomes "VAN DEN
// BE".
const char* const kLastNames[] = {"de Jong", "Jansen", "de Vries", "van den Berg", "van Dijk", "Bakker", "Janssen",
                                  "Visser",  "Smit",   "Meijer",   "de Boer",      "Mulder",   "Bos",    "Peters"};
const char* const kTowns[] = {"Amsterdam",  "Rotterdam",  "Utrecht", "Groningen", "Eindhoven", "Zwolle",
                              "Leeuwarden", "Maastricht", "Gent",    "Antwerpen", "Brugge",    "Düsseldorf"};
const char* const kStreets[] = {"Dorpsstraat", "Kerkstraat", "Molenweg", "Stationsplein", "Beukenlaan", "Nieuwstraat"};

// The template deduces the list's length N from the array itself, so a list can grow without a
// count to keep in step. It takes real arrays, not pointers, for that reason.
template <size_t N>
QString Pick(std::mt19937& rng, const char* const (&list)[N]) {
  // The distribution includes both of its ends, hence N - 1. The text is read as UTF-8 because
  // names such as "Zoë" and "Düsseldorf" fall outside ASCII. The standard fixes the output of
  // mt19937 but not that of the distributions, so another standard library may give other data for
  // the same seed.
  return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

// Both ends are included, so Between(rng, 1, 3) gives 1, 2 or 3. The low end must not lie above
// the high end, which is why callers that pass size() - 1 first make sure that their list holds
// something.
int Between(std::mt19937& rng, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(rng);
}

// A shop's customer identifier, the same for the same place in the list
// (the form of a UUID; lower-case hex).
QString ShopUuid(int i) {
  // SHA-1 yields 40 hexadecimal digits, of which the first 32 are used in groups of 8, 4, 4, 4 and
  // 12. No version or variant bits are set. The hash depends on the place alone and takes nothing
  // from the random stream.
  const QByteArray h = QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha1).toHex();
  return QString::fromLatin1(h.left(8) + '-' + h.mid(8, 4) + '-' + h.mid(12, 4) + '-' + h.mid(16, 4) + '-' +
                             h.mid(20, 12));
}

// An account name as shops keep them: the names in mixed case, unique by the
// place in the list.
QString ShopAccount(const QString& first, const QString& last, int i) {
  // The spaces go out of the surname so that the account name is one word. Place 3 with Anna de
  // Jong gives "annadejong3", and place 4 gives "AnnadeJong4".
  QString naam = first + QString(last).remove(u' ');
  if (i % 3 == 0)
    naam = naam.toLower();
  else if (i % 3 == 1)
    naam[0] = naam[0].toUpper();
  // The names contain no digits, so the number at the end is enough to keep two customers with the
  // same name apart, also when letter case is ignored.
  return naam + QString::number(i);
}

// An amount between low and high euros, in cents.
TDbValue Amount(std::mt19937& rng, int lowCents, int highCents) {
  // A cent is 100 units of 0.0001: 1995 cents become 199500, which stands for 19.95. The value is
  // widened to 64 bits before the multiplication, so that a large amount in cents does not
  // overflow an int.
  return TDbValue::Decimal(static_cast<std::int64_t>(Between(rng, lowCents, highCents)) * 100);
}

// Makes a 13-digit code from the fixed prefix 87, ten random digits and the check digit. It takes
// ten draws from the stream. Nothing here compares the code with earlier ones; where a code must
// be unique, MixedBarcode derives it from the place instead.
QString Ean13(std::mt19937& rng) {
  QString digits = QStringLiteral("87");
  for (int i = 0; i < 10; ++i)
    digits += QChar(u'0' + Between(rng, 0, 9));
  // The weights run 1, 3, 1, 3 from the left. With exactly twelve digits the last one gets weight
  // 3, which is the same as counting 3, 1 from the right in WithCheckDigit.
  int sum = 0;
  for (int i = 0; i < 12; ++i)
    sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
  // The outer remainder turns a result of 10 into 0, for a sum that is already a multiple of ten.
  // Without it the last character would be the one after '9'.
  return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

// The digits followed by their GS1 check digit (EAN-8, UPC-A, EAN-13 alike:
// weights 3 and 1 from the right).
QString WithCheckDigit(const QString& digits) {
  // Counting from the right makes the same rule work for 7, 11 and 12 digits. For "873000000000"
  // the sum is 3 + 7 * 3 + 8 = 32, so the check digit is 8 and the code becomes 8730000000008.
  int sum = 0;
  for (qsizetype i = 0; i < digits.size(); ++i)
    sum += (digits[digits.size() - 1 - i].unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
  return digits + QChar(u'0' + (10 - sum % 10) % 10);
}

// The barcode of the article at place i under the product-information mix
// (see rBenchDataOptions::productInformation); unique by the place.
QString MixedBarcode(int i) {
  // Twenty places in a row form block k, and the remainder picks the form of the code. Place 52
  // lies in block 2 with remainder 12, so its serial is 2 * 2 + 0 = 4 and the seven digits 9000004
  // get check digit 1. The serials of six digits start again after a million, which places 12 and
  // 13 reach after 500,000 blocks and place 16 after twice as many.
  const int k = i / 20;
  // Pads with zeros up to the width. A number with more digits than the width is not cut, so it
  // would make the code longer.
  const auto digits = [](qint64 n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); };
  switch (i % 20) {
    // Two places share this form, so each block uses two serials: 2k for remainder 10 and 2k + 1
    // for remainder 11. The prefix 21, ten digits and the check digit make 13 in all.
    case 10:
    case 11:
      return WithCheckDigit(QStringLiteral("21") + digits(2LL * k + i % 20 - 10, 10));
    case 12:
    // The short form: the digit 9, a serial of six digits and the check digit make eight in all.
    case 13:
      return WithCheckDigit(QStringLiteral("9") + digits((2LL * k + i % 20 - 12) % 1000000, 6));
    case 14:
    // The twelve-digit form: a leading zero, a serial of ten digits and the check digit.
    case 15:
      return WithCheckDigit(QStringLiteral("0") + digits(2LL * k + i % 20 - 14, 10));
    // From here to 18 the codes carry no check digit, with lengths of 7, 9 and 14. They serve as
    // codes that do not follow the 13-digit pattern.
    case 16:
      return QStringLiteral("5") + digits(k % 1000000, 6);
    case 17:
      return QStringLiteral("8") + digits(k, 8);
    case 18:
      return QStringLiteral("18") + digits(k, 12);
    // Even blocks get a 13-digit code with a space in front, odd blocks get none at all. The
    // prefix 873 keeps these apart from the ordinary codes, which start with 872.
    case 19:
      return k % 2 == 0 ? QStringLiteral(" ") + WithCheckDigit(QStringLiteral("873") + digits(k, 9)) : QString();
    // Remainders 0 to 9, half of the places, get an ordinary 13-digit code. Ten serials per block
    // keep them apart: block 3 uses 30 to 39.
    default:
      return WithCheckDigit(QStringLiteral("872") + digits(10LL * k + i % 20, 9));
  }
}

// Inserts rows in batches of kBatch through one prepared statement per batch
// size, inside one transaction.
class TBulkInsert {
 public:
  // Keeps a reference to the connection, so the connection must outlive the object. There is no
  // destructor that writes: rows still pending when the object goes out of scope are dropped, so
  // its users end with Flush().
  TBulkInsert(TDbConnection& db, const QString& table, const QStringList& columns)
      : db_(db), table_(table), columns_(columns) {}
  // The row must hold one value per column, in the order given to the constructor; nothing here
  // checks that. The values are appended to one flat list, so a row with a value too many or too
  // few would shift the rows after it in the same batch.
  void Add(const QList<TDbValue>& row) {
    pending_ << row;
    if (++rows_ == kBatch)
      Flush();
  }
  // Writes what is pending and does nothing when there is nothing, so a Flush() right after a
  // batch that filled up by itself does no harm. The rows can be read back by a query only after
  // this.
  void Flush() {
    if (!rows_)
      return;
    // The column names are quoted because some hold spaces, such as "Naam PersoneelsLid", and one
    // is spelled like a keyword.
    QStringList quoted;
    for (const QString& c : columns_)
      quoted << db_.Quote(c);
    // One group of placeholders per row, such as "(?,?,?)" for three columns. Full batches of a
    // table share one statement text, and the last, shorter batch has another. The number of
    // parameters is rows times columns, so the 14 columns of Klanten give 1,400; databases set a
    // limit to this, which matters when kBatch or a column list grows.
    const QString one = QStringLiteral("(") + QStringList(columns_.size(), QStringLiteral("?")).join(u',') + u')';
    db_.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                    .arg(db_.QuotedTable(table_), quoted.join(QStringLiteral(", ")),
                         QStringList(rows_, one).join(QStringLiteral(", "))),
                pending_);
    // Cleared after the statement has run. When Execute throws, the rows stay pending and the
    // exception goes to the caller, whose transaction is then not committed.
    pending_.clear();
    rows_ = 0;
  }

 private:
  TDbConnection& db_;
  QString table_;
  QStringList columns_;
  // The values of the pending rows one after another; its length is rows_ times the number of
  // columns.
  QList<TDbValue> pending_;
  int rows_ = 0;
};

// The values of settings, each replacing what the key held.
void WriteSettings(TDbConnection& db, const QList<std::pair<QString, QString>>& settings) {
  // Deletes and then inserts, so it works whether or not the key was there and leaves one row per
  // key. The two statements belong together, so callers hold a transaction around the call. When
  // the list names a key twice, the last value stays.
  for (const auto& [key, value] : settings) {
    db.Execute(QStringLiteral("DELETE FROM settings WHERE %1 = ?").arg(db.Quote(QStringLiteral("key"))), {key});
    db.Execute(QStringLiteral("INSERT INTO settings (%1, %2) VALUES (?, ?)")
                   .arg(db.Quote(QStringLiteral("key")), db.Quote(QStringLiteral("value"))),
               {key, value});
  }
}

// The values of an identity column in the order the rows were added.
std::vector<qint64> Numbers(TDbConnection& db, const QString& table, const QString& column) {
  // The order comes from sorting on the number itself, so it matches the order of adding as long
  // as the numbers rise. The result covers the whole table: rows from before the call come first
  // and shift the positions. Callers that pair positions with their own lists need an empty table,
  // or must ask for the numbers above an earlier maximum as the receipt and finance data do.
  std::vector<qint64> out;
  for (const auto& row :
       db.Execute(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(db.Quote(column), db.QuotedTable(table))).rows)
    out.push_back(row[0].ToInt64());
  return out;
}

// The upgrade run of a tool: what it would show goes to the progress lines.
class TToolUpgradeRun : public TUpgradeRun {
 public:
  // Passes the connection and folder on to the upgrade run and keeps a copy of the progress
  // function, so a temporary function object may be given.
  TToolUpgradeRun(TDbConnection& db, const QString& folder, const std::function<void(const QString&)>& progress)
      : TUpgradeRun(db, folder), progress_(progress) {}

 protected:
  // The progress function may be empty, and calling an empty std::function throws; then the
  // messages are dropped and the result of Run() is what tells the caller of a failure.
  void Say(const QString& s) {
    if (progress_)
      progress_(s);
  }
  void ShowPlainError(const QString& text) override { Say(text + QStringLiteral(": ") + LastStepError()); }
  void ShowStepFailure(const QString& version) override {
    Say(QStringLiteral("upgrade to %1 failed: %2").arg(version, LastStepError()));
  }
  void ReportUnhandledError(const QString& text) override { Say(QStringLiteral("upgrade failed: ") + text); }
  void ProcessMessages() override {}

 private:
  std::function<void(const QString&)> progress_;
};

// These are declared here because FillDatabase calls them before their definitions. The
// definitions lie in unnamed namespaces further down; within one source file those are the same
// namespace, so declaration and definition meet.
void FillTill(TDbConnection& db, const rBenchDataOptions& options, const std::function<void(const QString&)>& say);
void FillTillScreens(TDbConnection& db, const rBenchDataOptions& options, const std::function<void(const QString&)>& say);
void FillTillReceipts(TDbConnection& db, const rBenchDataOptions& options, const std::function<void(const QString&)>& say);
void FillFinance(TDbConnection& db, const rBenchDataOptions& options, const std::function<void(const QString&)>& say);
void FillDiscountsAndTotals(TDbConnection& db, const rBenchDataOptions& options,
                            const std::function<void(const QString&)>& say);
void FillCustomerExtras(TDbConnection& db, const rBenchDataOptions& options, const std::vector<qint64>& customers,
                        const std::function<void(const QString&)>& say);
void FillOrdersAndOpenInvoices(TDbConnection& db, const rBenchDataOptions& options,
                               const std::function<void(const QString&)>& say);
void FillAppointments(TDbConnection& db, const rBenchDataOptions& options, const std::vector<qint64>& customers,
                      const std::function<void(const QString&)>& say);
void FillMergePair(TDbConnection& db, const rBenchDataOptions& options, const std::vector<qint64>& articles,
                   const std::function<void(const QString&)>& say);

// The keywords of the merge pair: its source, then its target.
const char* const kMergePairKeywords[2] = {"SAMENBRON", "SAMENDOEL"};

// The plain articles of the catalogue extras' picture node.
constexpr int kPictureNode = 1000;

// Carries the articles with lightbox rows from FillArticleSideRows to WritePictureFiles, so that
// the files on disk match the names in the table. The count is for the progress line.
struct rSideRows {
  QSet<qint64> lightboxOf;  // the articles with lightbox rows
  int lightboxRows = 0;
};

// The six tags and the eight attributes, made when there are none yet; their
// numbers.
std::vector<qint64> BenchTags(TDbConnection& db) {
  // Tags that are there already are kept and used, so the returned list need not have six entries.
  // Callers index it modulo its size for that reason, and after this block it holds at least one.
  if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM artikeltag")).Scalar().ToInt64() == 0) {
    TBulkInsert ins(db, "artikeltag", {"omschrijving"});
    for (const char* tag : {"Nieuw", "Aanbieding", "Duurzaam", "Populair", "Op=op", "Cadeautip"})
      ins.Add({QString::fromLatin1(tag)});
    ins.Flush();
  }
  return Numbers(db, "artikeltag", "nummer");
}

// Works as BenchTags does: it fills the table only when it is empty and returns what the table
// then holds. Both the catalogue extras and the languages call it, and whichever comes first makes
// the rows.
std::vector<qint64> BenchAttributes(TDbConnection& db) {
  if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM attributen")).Scalar().ToInt64() == 0) {
    TBulkInsert ins(db, "attributen", {"volgorde", "omschrijving", "filter", "geavzoeken", "vergelijken"});
    // Attributes 1, 3, 5 and 7 serve as filters and 1 to 4 can be compared, so the combinations of
    // the two marks all occur.
    for (int a = 0; a < 8; ++a)
      ins.Add({a + 1, QStringLiteral("Kenmerk %1").arg(a + 1), a % 2 == 0, false, a < 4});
    ins.Flush();
  }
  return Numbers(db, "attributen", "nummer");
}

// The side rows of the catalogue extras, in bulk: lightbox rows, cross-
// marketing, delivery exclusions, attributes, tags, multishop prices, free
// fields, and every article's four picture names (files for the picture set
// only: the others name files that are not there). plain are the articles
// made by the generator, shortcuts after them.
rSideRows FillArticleSideRows(TDbConnection& db, const std::vector<qint64>& plain, std::mt19937& rng) {
  // The caller holds the transaction and passes its own random stream. This runs after the
  // variants are made, so that the update below gives them picture names as well. COALESCE makes
  // an article whose shortcut flag is null count as a plain article; both parameters are false.
  rSideRows out;
  db.Execute(QStringLiteral("UPDATE Artikels SET FotoMini = CAST(Nummer AS VARCHAR(20)) || '.jpg', FotoKlein = "
                            "CAST(Nummer AS VARCHAR(20)) || '.jpg', FotoGroot = CAST(Nummer AS VARCHAR(20)) || "
                            "'.jpg', fotozoom = CAST(Nummer AS VARCHAR(20)) || '.jpg' WHERE COALESCE(IsSnelkoppeling, "
                            "?) = ?"),
             {false, false});
  {
    TBulkInsert ins(db, "Artikellightbox", {"Artikelnr", "Nummer", "Klein", "Groot"});
    // One article in three gets two lightbox rows. WritePictureFiles builds the same names, such
    // as 45_1.jpg and 45_2.jpg for article 45, so the two must change together.
    for (size_t i = 0; i < plain.size(); i += 3) {
      for (int j = 1; j <= 2; ++j) {
        const QString name = QStringLiteral("%1_%2.jpg").arg(plain[i]).arg(j);
        ins.Add({plain[i], j, name, name});
        ++out.lightboxRows;
      }
      out.lightboxOf.insert(plain[i]);
    }
    ins.Flush();
  }
  if (plain.size() > 2) {
    // One article in four points at the two articles after it: the one at place 5 gets those at 6
    // and 7. The loop ends where i + 2 would pass the end of the list.
    TBulkInsert ins(db, "Artikelencm", {"Masterartikelnr", "Volgorde", "Detailartikelnr"});
    for (size_t i = 1; i + 2 < plain.size(); i += 4)
      for (int j = 1; j <= 2; ++j)
        ins.Add({plain[i], j, plain[i + static_cast<size_t>(j)]});
    ins.Flush();
  }
  // Delivery methods to exclude, when the administration has none yet.
  if (db.Execute(QStringLiteral("SELECT count(*) FROM Bezorgvormen")).Scalar().ToInt64() == 0)
    for (const char* name : {"Pakketpost", "Koerier"})
      db.Execute(QStringLiteral("INSERT INTO Bezorgvormen (Omschrijving, Prijs, OpnemenInWebShop) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(name), TDbValue::Decimal(69500), true});
  // Read after the inserts above, so the list holds at least one method and the remainder below
  // has a divisor that is not zero.
  const std::vector<qint64> methods = Numbers(db, "Bezorgvormen", "VormID");
  {
    TBulkInsert ins(db, "Artikelbezorgvuitsl", {"Artikelnr", "Bezorgvormnr"});
    for (size_t i = 2; i < plain.size(); i += 6)
      ins.Add({plain[i], methods[i % methods.size()]});
    ins.Flush();
  }
  const std::vector<qint64> attributes = BenchAttributes(db);
  {
    // An article gets one to three attributes that follow each other from a random start, wrapping
    // at the end. Taking neighbours instead of separate draws keeps an attribute from being linked
    // twice to one article as long as there are three or more.
    TBulkInsert ins(db, "artattributen", {"artnr", "attrnr"});
    for (size_t i = 0; i < plain.size(); i += 2) {
      const int n = Between(rng, 1, 3);
      const size_t start = static_cast<size_t>(Between(rng, 0, static_cast<int>(attributes.size()) - 1));
      for (int k = 0; k < n; ++k)
        ins.Add({plain[i], attributes[(start + static_cast<size_t>(k)) % attributes.size()]});
    }
    ins.Flush();
  }
  const std::vector<qint64> tags = BenchTags(db);
  {
    // Places 1, 4, 7 and so on get a tag, and the even ones among them also the next tag in the
    // list, so articles with one tag and with two both occur.
    TBulkInsert ins(db, "artikelartikeltag", {"artnr", "tagnr"});
    for (size_t i = 1; i < plain.size(); i += 3) {
      ins.Add({plain[i], tags[i % tags.size()]});
      if (i % 2 == 0)
        ins.Add({plain[i], tags[(i + 1) % tags.size()]});
    }
    ins.Flush();
  }
  // Two shops of their own with prices: multishop prices only count while
  // the setting is on.
  if (db.Execute(QStringLiteral("SELECT count(*) FROM Catduplicates")).Scalar().ToInt64() == 0) {
    // These shops get their numbers here instead of from the table, because the sales further on
    // draw shop numbers from 1001 to 1003 as text.
    TBulkInsert ins(db, "Catduplicates", {"Nummer", "Naam"});
    ins.Add({1001, QStringLiteral("Winkel Noord")});
    ins.Add({1002, QStringLiteral("Winkel Zuid")});
    ins.Flush();
  }
  const std::vector<qint64> shops = Numbers(db, "Catduplicates", "Nummer");
  // The key is removed first, so that the insert leaves one row for it. Without this setting the
  // prices written below would not count.
  db.Execute(QStringLiteral("DELETE FROM settings WHERE %1 = ?").arg(db.Quote(QStringLiteral("key"))),
             {QStringLiteral("EOrders_MultiShop_On")});
  db.Execute(QStringLiteral("INSERT INTO settings (%1, %2) VALUES (?, ?)")
                 .arg(db.Quote(QStringLiteral("key")), db.Quote(QStringLiteral("value"))),
             {QStringLiteral("EOrders_MultiShop_On"), BooleanToStr(true)});
  {
    // One article in five gets a price in each shop the table holds, so the number of rows grows
    // with the shops. The two amounts are drawn separately, and the recommended price may lie
    // under the sale price.
    TBulkInsert ins(db, "artikelmultishopprijs", {"artikelnr", "multishopnr", "verkoopprijs", "adviesprijs"});
    for (size_t i = 3; i < plain.size(); i += 5)
      for (qint64 shop : shops)
        ins.Add({plain[i], shop, Amount(rng, 100, 25000), Amount(rng, 100, 30000)});
    ins.Flush();
  }
  {
    // The definitions get the numbers 1 to 3 here, and the values below refer to them as f + 1.
    TBulkInsert ins(db, "artfreefieldsdef", {"id", "description", "showinsalesreport"});
    ins.Add({1, QStringLiteral("Materiaal"), true});
    ins.Add({2, QStringLiteral("Herkomst"), false});
    ins.Add({3, QStringLiteral("Onderhoud"), false});
    ins.Flush();
  }
  {
    static const char* const kValues[][4] = {{"Hout", "Metaal", "Glas", "Katoen"},
                                             {"Nederland", "Duitsland", "Portugal", "Vietnam"},
                                             {"Handwas", "Vaatwasser", "Afnemen", "Geen"}};
    // The value shifts one place per field. For place 6, i / 2 is 3: the first field takes entry 3
    // ("Katoen"), the second wraps to 0 ("Nederland") and the third takes 1 ("Vaatwasser").
    TBulkInsert ins(db, "artfreefields", {"artid", "affdid", "description"});
    for (size_t i = 0; i < plain.size(); i += 2)
      for (int f = 0; f < 3; ++f)
        ins.Add({plain[i], f + 1, QString::fromLatin1(kValues[f][(i / 2 + static_cast<size_t>(f)) % 4])});
    ins.Flush();
  }
  return out;
}

// The picture files of the picture set, in the administration's folder
// layout: "<number>.jpg" in each of the four size folders and the lightbox
// pictures of the articles with lightbox rows, small JPEGs of four sizes
// written by Qt. Returns how many files were written.
int WritePictureFiles(const QString& folder, const std::vector<qint64>& articles, const QSet<qint64>& lightboxOf) {
  // Writes picture files for the given articles without touching the database. It throws on the
  // first file or folder that fails, so a returned count means that everything asked for was
  // written.
  const QString base = folder + QStringLiteral("/pictures/articles/");
  // One picture size: its folder below the base, the edge in pixels and the encoded JPEG, which is
  // filled in by the first loop and written many times by the second.
  struct rSize {
    const char* sub;
    int edge;
    QByteArray bytes;
  };
  // The order matters: the loops below take entries 0 to 3 for the article's own pictures and 4
  // and 5 for the lightbox.
  rSize sizes[] = {{"mini", 24, {}},  {"small", 64, {}},          {"big", 160, {}},
                   {"zoom", 320, {}}, {"lightbox/small", 60, {}}, {"lightbox/big", 240, {}}};
  // Each size is encoded once and its bytes are reused for the files of that size, so the cost of
  // a large picture set is in writing files and not in encoding them.
  for (size_t k = 0; k < std::size(sizes); ++k) {
    QImage image(sizes[k].edge, sizes[k].edge, QImage::Format_RGB32);
    // The hue steps by 50 per size, from 0 to 250, within the 0 to 359 that Qt takes. The sizes
    // can thus be told apart by colour.
    image.fill(QColor::fromHsv(static_cast<int>(k) * 50, 160, 200));
    QBuffer buffer(&sizes[k].bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes JPEG through an image plugin, and save() returns false when that is not there.
    if (!image.save(&buffer, "JPEG", 80))
      throw std::runtime_error("a JPEG picture cannot be written");
    if (!QDir().mkpath(base + QLatin1String(sizes[k].sub)))
      throw std::runtime_error(
          QStringLiteral("%1 cannot be made").arg(base + QLatin1String(sizes[k].sub)).toStdString());
  }
  int written = 0;
  // A file counts as written only when the number of bytes matches; a short write, as on a full
  // disk, is treated as a failure like a file that cannot be opened.
  const auto write = [&](const rSize& size, const QString& name) {
    QFile file(base + QLatin1String(size.sub) + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(size.bytes) != size.bytes.size())
      throw std::runtime_error(QStringLiteral("%1 cannot be written").arg(file.fileName()).toStdString());
    ++written;
  };
  for (qint64 a : articles) {
    for (size_t k = 0; k < 4; ++k)
      write(sizes[k], QStringLiteral("%1.jpg").arg(a));
    // Articles outside the set have no lightbox rows and get no lightbox files. Those inside get
    // two pictures in two sizes, so four files on top of the first four.
    if (lightboxOf.contains(a))
      for (int j = 1; j <= 2; ++j)
        for (size_t k = 4; k < 6; ++k)
          write(sizes[k], QStringLiteral("%1_%2.jpg").arg(a).arg(j));
  }
  return written;
}

}  // namespace

// Returns the code of the run instead of throwing, so the caller must compare it with
// kUpgradeSucceeded. The folder is made absolute first, so the run does not depend on the working
// directory later on.
int UpgradeAdministration(TDbConnection& db, const QString& adminFolder,
                          const std::function<void(const QString&)>& progress) {
  TToolUpgradeRun run(db, QDir(adminFolder).absolutePath(), progress);
  return run.Run();
}

QString DatabaseFolder(const QString& adminFolder) {
  return QDir(adminFolder).absoluteFilePath(QStringLiteral("db"));
}

// Making, opening and filling an administration take their parameters from here, so that they meet
// the same database file. It builds the values only; neither the folder nor the file is created.
TDbConnectionParams LocalDatabaseParams(const QString& adminFolder) {
  TDbConnectionParams p;
  p.engine = deSQLite;
  p.file = DatabaseFolder(adminFolder) + QStringLiteral("/Brevanto_Comp_XXXX.sqlite");
  return p;
}

// The server and the login come from environment variables, so they are not in the source; a
// variable that is not set gives an empty text, or 0 for the port. The process number in the
// database name keeps two runs at the same time apart, and n separates the databases within one
// run.
TDbConnectionParams BenchPostgresParams(const QString& prefix, const QString& n) {
  TDbConnectionParams p;
  p.engine = dePostgreSQL;
  p.host = qEnvironmentVariable("BREVANTO_PG_HOST");
  p.port = qEnvironmentVariableIntValue("BREVANTO_PG_PORT");
  p.user = qEnvironmentVariable("BREVANTO_PG_USER");
  p.password = qEnvironmentVariable("BREVANTO_PG_PASSWORD");
  p.database = QStringLiteral("%1_%2_%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(n);
  return p;
}

// Opens a connection straight through libpq. The caller owns the result and must close it with
// PQfinish; on failure this function closes it itself and throws the server's message.
PGconn* RawPostgresConnection(const TDbConnectionParams& p) {
  // The byte arrays are named locals because the value array below holds bare pointers into them,
  // which must stay valid until the connection call is done. The database name goes to lower case,
  // as PostgreSQL does with names that are not quoted, whereas libpq uses the name exactly as
  // given.
  const QByteArray host = p.host.toUtf8(), port = QByteArray::number(p.port), db = p.database.toLower().toUtf8(),
                   user = p.user.toUtf8(), password = p.password.toUtf8();
  // Keys and values pair up by position, and libpq stops at the null pointer, so both lists need
  // the same order and the closing nullptr.
  const char* keys[] = {"host", "port", "dbname", "user", "password", nullptr};
  const char* values[] = {host.constData(), port.constData(),     db.constData(),
                          user.constData(), password.constData(), nullptr};
  // The final 0 keeps libpq from reading the database name as a connection string.
  PGconn* conn = PQconnectdbParams(keys, values, 0);
  if (PQstatus(conn) != CONNECTION_OK) {
    // The message belongs to the connection and disappears with PQfinish, so it is copied first.
    const std::string message = PQerrorMessage(conn);
    PQfinish(conn);
    throw std::runtime_error(message);
  }
  return conn;
}

// Makes the folder, the empty database, the base tables and the marks of a new administration. The
// result still has version 0 and must go through UpgradeAdministration before it can be filled.
void MakeAdministration(const QString& adminFolder) {
  if (!QDir().mkpath(DatabaseFolder(adminFolder)))
    throw std::runtime_error(
        QStringLiteral("The folder %1 cannot be made").arg(DatabaseFolder(adminFolder)).toStdString());
  const TDbConnectionParams params = LocalDatabaseParams(adminFolder);
  // Tested before anything is created in the database, so calling this for a folder that is in use
  // throws and leaves the existing database as it was.
  if (TDbConnection::DatabaseExists(params))
    throw std::runtime_error(QStringLiteral("%1 holds a database already").arg(adminFolder).toStdString());
  TDbConnection::CreateDatabase(params);
  // The connection is held by a local smart pointer and closes when this function returns;
  // MakeBenchAdministration then opens its own.
  auto db = TDbConnection::Open(params);
  TSchemaChanges(db.get()).BasisTabellenAanmaken();
  WriteDatabaseVersion(*db, 0);  // a new database: the upgrade gives it every step
  NewAdministrationMarks(*db, adminFolder);
}

// Writes what marks the folder and the database as a new administration. The information file is
// written only when it is missing, because && stops at the first false; an existing file is left
// alone.
void NewAdministrationMarks(TDbConnection& db, const QString& adminFolder) {
  if (!QFileInfo::exists(QDir(adminFolder).filePath(QStringLiteral("bradmininfo.ini"))) &&
      !AdminInfoSchrijven(QDir(adminFolder).absolutePath()))
    throw std::runtime_error(QStringLiteral("%1 cannot be marked as an administration").arg(adminFolder).toStdString());
  // What the program's opening of a new administration stores: it runs the
  // newer web-shop engine from the start and is never asked to leave the
  // older one.
  const QList<std::pair<QString, QString>> settings = {
      {QStringLiteral("WShop_Engine_Tarvelle"), BooleanToStr(true)},
      {InstellingNrSleutel(tInstellingNr::WShop_Engine_TVLVersion), QStringLiteral("1")}};
  // The settings are deleted and inserted again, so the transaction keeps others from seeing them
  // half replaced and undoes both when one fails.
  TDbTransaction tx(db);
  WriteSettings(db, settings);
  tx.Commit();
}

// The whole path from nothing to a filled administration. The steps cannot change places: filling
// uses tables and columns of the current schema, and the upgrade needs the base tables. It throws
// as soon as a step fails and does not remove what was already made.
void MakeBenchAdministration(const rBenchDataOptions& options, const std::function<void(const QString&)>& progress) {
  MakeAdministration(options.folder);
  if (progress)
    progress(QStringLiteral("administration made: %1").arg(QDir(options.folder).absolutePath()));
  // A second connection to the file that MakeAdministration made and closed.
  auto db = TDbConnection::Open(LocalDatabaseParams(options.folder));
  if (UpgradeAdministration(*db, options.folder, progress) != kUpgradeSucceeded)
    throw std::runtime_error("the administration could not be brought to the current version");
  if (progress)
    progress(QStringLiteral("administration at the current version"));
  // With none of these options the result is an empty administration at the current version.
  // Options that only add detail to articles or customers are not tested here. An option that
  // brings rows of its own belongs in this list, or asking for it alone would end here.
  if (options.articles <= 0 && options.customers <= 0 && options.salesLines <= 0 && options.coupons <= 0 &&
      !options.saleTotals && !options.till && !options.finance && options.orders <= 0 && options.openInvoices <= 0 &&
      options.appointments <= 0 && !options.mergePair)
    return;
  FillDatabase(*db, options, progress);
}

// Fills a database that is at the current version. Several sections read back the keys of a whole
// table and pair them with their lists by position, so it counts on tables that hold no earlier
// articles, customers or sales.
void FillDatabase(TDbConnection& db, const rBenchDataOptions& options,
                  const std::function<void(const QString&)>& progress) {
  // One generator runs through the sections of this function and through FillArticleSideRows, so
  // an option that adds draws changes the rows made after it. The other Fill functions seed
  // streams of their own where they draw.
  std::mt19937 rng(options.seed);
  const auto say = [&](const QString& s) {
    if (progress)
      progress(s);
  };

  // The catalogue tree: groups with categories with subcategories.
  std::vector<qint64> groups, categories;
  std::vector<std::pair<qint64, qint64>> categoryOfGroup;  // (group, category)
  struct rSub {
    qint64 group, category, sub;
  };
  // The path of each subcategory from its group down. Articles draw one entry from it, so that
  // their group, category and subcategory fit together.
  std::vector<rSub> subs;
  if (options.articles > 0) {
    TDbTransaction tx(db);
    // Without a size asked for, the tree grows with the catalogue: 2,000 articles give 2000 / 200
    // + 3 = 13 groups, and from 7,400 articles on it stays at 40. With five categories per group
    // and three subcategories per category, 13 groups make 195 subcategories.
    const int groupCount =
        options.treeGroups > 0 ? options.treeGroups : std::max(1, std::min(40, options.articles / 200 + 3));
    const int perGroup = options.treeGroups > 0 ? std::max(1, options.treeCategories) : 5;
    const int perCategory = options.treeGroups > 0 ? std::max(1, options.treeSubcategories) : 3;
    {
      TBulkInsert ins(db, "Artikelgroepen", {"Omschrijving", "StandaardBTW", "Volgorde", "Publicatiestatus"});
      for (int g = 0; g < groupCount; ++g)
        ins.Add({Pick(rng, kWords) + QStringLiteral(" %1").arg(g + 1), QStringLiteral("Hoog"), g, 1});
      ins.Flush();
    }
    // Read after the flush, because the categories below need the numbers the database gave the
    // groups.
    groups = Numbers(db, "Artikelgroepen", "Artikelgroepnr");
    {
      TBulkInsert ins(db, "Categorieen", {"Artikelgroep", "Categorie", "Volgorde"});
      // The counter runs on over the groups, so category names stay unique although their word is
      // drawn at random.
      int n = 0;
      for (qint64 g : groups)
        for (int c = 0; c < perGroup; ++c)
          ins.Add({g, Pick(rng, kWords) + QStringLiteral(" %1").arg(++n), c});
      ins.Flush();
    }
    categories = Numbers(db, "Categorieen", "Categorienr");
    // The categories were added perGroup at a time in the order of the groups, so the division
    // finds the group: with five per group, category 7 belongs to groups[1]. Rows that stood in
    // either table before would shift this.
    for (size_t i = 0; i < categories.size(); ++i)
      categoryOfGroup.push_back({groups[i / perGroup], categories[i]});
    {
      TBulkInsert ins(db, "Subcategorieen", {"Artikelgroep", "Categorie", "Omschrijving", "Volgorde"});
      for (const auto& [g, c] : categoryOfGroup)
        for (int s = 0; s < perCategory; ++s)
          ins.Add({g, c, QStringLiteral("%1 %2").arg(Pick(rng, kColours)).arg(s + 1), s});
      ins.Flush();
    }
    // Only the last group gets this mark, so that groups with and without it both occur.
    if (options.invoices)
      db.Execute(QStringLiteral("UPDATE Artikelgroepen SET BetaalBezorgWijzen = ? WHERE Artikelgroepnr = ?"),
                 {true, groups.back()});
    const std::vector<qint64> subNumbers = Numbers(db, "Subcategorieen", "Subcategorienr");
    // The same division one level down: with three subcategories per category, subcategory 7
    // belongs to category 2.
    for (size_t i = 0; i < subNumbers.size(); ++i)
      subs.push_back({categoryOfGroup[i / perCategory].first, categoryOfGroup[i / perCategory].second, subNumbers[i]});
    // Margins on every level (a percentage on the purchase price); one
    // category in three and one subcategory in four without one, so that a
    // price from the margin meets a level that has none. Computed from the
    // position, not drawn: the rest of the data stays as it was.
    for (size_t g = 0; g < groups.size(); ++g)
      db.Execute(QStringLiteral("UPDATE Artikelgroepen SET Marge = ? WHERE Artikelgroepnr = ?"),
                 {TDbValue::Decimal(static_cast<std::int64_t>(20 + (g % 5) * 10) * 10000), groups[g]});
    // The levels without a margin get 0 and not null. For category 7 the value is 25 + (7 % 4) * 5
    // = 40 percent.
    for (size_t c = 0; c < categories.size(); ++c)
      db.Execute(
          QStringLiteral("UPDATE Categorieen SET Marge = ? WHERE Categorienr = ?"),
          {TDbValue::Decimal(c % 3 == 0 ? 0 : static_cast<std::int64_t>(25 + (c % 4) * 5) * 10000), categories[c]});
    // The extra 5000 adds half a percent, so these margins are not whole numbers: subcategory 7
    // gets 30 + 1 * 5 + 0.5 = 35.5 percent.
    for (size_t i = 0; i < subNumbers.size(); ++i)
      db.Execute(QStringLiteral("UPDATE Subcategorieen SET Marge = ? WHERE Subcategorienr = ?"),
                 {TDbValue::Decimal(i % 4 == 0 ? 0 : static_cast<std::int64_t>(30 + (i % 6) * 5) * 10000 + 5000),
                  subNumbers[i]});
    tx.Commit();
  }

  // The VAT tariffs, sales statuses and suppliers that articles, sales and
  // their lines refer to, when the administration has none yet.
  std::vector<qint64> suppliers;
  // Sales lines also need tariffs and statuses, so this runs for them even when no articles are
  // made in this call.
  if (options.articles > 0 || options.salesLines > 0) {
    TDbTransaction tx(db);
    // Existing tariffs are left as they are. The rates are percentages in units of 0.0001, so
    // 210000 stands for 21.
    if (db.Execute(QStringLiteral("SELECT count(*) FROM BTW")).Scalar().ToInt64() == 0) {
      TBulkInsert btw(db, "BTW", {"Naam", "Hoogte", "Omschrijving", "Basistarief"});
      btw.Add({QStringLiteral("Hoog"), TDbValue::Decimal(210000), QStringLiteral("BTW hoog"), true});
      btw.Add({QStringLiteral("Laag"), TDbValue::Decimal(90000), QStringLiteral("BTW laag"), false});
      btw.Add({QStringLiteral("Nul"), TDbValue::Decimal(0), QStringLiteral("Geen BTW"), false});
      btw.Flush();
    }
    if (db.Execute(QStringLiteral("SELECT count(*) FROM Status")).Scalar().ToInt64() == 0) {
      TBulkInsert status(db, "Status", {"Omschrijving", "Verbergen"});
      for (const char* name : {"Nieuw", "In behandeling", "Verzonden", "Afgerond"})
        status.Add({QString::fromLatin1(name), false});
      status.Flush();
    }
    // The suppliers are added without looking at earlier ones, unlike the tariffs and statuses.
    // The list read back afterwards holds those that stood in the table as well.
    if (options.articles > 0) {
      TBulkInsert ins(db, "Leveranciers", {"Bedrijfsnaam", "Trefwoord", "Plaats", "Land"});
      for (int i = 0; i < 25; ++i)
        ins.Add({QStringLiteral("%1 Groothandel %2").arg(Pick(rng, kLastNames)).arg(i + 1),
                 QStringLiteral("LEV%1").arg(i + 1), Pick(rng, kTowns), QStringLiteral("Nederland")});
      ins.Flush();
      suppliers = Numbers(db, "Leveranciers", "Nummer");
    }
    tx.Commit();
  }

  // The locations: four main locations of five locations each, and the
  // undetermined one.
  std::vector<qint64> locations;
  std::vector<QString> locationNames;
  // Locations are made only together with articles. When this block is skipped, locations stays
  // empty, and the article section takes that as the sign to leave out the stock columns.
  if (options.stock && options.articles > 0) {
    TDbTransaction tx(db);
    {
      TBulkInsert ins(db, "Hoofdlocatie", {"Code", "Omschrijving"});
      for (int h = 0; h < 4; ++h)
        ins.Add({QStringLiteral("H%1").arg(h + 1), QStringLiteral("Magazijn %1").arg(h + 1)});
      ins.Flush();
    }
    const std::vector<qint64> mains = Numbers(db, "Hoofdlocatie", "Hoofdlocatienr");
    {
      TBulkInsert ins(db, "Locatie", {"Code", "Omschrijving", "Hoofdlocatienr", "barcode", "onbepaaldelocatie"});
      // The name is kept next to the row because the article's Locatie column takes the name,
      // while the stock rows take the number. Five locations in a row share a main location
      // through l / 5.
      for (int l = 0; l < 20; ++l) {
        const QString name = QStringLiteral("Stelling %1").arg(l + 1, 2, 10, QLatin1Char('0'));
        locationNames.push_back(name);
        ins.Add({QStringLiteral("L%1").arg(l + 1, 2, 10, QLatin1Char('0')), name, mains[static_cast<size_t>(l / 5)],
                 QStringLiteral("LOC%1").arg(l + 1, 4, 10, QLatin1Char('0')), false});
      }
      // This row has neither a main location nor a barcode. It must stay the last one added, since
      // the resize further down drops the last entry.
      ins.Add({QStringLiteral("Onb"), QStringLiteral("Onbepaalde locatie"), TDbValue(), TDbValue(), true});
      ins.Flush();
    }
    // Sorted by number, the undetermined location comes last because it was added last; the first
    // twenty line up with locationNames.
    locations = Numbers(db, "Locatie", "Locatienr");
    locations.resize(locationNames.size());  // the undetermined one is not a standard location
    tx.Commit();
  }
  // The 20 is the number of locations made above and must change along with it, or places would
  // point past the list or leave locations without stock.
  const auto locationOf = [](int i) { return static_cast<size_t>(i) % 20; };
  // The articles with a best-before date are chosen by place. The article rows and the stock rows
  // both ask this function, so that an article of the dated type also gets dated stock.
  const auto perishable = [](int i) { return i % 10 == 4; };

  std::vector<qint64> articles;
  std::vector<QString> barcodes;
  // Filled only when there are locations, in the order of the articles. When it stays empty, the
  // section with the stock rows is skipped.
  std::vector<std::int64_t> stockOf;  // the stock of each article, in units of 0.0001
  if (options.articles > 0) {
    TDbTransaction tx(db);
    QStringList columns{"Omschrijving", "Maat",
                        "Artikelgroep", "Categorie",
                        "Subcategorie", "Artikelcode",
                        "Barcode",      "BTWTarief",
                        "Prijs",        "Inkoopprijs",
                        "Voorraad",     "MinimumVoorraad",
                        "Gewicht",      "KorteOmschrijving",
                        "Artikelcode2", "Leverancier",
                        "OudePrijs"};
    // The optional columns are appended here in two groups, and the values are appended to each
    // row under the same conditions and in the same order further down. A change in one place
    // needs the same change in the other.
    if (!locations.empty())
      columns << QStringLiteral("Locatie") << QStringLiteral("articletype") << QStringLiteral("Comvoorraad")
              << QStringLiteral("netstock") << QStringLiteral("GeplandUitgaand") << QStringLiteral("GeplandInkomend");
    if (options.productInformation)
      columns << QStringLiteral("OpnemenInWebShop") << QStringLiteral("lastextprodinfocheck")
              << QStringLiteral("lastupdateextprodinfo");
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    TBulkInsert ins(db, "Artikels", columns);
    for (int i = 0; i < options.articles; ++i) {
      // The draw takes a place in subs, which is not empty here, because articles above zero also
      // made the tree.
      const rSub& s = subs[Between(rng, 0, static_cast<int>(subs.size()) - 1)];
      const QString name = QStringLiteral("%1 %2 %3").arg(Pick(rng, kWords), Pick(rng, kColours)).arg(i + 1);
      const TDbValue price = Amount(rng, 100, 25000);
      // One in a hundred articles lies in the archive group (-2).
      const bool archived = options.lookupExtras && i % 100 == 7;
      // This code is drawn also when MixedBarcode replaces it. That keeps the number of draws the
      // same, so the articles' names, prices and stock do not depend on the productInformation
      // option.
      QString barcode = Ean13(rng);
      if (options.productInformation)
        barcode = MixedBarcode(i);
      // Kept by place, because a shortcut made later copies the barcode of its mother.
      barcodes.push_back(barcode);
      const QString size = Pick(rng, kSizes);
      // An archived article still draws its place in the tree above but does not use it, so the
      // rest of the stream stays the same with and without archived articles.
      const TDbValue group = archived ? TDbValue(-2) : TDbValue(s.group);
      const TDbValue category = archived ? TDbValue() : TDbValue(s.category);
      const TDbValue sub = archived ? TDbValue() : TDbValue(s.sub);
      // The purchase price is 55 percent of the price in whole units of 0.0001: a price of 19.99
      // gives 199900 * 55 / 100 = 109945, or 10.9945. It is not rounded to cents.
      const TDbValue cost = TDbValue::Decimal(price.DecimalRaw() * 55 / 100);
      // Whole pieces from 0 to 500. The splitting of stock rows relies on this being a multiple of
      // 10000.
      const std::int64_t stock = static_cast<std::int64_t>(Between(rng, 0, 500)) * 10000;
      const TDbValue minimum = TDbValue::Decimal(static_cast<std::int64_t>(Between(rng, 0, 20)) * 10000);
      // From 500 to 500000 units, so from 0.05 to 50, with steps of 0.001.
      const TDbValue weight = TDbValue::Decimal(static_cast<std::int64_t>(Between(rng, 50, 50000)) * 10);
      // The price at the last check: one article in ten has changed since.
      const TDbValue oldPrice = i % 10 == 4 ? TDbValue::Decimal(price.DecimalRaw() * 9 / 10 / 100 * 100) : price;
      // The values follow the order of the columns list above. Nothing ties the two together but
      // their position.
      QList<TDbValue> row{
          name,
          size,
          group,
          category,
          sub,
          QStringLiteral("A%1").arg(100000 + i),
          barcode,
          QStringLiteral("Hoog"),
          price,
          cost,
          TDbValue::Decimal(stock),
          minimum,
          weight,
          QStringLiteral("Artikel %1").arg(i + 1),
          QStringLiteral("B%1").arg(100000 + i),
          suppliers.empty() ? TDbValue() : TDbValue(suppliers[static_cast<size_t>(i) % suppliers.size()]),
          oldPrice};
      if (!locations.empty()) {
        // The stock, the Comvoorraad and the net stock start equal because both planned quantities
        // start at zero. FillOrdersAndOpenInvoices later raises the outgoing plan and lowers the
        // net stock by the same amount.
        row << locationNames[locationOf(i)] << (perishable(i) ? 1 : 0) << TDbValue::Decimal(stock)
            << TDbValue::Decimal(stock) << TDbValue::Decimal(0) << TDbValue::Decimal(0);
        // Stores the same quantity as the row, so that the stock rows made later add up to it.
        stockOf.push_back(stock);
      }
      if (options.productInformation) {
        // A cycle of seven: remainder 0 was checked today, 1 yesterday, 2 and 3 have no check, and
        // 4 to 6 were checked 2 to 51 days ago. Place 53 has remainder 4 and was checked 2 + 3 = 5
        // days ago.
        const int dag = i % 7;
        const QDateTime gevraagd = dag == 0   ? today.addSecs(i % 3600)
                                   : dag == 1 ? today.addDays(-1).addSecs(i % 3600)
                                              : today.addDays(-2 - i % 50);
        const bool nooit = dag == 2 || dag == 3;
        // One article in ten stays out of the web shop. The last update is left empty when there
        // was no check, and also for one place in three; otherwise it lies 0 to 29 days before the
        // check.
        row << (i % 10 != 9) << (nooit ? TDbValue() : TDbValue(gevraagd))
            << (nooit || i % 3 == 0 ? TDbValue() : TDbValue(gevraagd.addDays(-(i % 30))));
      }
      ins.Add(row);
      if ((i + 1) % 100000 == 0)
        say(QStringLiteral("articles: %1").arg(i + 1));
    }
    ins.Flush();
    // Read before the shortcuts are made, so that articles[i] and barcodes[i] belong to the same
    // article in the two blocks below.
    articles = Numbers(db, "Artikels", "Nummer");
    // One in ten articles has an extra barcode; one in fifty a shortcut
    // elsewhere in the catalogue, which copies its mother's barcode and codes.
    if (options.lookupExtras) {
      // The extra barcodes lie in a table of their own, so a lookup by barcode has to search there
      // too. The first one goes to place 3.
      TBulkInsert extra(db, "Artikelbarcodes", {"Artikelnr", "Barcode"});
      for (size_t i = 3; i < articles.size(); i += 10)
        extra.Add({articles[i], Ean13(rng)});
      extra.Flush();
    }
    if (options.lookupExtras) {
      TBulkInsert shortcuts(db, "Artikels",
                            {"Omschrijving", "Artikelgroep", "Artikelcode", "Artikelcode2", "Barcode", "BTWTarief",
                             "IsSnelkoppeling", "Snelkoppeling", "snelkopmoeder"});
      // A shortcut gets a group of its own draw but the codes and barcode of its mother, so one
      // code leads to two rows. The codes are computed from the place with the same formula as in
      // the article rows.
      for (size_t i = 5; i < articles.size() && i < barcodes.size(); i += 50) {
        const rSub& s = subs[Between(rng, 0, static_cast<int>(subs.size()) - 1)];
        shortcuts.Add({QStringLiteral("Snelkoppeling %1").arg(i + 1), s.group,
                       QStringLiteral("A%1").arg(100000 + static_cast<int>(i)),
                       QStringLiteral("B%1").arg(100000 + static_cast<int>(i)), barcodes[i], QStringLiteral("Hoog"),
                       true, articles[i], articles[i]});
      }
      shortcuts.Flush();
    }
    tx.Commit();
    // Read again so that the list holds the shortcuts too. They were added last and stand behind
    // the plain articles, which is why later code takes the first options.articles entries when it
    // wants plain ones.
    articles = Numbers(db, "Artikels", "Nummer");
    say(QStringLiteral("articles: %1").arg(articles.size()));
  }

  // The stock rows: they add up to each article's stock. The articles made
  // above come first in number order; shortcuts and variants hold none.
  if (!stockOf.empty()) {
    TDbTransaction tx(db);
    TBulkInsert ins(db, "artikelvoorraad", {"artikelnr", "locatie", "aantal", "tht", "chanchedon"});
    // Taken once before the loop, so the rows share one time stamp and one idea of today, even
    // when the run passes midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    qint64 rows = 0;
    // Pairs by position: stockOf covers the articles made above, and the shortcuts behind them
    // fall outside the loop.
    for (size_t i = 0; i < stockOf.size() && i < articles.size(); ++i) {
      const std::int64_t stock = stockOf[i];
      // An article without stock gets no row at all instead of a row with zero.
      if (stock == 0)
        continue;
      // The same function that chose the location name in the article row, so the stock lies where
      // the article says it does.
      const size_t home = locationOf(static_cast<int>(i));
      const TDbValue at(locations[home]);
      const auto add = [&](const TDbValue& location, std::int64_t quantity, const TDbValue& bestBefore) {
        ins.Add({articles[i], location, TDbValue::Decimal(quantity), bestBefore, now});
        ++rows;
      };
      if (perishable(static_cast<int>(i))) {
        // One to three dated rows at the standard location; one perishable
        // article in three has its first row past its date.
        const int parts = static_cast<int>(std::min<std::int64_t>(Between(rng, 1, 3), stock / 10000));
        std::int64_t left = stock;
        for (int p = 0; p < parts; ++p) {
          // Shares are cut down to whole pieces, and the last row takes what is left. Ten pieces
          // in three parts give 3, then 7 / 2 cut to 3, then 4.
          const std::int64_t part = p == parts - 1 ? left : (left / (parts - p)) / 10000 * 10000;
          left -= part;
          // Only the first part can be past its date, and only at places 4, 34, 64 and so on. The
          // quantity still counts in the article's stock.
          const bool expired = p == 0 && i % 30 == 4;
          const QDate date = expired ? today.addDays(-Between(rng, 1, 60)) : today.addDays(Between(rng, 7, 365) + p);
          add(at, part, QDateTime(date, QTime(0, 0)));
        }
      } else if (i % 5 == 1 && stock >= 20000) {
        // Split over the standard location and the next one.
        const std::int64_t part = stock / 20000 * 10000;
        // The standard location keeps the odd piece: of seven pieces, part is 70000 / 20000 *
        // 10000 = 30000, so four stay here and three go to the next location. After the last
        // location the next one is the first again.
        add(at, stock - part, TDbValue());
        add(TDbValue(locations[(home + 1) % locations.size()]), part, TDbValue());
      } else {
        add(at, stock, TDbValue());
      }
    }
    ins.Flush();
    tx.Commit();
    // The added one is the undetermined location, which was taken off the list above.
    say(QStringLiteral("stock rows: %1 over %2 locations").arg(rows).arg(locations.size() + 1));
  }

  std::vector<qint64> customers;
  // Runs parallel to customers, so that one place gives both a customer and that customer's
  // address for a sale.
  std::vector<qint64> customerAddresses;  // in the customers' order
  if (options.customers > 0) {
    TDbTransaction tx(db);
    TBulkInsert ins(db, "Klanten",
                    {"Bedrijfsnaam", "Trefwoord", "Contactpersoon", "StraatNummer", "Postcode", "Plaats", "Land",
                     "Telefoon", "EMail", "Taalcode", "Debiteurnr", "Barcode", "li_uuid", "ShopCode"});
    for (int i = 0; i < options.customers; ++i) {
      // The names are drawn first and reused in the contact person, keyword, e-mail address and
      // account name, so that these agree within one customer.
      const QString first = Pick(rng, kFirstNames);
      const QString last = Pick(rng, kLastNames);
      // One customer in four is a company. The place in the e-mail address and in the customer
      // number keeps customers with equal names apart. With shop accounts, places 0 to 2 of every
      // ten carry the identifier alone, 3 to 5 the identifier and an account name, and 6 to 9 the
      // account name alone.
      ins.Add({i % 4 == 0 ? QStringLiteral("%1 B.V.").arg(last) : QString(), last.left(10).toUpper(),
               first + u' ' + last, QStringLiteral("%1 %2").arg(Pick(rng, kStreets)).arg(Between(rng, 1, 250)),
               QStringLiteral("%1 %2%3")
                   .arg(Between(rng, 1000, 9999))
                   .arg(QChar(u'A' + Between(rng, 0, 25)))
                   .arg(QChar(u'A' + Between(rng, 0, 25))),
               Pick(rng, kTowns), QStringLiteral("Nederland"),
               QStringLiteral("06-%1").arg(Between(rng, 10000000, 99999999)),
               QStringLiteral("%1.%2%3@example.com").arg(first.toLower(), QString(last).remove(u' ').toLower()).arg(i),
               QStringLiteral("NL"), 10000 + i,
               options.lookupExtras ? TDbValue(QStringLiteral("K%1").arg(10000 + i)) : TDbValue(),
               options.shopAccounts && i % 10 < 6 ? TDbValue(ShopUuid(i)) : TDbValue(),
               options.shopAccounts && i % 10 >= 3 ? TDbValue(ShopAccount(first, last, i)) : TDbValue()});
      if ((i + 1) % 100000 == 0)
        say(QStringLiteral("customers: %1").arg(i + 1));
    }
    ins.Flush();
    customers = Numbers(db, "Klanten", "Nummer");
    // Countries the currency table knows (made when it lacks them).
    static const char* const kLanden[][3] = {
        {"Nederland", "EUR", "NL"}, {"Duitsland", "EUR", "DE"}, {"België", "EUR", "BE"}, {"Frankrijk", "EUR", "FR"}};
    // The addresses below use these country names when invoices are asked for, so a missing one is
    // added. A country that is there already is left as it is.
    if (options.invoices)
      for (const auto& land : kLanden)
        if (db.Execute(QStringLiteral("SELECT count(*) FROM Valuta WHERE Land = ?"), {QString::fromUtf8(land[0])})
                .Scalar()
                .ToInt64() == 0)
          db.Execute(QStringLiteral("INSERT INTO Valuta (Land, Valuta, ISOLandcode) VALUES (?, ?, ?)"),
                     {QString::fromUtf8(land[0]), QString::fromLatin1(land[1]), QString::fromLatin1(land[2])});
    // Every customer gets one main address, in the order of the customers. With invoices, seven in
    // ten lie in the Netherlands and the rest is spread over the other three countries.
    TBulkInsert adr(db, "Adressen",
                    {"Relatietype", "Relatienummer", "Adrestype", "Volgorde", "Straat", "Huisnummer", "Postcode",
                     "Plaats", "Land"});
    for (qint64 c : customers)
      adr.Add({QStringLiteral("K"), c, QStringLiteral("P"), 1, Pick(rng, kStreets),
               QString::number(Between(rng, 1, 250)), QStringLiteral("%1 AB").arg(Between(rng, 1000, 9999)),
               Pick(rng, kTowns),
               options.invoices ? QString::fromUtf8(kLanden[Between(rng, 0, 9) < 7 ? 0 : Between(rng, 1, 3)][0])
                                : QStringLiteral("NL")});
    adr.Flush();
    // One address per customer in the same order makes customerAddresses[i] belong to
    // customers[i]. It has to be read here, before FillCustomerExtras adds more addresses to the
    // same table.
    customerAddresses = Numbers(db, "Adressen", "Nummer");
    tx.Commit();
    say(QStringLiteral("customers: %1").arg(customers.size()));
  }
  // Called after the commit above, because this function and the next open transactions of their
  // own.
  if (options.customerExtras && !customers.empty())
    FillCustomerExtras(db, options, customers, say);
  if (options.appointments > 0)
    FillAppointments(db, options, customers, say);

  if (options.priceExtras && !articles.empty()) {
    TDbTransaction tx(db);
    {
      // Twenty schemes with the same three steps: 5 percent from 5 pieces, 10 percent from 10 and
      // 15 percent from 50. The steps meet without overlapping.
      TBulkInsert schemes(db, "Kortingschemaregels", {"Schemanummer", "Van", "Tm", "Korting"});
      for (int scheme = 1; scheme <= 20; ++scheme) {
        schemes.Add({scheme, 5, 9, TDbValue::Decimal(50000)});
        schemes.Add({scheme, 10, 49, TDbValue::Decimal(100000)});
        schemes.Add({scheme, 50, 1000, TDbValue::Decimal(150000)});
      }
      schemes.Flush();
    }
    db.Execute(QStringLiteral("INSERT INTO Kortingsvormen (Naam, HoogteLevendMat, HoogteDoodMat, HoogteBijzMat, catd, "
                              "cate, catf) VALUES ('BENCH', ?, ?, ?, ?, ?, ?)"),
               {TDbValue::Decimal(100000), TDbValue::Decimal(50000), TDbValue::Decimal(200000),
                TDbValue::Decimal(30000), TDbValue::Decimal(0), TDbValue::Decimal(120000)});
    static const char* const kCategories[] = {"Levend", "Dood", "Bijzonder", "D", "E", "F", ""};
    TBulkInsert prices(db, "Artikelprijzen", {"ArtikelNummer", "PrijssoortNummer", "Prijs"});
    TBulkInsert levies(db, "ArtEcotaxes", {"Artnummer", "Ecotaxesnummer", "Heffing"});
    // The patterns have different periods (2, 3, 4, 7 and 8), so that articles occur with several
    // of these price sources at once and with none.
    for (size_t i = 0; i < articles.size(); ++i) {
      const qint64 a = articles[i];
      // Even places get scheme i % 20 + 1, so place 4 gets scheme 5 and the odd-numbered schemes
      // are the ones in use. Odd places get 0, which matches none of the schemes made above.
      const QList<TDbValue> scheme{i % 2 == 0 ? TDbValue(static_cast<int>(i % 20) + 1) : TDbValue(0),
                                   QString::fromLatin1(kCategories[i % 7]), a};
      db.Execute(QStringLiteral("UPDATE Artikels SET Kortingschema = ?, LevendDoodOfBijzMat = ? WHERE Nummer = ?"),
                 scheme);
      // Prices for larger quantities from 12, 24 and 100 pieces. They are drawn separately, so a
      // larger quantity may turn out dearer than a smaller one.
      if (i % 3 == 0)
        db.Execute(QStringLiteral("UPDATE Artikels SET GrootafnameAantal = ?, GrootafnamePrijs = ?, GrootafnameAantal2 "
                                  "= ?, GrootafnamePrijs2 = ?, GrootafnameAantal3 = ?, GrootafnamePrijs3 = ? WHERE "
                                  "Nummer = ?"),
                   {TDbValue::Decimal(120000), Amount(rng, 100, 20000), TDbValue::Decimal(240000),
                    Amount(rng, 100, 18000), TDbValue::Decimal(1000000), Amount(rng, 100, 15000), a});
      // A price of kind 1 for the odd places. The first customer is given that kind below, so it
      // is the customer with whom these prices can be met.
      if (i % 2 == 1)
        prices.Add({a, 1, Amount(rng, 100, 22000)});
      // The first levy goes to one article in four, and half of those also get the second, so that
      // sums of two levies occur.
      if (i % 4 == 0) {
        levies.Add({a, 1, Amount(rng, 1, 50)});
        if (i % 8 == 0)
          levies.Add({a, 2, Amount(rng, 1, 20)});
      }
    }
    prices.Flush();
    levies.Flush();
    // MIN over an empty table gives null, so without customers the update is skipped. The first
    // customer gets both the price kind and the discount form BENCH made above.
    const TDbValue first = db.Execute(QStringLiteral("SELECT MIN(Nummer) FROM Klanten")).Scalar();
    if (!first.IsNull())
      db.Execute(QStringLiteral("UPDATE Klanten SET Prijssoort = 1, Kortingsvorm = 'BENCH' WHERE Nummer = ?"), {first});
    tx.Commit();
    say(QStringLiteral("price extras: %1 articles").arg(articles.size()));
  }

  if (options.catalogueExtras && !articles.empty()) {
    TDbTransaction tx(db);
    // The node of the picture set: a subcategory of its own under the first
    // category, holding the first kPictureNode plain articles by number
    // (archived ones between them stay in the archive).
    size_t pictureEnd = 0;  // articles[0, pictureEnd) carry picture files
    {
      // The first entry of subs gives the group and category; the new subcategory hangs beside the
      // existing ones. Its order of -1 puts it before them, since theirs start at 0.
      const rSub& first = subs.front();
      // RETURNING hands back the number the database gave the row, in the same statement.
      const qint64 node =
          db.Execute(QStringLiteral("INSERT INTO Subcategorieen (Artikelgroep, Categorie, Omschrijving, Volgorde) "
                                    "VALUES (?, ?, ?, ?) RETURNING Subcategorienr"),
                     {first.group, first.category, QStringLiteral("Fotoreeks"), -1})
              .Scalar()
              .ToInt64();
      int inNode = 0;
      // Walks the plain articles until the node holds kPictureNode of them. With archived articles
      // at places 7, 107 and so on, the thousandth one is reached at place 1010, so pictureEnd
      // becomes 1011. With fewer articles the walk simply ends at the last.
      for (size_t i = 0; i < static_cast<size_t>(options.articles) && i < articles.size() && inNode < kPictureNode;
           ++i) {
        pictureEnd = i + 1;
        // The same condition that sent an article to the archive when it was made. The two must
        // stay equal, or the count would differ from what the update below moves.
        if (!(options.lookupExtras && i % 100 == 7))
          ++inNode;
      }
      // The range of numbers works because the list is sorted; the condition on group -2 leaves
      // the archived articles between them where they are.
      db.Execute(QStringLiteral("UPDATE Artikels SET Artikelgroep = ?, Categorie = ?, Subcategorie = ? WHERE Nummer "
                                "BETWEEN ? AND ? AND Artikelgroep <> -2"),
                 {first.group, first.category, node, articles.front(), articles[pictureEnd - 1]});
    }
    // The archived articles within the range get picture files too. Variants of articles in the
    // range are appended further down.
    std::vector<qint64> pictureArticles(articles.begin(), articles.begin() + static_cast<std::ptrdiff_t>(pictureEnd));
    for (const char* code : {"NL", "EN", "DE"}) {
      const QString c = QLatin1String(code);
      // Tries the update first and inserts only when no row was touched. A language that is there
      // already keeps its base mark; a new row is the base only for NL.
      if (db.Execute(QStringLiteral("UPDATE Talen SET Geselecteerd = ? WHERE Code = ?"), {true, c}).rowsAffected == 0)
        db.Execute(QStringLiteral("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, ?, ?)"),
                   {c, true, c == QLatin1String("NL")});
    }
    static const char* const kKleuren[] = {"Rood", "Blauw", "Groen", "Zwart", "Wit",
                                           "Geel", "Grijs", "Roze",  "Paars", "Oranje"};
    int lijstArtikelen = 0, moeders = 0, mappen = 0;
    // Three patterns run over the list, shortcuts included: option lists at every fifth place,
    // variants at places 1, 21, 41 and media blocks at 2, 12, 22. As their remainders differ, no
    // article gets two of them.
    for (size_t i = 0; i < articles.size(); ++i) {
      const qint64 a = articles[i];
      if (i % 5 == 0) {
        ++lijstArtikelen;
        // The numbers of the option lines per list, needed after the loop for the exclusion rule.
        QList<qint64> regels[3];
        for (int lijst = 1; lijst <= 3; ++lijst) {
          // The list number goes into the column name here and into the table names below, as each
          // of the three lists has a column and tables of its own.
          db.Execute(QStringLiteral("UPDATE Artikels SET Optie%1 = ? WHERE Nummer = ?").arg(lijst),
                     {QStringLiteral("Lijst %1").arg(lijst), a});
          const int n = Between(rng, 3, 10);
          for (int r = 1; r <= n; ++r) {
            const QString tekst = QString::fromLatin1(kKleuren[(r - 1) % 10]) + QStringLiteral(" %1").arg(lijst);
            // Inserted one by one instead of through TBulkInsert, because the translations and the
            // exclusion rule need the number of this very line.
            const qint64 nummer =
                db.Execute(QStringLiteral("INSERT INTO Artikeloptieregels%1 (Artikelnr, Volgorde, Optie, Prijs) VALUES "
                                          "(?, ?, ?, ?) RETURNING Nummer")
                               .arg(lijst),
                           {a, r, tekst, Amount(rng, 0, 500)})
                    .Scalar()
                    .ToInt64();
            regels[lijst - 1] << nummer;
            // A translation is the text with the language code behind it, such as "Rood 1 EN", so
            // that it shows which language was picked. It carries both the order and the number of
            // its line.
            for (const char* code : {"EN", "DE"})
              db.Execute(
                  QStringLiteral("INSERT INTO Artikeloptieregels%1Talen (Artikelnr, Volgorde, Nummer, Taalcode, "
                                 "Optie) VALUES (?, ?, ?, ?, ?)")
                      .arg(lijst),
                  {a, r, nummer, QString::fromLatin1(code), QString(tekst + QLatin1Char(' ') + QLatin1String(code))});
          }
        }
        db.Execute(QStringLiteral("INSERT INTO Artikeldatumtijd (Artikelnr, Metingtijd, Omschrijving) VALUES (?, 0, "
                                  "'Zaterdag')"),
                   {a});
        // The rule gets a condition and an excluded option below: choosing the first line of list
        // 1 rules out the last line of list 2. Each list has at least three lines, so first() and
        // last() find one.
        const qint64 regel =
            db.Execute(QStringLiteral("INSERT INTO artikeloptieuitsluitingsregel (artikelnr, volgorde, "
                                      "omschrijving) VALUES (?, 1, '1') RETURNING nummer"),
                       {a})
                .Scalar()
                .ToInt64();
        db.Execute(QStringLiteral("INSERT INTO artikeloptieuitsluitingconditie (uitsluitnr, optienr, optieregelnr) "
                                  "VALUES (?, 1, ?)"),
                   {regel, regels[0].first()});
        db.Execute(QStringLiteral("INSERT INTO artikeloptieuitsluitingoptie (uitsluitnr, optienr, optieregelnr) "
                                  "VALUES (?, 2, ?)"),
                   {regel, regels[1].last()});
        db.Execute(QStringLiteral("INSERT INTO artikelafbbiblio (artikelnr, omschrijving, biebnr, verplicht) VALUES "
                                  "(?, 'Logo', 1, ?)"),
                   {a, false});
      }
      if (i % 20 == 1) {
        ++moeders;
        db.Execute(QStringLiteral("UPDATE Artikels SET optievariant = 1 WHERE Nummer = ?"), {a});
        // Two to four variants, so the colour index v - 1 stays well within the ten colours.
        const int n = Between(rng, 2, 4);
        for (int v = 1; v <= n; ++v) {
          // The variant copies the description and price from its mother in one statement and goes
          // into group -4. That negative group keeps it out of the queries that ask for
          // Artikelgroep > 0.
          const qint64 variant =
              db.Execute(QStringLiteral("INSERT INTO Artikels (Omschrijving, Prijs, Artikelgroep) SELECT "
                                        "Omschrijving || ?, Prijs, -4 FROM Artikels WHERE Nummer = ? RETURNING Nummer"),
                         {QString(QStringLiteral(" - ") + QString::fromLatin1(kKleuren[v - 1])), a})
                  .Scalar()
                  .ToInt64();
          // A variant points at itself as its mother, which needs a second statement because the
          // number is known only after the insert.
          db.Execute(QStringLiteral("UPDATE Artikels SET snelkopmoeder = Nummer WHERE Nummer = ?"), {variant});
          // Variants of articles in the picture set get files as well, since the side rows give
          // them picture names of their own.
          if (i < pictureEnd)
            pictureArticles.push_back(variant);
          // The variant is recorded twice: here in the order of the list, and below with the
          // option line that selects it. There the unused options 2 to 4 hold -1.
          db.Execute(QStringLiteral("INSERT INTO Artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, ?, ?)"),
                     {a, v, variant});
          db.Execute(QStringLiteral("INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, "
                                    "variantartikelnr, optietext) VALUES (?, ?, -1, -1, -1, ?, ?)"),
                     {a, v, variant, QString::fromLatin1(kKleuren[v - 1])});
        }
      }
      if (i % 10 == 2 && i < pictureEnd) {
        ++mappen;
        // The folders as the block editor writes them, through the one unit both sides use.
        const QString basis = options.folder + QStringLiteral("/mediablocks/articles/") + QString::number(a);
        // Three folders per article: two kinds, and one of them with an English version below it.
        for (const QString& sub : {QStringLiteral("/s"), QStringLiteral("/l"), QStringLiteral("/s/en")}) {
          TMediaBlokMap map(basis + sub);
          // BlokAanmaken returns the name of the new block, and BlokPad turns that into the path
          // to write to.
          const QString tekst = map.BlokAanmaken(QStringLiteral("rvf"), QString(), -1);
          MediaBlokBestandSchrijven(map.BlokPad(tekst),
                                    QByteArrayLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
                                                      "Bench text\\par}"),
                                    nullptr);
          if (sub == QLatin1String("/l")) {
            QImage beeld(8, 8, QImage::Format_RGB32);
            beeld.fill(Qt::darkBlue);
            const QString bestand = options.folder + QStringLiteral("/bench-picture.png");
            // The picture is made once and serves as the source for the blocks of later articles.
            // It is removed after the loop, so it does not stay behind in the administration.
            if (!QFileInfo::exists(bestand))
              beeld.save(bestand, "PNG");
            const QString foto = map.BlokAanmaken(QStringLiteral("png"), bestand, 0);
            TMediaBlokEigenschappen e;
            e.Zetten(QStringLiteral("link"), QStringLiteral("Bench picture"));
            map.EigenschappenSchrijven(foto, e);
          }
        }
      }
    }
    // The list may have shortcuts behind the plain articles, so it is cut at options.articles; min
    // guards against a table with fewer. The variants are not in the list, because it was read
    // before they were made.
    const std::vector<qint64> plain(
        articles.begin(),
        articles.begin() + std::min<std::ptrdiff_t>(options.articles, static_cast<std::ptrdiff_t>(articles.size())));
    const rSideRows side = FillArticleSideRows(db, plain, rng);
    tx.Commit();
    // Files come after the commit, so a failed database step leaves no pictures behind. The
    // reverse does not hold: a failing file write leaves the rows in place.
    QFile::remove(options.folder + QStringLiteral("/bench-picture.png"));
    const int files = WritePictureFiles(options.folder, pictureArticles, side.lightboxOf);
    say(QStringLiteral("catalogue extras: %1 articles with lists, %2 mothers, %3 media-block folders, %4 lightbox "
                       "rows, %5 picture files for %6 articles")
            .arg(lijstArtikelen)
            .arg(moeders)
            .arg(mappen)
            .arg(side.lightboxRows)
            .arg(files)
            .arg(pictureArticles.size()));
  }

  if (options.languages > 0) {
    // The shop languages in their fixed order, then codes of other languages.
    static const char* const kCodes[] = {"NL", "EN", "DE", "FR", "ES", "IT", "HR", "PT", "ET", "PL", "RU", "SV", "DA",
                                         "FI", "NO", "CS", "SK", "SL", "HU", "RO", "BG", "EL", "LV", "LT", "TR", "UK"};
    // Tested before the transaction starts, so a number too large changes nothing.
    if (options.languages > static_cast<int>(std::size(kCodes)))
      throw std::runtime_error(QStringLiteral("--languages takes at most %1").arg(std::size(kCodes)).toStdString());
    TDbTransaction tx(db);
    // Clears the marks of the languages first, so that afterwards exactly the asked number is
    // selected and the first code, NL, is the only base language.
    db.Execute(QStringLiteral("UPDATE Talen SET Geselecteerd = ?, Basis = ?"), {false, false});
    for (int l = 0; l < options.languages; ++l) {
      const QString c = QLatin1String(kCodes[l]);
      if (db.Execute(QStringLiteral("UPDATE Talen SET Geselecteerd = ?, Basis = ? WHERE Code = ?"), {true, l == 0, c})
              .rowsAffected == 0)
        db.Execute(QStringLiteral("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, ?, ?)"), {c, true, l == 0});
    }
    // The texts the copy reads, from the article's own description.
    QStringList zetten{QStringLiteral("Prijstekst = 'Vanaf ' || CAST(Nummer AS VARCHAR(20))"),
                       QStringLiteral("CrossmarketingText = 'Ook bij ' || CAST(Nummer AS VARCHAR(20))"),
                       QStringLiteral("SearchKeywords = Omschrijving || ' kopen'"),
                       QStringLiteral("SearchDescription = 'Bestel ' || Omschrijving || ' online'"),
                       QStringLiteral("SearchTitle = Omschrijving")};
    // QString::arg replaces both places of %1 at once, so t = 2 gives a text "Kop 2" for the
    // column Tekst2omschrijving.
    for (int t = 1; t <= 5; ++t)
      zetten << QStringLiteral("Tekst%1omschrijving = 'Kop %1'").arg(t);
    // One statement for the plain articles. The assignments hold fixed texts and column names, and
    // only the two flags travel as parameters.
    db.Execute(QStringLiteral("UPDATE Artikels SET ") + zetten.join(QStringLiteral(", ")) +
                   QStringLiteral(" WHERE COALESCE(IsSnelkoppeling, ?) = ?"),
               {false, false});
    // Called for its effect: the tags must exist, and the returned numbers are not needed here.
    BenchTags(db);
    const std::vector<qint64> attributes = BenchAttributes(db);
    // Three values per attribute, only when the table has none. The name holds the attribute's
    // number, as in "Waarde 4.2", so values of different attributes do not look alike.
    if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM attribuutopties")).Scalar().ToInt64() == 0) {
      TBulkInsert ins(db, "attribuutopties", {"attribuutnr", "volgorde", "omschrijving"});
      for (qint64 a : attributes)
        for (int o = 1; o <= 3; ++o)
          ins.Add({a, o, QStringLiteral("Waarde %1.%2").arg(a).arg(o)});
      ins.Flush();
    }
    tx.Commit();
    say(QStringLiteral("languages: %1 selected").arg(options.languages));
  }

  if (options.salesLines > 0) {
    if (articles.empty())
      throw std::runtime_error("sales lines need articles (--articles)");
    // The sales first, then their lines: each sale has one to five lines,
    // or the lines are shared out over the number of sales asked for.
    std::vector<int> linesPerSale;
    if (options.sales > 0) {
      // The lines are shared out by differences of rounded totals: ten lines over four sales give
      // the bounds 0, 2, 5, 7 and 10, so 2, 3, 2 and 3. The minimum ensures that a sale has at
      // least one line, and the 64-bit type holds the product.
      const qint64 sales = std::min(options.sales, options.salesLines);
      for (qint64 i = 0; i < sales; ++i)
        linesPerSale.push_back(static_cast<int>((i + 1) * options.salesLines / sales - i * options.salesLines / sales));
    } else {
      // One to five lines per sale until the number is used up; the last sale takes what is left,
      // so the total matches salesLines exactly.
      for (int left = options.salesLines; left > 0;) {
        const int n = std::min(left, Between(rng, 1, 5));
        linesPerSale.push_back(n);
        left -= n;
      }
    }
    // Every line drawn before the sales, so that a sale carries its amount.
    struct rLine {
      // One drawn line. The amount is for the whole line, not per piece.
      qint64 article;
      int quantity;
      TDbValue amount;
    };
    // One list per sale, in the order the sales are inserted; the same position is used again for
    // the dates, the lines and the invoices.
    std::vector<std::vector<rLine>> lines(linesPerSale.size());
    for (size_t s = 0; s < linesPerSale.size(); ++s)
      for (int l = 0; l < linesPerSale[s]; ++l) {
        // The bounds grow with the quantity, so the price per piece stays between 1.00 and 250.00.
        // Three pieces cost between 3.00 and 750.00.
        const int quantity = Between(rng, 1, 6);
        lines[s].push_back({articles[Between(rng, 0, static_cast<int>(articles.size()) - 1)], quantity,
                            Amount(rng, 100 * quantity, 25000 * quantity)});
      }
    // The sales' dates: evenly over 2020 to 2023, or the newest lines in the
    // 48 months before today and the rest in the ten years before those.
    const qint64 saleCount = static_cast<qint64>(linesPerSale.size());
    // The dates rise with the place, so the order of the sale numbers is also the order in time.
    std::vector<QDate> dates(linesPerSale.size());
    if (options.recentLines < 0) {
      // Four years with one leap day have 1,461 days. The division stays below that, so the last
      // date falls inside the fourth year.
      const QDate first = QDate(2020, 1, 1);
      for (qint64 i = 0; i < saleCount; ++i)
        dates[i] = first.addDays(i * 1461 / std::max<qint64>(1, saleCount));
    } else {
      // Walks back from the last sale and adds up lines until the asked number is reached. Since a
      // sale is taken whole, the recent part may hold a few lines more than asked. With 0 the loop
      // does not run and no sale is recent.
      qint64 recentFrom = saleCount;
      for (int counted = 0; recentFrom > 0 && counted < options.recentLines;)
        counted += linesPerSale[--recentFrom];
      // The recent and the older part are each spread evenly over their own period. The maximum
      // with 1 keeps the divisors from being zero when one of the parts is empty.
      const QDate today = QDate::currentDate();
      const QDate recentStart = today.addMonths(-48);
      const qint64 recentDays = recentStart.daysTo(today);
      const QDate oldStart = recentStart.addYears(-10);
      const qint64 oldDays = oldStart.daysTo(recentStart);
      for (qint64 i = 0; i < recentFrom; ++i)
        dates[i] = oldStart.addDays(i * oldDays / std::max<qint64>(1, recentFrom));
      for (qint64 i = recentFrom; i < saleCount; ++i)
        dates[i] = recentStart.addDays((i - recentFrom) * recentDays / std::max<qint64>(1, saleCount - recentFrom));
    }
    // A few hundred sales are still to be handled.
    const qint64 openEvery = std::max<qint64>(1, saleCount / 300);
    TDbTransaction tx(db);
    {
      TBulkInsert ins(db, "Verkoophandelingen",
                      {"Klantnr", "Werknemersnr", "Kassanummer", "Datum", "Tijd", "Type", "Betaald", "Status", "Bedrag",
                       "NogBehandelen", "Postadresnr", "saleschannel", "multishopnr"});
      for (size_t i = 0; i < linesPerSale.size(); ++i) {
        // A place and not a number is drawn, because the same place finds the address. Without
        // customers it is -1, and both columns stay empty.
        const int c = customers.empty() ? -1 : Between(rng, 0, static_cast<int>(customers.size()) - 1);
        const TDbValue customer = c < 0 ? TDbValue() : TDbValue(customers[static_cast<size_t>(c)]);
        // Adds up the lines drawn above, so the amount of the sale equals the sum of its lines.
        std::int64_t total = 0;
        for (const rLine& l : lines[i])
          total += l.amount.DecimalRaw();
        // Channel 3 is the one that can carry a shop: two in three of those sales get a number
        // from 1001 to 1003, and the rest have none. The extra draws are made only for that
        // channel.
        const int channel = Between(rng, 0, 4);
        const QString shop =
            channel == 3 && Between(rng, 0, 2) > 0 ? QString::number(1000 + Between(rng, 1, 3)) : QString();
        // A sale is still to be handled when its place divides by openEvery: 30,000 sales give a
        // step of 100 and so 300 such sales, while below 600 the step is 1 and that holds for all
        // of them. Nine in ten are paid.
        ins.Add({customer, 1, 1, dates[i], QTime(Between(rng, 8, 20), Between(rng, 0, 59), Between(rng, 0, 59)),
                 QStringLiteral("Factuur"), Between(rng, 0, 9) > 0, 1, TDbValue::Decimal(total),
                 static_cast<qint64>(i) % openEvery == 0,
                 c < 0 || customerAddresses.empty() ? TDbValue() : TDbValue(customerAddresses[static_cast<size_t>(c)]),
                 channel, shop});
        if ((i + 1) % 100000 == 0)
          say(QStringLiteral("sales: %1").arg(i + 1));
      }
      ins.Flush();
    }
    // The position in this list must match the position in lines, which is so only when the table
    // held no sales before.
    const std::vector<qint64> sales = Numbers(db, "Verkoophandelingen", "Nummer");
    TBulkInsert ins(db, "Verkoop",
                    {"Klantnr", "Artikelnr", "Aantal", "AantalGeleverd", "Verkoophandelingnr", "Bedrag", "btwnaam",
                     "btwhoogte", "Verleendekorting"});
    int written = 0;
    for (size_t s = 0; s < sales.size(); ++s) {
      for (const rLine& l : lines[s]) {
        // The delivered quantity equals the ordered one, so these lines leave nothing open. The
        // customer is left empty on the line and stands on the sale.
        ins.Add({TDbValue(), l.article, TDbValue::Decimal(l.quantity * 10000LL),
                 TDbValue::Decimal(l.quantity * 10000LL), sales[s], l.amount, QStringLiteral("Hoog"),
                 TDbValue::Decimal(210000), TDbValue::Decimal(0)});
        if (++written % 100000 == 0)
          say(QStringLiteral("sales lines: %1").arg(written));
      }
    }
    ins.Flush();
    if (options.invoices) {
      {
        // One invoice per sale, numbered from 1, with the date of the sale. The columns for the
        // sale and the invoice number take decimals, so both are multiplied by 10000.
        TBulkInsert fact(db, "Factuur", {"Verkoophandelingnr", "Factuurnummer", "Datum", "Levering"});
        for (size_t s = 0; s < sales.size(); ++s)
          fact.Add({TDbValue::Decimal(sales[s] * 10000), TDbValue::Decimal((static_cast<qint64>(s) + 1) * 10000),
                    dates[s], 0});
        fact.Flush();
      }
      const std::vector<qint64> invoices = Numbers(db, "Factuur", "Nummer");
      TBulkInsert regels(db, "Factuurartikel",
                         {"FactuurReferentieNummer", "Artikelnr", "Aantal", "Bedrag", "BTWHoogte", "Datum"});
      // Counts the lines over all invoices: every twentieth gets no VAT rate, so that a reader of
      // these lines meets a missing rate. The count also goes into the progress line.
      int n = 0;
      for (size_t s = 0; s < invoices.size() && s < lines.size(); ++s)
        for (const rLine& l : lines[s])
          regels.Add({TDbValue::Decimal(invoices[s] * 10000), l.article, TDbValue::Decimal(l.quantity * 10000LL),
                      l.amount, ++n % 20 == 0 ? TDbValue() : TDbValue::Decimal(210000), dates[s]});
      regels.Flush();
      say(QStringLiteral("invoices: %1 with %2 lines").arg(invoices.size()).arg(n));
    }
    tx.Commit();
    say(QStringLiteral("sales lines: %1 in %2 sales").arg(written).arg(sales.size()));
  }
  // Comes after the sales section, because that reads the numbers of the whole sales table; sales
  // of the merge pair made earlier would shift its positions.
  if (options.mergePair) {
    if (articles.empty())
      throw std::runtime_error("the merge pair needs articles (--articles)");
    FillMergePair(db, options, articles, say);
  }
  // From here the order counts: the receipts and the finance data use the customer, tills, payment
  // forms and cashiers that FillTill makes, and the finance data comes last because it deletes
  // articles that the other parts may still draw.
  if (options.coupons > 0 || options.saleTotals)
    FillDiscountsAndTotals(db, options, say);
  if (options.till)
    FillTill(db, options, say);
  if (options.orders > 0 || options.openInvoices > 0)
    FillOrdersAndOpenInvoices(db, options, say);
  if (options.finance)
    FillFinance(db, options, say);
}

namespace {

// The coupons and what a sale's totals meet (see the options).
void FillDiscountsAndTotals(TDbConnection& db, const rBenchDataOptions& options,
                            const std::function<void(const QString&)>& say) {
  // A stream of its own, shifted by a constant from the seed, so the coupons do not depend on how
  // many draws FillDatabase has made.
  std::mt19937 rng(options.seed + 45);
  const std::vector<qint64> articles = Numbers(db, "Artikels", "Nummer");
  if (options.coupons > 0) {
    TDbTransaction tx(db);
    const QDateTime now = QDateTime::currentDateTime();
    {
      TBulkInsert ins(db, "Kortingsbonnen",
                      {"Boncode", "Kortingsbedrag", "Type", "Beschikbaar", "artikelspecifiek", "minimumorder",
                       "availablefrom", "availableto", "limittotaluse", "limittotalusetimes", "limituseaccount"});
      // The patterns follow from the place, so a given coupon number has known properties. One in
      // three is a percentage from 5 to 25 and the others an amount from 2.50 to 25.00.
      for (int i = 0; i < options.coupons; ++i) {
        const bool percentage = i % 3 == 1;
        // One coupon in eight has a period. It began 1 to 30 days ago; at places 5, 21, 37 and so
        // on it ended yesterday, and at 13, 29 and so on it runs on for up to 60 days.
        const bool window = i % 8 == 5;
        // Coupons with a limit on their total use, one to three times. At place 7 of every fifty
        // the limit is zero uses.
        const bool limited = i % 5 == 2 || i % 50 == 7;
        ins.Add({QStringLiteral("BON%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                 percentage ? TDbValue::Decimal(Between(rng, 5, 25) * 10000LL) : Amount(rng, 250, 2500),
                 percentage ? 1 : 0, true, i % 10 == 3 && !articles.empty(),
                 i % 12 == 4 ? Amount(rng, 2500, 10000) : TDbValue::Decimal(0),
                 window ? TDbValue(now.addDays(-Between(rng, 1, 30))) : TDbValue(),
                 window ? TDbValue(now.addDays(i % 16 == 5 ? -1 : Between(rng, 1, 60))) : TDbValue(), limited,
                 i % 50 == 7 ? 0 : Between(rng, 1, 3), false});
      }
      ins.Flush();
    }
    if (!articles.empty()) {
      // The place in this list must equal the place in the loop above, because i % 10 == 3 selects
      // the same coupons that were marked as meant for certain articles.
      const std::vector<qint64> coupons = Numbers(db, "Kortingsbonnen", "Nummer");
      TBulkInsert ins(db, "Kortingsbonart", {"bonnr", "artikelnr"});
      for (size_t i = 0; i < coupons.size(); ++i) {
        if (i % 10 != 3)
          continue;
        // A few distinct articles per coupon.
        const size_t start = static_cast<size_t>(Between(rng, 0, static_cast<int>(articles.size()) - 1));
        const size_t count = std::min<size_t>(articles.size(), static_cast<size_t>(Between(rng, 1, 4)));
        // Steps of seven from a random start: start 10 with four articles gives places 10, 17, 24
        // and 31, wrapping at the end of the list. The count is no larger than the number of
        // articles.
        for (size_t k = 0; k < count; ++k)
          ins.Add({coupons[i], articles[(start + k * 7) % articles.size()]});
      }
      ins.Flush();
    }
    tx.Commit();
    say(QStringLiteral("coupons: %1").arg(options.coupons));
  }
  // The lines of the sales below need articles, so without them nothing is made for the totals.
  if (!options.saleTotals || articles.empty())
    return;
  TDbTransaction tx(db);
  // Two delivery methods: tiers by weight (0, 2, 5, 10, 20 kg) and by amount
  // (from 50, 100, 250), and five small-order surcharges.
  std::vector<qint64> methods;
  for (int m = 0; m < 2; ++m) {
    // The five surcharges fall as the order grows, from 4.95 at 10 to 0.95 at 50. They stand in
    // the statement as plain numbers, as they are the same for both methods.
    db.Execute(QStringLiteral("INSERT INTO Bezorgvormen (Omschrijving, Prijs, volgorde, ordertoesltot1, ordertoesl1, "
                              "ordertoesltot2, ordertoesl2, ordertoesltot3, ordertoesl3, ordertoesltot4, ordertoesl4, "
                              "ordertoesltot5, ordertoesl5) VALUES (?, ?, ?, 10, 4.95, 20, 3.95, 30, 2.95, 40, 1.95, "
                              "50, 0.95)"),
               {QStringLiteral("Pakket %1").arg(m + 1), TDbValue::Decimal(m ? 69500 : 0), m});
    // The highest number is the row just added, as the numbers rise and nothing else is inserted
    // in between.
    methods.push_back(db.Execute(QStringLiteral("SELECT MAX(VormID) FROM Bezorgvormen")).Scalar().ToInt64());
    TBulkInsert weight(db, "Bezorgvormenregels", {"VormID", "Van", "Tm", "Kosten"});
    int from = 0;
    // Each step starts where the last one ended and costs the start plus four: 0 to 2 costs 4.00,
    // 2 to 5 costs 6.00, 5 to 10 costs 9.00, and 20 to 1000 costs 24.00.
    for (int to : {2, 5, 10, 20, 1000}) {
      weight.Add({methods.back(), TDbValue::Decimal(from * 10000LL), to, TDbValue::Decimal((from + 4) * 10000LL)});
      from = to;
    }
    weight.Flush();
    TBulkInsert amount(db, "Bezorgvormenregels2", {"VormID", "Van", "Tm", "Kosten"});
    // The cost falls with the amount: 2.95 from 50, 0.95 from 100 and nothing from 250. Below 50
    // there is no row, so no step applies there.
    amount.Add({methods.back(), TDbValue::Decimal(500000), 100, TDbValue::Decimal(29500)});
    amount.Add({methods.back(), TDbValue::Decimal(1000000), 250, TDbValue::Decimal(9500)});
    amount.Add({methods.back(), TDbValue::Decimal(2500000), 999999, TDbValue::Decimal(0)});
    amount.Flush();
  }
  db.Execute(
      QStringLiteral("INSERT INTO Betalingswijzen (Omschrijving, Prijs, Toeslag, volgorde) VALUES "
                     "('Rembours', 2.50, 2, 1), ('Factuur', 0, 0, 2)"));
  // The lowest number in the table; the two rows above supply one even when there were no payment
  // methods before.
  const qint64 payment = db.Execute(QStringLiteral("SELECT MIN(Nummer) FROM Betalingswijzen")).Scalar().ToInt64();
  // The order-total levels: 5 % from 100, 7.5 % from 250, 10 % from 500.
  const QList<std::pair<QString, QString>> levels = {
      {QStringLiteral("Discount_OnTotalAmount_From"), QStringLiteral("100")},
      {QStringLiteral("Discount_OnTotalAmount_Discount"), QStringLiteral("5")},
      {QStringLiteral("Discount_OnTotalAmount_From2"), QStringLiteral("250")},
      {QStringLiteral("Discount_OnTotalAmount_Discount2"), QStringLiteral("7.5")},
      {QStringLiteral("Discount_OnTotalAmount_From3"), QStringLiteral("500")},
      {QStringLiteral("Discount_OnTotalAmount_Discount3"), QStringLiteral("10")}};
  // Replaces the keys one by one in the way WriteSettings does, within the transaction that is
  // open here.
  for (const auto& [key, value] : levels) {
    db.Execute(QStringLiteral("DELETE FROM settings WHERE %1 = ?").arg(db.Quote(QStringLiteral("key"))), {key});
    db.Execute(QStringLiteral("INSERT INTO settings (%1, %2) VALUES (?, ?)")
                   .arg(db.Quote(QStringLiteral("key")), db.Quote(QStringLiteral("value"))),
               {key, value});
  }
  // Shortcuts of ten articles, and an article number nobody has.
  {
    // The shortcuts point at articles spread evenly over the list: with 200 articles, at places 0,
    // 20, 40 and on to 180. They have the low rate and a price of their own.
    TBulkInsert ins(db, "Artikels", {"Omschrijving", "IsSnelkoppeling", "Snelkoppeling", "BTWTarief", "Prijs"});
    for (int i = 0; i < 10; ++i)
      ins.Add({QStringLiteral("Snelkoppeling %1").arg(i + 1), true,
               articles[static_cast<size_t>(i) * articles.size() / 10], QStringLiteral("Laag"), Amount(rng, 100, 900)});
    ins.Flush();
  }
  // Read again after the flush; the ten shortcuts were added last and so are the last ten numbers.
  // A thousand past the highest number gives an article that does not exist.
  const std::vector<qint64> all = Numbers(db, "Artikels", "Nummer");
  const std::vector<qint64> shortcuts(all.end() - 10, all.end());
  const qint64 deleted = all.back() + 1000;
  // Three sales that differ in size, found later by their reference, such as TOTALS-100. The one
  // with 100 lines takes the second delivery method, the others the first.
  for (int lines : {10, 100, 1000}) {
    db.Execute(QStringLiteral("INSERT INTO Verkoophandelingen (Type, Datum, Referentienummer, Bezorgvormnr, "
                              "Bezorgvormvast, Betalingswijzenr, Betalingswijzevast, Levering, Status) VALUES "
                              "('Prijsofferte', ?, ?, ?, FALSE, ?, FALSE, 0, 1)"),
               {QDate::currentDate(), QStringLiteral("TOTALS-%1").arg(lines), methods[lines == 100 ? 1 : 0], payment});
    const qint64 sale = db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Verkoophandelingen")).Scalar().ToInt64();
    TBulkInsert ins(db, "Verkoop",
                    {"Verkoophandelingnr", "Artikelnr", "Aantal", "AantalGeleverd", "Bedrag", "btwnaam", "btwhoogte",
                     "Verleendekorting", "Bezorgvorm", "Betalingswijze", "bedraghandmatiggewijzigd"});
    for (int i = 0; i < lines; ++i) {
      // The draw is made also when the article is replaced below. The deleted article is set last,
      // so the middle line gets it even where a shortcut was due.
      qint64 article = articles[static_cast<size_t>(Between(rng, 0, static_cast<int>(articles.size()) - 1))];
      if (i % 25 == 3)
        article = shortcuts[static_cast<size_t>(i / 25) % shortcuts.size()];
      if (i == lines / 2)
        article = deleted;
      // Places 7, 207, 407 carry delivery costs and 107, 307, 507 payment costs, both marked as
      // changed by hand. The sales of 10 and 100 lines therefore have one cost line, for delivery.
      const bool cost = i % 100 == 7;
      // For remainder 3 both the name and the rate are left empty, so that whoever adds up the
      // sale has to take them from the article.
      const int rate = i % 4;  // 21 %, 9 %, 0 %, the article's own
      ins.Add({sale, article, TDbValue::Decimal(Between(rng, 1, 5) * 10000LL), TDbValue::Decimal(0),
               Amount(rng, cost ? 295 : 50, cost ? 995 : 25000),
               rate == 3 ? TDbValue()
                         : TDbValue(rate == 0   ? QStringLiteral("Hoog")
                                    : rate == 1 ? QStringLiteral("Laag")
                                                : QStringLiteral("Nul")),
               rate == 3 ? TDbValue()
                         : TDbValue::Decimal(rate == 0   ? 210000
                                             : rate == 1 ? 90000
                                                         : 0),
               TDbValue::Decimal(0), cost && i % 200 == 7, cost && i % 200 != 7, cost});
    }
    ins.Flush();
  }
  tx.Commit();
  say(QStringLiteral("sale totals: delivery and payment methods, levels, sales of 10, 100 and 1,000 lines"));
}

void FillCustomerExtras(TDbConnection& db, const rBenchDataOptions& options, const std::vector<qint64>& customers,
                        const std::function<void(const QString&)>& say) {
  // A stream of its own, so that every other row is drawn as without it.
  std::mt19937 rng(options.seed * 2654435761u + 50);
  // Twenty texts; the draw further down counts on that number with its range of 0 to 19.
  static const char* const kCriteria[] = {"Vegan",      "Glutenvrij",  "Nieuwsbrief", "Zakelijk", "Particulier",
                                          "Stamklant",  "Groothandel", "Beurs 2024",  "Webshop",  "Winkel",
                                          "Bezorging",  "Afhalen",     "Cadeaubon",   "Tuinclub", "Seniorenpas",
                                          "Studentpas", "Personeel",   "Vereniging",  "Gemeente", "Internationaal"};
  static const char* const kSubjects[] = {"Terugbellen",         "Offerte sturen", "Bestelling nabellen",
                                          "Klacht afhandelen",   "Afspraak maken", "Catalogus sturen",
                                          "Betaling controleren"};
  static const char* const kFunctions[] = {"Inkoper", "Directeur", "Boekhouding", "Eigenaar", "Bedrijfsleider", ""};
  static const char* const kNotes[] = {"Belde over de levering", "Wil een offerte voor het voorjaar",
                                       "Klacht over beschadigde verpakking, opgelost", "Vraagt om de nieuwe catalogus",
                                       "Betaalt voortaan per incasso"};
  TDbTransaction tx(db);
  {
    // The standard criteria and the customers' own rows below use the same texts, so they match by
    // description and not by a number.
    TBulkInsert standard(db, "StdCriteria", {"Omschrijving"});
    for (const char* c : kCriteria)
      standard.Add({QString::fromUtf8(c)});
    standard.Flush();
  }
  std::vector<qint64> definitions;
  {
    // Five fields, of which the last is a yes or no field (type 1). The values below recognise it
    // by its position, 4.
    TBulkInsert def(db, "KlantenVrijeveldenDef", {"Volgorde", "Omschrijving", "Type", "Printextradoc", "Showonline"});
    static const char* const kFields[] = {"Verjaardag", "Hobby", "Klant sinds", "Voorkeur winkel", "Wil geen folder"};
    for (int i = 0; i < 5; ++i)
      def.Add({i + 1, QString::fromUtf8(kFields[i]), i == 4 ? 1 : 0, i % 2 == 0, i < 2});
    def.Flush();
    for (const auto& row :
         db.Execute(QStringLiteral("SELECT Nummer, Volgorde FROM KlantenVrijeveldenDef ORDER BY Volgorde, Nummer"))
             .rows)
      definitions.push_back(row[0].ToInt64());
  }
  // The contact moments get their numbers from this code, so counting starts one past the highest
  // in the table, and at 2 at the lowest.
  qint64 contactNumber =
      std::max<qint64>(db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Bestanden")).Scalar().ToInt64(), 1) + 1;
  // Six inserts stay open side by side during the loop, and each writes by itself when its batch
  // is full. That is why all six are flushed after the loop and before the commit.
  TBulkInsert adr(db, "Adressen",
                  {"Relatietype", "Relatienummer", "Adrestype", "Volgorde", "Omschrijving", "Straat", "Huisnummer",
                   "Postcode", "Plaats", "Land"});
  TBulkInsert con(db, "Contactpersonen",
                  {"Relatietype", "Relatienummer", "Volgorde", "Trefwoord", "Voorletters", "Voornaam", "Achternaam",
                   "Functie", "Telefoon", "EMail", "gender"});
  TBulkInsert crit(db, "Klantcriteria", {"KlantNummer", "Omschrijving"});
  TBulkInsert tasks(db, "Taken",
                    {"KlantNummer", "Onderwerp", "Type", "SignalerenVanaf", "Status", "Voltooid", "Memo",
                     "DatumVoltooid", "Prioriteit"});
  TBulkInsert values(db, "KlantenVrijevelden", {"Klantnr", "Vrijveldnr", "Tekst", "Bool", "Volgorde"});
  TBulkInsert files(db, "Bestanden",
                    {"DataSource", "Code", "Nummer", "TName", "Beschrijving", "FileName", "Icon", "Naam PersoneelsLid",
                     "InvoerDatum", "Datum Laatste Wijziging", "Handelsbestand"});
  // A fixed first day, so the dates of tasks and moments do not depend on the day of the run.
  const QDate start(2024, 1, 1);
  qint64 nAdr = 0, nCon = 0, nCrit = 0, nTasks = 0, nValues = 0, nFiles = 0;
  for (size_t i = 0; i < customers.size(); ++i) {
    const qint64 c = customers[i];
    // Starts at 2 because the main address of the customer has order 1.
    int volgorde = 2;
    // Half of the customers get an invoice address and a quarter a delivery address, drawn
    // independently of each other.
    for (const char* type : {"F", "A"}) {
      if (Between(rng, 0, type[0] == 'F' ? 1 : 3) != 0)
        continue;
      adr.Add({QStringLiteral("K"), c, QString::fromLatin1(type), volgorde++,
               type[0] == 'F' ? QStringLiteral("Factuuradres") : QStringLiteral("Afleveradres"), Pick(rng, kStreets),
               QString::number(Between(rng, 1, 250)), QStringLiteral("%1 CD").arg(Between(rng, 1000, 9999)),
               Pick(rng, kTowns), QStringLiteral("NL")});
      ++nAdr;
    }
    // One customer in four has no contact person and the others have one to three.
    const int persons = Between(rng, 0, 3) == 0 ? 0 : Between(rng, 1, 3);
    for (int p = 0; p < persons; ++p) {
      const QString first = Pick(rng, kFirstNames);
      const QString last = Pick(rng, kLastNames);
      // The customer's number times ten plus p keeps the e-mail addresses apart, since p stays
      // below ten.
      con.Add({QStringLiteral("K"), c, p + 1, last.left(10).toUpper(), first.left(1) + u'.', first, last,
               Pick(rng, kFunctions), QStringLiteral("06-%1").arg(Between(rng, 10000000, 99999999)),
               QStringLiteral("%1.%2@example.org").arg(first.toLower()).arg(c * 10 + p), Between(rng, 0, 2)});
      ++nCon;
    }
    const int criteria = Between(rng, 0, 3);
    // The -1 entries match no drawn place. A criterion drawn twice is skipped instead of drawn
    // again, so a customer may end up with fewer than the number drawn.
    int picked[3] = {-1, -1, -1};
    for (int k = 0; k < criteria; ++k) {
      const int at = Between(rng, 0, 19);
      if (at == picked[0] || at == picked[1])
        continue;
      picked[k] = at;
      crit.Add({c, QString::fromUtf8(kCriteria[at])});
      ++nCrit;
    }
    // One customer in twenty also gets a criterion that no one else has, as it holds the
    // customer's number.
    if (i % 20 == 7) {
      crit.Add({c, QStringLiteral("Eigen %1").arg(c)});
      ++nCrit;
    }
    // Only one customer in three has tasks. The start value of the loop is the drawn number, which
    // then counts down.
    if (i % 3 == 0)
      for (int t = Between(rng, 1, 3); t > 0; --t) {
        const QDate from = start.addDays(Between(rng, 0, 1000));
        const bool done = Between(rng, 0, 3) == 0;
        // A finished task has status 2, its mark set and a completion three days after its start;
        // the others have status 0 or 1 and no completion date, so the three columns agree.
        tasks.Add({c, Pick(rng, kSubjects), Between(rng, 0, 2), from, done ? 2 : Between(rng, 0, 1), done,
                   QStringLiteral("Taak voor klant %1").arg(c), done ? TDbValue(from.addDays(3)) : TDbValue(),
                   Between(rng, 0, 2)});
        ++nTasks;
      }
    // Every other customer fills in all the fields. A text field gets a drawn value and no mark;
    // the yes or no field gets an empty text and a drawn mark.
    if (i % 2 == 1)
      for (size_t d = 0; d < definitions.size(); ++d) {
        const bool yesNo = d == 4;
        values.Add({c, definitions[d], yesNo ? QString() : QStringLiteral("Waarde %1").arg(Between(rng, 1, 999)),
                    yesNo ? Between(rng, 0, 1) == 1 : false, static_cast<int>(d) + 1});
        ++nValues;
      }
    for (int f = Between(rng, 0, 3); f > 0; --f) {
      const QDate on = start.addDays(Between(rng, 0, 1000));
      // One moment in three is an attachment with a file name. No file is written for it here,
      // unlike the moments of the merge pair.
      const bool attachment = Between(rng, 0, 2) == 0;
      files.Add({1, QString::number(c), contactNumber, QString(),
                 attachment ? QStringLiteral("Offerte") : Pick(rng, kNotes),
                 attachment ? QStringLiteral("offerte_%1.pdf").arg(contactNumber) : QString(), 0,
                 QStringLiteral("bench"), on, on, false});
      // Raised for every moment, also those without an attachment, so that no two rows get the
      // same number.
      ++contactNumber;
      ++nFiles;
    }
    if ((i + 1) % 100000 == 0)
      say(QStringLiteral("customer extras: %1").arg(i + 1));
  }
  // The order of these calls is free, but each must come before the commit, or the last rows of
  // its table would be missing.
  adr.Flush();
  con.Flush();
  crit.Flush();
  tasks.Flush();
  values.Flush();
  files.Flush();
  tx.Commit();
  say(QStringLiteral("customer extras: %1 addresses, %2 contact persons, %3 criteria, %4 tasks, %5 free-field values, "
                     "%6 contact moments")
          .arg(nAdr)
          .arg(nCon)
          .arg(nCrit)
          .arg(nTasks)
          .arg(nValues)
          .arg(nFiles));
}

// The till's reference data (see the option).
void FillTill(TDbConnection& db, const rBenchDataOptions& options, const std::function<void(const QString&)>& say) {
  TDbTransaction tx(db);
  db.Execute(
      QStringLiteral("INSERT INTO Kassas (Omschrijving, pin_login, pin_sid) VALUES ('Kassa 1', 'kassa1', "
                     "'SID0001'), ('Kassa 2', 'kassa2', 'SID0002')"));
  db.Execute(
      QStringLiteral("INSERT INTO kassabetalingen (Volgorde, Omschrijving, pin) VALUES (1, 'Contant', FALSE), "
                     "(2, 'Pin', TRUE), (3, 'Cadeaubon', FALSE)"));
  // The path goes into the protected form of the codes together with the code itself.
  // FillTillScreens takes the absolute path in the same way for its own code.
  const QString admin = QDir(options.folder).absolutePath();
  // Five head cashiers, of whom the fifth is marked as deleted, so that a reader of this table has
  // to look at the mark.
  for (int i = 1; i <= 5; ++i)
    db.Execute(QStringLiteral("INSERT INTO kassahoofdcassieres (code, omschrijving, verwijderd, aanmaakdatum) VALUES "
                              "(?, ?, ?, CURRENT_DATE)"),
               {BeschermdeHoofdcassiereCode(admin, QStringLiteral("HC%1").arg(1000 + i)),
                QStringLiteral("Hoofdcaissière %1").arg(i), i == 5});
  // The standard denominations come with every new administration's
  // reference data: only counted here.
  const qint64 coupures = db.Execute(QStringLiteral("SELECT COUNT(*) FROM standaardcoupures")).Scalar().ToInt64();
  // The name is what the receipts and the finance data go by when they keep this customer out of
  // their list of ordinary customers. Changing it here needs the same change there.
  db.Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Kassaklant')"));
  const qint64 klant = db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Klanten WHERE Bedrijfsnaam = 'Kassaklant'"))
                           .Scalar()
                           .ToInt64();
  // The old setting goes first, so that the new customer is the one default for the till.
  db.Execute(QStringLiteral("DELETE FROM settings WHERE \"key\" = 'Pos_StdCustomer'"));
  db.Execute(QStringLiteral("INSERT INTO settings (\"key\", value) VALUES ('Pos_StdCustomer', ?)"),
             {QString::number(klant)});
  // An employee limited to the till, and cashiers who log in with a badge.
  db.Execute(QStringLiteral("INSERT INTO Werknemers (Naam, Inloggen, Inlognaam, %1) VALUES ('Kassa', TRUE, "
                            "'kassa', TRUE)")
                 .arg(UserRightColumn(urtOnlyPOS)));
  // The login names start with "caissiere", and FillFinance finds these employees by that
  // beginning. The right to the till only is a column whose name UserRightColumn supplies.
  for (int i = 1; i <= 3; ++i)
    db.Execute(QStringLiteral("INSERT INTO Werknemers (Naam, Inloggen, Inlognaam, Barcode, ur_barcodelogin, %1) "
                              "VALUES (?, TRUE, ?, ?, TRUE, TRUE)")
                   .arg(UserRightColumn(urtOnlyPOS)),
               {QStringLiteral("Caissière %1").arg(i), QStringLiteral("caissiere%1").arg(i),
                QStringLiteral("BADGE%1").arg(i, 4, 10, QLatin1Char('0'))});
  // One article in ten has a till colour; the others none.
  db.Execute(QStringLiteral("UPDATE Artikels SET poscolor = NULL"));
  // The colours run from 1 to 9: article 250 gets 25 % 9 + 1 = 8. The colours were cleared first,
  // so other articles have none.
  db.Execute(QStringLiteral("UPDATE Artikels SET poscolor = MOD(Nummer / 10, 9) + 1 WHERE MOD(Nummer, 10) = 0"));
  // The password comes from a file, so it does not have to stand on a command line or in this
  // code. Only the first line counts, without the space around it, and it is stored in encoded
  // form.
  if (!options.tillPasswordFile.isEmpty()) {
    QFile file(options.tillPasswordFile);
    if (!file.open(QIODevice::ReadOnly))
      throw std::runtime_error("the till password file cannot be read");
    const QString password = QString::fromUtf8(file.readAll()).section(QLatin1Char('\n'), 0, 0).trimmed();
    db.Execute(QStringLiteral("UPDATE Werknemers SET Inlogww = ? WHERE Inlognaam = 'kassa'"),
               {WachtwoordCoderen(password)});
  }
  // Committed before the two functions below, because each opens its own transaction and reads the
  // rows made here.
  tx.Commit();
  say(QStringLiteral("till: 2 tills, 3 payment forms, 5 head cashiers (1 deleted), %1 denominations, 4 cashiers")
          .arg(coupures));
  FillTillScreens(db, options, say);
  if (options.tillReceipts > 0)
    FillTillReceipts(db, options, say);
}

// What the till's screens meet, and the walk's fixed rows (see the option).
void FillTillScreens(TDbConnection& db, const rBenchDataOptions& options,
                     const std::function<void(const QString&)>& say) {
  // The multiplier and the offset differ from those in the other functions, so that equal seeds
  // still give streams of their own.
  std::mt19937 rng(options.seed * 7919u + 60u);
  TDbTransaction tx(db);
  // Groups above zero are those of the catalogue tree; the archive, the variants and the
  // quick-till articles have negative group numbers and are not counted.
  const qint64 articles =
      db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE Artikelgroep > 0 AND COALESCE(IsSnelkoppeling, "
                                "FALSE) = FALSE"))
          .Scalar()
          .ToInt64();
  // The low rate on one article in five, chosen by number.
  db.Execute(QStringLiteral("UPDATE Artikels SET BTWTarief = 'Laag' WHERE MOD(Nummer, 5) = 2 AND Artikelgroep > 0"));
  // Pictures for one plain article in a hundred: the four names and files.
  std::vector<qint64> pictured;
  // These numbers decide for which articles files are written, and the update below decides which
  // articles name files. Both must keep the same condition, or names and files would not match.
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE MOD(Nummer, 100) = 11 AND "
                                                   "Artikelgroep > 0 AND COALESCE(IsSnelkoppeling, FALSE) = FALSE "
                                                   "ORDER BY Nummer"))
                            .rows)
    pictured.push_back(r[0].ToInt64());
  db.Execute(QStringLiteral("UPDATE Artikels SET FotoMini = CAST(Nummer AS VARCHAR(20)) || '.jpg', FotoKlein = "
                            "CAST(Nummer AS VARCHAR(20)) || '.jpg', FotoGroot = CAST(Nummer AS VARCHAR(20)) || "
                            "'.jpg', fotozoom = CAST(Nummer AS VARCHAR(20)) || '.jpg' WHERE MOD(Nummer, 100) = 11 "
                            "AND Artikelgroep > 0 AND COALESCE(IsSnelkoppeling, FALSE) = FALSE"));
  // The quick-till articles at home on the touch till.
  const int quick = static_cast<int>(std::clamp<qint64>(articles / 1000, 10, 300));
  {
    // There is one quick-till article per thousand articles, with at least 10 and at most 300:
    // 50,000 articles give 50.
    TBulkInsert ins(db, "Artikels",
                    {"Omschrijving", "Artikelgroep", "Artikelcode", "Barcode", "BTWTarief", "Prijs", "Inkoopprijs",
                     "Voorraad", "poscolor", "KorteOmschrijving"});
    // They go into group -5, so the queries for Artikelgroep > 0 in the receipts and finance data
    // do not draw them. One in five has the low rate, and the colours run from 1 to 9.
    for (int i = 0; i < quick; ++i) {
      const TDbValue price = Amount(rng, 50, 1500);
      ins.Add({QStringLiteral("Snel %1 %2").arg(Pick(rng, kWords)).arg(i + 1), -5,
               QStringLiteral("S%1").arg(10000 + i), Ean13(rng), i % 5 == 2 ? QStringLiteral("Laag") : QStringLiteral("Hoog"),
               price, TDbValue::Decimal(price.DecimalRaw() * 55 / 100), TDbValue::Decimal(1000000), 1 + i % 9,
               QStringLiteral("Snel %1").arg(i + 1)});
    }
    ins.Flush();
  }
  // The walk's rows.
  db.Execute(QStringLiteral("INSERT INTO Artikelgroepen (Omschrijving, StandaardBTW, Volgorde, Publicatiestatus) "
                            "VALUES ('Walk', 'Hoog', 999, 1)"));
  // Found by the name just inserted; with several groups of that name the newest is taken.
  const qint64 walkGroup =
      db.Execute(QStringLiteral("SELECT MAX(Artikelgroepnr) FROM Artikelgroepen WHERE Omschrijving = 'Walk'"))
          .Scalar()
          .ToInt64();
  {
    TBulkInsert ins(db, "Artikels",
                    {"Omschrijving", "Artikelgroep", "Artikelcode", "Barcode", "BTWTarief", "Prijs", "Inkoopprijs",
                     "Voorraad", "KorteOmschrijving"});
    // Fixed rows without any draw, so that a walk through the screens can count on them: Walk A
    // costs 3.59 and has a barcode, Walk C costs 3.01 and has none. Both amounts leave cents over
    // for rounding.
    ins.Add({QStringLiteral("Walk A"), walkGroup, QStringLiteral("WALKA"), QStringLiteral("8712345000011"),
             QStringLiteral("Hoog"), TDbValue::Decimal(35900), TDbValue::Decimal(20000), TDbValue::Decimal(1000000),
             QStringLiteral("Walk A")});
    ins.Add({QStringLiteral("Walk C"), walkGroup, QStringLiteral("WALKC"), TDbValue(), QStringLiteral("Hoog"),
             TDbValue::Decimal(30100), TDbValue::Decimal(15000), TDbValue::Decimal(1000000), QStringLiteral("Walk C")});
    ins.Flush();
  }
  db.Execute(QStringLiteral("INSERT INTO kassahoofdcassieres (code, omschrijving, verwijderd, aanmaakdatum) VALUES "
                            "(?, 'Walk', FALSE, CURRENT_DATE)"),
             {BeschermdeHoofdcassiereCode(QDir(options.folder).absolutePath(), QStringLiteral("1234"))});
  // Written through WriteSettings in the open transaction, so they replace earlier values of these
  // keys together with the other rows.
  const QList<std::pair<QString, QString>> settings = {
      {InstellingNrSleutel(tInstellingNr::POS_RoundingTotal), QStringLiteral("1")},
      {InstellingNrSleutel(tInstellingNr::POS_Interface), QStringLiteral("0")},
      {QStringLiteral("Sales_POS_Customerdisplay_On"), BooleanToStr(true)},
      {QStringLiteral("Sales_POS_Customerdisplay_Text"), QStringLiteral("Welkom")}};
  WriteSettings(db, settings);
  tx.Commit();
  // The empty set means that no article gets lightbox files, so four files are written per
  // article. It happens after the commit, when the names are in the database.
  const int files = WritePictureFiles(options.folder, pictured, {});
  say(QStringLiteral("till screens: %1 quick-till articles, %2 articles with pictures (%3 files), the walk's rows")
          .arg(quick)
          .arg(pictured.size())
          .arg(files));
}

// The till receipts of the previous month (see the option).
void FillTillReceipts(TDbConnection& db, const rBenchDataOptions& options,
                      const std::function<void(const QString&)>& say) {
  std::mt19937 rng(options.seed * 104729u + 61u);
  // The first customers by number, at least one and at most the asked number. Taking few customers
  // for many receipts gives each of them a long history.
  std::vector<qint64> customers;
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT Nummer FROM Klanten WHERE COALESCE(Bedrijfsnaam, '') <> 'Kassaklant' ORDER "
                                 "BY Nummer LIMIT ?"),
                  {std::max(1, options.tillReceiptCustomers)})
           .rows)
    customers.push_back(r[0].ToInt64());
  if (customers.empty())
    throw std::runtime_error("till receipts need customers (--customers)");
  // What a receipt line copies from the article, read once so that the lines need no query of
  // their own. The price is in units of 0.0001.
  struct rArtikel {
    qint64 nummer;
    TDbValue omschrijving, maat, code, barcode;
    std::int64_t prijs;
    QString btw;
  };
  // Limited to the first 5,000 plain articles. A price that is null counts as zero here.
  std::vector<rArtikel> pool;
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer, Omschrijving, Maat, Artikelcode, Barcode, Prijs, "
                                                   "BTWTarief FROM Artikels WHERE Artikelgroep > 0 AND "
                                                   "COALESCE(IsSnelkoppeling, FALSE) = FALSE ORDER BY Nummer LIMIT 5000"))
                            .rows)
    pool.push_back({r[0].ToInt64(), r[1], r[2], r[3], r[4], r[5].IsNull() ? 0 : r[5].ToDecimalRaw(), r[6].ToText()});
  if (pool.empty())
    throw std::runtime_error("till receipts need articles (--articles)");
  // The employee that FillTill made; the receipts carry this one number.
  const qint64 employee =
      db.Execute(QStringLiteral("SELECT MIN(Nummer) FROM Werknemers WHERE Inlognaam = 'kassa'")).Scalar().ToInt64();
  // The day before the first of this month is the last day of the previous one, whatever its
  // length. In May this gives 30 April, then 1 April, and 30 days. The year turns along by itself
  // in January.
  const QDate today = QDate::currentDate();
  const QDate last = QDate(today.year(), today.month(), 1).addDays(-1);
  const QDate first(last.year(), last.month(), 1);
  const int days = static_cast<int>(first.daysTo(last)) + 1;
  // The column holds a decimal, so its raw value is divided by 10000 to get the number. Receipts
  // are numbered from 1,000,000, or from one past the highest number when that lies above it, so
  // they do not meet a number in use.
  const TDbValue top = db.Execute(QStringLiteral("SELECT MAX(Factuurnummer) FROM Factuur")).Scalar();
  const qint64 highest = top.IsNull() ? 0 : top.ToDecimalRaw() / 10000;
  const qint64 firstNumber = std::max<qint64>(1000000, highest + 1);
  // The highest keys before the inserts. Afterwards the rows above them are the new ones, which
  // keeps the pairing by position right although both tables may hold older rows.
  const qint64 before = db.Execute(QStringLiteral("SELECT COALESCE(MAX(Nummer), 0) FROM Factuur")).Scalar().ToInt64();
  const qint64 salesBefore =
      db.Execute(QStringLiteral("SELECT COALESCE(MAX(Nummer), 0) FROM Verkoophandelingen")).Scalar().ToInt64();

  struct rRegel {
    // A place in pool, not an article number.
    size_t artikel;
    int aantal;
  };
  struct rBon {
    qint64 klant;
    int kassa;
    QDate datum;
    QTime tijd;
    std::vector<rRegel> regels;
    std::int64_t totaal = 0;
  };
  // Everything about the receipts is drawn before the transaction starts; the blocks below only
  // write it out.
  std::vector<rBon> bonnen(static_cast<size_t>(options.tillReceipts));
  const size_t popular = std::min<size_t>(20, pool.size());
  for (size_t i = 0; i < bonnen.size(); ++i) {
    rBon& b = bonnen[i];
    // Customers take turns, so their numbers of receipts differ by at most one. The tills 1 and 2
    // alternate, and the dates run evenly from the first day of the month to the last.
    b.klant = customers[i % customers.size()];
    b.kassa = 1 + static_cast<int>(i % 2);
    b.datum = first.addDays(static_cast<qint64>(i * static_cast<size_t>(days) / bonnen.size()));
    b.tijd = QTime(9 + static_cast<int>(i % 9), Between(rng, 0, 59), Between(rng, 0, 59));
    const int n = Between(rng, 1, 5);
    for (int k = 0; k < n; ++k) {
      // One line in three comes from the first twenty articles and the rest from the whole pool,
      // so a few articles sell far more often than others.
      const size_t a = Between(rng, 0, 2) == 0 ? static_cast<size_t>(Between(rng, 0, static_cast<int>(popular) - 1))
                                               : static_cast<size_t>(Between(rng, 0, static_cast<int>(pool.size()) - 1));
      // Three lines in four are for a single piece; the others are for two or three.
      const int aantal = Between(rng, 1, 4) == 4 ? Between(rng, 2, 3) : 1;
      b.regels.push_back({a, aantal});
      // The receipt's total adds up price times quantity, and the lines below write the same
      // product, so the two agree.
      b.totaal += pool[a].prijs * aantal;
    }
  }
  TDbTransaction tx(db);
  {
    TBulkInsert ins(db, "Verkoophandelingen",
                    {"Klantnr", "Werknemersnr", "Kassanummer", "Datum", "Tijd", "Type", "Betaald", "Status", "Bedrag",
                     "BedragIncBTW", "NogBehandelen", "saleschannel"});
    for (const rBon& b : bonnen)
      ins.Add({b.klant, employee, b.kassa, b.datum, b.tijd, QStringLiteral("Bestelling"), true, 1,
               TDbValue::Decimal(b.totaal), TDbValue::Decimal(b.totaal), false, 2});
    ins.Flush();
  }
  std::vector<qint64> sales;
  // Sorted by number, so that sales[i] belongs to bonnen[i].
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer FROM Verkoophandelingen WHERE Nummer > ? ORDER BY "
                                                   "Nummer"),
                                    {salesBefore})
                             .rows)
    sales.push_back(r[0].ToInt64());
  {
    TBulkInsert ins(db, "Factuur",
                    {"Verkoophandelingnr", "Factuurnummer", "Datum", "Tijd", "Betaald", "Levering", "Kassanummer",
                     "Personeelnummer", "Processing", "Referentienummer"});
    for (size_t i = 0; i < bonnen.size() && i < sales.size(); ++i) {
      // The number follows from the position, and the block with the payments computes it again in
      // the same way. The reference repeats it as text.
      const qint64 nummer = firstNumber + static_cast<qint64>(i);
      ins.Add({TDbValue::Decimal(sales[i] * 10000), TDbValue::Decimal(nummer * 10000), bonnen[i].datum,
               bonnen[i].tijd, true, 0, bonnen[i].kassa, employee, false, QStringLiteral("Bon: %1").arg(nummer)});
    }
    ins.Flush();
  }
  std::vector<qint64> receipts;
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT Nummer FROM Factuur WHERE Nummer > ? ORDER BY Nummer"), {before}).rows)
    receipts.push_back(r[0].ToInt64());
  int lines = 0, payments = 0;
  {
    // Lines and payments are written side by side, both pairing receipts[i] with bonnen[i].
    TBulkInsert ins(db, "Factuurartikel",
                    {"FactuurReferentieNummer", "Artikelnr", "Aantal", "VerleendeKorting", "Bedrag", "Prijs",
                     "BTWNaam", "BTWHoogte", "Omschrijving", "Maat", "Artikelcode", "Barcode", "Datum", "Tijd"});
    TBulkInsert pay(db, "Verkoopbetalingen",
                    {"Kassanr", "Datum", "Tijd", "Factuurnr", "Kassabetalingnr", "Bedrag", "Bedragbetaald"});
    for (size_t i = 0; i < bonnen.size() && i < receipts.size(); ++i) {
      const rBon& b = bonnen[i];
      for (const rRegel& l : b.regels) {
        const rArtikel& a = pool[l.artikel];
        // A receipt line has the low rate or the high one; any tariff name other than "Laag"
        // counts as high.
        const bool laag = a.btw == QLatin1String("Laag");
        ins.Add({TDbValue::Decimal(receipts[i] * 10000), a.nummer, TDbValue::Decimal(l.aantal * 10000LL),
                 TDbValue::Decimal(0), TDbValue::Decimal(a.prijs * l.aantal), TDbValue::Decimal(a.prijs),
                 laag ? QStringLiteral("Laag") : QStringLiteral("Hoog"), TDbValue::Decimal(laag ? 90000 : 210000),
                 a.omschrijving, a.maat, a.code, a.barcode, b.datum, b.tijd});
        ++lines;
      }
      // Lines refer to the key of the receipt, but payments refer to its number, so this must
      // equal the number written in the Factuur row.
      const qint64 nummer = firstNumber + static_cast<qint64>(i);
      const auto payment = [&](int form, std::int64_t amount) {
        pay.Add({b.kassa, b.datum, b.tijd, nummer, form, TDbValue::Decimal(amount), TDbValue::Decimal(amount)});
        ++payments;
      };
      // Two in five pay by card. Of the rest, even places pay cash with change and odd places pay
      // the exact amount.
      if (i % 5 < 2) {
        payment(2, b.totaal);  // the card
      } else if (i % 2 == 0) {
        // Cash with change: paid up to the next five euros.
        const std::int64_t paid = (b.totaal / 50000 + 1) * 50000;
        // A total of 12.30 gives 123000 / 50000 + 1 = 3 steps of five euros, so 15.00 is paid. The
        // change goes in as -2.70 under form -1, and the two payments add up to the total. A total
        // that is already a multiple of five goes one step further up.
        payment(1, paid);
        payment(-1, b.totaal - paid);
      } else {
        payment(1, b.totaal);
      }
    }
    ins.Flush();
    pay.Flush();
  }
  tx.Commit();
  say(QStringLiteral("till receipts: %1 of %2 to %3 over %4 customers, %5 lines, %6 payments, numbers %7 and on")
          .arg(receipts.size())
          .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate))
          .arg(customers.size())
          .arg(lines)
          .arg(payments)
          .arg(firstNumber));
}

// What the financial overviews, the till report, the back orders, the
// Intrastat list and the day reports meet (see the option).
void FillFinance(TDbConnection& db, const rBenchDataOptions& options, const std::function<void(const QString&)>& say) {
  std::mt19937 rng(options.seed * 15485863u + 62u);
  struct rArtikel {
    qint64 nummer;
    TDbValue omschrijving, maat, code, barcode;
    std::int64_t prijs;
    bool laag;
  };
  // Unlike the pool of the receipts this one has no limit. A price that is null counts as 10000
  // units, which is 1.00.
  std::vector<rArtikel> pool;
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer, Omschrijving, Maat, Artikelcode, Barcode, Prijs, "
                                                   "BTWTarief FROM Artikels WHERE Artikelgroep > 0 AND "
                                                   "COALESCE(IsSnelkoppeling, FALSE) = FALSE ORDER BY Nummer"))
                            .rows)
    pool.push_back({r[0].ToInt64(), r[1], r[2], r[3], r[4], r[5].IsNull() ? 10000 : r[5].ToDecimalRaw(),
                    r[6].ToText() == QLatin1String("Laag")});
  // The default customer of the till is left out here and looked up separately below, since
  // receipts name it on purpose.
  std::vector<qint64> customers;
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer FROM Klanten WHERE COALESCE(Bedrijfsnaam, '') <> "
                                                   "'Kassaklant' ORDER BY Nummer"))
                             .rows)
    customers.push_back(r[0].ToInt64());
  if (pool.empty() || customers.empty())
    throw std::runtime_error("the finance data needs articles and customers (--articles, --customers)");
  const qint64 tillCustomer =
      db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Klanten WHERE Bedrijfsnaam = 'Kassaklant'")).Scalar().ToInt64();

  // One transaction spans the whole of the finance data, up to the removal of articles at the end,
  // so a failure halfway leaves none of it behind.
  TDbTransaction tx(db);
  // The tariffs: 21, 9 and 0 with their names and descriptions.
  struct rTarief {
    QString naam, omschrijving;
    std::int64_t hoogte;
  };
  // The order is that of the tarief field of the lines: 0 high, 1 low, 2 zero.
  const rTarief tarieven[3] = {{QStringLiteral("Hoog"), QStringLiteral("BTW hoog"), 210000},
                               {QStringLiteral("Laag"), QStringLiteral("BTW laag"), 90000},
                               {QStringLiteral("Nul"), QStringLiteral("Geen BTW"), 0}};
  // A missing tariff is added and an existing one gets this rate and description, so that the
  // lines written below agree with the table. An existing row keeps its mark as base tariff.
  for (const rTarief& t : tarieven)
    if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM BTW WHERE Naam = ?"), {t.naam}).Scalar().ToInt64() == 0)
      db.Execute(QStringLiteral("INSERT INTO BTW (Naam, Hoogte, Omschrijving, Basistarief) VALUES (?, ?, ?, ?)"),
                 {t.naam, TDbValue::Decimal(t.hoogte), t.omschrijving, t.naam == QLatin1String("Hoog")});
    else
      db.Execute(QStringLiteral("UPDATE BTW SET Hoogte = ?, Omschrijving = ? WHERE Naam = ?"),
                 {TDbValue::Decimal(t.hoogte), t.omschrijving, t.naam});

  // The currency rows: EU countries (the Netherlands the home country) and
  // two outside the EU.
  static const char* const kLandenEU[][3] = {
      {"Nederland", "EUR", "NL"}, {"België", "EUR", "BE"},   {"Duitsland", "EUR", "DE"}, {"Frankrijk", "EUR", "FR"},
      {"Hongarije", "HUF", "HU"}, {"Oostenrijk", "EUR", "AT"}, {"Spanje", "EUR", "ES"},  {"Italië", "EUR", "IT"},
      {"Luxemburg", "EUR", "LU"}, {"Polen", "PLN", "PL"},      {"Verenigde Staten", "USD", "US"},
      {"Zwitserland", "CHF", "CH"}};
  for (const auto& land : kLandenEU) {
    const QString naam = QString::fromUtf8(land[0]);
    // Compared on the country code: the United States and Switzerland are the two that lie outside
    // the EU in this list.
    const bool eu = QLatin1String(land[2]) != QLatin1String("US") && QLatin1String(land[2]) != QLatin1String("CH");
    // For a country that exists, the EU mark and the code are set, while its currency stays as it
    // is.
    if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM Valuta WHERE Land = ?"), {naam}).Scalar().ToInt64() == 0)
      db.Execute(QStringLiteral("INSERT INTO Valuta (Land, Valuta, ISOLandcode, EUland, Basisvaluta, KoersBijInkoop, "
                                "KoersBijVerkoop) VALUES (?, ?, ?, ?, FALSE, 1, 1)"),
                 {naam, QString::fromLatin1(land[1]), QString::fromLatin1(land[2]), eu});
    else
      db.Execute(QStringLiteral("UPDATE Valuta SET EUland = ?, ISOLandcode = ? WHERE Land = ?"),
                 {eu, QString::fromLatin1(land[2]), naam});
  }
  // The mark is cleared everywhere before it is set, so the Netherlands ends up as the only base
  // currency whatever the table held.
  db.Execute(QStringLiteral("UPDATE Valuta SET Basisvaluta = FALSE"));
  db.Execute(QStringLiteral("UPDATE Valuta SET Basisvaluta = TRUE WHERE Land = 'Nederland'"));

  // Ledger numbers.
  static const char* const kGrootboek[][2] = {
      {"1000", "Kas"},         {"1100", "Bank"},       {"1300", "Debiteuren"},        {"1500", "Af te dragen BTW hoog"},
      {"1510", "Af te dragen BTW laag"}, {"8000", "Omzet hoog"}, {"8010", "Omzet laag"}, {"8020", "Omzet nul"},
      {"8100", "Omzet intracommunautair"}, {"8200", "Omzet export"}};
  // An account that is already there keeps its own description.
  for (const auto& g : kGrootboek)
    if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM Grootboeknummers WHERE Nummer = ?"), {QString::fromLatin1(g[0])})
            .Scalar()
            .ToInt64() == 0)
      db.Execute(QStringLiteral("INSERT INTO Grootboeknummers (Nummer, Omschrijving) VALUES (?, ?)"),
                 {QString::fromLatin1(g[0]), QString::fromLatin1(g[1])});

  // VAT numbers: by the customer's number one in five Belgian (one of those
  // in lower case), one in four Dutch, one in ten German, the rest none;
  // a third of the Belgian and German ones take part in Intrastat.
  db.Execute(QStringLiteral(
      "UPDATE Klanten SET BTWnr = CASE WHEN MOD(Nummer, 20) < 3 THEN 'BE0' || CAST(400000000 + Nummer AS "
      "VARCHAR(20)) WHEN MOD(Nummer, 20) = 3 THEN 'be0' || CAST(400000000 + Nummer AS VARCHAR(20)) WHEN MOD(Nummer, "
      "20) < 9 THEN 'NL' || CAST(100000000 + Nummer AS VARCHAR(20)) || 'B01' WHEN MOD(Nummer, 20) < 11 THEN 'DE' || "
      "CAST(200000000 + Nummer AS VARCHAR(20)) ELSE NULL END WHERE COALESCE(Bedrijfsnaam, '') <> 'Kassaklant'"));
  // The remainders must match those of the VAT numbers: 0 to 3 are Belgian, 9 and 10 German. The
  // country comes from the first two characters in upper case: customer 63 has remainder 3 and a
  // number that starts with "be", so the country becomes BE.
  db.Execute(QStringLiteral(
      "UPDATE Klanten SET Intrastat = TRUE, Intrastatland = UPPER(SUBSTR(BTWnr, 1, 2)) WHERE MOD(Nummer, 3) = 0 AND "
      "(MOD(Nummer, 20) < 4 OR MOD(Nummer, 20) IN (9, 10))"));
  // Intrastat codes and weights on two articles in three; a third of the
  // suppliers take part in Intrastat.
  db.Execute(QStringLiteral(
      "UPDATE Artikels SET IntrastatCode = CAST(84710000 + MOD(Nummer, 97) AS VARCHAR(10)), IntrastatGewicht = "
      "(MOD(Nummer, 40) + 1) * 0.125 WHERE MOD(Nummer, 3) <> 1 AND Artikelgroep > 0"));
  db.Execute(QStringLiteral("UPDATE Leveranciers SET Intrastat = TRUE, IntrastatLand = 'DE' WHERE MOD(Nummer, 3) = 0"));

  // A third till and a payment form that is removed after it was used.
  db.Execute(QStringLiteral("INSERT INTO Kassas (Omschrijving) VALUES ('Kassa 3')"));
  // This form is used by a few payments below and deleted at the end, so that payments remain
  // whose form can no longer be found.
  db.Execute(QStringLiteral("INSERT INTO kassabetalingen (Volgorde, Omschrijving, pin) VALUES (4, 'Oude bon', FALSE)"));
  // The first three tills by number; resize keeps fewer when there are fewer.
  std::vector<qint64> tills;
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer FROM Kassas ORDER BY Nummer")).rows)
    tills.push_back(r[0].ToInt64());
  tills.resize(std::min<size_t>(tills.size(), 3));
  // The payment forms by their description. The lookups below give a default number for a form
  // that is missing.
  QHash<QString, qint64> vorm;
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer, Omschrijving FROM kassabetalingen")).rows)
    vorm.insert(r[1].ToText(), r[0].ToInt64());
  std::vector<qint64> employees;
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer FROM Werknemers WHERE Inlognaam = 'kassa' OR "
                                                   "Inlognaam LIKE 'caissiere%' ORDER BY Nummer"))
                             .rows)
    employees.push_back(r[0].ToInt64());
  // Without the employees of the till a single employee with number 1 stands in, so that the draws
  // below have something to choose from.
  if (employees.empty())
    employees.push_back(1);

  // The invoices, till receipts and till invoices with their lines.
  struct rRegel {
    // A place in pool, not an article number, as in the receipts.
    int artikel;
    int aantal;
    int tarief;  // 0 high, 1 low, 2 zero
    // Such a line is written without a VAT rate but with the name of its tariff.
    bool zonderHoogte;
  };
  // One document of the three kinds with all that is drawn for it. The sale, the invoice, the
  // lines and the payments are written from this in separate passes, so that each can go in bulk.
  struct rDoc {
    int soort;  // 0 invoice, 1 till receipt, 2 till invoice
    int kassa;  // index of the till
    qint64 klant, werknemer, nummer = 0;
    TDbValue levering;
    QDate datum;
    QTime tijd;
    std::vector<rRegel> regels;
    std::int64_t totaal = 0;
  };
  std::vector<rDoc> docs;
  const int poolSize = static_cast<int>(pool.size());
  const int customerCount = static_cast<int>(customers.size());
  // Customers whose VAT number is Belgian or German, for the deliveries
  // abroad.
  const auto buitenland = [](qint64 k) { return k % 20 < 4 || k % 20 == 9 || k % 20 == 10; };
  // Documents are made until the asked number of lines is reached; the last one is cut to what is
  // left.
  for (int regels = 0; regels < options.financeLines;) {
    rDoc d;
    // Out of a hundred, 70 are invoices, 23 till receipts and 7 till invoices.
    const int soort = Between(rng, 0, 99);
    d.soort = soort < 70 ? 0 : soort < 93 ? 1 : 2;
    d.kassa = Between(rng, 0, static_cast<int>(tills.size()) - 1);
    d.werknemer = employees[static_cast<size_t>(Between(rng, 0, static_cast<int>(employees.size()) - 1))];
    // Receipts have delivery kind 0. Of the others, 90 percent have 0, 7 percent 1, 2.9 percent 2
    // and one in a thousand 3. The number is drawn for receipts too.
    const int l = Between(rng, 0, 999);
    const int levering = d.soort == 1 ? 0 : l < 900 ? 0 : l < 970 ? 1 : l < 999 ? 2 : 3;
    d.levering = levering;
    // Four receipts in five go to the till's default customer, the rest to a customer by name.
    d.klant = d.soort == 1 && Between(rng, 0, 4) > 0 ? tillCustomer
                                                      : customers[static_cast<size_t>(Between(rng, 0, customerCount - 1))];
    // Kinds 1 and 2 go to customers with a Belgian or German VAT number. Up to forty new draws
    // look for one; if none turns up, the last customer drawn stays, so the loop ends also when no
    // such customer exists.
    for (int poging = 0; (levering == 1 || levering == 2) && !buitenland(d.klant) && poging < 40; ++poging)
      d.klant = customers[static_cast<size_t>(Between(rng, 0, customerCount - 1))];
    const int n = std::min(Between(rng, 1, 5), options.financeLines - regels);
    for (int k = 0; k < n; ++k) {
      rRegel r;
      r.artikel = Between(rng, 0, poolSize - 1);
      r.aantal = Between(rng, 1, 6) == 6 ? Between(rng, 2, 4) : 1;
      // One line in 25 has the zero rate; the others follow the tariff of the article.
      r.tarief = Between(rng, 0, 24) == 0 ? 2 : pool[static_cast<size_t>(r.artikel)].laag ? 1 : 0;
      r.zonderHoogte = (regels + k) % 50 == 49;
      d.regels.push_back(r);
      d.totaal += pool[static_cast<size_t>(r.artikel)].prijs * r.aantal;
    }
    regels += n;
    docs.push_back(std::move(d));
  }
  // Dates in the order of the documents: the older part in the previous
  // year, the rest over this year.
  const int jaar = QDate::currentDate().year();
  const qint64 docCount = static_cast<qint64>(docs.size());
  // The percentage is held between 0 and 100: of 1,000 documents with 30 percent, the first 300
  // fall in the previous year.
  const qint64 ouder = docCount * std::clamp(options.financeOlderPercent, 0, 100) / 100;
  for (qint64 i = 0; i < docCount; ++i) {
    rDoc& d = docs[static_cast<size_t>(i)];
    const QDate begin = i < ouder ? QDate(jaar - 1, 1, 1) : QDate(jaar, 1, 1);
    // Counts the days of that year itself, so a leap year gives 366. The documents are spread over
    // the whole year, and those of this year may lie after today.
    const qint64 dagen = begin.daysTo(QDate(begin.year(), 12, 31)) + 1;
    const qint64 plaats = i < ouder ? i : i - ouder;
    // The size of the part the document belongs to; the maximum with 1 in the division is for a
    // part without documents.
    const qint64 van = i < ouder ? ouder : docCount - ouder;
    d.datum = begin.addDays(plaats * dagen / std::max<qint64>(1, van));
    d.tijd = QTime(8 + static_cast<int>(i % 11), Between(rng, 0, 59), Between(rng, 0, 59));
  }
  // Numbers: one series past every number held; one till document in 250
  // takes the number of a document shortly before it (forced, or older data).
  const TDbValue top = db.Execute(QStringLiteral("SELECT MAX(Factuurnummer) FROM Factuur")).Scalar();
  // Begins one past the highest number in the table, or at 1 when there is none.
  qint64 volgende = (top.IsNull() ? 0 : top.ToDecimalRaw() / 10000) + 1;
  int gedeeld = 0;
  for (size_t i = 0; i < docs.size(); ++i) {
    // Only till receipts and till invoices can take an earlier number. It comes from one of the 50
    // documents before, and the series does not move on, so no number is skipped.
    if (docs[i].soort != 0 && i > 0 && Between(rng, 0, 249) == 0) {
      docs[i].nummer = docs[i - static_cast<size_t>(Between(rng, 1, static_cast<int>(std::min<size_t>(i, 50))))].nummer;
      ++gedeeld;
    } else {
      docs[i].nummer = volgende++;
    }
  }
  // As with the receipts, the highest keys before the inserts tell the new rows from those that
  // were there.
  const qint64 salesBefore =
      db.Execute(QStringLiteral("SELECT COALESCE(MAX(Nummer), 0) FROM Verkoophandelingen")).Scalar().ToInt64();
  const qint64 invoicesBefore =
      db.Execute(QStringLiteral("SELECT COALESCE(MAX(Nummer), 0) FROM Factuur")).Scalar().ToInt64();
  {
    TBulkInsert ins(db, "Verkoophandelingen",
                    {"Klantnr", "Werknemersnr", "Kassanummer", "Datum", "Tijd", "Type", "Betaald", "Status", "Bedrag",
                     "NogBehandelen", "saleschannel"});
    // An invoice has no till, is not paid and uses channel 1; the two till kinds name their till,
    // are paid and use channel 2.
    for (const rDoc& d : docs)
      ins.Add({TDbValue::Decimal(d.klant * 10000), d.werknemer,
               d.soort == 0 ? TDbValue() : TDbValue(tills[static_cast<size_t>(d.kassa)]), d.datum, d.tijd,
               QStringLiteral("Factuur"), d.soort != 0, 1, TDbValue::Decimal(d.totaal), false, d.soort == 0 ? 1 : 2});
    ins.Flush();
  }
  // Read in the order of the keys, so that sales[i] belongs to docs[i].
  const std::vector<qint64> sales = [&] {
    std::vector<qint64> out;
    for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer FROM Verkoophandelingen WHERE Nummer > ? ORDER BY "
                                                     "Nummer"),
                                      {salesBefore})
                               .rows)
      out.push_back(r[0].ToInt64());
    return out;
  }();
  say(QStringLiteral("finance: %1 sales").arg(sales.size()));
  {
    TBulkInsert ins(db, "Factuur",
                    {"Verkoophandelingnr", "Factuurnummer", "Datum", "Tijd", "Betaald", "Levering", "Kassanummer",
                     "Personeelnummer", "Processing", "Referentienummer"});
    for (size_t i = 0; i < docs.size() && i < sales.size(); ++i) {
      const rDoc& d = docs[i];
      const qint64 kassa = tills[static_cast<size_t>(d.kassa)];
      // The sign of the till number tells the two till kinds apart: a receipt carries the number
      // itself and a till invoice its negative, while an ordinary invoice has none. Only receipts
      // are marked as paid here and get the text with their number.
      ins.Add({TDbValue::Decimal(sales[i] * 10000), TDbValue::Decimal(d.nummer * 10000), d.datum, d.tijd, d.soort == 1,
               d.levering, d.soort == 0 ? TDbValue() : TDbValue(d.soort == 1 ? kassa : -kassa), d.werknemer, false,
               d.soort == 1 ? TDbValue(QStringLiteral("Bon: %1").arg(d.nummer)) : TDbValue()});
    }
    ins.Flush();
  }
  std::vector<qint64> invoices;
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT Nummer FROM Factuur WHERE Nummer > ? ORDER BY Nummer"), {invoicesBefore}).rows)
    invoices.push_back(r[0].ToInt64());
  say(QStringLiteral("finance: %1 invoices, receipts and till invoices (%2 sharing a number)")
          .arg(invoices.size())
          .arg(gedeeld));
  qint64 lines = 0, payments = 0;
  {
    TBulkInsert ins(db, "Factuurartikel",
                    {"FactuurReferentieNummer", "Artikelnr", "Aantal", "VerleendeKorting", "Bedrag", "Prijs",
                     "BTWNaam", "btwiso", "BTWHoogte", "BTWOmschrijving", "Omschrijving", "Maat", "Artikelcode",
                     "Barcode", "Datum", "Tijd"});
    TBulkInsert pay(db, "Verkoopbetalingen",
                    {"Kassanr", "Datum", "Tijd", "Factuurnr", "Kassabetalingnr", "Bedrag", "Bedragbetaald"});
    for (size_t i = 0; i < docs.size() && i < invoices.size(); ++i) {
      const rDoc& d = docs[i];
      for (const rRegel& r : d.regels) {
        const rArtikel& a = pool[static_cast<size_t>(r.artikel)];
        const rTarief& t = tarieven[r.tarief];
        // The name and description of the tariff are written also when the rate is left out, so
        // the line still tells which tariff was meant.
        ins.Add({TDbValue::Decimal(invoices[i] * 10000), a.nummer, TDbValue::Decimal(r.aantal * 10000LL),
                 TDbValue::Decimal(0), TDbValue::Decimal(a.prijs * r.aantal), TDbValue::Decimal(a.prijs), t.naam,
                 QStringLiteral("NL"), r.zonderHoogte ? TDbValue() : TDbValue::Decimal(t.hoogte), t.omschrijving,
                 a.omschrijving, a.maat, a.code, a.barcode, d.datum, d.tijd});
        if (++lines % 200000 == 0)
          say(QStringLiteral("finance: %1 invoice lines").arg(lines));
      }
      // Ordinary invoices get lines but no till payments.
      if (d.soort == 0)
        continue;
      const qint64 kassa = tills[static_cast<size_t>(d.kassa)];
      // Payments refer to the document's number and not to its key, so documents that share a
      // number also share their payments.
      const auto payment = [&](qint64 form, std::int64_t amount) {
        pay.Add({kassa, d.datum, d.tijd, d.nummer, form, TDbValue::Decimal(amount), TDbValue::Decimal(amount)});
        ++payments;
      };
      // The place decides the form: 0 to 3 by card, 4 to 7 in cash with change, 8 with a gift card
      // and 9 in exact cash or with the old form. Every branch books amounts that add up to the
      // document's total.
      switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
          payment(vorm.value(QStringLiteral("Pin"), 2), d.totaal);
          break;
        case 4:
        case 5:
        case 6:
        case 7: {
          // Cash paid up to the next five euros: the change as "-1", and on
          // one in three the cash rounding as "-2".
          const std::int64_t afronding = i % 3 == 0 ? (static_cast<std::int64_t>(i % 5) - 2) * 100 : 0;
          // Place 6 rounds by (6 % 5 - 2) * 100 = -100, one cent down. A total of 12.31 becomes
          // 12.30 to pay, 15.00 is handed over, and -2.70 goes in as change. The rounding is
          // booked with the opposite sign, 0.01, so that the three add up to 12.31 again.
          const std::int64_t teBetalen = d.totaal + afronding;
          const std::int64_t contant = (teBetalen / 50000 + 1) * 50000;
          payment(vorm.value(QStringLiteral("Contant"), 1), contant);
          payment(-1, teBetalen - contant);
          if (afronding != 0)
            payment(-2, -afronding);
          break;
        }
        case 8: {
          // A gift card covers at most 10.00, and what is left is paid in cash. A smaller total
          // needs no second payment.
          const std::int64_t bon = std::min<std::int64_t>(d.totaal, 100000);
          payment(vorm.value(QStringLiteral("Cadeaubon"), 3), bon);
          if (d.totaal > bon)
            payment(vorm.value(QStringLiteral("Contant"), 1), d.totaal - bon);
          break;
        }
        default:
          // Of every fifty places only the one with remainder 9 uses the old form; the other
          // places that end in 9 pay in cash.
          payment(i % 50 == 9 ? vorm.value(QStringLiteral("Oude bon"), 4) : vorm.value(QStringLiteral("Contant"), 1),
                  d.totaal);
      }
    }
    ins.Flush();
    pay.Flush();
  }
  say(QStringLiteral("finance: %1 invoice lines, %2 till payments").arg(lines).arg(payments));

  // Orders with open quantities and expected dates: one in ten a quote,
  // one in ten no longer to be handled.
  const QDate today = QDate::currentDate();
  // One order per 500 invoice lines, with at least 100, so that a small run still has all the
  // cases below.
  const int orders = std::max(100, options.financeLines / 500);
  {
    TBulkInsert ins(db, "Verkoophandelingen",
                    {"Klantnr", "Werknemersnr", "Datum", "Tijd", "Type", "Betaald", "Status", "Bedrag",
                     "NogBehandelen", "Verkoopcode", "Referentienummer", "saleschannel"});
    // Customers take turns and the dates lie in the last sixty days. The order's amount stays
    // zero, although its lines do have amounts.
    for (int i = 0; i < orders; ++i)
      ins.Add({TDbValue::Decimal(customers[static_cast<size_t>(i % customerCount)] * 10000), employees[0],
               today.addDays(-Between(rng, 0, 60)), QTime(10, 0), i % 10 == 3 ? QStringLiteral("Offerte")
                                                                              : QStringLiteral("Bestelling"),
               false, 1, TDbValue::Decimal(0), i % 10 != 7, 1 + i % 3, QStringLiteral("BO-%1").arg(i + 1, 6, 10, QLatin1Char('0')),
               1});
    ins.Flush();
  }
  std::vector<std::pair<qint64, qint64>> orderRows;  // (sale, customer)
  // The orders are found back by the beginning of their reference. The customer comes as a decimal
  // and is divided back to a number for the lines.
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer, Klantnr FROM Verkoophandelingen WHERE "
                                                   "Referentienummer LIKE 'BO-%' ORDER BY Nummer"))
                             .rows)
    orderRows.push_back({r[0].ToInt64(), r[1].ToDecimalRaw() / 10000});
  int orderLines = 0;
  {
    TBulkInsert ins(db, "Verkoop",
                    {"Klantnr", "Artikelnr", "Aantal", "AantalGeleverd", "Verkoophandelingnr", "Bedrag", "btwnaam",
                     "btwhoogte", "Verwachteleverdatum", "Partijcode"});
    for (const auto& [sale, klant] : orderRows) {
      const int n = Between(rng, 1, 4);
      for (int k = 0; k < n; ++k) {
        const rArtikel& a = pool[static_cast<size_t>(Between(rng, 0, poolSize - 1))];
        const int aantal = Between(rng, 1, 10);
        // One line in eight has no delivered quantity, one in eight is delivered in full, and the
        // others lack at least one piece.
        const int g = Between(rng, 0, 7);
        const TDbValue geleverd = g == 0   ? TDbValue()
                                  : g == 1 ? TDbValue::Decimal(aantal * 10000LL)
                                           : TDbValue::Decimal(Between(rng, 0, aantal - 1) * 10000LL);
        // Of eight values, two give no expected date, one today, one tomorrow, one a date in the
        // past and three a date 2 to 30 days ahead.
        const int v = Between(rng, 0, 7);
        const TDbValue verwacht = v < 2   ? TDbValue()
                                  : v == 2 ? TDbValue(today)
                                  : v == 3 ? TDbValue(today.addDays(1))
                                  : v == 4 ? TDbValue(today.addDays(-Between(rng, 1, 30)))
                                           : TDbValue(today.addDays(Between(rng, 2, 30)));
        // The batch code appears only on the first line of an order and only for one of the eight
        // values, so it stays rare. It holds the number of the sale.
        ins.Add({klant, a.nummer, TDbValue::Decimal(aantal * 10000LL), geleverd, sale,
                 TDbValue::Decimal(a.prijs * aantal), QStringLiteral("Hoog"), TDbValue::Decimal(210000), verwacht,
                 k == 0 && v == 5 ? TDbValue(QStringLiteral("P%1").arg(sale)) : TDbValue()});
        ++orderLines;
      }
    }
    ins.Flush();
  }

  // Purchase handlings over both years, with delivered lines (one in four
  // nothing yet) and expected dates on one line in two.
  std::vector<qint64> suppliers = Numbers(db, "Leveranciers", "Nummer");
  // Purchases need a supplier, so without one there are none. Otherwise there is one per 1,000
  // invoice lines and at least fifty.
  const int purchases = suppliers.empty() ? 0 : std::max(50, options.financeLines / 1000);
  const qint64 purchasesBefore =
      db.Execute(QStringLiteral("SELECT COALESCE(MAX(Nummer), 0) FROM Inkoophandelingen")).Scalar().ToInt64();
  std::vector<QDate> purchaseDates;
  {
    TBulkInsert ins(db, "Inkoophandelingen",
                    {"Leveranciersnr", "Werknemersnr", "Datum", "Type", "NogBehandelen", "Besteld", "Ontvangen"});
    // The dates run evenly from the first day of the previous year to the last day of this one, so
    // part of them may lie ahead of today.
    const QDate begin(jaar - 1, 1, 1);
    const qint64 dagen = begin.daysTo(QDate(jaar, 12, 31)) + 1;
    for (int i = 0; i < purchases; ++i) {
      const QDate datum = begin.addDays(static_cast<qint64>(i) * dagen / std::max(1, purchases));
      purchaseDates.push_back(datum);
      // One purchase in five is still to be handled and not received; the others are handled and
      // received, so the two marks are each other's opposite.
      ins.Add({suppliers[static_cast<size_t>(i) % suppliers.size()], employees[0], datum, QStringLiteral("Inkoop"),
               i % 5 == 0, true, i % 5 != 0});
    }
    ins.Flush();
  }
  int purchaseLines = 0;
  {
    std::vector<qint64> handelingen;
    for (const TDbRow& r : db.Execute(QStringLiteral("SELECT Nummer FROM Inkoophandelingen WHERE Nummer > ? ORDER BY "
                                                     "Nummer"),
                                      {purchasesBefore})
                               .rows)
      handelingen.push_back(r[0].ToInt64());
    TBulkInsert ins(db, "Inkoop",
                    {"Artikelnr", "Inkoophandelingnr", "AantalIngekocht", "InkoopPrijsPerStuk", "AantalGeleverd",
                     "Verwachteleverdatum", "ExtraOmschrijving"});
    // Pairs the new purchases with their dates by position, so that an expected date can lie 0 to
    // 45 days after the purchase.
    for (size_t h = 0; h < handelingen.size() && h < purchaseDates.size(); ++h) {
      const int n = Between(rng, 1, 5);
      for (int k = 0; k < n; ++k) {
        const rArtikel& a = pool[static_cast<size_t>(Between(rng, 0, poolSize - 1))];
        const int aantal = Between(rng, 1, 20);
        // A quarter of the lines has nothing delivered yet; the others have from one piece up to
        // all of them.
        const int geleverd = Between(rng, 0, 3) == 0 ? 0 : Between(rng, 1, aantal);
        ins.Add({a.nummer, handelingen[h], TDbValue::Decimal(aantal * 10000LL),
                 TDbValue::Decimal(a.prijs * 55 / 100), TDbValue::Decimal(geleverd * 10000LL),
                 Between(rng, 0, 1) == 0 ? TDbValue() : TDbValue(purchaseDates[h].addDays(Between(rng, 0, 45))),
                 k % 3 == 0 ? TDbValue(QStringLiteral("Levering %1").arg(k + 1)) : TDbValue()});
        ++purchaseLines;
      }
    }
    ins.Flush();
  }

  // Day reports: every till, two employees, every other day of the last
  // thirty, a count line per denomination.
  std::vector<qint64> coupures;
  for (const TDbRow& r : db.Execute(QStringLiteral("SELECT nummer FROM standaardcoupures ORDER BY nummer")).rows)
    coupures.push_back(r[0].ToInt64());
  const qint64 reportsBefore =
      db.Execute(QStringLiteral("SELECT COALESCE(MAX(nummer), 0) FROM kassadagverslag")).Scalar().ToInt64();
  {
    // Fifteen dates per till and employee, two days apart. The second employee's dates lie one day
    // earlier, so the two do not report on the same day for one till. A remark stands on the
    // reports at 0, 10 and 20 days.
    TBulkInsert ins(db, "kassadagverslag", {"kassanummer", "personeelnummer", "datum", "opmerkingen"});
    for (qint64 kassa : tills)
      for (size_t w = 0; w < std::min<size_t>(2, employees.size()); ++w)
        for (int dag = 0; dag < 30; dag += 2)
          ins.Add({kassa, employees[w], today.addDays(-dag - static_cast<int>(w)),
                   dag % 10 == 0 ? TDbValue(QStringLiteral("Kas geteld")) : TDbValue()});
    ins.Flush();
  }
  int dayReports = 0, countLines = 0;
  {
    TBulkInsert ins(db, "kassadagverslagregels", {"dagverslagnummer", "coupurenummer", "aantalbegindag", "aantaleinddag"});
    // Every new report gets one line per denomination, so the number of lines is the product of
    // both. Without denominations there are reports without lines.
    for (const TDbRow& r : db.Execute(QStringLiteral("SELECT nummer FROM kassadagverslag WHERE nummer > ? ORDER BY "
                                                     "nummer"),
                                      {reportsBefore})
                               .rows) {
      ++dayReports;
      for (qint64 c : coupures) {
        ins.Add({r[0].ToInt64(), c, Between(rng, 0, 20), Between(rng, 0, 30)});
        ++countLines;
      }
    }
    ins.Flush();
  }

  // One article in a hundred is removed after it was sold, and the old
  // payment form after it was used.
  const qint64 removed =
      db.Execute(QStringLiteral("DELETE FROM Artikels WHERE MOD(Nummer, 100) = 37 AND Artikelgroep > 0")).rowsAffected;
  // The payments made above keep the number of this form, so the delete must come after them and
  // after the lookup by name was filled.
  db.Execute(QStringLiteral("DELETE FROM kassabetalingen WHERE Omschrijving = 'Oude bon'"));
  tx.Commit();
  say(QStringLiteral("finance: %1 orders with %2 lines, %3 purchases with %4 lines, %5 day reports with %6 count "
                     "lines, %7 articles removed after their sales")
          .arg(orderRows.size())
          .arg(orderLines)
          .arg(purchases)
          .arg(purchaseLines)
          .arg(dayReports)
          .arg(countLines)
          .arg(removed));
}

}  // namespace

// Writes count files of fileSize bytes and one of largeSize, and returns their paths with the
// large one last. Files of the same name are overwritten, and the contents are random bytes,
// whatever the extension says.
QStringList WriteUploadFiles(const QString& folder, int count, qint64 fileSize, qint64 largeSize, quint32 seed) {
  if (!QDir().mkpath(folder))
    throw std::runtime_error("cannot make the upload folder");
  // One generator serves all the files in turn, so the same seed, count and sizes give the same
  // bytes again.
  QRandomGenerator random(seed);
  const auto write = [&](const QString& path, qint64 size) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw std::runtime_error("cannot write " + path.toStdString());
    // A block of one megabyte is filled and written again and again, so memory use does not grow
    // with the size of the file.
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 left = size; left > 0;) {
      const qint64 n = std::min<qint64>(left, block.size());
      // The generator fills whole words of four bytes, so the number is rounded up: five bytes
      // need (5 + 3) / 4 = 2 words. That fits, because the length of the block is a multiple of
      // four.
      random.fillRange(reinterpret_cast<quint32*>(block.data()), static_cast<qsizetype>((n + 3) / 4));
      if (f.write(block.constData(), n) != n)
        throw std::runtime_error("cannot write " + path.toStdString());
      left -= n;
    }
  };
  QStringList paths;
  for (int i = 1; i <= count; ++i) {
    const QString path = folder + QStringLiteral("/art_%1.xml").arg(i, 6, 10, QLatin1Char('0'));
    write(path, fileSize);
    paths << path;
  }
  const QString large = folder + QStringLiteral("/publicatie.zip");
  write(large, largeSize);
  paths << large;
  return paths;
}

}  // namespace brevanto::bench

namespace brevanto::bench {

namespace {

// Orders to carry out and open invoices (see the options).
void FillOrdersAndOpenInvoices(TDbConnection& db, const rBenchDataOptions& options,
                               const std::function<void(const QString&)>& say) {
  // A stream of its own, so that every other row is drawn as without it.
  std::mt19937 rng(options.seed * 2246822519u + 55);
  const std::vector<qint64> articles = Numbers(db, "Artikels", "Nummer");
  const std::vector<qint64> customers = Numbers(db, "Klanten", "Nummer");
  if (articles.empty() || customers.empty())
    throw std::runtime_error("orders and open invoices need articles and customers");
  // The two lists are known not to be empty here, so the upper end of the draw is at least zero.
  const auto article = [&] { return articles[static_cast<size_t>(Between(rng, 0, int(articles.size()) - 1))]; };
  const auto customer = [&] { return customers[static_cast<size_t>(Between(rng, 0, int(customers.size()) - 1))]; };
  TDbTransaction tx(db);
  if (options.orders > 0) {
    // A delivery method and, below, a payment method of their own without costs, so that the
    // orders do not depend on what the administration holds.
    db.Execute(QStringLiteral("INSERT INTO Bezorgvormen (Omschrijving, Prijs) VALUES ('Bench bezorging', 0)"));
    const TDbValue vorm =
        db.Execute(QStringLiteral("SELECT MAX(VormID) FROM Bezorgvormen WHERE Omschrijving = 'Bench bezorging'"))
            .Scalar();
    db.Execute(QStringLiteral("INSERT INTO Betalingswijzen (Omschrijving, Prijs) VALUES ('Bench betaling', 0)"));
    const TDbValue wijze =
        db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Betalingswijzen WHERE Omschrijving = 'Bench betaling'"))
            .Scalar();
    // The customers of the orders, each once, with the addresses and the
    // contact person a document needs.
    std::vector<qint64> orderCustomers;
    // The orders may draw a customer more than once. The set keeps each one once, so that an
    // address or contact person is not added twice.
    QSet<qint64> seen;
    for (int i = 0; i < options.orders; ++i) {
      const qint64 c = customer();
      orderCustomers.push_back(c);
      seen.insert(c);
    }
    // The post address with the lowest number per customer. The orders carry it, so every customer
    // in them must have one.
    QHash<qint64, qint64> postAddress;
    for (const auto& row :
         db.Execute(QStringLiteral("SELECT Relatienummer, MIN(Nummer) FROM Adressen WHERE Relatietype = 'K' AND "
                                   "Adrestype = 'P' GROUP BY Relatienummer"))
             .rows)
      postAddress.insert(row[0].ToInt64(), row[1].ToInt64());
    // Which customers already have an invoice address and a contact person, fetched in two queries
    // instead of one per customer.
    QSet<qint64> withInvoiceAddress, withContact;
    for (const auto& row : db.Execute(QStringLiteral("SELECT DISTINCT Relatienummer FROM Adressen WHERE "
                                                     "Relatietype = 'K' AND Adrestype = 'F'"))
                               .rows)
      withInvoiceAddress.insert(row[0].ToInt64());
    for (const auto& row :
         db.Execute(QStringLiteral("SELECT DISTINCT Relatienummer FROM Contactpersonen WHERE Relatietype = 'K'")).rows)
      withContact.insert(row[0].ToInt64());
    {
      TBulkInsert adr(db, "Adressen",
                      {"Relatietype", "Relatienummer", "Adrestype", "Volgorde", "Straat", "Huisnummer", "Postcode",
                       "Plaats", "Land"});
      TBulkInsert con(db, "Contactpersonen",
                      {"Relatietype", "Relatienummer", "Volgorde", "Aanhef", "Voornaam", "Achternaam", "EMail"});
      // Qt gives no fixed order for a QSet and may change it from run to run. Sorting first makes
      // the draws for addresses and names fall on the same customers each time.
      QList<qint64> sorted(seen.begin(), seen.end());
      std::sort(sorted.begin(), sorted.end());
      for (qint64 c : sorted) {
        // Adds only the kinds that are missing: an invoice address, a post address or both.
        for (const char* type : {"F", "P"}) {
          if ((type[0] == 'F' && withInvoiceAddress.contains(c)) || (type[0] == 'P' && postAddress.contains(c)))
            continue;
          adr.Add({QStringLiteral("K"), c, QString::fromLatin1(type), 2, Pick(rng, kStreets),
                   QString::number(Between(rng, 1, 250)), QStringLiteral("%1 CD").arg(Between(rng, 1000, 9999)),
                   Pick(rng, kTowns), QStringLiteral("Nederland")});
        }
        if (!withContact.contains(c))
          con.Add({QStringLiteral("K"), c, 1, QStringLiteral("Geachte heer"), Pick(rng, kFirstNames),
                   Pick(rng, kLastNames), QStringLiteral("inkoop%1@example.com").arg(c)});
      }
      adr.Flush();
      con.Flush();
    }
    // Read again, because customers without a post address have just been given one whose number
    // is not in the map yet.
    for (const auto& row :
         db.Execute(QStringLiteral("SELECT Relatienummer, MIN(Nummer) FROM Adressen WHERE Relatietype = 'K' AND "
                                   "Adrestype = 'P' GROUP BY Relatienummer"))
             .rows)
      postAddress.insert(row[0].ToInt64(), row[1].ToInt64());

    struct rLine {
      qint64 article;
      int quantity, delivered;
      TDbValue amount;
    };
    std::vector<std::vector<rLine>> lines(static_cast<size_t>(options.orders));
    // The quantity still to deliver per article, added up over the orders, so that each article
    // needs one update at the end.
    QMap<qint64, qint64> planned;
    for (int i = 0; i < options.orders; ++i) {
      // Orders at even places have nothing delivered yet; those at odd places may have part of
      // each line delivered.
      const bool part = i % 2 == 1;
      for (int l = Between(rng, 1, 5); l > 0; --l) {
        const int q = Between(rng, 1, 6);
        // At most one piece fewer than ordered, so every line keeps something to deliver.
        const int d = part ? Between(rng, 0, q - 1) : 0;
        const qint64 a = article();
        lines[static_cast<size_t>(i)].push_back({a, q, d, Amount(rng, 100 * q, 25000 * q)});
        planned[a] += q - d;
      }
    }
    // The highest number before the orders, in order to recognise the new rows afterwards.
    const qint64 firstSale =
        db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Verkoophandelingen")).Scalar().ToInt64();
    {
      TBulkInsert ins(db, "Verkoophandelingen",
                      {"Klantnr", "Werknemersnr", "Datum", "Tijd", "Type", "Betaald", "Status", "Bedrag",
                       "NogBehandelen", "Postadresnr", "Referentienummer", "Bezorgvormnr", "Bezorgvormvast",
                       "Betalingswijzenr", "Betalingswijzevast", "Levering"});
      const QDate today = QDate::currentDate();
      for (int i = 0; i < options.orders; ++i) {
        std::int64_t total = 0;
        for (const rLine& l : lines[static_cast<size_t>(i)])
          total += l.amount.DecimalRaw();
        const qint64 c = orderCustomers[static_cast<size_t>(i)];
        // The dates go back over the last thirty days, and the delivery and payment methods are
        // marked as fixed. The amount is the sum of the lines drawn above.
        ins.Add({c, 1, today.addDays(-(i % 30)), QTime(9, 0), QStringLiteral("Bestelling"), false, 1,
                 TDbValue::Decimal(total), true, postAddress.value(c),
                 QStringLiteral("ORDER-%1").arg(i + 1, 6, 10, QChar(u'0')), vorm, true, wijze, true, 0});
      }
      ins.Flush();
    }
    const TDbResult orderRows =
        db.Execute(QStringLiteral("SELECT Nummer, Klantnr FROM Verkoophandelingen WHERE Nummer > ? AND Type = "
                                  "'Bestelling' ORDER BY Nummer"),
                   {firstSale});
    TBulkInsert ins(db, "Verkoop",
                    {"Klantnr", "Artikelnr", "Aantal", "AantalGeleverd", "Verkoophandelingnr", "Bedrag", "btwnaam",
                     "btwhoogte", "Verleendekorting", "Artikelindexering"});
    // The rows come back in the order of their numbers, so they pair with lines by position. The
    // customer is copied from the sale into the line.
    for (size_t i = 0; i < orderRows.rows.size() && i < lines.size(); ++i)
      for (const rLine& l : lines[i])
        ins.Add({orderRows.rows[i][1], l.article, TDbValue::Decimal(l.quantity * 10000LL),
                 TDbValue::Decimal(l.delivered * 10000LL), orderRows.rows[i][0], l.amount, QStringLiteral("Hoog"),
                 TDbValue::Decimal(210000), TDbValue::Decimal(0), Pick(rng, kWords)});
    ins.Flush();
    // Outgoing plan and net stock move by the same quantity in opposite directions. An empty plan
    // counts as zero, whereas an empty net stock stays empty, as SQL gives null for a sum with
    // null.
    for (auto it = planned.cbegin(); it != planned.cend(); ++it)
      db.Execute(QStringLiteral("UPDATE Artikels SET GeplandUitgaand = COALESCE(GeplandUitgaand, 0) + ?, netstock = "
                                "netstock - ? WHERE Nummer = ?"),
                 {TDbValue::Decimal(it.value() * 10000), TDbValue::Decimal(it.value() * 10000), it.key()});
    say(QStringLiteral("orders: %1").arg(orderRows.rows.size()));
  }
  if (options.openInvoices > 0) {
    const qint64 firstSale =
        db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Verkoophandelingen")).Scalar().ToInt64();
    // The keys and the invoice numbers are two separate series, so both highest values are needed:
    // one to find the new rows, the other to go on numbering.
    const qint64 firstInvoiceKey = db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Factuur")).Scalar().ToInt64();
    const qint64 firstNumber =
        db.Execute(QStringLiteral("SELECT MAX(CAST(Factuurnummer AS BIGINT)) FROM Factuur")).Scalar().ToInt64();
    struct rLine {
      qint64 article;
      int quantity;
      TDbValue amount;
      bool low;
    };
    std::vector<std::vector<rLine>> lines(static_cast<size_t>(options.openInvoices));
    // The total per invoice is added up while drawing, since the sale, the invoice and the partial
    // payment all need it before the lines are written.
    std::vector<std::int64_t> totals(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
      for (int l = Between(rng, 1, 3); l > 0; --l) {
        const int q = Between(rng, 1, 4);
        const rLine line{article(), q, Amount(rng, 100 * q, 25000 * q), Between(rng, 0, 3) == 0};
        lines[i].push_back(line);
        totals[i] += line.amount.DecimalRaw();
      }
    const QDate today = QDate::currentDate();
    {
      TBulkInsert sale(db, "Verkoophandelingen",
                       {"Klantnr", "Werknemersnr", "Datum", "Tijd", "Type", "Betaald", "Status", "Bedrag",
                        "NogBehandelen", "Referentienummer", "Levering"});
      // The dates go back day by day and start again after a year. The invoice below uses the same
      // formula and the same reference, so both agree with the sale.
      for (size_t i = 0; i < lines.size(); ++i)
        sale.Add({customer(), 1, today.addDays(-static_cast<int>(i % 365)), QTime(10, 0), QStringLiteral("Factuur"),
                  false, 1, TDbValue::Decimal(totals[i]), false,
                  QStringLiteral("REF-%1").arg(i + 1, 6, 10, QChar(u'0')), 0});
      sale.Flush();
    }
    const TDbResult sales = db.Execute(
        QStringLiteral("SELECT Nummer FROM Verkoophandelingen WHERE Nummer > ? ORDER BY Nummer"), {firstSale});
    {
      TBulkInsert fact(db, "Factuur",
                       {"Verkoophandelingnr", "Factuurnummer", "Datum", "Tijd", "Levering", "Betaald", "BedragBetaald",
                        "Referentienummer", "Processing"});
      for (size_t i = 0; i < lines.size() && i < sales.rows.size(); ++i) {
        // One in ten is paid in part: a third of its amount, to the cent.
        const bool part = i % 10 == 3;
        // The division by 100 and back cuts to whole cents: a total of 100.00 gives 1000000 / 3 =
        // 333333, and so 333300, which is 33.33. The invoice stays marked as unpaid.
        fact.Add({TDbValue::Decimal(sales.rows[i][0].ToInt64() * 10000),
                  TDbValue::Decimal((firstNumber + static_cast<qint64>(i) + 1) * 10000),
                  today.addDays(-static_cast<int>(i % 365)), QTime(10, 0), 0, false,
                  part ? TDbValue::Decimal(totals[i] / 3 / 100 * 100) : TDbValue::Decimal(0),
                  QStringLiteral("REF-%1").arg(i + 1, 6, 10, QChar(u'0')), false});
      }
      fact.Flush();
    }
    const TDbResult invoices =
        db.Execute(QStringLiteral("SELECT Nummer FROM Factuur WHERE Nummer > ? ORDER BY Nummer"), {firstInvoiceKey});
    TBulkInsert regels(db, "Factuurartikel",
                       {"FactuurReferentieNummer", "Artikelnr", "Aantal", "Bedrag", "Prijs", "BTWNaam", "BTWHoogte",
                        "Datum", "Omschrijving"});
    // The price per piece is derived from the amount of the line and cut to 0.0001, so price times
    // quantity may fall slightly short of the amount.
    for (size_t i = 0; i < lines.size() && i < invoices.rows.size(); ++i)
      for (const rLine& l : lines[i])
        regels.Add({TDbValue::Decimal(invoices.rows[i][0].ToInt64() * 10000), l.article,
                    TDbValue::Decimal(l.quantity * 10000LL), l.amount,
                    TDbValue::Decimal(l.amount.DecimalRaw() / l.quantity),
                    l.low ? QStringLiteral("Laag") : QStringLiteral("Hoog"), TDbValue::Decimal(l.low ? 90000 : 210000),
                    today, Pick(rng, kWords)});
    regels.Flush();
    // The table holds the last number given out as a single row. It is replaced by the number of
    // the last invoice made here, so that numbering can go on after it.
    const qint64 last = firstNumber + static_cast<qint64>(invoices.rows.size());
    db.Execute(QStringLiteral("DELETE FROM Factuurnummer"));
    db.Execute(QStringLiteral("INSERT INTO Factuurnummer (Factuurnummer) VALUES (?)"), {last});
    say(QStringLiteral("open invoices: %1, last invoice number %2").arg(invoices.rows.size()).arg(last));
  }
  tx.Commit();
}

// Fills the agenda with single appointments, series and exceptions to those series, for five
// employees made here. Customers may be an empty list; then no appointment has one.
void FillAppointments(TDbConnection& db, const rBenchDataOptions& options, const std::vector<qint64>& customers,
                      const std::function<void(const QString&)>& say) {
  // A stream of its own, so that every other row is drawn as without it.
  std::mt19937 rng(options.seed * 2654435761u + 60);
  static const char* const kCaptions[] = {
      "Overleg", "Leverancier", "Klant op bezoek",     "Inventaris",    "Etalage wisselen",
      "Beurs",   "Bezorging",   "Telefonisch overleg", "Inkoopgesprek", "Personeelsoverleg"};
  static const char* const kMessages[] = {"Monsters meenemen", "Offerte bespreken; prijzen, levertijd",
                                          "Zie de mail van vorige week", "Parkeren achter de winkel", ""};
  // The weekly, every-other-day and monthly rules start on a day below the
  // 29th, so that each occurrence lies a fixed step on (the month's day
  // exists in every month).
  static const char* const kRules[] = {"FREQ=WEEKLY;COUNT=%1", "FREQ=DAILY;INTERVAL=2;COUNT=%1",
                                       "FREQ=MONTHLY;COUNT=%1", "FREQ=WEEKLY;INTERVAL=2"};
  TDbTransaction tx(db);
  std::vector<qint64> employees;
  {
    TBulkInsert ins(db, "Werknemers", {"Naam", "Trefwoord", "Inloggen", "Inlognaam"});
    for (int i = 1; i <= 5; ++i)
      ins.Add({QStringLiteral("Agenda %1").arg(i), QStringLiteral("AGENDA%1").arg(i), true,
               QStringLiteral("agenda%1").arg(i)});
    ins.Flush();
    // Found by the login name, so the till's employees do not get appointments.
    for (const auto& row :
         db.Execute(QStringLiteral("SELECT Nummer FROM Werknemers WHERE Inlognaam LIKE 'agenda%' ORDER BY Nummer"))
             .rows)
      employees.push_back(row[0].ToInt64());
  }
  // Fixed days, so that the appointments are the same whenever the data is made.
  const QDate first(2026, 1, 5);  // a Monday
  const QDate reminders(2027, 7, 1);
  // What the exceptions need to know of a series. A step of 0 stands for months, as those have no
  // fixed number of days, and a count of 0 for a series without end.
  struct rPattern {
    QDateTime start;
    int minutes;
    int step;  // days (0: months)
    int count;
    QByteArray resource;
  };
  std::vector<rPattern> patterns;
  const QStringList columns{"Type",         "ParentID",        "RecurrenceIndex", "Caption",
                            "Location",     "Message",         "Start",           "Finish",
                            "Options",      "LabelColor",      "RecurrenceInfo",  "ResourceID",
                            "ReminderDate", "ReminderMinutes", "Voltooid",        "Contactnummer"};
  {
    // The series in batches of their own: their numbers then follow the
    // order they were drawn in, which the exceptions below rely on.
    TBulkInsert singles(db, "Agenda", columns);
    // Both inserts use the same columns and are filled from one loop. The rows mix in the table,
    // but within each of the two the order is kept.
    TBulkInsert series(db, "Agenda", columns);
    for (int i = 0; i < options.appointments; ++i) {
      // One appointment in ten is a series, at the places that end in 9. All-day appointments lie
      // at 3, 23, 43 and so on, so the two do not overlap.
      const bool pattern = i % 10 == 9;
      const bool allDay = !pattern && i % 20 == 3;
      // A day within two years from the first one; 729 is included.
      QDate day = first.addDays(Between(rng, 0, 729));
      // Three days back brings the 29th, 30th and 31st to the 26th, 27th and 28th, so that a
      // monthly series finds its day in every month.
      if (pattern && day.day() > 28)
        day = day.addDays(-3);
      // The drawn half hours from 16 to 35 divided by two give the hours 8 to 17. Whether it is
      // the full or the half hour follows from the place.
      const QDateTime start =
          allDay ? QDateTime(day, QTime(0, 0)) : QDateTime(day, QTime(Between(rng, 16, 35) / 2, i % 2 ? 30 : 0));
      const int minutes = allDay ? 24 * 60 * Between(rng, 1, 2) : 30 * Between(rng, 1, 4);
      const QByteArray resource = QByteArray::number(employees[static_cast<size_t>(Between(rng, 0, 4))]);
      const int label = Between(rng, 0, 9) < 6 ? 0 : Between(rng, 1, 5);
      // Reminders lie only on days from the set date on, and not on all-day appointments. One in
      // five of the rest gets one.
      const bool reminder = !allDay && day >= reminders && Between(rng, 0, 4) == 0;
      const TDbValue klant =
          !customers.empty() && Between(rng, 0, 2) == 0
              ? TDbValue(customers[static_cast<size_t>(Between(rng, 0, static_cast<int>(customers.size()) - 1))])
              : TDbValue();
      QByteArray rule;
      if (pattern) {
        const int kind = Between(rng, 0, 3);
        // The fourth rule has no number of times, so its count is 0. The others run for 4 to 26
        // times, which leaves room for two different exceptions.
        const int count = kind == 3 ? 0 : Between(rng, 4, 26);
        const QString text = QString::fromLatin1(kRules[kind]);
        // The number is filled in only when the rule has a place for it.
        rule = (count ? text.arg(count) : text).toLatin1();
        // The steps belong to the four rules in their order: 7 days, 2 days, months and 14 days.
        // They must follow a change in kRules, since the dates of the exceptions are computed from
        // them.
        patterns.push_back({start, minutes, kind == 0 ? 7 : kind == 1 ? 2 : kind == 2 ? 0 : 14, count, resource});
      }
      // The values follow the order of columns, and a series differs from a single one in its type
      // and its rule. A reminder is set 15 minutes before the start. Only single appointments
      // before the given day can be finished.
      const QList<TDbValue> row{pattern ? setPattern : setSingle,
                                TDbValue(),
                                TDbValue(),
                                Pick(rng, kCaptions),
                                Pick(rng, kTowns),
                                Pick(rng, kMessages),
                                start,
                                start.addSecs(60LL * minutes),
                                (allDay ? kSchedulerOptieHeleDag : 0) | (reminder ? kSchedulerOptieHerinnering : 0),
                                kSchedulerLabelKleuren[label],
                                pattern ? TDbValue(rule) : TDbValue(),
                                TDbValue(resource),
                                reminder ? TDbValue(start.addSecs(-15 * 60)) : TDbValue(),
                                15,
                                !pattern && day < QDate(2026, 12, 1) && Between(rng, 0, 2) == 0,
                                klant};
      (pattern ? series : singles).Add(row);
    }
    // Flushed before the query below, which pairs the numbers of the series with patterns by
    // position.
    series.Flush();
    singles.Flush();
  }
  // Some series with exceptions: one occurrence deleted, another moved two
  // hours on, each a row of its own pointing at its pattern.
  const TDbResult ids =
      db.Execute(QStringLiteral("SELECT ID FROM Agenda WHERE Type = ? AND ParentID IS NULL ORDER BY ID"), {setPattern});
  TBulkInsert exceptions(db, "Agenda", columns);
  int deleted = 0, changed = 0;
  // Both lists are in the order the series were drawn, so place p means the same series in each.
  // One series in three gets exceptions.
  for (size_t p = 0; p < patterns.size() && p < ids.rows.size(); ++p) {
    if (p % 3 != 0)
      continue;
    const rPattern& s = patterns[p];
    // Computes the start of occurrence k, counted from 0: with a step of 7, occurrence 3 lies 21
    // days after the start. Qt's addMonths handles the monthly case.
    const auto occurrence = [&s](int k) {
      return s.step ? s.start.addDays(static_cast<qint64>(k) * s.step) : s.start.addMonths(k);
    };
    // The last index of the series; for one without end the first twenty occurrences after the
    // start are used.
    const int last = s.count ? s.count - 1 : 20;
    // The deleted one comes from the first half and the moved one from the second, so they differ.
    // With four occurrences last is 3: number 1 is deleted and 2 or 3 is moved. The first
    // occurrence, 0, is left alone.
    const int gone = Between(rng, 1, last / 2);
    const int moved = Between(rng, last / 2 + 1, last);
    const qint64 pattern = ids.rows[p][0].ToInt64();
    const QDateTime weg = occurrence(gone);
    // The index goes into RecurrenceIndex and the pattern into ParentID, which together tell which
    // occurrence the row replaces. The start and finish are those the occurrence would have had.
    exceptions.Add({setDeletedOccurrence, pattern, gone, TDbValue(), TDbValue(), TDbValue(), weg,
                    weg.addSecs(60LL * s.minutes), 0, 0, TDbValue(), TDbValue(s.resource), TDbValue(), 15, false,
                    TDbValue()});
    const QDateTime verzet = occurrence(moved).addSecs(2 * 3600);
    // The row keeps the index of the occurrence, while its start and finish lie two hours later.
    exceptions.Add({setChangedOccurrence, pattern, moved, QStringLiteral("Verzet"), Pick(rng, kTowns), QString(),
                    verzet, verzet.addSecs(60LL * s.minutes), 0, 0, TDbValue(), TDbValue(s.resource), TDbValue(), 15,
                    false, TDbValue()});
    ++deleted;
    ++changed;
  }
  exceptions.Flush();
  // The key every row gets after its post in the program.
  db.Execute(
      QStringLiteral("UPDATE Agenda SET EntryID = 'BREntryID_' || CAST(ID AS VARCHAR(20)) WHERE EntryID IS NULL"));
  tx.Commit();
  say(QStringLiteral("appointments: %1 (%2 recurring, %3 deleted and %4 changed occurrences) of %5 employees")
          .arg(options.appointments)
          .arg(patterns.size())
          .arg(deleted)
          .arg(changed)
          .arg(employees.size()));
}

// Makes two customers with the same kinds of rows, so that merging the first into the second meets
// something in each of the tables filled here, and then writes their documents to the archive
// folders.
void FillMergePair(TDbConnection& db, const rBenchDataOptions& options, const std::vector<qint64>& articles,
                   const std::function<void(const QString&)>& say) {
  // A stream of its own, so that every other row is drawn as without it.
  std::mt19937 rng(options.seed * 2654435761u + 70);
  // What the part after the commit needs to write the documents: the customer's number, the sales
  // and the contact moments with their file names.
  struct rKlant {
    qint64 nummer = 0;
    std::vector<qint64> verkopen;
    std::vector<std::pair<qint64, QString>> momenten;  // number, file name
  };
  rKlant pair[2];
  TDbTransaction tx(db);
  // Uses the first contract type there is and makes one only when the table is empty.
  TDbValue contractType = db.Execute(QStringLiteral("SELECT MIN(nummer) FROM cvontracttype")).Scalar();
  if (contractType.IsNull())
    contractType = db.Execute(QStringLiteral("INSERT INTO cvontracttype (omschrijving, duurinmaanden, "
                                             "waarshuwingindagen) VALUES ('Onderhoud', 12, 30) RETURNING nummer"))
                       .Scalar();
  // The same for the free fields: those of FillCustomerExtras are used when they exist, otherwise
  // four are made.
  std::vector<qint64> definitions = Numbers(db, "KlantenVrijeveldenDef", "Nummer");
  if (definitions.empty()) {
    TBulkInsert def(db, "KlantenVrijeveldenDef", {"Volgorde", "Omschrijving", "Type", "Printextradoc", "Showonline"});
    for (int d = 1; d <= 4; ++d)
      def.Add({d, QStringLiteral("Veld %1").arg(d), 0, false, false});
    def.Flush();
    definitions = Numbers(db, "KlantenVrijeveldenDef", "Nummer");
  }
  // One counter for both customers, so that their contact moments do not get the same number.
  qint64 moment =
      std::max<qint64>(db.Execute(QStringLiteral("SELECT MAX(Nummer) FROM Bestanden")).Scalar().ToInt64(), 1) + 1;
  const QDate start(2022, 1, 1);
  for (int p = 0; p < 2; ++p) {
    rKlant& k = pair[p];
    // The first round makes the source, the second the target; the keywords stand in the same
    // order, and MergePair finds the customers by them.
    const bool bron = p == 0;
    const QString naam = bron ? QStringLiteral("Samenvoegen Bron B.V.") : QStringLiteral("Samenvoegen Doel B.V.");
    k.nummer = db.Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, Trefwoord, Contactpersoon, StraatNummer, "
                                         "Postcode, Plaats, Land, Declaratietegoed) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                                         "RETURNING Nummer"),
                          {naam, QString::fromLatin1(kMergePairKeywords[p]), Pick(rng, kFirstNames),
                           QStringLiteral("%1 %2").arg(Pick(rng, kStreets)).arg(Between(rng, 1, 250)),
                           QStringLiteral("%1 EF").arg(Between(rng, 1000, 9999)), Pick(rng, kTowns),
                           QStringLiteral("Nederland"), Amount(rng, 10, 500)})
                   .Scalar()
                   .ToInt64();
    const qint64 c = k.nummer;
    {
      TBulkInsert adr(db, "Adressen",
                      {"Relatietype", "Relatienummer", "Adrestype", "Volgorde", "Omschrijving", "Straat", "Huisnummer",
                       "Postcode", "Plaats", "Land"});
      // Four addresses, of which two are delivery addresses, so a merge has to deal with more than
      // one of a kind.
      const std::pair<const char*, const char*> soorten[] = {
          {"P", "Hoofdadres"}, {"F", "Factuuradres"}, {"A", "Magazijn"}, {"A", "Winkel"}};
      int volgorde = 0;
      for (const auto& [soort, omschrijving] : soorten)
        adr.Add({QStringLiteral("K"), c, QString::fromLatin1(soort), ++volgorde, QString::fromLatin1(omschrijving),
                 Pick(rng, kStreets), QString::number(Between(rng, 1, 250)),
                 QStringLiteral("%1 GH").arg(Between(rng, 1000, 9999)), Pick(rng, kTowns), QStringLiteral("NL")});
      adr.Flush();
      TBulkInsert con(db, "Contactpersonen", {"Relatietype", "Relatienummer", "Volgorde", "Voornaam", "Achternaam"});
      for (int v = 1; v <= 3; ++v)
        con.Add({QStringLiteral("K"), c, v, Pick(rng, kFirstNames), Pick(rng, kLastNames)});
      con.Flush();
      TBulkInsert crit(db, "Klantcriteria", {"KlantNummer", "Omschrijving"});
      // Two criteria are the same for both customers and the third holds the customer's own
      // number, so that equal and different ones both occur.
      for (const QString& o :
           {QStringLiteral("Stamklant"), QStringLiteral("Webshop"), QStringLiteral("Eigen %1").arg(c)})
        crit.Add({c, o});
      crit.Flush();
    }
    {
      TBulkInsert ins(db, "Verkoophandelingen",
                      {"Klantnr", "Werknemersnr", "Kassanummer", "Datum", "Tijd", "Type", "Betaald", "Status", "Bedrag",
                       "Factuurnummer"});
      // The invoice numbers start at 90,000,000, and the target's range begins right after the
      // source's, so no number occurs twice within the pair. The dates are spread over 1,461 days.
      for (int i = 0; i < kMergePairSales; ++i)
        ins.Add({c, 1, 1, start.addDays(i * 1461 / kMergePairSales), QTime(Between(rng, 8, 20), Between(rng, 0, 59)),
                 QStringLiteral("Factuur"), true, 1, Amount(rng, 300, 75000),
                 TDbValue::Decimal((90000000LL + p * kMergePairSales + i) * 10000)});
      ins.Flush();
      // The customer is new, so the query on its number returns just the sales made here, in their
      // order.
      for (const TDbRow& r :
           db.Execute(QStringLiteral("SELECT Nummer FROM Verkoophandelingen WHERE Klantnr = ? ORDER BY Nummer"), {c})
               .rows)
        k.verkopen.push_back(r[0].ToInt64());
    }
    {
      TBulkInsert regels(db, "Verkoop",
                         {"Klantnr", "Artikelnr", "Aantal", "AantalGeleverd", "Verkoophandelingnr", "Bedrag", "btwnaam",
                          "btwhoogte", "Verleendekorting"});
      TBulkInsert betalingen(db, "Verkoopbetalingen",
                             {"Kassanr", "Datum", "Tijd", "Factuurnr", "Kassabetalingnr", "Bedrag", "Bedragbetaald"});
      // Three lines per sale, and one payment of their sum. The payment takes its invoice number
      // from the same formula as the sale, so that the two belong together.
      for (size_t s = 0; s < k.verkopen.size(); ++s) {
        std::int64_t totaal = 0;
        for (int l = 0; l < 3; ++l) {
          const int aantal = Between(rng, 1, 4);
          const TDbValue bedrag = Amount(rng, 100 * aantal, 25000 * aantal);
          totaal += bedrag.DecimalRaw();
          regels.Add({c, articles[static_cast<size_t>(Between(rng, 0, static_cast<int>(articles.size()) - 1))],
                      TDbValue::Decimal(aantal * 10000LL), TDbValue::Decimal(aantal * 10000LL), k.verkopen[s], bedrag,
                      QStringLiteral("Hoog"), TDbValue::Decimal(210000), TDbValue::Decimal(0)});
        }
        betalingen.Add({1, start.addDays(static_cast<qint64>(s) * 1461 / kMergePairSales), QTime(12, 0),
                        90000000LL + p * kMergePairSales + static_cast<qint64>(s), 1, TDbValue::Decimal(totaal),
                        TDbValue::Decimal(totaal)});
      }
      regels.Flush();
      betalingen.Flush();
    }
    {
      TBulkInsert tasks(db, "Taken", {"KlantNummer", "Onderwerp", "Type", "SignalerenVanaf", "Status", "Voltooid"});
      // A thousand tasks per customer, one in four finished; status and mark follow from the same
      // remainder and so agree.
      for (int t = 0; t < 1000; ++t)
        tasks.Add({c, QStringLiteral("Taak %1").arg(t + 1), Between(rng, 0, 2), start.addDays(Between(rng, 0, 1500)),
                   t % 4 == 0 ? 2 : 0, t % 4 == 0});
      tasks.Flush();
      TBulkInsert contracts(db, "klantcontract", {"klantnr", "contracttypenr", "start", "einde", "opgezegd", "bedrag"});
      // The contracts begin three months apart and last a year, so up to four run at the same
      // time. The first one is marked as cancelled.
      for (int n = 0; n < 10; ++n) {
        const QDateTime van(start.addMonths(n * 3), QTime(0, 0));
        contracts.Add({c, contractType, van, van.addYears(1), n == 0, Amount(rng, 50, 1500)});
      }
      contracts.Flush();
      TBulkInsert values(db, "KlantenVrijevelden", {"Klantnr", "Vrijveldnr", "Tekst", "Bool", "Volgorde"});
      // The source fills in all the fields and the target only those at even places, so the merge
      // meets fields that both have and fields that only the source has.
      for (size_t d = 0; d < definitions.size(); ++d)
        if (bron || d % 2 == 0)
          values.Add({c, definitions[d], QStringLiteral("%1 %2").arg(naam).arg(d + 1), false, static_cast<int>(d) + 1});
      values.Flush();
      TBulkInsert agenda(db, "Agenda", {"Type", "Caption", "Start", "Finish", "Contactnummer"});
      for (int a = 0; a < 100; ++a) {
        const QDateTime van(start.addDays(Between(rng, 0, 1500)), QTime(Between(rng, 8, 16), 0));
        agenda.Add({setSingle, QStringLiteral("Bezoek %1").arg(naam), van, van.addSecs(3600), c});
      }
      agenda.Flush();
      for (int l = 1; l <= 2; ++l)
        db.Execute(QStringLiteral("INSERT INTO lijsten (Omschrijving, Klantnummer) VALUES (?, ?)"),
                   {QStringLiteral("Lijst %1").arg(l), c});
      TBulkInsert files(db, "Bestanden",
                        {"DataSource", "Code", "Nummer", "TName", "Beschrijving", "FileName", "Icon",
                         "Naam PersoneelsLid", "InvoerDatum", "Datum Laatste Wijziging", "Handelsbestand"});
      // The file name holds the number of the moment. The number and name are kept in momenten,
      // because the files themselves are written after the commit; the counter moves on in the
      // same step.
      for (int m = 0; m < 100; ++m) {
        const QDate op = start.addDays(Between(rng, 0, 1500));
        const QString bestand = QStringLiteral("brief_%1.pdf").arg(moment);
        files.Add({1, QString::number(c), moment, QString(), QStringLiteral("Brief"), bestand, 0,
                   QStringLiteral("bench"), op, op, false});
        k.momenten.push_back({moment++, bestand});
      }
      files.Flush();
    }
  }
  tx.Commit();
  // The documents, where the program's archive keeps them.
  const TAdminFolderScope scope(options.folder);
  // The scope object above stays in place until the function ends, because the functions that give
  // the archive folders are called below.
  int mappen = 0;
  for (const rKlant& k : pair) {
    const int c = static_cast<int>(k.nummer);
    // At most a thousand sales per customer get a folder, in steps of ten: with 10,000 sales that
    // is every tenth. The remainder keeps the place within the list when there are fewer.
    for (size_t s = 0; s < 1000 && s < k.verkopen.size(); ++s) {
      const int v = static_cast<int>(k.verkopen[(s * 10) % k.verkopen.size()]);
      // The folder text must end in a separator, since the name is put straight behind it. A
      // folder that could not be made shows itself when the file does not open.
      const auto schrijf = [&](TVerkoopdocumentType soort, const QString& naam) {
        const QString map = GeefArchiefMap(soort, c, v);
        QDir().mkpath(map);
        QFile f(map + naam);
        if (!f.open(QIODevice::WriteOnly) || f.write("%PDF-1.4 " + naam.toUtf8() + '\n') < 0)
          throw std::runtime_error(QStringLiteral("cannot write %1").arg(f.fileName()).toStdString());
      };
      schrijf(otFactuur, QStringLiteral("Factuur %1.pdf").arg(v));
      // One folder in ten also gets a packing slip beside the invoice, so folders with one and
      // with more documents both occur.
      if (s % 10 == 0)
        schrijf(otAfleveringsbon, QStringLiteral("Pakbon %1.pdf").arg(v));
      ++mappen;
    }
    // Every contact moment has a folder of its own, named after its number, with the file that its
    // row names.
    for (const auto& [nummer, bestand] : k.momenten) {
      const QString map = GeefArchiefMapContactdocs(1, c) + QString::number(nummer) + QLatin1Char('/');
      QDir().mkpath(map);
      QFile f(map + bestand);
      if (!f.open(QIODevice::WriteOnly) || f.write("%PDF-1.4 brief\n") < 0)
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(f.fileName()).toStdString());
    }
  }
  say(QStringLiteral("merge pair: customers %1 and %2 with %3 sales each, archive folders of %4 sales")
          .arg(pair[0].nummer)
          .arg(pair[1].nummer)
          .arg(kMergePairSales)
          .arg(mappen));
}

}  // namespace

// Finds the pair again by keyword, so a benchmark can use an administration made in an earlier
// run. With several customers of one keyword the lowest number wins; when one of the two is
// missing it throws.
rMergePair MergePair(TDbConnection& db) {
  rMergePair uit;
  for (int p = 0; p < 2; ++p) {
    const TDbValue n = db.Execute(QStringLiteral("SELECT MIN(Nummer) FROM Klanten WHERE Trefwoord = ?"),
                                  {QString::fromLatin1(kMergePairKeywords[p])})
                           .Scalar();
    if (n.IsNull())
      throw std::runtime_error("the administration has no merge pair (--merge-pair)");
    (p == 0 ? uit.source : uit.target) = static_cast<int>(n.ToInt64());
  }
  return uit;
}

}  // namespace brevanto::bench
