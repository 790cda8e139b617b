#include "platform/skin/U_Skin.h"

#include <QApplication>
#include <QStyleFactory>

namespace brevanto::skin {

void ApplySkin(QApplication& app) {
  // Fusion draws the same on every desktop, so both programs look alike
  // whatever theme the workstation runs.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
    app.setStyle(style);
  app.setProperty("brevanto_skin", QString::fromLatin1(kSkinName));
}

}  // namespace brevanto::skin
