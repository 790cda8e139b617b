#pragma once
// Trees and lists of a window as a test reads and chooses in them: the texts
// of every item in order, and an item chosen by its text as a click would
// (current and selected).

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace brevanto::test {

// The first-column texts of every item, parents before their children.
inline QStringList BoomTeksten(QTreeWidget* boom) {
  QStringList teksten;
  for (QTreeWidgetItemIterator it(boom); *it; ++it)
    teksten << (*it)->text(0);
  return teksten;
}

// Chooses the first item of that text; false when there is none.
inline bool BoomKiezen(QTreeWidget* boom, const QString& tekst) {
  for (QTreeWidgetItemIterator it(boom); *it; ++it)
    if ((*it)->text(0) == tekst) {
      boom->setCurrentItem(*it);
      (*it)->setSelected(true);
      return true;
    }
  return false;
}

inline QStringList LijstTeksten(const QListWidget* lijst) {
  QStringList teksten;
  for (int i = 0; i < lijst->count(); ++i)
    teksten << lijst->item(i)->text();
  return teksten;
}

// Chooses the one item of that text; false when there is none or more.
inline bool LijstKiezen(QListWidget* lijst, const QString& tekst) {
  const auto items = lijst->findItems(tekst, Qt::MatchExactly);
  if (items.size() != 1)
    return false;
  lijst->setCurrentItem(items.first());
  items.first()->setSelected(true);
  return true;
}

}  // namespace brevanto::test
