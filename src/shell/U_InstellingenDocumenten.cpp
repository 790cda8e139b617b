// The settings window's pages: Document templates per document kind.
#include "shell/U_InstellingenPagina.h"

#include <QVBoxLayout>

namespace brevanto {
namespace {

class TInstellingenDocumenten : public TInstellingenPagina {
 public:
  explicit TInstellingenDocumenten(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    for (int code : {521, 522, 523, 524, 525, 526, 527, 528, 529, 421, 423, 422})
      NieuwePagina(code);
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenDocumenten(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenDocumenten>(omgeving);
}

}  // namespace brevanto
