#pragma once
// Who is logged in to the open administration and which till this
// workstation acts as. The login fills these; until then nobody is logged in.
// The logs and the change stamps of the settings read them.

#include <QString>

namespace brevanto {

// "Nummer" of the logged-in employee; -1 while nobody is logged in.
extern int LoggedInEmployeeNumber;
// The logged-in employee's login name; empty while nobody is logged in.
extern QString LoggedInEmployeeName;
// The till this workstation acts as ("Nummer" and "Omschrijving" of
// "Kassas"); 0 and empty when the administration has no till.
extern int HuidigeKassanummer;
extern QString HuidigeKassaOmschrijving;

// Back to nobody logged in and no till (when an administration closes).
void InlogstatusWissen();

}  // namespace brevanto
