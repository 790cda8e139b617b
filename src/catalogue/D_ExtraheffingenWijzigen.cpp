/*
 * Sets up the shared row editor for an article's levy, with the levy kinds from Ecotaxes as the
 * choice and the Heffing field as the amount, and ends with a dialog result that tells the caller
 * whether to keep the row.
 */
#include "catalogue/D_ExtraheffingenWijzigen.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_MessageDialog.h"

#include <QPushButton>

namespace brevanto {

class TExtraheffingenWijzigenDialoog* ExtraheffingenWijzigenDialoog = nullptr;

// Without a data module both table pointers are null; the base constructor gets them that way, so
// the dialog can be built before the database is there.
TExtraheffingenWijzigenDialoog::TExtraheffingenWijzigenDialoog(QWidget* owner)
    : TRijEditorDialoog(owner, {.naam = QStringLiteral("ExtraheffingenWijzigenDialoog"),
                                .titel = QStringLiteral("Extra heffingen"),
                                .keuzeNaam = QStringLiteral("cbEcotaxes"),
                                .keuzeLabel = QStringLiteral("Heffing type:"),
                                .keuzeSql = QStringLiteral("SELECT Nummer, Naam FROM Ecotaxes ORDER BY Naam"),
                                .keuzeVeld = QStringLiteral("Ecotaxesnummer"),
                                .bedragNaam = QStringLiteral("edtHeffing"),
                                .bedragLabel = QStringLiteral("Heffing hoogte:"),
                                .bedragVeld = QStringLiteral("Heffing"),
                                .keuzeTabel = DataMod_Ord ? DataMod_Ord->Ecotaxes_Table : nullptr,
                                .tabel = DataMod_Ord ? DataMod_Ord->ArtEcotaxes_Table : nullptr}) {
  // Second names for the base dialog's own two editors; no new widgets are made here.
  cbEcotaxes = keuze_;
  edtHeffing = bedrag_;
  // The article window stores or cancels the row by the result.
  connect(btnAccepteren, &QPushButton::clicked, this, [this] { done(kMrOk); });
  connect(btnAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

TExtraheffingenWijzigenDialoog::~TExtraheffingenWijzigenDialoog() {
  // Only the registered instance clears the global; deleting another one leaves the pointer as it
  // was.
  if (ExtraheffingenWijzigenDialoog == this)
    ExtraheffingenWijzigenDialoog = nullptr;
}

}  // namespace brevanto
