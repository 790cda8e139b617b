// The settings window's the links page (the program's API, carriers, reviews and services) and the
// accounting link page.
#include <QVBoxLayout>

#include "shell/U_InstellingenPagina.h"

namespace brevanto {

namespace {

class TInstellingenApi : public TInstellingenPagina {
 public:
  explicit TInstellingenApi(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    QVBoxLayout* api = NieuwePagina(1000);
    QVBoxLayout* boekhouding = NieuwePagina(1010);
    (void)api;
    (void)boekhouding;
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenApi(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenApi>(omgeving);
}

}  // namespace brevanto
