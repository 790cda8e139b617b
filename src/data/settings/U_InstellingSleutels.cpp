/*
 * Turns the key lines of the two .def lists into constant tables and answers questions about them:
 * the description of a key, the text it is stored under, and whether a stored key holds a secret.
 * The named, local and registry tables are filled from the same lines as their enums in the
 * header, so an enum value doubles as an array index and no search is needed. Searches by text go
 * through two hash tables in lower case, built at first use from the constant tables. The secrecy
 * test drives encryption in the settings store, so a key's fGeheim flag affects what is stored.
 */
#include "data/settings/U_InstellingSleutels.h"

#include <QHash>

namespace brevanto {
namespace {

// Default fragments of the foodservice information layout: HTML whose lines
// are joined with CR, each nested level indented two spaces more. Their
// placeholders are written "<NAME/>", the form the import replaces.
constexpr char kPsfsBlokHeader[] = "<h2><BR_PSFS_HEADER_TEXT/></h2>";
constexpr char kPsfsBlokPartHeader[] = "<h3><BR_PSFS_PART_HEADER_TEXT/></h3>";
constexpr char kPsfsBlokPartStart[] = "<div class=\"psfsTable\">";
constexpr char kPsfsBlokLinesHeaders[] =
    "      <div class=\"psfsTableRowHeader\">\r"
    "        <div class=\"psfsLineHeader\"><BR_PSFS_LINES_HEADER_1/></div>\r"
    "        <div class=\"psfsLineHeader\"><BR_PSFS_LINES_HEADER_2/></div>\r"
    "        <div class=\"psfsLineHeader\"><BR_PSFS_LINES_HEADER_3/></div>\r"
    "        <div class=\"psfsLineHeader\"><BR_PSFS_LINES_HEADER_4/></div>\r"
    "      </div>";
// The class names must be string literals, not variables: the text is put together by joining
// adjacent literals at compile time, which lets the odd, even and whole-template constants share
// one row layout.
#define BR_PSFS_REGELS(rij, cel)  \
  "        <div class=\"" rij     \
  "\">\r"                         \
  "          <div class=\"" cel   \
  "\"><BR_PSFS_LINES_1/></div>\r" \
  "          <div class=\"" cel   \
  "\"><BR_PSFS_LINES_2/></div>\r" \
  "          <div class=\"" cel   \
  "\"><BR_PSFS_LINES_3/></div>\r" \
  "          <div class=\"" cel   \
  "\"><BR_PSFS_LINES_4/></div>\r" \
  "        </div>"
constexpr char kPsfsBlokLinesOdd[] = BR_PSFS_REGELS("psfsTableRowLineOdd", "psfsLineOdd");
constexpr char kPsfsBlokLinesEven[] = BR_PSFS_REGELS("psfsTableRowLineEven", "psfsLineEven");
constexpr char kPsfsBlokLinesDoubleCol[] =
    "        <div class=\"psfsTableRowDoubleCol\">\r"
    "          <div class=\"RowDoubleCol\"><BR_PSFS_LINES_1/></div>\r"
    "          <div class=\"RowDoubleCol\"><BR_PSFS_LINES_2/></div>\r"
    "        </div>";
constexpr char kPsfsBlokLinesSingleCol[] =
    "        <div class=\"psfsTableRowSingleCol\">\r"
    "          <div class=\"RowSingleCol\"><BR_PSFS_LINES_1/></div>\r"
    "        </div>";
constexpr char kPsfsBlokPartEnd[] = "</div>";
// The whole template: the parts above in their places. The odd and even
// lines are each closed by a second opening tag of their element.
constexpr char kPsfsSjabloon[] =
    "<BR_PSFS_HEADER><H2><BR_PSFS_HEADER_TEXT></BR_PSFS_HEADER_TEXT></H2></BR_PSFS_HEADER>\r"
    "<BR_PSFS_PARTS>\r"
    "  <BR_PSFS_PART_HEADER><H3><BR_PSFS_PART_HEADER_TEXT></BR_PSFS_PART_HEADER_TEXT></H3></BR_PSFS_PART_HEADER>\r"
    "  <div class=\"psfsTable\">\r"
    "    <BR_PSFS_LINES_HEADERS>\r"
    "      <div class=\"psfsTableRowHeader\">\r"
    "        <div class=\"psfsLineHeader\"><BR_PSFS_LINES_HEADER_1></BR_PSFS_LINES_HEADER_1></div>\r"
    "        <div class=\"psfsLineHeader\"><BR_PSFS_LINES_HEADER_2></BR_PSFS_LINES_HEADER_2></div>\r"
    "        <div class=\"psfsLineHeader\"><BR_PSFS_LINES_HEADER_3></BR_PSFS_LINES_HEADER_3></div>\r"
    "        <div class=\"psfsLineHeader\"><BR_PSFS_LINES_HEADER_4></BR_PSFS_LINES_HEADER_4></div>\r"
    "      </div>\r"
    "    </BR_PSFS_LINES_HEADERS>\r"
    "    <BR_PSFS_LINES>\r"
    "      <BR_PSFS_LINES_ODD>\r" BR_PSFS_REGELS("psfsTableRowLineOdd", "psfsLineOdd") "\r"
    "      <BR_PSFS_LINES_ODD>\r"
    "      <BR_PSFS_LINES_EVEN>\r" BR_PSFS_REGELS("psfsTableRowLineEven", "psfsLineEven") "\r"
    "      <BR_PSFS_LINES_EVEN>\r"
    "    </BR_PSFS_LINES>\r"
    "  </div>\r"
    "</BR_PSFS_PARTS>";
#undef BR_PSFS_REGELS

// The row order must equal that of tSleutel, since SleutelInfo indexes with the enum value. Both
// come from the same lines, and #naam makes the stored key text equal to the enumerator's name.
constexpr rSleutel kSleutels[] = {
#define BR_SLEUTEL(soort, naam, standaard, winkel, toegang, vlaggen) \
  {#naam, tSleutelSoort::soort, MaakStandaard(standaard), tWinkel::winkel, tToegang::toegang, unsigned(vlaggen)},
#include "data/settings/U_InstellingSleutels.def"
};
static_assert(std::size(kSleutels) == std::size_t(kAantalSleutels));

constexpr rInstellingNr kNummers[] = {
#define BR_NUMMER(nr, naam, soort, winkel, vlaggen) \
  {nr, #naam, tSleutelSoort::soort, tWinkel::winkel, unsigned(vlaggen)},
#include "data/settings/U_InstellingNummers.def"
};
static_assert(std::size(kNummers) == std::size_t(kAantalInstellingNrs));

// InstellingNrInfo and InstellingNrSleutel use the number as index. If number 63 stood at index
// 64, a lookup of 63 would give another key's row, so a gap, a duplicate or a swap stops the
// build.
constexpr bool NummersOpVolgorde() {
  for (int i = 0; i < kAantalInstellingNrs; ++i)
    if (kNummers[i].nr != i)
      return false;
  return true;
}
static_assert(NummersOpVolgorde(), "the numbered keys must be listed by number, without gaps");

constexpr rLokaleSleutel kLokaleSleutels[] = {
#define BR_LOKAAL(soort, naam, tekst, standaard) {tekst, tSleutelSoort::soort, MaakStandaard(standaard)},
#include "data/settings/U_InstellingSleutels.def"
};

constexpr rRegisterWaarde kRegisterWaarden[] = {
#define BR_REGISTER(groep, naam, soort, standaard) {groep, #naam, tSleutelSoort::soort, MaakStandaard(standaard)},
#include "data/settings/U_InstellingSleutels.def"
};

// The pointers in the index stay valid because they point into the constant array. Of two names
// that differ only in case, insert would keep the later one.
const QHash<QString, const rSleutel*>& SleutelsOpNaam() {
  static const QHash<QString, const rSleutel*> index = [] {
    QHash<QString, const rSleutel*> map;
    for (const rSleutel& s : kSleutels)
      map.insert(s.Tekst().toLower(), &s);
    return map;
  }();
  return index;
}

// The secret keys (lower case), named and numbered.
const QHash<QString, bool>& GeheimeSleutels() {
  static const QHash<QString, bool> geheim = [] {
    QHash<QString, bool> set;
    // Tekst() is used and not naam, so a key with fUnderscore enters with its underscore, the form
    // that is left when a shop number is cut off.
    for (const rSleutel& s : kSleutels)
      if (s.Heeft(fGeheim))
        set.insert(s.Tekst().toLower(), true);
    for (const rInstellingNr& n : kNummers)
      if (n.vlaggen & fGeheim)
        set.insert(QString::fromLatin1(n.tekst).toLower(), true);
    return set;
  }();
  return geheim;
}

}  // namespace

QString rSleutel::Tekst() const {
  QString tekst = QString::fromLatin1(naam);
  if (Heeft(fUnderscore))
    tekst += QLatin1Char('_');
  return tekst;
}

// There is no range check: the count value tSleutel::Aantal must not be passed.
const rSleutel& SleutelInfo(tSleutel sleutel) {
  return kSleutels[static_cast<int>(sleutel)];
}

const rSleutel* ZoekSleutel(const QString& tekst) {
  return SleutelsOpNaam().value(tekst.toLower(), nullptr);
}

// A number out of range gives row 0, so the reference is valid for any input. Where the difference
// matters, InstellingNrSleutel shows it by an empty text.
const rInstellingNr& InstellingNrInfo(tInstellingNr nr) {
  const int i = static_cast<int>(nr);
  return kNummers[(i >= 0 && i < kAantalInstellingNrs) ? i : 0];
}

QString InstellingNrSleutel(tInstellingNr nr) {
  const int i = static_cast<int>(nr);
  if (i < 0 || i >= kAantalInstellingNrs)
    return {};
  return QString::fromLatin1(kNummers[i].tekst);
}

bool IsGeheimeSleutel(const QString& volledigeSleutel) {
  QString sleutel = volledigeSleutel.toLower();
  // A shop suffix is the shop's number.
  int einde = sleutel.size();
  // For a secret key "Abc_", the stored "ABC_12" has become "abc_12"; einde stops at 4, which
  // leaves "abc_".
  while (einde > 0 && sleutel.at(einde - 1).isDigit())
    --einde;
  const auto& geheim = GeheimeSleutels();
  // The whole text is tried first, because a key's own name may end in digits, and cutting those
  // would miss it.
  if (geheim.contains(sleutel))
    return true;
  return einde < sleutel.size() && geheim.contains(sleutel.left(einde));
}

const rLokaleSleutel& LokaleSleutelInfo(tLokaleSleutel sleutel) {
  return kLokaleSleutels[static_cast<int>(sleutel)];
}

const rRegisterWaarde& RegisterWaardeInfo(tRegisterWaarde waarde) {
  return kRegisterWaarden[static_cast<int>(waarde)];
}

}  // namespace brevanto
