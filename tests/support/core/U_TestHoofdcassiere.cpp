/*
 * Stores head cashiers for tests with their code in protected form, and scripts the answer to the
 * code box that asks for one.
 */
#include "support/core/U_TestHoofdcassiere.h"

#include "foundation/D_InputBoxWithFormat.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "support/core/U_ScriptedPresenter.h"
#include "till/U_Hoofdcassiere.h"

#include <QLineEdit>
#include <QPushButton>

namespace brevanto::test {

int HoofdcassiereToevoegen(TDbConnection& db, const QString& code, const QString& wie, bool verwijderd) {
  db.Execute(QStringLiteral("INSERT INTO kassahoofdcassieres (code, omschrijving, verwijderd) VALUES (?, ?, ?)"),
             {BeschermdeHoofdcassiereCode(AdminFolderExpanded(), code), wie, verwijderd});
  // Names may repeat: the highest number under this name is taken as the row just added.
  return static_cast<int>(
      db.Execute(QStringLiteral("SELECT MAX(nummer) FROM kassahoofdcassieres WHERE omschrijving = ?"), {wie})
          .Scalar()
          .ToInt64());
}

void HoofdcassiereCodeGeven(TScriptedPresenter& presenter, const std::optional<QString>& code, rCodeVraag* gezien) {
  // Runs when the box shows, after this function has returned, so gezien must still exist then.
  // The cast is unchecked: the next form has to be the code box.
  presenter.AnswerForm(code ? 1 : 0, [code, gezien](QDialog& form) {
    auto& box = static_cast<TInputBoxWithFormatDialoog&>(form);
    if (gezien)
      *gezien = {box.windowTitle(), box.MaskEdit->echoMode() == QLineEdit::Password};
    if (code) {
      box.MaskEdit->setText(*code);
      box.btnAccepteren->click();
    }
  });
}

}  // namespace brevanto::test
