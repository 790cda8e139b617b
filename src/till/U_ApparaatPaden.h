#pragma once
// The device path of each till port on this workstation, edited on the
// settings page "Apparatuur" under the port's list: the cash drawer and the
// pole display are chosen by port name in the administration, while the
// device behind a name differs per computer.

#include "shell/settings/U_InstellingenBinding.h"

class QBoxLayout;
class QComboBox;
class QFormLayout;

namespace brevanto {

// Adds under each port list an editable list of the chosen port's device
// path (offering the serial ports found, "/dev/serial/by-id/" names first)
// and returns their bindings, read from and written to the workstation's ini.
TBindingTabel ApparaatPadenToevoegen(QComboBox* ladePoort, QBoxLayout* ladeWaar, QComboBox* displayPoort,
                                     QFormLayout* displayWaar);

// The device paths offered: the serial ports this computer has, stable
// "/dev/serial/by-id/" names first, then the ports' own paths.
QStringList GevondenApparaatPaden();

}  // namespace brevanto
