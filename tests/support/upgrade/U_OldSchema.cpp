/*
 * Gives a test administration the shape and contents of an older one, so that the upgrade steps
 * have something to convert. PlantOldColumns takes away columns that later steps add;
 * PlantOldValues rewrites rows into their old form and puts pictures and a settings file in the
 * administration folder. The database part of the latter is one transaction, with the small
 * pictures and the settings file written after its commit. It returns counts of what it planted,
 * which must stay in step with the conditions in the statements.
 */
#include "U_OldSchema.h"

#include "data/administrations/U_Mappen.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbSchema.h"
#include "platform/ini/U_SectionlessIni.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <stdexcept>
#include <tuple>

namespace brevanto::test {

// Drops each listed column of a version after fromVersion, unless the schema still leans on it,
// and returns how many really went. A column that stays is simply not counted.
int PlantOldColumns(TDbConnection& db, const QList<TStepSchema::rAddable>& addable, double fromVersion) {
  QSet<QString> dropped;
  for (const TStepSchema::rAddable& a : addable) {
    const QString name = a.table.toLower() + u'.' + a.column.toLower();
    // The margin absorbs rounding in the version numbers: from 5.2, a column of 5.2 stays and one
    // of 5.3 goes. The lower-case name makes a column listed twice, perhaps in other case, count
    // once.
    if (a.version <= fromVersion + 1e-7 || dropped.contains(name))
      continue;
    // Read again for each column, because an earlier drop may have changed this table. A key
    // column stays, and so does a table's last remaining column.
    const auto def = db.ReadTable(a.table);
    if (!def || !def->Column(a.column) || def->IsKeyColumn(a.column) || def->columns.size() < 2)
      continue;
    // A column that a default takes its value from must stay, or that default would lose its
    // source.
    bool inDefault = false;
    for (const auto& c : def->columns)
      inDefault =
          inDefault || (c.defaultKind == dkColumn && c.defaultColumn.compare(a.column, Qt::CaseInsensitive) == 0);
    // This looks only at whether the table has triggers at all, not at what they use; without
    // triggers these two columns can go like the others.
    const bool triggerColumn =
        !def->triggers.isEmpty() && (a.column.compare(QLatin1String("poscolor"), Qt::CaseInsensitive) == 0 ||
                                     a.column.compare(QLatin1String("Verkoopcode"), Qt::CaseInsensitive) == 0);
    if (inDefault || triggerColumn)
      continue;
    db.DropColumn(a.table, a.column);
    dropped.insert(name);
  }
  return int(dropped.size());
}

namespace {

bool Has(TDbConnection& db, const QString& table, const QString& column) {
  return db.ColumnExists(table, column);
}

// Gives the number of rows the statement touched, so that a count comes from the database itself
// and not from a second calculation.
qint64 Affected(TDbConnection& db, const QString& sql, const QList<TDbValue>& params = {}) {
  return db.Execute(sql, params).rowsAffected;
}

// The name to look for comes out of the parsed definition, so callers pass one text such as
// "thtartikel BOOLEAN". A column that is already there keeps its own type and values.
void AddColumnWhenMissing(TDbConnection& db, const QString& table, const QString& definition) {
  const TDbColumnDef column = TDbSchema::ParseColumn(definition);
  if (!db.ColumnExists(table, column.name))
    db.AddColumn(table, column);
}

// A picture as an old administration stored it: the bytes of a bitmap file.
QByteArray Bitmap(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  // A white diagonal over the plain colour. At 64 by 48, x = 32 gives y = 24 and the last x, 63,
  // gives y = 47, so y stays inside the image.
  for (int x = 0; x < width; ++x)
    image.setPixel(x, x * height / width, qRgb(255, 255, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

QByteArray Jpeg(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(40, 120, 200));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return bytes;
}

// Makes the missing folders first and throws on a short write, so that a test stops here and not
// later on an absent picture.
void WriteBytes(const QString& file, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(file).path());
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    throw std::runtime_error(("cannot write " + file).toStdString());
}

// A memo as the old editor's users typed it: text with CR LF line ends and
// now and then a tag.
QByteArray Memo(const QString& first, const QString& second) {
  // The first text stands in bold on a line of its own, the second follows it. The result is UTF-8
  // bytes, not a QString, and is bound to the queries as such.
  return (QStringLiteral("<B>") + first + QStringLiteral("</B>\r\n") + second).toUtf8();
}

}  // namespace

// Remainders of the row numbers decide which row gets what, so the same database is planted the
// same way each time and cases overlap on purpose-made numbers: article 300 gets two memos, an
// English text, a compare value, the best-before flag, a document and a purchase. The folder scope
// stands for the whole method, since the picture folder functions are called without a folder. Any
// failure leaves by an exception, without a result.
rOldValues PlantOldValues(TDbConnection& db, const QString& adminFolder) {
  TAdminFolderScope folder(adminFolder);
  rOldValues planted;
  TDbTransaction transaction(db);

  // The rows the steps make from the old values go.
  db.Execute("DELETE FROM Catalogusblokken WHERE Tag = '<BR_META_TAGS/>'");
  // Talen and slider are filled again below. The settings table stays empty, as the old form has
  // its settings in bradmin.ini, written at the end.
  for (const char* table : {"Adressen", "Contactpersonen", "artikelvoorraad", "ftpprofielen", "settings_autoactions",
                            "artfreefields", "artfreefieldsdef", "settings", "slider", "Talen"})
    db.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));

  // One-letter language codes, W for the web shop's own.
  for (const auto& [code, selected, base] :
       {std::tuple{"N", true, true}, std::tuple{"E", true, false}, std::tuple{"D", false, false},
        std::tuple{"F", false, false}, std::tuple{"W", true, false}})
    db.Execute("INSERT INTO Talen (Code, Geselecteerd, Basis) VALUES (?, ?, ?)",
               {QString::fromLatin1(code), selected, base});

  // Shortcut articles that still hold their mother's stock.
  planted.shortcuts = int(
      Affected(db,
               "INSERT INTO Artikels (Omschrijving, Artikelgroep, Categorie, Subcategorie, BTWTarief, IsSnelkoppeling, "
               "Snelkoppeling, Voorraad, Comvoorraad, GeplandInkomend, GeplandUitgaand) "
               "SELECT 'Snelkoppeling ' || Nummer, Artikelgroep, Categorie, Subcategorie, BTWTarief, TRUE, Nummer, "
               "Voorraad + 1, Voorraad + 1, 1, 1 FROM Artikels "
               "WHERE Nummer % 50 = 0 AND (IsSnelkoppeling IS NULL OR IsSnelkoppeling = FALSE)"));

  // Articles: memos in the rows (every article a short one, one in four a
  // long one), no order, a location, no mini picture.
  db.Execute(
      "UPDATE Artikels SET Memo1 = NULL, Memo2 = NULL, Volgorde = NULL, Fotomini = NULL, "
      "Locatie = 'R' || (Nummer % 40)");
  // The shortcut articles added above are rows of Artikels too, so they take part and are counted.
  // For numbers 1 to 20 this makes 25 memos of their own and 2 translated ones.
  for (const TDbRow& a : db.Execute("SELECT Nummer, Omschrijving, Maat FROM Artikels ORDER BY Nummer").rows) {
    const qint64 n = a[0].ToInt64();
    const QByteArray memo2 = n % 4 == 0 ? Memo(QStringLiteral("Over ") + a[1].ToText(),
                                               QStringLiteral("Lange omschrijving\r\nop twee regels"))
                                        : QByteArray();
    // A missing second memo goes in as null, not as empty bytes, and is left out of the count.
    db.Execute("UPDATE Artikels SET Memo1 = ?, Memo2 = ? WHERE Nummer = ?",
               {Memo(a[1].ToText(), QStringLiteral("Maat ") + a[2].ToText()),
                memo2.isEmpty() ? TDbValue() : TDbValue(memo2), a[0]});
    planted.articleMemos += memo2.isEmpty() ? 1 : 2;
    // One in ten has an English text under the one-letter code.
    if (n % 10 == 0) {
      // All translations of this article go first, so the one-letter English row is the only one
      // it has.
      db.Execute("DELETE FROM Artikelentalen WHERE Artikelnummer = ?", {a[0]});
      db.Execute("INSERT INTO Artikelentalen (Artikelnummer, Taalcode, Omschrijving, Memo1) VALUES (?, 'E', ?, ?)",
                 {a[0], QStringLiteral("Article ") + QString::number(n),
                  Memo(QStringLiteral("Article ") + QString::number(n), QStringLiteral("In English"))});
      ++planted.translatedMemos;
    }
  }
  // PlantOldColumns may have dropped poscolor from some of these tables, so it is only emptied
  // where it still exists.
  for (const char* table : {"Artikels", "Artikelgroepen", "Categorieen", "Subcategorieen"})
    if (Has(db, QLatin1String(table), QStringLiteral("poscolor")))
      db.Execute(QStringLiteral("UPDATE %1 SET poscolor = NULL").arg(QLatin1String(table)));
  // Compare values in the article's own columns (the third only empty).
  for (const char* column : {"vergelijkvar1 VARCHAR(50)", "vergelijkvar2 VARCHAR(50)", "vergelijkvar3 VARCHAR(50)"})
    AddColumnWhenMissing(db, "Artikels", QLatin1String(column));
  // Multiples of 3 leave only the remainders 0, 3 and 6 here, so there are three different values:
  // article 12 gets "Kleur 3", article 18 "Kleur 0".
  db.Execute("UPDATE Artikels SET vergelijkvar1 = 'Kleur ' || (Nummer % 9) WHERE Nummer % 3 = 0");
  db.Execute("UPDATE Artikels SET vergelijkvar3 = '' WHERE Nummer % 7 = 0");
  // Counts articles, not values, and an empty text counts because it is not null. With new
  // columns, numbers 1 to 21 give 7 + 3 - 1 = 9, as 21 has both.
  planted.compareValues =
      int(db.Execute("SELECT COUNT(*) FROM Artikels WHERE vergelijkvar1 IS NOT NULL OR vergelijkvar3 IS NOT NULL")
              .Scalar()
              .ToInt64());
  // Best-before articles by their old flag.
  AddColumnWhenMissing(db, "Artikels", QStringLiteral("thtartikel BOOLEAN"));
  // Every article gets true or false, so none is left null.
  db.Execute("UPDATE Artikels SET thtartikel = (Nummer % 30 = 0)");
  // Articles with variants, documents by their full path, purchases with
  // only their first delivery.
  db.Execute(
      "INSERT INTO artikelvarianten (Artikel, Volgorde, Variant) SELECT Nummer, 1, Nummer + 1 FROM Artikels "
      "WHERE Nummer % 100 = 1");
  // Article 200 gets the administration folder's path followed by documents/artikel_200.pdf. Only
  // the path is planted; the document itself is not written.
  db.Execute(
      "INSERT INTO Artikelextradoc (Artikelnr, Pad) SELECT Nummer, CAST(? AS VARCHAR(200)) || "
      "CAST(Nummer AS VARCHAR(10)) || '.pdf' FROM Artikels WHERE Nummer % 100 = 0",
      {QDir(adminFolder).filePath(QStringLiteral("documents/artikel_"))});
  db.Execute(
      "INSERT INTO Inkoop (Artikelnr, AantalIngekocht, InkoopPrijsPerStuk, EersteLevering) "
      "SELECT Nummer, 10, Inkoopprijs, ? FROM Artikels WHERE Nummer % 20 = 0",
      {QDate(2003, 2, 14)});

  // Groups, categories and subcategories: a memo and a picture each, and an
  // English memo of each group.
  const QByteArray groupPicture = Bitmap(64, 48, qRgb(200, 30, 30));
  // The key and name columns are called differently in each table, so the loop below takes them
  // from here.
  const struct {
    const char* table;
    const char* key;
    const char* name;
  } groupTables[] = {{"Artikelgroepen", "Artikelgroepnr", "Omschrijving"},
                     {"Categorieen", "Categorienr", "Categorie"},
                     {"Subcategorieen", "Subcategorienr", "Omschrijving"}};
  for (const auto& g : groupTables) {
    const QString table = QLatin1String(g.table);
    for (const TDbRow& row :
         db.Execute(QStringLiteral("SELECT %1, %2 FROM %3").arg(QLatin1String(g.key), QLatin1String(g.name), table))
             .rows) {
      db.Execute(QStringLiteral("UPDATE %1 SET Memo = ?, Graphic = ? WHERE %2 = ?").arg(table, QLatin1String(g.key)),
                 {Memo(row[1].ToText(), QStringLiteral("Alles over ") + row[1].ToText()), groupPicture, row[0]});
      // This count is not for articles alone: memos of groups, categories, subcategories and
      // catalogue text blocks are added to it as well.
      ++planted.articleMemos;
      ++planted.pictures;
      if (table == QLatin1String("Artikelgroepen")) {
        db.Execute("DELETE FROM ArtikelgroepenTalen WHERE Artikelgroepnr = ?", {row[0]});
        db.Execute(
            "INSERT INTO ArtikelgroepenTalen (Artikelgroepnr, Taalcode, Omschrijving, Memo) VALUES (?, 'E', ?, ?)",
            {row[0], row[1], Memo(row[1].ToText(), QStringLiteral("All about it"))});
        ++planted.translatedMemos;
      }
    }
  }

  // Catalogue blocks: two pictures (one with an English picture) and two
  // texts.
  const QByteArray blockPicture = Bitmap(120, 40, qRgb(30, 160, 30));
  // Blocks 1 and 2 hold a picture and no memo, 3 and 4 a memo and no picture, so each count rises
  // by two.
  for (int i = 1; i <= 4; ++i) {
    const bool picture = i <= 2;
    db.Execute(
        "INSERT INTO Catalogusblokken (Blokcategorie, Volgorde, Omschrijving, Formaat3, Graphic, BlobMemo) "
        "VALUES (9, ?, ?, ?, ?, ?)",
        {i, QStringLiteral("Blok %1").arg(i), picture ? QStringLiteral("I") : QStringLiteral("M"),
         picture ? TDbValue(blockPicture) : TDbValue(),
         picture ? TDbValue() : TDbValue(Memo(QStringLiteral("Blok %1").arg(i), QStringLiteral("Welkom")))});
    if (picture)
      ++planted.pictures;
    else
      ++planted.articleMemos;
  }
  // The insert leaves the number to the database, so it is read back here. The lowest one is Blok
  // 1 as long as category 9 had no picture blocks before.
  const TDbValue firstBlock = db.Execute(
                                    "SELECT MIN(Nummer) FROM Catalogusblokken WHERE Blokcategorie = 9 "
                                    "AND Formaat3 = 'I'")
                                  .Scalar();
  db.Execute("INSERT INTO Catalogusblokkentalen (Nummer, Taalcode, Graphic) VALUES (?, 'E', ?)",
             {firstBlock, Bitmap(100, 30, qRgb(30, 30, 160))});
  ++planted.pictures;

  // Customers: addresses and the contact person in the customer's row (first
  // name apart), keywords as typed, shop passwords in the clear, delivery
  // kind by the old flag.
  for (const TDbRow& c : db.Execute("SELECT Nummer, Contactpersoon, Trefwoord FROM Klanten ORDER BY Nummer").rows) {
    const qint64 n = c[0].ToInt64();
    const QString contact = c[1].ToText();
    // Splits at the first space only: "Jan de Vries" becomes "Jan" and "de Vries". A name without
    // a space is a last name with an empty first name.
    const qsizetype space = contact.indexOf(u' ');
    const QString first = space < 0 ? QString() : contact.left(space);
    const QString last = space < 0 ? contact : contact.mid(space + 1);
    // "DE BOER" becomes "De boer"; an empty keyword stays empty.
    const QString keyword = c[2].ToText().left(1).toUpper() + c[2].ToText().mid(1).toLower();
    db.Execute(
        "UPDATE Klanten SET CpVoornaam = ?, Contactpersoon = ?, Trefwoord = ?, ShopWachtwoord = ?, "
        "li_encpassword = NULL, Levering = NULL, IntraLevering = ?, AchternaamContactpersoon = NULL WHERE Nummer = ?",
        {first, last, keyword, n % 5 == 0 ? TDbValue(QStringLiteral("geheim%1").arg(n)) : TDbValue(), n % 9 == 0,
         c[0]});
    ++planted.customers;
    // The same condition as for ShopWachtwoord in the update above; change both together or the
    // count is wrong.
    if (n % 5 == 0)
      ++planted.shopPasswords;
  }
  db.Execute("UPDATE Leveranciers SET Trefwoord = LOWER(Trefwoord)");

  // Sales: delivery kind by the old flag, no address or contact yet, one in
  // fifty with its order document, one in twenty-five from the web shop;
  // one line in twenty with an extra description.
  db.Execute(
      "UPDATE Verkoophandelingen SET Levering = NULL, FactuurNaarBuitenland = (Nummer % 7 = 0), Postadresnr = NULL, "
      "Afleveradresnr = NULL, Postcontactnr = NULL, Aflevercontactnr = NULL");
  // The document mixes line ends on purpose of the test data: CR LF after the first lines and a
  // bare LF before the closing one, so a conversion meets both.
  planted.orderDocuments =
      int(Affected(db, "UPDATE Verkoophandelingen SET ElectronicOrder = ? WHERE Nummer % 50 = 0",
                   {QStringLiteral("<?xml version=\"1.0\"?>\r\n<order>\r\n<line article=\"1\"/>\n</order>")}));
  // The sum has 15 digits and the 1 in front makes 16: sale 25 gets 1100000000000025.
  db.Execute(
      "UPDATE Verkoophandelingen SET Referentienummer = '1' || CAST(100000000000000 + Nummer AS VARCHAR(20)) "
      "WHERE Nummer % 25 = 0");
  planted.extraDescriptions =
      int(Affected(db,
                   "UPDATE Verkoop SET Extraomschrijving = 'Gravure ' || Nummer, "
                   "Extrainfo = CASE WHEN Nummer % 40 = 0 THEN 'Cadeau' ELSE NULL END WHERE Nummer % 20 = 0"));

  // Invoices of one sale in ten, their lines without article data, date or
  // unit price.
  db.Execute(
      "INSERT INTO Factuur (Verkoophandelingnr, Factuurnummer, Datum, Tijd, IntraLevering, Kassanummer, Betaald) "
      "SELECT Nummer, Nummer, Datum, Tijd, (Nummer % 7 = 0), Kassanummer, Betaald FROM Verkoophandelingen "
      "WHERE Nummer % 10 = 0");
  // Needs the invoices inserted just before, whose own numbers the join looks up by sale. The last
  // condition keeps out invoices that other sales already had.
  planted.invoiceLines =
      int(Affected(db,
                   "INSERT INTO Factuurartikel (FactuurReferentieNummer, Artikelnr, Aantal, Bedrag, VerleendeKorting, "
                   "Extraomschrijving) SELECT F.Nummer, V.Artikelnr, V.Aantal, V.Bedrag, V.Verleendekorting, "
                   "CASE WHEN V.Nummer % 20 = 0 THEN 'Gravure ' || V.Nummer ELSE NULL END "
                   "FROM Verkoop V INNER JOIN Factuur F ON F.Verkoophandelingnr = V.Verkoophandelingnr "
                   "WHERE V.Verkoophandelingnr % 10 = 0"));

  // Vouchers: single use by their old flag, of an old type.
  AddColumnWhenMissing(db, "Kortingsbonnen", QStringLiteral("Eenmalig BOOLEAN"));
  // OUD1 to OUD20, the even ones for single use. The count set after the loop is a fixed 20 and
  // must follow its bound.
  for (int i = 1; i <= 20; ++i)
    db.Execute(
        "INSERT INTO Kortingsbonnen (Boncode, Kortingsbedrag, Beschikbaar, Type, Eenmalig) VALUES (?, ?, TRUE, 2, ?)",
        {QStringLiteral("OUD%1").arg(i), TDbValue::Decimal(50000), i % 2 == 0});
  planted.vouchers = 20;

  // A second shop, slider pictures of the base shop, a currency under the
  // country's old code, payment texts in their old form.
  if (db.Execute("SELECT 1 FROM Catduplicates WHERE Nummer = 2").IsEmpty())
    db.Execute("INSERT INTO Catduplicates (Nummer, Naam) VALUES (2, 'Tweede winkel')");
  for (int i = 1; i <= 2; ++i) {
    const QString name = QStringLiteral("dia%1.jpg").arg(i);
    db.Execute("INSERT INTO slider (volgorde, filename, url) VALUES (?, ?, ?)",
               {i, name, QStringLiteral("https://example.com/%1").arg(i)});
    // The transaction does not cover files: a picture written here stays even if a later statement
    // fails.
    WriteBytes(GeefMapPicturesSlider() + u'/' + name, Jpeg(200, 80));
  }
  // Any Greek row goes first, so that only the one with EL is left; ISO 3166 has GR for Greece.
  db.Execute("DELETE FROM Valuta WHERE Land = 'Griekenland'");
  db.Execute("INSERT INTO Valuta (Land, Valuta, ISOLandcode, Basisvaluta) VALUES ('Griekenland', 'EUR', 'EL', FALSE)");
  // In LIKE the underscore matches any character, so a few more rows may be selected, but REPLACE
  // looks for the literal text and leaves those as they were.
  db.Execute("UPDATE Betalingssystemen SET Codeblock = REPLACE(Codeblock, ?, ?) WHERE Codeblock LIKE ?",
             {QStringLiteral("_home.html"), QStringLiteral("_frame.html"), QStringLiteral("%_home.html%")});
  // Each column is handled by itself, so a row with the text in only one of them is changed too.
  for (const char* column : {"Waarde", "Waarde2"})
    db.Execute(QStringLiteral("UPDATE Betalingssystemenregels SET %1 = REPLACE(%1, ?, ?) WHERE %1 LIKE ?")
                   .arg(QLatin1String(column)),
               {QStringLiteral("{$http_pref_payment}"), QStringLiteral("{$http_pref}"),
                QStringLiteral("%{$http_pref_payment}%")});
  transaction.Commit();

  // The small pictures of one article in ten, without their mini ones.
  const QByteArray small = Jpeg(120, 90);
  // The whole folder goes, in line with Fotomini, which was emptied for all articles above.
  QDir(GeefMapPicturesArticlesMini()).removeRecursively();
  for (const TDbRow& a : db.Execute("SELECT Nummer FROM Artikels WHERE Nummer % 10 = 0").rows) {
    // The file is named after the article number, such as 120.jpg. Small pictures already there
    // for other articles stay and are not counted.
    WriteBytes(GeefMapPicturesArticlesSmall() + u'/' + a[0].ToText() + QStringLiteral(".jpg"), small);
    ++planted.smallPictures;
  }

  // The settings in the administration's settings file, with paths in full.
  const TDbValue standardCustomer = db.Execute("SELECT MIN(Nummer) FROM Klanten").Scalar();
  // The slash at the end lets the file names below be appended directly.
  const QString documents = QDir(adminFolder).filePath(QStringLiteral("documents/nl/"));
  const QStringList settings = {
      QStringLiteral("Pos_StdCustomer=") + standardCustomer.ToText(),
      QStringLiteral("Sales_Invoice_BasicFile=") + documents + QStringLiteral("factuur.rtf"),
      QStringLiteral("EOrders_FTPServer=ftp.example.com"),
      QStringLiteral("EOrders_UserName=winkel"),
      QStringLiteral("EOrders_FTPPort=2121"),
      QStringLiteral("EOrders_FTPServer2=ftp2.example.com"),
      QStringLiteral("EOrders_Display_Newsletter=TRUE"),
      QStringLiteral("EOrders_API_Kiyoh=TRUE"),
      QStringLiteral("EOrders_API_Kiyoh_Bedrijfsemail=info@example.com"),
      QStringLiteral("EOrders_API_Kiyoh_Connectorcode=kiyoh-code"),
      QStringLiteral("Common_Sales_AutoTypeOnState_State1=3"),
      QStringLiteral("Common_Sales_AutoTypeOnState_Type1=1"),
      QStringLiteral("Common_Sales_AutoTypeOnState_Action1=2"),
      QStringLiteral("Common_Sales_AutoTypeOnState_File1=") + documents + QStringLiteral("pakbon.rtf"),
  };
  // These go so that no other settings file of this list lies beside the bradmin.ini written next.
  for (const char* file : {"bradmin_old.ini", "bradmininfo.ini", "dbserver.ini"})
    QFile::remove(QDir(adminFolder).filePath(QLatin1String(file)));
  QString error;
  // Save reports failure by its result, which becomes an exception here, so settingsFile is only
  // set once the file has been written.
  if (!TSectionlessIni(settings).Save(QDir(adminFolder).filePath(QStringLiteral("bradmin.ini")), &error))
    throw std::runtime_error(error.toStdString());
  planted.settingsFile = true;
  return planted;
}

}  // namespace brevanto::test
