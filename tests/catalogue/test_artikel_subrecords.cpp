// The editors of one row under the current article, on both engines, run
// as the article window runs them (the row inserted first, the editor
// shown modally, the result read): a special price needs a price type and
// a type the article has once; a levy's amount reaches the row as typed;
// a combination article brings its price and a quantity of 0 becomes 1; a
// partial delivery of the article itself, or of nothing, is removed.
#include "catalogue/D_ArtikelSamengesteldDeellevering.h"
#include "catalogue/D_ArtikelSelecteren.h"
#include "catalogue/D_Artikeloverzicht.h"
#include "catalogue/D_CombinatieartikelWijzigen.h"
#include "catalogue/D_ExtraheffingenWijzigen.h"
#include "catalogue/D_SpecialePrijzenWijzigen.h"
#include "data/datamodule/MBTable.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "platform/ui/U_LookupCombo.h"
#include "support/U_TestToetsen.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"
#include "support/core/U_TestVerwijderen.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

// Drives the row editors against a live database and checks both the dataset's state and the rows
// that end up stored. The fixture makes two articles and leaves the first one current, as the
// article the appended rows belong to. A test appends the row, builds the dialog on it and then
// types or clicks. An answer for a window that will open is queued on the scope before the click
// that opens it, since the click returns only after that window is done. Stored rows are read back
// by SQL and compared as text, and a separate suite pictures the same dialogs.
class SubrecordBasis : public test::TDataModTest {
 protected:
  void SetUp() override {
    test::TDataModTest::SetUp();
    FormRunnerWaits() = {1, 1};
    artikel = NieuwArtikel(QStringLiteral("Tafel"), {{"Prijs", TDbValue::Decimal(1990000)}});
    ander = NieuwArtikel(QStringLiteral("Stoel"),
                         {{"Prijs", TDbValue::Decimal(455000)}, {"Maat", TDbValue(QStringLiteral("hoog"))}});
    if (Dm().Artikels_Table->Active())
      Dm().Artikels_Table->Refresh();
    else
      Dm().Artikels_Table->Open();
    // The subrows take their article number from this current row, as the comparisons with artikel
    // show. A failed ASSERT in SetUp keeps the test body from running at all.
    ASSERT_TRUE(Dm().Artikels_Table->Locate("Nummer", {artikel}));
  }
  static void Open(TDataSet* t) {
    if (!t->Active())
      t->Open();
  }
  // Selecting everything first makes the typed text replace the value shown instead of being
  // inserted into it.
  static void Typ(QLineEdit* e, const QString& tekst) {
    e->setFocus();
    e->selectAll();
    test::Typen(e, tekst);
  }
  // Columns are joined with a colon and rows with a comma, so two rows of two columns read
  // "7:3,8:4". No rows give an empty text, which the tests use to show that nothing was stored.
  QString Rijen(const QString& sql, const QList<TDbValue>& p = {}) {
    QStringList uit;
    for (const TDbRow& r : Db().Execute(sql, p).rows) {
      QStringList velden;
      for (const TDbValue& v : r)
        velden << (v.IsNull() ? QStringLiteral("<null>") : v.ToText());
      uit << velden.join(':');
    }
    return uit.join(',');
  }
  // Chosen as the user chooses: the list's entry activated.
  static void Kies(QComboBox* c, int index) {
    // Qt does not emit activated for an index set from code, so the signal is emitted by hand;
    // otherwise a handler on it would not run.
    c->setCurrentIndex(index);
    emit c->activated(index);
  }
  // An amount as the user types it, in his own notation.
  static QString Bedrag(const char* heel, const char* decimalen) {
    // The decimal sign comes from the current locale: "12" and "50" give "12,50" where that sign
    // is a comma and "12.50" where it is a point.
    return QString::fromLatin1(heel) + QLocale().decimalPoint() + QString::fromLatin1(decimalen);
  }
  // Counts a changed stored row and a new unposted row alike; false therefore means that the
  // editor left nothing pending.
  static bool Bewerkt(const TDataSet* t) { return t->State() == dsEdit || t->State() == dsInsert; }
  int artikel = 0;
  int ander = 0;
};

// Empty classes, because googletest instantiates per suite name: each editor gets its own suite
// with the shared set-up.
class SpecialePrijzen : public SubrecordBasis {};
class Extraheffingen : public SubrecordBasis {};
class Combinatieartikel : public SubrecordBasis {};

TEST_P(SpecialePrijzen, APriceNeedsATypeAndEachTypeIsGivenOnce) {
  Db().Execute("INSERT INTO Prijssoort (Omschrijving) VALUES ('Horeca'), ('Groothandel')");
  // The database hands out the number, so it is read back by name instead of being assumed.
  const qint64 horeca = Waarde("SELECT Nummer FROM Prijssoort WHERE Omschrijving = 'Horeca'").ToInt64();
  TMBTable* t = Dm().Artikelprijzen_Table;
  Open(t);
  t->Append();
  TSpecialePrijzenWijzigenDialoog d;
  // Shown with show() and not exec(), so the test goes on while the editor is open; processing
  // events lets the focus arrive before it is checked.
  d.show();
  QApplication::processEvents();
  EXPECT_EQ(d.windowTitle(), "Speciale prijzen");
  EXPECT_EQ(d.cbPrijssoort->count(), 2);
  EXPECT_EQ(d.cbPrijssoort->itemText(0), "Groothandel") << "by description";
  EXPECT_EQ(QApplication::focusWidget(), d.cbPrijssoort);
  // Without a type: not stored, the editor stays with what was typed.
  Typ(d.edtPrijs, Bedrag("12", "50"));
  d.btnAccepteren->click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(t->State(), dsInsert);
  EXPECT_EQ(Rijen("SELECT Prijs FROM Artikelprijzen"), "");
  // With a type: stored, closed with OK.
  Kies(d.cbPrijssoort, d.cbPrijssoort->findText("Horeca"));
  d.btnAccepteren->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), kMrOk);
  // The expected row also passes through the database: the cast to four decimals gives 12.5 the
  // same text form as the stored price on either engine.
  EXPECT_EQ(Rijen("SELECT ArtikelNummer, PrijssoortNummer, Prijs FROM Artikelprijzen"),
            Rijen("SELECT ?, ?, CAST(12.5 AS DECIMAL(19,4))", {artikel, horeca}));

  // The same type again: refused by the key, the editor stays open.
  t->Append();
  TSpecialePrijzenWijzigenDialoog tweede;
  tweede.show();
  Kies(tweede.cbPrijssoort, tweede.cbPrijssoort->findText("Horeca"));
  Typ(tweede.edtPrijs, "9");
  // Queued before the click, because the refusal is reported in a message that waits for its
  // answer inside the click.
  scope->AnswerButton(100);
  tweede.btnAccepteren->click();
  EXPECT_TRUE(tweede.isVisible());
  EXPECT_TRUE(Bewerkt(t));
  // Cancelled: the row goes, the stored one stays.
  tweede.btnAnnuleren->click();
  EXPECT_FALSE(Bewerkt(t));
  EXPECT_EQ(Waarde("SELECT COUNT(*) FROM Artikelprijzen").ToInt64(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, SpecialePrijzen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

TEST_P(Extraheffingen, TheTypedAmountReachesTheRowAtOnce) {
  Db().Execute("INSERT INTO Ecotaxes (Naam) VALUES ('Verwijderingsbijdrage')");
  const qint64 soort = Waarde("SELECT Nummer FROM Ecotaxes").ToInt64();
  TMBTable* t = Dm().ArtEcotaxes_Table;
  Open(t);
  t->Append();
  EXPECT_EQ(t->FieldByName("Heffing").AsCurrency(), Currency()) << "a new levy starts at 0";
  TExtraheffingenWijzigenDialoog d;
  d.show();
  EXPECT_EQ(d.windowTitle(), "Extra heffingen");
  Kies(d.cbEcotaxes, 0);
  Typ(d.edtHeffing, Bedrag("1", "25"));
  // Raw currency counts ten-thousandths, so 1.25 is 12500. The field holds it while the row is
  // still unposted.
  EXPECT_EQ(t->FieldByName("Heffing").AsCurrency(), Currency::FromRaw(12500)) << "before any accepting";
  EXPECT_EQ(t->FieldByName("Ecotaxesnummer").AsInteger(), soort);
  // Esc is "A&nnuleren".
  test::Toets(d.edtHeffing, Qt::Key_Escape);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  // Rejecting did not end the insert, so the same dialog can be shown again on the same pending
  // row and accepted this time.
  d.show();
  d.btnAccepteren->click();
  EXPECT_EQ(d.result(), kMrOk);
  // The row is posted here by the test itself, after the editor has closed with OK.
  t->Post();
  EXPECT_EQ(Rijen("SELECT Artnummer, Ecotaxesnummer FROM ArtEcotaxes"),
            QStringLiteral("%1:%2").arg(artikel).arg(soort));
}

INSTANTIATE_TEST_SUITE_P(Engines, Extraheffingen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

TEST_P(Combinatieartikel, ThePickedArticleBringsItsPriceAndAQuantityOfZeroBecomesOne) {
  TMBTable* t = Dm().Artikelcombinatie_Table;
  Open(t);
  t->Append();
  TCombinatieartikelWijzigenDialoog d;
  d.show();
  EXPECT_EQ(d.windowTitle(), "Combinatieartikel");
  // A pick that is no article changes nothing.
  scope->AnswerForm(kMrCancel);
  d.btnSelecteren->click();
  EXPECT_EQ(t->FieldByName("Combinatieartikelnr").AsInteger(), artikel) << "the default stays";
  // Plays the selection window: the callback fills the two globals with the pick and the form then
  // answers OK, after which the click handler reads them.
  scope->AnswerForm(kMrOk, [this](QDialog&) {
    GekozenArtikelnr = ander;
    GekozenArtikelnrs = QString::number(ander);
  });
  d.btnSelecteren->click();
  EXPECT_EQ(t->FieldByName("Combinatieartikelnr").AsInteger(), ander);
  // 455000 ten-thousandths is 45.50, the price SetUp gave to the second article.
  EXPECT_EQ(t->FieldByName("Prijs").AsCurrency(), Currency::FromRaw(455000)) << "its sales price";
  EXPECT_EQ(d.edtOmschrijving->text(), "Stoel");
  EXPECT_EQ(d.edtMaat->text(), "hoog");
  Typ(d.edtBijaantalvan, "0");
  // Typing 0 really puts 0 in the field; the 1 found in the stored row below therefore comes from
  // accepting.
  EXPECT_EQ(t->FieldByName("Bijaantalvan").AsCurrency(), Currency());
  d.btnAccepteren->click();
  EXPECT_EQ(d.result(), kMrOk);
  t->Post();
  EXPECT_EQ(Rijen("SELECT Basisartikelnr, Combinatieartikelnr, Bijaantalvan FROM Artcomb"),
            Rijen("SELECT ?, ?, CAST(1 AS DECIMAL(19,4))", {artikel, ander}));
}

TEST_P(Combinatieartikel, APartialDeliveryOfNothingOrOfItselfIsRemoved) {
  TMBTable* t = Dm().artsmengstlddeellevrng_Table;
  Open(t);
  const auto nieuw = [&] {
    t->Append();
    t->FieldByName("basisartnr").SetAsInteger(artikel);
  };
  // The number is captured by value, since the inner callback runs when the selection window
  // opens, long after this lambda has returned.
  const auto kies = [this](int nummer) {
    scope->AnswerForm(kMrOk, [nummer](QDialog&) {
      GekozenArtikelnr = nummer;
      GekozenArtikelnrs = QString::number(nummer);
    });
  };
  {
    // Without a part: nothing stays.
    nieuw();
    TArtikelSamengesteldDeelleveringDialoog d;
    d.show();
    EXPECT_EQ(d.windowTitle(), "Artikel van samengestelde deellevering");
    d.Action_Sluiten->trigger();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(Bewerkt(t));
  }
  {
    // The composed article as its own part: removed.
    nieuw();
    TArtikelSamengesteldDeelleveringDialoog d;
    d.show();
    kies(artikel);
    d.Action_ArtikelSelecteren->trigger();
    d.Action_Sluiten->trigger();
    EXPECT_FALSE(Bewerkt(t));
  }
  // Checks both blocks above at once: neither the row without a part nor the one naming its own
  // article reached the table.
  EXPECT_EQ(Rijen("SELECT samenartnr FROM artsmengstlddeellevrng"), "");
  {
    // A real part: stored, with its days, on Esc too.
    nieuw();
    TArtikelSamengesteldDeelleveringDialoog d;
    d.show();
    kies(ander);
    d.Action_ArtikelSelecteren->trigger();
    EXPECT_EQ(d.edtArtikel->text(), "Stoel, hoog");
    Typ(d.edtDagen, "3");
    // Esc closes this window and keeps the row, unlike the levy editor, where Esc gives Rejected.
    test::Toets(d.edtDagen, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
  }
  EXPECT_EQ(Rijen("SELECT basisartnr, samenartnr, dagendeellevrng FROM artsmengstlddeellevrng"),
            QStringLiteral("%1:%2:3").arg(artikel).arg(ander));
  // Made the article itself afterwards: the stored row is removed (asked).
  ASSERT_FALSE(t->IsEmpty());
  t->Edit();
  TArtikelSamengesteldDeelleveringDialoog d;
  d.show();
  kies(artikel);
  d.Action_ArtikelSelecteren->trigger();
  // Removing a stored row asks first, so the yes is queued before closing. The unposted rows above
  // went without any question.
  test::VerwijderVraagBeantwoorden(*scope, true);
  d.Action_Sluiten->trigger();
  EXPECT_EQ(Rijen("SELECT samenartnr FROM artsmengstlddeellevrng"), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, Combinatieartikel, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace

namespace {

// A suite of its own, so that the Xvfb test at the end can pick it by name.
class SpecialePrijzenBeeld : public SubrecordBasis {};

TEST_P(SpecialePrijzenBeeld, HowTheEditorsAndTheOverviewLook) {
  Db().Execute("INSERT INTO Prijssoort (Omschrijving) VALUES ('Horeca')");
  Db().Execute("INSERT INTO Ecotaxes (Naam) VALUES ('Verwijderingsbijdrage')");
  // Takes the picture under the given name and rejects the dialog, so nothing of it is accepted.
  const auto bekijk = [](QDialog& d, const char* naam) {
    test::Bekijken(d, QString::fromLatin1(naam));
    d.reject();
  };
  TMBTable* prijzen = Dm().Artikelprijzen_Table;
  Open(prijzen);
  prijzen->Append();
  {
    TSpecialePrijzenWijzigenDialoog d;
    bekijk(d, "speciale-prijzen");
  }
  TMBTable* heffingen = Dm().ArtEcotaxes_Table;
  Open(heffingen);
  heffingen->Append();
  {
    TExtraheffingenWijzigenDialoog d;
    bekijk(d, "extra-heffing");
  }
  // The unposted row is cancelled by the test, so no insert stays pending on the table.
  heffingen->Cancel();
  TMBTable* combinaties = Dm().Artikelcombinatie_Table;
  Open(combinaties);
  combinaties->Append();
  {
    TCombinatieartikelWijzigenDialoog d;
    bekijk(d, "combinatieartikel");
  }
  combinaties->Cancel();
  {
    TArtikelSamengesteldDeelleveringDialoog d;
    bekijk(d, "deellevering");
  }
  {
    TArtikeloverzichtDialoog d;
    // The overview gets its article through the form tag, which is therefore set before the window
    // is shown.
    SetFormTag(d, artikel);
    bekijk(d, "artikeloverzicht");
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, SpecialePrijzenBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(SpecialePrijzenBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The filter has to match the instantiation prefix and the suite name above, and the five names
  // are those passed to bekijk; renaming one side means renaming the other.
  test::OpXvfbHerhalen("Engines/SpecialePrijzenBeeld.*",
                       {"speciale-prijzen", "extra-heffing", "combinatieartikel", "deellevering", "artikeloverzicht"});
}

}  // namespace
