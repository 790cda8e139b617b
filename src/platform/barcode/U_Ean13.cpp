#include "platform/barcode/U_Ean13.h"

namespace brevanto {

namespace {

// The seven modules of a digit in the L (odd parity) set; the G set is the
// R set reversed, the R set the L set inverted.
constexpr const char* kL[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                "0110001", "0101111", "0111011", "0110111", "0001011"};
// Which of the six left digits use the G set, by the first digit.
constexpr const char* kPariteit[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                       "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

bool AlleenCijfers(const QString& t) {
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  return true;
}

}  // namespace

int Ean13ControleCijfer(const QString& twaalf) {
  if (twaalf.size() != 12 || !AlleenCijfers(twaalf))
    return -1;
  int som = 0;
  for (int i = 0; i < 12; ++i)
    som += (twaalf.at(i).unicode() - '0') * (i % 2 == 0 ? 1 : 3);
  return (10 - som % 10) % 10;
}

QString Ean13Code(const QString& waarde) {
  if (waarde.size() == 12) {
    const int c = Ean13ControleCijfer(waarde);
    return c < 0 ? QString() : waarde + QChar(u'0' + c);
  }
  if (waarde.size() == 13 && Ean13ControleCijfer(waarde.left(12)) == waarde.at(12).unicode() - '0')
    return waarde;
  return {};
}

bool Ean13IsGuard(int m) {
  return m < 3 || (m >= 45 && m < 50) || m >= 92;
}

bool Ean13Modules(const QString& dertien, tEan13Modules& modules) {
  modules.fill(false);
  if (dertien.size() != 13 || Ean13Code(dertien) != dertien)
    return false;
  int m = 0;
  const auto zet = [&](const char* bits, bool omkeren, bool spiegelen) {
    for (int i = 0; i < 7; ++i) {
      const bool bit = bits[spiegelen ? 6 - i : i] == '1';
      modules[m++] = omkeren ? !bit : bit;
    }
  };
  modules[0] = modules[2] = true;  // 101
  m = 3;
  const char* pariteit = kPariteit[dertien.at(0).unicode() - '0'];
  for (int i = 1; i <= 6; ++i) {
    const int d = dertien.at(i).unicode() - '0';
    // G = the R code read backwards = L inverted and mirrored.
    if (pariteit[i - 1] == 'L')
      zet(kL[d], false, false);
    else
      zet(kL[d], true, true);
  }
  modules[46] = modules[48] = true;  // 01010
  m = 50;
  for (int i = 7; i <= 12; ++i)
    zet(kL[dertien.at(i).unicode() - '0'], true, false);
  modules[92] = modules[94] = true;  // 101
  return true;
}

}  // namespace brevanto
