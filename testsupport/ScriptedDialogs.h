#pragma once
// Dialogs for tests: each dialog the code shows is answered from a script, in order, and recorded.
// A dialog the script does not expect fails the test (and gets the cautious answer) instead of blocking.

#include <QtCore/QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

#include "platform/Dialogs.h"

namespace testsupport {

class ScriptedDialogs : public platform::Dialogs {
public:
  enum class Kind { Message, Input, OpenFile, SaveFile, Directory, Modal };
  struct Shown {
    Kind kind;
    QString text;  // message text, input prompt, file dialog caption or form class name
    QString proposed{};  // a save dialog's proposed file name
    QString value = {};  // an input query's text as it was offered
    bool password = false;  // an input query typed hidden
    QString caption = {};  // a message box's own caption, when it was given one
  };

  // The next dialog is a message box whose text contains `textContains`; it is answered with `answer`.
  ScriptedDialogs& ExpectMessage(const QString& textContains, int answer = platform::mrOk);
  // The next dialog is an input query whose caption or prompt contains `promptContains`; nullopt cancels.
  ScriptedDialogs& ExpectInput(const QString& promptContains, std::optional<QString> answer);
  ScriptedDialogs& ExpectOpenFile(const QString& answer);
  ScriptedDialogs& ExpectSaveFile(const QString& answer);
  ScriptedDialogs& ExpectDirectory(const QString& answer);
  // The next dialog is the modal form of class `className` (its metaObject name); `answer` may work the
  // form (set fields, click buttons) and returns the modal result.
  ScriptedDialogs& ExpectModal(const QString& className, std::function<int(platform::Form&)> answer);

  const std::vector<Shown>& ShownDialogs() const { return fShown; }
  // Texts of the message boxes shown so far.
  QStringList Messages() const;
  // Expectations not yet met.
  size_t Pending() const { return fScript.size(); }

  int MessageDlg(const QString& text, platform::MsgType type, platform::MsgButtons buttons) override;
  int MessageDlgCaption(const QString& caption, const QString& text, platform::MsgType type,
                        platform::MsgButtons buttons) override;
  void ShowMessage(const QString& text) override;
  bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override;
  QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString SaveFileName(const QString& caption, const QString& folder, const QString& filter) override;
  QString SelectDirectory(const QString& caption, const QString& folder) override;
  int ShowModal(platform::Form& form) override;

private:
  struct Step {
    Kind kind;
    QString match;
    int result = 0;
    std::optional<QString> text;
    std::function<int(platform::Form&)> modal;
  };
  // The expectation for a dialog of `kind` showing `text`, or nullopt (and a test failure) when unexpected.
  std::optional<Step> Take(Kind kind, const QString& text);

  std::deque<Step> fScript;
  std::vector<Shown> fShown;
};

// Installs a ScriptedDialogs for the scope of a test and fails the test if expectations remain unmet.
class ScopedDialogs {
public:
  ScopedDialogs();
  ~ScopedDialogs();
  ScriptedDialogs* operator->() { return fDialogs; }
  ScriptedDialogs& operator*() { return *fDialogs; }

private:
  ScriptedDialogs* fDialogs;
  std::unique_ptr<platform::Dialogs> fPrevious;
};

// Installed for every test program: no dialog is expected unless a test scripts one.
class ScriptedDialogsEnvironment : public ::testing::Environment {
public:
  void SetUp() override;
};

}  // namespace testsupport
