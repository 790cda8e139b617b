#pragma once
// The catalogue wizard that sets up a shop.

#include <QString>

namespace brevanto {

// The wizard in its restore mode: proposes the name and root of the
// administration a backup is restored as; true with the chosen name (without
// extension) and folder, false when the user cancelled.
// Whether the wizard is open on its page that makes a new administration.
bool CatalogusWizardNieuweAdministratieTonen();

bool CatalogusWizardTerugzetten(const QString& voorstelNaam, const QString& voorstelRoot, QString& naam, QString& root);

}  // namespace brevanto
