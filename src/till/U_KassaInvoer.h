#pragma once
// What a cashier scans, types or taps enters the open till sale here: the
// resolver that decides what an entry is (an article with its quantity
// prefix "3*", a customer card, an employee badge or a sales document's
// barcode) and handles it, and the controller of the till pages' barcode
// fields with the scan queue, the number pad and the "Zoeken" buttons.

#include "foundation/U_Currency.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace brevanto {

// The longest entry the scan queue holds; a longer one is not looked up.
inline constexpr int kKassaInvoerMaxLengte = 100;

// An entry split into its quantity and its code: before the first "*" a
// whole number (else 1; 0 and negatives as they are), after it the code;
// without "*" quantity 1 and the whole text.
struct rKassaInvoer {
  Currency aantal = Currency::FromInteger(1);
  QString code;
};
rKassaInvoer KassaInvoerLezen(const QString& tekst);

// The resolver. cArtikelnr above 0 names the article (quantity 1) and skips
// the text; cIsInkoop adds to the open purchase handling instead; cBarcode
// is the entry, else the text of the attached barcode fields. True when the
// entry was recognised and handled; in sale mode an entry nothing
// recognises shows 7039.
bool KassaZoeken(int cArtikelnr, bool cIsInkoop, const QString& cBarcode);

// Adds the article with quantity 1 as a new line (never counting up an
// existing one), or opens the picker for an article with options or
// variants; the pole display and the sale's refresh follow. False when
// nothing was added.
bool ZoekpadArtikelToevoegen(int artikelnr);

// The zoekpad's add command ("Toevoegen", also Enter in its article list):
// the article given, else the current article of the article list.
void Action_Kassa_Zoekpad_ToevoegenExecute(int artikelnr = -1);
// The search list's add command ("Toevoegen", also Enter in its result
// list): the article given, else the search query's current one, through
// the resolver; then the sales list. An error on this road is swallowed
// (the sales list is then not shown).
void Action_Kassa_Zoeken_ToevoegenExecute(int artikelnr = -1);
// A tap on a touch till's article tile (or one of its labels).
bool Kassa2_Artikelen_GridClick(int artikelnr);

// Runs a step whose work is still an empty routine of a later part and
// tells the cashier that it is not available yet when it asked nothing.
void KassaOfNietBeschikbaar(const QString& titel, const std::function<void()>& werk);

// The controller of the till pages' barcode fields. The page attaches it
// once with KassaInvoer().Koppelen(page): it finds "Edit_Barcode",
// "Edit_Barcode2", "cxButton3" and "cxButton32" under the page by name
// (either layout may lack some) and takes their Enter and clicks.
class TKassaInvoer : public QObject {
  Q_OBJECT

 public:
  explicit TKassaInvoer(QObject* parent = nullptr);

  void Koppelen(QWidget* pagina);
  QLineEdit* Edit_Barcode() const { return edit1_; }
  QLineEdit* Edit_Barcode2() const { return edit2_; }

  // The key-up of both barcode fields: Enter takes the entry.
  void Edit_BarcodeKeyUp(int toets);
  // Looks up every code of the scan queue, oldest first. A call that
  // arrives while the queue is being worked (an Enter during a lookup)
  // leaves its code for the running one, so each code is looked up once.
  void BarcodesqueueVerwerken();
  // The number pad's key: appended to the touch till's barcode field.
  void KassaToetsInvoeren(const QString& tekst);
  // The "Zoeken" buttons: the fields' text is looked up and stays.
  void ZoekenKnopKlik();
  // Whether a code is being looked up now.
  bool Bezig() const { return bezig_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QPointer<QLineEdit> edit1_;
  QPointer<QLineEdit> edit2_;
  bool bezig_ = false;
};

// The one controller of the program's till pages.
TKassaInvoer& KassaInvoer();

}  // namespace brevanto
