// The settings window's pages: Maintenance: logs, settings export, client/server and kiosk mode.
#include "shell/U_InstellingenPagina.h"

#include <QVBoxLayout>

namespace brevanto {
namespace {

class TInstellingenBeheer : public TInstellingenPagina {
 public:
  explicit TInstellingenBeheer(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    for (int code : {700})
      NieuwePagina(code);
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenBeheer(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenBeheer>(omgeving);
}

}  // namespace brevanto
