#pragma once
// The till screens' commands that reach outside the sale: print or mail the
// last till receipt of this run again and open the cash drawer. (The till
// report commands print through KassarapportMakenEnAfdrukken.)

namespace brevanto {

// Prints the last receipt's file again on the printer it was printed on (the
// till receipt's printer setting when none was remembered); nothing while
// no receipt was made. A file that is gone or a printer that cannot take it
// is reported by the print layer.
void LaatsteBonPrinten();
// Mails the last receipt again: its file as the only attachment, the
// customer's invoice address as the only recipient. With the saved text of
// "POS_Ticket_Mail_File" loaded and an address it is sent without the mail
// window (the progress window meanwhile); otherwise the window opens for the
// cashier to complete. A name that is no mail text (".txt" or ".rvf") is
// said so and loads nothing. Nothing while no receipt was made.
void LaatsteBonMailen();
// Kicks the cash drawer on the port of "Sales_POS_Cashdrawer_Port"; no sale
// needed. A drawer that cannot be reached stays silent to the cashier (the
// device routine reports it).
void KassaladeOpenen();
// Whether the two receipt commands can be used: a receipt was made in this
// run.
bool BonCommandosMogelijk();

}  // namespace brevanto
