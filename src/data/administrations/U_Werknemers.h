#pragma once
// The rules that keep an administration open to its administrators: after
// any change to the employees there is still someone who can log in and
// change the rights.

namespace brevanto {

class TDataSet;

// The check before an employee's row is posted: refused (message 5027, an
// information, false) when afterwards no employee could both log in and
// change rights: this row may log in without that right, or it was the last
// one that could do both, while no other employee can do both.
bool WerknemerPostToegestaan(TDataSet& werknemer);

// The check before an employee's row is deleted: refused (message 5027,
// false) when no other employee may both log in and change rights. The
// confirmation is the checked deletion's.
bool WerknemerVerwijderenToegestaan(TDataSet& werknemer);

}  // namespace brevanto
