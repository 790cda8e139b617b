// Debtor, creditor and contact-moment numbers are never handed out twice,
// also while other workstations add customers, suppliers and contact moments
// at the same time, and a contact moment with an attachment is stored with
// its archive copy or not at all; on both engines.
#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace brevanto {
namespace {

class Relatienummers : public ::testing::TestWithParam<tDbEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(admin.OpenenOp(GetParam()));
    for (const char* tabel : {"Bestanden", "Leveranciers", "Klanten"})
      Db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(tabel)));
    for (TMBTable* t : {Dm().Klanten_Table, Dm().Leveranciers_Table})
      if (t->Active())
        t->Refresh();
      else
        t->Open();
    bijlage = werk.filePath(QStringLiteral("offerte 1.pdf"));
    QFile f(bijlage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 bijlage\n");
  }
  TDataMod_Ord& Dm() { return admin.DataMod(); }
  TDbConnection& Db() { return Dm().EDBDatabase.Connection(); }
  qint64 Getal(const QString& sql) { return Db().Execute(sql).Scalar().ToInt64(); }
  // How many rows the table has, and how many distinct values the column
  // takes among them.
  std::pair<qint64, qint64> RijenEnWaarden(const char* tabel, const char* kolom) {
    const auto r = Db().Execute(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT %2) FROM %1")
                                    .arg(QString::fromLatin1(tabel), QString::fromLatin1(kolom)))
                       .rows;
    return {r[0][0].ToInt64(), r[0][1].ToInt64()};
  }
  int NieuweKlant(const QString& naam) {
    TMBTable& k = *Dm().Klanten_Table;
    k.Append();
    k.FieldByName(QStringLiteral("Bedrijfsnaam")).SetAsString(naam);
    k.Post();
    return k.FieldByName(QStringLiteral("Nummer")).AsInteger();
  }

  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  QTemporaryDir werk;
  QString bijlage;
};

TEST_P(Relatienummers, TwoOtherWorkstationsAndThisOneAddingAtOnceNeverShareANumber) {
  const QStringList argumenten = test::WerkplekDatabaseArgumenten(Dm().EDBDatabase.Params());
  test::TTestWerkplek a(argumenten);
  test::TTestWerkplek b(argumenten);
  ASSERT_EQ(a.Antwoord(), "ready");
  ASSERT_EQ(b.Antwoord(), "ready");
  ASSERT_EQ(a.Opdracht("tables " + admin.Folder()), "ready");
  ASSERT_EQ(b.Opdracht("tables " + admin.Folder()), "ready");
  a.Zenden("relations 30 " + bijlage);
  b.Zenden("relations 30 " + bijlage);
  // This workstation works through the same rules meanwhile.
  for (int i = 0; i < 10; ++i) {
    const int klant = NieuweKlant(QStringLiteral("Hier %1").arg(i));
    TMBTable& l = *Dm().Leveranciers_Table;
    l.Append();
    l.FieldByName(QStringLiteral("Bedrijfsnaam")).SetAsString(QStringLiteral("Hier %1").arg(i));
    l.Post();
    EXPECT_TRUE(Dm().ContactMomentToevoegen(dsKlanten, klant, QStringLiteral("Hier"), QStringLiteral("jan"),
                                            i % 2 ? bijlage : QString(), false, {}));
  }
  EXPECT_EQ(a.Antwoord(), "relations 30");
  EXPECT_EQ(b.Antwoord(), "relations 30");

  EXPECT_EQ(RijenEnWaarden("Klanten", "Debiteurnr"), std::make_pair(70LL, 70LL));
  EXPECT_EQ(RijenEnWaarden("Leveranciers", "Crediteurnr"), std::make_pair(70LL, 70LL));
  EXPECT_EQ(RijenEnWaarden("Bestanden", "Nummer"), std::make_pair(70LL, 70LL));
  // Drawn as one more than the highest each time: no number skipped either.
  EXPECT_EQ(Getal("SELECT MIN(Debiteurnr) FROM Klanten"), 1);
  EXPECT_EQ(Getal("SELECT MAX(Debiteurnr) FROM Klanten"), 70);
  EXPECT_EQ(Getal("SELECT MAX(Crediteurnr) FROM Leveranciers"), 70);
  EXPECT_EQ(Getal("SELECT MIN(Nummer) FROM Bestanden"), 2);
  EXPECT_EQ(Getal("SELECT MAX(Nummer) FROM Bestanden"), 71);
  // Every attachment's row names a copy that lies in its own number's folder.
  const auto rijen =
      Db().Execute("SELECT Code, Nummer, FileName FROM Bestanden WHERE FileName IS NOT NULL AND FileName <> ''").rows;
  EXPECT_EQ(rijen.size(), 35u);
  for (const auto& r : rijen) {
    const QString kopie = GeefArchiefMapContactdocs(1, r[0].ToText().toInt()) + r[1].ToText() + u'/' + r[2].ToText();
    QFile f(kopie);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << kopie.toStdString();
    EXPECT_EQ(f.readAll(), "%PDF-1.4 bijlage\n");
  }
}

// Another workstation half-way through its insert: it holds the number's lock
// (on the embedded engine its writer lock) with its row written but not
// committed. This insert waits for it and then draws the number after it,
// where reading the highest outside the lock would have drawn the same.
TEST_P(Relatienummers, AnInsertWaitsForAnotherWorkstationHalfWayThroughItsOwn) {
  NieuweKlant(QStringLiteral("Eerste"));
  struct rGeval {
    const char* tabel;
    const char* kolom;
    const char* kolommen;  // the other workstation's row besides the number
    const char* waarden;
  };
  const rGeval gevallen[] = {{"Klanten", "Debiteurnr", "Bedrijfsnaam", "'Ander'"},
                             {"Leveranciers", "Crediteurnr", "Bedrijfsnaam", "'Ander'"},
                             {"Bestanden", "Nummer", "DataSource, Code, TName", "1, '1', ''"}};
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.tabel);
    const QString tabel = QString::fromLatin1(g.tabel), kolom = QString::fromLatin1(g.kolom);
    const QString hoogste =
        QStringLiteral("(SELECT COALESCE(MAX(%1), 1) + 1 FROM %2)").arg(kolom, tabel);  // at least 2: contact moments
    const QString rij =
        QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5")
            .arg(tabel, QString::fromLatin1(g.kolommen), kolom, QString::fromLatin1(g.waarden), hoogste);
    const qint64 sleutel = TDbConnection::NamedLockKey(tabel.toLower() + u'.' + kolom.toLower());
    const QString sql =
        GetParam() == dePostgreSQL
            ? QStringLiteral("WITH slot AS (SELECT pg_advisory_xact_lock(%1)) %2 FROM slot").arg(sleutel).arg(rij)
            : rij;
    test::TOtherWriter ander(Dm().EDBDatabase.Params(), sql, /*commit=*/true);
    ASSERT_TRUE(ander.Holds());
    bool losgelaten = false;
    std::thread later([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      losgelaten = ander.Release();
    });
    const auto begin = std::chrono::steady_clock::now();
    if (tabel == QLatin1String("Bestanden")) {
      EXPECT_TRUE(
          Dm().ContactMomentToevoegen(dsKlanten, 1, QStringLiteral("Hier"), QStringLiteral("jan"), {}, false, {}));
    } else {
      TMBTable& t = tabel == QLatin1String("Klanten") ? *Dm().Klanten_Table : *Dm().Leveranciers_Table;
      t.Append();
      t.FieldByName(QStringLiteral("Bedrijfsnaam")).SetAsString(QStringLiteral("Hier"));
      t.Post();
    }
    const auto gewacht = std::chrono::steady_clock::now() - begin;
    later.join();
    EXPECT_TRUE(losgelaten);
    EXPECT_GE(gewacht, std::chrono::milliseconds(300)) << "the insert waited for the other one";
    const auto r = Db().Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 'Ander' OR %3 = 'Hier' ORDER BY %1")
                                    .arg(kolom, tabel,
                                         tabel == QLatin1String("Bestanden") ? QStringLiteral("COALESCE(Beschrijving, "
                                                                                              "'Ander')")
                                                                             : QStringLiteral("Bedrijfsnaam")))
                       .rows;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1][0].ToInt64(), r[0][0].ToInt64() + 1) << "the number after the other workstation's";
  }
}

TEST_P(Relatienummers, AContactMomentIsStoredWithItsCopyOrNotAtAll) {
  const int klant = NieuweKlant(QStringLiteral("Bakker"));
  // An attachment: the copy in the folder of the row's number, the row
  // naming it, both dates the given date.
  const QDateTime datum(QDate(2025, 3, 4), QTime(10, 0));
  ASSERT_TRUE(Dm().ContactMomentToevoegen(dsKlanten, klant, QStringLiteral("Offerte"), QStringLiteral("jan"), bijlage,
                                          false, datum));
  auto r = Db().Execute("SELECT Nummer, FileName, InvoerDatum, Beschrijving FROM Bestanden").rows;
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0][0].ToInt64(), 2);
  EXPECT_EQ(r[0][1].ToText(), "offerte 1.pdf");
  EXPECT_EQ(r[0][2].ToDate(), datum.date());
  EXPECT_TRUE(QFileInfo::exists(GeefArchiefMapContactdocs(1, klant) + "2/offerte 1.pdf"));
  EXPECT_TRUE(QFileInfo::exists(bijlage)) << "the original is the caller's";

  // A file that is not there, and an archive folder that cannot be made
  // (a file stands in its place): nothing stored, nothing left behind.
  EXPECT_FALSE(Dm().ContactMomentToevoegen(dsKlanten, klant, QStringLiteral("Weg"), QStringLiteral("jan"),
                                           werk.filePath("bestaat niet.pdf"), false, {}));
  EXPECT_FALSE(QFileInfo::exists(GeefArchiefMapContactdocs(1, klant) + "3"));
  const int ander = NieuweKlant(QStringLiteral("Visser"));
  const QString map = GeefArchiefMapContactdocs(1, ander);
  ASSERT_TRUE(QDir().mkpath(QFileInfo(map.chopped(1)).absolutePath()));
  QFile blokkade(map.chopped(1));
  ASSERT_TRUE(blokkade.open(QIODevice::WriteOnly));
  blokkade.close();
  EXPECT_FALSE(Dm().ContactMomentToevoegen(dsKlanten, ander, QStringLiteral("Geblokkeerd"), QStringLiteral("jan"),
                                           bijlage, false, {}));
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Bestanden"), 1) << "the failed ones left no row";
  EXPECT_FALSE(Dm().BestandenNG_Table->Locate(QStringLiteral("Beschrijving"), {QStringLiteral("Geblokkeerd")}));

  // The next one takes the next number; a note and a trade document keep
  // their own rules.
  EXPECT_TRUE(
      Dm().ContactMomentToevoegen(dsKlanten, klant, QStringLiteral("Belde"), QStringLiteral("jan"), {}, false, {}));
  EXPECT_TRUE(Dm().ContactMomentToevoegen(dsKlanten, klant, QStringLiteral("Factuur: 12.rtf"), QStringLiteral("jan"),
                                          QStringLiteral("archive/facturen/12.rtf"), true, datum));
  r = Db().Execute(
              "SELECT Nummer, FileName, InvoerDatum, Handelsbestand FROM Bestanden WHERE Nummer > 2 ORDER BY "
              "Nummer")
          .rows;
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0][0].ToInt64(), 3);
  EXPECT_TRUE(r[0][1].IsNull() || r[0][1].ToText().isEmpty());
  EXPECT_EQ(r[0][2].ToDate(), QDate::currentDate());
  EXPECT_EQ(r[1][0].ToInt64(), 4);
  EXPECT_EQ(r[1][1].ToText(), "archive/facturen/12.rtf");
  EXPECT_EQ(r[1][2].ToDate(), datum.date());
  EXPECT_TRUE(r[1][3].ToBool());
}

INSTANTIATE_TEST_SUITE_P(Engines, Relatienummers, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
