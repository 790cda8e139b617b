#pragma once
// The till's reference lists: the head cashiers who consent to price and
// quantity changes, the tills with their card-payment login, the payment
// forms of the checkout and the standard denominations the day report
// counts. Each is a reference-list window over the data module's table.

#include "data/referencelists/D_Referentielijst.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace brevanto {

class TDbValue;
class TField;

// "Hoofdcaissières". The list shows who each head cashier is, sorted by the
// description; the code is a secret, shown masked and kept in its protected
// form only. "&Nieuw" asks the code first; a code already given (also to a
// deleted head cashier, or in other capitals) is refused by the table's key
// when the row is posted, and the window stays on the row.
class TKassaHoofdcassieresDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TKassaHoofdcassieresDialoog(QWidget* owner = nullptr);
  ~TKassaHoofdcassieresDialoog() override;

  QLineEdit* edtCode = nullptr;
  QLineEdit* edtOmschrijving = nullptr;

 protected:
  bool NieuweRij() override;
  QWidget* EersteEditor() const override;
  bool OngemoeideRij() const override;
  void Bijwerken() override;

 private:
  std::function<QString(const TField&, const TDbValue&)> vorigeCodeTekst_;
};

// "Kassa's": the tills; the card-payment login and SID only while the card
// payment link (setting 270) is the web ECR service.
class TKassasDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TKassasDialoog(QWidget* owner = nullptr);

  QLineEdit* edtOmschrijving = nullptr;
  QGroupBox* grpPin = nullptr;
  QLineEdit* edtPinLogin = nullptr;
  QLineEdit* edtPinSid = nullptr;
};

// "Kassabetalingsvormen": the payment forms in their checkout order; the
// card-payment box only while a card payment link is set.
class TKassabetalingenDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TKassabetalingenDialoog(QWidget* owner = nullptr);

  QLineEdit* edtOmschrijving = nullptr;
  QLineEdit* edtVolgorde = nullptr;
  QCheckBox* chkPin = nullptr;

 protected:
  QWidget* EersteEditor() const override;
};

// "Standaard coupures": coins and banknotes. A new one is stored at once
// (after the others until moved) and moved with "Omhoog" and "Omlaag"; the
// window keeps its place per user, and stays open when storing fails.
class TStandaardcoupuresDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TStandaardcoupuresDialoog(QWidget* owner = nullptr);
  ~TStandaardcoupuresDialoog() override;

  void Omhoog();
  void Omlaag();

  QLineEdit* edtBedrag = nullptr;
  QCheckBox* chkMunt = nullptr;
  QPushButton* btnOmhoog = nullptr;
  QPushButton* btnOmlaag = nullptr;

 protected:
  bool NieuweRij() override;
  QWidget* EersteEditor() const override;
  bool OngemoeideRij() const override { return false; }
  void Bijwerken() override;

 private:
  void Verplaatsen(int richting);
  std::function<QString(const TField&, const TDbValue&)> vorigeBedragTekst_;
};

}  // namespace brevanto
