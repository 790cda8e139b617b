// The letter-template windows: the management window over the customers' and
// suppliers' template folders, a new template with its starter lines, the
// floating field list with its groups, details and copied codes, and a
// letter merged from a template made through them, read back by a word
// processor of its own.
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_Rtf.h"
#include "relations/D_SjabloonBeheer.h"
#include "relations/D_SjabloonGebruiken.h"
#include "relations/D_SjabloonNieuw.h"
#include "relations/D_TemplateVelden.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_Sjablonen.h"
#include "support/U_TestBomen.h"
#include "support/U_TestDesktop.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestLibreOffice.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestRichText.h"
#include "support/core/U_DataModRtfBureaublad.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// The buttons of the message window, by id.
constexpr int kJa = 100;
// Button ids are what scope->AnswerButton takes. An answer is queued before the click that raises
// the question.
constexpr int kNee = 101;
// The same id as kJa: the name tells whether a test answers a question or only closes a message.
constexpr int kSluiten = 100;

QStringList Items(const QListWidget* lijst) {
  return test::LijstTeksten(lijst);
}

// The ASSERT leaves only this helper. The calling test runs on with the failure recorded, so later
// failures in the same test may just follow from a text that was not in the list.
void Kies(QListWidget* lijst, const QString& tekst) {
  ASSERT_TRUE(test::LijstKiezen(lijst, tekst))
      << tekst.toStdString() << " in " << Items(lijst).join(u'|').toStdString();
}

// An unreadable file fails the test through EXPECT, since a function with a result cannot use
// ASSERT. The paragraphs returned are then not to be relied on.
QStringList Alineas(const QString& pad) {
  TRichDocument doc;
  EXPECT_TRUE(ReadRtf(test::ReadFile(pad), doc)) << pad.toStdString();
  return test::BlockTexts(doc.Doc());
}

// The field lists the window owns, newest last.
QList<TTemplateVeldenVenster*> Veldlijsten(QWidget& eigenaar) {
  // Direct children only: a field list counts when the given window itself is its parent, which is
  // also what ties its lifetime to that window.
  return eigenaar.findChildren<TTemplateVeldenVenster*>(Qt::FindDirectChildrenOnly);
}

// Gives each test one customer (301) with an address and a contact person, one supplier (77), two
// customer templates and one supplier template. The values inserted here are the ones the letter
// tests look for in the merged text, so change them together.
class SjabloonVensters : public test::TDataModRtfBureaubladTest {
 protected:
  void SetUp() override {
    test::TDataModRtfBureaubladTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only. Without this check the
    // inserts below would run on a database that was not set up.
    if (HasFatalFailure())
      return;
    Db().Execute(
        QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Contactpersoon) VALUES (301, "
                       "'Bakkerij Noord', 'Jan Smit')"));
    // Street and house number are separate columns here, and the letter shows them as "Dorpsstraat
    // 12". The supplier's row below has both in the single column StraatNummer.
    Db().Execute(
        QStringLiteral("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat, "
                       "Huisnummer, Postcode, Plaats, Land) VALUES ('K', 301, 'F', 1, 'Dorpsstraat', '12', "
                       "'1234 AB', 'Zwolle', 'Nederland')"));
    // No Nummer is given, so a test that needs the contact person's number has to query it.
    Db().Execute(
        QStringLiteral("INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Voorletters, "
                       "Achternaam) VALUES ('K', 301, 1, 'J.', 'Smit')"));
    Db().Execute(
        QStringLiteral("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam, Contactpersoon, StraatNummer, "
                       "Postcode, Plaats, Land) VALUES (77, 'Molen De Hoop', 'Kees Mulder', 'Molenweg 3', "
                       "'8011 ZZ', 'Deventer', 'Nederland')"));
    // The rows went in by SQL, outside these datasets, so they are closed and opened again to read
    // them. The casts give the list one element type, which the loop needs.
    for (TDataSet* t : {static_cast<TDataSet*>(Dm().Klanten_Table), static_cast<TDataSet*>(Dm().Leveranciers_Table),
                        static_cast<TDataSet*>(Dm().Contactpersonen_Table)}) {
      t->Close();
      t->Open();
    }
    // Merging takes the current record, so customer 301 and supplier 77 are made current for the
    // tests that write letters.
    ASSERT_TRUE(Dm().Klanten_Table->Locate(QStringLiteral("Nummer"), {301}));
    ASSERT_TRUE(Dm().Leveranciers_Table->Locate(QStringLiteral("Nummer"), {77}));
    test::WriteFile(SjabloonMap(msKlanten) + QStringLiteral("Offerte.rtf"),
                    QByteArrayLiteral(R"({\rtf1\ansi Offerte \\Cust:[CustCompanyName]\\\par })"));
    test::WriteFile(SjabloonMap(msKlanten) + QStringLiteral("Aanmaning.rtf"),
                    QByteArrayLiteral(R"({\rtf1\ansi Aanmaning \\Cust:[CustCompanyName]\\\par })"));
    test::WriteFile(SjabloonMap(msLeveranciers) + QStringLiteral("Bestelling.rtf"),
                    QByteArrayLiteral(R"({\rtf1\ansi Aan \\Supplier:[SupCompanyName]\\\par })"));
  }
  // Field lists opened without an owner have no parent to delete them, and one that was closed may
  // still await its deletion. They go before the base class takes down what it set up.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TTemplateVeldenVenster*>(w))
        delete w;
    test::TDataModRtfBureaubladTest::TearDown();
  }
  // Polls for up to ten seconds, because the opened file need not be listed yet when the click
  // returns.
  bool Geopend(const QString& pad) {
    return test::WaitUntil([&] { return desktop->Opened().contains(pad); }, 10000);
  }
  // Built with the fixture, so before SetUp runs. It is the shared module DataMod_Print points to,
  // against which the field list's own module is compared.
  TDataMod_Print print;
};

// Follows the chosen kind through the window: the node decides the folder listed, and the chosen
// file decides whether editing and deleting are possible. The field list button needs only a kind,
// so it is enabled from the start.
TEST_P(SjabloonVensters, TheManagementWindowListsEachKindsFolder) {
  TSjabloonBeheerVenster v;
  v.show();
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Sjabloonbeheer"));
  ASSERT_EQ(v.Tree_Soort->topLevelItemCount(), 2);
  EXPECT_EQ(v.Tree_Soort->topLevelItem(0)->text(0), QStringLiteral("Klanten"));
  EXPECT_EQ(v.Tree_Soort->topLevelItem(1)->text(0), QStringLiteral("Leveranciers"));
  EXPECT_EQ(v.Tree_Soort->currentItem(), v.Tree_Soort->topLevelItem(0)) << "the first node is chosen on show";
  EXPECT_EQ(Items(v.ShellListView), QStringList({"Aanmaning.rtf", "Offerte.rtf"}));
  EXPECT_FALSE(v.Button_Bewerken->isEnabled());
  EXPECT_FALSE(v.Button_Verwijderen->isEnabled());
  EXPECT_TRUE(v.Button_Velden->isEnabled());
  Kies(v.ShellListView, QStringLiteral("Offerte.rtf"));
  EXPECT_TRUE(v.Button_Bewerken->isEnabled());
  EXPECT_TRUE(v.Button_Verwijderen->isEnabled());
  // The full path, not just the listed name, as editing and deleting work on the file itself.
  EXPECT_EQ(v.GekozenBestand(), SjabloonMap(msKlanten) + QStringLiteral("Offerte.rtf"));

  v.Tree_Soort->setCurrentItem(v.Tree_Soort->topLevelItem(1));
  EXPECT_EQ(Items(v.ShellListView), QStringList({"Bestelling.rtf"}));
  EXPECT_FALSE(v.Button_Bewerken->isEnabled()) << "a new folder starts without a choice";
  EXPECT_EQ(v.Soort(), msLeveranciers);
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// Runs the same delete twice, first refused and then confirmed, and checks after the second that
// the other customer template and the supplier's folder were left alone.
TEST_P(SjabloonVensters, DeletingAsksOnceAndRemovesOnlyThatFile) {
  TSjabloonBeheerVenster v;
  v.show();
  const QString offerte = SjabloonMap(msKlanten) + QStringLiteral("Offerte.rtf");
  const QString aanmaning = SjabloonMap(msKlanten) + QStringLiteral("Aanmaning.rtf");
  Kies(v.ShellListView, QStringLiteral("Offerte.rtf"));
  scope->AnswerButton(kNee);
  v.Button_Verwijderen->click();
  ASSERT_EQ(scope->MessageNumbers(), QStringList{"5001"});
  EXPECT_TRUE(scope->Dialogs().first().instruction.contains(QStringLiteral("Offerte.rtf")))
      << scope->Dialogs().first().instruction.toStdString();
  EXPECT_TRUE(QFileInfo::exists(offerte)) << "answered no";

  // Chosen again, so that the second delete does not depend on the choice surviving the refused
  // question.
  Kies(v.ShellListView, QStringLiteral("Offerte.rtf"));
  scope->AnswerButton(kJa);
  v.Button_Verwijderen->click();
  // The numbers add up over the whole test, so two entries mean one question for each of the two
  // clicks.
  EXPECT_EQ(scope->MessageNumbers(), (QStringList{"5001", "5001"})) << "one question per delete";
  EXPECT_FALSE(QFileInfo::exists(offerte));
  EXPECT_TRUE(QFileInfo::exists(aanmaning));
  EXPECT_TRUE(QFileInfo::exists(SjabloonMap(msLeveranciers) + QStringLiteral("Bestelling.rtf")));
  EXPECT_EQ(Items(v.ShellListView), QStringList{"Aanmaning.rtf"});
  // An answer left in the queue would mean that an expected question was never asked.
  EXPECT_EQ(scope->PendingAnswers(), 0);
}

// Covers both ways to a field list: along with a template being edited, and by its own command. In
// both cases the chosen node decides which kind of fields is shown.
TEST_P(SjabloonVensters, EditingShowsTheKindsFieldListThenOpensTheTemplate) {
  TSjabloonBeheerVenster v;
  v.show();
  v.Tree_Soort->setCurrentItem(v.Tree_Soort->topLevelItem(1));
  Kies(v.ShellListView, QStringLiteral("Bestelling.rtf"));
  v.Button_Bewerken->click();
  const QString pad = SjabloonMap(msLeveranciers) + QStringLiteral("Bestelling.rtf");
  EXPECT_TRUE(Geopend(pad)) << desktop->Opened().join(u',').toStdString();
  const auto lijsten = Veldlijsten(v);
  ASSERT_EQ(lijsten.size(), 1);
  TTemplateVeldenVenster* velden = lijsten.first();
  EXPECT_TRUE(velden->isVisible());
  // Not modal but on top: the user has to be able to type in the template while the list stays in
  // sight.
  EXPECT_FALSE(velden->isModal());
  EXPECT_TRUE(velden->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(velden->DataSourceNr, dsLeveranciers);
  EXPECT_EQ(velden->pcSoortTemplate->currentWidget(), velden->Tree_Leveranciers);
  ASSERT_NE(velden->Tree_Leveranciers->currentItem(), nullptr);
  EXPECT_EQ(velden->Tree_Leveranciers->currentItem()->text(0), QStringLiteral("Common"));
  EXPECT_EQ(velden->Tree_Leveranciers->topLevelItem(1)->text(0), QStringLiteral("Supplier"));
  EXPECT_EQ(velden->DeNodeText, QStringLiteral("Common"));
  // The common group holds merge variables rather than the fields of a table, so there is no table
  // name to put in a code.
  EXPECT_TRUE(velden->TableNaam.isEmpty());
  // Beside the template: 20 pixels from the screen's right edge, 10 from
  // its top.
  const QRect scherm = velden->screen()->availableGeometry();
  // QRect::right() is left + width - 1 on both sides, so the distance is exact: on a screen 1024
  // wide that starts at 0, right() is 1023 and the frame has to end at 1003.
  EXPECT_EQ(velden->frameGeometry().right(), scherm.right() - 20);
  EXPECT_EQ(velden->frameGeometry().top(), scherm.top() + 10);

  // "Vel&den" alone opens one more, of the node chosen, and the window
  // frees itself when closed.
  v.Tree_Soort->setCurrentItem(v.Tree_Soort->topLevelItem(0));
  // A QPointer turns null when its object is deleted. A plain pointer would dangle after the close
  // below and could not show that the window is gone.
  QPointer<TTemplateVeldenVenster> klanten = v.Action_VeldenExecute();
  ASSERT_TRUE(klanten);
  EXPECT_EQ(klanten->DataSourceNr, dsKlanten);
  EXPECT_EQ(klanten->pcSoortTemplate->currentWidget(), klanten->Tree_Klanten);
  klanten->Button_Sluiten->click();
  // Waits with the event loop running, because a window that frees itself on closing is not
  // deleted within the click.
  EXPECT_TRUE(test::WaitUntil([&] { return klanten.isNull(); }, 5000));
  EXPECT_TRUE(scope->Dialogs().isEmpty());
}

// Goes through three groups of the customer page: common variables, the customer's fields and the
// contacts' fields. For each it checks what the details show and which code reaches the clipboard.
TEST_P(SjabloonVensters, TheFieldListShowsGroupsDetailsAndCopiesCodes) {
  // No owner is given, so no parent will delete this window; TearDown removes it if it is still
  // there.
  TTemplateVeldenVenster* v = TemplateVeldenTonen(dsKlanten, nullptr);
  ASSERT_EQ(v->Tree_Klanten->topLevelItemCount(), 3);
  EXPECT_EQ(v->Tree_Klanten->topLevelItem(0)->text(0), QStringLiteral("Common"));
  EXPECT_EQ(v->Tree_Klanten->topLevelItem(1)->text(0), QStringLiteral("Customer"));
  EXPECT_EQ(v->Tree_Klanten->topLevelItem(2)->text(0), QStringLiteral("Customer contacts"));
  // Every page's tree gets its "Common" node once.
  for (QTreeWidget* t : {v->Tree_Contactpersonen, v->Tree_Leveranciers, v->Tree_Werknemers})
    EXPECT_EQ(t->topLevelItem(0)->text(0), QStringLiteral("Common")) << t->objectName().toStdString();
  EXPECT_EQ(v->Tree_Contactpersonen->topLevelItem(1)->text(0), QStringLiteral("Contact"));
  EXPECT_EQ(v->Tree_Werknemers->topLevelItem(1)->text(0), QStringLiteral("Employee"));

  // The common group: the merge variables' descriptions, sorted; no details.
  QStringList gemeen = v->dmGenereerDocumenten2->EKRtfVarsOmschrijving;
  // The module's descriptions are sorted here before comparing, so the check covers the order in
  // the list box as well as its contents.
  gemeen.sort();
  EXPECT_EQ(Items(v->ListBoxVelden), gemeen);
  EXPECT_FALSE(v->Button_Kopieren->isEnabled()) << "nothing chosen";
  Kies(v->ListBoxVelden, QStringLiteral("Datum"));
  EXPECT_TRUE(v->Label_Naam->text().isEmpty());
  EXPECT_TRUE(v->Label_Type->text().isEmpty());
  EXPECT_TRUE(v->Button_Kopieren->isEnabled());
  v->Button_Kopieren->click();
  // A variable's code is its name between backslashes, without table or brackets, and the name
  // differs from the description the user picks: "Datum" copies \CorrespondenceDate\.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\\CorrespondenceDate\\"));

  // The customer group: descriptions of the visible fields only.
  v->Tree_Klanten->setCurrentItem(v->Tree_Klanten->topLevelItem(1));
  EXPECT_EQ(v->DeNodeText, QStringLiteral("Customer"));
  // The node's text is for the user, the table name is for the code: "Customer" is shown, but the
  // copied code starts with \Cust:.
  EXPECT_EQ(v->TableNaam, QStringLiteral("Cust"));
  const QStringList klant = Items(v->ListBoxVelden);
  EXPECT_TRUE(klant.contains(QStringLiteral("Bedrijfsnaam")));
  EXPECT_TRUE(klant.contains(QStringLiteral("Afleveradres - Plaats")));
  EXPECT_FALSE(klant.contains(QStringLiteral("Naam"))) << "the customer's name field is hidden";
  // A sorted copy equal to the list proves the order without naming all the fields.
  QStringList gesorteerd = klant;
  gesorteerd.sort();
  EXPECT_EQ(klant, gesorteerd);
  Kies(v->ListBoxVelden, QStringLiteral("Bedrijfsnaam"));
  EXPECT_EQ(v->Label_Naam->text(), QStringLiteral("Bedrijfsnaam"));
  EXPECT_EQ(v->Label_Type->text(), QStringLiteral("Tekst"));
  // The declared size of the text field. The contact fields further down have none and show "-".
  EXPECT_EQ(v->Label_Lengte->text(), QStringLiteral("40"));
  EXPECT_EQ(v->Label_Veld->text(), QStringLiteral("CustCompanyName"));
  // Through the action this time, where the common group used the button: both have to copy.
  v->Action_Kopieren->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\\Cust:[CustCompanyName]\\"));

  // Fields without a declared size show "-"; other types their names.
  v->Tree_Klanten->setCurrentItem(v->Tree_Klanten->topLevelItem(2));
  EXPECT_EQ(v->TableNaam, QStringLiteral("Custcontacts"));
  Kies(v->ListBoxVelden, QStringLiteral("Verjaardag"));
  EXPECT_EQ(v->Label_Type->text(), QStringLiteral("Datum"));
  EXPECT_EQ(v->Label_Lengte->text(), QStringLiteral("-"));
  EXPECT_EQ(v->Label_Veld->text(), QStringLiteral("ContactBirthday"));
  Kies(v->ListBoxVelden, QStringLiteral("Volgorde"));
  EXPECT_EQ(v->Label_Type->text(), QStringLiteral("Getal (zonder decimalen)"));
  EXPECT_EQ(v->Label_Lengte->text(), QStringLiteral("-"));
  v->Button_Kopieren->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\\Custcontacts:[ContactOrder]\\"));

  // Its own print module: the shared one's datasets are left alone.
  EXPECT_NE(v->dmGenereerDocumenten2.get(), DataMod_Print);
  EXPECT_EQ(DataMod_Print, &print);
  v->close();
}

TEST_P(SjabloonVensters, AFieldListWithoutAKindShowsNothingToCopy) {
  TTemplateVeldenVenster* v = TemplateVeldenTonen(dsNone, nullptr);
  EXPECT_EQ(v->HuidigeBoom(), nullptr);
  EXPECT_FALSE(v->pcSoortTemplate->isVisible());
  EXPECT_EQ(v->ListBoxVelden->count(), 0);
  // A known text is put on the clipboard first, as an unwanted copy could otherwise go unnoticed.
  // The click has to leave it there.
  QGuiApplication::clipboard()->setText(QStringLiteral("ongemoeid"));
  v->Button_Kopieren->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ongemoeid"));
  v->close();
}

// One dialog is taken through each outcome in turn: empty name, refused names, a failing write, a
// refused replacement and finally an accepted one. The dialog stays open until the last, so each
// step starts from what the one before left.
TEST_P(SjabloonVensters, ANewTemplateNeedsAPlainNameAndAsksBeforeReplacing) {
  // Declared before the dialog it owns. Locals are destroyed in reverse order, so the dialog is
  // gone before its parent and is not deleted twice.
  QWidget eigenaar;
  TSjabloonNieuwVenster v(&eigenaar);
  v.TypeSjabloon = msLeveranciers;
  EXPECT_EQ(v.windowTitle(), QStringLiteral("Nieuw sjabloon"));
  EXPECT_TRUE(v.Button_Accepteren->isDefault());
  v.show();

  // An empty name: nothing at all.
  v.Edit_Naam->setText(QStringLiteral("   "));
  v.Button_Accepteren->click();
  EXPECT_TRUE(v.isVisible());
  EXPECT_TRUE(scope->Dialogs().isEmpty());

  // Names that would leave the folder or hide the file are refused.
  for (const char* naam : {"../x", "a/b", ".rtf"}) {
    scope->AnswerButton(kSluiten);
    v.Edit_Naam->setText(QString::fromUtf8(naam));
    v.Button_Accepteren->click();
    EXPECT_TRUE(v.isVisible()) << naam;
  }
  EXPECT_EQ(scope->MessageNumbers(), (QStringList{"32170", "32170", "32170"}));
  // Looked for outside the suppliers' folder, because "../x" points out of it.
  EXPECT_FALSE(QFileInfo::exists(GeefMapMailtemplates() + QStringLiteral("/x.rtf")));

  // A name too long for the file system: the file operation's own error,
  // the dialog stays.
  scope->AnswerButton(kSluiten);
  // With ".rtf" the name has 304 characters, more than the 255 bytes common file systems allow. It
  // does pass the rules for a plain name, so the error comes from writing (32171) and not from the
  // name check (32170).
  v.Edit_Naam->setText(QString(300, u'b'));
  v.Button_Accepteren->click();
  EXPECT_EQ(scope->MessageNumbers().last(), QStringLiteral("32171"));
  EXPECT_FALSE(scope->Dialogs().last().instruction.isEmpty());
  EXPECT_TRUE(v.isVisible());

  // An existing template answered "Nee" stays as it was.
  const QString bestaand = SjabloonMap(msLeveranciers) + QStringLiteral("Bestelling.rtf");
  // The bytes from before the question, to prove that "Nee" leaves the file untouched and not
  // merely present.
  const QByteArray oud = test::ReadFile(bestaand);
  scope->AnswerButton(kNee);
  v.Edit_Naam->setText(QStringLiteral("Bestelling"));
  v.Button_Accepteren->click();
  EXPECT_EQ(scope->MessageNumbers().last(), QStringLiteral("5008"));
  EXPECT_TRUE(scope->Dialogs().last().instruction.contains(QStringLiteral("Bestelling")));
  EXPECT_TRUE(v.isVisible());
  EXPECT_EQ(test::ReadFile(bestaand), oud);
  EXPECT_EQ(v.Edit_Naam->text(), QStringLiteral("Bestelling")) << "kept for correction";
  // The field list belongs to a template that was really made, so none may have appeared after the
  // refusals above.
  EXPECT_TRUE(Veldlijsten(eigenaar).isEmpty());

  // "Ja": the supplier's eight starter lines replace it, the field list
  // floats above the owner and the template opens.
  scope->AnswerButton(kJa);
  // The name is still in the edit box, so the same click asks the same question again, now with
  // "Ja" waiting.
  v.Button_Accepteren->click();
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.result(), QDialog::Accepted);
  const QStringList regels = Alineas(bestaand);
  // Fatal, because first() and last() below need a list that is not empty.
  ASSERT_EQ(regels.size(), 8);
  EXPECT_EQ(regels.first(), QStringLiteral("\\scan(Supplier)\\"));
  EXPECT_EQ(regels.last(), QStringLiteral("\\endscan\\"));
  EXPECT_EQ(regels, SjabloonStartregels(msLeveranciers));
  const auto lijsten = Veldlijsten(eigenaar);
  ASSERT_EQ(lijsten.size(), 1);
  EXPECT_EQ(lijsten.first()->DataSourceNr, dsLeveranciers);
  EXPECT_TRUE(Geopend(bestaand));
  EXPECT_EQ(scope->PendingAnswers(), 0);
}

// A customer letter template made through the windows, a field copied from
// the field list into it, and a letter merged from it through the letter
// window; the letter read back by LibreOffice holds the customer's values.
TEST_P(SjabloonVensters, ALetterFromATemplateMadeThroughTheWindows) {
  test::TLibreOffice lo;
  ASSERT_TRUE(lo.Ready());
  TSjabloonBeheerVenster beheer;
  beheer.show();
  // Queued before the click, because the new-template dialog runs inside it and the click returns
  // only when that dialog is closed. The cast to a reference throws if another dialog comes up.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& d) {
    auto& nieuw = dynamic_cast<TSjabloonNieuwVenster&>(d);
    EXPECT_EQ(nieuw.TypeSjabloon, msKlanten);
    nieuw.Edit_Naam->setText(QStringLiteral("Welkom"));
    nieuw.Button_Accepteren->click();
  });
  beheer.Button_Nieuw->click();
  EXPECT_EQ(scope->Forms(), QStringList{"SjabloonNieuwDialoog"});
  const QString sjabloon = SjabloonMap(msKlanten) + QStringLiteral("Welkom.rtf");
  // Fatal: the rest of the test reads, changes and merges this file.
  ASSERT_TRUE(QFileInfo::exists(sjabloon));
  EXPECT_TRUE(Items(beheer.ShellListView).contains(QStringLiteral("Welkom.rtf"))) << "listed again";
  EXPECT_TRUE(Geopend(sjabloon));

  // The user copies a field from the list that came up and pastes it into
  // the template, inside its block.
  const auto lijsten = Veldlijsten(beheer);
  ASSERT_EQ(lijsten.size(), 1);
  TTemplateVeldenVenster* velden = lijsten.first();
  EXPECT_EQ(velden->DataSourceNr, dsKlanten);
  // The second node is the customer's own group; the list opens on the common one, which has no
  // table fields.
  velden->Tree_Klanten->setCurrentItem(velden->Tree_Klanten->topLevelItem(1));
  Kies(velden->ListBoxVelden, QStringLiteral("Plaats"));
  velden->Button_Kopieren->click();
  const QString code = QGuiApplication::clipboard()->text();
  EXPECT_EQ(code, QStringLiteral("\\Cust:[CustTown]\\"));
  {
    TRichDocument doc;
    ASSERT_TRUE(ReadRtf(test::ReadFile(sjabloon), doc));
    QTextCursor c(doc.Doc().lastBlock());
    c.movePosition(QTextCursor::StartOfBlock);
    c.insertText(QStringLiteral("Wij zien u graag in ") + code);
    c.insertBlock();
    test::WriteFile(sjabloon, WriteRtf(doc));
  }

  // The letter for the current customer through the letter window.
  TSjabloonGebruikenVenster brief;
  // Set before MapLezen, so that the folder read is the customers'.
  brief.TypeSjabloon = msKlanten;
  brief.MapLezen();
  Kies(brief.FileList, QStringLiteral("Welkom.rtf"));
  brief.CheckBox_Archiveren->setChecked(false);
  brief.Button_Accepteren->click();
  // With archiving off, the merged letter is expected in the administration's temporary folder,
  // under the name of the template. The template itself stays in its own folder.
  const QString uit = QDir(GeefAdminTempMap()).filePath(QStringLiteral("Welkom.rtf"));
  ASSERT_TRUE(QFileInfo::exists(uit));
  EXPECT_TRUE(Geopend(uit));
  const QString tekst = lo.ToText(QStringLiteral("welkom.rtf"), test::ReadFile(uit));
  ASSERT_FALSE(tekst.isEmpty()) << lo.Log().toStdString();
  // The last text joins the sentence typed into the template with the value of the copied code:
  // "Plaats" gave \Cust:[CustTown]\, which becomes "Zwolle".
  for (const char* waarde :
       {"Bakkerij Noord", "Jan Smit", "Dorpsstraat 12", "1234 AB", "Nederland", "Wij zien u graag in Zwolle"})
    EXPECT_TRUE(tekst.contains(QString::fromUtf8(waarde))) << waarde << "\n" << tekst.toStdString();
  EXPECT_FALSE(tekst.contains(QStringLiteral("\\Cust"))) << "every code merged";
  // The lines that open and close the block steer the merge and may not be left in the letter.
  EXPECT_FALSE(tekst.contains(QStringLiteral("scan"))) << tekst.toStdString();
}

// The starter template of each kind, made by the new-template dialog, merges
// into a letter whose fields are the relation's values.
TEST_P(SjabloonVensters, ALetterFromEachKindsStarterTemplate) {
  test::TLibreOffice lo;
  ASSERT_TRUE(lo.Ready());
  // The contact persons follow the current customer.
  const int contact = static_cast<int>(
      Waarde(QStringLiteral("SELECT Nummer FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = 301"))
          .ToInt64());
  // The range comes first: Locate then has to find the contact person among those of the current
  // customer.
  Dm().ZetRangeOpContactpersonen(true);
  ASSERT_TRUE(Dm().Contactpersonen_Table->Locate(QStringLiteral("Nummer"), {contact}))
      << Dm().Contactpersonen_Table->RecordCount();
  // One kind of template with the texts its letter has to contain.
  struct rGeval {
    tMailSjablonen soort;
    QStringList waarden;
  };
  const rGeval gevallen[] = {
      {msKlanten, {"Bakkerij Noord", "Jan Smit", "Dorpsstraat 12", "1234 AB", "Zwolle", "Nederland"}},
      {msContactpersonen, {"J. Smit"}},
      {msLeveranciers, {"Molen De Hoop", "Kees Mulder", "Molenweg 3", "8011 ZZ", "Deventer", "Nederland"}}};
  for (const rGeval& g : gevallen) {
    // Adds the kind's number to failures in this round, which the repeated file name would not
    // tell apart.
    SCOPED_TRACE(static_cast<int>(g.soort));
    QWidget eigenaar;
    TSjabloonNieuwVenster nieuw(&eigenaar);
    nieuw.TypeSjabloon = g.soort;
    // The same name can be used each round, since each kind has a folder of its own and no
    // question about replacing comes up.
    nieuw.Edit_Naam->setText(QStringLiteral("Start"));
    nieuw.Button_Accepteren->click();
    ASSERT_EQ(nieuw.result(), QDialog::Accepted);
    EXPECT_EQ(nieuw.Bestand, SjabloonMap(g.soort) + QStringLiteral("Start.rtf"));

    TSjabloonGebruikenVenster brief;
    brief.TypeSjabloon = g.soort;
    brief.MapLezen();
    Kies(brief.FileList, QStringLiteral("Start.rtf"));
    brief.CheckBox_Archiveren->setChecked(false);
    brief.Button_Accepteren->click();
    const QString uit = QDir(GeefAdminTempMap()).filePath(QStringLiteral("Start.rtf"));
    ASSERT_TRUE(QFileInfo::exists(uit));
    const QString tekst = lo.ToText(QStringLiteral("start.rtf"), test::ReadFile(uit));
    ASSERT_FALSE(tekst.isEmpty()) << lo.Log().toStdString();
    for (const QString& w : g.waarden)
      EXPECT_TRUE(tekst.contains(w)) << w.toStdString() << "\n" << tekst.toStdString();
    // Stricter than looking for \Cust: these values hold no backslash, so one that remains belongs
    // to a code that was not merged.
    EXPECT_FALSE(tekst.contains(QStringLiteral("\\"))) << tekst.toStdString();
    // Each round writes its letter to the same Start.rtf. If it stayed, the next round's check
    // that the file exists could pass on the old letter.
    QFile::remove(uit);
    // Veldlijsten returns a list of its own, so deleting while going through it is fine. A deleted
    // child also leaves its parent, so the owner does not delete it again.
    for (TTemplateVeldenVenster* l : Veldlijsten(eigenaar))
      delete l;
  }
}

// Each window has a block of its own, so it is gone before the next one is shown. The names given
// here come back in the list at the end of the file.
TEST_P(SjabloonVensters, TheWindowsAtTheirMinimumSize) {
  {
    TSjabloonBeheerVenster v;
    v.show();
    Kies(v.ShellListView, QStringLiteral("Offerte.rtf"));
    test::Bekijken(v, "sjabloon-beheer");
  }
  {
    TSjabloonNieuwVenster v;
    v.Edit_Naam->setText(QStringLiteral("Welkom"));
    test::Bekijken(v, "sjabloon-nieuw");
  }
  {
    TTemplateVeldenVenster v;
    // The kind is set before the window is shown, as it decides which page and tree are used.
    v.DataSourceNr = dsKlanten;
    v.show();
    v.Tree_Klanten->setCurrentItem(v.Tree_Klanten->topLevelItem(1));
    Kies(v.ListBoxVelden, QStringLiteral("Bedrijfsnaam"));
    test::Bekijken(v, "sjabloon-velden");
  }
}

// The keys go to whichever window is active on the display, not to a widget chosen by the test.
// Each block therefore waits for its window to become active before the first key.
TEST_P(SjabloonVensters, TheKeysOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  {
    // Management: the kinds first, Tab to the templates, Esc closes.
    TSjabloonBeheerVenster v;
    v.show();
    v.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return v.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), v.Tree_Soort) << test::FocusNaam();
    // From "Klanten" to "Leveranciers", the next node in the tree.
    test::XToetsen({"key", "Down"});
    EXPECT_EQ(v.Soort(), msLeveranciers);
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), v.ShellListView) << test::FocusNaam();
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(v.isVisible());
  }
  {
    // New template: the name has the focus; Enter with no name does
    // nothing, a name and Enter accepts, Esc cancels.
    QWidget eigenaar;
    TSjabloonNieuwVenster v(&eigenaar);
    v.show();
    v.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return v.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), v.Edit_Naam) << test::FocusNaam();
    // The focus is in the name box, so Enter reaches the default button, and with no name the
    // dialog stays open.
    test::XToetsen({"key", "Return"});
    EXPECT_TRUE(v.isVisible());
    test::XToetsen({"key", "Tab"});
    EXPECT_EQ(QApplication::focusWidget(), v.Button_Accepteren) << test::FocusNaam();
    // Back to the name box, as typed text goes to the widget with the focus.
    test::XToetsen({"key", "shift+Tab"});
    test::XToetsen({"type", "Toetsen"});
    test::XToetsen({"key", "Return"});
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.result(), QDialog::Accepted);
    // No kind was set on this dialog, so the file in the customers' folder shows that customers
    // are the default.
    EXPECT_TRUE(QFileInfo::exists(SjabloonMap(msKlanten) + QStringLiteral("Toetsen.rtf")));
    // The accepted dialog brought up a field list that stays on top. It is removed before the next
    // window has to become active.
    for (TTemplateVeldenVenster* l : Veldlijsten(eigenaar))
      delete l;
    TSjabloonNieuwVenster w;
    w.show();
    w.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return w.isActiveWindow(); }));
    test::XToetsen({"key", "Escape"});
    EXPECT_EQ(w.result(), QDialog::Rejected);
  }
  {
    // Field list: the list has the focus; Down chooses, Enter copies, Esc
    // closes.
    TTemplateVeldenVenster v;
    v.DataSourceNr = dsKlanten;
    v.show();
    v.activateWindow();
    ASSERT_TRUE(test::WaitUntil([&] { return v.isActiveWindow(); }));
    EXPECT_EQ(QApplication::focusWidget(), v.ListBoxVelden) << test::FocusNaam();
    // The frame as far as the window manager has told it (its title bar
    // included once it has) at the right edge, near the top.
    const QRect scherm = v.screen()->availableGeometry();
    // The window manager reports the size of the title bar some time after the window is shown,
    // and the position is corrected then. Hence a wait instead of a single check; the numbers are
    // printed if it never settles.
    EXPECT_TRUE(test::WaitUntil(
        [&] {
          const QRect frame = v.frameGeometry();
          return frame.top() == scherm.top() + 10 && frame.right() == scherm.right() - 20;
        },
        5000))
        << v.frameGeometry().x() << "," << v.frameGeometry().y() << " " << v.frameGeometry().width() << "x"
        << v.frameGeometry().height() << ", window at " << v.geometry().y() << ", on " << scherm.width() << "x"
        << scherm.height();
    test::XToetsen({"key", "Down"});
    test::XToetsen({"key", "Return"});
    EXPECT_FALSE(QGuiApplication::clipboard()->text().isEmpty());
    // Only the first character is checked: field codes and variable codes both start with a
    // backslash, so the test does not depend on which entry Down reaches.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(u'\\'));
    test::XToetsen({"key", "Escape"});
    EXPECT_FALSE(v.isVisible());
  }
}

// Runs every test of the fixture once per database engine. The engine's name ends the test's full
// name, and the filter below relies on that.
INSTANTIATE_TEST_SUITE_P(Engines, SjabloonVensters, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// The adjacent strings form one filter in which a colon separates two full test names. Renaming
// the suite, either test or the engine label means changing it here too, as a googletest filter
// that matches nothing simply runs no tests. SQLite alone is used for this round.
TEST(SjabloonVenstersOpX, TheSameWindowsOnXvfbWithOpenbox) {
  test::OpXvfbHerhalen(
      "Engines/SjabloonVensters.TheWindowsAtTheirMinimumSize/SQLite:Engines/SjabloonVensters.TheKeysOnARealDisplay/"
      "SQLite",
      {"sjabloon-beheer", "sjabloon-nieuw", "sjabloon-velden"});
}

}  // namespace
}  // namespace brevanto
