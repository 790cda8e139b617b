#pragma once
// Archiving, restoring and deleting articles for the article window and the
// delete-by-file window, each over a list of article numbers (the window's
// selection, current article first). An archived article stays in the
// table in group -2, out of the shop and without its shortcuts; deleting
// goes through the reference-checking delete, which archives an article
// that was sold or bought and removes any other with everything that hangs
// on it.

#include "data/maintenance/U_ArtikelenVerwijderen.h"
#include "platform/db/U_DbValue.h"

#include <QList>
#include <QString>

namespace brevanto {

// Asks (30737 with 30738, titled titel) and archives the articles; an
// article that cannot be archived is skipped. The numbers archived; none
// when the user said no.
QList<int> ArtikelenArchiveren(const QList<int>& artikelen, const QString& titel);

// Archives the articles without asking: the caller has asked. An article
// not found or already archived is skipped; the numbers archived.
QList<int> ArtikelenZonderVraagArchiveren(const QList<int>& artikelen);

// Takes the article out of the archive into the group, category and
// subcategory of a node of the group tree (null for the levels below the
// node): the group's VAT rate where the article has none. It stays out of
// the shop until the user includes it again. False when it was not found
// or its post was refused (and reported).
bool ArtikelUitArchiefHalen(int artikel, const TDbValue& groep, const TDbValue& categorie,
                            const TDbValue& subcategorie);

// The article window's delete: the checked deletion asks once for all, its
// "&Nee" stops the series; sold or bought articles end in the archive. The
// window's article table is read again afterwards.
rArtikelenVerwijderd ArtikelenVerwijderen(const QList<int>& artikelen);

}  // namespace brevanto
