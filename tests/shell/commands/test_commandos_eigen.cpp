// The commands with steps of their own, on both engines through the data
// module's real tables: the address labels of a sale, the contact persons of
// all customers, the publication list of articles with their shortcut
// targets and variants, a group's VAT rate, location labels.
#include "data/datamodule/MBTable.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NotBuiltYet.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_DymoWizard.h"
#include "relations/D_SjabloonGebruiken.h"
#include "relations/U_RelatieVensters.h"
#include "shell/commands/U_CommandosEigenLogica.h"
#include "shell/services/U_CentralModule.h"
#include "support/core/U_DataModTest.h"

#include <QAction>
#include <QDialog>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Each test below runs once per engine named in the instantiation at the end. Tests write their
// rows with plain SQL through Db(), so a data module table has to be refreshed before a record can
// be found in it, and the commands then work from the record that is current in those tables.
class CommandosEigen : public test::TDataModTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the next statement already uses the inherited scope.
    test::TDataModTest::SetUp();
    // Commands whose last step is a window still to be built say so.
    scope->AcceptInformation(31596);
  }
  // Returns the new customer's number by reading back the highest Nummer. That is the right row
  // only while numbers are handed out in ascending order and nothing else inserts in between.
  // Klanten_Table is not refreshed here; callers do that once all their customers are in.
  int Klant(const QString& naam, const QString& contact = {}) {
    Db().Execute("INSERT INTO Klanten (Bedrijfsnaam, Contactpersoon) VALUES (?, ?)", {naam, contact});
    return static_cast<int>(Waarde("SELECT MAX(Nummer) FROM Klanten").ToInt64());
  }
};

// Whether a second label appears depends on the two address numbers of the sale: equal numbers
// give one label, different numbers give two.
TEST_P(CommandosEigen, ASaleGivesOneLabelOrTwoWhenItIsDeliveredElsewhere) {
  // Has to run before the first insert, since it checks that empty tables give an empty list.
  EXPECT_TRUE(VerkoopDymolabelTeksten(false).isEmpty()) << "no customers, no sales: no labels";
  const int k = Klant("Bakker");
  // Both addresses belong to the same customer. Their descriptions differ so that the next two
  // queries can fetch each number by description.
  Db().Execute(
      "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Omschrijving, Straat, "
      "Huisnummer, Postcode, Plaats, Land) VALUES ('K', ?, 'F', 1, 'Winkel', 'Markt', '1', '1000 AA', "
      "'Gouda', 'Nederland'), ('K', ?, 'A', 2, 'Magazijn', 'Haven', '9', '2000 BB', 'Gent', 'Belgie')",
      {k, k});
  const int post = static_cast<int>(Waarde("SELECT Nummer FROM Adressen WHERE Omschrijving = 'Winkel'").ToInt64());
  const int aflever = static_cast<int>(Waarde("SELECT Nummer FROM Adressen WHERE Omschrijving = 'Magazijn'").ToInt64());
  // Sale 71 has different postal and delivery addresses and carries reference R9; sale 72 uses the
  // postal address for both and has an empty reference. The six bound values fill the two rows in
  // that order.
  Db().Execute(
      "INSERT INTO Verkoophandelingen (Nummer, Klantnr, Postadresnr, Afleveradresnr, Referentienummer) "
      "VALUES (71, ?, ?, ?, 'R9'), (72, ?, ?, ?, '')",
      {k, post, aflever, k, post, post});
  // The order matters: refresh the customers, make this one current, and only then refresh the
  // sales in which a sale of that customer is looked up.
  Dm().Klanten_Table->Refresh();
  ASSERT_TRUE(Dm().Klant_Vinden(k));
  Dm().Verkoophandelingen_Table->Refresh();

  ASSERT_TRUE(Dm().Verkoophandeling_Vinden(k, 72));
  const QStringList zelfde = VerkoopDymolabelTeksten(false);
  ASSERT_EQ(zelfde.size(), 1) << zelfde.join(" | ").toStdString();
  // A label is one string whose lines are separated by character 13. The first label opens with
  // the company name, not with the address description "Winkel".
  EXPECT_TRUE(zelfde.first().startsWith(QStringLiteral("Bakker") + QChar(13))) << zelfde.first().toStdString();
  EXPECT_TRUE(zelfde.first().contains(QStringLiteral("1000 AA Gouda"))) << zelfde.first().toStdString();

  ASSERT_TRUE(Dm().Verkoophandeling_Vinden(k, 71));
  const QStringList twee = VerkoopDymolabelTeksten(false);
  ASSERT_EQ(twee.size(), 2) << twee.join(" | ").toStdString();
  // The delivery label opens with the description of its own address instead of the company name.
  EXPECT_TRUE(twee.at(1).startsWith(QStringLiteral("Magazijn") + QChar(13))) << twee.at(1).toStdString();
  EXPECT_TRUE(twee.at(1).contains(QStringLiteral("2000 BB Gent"))) << twee.at(1).toStdString();
  // Two carriage returns in a row would mean a blank line on the label.
  EXPECT_FALSE(twee.at(1).contains(QStringLiteral("\r\r")));

  // With true, the reference comes in brackets on a line of its own ahead of the usual text. The
  // loop accepts B from "Bakker" or M from "Magazijn" after it, so "(R9)", character 13, "Bakker"
  // passes.
  const QStringList metReferentie = VerkoopDymolabelTeksten(true);
  ASSERT_EQ(metReferentie.size(), 2);
  for (const QString& label : metReferentie)
    EXPECT_TRUE(label.startsWith(QStringLiteral("(R9)") + QChar(13) + QStringLiteral("B")) ||
                label.startsWith(QStringLiteral("(R9)") + QChar(13) + QStringLiteral("M")))
        << label.toStdString();

  // The command hands the labels to the DYMO window.
  QStringList getoond;
  // The handler is registered before the command runs, because the window opens during the
  // command. Should a different dialog appear, the cast gives null, getoond stays empty and the
  // comparison below fails.
  scope->AnswerForm(QDialog::Rejected, [&getoond](QDialog& f) {
    if (auto* w = dynamic_cast<TDymoWizardVenster*>(&f))
      getoond = w->Adressen();
  });
  // Sale 71 is still the current one here, so the window must receive the same two labels as the
  // direct call with true.
  admin.Central().ActionExecute(admin.Central().Actie("Action_Verkopen_DymolabelMetReferentienrafdrukken"));
  EXPECT_EQ(getoond, metReferentie);
}

// Customers a and b start with the text "Oud" but have no row in Contactpersonen, while c has a
// row but no text. One pass must therefore clear the first two and fill the third.
TEST_P(CommandosEigen, TheContactPersonsOfEveryCustomerAreRefreshedAndThePositionKept) {
  const int a = Klant("Een", "Oud");
  const int b = Klant("Twee", "Oud");
  const int c = Klant("Drie");
  Db().Execute(
      "INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Voornaam, Achternaam) "
      "VALUES ('K', ?, 1, 'Jan', 'Jansen')",
      {c});
  Dm().Klanten_Table->Refresh();
  // The starting position is set explicitly, so that the check after the pass can tell whether it
  // was restored.
  ASSERT_TRUE(Dm().Klant_Vinden(b));
  ContactpersonenVanAlleKlantenVerversen();
  EXPECT_EQ(Dm().Klanten_Table->FieldByName("Nummer").AsInteger(), b) << "back on the customer it started on";
  EXPECT_EQ(Waarde("SELECT Contactpersoon FROM Klanten WHERE Nummer = ?", {a}).ToText(), "");
  EXPECT_EQ(Waarde("SELECT Contactpersoon FROM Klanten WHERE Nummer = ?", {b}).ToText(), "");
  EXPECT_TRUE(Waarde("SELECT Contactpersoon FROM Klanten WHERE Nummer = ?", {c}).ToText().contains("Jansen"));
  // Whatever the pass does with this data source on the way, it has to be enabled once the pass is
  // over.
  EXPECT_TRUE(Dm().Contactpersonen_DataSource->Enabled());
}

TEST_P(CommandosEigen, APublishedShortcutBringsItsTargetAndTheTargetsVariantsInTheShop) {
  const int doel = NieuwArtikel("doel", {{"OpnemenInWebShop", true}});
  // The shortcut refers to its target by article number, so the target has to be created first.
  const int snel =
      NieuwArtikel("snel", {{"OpnemenInWebShop", true}, {"IsSnelkoppeling", true}, {"Snelkoppeling", doel}});
  const int variant = NieuwArtikel("variant", {{"OpnemenInWebShop", true}});
  const int verborgen = NieuwArtikel("verborgen", {{"OpnemenInWebShop", false}});
  const int optie = NieuwArtikel("optie", {{"OpnemenInWebShop", true}});
  // The target gets two variants, of which the second is outside the shop. The option variant
  // comes from a separate table, so both sources are covered.
  Db().Execute("INSERT INTO artikelvarianten (Artikel, Volgorde, Variant) VALUES (?, 1, ?), (?, 2, ?)",
               {doel, variant, doel, verborgen});
  Db().Execute("INSERT INTO artikeloptievarianten2 (artikelnr, optie1, variantartikelnr) VALUES (?, 1, ?)",
               {doel, optie});
  QList<int> lijst;
  ArtikelAanPublicatieToevoegen(snel, lijst);
  // Starting from snel, the shortcut itself is not listed: its target doel comes first, then
  // variant, then optie. The article verborgen is a variant too, but drops out because its
  // OpnemenInWebShop is false.
  EXPECT_EQ(lijst, QList<int>({doel, variant, optie}));
  // The caller owns the list and the function adds to it, so it is emptied before the next case.
  lijst.clear();
  ArtikelAanPublicatieToevoegen(verborgen, lijst);
  EXPECT_TRUE(lijst.isEmpty()) << "an article outside the shop is not published";
  ArtikelAanPublicatieToevoegen(999999, lijst);
  EXPECT_TRUE(lijst.isEmpty()) << "an unknown number adds nothing";

  // Nothing in the shop: said so, nothing published.
  Dm().Artikels_Table->Refresh();
  ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {verborgen}));
  // The counter is compared with its value from before the command, so calls counted earlier do
  // not matter.
  const int voor = NotBuiltYetCalls("SiteAanmakenUitvoeren");
  scope->AnswerButton(1);
  admin.Central().ActionExecute(admin.Central().Actie("Action_Artikelen_Publiceren"));
  EXPECT_TRUE(scope->Shown(30718));
  EXPECT_EQ(NotBuiltYetCalls("SiteAanmakenUitvoeren"), voor);
  // With the shortcut current there is something to publish, so the command gets as far as the
  // publishing step, exactly once.
  ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {snel}));
  admin.Central().ActionExecute(admin.Central().Actie("Action_Artikelen_Publiceren"));
  EXPECT_EQ(NotBuiltYetCalls("SiteAanmakenUitvoeren"), voor + 1);
}

TEST_P(CommandosEigen, EveryGroupsRateGoesOntoItsArticlesAndArticlesWithoutAGroupStay) {
  Db().Execute(
      "INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, StandaardBTW, Volgorde) VALUES "
      "(801, 'Hoog', 'H', 1), (802, 'Laag', 'L', 2)");
  // Each article starts with the opposite of its group's rate, L in the H group and H in the L
  // group, so an update that did not happen shows. The article without a group has X, a rate that
  // neither group has.
  const int h = NieuwArtikel("h", {{"Artikelgroep", 801}, {"BTWTarief", "L"}});
  const int l = NieuwArtikel("l", {{"Artikelgroep", 802}, {"BTWTarief", "H"}});
  const int geen = NieuwArtikel("geen", {{"BTWTarief", "X"}});
  Dm().ArtikelGroepen_Table->Refresh();
  scope->AnswerButton(101);  // "no" changes nothing
  admin.Central().ActionExecute(admin.Central().Actie("Action_Artikelgroepen_BTWVanAlleGroepenToekennen"));
  EXPECT_EQ(Waarde("SELECT BTWTarief FROM Artikels WHERE Nummer = ?", {h}).ToText(), "L");
  scope->AnswerButton(100);
  admin.Central().ActionExecute(admin.Central().Actie("Action_Artikelgroepen_BTWVanAlleGroepenToekennen"));
  // The same question was asked in both runs, once answered no and once yes, and no other message
  // appeared.
  EXPECT_EQ(scope->MessageNumbers(), QStringList({"7218", "7218"}));
  EXPECT_EQ(Waarde("SELECT BTWTarief FROM Artikels WHERE Nummer = ?", {h}).ToText(), "H");
  EXPECT_EQ(Waarde("SELECT BTWTarief FROM Artikels WHERE Nummer = ?", {l}).ToText(), "L");
  EXPECT_EQ(Waarde("SELECT BTWTarief FROM Artikels WHERE Nummer = ?", {geen}).ToText(), "X");
  EXPECT_TRUE(Dm().ArtikelGroepen_Table->Eof()) << "the groups are left after their last row";

  // The current group only, after its own question.
  Db().Execute("UPDATE Artikels SET BTWTarief = 'Z' WHERE Nummer IN (?, ?)", {h, l});
  // Both articles were just set to Z. With group 802 current only l may change, to L, while h in
  // group 801 keeps Z.
  ASSERT_TRUE(Dm().ArtikelGroepen_Table->Locate("Artikelgroepnr", {802}));
  scope->AnswerButton(100);
  admin.Central().ActionExecute(admin.Central().Actie("Action_Artikelgroepen_BTWtariefAanArtikelenToekennen"));
  EXPECT_TRUE(scope->Shown(7220));
  EXPECT_EQ(Waarde("SELECT BTWTarief FROM Artikels WHERE Nummer = ?", {h}).ToText(), "Z");
  EXPECT_EQ(Waarde("SELECT BTWTarief FROM Artikels WHERE Nummer = ?", {l}).ToText(), "L");
}

TEST_P(CommandosEigen, ALocationLabelHoldsCodeDescriptionAndBarcode) {
  Db().Execute("INSERT INTO Locatie (Code, Omschrijving, barcode) VALUES ('A-01', 'Stelling A', '300000000001')");
  Component("Locatie_Table").Refresh();
  ASSERT_TRUE(Dm().Locatie_Table->Locate("Code", {"A-01"}));
  QList<rLocatieLabel> labels;
  // Adds one label, filled from the location that is current in Locatie_Table.
  LocatieLabelToevoegen(labels);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.first().locCode, "A-01");
  EXPECT_EQ(labels.first().locDescription, "Stelling A");
  EXPECT_EQ(labels.first().locBarcode, "300000000001");
  // Without the locations window nothing is printed; a label file that does
  // not exist opens nothing.
  const int voor = NotBuiltYetCalls("TDataMod_Print.PrintLabel");
  scope->AnswerFileDialog({admin.Folder() + "/bestaat-niet.lbl"});
  admin.Central().ActionExecute(admin.Central().Actie("Action_Locaties_Label_Afdrukken"));
  EXPECT_EQ(NotBuiltYetCalls("TDataMod_Print.PrintLabel"), voor);
  scope->AnswerFileDialog({admin.Folder() + "/bestaat-niet.lbl"});
  admin.Central().ActionExecute(admin.Central().Actie("Action_Locaties_Label_OpenSjabloon"));
  EXPECT_TRUE(scope->Forms().isEmpty()) << scope->Forms().join(", ").toStdString();
  EXPECT_TRUE(scope->MessageNumbers().isEmpty()) << scope->MessageNumbers().join(", ").toStdString();
}

// These sections share one database and run in sequence. The one that deletes all articles has to
// stay last, as an earlier section needs them.
TEST_P(CommandosEigen, TheCommandsOwnStepsOnTheDataModulesTables) {
  // A damaged group picture is removed before the groups window opens.
  Db().Execute(
      "INSERT INTO Artikelgroepen (Artikelgroepnr, Omschrijving, Volgorde, Graphic) VALUES (811, 'Kapot', 0, ?)",
      {QByteArray("geen plaatje")});
  Dm().ArtikelGroepen_Table->Refresh();
  ASSERT_TRUE(Dm().ArtikelGroepen_Table->Locate("Artikelgroepnr", {811}));
  scope->AnswerForm(kMrCancel);  // the groups window itself, closed at once
  admin.Central().ActionExecute(admin.Central().Actie("Action_Bewerken_Artikelgroepen"));
  EXPECT_TRUE(Waarde("SELECT Graphic FROM Artikelgroepen WHERE Artikelgroepnr = 811").IsNull());

  // The current cross-marketing row is deleted, the others stay.
  const int hoofd = NieuwArtikel("hoofd");
  const int een = NieuwArtikel("een");
  const int twee = NieuwArtikel("twee");
  Db().Execute("INSERT INTO Artikelencm (Masterartikelnr, Volgorde, Detailartikelnr) VALUES (?, 1, ?), (?, 2, ?)",
               {hoofd, een, hoofd, twee});
  Dm().Artikels_Table->Refresh();
  // The master article is made current before its cross-marketing rows are refreshed and searched.
  ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {hoofd}));
  TDataSet& cm = Component("ArtikelenCM_Table");
  cm.Refresh();
  // The second row is chosen on purpose: if the command deleted the first row instead of the
  // current one, the remaining article would be twee and not een.
  ASSERT_TRUE(cm.Locate("Detailartikelnr", {twee}));
  admin.Central().ActionExecute(admin.Central().Actie("Action_Bewerken_CrossmarketingArtVerwijderen"));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelencm WHERE Masterartikelnr = ?", {hoofd}).ToInt64(), 1);
  EXPECT_EQ(Waarde("SELECT Detailartikelnr FROM Artikelencm WHERE Masterartikelnr = ?", {hoofd}).ToInt64(), een);

  // Cancelling the till's customer choice leaves the sale where it was.
  Db().Execute("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Eerste'), ('Tweede')");
  const int klant = static_cast<int>(Waarde("SELECT MIN(Nummer) FROM Klanten WHERE Bedrijfsnaam = 'Eerste'").ToInt64());
  Db().Execute("INSERT INTO Verkoophandelingen (Nummer, Klantnr) VALUES (901, ?)", {klant});
  Dm().Klanten_Table->Refresh();
  ASSERT_TRUE(Dm().Klant_Vinden(klant));
  Dm().Verkoophandelingen_Table->Refresh();
  ASSERT_TRUE(Dm().Verkoophandeling_Vinden(klant, 901));
  scope->AnswerForm(kMrCancel);
  admin.Central().ActionExecute(admin.Central().Actie("Action_Kassa_KlantZoeken"));
  // Three things must survive the cancel: the customer number stored with the sale, the current
  // customer and the current sale.
  EXPECT_EQ(Waarde("SELECT Klantnr FROM Verkoophandelingen WHERE Nummer = 901").ToInt64(), klant);
  EXPECT_EQ(Dm().Klanten_Table->FieldByName("Nummer").AsInteger(), klant);
  EXPECT_EQ(Dm().Verkoophandelingen_Table->FieldByName("Nummer").AsInteger(), 901);

  // The article import, cancelled, leaves every table open again.
  admin.Central().ActionExecute(admin.Central().Actie("Action_Extra_ImportUpdateArtikelen"));
  for (const char* naam : {"Artikels_Table", "Klanten_Table", "Verkoophandelingen_Table", "ArtikelGroepen_Table"})
    EXPECT_TRUE(Dm().Component(QString::fromLatin1(naam))->Active()) << naam;

  // The shortcut command beeps without articles.
  Db().Execute("DELETE FROM Artikels");
  Dm().Artikels_Table->Refresh();
  const int voor = NotBuiltYetCalls("TArtikelSnelkoppelingAanmakenDialoog");
  // The windows still to be built above said so, with their own sound.
  const qsizetype geluiden = scope->Sounds().size();
  admin.Central().ActionExecute(admin.Central().Actie("Action_Artikelen_SnelkoppelingAanmaken"));
  EXPECT_EQ(NotBuiltYetCalls("TArtikelSnelkoppelingAanmakenDialoog"), voor);
  // Exactly one sound more than before the command, and no call to the dialogue that is still to
  // be built.
  EXPECT_EQ(scope->Sounds().size(), geluiden + 1);
}

TEST_P(CommandosEigen, CorrespondenceTakesTheSelectedCustomersOrTheCurrentOne) {
  EXPECT_TRUE(KlantenVoorCorrespondentie().isEmpty()) << "without the customers window nobody is chosen";
  const int a = Klant("Alfa");
  const int b = Klant("Beta");
  const int c = Klant("Gamma");
  Dm().Klanten_Table->Refresh();
  ASSERT_TRUE(Dm().Klant_Vinden(b));
  QDialog venster;
  // The grid is a child of the dialog, so it is deleted together with it.
  auto* grid = new TcxGridDBTableView(QStringLiteral("Grid_KlantenDBTableView1"), &venster);
  grid->SetDataSet(Dm().Klanten_Table);
  KlantenDialoog = &venster;
  // Clears the global pointer even when an ASSERT leaves the test early. It is declared after
  // venster and therefore destroyed before it, so KlantenDialoog never points to a dialog that is
  // gone.
  struct rTerug {
    ~rTerug() { KlantenDialoog = nullptr; }
  } terug;
  EXPECT_EQ(KlantenVoorCorrespondentie(), QStringList({QString::number(b)})) << "one row: the current customer";
  // Two or more selected: each of them, in the grid's order.
  QStringList gekozen;
  for (int rij = 0; rij < grid->model()->rowCount(); ++rij) {
    const int nummer = grid->model()->index(rij, grid->ColumnOfField("Nummer")).data(Qt::EditRole).toInt();
    // The current customer b is left out of the selection, which shows that a selection of several
    // rows takes precedence over the current record.
    if (nummer == a || nummer == c) {
      // Select without a clear flag adds to what is already selected, and Rows extends the single
      // index to its whole row.
      grid->selectionModel()->select(grid->model()->index(rij, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
      gekozen << QString::number(nummer);
    }
  }
  ASSERT_EQ(gekozen.size(), 2);
  EXPECT_EQ(KlantenVoorCorrespondentie(), gekozen);
  // The template window gets them as its series.
  QStringList lijst;
  // Starts at -1 so that a template window that never opened is not mistaken for a real type.
  int soort = -1;
  scope->AnswerForm(0, [&](QDialog& d) {
    if (auto* v = qobject_cast<TSjabloonGebruikenVenster*>(&d)) {
      lijst = v->SelectieLijst;
      soort = v->TypeSjabloon;
    }
  });
  admin.Central().ActionExecute(admin.Central().Actie("Action_Correspondentie_Klanten"));
  EXPECT_EQ(lijst, gekozen);
  EXPECT_EQ(soort, msKlanten);
}

// The lambda supplies the suffix of the test names. Every value other than deSQLite becomes
// "PostgreSQL", so a third engine needs its own name here, as GoogleTest requires the suffixes to
// be unique.
INSTANTIATE_TEST_SUITE_P(Engines, CommandosEigen, ::testing::Values(deSQLite, dePostgreSQL),
                         [](const auto& info) { return info.param == deSQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
