#include "data/maintenance/U_HistorieNulzetten.h"

#include "foundation/U_NumbersAndDates.h"
#include "platform/db/U_DbConnection.h"

#include <QStringList>

namespace brevanto {

namespace {

// Runs the work in one transaction: rolled back whole when it throws.
template <typename F>
void InTransactie(TDbConnection& db, F&& werk) {
  db.StartTransaction();
  try {
    werk();
    db.Commit();
  } catch (...) {
    db.Rollback();
    throw;
  }
}

}  // namespace

QString VerkoopSelectie(bool opLeveringsdatum, QDate datum, bool openBehouden) {
  const QString d = SqlDateLiteral(true, datum);
  QString selectie =
      opLeveringsdatum
          ? QStringLiteral("  Where ((H.leveringsdatum <= %1) or ((H.leveringsdatum IS NULL) and (H.Datum <= %1)))")
                .arg(d)
          : QStringLiteral("  Where (H.Datum <= %1)").arg(d);
  // Only a sale marked as handled goes: one whose mark was never set may
  // still be waiting, and a sale is not deleted on a guess.
  if (openBehouden)
    selectie += QStringLiteral(" And H.NogBehandelen <> true");
  return selectie;
}

void VoorraadOpNulZetten(TDbConnection& db) {
  InTransactie(db, [&] {
    db.Execute(
        QStringLiteral("Update Artikels\n"
                       "set Voorraad = 0, Comvoorraad = 0, GeplandInkomend = 0, \n"
                       "GeplandUitgaand = 0, netstock = 0"));
    db.Execute(QStringLiteral("DELETE FROM artikelvoorraad"));
    db.Execute(QStringLiteral("DELETE FROM voorraadmutaties"));
  });
}

void InkoopVerwijderen(TDbConnection& db) {
  InTransactie(db, [&] {
    db.Execute(QStringLiteral("DELETE FROM Inkoop"));
    db.Execute(QStringLiteral("DELETE FROM Inkoophandelingen"));
  });
}

QList<int> VerkopenVerwijderen(TDbConnection& db, const QString& selectie) {
  QList<int> batches;
  InTransactie(db, [&] {
    batches.clear();
    db.Execute(QStringLiteral("DELETE from Factuurartikel\n"
                              "where FactuurReferentieNummer in (\n"
                              "  Select Nummer from Factuur\n"
                              "  where Verkoophandelingnr IN (select Nummer from Verkoophandelingen H\n") +
               selectie + QStringLiteral("\n))"));
    db.Execute(QStringLiteral("DELETE from Factuur\n"
                              "where Verkoophandelingnr IN (\n"
                              "  select Nummer from Verkoophandelingen H\n") +
               selectie + QStringLiteral("\n)"));
    // The lines go by the sales' numbers, a few hundred at a time, so that no
    // statement grows without bound. The numbers are the database's own.
    QStringList nummers;
    const auto lijnenVerwijderen = [&] {
      db.Execute(QStringLiteral("DELETE from Verkoop\nwhere Verkoophandelingnr IN (") +
                 nummers.join(QStringLiteral(", ")) + QStringLiteral(")"));
      batches << static_cast<int>(nummers.size());
      nummers.clear();
    };
    const TDbResult verkopen = db.Execute(QStringLiteral("select Nummer from Verkoophandelingen H ") + selectie);
    for (const auto& rij : verkopen.rows) {
      nummers << QString::number(rij[0].ToInt64());
      if (nummers.size() == (batches.isEmpty() ? 501 : 500))
        lijnenVerwijderen();
    }
    if (!nummers.isEmpty())
      lijnenVerwijderen();
    db.Execute(QStringLiteral("DELETE from Verkoophandelingen\nwhere Nummer IN (select Nummer from "
                              "Verkoophandelingen H\n") +
               selectie + QStringLiteral(")"));
  });
  return batches;
}

}  // namespace brevanto
