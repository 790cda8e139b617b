#pragma once
// An administration folder for tests with the program's central module and
// data module around it, on this workstation's mode (local, or client/server
// through "BRS-m30-c"), and the form runner's waits shortened.
//
//   TTestAdministratie admin;             // local mode
//   ASSERT_TRUE(admin.Verbinden());       // ConnectToDatabase
//   admin.DataMod().BestandenOpenen(false, false);

#include "data/datamodule/U_DataMod_Ord.h"
#include "platform/db/U_DbConnection.h"
#include "sales/stock/U_DataMod_Mut.h"
#include "schema/U_DataVersion.h"
#include "shell/services/U_CentralModule.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace brevanto::test {

class TTestAdministratie {
 public:
  // folder: an existing administration folder; empty makes a fresh one.
  explicit TTestAdministratie(bool clientServer = false, const QString& folder = {});
  ~TTestAdministratie();

  QString Folder() const { return folder_; }
  TCentralModule& Central() { return *central_; }
  TDataMod_Ord& DataMod() { return *dataMod_; }
  TDataMod_Mut& DataMut() { return *dataMut_; }
  // A new data module (a new run of the program), on this workstation's mode.
  void Herstarten(bool clientServer);
  // Connects the database (made when missing); the version set before goes
  // into a database made now.
  bool Verbinden();
  // Marks the data version current, so that opening shows no upgrade.
  void VersieActueel() { VersieZetten(cCurrentDataVersion); }
  // Sets the data version in the version file and in the database (now when
  // it is connected, else as soon as Verbinden connects it).
  void VersieZetten(double versie);
  // After Verbinden on the local engine: moves the administration's data into
  // a fresh database of the PostgreSQL test cluster and connects the data
  // module to it (the claim moved along); dropped again when the
  // administration goes.
  void NaarPostgres();
  // The usual start of a data-module test: the current data version,
  // connected on the engine (PostgreSQL through NaarPostgres), the tables
  // opened; false when any step failed.
  bool OpenenOp(tDbEngine engine);

 private:
  QTemporaryDir dir_;
  QString folder_;
  std::unique_ptr<TCentralModule> central_;
  std::unique_ptr<TDataMod_Ord> dataMod_;
  std::unique_ptr<TDataMod_Mut> dataMut_;
  bool eigenVertaling_ = false;
  TDbConnectionParams pg_;
  std::optional<double> versie_;
};

}  // namespace brevanto::test
