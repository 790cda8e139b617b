#pragma once
// A sale on a fresh administration of each engine, for the tests of totals
// and discounts: the VAT tariffs "Hoog" (21 %, the base) and "Laag" (9 %),
// a customer, sales and lines posted through the data module's components,
// and the header's stored figures.

#include "data/datamodule/MBTable.h"
#include "support/core/U_DataModTest.h"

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

}  // namespace brevanto::test
