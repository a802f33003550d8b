#pragma once
// Base of every screen. A form keeps its original class name; its controls are members and its event
// handlers member functions. Modal showing goes through the Dialogs seam so tests can answer for it.

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>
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
  // Ends a running modal loop with `result` without asking the close query: the program is ending and a
  // screen that only lets its own buttons close it must not hold that back.
  void EndModal(int result);

  // Where a window opens. Dialogs open centred on the window they belong to (the screen when they have
  // none); other windows where they were put. Every window is kept on its screen.
  enum TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };
  TPosition Position() const { return fPosition; }
  void SetPosition(TPosition position) { fPosition = position; }
  // The button that Esc presses (a Cancel or Close button).
  void SetCancelButton(QAbstractButton* button) { fCancelButton = button; }
  QAbstractButton* CancelButton() const { return fCancelButton; }

  void setVisible(bool visible) override;

protected:
  // Event hooks named after the Windows events; the defaults do nothing.
  virtual void FormShow() {}
  virtual void FormCloseQuery(bool& CanClose) { (void)CanClose; }
  virtual void FormClose() {}

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Puts a shown window in its place (Position) and keeps it on its screen; runs after the show handler.
  void Place();
  // A window without an owner (one made once and reused by whoever asks) belongs to the window it is opened
  // from: it stays above that window, and takes input while that window is modal.
  void KeepAboveOpener();

private:
  int fModalResult = 0;
  QEventLoop* fLoop = nullptr;
  TPosition fPosition;
  QPointer<QAbstractButton> fCancelButton;
};

// Moves (and if need be shrinks) a window so that it lies wholly on the available part of its screen.
void KeepOnScreen(QWidget& window);
// Shows a window maximised on its owner's screen (else the primary one). Without a window manager (a bare
// X server) nothing maximises it: it takes the screen's available room itself first.
void ShowMaximisedOn(QWidget& window, const QWidget* owner);

}  // namespace platform
