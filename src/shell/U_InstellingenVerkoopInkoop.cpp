// The settings window's pages: Sales and purchase settings.
#include "shell/U_InstellingenPagina.h"

#include <QVBoxLayout>

namespace brevanto {
namespace {

class TInstellingenVerkoopInkoop : public TInstellingenPagina {
 public:
  explicit TInstellingenVerkoopInkoop(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    // The sales codes 500, 510 and 520 come before 400 and 410, so the pages are made in list
    // order and not in ascending order. Each code gets its own scroll area.
    for (int code : {500, 510, 520, 400, 410})
      NieuwePagina(code);
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenVerkoopInkoop(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenVerkoopInkoop>(omgeving);
}

}  // namespace brevanto
