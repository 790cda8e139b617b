#pragma once
// A test of the data module on a fresh administration, on each engine: the
// administration connected (moved to the PostgreSQL test cluster for that
// engine), its tables opened, a scripted presenter answering its messages.
//
//   class MyTest : public test::TDataModTest {};
//   TEST_P(MyTest, ...) { Dm().Klanten_Table->Append(); ... }
//   INSTANTIATE_TEST_SUITE_P(Engines, MyTest, ::testing::Values(deSQLite, dePostgreSQL), ...);

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Modules.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace brevanto::test {

class TDataModTest : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    admin.VersieActueel();
    ASSERT_TRUE(admin.Verbinden());
    if (GetParam() == dePostgreSQL)
      admin.NaarPostgres();
    ASSERT_EQ(Db().Engine(), GetParam());
    ASSERT_TRUE(Dm().BestandenOpenen(false, false));
  }
  void TearDown() override {
    InlogstatusWissen();
    brModulesEnRechten().Clear();
  }
  TDataMod_Ord& Dm() { return admin.DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }
  TDbValue Waarde(const QString& sql, const QList<TDbValue>& params = {}) { return Db().Execute(sql, params).Scalar(); }
  // A new article with that description and the given columns; its number.
  int NieuwArtikel(const QString& omschrijving, const QList<QPair<QString, TDbValue>>& velden = {}) {
    QStringList namen{QStringLiteral("Omschrijving")};
    QStringList vragen{QStringLiteral("?")};
    QList<TDbValue> waarden{omschrijving};
    for (const auto& v : velden) {
      namen << v.first;
      vragen << QStringLiteral("?");
      waarden << v.second;
    }
    Db().Execute(QStringLiteral("INSERT INTO Artikels (%1) VALUES (%2)")
                     .arg(namen.join(QStringLiteral(", ")), vragen.join(QStringLiteral(", "))),
                 waarden);
    return static_cast<int>(
        Waarde(QStringLiteral("SELECT MAX(Nummer) FROM Artikels WHERE Omschrijving = ?"), {omschrijving}).ToInt64());
  }
  // The component of that name, opened when it was not.
  TDataSet& Component(const QString& naam) {
    TDataSet* ds = Dm().Component(naam);
    EXPECT_NE(ds, nullptr) << naam.toStdString();
    if (!ds->Active())
      ds->Open();
    return *ds;
  }

  TScriptedPresenterScope scope;
  TTestAdministratie admin;
};

}  // namespace brevanto::test
