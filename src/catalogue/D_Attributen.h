#pragma once
// The window "Attributen": the attributes in their order with, for the
// current one, its description, whether the shop offers it as a filter and
// its descriptions per extra shop language; below, the group
// "Attribuutopties" with the attribute's options, kept the same way. New
// rows are stored at once with the data module's defaults (next order
// number, the flags on); moves swap a row with its neighbour in the order.

#include "data/referencelists/D_Referentielijst.h"
#include "platform/db/U_DbValue.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace brevanto {

class TDataControls;
class TDataSetVolger;
class TNavBar;
class TTaalBalk;

class TAttributenDialoog : public TReferentielijstDialoog {
  Q_OBJECT

 public:
  explicit TAttributenDialoog(QWidget* owner = nullptr);
  ~TAttributenDialoog() override;

  void AttribuutVerplaatsen(int richting);
  void OptieNieuw();
  void OptieVerwijderen();
  void OptieVerplaatsen(int richting);

  QAction* Action_Attributen_Omhoog = nullptr;
  QAction* Action_Attributen_Omlaag = nullptr;
  QPushButton* btnAttributenOmhoog = nullptr;
  QPushButton* btnAttributenOmlaag = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabSheet_Algemeen = nullptr;
  QWidget* TabSheet_Talen = nullptr;
  QLineEdit* Edit_Omschrijving = nullptr;
  QCheckBox* CheckBox_Filter = nullptr;
  QCheckBox* CheckBox_Geavzoeken = nullptr;
  QCheckBox* CheckBox_Vergelijken = nullptr;
  TNavBar* NavBar_Talen = nullptr;
  QWidget* Panel_Taal = nullptr;
  QLabel* Label_Taal = nullptr;
  QLineEdit* Edit_TaalOmschrijving = nullptr;
  TTaalBalk* TaalBalk = nullptr;

  QGroupBox* GroupBox_Attribuutopties = nullptr;
  TbrcxGrid* Grid_Opties = nullptr;
  TcxGridDBTableView* View_Opties = nullptr;
  QAction* Action_Attribuutopties_Nieuw = nullptr;
  QAction* Action_Attribuutopties_Verwijderen = nullptr;
  QAction* Action_Attribuutopties_Omhoog = nullptr;
  QAction* Action_Attribuutopties_Omlaag = nullptr;
  QTabWidget* PageControl_Optie = nullptr;
  QWidget* TabSheet_OptieAlgemeen = nullptr;
  QWidget* TabSheet_OptieTalen = nullptr;
  QLineEdit* Edit_OptieOmschrijving = nullptr;
  TNavBar* NavBar_OptieTalen = nullptr;
  QWidget* Panel_OptieTaal = nullptr;
  QLabel* Label_OptieTaal = nullptr;
  QLineEdit* Edit_OptieTaalOmschrijving = nullptr;
  TTaalBalk* OptieTaalBalk = nullptr;

 protected:
  bool NieuweRij() override;
  bool HeeftOngedaanMaken() const override { return false; }
  QWidget* EersteEditor() const override;
  void Bijwerken() override;
  void done(int r) override;

 private:
  void OptiesBijwerken();
  TDataControls* optieVelden_ = nullptr;
  std::unique_ptr<TDataSetVolger> optieVolger_;
  QString vorigeOptieVolgorde_;
};

extern class TAttributenDialoog* AttributenDialoog;

// Whether a row has a neighbour before (richting -1) or after (+1) it in
// (volgorde, nummer) order, within the rows where the given field has the
// given value (no field: the whole table).
bool HeeftBuur(const QString& tabel, const QString& moederVeld, const TDbValue& moeder, int volgorde, int nummer,
               int richting);

}  // namespace brevanto
