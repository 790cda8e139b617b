// An administration folder of old table files (written by pxlib) opened the
// way an employee opens it: the question, the upgrade window running by
// itself, the check after it; locally and on the database server. Its rows
// are then in the database with their numbers and sales codes, the later
// steps have run over them, the old files lie aside and the next opening
// converts nothing. The same files beside a database that earlier builds left
// empty at the current version are converted at its next opening.
#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/D_ClientServerSettings.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/administrations/U_Modules.h"
#include "foundation/U_System.h"
#include "platform/registry/U_UserStore.h"
#include "schema/U_DataVersion.h"
#include "schema/U_OldTableConversion.h"
#include "shell/services/U_CentralModule.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDbServer.h"
#include "support/px/U_PxTable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace brevanto;
using namespace brevanto::test;

namespace {

void WachtTotKlaar(QDialog& form) {
  for (int i = 0; i < 600 && form.isVisible(); ++i)
    PumpEventsFor(100);
}

QByteArray Bmp(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(200, 20, 20));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

// The rows of a query, values as text.
QList<QStringList> Rijen(const QString& sql) {
  TMBQuery q;
  q.SetSQL(sql);
  q.Open();
  QList<QStringList> rijen;
  for (q.First(); !q.Eof(); q.Next()) {
    QStringList rij;
    for (int i = 0; i < q.FieldCount(); ++i)
      rij << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
    rijen << rij;
  }
  return rijen;
}

class OudeTabellenOpenen : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    admin = std::make_unique<TTestAdministratie>(ServerModus());
    admin->Central().SetAdminFolder(QString());
    map = tmpDir.path() + QStringLiteral("/Oud.bradmin");
    QDir().mkpath(map);
    WriteFile(map + "/bradmin.ini", "");
  }
  void TearDown() override {
    InlogstatusWissen();
    brModulesEnRechten().Clear();
    admin.reset();
  }
  bool ServerModus() const { return GetParam(); }

  // The folder as the program before 2013 left it.
  void OudeBestanden() {
    WriteFile(map + "/Versions.ini", "[Brevanto]\r\nDataVersion=2012,5\r\n");
    {
      TPxTable t(map + "/Artikels.DB",
                 {{"Nummer", pxfAutoInc, 4},
                  {"Omschrijving", pxfAlpha, 60},
                  {"Prijs&tekst", pxfAlpha, 30},
                  {"Prijs", pxfCurrency, 8},
                  {"Memo1", pxfMemoBLOb, 12}},
                 1252);
      ASSERT_TRUE(t.Created());
      for (int n : {2, 9, 40}) {
        t.Long(0, n);
        t.Alpha(1, n == 2 ? QByteArray("Cr\xE8me br\xFBl\xE9") : "Artikel " + QByteArray::number(n));
        t.Alpha(2, "per stuk");
        t.Double(3, n * 1.5);
        t.Blob(4, "Een memo van artikel " + QByteArray::number(n) + " die in het .MB bestand staat");
        EXPECT_TRUE(t.Put());
      }
    }
    {
      TPxTable t(map + "/Verkoophandelingen.DB",
                 {{"Nummer", pxfAutoInc, 4},
                  {"Verkoopcode", pxfLong, 4},
                  {"Datum", pxfDate, 4},
                  {"Tijd", pxfTime, 4},
                  {"Projectnaam", pxfAlpha, 30}},
                 850);
      ASSERT_TRUE(t.Created());
      for (const auto& [n, code] : {std::pair{1, 10}, {3, 11}, {8, 25}}) {
        t.Long(0, n);
        t.Long(1, code);
        t.Date(2, 2012, 3, 14);
        t.Time(3, 9, 30, 0);
        t.Alpha(4, "Caf\x82");  // "é" in code page 850
        EXPECT_TRUE(t.Put());
      }
    }
    {
      TPxTable t(map + "/Artikelgroepen.DB",
                 {{"Artikelgroepnr", pxfAutoInc, 4}, {"Omschrijving", pxfAlpha, 50}, {"Graphic", pxfGraphic, 10}},
                 1252);
      ASSERT_TRUE(t.Created());
      t.Long(0, 3);
      t.Alpha(1, "Gebak");
      t.Blob(2, Bmp(24, 12));
      EXPECT_TRUE(t.Put());
    }
    {
      TPxTable t(map + "/Werknemers.DB",
                 {{"Nummer", pxfAutoInc, 4}, {"Naam", pxfAlpha, 20}, {"Trefwoord", pxfAlpha, 10}}, 1252);
      ASSERT_TRUE(t.Created());
      t.Long(0, 1);
      t.Alpha(1, "Joop");
      t.Alpha(2, "JOOP");
      EXPECT_TRUE(t.Put());
    }
    {
      TPxTable t(map + "/Labels.DB", {{"Nummer", pxfLong, 4}, {"Memo", pxfMemoBLOb, 12}}, 1252);
      t.Long(0, 1);
      t.Blob(1, "Een label met een memo die niet in het veld past");
      EXPECT_TRUE(t.Put());
    }
    WriteFile(map + "/Labels.PX", "index");
    WriteFile(map + "/Onbekend.DB", "geen tabel van de database");
  }

  // Opens the folder through the real road: yes to the question, the upgrade
  // window and the check after it run by themselves.
  bool Openen(bool oudeBestanden) {
    if (oudeBestanden)
      scope->AnswerButton(100);  // "&Ja": convert now
    if (ServerModus()) {
      const int port = TTestDbServer::FreePort();
      if (!QFileInfo::exists(map + "/dbserver.ini")) {
        scope->AnswerForm(1, [port](QDialog& form) {
          auto& dialoog = static_cast<TClientServerSettingsDialoog&>(form);
          dialoog.Edit_RemoteAddress->setText("127.0.0.1");
          dialoog.Edit_RemotePort->setText(QString::number(port));
          dialoog.Button_Accepteren->click();
        });
        scope->AnswerButton(100);  // yes, start the server
      }
    }
    scope->AnswerForm(2, WachtTotKlaar);  // the upgrade
    scope->AnswerForm(2, WachtTotKlaar);  // the check after it
    if (oudeBestanden)
      scope->AnswerButton(1);  // rows replaced (the old employee 1) or left out
    return TBedrijfSelecterenDialoog::OpenAdmin(map, false, false, false, false, QString());
  }

  std::unique_ptr<TTestDbServer> server = GetParam() ? std::make_unique<TTestDbServer>() : nullptr;
  QTemporaryDir tmpDir;
  QString map;
  TScriptedPresenterScope scope;
  std::unique_ptr<TTestAdministratie> admin;
};

}  // namespace

TEST_P(OudeTabellenOpenen, EenMapMetOudeTabellenOpentNaDeVraagMetAlZijnRijen) {
  OudeBestanden();
  ASSERT_TRUE(Openen(true)) << scope->MessageNumbers().join(",").toStdString();
  ASSERT_TRUE(DataMod_Ord->AdminGeopend);
  EXPECT_EQ(scope->MessageNumbers().first(), "30776");
  EXPECT_TRUE(scope->Shown(cMsgOldRowsNotTaken)) << scope->MessageNumbers().join(",").toStdString();

  EXPECT_EQ(Rijen("SELECT Nummer, Omschrijving, Prijstekst, Prijs FROM Artikels ORDER BY Nummer"),
            QList<QStringList>({{"2", "Crème brûlé", "per stuk", "3"},
                                {"9", "Artikel 9", "per stuk", "13.5"},
                                {"40", "Artikel 40", "per stuk", "60"},
                                {"41", "Ordertoeslag", "<null>", "<null>"}}))
      << "the old rows, and the order surcharge article the opening made after them";
  EXPECT_EQ(Rijen("SELECT Nummer, Verkoopcode, Projectnaam FROM Verkoophandelingen ORDER BY Nummer"),
            QList<QStringList>({{"1", "10", "Café"}, {"3", "11", "Café"}, {"8", "25", "Café"}}));
  EXPECT_EQ(Rijen("SELECT Nummer, Naam FROM Werknemers ORDER BY Nummer"), QList<QStringList>({{"1", "Joop"}}));
  // The later steps ran over the rows (2013 onward: the memos moved into
  // media blocks are a step of 2009 and stay), and the version is current.
  EXPECT_FALSE(IsOldDataVersion(DataVersionFromText(ReadDataVersionText(VersionsIniFile(map)))));
  // A new article gets the next number, a new sale the next code.
  TMBQuery q;
  q.SetSQL("INSERT INTO Artikels (Omschrijving) VALUES ('Nieuw')");
  q.ExecSQL();
  q.SetSQL("INSERT INTO Verkoophandelingen (Projectnaam) VALUES ('Nieuw')");
  q.ExecSQL();
  EXPECT_EQ(Rijen("SELECT Nummer FROM Artikels WHERE Omschrijving = 'Nieuw'"), QList<QStringList>({{"42"}}));
  EXPECT_EQ(Rijen("SELECT Nummer, Verkoopcode FROM Verkoophandelingen WHERE Projectnaam = 'Nieuw'"),
            QList<QStringList>({{"9", "26"}}));

  // The old files were put aside; the check that follows the upgrade moves
  // that folder into the administration's trash.
  for (const char* f : {"Artikels.DB", "Artikels.MB", "Verkoophandelingen.DB", "Artikelgroepen.DB"}) {
    EXPECT_FALSE(QFile::exists(map + "/" + f)) << f;
    EXPECT_TRUE(QFile::exists(map + "/trash/db_old_paradox/" + f)) << f;
  }
  for (const char* f : {"Labels.DB", "Labels.MB", "Labels.PX"})
    EXPECT_FALSE(QFile::exists(map + "/" + f)) << f;
  EXPECT_TRUE(QFile::exists(map + "/Onbekend.DB"));

  // The next opening converts nothing and asks nothing.
  scope->Clear();
  admin->Herstarten(ServerModus());
  const bool weer = TBedrijfSelecterenDialoog::OpenAdmin(map, false, false, false, false, QString());
  EXPECT_TRUE(weer) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_FALSE(scope->Shown(30776));
  EXPECT_FALSE(scope->Forms().contains("UpgradingDialoog")) << scope->Forms().join(",").toStdString();
  EXPECT_EQ(Rijen("SELECT COUNT(*) FROM Artikels"), QList<QStringList>({{"5"}}))
      << "the three old ones, the order surcharge article (found again, not made twice) and the new one";
}

TEST_P(OudeTabellenOpenen, EenDoorEerdereVersiesLeegGelatenAdministratieKrijgtZijnRijen) {
  // What earlier builds left: the database made and brought to the current
  // version empty, an article entered since, the old files untouched.
  ASSERT_TRUE(Openen(false)) << scope->MessageNumbers().join(",").toStdString();
  TMBQuery q;
  q.SetSQL("INSERT INTO Artikels (Nummer, Omschrijving) VALUES (9, 'Van de gebruiker')");
  q.ExecSQL();
  OudeBestanden();
  WriteFile(map + "/Versions.ini", "[Brevanto]\r\nDataVersion=2023,082\r\n");
  scope->Clear();
  admin->Herstarten(ServerModus());

  ASSERT_TRUE(Openen(true)) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_EQ(scope->MessageNumbers().first(), "30776") << "the files wait, whatever the version says";
  EXPECT_EQ(Rijen("SELECT Nummer, Omschrijving FROM Artikels ORDER BY Nummer"),
            QList<QStringList>(
                {{"1", "Ordertoeslag"}, {"2", "Crème brûlé"}, {"9", "Van de gebruiker"}, {"40", "Artikel 40"}}))
      << "the first opening made the order surcharge article";
  EXPECT_EQ(Rijen("SELECT Nummer, Verkoopcode FROM Verkoophandelingen ORDER BY Nummer"),
            QList<QStringList>({{"1", "10"}, {"3", "11"}, {"8", "25"}}));
  EXPECT_EQ(Rijen("SELECT Nummer, Naam FROM Werknemers ORDER BY Nummer"), QList<QStringList>({{"1", "Joop"}}));
  EXPECT_TRUE(scope->Forms().contains("UpgradingDialoog"));
  EXPECT_FALSE(IsOldDataVersion(DataVersionFromText(ReadDataVersionText(VersionsIniFile(map)))));
  EXPECT_FALSE(QFile::exists(map + "/Artikels.DB"));
}

INSTANTIATE_TEST_SUITE_P(Modes, OudeTabellenOpenen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Server") : std::string("Local");
                         });
