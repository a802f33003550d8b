#pragma once
// The remote card request of "Send Payment...": one datagram every 25 ms for five seconds, then the button
// is back. Lives with its tender form; freeing it stops the broadcast.

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QUdpSocket>
#include <functional>

class TCashForm;

namespace tender {

class TAddPayBroadcast {
public:
  // `message` builds the datagram at each tick; `ended` runs once when the five seconds are over.
  TAddPayBroadcast(QHostAddress address, quint16 port, std::function<QByteArray()> message,
                   std::function<void()> ended);
  bool Running() const { return Timer1.isActive(); }

  QUdpSocket IdUDPServer_Pay;
  QTimer Timer1;  // one datagram per tick
  QTimer Timer2;  // ends the broadcast

private:
  void Timer1Timer();
  void Timer2Timer();
  QHostAddress fAddress;
  quint16 fPort;
  std::function<QByteArray()> fMessage;
  std::function<void()> fEnded;
};

}  // namespace tender
