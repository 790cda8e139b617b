// Letters to relations: the record kinds of the merge fields, the names the
// letters print, and the customers a letter run reads with their addresses
// and first contact persons, on both engines.
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_MemTable.h"
#include "platform/rtf/U_RichDocument.h"
#include "platform/rtf/U_Rtf.h"
#include "platform/rtf/U_RtfMerge.h"
#include "relations/D_VoortgangReportOpbouw.h"
#include "relations/U_DataMod_Print.h"
#include "relations/U_DataMod_Print_Brieven.h"
#include "support/U_TestEnvironment.h"
#include "support/U_TestNetwork.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestVensterBeeld.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace brevanto {
namespace {

// Checks letters to relations from the small parts up: the functions that look up a dataset and
// join names, then TBriefKlantenLezer reading customers in windows, then TDataMod_Print filling
// its datasets and merging RTF templates with them, and last the number notation and the progress
// window. The database tests insert their rows through the fixture helpers, read them back through
// the code under test and run once per engine. The merging tests write a template into the
// administration's folder, generate a second file beside it and read that one back as plain text.
// The window tests drive the progress window without a database.
TEST(BrievenRecordSoorten, DescriptionsNameTheirKindsDatasetWithoutRegardToCase) {
  // A case pairs a description with a record kind, because the description alone does not decide:
  // "contact" gives Contact under dsContactPersonen and an empty name under dsKlanten.
  struct rGeval {
    QString omschrijving;
    TDataSourceType soort;
    QString dataset;
  };
  const QList<rGeval> gevallen = {
      {QStringLiteral("customer contacts"), dsKlanten, QStringLiteral("Custcontacts")},
      {QStringLiteral("CUSTOMER"), dsKlanten, QStringLiteral("Cust")},
      {QStringLiteral("Contact"), dsKlanten, QString()},
      {QStringLiteral("contact"), dsContactPersonen, QStringLiteral("Contact")},
      {QStringLiteral("Supplier"), dsLeveranciers, QStringLiteral("Supplier")},
      {QStringLiteral("Customer"), dsLeveranciers, QString()},
      {QStringLiteral("Employee"), dsWerknemers, QStringLiteral("Employee")},
      {QStringLiteral("Employee"), dsNone, QString()},
      {QString(), dsKlanten, QString()},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(DatasetNaamBijOmschrijving(g.omschrijving, g.soort), g.dataset)
        << g.omschrijving.toStdString() << " / " << int(g.soort);
  // Out of range: no entry, no crash.
  EXPECT_EQ(DatasetNaamBijOmschrijving(QStringLiteral("Customer"), static_cast<TDataSourceType>(9)), QString());
  // The table is indexed by kind and then by place within the kind. Customers fill places 0 and 1
  // and place 2 is empty, while dsNone is empty from its first place.
  const auto& t = MergeRecordSoorten();
  EXPECT_EQ(t[dsKlanten][0].kleur, QColor(Qt::red));
  EXPECT_EQ(t[dsKlanten][1].kleur, QColor(Qt::blue));
  EXPECT_TRUE(t[dsKlanten][2].Leeg());
  EXPECT_TRUE(t[dsNone][0].Leeg());
}

TEST(BrievenNamen, ContactNamesAndStreetLinesLeaveOutEmptyParts) {
  // Initials go before the first name: with both "J." and "Jan" given, "Jan" is dropped.
  EXPECT_EQ(
      BriefContactNaam(QStringLiteral("J."), QStringLiteral("Jan"), QStringLiteral("van"), QStringLiteral("Dijk")),
      QStringLiteral("J. van Dijk"));
  // Without initials the first name takes their place, and the empty middle part leaves no double
  // space behind.
  EXPECT_EQ(BriefContactNaam(QString(), QStringLiteral("Jan"), QString(), QStringLiteral("Dijk")),
            QStringLiteral("Jan Dijk"));
  // A part of spaces alone counts as empty, so the result is an empty string and not a blank one.
  EXPECT_EQ(BriefContactNaam(QStringLiteral("  "), QString(), QString(), QString()), QString());
  // The salutation name starts with a capital whichever part comes first: the separate "van" here,
  // and the "de" inside the surname in the next case.
  EXPECT_EQ(BriefAanhefNaam(QStringLiteral("van"), QStringLiteral("Dijk")), QStringLiteral("Van Dijk"));
  EXPECT_EQ(BriefAanhefNaam(QString(), QStringLiteral("de Wit")), QStringLiteral("De Wit"));
  EXPECT_EQ(BriefAanhefNaam(QString(), QString()), QString());
  // The trailing space of the street is dropped before the parts are joined, so a single space
  // stands before 12.
  EXPECT_EQ(BriefStraatRegel(QStringLiteral("Dorpsstraat "), QStringLiteral("12"), QStringLiteral("a")),
            QStringLiteral("Dorpsstraat 12 a"));
  // Double spaces inside a part shrink to one as well, and an addition without a house number
  // still gets printed.
  EXPECT_EQ(BriefStraatRegel(QStringLiteral("Hoofd  weg"), QString(), QStringLiteral("bis")),
            QStringLiteral("Hoofd weg bis"));
}

// Base for the tests that read customers. The helpers insert with SQL straight into the tables and
// fix the columns a test does not vary, so the expected texts follow from the few arguments given.
class BrievenKlanten : public test::TDataModTest {
 protected:
  void Klant(int nummer, const QString& naam, bool geselecteerd, const QString& straat = QString()) {
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Nummer, Bedrijfsnaam, Contactpersoon, Geselecteerd, "
                                "StraatNummer, Postcode, Plaats, EMail, GeboorteDatum) VALUES (?, ?, ?, ?, ?, "
                                "'1234 AB', 'Eigenstad', ?, ?)"),
                 {nummer, naam, QStringLiteral("Contact ") + naam, geselecteerd, straat,
                  naam.toLower() + QStringLiteral("@example.com"), QDate(1980, 5, 17)});
  }
  // House number 7 and addition b are fixed, so a street "Postweg" comes back as "Postweg 7 b".
  // The tests use type F for the invoice row, P for the postal one and A for delivery; the order
  // number is stored apart from the type.
  void Adres(int klant, const QString& type, int volgorde, const QString& straat, const QString& postcode,
             const QString& plaats) {
    Db().Execute(QStringLiteral("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat, "
                                "Huisnummer, Huisnrtoevoeging, Postcode, Plaats, Land, Telefoon) VALUES ('K', ?, "
                                "?, ?, ?, '7', 'b', ?, ?, 'NL', '010-1')"),
                 {klant, type, volgorde, straat, postcode, plaats});
  }
  // The surname is fixed because these tests look at the two salutations alone. The order number,
  // and not the moment of insertion, has to decide which person counts as the first.
  void Contactpersoon(int klant, int volgorde, const QString& aanhef, const QString& adresaanhef) {
    Db().Execute(QStringLiteral("INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Aanhef, "
                                "Adresaanhef, Achternaam) VALUES ('K', ?, ?, ?, ?, 'Jansen')"),
                 {klant, volgorde, aanhef, adresaanhef});
  }
  // Reads a whole run by asking for windows until Volgende returns false. The same list is passed
  // in each time, so the totals hold only if Volgende replaces its contents; rows left over from
  // an earlier window would be added twice.
  QList<rBriefKlant> AllesLezen(TBriefKlantenLezer& lezer) {
    QList<rBriefKlant> alles;
    QList<rBriefKlant> venster;
    while (lezer.Volgende(venster))
      alles += venster;
    return alles;
  }
};

TEST_P(BrievenKlanten, MainAddressIsTheInvoiceRowElseThePostalOneAndDeliveryTheDeliveryRowElseTheFirstFull) {
  // The three rows of customer 1 put the postal address first by order, so picking the lowest
  // order number instead of the type would give "Postweg 7 b" and fail.
  Klant(1, QStringLiteral("Alfa"), false, QStringLiteral("Eigen straat 1"));
  Adres(1, QStringLiteral("P"), 1, QStringLiteral("Postweg"), QStringLiteral("1000 AA"), QStringLiteral("Post"));
  Adres(1, QStringLiteral("F"), 2, QStringLiteral("Factuurlaan"), QStringLiteral("2000 BB"), QStringLiteral("Fac"));
  Adres(1, QStringLiteral("A"), 3, QStringLiteral("Leverpad"), QStringLiteral("3000 CC"), QStringLiteral("Lev"));
  // The second person by order is inserted first, so a reader that relied on insertion order would
  // return "Beste".
  Contactpersoon(1, 2, QStringLiteral("Beste"), QStringLiteral("T.a.v."));
  Contactpersoon(1, 1, QStringLiteral("Geachte heer"), QStringLiteral("De heer"));
  // Only a postal row without postcode, and a further row with both: the
  // delivery address is that further row.
  Klant(2, QStringLiteral("Beta"), false);
  Adres(2, QStringLiteral("P"), 1, QStringLiteral("Alleen straat"), QString(), QStringLiteral("Nergens"));
  Adres(2, QStringLiteral("X"), 2, QStringLiteral("Volledig"), QStringLiteral("4000 DD"), QStringLiteral("Vol"));
  // No rows at all: empty addresses, no salutation.
  Klant(3, QStringLiteral("Gamma"), false, QStringLiteral("Gammastraat 3"));

  // Minus one asks for all customers. With windows of two the three customers need a second,
  // partly filled window, so address and contact rows must find their customer across that border
  // too.
  TBriefKlantenLezer lezer(Db(), -1, false, 2);
  // The count is asked before the first window is read, so it cannot depend on how far the reading
  // has come.
  EXPECT_EQ(lezer.Aantal(), 3);
  const QList<rBriefKlant> k = AllesLezen(lezer);
  ASSERT_EQ(k.size(), 3);
  EXPECT_EQ(k[0].nummer, 1);
  EXPECT_EQ(k[0].gegevens.CustCompanyname, QStringLiteral("Alfa"));
  EXPECT_EQ(k[0].gegevens.CustName, QStringLiteral("Contact Alfa"));
  EXPECT_EQ(k[0].gegevens.CustSalutationName, QStringLiteral("Contact Alfa"));
  EXPECT_EQ(k[0].gegevens.CustStreetNumber, QStringLiteral("Factuurlaan 7 b"));
  EXPECT_EQ(k[0].gegevens.CustZipcode, QStringLiteral("2000 BB"));
  EXPECT_EQ(k[0].gegevens.CustTown, QStringLiteral("Fac"));
  EXPECT_EQ(k[0].gegevens.CustCountry, QStringLiteral("NL"));
  EXPECT_EQ(k[0].gegevens.CustPhone, QStringLiteral("010-1"));
  EXPECT_EQ(k[0].gegevens.CustDelivStreetNumber, QStringLiteral("Leverpad 7 b"));
  EXPECT_EQ(k[0].gegevens.CustDelivTown, QStringLiteral("Lev"));
  // The delivery row supplies an address but no name, so this field stays empty even for a
  // customer with a full delivery address.
  EXPECT_EQ(k[0].gegevens.CustDelivName, QString());
  EXPECT_EQ(k[0].gegevens.CustBeginning, QStringLiteral("Geachte heer")) << "the first contact by order";
  EXPECT_EQ(k[0].gegevens.CustAddressBeginning, QStringLiteral("De heer"));
  EXPECT_EQ(k[0].gegevens.CustEmail, QStringLiteral("alfa@example.com"));
  // The expected dates go through the user's own short date format, so the comparison holds
  // whatever format the workstation has.
  const TFormatSettings fs = UserFormatSettings();
  EXPECT_EQ(k[0].gegevens.CustBirthday, FormatDate(fs.ShortDateFormat, QDate(1980, 5, 17), fs));
  EXPECT_EQ(k[0].gegevens.Datum, FormatDate(fs.ShortDateFormat, QDate::currentDate(), fs));

  // A missing postcode does not rule a row out as main address. It does rule it out as the
  // substitute delivery address, which is why the two streets of customer 2 differ.
  EXPECT_EQ(k[1].gegevens.CustStreetNumber, QStringLiteral("Alleen straat 7 b"));
  EXPECT_EQ(k[1].gegevens.CustDelivStreetNumber, QStringLiteral("Volledig 7 b"));
  EXPECT_EQ(k[1].gegevens.CustDelivZipcode, QStringLiteral("4000 DD"));
  EXPECT_EQ(k[1].gegevens.CustBeginning, QString());

  // Customer 3 does have a street of its own, Gammastraat 3, so the empty result shows that the
  // reader does not fall back on it here.
  EXPECT_EQ(k[2].gegevens.CustStreetNumber, QString()) << "the record's own columns only with the mail selection";
  EXPECT_EQ(k[2].gegevens.CustDelivStreetNumber, QString());
}

TEST_P(BrievenKlanten, MailSelectionTakesTheRecordsOwnColumnsAndLeavesDeliveryAndSalutationEmpty) {
  Klant(5, QStringLiteral("Delta"), false, QStringLiteral("Deltaweg 5"));
  // Invoice, delivery and contact rows all exist for this customer, so the empty fields below come
  // from the mail selection and not from missing data.
  Adres(5, QStringLiteral("F"), 1, QStringLiteral("Factuurlaan"), QStringLiteral("2000 BB"), QStringLiteral("Fac"));
  Adres(5, QStringLiteral("A"), 2, QStringLiteral("Leverpad"), QStringLiteral("3000 CC"), QStringLiteral("Lev"));
  Contactpersoon(5, 1, QStringLiteral("Geachte heer"), QStringLiteral("De heer"));
  // The third argument turns the mail selection on. The run covers customer 5 alone, and the
  // window size is left at its default.
  TBriefKlantenLezer lezer(Db(), 5, true);
  const QList<rBriefKlant> k = AllesLezen(lezer);
  ASSERT_EQ(k.size(), 1);
  EXPECT_EQ(k[0].gegevens.CustStreetNumber, QStringLiteral("Deltaweg 5"));
  EXPECT_EQ(k[0].gegevens.CustZipcode, QStringLiteral("1234 AB"));
  EXPECT_EQ(k[0].gegevens.CustTown, QStringLiteral("Eigenstad"));
  EXPECT_EQ(k[0].gegevens.CustDelivStreetNumber, QString());
  EXPECT_EQ(k[0].gegevens.CustBeginning, QString());
  EXPECT_EQ(k[0].gegevens.CustAddressBeginning, QString());
}

TEST_P(BrievenKlanten, OneAllOrTheSelectedCustomersInOrderOfNumber) {
  // Numbers run from 10 to 70 in tens, and every third customer is selected: i = 3 and i = 6, thus
  // 30 and 60.
  for (int i = 1; i <= 7; ++i)
    Klant(i * 10, QStringLiteral("K%1").arg(i), i % 3 == 0);
  // Runs one reader to its end and returns the numbers in the order read. It also checks in
  // passing that the announced count equals the rows delivered, for each kind of run below.
  auto nummers = [&](int welke, int venster) {
    TBriefKlantenLezer lezer(Db(), welke, false, venster);
    QList<int> n;
    for (const rBriefKlant& k : AllesLezen(lezer))
      n << k.nummer;
    EXPECT_EQ(lezer.Aantal(), n.size());
    return n;
  };
  // Seven customers in windows of three come as 3, 3 and 1, and must still form one ascending
  // list.
  EXPECT_EQ(nummers(-1, 3), QList<int>({10, 20, 30, 40, 50, 60, 70}));
  // The first window already holds the whole run, so the next call has to end it instead of
  // repeating rows or starting again.
  EXPECT_EQ(nummers(-1, 7), QList<int>({10, 20, 30, 40, 50, 60, 70})) << "a window exactly as large as the run";
  EXPECT_EQ(nummers(-2, 2), QList<int>({30, 60}));
  EXPECT_EQ(nummers(40, 2), QList<int>({40}));
  // Number 41 lies between existing customers, so an unknown number gives an empty run and not the
  // nearest customer.
  EXPECT_EQ(nummers(41, 2), QList<int>());
  // Clears the selection of all customers, so the next run asks for selected ones while there are
  // none.
  Db().Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ?"), {false});
  EXPECT_EQ(nummers(-2, 2), QList<int>()) << "no selected customer gives no rows";
}

TEST_P(BrievenKlanten, AWindowCostsThreeStatementsWhateverItsCustomersHave) {
  // Each customer gets an address and a contact person, so a reader that fetched those per
  // customer would need far more statements than the nine allowed.
  for (int i = 1; i <= 50; ++i) {
    Klant(i, QStringLiteral("K%1").arg(i), false);
    Adres(i, QStringLiteral("P"), 1, QStringLiteral("Weg"), QStringLiteral("1000 AA"), QStringLiteral("Stad"));
    Contactpersoon(i, 1, QStringLiteral("Beste"), QString());
  }
  int statements = 0;
  // The hook goes in after the inserts and before the reader is built, so the inserts stay out of
  // the count while anything the constructor runs is part of it.
  Db().SetStatementHook([&](const QString&, const TDbResult&) { ++statements; });
  TBriefKlantenLezer lezer(Db(), -1, false, 20);
  const QList<rBriefKlant> k = AllesLezen(lezer);
  // Taken off again because the hook holds a reference to the local counter, which is gone once
  // the test returns.
  Db().SetStatementHook({});
  ASSERT_EQ(k.size(), 50);
  // The last customer sits in the third window, so its street shows that the address rows were
  // fetched for later windows too.
  EXPECT_EQ(k[49].gegevens.CustStreetNumber, QStringLiteral("Weg 7 b"));
  // Windows of 20, 20 and 10: three statements each.
  EXPECT_EQ(statements, 9);
}

// Runs the suite once for each engine. The lambda turns the parameter into a name, so results end
// in SQLite or PostgreSQL and not in an index number.
INSTANTIATE_TEST_SUITE_P(Engines, BrievenKlanten, ::testing::Values(deSQLite, dePostgreSQL),
                         [](const auto& info) { return info.param == deSQLite ? "SQLite" : "PostgreSQL"; });

// Reuses the customer helpers for the tests of TDataMod_Print. The tests of BrievenKlanten do not
// run again under this name, and this suite needs its own instantiation further down.
class BrievenData : public BrievenKlanten {
 protected:
  // Fills no barcode, which is why the supplier test expects that field to be empty. All suppliers
  // share the remaining values and differ in number and name.
  void Leverancier(int nummer, const QString& naam) {
    Db().Execute(QStringLiteral("INSERT INTO Leveranciers (Nummer, Bedrijfsnaam, Contactpersoon, StraatNummer, "
                                "Postcode, Plaats, Rekeningnr1) VALUES (?, ?, 'Inkoper', 'Molenweg 1', '9999 ZZ', "
                                "'Molendorp', 'NL01BANK0123456789')"),
                 {nummer, naam});
  }
};

TEST_P(BrievenData, ASupplierRunHoldsOnlyThatSupplier) {
  Leverancier(11, QStringLiteral("Molen A"));
  Leverancier(12, QStringLiteral("Molen B"));
  TDataMod_Print dm;
  // Two runs follow each other on the same module: the second must replace the rows of the first,
  // so a single record with number 12 remains.
  dm.Data_GetAll_Supplier(11);
  dm.Data_GetAll_Supplier(12);
  ASSERT_EQ(dm.Supplier.RecordCount(), 1);
  dm.Supplier.First();
  EXPECT_EQ(dm.Supplier.FieldByName(QStringLiteral("Number")).AsString(), QStringLiteral("12"));
  EXPECT_EQ(dm.Supplier.FieldByName(QStringLiteral("SupCompanyName")).AsString(), QStringLiteral("Molen B"));
  EXPECT_EQ(dm.Supplier.FieldByName(QStringLiteral("SupName")).AsString(), QStringLiteral("Inkoper"));
  EXPECT_EQ(dm.Supplier.FieldByName(QStringLiteral("SupStreetNumber")).AsString(), QStringLiteral("Molenweg 1"));
  EXPECT_EQ(dm.Supplier.FieldByName(QStringLiteral("SupBankacount")).AsString(), QStringLiteral("NL01BANK0123456789"));
  EXPECT_EQ(dm.Supplier.FieldByName(QStringLiteral("SupBarcode")).AsString(), QString());
  // Minus one takes all suppliers, and the earlier record of number 12 must not come back double
  // beside them.
  dm.Data_GetAll_Supplier(-1);
  EXPECT_EQ(dm.Supplier.RecordCount(), 2);
}

TEST_P(BrievenData, AContactPersonsNamesAndAddressFollowTheirRules) {
  Klant(21, QStringLiteral("Omega"), false, QStringLiteral("Omegaplein 4"));
  Klant(22, QStringLiteral("Sigma"), false, QStringLiteral("Sigmastraat 9"));
  Adres(22, QStringLiteral("P"), 1, QStringLiteral("Eerste"), QStringLiteral("1111 AA"), QStringLiteral("Een"));
  Adres(22, QStringLiteral("A"), 2, QStringLiteral("Tweede"), QStringLiteral("2222 BB"), QStringLiteral("Twee"));
  // The two persons differ on purpose: 501 has initials, a middle part and order 1 at a customer
  // without address rows, while 502 has a first name alone, "de" inside the surname, order 2 and
  // no birth date.
  Db().Execute(QStringLiteral("INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Nummer, "
                              "Voorletters, Voornaam, Tussenvoegsel, Achternaam, Aanhef, Geboortedatum) VALUES "
                              "('K', 21, 1, 501, 'J.', 'Jan', 'van', 'Dijk', 'Geachte heer', ?), "
                              "('K', 22, 2, 502, '', 'Els', '', 'de Boer', 'Beste', NULL)"),
               {QDate(1970, 1, 2)});
  TDataMod_Print dm;
  dm.Data_GetAll_Contact(501);
  dm.Data_GetAll_Contact(502);
  ASSERT_EQ(dm.Contact.RecordCount(), 1) << "only the last run's contact";
  dm.Contact.First();
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("ContactName")).AsString(), QStringLiteral("Els de Boer"));
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("ContactSalutationName")).AsString(), QStringLiteral("De Boer"));
  // Person 502 has order 2, so the customer's second address row is used although a first one
  // exists.
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("ContactStreetNumber")).AsString(), QStringLiteral("Tweede 7 b"))
      << "the address row of the contact's own order";
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("ContactTown")).AsString(), QStringLiteral("Twee"));
  dm.Data_GetAll_Contact(-1);
  ASSERT_EQ(dm.Contact.RecordCount(), 2);
  // Looks the record up by number, so the test does not depend on the order in which the two
  // contacts were added.
  ASSERT_TRUE(dm.Contact.Locate(QStringLiteral("Number"), {QStringLiteral("501")}));
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("ContactName")).AsString(), QStringLiteral("J. van Dijk"));
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("ContactSalutationName")).AsString(), QStringLiteral("Van Dijk"));
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("ContactBeginning")).AsString(), QStringLiteral("Geachte heer"));
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("ContactBirthday")).AsDate(), QDate(1970, 1, 2));
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("RelatieNummer")).AsInteger(), 21);
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("Relatietype")).AsString(), QStringLiteral("K"));
  // A customer without address rows lends its own address.
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("ContactStreetNumber")).AsString(), QStringLiteral("Omegaplein 4"));
  EXPECT_EQ(dm.Contact.FieldByName(QStringLiteral("ContactZipCode")).AsString(), QStringLiteral("1234 AB"));
}

TEST_P(BrievenData, CustomersFillTheLetterRowsAndOnlyWhileOneIsBeingFilled) {
  Klant(31, QStringLiteral("Een"), true, QStringLiteral("Eenweg 1"));
  Klant(32, QStringLiteral("Twee"), false);
  Klant(33, QStringLiteral("Drie"), true);
  TDataMod_Print dm;
  // Minus two asks for the selected customers, so 31 and 33 come in and 32 stays out.
  dm.Data_GetAll_Cust(-2, -1, -1, false);
  ASSERT_EQ(dm.Cust.RecordCount(), 2);
  dm.Cust.First();
  EXPECT_EQ(dm.Cust.FieldByName(QStringLiteral("Number")).AsInteger(), 31);
  EXPECT_EQ(dm.Cust.FieldByName(QStringLiteral("CustCompanyName")).AsString(), QStringLiteral("Een"));
  EXPECT_EQ(dm.Cust.FieldByName(QStringLiteral("CustName")).AsString(), QStringLiteral("Contact Een"));
  EXPECT_EQ(dm.Cust.FieldByName(QStringLiteral("Text")).AsString(), QString());
  EXPECT_FALSE(dm.Cust.FieldByName(QStringLiteral("Date")).AsString().isEmpty());
  dm.Cust.Last();
  EXPECT_EQ(dm.Cust.FieldByName(QStringLiteral("Number")).AsInteger(), 33);
  // Asks for a customer who was not in the previous run, so one record can only mean that the two
  // earlier ones were removed first.
  dm.Data_GetAll_Cust(32, -1, -1, true);
  ASSERT_EQ(dm.Cust.RecordCount(), 1) << "emptied first";
  // Outside an insert or edit: the plain message, nothing set.
  rMailinggegevens g;
  g.CustCompanyname = QStringLiteral("Niet gezet");
  // The answer is set beforehand because the message appears inside the call that follows.
  scope->AnswerButton(1);
  dm.MailinggegevensToekennen(g);
  ASSERT_FALSE(scope->Dialogs().isEmpty());
  EXPECT_EQ(scope->Dialogs().last().instruction, QStringLiteral("Error in procedure \"MailinggegevensToekennen\""));
  // The refused values leave the current record as it was: still customer 32, "Twee".
  EXPECT_EQ(dm.Cust.FieldByName(QStringLiteral("CustCompanyName")).AsString(), QStringLiteral("Twee"));
  // Fills Cust with two records again, so the zero below shows that an empty selection clears them
  // and does not merely leave an empty dataset alone.
  dm.Data_GetAll_Cust(-2, -1, -1, false);
  Db().Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ?"), {false});
  dm.Data_GetAll_Cust(-2, -1, -1, false);
  EXPECT_EQ(dm.Cust.RecordCount(), 0) << "no selected customer leaves Cust empty";
}

TEST_P(BrievenData, EmployeesAreTheSelectedOnes) {
  Db().Execute(QStringLiteral("INSERT INTO Werknemers (Naam, Trefwoord, Voorletters, Functie, EMail, Barcode, "
                              "Geselecteerd) VALUES ('Anna', 'ANN', 'A.', 'Verkoop', 'anna@example.com', 'E1', ?), "
                              "('Bert', 'BER', 'B.', 'Magazijn', 'bert@example.com', 'E2', ?)"),
               {true, false});
  TDataMod_Print dm;
  // For employees minus one means the selected ones, unlike the customer and supplier runs, where
  // it takes all of them.
  dm.Data_GetAll_Employee(-1);
  QStringList namen;
  // Collects the names and then asks about these two alone, so other employees in the database
  // would not disturb the result.
  for (dm.Employee.First(); !dm.Employee.Eof(); dm.Employee.Next())
    namen << dm.Employee.FieldByName(QStringLiteral("EmpName")).AsString();
  EXPECT_TRUE(namen.contains(QStringLiteral("Anna")));
  EXPECT_FALSE(namen.contains(QStringLiteral("Bert")));
  ASSERT_TRUE(dm.Employee.Locate(QStringLiteral("EmpName"), {QStringLiteral("Anna")}));
  EXPECT_EQ(dm.Employee.FieldByName(QStringLiteral("EmpFunction")).AsString(), QStringLiteral("Verkoop"));
  EXPECT_EQ(dm.Employee.FieldByName(QStringLiteral("EmpBarcode")).AsString(), QStringLiteral("E1"));
}

// Returns the plain text of an RTF file. A file that cannot be opened or read gives a short text
// in angle brackets instead, so the failing check prints the reason. A check that some words are
// absent passes on such a text too, so pair it with one for words that must be there.
QString BriefTekst(const QString& pad) {
  QFile f(pad);
  if (!f.open(QIODevice::ReadOnly))
    return QStringLiteral("<missing %1>").arg(pad);
  TRichDocument doc;
  if (!ReadRtf(f.readAll(), doc))
    return QStringLiteral("<no rtf>");
  return doc.Doc().toPlainText();
}

// Goes through all top-level windows of the application, hidden ones included. Zero therefore
// means that the progress window has been destroyed and not just hidden.
int VoortgangVensters() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<TdlgVoortgangReportOpbouw*>(w))
      ++n;
  return n;
}

TEST_P(BrievenData, ALetterToSupplierBAfterSupplierAHoldsOnlyB) {
  Leverancier(11, QStringLiteral("Molen A"));
  Leverancier(12, QStringLiteral("Molen B"));
  const QString sjabloon = admin.Folder() + QStringLiteral("/leverancier.rtf");
  // In RTF a double backslash stands for one literal backslash, so the document holds its scan
  // markers and fields between single backslashes. The raw string keeps C++ from reading them as
  // escapes of its own.
  test::WriteFile(sjabloon,
                  QByteArrayLiteral(R"({\rtf1\ansi \\scan(Supplier)\\Aan \\Supplier:[SupCompanyName]\\, )"
                                    R"(\\Supplier:[SupTown]\\\line \\endscan\\\par \\CorrespondenceDate\\\par })"));
  TDataMod_Print dm;
  QString uit = admin.Folder() + QStringLiteral("/brief-a.rtf");
  QString fout;
  // Both letters come from the same module, one after the other, so a supplier left over from the
  // first run would show up in the second letter.
  ASSERT_TRUE(dm.GenerateSjabloon(dsLeveranciers, sjabloon, uit, 11, &fout)) << fout.toStdString();
  EXPECT_TRUE(BriefTekst(uit).contains(QLatin1String("Aan Molen A, Molendorp")));
  uit = admin.Folder() + QStringLiteral("/brief-b.rtf");
  ASSERT_TRUE(dm.GenerateSjabloon(dsLeveranciers, sjabloon, uit, 12, &fout)) << fout.toStdString();
  const QString tekst = BriefTekst(uit);
  EXPECT_TRUE(tekst.contains(QLatin1String("Aan Molen B, Molendorp"))) << tekst.toStdString();
  EXPECT_FALSE(tekst.contains(QLatin1String("Molen A"))) << tekst.toStdString();
  // The month names are written out so the expected date is Dutch whatever the locale. QDate
  // counts months from 1 and the list from 0, so March is month 3 at index 2 and gives "maart".
  static const QStringList maanden = {"januari", "februari", "maart",     "april",   "mei",      "juni",
                                      "juli",    "augustus", "september", "oktober", "november", "december"};
  const QDate vandaag = QDate::currentDate();
  EXPECT_TRUE(tekst.contains(
      QStringLiteral("%1 %2 %3").arg(vandaag.day()).arg(maanden.at(vandaag.month() - 1)).arg(vandaag.year())))
      << tekst.toStdString();
  EXPECT_EQ(dm.LaatsteUitvoer(), uit);
  EXPECT_EQ(VoortgangVensters(), 0) << "the progress window is gone after the run";
}

TEST_P(BrievenData, ALetterToTheSelectedCustomersHoldsEachOnceAndAnEmptySelectionNone) {
  Klant(41, QStringLiteral("Bakkerij Noord"), true);
  Klant(42, QStringLiteral("Slagerij Zuid"), false);
  Klant(43, QStringLiteral("Kaashandel Oost"), true);
  const QString sjabloon = admin.Folder() + QStringLiteral("/klanten.rtf");
  // The text between scan and endscan is repeated for each record. "Einde" stands after it, so it
  // is printed once however many customers there are.
  test::WriteFile(sjabloon, QByteArrayLiteral(R"({\rtf1\ansi \\scan(Cust)\\Beste \\Cust:[CustCompanyName]\\\line )"
                                              R"(\\endscan\\\par Einde\par })"));
  TDataMod_Print dm;
  QString uit = admin.Folder() + QStringLiteral("/klanten-uit.rtf");
  QString fout;
  ASSERT_TRUE(dm.GenerateSjabloon(dsKlanten, sjabloon, uit, -2, &fout)) << fout.toStdString();
  const QString tekst = BriefTekst(uit);
  // Counts instead of searching, so a customer who is merged twice fails the test just as a
  // missing one does.
  EXPECT_EQ(tekst.count(QLatin1String("Beste Bakkerij Noord")), 1) << tekst.toStdString();
  EXPECT_EQ(tekst.count(QLatin1String("Beste Kaashandel Oost")), 1) << tekst.toStdString();
  EXPECT_FALSE(tekst.contains(QLatin1String("Slagerij"))) << tekst.toStdString();
  Db().Execute(QStringLiteral("UPDATE Klanten SET Geselecteerd = ?"), {false});
  // Writes to the same output file, so the exact comparison below also shows that nothing of the
  // earlier letter is left.
  ASSERT_TRUE(dm.GenerateSjabloon(dsKlanten, sjabloon, uit, -2, &fout)) << fout.toStdString();
  EXPECT_EQ(BriefTekst(uit).trimmed(), QStringLiteral("Einde")) << "a letter without records";
}

TEST_P(BrievenData, AFailingMergeReportsWhyAndLeavesNoProgressWindow) {
  Klant(51, QStringLiteral("Alfa"), false);
  const QString sjabloon = admin.Folder() + QStringLiteral("/open.rtf");
  // The scan block is opened and never closed with endscan, which makes the merge fail although
  // the customer exists.
  test::WriteFile(sjabloon, QByteArrayLiteral(R"({\rtf1\ansi \\scan(Cust)\\\\Cust:[CustCompanyName]\\\par })"));
  TDataMod_Print dm;
  QString uit = admin.Folder() + QStringLiteral("/open-uit.rtf");
  QString fout;
  EXPECT_FALSE(dm.GenerateSjabloon(dsKlanten, sjabloon, uit, 51, &fout));
  EXPECT_TRUE(fout.contains(QLatin1String("open.rtf"))) << fout.toStdString();
  // A failed run must leave no output file behind, so nobody can take half a letter for a finished
  // one.
  EXPECT_FALSE(QFileInfo::exists(uit));
  EXPECT_EQ(VoortgangVensters(), 0);
  EXPECT_FALSE(dm.OpRecord) << "the run's record callback is undone";
}

INSTANTIATE_TEST_SUITE_P(Engines, BrievenData, ::testing::Values(deSQLite, dePostgreSQL),
                         [](const auto& info) { return info.param == deSQLite ? "SQLite" : "PostgreSQL"; });

TEST(BrievenGetallen, ALettersAmountsHaveTheDecimalCommaWhateverTheWorkstationUses) {
  // A default QLocale copies the current default, so this keeps the setting to put back at the
  // end.
  const QLocale vorige;
  // American notation is the exact opposite of the letter's: comma for thousands and point for
  // decimals. Either mistake would therefore show.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TMemTable bedragen;
  bedragen.AddField(QStringLiteral("Bedrag"), ftFloat);
  bedragen.Open();
  bedragen.Append();
  // A quarter has an exact binary form, so no rounding enters the text, and seven digits before
  // the decimals need two thousands separators.
  bedragen.FieldByName(QStringLiteral("Bedrag")).SetAsFloat(1234567.25);
  bedragen.Post();
  const QByteArray sjabloon = QByteArrayLiteral(R"({\rtf1\ansi \\Bedragen:[Bedrag]\\\par })");
  QByteArray uit;
  QString fout;
  TRtfMerge gewoon;
  // The dataset goes in by address, so it must outlive the merge that reads it.
  gewoon.ZetDataset(QStringLiteral("Bedragen"), &bedragen);
  ASSERT_TRUE(gewoon.SamenvoegenBytes(sjabloon, uit, &fout)) << fout.toStdString();
  // The plain engine follows the default locale. Without this check the next one could pass
  // because of the workstation and not because of the letter's notation.
  EXPECT_TRUE(uit.contains("1,234,567.25")) << uit.toStdString();
  TRtfMerge brief;
  brief.ZetDataset(QStringLiteral("Bedragen"), &bedragen);
  // Sets the notation on this one engine, after which the same template and amount give point and
  // comma the other way round.
  BriefGetalNotatie(brief);
  ASSERT_TRUE(brief.SamenvoegenBytes(sjabloon, uit, &fout)) << fout.toStdString();
  EXPECT_TRUE(uit.contains("1.234.567,25")) << uit.toStdString();
  // The letter's engine only: the workstation's own notation is untouched.
  EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
  QLocale::setDefault(vorige);
}

TEST(BrievenVoortgang, TheBarCountsTheRelationsAndEscAsksToStopWithoutClosing) {
  TdlgVoortgangReportOpbouw venster;
  EXPECT_EQ(venster.windowTitle(), QStringLiteral("Voortgang rapporten opbouwen"));
  EXPECT_EQ(venster.Label1->text(),
            QStringLiteral("Bezig met het opbouwen van het rapport. Een ogenblik geduld a.u.b."));
  EXPECT_TRUE(venster.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(venster.Gestart());
  // Starting is what shows the window and sets the maximum to the number of relations; before it
  // the window exists but reports that it has not started.
  venster.Starten(3);
  EXPECT_TRUE(venster.Gestart());
  EXPECT_TRUE(venster.isVisible());
  EXPECT_EQ(venster.ProgressBar1->maximum(), 3);
  EXPECT_EQ(venster.ProgressBar1->value(), 0);
  venster.Stap();
  venster.Stap();
  EXPECT_EQ(venster.ProgressBar1->value(), 2);
  // These are the third and fourth steps on a maximum of three, so the last one must leave the bar
  // where it is.
  venster.Stap();
  venster.Stap();
  EXPECT_EQ(venster.ProgressBar1->value(), 3) << "never past its maximum";
  // The event is delivered directly to the window and handled before sendEvent returns, so no
  // focus or real display is needed.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&venster, &esc);
  EXPECT_TRUE(venster.Gestopt());
  EXPECT_TRUE(venster.isVisible()) << "the run closes the window, not the key";
  // The window refuses an ordinary close as well, so it stays in view until the run itself takes
  // it away.
  EXPECT_FALSE(venster.close());
  EXPECT_TRUE(venster.isVisible());
}

TEST(BrievenVoortgang, AnEmptyRunStillGivesAValidBar) {
  TdlgVoortgangReportOpbouw venster;
  // A Qt progress bar whose minimum and maximum are both 0 shows a busy indicator, so a run of
  // zero gets a maximum of 1 and stays at 0.
  venster.Starten(0);
  EXPECT_EQ(venster.ProgressBar1->maximum(), 1);
  EXPECT_EQ(venster.ProgressBar1->value(), 0);
}

TEST(BrievenBeeld, TheProgressWindowAtItsMinimumSize) {
  TdlgVoortgangReportOpbouw venster;
  venster.Starten(40);
  // Fifteen of forty steps leave the bar a little over a third full, so the image shows both its
  // filled and its empty part.
  for (int i = 0; i < 15; ++i)
    venster.Stap();
  test::Bekijken(venster, "brieven-voortgang");
}

TEST(BrievenBeeld, TheProgressWindowsKeysOnARealDisplay) {
  if (!test::OpXServer())
    GTEST_SKIP() << "real key presses need the X server";
  TdlgVoortgangReportOpbouw venster;
  venster.Starten(5);
  venster.activateWindow();
  // Real keys go to the active window, and activation comes later from the window manager, so
  // pressing before this point could send them elsewhere.
  ASSERT_TRUE(test::WaitUntil([&] { return venster.isActiveWindow(); })) << "the window never became active";
  // Nothing in it takes the focus or Enter; Esc asks the run to stop.
  test::XToetsen({"key", "Return"});
  EXPECT_TRUE(venster.isVisible());
  EXPECT_FALSE(venster.Gestopt());
  test::XToetsen({"key", "Escape"});
  EXPECT_TRUE(venster.isVisible());
  EXPECT_TRUE(venster.Gestopt());
}

TEST(BrievenBeeldOpX, TheSameWindowsOnXvfbWithOpenbox) {
  // The filter needs a dot right after BrievenBeeld, so this test's own suite, BrievenBeeldOpX,
  // falls outside it and cannot start itself again. The list holds the image name that the minimum
  // size test passes on.
  test::OpXvfbHerhalen("BrievenBeeld.*", {"brieven-voortgang"});
}

}  // namespace
}  // namespace brevanto
