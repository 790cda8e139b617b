// The last stop for uncaught errors: what the user is told for each kind.
#include "platform/db/U_DbError.h"
#include "shell/U_ApplicationEvents.h"
#include "support/core/U_ScriptedPresenter.h"
#include "support/core/U_TestAdministratie.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace brevanto;

namespace {

QString Nummer(const rMessageDialogRequest& r) {
  return r.footer.section(QLatin1Char(' '), -1);
}

}  // namespace

TEST(ApplicationEvents, EachKindOfUncaughtErrorIsToldItsOwnWay) {
  test::TScriptedPresenterScope scope;
  test::TTestAdministratie admin;  // the data module reports lost connections

  ApplicationException(std::make_exception_ptr(EAbort()));
  EXPECT_TRUE(scope->Dialogs().isEmpty()) << "a silent stop stays silent";

  const struct {
    std::exception_ptr fout;
    QString bericht;  // the message number in the footer; empty for the fatal message
    QString tekst;
  } gevallen[] = {
      {std::make_exception_ptr(EDatabaseError(dbeInUse, "tabel Artikels")), "30821", "tabel Artikels"},
      {std::make_exception_ptr(EDatabaseError(dbeConnectionLost, "server weg")), "30825", "server weg"},
      {std::make_exception_ptr(EDatabaseError(dbeCannotConnect, "geen server")), "30825", "geen server"},
      {std::make_exception_ptr(EDatabaseError(dbeTimeout, "te traag")), "30825", "te traag"},
      {std::make_exception_ptr(EDatabaseError(dbeDuplicateKey, "dubbel")), "", "dubbel"},
      {std::make_exception_ptr(std::runtime_error("iets anders")), "", "iets anders"},
  };
  for (const auto& g : gevallen) {
    scope->Clear();
    scope->AnswerButton(g.bericht.isEmpty() ? 101 : 100);  // "&Sluiten" of the fatal message returns
    ApplicationException(g.fout);
    ASSERT_EQ(scope->Dialogs().size(), 1) << g.tekst.toStdString();
    const rMessageDialogRequest& d = scope->Dialogs()[0];
    if (g.bericht.isEmpty()) {
      EXPECT_EQ(d.instruction, g.tekst);
      EXPECT_EQ(d.buttons.size(), 2) << "the forced stop is offered";
    } else {
      EXPECT_EQ(Nummer(d), g.bericht) << g.tekst.toStdString();
      EXPECT_TRUE(d.instruction.contains(g.tekst)) << d.instruction.toStdString();
    }
  }
}
