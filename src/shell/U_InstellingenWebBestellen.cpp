// The settings window's the cart, delivery-date and checkout half of the login and checkout page, and
// the web shop's mail, SEO and WooCommerce pages.
#include <QVBoxLayout>

#include "shell/U_InstellingenPagina.h"

namespace brevanto {

namespace {

class TInstellingenWebBestellen : public TInstellingenPagina {
 public:
  explicit TInstellingenWebBestellen(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    QVBoxLayout* bestellen = PaginaUitbreiden(920);
    QVBoxLayout* mail = NieuwePagina(910);
    QVBoxLayout* seo = NieuwePagina(945);
    QVBoxLayout* woo = NieuwePagina(950);
    (void)bestellen;
    (void)mail;
    (void)seo;
    (void)woo;
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenWebBestellen(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenWebBestellen>(omgeving);
}

}  // namespace brevanto
