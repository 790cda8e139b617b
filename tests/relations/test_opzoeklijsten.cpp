// The relations' small lists on the reference-list window, on both engines:
// task types and statuses (new, undo, delete through the data module's
// checks), footnote texts, deviating documents (a file chosen, a template
// edited or reported missing), the weekdays a customer is not delivered on
// (boxes following the settings, a hidden day's value kept) and the login
// log (newest first, searched without regard to case).
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormRunner.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_RelatieOpzoeklijsten.h"
#include "relations/U_RelatieVensters.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestReferentielijst.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace brevanto;

namespace {

class Opzoeklijsten : public test::TReferentielijstTest {
 protected:
  QStringList Kolom(const QString& sql) {
    QStringList uit;
    for (const TDbRow& r : Db().Execute(sql).rows)
      uit << (r[0].IsNull() ? QStringLiteral("<null>") : r[0].ToText());
    return uit;
  }
  static void Typ(QWidget* e, const QString& tekst) {
    e->setFocus();
    test::Typen(e, tekst);
  }
};

TEST_P(Opzoeklijsten, TaskTypesAndStatusesAddUndoAndKeepTheirRows) {
  struct rGeval {
    const char* tabel;
    std::function<TReferentielijstDialoog&()> open;
    std::function<QLineEdit*(TReferentielijstDialoog&)> editor;
    const char* titel;
  };
  const QList<rGeval> gevallen{
      {"Taaktype", [this]() -> TReferentielijstDialoog& { return Open<class TTaaktypeDialoog>(); },
       [](TReferentielijstDialoog& d) { return static_cast<class TTaaktypeDialoog&>(d).edtOmschrijving; }, "Taaktype"},
      {"Taakstatus", [this]() -> TReferentielijstDialoog& { return Open<class TTaakstatusDialoog>(); },
       [](TReferentielijstDialoog& d) { return static_cast<class TTaakstatusDialoog&>(d).edtOmschrijving; },
       "Taakstatus"}};
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.tabel);
    TReferentielijstDialoog& d = g.open();
    EXPECT_EQ(d.windowTitle(), g.titel);
    EXPECT_EQ(d.focusWidget(), d.GridView()) << "the list has the first focus";
    EXPECT_FALSE(d.actVerwijderen->isEnabled()) << "nothing to delete in an empty list";
    EXPECT_FALSE(d.actOngedaanMaken->isEnabled());
    // Ctrl+N begins a row in the first editor; undo takes it back unsaved.
    test::Toets(&d, Qt::Key_N, Qt::ControlModifier);
    QLineEdit* e = g.editor(d);
    EXPECT_EQ(d.focusWidget(), e);
    test::Typen(e, "Bellen");
    EXPECT_TRUE(d.actOngedaanMaken->isEnabled());
    d.actOngedaanMaken->trigger();
    EXPECT_FALSE(d.Bewerkt());
    EXPECT_TRUE(Kolom(QStringLiteral("SELECT Omschrijving FROM %1").arg(QLatin1String(g.tabel))).isEmpty());
    // Esc cancels an edit first and closes only then.
    d.Nieuw();
    test::Typen(e, "Mailen");
    test::Toets(e, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.Bewerkt());
    // Typed and closed: the row is stored.
    d.Nieuw();
    test::Typen(e, "Bezoek");
    d.reject();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(Kolom(QStringLiteral("SELECT Omschrijving FROM %1").arg(QLatin1String(g.tabel))), QStringList{"Bezoek"});
  }
}

TEST_P(Opzoeklijsten, ATaskTypeInUseIsNotDeleted) {
  Db().Execute("INSERT INTO Taaktype (Omschrijving) VALUES ('Bellen'), ('Mailen')");
  const qint64 bellen = Waarde("SELECT Nummer FROM Taaktype WHERE Omschrijving = 'Bellen'").ToInt64();
  Db().Execute("INSERT INTO Taken (Onderwerp, Type) VALUES ('Terugbellen', ?)", {bellen});
  auto& d = Open<class TTaaktypeDialoog>();
  ASSERT_TRUE(d.Tabel()->Locate("Nummer", {bellen}));
  // Confirmed, then refused because a task has that type.
  test::VerwijderVraagBeantwoorden(*scope, true);
  scope->AcceptInformation(7001);
  d.Verwijderen();
  EXPECT_TRUE(scope->Shown(7001));
  EXPECT_EQ(Kolom("SELECT Omschrijving FROM Taaktype ORDER BY Omschrijving"), (QStringList{"Bellen", "Mailen"}));
  d.reject();
}

TEST_P(Opzoeklijsten, FootnoteTextsOpenTheirTableAndFocusTheDescription) {
  if (Dm().Docteksten_Table->Active())
    Dm().Docteksten_Table->Close();
  Db().Execute("INSERT INTO Docteksten (Omschrijving, Beschrijving) VALUES ('Garantie', 'Twee jaar')");
  auto& d = Open<class TDocumenttekstenDialoog>();
  EXPECT_EQ(d.windowTitle(), "Voetnootteksten");
  EXPECT_TRUE(Dm().Docteksten_Table->Active());
  EXPECT_EQ(d.focusWidget(), d.edtOmschrijving);
  EXPECT_EQ(d.memBeschrijving->toPlainText(), "Twee jaar");
  d.Nieuw();
  test::Typen(d.edtOmschrijving, "Retour");
  Typ(d.memBeschrijving, "Binnen 14 dagen");
  d.reject();
  EXPECT_EQ(Kolom("SELECT Beschrijving FROM Docteksten ORDER BY Omschrijving"),
            (QStringList{"Twee jaar", "Binnen 14 dagen"}));
  venster.reset();
  EXPECT_FALSE(Dm().Docteksten_Table->Active()) << "closed again, as it was";
}

TEST_P(Opzoeklijsten, ADeviatingDocumentIsChosenEditedOrReportedMissing) {
  Db().Execute("INSERT INTO DocumentenBijz (Naam, Document) VALUES ('Offerte groot', '')");
  const QString sjabloon = admin.Folder() + "/documents/offerte-groot.rtf";
  test::WriteFile(sjabloon, "{\\rtf1 Offerte}");
  auto& d = Open<class TDocumentenBijz_Dialoog>();
  EXPECT_EQ(d.windowTitle(), "Afwijkende documenten");
  EXPECT_EQ(d.Tabel()->State(), dsBrowse);
  // Chosen while browsing: the row goes into edit with the file.
  scope->AnswerFileDialog({sjabloon});
  d.actOpenen->trigger();
  ASSERT_EQ(scope->FileDialogs().size(), 1);
  EXPECT_EQ(QDir::cleanPath(scope->FileDialogs().first().folder), QDir::cleanPath(admin.Folder() + "/documents"));
  EXPECT_EQ(d.Tabel()->State(), dsEdit);
  EXPECT_FALSE(d.edtDocument->text().isEmpty());
  ASSERT_TRUE(d.Bewaren());
  const QString opgeslagen = Waarde("SELECT Document FROM DocumentenBijz").ToText();
  EXPECT_TRUE(opgeslagen.endsWith("offerte-groot.rtf")) << opgeslagen.toStdString();
  // A file outside the administration keeps its whole path.
  QTemporaryDir buiten;
  const QString elders = buiten.filePath("elders.rtf");
  test::WriteFile(elders, "{\\rtf1 Elders}");
  scope->AnswerFileDialog({elders});
  d.actOpenen->trigger();
  ASSERT_TRUE(d.Bewaren());
  EXPECT_EQ(Waarde("SELECT Document FROM DocumentenBijz").ToText(), elders);
  // A path longer than the column is refused rather than cut.
  const QString lang = buiten.filePath(QString(240, u'a') + ".rtf");
  scope->AnswerFileDialog({lang});
  scope->AcceptInformation(32152);
  d.actOpenen->trigger();
  EXPECT_TRUE(scope->Shown(32152));
  EXPECT_EQ(d.Tabel()->State(), dsBrowse);
  EXPECT_EQ(Waarde("SELECT Document FROM DocumentenBijz").ToText(), elders);
  // "Bewerken" on a file that is gone: the template editor says so.
  QFile::remove(elders);
  scope->AcceptInformation(5002);
  d.actBewerken->trigger();
  EXPECT_TRUE(scope->Shown(5002));
  d.reject();
}

TEST_P(Opzoeklijsten, DeliveryDayBoxesFollowTheSettingsAndKeepAHiddenDaysValue) {
  Db().Execute(
      "INSERT INTO Klanten (Nummer, Bedrijfsnaam, afldaguitsluitenzo, afldaguitsluitenma) "
      "VALUES (501, 'Bakker', TRUE, FALSE)");
  SetEOrders_DeliveryDaysSu(false);
  SetEOrders_DeliveryDaysWe(true);
  auto& d = Open<class TKlantAfleverdagenuitsluiten_Dialoog>();
  EXPECT_EQ(d.windowTitle(), "Afleverdagen uitsluiten per klant");
  const QStringList bijschriften{"ma.", "di.", "wo.", "do.", "vr.", "za.", "zo."};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(d.chkDag[i]->text(), bijschriften[i]);
  EXPECT_TRUE(d.chkDag[0]->isVisible());
  EXPECT_FALSE(d.chkDag[6]->isVisible()) << "no deliveries on Sunday at all";
  EXPECT_FALSE(d.btnNieuw->isVisible()) << "customers are not added here";
  EXPECT_FALSE(d.btnVerwijderen->isVisible()) << "nor deleted";
  ASSERT_TRUE(d.Tabel()->Locate("Nummer", {501}));
  QApplication::processEvents();
  EXPECT_FALSE(d.chkDag[0]->isChecked());
  d.chkDag[0]->click();
  d.actVerwijderen->trigger();  // no effect on this window
  d.reject();                   // posts the pending edit
  EXPECT_EQ(Kolom("SELECT CASE WHEN afldaguitsluitenma THEN 'j' ELSE 'n' END || "
                  "CASE WHEN afldaguitsluitenzo THEN 'j' ELSE 'n' END FROM Klanten WHERE Nummer = 501"),
            QStringList{"jj"});
}

TEST_P(Opzoeklijsten, TheLoginLogIsReadOnlyNewestFirstAndSearchedInAnyCase) {
  Db().Execute(
      "INSERT INTO onlineloginlog (login, datetime, company) VALUES "
      "('piet@x.nl', '2026-03-01 10:00:00', 'Bakker'), ('jan@x.nl', '2026-12-24 09:00:00', 'Slager'), "
      "('kees@x.nl', '2025-01-05 08:00:00', 'Visser')");
  auto& d = Open<class TOnlineLoginLog_Dialoog>();
  EXPECT_EQ(d.windowTitle(), "Overzicht van inlog-acties");
  EXPECT_FALSE(d.btnNieuw->isVisible());
  EXPECT_FALSE(d.btnVerwijderen->isVisible());
  EXPECT_FALSE(d.btnOngedaanMaken->isVisible());
  d.Nieuw();
  EXPECT_FALSE(d.Bewerkt()) << "nothing to add";
  TMBTable& t = *d.Tabel();
  QStringList volgorde;
  for (t.First(); !t.Eof(); t.Next())
    volgorde << t.FieldByName("login").AsString();
  EXPECT_EQ(volgorde, (QStringList{"jan@x.nl", "piet@x.nl", "kees@x.nl"}));
  ASSERT_NE(d.GridView()->SearchPanel(), nullptr);
  EXPECT_TRUE(d.GridView()->SearchPanel()->isVisible());
  d.GridView()->SetSearchText("SLAGER");
  QStringList gevonden;
  for (t.First(); !t.Eof(); t.Next())
    gevonden << t.FieldByName("login").AsString();
  EXPECT_EQ(gevonden, QStringList{"jan@x.nl"});
  d.reject();
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM onlineloginlog").ToInt64(), 3);
}

TEST_P(Opzoeklijsten, TheCommandsRunTheirWindows) {
  const QList<std::pair<std::function<int()>, QString>> runners{
      {[] { return TTaaktypeDialoog(); }, "TaaktypeDialoog"},
      {[] { return TTaakstatusDialoog(); }, "TaakstatusDialoog"},
      {[] { return TDocumenttekstenDialoog(); }, "DocumenttekstenDialoog"},
      {[] { return TDocumentenBijz_Dialoog(); }, "DocumentenBijz_Dialoog"},
      {[] { return TKlantAfleverdagenuitsluiten_Dialoog(); }, "KlantAfleverdagenuitsluiten_Dialoog"},
      {[] { return TOnlineLoginLog_Dialoog(); }, "OnlineLoginLog_Dialoog"}};
  for (const auto& [run, naam] : runners) {
    SCOPED_TRACE(naam.toStdString());
    scope->AnswerForm(QDialog::Rejected);
    run();
    ASSERT_FALSE(scope->Forms().isEmpty());
    EXPECT_EQ(scope->Forms().last(), naam);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, Opzoeklijsten, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

class OpzoeklijstenBeeld : public test::TReferentielijstTest {};

TEST_P(OpzoeklijstenBeeld, HowTheyLook) {
  Db().Execute(
      "INSERT INTO onlineloginlog (login, datetime, company) VALUES ('jan@x.nl', '2026-12-24 09:00', 'Slager')");
  Db().Execute("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Trefwoord) VALUES (501, 'Bakker', 'BAKKER')");
  Db().Execute("INSERT INTO Taaktype (Omschrijving) VALUES ('Bellen')");
  Bekijk<class TTaaktypeDialoog>("taaktype");
  Bekijk<class TTaakstatusDialoog>("taakstatus");
  Bekijk<class TDocumenttekstenDialoog>("voetnootteksten");
  Bekijk<class TDocumentenBijz_Dialoog>("afwijkende-documenten");
  Bekijk<class TKlantAfleverdagenuitsluiten_Dialoog>("afleverdagen-uitsluiten");
  Bekijk<class TOnlineLoginLog_Dialoog>("inlog-acties");
}

TEST_P(OpzoeklijstenBeeld, ANewRowByKeyboardOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  auto& d = Open<class TTaaktypeDialoog>();
  d.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), d.GridView()) << test::FocusNaam();
  test::XToetsen({"key", "ctrl+n"});
  EXPECT_EQ(QApplication::focusWidget(), d.edtOmschrijving) << test::FocusNaam();
  test::XToetsen({"type", "Bezoek"});
  test::XToetsen({"key", "Escape"});
  EXPECT_TRUE(d.isVisible()) << "the first Esc cancels the new row";
  EXPECT_FALSE(d.Bewerkt());
  test::XToetsen({"key", "ctrl+n"});
  test::XToetsen({"type", "Bellen"});
  test::XToetsen({"key", "Return"});
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Taaktype WHERE Omschrijving = 'Bellen'").ToInt64(), 1);
  d.GridView()->setFocus();
  test::XToetsen({"key", "Escape"});
  if (d.isVisible())
    test::XToetsen({"key", "Escape"});  // the first one may only clear the list's search
  EXPECT_FALSE(d.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Engines, OpzoeklijstenBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(OpzoeklijstenBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen("Engines/OpzoeklijstenBeeld.*",
                       {"taaktype", "taakstatus", "voetnootteksten", "afwijkende-documenten", "afleverdagen-uitsluiten",
                        "inlog-acties"});
}

}  // namespace
