// The settings window's the web shop's own page (contact details, multishop and stock sharing, cookies,
// breadcrumb, newsletter and bot check) and the template page.
#include <QVBoxLayout>

#include "shell/U_InstellingenPagina.h"

namespace brevanto {

namespace {

class TInstellingenWebwinkel : public TInstellingenPagina {
 public:
  explicit TInstellingenWebwinkel(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    QVBoxLayout* webwinkel = NieuwePagina(900);
    QVBoxLayout* template_ = NieuwePagina(903);
    (void)webwinkel;
    (void)template_;
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenWebwinkel(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenWebwinkel>(omgeving);
}

}  // namespace brevanto
