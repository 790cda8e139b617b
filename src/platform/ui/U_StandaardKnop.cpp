#include "platform/ui/U_StandaardKnop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>

namespace brevanto {

namespace {

class TGeenAutoStandaard : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // Every widget is polished once before it is first shown, its children
    // with it: the moment to take the automatic default away.
    if (event->type() == QEvent::Polish)
      if (auto* knop = qobject_cast<QPushButton*>(object))
        knop->setAutoDefault(false);
    return false;
  }
};

QPointer<QObject>& Filter() {
  static QPointer<QObject> filter;
  return filter;
}

}  // namespace

void GeenAutoStandaardKnoppen() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || (Filter() && Filter()->parent() == app))
    return;
  Filter() = new TGeenAutoStandaard(app);
  app->installEventFilter(Filter());
}

}  // namespace brevanto

namespace {
void StandaardKnoppenBijStart() {
  brevanto::GeenAutoStandaardKnoppen();
}
}  // namespace

// Every program and test that links the program's windows gets the rule as
// soon as its application object exists.
Q_COREAPP_STARTUP_FUNCTION(StandaardKnoppenBijStart)
