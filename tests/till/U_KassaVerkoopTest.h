#pragma once
// An open till sale on a generator administration of real size (with its
// tills, head cashiers, standard till customer and cashiers), once per
// engine: the till-only cashier "kassa" logged in, a new till sale current
// and a page with the barcode fields and "Zoeken" buttons the till pages
// carry, attached to the entry controller as the till pages attach it.

#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_FormRunner.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "till/U_KassaInvoer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace brevanto::test {

inline rBenchGrootte KassaGrootte() {
  rBenchGrootte g;
  g.articles = 300;
  g.customers = 20;
  g.lookupExtras = true;
  g.till = true;
  return g;
}

inline Currency Cur(const char* tekst) {
  return Currency::FromText(QString::fromLatin1(tekst));
}

// One line of the sale as stored.
struct rRegel {
  int artikel = -1;
  Currency aantal;
  bool handmatig = false;
  bool operator==(const rRegel&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const rRegel& r) {
  return out << "{" << r.artikel << " x " << r.aantal.ToText().toStdString() << (r.handmatig ? " by hand" : "")
             << "}";
}

// A plain article of the generator: its number, barcode and article code.
struct rArtikel {
  int nummer = -1;
  QString barcode;
  QString code;
};

class TKassaVerkoopTest : public TBenchAdministratieTest {
 protected:
  TKassaVerkoopTest() : TBenchAdministratieTest(KassaGrootte()) {}

  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    if (HasFatalFailure())
      return;
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    FormRunnerWaits() = {1, 1};
    kassier = static_cast<int>(Waarde("SELECT Nummer FROM Werknemers WHERE Inlognaam = 'kassa'").ToInt64());
    ASSERT_GT(kassier, 0);
    Inloggen(kassier, QStringLiteral("kassa"));
    const TDbResult r = Db().Execute(
        "SELECT a.Nummer, a.Barcode, a.Artikelcode FROM Artikels a WHERE a.Artikelgroep >= 0 AND "
        "(a.IsSnelkoppeling IS NULL OR a.IsSnelkoppeling = FALSE) AND a.Barcode IS NOT NULL AND NOT EXISTS "
        "(SELECT 1 FROM Artikels s WHERE s.IsSnelkoppeling = TRUE AND s.Snelkoppeling = a.Nummer) ORDER BY a.Nummer");
    for (std::size_t i = 0; i < r.rows.size() && artikelen.size() < 4; ++i)
      artikelen.push_back({static_cast<int>(r.rows[i][0].ToInt64()), r.rows[i][1].ToText(), r.rows[i][2].ToText()});
    ASSERT_EQ(artikelen.size(), 4u);
    NieuweVerkoop();

    pagina = std::make_unique<QWidget>();
    for (const char* naam : {"Edit_Barcode", "Edit_Barcode2"}) {
      auto* e = new QLineEdit(pagina.get());
      e->setObjectName(QString::fromLatin1(naam));
    }
    auto* zoeken = new QPushButton(QStringLiteral("Zoeken"), pagina.get());
    zoeken->setObjectName(QStringLiteral("cxButton3"));
    KassaInvoer().Koppelen(pagina.get());
  }

  void TearDown() override {
    pagina.reset();
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    QLocale::setDefault(QLocale::c());
  }

  void Inloggen(int nummer, const QString& naam) {
    LoggedInEmployeeNumber = nummer;
    LoggedInEmployeeName = naam;
    brModulesEnRechten().GetUserrights(nummer);
  }

  // A new till sale, current; its number.
  int NieuweVerkoop() {
    Dm().NieuweVerkoophandeling(sctPOS, -1, -1, -1, -1, /*cNieuweVerkoopForceren=*/true);
    verkoop = Verkoop();
    EXPECT_GT(verkoop, 0);
    return verkoop;
  }
  TDataMod_Ord& Dm() { return admin->DataMod(); }
  TDbValue Waarde(const QString& sql, const QList<TDbValue>& p = {}) { return Db().Execute(sql, p).Scalar(); }
  int Verkoop() { return Dm().Verkoophandelingen_Table->FieldByName("Nummer").AsInteger(); }
  int Klant() { return static_cast<int>(Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = ?", {Verkoop()}).ToInt64()); }

  // The lines of a sale (the current one when -1) as stored, in their order.
  QList<rRegel> Regels(int handeling = -1) {
    const TDbResult r = Db().Execute(
        "SELECT Artikelnr, Aantal, bedraghandmatiggewijzigd FROM Verkoop WHERE Verkoophandelingnr = ? ORDER BY Nummer",
        {handeling == -1 ? Verkoop() : handeling});
    QList<rRegel> regels;
    for (const TDbRow& rij : r.rows)
      regels.push_back({static_cast<int>(rij[0].ToInt64()), Currency::FromRaw(rij[1].ToDecimalRaw()),
                        !rij[2].IsNull() && rij[2].ToBool()});
    return regels;
  }
  // Makes the line of that article current in the lines table.
  void RegelKiezen(int artikel) {
    ASSERT_TRUE(Dm().Verkoop_Table->Locate("Artikelnr", {artikel}));
  }
  QLineEdit* Veld(const char* naam) { return pagina->findChild<QLineEdit*>(QString::fromLatin1(naam)); }

  int kassier = -1;
  int verkoop = -1;
  std::vector<rArtikel> artikelen;
  std::unique_ptr<QWidget> pagina;
};

}  // namespace brevanto::test
