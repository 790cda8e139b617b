#pragma once
// "Automatische e-mailcampagnes": the campaigns the shop's server mails
// some time after a customer bought a campaign article, each a name, a
// subject and the Twig template of its mail. Closing the window stores the
// pending edit and publishes every campaign to the shop (the rules in
// U_AutomatischeMailCampagnes).

#include "data/referencelists/D_Referentielijst.h"

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brevanto {

class TAutomatischeMailCampagnesDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TAutomatischeMailCampagnesDialoog(QWidget* owner = nullptr);

  // Replaces the current campaign's template by the base template; the
  // change stays pending until it is stored.
  void Basistemplate();

  QLineEdit* edtNaam = nullptr;
  QLineEdit* edtOnderwerp = nullptr;
  QPlainTextEdit* memTemplate = nullptr;
  QAction* Action_Bewerken_Basistemplate = nullptr;
  QPushButton* btnBasistemplate = nullptr;

 public slots:
  // Publishes once the window really closes (after its edit was stored).
  void done(int r) override;

 private:
  bool gepubliceerd_ = false;
};

extern class TAutomatischeMailCampagnesDialoog* AutomatischeMailCampagnesDialoog;

}  // namespace brevanto
