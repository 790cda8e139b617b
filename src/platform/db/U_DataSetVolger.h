#pragma once

#include "platform/db/U_DataSet.h"

#include <functional>
#include <utility>

namespace brevanto {

// Calls back when a dataset's state changes (edit, insert, browse), and,
// where asked, when it opens or closes, moves or changes its rows: what a
// window's commands and controls follow, also while the editors write into
// the row. It forgets a dataset that is destroyed.
class TDataSetVolger : public TDataLink {
 public:
  TDataSetVolger(TDataSet* ds, std::function<void()> bijwerken, bool ookRijen = false)
      : ds_(ds), bijwerken_(std::move(bijwerken)), ookRijen_(ookRijen) {
    if (ds_)
      ds_->AddLink(this);
  }
  ~TDataSetVolger() override {
    if (ds_)
      ds_->RemoveLink(this);
  }
  TDataSetVolger(const TDataSetVolger&) = delete;
  TDataSetVolger& operator=(const TDataSetVolger&) = delete;

  void StateChanged(TDataSet&) override { bijwerken_(); }
  void ActiveChanged(TDataSet&) override { Rijen(); }
  void DataSetScrolled(TDataSet&) override { Rijen(); }
  void DataSetChanged(TDataSet&) override { Rijen(); }
  void DataSetDestroyed(TDataSet&) override { ds_ = nullptr; }

 private:
  void Rijen() {
    if (ookRijen_)
      bijwerken_();
  }
  TDataSet* ds_;
  std::function<void()> bijwerken_;
  bool ookRijen_;
};

}  // namespace brevanto
