#pragma once
// "Klant matchen": the customers that resemble an order's buyer by street,
// postcode, phone or e-mail, for the user to pick the one who placed the
// order. Run by "Klant selecteren" when its search found nobody; it closes
// itself with Cancel when no customer resembles the buyer.

#include "platform/db/U_DbValue.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;
class QTimer;

namespace brevanto {

class TMBPagedQuery;
class TbrcxGrid;
class TcxGridDBTableView;

// The condition on the customers: seven groups ORed, the values as they are
// and then with space, "-", "/", "\", "(", ")" taken out one after the
// other; in each group street and postcode always, phone and e-mail only
// when not empty. Every value upper-cased and bound as a pattern that holds
// it literally between two "%".
struct rKlantMatchVoorwaarde {
  QString sql;
  QList<TDbValue> waarden;
};
rKlantMatchVoorwaarde KlantMatchenVoorwaarde(const QString& adres, const QString& postcode, const QString& telefoon,
                                             const QString& email);

class TKlantMatchenDialoog : public QDialog {
  Q_OBJECT
 public:
  // Esc and the close box answer as "A&nnuleren" (Cancel).
  void reject() override;
  explicit TKlantMatchenDialoog(QWidget* owner = nullptr);
  ~TKlantMatchenDialoog() override;

  // What the caller sets before showing.
  QString Adres, Postcode, Telefoon, EMail;

  QLabel* Label1 = nullptr;
  TbrcxGrid* Grid = nullptr;
  TcxGridDBTableView* GridView = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;
  QTimer* Timer1 = nullptr;
  std::unique_ptr<TMBPagedQuery> Query_Klanten;

  void Button_AccepterenClick();
  void Timer1Timer();
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool verplaatst_ = false;
};

}  // namespace brevanto
