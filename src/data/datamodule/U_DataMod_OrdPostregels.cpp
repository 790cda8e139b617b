// What holds whenever a record is posted through a component of the data
// module: records missing required data are refused (the record stays in
// edit with the user's input), derived columns are filled, changes to the
// catalogue mark it for the next publication, a sales line's quantities go
// to the stock, and a duplicate key becomes a readable message.
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_OverigeOpzoeken.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_TextHelpers.h"
#include "sales/U_VerkoopTotalen.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "shell/mainwindow/U_Hoofdscherm.h"
#include "shopconfig/U_WebLinks.h"

#include <QRegularExpression>

namespace brevanto {

namespace {

bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

QString Titel() {
  return Hoofdscherm ? Hoofdscherm->windowTitle() : QString();
}

// Refuses the post: the message, then a silent stop; the record stays in
// its edit or insert state with what the user typed.
[[noreturn]] void Weigeren(int bericht, const QString& invulling = {}) {
  ShowMessageDialog(Titel(), bericht, invulling, QString(), kMsgInformatie);
  Abort();
}

// A row that may not be stored is dropped without a word.
[[noreturn]] void NietBewaren(TDataSet& ds) {
  ds.Cancel();
  Abort();
}

QString Tekst(const TDataSet& ds, const char* veld) {
  return ds.FieldByName(QString::fromLatin1(veld)).AsString();
}

bool StaatOpRij(TDataSet* ds) {
  return ds && ds->Active() && !ds->IsEmpty();
}

// The first line of a text, for blocks shown on one line.
void EersteRegel(TDataSet& ds) {
  TField& memo = ds.FieldByName(QStringLiteral("Memo"));
  const QString tekst = memo.AsString();
  const qsizetype einde = tekst.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  if (einde >= 0)
    memo.SetAsString(tekst.left(einde));
}

// A duplicate key becomes message 30729 naming what is duplicated; every
// other failure goes on to the dataset's own handling.
void DubbeleSleutel(const EDatabaseError& fout, tDataAction& actie, const char* woord) {
  if (fout.ErrorCode() != dbeDuplicateKey)
    return;
  ShowMessageDialog(Titel(), 30729, WoordSnelVertalen(QString::fromUtf8(woord)), QString(), kMsgWaarschuwing, 30730);
  actie = daAbort;
}

}  // namespace

// --- the page defaults ------------------------------------------------------------------------

void TDataMod_Ord::CatalogusPaginas_TableZetStartWaardes(TDataSet& DataSet) {
  if (!DataSet.FieldByName(QStringLiteral("Volgorde")).IsNull())
    return;
  DataSet.FieldByName(QStringLiteral("Volgorde")).SetAsInteger(100000);
  DataSet.FieldByName(QStringLiteral("WeergaveInKop")).SetAsBoolean(false);
  DataSet.FieldByName(QStringLiteral("WeergaveInMenu")).SetAsBoolean(true);
  for (const char* veld : {"WeergaveInVoet", "WeergaveInBestelling", "WeergaveInOverige", "Formulier", "Levvoorw"})
    DataSet.FieldByName(QString::fromLatin1(veld)).SetAsBoolean(false);
  DataSet.FieldByName(QStringLiteral("Publicatiestatus")).SetAsInteger(1);
}

// --- sales ----------------------------------------------------------------------------------

void TDataMod_Ord::Verkoop_TableAfterEdit(TDataSet& ds) {
  OldAantalVerkoop = ds.FieldByName(QStringLiteral("Aantal")).AsCurrency();
  OldAantalGeleverd = ds.FieldByName(QStringLiteral("AantalGeleverd")).AsCurrency();
}

void TDataMod_Ord::Verkoop_TableBeforePost(TDataSet& ds) {
  if (ds.FieldByName(QStringLiteral("Verkoopregelcode")).IsNull())
    ds.FieldByName(QStringLiteral("Verkoopregelcode"))
        .SetAsInteger(NieuweVerkoopcode(true, ds.FieldByName(QStringLiteral("Verkoophandelingnr")).AsInteger()));
  if (Tekst(ds, "Artikelindexering").isEmpty())
    if (const TField* omschrijving = ds.FindField(QStringLiteral("Omschrijving")))
      SetStringFieldValue(ds, QStringLiteral("Artikelindexering"), omschrijving->AsString());
  // An order's line moves its stock by the change of its quantities. The
  // move is made before the line is written, so that a move the stock cannot
  // take stops the post and nothing is stored without its stock.
  if (!StaatOpRij(Verkoophandelingen_Table) ||
      Tekst(*Verkoophandelingen_Table, "Type").toUpper() != QLatin1String("BESTELLING"))
    return;
  const Currency aantal = ds.FieldByName(QStringLiteral("Aantal")).AsCurrency() - OldAantalVerkoop;
  const Currency geleverd = ds.FieldByName(QStringLiteral("AantalGeleverd")).AsCurrency() - OldAantalGeleverd;
  if (aantal == Currency() && geleverd == Currency())
    return;
  int locatie = -1;
  QDateTime tht;
  GeefLocatieEnTHTVanRegel(ds, locatie, tht);
  Mutatie_WijzigingVerkoopAantal(ds.FieldByName(QStringLiteral("Artikelnr")).AsInteger(), vovVerhoging,
                                 aantal - geleverd, geleverd, nullptr, locatie, tht, true, false);
}

void TDataMod_Ord::Verkoop_TableAfterPost(TDataSet& ds) {
  OldAantalVerkoop = ds.FieldByName(QStringLiteral("Aantal")).AsCurrency();
  OldAantalGeleverd = ds.FieldByName(QStringLiteral("AantalGeleverd")).AsCurrency();
}

void TDataMod_Ord::Verkoop_TableAfterWrite(TDataSet&) {
  // The sale's totals are written with the line (posted or deleted), in its
  // transaction: a header that cannot be written takes the line back.
  VerkoopTotaalUitrekennen(tfuUndefined);
}

void TDataMod_Ord::Verkoophandelingen_TableBeforePost(TDataSet& ds) {
  // Missing addresses and contacts come from the customer's own, first by
  // their order: the post address of kind "P", the delivery address of kind
  // "A", else the first address of any kind.
  const TDbValue klant = ds.FieldByName(QStringLiteral("Klantnr")).Value();
  TField& post = ds.FieldByName(QStringLiteral("Postadresnr"));
  TField& aflever = ds.FieldByName(QStringLiteral("Afleveradresnr"));
  if (post.AsInteger() < 1 || aflever.AsInteger() < 1) {
    const TDbResult adressen = OpzoekRijen(
        QStringLiteral("SELECT Nummer, Adrestype FROM Adressen WHERE Relatietype = 'K' AND Relatienummer = ? "
                       "ORDER BY Volgorde, Nummer"),
        {klant});
    const auto eerste = [&](const char* soort) -> TDbValue {
      for (const TDbRow& rij : adressen.rows)
        if (rij[1].ToText() == QLatin1String(soort))
          return rij[0];
      return adressen.rows.empty() ? TDbValue() : adressen.rows.front()[0];
    };
    if (!adressen.rows.empty() && post.AsInteger() < 1)
      post.SetValue(eerste("P"));
    if (!adressen.rows.empty() && aflever.AsInteger() < 1)
      aflever.SetValue(eerste("A"));
  }
  TField& postcontact = ds.FieldByName(QStringLiteral("Postcontactnr"));
  if (postcontact.AsInteger() < 1) {
    const TDbValue contact =
        OpzoekWaarde(QStringLiteral("SELECT Nummer FROM Contactpersonen WHERE Relatietype = 'K' AND Relatienummer = ? "
                                    "ORDER BY Volgorde, Nummer LIMIT 1"),
                     {klant});
    if (!contact.IsNull())
      postcontact.SetValue(contact);
  }
  TField& aflevercontact = ds.FieldByName(QStringLiteral("Aflevercontactnr"));
  if (aflevercontact.AsInteger() < 1)
    aflevercontact.SetValue(postcontact.Value());
}

void TDataMod_Ord::Factuurartikel_TableBeforePost(TDataSet&) {
  // An invoice line is stored as the invoice made it.
}

// --- articles -------------------------------------------------------------------------------

void TDataMod_Ord::Artikels_TableBeforePost(TDataSet& ds) {
  if (ArtikelVolgordeAanHetWijzigen)
    return;
  const TField& nummer = ds.FieldByName(QStringLiteral("Nummer"));
  const int snelkoppeling = ds.FieldByName(QStringLiteral("Snelkoppeling")).AsInteger();
  if (snelkoppeling >= 1)
    ds.FieldByName(QStringLiteral("snelkopmoeder")).SetAsInteger(snelkoppeling);
  else if (!nummer.IsNull())
    ds.FieldByName(QStringLiteral("snelkopmoeder")).SetValue(nummer.Value());
  if (ds.FieldByName(QStringLiteral("Prijs")).IsNull())
    ds.FieldByName(QStringLiteral("Prijs")).SetAsString(QStringLiteral("0"));
  SetPublicatieStatus(ds, spstArtikelen, -1, false);
  // A variant changed: its main article is published again as well.
  try {
    if (!StaatOpRij(Artikels_Table) || Artikels_Table->FieldByName(QStringLiteral("Artikelgroep")).AsInteger() != -4 ||
        Artikels_Table->FieldByName(QStringLiteral("Nummer")).IsNull())
      return;
    TMBTable& varianten = *ArtikelvariantenNG_Table;
    if (!varianten.Active())
      varianten.Open();
    if (InBewerking(varianten) && varianten.FieldByName(QStringLiteral("Variant")).IsNull())
      return;
    if (varianten.Locate(QStringLiteral("Variant"), {Artikels_Table->FieldByName(QStringLiteral("Nummer")).Value()}))
      SetPublicatieStatus(*ArtikelBestandNG_Table, spstArtikelen,
                          varianten.FieldByName(QStringLiteral("Artikel")).AsInteger(), false);
  } catch (const std::exception&) {
    // The main article's mark is a courtesy; the variant's own post goes on.
  }
}

void TDataMod_Ord::Artikels_TableAfterPost(TDataSet& ds) {
  const TField& nummer = ds.FieldByName(QStringLiteral("Nummer"));
  LastPostedArticle = nummer.AsInteger();
  if (ArtikelVolgordeAanHetWijzigen)
    return;
  // A new article learns its number only when written: it is its own
  // shortcut mother from then on.
  if (ds.FieldByName(QStringLiteral("snelkopmoeder")).IsNull() && !nummer.IsNull() &&
      ds.FieldByName(QStringLiteral("Snelkoppeling")).AsInteger() < 1) {
    ds.Edit();
    ds.FieldByName(QStringLiteral("snelkopmoeder")).SetValue(ds.FieldByName(QStringLiteral("Nummer")).Value());
    ds.Post();
    return;
  }
  for (TMBTable* talen :
       {ArtikelenTalen_Table, Artikeloptieregels1Talen_Table, Artikeloptieregels2Talen_Table,
        Artikeloptieregels3Talen_Table, Artikeloptieregels4Talen_Table, Artikeloptieregels5Talen_Table})
    if (talen && InBewerking(*talen))
      talen->Post();
  UpdateSnelkoppelingen(LastPostedArticle, 0);
}

void TDataMod_Ord::Artikels_TableAfterCancel(TDataSet&) {
  // The article's text in a language goes with the article's own edit.
  if (ArtikelenTalen_Table && InBewerking(*ArtikelenTalen_Table))
    ArtikelenTalen_Table->Cancel();
}

void TDataMod_Ord::ArtikelBestandNG_TableBeforePost(TDataSet& ds) {
  SetPublicatieStatus(ds, spstArtikelen, -1, false);
}

void TDataMod_Ord::Artikelprijzen_TableBeforePost(TDataSet& ds) {
  if (ds.FieldByName(QStringLiteral("PrijssoortNummer")).IsNull())
    NietBewaren(ds);
}

void TDataMod_Ord::Artikelvarianten_TableBeforePost(TDataSet& ds) {
  if (ds.FieldByName(QStringLiteral("Artikel")).IsNull() || ds.FieldByName(QStringLiteral("Variant")).IsNull())
    NietBewaren(ds);
}

void TDataMod_Ord::artikelvoorraad_TableBeforePost(TDataSet& ds) {
  ds.FieldByName(QStringLiteral("chanchedon")).SetAsDateTime(QDateTime::currentDateTime());
}

void TDataMod_Ord::ArtikelvoorraadNG_TableBeforePost(TDataSet& ds) {
  artikelvoorraad_TableBeforePost(ds);
}

// The rows that belong to the article the articles window shows mark it
// for the next publication.
#define BR_HUIDIG_ARTIKEL(handler)                                    \
  void TDataMod_Ord::handler(TDataSet&) {                             \
    if (StaatOpRij(Artikels_Table))                                   \
      SetPublicatieStatus(*Artikels_Table, spstArtikelen, -1, false); \
  }
BR_HUIDIG_ARTIKEL(Artikelreviews_TableAfterPost)
BR_HUIDIG_ARTIKEL(Artikelprijzen_TableAfterPost)
BR_HUIDIG_ARTIKEL(artikelartikeltag_TableAfterPost)
BR_HUIDIG_ARTIKEL(ArtikelbezorgvormUitsluiten_TableAfterPost)
BR_HUIDIG_ARTIKEL(Artikelcombinatie_TableAfterPost)
BR_HUIDIG_ARTIKEL(ArtEcotaxes_TableAfterPost)
BR_HUIDIG_ARTIKEL(ArtikelenCM_TableAfterPost)
BR_HUIDIG_ARTIKEL(Artikelbetaalwuitsl_TableAfterPost)
BR_HUIDIG_ARTIKEL(ArtikeloptieregelsTalen_TableAfterPost)
BR_HUIDIG_ARTIKEL(Artikeloptieregels_TableAfterPost)
BR_HUIDIG_ARTIKEL(artattributen_TableAfterPost)
#undef BR_HUIDIG_ARTIKEL

// Rows that name their article mark that one.
#define BR_ARTIKEL_VAN_RIJ(handler, veld)                                                                         \
  void TDataMod_Ord::handler(TDataSet& ds) {                                                                      \
    SetPublicatieStatus(*ArtikelBestandNG_Table, spstArtikelen, ds.FieldByName(QStringLiteral(veld)).AsInteger(), \
                        false);                                                                                   \
  }
BR_ARTIKEL_VAN_RIJ(ArtikelenTalen_TableAfterPost, "Artikelnummer")
BR_ARTIKEL_VAN_RIJ(Artikeloptievarianten_TableAfterPost, "artikelnr")
BR_ARTIKEL_VAN_RIJ(Artikelvarianten_TableAfterPost, "Artikel")
#undef BR_ARTIKEL_VAN_RIJ

// --- groups, categories, pages and blocks ---------------------------------------------------

// A group, category or page posted is marked changed itself; a text of it
// in another language marks the one the window shows.
#define BR_ZELF_MARKEREN(handler, soort)       \
  void TDataMod_Ord::handler(TDataSet& ds) {   \
    SetPublicatieStatus(ds, soort, -1, false); \
  }
BR_ZELF_MARKEREN(ArtikelGroepen_TableBeforePost, spstArtikelgroepen)
BR_ZELF_MARKEREN(Categorieen_TableBeforePost, spstCategorieen)
BR_ZELF_MARKEREN(Subcategorieen_TableBeforePost, spstSubcategorieen)
#undef BR_ZELF_MARKEREN
#define BR_MARKEREN(handler, tabel, soort)           \
  void TDataMod_Ord::handler(TDataSet&) {            \
    if (StaatOpRij(tabel))                           \
      SetPublicatieStatus(*tabel, soort, -1, false); \
  }
BR_MARKEREN(ArtikelgroepenTalen_TableBeforePost, ArtikelGroepen_Table, spstArtikelgroepen)
BR_MARKEREN(CategorieenTalen_TableBeforePost, Categorieen_Table, spstCategorieen)
BR_MARKEREN(SubcategorieenTalen_TableBeforePost, Subcategorieen_Table, spstSubcategorieen)
BR_MARKEREN(CatalogusPaginasTalen_TableBeforePost, CatalogusPaginas_Table, spstExtrapaginas)
#undef BR_MARKEREN

void TDataMod_Ord::CatalogusPaginas_TableBeforePost(TDataSet& ds) {
  TField& naam = ds.FieldByName(QStringLiteral("Naam"));
  naam.SetAsString(StripChar(naam.AsString(), QLatin1Char(' '), true));
  CatalogusPaginas_TableZetStartWaardes(ds);
  SetPublicatieStatus(ds, spstExtrapaginas, -1, false);
}

void TDataMod_Ord::CatalogusPaginas_TableAfterPost(TDataSet& ds) {
  // One page at most holds the terms of delivery.
  if (!ds.FieldByName(QStringLiteral("Levvoorw")).AsBoolean())
    return;
  const TDbValue nummer = ds.FieldByName(QStringLiteral("Nummer")).Value();
  OpzoekVerbinding().Execute(
      QStringLiteral("UPDATE Cataloguspaginas SET Levvoorw = ? WHERE Levvoorw = ? AND Nummer <> ?"),
      {false, true, nummer});
  ds.Refresh();
  ds.Locate(QStringLiteral("Nummer"), {nummer});
}

void TDataMod_Ord::Catalogusblokken_TableBeforePost(TDataSet& ds) {
  try {
    if (Tekst(ds, "Formaat3") == QLatin1String("L") && !Tekst(ds, "Memo").isEmpty())
      EersteRegel(ds);
  } catch (const std::exception&) {
    // The block is stored as typed.
  }
}

void TDataMod_Ord::CatalogusblokkenTalen_TableBeforePost(TDataSet& ds) {
  if (StaatOpRij(Catalogusblokken_Table) && Tekst(*Catalogusblokken_Table, "Formaat3") == QLatin1String("L") &&
      !Tekst(ds, "Memo").isEmpty())
    EersteRegel(ds);
}

// --- shop settings ----------------------------------------------------------------------------

void TDataMod_Ord::Valuta_TableBeforePost(TDataSet& ds) {
  TField& code = ds.FieldByName(QStringLiteral("ISOLandcode"));
  if (ds.FieldByName(QStringLiteral("OpnemenInWebshop")).AsBoolean() && code.AsString().isEmpty())
    code.SetAsString(TaalcodeNaarISO(GekozenTaal));
  if (code.AsString().isEmpty())
    Weigeren(5029, code.DisplayLabel());
}

void TDataMod_Ord::BezorgVorm_TableBeforePost(TDataSet& ds) {
  if (ds.FieldByName(QStringLiteral("Artikelnr")).IsNull())
    Weigeren(1102);
  if (ds.FieldByName(QStringLiteral("verzendtype")).AsInteger() == 1 && Tekst(ds, "shipsystem").isEmpty())
    Weigeren(30936);
}

void TDataMod_Ord::Betalingswijzen_TableBeforePost(TDataSet& ds) {
  if (ds.FieldByName(QStringLiteral("Artikelnr")).IsNull())
    Weigeren(1102);
  if (!ds.FieldByName(QStringLiteral("Betalingssysteem")).AsBoolean())
    return;
  const TDbValue systeem = ds.FieldByName(QStringLiteral("Betalingssysteemnr")).Value();
  const TDbResult gevonden =
      OpzoekRijen(QStringLiteral("SELECT Naam FROM Betalingssystemen WHERE Nummer = ?"), {systeem});
  if (gevonden.rows.empty())
    Weigeren(30352);
  // The system's first setting is its account: without it nothing is paid.
  const TDbResult eerste = OpzoekRijen(
      QStringLiteral("SELECT Waarde, Waarde2 FROM Betalingssystemenregels WHERE Nummer = ? ORDER BY Volgorde LIMIT 1"),
      {systeem});
  if (!eerste.rows.empty() && eerste.rows.front()[0].ToText().isEmpty() && eerste.rows.front()[1].ToText().isEmpty())
    Weigeren(30351, gevonden.rows.front()[0].ToText());
}

void TDataMod_Ord::Bezorgvormenregels_TableBeforePost(TDataSet& ds) {
  for (const char* veld : {"Van", "Kosten"})
    if (ds.FieldByName(QString::fromLatin1(veld)).IsNull())
      ds.FieldByName(QString::fromLatin1(veld)).SetAsInteger(0);
}

void TDataMod_Ord::Bezorgvormenregels2_TableBeforePost(TDataSet& ds) {
  Bezorgvormenregels_TableBeforePost(ds);
}

void TDataMod_Ord::Kortingschema_TableBeforePost(TDataSet& ds) {
  if (Tekst(ds, "Naam").isEmpty())
    ds.FieldByName(QStringLiteral("Naam")).SetAsString(QStringLiteral("-"));
}

// --- tasks and agenda -----------------------------------------------------------------------

void TDataMod_Ord::Taken_TableBeforePost(TDataSet& ds) {
  if (Tekst(ds, "Onderwerp").trimmed().isEmpty())
    Weigeren(5029, WoordSnelVertalen(QStringLiteral("Onderwerp")));
}

void TDataMod_Ord::Agenda_TableBeforePost(TDataSet& ds) {
  if (ds.FieldByName(QStringLiteral("ParentID")).IsNull())
    ds.FieldByName(QStringLiteral("ParentID")).SetAsInteger(-1);
}

void TDataMod_Ord::Agenda_TableAfterPost(TDataSet& ds) {
  // The identity outside programs know the entry by.
  if (!Tekst(ds, "EntryID").isEmpty())
    return;
  ds.Edit();
  ds.FieldByName(QStringLiteral("EntryID")).SetAsString(QStringLiteral("BREntryID_") + Tekst(ds, "ID"));
  ds.Post();
}

// --- duplicate keys -----------------------------------------------------------------------------

#define BR_DUBBEL(handler, woord)                                                         \
  void TDataMod_Ord::handler(TDataSet&, const EDatabaseError& fout, tDataAction& actie) { \
    DubbeleSleutel(fout, actie, woord);                                                   \
  }
BR_DUBBEL(Standaardmaten_TablePostError, "Maat/eenheid")
BR_DUBBEL(Valuta_TablePostError, "Land")
BR_DUBBEL(Categorieen_TablePostError, "Artikelgroep")
BR_DUBBEL(Subcategorieen_TablePostError, "Artikelgroep")
BR_DUBBEL(BezorgVorm_TablePostError, "Omschrijving")
BR_DUBBEL(ArtikelgroepenNG_TablePostError, "Artikelgroep")
BR_DUBBEL(CategorieenNG_TablePostError, "Artikelgroep")
BR_DUBBEL(SubcategorieenNG_TablePostError, "Artikelgroep")
BR_DUBBEL(Artikelbarcodes_TablePostError, "Barcode")
#undef BR_DUBBEL

}  // namespace brevanto
