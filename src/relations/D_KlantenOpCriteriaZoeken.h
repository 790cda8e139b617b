#pragma once
// The customer query by criteria: the user ticks standard criteria and
// conditions, searches, and then takes the customers found to the customer
// list (accept, filter), to relation labels, DYMO labels, letters, or a CSV
// file of the customers or of their contact persons. The statement is the
// headless one of U_KlantenOpCriteria; the list reads it a page at a time.

#include "relations/U_KlantenOpCriteria.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace brevanto {

class TMBPagedQuery;
class TcxGridDBTableView;

class TKlantenOpCriteriaZoekenVenster : public QDialog {
  Q_OBJECT

 public:
  explicit TKlantenOpCriteriaZoekenVenster(QWidget* owner = nullptr);
  ~TKlantenOpCriteriaZoekenVenster() override;

  // Set when the recipients window opened it: accepting ticks the customers
  // found there.
  bool DocumentSamenvoegenDialoog = false;
  std::function<void(const QList<int>&)> BijAccepterenAanvinken;
  // The ticked criteria of the last search.
  int CheckedCount = 0;
  // True after "Filteren" filtered the customer list.
  bool Gefilterd = false;

  QListWidget* CheckListBox_Criteria = nullptr;
  QRadioButton* RadioButton_En = nullptr;
  QRadioButton* RadioButton_Of = nullptr;
  QCheckBox* CheckBox_Land = nullptr;
  QComboBox* ComboBox_Land = nullptr;
  QCheckBox* CheckBox_Postcode = nullptr;
  QLineEdit* Edit_PostcodeVan = nullptr;
  QLineEdit* Edit_PostcodeTot = nullptr;
  QCheckBox* CheckBox_Verkoophandeling = nullptr;
  QCheckBox* CheckBox_Multishop = nullptr;
  QComboBox* ComboBox_Multishop = nullptr;
  QCheckBox* CheckBox_Nieuwsbrief = nullptr;
  QCheckBox* CheckBox_NietAfgemeld = nullptr;
  QPushButton* Button_Zoeken = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QGroupBox* GroupBox_Resultaat = nullptr;
  TcxGridDBTableView* Grid_Resultaat = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;
  QPushButton* Button_Filteren = nullptr;
  QPushButton* Button_Relatielabels = nullptr;
  QPushButton* Button_Dymo = nullptr;
  QPushButton* Button_Correspondentie = nullptr;
  QToolButton* Button_Exporteren = nullptr;

  // What the fields ask, as the query takes it.
  rKlantCriteriaVraag Vraag() const;
  // The customers of the last search (or the current customer before it),
  // in the list's order.
  const QList<int>& Resultaat() const { return resultaat_; }
  TMBPagedQuery* ResultaatQuery() const { return query_.get(); }

  void Zoeken();
  void Accepteren();
  void Filteren();
  void Relatielabels();
  void DymoLabels();
  void Correspondentie();
  // The customers or their contact persons as CSV (";", no header), after
  // the save dialog; false when nothing was written.
  bool Exporteren(bool contactpersonen);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  void Tonen(const rKlantCriteriaSql& sql);
  void Inschakelen();
  void ResultaatTonen();

  std::unique_ptr<TMBPagedQuery> query_;
  QList<int> resultaat_;
  std::optional<rKlantCriteriaVraag> laatste_;
  bool getoond_ = false;
};

// The window while it exists (the relation labels window then keeps the
// marks it set); null otherwise.
extern TKlantenOpCriteriaZoekenVenster* KlantenOpCriteriaZoekenDialoog;

}  // namespace brevanto
