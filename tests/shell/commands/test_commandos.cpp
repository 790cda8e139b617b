// The command list's handlers: every command given on a fresh
// administration with every question answered "no" or "cancel"; each
// command's window reached (a built one through the form runner, the others
// through their routine); the administrator commands for someone without the
// right; the history command while another workstation works; the commands
// with steps of their own.
#include "catalogue/U_CatalogusVensters.h"
#include "data/administrations/U_ExclusieveToegang.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "finance/U_FinancieelVensters.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_Presenter.h"
#include "relations/D_PDFViewer.h"
#include "relations/D_RTFViewer.h"
#include "relations/D_SpreadSheet.h"
#include "relations/U_RelatieVensters.h"
#include "sales/U_VerkoopVensters.h"
#include "shell/commands/U_CommandosEigenLogica.h"
#include "shell/services/U_CentralModule.h"
#include "shell/settings/D_InstellingenDatabase.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/shell_test_helpers.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_TestWerkplek.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Answers every question "no" (or "cancel", or closes it), every window by
// cancelling it unseen and every file window by cancelling; records them.
class TNeePresenter : public TPresenter {
 public:
  // Footer and instruction are stored as one string, footer first. A test can find a message by
  // the number in it with contains, and its wording with endsWith, because the instruction closes
  // the string.
  rMessageDialogAnswer ShowMessageDialog(const rMessageDialogRequest& request) override {
    berichten << request.footer + QLatin1Char('|') + request.instruction;
    // "Nee" or "Annuleren" where the message offers it, else closed
    // without a button (which a question takes as "no").
    rMessageDialogAnswer antwoord;
    // The captions are compared with their accelerator marks, so "Nee" without the ampersand would
    // not match. The loop runs on after a match: if a message offers both buttons, the one later
    // in the list is the answer.
    for (const rDialogButton& knop : request.buttons)
      if (knop.caption == QLatin1String("&Nee") || knop.caption == QLatin1String("A&nnuleren"))
        antwoord.button = knop.id;
    return antwoord;
  }
  // Sounds are counted and not played.
  void PlaySound(tSystemSound) override { ++geluiden; }
  // The form is not executed; its object name is noted and 0 comes back, the value of
  // QDialog::Rejected, so the caller goes on as after Cancel. The object names in the tables of
  // expected windows below are matched against this list.
  int ShowModalForm(QDialog& form) override {
    vensters << form.objectName();
    return 0;
  }
  // The default-constructed answer carries no chosen file, which stands for a cancelled file
  // window. The request itself is not looked at.
  rFileDialogAnswer ShowFileDialog(const rFileDialogRequest&) override {
    ++bestandsvensters;
    return {};
  }
  QStringList berichten;
  QStringList vensters;
  int geluiden = 0;
  int bestandsvensters = 0;
};

// Puts the refusing presenter in place for one scope and the former one back at its end, also when
// an ASSERT leaves the test early. Declare it before the first command is given, or a question
// would go to the presenter that was installed before.
class TNeeScope {
 public:
  // The installed slot owns the new presenter; p_ is a plain pointer kept to read the recordings.
  // InstallPresenter hands back the one it replaces, which is held in vorige_ until the destructor
  // returns it.
  TNeeScope() : p_(new TNeePresenter) { vorige_ = InstallPresenter(std::unique_ptr<TPresenter>(p_)); }
  ~TNeeScope() { InstallPresenter(std::move(vorige_)); }
  TNeePresenter* operator->() const { return p_; }

 private:
  // Not owned here. It may be used as long as this scope's presenter is the installed one, so no
  // copy of it should outlive the scope.
  TNeePresenter* p_;
  std::unique_ptr<TPresenter> vorige_;
};

// Lists what is still on screen as "name(class)". The class is added because a window without an
// object name would otherwise show up in a failure message as an empty string.
QStringList ZichtbareVensters() {
  QStringList namen;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible())
      namen << w->objectName() + QLatin1Char('(') + QString::fromLatin1(w->metaObject()->className()) +
                   QLatin1Char(')');
  return namen;
}

// A file that cannot be opened reads as an empty string. The waiting loops below rely on this:
// until a started program has written its first line the log may not exist, and it then counts as
// zero lines.
QString Lezen(const QString& pad) {
  QFile f(pad);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class Commandos : public test::TVensterAdministratie {
 protected:
  void SetUp() override {
    test::TVensterAdministratie::SetUp();
    // The scripts, the logs and both XDG folders live in this directory, so nothing after this
    // line makes sense without it.
    ASSERT_TRUE(map.isValid());
    // A recording program for the tools and a desktop handler for web
    // pages in this test's own XDG folders.
    opname = map.filePath("opname.sh");
    {
      // The inner block closes the file before anything runs it. Buffered text is then on disk,
      // and Linux refuses to execute a file that is still open for writing.
      QFile f(opname);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      // The script appends its arguments, joined by spaces, as one line. Called as "opname.sh
      // Tool_Kladblok" it adds the line "Tool_Kladblok", so counting newlines counts the starts.
      f.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"" + map.filePath("werktuigen.log").toUtf8() + "\"\n");
    }
    // A newly written file has no execute permission, and the script is started as a program.
    QFile::setPermissions(opname, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(map.filePath("data/applications"));
    QDir().mkpath(map.filePath("config"));
    {
      // The entry declares a program that accepts https addresses; %u is where the opener fills in
      // the address. The mimeapps.list written next makes this entry the default for https, under
      // exactly this file name.
      QFile d(map.filePath("data/applications/brevanto-test-browser.desktop"));
      ASSERT_TRUE(d.open(QIODevice::WriteOnly));
      d.write("[Desktop Entry]\nType=Application\nName=Test browser\nExec=" + map.filePath("browser.sh").toUtf8() +
              " %u\nMimeType=x-scheme-handler/https;\n");
      QFile m(map.filePath("config/mimeapps.list"));
      ASSERT_TRUE(m.open(QIODevice::WriteOnly));
      m.write("[Default Applications]\nx-scheme-handler/https=brevanto-test-browser.desktop\n");
      // Logs its first argument alone, one address to a line, so the number of newlines is the
      // number of pages opened.
      QFile b(map.filePath("browser.sh"));
      ASSERT_TRUE(b.open(QIODevice::WriteOnly));
      b.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + map.filePath("browser.log").toUtf8() + "\"\n");
    }
    QFile::setPermissions(map.filePath("browser.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The old values are appended in the order of this list, and TearDown reads them back by
    // position. A variable added here must be added at the same place there, and the loop bound of
    // 5 raised with it.
    for (const char* naam : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CURRENT_DESKTOP", "DE", "DISPLAY"})
      oud.append(qgetenv(naam));
    // Set after the old values are saved. Programs started from here on inherit the environment,
    // so the opener looks for handlers in this test's folders and not in those of the user running
    // the tests.
    qputenv("XDG_DATA_HOME", map.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", map.filePath("config").toUtf8());
    // With no desktop named, the opener has no desktop-specific program to prefer and falls back
    // on the generic lookup through the files written above.
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("DE");
    // The desktop's opener hands a web address to the handler only on a
    // display; the handler here needs none.
    qputenv("DISPLAY", ":97");
  }
  void TearDown() override {
    const char* namen[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CURRENT_DESKTOP", "DE", "DISPLAY"};
    // The index pairs each name with the value saved for it. qgetenv gives an empty array for a
    // variable that was not set, so an empty value is restored by unsetting the variable, not by
    // setting it to an empty text.
    for (int i = 0; i < 5; ++i)
      oud.at(i).isEmpty() ? qunsetenv(namen[i]) : qputenv(namen[i], oud.at(i));
    // These are the settings the tests in this fixture write. They are emptied here so that a
    // later test does not start a script from a folder that has since been removed.
    for (const char* sleutel : {kSiteProductSleutel, kSiteHelpSleutel, kSiteDocumentatieSleutel, "Tool_Rekenmachine",
                                "Tool_Kladblok", "Tool_Schijfopruiming", "Tool_Schermtoetsenbord"})
      LokaleInstellingOpslaan(QString::fromLatin1(sleutel), QString());
    test::TVensterAdministratie::TearDown();
  }
  // Removed with its contents when the fixture object is destroyed, which is after TearDown.
  QTemporaryDir map;
  // Full path of the recording script; the tool settings are built from it.
  QString opname;
  // Former values of the five environment variables, in the order of the name lists in SetUp and
  // TearDown.
  QList<QByteArray> oud;
};

// Runs the whole action list through the same entry point the program uses and checks after each
// command that nothing was thrown, no window stayed visible and the tables are still open. The
// tools and web pages leave the process, so they are checked afterwards through the logs.
TEST_F(Commandos, EveryCommandOnAFreshAdministrationWithEveryQuestionAnsweredNo) {
  // The base address ends in a slash while page paths begin with one, as "/help/br/nl/index.php"
  // does. The addresses expected below have a single slash there, so this also checks how the two
  // are joined.
  for (const char* sleutel : {kSiteProductSleutel, kSiteHelpSleutel, kSiteDocumentatieSleutel})
    ASSERT_TRUE(LokaleInstellingOpslaan(QString::fromLatin1(sleutel), QStringLiteral("https://site.test/")));
  // Each tool gets the same script with its own setting key as argument. The line in the log is
  // then the key itself, which tells which of the four tools was started.
  for (const char* sleutel : {"Tool_Rekenmachine", "Tool_Kladblok", "Tool_Schijfopruiming", "Tool_Schermtoetsenbord"})
    ASSERT_TRUE(LokaleInstellingOpslaan(QString::fromLatin1(sleutel), opname + QLatin1Char(' ') + sleutel));
  FormRunnerWaits() = {1, 1};
  // From here on questions, windows and file dialogs are answered without a person; without it the
  // first modal window would hold up the run.
  TNeeScope nee;
  TCentralModule& central = admin.Central();
  int gegeven = 0;
  // The employee switch comes last: its login cannot be cancelled in the
  // program, so the answer "cancel" leaves the administration closed.
  QList<QAction*> acties = central.ActionList_Main;
  // The list is a copy, so the move leaves the module's own order alone. The action must be in the
  // list, as indexOf would otherwise give -1, which is no valid position to move from.
  acties.move(acties.indexOf(central.Actie("Action_Kassa_AndereMedewerker")), acties.size() - 1);
  for (QAction* actie : acties) {
    SCOPED_TRACE(actie->objectName().toStdString());
    // A failed expectation does not stop the loop, so one run reports every command that throws,
    // each under its name from the trace.
    EXPECT_NO_THROW(central.ActionExecute(actie));
    ++gegeven;
    EXPECT_TRUE(ZichtbareVensters().isEmpty()) << ZichtbareVensters().join(", ").toStdString();
    // The last action is left out because it ends with the administration closed. For the others a
    // closed table stops the test at once: the commands after it would fail for that reason and
    // hide the one that caused it.
    if (actie != acties.last()) {
      ASSERT_TRUE(DataMod_Ord->Klanten_Table->Active()) << "every table stays open";
    }
  }
  // Pins the size of the action list. Adding or removing a command changes this number, which is a
  // reminder to look at the table of windows in the next test as well.
  EXPECT_EQ(gegeven, 233);
  // The tools reached their programs with their arguments.
  QElapsedTimer wacht;
  // The tools run as separate processes and may write after their command has returned. The loop
  // looks every 20 ms and stops at four lines or after 10 seconds, so a tool that did not start
  // shows as a failed check and not as a hang.
  wacht.start();
  while (wacht.elapsed() < 10000 && Lezen(map.filePath("werktuigen.log")).count('\n') < 4)
    QThread::msleep(20);
  const QString werktuigen = Lezen(map.filePath("werktuigen.log"));
  // The newline is part of the search, so the key must stand at the end of a line; a key followed
  // by further arguments would not match.
  for (const char* sleutel : {"Tool_Rekenmachine", "Tool_Kladblok", "Tool_Schijfopruiming", "Tool_Schermtoetsenbord"})
    EXPECT_TRUE(werktuigen.contains(QString::fromLatin1(sleutel) + QLatin1Char('\n'))) << sleutel << "\n"
                                                                                       << werktuigen.toStdString();
  // Together with the four keys found above, four lines mean one start for each tool.
  EXPECT_EQ(werktuigen.count('\n'), 4);
  // The six web pages reached the desktop's browser, below their sites.
  QString log;
  QElapsedTimer klok;
  // Same waiting as for the tools, with a new clock so that time spent there is not taken off the
  // pages.
  klok.start();
  while (klok.elapsed() < 10000 && Lezen(map.filePath("browser.log")).count('\n') < 6)
    QThread::msleep(20);
  log = Lezen(map.filePath("browser.log"));
  // Four addresses are checked by their text; the count of six lines below covers the pages that
  // are not named here.
  for (const char* pad :
       {"https://site.test/help/br/nl/index.php", "https://site.test/nl/diensten/hosting/hosting.htm",
        "https://site.test/nl/diensten/consultancy.htm", "https://site.test/display/BREVANTOMAN/Releasenotes"})
    EXPECT_TRUE(log.contains(QString::fromLatin1(pad))) << pad << "\n" << log.toStdString();
  // The whole log is shown on failure, since the number alone does not tell which page is absent
  // or was opened twice.
  EXPECT_EQ(log.count('\n'), 6) << log.toStdString();
  // Modes that are set back after their window, also when it fails.
  EXPECT_FALSE(Omzetuitsplitsing_DagModus);
  // The flag is a global, so a value left standing would change how a later mailing window
  // behaves, far from the command that set it.
  EXPECT_FALSE(MailVersturen_Nieuwsbrief);
  // The result depends on the order of the list: of the commands that set this number, the one run
  // last decides it. Reordering those commands can change the 3 without anything being broken.
  EXPECT_EQ(TNTParcelwareVervoerder, 3) << "the carrier number stays as the last command set it";
}

// A built window is recognised by its object name in the presenter's recording, an unbuilt one by
// the counter kept for its routine. When a window gets built, its row changes from the routine's
// name to "=" and the object name.
TEST_F(Commandos, EachCommandReachesItsWindowBuiltOrStillToBeBuilt) {
  FormRunnerWaits() = {1, 1};
  struct rDoel {
    // Action name without the "Action_" prefix, which the loop puts in front.
    const char* actie;
    const char* doel;  // the routine still to be built, or "=" and the built window's object name
  };
  // Several commands may lead to one window, so a target can occur more than once. For example,
  // the four quotation, confirmation, delivery note and invoice rows share
  // "=VerkoophandelingUitvoerenDialoog"; the loop therefore judges each row separately.
  const rDoel doelen[] = {
      {"Bestand_AfdrukkenArtikelsLabels", "=AfdrukkenArtikelLabelsDialoog"},
      {"Bestand_AfdrukkenRelatielabels", "=AfdrukkenRelatieLabelsDialoog"},
      {"Bestand_AfdrukkenWerknemerslabels", "=AfdrukkenRelatieLabelsDialoog"},
      {"Bestand_Eigenschappen", "TWizardCatalogusDialoog"},
      {"Bewerken_SpecialeKlantgroepen", "=PrijssoortDialoog"},
      {"Bewerken_DocumentenBijz", "=DocumentenBijz_Dialoog"},
      {"Bewerken_Artikelgroepen", "=Artikelgroepen2Dialoog"},
      {"Bewerken_Standaardmaten", "=StandaardmatenDialoog"},
      {"Bewerken_BTWTarieven", "=BTWPercentageDialoog2"},
      {"Bewerken_Valuta", "TValutaDialoog2"},
      {"Bewerken_Klanten", "=KlantenDialoog"},
      {"Bewerken_Kortingen", "=KortingschemasDialoog"},
      {"Bewerken_Betalingswijzen", "TBetalingswijzenDialoog"},
      {"Bewerken_Bezorgvormen", "TBezorgvormen2Dialoog"},
      {"Bewerken_Betalingstermijnen", "=BetalingstermijnenDialoog"},
      {"Bewerken_Grootboeknummers", "=GrootboeknummersDialoog"},
      {"Bewerken_CrossmarketingArtToevoegen", "=ArtikelSelecterenCrossmarketingDialoog"},
      {"Bewerken_Beschikbaarheid", "=BeschikbaarheidDialoog"},
      {"Bewerken_Leveringsvoorwaarden", "=LeveringsvoorwaardenDialoog"},
      {"Bewerken_Documentteksten", "=DocumenttekstenDialoog"},
      {"Bewerken_Status", "TStatus_Dialoog"},
      {"Bewerken_ExtraHeffingen", "=EcoTaxesDialoog"},
      {"Bewerken_Fabrikanten", "=FabrikantenDialoog"},
      {"Bewerken_Attributen", "=AttributenDialoog"},
      {"Bewerken_Contracttype", "=ContracttypeDialoog"},
      {"Bewerken_Klantcontract", "=KlantcontractDialoog"},
      {"Bewerken_Artikeltags", "=ArtikeltagsDialoog"},
      {"Bewerken_Afbeeldingbibliotheek", "=AfbeeldingbiblithekenDialoog"},
      {"Bewerken_Template", "TWizardCatalogusDialoog"},
      {"Bewerken_Assortimentsuitsluitingen", "=AssortimentuitsluitingenDialoog"},
      {"Bewerken_Bezorgtermijnen", "=BezorgtermijnenDialoog"},
      {"Bewerken_AutomatischeEmailcampagnes", "=AutomatischeMailCampagnesDialoog"},
      {"Bewerken_ArtikelprijzenWijzigen", "=PrijzenWijzigenDialoog"},
      {"Artikelen_GewijzigdePrijzen", "=GewijzigdePrijzenDialoog"},
      {"Artikelen_Barcodes", "=ArtikelbarcodesDialoog"},
      {"Artikelen_GegevensOvernemenNaarOverigeTalen", "=ArtikelgegevensOvernemenInOverigeTalenDialoog"},
      {"Artikelen_Inkoopprijzenopnieuwberekenen", "TInkoopprijsBerekenenDialoog"},
      {"Artikelen_Inkopen", "TInkoopOrdersGenererenDialoog"},
      {"Bewerken_PromotieartikelenGenereren", "=PromotieGenererenDialoog"},
      {"Artikelen_Artikelreviews", "=ArtikelreviewsDialoog"},
      {"Artikelen_VrijeVelden", "=ArtFreeFieldsDefinitionDialoog"},
      {"Verkopen_KlantReferentienrZoeken", "TReferentienummerZoekenDialoog"},
      {"Verkopen_Orderbevestiging", "=VerkoophandelingUitvoerenDialoog"},
      {"Verkopen_Afleveringsbon", "=VerkoophandelingUitvoerenDialoog"},
      {"Verkopen_Picklijst", "=VerkoophandelingUitvoerenDialoog"},
      {"Verkopen_Inkoophandelingmaken", "TInkoopOrdersGenererenDialoog"},
      {"Verkopen_Verkopen", "TVerkoophandelingDialoog"},
      {"Verkopen_PrijzenWijzigen", "TVerkoophandelingPrijzenAanpassenDialoog"},
      {"Verkopen_Offerte", "=VerkoophandelingUitvoerenDialoog"},
      {"Verkopen_Factuur", "=VerkoophandelingUitvoerenDialoog"},
      {"Verkopen_ReferentienrZoeken", "TReferentienummerZoekenDialoog"},
      {"Verkopen_VerkoopOverzettenNaarAndereKlant", "TVerkoophandelingOverzettenNaarAndereKlant"},
      {"Verkopen_NaarTNTParcelware", "TTNTParcelwareDialoog"},
      {"Verkopen_NaarGLS", "TTNTParcelwareDialoog"},
      {"Verkopen_NaarDHLEasyShip", "TTNTParcelwareDialoog"},
      {"Verkopen_NaarBPostEShipper", "TTNTParcelwareDialoog"},
      {"Verkopen_BestelpatronenInstellen", "TOrderPatternsDialoog"},
      {"Verkopen_BestelpatronenToepassen", "BestelpatronenToepassen"},
      {"Inkoop_IngekochteGoederenBestellen", "TInkopenBestellenDialoog"},
      {"Inkoop_CorrectieBestellingIngekochteGoederen", "TInkopenBestellenCorrectieDialoog"},
      {"Inkoop_LijstvanBestellingen", "TInkopenBestellenDialoog"},
      {"Inkoop_Inkopen", "TInkoophandelingen2Dialoog"},
      {"Inkoop_Orderbevestiging", "TInkopenBestellenDialoog"},
      {"Inkoop_Offerte", "TInkopenBestellenDialoog"},
      {"Inkoop_OntvangstRegistreren", "TInkoopOntvangstenRegistrerenDialoog"},
      {"Inkoop_InkoopcodeZoeken", "TReferentienummerZoekenDialoog"},
      {"Inkoop_FactuurnummerZoeken", "TReferentienummerZoekenDialoog"},
      {"Purchases_RefreshStockTurnoverOfPurchases", "TStockTurnoverDialog.RefreshStockTurnoverOfPurchases"},
      {"Voorraad_Partijvoorraden", "=SpreadSheetDialoog"},
      {"Voorraad_Inventarisatie", "TVoorraadInventarisatieDialoog"},
      {"Locaties_Label_NieuwSjabloon", "=InputBoxWithFormatDialoog"},
      {"Klanten_OmzettenNaarContactpersonen", "=KlantenOmzettenNaarContactpersonen_Dialoog"},
      {"Klanten_EMailberichtVersturen", "=MailVersturenDialoog"},
      {"Klanten_VrijeVeldenVoorKlanten", "=KlantenVrijeveldenDefinitieDialoog"},
      {"Klanten_Publiceren", "SiteAanmakenUitvoeren"},
      {"Klanten_Afleverdagenuitsluiten", "=KlantAfleverdagenuitsluiten_Dialoog"},
      {"Klanten_OverzichtInlogActies", "=OnlineLoginLog_Dialoog"},
      {"Klanten_Artikelgroepenuitsluiten", "=Prijssoortartgrpuitlsuiten_Dialoog"},
      {"Correspondetie_Sjabloonbeheer", "=dlgSjabloonBeheer"},
      {"Kassa_Kassas", "=KassasDialoog"},
      {"Kassa_Kassabetalingsvormen", "=KassabetalingenDialoog"},
      {"Kassa_KassabonnenNaarFactuur", "=KassabonnenNaarFactuurDialoog"},
      // "Afrekenen" works only on a till page; its window is tested with the till.
      {"Kassa_Standaardcoupures", "=StandaardcoupuresDialoog"},
      {"Kassa_Dagverslag", "=KassadagverslagDialoog"},
      {"Kassa_HoofdCaissieres", "=KassaHoofdcassieresDialoog"},
      // The receipt and drawer commands are tested with the till.
      {"Bewerken_DownloadBestanden", "TDownloadBestandenDialoog"},
      {"Webwinkel_Bestellingenverwerken", "TBestellingenVerwerken5Dialoog"},
      {"Webwinkel_Voorraadweergave", "TVoorraadweergaveOnlineDialoog"},
      {"Webwinkel_Publiceren5", "SiteAanmakenUitvoeren"},
      {"Webwinkel_Publicatievoorbeeld5", "SiteAanmakenUitvoeren"},
      {"Webwinkel_Content", "TWizardCatalogusDialoog"},
      {"Layout_Instellingen", "TTemplateTVLInstellingenDialoog"},
      {"Layout_Standaardteksten", "TLanguagesBewerkenDialoog"},
      {"Layout_Highlightblocks", "TTemplateTVLInstellingenDialoog"},
      {"Layout_Afbeeldingenslider", "TTemplateTVLInstellingenDialoog"},
      {"Overzichten_Artikeloverzicht", "=ArtikeloverzichtDialoog"},
      {"Overzichten_Verkoopoverzichten", "=FinancieleOverzichtenDialoog"},
      {"Overzichten_Besteladvies", "TVoorraadSituatieDialoog"},
      {"Overzichten_Bestelhistorie", "TBestelhistorie_Dialoog2"},
      {"Overzichten_Omzetuitsplitsing", "TOmzetuitsplitsing_Dialoog"},
      {"Overzichten_KassaOverzicht", "=FinancieleOverzichtenDialoog"},
      {"Overzichten_VerkoopPerAffiliate", "TOverzichtAffiliateComissieDialoog"},
      {"Overzichten_Dagomzetuitsplitsing", "TOmzetuitsplitsing_Dialoog"},
      {"Overzichten_InterneZoekopdrachten", "TInterneZoekopdrachtenDialoog"},
      {"Overzichten_LeverbareVerkoopbestellingen", "=FinancieleOverzichtenDialoog"},
      {"Overzichten_LeverbareVerkoopbestellingenHuidigeLeveranci", "=FinancieleOverzichtenDialoog"},
      {"Overzichten_OmzetsnelheidEnOmzetduur", "TStockTurnoverDialog"},
      {"Extra_RelatiesNaarOutlook", "=RelatiesExporterenNaarOutlook"},
      {"Extra_ImporterenKlanten", "TImportKlantenDialoog"},
      {"Extra_ExportBoekhouding", "TExportNaarBoekhoudingDialoog"},
      {"Extra_Nieuwsbrief", "=MailVersturenDialoog"},
      {"Extra_ImportUpdateArtikelen", "TSMIWizardDlg"},
      {"Extra_ArtikelgegevensExporteren", "TExportDialoog"},
      {"Extra_HomePaginaPubliceren", "SiteAanmakenUitvoeren"},
      {"Extra_PrijzenWijzigen", "=PrijzenWijzigenDialoog"},
      {"Extra_ImportBeelden", "TImportBeeldenDialoog"},
      {"Extra_Feeds", "TVergelijkingsites2Dialoog"},
      {"Extra_AgendaSynchroniseren", "=OutlookSynchroniserenMetAgendaDialoog"},
      {"Extra_ImporterenLeveranciers", "TImportLeveranciersDialoog"},
      {"Extra_EmailVersturen", "=MailVersturenDialoog"},
      {"Extra_AutomatischeTaken", "TAutoTasksDialoog"},
      {"Extra_ArtikelenVerwijderen", "=ArtikelenVerwijderenDialoog"},
      {"Extra_IngediendeFormulieren", "TPostedForms_Dialoog"},
      {"Extra_ImportUpdateMedoriq", "TImportArtikelFeedsDialoog"},
      {"Extra_Test", "TTestForm"},
      {"Extra_ImportUpdateVarnesto", "TAPIKoppelingMetExterneERP_Dialoog"},
      {"Extra_ExportUpdateVarnestoOrders", "TAPIKoppelingMetExterneERP_Dialoog"},
      {"KEL_Gangtypes", "=kel_gangtypes_Dialoog"},
      {"KEL_Bulkmaaltijden", "=kel_bulkmaaltijden_Dialoog"},
      {"KEL_Onderdeellabels", "=kel_onderdeellabels_Dialoog"},
      {"KEL_Ingredientenbieb", "=kel_Ingredientenbieb_Dialoog"},
      {"KEL_Menuartikelen", "=kel_menuartikelen_Dialoog"},
      {"KEL_Menu", "=kel_Menu_Dialoog"},
      {"KEL_Alternatievelabels", "=kel_alternativelabels_Dialoog"},
      {"Bewerken_TaakType", "=TaaktypeDialoog"},
      {"Bewerken_TaakStatus", "=TaakstatusDialoog"},
      // The windows that are built, through the form runner.
      {"Bestand_Openen", "=BedrijfSelecterenDialoog"},
      {"Bestand_AdministratieChecken", "=DBCheckDialoog"},
      {"Bewerken_Werknemers", "=WerknemersDialoog"},
      {"Bewerken_Artikelen", "=ArtikelenDialoog"},
      {"Beheer_InstellingenDatabaseBewerken", "=InstellingenDatabaseDialoog"},
      {"Bewerken_ArtikelOpCriteriaZoeken", "=ArtikelenOpCriteriaZoekenDialoog"},
      {"Extra_Instellingen", "=InstellingenDialoog"},
      {"Webwinkel_EngineInstellen", "=InstellingenDialoog"},
      {"Extra_FTPProfielenBeheren", "=FTPProfielenDialoog"},
      {"Bewerken_Locaties", "=LocatieDialoog2"},
      {"Bewerken_Hoofdlocaties", "=HoofdlocatieDialoog"},
      {"Voorraad_VoorraadMuteren", "=InkomendeGoederenRegistrerenDialoog"},
      {"Bewerken_Leveranciers", "=LeveranciersDialoog"},
      {"Bewerken_Taken", "=TakenDialoog"},
      {"Bestand_Spreadsheet", "=SpreadSheetDialoog"},
      {"Bestand_PDF", "=PDFViewerDialoog"},
      {"Bestand_RTF", "=RTFViewerDialoog"},
      {"Correspondentie_Klanten", "=SjabloonGebruikenDialoog"},
      {"Correspondentie_Leveranciers", "=SjabloonGebruikenDialoog"},
      {"Verkopen_FactuurZoeken", "=FactuurzoekenDialoog"},
      {"Extra_Telebanking", "=TelebankingDialoog"},
      {"Bewerken_Bedrijfsbibliotheek", "=Bedrijfsbibliotheek_Dialoog"},
      {"Kassa_KlantZoeken", "=CustomerSupplierSelectionDialoog"},
      // The agenda's commands and the translator's editor are tested with
      // their windows.
  };
  TNeeScope nee;
  TCentralModule& central = admin.Central();
  for (const rDoel& d : doelen) {
    const QString naam = QStringLiteral("Action_") + QString::fromLatin1(d.actie);
    SCOPED_TRACE(naam.toStdString());
    QAction* actie = central.Actie(naam);
    // A misspelt or removed action stops the test here, before a null pointer is executed.
    ASSERT_TRUE(actie);
    const QString doel = QString::fromLatin1(d.doel);
    // Example: "=KlantenDialoog" is looked up as "KlantenDialoog", since mid(1) drops the marker.
    // The recording is cleared first; otherwise a window shown by an earlier row could satisfy
    // this one.
    if (doel.startsWith('=')) {
      nee->vensters.clear();
      central.ActionExecute(actie);
      // Asks whether the window is among those shown, not whether it is the sole one, so a command
      // may show another window before or after it.
      EXPECT_TRUE(nee->vensters.contains(doel.mid(1))) << nee->vensters.join(", ").toStdString();
    } else {
      // The count runs on over the whole process and several rows share a routine, so the value
      // before the call is taken and the difference checked. Exactly one more also catches a
      // command that calls its routine twice.
      const int voor = NotBuiltYetCalls(d.doel);
      central.ActionExecute(actie);
      EXPECT_EQ(NotBuiltYetCalls(d.doel), voor + 1) << d.doel;
    }
  }
  // The still-empty windows answer as cancelled: nothing follows them.
  EXPECT_FALSE(Omzetuitsplitsing_DagModus);
  // The settings window is kept for the run once made; later tests of this
  // process start without it, as the program does.
  delete InstellingenDialoog;
  // Treated like the settings window above: it outlives its command, so it is removed here.
  delete ArtikelenDialoog;
  // The viewers' commands keep their window hidden until the next.
  EXPECT_NE(SpreadSheetDialoog, nullptr);
  // The pointers are checked before the deletes, because deleting a null pointer would pass
  // silently and hide a viewer that was not kept.
  EXPECT_NE(PDFViewerDialoog, nullptr);
  EXPECT_NE(RTFViewerDialoog, nullptr);
  // The viewers belong to no test object, so without these deletes they would remain as hidden
  // top-level windows for the rest of the process.
  delete SpreadSheetDialoog;
  delete PDFViewerDialoog;
  delete RTFViewerDialoog;
}

// Follows one unbuilt command to its message, then asks for the message text directly in two
// languages, and ends with a built command as the opposite case.
TEST_F(Commandos, ACommandWhoseWorkIsStillToBeBuiltSaysSoInTheInterfaceLanguage) {
  FormRunnerWaits() = {1, 1};
  TNeeScope nee;
  TCentralModule& central = admin.Central();
  QAction* telling = central.Actie("Action_Voorraad_Inventarisatie");
  ASSERT_TRUE(telling);
  // The caption carries an accelerator mark that the message does not show. A caption written as
  // "In&ventaris" would have to appear as "Inventaris".
  const QString opschrift = telling->text().remove('&');
  central.ActionExecute(telling);
  // Must stop on failure: first() on an empty list is not allowed. It also shows that the command
  // gives one message and no second one.
  ASSERT_EQ(nee->berichten.size(), 1) << nee->berichten.join("\n").toStdString();
  EXPECT_TRUE(nee->berichten.first().contains("31596")) << nee->berichten.first().toStdString();
  // The instruction comes last in the recorded string, so the sentence can be compared to its end
  // even though other text precedes it.
  EXPECT_TRUE(nee->berichten.first().endsWith(QStringLiteral("\"%1\" is nog niet beschikbaar").arg(opschrift)))
      << nee->berichten.first().toStdString();
  EXPECT_EQ(GeefBericht("31596", "Etiketten"), "\"Etiketten\" is nog niet beschikbaar");
  // The language is a global that later tests share. Between this line and the reset to "N" there
  // are only EXPECT checks, so a failure there cannot skip the reset; an ASSERT in between could.
  HuidigeTaal = "E";
  EXPECT_EQ(GeefBericht("31596", "Labels"), "\"Labels\" is not available yet");
  EXPECT_FALSE(GeefBericht("31597").isEmpty());
  // Back to Dutch, which the rest of this test and the "&Nee" captions of the presenter depend on.
  HuidigeTaal = "N";

  // A command whose window is built shows that window and nothing more.
  nee->berichten.clear();
  nee->vensters.clear();
  central.ActionExecute(central.Actie("Action_Bewerken_ArtikelOpCriteriaZoeken"));
  EXPECT_TRUE(nee->vensters.contains("ArtikelenOpCriteriaZoekenDialoog"));
  // filter keeps the messages containing the number. Other messages are allowed here; just the one
  // about unbuilt work must be absent.
  EXPECT_TRUE(nee->berichten.filter("31596").isEmpty()) << nee->berichten.join("\n").toStdString();
}

// Gives the same two commands twice, first with the rights of an employee who is no administrator
// and then with those of employee 1, so that a refusal is shown to come from the right and not
// from the command itself.
TEST_F(Commandos, TheTwoAdministratorCommandsAreRefusedWithoutTheRight) {
  FormRunnerWaits() = {1, 1};
  test::WerknemerToevoegen({2, "Kassier", {}, true, false, {}, false});
  // The rights are read into one shared object, which the commands consult. Loading them for
  // employee 2 is enough here; no login takes place.
  brModulesEnRechten().GetUserrights(2);
  // Guards the test's own premise: if the added employee did have the right, the refusals below
  // would prove nothing.
  ASSERT_FALSE(brModulesEnRechten().ur_Administrator());
  TNeeScope nee;
  for (const char* naam : {"Action_Beheer_InstellingenDatabaseBewerken", "Action_Bestand_AutoDBBackupTerug"}) {
    SCOPED_TRACE(naam);
    // Both recordings start empty for each command, since the message count below is meant per
    // command.
    nee->berichten.clear();
    nee->vensters.clear();
    admin.Central().ActionExecute(admin.Central().Actie(QString::fromLatin1(naam)));
    EXPECT_TRUE(nee->vensters.isEmpty()) << nee->vensters.join(", ").toStdString();
    // Checked with ASSERT because the next line takes the first message.
    ASSERT_EQ(nee->berichten.size(), 1);
    EXPECT_TRUE(nee->berichten.first().contains("31090")) << nee->berichten.first().toStdString();
  }
  // With the right both windows open.
  brModulesEnRechten().GetUserrights(1);
  // Employee 1 must be an administrator for the second half; this also leaves the shared rights
  // object as an administrator's for what runs afterwards.
  ASSERT_TRUE(brModulesEnRechten().ur_Administrator());
  for (const char* naam : {"Action_Beheer_InstellingenDatabaseBewerken", "Action_Bestand_AutoDBBackupTerug"}) {
    nee->vensters.clear();
    admin.Central().ActionExecute(admin.Central().Actie(QString::fromLatin1(naam)));
    // Exactly one window opened. Its name is not compared, but the failure text gives the command.
    EXPECT_EQ(nee->vensters.size(), 1) << naam;
  }
}

// Uses a second workstation on the same folder to make exclusive access impossible, checks that
// the command stops before its window, then lets the other one go and gives the command again.
TEST_F(Commandos, TheHistoryCommandWhileAnotherWorkstationWorksIsRefusedAndZeroesNothing) {
  FormRunnerWaits() = {1, 1};
  // The lambda is called on the spot, so its query is destroyed before the second workstation
  // starts. The article gets a stock of 7 because a value other than zero is needed to see whether
  // the command wrote zeroes.
  const int artikel = [&] {
    TMBQuery q;
    q.SetSQL("INSERT INTO Artikels (Omschrijving, Voorraad) VALUES ('Op voorraad', 7)");
    q.ExecSQL();
    q.SetSQL("SELECT MAX(Nummer) AS n FROM Artikels");
    q.Open();
    return q.FieldByName("n").AsInteger();
  }();
  // Works in the same administration folder. Waiting for its "ready" matters: a command given
  // earlier could find the administration still free and would then open its window.
  test::TTestWerkplek ander(admin.Folder());
  ASSERT_EQ(ander.Antwoord(), "ready");
  TNeeScope nee;
  admin.Central().ActionExecute(admin.Central().Actie("Action_Extra_InkoopVerkoopOpNul"));
  EXPECT_TRUE(nee->vensters.isEmpty()) << "the window is not shown";
  // One refusal and no follow-up question; the size is also needed before first() is used.
  ASSERT_EQ(nee->berichten.size(), 1);
  EXPECT_TRUE(nee->berichten.first().contains("30810")) << nee->berichten.first().toStdString();
  TMBQuery q;
  q.SetSQL("SELECT Voorraad FROM Artikels WHERE Nummer = :n");
  q.ParamByName("n").SetValue(TDbValue(static_cast<std::int64_t>(artikel)));
  q.Open();
  // Read from the table itself, so this shows the data untouched and not merely the window absent.
  EXPECT_EQ(q.FieldByName("Voorraad").AsInteger(), 7);
  // Once the other workstation is gone the window opens, and the access is
  // given back afterwards.
  ASSERT_TRUE(ander.Stoppen());
  admin.Central().ActionExecute(admin.Central().Actie("Action_Extra_InkoopVerkoopOpNul"));
  // The refused attempt recorded no window, so one entry in total belongs to this second attempt.
  EXPECT_EQ(nee->vensters.size(), 1);
  // The presenter cancelled the window, so this covers giving the claim back when the user changes
  // nothing. A claim left standing would shut other workstations out.
  EXPECT_FALSE(AdminClaim().IsExclusief());
}

// The return value is the number of articles changed, which is compared with the rows that were
// prepared.
TEST_F(Commandos, AVatRateGoesOntoTheArticlesOfItsGroupInOneStatement) {
  TMBQuery q;
  // Two articles in group 5, one in group 6 and one without a group, all at "Laag". Setting group
  // 5 to "Hoog" must therefore report 2 and leave c and d alone.
  q.SetSQL(
      "INSERT INTO Artikels (Omschrijving, Artikelgroep, BTWTarief) VALUES ('a', 5, 'Laag'), ('b', 5, 'Laag'), "
      "('c', 6, 'Laag'), ('d', NULL, 'Laag')");
  q.ExecSQL();
  EXPECT_EQ(ArtikelenBTWTariefZetten(1, 5, "Hoog"), 2);
  q.SetSQL(
      "SELECT Omschrijving, BTWTarief FROM Artikels WHERE Omschrijving IN ('a','b','c','d') ORDER BY Omschrijving");
  q.Open();
  QStringList tarieven;
  // Sorted by description, so the list positions stand for a, b, c and d in that order.
  for (; !q.Eof(); q.Next())
    tarieven << q.FieldByName("BTWTarief").AsString();
  EXPECT_EQ(tarieven, QStringList({"Hoog", "Hoog", "Laag", "Laag"}))
      << "other groups and articles without one untouched";
  // A rate with a quote is a value, not SQL.
  EXPECT_EQ(ArtikelenBTWTariefZetten(1, 6, "x' OR 1=1"), 1);
  // Group 6 does contain article c, which the call above has just changed. The 0 therefore comes
  // from the kind 4 and not from an empty group.
  EXPECT_EQ(ArtikelenBTWTariefZetten(4, 6, "Hoog"), 0) << "an unknown kind changes nothing";
}

// Drives the window with key events as a user would: focus and keys first, then the search, then
// saving an ordinary and a secret value, and last the two conversion functions by themselves.
TEST_F(Commandos, TheSettingsDatabaseWindowEditsARowAndKeepsSecretsProtected) {
  TInstellingenDatabaseDialoog venster;
  venster.show();
  // Focus is settled through events after show, so they are handled before the focus is checked.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), venster.GridView) << "first focus on the grid";
  // In a dialog Enter presses a default or auto-default button. Here Enter has to open and post
  // the edit form, so no button may claim it.
  for (QPushButton* k : venster.findChildren<QPushButton*>())
    EXPECT_FALSE(k->isDefault() || k->autoDefault()) << k->objectName().toStdString();
  EXPECT_EQ(venster.GridView->SearchPanel() != nullptr, true);
  EXPECT_TRUE(venster.GridView->ShowSearchPanel);
  EXPECT_FALSE(venster.GridView->ShowGroupByBox);
  // Enter opens the edit form; Esc leaves it with the row unchanged; Esc
  // again closes the window.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers at once, so the result can be checked on the next line without running the
  // event loop.
  QApplication::sendEvent(venster.GridView, &enter);
  EXPECT_TRUE(venster.EditForm->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), venster.Edit_Value);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&venster, &esc);
  // Read it from the inside: the comparison is true while the form is not hidden, and that must be
  // false. The check passes when Esc has hidden the edit form.
  EXPECT_FALSE(venster.EditForm->isHidden() == false);
  EXPECT_TRUE(venster.isVisible());
  // The same key now means something else: with the edit form gone, Esc reaches the window and
  // closes it.
  QApplication::sendEvent(&venster, &esc);
  EXPECT_FALSE(venster.isVisible());

  // The find panel filters without regard to case.
  const qint64 alle = venster.GridView->model()->rowCount();
  venster.GridView->SetSearchText(QStringLiteral("eorders_api_common"));
  // At least one row must match; zero would mean the search did compare case or the setting is
  // absent.
  EXPECT_GE(venster.GridView->model()->rowCount(), 1);
  EXPECT_LE(venster.GridView->model()->rowCount(), alle);
  // The search is emptied again before the rows added below are edited through the grid.
  venster.GridView->SetSearchText(QString());

  // Enter in the edit form posts the row.
  TDbConnection& db = admin.DataMod().EDBDatabase.Connection();
  // Written straight through the connection, so the open table does not know of these rows yet;
  // the Refresh below is needed before Locate can find them. The second row puts a secret in the
  // table in plain form on purpose.
  db.Execute("INSERT INTO settings (key, value) VALUES ('Test_Gewoon', 'oud'), ('API_Channable_APItoken', 'plat')");
  TDataSet* tabel = admin.DataMod().Settings_Table;
  venster.show();
  QApplication::processEvents();
  tabel->Refresh();
  ASSERT_TRUE(tabel->Locate("key", {"Test_Gewoon"}));
  QApplication::processEvents();
  venster.EditFormTonen();
  EXPECT_EQ(venster.Edit_Value->text(), "oud");
  // Typing replaces the selection. Without it the new text would be added to the old one and the
  // row would hold more than "nieuw".
  venster.Edit_Value->selectAll();
  test::Typen(venster.Edit_Value, "nieuw");
  QApplication::sendEvent(venster.Edit_Value, &enter);
  EXPECT_FALSE(venster.EditForm->isVisible());
  // Asked of the database and not of the window, so it proves that the row was posted and not just
  // shown.
  EXPECT_EQ(db.Execute("SELECT value FROM settings WHERE key = 'Test_Gewoon'").Scalar().ToText(), "nieuw");
  // A secret stored in plain form shows as asterisks in the form (and the
  // grid paints it so); what is typed for it is stored protected.
  ASSERT_TRUE(tabel->Locate("key", {"API_Channable_APItoken"}));
  QApplication::processEvents();
  venster.EditFormTonen();
  // The stored value "plat" has four characters and the mask six, so the asterisks do not give
  // away its length.
  EXPECT_EQ(venster.Edit_Value->text(), "******");
  // Checks that the value column has a delegate of its own; what it paints is not examined here.
  EXPECT_NE(venster.GridView->itemDelegateForColumn(venster.GridView->ColumnOfField("value")), nullptr);
  venster.Edit_Value->selectAll();
  // With the whole mask selected, the typed text takes its place, so no asterisks end up in the
  // stored value.
  test::Typen(venster.Edit_Value, "geheim");
  QApplication::sendEvent(venster.Edit_Value, &enter);
  const QString bewaard =
      db.Execute("SELECT value FROM settings WHERE key = 'API_Channable_APItoken'").Scalar().ToText();
  // The prefix marks a value in protected form; the check after it makes sure the typed text is
  // not simply placed behind that prefix.
  EXPECT_TRUE(bewaard.startsWith("brenc1:")) << bewaard.toStdString();
  EXPECT_FALSE(bewaard.contains("geheim"));

  // A secret typed in the edit form is stored in its protected form.
  const QString opgeslagen =
      TInstellingenDatabaseDialoog::WaardeOpslaan(QStringLiteral("API_Channable_APItoken"), QStringLiteral("geheim"));
  EXPECT_TRUE(opgeslagen.startsWith("brenc1:")) << opgeslagen.toStdString();
  // A value that already has the protected form is stored as it is. Otherwise saving a row again
  // would protect it a second time and it could not be read back in one step.
  EXPECT_EQ(TInstellingenDatabaseDialoog::WaardeOpslaan(QStringLiteral("API_Channable_APItoken"), opgeslagen),
            opgeslagen);
  // An ordinary setting passes through unchanged; the key decides whether a value is treated as a
  // secret.
  EXPECT_EQ(TInstellingenDatabaseDialoog::WaardeOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N")), "N");
  EXPECT_EQ(TInstellingenDatabaseDialoog::WaardeTonen(QStringLiteral("API_Channable_APItoken"), QStringLiteral("plat")),
            "******");
}

// Three calls that must each return false and give one message. The messages are checked by
// position, so the order of the calls and that of the checks belong together.
TEST_F(Commandos, AMissingToolOrSiteSaysSoAndStartsNothing) {
  TNeeScope nee;
  // The path lies in the test's own folder, where no such file is made, so the tool is certain to
  // be absent.
  ASSERT_TRUE(LokaleInstellingOpslaan("Tool_Rekenmachine", map.filePath("bestaat-niet")));
  EXPECT_FALSE(WerktuigStarten(kRekenmachine));
  ASSERT_TRUE(LokaleInstellingOpslaan(kSiteHelpSleutel, QString()));
  EXPECT_FALSE(WebPaginaOpenen(kSiteHelpSleutel, HelpPagina("F")));
  // A filled-in address is not enough: one with the file scheme is refused with the same message
  // number as an empty one.
  ASSERT_TRUE(LokaleInstellingOpslaan(kSiteHelpSleutel, "file:///etc"));
  EXPECT_FALSE(WebPaginaOpenen(kSiteHelpSleutel, QString()));
  // The three at() calls below need all three entries to exist.
  ASSERT_EQ(nee->berichten.size(), 3);
  EXPECT_TRUE(nee->berichten.at(0).contains("31542"));
  EXPECT_TRUE(nee->berichten.at(1).contains("31540"));
  EXPECT_TRUE(nee->berichten.at(2).contains("31540"));
  // The page depends on the language letter: "F" has a folder of its own, while "D" gets the Dutch
  // page.
  EXPECT_EQ(HelpPagina("F"), "/help/br7-1/fr/");
  EXPECT_EQ(HelpPagina("D"), "/help/br/nl/index.php");
}

}  // namespace
