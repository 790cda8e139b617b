/*
 * Writes one invented bank statement in two forms, MT940 and CSV, from the same transactions. Each
 * turn of the loop draws a kind, takes an unused invoice if the kind needs one, settles the amount
 * and adds it to the balance and to both texts. The counters in the result record how many of each
 * kind were made, so a reader of the statement can be checked against them. The same seed and
 * invoices repeat the same statement with the same standard library.
 */
#include "U_BenchAfschrift.h"

#include <QDate>

#include <random>

namespace brevanto::bench {

namespace {

QByteArray Mt940Bedrag(Currency c) {
  QByteArray t = c.Abs().ToText(2).toLatin1();
  t.replace('.', ',');
  return t;
}

// Quotes inside the text are doubled, so a semicolon or quote cannot end the field: a"b becomes
// "a""b".
QByteArray CsvTekst(const QString& s) {
  QString q = s;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return "\"" + q.toUtf8() + "\"";
}

}  // namespace

rBenchAfschrift SchrijfAfschrift(const std::vector<rAfschriftFactuur>& facturen, int transacties, unsigned seed) {
  rBenchAfschrift a;
  std::mt19937 rng(seed);
  // Both bounds are included.
  const auto tussen = [&](int van, int tot) { return std::uniform_int_distribution<int>(van, tot)(rng); };
  a.mt940 = ":20:BENCH" + QByteArray::number(seed) +
            "\r\n:25:NL91ABNA0417164300EUR\r\n:28C:00001/001\r\n"
            ":60F:C240101EUR0,00\r\n";
  a.csv = "Datum;Valuta;Bedrag;Type;Referentie;Omschrijving\r\n";
  const QDate dag(2024, 3, 1);
  Currency saldo;
  // Each invoice is paid at most once: a random sample without repeats.
  std::vector<size_t> volgorde(facturen.size());
  // Indices are shuffled, not the invoices, which stay as the caller gave them.
  for (size_t i = 0; i < volgorde.size(); ++i)
    volgorde[i] = i;
  std::shuffle(volgorde.begin(), volgorde.end(), rng);
  size_t volgende = 0;
  for (int i = 0; i < transacties; ++i) {
    // While invoices remain, ten kinds are equally likely: three in ten pay by number, two in ten
    // are debits. Once they run out, everything is kind 4, which needs none.
    const int soort = facturen.empty() || volgende >= volgorde.size() ? 4 : tussen(0, 9);
    // Null for kinds 4 and 7 to 9; their branches never touch f.
    const rAfschriftFactuur* f = soort < 7 && soort != 4 ? &facturen[volgorde[volgende++]] : nullptr;
    Currency bedrag;
    QString referentie = QStringLiteral("NONREF");
    QString omschrijving;
    bool debit = false;
    if (soort <= 2) {  // by number in the description
      bedrag = f->open;
      omschrijving = QStringLiteral("/TRTP/SEPA OVERBOEKING/IBAN/NL%1INGB000%2/NAME/KLANT %3/REMI/Factuur %4")
                         .arg(tussen(10, 99))
                         .arg(tussen(1000000, 9999999))
                         .arg(i)
                         .arg(f->nummer);
      ++a.opNummer;
    } else if (soort == 3) {  // by reference, or the number when it has none
      bedrag = f->open;
      referentie = f->referentie.isEmpty() ? f->nummer : f->referentie;
      omschrijving = QStringLiteral("Betaling bestelling");
      ++a.opReferentie;
    } else if (soort == 5) {  // a cent off
      // Raw 100 is one cent, so the amount is a cent under or over.
      bedrag = f->open + Currency::FromRaw(tussen(0, 1) == 0 ? -100 : 100);
      omschrijving = QStringLiteral("Factuur %1").arg(f->nummer);
      ++a.centVerschil;
    } else if (soort == 6) {  // in part
      bedrag = (f->open / 2).RoundedTo(2);
      omschrijving = QStringLiteral("Eerste termijn factuur %1").arg(f->nummer);
      ++a.deels;
    } else if (soort == 4 || soort == 7) {  // nobody's
      // From 1.00 up to 5,000.00.
      bedrag = Currency::FromRaw(tussen(100, 500000) * 100LL);
      omschrijving = QStringLiteral("Storting kas filiaal");
      ++a.onbekend;
    } else {  // debits: costs and suppliers
      bedrag = Currency::FromRaw(tussen(100, 200000) * 100LL);
      omschrijving = QStringLiteral("Incasso leverancier kenmerk %1").arg(tussen(1, 999999));
      debit = true;
      ++a.debet;
    }
    // An invoice of one cent, paid a cent short, would give zero; the least amount is a cent.
    if (bedrag.IsNegative() || bedrag.IsZero())
      bedrag = Currency::FromRaw(100);
    saldo += debit ? -bedrag : bedrag;
    // Stays within 1 to 28 March, before the closing date; transaction 28 starts again at the 1st.
    const QDate datum = dag.addDays(i % 28);
    a.mt940 += ":61:" + datum.toString(QStringLiteral("yyMMdd")).toLatin1() +
               datum.toString(QStringLiteral("MMdd")).toLatin1() + (debit ? "D" : "C") + Mt940Bedrag(bedrag) + "NTRF" +
               referentie.toLatin1() + "//B" + QByteArray::number(i) + "\r\n";
    // The structured description over lines of at most 65 characters, the
    // remittance part on a line of its own, as banks write it.
    const qsizetype remi = omschrijving.indexOf(QLatin1String("/REMI/"));
    const QByteArray kop = (remi > 0 ? omschrijving.left(remi) : omschrijving).toUtf8();
    // The tag takes 4 of the 65 characters, leaving 61: a text of 130 bytes is split into 61, 65
    // and 4.
    a.mt940 += ":86:" + kop.left(61) + "\r\n";
    for (qsizetype p = 61; p < kop.size(); p += 65)
      a.mt940 += kop.mid(p, 65) + "\r\n";
    if (remi > 0)
      a.mt940 += omschrijving.mid(remi).toUtf8() + "\r\n";
    a.csv += datum.toString(QStringLiteral("dd-MM-yyyy")).toLatin1() + ";EUR;" + (debit ? "-" : "") +
             Mt940Bedrag(bedrag) + ";TRF;" + referentie.toUtf8() + ";" + CsvTekst(omschrijving) + "\r\n";
  }
  // The opening balance is zero, so the closing one is the sum of all transactions.
  a.mt940 += ":62F:" + QByteArray(saldo.IsNegative() ? "D" : "C") + "240331EUR" + Mt940Bedrag(saldo) + "\r\n";
  return a;
}

}  // namespace brevanto::bench
