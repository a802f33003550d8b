#include "printing/PLMessages.h"

#include <QtCore/QDebug>
#include <mutex>

namespace printworks {

namespace {
std::mutex gLock;
TPLMessageHandler gHandler;
}  // namespace

TPLMessageHandler SetMessageHandler(TPLMessageHandler handler) {
  std::lock_guard lock(gLock);
  std::swap(gHandler, handler);
  return handler;
}

void EngineMessage(const QString& text) {
  TPLMessageHandler handler;
  {
    std::lock_guard lock(gLock);
    handler = gHandler;
  }
  // Called outside the lock, so a handler may set another handler or raise a message itself.
  if (handler) {
    handler(text);
  } else {
    qWarning().noquote() << "Printworks:" << text;
  }
}

}  // namespace printworks
