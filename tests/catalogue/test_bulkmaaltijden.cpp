// Importing a caterer's menu plan: the parser's layouts and its refusals, and
// the find-or-create import on an administration of real size on both
// engines (files of thousands of lines, imported twice, cancelled, and run
// through the command with the file dialog and the progress window).
#include "catalogue/U_Bulkmaaltijden.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_System.h"
#include "platform/db/U_DbError.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

QString Volledig(const QString& dag, const QString& type, const QString& menu, const QString& gang,
                 const QString& gerecht, const QString& label, const QString& hoeveelheid, const QString& ingredient,
                 const QString& code, const QString& eenheden, const QString& eenheid) {
  return QStringList{dag, type, menu, gang, gerecht, label, hoeveelheid, ingredient, code, eenheden, eenheid}.join(
      u';');
}

TEST(BulkmaaltijdenLezen, TheFirstLineChoosesTheLayoutForTheWholeFile) {
  const rBulkBestand drie = BulkmaaltijdenLezen({"1-2-2024;a;Menu 1", "2-2-2024;B;Menu 2;Soep;Tomatensoep"});
  EXPECT_EQ(drie.indeling, tBulkIndeling::Menus);
  ASSERT_EQ(drie.regels.size(), 2);
  // A longer line is read by the layout's fields only.
  EXPECT_TRUE(drie.regels[1].gangtype.isEmpty());
  EXPECT_EQ(drie.regels[0].menutype, "A");  // kept as one upper-case letter
  EXPECT_EQ(drie.regels[0].dag, QDate(2024, 2, 1));
  EXPECT_EQ(drie.regels[1].regelnr, 2);

  const rBulkBestand vijf = BulkmaaltijdenLezen({"1-2-2024;A;Menu 1;Soep;Tomatensoep"});
  EXPECT_EQ(vijf.indeling, tBulkIndeling::MenusMetGangen);
  EXPECT_EQ(vijf.regels[0].gangtype, "Soep");
  EXPECT_EQ(vijf.regels[0].menuartikel, "Tomatensoep");

  // Seven fields is not a layout of its own: the full one, which that line
  // does not fill.
  EXPECT_THROW(BulkmaaltijdenLezen({"1-2-2024;A;M;G;A;L;1"}), EBulkmaaltijdenFout);

  const rBulkBestand elf = BulkmaaltijdenLezen({Volledig("31-12-2024", "C", " Menu ", "Hoofd", "Stamppot", "Groente",
                                                         "1,5", "Boerenkool", "BK-1", "2.25", "kg")});
  EXPECT_EQ(elf.indeling, tBulkIndeling::Volledig);
  const rBulkRegel& r = elf.regels[0];
  EXPECT_EQ(r.menu, " Menu ");  // fields are not trimmed
  EXPECT_EQ(r.onderdeellabel, "Groente");
  EXPECT_EQ(r.ingredient, "Boerenkool");
  EXPECT_EQ(r.artikelcode, "BK-1");
  EXPECT_EQ(r.eenheid, "kg");
  EXPECT_EQ(r.eenheden, Currency::FromText(u"2.25"));
  EXPECT_TRUE(BulkmaaltijdenLezen({}).regels.isEmpty());
}

TEST(BulkmaaltijdenLezen, QuantitiesReadInEitherNotationAndCountAsOneWhenUnreadable) {
  const struct {
    QString tekst;
    const char16_t* verwacht;
  } gevallen[] = {{"1.5", u"1.5"}, {"x", u"1"}, {"3", u"3"}, {"0.0001", u"0.0001"}};
  for (const auto& g : gevallen) {
    const rBulkBestand b =
        BulkmaaltijdenLezen({Volledig("1-1-2024", "A", "M", "G", "D", "L", g.tekst, "I", "C", g.tekst, "st")});
    EXPECT_EQ(b.regels[0].hoeveelheid, Currency::FromText(g.verwacht)) << g.tekst.toStdString();
    EXPECT_EQ(b.regels[0].eenheden, Currency::FromText(g.verwacht)) << g.tekst.toStdString();
  }
}

TEST(BulkmaaltijdenLezen, ABadLineIsNamedByItsNumber) {
  const QString goed = QStringLiteral("1-2-2024;A;Menu");
  const QString lang51(51, u'n');
  const struct {
    QStringList regels;
    int regel;
  } gevallen[] = {
      {{goed, "31-2-2024;A;Menu"}, 2},   // no such day
      {{goed, "2024-02-01;A;Menu"}, 2},  // another order
      {{goed, "1-1-24;A;Menu"}, 2},      // a two-digit year
      {{goed, " 1-1-2024;A;Menu"}, 2},   // untrimmed
      {{goed, "", goed}, 2},             // an empty line in the middle
      {{goed, goed, "1-1-2024;A"}, 3},   // too few fields
      {{"1-1-2024;ab;Menu"}, 1},         // a menu type of two letters
      {{"1-1-2024;;Menu"}, 1},           // none
      {{"1-1-2024;1;Menu"}, 1},          // not a letter
      {{"1-1-2024;A;" + lang51}, 1},     // a name of 51 characters
      {{Volledig("1-1-2024", "A", "M", "G", "D", "L", "1", "I", QString(21, u'c'), "1", "st")}, 1},
      {{Volledig("1-1-2024", "A", "M", "G", "D", "L", "1", "I", "C", "1", QString(11, u'e'))}, 1},
      {{Volledig("1-1-2024", "A", "M", "G", "D", "L", "1", lang51, "C", "1", "st")}, 1},
  };
  for (const auto& g : gevallen) {
    try {
      BulkmaaltijdenLezen(g.regels);
      ADD_FAILURE() << "accepted: " << g.regels.join(" | ").toStdString();
    } catch (const EBulkmaaltijdenFout& e) {
      EXPECT_EQ(e.Regelnr(), g.regel) << g.regels.join(" | ").toStdString();
      EXPECT_FALSE(e.Tekst().isEmpty());
    }
  }
  // Exactly the column sizes are fine.
  EXPECT_NO_THROW(BulkmaaltijdenLezen({Volledig("1-1-2024", "A", QString(50, u'm'), "G", "D", "L", "1", "I",
                                                QString(20, u'c'), "1", QString(10, u'e'))}));
}

// Administrations of real size: the article lookup by code runs among a
// hundred thousand articles.
constexpr test::rBenchGrootte kGrootte{.articles = 100000};

class BulkmaaltijdenImport : public test::TBenchAdministratieTest {
 protected:
  BulkmaaltijdenImport() : TBenchAdministratieTest(kGrootte) {}

  qint64 Aantal(const QString& tabel) { return Db().Execute("SELECT COUNT(*) FROM " + tabel).Scalar().ToInt64(); }

  QString BestaandeCode(int n) {
    const TDbResult r = Db().Execute(
        "SELECT Artikelcode FROM Artikels WHERE Artikelcode IS NOT NULL AND Artikelcode <> '' ORDER BY Nummer", {});
    return r.rows.at(n).at(0).ToText();
  }

  // A plan of n lines: 50 days, two menu types, 20 menus of 5 courses with
  // dishes, labels and ingredients; every fifth portion an article code not
  // in the catalogue.
  QStringList Plan(int n) {
    QStringList bestaand;
    const TDbResult r = Db().Execute(
        "SELECT Artikelcode FROM Artikels WHERE Artikelcode IS NOT NULL AND Artikelcode <> '' ORDER BY Nummer", {});
    for (int i = 0; i < 40 && i < static_cast<int>(r.rows.size()); ++i)
      bestaand << r.rows[i][0].ToText();
    QStringList regels;
    for (int i = 0; i < n; ++i) {
      const QDate dag = QDate(2024, 3, 1).addDays(i % 50);
      const int menu = i % 20;
      const int gerecht = i % 100;
      const QString code = i % 5 == 0 ? QStringLiteral("NIEUW-%1").arg(i % 30) : bestaand[i % bestaand.size()];
      regels << Volledig(dag.toString("d-M-yyyy"), i % 2 ? "A" : "B", QStringLiteral("Menu %1").arg(menu),
                         QStringLiteral("Gang %1").arg(gerecht % 5), QStringLiteral("Gerecht %1").arg(gerecht),
                         QStringLiteral("Label %1").arg(i % 7), "1.5", QStringLiteral("Ingredient %1").arg(i % 60),
                         code, i % 3 ? "2" : "0.5", "st");
    }
    return regels;
  }
};

TEST_P(BulkmaaltijdenImport, AFullPlanIsMadeOnceAndTheSecondImportAddsNothing) {
  const qint64 artikelenVoor = Aantal("Artikels");
  const rBulkBestand bestand = BulkmaaltijdenLezen(Plan(5000));
  QList<int> procenten;
  const rBulkVerslag eerst = BulkmaaltijdenImporteren(admin->DataMod(), bestand, [&](int p) {
    procenten << p;
    return true;
  });
  EXPECT_EQ(eerst.regels, 5000);
  EXPECT_FALSE(eerst.geannuleerd);
  EXPECT_EQ(eerst.ingredienten, 60);
  EXPECT_EQ(eerst.menus, 20);
  EXPECT_EQ(eerst.menuartikelen, 100);
  EXPECT_EQ(eerst.gangtypes, 5);
  EXPECT_EQ(eerst.onderdeellabels, 7);
  EXPECT_EQ(eerst.artikelen, 6);  // the codes not in the catalogue: NIEUW-0, -5 ... -25
  EXPECT_EQ(Aantal("Artikels"), artikelenVoor + 6);
  EXPECT_EQ(Aantal("kel_ingredientenbieb"), 60);
  EXPECT_EQ(Aantal("kel_menu"), 20);
  EXPECT_EQ(Aantal("kel_menuartikelen"), 100);
  EXPECT_EQ(Aantal("kel_menusperdag"), eerst.menusperdag);
  EXPECT_EQ(Aantal("kel_menuonderdelen"), eerst.menuonderdelen);
  EXPECT_EQ(Aantal("kel_menuartikellabels"), eerst.menuartikellabels);
  EXPECT_EQ(Aantal("kel_menuartikellabelingredienten"), eerst.labelingredienten);
  EXPECT_EQ(Aantal("kel_ingredientenbiebporties"), eerst.porties);
  // Progress after each line, counting from 0.
  ASSERT_EQ(procenten.size(), 5000);
  EXPECT_EQ(procenten.front(), 0);
  EXPECT_EQ(procenten[2500], 50);
  EXPECT_EQ(procenten.back(), 100);

  // What the import made, as a user will see it.
  const TDbResult nieuw =
      Db().Execute("SELECT Omschrijving, editedon FROM Artikels WHERE Artikelcode = ?", {QStringLiteral("NIEUW-0")});
  ASSERT_EQ(nieuw.rows.size(), 1u);
  EXPECT_EQ(nieuw.rows[0][0].ToText(), "*** Ingredient 0");
  EXPECT_FALSE(nieuw.rows[0][1].IsNull());  // stamped by the component's event
  EXPECT_EQ(Db().Execute("SELECT MIN(volgorde) FROM kel_gangtypes").Scalar().ToInt64(), 1000);
  EXPECT_EQ(Db().Execute("SELECT MAX(volgorde) FROM kel_onderdeellabels").Scalar().ToInt64(), 1000);
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM kel_menusperdag WHERE menutype NOT IN ('A', 'B')").Scalar().ToInt64(),
            0);
  EXPECT_EQ(Db().Execute("SELECT DISTINCT eenheden FROM kel_menuartikellabelingredienten").Scalar().ToDecimalRaw(),
            15000);
  EXPECT_EQ(Db().Execute("SELECT COUNT(*) FROM kel_menusperdag WHERE dag = ?", {QDate(2024, 3, 1)}).Scalar().ToInt64(),
            Db().Execute("SELECT COUNT(DISTINCT menunr) FROM kel_menusperdag WHERE dag = ?", {QDate(2024, 3, 1)})
                .Scalar()
                .ToInt64());

  const test::TDatabaseInhoud na = test::DatabaseInhoud(Db());
  const rBulkVerslag tweede = BulkmaaltijdenImporteren(admin->DataMod(), bestand);
  EXPECT_EQ(tweede.regels, 5000);
  EXPECT_EQ(tweede.ingredienten + tweede.artikelen + tweede.porties + tweede.menuartikelen + tweede.onderdeellabels +
                tweede.menuartikellabels + tweede.labelingredienten + tweede.menus + tweede.gangtypes +
                tweede.menuonderdelen + tweede.menusperdag,
            0);
  EXPECT_EQ(test::InhoudVerschil(na, test::DatabaseInhoud(Db())), "");
}

TEST_P(BulkmaaltijdenImport, TheLayoutsMakeOnlyTheirRowsAndAnotherQuantityIsSkipped) {
  BulkmaaltijdenImporteren(admin->DataMod(), BulkmaaltijdenLezen({"1-3-2024;A;Vis", "1-3-2024;A;Vis;x;y"}));
  EXPECT_EQ(Aantal("kel_menu"), 1);
  EXPECT_EQ(Aantal("kel_menusperdag"), 1);
  EXPECT_EQ(Aantal("kel_menuartikelen"), 0);
  EXPECT_EQ(Aantal("kel_gangtypes"), 0);

  BulkmaaltijdenImporteren(admin->DataMod(),
                           BulkmaaltijdenLezen({"1-3-2024;A;Vis;Hoofd;Zalm", "2-3-2024;A;Vis;Hoofd;Kabeljauw"}));
  EXPECT_EQ(Aantal("kel_menu"), 1);  // found by its name
  EXPECT_EQ(Aantal("kel_menusperdag"), 2);
  EXPECT_EQ(Aantal("kel_menuartikelen"), 2);
  EXPECT_EQ(Aantal("kel_menuonderdelen"), 2);
  EXPECT_EQ(Aantal("kel_ingredientenbieb"), 0);

  const QString code = BestaandeCode(0);
  const rBulkVerslag v = BulkmaaltijdenImporteren(
      admin->DataMod(),
      BulkmaaltijdenLezen(
          {Volledig("1-3-2024", "A", "Vis", "Hoofd", "Zalm", "Vis", "1", "Zalmfilet", code, "1", "st"),
           Volledig("1-3-2024", "A", "Vis", "Hoofd", "Zalm", "Vis", "2", "Zalmfilet", code, "1", "st"),
           Volledig("1-3-2024", "A", "Vis", "Hoofd", "Zalm", "Vis", "1", "Zalmfilet", code, "3", "st")}));
  EXPECT_EQ(v.overgeslagen, 1);  // the second quantity under the same label
  EXPECT_EQ(v.artikelen, 0);     // the code is in the catalogue
  EXPECT_EQ(v.porties, 2);       // units 1 and 3
  EXPECT_EQ(Aantal("kel_menuartikellabelingredienten"), 1);
  const TDbResult portie = Db().Execute(
      "SELECT p.artikelnr FROM kel_ingredientenbiebporties p JOIN Artikels a ON a.Nummer = p.artikelnr "
      "WHERE a.Artikelcode = ?",
      {code});
  EXPECT_EQ(portie.rows.size(), 2u);
  EXPECT_FALSE(v.Tekst().isEmpty());
}

TEST_P(BulkmaaltijdenImport, ACancelLeavesNothing) {
  const qint64 artikelen = Aantal("Artikels");
  int regels = 0;
  const rBulkVerslag v =
      BulkmaaltijdenImporteren(admin->DataMod(), BulkmaaltijdenLezen(Plan(500)), [&](int) { return ++regels < 200; });
  EXPECT_TRUE(v.geannuleerd);
  EXPECT_EQ(regels, 200);
  // No row stays (PostgreSQL's identity counters may have moved on: they are
  // not part of a rollback).
  EXPECT_EQ(Aantal("Artikels"), artikelen);
  for (const char* tabel : {"kel_ingredientenbieb", "kel_ingredientenbiebporties", "kel_menuartikelen",
                            "kel_onderdeellabels", "kel_menuartikellabels", "kel_menuartikellabelingredienten",
                            "kel_menu", "kel_gangtypes", "kel_menuonderdelen", "kel_menusperdag"})
    EXPECT_EQ(Aantal(QString::fromLatin1(tabel)), 0) << tabel;
}

TEST_P(BulkmaaltijdenImport, TheCommandReadsTheFileAndRefusesABadOneWhole) {
  QTemporaryDir map;
  const auto schrijf = [&](const QString& naam, const QByteArray& inhoud) {
    QFile f(map.filePath(naam));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhoud);
    return f.fileName();
  };
  // Windows-1252 with an accented menu name.
  const QString ansi = schrijf("plan.csv", "1-3-2024;A;Pur\xe9\r\n2-3-2024;b;Pur\xe9\r\n");
  scope->AnswerFileDialog({ansi});
  scope->AnswerButton(1);
  EXPECT_TRUE(BulkmaaltijdenImporterenUitBestand());
  EXPECT_EQ(Db().Execute("SELECT naam FROM kel_menu").Scalar().ToText(), QStringLiteral("Puré"));
  EXPECT_EQ(Aantal("kel_menusperdag"), 2);

  // A bad third line: nothing of the first two is written.
  const QString slecht = schrijf("slecht.csv", "4-3-2024;A;Soep\r\n5-3-2024;A;Soep\r\n31-2-2024;A;Soep\r\n");
  scope->AnswerFileDialog({slecht});
  scope->AnswerButton(1);
  EXPECT_FALSE(BulkmaaltijdenImporterenUitBestand());
  EXPECT_TRUE(scope->Shown(32294));
  EXPECT_TRUE(scope->Dialogs().last().content.contains("31-2-2024"));
  EXPECT_EQ(Aantal("kel_menu"), 1);

  // An empty file: nothing, and no message.
  const int getoond = static_cast<int>(scope->Dialogs().size());
  scope->AnswerFileDialog({schrijf("leeg.csv", {})});
  EXPECT_FALSE(BulkmaaltijdenImporterenUitBestand());
  EXPECT_EQ(scope->Dialogs().size(), getoond);

  // Cancelled dialog and a file gone: nothing asked further.
  scope->CancelFileDialog();
  EXPECT_FALSE(BulkmaaltijdenImporterenUitBestand());
  scope->AnswerFileDialog({map.filePath("weg.csv")});
  EXPECT_FALSE(BulkmaaltijdenImporterenUitBestand());
  EXPECT_EQ(scope->Dialogs().size(), getoond);
}

INSTANTIATE_TEST_SUITE_P(Engines, BulkmaaltijdenImport, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
