// The discounts window "Kortingen" on both engines, through the data
// module's real tables and events: a scheme made there priced at once by the
// customer price, the rows it refuses, the total-amount steps read and
// written exactly, the guard that keeps the window open without a booking
// article, coupon articles and gift steps through their dialogs; and how
// the window and its dialogs look and walk with the keyboard.
#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_CadeauArtikelenGroepenWijzigen.h"
#include "catalogue/D_CadeauArtikelenWijzigen.h"
#include "catalogue/D_KortingsbonnenWijzigen.h"
#include "catalogue/D_Kortingsschemas.h"
#include "catalogue/U_Prijs.h"
#include "data/datamodule/MBTable.h"
#include "data/settings/U_Instellingen.h"
#include "data/settings/U_InstellingenKortingen.h"
#include "foundation/U_FormRunner.h"
#include "platform/ui/U_GridTableView.h"
#include "support/U_TestNetwork.h"
#include "support/U_TestToetsen.h"
#include "support/U_TestXServer.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Text typed into a bound field: shown, and handed to the record as a
// user's typing is.
void Invullen(QLineEdit* e, const QString& tekst) {
  // QLineEdit::setText sends textChanged but not textEdited, so the signal is sent by hand.
  // Without it, code that listens for the user's own typing would miss the new text and the record
  // would keep its old value.
  e->setText(tekst);
  Q_EMIT e->textEdited(tekst);
}

class KortingenVenster : public test::TDataModTest {
 protected:
  void SetUp() override {
    TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
  }
  void TearDown() override {
    // The default locale belongs to the whole process. The total-amount test sets it to Dutch, so
    // it is put back here, where it also happens after a failed assertion, and later tests don't
    // read "2.5" by Dutch rules.
    QLocale::setDefault(QLocale::c());
    TDataModTest::TearDown();
  }
  qint64 Getal(const QString& sql, const QList<TDbValue>& w = {}) { return Waarde(sql, w).ToInt64(); }
  // Builds the decimal from Currency's raw value, so a price in test data has the same scale as
  // the prices the code compares it with and doesn't pass through a double.
  static TDbValue D(const char* t) { return TDbValue::Decimal(Currency::FromText(QString::fromLatin1(t)).Raw()); }
};

TEST_P(KortingenVenster, ASchemeMadeHereIsPricedAtOnceAndItsRowsNeedAllThreeFields) {
  auto venster = std::make_unique<TKortingschemasDialoog>(nullptr);
  TKortingschemasDialoog& d = *venster;
  EXPECT_EQ(d.PageControl->currentWidget(), d.tabKortingsschemas);
  d.ActiesBijwerken();
  EXPECT_FALSE(d.Action_Bestand_Kortingschema_Verwijderen->isEnabled());
  EXPECT_FALSE(d.grpRegels->isEnabled());

  // A new scheme shows at once with one row from 1 to 999999999 at 0 %.
  d.Action_Bestand_Kortingschema_Nieuw->trigger();
  TMBTable& s = *Dm().Kortingschema_Table;
  TMBTable& r = *Dm().Kortingschemaregels_Table;
  // The new scheme is the table's current record after the action, so its number can be read here.
  // The queries below use it to look only at this scheme's rows.
  const int schema = s.FieldByName(QStringLiteral("Nummer")).AsInteger();
  ASSERT_GT(schema, 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Kortingschema WHERE Nummer = ?", {schema}), 1);
  ASSERT_EQ(Getal("SELECT COUNT(*) FROM Kortingschemaregels WHERE Schemanummer = ?", {schema}), 1);
  EXPECT_EQ(Getal("SELECT Van FROM Kortingschemaregels WHERE Schemanummer = ?", {schema}), 1);
  EXPECT_EQ(Getal("SELECT Tm FROM Kortingschemaregels WHERE Schemanummer = ?", {schema}), 999999999);
  EXPECT_EQ(Waarde("SELECT Korting FROM Kortingschemaregels WHERE Schemanummer = ?", {schema}).ToDecimalRaw(), 0);
  EXPECT_TRUE(d.grpRegels->isEnabled());
  EXPECT_TRUE(d.Action_Bestand_Kortingschema_Verwijderen->isEnabled());
  EXPECT_TRUE(d.Action_Bewerken_Kortingschema_OngedaanMaken->isEnabled());
  // The window isn't shown in this test, so the application may have no focus widget. The window's
  // own focus widget then tells which field would get the keys.
  EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : d.focusWidget(), d.edtSchemaNaam);
  // A cleared name is stored as "-".
  Invullen(d.edtSchemaNaam, QString());
  // The close check is called on its own: it writes the pending edit, which the next query reads
  // back from the database, and leaves the window usable for the steps that follow.
  ASSERT_TRUE(d.FormCloseQuery());
  EXPECT_EQ(Waarde("SELECT Naam FROM Kortingschema WHERE Nummer = ?", {schema}).ToText(), QStringLiteral("-"));

  // The first row: 10 % from 5 pieces on.
  ASSERT_TRUE(r.Locate(QStringLiteral("Van"), {1}));
  r.Edit();
  Invullen(d.edtVan, QStringLiteral("5"));
  Invullen(d.edtKorting, QStringLiteral("10"));
  r.Post();
  // A new row left without "t/m" is named and not stored.
  d.Action_Kortingsschemas_Kortingen_Nieuw->trigger();
  ASSERT_EQ(r.State(), dsInsert);
  EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : d.focusWidget(), d.edtVan);
  Invullen(d.edtVan, QStringLiteral("100"));
  Invullen(d.edtTm, QString());
  Invullen(d.edtKorting, QStringLiteral("50"));
  // The reply to the message is set up first, because the message comes up inside FormCloseQuery
  // and has to be answered there.
  scope->Answer({});
  EXPECT_FALSE(d.FormCloseQuery());
  ASSERT_TRUE(scope->Shown(5029));
  // The field's name may stand in either part of the message, so both are searched.
  const QString tekst = scope->Dialogs().last().instruction + scope->Dialogs().last().content;
  EXPECT_TRUE(tekst.contains(QStringLiteral("t/m"))) << tekst.toStdString();
  // The refused row stays in insert state with what was typed, so the user can still complete it.
  // The database still holds just the first row.
  EXPECT_EQ(r.State(), dsInsert);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Kortingschemaregels WHERE Schemanummer = ?", {schema}), 1);
  // Drops the incomplete row. Left pending, it would make the close check at the end of the test
  // refuse again.
  r.Cancel();

  // The customer price applies it at once.
  const int artikel = NieuwArtikel("Schroef", {{"Prijs", D("2")}, {"Kortingschema", schema}});
  // The amount is for the whole quantity. One piece lies below the row that starts at 5 and costs
  // 1 x 2 = 2; five pieces cost 5 x 2 = 10, less 10 % is 9.
  const rKlantPrijs een = KlantPrijsVanArtikel(artikel, -1, Currency::FromInteger(1));
  const rKlantPrijs vijf = KlantPrijsVanArtikel(artikel, -1, Currency::FromInteger(5));
  EXPECT_EQ(een.bedrag, Currency::FromInteger(2));
  EXPECT_EQ(vijf.bedrag, Currency::FromInteger(9));
  EXPECT_DOUBLE_EQ(vijf.kortingspercentage, 10.0);
  ASSERT_TRUE(d.FormCloseQuery());
  d.reject();
}

TEST_P(KortingenVenster, TheTotalAmountStepsAreReadAndWrittenExactly) {
  // Set before the window is made, because its fields show and read amounts in the default locale:
  // the stored "2.5" appears as "2,5".
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  InstellingOpslaan("Discount_OnTotalAmount_From", "100");
  InstellingOpslaan("Discount_OnTotalAmount_Discount", "2.5");
  // Written by an older workstation in the user's format.
  InstellingOpslaan("Discount_OnTotalAmount_From2", "250,75");
  // A text that is no number; the window shows it as 0.
  InstellingOpslaan("Discount_OnTotalAmount_Discount2", "veel");
  SetDiscount_OnTotalAmount_Apply(true);
  {
    TKortingschemasDialoog d(nullptr);
    // The field arrays count from 0 and the setting names from 1, the first without a number:
    // index 0 is "..._From", index 1 "..._From2" and index 7 "..._From8".
    EXPECT_EQ(d.edtVanafBedrag[0]->text(), QStringLiteral("100"));
    EXPECT_EQ(d.edtKortingBedrag[0]->text(), QStringLiteral("2,5"));
    EXPECT_EQ(d.edtVanafBedrag[1]->text(), QStringLiteral("250,75"));
    EXPECT_EQ(d.edtKortingBedrag[1]->text(), QStringLiteral("0"));
    EXPECT_TRUE(d.chkTotaalToepassen->isChecked());
    // isHidden tells whether the group itself was hidden. isVisible would be false here in either
    // case, because the window hasn't been shown.
    EXPECT_FALSE(d.grpTotaalStappen->isHidden());
    // The booking article was made and remembered, and is shown.
    EXPECT_GT(d.TotaalBedrag_GelijkAanArtikel, 0);
    EXPECT_EQ(GetDiscount_OnTotalAmount_EqualsArticle(), d.TotaalBedrag_GelijkAanArtikel);
    EXPECT_FALSE(d.lblTotaalArtikel->text().isEmpty());
    // Set without textEdited, unlike in Invullen, so these steps must reach the settings without
    // that signal by the time the window has closed.
    d.edtVanafBedrag[2]->setText(QStringLiteral("12,5"));
    d.edtKortingBedrag[2]->setText(QStringLiteral("abc"));
    // In the Dutch format the point groups thousands and the comma starts the decimals, so this is
    // stored as "1234.5678" with its four decimals kept.
    d.edtVanafBedrag[7]->setText(QStringLiteral("1.234,5678"));
    d.rbBedrag->setChecked(true);
    d.chkKortingsbonnenGebruiken->setChecked(true);
    d.reject();
    EXPECT_FALSE(d.isVisible());
  }
  EXPECT_EQ(InstellingOphalen("Discount_OnTotalAmount_From3"), QStringLiteral("12.5"));
  EXPECT_EQ(InstellingOphalen("Discount_OnTotalAmount_Discount3"), QStringLiteral("0"));
  EXPECT_EQ(InstellingOphalen("Discount_OnTotalAmount_From8"), QStringLiteral("1234.5678"));
  // This field wasn't touched, yet closing rewrote the old "250,75" with a decimal point, so the
  // stored text no longer depends on a locale.
  EXPECT_EQ(InstellingOphalen("Discount_OnTotalAmount_From2"), QStringLiteral("250.75"));
  EXPECT_EQ(GetDiscount_OnTotalAmount_FromBedrag(2), Currency::FromText(u"250.75"));
  EXPECT_EQ(GetDiscount_OnTotalAmount_PercentualOrAmount(), 1);
  EXPECT_TRUE(GetDiscount_Coupon_Use());
  EXPECT_TRUE(GetDiscount_OnTotalAmount_Apply());
}

TEST_P(KortingenVenster, WithoutABookingArticleTheWindowStaysOpen) {
  TKortingschemasDialoog d(nullptr);
  d.show();
  // Starts from another page, so the check below proves that the refused close itself brings the
  // total-amount page forward.
  d.PageControl->setCurrentWidget(d.tabKortingsschemas);
  d.chkTotaalToepassen->setChecked(true);
  // As when no administrative article could be made.
  d.TotaalBedrag_GelijkAanArtikel = -1;
  scope->Answer({});
  d.reject();
  EXPECT_TRUE(d.isVisible());
  EXPECT_TRUE(scope->Shown(5030));
  EXPECT_EQ(scope->Dialogs().last().title, QStringLiteral("Kortingen"));
  EXPECT_EQ(d.PageControl->currentWidget(), d.tabTotaalbedrag);
  // Switched off, it closes.
  d.chkTotaalToepassen->setChecked(false);
  d.reject();
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(GetDiscount_OnTotalAmount_Apply());
}

TEST_P(KortingenVenster, TheCouponPageOnRequestCouponArticlesAndCustomers) {
  // A global request that the constructor reads and clears, so it has to be set before the window
  // is made and serves one opening only.
  KortingenOpKortingsbonnen = true;
  TKortingschemasDialoog d(nullptr);
  EXPECT_EQ(d.PageControl->currentWidget(), d.tabKortingsbonnen);
  EXPECT_FALSE(KortingenOpKortingsbonnen) << "cleared after use";
  EXPECT_EQ(d.tabsBonDetail->currentWidget(), d.tabBonAdministratief);
  d.ActiesBijwerken();
  EXPECT_FALSE(d.Action_Kortingsbonnen_Wijzigen->isEnabled());
  EXPECT_FALSE(d.Action_Kortingsbonnen_Verwijderen->isEnabled());
  const int vaas = NieuwArtikel("Vaas", {{"Maat", QStringLiteral("groot")}});
  const int kan = NieuwArtikel("Kan");

  // A new coupon through its dialog.
  scope->AnswerForm(0, [](QDialog& f) {
    auto& dlg = static_cast<TKortingsbonnenWijzigenDialoog&>(f);
    // Typed key by key, so the field cleans the code as it would for a user: the space becomes an
    // underscore.
    test::Typen(dlg.edtBoncode, QStringLiteral("KERST 24"));
    EXPECT_EQ(dlg.edtBoncode->text(), QStringLiteral("KERST_24"));
    EXPECT_TRUE(dlg.Accepteren());
  });
  d.Action_Kortingsbonnen_Nieuw->trigger();
  EXPECT_EQ(scope->Forms().last(), QStringLiteral("KortingsbonnenWijzigenDialoog"));
  ASSERT_EQ(Getal("SELECT COUNT(*) FROM Kortingsbonnen WHERE Boncode = 'KERST_24'"), 1);
  d.ActiesBijwerken();
  EXPECT_TRUE(d.Action_Kortingsbonnen_Wijzigen->isEnabled());
  // "Gelijk aan artikel:": the administrative coupon article.
  EXPECT_FALSE(d.lblBonArtikel->text().isEmpty());
  const int bon = static_cast<int>(Getal("SELECT Nummer FROM Kortingsbonnen WHERE Boncode = 'KERST_24'"));

  // The booking article picked and stored at once.
  scope->AnswerForm(1, [vaas](QDialog&) {
    // The picker hands its choice back through these globals, so the handler fills them in its
    // place.
    GekozenArtikelnr = vaas;
    GekozenArtikelnrs = QString::number(vaas);
    GekozenArtikelOmschrijving = QStringLiteral("Vaas, groot");
  });
  d.Action_Kortingsbonnen_Selecteren->trigger();
  EXPECT_EQ(Getal("SELECT Artikelnr FROM Kortingsbonnen WHERE Nummer = ?", {bon}), vaas);
  EXPECT_EQ(d.lblBonArtikel->text(), QStringLiteral("Vaas, groot"));

  // The article list shows with its box.
  d.chkArtikelspecifiek->setChecked(true);
  EXPECT_FALSE(d.pnlBonArtikelen->isHidden());
  d.chkArtikelspecifiek->setChecked(false);
  EXPECT_TRUE(d.pnlBonArtikelen->isHidden());
  // Articles picked: each number once, the texts that are no number left
  // out.
  scope->AnswerForm(1, [vaas, kan](QDialog&) {
    GekozenArtikelnr = vaas;
    GekozenArtikelnrs = QStringLiteral("%1,abc,%1, %2").arg(vaas).arg(kan);
  });
  d.Action_Kortingsbonnen_Artikelspecifiek_Nieuw->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM kortingsbonart WHERE bonnr = ?", {bon}), 2);
  // One already in the list is refused by the key; the table says so.
  scope->AnswerForm(1, [vaas](QDialog&) {
    GekozenArtikelnr = vaas;
    GekozenArtikelnrs = QString::number(vaas);
  });
  scope->Answer({});
  d.Action_Kortingsbonnen_Artikelspecifiek_Nieuw->trigger();
  EXPECT_TRUE(scope->Shown(30753));
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM kortingsbonart WHERE bonnr = ?", {bon}), 2);
  // The refused insert is cancelled, not left pending, so the table is ready for the next action.
  EXPECT_EQ(Dm().kortingsbonart_Table->State(), dsBrowse);

  // A refused delete confirmation leaves the coupon, without a further word.
  const qsizetype vooraf = scope->Dialogs().size();
  scope->AnswerForm(QDialog::Rejected);
  d.Action_Kortingsbonnen_Verwijderen->trigger();
  EXPECT_EQ(scope->Forms().last(), QStringLiteral("VerwijderUitDB_OrdDialoog"));
  EXPECT_EQ(scope->Dialogs().size(), vooraf);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Kortingsbonnen WHERE Nummer = ?", {bon}), 1);
  ASSERT_TRUE(d.FormCloseQuery());
  d.reject();
}

TEST(KortingenKeuze, APickersAnswerGivesEachNumberOnce) {
  // The second 5 is dropped and the space before 7 ignored; "abc", the empty part, 0, -3 and "8x"
  // are no valid article numbers. The order of the text is kept.
  EXPECT_EQ(ArtikelnummersUitKeuze(QStringLiteral("5,abc,5, 7,,0,-3,8x")), (QList<int>{5, 7}));
  EXPECT_TRUE(ArtikelnummersUitKeuze(QString()).isEmpty());
}

TEST_P(KortingenVenster, GiftStepsAndArticlesAreStoredOnlyWhenAccepted) {
  TKortingschemasDialoog d(nullptr);
  const int vaas = NieuwArtikel("Vaas", {{"Maat", QStringLiteral("groot")}});
  // Cancelled: nothing stored.
  scope->AnswerForm(0, [](QDialog& f) {
    Invullen(static_cast<TCadeauArtikelenGroepenWijzigenDialoog&>(f).edtBedrag, QStringLiteral("50"));
  });
  d.Action_CadeauArtikelen_Groep_Nieuw->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Cadartgroep"), 0);
  // The new step was already an open insert while its dialog was up; cancelling must end that
  // insert as well as store nothing.
  EXPECT_EQ(Dm().CadArtGroep_Table->State(), dsBrowse);
  // Accepted: stored with the amount as typed.
  scope->AnswerForm(1, [](QDialog& f) {
    auto& dlg = static_cast<TCadeauArtikelenGroepenWijzigenDialoog&>(f);
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : dlg.focusWidget(), dlg.edtBedrag);
    Invullen(dlg.edtBedrag, QStringLiteral("75.5"));
  });
  d.Action_CadeauArtikelen_Groep_Nieuw->trigger();
  ASSERT_EQ(Getal("SELECT COUNT(*) FROM Cadartgroep"), 1);
  EXPECT_EQ(Waarde("SELECT Bedrag FROM Cadartgroep").ToDecimalRaw(), Currency::FromText(u"75.5").Raw());
  d.ActiesBijwerken();
  ASSERT_TRUE(d.Action_CadeauArtikelen_Artikelen_Nieuw->isEnabled());
  // A gift article: its dialog sets the price and presses "&Selecteren",
  // whose picker takes the second answer.
  scope->AnswerForm(1, [](QDialog& f) {
    auto& dlg = static_cast<TCadeauArtikelenWijzigenDialoog&>(f);
    Invullen(dlg.edtPrijs, QStringLiteral("1"));
    // The click runs the picker to its end inside this handler, so the labels can be checked on
    // the next line. The price was typed before the pick and has to survive it.
    dlg.btnSelecteren->click();
    EXPECT_EQ(dlg.lblOmschrijving->text(), QStringLiteral("Vaas"));
    EXPECT_EQ(dlg.lblMaat->text(), QStringLiteral("groot"));
  });
  // Queued before the trigger too: answers are used in the order given, the outer dialog first and
  // the picker it opens second.
  scope->AnswerForm(1, [vaas](QDialog&) {
    GekozenArtikelnr = vaas;
    GekozenArtikelnrs = QString::number(vaas);
  });
  d.Action_CadeauArtikelen_Artikelen_Nieuw->trigger();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM CadArtArtikelen WHERE Artikelnr = ?", {vaas}), 1);
  EXPECT_EQ(Waarde("SELECT Prijs FROM CadArtArtikelen").ToDecimalRaw(), Currency::FromInteger(1).Raw());
  d.reject();
}

BREVANTO_ON_BOTH_ENGINES(KortingenVenster);

// How the window and its dialogs look, and their keys on a real display.
class KortingenBeeld : public KortingenVenster {};

TEST_P(KortingenBeeld, HowTheyLook) {
  TKortingschemasDialoog d(nullptr);
  // One name per page, in tab order, since the loop uses the page index to pick it. A new page
  // needs a name here.
  const char* namen[] = {"kortingen-schemas", "kortingen-vormen", "kortingen-totaal", "kortingen-bonnen",
                         "kortingen-cadeau"};
  d.chkTotaalToepassen->setChecked(true);
  d.chkKortingsbonnenGebruiken->setChecked(true);
  for (int i = 0; i < d.PageControl->count(); ++i) {
    d.PageControl->setCurrentIndex(i);
    test::Bekijken(d, QString::fromLatin1(namen[i]));
  }
  d.resize(1024, 768);
  d.PageControl->setCurrentWidget(d.tabKortingsbonnen);
  // Unticked before closing, so the guard on the booking article has no reason to keep the window
  // open.
  d.chkTotaalToepassen->setChecked(false);
  d.reject();
  // The dialog works on the table's current record, so a new coupon has to be begun before it is
  // made.
  Dm().Kortingsbonnen_Table->Insert();
  {
    TKortingsbonnenWijzigenDialoog bon(nullptr);
    test::Bekijken(bon, "kortingsbon-wijzigen");
    bon.reject();
  }
  Dm().CadArtGroep_Table->Insert();
  {
    TCadeauArtikelenGroepenWijzigenDialoog stap(nullptr);
    test::Bekijken(stap, "cadeau-stap");
  }
  // This dialog was only pictured, not rejected as the coupon dialog was, so its insert is ended
  // by hand.
  Dm().CadArtGroep_Table->Cancel();
}

TEST_P(KortingenBeeld, TheKeysOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TKortingschemasDialoog d(nullptr);
  d.show();
  d.activateWindow();
  // The X server sends real keys to the active window, and activation comes some time after the
  // request, so pressing keys before this wait could lose them.
  ASSERT_TRUE(test::WaitUntil([&] { return d.isActiveWindow(); })) << "the window never became active";
  EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(d.viewSchemas)) << test::FocusNaam();
  // Enter in the grid never closes; no button is the default.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(d.isVisible());
  test::XToetsen({"key", "Tab"});
  EXPECT_NE(QApplication::focusWidget(), nullptr);
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(d.isVisible()) << "Esc closes through the close checks";

  // The coupon dialog: the code first, Enter keeps it open, Esc cancels.
  Dm().Kortingsbonnen_Table->Insert();
  TKortingsbonnenWijzigenDialoog bon(nullptr);
  bon.show();
  bon.activateWindow();
  ASSERT_TRUE(test::WaitUntil([&] { return bon.isActiveWindow(); }));
  EXPECT_EQ(QApplication::focusWidget(), bon.edtBoncode) << test::FocusNaam();
  test::XToetsen({"type", "a-b"});
  EXPECT_EQ(bon.edtBoncode->text(), QStringLiteral("a_b"));
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(bon.isVisible());
  test::XToetsen({"key", "Escape"});
  EXPECT_FALSE(bon.isVisible());
  // Esc also ended the insert begun above, so no half-made coupon stays in the table.
  EXPECT_EQ(Dm().Kortingsbonnen_Table->State(), dsBrowse);
}

// Looks and keys are run on SQLite alone. Deriving from KortingenVenster brings its helpers but
// not its tests, which googletest ties to the suite they were written for.
INSTANTIATE_TEST_SUITE_P(Engines, KortingenBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(KortingenBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The filter is built from the "Engines" prefix and the fixture's name, and the pictures are
  // named in HowTheyLook. Renaming any of these means changing it here too.
  test::OpXvfbHerhalen("Engines/KortingenBeeld.*", {"kortingen-schemas", "kortingen-totaal", "kortingen-bonnen",
                                                    "kortingsbon-wijzigen", "cadeau-stap"});
}

}  // namespace
