#pragma once
// The list of the appointments and tasks that fall due for the employee
// (the data module's AgendaTaken_table), as the agenda page and the day
// overview's tasks widget both show it: read-only, with the priority, the
// kind's picture and the done mark in front of subject and date; done rows
// grey and struck out, open tasks of before today in red. A double click
// opens the row's appointment or task, the context menu offers a new task,
// changing the row, the row's customer and a new appointment.

#include "platform/ui/U_GridTableView.h"

#include <QIcon>

class QMenu;

namespace brevanto {

class TAgendaTakenRaster : public TcxGridDBTableView {
  Q_OBJECT
 public:
  explicit TAgendaTakenRaster(const QString& name, QWidget* parent = nullptr);

  // Shows the list (once the data module exists).
  void Koppelen(TDataSet* lijst);

  // The context menu as it is when it opens.
  QMenu* MaakMenu();

  // How a row is drawn: grey and struck out when done, red for an open task
  // of before today (or without a date), else as usual.
  enum tRijStijl { rsGewoon, rsVoltooid, rsTeLaat };
  static tRijStijl RijStijl(bool voltooid, bool isAfspraak, const QDate& datum, const QDate& vandaag);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void KolommenInrichten();
};

// The pictures of the list: 70 an appointment, 93 a task, and the four
// priorities (0 low to 3 urgent).
QIcon AgendaTakenAfbeelding(int nummer);
QIcon PrioriteitAfbeelding(int prioriteit);
// The picture of a row kind as stored in the list's TypeAfbeelding (PNG).
QByteArray AgendaTakenAfbeeldingPng(int nummer);

}  // namespace brevanto
