/*
 * Fills an array of flags from the employee's row and answers rights questions from that array, so
 * a right changed in the database counts only after the next GetUserrights. Column names and flags
 * share the enum's index. Dialogs are matched by class name against a small table, and
 * RechtencontroleInstalleren hands that check to the form runner. Each load also restarts the main
 * window's till-mode timer.
 */
#include "data/administrations/U_Modules.h"

#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_MessageDialog.h"
#include "shell/mainwindow/U_Hoofdscherm.h"

#include <QDialog>
#include <QMetaObject>

namespace brevanto {
namespace {

// Indexed by tUserRightTypes, so the order must follow the enum: urtFinancereports is 5 and finds
// "ur_financereports".
constexpr const char* kKolommen[kAantalUserRights] = {
    "RechtenWijzigen",   "AlleenKassaBijStart", "InkoopPrijsBekijken",    "ur_pubframeworkt", "ur_pubcalcforms",
    "ur_financereports", "ur_stockmutate",      "ur_stocklocationmutate", "ur_stockreports",  "ur_pospicklists",
};

// The dialogs that need a right, by class. Each has one instance at a time
// (the form runner's global), so its class identifies it.
struct rFormRecht {
  const char* klasse;
  tUserRightTypes recht;
};
constexpr rFormRecht kFormRechten[] = {
    {"TFinancieleOverzichtenDialoog", urtFinancereports}, {"TExportNaarBoekhoudingDialoog", urtFinancereports},
    {"TOmzetuitsplitsing_Dialoog", urtFinancereports},    {"TInkomendeGoederenRegistrerenDialoog", urtStockmutate},
    {"TVoorraadSituatieDialoog", urtStockreports},
};

// Qt includes the namespace: in "brevanto::TVoorraadSituatieDialoog" the last colon is at 9, so
// the text from 10 on remains. Without a colon, -1 + 1 keeps the whole name.
QString KlasseNaam(const QDialog& form) {
  QString naam = QString::fromLatin1(form.metaObject()->className());
  return naam.mid(naam.lastIndexOf(QLatin1Char(':')) + 1);
}

void RechtOntbreekt() {
  ShowMessageDialog(QString(), 31090, QString(), QString(), kMsgWaarschuwing, 31091);
}

// The main window arranges itself for till-only work or not from a timer.
void HoofdschermKassaModusTimerHerstarten() {
  if (Hoofdscherm)
    RestartTimer(Hoofdscherm->HoofdschermInrichtenKassaOfNiet_Timer);
}

}  // namespace

QString UserRightColumn(tUserRightTypes kind) {
  return QString::fromLatin1(kKolommen[kind]);
}

void TbrModulesEnRechten::Clear() {
  for (bool& recht : rights_)
    recht = false;
}

void TbrModulesEnRechten::GetUserrights(int employeeNumber) {
  // Cleared first, so an unknown number or an inactive query leaves no right of the previous
  // employee.
  Clear();
  TMBQuery query;
  query.SetSQL(QStringLiteral("SELECT * FROM Werknemers WHERE Nummer = :nummer"));
  query.ParamByName(QStringLiteral("nummer")).SetValue(TDbValue(employeeNumber));
  query.Open();
  if (query.Active() && !query.IsEmpty())
    for (int kind = 0; kind < kAantalUserRights; ++kind)
      if (const TField* veld = query.FindField(QString::fromLatin1(kKolommen[kind])))
        rights_[kind] = !veld->IsNull() && veld->AsBoolean();
  HoofdschermKassaModusTimerHerstarten();
}

bool TbrModulesEnRechten::CheckUserright(int kind, bool showMessage) const {
  // The range test must come before the array is read.
  const bool recht = kind >= 0 && kind < kAantalUserRights && rights_[kind];
  if (!recht && showMessage)
    RechtOntbreekt();
  return recht;
}

bool TbrModulesEnRechten::UserHasRightToOpenForm(const QDialog& form) const {
  const QString klasse = KlasseNaam(form);
  // A dialog whose class is not in the table may be opened by everyone.
  for (const rFormRecht& f : kFormRechten)
    if (klasse == QLatin1String(f.klasse) && !rights_[f.recht]) {
      RechtOntbreekt();
      return false;
    }
  return true;
}

TbrModulesEnRechten& brModulesEnRechten() {
  static TbrModulesEnRechten rechten;
  return rechten;
}

void RechtencontroleInstalleren() {
  SetFormRightsCheck([](QDialog& form) { return brModulesEnRechten().UserHasRightToOpenForm(form); });
}

}  // namespace brevanto
