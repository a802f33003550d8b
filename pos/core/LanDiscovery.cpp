/*
 * Builds, sends and judges the server's announcement. Announce signs one datagram per target with
 * that target's own host, and ReadAnnouncement recomputes the MAC over the same three fields, so
 * both sides must join them identically. The functions keep no state; secret and time are passed
 * in.
 */
#include "pos/core/LanDiscovery.h"

#include <QtCore/QMessageAuthenticationCode>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QUdpSocket>

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace discovery {

namespace {

constexpr QByteArrayView kPing = "server_ping";
// A signed announcement is short; anything longer is no announcement.
constexpr qsizetype kMaxSigned = 200;

// The 32 byte hash becomes 64 hex digits, the length ReadAnnouncement insists on.
QByteArray Mac(const QByteArray& message, const QByteArray& secret) {
  return QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256).toHex();
}

// Goes through all bytes even after a difference, so the time taken does not tell where the two
// differ.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

QByteArray PlainAnnouncement() { return kPing.toByteArray(); }

QByteArray SignedAnnouncement(const QString& pHost, const QDateTime& pAt, const QByteArray& pSecret) {
  // With an 11 character host and a 13 digit time the datagram has 11 + 11 + 13 + 64 bytes and 3
  // semicolons, 102 in all, well below kMaxSigned.
  const QByteArray message = kPing.toByteArray() + ';' + pHost.toLatin1() + ';' + QByteArray::number(pAt.toMSecsSinceEpoch());
  return message + ';' + Mac(message, pSecret);
}

TAnnouncement ReadAnnouncement(const QByteArray& pDatagram, const QHostAddress& pSender, const QByteArray& pSecret,
                               const QDateTime& pNow) {
  if (pDatagram == kPing) return pSecret.isEmpty() ? TAnnouncement::Unproven : TAnnouncement::Unsigned;
  if (pDatagram.size() > kMaxSigned || !pDatagram.startsWith(kPing.toByteArray() + ';')) return TAnnouncement::None;
  const QList<QByteArray> parts = pDatagram.split(';');
  // The form is checked before the secret matters, so a malformed datagram is None for every till.
  if (parts.size() != 4) return TAnnouncement::None;
  bool isNumber = false;
  const qint64 at = parts[2].toLongLong(&isNumber);
  const QHostAddress host(QString::fromLatin1(parts[1]));
  if (!isNumber || host.isNull() || parts[3].size() != 64) return TAnnouncement::None;
  if (pSecret.isEmpty()) return TAnnouncement::Unproven;

  // The MAC covers the fields as received, not as parsed, so another spelling of the same host or
  // number does not pass.
  const QByteArray message = parts[0] + ';' + parts[1] + ';' + parts[2];
  if (!SameBytes(Mac(message, pSecret), parts[3].toLower())) return TAnnouncement::Forged;
  bool ok = false;
  const QHostAddress sender(pSender.toIPv4Address(&ok));
  // The signed host must be the sender, or a copy sent on from another machine would count.
  if (!ok || !host.isEqual(sender, QHostAddress::TolerantConversion)) return TAnnouncement::Forged;
  if (std::abs(pNow.toMSecsSinceEpoch() - at) > kMaxClockSkewMs) return TAnnouncement::Forged;
  return TAnnouncement::Proven;
}

QByteArray StoreSecret() {
  return platform::IniFile(platform::ProgramFile("files/discovery.ini"))
      .ReadString("Discovery", "StoreSecret", QString())
      .trimmed()
      .toUtf8();
}

// A PC on two networks gives two targets, each with the address it has there.
QList<RTarget> BroadcastTargets() {
  QList<RTarget> targets;
  for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
    const auto flags = i.flags();
    if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
        !(flags & QNetworkInterface::CanBroadcast) || (flags & QNetworkInterface::IsLoopBack))
      continue;
    for (const QNetworkAddressEntry& e : i.addressEntries()) {
      if (e.ip().protocol() != QAbstractSocket::IPv4Protocol || e.broadcast().isNull()) continue;
      targets << RTarget{e.broadcast(), e.ip().toString()};
    }
  }
  // No network of its own found: the limited broadcast, which names no host.
  if (targets.isEmpty()) targets << RTarget{QHostAddress::Broadcast, QString()};
  return targets;
}

bool Announce(QUdpSocket& pSocket, const QList<RTarget>& pTargets, quint16 pPort, const QByteArray& pSecret,
              const QDateTime& pNow) {
  bool sent = true;
  for (const RTarget& t : pTargets) {
    const QByteArray datagram =
        pSecret.isEmpty() || t.Host.isEmpty() ? PlainAnnouncement() : SignedAnnouncement(t.Host, pNow, pSecret);
    // The write stands before "&& sent", so a failed target does not keep the remaining ones from
    // being tried.
    sent = pSocket.writeDatagram(datagram, t.Destination, pPort) == datagram.size() && sent;
  }
  return sent;
}

}  // namespace discovery
