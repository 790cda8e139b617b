// The customer budgets window against the fake shop's budget service (its
// signature checked as the shop does): the list as read, new budgets sent
// once each, the input dialog's refusals, and the keyboard.
#include "catalogue/D_Budgetinstellen.h"
#include "catalogue/D_BudgetinstellenInput.h"
#include "catalogue/U_CatalogusVensters.h"
#include "data/settings/U_LokaleInstellingen.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_MemTable.h"
#include "platform/ui/U_GridTableView.h"
#include "platform/ui/U_RadioGroup.h"
#include "weborders/U_API.h"
#include "weborders/shop_api_test_helpers.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include "support/U_TestToetsen.h"
#include "support/core/U_TestVensterBeeld.h"

#include <gtest/gtest.h>

using namespace brevanto;

namespace {

class BudgetInstellen : public test::TShopApiTest {
 protected:
  // Budgets the shop holds for a user, as the window would read them.
  int OpDeShop(const QString& user, int& keuze) {
    TMemTable t;
    BudgetDatasetVelden(t);
    LoadCustomerBudgets(user, t, keuze, QString());
    return static_cast<int>(t.RecordCount());
  }

  // Answers the next "Nieuw budget" with that date and amount, pressing
  // its own accept button.
  void NieuwBudget(const QDate& dag, const QString& bedrag) {
    scope->AnswerForm(kMrOk, [dag, bedrag](QDialog& d) {
      auto& invoer = dynamic_cast<TBudgetinstellenInputDialoog&>(d);
      invoer.DateEdit_Ingangsdatum->setDate(dag);
      invoer.Edit_Dagbudget->setText(bedrag);
      invoer.btnAccepteren->click();
    });
  }

  static QStringList Rijen(class TBudgetinstellenDialoog& d) {
    QStringList rijen;
    TMemTable& t = *d.MemData_Budgetten;
    for (t.First(); !t.Eof(); t.Next())
      rijen << QStringLiteral("%1 %2 %3 %4")
                   .arg(t.FieldByName("Nieuw").AsBoolean() ? "nieuw" : "shop",
                        t.FieldByName("Ingangsdatum").AsDate().toString(Qt::ISODate),
                        t.FieldByName("Einddatum").DisplayText().isEmpty()
                            ? QStringLiteral("-")
                            : t.FieldByName("Einddatum").AsDate().toString(Qt::ISODate),
                        t.FieldByName("Dagbudget").AsCurrency().ToText());
    return rijen;
  }
};

TEST_P(BudgetInstellen, NewBudgetsAreSentOnceAndTheListShowsTheShopsNewestFirst) {
  BudgetInlognaam = QStringLiteral("klant-42");
  BudgetMultishop = 0;
  const QDate vandaag = QDate::currentDate();
  {
    class TBudgetinstellenDialoog d;
    d.Laden();
    EXPECT_EQ(d.MemData_Budgetten->RecordCount(), 0);
    EXPECT_EQ(d.RadioGroup_Weergave->ItemIndex(), kBudgetPerMaand) << "the shop's own default";
    EXPECT_FALSE(d.btnVerwijderen->isEnabled());
    EXPECT_TRUE(d.ShopIdentificatie().isEmpty());

    NieuwBudget(vandaag, QStringLiteral("12.50"));
    d.Nieuw();
    NieuwBudget(vandaag.addDays(7), QStringLiteral("x"));  // unreadable: nothing a day
    d.Nieuw();
    // A start before today: the dialog closes as cancelled and nothing is added.
    scope->AnswerForm(kMrOk, [vandaag](QDialog& dlg) {
      auto& invoer = dynamic_cast<TBudgetinstellenInputDialoog&>(dlg);
      EXPECT_EQ(invoer.DateEdit_Ingangsdatum->date(), vandaag);
      EXPECT_EQ(invoer.Edit_Dagbudget->text(), "0");
      EXPECT_EQ(invoer.DateEdit_Ingangsdatum->minimumDate(), vandaag);
      // Past the calendar's own limit, as a typed date could be.
      invoer.DateEdit_Ingangsdatum->setMinimumDate(vandaag.addDays(-10));
      invoer.DateEdit_Ingangsdatum->setDate(vandaag.addDays(-1));
      invoer.Accepteren();
    });
    d.Nieuw();
    // Cancelled: nothing.
    scope->AnswerForm(kMrCancel);
    d.Nieuw();
    EXPECT_EQ(Rijen(d), QStringList({QStringLiteral("nieuw %1 - 0").arg(vandaag.addDays(7).toString(Qt::ISODate)),
                                     QStringLiteral("nieuw %1 - 12.5").arg(vandaag.toString(Qt::ISODate))}));
    EXPECT_TRUE(d.btnVerwijderen->isEnabled()) << "a new row can go";

    d.RadioGroup_Weergave->SetItemIndex(kBudgetPerWeek);
    shop.ClearRequests();
    EXPECT_TRUE(d.Accepteren());
    ASSERT_EQ(Shop().size(), 2);
    EXPECT_TRUE(test::Body(Shop()[0]).contains("display_mode=weekly"));
    EXPECT_EQ(test::Veld(Shop()[0], "check"), QStringLiteral("signature-ok"));
    // Accepting again sends nothing: both were accepted.
    shop.ClearRequests();
    EXPECT_TRUE(d.Accepteren());
    EXPECT_TRUE(Shop().isEmpty());
  }
  int keuze = -1;
  EXPECT_EQ(OpDeShop(QStringLiteral("klant-42"), keuze), 2);
  EXPECT_EQ(keuze, kBudgetPerWeek);

  // Read back: from the shop, not deletable, an open end shown empty.
  class TBudgetinstellenDialoog d;
  d.Laden();
  EXPECT_EQ(d.RadioGroup_Weergave->ItemIndex(), kBudgetPerWeek);
  const QStringList rijen = Rijen(d);
  ASSERT_EQ(rijen.size(), 2);
  EXPECT_TRUE(rijen[0].startsWith("shop " + vandaag.addDays(7).toString(Qt::ISODate))) << rijen[0].toStdString();
  EXPECT_FALSE(d.btnVerwijderen->isEnabled());
  d.Verwijderen();
  EXPECT_EQ(d.MemData_Budgetten->RecordCount(), 2);
}

TEST_P(BudgetInstellen, EndDatesFromTheShopAndAnOpenEndAreShownAsTheShopGaveThem) {
  shop.Antwoord(QStringLiteral("//budget.php"),
                test::Winkel(200, R"({"default_period":"weekly","budgets":[)"
                                  R"({"start_date":"1-3-2024","end_date":"31-3-2024","daily_budget":"5.00"},)"
                                  R"({"start_date":"1-3-2024","daily_budget":"7.25"},)"
                                  R"({"start_date":"1-4-2024","end_date":"30-4-2024","daily_budget":"6"}]})"));
  BudgetInlognaam = QStringLiteral("klant-7");
  BudgetMultishop = 3;
  class TBudgetinstellenDialoog d;
  EXPECT_EQ(d.ShopIdentificatie(), "3");
  d.Laden();
  EXPECT_EQ(d.RadioGroup_Weergave->ItemIndex(), kBudgetPerWeek);
  // Newest start first; with equal starts the later end first (the open end).
  EXPECT_EQ(Rijen(d),
            QStringList({"shop 2024-04-01 2024-04-30 6", "shop 2024-03-01 - 7.25", "shop 2024-03-01 2024-03-31 5"}));
  // The grid shows the open end empty, the other ends as dates.
  TMemTable& t = *d.MemData_Budgetten;
  t.First();
  t.Next();
  EXPECT_TRUE(t.FieldByName("Einddatum").DisplayText().isEmpty());
  EXPECT_EQ(t.FieldByName("Einddatum").AsDate(), QDate(3000, 1, 1));
  t.Next();
  EXPECT_FALSE(t.FieldByName("Einddatum").DisplayText().isEmpty());

  // Accepting without new rows sends nothing, whatever the display mode.
  d.RadioGroup_Weergave->SetItemIndex(kBudgetPerMaand);
  shop.ClearRequests();
  EXPECT_TRUE(d.Accepteren());
  EXPECT_TRUE(Shop().isEmpty());
}

TEST_P(BudgetInstellen, ARefusedBudgetStaysNewAndADroppedConnectionKeepsTheWindowOpen) {
  BudgetInlognaam = QStringLiteral("klant-9");
  BudgetMultishop = 0;
  class TBudgetinstellenDialoog d;
  d.Laden();
  const QDate vandaag = QDate::currentDate();
  for (int i = 0; i < 3; ++i) {
    NieuwBudget(vandaag.addDays(i), QString::number(i + 1));
    d.Nieuw();
  }
  // The shop answers 500: each budget warned once, all stay new.
  shop.Antwoord(QStringLiteral("//budget.php"), test::Winkel(500, "{}"));
  for (int i = 0; i < 3; ++i)
    scope->Answer({});
  EXPECT_TRUE(d.Accepteren());
  EXPECT_EQ(scope->Dialogs().size(), 3);
  EXPECT_EQ(Rijen(d).filter("nieuw").size(), 3);
  shop.Geen(QStringLiteral("//budget.php"));

  // The first is accepted, then the connection drops: the window stays
  // open and the other two are still new.
  shop.Https().Handler(QStringLiteral("POST"), QStringLiteral("//budget.php"), QStringLiteral(R"(
seen = []
def handle(request):
    seen.append(1)
    if len(seen) == 1:
        return None  # to the shop
    return {"status": 200, "body": "eyJzYXZlZCI6IHRydWV9", "close_mid_reply": True}
)"));
  scope->Answer({});
  EXPECT_FALSE(d.Accepteren());
  EXPECT_EQ(Rijen(d).filter("nieuw").size(), 2);
  shop.Https().ClearRoutes();

  // Now all goes through: only the two are sent.
  shop.ClearRequests();
  EXPECT_TRUE(d.Accepteren());
  EXPECT_EQ(Shop().size(), 2);
  EXPECT_TRUE(Rijen(d).filter("nieuw").isEmpty());
}

TEST_P(BudgetInstellen, TheKeyboardNeverSendsAndEscCloses) {
  BudgetInlognaam = QStringLiteral("klant-k");
  BudgetMultishop = 0;
  scope->AnswerForm(kMrCancel, [](QDialog& dlg) {
    auto& d = dynamic_cast<class TBudgetinstellenDialoog&>(dlg);
    EXPECT_TRUE(d.View_Budgetten->hasFocus() || d.focusWidget() == d.View_Budgetten);
    for (QPushButton* b : {d.btnNieuw, d.btnVerwijderen, d.btnAccepteren, d.btnAnnuleren})
      EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
    test::Toets(d.View_Budgetten, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible()) << "Enter in the list does not close";
    test::Toets(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
  });
  shop.ClearRequests();
  EXPECT_EQ(TBudgetinstellenDialoog(BudgetInlognaam, 0), QDialog::Rejected);
  EXPECT_EQ(scope->Forms(), QStringList({"BudgetinstellenDialoog"}));
  int keuze = -1;
  EXPECT_EQ(OpDeShop(QStringLiteral("klant-k"), keuze), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, BudgetInstellen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- as the user sees them ------------------------------------------------------

// Both windows in Dutch and in English, translated as the form runner does,
// at their minimum size and at 1024x768; once more on Xvfb with openbox.
class BudgetBeeld : public BudgetInstellen {
 protected:
  void TearDown() override {
    Taal(QStringLiteral("N"));
    BudgetInstellen::TearDown();
  }
  // The interface language as the workstation's ini holds it, read anew as
  // the program does when it starts.
  void Taal(const QString& code) {
    ASSERT_TRUE(LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), code));
    InternationaliseerderVrijgeven();
    InternationaliseerderAanmaken();
    ASSERT_EQ(HuidigeTaal, code);
  }
  static void Vertalen(QWidget& venster) {
    InternationaliseerForm->ComponentVertalen(&venster);
    InternationaliseerForm->GridColumnVertalen(&venster);
  }
};

const char* const kBudgetBeelden[] = {"budget-n", "budget-n-1024", "budget-invoer-n", "budget-e", "budget-e-1024",
                                      "budget-invoer-e"};

TEST_P(BudgetBeeld, BothWindowsFitInDutchAndEnglish) {
  shop.Antwoord(QStringLiteral("//budget.php"),
                test::Winkel(200, R"({"default_period":"weekly","budgets":[)"
                                  R"({"start_date":"1-3-2024","end_date":"31-3-2024","daily_budget":"5.00"},)"
                                  R"({"start_date":"1-4-2024","daily_budget":"1234.75"}]})"));
  BudgetInlognaam = QStringLiteral("klant-7");
  BudgetMultishop = 0;
  const struct {
    const char* taal;
    const char* titel;
    const char* nieuw;
  } talen[] = {{"N", "Budget instellen", "Nieuw"}, {"E", "Set budget", "New"}};
  for (const auto& t : talen) {
    Taal(QString::fromLatin1(t.taal));
    const QString achter = QString::fromLatin1(t.taal).toLower();
    {
      class TBudgetinstellenDialoog d;
      Vertalen(d);
      d.Laden();
      EXPECT_EQ(d.windowTitle(), QString::fromUtf8(t.titel)) << t.taal;
      EXPECT_EQ(d.btnNieuw->text(), QString::fromUtf8(t.nieuw)) << t.taal;
      ASSERT_EQ(d.MemData_Budgetten->RecordCount(), 2);
      test::Bekijken(d, "budget-" + achter);
      test::BekijkenOp1024(d, "budget-" + achter + "-1024");
      d.reject();
    }
    {
      class TBudgetinstellenInputDialoog invoer;
      Vertalen(invoer);
      test::Bekijken(invoer, "budget-invoer-" + achter);
      invoer.reject();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, BudgetBeeld, ::testing::Values(deSQLite), test::EngineName);

TEST(BudgetBeeldOpX, BothWindowsOnXvfbWithOpenbox) {
  QStringList namen;
  for (const char* naam : kBudgetBeelden)
    namen << QString::fromLatin1(naam);
  test::OpXvfbHerhalen(QStringLiteral("Engines/BudgetBeeld.*"), namen);
}

}  // namespace
