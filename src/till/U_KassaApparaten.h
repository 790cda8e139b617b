#pragma once
// The till's hardware and appearance: the cash drawer and the two-line pole
// display on a serial, printer or USB port, and the colours of the till's
// buttons. Drawer and display failures are silent to the cashier: the till
// goes on; the result says why, and the first failure of a device in a run
// is written to standard error.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>

#include "platform/serial/U_SerialPort.h"

namespace brevanto {

// The port names the port index of a setting stands for ("Com1" ... "Lpt1"
// ... "USB"; any other index "com1").
QString KassaPoortNaam(int index);
// The name as it is opened: without ":".
QString KassaApparaatNaam(int index);
// A name beginning with "COM" (any case) is a serial port.
bool IsSerielePoort(const QString& apparaatNaam);
// The device path of the port index on this workstation (its "Device_..."
// key of the workstation's ini, or that key's default).
QString KassaApparaatPad(int index);
// The ini key holding a port name's device path ("Device_COM1", ...).
QString KassaApparaatSleutel(const QString& apparaatNaam);

// The bytes that open the drawer, and those that show two lines (control
// characters become blanks, the text Windows-1252).
QByteArray LadeBytes();
QByteArray KlantDisplayBytes(const QString& regel1, const QString& regel2, bool knipperen);

// The pole display's line settings from its three texts, with the fallbacks
// 9600 baud, 8 data bits, stop-bits code 1 for a text that is not a number.
serial::rLijnInstellingen KlantDisplayLijn(const QString& baud, const QString& bytesize, const QString& stopbits);

// Opens the drawer on the port of the index: 300 baud, 7 data bits, even
// parity, stop-bits code 1 for a serial port, then the byte 01.
serial::rPoortResultaat OpenCashDrawer(int poortIndex);
// Shows two lines on the pole display at the port of the index, with the
// line settings of "Sales_POS_Customerdisplay_Baudrate", "..._Bytesize" and
// "..._Stopbits".
serial::rPoortResultaat ShowOnCustomerDisplay(int poortIndex, const QString& regel1, const QString& regel2,
                                              bool knipperen);
// The same with the line settings given (read once by a caller that shows
// many lines, or by the benchmark).
serial::rPoortResultaat ShowOnCustomerDisplay(int poortIndex, const QString& regel1, const QString& regel2,
                                              bool knipperen, const serial::rLijnInstellingen& lijn);

// The colour of a till button by its colour number.
QColor PosColorByIndex(int kleurNummer);
// The colour of an article's button: its till colour (poscolor) for an
// article number above 0, else the default number.
QColor PosColorForArticle(int artikelnummer, int standaardNummer);

}  // namespace brevanto
