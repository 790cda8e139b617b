#pragma once
// "Extra heffingen": one extra levy of the data module's current article,
// its kind and amount per unit. The article window stores or cancels the
// row by the result.

#include "catalogue/D_SpecialePrijzenWijzigen.h"

namespace brevanto {

class TExtraheffingenWijzigenDialoog : public TRijEditorDialoog {
  Q_OBJECT

 public:
  explicit TExtraheffingenWijzigenDialoog(QWidget* owner = nullptr);
  ~TExtraheffingenWijzigenDialoog() override;

  TLookupCombo* cbEcotaxes = nullptr;
  QLineEdit* edtHeffing = nullptr;
};

extern class TExtraheffingenWijzigenDialoog* ExtraheffingenWijzigenDialoog;

}  // namespace brevanto
