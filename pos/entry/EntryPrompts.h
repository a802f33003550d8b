#pragma once
// The small questions of product entry: the touch keyboard as a prompt and amounts typed into it.

#include <QtCore/QString>
#include <optional>

#include "platform/Currency.h"

class QWidget;

namespace entry {

// Shows the touch keyboard with `caption` and the preset answer; true, with the typed text, when it was
// closed with OK.
bool AskKeyboard(QWidget* owner, const QString& caption, const QString& preset, QString& text);

// Typed text as an amount with four decimals, read with the till's decimal separator; nullopt when it is
// no number.
std::optional<platform::Currency> ReadAmountText(const QString& text, QChar decimalSeparator);

}  // namespace entry
