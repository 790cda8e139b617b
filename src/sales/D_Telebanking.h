#pragma once
// "Telebanking": a bank statement read, linked to the open invoices by hand
// or automatically and booked as payments, on three pages shown one at a
// time; and "Telebanking CSV-instellingen", the column layout of the CSV
// format. The rules live in U_Telebanking; these windows show its lists.

#include "sales/U_Telebanking.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class QTextEdit;
class QToolButton;

namespace brevanto {

// A read-only grid's rows from one of the window's lists.
class TTelebankingLijstModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using TWaarde = std::function<QVariant(int rij, int kolom)>;
  TTelebankingLijstModel(QStringList koppen, std::function<int()> aantal, TWaarde waarde, QObject* parent);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void Verversen();

 private:
  QStringList koppen_;
  std::function<int()> aantal_;
  TWaarde waarde_;
};

class TTelebankingDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TTelebankingDialoog(QWidget* owner = nullptr);
  // Esc and the cancel buttons end with the modal result Cancel.
  void reject() override;

  QStackedWidget* PageControl = nullptr;
  QWidget* TabSheet_Bestandsformaat = nullptr;
  QWidget* TabSheet_Koppeling = nullptr;
  QWidget* TabSheet_Acceptatie = nullptr;
  QRadioButton* RadioButton_MT940 = nullptr;
  QRadioButton* RadioButton_CSV = nullptr;
  QLineEdit* Edit_BestandMT940 = nullptr;
  QLineEdit* Edit_BestandCSV = nullptr;
  QToolButton* Button_OpenMT940 = nullptr;
  QToolButton* Button_OpenCSV = nullptr;
  QRadioButton* RadioButton_Debit = nullptr;
  QRadioButton* RadioButton_Credit = nullptr;
  QPushButton* cxButton3 = nullptr;  // "&Instellingen"
  QPushButton* cxButton5 = nullptr;  // "&Volgende >>"
  QTableView* Grid_Transacties = nullptr;
  QTableView* Grid_Facturen = nullptr;
  QTableView* Grid_Koppelingen = nullptr;
  QPushButton* Button_Koppelen = nullptr;
  QPushButton* cxButton9 = nullptr;  // "&Automatisch"
  QCheckBox* CheckBox_ExacteMatch = nullptr;
  QToolButton* Button_KoppelingVerwijderen = nullptr;
  QPushButton* cxButton4 = nullptr;   // "<< &Vorige"
  QPushButton* cxButton6 = nullptr;   // "&Volgende >>"
  QPushButton* cxButton12 = nullptr;  // "Ver&werken"
  QProgressBar* ProgressBar = nullptr;
  QTextEdit* Memo_Overzicht = nullptr;
  QToolButton* Button_Afdrukken = nullptr;
  QPushButton* cxButton11 = nullptr;  // "<< &Vorige"

  void Action_Open_MT940Execute();
  void Action_Open_CSVExecute();
  void cxButton3Click();
  void AfschriftInlezen();
  void Button_KoppelenClick();
  void cxButton9Click();
  void Action_Koppeling_VerwijderenExecute();
  void cxButton6Click();
  void BetalingenVerwerken();
  void Action_AfdrukkenExecute();
  // The report on that printer, under the window's caption.
  void RapportAfdrukken(QPrinter& printer);
  void PaginaTonen(QWidget* pagina);

  TTelebankingWerk& Werk() { return werk_; }

 private:
  void LijstenVerversen();
  int HuidigeRij(QTableView* grid) const;

  TTelebankingWerk werk_;
  TTelebankingLijstModel* transacties_ = nullptr;
  TTelebankingLijstModel* facturen_ = nullptr;
  TTelebankingLijstModel* koppelingen_ = nullptr;
};

class TTelebankingCSVInstellingenDialoog : public QDialog {
  Q_OBJECT
 public:
  explicit TTelebankingCSVInstellingenDialoog(QWidget* owner = nullptr);
  // Esc and the cancel buttons end with the modal result Cancel.
  void reject() override;

  QRadioButton* Scheidingsteken[4] = {};  // "Komma", "Puntkomma", "Tab", "Spatie"
  QComboBox* ComboBox_Datum = nullptr;
  QComboBox* ComboBox_Valuta = nullptr;
  QComboBox* ComboBox_Bedrag = nullptr;
  QComboBox* ComboBox_Transactietype = nullptr;
  QComboBox* ComboBox_Referentie = nullptr;
  QComboBox* ComboBox_Omschrijving = nullptr;
  QCheckBox* CheckBox_BedragInCenten = nullptr;
  QCheckBox* CheckBox_ControlerenOpBedrag = nullptr;
  QPushButton* cxButton1 = nullptr;  // "A&ccepteren"
  QPushButton* cxButton2 = nullptr;  // "A&nnuleren"

  void FormShow();
  void cxButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace brevanto
