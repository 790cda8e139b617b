#pragma once
// "Grootboeknummers": the administration's ledger accounts, which the VAT
// tariffs' country rows, the accounting export's settings and the export
// itself refer to by number. A reference-list window over the data module's
// table: the list by number, the number and its description beside it.

#include "data/referencelists/D_Referentielijst.h"

class QLineEdit;

namespace brevanto {

class TGrootboeknummersDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TGrootboeknummersDialoog(QWidget* owner = nullptr);

  QLineEdit* edtNummer = nullptr;
  QLineEdit* edtOmschrijving = nullptr;

 protected:
  // A new row starts in its description when that can take the focus.
  QWidget* EersteEditor() const override;
  // A blank number or description is no value: the table's required-field
  // check refuses the row and it stays in edit.
  bool VoorBewaren() override;
};

}  // namespace brevanto
