// The article window's drags: grid rows dropped on the grid put an article
// in a manual order; dropped on a node of the group tree or of the archive
// tree they are handed to those trees' drop handlers.
#include "catalogue/D_Artikelen.h"

#include "data/datamodule/MBTable.h"
#include "data/datamodule/U_DataMod_Ord.h"
#include "foundation/U_BusyCursor.h"
#include "foundation/U_MessageDialog.h"
#include "platform/db/U_DataSetModel.h"
#include "platform/db/U_DbConnection.h"
#include "platform/ui/U_GridTableView.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTreeWidget>

#include <cmath>

namespace brevanto {

namespace {

constexpr int kMsgNietOpVolgorde = 7080;

// Sets the data module's flag while the order is rewritten, so that the
// article record rules stay out of the way; cleared on every way out.
struct rVolgordeVlag {
  explicit rVolgordeVlag(TDataMod_Ord& dm) : dm_(dm), was_(dm.ArtikelVolgordeAanHetWijzigen) {
    dm_.ArtikelVolgordeAanHetWijzigen = true;
  }
  ~rVolgordeVlag() { dm_.ArtikelVolgordeAanHetWijzigen = was_; }
  TDataMod_Ord& dm_;
  bool was_;
};

QList<int> NummersUit(const QMimeData* data) {
  QList<int> nummers;
  if (!data || !data->hasFormat(QString::fromLatin1(TArtikelenDialoog::kSleepFormaat)))
    return nummers;
  for (const QByteArray& n : data->data(QString::fromLatin1(TArtikelenDialoog::kSleepFormaat)).split(','))
    if (bool ok = false; !n.isEmpty() && (n.toInt(&ok), ok))
      nummers << n.toInt();
  return nummers;
}

}  // namespace

TArtikelenDialoog::rNieuweVolgorde TArtikelenDialoog::NieuweVolgordes(int doelVolgorde, int bronVolgorde) {
  // Moving up the target goes below the dragged article; moving down both
  // hold the target's order, and the grid's order of equal rows decides.
  const bool omhoog = doelVolgorde < bronVolgorde;
  const double doel = omhoog ? doelVolgorde + 0.5 : doelVolgorde - 1 + 0.5;
  return {static_cast<int>(std::lround(doel)), doelVolgorde};
}

int TArtikelenDialoog::RijOnder(const QPoint& plek) const {
  const QModelIndex index = Grid_Artikelen2DBTableView1->indexAt(plek);
  return index.isValid() ? index.row() : -1;
}

void TArtikelenDialoog::Grid_Artikelen2DBTableView1StartDrag(int rij) {
  TDataSetModel* model = Grid_Artikelen2DBTableView1->Model();
  const TDbValue nummer = model ? model->RowValue(rij, QStringLiteral("Nummer")) : TDbValue();
  const TDbValue volgorde = model ? model->RowValue(rij, QStringLiteral("Volgorde")) : TDbValue();
  AKeys = nummer.IsNull() ? -1 : static_cast<int>(nummer.ToInt64());
  ASourceVolgorde = volgorde.IsNull() ? 0 : static_cast<int>(volgorde.ToInt64());
}

bool TArtikelenDialoog::Grid_Artikelen2DBTableView1DragOver(QObject* bron, const QPoint& plek) const {
  // Only a drag of this grid's own rows, over a data row, while the group
  // panel shows the groups.
  return GroepPaneelPagina() == 0 && LG_ArticlegroupsTabs->isVisible() && bron == Grid_Artikelen2DBTableView1 &&
         RijOnder(plek) >= 0;
}

void TArtikelenDialoog::Grid_Artikelen2DBTableView1DragDrop(const QPoint& plek) {
  TcxGridDBTableView* view = Grid_Artikelen2DBTableView1;
  const int rij = RijOnder(plek);
  if (rij < 0 || !view->Model())
    return;
  const TDbValue doel = view->Model()->RowValue(rij, QStringLiteral("Nummer"));
  if (doel.IsNull() || static_cast<int>(doel.ToInt64()) == AKeys)
    return;
  const TDbValue volgorde = view->Model()->RowValue(rij, QStringLiteral("Volgorde"));
  const bool opVolgorde = view->SortField().compare(QLatin1String("Volgorde"), Qt::CaseInsensitive) == 0;
  if (!opVolgorde && ShowMessageDialog(QString(), kMsgNietOpVolgorde, QString(), QString(), kMsgJaNee) != kMrYes)
    return;
  VolgordeWijzigen(static_cast<int>(doel.ToInt64()), volgorde.IsNull() ? 0 : static_cast<int>(volgorde.ToInt64()));
}

void TArtikelenDialoog::VolgordeWijzigen(int doel, int doelVolgorde) {
  TDataMod_Ord* dm = DataMod_Ord;
  auto* ds = dynamic_cast<TDbTable*>(Artikelen());
  if (!dm || !ds || AKeys < 0)
    return;
  const TBusyCursor busy;
  const bool vasthouden = DisableTimer1;
  DisableTimer1 = true;
  const int gesleept = AKeys;
  const rNieuweVolgorde nieuw = NieuweVolgordes(doelVolgorde, ASourceVolgorde);
  if (ds->State() == dsEdit || ds->State() == dsInsert)
    ds->Post();
  TDbConnection& db = dm->EDBDatabase.Connection();
  GridBijwerkenBegin();
  try {
    const rVolgordeVlag vlag(*dm);
    // The rows the grid shows (its range, filter and conditions), in its
    // order, after the two new orders: numbered 1..n by one statement.
    QString bron, orde;
    QList<TDbValue> waarden;
    const QString tabel = db.Quote(QStringLiteral("Artikels"));
    const QString nummer = db.Quote(QStringLiteral("Nummer"));
    const QString kolom = db.Quote(QStringLiteral("Volgorde"));
    {
      TDbTransaction transactie(db);
      const QString zet =
          QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ? AND (%2 IS NULL OR %2 <> ?)").arg(tabel, kolom, nummer);
      db.Execute(zet, {nieuw.doel, doel, nieuw.doel});
      db.Execute(zet, {nieuw.gesleept, gesleept, nieuw.gesleept});
      if (ds->ShownRows(bron, waarden, orde)) {
        // The grid reads the two new orders before it is numbered.
        db.Execute(QStringLiteral("UPDATE %1 SET %2 = r.rn FROM (SELECT %3 AS nr, ROW_NUMBER() OVER (ORDER BY %4) AS rn"
                                  "%5) r WHERE %1.%3 = r.nr AND (%1.%2 IS NULL OR %1.%2 <> r.rn)")
                       .arg(tabel, kolom, nummer, orde, bron),
                   waarden);
      }
      transactie.Commit();
    }
    ds->Refresh();
    ds->Locate(QStringLiteral("Nummer"), {gesleept});
  } catch (...) {
    GridBijwerkenEinde();
    DisableTimer1 = vasthouden;
    throw;
  }
  GridBijwerkenEinde();
  GridOpHuidigArtikel();
  DisableTimer1 = vasthouden;
}

// --- the drag itself ---------------------------------------------------------------------

void TArtikelenDialoog::SlepenInrichten() {
  TcxGridDBTableView* view = Grid_Artikelen2DBTableView1;
  view->setDragEnabled(false);  // the window starts its own drag
  view->setAcceptDrops(true);
  view->viewport()->setAcceptDrops(true);
  view->viewport()->installEventFilter(this);
  for (QTreeWidget* tree : {_TreeView_Artikelen, TreeView_Archief}) {
    tree->setAcceptDrops(true);
    tree->viewport()->setAcceptDrops(true);
    tree->setDragDropMode(QAbstractItemView::DropOnly);
    tree->viewport()->installEventFilter(this);
  }
}

bool TArtikelenDialoog::SleepGebeurtenis(QObject* object, QEvent* event) {
  TcxGridDBTableView* view = Grid_Artikelen2DBTableView1;
  if (object == view->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* muis = static_cast<QMouseEvent*>(event);
        sleepStart_ = muis->button() == Qt::LeftButton ? muis->position().toPoint() : QPoint(-1, -1);
        return false;
      }
      case QEvent::MouseMove: {
        auto* muis = static_cast<QMouseEvent*>(event);
        if (!(muis->buttons() & Qt::LeftButton) || sleepStart_.x() < 0 ||
            (muis->position().toPoint() - sleepStart_).manhattanLength() < QApplication::startDragDistance())
          return false;
        // A drag starts on a selected row, as in any list; elsewhere the
        // mouse extends the selection.
        const QModelIndex index = view->indexAt(sleepStart_);
        if (!index.isValid() || !view->selectionModel()->isRowSelected(index.row(), QModelIndex()))
          return false;
        sleepStart_ = QPoint(-1, -1);
        SleepUitvoeren(index.row());
        return true;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* over = static_cast<QDragMoveEvent*>(event);
        const bool ja = Grid_Artikelen2DBTableView1DragOver(over->source(), over->position().toPoint());
        ja ? over->acceptProposedAction() : over->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (Grid_Artikelen2DBTableView1DragOver(drop->source(), drop->position().toPoint())) {
          drop->acceptProposedAction();
          Uitvoeren(QStringLiteral("Volgorde"),
                    [this, p = drop->position().toPoint()] { Grid_Artikelen2DBTableView1DragDrop(p); });
        }
        return true;
      }
      default:
        return false;
    }
  }
  // One filter for both trees and every drag of the grid's rows: the
  // window's own (its numbers in kSleepFormaat) and one whose source this
  // process does not know (a synthesized drag of the grid's item rows, the
  // grid's selection being what it carries). Any other drag goes on to the
  // trees themselves.
  for (QTreeWidget* tree : {_TreeView_Artikelen, TreeView_Archief}) {
    if (object != tree->viewport())
      continue;
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
      return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QList<int> nummers = NummersUit(drop->mimeData());
    if (nummers.isEmpty() && !SleepVanGrid(drop))
      return false;
    // The group tree takes rows while it shows; the archive tree while the
    // archive shows. A drag enters anywhere and drops on a node.
    const int pagina = tree == TreeView_Archief ? 2 : 0;
    QTreeWidgetItem* node = tree->itemAt(drop->position().toPoint());
    const bool eigen = nummers.isEmpty() || drop->source() == view;
    if (!eigen || GroepPaneelPagina() != pagina || (event->type() != QEvent::DragEnter && !node)) {
      drop->ignore();
      return true;
    }
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
      if (tree == TreeView_Archief)
        Uitvoeren(QStringLiteral("Archief"), [this, node, nummers] { TreeView_ArchiefDragDrop(node, nummers); });
      else
        Uitvoeren(QStringLiteral("Groepen"), [this, node, nummers] { _TreeView_ArtikelenDragDrop(node, nummers); });
    }
    return true;
  }
  return false;
}

bool TArtikelenDialoog::SleepVanGrid(const QDropEvent* drop) const {
  for (const QObject* o = drop->source(); o; o = o->parent())
    if (o == Grid_Artikelen2DBTableView1)
      return true;
  return drop->source() == nullptr && drop->mimeData() &&
         drop->mimeData()->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist")) &&
         Grid_Artikelen2DBTableView1->selectionModel() && Grid_Artikelen2DBTableView1->selectionModel()->hasSelection();
}

void TArtikelenDialoog::SleepUitvoeren(int rij) {
  Grid_Artikelen2DBTableView1StartDrag(rij);
  QStringList nummers;
  for (int n : CreateListOfSelectedArticles())
    nummers << QString::number(n);
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kSleepFormaat), nummers.join(QLatin1Char(',')).toLatin1());
  auto* drag = new QDrag(Grid_Artikelen2DBTableView1);
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction);
}

}  // namespace brevanto
