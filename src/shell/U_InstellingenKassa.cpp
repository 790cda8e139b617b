// The settings window's pages: Till settings.
#include "shell/U_InstellingenPagina.h"

#include <QVBoxLayout>

namespace brevanto {
namespace {

class TInstellingenKassa : public TInstellingenPagina {
 public:
  explicit TInstellingenKassa(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    // Pages are made in the order of this list, 820 before 810, and each is stored under its code.
    // The returned layout is not kept here.
    for (int code : {820, 810})
      NieuwePagina(code);
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenKassa(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenKassa>(omgeving);
}

}  // namespace brevanto
