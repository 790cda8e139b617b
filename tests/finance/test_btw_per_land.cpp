// The VAT tariffs' rows per EU country and the one base tariff, without a
// window, on both engines: the rates each country gets by the tariff's kind
// in the home country, what the currency table may hold (no home currency,
// two, lower case, rows without code, a code twice), rows that are never
// changed, stale rows removed, a row another workstation adds meanwhile, and
// two workstations at the same moment, each with the window in a process of
// its own.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/settings/U_Instellingen.h"
#include "finance/D_BTWPercentage2.h"
#include "finance/U_BTWPerLand.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVerwijderen.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTabWidget>
#include <QThread>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

struct rValuta {
  const char* land;
  const char* valuta;
  const char* iso;  // nullptr: no code
  bool eu;
  bool basis;
};

// The EU as a Dutch administration's currency table has it, with one
// country the built-in table lacks and one outside the EU.
const rValuta kNederlands[] = {
    {"Nederland", "EUR", "NL", true, true},  {"België", "EUR", "BE", true, false},
    {"Duitsland", "EUR", "DE", true, false}, {"Frankrijk", "EUR", "FR", true, false},
    {"Hongarije", "HUF", "HU", true, false}, {"Letland", "EUR", "LV", true, false},
    {"Atlantis", "ATL", "XA", true, false},  {"Noorwegen", "NOK", "NO", false, false},
};

class BTWPerLand : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    Db().Execute("DELETE FROM Valuta");
    Db().Execute("DELETE FROM btwperland");
    Db().Execute("DELETE FROM BTW");
  }
  void Valuta(std::initializer_list<rValuta> rijen) {
    for (const rValuta& v : rijen)
      Db().Execute("INSERT INTO Valuta (Land, Valuta, ISOLandcode, EUland, Basisvaluta) VALUES (?, ?, ?, ?, ?)",
                   {v.land, v.valuta, v.iso ? TDbValue(v.iso) : TDbValue(), v.eu, v.basis});
  }
  void Nederlands() {
    for (const rValuta& v : kNederlands)
      Valuta({v});
  }
  void Tarief(const QString& naam, const char* hoogte) {
    Db().Execute("INSERT INTO BTW (Naam, Hoogte, Omschrijving, Basistarief) VALUES (?, ?, ?, ?)",
                 {naam, TDbValue::Decimal(Currency::FromText(QString::fromLatin1(hoogte)).Raw()),
                  QStringLiteral("Tarief ") + naam, false});
  }
  // The tariff's rows: country -> rate ("" for an empty one).
  QMap<QString, QString> Rijen(const QString& naam) {
    QMap<QString, QString> uit;
    for (const TDbRow& r : Db().Execute("SELECT iso, hoogte FROM btwperland WHERE btwnaam = ?", {naam}).rows)
      uit.insert(r[0].ToText(), r[1].IsNull() ? QString() : Currency::FromRaw(r[1].ToDecimalRaw()).ToText());
    return uit;
  }
};

}  // namespace

TEST(EUTarieven, TheBuiltInTableHasTheMemberStatesInTheirOrder) {
  const auto tabel = EUTarieven();
  ASSERT_EQ(tabel.size(), 27u);
  QStringList codes;
  for (const rEUTarief& t : tabel)
    codes << QString::fromLatin1(t.iso);
  EXPECT_EQ(codes.join(' '),
            "BE BG CY DK DE EE FI FR GR HU IE IT LV LT LU MT NL AT PL PT RO SI SK ES CZ SE HR");
  const struct {
    const char* iso;
    const char* standaard;
    const char* verlaagd;
  } gevallen[] = {{"be", "21", "6"},  {"DK", "25", "25"}, {"fr", "20", "5.5"}, {"LV", "21", "12"},
                  {"SI", "22", "9.5"}, {"HU", "27", "5"}, {"NL", "21", "9"},   {"HR", "25", "5"}};
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.iso);
    const rEUTarief* t = EUTarief(QString::fromLatin1(g.iso));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->standaard.ToText(), g.standaard);
    EXPECT_EQ(t->verlaagd.ToText(), g.verlaagd);
  }
  for (const char* geen : {"", "XA", "NO", "Latvia", " "})
    EXPECT_EQ(EUTarief(QString::fromUtf8(geen)), nullptr) << geen;
  // The kind in the home country.
  EXPECT_EQ(BTWSoortVoorLand(Currency::FromInteger(21), "NL"), tBTWSoort::Standaard);
  EXPECT_EQ(BTWSoortVoorLand(Currency::FromInteger(9), "nl"), tBTWSoort::Verlaagd);
  EXPECT_EQ(BTWSoortVoorLand(Currency::FromInteger(0), "NL"), tBTWSoort::Ander);
  EXPECT_EQ(BTWSoortVoorLand(Currency::FromText(u"21.0001"), "NL"), tBTWSoort::Ander);
  EXPECT_EQ(BTWSoortVoorLand(Currency::FromInteger(21), "XA"), tBTWSoort::Ander);
  EXPECT_EQ(BTWSoortVoorLand(Currency::FromInteger(21), ""), tBTWSoort::Ander);
  // A country whose two rates are equal counts the rate as standard.
  EXPECT_EQ(BTWSoortVoorLand(Currency::FromInteger(25), "DK"), tBTWSoort::Standaard);
}

TEST_P(BTWPerLand, ADutchAdministrationsTariffsGetEachOtherEUCountrysRate) {
  Nederlands();
  const struct {
    const char* naam;
    const char* hoogte;
    QMap<QString, QString> verwacht;
  } gevallen[] = {
      {"Hoog", "21", {{"BE", "21"}, {"DE", "19"}, {"FR", "20"}, {"HU", "27"}, {"LV", "21"}, {"XA", ""}}},
      {"Laag", "9", {{"BE", "6"}, {"DE", "7"}, {"FR", "5.5"}, {"HU", "5"}, {"LV", "12"}, {"XA", ""}}},
      {"Nul", "0", {{"BE", ""}, {"DE", ""}, {"FR", ""}, {"HU", ""}, {"LV", ""}, {"XA", ""}}},
      {"Ander", "15", {{"BE", ""}, {"DE", ""}, {"FR", ""}, {"HU", ""}, {"LV", ""}, {"XA", ""}}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Tarief(g.naam, g.hoogte);
    const rBTWPerLandResultaat r = BTWPerLandBijwerken(Db(), g.naam);
    EXPECT_EQ(Rijen(g.naam), g.verwacht) << "NL is the home country, NO is not in the EU";
    EXPECT_EQ(r.toegevoegd, QStringList({"BE", "DE", "FR", "HU", "LV", "XA"}));
    EXPECT_TRUE(r.verwijderd.isEmpty());
  }
  // The readers of the rows: a sale to Germany at the high tariff is at 19 %,
  // one to the home country at the tariff's own; an emptied country rate
  // makes the tariff's own rate apply.
  EXPECT_EQ(GeefBTWGegevens("Hoog", "DE"), 19.0);
  EXPECT_EQ(GeefBTWGegevens("Laag", "FR"), 5.5);
  EXPECT_EQ(GeefBTWGegevens("Hoog", "NL"), 21.0);
  EXPECT_EQ(GeefBTWGegevens("Hoog", "XA"), 21.0) << "an empty country rate: the tariff's own";
  Db().Execute("UPDATE btwperland SET hoogte = NULL WHERE btwnaam = 'Hoog' AND iso = 'DE'");
  EXPECT_EQ(GeefBTWGegevens("Hoog", "DE"), 21.0);
  // A second run finds nothing to do.
  const rBTWPerLandResultaat nogmaals = BTWPerLandBijwerken(Db(), "Hoog");
  EXPECT_TRUE(nogmaals.toegevoegd.isEmpty());
  EXPECT_TRUE(nogmaals.verwijderd.isEmpty());
}

TEST_P(BTWPerLand, ExistingRowsStayAsTheyAreAndStaleCountriesGo) {
  Nederlands();
  Tarief("Hoog", "21");
  Tarief("Laag", "9");
  BTWPerLandBijwerken(Db(), "Hoog");
  BTWPerLandBijwerken(Db(), "Laag");
  // What the user set on a row is never overwritten, even where the table's
  // rate differs.
  Db().Execute(
      "UPDATE btwperland SET hoogte = 22, grootboeknummer = '8010', boekhoudcodeverkoop = 'V-BE' WHERE btwnaam = "
      "'Hoog' AND iso = 'BE'");
  // Belgium no longer marked EU, France no longer in the table, Germany the
  // home country now (the Netherlands marked as another EU country).
  Db().Execute("UPDATE Valuta SET EUland = ? WHERE ISOLandcode = 'BE'", {false});
  Db().Execute("DELETE FROM Valuta WHERE ISOLandcode = 'FR'");
  Db().Execute("UPDATE Valuta SET Basisvaluta = ? WHERE ISOLandcode = 'NL'", {false});
  Db().Execute("UPDATE Valuta SET Basisvaluta = ? WHERE ISOLandcode = 'DE'", {true});
  const rBTWPerLandResultaat r = BTWPerLandBijwerken(Db(), "Hoog");
  EXPECT_EQ(r.toegevoegd, QStringList({"NL"}));
  QStringList weg = r.verwijderd;
  weg.sort();
  EXPECT_EQ(weg, QStringList({"BE", "DE", "FR"}));
  // 21 % is no standard rate in Germany (19): the new Dutch row is empty.
  EXPECT_EQ(Rijen("Hoog"), (QMap<QString, QString>{{"HU", "27"}, {"LV", "21"}, {"NL", ""}, {"XA", ""}}));
  // The other tariff keeps its stale rows until it is brought up to date.
  EXPECT_EQ(Rijen("Laag").size(), 6);
  // Marked again: a new row with the table's rate, the user's settings gone
  // with the old one.
  Db().Execute("UPDATE Valuta SET EUland = ? WHERE ISOLandcode = 'BE'", {true});
  BTWPerLandBijwerken(Db(), "Hoog");
  EXPECT_EQ(Rijen("Hoog").value("BE"), "");
}

TEST_P(BTWPerLand, WhatTheCurrencyTableMayHold) {
  const struct {
    const char* geval;
    std::vector<rValuta> valuta;
    QMap<QString, QString> verwacht;  // the 21 % tariff's rows
  } gevallen[] = {
      {"no home currency",
       {{"Nederland", "EUR", "NL", true, false}, {"België", "EUR", "BE", true, false}},
       {{"BE", ""}, {"NL", ""}}},
      {"two home currencies: the first by country counts, neither gets a row",
       {{"Nederland", "EUR", "NL", true, true}, {"België", "EUR", "BE", true, true},
        {"Duitsland", "EUR", "DE", true, false}},
       {{"DE", "19"}}},
      {"a lower-case home code",
       {{"Nederland", "EUR", "nl", true, true}, {"België", "EUR", "BE", true, false}},
       {{"BE", "21"}}},
      {"a lower-case country code is stored in capitals",
       {{"Nederland", "EUR", "NL", true, true}, {"Duitsland", "EUR", "de", true, false}},
       {{"DE", "19"}}},
      {"an EU row without code, and one with a blank code",
       {{"Nederland", "EUR", "NL", true, true}, {"Nergensland", "EUR", nullptr, true, false},
        {"Leegland", "EUR", " ", true, false}, {"België", "EUR", "BE", true, false}},
       {{"BE", "21"}}},
      {"two rows of one code",
       {{"Nederland", "EUR", "NL", true, true}, {"Duitsland", "EUR", "DE", true, false},
        {"Duitsland", "DEM", "DE", true, false}, {"Deutschland", "EUR", "de", true, false}},
       {{"DE", "19"}}},
      {"the home country also as another currency's row",
       {{"Nederland", "EUR", "NL", true, true}, {"Nederland", "NLG", "NL", true, false},
        {"België", "EUR", "BE", true, false}},
       {{"BE", "21"}}},
      {"an empty currency table", {}, {}},
  };
  Tarief("Hoog", "21");
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.geval);
    Db().Execute("DELETE FROM Valuta");
    Db().Execute("DELETE FROM btwperland");
    for (const rValuta& v : g.valuta)
      Valuta({v});
    EXPECT_NO_THROW(BTWPerLandBijwerken(Db(), "Hoog"));
    EXPECT_EQ(Rijen("Hoog"), g.verwacht);
  }
  // A tariff that does not exist gets nothing; a name in other capitals
  // finds the tariff, whose rows carry its stored name.
  Db().Execute("DELETE FROM btwperland");
  Nederlands();
  EXPECT_TRUE(BTWPerLandBijwerken(Db(), "Bestaat niet").toegevoegd.isEmpty());
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM btwperland").ToInt64(), 0);
  BTWPerLandBijwerken(Db(), "HOOG");
  EXPECT_EQ(Waarde("SELECT MIN(btwnaam) FROM btwperland").ToText(), "Hoog");
}

TEST_P(BTWPerLand, TheBaseTariffIsOneStatementThatLeavesExactlyOne) {
  for (const char* naam : {"1", "2", "3"})
    Tarief(naam, "21");
  Db().Execute("UPDATE BTW SET Basistarief = ? WHERE Naam IN ('1', '2')", {true});  // two, as old data may have
  QList<QString> gezien;
  Db().SetStatementHook([&](const QString& sql, const TDbResult&) { gezien << sql; });
  BasistariefZetten(Db(), "3");
  Db().SetStatementHook({});
  EXPECT_EQ(gezien.size(), 1) << gezien.join('\n').toStdString();
  EXPECT_TRUE(gezien.value(0).contains("UPDATE BTW SET Basistarief = (Naam = ?)"));
  const auto basis = [this] {
    QStringList namen;
    for (const TDbRow& r : Db().Execute("SELECT Naam FROM BTW WHERE Basistarief = ? ORDER BY Naam", {true}).rows)
      namen << r[0].ToText();
    return namen;
  };
  EXPECT_EQ(basis(), QStringList({"3"}));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM BTW WHERE Basistarief IS NULL").ToInt64(), 0);
  BasistariefZetten(Db(), "1");
  EXPECT_EQ(basis(), QStringList({"1"}));
  EXPECT_EQ(GeefBasisBTWNaam(), "1");
  // A name that is no tariff leaves none marked (the caller names a stored one).
  BasistariefZetten(Db(), "9");
  EXPECT_EQ(basis(), QStringList());
  // Inside the caller's transaction it joins it: rolled back with it.
  Db().StartTransaction();
  BasistariefZetten(Db(), "2");
  Db().Rollback();
  EXPECT_EQ(basis(), QStringList());
}

BREVANTO_ON_BOTH_ENGINES(BTWPerLand);

// --- another workstation at the same moment ------------------------------------------------

namespace {

class BTWPerLandServer : public BTWPerLand {};

}  // namespace

TEST_P(BTWPerLandServer, ARowAnotherWorkstationAddsMeanwhileIsSkipped) {
  Nederlands();
  Tarief("Hoog", "21");
  std::unique_ptr<TDbConnection> ander = Db().Clone();
  bool toegevoegd = false;
  // Right after this workstation has read the tariff's rows, the other one
  // stores Belgium's (its own rate), committed at once.
  Db().SetStatementHook([&](const QString& sql, const TDbResult&) {
    if (!toegevoegd && sql.startsWith("SELECT iso FROM btwperland")) {
      toegevoegd = true;
      ander->Execute("INSERT INTO btwperland (btwnaam, iso, hoogte) VALUES ('Hoog', 'BE', 23)");
    }
  });
  rBTWPerLandResultaat r;
  EXPECT_NO_THROW(r = BTWPerLandBijwerken(Db(), "Hoog"));
  Db().SetStatementHook({});
  ASSERT_TRUE(toegevoegd);
  EXPECT_FALSE(r.toegevoegd.contains("BE"));
  EXPECT_EQ(r.toegevoegd, QStringList({"DE", "FR", "HU", "LV", "XA"})) << "the rest was added in the same transaction";
  EXPECT_EQ(Rijen("Hoog").value("BE"), "23") << "the other workstation's row stays";
  EXPECT_EQ(Rijen("Hoog").size(), 6);
}

INSTANTIATE_TEST_SUITE_P(Server, BTWPerLandServer, ::testing::Values(dePostgreSQL), test::EngineName);

namespace {

const char* const kKindVariabelen[] = {"BREVANTO_KIND_ENGINE",   "BREVANTO_KIND_FILE", "BREVANTO_KIND_HOST",
                                       "BREVANTO_KIND_PORT",     "BREVANTO_KIND_DATABASE",
                                       "BREVANTO_KIND_USER",     "BREVANTO_KIND_PASSWORD",
                                       "BREVANTO_KIND_ROL",      "BREVANTO_KIND_TARIEVEN",
                                       "BREVANTO_KIND_START",    "BREVANTO_KIND_MAP"};
constexpr int kKindAantal = sizeof(kKindVariabelen) / sizeof(kKindVariabelen[0]);

class BTWTweeWerkplekken : public BTWPerLand {
 protected:
  // Runs the two workstations' parts at the same moment, each in a process
  // of its own with the window on the administration; their output when one
  // failed.
  QString Samen(const QStringList& rollen, const QString& tarieven) {
    const TDbConnectionParams& p = Db().Params();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 4000);
    QString fout;
    std::vector<std::unique_ptr<QProcess>> werkplekken;
    for (const QString& rol : rollen) {
      const QStringList waarden{QString::number(static_cast<int>(p.engine)),
                                p.file,
                                p.host,
                                QString::number(p.port),
                                p.database,
                                p.user,
                                p.password,
                                rol,
                                tarieven,
                                start,
                                admin.Folder()};
      for (int i = 0; i < kKindAantal; ++i)
        env.insert(QLatin1String(kKindVariabelen[i]), waarden[i]);
      auto w = std::make_unique<QProcess>();
      w->setProcessEnvironment(env);
      w->setProcessChannelMode(QProcess::MergedChannels);
      w->start(QCoreApplication::applicationFilePath(),
               {"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_BTWKind.Werkplek"});
      werkplekken.push_back(std::move(w));
    }
    for (auto& w : werkplekken) {
      if (!w->waitForFinished(180000) || w->exitStatus() != QProcess::NormalExit || w->exitCode() != 0)
        fout += QString::fromUtf8(w->readAll().right(3000));
    }
    return fout;
  }
};

void Pompen() {
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents();
}

}  // namespace

// A workstation's part, run by the tests below in processes of their own:
// the program's data module on the administration's database and the
// "BTW-tarieven" window on it, as a user at another desk has it.
// "basis:<naam>": again and again the list read anew, that tariff made
// current and "Basistarief" ticked when it shows unticked, and after every
// tick exactly one base tariff in the database. "landen": the per-country
// tab shown and every tariff named made current in turn, so that its rows
// are brought up to date. Any message the window shows fails the part.
TEST(DISABLED_BTWKind, Werkplek) {
  TDbConnectionParams p;
  p.engine = static_cast<tDbEngine>(qEnvironmentVariableIntValue(kKindVariabelen[0]));
  p.file = qEnvironmentVariable(kKindVariabelen[1]);
  p.host = qEnvironmentVariable(kKindVariabelen[2]);
  p.port = qEnvironmentVariableIntValue(kKindVariabelen[3]);
  p.database = qEnvironmentVariable(kKindVariabelen[4]);
  p.user = qEnvironmentVariable(kKindVariabelen[5]);
  p.password = qEnvironmentVariable(kKindVariabelen[6]);
  // Waits for the busy other one as long as the program's user would.
  p.lockTimeoutMs = 20000;
  const QString rol = qEnvironmentVariable(kKindVariabelen[7]);
  const QStringList tarieven = qEnvironmentVariable(kKindVariabelen[8]).split(',');
  const qint64 start = qEnvironmentVariable(kKindVariabelen[9]).toLongLong();
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin(false, qEnvironmentVariable(kKindVariabelen[10]));
  TDataMod_Ord& dm = admin.DataMod();
  dm.EDBDatabase.SetParams(p);
  dm.EDBDatabase.Open();
  ASSERT_TRUE(dm.BestandenOpenen(false, false));
  std::unique_ptr<TDbConnection> eigen = TDbConnection::Open(p);  // reads what is committed
  auto venster = std::make_unique<TBTWPercentageDialoog2>(nullptr);
  venster->show();
  Pompen();
  TMBTable& t = *dm.BTW_Table;
  while (QDateTime::currentMSecsSinceEpoch() < start)
    QThread::msleep(1);
  if (rol.startsWith("basis:")) {
    const QString naam = rol.mid(6);
    int getikt = 0;
    for (int i = 0; i < 150; ++i) {
      t.Refresh();
      ASSERT_TRUE(t.Locate("Naam", {TDbValue(naam)}));
      Pompen();
      if (venster->chkBasistarief->isChecked())
        continue;
      // The other workstation may tick its own right after: what counts is
      // that the database never holds other than one.
      venster->chkBasistarief->click();
      ++getikt;
      const qint64 basis = eigen->Execute("SELECT COUNT(*) FROM BTW WHERE Basistarief = ?", {true}).Scalar().ToInt64();
      ASSERT_EQ(basis, 1) << "after tick " << i;
    }
    EXPECT_GT(getikt, 0);
  } else {
    ASSERT_TRUE(venster->PageControl->isTabVisible(venster->PageControl->indexOf(venster->tsPerLand)));
    venster->PageControl->setCurrentWidget(venster->tsPerLand);
    Pompen();
    for (const QString& naam : tarieven) {
      ASSERT_TRUE(t.Locate("Naam", {TDbValue(naam)}));
      Pompen();
      ASSERT_EQ(dm.btwperland_Table->RecordCount(), 6) << "tariff " << naam.toStdString();
    }
  }
  EXPECT_EQ(scope->Dialogs().size(), 0) << scope->MessageNumbers().join(' ').toStdString();
  venster->reject();
  venster.reset();
}

TEST_P(BTWTweeWerkplekken, TickingTheBaseTariffOnTwoTariffsAtOnceLeavesExactlyOne) {
  Tarief("1", "21");
  Tarief("2", "9");
  Tarief("3", "0");
  Db().Execute("UPDATE BTW SET Basistarief = ? WHERE Naam = '3'", {true});
  const QString fout = Samen({"basis:1", "basis:2"}, QString());
  EXPECT_EQ(fout.toStdString(), "");
  const TDbResult basis = Db().Execute("SELECT Naam FROM BTW WHERE Basistarief = ?", {true});
  ASSERT_EQ(basis.rows.size(), 1u);
  EXPECT_TRUE(basis.rows.front()[0].ToText() == "1" || basis.rows.front()[0].ToText() == "2");
}

TEST_P(BTWTweeWerkplekken, ShowingOneTariffsCountriesAtOnceGivesEachCountryOnce) {
  Nederlands();
  InstellingNrOpslaanBool(tInstellingNr::AlgAdmin_VATCountriesEU, QString(), true);
  QStringList namen;
  for (int i = 1; i <= 30; ++i) {
    namen << QString::number(i);
    Tarief(namen.last(), i % 2 ? "21" : "9");
  }
  const QString fout = Samen({"landen", "landen"}, namen.join(','));
  EXPECT_EQ(fout.toStdString(), "") << "no duplicate key, no other error";
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM btwperland").ToInt64(), 30 * 6);
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM (SELECT btwnaam, iso FROM btwperland GROUP BY btwnaam, iso HAVING "
                   "COUNT(*) > 1) d")
                .ToInt64(),
            0);
  EXPECT_EQ(Rijen("1").value("DE"), "19");
  EXPECT_EQ(Rijen("2").value("DE"), "7");
}

BREVANTO_ON_BOTH_ENGINES(BTWTweeWerkplekken);

// --- an administration of real size --------------------------------------------------------

namespace {

class BTWPerLandGroot : public test::TBenchAdministratieTest {
 protected:
  BTWPerLandGroot() : test::TBenchAdministratieTest(Grootte()) {}
  static test::rBenchGrootte Grootte() {
    test::rBenchGrootte g{3000, 1500, 6000};
    g.invoices = true;
    return g;
  }
};

}  // namespace

TEST_P(BTWPerLandGroot, TheGeneratorsTariffsGetTheirRowsAndArticlesKeepTheirsInUse) {
  TDbConnection& db = Db();
  // The generator's currency rows made a Dutch administration in the EU.
  db.Execute("UPDATE Valuta SET EUland = (ISOLandcode IN ('NL', 'BE', 'DE', 'FR'))");
  db.Execute("UPDATE Valuta SET Basisvaluta = (ISOLandcode = ?)", {QStringLiteral("NL")});
  const TDbResult tarieven = db.Execute("SELECT Naam, Hoogte FROM BTW ORDER BY Naam");
  ASSERT_EQ(tarieven.rows.size(), 3u);
  QStringList gelezen;
  db.SetStatementHook([&](const QString& sql, const TDbResult&) { gelezen << sql; });
  for (const TDbRow& t : tarieven.rows)
    BTWPerLandBijwerken(db, t[0].ToText());
  db.SetStatementHook({});
  for (const QString& sql : gelezen)
    EXPECT_FALSE(sql.contains("Artikels") || sql.contains("Factuur") || sql.contains("Klanten")) << sql.toStdString();
  EXPECT_EQ(GeefBTWGegevens("Hoog", "DE"), 19.0);
  EXPECT_EQ(GeefBTWGegevens("Laag", "BE"), 6.0);
  EXPECT_EQ(GeefBTWGegevens("Laag", "FR"), 5.5);
  EXPECT_EQ(GeefBTWGegevens("Nul", "FR"), 0.0);
  EXPECT_EQ(db.Execute("SELECT COUNT(*) FROM btwperland").Scalar().ToInt64(), 3 * 3) << "BE, DE and FR";
  // The tariffs the articles use: the data module's delete check refuses.
  TMBTable& btw = *admin->DataMod().BTW_Table;
  if (!btw.Active())
    btw.Open();
  ASSERT_TRUE(btw.Locate("Naam", {TDbValue(QStringLiteral("Hoog"))}));
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AcceptInformation(7001);
  EXPECT_THROW(btw.Delete(), EAbort);
  EXPECT_TRUE(scope->Shown(7001));
  EXPECT_EQ(db.Execute("SELECT COUNT(*) FROM btwperland WHERE btwnaam = 'Hoog'").Scalar().ToInt64(), 3);
  EXPECT_EQ(db.Execute("SELECT COUNT(*) FROM BTW").Scalar().ToInt64(), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, BTWPerLandGroot, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
