/*
 * Inserts one employee row through TMBQuery, with the values bound as parameters, so quotes in a
 * name need no escaping.
 */
#include "support/core/U_TestWerknemers.h"

#include "data/datamodule/U_MBQuery.h"

namespace brevanto::test {

void WerknemerToevoegen(const rTestWerknemer& w) {
  TMBQuery q;
  // :naam stands twice but is set once: Naam and Inlognaam get the same text.
  q.SetSQL(
      QStringLiteral("INSERT INTO Werknemers (Nummer, Naam, Inlognaam, Inlogww, Inloggen, RechtenWijzigen, "
                     "Barcode, ur_barcodelogin) VALUES (:nr, :naam, :naam, :ww, :inl, :rechten, :bc, :bcl)"));
  q.ParamByName("nr").SetValue(TDbValue(w.nummer));
  q.ParamByName("naam").SetAsString(w.naam);
  q.ParamByName("ww").SetAsString(w.opgeslagen);
  q.ParamByName("inl").SetValue(TDbValue(w.inloggen));
  q.ParamByName("rechten").SetValue(TDbValue(w.rechten));
  q.ParamByName("bc").SetAsString(w.barcode);
  q.ParamByName("bcl").SetValue(TDbValue(w.barcodeLogin));
  q.ExecSQL();
}

}  // namespace brevanto::test
