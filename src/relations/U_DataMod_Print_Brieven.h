#pragma once
// Letters to relations: what the print data module's letter routines share
// with the windows that offer them. The customers of a letter run are read a
// window at a time together with their addresses and first contact person,
// so that a run over every customer costs a few statements per thousand
// customers, never one per customer.

#include "data/datamodule/U_DataMod_Ord.h"

#include <QColor>
#include <QList>
#include <QString>

#include <array>

namespace brevanto {

class TDbConnection;
class TRtfMerge;

// The values of one customer row of a letter, in the order the letter
// routines take them; Datum goes into the row's Date field.
struct rMailinggegevens {
  QString CustCompanyname;
  QString CustCatchname;
  QString CustBarcode;
  QString CustVatnmber;
  QString CustName;
  QString CustStreetNumber;
  QString CustZipcode;
  QString CustTown;
  QString CustCountry;
  QString CustPhone;
  QString CustMobilephone;
  QString CustFax;
  QString CustEmail;
  QString CustBankacount;
  QString CustBirthday;
  QString CustDelivName;
  QString CustDelivStreetNumber;
  QString CustDelivZipcode;
  QString CustDelivTown;
  QString CustDelivCountry;
  QString CustDelivPhone;
  QString CustDelivMobilephone;
  QString CustDelivFax;
  QString CustBeginning;
  QString CustAddressBeginning;
  QString CustSalutationName;
  QString Text;
  QString Datum;
};

// --- the merge-field record kinds -------------------------------------------------
// One dataset a relation kind's letters may name: its colour in the field
// lists, its name in templates and its description there.
struct rMergeRecordSoort {
  QColor kleur;
  QString dataset;
  QString omschrijving;
  bool Leeg() const { return dataset.isEmpty(); }
};
using TMergeRecordSoorten = std::array<std::array<rMergeRecordSoort, 3>, 5>;
// The fixed table, indexed by the relation kind; unused entries are empty.
const TMergeRecordSoorten& MergeRecordSoorten();
// The dataset of the kind whose description is that text, without regard to
// case; empty when the kind has none.
QString DatasetNaamBijOmschrijving(const QString& omschrijving, TDataSourceType soort);

// A letter's numbers have the decimal comma and the thousands point whatever
// the workstation uses: the run's own engine gets them, so no other window
// sees them during the run.
void BriefGetalNotatie(TRtfMerge& merge);
// Back to the workstation's own notation, as a new engine has it.
void GebruikersGetalNotatie(TRtfMerge& merge);

// --- the customers of a letter run ------------------------------------------------
// One customer as the letters print it, with its number.
struct rBriefKlant {
  int nummer = 0;
  rMailinggegevens gegevens;
};

// Reads the customers of a letter run in order of number: one customer
// (nummer >= 0), all of them (-1) or the selected ones (-2). With
// mailadresSelectie the customer record's own address columns are used and
// the delivery address and salutations stay empty; otherwise the main
// address is the customer's invoice address row ("F"), else its postal one
// ("P"), the delivery address its delivery row ("A"), else the first row
// with a street and a postcode, and the salutations those of its first
// contact person. Date is today in the short date format.
class TBriefKlantenLezer {
 public:
  TBriefKlantenLezer(TDbConnection& db, int nummer, bool mailadresSelectie, int vensterGrootte = 1000);
  // How many customers the run will give (one statement).
  qint64 Aantal();
  // The next window of customers into venster; false (and venster empty)
  // when every customer was read.
  bool Volgende(QList<rBriefKlant>& venster);

 private:
  QString Filter() const;
  QList<TDbValue> FilterWaarden(qint64 vanaf, qint64 tot) const;

  TDbConnection& db_;
  int nummer_;
  bool mailadresSelectie_;
  int vensterGrootte_;
  qint64 laatste_ = -1;
  bool klaar_ = false;
  QString vandaag_;
};

// A street line: street, house number and suffix joined by single spaces,
// empty parts left out.
QString BriefStraatRegel(const QString& straat, const QString& huisnummer, const QString& toevoeging);
// A contact person's name as letters print it: the initials (else the first
// name), the infix and the last name joined by single spaces.
QString BriefContactNaam(const QString& voorletters, const QString& voornaam, const QString& tussenvoegsel,
                         const QString& achternaam);
// The name after the salutation: infix and last name, the first character in
// upper case ("van Dijk" gives "Van Dijk").
QString BriefAanhefNaam(const QString& tussenvoegsel, const QString& achternaam);

}  // namespace brevanto
