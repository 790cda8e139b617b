// Every window the program has, opened in English with the translator's
// collecting mode on: each of its texts is found in the shipped word file,
// so nothing is collected and nothing shows the "~~~" of a missing word.
#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_ArtikelSnelkoppelingAanmaken.h"
#include "catalogue/D_ArtikelenOpCriteriaZoeken.h"
#include "catalogue/D_ArtikelgroepSelecteren.h"
#include "catalogue/D_CrossmarketingPlakken.h"
#include "catalogue/D_NieuwArtikelgroep.h"
#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "data/administrations/D_BedrijfSelecteren.h"
#include "data/administrations/D_ClientServerSettings.h"
#include "data/administrations/D_Inloggen.h"
#include "data/administrations/D_WachtwoordWijzigen.h"
#include "data/administrations/D_Werknemers.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/maintenance/D_AutoDBBackupTerug.h"
#include "data/maintenance/D_DBCheck.h"
#include "data/maintenance/D_InkoopEnVerkoopOpNulZetten.h"
#include "data/maintenance/D_VerwijderUitDB_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/D_GridFilter.h"
#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/D_InputCheckboxes.h"
#include "foundation/D_MessagesDialog.h"
#include "foundation/D_RVHyp.h"
#include "foundation/D_Vordering.h"
#include "foundation/D_Webbrowser.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_brcxGrid.h"
#include "platform/db/U_MemTable.h"
#include "platform/paths/U_Locations.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_InterfaceTaal.h"
#include "platform/ui/U_Scheduler.h"
#include "relations/D_Criteria.h"
#include "relations/D_InvoerDocumentOmschrijving.h"
#include "relations/D_KlantOpschonen.h"
#include "relations/D_Klanten.h"
#include "relations/D_Leveranciers.h"
#include "relations/D_RichViewEditDialoog.h"
#include "relations/D_SjabloonBeheer.h"
#include "relations/D_SjabloonGebruiken.h"
#include "relations/D_SjabloonNieuw.h"
#include "relations/D_Taken.h"
#include "relations/D_TemplateVelden.h"
#include "relations/D_VoortgangReportOpbouw.h"
#include "sales/stock/D_InkomendeGoederenRegistreren.h"
#include "sales/stock/D_Voorraadverplaatsen.h"
#include "schema/D_UpgradingDialoog.h"
#include "shell/mainwindow/D_DashboardDialoog.h"
#include "shell/mainwindow/D_GridProfiles.h"
#include "shell/mainwindow/U_DagOverzicht.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shell/services/U_CentralModule.h"
#include "shell/settings/D_InstellingenDatabase.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/shell_test_helpers.h"
#include "shell/startup/D_Afsluiten.h"
#include "till/D_CustomerDisplay.h"
#include "till/D_KassaReferenties.h"
#include "till/D_PinDialoog.h"
#include "till/D_Wisselgeld.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace brevanto;

namespace {

// Every text a window shows, for the "~~~" of a missing word.
QStringList Teksten(QWidget& venster) {
  // The searches are recursive and include hidden widgets, so texts on pages that are not open are
  // read as well. Entries of combo boxes and list widgets are not among the kinds gathered; a test
  // that needs them has to collect them itself.
  QStringList teksten{venster.windowTitle()};
  for (QAbstractButton* b : venster.findChildren<QAbstractButton*>())
    teksten << b->text() << b->toolTip();
  for (QAction* a : venster.findChildren<QAction*>())
    teksten << a->text() << a->toolTip();
  for (QLabel* l : venster.findChildren<QLabel*>())
    teksten << l->text() << l->toolTip();
  for (QTabBar* t : venster.findChildren<QTabBar*>())
    for (int i = 0; i < t->count(); ++i)
      teksten << t->tabText(i);
  // The iterator also visits nested items; only the first column is read.
  for (QTreeWidget* t : venster.findChildren<QTreeWidget*>())
    for (QTreeWidgetItemIterator it(t); *it; ++it)
      teksten << (*it)->text(0);
  // Hidden columns are passed over, as the user never sees their captions.
  for (TcxGridDBTableView* v : venster.findChildren<TcxGridDBTableView*>())
    for (const QString& veld : v->ColumnFields())
      if (v->ColumnVisible(veld))
        teksten << v->ColumnCaption(veld);
  return teksten;
}

// A text as the word file keys it: without its shortcut mark and the marks
// the translation takes off.
QString Kern(QString tekst) {
  // Takes away an "&" that no other "&" follows. "&Articles" becomes "Articles", and "A && B"
  // keeps one of its two and becomes "A & B".
  tekst.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  tekst = tekst.trimmed();
  // Each ending is tried once, in this order. The three dots must come before the single one:
  // "Zoeken..." becomes "Zoeken", whereas taking off one dot first would leave "Zoeken..", which
  // no longer ends in three.
  for (const char* eind : {":", "...", "."})
    if (tekst.endsWith(QLatin1String(eind)))
      tekst.chop(static_cast<int>(qstrlen(eind)));
  // Trimmed a second time, for a space that stood before the ending: "Naam :" gives "Naam".
  return tekst.trimmed();
}

// Every test starts in English with the collecting mode on and ends with the settings back in
// Dutch. The helpers look for three different misses: a text marked "~~~", a word newly collected,
// and a text that is still Dutch according to the word file.
class VenstersVertaald : public test::TVensterAdministratie {
 protected:
  void SetUp() override {
    // The base class comes first, as it sets up the administration and the settings are written on
    // top of that.
    test::TVensterAdministratie::SetUp();
    // The translator's switches as the per-workstation ini holds them.
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("E")));
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("SuperUser"), QStringLiteral("True")));
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("ShowNotTranslated"), QStringLiteral("TRUE")));
    // The translator made during the base set-up is replaced after the settings are written. The
    // two asserts confirm that the new one collects and speaks English; without them the tests
    // could pass with nothing being checked.
    InternationaliseerderVrijgeven();
    InternationaliseerderAanmaken();
    ASSERT_TRUE(VerzamelModus());
    ASSERT_EQ(HuidigeTaal, QStringLiteral("E"));
  }
  // Undoes SetUp in full, because the settings, the global switches and the translator would
  // otherwise carry over into other tests of the same run.
  void TearDown() override {
    InternationaliseerderVrijgeven();
    LokaleInstellingOpslaan(QStringLiteral("SuperUser"), QString());
    LokaleInstellingOpslaan(QStringLiteral("ShowNotTranslated"), QString());
    LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
    // These are globals of the process, so clearing the stored settings does not by itself say
    // anything about them.
    SuperUser = ShowNotTranslated = false;
    // The collected words must not pass to the next test, whose gezien_ starts at 0 again and
    // would take old words for new ones.
    QFile::remove(VerzamelBestand());
    HuidigeTaal = QStringLiteral("N");
    InternationaliseerderAanmaken();  // the administration's own, freed with it
    test::TVensterAdministratie::TearDown();
  }

  // The word file: Dutch key to English text, and back.
  void WoordenLezen() {
    // The maps are filled on the first call only; later calls in the same test reuse them.
    if (!nlNaarEn_.isEmpty())
      return;
    // The editor is opened before its table is read, so that the table holds the words.
    InternationaliseerForm->EditorOpenen();
    TMemTable& w = *InternationaliseerForm->dxMemData1();
    for (w.First(); !w.Eof(); w.Next()) {
      const QString nl = w.FieldByName("N").AsString(), en = w.FieldByName("E").AsString();
      // A row with one side empty has no pair to compare, and an empty key would match nothing
      // useful.
      if (nl.isEmpty() || en.isEmpty())
        continue;
      // Compared in their bare form, so a pair that differs only in a shortcut mark or a closing
      // colon counts as the same word. Such a word cannot show which language a window speaks.
      if (Kern(nl) == Kern(en)) {
        samen_.insert(Kern(nl));  // a word of both languages
        continue;
      }
      // A later row with the same key replaces the earlier value. That does no harm here, as the
      // checks only ask whether a key exists.
      nlNaarEn_.insert(Kern(nl), Kern(en));
      enNaarNl_.insert(Kern(en), Kern(nl));
    }
  }
  // The texts that the word file holds as Dutch with another English text:
  // what stayed Dutch in English.
  QStringList NogNederlands(const QStringList& teksten) {
    // A text is reported only when it is certainly Dutch. Suppose one row pairs "Map" with
    // "Folder" and another pairs "Kaart" with "Map": then "Map" is a key in both directions and is
    // let through, while "Kaart" is reported. Texts the word file does not know are let through
    // too.
    WoordenLezen();
    QStringList nl;
    for (const QString& tekst : teksten)
      if (const QString k = Kern(tekst);
          !k.isEmpty() && nlNaarEn_.contains(k) && !enNaarNl_.contains(k) && !samen_.contains(k))
        nl << tekst;
    // A text that several widgets share is named once in the failure message.
    nl.removeDuplicates();
    return nl;
  }
  // The reverse: English texts of the word file shown in Dutch.
  QStringList Engels(const QStringList& teksten) {
    // Works as NogNederlands with the two maps exchanged, so a word that could belong to either
    // language is let through here too.
    WoordenLezen();
    QStringList en;
    for (const QString& tekst : teksten)
      if (const QString k = Kern(tekst);
          !k.isEmpty() && enNaarNl_.contains(k) && !nlNaarEn_.contains(k) && !samen_.contains(k))
        en << tekst;
    en.removeDuplicates();
    return en;
  }
  // Both maps are keyed by the bare form that Kern gives, so a text must go through Kern before it
  // is looked up.
  QHash<QString, QString> nlNaarEn_, enNaarNl_;
  QSet<QString> samen_;

  // The words collected since the last look.
  QString Nieuw() {
    // With 3 words seen and 5 collected, mid(3) gives the last two, joined by " | ", and gezien_
    // becomes 5. Each call uses up its words: a second call directly after it gives an empty
    // string. This relies on new words being added at the end of the list.
    const QStringList alle = VerzameldeWoorden();
    const QString nieuw = alle.mid(gezien_).join(QStringLiteral(" | "));
    gezien_ = alle.size();
    return nieuw;
  }

  // Translates a window as the form runner does and checks it.
  void Bekijk(QWidget& venster, const char* naam) {
    // The texts are read only after both translations, as the captions of grid columns have a pass
    // of their own.
    InternationaliseerForm->ComponentVertalen(&venster);
    InternationaliseerForm->GridColumnVertalen(&venster);
    // These are expectations and not asserts, so one bad text does not hide the others or the
    // windows that follow.
    for (const QString& tekst : Teksten(venster))
      EXPECT_FALSE(tekst.contains(QLatin1String("~~~"))) << naam << ": \"" << tekst.toStdString() << "\"";
    // Reading the words here also resets the count, so a missing word is charged to this window
    // and not to the next one.
    EXPECT_EQ(Nieuw().toStdString(), std::string()) << naam;
    // Catches what the two checks above cannot: a text that was never offered to the translator
    // carries no "~~~" and is not collected, yet it still shows Dutch.
    EXPECT_EQ(NogNederlands(Teksten(venster)).join(" | ").toStdString(), std::string()) << naam << ": stayed Dutch";
  }
  // How many of the collected words Nieuw has already reported.
  qsizetype gezien_ = 0;
};

}  // namespace

// The main window is made first and then translated by the start-up, after which its texts, the
// commands and the day overview's list are checked in turn. The list is filled only after the
// start-up translation, so it has to take care of its own captions.
TEST_F(VenstersVertaald, TheMainWindowInEnglishCollectsNothing) {
  THoofdscherm hoofdscherm;
  InternationaliseerForm->OpstartVertalen();
  EXPECT_EQ(Nieuw().toStdString(), std::string()) << "the start-up";
  // The start-up translated the main window with the rest of the program.
  for (const QString& tekst : Teksten(hoofdscherm))
    EXPECT_FALSE(tekst.contains(QLatin1String("~~~"))) << "main window: " << tekst.toStdString();
  // Nothing stayed Dutch: the ribbon, its groups, the tiles, the pages.
  EXPECT_EQ(NogNederlands(Teksten(hoofdscherm)).join(" | ").toStdString(), std::string()) << "main window";
  // The commands themselves, wherever they show (menus, tiles, ribbon).
  ASSERT_TRUE(CentralModule);
  // The commands are read from the central module itself, so one that no widget of the main window
  // shows is checked as well.
  QStringList commandos;
  for (QAction* a : CentralModule->ActionList_Main)
    commandos << a->text();
  EXPECT_EQ(NogNederlands(commandos).join(" | ").toStdString(), std::string()) << "commands";
  // Proof that the list is filled and really in English; the check above would also pass on an
  // empty list. The text is accepted with or without its shortcut mark.
  EXPECT_TRUE(commandos.contains(QStringLiteral("Articles")) || commandos.contains(QStringLiteral("&Articles")))
      << commandos.mid(0, 20).join(", ").toStdString();
  // The sales still to handle: their columns' captions too.
  ASSERT_TRUE(hoofdscherm.DagOverzicht);
  hoofdscherm.DagOverzicht->Widget_NogTeBehandelenVerkopenVullen();
  TcxGridDBTableView& verkopen = *hoofdscherm.DagOverzicht->cxGridDBTableView3;
  // Columns are asked for by their field name, which stays Dutch; only the caption is translated.
  EXPECT_EQ(verkopen.ColumnCaption("Referentienummer"), QStringLiteral("Reference number"));
  EXPECT_EQ(verkopen.ColumnCaption("NogBehandelen"), QStringLiteral("To be handled"));
  EXPECT_EQ(Nieuw().toStdString(), std::string()) << "the day overview's list";
  EXPECT_EQ(NogNederlands(Teksten(hoofdscherm)).join(" | ").toStdString(), std::string()) << "the day overview's list";
  hoofdscherm.DagOverzicht->Widget_NogTeBehandelenVerkopenVullen();  // filled again: translated once
  EXPECT_EQ(verkopen.ColumnCaption("Referentienummer"), QStringLiteral("Reference number"));
  EXPECT_EQ(Nieuw().toStdString(), std::string());
  // Day and month names in the interface language.
  EXPECT_EQ(InterfaceLocale().dayName(1, QLocale::ShortFormat), QStringLiteral("Mon"));
}

// The fixture has already set English, so the language is stored again and the translator made
// anew before the main window exists. The check runs the other way round here: it looks for
// English texts that turn up in Dutch.
TEST_F(VenstersVertaald, TheMainWindowInDutchShowsNoEnglish) {
  ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N")));
  InternationaliseerderVrijgeven();
  InternationaliseerderAanmaken();
  ASSERT_EQ(HuidigeTaal, QStringLiteral("N"));
  THoofdscherm hoofdscherm;
  InternationaliseerForm->OpstartVertalen();
  EXPECT_EQ(Engels(Teksten(hoofdscherm)).join(" | ").toStdString(), std::string()) << "main window";
  QStringList commandos;
  for (QAction* a : CentralModule->ActionList_Main)
    commandos << a->text();
  EXPECT_EQ(Engels(commandos).join(" | ").toStdString(), std::string()) << "commands";
  EXPECT_EQ(InterfaceLocale().dayName(1, QLocale::ShortFormat), QStringLiteral("ma"));
  // 14 December 2026 is a Monday, hence "ma". Comparing only the start leaves room for a dot after
  // the short month name.
  EXPECT_TRUE(InterfaceLocale().toString(QDate(2026, 12, 14), QStringLiteral("ddd d MMM")).startsWith("ma 14 dec"));
  // The next tests of this run speak English again, Qt's own texts too.
  QtVertalingenLaden(QStringLiteral("E"));
}

// Each block destroys its windows before the next begins. Because Bekijk reads off the collected
// words every time, a failure names the window that caused it. Settings and globals that a window
// depends on are set before that window is made.
TEST_F(VenstersVertaald, EveryDialogInEnglishCollectsNothing) {
  {
    TBedrijfSelecterenDialoog d;
    Bekijk(d, "administration selection");
  }
  {
    TInloggenDialoog d;
    Bekijk(d, "login");
  }
  {
    TMBTable* t = admin.DataMod().Werknemers_Table;
    t->Refresh();
    // The employees window is opened over a current record, here employee 1; the assert stops the
    // test if that record is not found.
    ASSERT_TRUE(t->Locate("Nummer", {TDbValue(1)}));
    TWerknemersDialoog d;
    Bekijk(d, "employees");
  }
  {
    TWachtwoordWijzigenDialoog d;
    Bekijk(d, "password");
  }
  {
    TClientServerSettingsDialoog d;
    Bekijk(d, "client/server");
  }
  {
    TAutoDBBackupTerug_Dialoog d;
    Bekijk(d, "restore");
  }
  {
    TDBCheckDialoog d;
    Bekijk(d, "database check");
  }
  {
    TInkoopEnVerkoopOpNulZettenDialoog d;
    Bekijk(d, "zeroing");
  }
  {
    TVerwijderUitDB_OrdDialoog d;
    d.ItemToDelete = tItemsToDelete::Bestanden;
    Bekijk(d, "deletion");
  }
  {
    TAfsluitenDialoog d;
    // The timer is stopped so that nothing it drives can change the window during the check.
    d.Timer1->stop();
    Bekijk(d, "closing");
  }
  {
    TInputBoxWithFormatDialoog d;
    Bekijk(d, "input box");
  }
  {
    TInputCheckboxesDialoog d;
    Bekijk(d, "check boxes");
  }
  {
    TMessagesDialog d(nullptr);
    Bekijk(d, "messages");
  }
  {
    TfrmRVHyp d;
    Bekijk(d, "hyperlink");
    TfrmRVHypProps p;
    Bekijk(p, "hyperlink properties");
  }
  {
    TVorderingDialog d(nullptr, false);
    Bekijk(d, "progress");
  }
  {
    TWebbrowserDialoog d;
    Bekijk(d, "browser");
  }
  {
    TRichViewEditDialoog d;
    Bekijk(d, "rich text");
  }
  {
    // Translated once when it is made, then shown with its value lists
    // filled and every page visited, as a user sees it.
    TInstellingenDialoog d;
    Bekijk(d, "settings");
    d.FormShow();
    for (const rInstellingenNode& n : InstellingenNodes())
      d.NodeKiezen(n.code);
    // The texts are read again without a second translation, which could cover up a text that a
    // page put in untranslated.
    for (const QString& tekst : Teksten(d))
      EXPECT_FALSE(tekst.contains(QLatin1String("~~~"))) << "settings shown: \"" << tekst.toStdString() << "\"";
    EXPECT_EQ(Nieuw().toStdString(), std::string()) << "settings shown";
    d.reject();
  }
  {
    TUpgradingDialoog d;
    Bekijk(d, "upgrade");
  }
  {
    TGridFilterDialoog d;
    Bekijk(d, "filter builder");
  }
  {
    QDialog venster;
    venster.setObjectName("RasterVenster");
    auto* grid = new TbrcxGrid("Grid_Werknemers", &venster);
    TcxGridDBTableView* view = grid->AddView("View_Werknemers", admin.DataMod().Werknemers_Table);
    (new QVBoxLayout(&venster))->addWidget(grid);
    // The menu is owned here and declared after the window, so it is destroyed before the grid it
    // was made from.
    std::unique_ptr<QMenu> menu(grid->MakeHeaderMenu(view, 0));
    // The menu does not go through Bekijk. Words that were missing while it was built would have
    // been collected by now, so the collected list is checked directly.
    EXPECT_EQ(Nieuw().toStdString(), std::string()) << "header menu";
    TGridProfiles_Dialoog d;
    d.SetFilter(view, 1);
    Bekijk(d, "grid profiles");
  }
  // The catalogue's windows.
  {
    TArtikelgroepSelecterenDialoog d;
    Bekijk(d, "article group selection");
  }
  {
    TNieuwArtikelgroepDialoog d;
    Bekijk(d, "new article group");
  }
  {
    TArtikelSnelkoppelingAanmakenDialoog d;
    Bekijk(d, "article shortcut");
  }
  {
    TArtikelenOpCriteriaZoekenDialoog d;
    Bekijk(d, "articles by criteria");
  }
  // The same window class serves both purposes, and a global decides which one, so it is set
  // before each window is made.
  for (bool crossmarketing : {false, true}) {
    CrossmarketingToevoegen = crossmarketing;
    TArtikelSelecterenCrossmarketingDialoog d;
    Bekijk(d, crossmarketing ? "article picker, cross-marketing" : "article picker");
  }
  {
    TCrossmarketingplakkenDailoog d;
    Bekijk(d, "cross-marketing paste");
  }
  {
    // The search panel is a frame and not a window of its own, so a plain dialog carries it and
    // the check walks down from there.
    QDialog venster;
    venster.setObjectName("ZoekVenster");
    auto* frame = new TArtikelZoekargumentenFrame(&venster);
    (new QVBoxLayout(&venster))->addWidget(frame);
    Bekijk(venster, "article search panel");
  }
  // The relations' windows. The customers window places central commands on
  // its ribbon, which the start-up translates with the central module.
  if (CentralModule)
    InternationaliseerForm->ComponentVertalen(CentralModule);
  {
    // Shown, as its lists get their columns when it shows.
    TKlantenDialoog d;
    d.FormShow();
    Bekijk(d, "customers");
  }
  {
    TLeveranciersDialoog d;
    Bekijk(d, "suppliers");
  }
  {
    TTakenDialoog d;
    Bekijk(d, "tasks");
  }
  {
    TStandaardCriteriaDialoog d;
    Bekijk(d, "standard criteria");
  }
  {
    TCriteriaToekennenDialoog d;
    Bekijk(d, "criteria assignment");
  }
  {
    TKlantOpschonenDialoog d;
    Bekijk(d, "customer clean-up");
  }
  {
    TdlgInvoerDocumentOmschrijving d;
    Bekijk(d, "document description");
  }
  {
    TSjabloonGebruikenVenster d;
    Bekijk(d, "template use");
  }
  {
    TSjabloonBeheerVenster d;
    Bekijk(d, "template management");
  }
  {
    TSjabloonNieuwVenster d;
    Bekijk(d, "new template");
  }
  {
    TTemplateVeldenVenster d;
    // The source is chosen before the window is shown and its texts are read.
    d.DataSourceNr = dsKlanten;
    d.show();
    Bekijk(d, "template fields");
    // The fields of a group chosen later are listed in the language too.
    d.Tree_Klanten->setCurrentItem(d.Tree_Klanten->topLevelItem(1));
    // Teksten does not read list widgets, so the entries of this list are gathered by hand for the
    // check on Dutch.
    QStringList velden;
    for (int i = 0; i < d.ListBoxVelden->count(); ++i)
      velden << d.ListBoxVelden->item(i)->text();
    // An empty list would pass the checks below without having tested anything.
    EXPECT_FALSE(velden.isEmpty());
    EXPECT_EQ(Nieuw().toStdString(), std::string()) << "template fields";
    EXPECT_EQ(NogNederlands(velden).join(" | ").toStdString(), std::string()) << "template fields: stayed Dutch";
  }
  {
    TdlgVoortgangReportOpbouw d;
    Bekijk(d, "report progress");
  }
  // The stock windows.
  {
    // The word "class" makes the name mean the type, even where a variable of the same name would
    // hide it.
    class TInkomendeGoederenRegistrerenDialoog d;
    Bekijk(d, "stock mutation");
  }
  {
    class TVoorraadverplaatsenDialoog d;
    Bekijk(d, "stock move");
  }
  // The agenda's windows, the dashboard's and the settings table's.
  {
    TSchedulerEventEditor d;
    Bekijk(d, "event editor");
  }
  {
    TSchedulerRecurrenceDialog d;
    Bekijk(d, "recurrence");
  }
  {
    TSchedulerResourcesDialog d;
    Bekijk(d, "resources");
  }
  {
    TDashboardDialoog d;
    Bekijk(d, "dashboard settings");
  }
  {
    TInstellingenDatabaseDialoog d;
    Bekijk(d, "settings table");
  }
  // The till's windows; the till's list shows its PIN fields with the card
  // payment service's link.
  InstellingNrOpslaanInt(tInstellingNr::POS_PIN_Connection, QString(), 1);
  {
    TKassasDialoog d;
    Bekijk(d, "tills");
  }
  {
    TKassabetalingenDialoog d;
    Bekijk(d, "till payment forms");
  }
  {
    TStandaardcoupuresDialoog d;
    Bekijk(d, "standard denominations");
  }
  {
    TKassaHoofdcassieresDialoog d;
    Bekijk(d, "head cashiers");
  }
  {
    TWisselgeldDialoog d(Currency::FromInteger(20), Currency::FromText(u"-2.65"));
    Bekijk(d, "change");
  }
  {
    TCustomerDisplayDialoog d;
    Bekijk(d, "customer display");
  }
  {
    TPinDialoog d;
    Bekijk(d, "PIN");
  }
  // The translator's editor itself.
  InternationaliseerForm->ComponentVertalen(InternationaliseerForm);
  // The editor is run through its own translation, and this last look covers whatever that
  // collected.
  EXPECT_EQ(Nieuw().toStdString(), std::string()) << "the editor";
}

// The command "Vertalen" shows the translator's editor, the one translation
// form of the run, over the loaded files.
TEST_F(VenstersVertaald, TheCommandShowsTheTranslatorsEditor) {
  // A missing central module gives a null pointer here, so the assert reports it instead of the
  // test crashing.
  QAction* vertalen = CentralModule ? CentralModule->Actie(QStringLiteral("Action_Extra_Vertalen")) : nullptr;
  ASSERT_NE(vertalen, nullptr);
  bool getoond = false;
  // The handler is queued before the command is triggered, because it has to run while the form is
  // open, within the trigger call. It sets getoond, so a command that opens nothing fails the test
  // as well.
  scope->AnswerForm(QDialog::Rejected, [&](QDialog& form) {
    // Compares addresses: the command must show the existing translator and not a second form of
    // the same kind.
    EXPECT_EQ(&form, InternationaliseerForm);
    // Lower limits instead of exact counts, so the shipped files can grow without breaking the
    // test.
    EXPECT_GT(InternationaliseerForm->dxMemData1()->RecordCount(), 300);
    EXPECT_GT(InternationaliseerForm->dxMemData2()->RecordCount(), 100);
    EXPECT_EQ(InternationaliseerForm->GewensteTaalBox()->currentText(), QStringLiteral("E - English"));
    getoond = true;
  });
  vertalen->trigger();
  EXPECT_TRUE(getoond);
  EXPECT_EQ(scope->Forms(), QStringList({QStringLiteral("InternationaliseerForm")}));
}
