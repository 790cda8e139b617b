#pragma once
// The start tiles: a block of large buttons grouped by area of work, each
// running one command (or the main window's agenda page). A click disables
// the block while the command runs, so that a second click cannot start it
// again, and enables it afterwards, also when the command fails.

#include <QFrame>
#include <QList>

#include <functional>

class QAction;
class QToolButton;

namespace brevanto {

class TStartTegels : public QFrame {
  Q_OBJECT
 public:
  // zoekActie finds a command by name; agenda runs the agenda page command.
  TStartTegels(const std::function<QAction*(const QString&)>& zoekActie, QAction* agenda, QWidget* parent = nullptr);
  // Every tile visible (the commands' own visibility does not hide tiles).
  void AllesZichtbaar();
  QList<QToolButton*> Tegels() const { return tegels_; }
  QToolButton* Tegel(const QString& tekst) const;
  // The tile's second text (a count under its caption); empty removes it.
  void TegelTekst2(const QString& tekst, const QString& tekst2);
  QString TegelTekst2(const QString& tekst) const;
  // Runs a tile's command with the block disabled meanwhile.
  void TegelKlik(QToolButton* tegel);

 private:
  QList<QToolButton*> tegels_;
};

}  // namespace brevanto
