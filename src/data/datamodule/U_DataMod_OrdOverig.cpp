// The data module's smaller routines: moving a record up or down in its
// list, contact moments filed with a relation, the agenda's reminder rules,
// the customer contracts' events, fitting a text into a field, and the
// generation of an article's option variants.
#include "catalogue/variants/U_Varianten.h"
#include "data/administrations/U_Archief.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"

#include <QCoreApplication>
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_MessageDialog.h"
#include "foundation/U_TextHelpers.h"
#include "foundation/U_files.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cmath>

namespace brevanto {
namespace {

bool InBewerking(const TDataSet& ds) {
  return ds.State() == dsEdit || ds.State() == dsInsert;
}

// --- moving a record in its order ----------------------------------------------------------

struct rLijstRij {
  TDbValue sleutel;
  qint64 volgorde;
};

// Moves the current record one place (richting -1 up, +1 down). The list
// (the records with the current record's parent values) is read by one
// query in the table's order; the two renumbering passes and the swap write
// only the rows whose value changes, each through the table (so its post
// events run), all in one transaction.
void RecordVerplaatsen(TMBTable& t, const QString& nummerVeld, const QString& moeder1, const QString& moeder2,
                       bool negatiefVerplaatsen, const QString& volgordeVeld, const QString& index, int richting) {
  if (!t.Active() || t.IsEmpty())
    return;
  const QString oudeIndex = t.IndexName();
  const bool indexWissel = !index.isEmpty() && index != oudeIndex;
  struct TTerug {
    TMBTable& t;
    bool wissel;
    QString index;
    ~TTerug() {
      t.EnableControls();
      if (wissel) {
        try {
          t.SetIndexName(index);
        } catch (...) {
        }
      }
    }
  } terug{t, indexWissel, oudeIndex};
  t.DisableControls();
  if (indexWissel)
    t.SetIndexName(index);

  const TDbValue sleutel = t.FieldByName(nummerVeld).Value();
  const TDbValue ouder1 = moeder1.isEmpty() ? TDbValue(-1) : t.FieldByName(moeder1).Value();
  const TDbValue ouder2 = moeder2.isEmpty() ? TDbValue(QStringLiteral("-1")) : t.FieldByName(moeder2).Value();

  TDbConnection& db = t.Database()->Connection();
  const QString tabel = db.Quote(t.TableName());
  QStringList waar;
  QList<TDbValue> waarden;
  for (const auto& [veld, waarde] : {std::pair{moeder1, ouder1}, {moeder2, ouder2}}) {
    if (veld.isEmpty())
      continue;
    if (waarde.IsNull()) {
      waar << QStringLiteral("%1 IS NULL").arg(db.Quote(veld));
    } else {
      waar << QStringLiteral("%1 = ?").arg(db.Quote(veld));
      waarden << waarde;
    }
  }
  QStringList orde;
  for (const QString& veld : t.OrderFields())
    orde << db.Quote(veld);
  orde << db.Quote(nummerVeld);
  const TDbResult lijst =
      db.Execute(QStringLiteral("SELECT %1, %2 FROM %3%4 ORDER BY %5")
                     .arg(db.Quote(nummerVeld), db.Quote(volgordeVeld), tabel,
                          waar.isEmpty() ? QString() : QStringLiteral(" WHERE ") + waar.join(QStringLiteral(" AND ")),
                          orde.join(QStringLiteral(", "))),
                 waarden);
  std::vector<rLijstRij> rijen;
  for (const TDbRow& r : lijst.rows)
    rijen.push_back({r[0], r[1].ToInt64()});

  const auto zetten = [&](const TDbValue& rij, qint64 waarde) {
    if (!t.Locate(nummerVeld, {rij}))
      return;
    t.Edit();
    t.FieldByName(volgordeVeld).SetAsInteger(waarde);
    t.Post();
    if (InBewerking(t)) {
      t.Cancel();
      throw EDatabaseError(dbeInvalidState, QStringLiteral("The order of %1 cannot be written").arg(t.TableName()));
    }
  };
  const auto magVerplaatsen = [&](qint64 v) { return negatiefVerplaatsen || v >= 0; };

  TDbTransaction tx(db);
  // Out of the way of small numbers, keeping the order; then 1, 2, 3 ...
  qint64 teller = 1000000000;
  for (auto it = rijen.rbegin(); it != rijen.rend(); ++it, --teller)
    if (it->volgorde != teller && magVerplaatsen(it->volgorde)) {
      zetten(it->sleutel, teller);
      it->volgorde = teller;
    }
  teller = 1;
  for (auto& r : rijen) {
    if (r.volgorde != teller && magVerplaatsen(r.volgorde)) {
      zetten(r.sleutel, teller);
      r.volgorde = teller;
    }
    ++teller;
  }
  qint64 v = 0;
  for (const rLijstRij& r : rijen)
    if (r.sleutel == sleutel)
      v = r.volgorde;
  const qint64 doel = v + richting;
  // Up: above 1; down: below the table's number of records (counted only as
  // far as needed).
  const bool verplaatsen = richting < 0 ? v > 1 : t.CountUpTo(v + 1) > v;
  if (verplaatsen) {
    for (const rLijstRij& r : rijen)
      if (r.volgorde == doel && !(r.sleutel == sleutel)) {
        zetten(r.sleutel, v);
        break;
      }
    zetten(sleutel, doel);
  }
  tx.Commit();
  t.Locate(nummerVeld, {sleutel});
}

}  // namespace

void TDataMod_Ord::RecordVolgorde_Omhoog(TMBTable& cTable, const QString& cNummerVeld, const QString& cMoederVeld1,
                                         const QString& cMoederVeld2, bool cNegatieveVolgordeVerplaatsen,
                                         const QString& cVolgordeVeldnaam, const QString& cIndex) {
  RecordVerplaatsen(cTable, cNummerVeld, cMoederVeld1, cMoederVeld2, cNegatieveVolgordeVerplaatsen, cVolgordeVeldnaam,
                    cIndex, -1);
}

void TDataMod_Ord::RecordVolgorde_Omlaag(TMBTable& cTable, const QString& cNummerVeld, const QString& cMoederVeld1,
                                         const QString& cMoederVeld2, bool cNegatieveVolgordeVerplaatsen,
                                         const QString& cVolgordeVeldnaam, const QString& cIndex) {
  RecordVerplaatsen(cTable, cNummerVeld, cMoederVeld1, cMoederVeld2, cNegatieveVolgordeVerplaatsen, cVolgordeVeldnaam,
                    cIndex, +1);
}

// --- contact moments ----------------------------------------------------------------------------

int TDataMod_Ord::VolgendContactmomentNummer() {
  const qint64 hoogste = OpzoekWaarde(QStringLiteral("SELECT MAX(Nummer) FROM Bestanden")).ToInt64();
  return static_cast<int>(std::max<qint64>(hoogste, 1) + 1);
}

bool TDataMod_Ord::ContactMomentToevoegen(TDataSourceType DataSourceType, int DeCode, const QString& DeBeschrijving,
                                          const QString& NaamPersoneelslid, const QString& BestandsNaam,
                                          bool Handelsbestand, const QDateTime& HandelsbestandDatum) {
  TBusyCursor busy;
  TMBTable& t = *BestandenNG_Table;
  // The archive copy made here: it goes again when its row is not stored.
  QString kopie;
  const auto kopieWeg = [&kopie] {
    if (kopie.isEmpty())
      return;
    QFile::remove(kopie);
    QDir().rmdir(QFileInfo(kopie).absolutePath());  // only when nothing else lies in it
    kopie.clear();
  };
  try {
    if (!t.Active())
      t.Open();
    if (!t.Active())
      return false;
    // The row, its number and an attachment's copy are one: a number drawn
    // under the lock every workstation takes for it (held until the row is
    // committed), and a row only when its copy exists.
    TDbConnection& db = EDBDatabase.Connection();
    TDbTransaction tx(db);
    db.TransactionLock(QStringLiteral("bestanden.nummer"));
    const int nummer = VolgendContactmomentNummer();
    QDateTime datum = QDateTime::currentDateTime();
    QString bestandsveld;
    if (!BestandsNaam.isEmpty()) {
      if (Handelsbestand) {
        datum = HandelsbestandDatum;
        bestandsveld = BestandsNaam;
      } else {
        kopie = GeefArchiefBestandsnaamContact(DataSourceType, DeCode, nummer, QFileInfo(BestandsNaam).fileName());
        if (kopie.isEmpty())
          return false;
        if (!FileCopy(BestandsNaam, kopie) || !QFileInfo(kopie).isFile()) {
          kopieWeg();
          return false;
        }
        bestandsveld = QFileInfo(kopie).fileName();
        if (HandelsbestandDatum.isValid())
          datum = HandelsbestandDatum;
      }
    }
    t.Insert();
    t.FieldByName(QStringLiteral("DataSource")).SetAsInteger(DataSourceType);
    t.FieldByName(QStringLiteral("Code")).SetAsString(QString::number(DeCode));
    t.FieldByName(QStringLiteral("Nummer")).SetAsInteger(nummer);
    t.FieldByName(QStringLiteral("TName")).SetAsString(QString());
    t.FieldByName(QStringLiteral("Beschrijving")).SetAsString(DeBeschrijving);
    t.FieldByName(QStringLiteral("Icon")).SetAsInteger(0);
    SetStringFieldValue(t, QStringLiteral("Naam Personeelslid"), NaamPersoneelslid);
    t.FieldByName(QStringLiteral("InvoerDatum")).SetAsDateTime(datum);
    t.FieldByName(QStringLiteral("Datum Laatste Wijziging")).SetAsDateTime(datum);
    t.FieldByName(QStringLiteral("Handelsbestand")).SetAsBoolean(Handelsbestand);
    if (!bestandsveld.isEmpty())
      SetStringFieldValue(t, QStringLiteral("Filename"), bestandsveld);
    t.Post();
    if (InBewerking(t)) {
      t.Cancel();
      kopieWeg();
      return false;
    }
    tx.Commit();
  } catch (const std::exception&) {
    if (InBewerking(t))
      t.Cancel();
    kopieWeg();
    // The component may show a row that went back with the transaction.
    try {
      if (t.Active())
        t.Refresh();
    } catch (const std::exception&) {
    }
    return false;
  }
  return true;
}

// --- small routines ---------------------------------------------------------------------------

QString TDataMod_Ord::DefineValueForStringField(TDataSet& deDataSet, const QString& deFieldName,
                                                const QString& deValue) {
  const int grootte = deDataSet.FieldByName(deFieldName).Size();
  return grootte > 0 ? deValue.left(grootte) : deValue;
}

void TDataMod_Ord::SetStringFieldValue(TDataSet& deDataSet, const QString& deFieldName, const QString& deValue) {
  deDataSet.FieldByName(deFieldName).SetAsString(DefineValueForStringField(deDataSet, deFieldName, deValue));
}

bool TDataMod_Ord::HerinneringTonen(const QList<int>& resources, int getoondeWerknemer) {
  return resources.contains(getoondeWerknemer);
}

void TDataMod_Ord::SchedulerDBStorageRemindersShowReminderWindow() {
  PlaySystemSound(0);  // the exclamation sound
}

void TDataMod_Ord::Klantcontract_TableAfterOpen(TDataSet& ds) {
  if (TField* f = ds.FindField(QStringLiteral("start")))
    f->OnChange = [this](TField& veld) { Klantcontract_TablestartChange(veld); };
}

void TDataMod_Ord::Klantcontract_TablestartChange(TField& field) {
  TDataSet& ds = *field.DataSet();
  // The duration comes with the contract's type where the component has it.
  const TField* duur = ds.FindField(QStringLiteral("Contractduurinmaanden"));
  if (!InBewerking(ds) || field.IsNull() || !duur)
    return;
  ds.FieldByName(QStringLiteral("einde")).SetAsDateTime(field.AsDateTime().addMonths(duur->AsInteger()));
}

namespace {

void ContractLoggen(TDataSet& ds, const QString& voorvoegsel) {
  QString tekst;
  for (int i = 0; i < ds.FieldCount(); ++i) {
    const TField& f = ds.Fields(i);
    // The contract's own columns; its customer's and type's details beside
    // it are not the contract's to log.
    if (f.IsCalculated())
      continue;
    AppendCommaSeparated(tekst, QStringLiteral(" ") + f.FieldName() + QStringLiteral(": ") + f.AsString());
  }
  WriteLogLine(15, voorvoegsel + tekst);
}

}  // namespace

void TDataMod_Ord::Klantcontract_TableBeforeInsert(TDataSet& ds) {
  ContractLoggen(ds, QStringLiteral("Before insert  |"));
}

void TDataMod_Ord::Klantcontract_TableBeforeEdit(TDataSet& ds) {
  ContractLoggen(ds, QStringLiteral("Before edit    |"));
}

void TDataMod_Ord::Klantcontract_TableAfterPost(TDataSet& ds) {
  ContractLoggen(ds, QStringLiteral("After changes  |"));
}

// --- option variants ------------------------------------------------------------------------------

void TDataMod_Ord::GenereerArtikelOptieVarianten() {
  TMBTable& art = *Artikels_Table;
  if (!art.Active() || art.IsEmpty())
    return;
  const QStringList knoppen{GeefBericht(QStringLiteral("31053")), GeefBericht(QStringLiteral("31054"))};
  ShowMessageDialog(QString(), 31052, QString(), QString(), kMsgKeuze, -1, QString(), false, 0, -1, -1, -1, -1,
                    &knoppen);
  if (LastDialogChoice != 101 && LastDialogChoice != 102)
    return;
  const bool metArtikelen = LastDialogChoice == 101;

  TVordering vordering(31052, QString(), QString(), /*sluitbaar=*/true, QString(), 0, true);
  const int artikel = art.FieldByName(QStringLiteral("Nummer")).AsInteger();

  // The combinations, built in memory before anything is written.
  const QList<rOptieVariantCombinatie> combinaties = OptieVariantCombinaties(OpzoekVerbinding(), artikel);

  const QString omschrijving = art.FieldByName(QStringLiteral("Omschrijving")).AsString();
  TDbValue prijs = art.FieldByName(QStringLiteral("Prijs")).Value();
  if (prijs.IsNull())
    prijs = TDbValue::Decimal(0);
  const QString tarief = art.FieldByName(QStringLiteral("BTWTarief")).AsString();
  VorderingMeetbaar();
  TDbConnection& db = OpzoekVerbinding();

  OptieVariantenSchrijven(
      db, artikel, combinaties, metArtikelen, omschrijving, prijs, tarief, [] { return !VorderingGesloten(); },
      [](int klaar, int totaal) {
        VorderingZetten(static_cast<int>(std::lround(100.0 * klaar / std::max(1, totaal))), QString());
        QCoreApplication::processEvents();
      });
  if (metArtikelen && ArtikelBestandNG_Table->Active())
    ArtikelBestandNG_Table->Refresh();
  if (Artikeloptievarianten_Table->Active())
    Artikeloptievarianten_Table->Refresh();
}

}  // namespace brevanto
