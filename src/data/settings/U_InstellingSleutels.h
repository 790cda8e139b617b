#pragma once
// The keys of the settings store as data: every named key with its kind,
// default, shop suffix rule, accessors and flags (U_InstellingSleutels.def),
// and the 289 numbered keys (U_InstellingNummers.def). The store makes its
// typed accessors from these lines; this header gives the descriptions to
// code that lists, checks or protects keys.

#include <QString>

#include <cstdint>

namespace brevanto {

enum class tSleutelSoort : std::uint8_t {
  Geen,
  Bool,
  Int,
  IntTekst,
  Getal,
  Tekst,
  Tijd,
  Datum,
  Regels,
  Lijst,
  Sjabloon,
  Memo
};
enum class tWinkel : std::uint8_t { Geen, Ja, Erft };
enum class tToegang : std::uint8_t { GetSet, Get, Set, GetT, GetTSet, Hand };

enum tSleutelVlag : unsigned {
  fGeheim = 1u << 0,
  fCache = 1u << 1,
  fCacheIni = 1u << 2,
  fUnderscore = 1u << 3,
  fNumLees = 1u << 4,
  fNumSchrijf = 1u << 5,
  fVertaal = 1u << 6,
  fBestaat = 1u << 7,
  fNegStd = 1u << 8,
};

// A default of any kind, as written in the key lines.
struct rStandaard {
  bool b = false;
  long long i = 0;
  double f = 0;
  const char* s = "";
};
constexpr rStandaard MaakStandaard(bool v) {
  return {v, v ? 1 : 0, v ? 1.0 : 0.0, ""};
}
constexpr rStandaard MaakStandaard(int v) {
  return {v != 0, v, double(v), ""};
}
constexpr rStandaard MaakStandaard(double v) {
  return {v != 0, static_cast<long long>(v), v, ""};
}
constexpr rStandaard MaakStandaard(const char* v) {
  return {false, 0, 0, v};
}

// One named key of the settings table.
struct rSleutel {
  const char* naam;  // the key as stored, without a trailing "_" (see fUnderscore)
  tSleutelSoort soort;
  rStandaard standaard;
  tWinkel winkel;
  tToegang toegang;
  unsigned vlaggen;

  bool Heeft(unsigned vlag) const { return (vlaggen & vlag) != 0; }
  // The key text a suffix is appended to.
  QString Tekst() const;
};

// The named keys, in the order of their lines.
enum class tSleutel : int {
#define BR_SLEUTEL(soort, naam, standaard, winkel, toegang, vlaggen) naam,
#include "data/settings/U_InstellingSleutels.def"
  Aantal
};
inline constexpr int kAantalSleutels = static_cast<int>(tSleutel::Aantal);

const rSleutel& SleutelInfo(tSleutel sleutel);
// The key of a stored key text (without suffix, any case); nullptr when none.
const rSleutel* ZoekSleutel(const QString& tekst);

// The numbered keys: tInstellingNr::API_ScanApp is number 63.
enum class tInstellingNr : int {
#define BR_NUMMER(nr, naam, soort, winkel, vlaggen) naam = nr,
#include "data/settings/U_InstellingNummers.def"
};
inline constexpr int kAantalInstellingNrs = 289;

struct rInstellingNr {
  int nr;
  const char* tekst;
  tSleutelSoort soort;
  tWinkel winkel;
  unsigned vlaggen;
};
// The description of a number; number 0's for a number outside 0 to 288.
const rInstellingNr& InstellingNrInfo(tInstellingNr nr);
// The key text of a number ("Sales_ArtSelect_DiscountOnOptions" for 0);
// empty for a number outside 0 to 288.
QString InstellingNrSleutel(tInstellingNr nr);

// Whether a stored key (with its suffix, any case) holds a secret: a secret
// named or numbered key, followed by nothing or a shop number.
bool IsGeheimeSleutel(const QString& volledigeSleutel);

// The keys of the per-workstation ini, the administration's server ini and
// the per-user values, as data.
struct rLokaleSleutel {
  const char* tekst;
  tSleutelSoort soort;
  rStandaard standaard;
};
enum class tLokaleSleutel : int {
#define BR_LOKAAL(soort, naam, tekst, standaard) naam,
#include "data/settings/U_InstellingSleutels.def"
  Aantal
};
const rLokaleSleutel& LokaleSleutelInfo(tLokaleSleutel sleutel);

struct rRegisterWaarde {
  const char* groep;  // the subkey; "Tasks\\" is followed by the administration's name
  const char* naam;
  tSleutelSoort soort;
  rStandaard standaard;
};
enum class tRegisterWaarde : int {
#define BR_REGISTER(groep, naam, soort, standaard) naam,
#include "data/settings/U_InstellingSleutels.def"
  Aantal
};
const rRegisterWaarde& RegisterWaardeInfo(tRegisterWaarde waarde);

}  // namespace brevanto
