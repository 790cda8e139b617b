/*
 * Prepares a till on a test administration so that tests can make a sale, settle it and read back
 * what was stored. SetUp builds on the base fixture, then adds the print module, receipt template,
 * till, customer address and settings that a till sale relies on. Kassaverkoop makes the sale
 * through the data module, while Bonnen, Betalingen and HoogsteBon read receipts and payments
 * straight from the database. The locale, the print hook and HuidigeKassanummer outlive a single
 * test, so TearDown puts them back.
 */
#pragma once
// A till on an administration of real size, once per engine: till 1, the
// standard till customer with an invoice address, cash rounding to five
// cents, the shipped till receipt in the administration's documents, no
// payment forms until a test makes them; till sales of 17.37 made through
// the data module's components.

#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_Instellingen.h"
#include "relations/U_DataMod_Print.h"
#include "sales/support/U_VerkoopTest.h"
#include "support/U_TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace brevanto::test {

class TAfrekenTest : public TVerkoopBenchTest {
 protected:
  void SetUp() override {
    // Saved before anything can return early, because GoogleTest runs TearDown even after a failed
    // or skipped SetUp and the old locale is restored there.
    oud_ = QLocale();
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    TVerkoopBenchTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so it has to be checked here
    // before admin and the database are used.
    if (HasFatalFailure() || IsSkipped())
      return;
    print = std::make_unique<TDataMod_Print>();
    TDataMod_Print::TestHook().opWachten = [](int) {};
    const QString map = admin->Folder() + QStringLiteral("/documents/nl");
    QDir().mkpath(map);
    // QFile::copy does not overwrite, so a receipt already present in the target folder also fails
    // here.
    ASSERT_TRUE(QFile::copy(test::SourcePath(QStringLiteral("share/documents/nl/kassabon.rtf")),
                            map + QStringLiteral("/kassabon.rtf")));
    InstellingOpslaan("Sales_POSInvoice_BasicFile", "[admin_path]/documents/nl/kassabon.rtf");
    if (Waarde("SELECT COUNT(*) FROM Kassas WHERE Nummer = 1").ToInt64() == 0)
      Db().Execute("INSERT INTO Kassas (Nummer, Omschrijving) VALUES (1, 'Kassa 1')");
    HuidigeKassanummer = 1;
    klant = static_cast<int>(Waarde("SELECT MIN(Nummer) FROM Klanten").ToInt64());
    // An existing address of type F or P is kept; only a customer with neither gets an F address.
    if (Waarde("SELECT COUNT(*) FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? AND Adrestype IN "
               "('F', 'P')",
               {klant})
            .ToInt64() == 0)
      Db().Execute("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat) VALUES ('K', ?, "
                   "'F', 1, 'Marktplein 1')",
                   {klant});
    SetPos_StdCustomer(klant);
    InstellingNrOpslaanInt(tInstellingNr::POS_RoundingTotal, QString(), 1);
    Db().Execute("DELETE FROM kassabetalingen");
  }
  void TearDown() override {
    HuidigeKassanummer = 0;
    TDataMod_Print::TestHook() = {};
    print.reset();
    TVerkoopBenchTest::TearDown();
    QLocale::setDefault(oud_);
  }
  // Adds a payment form and returns its key, which RETURNING yields from the same insert.
  int Vorm(const char* naam, bool pin, int volgorde) {
    return static_cast<int>(Db().Execute("INSERT INTO kassabetalingen (Omschrijving, pin, Volgorde) VALUES (?, ?, ?) "
                                         "RETURNING Nummer",
                                         {QString::fromUtf8(naam), pin, volgorde})
                                .Scalar()
                                .ToInt64());
  }
  // A new till sale of 17.37 (four of one article and one of another),
  // current; its number.
  int Kassaverkoop() {
    int k = -1;
    int v = -1;
    EXPECT_TRUE(Dm().NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, true, k, v));
    Dm().Verkoophandelingen_Table->Post();
    // The amounts are line totals, not unit prices: 14.36 + 3.01 = 17.37.
    Regel(artikelen[0], "4", "0", "14.36");
    Regel(artikelen[1], "1", "0", "3.01");
    QueueLeeg();
    EXPECT_EQ(Dec(Waarde("SELECT BedragIncBTW FROM Verkoophandelingen WHERE Nummer = ?", {v})), C("17.37"));
    return v;
  }
  int HuidigeVerkoop() { return Dm().Verkoophandelingen_Table->FieldByName("Nummer").AsInteger(); }
  // Gives 0 when no till receipt exists yet, so a test can compare before and after.
  qint64 HoogsteBon() {
    return Waarde("SELECT COALESCE(MAX(Factuurnummer), 0) FROM Factuur WHERE Kassanummer > 0").ToInt64();
  }
  struct rBon {
    int sleutel = -1;
    qint64 nummer = 0;
  };
  // The query sets no order, so don't rely on the sequence when a sale has several receipts.
  QList<rBon> Bonnen(int verkoop) {
    QList<rBon> bonnen;
    for (const TDbRow& r :
         Db().Execute("SELECT Nummer, Factuurnummer FROM Factuur WHERE Verkoophandelingnr = ?", {verkoop}).rows)
      bonnen << rBon{static_cast<int>(r[0].ToInt64()), r[1].ToInt64()};
    return bonnen;
  }
  QStringList Betalingen(qint64 nummer) {
    QStringList b;
    for (const TDbRow& r : Db().Execute("SELECT Kassabetalingnr, Bedrag FROM Verkoopbetalingen WHERE Factuurnr = ? "
                                        "ORDER BY Kassabetalingnr",
                                        {TDbValue::Decimal(nummer * 10000)})
                               .rows)
      b << QString::number(r[0].ToInt64()) + QLatin1Char('=') + Dec(r[1]).ToText();
    return b;
  }

  std::unique_ptr<TDataMod_Print> print;
  int klant = -1;
  QLocale oud_;
};

}  // namespace brevanto::test
