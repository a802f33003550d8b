#include "platform/Form.h"

#include <QtCore/QEventLoop>
#include <QtGui/QCloseEvent>

#include "platform/Dialogs.h"

namespace platform {

Form::Form(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

Form::~Form() {
  if (fLoop) fLoop->exit(mrCancel);
}

int Form::ShowModal() { return Dialogs::Instance().ShowModal(*this); }

int Form::ExecModal() {
  fModalResult = mrNone;
  setWindowModality(Qt::ApplicationModal);
  show();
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

void Form::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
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
