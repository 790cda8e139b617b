// The article window's picture and lightbox commands: the frame of the
// "Afbeeldingen" page does the work, the window's ribbon commands call it.
#include "catalogue/D_Artikelen.h"

#include "catalogue/pictures/Frame_ArtikelAfbeeldingen.h"
#include "catalogue/pictures/U_ArtikelAfbeeldingen.h"

#include <QLayout>
#include <QString>

namespace brevanto {

// Places the frame on its page. If the page does not exist, Afbeeldingen is not set here, which is
// why the commands below test it before use.
void TArtikelenDialoog::AfbeeldingenPlaatsen() {
  QWidget* pagina = PaginaInhoud(QStringLiteral("Afbeeldingen"));
  if (!pagina)
    return;
  // The page is the frame's Qt parent and so owns it.
  Afbeeldingen = new TArtikelAfbeeldingenFrame(pagina);
  pagina->layout()->addWidget(Afbeeldingen);
  // The frame's buttons are the ribbon's commands.
  Afbeeldingen->CommandosOvernemen([this](const QString& naam) { return Actie(naam); });
}

void TArtikelenDialoog::Action_Afbeeldingen_NieuwExecute() {
  if (Afbeeldingen)
    Afbeeldingen->Afbeeldingen_Nieuw();
}

// Translates the word in soort to a size by comparing it with each entry of
// ArtikelAfbeeldingMaten. A word that matches no entry deletes nothing.
void TArtikelenDialoog::Action_Afbeeldingen_VerwijderenExecute(const QString& soort) {
  if (!Afbeeldingen)
    return;
  for (const rArtikelAfbeeldingMaat& m : ArtikelAfbeeldingMaten())
    if (soort == QLatin1String(m.woord))
      Afbeeldingen->Afbeeldingen_Verwijderen(m.maat);
}

void TArtikelenDialoog::Action_Lightbox_NieuwExecute() {
  if (Afbeeldingen)
    Afbeeldingen->Lightbox_Nieuw();
}

void TArtikelenDialoog::Action_Lightbox_OmhoogExecute() {
  if (Afbeeldingen)
    Afbeeldingen->Lightbox_Omhoog();
}

void TArtikelenDialoog::Action_Lightbox_OmlaagExecute() {
  if (Afbeeldingen)
    Afbeeldingen->Lightbox_Omlaag();
}

void TArtikelenDialoog::Action_Lightbox_VerwijderenExecute() {
  if (Afbeeldingen)
    Afbeeldingen->Lightbox_Verwijderen();
}

// Passes the request on to the frame; without a frame the call has no effect.
void TArtikelenDialoog::AfbeeldingenTonen() {
  if (Afbeeldingen)
    Afbeeldingen->AfbeeldingenTonen();
}

}  // namespace brevanto
