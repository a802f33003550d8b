#pragma once
// Raw bytes to a receipt printer, untouched by any driver: drawer kicks, paper cuts and other control codes.
// A target is given as text:
//   "tcp://host:port"  a network printer's raw port (port 9100 when none is given);
//   a path ("/dev/usb/lp0", "/tmp/slip.bin")  a device or file, the bytes appended;
//   anything else      a CUPS queue, printed with `lp -d QUEUE -o raw`.
// A job that cannot be delivered is reported as failed with a reason; nothing is ever taken as sent
// without its transport saying so.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform {

class RawPrinter {
public:
  enum class Kind { Tcp, File, Queue };

  // How `target` is reached; host and port for Tcp, else the path or queue name in `where`.
  static Kind Classify(const QString& target, QString& where, quint16& port);

  // Sends `data` as one job named `jobName`. True when the transport took all bytes; else false with the
  // reason in `error`. An empty target fails.
  static bool Send(const QString& target, const QByteArray& data, QString& error,
                   const QString& jobName = QStringLiteral("Quelto"));

  // Milliseconds allowed for connecting, writing and for `lp` to finish.
  static constexpr int kTimeoutMs = 5000;
};

}  // namespace platform
