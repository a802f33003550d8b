#include "platform/Form.h"

#include <QtCore/QEventLoop>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLayout>

#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/FormTeardown.h"

namespace platform {

Form::Form(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags),
      fPosition((flags & Qt::WindowType_Mask) == Qt::Dialog ? poOwnerFormCenter : poDesigned) {}

void KeepOnScreen(QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen || !window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
    return;
  const QRect area = screen->availableGeometry();
  // The frame (title bar and borders) counts; it is known only once the window system placed the window.
  const QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                       window.geometry().top() - window.frameGeometry().top(),
                       window.frameGeometry().right() - window.geometry().right(),
                       window.frameGeometry().bottom() - window.geometry().bottom());
  const QRect room = area.marginsRemoved(frame);
  if (window.width() > room.width() || window.height() > room.height())
    window.resize(window.size().boundedTo(room.size()));
  QRect r = window.geometry();
  r.moveLeft(std::clamp(r.left(), room.left(), std::max(room.left(), room.right() - r.width() + 1)));
  r.moveTop(std::clamp(r.top(), room.top(), std::max(room.top(), room.bottom() - r.height() + 1)));
  if (r.topLeft() != window.geometry().topLeft()) window.move(r.topLeft() - QPoint(frame.left(), frame.top()));
}

void ShowMaximisedOn(QWidget& window, const QWidget* owner) {
  QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    window.setScreen(screen);
    window.setGeometry(screen->availableGeometry());
  }
  window.showMaximized();
}

void Form::setVisible(bool visible) {
  // A window opens on the screen of the window it belongs to.
  if (visible && isWindow() && !isVisible() && parentWidget())
    if (QScreen* s = parentWidget()->window()->screen(); s && s != screen()) setScreen(s);
  QWidget::setVisible(visible);
}

void Form::Place() {
  if (!isWindow()) return;
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  // Changes the show handler made to the contents settle the size first.
  if (layout()) layout()->activate();
  const QScreen* where = screen();
  const QRect frame(QPoint(0, 0), frameGeometry().size());
  if (fPosition == poOwnerFormCenter && owner && owner->isVisible()) {
    move(owner->frameGeometry().center() - frame.center());
  } else if (fPosition != poDesigned && where) {
    move(where->availableGeometry().center() - frame.center());
  }
  KeepOnScreen(*this);
}

Form::~Form() {
  if (fLoop) fLoop->exit(mrCancel);
  // QWidget's destructor takes the widgets down next, after every derived member is gone: what the
  // window's handlers would hear then (a tab or the focus moving) must not reach them.
  ReleaseHandlers(*this);
}

int Form::ShowModal() { return Dialogs::Instance().ShowModal(*this); }

void Form::KeepAboveOpener() {
  if (!isWindow() || parentWidget()) return;
  QWidget* opener = QApplication::activeModalWidget();
  if (!opener || opener == this) opener = QApplication::activeWindow();
  if (!opener || opener == this) return;
  winId();  // the native window, to hang below the opener's
  if (QWindow* window = windowHandle(); window && opener->windowHandle() && window->transientParent() != opener->windowHandle())
    window->setTransientParent(opener->windowHandle());
}

int Form::ExecModal() {
  fModalResult = mrNone;
  KeepAboveOpener();
  setWindowModality(Qt::ApplicationModal);
  show();
  // Shown again, a window made once keeps its old place in the stacking order: below the window it is now
  // opened from, where no window manager raises it. It is also the one that takes the keys.
  raise();
  activateWindow();
  QEventLoop loop;
  fLoop = &loop;
  loop.exec(QEventLoop::DialogExec);
  fLoop = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  if (fModalResult == mrNone) fModalResult = mrCancel;
  return fModalResult;
}

void Form::SetModalResult(int result) {
  fModalResult = result;
  if (result != mrNone && fLoop) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
      fModalResult = mrNone;
      return;
    }
    FormClose();
    fLoop->exit(result);
  }
}

void Form::EndModal(int result) {
  if (!fLoop) {
    hide();
    return;
  }
  fModalResult = result;
  FormClose();
  fLoop->exit(result);
}

void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
  // After the show handler, which may change what the window holds.
  if (!event->spontaneous()) Place();
}

void Form::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && fCancelButton &&
      fCancelButton->isVisible() && fCancelButton->isEnabled()) {
    fCancelButton->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void Form::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
  if (fLoop) {
    if (fModalResult == mrNone) fModalResult = mrCancel;
    fLoop->exit(fModalResult);
  }
}

}  // namespace platform
