/*
 * Answers questions about one article by placing the shared second article table on its row and
 * reading fields from there. ArtikelOpzoeken does the placing, and later reads through
 * ArtikelNG(), also those in the VAT lookups, depend on where it left the table. Availability,
 * supplier and group texts come from direct queries instead. The last routines find the article or
 * group that administrative lines are booked on, and create it when none fits.
 */
#include "data/datamodule/U_ArtikelOpzoeken.h"

#include "catalogue/U_Prijs.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_BTWOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_NumbersAndDates.h"
#include "shopconfig/U_WebwinkelGroepID.h"

namespace brevanto {
namespace {

// Turns a closed administration into a database exception instead of a null pointer. The field
// routines that catch exceptions give their empty value then; the others let it through.
TDataMod_Ord& Dm() {
  if (!DataMod_Ord)
    throw EDatabaseError(dbeCannotConnect, QStringLiteral("No administration is open"));
  return *DataMod_Ord;
}

// Gives null for an unknown field name, so callers that take the name from outside can test it.
TField* Veld(const QString& naam) {
  return ArtikelNG().FindField(naam);
}

// Reads by way of Currency, so quantities come back with that type's precision. A missing article
// gives 0, the same as a stored 0.
double Getal(int artikelnummer, const char* veld) {
  if (!ArtikelOpzoeken(artikelnummer))
    return 0;
  return ArtikelNG().FieldByName(QString::fromLatin1(veld)).AsCurrency().ToDouble();
}

Currency Bedrag(int artikelnummer, const char* veld) {
  if (!ArtikelOpzoeken(artikelnummer))
    return Currency();
  return ArtikelNG().FieldByName(QString::fromLatin1(veld)).AsCurrency();
}

QString Tekst(int artikelnummer, const char* veld) {
  if (!ArtikelOpzoeken(artikelnummer))
    return {};
  return ArtikelNG().FieldByName(QString::fromLatin1(veld)).AsString();
}

}  // namespace

TMBTable& ArtikelNG() {
  return *Dm().ArtikelBestandNG_Table;
}

bool ArtikelOpzoeken(int artikelnummer) {
  TMBTable& t = ArtikelNG();
  if (!t.Active())
    t.Open();
  // TMBTable::Open reports its failures itself and returns normally, so only Active() tells
  // whether the table opened.
  if (!t.Active())
    return false;
  // FindKey searches the current index, so the article number's index must be in place first.
  if (t.IndexName().compare(QLatin1String("ArtikelNummer"), Qt::CaseInsensitive) != 0)
    t.SetIndexName(QStringLiteral("ArtikelNummer"));
  // Skips the search when the table already stands on the article, which makes reading several
  // fields in a row cheap. A row being inserted does not count, and the null test keeps an empty
  // Nummer from passing as a match.
  if (!t.IsEmpty() && t.State() != dsInsert && t.FieldByName(QStringLiteral("Nummer")).AsInteger() == artikelnummer &&
      !t.FieldByName(QStringLiteral("Nummer")).IsNull())
    return true;
  return t.FindKey({artikelnummer});
}

QString GeefArtikelMaat(int artikelnummer) {
  if (!ArtikelOpzoeken(artikelnummer))
    return QStringLiteral("?");
  return ArtikelNG().FieldByName(QStringLiteral("Maat")).AsString();
}

Currency GeefArtikelPrijs(int artikelnummer) {
  return Bedrag(artikelnummer, "Prijs");
}
Currency GeefArtikelInkoopprijs(int artikelnummer) {
  return Bedrag(artikelnummer, "Inkoopprijs");
}
double GeefArtikelMinimaleAfname(int artikelnummer) {
  return Getal(artikelnummer, "MinimaleAfname");
}
double GeefArtikelGeplandUitgaand(int artikelnummer) {
  return Getal(artikelnummer, "GeplandUitgaand");
}
double GeefArtikelGeplandInkomend(int artikelnummer) {
  return Getal(artikelnummer, "GeplandInkomend");
}
double GeefArtikelVoorraad(int artikelnummer) {
  return Getal(artikelnummer, "Voorraad");
}
int GeefArtikelPoscolor(int artikelnummer) {
  if (!ArtikelOpzoeken(artikelnummer))
    return 0;
  return ArtikelNG().FieldByName(QStringLiteral("poscolor")).AsInteger();
}
QString GeefArtikelcode(int artikelnummer) {
  return Tekst(artikelnummer, "Artikelcode");
}
QString GeefArtikelcode2(int artikelnummer) {
  return Tekst(artikelnummer, "Artikelcode2");
}

QString GeefArtikelVeldTekst(int artikelnummer, const QString& veld) {
  // Any exception, also that of a closed administration, becomes an empty text here.
  try {
    if (!ArtikelOpzoeken(artikelnummer))
      return {};
    const TField* f = Veld(veld);
    return f ? f->AsString() : QString();
  } catch (const std::exception&) {
    return {};
  }
}

bool GeefArtikelVeldBool(int artikelnummer, const QString& veld) {
  try {
    if (!ArtikelOpzoeken(artikelnummer))
      return false;
    const TField* f = Veld(veld);
    // The type is tested first, so AsBoolean is only asked of a boolean field.
    return f && f->DataType() == ftBoolean && f->AsBoolean();
  } catch (const std::exception&) {
    return false;
  }
}

int GeefSnelkoppelingVanArtikel(int artikelnummer) {
  if (!ArtikelOpzoeken(artikelnummer))
    return artikelnummer;
  TMBTable& t = ArtikelNG();
  if (t.FieldByName(QStringLiteral("IsSnelkoppeling")).AsBoolean())
    return t.FieldByName(QStringLiteral("Snelkoppeling")).AsInteger();
  return artikelnummer;
}

QString GeefArtikelArtikelgroep(int artikelnummer) {
  if (!ArtikelOpzoeken(artikelnummer))
    return {};
  // Without a variant and a dataset GeefArtikelSoort goes straight to the group's own description.
  return GeefArtikelSoort(ArtikelNG().FieldByName(QStringLiteral("Artikelgroep")).AsInteger(), -1, nullptr);
}

QString GeefArtikelGroepPad(int artikelnummer) {
  if (!ArtikelOpzoeken(artikelnummer))
    return QStringLiteral("0");
  TMBTable& t = ArtikelNG();
  // The deepest level that is not 0 wins. Subcategorie 7 with Categorie 3 gives the id of
  // subcategory 7; 0 with 3 gives category 3; 0 with 0 gives the article group.
  const int sub = t.FieldByName(QStringLiteral("Subcategorie")).AsInteger();
  if (sub != 0)
    return WebwinkelGroepID(wnSubcategorie, sub);
  const int cat = t.FieldByName(QStringLiteral("Categorie")).AsInteger();
  if (cat != 0)
    return WebwinkelGroepID(wnCategorie, cat);
  return WebwinkelGroepID(wnArtikelgroep, t.FieldByName(QStringLiteral("Artikelgroep")).AsInteger());
}

QString GeefArtikelPrijsInValuta(int artikelnummer) {
  const QString valuta = GeefBasisValuta(false) + QLatin1Char(' ');
  if (!ArtikelOpzoeken(artikelnummer))
    return valuta + BedragNaarTekst2(Currency());
  const Currency prijs = ArtikelNG().FieldByName(QStringLiteral("Prijs")).AsCurrency();
  // GeefArtikelBTWFactor reads the row ArtikelNG stands on, so it must follow the lookup above.
  // With prices kept without VAT, 100 at 21% becomes 121; with prices that include it the factor
  // is 1.
  return valuta + BedragNaarTekst2(Currency::FromDouble(prijs.ToDouble() * GeefArtikelBTWFactor()));
}

bool ArtikelTaalOpzoeken(int artikelnummer, const QString& taalcode) {
  TMBTable& t = *Dm().ArtikelenTalenNG_Table;
  if (!t.Active())
    t.Open();
  if (!t.Active())
    return false;
  // The row the table already stands on is compared on both number and language before a search is
  // made.
  if (!t.IsEmpty() && t.FieldByName(QStringLiteral("Artikelnummer")).AsInteger() == artikelnummer &&
      t.FieldByName(QStringLiteral("Taalcode")).AsString() == taalcode)
    return true;
  return t.Locate(QStringLiteral("Artikelnummer;Taalcode"), {artikelnummer, taalcode});
}

QString GeefArtikelOmschrijving(int artikelnummer, const QString& taalcode) {
  // An empty code means the article's own text. The base language is reduced to that, so it needs
  // no row in the language table.
  QString code = taalcode;
  if (!code.isEmpty() && code.compare(GeefBasisTaalCode(), Qt::CaseInsensitive) == 0)
    code.clear();
  // The article itself must exist, even when only its translated text is wanted.
  if (!ArtikelOpzoeken(artikelnummer))
    return QStringLiteral("?");
  if (code.isEmpty())
    return ArtikelNG().FieldByName(QStringLiteral("Omschrijving")).AsString();
  if (!ArtikelTaalOpzoeken(artikelnummer, code))
    return QStringLiteral("?");
  return Dm().ArtikelenTalenNG_Table->FieldByName(QStringLiteral("Omschrijving")).AsString();
}

double GeefArtikelBestelstap(TDataSet* artikel) {
  if (!artikel || !artikel->Active())
    return 1;
  const double minimaal = artikel->FieldByName(QStringLiteral("MinimaleAfname")).AsCurrency().ToDouble();
  // A minimum of 0 counts as not set; orderstep is then returned as stored, even if that is 0 too.
  if (minimaal != 0)
    return minimaal;
  return artikel->FieldByName(QStringLiteral("orderstep")).AsCurrency().ToDouble();
}

QString GeefOmschrijvingVanNummer(int beschikbaarheid) {
  // Numbers below 1 stand for no choice and cost no query.
  if (beschikbaarheid < 1)
    return {};
  return OpzoekWaarde(QStringLiteral("SELECT Omschrijving FROM Beschikbaarheid WHERE Nummer = ?"), {beschikbaarheid})
      .ToText();
}

QString GeefLeverancierBedrijfsnaam(int leverancier) {
  if (leverancier < 1)
    return {};
  return OpzoekWaarde(QStringLiteral("SELECT Bedrijfsnaam FROM Leveranciers WHERE Nummer = ?"), {leverancier}).ToText();
}

QString GeefArtikelgroepOmschrijving(int groep) {
  return OpzoekWaarde(QStringLiteral("SELECT Omschrijving FROM Artikelgroepen WHERE Artikelgroepnr = ?"), {groep})
      .ToText();
}

QString GeefArtikelSoort(int groep, int variant, TDataSet* artikelen) {
  // Goes from the variant to one article, and from that article to its group through the caller's
  // dataset. If the variant number or the dataset is missing, -4 is looked up like any other group
  // number. Exceptions in this branch give an empty text, while those of the plain lookup below
  // reach the caller.
  if (groep == -4 && variant != -1 && artikelen) {
    try {
      const TDbValue artikel =
          OpzoekWaarde(QStringLiteral("SELECT Artikel FROM Artikelvarianten WHERE Variant = ? LIMIT 1"), {variant});
      if (artikel.IsNull())
        return {};
      const QList<TDbValue> g = artikelen->Lookup(QStringLiteral("Nummer"), {artikel}, QStringLiteral("Artikelgroep"));
      return g.isEmpty() ? QString() : GeefArtikelgroepOmschrijving(static_cast<int>(g[0].ToInt64()));
    } catch (const std::exception&) {
      return {};
    }
  }
  return GeefArtikelgroepOmschrijving(groep);
}

int GeefArtikelgroepenLijst(const QString& omschrijving) {
  const QString naam =
      omschrijving.isEmpty() ? WoordSnelVertalen(QStringLiteral("Artikelgroep")) + QStringLiteral(" 1") : omschrijving;
  // Of several groups with the same description the lowest number is taken, so repeated calls
  // agree.
  const TDbValue bestaand = OpzoekWaarde(
      QStringLiteral(
          "SELECT Artikelgroepnr FROM Artikelgroepen WHERE Omschrijving = ? ORDER BY Artikelgroepnr LIMIT 1"),
      {naam});
  if (!bestaand.IsNull())
    return static_cast<int>(bestaand.ToInt64());
  // The new group goes to the end: with 7 as the highest Volgorde it gets 8.
  const int volgorde = static_cast<int>(
      OpzoekWaarde(QStringLiteral("SELECT Volgorde FROM Artikelgroepen ORDER BY Volgorde DESC LIMIT 1")).ToInt64());
  TMBTable& groepen = *Dm().ArtikelGroepen_Table;
  try {
    if (!groepen.Active())
      groepen.Open();
    groepen.Insert();
    groepen.FieldByName(QStringLiteral("Omschrijving")).SetAsString(naam);
    groepen.FieldByName(QStringLiteral("Volgorde")).SetAsInteger(volgorde + 1);
    groepen.Post();
    // Post swallows a duplicate key after its message and leaves the table inserting. That state
    // is the only sign of the failure, and Cancel drops the unfinished row.
    if (groepen.State() == dsInsert) {
      groepen.Cancel();
      return -1;
    }
    return groepen.FieldByName(QStringLiteral("Artikelgroepnr")).AsInteger();
  } catch (const std::exception&) {
    // The exception may come from before Insert or after the write, so there is only something to
    // cancel in the insert state.
    if (groepen.State() == dsInsert)
      groepen.Cancel();
    return -1;
  }
}

Currency GeefKlantPrijsVanArtikel(int artikelnummer, int klantnummer, double aantal, double& kortingspercentage,
                                  double& heffing) {
  // Splits the calculated record into the return value and the two output parameters; both outputs
  // are overwritten on each call.
  const rKlantPrijs prijs = KlantPrijsVanArtikel(artikelnummer, klantnummer, Currency::FromDouble(aantal));
  kortingspercentage = prijs.kortingspercentage;
  heffing = prijs.heffing.ToDouble();
  return prijs.bedrag;
}

// Works on the connection given, so the insert takes part in any transaction open on it.
int MaakAdministratieveArtikelgroep(TDbConnection& db) {
  const QString zoek = QStringLiteral(
      "SELECT Artikelgroepnr FROM Artikelgroepen WHERE BetaalBezorgWijzen = TRUE ORDER BY Artikelgroepnr LIMIT 1");
  TDbValue groep = db.Execute(zoek).Scalar();
  if (!groep.IsNull())
    return static_cast<int>(groep.ToInt64());
  // The new group gets the first marked base tariff by name, or -1 when none is marked.
  const TDbValue basis =
      db.Execute(QStringLiteral("SELECT Nummer FROM BTW WHERE Basistarief = TRUE ORDER BY Naam LIMIT 1")).Scalar();
  db.Execute(QStringLiteral("INSERT INTO Artikelgroepen (Omschrijving, BetaalBezorgWijzen, StandaardBTW) VALUES (?, "
                            "TRUE, ?)"),
             {WoordSnelVertalen(QStringLiteral("Administratief")), basis.IsNull() ? TDbValue(-1) : basis});
  // The same query runs again to learn the number the database gave the new row.
  groep = db.Execute(zoek).Scalar();
  return groep.IsNull() ? -1 : static_cast<int>(groep.ToInt64());
}

int MaakAdministratieveArtikelgroep() {
  return MaakAdministratieveArtikelgroep(OpzoekVerbinding());
}

QString AdministratiefSoortNaam(int soort) {
  static const char* const namen[] = {
      "Beslist paymethod",     "Beslist shipmethod",        "Budgetgarant", "Ordertoeslag", "Korting op totaalbedrag",
      "Combinatie-aanbieding", "Comissie affiliate netwerk"};
  // The bound must follow the length of the list; a number outside it gives an empty text.
  return soort >= 0 && soort < 7 ? WoordSnelVertalen(QString::fromLatin1(namen[soort])) : QString();
}

// Tries the coupon's own article first and falls back on a general coupon article. With btwNummer
// -1 the article must match by percentage, otherwise by tariff name.
int GeefKortingsbonGegevens(const QString& boncode, int btwNummer, const QString& iso, double btwHoogte) {
  const TDbResult bon =
      OpzoekRijen(QStringLiteral("SELECT Artikelnr FROM Kortingsbonnen WHERE Boncode = ? LIMIT 1"), {boncode});
  if (bon.IsEmpty())
    return -1;
  const int artikel = static_cast<int>(bon.rows[0][0].ToInt64());
  int resultaat = -1;
  // A coupon without an article number counts as one whose article does not exist.
  const bool bestaat = !bon.rows[0][0].IsNull() && ArtikelOpzoeken(artikel);
  const QString tarief = bestaat ? ArtikelNG().FieldByName(QStringLiteral("BTWTarief")).AsString() : QString();
  const bool tariefBekend =
      bestaat && !OpzoekWaarde(QStringLiteral("SELECT Naam FROM BTW WHERE Naam = ?"), {tarief}).IsNull();
  if (btwNummer == -1 && tariefBekend) {
    const double hoogte = GeefBTWGegevens(tarief, QString());
    // Both rates are rounded to four decimals, so 21 and 21.00004 are equal. When they differ, an
    // article is requested with this one's description and the wanted rate.
    if (RoundToMultiple(btwHoogte, 0.0001) != RoundToMultiple(hoogte, 0.0001))
      resultaat =
          DataMod_Ord->MaakAdministratiefArtikel(ArtikelNG().FieldByName(QStringLiteral("Omschrijving")).AsString(),
                                                 artikel, -1, -1, btwHoogte, QString(), iso);
    else
      resultaat = artikel;
  } else if (bestaat && tarief == GeefBTWNaamVanNummer(btwNummer)) {
    // The tariff is compared by name: the number's own tariff, never the
    // number written as text.
    resultaat = artikel;
  }
  // Still -1 when the coupon's article is missing, its tariff does not fit, or the request above
  // gave no article.
  if (resultaat == -1)
    resultaat = DataMod_Ord->MaakAdministratiefArtikel(WoordSnelVertalen(QStringLiteral("Kortingsbon")), -1, -1, -1,
                                                       btwHoogte, QString(), iso);
  return resultaat;
}

int GeefAdministratiefArtikelVoorBTW(QString& omschrijving, QString& maat, int btwNummer, const QString& iso,
                                     double btwHoogte) {
  // Cleared first, so that the -1 result leaves both texts empty.
  omschrijving.clear();
  maat.clear();
  const QString naam = WoordSnelVertalen(QStringLiteral("Korting op totaalbedrag"));
  // The settings remember the discount article between calls; -1 means none has been made yet.
  int artikel = GetDiscount_OnTotalAmount_EqualsArticle();
  if (artikel == -1) {
    // The 4 is also the place of this name in the list of AdministratiefSoortNaam.
    artikel = DataMod_Ord->MaakAdministratiefArtikel(naam, -1, 4, btwNummer, btwHoogte, QString(), iso);
    SetDiscount_OnTotalAmount_EqualsArticle(artikel);
  } else {
    const QString tarief =
        ArtikelOpzoeken(artikel) ? ArtikelNG().FieldByName(QStringLiteral("BTWTarief")).AsString() : QString();
    // A value of -1 switches off its own test. A missing article has an empty tariff here and so
    // normally fails the comparison. The test by percentage can add a tariff to the BTW table,
    // because GeefBTWNaamVanHoogte is told to make one.
    if ((btwNummer != -1 && tarief != GeefBTWNaamVanNummer(btwNummer)) ||
        (btwHoogte != -1 && tarief != GeefBTWNaamVanHoogte(true, btwHoogte)))
      artikel = DataMod_Ord->MaakAdministratiefArtikel(naam, artikel, 4, btwNummer, btwHoogte, QString(), iso);
  }
  // Looked up again because the article may be a different one by now; this also rejects a -1 from
  // the creation.
  if (!ArtikelOpzoeken(artikel))
    return -1;
  omschrijving = ArtikelNG().FieldByName(QStringLiteral("Omschrijving")).AsString();
  maat = ArtikelNG().FieldByName(QStringLiteral("Maat")).AsString();
  return artikel;
}

}  // namespace brevanto
