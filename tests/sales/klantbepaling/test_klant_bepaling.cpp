// The customer of an imported order on both engines: a registered buyer
// recognised by its shop identifiers, its addresses and contacts matched
// despite spaces and case, what is missing added; an unknown buyer added with
// its four rows; every determination one transaction, undone whole when it
// fails; and on an administration of real size a determination reads the
// customers by key, as cheaply at 100,000 customers as at 1,000.
#include <QAction>
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_MBQuery.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_LogFiles.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_GridTableView.h"
#include "sales/D_KlantBepalen3.h"
#include "sales/D_KlantMatchen.h"
#include "sales/U_KlantBepaling.h"
#include "support/core/U_DataModTest.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"
#include "support/core/U_TestWerkplek.h"
#include "support/workstation/U_WerkplekKoper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>

namespace brevanto {
namespace {

// What log 3 gained since it was made.
class TLogVolger {
 public:
  // Remembers how long the log is at this moment, so that Regels later gives what was appended
  // after construction. A log that does not exist yet has size 0, and then its whole content
  // counts as new. Make the object before the determination to be watched; lines written earlier
  // are invisible to it.
  TLogVolger() : pad_(LogFilePath(kLogWebOrders)), voor_(std::max<qint64>(QFileInfo(pad_).size(), 0)) {}
  QStringList Regels() const {
    // The file is opened anew at each call, so two calls on one object can differ when the log
    // grew in between.
    QFile f(pad_);
    // A log that cannot be opened reads as no lines: Aantal then gives 0, which fails a test
    // expecting a line but satisfies one expecting none.
    if (!f.open(QIODevice::ReadOnly))
      return {};
    f.seek(voor_);
    QStringList regels;
    // Trimming takes off a carriage return or trailing blanks; without it endsWith in Aantal would
    // miss an outcome that stands at the end of its line.
    for (const QString& r : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      regels << r.trimmed();
    return regels;
  }
  // Whether a line ends in the outcome text.
  int Aantal(const char* uitkomst) const {
    // The match is on the end of the line, so whatever the log writes before the outcome does not
    // matter. An outcome that is itself the tail of a longer one would be counted for both.
    int n = 0;
    for (const QString& r : Regels())
      if (r.endsWith(QString::fromLatin1(uitkomst)))
        ++n;
    return n;
  }

 private:
  // Declared before voor_ because members are initialised in this order: the constructor reads the
  // size through pad_, which has to be filled by then.
  QString pad_;
  qint64 voor_;
};

// The rules with a window whose answer the test gives, and a failure the
// test can plant after the rows are written.
class TTestBepaling : public TKlantBepaling {
 public:
  using TKlantBepaling::TKlantBepaling;
  // What VensterTonen gives back as the user's answer. The starting value 0 is neither accept nor
  // cancel: the determination then gives false and logs neither of the two manual outcomes.
  int antwoord = 0;
  // Counts the times the rules asked for the window: 0 after an automatic determination that found
  // its customer, 1 after a determination that is not automatic.
  int getoond = 0;
  // Stays set until the test clears it, so a second determination on the same object fails as
  // well.
  bool foutNaToevoegen = false;

 protected:
  // Returns at once without opening anything, so no customer, address or contact is chosen; after
  // an accepting answer the numbers are still -1.
  int VensterTonen() override {
    ++getoond;
    return antwoord;
  }
  // Throws the exception type of a failing database, from inside the determination, so the caller
  // sees it pass through KlantToevoegenUpdaten just as a real failure would.
  void NaToevoegen() override {
    if (foutNaToevoegen)
      throw EDatabaseError(dbeLocked, QStringLiteral("planted failure"));
  }
};

// An order of the customer that Vastzetten stores, spelled differently: the account name in
// capitals, "Kerk straat" for "Kerkstraat", "1234 AB" for "1234ab". Both sides lead to the one
// stored address and the one stored contact. Tests change a single field of it to get their case,
// so a value altered here shifts the expectations of many tests.
rInkomendeKlant BekendeKoper() {
  rInkomendeKlant k;
  k.Company = QStringLiteral("Bakkerij Jansen");
  k.FirstName = QStringLiteral("Jan");
  k.LastName = QStringLiteral("Jansen");
  k.Gender = brgMale;
  k.Username = QStringLiteral("JANJANSEN");
  // No stored customer has this identifier, so the account name has to find the buyer;
  // "uuid-bekend" here would hide a fault in that second step.
  k.Uuid = QStringLiteral("ander-uuid");
  k.FactStreet = QStringLiteral("Kerk straat");
  k.FactNumber = QStringLiteral("5");
  k.FactZipcode = QStringLiteral("1234 AB");
  k.FactTown = QStringLiteral("utrecht");
  // This name is not among the countries of the fixture. The ISO code on the next line leads to
  // the list's "Nederland", which is what ends up in the address.
  k.FactCountry = QStringLiteral("Netherlands");
  k.FactCountryIso = QStringLiteral("NL");
  k.FactPhone = QStringLiteral("030-1234567");
  k.FactMobile = QStringLiteral("06-11112222");
  k.FactEmail = QStringLiteral("jan@jansen.example");
  k.VatNumber = QStringLiteral("NL001234567B01");
  k.DeliveryFirstName = QStringLiteral("Jan");
  k.DeliveryLastName = QStringLiteral("Jansen");
  k.DeliveryGender = brgMale;
  k.DeliveryStreet = QStringLiteral("Kerkstraat");
  k.DeliveryNumber = QStringLiteral("5");
  k.DeliveryZipcode = QStringLiteral("1234ab");
  k.DeliveryTown = QStringLiteral("Utrecht");
  k.DeliveryCountry = QStringLiteral("Netherlands");
  k.DeliveryCountryIso = QStringLiteral("NL");
  return k;
}

// A buyer without account name and without company. Lacking the first, an automatic determination
// skips the registered check and adds a customer; lacking the second, the keyword comes from the
// last name. The delivery side has another address and another person, so two rows of both kinds
// are needed.
rInkomendeKlant NieuweKoper() {
  rInkomendeKlant k;
  k.FirstName = QStringLiteral("Piet");
  // Seventeen characters, longer than the keyword column: cut to ten it becomes "de Boer-Ve" for
  // the contact and "DE BOER-VE" for the customer.
  k.LastName = QStringLiteral("de Boer-Verhoeven");
  k.Gender = brgMale;
  k.BirthDate = QDate(1970, 3, 4);
  k.Uuid = QStringLiteral("nieuwe-uuid");
  k.FactStreet = QStringLiteral("Molenweg");
  k.FactNumber = QStringLiteral("12");
  k.FactSuffix = QStringLiteral("b");
  k.FactZipcode = QStringLiteral("9999 ZZ");
  k.FactTown = QStringLiteral("Zwolle");
  k.FactCountry = QStringLiteral("Nederland");
  k.FactCountryIso = QStringLiteral("NL");
  k.FactEmail = QStringLiteral("piet@boer.example");
  k.DeliveryCompany = QStringLiteral("Kantoor De Boer");
  k.DeliveryFirstName = QStringLiteral("Marie");
  k.DeliveryLastName = QStringLiteral("de Boer");
  k.DeliveryGender = brgFemale;
  k.DeliveryStreet = QStringLiteral("Stationsplein");
  k.DeliveryNumber = QStringLiteral("1");
  k.DeliveryZipcode = QStringLiteral("8000 AA");
  k.DeliveryTown = QStringLiteral("Zwolle");
  k.DeliveryCountry = QStringLiteral("Duitsland");
  k.DeliveryCountryIso = QStringLiteral("DE");
  return k;
}

// The members are public, and Db and Dm are brought out with using, because the lambdas in
// CasesOfAKnownCustomer reach them through a KlantBepaling reference; protected members could not
// be called that way from a test body. The window fixtures further down derive from this class and
// start from the same rows.
class KlantBepaling : public test::TDataModTest {
 public:
  using test::TDataModTest::Db;
  using test::TDataModTest::Dm;
  void SetUp() override {
    test::TDataModTest::SetUp();
    // A failed ASSERT in the base's SetUp leaves only that function, so without this check the
    // rows would be written to a database that may not be there.
    if (HasFatalFailure())
      return;
    Vastzetten();
  }
  // The fixture's rows: one known shop customer with its address in its own
  // spelling and its contact person, and two countries.
  void Vastzetten() {
    // Empties the three tables first, since CasesOfAKnownCustomer calls this method again for each
    // case and the previous case may have added rows. A table name cannot be bound as a parameter,
    // hence the arg with names fixed in the code; the values further down are bound or literal.
    for (const char* tabel : {"Adressen", "Contactpersonen", "Klanten"})
      Db().Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(tabel)));
    // "Holland" is removed and not put back, while the stored address below carries it: the
    // country of the known address is one the list lacks, so a test can see whether the
    // determination rewrote it to "Nederland".
    for (const char* land : {"Holland", "Nederland", "Duitsland"})
      Db().Execute(QStringLiteral("DELETE FROM Valuta WHERE Land = ?"), {QString::fromLatin1(land)});
    Db().Execute(QStringLiteral("INSERT INTO Valuta (Land, Valuta, ISOLandcode, Basisvaluta) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("Nederland"), QStringLiteral("EUR"), QStringLiteral("NL"), true});
    Db().Execute(QStringLiteral("INSERT INTO Valuta (Land, Valuta, ISOLandcode, Basisvaluta) VALUES (?, ?, ?, ?)"),
                 {QStringLiteral("Duitsland"), QStringLiteral("EUR"), QStringLiteral("DE"), false});
    // The e-mail and VAT number differ from those in BekendeKoper, so an update shows and a
    // skipped update shows too. The debtor number is filled, which lets
    // AKnownBuyerReadsItsRowsOnceAndWritesTheCustomerOnce demand that no statement looks one up.
    Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, Trefwoord, EMail, BTWnr, ShopCode, li_uuid, "
                                "Debiteurnr) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("Bakkerij Jansen"), QStringLiteral("BAKKERIJ"), QStringLiteral("oud@jansen.example"),
                  QStringLiteral("OUD"), QStringLiteral("JanJansen"), QStringLiteral("uuid-bekend"), 5000});
    // The database hands out the key, so it is read back. The table was emptied above, which makes
    // the highest number the row just inserted.
    bekend = Getal("SELECT MAX(Nummer) FROM Klanten");
    // The phones are other ones than the order's, for the same reason as the e-mail: both an
    // overwritten and a kept value can be told apart.
    Db().Execute(QStringLiteral("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat, "
                                "Huisnummer, Postcode, Plaats, Land, Telefoon, MobieleTelefoon) VALUES ('K', ?, 'F', "
                                "1, 'Kerkstraat', '5', '1234ab', 'Utrecht', 'Holland', '030-0000000', '06-0')"),
                 {bekend});
    bekendAdres = Getal("SELECT MAX(Nummer) FROM Adressen");
    Db().Execute(QStringLiteral("INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Voornaam, "
                                "Achternaam) VALUES ('K', ?, 1, 'jan', 'JANSEN')"),
                 {bekend});
    bekendContact = Getal("SELECT MAX(Nummer) FROM Contactpersonen");
    // The rows went in by SQL, past the data module's tables. A table that is already open would
    // go on showing what it had read before, so it is refreshed; a closed one is opened.
    // HuidigeKlant and the determination both work on these tables.
    for (TMBTable* t : {Dm().Klanten_Table, Dm().Adressen_Table, Dm().Contactpersonen_Table, Dm().Valuta_Table})
      if (t->Active())
        t->Refresh();
      else
        t->Open();
    // Tests switch the first two settings on for their own case; starting from off keeps the
    // outcome independent of the order in which tests run.
    SetEOrders_Order_IgnoreOnlineAccountEdits(false);
    SetEOrders_FormatAddressOnProcOnlineOrder(false);
    SetManaging_Logfile_WeborderProcessing(true);
  }
  void TearDown() override {
    // Repeated here because a test that stops at a failed ASSERT never reaches its own end, while
    // TearDown still runs. It comes before the base's TearDown, as long as the fixture's
    // environment is still up.
    SetEOrders_Order_IgnoreOnlineAccountEdits(false);
    SetEOrders_FormatAddressOnProcOnlineOrder(false);
    test::TDataModTest::TearDown();
  }
  int Getal(const char* sql, const QList<TDbValue>& params = {}) {
    return static_cast<int>(Waarde(QString::fromLatin1(sql), params).ToInt64());
  }
  QString Tekst(const char* sql, const QList<TDbValue>& params = {}) {
    return Waarde(QString::fromLatin1(sql), params).ToText();
  }
  // Usable for tables that have Relatietype and Relatienummer, here Adressen and Contactpersonen.
  // The type 'K' belongs in the condition, as a customer is identified by the pair and not by the
  // number alone.
  int Rijen(const char* tabel, int klant) {
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Relatietype = 'K' AND Relatienummer = ?")
                            .arg(QString::fromLatin1(tabel));
    return static_cast<int>(Waarde(sql, {klant}).ToInt64());
  }
  // Reads the row on which the data module's customer table stands, not the database. A
  // determination hands over its customer this way: the four out parameters carry addresses and
  // contacts, no customer number.
  int HuidigeKlant() { return Dm().Klanten_Table->FieldByName(QStringLiteral("Nummer")).AsInteger(); }
  // The four numbers of a determination; all four -7 when it gave false.
  struct rUitkomst {
    bool bepaald = false;
    // Starting at -7 separates two outcomes: -7 afterwards means the call did not touch the
    // parameter, -1 means it wrote that nothing was chosen.
    int fa = -7, aa = -7, fc = -7, ac = -7;
  };
  // Fits a determination that returns. When an exception is expected the result would be lost with
  // it, so those tests call KlantToevoegenUpdaten directly with variables of their own.
  rUitkomst Bepalen(TKlantBepaling& b, const rInkomendeKlant& k, bool automatisch) {
    rUitkomst u;
    u.bepaald = b.KlantToevoegenUpdaten(k, automatisch, u.fa, u.aa, u.fc, u.ac);
    return u;
  }
  // Whether an address (contact person) number is one of the customer's.
  bool AdresVan(int adres, int klant) {
    // False for -1 and -7 as well, since no row has such a number, so the check also catches a
    // parameter that was left unfilled.
    return Getal("SELECT COUNT(*) FROM Adressen WHERE Nummer = ? AND Relatietype = 'K' AND Relatienummer = ?",
                 {adres, klant}) == 1;
  }
  bool ContactVan(int contact, int klant) {
    return Getal("SELECT COUNT(*) FROM Contactpersonen WHERE Nummer = ? AND Relatietype = 'K' AND Relatienummer = ?",
                 {contact, klant}) == 1;
  }

  // Filled by Vastzetten and replaced at each call of it. A check that runs after a second call
  // has to read them again instead of keeping an earlier copy.
  int bekend = -1, bekendAdres = -1, bekendContact = -1;
};

TEST_P(KlantBepaling, AnAccountNameInAnotherCaseFindsTheCustomerAndItsRowsDespiteSpacesAndCase) {
  TTestBepaling b(Dm());
  TLogVolger log;
  // Automatic and with an account name, so the registered check runs: the identifier "ander-uuid"
  // finds nobody, then "JANJANSEN" finds the stored "JanJansen".
  const auto u = Bepalen(b, BekendeKoper(), true);
  ASSERT_TRUE(u.bepaald);
  EXPECT_EQ(HuidigeKlant(), bekend);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Klanten"), 1);
  // "1234 AB" / "Kerk straat" 5 is the stored "1234ab" / "Kerkstraat" 5, for
  // both sides; "jan JANSEN" is the order's Jan Jansen, for both contacts.
  EXPECT_EQ(u.fa, bekendAdres);
  EXPECT_EQ(u.aa, bekendAdres);
  EXPECT_EQ(u.fc, bekendContact);
  EXPECT_EQ(u.ac, bekendContact);
  EXPECT_EQ(Rijen("Adressen", bekend), 1);
  EXPECT_EQ(Rijen("Contactpersonen", bekend), 1);
  // The country the list has for the order's ISO code, the order's phones,
  // VAT number and e-mail.
  EXPECT_EQ(Tekst("SELECT Land FROM Adressen WHERE Nummer = ?", {bekendAdres}), "Nederland");
  // The stored "030-0000000" and "06-0" are overwritten because the setting that ignores online
  // account edits is off; with it on they would stay, as the first case of CasesOfAKnownCustomer
  // shows.
  EXPECT_EQ(Tekst("SELECT Telefoon FROM Adressen WHERE Nummer = ?", {bekendAdres}), "030-1234567");
  EXPECT_EQ(Tekst("SELECT MobieleTelefoon FROM Adressen WHERE Nummer = ?", {bekendAdres}), "06-11112222");
  EXPECT_EQ(Tekst("SELECT BTWnr FROM Klanten WHERE Nummer = ?", {bekend}), "NL001234567B01");
  EXPECT_EQ(Tekst("SELECT EMail FROM Klanten WHERE Nummer = ?", {bekend}), "jan@jansen.example");
  EXPECT_GE(log.Aantal(kKlantBekend), 1);
  EXPECT_EQ(log.Aantal(kKlantOnbekend), 0);
  EXPECT_EQ(b.getoond, 0);
}

// A known buyer whose addresses and contact are all there: every statement
// is a round trip to a shared server, so the customer's rows are read once
// (not again after each post of the customer), the customer is written once
// for its e-mail, VAT number and address copy together, and the debtor
// number it keeps is not looked up again.
TEST_P(KlantBepaling, AKnownBuyerReadsItsRowsOnceAndWritesTheCustomerOnce) {
  TTestBepaling b(Dm());
  QStringList adressen, contacten, klantWrites, debiteur;
  // Anchored at the start so that a statement which merely mentions the table further on is not
  // counted, and with optional quotes and free case because the table name can be written either
  // way.
  const QRegularExpression leesAdres(QStringLiteral("^SELECT .* FROM \"?adressen\"? WHERE"),
                                     QRegularExpression::CaseInsensitiveOption);
  const QRegularExpression leesContact(QStringLiteral("^SELECT .* FROM \"?contactpersonen\"? WHERE"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpression schrijfKlant(QStringLiteral("^UPDATE \"?klanten\"? "),
                                        QRegularExpression::CaseInsensitiveOption);
  // The hook sees the statements of this connection as they run, including those sent by the data
  // module's tables, which the rules do not write themselves. It stores into local lists by
  // reference.
  Db().SetStatementHook([&](const QString& sql, const TDbResult&) {
    if (leesAdres.match(sql).hasMatch())
      adressen << sql;
    if (leesContact.match(sql).hasMatch())
      contacten << sql;
    if (schrijfKlant.match(sql).hasMatch())
      klantWrites << sql;
    // Recognises a lookup of a debtor number by its condition. The customer already has number
    // 5000, so this list has to stay empty.
    if (sql.contains(QLatin1String("Debiteurnr = ?"), Qt::CaseInsensitive))
      debiteur << sql;
  });
  const auto u = Bepalen(b, BekendeKoper(), true);
  // Taken off before the checks: the lambda refers to locals of this test and must not outlive
  // them, and the SELECTs of the checks are not part of what is measured.
  Db().SetStatementHook({});
  ASSERT_TRUE(u.bepaald);
  ASSERT_EQ(u.fa, bekendAdres);
  ASSERT_EQ(u.fc, bekendContact);
  // The range of the table and of its lookup copy, the locates, and the
  // customer's address copy after each address post: a few, where every
  // post of the customer read the ranges again (more than twenty).
  EXPECT_LE(adressen.size(), 8) << adressen.join(QLatin1Char('\n')).toStdString();
  EXPECT_LE(contacten.size(), 3) << contacten.join(QLatin1Char('\n')).toStdString();
  // Exactly one and not at most one: none would mean that the e-mail and VAT number were not
  // stored, two that the fields were posted separately.
  EXPECT_EQ(klantWrites.size(), 1) << klantWrites.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(debiteur.isEmpty()) << debiteur.join(QLatin1Char('\n')).toStdString();
  // What was written together is all there.
  EXPECT_EQ(Tekst("SELECT BTWnr FROM Klanten WHERE Nummer = ?", {bekend}), "NL001234567B01");
  EXPECT_EQ(Tekst("SELECT EMail FROM Klanten WHERE Nummer = ?", {bekend}), "jan@jansen.example");
  EXPECT_EQ(Tekst("SELECT Telefoon FROM Klanten WHERE Nummer = ?", {bekend}), "030-1234567");
}

// Each new address and contact person is filled before its first post: one
// insert, no update of it afterwards, and the customer takes the contact's
// name once per new contact, for a new buyer as for a known buyer's new
// delivery contact.
TEST_P(KlantBepaling, ANewAddressOrContactIsWrittenOnce) {
  struct rGeval {
    const char* naam;
    bool nieuw;
    int adressen, contacten;
  };
  // The new buyer needs two addresses and two contacts. The known buyer needs no address, as both
  // sides match the stored one, and one contact. The second case runs on the rows the first one
  // left; that does no harm, since it finds its own customer by account name.
  for (const rGeval& g : {rGeval{"new buyer", true, 2, 2}, rGeval{"known buyer, new delivery contact", false, 0, 1}}) {
    SCOPED_TRACE(g.naam);
    TTestBepaling b(Dm());
    // Statements by kind: a plus is an insert, an equals sign an update, and "naam" is the SELECT
    // that fetches a contact's name parts for the customer.
    QMap<QString, QStringList> gezien;
    const QList<QPair<QString, QRegularExpression>> soorten{
        {"adres+",
         QRegularExpression(QStringLiteral("^INSERT INTO \"?adressen\"?"), QRegularExpression::CaseInsensitiveOption)},
        {"adres=",
         QRegularExpression(QStringLiteral("^UPDATE \"?adressen\"?"), QRegularExpression::CaseInsensitiveOption)},
        {"contact+", QRegularExpression(QStringLiteral("^INSERT INTO \"?contactpersonen\"?"),
                                        QRegularExpression::CaseInsensitiveOption)},
        {"contact=", QRegularExpression(QStringLiteral("^UPDATE \"?contactpersonen\"?"),
                                        QRegularExpression::CaseInsensitiveOption)},
        {"naam", QRegularExpression(QStringLiteral("^SELECT Voorletters, Voornaam, Tussenvoegsel, Achternaam"),
                                    QRegularExpression::CaseInsensitiveOption)}};
    Db().SetStatementHook([&](const QString& sql, const TDbResult&) {
      for (const auto& [soort, patroon] : soorten)
        if (patroon.match(sql).hasMatch())
          gezien[soort] << sql;
    });
    rInkomendeKlant k = g.nieuw ? NieuweKoper() : BekendeKoper();
    // The names are compared whole, so "Jansen-Smit" does not match the stored "JANSEN" and a new
    // delivery contact is needed, while the invoice contact is still found.
    if (!g.nieuw)
      k.DeliveryLastName = QStringLiteral("Jansen-Smit");
    const auto u = Bepalen(b, k, true);
    Db().SetStatementHook({});
    ASSERT_TRUE(u.bepaald);
    // value() gives an empty list for a kind that was not seen, so an expected 0 needs no separate
    // handling.
    EXPECT_EQ(gezien.value("adres+").size(), g.adressen);
    // (A known buyer's own address takes the order's phones and country.)
    if (g.nieuw)
      EXPECT_TRUE(gezien.value("adres=").isEmpty()) << gezien.value("adres=").join(u'\n').toStdString();
    EXPECT_EQ(gezien.value("contact+").size(), g.contacten);
    EXPECT_TRUE(gezien.value("contact=").isEmpty()) << gezien.value("contact=").join(u'\n').toStdString();
    // As many reads of the name as new contacts: a higher number would mean that a contact was
    // posted more than once or that an existing one was copied again.
    EXPECT_EQ(gezien.value("naam").size(), g.contacten) << gezien.value("naam").join(u'\n').toStdString();
    // The one write holds the whole row.
    EXPECT_EQ(Tekst("SELECT Achternaam FROM Contactpersonen WHERE Nummer = ?", {u.ac}),
              g.nieuw ? "de Boer" : "Jansen-Smit");
    // The highest order number among the customer's other contacts plus 1. For the known buyer
    // that is 1 + 1 = 2, for the new buyer the delivery contact follows the invoice contact. The
    // condition leaves out the row itself, which otherwise would be compared with its own number.
    EXPECT_EQ(Getal("SELECT Volgorde FROM Contactpersonen WHERE Nummer = ?", {u.ac}),
              Getal("SELECT MAX(Volgorde) FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = ? AND "
                    "Nummer <> ?",
                    {HuidigeKlant(), u.ac}) +
                  1)
        << "numbered after the customer's other contacts";
    if (g.nieuw) {
      EXPECT_EQ(Tekst("SELECT Adresaanhef FROM Contactpersonen WHERE Nummer = ?", {u.ac}), "Mevr.");
      EXPECT_EQ(Tekst("SELECT Trefwoord FROM Contactpersonen WHERE Nummer = ?", {u.fc}), "de Boer-Ve")
          << "the last name, cut to its column";
      // Only the first ten characters are compared, so a time behind the date in the text form
      // does not matter.
      EXPECT_EQ(Tekst("SELECT Geboortedatum FROM Contactpersonen WHERE Nummer = ?", {u.fc}).left(10), "1970-03-04");
      EXPECT_EQ(Tekst("SELECT Adrestype FROM Adressen WHERE Nummer = ?", {u.aa}), "A");
      EXPECT_EQ(Tekst("SELECT Omschrijving FROM Adressen WHERE Nummer = ?", {u.aa}), "Kantoor De Boer");
      EXPECT_EQ(Tekst("SELECT Huisnrtoevoeging FROM Adressen WHERE Nummer = ?", {u.fa}), "b");
      EXPECT_EQ(Tekst("SELECT email FROM Adressen WHERE Nummer = ?", {u.fa}), "piet@boer.example");
      EXPECT_EQ(Tekst("SELECT Contactpersoon FROM Klanten WHERE Nummer = ?", {HuidigeKlant()}),
                "Piet de Boer-Verhoeven");
    }
  }
}

TEST_P(KlantBepaling, TheIdentifierIsComparedExactlyAndTriedBeforeTheAccountName) {
  // A second customer carries the account name; the identifier names the
  // first one, and the same identifier in other case names nobody.
  Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, ShopCode) VALUES ('Ander', 'piet')"));
  const int ander = Getal("SELECT MAX(Nummer) FROM Klanten");
  // The second customer was inserted by SQL, so the open table has to read again before
  // Klant_Vinden can go to it.
  Dm().Klanten_Table->Refresh();
  TTestBepaling b(Dm());
  b.Username = QStringLiteral("piet");
  b.Uuid = QStringLiteral("uuid-bekend");
  // Both fields lead to a customer, but to different ones: the identifier wins and gives the first
  // customer, not the one named "piet".
  EXPECT_EQ(b.GeregistreerdeKlant(), bekend);
  b.Uuid = QStringLiteral("UUID-BEKEND");
  // In capitals the identifier matches nobody, and the search goes on to the account name, which
  // gives the second customer.
  EXPECT_EQ(b.GeregistreerdeKlant(), ander);
  b.Username.clear();
  // Neither field finds a customer now: the identifier still has the wrong case and the account
  // name is empty. -1 stands for not found.
  EXPECT_EQ(b.GeregistreerdeKlant(), -1);
  // The check reads without moving the customers.
  Dm().Klant_Vinden(ander);
  b.Uuid = QStringLiteral("uuid-bekend");
  // The identifier is enough for this method even when the account name is empty. Whether the
  // method is asked at all is decided elsewhere: KlantToevoegenUpdaten skips it for an order
  // without account name, as the next test shows.
  EXPECT_EQ(b.GeregistreerdeKlant(), bekend);
  EXPECT_EQ(HuidigeKlant(), ander);
}

TEST_P(KlantBepaling, AnIdentifierWithoutAccountNameUnderAutomaticDeterminationAddsANewCustomerWithItsFourRows) {
  TTestBepaling b(Dm());
  TLogVolger log;
  rInkomendeKlant k = NieuweKoper();
  k.Uuid = QStringLiteral("uuid-bekend");  // known, but no account name: not checked
  const auto u = Bepalen(b, k, true);
  ASSERT_TRUE(u.bepaald);
  const int nieuw = HuidigeKlant();
  EXPECT_NE(nieuw, bekend);
  // The stored customer plus the new one, although the order carries the stored customer's
  // identifier.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Klanten"), 2);
  EXPECT_TRUE(AdresVan(u.fa, nieuw));
  EXPECT_TRUE(AdresVan(u.aa, nieuw));
  // Two different rows, since street, number, postcode and town of the delivery side differ from
  // the invoice side. AdresVan alone would also be true if one row served for both.
  EXPECT_NE(u.fa, u.aa);
  EXPECT_TRUE(ContactVan(u.fc, nieuw));
  EXPECT_TRUE(ContactVan(u.ac, nieuw));
  EXPECT_NE(u.fc, u.ac);
  EXPECT_EQ(Tekst("SELECT Adrestype FROM Adressen WHERE Nummer = ?", {u.fa}), "F");
  EXPECT_EQ(Tekst("SELECT Adrestype FROM Adressen WHERE Nummer = ?", {u.aa}), "A");
  EXPECT_EQ(Tekst("SELECT Omschrijving FROM Adressen WHERE Nummer = ?", {u.aa}), "Kantoor De Boer");
  EXPECT_EQ(Tekst("SELECT Land FROM Adressen WHERE Nummer = ?", {u.aa}), "Duitsland");
  EXPECT_EQ(Tekst("SELECT Huisnrtoevoeging FROM Adressen WHERE Nummer = ?", {u.fa}), "b");
  EXPECT_EQ(Getal("SELECT gender FROM Adressen WHERE Nummer = ?", {u.aa}), static_cast<int>(brgFemale));
  // No company: the keyword is the last name upper-cased, cut to 10.
  EXPECT_EQ(Tekst("SELECT Trefwoord FROM Klanten WHERE Nummer = ?", {nieuw}), "DE BOER-VE");
  EXPECT_EQ(Tekst("SELECT Contactpersoon FROM Klanten WHERE Nummer = ?", {nieuw}), "Piet de Boer-Verhoeven");
  EXPECT_GT(Getal("SELECT Debiteurnr FROM Klanten WHERE Nummer = ?", {nieuw}), 0);
  EXPECT_EQ(Waarde(QStringLiteral("SELECT Geboortedatum FROM Contactpersonen WHERE Nummer = ?"), {u.fc}).ToDate(),
            QDate(1970, 3, 4));
  EXPECT_EQ(Tekst("SELECT Adresaanhef FROM Contactpersonen WHERE Nummer = ?", {u.ac}), "Mevr.");
  // The birth date in the order is the buyer's, so it goes to the invoice contact and the delivery
  // contact keeps none.
  EXPECT_TRUE(Waarde(QStringLiteral("SELECT Geboortedatum FROM Contactpersonen WHERE Nummer = ?"), {u.ac}).IsNull());
  // The customer's copy of its address follows the invoice address, once
  // both are there; the switch is on again.
  EXPECT_EQ(Tekst("SELECT Postcode FROM Klanten WHERE Nummer = ?", {nieuw}), "9999 ZZ");
  EXPECT_TRUE(Dm().AdresVanKlantVerversen_Eanbled);
  // The order passes through two outcomes, first unknown and then added automatically, and leaves
  // one line for each of them. A line for a known customer would mean that the registered check
  // had run.
  EXPECT_EQ(log.Aantal(kKlantOnbekend), 1);
  EXPECT_EQ(log.Aantal(kKlantAutomatischToegevoegd), 1);
  EXPECT_EQ(log.Aantal(kKlantBekend), 0);
}

TEST_P(KlantBepaling, CasesOfAKnownCustomer) {
  struct rGeval {
    const char* naam;
    // Changes the order of BekendeKoper into the case, while controle looks at the outcome. Both
    // lambdas capture nothing; the fixture and the result are handed in, so the table can be built
    // before the rows of a case exist.
    std::function<void(rInkomendeKlant&)> order;
    bool negeren;
    std::function<void(KlantBepaling&, const rUitkomst&)> controle;
  };
  const std::vector<rGeval> gevallen{
      {"the ignore setting keeps VAT, e-mail and phones but still writes the country", [](rInkomendeKlant&) {}, true,
       [](KlantBepaling& t, const rUitkomst& u) {
         EXPECT_EQ(t.Tekst("SELECT BTWnr FROM Klanten WHERE Nummer = ?", {t.bekend}), "OUD");
         EXPECT_EQ(t.Tekst("SELECT EMail FROM Klanten WHERE Nummer = ?", {t.bekend}), "oud@jansen.example");
         EXPECT_EQ(t.Tekst("SELECT Telefoon FROM Adressen WHERE Nummer = ?", {u.fa}), "030-0000000");
         EXPECT_EQ(t.Tekst("SELECT Land FROM Adressen WHERE Nummer = ?", {u.fa}), "Nederland");
       }},
      {"an invoice contact without names makes the delivery contact the invoice contact",
       [](rInkomendeKlant& k) {
         // With both names of the invoice contact gone, the delivery names are not used either: no
         // "Pietersen" row appears and both numbers are the same existing contact.
         k.FirstName.clear();
         k.LastName.clear();
         k.DeliveryFirstName = QStringLiteral("Piet");
         k.DeliveryLastName = QStringLiteral("Pietersen");
       },
       false,
       [](KlantBepaling& t, const rUitkomst& u) {
         EXPECT_EQ(u.ac, u.fc);
         EXPECT_TRUE(t.ContactVan(u.fc, t.bekend));
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Contactpersonen WHERE Achternaam = 'Pietersen'"), 0);
       }},
      {"a new delivery address and a new delivery contact are added to the customer",
       [](rInkomendeKlant& k) {
         // Another street and number are enough for another address; postcode and town stay those
         // of the invoice side.
         k.DeliveryStreet = QStringLiteral("Beukenlaan");
         k.DeliveryNumber = QStringLiteral("9");
         k.DeliveryFirstName = QStringLiteral("Kees");
         k.DeliveryLastName = QStringLiteral("Kok");
       },
       false,
       [](KlantBepaling& t, const rUitkomst& u) {
         EXPECT_EQ(u.fa, t.bekendAdres);
         EXPECT_TRUE(t.AdresVan(u.aa, t.bekend));
         EXPECT_NE(u.aa, t.bekendAdres);
         EXPECT_EQ(t.Tekst("SELECT Adrestype FROM Adressen WHERE Nummer = ?", {u.aa}), "A");
         EXPECT_EQ(u.fc, t.bekendContact);
         EXPECT_TRUE(t.ContactVan(u.ac, t.bekend));
         EXPECT_EQ(t.Tekst("SELECT Achternaam FROM Contactpersonen WHERE Nummer = ?", {u.ac}), "Kok");
         // The data module's rows stand on the invoice side again.
         EXPECT_EQ(t.Dm().Adressen_Table->FieldByName(QStringLiteral("Nummer")).AsInteger(), u.fa);
       }},
      {"a differing country name with a known ISO code takes the list's name",
       [](rInkomendeKlant& k) {
         // The code decides and not the name: NL is in the list, so the address gets "Nederland"
         // and "Pays-Bas" is not added as a country.
         k.FactCountry = QStringLiteral("Pays-Bas");
         k.FactCountryIso = QStringLiteral("NL");
       },
       false,
       [](KlantBepaling& t, const rUitkomst& u) {
         EXPECT_EQ(t.Tekst("SELECT Land FROM Adressen WHERE Nummer = ?", {u.fa}), "Nederland");
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Valuta WHERE Land = 'Pays-Bas'"), 0);
       }},
      {"an unknown ISO code with a name adds that country, bound and cut",
       [](rInkomendeKlant& k) {
         // 329 characters with a quote in them: 29 of readable text and 300 times x. Bound as a
         // parameter, the quote is plain text. The country list keeps the first 50 characters and
         // the address column the first 20, which gives "Land'; DROP TABLE Kl".
         k.FactCountry = QStringLiteral("Land'; DROP TABLE Klanten; --") + QString(300, QLatin1Char('x'));
         k.FactCountryIso = QStringLiteral("N1");
         // The delivery side is the same address: the same country.
         k.DeliveryCountry = k.FactCountry;
         k.DeliveryCountryIso = k.FactCountryIso;
       },
       false,
       [](KlantBepaling& t, const rUitkomst& u) {
         // One row although both sides bring the unknown code, so the delivery side has to find
         // the country that the invoice side added. It is not marked as base currency.
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Valuta WHERE ISOLandcode = 'N1' AND Basisvaluta = ?", {false}), 1);
         EXPECT_EQ(t.Tekst("SELECT Land FROM Valuta WHERE ISOLandcode = 'N1'").size(), 50);
         EXPECT_EQ(t.Tekst("SELECT Land FROM Adressen WHERE Nummer = ?", {u.fa}), "Land'; DROP TABLE Kl");
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Klanten"), 1);
       }},
      {"an unknown ISO code without a name leaves the country",
       [](rInkomendeKlant& k) {
         // Without a name there is nothing to add to the list, and the address keeps "Holland".
         // The delivery side gets the same two values, as it writes to the same address row.
         k.FactCountry.clear();
         k.FactCountryIso = QStringLiteral("XX");
         k.DeliveryCountry.clear();
         k.DeliveryCountryIso = QStringLiteral("XX");
       },
       false,
       [](KlantBepaling& t, const rUitkomst& u) {
         EXPECT_EQ(t.Tekst("SELECT Land FROM Adressen WHERE Nummer = ?", {u.fa}), "Holland");
         EXPECT_EQ(t.Getal("SELECT COUNT(*) FROM Valuta WHERE ISOLandcode = 'XX'"), 0);
       }},
  };
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Puts the stored customer back to its first state, with new numbers in bekend, bekendAdres
    // and bekendContact; otherwise a case would find the e-mail, phones or country already changed
    // by the one before it.
    Vastzetten();
    SetEOrders_Order_IgnoreOnlineAccountEdits(g.negeren);
    rInkomendeKlant k = BekendeKoper();
    g.order(k);
    TTestBepaling b(Dm());
    const auto u = Bepalen(b, k, true);
    ASSERT_TRUE(u.bepaald);
    EXPECT_EQ(HuidigeKlant(), bekend);
    // A known customer's four numbers are rows, never -1 or 0.
    for (int n : {u.fa, u.aa, u.fc, u.ac})
      EXPECT_GT(n, 0);
    g.controle(*this, u);
  }
}

// First name, last name and gender are made equal while the addresses stay apart, so the two kinds
// of rows are judged separately: one contact, two addresses.
TEST_P(KlantBepaling, ADeliveryContactEqualToTheInvoiceContactIsAddedOnceAndUsedForBoth) {
  rInkomendeKlant k = NieuweKoper();
  k.DeliveryFirstName = k.FirstName;
  k.DeliveryLastName = k.LastName;
  k.DeliveryGender = k.Gender;
  TTestBepaling b(Dm());
  const auto u = Bepalen(b, k, true);
  ASSERT_TRUE(u.bepaald);
  EXPECT_EQ(u.ac, u.fc);
  EXPECT_EQ(Rijen("Contactpersonen", HuidigeKlant()), 1);
  EXPECT_EQ(Rijen("Adressen", HuidigeKlant()), 2);
}

TEST_P(KlantBepaling, TheWindowsAnswerDecidesTheResultTheLogAndTheOutParameters) {
  struct rGeval {
    int antwoord;
    bool bepaald;
    // Null when no manual outcome belongs in the log, as for the answer 0.
    const char* regel;
  } const gevallen[] = {{kKlantBepalingOK, true, kKlantHandmatigGeaccepteerd},
                        {kKlantBepalingAnnuleren, false, kKlantHandmatigGeannuleerd},
                        {0, false, nullptr}};
  for (const rGeval& g : gevallen) {
    SCOPED_TRACE(g.antwoord);
    TTestBepaling b(Dm());
    b.antwoord = g.antwoord;
    TLogVolger log;
    const auto u = Bepalen(b, BekendeKoper(), false);
    EXPECT_EQ(b.getoond, 1);
    EXPECT_EQ(u.bepaald, g.bepaald);
    // Not automatic: no registered check, so the window decides.
    EXPECT_EQ(log.Aantal(kKlantOnbekend), 1);
    // The null test comes first, since a std::string cannot be made from a null pointer, and the
    // string is needed because comparing two char pointers compares addresses and not text. An
    // accepted window therefore expects 1 for its own line and 0 for the cancelled one.
    for (const char* r : {kKlantHandmatigGeaccepteerd, kKlantHandmatigGeannuleerd})
      EXPECT_EQ(log.Aantal(r), g.regel && std::string(g.regel) == r ? 1 : 0) << r;
    if (g.bepaald)
      EXPECT_EQ(u.fa, -1);  // the window chose nothing: the numbers as they stand
    else
      EXPECT_EQ(u.fa, -7);  // untouched
    // No answer adds a customer, accepting included: the rules leave adding to the window when a
    // determination is not automatic.
    EXPECT_EQ(Getal("SELECT COUNT(*) FROM Klanten"), 1);
  }
}

TEST_P(KlantBepaling, AFailureLeavesNothingOfTheDeterminationAndGivesBackTheCurrentRowsAndTheSwitch) {
  // Makes the stored customer current beforehand, so that the check further down can tell whether
  // the failed determination put the table back on it.
  Dm().Klant_Vinden(bekend);
  TTestBepaling b(Dm());
  b.foutNaToevoegen = true;
  rInkomendeKlant k = NieuweKoper();
  // A country the list does not know makes the determination write to a fourth table, Valuta, so
  // the undoing is checked there too.
  k.FactCountry = QStringLiteral("Nieuwland");
  k.FactCountryIso = QStringLiteral("QQ");
  int fa = -7, aa = -7, fc = -7, ac = -7;
  EXPECT_THROW(b.KlantToevoegenUpdaten(k, true, fa, aa, fc, ac), EDatabaseError);
  // The caller's variables are filled at the end of a determination that succeeded; after a
  // failure they still hold what the caller put in them.
  EXPECT_EQ(fa, -7);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Klanten"), 1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Adressen"), 1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Contactpersonen"), 1);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Valuta WHERE ISOLandcode = 'QQ'"), 0);
  EXPECT_TRUE(Dm().AdresVanKlantVerversen_Eanbled);
  EXPECT_EQ(HuidigeKlant(), bekend);
  // The transaction opened for the determination has to be closed when the exception leaves it; if
  // it stayed open, later work on this connection would land in it.
  EXPECT_FALSE(Db().InCallerTransaction());
  // The next determination goes through.
  b.foutNaToevoegen = false;
  // The same object and the same order again: nothing of the failed attempt may linger in the
  // rules, or this customer would be missing or linked to rows that were rolled back.
  EXPECT_TRUE(b.KlantToevoegenUpdaten(k, true, fa, aa, fc, ac));
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Klanten"), 2);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Valuta WHERE ISOLandcode = 'QQ'"), 1);
}

TEST_P(KlantBepaling, InsideAnImportsTransactionAFailureUndoesOnlyItsOwnDetermination) {
  TTestBepaling b(Dm());
  int fa = -7, aa = -7, fc = -7, ac = -7;
  {
    // The import's own transaction, around two determinations. A determination may not end it,
    // neither by committing nor by rolling back.
    TDbTransaction import(Db());
    rInkomendeKlant eerste = NieuweKoper();
    ASSERT_TRUE(b.KlantToevoegenUpdaten(eerste, true, fa, aa, fc, ac));
    b.foutNaToevoegen = true;
    rInkomendeKlant tweede = NieuweKoper();
    tweede.LastName = QStringLiteral("Tweede");
    EXPECT_THROW(b.KlantToevoegenUpdaten(tweede, true, fa, aa, fc, ac), EDatabaseError);
    // After the exception the outer transaction is still open, so the import can go on and commit
    // what came before.
    EXPECT_TRUE(Db().InCallerTransaction());
    import.Commit();
  }
  // The stored customer and the first order's customer. Three would mean that part of the second
  // determination survived, one that its failure undid the first as well.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Klanten"), 2);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Contactpersonen WHERE Achternaam = 'Tweede'"), 0);
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Contactpersonen WHERE Achternaam = 'de Boer-Verhoeven'"), 1);
}

TEST_P(KlantBepaling, BadInputIsCutToTheColumnsAndStoredAsGiven) {
  rInkomendeKlant k;
  k.Uuid = QString(200, QLatin1Char('u'));
  // A name given as a whole, without separate first and last name. It is not split: the whole text
  // becomes the last name and, in capitals, the keyword.
  k.FirstAndLastName = QStringLiteral("o'brien");
  k.BirthDate = QDate(1800, 1, 1);
  // 140 characters plus the ten of "@x.example" make 150; the customer's column takes the first
  // 100.
  k.FactEmail = QString(140, QLatin1Char('e')) + QStringLiteral("@x.example");
  // Percent sign, underscore and backslash mean something in a LIKE pattern; in a stored street
  // they have to stay as they are, without escape characters added.
  k.FactStreet = QStringLiteral("100% _straat\\");
  TTestBepaling b(Dm());
  const auto u = Bepalen(b, k, true);
  ASSERT_TRUE(u.bepaald);
  const int nieuw = HuidigeKlant();
  EXPECT_EQ(Tekst("SELECT EMail FROM Klanten WHERE Nummer = ?", {nieuw}).size(), 100);
  EXPECT_EQ(Tekst("SELECT Straat FROM Adressen WHERE Nummer = ?", {u.fa}), "100% _straat\\");
  // The whole name is the last name; the keyword comes from it.
  EXPECT_EQ(Tekst("SELECT Achternaam FROM Contactpersonen WHERE Nummer = ?", {u.fc}), "o'brien");
  EXPECT_EQ(Tekst("SELECT Trefwoord FROM Klanten WHERE Nummer = ?", {nieuw}), "O'BRIEN");
  EXPECT_EQ(Waarde(QStringLiteral("SELECT Geboortedatum FROM Contactpersonen WHERE Nummer = ?"), {u.fc}).ToDate(),
            QDate(1800, 1, 1));
  // Every field empty: still a customer with its rows.
  TTestBepaling leeg(Dm());
  // An order with nothing in it still passes through the whole path: two numbers for addresses and
  // two for contacts, greater than 0.
  const auto v = Bepalen(leeg, rInkomendeKlant{}, true);
  ASSERT_TRUE(v.bepaald);
  for (int n : {v.fa, v.aa, v.fc, v.ac})
    EXPECT_GT(n, 0);
}

TEST_P(KlantBepaling, TidyingTheLabelsTwiceChangesNothingFurther) {
  SetEOrders_FormatAddressOnProcOnlineOrder(true);
  rInkomendeKlant k = NieuweKoper();
  k.FirstName = QStringLiteral("jan");
  k.LastName = QStringLiteral("van der berg");
  k.FactStreet = QStringLiteral("KERKSTRAAT");
  k.FactZipcode = QStringLiteral("1234 ab");
  k.FactTown = QStringLiteral("den haag");
  k.Company = QStringLiteral("VAN DIJK bv");
  TTestBepaling b(Dm());
  // Vullen takes over the order into Labels and Namen, and FormatLabels then works on those two;
  // the order itself keeps its spelling, which the second part of the test relies on.
  b.Vullen(k);
  b.FormatLabels();
  // Copies, not references: the second FormatLabels changes the object in place, and a reference
  // would be compared with itself.
  const rKlantBepalingLabels eens = b.Labels;
  const rKlantBepalingNamen namen = b.Namen;
  b.FormatLabels();
  EXPECT_EQ(b.Labels, eens);
  EXPECT_EQ(b.Namen, namen);
  // Name particles keep their small letters while the first and last name get a capital.
  EXPECT_EQ(eens.ContactPersoon, "Jan van der Berg");
  EXPECT_EQ(eens.Straat, "Kerkstraat");
  EXPECT_EQ(eens.Plaats, "Den Haag");
  EXPECT_EQ(eens.Postcode, "1234 AB");
  EXPECT_EQ(eens.Naam, "VAN DIJK bv");  // company names stay as they are
  // Off: nothing changes.
  SetEOrders_FormatAddressOnProcOnlineOrder(false);
  // Filled again from the order, since the labels still hold the tidied text and would otherwise
  // say nothing about the setting being off.
  b.Vullen(k);
  b.FormatLabels();
  EXPECT_EQ(b.Labels.Straat, "KERKSTRAAT");
}

// Two workstations importing an order of the same new web buyer at once:
// the other one is held inside its determination, the buyer found unknown
// and its customer not yet written, while this one determines the same
// buyer (its account name in other case). One customer is added, and both
// orders land on it.
TEST_P(KlantBepaling, TwoWorkstationsDeterminingOneNewBuyerAtOnceAddOneCustomer) {
  if (GetParam() != dePostgreSQL)
    GTEST_SKIP() << "one workstation at a time on the embedded engine";
  // Holds the file by which the other workstation reports how far it is.
  QTemporaryDir map;
  const QString punten = map.filePath(QStringLiteral("punten"));
  test::TTestWerkplek ander(test::WerkplekDatabaseArgumenten(Dm().EDBDatabase.Params()));
  ASSERT_EQ(ander.Antwoord(), "ready");
  ASSERT_EQ(ander.Opdracht("tables " + admin.Folder()), "ready");
  // Zenden sends the command and returns, whereas Opdracht would wait for the answer; this side
  // has to be working while the other is still inside its determination.
  ander.Zenden(QStringLiteral("determine racer nieuw 1500 %1").arg(punten));
  QElapsedTimer klok;
  klok.start();
  // The file appears once the other workstation has come to the point where it is held. Starting
  // earlier would test two determinations after each other instead of at once; the limit of 30
  // seconds keeps a workstation that died from blocking the test.
  while (!QFileInfo::exists(punten) && klok.elapsed() < 30000)
    QThread::msleep(5);
  // The answer in the message is read only when the check fails, so it does not take away the
  // answer that is needed further on.
  ASSERT_TRUE(QFileInfo::exists(punten)) << ander.Antwoord().toStdString();

  // The same buyer as the other workstation has it, its account name in
  // other case.
  const rInkomendeKlant k = test::WerkplekKoper(QStringLiteral("RACER"));
  // The rules themselves without the test's subclass: an automatic determination needs no window,
  // and no failure is planted here.
  TKlantBepaling b(Dm());
  const rUitkomst hier = Bepalen(b, k, true);
  ASSERT_TRUE(hier.bepaald);
  const int klantHier = HuidigeKlant();

  // Read after this side has finished. Until then the other's answer waits, and so does the
  // question which of the two wrote the customer.
  const QString daar = ander.Antwoord();
  ASSERT_TRUE(daar.startsWith(QLatin1String("determined "))) << daar.toStdString();
  // Takes the text behind the first space, which has to be the customer's number and nothing more:
  // an answer "determined 17" gives 17.
  EXPECT_EQ(daar.section(QLatin1Char(' '), 1).toInt(), klantHier);
  // Searched in small letters, the spelling of the other workstation: the row it wrote is the one
  // that remained, and "RACER" found it.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Klanten WHERE ShopCode = ?", {QStringLiteral("racer")}), 1);
  // This determination found the other's rows instead of adding its own.
  EXPECT_EQ(Rijen("Adressen", klantHier), 2);
  EXPECT_EQ(Rijen("Contactpersonen", klantHier), 1);
  EXPECT_TRUE(AdresVan(hier.fa, klantHier));
  EXPECT_TRUE(ContactVan(hier.fc, klantHier));
}

// Runs each test of this fixture once per engine. The fixtures derived from it do not inherit
// these tests and need an instantiation of their own.
INSTANTIATE_TEST_SUITE_P(Engines, KlantBepaling, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

// --- the windows --------------------------------------------------------------------------

// Runs the event loop for a while (the windows' own timers fire in it).
void Wachten(int ms) {
  QElapsedTimer klok;
  klok.start();
  // processEvents returns as soon as nothing is waiting, so the loop goes round until the time is
  // over. A sleep would not do: the timers of a window on this thread fire only while events are
  // handled.
  while (klok.elapsed() < ms)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Shares the rows and helpers. Vastzetten gives the stored customer no street, postcode or phone
// in Klanten itself, so it does not turn up among the resembling customers by those.
class KlantMatchen : public KlantBepaling {};

TEST_P(KlantMatchen, ResemblingCustomersAreListedAndTheChosenOneBecomesCurrent) {
  // Three customers, each a candidate through one field: the street, the phone without its
  // separators, and an e-mail that would match only if the order's percent sign worked as a
  // wildcard.
  Db().Execute(
      QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, StraatNummer, Postcode, Telefoon, EMail) VALUES "
                     "('Zelfde Straat', 'Kerkstraat 5', '9999 XX', '', ''), ('Telefoon', 'Dorpsweg 9', "
                     "'2222 BB', '0612345678', ''), ('Wildcard', 'Dorpsweg 1', '1111 AA', '', "
                     "'x@y.example')"));
  const int zelfde = Getal("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'Zelfde Straat'");
  Dm().Klanten_Table->Refresh();
  TKlantMatchenDialoog v;
  v.Adres = QStringLiteral("kerkstraat 5");
  v.Postcode = QStringLiteral("0000 ZZ");
  v.Telefoon = QStringLiteral("06-12 34 56 78");
  v.EMail = QStringLiteral("%@y.example");
  v.show();
  // The window does its search from a timer after it is shown, so the query is not open yet
  // directly after show().
  Wachten(400);
  ASSERT_TRUE(v.isVisible());
  ASSERT_TRUE(v.Query_Klanten->Active());
  QStringList namen;
  for (v.Query_Klanten->First(); !v.Query_Klanten->Eof(); v.Query_Klanten->Next())
    namen << v.Query_Klanten->FieldByName(QStringLiteral("Bedrijfsnaam")).AsString();
  // Ordered by company: the street as written, the phone once its spaces and
  // hyphens are out; the order's "%" is no wildcard.
  EXPECT_EQ(namen, QStringList({QStringLiteral("Telefoon"), QStringLiteral("Zelfde Straat")}));
  EXPECT_TRUE(v.Button_Accepteren->isDefault());
  EXPECT_FALSE(v.Button_Annuleren->isDefault());
  // Accepting takes the row on which the query stands; the loop above left it at the end, so the
  // choice has to be made before the click.
  v.Query_Klanten->Locate(QStringLiteral("Nummer"), {zelfde});
  v.Button_Accepteren->click();
  EXPECT_EQ(v.result(), kMrOk);
  EXPECT_EQ(HuidigeKlant(), zelfde);
}

TEST_P(KlantMatchen, NoResemblingCustomerClosesTheWindowWithCancel) {
  TKlantMatchenDialoog v;
  v.Adres = QStringLiteral("Nergensstraat 999");
  v.Postcode = QStringLiteral("0000 QQ");
  v.show();
  Wachten(500);
  // No one clicked: the window found nobody and closed itself. The customer window depends on this
  // result when it goes on to ask whether the buyer should be added.
  EXPECT_FALSE(v.isVisible());
  EXPECT_EQ(v.result(), kMrCancel);
}

TEST_P(KlantMatchen, AnEmptyStreetAndPostcodeListEveryCustomerWithEither) {
  // One customer with just a street, one with just a postcode and one with neither. An empty
  // search value becomes the pattern "%%", which matches text of any kind but not NULL, so the
  // last one stays out of the list.
  Db().Execute(
      QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, StraatNummer, Postcode) VALUES ('Twee', 'Weg 2', "
                     "NULL), ('Drie', NULL, '3333 CC'), ('Leeg', NULL, NULL)"));
  TKlantMatchenDialoog v;
  v.show();
  Wachten(400);
  ASSERT_TRUE(v.isVisible());
  QStringList namen;
  for (v.Query_Klanten->First(); !v.Query_Klanten->Eof(); v.Query_Klanten->Next())
    namen << v.Query_Klanten->FieldByName(QStringLiteral("Bedrijfsnaam")).AsString();
  EXPECT_TRUE(namen.contains(QStringLiteral("Twee")));
  EXPECT_TRUE(namen.contains(QStringLiteral("Drie")));
  EXPECT_FALSE(namen.contains(QStringLiteral("Leeg")));
  v.reject();
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantMatchen, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

TEST(KlantMatchenRegels, SevenGroupsEveryValueBoundAndEscaped) {
  // The values are address, postcode, phone and e-mail, in that order. The phone is empty here and
  // drops out of the condition, while an empty address or postcode stays in.
  const rKlantMatchVoorwaarde v =
      KlantMatchenVoorwaarde(QStringLiteral("a_b 5%"), QStringLiteral("12-34"), QString(), QStringLiteral("x\\y@z"));
  EXPECT_EQ(v.sql.count(QStringLiteral("StraatNummer LIKE ?")), 7);
  EXPECT_EQ(v.sql.count(QStringLiteral("Telefoon LIKE ?")), 0);
  EXPECT_EQ(v.sql.count(QStringLiteral("EMail LIKE ?")), 7);
  EXPECT_FALSE(v.sql.contains(QStringLiteral("a_b")));
  // Seven groups with three values each, address, postcode and e-mail: index 3 is thus the address
  // of the second group and index 7 the postcode of the third.
  ASSERT_EQ(v.waarden.size(), 21);
  // In capitals, between two wildcards of its own, and with the underscore and percent sign of the
  // value escaped. The last percent sign is the wildcard, the one before it belongs to the
  // address.
  EXPECT_EQ(v.waarden[0].ToText(), "%A\\_B 5\\%%");
  EXPECT_EQ(v.waarden[1].ToText(), "%12-34%");
  EXPECT_EQ(v.waarden[2].ToText(), "%X\\\\Y@Z%");
  // Without spaces, then without hyphens as well.
  EXPECT_EQ(v.waarden[3].ToText(), "%A\\_B5\\%%");
  EXPECT_EQ(v.waarden[7].ToText(), "%1234%");
  // Without "\" the e-mail's backslash goes too.
  EXPECT_EQ(v.waarden[14].ToText(), "%XY@Z%");
  const rKlantMatchVoorwaarde leeg = KlantMatchenVoorwaarde(QString(), QString(), QString(), QString());
  // Seven times address and postcode; phone and e-mail are both empty and take no place.
  EXPECT_EQ(leeg.waarden.size(), 14);
  for (const TDbValue& w : leeg.waarden)
    EXPECT_EQ(w.ToText(), "%%");
}

class KlantBepalingVenster : public KlantBepaling {
 public:
  void SetUp() override {
    KlantBepaling::SetUp();
    if (HasFatalFailure())
      return;
    // Made after the base's SetUp, when the administration is open and the rows are stored,
    // because the window has tables of its own on that database. That is also why it is a pointer
    // and not a plain member.
    venster = std::make_unique<TKlantBepalenDialoog3>();
  }
  void TearDown() override {
    // The window goes before the base's TearDown, so that its tables do not outlive the database
    // they read.
    venster.reset();
    KlantBepaling::TearDown();
  }
  std::unique_ptr<TKlantBepalenDialoog3> venster;
};

TEST_P(KlantBepalingVenster, TheSearchFindsByAccountCompanyOrPersonAndMarksTheDifferences) {
  TKlantBepalenDialoog3& v = *venster;
  // By account: the e-mail differs, the rest is the customer's.
  v.Vullen(BekendeKoper());
  v.LabelsTonen();
  v.Action_Klant_ZoekenExecute();
  EXPECT_EQ(HuidigeKlant(), bekend);
  EXPECT_TRUE(v.Shape_Zoekresultaat->property("gevonden").toBool());
  // Checked with isHidden and not with isVisible: the window is not shown in this test, so its
  // children count as not visible whatever their mark says.
  EXPECT_FALSE(v.Shape_EMail->isHidden());
  EXPECT_TRUE(v.Shape_Contactpersoon->isHidden());
  EXPECT_TRUE(v.Button_Accepteren->isEnabled());
  EXPECT_EQ(v.Label_Straat->text(), "Kerk straat");
  // By company, exactly as written.
  Dm().Klant_Vinden(Getal("SELECT MIN(Nummer) FROM Klanten"));
  rInkomendeKlant k = BekendeKoper();
  // Without account name and identifier the search falls back on the company name, the next step.
  k.Username.clear();
  k.Uuid.clear();
  v.Vullen(k);
  v.Action_Klant_ZoekenExecute();
  EXPECT_EQ(HuidigeKlant(), bekend);
  // By person and place: the company in other case is not the company.
  Db().Execute(
      QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam, Contactpersoon, Postcode, Plaats) VALUES "
                     "('Anders', 'Jan Jansen', '1234 AB', 'Utrecht')"));
  // This customer has another company but the order's person, postcode and town, which is the step
  // after the company.
  const int persoon = Getal("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'Anders'");
  Dm().Klanten_Table->Refresh();
  // Capitals make it differ from the stored "Bakkerij Jansen". The company is compared exactly, so
  // this step finds nobody and the person decides.
  k.Company = QStringLiteral("BAKKERIJ JANSEN");
  v.Vullen(k);
  v.Action_Klant_ZoekenExecute();
  EXPECT_EQ(HuidigeKlant(), persoon);
  // The five marks: the new customer has no contact and no address.
  EXPECT_FALSE(v.Shape_Contactpersoon->isHidden());
  EXPECT_FALSE(v.Shape_Factuuradres->isHidden());
  EXPECT_FALSE(v.Shape_Afleveradres->isHidden());
  EXPECT_FALSE(v.Shape_Aflevercontact->isHidden());
}

TEST_P(KlantBepalingVenster, NobodyFoundAsksToAddAndBothAnswersDoWhatTheySay) {
  TKlantBepalenDialoog3& v = *venster;
  rInkomendeKlant k = NieuweKoper();
  v.Vullen(k);
  // The resemblance window finds nobody and closes itself; "Nee".
  scope->LetFormAnswer();
  // The answers are set before the action, because both windows open inside that call and it does
  // not return until they are closed. The order counts too: first the resemblance window, then the
  // question.
  scope->AnswerButton(101);
  v.Action_Klant_ZoekenExecute();
  EXPECT_TRUE(scope->MessageNumbers().contains(QStringLiteral("30968")));
  EXPECT_FALSE(v.Shape_Zoekresultaat->property("gevonden").toBool());
  for (QFrame* f :
       {v.Shape_EMail, v.Shape_Contactpersoon, v.Shape_Factuuradres, v.Shape_Aflevercontact, v.Shape_Afleveradres})
    EXPECT_FALSE(f->isHidden()) << f->objectName().toStdString();
  // After "Nee" the customers are as before, and the marks all show because there is no customer
  // to compare with.
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Klanten"), 1);
  // "Ja": the customer is added with its rows, the marks go.
  scope->LetFormAnswer();
  // The other button of the same question. The search runs in full again, so the resemblance
  // window needs its turn once more.
  scope->AnswerButton(100);
  v.Action_Klant_ZoekenExecute();
  EXPECT_EQ(Getal("SELECT COUNT(*) FROM Klanten"), 2);
  EXPECT_TRUE(v.Shape_Zoekresultaat->property("gevonden").toBool());
  EXPECT_TRUE(v.Shape_Afleveradres->isHidden());
  const int nieuw = HuidigeKlant();
  EXPECT_NE(nieuw, bekend);
  // Accept takes the current rows: the new customer's.
  v.Button_AccepterenClick();
  // Accepting copies the numbers of the current rows into these four fields, so they have to
  // belong to the customer that was just added and not to the one that was current earlier.
  EXPECT_TRUE(AdresVan(v.Factuuradres, nieuw));
  EXPECT_TRUE(AdresVan(v.Afleveradres, nieuw));
  EXPECT_TRUE(ContactVan(v.FactuuradresContactpersson, nieuw));
  EXPECT_TRUE(ContactVan(v.AfleveradresContactpersson, nieuw));
}

TEST_P(KlantBepalingVenster, ShownTheWindowSearchesAfterAQuarterSecondAndAcceptsOnlyThen) {
  TKlantBepalenDialoog3& v = *venster;
  // The lambda runs while the window is open and plays the user; the call further down comes back
  // only when it has clicked.
  scope->AnswerForm(-1, [&](QDialog&) {
    EXPECT_EQ(v.windowTitle(), "Klant selecteren");
    EXPECT_FALSE(v.Button_Accepteren->isEnabled());
    EXPECT_TRUE(v.Button_Accepteren->isDefault());
    // A widget has no focus as long as the application has no active window, which depends on the
    // display; then this check says nothing.
    EXPECT_TRUE(v.Grid_KlantenView->hasFocus() || !QApplication::activeWindow());
    // Longer than the quarter second after which the window searches, so the search has run before
    // the button is looked at again.
    Wachten(400);
    EXPECT_TRUE(v.Button_Accepteren->isEnabled());
    v.Button_Accepteren->click();
  });
  int fa = -7, aa = -7, fc = -7, ac = -7;
  TLogVolger log;
  // Not automatic: the window decides, after its own search found the buyer.
  EXPECT_TRUE(v.KlantToevoegenUpdaten(BekendeKoper(), false, fa, aa, fc, ac));
  EXPECT_EQ(HuidigeKlant(), bekend);
  EXPECT_EQ(fa, bekendAdres);
  EXPECT_EQ(fc, bekendContact);
  EXPECT_EQ(aa, bekendAdres);
  EXPECT_EQ(ac, bekendContact);
  EXPECT_EQ(log.Aantal(kKlantHandmatigGeaccepteerd), 1);
}

TEST_P(KlantBepalingVenster, TheCopyActionsWriteTheOrdersValuesUnchanged) {
  TKlantBepalenDialoog3& v = *venster;
  v.Vullen(BekendeKoper());
  v.LabelsTonen();
  v.Action_Klant_ZoekenExecute();
  // The action writes the order's e-mail to the current customer; the search before it made the
  // right customer current, otherwise another row would be changed.
  v.Action_AlgemeenEmail_Wijzigen->trigger();
  v.Action_FactuuradresTelefoons_Wijzigen->trigger();
  EXPECT_EQ(Tekst("SELECT EMail FROM Klanten WHERE Nummer = ?", {bekend}), "jan@jansen.example");
  EXPECT_EQ(Tekst("SELECT Telefoon FROM Adressen WHERE Nummer = ?", {bekendAdres}), "030-1234567");
  // The mark is worked out again after the write: order and customer now have the same e-mail.
  EXPECT_TRUE(v.Shape_EMail->isHidden());
  rInkomendeKlant k = BekendeKoper();
  // BekendeKoper has no birth date, so the action for it needs an order that does, and the window
  // has to be filled again.
  k.BirthDate = QDate(1980, 12, 31);
  v.Vullen(k);
  v.LabelsTonen();
  v.Action_ContactpersoonGeboortedatum_Wijzigen->trigger();
  EXPECT_EQ(
      Waarde(QStringLiteral("SELECT Geboortedatum FROM Contactpersonen WHERE Nummer = ?"), {bekendContact}).ToDate(),
      QDate(1980, 12, 31));
}

TEST_P(KlantBepalingVenster, TheDeliveryViewsOpenAgainAfterTheDatabaseClosedThemAndFollowTheCustomer) {
  TKlantBepalenDialoog3& v = *venster;
  // A delivery address next to the stored invoice address. The view counts both further on, so it
  // is limited to the customer and not to the type 'A'.
  Db().Execute(QStringLiteral("INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Straat) VALUES "
                              "('K', ?, 'A', 2, 'Afleverweg')"),
               {bekend});
  v.AfleverAdressen_Table->Close();
  v.AflContactpersonen_Table->Close();
  ASSERT_TRUE(Dm().Klant_Vinden(bekend));
  // Has to open the two tables again besides limiting them to the current customer; a range alone
  // would leave a closed table closed.
  v.AfleverViewsBegrenzen();
  ASSERT_TRUE(v.AfleverAdressen_Table->Active());
  ASSERT_TRUE(v.AflContactpersonen_Table->Active());
  EXPECT_EQ(v.AfleverAdressen_Table->RecordCount(), 2);
  EXPECT_EQ(v.AflContactpersonen_Table->RecordCount(), 1);
  // Another customer: the views follow it.
  Db().Execute(QStringLiteral("INSERT INTO Klanten (Bedrijfsnaam) VALUES ('Zonder rijen')"));
  Dm().Klanten_Table->Refresh();
  ASSERT_TRUE(Dm().Klant_Vinden(Getal("SELECT Nummer FROM Klanten WHERE Bedrijfsnaam = 'Zonder rijen'")));
  // The views follow the move to another customer while events are handled, not within
  // Klant_Vinden itself.
  Wachten(100);
  EXPECT_EQ(v.AfleverAdressen_Table->RecordCount(), 0);
  EXPECT_EQ(v.AflContactpersonen_Table->RecordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantBepalingVenster, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

TEST(KlantBepalingRegels, AddressContactAndRegistrationPredicates) {
  // The key on which addresses and contacts are compared: white space out, tabs included, and the
  // rest in small letters.
  EXPECT_EQ(KlantBepalingSleutel(QStringLiteral(" 1234 AB\t")), "1234ab");
  EXPECT_TRUE(
      AdresKomtOvereen("Kerkstraat", "5", "", "1234ab", "Utrecht", "Kerk straat", "5", "", "1234 AB", "UTRECHT"));
  // "5a" in the number with an empty suffix is "5" with suffix "a".
  EXPECT_TRUE(
      AdresKomtOvereen("Kerkstraat", "5", "a", "1234ab", "Utrecht", "Kerkstraat", "5a", "", "1234ab", "Utrecht"));
  EXPECT_FALSE(
      AdresKomtOvereen("Kerkstraat", "5", "", "1234ab", "Utrecht", "Kerkstraat", "6", "", "1234ab", "Utrecht"));
  EXPECT_FALSE(AdresKomtOvereen("Kerkstraat", "5", "", "1234ab", "Utrecht", "Kerkstraat", "5", "", "1234ab", "Zwolle"));
  // The spaces inside a last name do not count either: "van der Berg" and "VANDERBERG" both become
  // "vanderberg".
  EXPECT_TRUE(ContactKomtOvereen("Jan", "van der Berg", "jan", "VANDERBERG"));
  EXPECT_FALSE(ContactKomtOvereen("Jan", "Berg", "Jan", "Bergen"));
  // Two contacts without names are the same one, unlike two empty identifiers further down.
  EXPECT_TRUE(ContactKomtOvereen("", "", "", ""));
  EXPECT_TRUE(RegistratieControleren(true, "jan"));
  EXPECT_FALSE(RegistratieControleren(true, ""));
  EXPECT_FALSE(RegistratieControleren(false, "jan"));
  EXPECT_TRUE(UuidKomtOvereen("abc", "abc"));
  EXPECT_FALSE(UuidKomtOvereen("abc", "ABC"));
  // Two empty identifiers may not match; otherwise an order without one would be taken for the
  // first customer that has none.
  EXPECT_FALSE(UuidKomtOvereen("", ""));
  QString label, voor, achter;
  ContactUitNamen("", "", "Jan Jansen", label, voor, achter);
  EXPECT_EQ(label, "Jan Jansen");
  EXPECT_EQ(voor, "");
  EXPECT_EQ(achter, "Jan Jansen");
  // A separate last name goes before the whole name, which is then ignored. The label joins first
  // and last name with a space, so an empty first name leaves that space in front.
  ContactUitNamen("", "Jansen", "Jan Jansen", label, voor, achter);
  EXPECT_EQ(label, " Jansen");
  EXPECT_EQ(achter, "Jansen");
  // Capitals can make the text longer, "ß" becomes "SS". The result is not cut here; the ten
  // characters of the column are applied when the row is written.
  EXPECT_EQ(TrefwoordNieuweKlant("Bäckerei Groß", "x"), "BÄCKEREI GROSS");
  EXPECT_EQ(TrefwoordNieuweKlant("", "de Vries"), "DE VRIES");
  EXPECT_EQ(AanhefVoorGeslacht(brgMale), "Dhr.");
  EXPECT_EQ(AanhefVoorGeslacht(brgFemale), "Mevr.");
  EXPECT_EQ(AanhefVoorGeslacht(brgUnspecified), "");
}

// --- real size ------------------------------------------------------------------------------

// What one determination costs: statements on the customer tables and the
// rows they gave back.
struct rKosten {
  int statements = 0;
  qint64 rijen = 0;
};

rKosten KostenVanBepaling(TDataMod_Ord& dm, const rInkomendeKlant& k, bool& bepaald, int& klant) {
  TDbConnection& db = dm.EDBDatabase.Connection();
  rKosten kosten;
  // Counts a statement as soon as the table's name occurs in it, joins and writes included. The
  // rows are those handed back, not those the engine walked through to find them, which is why the
  // test looks at the query plan as well.
  db.SetStatementHook([&](const QString& sql, const TDbResult& r) {
    if (sql.contains(QLatin1String("Klanten"), Qt::CaseInsensitive)) {
      ++kosten.statements;
      kosten.rijen += static_cast<qint64>(r.rows.size());
    }
  });
  TKlantBepaling b(dm);
  int fa = -1, aa = -1, fc = -1, ac = -1;
  try {
    bepaald = b.KlantToevoegenUpdaten(k, true, fa, aa, fc, ac);
  } catch (...) {
    // The hook writes into the local kosten, so it has to be gone before the exception leaves this
    // function; the connection lives on.
    db.SetStatementHook({});
    throw;
  }
  db.SetStatementHook({});
  // The customer on which the determination left the table, read after the hook was removed so
  // that it adds nothing to the cost.
  klant = dm.Klanten_Table->FieldByName(QStringLiteral("Nummer")).AsInteger();
  return kosten;
}

// A buyer the generator made: its account name in other case and its
// identifier, with its own address.
rInkomendeKlant KoperUitAdministratie(TDbConnection& db, int& nummer) {
  // The highest customer number that has both an identifier and an account name, with one of its
  // addresses. The generator has to be asked for shop accounts, or no row comes back.
  const TDbResult rijen =
      db.Execute(QStringLiteral("SELECT K.Nummer, K.ShopCode, K.li_uuid, A.Straat, A.Huisnummer, "
                                "A.Postcode, A.Plaats FROM Klanten K JOIN Adressen A ON "
                                "A.Relatietype = 'K' AND A.Relatienummer = K.Nummer WHERE K.li_uuid "
                                "IS NOT NULL AND K.ShopCode IS NOT NULL ORDER BY K.Nummer DESC LIMIT 1"));
  rInkomendeKlant k;
  // Without a row nummer keeps the caller's -1, and the caller stops on that before it measures an
  // empty order.
  if (rijen.IsEmpty())
    return k;
  const TDbRow& r = rijen.rows[0];
  nummer = static_cast<int>(r[0].ToInt64());
  k.Username = r[1].ToText().toUpper();
  k.Uuid = r[2].ToText();
  k.FirstName = QStringLiteral("Nieuwe");
  k.LastName = QStringLiteral("Contactpersoon");
  k.FactStreet = r[3].ToText();
  k.FactNumber = r[4].ToText();
  k.FactZipcode = r[5].ToText();
  k.FactTown = r[6].ToText();
  k.DeliveryStreet = r[3].ToText();
  k.DeliveryNumber = r[4].ToText();
  // The same address without the space in its postcode: the delivery side matches the stored row
  // by the compared key and not by its spelling.
  k.DeliveryZipcode = r[5].ToText().remove(QLatin1Char(' '));
  k.DeliveryTown = r[6].ToText();
  return k;
}

// Does not build on KlantBepaling, since one test opens two administrations of its own, one per
// size, instead of the small one of that fixture.
class KlantBepalingGroot : public ::testing::TestWithParam<tDbEngine> {
 protected:
  test::TScriptedPresenterScope scope;
};

TEST_P(KlantBepalingGroot, ADeterminationCostsTheSameAt1000And100000Customers) {
  rKosten kosten[2][2];  // [size][known, new]
  const int groottes[] = {1000, 100000};
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(groottes[g]);
    // Declared before admin, so it is destroyed after it: the administration is closed by the time
    // its folder is removed.
    QTemporaryDir map;
    QString fout;
    auto admin = test::BenchAdministratieOpenen({.customers = groottes[g], .shopAccounts = true},
                                                map.filePath(QStringLiteral("a")), GetParam(), fout);
    ASSERT_TRUE(admin) << fout.toStdString();
    TDataMod_Ord& dm = admin->DataMod();
    TDbConnection& db = dm.EDBDatabase.Connection();
    ASSERT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten")).Scalar().ToInt64(), groottes[g]);
    // Opened as the program opens it: its tables, and the indexes it makes.
    ASSERT_TRUE(dm.BestandenOpenen(false, false));
    // The identifier and the account name are read through their indexes.
    ASSERT_TRUE(db.IndexExists(QStringLiteral("Klanten"), QStringLiteral("ZoekLiUuid")));
    for (const char* sql : {"SELECT Nummer, li_uuid FROM Klanten WHERE li_uuid = ? ORDER BY Nummer",
                            "SELECT Nummer FROM Klanten WHERE ShopCode = ? ORDER BY Nummer LIMIT 1"}) {
      const QString plan = db.QueryPlan(QString::fromLatin1(sql), {QStringLiteral("abc")});
      // "Seq Scan" is how PostgreSQL names a walk through a table, "SCAN" followed by the table
      // how SQLite does. Both texts are refused on both engines, which costs nothing, as neither
      // occurs in the other's plan.
      EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << plan.toStdString();
      EXPECT_FALSE(plan.contains(QLatin1String("SCAN Klanten"), Qt::CaseInsensitive)) << plan.toStdString();
    }
    int verwacht = -1;
    const rInkomendeKlant bekende = KoperUitAdministratie(db, verwacht);
    ASSERT_GT(verwacht, 0);
    bool bepaald = false;
    int klant = -1;
    kosten[g][0] = KostenVanBepaling(dm, bekende, bepaald, klant);
    EXPECT_TRUE(bepaald);
    EXPECT_EQ(klant, verwacht);
    rInkomendeKlant nieuw = NieuweKoper();
    // With an account name the registered check runs and finds nobody. NieuweKoper has none, and
    // without it the lookups that could depend on the number of customers would be skipped.
    nieuw.Username = QStringLiteral("nog-niet-bekend");
    kosten[g][1] = KostenVanBepaling(dm, nieuw, bepaald, klant);
    EXPECT_TRUE(bepaald);
    EXPECT_NE(klant, verwacht);
    // One more than at the start: the determination of the known buyer added nobody, that of the
    // new one a single customer.
    EXPECT_EQ(db.Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten")).Scalar().ToInt64(), groottes[g] + 1);
  }
  for (int soort = 0; soort < 2; ++soort) {
    SCOPED_TRACE(soort == 0 ? "known" : "new");
    const rKosten& klein = kosten[0][soort];
    const rKosten& groot = kosten[1][soort];
    // The same statements; rows read by key, never a walk of the customers
    // (a walk would read a hundred times more at the larger size).
    // The same statements, give or take a page the customers' window reads
    // more or less where the new row lands among its neighbours.
    EXPECT_LE(groot.statements, klein.statements + 3);
    std::cout << (soort == 0 ? "known" : "new") << " buyer: " << klein.statements << " statements, " << klein.rijen
              << " rows at 1,000 customers; " << groot.statements << " statements, " << groot.rijen
              << " rows at 100,000\n";
    // A margin of a quarter plus 20 rows: 40 rows at the small size allow 40 + 10 + 20 = 70 at the
    // large one. Growth in step with the customers would give a hundredfold.
    EXPECT_LE(groot.rijen, klein.rijen + klein.rijen / 4 + 20)
        << "rows read: " << klein.rijen << " at 1,000, " << groot.rijen << " at 100,000";
    // A ceiling apart from the comparison: if both sizes read a lot, the margin above would grow
    // along with the small one, while this limit stays at one row per hundred customers.
    EXPECT_LT(groot.rijen, 1000);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, KlantBepalingGroot, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
