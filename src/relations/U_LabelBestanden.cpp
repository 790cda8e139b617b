/*
 * Reads a folder of label layouts from disk into a tree widget and gives back the path of the
 * layout the user picked. The recursive fill stores each row's absolute path and a file-or-folder
 * flag as item data on column 0. The selection query relies on that data alone, not on the row's
 * text.
 */
#include "relations/U_LabelBestanden.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace brevanto {

namespace {

constexpr int kPadRol = Qt::UserRole;
constexpr int kIsBestandRol = Qt::UserRole + 1;
// Deeper folders than this are not shown: a link back up cannot loop.
constexpr int kDiepte = 8;

void Vullen(QTreeWidget* lijst, QTreeWidgetItem* ouder, const QString& map, int diepte) {
  const QDir dir(map);
  const QFileInfoList mappen = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  const QFileInfoList bestanden = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& m : mappen) {
    auto* item = ouder ? new QTreeWidgetItem(ouder) : new QTreeWidgetItem(lijst);
    item->setText(0, m.fileName());
    item->setData(0, kPadRol, m.absoluteFilePath());
    item->setData(0, kIsBestandRol, false);
    // Entries of the top folder have depth 0, so a folder at depth 8 still gets a row but is not
    // opened.
    if (diepte < kDiepte)
      Vullen(lijst, item, m.absoluteFilePath(), diepte + 1);
  }
  for (const QFileInfo& b : bestanden) {
    if (!b.fileName().endsWith(QLatin1String(".lbl"), Qt::CaseSensitive))
      continue;
    auto* item = ouder ? new QTreeWidgetItem(ouder) : new QTreeWidgetItem(lijst);
    item->setText(0, b.fileName());
    item->setData(0, kPadRol, b.absoluteFilePath());
    item->setData(0, kIsBestandRol, true);
  }
}

}  // namespace

void LabelBestandenVullen(QTreeWidget* lijst, const QString& map) {
  lijst->clear();
  // QDir takes an empty path as the current working directory, which would then be listed.
  if (!map.isEmpty())
    Vullen(lijst, nullptr, map, 0);
  lijst->expandAll();
}

QString GekozenLabelBestand(const QTreeWidget* lijst) {
  const QTreeWidgetItem* item = lijst ? lijst->currentItem() : nullptr;
  // A row can be current without being selected; that does not count as a choice.
  if (!item || !item->isSelected() || !item->data(0, kIsBestandRol).toBool())
    return {};
  return item->data(0, kPadRol).toString();
}

}  // namespace brevanto
