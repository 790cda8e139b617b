#pragma once
// The till's commands on the open sale: the line commands (count up and
// down, quantity, price, remove, remark, all prices), stepping to the
// previous or next sale, finding a sale by reference or sales code, the
// picklists of the sale and parking it in the waiting queue. They are
// actions of the main window with fixed keys; the line commands are enabled
// while the sale has a line.
//
//   KassaRegelCommandos(hoofdscherm);      // once, when the main window is made
//   KassaRegelCommandos().Koppelen(page);  // each till page, once it is built

#include "foundation/U_Currency.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QWidget;

namespace brevanto {

class TKassaRegelCommandos : public QObject {
  Q_OBJECT

 public:
  // The actions are made on the owner (the main window), so their keys
  // work wherever the focus is in it.
  explicit TKassaRegelCommandos(QWidget* eigenaar);
  ~TKassaRegelCommandos() override;

  QAction* Action_Kassa_Meer = nullptr;
  QAction* Action_Kassa_Minder = nullptr;
  QAction* Action_Kassa_Aantal = nullptr;
  QAction* Action_Kassa_Prijs = nullptr;
  QAction* Action_Kassa_Weg = nullptr;
  QAction* Action_Kassa_Extra = nullptr;
  QAction* Action_Kassa2_TotaalPrijsWijzigen = nullptr;
  QAction* Action_Kassa_VorigeVerkoop = nullptr;
  QAction* Action_Kassa_VolgendeVerkoop = nullptr;
  QAction* Action_Kassa_VerkoopZoekenOp = nullptr;
  QAction* Action_Kassa2_VerkoopZoekenOp = nullptr;
  QAction* Action_Kassa2_Picklijsten = nullptr;
  QAction* Action_Kassa2_Wachtrij_InDeWacht = nullptr;
  // The zoekpad's and the search list's "Toevoegen".
  QAction* Action_Kassa_Zoekpad_Toevoegen = nullptr;
  QAction* Action_Kassa_Zoeken_Toevoegen = nullptr;

  // Takes a till page's sale-search fields ("Edit_KassaZoekVerkoopOp" with
  // "ComboBox_KassaZoekVerkoopOp", "Edit_Kassa2ZoekVerkoopOp" with
  // "ComboBox_Kassa2ZoekVerkoopOp"): Enter runs the search, focus or a key
  // gives the field its normal colour again.
  void Koppelen(QWidget* pagina);
  // The line commands enabled while the sale has a line, the picklists
  // visible for an employee with that right.
  void Bijwerken();

  // The commands' work.
  void Meer();
  void Minder();
  void Aantal();
  void Prijs();
  void Weg();
  void Extra();
  void TotaalPrijsWijzigen();
  void VorigeVerkoop();
  void VolgendeVerkoop();
  void VerkoopZoekenOp(bool kassa2);
  void Picklijsten();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QAction* Maak(const char* naam, const QString& tekst, const QString& hint, const QString& toets,
                void (TKassaRegelCommandos::*werk)());
  class TRegelLink;
  std::unique_ptr<TRegelLink> link_;
  QPointer<QWidget> eigenaar_;
  QPointer<QWidget> kassaPagina_;
  QPointer<QWidget> kassa2Pagina_;
  QList<QAction*> regelCommandos_;
};

// The main window's till commands: made on the first call with an owner.
TKassaRegelCommandos& KassaRegelCommandos(QWidget* eigenaar = nullptr);

// The quantity or price that was shown in the number entry window, as the
// user's format writes it.
QString KassaAantalTekst(Currency aantal);
QString KassaPrijsTekst(Currency prijs);

}  // namespace brevanto
