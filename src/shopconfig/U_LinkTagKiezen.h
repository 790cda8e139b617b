#pragma once
// The webshop's pickers of a link target: an article, an article group or a
// content page, chosen in their own windows. False when nothing was chosen.

#include <QString>

namespace brevanto {

bool ArtikelLinkTagKiezen(QString& nummer, QString& omschrijving);
bool GroepLinkTagKiezen(QString& groepId, QString& naam);
bool ContentLinkTagKiezen(QString& nummer, QString& naam);

}  // namespace brevanto
