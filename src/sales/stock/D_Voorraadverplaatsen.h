#pragma once
// "Voorraad verplaatsen": moves one stock row of the current article (the
// data module's current stock row; tag 0), or every stock row of one
// location (tag 1), to another location. The stock module books each move
// in at the target and out at the source together.

#include "foundation/U_Currency.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace brevanto {

// The modes the caller passes as the window's tag.
inline constexpr int kVerplaatsRij = 0;
inline constexpr int kVerplaatsLocatie = 1;

// What a whole-location move did.
struct rLocatieVerplaatst {
  int rijen = 0;  // rows moved
  bool gestopt = false;
};

// Moves every stock row at location van to naar, each row's move committed
// on its own (a stop leaves the rows moved so far at the target). The rows
// are read a page at a time by key; verder is asked after each row with the
// percentage done, false stops. Nothing when van and naar are the same.
rLocatieVerplaatst VoorraadVanLocatieVerplaatsen(int van, int naar, const std::function<bool(int)>& verder);

class TVoorraadverplaatsenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TVoorraadverplaatsenDialoog(QWidget* owner = nullptr);

  QLabel* Label_Artikel = nullptr;
  QLabel* Label_Aantal = nullptr;
  QDoubleSpinBox* SpinEdit_Aantal = nullptr;
  QComboBox* LookupComboBox_VanLocatie = nullptr;
  QComboBox* LookupComboBox_NaarLocatie = nullptr;
  QPushButton* Button_Accepeteren = nullptr;  // "A&ccepteren"
  QPushButton* Button_Annuleren = nullptr;    // "A&nnuleren", the default

  void Button_AccepeterenClick();
  // The location number a list shows (-1: none).
  static int GekozenLocatie(const QComboBox* lijst);
  // The quantity the spin field holds, as the stock books it.
  Currency Aantal() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void LocatiesVullen(QComboBox* lijst);
  static void LocatieKiezen(QComboBox* lijst, int locatie);
  bool getoond_ = false;
};

}  // namespace brevanto
