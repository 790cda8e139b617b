/*
 * Loads the lines of one sale into a table where the user enters, per line, the part to deliver or
 * invoice, and then books the delivered parts. Filling the list fixes its kind, its subscription
 * flag and the amount open per line, and those values bound what can be typed. The typed part
 * stays text in the row and is parsed to a number whenever it is asked for, with the user's
 * decimal separator on both ways. Booking walks the same list, raises the delivered amount of each
 * line with a non-zero part and passes the change on to stock, in one transaction.
 */
#include "sales/U_LijstVanGoederen.h"

#include "data/datamodule/U_OverigeOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"
#include "sales/U_VerkoopUitvoeren.h"
#include "sales/stock/U_DataMod_Mut.h"

namespace brevanto {

namespace {

// A null amount counts as zero, so an empty AantalGeleverd can be subtracted like any other.
Currency Dec(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

// The lines of a sale in the order of the data module's line table (its
// index VHandelingArtikelindex), with what the list
// shows of their articles (empty when the article is gone).
const QString& RegelsSql() {
  // Vullen reads these columns by position, so a change of their order must be made there too. The
  // left join keeps a line whose article no longer exists; an inner join would drop it from the
  // delivery or invoice.
  static const QString sql = QStringLiteral(
      "SELECT v.Nummer, a.Artikelcode, a.Omschrijving, a.Maat, v.Aantal, v.AantalGeleverd, v.Artikelnr, "
      "v.Verkoopregelcode FROM Verkoop v LEFT JOIN Artikels a ON a.Nummer = v.Artikelnr "
      "WHERE v.Verkoophandelingnr = ? ORDER BY v.Artikelindexering, v.Nummer");
  return sql;
}

}  // namespace

TLijstVanGoederen::TLijstVanGoederen(QObject* parent)
    : QAbstractTableModel(parent), decimaal_(UserFormatSettings().DecimalSeparator) {}

// The amount open for the chosen kind of list. With 10 ordered and 4 delivered, a delivery list
// gives 6, an invoice list gives the 4 delivered, or the other 6 when nietGeleverd_ is set. A
// subscription gives the full 10 whatever has been delivered.
Currency TLijstVanGoederen::KolomVier(Currency aantal, Currency geleverd, bool abonnement) const {
  if (abonnement)
    return aantal;
  if (soort_ == tLijstSoort::Leveren || nietGeleverd_)
    return aantal - geleverd;
  return geleverd;
}

void TLijstVanGoederen::Vullen(TDbConnection& db, int verkoophandelingnr, tLijstSoort soort, bool nietGeleverd,
                               TVerkoopdocumentType docSoort) {
  beginResetModel();
  // The kind and flags are stored before the lines are read, because KolomVier works from these
  // members. Clearing abonnement_ keeps the flag of a previously shown sale from lingering when
  // the new one is not found.
  regels_.clear();
  soort_ = soort;
  verkoophandelingnr_ = verkoophandelingnr;
  nietGeleverd_ = nietGeleverd;
  abonnement_ = false;
  const TDbResult kop = db.Execute(QStringLiteral("SELECT hassubscription FROM Verkoophandelingen WHERE Nummer = ?"),
                                   {verkoophandelingnr});
  // A negative or unknown sale number leaves an empty list, not an error.
  if (verkoophandelingnr >= 0 && !kop.IsEmpty()) {
    abonnement_ = kop.rows[0][0].ToBool();
    // A till receipt is made at once from the whole sale: its list starts
    // full whatever the setting says.
    const bool opNul = InstellingNrOphalen(tInstellingNr::Common_AmountNullOnInput, QString(), false) &&
                       !(soort == tLijstSoort::Factureren && docSoort == otKassabon);
    const TDbResult r = db.Execute(RegelsSql(), {verkoophandelingnr});
    regels_.reserve(static_cast<int>(r.rows.size()));
    for (const TDbRow& rij : r.rows) {
      rGoederenRegel g;
      g.Nummer = static_cast<int>(rij[0].ToInt64());
      g.Artikelcode = rij[1].ToText();
      g.Omschrijving = rij[2].ToText();
      g.Eenheid = rij[3].ToText();
      g.Aantal = Dec(rij[4]);
      g.AantalGeleverd = Dec(rij[5]);
      // The -1 marks a line without an article; data() shows it as an empty text.
      g.Artikelnr = rij[6].IsNull() ? -1 : static_cast<int>(rij[6].ToInt64());
      g.Verkoopregelcode = static_cast<int>(rij[7].ToInt64());
      g.TeLeveren = KolomVier(g.Aantal, g.AantalGeleverd, abonnement_);
      // A subscription starts with its full amount, even where the setting asks for lists to start
      // at 0.
      if (abonnement_)
        g.Deel = AantalTekst(g.Aantal, decimaal_);
      else
        g.Deel = opNul ? QStringLiteral("0") : AantalTekst(g.TeLeveren, decimaal_);
      regels_ << g;
    }
  }
  endResetModel();
}

void TLijstVanGoederen::MaakLijstVanTeLeverenGoederen(TDbConnection& db, int verkoophandelingnr) {
  Vullen(db, verkoophandelingnr, tLijstSoort::Leveren, false, otAfleveringsbon);
}

bool TLijstVanGoederen::MaakLijstVanTeFacturerenGoederen(TDbConnection& db, int verkoophandelingnr,
                                                         bool nietGeleverdFactureren, TVerkoopdocumentType soort) {
  Vullen(db, verkoophandelingnr, tLijstSoort::Factureren, nietGeleverdFactureren, soort);
  // False tells the caller that the sale has no lines; lines whose open amount is zero still count
  // as present.
  return !regels_.isEmpty();
}

Currency TLijstVanGoederen::DeelAantal(int rij) const {
  return rij >= 0 && rij < regels_.size() ? AantalLezen(regels_[rij].Deel, decimaal_) : Currency();
}

// Compares with zero and not with "greater than", so a return line with a negative part counts as
// something to deliver.
bool TLijstVanGoederen::HeeftIetsTeLeveren() const {
  for (int i = 0; i < regels_.size(); ++i)
    if (DeelAantal(i) != Currency())
      return true;
  return false;
}

// Refreshes the amounts of one row from the database without losing what the user typed: Deel is
// left alone. False means the row is out of range or its line is gone, and the row then keeps its
// old values.
bool TLijstVanGoederen::RegelOpnieuwLezen(TDbConnection& db, int rij) {
  if (rij < 0 || rij >= regels_.size())
    return false;
  const TDbResult r =
      db.Execute(QStringLiteral("SELECT Aantal, AantalGeleverd FROM Verkoop WHERE Nummer = ?"), {regels_[rij].Nummer});
  if (r.IsEmpty())
    return false;
  rGoederenRegel& g = regels_[rij];
  g.Aantal = Dec(r.rows[0][0]);
  g.AantalGeleverd = Dec(r.rows[0][1]);
  g.TeLeveren = KolomVier(g.Aantal, g.AantalGeleverd, abonnement_);
  emit dataChanged(index(rij, kTeLeveren), index(rij, kTeLeveren));
  return true;
}

void TLijstVanGoederen::DeelZetten(int rij, const QString& tekst) {
  if (rij < 0 || rij >= regels_.size())
    return;
  // The limit is the TeLeveren of this moment, so a row that must be bounded by fresh amounts is
  // read again first.
  regels_[rij].Deel = DeelBegrenzen(tekst, regels_[rij].TeLeveren, decimaal_);
  emit dataChanged(index(rij, kDeel), index(rij, kDeel));
}

// Judges one character at a time, with QChar(8) being backspace. A minus in the middle or a second
// separator passes here; DeelBegrenzen judges the whole text.
bool TLijstVanGoederen::ToetsToegestaan(QChar teken, QChar decimaalteken) {
  return teken == QChar(8) || teken.isDigit() || teken == decimaalteken || teken == QLatin1Char('-');
}

Currency TLijstVanGoederen::AantalLezen(const QString& tekst, QChar decimaalteken) {
  const QString t = tekst.trimmed();
  if (t.isEmpty())
    return {};
  QString metPunt = t;
  // The parser gets a point as separator: with a comma as decimaalteken, "2,5" is tried as "2.5".
  // The text as typed is the second try, and what neither reads counts as zero.
  if (decimaalteken != QLatin1Char('.'))
    metPunt.replace(decimaalteken, QLatin1Char('.'));
  if (const auto v = Currency::TryFromText(metPunt))
    return *v;
  if (const auto v = Currency::TryFromText(t))
    return *v;
  return {};
}

QString TLijstVanGoederen::AantalTekst(Currency aantal, QChar decimaalteken) {
  QString t = aantal.ToText();
  if (decimaalteken != QLatin1Char('.'))
    t.replace(QLatin1Char('.'), decimaalteken);
  return t;
}

QString TLijstVanGoederen::DeelBegrenzen(const QString& tekst, Currency teLeveren, QChar decimaalteken) {
  // An empty text and a lone minus are kept as they are, otherwise the user could not clear the
  // field or begin a negative number.
  if (tekst.isEmpty() || tekst == QLatin1String("-"))
    return tekst;
  // A number being typed may end in its separator ("1,"): it counts as
  // the number before it.
  QString getal = tekst;
  if (getal.endsWith(decimaalteken))
    getal.chop(1);
  const Currency v = AantalLezen(getal, decimaalteken);
  // The range runs between zero and teLeveren, whichever way the sign points. For 6 it is 0 to 6,
  // so "8" becomes "6"; for -3 it is -3 to 0, so "-5" becomes "-3" and "2" becomes "0".
  const Currency laag = teLeveren < Currency() ? teLeveren : Currency();
  const Currency hoog = teLeveren < Currency() ? Currency() : teLeveren;
  if (v < laag)
    return laag == Currency() ? QStringLiteral("0") : AantalTekst(laag, decimaalteken);
  if (v > hoog)
    return hoog == Currency() ? QStringLiteral("0") : AantalTekst(hoog, decimaalteken);
  // A text that does not read counts as 0, which lies within: it is shown
  // as "0" rather than as the letters it was.
  if (!Currency::TryFromText(QString(getal).replace(decimaalteken, QLatin1Char('.'))) && !Currency::TryFromText(getal))
    return QStringLiteral("0");
  return tekst;
}

int TLijstVanGoederen::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(regels_.size());
}

int TLijstVanGoederen::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kKolommen;
}

QVariant TLijstVanGoederen::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= regels_.size())
    return {};
  const rGoederenRegel& g = regels_[index.row()];
  if (role == Qt::TextAlignmentRole && (index.column() == kTeLeveren || index.column() == kDeel))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  // The edit role gets the same text as the display, so an editor opens with the part as shown.
  if (role != Qt::DisplayRole && role != Qt::EditRole)
    return {};
  switch (index.column()) {
    case kNummer:
      return QString::number(g.Nummer);
    case kArtikelcode:
      return g.Artikelcode;
    case kOmschrijving:
      return g.Omschrijving;
    case kEenheid:
      return g.Eenheid;
    case kTeLeveren:
      return AantalTekst(g.TeLeveren, decimaal_);
    case kDeel:
      return g.Deel;
    case kArtikelnr:
      return g.Artikelnr < 0 ? QString() : QString::number(g.Artikelnr);
    default:
      return QString();
  }
}

bool TLijstVanGoederen::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != kDeel || role != Qt::EditRole)
    return false;
  // The stored text may differ from the one given, since it is bounded first; dataChanged makes
  // the view show the result.
  DeelZetten(index.row(), value.toString());
  return true;
}

Qt::ItemFlags TLijstVanGoederen::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == kDeel)
    f |= Qt::ItemIsEditable;
  return f;
}

QVariant TLijstVanGoederen::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  // The headings follow the kind of list, which changes only in Vullen, inside its model reset.
  const bool leveren = soort_ == tLijstSoort::Leveren;
  switch (section) {
    case kArtikelcode:
      return WoordSnelVertalen(QStringLiteral("Artikelcode"));
    case kOmschrijving:
      return WoordSnelVertalen(QStringLiteral("Artikelen"));
    case kEenheid:
      return WoordSnelVertalen(leveren ? QStringLiteral("Maat/eenheid") : QStringLiteral("Maat"));
    case kTeLeveren:
      return WoordSnelVertalen(leveren ? QStringLiteral("Te leveren") : QStringLiteral("Te factureren"));
    case kDeel:
      return WoordSnelVertalen(leveren ? QStringLiteral("Deellevering") : QStringLiteral("Deelfactuur"));
    default:
      return QString();
  }
}

bool IetsTeLeveren(const TLijstVanGoederen& lijst, const QString& titel) {
  if (lijst.HeeftIetsTeLeveren())
    return true;
  ShowMessageDialog(titel, 7034, QString(), QString(), kMsgInformatie);
  return false;
}

// Books only for a sale of type "BESTELLING", in any case, and only when an amount changed. The
// first amount passed on is the change in what remains open: with dAantal 0 and dGeleverd 4 the
// call gets -4 and 4.
void VerkoopregelVoorraadBoeken(const QString& handelingType, int artikelnr, const QString& locatie,
                                const QDateTime& tht, Currency dAantal, Currency dGeleverd) {
  if (handelingType.toUpper() != QLatin1String("BESTELLING") || (dAantal == Currency() && dGeleverd == Currency()))
    return;
  const int plaats = GeefLocatieOmschrijvingVanArtikel(locatie, artikelnr);
  Mutatie_WijzigingVerkoopAantal(artikelnr, vovVerhoging, dAantal - dGeleverd, dGeleverd, nullptr, plaats, tht, true,
                                 false);
}

// The list itself is not updated here, so a second call with the same list would add the same
// parts again.
void GeleverdeAantallenBijwerken(TDbConnection& db, const TLijstVanGoederen& lijst) {
  if (lijst.Regels().isEmpty() || lijst.Regels().first().Omschrijving.isEmpty())
    return;
  const auto werk = [&] {
    const QString type = VerkoophandelingVastzetten(db, lijst.Verkoophandelingnr());
    // The sale number in the condition makes a line that was removed or belongs to another sale
    // return no row, and such a line is skipped. The lock clause asks for the row before it is
    // updated, without waiting for another holder.
    const QString regelSql =
        QStringLiteral("SELECT Artikelnr, locatie, tht FROM Verkoop WHERE Nummer = ? AND Verkoophandelingnr = ?") +
        db.LockRowsNowaitClause();
    for (int i = 0; i < lijst.Regels().size(); ++i) {
      const Currency deel = lijst.DeelAantal(i);
      if (deel == Currency())
        continue;
      const rGoederenRegel& g = lijst.Regels()[i];
      const TDbResult r = db.Execute(regelSql, {g.Nummer, lijst.Verkoophandelingnr()});
      if (r.IsEmpty())
        continue;
      // Adds to the stored value and does not write a total from the list, which may be outdated:
      // if another workstation has booked 3 since, a part of 4 gives 7. COALESCE is needed because
      // null plus 4 would stay null in SQL.
      db.Execute(QStringLiteral("UPDATE Verkoop SET AantalGeleverd = COALESCE(AantalGeleverd, 0) + ? WHERE Nummer = ?"),
                 {TDbValue::Decimal(deel.Raw()), g.Nummer});
      const TDbRow& rij = r.rows[0];
      // The ordered amount does not change by delivering, hence the zero for dAantal.
      VerkoopregelVoorraadBoeken(type, static_cast<int>(rij[0].ToInt64()), rij[1].ToText(),
                                 rij[2].IsNull() ? QDateTime() : rij[2].ToDateTime(), Currency(), deel);
    }
  };
  // Within a caller's transaction nothing is committed here, so these bookings stand or fall with
  // the caller's other work. Otherwise an exception from werk skips the Commit.
  if (db.InCallerTransaction()) {
    werk();
    return;
  }
  TDbTransaction t(db);
  werk();
  t.Commit();
}

}  // namespace brevanto
