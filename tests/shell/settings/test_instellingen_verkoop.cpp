// The settings window's sales and purchase pages: every control to its key
// and back, on both engines; the status and payment-term lists (cleared,
// unchosen, a row that is gone); and giving the empty-sales status to the
// handlings that exist, also on an administration of real size.
#include "shell/settings/U_InstellingenVerkoopInkoop.h"

#include "shell/instellingen_documenten_helpers.h"
#include "support/core/U_TestBenchData.h"

#include "foundation/D_Vordering.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSet>

#include <iostream>

#include <map>

using namespace brevanto;

namespace {

// Fills the lists before a test runs: two statuses and two payment terms, whose row numbers are
// kept because the settings store such a number and not the text. The window of the base fixture
// is reached through dlg.
class InstellingenVerkoop : public test::TInstellingenPaginas {
 protected:
  void SetUp() override {
    test::TInstellingenPaginas::SetUp();
    // A fatal assertion in the base SetUp leaves that function and not this one. Without this
    // return the inserts below could run on an administration that did not open.
    if (HasFatalFailure())
      return;
    statusA = StatusToevoegen(QStringLiteral("Afgehandeld"));
    statusB = StatusToevoegen(QStringLiteral("Bezorgd"));
    // Both terms go in with one statement, so afterwards their text is what tells them apart. The
    // lambda below asks the database for each number, which keeps the tests free of assumptions
    // about how an engine hands out row numbers.
    Db().Execute(
        QStringLiteral("INSERT INTO Betalingstermijnen (Omschrijving, TermijnInDagen) VALUES (?, 14), (?, 30)"),
        {TDbValue(QStringLiteral("14 dagen")), TDbValue(QStringLiteral("30 dagen"))});
    const auto term = [&](const char* tekst) {
      return static_cast<int>(
          Db().Execute(QStringLiteral("SELECT Nummer FROM Betalingstermijnen WHERE Omschrijving = ?"),
                       {TDbValue(QString::fromLatin1(tekst))})
              .Scalar()
              .ToInt64());
    };
    term14 = term("14 dagen");
    term30 = term("30 dagen");
  }

  // "$A", "$B", "$T14", "$T30" stand for the numbers the rows got.
  QString Waarde(const char* tekst) const {
    QString w = QString::fromUtf8(tekst);
    // The markers do not overlap and the digits put in hold no dollar sign, so one replacement
    // cannot disturb the next. With term30 at 2, "$T30" becomes "2"; a text without a marker, such
    // as "TRUE", comes back unchanged.
    w.replace(QLatin1String("$T14"), QString::number(term14));
    w.replace(QLatin1String("$T30"), QString::number(term30));
    w.replace(QLatin1String("$A"), QString::number(statusA));
    w.replace(QLatin1String("$B"), QString::number(statusB));
    return w;
  }

  // Zero until SetUp has read the real numbers, so Waarde() is of use only once that has run.
  int statusA = 0, statusB = 0, term14 = 0, term30 = 0;
};

// After the control and its key come two pairs that tie what the control holds to the text in the
// table. For a tick box "1" goes with TRUE and "0" with FALSE; radio groups and lists have the
// same number on both sides. The two pairs differ in every row, so a control stuck on one value
// cannot satisfy both.
const test::rTekstRondje kRondjes[] = {
    {"Radio_Common_Sales_SortArticles", "Common_Sales_SortArticles", "3", "3", "0", "0"},
    {"Radio_Common_Sales_WebshopOrderAs", "Common_Sales_WebshopOrderAs", "2", "2", "0", "0"},
    {"CheckBox_Sales_Common_ExportSales", "Sales_Common_ExportSales", "1", "TRUE", "FALSE", "0"},
    {"CheckBox_CM_UseExtraDocs", "CM_UseExtraDocs", "1", "TRUE", "FALSE", "0"},
    {"CheckBox_Orders_NoHeadersCSVExportSales", "Orders_NoHeadersCSVExportSales", "1", "TRUE", "FALSE", "0"},
    {"CheckBox_Orders_TimeStampInFilenameManualSalesExport", "Orders_TimeStampInFilenameManualSalesExport", "1", "TRUE",
     "FALSE", "0"},
    {"CheckBox_Orders_TimeStampInFilenameAutomaticSalesExport", "Orders_TimeStampInFilenameAutomaticSalesExport", "1",
     "TRUE", "FALSE", "0"},
    {"Combo_Common_StdPaymentTerm", "Common_StdPaymentTerm", "$T30", "$T30", "$T14", "$T14"},
    {"CheckBox_Common_AmountNullOnInput", "Common_AmountNullOnInput", "1", "TRUE", "FALSE", "0"},
    {"CheckBox_Sales_Common_AutomaticInProcesOffOnEmptySales", "Sales_Common_AutomaticInProcesOffOnEmptySales", "1",
     "TRUE", "FALSE", "0"},
    {"CheckBox_Sales_Common_AutomaticInProcesOffOnEmptyPOSSales", "Sales_Common_AutomaticInProcesOffOnEmptyPOSSales",
     "1", "TRUE", "FALSE", "0"},
    {"Group_Sales_Common_AutomaticStateOnEmptySales", "Sales_Common_AutomaticStateOnEmptySales", "1", "TRUE", "FALSE",
     "0"},
    {"Combo_Sales_Common_StateOnEmptySales", "Sales_Common_StateOnEmptySales", "$B", "$B", "$A", "$A"},
    {"Group_Sales_Common_Orders_StateSet", "Sales_Common_Orders_StateSet", "1", "TRUE", "FALSE", "0"},
    {"Combo_Sales_Common_StateOnConfirmation", "Sales_Common_StateOnConfirmation", "$A", "$A", "$B", "$B"},
    {"Combo_Sales_Common_StateOnSaleslist", "Sales_Common_StateOnSaleslist", "$B", "$B", "$A", "$A"},
    {"Combo_Sales_Common_StateOnDeliverynote", "Sales_Common_StateOnDeliverynote", "$A", "$A", "$B", "$B"},
    {"Combo_Sales_Common_StateOnInvoice", "Sales_Common_StateOnInvoice", "$B", "$B", "$A", "$A"},
    {"Radio_Sales_Common_DiscountFormBasedOn", "Sales_Common_DiscountFormBasedOn", "2", "2", "1", "1"},
    {"Radio_Sales_Common_GenerateMediablocks", "Sales_Common_GenerateMediablocks", "1", "1", "2", "2"},
    {"CheckBox_Purchase_DisableAutoChangeStock", "Purchase_DisableAutoChangeStock", "0", "FALSE", "TRUE", "1"},
    {"CheckBox_Common_Purchase_AmountNullOnInput", "Common_Purchase_AmountNullOnInput", "1", "TRUE", "FALSE", "0"},
};

// The table is built before an administration exists and can hold no more than markers, so the
// lambda turns them into row numbers at the moment they are needed.
TEST_P(InstellingenVerkoop, EveryControlReachesItsKeyAndComesBack) {
  RondjesControleren(kRondjes, [this](const char* tekst) { return Waarde(tekst); });
}

TEST_P(InstellingenVerkoop, TheListsOfferTheStatusesAndTermsOfEveryShow) {
  Tonen();
  // The pointer is used again after the second Tonen() below, so the test also depends on the
  // window and its controls staying alive between two openings.
  auto* factuur = Control<TLookupCombo>("Combo_Sales_Common_StateOnInvoice");
  ASSERT_NE(factuur, nullptr);
  QStringList getoond;
  for (int i = 0; i < factuur->count(); ++i)
    getoond << factuur->itemText(i);
  // The statuses of the table, in the order of their text.
  QStringList verwacht;
  // Nummer breaks the tie between equal texts; without it the order of such rows would be up to
  // the engine and the comparison could fail by chance.
  for (const auto& rij :
       Db().Execute(QStringLiteral("SELECT Omschrijving FROM Status ORDER BY Omschrijving, Nummer")).rows)
    verwacht << rij[0].ToText();
  EXPECT_EQ(getoond, verwacht);
  EXPECT_TRUE(getoond.contains(QStringLiteral("Afgehandeld")));
  dlg->reject();

  // What another workstation adds shows at the next opening.
  const int nieuw = StatusToevoegen(QStringLiteral("Cadeau verpakt"));
  Db().Execute(QStringLiteral("INSERT INTO Betalingstermijnen (Omschrijving, TermijnInDagen) VALUES (?, 60)"),
               {TDbValue(QStringLiteral("60 dagen"))});
  Tonen();
  // findData looks for the status number that an item carries as its data and returns -1 when no
  // item has it. The term is looked up by its text instead, because its number was not read back.
  EXPECT_GE(factuur->findData(nieuw), 0);
  EXPECT_GE(Control<TLookupCombo>("Combo_Common_StdPaymentTerm")->findText(QStringLiteral("60 dagen")), 0);
}

TEST_P(InstellingenVerkoop, AClearedDocumentStatusStoresMinusOneAndTheOthersKeepTheirValue) {
  // The payment term gets the number of a status here too. That is enough, as the test checks that
  // the stored text survives and not which term it names.
  for (const char* sleutel : {"Sales_Common_StateOnInvoice", "Sales_Common_StateOnConfirmation",
                              "Sales_Common_StateOnEmptySales", "Common_StdPaymentTerm"})
    Zetten(QString::fromLatin1(sleutel), QString::number(statusA));
  Zetten("Sales_Common_Orders_StateSet", "TRUE");
  Tonen();
  // Qt ignores click() on a disabled button, so the clear button has to be enabled by now.
  // Clearing through it counts as a choice: the list goes to index -1 and accepting stores -1 in
  // place of statusA.
  Control<QPushButton>("Button_Sales_Common_StateOnInvoice_Verwijderen")->click();
  EXPECT_EQ(Control<TLookupCombo>("Combo_Sales_Common_StateOnInvoice")->currentIndex(), -1);
  // The empty-sales status and the term are written only when one is chosen.
  Control<TLookupCombo>("Combo_Sales_Common_StateOnEmptySales")->Wissen();
  Control<TLookupCombo>("Combo_Common_StdPaymentTerm")->Wissen();
  Accepteren();
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnInvoice"), QStringLiteral("-1"));
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnConfirmation"), QString::number(statusA));
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnEmptySales"), QString::number(statusA));
  EXPECT_EQ(Opgeslagen("Common_StdPaymentTerm"), QString::number(statusA));
}

// An empty list can mean cleared on purpose or holding a number whose row has gone, and both show
// index -1. Accepting must tell them apart: a document status that was cleared becomes -1, as in
// the test above, while 999, 998 and 997 stay in the table here. A save that looked at the index
// alone would lose the stored number.
TEST_P(InstellingenVerkoop, AStoredStatusOrTermThatIsGoneIsKept) {
  Zetten("Sales_Common_StateOnConfirmation", "999");
  Zetten("Sales_Common_StateOnEmptySales", "998");
  Zetten("Common_StdPaymentTerm", "997");
  Tonen();
  for (const char* lijst : {"Combo_Sales_Common_StateOnConfirmation", "Combo_Sales_Common_StateOnEmptySales",
                            "Combo_Common_StdPaymentTerm"})
    EXPECT_EQ(Control<TLookupCombo>(lijst)->currentIndex(), -1) << lijst;
  Accepteren();
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnConfirmation"), QStringLiteral("999"));
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnEmptySales"), QStringLiteral("998"));
  EXPECT_EQ(Opgeslagen("Common_StdPaymentTerm"), QStringLiteral("997"));
}

TEST_P(InstellingenVerkoop, ListsWithNothingChosenLeaveTheirSettingsAsTheyRead) {
  Tonen();
  for (const char* lijst :
       {"Combo_Common_StdPaymentTerm", "Combo_Sales_Common_StateOnEmptySales", "Combo_Sales_Common_StateOnInvoice"})
    EXPECT_EQ(Control<TLookupCombo>(lijst)->currentIndex(), -1) << lijst;
  Accepteren();
  // Nothing chosen and nothing cleared: each setting reads as before.
  EXPECT_EQ(GetCommon_StdPaymentTerm(), 0);
  EXPECT_EQ(GetSales_Common_StateOnEmptySales(), -1);
  EXPECT_EQ(GetSales_Common_StateOnInvoice(), -1);
  // value_or lets two outcomes pass: the key is still absent, or accepting wrote the default out.
  // Either way the setting reads the same, 0 for the term and -1 for the status.
  EXPECT_EQ(Opgeslagen("Common_StdPaymentTerm").value_or("0"), QStringLiteral("0"));
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnInvoice").value_or("-1"), QStringLiteral("-1"));
}

// Two kinds of odd value behave differently. A number without a button, like 4 or 7, selects
// nothing and survives accepting. A text that is no number is read as 0, selects the first button,
// and accepting then replaces "abc" by "0".
TEST_P(InstellingenVerkoop, AStoredNumberOutsideTheChoicesIsLeftAsItWas) {
  Zetten("Common_Sales_SortArticles", "4");
  Zetten("Common_Sales_WebshopOrderAs", "7");
  Zetten("Sales_Common_GenerateMediablocks", "abc");
  Tonen();
  EXPECT_EQ(Control<TRadioGroup>("Radio_Common_Sales_SortArticles")->ItemIndex(), -1);
  EXPECT_EQ(Control<TRadioGroup>("Radio_Common_Sales_WebshopOrderAs")->ItemIndex(), -1);
  // Not a number: the default, 0.
  EXPECT_EQ(Control<TRadioGroup>("Radio_Sales_Common_GenerateMediablocks")->ItemIndex(), 0);
  Accepteren();
  EXPECT_EQ(Opgeslagen("Common_Sales_SortArticles"), QStringLiteral("4"));
  EXPECT_EQ(Opgeslagen("Common_Sales_WebshopOrderAs"), QStringLiteral("7"));
  EXPECT_EQ(Opgeslagen("Sales_Common_GenerateMediablocks"), QStringLiteral("0"));
}

TEST_P(InstellingenVerkoop, TheTillBoxFollowsTheSalesBoxUntilItHasAValueOfItsOwn) {
  struct rGeval {
    const char* verkopen;  // stored value of ...OnEmptySales, nullptr: none
    const char* kassa;     // stored value of ...OnEmptyPOSSales, nullptr: none
    bool aangevinkt;
  };
  // The fourth and fifth case set the two keys against each other, and the till's own value wins.
  // In the last one "rubbish" is no usable value, so the box falls back on the sales key and is
  // ticked.
  for (const rGeval& g :
       {rGeval{"TRUE", nullptr, true}, rGeval{"FALSE", nullptr, false}, rGeval{nullptr, nullptr, false},
        rGeval{"TRUE", "FALSE", false}, rGeval{"FALSE", "TRUE", true}, rGeval{"TRUE", "rubbish", true}}) {
    // The cases share one administration, so a key without a value has to be deleted; left in
    // place, the value of the case before would still be read.
    for (const auto& [sleutel, waarde] : {std::pair{"Sales_Common_AutomaticInProcesOffOnEmptySales", g.verkopen},
                                          std::pair{"Sales_Common_AutomaticInProcesOffOnEmptyPOSSales", g.kassa}}) {
      if (waarde)
        Zetten(sleutel, waarde);
      else
        Wissen(sleutel);
    }
    dlg->InstellingenLaden(false);
    EXPECT_EQ(Control<QCheckBox>("CheckBox_Sales_Common_AutomaticInProcesOffOnEmptyPOSSales")->isChecked(),
              g.aangevinkt)
        << (g.verkopen ? g.verkopen : "-") << " " << (g.kassa ? g.kassa : "-");
  }
}

TEST_P(InstellingenVerkoop, CancellingWritesNothingAndTheNextOpeningShowsTheStoredValues) {
  Zetten("Sales_Common_StateOnInvoice", QString::number(statusA));
  Tonen();
  Control<QGroupBox>("Group_Sales_Common_Orders_StateSet")->setChecked(true);
  Control<QPushButton>("Button_Sales_Common_StateOnInvoice_Verwijderen")->click();
  Control<QCheckBox>("CheckBox_CM_UseExtraDocs")->setChecked(true);
  dlg->reject();
  // Lets events queued by the changes and the close run first, so a write that comes late is still
  // seen by the checks below.
  QApplication::processEvents();
  EXPECT_EQ(Opgeslagen("Sales_Common_StateOnInvoice"), QString::number(statusA));
  // has_value() asks for the stored key itself: a cancelled window must not leave even the default
  // behind.
  EXPECT_FALSE(Opgeslagen("CM_UseExtraDocs").has_value());
  Tonen();
  EXPECT_EQ(Control<TLookupCombo>("Combo_Sales_Common_StateOnInvoice")->currentData().toInt(), statusA);
  EXPECT_FALSE(Control<QCheckBox>("CheckBox_CM_UseExtraDocs")->isChecked());
}

// --- the empty-sales status for the handlings that exist ----------------------------------------

class LegeVerkopenStatus : public InstellingenVerkoop {
 protected:
  // A handling with a status (nullopt: none) and a number of lines; its number.
  int Handeling(const QString& referentie, std::optional<int> status, int regels, QDate statusdatum = {}) {
    // An empty optional and an invalid date go in as NULL. For the status that is a case apart
    // from 0, and the rule has to treat both as below one.
    Db().Execute(
        QStringLiteral("INSERT INTO Verkoophandelingen (Referentienummer, Status, Statusdatum) VALUES (?, ?, ?)"),
        {TDbValue(referentie), status ? TDbValue(*status) : TDbValue(),
         statusdatum.isValid() ? TDbValue(statusdatum) : TDbValue()});
    // The number is read back through the reference, so a test must give each of its handlings a
    // reference of its own; with a double one the query could return the wrong row.
    const int nummer = static_cast<int>(
        Db().Execute(QStringLiteral("SELECT Nummer FROM Verkoophandelingen WHERE Referentienummer = ?"),
                     {TDbValue(referentie)})
            .Scalar()
            .ToInt64());
    for (int i = 0; i < regels; ++i)
      Db().Execute(QStringLiteral("INSERT INTO Verkoop (Verkoophandelingnr, Aantal) VALUES (?, 1)"),
                   {TDbValue(nummer)});
    return nummer;
  }
  std::pair<std::optional<int>, QDate> StatusVan(int handeling) {
    // Reads row 0 without a check, so the handling must exist. NULL comes back as nullopt or as an
    // invalid date, the same forms Handeling() takes, which lets a test compare with what it put
    // in.
    const TDbResult r = Db().Execute(
        QStringLiteral("SELECT Status, Statusdatum FROM Verkoophandelingen WHERE Nummer = ?"), {TDbValue(handeling)});
    const TDbValue s = r.rows[0][0];
    const TDbValue d = r.rows[0][1];
    return {s.IsNull() ? std::nullopt : std::optional<int>(static_cast<int>(s.ToInt64())),
            d.IsNull() ? QDate() : d.ToDate()};
  }
};

TEST_P(LegeVerkopenStatus, OnlyHandlingsWithoutLinesAndBelowStatusOneChange) {
  const QDate eerder(2021, 3, 4);
  struct rGeval {
    const char* referentie;
    std::optional<int> status;
    int regels;
    bool verandert;
  };
  // Status and lines are varied apart. Without lines, no status, 0 and -3 lie below one and
  // change, while 1 and 5 stay; with lines nothing changes, whatever the status. That makes three
  // changes out of eight, the number the run must return below.
  const rGeval gevallen[] = {
      {"leeg-geen", std::nullopt, 0, true},
      {"leeg-nul", 0, 0, true},
      {"leeg-min", -3, 0, true},
      {"leeg-een", 1, 0, false},
      {"leeg-vijf", 5, 0, false},
      {"regels-geen", std::nullopt, 2, false},
      {"regels-nul", 0, 1, false},
      {"regels-een", 1, 3, false},
  };
  std::map<QString, int> nummers;
  // The handlings start with an old status date, so the check at the end can see that the run
  // leaves the date alone wherever it leaves the status alone.
  for (const rGeval& g : gevallen)
    nummers[QString::fromLatin1(g.referentie)] =
        Handeling(QString::fromLatin1(g.referentie), g.status, g.regels, eerder);

  // The rule off, or on without a status: nothing changes.
  Zetten("Sales_Common_AutomaticStateOnEmptySales", "FALSE");
  Zetten("Sales_Common_StateOnEmptySales", QString::number(statusB));
  EXPECT_EQ(LegeVerkoophandelingenStatusToekennen(Dm().EDBDatabase), 0);
  Zetten("Sales_Common_AutomaticStateOnEmptySales", "TRUE");
  Zetten("Sales_Common_StateOnEmptySales", "-1");
  EXPECT_EQ(LegeVerkoophandelingenStatusToekennen(Dm().EDBDatabase), 0);
  for (const rGeval& g : gevallen)
    EXPECT_EQ(StatusVan(nummers[QString::fromLatin1(g.referentie)]).first, g.status) << g.referentie;

  Zetten("Sales_Common_StateOnEmptySales", QString::number(statusB));
  EXPECT_EQ(LegeVerkoophandelingenStatusToekennen(Dm().EDBDatabase), 3);
  for (const rGeval& g : gevallen) {
    const auto [status, datum] = StatusVan(nummers[QString::fromLatin1(g.referentie)]);
    EXPECT_EQ(status, g.verandert ? std::optional<int>(statusB) : g.status) << g.referentie;
    EXPECT_EQ(datum, g.verandert ? QDate::currentDate() : eerder) << g.referentie;
  }
  // The run must close what it opened: a transaction left behind would keep its locks and take in
  // later writes on this connection.
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(VorderingNesting(), 0) << "the progress window is closed again";
}

TEST_P(LegeVerkopenStatus, TheButtonUsesTheStoredRuleNotWhatThePageShows) {
  const int leeg = Handeling(QStringLiteral("leeg"), std::nullopt, 0);
  Tonen();
  // Ticked and chosen on the page but not accepted: the stored rule is off.
  Control<QGroupBox>("Group_Sales_Common_AutomaticStateOnEmptySales")->setChecked(true);
  auto* lijst = Control<TLookupCombo>("Combo_Sales_Common_StateOnEmptySales");
  lijst->setCurrentIndex(lijst->findData(statusA));
  auto* knop = Control<QPushButton>("Button_ToekennenAanBestaande");
  knop->click();
  EXPECT_EQ(StatusVan(leeg).first, std::nullopt);
  // Once accepted it applies.
  ASSERT_TRUE(dlg->InstellingenToepassen());
  knop->click();
  EXPECT_EQ(StatusVan(leeg).first, std::optional<int>(statusA));
  // With autoDefault on, Enter in a Qt dialog can press a push button. It has to be off here, or
  // Enter could start a run over the existing handlings.
  EXPECT_FALSE(knop->autoDefault());
}

TEST_P(LegeVerkopenStatus, AHandlingAnotherWorkstationHoldsFailsTheWholeRunAndReachesTheCaller) {
  const int eerste = Handeling(QStringLiteral("eerste"), std::nullopt, 0);
  const int vast = Handeling(QStringLiteral("vast"), std::nullopt, 0);
  Zetten("Sales_Common_AutomaticStateOnEmptySales", "TRUE");
  Zetten("Sales_Common_StateOnEmptySales", QString::number(statusA));
  {
    // The other writer has changed one row and not yet committed. PostgreSQL then blocks that row,
    // SQLite the whole database for writing, so on either engine the run meets a lock and has to
    // give up with an exception. Releasing it inside the block lets the last run go through.
    test::TOtherWriter ander(
        Db().Params(),
        QStringLiteral("UPDATE Verkoophandelingen SET Projectnaam = 'bezet' WHERE Nummer = %1").arg(vast),
        /*commit=*/true);
    // If the row were not held, the run could simply succeed, and EXPECT_THROW would point at the
    // wrong cause.
    ASSERT_TRUE(ander.Holds());
    EXPECT_THROW(LegeVerkoophandelingenStatusToekennen(Dm().EDBDatabase), EDatabaseError);
    EXPECT_TRUE(ander.Release());
  }
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(VorderingNesting(), 0);
  // All or nothing: the handling that was free did not change either.
  EXPECT_EQ(StatusVan(eerste).first, std::nullopt);
  EXPECT_EQ(StatusVan(vast).first, std::nullopt);
  // Afterwards the run goes through.
  EXPECT_EQ(LegeVerkoophandelingenStatusToekennen(Dm().EDBDatabase), 2);
}

// TEST_P tests belong to the fixture they name, so the derived LegeVerkopenStatus needs an
// instantiation of its own and does not run the page tests a second time.
INSTANTIATE_TEST_SUITE_P(Engines, InstellingenVerkoop, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, LegeVerkopenStatus, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- the same on an administration of real size ---------------------------------------------------

constexpr test::rBenchGrootte kGrootte{2000, 1000, 150000};

class LegeVerkopenStatusGroot : public test::TBenchAdministratieTest {
 protected:
  LegeVerkopenStatusGroot() : TBenchAdministratieTest(kGrootte) {}
};

TEST_P(LegeVerkopenStatusGroot, OneStatementThroughTheLinesIndex) {
  // Some sales lose their lines, some their status; the rest stays as the
  // generator made it (status 1, with lines).
  Db().Execute(QStringLiteral("DELETE FROM Verkoop WHERE Verkoophandelingnr % 7 = 0"));
  // Together with the deletion above this gives a mix that can be followed by number. 14 has no
  // lines and status NULL, 35 no lines and status 0: both change. 7 has no lines but status 1, and
  // 10 has status 0 but keeps its lines: both stay. The zeros come second, so a multiple of ten
  // ends at 0 and not at NULL.
  Db().Execute(QStringLiteral("UPDATE Verkoophandelingen SET Status = NULL WHERE Nummer % 2 = 0"));
  Db().Execute(QStringLiteral("UPDATE Verkoophandelingen SET Status = 0 WHERE Nummer % 5 = 0"));
  // Refreshes the planner's statistics after the bulk changes; the query plan checked further down
  // can depend on them.
  Db().Analyze();

  // What must change, worked out here from the rows themselves.
  QSet<qint64> metRegels;
  for (const auto& rij : Db().Execute(QStringLiteral("SELECT DISTINCT Verkoophandelingnr FROM Verkoop")).rows)
    metRegels.insert(rij[0].ToInt64());
  std::map<qint64, std::optional<qint64>> voor;
  for (const auto& rij : Db().Execute(QStringLiteral("SELECT Nummer, Status FROM Verkoophandelingen")).rows)
    voor[rij[0].ToInt64()] = rij[1].IsNull() ? std::nullopt : std::optional<qint64>(rij[1].ToInt64());
  ASSERT_GT(voor.size(), 40000u);
  qint64 verwacht = 0;
  // The expectation is counted in C++ and not with the SQL under test. value_or(0) does what
  // COALESCE does in the statement below: a missing status counts as 0.
  for (const auto& [nummer, status] : voor)
    if (!metRegels.contains(nummer) && status.value_or(0) < 1)
      ++verwacht;
  // About six in ten handlings now have a status below one and one in seven has no lines, so some
  // 3400 out of 40000 qualify and 1000 leaves ample room.
  ASSERT_GT(verwacht, 1000);

  Db().Execute(QStringLiteral("INSERT INTO Status (Omschrijving) VALUES ('Leeg')"));
  const qint64 leeg =
      Db().Execute(QStringLiteral("SELECT Nummer FROM Status WHERE Omschrijving = 'Leeg'")).Scalar().ToInt64();
  SetSales_Common_AutomaticStateOnEmptySales(true);
  SetSales_Common_StateOnEmptySales(static_cast<int>(leeg));

  // The lines of a handling are looked up by their handling's index, not
  // read through for every handling.
  const QString plan = Db().QueryPlan(
      QStringLiteral("UPDATE Verkoophandelingen SET Status = ?, Statusdatum = ? WHERE COALESCE(Status, 0) < 1 AND NOT "
                     "EXISTS (SELECT 1 FROM Verkoop WHERE Verkoop.Verkoophandelingnr = Verkoophandelingen.Nummer)"),
      {TDbValue(static_cast<int>(leeg)), TDbValue(QDate::currentDate())});
  // The plan belongs to the statement text written above, which is not taken from the function
  // under test. When the condition in the function changes, this text has to follow, or the check
  // looks at another query.
  std::cout << plan.toStdString() << "\n";
  bool verkoopViaIndex = false;
  bool verkoopDoorlopen = false;
  for (const QString& regel : plan.split(u'\n')) {
    const QString r = regel.toLower();
    // Keeps the plan lines about the table Verkoop or a name that goes on with an underscore, as
    // an index name can. The space in "verkoop " matters: "scan verkoophandelingen" is dropped
    // here.
    if (!r.contains(QLatin1String("verkoop ")) && !r.contains(QLatin1String("verkoop_")) &&
        !r.endsWith(QLatin1String("verkoop")))
      continue;
    // Drops lines that name the handlings table as well. The column verkoophandelingnr does not
    // contain "verkoophandelingen", so an index line that mentions the column stays in.
    if (r.contains(QLatin1String("verkoophandelingen")))
      continue;
    // Index is tested before scan because PostgreSQL writes "Index Scan", which holds both words.
    // A scan line counts as reading the table through only when it names no index.
    if (r.contains(QLatin1String("index")))
      verkoopViaIndex = true;
    else if (r.contains(QLatin1String("scan")))
      verkoopDoorlopen = true;
  }
  EXPECT_TRUE(verkoopViaIndex) << plan.toStdString();
  EXPECT_FALSE(verkoopDoorlopen) << plan.toStdString();

  // The clock covers the run alone, without the counting before it or the checks after it. Ten
  // seconds is a wide limit, enough to expose a run whose cost grows with handlings times lines.
  QElapsedTimer klok;
  klok.start();
  EXPECT_EQ(LegeVerkoophandelingenStatusToekennen(admin->DataMod().EDBDatabase), verwacht);
  const qint64 ms = klok.elapsed();
  std::cout << "empty-sales status on " << voor.size() << " handlings: " << ms << " ms\n";
  EXPECT_LT(ms, 10000);

  // Each row is compared with its state before the run, so a count that happens to match cannot
  // hide a wrong choice of rows. ASSERT stops at the first difference and spares the log thousands
  // of lines.
  for (const auto& rij : Db().Execute(QStringLiteral("SELECT Nummer, Status FROM Verkoophandelingen")).rows) {
    const qint64 nummer = rij[0].ToInt64();
    const std::optional<qint64> na = rij[1].IsNull() ? std::nullopt : std::optional<qint64>(rij[1].ToInt64());
    const std::optional<qint64> was = voor[nummer];
    const bool verandert = !metRegels.contains(nummer) && was.value_or(0) < 1;
    ASSERT_EQ(na, verandert ? std::optional<qint64>(leeg) : was) << nummer;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, LegeVerkopenStatusGroot, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
