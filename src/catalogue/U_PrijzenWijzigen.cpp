#include "catalogue/U_PrijzenWijzigen.h"

#include "catalogue/U_Prijs.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/base/U_FormatSettings.h"
#include "platform/db/U_DbBatch.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"

#include <QDateTime>
#include <QStringList>

namespace brevanto {

namespace {

// Rows per page: one read, one batch of writes and one progress call each,
// short enough for a cancel to be answered at once.
constexpr int kPagina = 500;

// The eleven sales prices of an article a run may change.
const char* const kPrijsKolommen[] = {"Prijs",
                                      "GrootafnamePrijs",
                                      "GrootafnamePrijs2",
                                      "GrootafnamePrijs3",
                                      "GrootafnamePrijs4",
                                      "GrootafnamePrijs5",
                                      "GrootafnamePrijs6",
                                      "GrootafnamePrijs7",
                                      "GrootafnamePrijs8",
                                      "GrootafnamePrijs9",
                                      "GrootafnamePrijs10"};
constexpr int kPrijzen = int(std::size(kPrijsKolommen));

// n / d rounded by the program's rule (a half up, towards plus infinity),
// d > 0: floor((2n + d) / 2d).
__int128 DeelHalfOp(__int128 n, __int128 d) {
  const __int128 t = 2 * n + d;
  const __int128 dd = 2 * d;
  __int128 q = t / dd;
  if (t % dd != 0 && t < 0)
    --q;
  return q;
}

Currency UitRaw(__int128 raw) {
  if (raw > INT64_MAX || raw < INT64_MIN)
    throw ECurrencyOverflow("amount out of range");
  return Currency::FromRaw(static_cast<std::int64_t>(raw));
}

// base x (1 + percentage / 100), exactly, rounded once to a multiple of
// stap ten-thousandths.
Currency MetPercentage(Currency basis, Currency percentage, std::int64_t stap) {
  // percentage / 100 in ten-thousandths of a percent: factor = (1e6 + p) / 1e6.
  const __int128 teller = static_cast<__int128>(basis.Raw()) * (static_cast<__int128>(1000000) + percentage.Raw());
  return UitRaw(DeelHalfOp(teller, static_cast<__int128>(1000000) * stap) * stap);
}

Currency Waarde(const TDbValue& v) {
  return v.IsNull() ? Currency() : Currency::FromRaw(v.ToDecimalRaw());
}

bool Leeg(const TDbValue& v) {
  return v.IsNull() || v.ToInt64() == -1;
}

void Gelijk(QStringList& delen, QList<TDbValue>& params, const QString& kolom, const TDbValue& waarde) {
  if (waarde.IsNull()) {
    delen << kolom + QStringLiteral(" IS NULL");
  } else {
    delen << kolom + QStringLiteral(" = ?");
    params << waarde;
  }
}

// The rows of the range on the group index, on alias R.
QString BereikConditie(const rPrijsGroep& node, bool onderliggend, QList<TDbValue>& params) {
  QStringList delen;
  Gelijk(delen, params, QStringLiteral("R.Artikelgroep"), node.groep);
  if (!onderliggend) {
    Gelijk(delen, params, QStringLiteral("R.Categorie"), node.categorie);
    Gelijk(delen, params, QStringLiteral("R.Subcategorie"), node.subcategorie);
  } else if (!Leeg(node.categorie)) {
    Gelijk(delen, params, QStringLiteral("R.Categorie"), node.categorie);
    if (!Leeg(node.subcategorie))
      Gelijk(delen, params, QStringLiteral("R.Subcategorie"), node.subcategorie);
  }
  return delen.join(QStringLiteral(" AND "));
}

// Written as one comparison on an expression: an OR of the two would lead the
// engine to the shortcut index and a sort of the whole table per page,
// where the page is meant to be read along the key.
QString GeenSnelkoppeling(const QString& alias) {
  return QStringLiteral("COALESCE(%1.IsSnelkoppeling, FALSE) = FALSE").arg(alias);
}

// The articles a range stands for, on alias A: its own articles and the
// mothers of its shortcuts, each once.
QString DoelConditie(const rPrijsGroep& node, bool onderliggend, QList<TDbValue>& params) {
  return GeenSnelkoppeling(QStringLiteral("A")) +
         QStringLiteral(
             " AND A.Nummer IN (SELECT CASE WHEN R.IsSnelkoppeling = TRUE AND R.Snelkoppeling IS NOT NULL THEN "
             "R.Snelkoppeling ELSE R.Nummer END FROM Artikels R WHERE ") +
         BereikConditie(node, onderliggend, params) + QStringLiteral(")");
}

// A run's transaction, its progress and how it ended.
class TRun {
 public:
  TRun(TDbConnection& db, const QString& doel, const QList<TDbValue>& params, const TPrijsVoortgang& voortgang)
      : db_(db), doel_(doel), params_(params), voortgang_(voortgang), nu_(QDateTime::currentDateTime()) {}

  TDbConnection& Db() { return db_; }
  const TDbValue& Nu() const { return nu_; }

  // Runs work for each page of the target rows (read by select, which names
  // the columns after "SELECT A.Nummer, "), in one transaction.
  rPrijsWijzigingUitkomst Uitvoeren(const QString& kolommen,
                                    const std::function<void(const TDbResult&, TDbBatch&)>& pagina) {
    rPrijsWijzigingUitkomst uitkomst;
    try {
      TDbTransaction tx(db_);
      const qint64 totaal =
          db_.Execute(QStringLiteral("SELECT COUNT(*) FROM Artikels A WHERE ") + doel_, params_).Scalar().ToInt64();
      const QString select = QStringLiteral("SELECT A.Nummer") + kolommen + QStringLiteral(" FROM Artikels A WHERE ") +
                             doel_ + QStringLiteral(" AND A.Nummer > ? ORDER BY A.Nummer LIMIT %1").arg(kPagina) +
                             db_.LockRowsNowaitClause();
      qint64 laatste = -1;
      qint64 gedaan = 0;
      if (voortgang_ && !voortgang_(0))
        return Geannuleerd();
      for (;;) {
        QList<TDbValue> p = params_;
        p << laatste;
        const TDbResult rijen = db_.Execute(select, p);
        if (rijen.IsEmpty())
          break;
        for (const TDbRow& rij : rijen.rows) {
          huidig_ = static_cast<int>(rij[0].ToInt64());
          if (db_.RowInEdit(QStringLiteral("Artikels"), QStringLiteral("Nummer"), rij[0]))
            throw EDatabaseError(dbeLocked, QStringLiteral("The article is being edited"));
        }
        TDbBatch batch(db_);
        pagina(rijen, batch);
        if (!batch.IsEmpty())
          batch.Run();
        laatste = rijen.rows.back()[0].ToInt64();
        gedaan += static_cast<qint64>(rijen.rows.size());
        huidig_ = -1;
        if (voortgang_ && !voortgang_(totaal > 0 ? static_cast<int>(DeelHalfOp(100 * gedaan, totaal)) : 100))
          return Geannuleerd();
      }
      if (naPagina_)
        naPagina_();
      tx.Commit();
      uitkomst.artikelen = artikelen_;
      uitkomst.prijzen = prijzen_;
      return uitkomst;
    } catch (const EDatabaseError& e) {
      uitkomst.status =
          e.ErrorCode() == dbeLocked ? rPrijsWijzigingUitkomst::Vastgehouden : rPrijsWijzigingUitkomst::Fout;
      uitkomst.melding = e.Message();
    } catch (const std::exception& e) {
      uitkomst.status = rPrijsWijzigingUitkomst::Fout;
      uitkomst.melding = QString::fromUtf8(e.what());
    }
    uitkomst.artikel = huidig_;
    return uitkomst;
  }

  // The article whose values are being computed (named when that fails).
  void Huidig(int artikel) { huidig_ = artikel; }
  void Geteld(int artikelen, int prijzen) {
    artikelen_ += artikelen;
    prijzen_ += prijzen;
  }
  // Work after the last page, inside the transaction.
  void NaAfloop(std::function<void()> werk) { naPagina_ = std::move(werk); }

 private:
  static rPrijsWijzigingUitkomst Geannuleerd() {
    rPrijsWijzigingUitkomst u;
    u.status = rPrijsWijzigingUitkomst::Geannuleerd;
    return u;
  }

  TDbConnection& db_;
  QString doel_;
  QList<TDbValue> params_;
  const TPrijsVoortgang& voortgang_;
  TDbValue nu_;
  int huidig_ = -1;
  int artikelen_ = 0;
  int prijzen_ = 0;
  std::function<void()> naPagina_;
};

// The publication mark of a changed article, as a post's before-post sets
// it: a new article stays new, any other is changed since publication.
QString PublicatieMarkering() {
  return QStringLiteral("Publicatiestatus = CASE WHEN Publicatiestatus = 1 THEN 1 ELSE 3 END, editedon = ?");
}

// The mothers the range stands for pass their prices to their shortcuts, as
// their post would.
void SnelkoppelingenVolgen(TDbConnection& db, const QString& doel, const QList<TDbValue>& doelParams) {
  QList<TDbValue> params;
  QString sql = VeldenVanSnelkoppelingenSql(0, params);
  sql += QStringLiteral(" AND Snelkoppeling IN (SELECT A.Nummer FROM Artikels A WHERE ") + doel + QStringLiteral(")");
  params += doelParams;
  db.Execute(sql, params);
}

QString Plaatshouders(int n) {
  QStringList p;
  p.reserve(n);
  for (int i = 0; i < n; ++i)
    p << QStringLiteral("?");
  return p.join(QLatin1Char(','));
}

// Rows written per statement: new values go to the engine a hundred rows at
// a time, by key, in one statement of always the same text (the last one
// padded with its own last row), so that it is prepared once and a run pays
// one statement per hundred rows instead of one per row.
constexpr int kStuk = 100;

struct rSchrijfRij {
  TDbValue groep;    // the leading column of the table's key (may be null when there is none)
  TDbValue sleutel;  // the row's own key
  QList<TDbValue> waarden;
};

// UPDATE tabel SET kolom = CASE sleutel WHEN ? THEN ? ... END, ..., extra
// WHERE [groep IN (...) AND] sleutel IN (...): one statement per kStuk rows.
void InStukkenSchrijven(TDbBatch& batch, const QString& tabel, const QString& groepKolom, const QString& sleutelKolom,
                        const QStringList& kolommen, const QString& extra, const QList<TDbValue>& extraParams,
                        const std::vector<rSchrijfRij>& rijen) {
  if (rijen.empty())
    return;
  QString when;
  for (int i = 0; i < kStuk; ++i)
    when += QStringLiteral(" WHEN ? THEN CAST(? AS DECIMAL(19,4))");
  QStringList sets;
  for (const QString& k : kolommen)
    sets << QStringLiteral("%1 = CASE %2%3 ELSE %1 END").arg(k, sleutelKolom, when);
  if (!extra.isEmpty())
    sets << extra;
  QString sql =
      QStringLiteral("UPDATE %1 SET ").arg(tabel) + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ");
  if (!groepKolom.isEmpty())
    sql += groepKolom + QStringLiteral(" IN (") + Plaatshouders(kStuk) + QStringLiteral(") AND ");
  sql += sleutelKolom + QStringLiteral(" IN (") + Plaatshouders(kStuk) + QStringLiteral(")");
  for (size_t begin = 0; begin < rijen.size(); begin += kStuk) {
    const auto rij = [&](int i) -> const rSchrijfRij& {
      return rijen[std::min(rijen.size() - 1, begin + static_cast<size_t>(i))];
    };
    QList<TDbValue> params;
    params.reserve(kolommen.size() * 2 * kStuk + extraParams.size() + 2 * kStuk);
    for (int k = 0; k < kolommen.size(); ++k)
      for (int i = 0; i < kStuk; ++i)
        params << rij(i).sleutel << rij(i).waarden[k];
    params += extraParams;
    if (!groepKolom.isEmpty())
      for (int i = 0; i < kStuk; ++i)
        params << rij(i).groep;
    for (int i = 0; i < kStuk; ++i)
      params << rij(i).sleutel;
    batch.Add(sql, params);
  }
}

}  // namespace

std::optional<Currency> OpslagLezen(const QString& tekst) {
  const QString t = tekst.trimmed();
  if (t.isEmpty())
    return Currency();
  const QChar decimaal = UserFormatSettings().DecimalSeparator;
  try {
    if (decimaal != QLatin1Char('.') && !t.contains(QLatin1Char('.'))) {
      QString punt = t;
      punt.replace(decimaal, QLatin1Char('.'));
      if (auto c = Currency::TryFromText(punt))
        return c;
    }
    return Currency::TryFromText(t);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Currency NieuwePrijs(Currency basis, Currency opslag, tPrijsWijze wijze) {
  if (wijze == tPrijsWijze::Bedrag)
    return AfrondenOp2Decimalen(opslag + basis);
  return MetPercentage(basis, opslag, 100);
}

Currency MargePrijs(Currency inkoopprijs, Currency marge, bool afrondenOpEenDecimaal) {
  return MetPercentage(inkoopprijs, marge, afrondenOpEenDecimaal ? 1000 : 100);
}

rPrijsWijzigingUitkomst PrijzenWijzigenStandaard(TDbConnection& db, const rPrijsGroep& node,
                                                 const rStandaardPrijsOpties& o, const TPrijsVoortgang& voortgang) {
  if (o.opslag.IsZero())
    return {};
  QList<TDbValue> params;
  const QString doel = DoelConditie(node, o.onderliggendeGroepen, params);
  QString kolommen = QStringLiteral(", A.Inkoopprijs");
  QStringList prijsKolommen;
  for (const char* k : kPrijsKolommen) {
    kolommen += QStringLiteral(", A.") + QLatin1String(k);
    prijsKolommen << QLatin1String(k);
  }
  TRun run(db, doel, params, voortgang);
  const auto p = [&](Currency basis) { return NieuwePrijs(basis, o.opslag, o.wijze); };
  run.NaAfloop([&] { SnelkoppelingenVolgen(db, doel, params); });
  return run.Uitvoeren(kolommen, [&](const TDbResult& rijen, TDbBatch& batch) {
    int artikelen = 0, prijzen = 0;
    QList<TDbValue> nummers;
    std::vector<rSchrijfRij> artikelRijen;
    for (const TDbRow& rij : rijen.rows) {
      run.Huidig(static_cast<int>(rij[0].ToInt64()));
      nummers << rij[0];
      QList<TDbValue> waarden;
      bool gewijzigd = false;
      // Prijs from its base.
      const Currency basis = Waarde(o.basis == tPrijsBasis::Inkoopprijs ? rij[1] : rij[2]);
      if (!basis.IsZero() || o.nulPrijzenWijzigen) {
        const Currency nieuw = p(basis);
        gewijzigd = gewijzigd || rij[2].IsNull() || Waarde(rij[2]) != nieuw;
        waarden << TDbValue::Decimal(nieuw.Raw());
      } else {
        waarden << rij[2];
      }
      // The tiers from themselves; a tier of 0 is never changed.
      for (int i = 1; i < kPrijzen; ++i) {
        const TDbValue& tier = rij[2 + i];
        if (o.staffelprijzen && !Waarde(tier).IsZero()) {
          const Currency nieuw = p(Waarde(tier));
          gewijzigd = gewijzigd || Waarde(tier) != nieuw;
          waarden << TDbValue::Decimal(nieuw.Raw());
        } else {
          waarden << tier;
        }
      }
      if (!gewijzigd)
        continue;
      artikelRijen.push_back({TDbValue(), rij[0], waarden});
      ++artikelen;
      ++prijzen;
    }
    InStukkenSchrijven(batch, QStringLiteral("Artikels"), QString(), QStringLiteral("Nummer"), prijsKolommen,
                       PublicatieMarkering(), {run.Nu()}, artikelRijen);
    if (o.optieprijzen && !nummers.isEmpty()) {
      for (int lijst = 1; lijst <= 5; ++lijst) {
        const TDbResult regels =
            db.Execute(QStringLiteral("SELECT Artikelnr, Nummer, Prijs FROM Artikeloptieregels%1 WHERE Artikelnr IN "
                                      "(%2) ORDER BY Artikelnr, Nummer")
                               .arg(lijst)
                               .arg(Plaatshouders(int(nummers.size()))) +
                           db.LockRowsNowaitClause(),
                       nummers);
        std::vector<rSchrijfRij> lijnen;
        for (const TDbRow& regel : regels.rows) {
          run.Huidig(static_cast<int>(regel[0].ToInt64()));
          const Currency prijs = Waarde(regel[2]);
          if (prijs.IsZero() && !o.nulPrijzenWijzigen)
            continue;
          const Currency nieuwePrijs = p(prijs);
          if (!regel[2].IsNull() && nieuwePrijs == prijs)
            continue;
          lijnen.push_back({regel[0], regel[1], {TDbValue::Decimal(nieuwePrijs.Raw())}});
          ++prijzen;
        }
        InStukkenSchrijven(batch, QStringLiteral("Artikeloptieregels%1").arg(lijst), QStringLiteral("Artikelnr"),
                           QStringLiteral("Nummer"), {QStringLiteral("Prijs")}, QString(), {}, lijnen);
      }
    }
    run.Huidig(-1);
    run.Geteld(artikelen, prijzen);
  });
}

rPrijsWijzigingUitkomst PrijzenWijzigenMarge(TDbConnection& db, const rPrijsGroep& node, const rMargePrijsOpties& o,
                                             const TPrijsVoortgang& voortgang) {
  QList<TDbValue> params;
  QString doel = GeenSnelkoppeling(QStringLiteral("A")) + QStringLiteral(" AND A.Inkoopprijs <> 0");
  if (o.bereik != tMargeBereik::AlleGroepen) {
    const bool sub = o.bereik == tMargeBereik::GroepEnSubgroepen;
    QString lijsten;
    if (!Leeg(node.subcategorie)) {
      lijsten = QStringLiteral("A.Subcategorie = ?");
      params << node.subcategorie;
    } else if (!Leeg(node.categorie)) {
      lijsten = QStringLiteral("(A.Subcategorie IS NULL AND A.Categorie = ?)");
      params << node.categorie;
      if (sub) {
        lijsten +=
            QStringLiteral(" OR A.Subcategorie IN (SELECT Subcategorienr FROM Subcategorieen WHERE Categorie = ?)");
        params << node.categorie;
      }
    } else if (!Leeg(node.groep)) {
      lijsten = QStringLiteral("(A.Subcategorie IS NULL AND A.Categorie IS NULL AND A.Artikelgroep = ?)");
      params << node.groep;
      if (sub) {
        lijsten += QStringLiteral(
            " OR A.Subcategorie IN (SELECT Subcategorienr FROM Subcategorieen WHERE Artikelgroep = ?) OR "
            "(A.Subcategorie IS NULL AND A.Categorie IN (SELECT Categorienr FROM Categorieen WHERE Artikelgroep = ?))");
        params << node.groep << node.groep;
      }
    } else {
      // The loose articles have no level, so no margin.
      lijsten = QStringLiteral("1 = 0");
    }
    doel += QStringLiteral(" AND (") + lijsten + QStringLiteral(")");
  }
  const QString kolommen = QStringLiteral(
      ", A.Inkoopprijs, A.Prijs, A.Subcategorie, A.Categorie, "
      "(SELECT S.Marge FROM Subcategorieen S WHERE S.Subcategorienr = A.Subcategorie), "
      "(SELECT C.Marge FROM Categorieen C WHERE C.Categorienr = A.Categorie), "
      "(SELECT G.Marge FROM Artikelgroepen G WHERE G.Artikelgroepnr = A.Artikelgroep)");
  TRun run(db, doel, params, voortgang);
  run.NaAfloop([&] { SnelkoppelingenVolgen(db, doel, params); });
  return run.Uitvoeren(kolommen, [&](const TDbResult& rijen, TDbBatch& batch) {
    int artikelen = 0;
    std::vector<rSchrijfRij> nieuwePrijzen;
    for (const TDbRow& rij : rijen.rows) {
      run.Huidig(static_cast<int>(rij[0].ToInt64()));
      // The deepest level's margin only; no fallback to a level above.
      const TDbValue& marge = !rij[3].IsNull() ? rij[5] : !rij[4].IsNull() ? rij[6] : rij[7];
      if (Waarde(marge).IsZero())
        continue;
      const Currency nieuw = MargePrijs(Waarde(rij[1]), Waarde(marge), o.afrondenOpEenDecimaal);
      if (!rij[2].IsNull() && Waarde(rij[2]) == nieuw)
        continue;
      nieuwePrijzen.push_back({TDbValue(), rij[0], {TDbValue::Decimal(nieuw.Raw())}});
      ++artikelen;
    }
    InStukkenSchrijven(batch, QStringLiteral("Artikels"), QString(), QStringLiteral("Nummer"),
                       {QStringLiteral("Prijs")}, PublicatieMarkering(), {run.Nu()}, nieuwePrijzen);
    run.Huidig(-1);
    run.Geteld(artikelen, artikelen);
  });
}

rPrijsWijzigingUitkomst PrijzenWijzigenSpeciaal(TDbConnection& db, const rPrijsGroep& node,
                                                const rSpecialePrijsOpties& o, const TPrijsVoortgang& voortgang) {
  if (o.prijssoort < 0 || o.opslag.IsZero())
    return {};
  QList<TDbValue> params;
  const QString doel = DoelConditie(node, o.onderliggendeGroepen, params);
  const QString mark =
      QStringLiteral("UPDATE Artikels SET ") + PublicatieMarkering() + QStringLiteral(" WHERE Nummer = ?");
  const QString update =
      QStringLiteral("UPDATE Artikelprijzen SET Prijs = ? WHERE ArtikelNummer = ? AND PrijssoortNummer = ?");
  TRun run(db, doel, params, voortgang);
  return run.Uitvoeren(QString(), [&](const TDbResult& rijen, TDbBatch& batch) {
    QList<TDbValue> nummers;
    for (const TDbRow& rij : rijen.rows)
      nummers << rij[0];
    QList<TDbValue> p = nummers;
    p << o.prijssoort;
    const TDbResult prijzen = db.Execute(QStringLiteral("SELECT ArtikelNummer, Prijs FROM Artikelprijzen WHERE "
                                                        "ArtikelNummer IN (%1) AND PrijssoortNummer = ? ORDER BY "
                                                        "ArtikelNummer")
                                                 .arg(Plaatshouders(int(nummers.size()))) +
                                             db.LockRowsNowaitClause(),
                                         p);
    int artikelen = 0, geschreven = 0;
    for (const TDbRow& rij : prijzen.rows) {
      run.Huidig(static_cast<int>(rij[0].ToInt64()));
      const Currency prijs = Waarde(rij[1]);
      if (prijs.IsZero() && !o.nulPrijzenWijzigen)
        continue;
      const Currency nieuw = NieuwePrijs(prijs, o.opslag, o.wijze);
      if (nieuw == prijs)
        continue;
      batch.Add(update, {TDbValue::Decimal(nieuw.Raw()), rij[0], o.prijssoort});
      batch.Add(mark, {run.Nu(), rij[0]});
      ++artikelen;
      ++geschreven;
    }
    run.Huidig(-1);
    run.Geteld(artikelen, geschreven);
  });
}

void PrijzenWijzigenTabellenVerversen() {
  if (DataMod_Ord == nullptr)
    return;
  TMBTable* artikelen = DataMod_Ord->Artikels_Table;
  if (artikelen == nullptr || !artikelen->Active())
    return;
  try {
    const TDbValue huidig =
        artikelen->IsEmpty() ? TDbValue() : artikelen->FieldByName(QStringLiteral("Nummer")).Value();
    artikelen->Refresh();
    if (!huidig.IsNull())
      artikelen->Locate(QStringLiteral("Nummer"), {huidig});
    for (TDataSet* opties : {static_cast<TDataSet*>(DataMod_Ord->Artikeloptieregels1_Table),
                             static_cast<TDataSet*>(DataMod_Ord->Artikeloptieregels2_Table)})
      if (opties != nullptr && opties->Active())
        opties->Refresh();
  } catch (const std::exception&) {
    // The tables show what they held; the next move reads them again.
  }
}

QString GewijzigdePrijzenConditie() {
  return QStringLiteral("(Prijs <> OudePrijs OR (Prijs IS NULL AND OudePrijs IS NOT NULL))");
}

qint64 GewijzigdePrijzenOpschonen(TDbConnection& db) {
  // Only the rows that differ are written: the result is that of setting
  // every article's old price, without rewriting the whole table.
  return db
      .Execute(QStringLiteral("UPDATE Artikels SET OudePrijs = Prijs WHERE Prijs <> OudePrijs OR (Prijs IS NULL AND "
                              "OudePrijs IS NOT NULL) OR (Prijs IS NOT NULL AND OudePrijs IS NULL)"))
      .rowsAffected;
}

}  // namespace brevanto
