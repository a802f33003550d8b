// A window's handlers stay silent while QWidget takes its widgets down, after the derived window's members
// are gone: a signal or event its widgets send as they go reaches none of them.
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <gtest/gtest.h>

#include <vector>

#include "platform/Form.h"

namespace {

bool gDerivedGone = false;
int gLateSignals = 0;
int gLateEvents = 0;

// Says it goes, as a tab page or an edit losing the focus does: by a signal and by an event to itself.
class GoingWidget : public QWidget {
public:
  using QWidget::QWidget;
  ~GoingWidget() override {
    setObjectName("gone");
    QEvent going(QEvent::User);
    QCoreApplication::sendEvent(this, &going);
  }
};

class ListeningForm;

// A filter object of the window that works on the window's members; made after the widget, so it is still
// there when the widget goes.
class WindowFilter : public QObject {
public:
  WindowFilter(ListeningForm* form);
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  ListeningForm* fForm;
};

class ListeningForm : public platform::Form {
public:
  ListeningForm() {
    auto* child = new GoingWidget(this);
    connect(child, &QObject::objectNameChanged, this, [this] { Heard(); });
    connect(child, &QObject::objectNameChanged, this, &ListeningForm::Heard);
    child->installEventFilter(new WindowFilter(this));
  }
  ~ListeningForm() override { gDerivedGone = true; }

  std::vector<int> fHeard;

  void HeardEvent() {
    if (gDerivedGone) ++gLateEvents;
    else fHeard.push_back(2);
  }

private:
  void Heard() {
    if (gDerivedGone) ++gLateSignals;
    else fHeard.push_back(1);
  }
};

WindowFilter::WindowFilter(ListeningForm* form) : QObject(form), fForm(form) {}

bool WindowFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::User) fForm->HeardEvent();
  return QObject::eventFilter(watched, event);
}

}  // namespace

TEST(FormTeardown, WidgetsGoingAfterTheWindowsMembersReachNoHandler) {
  gDerivedGone = false;
  gLateSignals = gLateEvents = 0;
  auto* form = new ListeningForm;
  // Alive, the window hears its widget.
  auto* child = form->findChild<GoingWidget*>();
  child->setObjectName("renamed");
  QEvent ping(QEvent::User);
  QCoreApplication::sendEvent(child, &ping);
  EXPECT_EQ(form->fHeard, (std::vector<int>{1, 1, 2}));
  delete form;
  EXPECT_TRUE(gDerivedGone);
  EXPECT_EQ(gLateSignals, 0) << "a signal reached the window's handler after its members were gone";
  EXPECT_EQ(gLateEvents, 0) << "an event reached the window's filter after its members were gone";
}
