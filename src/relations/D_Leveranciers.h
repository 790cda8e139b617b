#pragma once
// "Leveranciers": the suppliers the shop buys from, in one list with the
// current supplier's data on tabs. A supplier keeps its address, contact and
// pickup address in its own row. The window works directly on the data
// module's suppliers table, whose rules apply to everything done here: a new
// supplier is stored at once with the next creditor number, and a supplier
// that a purchase handling names is never deleted.

#include "foundation/U_BaseForm.h"

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace brevanto {

class TDataControls;
class TDataSetVolger;
class TFrameBestandenPanel;
class TMBTable;
class TbrcxGrid;
class TcxGridDBTableView;

class TLeveranciersDialoog : public TBaseForm {
  Q_OBJECT

 public:
  explicit TLeveranciersDialoog(QWidget* owner = nullptr);
  ~TLeveranciersDialoog() override;

  void FormShow() override;
  void FormCloseQuery(bool& canClose) override;

  // The commands, also without a click.
  void Action_Bestand_NieuwExecute();
  void Action_Bestand_VerwijderenExecute();
  void Action_Bewerken_OngedaanMakenExecute();
  void Action_Extra_EmailOpstellenExecute();
  void HomepageOpenen();
  // Posts a pending edit; false when it was refused (the reason was shown)
  // and the row is still in edit.
  bool Bewaren();

  TMBTable* Tabel() const { return tabel_; }

  TbrcxGrid* Grid = nullptr;
  TcxGridDBTableView* GridView = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* TabAlgemeen = nullptr;
  QWidget* TabContactmomenten = nullptr;
  QWidget* TabAfhaaladres = nullptr;
  QWidget* TabFinancieel = nullptr;
  QWidget* TabBijzonderheden = nullptr;
  // Where the documents panel sits; it is active only while its tab is.
  QWidget* PanelPlaats = nullptr;
  TFrameBestandenPanel* FrameBestandenPanel_1 = nullptr;

  QLineEdit* edtTrefwoord = nullptr;
  QLineEdit* edtBedrijfsnaam = nullptr;
  QLineEdit* edtEmail = nullptr;
  QLineEdit* edtHomePage = nullptr;
  QToolButton* btnEmail = nullptr;
  QToolButton* btnHomePage = nullptr;
  QCheckBox* chkActief = nullptr;
  QLineEdit* edtCrediteurnr = nullptr;
  QComboBox* cbLand = nullptr;
  QComboBox* cbAfhLand = nullptr;
  QComboBox* cbIntrastatland = nullptr;
  QPlainTextEdit* memBijzonderheden = nullptr;

  QAction* Action_Bestand_Nieuw = nullptr;
  QAction* Action_Bestand_Verwijderen = nullptr;
  QAction* Action_Bewerken_OngedaanMaken = nullptr;
  QAction* Action_Extra_EmailOpstellen = nullptr;
  QPushButton* btnNieuw = nullptr;
  QPushButton* btnVerwijderen = nullptr;
  QPushButton* btnOngedaanMaken = nullptr;
  QPushButton* btnEmailOpstellen = nullptr;
  QPushButton* btnCorrespondentie = nullptr;
  QPushButton* btnSluiten = nullptr;

 private:
  void Bijwerken();
  void TabGewisseld();
  void LandenVullen();

  TMBTable* tabel_ = nullptr;
  TDataControls* velden_ = nullptr;
  std::unique_ptr<TDataSetVolger> volger_;
  bool geopend_ = false;
};

}  // namespace brevanto
