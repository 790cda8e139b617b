// The exchange of assortment exclusions and special prices.
#include "shell/commands/U_UitsluitingenSpeciaalprijzen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_DataSetHelpers.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_OpenSaveAbstract.h"
#include "foundation/U_System.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbError.h"
#include "platform/text/U_TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

namespace brevanto {

namespace {

// Moves assortment exclusions and special prices between the database and lists of text lines. The
// exports build their lines from queries and give them to CsvRegelsOpslaan; the imports take the
// lines of CsvRegelsLezen and write through the tables of DataMod_Ord. Those tables are shared, so
// the row each one stands on is part of the state, and the imports refresh them when done. Each
// import runs in one transaction: the exclusions import lets an exception end it before the
// commit, while the prices import drops the failing line and goes on as long as the transaction is
// usable.
constexpr int cMsgImportGestopt = 31520;
constexpr int cMsgPrijzenOnleesbaar = 31521;

TDbConnection& Db() {
  return DataMod_Ord->EDBDatabase.Connection();
}

void Openen(TDataSet* ds) {
  if (!ds->Active())
    ds->Open();
}

// True while a row is being edited or added. The imports ask this after an exception, so that
// Cancel is called only when there is a pending row.
bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

// The debtor numbers of a query's rows, comma-joined.
QString Debiteuren(const TDbResult& rijen) {
  QStringList nummers;
  // Rows without a debtor number are passed over, so they leave no empty element: 12, NULL, 15
  // gives "12,15". No customers at all gives an empty text.
  for (const TDbRow& rij : rijen.rows)
    if (!rij[0].IsNull())
      nummers << rij[0].ToText();
  return nummers.join(QLatin1Char(','));
}

// The number of the article with that code, the archive group left out; the
// lowest when several share the code.
std::optional<int> ArtikelBuitenArchief(const QString& code) {
  // MIN without grouping returns one row even when nothing matches, so "not found" shows as NULL
  // and not as an empty result. The separate IS NULL test keeps articles without a group: NULL <>
  // -2 is not true in SQL and would drop them.
  const TDbValue nummer = Db().Execute(QStringLiteral("SELECT MIN(Nummer) FROM Artikels WHERE Artikelcode = ? AND "
                                                      "(Artikelgroep IS NULL OR Artikelgroep <> -2)"),
                                       {code})
                              .Scalar();
  if (nummer.IsNull())
    return std::nullopt;
  return static_cast<int>(nummer.ToInt64());
}

// Unlike ArtikelBuitenArchief this also finds articles in the archive group, so the prices import
// can set a price on an archived article. The lowest number again wins when a code is shared.
std::optional<int> ArtikelMetCode(const QString& code) {
  const TDbValue nummer =
      Db().Execute(QStringLiteral("SELECT MIN(Nummer) FROM Artikels WHERE Artikelcode = ?"), {code}).Scalar();
  if (nummer.IsNull())
    return std::nullopt;
  return static_cast<int>(nummer.ToInt64());
}

QStringList Velden(const QString& regel) {
  QStringList velden;
  SplitOnChar(&velden, regel, QLatin1Char(';'));
  return velden;
}

// A text cut to the column's size, as a post would store it.
QString OpMaat(const TField& veld, const QString& tekst) {
  // A size of 0 means no limit. The imports must cut before they look a description up: with size
  // 5, "Kassa12" is stored as "Kassa", and a search for the full text would miss that row and add
  // another.
  return veld.Size() > 0 && tekst.size() > veld.Size() ? tekst.left(veld.Size()) : tekst;
}

bool BestandKiezenOpslaan(const QString& titel, QString& bestand) {
  TBRSaveDialog dialoog(QString(), QString(), ocdtCSV, WoordSnelVertalen(titel), false);
  if (!dialoog.Execute())
    return false;
  // Reached only after the window was confirmed; on cancel the caller's file name stays untouched.
  bestand = CsvBestandsnaam(dialoog.fFileName);
  return true;
}

bool BestandKiezenOpenen(const QString& titel, QString& bestand) {
  TBROpenDialog dialoog(QString(), ocdtCSV, WoordSnelVertalen(titel), false);
  if (!dialoog.Execute(false))
    return false;
  // Only the first of the chosen files is used. Without a list the typed name counts, with its
  // company folder macro expanded.
  bestand = dialoog.fFiles.isEmpty() ? ExpandCompanyFolderMacro(dialoog.fFileName) : dialoog.fFiles.first();
  return true;
}

}  // namespace

QString CsvBestandsnaam(const QString& gekozen) {
  const QFileInfo info(gekozen);
  // QFileInfo gives "." as the path of a bare name, which must stay bare: "prijzen.txt" becomes
  // "prijzen.csv", while "./prijzen.txt" keeps its "./".
  const QString map = info.path() == QLatin1String(".") && !gekozen.startsWith(QLatin1String("./"))
                          ? QString()
                          : info.path() + QLatin1Char('/');
  const QString naam = info.fileName();
  const qsizetype punt = naam.lastIndexOf(QLatin1Char('.'));
  // Only the last extension is replaced, so "a.b.txt" becomes "a.b.csv". A point in first position
  // starts the name and is no extension: ".prijzen" becomes ".prijzen.csv".
  return map + (punt > 0 ? naam.left(punt) : naam) + QStringLiteral(".csv");
}

void CsvRegelsOpslaan(const QStringList& regels, const QString& bestand) {
  SaveTextAsUTF8(regels, bestand, QStringConverter::Utf8, true, QStringLiteral("\r\n"));
}

QStringList CsvRegelsLezen(const QString& bestand) {
  QFile file(bestand);
  // Throwing here stops an import before it has opened a table or started its transaction.
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(bestand, file.errorString());
  QString tekst = DecodeText(file.readAll(), tNoBomRule::nbrWindows1252).text;
  // The pairs must go first. Replacing single CRs first would turn each CR LF into two line
  // breaks, and the blank lines between would stop the exclusions import.
  tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  tekst.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Splitting an empty text gives one empty element, which the step below removes, so an empty
  // file has no lines. Only one is removed: "a" followed by two line breaks still gives "a" and a
  // blank line.
  QStringList regels = tekst.split(QLatin1Char('\n'));
  // A line break at the end closes the last line; it opens no new one.
  if (!regels.isEmpty() && regels.last().isEmpty())
    regels.removeLast();
  return regels;
}

// --- exclusions ------------------------------------------------------------------------

QStringList AssortimentuitsluitingRegels() {
  TDataMod_Ord& dm = *DataMod_Ord;
  for (TDataSet* ds :
       {static_cast<TDataSet*>(dm.assortimentsuitsluiting_Table), static_cast<TDataSet*>(dm.assortuitslarts_Table),
        static_cast<TDataSet*>(dm.Klanten_Table), static_cast<TDataSet*>(dm.Artikels_Table)})
    Openen(ds);
  TDataSet& uitsluitingen = *dm.assortimentsuitsluiting_Table;
  QStringList regels;
  // Walks the shared table itself, so its cursor is left at the end and not on the row it had
  // before the export.
  for (uitsluitingen.First(); !uitsluitingen.Eof(); uitsluitingen.Next()) {
    const TDbValue nummer = uitsluitingen.FieldByName(QStringLiteral("nummer")).Value();
    const QString omschrijving = uitsluitingen.FieldByName(QStringLiteral("omschrijving")).AsString();
    // Fetched once per exclusion and repeated on each of its article lines.
    const QString klanten = Debiteuren(Db().Execute(
        QStringLiteral("SELECT Debiteurnr FROM Klanten WHERE assortimentsuitsluiting = ? ORDER BY Nummer"), {nummer}));
    // The inner join leaves out rows whose article no longer exists. An exclusion without articles
    // gives no line, so it is absent from the export.
    const TDbResult artikelen = Db().Execute(
        QStringLiteral("SELECT A.Artikelcode FROM assortuitslarts U INNER JOIN Artikels A ON A.Nummer = U.artnr "
                       "WHERE U.assortnr = ? ORDER BY U.artnr"),
        {nummer});
    for (const TDbRow& artikel : artikelen.rows)
      regels << omschrijving + QLatin1Char(';') + artikel[0].ToText() + QStringLiteral(";0;") + klanten;
  }
  return regels;
}

rCsvImportUitkomst AssortimentuitsluitingenImporteren(const QStringList& regels) {
  TDataMod_Ord& dm = *DataMod_Ord;
  TDataSet& uitsluitingen = *dm.assortimentsuitsluiting_Table;
  TDataSet& artikelen = *dm.assortuitslarts_Table;
  Openen(&uitsluitingen);
  Openen(&artikelen);
  rCsvImportUitkomst uitkomst;
  TDbTransaction transactie(Db());
  try {
    for (qsizetype i = 0; i < regels.size(); ++i) {
      const QStringList velden = Velden(regels[i]);
      if (velden.size() < 3) {
        // The break leads to the commit below, so the lines before this one are kept. The index
        // counts from 0: a third line "a;b" has two fields and gives 3.
        uitkomst.gestoptOpRegel = static_cast<int>(i + 1);
        break;
      }
      TField& omschrijvingVeld = uitsluitingen.FieldByName(QStringLiteral("omschrijving"));
      const QString omschrijving = OpMaat(omschrijvingVeld, velden[0]);
      // Exported lines of one exclusion follow each other, so the current row often is the right
      // one and the search can be skipped. The field reference reads whichever row the table
      // stands on, hence the test for an empty table first.
      const bool huidige = !uitsluitingen.IsEmpty() && omschrijvingVeld.AsString() == omschrijving;
      if (!huidige && !uitsluitingen.Locate(QStringLiteral("omschrijving"), {omschrijving})) {
        uitsluitingen.Append();
        omschrijvingVeld.SetAsString(omschrijving);
        uitsluitingen.Post();
      }
      const std::optional<int> artikel = ArtikelBuitenArchief(velden[1]);
      // The exclusion was already looked up or added above, so a line with an unknown article can
      // still leave a new exclusion behind.
      if (!artikel) {
        ++uitkomst.onbekend;
        continue;
      }
      // The search and the append below name only the article, not the exclusion. They depend on
      // this table following the row on which the exclusions table was placed above, so that step
      // must come first.
      const bool aanwezig = artikelen.Locate(QStringLiteral("artnr"), {*artikel});
      if (velden[2] == QLatin1String("0")) {
        if (!aanwezig) {
          artikelen.Append();
          artikelen.FieldByName(QStringLiteral("artnr")).SetAsInteger(*artikel);
          artikelen.Post();
        }
      } else if (velden[2] == QLatin1String("1")) {
        // A bound delete: the import asks nothing of the user, where the
        // component's checked deletion would.
        if (aanwezig) {
          Db().Execute(QStringLiteral("DELETE FROM assortuitslarts WHERE assortnr = ? AND artnr = ?"),
                       {uitsluitingen.FieldByName(QStringLiteral("nummer")).Value(), *artikel});
          // The delete went through the connection and not through this table. Without a refresh,
          // a later line with "0" for the same article could still find the deleted row and not
          // add it again.
          artikelen.Refresh();
        }
      }
      // A line whose article already was in the asked state counts here too, so importing the same
      // file twice gives the same number.
      ++uitkomst.verwerkt;
    }
    transactie.Commit();
  } catch (...) {
    // The tables outlive the import, so a half-filled row must not stay pending in them for their
    // next user.
    for (TDataSet* ds : {&uitsluitingen, &artikelen})
      if (InBewerking(*ds))
        ds->Cancel();
    throw;
  }
  // What the cursors hold was read while the import wrote.
  uitsluitingen.Refresh();
  artikelen.Refresh();
  return uitkomst;
}

void Action_Extra_Export_AssortimentuitsluitingExecute() {
  QString bestand;
  if (!BestandKiezenOpslaan(QStringLiteral("Assortimentuitsluitingen exporteren"), bestand))
    return;
  TBusyCursor bezig;
  CsvRegelsOpslaan(AssortimentuitsluitingRegels(), bestand);
}

void Action_Extra_Import_AssortimentuitsluitingExecute() {
  QString bestand;
  if (!BestandKiezenOpenen(QStringLiteral("Assortimentuitsluitingen importeren"), bestand))
    return;
  rCsvImportUitkomst uitkomst;
  {
    // The inner block ends the busy cursor before a message can appear.
    TBusyCursor bezig;
    uitkomst = AssortimentuitsluitingenImporteren(CsvRegelsLezen(bestand));
  }
  if (uitkomst.gestoptOpRegel > 0)
    ShowMessageDialog(QString(), cMsgImportGestopt, QString::number(uitkomst.gestoptOpRegel), QString(),
                      kMsgWaarschuwing);
}

// --- special prices ------------------------------------------------------------------------

QStringList SpecialeprijzenRegels() {
  TDbConnection& db = Db();
  // The outer join keeps the prices of a price type that no customer has; their debtor column is
  // NULL.
  const TDbResult rijen = db.Execute(
      // The debtor numbers are gathered once per price type, not once per
      // price: joined to every price, the customers would multiply the rows
      // that the grouping then has to sort back together.
      QStringLiteral("SELECT P.ArtikelNummer, P.PrijssoortNummer, A.Artikelcode, P.Prijs, S.Omschrijving, A.Nummer, "
                     "K.Debiteuren "
                     "FROM Artikelprijzen P "
                     "INNER JOIN Artikels A ON P.ArtikelNummer = A.Nummer "
                     "INNER JOIN Prijssoort S ON P.PrijssoortNummer = S.Nummer "
                     "LEFT OUTER JOIN (SELECT Prijssoort, %1 AS Debiteuren FROM Klanten "
                     "WHERE Prijssoort IS NOT NULL GROUP BY Prijssoort) K ON S.Nummer = K.Prijssoort "
                     "ORDER BY P.ArtikelNummer, P.PrijssoortNummer")
          .arg(db.ListAggregate(QStringLiteral("CAST(Debiteurnr AS VARCHAR(25))"), QStringLiteral(","))));
  const QChar scheiding = UserFormatSettings().DecimalSeparator;
  QStringList regels;
  regels.reserve(static_cast<qsizetype>(rijen.rows.size()));
  for (const TDbRow& rij : rijen.rows) {
    QString prijs = Currency::FromRaw(rij[3].ToDecimalRaw()).ToText();
    // The text form has a point as decimal sign, which is changed to the user's own. The import
    // turns a comma back into a point, so it reads either notation.
    prijs.replace(QLatin1Char('.'), scheiding);
    regels << rij[2].ToText() + QLatin1Char(';') + prijs + QLatin1Char(';') + rij[4].ToText() + QLatin1Char(';') +
                  rij[6].ToText();
  }
  return regels;
}

rCsvImportUitkomst SpecialeprijzenImporteren(const QStringList& regels) {
  TDataMod_Ord& dm = *DataMod_Ord;
  TDataSet& soorten = *dm.Prijssoort_Table;
  TDataSet& prijzen = *dm.ArtikelprijzenNG2_Table;
  Openen(&soorten);
  Openen(&prijzen);
  rCsvImportUitkomst uitkomst;
  // Remembers the number of each price type by its cut description, so a file with 500 prices of
  // one type looks that type up once.
  QHash<QString, int> soortNummers;
  TDbTransaction transactie(Db());
  for (const QString& regel : regels) {
    const QStringList velden = Velden(regel);
    if (velden.size() < 3) {
      ++uitkomst.overgeslagen;
      continue;
    }
    const std::optional<int> artikel = ArtikelMetCode(velden[0]);
    if (!artikel) {
      ++uitkomst.onbekend;
      continue;
    }
    QString prijsTekst = velden[1];
    // Only commas are changed and no thousands signs are removed: "12,50" becomes "12.50", but
    // "1.250,00" becomes "1.250.00".
    prijsTekst.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<Currency> prijs = Currency::TryFromText(prijsTekst);
    if (!prijs) {
      ++uitkomst.onleesbarePrijs;
      continue;
    }
    // The checks above touch no table, so only from here on can a line leave a pending row that
    // has to be cancelled.
    try {
      const QString omschrijving = OpMaat(soorten.FieldByName(QStringLiteral("Omschrijving")), velden[2]);
      auto soort = soortNummers.constFind(omschrijving);
      if (soort == soortNummers.cend()) {
        if (!soorten.Locate(QStringLiteral("Omschrijving"), {omschrijving})) {
          soorten.Append();
          soorten.FieldByName(QStringLiteral("Omschrijving")).SetAsString(omschrijving);
          soorten.Post();
        }
        // After a search or a post the table stands on the right row, so its number can be read
        // here. A type whose post failed never gets this far and is not remembered.
        soort = soortNummers.insert(omschrijving, soorten.FieldByName(QStringLiteral("Nummer")).AsInteger());
      }
      // The key is article first, then price type. A pair that occurs twice in the file is edited
      // the second time: with 10,00 and later 9,50 the price ends at 9,50 and both lines count as
      // processed.
      if (prijzen.FindKey({*artikel, *soort})) {
        prijzen.Edit();
      } else {
        prijzen.Append();
        prijzen.FieldByName(QStringLiteral("ArtikelNummer")).SetAsInteger(*artikel);
        prijzen.FieldByName(QStringLiteral("PrijssoortNummer")).SetAsInteger(*soort);
      }
      prijzen.FieldByName(QStringLiteral("Prijs")).SetAsCurrency(*prijs);
      prijzen.Post();
      ++uitkomst.verwerkt;
    } catch (const EAbort&) {
      if (InBewerking(prijzen))
        prijzen.Cancel();
    } catch (const std::exception&) {
      // Cancelling leaves the tables ready for the next line. The line dropped here is in none of
      // the counters, since the count comes after the post.
      if (InBewerking(prijzen))
        prijzen.Cancel();
      if (InBewerking(soorten))
        soorten.Cancel();
      // A failure that abandoned the transaction leaves nothing to go on with.
      if (Db().TransactionFailed())
        throw;
    }
  }
  // Also commits when some lines failed: the prices that were posted are kept.
  transactie.Commit();
  soorten.Refresh();
  prijzen.Refresh();
  // The import wrote through another table, so what this one holds may be out of date. It is not
  // opened just to be refreshed.
  if (dm.Artikelprijzen_Table->Active())
    dm.Artikelprijzen_Table->Refresh();
  return uitkomst;
}

void Action_Extra_Export_SpecialeprijzenExecute() {
  QString bestand;
  if (!BestandKiezenOpslaan(QStringLiteral("Speciale prijzen exporteren"), bestand))
    return;
  TBusyCursor bezig;
  CsvRegelsOpslaan(SpecialeprijzenRegels(), bestand);
}

void Action_Extra_Import_SpecialeprijzenExecute() {
  QString bestand;
  if (!BestandKiezenOpenen(QStringLiteral("Speciale prijzen importeren"), bestand))
    return;
  rCsvImportUitkomst uitkomst;
  {
    TBusyCursor bezig;
    uitkomst = SpecialeprijzenImporteren(CsvRegelsLezen(bestand));
  }
  // Only unreadable prices lead to a message; short lines and unknown articles are counted in the
  // result but not shown here.
  if (uitkomst.onleesbarePrijs > 0)
    ShowMessageDialog(QString(), cMsgPrijzenOnleesbaar, QString::number(uitkomst.onleesbarePrijs), QString(),
                      kMsgWaarschuwing);
}

}  // namespace brevanto
