#include "relations/U_DataMod_Print_Brieven.h"

#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbConnection.h"

#include <QDate>
#include <QHash>

#include <limits>

namespace brevanto {

const TMergeRecordSoorten& MergeRecordSoorten() {
  static const TMergeRecordSoorten soorten = [] {
    TMergeRecordSoorten t{};
    t[dsKlanten][0] = {QColor(Qt::red), QStringLiteral("Cust"), QStringLiteral("Customer")};
    t[dsKlanten][1] = {QColor(Qt::blue), QStringLiteral("Custcontacts"), QStringLiteral("Customer contacts")};
    t[dsContactPersonen][0] = {QColor(Qt::red), QStringLiteral("Contact"), QStringLiteral("Contact")};
    t[dsLeveranciers][0] = {QColor(Qt::red), QStringLiteral("Supplier"), QStringLiteral("Supplier")};
    t[dsWerknemers][0] = {QColor(Qt::red), QStringLiteral("Employee"), QStringLiteral("Employee")};
    return t;
  }();
  return soorten;
}

QString DatasetNaamBijOmschrijving(const QString& omschrijving, TDataSourceType soort) {
  if (static_cast<size_t>(soort) >= MergeRecordSoorten().size())
    return {};
  for (const rMergeRecordSoort& s : MergeRecordSoorten()[soort])
    if (!s.Leeg() && s.omschrijving.compare(omschrijving, Qt::CaseInsensitive) == 0)
      return s.dataset;
  return {};
}

QString BriefStraatRegel(const QString& straat, const QString& huisnummer, const QString& toevoeging) {
  QStringList delen;
  for (const QString& deel : {straat, huisnummer, toevoeging}) {
    const QString d = deel.simplified();
    if (!d.isEmpty())
      delen << d;
  }
  return delen.join(QLatin1Char(' '));
}

QString BriefContactNaam(const QString& voorletters, const QString& voornaam, const QString& tussenvoegsel,
                         const QString& achternaam) {
  const QString eerste = voorletters.trimmed().isEmpty() ? voornaam : voorletters;
  return BriefStraatRegel(eerste, tussenvoegsel, achternaam);
}

QString BriefAanhefNaam(const QString& tussenvoegsel, const QString& achternaam) {
  QString naam = BriefStraatRegel(tussenvoegsel, achternaam, QString());
  if (!naam.isEmpty())
    naam[0] = naam[0].toUpper();
  return naam;
}

TBriefKlantenLezer::TBriefKlantenLezer(TDbConnection& db, int nummer, bool mailadresSelectie, int vensterGrootte)
    : db_(db),
      nummer_(nummer),
      mailadresSelectie_(mailadresSelectie),
      vensterGrootte_(vensterGrootte > 0 ? vensterGrootte : 1000),
      vandaag_(FormatDate(UserFormatSettings().ShortDateFormat, QDate::currentDate(), UserFormatSettings())) {
  // Any negative number other than -2 reads every customer, as -1 does.
}

// The customers of the run between two numbers (exclusive, inclusive), on
// the customers table under the alias k: the same condition serves the
// customers and, joined, their addresses and contact persons.
QString TBriefKlantenLezer::Filter() const {
  QString f = QStringLiteral("k.Nummer > ? AND k.Nummer <= ?");
  if (nummer_ >= 0)
    f += QStringLiteral(" AND k.Nummer = ?");
  else if (nummer_ == -2)
    f += QStringLiteral(" AND k.Geselecteerd = ?");
  return f;
}

QList<TDbValue> TBriefKlantenLezer::FilterWaarden(qint64 vanaf, qint64 tot) const {
  QList<TDbValue> w{TDbValue(static_cast<std::int64_t>(vanaf)), TDbValue(static_cast<std::int64_t>(tot))};
  if (nummer_ >= 0)
    w << TDbValue(static_cast<std::int64_t>(nummer_));
  else if (nummer_ == -2)
    w << TDbValue(true);
  return w;
}

qint64 TBriefKlantenLezer::Aantal() {
  const qint64 grens = std::numeric_limits<qint32>::max();
  return db_.Execute(QStringLiteral("SELECT COUNT(*) FROM Klanten k WHERE ") + Filter(), FilterWaarden(-1, grens))
      .Scalar()
      .ToInt64();
}

namespace {

struct rAdres {
  QString type;
  QString straat;
  QString postcode, plaats, land, telefoon, mobiel, fax;
  bool heeftStraatEnPostcode = false;
};

void AdresInvullen(const rAdres& a, QString& straat, QString& postcode, QString& plaats, QString& land,
                   QString& telefoon, QString& mobiel, QString& fax) {
  straat = a.straat;
  postcode = a.postcode;
  plaats = a.plaats;
  land = a.land;
  telefoon = a.telefoon;
  mobiel = a.mobiel;
  fax = a.fax;
}

}  // namespace

bool TBriefKlantenLezer::Volgende(QList<rBriefKlant>& venster) {
  venster.clear();
  if (klaar_)
    return false;
  const qint64 grens = std::numeric_limits<qint32>::max();
  const TDbResult klanten = db_.Execute(
      QStringLiteral("SELECT k.Nummer, k.Bedrijfsnaam, k.Trefwoord, k.Barcode, k.BTWnr, k.Contactpersoon, k.EMail, "
                     "k.Rekeningnr, k.GeboorteDatum, k.StraatNummer, k.Postcode, k.Plaats, k.Land, k.Telefoon, "
                     "k.MobieleTelefoon, k.Fax FROM Klanten k WHERE ") +
          Filter() + QStringLiteral(" ORDER BY k.Nummer LIMIT ") + QString::number(vensterGrootte_),
      FilterWaarden(laatste_, grens));
  if (klanten.rows.empty()) {
    klaar_ = true;
    return false;
  }
  if (static_cast<int>(klanten.rows.size()) < vensterGrootte_)
    klaar_ = true;
  const qint64 vanaf = laatste_;
  const qint64 tot = klanten.rows.back()[0].ToInt64();
  laatste_ = tot;

  // The window's addresses and first contact persons, each in one joined
  // statement over the same customers.
  QHash<qint64, QList<rAdres>> adressen;
  QHash<qint64, QPair<QString, QString>> aanhef;
  if (!mailadresSelectie_) {
    const TDbResult a = db_.Execute(
        QStringLiteral("SELECT a.Relatienummer, a.Adrestype, a.Straat, a.Huisnummer, a.Huisnrtoevoeging, "
                       "a.Postcode, a.Plaats, a.Land, a.Telefoon, a.MobieleTelefoon, a.Fax FROM Adressen a JOIN "
                       "Klanten k ON k.Nummer = a.Relatienummer WHERE a.Relatietype = 'K' AND ") +
            Filter() + QStringLiteral(" ORDER BY a.Relatienummer, a.Volgorde, a.Nummer"),
        FilterWaarden(vanaf, tot));
    for (const TDbRow& r : a.rows) {
      rAdres adres;
      adres.type = r[1].ToText().trimmed().toUpper();
      adres.straat = BriefStraatRegel(r[2].ToText(), r[3].ToText(), r[4].ToText());
      adres.postcode = r[5].ToText();
      adres.plaats = r[6].ToText();
      adres.land = r[7].ToText();
      adres.telefoon = r[8].ToText();
      adres.mobiel = r[9].ToText();
      adres.fax = r[10].ToText();
      adres.heeftStraatEnPostcode = !r[2].ToText().trimmed().isEmpty() && !adres.postcode.trimmed().isEmpty();
      adressen[r[0].ToInt64()].append(adres);
    }
    const TDbResult c = db_.Execute(
        QStringLiteral("SELECT c.Relatienummer, c.Aanhef, c.Adresaanhef FROM Contactpersonen c JOIN Klanten k ON "
                       "k.Nummer = c.Relatienummer WHERE c.Relatietype = 'K' AND ") +
            Filter() + QStringLiteral(" ORDER BY c.Relatienummer, c.Volgorde, c.Nummer"),
        FilterWaarden(vanaf, tot));
    for (const TDbRow& r : c.rows) {
      const qint64 k = r[0].ToInt64();
      if (!aanhef.contains(k))
        aanhef.insert(k, {r[1].ToText(), r[2].ToText()});
    }
  }

  const TFormatSettings fs = UserFormatSettings();
  venster.reserve(static_cast<qsizetype>(klanten.rows.size()));
  for (const TDbRow& r : klanten.rows) {
    rBriefKlant klant;
    klant.nummer = static_cast<int>(r[0].ToInt64());
    rMailinggegevens& g = klant.gegevens;
    g.CustCompanyname = r[1].ToText();
    g.CustCatchname = r[2].ToText();
    g.CustBarcode = r[3].ToText();
    g.CustVatnmber = r[4].ToText();
    g.CustName = r[5].ToText();
    g.CustSalutationName = g.CustName;
    g.CustEmail = r[6].ToText();
    g.CustBankacount = r[7].ToText();
    const QDate geboren = r[8].ToDate();
    g.CustBirthday = geboren.isValid() ? FormatDate(fs.ShortDateFormat, geboren, fs) : QString();
    g.Datum = vandaag_;
    if (mailadresSelectie_) {
      g.CustStreetNumber = r[9].ToText();
      g.CustZipcode = r[10].ToText();
      g.CustTown = r[11].ToText();
      g.CustCountry = r[12].ToText();
      g.CustPhone = r[13].ToText();
      g.CustMobilephone = r[14].ToText();
      g.CustFax = r[15].ToText();
    } else {
      const QList<rAdres> eigen = adressen.value(klant.nummer);
      const rAdres* hoofd = nullptr;
      const rAdres* aflever = nullptr;
      for (const QString& type : {QStringLiteral("F"), QStringLiteral("P")}) {
        for (const rAdres& a : eigen)
          if (!hoofd && a.type == type)
            hoofd = &a;
      }
      for (const rAdres& a : eigen)
        if (!aflever && a.type == QLatin1String("A"))
          aflever = &a;
      for (const rAdres& a : eigen)
        if (!aflever && a.heeftStraatEnPostcode)
          aflever = &a;
      if (hoofd)
        AdresInvullen(*hoofd, g.CustStreetNumber, g.CustZipcode, g.CustTown, g.CustCountry, g.CustPhone,
                      g.CustMobilephone, g.CustFax);
      if (aflever)
        AdresInvullen(*aflever, g.CustDelivStreetNumber, g.CustDelivZipcode, g.CustDelivTown, g.CustDelivCountry,
                      g.CustDelivPhone, g.CustDelivMobilephone, g.CustDelivFax);
      const auto a = aanhef.constFind(klant.nummer);
      if (a != aanhef.constEnd()) {
        g.CustBeginning = a->first;
        g.CustAddressBeginning = a->second;
      }
    }
    venster.append(std::move(klant));
  }
  return true;
}

}  // namespace brevanto
