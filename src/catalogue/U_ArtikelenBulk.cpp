/*
 * Changes many articles at once by two routes. Flag changes go row by row through the open full
 * article table, so that each post does its own work; shop inclusion of the grid or catalogue and
 * the margins go as SQL statements over all their rows. The functions that take a connection only
 * run SQL, while the commands around them ask the user, show the wait and report. Since SQL writes
 * behind the shared article table's back, the commands end by reading that table again through
 * ArtikelTabelVerversen.
 */
#include "catalogue/U_ArtikelenBulk.h"

#include "catalogue/U_Prijs.h"
#include "data/administrations/U_Modules.h"
#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "data/datamodule/U_Opzoeken.h"
#include "foundation/D_Vordering.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_Internationaliseer.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DbConnection.h"
#include "platform/db/U_DbError.h"

#include <QDateTime>
#include <QStringList>

namespace brevanto {

namespace {

// Message numbers: a question and its explanation go together into one dialog, mostly through Ja.
constexpr int kVlagVraag = 30798;
constexpr int kVlagUitleg = 30799;
constexpr int kUitWebwinkelVraag = 31032;
constexpr int kUitWebwinkelUitleg = 31033;
constexpr int kInWebwinkelVraag = 31034;
constexpr int kInWebwinkelUitleg = 31035;
constexpr int kMargesVraag = 31190;
constexpr int kMargesUitleg = 31191;
// The texts of the two margin choices; their order in the dialog's list selects the formula.
constexpr int kMargesOpPrijs = 31192;
constexpr int kMargesExBtw = 31193;
constexpr int kInGebruik = 30821;
constexpr int kInGebruikUitleg = 30822;
// "Not changed: the articles ..." after a flag change that could not post some.
constexpr int kNietGewijzigd = 32230;

// A row's position is its change code, so the order is fixed and a new change belongs at the end.
// The even codes set a column and the odd code after each clears it: 4 sets nietbestelbaaronline,
// 5 clears it.
const rBulkVlag kVlaggen[] = {
    {"Action_Wijzigen_DirecteVerkoopOokMogelijk", "calcformdirectsales", true},
    {"Action_Wijzigen_NIETDirecteVerkoopOokMogelijk", "calcformdirectsales", false},
    {"Action_Wijzigen_OpnemenInWebwinkel", "OpnemenInWebShop", true},
    {"Action_Wijzigen_NIETOpnemenInWebwinkel", "OpnemenInWebShop", false},
    {"Action_Wijzigen_NietBestelbaar", "nietbestelbaaronline", true},
    {"Action_Wijzigen_NIETNietBestlbaar", "nietbestelbaaronline", false},
    {"Action_Wijzigen_Aanbieding", "AanbiedingInWebShop", true},
    {"Action_Wijzigen_NIETAanbieding", "AanbiedingInWebShop", false},
    {"Action_Wijzigen_Attentie", "AttentieInWebshop", true},
    {"Action_Wijzigen_NIETAttentie", "AttentieInWebshop", false},
    {"Action_Wijzigen_VerbergAantallenVeld", "verbergaantalveld", true},
    {"Action_Wijzigen_NIETVerbergAantallenVeld", "verbergaantalveld", false},
};

// The calculated fields of the shared article table stay quiet while a
// series writes, and speak again on every way out.
class TBerekendUit {
 public:
  // Remembers the value found, which is false without a data module, before switching the flag on.
  TBerekendUit() : vorige_(DataMod_Ord != nullptr && DataMod_Ord->ArtikelVolgordeAanHetWijzigen) {
    if (DataMod_Ord != nullptr)
      DataMod_Ord->ArtikelVolgordeAanHetWijzigen = true;
  }
  // Puts the earlier value back instead of false, so a series inside another one does not switch
  // the calculated fields on too early. It also runs when an exception leaves the scope.
  ~TBerekendUit() {
    if (DataMod_Ord != nullptr)
      DataMod_Ord->ArtikelVolgordeAanHetWijzigen = vorige_;
  }
  // A copy would put the old value back a second time, possibly in the middle of a series.
  TBerekendUit(const TBerekendUit&) = delete;
  TBerekendUit& operator=(const TBerekendUit&) = delete;

 private:
  bool vorige_;
};

// Reads the shared article table again and returns to the article that was current. Without an
// open table there is nothing to do.
void ArtikelTabelVerversen() {
  if (DataMod_Ord == nullptr || DataMod_Ord->Artikels_Table == nullptr || !DataMod_Ord->Artikels_Table->Active())
    return;
  TMBTable& t = *DataMod_Ord->Artikels_Table;
  try {
    // Taken before the refresh and by number, because rows can shift or vanish. An empty table
    // gives null, and then no article is looked up afterwards.
    const TDbValue huidig = t.IsEmpty() ? TDbValue() : t.FieldByName(QStringLiteral("Nummer")).Value();
    t.Refresh();
    if (!huidig.IsNull())
      t.Locate(QStringLiteral("Nummer"), {huidig});
  } catch (const std::exception&) {
    // The grid shows what it held; the next move reads it again.
  }
}

// The NULL test is needed: comparing NULL with FALSE is not true in SQL, so articles whose flag
// was never filled would drop out.
QString GeenSnelkoppeling() {
  return QStringLiteral("(IsSnelkoppeling IS NULL OR IsSnelkoppeling = FALSE)");
}

// Only kMrYes counts as consent; any other way out of the dialog is a no.
bool Ja(int vraag, int uitleg) {
  return ShowMessageDialog(QString(), vraag, QString(), QString(), kMsgJaNee, uitleg) == kMrYes;
}

}  // namespace

// The result points into a static table, so it stays valid and the caller must not free it.
const rBulkVlag* BulkVlag(int soort) {
  if (soort < 0 || soort >= int(std::size(kVlaggen)))
    return nullptr;
  return &kVlaggen[soort];
}

QList<int> ArtikelenVlagZetten(int soort, const QList<int>& artikelen,
                               const std::function<void(int procent)>& voortgang) {
  QList<int> nietGewijzigd;
  const rBulkVlag* vlag = BulkVlag(soort);
  // With an unknown code or no table nothing can be changed, so the whole list comes back as
  // unchanged.
  if (vlag == nullptr || DataMod_Ord == nullptr || DataMod_Ord->ArtikelBestandNG_Table == nullptr)
    return artikelen;
  TMBTable& t = *DataMod_Ord->ArtikelBestandNG_Table;
  if (!t.Active())
    t.Open();
  // Lives until the function returns, so it covers every post of the series and not just one.
  TBerekendUit berekendUit;
  const QString kolom = QLatin1String(vlag->kolom);
  const int n = int(artikelen.size());
  for (int i = 0; i < n; ++i) {
    // Adding n / 2 rounds to the nearest percent: three articles report 0, 33 and 67. The 100LL
    // keeps the product out of int range trouble, and an empty list never reaches the division.
    if (voortgang)
      voortgang(static_cast<int>((100LL * i + n / 2) / n));
    const int artikel = artikelen[i];
    // The try stands inside the loop so that a failure costs only this article. The handler
    // cancels a pending edit first; otherwise the next Locate would start from a table still in
    // edit.
    try {
      if (!t.Locate(QStringLiteral("Nummer"), {artikel})) {
        // The article may have been added since the table was last read, so it counts as not found
        // only after a refresh and a second look.
        t.Refresh();
        if (!t.Locate(QStringLiteral("Nummer"), {artikel})) {
          nietGewijzigd << artikel;
          continue;
        }
      }
      t.Edit();
      t.FieldByName(kolom).SetAsBoolean(vlag->waarde);
      t.Post();
    } catch (const std::exception&) {
      // Held elsewhere or refused: that one stays as it was.
      if (t.State() == dsEdit || t.State() == dsInsert)
        t.Cancel();
      nietGewijzigd << artikel;
    }
  }
  return nietGewijzigd;
}

void ArtikelenBulkVlagWijzigen(int soort, const QList<int>& artikelen) {
  // Checked before the question, so that an unknown code or an empty selection does not bother the
  // user.
  if (BulkVlag(soort) == nullptr || artikelen.isEmpty())
    return;
  if (!Ja(kVlagVraag, kVlagUitleg))
    return;
  // Declared outside the block because the warning below needs it once the busy cursor and
  // progress window are gone.
  QList<int> nietGewijzigd;
  {
    TBusyCursor busy;
    const TVordering vordering(-1);
    if (DataMod_Ord && DataMod_Ord->Artikels_Table)
      DataMod_Ord->Artikels_Table->DisableControls();
    // DisableControls needs its EnableControls on every way out, so an exception first switches
    // the controls on again and is then passed on.
    try {
      nietGewijzigd = ArtikelenVlagZetten(soort, artikelen, [](int procent) { VorderingZetten(procent, QString()); });
    } catch (...) {
      if (DataMod_Ord && DataMod_Ord->Artikels_Table)
        DataMod_Ord->Artikels_Table->EnableControls();
      throw;
    }
    if (DataMod_Ord && DataMod_Ord->Artikels_Table)
      DataMod_Ord->Artikels_Table->EnableControls();
    ArtikelTabelVerversen();
  }
  if (!nietGewijzigd.isEmpty()) {
    // All refused articles go into one message, for example "12, 15", instead of a message each.
    QStringList nummers;
    for (const int a : nietGewijzigd)
      nummers << QString::number(a);
    ShowMessageDialog(QString(), kNietGewijzigd, nummers.join(QStringLiteral(", ")), QString(), kMsgWaarschuwing);
  }
}

// The condition leaves out archived articles, which stand in group -2, and also articles whose
// group is NULL, since NULL > 0 is not true.
qint64 AlleArtikelenInWebwinkelZetten(TDbConnection& db) {
  return db.Execute(QStringLiteral("UPDATE Artikels SET OpnemenInWebShop = TRUE WHERE Artikelgroep > 0")).rowsAffected;
}

// There is no condition here: archived articles and articles without a group are taken out as
// well.
qint64 AlleArtikelenUitWebwinkelZetten(TDbConnection& db) {
  return db.Execute(QStringLiteral("UPDATE Artikels SET OpnemenInWebShop = FALSE")).rowsAffected;
}

// False means only that the user declined. A database error leaves as an exception, before the
// table is read again.
bool AlleArtikelenInWebwinkel() {
  if (!Ja(kInWebwinkelVraag, kInWebwinkelUitleg))
    return false;
  TBusyCursor busy;
  AlleArtikelenInWebwinkelZetten(OpzoekVerbinding());
  ArtikelTabelVerversen();
  return true;
}

bool AlleArtikelenUitWebwinkel() {
  if (!Ja(kUitWebwinkelVraag, kUitWebwinkelUitleg))
    return false;
  TBusyCursor busy;
  AlleArtikelenUitWebwinkelZetten(OpzoekVerbinding());
  ArtikelTabelVerversen();
  return true;
}

namespace {

// The grid's own rows, as a subquery of their numbers.
bool GridRijen(TDataSet& grid, QString& subquery, QList<TDbValue>& params) {
  // Only a TDbTable that can describe its shown rows will do. The order it returns is dropped, as
  // it means nothing inside IN.
  auto* tabel = dynamic_cast<TDbTable*>(&grid);
  QString bron, volgorde;
  if (tabel == nullptr || !tabel->ShownRows(bron, params, volgorde))
    return false;
  // The source text follows the column name directly, so it has to begin with its own space and
  // FROM. Its placeholders are filled by params, which callers must bind at the same place in
  // their statement.
  subquery = QStringLiteral("Nummer IN (SELECT Nummer") + bron + QStringLiteral(")");
  return true;
}

}  // namespace

bool GridArtikelenInWebwinkel(TDataSet& grid, bool& aangevinkt) {
  QString rijen;
  QList<TDbValue> params;
  if (!GridRijen(grid, rijen, params))
    return false;
  // One matching row is enough to tick the item, so a grid with some articles in the shop and some
  // out counts as ticked.
  aangevinkt = !OpzoekVerbinding()
                    .Execute(QStringLiteral("SELECT 1 FROM Artikels WHERE ") + rijen + QStringLiteral(" AND ") +
                                 GeenSnelkoppeling() + QStringLiteral(" AND OpnemenInWebShop = TRUE LIMIT 1"),
                             params)
                    .IsEmpty();
  return true;
}

bool GridArtikelenWebwinkelOmzetten(TDataSet& grid, bool aangevinkt) {
  QString rijen;
  QList<TDbValue> params;
  if (!GridRijen(grid, rijen, params))
    return false;
  TBusyCursor busy;
  TDbConnection& db = OpzoekVerbinding();
  // For a mixed grid the item is ticked, so the first execution takes the articles out and the
  // next one puts them in.
  const bool nieuw = !aangevinkt;
  {
    // The articles and their shortcuts change in one transaction, so a shortcut cannot be left
    // with another state than its article by a failure in between.
    TDbTransaction tx(db);
    // The values must follow the question marks in the text: new state, edit time, the grid's own
    // parameters and, last, the new state again for the comparison.
    QList<TDbValue> p{nieuw, TDbValue(QDateTime::currentDateTime())};
    p += params;
    // Articles already in the new state are skipped and keep their edit time and publication
    // status. NULL is named separately because NULL <> ? would not select it.
    const QString waar = rijen + QStringLiteral(" AND ") + GeenSnelkoppeling() +
                         QStringLiteral(" AND (OpnemenInWebShop IS NULL OR OpnemenInWebShop <> ?)");
    p << nieuw;
    // Status 1 stays 1; every other status, NULL included, becomes 3.
    db.Execute(QStringLiteral("UPDATE Artikels SET OpnemenInWebShop = ?, Publicatiestatus = CASE WHEN "
                              "Publicatiestatus = 1 THEN 1 ELSE 3 END, editedon = ? WHERE ") +
                   waar,
               p);
    // Their shortcuts follow, as after each post.
    QList<TDbValue> s;
    // The call also fills s with the values of its own text. The condition is added after that
    // text, so the grid's parameters must be appended behind those values.
    QString volgen = VeldenVanSnelkoppelingenSql(0, s);
    volgen += QStringLiteral(" AND Snelkoppeling IN (SELECT Nummer FROM Artikels WHERE ") + rijen +
              QStringLiteral(" AND ") + GeenSnelkoppeling() + QStringLiteral(")");
    s += params;
    db.Execute(volgen, s);
    tx.Commit();
  }
  ArtikelTabelVerversen();
  return true;
}

// A negative number is answered with false without a query.
bool ArtikelHeeftVoorraadregels(TDbConnection& db, int artikel) {
  if (artikel < 0)
    return false;
  // The table's key leads with the article: the first row answers.
  return !db.Execute(QStringLiteral("SELECT 1 FROM artikelvoorraad WHERE artikelnr = ? LIMIT 1"), {artikel})
              .rows.empty();
}

bool VoorraadVerplaatsenToegestaan(bool alleArtikelen, bool heeftVoorraadregels) {
  const auto& rechten = brModulesEnRechten();
  const bool recht = rechten.ur_stocklocationmutate() || rechten.ur_Administrator();
  // For all articles heeftVoorraadregels plays no part; without the right the answer is false in
  // both cases.
  return recht && (alleArtikelen || heeftVoorraadregels);
}

tMargeUitkomst MargesBerekenen(TDbConnection& db, bool margeExBtw, QString& fout) {
  // The price of 0 gives no margin (NULLIF): a division by zero would stop
  // the whole statement on one engine and not on the other. An article whose
  // VAT rate is not found gets none either.
  const QString exBtw = QStringLiteral("(Artikels.Prijs / (1 + MIN(B.Hoogte) / 100))");
  // With a price of 121, a rate of 21 and a purchase price of 60, the price without VAT is 100 and
  // the margin 40; on the stored price it is 61 * 100 / 121, about 50.4. MIN in the first formula
  // and GROUP BY in the second keep the subquery to one value when a rate name occurs twice.
  const QString formule =
      margeExBtw ? QStringLiteral(
                       "(SELECT (%1 - Artikels.Inkoopprijs) * 100 / NULLIF(%1, 0) FROM BTW B WHERE "
                       "B.Naam = Artikels.BTWTarief)")
                       .arg(exBtw)
                 : QStringLiteral(
                       "(SELECT (Artikels.Prijs - Artikels.Inkoopprijs) * 100 / NULLIF(Artikels.Prijs, 0) FROM BTW B "
                       "WHERE B.Naam = Artikels.BTWTarief GROUP BY B.Naam)");
  try {
    TDbTransaction tx(db);
    // Every article's row is taken first, without waiting: one held in
    // edit elsewhere stops the whole change before any margin is written.
    if (!db.LockRowsNowaitClause().isEmpty())
      db.Execute(QStringLiteral("SELECT Nummer FROM Artikels") + db.LockRowsNowaitClause());
    db.Execute(QStringLiteral("UPDATE Artikels SET marge = ") + formule);
    tx.Commit();
    return tMargeUitkomst::Gedaan;
  } catch (const EDatabaseError& e) {
    fout = e.Message();
    // Only a lock error counts as held; the caller shows another message for it than for other
    // failures.
    return e.ErrorCode() == dbeLocked ? tMargeUitkomst::Vastgehouden : tMargeUitkomst::Fout;
  } catch (const std::exception& e) {
    fout = QString::fromUtf8(e.what());
    return tMargeUitkomst::Fout;
  }
}

void ArtikelMargesBepalenUitvoeren() {
  if (DataMod_Ord == nullptr || DataMod_Ord->Artikels_Table == nullptr)
    return;
  // An article still in edit is posted first, so that its margin is calculated from the price on
  // the screen.
  TMBTable& t = *DataMod_Ord->Artikels_Table;
  if (t.State() == dsEdit || t.State() == dsInsert)
    t.Post();
  // The price as stored is offered at all times; the formula without VAT only makes sense where
  // stored prices include it.
  QStringList keuzes{GeefBericht(QString::number(kMargesOpPrijs))};
  if (!PrijsInstellingenLezen().prijzenExBtw)
    keuzes << GeefBericht(QString::number(kMargesExBtw));
  ShowMessageDialog(QString(), kMargesVraag, QString(), QString(), kMsgKeuze, kMargesUitleg, QString(), false, 0, -1,
                    -1, -1, -1, &keuzes);
  // The dialog numbers its choices from 101: 101 gives 0, the stored price, and 102 gives 1, the
  // price without VAT. A value outside the offered list ends the command without a change.
  const int keuze = LastDialogChoice - 101;
  if (keuze < 0 || keuze >= keuzes.size())
    return;
  QString fout;
  tMargeUitkomst uitkomst;
  {
    TBusyCursor busy;
    const TVordering vordering(-1, QString(), QString(), false, QString(), 0, true);
    // Our own workstation's article in edit would be overwritten behind
    // its window: it counts as held.
    if (t.State() == dsEdit || t.State() == dsInsert) {
      uitkomst = tMargeUitkomst::Vastgehouden;
    } else {
      uitkomst = MargesBerekenen(OpzoekVerbinding(), keuze == 1, fout);
    }
  }
  if (uitkomst == tMargeUitkomst::Vastgehouden)
    ShowMessageDialog(QString(), kInGebruik, fout, QString(), kMsgWaarschuwing, kInGebruikUitleg);
  else if (uitkomst == tMargeUitkomst::Fout)
    ShowMessageDialog(QString(), -1, QString(), QString(), kMsgWaarschuwing, -1, fout);
  ArtikelTabelVerversen();
}

}  // namespace brevanto
