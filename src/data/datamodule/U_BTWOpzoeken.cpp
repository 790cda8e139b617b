/*
 * Translates between the name, number, description and percentage of VAT tariffs, and converts
 * amounts between prices with and without VAT. Most lookups fetch a tariff row by name and pick a
 * column by position, so the column order of the SELECTs must stay in step with the indexes used.
 * A country row, where one is filled in, goes before the tariff's own value. Routines for an
 * article take its tariff name from the shared article table, and GeefArtikelBTWFactor relies on
 * the caller having placed that table.
 */
#include "data/datamodule/U_BTWOpzoeken.h"

#include "catalogue/U_Prijs.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_ArtikelOpzoeken.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/settings/U_Instellingen.h"
#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "foundation/U_FormatSettings.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_NumbersAndDates.h"

namespace brevanto {
namespace {

// The base tariff's row (Naam, Nummer, Hoogte): the marked one, else the
// first by name; empty when the table is empty.
TDbRow BasisRij() {
  TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT Naam, Nummer, Hoogte FROM BTW WHERE Basistarief = TRUE ORDER BY Naam LIMIT 1"));
  if (r.IsEmpty())
    r = OpzoekRijen(QStringLiteral("SELECT Naam, Nummer, Hoogte FROM BTW ORDER BY Naam LIMIT 1"));
  return r.IsEmpty() ? TDbRow() : r.rows[0];
}

// The tariff's row (Naam, Nummer, Hoogte, Omschrijving, BoekhoudcodeVerkoop)
// by name; empty when there is none.
TDbRow TariefRij(const QString& naam) {
  const TDbResult r = OpzoekRijen(
      QStringLiteral("SELECT Naam, Nummer, Hoogte, Omschrijving, BoekhoudcodeVerkoop FROM BTW WHERE Naam = ?"), {naam});
  return r.IsEmpty() ? TDbRow() : r.rows[0];
}

// The country row (hoogte, grootboeknummer, boekhoudcodeverkoop) of a tariff;
// empty when there is none.
TDbRow LandRij(const QString& naam, const QString& iso) {
  const TDbResult r = OpzoekRijen(
      QStringLiteral(
          "SELECT hoogte, grootboeknummer, boekhoudcodeverkoop FROM btwperland WHERE btwnaam = ? AND iso = ?"),
      {naam, iso});
  return r.IsEmpty() ? TDbRow() : r.rows[0];
}

double Percentage(const TDbValue& v) {
  return Currency::FromRaw(v.ToDecimalRaw()).ToDouble();
}

// Turns a percentage into a multiplier: 21 gives 1.21.
double Factor(double p) {
  return 1.0 + p / 100.0;
}

}  // namespace

double GeefBTWHoogteVanNaam(const TDbValue& opgeslagen, const QString& naam) {
  // A value stored with the line goes before the tariff table; null or blank text counts as not
  // stored.
  if (!opgeslagen.IsNull() && !opgeslagen.ToText().trimmed().isEmpty()) {
    const double p = StrToFloatTolerant(opgeslagen.ToText(), 0);
    // A stored 0 sounds the signal too, just like a text for which the conversion falls back on 0.
    if (p == 0)
      PlaySystemSound(0);
    return p;
  }
  const TDbRow r = TariefRij(naam);
  return r.empty() ? 0 : Percentage(r[2]);
}

int GeefBTWNummerVanNaam(const QString& naam, bool terugvalOpBasis) {
  const TDbRow r = TariefRij(naam);
  if (!r.empty())
    return static_cast<int>(r[1].ToInt64());
  return terugvalOpBasis ? GeefBasisBTWNummer() : -1;
}

QString GeefBTWNaamVanNummer(int nummer) {
  const TDbValue v = OpzoekWaarde(QStringLiteral("SELECT Naam FROM BTW WHERE Nummer = ?"), {nummer});
  // An unknown number gives the base tariff's name, so in a comparison by name it counts as the
  // base tariff.
  return v.IsNull() ? GeefBasisBTWNaam() : v.ToText();
}

QString GeefBTWOmschrijvingVanNaam(const QString& naam) {
  const TDbRow r = TariefRij(naam);
  return r.empty() ? QString() : r[3].ToText();
}

QString GeefBTWNaamVanOmschrijving(const QString& omschrijving, bool terugvalOpBasis) {
  const TDbValue v =
      OpzoekWaarde(QStringLiteral("SELECT Naam FROM BTW WHERE Omschrijving = ? ORDER BY Naam LIMIT 1"), {omschrijving});
  if (!v.IsNull())
    return v.ToText();
  return terugvalOpBasis ? GeefBasisBTWNaam() : QString();
}

// Falls back on the first tariff by name when none is marked as base; -1 is left for an empty
// table.
int GeefBasisBTWNummer() {
  const TDbRow r = BasisRij();
  return r.empty() ? -1 : static_cast<int>(r[1].ToInt64());
}

QString GeefBasisBTWNaam() {
  const TDbRow r = BasisRij();
  return r.empty() ? QString() : r[0].ToText();
}

QString GeefBasisBTWNaam2() {
  return GeefBasisBTWNaam();
}

double GeefBasisBTWHoogte() {
  const TDbRow r = BasisRij();
  return r.empty() ? 0 : Percentage(r[2]);
}

// Accepts a marked base tariff only, so unlike GeefBasisBTWNummer it gives -1 when no tariff is
// marked.
int GeefBasisBTWNummerSQL() {
  const TDbValue v =
      OpzoekWaarde(QStringLiteral("SELECT Nummer FROM BTW WHERE Basistarief = TRUE ORDER BY Naam LIMIT 1"));
  return v.IsNull() ? -1 : static_cast<int>(v.ToInt64());
}

QString GeefArtikelBTWNaam(int artikelnummer) {
  if (!ArtikelOpzoeken(artikelnummer))
    return GeefBasisBTWNaam();
  return ArtikelNG().FieldByName(QStringLiteral("BTWTarief")).AsString();
}

double GeefArtikelBTWPercentage(int artikelnummer) {
  // A missing article gives 0 here, whereas GeefArtikelBTWNaam answers with the base tariff.
  if (!ArtikelOpzoeken(artikelnummer))
    return 0;
  const QString naam = ArtikelNG().FieldByName(QStringLiteral("BTWTarief")).AsString();
  if (naam.isEmpty())
    return 0;
  const TDbRow r = TariefRij(naam);
  return r.empty() ? 0 : Percentage(r[2]);
}

int GeefArtikelBTWNummer(int artikelnummer) {
  if (ArtikelOpzoeken(artikelnummer)) {
    const TDbRow r = TariefRij(ArtikelNG().FieldByName(QStringLiteral("BTWTarief")).AsString());
    if (!r.empty())
      return static_cast<int>(r[1].ToInt64());
  }
  // Reached both for a missing article and for one whose tariff name is not in the table.
  return GeefBasisBTWNummerSQL();
}

double GeefArtikelBTWPercentageVoorLand(int artikelnummer) {
  if (!ArtikelOpzoeken(artikelnummer))
    return 0;
  return GeefBTWGegevens(GeefArtikelBTWNaam(artikelnummer), GeefLandVanKlant(-1));
}

double GeefBTWGegevens(const QString& naam, const QString& iso) {
  const TDbRow r = TariefRij(naam);
  if (r.empty())
    return 0;
  if (!iso.isEmpty()) {
    // A country row with an empty rate is passed over. For a tariff of 21, a country rate of 19
    // gives 19, and a null one gives 21.
    const TDbRow land = LandRij(r[0].ToText(), iso);
    if (!land.empty() && !land[0].IsNull())
      return Percentage(land[0]);
  }
  return Percentage(r[2]);
}

double GeefBTWGegevensVanNummer(int nummer, const QString& iso) {
  const TDbValue naam = OpzoekWaarde(QStringLiteral("SELECT Naam FROM BTW WHERE Nummer = ?"), {nummer});
  // No fallback on the base tariff here: an unknown number gives 0.
  return naam.IsNull() ? 0 : GeefBTWGegevens(naam.ToText(), iso);
}

QString GeefBTWGrootboeknummer(const QString& naam, const QString& iso) {
  if (!iso.isEmpty()) {
    const TDbRow land = LandRij(naam, iso);
    // An empty ledger number in the country row counts as none, and the search goes on in the
    // settings.
    if (!land.empty() && !land[1].ToText().isEmpty())
      return land[1].ToText();
  }
  // The three settings are tried in order, so a tariff named in two of them gets the first one's
  // number.
  if (naam == GetExpFinancieel_ArtikelBTW01())
    return GetExpFinancieel_Artikelgrootboeknummer01();
  if (naam == GetExpFinancieel_ArtikelBTW02())
    return GetExpFinancieel_Artikelgrootboeknummer02();
  if (naam == GetExpFinancieel_ArtikelBTW03())
    return GetExpFinancieel_Artikelgrootboeknummer03();
  return {};
}

QString GeefBTWBoekhoudcodeVerkoop(const QString& naam, const QString& iso) {
  const TDbRow r = TariefRij(naam);
  // The tariff itself must exist before its country row is looked at, unlike in
  // GeefBTWGrootboeknummer.
  if (r.empty())
    return {};
  if (!iso.isEmpty()) {
    const TDbRow land = LandRij(r[0].ToText(), iso);
    if (!land.empty() && !land[2].ToText().isEmpty())
      return land[2].ToText();
  }
  return r[4].ToText();
}

double GeefArtikelBTWFactor() {
  if (!GetCommon_Money_ExTax())
    return 1;
  // Uses whatever row the article table stands on, so the caller must look the article up first. A
  // closed or empty table, or an unknown tariff, gives 1.
  TMBTable& art = ArtikelNG();
  if (!art.Active() || art.IsEmpty())
    return 1;
  const TDbRow r = TariefRij(art.FieldByName(QStringLiteral("BTWTarief")).AsString());
  return r.empty() ? 1 : Factor(Percentage(r[2]));
}

double GeefBTWOmrekenFactor(const QString& naam, bool naarInclusief) {
  const TDbRow r = TariefRij(naam);
  if (r.empty())
    return 1;
  const bool exclusief = GetCommon_Money_ExTax();
  const double f = Factor(Percentage(r[2]));
  // Converts from the way prices are kept to the way asked for. At 21%, prices without VAT asked
  // with it give 1.21, prices with VAT asked without it give 1/1.21, and the two other cases need
  // no change.
  if (exclusief && naarInclusief)
    return f;
  if (!exclusief && !naarInclusief)
    return 1.0 / f;
  return 1;
}

QString BerekenBTWBedrag(const QString& naam, bool naarInclusief, Currency bedrag) {
  return BedragFormatteren2(false, Currency::FromDouble(bedrag.ToDouble() * GeefBTWOmrekenFactor(naam, naarInclusief)));
}

Currency GeefArtikelBTWHoogte(int artikelnummer, bool bedragInclusief, Currency bedrag) {
  // The selection must leave ArtikelNG on the article, because its tariff is read from there next;
  // if it fails, the amount is returned unchanged.
  if (!DataMod_Ord || !DataMod_Ord->SelecteerArtikelInNG(artikelnummer))
    return bedrag;
  const TDbRow r = TariefRij(ArtikelNG().FieldByName(QStringLiteral("BTWTarief")).AsString());
  const double f = r.empty() ? 1 : Factor(Percentage(r[2]));
  const bool exclusief = GetCommon_Money_ExTax();
  // Works the other way round from GeefBTWOmrekenFactor: the result is in the form the
  // administration keeps its prices in. At 21%, 121 with VAT becomes 100 where prices exclude it,
  // and 100 without VAT becomes 121 where they include it.
  if (bedragInclusief && exclusief)
    return Currency::FromDouble(bedrag.ToDouble() / f);
  if (!bedragInclusief && !exclusief)
    return Currency::FromDouble(bedrag.ToDouble() * f);
  return bedrag;
}

QString GeefBTWNaamVanHoogte(bool maken, double hoogte) {
  // The rounded rate is used for both the search and the insert, so a tariff made here is found
  // the next time. A rate of 20.99996 searches for 21.
  const Currency afgerond = Currency::FromDouble(RoundToMultiple(hoogte, 0.0001));
  const QString zoek = QStringLiteral("SELECT Naam FROM BTW WHERE Hoogte = ? ORDER BY Naam LIMIT 1");
  TDbValue v = OpzoekWaarde(zoek, {TDbValue::Decimal(afgerond.Raw())});
  if (!v.IsNull())
    return v.ToText();
  if (!maken)
    return {};
  // The name is the percentage as the user writes it; a name already taken
  // (by another percentage) gets stars until it is free.
  QString naam = QString::number(hoogte, 'g', 15);
  naam.replace(QLatin1Char('.'), UserFormatSettings().DecimalSeparator);
  // Cut to the same ten characters that the loop below keeps to.
  naam = naam.left(10);
  while (!OpzoekWaarde(QStringLiteral("SELECT Naam FROM BTW WHERE Naam = ?"), {naam}).IsNull()) {
    // If "21" is taken, "21*" is tried, then "21**", up to eight stars. After that the empty name
    // tells the caller that no tariff was made.
    if (naam.size() >= 10)
      return {};  // no free name fits the column
    naam += QLatin1Char('*');
  }
  // The new tariff's name also serves as its description.
  OpzoekVerbinding().Execute(QStringLiteral("INSERT INTO BTW (Naam, Hoogte, Omschrijving) VALUES (?, ?, ?)"),
                             {naam, TDbValue::Decimal(afgerond.Raw()), naam});
  return naam;
}

}  // namespace brevanto
