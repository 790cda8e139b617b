#pragma once
// The rows of a grid view with the record being inserted among them.
//
// A dataset's model shows stored rows only: a record being inserted is not
// a row yet. While the dataset inserts, this model shows the new record as a
// row of its own where the user began it (before the row the user stood on,
// or after the last), with the values its new-record event gave it and what
// the user typed. Once posted the record stands where its order puts it, as
// a row of the dataset's model; cancelled, the row goes.
//
// Every other row is the dataset model's, passed through unchanged.

#include "platform/db/U_DataSet.h"

#include <QAbstractProxyModel>

#include <functional>

namespace brevanto {

class TDataSetModel;

class TGridNieuweRij : public QAbstractProxyModel, private TDataLink {
 public:
  explicit TGridNieuweRij(TDataSetModel* bron, QObject* parent = nullptr);
  ~TGridNieuweRij() override;

  // Where a new record shows: a row of this model, asked when the dataset
  // begins to insert (the view answers with the row the user stands on, or
  // the row count to show it after the last).
  std::function<int()> Plaats;

  // Called once the new record's row went (posted or cancelled). While it
  // goes (Weghalen), a view's current row moving off it is no choice of
  // the user's.
  std::function<void()> Weggehaald;
  bool Weghalen() const { return weg_; }

  // The row of the record being inserted; -1 while none is.
  int NieuweRij() const { return nieuw_; }
  // The dataset model's row of a row of this one (-1 for the new record's).
  int BronRij(int rij) const;
  // This model's row of a row of the dataset model.
  int Rij(int bronRij) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex&) const override { return {}; }
  QModelIndex sibling(int row, int column, const QModelIndex&) const override { return index(row, column); }
  // A cell is its own buddy (the source knows no cell of the new record).
  QModelIndex buddy(const QModelIndex& index) const override { return index; }
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex mapToSource(const QModelIndex& index) const override;
  QModelIndex mapFromSource(const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QMap<int, QVariant> itemData(const QModelIndex& index) const override {
    return QAbstractItemModel::itemData(index);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  // The dataset's state: the new record's row comes and goes with dsInsert.
  void StateChanged(TDataSet& ds) override;
  void DataSetChanged(TDataSet& ds) override { NieuweRijBijwerken(ds); }
  void RecordChanged(TDataSet& ds, TField*) override { NieuweRijBijwerken(ds); }
  void DataSetDestroyed(TDataSet&) override { ds_ = nullptr; }
  void NieuweRijBijwerken(TDataSet& ds);
  void Verbinden();

  TDataSetModel* bron_;
  TDataSet* ds_;
  int nieuw_ = -1;  // the new record's row; it stands before the source row of that number
  bool weg_ = false;
};

}  // namespace brevanto
