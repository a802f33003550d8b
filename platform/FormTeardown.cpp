/*
 * Cuts a window off from signals and filtered events that its child objects and the application
 * could still deliver while it is being destroyed.
 */
#include "platform/FormTeardown.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

namespace platform {

void ReleaseHandlers(QWidget& window) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app) {
    QObject::disconnect(app, nullptr, &window, nullptr);
    app->removeEventFilter(&window);
  }
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  widgets << &window;
  QList<QObject*> filters;
  for (QObject* o : window.findChildren<QObject*>()) {
    QObject::disconnect(o, nullptr, &window, nullptr);
    // Plain objects under the window: its timers, actions and event filters. Only filters are removed.
    if (!o->isWidgetType() && !qobject_cast<QLayout*>(o)) filters << o;
  }
  // Qt has no public way to ask which filter sits on which widget, so each pair is tried; removing
  // a filter that was never installed does nothing.
  for (QWidget* w : widgets) {
    w->removeEventFilter(&window);
    for (QObject* f : filters) w->removeEventFilter(f);
  }
  if (app)
    for (QObject* f : filters) app->removeEventFilter(f);
}

}  // namespace platform
