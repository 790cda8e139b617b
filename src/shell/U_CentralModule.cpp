/*
 * Registers the program-wide module and keeps the administration's folder in two matching forms,
 * from which the texts folder is derived.
 */
#include "shell/U_CentralModule.h"

#include <QDir>

#include "foundation/U_files.h"

namespace brevanto {

TCentralModule* CentralModule = nullptr;

TCentralModule::TCentralModule(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("CentralModule"));
  if (CentralModule == nullptr)
    CentralModule = this;
}

TCentralModule::~TCentralModule() {
  // A second module never registered itself, so its end must leave the pointer to the first one
  // alone.
  if (CentralModule == this)
    CentralModule = nullptr;
}

void TCentralModule::SetAdminFolder(const QString& folder) {
  QString cleaned = folder;
  cleaned.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!cleaned.isEmpty())
    cleaned = QDir::cleanPath(cleaned);
  // cleanPath drops a trailing slash except at the root. For example, "D:\Shop\" gives "D:/Shop"
  // and "D:/Shop/" in the two fields, while "\" becomes "/" and clears both.
  if (cleaned == QLatin1String("/"))
    cleaned.clear();  // the file system's root is never an administration
  AdminFolder = cleaned;
  AdminFolder_BSlash = cleaned.isEmpty() ? QString() : cleaned + QLatin1Char('/');
}

QString TCentralModule::TextsDir() const {
  // Without this check a closed administration would still have a folder made for it.
  if (AdminFolder.isEmpty())
    return {};
  const QString folder = AdminFolderExpanded() + QStringLiteral("/texts");
  ForceFolder(folder);
  return folder;
}

}  // namespace brevanto
