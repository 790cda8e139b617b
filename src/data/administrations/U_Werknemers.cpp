#include "data/administrations/U_Werknemers.h"

#include "data/datamodule/U_MBQuery.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSet.h"

namespace brevanto {
namespace {

bool Waar(const TDataSet& tabel, const QString& kolom) {
  const TField* veld = tabel.FindField(kolom);
  return veld && !veld->IsNull() && veld->AsBoolean();
}

// Whether some employee other than the current row meets the condition
// (columns and truth values from this unit only). A row being inserted has
// no number yet: every stored row is another one then.
bool AndereWerknemer(const TDataSet& werknemer, const QString& voorwaarde) {
  const TField* nummer = werknemer.FindField(QStringLiteral("Nummer"));
  const bool metNummer = nummer && !nummer->IsNull();
  TMBQuery query;
  query.SetSQL(QStringLiteral("SELECT Nummer FROM Werknemers WHERE ") + voorwaarde +
               (metNummer ? QStringLiteral(" AND Nummer <> :nummer") : QString()) + QStringLiteral(" LIMIT 1"));
  if (metNummer)
    query.ParamByName(QStringLiteral("nummer")).SetValue(TDbValue(nummer->AsInteger()));
  query.Open();
  return query.Active() && !query.IsEmpty();
}

// Whether the stored row of this employee could both log in and change
// rights (a row being inserted has none).
bool WasBeheerder(const TDataSet& werknemer) {
  const TField* nummer = werknemer.FindField(QStringLiteral("Nummer"));
  if (!nummer || nummer->IsNull())
    return false;
  TMBQuery query;
  query.SetSQL(QStringLiteral(
      "SELECT Nummer FROM Werknemers WHERE Nummer = :nummer AND Inloggen = TRUE AND RechtenWijzigen = TRUE"));
  query.ParamByName(QStringLiteral("nummer")).SetValue(TDbValue(nummer->AsInteger()));
  query.Open();
  return query.Active() && !query.IsEmpty();
}

// A refusal of the employees' rules is told as information: nothing went
// wrong, the change is just not allowed.
void NiemandMeerBeheerder() {
  ShowMessageDialog(QString(), 5027, QString(), QString(), kMsgInformatie);
}

}  // namespace

bool WerknemerPostToegestaan(TDataSet& werknemer) {
  const bool inloggen = Waar(werknemer, QStringLiteral("Inloggen"));
  if (inloggen && Waar(werknemer, QStringLiteral("RechtenWijzigen")))
    return true;
  if (AndereWerknemer(werknemer, QStringLiteral("Inloggen = TRUE AND RechtenWijzigen = TRUE")))
    return true;
  // Nobody else can both log in and change rights: an employee who may log
  // in without that right, or the last one who could do both losing either,
  // would lock the administrators out.
  if (inloggen || WasBeheerder(werknemer)) {
    NiemandMeerBeheerder();
    return false;
  }
  return true;
}

bool WerknemerVerwijderenToegestaan(TDataSet& werknemer) {
  if (!AndereWerknemer(werknemer, QStringLiteral("Inloggen = TRUE AND RechtenWijzigen = TRUE"))) {
    NiemandMeerBeheerder();
    return false;
  }
  return true;
}

}  // namespace brevanto
