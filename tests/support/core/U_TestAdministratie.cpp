#include "support/core/U_TestAdministratie.h"

#include "data/U_Instellingen.h"
#include "data/U_LokaleInstellingen.h"
#include "foundation/U_FormRunner.h"
#include "foundation/U_Internationaliseer.h"
#include "support/U_TestEnvironment.h"
#include "schema/U_DataVersion.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace brevanto::test {

TTestAdministratie::TTestAdministratie(bool clientServer, const QString& folder) {
  // Reachable by the server account of a test server (temporary folders are
  // private to root).
  ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
  folder_ = folder.isEmpty() ? dir_.path() + QStringLiteral("/Winkel") : folder;
  QDir().mkpath(folder_);
  // The program's own message texts, in Dutch.
  InstallShippedFiles();
  LokaleInstellingOpslaan(QStringLiteral("LanguageCode"), QStringLiteral("N"));
  if (!InternationaliseerForm) {
    InternationaliseerderAanmaken();
    eigenVertaling_ = true;
  }
  FormRunnerWaits().beforeCreateMs = 0;
  FormRunnerWaits().afterCreateMs = 0;
  central_ = std::make_unique<TCentralModule>();
  central_->SetAdminFolder(folder_);
  Herstarten(clientServer);
}

TTestAdministratie::~TTestAdministratie() {
  dataMod_.reset();
  central_.reset();
  InstellingenCacheWissen();
  if (eigenVertaling_)
    InternationaliseerderVrijgeven();
}

void TTestAdministratie::Herstarten(bool clientServer) {
  dataMod_.reset();
  LokaleInstellingOpslaan(QStringLiteral("BRS-m30-c"), clientServer ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  InstellingenCacheWissen();
  dataMod_ = std::make_unique<TDataMod_Ord>();
}

void TTestAdministratie::VersieActueel() {
  WriteDataVersion(VersionsIniFile(folder_), cCurrentDataVersion);
}

}  // namespace brevanto::test
