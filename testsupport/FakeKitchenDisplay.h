#pragma once
// A kitchen display on loopback: takes one order line per connection and keeps what each connection
// wrote. Close() stops listening (the display switched off); Open() listens again on a new port.
#include <QtCore/QByteArrayList>
#include <QtNetwork/QTcpServer>

namespace testsupport {

class FakeKitchenDisplay {
public:
  FakeKitchenDisplay() { Open(); }
  void Open();
  void Close() { fServer.close(); }
  quint16 Port() const { return fPort; }
  // The lines taken, the senders' empty reachability probes left out.
  QByteArrayList Lines() const;

private:
  QTcpServer fServer;
  quint16 fPort = 0;
  QByteArrayList fReceived;
};

}  // namespace testsupport
