#pragma once
// "Klant zoeken & nieuw" / "Leverancier zoeken & nieuw": find a customer or
// a supplier in the grid, or enter a new one in a short form, and leave the
// data module on the chosen or new relation. Other windows run it whenever
// they need a customer or a supplier and read the data module's current row
// after an accept.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace brevanto {

class TDataMod_Ord;
class TbrcxGrid;
class TcxGridDBTableView;

enum tRelatieSelectieModus : int { rsmKlanten = 0, rsmLeveranciers = 1 };

// What the "Nieuw" page holds.
struct rNieuweRelatie {
  QString Voorletters, Voornaam, Tussenvoegsel, Achternaam;  // customers
  QString Contactpersoon;                                    // suppliers
  QString Bedrijfsnaam, BTWnummer, Telefoon, EMail;
  bool Nieuwsbrief = false;  // customers
  QString Straat, Huisnummer, Toevoeging, Postcode, Plaats;
  QString LandISO;  // the chosen country's code
};

// The keyword of a new relation: the company upper-cased, else the first
// name upper-cased, else empty (the column cuts it).
QString NieuweRelatieTrefwoord(const rNieuweRelatie& r);

// Writes the new relation in one transaction: the relation (its number
// given by the data module's insert rules), for a customer its contact
// person and invoice address when names or address were given, every text
// cut to its column. The data module then stands on the new relation; its
// number is returned. A failure leaves nothing and reaches the caller.
int NieuweRelatieSchrijven(TDataMod_Ord& dm, tRelatieSelectieModus modus, const rNieuweRelatie& r);

class TCustomerSupplierSelectionDialoog : public QDialog {
  Q_OBJECT
 public:
  // Esc and the close box answer as "A&nnuleren" (Cancel).
  void reject() override;
  explicit TCustomerSupplierSelectionDialoog(QWidget* owner = nullptr, int tag = rsmKlanten);
  ~TCustomerSupplierSelectionDialoog() override;

  tRelatieSelectieModus Modus() const { return modus_; }

  QTabWidget* PageControl = nullptr;
  QWidget* TabZoeken = nullptr;
  QWidget* TabNieuw = nullptr;
  TbrcxGrid* Grid = nullptr;
  TcxGridDBTableView* GridView = nullptr;
  QGroupBox* Group_Algemeen = nullptr;
  QGroupBox* Group_Factuuradres = nullptr;
  QLineEdit *edtVoorletters = nullptr, *edtVoornaam = nullptr, *edtTussenvoegsel = nullptr, *edtAchternaam = nullptr,
            *edtContactpersoon = nullptr, *edtBedrijfsnaam = nullptr, *edtBTWnummer = nullptr, *edtTelefoon = nullptr,
            *edtEMail = nullptr, *edtStraat = nullptr, *edtHuisnummer = nullptr, *edtToevoeging = nullptr,
            *edtPostcode = nullptr, *edtPlaats = nullptr;
  QCheckBox* chkNieuwsbrief = nullptr;
  QComboBox* cmbLand = nullptr;
  QPushButton* Button_Relaties = nullptr;
  QPushButton* Button_Accepteren = nullptr;
  QPushButton* Button_Annuleren = nullptr;

  // What the "Nieuw" page holds now.
  rNieuweRelatie Invoer() const;
  void Button_AccepterenClick();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  tRelatieSelectieModus modus_;
  bool getoond_ = false;
};

}  // namespace brevanto
