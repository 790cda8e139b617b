// Adding articles to a purchase handling, and whether another workstation
// holds it.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"

namespace brevanto {

namespace {

// A column the table does not have reads as empty text, so in the line comparison below it agrees
// with an empty argument.
QString Tekst(const TDataSet& ds, const char* veld) {
  const TField* f = ds.FindField(QString::fromLatin1(veld));
  return f ? f->AsString() : QString();
}

// A column the table does not have is passed over silently, the counterpart of Tekst on the
// reading side.
void TekstZetten(TDataSet& ds, const char* veld, const QString& waarde) {
  if (ds.FindField(QString::fromLatin1(veld)))
    TDataMod_Ord::SetStringFieldValue(ds, QString::fromLatin1(veld), waarde);
}

// A NULL delivery date becomes the null QDate, and the time part is dropped, so only calendar days
// are compared.
QDate Datum(const TDataSet& ds) {
  const TField& f = ds.FieldByName(QStringLiteral("Verwachteleverdatum"));
  return f.IsNull() ? QDate() : f.AsDateTime().date();
}

}  // namespace

// Books the quantities on an existing line when article, extra description, unit price, delivery
// date, location and notes all agree; otherwise appends a line. Omschrijving and Maat are not
// compared, so on a match the line keeps its own.
void TDataMod_Ord::ArtikelAanInkoopToevoegen(int cArtikelnr, const QString& cOmschrijving, const QString& cMaat,
                                             const QString& cExtraomschrijving, Currency cAantalIngekocht,
                                             Currency cAantalGeleverd, Currency cAantalBetaald,
                                             Currency cInkoopPrijsPerStuk, const QDate& cVerwachteLeverdatum,
                                             const QString& cLocatie, const QString& cAantekeningen) {
  TBusyCursor busy;
  TMBTable& regels = *Inkoop_Table;
  if (!regels.Active())
    regels.Open();
  // An invalid date is reduced to the null date, the value Datum gives for a NULL column, so two
  // undated lines count as equal.
  const QDate datum = cVerwachteLeverdatum.isValid() ? cVerwachteLeverdatum : QDate();
  bool gevonden = false;
  // Locate only brings the cursor to a row of this article. The rows after it can belong to other
  // articles, which is why the loop tests the number again on each row.
  if (regels.Locate(QStringLiteral("Artikelnr"), {cArtikelnr})) {
    for (; !regels.Eof(); regels.Next()) {
      if (regels.FieldByName(QStringLiteral("Artikelnr")).AsInteger() == cArtikelnr &&
          Tekst(regels, "ExtraOmschrijving") == cExtraomschrijving &&
          regels.FieldByName(QStringLiteral("InkoopPrijsPerStuk")).AsCurrency() == cInkoopPrijsPerStuk &&
          Datum(regels) == datum && Tekst(regels, "locatie") == cLocatie &&
          Tekst(regels, "Aantekeningen") == cAantekeningen) {
        gevonden = true;
        break;
      }
    }
  }
  if (gevonden) {
    regels.Edit();
    // Quantities are added, not replaced: a line with 5 bought and 2 delivered, called with 3 and
    // 1, ends at 8 and 3. The price needs no update because it was part of the match.
    for (const auto& [veld, erbij] :
         {std::pair{"AantalIngekocht", cAantalIngekocht}, std::pair{"AantalGeleverd", cAantalGeleverd},
          std::pair{"AantalBetaald", cAantalBetaald}}) {
      TField& f = regels.FieldByName(QString::fromLatin1(veld));
      f.SetAsCurrency(f.AsCurrency() + erbij);
    }
  } else {
    regels.Append();
    regels.FieldByName(QStringLiteral("Artikelnr")).SetAsInteger(cArtikelnr);
    TekstZetten(regels, "Omschrijving", cOmschrijving);
    TekstZetten(regels, "Maat", cMaat);
    TekstZetten(regels, "ExtraOmschrijving", cExtraomschrijving);
    regels.FieldByName(QStringLiteral("AantalIngekocht")).SetAsCurrency(cAantalIngekocht);
    regels.FieldByName(QStringLiteral("AantalGeleverd")).SetAsCurrency(cAantalGeleverd);
    regels.FieldByName(QStringLiteral("AantalBetaald")).SetAsCurrency(cAantalBetaald);
    regels.FieldByName(QStringLiteral("InkoopPrijsPerStuk")).SetAsCurrency(cInkoopPrijsPerStuk);
    // Without a date the column is not touched, and a later call without a date can match this
    // line again as long as it is NULL.
    if (datum.isValid())
      regels.FieldByName(QStringLiteral("Verwachteleverdatum")).SetAsDateTime(QDateTime(datum, QTime(0, 0)));
    TekstZetten(regels, "locatie", cLocatie);
    TekstZetten(regels, "Aantekeningen", cAantekeningen);
  }
  // The post books an order's change on stock (the line's record events).
  regels.Post();
}

// Tries to lock the current purchase and its lines without waiting. Only the error code dbeLocked
// counts as held by another; other database errors go on to the caller.
bool TDataMod_Ord::Purchase_LockedByOtherSession() {
  bool locked = false;
  {
    TBusyCursor busy;
    TMBTable& kop = *Inkoophandelingen_Table;
    if (!kop.Active() || kop.IsEmpty())
      return false;
    TDbConnection& db = EDBDatabase.Connection();
    const QString slot = db.LockRowsNowaitClause();
    if (slot.isEmpty())
      return false;  // one writer holds the whole file: nobody else holds a row
    // The header and its lines in one probe, without moving the grid: the
    // locks go again at once (a rolled-back savepoint releases them).
    const int nummer = kop.FieldByName(QStringLiteral("Nummer")).AsInteger();
    // Inside a running transaction the probe gets its own savepoint, so undoing it leaves the
    // caller's earlier work in that transaction intact.
    const bool binnen = db.InTransaction();
    static const QString kPunt = QStringLiteral("brv_inkoop");
    if (binnen)
      db.Savepoint(kPunt);
    try {
      const TDbGuardedStatements guard(db);
      db.Execute(QStringLiteral("SELECT Nummer FROM Inkoophandelingen WHERE Nummer = ?") + slot, {nummer});
      db.Execute(QStringLiteral("SELECT Nummer FROM Inkoop WHERE Inkoophandelingnr = ?") + slot, {nummer});
    } catch (const EDatabaseError& e) {
      // With the connection gone there is no savepoint left to roll back, so the error goes
      // straight on.
      if (e.IsConnectionLoss())
        throw;
      locked = e.ErrorCode() == dbeLocked;
      if (!locked) {
        // The savepoint is undone before the rethrow, so the caller gets its transaction back as
        // it stood before the probe.
        if (binnen) {
          db.RollbackToSavepoint(kPunt);
          db.ReleaseSavepoint(kPunt);
        }
        throw;
      }
    }
    if (binnen) {
      db.RollbackToSavepoint(kPunt);
      db.ReleaseSavepoint(kPunt);
    }
  }
  // The message waits until the block above has ended: by then the savepoint is released and the
  // busy cursor is gone while the user reads.
  if (locked)
    ShowMessageDialog(QString(), 31070, QString(), QString(), kMsgWaarschuwing, 31071);
  return locked;
}

}  // namespace brevanto
