#pragma once
// The window "Vrije velden voor artikelen": the list of the articles' free
// fields by number, with the name of the current one and whether the
// revenue split offers it. A new field is stored at once with the next
// number; only the last field can go, and only while no article has filled
// it in (the data module's rules).

#include "data/referencelists/D_Referentielijst.h"

class QCheckBox;
class QLineEdit;

namespace brevanto {

class TArtFreeFieldsDefinitionDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TArtFreeFieldsDefinitionDialoog(QWidget* owner = nullptr);

  QLineEdit* Edit_Omschrijving = nullptr;
  QCheckBox* CheckBox_Omzetuitsplitsing = nullptr;

 protected:
  bool OngemoeideRij() const override { return false; }
  bool SluitenNaMislukteBewaring() const override { return true; }
  // "&Verwijderen" only on the last field.
  void Bijwerken() override;

 private:
  // "&Nieuw" stores the new row at once: it gets its number now.
  void NieuwBewaren();
};

// The window while it is shown (the form runner makes and frees it).
extern class TArtFreeFieldsDefinitionDialoog* ArtFreeFieldsDefinitionDialoog;

}  // namespace brevanto
