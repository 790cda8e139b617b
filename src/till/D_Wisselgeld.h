#pragma once
// "Wisselgeld": after a checkout that gives change, the cashier sees the
// total, the amount received and the change; the pole display and the
// customer display show the customer the same. "Volgende klant (F9)" (also
// F9, Enter and Esc) closes it.

#include "platform/base/U_Currency.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace brevanto {

// The amount as the window and the displays write it: two decimals, the
// user's separators with thousands grouping.
QString WisselgeldBedragTekst(Currency bedrag);

// The sale's field the total shows: the rounded total whenever something
// remains or the exact total differs from what was received.
QString WisselgeldTotaalVeld(Currency totaal, Currency resterend, Currency bedragIncBtw);

// The two pole-display lines ("Ontv. : € 20,00" and "Retour: € 2,65").
struct rPaalRegels {
  QString regel1;
  QString regel2;
};
rPaalRegels WisselgeldPaalRegels(Currency totaal, Currency resterend);

class TWisselgeldDialoog : public QDialog {
  Q_OBJECT

 public:
  // totaal: the amount received; resterend: what the checkout left (minus
  // the change).
  TWisselgeldDialoog(Currency totaal, Currency resterend, QWidget* owner = nullptr);

  Currency Totaal() const { return totaal_; }
  Currency Resterend() const { return resterend_; }

  QLabel* DBLabel_Totaal = nullptr;
  QLabel* Label_Ontvangen = nullptr;
  QLabel* Label_Wisselgeld = nullptr;
  QPushButton* btnVolgendeKlant = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;

 private:
  Currency totaal_;
  Currency resterend_;
  bool getoond_ = false;
};

// Runs the window modally for one checkout; freed afterwards.
int WisselgeldTonen(Currency totaal, Currency resterend);

}  // namespace brevanto
