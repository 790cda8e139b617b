// The mail-merge recipients window on administrations of real size: what a
// caller's selection ticks and gets back, the buttons that replace or add
// ticks, and a list of a hundred thousand customers opened by reading a
// window of rows.
#include "relations/D_DocumentSamenvoegen.h"

#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_MBQuery.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/ui/U_GridTableView.h"
#include "relations/D_KlantenOpCriteriaZoeken.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// ACallersNumbers and the other small tests count on this size: AllesSelecteren must tick exactly
// 3000, numbers such as 300 must exist and 999999 must not. Change it together with those
// literals.
constexpr test::rBenchGrootte kKlein{.customers = 3000, .customerExtras = true};
// The large test repeats this number in its loop bound and in its expected sizes and last number,
// so the four must change together.
constexpr test::rBenchGrootte kGroot{.customers = 100000, .customerExtras = true};

// Order and duplicates are lost here and text that is no number becomes 0, so use it only where
// the order of the selection doesn't matter.
QSet<int> Nummers(const QStringList& s) {
  QSet<int> n;
  for (const QString& t : s)
    n << t.toInt();
  return n;
}

class DocumentSamenvoegen : public test::TBenchAdministratieTest {
 protected:
  DocumentSamenvoegen() : TBenchAdministratieTest(kKlein) {}
  // The window takes Selectie over while it is being shown, so a test sets its inputs before
  // calling this. Running the pending events lets the work queued by the show finish before
  // anything is checked.
  void Tonen(TdlgDocumentSamenvoegen& d) {
    d.show();
    QApplication::processEvents();
  }
  // The tick the grid shows on the row of the customer (it must be on
  // screen: the first rows).
  Qt::CheckState VinkInGrid(TdlgDocumentSamenvoegen& d, int nummer) {
    TcxGridDBTableView* g = d.Grid_Klanten;
    const int vink = g->ColumnOfField(QStringLiteral("Selected"));
    // Number is a hidden column in this grid, yet its value can still be read through the model,
    // which is how a row is matched to its customer.
    const int nr = g->ColumnOfField(QStringLiteral("Number"));
    EXPECT_GE(vink, 0);
    // The cap keeps the search to the top of the list. A customer past row 60 is reported as a
    // failure, even when the list does hold it.
    for (int r = 0; r < std::min(g->model()->rowCount(), 60); ++r)
      if (g->model()->index(r, nr).data(Qt::EditRole).toInt() == nummer)
        return static_cast<Qt::CheckState>(g->model()->index(r, vink).data(Qt::CheckStateRole).toInt());
    ADD_FAILURE() << "customer " << nummer << " not among the first rows";
    // Neither Checked nor Unchecked, so the caller's own comparison fails too.
    return Qt::PartiallyChecked;
  }
};

TEST_P(DocumentSamenvoegen, ACallersNumbersAreTickedAndCancelGivesNothing) {
  TdlgDocumentSamenvoegen d;
  d.Selectie = QStringList{"5", "17", "30"};
  Tonen(d);
  EXPECT_TRUE(d.Selectie.isEmpty()) << "taken over when shown";
  EXPECT_EQ(d.Aangevinkt(), (QSet<int>{5, 17, 30}));
  EXPECT_EQ(d.Label_Aantal->text(), QStringLiteral("Aantal selecties: 3"));
  EXPECT_EQ(d.GroupBox_Klanten->title(), QStringLiteral("Klanten"));
  EXPECT_EQ(VinkInGrid(d, 5), Qt::Checked);
  EXPECT_EQ(VinkInGrid(d, 6), Qt::Unchecked);
  EXPECT_FALSE(d.Panel_LosseEmailAdressen->isVisible());
  EXPECT_TRUE(d.Grid_Klanten->ColumnVisible(QStringLiteral("Bedrijfsnaam")));
  EXPECT_FALSE(d.Grid_Klanten->ColumnVisible(QStringLiteral("Number")));
  // Space on the current row (the first) ticks it; again unticks it.
  d.Grid_Klanten->setFocus();
  // Space works on the dataset's current row, so the cursor is put on the first row. That customer
  // must not be 5, 17 or 30, or the first key press would untick it.
  d.Lijst()->First();
  const int eerste = d.Lijst()->FieldByName(QStringLiteral("Number")).AsInteger();
  QKeyEvent spatie(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  // sendEvent handles the key before it returns and leaves the event with the caller, so the same
  // object can be sent again below.
  QApplication::sendEvent(d.Grid_Klanten, &spatie);
  EXPECT_TRUE(d.Aangevinkt().contains(eerste));
  EXPECT_EQ(VinkInGrid(d, eerste), Qt::Checked);
  QApplication::sendEvent(d.Grid_Klanten, &spatie);
  EXPECT_FALSE(d.Aangevinkt().contains(eerste));
  // At this point 5, 17 and 30 are still ticked, so an empty Selectie afterwards shows that
  // cancelling does not hand the ticks back.
  d.Button_Annuleren->click();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_TRUE(d.Selectie.isEmpty());
}

TEST_P(DocumentSamenvoegen, OddNumbersTickNothingAndAcceptGivesTheListsOrder) {
  // Deleted before the window opens, so that 40 is a well-formed number without a customer.
  Db().Execute(QStringLiteral("DELETE FROM Klanten WHERE Nummer = ?"), {40});
  TdlgDocumentSamenvoegen d;
  // Of these, 12 counts once although given twice, and " 7 " is accepted with its spaces. The
  // text, the negative number, the deleted 40 and the number beyond the last customer tick
  // nothing, which leaves 7, 12 and 300.
  d.Selectie = QStringList{"abc", "-1", "300", "12", "12", "40", "999999", " 7 "};
  Tonen(d);
  EXPECT_EQ(d.Aangevinkt(), (QSet<int>{7, 12, 300}));
  d.Button_Accepteren->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  // The caller gave 300 before 12 and 7. The result follows the list instead, and 7 comes back
  // without its spaces.
  EXPECT_EQ(d.Selectie, (QStringList{"7", "12", "300"}));
}

TEST_P(DocumentSamenvoegen, NewsletterReplacesTheTicksAndTheQueryAddsToThem) {
  // The test expects exactly these three after the newsletter button, so the bench data may not
  // contain other customers with Nieuwsbrief set.
  Db().Execute(QStringLiteral("UPDATE Klanten SET Nieuwsbrief = ? WHERE Nummer IN (100, 200, 300)"), {true});
  TdlgDocumentSamenvoegen d;
  d.Selectie = QStringList{"1", "2"};
  Tonen(d);
  d.Button_Nieuwsbrief->click();
  // 1 and 2 are gone: the button replaces the ticks rather than adding to them.
  EXPECT_EQ(d.Aangevinkt(), (QSet<int>{100, 200, 300}));
  d.Button_NietsSelecteren->click();
  EXPECT_TRUE(d.Aangevinkt().isEmpty());
  d.Button_AllesSelecteren->click();
  EXPECT_EQ(d.Aangevinkt().size(), 3000);
  EXPECT_EQ(d.Label_Aantal->text(), QStringLiteral("Aantal selecties: 3000"));

  // Brings the 3000 ticks back to three, because with everything ticked an addition could not be
  // seen.
  d.Button_Nieuwsbrief->click();
  // The customer query, marked as called from here: its accept adds.
  rKlantCriteriaVraag vraag;
  vraag.postcode = true;
  vraag.postcodeVan = QStringLiteral("1000");
  vraag.postcodeTot = QStringLiteral("1999");
  // The same postcode range is typed into the form below, so this gives the expected numbers
  // without the window. An empty result would make the check on adding meaningless, hence the
  // assert.
  const QList<int> gevonden = KlantenOpCriteriaNummers(Db(), vraag);
  ASSERT_FALSE(gevonden.isEmpty());
  // The answer has to be ready before the click that opens the form. Casting to a reference throws
  // when some other form appears.
  scope->AnswerForm(QDialog::Accepted, [](QDialog& f) {
    auto& z = dynamic_cast<TKlantenOpCriteriaZoekenVenster&>(f);
    EXPECT_TRUE(z.DocumentSamenvoegenDialoog);
    z.CheckBox_Postcode->setChecked(true);
    z.Edit_PostcodeVan->setText(QStringLiteral("1000"));
    z.Edit_PostcodeTot->setText(QStringLiteral("1999"));
    z.Button_Zoeken->click();
    z.Button_Accepteren->click();
  });
  d.Button_OpCriteriaZoeken->click();
  QSet<int> verwacht(gevonden.begin(), gevonden.end());
  // A union: a newsletter customer who also lives in the postcode range counts once, both here and
  // in the label.
  verwacht += QSet<int>{100, 200, 300};
  EXPECT_EQ(d.Aangevinkt(), verwacht);
  EXPECT_EQ(d.Label_Aantal->text(), QStringLiteral("Aantal selecties: %1").arg(verwacht.size()));
  d.Button_Accepteren->click();
  EXPECT_EQ(Nummers(d.Selectie), verwacht);
}

TEST_P(DocumentSamenvoegen, ListsThePreferredAddressAndShowsTheLooseAddresses) {
  // Customer 9: an invoice address before its postal one.
  Db().Execute(QStringLiteral("DELETE FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = 9"));
  // The postal address has Volgorde 1 and the invoice address 2, so taking the first by Volgorde
  // would give Postweg. Expecting Factuurlaan proves that the address type decides.
  Db().Execute(
      QStringLiteral("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat, "
                     "Huisnummer, Huisnrtoevoeging, Postcode, Plaats) VALUES ('K', 9, 'P', 1, 'Postweg', "
                     "'1', '', '1111 AA', 'Postdorp'), ('K', 9, 'F', 2, 'Factuurlaan', '22', 'b', '2222 BB', "
                     "'Factuurstad')"));
  TdlgDocumentSamenvoegen d;
  d.LosseEmailAdressen = true;
  Tonen(d);
  EXPECT_TRUE(d.Panel_LosseEmailAdressen->isVisible());
  ASSERT_TRUE(d.Lijst()->Locate(QStringLiteral("Number"), {9}));
  EXPECT_EQ(d.Lijst()->FieldByName(QStringLiteral("Adres")).AsString(), QStringLiteral("Factuurlaan 22 b"));
  EXPECT_EQ(d.Lijst()->FieldByName(QStringLiteral("Plaats")).AsString(), QStringLiteral("Factuurstad"));
  // OpXvfbHerhalen at the end of the file is given the same name, so rename both together.
  test::Bekijken(d, "geadresseerden");
  // Hidden and shown again because the new setting has to take effect on a second show of the same
  // window.
  d.hide();
  // With the mail selection the customer's own columns.
  d.MailadresSelectie = true;
  Tonen(d);
  ASSERT_TRUE(d.Lijst()->Locate(QStringLiteral("Number"), {9}));
  EXPECT_EQ(d.Lijst()->FieldByName(QStringLiteral("Adres")).AsString(),
            Db().Execute(QStringLiteral("SELECT StraatNummer FROM Klanten WHERE Nummer = 9")).Scalar().ToText());
  d.hide();
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentSamenvoegen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// The bench size is fixed in the fixture's constructor, so the large administration needs a
// fixture of its own.
class DocumentSamenvoegenGroot : public test::TBenchAdministratieTest {
 protected:
  DocumentSamenvoegenGroot() : TBenchAdministratieTest(kGroot) {}
};

TEST_P(DocumentSamenvoegenGroot, AHundredThousandCustomersOpenOnAWindowOfRows) {
  QStringList alle;
  for (int n = 1; n <= 100000; ++n)
    alle << QString::number(n);
  TdlgDocumentSamenvoegen d;
  d.Selectie = alle;
  qint64 rijenKlanten = 0;
  // Statements with "WHERE Nummer IN" look customers up by number and are left out of the count.
  // The rows of all other statements count, whichever table they read.
  Db().SetStatementHook([&](const QString& sql, const TDbResult& r) {
    if (!sql.contains(QLatin1String("WHERE Nummer IN"), Qt::CaseInsensitive))
      rijenKlanten += static_cast<qint64>(r.rows.size());
  });
  d.show();
  QApplication::processEvents();
  // Removed before accepting, so that only the opening is measured, and because the hook refers to
  // a local variable of this test.
  Db().SetStatementHook({});
  EXPECT_EQ(d.Aangevinkt().size(), 100000);
  // The list itself: no more than a window of the model's rows.
  EXPECT_LE(rijenKlanten, TDataSetModel::kMaxWindow + 64) << "rows the list read";
  EXPECT_GT(rijenKlanten, 0);
  d.Button_Accepteren->click();
  // Stops here on a wrong size, since front and back may not be called on an empty list.
  ASSERT_EQ(d.Selectie.size(), 100000);
  EXPECT_EQ(d.Selectie.front(), QStringLiteral("1"));
  EXPECT_EQ(d.Selectie.back(), QStringLiteral("100000"));
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentSamenvoegenGroot, ::testing::Values(deSQLite, dePostgreSQL),
                         test::EngineName);

TEST(DocumentSamenvoegenOpX, TheWindowOnXvfbWithOpenbox) {
  // The filter is spelled from the Engines prefix, the test's name and the engine name, so
  // renaming any of them means changing it here.
  test::OpXvfbHerhalen("Engines/DocumentSamenvoegen.ListsThePreferred*/SQLite", {"geadresseerden"});
}

}  // namespace
}  // namespace brevanto
