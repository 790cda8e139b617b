// The settings window's the links page's product-information, optician-export and ERP-sync groups.
#include <QVBoxLayout>

#include "shell/U_InstellingenPagina.h"

namespace brevanto {

namespace {

class TInstellingenApiImport : public TInstellingenPagina {
 public:
  explicit TInstellingenApiImport(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    QVBoxLayout* deel = PaginaUitbreiden(1000);
    (void)deel;
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenApiImport(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenApiImport>(omgeving);
}

}  // namespace brevanto
