#pragma once
// The dialogs of a benchmark run: none is expected, and one that shows stops the run, except for the one
// window class a benchmark names (answered with Close).
#include <cstdio>
#include <cstdlib>

#include "bench/BenchStop.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"

class BenchDialogs : public platform::Dialogs {
public:
  explicit BenchDialogs(const char* allowedModal = nullptr) : fAllowedModal(allowedModal) {}
  int MessageDlg(const QString& text, platform::MsgType, platform::MsgButtons) override { Fail(text); return 0; }
  void ShowMessage(const QString& text) override { Fail(text); }
  bool InputQuery(const QString& caption, const QString&, QString&, bool) override { Fail(caption); return false; }
  QString OpenFileName(const QString& c, const QString&, const QString&) override { Fail(c); return {}; }
  QString SaveFileName(const QString& c, const QString&, const QString&) override { Fail(c); return {}; }
  QString SelectDirectory(const QString& c, const QString&) override { Fail(c); return {}; }
  int ShowModal(platform::Form& form) override {
    const char* name = form.metaObject()->className();
    if (!fAllowedModal || qstrcmp(name, fAllowedModal) != 0) Fail(name);
    return platform::mrClose;
  }

private:
  [[noreturn]] static void Fail(const QString& what) {
    // A lost server's message while a signal ends the run is that signal's doing, not a fault of the run.
    if (benchstop::gStopSignal.load()) benchstop::WaitForTheEnd();
    std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(what));
    std::abort();
  }
  const char* fAllowedModal;
};
