// The settings window's pages: General, administrative, picture, report, article and label settings.
#include "shell/U_InstellingenPagina.h"

#include <QVBoxLayout>

namespace brevanto {
namespace {

class TInstellingenAlgemeen : public TInstellingenPagina {
 public:
  explicit TInstellingenAlgemeen(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    for (int code : {600, 620, 630, 640, 300, 200})
      NieuwePagina(code);
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenAlgemeen(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenAlgemeen>(omgeving);
}

}  // namespace brevanto
