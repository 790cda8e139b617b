#pragma once
// One small list of the current article as the article window shows it on a
// page: a read-only grid over the list's detail table (or one whose cells
// are edited in place) with the list's commands as buttons under it.
//
//   auto* p = new TArtikelZijlijstPaneel("Extra heffingen", dm->ArtEcotaxes_Table, pagina);
//   p->Knop(venster->Actie("Action_Extraheffingen_Nieuw"));

#include <QGroupBox>
#include <QStringList>

class QAction;
class QHBoxLayout;
class QPushButton;

namespace brevanto {

class TDataSet;
class TbrcxGrid;
class TcxGridDBTableView;

class TArtikelZijlijstPaneel : public QGroupBox {
  Q_OBJECT

 public:
  // naam: the object name's last part (the grid is "Grid_" + naam).
  TArtikelZijlijstPaneel(const QString& titel, const QString& naam, TDataSet* lijst, QWidget* parent = nullptr);
  ~TArtikelZijlijstPaneel() override;

  // A button for the command, in the order added; its caption and
  // enabling follow the action.
  // The second row holds the copy and paste commands.
  QPushButton* Knop(QAction* actie, bool tweedeRij = false);
  // Cells edited in place (the shop prices, the free-field values).
  void InPlaatsBewerken(bool aan);
  // The columns shown, in this order (the keys and stamps stay out); applied
  // whenever the list has its fields.
  void Kolommen(const QStringList& velden);
  void KolommenToepassen();

  TbrcxGrid* Grid = nullptr;
  TcxGridDBTableView* View = nullptr;

 private:
  QHBoxLayout* knoppen_ = nullptr;
  QHBoxLayout* knoppen2_ = nullptr;
  QStringList kolommen_;
};

}  // namespace brevanto
