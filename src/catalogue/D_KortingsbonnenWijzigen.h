#pragma once
// "Kortingsbon wijzigen": one coupon of the data module's coupon table, in
// edit or just inserted. Only the code is checked: it is cleaned as it is
// typed and must be free when accepted (message 31117 keeps the dialog
// open); amounts, dates, limits and the shop are stored as entered.

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace brevanto {

class TDataControls;

// The shops a record may be limited to: number and name, the base shop
// first; empty when the shop has no multishop.
QList<QPair<int, QString>> MultishopLijst();
class TMultishopKeuze;

class TKortingsbonnenWijzigenDialoog : public QDialog {
  Q_OBJECT

 public:
  explicit TKortingsbonnenWijzigenDialoog(QWidget* owner = nullptr);
  ~TKortingsbonnenWijzigenDialoog() override;

  // Cleans the code in the field; writes it back only when it changed.
  void CodeOpschonen();
  // "A&ccepteren": true when the coupon was stored (or needed nothing) and
  // the dialog closed.
  bool Accepteren();

  QString globStartCouponcode;
  QList<QPair<int, QString>> Shops;  // Intnummer, Naam

  QLineEdit* edtBoncode = nullptr;
  QLineEdit* edtKortingsbedrag = nullptr;
  QCheckBox* chkProcentueel = nullptr;
  QCheckBox* chkBeschikbaar = nullptr;
  QLineEdit* edtMinimumorder = nullptr;
  QDateEdit* edtStart = nullptr;
  QDateEdit* edtEinde = nullptr;
  QLineEdit* edtExternalid = nullptr;
  QCheckBox* chkLimitTotaal = nullptr;
  QSpinBox* spnLimitTotaal = nullptr;
  QCheckBox* chkLimitAccount = nullptr;
  QSpinBox* spnLimitAccount = nullptr;
  QCheckBox* chkLimitEmail = nullptr;
  QSpinBox* spnLimitEmail = nullptr;
  QPlainTextEdit* memAantekeningen = nullptr;
  QGroupBox* grpMultishop = nullptr;
  QGroupBox* grpInlogaccount = nullptr;
  QComboBox* cmbMultishop = nullptr;
  QToolButton* btnMultishopLegen = nullptr;
  QPushButton* btnAccepteren = nullptr;
  QPushButton* btnAnnuleren = nullptr;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  std::unique_ptr<TDataControls> velden_;
  std::unique_ptr<TMultishopKeuze> shopKeuze_;
};

extern class TKortingsbonnenWijzigenDialoog* KortingsbonnenWijzigenDialoog;

// Shows the shops in a combo (an empty first item for "all shops") and
// keeps the field of the dataset's current record in step with it.
class TMultishopKeuze : public QObject {
  Q_OBJECT

 public:
  TMultishopKeuze(QComboBox* combo, TDataControls& velden, const QString& veld,
                  const QList<QPair<int, QString>>& shops);
  // Shows the field's value again.
  void Tonen();
  // Empties the field (all shops).
  void Legen();

 private:
  QComboBox* combo_;
  TDataControls& velden_;
  QString veld_;
  QList<QPair<int, QString>> shops_;
  bool bezig_ = false;
};

}  // namespace brevanto
