/*
 * Turns a semicolon-separated menu plan into typed records and writes them to the kel_ tables and
 * the article table. BulkmaaltijdenLezen takes the layout from the first line and throws on the
 * first bad one, so the writer only meets records that passed its checks. BulkmaaltijdenImporteren
 * opens the transaction and feeds the records one by one to TBulkSchrijver, which finds or makes
 * parent rows before the rows that carry their numbers, and counts into one shared rBulkVerslag.
 * BulkmaaltijdenImporterenUitBestand puts the file dialog, the progress window and the closing
 * message around both steps.
 */
#include "catalogue/U_Bulkmaaltijden.h"

#include "catalogue/D_ArtikelenVerwijderen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_System.h"
#include "platform/db/U_DbError.h"

#include <QFileInfo>
#include <QHash>

#include <cmath>

namespace brevanto {

namespace {

// Column sizes of the foodservice tables and the article code.
constexpr int kNaamLengte = 50;
// Compared with QString::size(), which counts UTF-16 units: a code of 20 units passes, one of 21
// ends the reading.
constexpr int kArtikelcodeLengte = 20;
constexpr int kEenheidLengte = 10;

// The place of course types and part labels an import makes: after the ones
// entered by hand.
constexpr int kImportVolgorde = 1000;

// Message numbers. kMsgNietGeimporteerd and kMsgGeimporteerd go to ShowMessageDialog as the number
// of the closing message; the others become text through Bericht.
constexpr int kMsgDatum = 32290;
constexpr int kMsgVelden = 32291;
constexpr int kMsgMenutype = 32292;
constexpr int kMsgTeLang = 32293;
constexpr int kMsgNietGeimporteerd = 32294;
constexpr int kMsgGeimporteerd = 32295;
constexpr int kMsgRegels = 32296;
constexpr int kMsgOvergeslagen = 32297;
constexpr int kMsgGeannuleerd = 32298;

QString Bericht(int nummer, const QString& a1 = QString(), const QString& a2 = QString()) {
  return GeefBericht(QString::number(nummer), a1, a2);
}

// Unlike a bad day or menu type, an unreadable quantity does not stop the import: "abc" is stored
// as 1.
Currency Hoeveelheid(const QString& tekst) {
  // A quantity that reads as no number counts as one unit.
  return Currency::FromDouble(StrToFloatTolerant(tekst, 1));
}

// Throws when the text is longer than maximum; a text of exactly that length passes. The line
// number goes into the exception as well as into its message.
void Lengte(int regelnr, const QString& tekst, int maximum) {
  if (tekst.size() > maximum)
    throw EBulkmaaltijdenFout(regelnr, Bericht(kMsgTeLang, QString::number(regelnr), tekst));
}

}  // namespace

// Gives a result only when every line passed, since a throw discards the records built so far. No
// lines at all is no error: it gives an empty record list, which callers test for.
rBulkBestand BulkmaaltijdenLezen(const QStringList& regels) {
  rBulkBestand bestand;
  if (regels.isEmpty())
    return bestand;
  // Splitting keeps empty parts, so "a;b;" counts as 3 fields. The first line decides for the
  // whole file: after a first line of 3 fields, a later one of 11 is read as a menu line and its
  // other fields are ignored. A first line of 4 fields selects the full layout and then fails the
  // count below, as 4 is less than 11.
  const qsizetype eerste = regels.first().split(u';').size();
  bestand.indeling = eerste == 3   ? tBulkIndeling::Menus
                     : eerste == 5 ? tBulkIndeling::MenusMetGangen
                                   : tBulkIndeling::Volledig;
  // The enumerators' values are the field counts 3, 5 and 11, so this cast only works while a
  // layout's value equals the number of fields it needs.
  const int nodig = static_cast<int>(bestand.indeling);
  bestand.regels.reserve(regels.size());
  for (qsizetype i = 0; i < regels.size(); ++i) {
    const int regelnr = static_cast<int>(i + 1);
    const QStringList v = regels[i].split(u';');
    // Extra fields are tolerated, missing ones are not. This test has to come before the indexing
    // below: v[10] may be read only once 11 fields are certain.
    if (v.size() < nodig || regels[i].isEmpty())
      throw EBulkmaaltijdenFout(regelnr, Bericht(kMsgVelden, QString::number(regelnr), QString::number(nodig)));
    rBulkRegel r;
    r.regelnr = regelnr;
    // A fixed format of our own, never the process's date settings.
    r.dag = QDate::fromString(v[0], QStringLiteral("d-M-yyyy"));
    // An impossible day such as 31-2-2025 gives an invalid date as well, and stops here.
    if (!r.dag.isValid())
      throw EBulkmaaltijdenFout(regelnr, Bericht(kMsgDatum, QString::number(regelnr), v[0]));
    // The size is tested first, as at(0) on an empty field would be out of range.
    if (v[1].size() != 1 || !v[1].at(0).isLetter())
      throw EBulkmaaltijdenFout(regelnr, Bericht(kMsgMenutype, QString::number(regelnr), v[1]));
    // "a" and "A" must end as the same type, because the menu type is part of the values by which
    // a kel_menusperdag row is found.
    r.menutype = v[1].toUpper();
    r.menu = v[2];
    Lengte(regelnr, r.menu, kNaamLengte);
    // With 3 fields these two stay empty. The writer goes by the layout and not by empty texts, so
    // an empty name in a longer layout is looked up like any other name.
    if (bestand.indeling != tBulkIndeling::Menus) {
      r.gangtype = v[3];
      r.menuartikel = v[4];
      Lengte(regelnr, r.gangtype, kNaamLengte);
      Lengte(regelnr, r.menuartikel, kNaamLengte);
    }
    if (bestand.indeling == tBulkIndeling::Volledig) {
      r.onderdeellabel = v[5];
      r.hoeveelheid = Hoeveelheid(v[6]);
      r.ingredient = v[7];
      r.artikelcode = v[8];
      r.eenheden = Hoeveelheid(v[9]);
      r.eenheid = v[10];
      Lengte(regelnr, r.onderdeellabel, kNaamLengte);
      Lengte(regelnr, r.ingredient, kNaamLengte);
      Lengte(regelnr, r.artikelcode, kArtikelcodeLengte);
      Lengte(regelnr, r.eenheid, kEenheidLengte);
    }
    bestand.regels.push_back(std::move(r));
  }
  return bestand;
}

// Builds the line count, then one line per kind of row even when its count is 0, then the skipped
// lines only when there are some.
QString rBulkVerslag::Tekst() const {
  QStringList soorten;
  // The words contain letters outside ASCII, such as the ë, so they are read as UTF-8 before they
  // are translated.
  const QList<QPair<const char*, int>> aantallen{{"Ingrediënten", ingredienten},
                                                 {"Artikelen", artikelen},
                                                 {"Porties", porties},
                                                 {"Menuartikelen", menuartikelen},
                                                 {"Onderdeellabels", onderdeellabels},
                                                 {"Menuartikellabels", menuartikellabels},
                                                 {"Labelingrediënten", labelingredienten},
                                                 {"Menu's", menus},
                                                 {"Gangtypes", gangtypes},
                                                 {"Menuonderdelen", menuonderdelen},
                                                 {"Menu's per dag", menusperdag}};
  for (const auto& [woord, n] : aantallen)
    soorten << WoordSnelVertalen(QString::fromUtf8(woord)) + QStringLiteral(": ") + QString::number(n);
  QStringList regelsTekst{Bericht(kMsgRegels, QString::number(regels)), soorten.join(QStringLiteral("\n"))};
  if (overgeslagen > 0)
    regelsTekst << Bericht(kMsgOvergeslagen, QString::number(overgeslagen));
  // After a cancel the counts would describe rows that were rolled back, so the whole text is
  // replaced rather than added to.
  if (geannuleerd)
    regelsTekst = QStringList{Bericht(kMsgGeannuleerd)};
  return regelsTekst.join(QStringLiteral("\n"));
}

namespace {

// Finds rows by the values a line names and makes the missing ones, within
// the import's transaction. What was found or made is remembered for the
// rest of the run: a plan names the same menus and dishes on many lines.
class TBulkSchrijver {
 public:
  // Keeps references only, so dm and verslag must outlive the writer. The statements run on the
  // data module's connection, the same one on which the caller opens its transaction.
  TBulkSchrijver(TDataMod_Ord& dm, rBulkVerslag& verslag)
      : dm_(dm), db_(dm.EDBDatabase.Connection()), verslag_(verslag) {}

  // The order follows the numbers: a row can be searched or made only when the numbers it refers
  // to are known. A line of the 3-field layout touches just kel_menu and kel_menusperdag; the
  // 5-field layout adds the dish, the course type and the menu part.
  void Regel(const rBulkRegel& r, tBulkIndeling indeling) {
    qint64 ingredient = 0, artikel = 0;
    if (indeling == tBulkIndeling::Volledig) {
      ingredient = Naam(QStringLiteral("kel_ingredientenbieb"), QStringLiteral("ingredientnr"), r.ingredient,
                        ingredienten_, verslag_.ingredienten);
      // The ingredient's name serves only to describe a new article; an article found by its code
      // is left as it is.
      artikel = Artikel(r.artikelcode, r.ingredient);
      // All four values identify a portion, so the same ingredient and article with 2 units
      // instead of 1 gives a second row.
      VindOfMaak(QStringLiteral("kel_ingredientenbiebporties"), QStringLiteral("ingredientportienr"),
                 {{QStringLiteral("ingredientnr"), ingredient},
                  {QStringLiteral("artikelnr"), artikel},
                  {QStringLiteral("eenheden"), TDbValue::Decimal(r.eenheden.Raw())},
                  {QStringLiteral("eenheid"), r.eenheid}},
                 porties_, verslag_.porties);
    }
    qint64 menuartikel = 0;
    // Comes before the labels and the menu parts, as both carry the dish's number.
    if (indeling != tBulkIndeling::Menus)
      menuartikel = Naam(QStringLiteral("kel_menuartikelen"), QStringLiteral("menuartikelnr"), r.menuartikel,
                         menuartikelen_, verslag_.menuartikelen);
    if (indeling == tBulkIndeling::Volledig) {
      const qint64 label = Naam(QStringLiteral("kel_onderdeellabels"), QStringLiteral("onderdeellabelnr"),
                                r.onderdeellabel, labels_, verslag_.onderdeellabels, true);
      // The label is tied to the dish and not to a menu or a day, so a dish served on two days
      // shares its labels and their ingredients.
      const qint64 menuartikellabel =
          VindOfMaak(QStringLiteral("kel_menuartikellabels"), QStringLiteral("menuartikellabelnr"),
                     {{QStringLiteral("menuartikelnr"), menuartikel}, {QStringLiteral("onderdeellabelnr"), label}},
                     menuartikellabels_, verslag_.menuartikellabels);
      LabelIngredient(menuartikellabel, ingredient, r.hoeveelheid);
    }
    const qint64 menu = Naam(QStringLiteral("kel_menu"), QStringLiteral("menunr"), r.menu, menus_, verslag_.menus);
    if (indeling != tBulkIndeling::Menus) {
      const qint64 gangtype = Naam(QStringLiteral("kel_gangtypes"), QStringLiteral("gangtypenr"), r.gangtype,
                                   gangtypes_, verslag_.gangtypes, true);
      VindOfMaak(QStringLiteral("kel_menuonderdelen"), QStringLiteral("menuonderdeelnr"),
                 {{QStringLiteral("menunr"), menu},
                  {QStringLiteral("gangtypenr"), gangtype},
                  {QStringLiteral("menuartikelnr"), menuartikel}},
                 menuonderdelen_, verslag_.menuonderdelen);
    }
    // Reached in every layout. Day, type and menu together identify the row, so one day and type
    // can hold several menus, while ten ingredient lines of one menu still make a single row.
    VindOfMaak(
        QStringLiteral("kel_menusperdag"), QStringLiteral("menusperdagnr"),
        {{QStringLiteral("dag"), r.dag}, {QStringLiteral("menutype"), r.menutype}, {QStringLiteral("menunr"), menu}},
        menusperdag_, verslag_.menusperdag);
  }

 private:
  using tWaarden = QList<QPair<QString, TDbValue>>;
  using tGeheugen = QHash<QString, qint64>;

  // The control character between the parts keeps ("ab", "c") and ("a", "bc") apart. Column and
  // table names are not in the key, so each table needs a memory of its own.
  static QString Sleutel(const tWaarden& waarden) {
    QStringList delen;
    for (const auto& [kolom, waarde] : waarden)
      delen << waarde.ToText();
    return delen.join(QChar(0x1f));
  }

  // The identity of the row with exactly these values, made when missing.
  qint64 VindOfMaak(const QString& tabel, const QString& identiteit, const tWaarden& waarden, tGeheugen& geheugen,
                    int& gemaakt, const tWaarden& extra = {}) {
    // The memory is asked before the database: a value repeated on many lines costs one search and
    // is counted at most once.
    const QString sleutel = Sleutel(waarden);
    if (const auto it = geheugen.constFind(sleutel); it != geheugen.constEnd())
      return it.value();
    QStringList voorwaarden, kolommen, vragen;
    QList<TDbValue> params;
    // Conditions and parameters are filled in the same loop, so that each placeholder meets its
    // own value.
    for (const auto& [kolom, waarde] : waarden) {
      voorwaarden << db_.Quote(kolom) + QStringLiteral(" = ?");
      params << waarde;
    }
    const TDbResult gevonden =
        db_.Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                        .arg(db_.Quote(identiteit), db_.Quote(tabel), voorwaarden.join(QStringLiteral(" AND "))),
                    params);
    qint64 nr = 0;
    if (!gevonden.IsEmpty()) {
      nr = gevonden.Scalar().ToInt64();
    } else {
      // The extra columns follow the searched ones here and in the value list below; both must
      // keep that order. They take no part in the search, so a course type entered by hand with
      // another place is still found by its name.
      for (const auto& [kolom, waarde] : waarden + extra) {
        kolommen << db_.Quote(kolom);
        vragen << QStringLiteral("?");
      }
      QList<TDbValue> invoer = params;
      for (const auto& [kolom, waarde] : extra)
        invoer << waarde;
      // RETURNING gives the new row's number in the same statement, ready for the rows that refer
      // to it.
      nr = db_.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                           .arg(db_.Quote(tabel), kolommen.join(u','), vragen.join(u','), db_.Quote(identiteit)),
                       invoer)
               .Scalar()
               .ToInt64();
      ++gemaakt;
    }
    // Found and made rows are remembered alike, but only a made one raised the counter.
    geheugen.insert(sleutel, nr);
    return nr;
  }

  // Finds or makes a row by its name alone. With volgorde a new row also gets kImportVolgorde as
  // its place; a row that was found keeps the place it has.
  qint64 Naam(const QString& tabel, const QString& identiteit, const QString& naam, tGeheugen& geheugen, int& gemaakt,
              bool volgorde = false) {
    return VindOfMaak(tabel, identiteit, {{QStringLiteral("naam"), naam}}, geheugen, gemaakt,
                      volgorde ? tWaarden{{QStringLiteral("volgorde"), kImportVolgorde}} : tWaarden{});
  }

  // The article by its code (on its index); a code not in the catalogue
  // gets an article of its own, posted through the data module so that it
  // is stamped and marked for publication as every new article.
  qint64 Artikel(const QString& code, const QString& ingredient) {
    // Remembered by code alone, so the first line with a new code decides the description: a code
    // used for "Tomaat" and later for "Ui" gives one article, "*** Tomaat".
    if (const auto it = artikelen_.constFind(code); it != artikelen_.constEnd())
      return it.value();
    // Several articles may share a code; the order makes the lowest number the choice on every
    // run.
    const TDbResult gevonden =
        db_.Execute(QStringLiteral("SELECT Nummer FROM Artikels WHERE Artikelcode = ? ORDER BY Nummer"), {code});
    qint64 nr = 0;
    if (!gevonden.IsEmpty()) {
      nr = gevonden.Scalar().ToInt64();
    } else {
      TMBTable* t = dm_.ArtikelBestandNG_Table;
      // Append needs an open table. A table opened here stays open afterwards.
      if (!t->Active())
        t->Open();
      t->Append();
      try {
        t->FieldByName(QStringLiteral("Omschrijving")).SetAsString(QStringLiteral("*** ") + ingredient);
        t->FieldByName(QStringLiteral("Artikelcode")).SetAsString(code);
        t->Post();
      } catch (...) {
        // Takes the shared table out of its insert state, so no half-filled article stays pending;
        // the error then goes on and ends the import.
        t->Cancel();
        throw;
      }
      // The number is not set here, so it is read from the current record after the post.
      nr = t->FieldByName(QStringLiteral("Nummer")).AsInteger();
      ++verslag_.artikelen;
    }
    artikelen_.insert(code, nr);
    return nr;
  }

  // The key (label, ingredient) holds one quantity: a line that names the
  // ingredient under its label with another quantity is left out and
  // counted.
  void LabelIngredient(qint64 label, qint64 ingredient, Currency hoeveelheid) {
    // The separator is needed: without it label 1 with ingredient 23 and label 12 with ingredient
    // 3 would both give "123".
    const QString sleutel = QString::number(label) + u'|' + QString::number(ingredient);
    // The first quantity of the run stands. After 0.5, another line with 0.5 passes silently and
    // one with 0.75 counts as skipped; raw values are compared, so no rounding plays a part.
    if (const auto it = labelingredienten_.constFind(sleutel); it != labelingredienten_.constEnd()) {
      if (it.value() != hoeveelheid.Raw())
        ++verslag_.overgeslagen;
      return;
    }
    const TDbResult gevonden = db_.Execute(QStringLiteral("SELECT eenheden FROM kel_menuartikellabelingredienten "
                                                          "WHERE menuartikellabelnr = ? AND ingredientnr = ?"),
                                           {label, ingredient});
    if (!gevonden.IsEmpty()) {
      const std::int64_t bestaand = gevonden.Scalar().ToDecimalRaw();
      // The stored quantity is remembered, not the one of this line, so later lines are compared
      // with what the table holds. With 2 stored, two lines that say 3 count as two skipped.
      labelingredienten_.insert(sleutel, bestaand);
      if (bestaand != hoeveelheid.Raw())
        ++verslag_.overgeslagen;
      return;
    }
    db_.Execute(QStringLiteral("INSERT INTO kel_menuartikellabelingredienten "
                               "(menuartikellabelnr, ingredientnr, eenheden) VALUES (?, ?, ?)"),
                {label, ingredient, TDbValue::Decimal(hoeveelheid.Raw())});
    labelingredienten_.insert(sleutel, hoeveelheid.Raw());
    ++verslag_.labelingredienten;
  }

  TDataMod_Ord& dm_;
  TDbConnection& db_;
  rBulkVerslag& verslag_;
  // These numbers may belong to rows that are not committed yet, so the memories are valid for one
  // transaction only; a writer must not be used again after a rollback.
  tGeheugen ingredienten_, porties_, menuartikelen_, labels_, menuartikellabels_, menus_, gangtypes_, menuonderdelen_,
      menusperdag_, artikelen_;
  // Holds the raw quantity and not a row number, as that is what LabelIngredient compares.
  QHash<QString, std::int64_t> labelingredienten_;
};

}  // namespace

// An empty file returns an empty report before the article table or the database is touched.
// Otherwise the counts are returned only after the commit.
rBulkVerslag BulkmaaltijdenImporteren(TDataMod_Ord& dm, const rBulkBestand& bestand, const tBulkVoortgang& voortgang) {
  rBulkVerslag verslag;
  if (bestand.regels.isEmpty())
    return verslag;
  TDbConnection& db = dm.EDBDatabase.Connection();
  TMBTable* artikelen = dm.ArtikelBestandNG_Table;
  // An article still being edited is posted before the transaction starts, so that a cancelled or
  // failed import does not take the user's own change back with it.
  if (artikelen->Active() && artikelen->State() != dsBrowse)
    artikelen->Post();
  TDbTransaction transactie(db);
  TBulkSchrijver schrijver(dm, verslag);
  const qsizetype n = bestand.regels.size();
  for (qsizetype i = 0; i < n; ++i) {
    schrijver.Regel(bestand.regels[i], bestand.indeling);
    ++verslag.regels;
    // Counts from the line's index, so it starts at 0 and 4 lines report 0, 25, 50 and 75; 100 is
    // reached only from 200 lines on.
    const int procent = static_cast<int>(std::lround(100.0 * static_cast<double>(i) / static_cast<double>(n)));
    // Without a progress function the import cannot be cancelled. The question is also asked after
    // the last line, where a cancel still discards everything.
    if (voortgang && !voortgang(procent)) {
      // The transaction's guard rolls everything back.
      rBulkVerslag afgebroken;
      afgebroken.geannuleerd = true;
      if (artikelen->Active())
        artikelen->Refresh();
      return afgebroken;
    }
  }
  transactie.Commit();
  return verslag;
}

// True means that the transaction was committed, even when every row already existed and nothing
// new was made. No choice of file, an empty file, an error and a cancel all give false.
bool BulkmaaltijdenImporterenUitBestand() {
  TBROpenDialog dialoog(QString(), ocdtCSV_TXT, WoordSnelVertalen(QStringLiteral("Bulkmaaltijden")), false);
  if (!dialoog.Execute(false) || dialoog.fFiles.isEmpty() || !QFileInfo(dialoog.fFiles.first()).isFile())
    return false;
  const QString titel = WoordSnelVertalen(QStringLiteral("Bulkmaaltijden"));
  rBulkVerslag verslag;
  try {
    // Lives inside the try block, as does the progress window, so both are gone before any of the
    // messages below is shown.
    TBusyCursor bezig;
    const rBulkBestand bestand = BulkmaaltijdenLezen(TekstRegels(LoadTextAutoDetect(dialoog.fFiles.first())));
    if (bestand.regels.isEmpty())
      return false;  // an empty file imports nothing and says nothing
    const TVordering vordering(-1, QString(), QString(), true, titel);
    // Closing the progress window is the cancel: the function then returns false and the import
    // stops after the current line.
    verslag = BulkmaaltijdenImporteren(*DataMod_Ord, bestand, [](int procent) {
      VorderingZetten(procent, QString());
      return !VorderingGesloten();
    });
  } catch (const EBulkmaaltijdenFout& e) {
    ShowMessageDialog(titel, kMsgNietGeimporteerd, QString(), QString(), kMsgWaarschuwing, -2, e.Tekst());
    return false;
  } catch (const EDatabaseError& e) {
    ShowMessageDialog(titel, kMsgNietGeimporteerd, QString(), QString(), kMsgWaarschuwing, -2, e.Message());
    return false;
  }
  ShowMessageDialog(titel, verslag.geannuleerd ? kMsgNietGeimporteerd : kMsgGeimporteerd, QString(), QString(),
                    verslag.geannuleerd ? kMsgWaarschuwing : kMsgInformatie, -2, verslag.Tekst());
  return !verslag.geannuleerd;
}

}  // namespace brevanto
