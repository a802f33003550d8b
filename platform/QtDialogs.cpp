// The dialogs on screen, with Qt's standard boxes.
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/Form.h"

namespace platform {

namespace {

struct ButtonMap {
  MsgButton button;
  QMessageBox::StandardButton qt;
  int result;
};

constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},           {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},              {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},     {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},  {mbAll, QMessageBox::YesToAll, mrAll},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll}, {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbClose, QMessageBox::Close, mrClose},
};

QString Title(MsgType type) {
  switch (type) {
    case MsgType::Warning: return QStringLiteral("Warning");
    case MsgType::Error: return QStringLiteral("Error");
    case MsgType::Information: return QStringLiteral("Information");
    case MsgType::Confirmation: return QStringLiteral("Confirm");
    case MsgType::Custom: break;
  }
  return QApplication::applicationDisplayName();
}

QMessageBox::Icon Icon(MsgType type) {
  switch (type) {
    case MsgType::Warning: return QMessageBox::Warning;
    case MsgType::Error: return QMessageBox::Critical;
    case MsgType::Information: return QMessageBox::Information;
    case MsgType::Confirmation: return QMessageBox::Question;
    case MsgType::Custom: break;
  }
  return QMessageBox::NoIcon;
}

class QtDialogs final : public Dialogs {
public:
  int MessageDlg(const QString& text, MsgType type, MsgButtons buttons) override {
    return MessageDlgCaption(Title(type), text, type, buttons);
  }

  int MessageDlgCaption(const QString& caption, const QString& text, MsgType type, MsgButtons buttons) override {
    QMessageBox box(Icon(type), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    if (buttons == 0) buttons = mbOK;
    for (const auto& b : kButtons)
      if (buttons & b.button) box.addButton(b.qt);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& b : kButtons)
      if ((buttons & b.button) && b.qt == pressed) return b.result;
    return mrCancel;  // closed with Escape or the window's close box
  }

  void ShowMessage(const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
  }

  bool InputQuery(const QString& caption, const QString& prompt, QString& value, bool password) override {
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                 password ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
    if (ok) value = answer;
    return ok;
  }

  QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) override {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, QtFileFilter(filter));
  }

  QString SaveFileName(const QString& caption, const QString& folder, const QString& filter) override {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, folder, QtFileFilter(filter));
  }

  QString SelectDirectory(const QString& caption, const QString& folder) override {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
  }

  int ShowModal(Form& form) override { return form.ExecModal(); }
};

}  // namespace

std::unique_ptr<Dialogs> MakeQtDialogs() { return std::make_unique<QtDialogs>(); }

QString QtFileFilter(const QString& filter) {
  if (!filter.contains('|') || filter.contains(QStringLiteral(";;"))) return filter;
  const QStringList parts = filter.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    // Qt takes the patterns from the parentheses at the end: those of the pair replace any in the text.
    if (description.endsWith(')') && description.contains('('))
      description = description.left(description.lastIndexOf('(')).trimmed();
    const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
    filters << (description.isEmpty() ? patterns : description + " (" + patterns + ")");
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace platform
