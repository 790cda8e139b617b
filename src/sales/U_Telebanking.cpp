/*
 * Reads bank statements into transactions, links those to open invoices and books the links as
 * payments. Mt940Lezen and CsvLezen both decode the bytes with AfschriftTekst, cut them with
 * AfschriftRegels and give rTransactie rows; OpenFacturenLaden gives the invoices with their total
 * and open amount. TTelebankingWerk works on three lists: linking takes a row out of Transacties
 * and one out of Facturen and puts the pair in Koppelingen, and Ontkoppelen puts both back.
 * BetalingenVerwerken, the one place that writes to the database, books the pairs, makes the
 * report and empties Koppelingen.
 */
#include "sales/U_Telebanking.h"

#include "catalogue/U_Prijs.h"
#include "data/settings/U_Instellingen.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <deque>
#include <vector>

namespace brevanto {

namespace {

// Raw amounts count ten-thousandths, so one cent is raw 100.
const Currency kEenCent = Currency::FromRaw(100);

// The bytes 0x80..0x9F of Windows-1252; the rest is Latin-1.
constexpr char16_t kCp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString Afgekapt(const QString& tekst, int lengte) {
  return tekst.size() > lengte ? tekst.left(lengte) : tekst;
}

// ASCII digits only; QChar::isDigit would also take the digits of other scripts.
bool IsCijfer(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An empty text must fail here: all_of alone would answer true for it.
bool AlleCijfers(QStringView s) {
  return !s.isEmpty() && std::all_of(s.begin(), s.end(), IsCijfer);
}

// The tag of an MT940 line (":61:" gives "61"), empty for a line that is none.
QString Mt940Tag(const QString& regel) {
  // The closing colon must stand at position 2 to 5, so a tag has one to four characters: ":60F:"
  // has it at 4 and gives "60F". A text line that merely starts with a colon gives no tag unless a
  // second one follows that soon.
  if (regel.size() < 4 || regel[0] != QLatin1Char(':'))
    return {};
  const qsizetype eind = regel.indexOf(QLatin1Char(':'), 1);
  if (eind < 2 || eind > 5)
    return {};
  return regel.mid(1, eind - 1);
}

// The century is fixed at 2000: "240315" gives 15 March 2024. Six digits that are no calendar
// date, such as "240230", give an invalid QDate, which callers test with isValid.
QDate JJMMDD(QStringView s) {
  if (s.size() != 6 || !AlleCijfers(s))
    return {};
  return QDate(2000 + s.left(2).toInt(), s.mid(2, 2).toInt(), s.mid(4, 2).toInt());
}

// The statement line after ":61:". False when its date or amount does not
// read.
bool StatementLine(QStringView r, rTransactie& t) {
  // The fields have no separators, so each step reads one from the front of r and cuts it off; the
  // order of the steps is the format. "2403150315C125,50NTRFREF1//B7" gives 15 March 2024, skips
  // entry date 0315, then credit, 125.50, type NTRF, reference REF1 and number B7. On false t may
  // be half filled.
  t.Datum = JJMMDD(r.left(6));
  if (!t.Datum.isValid())
    return false;
  r = r.mid(6);
  // The entry date is four digits; a mark follows either way.
  if (r.size() >= 4 && AlleCijfers(r.left(4)))
    r = r.mid(4);
  const auto begint = [&](const char* mark) { return r.startsWith(QLatin1String(mark), Qt::CaseInsensitive); };
  // The second letter decides, the opposite way from a plain mark: "RC" counts as debit, "RD" as
  // credit.
  if (begint("RC") || begint("RD")) {
    // A reversed credit takes money off the account.
    t.Debit = r[1].toUpper() == QLatin1Char('C');
    r = r.mid(2);
  } else if (begint("C") || begint("D")) {
    t.Debit = r[0].toUpper() == QLatin1Char('D');
    r = r.mid(1);
  } else {
    return false;
  }
  // The funds code: the third letter of the currency.
  if (!r.isEmpty() && r[0].isLetter())
    r = r.mid(1);
  qsizetype n = 0;
  while (n < r.size() && (IsCijfer(r[n]) || r[n] == QLatin1Char(',')))
    ++n;
  const QStringView bedrag = r.left(n);
  // The count comes first on purpose: an empty amount has no comma and stops there, before
  // bedrag[0] would read past its end. "125" without a comma is refused, "125," is accepted.
  if (bedrag.count(QLatin1Char(',')) != 1 || !IsCijfer(bedrag[0]) || n > 15)
    return false;
  QString punt = bedrag.toString();
  punt.replace(QLatin1Char(','), QLatin1Char('.'));
  // "125," has become "125." by now; the bare point goes, so that "125" is what gets converted.
  if (punt.endsWith(QLatin1Char('.')))
    punt.chop(1);
  const std::optional<Currency> waarde = Currency::TryFromText(punt);
  if (!waarde)
    return false;
  t.Bedrag = *waarde;
  r = r.mid(n);
  // The type: N, S or F and three characters.
  if (r.size() < 4 || !QStringView(u"NSF").contains(r[0].toUpper()))
    return false;
  t.Transactietype = r.left(4).toString();
  r = r.mid(4);
  // Without "//" the whole rest is the reference and Referentienr is left as it was.
  const qsizetype scheiding = r.indexOf(u"//");
  if (scheiding >= 0) {
    t.Referentie = Afgekapt(r.left(scheiding).toString(), 34);
    t.Referentienr = Afgekapt(r.mid(scheiding + 2).trimmed().toString(), 16);
  } else {
    t.Referentie = Afgekapt(r.trimmed().toString(), 34);
  }
  return true;
}

// 1 and any value not listed give the semicolon.
QChar Scheidingsteken(int instelling) {
  switch (instelling) {
    case 0:
      return QLatin1Char(',');
    case 2:
      return QLatin1Char('\t');
    case 3:
      return QLatin1Char(' ');
    default:
      return QLatin1Char(';');
  }
}

// Takes off every quote at both ends, not just one pair. CsvVelden has already removed the
// enclosing quotes, but a doubled quote survives it as a single one: """abc""" comes out of it as
// "abc" and leaves here as abc.
QString Ontdaan(QString veld) {
  while (veld.startsWith(QLatin1Char('"')))
    veld.remove(0, 1);
  while (veld.endsWith(QLatin1Char('"')))
    veld.chop(1);
  return veld;
}

// Amounts compared as the texts the user sees compare: to the cent.
Currency OpCent(Currency c) {
  return c.RoundedTo(2);
}

// Many patterns searched at once in a text (Aho-Corasick): each invoice
// number and reference is a pattern; every transaction text is run through
// once, whatever the number of invoices.
class TPatroonZoeker {
 public:
  // The pattern's id (the same text gives the same id).
  int Toevoegen(const QString& patroon) {
    // Walks the tree from the root (node 0) and adds a node for each character that has no
    // transition yet, so patterns with the same beginning share nodes. All patterns must be added
    // before Afronden: a node made later would have no fail or output link.
    int knoop = 0;
    for (const QChar c : patroon) {
      const quint64 sleutel = Sleutel(knoop, c);
      const int gevonden = overgang_.Zoek(sleutel);
      if (gevonden >= 0) {
        knoop = gevonden;
      } else {
        const int nieuw = static_cast<int>(knopen_.size());
        knopen_.push_back({});
        overgang_.Zet(sleutel, nieuw);
        kinderen_.push_back({knoop, c.unicode(), nieuw});
        knoop = nieuw;
      }
    }
    // Ids are handed out from 0 without gaps, so a caller can use them as positions in a list of
    // Aantal() entries.
    if (knopen_[knoop].patroon < 0)
      knopen_[knoop].patroon = aantal_++;
    return knopen_[knoop].patroon;
  }
  int Aantal() const { return aantal_; }

  // The fail and output links, breadth first (the children were noted in
  // the order they were made, which is not breadth first: sort by depth).
  void Afronden() {
    // One pass is enough: a parent is always made before its child, so its depth is known when the
    // child comes up.
    std::vector<int> diepte(knopen_.size(), 0);
    for (const rKind& k : kinderen_)
      diepte[k.kind] = diepte[k.ouder] + 1;
    // A fail link points to a node nearer the root, and the loop below copies that node's output
    // link. Going by depth makes sure it is filled in by then.
    std::stable_sort(kinderen_.begin(), kinderen_.end(),
                     [&](const rKind& a, const rKind& b) { return diepte[a.kind] < diepte[b.kind]; });
    for (const rKind& k : kinderen_) {
      // The fail link leads to the longest proper ending of this node's text that is also in the
      // tree. The search starts at the parent's fail node; a child of the root starts at -1 and
      // falls back to the root, since from the root it would find itself.
      int f = k.ouder == 0 ? -1 : knopen_[k.ouder].fail;
      int doel = 0;
      while (f >= 0) {
        const int gevonden = overgang_.Zoek(Sleutel(f, QChar(k.teken)));
        if (gevonden >= 0) {
          doel = gevonden;
          break;
        }
        f = f == 0 ? -1 : knopen_[f].fail;
      }
      knopen_[k.kind].fail = doel;
      // With patterns "1023" and "23" the last node of "1023" fails to the last node of "23",
      // which ends a pattern and becomes its output link. That is how the shorter number is found
      // inside the longer one.
      knopen_[k.kind].uitvoer = knopen_[doel].patroon >= 0 ? doel : knopen_[doel].uitvoer;
    }
  }

  // Calls gevonden(id) for every occurrence of every pattern in tekst.
  template <class F>
  void Zoeken(const QString& tekst, F&& gevonden) const {
    // The text is never stepped back in: a character without a transition moves knoop up the fail
    // links until one fits or the root is reached, and the root stays put on a character it does
    // not know.
    int knoop = 0;
    for (const QChar c : tekst) {
      for (;;) {
        const int gevonden = overgang_.Zoek(Sleutel(knoop, c));
        if (gevonden >= 0) {
          knoop = gevonden;
          break;
        }
        if (knoop == 0)
          break;
        knoop = knopen_[knoop].fail;
      }
      // Reports the pattern ending at this node, if any, then the shorter ones ending at the same
      // character: after "1023" first "1023", then "23". A pattern occurring twice in the text is
      // reported twice.
      for (int u = knopen_[knoop].patroon >= 0 ? knoop : knopen_[knoop].uitvoer; u > 0; u = knopen_[u].uitvoer)
        gevonden(knopen_[u].patroon);
    }
  }

 private:
  struct rKnoop {
    int fail = 0;
    int uitvoer = 0;  // the nearest node on the fail chain that ends a pattern; 0 none
    int patroon = -1;
  };
  struct rKind {
    int ouder;
    char16_t teken;
    int kind;
  };
  // The character fills the low 16 bits and the node number the bits above, so no two pairs share
  // a key: node 3 with "A" (0x41) gives 0x30041.
  static quint64 Sleutel(int knoop, QChar c) { return (static_cast<quint64>(knoop) << 16) | c.unicode(); }

  std::vector<rKnoop> knopen_{rKnoop{}};
  std::vector<rKind> kinderen_;
  // The transitions (node, character) -> node in one open-addressed table:
  // a million of them are looked up for every statement, and a node-based
  // map spends that time in following pointers.
  class TOvergangen {
   public:
    // A negative waarde marks a free slot; node numbers stored here are 1 or higher. The loop has
    // no other end than a hit or a free slot, so it needs the free half that Zet keeps.
    int Zoek(quint64 sleutel) const {
      for (size_t i = Plek(sleutel);; i = (i + 1) & masker_) {
        if (vakken_[i].waarde < 0)
          return -1;
        if (vakken_[i].sleutel == sleutel)
          return vakken_[i].waarde;
      }
    }
    // Does not look whether the key is already there; Toevoegen calls it only after Zoek found
    // nothing. The table stays at most half full: 1024 slots take 512 entries and the 513th makes
    // it grow first.
    void Zet(quint64 sleutel, int waarde) {
      if ((aantal_ + 1) * 2 > vakken_.size())
        Groeien();
      size_t i = Plek(sleutel);
      while (vakken_[i].waarde >= 0)
        i = (i + 1) & masker_;
      vakken_[i] = {sleutel, waarde};
      ++aantal_;
    }

   private:
    struct rVak {
      quint64 sleutel = 0;
      int waarde = -1;
    };
    // The multiplication spreads keys that differ only in their character, and the shift drops the
    // weakest low bits of the product. The mask works as a remainder only while the number of
    // slots is a power of two, which 1024 and doubling keep true.
    size_t Plek(quint64 sleutel) const {
      return static_cast<size_t>((sleutel * 0x9E3779B97F4A7C15ULL) >> 20) & masker_;
    }
    // A slot depends on the mask, so every entry is placed again instead of copied. The mask and
    // the count must be set before that: Zet uses the one and counts up the other.
    void Groeien() {
      std::vector<rVak> oud = std::move(vakken_);
      vakken_.assign(std::max<size_t>(1024, oud.size() * 2), rVak{});
      masker_ = vakken_.size() - 1;
      aantal_ = 0;
      for (const rVak& v : oud)
        if (v.waarde >= 0)
          Zet(v.sleutel, v.waarde);
    }
    std::vector<rVak> vakken_ = std::vector<rVak>(1024);
    size_t masker_ = 1023;
    size_t aantal_ = 0;
  };
  TOvergangen overgang_;
  int aantal_ = 0;
};

}  // namespace

QString rOpenFactuur::FactuurnummerTekst() const {
  return Factuurnummer.ToText();
}

QString rOpenFactuur::Bedrag() const {
  return BedragNaarTekst2(Totaal);
}

QString rOpenFactuur::Openstaandbedrag() const {
  return BedragNaarTekst2(Openstaand);
}

QString AfschriftTekst(const QByteArray& bytes) {
  QByteArray b = bytes;
  if (b.startsWith("\xEF\xBB\xBF"))
    b.remove(0, 3);
  // UTF-8 is tried first because text in Windows-1252 with accents rarely passes as valid UTF-8.
  // One invalid sequence is enough to read the whole statement again byte by byte as Windows-1252.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString tekst = utf8.decode(b);
  if (!utf8.hasError())
    return tekst;
  tekst.clear();
  tekst.reserve(b.size());
  for (const char c : b) {
    // Plain char may be signed; without the cast a byte from 0x80 up could be negative and miss
    // the range test for the table.
    const auto u = static_cast<unsigned char>(c);
    tekst.append(u >= 0x80 && u < 0xA0 ? QChar(kCp1252[u - 0x80]) : QChar(u));
  }
  return tekst;
}

// CR, LF and CR LF each end one line. Empty lines are kept, so that a position in the list plus
// one is the line number in the statement: "a", CR LF, LF, "b" gives "a", "" and "b". A line end
// at the very end adds no empty line.
QStringList AfschriftRegels(const QString& tekst) {
  QStringList regels;
  qsizetype begin = 0;
  for (qsizetype i = 0; i < tekst.size(); ++i) {
    const QChar c = tekst[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
      continue;
    regels << tekst.mid(begin, i - begin);
    if (c == QLatin1Char('\r') && i + 1 < tekst.size() && tekst[i + 1] == QLatin1Char('\n'))
      ++i;
    begin = i + 1;
  }
  if (begin < tekst.size())
    regels << tekst.mid(begin);
  return regels;
}

rAfschrift Mt940Lezen(const QByteArray& bytes, bool alleenDebit) {
  rAfschrift afschrift;
  const QStringList regels = AfschriftRegels(AfschriftTekst(bytes));
  QString valuta;
  // Set while untagged lines still belong to the description of an information line. It is only
  // set once a transaction has been read, which is what makes alle.last() allowed below.
  bool vervolg = false;
  // Information lines belong to the statement line they follow; after any
  // other tag they are the statement's own.
  bool bijTransactie = false;
  QList<rTransactie> alle;
  for (int nr = 0; nr < regels.size(); ++nr) {
    QString regel = regels[nr];
    // The envelope's blocks before the text block, and its end.
    if (regel.startsWith(QLatin1Char('{'))) {
      const qsizetype tekstblok = regel.indexOf(QLatin1String("{4:"));
      if (tekstblok < 0) {
        vervolg = bijTransactie = false;
        continue;
      }
      regel = regel.mid(tekstblok + 3);
    }
    if (regel.startsWith(QLatin1Char('-'))) {
      vervolg = bijTransactie = false;
      continue;
    }
    const QString tag = Mt940Tag(regel);
    if (tag.isEmpty()) {
      // Continuation lines are joined with a CR. An empty line ends the description, and untagged
      // lines after it are dropped until the next information line.
      if (vervolg && !regel.isEmpty()) {
        QString& o = alle.last().Omschrijving;
        if (!o.isEmpty())
          o += QLatin1Char('\r');
        o += regel;
      } else {
        vervolg = false;
      }
      continue;
    }
    const QString inhoud = regel.mid(tag.size() + 2);
    vervolg = false;
    if (tag.startsWith(QLatin1String("60"))) {
      // Mark, date, then the currency.
      valuta = inhoud.mid(7, 3);
      bijTransactie = false;
    } else if (tag == QLatin1String("61")) {
      rTransactie t;
      t.Valuta = valuta;
      if (!StatementLine(inhoud, t)) {
        // One statement line that does not read ends the whole reading: the result then carries
        // the line number, counted from 1, and the line as it stood, and no transactions, not even
        // those read before it.
        afschrift.Fout = rAfschriftFout{nr + 1, regels[nr]};
        return afschrift;
      }
      alle << t;
      bijTransactie = true;
    } else if (tag == QLatin1String("86")) {
      if (bijTransactie) {
        QString& o = alle.last().Omschrijving;
        if (!o.isEmpty())
          o += QLatin1Char('\r');
        o += inhoud;
        vervolg = true;
      }
    } else {
      // A closing balance such as ":62F:" ends up here, so an information line after it is not
      // added to the last transaction.
      bijTransactie = false;
    }
  }
  // Counted before the choice between debit and credit, so it can be higher than the number of
  // transactions returned.
  afschrift.Gelezen = static_cast<int>(alle.size());
  for (const rTransactie& t : alle)
    if (t.Debit == alleenDebit)
      afschrift.Transacties << t;
  return afschrift;
}

rCsvIndeling CsvIndelingUitInstellingen() {
  rCsvIndeling i;
  i.Scheidingsteken = GetTelebanking_CSV_Separator();
  i.Datum = GetTelebanking_CSV_DateField();
  i.Valuta = GetTelebanking_CSV_CurrencyField();
  i.Bedrag = GetTelebanking_CSV_AmountField();
  i.Transactietype = GetTelebanking_CSV_TransactiontypeField();
  i.Referentie = GetTelebanking_CSV_ReferenceField();
  i.Omschrijving = GetTelebanking_CSV_DescriptionField();
  i.BedragInCenten = GetTelebanking_CSV_AmountInCents();
  i.KorteDatumnotatie = UserFormatSettings().ShortDateFormat;
  return i;
}

// Cuts one line into fields with the enclosing quotes removed: a;"b;c";d gives a, b;c and d.
// Inside quotes a doubled quote stands for one, and a quote in the middle of an unquoted field is
// plain text. A quote that is never closed takes in the rest of the line.
QStringList CsvVelden(const QString& regel, QChar scheidingsteken) {
  QStringList velden;
  QString veld;
  bool binnen = false;    // inside quotes
  bool begonnen = false;  // the field has text (or quotes)
  for (qsizetype i = 0; i < regel.size(); ++i) {
    const QChar c = regel[i];
    if (binnen) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < regel.size() && regel[i + 1] == QLatin1Char('"')) {
          veld += c;
          ++i;
        } else {
          binnen = false;
        }
      } else {
        veld += c;
      }
    } else if (c == scheidingsteken) {
      velden << veld;
      veld.clear();
      begonnen = false;
    } else if (c == QLatin1Char('"') && !begonnen) {
      binnen = begonnen = true;
    } else {
      veld += c;
      begonnen = true;
    }
  }
  // A separator at the end adds no empty field: "a;b;" gives two fields, while a;b;"" gives three
  // because the quotes count as a start. Rows can therefore differ in length, which CsvLezen
  // allows for.
  if (begonnen)
    velden << veld;
  return velden;
}

// Tries the workstation's order of day, month and year first, then eight digits as year, month,
// day, then six digits. With "dd-MM-yyyy" the order is "dmy", and "15-03-24" gives 15 March 2024.
// A text that fits none gives an invalid date.
QDate CsvDatum(const QString& tekst, const QString& korteDatumnotatie) {
  const QString d = Ontdaan(tekst).trimmed();
  const QChar sep = d.contains(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char('/');
  const QStringList delen = d.split(sep);
  if (delen.size() == 3 && std::all_of(delen.begin(), delen.end(), [](const QString& s) { return AlleCijfers(s); })) {
    // The order of day, month and year as the workstation writes them.
    QString volgorde;
    for (const QChar c : korteDatumnotatie.toLower())
      if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !volgorde.contains(c))
        volgorde += c;
    if (volgorde.size() == 3) {
      int dag = 0, maand = 0, jaar = 0;
      for (int i = 0; i < 3; ++i) {
        // Years of one or two digits fall in the 2000s, as in JJMMDD.
        const int w = delen[i].toInt();
        if (volgorde[i] == QLatin1Char('d'))
          dag = w;
        else if (volgorde[i] == QLatin1Char('m'))
          maand = w;
        else
          jaar = delen[i].size() <= 2 ? 2000 + w : w;
      }
      const QDate datum(jaar, maand, dag);
      if (datum.isValid())
        return datum;
    }
  }
  if (d.size() == 8 && AlleCijfers(d))
    return QDate(d.left(4).toInt(), d.mid(4, 2).toInt(), d.mid(6, 2).toInt());
  if (d.size() == 6)
    return JJMMDD(d);
  return {};
}

std::optional<Currency> CsvBedrag(const QString& tekst) {
  QString t = Ontdaan(tekst);
  t.remove(QLatin1Char(' '));
  t.remove(QChar(0x00A0));
  if (t.isEmpty())
    return std::nullopt;
  const qsizetype punt = t.lastIndexOf(QLatin1Char('.'));
  const qsizetype komma = t.lastIndexOf(QLatin1Char(','));
  // When both signs occur, the last one is the decimal sign and the other only groups: "1.234,56"
  // and "1,234.56" both become "1234.56". With a comma alone, "12,50" becomes "12.50".
  if (punt >= 0 && komma >= 0) {
    const QChar groep = punt > komma ? QLatin1Char(',') : QLatin1Char('.');
    t.remove(groep);
  }
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return Currency::TryFromText(t);
}

// Every line that is not blank gives a row, also when nothing in it reads: the date is then
// invalid and the amount 0. Unlike Mt940Lezen it reports no error and makes no choice between
// debit and credit.
QList<rTransactie> CsvLezen(const QByteArray& bytes, const rCsvIndeling& in) {
  QList<rTransactie> lijst;
  const QChar sep = Scheidingsteken(in.Scheidingsteken);
  for (const QString& regel : AfschriftRegels(AfschriftTekst(bytes))) {
    if (regel.trimmed().isEmpty())
      continue;
    const QStringList velden = CsvVelden(regel, sep);
    // Columns are counted from 1. With 0, or a column beyond the end of a short row, the field
    // keeps its default.
    const auto veld = [&](int kolom) -> std::optional<QString> {
      if (kolom <= 0 || kolom > velden.size())
        return std::nullopt;
      return velden[kolom - 1];
    };
    rTransactie t;
    if (const auto v = veld(in.Datum))
      t.Datum = CsvDatum(*v, in.KorteDatumnotatie);
    if (const auto v = veld(in.Valuta))
      t.Valuta = Afgekapt(Ontdaan(*v), 3);
    if (const auto v = veld(in.Bedrag)) {
      t.Bedrag = CsvBedrag(*v).value_or(Currency());
      // "1250" in cents becomes 12.50.
      if (in.BedragInCenten)
        t.Bedrag = t.Bedrag / 100;
    }
    if (const auto v = veld(in.Transactietype))
      t.Transactietype = Afgekapt(Ontdaan(*v), 4);
    if (const auto v = veld(in.Referentie))
      t.Referentie = Afgekapt(Ontdaan(*v), 34);
    if (const auto v = veld(in.Omschrijving))
      t.Omschrijving = Ontdaan(*v);
    lijst << t;
  }
  return lijst;
}

QList<rOpenFactuur> OpenFacturenLaden(TDbConnection& db, bool exclusiefBtw) {
  // Two reads of one moment, each handed on row by row as the engine reads
  // it: the lines of the open invoices as bare numbers (invoice, rate,
  // amount), then the open invoices in key order, each taking the sums of
  // its lines per rate. Neither is grouped or joined by the engine, so the
  // load grows with the invoices and lines it reads, and no statement's
  // result is held beside the list.
  const bool eigenMoment = !db.InTransaction();
  // Within a transaction of the caller both reads use that one, and ending it is left to the
  // caller.
  if (eigenMoment)
    db.StartSnapshot();
  // Ends the snapshot when a read raises. After the Commit below no transaction is open any more
  // and this does nothing.
  TFinally einde{[&] {
    if (eigenMoment && db.InTransaction())
      db.Rollback();
  }};
  struct rRegelsom {
    qint64 factuur;
    qint64 hoogte;  // VAT rate, raw
    qint64 bedrag;  // raw
  };
  std::vector<rRegelsom> regels;
  const auto raw = [](const TDbValue& v) { return v.IsNull() ? qint64(0) : v.ToDecimalRaw(); };
  db.ExecuteEach(QStringLiteral("SELECT A.FactuurReferentieNummer, A.BTWHoogte, A.Bedrag FROM Factuurartikel A "
                                "INNER JOIN Factuur G ON A.FactuurReferentieNummer = G.Nummer "
                                "WHERE COALESCE(G.Betaald, FALSE) = FALSE AND A.Bedrag IS NOT NULL"),
                 {}, [&](TDbRow& rij) {
                   regels.push_back({rij[0].ToInt64(), raw(rij[1]), raw(rij[2])});
                 });
  // By invoice, then rate: each rate's lines next to each other.
  std::sort(regels.begin(), regels.end(), [](const rRegelsom& x, const rRegelsom& y) {
    return x.factuur != y.factuur ? x.factuur < y.factuur : x.hoogte < y.hoogte;
  });
  // Position in regels, which only moves forward. This works because the lines are sorted by
  // invoice and the second read is ordered by F.Nummer; with another order invoices would lose
  // their lines.
  std::size_t volgende = 0;
  // The invoice's total from its lines: the amounts as stored, and without
  // VAT in the amounts the VAT of a rate once over its lines, as the
  // invoice prints it.
  const auto totaal = [&](qint64 factuur) {
    // Passes over lines of invoices the second read leaves out, such as those whose sale or
    // customer is not found by its joins.
    while (volgende < regels.size() && regels[volgende].factuur < factuur)
      ++volgende;
    Currency t;
    while (volgende < regels.size() && regels[volgende].factuur == factuur) {
      const qint64 hoogte = regels[volgende].hoogte;
      Currency som;
      for (; volgende < regels.size() && regels[volgende].factuur == factuur && regels[volgende].hoogte == hoogte;
           ++volgende)
        som += Currency::FromRaw(regels[volgende].bedrag);
      t += som;
      // Rounding once per rate matters: two lines of 10.02 at 21% make 20.04 with 4.21 VAT, while
      // rounding per line would give 2.10 twice, 4.20.
      if (exclusiefBtw)
        t += OpCent(som * Currency::FromRaw(hoogte) / 100);
    }
    return OpCent(t);
  };
  QList<rOpenFactuur> lijst;
  db.ExecuteEach(
      QStringLiteral(
          "SELECT F.Nummer, F.Factuurnummer, F.Datum, K.Bedrijfsnaam, K.Contactpersoon, K.StraatNummer, K.Plaats, "
          "V.Referentienummer, F.BedragBetaald FROM Factuur F "
          "INNER JOIN Verkoophandelingen V ON V.Nummer = CAST(F.Verkoophandelingnr AS INTEGER) "
          "INNER JOIN Klanten K ON K.Nummer = V.Klantnr "
          "WHERE COALESCE(F.Betaald, FALSE) = FALSE ORDER BY F.Nummer"),
      {}, [&](TDbRow& rij) {
        rOpenFactuur& f = lijst.emplace_back();
        f.Internfactuurnummer = static_cast<int>(rij[0].ToInt64());
        f.Factuurnummer = Currency::FromRaw(raw(rij[1]));
        f.Datum = rij[2].ToDate();
        f.Bedrijfsnaam = rij[3].ToText();
        f.Contactpersoon = rij[4].ToText();
        f.StraatNummer = rij[5].ToText();
        f.Plaats = rij[6].ToText();
        f.Referentienummer = rij[7].ToText();
        f.Totaal = totaal(rij[0].ToInt64());
        // An invoice without a paid amount counts as 0 paid; one that was overpaid gets a negative
        // open amount.
        f.Openstaand = OpCent(f.Totaal - Currency::FromRaw(raw(rij[8])));
      });
  if (eigenMoment)
    db.Commit();
  return lijst;
}

TKoppelVraag KoppelVraagVenster(const QString& titel) {
  // The title is captured by value because the function outlives this call.
  return [titel](const rTransactie& t, const rOpenFactuur& f) {
    return ShowMessageDialog(titel, 17200, BedragNaarTekst2(t.Bedrag), f.Openstaandbedrag(), kMsgJaNee) == kMrYes;
  };
}

bool TransactiePastBijFactuur(const rTransactie& t, const rOpenFactuur& f, bool exact) {
  const QString nr = f.FactuurnummerTekst();
  const QString& ref = f.Referentienummer;
  const auto past = [&](const QString& veld, const QString& waarde) {
    // Every text contains the empty text, so without this test an invoice without a reference
    // would fit every transaction.
    if (veld.isEmpty() || waarde.isEmpty())
      return false;
    // Containment also finds a short number inside a longer one: "17" fits a description with
    // "1017".
    return exact ? veld == waarde : veld.contains(waarde);
  };
  return past(t.Omschrijving, nr) || past(t.Omschrijving, ref) || past(t.Referentie, nr) || past(t.Referentie, ref);
}

namespace {

// Whether an open amount is a transaction's amount in cents, or one cent off.
bool OpenBedragPast(Currency open, Currency centen) {
  return open == centen || open == centen + kEenCent || open == centen - kEenCent;
}

}  // namespace

bool BedragPast(const rTransactie& t, const rOpenFactuur& f) {
  return OpenBedragPast(f.Openstaand, OpCent(t.Bedrag));
}

// Equal amounts are linked without a question; any other difference, even one cent, needs a yes
// from vraag, and without a vraag the link is refused. The pair is copied before the rows are
// removed. Positions after t and f shift down by one.
bool TTelebankingWerk::Koppelen(int t, int f, const TKoppelVraag& vraag) {
  if (t < 0 || t >= Transacties.size() || f < 0 || f >= Facturen.size())
    return false;
  if (Facturen[f].Openstaand != OpCent(Transacties[t].Bedrag) && !(vraag && vraag(Transacties[t], Facturen[f])))
    return false;
  Koppelingen << rKoppeling{Transacties[t], Facturen[f]};
  Facturen.removeAt(f);
  Transacties.removeAt(t);
  return true;
}

namespace {

// Sorts by key, stable, moving each row once: the rows are large and the
// lists long, so an order of positions is sorted instead of the rows.
template <class T, class K>
void OpSleutelSorteren(QList<T>& lijst, K sleutel) {
  // Rows with equal keys keep their order. The positions are compared through the keys, and a list
  // already in order comes out as 0, 1, 2 and so on, so that no row is moved.
  std::vector<qsizetype> volgorde(static_cast<size_t>(lijst.size()));
  for (size_t i = 0; i < volgorde.size(); ++i)
    volgorde[i] = static_cast<qsizetype>(i);
  std::stable_sort(volgorde.begin(), volgorde.end(),
                   [&](qsizetype a, qsizetype b) { return sleutel(lijst[a]) < sleutel(lijst[b]); });
  if (std::is_sorted(volgorde.begin(), volgorde.end()))
    return;
  QList<T> gesorteerd;
  gesorteerd.reserve(lijst.size());
  for (const qsizetype i : volgorde)
    gesorteerd.append(std::move(lijst[i]));
  lijst = std::move(gesorteerd);
}

}  // namespace

// The references compare as texts, not as numbers: "10" comes before "9".
void TTelebankingWerk::LijstenSorteren() {
  OpSleutelSorteren(Transacties, [](const rTransactie& t) -> const QString& { return t.Referentie; });
  OpSleutelSorteren(Facturen, [](const rOpenFactuur& f) -> const QString& { return f.Referentienummer; });
}

// Both rows return at the end of their lists, not at their old places; LijstenSorteren puts them
// in order again.
bool TTelebankingWerk::Ontkoppelen(int k) {
  if (k < 0 || k >= Koppelingen.size())
    return false;
  Transacties << Koppelingen[k].Transactie;
  Facturen << Koppelingen[k].Factuur;
  Koppelingen.removeAt(k);
  return true;
}

// Tries the pairs one by one, each invoice against the transactions in list order. Only the first
// that fits is offered to Koppelen; when that is refused the invoice is left alone. After a link f
// stays where it is, because the next invoice has moved into its place.
int TTelebankingWerk::AutomatischKoppelenDoorlopen(bool exact, bool bedragControle, const TKoppelVraag& vraag) {
  int gemaakt = 0;
  int f = 0;
  while (f < Facturen.size()) {
    bool gekoppeld = false;
    for (int t = 0; t < Transacties.size(); ++t) {
      if (!TransactiePastBijFactuur(Transacties[t], Facturen[f], exact))
        continue;
      if (bedragControle && !BedragPast(Transacties[t], Facturen[f]))
        continue;
      gekoppeld = Koppelen(t, f, vraag);
      break;
    }
    if (gekoppeld)
      ++gemaakt;
    else
      ++f;
  }
  return gemaakt;
}

// Makes the same links as AutomatischKoppelenDoorlopen, without comparing each invoice with each
// transaction. Every invoice text gets an id, the transactions are run through once to note which
// ids they hit, and each invoice then chooses from its noted transactions.
int TTelebankingWerk::AutomatischKoppelen(bool exact, bool bedragControle, const TKoppelVraag& vraag) {
  const int nT = static_cast<int>(Transacties.size());
  // Per compared text of an invoice: the transactions it fits, in list
  // order.
  std::vector<std::vector<int>> treffers;
  QHash<QString, int> patroon;  // exact: text -> id
  TPatroonZoeker zoeker;        // containment
  // Equal texts share an id and so one list of hits; an empty text gets -1 and hits nothing.
  const auto id = [&](const QString& tekst) -> int {
    if (tekst.isEmpty())
      return -1;
    if (!exact)
      return zoeker.Toevoegen(tekst);
    const auto it = patroon.constFind(tekst);
    if (it != patroon.constEnd())
      return *it;
    const int nieuw = static_cast<int>(patroon.size());
    patroon.insert(tekst, nieuw);
    return nieuw;
  };
  std::vector<std::pair<int, int>> factuurIds;
  factuurIds.reserve(static_cast<size_t>(Facturen.size()));
  for (const rOpenFactuur& f : Facturen)
    factuurIds.emplace_back(id(f.FactuurnummerTekst()), id(f.Referentienummer));
  treffers.resize(static_cast<size_t>(exact ? patroon.size() : zoeker.Aantal()));
  // Transactions come in ascending order, so each list is sorted and a repeat can only be the last
  // entry. The choice below relies on that order.
  const auto noteer = [&](int p, int t) {
    std::vector<int>& l = treffers[static_cast<size_t>(p)];
    if (l.empty() || l.back() != t)
      l.push_back(t);
  };
  if (exact) {
    for (int t = 0; t < nT; ++t)
      for (const QString* veld : {&Transacties[t].Omschrijving, &Transacties[t].Referentie})
        if (!veld->isEmpty())
          if (const auto it = patroon.constFind(*veld); it != patroon.constEnd())
            noteer(*it, t);
  } else {
    // After the last Toevoegen and before the first Zoeken, which needs the links.
    zoeker.Afronden();
    for (int t = 0; t < nT; ++t)
      for (const QString* veld : {&Transacties[t].Omschrijving, &Transacties[t].Referentie})
        zoeker.Zoeken(*veld, [&](int p) { noteer(p, t); });
    // One field can hold a text twice, and both fields can hold it.
    for (std::vector<int>& l : treffers)
      l.erase(std::unique(l.begin(), l.end()), l.end());
  }

  // Linked rows are only marked during the run: removing them here would shift the positions noted
  // in treffers.
  std::vector<char> tWeg(static_cast<size_t>(nT), 0);
  std::vector<char> fWeg(static_cast<size_t>(Facturen.size()), 0);
  // Each transaction's amount in cents once, not once per invoice it is
  // tried against.
  std::vector<Currency> centen;
  if (bedragControle) {
    centen.reserve(static_cast<size_t>(nT));
    for (const rTransactie& t : Transacties)
      centen.push_back(OpCent(t.Bedrag));
  }
  int gemaakt = 0;
  for (int f = 0; f < Facturen.size(); ++f) {
    const rOpenFactuur& factuur = Facturen[f];
    // The first transaction in list order that fits and counts.
    int beste = nT;
    // The invoice number and the reference each have a list, and the earliest usable transaction
    // of both wins. With 4 and 7 for the number and 2 and 9 for the reference, the first list
    // gives 4 and the second improves it to 2.
    for (const int p : {factuurIds[static_cast<size_t>(f)].first, factuurIds[static_cast<size_t>(f)].second}) {
      if (p < 0)
        continue;
      for (const int t : treffers[static_cast<size_t>(p)]) {
        // The list ascends, so nothing further on can be earlier than beste.
        if (t >= beste)
          break;
        if (tWeg[static_cast<size_t>(t)])
          continue;
        if (bedragControle && !OpenBedragPast(factuur.Openstaand, centen[static_cast<size_t>(t)]))
          continue;
        beste = t;
        break;
      }
    }
    if (beste == nT)
      continue;
    const rTransactie& t = Transacties[beste];
    // After a no, no other transaction is tried for this invoice; the transaction is not marked
    // and can still go to a later invoice.
    if (factuur.Openstaand != OpCent(t.Bedrag) && !(vraag && vraag(t, factuur)))
      continue;
    Koppelingen << rKoppeling{t, factuur};
    tWeg[static_cast<size_t>(beste)] = 1;
    fWeg[static_cast<size_t>(f)] = 1;
    ++gemaakt;
  }
  // The linked rows leave their lists at once, not one removal each.
  const auto opruimen = [](auto& lijst, const std::vector<char>& weg) {
    // The counter stands for the row's position, which holds because removeIf asks about each row
    // once, from front to back.
    qsizetype i = 0;
    lijst.removeIf([&](const auto&) { return weg[static_cast<size_t>(i++)] != 0; });
  };
  opruimen(Transacties, tWeg);
  opruimen(Facturen, fWeg);
  return gemaakt;
}

rVerwerkResultaat TTelebankingWerk::BetalingenVerwerken(TDbConnection& db, const std::function<void(int)>& voortgang) {
  rVerwerkResultaat res;
  struct rGeboekt {
    const rKoppeling* k;
    Currency betaald;
    bool volledig;
  };
  // Points into Koppelingen, which must therefore stay unchanged, also by voortgang, until the
  // report texts are made.
  std::vector<rGeboekt> geboekt;
  const int n = static_cast<int>(Koppelingen.size());
  // All links are booked in one transaction. When the database raises, Koppelingen has not been
  // emptied yet and still holds the pairs.
  TDbTransaction tx(db);
  for (int i = 0; i < n; ++i) {
    const rKoppeling& k = Koppelingen[i];
    // The amount goes in twice because both expressions in the UPDATE see the paid amount from
    // before it. With 40 paid of 100, a payment of 60 gives 100 and sets Betaald; one of 50 gives
    // 90 and leaves Betaald as it was.
    const QList<TDbValue> params{TDbValue::Decimal(k.Transactie.Bedrag.Raw()),
                                 TDbValue::Decimal(k.Transactie.Bedrag.Raw()),
                                 TDbValue::Decimal(k.Factuur.Totaal.Raw()), k.Factuur.Internfactuurnummer};
    // Relative: a payment booked meanwhile by another workstation stays.
    const TDbResult u = db.Execute(QStringLiteral("UPDATE Factuur SET BedragBetaald = COALESCE(BedragBetaald, 0) + ?, "
                                                  "Betaald = CASE WHEN COALESCE(BedragBetaald, 0) + ? >= ? THEN TRUE "
                                                  "ELSE COALESCE(Betaald, FALSE) END WHERE Nummer = ?"),
                                   params);
    // An invoice that is gone changes no row and does not appear in the report.
    if (u.rowsAffected > 0) {
      // Read back rather than calculated, so that the report also counts payments made since the
      // invoices were loaded.
      const TDbResult s = db.Execute(QStringLiteral("SELECT BedragBetaald, Betaald FROM Factuur WHERE Nummer = ?"),
                                     {k.Factuur.Internfactuurnummer});
      if (!s.IsEmpty())
        geboekt.push_back({&k, Currency::FromRaw(s.rows[0][0].ToDecimalRaw()), s.rows[0][1].ToBool()});
    }
    // Booking fills the first half of the progress, the report the second: with four links this
    // gives 13, 25, 38 and 50.
    if (voortgang)
      voortgang(static_cast<int>(std::lround(50.0 / n * (i + 1))));
  }
  tx.Commit();

  const auto begin = [](const rKoppeling& k) {
    return k.Factuur.FactuurnummerTekst() + QStringLiteral(" : ") + k.Factuur.Bedrijfsnaam + QStringLiteral(", ") +
           k.Factuur.Contactpersoon;
  };
  for (size_t i = 0; i < geboekt.size(); ++i) {
    const rGeboekt& g = geboekt[i];
    // The flag from the database decides, not the amounts. A partly paid invoice shows its total,
    // all that has been paid on it so far and what is still open.
    if (g.volledig)
      res.VolledigBetaald << begin(*g.k);
    else
      res.GedeeltelijkBetaald << begin(*g.k) + QStringLiteral(" (") + g.k->Factuur.Bedrag() + QStringLiteral(" - ") +
                                     BedragNaarTekst2(g.betaald) + QStringLiteral(" = ") +
                                     BedragNaarTekst2(g.k->Factuur.Totaal - g.betaald) + QStringLiteral(")");
    if (voortgang)
      voortgang(50 + static_cast<int>(std::lround(50.0 / static_cast<double>(geboekt.size()) * (i + 1))));
  }
  const QString streep(55, QLatin1Char('='));
  QStringList rapport;
  rapport << WoordSnelVertalen(QStringLiteral("Volledig betaalde facturen")) +
                 QStringLiteral(" (%1)").arg(res.VolledigBetaald.size())
          << streep << QString() << res.VolledigBetaald << QString()
          << WoordSnelVertalen(QStringLiteral("Gedeeltelijk betaalde facturen")) +
                 QStringLiteral(" (%1)").arg(res.GedeeltelijkBetaald.size())
          << streep << QString() << res.GedeeltelijkBetaald;
  res.Rapport = rapport.join(QLatin1Char('\n'));
  // Only now, after the last use of the pointers in geboekt; the result holds texts of its own.
  Koppelingen.clear();
  return res;
}

}  // namespace brevanto
