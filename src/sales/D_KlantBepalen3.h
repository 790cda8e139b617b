#pragma once
// "Klant selecteren": the buyer of an imported order beside the customer the
// program will use, for the user to search the customer list, to take a
// resembling customer, to copy the order's values onto the customer's rows
// or to add the customer, and to accept. The rules are those of the
// determination (U_KlantBepaling); the window shows their state and adds the
// search, the difference marks and the choice of rows.
//
// The window is made once into its global and reused for every order of an
// import run; the imports drive it with and without showing it.

#include "sales/U_KlantBepaling.h"

#include <QDialog>

#include <memory>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace brevanto {

class TMBTable;
class TbrcxGrid;
class TcxGridDBTableView;

class TKlantBepalenDialoog3 : public QDialog, public TKlantBepaling {
  Q_OBJECT
 public:
  // Esc and the close box answer as "A&nnuleren" (Cancel).
  void reject() override;
  explicit TKlantBepalenDialoog3(QWidget* owner = nullptr);
  ~TKlantBepalenDialoog3() override;

  // --- what the order tells, as shown -----------------------------------------
  QLabel *Label_Naam = nullptr, *Label_BTWnummer = nullptr, *Label_KVKnummer = nullptr, *Label_ContactPersoon = nullptr,
         *Label_Geboortedatum = nullptr;
  QLabel *Label_Straat = nullptr, *Label_Nummer = nullptr, *Label_NummerAddition = nullptr, *Label_Postcode = nullptr,
         *Label_Plaats = nullptr, *Label_Land = nullptr, *Label_LandISO = nullptr, *Label_Telefoon = nullptr,
         *Label_MobTelefoon = nullptr, *Label_EMail = nullptr;
  QLabel *Label_AflShipmethod = nullptr, *Label_AflNaam = nullptr, *Label_AflContactPersoon = nullptr;
  QLabel *Label_AflStraat = nullptr, *Label_AflNummer = nullptr, *Label_AflNummerAddition = nullptr,
         *Label_AflPostcode = nullptr, *Label_AflPlaats = nullptr, *Label_AflLand = nullptr,
         *Label_AflLandISO = nullptr, *Label_AflTelefoon = nullptr, *Label_AflMobTelefoon = nullptr,
         *Label_AflEMail = nullptr;

  // --- what the program will use --------------------------------------------------
  QLabel *Klant_Bedrijfsnaam = nullptr, *Klant_EMail = nullptr;
  QLabel *Contact_Naam = nullptr, *Contact_Geboortedatum = nullptr;
  QLabel *Factuuradres_Tekst = nullptr, *Afleveradres_Tekst = nullptr, *AflContact_Naam = nullptr;
  // The five red marks (e-mail, contact, invoice address, delivery contact,
  // delivery address) and the search indicator.
  QFrame *Shape_EMail = nullptr, *Shape_Contactpersoon = nullptr, *Shape_Factuuradres = nullptr,
         *Shape_Aflevercontact = nullptr, *Shape_Afleveradres = nullptr;
  QFrame* Shape_Zoekresultaat = nullptr;

  // The window's own views of the current customer's delivery side.
  std::unique_ptr<TMBTable> AfleverAdressen_Table;
  std::unique_ptr<TMBTable> AflContactpersonen_Table;

  TbrcxGrid* Grid_Klanten = nullptr;
  TcxGridDBTableView* Grid_KlantenView = nullptr;

  QAction *Action_Klant_Zoeken = nullptr, *Action_Klant_Toevoegen = nullptr, *Action_Contactpersoon_Toevoegen = nullptr,
          *Action_Aflevercontact_Toevoegen = nullptr, *Action_Factuuradres_Toevoegen = nullptr,
          *Action_Afleveradres_Toevoegen = nullptr, *Action_AlgemeenEmail_Wijzigen = nullptr,
          *Action_AlgemeenBedrijfsnaam_Wijzigen = nullptr, *Action_ContactpersoonGeboortedatum_Wijzigen = nullptr,
          *Action_FactuuradresTelefoons_Wijzigen = nullptr, *Action_AfleveradresTelefoon_Wijzigen = nullptr,
          *Action_AfleveradresEmail_Wijzigen = nullptr, *Action_Klanten = nullptr;
  QPushButton *Button_Zoeken = nullptr, *Button_Toevoegen = nullptr, *Button_Accepteren = nullptr,
              *Button_Annuleren = nullptr, *Button_Klanten = nullptr;
  QTimer* Timer_Tonen = nullptr;

  // The labels show the state (after Vullen, FormatLabels or a caller's
  // own filling).
  void LabelsTonen();
  // The right side shows the current rows.
  void GegevensTonen();
  // The search of the window (also run 250 ms after it is shown).
  void Action_Klant_ZoekenExecute();
  void Button_AccepterenClick();
  // The indicator: found (money green) or not (red).
  void ZoekresultaatTonen(bool gevonden);
  // The five marks at once.
  void MarkeringenTonen(bool zichtbaar);
  // The two views limited to the current customer again.
  void AfleverViewsBegrenzen();
  // The customers grid on the data module's current customer.
  void GridOpKlant();

  void done(int result) override;

 protected:
  int VensterTonen() override;
  void AfleverAdresGetoond(int nummer) override;
  void AflContactGetoond(int nummer) override;
  void NaToevoegen() override;
  void showEvent(QShowEvent* event) override;
  // A key in the customers grid enables "A&ccepteren".
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  class TKlantVolger;
  std::unique_ptr<TKlantVolger> volger_;
  int begrensdOp_ = -2;
  void KopieActie(QAction* actie);
};

// The window, made once and kept for the run of the program.
extern TKlantBepalenDialoog3* KlantBepalenDialoog3;
TKlantBepalenDialoog3& KlantBepalenDialoog3Maken();

// The whole determination through the program's window (shown when not
// automatic and the buyer is not registered); see TKlantBepaling.
bool KlantToevoegenUpdaten(const rInkomendeKlant& klant, bool cAutomaticDetermination, int& vFactAddressID,
                           int& vDeliveryAddressID, int& vFactContactPersonID, int& vDeliveryContactPersonID);

}  // namespace brevanto
