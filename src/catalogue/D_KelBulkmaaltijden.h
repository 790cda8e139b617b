#pragma once
// "Bulkmaaltijden": the menus served per day and menu type, grouped by day
// with every day open, the editors of the current row, the import of a whole
// menu plan, and the commands of the foodservice lists.

#include <QDialog>
#include <QHash>

class QAction;
class QDateEdit;
class QLineEdit;
class QToolBar;

namespace brevanto {

class TDataControls;
class TLookupCombo;
class TMBTable;
class TbrcxGrid;
class TcxGridDBTableView;

class Tkel_bulkmaaltijden_Dialoog : public QDialog {
  Q_OBJECT

 public:
  explicit Tkel_bulkmaaltijden_Dialoog(QWidget* owner = nullptr);
  ~Tkel_bulkmaaltijden_Dialoog() override;

  QToolBar* ToolBar = nullptr;
  QAction* Action_Nieuw = nullptr;
  QAction* Action_Verwijderen = nullptr;
  QAction* Action_Verversen = nullptr;
  QAction* Action_Importeren = nullptr;
  QAction* Action_Onderdeellabels = nullptr;
  QAction* Action_Alternatievelabels = nullptr;
  QAction* Action_Gangtypes = nullptr;
  QAction* Action_Ingredientenbieb = nullptr;
  QAction* Action_Menuartikelen = nullptr;
  QAction* Action_Menu = nullptr;
  TbrcxGrid* Grid_Menusperdag = nullptr;
  TcxGridDBTableView* View_Menusperdag = nullptr;
  QDateEdit* DateEdit_Dag = nullptr;
  QLineEdit* Edit_Menutype = nullptr;
  TLookupCombo* Combo_Menu = nullptr;

  void Nieuw();
  void Verwijderen();
  void Verversen();
  void Action_ImporterenExecute();
  // Posts every pending edit of the foodservice tables in the order that
  // keeps details after their masters; false (the dialog stays) on a
  // failure.
  bool AllesBewaren();

 public slots:
  void reject() override;

 private:
  void MenusLezen();
  void GroepenOpenen();
  TMBTable* Tabel() const;
  TDataControls* velden_ = nullptr;
  QHash<qint64, QString> menuNamen_;
};

extern class Tkel_bulkmaaltijden_Dialoog* kel_bulkmaaltijden_Dialoog;

}  // namespace brevanto
