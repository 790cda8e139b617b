// The settings window's pages: Automatic actions on status changes.
#include "shell/U_InstellingenPagina.h"

#include <QVBoxLayout>

namespace brevanto {
namespace {

class TInstellingenAutoActies : public TInstellingenPagina {
 public:
  explicit TInstellingenAutoActies(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    for (int code : {550})
      NieuwePagina(code);
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenAutoActies(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenAutoActies>(omgeving);
}

}  // namespace brevanto
