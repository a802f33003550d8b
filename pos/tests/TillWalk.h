#pragma once
// Walks the real program's windows as a user would, one step after the other, while the program runs its
// own event loops: a walk is a coroutine that the driver resumes from inside whichever loop is running
// (the log-in form's, a modal screen's, the main loop), so a click that opens a modal screen never blocks
// the walk. Clicks are posted; the walk then waits for what the click should bring on screen.

#include <gtest/gtest.h>
#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <QtCore/QStringList>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/Form.h"
#include "testsupport/ScriptedDialogs.h"

namespace tillwalk {

// A walk: the coroutine's return type. It starts suspended; the Driver runs it.
class Walk {
public:
  struct promise_type {
    std::exception_ptr Error;
    Walk get_return_object() { return Walk(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { Error = std::current_exception(); }
  };
  explicit Walk(std::coroutine_handle<promise_type> h) : fHandle(h) {}
  Walk(Walk&& other) noexcept : fHandle(other.fHandle) { other.fHandle = {}; }
  Walk(const Walk&) = delete;
  ~Walk() {
    if (fHandle) fHandle.destroy();
  }
  std::coroutine_handle<promise_type> Handle() const { return fHandle; }

private:
  std::coroutine_handle<promise_type> fHandle;
};

// A step that could not be taken: what the walk waited for never came.
struct StepFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs the steps of a walk one after the other. Every few milliseconds, from whatever event loop is
// running, it checks what the step waits for and resumes it when that holds; a wait that lasts too long,
// or a step that throws, fails the walk and ends it.
class Driver {
public:
  using Step = std::function<Walk()>;
  Driver() {
    QObject::connect(&fTick, &QTimer::timeout, [this] { Tick(); });
    fTick.setInterval(15);
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Starts the steps at the next turn of the event loop.
  void Start(std::vector<Step> steps) {
    fSteps = std::move(steps);
    fNext = 0;
    fTick.start();
  }
  bool Done() const { return fFinished && fFailure.isEmpty(); }
  // The failure that ended the walk, empty when it reached its end.
  QString Failure() const { return fFailure; }
  // Called when a step fails, before the walk is abandoned (pictures, ending the program's modal screens).
  std::function<void(const QString& why)> OnFailure;

  // The awaitable of `co_await driver.Until(...)`.
  struct Wait {
    Driver& D;
    std::function<bool()> Condition;
    QString What;
    int TimeoutMs;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<>) {
      D.fWaitingFor = Condition;
      D.fWhat = What;
      D.fTimeout = TimeoutMs;
      D.fClock.start();
    }
    void await_resume() const {
      if (D.fTimedOut) throw StepFailed(("waited in vain for " + What).toStdString());
    }
  };
  // Suspends the step until `condition` holds (checked from the event loop).
  Wait Until(std::function<bool()> condition, const QString& what, int timeoutMs = 20000) {
    return Wait{*this, std::move(condition), what, timeoutMs};
  }
  // Lets the event loop run for `ms` milliseconds.
  Wait Pause(int ms) {
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    return Wait{*this, [clock, ms] { return clock->elapsed() >= ms; }, QString("%1 ms").arg(ms), ms + 20000};
  }

private:
  void Tick() {
    if (fRunning || fFinished) return;
    if (!fCurrent || fCurrent->Handle().done()) {
      if (fNext >= fSteps.size()) {
        Finish(QString());
        return;
      }
      fCurrent = std::make_unique<Walk>(fSteps[fNext++]());
      fWaitingFor = [] { return true; };
      fTimeout = 0;
      fClock.start();
    }
    auto h = fCurrent->Handle();
    fTimedOut = false;
    if (!fWaitingFor()) {
      if (fClock.elapsed() < fTimeout) return;
      fTimedOut = true;
    }
    fRunning = true;
    h.resume();
    fRunning = false;
    if (!h.done()) return;
    if (auto error = h.promise().Error) {
      QString why = "an unknown exception";
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        why = QString::fromUtf8(e.what());
      } catch (...) {
      }
      Finish(QString("step %1: %2").arg(fNext).arg(why));
    }
  }
  void Finish(const QString& failure) {
    fFinished = true;
    fTick.stop();
    fFailure = failure;
    if (!failure.isEmpty() && OnFailure) OnFailure(failure);
  }

  std::vector<Step> fSteps;
  size_t fNext = 0;
  std::unique_ptr<Walk> fCurrent;
  QTimer fTick;
  std::function<bool()> fWaitingFor = [] { return false; };
  QString fWhat;
  int fTimeout = 0;
  QElapsedTimer fClock;
  bool fRunning = false;
  bool fTimedOut = false;
  bool fFinished = false;
  QString fFailure;
};

// Assertions inside a walk: ASSERT_* cannot return from a coroutine, so a failure ends the step instead.
#define WALK_REQUIRE_EQ(a, b)                                                     \
  do {                                                                            \
    EXPECT_EQ(a, b);                                                              \
    if (!((a) == (b))) throw ::tillwalk::StepFailed("required: " #a " == " #b); \
  } while (0)

// The top window of class T that is on screen, the innermost (last shown) one when there are several.
template <class T>
T* Shown() {
  T* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) found = t;
  if (QWidget* modal = QApplication::activeModalWidget())
    if (auto* t = qobject_cast<T*>(modal)) found = t;
  return found;
}

// The visible button below `root` whose caption (without "&") is `caption`.
inline QAbstractButton* Button(const QWidget* root, const QString& caption) {
  if (!root) return nullptr;
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
    if (b->isVisible() && b->text().remove('&').trimmed() == caption) return b;
  return nullptr;
}

// The same, or the step fails naming the caption.
inline QAbstractButton* ButtonIn(const QWidget* root, const QString& caption) {
  QAbstractButton* b = Button(root, caption);
  if (!b) throw StepFailed(("no button \"" + caption + "\" in sight").toStdString());
  return b;
}

// The windows in sight, for a failure's message.
inline QString VisibleWindows() {
  QStringList out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) out << QString("%1 \"%2\"").arg(w->metaObject()->className(), w->windowTitle());
  return out.join(", ");
}

// Message boxes are answered from the walk's script; every screen runs for real.
class WalkDialogs : public testsupport::ScriptedDialogs {
public:
  int ShowModal(platform::Form& form) override { return form.ExecModal(); }
};

// Clicks the button at the next turn of the event loop, so that a modal screen it opens runs its loop
// there and not inside the walk.
inline void Post(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }
// A click of the mouse on the button, at the next turn of the event loop. The button must be in sight.
inline void Click(QAbstractButton* button) {
  if (!button) throw StepFailed("no such button to click");
  if (!button->isVisible() || button->visibleRegion().isEmpty())
    throw StepFailed(("the button \"" + button->text() + "\" is not in sight").toStdString());
  if (!button->isEnabled()) throw StepFailed(("the button \"" + button->text() + "\" is disabled").toStdString());
  QPointer<QAbstractButton> b(button);
  Post([b] {
    if (b) QTest::mouseClick(b, Qt::LeftButton);
  });
}
// A key on the widget, at the next turn of the event loop.
inline void Key(QWidget* widget, Qt::Key key) {
  QPointer<QWidget> w(widget);
  Post([w, key] {
    if (w) QTest::keyClick(w, key);
  });
}
// Typing into an entry line as a user would: what it holds is replaced.
inline void Type(QLineEdit* edit, const QString& text) {
  if (!edit) throw StepFailed("no entry line to type into");
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace tillwalk
