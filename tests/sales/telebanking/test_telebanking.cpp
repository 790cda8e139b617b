// Bank statements: the MT940 and CSV readers against fixtures shaped like
// bank files (the MT940 ones also read by an independent reader), the
// indexed matcher against the plain walk, and the booking of links on an
// administration of real size on both engines.

#include "sales/U_Telebanking.h"

#include "catalogue/U_Prijs.h"
#include "data/settings/U_Instellingen.h"
#include "platform/db/U_DbConnection.h"
#include "support/core/U_TestBenchData.h"
#include "support/core/U_TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <random>

namespace brevanto {
namespace {

// Opens the fixture by a path under the source tree, so the working directory of the test run does
// not matter. No text mode is set, so CR, LF and a byte order mark reach the reader as they are in
// the file. A file that does not open is reported as a failure, but the test goes on with empty
// bytes.
QByteArray Bestand(const char* naam) {
  QFile f(QStringLiteral(BREVANTO_SOURCE_DIR "/tests/sales/telebanking/bestanden/") + QString::fromUtf8(naam));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << naam;
  return f.readAll();
}

// Expected amounts are written as text with a decimal point, so no binary floating-point value
// takes part in a comparison.
Currency C(const char* tekst) {
  return Currency::FromText(QString::fromLatin1(tekst));
}

// The reader gives one side per call, debits for true and credits for false; this joins both into
// one list by date, as the independent reader lists them. Debits are added first, so on one date
// they come before credits. A fixture compared by index must therefore have ascending dates, with
// the debits of a day before its credits.
QList<rTransactie> BeideKanten(const QByteArray& bytes) {
  QList<rTransactie> alle = Mt940Lezen(bytes, true).Transacties;
  alle << Mt940Lezen(bytes, false).Transacties;
  // The stable sort keeps transactions of one side and one date in the order of the file; a plain
  // sort could swap them and upset the comparison by index.
  std::stable_sort(alle.begin(), alle.end(),
                   [](const rTransactie& a, const rTransactie& b) { return a.Datum < b.Datum; });
  return alle;
}

TEST(Mt940, ReadsEnvelopeTwoStatementsAndEveryMarkAndForm) {
  const QByteArray b = Bestand("envelop-twee-afschriften.sta");
  // The same bytes are read twice because the second argument selects the side. A reversal changes
  // sides: the reversed debit is expected among the credits and the reversed credit among the
  // debits, both with a positive amount.
  const rAfschrift credit = Mt940Lezen(b, false);
  const rAfschrift debit = Mt940Lezen(b, true);
  ASSERT_FALSE(credit.Fout.has_value());
  ASSERT_EQ(credit.Transacties.size(), 3);
  ASSERT_EQ(debit.Transacties.size(), 2);

  // With entry date and funds code "R" after the credit mark.
  const rTransactie& t1 = credit.Transacties[0];
  EXPECT_EQ(t1.Datum, QDate(2024, 1, 3));
  EXPECT_FALSE(t1.Debit);
  EXPECT_EQ(t1.Bedrag, C("125.5"));
  EXPECT_EQ(t1.Transactietype, QStringLiteral("NTRF"));
  EXPECT_EQ(t1.Referentie, QStringLiteral("1001"));
  EXPECT_EQ(t1.Referentienr, QStringLiteral("BANKREF0001"));
  EXPECT_EQ(t1.Valuta, QStringLiteral("EUR"));
  // A line break inside the information field comes back as a single CR, here between the name and
  // /REMI/.
  EXPECT_EQ(t1.Omschrijving,
            QStringLiteral("/TRTP/SEPA OVERBOEKING/IBAN/NL20INGB0001234567/NAME/J. DE VRIES/\r/REMI/Factuur "
                           "1001/EREF/E2E-1001"));
  // "0," and a supplementary line after the statement line, which is not
  // part of the description.
  const rTransactie& t3 = credit.Transacties[1];
  EXPECT_EQ(t3.Bedrag, Currency());
  EXPECT_EQ(t3.Transactietype, QStringLiteral("S103"));
  EXPECT_EQ(t3.Referentie, QStringLiteral("CUST-REF-7"));
  EXPECT_EQ(t3.Omschrijving, QStringLiteral("Nul betaling"));
  // A reversed debit gives money back: a credit, in the second statement's
  // currency; two information lines and a free line between them.
  const rTransactie& rd = credit.Transacties[2];
  EXPECT_EQ(rd.Bedrag, C("1234567.89"));
  EXPECT_EQ(rd.Transactietype, QStringLiteral("FCHK"));
  EXPECT_EQ(rd.Valuta, QStringLiteral("USD"));
  EXPECT_EQ(rd.Omschrijving, QStringLiteral("Terugboeking\rtweede regel\rderde deel"));

  // Without entry date, "NONREF" without bank reference.
  const rTransactie& d1 = debit.Transacties[0];
  EXPECT_EQ(d1.Datum, QDate(2024, 1, 4));
  EXPECT_TRUE(d1.Debit);
  EXPECT_EQ(d1.Bedrag, C("12"));
  EXPECT_EQ(d1.Transactietype, QStringLiteral("NMSC"));
  EXPECT_EQ(d1.Referentie, QStringLiteral("NONREF"));
  EXPECT_EQ(d1.Referentienr, QString());
  // A reversed credit takes money off.
  const rTransactie& rc = debit.Transacties[1];
  EXPECT_EQ(rc.Bedrag, C("50"));
  EXPECT_EQ(rc.Transactietype, QStringLiteral("NDDT"));
  EXPECT_EQ(rc.Referentie, QStringLiteral("REF-RC"));
  EXPECT_EQ(rc.Referentienr, QStringLiteral("B10"));
}

TEST(Mt940, WindowsCodePageCrlfAndByteOrderMarkReadAlike) {
  const rAfschrift cp = Mt940Lezen(Bestand("crlf-1252.sta"), false);
  const rAfschrift utf = Mt940Lezen(Bestand("utf8-bom.sta"), false);
  ASSERT_EQ(cp.Transacties.size(), 2);
  ASSERT_EQ(utf.Transacties.size(), 2);
  EXPECT_EQ(cp.Transacties[0].Omschrijving, QStringLiteral("Betaling factuur 2002 Caf\u00e9 de Zon"));
  // The é is one byte in code page 1252 and two in UTF-8, so equal texts mean that the encoding
  // was recognised for both files.
  EXPECT_EQ(utf.Transacties[0].Omschrijving, cp.Transacties[0].Omschrijving);
  EXPECT_EQ(utf.Transacties[1].Referentie, QStringLiteral("REF2003"));
  EXPECT_EQ(utf.Transacties[1].Bedrag, C("100.01"));
  // Lines ended by a lone CR read as well.
  QByteArray cr = Bestand("crlf-1252.sta");
  cr.replace("\r\n", "\r");
  EXPECT_EQ(Mt940Lezen(cr, false).Transacties.size(), 2);
}

TEST(Mt940, ADateOrAmountThatDoesNotReadNamesItsLineAndKeepsNothing) {
  const rAfschrift datum = Mt940Lezen(Bestand("ongeldige-datum.sta"), false);
  ASSERT_TRUE(datum.Fout.has_value());
  // 240230 would be 30 February 2024, which does not exist even in a leap year. The error carries
  // the number and the text of the line, and the transaction list stays empty.
  EXPECT_EQ(datum.Fout->Regel, 6);
  EXPECT_EQ(datum.Fout->Tekst, QStringLiteral(":61:240230C10,00NTRFB"));
  EXPECT_TRUE(datum.Transacties.isEmpty());
  const rAfschrift bedrag = Mt940Lezen(Bestand("ongeldig-bedrag.sta"), false);
  ASSERT_TRUE(bedrag.Fout.has_value());
  EXPECT_EQ(bedrag.Fout->Regel, 3);
  EXPECT_TRUE(bedrag.Transacties.isEmpty());
  // A line without a mark, or an amount without a type after it.
  for (const char* regel : {":61:240201X10,00NTRF", ":61:240201C10,00", ":61:2402C10,00NTRF", ":61:240201C,50NTRF"}) {
    // Four ways to break a statement line: X is no debit or credit mark, nothing follows the
    // amount, the date has four digits instead of six, and the amount has no digit before its
    // comma. The balance line in front gives the reader a currency and makes the bad line the
    // second.
    const rAfschrift a = Mt940Lezen(QByteArray(":60F:C240201EUR0,00\n") + regel + "\n", false);
    ASSERT_TRUE(a.Fout.has_value()) << regel;
    // Lines count from 1: the :60F: line is 1 and the :61: line is 2.
    EXPECT_EQ(a.Fout->Regel, 2) << regel;
  }
}

TEST(Mt940, FilesWithoutStatementLinesGiveNothing) {
  EXPECT_TRUE(Mt940Lezen(QByteArray(), false).Transacties.isEmpty());
  EXPECT_FALSE(Mt940Lezen(QByteArray(), false).Fout.has_value());
  // The bytes after the second % are not valid UTF-8 and ":trailer" starts with a colon as a tag
  // does. Neither may count as an error: a file of another kind is simply a file with no
  // transactions.
  const QByteArray pdf("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj <</Type /Catalog>> endobj\n:trailer\n%%EOF\n");
  EXPECT_TRUE(Mt940Lezen(pdf, false).Transacties.isEmpty());
  EXPECT_FALSE(Mt940Lezen(pdf, false).Fout.has_value());
  EXPECT_TRUE(Mt940Lezen(":20:X\n:25:NL\n:60F:C240201EUR0,00\n:62F:C240201EUR0,00\n", false).Transacties.isEmpty());
  // The statement's own information before any statement line is nobody's
  // description.
  const rAfschrift a = Mt940Lezen(
      ":20:X\n:86:Afschrift info\n:60F:C240201EUR0,00\n:61:240201C1,00NTRFA\n"
      ":86:eigen\n:62F:C240201EUR1,00\n:86:slot info\n",
      false);
  ASSERT_EQ(a.Transacties.size(), 1);
  // The information after the closing balance belongs to the statement again, so "slot info" may
  // not be appended to the description of the last transaction.
  EXPECT_EQ(a.Transacties[0].Omschrijving, QStringLiteral("eigen"));
}

TEST(Mt940, TenThousandTransactionsReadWhole) {
  QByteArray b(":20:GROOT\n:25:NL91ABNA0417164300EUR\n:28C:1/1\n:60F:C240101EUR0,00\n");
  Currency som;
  for (int i = 1; i <= 10000; ++i) {
    // Raw amounts count ten-thousandths, so i * 137 * 100 is i times 1.37: 1.37 for the first and
    // 13700.00 for the last. They are whole cents, so writing them with two decimals loses nothing
    // and the two sums can be compared exactly.
    const Currency bedrag = Currency::FromRaw(static_cast<qint64>(i) * 137 * 100);
    som += bedrag;
    // The statement wants a decimal comma where ToText gives a point. After the amount come four
    // characters of transaction type and then the reference, so "NTRFREF1" reads as type NTRF with
    // reference REF1.
    b += ":61:240102C" + bedrag.ToText(2).replace('.', ',').toLatin1() + "NTRFREF" + QByteArray::number(i) +
         "\n:86:Factuur " + QByteArray::number(i) + "\n";
  }
  b += ":62F:C240102EUR0,00\n";
  const rAfschrift a = Mt940Lezen(b, false);
  // The count, the sum and the last transaction together show a line that was skipped, read twice
  // or cut off at the end.
  ASSERT_EQ(a.Transacties.size(), 10000);
  Currency gelezen;
  for (const rTransactie& t : a.Transacties)
    gelezen += t.Bedrag;
  EXPECT_EQ(gelezen, som);
  EXPECT_EQ(a.Transacties.last().Referentie, QStringLiteral("REF10000"));
  EXPECT_EQ(a.Transacties.last().Omschrijving, QStringLiteral("Factuur 10000"));
}

// The MT940 fixtures as an independent reader reads them: the npm package,
// installed once into the build tree.
QString OnafhankelijkeLezer(QString& reden) {
  // Gives the directory that holds the installed package and the script, or an empty string when
  // there is none to use. The reason is filled in when npm fails, for the text of the skipped
  // test.
  const QString map = QStringLiteral(BREVANTO_BUILD_BIN_DIR "/../test-node/mt940");
  // The package's own package.json marks a finished installation; once it is there, later runs
  // need neither npm nor the network.
  if (!QFile::exists(map + QStringLiteral("/node_modules/mt940js/package.json"))) {
    QDir().mkpath(map);
    QProcess npm;
    npm.setWorkingDirectory(map);
    npm.start(QStringLiteral("npm"),
              {QStringLiteral("install"), QStringLiteral("--no-save"), QStringLiteral("--no-audit"),
               QStringLiteral("--no-fund"), QStringLiteral("--prefix"), map, QStringLiteral("mt940js@1.3.5")});
    // The wait of two minutes also returns false when npm could not be started, so the exit code
    // is looked at only after npm has ended.
    if (!npm.waitForFinished(120000) || npm.exitCode() != 0) {
      reden = QString::fromUtf8(npm.readAllStandardError());
      return {};
    }
  }
  QFile script(map + QStringLiteral("/lees.js"));
  // The script is written again on each call, so a change to the text below takes effect although
  // the package is already installed.
  if (!script.open(QIODevice::WriteOnly))
    return {};
  // Reads the bytes as latin1, prints one JSON object per transaction and keeps the first ten
  // characters of the ISO date. The description is left out and so is not compared.
  script.write(R"(const mt940 = require('mt940js');
const data = require('fs').readFileSync(process.argv[2], 'latin1');
const out = [];
for (const s of new mt940.Parser().parse(data))
  for (const t of s.transactions)
    out.push({date: t.date.toISOString().slice(0, 10), amount: t.amount, type: t.transactionType,
              ref: t.reference, bank: t.bankReference, currency: s.currency});
console.log(JSON.stringify(out));
)");
  // Returning destroys the QFile, which flushes and closes the script before node is started on
  // it.
  return map;
}

TEST(Mt940, AgreesWithAnIndependentReader) {
  // Node and the package come from outside the build, so their absence skips the test instead of
  // failing it. Once the script runs, an exit code other than 0 or a different result does fail.
  if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
    GTEST_SKIP() << "nodejs is not installed (tools/deps)";
  QString reden;
  const QString map = OnafhankelijkeLezer(reden);
  if (map.isEmpty())
    GTEST_SKIP() << "the independent reader could not be installed: " << reden.toStdString();
  for (const char* naam : {"envelop-twee-afschriften.sta", "crlf-1252.sta"}) {
    QProcess node;
    node.start(QStringLiteral("node"),
               {map + QStringLiteral("/lees.js"),
                QStringLiteral(BREVANTO_SOURCE_DIR "/tests/sales/telebanking/bestanden/") + QString::fromUtf8(naam)});
    ASSERT_TRUE(node.waitForFinished(30000));
    ASSERT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
    const QJsonArray zij = QJsonDocument::fromJson(node.readAllStandardOutput()).array();
    const QList<rTransactie> wij = BeideKanten(Bestand(naam));
    // Both lists are walked by one index below, so a difference in length has to end the test
    // here.
    ASSERT_EQ(zij.size(), wij.size()) << naam;
    for (int i = 0; i < wij.size(); ++i) {
      const QJsonObject o = zij[i].toObject();
      const rTransactie& t = wij[i];
      SCOPED_TRACE(std::string(naam) + " #" + std::to_string(i));
      EXPECT_EQ(o[QStringLiteral("date")].toString(), t.Datum.toString(Qt::ISODate));
      // Theirs is signed: a debit is negative.
      const double bedrag = o[QStringLiteral("amount")].toDouble();
      // A zero amount has no sign and so must be a credit on our side, as "0," in the first
      // fixture is.
      EXPECT_EQ(bedrag < 0, t.Debit);
      // Our amount is positive with the side in Debit, so the sign is dropped first. JSON numbers
      // arrive as double, and turning them into Currency makes the comparison exact again.
      EXPECT_EQ(Currency::FromDouble(std::abs(bedrag)), t.Bedrag);
      EXPECT_EQ(o[QStringLiteral("type")].toString(), t.Transactietype);
      EXPECT_EQ(o[QStringLiteral("ref")].toString(), t.Referentie);
      EXPECT_EQ(o[QStringLiteral("bank")].toString(), t.Referentienr);
      EXPECT_EQ(o[QStringLiteral("currency")].toString(), t.Valuta);
    }
  }
}

TEST(TelebankingCsv, FieldsSplitAsBankExportsQuoteThem) {
  struct rGeval {
    const char* regel;
    char sep;
    QStringList velden;
  };
  // A separator at the end closes the last field without opening another: "a;b;" has two fields
  // and ";" one empty field, while "a;;c" keeps the empty one in the middle. Between quotes a
  // separator is text and a doubled quote is one quote, so "zei ""ja""" gives zei "ja": the first
  // quote opens, each pair gives one, the last closes.
  const rGeval gevallen[] = {
      {"a;b;c", ';', {"a", "b", "c"}},
      {"a;;c", ';', {"a", "", "c"}},
      {"a;b;", ';', {"a", "b"}},
      {";", ';', {""}},
      {"\"x;y\";z", ';', {"x;y", "z"}},
      {"\"zei \"\"ja\"\"\";2", ';', {"zei \"ja\"", "2"}},
      {"1,\"12,50\",EUR", ',', {"1", "12,50", "EUR"}},
      {"a\tb\t", '\t', {"a", "b"}},
      {"a b", ' ', {"a", "b"}},
      // A quote inside an unquoted field is kept.
      {"ab\"c;d", ';', {"ab\"c", "d"}},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(CsvVelden(QString::fromLatin1(g.regel), QLatin1Char(g.sep)), g.velden) << g.regel;
}

TEST(TelebankingCsv, DatesInTheWorkstationsOrderThenTheDigitForms) {
  struct rGeval {
    const char* tekst;
    const char* notatie;
    QDate datum;
  };
  // The notation decides the order of day, month and year, not the separator: "3/1/2024" reads
  // under dd-mm-yyyy, and "01/03/2024" under m/d/yyyy is 3 January. Eight or six bare digits are
  // year, month, day whatever the notation, so "240103" is 3 January 2024. The empty braces expect
  // an invalid date, as for 31 February, month 13 or a column heading.
  const rGeval gevallen[] = {
      {"03-01-2024", "dd-mm-yyyy", {2024, 1, 3}},
      {"3/1/2024", "dd-mm-yyyy", {2024, 1, 3}},
      {"01/03/2024", "m/d/yyyy", {2024, 1, 3}},
      {"2024-01-03", "yyyy-mm-dd", {2024, 1, 3}},
      {"03-01-24", "dd-mm-yy", {2024, 1, 3}},
      {"20240103", "dd-mm-yyyy", {2024, 1, 3}},
      {"240103", "dd-mm-yyyy", {2024, 1, 3}},
      {"\"20240103\"", "dd-mm-yyyy", {2024, 1, 3}},
      {"31-02-2024", "dd-mm-yyyy", {}},
      {"20241301", "dd-mm-yyyy", {}},
      {"Datum", "dd-mm-yyyy", {}},
      {"", "dd-mm-yyyy", {}},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(CsvDatum(QString::fromLatin1(g.tekst), QString::fromLatin1(g.notatie)), g.datum) << g.tekst;
}

TEST(TelebankingCsv, AmountsWithEitherSeparator) {
  struct rGeval {
    const char* tekst;
    std::optional<Currency> bedrag;
  };
  // With both separators present the last one marks the decimals, so "1.234,56" and "1,234.56" are
  // the same amount. A space may group thousands and quotes around the amount are dropped. Text
  // that is no amount gives nullopt, which keeps it apart from a real zero.
  const rGeval gevallen[] = {
      {"12,50", C("12.5")}, {"12.50", C("12.5")},    {"1.234,56", C("1234.56")}, {"1,234.56", C("1234.56")},
      {"-12,00", C("-12")}, {"\"7,5\"", C("7.5")},   {"1 234,56", C("1234.56")}, {"abc", std::nullopt},
      {"", std::nullopt},   {"1,2,3", std::nullopt},
  };
  for (const rGeval& g : gevallen)
    EXPECT_EQ(CsvBedrag(QString::fromLatin1(g.tekst)), g.bedrag) << g.tekst;
}

TEST(TelebankingCsv, ReadsEveryLineWithTheLayoutsColumns) {
  rCsvIndeling in;  // ";", columns 1..6
  const QList<rTransactie> l = CsvLezen(Bestand("bank-puntkomma.csv"), in);
  // The header line is a transaction too; the empty line is not.
  ASSERT_EQ(l.size(), 6);
  EXPECT_FALSE(l[0].Datum.isValid());
  // A cell that does not read leaves its field at the default, an invalid date and a zero amount
  // here, and does not drop the line.
  EXPECT_EQ(l[0].Bedrag, Currency());
  EXPECT_EQ(l[0].Omschrijving, QStringLiteral("Omschrijving"));
  EXPECT_EQ(l[1].Datum, QDate(2024, 1, 3));
  EXPECT_EQ(l[1].Bedrag, C("125.5"));
  EXPECT_EQ(l[1].Omschrijving, QStringLiteral("Factuur 1001; dank u"));
  EXPECT_EQ(l[1].Referentie, QStringLiteral("REF-1"));
  EXPECT_EQ(l[1].Valuta, QStringLiteral("EUR"));
  EXPECT_EQ(l[1].Transactietype, QStringLiteral("TRF"));
  EXPECT_EQ(l[2].Datum, QDate(2024, 1, 4));
  EXPECT_EQ(l[2].Bedrag, C("-12"));
  // The sign of a CSV amount stays in Bedrag and Debit stays false. This differs from MT940, where
  // the amount is positive and Debit tells the side.
  EXPECT_FALSE(l[2].Debit);
  EXPECT_EQ(l[2].Omschrijving, QStringLiteral("Zei \"ja\" tegen 1002"));
  EXPECT_EQ(l[3].Datum, QDate(2024, 1, 5));
  EXPECT_EQ(l[3].Bedrag, C("1234.56"));
  EXPECT_EQ(l[4].Datum, QDate(2024, 1, 6));
  EXPECT_EQ(l[4].Bedrag, C("7.5"));
  EXPECT_EQ(l[5].Datum, QDate(2024, 1, 7));
  EXPECT_EQ(l[5].Bedrag, Currency());

  // Comma-separated with a quoted amount, and whole cents.
  in.Scheidingsteken = 0;
  // Scheidingsteken is the number of a choice and not a character: 0 splits at commas here and 2
  // splits at tabs below, while the default used above splits at semicolons.
  const QList<rTransactie> k = CsvLezen(Bestand("bank-komma.csv"), in);
  ASSERT_EQ(k.size(), 3);
  EXPECT_EQ(k[1].Bedrag, C("12.5"));
  EXPECT_EQ(k[1].Omschrijving, QStringLiteral("Invoice 1001, thanks"));
  in.BedragInCenten = true;
  EXPECT_EQ(CsvLezen(Bestand("bank-komma.csv"), in)[2].Bedrag, C("12.5"));

  // Tabs, a trailing tab, 12345 cents.
  in.Scheidingsteken = 2;
  // The layout is the one from above, so BedragInCenten is still on and 12345 is read as 123.45.
  const QList<rTransactie> t = CsvLezen(Bestand("bank-tab.csv"), in);
  ASSERT_EQ(t.size(), 1);
  EXPECT_EQ(t[0].Bedrag, C("123.45"));
  EXPECT_EQ(t[0].Omschrijving, QStringLiteral("Tab gescheiden"));

  // Columns 0 and beyond the fields are not read; 21 fields can be.
  rCsvIndeling leeg;
  // Columns count from 1, so 0 stands for a column the file does not have. The line below has six
  // fields, which puts 7 and 21 past its end; those fields keep their defaults while Referentie is
  // still read from column 5.
  leeg.Datum = 0;
  leeg.Bedrag = 21;
  leeg.Omschrijving = 7;
  const QList<rTransactie> z = CsvLezen("03-01-2024;EUR;5,00;TRF;R;oms\n", leeg);
  ASSERT_EQ(z.size(), 1);
  EXPECT_FALSE(z[0].Datum.isValid());
  EXPECT_EQ(z[0].Bedrag, Currency());
  EXPECT_EQ(z[0].Omschrijving, QString());
  EXPECT_EQ(z[0].Referentie, QStringLiteral("R"));
  QByteArray breed;
  // Builds "1;2;...;20;9,99" for the same layout, which takes the amount from column 21. There is
  // no line end after it, so this also shows that the last line of a file needs none.
  for (int i = 1; i <= 21; ++i)
    breed += (i == 21 ? QByteArray("9,99") : QByteArray::number(i)) + (i < 21 ? ";" : "");
  EXPECT_EQ(CsvLezen(breed, leeg)[0].Bedrag, C("9.99"));
}

// An invoice with nothing paid yet: total and open amount are equal. The key and the printed
// number are separate, and the matching tests search for the number while they check results by
// the key.
rOpenFactuur Factuur(int key, const char* nummer, const char* ref, const char* open) {
  rOpenFactuur f;
  f.Internfactuurnummer = key;
  f.Factuurnummer = C(nummer);
  f.Referentienummer = QString::fromLatin1(ref);
  f.Totaal = C(open);
  f.Openstaand = C(open);
  return f;
}

// Sets the three fields the matching works with; the date and the type keep their defaults.
rTransactie Transactie(const char* bedrag, const char* oms, const char* ref = "") {
  rTransactie t;
  t.Bedrag = C(bedrag);
  t.Omschrijving = QString::fromLatin1(oms);
  t.Referentie = QString::fromLatin1(ref);
  return t;
}

// What both matchers did: the links as pairs of invoice key and amount
// with description, in order, and what is left.
QStringList Uitkomst(const TTelebankingWerk& w) {
  // Two runs with equal lists made the same links in the same order and left the same rows in the
  // same order. The dashes keep the three parts apart, so a row that moves from one part to
  // another shows as a difference.
  QStringList u;
  for (const rKoppeling& k : w.Koppelingen)
    u << QStringLiteral("%1<-%2|%3")
             .arg(k.Factuur.Internfactuurnummer)
             .arg(k.Transactie.Bedrag.ToText(), k.Transactie.Omschrijving);
  u << QStringLiteral("--");
  for (const rOpenFactuur& f : w.Facturen)
    u << QString::number(f.Internfactuurnummer);
  u << QStringLiteral("--");
  for (const rTransactie& t : w.Transacties)
    u << t.Omschrijving + QLatin1Char('/') + t.Referentie;
  return u;
}

TEST(TelebankingKoppelen, ContainmentTheAmountCheckAndTheQuestion) {
  TTelebankingWerk w;
  w.Facturen = {Factuur(1, "12", "", "100"), Factuur(2, "20", "ORD-7", "50"), Factuur(3, "30", "", "10")};
  w.Transacties = {Transactie("100", "betaling 1234"), Transactie("99.99", "ORD-7 dank"),
                   Transactie("10.02", "factuur 30"), Transactie("10", "x", "30")};
  QList<QPair<QString, QString>> gevraagd;
  // The answer is yes to whatever is asked, so the empty list further on proves that amounts too
  // far off were turned down before the question. That is what the second argument does: with true
  // a pair more than a cent apart is passed over, with false it is put to the question.
  const auto vraag = [&](const rTransactie& t, const rOpenFactuur& f) {
    gevraagd << qMakePair(t.Bedrag.ToText(2), f.Openstaand.ToText(2));
    return true;
  };
  // 12 is in "1234": containment is the rule. 99.99 for 50.00 fails the
  // amount check; 10.02 is two cents off; the reference field holds "30".
  EXPECT_EQ(w.AutomatischKoppelen(false, true, vraag), 2);
  ASSERT_EQ(w.Koppelingen.size(), 2);
  EXPECT_EQ(w.Koppelingen[0].Factuur.Internfactuurnummer, 1);
  EXPECT_EQ(w.Koppelingen[0].Transactie.Omschrijving, QStringLiteral("betaling 1234"));
  EXPECT_EQ(w.Koppelingen[1].Factuur.Internfactuurnummer, 3);
  EXPECT_EQ(w.Koppelingen[1].Transactie.Referentie, QStringLiteral("30"));
  EXPECT_TRUE(gevraagd.isEmpty());

  // A cent off is accepted after the question; refused, both stay and the
  // scan goes on with the next invoice.
  TTelebankingWerk v;
  v.Facturen = {Factuur(1, "5", "", "100"), Factuur(2, "6", "", "100")};
  v.Transacties = {Transactie("99.99", "f5"), Transactie("100.01", "f6")};
  int vragen = 0;
  EXPECT_EQ(v.AutomatischKoppelen(false, true,
                                  [&](const rTransactie& t, const rOpenFactuur& f) {
                                    ++vragen;
                                    EXPECT_EQ(f.Openstaand, C("100"));
                                    return t.Bedrag == C("100.01");
                                  }),
            1);
  // Both pairs are a cent off, one below and one above, so both are asked, and a refusal does not
  // end the run.
  EXPECT_EQ(vragen, 2);
  ASSERT_EQ(v.Koppelingen.size(), 1);
  EXPECT_EQ(v.Koppelingen[0].Factuur.Internfactuurnummer, 2);
  EXPECT_EQ(v.Facturen.size(), 1);
  EXPECT_EQ(v.Transacties.size(), 1);

  // Exact: "1234" is not "12", the description must be the number.
  TTelebankingWerk e;
  e.Facturen = {Factuur(1, "12", "", "100"), Factuur(2, "1234", "", "100")};
  // The trailing space counts: "12 " is not equal to "12", so invoice 1 finds nothing and one link
  // is made. The amounts are equal, so an empty question will do.
  e.Transacties = {Transactie("100", "1234"), Transactie("100", "12 ")};
  EXPECT_EQ(e.AutomatischKoppelen(true, true, {}), 1);
  EXPECT_EQ(e.Koppelingen[0].Factuur.Internfactuurnummer, 2);
}

TEST(TelebankingKoppelen, OneTransactionForTwoInvoicesAndTwoForOne) {
  TTelebankingWerk w;
  // Both invoices fit the first transaction; the first invoice takes it and
  // the second the next that fits. Empty references never match.
  w.Facturen = {Factuur(1, "41", "", "10"), Factuur(2, "4", "", "10"), Factuur(3, "99", "", "10")};
  w.Transacties = {Transactie("10", "nr 41"), Transactie("10", "nr 41 en 4"), Transactie("10", "", ""),
                   Transactie("10", "nr 99")};
  EXPECT_EQ(w.AutomatischKoppelen(false, true, {}), 3);
  EXPECT_EQ(w.Koppelingen[0].Transactie.Omschrijving, QStringLiteral("nr 41"));
  EXPECT_EQ(w.Koppelingen[1].Transactie.Omschrijving, QStringLiteral("nr 41 en 4"));
  EXPECT_EQ(w.Koppelingen[2].Factuur.Internfactuurnummer, 3);
  ASSERT_EQ(w.Transacties.size(), 1);
  // An empty text is contained in any text. If empty references were compared, invoice 3 would
  // take this transaction, which comes before "nr 99", and "nr 99" would be left over instead.
  EXPECT_EQ(w.Transacties[0].Omschrijving, QString());
}

TEST(TelebankingKoppelen, ManualLinkAsksWhenAmountsDifferAndUnlinkPutsBack) {
  TTelebankingWerk w;
  w.Facturen = {Factuur(1, "1", "", "100"), Factuur(2, "2", "", "50")};
  w.Transacties = {Transactie("40", "a"), Transactie("50", "b")};
  EXPECT_FALSE(w.Koppelen(0, 0, [](const rTransactie&, const rOpenFactuur&) { return false; }));
  EXPECT_EQ(w.Koppelingen.size(), 0);
  // The refused link above changed neither list, so index 1 still means invoice 2 and payment "b".
  EXPECT_TRUE(w.Koppelen(1, 1, {}));  // equal amounts: no question
  ASSERT_EQ(w.Koppelingen.size(), 1);
  EXPECT_EQ(w.Facturen.size(), 1);
  EXPECT_EQ(w.Transacties.size(), 1);
  // An index outside the lists gives false and changes nothing, and so does unlinking a row that
  // does not exist.
  EXPECT_FALSE(w.Koppelen(5, 0, {}));
  EXPECT_FALSE(w.Ontkoppelen(3));
  EXPECT_TRUE(w.Ontkoppelen(0));
  EXPECT_TRUE(w.Koppelingen.isEmpty());
  // Unlinking puts the invoice and the transaction back into their own lists, where they are found
  // at the end.
  EXPECT_EQ(w.Facturen.last().Internfactuurnummer, 2);
  EXPECT_EQ(w.Transacties.last().Omschrijving, QStringLiteral("b"));
  TTelebankingWerk leeg;
  EXPECT_FALSE(leeg.Ontkoppelen(0));
}

// Random invoices and statements, with short numbers that occur inside
// longer ones, shared references, cents off and parts; both matchers must
// make the same links in the same order and leave the same rows.
TEST(TelebankingKoppelen, TheIndexedSearchMakesTheLinksOfThePlainWalk) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    // The seed is fixed and named in the trace, so a failing case can be repeated with the same
    // build.
    std::mt19937 rng(seed);
    const auto tussen = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    TTelebankingWerk a;
    const int nF = tussen(20, 300);
    for (int i = 0; i < nF; ++i) {
      rOpenFactuur f = Factuur(i + 1, "0", "", "0");
      // Up to 300 invoices draw from 400 numbers, so duplicates occur and short numbers such as 4
      // turn up inside longer ones such as 41. There the order of the search decides which invoice
      // gets the transaction.
      f.Factuurnummer = Currency::FromInteger(tussen(1, 400));
      f.Referentienummer = tussen(0, 2) == 0 ? QStringLiteral("R%1").arg(tussen(1, 50)) : QString();
      f.Openstaand = Currency::FromRaw(tussen(1, 30) * 10000LL);
      f.Totaal = f.Openstaand;
      a.Facturen << f;
    }
    const int nT = tussen(10, 300);
    for (int i = 0; i < nT; ++i) {
      rTransactie t;
      // Kinds 4 and 5 both give "diversen", so about a third of the descriptions holds no number,
      // and kind 3 leaves the description empty.
      const int soort = tussen(0, 5);
      const QString nr = QString::number(tussen(1, 400));
      t.Omschrijving = soort == 0   ? QStringLiteral("factuur %1").arg(nr)
                       : soort == 1 ? nr
                       : soort == 2 ? QStringLiteral("R%1 en %2").arg(tussen(1, 50)).arg(nr)
                       : soort == 3 ? QString()
                                    : QStringLiteral("diversen");
      // A quarter gets a shared reference; the others get the first 0 to 3 digits of the number,
      // so 217 may leave "", "2", "21" or "217" and point to other invoices or to none.
      t.Referentie = tussen(0, 3) == 0 ? QStringLiteral("R%1").arg(tussen(1, 50)) : nr.left(tussen(0, 3));
      // Whole units plus -1, 0, 1 or 2 cents. Against an invoice of the same units this gives
      // equal amounts, a cent off either way, and two cents off, which is just past what the
      // amount check lets through to the question.
      t.Bedrag = Currency::FromRaw(tussen(1, 30) * 10000LL + (tussen(0, 3) - 1) * 100LL);
      a.Transacties << t;
    }
    for (const bool exact : {false, true})
      for (const bool controle : {false, true}) {
        // Matching takes the linked rows out of the lists, so both matchers start from their own
        // copy.
        TTelebankingWerk snel = a;
        TTelebankingWerk walk = a;
        // The same answers to the same pairs.
        const auto vraag = [](const rTransactie& t, const rOpenFactuur& f) {
          // The answer depends on the pair alone and not on how many questions came before. It
          // refuses roughly one pair in three, so the way each matcher goes on after a refusal is
          // compared too.
          return (qHash(t.Omschrijving) + static_cast<size_t>(f.Internfactuurnummer)) % 3 != 0;
        };
        const int n1 = snel.AutomatischKoppelen(exact, controle, vraag);
        const int n2 = walk.AutomatischKoppelenDoorlopen(exact, controle, vraag);
        SCOPED_TRACE("seed " + std::to_string(seed) + (exact ? " exact" : "") + (controle ? " amount" : ""));
        EXPECT_EQ(n1, n2);
        EXPECT_EQ(Uitkomst(snel), Uitkomst(walk));
        // Two matchers that link nothing would agree as well, so the most permissive setting of
        // the first seed must give at least one link.
        if (seed == 1 && !exact && !controle) {
          EXPECT_GT(n1, 0);  // the data makes links at all
        }
      }
  }
}

// Booking on an administration of real size: its invoices are open.
constexpr test::rBenchGrootte kGrootte{.articles = 200, .customers = 100, .salesLines = 400, .invoices = true};

// Runs its tests on a filled administration of the engine given as parameter, with the invoices
// set to unpaid. The helpers read the stored figures straight from the tables, so what the booking
// code reports is checked against what it wrote.
class TelebankingBoeken : public test::TBenchAdministratieTest {
 protected:
  TelebankingBoeken() : TBenchAdministratieTest(kGrootte) {}
  void SetUp() override {
    TBenchAdministratieTest::SetUp();
    // A fatal failure in the base SetUp leaves only that function, so without this check the
    // update below would run on an administration that may not have been set up.
    if (HasFatalFailure())
      return;
    Db().Execute(QStringLiteral("UPDATE Factuur SET Betaald = FALSE, BedragBetaald = 0"));
  }
  // An invoice's total computed from its lines one by one, as a reader of
  // the invoice would add it up.
  Currency TotaalVanRegels(int nummer, bool exclusief) {
    const TDbResult r = Db().Execute(
        QStringLiteral("SELECT Bedrag, BTWHoogte FROM Factuurartikel WHERE FactuurReferentieNummer = ?"), {nummer});
    // Lines are grouped by tariff because VAT is rounded once per tariff and not per line. Two
    // lines of 10.03 at 21 % make 20.06 with 4.2126 VAT, rounded to 4.21; rounding per line would
    // give twice 2.11, so 4.22. A line without a tariff counts as 0 %, and with exclusief false
    // nothing is added.
    QMap<qint64, Currency> perTarief;
    for (const TDbRow& rij : r.rows)
      perTarief[rij[1].IsNull() ? 0 : rij[1].ToDecimalRaw()] += Currency::FromRaw(rij[0].ToDecimalRaw());
    Currency totaal;
    for (auto it = perTarief.begin(); it != perTarief.end(); ++it) {
      totaal += it.value();
      if (exclusief)
        totaal += (it.value() * Currency::FromRaw(it.key()) / 100).RoundedTo(2);
    }
    return totaal.RoundedTo(2);
  }
  Currency Betaald(int nummer) {
    // A stored NULL counts as nothing paid.
    const TDbValue v =
        Db().Execute(QStringLiteral("SELECT BedragBetaald FROM Factuur WHERE Nummer = ?"), {nummer}).Scalar();
    return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
  }
  bool IsBetaald(int nummer) {
    return Db().Execute(QStringLiteral("SELECT Betaald FROM Factuur WHERE Nummer = ?"), {nummer}).Scalar().ToBool();
  }
  // The first two open invoices linked to payments of 2 and 3.
  static TTelebankingWerk TweeKoppelingen(const QList<rOpenFactuur>& open) {
    TTelebankingWerk w;
    w.Facturen = open.mid(0, 2);
    w.Transacties = {Transactie("2", "x"), Transactie("3", "y")};
    const auto ja = [](const rTransactie&, const rOpenFactuur&) { return true; };
    w.Koppelen(0, 0, ja);
    // Linked rows leave the lists, so index 0 now means the second invoice and the payment of 3.
    // The amounts differ from the totals, which is why the question has to be answered with yes.
    w.Koppelen(0, 0, ja);
    return w;
  }
};

TEST_P(TelebankingBoeken, OpenInvoicesCarryTheirTotalsFromTheirLines) {
  const qint64 open = Db().Execute(QStringLiteral("SELECT COUNT(*) FROM Factuur")).Scalar().ToInt64();
  ASSERT_GT(open, 20);
  // One paid, one partly paid.
  const QList<rOpenFactuur> voor = OpenFacturenLaden(Db(), false);
  const int betaald = voor[3].Internfactuurnummer;
  const int deels = voor[4].Internfactuurnummer;
  Db().Execute(QStringLiteral("UPDATE Factuur SET Betaald = TRUE WHERE Nummer = ?"), {betaald});
  Db().Execute(QStringLiteral("UPDATE Factuur SET BedragBetaald = 1.25 WHERE Nummer = ?"), {deels});
  for (const bool exclusief : {false, true}) {
    const QList<rOpenFactuur> l = OpenFacturenLaden(Db(), exclusief);
    // Only the invoice marked as paid drops out; the partly paid one stays open.
    ASSERT_EQ(l.size(), open - 1);
    for (int i = 0; i < l.size(); ++i) {
      const rOpenFactuur& f = l[i];
      if (i > 0) {
        // Strictly ascending keys also mean that no invoice comes back twice, for instance once
        // per line.
        EXPECT_LT(l[i - 1].Internfactuurnummer, f.Internfactuurnummer);
      }
      EXPECT_NE(f.Internfactuurnummer, betaald);
      ASSERT_EQ(f.Totaal, TotaalVanRegels(f.Internfactuurnummer, exclusief)) << f.Internfactuurnummer;
      EXPECT_EQ(f.Openstaand, f.Totaal - (f.Internfactuurnummer == deels ? C("1.25") : Currency()));
      // The text of Bedrag shows the total, also for the invoice on which 1.25 has been paid.
      EXPECT_EQ(f.Bedrag(), BedragNaarTekst2(f.Totaal));
    }
  }
}

TEST_P(TelebankingBoeken, ACreditStatementMarksTwoInvoicesPaidAndOnePartly) {
  const QList<rOpenFactuur> open = OpenFacturenLaden(Db(), false);
  ASSERT_GE(open.size(), 3);
  // A statement paying two invoices in full by number and one in part.
  const auto bedrag = [](Currency c) { return c.ToText(2).replace(QLatin1Char('.'), QLatin1Char(',')).toLatin1(); };
  const rOpenFactuur &a = open[0], &b = open[1], &c = open[2];
  // The payment of 1.00 must stay below the total, or this invoice would be paid in full and the
  // test of a part would fail.
  ASSERT_GT(c.Totaal, C("1"));
  QByteArray mt(":20:T\n:25:NL91ABNA0417164300EUR\n:28C:1/1\n:60F:C240101EUR0,00\n");
  mt += ":61:240102C" + bedrag(a.Totaal) + "NTRFNONREF\n:86:/REMI/Factuur " + a.FactuurnummerTekst().toLatin1() + "\n";
  // This debit names the number of invoice b but takes money off, so it may not pay anything.
  // Reading the credit side leaves it out, which is why three transactions are expected from four
  // statement lines.
  mt += ":61:240102D5,00NMSCNONREF\n:86:Factuur " + b.FactuurnummerTekst().toLatin1() + " kosten\n";
  // Here the number is in the reference and not in the description, with the bank's own reference
  // after the double slash.
  mt += ":61:240102C" + bedrag(b.Totaal) + "NTRF" + b.FactuurnummerTekst().toLatin1() + "//B2\n:86:dank\n";
  mt += ":61:240103C1,00NTRFNONREF\n:86:Deel van " + c.FactuurnummerTekst().toLatin1() + "\n:62F:C240103EUR0,00\n";
  TTelebankingWerk w;
  const rAfschrift afschrift = Mt940Lezen(mt, false);
  ASSERT_FALSE(afschrift.Fout.has_value());
  w.Transacties = afschrift.Transacties;
  w.Facturen = open;
  ASSERT_EQ(w.Transacties.size(), 3);
  // The part differs from the open amount: asked and accepted.
  int vragen = 0;
  // The amount check is off, so the part payment reaches the question instead of being passed
  // over. The two full payments are equal to the open amounts and are linked without one, hence a
  // single question.
  w.AutomatischKoppelen(false, false, [&](const rTransactie&, const rOpenFactuur& f) {
    ++vragen;
    return f.Internfactuurnummer == c.Internfactuurnummer;
  });
  ASSERT_EQ(w.Koppelingen.size(), 3);
  EXPECT_EQ(vragen, 1);
  std::vector<int> voortgang;
  const rVerwerkResultaat r = w.BetalingenVerwerken(Db(), [&](int p) { voortgang.push_back(p); });
  EXPECT_TRUE(w.Koppelingen.isEmpty());
  EXPECT_TRUE(IsBetaald(a.Internfactuurnummer));
  EXPECT_TRUE(IsBetaald(b.Internfactuurnummer));
  EXPECT_FALSE(IsBetaald(c.Internfactuurnummer));
  EXPECT_EQ(Betaald(a.Internfactuurnummer), a.Totaal);
  EXPECT_EQ(Betaald(c.Internfactuurnummer), C("1"));
  EXPECT_TRUE(r.Rapport.startsWith(QStringLiteral("Volledig betaalde facturen (2)\n") + QString(55, QLatin1Char('=')) +
                                   QStringLiteral("\n\n")))
      << r.Rapport.toStdString();
  EXPECT_TRUE(r.Rapport.contains(QStringLiteral("Gedeeltelijk betaalde facturen (1)")));
  ASSERT_EQ(r.GedeeltelijkBetaald.size(), 1);
  // A report line reads: number, company, contact person, and between brackets the total, minus
  // what is paid, with what is still open as the result.
  EXPECT_EQ(r.GedeeltelijkBetaald[0], c.FactuurnummerTekst() + QStringLiteral(" : ") + c.Bedrijfsnaam +
                                          QStringLiteral(", ") + c.Contactpersoon + QStringLiteral(" (") + c.Bedrag() +
                                          QStringLiteral(" - ") + BedragNaarTekst2(C("1")) + QStringLiteral(" = ") +
                                          BedragNaarTekst2(c.Totaal - C("1")) + QStringLiteral(")"));
  ASSERT_FALSE(voortgang.empty());
  EXPECT_EQ(voortgang.back(), 100);
  // Read again, the paid ones are gone from the open invoices.
  const QList<rOpenFactuur> daarna = OpenFacturenLaden(Db(), false);
  EXPECT_EQ(daarna.size(), open.size() - 2);
  // Invoices a and b stood before c, so with both gone c is the first.
  EXPECT_EQ(daarna[0].Internfactuurnummer, c.Internfactuurnummer);
  EXPECT_EQ(daarna[0].Openstaand, c.Totaal - C("1"));
}

TEST_P(TelebankingBoeken, PaidMeanwhileElsewhereAddsAndAGoneInvoiceIsLeftOut) {
  const QList<rOpenFactuur> open = OpenFacturenLaden(Db(), false);
  TTelebankingWerk w = TweeKoppelingen(open);
  ASSERT_EQ(w.Koppelingen.size(), 2);
  // Another workstation booked a payment on the first, and the second was
  // removed.
  Db().Execute(QStringLiteral("UPDATE Factuur SET BedragBetaald = 10 WHERE Nummer = ?"), {open[0].Internfactuurnummer});
  // The lines go before their invoice, so no line is left that refers to a removed invoice.
  Db().Execute(QStringLiteral("DELETE FROM Factuurartikel WHERE FactuurReferentieNummer = ?"),
               {open[1].Internfactuurnummer});
  Db().Execute(QStringLiteral("DELETE FROM Factuur WHERE Nummer = ?"), {open[1].Internfactuurnummer});
  const rVerwerkResultaat r = w.BetalingenVerwerken(Db());
  // The payment of 2 is added to the 10 in the table. Starting from the amount known when the list
  // was loaded, which was 0, would have stored 2 and lost the other payment.
  EXPECT_EQ(Betaald(open[0].Internfactuurnummer), C("12"));
  // Whether 12 pays the first invoice in full depends on its total, so both lists are taken
  // together; the removed invoice may appear in neither.
  const QStringList regels = r.VolledigBetaald + r.GedeeltelijkBetaald;
  ASSERT_EQ(regels.size(), 1);
  EXPECT_TRUE(regels[0].startsWith(open[0].FactuurnummerTekst() + QStringLiteral(" : "))) << regels[0].toStdString();
}

TEST_P(TelebankingBoeken, AFailureBooksNothingAndKeepsTheLinks) {
  const QList<rOpenFactuur> open = OpenFacturenLaden(Db(), false);
  TTelebankingWerk w = TweeKoppelingen(open);
  ASSERT_EQ(w.Koppelingen.size(), 2);
  // Another workstation writes the second invoice and keeps it.
  std::unique_ptr<TDbConnection> ander = Db().Clone();
  // The open transaction keeps its write lock until the rollback: on the one row in PostgreSQL, on
  // the whole database in SQLite. The booking can therefore fail before or after it has written
  // the first invoice, depending on the engine.
  ander->StartTransaction();
  ander->Execute(QStringLiteral("UPDATE Factuur SET Notes = 'bezig' WHERE Nummer = ?"), {open[1].Internfactuurnummer});
  EXPECT_ANY_THROW(w.BetalingenVerwerken(Db()));
  ander->Rollback();
  // Nothing may remain of the first payment, even where it was written before the second one
  // failed: the links are booked together or not at all.
  EXPECT_EQ(Betaald(open[0].Internfactuurnummer), Currency());
  EXPECT_EQ(Betaald(open[1].Internfactuurnummer), Currency());
  ASSERT_EQ(w.Koppelingen.size(), 2);
  // Once it is free again the same links book once.
  w.BetalingenVerwerken(Db());
  EXPECT_EQ(Betaald(open[0].Internfactuurnummer), C("2"));
  EXPECT_EQ(Betaald(open[1].Internfactuurnummer), C("3"));
  EXPECT_TRUE(w.Koppelingen.isEmpty());
  // The links were cleared by the successful booking, so a second call has nothing to book and the
  // amount stays 2 instead of becoming 4.
  w.BetalingenVerwerken(Db());
  EXPECT_EQ(Betaald(open[0].Internfactuurnummer), C("2"));
}

// With the administration's translations: the question as the user reads it.
TEST_P(TelebankingBoeken, TheQuestionIsMessage17200WithBothAmounts) {
  // The answers are used in the order they are given: yes for the first question and no for the
  // second, which is the order of the two results expected below.
  scope->AnswerButton(100);  // "&Ja"
  scope->AnswerButton(101);  // "&Nee"
  const TKoppelVraag vraag = KoppelVraagVenster(QStringLiteral("Telebanking"));
  const rTransactie t = Transactie("99.99", "x");
  const rOpenFactuur f = Factuur(1, "1", "", "100");
  EXPECT_TRUE(vraag(t, f));
  EXPECT_FALSE(vraag(t, f));
  EXPECT_EQ(scope->MessageNumbers(), QStringList({QStringLiteral("17200"), QStringLiteral("17200")}));
  EXPECT_EQ(scope->Dialogs()[0].title, QStringLiteral("Telebanking"));
  EXPECT_TRUE(scope->Dialogs()[0].instruction.contains(BedragNaarTekst2(C("99.99"))))
      << scope->Dialogs()[0].instruction.toStdString();
  EXPECT_TRUE(scope->Dialogs()[0].instruction.contains(BedragNaarTekst2(C("100"))));
}

// Runs each test of the fixture once per engine, with the engine's name in the name of the test.
INSTANTIATE_TEST_SUITE_P(Engines, TelebankingBoeken, ::testing::Values(deSQLite, dePostgreSQL), test::EngineName);

}  // namespace
}  // namespace brevanto
