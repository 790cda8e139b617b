#pragma once
// Purchase documents, production lists and posted forms: the values a
// caller hands the print data module for one purchase header and one
// purchase line. The members are the routine's arguments by name and in
// their order, so that a caller fills them by name and cannot swap two texts.

#include <QString>

namespace brevanto {

struct rPurcgegevens {
  QString SupCompanyname;
  QString SupCatchname;
  QString SupBarcode;
  QString SupVatnmber;
  QString SupName;
  QString SupStreetNumber;
  QString SupZipcode;
  QString SupTown;
  QString SupCountry;
  QString SupPhone;
  QString SupMobilephone;
  QString SupFax;
  QString SupEmail;
  QString SupBankacount;
  QString SupBirthday;
  QString SupDelivName;
  QString SupDelivStreetNumber;
  QString SupDelivZipcode;
  QString SupDelivTown;
  QString SupDelivCountry;
  QString SupDelivPhone;
  QString SupDelivMobilephone;
  QString SupDelivFax;
  QString SupBeginning;
  QString PurcDate;
  QString PurcNumber;
  QString PurcNotes;
  QString PurcNoteForeignCountry;
  QString PurcSubtotalamountexvat;
  QString PurcSubtotalamountincvat;
  QString PurcTermofpayment;
  QString PurcTermofpaymentLastday;
  QString PurcTotalamountexvat;
  QString PurcTotalamountincvat;
  QString PurcTotalamountcur2exvat;
  QString PurcTotalamountcur2incvat;
  QString PurcTotalreductionamountexvat;
  QString PurcTotalreductionamountincvat;
  QString PurcReferenceorder;
  QString PurcSupplyConditions;
  bool Discount = false;
  bool VAT = false;
  QString Aantekeningen;
};

struct rPurcline {
  QString Number;
  QString Priceexvat;
  QString Amountexvat;
  QString Priceincvat;
  QString Amountincvat;
  QString DeName;
  QString Measure;
  QString Articlecode;
  QString Articlecode2;
  QString Barcode;
  QString Location;
  QString Locationcode;
  QString Stock;
  QString StockCom;
  QString Specification;
  QString Shortdescription;
  QString Longdescription;
  QString Weight;
  QString Transportprice;
  QString Extraline;
  QString ExpDeliveryDate;
};

}  // namespace brevanto
