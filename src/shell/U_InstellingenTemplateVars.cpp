// The settings window's the template-variables page: the CSS variables the shop's template declares,
// with the shop's own values.
#include <QVBoxLayout>

#include "shell/U_InstellingenPagina.h"

namespace brevanto {

namespace {

class TInstellingenTemplateVars : public TInstellingenPagina {
 public:
  explicit TInstellingenTemplateVars(TInstellingenOmgeving& omgeving) : TInstellingenPagina(omgeving) {
    QVBoxLayout* pagina = NieuwePagina(904);
    (void)pagina;
  }
};

}  // namespace

std::unique_ptr<TInstellingenPagina> MaakInstellingenTemplateVars(TInstellingenOmgeving& omgeving) {
  return std::make_unique<TInstellingenTemplateVars>(omgeving);
}

}  // namespace brevanto
