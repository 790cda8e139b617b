#pragma once
// "Vrije velden voor klanten": the fields an administration gives its
// customers, in the order the customers window shows them. Each customer's
// values carry a copy of their field's place, so that they sort in that
// order: a changed order is carried over to every value when the window
// closes.

#include "data/referencelists/D_Referentielijst.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace brevanto {

class TDbConnection;

// Gives every customer's value of each field the field's place, one bound
// update per field, all in one transaction; the number of fields.
int VrijeVeldenVolgordeOvernemen(TDbConnection& db);

class TKlantenVrijeveldenDefinitieDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TKlantenVrijeveldenDefinitieDialoog(QWidget* owner = nullptr);

  void Omhoog();
  void Omlaag();

  QLineEdit* edtOmschrijving = nullptr;
  QCheckBox* chkPrintextradoc = nullptr;
  QCheckBox* chkShowonline = nullptr;
  QAction* actOmhoog = nullptr;
  QAction* actOmlaag = nullptr;
  QPushButton* btnOmhoog = nullptr;
  QPushButton* btnOmlaag = nullptr;
  // Set once a field moved: closing carries the order over to the values.
  bool VolgordeGewijzigd = false;

 public slots:
  void reject() override;

 protected:
  // "&Nieuw" stores the new field at once: the data module gives it its
  // place.
  bool NieuweRij() override;
  bool OngemoeideRij() const override { return false; }
  void Bijwerken() override;

 private:
  void Verplaatsen(int richting);
};

extern class TKlantenVrijeveldenDefinitieDialoog* KlantenVrijeveldenDefinitieDialoog;

}  // namespace brevanto
