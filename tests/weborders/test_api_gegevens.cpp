// The shop API's credentials drawn by two workstations at once: both read the
// empty settings at the same moment, and both end with the one id and secret
// the table keeps, and sign with them.

#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbTable.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"
#include "weborders/U_API.h"

#include <QRegularExpression>

namespace brevanto {
namespace {

class ApiGegevens : public test::TDataModTest {
 protected:
  // A workstation on this database, reading this administration's settings.
  QStringList Argumenten() {
    const TDbConnectionParams& p = Dm().EDBDatabase.Params();
    return {QStringLiteral("--database"),
            p.engine == dePostgreSQL ? QStringLiteral("pg") : QStringLiteral("sqlite"),
            p.engine == dePostgreSQL ? p.database : p.file,
            p.host,
            QString::number(p.port),
            p.user,
            p.password,
            admin.Folder()};
  }
  void Leegmaken() {
    Db().Execute(QStringLiteral("DELETE FROM settings WHERE \"key\" IN (?, ?)"),
                 {QStringLiteral("EOrders_API_Common_ID"), QStringLiteral("EOrders_API_Common_Secret")});
    Settings_Table->Refresh();
  }
};

TEST_P(ApiGegevens, TwoWorkstationsReadingTheEmptyCredentialsEndWithOneIdAndSecret) {
  test::TTestWerkplek w1(Argumenten());
  test::TTestWerkplek w2(Argumenten());
  ASSERT_EQ(w1.Antwoord(), "ready");
  ASSERT_EQ(w2.Antwoord(), "ready");
  static const QRegularExpression kAntwoord(QStringLiteral("^credentials ([0-9]{14}) ([0-9a-f]{40})$"));
  for (int ronde = 0; ronde < 6; ++ronde) {
    SCOPED_TRACE(ronde);
    Leegmaken();
    // Once empty, the other order: the row missing, or there with an empty value.
    if (ronde % 2 == 1)
      Db().Execute(QStringLiteral("INSERT INTO settings (\"key\", value) VALUES (?, ''), (?, '')"),
                   {QStringLiteral("EOrders_API_Common_ID"), QStringLiteral("EOrders_API_Common_Secret")});
    w1.Zenden(QStringLiteral("apicredentials"));
    w2.Zenden(QStringLiteral("apicredentials"));
    const QString a1 = w1.Antwoord();
    const QString a2 = w2.Antwoord();
    ASSERT_TRUE(kAntwoord.match(a1).hasMatch()) << a1.toStdString();
    EXPECT_EQ(a1, a2) << "one id, and one secret both sign with";
    // What the table keeps is what they used.
    Settings_Table->Refresh();
    const QString id = GetEOrders_API_Common_ID();
    const QString secret = GetEOrders_API_Common_Secret();
    EXPECT_EQ(a1, QStringLiteral("credentials %1 %2")
                      .arg(id, ShopApiOndertekening(ShopApiOndertekeningTekst(id, {QStringLiteral("probe")}, secret))));
    EXPECT_EQ(Waarde(QStringLiteral("SELECT COUNT(*) FROM settings WHERE \"key\" = ?"),
                     {QStringLiteral("EOrders_API_Common_ID")})
                  .ToInt64(),
              1);
  }
  // Once drawn the values stay.
  const QString id = GetEOrders_API_Common_ID();
  EXPECT_EQ(w1.Opdracht(QStringLiteral("apicredentials")).section(QLatin1Char(' '), 1, 1), id);
}

INSTANTIATE_TEST_SUITE_P(Engines, ApiGegevens, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
