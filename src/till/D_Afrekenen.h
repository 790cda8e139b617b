#pragma once
// "Afrekenen": the checkout window of the till. It shows the model of
// U_Afrekenen (one amount per payment form, the received and remaining
// amounts), and runs its steps from the keyboard, the on-screen number pad
// or the buttons. It is filled as soon as it is shown, so keys typed right
// after F9 reach the first amount. There is no default button: Enter in an
// amount moves on to the next row while the amount received is short and
// checks out otherwise. Esc closes without completing (the sale stays open
// and unpaid).

#include "foundation/U_BaseForm.h"
#include "till/U_Afrekenen.h"

#include <QList>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;

namespace brevanto {

class TNummerPad;

class TAfrekenenDialoog : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAfrekenenDialoog(QWidget* owner = nullptr);
  ~TAfrekenenDialoog() override;

  TAfrekenModel& Model() { return model_; }

  // Filling (BetaalwijzenVullen): the rows from the model, the first amount
  // focused and selected whole.
  void BetaalwijzenVullen();
  // The commands.
  void Action_Afrekenen(bool geforceerd = false);
  void Action_ZetBedrag();
  void Action_Afrekenen_Kortingsbon();
  void Action_F(int n);
  void VolgendeRijOfAfrekenen();
  // The amount being typed posted to its row (the post timer, Enter, a row
  // change); false when its text is no amount.
  bool BedragPosten(bool melden);

  // The amount edit of a row (nullptr past the end).
  QLineEdit* Bedragveld(int rij) const;

  QLabel* Label_Klant = nullptr;
  QLabel* Label_Totaal = nullptr;
  QLabel* Label_Afgerond = nullptr;
  QLabel* Panel_Ontvangen = nullptr;
  QLabel* Panel_Resterend = nullptr;
  QLabel* Label_Resterend = nullptr;
  QLabel* Label_Melding = nullptr;
  QPushButton* Button_Kortingsbon = nullptr;
  QButtonGroup* RadioGroup_KassabonOfFactuur = nullptr;
  QRadioButton* Radio_MetKassabon = nullptr;
  QRadioButton* Radio_ZonderKassabon = nullptr;
  QRadioButton* Radio_Factuur = nullptr;
  QCheckBox* CheckBox_ViaEmail = nullptr;
  QToolButton* Button_Afrekenen = nullptr;
  QAction* Action_ForceTransaction = nullptr;
  TNummerPad* NummerPad = nullptr;
  QTimer* Timer_Posten = nullptr;
  bool ClosingForm = false;

  void FormShow() override;
  void done(int result) override;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RijenBouwen();
  void Tonen();
  void RijKiezen(int rij);
  void TekstGewijzigd(int rij);
  int rijVan(QObject* object) const;
  TAfrekenModel model_;
  QWidget* rijenVlak_ = nullptr;
  QList<QLabel*> rijLabels_;
  QList<QLineEdit*> velden_;
  QList<QToolButton*> bedragKnoppen_;
  int bewerkt_ = -1;  // the row whose text was typed and not yet posted
  bool vullen_ = false;
};

extern class TAfrekenenDialoog* AfrekenenDialoog;

// The till's checkout command (F9) on a till page: pending edits of the
// sale line and the sale posted, the checkout shown, the barcode field
// focused after. Anywhere else, and while it runs, it does nothing.
void KassaAfrekenen();

}  // namespace brevanto
