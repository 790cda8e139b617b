/*
 * Puts one extra row among the dataset model's rows while the dataset inserts. One number, nieuw_,
 * drives it: the row count and the translations BronRij and Rij derive from it. The dataset's link
 * events make the row come and go, while the dataset model's own signals come in through Verbinden
 * and go out renumbered. Once views listen, nieuw_ may change only between matching begin and end
 * calls, because rowCount reads it.
 */
#include "platform/ui/U_GridNieuweRij.h"

#include "platform/db/U_DataSetModel.h"

#include <algorithm>

namespace brevanto {

TGridNieuweRij::TGridNieuweRij(TDataSetModel* bron, QObject* parent)
    : QAbstractProxyModel(parent), bron_(bron), ds_(bron->DataSet()) {
  QAbstractProxyModel::setSourceModel(bron);
  Verbinden();
  if (ds_) {
    ds_->AddLink(this);
    // An insert begun before this link existed gets its row here; Plaats cannot be assigned yet,
    // hence row 0.
    if (ds_->State() == dsInsert)
      nieuw_ = 0;
  }
}

TGridNieuweRij::~TGridNieuweRij() {
  if (ds_)
    ds_->RemoveLink(this);
}

int TGridNieuweRij::BronRij(int rij) const {
  // With nieuw_ at 2, rows 0 and 1 stay as they are, row 2 gives -1 and row 3 gives source row 2.
  if (nieuw_ < 0 || rij < nieuw_)
    return rij;
  return rij == nieuw_ ? -1 : rij - 1;
}

int TGridNieuweRij::Rij(int bronRij) const {
  return nieuw_ >= 0 && bronRij >= nieuw_ ? bronRij + 1 : bronRij;
}

QModelIndex TGridNieuweRij::index(int row, int column, const QModelIndex& parent) const {
  return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

int TGridNieuweRij::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : bron_->rowCount() + (nieuw_ >= 0 ? 1 : 0);
}

int TGridNieuweRij::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : bron_->columnCount();
}

QModelIndex TGridNieuweRij::mapToSource(const QModelIndex& index) const {
  if (!index.isValid())
    return {};
  const int rij = BronRij(index.row());
  return rij < 0 ? QModelIndex() : bron_->index(rij, index.column());
}

QModelIndex TGridNieuweRij::mapFromSource(const QModelIndex& index) const {
  return index.isValid() ? createIndex(Rij(index.row()), index.column()) : QModelIndex();
}

QVariant TGridNieuweRij::data(const QModelIndex& index, int role) const {
  if (!index.isValid())
    return {};
  if (index.row() != nieuw_)
    return bron_->data(mapToSource(index), role);
  const TField* veld = bron_->FieldOfColumn(index.column());
  // The row can still stand here after the dataset left dsInsert, until StateChanged removes it;
  // its cells are empty then.
  const TDbRow* record = ds_ && ds_->State() == dsInsert ? ds_->ActiveRecord() : nullptr;
  if (veld == nullptr || record == nullptr)
    return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(TDataSetModel::Alignment(*veld));
  const TDbValue& waarde = (*record)[veld->Index()];
  if (role == Qt::EditRole)
    return waarde.ToVariant();
  if (role == Qt::DisplayRole)
    return TDataSetModel::DisplayText(*veld, waarde);
  return {};
}

Qt::ItemFlags TGridNieuweRij::flags(const QModelIndex& index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  if (index.row() == nieuw_)
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return bron_->flags(mapToSource(index));
}

QVariant TGridNieuweRij::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal)
    return bron_->headerData(section, orientation, role);
  return QAbstractItemModel::headerData(section, orientation, role);
}

void TGridNieuweRij::StateChanged(TDataSet& ds) {
  if (ds.State() == dsInsert && nieuw_ < 0) {
    // No extra row stands yet, so view rows equal source rows here; the row count itself is a
    // valid answer.
    const int plaats = std::clamp(Plaats ? Plaats() : 0, 0, bron_->rowCount());
    beginInsertRows({}, plaats, plaats);
    nieuw_ = plaats;
    endInsertRows();
  } else if (ds.State() != dsInsert && nieuw_ >= 0) {
    // Posted (the dataset's model shows it where it belongs) or cancelled.
    weg_ = true;
    // weg_ must be set before this call, during which a view may move its current row.
    beginRemoveRows({}, nieuw_, nieuw_);
    nieuw_ = -1;
    endRemoveRows();
    weg_ = false;
    if (Weggehaald)
      Weggehaald();
  }
}

void TGridNieuweRij::NieuweRijBijwerken(TDataSet& ds) {
  if (nieuw_ >= 0 && ds.State() == dsInsert)
    emit dataChanged(index(nieuw_, 0), index(nieuw_, columnCount() - 1));
}

void TGridNieuweRij::Verbinden() {
  // The dataset model's changes, passed on with the rows after the new
  // record's one numbered one further.
  connect(bron_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& a, const QModelIndex& b, const QList<int>& rollen) {
            // The corners are mapped separately: with nieuw_ at 2, source rows 1 to 3 become 1 to
            // 4, the new row included.
            emit dataChanged(mapFromSource(a), mapFromSource(b), rollen);
          });
  connect(bron_, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
  connect(bron_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
  connect(bron_, &QAbstractItemModel::modelReset, this, [this] {
    // The source may have come back shorter; the furthest place left is just after its last row.
    if (nieuw_ > bron_->rowCount())
      nieuw_ = bron_->rowCount();
    endResetModel();
  });
  connect(bron_, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { beginResetModel(); });
  connect(bron_, &QAbstractItemModel::layoutChanged, this, [this] {
    if (nieuw_ > bron_->rowCount())
      nieuw_ = bron_->rowCount();
    endResetModel();
  });
  connect(bron_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this](const QModelIndex&, int eerste, int laatste) {
    // Rows inserted at nieuw_ itself land after the new record: with nieuw_ at 2, source rows 2 to
    // 3 become 3 to 4 and nieuw_ stays.
    const int van = Rij(eerste);
    beginInsertRows({}, van, van + laatste - eerste);
  });
  connect(bron_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int eerste, int laatste) {
    if (nieuw_ >= 0 && eerste < nieuw_)
      nieuw_ += laatste - eerste + 1;
    endInsertRows();
  });
  connect(bron_, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int eerste, int laatste) {
    // A removal must be one unbroken run. With nieuw_ at 3 and source rows 1 to 4 going, the new
    // row moves to 1 and rows 2 to 5 are removed.
    if (nieuw_ > eerste && nieuw_ <= laatste) {
      // The new record's row stands among the rows that go: it moves to
      // their first place, and stays.
      beginMoveRows({}, nieuw_, nieuw_, {}, eerste);
      nieuw_ = eerste;
      endMoveRows();
    }
    const int van = Rij(eerste);
    beginRemoveRows({}, van, van + laatste - eerste);
  });
  connect(bron_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int eerste, int laatste) {
    // After the move above nieuw_ equals eerste and stays; otherwise all removed rows stood before
    // it, so 5 becomes 3 when rows 1 to 2 go.
    if (nieuw_ >= 0 && eerste < nieuw_)
      nieuw_ -= laatste - eerste + 1;
    endRemoveRows();
  });
}

}  // namespace brevanto
