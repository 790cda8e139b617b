// The settings window's frame: its tree, how it opens and closes, and the
// binding rules every page's controls go through, on a real administration.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_InstellingGeheim.h"
#include "data/settings/U_Instellingen.h"
#include "data/administrations/U_Modules.h"
#include "foundation/U_Internationaliseer.h"
#include "platform/db/U_MemTable.h"
#include "platform/notify/U_DesktopNotification.h"
#include "platform/ui/U_RadioGroup.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/services/U_CentralModule.h"
#include "shell/settings/U_InstellingenBinding.h"
#include "shell/services/U_Notifications.h"
#include "shell/shell_test_helpers.h"
#include "shopconfig/U_WinkelVensters.h"
#include "support/U_TestToetsen.h"

using namespace brevanto;

namespace {

// Exercises the settings window and its binding tables against an administration with a real
// settings table. Window tests either build the dialog directly or register an answer with
// scope->AnswerForm and then run an opener, so that the callback inspects the form while it shows.
// Binding tests write raw rows with Opslaan, load the controls, change them, save, and read the
// rows back with Opgeslagen. Both directions are thus checked against the table itself and not
// against the store's own reading of it.
class InstellingenVenster : public test::TVensterAdministratie {
 protected:
  void TearDown() override {
    // The window opened by a command stays in this global after it closes, so it is deleted here,
    // while the administration under it still exists.
    delete InstellingenDialoog;
    // The notifications an accept showed go with the test.
    TAlertWindowManager::Instance().CloseAll();
    // Meldingen counts an inactive table as zero, so a following test starts its count from
    // nothing.
    MemData_Alerts().Close();
    test::TVensterAdministratie::TearDown();
  }
  TDbConnection& Db() { return admin.DataMod().EDBDatabase.Connection(); }
  // The stored text of a key, read past the store; null when no row has it.
  TDbValue Opgeslagen(const QString& sleutel) {
    // The column name is quoted because KEY is a keyword in SQL.
    return Db().Execute(QStringLiteral("SELECT value FROM settings WHERE \"key\" = ?"), {sleutel}).Scalar();
  }
  void Opslaan(const QString& sleutel, const QString& waarde) {
    // Deleting first leaves one row for the key, whether or not it had one before.
    Db().Execute(QStringLiteral("DELETE FROM settings WHERE \"key\" = ?"), {sleutel});
    Db().Execute(QStringLiteral("INSERT INTO settings (\"key\", value) VALUES (?, ?)"), {sleutel, waarde});
    // The SQL above goes around the store, so its cache and tables must be refreshed here;
    // otherwise a following BindingenLaden could still show the earlier value.
    InstellingenCacheWissen();
    InstellingenTabellenVerversen();
  }
  // Opens the window through the command and records the page it showed.
  int OpenenEnCode(const std::function<void()>& opener) {
    // Stays -1 when the form that showed is not the settings window. No expected node code is -1,
    // so the caller's comparison then fails.
    int code = -1;
    // Registered before the opener runs, because the form is shown and answered inside that call.
    // The callback writes to a local by reference, so it has to run before this method returns.
    scope->AnswerForm(QDialog::Rejected, [&code](QDialog& form) {
      auto* venster = qobject_cast<TInstellingenDialoog*>(&form);
      if (venster)
        code = venster->GekozenCode();
    });
    opener();
    return code;
  }
  // Counts the alerts whose title is the text GeefBericht gives for this message number, so the
  // caller passes a number and no literal text. Counting walks the table and leaves its cursor at
  // the end.
  int Meldingen(int titel) {
    TMemTable& alerts = MemData_Alerts();
    if (!alerts.Active())
      return 0;
    int n = 0;
    for (alerts.First(); !alerts.Eof(); alerts.Next())
      if (alerts.FieldByName(QStringLiteral("title")).AsString() == GeefBericht(QString::number(titel)))
        ++n;
    return n;
  }
};

TEST_F(InstellingenVenster, TheTreeHoldsItsNodesInOrderAndNoCloudPage) {
  TInstellingenDialoog venster;
  QStringList boven;
  for (int i = 0; i < venster.TreeView1->topLevelItemCount(); ++i)
    boven << venster.TreeView1->topLevelItem(i)->text(0);
  EXPECT_EQ(boven, QStringList({"Algemeen", "Artikelen", "Labels afdrukken", "Verkopen", "Inkopen", "Kassa",
                                "Webwinkel", "API, Apps & onderdelen", "Beheer & onderhoud"}));
  EXPECT_EQ(venster.Node(610), nullptr) << "the cloud printing page is not part of this program";
  // The document pages sit under the output node of their side.
  ASSERT_NE(venster.Node(525), nullptr);
  EXPECT_EQ(venster.Node(525)->parent(), venster.Node(520));
  EXPECT_EQ(venster.Node(422)->parent(), venster.Node(420));
  EXPECT_EQ(venster.Node(904)->parent(), venster.Node(903));
  EXPECT_EQ(venster.Node(550)->parent(), venster.Node(500));
  QStringList onderInkoop;
  // The node code is held in column 0 under Qt::UserRole + 1. The expected 421, 423, 422 is the
  // order in the tree, which is not numeric order.
  for (int i = 0; i < venster.Node(420)->childCount(); ++i)
    onderInkoop << QString::number(venster.Node(420)->child(i)->data(0, Qt::UserRole + 1).toInt());
  EXPECT_EQ(onderInkoop, QStringList({"421", "423", "422"}));
  // Pages of their own for the built nodes; the two group nodes without
  // settings show the empty page.
  venster.show();
  // A node with children can have a page too: 520 and 903 are parents and are in this list, while
  // 420 is a parent without settings and is in the next one.
  for (int code : {600, 620, 630, 640, 300, 200, 500, 510, 520, 521, 525, 528, 529, 550, 400,  410, 421,
                   422, 423, 820, 810, 700, 900, 903, 904, 905, 940, 920, 910, 945, 950, 1000, 1010}) {
    venster.NodeKiezen(code);
    EXPECT_EQ(venster.ActieveCode(), code);
    EXPECT_NE(venster.PageControl1->currentWidget(), venster.TabSheet_Leeg) << code;
  }
  for (int code : {420, 800}) {
    venster.NodeKiezen(code);
    EXPECT_EQ(venster.PageControl1->currentWidget(), venster.TabSheet_Leeg) << code;
    // The header still follows the chosen node when the empty page shows, so its text is the only
    // thing that tells 420 and 800 apart.
    EXPECT_EQ(venster.Label_Kop->text(), venster.Node(code)->text(0));
  }
  venster.reject();
}

TEST_F(InstellingenVenster, EachOpenerLandsOnItsNodeAndThePlainCommandStartsAtTheFirst) {
  TCentralModule& central = admin.Central();
  // The plain command is repeated after each specific opener: 600, 900, 600, 630, 600. A start
  // node left behind by the opener before it would show up as 900 or 630 instead of 600.
  EXPECT_EQ(OpenenEnCode([&] { central.Action_Extra_InstellingenExecute(); }), 600);
  EXPECT_EQ(OpenenEnCode([&] { central.Action_Webwinkel_EngineInstellenExecute(); }), 900);
  EXPECT_EQ(OpenenEnCode([&] { central.Action_Extra_InstellingenExecute(); }), 600);
  EXPECT_EQ(OpenenEnCode([] { InstellingenTonenOpAfbeeldingen(); }), 630);
  EXPECT_EQ(OpenenEnCode([&] { central.Action_Extra_InstellingenExecute(); }), 600);
  EXPECT_EQ(scope->Forms().size(), 5);
  ASSERT_NE(InstellingenDialoog, nullptr);
  // The start type is back at totNone after the last opener, so a specific start does not linger
  // in the window.
  EXPECT_EQ(InstellingenDialoog->OpstartType, totNone);
  EXPECT_EQ(InstellingenDialoog->windowTitle(), QStringLiteral("Instellingen - Basisadministratie"));
}

TEST_F(InstellingenVenster, TheOpenContentWizardsShopIsTheShopTheWindowEdits) {
  QDialog wizard;
  // Any dialog will do here, as the pointer being set is what marks the wizard as open. It points
  // at a local, so it must be null again before this test ends.
  WizardCatalogusDialoog = &wizard;
  WizardCatalogus_GekozenShopNummer = QStringLiteral("3");
  WizardCatalogus_GekozenShopNaam = QStringLiteral("Outlet");
  TInstellingenDialoog venster;
  // The shop is decided in FormShow, which is called directly here. Calling it again on the same
  // window decides anew.
  venster.FormShow();
  EXPECT_EQ(venster.MultishopSuffix(), QStringLiteral("3"));
  EXPECT_EQ(venster.ShopNaam(), QStringLiteral("Outlet"));
  EXPECT_EQ(venster.windowTitle(), QStringLiteral("Instellingen - Outlet"));
  venster.reject();

  // Closed, the next show edits the base administration again.
  WizardCatalogusDialoog = nullptr;
  // The chosen shop number and name still hold 3 and Outlet at this point, so the null wizard
  // pointer alone brings the window back to the base administration.
  venster.FormShow();
  EXPECT_EQ(venster.MultishopSuffix(), QString());
  EXPECT_EQ(venster.windowTitle(), QStringLiteral("Instellingen - Basisadministratie"));
  venster.reject();
  // These are globals, so they are emptied for the tests that run after this one.
  WizardCatalogus_GekozenShopNummer.clear();
  WizardCatalogus_GekozenShopNaam.clear();
}

TEST_F(InstellingenVenster, APageTwoGroupsShareShowsBothAndTellsBothItIsShown) {
  TInstellingenDialoog venster;
  for (int code : {920, 1000}) {
    // Both widgets are found by object name, for example Pagina_920 and PaginaDeel_920. Renaming
    // them in the dialog breaks this lookup.
    auto* pagina = venster.findChild<QWidget*>(QStringLiteral("Pagina_%1").arg(code));
    auto* deel = venster.findChild<QWidget*>(QStringLiteral("PaginaDeel_%1").arg(code));
    ASSERT_NE(pagina, nullptr) << code;
    ASSERT_NE(deel, nullptr) << code;
    EXPECT_TRUE(pagina->isAncestorOf(deel)) << code;
  }
}

TEST_F(InstellingenVenster, FocusStartsOnTheTreeAndNoButtonAcceptsOnEnter) {
  // Both flags start false, so the test also fails when the callback never runs.
  bool boomFocus = false;
  bool geenStandaard = false;
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    auto& venster = static_cast<TInstellingenDialoog&>(form);
    // QApplication::focusWidget is null when no window of the program is active, as can happen in
    // a test run. The window's own focusWidget is then the one that counts.
    boomFocus = QApplication::focusWidget() == venster.TreeView1 || venster.focusWidget() == venster.TreeView1;
    geenStandaard = true;
    // Both properties matter: a QDialog also lets an autoDefault button react to Enter, and a
    // QPushButton inside a dialog is autoDefault unless that is turned off.
    for (QPushButton* knop : venster.findChildren<QPushButton*>())
      geenStandaard = geenStandaard && !knop->isDefault() && !knop->autoDefault();
    // Enter on the tree neither accepts nor closes.
    test::Toets(venster.TreeView1, Qt::Key_Return);
    EXPECT_TRUE(venster.isVisible());
  });
  InstellingenDialoogTonen();
  EXPECT_TRUE(boomFocus);
  EXPECT_TRUE(geenStandaard);
}

TEST_F(InstellingenVenster, EscapeClosesWithoutAcceptingAndReopensTheDataModule) {
  bool tabellenDicht = false;
  scope->AnswerForm(QDialog::Accepted, [&](QDialog& form) {
    // Read inside the callback, because the tables are open again by the time
    // InstellingenDialoogTonen returns.
    tabellenDicht = !admin.DataMod().Artikels_Table->Active();
    // The key must hide the form by itself, so visibility is checked right here. After the
    // callback, the prepared Accepted answer would make a closed form prove nothing about Escape.
    test::Toets(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
  });
  InstellingenDialoogTonen();
  EXPECT_TRUE(tabellenDicht) << "the data module's tables are closed while the window shows";
  EXPECT_TRUE(admin.DataMod().Artikels_Table->Active()) << "and open again after it closed";
  EXPECT_TRUE(InstellingenTabelActief());
  EXPECT_EQ(Meldingen(31102), 0);
}

TEST_F(InstellingenVenster, MaintenanceIsForAdministratorsOthersSeeItsHeaderOverTheEmptyPage) {
  test::WerknemerToevoegen({2, "Kassier", {}, true, false, {}, false});
  // Loads the rights of the employee just added, who is not an administrator. The window is built
  // afterwards.
  brModulesEnRechten().GetUserrights(2);
  TInstellingenDialoog venster;
  venster.show();
  venster.NodeKiezen(700);
  EXPECT_FALSE(venster.NodeIngeschakeld(700));
  EXPECT_EQ(venster.Label_Kop->text(), QStringLiteral("Beheer & onderhoud"));
  EXPECT_EQ(venster.PageControl1->currentWidget(), venster.TabSheet_Leeg);
  // The code is 0 and not 700: a node the user may not open gives its text to the header but does
  // not become the active page.
  EXPECT_EQ(venster.ActieveCode(), 0);
  venster.reject();

  // The same window is shown again under employee 1, so a change of rights must take effect
  // without building a new one.
  brModulesEnRechten().GetUserrights(1);
  venster.show();
  venster.NodeKiezen(700);
  EXPECT_TRUE(venster.NodeIngeschakeld(700));
  EXPECT_NE(venster.PageControl1->currentWidget(), venster.TabSheet_Leeg);
  EXPECT_EQ(venster.ActieveCode(), 700);
  venster.reject();
}

TEST_F(InstellingenVenster, AcceptingAfterAWebPageVisitNotifiesOnceOtherPagesDoNot) {
  // The nodes visited in one showing of the window, and how many notifications the accept must
  // then leave.
  struct rGeval {
    QList<int> codes;
    int meldingen;
  };
  // Three web pages in one visit, such as 945, 903 and 905, still give one notification. Node 904
  // gives none, although it sits under 903, which is among the pages that do.
  const QList<rGeval> gevallen{
      {{600, 500}, 0}, {{904}, 0}, {{950}, 0}, {{900}, 1}, {{945, 903, 905}, 1}, {{920, 910, 940}, 1},
  };
  TInstellingenDialoog venster;
  for (const rGeval& g : gevallen) {
    // Dropped for each case, so that a count of 1 belongs to that case and is not added to the one
    // before.
    MemData_Alerts().Close();
    venster.show();
    for (int code : g.codes)
      venster.NodeKiezen(code);
    // Applying comes before accepting and can fail, in which case there is nothing to count and
    // the test stops.
    ASSERT_TRUE(venster.InstellingenToepassen());
    venster.accept();
    EXPECT_EQ(Meldingen(31102), g.meldingen) << g.codes.first();
  }
}

// --- the binding rules, on the real store -----------------------------------------------

class InstellingenBinding : public InstellingenVenster {};

TEST_F(InstellingenBinding, EachKindOfControlLoadsAndSavesItsSetting) {
  QCheckBox check;
  QGroupBox groep;
  groep.setCheckable(true);
  TRadioGroup radio(QStringLiteral("Formaat"), {"RTF", "PDF"});
  QSpinBox spin;
  spin.setRange(1, 5000);
  QLineEdit poort;
  QComboBox baud;
  baud.addItems({"9600", "19200"});
  QPlainTextEdit memo;
  // Each row ties a control to a setting, optionally followed by a rule and a fallback number. The
  // rows hold plain pointers, so the controls must outlive the table; here they are locals
  // declared before it.
  const TBindingTabel tabel{
      {&check, BR_ACCESSOR(Purchase_DisableAutoChangeStock)},
      {&groep, BR_ACCESSOR(Sales_Common_Orders_StateSet)},
      {&radio, BR_ACCESSOR(Com_DocumentFormat)},
      {&spin, Nummer(tInstellingNr::AlgAfb_Art_Lightbox, 2000)},
      {&poort, BR_ACCESSOR(EMail_SMTP_Port), brGeen, 25},
      {&baud, BR_ACCESSOR(Sales_POS_Customerdisplay_Baudrate)},
      {&memo, NummerMemo(tInstellingNr::AlgReport_RevenueBreakd_SecCur_Rates)},
  };
  // Nothing stored: the key's default shows.
  BindingenLaden(tabel, {});
  EXPECT_TRUE(check.isChecked());
  EXPECT_FALSE(groep.isChecked());
  EXPECT_EQ(radio.ItemIndex(), 0);
  // With no row stored, this is the 2000 given in the binding row itself.
  EXPECT_EQ(spin.value(), 2000);
  EXPECT_EQ(poort.text(), QStringLiteral("25"));
  EXPECT_EQ(baud.currentText(), QStringLiteral("9600"));

  // Each control gets a value other than the one it loaded, so a save that wrote defaults or
  // nothing would be noticed below.
  check.setChecked(false);
  groep.setChecked(true);
  radio.SetItemIndex(1);
  spin.setValue(1234);
  poort.setText(QStringLiteral("587"));
  baud.setCurrentIndex(1);
  memo.setPlainText(QStringLiteral("regel 1\nregel 2"));
  BindingenOpslaan(tabel, {});
  // Lower-cased before comparing, so the spelling of the stored boolean does not matter.
  EXPECT_EQ(Opgeslagen("Purchase_DisableAutoChangeStock").ToText().toLower(), QStringLiteral("false"));
  EXPECT_EQ(Opgeslagen("Sales_Common_Orders_StateSet").ToText().toLower(), QStringLiteral("true"));
  // The radio group stores the index of its item, 1 for PDF, whereas the baud rate list below
  // stores the item's text, 19200.
  EXPECT_EQ(Opgeslagen("Com_DocumentFormat").ToText(), QStringLiteral("1"));
  EXPECT_EQ(Opgeslagen("AlgAfb_Art_Lightbox").ToText(), QStringLiteral("1234"));
  EXPECT_EQ(Opgeslagen("EMail_SMTP_Port").ToText(), QStringLiteral("587"));
  EXPECT_EQ(Opgeslagen("Sales_POS_Customerdisplay_Baudrate").ToText(), QStringLiteral("19200"));
  // A line break is stored as the marker ~~BR_BR~~, which keeps the value on one line. Loading
  // must turn it back, as the last check of this test shows.
  EXPECT_EQ(Opgeslagen("AlgReport_RevenueBreakd_SecCur_Rates").ToText(), QStringLiteral("regel 1~~BR_BR~~regel 2"));

  // And back from what is stored.
  Opslaan("Com_DocumentFormat", "0");
  Opslaan("EMail_SMTP_Port", "2525");
  BindingenLaden(tabel, {});
  EXPECT_EQ(radio.ItemIndex(), 0);
  EXPECT_EQ(poort.text(), QStringLiteral("2525"));
  EXPECT_EQ(memo.toPlainText(), QStringLiteral("regel 1\nregel 2"));
}

TEST_F(InstellingenBinding, ValuesThatFitNoItemAreKeptAndTypedNumbersTakeTheirFallback) {
  TRadioGroup radio(QStringLiteral("Formaat"), {"RTF", "PDF"});
  QComboBox baud;
  baud.addItems({"9600", "19200"});
  QComboBox poorten;
  poorten.addItems({"COM1", "COM2"});
  QLineEdit pauze;
  QLineEdit aantal;
  QSpinBox spin;
  spin.setRange(1, 10);
  // The two number fields use their fallback at opposite moments. The port, with brGeen and 25,
  // replaces unusable text when saving; the copies, with brGetypt and 1, are replaced when loading
  // and saved as typed.
  const TBindingTabel tabel{
      {&radio, BR_ACCESSOR(Com_DocumentFormat)},
      {&baud, BR_ACCESSOR(Sales_POS_Customerdisplay_Baudrate)},
      {&poorten, BR_ACCESSOR(Sales_POS_Customerdisplay_Port)},
      {&pauze, BR_ACCESSOR(EMail_SMTP_Port), brGeen, 25},
      {&aantal, Nummer(tInstellingNr::Purchases_Quotation_NumberOfPrints, QString()), brGetypt, 1},
      {&spin, Nummer(tInstellingNr::POS_Tiles_Art_Rows, 4)},
  };
  // Each stored value misses what its control can show: index 7 of two items, a rate not in the
  // list, port 9 of two, a word for a number, and 40 in a spin that ends at 10.
  Opslaan("Com_DocumentFormat", "7");
  Opslaan("Sales_POS_Customerdisplay_Baudrate", "31250");
  Opslaan("Sales_POS_Customerdisplay_Port", "9");
  Opslaan("Purchases_Quotation_NumberOfPrints", "twee");
  Opslaan("POS_Tiles_Art_Rows", "40");
  BindingenLaden(tabel, {});
  EXPECT_EQ(radio.ItemIndex(), -1);
  EXPECT_EQ(baud.currentText(), QStringLiteral("31250")) << "a stored text outside the list stays";
  EXPECT_EQ(poorten.currentIndex(), -1);
  EXPECT_EQ(aantal.text(), QStringLiteral("1")) << "copies that are no number read as 1";
  EXPECT_EQ(spin.value(), 10) << "clamped to the spin's range";

  // The port is trimmed and must be a number as a whole: " 465 " becomes 465, but "12x" becomes 25
  // and not 12. A negative number passes, so -3 is stored as it is.
  for (const auto& [getypt, verwacht] :
       QList<std::pair<QString, QString>>{{"abc", "25"}, {"", "25"}, {" 465 ", "465"}, {"12x", "25"}, {"-3", "-3"}}) {
    pauze.setText(getypt);
    aantal.setText(getypt);
    BindingenOpslaan(tabel, {});
    EXPECT_EQ(Opgeslagen("EMail_SMTP_Port").ToText(), verwacht) << getypt.toStdString();
    EXPECT_EQ(Opgeslagen("Purchases_Quotation_NumberOfPrints").ToText(), getypt) << "copies are kept as typed";
  }
  // The radio group stood at -1 through all five saves above, and the 7 is still there.
  EXPECT_EQ(Opgeslagen("Com_DocumentFormat").ToText(), QStringLiteral("7")) << "a group showing no item writes nothing";
  EXPECT_EQ(Opgeslagen("Sales_POS_Customerdisplay_Baudrate").ToText(), QStringLiteral("31250"));
  EXPECT_EQ(Opgeslagen("Sales_POS_Customerdisplay_Port").ToText(), QStringLiteral("9"));
  // Unlike the radio group, a spin box has no state for "fits nothing". Loading clamped 40 to 10,
  // and the save wrote the 10 it showed.
  EXPECT_EQ(Opgeslagen("POS_Tiles_Art_Rows").ToText(), QStringLiteral("10"));
}

TEST_F(InstellingenBinding, ALookupKeepsAKeyWhoseRowIsGoneAndClearingFollowsItsRule) {
  TLookupCombo factuur;
  TLookupCombo leeg;
  for (TLookupCombo* lijst : {&factuur, &leeg}) {
    // Each item pairs a text with a key, and it is the key that is stored, not the position in the
    // list.
    lijst->ItemToevoegen(QStringLiteral("Nieuw"), 1);
    lijst->ItemToevoegen(QStringLiteral("Verzonden"), 2);
  }
  // The rules differ only once a list is cleared: brLeegMin1 then writes -1, while
  // brAlleenBijKeuze leaves the row alone.
  const TBindingTabel tabel{
      {&factuur, BR_ACCESSOR(Sales_Common_StateOnInvoice), brLeegMin1},
      {&leeg, BR_ACCESSOR(Sales_Common_StateOnEmptySales), brAlleenBijKeuze},
  };
  Opslaan("Sales_Common_StateOnInvoice", "5");
  Opslaan("Sales_Common_StateOnEmptySales", "6");
  BindingenLaden(tabel, {});
  // Key 5 has no item, so the list shows nothing. That looks the same as a cleared list, yet
  // saving must keep the 5 here and write -1 after Wissen, so the index alone cannot decide what
  // is written.
  EXPECT_EQ(factuur.currentIndex(), -1);
  BindingenOpslaan(tabel, {});
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnInvoice").ToText(), QStringLiteral("5")) << "untouched keeps it";
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnEmptySales").ToText(), QStringLiteral("6"));

  // Position 1 is Verzonden with key 2, and position 0 is Nieuw with key 1; those keys are
  // expected below.
  factuur.setCurrentIndex(1);
  leeg.setCurrentIndex(0);
  BindingenOpslaan(tabel, {});
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnInvoice").ToText(), QStringLiteral("2"));
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnEmptySales").ToText(), QStringLiteral("1"));

  factuur.Wissen();
  leeg.Wissen();
  BindingenOpslaan(tabel, {});
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnInvoice").ToText(), QStringLiteral("-1"));
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnEmptySales").ToText(), QStringLiteral("1"))
      << "a cleared list that is written only when chosen keeps the stored key";
}

TEST_F(InstellingenBinding, AStoredSecretNeverComesBackIntoTheField) {
  TGeheimEdit wachtwoord;
  const TBindingTabel tabel{{&wachtwoord, BR_ACCESSOR(EMail_SMTP_Password)}};
  const QString sleutel = QStringLiteral("EMail_SMTP_Password");

  // An older version kept it in plain form: it shows as set, and an
  // untouched save protects it.
  Opslaan(sleutel, "oud-geheim");
  BindingenLaden(tabel, {});
  // The field stays empty even though a password is stored. Only Ingesteld and the placeholder
  // tell that there is one, so an empty field must not be read as "no password" when saving.
  EXPECT_TRUE(wachtwoord.text().isEmpty());
  EXPECT_TRUE(wachtwoord.Ingesteld());
  EXPECT_EQ(wachtwoord.placeholderText(), QStringLiteral("ingesteld"));
  BindingenOpslaan(tabel, {});
  const QString beschermd = Opgeslagen(sleutel).ToText();
  EXPECT_TRUE(IsBeschermd(beschermd)) << beschermd.toStdString();
  // The getter gives the password in plain form again, so protecting the row did not change what
  // the rest of the program reads.
  EXPECT_EQ(GetEMail_SMTP_Password(), QStringLiteral("oud-geheim"));

  // Untouched again: the same protected text, nothing posted.
  BindingenLaden(tabel, {});
  BindingenOpslaan(tabel, {});
  // Compares the stored text itself and not the password behind it, so a save that replaced it
  // with a different protected form would fail here.
  EXPECT_EQ(Opgeslagen(sleutel).ToText(), beschermd);

  // Typed: the new one, protected.
  BindingenLaden(tabel, {});
  // Entered as keystrokes, the way a user changes the field, and not through setText.
  test::Typen(&wachtwoord, QStringLiteral("nieuw"));
  BindingenOpslaan(tabel, {});
  EXPECT_TRUE(IsBeschermd(Opgeslagen(sleutel).ToText()));
  EXPECT_EQ(GetEMail_SMTP_Password(), QStringLiteral("nieuw"));

  // "Wissen" empties it, even pressed twice.
  BindingenLaden(tabel, {});
  wachtwoord.Wissen();
  // The second press finds the field already cleared and must not turn the clearing back into
  // "untouched", which would keep the old password.
  wachtwoord.Wissen();
  BindingenOpslaan(tabel, {});
  // Holds for an empty value and for a missing row alike.
  EXPECT_TRUE(Opgeslagen(sleutel).ToText().isEmpty());
  BindingenLaden(tabel, {});
  // Loaded afresh, so the state comes from the emptied setting and not from what Wissen left in
  // the field.
  EXPECT_FALSE(wachtwoord.Ingesteld());
  EXPECT_TRUE(wachtwoord.placeholderText().isEmpty());
}

}  // namespace
