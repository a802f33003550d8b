#include "testsupport/ScriptedDialogs.h"

#include "platform/Form.h"

namespace testsupport {

namespace {
const char* KindName(ScriptedDialogs::Kind kind) {
  switch (kind) {
    case ScriptedDialogs::Kind::Message: return "message box";
    case ScriptedDialogs::Kind::Input: return "input query";
    case ScriptedDialogs::Kind::OpenFile: return "open-file dialog";
    case ScriptedDialogs::Kind::SaveFile: return "save-file dialog";
    case ScriptedDialogs::Kind::Directory: return "folder dialog";
    case ScriptedDialogs::Kind::Modal: return "modal form";
  }
  return "dialog";
}
}  // namespace

ScriptedDialogs& ScriptedDialogs::ExpectMessage(const QString& textContains, int answer) {
  fScript.push_back({Kind::Message, textContains, answer, std::nullopt, {}});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::ExpectInput(const QString& promptContains, std::optional<QString> answer) {
  fScript.push_back({Kind::Input, promptContains, 0, std::move(answer), {}});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::ExpectOpenFile(const QString& answer) {
  fScript.push_back({Kind::OpenFile, {}, 0, answer, {}});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::ExpectSaveFile(const QString& answer) {
  fScript.push_back({Kind::SaveFile, {}, 0, answer, {}});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::ExpectDirectory(const QString& answer) {
  fScript.push_back({Kind::Directory, {}, 0, answer, {}});
  return *this;
}
ScriptedDialogs& ScriptedDialogs::ExpectModal(const QString& className, std::function<int(platform::Form&)> answer) {
  fScript.push_back({Kind::Modal, className, 0, std::nullopt, std::move(answer)});
  return *this;
}

QStringList ScriptedDialogs::Messages() const {
  QStringList out;
  for (const auto& s : fShown)
    if (s.kind == Kind::Message) out << s.text;
  return out;
}

std::optional<ScriptedDialogs::Step> ScriptedDialogs::Take(Kind kind, const QString& text) {
  fShown.push_back({kind, text});
  if (fScript.empty()) {
    ADD_FAILURE() << "unexpected " << KindName(kind) << ": " << text.toStdString();
    return std::nullopt;
  }
  Step step = fScript.front();
  fScript.pop_front();
  const bool matches = step.kind == kind &&
                       (kind == Kind::Modal ? text == step.match : text.contains(step.match, Qt::CaseInsensitive));
  if (!matches) {
    ADD_FAILURE() << "expected " << KindName(step.kind) << " \"" << step.match.toStdString() << "\", but got "
                  << KindName(kind) << ": " << text.toStdString();
    return std::nullopt;
  }
  return step;
}

int ScriptedDialogs::MessageDlg(const QString& text, platform::MsgType, platform::MsgButtons buttons) {
  if (auto step = Take(Kind::Message, text)) return step->result;
  // The cautious answer: cancel, else no, else OK.
  if (buttons & platform::mbCancel) return platform::mrCancel;
  if (buttons & platform::mbNo) return platform::mrNo;
  return platform::mrOk;
}

int ScriptedDialogs::MessageDlgCaption(const QString& caption, const QString& text, platform::MsgType type,
                                        platform::MsgButtons buttons) {
  const size_t shown = fShown.size();
  const int answer = MessageDlg(text, type, buttons);
  if (fShown.size() > shown) fShown.back().caption = caption;
  return answer;
}

void ScriptedDialogs::ShowMessage(const QString& text) { Take(Kind::Message, text); }

bool ScriptedDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) {
  auto step = Take(Kind::Input, caption + ": " + prompt);
  fShown.back().value = value;
  fShown.back().password = password;
  if (!step || !step->text) return false;
  value = *step->text;
  return true;
}

QString ScriptedDialogs::OpenFileName(const QString& caption, const QString&, const QString&) {
  auto step = Take(Kind::OpenFile, caption);
  return step && step->text ? *step->text : QString();
}

QString ScriptedDialogs::SaveFileName(const QString& caption, const QString& folder, const QString&) {
  auto step = Take(Kind::SaveFile, caption);
  if (!fShown.empty()) fShown.back().proposed = folder;
  return step && step->text ? *step->text : QString();
}

QString ScriptedDialogs::SelectDirectory(const QString& caption, const QString&) {
  auto step = Take(Kind::Directory, caption);
  return step && step->text ? *step->text : QString();
}

int ScriptedDialogs::ShowModal(platform::Form& form) {
  auto step = Take(Kind::Modal, QString::fromLatin1(form.metaObject()->className()));
  if (!step) return platform::mrCancel;
  const int result = step->modal ? step->modal(form) : platform::mrOk;
  form.SetModalResult(result);
  return result;
}

ScopedDialogs::ScopedDialogs() {
  auto dialogs = std::make_unique<ScriptedDialogs>();
  fDialogs = dialogs.get();
  fPrevious = platform::Dialogs::Install(std::move(dialogs));
}

ScopedDialogs::~ScopedDialogs() {
  if (fDialogs->Pending() > 0) ADD_FAILURE() << fDialogs->Pending() << " scripted dialog(s) were never shown";
  platform::Dialogs::Install(std::move(fPrevious));
}

void ScriptedDialogsEnvironment::SetUp() { platform::Dialogs::Install(std::make_unique<ScriptedDialogs>()); }

}  // namespace testsupport
