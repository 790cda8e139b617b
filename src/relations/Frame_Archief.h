#pragma once
// The archive of one handling's produced documents: a tree of document
// kinds, the files of the chosen kind's folder, and preview, print and mail
// of the chosen file. The sales handlings window places it for the current
// sale of the current customer, the purchase handlings window for the
// current purchase of the current supplier; one frame shows either the sales
// or the purchase tree. It holds no data of its own: the folders are the
// archive layout of U_Archief.
//
//   auto* archief = new TArchiefFrame(pagina);
//   archief->CreateVerkoop();                      // once
//   archief->SetVerkoop(klantnr, verkoopnummer);   // on every change

#include "foundation/U_Constanten.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace brevanto {

enum tPurchaseOrSales : std::uint8_t { posPurchase = 0, posSales = 1 };

// The sales kind a node's state index stands for (any unknown index: the
// quotation), and the purchase kind.
TVerkoopdocumentType ArchiefVerkoopSoort(int stateIndex);
TInkoopdocumentType ArchiefInkoopSoort(int stateIndex);
// The customer's address an archived sales document is mailed to: the
// invoice address for invoices, their copies and reminders and till
// receipts, the standard address for the rest.
TCustomerMailType ArchiefMailSoort(TVerkoopdocumentType soort);

class TArchiefFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TArchiefFrame(QWidget* parent = nullptr);

  int KlantLeveranciernr = 0;
  int InVerkoophandelingnr = 0;
  TVerkoopdocumentType VerkoopdocumentType = otPrijsofferte;
  TInkoopdocumentType InkoopdocumentType = itPrijsofferte;
  tPurchaseOrSales fPurchaseOrSales = posSales;

  // The trees, built once.
  void CreateVerkoop();
  void CreateInkoop();
  // The handling shown; the chosen kind is kept.
  void SetVerkoop(int Klantnr, int Verkoophandelingnr);
  void SetInkoop(int Leveranciernr, int Inkoophandelingnr);

  void TR_VerkoopChange();
  void TR_InkoopChange();
  void Button_AfdrukvoorbeeldClick();
  void Button_AfdrukkenClick();
  void Button_MailenClick();
  void ListViewDblClick();

  // The folder the list shows (empty while the panel text shows), and the
  // full path of the chosen file (empty when none is chosen).
  QString HuidigeMap() const { return map_; }
  QString GeselecteerdBestand() const;

  QTreeWidget* TR_Inkoop = nullptr;
  QTreeWidget* TR_Verkoop = nullptr;
  QTreeView* ListView = nullptr;
  QFileSystemModel* ListModel = nullptr;
  QWidget* Panel3 = nullptr;
  QLabel* Label_Geen = nullptr;
  QPushButton* Button_Afdrukvoorbeeld = nullptr;
  QPushButton* Button_Afdrukken = nullptr;
  QPushButton* Button_Mailen = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void KnoopToevoegen(QTreeWidget* boom, const QString& caption, int stateIndex);
  void MapTonen(const QString& map);

  QString map_;
};

}  // namespace brevanto
