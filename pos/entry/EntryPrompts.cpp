/*
 * Asks for text through the touch keyboard and turns typed amounts into currency values.
 */
#include "pos/entry/EntryPrompts.h"

#include <QtWidgets/QLineEdit>
#include <memory>

#include "platform/Dialogs.h"
#include "pos/sales/KeyboardU.h"

namespace entry {

bool AskKeyboard(QWidget* owner, const QString& caption, const QString& preset, QString& text) {
  std::unique_ptr<TfrmKeyboard> own;
  TfrmKeyboard* keyboard = frmKeyboard;
  // The shared keyboard is used when there is one; otherwise a temporary one lives until this
  // function returns.
  if (!keyboard) {
    own = std::make_unique<TfrmKeyboard>(owner);
    keyboard = own.get();
  }
  keyboard->setWindowTitle(caption);
  keyboard->gSetValue = preset;
  keyboard->Edit1->setText(preset);  // what showing it would put there
  const int result = keyboard->ShowModal();
  // The text is handed back after a cancel too, so callers must go by the result.
  text = keyboard->Edit1->text();
  return result == platform::mrOk;
}

std::optional<platform::Currency> ReadAmountText(const QString& text, QChar decimalSeparator) {
  QString t = text.trimmed();
  // With a comma as separator "12,50" is parsed as 12.50, while a typed "12.50" is refused.
  if (decimalSeparator != QLatin1Char('.')) {
    if (t.contains(QLatin1Char('.'))) return std::nullopt;
    t.replace(decimalSeparator, QLatin1Char('.'));
  }
  return platform::Currency::Parse(t);
}

}  // namespace entry
