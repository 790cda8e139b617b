// The keys of every window: Enter presses only the button the window makes
// its default (never the first button, never the one that last had the
// focus), Esc cancels, and the focus starts where the user types first.
#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/D_ClientServerSettings.h"
#include "data/maintenance/D_DBCheck.h"
#include "data/maintenance/D_InkoopEnVerkoopOpNulZetten.h"
#include "data/administrations/D_Inloggen.h"
#include "data/administrations/D_WachtwoordWijzigen.h"
#include "data/administrations/D_Werknemers.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/administrations/U_Inlogstatus.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_System.h"
#include "foundation/foundation_test_helpers.h"
#include "platform/registry/U_UserStore.h"
#include "shell/startup/D_Afsluiten.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestEnvironment.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestWerknemers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Press and release go straight to the widget through sendEvent, so all handlers have run when
// this returns and it does not matter which window the platform holds active. A key the widget
// ignores travels up to its parents, which is how Enter in a field reaches the dialog. The widget
// must outlive the press, since the release uses the same pointer.
void Toets(QWidget* doel, int toets) {
  QKeyEvent in(QEvent::KeyPress, toets, Qt::NoModifier);
  QApplication::sendEvent(doel, &in);
  QKeyEvent uit(QEvent::KeyRelease, toets, Qt::NoModifier);
  QApplication::sendEvent(doel, &uit);
}

// Where a key typed into the window goes.
QWidget* Focus(QDialog& venster) {
  // focusWidget gives the child that would hold the focus, even when the window itself is not
  // active. Without such a child the key goes to the window.
  return venster.focusWidget() ? venster.focusWidget() : &venster;
}

// No push button is an automatic default, and only the given one (or none)
// is the window's default.
void AlleenStandaard(QDialog& venster, QPushButton* standaard) {
  // The search is recursive and takes hidden buttons along, so the buttons of a closed panel are
  // checked too.
  for (QPushButton* knop : venster.findChildren<QPushButton*>()) {
    SCOPED_TRACE(knop->text().toStdString());
    // Qt turns this on by itself for a push button inside a dialog, so a window has to turn it off
    // for each of its buttons.
    EXPECT_FALSE(knop->autoDefault());
    if (knop != standaard) {
      EXPECT_FALSE(knop->isDefault());
    }
  }
  if (standaard) {
    EXPECT_TRUE(standaard->isDefault());
  }
}

using VensterToetsen = test::TVensterAdministratie;

// One window goes through three states: tiles without a default, the folder panel and the recent
// panel, each panel with its own default. The last Enter runs the whole road through the login to
// an opened administration. A second window then takes Esc.
TEST_F(VensterToetsen, EnterInTheSelectionWindowPressesNoTileAndAcceptsOnlyInAPanel) {
  THoofdscherm hoofdscherm;  // the tiles are filled only once the main window exists
  // The stored list is emptied first, so the administration added next is its only entry. The row
  // count of 1 further on depends on this.
  TUserStore::Root(tStoreRoot::srCurrentUser).DeleteKey("\\Software\\brevanto\\br6\\admin\\file-mru");
  AddRecentAdmin(admin.Folder());
  {
    TBedrijfSelecterenDialoog d;
    // The "X" takes part in the loop below, which demands that every button in it is visible.
    d.ShowCloseButton();  // as at the start
    d.show();
    PumpEventsFor(20);
    AlleenStandaard(d, nullptr);
    // Enter on every button of the window, the "X" first.
    BedrijfSelecterenGeannuleerd = false;
    for (QPushButton* knop : {d.Button_Sluiten, d.Tile_RecentAdmin1, d.Tile_NieuweAdmin, d.Tile_AdminOpenen,
                              d.Tile_BackupTerugzetten, d.Tile_RecenteAdmins}) {
      SCOPED_TRACE(knop->text().toStdString());
      ASSERT_TRUE(knop->isVisible());
      knop->setFocus();
      // Return and the keypad's Enter are different key codes in Qt, so both are tried.
      Toets(knop, Qt::Key_Return);
      Toets(knop, Qt::Key_Enter);
      EXPECT_TRUE(d.isVisible());
    }
    // The flag was set to false just before the loop, so true here could only come from a button
    // in it. The checks after it look for the other traces of a press: an opened form or panel.
    EXPECT_FALSE(BedrijfSelecterenGeannuleerd);
    EXPECT_TRUE(scope->Forms().isEmpty());
    EXPECT_FALSE(d.Panel_Recent->isVisible()) << "Enter opened no panel";

    // The folder panel: its "A&ccepteren" is the default.
    d.MapPanelOpenen();
    AlleenStandaard(d, d.Button_MapAccepteren);
    EXPECT_EQ(d.focusWidget(), d.Tree_Mappen);
    // The recent panel: Enter in the grid accepts its row.
    d.RecenteAdminsOpenen();
    // The folder panel's button must have given up the default by now, as two defaults would leave
    // Enter ambiguous.
    AlleenStandaard(d, d.Button_RecentAccepteren);
    EXPECT_EQ(d.focusWidget(), d.Grid_Recent);
    ASSERT_EQ(d.Grid_Recent->rowCount(), 1);
    // The answer is queued before the key is sent: the login opens inside the handling of that
    // Enter, and the handler fills it in while the key call is still busy. The login is accepted
    // with Enter as well, from its password field.
    scope->AnswerForm(2, [](QDialog& form) {
      auto& login = static_cast<TInloggenDialoog&>(form);
      login.edtInlognaam->setText("Baas");
      login.edtWachtwoord->setText("baas");
      Toets(login.edtWachtwoord, Qt::Key_Return);
    });
    scope->AnswerButton(100);  // over to the newer shop engine
    Toets(d.Grid_Recent, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted) << scope->MessageNumbers().join(",").toStdString();
    // A window closed as accepted is not enough; the central module must also hold the folder of
    // the chosen row.
    EXPECT_EQ(admin.Central().AdminFolder, admin.Folder());
  }
  // Esc leaves the window as cancelled.
  TBedrijfSelecterenDialoog d;
  d.show();
  PumpEventsFor(20);
  // A fresh window is used because the first one has already been accepted.
  Toets(Focus(d), Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Rejected);
}

// The window runs as a real dialog and the keys are sent from its answer handler. Whether anything
// was erased is looked up in the database after it has closed.
TEST_F(VensterToetsen, EnterInTheEmployeesWindowErasesNothing) {
  TMBTable* t = admin.DataMod().Werknemers_Table;
  t->Refresh();
  // Employee 1 becomes the current record, the same one whose barcode and row are looked up at the
  // end.
  ASSERT_TRUE(t->Locate("Nummer", {TDbValue(1)}));
  // Set only inside the handler, so the test also fails when the window never opened.
  bool klaar = false;
  scope->AnswerForm(2, [&klaar](QDialog& form) {
    auto& d = static_cast<TWerknemersDialoog&>(form);
    AlleenStandaard(d, nullptr);
    EXPECT_EQ(d.focusWidget(), d.edtTrefwoord) << "the first focus is the keyword";
    // Enter in the fields and on the barcode's remove button.
    for (QWidget* veld : {static_cast<QWidget*>(d.edtTrefwoord), static_cast<QWidget*>(d.edtNaam),
                          static_cast<QWidget*>(d.btnBarcodeVerwijderen), static_cast<QWidget*>(d.btnVerwijderen)}) {
      // The buttons in this list are the hard cases: with the focus on them, an automatic default
      // would let Enter press them.
      veld->setFocus();
      Toets(veld, Qt::Key_Return);
      EXPECT_TRUE(d.isVisible());
    }
    Toets(Focus(d), Qt::Key_Escape);
    klaar = !d.isVisible();
  });
  RunDialog(WerknemersDialoog);
  EXPECT_TRUE(klaar) << "Esc closes the window";
  // A button that asks for confirmation first would leave its question here, even if the record
  // survived.
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_EQ(LookupFieldValue("Werknemers", "Barcode", "Nummer", "1", false), "8712345678906") << "the badge is kept";
  EXPECT_TRUE(RecordExists("Werknemers", "Nummer", "1", false));
}

TEST_F(VensterToetsen, TheLoginWindowAcceptsOnEnterAndStartsInTheNameField) {
  TInloggenDialoog d;
  d.SetAdminFolder(admin.Folder());
  d.show();
  PumpEventsFor(20);
  AlleenStandaard(d, d.btnAccepteren);
  EXPECT_EQ(d.focusWidget(), d.edtInlognaam);
  // An unknown name makes the press visible: message 5026 comes only if Enter reached the accept
  // button. The same window then takes the right name, so it must have stayed open after the
  // refusal.
  d.edtInlognaam->setText("Niemand");
  scope->AnswerButton(100);
  Toets(d.edtInlognaam, Qt::Key_Return);
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"5026"})) << "Enter accepted";
  d.edtInlognaam->setText("Baas");
  d.edtWachtwoord->setText("baas");
  Toets(d.edtWachtwoord, Qt::Key_Return);
  EXPECT_EQ(LoggedInEmployeeNumber, 1);
  EXPECT_FALSE(d.isVisible());

  TInloggenDialoog esc;
  esc.show();
  PumpEventsFor(20);
  Toets(Focus(esc), Qt::Key_Escape);
  EXPECT_FALSE(esc.isVisible());
  EXPECT_EQ(esc.result(), QDialog::Rejected);
}

// The small dialogs: their default, what Enter and Esc give, their first focus.
TEST_F(VensterToetsen, TheSmallDialogsKeepTheirDefaultAndCancelOnEsc) {
  // The expected widgets are given as functions, because they exist only once maak has built the
  // window.
  struct rGeval {
    const char* naam;
    std::function<QDialog*()> maak;
    std::function<QPushButton*(QDialog&)> standaard;
    std::function<QWidget*(QDialog&)> focus;  // nullptr: not named
    int enter;                                // the result of Enter; -1: the window stays open
    int esc;
  };
  // The results tell which road closed a window. For the database server Enter presses
  // Button_Annuleren and gives 2, while Esc gives QDialog::Rejected, which is 0.
  const rGeval gevallen[] = {
      {"closing notice", [] { return new TAfsluitenDialoog; },
       [](QDialog& d) { return static_cast<TAfsluitenDialoog&>(d).Button_Accepteren; }, nullptr, 1, 2},
      {"input box",
       [] {
         auto* d = new TInputBoxWithFormatDialoog;
         d->Prepare("Naam", QString(), "Naam", "Bakker", ifAnyText, false, QString(), QString(), QString(), QString(),
                    false);
         return d;
       },
       [](QDialog& d) { return static_cast<TInputBoxWithFormatDialoog&>(d).btnAccepteren; },
       [](QDialog& d) -> QWidget* { return static_cast<TInputBoxWithFormatDialoog&>(d).MaskEdit; }, QDialog::Accepted,
       QDialog::Rejected},
      {"password change", [] { return new TWachtwoordWijzigenDialoog; },
       [](QDialog& d) { return static_cast<TWachtwoordWijzigenDialoog&>(d).btnAccepteren; },
       [](QDialog& d) -> QWidget* { return static_cast<TWachtwoordWijzigenDialoog&>(d).edtNieuw; }, -1,
       QDialog::Rejected},
      {"database server", [] { return new TClientServerSettingsDialoog; },
       [](QDialog& d) { return static_cast<TClientServerSettingsDialoog&>(d).Button_Annuleren; }, nullptr, 2,
       QDialog::Rejected},
      {"database check", [] { return new TDBCheckDialoog; }, [](QDialog&) -> QPushButton* { return nullptr; }, nullptr,
       -1, QDialog::Rejected},
      {"history to zero", [] { return new TInkoopEnVerkoopOpNulZettenDialoog; },
       [](QDialog&) -> QPushButton* { return nullptr; }, nullptr, -1, QDialog::Rejected},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Each key gets its own new window, as the first key may close it: six cases with two keys
    // make twelve windows.
    for (const int toets : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
      std::unique_ptr<QDialog> d(g.maak());
      d->show();
      PumpEventsFor(20);
      AlleenStandaard(*d, g.standaard(*d));
      // An empty std::function counts as false, so a case with nullptr skips the focus check.
      if (g.focus) {
        EXPECT_EQ(d->focusWidget(), g.focus(*d));
      }
      Toets(Focus(*d), toets);
      PumpEventsFor(10);
      // For the password change, Return gives -1 and the window must still be visible. Escape
      // gives QDialog::Rejected, 0, which is not below zero, so the window must be closed with
      // that result.
      const int verwacht = toets == Qt::Key_Escape ? g.esc : g.enter;
      if (verwacht < 0) {
        EXPECT_TRUE(d->isVisible()) << "Enter pressed nothing";
      } else {
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), verwacht);
      }
    }
  }
}

}  // namespace
