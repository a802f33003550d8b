#pragma once
// The program's own exception family: a message for the user, as the Windows program's Exception carried.

#include <QtCore/QString>
#include <stdexcept>

namespace platform {

class Exception : public std::runtime_error {
public:
  explicit Exception(const QString& message) : std::runtime_error(message.toStdString()), fMessage(message) {}
  const QString& Message() const { return fMessage; }

private:
  QString fMessage;
};

}  // namespace platform
