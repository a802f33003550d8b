#pragma once
// The server PC's announcement on the LAN and its proof. The plain announcement is the 11 bytes
// "server_ping"; a store that has set up a discovery secret on the server and its tills signs it:
// "server_ping;HOST;MS;MAC", MS the sending moment (milliseconds since 1970, UTC) and MAC the hex
// HMAC-SHA256 under the secret of "server_ping;HOST;MS". A till moves to a server only on a signed
// announcement whose host is its sender and whose moment is near its own clock. A till without a secret
// moves to a plain announcement's sender only when a user who may change the program options confirms it;
// a till with one ignores plain announcements.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

class QUdpSocket;

namespace discovery {

inline constexpr quint16 kServerPingPort = 1235;
// How far a signed announcement's moment may lie from the till's clock.
inline constexpr qint64 kMaxClockSkewMs = 5 * 60 * 1000;

QByteArray PlainAnnouncement();
QByteArray SignedAnnouncement(const QString& pHost, const QDateTime& pAt, const QByteArray& pSecret);

enum class TAnnouncement {
  None,      // not an announcement
  Unproven,  // plain or signed, while this till has no secret to check it with
  Unsigned,  // plain, while this till has a secret: its store signs every announcement
  Proven,    // signed with this store's secret, by its sender, just now
  Forged,    // signed, but not with this store's secret, not by its sender, or not now
};
// What a datagram from `pSender` is to a till holding `pSecret` (empty: none set up) at `pNow`.
TAnnouncement ReadAnnouncement(const QByteArray& pDatagram, const QHostAddress& pSender, const QByteArray& pSecret,
                               const QDateTime& pNow);

// The store's discovery secret: "StoreSecret" of section "Discovery" in files/discovery.ini of the program
// folder (keep it readable by its owner only); empty when none is set up.
QByteArray StoreSecret();

// Where the server sends: each IPv4 network it is on, to that network's broadcast address, naming its
// own address there.
struct RTarget {
  QHostAddress Destination;
  QString Host;
};
QList<RTarget> BroadcastTargets();

// Sends one announcement to each target from `pSocket` (signed when `pSecret` is set); false when a send
// failed.
bool Announce(QUdpSocket& pSocket, const QList<RTarget>& pTargets, quint16 pPort, const QByteArray& pSecret,
              const QDateTime& pNow);

}  // namespace discovery
