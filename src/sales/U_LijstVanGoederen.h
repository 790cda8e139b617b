#pragma once
// The list of goods of a picklist, delivery note or invoice: per line of the
// sale the quantity still to deliver (or to invoice) and, editable, the
// quantity this document covers. The document run reads it without a
// window; the carry-out window shows it in a table view.
//
// Each row remembers the line's ordered and delivered quantities as they
// were read, so that a run can check them against the line as it stands
// when it writes (another workstation may have delivered or invoiced it
// meanwhile).

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>

#include "foundation/U_Constanten.h"
#include "foundation/U_Currency.h"

namespace brevanto {

class TDbConnection;

// One line of the list.
struct rGoederenRegel {
  int Nummer = -1;  // the sale line's Nummer (column 0)
  QString Artikelcode;
  QString Omschrijving;
  QString Eenheid;
  Currency TeLeveren;  // column 4: still to deliver or to invoice
  QString Deel;        // column 5 as typed: what this document covers
  int Artikelnr = -1;  // column 6
  int Verkoopregelcode = 0;
  // The line as read when the list was built.
  Currency Aantal;
  Currency AantalGeleverd;
};

// Whether the list is the delivery list (picklists and delivery notes) or
// the invoice list (the invoice kinds): headers and column 4 differ.
enum class tLijstSoort : std::uint8_t { Leveren, Factureren };

class TLijstVanGoederen : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The eight columns; 0, 6 and 7 are hidden in the view, 0 to 4 read-only.
  enum tKolom { kNummer, kArtikelcode, kOmschrijving, kEenheid, kTeLeveren, kDeel, kArtikelnr, kLeeg, kKolommen };

  explicit TLijstVanGoederen(QObject* parent = nullptr);

  // The delivery list of the sale: column 4 is Aantal - AantalGeleverd
  // (Aantal for a subscription sale); column 5 starts at column 4, at "0"
  // with Common_AmountNullOnInput, at Aantal for a subscription sale. A sale
  // that does not exist (or without a number) gives no rows.
  void MaakLijstVanTeLeverenGoederen(TDbConnection& db, int verkoophandelingnr);
  // The invoice list: column 4 is AantalGeleverd, or with
  // nietGeleverdFactureren Aantal - AantalGeleverd; Aantal for a
  // subscription sale; column 5 as in the delivery list, except that a till
  // receipt always starts at the full quantity. False (no rows) when the
  // sale has no number or no lines.
  bool MaakLijstVanTeFacturerenGoederen(TDbConnection& db, int verkoophandelingnr, bool nietGeleverdFactureren,
                                        TVerkoopdocumentType soort);

  tLijstSoort Soort() const { return soort_; }
  int Verkoophandelingnr() const { return verkoophandelingnr_; }
  bool NietGeleverdFactureren() const { return nietGeleverd_; }
  const QList<rGoederenRegel>& Regels() const { return regels_; }
  // The quantity this document covers of a row, read as a typed number is
  // (0 when it does not read).
  Currency DeelAantal(int rij) const;
  // Whether some row covers a quantity other than 0.
  bool HeeftIetsTeLeveren() const;
  // Column 4 of a row read again from the line as it stands (after the
  // quantity window changed it); column 5 keeps its text. False when the
  // line is gone.
  bool RegelOpnieuwLezen(TDbConnection& db, int rij);
  // Column 5 typed as a text: held within column 4 and 0.
  void DeelZetten(int rij, const QString& tekst);

  // --- the rules of the editor ----------------------------------------------------
  // Whether a typed character is taken: backspace, the digits, the decimal
  // separator and "-".
  static bool ToetsToegestaan(QChar teken, QChar decimaalteken);
  // Column 5 after a key: an empty cell or a lone "-" stays as typed; else
  // held between column 4 and 0 for a returned quantity (column 4 below 0),
  // between 0 and column 4 otherwise; the text as typed when it lies within.
  static QString DeelBegrenzen(const QString& tekst, Currency teLeveren, QChar decimaalteken);
  // A typed quantity: with the decimal separator, else with ".", else 0.
  static Currency AantalLezen(const QString& tekst, QChar decimaalteken);
  // A quantity as the list shows it, with the decimal separator.
  static QString AantalTekst(Currency aantal, QChar decimaalteken);

  // --- the model ------------------------------------------------------------------
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The decimal separator of the workstation (tests set their own).
  QChar Decimaalteken() const { return decimaal_; }
  void SetDecimaalteken(QChar teken) { decimaal_ = teken; }

 private:
  void Vullen(TDbConnection& db, int verkoophandelingnr, tLijstSoort soort, bool nietGeleverd,
              TVerkoopdocumentType docSoort);
  Currency KolomVier(Currency aantal, Currency geleverd, bool abonnement) const;

  QList<rGoederenRegel> regels_;
  tLijstSoort soort_ = tLijstSoort::Leveren;
  int verkoophandelingnr_ = -1;
  bool nietGeleverd_ = false;
  bool abonnement_ = false;
  QChar decimaal_;
};

// Whether the list covers anything; otherwise message 7034 (information,
// titled with the caption) and false.
bool IetsTeLeveren(const TLijstVanGoederen& lijst, const QString& titel);

// After a delivery note: the list's quantities added to the delivered
// quantities of its lines, in one transaction with their stock (an order's
// line moves its planned quantity to delivered), under the sale's header
// row. A line that is gone is passed over. Raises what the database raises
// (nothing is booked then); the caller's transaction is joined when open.
void GeleverdeAantallenBijwerken(TDbConnection& db, const TLijstVanGoederen& lijst);

// The stock effect of a change of a sale line's quantities, as the carry-out
// window's own line table passes it on: for an order (Type "BESTELLING", in
// upper case) the change of the ordered quantity less the delivered
// (dA - dG) as planned outgoing and dG as delivered, at the line's location
// and best-before date. Joins the caller's transaction.
void VerkoopregelVoorraadBoeken(const QString& handelingType, int artikelnr, const QString& locatie,
                                const QDateTime& tht, Currency dAantal, Currency dGeleverd);

}  // namespace brevanto
