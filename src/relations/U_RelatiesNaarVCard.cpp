/*
 * Writes customers from a dataset as vCard text, working in batches so that addresses and criteria
 * take two queries per batch rather than two per customer. RelatiesNaarVCard copies records into a
 * window, Kaarten turns a window into bytes, and the bytes go to a QSaveFile that replaces the
 * target only at its commit. The dataset is borrowed from the caller: its controls are off during
 * the walk, and its position is put back before the function returns or rethrows.
 */
#include "relations/U_RelatiesNaarVCard.h"

#include "data/datamodule/U_Opzoeken.h"
#include "data/datamodule/U_RelatieOpzoeken.h"
#include "platform/calendar/U_VCard.h"
#include "platform/db/U_DataSet.h"
#include "platform/db/U_DbError.h"

#include <QSaveFile>

#include <map>
#include <vector>

namespace brevanto {

namespace {

// Customers read from the table before their addresses and criteria are
// fetched for all of them at once.
constexpr int kVenster = 500;

// The values a card needs, copied out of the record so that the dataset can move on while the
// window fills.
struct rKlantRij {
  int nummer = 0;
  QString trefwoord, bedrijfsnaam, contactpersoon, email, bijzonderheden;
};

// Gives the placeholders of an IN list: n = 3 gives "?, ?, ?". Zero would give an empty list,
// which the caller prevents by skipping an empty window.
QString Plaatsen(qsizetype n) {
  QString p;
  p.reserve(n * 3);
  for (qsizetype i = 0; i < n; ++i)
    p += i ? QStringLiteral(", ?") : QStringLiteral("?");
  return p;
}

// The cards of one window of customers, in the table's order.
QByteArray Kaarten(const std::vector<rKlantRij>& klanten, const QDateTime& moment) {
  QList<TDbValue> nummers;
  for (const rKlantRij& k : klanten)
    nummers << TDbValue(k.nummer);
  const QString in = Plaatsen(nummers.size());
  const TDbResult adressen =
      OpzoekRijen(QStringLiteral("SELECT Relatienummer, ") + kRelatieAdresKolommen +
                      QStringLiteral(" FROM Adressen WHERE Relatietype = 'K' AND Relatienummer IN (%1) ORDER BY "
                                     "Relatienummer, Volgorde, Nummer")
                          .arg(in),
                  nummers);
  const TDbResult criteria = OpzoekRijen(
      QStringLiteral("SELECT KlantNummer, Omschrijving FROM Klantcriteria WHERE KlantNummer IN (%1) ORDER BY "
                     "KlantNummer, Omschrijving")
          .arg(in),
      nummers);
  // Each customer's address rows, without the number in front.
  std::map<int, std::vector<TDbRow>> adresRijen;
  // Column 0 is the Relatienummer put in front for grouping; dropping it makes the row start at
  // kRelatieAdresKolommen. Appending keeps the query's order within a customer.
  for (const TDbRow& r : adressen.rows)
    adresRijen[static_cast<int>(r[0].ToInt64())].emplace_back(r.begin() + 1, r.end());
  std::map<int, QStringList> categorieen;
  for (const TDbRow& r : criteria.rows)
    categorieen[static_cast<int>(r[0].ToInt64())] << r[1].ToText();

  QByteArray uit;
  for (const rKlantRij& k : klanten) {
    rVCard kaart;
    kaart.uid = RelatieContactSleutel(k.nummer);
    kaart.familienaam = k.trefwoord;
    // The first name that is filled wins: without a keyword and a company name, contact person
    // "Jan" is shown; with all three empty the card shows its key, so the name is not blank.
    kaart.weergavenaam = !k.trefwoord.isEmpty()        ? k.trefwoord
                         : !k.bedrijfsnaam.isEmpty()   ? k.bedrijfsnaam
                         : !k.contactpersoon.isEmpty() ? k.contactpersoon
                                                       : kaart.uid;
    kaart.organisatie = k.bedrijfsnaam;
    kaart.agent = k.contactpersoon;
    rRelatieAdres adres;
    if (const auto a = adresRijen.find(k.nummer); a != adresRijen.end()) {
      // These point into the rows held by adresRijen, which must not change until the choice is
      // made. A customer without address rows keeps the default adres.
      std::vector<const TDbRow*> rijen;
      for (const TDbRow& r : a->second)
        rijen.push_back(&r);
      RelatieAdresKiezen(rijen.data(), static_cast<qsizetype>(rijen.size()), adres);
    }
    kaart.straat = adres.straatEnNummer.trimmed();
    kaart.postcode = adres.postcode;
    kaart.plaats = adres.plaats;
    kaart.land = adres.land;
    kaart.telefoonWerk = adres.telefoon;
    kaart.mobiel = adres.mobiel;
    kaart.fax = adres.fax;
    kaart.email = k.email;
    kaart.notitie = k.bijzonderheden;
    kaart.categorieen = categorieen[k.nummer];
    kaart.revisie = moment;
    uit += VCardTekst(kaart);
  }
  return uit;
}

}  // namespace

QString RelatieContactSleutel(int klantnummer) {
  return QStringLiteral("ZuduroDuze_K_") + QString::number(klantnummer);
}

rVCardExport RelatiesNaarVCard(TDataSet& klanten, const QString& pad, const QDateTime& moment,
                               const std::function<bool(int gedaan, int totaal)>& voortgang) {
  rVCardExport r;
  QSaveFile bestand(pad);
  // Opened before the dataset is touched, so a failure here leaves its position and controls as
  // they were.
  if (!bestand.open(QIODevice::WriteOnly)) {
    r.fout = bestand.errorString();
    return r;
  }
  if (!klanten.Active())
    klanten.Open();
  const int totaal = static_cast<int>(klanten.RecordCount());
  const TBookmark plek = klanten.GetBookmark();
  // Back to the customer that was current; one removed meanwhile leaves the
  // table where the walk ended.
  const auto terug = [&] {
    if (plek.IsValid()) {
      try {
        klanten.GotoBookmark(plek);
      } catch (const EDatabaseError&) {
      }
    }
    klanten.EnableControls();
  };
  klanten.DisableControls();
  bool fout = false;
  try {
    std::vector<rKlantRij> venster;
    // Writes the window and empties it. A short write sets fout, which ends the walk through the
    // loop condition; the count is then reset further down.
    const auto schrijven = [&] {
      if (venster.empty())
        return;
      const QByteArray tekst = Kaarten(venster, moment);
      if (bestand.write(tekst) != tekst.size())
        fout = true;
      r.geschreven += static_cast<int>(venster.size());
      venster.clear();
    };
    int gedaan = 0;
    for (klanten.First(); !klanten.Eof() && !fout; klanten.Next()) {
      rKlantRij k;
      k.nummer = klanten.FieldByName(QStringLiteral("Nummer")).AsInteger();
      k.trefwoord = klanten.FieldByName(QStringLiteral("Trefwoord")).AsString();
      k.bedrijfsnaam = klanten.FieldByName(QStringLiteral("Bedrijfsnaam")).AsString();
      k.contactpersoon = klanten.FieldByName(QStringLiteral("Contactpersoon")).AsString();
      k.email = klanten.FieldByName(QStringLiteral("EMail")).AsString();
      k.bijzonderheden = klanten.FieldByName(QStringLiteral("Bijzonderheden")).AsString();
      venster.push_back(std::move(k));
      // With 1200 customers this writes after 500 and after 1000; the last 200 are written after
      // the loop.
      if (venster.size() >= static_cast<size_t>(kVenster))
        schrijven();
      ++gedaan;
      // The total was taken before the walk, so it is raised when more records turn up: total 10
      // at the eleventh customer is reported as 11.
      if (voortgang && !voortgang(gedaan, std::max(totaal, gedaan))) {
        r.gestopt = true;
        break;
      }
    }
    if (!r.gestopt)
      schrijven();
  } catch (...) {
    bestand.cancelWriting();
    terug();
    throw;
  }
  terug();
  if (r.gestopt) {
    bestand.cancelWriting();
    r.geschreven = 0;
    return r;
  }
  // After a write error commit is not reached, and the QSaveFile drops its temporary copy when it
  // is destroyed.
  if (fout || !bestand.commit()) {
    r.fout = bestand.errorString();
    r.geschreven = 0;
    return r;
  }
  r.gelukt = true;
  return r;
}

}  // namespace brevanto
