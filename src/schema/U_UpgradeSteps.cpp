// The numbered upgrade steps, oldest first. Each step runs once: when the
// administration's data version is below its own, inside its own transaction
// and error trap (U_UpgradeRun.cpp). Bodies test the schema only where a
// repeat would fail; the longer walks of the oldest steps and the data
// migrations live in U_UpgradeStepWalks.cpp and U_DataMigrations.cpp.
//
// Statements are written in the SQL that both engines share; the original
// dialect's forms were rewritten to give the same result on both (qualified
// SET targets, MOD, SUBSTRING ... FOR, IF expressions, loose GROUP BY,
// integer casts, and divisions by quantities that may be zero, which are
// left out).
#include "schema/U_DataMigrations.h"
#include "schema/U_PaymentForms.h"
#include "schema/U_UpgradeRun.h"
#include "schema/U_UpgradeSql.h"
#include "schema/U_UpgradeStepWalks.h"

namespace brevanto {
namespace {

using U = TUpgradeRun;

// The steps that set this system's choices pass this one text to SetPaymentParameter, so a change
// of spelling here changes the system they address in all of them at once.
const QString kSisow = QStringLiteral("Sisow [epay/ecare]");

// Joins with a lone carriage return and adds none at the end: "a" and "b" give "a\rb", a single
// entry stays as it is and an empty list gives an empty text. Payment choices and the memo of
// 2006.018 are both built with it, so another separator would change both.
QString Lines(const QStringList& lines) {
  return lines.join(u'\r');
}

// Eleven choices. 2016.021 writes them as they stand, 2017.019 adds one and 2017.021 adds two, so
// an edit here changes what three steps write. The order is kept as the order of the lines in the
// stored text.
const QStringList kSisow2016 = {"ideal", "sofort",     "mistercash", "webshop", "ecare", "paypalec",
                                "visa",  "mastercard", "maestro",    "giropay", "eps"};
// Thirteen choices: the list of 2017.021 with creditcard in the place of visa and mastercard, and
// with afterpay added. 2018.001 writes it as it stands; 2018.016 and 2018.064 append to a copy.
const QStringList kSisow2018 = {"ideal",   "sofort",  "mistercash", "webshop", "ecare",       "paypalec", "creditcard",
                                "maestro", "giropay", "eps",        "focum",   "overboeking", "afterpay"};

// Rows of Talen for these codes, each added when missing, not selected and
// not the base language.
void AddLanguages(U& u, const QStringList& codes) {
  // The test is made for each code just before its insert, so a code that is already there keeps
  // its Geselecteerd and Basis, and a list may overlap with that of an earlier step.
  for (const QString& code : codes)
    if (u.Db().Execute(QStringLiteral("SELECT 1 FROM Talen WHERE Code = ?"), {code}).IsEmpty())
      u.Exec(QStringLiteral("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, FALSE, FALSE)"), {code});
}

// The ten option tables (or their translation tables) by number.
QString OptionTable(int n, bool talen = false) {
  // The number fills the first marker, the suffix or an empty text the second: 3 gives
  // Artikeloptieregels3, and 3 with talen gives Artikeloptieregels3Talen. The number is not
  // checked; callers keep it from 1 to 10.
  return QStringLiteral("Artikeloptieregels%1%2").arg(n).arg(talen ? QStringLiteral("Talen") : QString());
}

// Every sales line (or invoice line) gets the location of its article.
void FillLineLocation(U& u, const QString& table) {
  // One argument fills both markers, because the subselect must name the outer table to tie each
  // line to its own article. There is no condition: each row is written, and a line whose article
  // does not exist gets NULL. The subselect counts on Nummer being unique in Artikels, as a second
  // match would make the statement fail.
  u.Exec(QStringLiteral("UPDATE %1 SET locatie = (SELECT A.Locatie FROM Artikels A WHERE A.Nummer = %1.Artikelnr)")
             .arg(table));
}

}  // namespace

// Each row holds the version text, the body and on some rows one or two flags. The rows stand in
// ascending order of version, and later bodies build on columns and rows of earlier ones, so a new
// step goes at its place in that order. Note that 2006.05 follows 2006.028: right as text or as a
// decimal fraction, but not if the part behind the point were read as a whole number.
const std::vector<rUpgradeStep>& UpgradeSteps() {
  // Built at the first call and kept until the program ends, so callers may hold on to the
  // returned reference. The step bodies capture nothing; whatever they need comes in through the
  // run that is passed to them.
  static const std::vector<rUpgradeStep> steps = {
      // --- the oldest administrations ------------------------------------------
      {"2003.16", [](U& u) { Step2003_16_MemosToRichText(u); }},
      {"2004.001", [](U& u) { Step2004_001_InvoiceLinesFromArticles(u, false); }},
      {"2004.003", [](U& u) { Step2004_003_DeliveryKind(u, false); }},
      {"2004.006",
       [](U& u) {
         // The same two walks as in 2004.001 and 2004.003, now with their flags set: what a line
         // or row already has stays, and just the gaps are filled. An administration older than
         // 2004.001 runs the full walks first and then these.
         Step2004_001_InvoiceLinesFromArticles(u, true);
         Step2004_003_DeliveryKind(u, true);
       }},
      {"2004.019",
       [](U& u) {
         // The column is tested first because the statement would fail in a database without
         // EersteLevering. The condition keeps Verwachteleverdatum as it is where EersteLevering
         // is NULL; otherwise such rows would lose their date.
         if (u.Has("Inkoop", "EersteLevering"))
           u.Exec("UPDATE Inkoop SET Verwachteleverdatum = EersteLevering WHERE EersteLevering IS NOT NULL");
       }},
      {"2004.026", [](U& u) { Step2004_026_MemosToTextFiles(u); }},
      {"2004.039", [](U& u) { Step2004_039_PicturesToFiles(u); }},
      {"2004.044", [](U& u) { Step2004_044_AddressesAndContacts(u); }},
      {"2004.045",
       [](U& u) {
         // One walk for each of the four tables, all within the step's single transaction, so a
         // failure in the last table also undoes the first three.
         for (const char* table : {"Klanten", "Werknemers", "Leveranciers", "Contactpersonen"})
           Step2004_045_UpperCaseKeywords(u, QLatin1String(table));
       }},
      {"2005.013",
       [](U& u) {
         // The reference is a decimal column: compared as an integer (the
         // condition keeps the lines whose reference is one), the invoice's
         // key finds the invoice instead of a walk through every invoice.
         u.Exec(
             "UPDATE Factuurartikel SET "
             "Datum = (SELECT F.Datum FROM Factuur F "
             "WHERE F.Nummer = CAST(Factuurartikel.FactuurReferentieNummer AS BIGINT)), "
             "Tijd = (SELECT F.Tijd FROM Factuur F "
             "WHERE F.Nummer = CAST(Factuurartikel.FactuurReferentieNummer AS BIGINT)) "
             "WHERE FactuurReferentieNummer IN (SELECT Nummer FROM Factuur)");
       }},
      {"2005.014",
       [](U& u) {
         // The unit price cut (not rounded) to four decimals; a line without
         // a quantity keeps its price instead of failing the upgrade.
         u.Exec(
             QStringLiteral("UPDATE Factuurartikel SET Prijs = %1 / 10000.0 WHERE Aantal IS NOT NULL AND Aantal <> 0")
                 .arg(SqlTruncate(u.Db(), QStringLiteral("ROUND(Bedrag * 10000.0 / Aantal, 6)"))));
       }},
      {"2006.008",
       [](U& u) {
         // Gives a first contact to each customer that has a name in Contactpersoon but no contact
         // row of type K. The IS NOT NULL inside the subselect is essential: a single NULL in the
         // list makes NOT IN never true, and nothing would be inserted. The comparison with the
         // empty text also drops customers whose Contactpersoon is NULL. Volgorde 1 is the place
         // where 2007.017 looks for the name.
         u.Exec(
             "INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Achternaam) "
             "SELECT 'K', k.Nummer, 1, k.Contactpersoon FROM Klanten k "
             "WHERE k.Nummer NOT IN (SELECT Relatienummer FROM Contactpersonen WHERE Relatietype = 'K' "
             "AND Relatienummer IS NOT NULL) AND k.Contactpersoon <> ''");
       }},
      {"2006.015", [](U& u) { Step2006_015_TwoLetterLanguageCodes(u); }},
      {"2006.016", [](U& u) { Step2006_016_TextFilesToNewCodes(u); }, true, true},
      {"2006.018",
       [](U& u) {
         // The memo is passed as a parameter, so the quotes in its five lines need no escaping in
         // the SQL. No existing block is looked for; the insert relies on the step running once.
         // 2009.009 later finds the block by the Tag written here.
         u.Exec(
             "INSERT INTO Catalogusblokken (Blokcategorie, Volgorde, Omschrijving, Tag, Formaat3, Memo) "
             "VALUES (4, 5, 'Meta tags', '<BR_META_TAGS/>', 'M', ?)",
             {Lines({"<meta name=\"author\" content=\"<br_options_searchrobot_autor/>\">",
                     "<meta name=\"keywords\" content=\"<br_options_searchrobot_keywords/>\">",
                     "<meta name=\"description\" content=\"<br_options_searchrobot_description/>\">",
                     "<meta name=\"rating\" content=\"general\">",
                     "<meta http_equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"})});
       }},
      {"2006.028", [](U& u) { Step2006_028_ArticleLanguageCodes(u); }},
      {"2006.05", [](U& u) { Step2006_05_ArticleOrder(u); }},
      {"2007.013",
       [](U& u) {
         AddLanguages(u, {"PT", "ET"});
       }},
      {"2007.017",
       [](U& u) {
         // Takes the last name of the contact at place 1 and puts Tussenvoegsel behind it: Berg
         // with "van den" becomes "Berg van den". LIMIT 1 is needed because two contacts may share
         // place 1, and a subselect with two rows fails; the lowest Nummer wins. Without the
         // EXISTS condition, customers that have no such contact would have their present value
         // replaced by NULL.
         u.Exec(
             "UPDATE Klanten SET AchternaamContactpersoon = (SELECT C.Achternaam || CASE WHEN C.Tussenvoegsel <> '' "
             "THEN ' ' || C.Tussenvoegsel ELSE '' END FROM Contactpersonen C WHERE C.Relatietype = 'K' "
             "AND C.Relatienummer = Klanten.Nummer AND C.Volgorde = 1 ORDER BY C.Nummer LIMIT 1) "
             "WHERE EXISTS (SELECT 1 FROM Contactpersonen C WHERE C.Relatietype = 'K' "
             "AND C.Relatienummer = Klanten.Nummer AND C.Volgorde = 1 AND C.Achternaam <> '')");
       }},
      {"2007.018",
       [](U& u) { ReplaceInColumn(u, "Betalingssystemen", "Codeblock", "_frame.html", "_home.html", false); }},
      {"2007.026", [](U& u) { AddLanguages(u, {"PL"}); }},
      {"2007.032", [](U& u) { u.Exec("UPDATE Kortingsbonnen SET Type = 0"); }},
      {"2009.003", [](U& u) { Step2009_003_TextFilesToMediaBlocks(u); }, true},
      {"2009.009",
       [](U& u) {
         // Compared with regard to case and limited to the blocks with this tag, so the same text
         // in another block's memo stays. The tag is replaced by an empty text; the line breaks
         // around it are not part of the search text and remain in the memo.
         ReplaceInColumn(u, "Catalogusblokken", "Memo",
                         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-1\">", "", true,
                         "Tag = '<BR_META_TAGS/>'");
       }},
      {"2009.012", [](U& u) { Step2009_012_MiniPictures(u); }, true},
      {"2009.013",
       [](U& u) {
         // Moves ExtraOmschrijving to the front of Extrainfo: "A" and "B" give "A", two carriage
         // returns, "B", while an empty or NULL Extrainfo gives just "A". SQL computes all
         // assignments from the row as it was, so emptying ExtraOmschrijving in the same statement
         // does not spoil the first one. Moved rows no longer match the condition, so text is
         // never prefixed twice.
         for (const char* table : {"Verkoop", "Factuurartikel"})
           u.Exec(QStringLiteral("UPDATE %1 SET Extrainfo = CASE WHEN Extrainfo IS NULL OR Extrainfo = '' "
                                 "THEN ExtraOmschrijving ELSE ExtraOmschrijving || ? || Extrainfo END, "
                                 "ExtraOmschrijving = '' WHERE ExtraOmschrijving <> ''")
                      .arg(QLatin1String(table)),
                  {QStringLiteral("\r\r")});
       },
       true},
      {"2009.015", [](U& u) { Step2009_015_SelfClosingMetaTags(u); }},
      {"2009.019", [](U& u) { Step2009_019_ShopLoginHashes(u); }, true},
      {"2009.035",
       [](U& u) {
         // A shortcut row gets zero in all four figures, so a sum over Artikels does not count the
         // same goods twice. Rows in which IsSnelkoppeling is NULL do not match the condition and
         // keep their figures.
         u.Exec(
             "UPDATE Artikels SET Voorraad = 0, Comvoorraad = 0, GeplandInkomend = 0, GeplandUitgaand = 0 "
             "WHERE IsSnelkoppeling = TRUE");
       }},
      {"2010.007",
       [](U& u) {
         // The closing brace belongs to the search text: the new text goes on with "_payment"
         // where the old one closes, so it does not contain the old one. A second pass would
         // therefore find nothing to replace. Without the brace each pass would lengthen the name
         // again.
         ReplaceInColumn(u, "Betalingssystemenregels", "Waarde", "{$http_pref}", "{$http_pref_payment}", true);
         // Waarde2 needs a call of its own, since one call handles a single column.
         ReplaceInColumn(u, "Betalingssystemenregels", "Waarde2", "{$http_pref}", "{$http_pref_payment}", true);
       }},
      {"2010.009", [](U& u) { u.Db().Execute("SELECT 1 FROM Kortingsbonnen WHERE 1 = 0"); }},

      // --- 2013 and 2014 ----------------------------------------------------------
      {"2013.002", [](U& u) { u.AddWhenMissing("Cataloguspaginas", "moeder", {"moeder INTEGER"}); }},
      {"2013.003", [](U& u) { u.Exec("UPDATE Cataloguspaginas SET moeder = -1 WHERE moeder < 1 OR moeder IS NULL"); }},
      {"2013.004",
       [](U& u) {
         // The second argument is the one column that is looked for; the list is what is added
         // when it is missing. UpdateZoomImage has no test of its own and comes along with
         // Fotozoom.
         u.AddWhenMissing("Artikels", "fotozoom", {"Fotozoom VARCHAR(50) CI", "UpdateZoomImage CLOB CI"});
       }},
      {"2013.005", [](U& u) { u.AddWhenMissing("Cataloguspaginas", "block", {"block INTEGER"}); }},
      {"2013.006",
       [](U& u) {
         // The column order matters: a search on relation type and number uses the front of the
         // index and then finds the addresses already sorted by Volgorde.
         u.CreateIndex("Adressen", "TypeRelVolg", {"Relatietype", "Relatienummer", "Volgorde"}, true);
       }},
      {"2013.007", [](U& u) { u.AddWhenMissing("Artikellightbox", "nummer2", {"nummer2 INTEGER IDENTITY"}); }},
      {"2013.008",
       [](U& u) {
         // Needs nummer2 from 2013.007. As an identity it gives each row its own value, so rows
         // that share Artikelnr and Nummer can still be told apart by the key.
         u.ReplaceKey("Artikellightbox", {"Artikelnr", "Nummer", "nummer2"});
       }},
      {"2013.009",
       [](U& u) {
         // These six codes are taken out again by 2021.016, so an administration that passes
         // through both steps ends without them.
         AddLanguages(u, {"RU", "F1", "F2", "F3", "F4", "F5"});
       }},
      {"2013.011", [](U& u) { u.AddWhenMissing("Betalingssystemen", "url", {"url VARCHAR(255)"}); }},
      {"2013.013", [](U& u) { u.AddWhenMissing("Bezorgvormen", "label", {"label VARCHAR(255)"}); }},
      {"2013.014",
       [](U& u) {
         // Four columns under one test: where shipsystem exists, the three shipsystemvar columns
         // are taken to exist too.
         u.AddWhenMissing("Bezorgvormen", "shipsystem",
                          {"shipsystem VARCHAR(50)", "shipsystemvar1 VARCHAR(50)", "shipsystemvar2 VARCHAR(50)",
                           "shipsystemvar3 VARCHAR(50)"});
       }},
      {"2013.016",
       [](U& u) {
         // Collects ten columns in five pairs: ordertoesltot1, ordertoesl1, ordertoesltot2 and so
         // on up to 5.
         QStringList columns;
         for (int i = 1; i <= 5; ++i)
           columns << QStringLiteral("ordertoesltot%1 DECIMAL(19,4)").arg(i)
                   << QStringLiteral("ordertoesl%1 DECIMAL(19,4)").arg(i);
         // The name tested here has to be one of those built in the loop. If the two drifted
         // apart, the test would no longer say whether the ten columns are there.
         u.AddWhenMissing("Bezorgvormen", "ordertoesltot1", columns);
       }},
      {"2014.004",
       [](U& u) {
         // Added as a plain timestamp without a default; 2019.004 comes back to this column and
         // changes it.
         u.AddWhenMissing("Artikels", "editedon", {"editedon TIMESTAMP"});
         u.CreateIndex("Artikels", "SnelkopArtikelgroep", {"IsSnelkoppeling", "Artikelgroep"}, true);
         // The fill depends on the result: it runs just when the column was added now. On a column
         // that was already there it would set rows that someone had made inactive back to active.
         if (u.AddWhenMissing("Leveranciers", "active", {"active BOOLEAN"}))
           u.Exec("UPDATE Leveranciers SET active = TRUE");
         u.CreateIndex("Leveranciers", "Nummer", {"Nummer"}, true);
       }},
      {"2014.006",
       [](U& u) {
         // Each group is guarded by its first column only.
         const auto widen = [&u](const QStringList& tables, const QStringList& columns) {
           // The definition is read afresh at each call, so the decision rests on the database as
           // it is and not on what an earlier step is thought to have done.
           const auto def = u.Db().ReadTable(tables[0]);
           const TDbColumnDef* first = def ? def->Column(columns[0]) : nullptr;
           // A missing table or column ends the step with an error that names both. Passing over
           // it would mark the step as done with the columns still short, and going on would read
           // through a null pointer.
           if (!first)
             throw EDatabaseError(dbeNotFound,
                                  QStringLiteral("Column %1 of %2 does not exist").arg(columns[0], tables[0]));
           // A text column of 50 or more is left alone, because setting it to 50 could shorten a
           // wider one. One column decides for the whole group: if the first has 30, all in the
           // group are changed; if it has 50, the others are not looked at.
           if (first->type == ftString && first->size >= 50)
             return;
           // Each column in each table of the group is changed, so five tables with one column
           // make five changes. This needs all tables of a group to have the same columns.
           for (const QString& t : tables)
             for (const QString& c : columns)
               u.AlterColumn(t, c + QStringLiteral(" VARCHAR(50)"));
         };
         // Four separate groups, so each gets its own test: a database where Artikels is already
         // wide enough can still have its translations or option tables widened.
         widen({"Artikels"}, {"Optie1", "Optie2", "Optie3", "Optie4", "Optie5"});
         widen({"Artikelentalen"}, {"Optie1", "Optie2", "Optie3", "Optie4", "Optie5"});
         // Just the option tables 1 to 5 are widened in this step. 2020.032 goes over all ten with
         // the same width.
         widen({OptionTable(1), OptionTable(2), OptionTable(3), OptionTable(4), OptionTable(5)}, {"Optie"});
         widen({OptionTable(1, true), OptionTable(2, true), OptionTable(3, true), OptionTable(4, true),
                OptionTable(5, true)},
               {"Optie"});
       }},
      {"2014.007",
       [](U& u) {
         // A column added without a default is NULL in rows that exist, and a condition such as "=
         // FALSE" does not match NULL. The fill gives these rows a definite value; the default for
         // later rows is set in 2022.027.
         if (u.AddWhenMissing("Artikels", "vargrouporder", {"vargrouporder BOOLEAN", "varquantityzero BOOLEAN"}))
           u.Exec("UPDATE Artikels SET vargrouporder = FALSE, varquantityzero = FALSE");
       }},
      {"2014.008",
       [](U& u) {
         u.AddWhenMissing(
             "Artikels", "calcformvar4",
             {"calcformvar4 VARCHAR(255) CI", "calcformvar5 VARCHAR(255) CI", "calcformvar6 VARCHAR(255) CI"});
       }},
      {"2014.018",
       [](U& u) {
         u.AddWhenMissing("Artikels", "stockreset", {"stockreset TIMESTAMP"});
         // The two single columns around this one stay NULL in existing rows; just this flag gets
         // a value, and again only when it has been added here.
         if (u.AddWhenMissing("Artikels", "calcformdirectsales", {"calcformdirectsales BOOLEAN"}))
           u.Exec("UPDATE Artikels SET calcformdirectsales = FALSE");
         u.AddWhenMissing("Artikels", "UpdateStaffelprijzen", {"UpdateStaffelprijzen CLOB CI"});
         // One test for two columns, and the fill is for the second one: typepakketdienst is
         // looked for, pakketdienstverwerkt is set to FALSE.
         if (u.AddWhenMissing("Verkoophandelingen", "typepakketdienst",
                              {"typepakketdienst VARCHAR(30) CI", "pakketdienstverwerkt BOOLEAN"}))
           u.Exec("UPDATE Verkoophandelingen SET pakketdienstverwerkt = FALSE");
         u.AddWhenMissing("Verkoophandelingen", "leveringsdatum", {"leveringsdatum DATE"});
         // Here the flag starts as TRUE, unlike pakketdienstverwerkt above: sales made before the
         // column existed count as processed, so they are not picked up as open payments.
         if (u.AddWhenMissing("Verkoophandelingen", "paymentstatus",
                              {"paymentstatus VARCHAR(50) CI", "paymentstatusprocessed BOOLEAN",
                               "transactionid VARCHAR(50) CI", "transactioncode VARCHAR(50) CI"}))
           u.Exec("UPDATE Verkoophandelingen SET paymentstatusprocessed = TRUE");
       }},
      {"2014.021",
       [](U& u) {
         u.AddWhenMissing("Klanten", "nieuwsbriefselectie", {"nieuwsbriefselectie BOOLEAN"});
         u.AddWhenMissing("Betalingswijzen", "multishop", {"multishop INTEGER"});
         u.AddWhenMissing("Betalingswijzen", "maxorderbedrag", {"maxorderbedrag DECIMAL(19,4)"});
       }},
      {"2014.023",
       [](U& u) {
         // Each line of the text is one choice. Commas within a line, as in
         // "VISA,MASTERCARD,MAESTRO", do not split it, so these three form a single choice.
         u.SetPaymentParameter("Rabo Omnikassa", 5, "Keuzen",
                               Lines({"IDEAL", "VISA,MASTERCARD,MAESTRO", "VPAY", "BCMC", "MINITIX", "INCASSO",
                                      "ACCEPTGIRO", "REMBOURS"}));
         // The complete list is written each time, and the later steps for the same parameter do
         // likewise. In a run through several of them the last one decides, whatever the earlier
         // ones wrote.
         u.SetPaymentParameter(
             kSisow, 4, "Keuzen",
             Lines({"ideal", "sofort", "mistercash", "webshop", "ecare", "paypalec", "visa", "mastercard", "maestro"}));
       }},
      {"2014.024",
       [](U& u) {
         if (u.AddWhenMissing("Artikels", "nietbestelbaaronline", {"nietbestelbaaronline BOOLEAN"}))
           u.Exec("UPDATE Artikels SET nietbestelbaaronline = FALSE");
         u.AddWhenMissing("Betalingswijzen", "successpage", {"successpage VARCHAR(100)"});
       }},
      {"2014.027",
       [](U& u) {
         // Each definition in the list is tested by itself, so multishop being there does not keep
         // nodeliverydate out. With AddWhenMissing one name would answer for both.
         u.AddEachWhenMissing("Bezorgvormen", {"multishop INTEGER", "nodeliverydate BOOLEAN"});
         u.AddEachWhenMissing("Betalingswijzen", {"nobirthdate BOOLEAN"});
         u.AddEachWhenMissing("Artikels", {"betaalwijzeuitsl BOOLEAN"});
       }},
      {"2014.028",
       [](U& u) {
         // The option tables 6 to 10 are not touched here; the steps from 2015.067 on loop to 10.
         for (int n = 1; n <= 5; ++n)
           u.AddWhenMissing(OptionTable(n), "eenmaligemeerprijs", {"eenmaligemeerprijs DECIMAL(19,4)"});
       }},
      {"2014.031",
       [](U& u) {
         u.AddWhenMissing("Klanten", "extdebiteurnr", {"extdebiteurnr INTEGER"});
         u.AddWhenMissing("Bezorgvormen", "autoshipaddress", {"autoshipaddress BOOLEAN"});
       }},
      {"2014.033",
       [](U& u) {
         // Three sets are gathered for the options 6 to 10: the texts, the flags that make them
         // compulsory, and the update lists. They are kept apart because the translation table
         // takes just the first set.
         QStringList options, required, translated, lists;
         for (int i = 6; i <= 10; ++i) {
           options << QStringLiteral("Optie%1 VARCHAR(50) CI").arg(i);
           required << QStringLiteral("Optie%1verplicht BOOLEAN").arg(i);
           lists << QStringLiteral("UpdateOptionlist%1 CLOB CI").arg(i);
         }
         // A second loop, so that the five UpdateOptionlist columns come together before the five
         // UpdateOptions columns, instead of alternating.
         for (int i = 6; i <= 10; ++i)
           lists << QStringLiteral("UpdateOptions%1 CLOB CI").arg(i);
         translated = options;
         // Artikels gets ten columns, five texts and five flags. Artikelentalen below gets the
         // five texts alone: a text differs by language, whether an option is compulsory does not.
         u.AddWhenMissing("Artikels", "Optie6", options + required);
         u.AddWhenMissing("Artikelentalen", "Optie6", translated);
         // Ten columns under a test of their own, so a database that has Optie6 but not the update
         // lists still receives these.
         u.AddWhenMissing("Artikels", "UpdateOptionlist6", lists);
       }},
      {"2014.035",
       [](U& u) {
         if (u.AddWhenMissing("Artikels", "calcformdirectsalesnebasicprice",
                              {"calcformdirectsalesnebasicprice BOOLEAN"}))
           u.Exec("UPDATE Artikels SET calcformdirectsalesnebasicprice = FALSE");
         if (u.AddWhenMissing("Klanten", "waarschuwingbijverkopen", {"waarschuwingbijverkopen BOOLEAN"}))
           u.Exec("UPDATE Klanten SET waarschuwingbijverkopen = FALSE");
       }},

      // --- 2015 ------------------------------------------------------------------
      {"2015.003",
       [](U& u) {
         // Three levels, each with its translation table, get the same column. Each table is
         // tested separately, so a database in which some of the six have it is completed.
         for (const char* t : {"Artikelgroepen", "ArtikelgroepenTalen", "Categorieen", "CategorieenTalen",
                               "Subcategorieen", "SubcategorieenTalen"})
           u.AddWhenMissing(QLatin1String(t), "google_productcategorie", {"google_productcategorie VARCHAR(255) CI"});
         u.AddWhenMissing("Artikels", "uitsluitenvanfeed", {"uitsluitenvanfeed BOOLEAN"});
       }},
      {"2015.006",
       [](U& u) {
         u.AddWhenMissing("CatalogusPaginas", "afwmailadressen", {"afwmailadressen CLOB CI"});
         u.AddWhenMissing("CatalogusPaginas", "savepostedforms", {"savepostedforms BOOLEAN"});
         u.AddWhenMissing("postedforms", "verwerkt", {"verwerkt BOOLEAN"});
       }},
      {"2015.007",
       [](U& u) {
         // Six columns hang on the test for pdfmailen. To add another one later takes a call of
         // its own: in a database that has pdfmailen, an addition to this list would be skipped.
         u.AddWhenMissing("CatalogusPaginas", "pdfmailen",
                          {"pdfmailen BOOLEAN", "emailveld VARCHAR(60) CI", "titelpdf VARCHAR(60) CI",
                           "inhoudpdf CLOB CI", "inhoudpdfmail CLOB CI", "titelpdfmail VARCHAR(60) CI"});
       }},
      {"2015.008", [](U& u) { u.AddWhenMissing("Artikels", "smengstlddeellevrng", {"smengstlddeellevrng BOOLEAN"}); }},
      {"2015.009",
       [](U& u) {
         // nummer becomes an identity; one that is already keeps its counter.
         const auto def = u.Db().ReadTable("assortimentsuitsluiting");
         // A missing table and a missing column both end as a null pointer here, and the test
         // below looks at that before it reads the identity.
         const TDbColumnDef* nummer = def ? def->Column("nummer") : nullptr;
         // A null pointer also leads to the change and not past it, so an absent table or column
         // is not silently counted as done.
         if (!nummer || nummer->identity == ikNone)
           u.AlterColumn("assortimentsuitsluiting", "nummer INTEGER IDENTITY");
         u.AddWhenMissing("Klanten", "assortimentsuitsluiting", {"assortimentsuitsluiting INTEGER"});
       }},
      {"2015.010", [](U& u) { u.AddWhenMissing("Artikels", "bezorgtermijnnr", {"bezorgtermijnnr INTEGER"}); }},
      {"2015.011", [](U& u) { u.WidenWhenShorter("Klanten", "ShopCode", 150); }},
      {"2015.014",
       [](U& u) {
         // The order of the key columns puts the rows in sequence by volgorde; the number behind
         // it tells rows with the same volgorde apart. The same holds for the second table.
         u.ReplaceKey("kel_gangtypes", {"volgorde", "gangtypenr"});
         u.ReplaceKey("kel_onderdeellabels", {"volgorde", "onderdeellabelnr"});
       }},
      {"2015.015", [](U& u) { u.AddWhenMissing("Artikels", "maximaleafname", {"maximaleafname DECIMAL(19,4)"}); }},
      {"2015.018",
       [](U& u) {
         u.AddWhenMissing("autoactions", "var1", {"var1 VARCHAR(255) CI"});
         u.AddWhenMissing("artikels", "updateextrabarcodes", {"updateextrabarcodes VARCHAR(255) CI"});
         u.AddWhenMissing("artikels", "updateoudinternr", {"updateoudinternr INTEGER"});
       }},
      {"2015.019",
       [](U& u) { u.AddWhenMissing("kel_ingredientenbiebporties", "eenheid", {"eenheid VARCHAR(10) CI"}); }},
      {"2015.021",
       [](U& u) {
         // updateverttaalcode starts with two characters here and is widened to 20 by 2017.022,
         // together with the other language code columns.
         u.AddWhenMissing("Artikels", "updateverttaalcode",
                          {"updateverttaalcode VARCHAR(2) CI", "updatevertomshcrijving VARCHAR(255) CI",
                           "updatevertkorteomschrijving VARCHAR(255) CI", "updatevertprijstekst VARCHAR(255) CI",
                           "updatevertcrossmarketingtext VARCHAR(75) CI", "updatevertsearchtitle VARCHAR(75) CI",
                           "updatevertsearchkeywords VARCHAR(255) CI", "updatevertsearchdescription VARCHAR(255) CI"});
         u.AddWhenMissing("Artikels", "updatebezorgtermijn", {"updatebezorgtermijn VARCHAR(50) CI"});
       }},
      {"2015.022",
       [](U& u) {
         // Twenty-five columns in three runs: ten option lists, ten option sets and five text
         // descriptions. The numbering starts at 1 in each run.
         QStringList columns;
         for (int i = 1; i <= 10; ++i)
           columns << QStringLiteral("updatevertoptionlist%1 CLOB CI").arg(i);
         for (int i = 1; i <= 10; ++i)
           columns << QStringLiteral("updatevertoptions%1 CLOB CI").arg(i);
         for (int i = 1; i <= 5; ++i)
           columns << QStringLiteral("updateverttekst%1omschrijving VARCHAR(50) CI").arg(i);
         // The single test is on the first name of the first run, which therefore has to stay in
         // the list.
         u.AddWhenMissing("Artikels", "updatevertoptionlist1", columns);
       }},
      {"2015.028",
       [](U& u) {
         // Existing vouchers get 0, so a comparison of an order amount with minimumorder gives an
         // answer; with NULL it would be neither true nor false. 2022.038 makes 0 the default.
         if (u.AddWhenMissing("Kortingsbonnen", "minimumorder", {"minimumorder DECIMAL(19,4)"}))
           u.Exec("UPDATE Kortingsbonnen SET minimumorder = 0");
         u.AddWhenMissing("Artikels", "updatemultishopprijzen", {"updatemultishopprijzen CLOB CI"});
       }},
      {"2015.029",
       [](U& u) {
         u.AddWhenMissing("Artikels", "updatevertmemo1", {"updatevertmemo1 CLOB CI", "updatevertmemo2 CLOB CI"});
       }},
      {"2015.031",
       [](U& u) { u.AddWhenMissing("Artikels", "updatevariantinternnr", {"updatevariantinternnr CLOB CI"}); }},
      {"2015.035",
       [](U& u) {
         // Seven columns, afldaguitsluitenma to afldaguitsluitenzo. The first one is the name that
         // is tested below.
         QStringList days;
         for (const char* d : {"ma", "di", "wo", "do", "vr", "za", "zo"})
           days << QStringLiteral("afldaguitsluiten%1 BOOLEAN DEFAULT TRUE").arg(QLatin1String(d));
         // The existing rows are written outright, so their value does not hang on what an engine
         // fills in when a column with a default is added. It happens just once, with the adding;
         // later it would wipe out the days set per customer.
         if (u.AddWhenMissing("Klanten", "afldaguitsluitenma", days))
           u.Exec(
               "UPDATE Klanten SET afldaguitsluitenma = TRUE, afldaguitsluitendi = TRUE, afldaguitsluitenwo = TRUE, "
               "afldaguitsluitendo = TRUE, afldaguitsluitenvr = TRUE, afldaguitsluitenza = TRUE, "
               "afldaguitsluitenzo = TRUE");
         u.AddWhenMissing("Betalingswijzen", "cancelpage", {"cancelpage VARCHAR(100)"});
         // The test for tijdschema stands for ten columns: the switch itself, seven days, a time
         // and the moment of the last action.
         u.AddWhenMissing(
             "autoactions", "tijdschema",
             {"tijdschema BOOLEAN", "maandag BOOLEAN", "dinsdag BOOLEAN", "woensdag BOOLEAN", "donderdag BOOLEAN",
              "vrijdag BOOLEAN", "zaterdag BOOLEAN", "zondag BOOLEAN", "tijd TIME", "laatsteactie TIMESTAMP"});
       }},
      {"2015.036",
       [](U& u) {
         // Changes the column just when it is still a decimal. After the change the type is
         // integer, so a repeat does nothing, and a database that had an integer from the start is
         // left alone.
         if (u.TypeOf("verkoopparcel", "verkoophandelingnr") == ftDecimal)
           u.AlterColumn("verkoopparcel", "verkoophandelingnr INTEGER");
       }},
      {"2015.037", [](U& u) { Step2015_037_SliderPerShop(u); }},
      {"2015.057",
       [](U& u) {
         u.AddWhenMissing("verkoopparcel", "info", {"info CLOB CI"});
         // Text of limited length becomes a CLOB, so that an address of any length fits. A column
         // that is already a CLOB does not match the test.
         if (u.TypeOf("verkoopparcel", "labelurl") == ftString)
           u.AlterColumn("verkoopparcel", "labelurl CLOB CI");
         u.AddWhenMissing("Kortingsbonnen", "multishop", {"multishop INTEGER"});
         u.AddWhenMissing("Cadartgroep", "multishop", {"multishop INTEGER"});
         for (const char* t : {"Artikelgroepen", "Categorieen", "Subcategorieen", "Artikels"})
           u.AddWhenMissing(QLatin1String(t), "recept", {"recept BOOLEAN"});
         u.AddWhenMissing("kel_menuartikellabelingredienten", "alternativelabelnr", {"alternativelabelnr INTEGER"});
         // Two cases are handled in turn: a missing column is added as text, and one that exists
         // as an integer is changed to text. When the first call has just added it, the second
         // test finds a text column and passes.
         u.AddWhenMissing("autoactions", "multishopnr", {"multishopnr VARCHAR(5) CI"});
         if (u.TypeOf("autoactions", "multishopnr") == ftInteger)
           u.AlterColumn("autoactions", "multishopnr VARCHAR(5) CI");
         // The same pair of cases as for multishopnr: added as a date when missing, changed to a
         // date when it exists with a time. The change drops the time of day and leaves the day.
         u.AddWhenMissing("CatalogusPaginas", "date", {"date DATE DEFAULT CURRENT_DATE"});
         if (u.TypeOf("CatalogusPaginas", "date") == ftDateTime)
           u.AlterColumn("CatalogusPaginas", "date DATE DEFAULT CURRENT_DATE");
         u.AddWhenMissing("artikelvarianten", "stdaantal", {"stdaantal DECIMAL(19,4) DEFAULT 1"});
       }},
      {"2015.061",
       [](U& u) {
         u.AddWhenMissing("Betalingswijzen", "nietspeckgroepuitsl",
                          {"nietspeckgroepuitsl BOOLEAN DEFAULT FALSE", "speckgroepuitsl BOOLEAN DEFAULT FALSE"});
         // The status barcode: 2909 followed by the status number on eight
         // digits, twelve digits in all.
         if (u.AddWhenMissing("Status", "barcode", {"barcode VARCHAR(12) CI"}))
           for (const TDbRow& row : u.Db().Execute("SELECT Nummer FROM Status").rows)
             u.Exec("UPDATE Status SET barcode = ? WHERE Nummer = ?",
                    {QString::number(290900000000LL + row[0].ToInt64()), row[0]});
         u.AddWhenMissing("Klanten", "geenautoreview", {"geenautoreview BOOLEAN DEFAULT FALSE"});
       }},
      {"2015.063",
       [](U& u) {
         // Articles that occur as artikel in artikelvarianten are set to 1; the others are left to
         // the default of 0. The fill hangs on the adding, so a value set later is not
         // overwritten.
         if (u.AddWhenMissing("Artikels", "optievariant", {"optievariant INTEGER DEFAULT 0"}))
           u.Exec("UPDATE Artikels SET optievariant = 1 WHERE Nummer IN (SELECT artikel FROM artikelvarianten)");
       }},
      {"2015.067",
       [](U& u) {
         // Runs over the ten main option tables. The translation tables are left out because a
         // weight is the same in each language.
         for (int n = 1; n <= 10; ++n)
           u.AddWhenMissing(OptionTable(n), "gewicht", {"gewicht DECIMAL(19,4)"});
         u.AddWhenMissing("Verkoophandelingen", "dropoff", {"dropoff VARCHAR(50) CI"});
       }},

      // --- 2016 and 2017 ----------------------------------------------------------
      {"2016.001",
       [](U& u) {
         // nummer closes the key, so two reports of the same till, staff number and date remain
         // separate rows as long as their nummer differs.
         u.ReplaceKey("kassadagverslag", {"kassanummer", "personeelnummer", "datum", "nummer"});
         u.ReplaceKey("kassadagverslagregels", {"dagverslagnummer", "coupurenummer", "nummer"});
         // datum is part of the key set two lines up, so this change of type also touches that
         // key.
         u.AlterColumn("kassadagverslag", "datum DATE");
       }},
      {"2016.004",
       [](U& u) {
         u.AddWhenMissing("Artikels", "emailcampagne", {"emailcampagne INTEGER", "emailcampagnedelay INTEGER"});
         u.AddWhenMissing("Klanten", "geenautomailcampagne", {"geenautomailcampagne BOOLEAN DEFAULT FALSE"});
         u.CreateIndex("emailcampagnelist", "AllFields", {"campagne", "artikel", "naam", "email", "delay", "template"},
                       true);
         u.AddWhenMissing("emailcampagne", "onderwerp", {"onderwerp VARCHAR(50) CI"});
       }},
      {"2016.008",
       [](U& u) {
         u.AddWhenMissing("Klanten", "li_mshop", {"li_mshop BOOLEAN"});
         // An integer column no longer matches the test, so the change is made once. It needs the
         // texts in mshop to be numbers, as other text cannot be turned into an integer.
         if (u.TypeOf("klantenlimshop", "mshop") == ftString)
           u.AlterColumn("klantenlimshop", "mshop INTEGER");
       }},
      {"2016.011",
       [](U& u) {
         // login, datetime and mshop alone could repeat when someone logs in twice at the same
         // moment; nummer at the end separates such rows.
         u.ReplaceKey("onlineloginlog", {"login", "datetime", "mshop", "nummer"});
       },
       false, true},
      {"2016.013",
       [](U& u) {
         u.AddWhenMissing("Artikels", "admintype", {"admintype INTEGER"});
         u.AddWhenMissing("Artikels", "nzicode", {"nzicode VARCHAR(50) CI"});
       }},
      {"2016.019",
       [](U& u) {
         u.AddWhenMissing(
             "Klanten", "li_budgetgarantie",
             {"li_budgetgarantie BOOLEAN", "li_budgetperpersoon DECIMAL(19,4)", "li_budgetpersonen INTEGER",
              "li_budgetoverschrijden BOOLEAN", "li_bulkmaaltijdstd VARCHAR(255) CI"});
         u.AddWhenMissing("Verkoophandelingen", "budgetgarantie",
                          {"budgetgarantie BOOLEAN", "budgettoegepast DECIMAL(19,4)"});
         u.AddWhenMissing("Klanten", "artikelgroepuitsluiting", {"artikelgroepuitsluiting INTEGER"});
         u.CreateIndex("prijssoortartgrpuitlsuiten", "omschrijvingindex", {"omschrijving"}, true);
         u.AddWhenMissing("Klanten", "li_budgetdebiteurnr", {"li_budgetdebiteurnr INTEGER"});
       }},
      {"2016.021", [](U& u) { u.SetPaymentParameter(kSisow, 4, "Keuzen", Lines(kSisow2016)); }},
      {"2016.022",
       [](U& u) {
         u.AddWhenMissing("Verkoophandelingen", "gesellandbijonlinebestelling",
                          {"gesellandbijonlinebestelling VARCHAR(50) CI"});
       }},
      {"2016.052",
       [](U& u) {
         // Column, index and fill belong together and happen just once. The fill copies the
         // location that the article has at the time of the upgrade, so running it again later
         // would overwrite the locations stored with the lines since then.
         if (u.AddWhenMissing("Verkoop", "locatie", {"locatie VARCHAR(15) CI"})) {
           u.CreateIndex("Verkoop", "v2locatie", {"Verkoophandelingnr", "locatie"}, false);
           FillLineLocation(u, "Verkoop");
         }
         // The same for the invoice lines, tested apart from the sales lines: if one table already
         // has the column, the other still gets its column and its fill. The index starts with the
         // invoice reference, the counterpart of Verkoophandelingnr.
         if (u.AddWhenMissing("Factuurartikel", "locatie", {"locatie VARCHAR(15) CI"})) {
           u.CreateIndex("Factuurartikel", "f2locatie", {"FactuurReferentieNummer", "locatie"}, false);
           FillLineLocation(u, "Factuurartikel");
         }
         u.AddWhenMissing("Artikels", "feedprijs", {"feedprijs DECIMAL(19,4)"});
         u.AddWhenMissing("autoactions", "herhalingsritmeinminuten", {"herhalingsritmeinminuten INTEGER"});
         u.AddWhenMissing("autoactions", "waitforapplication", {"waitforapplication BOOLEAN"});
       }},
      {"2016.055",
       [](U& u) {
         u.AddEachWhenMissing("Klanten", {"li_bestellingonlinemuteren BOOLEAN"});
         u.AddEachWhenMissing("Verkoophandelingen", {"handelingen CLOB CI"});
         u.AddEachWhenMissing("Verkoop", {"cartkey INTEGER"});
         u.AddEachWhenMissing("Klanten", {"li_onlineorderreferentie BOOLEAN"});
         u.AddEachWhenMissing("Verkoophandelingen", {"referentieklant VARCHAR(50) CI"});
       }},
      {"2017.002",
       [](U& u) {
         u.AddWhenMissing("Klanten", "ordertoeslag",
                          {"ordertoeslag DECIMAL(19,4)", "ordertoeslagprocentueel BOOLEAN DEFAULT FALSE"});
         u.AddWhenMissing("Klanten", "LastEditTimestamp",
                          {"LastEditTimestamp TIMESTAMP", "LastEditBy VARCHAR(255) CI"});
         u.AddWhenMissing("Verkoophandelingen", "verwmodifications", {"verwmodifications CLOB CI"});
       }},
      {"2017.004",
       [](U& u) {
         u.AddWhenMissing("klantcontract", "bedrag", {"bedrag DECIMAL(19,4)", "rekeningnummer VARCHAR(50) CI"});
       }},
      {"2017.007",
       [](U& u) {
         u.AddWhenMissing("CatalogusPaginas", "zijmenuposition",
                          {"zijmenuposition VARCHAR(10) CI", "zijmenuincontent BOOLEAN", "zijmenuinarticle BOOLEAN",
                           "zijmenuinaccount BOOLEAN", "zijmenuinhomepage BOOLEAN", "zijmenuinsearch BOOLEAN"});
         u.AddWhenMissing("Klanten", "li_ociprijzenexbtw", {"li_ociprijzenexbtw BOOLEAN"});
       }},
      {"2017.008", [](U& u) { Step2017_008_OrderDocumentsToFiles(u); }},
      {"2017.009",
       [](U& u) {
         // Twenty indexes in all, two for each number. The one on the translation table ends with
         // Taalcode, since an option has a row for each language under the same article and
         // number.
         for (int n = 1; n <= 10; ++n) {
           u.CreateIndex(OptionTable(n), "artnroptie", {"Artikelnr", "Optie"}, true);
           u.CreateIndex(OptionTable(n, true), "artnrnrtaal", {"Artikelnr", "Nummer", "Taalcode"}, true);
         }
       }},
      {"2017.017",
       [](U& u) {
         u.AddWhenMissing("Bezorgvormen", "verzendtype", {"verzendtype INTEGER DEFAULT 0"});
         u.AddWhenMissing("CatalogusPaginas", "banner", {"banner VARCHAR(50) CI"});
         u.CreateIndex("artikelvoorraad", "artlocatietht", {"artikelnr", "locatie", "tht"}, true);
         // Each article without a stock row gets one that carries its Voorraad: an article with 12
         // and no row gets a row of 12, without a location or date. An article that has rows is
         // left alone, also when their sum differs from Voorraad. The NOT EXISTS makes a repeat
         // add nothing, and unlike NOT IN it is not upset by a NULL in artikelnr.
         u.Exec(
             "INSERT INTO artikelvoorraad (artikelnr, aantal) SELECT A.Nummer, A.Voorraad FROM Artikels A "
             "WHERE NOT EXISTS (SELECT 1 FROM artikelvoorraad V WHERE V.artikelnr = A.Nummer)");
       }},
      {"2017.019",
       [](U& u) {
         // The sum makes a new list of twelve choices; the constant itself does not change, so
         // 2017.021 starts again from the original eleven.
         u.SetPaymentParameter(kSisow, 4, "Keuzen", Lines(kSisow2016 + QStringList{"focum"}));
         u.AddWhenMissing("Verkoop", "hoofdcassierecode", {"hoofdcassierecode VARCHAR(20) CI"});
         u.AddWhenMissing("Factuurartikel", "hoofdcassierecode", {"hoofdcassierecode VARCHAR(20) CI"});
       }},
      {"2017.021",
       [](U& u) {
         // Thirteen choices. focum has to be named again, because this text replaces the one from
         // 2017.019 and does not add to it.
         u.SetPaymentParameter(kSisow, 4, "Keuzen", Lines(kSisow2016 + QStringList{"focum", "overboeking"}));
       }},
      {"2017.022",
       [](U& u) {
         // Table and column go in pairs because the language code has another name in some tables,
         // such as updateverttaalcode in Artikels.
         QList<QPair<QString, QString>> columns = {{"ArtikeldatumtijdTalen", "Taalcode"},
                                                   {"Artikelentalen", "Taalcode"},
                                                   {"ArtikelgroepenTalen", "Taalcode"}};
         // Adds the ten translation tables of the options, which makes thirteen pairs so far; the
         // block below brings the number to twenty-six.
         for (int n = 1; n <= 10; ++n)
           columns.append({OptionTable(n, true), "Taalcode"});
         columns.append({{"Artikels", "updateverttaalcode"},
                         {"attributentalen", "taalcode"},
                         {"attribuutoptiestalen", "taalcode"},
                         {"BeschikbaarheidTalen", "Taalcode"},
                         {"BetalingswijzenTalen", "Taalcode"},
                         {"BezorgvormenTalen", "Taalcode"},
                         {"Catalogusblokkentalen", "Taalcode"},
                         {"CatalogusPaginasTalen", "Taalcode"},
                         {"CatalogusPgnFormTalen", "Taalcode"},
                         {"CategorieenTalen", "Taalcode"},
                         {"Klanten", "Taalcode"},
                         {"Leveranciers", "Taalcode"},
                         {"SubcategorieenTalen", "Taalcode"}});
         // Each column is compared with 20 by itself, so one that is already as wide or wider
         // keeps its size. A table with a language code that is missing from the list would keep
         // its short column and could not hold the longer codes.
         for (const auto& [table, column] : columns)
           u.WidenWhenShorter(table, column, 20);
       }},
      {"2017.025",
       [](U& u) {
         u.AddWhenMissing("Verkoop", "aantalonlinegewijzigd",
                          {"aantalonlinegewijzigd BOOLEAN", "bedragonlinegewijzigd BOOLEAN"});
         u.AddWhenMissing("Artikels", "altzoekwoorden", {"altzoekwoorden CLOB CI"});
         // The width of 100 is raised to 255 by 2022.008.
         u.AddWhenMissing("Klanten", "li_salt", {"li_salt VARCHAR(100) CI"});
       }},
      {"2017.027",
       [](U& u) {
         u.AddWhenMissing("Adressen", "adresaanhef",
                          {"adresaanhef VARCHAR(30) CI", "voornaam VARCHAR(50) CI", "achternaam VARCHAR(60) CI",
                           "email VARCHAR(100) CI"});
       }},
      {"2017.037",
       [](U& u) {
         // GR is the ISO 3166 code for Greece; EL is the prefix that the European Union uses for
         // it in VAT numbers. These columns hold ISO codes, so EL would not match a lookup by ISO
         // code.
         for (const char* t : {"betwijzlandsel", "bezorgvlandsel", "Valuta"})
           u.Exec(QStringLiteral("UPDATE %1 SET ISOLandcode = 'GR' WHERE ISOLandcode = 'EL'").arg(QLatin1String(t)));
         u.AddWhenMissing("Betalingssystemen", "codeblocktvl", {"codeblocktvl CLOB CI"});
         // The existing rows take their own VormID as volgorde, so they begin in the order of
         // their numbers and not all at the same place. A later run leaves an order set by the
         // user alone.
         if (u.AddWhenMissing("Bezorgvormen", "volgorde", {"volgorde INTEGER"}))
           u.Exec("UPDATE Bezorgvormen SET volgorde = VormID");
         // VormID is the second column because volgorde may repeat; rows with an equal volgorde
         // then still have a fixed order.
         u.CreateIndex("Bezorgvormen", "volgordenr", {"volgorde", "VormID"}, true);
         // The same start as for Bezorgvormen, here with Nummer as both the first order and the
         // tie-breaker in the index.
         if (u.AddWhenMissing("Betalingswijzen", "volgorde", {"volgorde INTEGER"}))
           u.Exec("UPDATE Betalingswijzen SET volgorde = Nummer");
         u.CreateIndex("Betalingswijzen", "volgordenr", {"volgorde", "Nummer"}, true);
       }},
      {"2017.039",
       [](U& u) {
         u.AddWhenMissing("Betalingswijzen", "subscription", {"subscription BOOLEAN DEFAULT FALSE"});
         u.AddWhenMissing("Bezorgvormen", "subscription", {"subscription BOOLEAN DEFAULT FALSE"});
         // The order of the two conditions counts: the columns are added first, and thtartikel is
         // looked for just when that happened. In a database without thtartikel the update would
         // fail, so there the articles stay at the default. Where the columns existed already, an
         // articletype chosen since is not overwritten.
         if (u.AddWhenMissing("Artikels", "articletype",
                              {"articletype INTEGER DEFAULT 0", "subscriptpayterms INTEGER DEFAULT 1",
                               "subscriptpayperiods INTEGER DEFAULT 3"}) &&
             u.Has("Artikels", "thtartikel"))
           u.Exec("UPDATE Artikels SET articletype = 1 WHERE thtartikel = TRUE");
       }},
      {"2017.047",
       [](U& u) {
         u.WidenWhenShorter("Klanten", "Bedrijfsnaam", 75);
         u.WidenWhenShorter("Leveranciers", "Bedrijfsnaam", 75);
         // Straat has no test of its own and follows Omschrijving: it is changed just when that
         // column was widened now.
         if (u.WidenWhenShorter("Adressen", "Omschrijving", 75))
           u.AlterColumn("Adressen", "Straat VARCHAR(75)");
         // Changes the log from binary to text. Afterwards the type is no longer ftBlob and the
         // test passes it by.
         if (u.TypeOf("subscription", "log") == ftBlob)
           u.AlterColumn("subscription", "log CLOB CI");
         u.AddWhenMissing("Verkoophandelingen", "hassubscription", {"hassubscription BOOLEAN DEFAULT FALSE"});
       }},

      // --- 2018 and 2019 ----------------------------------------------------------
      {"2018.001",
       [](U& u) {
         // Replaces the choices of 2017.021. visa and mastercard disappear as separate choices,
         // since the stored text is overwritten as a whole.
         u.SetPaymentParameter(kSisow, 4, "Keuzen", Lines(kSisow2018));
         u.AddWhenMissing("Klanten", "li_portionfactor", {"li_portionfactor DECIMAL(19,4)"});
       }},
      {"2018.004",
       [](U& u) {
         u.AddWhenMissing("Artikels", "availablefrom", {"availablefrom TIMESTAMP", "availabletill TIMESTAMP"});
         // The parameter number and the value written are not the same thing: for the first system
         // they happen to agree, while for Rabo Omnikassa the value 4 belongs to parameter 7.
         u.SetPaymentParameter("Worldline/Atos Sips", 3, "Var", "3");
         u.SetPaymentParameter("Worldline/Atos Sips", 4, "Var", "4");
         u.SetPaymentParameter("Rabo Omnikassa", 3, "Var", "3");
         u.SetPaymentParameter("Rabo Omnikassa", 7, "Var", "4");
         u.AddWhenMissing("Kortingsbonnen", "availablefrom", {"availablefrom TIMESTAMP", "availableto TIMESTAMP"});
       }},
      {"2018.009",
       [](U& u) {
         u.AddWhenMissing("Betalingswijzen", "minorderbedrag", {"minorderbedrag DECIMAL(19,4)"});
         for (int n = 1; n <= 10; ++n)
           u.AddWhenMissing(OptionTable(n), "verwerkartikelnr", {"verwerkartikelnr INTEGER"});
         u.AddWhenMissing("Artikels", "optiesalsarikelinverkoop", {"optiesalsarikelinverkoop BOOLEAN"});
         // popupbericht is text and goes into the translation tables as well; verwerkartikelnr
         // above is a number and goes just into the main tables.
         for (int n = 1; n <= 10; ++n) {
           u.AddWhenMissing(OptionTable(n), "popupbericht", {"popupbericht VARCHAR(250) CI"});
           u.AddWhenMissing(OptionTable(n, true), "popupbericht", {"popupbericht VARCHAR(250) CI"});
         }
       }},
      {"2018.012",
       [](U& u) {
         u.AddWhenMissing("Artikels", "orderstep", {"orderstep DECIMAL(19,4) DEFAULT 1"});
         u.AddWhenMissing("Artikels", "externproductinfo",
                          {"externproductinfo CLOB CI", "lastupdateextprodinfo TIMESTAMP"});
       }},
      {"2018.016",
       [](U& u) {
         // Fifteen choices: the thirteen of 2018.001 and two more.
         u.SetPaymentParameter(kSisow, 4, "Keuzen", Lines(kSisow2018 + QStringList{"capayable", "belfius"}));
         u.AddWhenMissing("klantcontract", "opzegginggaatinop", {"opzegginggaatinop TIMESTAMP", "aantekeningen BLOB"});
       }},
      {"2018.019",
       [](U& u) { u.AddWhenMissing("Klanten", "nieuwsbriefafgemeld", {"nieuwsbriefafgemeld BOOLEAN DEFAULT FALSE"}); }},
      {"2018.027",
       [](U& u) {
         u.AddWhenMissing("Betalingssystemen", "psptransaction", {"psptransaction VARCHAR(100)"});
         u.WidenWhenShorter("Betalingssystemenregels", "Waarde", 750);
         u.AddWhenMissing("Verkoophandelingen", "locationid", {"locationid VARCHAR(50) CI"});
         u.AddWhenMissing("Verkoophandelingen", "shipsystem", {"shipsystem VARCHAR(50) CI"});
         u.AddWhenMissing("Verkoophandelingen", "totaalgewicht", {"totaalgewicht DECIMAL(19,4)"});
       }},
      {"2018.029",
       [](U& u) {
         // The call takes table, column, type, size and default. The size is 0 for types without a
         // length, and the default is given as SQL text or as {} for none. Each column is tested
         // by itself, so unlike with a grouped AddWhenMissing, one that is there does not keep its
         // neighbours out.
         u.Schema().AddFieldIfMissing("verkoopparcel", "shipsystem", ftcVarchar, 50, {});
         u.Schema().AddFieldIfMissing("Status", "onlinebijabonnementen", ftcBoolean, 0, "false");
       }},
      {"2018.032",
       [](U& u) {
         u.Schema().AddFieldIfMissing("Verkoop", "bedraghandmatiggewijzigd", ftcBoolean, 0, "false");
         // Uses psptransaction, which comes with 2018.027, so this step cannot be moved before
         // that one.
         u.Schema().SetFieldWhereEquals("Betalingssystemen", "Groep", "Klarna2.4", "psptransaction", "Klarna-5");
       }},
      {"2018.037",
       [](U& u) {
         // The location is widened in the article and in both kinds of line together. The lines
         // take their location from the article, as in 2016.052, so a value of 30 characters that
         // fits the article has to fit the line of 15 as well.
         u.Schema().WidenVarchar("Artikels", "Locatie", 50, false);
         u.Schema().WidenVarchar("Factuurartikel", "locatie", 50, false);
         u.Schema().WidenVarchar("Verkoop", "locatie", 50, false);
         // Inkoop had no such column in these steps until now and gets it at the full width at
         // once.
         u.Schema().AddFieldIfMissing("Inkoop", "locatie", ftcVarchar, 50, {});
         u.Schema().RebuildIndex("Locatie", "Omschrijving", {"Omschrijving"}, true, false);
         for (const char* t : {"Factuurartikel", "Verkoop", "Inkoop"})
           u.Schema().AddFieldIfMissing(QLatin1String(t), "tht", ftcDate, 0, {});
       }},
      {"2018.053",
       [](U& u) {
         TStepSchema& s = u.Schema();
         s.AddFieldIfMissing("Klanten", "li_prijzenexbtw", ftcBoolean, 0, "false");
         s.AddFieldIfMissing("Klanten", "li_backorderifsoldout", ftcBoolean, 0, "false");
         s.DropShortcutTrigger();
         s.AddFieldIfMissing("Artikels", "updatefabrikant", ftcVarchar, 50, {});
         s.AddFieldIfMissing("Artikels", "uploadincart_id", ftcBoolean, 0, "false");
         s.AddFieldIfMissing("Artikels", "uploadincart_license", ftcBoolean, 0, "false");
         s.AddFieldIfMissing("verkoopparcel", "tracktraceurl", ftcVarchar, 250, {});
         s.AddFieldIfMissing("Klanten", "li_mergeorders", ftcBoolean, 0, "false");
         // These are decimals that start at 0 and not switches, though the names read like yes or
         // no.
         for (const char* c : {"myparcel_morning", "myparcel_evening", "myparcel_express", "myparcel_onlyrecipient",
                               "myparcel_signature"})
           s.AddFieldIfMissing("Bezorgvormen", QLatin1String(c), ftcDecimal, 0, "0");
       }},
      {"2018.056",
       [](U& u) {
         TStepSchema& s = u.Schema();
         s.AddFieldIfMissing("Verkoophandelingen", "lever_timeslot_start", ftcTime, 0, {});
         s.AddFieldIfMissing("Verkoophandelingen", "lever_timeslot_end", ftcTime, 0, {});
         s.AddFieldIfMissing("Verkoophandelingen", "lever_timeslot_type", ftcInteger, 0, "2");
         s.AddFieldIfMissing("Verkoophandelingen", "lever_onlyrecipient", ftcBoolean, 0, "false");
         s.AddFieldIfMissing("Verkoophandelingen", "lever_signature", ftcBoolean, 0, "false");
         s.AddFieldIfMissing("Verkoophandelingen", "lever_verzekerdbedrag", ftcDecimal, 0, "0");
         s.AddFieldIfMissing("Verkoophandelingen", "paymentstatuspermanent", ftcBoolean, 0, "false");
       }},
      {"2018.063",
       [](U& u) {
         u.Schema().AddFieldIfMissing("Kortingsvormen", "extendedpricedisplay", ftcBoolean, 0, "false");
         u.Schema().AddFieldIfMissing("Klanten", "li_negdelivdatelastchange", ftcBoolean, 0, "false");
       }},
      {"2018.064",
       [](U& u) {
         // Nineteen choices. capayable and belfius are repeated from 2018.016, because the list
         // starts again from kSisow2018.
         u.SetPaymentParameter(
             kSisow, 4, "Keuzen",
             Lines(kSisow2018 + QStringList{"capayable", "belfius", "kbc", "cbc", "billink", "klarna"}));
       }},
      {"2018.071",
       [](U& u) {
         TStepSchema& s = u.Schema();
         s.AddFieldIfMissing("Artikels", "lastextprodinfocheck", ftcTimestamp, 0, {});
         s.AddFieldIfMissing("Verkoop", "reedsgeexporteerd", ftcBoolean, 0, "false");
         s.AddFieldIfMissing("Klanten", "emailvoorfactuur", ftcVarchar, 100, {});
         s.AddFieldIfMissing("Contactpersonen", "gender", ftcInteger, 0, "2");
         s.AddFieldIfMissing("Adressen", "gender", ftcInteger, 0, "2");
       }},
      {"2019.002",
       [](U& u) {
         TStepSchema& s = u.Schema();
         s.AddFieldIfMissing("Artikels", "hscode", ftcVarchar, 10, {});
         s.AddFieldIfMissing("Artikels", "isiccode", ftcVarchar, 10, {});
         s.AddFieldIfMissing("Artikels", "isolandherkomst", ftcVarchar, 2, {});
         // Whole numbers that start at 0: a weight or size with a fraction cannot be stored, so a
         // value has to be given in a unit small enough to need none.
         for (const char* c : {"parcel_weight", "parcel_width", "parcel_height", "parcel_length", "parcel_volume"})
           s.AddFieldIfMissing("Verkoophandelingen", QLatin1String(c), ftcInteger, 0, "0");
         s.AddFieldIfMissing("Verkoophandelingen", "parcel_contents", ftcVarchar, 250, {});
         s.AddFieldIfMissing("Verkoophandelingen", "parcel_remarks", ftcVarchar, 250, {});
         s.AddFieldIfMissing("Verkoophandelingen", "lever_agecheck", ftcBoolean, 0, "false");
       }},
      {"2019.004",
       [](U& u) {
         // Artikels has editedon since 2014.004, so that column is converted, while the four
         // tables below get a new one.
         u.Schema().ColumnToTimestampNow("Artikels", "editedon");
         for (const char* t : {"Artikelgroepen", "Categorieen", "Subcategorieen", "CatalogusPaginas"})
           u.Schema().AddFieldIfMissing(QLatin1String(t), "editedon", ftcTimestamp, 0, "CURRENT_TIMESTAMP");
       }},
      {"2019.007",
       [](U& u) {
         u.Schema().RebuildIndex("CatalogusPaginas", "moeder", {"moeder"}, true, false);
         // An identity counter does not follow rows that were inserted with their number given,
         // and would then hand out a number already in use. The column name differs per table, so
         // each call names its own.
         u.Schema().RestartIdentity("CatalogusPaginas", "Nummer");
         u.Schema().RestartIdentity("CatalogusPgnForm", "Nummer");
         u.Schema().RestartIdentity("slider", "id");
         u.Schema().RestartIdentity("vrijemenus", "nummer");
         u.Schema().RestartIdentity("highlightblocks", "nummer");
       }},
      {"2019.014",
       [](U& u) {
         u.Schema().AddFieldIfMissing("Bezorgvormen", "parcel", ftcBoolean, 0, "false");
         u.Schema().AddFieldIfMissing("Artikels", "hibc", ftcVarchar, 30, {});
         u.Schema().AddFieldIfMissing("Artikels", "importfeedtype", ftcInteger, 0, "0");
         // Called here and again in 2019.015. An administration older than both runs it twice in a
         // row, so it has to cope with settings that have been moved already.
         MoveSettingsToDatabase(u);
       }},
      {"2019.015", [](U& u) { MoveSettingsToDatabase(u); }},
      {"2019.023",
       [](U& u) {
         // Written out in full and in alphabetical order instead of being built on kSisow2018. It
         // holds the nineteen choices of 2018.064 and spraypay, twenty in all.
         u.SetPaymentParameter(
             kSisow, 4, "Keuzen",
             Lines({"afterpay",   "belfius",     "billink",  "capayable", "cbc",      "creditcard", "ecare",
                    "eps",        "focum",       "giropay",  "ideal",     "kbc",      "klarna",     "maestro",
                    "mistercash", "overboeking", "paypalec", "sofort",    "spraypay", "webshop"}));
         u.Schema().AddFieldIfMissing("Verkoophandelingen", "taaliso", ftcVarchar, 2, {});
         u.Schema().RecreateSaleCodeTrigger();
         u.Schema().RebuildIndex("Verkoophandelingen", "Referentienummer", {"Referentienummer"}, true, false);
         // The table and its number column are used three times below: for adding the column, for
         // the fill and for the trigger. Number 127 gives colour 7 and number 40 gives 0. In the
         // statement of the fill, the space in "% 10" is needed: without it arg would take it for
         // a place marker.
         const QList<QPair<QString, QString>> colours = {{"Artikels", "Nummer"},
                                                         {"Artikelgroepen", "Artikelgroepnr"},
                                                         {"Categorieen", "Categorienr"},
                                                         {"Subcategorieen", "Subcategorienr"}};
         for (const auto& [table, key] : colours)
           u.Schema().AddFieldIfMissing(table, "poscolor", ftcSmallint, 0, {});
         // A colour from the number: the remainder after division by ten.
         for (const auto& [table, key] : colours)
           u.Schema().RunSql(
               QStringLiteral("UPDATE %1 SET poscolor = (%2 % 10) WHERE poscolor IS NULL").arg(table, key));
         // The triggers come last, when the column exists and the existing rows have their colour.
         // The fill before it takes just rows without a colour, so one that is set already stays.
         for (const auto& [table, key] : colours)
           u.Schema().RecreatePosColorTrigger(table);
       }},

      // --- 2020 to 2023 ------------------------------------------------------------
      {"2020.004",
       [](U& u) {
         u.Schema().RebuildIndex("Verkoop", "Artikelnr", {"Artikelnr"}, true, false);
         u.Schema().RebuildIndex("Factuurartikel", "Artikelnr", {"Artikelnr"}, true, false);
         u.Schema().RebuildIndex("Factuur", "Kassanummer", {"Kassanummer"}, true, false);
         u.Schema().AddFieldIfMissing("Artikels", "optiesalsarikelinverbasisniet", ftcBoolean, 0, "true");
         u.Schema().AddFieldIfMissing("Artikels", "optiesalsarikelinverprijsv", ftcBoolean, 0, "false");
         u.Schema().AddFieldIfMissing("Verkoophandelingen", "paymentstatuscode", ftcInteger, 0, "-1");
       }},
      {"2020.006", [](U& u) { MakeStoredPathsAdminRelative(u); }},
      {"2020.021",
       [](U& u) {
         TStepSchema& s = u.Schema();
         ShowMenuPagesOnce(u);
         s.RebuildIndex("ftpprofielen", "omschrijvingindex", {"omschrijving"}, true, false);
         // The index above is on the same table, so ftpprofielen must exist before this call. The
         // profiles made here do not have the authentication column yet; it is added next and then
         // filled for them too.
         CreateFtpProfiles(u);
         // Added without a default on purpose of the next statement: rows from before hold NULL,
         // and that is how the update finds them. A default would hide which rows were never given
         // a value.
         s.AddFieldIfMissing("ftpprofielen", "authentication", ftcInteger, 0, {});
         // Profiles made before the column came log in with a password.
         u.Exec(QStringLiteral("UPDATE ftpprofielen SET authentication = 0 WHERE authentication IS NULL"));
         s.AddFieldIfMissing("ftpprofielen", "publickey", ftcClob, 0, {});
         s.AddFieldIfMissing("ftpprofielen", "keys", ftcClob, 0, {});
         s.WidenVarchar("Artikels", "SearchTitle", 70, false);
         s.WidenVarchar("Artikelentalen", "SearchTitle", 70, false);
         for (const char* t : {"Artikelgroepen", "ArtikelgroepenTalen", "Categorieen", "CategorieenTalen",
                               "Subcategorieen", "SubcategorieenTalen", "CatalogusPaginas", "CatalogusPaginasTalen"})
           s.WidenVarchar(QLatin1String(t), "searchtitle", 70, false);
         s.AddFieldIfMissing("Werknemers", "inlogscanapp", ftcBoolean, 0, "FALSE");
         // Wide enough for the password's protected form, as in a new database.
         s.AddFieldIfMissing("Werknemers", "scanappwachtwoord", ftcVarchar, 256, {});
         MigrateNewsletterModuleSetting(u);
       }},
      {"2020.028",
       [](U& u) {
         // The addresses are built with the path "/form"; 2022.002 writes the same parameter with
         // "/v2/form". An administration that runs both ends with the second.
         u.SetPaymentParameter("WebPay", 3, "Keuzen", WebPayFormAddresses(QStringLiteral("/form")));
         TStepSchema& s = u.Schema();
         s.RebuildIndex("Factuurartikel", "FReferentieArtikelindex", {"FactuurReferentieNummer", "Omschrijving"}, true,
                        false);
         s.AddFieldIfMissing("Artikels", "geenprockortingsbon", ftcBoolean, 0, "FALSE");
         s.AddFieldIfMissing("Verkoophandelingen", "bedragexgeenprockbart", ftcDecimal, 0, "0");
         s.AddFieldIfMissing("Kassas", "pin_login", ftcVarchar, 50, {});
         s.AddFieldIfMissing("Kassas", "pin_sid", ftcVarchar, 20, {});
         s.AddFieldIfMissing("kassabetalingen", "pin", ftcBoolean, 0, "FALSE");
       }},
      {"2020.032",
       [](U& u) {
         TStepSchema& s = u.Schema();
         // This is another table than artikeloptievarianten2, which 2022.026 goes on using.
         s.DropTable("artikeloptievarianten");
         s.AddFieldIfMissing("artsmengstlddeellevrng", "aantal", ftcDecimal, 0, "1");
         // For each number the column is widened first and the key made after it, as Optie is part
         // of the key and is then indexed at its final width. Forty changes are made in the one
         // step.
         for (int n = 1; n <= 10; ++n) {
           s.WidenVarchar(OptionTable(n), "Optie", 50, true);
           // The key begins with article and Volgorde, so the options of an article can be read in
           // their sequence. Optie and Nummer behind it separate options that share a place.
           u.ReplaceKey(OptionTable(n), {"Artikelnr", "Volgorde", "Optie", "Nummer"});
           s.WidenVarchar(OptionTable(n, true), "Optie", 50, true);
           // The language closes the key of the translations, because the same option occurs once
           // for each language with otherwise equal values.
           u.ReplaceKey(OptionTable(n, true), {"Artikelnr", "Volgorde", "Optie", "Nummer", "Taalcode"});
         }
       }},
      {"2021.007",
       [](U& u) {
         TStepSchema& s = u.Schema();
         for (int n = 1; n <= 10; ++n)
           s.AddFieldIfMissing(OptionTable(n), "externalid", ftcVarchar, 25, {});
         s.AddFieldIfMissing("verkoopopties", "optieregels", ftcInteger, 0, {});
         s.AddFieldIfMissing("verkoopopties", "optieregelnr", ftcInteger, 0, {});
         s.AddFieldIfMissing("verkoopopties", "externalid", ftcVarchar, 25, {});
         s.AddFieldIfMissing("Kortingsbonnen", "externalid", ftcVarchar, 25, {});
         s.RebuildIndex("Artikels", "ArtgrpCatSubcatOms",
                        {"Artikelgroep", "Categorie", "Subcategorie", "Omschrijving", "Maat"}, true, false);
         // Holds the article a row belongs to: the target for a shortcut, its own number
         // otherwise. Article 50 with Snelkoppeling 12 gets 12, and article 12 with Snelkoppeling
         // 0 or NULL gets 12 too, so one comparison finds an article with all its shortcuts. IS
         // DISTINCT FROM counts NULL as a difference, so new columns are filled while rows that
         // are right already are not written; a plain <> would skip the NULLs.
         s.AddFieldIfMissing("Artikels", "snelkopmoeder", ftcInteger, 0, {});
         s.RunSql(
             "UPDATE Artikels SET snelkopmoeder = CASE WHEN (Snelkoppeling > 0) THEN Snelkoppeling ELSE Nummer END "
             "WHERE snelkopmoeder IS DISTINCT FROM (CASE WHEN (Snelkoppeling > 0) THEN Snelkoppeling ELSE Nummer END)");
         s.AddFieldIfMissing("voorraadinvent", "bostock", ftcDecimal, 0, "0");
       }},
      {"2021.016",
       [](U& u) {
         // Removes the codes that 2013.009 added. The condition looks just at Code, so it makes no
         // difference whether a language is selected.
         u.Exec("DELETE FROM Talen WHERE Code IN ('RU', 'F1', 'F2', 'F3', 'F4', 'F5')");
         // Van becomes a decimal in both rule tables, so that a lower bound can have a fraction.
         u.Schema().ColumnToDecimal("Bezorgvormenregels", "Van");
         u.Schema().ColumnToDecimal("Bezorgvormenregels2", "Van");
         u.Schema().AddFieldIfMissing("Verkoophandelingen", "retailnetworkid", ftcVarchar, 50, {});
         u.Schema().AddFieldIfMissing("Locatie", "onbepaaldelocatie", ftcBoolean, 0, "FALSE");
         // 2018.071 gives this default only when it adds the column. Setting it here also covers a
         // database in which gender existed already and was passed over. The stored values do not
         // change, as a default works just for rows that are inserted without a value.
         u.Schema().SetIntegerDefault("Contactpersonen", "gender", "2");
         u.Schema().SetIntegerDefault("Adressen", "gender", "2");
         u.Schema().AddFieldIfMissing("Locatie", "barcode", ftcVarchar, 40, {});
       }},
      {"2021.026",
       [](U& u) {
         TStepSchema& s = u.Schema();
         s.AddFieldIfMissing("Artikels", "uploadincart_id_required", ftcBoolean, 0, "true");
         s.AddFieldIfMissing("Artikels", "uploadincart_license_required", ftcBoolean, 0, "true");
         s.AddFieldIfMissing("Leveranciers", "veld1", ftcVarchar, 100, {});
         s.AddFieldIfMissing("Leveranciers", "veld2", ftcVarchar, 100, {});
         s.RebuildIndex("Adressen", "Nummer", {"Nummer"}, true, false);
         s.RebuildIndex("Inkoop", "Partijcode", {"Partijcode"}, true, false);
         s.RebuildIndex("Werknemers", "Nummer", {"Nummer"}, true, false);
         s.RebuildIndex("Catalogusblokken", "TagCatduplicate", {"Tag", "Catduplicate"}, true, false);
         s.RebuildIndex("CatalogusPgnFormTalen", "PgnNrTaalcode", {"Cataloguspagina", "Nummer", "Taalcode"}, true,
                        false);
         s.RebuildIndex("CatalogusPaginas", "Nummer", {"Nummer"}, true, false);
         s.RebuildIndex("Bezorgvormen", "VormID", {"VormID"}, true, false);
         s.RebuildIndex("bezorgtermijnen", "Nummer", {"nummer"}, true, false);
         s.RebuildIndex("artikelvarianten", "Variant", {"Variant"}, true, false);
       }},
      {"2021.037",
       [](U& u) {
         TStepSchema& s = u.Schema();
         s.DropTable("Artikellabels");
         s.DropTable("A0");
         s.AddFieldIfMissing("Factuurartikel", "btwiso", ftcVarchar, 2, {});
         // Deliberately without a default: the update below takes the lines in which btwnaam is
         // NULL. With a default it would find none, and a repeat would no longer leave lines alone
         // that have a name.
         s.AddFieldIfMissing("Verkoop", "btwnaam", ftcVarchar, 10, {});
         s.AddFieldIfMissing("Verkoop", "btwiso", ftcVarchar, 2, {});
         // Has to exist before the update below, which fills name and rate together. MAX keeps the
         // subselect to one row; for a line without a matching VAT row it gives NULL, which then
         // replaces the 0.
         s.AddFieldIfMissing("Verkoop", "btwhoogte", ftcDecimal, 0, "0");
         // The VAT name and rate of each line without a name, from its
         // article; a name that several VAT rows share takes the highest rate.
         s.RunSql(
             "UPDATE Verkoop SET "
             "btwnaam = (SELECT A.BTWTarief FROM Artikels A WHERE A.Nummer = Verkoop.Artikelnr), "
             "btwhoogte = (SELECT MAX(B.Hoogte) FROM Artikels A INNER JOIN BTW B ON A.BTWTarief = B.Naam "
             "WHERE A.Nummer = Verkoop.Artikelnr) "
             "WHERE btwnaam IS NULL");
         s.AddFieldIfMissing("Artikels", "verbergaantalveld", ftcBoolean, 0, "false");
         // Widened to 150 here and to 255 in 2022.008; both leave the stored values as they are.
         s.WidenVarchar("Klanten", "li_encpassword", 150, false);
         s.RebuildIndex("artikelvoorraad", "artlocatieaantal", {"artikelnr", "locatie", "aantal"}, true, false);
       }},
      {"2021.047",
       [](U& u) {
         TStepSchema& s = u.Schema();
         MigrateKiyohSettings(u);
         s.AddFieldIfMissing("Werknemers", "dashboard", ftcClob, 0, {});
         s.AddFieldIfMissing("Artikels", "badge", ftcVarchar, 50, {});
         s.AddFieldIfMissing("Artikelentalen", "badge", ftcVarchar, 50, {});
         s.AddFieldIfMissing("Artikels", "updateattributes", ftcClob, 0, {});
         s.RebuildIndex("attributen", "omschrijving", {"omschrijving"}, true, false);
         s.RebuildIndex("attribuutopties", "attrnrnummer", {"attribuutnr", "nummer"}, true, false);
         s.RebuildIndex("attribuutopties", "attrnromschrijving", {"attribuutnr", "omschrijving"}, true, false);
         // Stands at the end of the step and is handed the changes gathered by the same schema
         // object that the calls above worked through.
         CheckBasicsForLogin(s.Changes());
       }},
      {"2022.002",
       [](U& u) {
         // Overwrites the addresses written by 2020.028; nothing of the earlier list is kept.
         u.SetPaymentParameter("WebPay", 3, "Keuzen", WebPayFormAddresses(QStringLiteral("/v2/form")));
         TStepSchema& s = u.Schema();
         s.AddFieldIfMissing("Werknemers", "ur_pubframeworkt", ftcBoolean, 0, "true");
         s.AddFieldIfMissing("Werknemers", "ur_pubcalcforms", ftcBoolean, 0, "true");
         // A default applies to rows inserted later without a value. The rights of existing staff
         // stay as they are stored, here and in the three lines below.
         s.SetBooleanDefault("Werknemers", "Inloggen", "FALSE");
         s.SetBooleanDefault("Werknemers", "InkoopPrijsBekijken", "TRUE");
         s.SetBooleanDefault("Werknemers", "RechtenWijzigen", "false");
         s.SetBooleanDefault("Werknemers", "AlleenKassaBijStart", "FALSE");
         s.DropColumn("Artikels", "Zoekindex", false);
       }},
      {"2022.008",
       [](U& u) {
         TStepSchema& s = u.Schema();
         // The second widening, after 150 in 2021.037. The salt goes along from the 100 of
         // 2017.025.
         s.WidenVarchar("Klanten", "li_encpassword", 255, false);
         s.WidenVarchar("Klanten", "li_salt", 255, false);
         // Both columns are filled only when they come, so they are noted
         // whether the step adds them or not.
         s.NoteAddable("Werknemers", "ur_financereports");
         s.NoteAddable("Verkoophandelingen", "saleschannel");
         // Asked before the column is added, since afterwards the answer would be yes in both
         // cases and the fill could not be limited to the first time.
         if (!s.FieldExists("Werknemers", "ur_financereports")) {
           s.AddFieldIfMissing("Werknemers", "ur_financereports", ftcBoolean, 0, "true");
           // The column starts as true for everybody; staff who see just the till at the start
           // lose the right again. On a repeat this would take it from people who were given it by
           // hand, which is why it stands inside the test.
           s.RunSql("UPDATE Werknemers SET ur_financereports = FALSE WHERE AlleenKassaBijStart = TRUE");
         }
         if (!s.FieldExists("Verkoophandelingen", "saleschannel")) {
           // 0 stays as the value for each sale that neither of the two updates below picks. With
           // the first one, a reference of 15 characters that begins with 1 gives channel 3, while
           // one of exactly 14 stays at 0.
           s.AddFieldIfMissing("Verkoophandelingen", "saleschannel", ftcInteger, 0, "0");
           // Web-shop orders: references of more than 14 characters that
           // begin with 1; then the sales of the till's standard customer.
           s.RunSql(
               "UPDATE Verkoophandelingen SET saleschannel = 3 "
               "WHERE LENGTH(Referentienummer) > 14 AND SUBSTR(Referentienummer, 1, 1) = '1'");
           // Runs second and therefore wins: a sale of the till's standard customer ends at 2,
           // even if its reference has just given it 3. Swapping the two statements would change
           // the result for such sales.
           u.Exec("UPDATE Verkoophandelingen SET saleschannel = 2 WHERE Klantnr = ?", {PosStandardCustomer(u)});
         }
         s.WidenVarchar("verkoopopties", "label", 100, false);
         s.WidenVarchar("verkoopopties", "value", 100, false);
         for (const char* c : {"integrator_name", "integrator_id", "integrator_channel_name", "integrator_channel_id"})
           s.AddFieldIfMissing("Verkoophandelingen", QLatin1String(c), ftcVarchar, 30, {});
       }},
      {"2022.016",
       [](U& u) {
         TStepSchema& s = u.Schema();
         s.DropColumn("verkoopretouren", "channable_item_id", false);
         s.AddFieldIfMissing("verkoopretouren", "channable_id", ftcVarchar, 50, {});
         // Comes after the new column is added, because the index names it.
         // channable_item_order_id has to be in the table already.
         s.RebuildIndex("verkoopretouren", "channableid", {"channable_id", "channable_item_order_id"}, true, false);
         s.AddFieldIfMissing("Artikels", "updatespecialprices", ftcClob, 0, {});
         s.AddFieldIfMissing("Artikels", "marge", ftcDecimal, 0, {});
         // Nine columns go, three in each of three tables. They are dropped before the two new
         // ones are added, and nothing is carried over from the old to the new.
         for (const char* t : {"Factuurartikel", "Inkoop", "Verkoop"})
           for (const char* c : {"OnderdeelKoppeling", "Gekoppeld", "GekoppeldAan"})
             s.DropColumn(QLatin1String(t), QLatin1String(c), false);
         for (const char* t : {"Factuurartikel", "Inkoop", "Verkoop"}) {
           // Both columns have no default, so a line that is not part of a composition can be
           // recognised by NULL.
           s.AddFieldIfMissing(QLatin1String(t), "compositiontype", ftcSmallint, 0, {});
           s.AddFieldIfMissing(QLatin1String(t), "compositionmother", ftcInteger, 0, {});
         }
         s.AddFieldIfMissing("btwperland", "grootboeknummer", ftcVarchar, 10, {});
         s.AddFieldIfMissing("btwperland", "boekhoudcodeverkoop", ftcVarchar, 20, {});
       }},
      {"2022.021", [](U& u) { u.Schema().AddFieldIfMissing("Klanten", "li_uuid", ftcVarchar, 50, {}); }},
      {"2022.026",
       [](U& u) {
         TStepSchema& s = u.Schema();
         // The key is rebuilt on optie1 to optie4 before the higher options are dropped, so that
         // it does not depend on a column that is about to go.
         s.RebuildIndex("artikeloptievarianten2", "PK", {"artikelnr", "optie1", "optie2", "optie3", "optie4"}, true,
                        true);
         // Six columns, optie5 to optie10; the four that remain are the ones in the key.
         for (int n = 5; n <= 10; ++n)
           s.DropColumn("artikeloptievarianten2", QStringLiteral("optie%1").arg(n), false);
         // The retired iDEAL Basic systems go; their parameter rows stay.
         for (const char* group : {"iDEAL Basic ING", "iDEAL Basic ING/Postbank"})
           for (const TDbRow& row : u.Db()
                                        .Execute("SELECT Nummer, Groep FROM Betalingssystemen WHERE Groep = ?",
                                                 {QString::fromLatin1(group)})
                                        .rows)
             if (row[1].ToText() == QLatin1String(group))
               u.Exec("DELETE FROM Betalingssystemen WHERE Nummer = ?", {row[0]});
         // Two pairs: a switch that says whether the limit counts and a number that says how
         // often. The switches start as false, so the number 1 has no effect until a limit is
         // turned on. 2022.038 converts the one-time vouchers into this form.
         s.AddFieldIfMissing("Kortingsbonnen", "limittotaluse", ftcBoolean, 0, "false");
         s.AddFieldIfMissing("Kortingsbonnen", "limituseaccount", ftcBoolean, 0, "false");
         s.AddFieldIfMissing("Kortingsbonnen", "limittotalusetimes", ftcInteger, 0, "1");
         s.AddFieldIfMissing("Kortingsbonnen", "limituseaccounttimes", ftcInteger, 0, "1");
       }},
      {"2022.027",
       [](U& u) {
         TStepSchema& s = u.Schema();
         // This step changes defaults and no stored values: existing articles keep what they have,
         // and just articles inserted without these fields are affected.
         s.SetBooleanDefault("Artikels", "OpnemenInWebShop", "TRUE");
         // Twenty names are gathered: two here, ten option flags, five text flags and three more
         // at the end.
         QStringList falses{"AanbiedingInWebShop", "AttentieInWebShop"};
         for (int i = 1; i <= 10; ++i)
           falses << QStringLiteral("Optie%1verplicht").arg(i);
         for (int i = 1; i <= 5; ++i)
           falses << QStringLiteral("Tekst%1omsverplicht").arg(i);
         falses << "Datumtijdverplicht"
                << "Bezorgvormuitsl"
                << "Bestelnegvoorraad";
         for (const QString& c : falses)
           s.SetBooleanDefault("Artikels", c, "FALSE");
         s.SetIntegerDefault("Artikels", "Publicatiestatus", "1");
         s.SetIntegerDefault("Artikels", "Volgorde", "Nummer");
         s.SetIntegerDefault("Artikels", "Calcform", "0");
         for (const char* c : {"Calcformvar1", "Calcformvar2", "Calcformvar3"})
           s.SetDecimalDefault("Artikels", QLatin1String(c), "0");
         // These four were added without a default in 2014.007, 2014.018 and 2014.024 and filled
         // with FALSE once. From here on a new article gets the same value without help and not
         // NULL.
         for (const char* c : {"vargrouporder", "varquantityzero", "calcformdirectsales", "nietbestelbaaronline"})
           s.SetBooleanDefault("Artikels", QLatin1String(c), "FALSE");
       }},
      {"2022.035",
       [](U& u) {
         TStepSchema& s = u.Schema();
         SetMultiSafepayGateways(u);
         s.AddFieldIfMissing("Artikels", "labelssorting", ftcInteger, 0, "0");
         for (const char* t : {"Artikelgroepen", "Categorieen", "Subcategorieen", "ArtikelgroepenTalen",
                               "CategorieenTalen", "SubcategorieenTalen"})
           s.AddFieldIfMissing(QLatin1String(t), "navname", ftcVarchar, 50, {});
         // Pages get 250 characters where the groups above get 50, in both the main table and its
         // translations.
         s.AddFieldIfMissing("CatalogusPaginas", "navname", ftcVarchar, 250, {});
         s.AddFieldIfMissing("CatalogusPaginasTalen", "navname", ftcVarchar, 250, {});
         s.WidenVarchar("Inkoophandelingen", "Factuurnummer", 50, false);
         for (int i = 1; i <= 10; ++i)
           s.AddFieldIfMissing("Artikels", QStringLiteral("optie%1type").arg(i), ftcSmallint, 0, "0");
       }},
      {"2022.036",
       [](U& u) {
         u.Schema().AddFieldIfMissing("Werknemers", "ur_stockmutate", ftcBoolean, 0, "true");
         // The one right of the three that starts as false: changing stock per location has to be
         // granted, while stock changes and reports are allowed from the start.
         u.Schema().AddFieldIfMissing("Werknemers", "ur_stocklocationmutate", ftcBoolean, 0, "false");
         u.Schema().AddFieldIfMissing("Werknemers", "ur_stockreports", ftcBoolean, 0, "true");
       }},
      {"2022.038",
       [](U& u) {
         TStepSchema& s = u.Schema();
         s.SetDecimalDefault("Kortingsbonnen", "Kortingsbedrag", "0");
         s.SetDecimalDefault("Kortingsbonnen", "minimumorder", "0");
         s.SetIntegerDefault("Kortingsbonnen", "Type", "0");
         s.SetBooleanDefault("Kortingsbonnen", "Beschikbaar", "TRUE");
         s.SetBooleanDefault("Kortingsbonnen", "artikelspecifiek", "FALSE");
         // These two defaults were given with the columns in 2022.026; set again here they also
         // hold where the columns had been made in another way.
         s.SetIntegerDefault("Kortingsbonnen", "limittotalusetimes", "1");
         s.SetIntegerDefault("Kortingsbonnen", "limituseaccounttimes", "1");
         // Eenmalig being there is the sign that the conversion has still to be done; it ends with
         // the column being dropped, so it cannot run twice. A voucher with Eenmalig TRUE becomes
         // one with limittotaluse TRUE and limittotalusetimes 1, so once in total. The first two
         // updates have no condition and put the counts of all vouchers at 1.
         if (s.FieldExists("Kortingsbonnen", "Eenmalig")) {
           s.RunSql("UPDATE Kortingsbonnen SET limittotalusetimes = 1");
           s.RunSql("UPDATE Kortingsbonnen SET limituseaccounttimes = 1");
           s.RunSql("UPDATE Kortingsbonnen SET limittotaluse = TRUE WHERE Eenmalig = TRUE");
           // Last, because the update before it still reads Eenmalig.
           s.DropColumn("Kortingsbonnen", "Eenmalig", true);
         }
         s.AddFieldIfMissing("Kortingsbonnen", "klantspecifiek", ftcBoolean, 0, "false");
       }},
      {"2022.052",
       [](U& u) {
         TStepSchema& s = u.Schema();
         s.SetDecimalDefault("orderpatternitemarticles", "number", "1");
         s.AddFieldIfMissing("orderpatternitemapplied", "orderpatternitemartid", ftcInteger, 0, {});
         s.RebuildIndex("orderpatternitemapplied", "PK",
                        {"orderpatternid", "orderpatternitemid", "orderpatternitemartid", "date"}, true, true);
         s.AddFieldIfMissing("verkoophandelingen", "daysequencenumber", ftcInteger, 0, {});
         s.AddFieldIfMissing("verkoophandelingen", "paymentstatussetmanually", ftcBoolean, 0, "false");
         // Without a default, so that NULL shows which rows have not been computed. A stock of 10
         // with 3 planned to go out gives 7. A missing figure counts as 0, so no stock and 3
         // planned gives -3. Planned incoming goods are not counted.
         s.AddFieldIfMissing("Artikels", "netstock", ftcDecimal, 0, {});
         // Rows that hold the value already are not written again.
         s.RunSql(
             "UPDATE Artikels SET netstock = COALESCE(Voorraad, 0) - COALESCE(GeplandUitgaand, 0) "
             "WHERE netstock IS DISTINCT FROM (COALESCE(Voorraad, 0) - COALESCE(GeplandUitgaand, 0))");
       }},
      {"2022.057",
       [](U& u) {
         MoveAutoTypeSettingsToTable(u);
         MoveCompareVarsToFreeFields(u);
         u.Schema().AddFieldIfMissing("Artikels", "updateartfreefields", ftcClob, 0, {});
         u.Schema().AddFieldIfMissing("Artikelgroepen", "picklistslabelsartsplit", ftcBoolean, 0, "false");
         u.Schema().AddFieldIfMissing("Werknemers", "ur_pospicklists", ftcBoolean, 0, "false");
       }},
      {"2023.022",
       [](U& u) {
         TStepSchema& s = u.Schema();
         s.AddFieldIfMissing("Werknemers", "ur_barcodelogin", ftcBoolean, 0, "false");
         // The default that 2022.008 gives when it adds the column, now also set where the column
         // was there before.
         s.SetBooleanDefault("Werknemers", "ur_financereports", "true");
         s.AddFieldIfMissing("Artikels", "updaterecord", ftcBoolean, 0, "false");
         s.AddFieldIfMissing("Kortingsvormen", "start", ftcDate, 0, {});
         // END is a reserved word in SQL, so a statement that names this column has to quote it.
         s.AddFieldIfMissing("Kortingsvormen", "end", ftcDate, 0, {});
         s.AddFieldIfMissing("Klanten", "discountformend", ftcDate, 0, {});
         s.AddFieldIfMissing("Klanten", "paymentterm", ftcInteger, 0, {});
         s.AddFieldIfMissing("voorraadmutaties", "mutatieplannedincoming", ftcDecimal, 0, {});
         s.AddFieldIfMissing("voorraadmutaties", "mutatieplannedoutgoing", ftcDecimal, 0, {});
         s.AddFieldIfMissing("Verkoop", "commission", ftcDecimal, 0, {});
         s.AddFieldIfMissing("Factuurartikel", "commission", ftcDecimal, 0, {});
       }},
      {"2023.041",
       [](U& u) {
         TStepSchema& s = u.Schema();
         for (const char* c : {"sold", "averagestock", "turnoverratestock", "turnoverrateaveragestock",
                               "turnarroundtimestock", "turnarroundtimeaveragestock"})
           s.AddFieldIfMissing("Inkoop", QLatin1String(c), ftcDecimal, 0, {});
         // No default: NULL means that the six figures above have not been calculated yet for the
         // row, which a 0 in them could not show.
         s.AddFieldIfMissing("Inkoop", "turnovercalctimestamp", ftcTimestamp, 0, {});
         s.AddFieldIfMissing("Verkoophandelingen", "integrator_status", ftcVarchar, 30, {});
         // The parameter rows go first, since they are found through their system; with the system
         // deleted first, the subselect would be empty and they would remain. In 2022.026 the
         // parameter rows are kept instead.
         s.RunSql(
             "DELETE FROM Betalingssystemenregels WHERE Nummer IN "
             "(SELECT Nummer FROM Betalingssystemen WHERE Groep = 'Card Gate Plus')");
         // Now nothing refers to the system any longer through Betalingssystemenregels, and its
         // own row can go.
         s.RunSql("DELETE FROM Betalingssystemen WHERE Groep = 'Card Gate Plus'");
         s.AddFieldIfMissing("Artikels", "spreadsheet_file", ftcVarchar, 255, {});
         s.AddFieldIfMissing("Artikels", "spreadsheet_resultcell", ftcVarchar, 50, {});
         s.AddFieldIfMissing("Werknemers", "ur_backofficelanguage", ftcVarchar, 2, {});
       }},
      {"2023.051",
       [](U& u) {
         u.Schema().AddFieldIfMissing("Artikels", "discountformlink", ftcBoolean, 0, "false");
         u.Schema().AddFieldIfMissing("Artikels", "discountformlinked", ftcVarchar, 15, {});
         u.Schema().AddFieldIfMissing("Artikels", "discountformvalidity", ftcInteger, 0, "30");
       }},
      {"2023.063",
       [](U& u) {
         for (const char* c : {"catd", "cate", "catf"})
           u.Schema().AddFieldIfMissing("Kortingsvormen", QLatin1String(c), ftcDecimal, 0, {});
         u.Schema().AddFieldIfMissing("klantcontract", "urllist", ftcClob, 0, {});
         u.Schema().AddFieldIfMissing("artfreefieldsdef", "showinsalesreport", ftcBoolean, 0, "false");
       }},
      {"2023.081",
       [](U& u) {
         GroupHighlightBlocksIntoSets(u);
         // The article's description is copied into the invoice lines, as in 2004.001, so the line
         // has to be as wide as the article; otherwise a description of 90 characters would fit
         // the one and not the other.
         for (const char* t : {"Artikels", "Artikelentalen", "Factuurartikel"})
           u.Schema().WidenVarchar(QLatin1String(t), "Omschrijving", 100, false);
         // A third limit in the form of 2022.026, now by e-mail address: a switch that starts as
         // false and a number that starts at 1.
         u.Schema().AddFieldIfMissing("Kortingsbonnen", "limituseemail", ftcBoolean, 0, "false");
         u.Schema().AddFieldIfMissing("Kortingsbonnen", "limituseemailtimes", ftcInteger, 0, "1");
       }},
      // --- this program's own steps --------------------------------------------
      {"2023.082",
       [](U& u) {
         // What each card payment attempt came to, its converted ticket and
         // the receipt that booked it: with these a till can tell a payment
         // the terminal took from one it did not, also after a crash.
         u.Schema().AddFieldIfMissing("pintransactions", "outcome", ftcSmallint, 0, {});
         u.Schema().AddFieldIfMissing("pintransactions", "ticket", ftcClob, 0, {});
         // Like outcome and ticket it has no default. Payments from before this step hold NULL in
         // all three, which cannot be taken for a real outcome or for a payment that a receipt has
         // booked.
         u.Schema().AddFieldIfMissing("pintransactions", "factuurnr", ftcInteger, 0, {});
         // Head-cashier codes are secrets: kept as a keyed hash, and the
         // lines name the head cashier by number.
         ProtectHeadCashierCodes(u);
       }},
  };
  // The same list at each call, returned by reference and not copied. It is const, so a caller
  // cannot add or reorder steps.
  return steps;
}

}  // namespace brevanto
