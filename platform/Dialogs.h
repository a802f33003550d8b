#pragma once
// The one seam for everything that waits for the user: message boxes, input queries, file dialogs and
// modal forms. The program installs the Qt implementation; tests install scripted answers, so an
// unexpected dialog fails the test instead of blocking it.

#include <QtCore/QString>
#include <memory>

class QWidget;

namespace platform {

class Form;

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

// Buttons of a message box (a set).
enum MsgButton : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbClose = 1u << 10,
};
using MsgButtons = unsigned;
constexpr MsgButtons mbYesNo = mbYes | mbNo;
constexpr MsgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr MsgButtons mbOKCancel = mbOK | mbCancel;

// Modal results, with the numbers the Windows program stored and compared.
enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrClose = 8,
  mrHelp = 9,
  mrTryAgain = 10,
  mrContinue = 11,
  mrAll = 12,
  mrNoToAll = 13,
  mrYesToAll = 14,
};

class Dialogs {
public:
  virtual ~Dialogs() = default;

  // A message box; returns the ModalResult of the button pressed.
  virtual int MessageDlg(const QString& text, MsgType type, MsgButtons buttons) = 0;
  // A message box with a caption of its own in place of its type's. The doubles that keep no captions
  // answer it as MessageDlg.
  virtual int MessageDlgCaption(const QString& caption, const QString& text, MsgType type, MsgButtons buttons) {
    (void)caption;
    return MessageDlg(text, type, buttons);
  }
  // An information box with OK.
  virtual void ShowMessage(const QString& text) = 0;
  // A one-line input; false when cancelled. `value` carries the default in and the answer out.
  virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password = false) = 0;
  // File and folder pickers; an empty result means cancelled.
  virtual QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
  virtual QString SaveFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
  virtual QString SelectDirectory(const QString& caption, const QString& folder) = 0;
  // Shows a form modally and returns its modal result.
  virtual int ShowModal(Form& form) = 0;

  // The installed implementation (the Qt one unless a test installed another).
  static Dialogs& Instance();
  // Installs `dialogs` and returns the previous one.
  static std::unique_ptr<Dialogs> Install(std::unique_ptr<Dialogs> dialogs);
};

// The real dialogs on screen.
std::unique_ptr<Dialogs> MakeQtDialogs();

// Short forms of the calls the screens make most.
inline int MessageDlg(const QString& text, MsgType type, MsgButtons buttons) {
  return Dialogs::Instance().MessageDlg(text, type, buttons);
}
inline void ShowMessage(const QString& text) { Dialogs::Instance().ShowMessage(text); }
inline int MessageDlgCaption(const QString& caption, const QString& text, MsgType type, MsgButtons buttons) {
  return Dialogs::Instance().MessageDlgCaption(caption, text, type, buttons);
}

}  // namespace platform
