#pragma once
// "Menu": the menus and their parts, a dish served as a course. Closing
// leaves the current menu's number for the window that opened it (-1 when
// there is none) and reads the menus per day again, so that changed menu
// names show in the bulk-meals list.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace brevanto {

class TDataControls;
class TLookupCombo;
class TbrcxGrid;
class TcxGridDBTableView;

extern int kel_MenuGekozen;

class Tkel_Menu_Dialoog : public QDialog {
  Q_OBJECT

 public:
  explicit Tkel_Menu_Dialoog(QWidget* owner = nullptr);

  TbrcxGrid* Grid_Menus = nullptr;
  TcxGridDBTableView* View_Menus = nullptr;
  TbrcxGrid* Grid_Onderdelen = nullptr;
  TcxGridDBTableView* View_Onderdelen = nullptr;
  QLineEdit* Edit_Naam = nullptr;
  QLineEdit* Edit_Menuartikel = nullptr;
  TLookupCombo* Combo_Gangtype = nullptr;
  QPushButton* btnNieuwMenu = nullptr;
  QPushButton* btnVerwijderMenu = nullptr;
  QPushButton* btnNieuwOnderdeel = nullptr;
  QPushButton* btnVerwijderOnderdeel = nullptr;
  QPushButton* btnSluiten = nullptr;

  void NieuwMenu();
  void NieuwOnderdeel();
  bool Bewaren();

 public slots:
  void reject() override;

 private:
  TDataControls* menuVelden_ = nullptr;
  TDataControls* onderdeelVelden_ = nullptr;
};

extern class Tkel_Menu_Dialoog* kel_Menu_Dialoog;

}  // namespace brevanto
