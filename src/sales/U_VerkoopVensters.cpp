#include "sales/U_VerkoopVensters.h"

namespace brevanto {

QDialog* VerkoophandelingDialoog = nullptr;
QDialog* Inkoophandelingen2Dialoog = nullptr;
QDialog* InkomendeGoederenRegistrerenDialoog = nullptr;
rVerkoopOpenVerzoek VerkoophandelingOpenVerzoek;

}  // namespace brevanto
