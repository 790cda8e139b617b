#pragma once
// "Verkoop uitvoeren": the window over the document run. It shows what the
// run prepared for the kind (template, printer, copies, the invoice date and
// number, the comment and the list of goods) and makes the document by one
// of its five print and mail buttons.

#include <QDialog>
#include <QStyledItemDelegate>

#include <memory>

#include "sales/U_VerkoopUitvoeren.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace brevanto {

// The editor of column 5 of the list of goods: only the keys the list takes
// (the others sound the exclamation), the quantity held within column 4 and
// 0 as it is typed.
class TDeelAantalDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool eventFilter(QObject* object, QEvent* event) override;
};

class TVerkoophandelingUitvoerenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TVerkoophandelingUitvoerenDialoog(TDbConnection& db, QWidget* owner = nullptr);
  ~TVerkoophandelingUitvoerenDialoog() override;

  TVerkoopUitvoeren& Run() { return *run_; }
  // Prepares the window for the run's OrderType and shows what it prepared.
  void GegevensZetten();

  // The controls, for the keyboard and the tests.
  QTabWidget* Tabs() const { return PageControl1; }
  QTableView* Lijst() const { return TeBestellenGoederenStringGrid; }
  QPushButton* AfdrukkenKnop() const { return Button_Afdrukken; }
  QPushButton* VoorbeeldKnop() const { return Button_Afdrukvoorbeeld; }
  QPushButton* AnnulerenKnop() const { return Button_Annuleren; }
  QLineEdit* SjabloonVeld() const { return Edit_Sjabloon; }
  QLineEdit* NummerVeld() const { return Edit_Factuurnummer; }
  QCheckBox* NietGeleverdVak() const { return CheckBox_NietGeleverdeArtikelenfactureren; }

  // The handlers by their names.
  void Printen(QPushButton* knop);
  void SpeedButton_DatumClick();
  void SpeedButton_FactuurNummerClick();
  void CheckBox_NietGeleverdeArtikelenfacturerenClick();
  void Action_Afdruk_OpenenExecute();
  void Action_Afdruk_BewerkenExecute();
  void Timer1Timer();
  void TeBestellenGoederenStringGridMouseUp(const QPoint& plaats);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void NaarVelden();
  void UitVelden();
  int TabIndex(const char* naam) const;

  std::unique_ptr<TVerkoopUitvoeren> run_;
  QTabWidget* PageControl1;
  QWidget* TabSheet_Factuur;
  QWidget* TabSheet_Commentaar;
  QWidget* TabSheet_Deellevering;
  QWidget* TabSheet_Afdruk;
  QLineEdit* Edit_Datum;
  QToolButton* SpeedButton_Datum;
  QLineEdit* Edit_Factuurnummer;
  QToolButton* SpeedButton_FactuurNummer;
  QCheckBox* CheckBox_NietGeleverdeArtikelenfactureren;
  QPlainTextEdit* Memo_Commentaar;
  QTableView* TeBestellenGoederenStringGrid;
  QLineEdit* Edit_Sjabloon;
  QPushButton* Button_Openen;
  QPushButton* Button_Bewerken;
  QComboBox* ComboBox_Printer;
  QLineEdit* Edit_Aantal;
  QPushButton* Button_Afdrukvoorbeeld;
  QPushButton* Button_Afdrukken;
  QPushButton* Button_Mailen;
  QPushButton* Button_MailenAfdrukken;
  QPushButton* Button_MailenCP;
  QPushButton* Button_Annuleren;
  QTimer* Timer1;
  bool getoond_ = false;
};

}  // namespace brevanto
