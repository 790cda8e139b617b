#pragma once
// The delivery terms and the payment terms that sales and purchase
// handlings refer to, each a reference-list window over the data module's
// table. One payment term may be the standard term (a setting holding its
// number), which a new sale starts with.

#include "data/referencelists/D_Referentielijst.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace brevanto {

// "Leveringsvoorwaarden": a short name and the text of each term. The table
// is opened only when it was closed, and then closed again with the window,
// so that a sales window that holds it open keeps it.
class TLeveringsvoorwaardenDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TLeveringsvoorwaardenDialoog(QWidget* owner = nullptr);

  QLineEdit* edtOmschrijving = nullptr;
  QPlainTextEdit* memBeschrijving = nullptr;
};

// "Betaaltermijnen": description, days and accounting code of each term,
// and "Standaardtermijn", ticked on the standard term. Ticking it on another
// term (a new one is stored first) makes that the standard term; clearing it
// changes nothing, so that there is always at most one. A term of fewer
// than 0 days is refused: an invoice would fall due before its date.
class TBetalingstermijnenDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TBetalingstermijnenDialoog(QWidget* owner = nullptr);

  // What a click on "Standaardtermijn" does (the box already toggled).
  void StandaardtermijnGeklikt();

  QLineEdit* edtOmschrijving = nullptr;
  QLineEdit* edtTermijn = nullptr;
  QLineEdit* edtBoekhoudcode = nullptr;
  QCheckBox* chkStandaard = nullptr;

 protected:
  void Bijwerken() override;
  bool VoorBewaren() override;

 private:
  // The row the box was last set for, so that a field's change does not
  // set it again (only moving to another row does).
  qint64 getoondeRij_ = -2;
  int getoondeStaat_ = -1;
};

// The windows while they exist (the form runner's globals).
extern class TLeveringsvoorwaardenDialoog* LeveringsvoorwaardenDialoog;
extern class TBetalingstermijnenDialoog* BetalingstermijnenDialoog;

}  // namespace brevanto
