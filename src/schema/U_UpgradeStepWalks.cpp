/*
 * Carries an older database to newer layouts in steps that walk over rows or files in code, next
 * to plain UPDATE statements. A step reads its rows through the run's Db(), works out new values
 * in memory and writes them back through Exec(), usually one row at a time. The texts pass through
 * three steps that need their order: Step2004_026 writes memos to files in the texts folder,
 * Step2006_016 renames these to two-letter language codes, and Step2009_003 finds them by those
 * names and copies them into media block folders. Some steps skip a row that fails, others throw
 * and stop; several register the removal of their new files in case the upgrade is rolled back.
 */
#include "schema/U_UpgradeStepWalks.h"

#include "catalogue/mediablocks/U_MediaBlokMap.h"

#include "data/administrations/U_Mappen.h"

#include "foundation/U_LogFiles.h"
#include "foundation/U_files.h"
#include "platform/text/U_TextEncoding.h"
#include "schema/U_LegacyConversions.h"
#include "schema/U_UpgradeRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace brevanto {
namespace {

// The program's language codes, in order.
const QStringList kLanguageCodes = {"NL", "EN", "DE", "FR", "ES", "IT", "HR", "PT", "ET", "PL", "RU"};

// The key columns of a table, to write one row back.
QStringList KeyOf(TUpgradeRun& u, const QString& table) {
  const auto def = u.Db().ReadTable(table);
  // Without the table definition there is no key to address single rows by, so the caller's step
  // stops here rather than update too much.
  if (!def)
    throw EDatabaseError(dbeNotFound, QStringLiteral("Table %1 does not exist").arg(table));
  return def->key;
}

// Builds the WHERE text for one row, with one placeholder per key column in the order of the key;
// callers must bind the key values in that same order. IS NOT DISTINCT FROM is used because "= ?"
// never matches a NULL, so a row with a NULL key part would be missed.
QString KeyCondition(TUpgradeRun& u, const QStringList& key) {
  QStringList terms;
  for (const QString& k : key)
    terms << QStringLiteral("%1 IS NOT DISTINCT FROM ?").arg(u.Db().Quote(k));
  return terms.join(QStringLiteral(" AND "));
}

// Gives an empty text when the result lacks the column, so callers can ask for columns that not
// every database has and treat a missing one like an unfilled one.
QString Text(const TDbResult& r, const TDbRow& row, const QString& column) {
  const int i = r.ColumnIndex(column);
  return i < 0 ? QString() : row[i].ToText();
}

// Creates the folder when needed and writes through QSaveFile, which replaces the target only at
// commit: after a failure an existing file still has its former content. The result of write needs
// no test of its own, since commit returns false after a write error.
bool WriteBytes(const QString& fileName, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(fileName).path());
  QSaveFile f(fileName);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  f.write(bytes);
  return f.commit();
}

}  // namespace

// Replaces a text within a column by reading the rows, changing them in memory and writing back by
// key, so that the case rule is Qt's on both engines. The optional where is raw SQL, added with
// AND to the test that the column is not NULL.
void ReplaceInColumn(TUpgradeRun& u, const QString& table, const QString& column, const QString& from,
                     const QString& to, bool caseSensitive, const QString& where) {
  const QStringList key = KeyOf(u, table);
  QStringList quotedKey;
  for (const QString& k : key)
    quotedKey << u.Db().Quote(k);
  // The key columns come first and the text last, so the text stands at index key.size(): with a
  // key of two columns, 0 and 1 are the key and 2 is the text.
  const TDbResult rows = u.Db().Execute(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL%4")
                                            .arg(quotedKey.join(QStringLiteral(", ")), u.Db().Quote(column), table,
                                                 where.isEmpty() ? QString() : QStringLiteral(" AND ") + where));
  const QString update =
      QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, u.Db().Quote(column), KeyCondition(u, key));
  for (const TDbRow& row : rows.rows) {
    const QString before = row[key.size()].ToText();
    QString after = before;
    after.replace(from, to, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    // Rows without the searched text cost no UPDATE.
    if (after == before)
      continue;
    // The new text fills the placeholder of SET, and the key values follow for those of the WHERE
    // part.
    QList<TDbValue> params{after};
    for (int k = 0; k < key.size(); ++k)
      params << row[k];
    u.Exec(update, params);
  }
}

void Step2003_16_MemosToRichText(TUpgradeRun& u) {
  ConvertMemoColumnsToRichText(u.Db(), QStringLiteral("Artikels"), {QStringLiteral("Memo1"), QStringLiteral("Memo2")});
  ConvertMemoColumnsToRichText(u.Db(), QStringLiteral("ArtikelenTalen"),
                               {QStringLiteral("Memo1"), QStringLiteral("Memo2")});
}

// Copies six article fields into the invoice lines that refer to the article; the inner join
// leaves out lines whose article no longer exists. With onlyEmpty a line takes part only when its
// description is NULL or empty, but then all six fields are overwritten, not just the description.
void Step2004_001_InvoiceLinesFromArticles(TUpgradeRun& u, bool onlyEmpty) {
  const QString filter = onlyEmpty ? QStringLiteral(" AND (F.Omschrijving IS NULL OR F.Omschrijving = '')") : QString();
  const TDbResult rows = u.Db().Execute(
      QStringLiteral("SELECT F.Nummer, A.Omschrijving, A.Maat, A.Artikelcode, A.Artikelcode2, A.Barcode, "
                     "A.Grootboeknummer FROM Factuurartikel F INNER JOIN Artikels A ON A.Nummer = F.Artikelnr "
                     "WHERE 1 = 1%1")
          .arg(filter));
  for (const TDbRow& row : rows.rows) {
    // The try stands inside the loop, so a failing line costs only that line and the walk goes on
    // with the next.
    try {
      const TDbGuardedStatements guard(u.Db());
      u.Exec(QStringLiteral("UPDATE Factuurartikel SET Omschrijving = ?, Maat = ?, Artikelcode = ?, Artikelcode2 = ?, "
                            "Barcode = ?, Grootboeknummer = ? WHERE Nummer = ?"),
             {row[1].ToText(), row[2].ToText(), row[3].ToText(), row[4].ToText(), row[5].ToText(), row[6].ToText(),
              row[0]});
    } catch (const EDatabaseError&) {
      // A line whose values do not fit keeps what it had.
    }
  }
}

// Derives the delivery kind from the former yes/no columns: TRUE gives 1, while FALSE and NULL
// both fall to ELSE and give 0. With onlyNull, rows that already hold a kind keep it.
void Step2004_003_DeliveryKind(TUpgradeRun& u, bool onlyNull) {
  const QString filter = onlyNull ? QStringLiteral(" WHERE Levering IS NULL") : QString();
  u.Exec(QStringLiteral("UPDATE Verkoophandelingen SET Levering = CASE WHEN FactuurNaarBuitenland = TRUE THEN 1 ELSE 0 "
                        "END%1")
             .arg(filter));
  for (const char* table : {"Klanten", "Factuur"})
    u.Exec(QStringLiteral("UPDATE %1 SET Levering = CASE WHEN IntraLevering = TRUE THEN 1 ELSE 0 END%2")
               .arg(QLatin1String(table), filter));
}

// Moves the memo columns into one file per text and sets the column to NULL once the file is
// written. As only filled memos are read, a repeated run passes over those already moved.
// Step2006_016 and Step2009_003 rely on the file names made here.
void Step2004_026_MemosToTextFiles(TUpgradeRun& u) {
  struct rMemo {
    const char* table;
    const char* column;
    const char* key;
    bool language;
  };
  const rMemo memos[] = {
      {"Artikelgroepen", "Memo", "Artikelgroepnr", false},
      {"ArtikelgroepenTalen", "Memo", "Artikelgroepnr", true},
      {"Categorieen", "Memo", "Categorienr", false},
      {"CategorieenTalen", "Memo", "Categorienr", true},
      {"Subcategorieen", "Memo", "Subcategorienr", false},
      {"SubcategorieenTalen", "Memo", "Subcategorienr", true},
      {"Artikels", "Memo1", "Nummer", false},
      {"Artikels", "Memo2", "Nummer", false},
      {"ArtikelenTalen", "Memo1", "Artikelnummer", true},
      {"ArtikelenTalen", "Memo2", "Artikelnummer", true},
      {"Cataloguspaginas", "Memo", "Nummer", false},
      {"CataloguspaginasTalen", "Memo", "Nummer", true},
      {"Catalogusblokken", "BlobMemo", "Nummer", false},
      {"CatalogusblokkenTalen", "BlobMemo", "Nummer", true},
  };
  const QString texts = GeefMapTexts();
  for (const rMemo& m : memos) {
    const QString table = QLatin1String(m.table);
    const QString column = QLatin1String(m.column);
    const QString key = QLatin1String(m.key);
    if (!u.Has(table, column))
      continue;  // a later version no longer has the column
    const QString language = m.language ? QStringLiteral(", Taalcode") : QString();
    // Language tables add Taalcode as a second column, which pushes the memo from index 1 to index
    // 2. Number and code together also address the row in the UPDATE below.
    const TDbResult rows = u.Db().Execute(
        QStringLiteral("SELECT %1%2, %3 FROM %4 WHERE %3 IS NOT NULL").arg(key, language, column, table));
    const int valueIndex = m.language ? 2 : 1;
    for (const TDbRow& row : rows.rows) {
      QString code = row[0].ToText();
      if (m.language)
        code += u'_' + row[1].ToText();
      // The text files hold RTF: a plain memo becomes a document of its
      // text; a stream of the former editor is kept as it was stored.
      const TDbValue& value = row[valueIndex];
      // For Memo1 of article 5 in ArtikelenTalen with code N the name is
      // "artikelentalen.db_memo1_5_n.rvf"; the same memo in Artikels gives
      // "artikels.db_memo1_5.rvf". The whole name is lower case, the language code included.
      const QString name = (table + QStringLiteral(".db_") + column + u'_' + code + QStringLiteral(".rvf")).toLower();
      bool converted = true;
      // A blob is handed over byte for byte, since a detour through text could change it; any
      // other kind of value goes in as UTF-8.
      const QByteArray bytes =
          MemoAsRichTextFile(value.Kind() == TDbValue::vkBlob ? value.Blob() : value.ToText().toUtf8(), &converted);
      if (!converted)
        WriteLogLine(1, QStringLiteral("The memo of %1 is kept as it was stored: it is no text or RTF").arg(name));
      // The file must be on disk before the column is cleared. A failed write throws, so the memo
      // of that row is still in the database.
      if (!WriteBytes(texts + u'/' + name, bytes))
        throw EDatabaseError(dbeIoError, QStringLiteral("Cannot write %1").arg(name));
      if (m.language)
        u.Exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ? AND Taalcode = ?").arg(table, column, key),
               {row[0], row[1]});
      else
        u.Exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 = ?").arg(table, column, key), {row[0]});
    }
  }
}

// Writes stored pictures out as JPEG files and changes nothing in the database. Blocks become
// "12.jpg" and their language versions "12_N.jpg" in the one folder, group pictures go to the
// other.
void Step2004_039_PicturesToFiles(TUpgradeRun& u) {
  const QString blocks = GeefMapPicturesCatalogbloks();
  const QString groups = GeefMapPicturesGroups();
  // The language rows are read without a Formaat3 of their own, so the blocks that pass the test
  // are remembered here and decide which language pictures are written.
  QList<TDbValue> picturedBlocks;
  for (const TDbRow& row :
       u.Db().Execute("SELECT Nummer, Graphic, Formaat3 FROM Catalogusblokken WHERE Graphic IS NOT NULL").rows) {
    if (row[2].ToText().toUpper() != QLatin1String("I"))
      continue;
    picturedBlocks << row[0];
    u.KeepSessionAlive();
    GraphicToJpegFile(row[1].ToBytes(), blocks + u'/' + row[0].ToText() + QStringLiteral(".jpg"), 99);
  }
  for (const TDbValue& block : picturedBlocks)
    for (const TDbRow& row :
         u.Db()
             .Execute("SELECT Taalcode, Graphic FROM Catalogusblokkentalen WHERE Nummer = ? AND Graphic IS NOT NULL",
                      {block})
             .rows) {
      u.KeepSessionAlive();
      GraphicToJpegFile(row[1].ToBytes(), blocks + u'/' + block.ToText() + u'_' + row[0].ToText() + ".jpg", 99);
    }
  // The three group tables share one folder and may use the same numbers; the prefix keeps group 3
  // ("G_3.jpg") apart from category 3 ("C_3.jpg").
  const struct {
    const char* table;
    const char* key;
    const char* prefix;
  } groupTables[] = {{"Artikelgroepen", "Artikelgroepnr", "G_"},
                     {"Categorieen", "Categorienr", "C_"},
                     {"Subcategorieen", "Subcategorienr", "S_"}};
  for (const auto& g : groupTables)
    for (const TDbRow& row : u.Db()
                                 .Execute(QStringLiteral("SELECT %1, Graphic FROM %2 WHERE Graphic IS NOT NULL")
                                              .arg(QLatin1String(g.key), QLatin1String(g.table)))
                                 .rows) {
      u.KeepSessionAlive();
      GraphicToJpegFile(row[1].ToBytes(), groups + u'/' + QLatin1String(g.prefix) + row[0].ToText() + ".jpg", 99);
    }
}

// Splits the address and contact fields of the customer table into rows of Adressen and
// Contactpersonen, and then links the sales to them. The splitting happens only while Adressen is
// empty; the linking runs each time, so it also serves addresses that were there already.
void Step2004_044_AddressesAndContacts(TUpgradeRun& u) {
  // Once one address is stored, a repeated run skips this whole block. Without the test it would
  // add the addresses again and append the house number to the street a second time.
  if (u.Db().Execute("SELECT 1 FROM Adressen LIMIT 1").IsEmpty()) {
    // All columns are read and looked up by name later, because the set of columns can differ
    // between databases. The result stays in memory, so the UPDATE of Klanten further down does
    // not affect what is read from it.
    const TDbResult customers = u.Db().Execute("SELECT * FROM Klanten");
    const QStringList nine = {"Straatnummer", "Huisnummer", "Huisnrtoevoeging", "Postcode", "Plaats",
                              "Land",         "Telefoon",   "MobieleTelefoon",  "Fax"};
    // Each insert of an address or contact stands alone: one that fails is
    // left out.
    const auto insertAddress = [&](const TDbValue& customer, const QString& type, int order, const QStringList& v) {
      try {
        const TDbGuardedStatements guard(u.Db());
        // The street is passed twice: once as the description of the address and once as the
        // street itself.
        u.Exec(
            "INSERT INTO Adressen (Relatietype, Relatienummer, Adrestype, Volgorde, Omschrijving, Straat, Huisnummer, "
            "HuisnrToevoeging, Postcode, Plaats, Land, Telefoon, MobieleTelefoon, Fax) "
            "VALUES ('K', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {customer, type, order, v[0], v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]});
      } catch (const EDatabaseError&) {
      }
    };
    for (const TDbRow& c : customers.rows) {
      const TDbValue customer = c[customers.ColumnIndex("Nummer")];
      int order = 1;
      // The first address set with any content is stored a second time as type F. A customer with
      // a main and an Afl address gets P with order 1, F with 2 and A with 3; one with only an Afl
      // address gets A with 1 and F with 2.
      bool invoiceAddressMade = false;
      const struct {
        QString prefix, street, type;
      } sets[] = {{"", "Straatnummer", "P"}, {"Vest", "VestStraat", "V"}, {"Afl", "AflStraatnummer", "A"}};
      for (const auto& s : sets) {
        QStringList values;
        // The other columns are the prefix plus the plain name, such as VestPostcode. The street
        // is named in full in each set, because VestStraat does not follow that pattern.
        for (const QString& column : nine)
          values << Text(customers, c, column == QLatin1String("Straatnummer") ? s.street : s.prefix + column);
        // A set without a single filled field makes no row and uses up no order number. Columns
        // that do not exist count as empty here.
        if (std::all_of(values.begin(), values.end(), [](const QString& v) { return v.isEmpty(); }))
          continue;
        insertAddress(customer, s.type, order++, values);
        if (!invoiceAddressMade) {
          insertAddress(customer, "F", order++, values);
          invoiceAddressMade = true;
        }
      }
    }
    // At most one contact is made per customer, with order 1. The surname field Contactpersoon
    // also serves as its keyword.
    for (const TDbRow& c : customers.rows) {
      const auto t = [&](const char* column) { return Text(customers, c, QLatin1String(column)); };
      bool any = false;
      for (const char* column :
           {"Aanhef", "CpAdresAanhef", "CpTitel", "CpVoorletters", "CpVoornaam", "CpTussenvoegsel", "Contactpersoon",
            "CpAchtervoegsel", "CpFunctie", "CpAfdeling", "CpTelefoon", "CpMobieleTelefoon", "CpEmail"})
        any = any || !t(column).isEmpty();
      const int birth = customers.ColumnIndex("GeboorteDatum");
      // A missing column gives a NULL value, which can be bound like any other. A birth date alone
      // is enough to make a contact, even when every text field is empty.
      const TDbValue birthDate = birth < 0 ? TDbValue() : c[birth];
      if (!any && birthDate.IsNull())
        continue;
      try {
        const TDbGuardedStatements guard(u.Db());
        u.Exec(
            "INSERT INTO Contactpersonen (Relatietype, Relatienummer, Volgorde, Trefwoord, Aanhef, AdresAanhef, "
            "Titel, Voorletters, Voornaam, Tussenvoegsel, Achternaam, Achtervoegsel, Functie, Afdeling, Telefoon, "
            "MobieleTelefoon, Email, Geboortedatum) VALUES ('K', ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {c[customers.ColumnIndex("Nummer")], t("Contactpersoon"), t("Aanhef"), t("CpAdresAanhef"), t("CpTitel"),
             t("CpVoorletters"), t("CpVoornaam"), t("CpTussenvoegsel"), t("Contactpersoon"), t("CpAchtervoegsel"),
             t("CpFunctie"), t("CpAfdeling"), t("CpTelefoon"), t("CpMobieleTelefoon"), t("CpEmail"), birthDate});
      } catch (const EDatabaseError&) {
      }
    }
    // Only when both columns exist are the separate parts joined back into the single fields of
    // Klanten.
    if (customers.ColumnIndex("Straatnummer") >= 0 && customers.ColumnIndex("CpVoorletters") >= 0) {
      for (const TDbRow& c : customers.rows) {
        const auto t = [&](const char* column) { return Text(customers, c, QLatin1String(column)); };
        // Empty parts add no space: "Kerkstraat", "12" and "a" become "Kerkstraat 12 a", and
        // without an addition "Kerkstraat 12".
        QString street = t("Straatnummer");
        for (const char* part : {"Huisnummer", "Huisnrtoevoeging"})
          if (!t(part).isEmpty())
            street += u' ' + t(part);
        // Initials go before the first name, which is used only when there are none: "J.", "van"
        // and "Dijk" become "J. van Dijk".
        QString contact = !t("CpVoorletters").isEmpty() ? t("CpVoorletters") : t("CpVoornaam");
        for (const char* part : {"CpTussenvoegsel", "Contactpersoon", "CpAchtervoegsel"})
          if (!t(part).isEmpty())
            contact += u' ' + t(part);
        u.Exec("UPDATE Klanten SET Straatnummer = ?, Contactpersoon = ? WHERE Nummer = ?",
               {street, contact, c[customers.ColumnIndex("Nummer")]});
      }
    }
  }
  // Every sale points at its customer's first postal address and first
  // contact person. The sale's customer number is a decimal column: compared
  // as an integer (only where it is one, as before), the relation's index
  // finds the rows; a decimal comparison would read every address for every
  // sale on PostgreSQL.
  const QString customer = QStringLiteral("CAST(Verkoophandelingen.Klantnr AS BIGINT)");
  // A number such as 12.5 does not equal its own cast and is left out, so it cannot be linked to
  // customer 12 or 13.
  const QString integral = QStringLiteral("Klantnr = CAST(Klantnr AS BIGINT)");
  // The EXISTS test repeats the condition of the subqueries. Without it, a sale whose customer has
  // no such address would have its address numbers overwritten with NULL. The lowest order wins,
  // then the lowest number, which makes the choice the same on each run.
  u.Exec(QStringLiteral(
             "UPDATE Verkoophandelingen SET "
             "Postadresnr = (SELECT A.Nummer FROM Adressen A WHERE A.Relatietype = 'K' AND A.Relatienummer = %1 "
             "AND A.Adrestype = 'P' ORDER BY A.Volgorde, A.Nummer LIMIT 1), "
             "Afleveradresnr = (SELECT A.Nummer FROM Adressen A WHERE A.Relatietype = 'K' AND A.Relatienummer = %1 "
             "AND A.Adrestype = 'P' ORDER BY A.Volgorde, A.Nummer LIMIT 1) "
             "WHERE %2 AND EXISTS (SELECT 1 FROM Adressen A WHERE A.Relatietype = 'K' AND A.Relatienummer = %1 "
             "AND A.Adrestype = 'P')")
             .arg(customer, integral));
  // Same pattern for the contacts: sales of customers without a contact keep what they had.
  u.Exec(QStringLiteral("UPDATE Verkoophandelingen SET "
                        "Postcontactnr = (SELECT C.Nummer FROM Contactpersonen C WHERE C.Relatietype = 'K' AND "
                        "C.Relatienummer = %1 ORDER BY C.Volgorde, C.Nummer LIMIT 1), "
                        "Aflevercontactnr = (SELECT C.Nummer FROM Contactpersonen C WHERE C.Relatietype = 'K' AND "
                        "C.Relatienummer = %1 ORDER BY C.Volgorde, C.Nummer LIMIT 1) "
                        "WHERE %2 AND EXISTS (SELECT 1 FROM Contactpersonen C WHERE C.Relatietype = 'K' AND "
                        "C.Relatienummer = %1)")
             .arg(customer, integral));
}

void Step2004_045_UpperCaseKeywords(TUpgradeRun& u, const QString& table) {
  // Upper case as the program writes it (beyond ASCII), the same on both
  // engines.
  const TDbResult rows =
      u.Db().Execute(QStringLiteral("SELECT Nummer, Trefwoord FROM %1 WHERE Trefwoord IS NOT NULL").arg(table));
  for (const TDbRow& row : rows.rows) {
    const QString keyword = row[1].ToText();
    // Only keywords that change are written. The new text can be longer than the old one, as Qt
    // turns "ß" into "SS".
    if (keyword != keyword.toUpper())
      u.Exec(QStringLiteral("UPDATE %1 SET Trefwoord = ? WHERE Nummer = ?").arg(table), {keyword.toUpper(), row[0]});
  }
}

// Brings the one-letter codes to two letters in Talen and in the language tables listed below.
// ArtikelenTalen is not among them; Step2006_028 handles it row by row, because an article may
// already have a row with the new code.
void Step2006_015_TwoLetterLanguageCodes(TUpgradeRun& u) {
  u.Exec("UPDATE Talen SET Geselecteerd = FALSE, Basis = FALSE WHERE Code = 'W'");
  const QList<QPair<QString, QString>> codes = {{"N", "NL"}, {"E", "EN"}, {"F", "FR"}, {"D", "DE"}};
  // No new code equals one of the old ones, so the order of the pairs does not matter and a second
  // run finds nothing left to change.
  for (const auto& [from, to] : codes)
    u.Exec("UPDATE Talen SET Code = ? WHERE Code = ?", {to, from});
  // Inserted only when absent, and neither selected nor base, so an existing row for the language
  // keeps its settings.
  for (const char* code : {"ES", "IT", "HR"})
    if (u.Db().Execute("SELECT 1 FROM Talen WHERE Code = ?", {QString::fromLatin1(code)}).IsEmpty())
      u.Exec("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, FALSE, FALSE)", {QString::fromLatin1(code)});
  const QList<QPair<QString, QString>> rowCodes = {{"N", "NL"}, {"E", "EN"}, {"D", "DE"}, {"F", "FR"}};
  for (const char* table :
       {"ArtikelgroepenTalen", "Artikeloptieregels1Talen", "Artikeloptieregels2Talen", "Artikeloptieregels3Talen",
        "Artikeloptieregels4Talen", "Artikeloptieregels5Talen", "BeschikbaarheidTalen", "BetalingswijzenTalen",
        "BezorgvormenTalen", "CatalogusblokkenTalen", "CataloguspaginasTalen", "CataloguspgnformTalen",
        "CategorieenTalen", "SubcategorieenTalen"})
    for (const auto& [from, to] : rowCodes)
      u.Exec(QStringLiteral("UPDATE %1 SET Taalcode = ? WHERE Taalcode = ?").arg(QLatin1String(table)), {to, from});
}

// Follows the code change in the file names: "artikelentalen.db_memo1_5_n.rvf" becomes
// "artikelentalen.db_memo1_5_nl.rvf". Step2009_003 looks for the longer form only.
void Step2006_016_TextFilesToNewCodes(TUpgradeRun& u) {
  const QDir texts(GeefMapTexts());
  const QList<QPair<QString, QString>> codes = {{"n", "nl"}, {"e", "en"}, {"d", "de"}, {"f", "fr"}};
  for (const auto& [from, to] : codes) {
    const QString oldEnd = u'_' + from + QStringLiteral(".rvf");
    const QString newEnd = u'_' + to + QStringLiteral(".rvf");
    for (const QString& name :
         texts.entryList({QStringLiteral("*") + oldEnd}, QDir::Files | QDir::CaseSensitive | QDir::Hidden)) {
      u.KeepSessionAlive();
      QString target = name;
      target.replace(oldEnd, newEnd);
      // QFile::rename does not overwrite: when the target exists already, both files stay as they
      // are.
      if (target != name)
        QFile::rename(texts.filePath(name), texts.filePath(target));  // a move that fails is not reported
    }
    // Names written in other case match the mask but keep their name.
  }
}

// Changes the codes per row with two fallbacks. If article 5 has both N and NL, the N row cannot
// become NL and is kept as "NL*"; if that fails too, the row is deleted.
void Step2006_028_ArticleLanguageCodes(TUpgradeRun& u) {
  const QList<QPair<QString, QString>> codes = {{"N", "NL"}, {"E", "EN"}, {"D", "DE"}, {"F", "FR"}};
  for (const auto& [from, to] : codes) {
    const TDbResult rows =
        u.Db().Execute("SELECT Artikelnummer, Taalcode FROM Artikelentalen WHERE Taalcode = ?", {from});
    for (const TDbRow& row : rows.rows) {
      const QList<TDbValue> where{row[0], row[1]};
      try {
        const TDbGuardedStatements guard(u.Db());
        u.Exec("UPDATE Artikelentalen SET Taalcode = ? WHERE Artikelnummer = ? AND Taalcode = ?", {to, row[0], row[1]});
      } catch (const EDatabaseError&) {
        // The article has a row with the new code already.
        try {
          // The guard of the first attempt ended with its try block, before this handler was
          // entered, so the second attempt needs one of its own.
          const TDbGuardedStatements guard(u.Db());
          u.Exec("UPDATE Artikelentalen SET Taalcode = ? WHERE Artikelnummer = ? AND Taalcode = ?",
                 {to + u'*', row[0], row[1]});
        } catch (const EDatabaseError&) {
          u.Exec("DELETE FROM Artikelentalen WHERE Artikelnummer = ? AND Taalcode = ?", where);
        }
      }
    }
  }
}

// Numbers the articles without an order 1, 2, 3 and on, by description. The article number breaks
// ties, so equal descriptions do not end up in a random sequence.
void Step2006_05_ArticleOrder(TUpgradeRun& u) {
  const TDbResult rows =
      u.Db().Execute("SELECT Nummer FROM Artikels WHERE Volgorde IS NULL ORDER BY Omschrijving, Nummer");
  qint64 counter = 0;
  for (const TDbRow& row : rows.rows)
    u.Exec("UPDATE Artikels SET Volgorde = ? WHERE Nummer = ?", {++counter, row[0]});
}

// Copies the files of the texts folder into media block folders, one folder per item, memo and
// language. It starts from the rows in the database, so files of items that no longer exist are
// not copied. The sources stay where they are.
void Step2009_003_TextFilesToMediaBlocks(TUpgradeRun& u) {
  const QDir texts(GeefMapTexts());
  struct rKind {
    const char* mask;
    const char* table;
    const char* key;
    int mediaKind;
  };
  const rKind kinds[] = {{"artikel*.*", "Artikels", "Nummer", 0},
                         {"artikelgroepen*.*", "Artikelgroepen", "Artikelgroepnr", 2},
                         {"categorieen*.*", "Categorieen", "Categorienr", 2},
                         {"subcategorieen*.*", "Subcategorieen", "Subcategorienr", 2},
                         {"catalogusblokken*.*", "Catalogusblokken", "Nummer", 3},
                         {"cataloguspaginas*.*", "Cataloguspaginas", "Nummer", 1}};
  const struct {
    const char* ending;
    const char* target;
  } variants[] = {{".tx1", "ms1.html"}, {".rvf", "ms2.rvf"}, {".tx2", "ms3.html"}};
  // The empty first entry stands for the text of the base table; the codes after it stand for the
  // language tables.
  QStringList languageSlots{QString()};
  languageSlots << kLanguageCodes;
  for (const rKind& k : kinds) {
    const QString table = QLatin1String(k.table);
    // The texts folder's names compared without regard to case.
    QHash<QString, QString> files;
    // Maps the lower-case name to the real one, which is needed to open the file where names are
    // case-sensitive. Masks may catch too much ("artikel*.*" also matches the article groups),
    // which does no harm since files are looked up by full name.
    for (const QString& f : texts.entryList({QLatin1String(k.mask)}, QDir::Files))
      files.insert(f.toLower(), f);
    const TDbResult rows = u.Db().Execute(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(k.key), table));
    const QString total = QString::number(rows.rows.size());
    int number = 0;
    // Which texts of a row: (base name, media sub-folder).
    QList<QPair<QString, QString>> texts2;
    // The memo part must match the column names that Step2004_026 put in the file names: Memo1 and
    // Memo2 for articles, BlobMemo for blocks and Memo for the rest.
    if (k.mediaKind == 0)
      texts2 = {{"db_memo1", "s"}, {"db_memo2", "l"}};
    else if (k.mediaKind == 2)
      texts2 = {{"db_memo", table == QLatin1String("Artikelgroepen") ? "1"
                            : table == QLatin1String("Categorieen")  ? "2"
                                                                     : "3"}};
    else if (k.mediaKind == 3)
      texts2 = {{"db_blobmemo", ""}};
    else
      texts2 = {{"db_memo", ""}};
    const QString baseTable = table.toLower();
    // Articles are the exception: their language table is not the base name plus "talen", which
    // would give "artikelstalen".
    const QString languageTable =
        k.mediaKind == 0 ? QStringLiteral("artikelentalen") : baseTable + QStringLiteral("talen");
    for (const TDbRow& row : rows.rows) {
      u.ShowDetail(QString::number(++number) + QStringLiteral(" / ") + total);
      u.KeepSessionAlive();
      const QString item = row[0].ToText();
      for (const auto& [memo, sub] : texts2) {
        for (const QString& code : languageSlots) {
          // For article 5, first memo, this gives "artikels.db_memo1_5" without a language and
          // "artikelentalen.db_memo1_5_NL" for Dutch; the lower-casing follows when the ending is
          // added.
          const QString base = (code.isEmpty() ? baseTable : languageTable) + u'.' + memo + u'_' + item +
                               (code.isEmpty() ? QString() : u'_' + code);
          QStringList copied;
          QString folder;
          for (const auto& v : variants) {
            const QString name = (base + QLatin1String(v.ending)).toLower();
            if (!files.contains(name))
              continue;
            // Asked for at the first file found, so an item without texts never gets this call
            // that makes folders.
            if (folder.isEmpty())
              folder = GeefMediablokMap(k.mediaKind, item, sub, code, /*maken=*/true);
            const QString target = folder + u'/' + QLatin1String(v.target);
            // QFile::copy refuses to overwrite, so a file left by an earlier run has to go first.
            QFile::remove(target);
            QFile::copy(texts.filePath(files.value(name)), target);
            copied << QLatin1String(v.target);
          }
          if (!copied.isEmpty()) {
            // The same structure file the block editor and the publication use.
            TMediaBlokMap blokken(folder);
            blokken.SetRegels(copied);
            blokken.Opslaan();
          }
        }
      }
      u.ProcessMessages();
    }
  }
  u.ShowDetail({});
}

// Makes a mini version of each small article picture and notes its name with the article. A file
// without an extension, or one whose mini exists already, is skipped whole, including the update
// of the article.
void Step2009_012_MiniPictures(TUpgradeRun& u) {
  const QDir small(GeefMapPicturesArticlesSmall());
  const QString mini = GeefMapPicturesArticlesMini();
  const QStringList files = small.entryList(QDir::Files);
  int number = 0;
  for (const QString& name : files) {
    u.ShowDetail(QString::number(++number) + QStringLiteral(" / ") + QString::number(files.size()));
    u.KeepSessionAlive();
    const QFileInfo info(small.filePath(name));
    if (info.suffix().isEmpty() || QFile::exists(mini + u'/' + name))
      continue;
    const QString extension = u'.' + info.suffix().toUpper();
    if (extension == QLatin1String(".JPG") || extension == QLatin1String(".JPEG")) {
      QImage image;
      if (image.load(info.filePath())) {
        // The longer side becomes 60 pixels; halves round to even.
        const double ratio = std::max(image.width(), image.height()) / 60.0;
        const int w = static_cast<int>(std::nearbyint(image.width() / ratio));
        const int h = static_cast<int>(std::nearbyint(image.height() / ratio));
        // 800 by 600 gives ratio 13.33 and so 60 by 45; a picture of 30 by 15 is enlarged to 60 by
        // 30. A very narrow one of 1000 by 5 would round to height 0, hence the minimum of 1.
        if (image.scaled(std::max(w, 1), std::max(h, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .save(mini + u'/' + name, "JPEG", 99))
          u.OnRollback([file = mini + u'/' + name] { QFile::remove(file); });
      }
    } else if (QFile::copy(info.filePath(), mini + u'/' + name)) {
      u.OnRollback([file = mini + u'/' + name] { QFile::remove(file); });
    }
    bool isNumber = false;
    // The article is found by the file name: "12.jpg" belongs to article 12, and "0012.jpg" does
    // too. Names that are not a whole number, such as "12_b.jpg", change no article.
    const qint64 article = info.completeBaseName().toLongLong(&isNumber);
    if (isNumber && article >= 0)
      u.Exec("UPDATE Artikels SET FotoMini = ? WHERE Nummer = ?", {name, article});
    u.ProcessMessages();
  }
  u.ShowDetail({});
}

// Closes four fixed meta lines in the XHTML way, only in blocks with the meta tag mark.
void Step2009_015_SelfClosingMetaTags(TUpgradeRun& u) {
  for (const char* line : {"<meta name=\"author\" content=\"<br_options_searchrobot_autor/>\">",
                           "<meta name=\"keywords\" content=\"<br_options_searchrobot_keywords/>\">",
                           "<meta name=\"description\" content=\"<br_options_searchrobot_description/>\">",
                           "<meta name=\"rating\" content=\"general\">"}) {
    const QString from = QLatin1String(line);
    // Drops the final ">" and adds " />", so content="general"> becomes content="general" />. The
    // result no longer contains the searched line, which makes a second run harmless.
    ReplaceInColumn(u, "Catalogusblokken", "Memo", from, from.chopped(1) + QStringLiteral(" />"), false,
                    "Tag = '<BR_META_TAGS/>'");
  }
}

// Fills li_encpassword with the MD5 digest in hexadecimal, only for customers who have a shop
// password and no digest yet; existing digests stay.
void Step2009_019_ShopLoginHashes(TUpgradeRun& u) {
  const TDbResult rows = u.Db().Execute(
      "SELECT Nummer, ShopWachtwoord FROM Klanten WHERE ShopWachtwoord <> '' AND (li_encpassword IS NULL OR "
      "li_encpassword = '')");
  for (const TDbRow& row : rows.rows) {
    // The encoding decides the digest: "é" is one byte in Windows-1252 and two in UTF-8, so
    // hashing the UTF-8 bytes would give another value for the same password.
    const QByteArray digest =
        QCryptographicHash::hash(EncodeWindows1252(row[1].ToText()), QCryptographicHash::Md5).toHex();
    u.Exec("UPDATE Klanten SET li_encpassword = ? WHERE Nummer = ?", {QString::fromLatin1(digest), row[0]});
  }
}

// Gives each shop its own rows and picture files for the slider. Two shops and three pictures make
// six new rows; the existing rows are not changed.
void Step2015_037_SliderPerShop(TUpgradeRun& u) {
  // This result decides whether the copying runs at all. Without the early return a repeated run
  // would add another set of rows for each shop.
  if (!u.AddWhenMissing("slider", "multishopnr",
                        {"multishopnr VARCHAR(20) CI", "hoofd VARCHAR(255) CI", "text VARCHAR(255) CI"}))
    return;
  QStringList shops;
  for (const TDbRow& row : u.Db().Execute("SELECT Nummer FROM Catduplicates ORDER BY Nummer").rows)
    shops << row[0].ToText();
  // Read once, before the first insert, so the rows added for one shop are not copied again for
  // the next.
  const TDbResult pictures = u.Db().Execute("SELECT filename, url FROM slider ORDER BY volgorde, id");
  const QString folder = GeefMapPicturesSlider();
  for (const QString& shop : shops) {
    for (const TDbRow& picture : pictures.rows) {
      QString fileName;
      const QString source = IncludeTrailingBackslashExpanded(folder) + picture[0].ToText();
      // When the name is empty or the file is gone, the row is still inserted with its url, but
      // with an empty file name.
      if (!picture[0].ToText().isEmpty() && QFileInfo(source).isFile()) {
        // The name is asked for without an extension, and the list names the picture extensions to
        // consider. A dot left at the end is removed before the source's own extension is added,
        // so no double dot arises.
        QString name = QFileInfo(UniqueFileName(folder, QStringLiteral("slide"), QString(), false,
                                                {QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("png"),
                                                 QStringLiteral("jpeg")}))
                           .fileName();
        if (name.endsWith(u'.'))
          name.chop(1);
        name += u'.' + QFileInfo(source).suffix();
        // A copy that fails does not stop the step; a step that fails takes
        // its copies back.
        if (FileCopy(source, folder + u'/' + name))
          u.OnRollback([file = folder + u'/' + name] { QFile::remove(file); });
        fileName = name;
      }
      u.Exec("INSERT INTO slider (volgorde, multishopnr, url, filename) VALUES (1, ?, ?, ?)",
             {shop, picture[1], fileName});
    }
  }
}

// Moves the electronic orders out of the sales table into one XML file per sale, named by its
// number, and clears the column after each file. Orders with an empty text get no file and keep
// their value.
void Step2017_008_OrderDocumentsToFiles(TUpgradeRun& u) {
  const QString folder = GeefMapOrdersXml();
  u.ShowDetail({});
  int counter = 0;
  try {
    const TDbResult rows =
        u.Db().Execute("SELECT Nummer, ElectronicOrder FROM Verkoophandelingen WHERE ElectronicOrder IS NOT NULL");
    for (const TDbRow& row : rows.rows) {
      const QString text = row[1].ToText();
      if (text.isEmpty())
        continue;
      // "\r\n" stands first in the pattern, so a pair counts as one line end and not as two.
      QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
      // A text that ends in a line break leaves an empty last part: "a\nb\n" splits into "a", "b"
      // and "". Removing it, and adding one "\r\n" when writing, makes each file end in exactly
      // one line break more than its last line needs to stand apart.
      if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        lines.removeLast();
      const QString fileName = folder + u'/' + row[0].ToText() + QStringLiteral(".xml");
      // As with the memos, the file comes first and the column is cleared only after the write
      // succeeded.
      if (!WriteBytes(fileName, EncodeWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))))
        throw EDatabaseError(dbeIoError, QStringLiteral("Cannot write %1").arg(fileName));
      u.Exec("UPDATE Verkoophandelingen SET ElectronicOrder = NULL WHERE Nummer = ?", {row[0]});
      u.ShowDetail(QStringLiteral("Extracted xml-files from orders: ") + QString::number(++counter));
      u.ProcessMessages();
    }
  } catch (...) {
    // Takes the progress text off the screen on failure too, and passes the error on unchanged.
    u.ShowDetail({});
    throw;
  }
  u.ShowDetail({});
}

}  // namespace brevanto
