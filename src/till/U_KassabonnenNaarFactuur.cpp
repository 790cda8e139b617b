#include "till/U_KassabonnenNaarFactuur.h"

#include "data/administrations/U_Inlogstatus.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Currency.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"
#include "sales/U_Factureren.h"

#include <QHash>
#include <QList>
#include <QTime>

#include <optional>
#include <vector>

namespace brevanto {
namespace {

std::function<void(const char*)>& TestHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

void Punt(const char* punt) {
  if (TestHook())
    TestHook()(punt);
}

Currency Bedrag(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

TDbValue Decimaal(Currency c) {
  return TDbValue::Decimal(c.Raw());
}

// The columns of an invoice line that a copy takes: every column from the
// third on (the line's own key and its invoice are the new line's), but the
// insert time the new row gets of its own.
QStringList KopieKolommen(TDbConnection& db) {
  QStringList kolommen;
  const std::optional<TDbTableDef> def = db.ReadTable(QStringLiteral("Factuurartikel"));
  if (!def)
    throw EDatabaseError(dbeNotFound, QStringLiteral("table Factuurartikel"));
  for (qsizetype i = 2; i < def->columns.size(); ++i)
    if (def->columns[i].name.compare(QLatin1String("CreatedOn"), Qt::CaseInsensitive) != 0)
      kolommen << def->columns[i].name;
  return kolommen;
}

// What decides whether two lines are one line of the invoice: discount,
// price and rate to the ten-thousandth, the texts exactly, the same day.
struct rRegelSleutel {
  qint64 korting = 0, prijs = 0, btw = 0;
  QString extrainfo, omschrijving, maat, artikelcode, grootboek;
  QDate datum;
  bool operator==(const rRegelSleutel&) const = default;
};

size_t qHash(const rRegelSleutel& s, size_t seed = 0) {
  return qHashMulti(seed, s.korting, s.prijs, s.btw, s.extrainfo, s.omschrijving, s.maat, s.artikelcode, s.grootboek,
                    s.datum);
}

// A line of the new invoice: the copied values of the first receipt line
// of its kind, with the quantity and amount of all of them.
struct rFactuurregel {
  TDbRow waarden;
  Currency aantal, bedrag;
};

struct rKassabon {
  int nummer = 0;
  qint64 factuurnummer = 0;
};

class EBonGenomen : public std::exception {
 public:
  explicit EBonGenomen(qint64 n) : bon(n) {}
  qint64 bon;
};

bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

// After the transaction went back the sales table may stand on a sale that
// no longer exists: it is read again on the customer.
void VerkopenHerstellen(TDataMod_Ord& dm, int klantnr) {
  try {
    if (InBewerking(*dm.Verkoophandelingen_Table))
      dm.Verkoophandelingen_Table->Cancel();
    dm.Verkoophandelingen_Table->Refresh();
    dm.Klant_Vinden(klantnr);
  } catch (const std::exception&) {
    // The tables are read again on the next move; the run's answer stands.
  }
}

}  // namespace

void KassabonnenNaarFactuur_SetTestHook(std::function<void(const char*)> hook) {
  TestHook() = std::move(hook);
}

void VorigeKalendermaand(const QDate& vandaag, QDate& van, QDate& tm) {
  const QDate eerste(vandaag.year(), vandaag.month(), 1);
  tm = eerste.addDays(-1);
  van = QDate(tm.year(), tm.month(), 1);
}

rKassabonnenNaarFactuur KassabonnenNaarFactuurOmzetten(int klantnr, const QDate& van, const QDate& tm,
                                                       const tKassabonVoortgang& voortgang) {
  rKassabonnenNaarFactuur uit;
  if (!DataMod_Ord || !van.isValid() || !tm.isValid() || klantnr <= 0)
    return uit;
  TDataMod_Ord& dm = *DataMod_Ord;
  TDbConnection& db = dm.EDBDatabase.Connection();
  const TBusyCursor busy;

  // The customer's receipts of the period not yet on an invoice, by one
  // query with the customer and the dates bound. A receipt carries its
  // till's number; a till invoice carries it negated and is an invoice
  // already, never taken onto another.
  std::vector<rKassabon> bonnen;
  for (const TDbRow& r :
       db.Execute(QStringLiteral("SELECT f.Nummer, f.Factuurnummer FROM Factuur f JOIN Verkoophandelingen vh ON "
                                 "vh.Nummer = f.Verkoophandelingnr WHERE f.Datum >= ? AND f.Datum <= ? AND "
                                 "f.Kassanummer > 0 AND f.NaarFactuur IS NULL AND vh.Klantnr = ? "
                                 "ORDER BY f.Nummer"),
                  {van, tm, klantnr})
           .rows)
    bonnen.push_back({static_cast<int>(r[0].ToInt64()), Bedrag(r[1]).RoundedToInteger()});
  if (bonnen.empty())
    return uit;

  // Their lines, receipt by receipt in the query's order, merged as they
  // come onto the lines of the new invoice.
  const QStringList kolommen = KopieKolommen(db);
  const auto kolom = [&](const char* naam) {
    for (qsizetype k = 0; k < kolommen.size(); ++k)
      if (kolommen[k].compare(QLatin1String(naam), Qt::CaseInsensitive) == 0)
        return static_cast<int>(k);
    throw EDatabaseError(dbeNotFound, QStringLiteral("column Factuurartikel.") + QLatin1String(naam));
  };
  const int kAantal = kolom("Aantal"), kBedrag = kolom("Bedrag"), kKorting = kolom("VerleendeKorting"),
            kPrijs = kolom("Prijs"), kBtw = kolom("BTWHoogte"), kExtra = kolom("Extrainfo"),
            kOms = kolom("Omschrijving"), kMaat = kolom("Maat"), kCode = kolom("Artikelcode"),
            kGrootboek = kolom("Grootboeknummer"), kDatum = kolom("Datum"), kPartij = kolom("PartijCode"),
            kRegelNr = kolom("VerkoopRegelNr");
  QStringList select;
  for (const QString& k : kolommen)
    select << db.Quote(k);
  const QString regelsSql = QStringLiteral("SELECT %1 FROM Factuurartikel WHERE FactuurReferentieNummer = ? ORDER BY "
                                           "Nummer")
                                .arg(select.join(QStringLiteral(", ")));
  std::vector<rFactuurregel> regels;
  QHash<rRegelSleutel, size_t> plaats;
  const int totaal = static_cast<int>(bonnen.size());
  for (int i = 0; i < totaal; ++i) {
    if (voortgang && (i % 50 == 0) && !voortgang(i, totaal)) {
      uit.Geannuleerd = true;
      return uit;
    }
    for (TDbRow& r : db.Execute(regelsSql, {TDbValue::Decimal(static_cast<qint64>(bonnen[i].nummer) * 10000)}).rows) {
      rRegelSleutel s{Bedrag(r[kKorting]).Raw(),
                      Bedrag(r[kPrijs]).Raw(),
                      Bedrag(r[kBtw]).Raw(),
                      r[kExtra].ToText(),
                      r[kOms].ToText(),
                      r[kMaat].ToText(),
                      r[kCode].ToText(),
                      r[kGrootboek].ToText(),
                      r[kDatum].IsNull() ? QDate() : r[kDatum].ToDate()};
      const auto gevonden = plaats.constFind(s);
      if (gevonden != plaats.constEnd()) {
        rFactuurregel& regel = regels[*gevonden];
        regel.aantal += Bedrag(r[kAantal]);
        regel.bedrag += Bedrag(r[kBedrag]);
        continue;
      }
      rFactuurregel regel{r, Bedrag(r[kAantal]), Bedrag(r[kBedrag])};
      regel.waarden[kPartij] = TDbValue();
      regel.waarden[kRegelNr] = TDbValue();
      plaats.insert(s, regels.size());
      regels.push_back(std::move(regel));
    }
  }
  if (voortgang && !voortgang(totaal, totaal)) {
    uit.Geannuleerd = true;
    return uit;
  }

  Punt("gelezen");
  // The new sale belongs to the current customer of the data module.
  if (!dm.Klant_Vinden(klantnr)) {
    uit.Fout = QStringLiteral("customer %1 not found").arg(klantnr);
    return uit;
  }
  QStringList invoegKolommen{QStringLiteral("FactuurReferentieNummer")};
  invoegKolommen << select;
  const QString invoegSql = QStringLiteral("INSERT INTO Factuurartikel (%1) VALUES (%2)")
                                .arg(invoegKolommen.join(QStringLiteral(", ")),
                                     QStringList(invoegKolommen.size(), QStringLiteral("?")).join(u','));
  const QDate vandaag = QDate::currentDate();
  const QTime nu = QTime::currentTime();
  try {
    TDbTransaction tx(db);
    int klant = -1, verkoop = -1;
    if (!dm.NieuweVerkoophandeling(sctManual, -1, -1, -1, -1, true, klant, verkoop) || verkoop <= 0)
      throw EDatabaseError(dbeInvalidState, QStringLiteral("no new sale was made"));
    dm.Verkoophandelingen_OfferteOmzettenNaarBestelling(1, 0);
    Punt("verkoop");
    const TDbResult kop = db.Execute(
        QStringLiteral("SELECT Levvoorw, Verkoopcode FROM Verkoophandelingen WHERE Nummer = ?"), {verkoop});
    if (kop.IsEmpty())
      throw EDatabaseError(dbeNotFound, QStringLiteral("sale %1").arg(verkoop));
    const int factuur = static_cast<int>(
        db.Execute(QStringLiteral("INSERT INTO Factuur (Verkoophandelingnr, Levvoorw, Verkoopcode, Datum, Tijd, "
                                  "Betaald, Levering, Personeelnummer, Processing, NaarFactuur) "
                                  "VALUES (?, ?, ?, ?, ?, TRUE, 0, ?, TRUE, -1) RETURNING Nummer"),
                   {TDbValue::Decimal(static_cast<qint64>(verkoop) * 10000), kop.rows[0][0], kop.rows[0][1], vandaag,
                    nu, LoggedInEmployeeNumber})
            .Scalar()
            .ToInt64());
    const TDbValue referentie = TDbValue::Decimal(static_cast<qint64>(factuur) * 10000);
    for (rFactuurregel& regel : regels) {
      regel.waarden[kAantal] = Decimaal(regel.aantal);
      regel.waarden[kBedrag] = Decimaal(regel.bedrag);
      QList<TDbValue> waarden{referentie};
      for (const TDbValue& v : regel.waarden)
        waarden << v;
      db.Execute(invoegSql, waarden);
    }
    // Each receipt is taken only while no invoice has it: a receipt that
    // another workstation invoiced meanwhile undoes the whole run.
    for (const rKassabon& bon : bonnen) {
      if (db.Execute(QStringLiteral("UPDATE Factuur SET NaarFactuur = ? WHERE Nummer = ? AND NaarFactuur IS NULL"),
                     {factuur, bon.nummer})
              .rowsAffected != 1)
        throw EBonGenomen(bon.factuurnummer);
      Punt("bon");
    }
    // The number last, under the lock every workstation takes for invoice
    // numbers: the stored last number + 1, past the numbers in use.
    db.TransactionLock(FactuurnummerSlotNaam());
    const qint64 nummer = VolgendVrijFactuurnummer(db);
    db.Execute(QStringLiteral("UPDATE Factuur SET Factuurnummer = ?, Processing = FALSE WHERE Nummer = ?"),
               {TDbValue::Decimal(nummer * 10000), factuur});
    if (FactuurnummerAantal(db, nummer) != 1)
      throw EDatabaseError(dbeInvalidState, GeefBericht(QStringLiteral("32012"), QString::number(nummer)));
    if (!LaatsteFactuurnummerZetten(db, nummer))
      throw EDatabaseError(dbeInvalidState, QStringLiteral("the last invoice number was not stored"));
    Punt("nummer");
    tx.Commit();
    uit.Gemaakt = true;
    uit.Factuurnr = factuur;
    uit.Factuurnummer = nummer;
    uit.Verkoophandelingnr = verkoop;
    uit.Kassabonnen = totaal;
    uit.Factuurregels = static_cast<int>(regels.size());
  } catch (const EBonGenomen& e) {
    VerkopenHerstellen(dm, klantnr);
    uit.GenomenKassabon = e.bon;
    uit.Fout = GeefBericht(QStringLiteral("32710"), QString::number(e.bon));
    return uit;
  } catch (const EDatabaseError& e) {
    VerkopenHerstellen(dm, klantnr);
    uit.Fout = e.Message();
    return uit;
  } catch (const std::exception& e) {
    VerkopenHerstellen(dm, klantnr);
    uit.Fout = QString::fromUtf8(e.what());
    return uit;
  }
  // The data module shows the new sale with its invoice.
  try {
    if (InBewerking(*dm.Verkoophandelingen_Table))
      dm.Verkoophandelingen_Table->Post();
    dm.Verkoophandeling_Vinden(uit.Verkoophandelingnr, true);
    if (dm.Factuur_Table && dm.Factuur_Table->Active()) {
      dm.Factuur_Table->Refresh();
      dm.Factuur_Table->Locate(QStringLiteral("Nummer"), {uit.Factuurnr});
    }
  } catch (const std::exception&) {
    // The invoice stands; the tables follow on the next move.
  }
  return uit;
}

}  // namespace brevanto
