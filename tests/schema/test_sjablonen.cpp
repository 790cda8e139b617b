// The sample templates the program ships: the committed files are what the
// generator writes, a word processor opens each of them (A4, the till receipt
// 80 mm wide, page numbers in the footer, the markers standing as text), and
// an administration gets them: a new one in its first upgrade run, an
// existing one that lacks them at every opening, in each interface language
// and on both engines. Then every template setting names a file that exists
// and "Bewerken" opens it without 5002, while a template the administration
// had stays as it was.
#include "data/administrations/U_Inlogstatus.h"
#include "data/administrations/U_Mappen.h"
#include "data/administrations/U_Modules.h"
#include "data/administrations/U_WachtwoordCoderen.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_files.h"
#include "schema/D_UpgradingDialoog.h"
#include "schema/U_ReferenceData.h"
#include "shell/instellingen_documenten_helpers.h"
#include "shell/settings/D_InstellingenDialoog.h"
#include "shell/startup/U_ApplicationEvents.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLibreOffice.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerknemers.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace brevanto;

namespace {

// The folder names differ from the interface codes N, F, HR and E that the administration tests
// put in HuidigeTaal. Sjablonen walks just these four, so a template in a fifth folder would
// escape the comparisons built on it.
const char* const kTaalMappen[] = {"nl", "fr", "hr", "en"};

// Every template below a documents folder's language folders ("nl/factuur.rtf"), sorted.
QStringList Sjablonen(const QString& documenten) {
  QStringList namen;
  for (const char* taal : kTaalMappen) {
    // Files directly in the language folder count, subfolders are not entered. A folder that does
    // not exist yields no names and no error, which is why callers check the list for being empty
    // where that matters.
    QDirIterator it(documenten + u'/' + QLatin1String(taal), {QStringLiteral("*.rtf")}, QDir::Files);
    while (it.hasNext())
      namen << QLatin1String(taal) + u'/' + QFileInfo(it.next()).fileName();
  }
  // QDirIterator promises no order. Sorting is what lets two of these lists be compared with
  // EXPECT_EQ.
  namen.sort();
  return namen;
}

QString Gedeeld() {
  return test::SourcePath(QStringLiteral("share/documents"));
}

// Runs a program to its end; its exit code (-1 when it did not end in time)
// and its output.
int Draaien(const QString& programma, const QStringList& argumenten, QString* uitvoer = nullptr, int ms = 240000) {
  QProcess p;
  // Error output is joined to the normal output, so a failing script's message reaches the caller
  // through uitvoer as well.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(programma, argumenten);
  // waitForFinished also returns false when the program could not be started, so a missing python3
  // or pdfinfo ends in -1 just as a timeout does. The second wait lets the killed process end
  // before the QProcess is destroyed; uitvoer is left untouched on this path.
  if (!p.waitForFinished(ms)) {
    p.kill();
    p.waitForFinished();
    return -1;
  }
  if (uitvoer)
    *uitvoer = QString::fromUtf8(p.readAll());
  // After a crash the exit code means nothing, so that case is folded into -1 and can never pass
  // for 0.
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// --- the generator ------------------------------------------------------------------------------

TEST(SjablonenGenerator, TheCommittedTemplatesAreByteForByteWhatTheGeneratorWrites) {
  // The generator writes into a temporary folder, so a run leaves the committed templates as they
  // are and there is something to compare them with.
  QTemporaryDir uit;
  QString log;
  ASSERT_EQ(
      Draaien(QStringLiteral("python3"),
              {test::SourcePath(QStringLiteral("tools/documents/make-templates")), QStringLiteral("--out"), uit.path()},
              &log, 60000),
      0)
      << log.toStdString();
  const QStringList gemaakt = Sjablonen(uit.path());
  // Two empty lists would be equal and the loop below would run zero times, so an empty result has
  // to fail here.
  ASSERT_FALSE(gemaakt.isEmpty());
  // Comparing the names as whole lists catches both directions. The loop after it visits generated
  // names alone and would miss a committed file that the generator does not write.
  EXPECT_EQ(Sjablonen(Gedeeld()), gemaakt) << "a template committed without the generator, or one not committed";
  for (const QString& naam : gemaakt)
    EXPECT_EQ(test::ReadFile(Gedeeld() + u'/' + naam), test::ReadFile(uit.path() + u'/' + naam))
        << naam.toStdString() << " was edited by hand or the generator changed without running it";
}

TEST(SjablonenGenerator, EveryLanguageFolderHoldsTheGroupedPicklistsAndThePostedForm) {
  // These four carry the same file name in each language, unlike the invoice (factuur, facture,
  // faktura, invoice). The comparison with the generator would still pass if both sides lost one
  // of them, so they are named here.
  for (const char* taal : kTaalMappen)
    for (const char* bestand :
         {"picklistgrouped.rtf", "picklistarticlegrouped.rtf", "picklistextratextgrouped.rtf", "postedform.rtf"})
      EXPECT_TRUE(QFileInfo(Gedeeld() + u'/' + QLatin1String(taal) + u'/' + QLatin1String(bestand)).isFile())
          << taal << "/" << bestand;
}

// --- in a word processor ------------------------------------------------------------------------

// The markers a template holds, as the text of the document shows them: in
// the RTF source each backslash of a marker is doubled.
QStringList Markers(const QByteArray& rtf) {
  // Between two doubled backslashes the pattern takes scan(Name), endscan, Dataset:[Field] or a
  // bare Name. The field part accepts anything but a bracket or a backslash, so a size such as
  // "|30x30" stays inside it. A marker interrupted by RTF control words does not match.
  static const QRegularExpression marker(
      QStringLiteral(R"(\\\\((?:scan\([A-Za-z]+\))|endscan|(?:[A-Za-z]+:\[[^\]\\]+\])|[A-Za-z]+)\\\\)"));
  QStringList gevonden;
  for (auto m = marker.globalMatch(QString::fromLatin1(rtf)); m.hasNext();)
    gevonden << u'\\' + m.next().captured(1) + u'\\';
  return gevonden;
}

class SjablonenLibreOffice : public ::testing::TestWithParam<const char*> {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so without LibreOffice each test
  // reports this one cause and no string of failed conversions.
  void SetUp() override { ASSERT_TRUE(office.Ready()) << "LibreOffice is needed to open the templates"; }
  test::TLibreOffice office;
};

TEST_P(SjablonenLibreOffice, EveryTemplateOpensWithItsCaptionsAndItsMarkersAsText) {
  const QString taal = QString::fromLatin1(GetParam());
  // The names start with their folder, so "^nl/" keeps the templates of one language.
  const QStringList sjablonen = Sjablonen(Gedeeld()).filter(QRegularExpression(QStringLiteral("^") + taal + "/"));
  ASSERT_FALSE(sjablonen.isEmpty());
  for (const QString& naam : sjablonen) {
    // The export filter is told to write UTF-8 because the text is read back with fromUtf8. In
    // another encoding the Croatian and French characters would not compare equal.
    const QString txt = office.Convert(Gedeeld() + u'/' + naam, QStringLiteral("txt:Text (encoded):UTF8"));
    ASSERT_FALSE(txt.isEmpty()) << naam.toStdString() << " did not open: " << office.Log().toStdString();
    const QString tekst = QString::fromUtf8(test::ReadFile(txt));
    ASSERT_FALSE(tekst.trimmed().isEmpty()) << naam.toStdString() << " opened empty";
    const QStringList markers = Markers(test::ReadFile(Gedeeld() + u'/' + naam));
    EXPECT_FALSE(markers.isEmpty()) << naam.toStdString();
    // A marker must appear unbroken in the text. Its presence is tested and not how often it
    // occurs, so a repeated marker is looked up again with the same outcome.
    for (const QString& m : markers)
      EXPECT_TRUE(tekst.contains(m)) << naam.toStdString() << ": " << m.toStdString();
    EXPECT_EQ(markers.count(QStringLiteral("\\endscan\\")),
              markers.filter(QRegularExpression(QStringLiteral(R"(^\\scan\()"))).size())
        << naam.toStdString() << ": every block is closed";
  }
  // The captions come through in their own characters, not as "?".
  struct rTitel {
    const char* bestand;
    const char* titel;
  };
  // Each instance takes the rows of its own folder and skips the others: "hr" checks faktura and
  // potvrda narudzbe, "nl" just factuur. The č of "Račun" and the ž of "narudžbe" lie outside
  // Latin-1, so they show up a wrong code page at once.
  for (const rTitel& t : {rTitel{"nl/factuur", "Factuur"}, rTitel{"fr/facture rappel", "Rappel de facture"},
                          rTitel{"hr/faktura", "Račun"}, rTitel{"en/invoice", "Invoice"},
                          rTitel{"hr/potvrda narudzbe", "Potvrda narudžbe"},
                          rTitel{"fr/picklistgrouped", "Liste de préparation par client"}}) {
    if (!QString::fromLatin1(t.bestand).startsWith(taal + u'/'))
      continue;
    const QString txt = office.Convert(Gedeeld() + u'/' + t.bestand + QStringLiteral(".rtf"),
                                       QStringLiteral("txt:Text (encoded):UTF8"));
    EXPECT_TRUE(QString::fromUtf8(test::ReadFile(txt)).contains(QString::fromUtf8(t.titel))) << t.bestand;
  }
}

// The folder code becomes the suffix of the test name, so a failure shows which language it
// belongs to.
INSTANTIATE_TEST_SUITE_P(Talen, SjablonenLibreOffice, ::testing::Values("nl", "fr", "hr", "en"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(SjablonenPdf, TheInvoiceIsA4WithPageNumbersAndTheReceiptIs80MillimetresWide) {
  test::TLibreOffice office;
  ASSERT_TRUE(office.Ready());
  // The lambda returns a value, so it can hold EXPECT but not ASSERT. When pdfinfo fails or prints
  // no page size it returns 0 by 0, and the size checks of the caller then fail too.
  const auto paginaGrootte = [&](const QString& pdf) {
    QString info;
    EXPECT_EQ(Draaien(QStringLiteral("pdfinfo"), {pdf}, &info), 0) << pdf.toStdString();
    const auto m = QRegularExpression(QStringLiteral(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)")).match(info);
    return m.hasMatch() ? std::make_pair(m.captured(1).toDouble(), m.captured(2).toDouble()) : std::make_pair(0.0, 0.0);
  };
  struct rPagina {
    const char* sjabloon;
    const char* voet;
  };
  // The templates are converted without being merged and must fit on one page. "1 van 1" shows
  // that both the page number and the page count were worked out as fields.
  for (const rPagina& p : {rPagina{"nl/factuur.rtf", "Pagina 1 van 1"}, rPagina{"fr/facture.rtf", "Page 1 de 1"},
                           rPagina{"hr/faktura.rtf", "Stranica 1 od 1"}, rPagina{"en/invoice.rtf", "Page 1 of 1"}}) {
    const QString pdf = office.Convert(Gedeeld() + u'/' + p.sjabloon, QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << p.sjabloon << ": " << office.Log().toStdString();
    const auto [breed, hoog] = paginaGrootte(pdf);
    // A4 is 210 by 297 mm; at 72 points to 25.4 mm that is 595.28 by 841.89 points. The margin of
    // one point absorbs rounding in the conversion.
    EXPECT_NEAR(breed, 595.3, 1.0) << p.sjabloon;
    EXPECT_NEAR(hoog, 841.9, 1.0) << p.sjabloon;
    QString tekst;
    EXPECT_EQ(Draaien(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &tekst), 0);
    EXPECT_TRUE(tekst.contains(QLatin1String(p.voet))) << p.sjabloon << ": the footer's page fields";
  }
  for (const char* bon : {"nl/kassabon.rtf", "en/receipt.rtf"}) {
    const QString pdf = office.Convert(Gedeeld() + u'/' + bon, QStringLiteral("pdf"));
    ASSERT_FALSE(pdf.isEmpty()) << bon << ": " << office.Log().toStdString();
    const auto [breed, hoog] = paginaGrootte(pdf);
    // 80 * 72 is 5760, and divided by 25.4 that gives 226.77 points. One point of margin is about
    // 0.35 mm.
    EXPECT_NEAR(breed, 80 * 72 / 25.4, 1.0) << bon;
    EXPECT_GT(hoog, breed) << bon;
  }
}

// --- copying into the administration -----------------------------------------------------------

// What the general log gains from here on.
class TLogVolger {
 public:
  // pad_ must be declared before voor_, since members are initialised in declaration order and
  // voor_ is measured through pad_. A log that does not exist yet counts as size 0, so everything
  // written later is new.
  TLogVolger() : pad_(LogFilePath(1)), voor_(std::max<qint64>(QFileInfo(pad_).size(), 0)) {}
  QString Nieuw() const {
    QFile bestand(pad_);
    // A log that cannot be opened reads as empty text, so a test that looks for a message in it
    // fails and does not pass by accident.
    if (!bestand.open(QIODevice::ReadOnly))
      return {};
    // The mark is a position in bytes and counts on the log only growing between the construction
    // and this call.
    bestand.seek(voor_);
    return QString::fromUtf8(bestand.readAll());
  }

 private:
  QString pad_;
  qint64 voor_;
};

// CopyStandardDocuments works on two folder paths, so these tests need a temporary folder but no
// database or window.
class SjablonenKopieren : public test::TTempFolderTest {};

TEST_F(SjablonenKopieren, AFileHeldUnderANameInOtherCaseIsKeptAndNoSecondCopyComesBesideIt) {
  const QString admin = Path("admin/documents");
  // Both the folder and the file differ in case from the shipped nl/factuur.rtf, so each level of
  // the path has to be matched without regard to case.
  test::WriteFile(admin + "/NL/Factuur.rtf", "{\\rtf1 eigen}");
  ASSERT_TRUE(CopyStandardDocuments(Gedeeld(), admin));
  EXPECT_EQ(test::ReadFile(admin + "/NL/Factuur.rtf"), "{\\rtf1 eigen}");
  EXPECT_FALSE(QFileInfo::exists(admin + "/NL/factuur.rtf"));
  EXPECT_FALSE(QFileInfo::exists(admin + "/nl")) << "the folder in other case is the language folder";
  // The remaining Dutch templates must land in the existing NL folder. This shows that the folder
  // was used and not skipped as a whole.
  EXPECT_EQ(test::ReadFile(admin + "/NL/offerte.rtf"), test::ReadFile(Gedeeld() + "/nl/offerte.rtf"));
}

TEST_F(SjablonenKopieren, AFolderThatCannotBeWrittenIsLoggedAndTheOtherLanguagesAreCopied) {
  const QString admin = Path("admin/documents");
  // A file where the language folder should be: nothing can go there (the
  // tests run as root, for whom permissions do not stop a write).
  test::WriteFile(admin + "/hr", "in de weg");
  // False means that at least one template could not be placed, not that nothing was done: the
  // checks below find the other languages in full order.
  EXPECT_FALSE(CopyStandardDocuments(Gedeeld(), admin));
  EXPECT_EQ(test::ReadFile(admin + "/hr"), "in de weg");
  EXPECT_TRUE(QFileInfo(admin + "/nl/factuur.rtf").isFile());
  EXPECT_TRUE(QFileInfo(admin + "/en/invoice.rtf").isFile());
}

TEST_F(SjablonenKopieren, WithoutAnAdministrationFolderNothingIsWrittenAnywhere) {
  EXPECT_FALSE(CopyStandardDocuments(Gedeeld(), QString()));
  // With an empty target, a path built as target + "/nl/factuur.rtf" would point at the root of
  // the file system. That is the place looked at here.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nl/factuur.rtf")));
}

// --- an administration, in each interface language, on both engines ----------------------------

using tTaalEngine = std::tuple<tDbEngine, const char*>;

// The template rows of the settings pages, by the name of their field.
const char* const kSjabloonRijen[] = {
    "Sales_Quotation_BasicFile",
    "Sales_Confirmation_BasicFile",
    "Sales_List_BasicFile",
    "Sales_Deliverynote_BasicFile",
    "Sales_Invoice_BasicFile",
    "Sales_Invoice_BasicFileIntraCom",
    "Sales_InvoiceCopy_BasicFile",
    "Sales_InvoiceCopy_BasicFileIntraCom",
    "Sales_InvoiceReminder_BasicFile",
    "Sales_InvoiceReminder_BasicFileIntraCom",
    "Purchases_Quotation_BasicFile",
    "Purchases_Order_BasicFile",
    "Purchases_List_BasicFile",
    "Sales_List_GroupedPicklistFile",
    "Sales_List_ArticleGroupedPicklistFile",
    "Sales_List_ExtratextGroupedPicklistFile",
    "Sales_POSInvoice_BasicFile",
};

class SjablonenAdministratie : public ::testing::TestWithParam<tTaalEngine> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("EmployeePasswordCost"), "4"));
    test::InstallShippedDocuments();
    // HuidigeTaal is shared by the whole program, so the value found is kept and put back in
    // TearDown. Otherwise the next test would start in this one's language.
    vorigeTaal_ = HuidigeTaal;
    HuidigeTaal = QString::fromLatin1(std::get<1>(GetParam()));
  }
  // The window goes first, while the language and the administration it was opened with still
  // stand. The documents folder under the program folder is removed last, so the next test begins
  // without it.
  void TearDown() override {
    test::InstellingenVensterOpruimen(dlg);
    HuidigeTaal = vorigeTaal_;
    InstellingenCacheWissen();
    QDir(test::TestProgramFolder() + "/documents").removeRecursively();
  }
  tDbEngine Engine() const { return std::get<0>(GetParam()); }
  QString Documenten() const { return admin.Folder() + QStringLiteral("/documents"); }

  // A database made by the program's own road, upgraded by its first run.
  void NieuwOpenen() {
    ASSERT_TRUE(admin.Verbinden());
    if (Engine() == dePostgreSQL)
      admin.NaarPostgres();
    // The copying must be the work of the opening below. If templates were already here, the
    // comparison afterwards would prove nothing.
    ASSERT_FALSE(QFileInfo::exists(Documenten() + "/nl/factuur.rtf"));
    // The answer is queued before BestandenOpenen because the form appears inside that call. The
    // cast holds only while the form answered here is the upgrading dialog. With Timer1 stopped,
    // the direct call to RunUpgrade decides when the upgrade runs.
    scope->AnswerForm(1, [](QDialog& d) {
      auto& dialoog = static_cast<TUpgradingDialoog&>(d);
      dialoog.Timer1->stop();
      dialoog.RunUpgrade();
    });
    // The first argument is true for a new database, the second for a reconnect. The other tests
    // pass false, false for an ordinary opening.
    ASSERT_TRUE(admin.DataMod().BestandenOpenen(true, false)) << scope->MessageNumbers().join(",").toStdString();
  }

  // An administration of the current version, connected on the engine.
  void BestaandVerbinden() {
    // The version is marked current before connecting, so the later opening has no upgrade to ask
    // about; unlike NieuwOpenen, no answer for that form is queued here. The move to PostgreSQL
    // comes after Verbinden in both helpers.
    admin.VersieActueel();
    ASSERT_TRUE(admin.Verbinden());
    if (Engine() == dePostgreSQL)
      admin.NaarPostgres();
  }

  // The settings window as an administrator opens it.
  void VensterTonen() {
    // The employee has to exist before the rights of number 1 are fetched, and the rights before
    // the window is built. The administration must already be open when this is called.
    test::WerknemerToevoegen({1, "Baas", WachtwoordCoderen("baas"), true, true, "8712345678906", false});
    brModulesEnRechten().GetUserrights(1);
    HoofdschermGeactiveerd = true;
    dlg = std::make_unique<TInstellingenDialoog>();
    dlg->show();
    QApplication::processEvents();
  }

  // Every template getter, the three picklist files and "Bewerken" on each
  // template row: the file named exists in the language folder, and opening
  // it shows a window and no 5002.
  void ElkSjabloonBestaatEnOpent() {
    const QString taalMap = Documenten() + u'/' + SjabloonTaalMap();
    for (const QString& sjabloon :
         {GetSales_Quotation_BasicFile(), GetSales_Confirmation_BasicFile(), GetSales_List_BasicFile(),
          GetSales_Deliverynote_BasicFile(), GetSales_Invoice_BasicFile(), GetSales_Invoice_BasicFileIntraCom(),
          GetSales_InvoiceCopy_BasicFile(), GetSales_InvoiceCopy_BasicFileIntraCom(),
          GetSales_InvoiceReminder_BasicFile(), GetSales_InvoiceReminder_BasicFileIntraCom(),
          GetPurchases_Quotation_BasicFile(), GetPurchases_Order_BasicFile(), GetPurchases_List_BasicFile(),
          GetSales_POSInvoice_BasicFile()}) {
      // The getters return a path that may still hold the macro for the company folder, so it is
      // expanded before the file system is asked.
      const QString bestand = ExpandCompanyFolderMacro(sjabloon);
      EXPECT_TRUE(QFileInfo(bestand).isFile()) << sjabloon.toStdString();
      // A file that exists in another language's folder would pass the check above. Comparing the
      // folder as well catches a setting that fell back to the wrong language.
      EXPECT_EQ(QFileInfo(bestand).absolutePath(), taalMap) << sjabloon.toStdString();
    }
    VensterTonen();
    for (const char* rij : kSjabloonRijen) {
      const QString naam = QString::fromLatin1(rij);
      // The widgets are found by name: the row Sales_Invoice_BasicFile has
      // Edit_Sales_Invoice_BasicFile and Button_Sales_Invoice_BasicFile_Bewerken. Renaming either
      // of them in the window breaks this lookup.
      auto* veld = dlg->findChild<QLineEdit*>(QStringLiteral("Edit_") + naam);
      auto* knop = dlg->findChild<QPushButton*>(QStringLiteral("Button_") + naam + QStringLiteral("_Bewerken"));
      ASSERT_NE(veld, nullptr) << rij;
      ASSERT_NE(knop, nullptr) << rij;
      // The path comes from the text in the window and not from a getter. The three grouped
      // picklist files are not among the getters above and are checked only here.
      const QString bestand = ResolvePathIgnoringCase(ExpandCompanyFolderMacro(veld->text()));
      EXPECT_TRUE(!bestand.isEmpty() && QFileInfo(bestand).isFile()) << rij << ": " << veld->text().toStdString();
      // Forms() keeps growing over the rows, so the count is taken before the click and must be
      // exactly one higher after it. The rejecting answer is queued first, as the window appears
      // during the click.
      const int vensters = static_cast<int>(scope->Forms().size());
      scope->AnswerForm(QDialog::Rejected);
      knop->click();
      QApplication::processEvents();
      EXPECT_FALSE(scope->Shown(5002)) << rij << ": " << veld->text().toStdString();
      EXPECT_EQ(scope->Forms().size(), vensters + 1) << rij << ": the template opened";
      if (scope->Shown(5002))
        break;  // every further row would say the same
    }
  }

  // Members are destroyed in reverse order: the window goes before the administration, and the
  // scope that answers dialogs outlives both.
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;
  std::unique_ptr<TInstellingenDialoog> dlg;
  QString vorigeTaal_;
};

TEST_P(SjablonenAdministratie, ANewAdministrationGetsEverySampleAndEachTemplateSettingOpensIt) {
  // An ASSERT inside a helper returns from the helper alone. This wrapper is what stops the test
  // itself when the opening failed.
  ASSERT_NO_FATAL_FAILURE(NieuwOpenen());
  EXPECT_EQ(Sjablonen(Documenten()), Sjablonen(Gedeeld()));
  for (const QString& naam : Sjablonen(Gedeeld()))
    EXPECT_EQ(test::ReadFile(Documenten() + u'/' + naam), test::ReadFile(Gedeeld() + u'/' + naam))
        << naam.toStdString();
  ElkSjabloonBestaatEnOpent();
}

TEST_P(SjablonenAdministratie, AnExistingOneGetsWhatItLacksAtItsOpeningAndKeepsItsOwnTemplates) {
  ASSERT_NO_FATAL_FAILURE(BestaandVerbinden());
  // Of a program version that shipped no samples: one template of its own,
  // written long ago, and nothing else.
  const QString taal = SjabloonTaalMap();
  // The name is taken from the invoice setting of the current language, so the administration's
  // own file stands exactly where a shipped sample would be put.
  const QString eigen =
      Documenten() + u'/' + taal + u'/' + QFileInfo(ExpandCompanyFolderMacro(GetSales_Invoice_BasicFile())).fileName();
  const QByteArray eigenInhoud = "{\\rtf1\\ansi Onze eigen factuur \\\\Fact:[InvNumber]\\\\\\par}";
  test::WriteFile(eigen, eigenInhoud);
  const QDateTime toen = QDateTime::currentDateTime().addYears(-3);
  {
    // ReadWrite opens without emptying the file, and the time can be set only while it is open.
    // The block closes it again before its time is read.
    QFile f(eigen);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(toen, QFileDevice::FileModificationTime));
  }
  // The time is read back from the disk and not taken from toen, because a file system may store
  // it less precisely.
  const qint64 toenMs = QFileInfo(eigen).lastModified().toMSecsSinceEpoch();
  ASSERT_FALSE(QFileInfo::exists(Documenten() + "/nl/offerte.rtf"));

  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false)) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_EQ(test::ReadFile(eigen), eigenInhoud) << "the administration's own template is not overwritten";
  EXPECT_EQ(QFileInfo(eigen).lastModified().toMSecsSinceEpoch(), toenMs) << "nor touched";
  EXPECT_EQ(Sjablonen(Documenten()), Sjablonen(Gedeeld())) << "every missing sample came";

  // A reconnect copies nothing; the next opening brings back what was deleted.
  const QString offerte = ExpandCompanyFolderMacro(GetSales_Quotation_BasicFile());
  ASSERT_TRUE(QFile::remove(offerte));
  // The second argument marks this call as a reconnect. The file removed just before must still be
  // missing afterwards.
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, true));
  EXPECT_FALSE(QFileInfo::exists(offerte)) << "a reconnect is no opening";
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  EXPECT_TRUE(QFileInfo(offerte).isFile());
  EXPECT_EQ(test::ReadFile(eigen), eigenInhoud);

  ElkSjabloonBestaatEnOpent();
}

TEST_P(SjablonenAdministratie, ADocumentsFolderThatCannotBeWrittenDoesNotStopTheOpening) {
  ASSERT_NO_FATAL_FAILURE(BestaandVerbinden());
  // A file where the documents folder should be.
  // The general log, as a user switches it on to see what went wrong.
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false));
  SetManaging_Logfile_General(true);
  // The opening above has already made this folder and filled it, so it has to go before a file
  // can take its name.
  ASSERT_TRUE(QDir(Documenten()).removeRecursively());
  test::WriteFile(Documenten(), "geen map");
  // The follower starts after the folder has been blocked, so Nieuw() returns what the next
  // opening logs and nothing from the first.
  const TLogVolger log;
  ASSERT_TRUE(admin.DataMod().BestandenOpenen(false, false)) << scope->MessageNumbers().join(",").toStdString();
  EXPECT_TRUE(admin.DataMod().Klanten_Table->Active()) << "the tables opened after it";
  EXPECT_EQ(test::ReadFile(Documenten()), "geen map");
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "logged, not asked: " << scope->MessageNumbers().join(",").toStdString();
  const QString nieuw = log.Nieuw();
  EXPECT_TRUE(nieuw.contains(QLatin1String("Msg = 31990"))) << nieuw.toStdString();
  // The folder nl is expected whatever the interface language is, since the templates of all four
  // languages are copied each time.
  EXPECT_TRUE(nieuw.contains(Documenten() + "/nl")) << "the log names the folder: " << nieuw.toStdString();
}

// gtest allows only letters, digits and underscores in these names, so an instance reads
// "PostgreSQL_HR" or "SQLite_N".
std::string TaalEngineNaam(const ::testing::TestParamInfo<tTaalEngine>& info) {
  return std::string(std::get<0>(info.param) == dePostgreSQL ? "PostgreSQL" : "SQLite") + "_" + std::get<1>(info.param);
}

// Two engines times four languages give eight instances of each test in the fixture.
INSTANTIATE_TEST_SUITE_P(TalenEnEngines, SjablonenAdministratie,
                         ::testing::Combine(::testing::Values(deSQLite, dePostgreSQL),
                                            ::testing::Values("N", "F", "HR", "E")),
                         TaalEngineNaam);

}  // namespace
