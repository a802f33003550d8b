#pragma once
// Base of every screen. A form keeps its original class name; its controls are members and its event
// handlers member functions. Modal showing goes through the Dialogs seam so tests can answer for it.

#include <QtWidgets/QWidget>

class QEventLoop;

namespace platform {

class Form : public QWidget {
  Q_OBJECT
public:
  explicit Form(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
  ~Form() override;

  // Shows the form modally (through Dialogs) and returns its modal result.
  int ShowModal();
  // The real modal loop: shows the form and waits until it closes or gets a modal result.
  int ExecModal();

  int ModalResult() const { return fModalResult; }
  // A non-zero result ends a running modal loop, as in the Windows program.
  void SetModalResult(int result);

protected:
  // Event hooks named after the Windows events; the defaults do nothing.
  virtual void FormShow() {}
  virtual void FormCloseQuery(bool& CanClose) { (void)CanClose; }
  virtual void FormClose() {}

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  int fModalResult = 0;
  QEventLoop* fLoop = nullptr;
};

}  // namespace platform
