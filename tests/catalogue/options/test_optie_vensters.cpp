// The option-line dialog in its three modes, the option-line picker, the
// variant dialog and the options-paste dialog as a user meets them: first
// focus, Enter (no default button: it neither accepts nor closes), Esc
// (nothing posted), what each writes, and their pictures at minimum size.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_ArtikelgroepSelecteren.h"
#include "catalogue/Frame_ArtikelZoekargumenten.h"
#include "catalogue/U_GroepenTree.h"
#include "catalogue/options/D_ArtikeloptieSelecteren.h"
#include "catalogue/options/D_OptieToevoegen.h"
#include "catalogue/options/D_OptiesPlakken.h"
#include "catalogue/variants/D_VariantToevoegen.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_IntegerEdit.h"
#include "shopconfig/U_LinkTagKiezen.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

using namespace brevanto;

namespace {

// The dialogs are opened here without a frame or host, straight on the data module's tables, with
// one article as the current one. Most tests show the dialog themselves instead of running it
// modally, so they can look at it between keys.
class OptieVensters : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    // The price checks type and read numbers in the Dutch form, with a comma for the decimals; the
    // default locale decides that form for the whole process.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    // 199500 is the raw form of 19.95.
    artikel = NieuwArtikel("Shirt", {{"Optie1", "Kleur"}, {"Optie2", "Maat"}, {"Prijs", TDbValue::Decimal(199500)}});
    Dm().Artikels_Table->Refresh();
    ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {artikel}));
  }
  void TearDown() override {
    // The locale is shared by the whole process, so it is put back or later tests would read
    // numbers the Dutch way.
    QLocale::setDefault(QLocale::c());
    test::TDataModTest::TearDown();
  }
  // Showing alone does not settle the focus: the window is activated and the pending events are
  // run, so that focusWidget gives what the user would find.
  static void Tonen(QDialog& d) {
    d.show();
    d.activateWindow();
    QApplication::processEvents();
  }
  // No button is the default and Enter in a field changes nothing.
  static void GeenStandaardknop(QDialog& d, QWidget* veld) {
    // Both properties matter: in a dialog Qt makes push buttons autoDefault unless told otherwise,
    // and such a button can take Enter without being marked as the default.
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
      EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
      EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    }
    test::Toets(veld, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible()) << "Enter neither accepts nor closes";
  }
  qint64 Getal(const QString& sql, const QList<TDbValue>& p = {}) { return Waarde(sql, p).ToInt64(); }
  int artikel = 0;
};

}  // namespace

TEST_P(OptieVensters, ANewLineIsPostedOnAcceptAndNothingOnEsc) {
  TMBTable& regels = *Dm().Artikeloptieregels1_Table;
  if (!regels.Active())
    regels.Open();
  // The caller puts the table in insert state and the dialog finishes it: accepting posts the row,
  // Esc cancels it.
  regels.Append();
  // With the first flag false the part for the processing article stays hidden; the next test
  // opens it with true.
  TOptieToevoegenDialoog d(&regels, false, false);
  Tonen(d);
  EXPECT_EQ(d.windowTitle(), "Optie");
  EXPECT_EQ(d.focusWidget(), d.Edit_Omschrijving);
  EXPECT_FALSE(d.Label_VerwerkenAls->isVisible()) << "options are not processed as articles";
  EXPECT_TRUE(d.Edit_Meerprijs->isVisible());
  EXPECT_TRUE(d.Edit_Eenmalig->isVisible());
  test::Bekijken(d, "optie-toevoegen");
  // 60 characters are typed and 50 stay.
  test::Typen(d.Edit_Omschrijving, QString(60, QLatin1Char('r')));
  EXPECT_EQ(d.Edit_Omschrijving->text().size(), 50) << "texts are limited to their columns";
  // Point for thousands and comma for decimals: this is 1234.56, stored raw as 12345600.
  test::Typen(d.Edit_Meerprijs, "1.234,56");
  // Text that is no number ends up as 0 in the database and does not stop the accepting.
  test::Typen(d.Edit_Inkoopprijs, "abc");
  GeenStandaardknop(d, d.Edit_Meerprijs);
  // Enter in a field must not have posted the row either.
  EXPECT_EQ(regels.State(), dsInsert);
  d.Button_Accepteren->click();
  EXPECT_EQ(d.result(), kMrOk);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {artikel}), 1);
  EXPECT_EQ(Waarde("SELECT Prijs FROM Artikeloptieregels1 WHERE Artikelnr = ?", {artikel}).ToDecimalRaw(), 12345600);
  EXPECT_EQ(Waarde("SELECT Inkoopprijs FROM Artikeloptieregels1 WHERE Artikelnr = ?", {artikel}).ToDecimalRaw(), 0);
  // The number is a high placeholder; moving a line numbers the list from 1.
  EXPECT_EQ(Getal("SELECT Volgorde FROM Artikeloptieregels1 WHERE Artikelnr = ?", {artikel}), 10000)
      << "a new line sorts last";

  // A second row, so that the count below can show that Esc left only the first.
  regels.Append();
  TOptieToevoegenDialoog esc(&regels, false, false);
  Tonen(esc);
  test::Typen(esc.Edit_Omschrijving, "Weg");
  test::Toets(esc.Edit_Omschrijving, Qt::Key_Escape);
  EXPECT_EQ(esc.result(), kMrCancel);
  EXPECT_EQ(regels.State(), dsBrowse);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Artikelnr = ?", {artikel}), 1);
}

TEST_P(OptieVensters, PricesFollowingTheProcessingArticleAreHiddenAndCleared) {
  TMBTable& regels = *Dm().Artikeloptieregels2_Table;
  if (!regels.Active())
    regels.Open();
  const int friet = NieuwArtikel("Friet");
  regels.Append();
  regels.FieldByName("Optie").SetAsString("Groot");
  // A price is filled in on purpose: the dialog hides it, and the check after accepting shows that
  // it was cleared to null and not merely left out of sight.
  regels.FieldByName("Prijs").SetAsString("2.5");
  regels.FieldByName("verwerkartikelnr").SetAsInteger(friet);
  // The second flag makes the prices follow the processing article, which hides their fields; the
  // dialog further down passes false for it.
  TOptieToevoegenDialoog d(&regels, true, true);
  Tonen(d);
  EXPECT_TRUE(d.Label_VerwerkenAls->isVisible());
  EXPECT_EQ(d.Label_VerwerkArtikel->text(), "Friet") << "read by its key";
  EXPECT_FALSE(d.Edit_Meerprijs->isVisible());
  EXPECT_FALSE(d.Edit_Eenmalig->isVisible());
  EXPECT_FALSE(d.Edit_Inkoopprijs->isVisible());
  test::Bekijken(d, "optie-toevoegen-verwerken-als");
  // A cancelled pick changes nothing; a pick in the picker's own list
  // becomes the processing article.
  const int saus = NieuwArtikel("Saus");
  scope->AnswerForm(kMrCancel);
  d.Button_ArtikelSelecteren->click();
  EXPECT_EQ(regels.FieldByName("verwerkartikelnr").AsInteger(), friet);
  scope->AnswerForm(kMrOk, [saus](QDialog& f) {
    auto& p = static_cast<TArtikelSelecterenCrossmarketingDialoog&>(f);
    ASSERT_TRUE(p.Artikels_Table->Active());
    p.PageControl_Links->setCurrentWidget(p.TabSheet_Zoeken);
    // The picker's list is filled by a search, so all articles are asked for before the new one
    // can be located in it.
    p.ArtikelZoekargumentenFrame->ZoekenInItems[TArtikelZoekargumentenFrame::zoAlleArtikelen]->click();
    ASSERT_TRUE(p.Artikels_Table->Locate("Nummer", {TDbValue(saus)}));
    p.Button_Accepteren->click();
  });
  d.Button_ArtikelSelecteren->click();
  // The pick goes into the row buffer at once and reaches the database only when the option dialog
  // is accepted.
  EXPECT_EQ(regels.FieldByName("verwerkartikelnr").AsInteger(), saus);
  EXPECT_EQ(d.Label_VerwerkArtikel->text(), "Saus");
  d.Button_Accepteren->click();
  EXPECT_TRUE(Waarde("SELECT Prijs FROM Artikeloptieregels2 WHERE Artikelnr = ?", {artikel}).IsNull());
  EXPECT_EQ(Getal("SELECT verwerkartikelnr FROM Artikeloptieregels2 WHERE Artikelnr = ?", {artikel}), saus);

  // The row is posted by now, so it has to be put in edit state before a second dialog can change
  // it.
  regels.Edit();
  TOptieToevoegenDialoog w(&regels, true, false);
  Tonen(w);
  // Removing empties the label straight away; the stored number becomes null on accepting, as the
  // last check shows.
  w.Button_VerwerkenVerwijderen->click();
  EXPECT_EQ(w.Label_VerwerkArtikel->text(), "");
  scope->Answer(rMessageDialogAnswer{});
  w.Button_PopupInfo->click();
  ASSERT_FALSE(scope->Dialogs().isEmpty());
  EXPECT_EQ(scope->Dialogs().last().title, "Optie") << "message 30955 under the dialog's caption";
  w.Button_Accepteren->click();
  EXPECT_TRUE(Waarde("SELECT verwerkartikelnr FROM Artikeloptieregels2 WHERE Artikelnr = ?", {artikel}).IsNull());
}

TEST_P(OptieVensters, DateAndOptionVariantModesShowTheTextOnly) {
  TMBTable& datum = *Dm().Artikeldatumtijd_Table;
  if (!datum.Active())
    datum.Open();
  {
    // The mode holds as long as this object lives, so it has to exist before the dialog is made
    // and outlive it. Leaving the block switches the mode off.
    TOptieDialoogModus modus(true, false);
    datum.Append();
    datum.FieldByName("Metingtijd").SetAsInteger(0);
    TOptieToevoegenDialoog d(&datum, false, false);
    Tonen(d);
    EXPECT_EQ(d.windowTitle(), "Datum");
    EXPECT_EQ(d.focusWidget(), d.Edit_Omschrijving);
    // The casts give the list one element type; the pointers are of different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(d.Edit_Meerprijs), static_cast<QWidget*>(d.Edit_Inkoopprijs),
                       static_cast<QWidget*>(d.Edit_Gewicht), static_cast<QWidget*>(d.Memo_Popup)})
      EXPECT_FALSE(w->isVisible());
    test::Bekijken(d, "optie-toevoegen-datum");
    test::Typen(d.Edit_Omschrijving, "Zaterdag 12:00");
    d.Button_Accepteren->click();
  }
  EXPECT_FALSE(OptieDialoogDatumModus) << "cleared on leaving";
  EXPECT_EQ(Waarde("SELECT Omschrijving FROM Artikeldatumtijd WHERE Artikelnr = ?", {artikel}).ToText(),
            "Zaterdag 12:00");

  TMBTable& regels = *Dm().Artikeloptieregels3_Table;
  if (!regels.Active())
    regels.Open();
  // Leaves the block by an exception, to show that the mode is switched off by the guard's
  // destructor and not by a line at the end.
  try {
    TOptieDialoogModus modus(false, true);
    regels.Append();
    // The first flag asks for the processing article, yet its label stays hidden: the
    // option-variant mode goes before it.
    TOptieToevoegenDialoog d(&regels, true, false);
    Tonen(d);
    EXPECT_FALSE(d.Edit_Meerprijs->isVisible());
    EXPECT_FALSE(d.Label_VerwerkenAls->isVisible());
    test::Bekijken(d, "optie-toevoegen-optievariant");
    // Esc cancels the appended row before the throw, so the table is back in browse state at the
    // end.
    test::Toets(d.Edit_Omschrijving, Qt::Key_Escape);
    throw std::runtime_error("leaving on a failure");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(OptieDialoogOptievariantModus) << "cleared on every path";
  EXPECT_EQ(regels.State(), dsBrowse);
}

TEST_P(OptieVensters, ThePickerGroupsTheLinesByListAndHandsBackTheAcceptedOne) {
  // Two lines for list 1 and one for list 2; lists without lines do not appear in the picker,
  // which leaves two top items.
  for (const auto& [lijst, optie] : QList<QPair<int, QString>>{{1, "Rood"}, {1, "Blauw"}, {2, "XL"}})
    Db().Execute(
        QStringLiteral("INSERT INTO Artikeloptieregels%1 (Artikelnr, Volgorde, Optie) VALUES (?, 1, ?)").arg(lijst),
        {artikel, optie});
  TArtikeloptieSelecteren_Dialoog d;
  Tonen(d);
  ASSERT_EQ(d.Grid_Opties->topLevelItemCount(), 2);
  EXPECT_EQ(d.Grid_Opties->topLevelItem(0)->text(0), "Kleur");
  EXPECT_EQ(d.Grid_Opties->topLevelItem(1)->text(0), "Maat");
  EXPECT_TRUE(d.Grid_Opties->topLevelItem(0)->isExpanded());
  EXPECT_EQ(d.focusWidget(), d.Grid_Opties);
  test::Bekijken(d, "artikeloptie-selecteren");
  // The only line of the second list is XL, so the picker must hand back list 2 and that line's
  // number.
  d.Grid_Opties->setCurrentItem(d.Grid_Opties->topLevelItem(1)->child(0));
  d.Button_Accepteren->click();
  EXPECT_EQ(GekozenOptienr, 2);
  EXPECT_EQ(GekozenOptieregelnr,
            Getal("SELECT Nummer FROM Artikeloptieregels2 WHERE Artikelnr = ? AND Optie = 'XL'", {artikel}));

  // An article without lines: accepting hands back nothing.
  const int leeg = NieuwArtikel("Leeg");
  TArtikeloptieSelecteren_Dialoog l(nullptr, leeg);
  // The result lives in shared variables that still held the choice from above; making the dialog
  // sets them to -1, before it is even shown.
  EXPECT_EQ(GekozenOptienr, -1);
  Tonen(l);
  l.Button_Accepteren->click();
  // Accepting without a line still closes with OK, so a caller must look at the numbers and not at
  // the result alone.
  EXPECT_EQ(l.result(), kMrOk);
  EXPECT_EQ(GekozenOptienr, -1);
  EXPECT_EQ(GekozenOptieregelnr, -1);
}

TEST_P(OptieVensters, TheVariantDialogMakesTheVariantOrSaysWhatIsWrong) {
  TVariantToevoegenDialoog d;
  Tonen(d);
  EXPECT_EQ(d.windowTitle(), "Artikelvariant");
  EXPECT_EQ(d.focusWidget(), d.Edit_Variantomschrijving);
  EXPECT_EQ(d.Edit_Basisomschrijving->text(), "Shirt");
  EXPECT_EQ(d.Edit_Verkoopprijs->text(), "19,95") << "the mother's price in the user's form";
  test::Bekijken(d, "variant-toevoegen");
  test::Typen(d.Edit_Variantomschrijving, QString(95, QLatin1Char('x')));  // 5 + 3 + 95 = 103
  GeenStandaardknop(d, d.Edit_Variantomschrijving);
  // The refusal comes as a message, which needs an answer waiting before the click.
  scope->Answer(rMessageDialogAnswer{});
  d.Button_Accepteren->click();
  EXPECT_TRUE(d.isVisible()) << "too long: the dialog stays";
  ASSERT_FALSE(scope->Dialogs().isEmpty());
  EXPECT_TRUE(scope->Dialogs().last().footer.contains("31260"));
  // Refused as a whole: no link row has been left behind.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten"), 0);

  d.Edit_Variantomschrijving->setText("Rood");
  test::Typen(d.Edit_Voorraad, "-5");
  d.Edit_Voorraad->setText("5");
  d.Button_Accepteren->click();
  EXPECT_EQ(d.result(), kMrOk);
  EXPECT_GT(d.NieuwArtikel, 0);
  // The price field was not touched, so the variant takes the mother's 19.95.
  EXPECT_EQ(Waarde("SELECT Prijs FROM Artikels WHERE Nummer = ?", {d.NieuwArtikel}).ToDecimalRaw(), 199500);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikelvarianten WHERE Artikel = ? AND Variant = ?", {artikel, d.NieuwArtikel}),
            1);
  // A stock of 5 is stored raw with four decimals as 50000.
  EXPECT_EQ(Waarde("SELECT Voorraad FROM Artikels WHERE Nummer = ?", {d.NieuwArtikel}).ToDecimalRaw(), 50000);

  // A combination that has no article yet; -1 fills the places of the third and fourth list, which
  // it does not use.
  Db().Execute(
      "INSERT INTO artikeloptievarianten2 (artikelnr, optie1, optie2, optie3, optie4, optietext) VALUES (?, "
      "1, 2, -1, -1, 'Rood - XL')",
      {artikel});
  const int nummer = static_cast<int>(Getal("SELECT nummer FROM artikeloptievarianten2"));
  TVariantToevoegenDialoog t(nullptr, artikel, nummer);
  // Set before showing, so that the dialog opens for an option variant.
  t.Tag = 2;
  Tonen(t);
  // The text comes from the combination row, so the user need not type it.
  EXPECT_EQ(t.Edit_Variantomschrijving->text(), "Rood - XL");
  test::Bekijken(t, "variant-toevoegen-optievariant");
  test::Toets(t.Edit_Variantomschrijving, Qt::Key_Escape);
  EXPECT_EQ(t.result(), kMrCancel);
  EXPECT_TRUE(Waarde("SELECT variantartikelnr FROM artikeloptievarianten2").IsNull()) << "Esc makes nothing";
}

TEST_P(OptieVensters, ThePasteDialogWithAndWithoutInformationPictures) {
  const int bron = NieuwArtikel("Bron", {{"Optie1", "Kleur"}});
  Db().Execute("INSERT INTO Artikeloptieregels1 (Artikelnr, Volgorde, Optie) VALUES (?, 1, 'Rood')", {bron});
  // The copy is kept in a shared place that the dialogs read from; filled once here, it serves the
  // dialogs in the loop and the last one.
  TePlakkenOpties() = OptiesKopieMaken(Db(), bron);
  for (const bool informatie : {false, true}) {
    // The setting is changed before the dialog is made, since it decides whether the box for the
    // information pictures is shown and ticked.
    SetArt_PictureOptionLists(informatie);
    TOptiesPlakkenDialoog d;
    Tonen(d);
    EXPECT_EQ(d.CheckBoxInformatieAfbeeldingen->isVisible(), informatie);
    EXPECT_EQ(d.CheckBoxInformatieAfbeeldingen->isChecked(), informatie);
    EXPECT_FALSE(d.CheckBox_VoorafOpschonen->isChecked());
    EXPECT_TRUE(d.CheckBoxOptie[9]->isChecked());
    EXPECT_EQ(d.CheckBox_OptiesAlsArtikelen->text(), "Instelling van \"Opties als artikelen verwerken\"");
    EXPECT_EQ(d.focusWidget(), d.CheckBoxOptie[0]);
    test::Bekijken(d, informatie ? "opties-plakken-informatie" : "opties-plakken");
    GeenStandaardknop(d, d.CheckBoxOptie[0]);
    test::Toets(d.CheckBoxOptie[0], Qt::Key_Escape);
    EXPECT_EQ(d.result(), kMrCancel);
  }
  // As it opens, every box is ticked: the source's option-as-article flags
  // arrive with its options, without a word.
  Db().Execute("UPDATE Artikels SET optiesalsarikelinverkoop = TRUE WHERE Nummer = ?", {bron});
  TOptiesPlakkenDialoog d;
  Tonen(d);
  // Counted beforehand and compared afterwards: the paste must not add a message of its own.
  const qsizetype meldingen = scope->Dialogs().size();
  d.cxButton1->click();
  EXPECT_EQ(d.result(), kMrOk);
  EXPECT_EQ(scope->Dialogs().size(), meldingen);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Artikeloptieregels1 WHERE Artikelnr = ? AND Optie = 'Rood'", {artikel}), 1)
      << "the current article, without a host";
  EXPECT_EQ(Waarde("SELECT Optie1 FROM Artikels WHERE Nummer = ?", {artikel}).ToText(), "Kleur");
  EXPECT_TRUE(Waarde("SELECT optiesalsarikelinverkoop FROM Artikels WHERE Nummer = ?", {artikel}).ToBool());
}

TEST_P(OptieVensters, AGroupLinkIsTheShopsIdOfTheChosenLevel) {
  Db().Execute("INSERT INTO Artikelgroepen (Omschrijving, Volgorde) VALUES ('Bloemen', 1)");
  const int g = static_cast<int>(Getal("SELECT Artikelgroepnr FROM Artikelgroepen WHERE Omschrijving = 'Bloemen'"));
  // The category hangs under the group just made, so the tree gets two levels to choose from.
  Db().Execute("INSERT INTO Categorieen (Artikelgroep, Categorie, Volgorde) VALUES (?, 'Rozen', 1)", {g});
  const int c = static_cast<int>(Getal("SELECT Categorienr FROM Categorieen WHERE Categorie = 'Rozen'"));
  QString id, naam;
  scope->AnswerForm(kMrCancel);
  EXPECT_FALSE(GroepLinkTagKiezen(id, naam));
  scope->AnswerForm(kMrOk, [&](QDialog& form) {
    auto& d = dynamic_cast<TArtikelgroepSelecterenDialoog&>(form);
    d.show();
    // Walks the whole tree. The level is compared as well as the number, because a group and a
    // category can have the same number.
    for (QTreeWidgetItemIterator it(d.TreeView_Groepen); *it; ++it)
      if (GroepNodeNiveau(*it) == 1 && GroepNodeNummer(*it) == c)
        d.TreeView_Groepen->setCurrentItem(*it);
    d.Button_AccepterenClick();
  });
  ASSERT_TRUE(GroepLinkTagKiezen(id, naam));
  // A category's id is its number plus 10000000: category 7 would give 10000007.
  EXPECT_EQ(id, QString::number(10000000 + c));
  EXPECT_EQ(naam, "Rozen");
}

INSTANTIATE_TEST_SUITE_P(Engines, OptieVensters, ::testing::Values(deSQLite), test::EngineName);
