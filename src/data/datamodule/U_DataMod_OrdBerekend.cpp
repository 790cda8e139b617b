// The calculation events of the data module's tables: the values that grids
// and documents show beside a row's stored columns (the customer's name next
// to a sale, the article's description next to a line, prices with VAT).
// Each runs once for every row the table fetches, so a looked-up row is
// searched only when the lookup cursor does not already stand on it, and
// then by key; nothing here walks a table.
#include "data/datamodule/U_DataMod_Ord.h"

#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Mappen.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Constanten.h"
#include "foundation/U_Internationaliseer.h"
#include "shopconfig/U_MultiShop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <initializer_list>
#include <utility>

namespace brevanto {
namespace {

// A row a calculation reads from: the lookup cursor standing on it, or a
// copy read by key beside a cursor that must not move. Empty: not found.
class TRij {
 public:
  TRij() = default;
  explicit TRij(const TDataSet* cursor) : cursor_(cursor) {}
  explicit TRij(TDbResult result) : result_(std::move(result)), kopie_(!result_.IsEmpty()) {}

  explicit operator bool() const { return cursor_ != nullptr || kopie_; }
  TDbValue Waarde(const QString& veld) const {
    if (cursor_)
      return cursor_->FieldByName(veld).Value();
    if (!kopie_)
      return {};
    const int i = result_.ColumnIndex(veld);
    return i < 0 ? TDbValue() : result_.rows[0][i];
  }
  QString Tekst(const QString& veld) const { return Waarde(veld).ToText(); }
  int Getal(const QString& veld) const { return static_cast<int>(Waarde(veld).ToInt64()); }
  Currency Bedrag(const QString& veld) const { return Currency::FromRaw(Waarde(veld).ToDecimalRaw()); }

 private:
  const TDataSet* cursor_ = nullptr;
  TDbResult result_;
  bool kopie_ = false;
};

// The value as the cursor's field holds it; false when it cannot be one.
bool AlsVeldwaarde(const TField& veld, const TDbValue& waarde, TDbValue& uit) {
  try {
    uit = waarde.ConvertedTo(veld.DataType());
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

// The row of a table whose fields hold the values, read by key without any
// cursor (the table's and fields' names are the program's own).
TRij Ernaast(const QString& tabel, const QStringList& velden, const QList<TDbValue>& waarden) {
  QStringList voorwaarden;
  for (const QString& veld : velden)
    voorwaarden << veld + QStringLiteral(" = ?");
  return TRij(OpzoekRijen(QStringLiteral("SELECT * FROM ") + tabel + QStringLiteral(" WHERE ") +
                              voorwaarden.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1"),
                          waarden));
}

TRij Ernaast(const QString& tabel, const QString& veld, const TDbValue& waarde) {
  if (waarde.IsNull())
    return {};
  return Ernaast(tabel, QStringList{veld}, {waarde});
}

// The lookup cursor on the row whose fields hold the values: no search when
// it already stands there, else a search by key. A cursor that holds an
// edit is not moved (moving would post the edit): the row is read beside it.
TRij OpCursor(TDataSet& cursor, const QStringList& velden, const QList<TDbValue>& waarden) {
  for (const TDbValue& w : waarden)
    if (w.IsNull())
      return {};
  // A closed table has no fields yet.
  if (!cursor.Active())
    cursor.Open();
  if (!cursor.Active())
    return {};
  QList<TDbValue> sleutel;
  for (int i = 0; i < velden.size(); ++i) {
    TField* veld = cursor.FindField(velden[i]);
    if (!veld)
      return {};
    TDbValue w;
    if (!AlsVeldwaarde(*veld, waarden[i], w))
      return {};
    sleutel << w;
  }
  if (!cursor.IsEmpty()) {
    bool staat = true;
    for (int i = 0; i < velden.size() && staat; ++i)
      staat = cursor.FieldByName(velden[i]).Value() == sleutel[i];
    if (staat)
      return TRij(&cursor);
  }
  if (cursor.State() == dsEdit || cursor.State() == dsInsert) {
    auto* tabel = dynamic_cast<TDbTable*>(&cursor);
    return tabel ? Ernaast(tabel->TableName(), velden, sleutel) : TRij();
  }
  return cursor.Locate(velden.join(QLatin1Char(';')), sleutel) ? TRij(&cursor) : TRij();
}

TRij OpCursor(TDataSet& cursor, const QString& veld, const TDbValue& waarde) {
  return OpCursor(cursor, QStringList{veld}, {waarde});
}

// The article by its number on the module's second article table.
TRij Artikel(const TDbValue& nummer) {
  if (nummer.IsNull() || !ArtikelOpzoeken(static_cast<int>(nummer.ToInt64())))
    return {};
  return TRij(&ArtikelNG());
}

// The calculated field of that name (a query may also carry a column of the
// same name: its value is not the one computed here).
TField* Berekend(TDataSet& ds, const QString& naam) {
  for (int i = ds.FieldCount() - 1; i >= 0; --i) {
    TField& f = ds.Fields(i);
    if (!f.IsCalculated())
      break;
    if (f.FieldName().compare(naam, Qt::CaseInsensitive) == 0)
      return &f;
  }
  return nullptr;
}

// Writes a calculated field; a text longer than the field is cut to its size.
void Zet(TDataSet& ds, const QString& naam, const TDbValue& waarde) {
  TField* f = Berekend(ds, naam);
  if (!f)
    return;
  if (waarde.Kind() == TDbValue::vkText && f->DataType() == ftString && f->Size() > 0 &&
      waarde.Text().size() > f->Size())
    f->SetAsString(waarde.Text().left(f->Size()));
  else
    f->SetValue(waarde);
}

void Zet(TDataSet& ds, const QString& naam, const QString& tekst) {
  Zet(ds, naam, TDbValue(tekst));
}

void Zet(TDataSet& ds, const QString& naam, Currency bedrag) {
  Zet(ds, naam, TDbValue::Decimal(bedrag.Raw()));
}

// Copies columns of the found row into the calculated fields of the same
// names.
void Kopieer(TDataSet& ds, const TRij& rij, std::initializer_list<const char*> velden) {
  for (const char* veld : velden) {
    const QString naam = QString::fromLatin1(veld);
    Zet(ds, naam, rij.Waarde(naam));
  }
}

QString Veld(const TDataSet& ds, const char* naam) {
  return ds.FieldByName(QString::fromLatin1(naam)).AsString();
}

TDbValue Waarde(const TDataSet& ds, const char* naam) {
  return ds.FieldByName(QString::fromLatin1(naam)).Value();
}

Currency Bedrag(const TDataSet& ds, const char* naam) {
  return ds.FieldByName(QString::fromLatin1(naam)).AsCurrency();
}

// An article's description with " - " and its size when it has one.
QString OmschrijvingMetMaat(const TRij& artikel) {
  QString tekst = artikel.Tekst(QStringLiteral("Omschrijving"));
  const QString maat = artikel.Tekst(QStringLiteral("Maat"));
  if (!maat.isEmpty())
    tekst += QStringLiteral(" - ") + maat;
  return tekst;
}

// An article's code and its description with its size; "***" for an
// article that no longer exists.
void ArtikelcodeEnOmschrijving(TDataSet& ds, const TDbValue& artikel, const QString& codeVeld) {
  const TRij a = Artikel(artikel);
  if (!a) {
    Zet(ds, QStringLiteral("omschrijving"), QStringLiteral("***"));
    return;
  }
  Zet(ds, codeVeld, a.Waarde(QStringLiteral("Artikelcode")));
  Zet(ds, QStringLiteral("omschrijving"), OmschrijvingMetMaat(a));
}

// The price per piece before discount of a line amount: amount / quantity /
// (100 - discount) x 100, in one rounding.
Currency PrijsPerStuk(Currency bedrag, double aantal, double korting) {
  return bedrag * (100.0 / ((100.0 - korting) * aantal));
}

// "street and number - postcode - place - country" of an address.
QString AdresRegel(const rAdresTekst& a) {
  return a.straatEnNummer.trimmed() + QStringLiteral(" - ") + a.postcode + QStringLiteral(" - ") + a.plaats +
         QStringLiteral(" - ") + a.land;
}

// The text of an article's notes file, when it has one.
QString ArtikelAantekeningen(int artikelnummer) {
  const QString map = GeefMapTextsNotes();
  if (map.isEmpty())
    return {};
  QFile bestand(QDir(map).filePath(QString::number(artikelnummer) + QStringLiteral(".txt")));
  if (!bestand.exists() || !bestand.open(QIODevice::ReadOnly))
    return {};
  const QByteArray inhoud = bestand.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString tekst = utf8(inhoud);
  // Notes written by older versions are in the Windows code page.
  return utf8.hasError() ? QString::fromLatin1(inhoud) : tekst;
}

}  // namespace

// --- looked-up descriptions ------------------------------------------------------------------

// The delivery and payment methods are masters of screens' lists: they are
// read beside their components so that those lists do not move.
void TDataMod_Ord::Artikelbetaalwuitsl_TableCalcFields(TDataSet& ds) {
  const TRij rij = Ernaast(QStringLiteral("Betalingswijzen"), QStringLiteral("Nummer"), Waarde(ds, "betaalwijzenr"));
  Zet(ds, QStringLiteral("betaalwijzeomschrijving"), rij ? rij.Tekst(QStringLiteral("Omschrijving")) : "***");
}

void TDataMod_Ord::Artikelleveranciers_TableCalcFields(TDataSet& ds) {
  const TRij rij = OpCursor(*LeveranciersNG_Table, QStringLiteral("Nummer"), Waarde(ds, "Leveranciernr"));
  Zet(ds, QStringLiteral("Bedrijfsnaam"), rij ? rij.Tekst(QStringLiteral("Bedrijfsnaam")) : "***");
}

void TDataMod_Ord::ArtikelbezorgvormUitsluiten_TableCalcFields(TDataSet& ds) {
  const TRij rij = Ernaast(QStringLiteral("Bezorgvormen"), QStringLiteral("VormID"), Waarde(ds, "Bezorgvormnr"));
  Zet(ds, QStringLiteral("Bezorgvormomschrijving"), rij ? rij.Tekst(QStringLiteral("Omschrijving")) : "***");
}

void TDataMod_Ord::betwijzbvormsel_TableCalcFields(TDataSet& ds) {
  if (!BezorgVorm_Table->Active())
    return;
  const TRij rij = Ernaast(QStringLiteral("Bezorgvormen"), QStringLiteral("VormID"), Waarde(ds, "Bezorgvorm"));
  if (rij)
    Zet(ds, QStringLiteral("Bezorgvormomschrijving"), rij.Tekst(QStringLiteral("Omschrijving")));
}

void TDataMod_Ord::Bezorgvlandsel_TableCalcFields(TDataSet& ds) {
  const TRij rij = OpCursor(*ISOLanden_Table, QStringLiteral("ISOCode"), Waarde(ds, "ISOLandcode"));
  if (rij)
    Zet(ds, QStringLiteral("Landomschrijving"), rij.Tekst(QStringLiteral("NaamEn")));
}

void TDataMod_Ord::Betwijzlandsel_TableCalcFields(TDataSet& ds) {
  Bezorgvlandsel_TableCalcFields(ds);
}

void TDataMod_Ord::Artikelprijzen_TableCalcFields(TDataSet& ds) {
  const TRij rij = OpCursor(*PrijssoortNG_Table, QStringLiteral("Nummer"), Waarde(ds, "PrijssoortNummer"));
  if (rij)
    Zet(ds, QStringLiteral("PrijssoortOmschrijving"), rij.Tekst(QStringLiteral("Omschrijving")));
}

void TDataMod_Ord::Prijssoortuitgeslotengroepen_TableCalcFields(TDataSet& ds) {
  const TDbValue groep = Waarde(ds, "groepnummer");
  TRij rij;
  QString kolom = QStringLiteral("Omschrijving");
  switch (ds.FieldByName(QStringLiteral("groepniveau")).AsInteger()) {
    case 1:
      rij = OpCursor(*CategorieenNG_Table, QStringLiteral("Categorienr"), groep);
      kolom = QStringLiteral("Categorie");
      break;
    case 2:
      rij = OpCursor(*SubcategorieenNG_Table, QStringLiteral("Subcategorienr"), groep);
      break;
    default:
      rij = OpCursor(*ArtikelgroepenNG_Table, QStringLiteral("Artikelgroepnr"), groep);
  }
  if (rij)
    Zet(ds, QStringLiteral("groepomschrijving"), rij.Tekst(kolom));
}

void TDataMod_Ord::Artikelreviews_TableCalcFields(TDataSet& ds) {
  const TRij a = Artikel(Waarde(ds, "Artikelnr"));
  if (!a) {
    Zet(ds, QStringLiteral("Artikelomschrijving"), QStringLiteral("***"));
    return;
  }
  QString tekst = a.Tekst(QStringLiteral("Omschrijving")) + a.Tekst(QStringLiteral("Maat"));
  const QString code = a.Tekst(QStringLiteral("Artikelcode"));
  if (!code.isEmpty())
    tekst += QStringLiteral(" (") + code + QStringLiteral(")");
  Zet(ds, QStringLiteral("Artikelomschrijving"), tekst);
}

void TDataMod_Ord::kortingsbonart_TableCalcFields(TDataSet& ds) {
  const TRij a = Artikel(Waarde(ds, "artikelnr"));
  if (a)
    Zet(ds, QStringLiteral("Omschrijving"), OmschrijvingMetMaat(a));
}

void TDataMod_Ord::artsmengstlddeellevrng_TableCalcFields(TDataSet& ds) {
  const TRij a = Artikel(Waarde(ds, "samenartnr"));
  Zet(ds, QStringLiteral("Omschrijving"), a ? OmschrijvingMetMaat(a) : QStringLiteral("***"));
}

void TDataMod_Ord::assortuitslarts_TableCalcFields(TDataSet& ds) {
  ArtikelcodeEnOmschrijving(ds, Waarde(ds, "artnr"), QStringLiteral("Artikelcode"));
}

void TDataMod_Ord::kel_ingredientenbiebporties_TableCalcFields(TDataSet& ds) {
  ArtikelcodeEnOmschrijving(ds, Waarde(ds, "artikelnr"), QStringLiteral("artikelcode"));
}

// The ingredient library's second component: its first one is the master of
// the portions a screen shows.
void TDataMod_Ord::kel_menuartikellabelingredienten_TableCalcFields(TDataSet& ds) {
  const TRij rij = OpCursor(*kel_ingredientenbieb_TableNG, QStringLiteral("ingredientnr"), Waarde(ds, "ingredientnr"));
  Zet(ds, QStringLiteral("omschrijving"), rij ? rij.Tekst(QStringLiteral("naam")) : "***");
}

void TDataMod_Ord::kel_menuartikellabels_TableCalcFields(TDataSet& ds) {
  const TRij rij =
      OpCursor(*kel_onderdeellabels_Table, QStringLiteral("onderdeellabelnr"), Waarde(ds, "onderdeellabelnr"));
  Zet(ds, QStringLiteral("omschrijving"), rij ? rij.Tekst(QStringLiteral("naam")) : "***");
}

// The menu articles are the master of their labels: read beside them.
void TDataMod_Ord::kel_menuonderdelen_TableCalcFields(TDataSet& ds) {
  const TRij gang = OpCursor(*kel_gangtypes_Table, QStringLiteral("gangtypenr"), Waarde(ds, "gangtypenr"));
  Zet(ds, QStringLiteral("Gangtype"), gang ? gang.Tekst(QStringLiteral("naam")) : "***");
  const TRij menu =
      Ernaast(QStringLiteral("kel_menuartikelen"), QStringLiteral("menuartikelnr"), Waarde(ds, "menuartikelnr"));
  Zet(ds, QStringLiteral("menuartikel"), menu ? menu.Tekst(QStringLiteral("naam")) : "***");
}

void TDataMod_Ord::CadArtArtikelen_TableCalcFields(TDataSet& ds) {
  try {
    const TRij a = Artikel(Waarde(ds, "Artikelnr"));
    if (!a)
      return;
    Zet(ds, QStringLiteral("ArtikelOmschrijving"), a.Waarde(QStringLiteral("Omschrijving")));
    Zet(ds, QStringLiteral("ArtikelMaat"), a.Waarde(QStringLiteral("Maat")));
    Zet(ds, QStringLiteral("OpnemenInWebShop"), a.Waarde(QStringLiteral("OpnemenInWebShop")));
  } catch (const std::exception&) {
    // The group's articles still show when one of them cannot be read.
  }
}

void TDataMod_Ord::Artikelcombinatie_TableCalcFields(TDataSet& ds) {
  const TRij a = Artikel(Waarde(ds, "Combinatieartikelnr"));
  if (a)
    Kopieer(ds, a, {"Omschrijving", "Maat"});
}

void TDataMod_Ord::ArtikelenCM_TableCalcFields(TDataSet& ds) {
  const TRij a = Artikel(Waarde(ds, "Detailartikelnr"));
  if (a)
    Kopieer(ds, a, {"Omschrijving", "Maat", "Artikelcode", "Prijs", "OpnemenInWebshop"});
}

void TDataMod_Ord::Inkoop_TableCalcFields(TDataSet& ds) {
  const TRij a = Artikel(Waarde(ds, "Artikelnr"));
  if (!a)
    return;
  Kopieer(ds, a,
          {"Omschrijving", "Maat", "Prijs", "Barcode", "Artikelcode", "Artikelcode2", "Voorraad", "MinimumVoorraad",
           "BestellenPer", "Comvoorraad", "netstock", "GeplandInkomend", "GeplandUitgaand", "articletype"});
  Zet(ds, QStringLiteral("StdLocatie"), a.Waarde(QStringLiteral("Locatie")));
}

void TDataMod_Ord::artikelafbbiblio_TableCalcFields(TDataSet& ds) {
  const TRij rij = OpCursor(*afbbiblioNG_Table, QStringLiteral("nummer"), Waarde(ds, "biebnr"));
  if (rij)
    Zet(ds, QStringLiteral("bibliotheek"), rij.Tekst(QStringLiteral("omschrijving")));
}

void TDataMod_Ord::artikelartikeltag_TableCalcFields(TDataSet& ds) {
  const TRij rij = OpCursor(*artikeltag_Table, QStringLiteral("nummer"), Waarde(ds, "tagnr"));
  Zet(ds, QStringLiteral("omschrijving"), rij ? rij.Tekst(QStringLiteral("omschrijving")) : "***");
}

void TDataMod_Ord::artattributen_TableCalcFields(TDataSet& ds) {
  TBusyCursor busy;
  const TRij optie = OpCursor(*attribuutoptiesNG_Table, QStringLiteral("nummer"), Waarde(ds, "attrnr"));
  if (!optie)
    return;
  Zet(ds, QStringLiteral("attribuutoptie"), optie.Waarde(QStringLiteral("omschrijving")));
  Zet(ds, QStringLiteral("attribuutoptievolgorde"), optie.Waarde(QStringLiteral("volgorde")));
  const TRij attribuut = OpCursor(*attributenNG_Table, QStringLiteral("nummer"), optie.Waarde("attribuutnr"));
  if (!attribuut)
    return;
  Zet(ds, QStringLiteral("attribuut"), attribuut.Waarde(QStringLiteral("omschrijving")));
  Zet(ds, QStringLiteral("attribuutvolgorde"), attribuut.Waarde(QStringLiteral("volgorde")));
}

void TDataMod_Ord::Artfreefields_TableCalcFields(TDataSet& ds) {
  const TRij rij = OpCursor(*ArtfreefieldsdefNG_Table, QStringLiteral("id"), Waarde(ds, "affdid"));
  if (rij)
    Zet(ds, QStringLiteral("defdescription"), rij.Tekst(QStringLiteral("description")) + QStringLiteral(":"));
}

void TDataMod_Ord::KlantenVrijevelden_TableCalcFields(TDataSet& ds) {
  const TRij rij = OpCursor(*KlantenVrijeveldenDef_Table, QStringLiteral("Nummer"), Waarde(ds, "Vrijveldnr"));
  if (!rij)
    return;
  Kopieer(ds, rij, {"Type", "Printextradoc", "Showonline"});
  Zet(ds, QStringLiteral("Omschrijving"), rij.Tekst(QStringLiteral("Omschrijving")) + QStringLiteral(":"));
}

void TDataMod_Ord::Klantcontract_TableCalcFields(TDataSet& ds) {
  if (const TRij klant = OpCursor(*KlantenNG_Table, QStringLiteral("Nummer"), Waarde(ds, "klantnr"))) {
    const std::pair<const char*, const char*> velden[] = {{"Klantnaam", "Bedrijfsnaam"},
                                                          {"Klantcontactpersoon", "Contactpersoon"},
                                                          {"Email", "EMail"},
                                                          {"Telefoon", "Telefoon"},
                                                          {"BTWnummer", "BTWnr"},
                                                          {"Adres", "StraatNummer"},
                                                          {"Postcode", "Postcode"},
                                                          {"Plaats", "Plaats"},
                                                          {"Land", "Land"},
                                                          {"Intracommunautaire", "Levering"}};
    for (const auto& [veld, bron] : velden)
      Zet(ds, QString::fromLatin1(veld), klant.Waarde(QString::fromLatin1(bron)));
  }
  if (const TRij type = OpCursor(*Contracttype_Table, QStringLiteral("nummer"), Waarde(ds, "contracttypenr"))) {
    Zet(ds, QStringLiteral("contracttype"), type.Waarde(QStringLiteral("omschrijving")));
    Zet(ds, QStringLiteral("Contractduurinmaanden"), type.Waarde(QStringLiteral("duurinmaanden")));
    Zet(ds, QStringLiteral("waarschuwingindagen"), type.Waarde(QStringLiteral("waarshuwingindagen")));
    Zet(ds, QStringLiteral("artikelnr"), type.Waarde(QStringLiteral("artikelnr")));
  }
}

void TDataMod_Ord::Klantcontract_TableFilterRecord(TDataSet& ds, bool& accept) {
  // A contract without an end never runs out, so it is never due.
  const QDateTime einde = ds.FieldByName(QStringLiteral("einde")).AsDateTime();
  if (!einde.isValid()) {
    accept = false;
    return;
  }
  // The warning period (months, whatever the stored column's name says) is
  // read from the type alone: deciding needs none of the customer's details
  // that the row's calculation would look up too.
  const TRij type = OpCursor(*Contracttype_Table, QStringLiteral("nummer"), Waarde(ds, "contracttypenr"));
  const int maanden = type ? type.Getal(QStringLiteral("waarshuwingindagen")) : 0;
  accept = QDateTime::currentDateTime() >= einde.addMonths(-maanden);
}

void TDataMod_Ord::kortingsboncust_TableCalcFields(TDataSet& ds) {
  const TRij rij = OpCursor(*KlantenNG_Table, QStringLiteral("Nummer"), Waarde(ds, "klantnr"));
  if (!rij)
    return;
  QString naam = rij.Tekst(QStringLiteral("Bedrijfsnaam"));
  if (!naam.isEmpty())
    naam += QStringLiteral(" - ");
  Zet(ds, QStringLiteral("name"), naam + rij.Tekst(QStringLiteral("Contactpersoon")));
}

void TDataMod_Ord::Orderpattern_TableCalcFields(TDataSet& ds) {
  Zet(ds, QStringLiteral("customername"), GeefRelatieNaam(ds.FieldByName(QStringLiteral("customer")).AsInteger()));
  Zet(ds, QStringLiteral("deliveryaddressname"),
      GeefAdresRegelVanNummer(ds.FieldByName(QStringLiteral("deliveryaddress")).AsInteger()));
}

void TDataMod_Ord::Orderpatternitemarticles_TableCalcFields(TDataSet& ds) {
  Zet(ds, QStringLiteral("articlename"),
      GeefArtikelOmschrijving(ds.FieldByName(QStringLiteral("article")).AsInteger(), QString()));
}

void TDataMod_Ord::Highlightblocksets_TableCalcFields(TDataSet& ds) {
  if (MultiShop)
    Zet(ds, QStringLiteral("multishopname"),
        MultiShop->GetMultiShopNameBasedOnIntnr(ds.FieldByName(QStringLiteral("multishopid")).AsInteger()));
}

void TDataMod_Ord::Verzekerdeclaratie_TableCalcFields(TDataSet& ds) {
  const TRij rij = OpCursor(*Status_Table, QStringLiteral("Nummer"), Waarde(ds, "Status"));
  if (rij)
    Zet(ds, QStringLiteral("StatusOmschrijving"), rij.Tekst(QStringLiteral("Omschrijving")));
}

// --- values of the row itself ---------------------------------------------------------------

void TDataMod_Ord::Inkoophandelingen_TableCalcFields(TDataSet& ds) {
  Zet(ds, QStringLiteral("Bestelling"), TDbValue(Veld(ds, "Type").toUpper() == QLatin1String("BESTELLING")));
}

void TDataMod_Ord::Betalingssystemen_TableCalcFields(TDataSet& ds) {
  Zet(ds, QStringLiteral("SB"),
      ds.FieldByName(QStringLiteral("SystemeBancaire")).AsBoolean() ? QStringLiteral("SB") : QString());
}

void TDataMod_Ord::postedformfields_TableCalcFields(TDataSet& ds) {
  Zet(ds, QStringLiteral("templatefieldname"), QStringLiteral("\\Formfields:[") + Veld(ds, "name") + "]\\");
}

// Also bound to the shops' documents, whose rows carry no action: for them
// there is nothing to name.
void TDataMod_Ord::Autoactions_TableCalcFields(TDataSet& ds) {
  const TField* actie = ds.FindField(QStringLiteral("Actie"));
  if (!actie || actie->IsNull())
    return;
  const int nummer = actie->AsInteger();
  if (nummer >= 0 && nummer < static_cast<int>(AutoTaakNamen.size()))
    Zet(ds, QStringLiteral("Actienaam"), WoordSnelVertalen(AutoTaakNamen[static_cast<size_t>(nummer)]));
}

void TDataMod_Ord::CatalogusPaginas_TableCalcFields(TDataSet& ds) {
  const int moeder = ds.FieldByName(QStringLiteral("moeder")).AsInteger();
  const int blok = ds.FieldByName(QStringLiteral("block")).AsInteger();
  int image = 2;
  if (moeder >= -1 && blok >= -1)
    image = 0;
  else if (moeder != -50 && blok != -50)
    image = 1;
  Zet(ds, QStringLiteral("image"), TDbValue(image));
}

void TDataMod_Ord::Kassadagverslagregels_TableCalcFields(TDataSet& ds) {
  const TRij coupure = OpCursor(*Standaardcoupures_Table, QStringLiteral("nummer"), Waarde(ds, "coupurenummer"));
  const Currency bedrag = coupure ? coupure.Bedrag(QStringLiteral("bedrag")) : Currency();
  const bool munt = coupure && coupure.Waarde(QStringLiteral("munt")).ToBool();
  if (coupure) {
    Zet(ds, QStringLiteral("coupurebedrag"), coupure.Waarde(QStringLiteral("bedrag")));
    Zet(ds, QStringLiteral("coupuremunt"), coupure.Waarde(QStringLiteral("munt")));
  }
  Zet(ds, QStringLiteral("type"), WoordSnelVertalen(munt ? QStringLiteral("Munten") : QStringLiteral("Biljetten")));
  Zet(ds, QStringLiteral("beginwaarde"), bedrag * ds.FieldByName(QStringLiteral("aantalbegindag")).AsInteger());
  Zet(ds, QStringLiteral("eindwaarde"), bedrag * ds.FieldByName(QStringLiteral("aantaleinddag")).AsInteger());
}

// The option line an exclusion names: the current article's name of the
// option list, and the line of that list (lists 2 to 10, any other number
// list 1) on the option tables' second components.
void TDataMod_Ord::artikeloptieuitsluitingconditie_TableCalcFields(TDataSet& ds) {
  const int lijst = ds.FieldByName(QStringLiteral("optienr")).AsInteger();
  try {
    if (const TField* naam = Artikels_Table->FindField(QStringLiteral("Optie") + QString::number(lijst)))
      Zet(ds, QStringLiteral("optielijst"), naam->AsString());
  } catch (const std::exception&) {
    // No current article: the list has no name to show.
  }
  if (lijst == 0)
    return;
  TMBTable* const regels[] = {Artikeloptieregels1NG_Table, Artikeloptieregels2NG_Table, Artikeloptieregels3NG_Table,
                              Artikeloptieregels4NG_Table, Artikeloptieregels5NG_Table, Artikeloptieregels6NG_Table,
                              Artikeloptieregels7NG_Table, Artikeloptieregels8NG_Table, Artikeloptieregels9NG_Table,
                              Artikeloptieregels10NG_Table};
  TMBTable* tabel = lijst >= 2 && lijst <= 10 ? regels[lijst - 1] : regels[0];
  try {
    if (!Artikels_Table->Active() || Artikels_Table->IsEmpty())
      return;
    const TRij regel =
        OpCursor(*tabel, {QStringLiteral("Artikelnr"), QStringLiteral("Nummer")},
                 {Artikels_Table->FieldByName(QStringLiteral("Nummer")).Value(), Waarde(ds, "optieregelnr")});
    if (regel)
      Zet(ds, QStringLiteral("optie"), regel.Waarde(QStringLiteral("Optie")));
  } catch (const std::exception&) {
    // A line that cannot be read leaves the option empty.
  }
}

void TDataMod_Ord::artikeloptieuitsluitingoptie_TableCalcFields(TDataSet& ds) {
  artikeloptieuitsluitingconditie_TableCalcFields(ds);
}

void TDataMod_Ord::Factuurartikel_TableCalcFields(TDataSet& ds) {
  const double aantal = Bedrag(ds, "Aantal").ToDouble();
  const double korting = Bedrag(ds, "VerleendeKorting").ToDouble();
  Zet(ds, QStringLiteral("GebruiktePrijs"),
      aantal > 0 && korting != 100 ? PrijsPerStuk(Bedrag(ds, "Bedrag"), aantal, korting) : Currency());
}

// --- sales lines and handlings, articles and variants ----------------------------------------

void TDataMod_Ord::Verkoop_TableCalcFields(TDataSet& ds) {
  if (!Verkopen_CalcFields_Enabled)
    return;
  const TRij a = Artikel(Waarde(ds, "Artikelnr"));
  if (!a) {
    Zet(ds, QStringLiteral("Leveranciernr"), TDbValue(-1));
  } else {
    const int leverancier = a.Getal(QStringLiteral("Leverancier"));
    Zet(ds, QStringLiteral("Leveranciernr"), TDbValue(leverancier));
    if (leverancier > 0) {
      const TRij l = OpCursor(*LeveranciersNG_Table, QStringLiteral("Nummer"), TDbValue(leverancier));
      if (l)
        Zet(ds, QStringLiteral("Leveranciersnaam"), l.Tekst(QStringLiteral("Bedrijfsnaam")));
    }
    Kopieer(ds, a, {"Omschrijving",      "Maat",        "Prijs",           "Artikelcode",     "Artikelcode2",
                    "Voorraad",          "Comvoorraad", "netstock",        "GeplandInkomend", "GeplandUitgaand",
                    "KorteOmschrijving", "Gewicht",     "TransportKosten", "Barcode",         "OpnemenInWebShop",
                    "Prijstekst",        "admintype",   "articletype",     "hscode",          "isiccode",
                    "isolandherkomst"});
    Zet(ds, QStringLiteral("StdLocatie"), a.Waarde(QStringLiteral("Locatie")));
    Zet(ds, QStringLiteral("hoofdgroep"), GeefArtikelSoort(a.Getal(QStringLiteral("Artikelgroep")), -1, nullptr));
    Zet(ds, QStringLiteral("Inkoopprijs"), a.Bedrag(QStringLiteral("Inkoopprijs")) * Bedrag(ds, "Aantal").ToDouble());
    const TRij btw = OpCursor(*BtwNG_Table, QStringLiteral("Naam"), Waarde(ds, "btwnaam"));
    if (btw)
      Zet(ds, QStringLiteral("BTWOmschrijving"), btw.Tekst(QStringLiteral("Omschrijving")));
    const QString aantekeningen = ArtikelAantekeningen(a.Getal(QStringLiteral("Nummer")));
    if (!aantekeningen.isEmpty())
      Zet(ds, QStringLiteral("artikelaantekeningen"), aantekeningen);
  }
  if (!HetVerkoopTotaalUitrekenen)
    return;
  try {
    const double aantal = Bedrag(ds, "Aantal").ToDouble();
    const Currency bedrag = Bedrag(ds, "Bedrag");
    const double korting = Bedrag(ds, "Verleendekorting").ToDouble();
    Currency prijs;
    if (aantal == 0 || (bedrag.IsZero() && korting != 100))
      prijs = Currency();
    else if (korting != 100)
      prijs = PrijsPerStuk(bedrag, aantal, korting);
    else
      prijs = a ? a.Bedrag(QStringLiteral("Prijs")) : Currency();
    Zet(ds, QStringLiteral("GebruiktePrijs"), prijs);
    if (BedragenExBTW) {
      const double factor = Bedrag(ds, "btwhoogte").ToDouble() / 100 + 1;
      Zet(ds, QStringLiteral("GebruiktePrijsIncBTW"), prijs * factor);
      Zet(ds, QStringLiteral("BedragIncBTW"), bedrag * factor);
    } else {
      Zet(ds, QStringLiteral("GebruiktePrijsIncBTW"), prijs);
      Zet(ds, QStringLiteral("BedragIncBTW"), bedrag);
    }
    Zet(ds, QStringLiteral("RecNo"), TDbValue(0));
    Zet(ds, QStringLiteral("TotaalGewicht"), Bedrag(ds, "Gewicht") * aantal);
    Zet(ds, QStringLiteral("TotaalTransportKosten"), Bedrag(ds, "TransportKosten") * aantal);
  } catch (const std::exception&) {
    // An amount out of range leaves the line's prices empty; the line still shows.
  }
}

namespace {

// The customer, status and kind of a sales handling's row, for the
// handlings table and the order lists alike.
void KlantStatusEnSoort(TDataMod_Ord& dm, TDataSet& ds) {
  const TField* klantnr = ds.FindField(QStringLiteral("Klantnr"));
  const TRij klant = klantnr ? OpCursor(*dm.Klanten_TableLookUp, QStringLiteral("Nummer"), klantnr->Value()) : TRij();
  const std::pair<const char*, const char*> velden[] = {{"Klantenbedrijfsnaam", "Bedrijfsnaam"},
                                                        {"Klantencontactpersoon", "Contactpersoon"},
                                                        {"StraatNummer", "StraatNummer"},
                                                        {"Postcode", "Postcode"},
                                                        {"Plaats", "Plaats"},
                                                        {"Land", "Land"}};
  for (const auto& [veld, kolom] : velden)
    Zet(ds, QString::fromLatin1(veld), klant ? klant.Waarde(QString::fromLatin1(kolom)) : TDbValue("***"));
  if (const TField* status = ds.FindField(QStringLiteral("Status"))) {
    const TRij rij = OpCursor(*dm.Status_Table, QStringLiteral("Nummer"), status->Value());
    if (rij)
      Zet(ds, QStringLiteral("StatusOmschrijving"), rij.Tekst(QStringLiteral("Omschrijving")));
  }
  if (const TField* type = ds.FindField(QStringLiteral("Type")))
    Zet(ds, QStringLiteral("Bestelling"), TDbValue(type->AsString().toUpper() == QLatin1String("BESTELLING")));
}

}  // namespace

void TDataMod_Ord::Verkoophandelingen_TableCalcFields(TDataSet& ds) {
  if (!Verkoophandelingen_CalcFields_Enabled)
    return;
  KlantStatusEnSoort(*this, ds);
  rAdresTekst adres;
  if (GeefFactuuradres(ds, adres))
    Zet(ds, QStringLiteral("Postadres"), AdresRegel(adres));
  if (GeefAfleveradres(ds, false, false, adres)) {
    // Cut to the post address's size, as both are shown in one column.
    const TField* post = Berekend(ds, QStringLiteral("Postadres"));
    Zet(ds, QStringLiteral("Afleveradres2"), AdresRegel(adres).left(post ? post->Size() : 0));
    Zet(ds, QStringLiteral("AfleveradresLandISO"), adres.iso);
  }
  Zet(ds, QStringLiteral("BedragIncBTWAfgerond"), KassaTotaalAfronden(Bedrag(ds, "BedragIncBTW")));
}

void TDataMod_Ord::Query_BestellingenCalcFields(TDataSet& ds) {
  KlantStatusEnSoort(*this, ds);
}

void TDataMod_Ord::Artikels_TableCalcFields(TDataSet& ds) {
  if (ArtikelVolgordeAanHetWijzigen)
    return;
  const Currency prijs = Bedrag(ds, "Prijs");
  Currency metBtw = prijs;
  if (BedragenExBTW) {
    const TRij btw = OpCursor(*BtwNG_Table, QStringLiteral("Naam"), Waarde(ds, "BTWTarief"));
    if (btw)
      metBtw = prijs * (btw.Bedrag(QStringLiteral("Hoogte")).ToDouble() / 100 + 1);
  }
  Zet(ds, QStringLiteral("PrijsIncBTW"), metBtw);
  int status = 0;
  if (ds.FieldByName(QStringLiteral("Artikelgroep")).AsInteger() == -2)
    status = 2;
  else if (ds.FieldByName(QStringLiteral("IsSnelkoppeling")).AsBoolean())
    status = 1;
  Zet(ds, QStringLiteral("Artikelstatus"), TDbValue(status));
  const int leverancier = ds.FieldByName(QStringLiteral("Leverancier")).AsInteger();
  if (leverancier > 0) {
    const TRij l = OpCursor(*LeveranciersNG_Table, QStringLiteral("Nummer"), TDbValue(leverancier));
    if (l)
      Zet(ds, QStringLiteral("Leveranciersnaam"), l.Tekst(QStringLiteral("Bedrijfsnaam")));
  }
  const int fabrikant = ds.FieldByName(QStringLiteral("Fabrikant")).AsInteger();
  if (fabrikant > 0) {
    const TRij f = OpCursor(*FabrikantenNG_Table, QStringLiteral("Nummer"), TDbValue(fabrikant));
    if (f)
      Zet(ds, QStringLiteral("fabrikantnaam"), f.Tekst(QStringLiteral("Naam")));
  }
}

void TDataMod_Ord::Artikelvarianten_TableCalcFields(TDataSet& ds) {
  const TRij v = OpCursor(*ArtikelvariantLookup_Table, QStringLiteral("Nummer"), Waarde(ds, "Variant"));
  if (!v)
    return;
  // Every calculated field of a variant is the column of the same name of
  // its own article.
  for (int i = ds.FieldCount() - 1; i >= 0 && ds.Fields(i).IsCalculated(); --i)
    Zet(ds, ds.Fields(i).FieldName(), v.Waarde(ds.Fields(i).FieldName()));
}

}  // namespace brevanto
