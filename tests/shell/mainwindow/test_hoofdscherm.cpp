// The main window as the retailer works in it: the command list, the
// ribbon, backstage and navigation reaching the commands, the pages, the
// commands shown by settings and enabled by state and rights, the till-only
// cashier, and the start tiles.
#include "catalogue/U_CatalogusVensters.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_NotBuiltYet.h"
#include "foundation/U_System.h"
#include "foundation/foundation_test_helpers.h"
#include "platform/ui/U_Ribbon.h"
#include "shell/commands/U_ActionList.h"
#include "shell/commands/U_CommandoZichtbaarheid.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/mainwindow/U_StartTegels.h"
#include "shell/services/U_CentralModule.h"
#include "shell/shell_test_helpers.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace brevanto;

namespace {

// Looks the command up in the global CentralModule, so it only works where that has been set up;
// the first test below asks its own instance instead.
QAction* A(const char* naam) {
  return CentralModule->Actie(QString::fromLatin1(naam));
}

// The fixed counts guard the whole list: adding or removing a command means changing them here,
// along with the count of categories or shortcuts it touches.
TEST(CommandList, HoldsEveryCommandByNameWithItsCaptionShortcutAndPicture) {
  TCentralModule central;
  ASSERT_EQ(central.ActionList_Main.size(), 233);
  QSet<QString> namen;
  QSet<QString> categorieen;
  int zonderCategorie = 0;
  for (QAction* a : central.ActionList_Main) {
    EXPECT_TRUE(a->objectName().startsWith("Action_")) << a->objectName().toStdString();
    namen.insert(a->objectName());
    const QString categorie = a->property("Category").toString();
    // The comma with 0 gives both arms the type int, as the conditional needs. Commands without a
    // category are counted apart and do not add to the 19.
    categorie.isEmpty() ? ++zonderCategorie : (categorieen.insert(categorie), 0);
    EXPECT_EQ(central.Actie(a->objectName().toUpper()), a) << "found by name without regard to case";
    EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString() << " has a picture of the icon theme";
  }
  // A set drops duplicates, so a size equal to that of the list proves that no two commands share
  // a name.
  EXPECT_EQ(namen.size(), 233) << "names are unique";
  EXPECT_EQ(categorieen.size(), 19);
  EXPECT_EQ(zonderCategorie, 7);

  const std::pair<const char*, const char*> sneltoetsen[] = {{"Action_Bewerken_Artikelen", "Ctrl+A"},
                                                             {"Action_Bestand_Nieuw", "Ctrl+N"},
                                                             {"Action_Bestand_Openen", "Ctrl+O"},
                                                             {"Action_Bewerken_ArtikelOpCriteriaZoeken", "Ctrl+F"},
                                                             {"Action_Kassa_Afrekenen", "F9"},
                                                             {"Action_Bestand_Afsluiten", "Alt+F4"},
                                                             {"Action_Help_Help", "F1"},
                                                             {"Action_Kassa_AndereMedewerker", "Ctrl+L"},
                                                             {"Action_Kassa_KassaladeOpenen", "Ctrl+F9"}};
  int metSneltoets = 0;
  for (QAction* a : central.ActionList_Main)
    metSneltoets += a->shortcut().isEmpty() ? 0 : 1;
  // With exactly nine in the whole list and nine checked by name below, no other command can have
  // a shortcut.
  EXPECT_EQ(metSneltoets, 9);
  for (const auto& [naam, toets] : sneltoetsen)
    EXPECT_EQ(central.Actie(naam)->shortcut().toString(QKeySequence::PortableText), QString::fromLatin1(toets)) << naam;

  // Hidden from the start: the one never shown, the notifications until the
  // first notification.
  for (QAction* a : central.ActionList_Main) {
    const bool verborgen = a->objectName() == "Action_Inkoop_IngekochteGoederenBestellen" ||
                           a->objectName() == "Action_Messages_Meldingen";
    EXPECT_EQ(a->isVisible(), !verborgen) << a->objectName().toStdString();
  }
  // The first notification has the same effect: the command hidden at the start becomes visible.
  central.MeldingenTonen();
  EXPECT_TRUE(central.Actie("Action_Messages_Meldingen")->isVisible());

  for (const char* naam : {"Action_Extra_TakenAfdrukken", "Action_Extra_VerwerkingBetalingen",
                           "Action_Bewerken_LayoutOntwerpen", "Action_Extra_Foutenrapporteren"})
    EXPECT_FALSE(central.Actie(naam)->isEnabled()) << naam << " has no work: it stands disabled";

  // Captions keep their accelerator marks; a button shows the caption
  // without them, "&&" staying a literal ampersand (Qt's own escape).
  QAction* omzet = central.Actie("Action_Overzichten_OmzetsnelheidEnOmzetduur");
  EXPECT_EQ(omzet->text(), "Omzetsnelheid && omzetduur");
  TRibbonKnop knop(omzet, TRibbonKnop::rkGroot);
  EXPECT_EQ(knop.text(), "Omzetsnelheid && omzetduur");
  TRibbonKnop nieuw(central.Actie("Action_Bestand_Nieuw"), TRibbonKnop::rkGroot);
  EXPECT_EQ(nieuw.text(), "Nieuw");
  EXPECT_TRUE(nieuw.menu() == nullptr && nieuw.actions().isEmpty()) << "no drop-down arrow";
  EXPECT_EQ(central.Actie("Action_Bestand_Nieuw")->toolTip(), "Nieuwe administratie");

  // A command reaches its window (here one still to be built, which it
  // says); a disabled command does nothing.
  test::TScriptedPresenterScope scope;
  scope->AnswerButton(100);
  // The counter is compared with its own earlier value, so calls made by other tests in the same
  // run do not matter.
  const int voor = NotBuiltYetCalls("TValutaDialoog2");
  central.Actie("Action_Bewerken_Valuta")->trigger();
  EXPECT_EQ(NotBuiltYetCalls("TValutaDialoog2"), voor + 1);
  EXPECT_EQ(scope->Dialogs().size(), 1);
  const qsizetype vensters = scope->Forms().size();
  const qsizetype dialogen = scope->Dialogs().size();
  // Qt ignores a trigger on a disabled action, so neither count may move.
  central.Actie("Action_Extra_TakenAfdrukken")->trigger();
  EXPECT_EQ(scope->Forms().size(), vensters) << "a disabled command does nothing";
  EXPECT_EQ(scope->Dialogs().size(), dialogen) << "a disabled command does nothing";
}

TEST(CommandVisibility, FollowsTheLanguageAndTheAdministrationsSettings) {
  // The three cases tell the two rules apart: the carriers show for "N" only, the hosting commands
  // for "N" and "E", and "F" gets neither.
  struct rGeval {
    const char* taal;
    bool vervoerders, hosting;
  } gevallen[] = {{"N", true, true}, {"F", false, false}, {"E", false, true}};
  for (const rGeval& g : gevallen) {
    rZichtbaarheidInvoer invoer;
    invoer.taal = QString::fromLatin1(g.taal);
    QHash<QString, bool> gezet;
    // The rules report each outcome through this callback as a name and a visibility, so they can
    // be tested without a window or real commands.
    ZichtbaarheidToepassen(invoer, [&](const QString& n, bool z) { gezet[n] = z; });
    SCOPED_TRACE(g.taal);
    for (const char* n :
         {"Action_Verkopen_NaarTNTParcelware", "Action_Verkopen_NaarGLS", "Action_Verkopen_NaarDHLEasyShip"})
      EXPECT_EQ(gezet.value(n), g.vervoerders) << n;
    EXPECT_EQ(gezet.value("Action_Help_BRHosting"), g.hosting);
    EXPECT_EQ(gezet.value("Action_Help_BRConsultancy"), g.hosting);
    // Left alone means that the callback is not called for it, which is something else than being
    // reported as hidden.
    EXPECT_FALSE(gezet.contains("Action_Verkopen_NaarBPostEShipper")) << "the fourth carrier is left alone";
  }
  // A new administration: the defaults.
  rZichtbaarheidInvoer nieuw;
  nieuw.taal = "N";
  QHash<QString, bool> gezet;
  int geschreven = 0;
  ZichtbaarheidToepassen(nieuw, [&](const QString& n, bool z) {
    gezet[n] = z;
    ++geschreven;
  });
  EXPECT_TRUE(gezet.value("Action_Bewerken_Artikeltags"));
  // Missing names count as visible here, so a command the rules forget fails the test instead of
  // passing for hidden.
  for (const char* n :
       {"Action_Bewerken_Bezorgtermijnen", "Action_Klanten_OverzichtInlogActies", "Action_Voorraad_Inventarisatie",
        "Action_Extra_ImportUpdateVarnesto", "Action_Extra_ExportUpdateVarnestoOrders",
        "Action_Bewerken_AutomatischeEmailcampagnes", "Action_Bewerken_Afbeeldingbibliotheek"})
    EXPECT_FALSE(gezet.value(n, true)) << n;
  EXPECT_TRUE(gezet.value("Action_Kassa_HoofdCaissieres"));
  // Distinct names, while the next line counts calls. Both being 97 means that no command is set
  // twice in one run.
  EXPECT_EQ(gezet.size(), 97) << "the commands it handles";
  EXPECT_EQ(geschreven, 97) << "every one written each run";
}

// Each case copies a state and changes a few fields, so the outcome can be traced to those fields.
// A rule answers rAan (enable), rUit (disable) or rGeen (leave the command as it is).
TEST(CommandVisibility, EnablingRulesFollowWindowsTablesAndRights) {
  rCommandoStaat leeg;
  const auto regel = [](const char* naam, const rCommandoStaat& s) {
    return CommandoRegel(QString::fromLatin1(naam), s);
  };
  // Without the sales window its document commands are disabled.
  for (const char* n : {"Action_Verkopen_Offerte", "Action_Verkopen_Orderbevestiging", "Action_Verkopen_Picklijst",
                        "Action_Verkopen_Afleveringsbon", "Action_Verkopen_Factuur"})
    EXPECT_EQ(regel(n, leeg), tRegel::rUit) << n;
  rCommandoStaat vervallen = leeg;
  // The window now exists, yet a sale of type "Vervallen" keeps all five document commands
  // disabled, just as having no window does.
  vervallen.verkoopVensterBestaat = true;
  vervallen.verkoopVensterType = "Vervallen";
  for (const char* n : {"Action_Verkopen_Offerte", "Action_Verkopen_Orderbevestiging", "Action_Verkopen_Picklijst",
                        "Action_Verkopen_Afleveringsbon", "Action_Verkopen_Factuur"})
    EXPECT_EQ(regel(n, vervallen), tRegel::rUit) << n;
  // Copied from the state above, so the sales window still exists. For an order with a
  // subscription the confirmation and the picking list are enabled, while the delivery note and
  // the invoice are not.
  rCommandoStaat abonnement = vervallen;
  abonnement.verkoopVensterType = "Bestelling";
  abonnement.verkoopHeeftAbonnement = true;
  EXPECT_EQ(regel("Action_Verkopen_Orderbevestiging", abonnement), tRegel::rAan);
  EXPECT_EQ(regel("Action_Verkopen_Picklijst", abonnement), tRegel::rAan);
  EXPECT_EQ(regel("Action_Verkopen_Afleveringsbon", abonnement), tRegel::rUit);
  EXPECT_EQ(regel("Action_Verkopen_Factuur", abonnement), tRegel::rUit);
  EXPECT_EQ(regel("Action_Verkopen_Verkopen", abonnement), tRegel::rUit);
  // The other way round from the document commands: with the empty state, so without a sales
  // window, this one is enabled.
  EXPECT_EQ(regel("Action_Verkopen_Verkopen", leeg), tRegel::rAan);

  EXPECT_EQ(regel("Action_Kassa_HoofdCaissieres", leeg), tRegel::rUit) << "no administrator right";
  rCommandoStaat admin = leeg;
  admin.rechtAdministrator = true;
  EXPECT_EQ(regel("Action_Kassa_HoofdCaissieres", admin), tRegel::rAan);
  EXPECT_EQ(regel("Action_Verkopen_VerkoopOverzettenNaarAndereKlant", leeg), tRegel::rGeen)
      << "a closed table leaves the command as it is";
  // The three answers in turn: closed table rGeen, open without rows rUit, open with rows rAan.
  rCommandoStaat open = leeg;
  open.verkoophandelingenOpen = true;
  EXPECT_EQ(regel("Action_Verkopen_VerkoopOverzettenNaarAndereKlant", open), tRegel::rUit);
  open.verkoophandelingenHeeftRijen = true;
  EXPECT_EQ(regel("Action_Verkopen_VerkoopOverzettenNaarAndereKlant", open), tRegel::rAan);
  rCommandoStaat verkoopB = leeg;
  verkoopB.verkoophandelingType = "bestelling";
  EXPECT_EQ(regel("Action_Verkopen_Inkoophandelingmaken", verkoopB), tRegel::rAan) << "only the first letter counts";
  rCommandoStaat inkoop = leeg;
  inkoop.inkoophandelingType = "Bestelling";
  EXPECT_EQ(regel("Action_Inkoop_LijstvanBestellingen", inkoop), tRegel::rAan);
  // This type ends in a space and the command comes out disabled; trimming the literal would
  // change the case being tested.
  inkoop.inkoophandelingType = "Bestelling ";
  EXPECT_EQ(regel("Action_Inkoop_Orderbevestiging", inkoop), tRegel::rUit);
  rCommandoStaat archief = leeg;
  archief.artikelenVensterActiefOpArchief = true;
  EXPECT_EQ(regel("Action_Voorraad_VoorraadMuteren", archief), tRegel::rUit);
  EXPECT_EQ(regel("Action_Voorraad_VoorraadMuteren", leeg), tRegel::rAan);
  // A command without a rule gives the same answer as a rule that has nothing to say, so callers
  // cannot tell them apart by it.
  EXPECT_EQ(regel("Action_Bewerken_Valuta", leeg), tRegel::rGeen) << "no rule";
  EXPECT_EQ(CommandosMetRegel().size(), 25) << "the two receipt commands follow the last receipt";
}

// Adds a second employee to the prepared administration. Tests switch between employee 1 and the
// till-only employee 2 with Als().
class Hoofdscherm_ : public test::TVensterAdministratie {
 protected:
  void SetUp() override {
    test::TVensterAdministratie::SetUp();
    // Employee 2: a cashier who may only work in the till.
    test::WerknemerToevoegen({2, "Kassier", {}, true, false, {}, false});
    TMBQuery q;
    // A column name cannot be a parameter, so it is pasted in from UserRightColumn; the value is
    // bound, so the engine gets a real boolean.
    q.SetSQL("UPDATE Werknemers SET " + UserRightColumn(urtOnlyPOS) + " = :ja WHERE Nummer = 2");
    q.ParamByName("ja").SetValue(TDbValue(true));
    q.ExecSQL();
  }
  // Loads the rights of that employee into the shared rights object. A test that changes rights in
  // Werknemers calls this afterwards, or the old rights would still apply.
  void Als(int werknemer) { brModulesEnRechten().GetUserrights(werknemer); }
};

TEST_F(Hoofdscherm_, TheRibbonHasItsThreeTabsAndItsButtonsFollowTheirCommands) {
  THoofdscherm w;
  ASSERT_EQ(w.Ribbon->AantalTabs(), 3);
  EXPECT_EQ(w.Ribbon->Tabs->tabText(0), "Start");
  EXPECT_EQ(w.Ribbon->Tabs->tabText(1), "Basisgegevens");
  EXPECT_EQ(w.Ribbon->Tabs->tabText(2), "Extra");
  EXPECT_EQ(w.Ribbon->ActieveTab(), 0);
  EXPECT_FALSE(w.Ribbon->isEnabled()) << "disabled until an administration is open";
  EXPECT_TRUE(w.Ribbon->TabOp(0)->Groepen().first()->isHidden()) << "the backstage group is hidden";
  QStringList groepen;
  for (int t = 0; t < 3; ++t)
    for (TRibbonGroep* g : w.Ribbon->TabOp(t)->Groepen())
      groepen << g->Titel();
  // Hidden groups are listed too: the first "Administratie" is the hidden backstage group, the
  // second belongs to the tab's own contents. The order is that of the tabs and, within them, of
  // the groups.
  EXPECT_EQ(groepen, QStringList({"Administratie", "Basis", "Administratie", "Webwinkel", "Voorraad", "Help",
                                  "Basisgegevens", "Magazijn", "Taken", "Kassa", "Overige", "Overzichten",
                                  "Im- & export", "Bestanden & correspondentie", "Instellingen", "Help"}));
  // The settings window's command has a button of its own.
  auto* instellingen = w.Ribbon->findChild<TRibbonKnop*>("Action_Extra_Instellingen");
  ASSERT_TRUE(instellingen);
  EXPECT_EQ(instellingen->text(), "Instellingen");

  auto* knop = w.Ribbon->findChild<TRibbonKnop*>("Action_Bewerken_Hoofdlocaties");
  ASSERT_TRUE(knop);
  EXPECT_EQ(knop->text(), "Hoofdlocaties");
  A("Action_Bewerken_Hoofdlocaties")->setEnabled(false);
  // Asked relative to the ribbon, because the ribbon itself is still disabled and a plain
  // isEnabled() would be false whatever the command does.
  EXPECT_FALSE(knop->isEnabledTo(w.Ribbon));
  A("Action_Bewerken_Hoofdlocaties")->setEnabled(true);
  EXPECT_TRUE(knop->isEnabledTo(w.Ribbon));
  A("Action_Bewerken_Hoofdlocaties")->setText("Andere");
  EXPECT_EQ(knop->text(), "Andere");

  // Empty groups go and stay gone.
  w.show();
  A("Action_Bewerken_Hoofdlocaties")->setVisible(false);
  A("Action_Bewerken_Locaties")->setVisible(false);
  TRibbonGroep* magazijn = w.Ribbon->ZoekGroep("Magazijn");
  // With both commands hidden the group "Magazijn" has nothing left to show, and this call hides
  // it. "Taken" still has visible commands and stays.
  w.ZichtbaarheidInrichten();
  EXPECT_TRUE(magazijn->isHidden());
  EXPECT_FALSE(w.Ribbon->ZoekGroep("Taken")->isHidden());
  A("Action_Bewerken_Locaties")->setVisible(true);
  w.ZichtbaarheidInrichten();
  EXPECT_TRUE(magazijn->isHidden()) << "a hidden group does not come back in this run";
  auto* fouten = w.Ribbon->findChild<TRibbonKnop*>("FoutenRapporteren");
  ASSERT_TRUE(fouten);
  EXPECT_FALSE(fouten->isVisible()) << "\"Fouten rapporteren\" is hidden at every refresh";
}

TEST_F(Hoofdscherm_, TheArrangementFollowsTheStartSettingAndTheTillOnlyRight) {
  // Only "1" and "2" lead to another page. "0", the unlisted "3" and the text "abc" all end on the
  // day overview.
  struct rGeval {
    const char* start;
    const char* pagina;
  } gevallen[] = {{"0", "TabSheet_DagOverzicht3"},
                  {"1", "TabSheet_Artikelen"},
                  {"2", "TabSheet_Verkoop"},
                  {"3", "TabSheet_DagOverzicht3"},
                  {"abc", "TabSheet_DagOverzicht3"}};
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.start);
    // Stored before the window is made and arranged; every case uses a new window, so no page is
    // left over from the one before.
    InstellingOpslaan("Com_OpenMainWindow_OnAdminOpen", QString::fromLatin1(g.start));
    THoofdscherm w;
    // The rights come first, because the arrangement depends on them: a till-only employee gets
    // the till, anyone else the start setting.
    Als(1);
    w.HoofdschermInrichtenKassaOfNiet();
    EXPECT_EQ(w.ActievePagina(), QString::fromLatin1(g.pagina));
    EXPECT_TRUE(w.Ribbon->isEnabled());
    EXPECT_EQ(w.NavigatieKnoppen().size(), 8);
    EXPECT_TRUE(w.Ribbon->TabKoppenZichtbaar());
  }

  // A till-only employee lands on the till page that POS_Interface names,
  // where the till starts its sale for the standard customer.
  InstellingOpslaan("Pos_StdCustomer", "1");
  {
    TMBQuery q;
    q.SetSQL("INSERT INTO Klanten (Nummer, Bedrijfsnaam) VALUES (1, 'Kassaklant')");
    q.ExecSQL();
  }
  struct rKassa {
    const char* soort;  // nullptr: unset
    const char* pagina;
  } kassas[] = {
      {nullptr, "TabSheet_Kassa2"}, {"1", "TabSheet_Kassa2"}, {"2", "TabSheet_Kassa"}, {"0", "TabSheet_Kassa"}};
  for (const rKassa& k : kassas) {
    SCOPED_TRACE(k.soort ? k.soort : "unset");
    if (k.soort)
      InstellingNrOpslaanInt(tInstellingNr::POS_Interface, QString(), QString::fromLatin1(k.soort).toInt());
    THoofdscherm w;
    Als(2);
    w.HoofdschermInrichtenKassaOfNiet();
    EXPECT_EQ(w.ActievePagina(), QString::fromLatin1(k.pagina));
    EXPECT_FALSE(w.Ribbon->isEnabled());
    EXPECT_FALSE(w.Ribbon->TabKoppenZichtbaar());
    EXPECT_FALSE(w.Ribbon->TabGroepenZichtbaar());
    // Eight buttons for an ordinary employee, and just the till's for this one.
    ASSERT_EQ(w.NavigatieKnoppen().size(), 1);
    EXPECT_EQ(w.NavigatieKnoppen().first()->objectName(), "Nav_Action_Kassa");
    // Past the till-only right no shortcut opens the articles or another
    // administration; the switch and help still act.
    scope->Clear();
    for (const char* n : {"Action_Bewerken_Artikelen", "Action_Bestand_Nieuw", "Action_Bestand_Openen"})
      A(n)->trigger();
    // A global pointer to the articles window; still null means that the command stopped before
    // creating it.
    EXPECT_EQ(ArtikelenDialoog, nullptr) << "the articles window was not made";
    EXPECT_TRUE(scope->Forms().isEmpty() && scope->Dialogs().isEmpty());
    // Help acts: without a help site it says so.
    scope->AnswerButton(100);
    A("Action_Help_Help")->trigger();
    EXPECT_TRUE(scope->Shown(31540));
  }
}

TEST_F(Hoofdscherm_, TheTillWithoutAStandardCustomerSaysSoAndStays) {
  InstellingOpslaan("Pos_StdCustomer", "0");
  THoofdscherm w;
  Als(1);
  w.HoofdschermInrichtenKassaOfNiet();
  // The starting page is pinned down first, otherwise "no page change" below could not be judged.
  ASSERT_EQ(w.ActievePagina(), "TabSheet_DagOverzicht3");
  scope->AnswerButton(100);
  w.Action_Kassa->trigger();
  EXPECT_TRUE(scope->Shown(1300));
  EXPECT_EQ(w.ActievePagina(), "TabSheet_DagOverzicht3") << "no page change";
}

TEST_F(Hoofdscherm_, TheBackstageRefusesClosingAndShowsTheAdministratorButtonsOnlyToAdministrators) {
  // The same steps for both kinds of employee; only the expected state of the two administrator
  // buttons differs.
  for (const bool administrator : {true, false}) {
    SCOPED_TRACE(administrator);
    TMBQuery q;
    q.SetSQL("UPDATE Werknemers SET " + UserRightColumn(urtAdministrator) + " = :r WHERE Nummer = 1");
    q.ParamByName("r").SetValue(TDbValue(administrator));
    q.ExecSQL();
    // Reads the right just written, and does so before the window is made.
    Als(1);
    THoofdscherm w;
    w.show();
    w.Ribbon->setEnabled(true);
    w.Ribbon->ApplicatieKnop->click();
    ASSERT_TRUE(w.BackstageOpen());
    EXPECT_EQ(w.Backstage->ActiefBlad(), 0) << "opens on \"Administratie\"";
    EXPECT_TRUE(w.Backstage->isVisible());
    // A button on a sheet that is not in front is not visible to the backstage although nobody hid
    // it, so "not hidden" is accepted as well. For an employee without the right both parts must
    // be false, which means the button itself is hidden.
    for (const char* n : {"Action_Bestand_AutoDBBackupTerug", "Action_Beheer_InstellingenDatabaseBewerken"})
      EXPECT_EQ(w.Backstage->findChild<TRibbonKnop*>(n)->isVisibleTo(w.Backstage) ||
                    !w.Backstage->findChild<TRibbonKnop*>(n)->isHidden(),
                administrator)
          << n;
    EXPECT_FALSE(w.FormCloseQuery()) << "closing is refused while the backstage is open";
    // The window manager's close button (and Alt+F4) arrive as a close event.
    DataMod_Ord->AdminGeopend = true;
    EXPECT_FALSE(w.close());
    DataMod_Ord->AdminGeopend = false;
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(scope->Forms().isEmpty()) << "not even the closing notice shows";
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.Backstage, &esc);
    EXPECT_FALSE(w.BackstageOpen()) << "Esc closes it";
    EXPECT_FALSE(w.Backstage->isVisible());
    // Opened a second time, because Esc has just closed it.
    w.Ribbon->ApplicatieKnop->click();
    // A free function without a window argument: it finds the open main window by itself.
    BackstageMenuSluiten();
    EXPECT_FALSE(w.BackstageOpen()) << "the backup commands close it";
  }
}

TEST_F(Hoofdscherm_, TheNavigationBarWidensOnlyAfterASecondsHoverAndCollapsesOnLeave) {
  THoofdscherm w;
  Als(1);
  w.NavigatieInrichten();
  w.show();
  EXPECT_EQ(w.NavBar_Panel->width(), 62);
  // An enter event made by hand, so the test does not depend on where the mouse is.
  QEnterEvent binnen(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(w.NavBar, &binnen);
  PumpEventsFor(600);
  EXPECT_FALSE(w.NavigatieIsBreed()) << "less than a second";
  // 600 and 700 milliseconds make 1300 since the pointer entered, which is past the second.
  PumpEventsFor(700);
  EXPECT_TRUE(w.NavigatieIsBreed());
  EXPECT_EQ(w.NavigatieKnoppen().first()->text(), "Dagoverzicht");
  QEvent weg(QEvent::Leave);
  QApplication::sendEvent(w.NavBar, &weg);
  // Checked without processing events in between: collapsing happens at once, without a delay. The
  // captions disappear with it.
  EXPECT_FALSE(w.NavigatieIsBreed());
  EXPECT_TRUE(w.NavigatieKnoppen().first()->text().isEmpty());
  // A click on a page button switches the page and collapses the bar.
  QApplication::sendEvent(w.NavBar, &binnen);
  w.NavigatieKnoppen().at(2)->click();
  EXPECT_EQ(w.ActievePagina(), "TabSheet_Artikelen");
  // Longer than the second the timer needs; if the click had left it running, the bar would be
  // wide by now.
  PumpEventsFor(1200);
  EXPECT_FALSE(w.NavigatieIsBreed()) << "the click stopped the timer";
  EXPECT_TRUE(w.NavigatieKnoppen().at(2)->isChecked());
}

TEST_F(Hoofdscherm_, ATileDisablesTheBlockWhileItsCommandRunsAlsoWhenItFails) {
  THoofdscherm w;
  TStartTegels* tegels = w.DashboardWidget_Tegels;
  ASSERT_EQ(tegels->Tegels().size(), 22);
  // Hidden one by one first, so that the refresh itself has to bring all 22 back.
  for (QToolButton* t : tegels->Tegels())
    t->hide();
  w.ZichtbaarheidInrichten();
  for (QToolButton* t : tegels->Tegels())
    EXPECT_FALSE(t->isHidden()) << t->text().toStdString();
  A("Action_Bewerken_Klanten")->setVisible(false);
  w.ZichtbaarheidInrichten();
  EXPECT_FALSE(tegels->Tegel("Klanten")->isHidden()) << "the command's visibility does not hide its tile";

  // Filled in while the command runs, because afterwards the block is enabled again and nothing
  // could be seen of it.
  bool tijdensUit = false;
  QAction* klanten = A("Action_Bewerken_Klanten");
  auto verbinding = QObject::connect(klanten, &QAction::triggered, [&] {
    tijdensUit = !tegels->isEnabled();
    throw std::runtime_error("de opdracht faalt");
  });
  scope->AnswerForm(QDialog::Rejected);  // the customers window, closed
  // The error has to reach the caller, and the block must be enabled again on the way out, not
  // only after a normal return.
  EXPECT_THROW(tegels->TegelKlik(tegels->Tegel("Klanten")), std::runtime_error);
  // The handler refers to local variables and throws, while the command itself goes on existing;
  // left connected, it would fire at a later trigger.
  QObject::disconnect(verbinding);
  EXPECT_TRUE(tijdensUit) << "disabled while the command ran";
  EXPECT_TRUE(tegels->isEnabled()) << "enabled again after the error";
  // The agenda tile runs the window's own page command (the agenda opens
  // for the employee who is logged in).
  LoggedInEmployeeNumber = 1;
  tegels->TegelKlik(tegels->Tegel("Agenda"));
  EXPECT_EQ(w.ActievePagina(), "TabSheet_Agenda");
}

TEST_F(Hoofdscherm_, EnablingRulesRunAtIdleForCommandsOnVisibleControls) {
  THoofdscherm w;
  w.show();
  w.Ribbon->setEnabled(true);
  // Not an administrator: the head-cashier command on the ribbon goes grey.
  Als(2);
  // Enabled by hand first, so that only the rule can be what turns it grey.
  A("Action_Kassa_HoofdCaissieres")->setEnabled(true);
  // The rules run only for commands on a visible control, so the tab that holds this button has to
  // be in front.
  w.Ribbon->SetActieveTab(1);
  // Time for the event loop to become idle, which is when the rules run.
  PumpEventsFor(100);
  EXPECT_FALSE(A("Action_Kassa_HoofdCaissieres")->isEnabled());
  TMBQuery q;
  q.SetSQL("UPDATE Werknemers SET " + UserRightColumn(urtAdministrator) + " = :ja WHERE Nummer = 1");
  q.ParamByName("ja").SetValue(TDbValue(true));
  q.ExecSQL();
  // The right was changed in the database, so the rights are loaded again before the rule can see
  // it.
  Als(1);
  PumpEventsFor(100);
  EXPECT_TRUE(A("Action_Kassa_HoofdCaissieres")->isEnabled());
  // A command on no visible control is left as it is.
  A("Action_Verkopen_Offerte")->setEnabled(true);
  // With no sales window the rule for this command says "disable", as tested above. It stays
  // enabled because no visible control shows it, so the rule is not applied.
  PumpEventsFor(100);
  EXPECT_TRUE(A("Action_Verkopen_Offerte")->isEnabled());
}

TEST_F(Hoofdscherm_, EnterAndEscDoNothingUnaskedAndNoButtonIsADefault) {
  THoofdscherm w;
  Als(1);
  w.Ribbon->setEnabled(true);
  w.HoofdschermInrichtenKassaOfNiet();
  w.show();
  // Without an active window Qt has no focus widget, and the checks below would have nothing to
  // send keys to.
  w.activateWindow();
  PumpEventsFor(100);
  // Searches all children, so push buttons on pages that are not in front are covered too.
  for (QPushButton* knop : w.findChildren<QPushButton*>())
    EXPECT_FALSE(knop->isDefault() || knop->autoDefault()) << knop->text().toStdString();
  // The customers' tile reaches the customers window.
  const auto druk = [](QWidget* op, int toets) {
    QKeyEvent neer(QEvent::KeyPress, toets, Qt::NoModifier);
    QKeyEvent op_(QEvent::KeyRelease, toets, Qt::NoModifier);
    QApplication::sendEvent(op, &neer);
    QApplication::sendEvent(op, &op_);
  };
  // The first focus lies in the window; Enter and Esc there run nothing and
  // leave the window open.
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus);
  EXPECT_EQ(focus->window(), &w);
  druk(focus, Qt::Key_Return);
  druk(focus, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  // None of the keys may have opened a form. The list is not cleared in this test, so the last
  // check also proves that the click opened the only one.
  EXPECT_TRUE(scope->Forms().isEmpty());
  // On a tile Enter does not run it (only a click or the space bar would).
  QToolButton* tegel = w.DashboardWidget_Tegels->Tegel("Klanten");
  tegel->setFocus();
  druk(tegel, Qt::Key_Return);
  druk(tegel, Qt::Key_Escape);
  EXPECT_TRUE(scope->Forms().isEmpty());
  EXPECT_TRUE(w.isVisible());
  // The backstage takes the focus on its first sheet; Enter there opens the
  // sheet it is on, Esc closes it.
  w.Ribbon->ApplicatieKnop->click();
  PumpEventsFor(50);
  EXPECT_EQ(QApplication::focusWidget(), w.Backstage->BladKnop(0));
  // Sent to whichever widget has the focus at that moment, so the keys take the path a user's
  // would.
  druk(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_TRUE(w.BackstageOpen());
  EXPECT_EQ(w.Backstage->ActiefBlad(), 0);
  druk(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(w.BackstageOpen());
  EXPECT_TRUE(scope->Forms().isEmpty());
  // A click runs the tile's command, which opens the customers window.
  scope->AnswerForm(QDialog::Rejected);
  tegel->click();
  EXPECT_EQ(scope->Forms(), QStringList({"KlantenDialoog"}));
}

TEST_F(Hoofdscherm_, OnTheTouchTillTheWheelStepsItsButtonGridsAndAKeyStartsTheBarcode) {
  InstellingOpslaan("Pos_StdCustomer", "1");
  {
    TMBQuery q;
    q.SetSQL("INSERT INTO Klanten (Nummer, Bedrijfsnaam) VALUES (1, 'Kassaklant')");
    q.ExecSQL();
  }
  THoofdscherm w;
  Als(1);
  w.show();
  QWidget* pagina = w.Pagina("TabSheet_Kassa2");
  // What the till puts on its page.
  auto* groepen = new QWidget(pagina);
  groepen->setObjectName("Kassa2_Groepen_Grid");
  // A child of the grid: the wheel has to work on what lies inside the grid as well as on the grid
  // itself.
  auto* binnen = new QWidget(groepen);
  auto* barcode = new QLineEdit(pagina);
  barcode->setObjectName("Edit_Barcode2");
  auto* notitie = new QLineEdit(pagina);
  notitie->setObjectName("Memo_Notitie2");
  auto* knop = new QPushButton("Iets", pagina);
  // The delta is in Qt's eighths of a degree: 120 is one notch of an ordinary wheel, negative
  // towards the user.
  const auto wiel = [&](QWidget* op, int delta) {
    QWheelEvent e(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(op, &e);
  };
  // Twenty groups, so that the group tiles have pages to step through.
  for (int g = 1; g <= 20; ++g) {
    TMBQuery q;
    q.SetSQL("INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, Volgorde) VALUES (:n, :o, :n)");
    q.ParamByName("n").SetValue(TDbValue(800 + g));
    q.ParamByName("o").SetValue(TDbValue(QStringLiteral("Wielgroep %1").arg(g)));
    q.ExecSQL();
  }
  // The rows were added by a query outside this table, so it has to be read again to see them.
  DataMod_Ord->ArtikelGroepen_Table->Refresh();
  // Paging the tiles moves the cursor of the shared group table, so the current group number tells
  // which page is shown.
  const auto groep = [] { return DataMod_Ord->ArtikelGroepen_Table->FieldByName("Artikelgroepnr").AsInteger(); };
  EXPECT_FALSE(w.Kassa2_Wiel(binnen, -120)) << "not on another page";
  w.Action_Kassa->trigger();
  ASSERT_EQ(w.ActievePagina(), "TabSheet_Kassa2");
  // Remembered after the till page has opened, because opening it may set the cursor itself.
  const qint64 eerste = groep();
  wiel(binnen, -120);
  EXPECT_NE(groep(), eerste) << "the wheel down pages the group tiles forward";
  wiel(groepen, 120);
  EXPECT_EQ(groep(), eerste) << "and up back";
  wiel(knop, -120);
  EXPECT_EQ(groep(), eerste) << "elsewhere the wheel is the control's";

  // A "7" typed while a button has the focus starts the barcode; in the
  // note it stays the note's.
  w.activateWindow();
  PumpEventsFor(50);
  // The key handling depends on which control has the focus, and that needs this window to be the
  // active one.
  ASSERT_EQ(QApplication::activeWindow(), &w);
  knop->setFocus();
  w.KassaToetsVerwerken(Qt::Key_7, "7");
  EXPECT_EQ(barcode->text(), "7");
  // The cursor stands behind the digit, so the rest of a typed or scanned code follows it.
  EXPECT_EQ(barcode->cursorPosition(), 1);
  EXPECT_TRUE(barcode->hasFocus());
  // Emptied, so that an empty field afterwards shows that the second "7" did not arrive here.
  barcode->clear();
  notitie->setFocus();
  w.KassaToetsVerwerken(Qt::Key_7, "7");
  EXPECT_TRUE(barcode->text().isEmpty()) << "in the note the key stays the note's";
}

TEST(ExterneRapporten, TheFirstLinkOfTheListIsTheMarketingPage) {
  // Entries are divided by "~" and hold a name and a link divided by "|". Only the first entry
  // counts: when its link is empty, or the list starts with "~", the result is empty even though a
  // later entry has a link. Spaces around a link are dropped.
  const std::pair<const char*, const char*> gevallen[] = {
      {"", ""},
      {"Marketing", ""},
      {"Marketing|https://a.example/m~Analyse|https://a.example/b", "https://a.example/m"},
      {"Marketing|~Analyse|https://a.example/b", ""},
      {" Eigen | https://a.example/e ", "https://a.example/e"},
      {"~Tweede|https://a.example/t", ""},
  };
  for (const auto& [lijst, link] : gevallen)
    EXPECT_EQ(EersteRapportLink(QString::fromUtf8(lijst)), QString::fromUtf8(link)) << lijst;
}

TEST_F(Hoofdscherm_, TheKeyTipsShowWhileAltIsHeld) {
  THoofdscherm w;
  Als(1);
  w.Ribbon->setEnabled(true);
  w.show();
  PumpEventsFor(50);
  QWidget* doel = w.DashboardWidget_Tegels->Tegel("Klanten");
  QKeyEvent altNeer(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  // Sent to a tile and not to the ribbon: the tips must appear wherever the focus is in the
  // window.
  QApplication::sendEvent(doel, &altNeer);
  EXPECT_TRUE(w.Ribbon->ToetsTipsZichtbaar());
  // Each label is found by a fixed prefix followed by its tab's caption.
  const QLabel* tip = w.Ribbon->findChild<QLabel*>("_ToetsTip_Basisgegevens");
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->text(), "B");
  // The label's position is in the ribbon's coordinates and the tab's in those of the tab bar, so
  // the centre is converted before comparing.
  EXPECT_TRUE(w.Ribbon->Tabs->tabRect(1).contains(w.Ribbon->Tabs->mapFrom(w.Ribbon, tip->geometry().center())))
      << "under its tab";
  QKeyEvent altOp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QApplication::sendEvent(doel, &altOp);
  EXPECT_FALSE(w.Ribbon->ToetsTipsZichtbaar());
  // Not for a till-only employee, whose ribbon is off.
  w.Ribbon->setEnabled(false);
  // The same key press that worked above; only the disabled ribbon is different now.
  QApplication::sendEvent(doel, &altNeer);
  EXPECT_FALSE(w.Ribbon->ToetsTipsZichtbaar());
}

TEST_F(Hoofdscherm_, RefreshingTheTillSaleRecalculatesItAndStaysOnTheSameLine) {
  THoofdscherm w;
  Als(1);
  const auto sql = [](const QString& tekst) {
    TMBQuery q;
    q.SetSQL(tekst);
    q.ExecSQL();
  };
  sql("INSERT INTO Klanten (Nummer, Bedrijfsnaam) VALUES (501, 'Kassaklant')");
  sql("INSERT INTO Verkoophandelingen (Nummer, Klantnr) VALUES (601, 501)");
  // Three lines, so that one of them is neither first nor last. Article number 0 exists nowhere,
  // so the lines add nothing to the total.
  for (int regel : {701, 702, 703})
    sql(QStringLiteral("INSERT INTO Verkoop (Nummer, Verkoophandelingnr, Artikelnr) VALUES (%1, 601, 0)").arg(regel));
  TMBTable& klanten = *DataMod_Ord->Klanten_Table;
  // The rows were written past the open tables, so each table is refreshed before the search in
  // it. The order is customer, then sale, then line.
  klanten.Refresh();
  ASSERT_TRUE(klanten.Locate("Nummer", {TDbValue(501)}));
  TMBTable& verkopen = *DataMod_Ord->Verkoophandelingen_Table;
  verkopen.Refresh();
  ASSERT_TRUE(verkopen.Locate("Nummer", {TDbValue(601)}));
  TMBTable& regels = *DataMod_Ord->Verkoop_Table;
  regels.Refresh();
  // The middle line: a refresh that jumped to the first or the last one would be noticed.
  ASSERT_TRUE(regels.Locate("Nummer", {TDbValue(702)}));
  // The sale is refreshed with the stock marking off and on, and both ways must give the same
  // result.
  for (const bool markeren : {false, true}) {
    SCOPED_TRACE(markeren);
    w.ArtNegComVoorraadMarkeren = markeren;
    // A stale total: the lines' articles do not exist, so the sale comes to 0.
    sql("UPDATE Verkoophandelingen SET Bedrag = 99 WHERE Nummer = 601");
    w.KassaVerkoopVerversen();
    // Read from the database and not from the open table, so the new total must really have been
    // saved. Zero is the same raw value whatever number of decimals is used.
    EXPECT_EQ(DataMod_Ord->EDBDatabase.Connection()
                  .Execute(QStringLiteral("SELECT Bedrag FROM Verkoophandelingen WHERE Nummer = 601"))
                  .Scalar()
                  .ToDecimalRaw(),
              0)
        << "the totals were worked out again";
    EXPECT_EQ(regels.FieldByName("Nummer").AsInteger(), 702) << "on the line it was on";
  }
}

}  // namespace
