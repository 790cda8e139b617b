/*
 * Reads an article's cross-marketing or combinations into an rZijlijstKopie and writes such a copy
 * onto a target article, one transaction per target. A paste checks the kind of copy first, then
 * that the target exists, then changes the list and marks the article; leaving before Commit
 * stores nothing. The same code derives the names of notes and spreadsheet files from the article
 * number, so reading and saving meet at the same path. The remaining functions align free-field
 * rows with their definitions and settle single fields.
 */
#include "catalogue/U_ArtikelZijlijsten.h"

#include "data/administrations/U_Mappen.h"
#include "foundation/U_System.h"
#include "foundation/U_files.h"
#include "platform/db/U_DbConnection.h"
#include "platform/files/U_PathRules.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brevanto {

namespace {

// The article has changed for the shop: marked unless it is new (1) or
// marked already (3).
void VoorPublicatieMarkeren(TDbConnection& db, int artikel) {
  // A NULL status fails the IN test and so becomes 3 as well: 0 or NULL gives 3, 1 stays 1. The
  // edit time changes in all cases. Both pastes call this before their Commit, so the mark is
  // stored together with the rows it announces.
  db.Execute(QStringLiteral("UPDATE Artikels SET PublicatieStatus = CASE WHEN PublicatieStatus IN (1, 3) THEN "
                            "PublicatieStatus ELSE 3 END, editedon = ? WHERE Nummer = ?"),
             {TDbValue(QDateTime::currentDateTime()), TDbValue(artikel)});
}

// The raw decimal is carried over without a detour through floating point. NULL becomes a default
// Currency, so a NULL price in the source is pasted as an amount, not as NULL.
Currency AlsBedrag(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

}  // namespace

// One object for the whole program, handed out by reference, so callers change the shared buffer
// itself. It starts as zkGeen, which makes both Kan... tests false until something is copied.
rZijlijstKopie& TePlakkenZijlijst() {
  static rZijlijstKopie kopie;
  return kopie;
}

rZijlijstKopie CrossmarketingKopieren(TDbConnection& db, int artikel) {
  rZijlijstKopie kopie;
  kopie.soort = zkCrossmarketing;
  kopie.bronartikel = artikel;
  kopie.crossmarketingTekst =
      db.Execute(QStringLiteral("SELECT CrossmarketingText FROM Artikels WHERE Nummer = ?"), {TDbValue(artikel)})
          .Scalar()
          .ToText();
  // Nummer breaks ties, so rows with the same Volgorde are copied, and later inserted, in a fixed
  // order.
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT Volgorde, Detailartikelnr FROM Artikelencm WHERE Masterartikelnr = ? ORDER BY Volgorde, "
                     "Nummer"),
      {TDbValue(artikel)});
  for (const TDbRow& rij : r.rows)
    kopie.crossmarketing << rCrossmarketingRegel{static_cast<int>(rij[0].ToInt64()),
                                                 static_cast<int>(rij[1].ToInt64())};
  return kopie;
}

rZijlijstKopie CombinatiesKopieren(TDbConnection& db, int artikel) {
  rZijlijstKopie kopie;
  kopie.soort = zkCombinaties;
  kopie.bronartikel = artikel;
  const TDbResult r = db.Execute(
      QStringLiteral("SELECT Combinatieartikelnr, Bijaantalvan, Prijs FROM Artcomb WHERE Basisartikelnr = ? ORDER BY "
                     "Combinatieartikelnr"),
      {TDbValue(artikel)});
  for (const TDbRow& rij : r.rows)
    kopie.combinaties << rCombinatieRegel{static_cast<int>(rij[0].ToInt64()), AlsBedrag(rij[1]), AlsBedrag(rij[2])};
  return kopie;
}

bool CrossmarketingPlakkenOp(TDbConnection& db, const rZijlijstKopie& kopie, int doel, bool tekstOvernemen,
                             tCrossmarketingPlakken wijze) {
  // Tested before the transaction opens. The later IN list also relies on it: with no copied rows
  // it would have no placeholders and be invalid SQL.
  if (!kopie.KanCrossmarketingPlakken() || kopie.crossmarketing.isEmpty())
    return false;
  TDbTransaction transactie(db);
  // An article another workstation deleted since it was chosen takes nothing.
  if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE Nummer = ?"), {TDbValue(doel)})
          .Scalar()
          .ToInt64() == 0)
    return false;
  // An empty copied text is stored as NULL, so taking over the text also clears a text the target
  // had.
  if (tekstOvernemen)
    db.Execute(
        QStringLiteral("UPDATE Artikels SET CrossmarketingText = ? WHERE Nummer = ?"),
        {kopie.crossmarketingTekst.isEmpty() ? TDbValue() : TDbValue(kopie.crossmarketingTekst), TDbValue(doel)});
  // For a target with 7, 8 and 9 and a copy of 8 and 10, cpVervangen ends with 8 and 10, while
  // cpInvoegen removes just the old 8 and ends with 7, 9, 8 and 10. Pasted rows keep the copied
  // Volgorde, which may equal that of a row left in place.
  if (wijze == cpVervangen) {
    db.Execute(QStringLiteral("DELETE FROM Artikelencm WHERE Masterartikelnr = ?"), {TDbValue(doel)});
  } else if (wijze == cpInvoegen) {
    QStringList vragen;
    // The target comes first because its placeholder precedes the IN list; two copied rows give IN
    // (?, ?) and three bound values.
    QList<TDbValue> waarden{TDbValue(doel)};
    for (const rCrossmarketingRegel& r : kopie.crossmarketing) {
      vragen << QStringLiteral("?");
      waarden << TDbValue(r.detailartikelnr);
    }
    db.Execute(QStringLiteral("DELETE FROM Artikelencm WHERE Masterartikelnr = ? AND Detailartikelnr IN (%1)")
                   .arg(vragen.join(QStringLiteral(", "))),
               waarden);
  }
  if (wijze != cpNietPlakken) {
    const QString invoegen =
        QStringLiteral("INSERT INTO Artikelencm (Masterartikelnr, Volgorde, Detailartikelnr) VALUES (?, ?, ?)");
    for (const rCrossmarketingRegel& r : kopie.crossmarketing)
      db.Execute(invoegen, {TDbValue(doel), TDbValue(r.volgorde), TDbValue(r.detailartikelnr)});
  }
  // With cpNietPlakken and no text nothing was written, so the article is not marked, though the
  // result is still true.
  if (tekstOvernemen || wijze != cpNietPlakken)
    VoorPublicatieMarkeren(db, doel);
  transactie.Commit();
  return true;
}

rCombinatiesGeplakt CombinatiesPlakkenOp(TDbConnection& db, const rZijlijstKopie& kopie, int doel) {
  rCombinatiesGeplakt uitkomst;
  if (!kopie.KanCombinatiePlakken() || kopie.combinaties.isEmpty())
    return uitkomst;
  TDbTransaction transactie(db);
  if (db.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels WHERE Nummer = ?"), {TDbValue(doel)})
          .Scalar()
          .ToInt64() == 0)
    return uitkomst;
  const QString bestaat =
      QStringLiteral("SELECT COUNT(*) FROM Artcomb WHERE Basisartikelnr = ? AND Combinatieartikelnr = ?");
  const QString invoegen = QStringLiteral(
      "INSERT INTO Artcomb (Basisartikelnr, Combinatieartikelnr, Bijaantalvan, Prijs) VALUES (?, ?, ?, ?)");
  for (const rCombinatieRegel& r : kopie.combinaties) {
    // Looked up per row inside the transaction, so pairs inserted earlier in this loop count too.
    // Copying 4, 5 and 5 onto an article that has 4 adds one and skips two; pasting onto the
    // source article itself skips them all.
    if (db.Execute(bestaat, {TDbValue(doel), TDbValue(r.combinatieartikelnr)}).Scalar().ToInt64() > 0) {
      ++uitkomst.overgeslagen;
      continue;
    }
    db.Execute(invoegen, {TDbValue(doel), TDbValue(r.combinatieartikelnr), TDbValue::Decimal(r.bijaantalvan.Raw()),
                          TDbValue::Decimal(r.prijs.Raw())});
    ++uitkomst.toegevoegd;
  }
  // When every pair was skipped the article is unchanged and needs no new publication.
  if (uitkomst.toegevoegd > 0)
    VoorPublicatieMarkeren(db, doel);
  transactie.Commit();
  return uitkomst;
}

// Article 120 gives 120.txt. Without a notes folder the path is empty, which NotitiesLezen answers
// with an empty text and NotitiesOpslaan by doing nothing.
QString NotitiesBestand(int artikel) {
  const QString map = GeefMapTextsNotes();
  if (map.isEmpty())
    return {};
  return QDir(map).filePath(QString::number(artikel) + QStringLiteral(".txt"));
}

QString NotitiesLezen(int artikel) {
  const QString bestand = NotitiesBestand(artikel);
  if (bestand.isEmpty() || !QFileInfo::exists(bestand))
    return {};
  return LoadTextAutoDetect(bestand);
}

void NotitiesOpslaan(int artikel, const QString& tekst) {
  const QString bestand = NotitiesBestand(artikel);
  if (bestand.isEmpty())
    return;
  if (tekst.isEmpty()) {
    QFile::remove(bestand);
    return;
  }
  SaveTextAsUTF8(tekst, bestand);
}

// The folder macro is expanded before the file is tested, and isFile also turns down a folder. The
// result is a bare name, such as 120.xlsx for article 120 and prijzen.xlsx, which SpreadsheetPad
// later resolves against the same folder.
QString SpreadsheetOvernemen(const QString& gekozen, int artikel) {
  const QString bron = ExpandCompanyFolderMacro(gekozen);
  const QFileInfo info(bron);
  const QString map = GeefMapArticlespreadsheets();
  if (bron.isEmpty() || !info.isFile() || map.isEmpty())
    return {};
  const QString naam =
      QString::number(artikel) + (info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix());
  const QString doel = QDir(map).filePath(naam);
  // When the chosen file already is the article's stored file, removing the target would delete
  // the source before it could be copied.
  if (QFileInfo(doel).absoluteFilePath() != info.absoluteFilePath()) {
    // QFile::copy refuses to overwrite, so an earlier file of that name has to go first.
    QFile::remove(doel);
    if (!QFile::copy(bron, doel))
      throw EFileError(doel, QStringLiteral("cannot copy %1 there").arg(bron));
  }
  return naam;
}

QString SpreadsheetPad(const QString& opgeslagen) {
  const QString map = GeefMapArticlespreadsheets();
  if (opgeslagen.isEmpty() || map.isEmpty())
    return {};
  // The stored name is resolved against the folder before the disk is consulted, so a name leading
  // elsewhere ends as an empty path.
  const QString pad = PathInsideFolder(map, opgeslagen);
  if (pad.isEmpty() || !QFileInfo(pad).isFile())
    return {};
  return pad;
}

void ArtikelVrijeVeldenBijwerken(TDbConnection& db, int artikel) {
  TDbTransaction transactie(db);
  // The number is bound twice: as the value to insert and for the search for existing rows. With
  // definitions 1, 2 and 3 and value rows for 2 and 9, this adds 1 and 3, the delete below removes
  // 9, and row 2 keeps its value. Running it again changes nothing.
  db.Execute(QStringLiteral("INSERT INTO artfreefields (artid, affdid) SELECT ?, d.id FROM artfreefieldsdef d WHERE "
                            "NOT EXISTS (SELECT 1 FROM artfreefields v WHERE v.artid = ? AND v.affdid = d.id)"),
             {TDbValue(artikel), TDbValue(artikel)});
  db.Execute(QStringLiteral("DELETE FROM artfreefields WHERE artid = ? AND NOT EXISTS (SELECT 1 FROM artfreefieldsdef "
                            "d WHERE d.id = artfreefields.affdid)"),
             {TDbValue(artikel)});
  transactie.Commit();
}

// Built on first use and kept until the program ends, so the reference and the literals in it stay
// valid. Each entry ties an action name to the column that action clears.
const QList<rWisCommando>& WisCommandos() {
  static const QList<rWisCommando> lijst{
      {"Action_MaatEenheidVerwijderen", "Maat"},
      {"Action_Emailcampagne_Verwijderen", "emailcampagne"},
      {"Action_FabrikantVerwijderen", "Fabrikant"},
      {"Action_FinancieelExtra_AdministratiefType_Verwijderen", "admintype"},
      {"Action_Transport_VerwijderBezorgtermijn", "bezorgtermijnnr"},
      {"Action_Bewerken_Grootboeknummer_Verwijderen", "Grootboeknummer"},
      {"Action_Bewerken_Hoofdleverancier_Verwijderen", "Leverancier"},
      {"Action_Bewerken_Kortingschema_Verwijderen", "Kortingschema"},
  };
  return lijst;
}

TDbValue KortingscategorieNaSchakelaar(bool geenKorting, const TDbValue& huidig) {
  if (geenKorting)
    return TDbValue();
  // An empty string counts as NULL here; a category that is filled in passes through unchanged.
  if (huidig.IsNull() || huidig.ToText().isEmpty())
    return TDbValue(QStringLiteral("Levend"));
  return huidig;
}

}  // namespace brevanto
