#pragma once
// A sale on a fresh administration of each engine, for the tests of totals
// and discounts: the VAT tariffs "Hoog" (21 %, the base) and "Laag" (9 %),
// a customer, sales and lines posted through the data module's components,
// and the header's stored figures.

#include "data/datamodule/MBTable.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"

namespace brevanto::test {

inline Currency C(const char* text) {
  return Currency::FromText(QString::fromLatin1(text));
}

inline TDbValue D(const char* text) {
  return TDbValue::Decimal(C(text).Raw());
}

// A new sale of the data module's current customer, current; its number.
inline int NieuweVerkoop(TDataMod_Ord& dm, const char* type) {
  TMBTable& h = *dm.Verkoophandelingen_Table;
  h.Append();
  h.FieldByName("Type").SetAsString(type);
  h.Post();
  return h.FieldByName("Nummer").AsInteger();
}

class TVerkoopTest : public TDataModTest {
 protected:
  void SetUp() override {
    TDataModTest::SetUp();
    Db().Execute("INSERT INTO BTW (Naam, Hoogte, Omschrijving, Basistarief) VALUES ('Hoog', 21, 'Hoog', TRUE)");
    Db().Execute("INSERT INTO BTW (Naam, Hoogte, Omschrijving, Basistarief) VALUES ('Laag', 9, 'Laag', FALSE)");
    TMBTable& k = *Dm().Klanten_Table;
    k.Append();
    k.FieldByName("Bedrijfsnaam").SetAsString("Bloemist Jansen");
    k.Post();
  }
  // A new sale of the current customer, current.
  int Verkoop(const char* type) { return NieuweVerkoop(Dm(), type); }
  int Handeling() { return Dm().Verkoophandelingen_Table->FieldByName("Nummer").AsInteger(); }
  // A figure of the current sale's header as stored.
  Currency Kop(const char* kolom) {
    const TDbValue v =
        Waarde(QStringLiteral("SELECT %1 FROM Verkoophandelingen WHERE Nummer = ?").arg(kolom), {Handeling()});
    return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
  }
};

inline Currency Dec(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

// A sale's run on an administration of real size with stock, once per
// engine: the first four plain articles (no shortcuts, not archived), lines
// posted through the data module's components (an order's line books its
// stock) and the articles' figures as stored.
class TVerkoopBenchTest : public TBenchAdministratieTest {
 protected:
  TVerkoopBenchTest() : TBenchAdministratieTest({300, 20, 0, false, 0, false, false, -1, true}) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    if (HasFatalFailure() || IsSkipped())
      return;
    const TDbResult r = Db().Execute(
        "SELECT Nummer FROM Artikels WHERE (IsSnelkoppeling IS NULL OR IsSnelkoppeling = FALSE) AND Artikelgroep >= 0 "
        "ORDER BY Nummer");
    for (std::size_t i = 0; i < r.rows.size() && artikelen.size() < 4; ++i)
      artikelen << static_cast<int>(r.rows[i][0].ToInt64());
    ASSERT_EQ(artikelen.size(), 4);
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  TDbValue Waarde(const QString& sql, const QList<TDbValue>& p = {}) { return Db().Execute(sql, p).Scalar(); }
  int Regel(int artikel, const char* aantal, const char* geleverd = "0", const char* bedrag = "10") {
    TMBTable& r = *Dm().Verkoop_Table;
    r.Append();
    r.FieldByName("Artikelnr").SetAsInteger(artikel);
    r.FieldByName("Aantal").SetAsCurrency(C(aantal));
    r.FieldByName("AantalGeleverd").SetAsCurrency(C(geleverd));
    r.FieldByName("Bedrag").SetAsCurrency(C(bedrag));
    r.Post();
    return r.FieldByName("Nummer").AsInteger();
  }
  Currency Artikel(int art, const char* kolom) {
    return Dec(Waarde(QStringLiteral("SELECT %1 FROM Artikels WHERE Nummer = ?").arg(kolom), {art}));
  }
  // The stock queue worked off.
  void QueueLeeg() {
    for (int n = admin->DataMut().VoorraadQueueVerwerken(); n > 0; n = admin->DataMut().VoorraadQueueVerwerken()) {
    }
  }
  QList<int> artikelen;
};

}  // namespace brevanto::test
