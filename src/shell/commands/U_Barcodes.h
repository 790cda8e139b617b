#pragma once
// Generated barcodes for articles, customers and stock locations: every
// record without a barcode gets a 12-character code made of the family's
// prefix setting, zeros and the record's number, so that labels can be
// printed and scanned at the till and in the warehouse. Existing codes are
// never changed.

#include <QString>

namespace brevanto {

// The prefix, then "0" characters until prefix, zeros and number together are
// 12 characters long, then the number in decimals. A prefix and number of 12
// characters or more get no zeros (the code is then longer); no check digit.
QString BarcodeOpbouwen(const QString& prefix, qint64 nummer);

// The three commands. Each asks first (7020) for articles, walks its table in
// one transaction with the progress window (7014) and gives every record
// with an empty barcode its code: an error leaves every barcode as it was.
// The article walk leaves out the archive group (-2), the administrative
// article group and shortcuts; the customer and location walks return to
// the record that was current.
void Action_Bewerken_ArtikelbarcodeGenererenExecute();
void Action_Bewerken_KlantbarcodeGenererenExecute();
void Action_Bewerken_LocatiebarcodeGenererenExecute();

}  // namespace brevanto
