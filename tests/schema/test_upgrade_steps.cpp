// The upgrade steps on fixture databases: a step's columns removed or old
// values planted, the version just below the step, then the step alone.
// Each case names its step, prepares the database and checks the result; the
// statements rewritten from the original dialect are checked on both engines
// with the values where the engines differ (integer casts, divisions by zero,
// remainders, text slices, upper case beyond ASCII).
#include "U_UpgradeFixture.h"

#include "schema/U_DataVersion.h"
#include "schema/U_PaymentSystems.h"

#include <QCryptographicHash>

#include <functional>

using namespace brevanto;
using namespace brevanto::test;

namespace {

// A suite of its own, so the cases for single steps are reported apart from those for the run as a
// whole.
class Steps : public TUpgradeTest {};

// One row of the table below. The version is the text given to RunStep(), and several rows may
// share it to test different sides of one step.
struct rStepCase {
  const char* name;
  const char* version;
  // Runs before the step, on a fresh fixture. It gets the fixture for helpers such as DropColumn()
  // and the connection for plain statements.
  std::function<void(TUpgradeTest&, TDbConnection&)> prepare;
  std::function<void(TUpgradeTest&, TDbConnection&)> check;
};

// Values as text, in the order of the query.

const rStepCase kCases[] = {
    {"unit price cut to four decimals, lines without quantity kept", "2005.014",
     [](TUpgradeTest&, TDbConnection& db) {
       // The price is the amount divided by the quantity: 10 / 3 gives 3.3333 and 2.5 / 0.5 gives
       // 5. A quantity of 0 or NULL cannot be divided by, so those lines keep their 7 and 8.
       db.Execute(
           "INSERT INTO Factuurartikel (Bedrag, Aantal, Prijs) VALUES (10, 3, 0), (1.15, 1, 0), (5, 0, 7), "
           "(-10, 3, 0), (5, NULL, 8), (2.5, 0.5, 0)");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // The negative line shows the direction of the cut: -10 / 3 becomes -3.3333, where rounding
       // down would give -3.3334. The 1.15 must come out whole, not as 1.1499.
       EXPECT_EQ(t.Rows("SELECT Prijs FROM Factuurartikel ORDER BY Nummer"),
                 QList<QStringList>({{"3.3333"}, {"1.15"}, {"7"}, {"-3.3333"}, {"8"}, {"5"}}));
     }},
    {"till colours from the number's last digit", "2019.023",
     [](TUpgradeTest&, TDbConnection& db) {
       // Fourteen articles in a row cover all ten last digits and go on past them, so the
       // remainder is tested beyond one round.
       for (int i = 0; i < 14; ++i)
         db.Execute("INSERT INTO Artikels (Omschrijving) VALUES (?)", {QString::number(i)});
       // Rows without a colour, and one that has a colour of its own.
       db.Execute("UPDATE Artikels SET poscolor = NULL");
       db.Execute("UPDATE Artikels SET poscolor = 8 WHERE Omschrijving = '13'");
     },
     [](TUpgradeTest& t, TDbConnection& db) {
       // An article numbered 12 gets colour 2. The article described as '13' keeps its own 8,
       // because the step fills only rows without a colour.
       for (const QStringList& row : t.Rows("SELECT Nummer, poscolor, Omschrijving FROM Artikels"))
         EXPECT_EQ(row[1].toInt(), row[2] == "13" ? 8 : row[0].toInt() % 10) << row[0].toStdString();
       db.Execute("INSERT INTO Artikels (Omschrijving) VALUES ('new')");
       // An article added after the step must have a colour as well, although the insert does not
       // name the column. Value() shows NULL as the text "<null>".
       EXPECT_NE(t.Value("SELECT poscolor FROM Artikels WHERE Omschrijving = 'new'"), "<null>");
     }},
    {"sales channels from the reference and the till customer", "2022.008",
     [](TUpgradeTest& t, TDbConnection& db) {
       // The step fills the channel only when it adds the column itself, so the column has to be
       // gone first. The next case tests the opposite.
       t.DropColumn("Verkoophandelingen", "saleschannel");
       db.Execute("INSERT INTO settings (\"key\", value) VALUES ('Pos_StdCustomer', '77')");
       // The rows differ in one respect at a time: sixteen digits starting with 1, too short,
       // starting with 2, the till customer, and no reference at all.
       db.Execute(
           "INSERT INTO Verkoophandelingen (Referentienummer, Klantnr) VALUES "
           "('1234567890123456', 5), ('12345678901234', 5), ('2234567890123456', 5), "
           "('1234567890123456', 77), (NULL, 6)");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // The fourth sale meets both rules, with a fitting reference and customer 77. It gets 2 and
       // not 3, so the till customer goes before the reference.
       EXPECT_EQ(t.Rows("SELECT saleschannel FROM Verkoophandelingen ORDER BY Nummer"),
                 QList<QStringList>({{"3"}, {"0"}, {"0"}, {"2"}, {"0"}}));
     }},
    {"sales channels stay when the column exists", "2022.008",
     [](TUpgradeTest&, TDbConnection& db) {
       // The reference would give channel 3 if the step filled the column, so the 0 that stays
       // proves it was left alone.
       db.Execute("INSERT INTO Verkoophandelingen (Referentienummer, saleschannel) VALUES ('1234567890123456', 0)");
     },
     [](TUpgradeTest& t, TDbConnection&) { EXPECT_EQ(t.Value("SELECT saleschannel FROM Verkoophandelingen"), "0"); }},
    {"VAT of sales lines from the article", "2021.037",
     [](TUpgradeTest&, TDbConnection& db) {
       db.Execute("INSERT INTO BTW (Naam, Hoogte) VALUES ('Hoog', 21), ('Laag', 9)");
       // 'Geen' has no row in BTW, which gives a line whose rate name is known while its
       // percentage cannot be found.
       db.Execute("INSERT INTO Artikels (Omschrijving, BTWTarief) VALUES ('a', 'Hoog'), ('b', 'Geen')");
       const auto article = [&](const char* name) {
         return db.Execute("SELECT Nummer FROM Artikels WHERE Omschrijving = ?", {QString::fromLatin1(name)}).Scalar();
       };
       // The four lines are: an article with a known rate, one with an unknown rate, one that
       // already has its VAT, and one pointing to no article.
       db.Execute(
           "INSERT INTO Verkoop (Artikelnr, btwnaam, btwhoogte) VALUES (?, NULL, 0), (?, NULL, 0), "
           "(?, 'Laag', 9), (-5, NULL, 0)",
           {article("a"), article("b"), article("a")});
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // The third line keeps 'Laag' and 9 although its article says 'Hoog'. Where no percentage
       // is found, the 0 becomes NULL, so an unknown rate is not mistaken for a rate of zero.
       EXPECT_EQ(t.Rows("SELECT btwnaam, btwhoogte FROM Verkoop ORDER BY Nummer"),
                 QList<QStringList>({{"Hoog", "21"}, {"Geen", "<null>"}, {"Laag", "9"}, {"<null>", "<null>"}}));
     }},
    {"shortcut mother of every article", "2021.007",
     [](TUpgradeTest&, TDbConnection& db) {
       db.Execute("INSERT INTO Artikels (Omschrijving, Snelkoppeling) VALUES ('a', 0), ('c', NULL)");
       // A second statement is needed because 'b' refers to the number that 'a' received when it
       // was inserted.
       db.Execute(
           "INSERT INTO Artikels (Omschrijving, Snelkoppeling) SELECT 'b', Nummer FROM Artikels WHERE Omschrijving = "
           "'a'");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // An article without a shortcut, whether stored as 0 or NULL, becomes its own mother; 'b'
       // must be absent here because its mother is 'a'.
       EXPECT_EQ(t.Rows("SELECT Omschrijving FROM Artikels WHERE snelkopmoeder = Nummer ORDER BY Omschrijving"),
                 QList<QStringList>({{"a"}, {"c"}}));
       EXPECT_EQ(t.Value("SELECT COUNT(*) FROM Artikels b, Artikels a WHERE b.Omschrijving = 'b' AND "
                         "a.Omschrijving = 'a' AND b.snelkopmoeder = a.Nummer"),
                 "1");
     }},
    {"net stock for every article", "2022.052",
     [](TUpgradeTest&, TDbConnection& db) {
       db.Execute(
           "INSERT INTO Artikels (Omschrijving, Voorraad, GeplandUitgaand) VALUES ('a', 10, NULL), "
           "('b', 10, 3), ('c', NULL, 2)");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // A NULL on either side counts as 0: 10 - 0 = 10, 10 - 3 = 7 and 0 - 2 = -2. Without that,
       // the first and last article would end up as NULL.
       EXPECT_EQ(t.Rows("SELECT netstock FROM Artikels ORDER BY Nummer"), QList<QStringList>({{"10"}, {"7"}, {"-2"}}));
     }},
    {"page mothers below 1 become -1", "2013.003",
     [](TUpgradeTest&, TDbConnection& db) {
       // The values lie on both sides of the limit: 0, NULL and -3 have to change, and 5 is a real
       // mother that stays.
       db.Execute("INSERT INTO Cataloguspaginas (Volgorde, moeder) VALUES (1, 0), (2, NULL), (3, 5), (4, -3)");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       EXPECT_EQ(t.Rows("SELECT moeder FROM Cataloguspaginas ORDER BY Nummer"),
                 QList<QStringList>({{"-1"}, {"-1"}, {"5"}, {"-1"}}));
     }},
    {"every article gets a stock row", "2017.017",
     [](TUpgradeTest&, TDbConnection& db) {
       db.Execute("INSERT INTO Artikels (Omschrijving, Voorraad) VALUES ('a', 4), ('b', 6)");
       // Only 'b' has a stock row beforehand, with an amount of 1 that differs from the article's
       // 6, so overwriting it would be seen.
       db.Execute(
           "INSERT INTO artikelvoorraad (artikelnr, locatie, aantal) SELECT Nummer, 7, 1 FROM Artikels "
           "WHERE Omschrijving = 'b'");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // 'a' gets a new row with its stock of 4 and no location. 'b' keeps 1 at location 7 and
       // gets no second row.
       EXPECT_EQ(t.Rows("SELECT A.Omschrijving, V.aantal, V.locatie FROM artikelvoorraad V INNER JOIN Artikels A "
                        "ON A.Nummer = V.artikelnr ORDER BY A.Omschrijving"),
                 QList<QStringList>({{"a", "4", "<null>"}, {"b", "1", "7"}}));
     }},
    {"country code EL becomes GR", "2017.037",
     [](TUpgradeTest&, TDbConnection& db) {
       // The code is planted in both upper and lower case, since both have to become GR.
       db.Execute(
           "INSERT INTO Valuta (Land, Valuta, ISOLandcode) VALUES ('a', 'a', 'EL'), ('b', 'b', 'el'), "
           "('c', 'c', 'NL')");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       EXPECT_EQ(t.Rows("SELECT ISOLandcode FROM Valuta ORDER BY Land"), QList<QStringList>({{"GR"}, {"GR"}, {"NL"}}));
     }},
    {"status barcodes of twelve digits", "2015.061",
     [](TUpgradeTest& t, TDbConnection& db) {
       t.DropColumn("Status", "barcode");
       db.Execute("INSERT INTO Status (Omschrijving) VALUES ('a'), ('b'), ('c')");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // The barcode is a fixed base plus the row's number: status 3 gives 290900000003. The sum
       // is made in 64 bits because it does not fit in 32.
       for (const QStringList& row : t.Rows("SELECT Nummer, barcode FROM Status"))
         EXPECT_EQ(row[1], QString::number(290900000000LL + row[0].toLongLong()));
       EXPECT_EQ(t.Count("Status", "LENGTH(barcode) = 12"), 3);
     }},
    {"articles with variants get the option-variant mark once", "2015.063",
     [](TUpgradeTest& t, TDbConnection& db) {
       t.DropColumn("Artikels", "optievariant");
       db.Execute("INSERT INTO Artikels (Omschrijving) VALUES ('a'), ('b')");
       // Five variants belong to one article, so a mark that counted the variants would show 5
       // where 1 is expected.
       for (int v = 1; v <= 5; ++v)
         db.Execute(
             "INSERT INTO artikelvarianten (artikel, Volgorde, Variant) SELECT Nummer, ?, ? FROM Artikels WHERE "
             "Omschrijving = 'a'",
             {v, v});
     },
     [](TUpgradeTest& t, TDbConnection&) {
       EXPECT_EQ(t.Rows("SELECT optievariant FROM Artikels ORDER BY Nummer"), QList<QStringList>({{"1"}, {"0"}}));
     }},
    {"keywords in upper case beyond ASCII", "2004.045",
     [](TUpgradeTest&, TDbConnection& db) {
       // The é is the telling character: an upper-case conversion that knows only ASCII would give
       // 'CAFé'.
       db.Execute("INSERT INTO Klanten (Bedrijfsnaam, Trefwoord) VALUES ('a', 'café'), ('b', 'OK')");
       db.Execute(
           "INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Trefwoord) VALUES ('K', 1, 1, 'ab')");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       EXPECT_EQ(t.Rows("SELECT Trefwoord FROM Klanten ORDER BY Nummer"),
                 QList<QStringList>({{QString::fromUtf8("CAFÉ")}, {"OK"}}));
       // The step treats contact persons as well as customers, so a second table is checked.
       EXPECT_EQ(t.Value("SELECT Trefwoord FROM Contactpersonen"), "AB");
     }},
    {"extra line texts merge into the extra info", "2009.013",
     [](TUpgradeTest&, TDbConnection& db) {
       // The rows cover both texts filled, either one empty, and an extra info of NULL, which must
       // not swallow the text added to it.
       db.Execute(
           "INSERT INTO Verkoop (ExtraOmschrijving, Extrainfo) VALUES ('A', 'B'), ('A', ''), ('', 'C'), "
           "('D', NULL)");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // Two carriage returns separate the texts, but only when both are filled: 'A' with an empty
       // info gives just 'A'. The source column ends up empty, so the text is not kept twice.
       EXPECT_EQ(t.Rows("SELECT ExtraOmschrijving, Extrainfo FROM Verkoop ORDER BY Nummer"),
                 QList<QStringList>({{"", "A\r\rB"}, {"", "A"}, {"", "C"}, {"", "D"}}));
     }},
    {"shop login hashes for customers without one", "2009.019",
     [](TUpgradeTest&, TDbConnection& db) {
       db.Execute(
           "INSERT INTO Klanten (Bedrijfsnaam, Trefwoord, ShopWachtwoord, li_encpassword) VALUES "
           "('a', 'A', 'geheim', NULL), ('b', 'B', 'x', 'kept'), ('c', 'C', '', NULL)");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // The hash is the MD5 of the shop password in hexadecimal. A customer who has a hash keeps
       // it, and an empty password gives NULL, not the hash of an empty text.
       EXPECT_EQ(t.Rows("SELECT li_encpassword FROM Klanten ORDER BY Nummer"),
                 QList<QStringList>(
                     {{QCryptographicHash::hash("geheim", QCryptographicHash::Md5).toHex()}, {"kept"}, {"<null>"}}));
     }},
    {"article language codes of two letters, a taken code gets a star", "2006.028",
     [](TUpgradeTest&, TDbConnection& db) {
       // Article 1 has both 'N' and 'NL', so turning the first into the second would give the same
       // article and language twice.
       db.Execute(
           "INSERT INTO Artikelentalen (Artikelnummer, Taalcode) VALUES (1, 'N'), (1, 'NL'), (2, 'E'), (3, 'D')");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // The row that was 'NL' already or the converted one gets the star, so both texts survive;
       // the codes without a conflict simply become EN and DE.
       EXPECT_EQ(t.Rows("SELECT Artikelnummer, Taalcode FROM Artikelentalen ORDER BY Artikelnummer, Taalcode"),
                 QList<QStringList>({{"1", "NL"}, {"1", "NL*"}, {"2", "EN"}, {"3", "DE"}}));
     }},
    {"choice lists of the Sisow systems", "2017.021",
     [](TUpgradeTest&, TDbConnection& db) {
       db.Execute(
           "INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (5000, 'S', 'Sisow [epay/ecare]'), "
           "(5001, 's', 'sisow [epay/ecare]')");
       db.Execute(
           "INSERT INTO Betalingssystemenregels (Nummer, Volgorde, Keuzen) VALUES (5000, 4, 'x'), (5001, 4, 'x')");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // The choices are stored in one field with a carriage return between them, so splitting on
       // it gives the thirteen separate values.
       const QStringList lines = t.Value("SELECT Keuzen FROM Betalingssystemenregels WHERE Nummer = 5000").split('\r');
       EXPECT_EQ(lines.size(), 13);
       EXPECT_EQ(lines.first(), "ideal");
       EXPECT_EQ(lines.last(), "overboeking");
       // The second system differs only in the case of its group name. Its 'x' must stay, so the
       // comparison is case-sensitive on both engines.
       EXPECT_EQ(t.Value("SELECT Keuzen FROM Betalingssystemenregels WHERE Nummer = 5001"), "x");
     }},
    {"Klarna transaction handler by exact group", "2018.032",
     [](TUpgradeTest&, TDbConnection& db) {
       db.Execute(
           "INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (5000, 'K', 'Klarna2.4'), "
           "(5001, 'k', 'klarna2.4')");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // Only the exact spelling gets the handler; the lower-case group stays without one.
       EXPECT_EQ(t.Rows("SELECT psptransaction FROM Betalingssystemen ORDER BY Nummer"),
                 QList<QStringList>({{"Klarna-5"}, {"<null>"}}));
     }},
    {"languages RU and F1 to F5 removed", "2021.016",
     [](TUpgradeTest&, TDbConnection& db) {
       // 'F3' is planted as a selected language, to show that being in use does not save it from
       // removal.
       db.Execute(
           "INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES ('RU', FALSE, FALSE), ('F3', TRUE, FALSE), "
           "('NL', TRUE, TRUE)");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       EXPECT_EQ(t.Rows("SELECT Code FROM Talen"), QList<QStringList>({{"NL"}}));
     }},
    {"card gate systems and their parameters removed", "2023.041",
     [](TUpgradeTest&, TDbConnection& db) {
       db.Execute(
           "INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (5000, 'C', 'Card Gate Plus'), (5001, 'O', "
           "'Other')");
       db.Execute("INSERT INTO Betalingssystemenregels (Nummer, Volgorde) VALUES (5000, 1), (5000, 2), (5001, 1)");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       EXPECT_EQ(t.Count("Betalingssystemen"), 1);
       // The two lines of system 5000 go with it. The remaining line of 5001 shows that the
       // parameters are removed by system and not all at once.
       EXPECT_EQ(t.Rows("SELECT Nummer FROM Betalingssystemenregels"), QList<QStringList>({{"5001"}}));
     }},
    {"one-off vouchers become limited vouchers", "2022.038",
     [](TUpgradeTest&, TDbConnection& db) {
       // The fixture's table does not have the old column, so it is added here to give the step
       // something to convert and drop.
       db.AddColumn("Kortingsbonnen", TDbSchema::ParseColumn("Eenmalig BOOLEAN"));
       db.Execute(
           "INSERT INTO Kortingsbonnen (Boncode, Eenmalig, limittotalusetimes, limittotaluse) VALUES "
           "('A', TRUE, 5, FALSE), ('B', FALSE, 5, FALSE)");
     },
     [](TUpgradeTest& t, TDbConnection& db) {
       EXPECT_FALSE(db.ColumnExists("Kortingsbonnen", "Eenmalig"));
       // The number of uses becomes 1 in both rows, in place of the planted 5, but the limit is
       // switched on only for the voucher that was one-off.
       EXPECT_EQ(t.Rows("SELECT limittotaluse, limittotalusetimes FROM Kortingsbonnen ORDER BY Nummer"),
                 QList<QStringList>({{"True", "1"}, {"False", "1"}}));
     }},
    {"only the first column is tested", "2013.004",
     [](TUpgradeTest& t, TDbConnection&) { t.DropColumn("Artikels", "UpdateZoomImage"); },
     [](TUpgradeTest&, TDbConnection& db) { EXPECT_FALSE(db.ColumnExists("Artikels", "UpdateZoomImage")); }},
    {"option texts: each group guarded by its first column", "2014.006",
     [](TUpgradeTest&, TDbConnection& db) {
       // Only the second column of the group is made shorter. The first keeps its 50, and that is
       // the one the step looks at.
       db.AlterColumn("Artikels", TDbSchema::ParseColumn("Optie2 VARCHAR(30)"));
       db.AlterColumn("Artikeloptieregels1", TDbSchema::ParseColumn("Optie VARCHAR(30)"));
     },
     [](TUpgradeTest&, TDbConnection& db) {
       EXPECT_EQ(db.ReadTable("Artikels")->Column("Optie2")->size, 30) << "Optie1 was 50 already";
       // Here the shortened column is itself the first of its group, so the step does widen it
       // from 30 to 50.
       EXPECT_EQ(db.ReadTable("Artikeloptieregels1")->Column("Optie")->size, 50);
       EXPECT_EQ(db.ReadTable("Artikeloptieregels2")->Column("Optie")->size, 50);
     }},
    {"article types without the best-before column", "2017.039",
     [](TUpgradeTest& t, TDbConnection& db) {
       // All three columns are removed, so the step has to add the whole group and not just the
       // one it tests.
       for (const char* c : {"articletype", "subscriptpayterms", "subscriptpayperiods"})
         t.DropColumn("Artikels", c);
       // Inserted while the columns are missing, so the 0 checked below is what the step gives an
       // article that already existed.
       db.Execute("INSERT INTO Artikels (Omschrijving) VALUES ('a')");
     },
     [](TUpgradeTest& t, TDbConnection& db) {
       EXPECT_TRUE(db.ColumnExists("Artikels", "subscriptpayperiods"));
       EXPECT_EQ(t.Value("SELECT articletype FROM Artikels"), "0");
     }},
    {"retired iDEAL Basic systems go, their parameters stay", "2022.026",
     [](TUpgradeTest&, TDbConnection& db) {
       // Two spellings of the group are retired. The third row has a lower-case name and has to
       // stay, because the match is exact.
       db.Execute(
           "INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (5000, 'I', 'iDEAL Basic ING'), "
           "(5001, 'P', 'iDEAL Basic ING/Postbank'), (5002, 'O', 'ideal basic ing')");
       db.Execute("INSERT INTO Betalingssystemenregels (Nummer, Volgorde) VALUES (5000, 1)");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       EXPECT_EQ(t.Rows("SELECT Nummer FROM Betalingssystemen"), QList<QStringList>({{"5002"}}));
       // The remaining line belongs to system 5000, which is gone. In contrast to the card gate
       // step, this one does not touch the parameters.
       EXPECT_EQ(t.Count("Betalingssystemenregels"), 1);
     }},
    {"a language row that exists is not added twice", "2006.015",
     [](TUpgradeTest&, TDbConnection& db) {
       // 'ES' is there already and selected, so adding it again or resetting its mark would show;
       // 'N' is an old code of one letter.
       db.Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES ('ES', TRUE, FALSE), ('N', TRUE, TRUE)");
       db.Execute("INSERT INTO ArtikelgroepenTalen (Artikelgroepnr, Taalcode) VALUES (1, 'F')");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // IT and HR are new and not selected, ES is still selected, and N has become NL with its
       // mark kept.
       EXPECT_EQ(t.Rows("SELECT Code, Geselecteerd FROM Talen ORDER BY Code"),
                 QList<QStringList>({{"ES", "True"}, {"HR", "False"}, {"IT", "False"}, {"NL", "True"}}));
       EXPECT_EQ(t.Value("SELECT Taalcode FROM ArtikelgroepenTalen"), "FR");
     }},
    {"Rabo parameters: a missing row is passed over", "2018.004",
     [](TUpgradeTest&, TDbConnection& db) {
       db.Execute("INSERT INTO Betalingssystemen (Nummer, Naam, Groep) VALUES (5000, 'R', 'Rabo Omnikassa')");
       db.Execute("INSERT INTO Betalingssystemenregels (Nummer, Volgorde, Var) VALUES (5000, 3, '')");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       EXPECT_EQ(t.Rows("SELECT Volgorde, Var FROM Betalingssystemenregels"), QList<QStringList>({{"3", "3"}}));
     }},
    {"sales and invoice lines take their article's location", "2016.052",
     [](TUpgradeTest& t, TDbConnection& db) {
       for (const char* table : {"Verkoop", "Factuurartikel"}) {
         // The definition is read once, before anything is dropped, so the loop goes over a fixed
         // list while the indexes disappear from the database.
         const auto def = db.ReadTable(table);
         // Indexes that contain the column are dropped first, so that none still uses it when the
         // column itself is removed.
         for (const TDbIndexDef& ix : def->indexes)
           if (ix.ColumnNames().contains("locatie", Qt::CaseInsensitive))
             db.DropIndex(table, ix.name);
         t.DropColumn(table, "locatie");
       }
       db.Execute("INSERT INTO Artikels (Omschrijving, Locatie) VALUES ('a', 'A-12'), ('b', NULL)");
       // The lines are made in the order of the descriptions, so the first belongs to 'a' with a
       // location and the second to 'b' without one.
       db.Execute("INSERT INTO Verkoop (Artikelnr) SELECT Nummer FROM Artikels ORDER BY Omschrijving");
       db.Execute("INSERT INTO Verkoop (Artikelnr) VALUES (-1)");
       db.Execute("INSERT INTO Factuurartikel (Artikelnr) SELECT Nummer FROM Artikels WHERE Omschrijving = 'a'");
     },
     [](TUpgradeTest& t, TDbConnection& db) {
       // NULL has two causes here: the second line's article has no location, and the third line
       // points to article -1, which does not exist.
       EXPECT_EQ(t.Rows("SELECT locatie FROM Verkoop ORDER BY Nummer"),
                 QList<QStringList>({{"A-12"}, {"<null>"}, {"<null>"}}));
       EXPECT_EQ(t.Value("SELECT locatie FROM Factuurartikel"), "A-12");
       // The indexes are checked by name, since the step has to make them again along with the
       // columns.
       EXPECT_TRUE(db.IndexExists("Verkoop", "v2locatie"));
       EXPECT_TRUE(db.IndexExists("Factuurartikel", "f2locatie"));
     }},
    {"invoice lines take the article's texts, a line that does not fit keeps its own", "2004.001",
     [](TUpgradeTest&, TDbConnection& db) {
       db.Execute(
           "INSERT INTO Artikels (Omschrijving, Maat, Artikelcode, Grootboeknummer) VALUES ('Lamp', 'L', 'C1', "
           "'8000')");
       db.Execute("INSERT INTO Factuurartikel (Artikelnr, Omschrijving) SELECT Nummer, 'old' FROM Artikels");
       // No article has number -1, so this line has nothing to take its texts from.
       db.Execute("INSERT INTO Factuurartikel (Artikelnr, Omschrijving) VALUES (-1, 'other')");
     },
     [](TUpgradeTest& t, TDbConnection&) {
       // The planted 'old' is replaced by the article's description, so filled texts are
       // overwritten too. The line without an article keeps 'other' and is not emptied.
       EXPECT_EQ(t.Rows("SELECT Omschrijving, Maat, Artikelcode, Grootboeknummer FROM Factuurartikel ORDER BY Nummer"),
                 QList<QStringList>({{"Lamp", "L", "C1", "8000"}, {"other", "<null>", "<null>", "<null>"}}));
     }},
    {"every new sale gets the next sale code", "2019.023",
     [](TUpgradeTest&, TDbConnection& db) { db.Execute("INSERT INTO Verkoophandelingen (Verkoopcode) VALUES (41)"); },
     [](TUpgradeTest& t, TDbConnection& db) {
       // The insert gives a code of its own, 7, which must not be used.
       db.Execute("INSERT INTO Verkoophandelingen (Verkoopcode) VALUES (7)");
       // Neither the 41 from before the step nor the 7 survives: with two sales the highest code
       // is 2.
       EXPECT_EQ(t.Value("SELECT MAX(Verkoopcode) FROM Verkoophandelingen"), "2");
     }},
};

}  // namespace

TEST_P(Steps, EachStepDoesWhatItSays) {
  for (const rStepCase& c : kCases) {
    // The version is part of the trace because the names alone do not tell which step ran.
    SCOPED_TRACE(std::string(c.version) + ": " + c.name);
    c.prepare(*this, Db());
    // RunStep() comes between the two functions, so each check sees the result of this one step on
    // the prepared data.
    RunStep(QString::fromLatin1(c.version));
    c.check(*this, Db());
    // The next case starts from a clean fixture.
    TearDown();
    // The fixture is rebuilt by hand because all cases run inside one test. The last SetUp() is
    // matched by the TearDown() the test framework calls at the end. Db() is asked for again in
    // each round, so no connection is kept across the rebuild.
    SetUp();
  }
}

TEST_P(Steps, ABaseSchemaDatabaseGoesThroughEveryStepUnchangedWhereThePartsSaySo) {
  // After the whole list the schema still reads as a new administration's,
  // and a second pass over the steps finds nothing left to fail on.
  SetVersion(0);
  // The complete list is used here, in contrast to the single steps above, so steps that build on
  // the result of earlier ones are tested in order.
  Run().Steps = brevanto::UpgradeSteps();
  Run().RunStepsOnly();
  EXPECT_TRUE(Run().stepFailures.isEmpty()) << Run().errors.join('\n').toStdString();
  NewRun();
  // The version goes back to 0 while the schema stays upgraded, so every step runs again on a
  // database that already has its result.
  SetVersion(0);
  Run().Steps = brevanto::UpgradeSteps();
  Run().RunStepsOnly();
  EXPECT_TRUE(Run().stepFailures.isEmpty()) << "a repeated run: " << Run().errors.join('\n').toStdString();
  // The oldest steps report their failures here and not in stepFailures, so both lists must be
  // empty before the pass counts as without errors.
  EXPECT_TRUE(Run().plainErrors.isEmpty()) << Run().plainErrors.join('\n').toStdString();
}

BREVANTO_UPGRADE_ON_BOTH_ENGINES(Steps);
