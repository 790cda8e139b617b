// The settings window's the web shop's pages of articles and prices, of search, and the customer-login
// half of the login and checkout page.
#include <QVBoxLayout>

#include "shell/U_InstellingenPagina.h"

namespace brevanto {

namespace {

class TInstellingenWebArtikelen : public TInstellingenPagina {
 public:
  explicit TInstellingenWebArtikelen(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    QVBoxLayout* artikelen = NieuwePagina(905);
    QVBoxLayout* zoeken = NieuwePagina(940);
    QVBoxLayout* login = NieuwePagina(920);
    (void)artikelen;
    (void)zoeken;
    (void)login;
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenWebArtikelen(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenWebArtikelen>(omgeving);
}

}  // namespace brevanto
