/*
 * Builds scrolling settings pages, stored by code, and moves the bound settings in and out under
 * the shop's suffix.
 */
#include "shell/U_InstellingenPagina.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace brevanto {

void TInstellingenPagina::Laden() {
  BindingenLaden(bindingen_, omgeving_.MultishopSuffix());
}

// Asks for the suffix afresh, so values go back where Laden read them only while the suffix is
// unchanged.
void TInstellingenPagina::Opslaan() {
  BindingenOpslaan(bindingen_, omgeving_.MultishopSuffix());
}

QVBoxLayout* TInstellingenPagina::NieuwePagina(int code) {
  // Long pages scroll; every page starts scrolled to its top.
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("Pagina_%1").arg(code));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  auto* inhoud = new QWidget(scroll);
  auto* kolom = new QVBoxLayout(inhoud);
  kolom->setAlignment(Qt::AlignTop);
  // The layout must already be set on the contents here, or they would not show; the scroll area
  // takes ownership of them.
  scroll->setWidget(inhoud);
  paginas_.insert(code, scroll);
  return kolom;
}

}  // namespace brevanto
