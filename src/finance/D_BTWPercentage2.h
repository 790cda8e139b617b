#pragma once
// "BTW-tarieven": the administration's VAT tariffs (description, rate, the
// one base tariff, the sales accounting code) and, when VAT per EU country
// is used (setting 176), each tariff's deviating rate, ledger number and
// accounting code per other EU country. A reference-list window over the
// data module's tariffs with three tabs under the list for the current one.
//
// Showing the per-country tab, and another tariff becoming current while it
// shows, brings the tariff's country rows up to date (U_BTWPerLand): rows
// are only added and removed there, never by hand.

#include "data/referencelists/D_Referentielijst.h"

#include "foundation/U_Currency.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace brevanto {

class TDataSet;
class TDataSetVolger;

// A typed VAT percentage: "21", "21,5" or "21.5" whatever the user's decimal
// separator (a percentage has no thousands), from 0 to 100 with at most four
// decimals; nothing for any other text.
std::optional<Currency> BTWPercentageLezen(const QString& tekst);

class TBTWPercentageDialoog2 : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TBTWPercentageDialoog2(QWidget* owner = nullptr);
  ~TBTWPercentageDialoog2() override;

  // "Basistarief" ticked (the current tariff becomes the one base tariff) or
  // unticked (only this tariff changes), as a click does.
  void BasistariefZetten(bool aan);
  // The empty-button of the current country's rate: emptied and stored.
  void LandTariefLeegmaken();
  // Brings the current tariff's country rows up to date and shows them.
  void LandenBijwerken();

  QTabWidget* PageControl = nullptr;
  QWidget* tsBasis = nullptr;
  QWidget* tsPerLand = nullptr;
  QWidget* tsBoekhouding = nullptr;
  QLineEdit* edtOmschrijving = nullptr;
  QLineEdit* edtHoogte = nullptr;
  QCheckBox* chkBasistarief = nullptr;
  QLineEdit* edtBoekhoudcodeVerkoop = nullptr;
  TbrcxGrid* Grid_PerLand = nullptr;
  TcxGridDBTableView* View_PerLand = nullptr;
  QPushButton* btnTariefLeegmaken = nullptr;

 protected:
  QWidget* EersteEditor() const override;
  bool AndereBewaren() override;
  void Bijwerken() override;

 private:
  void TabGetoond();
  TMBTable* landen_ = nullptr;
  std::unique_ptr<TDataSetVolger> landenStaat_;
  // The tariff whose rows were last brought up to date while the tab showed.
  QString bijgewerkt_;
  bool bijwerkenGepland_ = false;
  bool bezig_ = false;
  std::function<void(TDataSet&)> vorigeBeforePost_;
  std::function<void(TDataSet&)> vorigeLandenBeforePost_;
  // The country rows' order before the window set its own.
  QString vorigeLandenIndexName_;
  QString vorigeLandenIndexFieldNames_;
  bool landenVolgordeGezet_ = false;
};

}  // namespace brevanto
