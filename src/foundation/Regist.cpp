#include "foundation/Regist.h"

namespace brevanto {

// ---- TBrkUiteen ---------------------------------------------------------------

TBrkUiteen::TBrkUiteen(QObject* owner) : QObject(owner) {}

void TBrkUiteen::Uiteenbreken() {
  FStringList.clear();
  QStringView rest(FBaseString);
  for (;;) {
    const qsizetype at = FBreekString.isEmpty() ? -1 : rest.indexOf(FBreekString);
    const QStringView part = at < 0 ? rest : rest.left(at);
    if (!part.isEmpty() || FAllowEmptyString)
      FStringList.append(part.toString());
    if (at < 0)
      break;
    rest = rest.mid(at + FBreekString.size());
  }
}

}  // namespace brevanto
