#pragma once
// The engine shows no dialog of its own: every message it raises (a picture that cannot be opened, a
// bound field that cannot be read) goes to the one handler its host sets. A program shows it, the
// server logs it. The handler may be called on whatever thread draws or loads a label.

#include <QtCore/QString>
#include <functional>

namespace printworks {

using TPLMessageHandler = std::function<void(const QString& text)>;

// Sets the handler and returns the one it replaces; an empty handler writes to the program's log.
TPLMessageHandler SetMessageHandler(TPLMessageHandler handler);
// Hands the text to the host's handler.
void EngineMessage(const QString& text);

}  // namespace printworks
