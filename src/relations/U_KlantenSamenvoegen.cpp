#include "relations/U_KlantenSamenvoegen.h"

#include "data/administrations/U_Archief.h"
#include "foundation/U_LogFiles.h"
#include "foundation/U_files.h"
#include "platform/base/U_Currency.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace brevanto {

namespace {

std::function<void(const char*)>& TestHook() {
  static std::function<void(const char*)> hook;
  return hook;
}

void Punt(const char* naam) {
  if (TestHook())
    TestHook()(naam);
}

// Rows of the source whose key holds the customer and one other column: the
// target's row of the same key stays, the source's goes; the rest moves.
struct rSleutelTabel {
  const char* tabel;
  const char* klant;
  const char* sleutel;
};

constexpr rSleutelTabel kSleutelTabellen[] = {
    {"KlantenVrijevelden", "Klantnr", "Vrijveldnr"},
    {"kortingsboncust", "klantnr", "bonnr"},
    {"klantenlimshop", "klantnr", "mshop"},
    {"kel_klant_menutype", "klantnr", "menutype"},
};

// Rows that only point at the customer: re-pointed as they are.
struct rVerwijzing {
  const char* tabel;
  const char* klant;
};

constexpr rVerwijzing kVerwijzingen[] = {
    {"Taken", "KlantNummer"},         {"klantcontract", "klantnr"}, {"orderpattern", "customer"},
    {"subscription", "klantnr"},      {"Agenda", "Contactnummer"},  {"lijsten", "Klantnummer"},
    {"klantaccountlinks", "klantnr"},
};

EDatabaseError InGebruik(int klant) {
  return EDatabaseError(dbeLocked, QStringLiteral("Customer %1 or one of its sales is being edited; nothing of its "
                                                  "merge was changed")
                                       .arg(klant));
}

}  // namespace

void KlantenSamenvoegen_SetTestHook(std::function<void(const char*)> hook) {
  TestHook() = std::move(hook);
}

rBronSamengevoegd KlantSamenvoegenInTransactie(TDbConnection& db, int bron, int doel, int n) {
  if (bron == doel)
    throw EDatabaseError(dbeInvalidState, QStringLiteral("Customer %1 cannot be merged into itself").arg(bron));
  rBronSamengevoegd uit;
  uit.bron = bron;
  uit.doel = doel;
  // What this workstation holds in edit would find its row changed or gone
  // when it posts: refused on every engine (the sales below, once read).
  const TDbValue bronWaarde(static_cast<qint64>(bron));
  if (db.RowInEdit(QStringLiteral("Klanten"), QStringLiteral("Nummer"), bronWaarde) ||
      db.RowInEdit(QStringLiteral("Klanten"), QStringLiteral("Nummer"), TDbValue(static_cast<qint64>(doel))))
    throw InGebruik(bron);

  // Both customers and the source's sales are taken first, without waiting:
  // another workstation's edit stops the source before anything is written.
  Currency tegoed;
  bool doelGevonden = false;
  try {
    const TDbResult klanten =
        db.Execute(QStringLiteral("SELECT Nummer, Declaratietegoed FROM Klanten WHERE Nummer IN (?, ?)") +
                       db.LockRowsNowaitClause(),
                   {bron, doel});
    bool bronGevonden = false;
    for (const TDbRow& r : klanten.rows) {
      if (r[0].ToInt64() == bron) {
        bronGevonden = true;
        tegoed = r[1].IsNull() ? Currency() : Currency::FromRaw(r[1].ToDecimalRaw());
      } else {
        doelGevonden = true;
      }
    }
    if (!doelGevonden)
      throw EDatabaseError(dbeNotFound, QStringLiteral("Customer %1, into which the customers were to be merged, "
                                                       "no longer exists")
                                            .arg(doel));
    if (!bronGevonden) {
      uit.bestond = false;
      return uit;
    }
    const TDbResult verkopen = db.Execute(
        QStringLiteral("SELECT Nummer FROM Verkoophandelingen WHERE Klantnr = ?") + db.LockRowsNowaitClause(), {bron});
    uit.verkopen.reserve(static_cast<qsizetype>(verkopen.rows.size()));
    for (const TDbRow& r : verkopen.rows) {
      // A sale this workstation holds in edit is asked after by its key,
      // the one thing a dataset in edit surely holds as stored.
      if (db.RowInEdit(QStringLiteral("Verkoophandelingen"), QStringLiteral("Nummer"), r[0]))
        throw InGebruik(bron);
      uit.verkopen << static_cast<int>(r[0].ToInt64());
    }
  } catch (const EDatabaseError& e) {
    if (e.ErrorCode() == dbeLocked)
      throw InGebruik(bron);
    throw;
  }

  const qint64 verhoging = static_cast<qint64>(n) * 100;
  const QString klantSoort = QStringLiteral("K");
  // Invoice addresses are the target's own; the source's go.
  db.Execute(QStringLiteral("DELETE FROM Adressen WHERE Relatietype = ? AND Relatienummer = ? AND Adrestype = ?"),
             {klantSoort, bron, QStringLiteral("F")});
  // The description says whose address it was (cut to the column).
  db.Execute(QStringLiteral("UPDATE Adressen SET Relatienummer = ?, Volgorde = Volgorde + ?, "
                            "Omschrijving = SUBSTR(COALESCE(Omschrijving, '') || CAST(? AS VARCHAR(20)), 1, 75) "
                            "WHERE Relatietype = ? AND Relatienummer = ?"),
             {doel, verhoging, QStringLiteral(" ") + QString::number(bron), klantSoort, bron});
  db.Execute(QStringLiteral("UPDATE Contactpersonen SET Relatienummer = ?, Volgorde = Volgorde + ? "
                            "WHERE Relatietype = ? AND Relatienummer = ?"),
             {doel, verhoging, klantSoort, bron});
  Punt("adressen");

  db.Execute(QStringLiteral("UPDATE Verkoophandelingen SET Klantnr = ? WHERE Klantnr = ?"), {doel, bron});
  db.Execute(QStringLiteral("UPDATE Verkoop SET Klantnr = ? WHERE Klantnr = ?"), {doel, bron});
  Punt("verkopen");

  for (const rVerwijzing& v : kVerwijzingen)
    db.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(QLatin1String(v.tabel), QLatin1String(v.klant)),
               {doel, bron});
  // Contact moments of customers are owned by the number as text.
  db.Execute(QStringLiteral("UPDATE Bestanden SET Code = ? WHERE DataSource = 1 AND Code = ?"),
             {QString::number(doel), QString::number(bron)});
  for (const rSleutelTabel& t : kSleutelTabellen) {
    const QString tabel = QLatin1String(t.tabel);
    const QString klant = QLatin1String(t.klant);
    const QString sleutel = QLatin1String(t.sleutel);
    db.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 IN (SELECT d.%3 FROM %1 d WHERE d.%2 = ?)")
                   .arg(tabel, klant, sleutel),
               {bron, doel});
    db.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(tabel, klant), {doel, bron});
  }
  if (!tegoed.IsZero())
    db.Execute(QStringLiteral("UPDATE Klanten SET Declaratietegoed = COALESCE(Declaratietegoed, 0) + ? "
                              "WHERE Nummer = ?"),
               {TDbValue::Decimal(tegoed.Raw()), doel});

  db.Execute(QStringLiteral("DELETE FROM Klantcriteria WHERE KlantNummer = ?"), {bron});
  db.Execute(QStringLiteral("DELETE FROM Klanten WHERE Nummer = ?"), {bron});
  Punt("commit");
  return uit;
}

QStringList KlantMappenVerplaatsen(const rBronSamengevoegd& s) {
  QStringList niet;
  if (!s.bestond)
    return niet;
  // Only the sales that have a folder are moved: the kinds' customer folders
  // are read once instead of asking after every sale.
  const QSet<int> verkopen(s.verkopen.cbegin(), s.verkopen.cend());
  QList<int> metMap;
  QSet<int> gezien;
  for (int soort = otPrijsofferte; soort <= otExtraDocument; ++soort) {
    const QString klantMap = GeefArchiefMap(static_cast<TVerkoopdocumentType>(soort), s.bron, -1);
    if (klantMap.isEmpty() || !QFileInfo(klantMap).isDir())
      continue;
    for (const QString& naam : QDir(klantMap).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      bool getal = false;
      const int v = naam.toInt(&getal);
      if (getal && verkopen.contains(v) && !gezien.contains(v)) {
        gezien.insert(v);
        metMap << v;
      }
    }
  }
  for (int v : metMap) {
    ArchiefMappenVerplaatsen(s.bron, s.doel, v);
    for (int soort = otPrijsofferte; soort <= otExtraDocument; ++soort) {
      const auto kind = static_cast<TVerkoopdocumentType>(soort);
      if (ArchiefMapBestandenTellen(kind, s.bron, v) > 0) {
        const QString map = QDir::toNativeSeparators(GeefArchiefMap(kind, s.bron, v));
        if (!niet.contains(map))
          niet << map;
      }
    }
  }
  // The contact moments' folders, one per moment number, under the target.
  const QString bronDocs = GeefArchiefMapContactdocs(1, s.bron);
  const QString doelDocs = GeefArchiefMapContactdocs(1, s.doel);
  if (!bronDocs.isEmpty() && QFileInfo(bronDocs).isDir()) {
    for (const QString& naam : QDir(bronDocs).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (!ArchiefMapVerplaatsen(bronDocs + naam, doelDocs + naam))
        niet << QDir::toNativeSeparators(bronDocs + naam);
    }
    // The source's own folder goes when nothing is left in it.
    QDir().rmdir(bronDocs);
  }
  for (const QString& map : niet)
    WriteLogLine(
        1,
        QStringLiteral("Merging customer %1 into %2: folder %3 could not be moved").arg(s.bron).arg(s.doel).arg(map));
  return niet;
}

rSamenvoegUitkomst KlantenSamenvoegen(TDbConnection& db, const QList<int>& bronnen, int doel,
                                      const std::function<void(int, int)>& voortgang) {
  rSamenvoegUitkomst uit;
  // The target among the sources would be deleted with its own rows moved
  // into nothing: refused before anything is merged.
  if (bronnen.contains(doel)) {
    uit.misluktBij = doel;
    uit.foutCode = dbeInvalidState;
    uit.fout = QStringLiteral("Customer %1 cannot be merged into itself").arg(doel);
    return uit;
  }
  const int totaal = static_cast<int>(bronnen.size());
  for (int i = 0; i < totaal; ++i) {
    const int bron = bronnen[i];
    rBronSamengevoegd s;
    try {
      TDbTransaction tx(db);
      s = KlantSamenvoegenInTransactie(db, bron, doel, i + 1);
      tx.Commit();
    } catch (const EDatabaseError& e) {
      uit.misluktBij = bron;
      uit.foutCode = e.ErrorCode();
      uit.fout = e.Message();
      return uit;
    }
    if (s.bestond) {
      uit.samengevoegd << bron;
      Punt("mappen");
      uit.nietVerplaatst << KlantMappenVerplaatsen(s);
    } else {
      uit.nietGevonden << bron;
    }
    if (voortgang)
      voortgang(i + 1, totaal);
  }
  return uit;
}

}  // namespace brevanto
