#pragma once
// Raw bytes to a receipt printer, untouched by any driver: drawer kicks, paper cuts and other control codes.
// A target is given as text:
//   "tcp://host:port" or "host:port"  a network printer's raw port ("tcp://host" takes port 9100);
//   a path ("/dev/usb/lp0")            a printer device, which must be a character device;
//   a plain name ("Thermal_80")        a CUPS queue, printed with `lp -d QUEUE -o raw`.
// Anything else, an ordinary file or a name no CUPS queue can have, is refused with a reason, and a job
// that cannot be delivered is reported as failed with one: nothing is ever taken as sent without its
// transport saying so, and no file is ever created.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace platform {

class RawPrinter {
public:
  enum class Kind { Tcp, Device, Queue, Refused };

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
