#pragma once
// The kitchen display's order receiver: every order line a till sends on the display's TCP port becomes one
// file in "kds incoming", written whole before it appears there. It hears only the senders it is told of
// (this PC alone when none are named), keeps lines that are no order out, and takes no more while the
// board has as many orders waiting as it can hold.

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>

namespace kds {

class TOrderReceiver : public QObject {
  Q_OBJECT
public:
  // A line may hold this many bytes before its line feed, a carriage return included.
  static constexpr qsizetype kMaxLine = 16384;
  static constexpr int kMaxConnections = 64;
  static constexpr int kIdleMs = 60000;
  // Orders waiting in "kds incoming" and "kds active" together, past which new ones are refused.
  static constexpr int kMaxWaitingOrders = 500;

  // `incoming`: the folder of received lines; `spare`: a folder on the same disk for half-written files;
  // `active`: the folder of the orders on the board (counted against the limit).
  TOrderReceiver(QString incoming, QString spare, QString active, QObject* parent = nullptr);

  // Only these senders are heard, besides this PC; none named: this PC only.
  void SetAllowedSenders(const QStringList& addresses);
  void SetIdleMs(int ms) { fIdleMs = ms; }
  bool Listen(quint16 port);
  bool IsListening() const { return fServer.isListening(); }
  quint16 Port() const { return fServer.serverPort(); }
  void Close();

  // The file name of a line read at `now` ("140825123.json"), made unique within `folder`.
  static QString NewFileName(const QString& folder, const QDateTime& now);
  // Writes `content` as the file `name` of `folder` in one step; false when it could not be written.
  static bool WriteWhole(const QString& folder, const QString& spare, const QString& name, const QByteArray& content);

signals:
  void LineStored(const QString& fileName);
  // A connection from a sender that is not heard was closed unread.
  void SenderRefused(const QString& address);
  // An order line was not stored: the board holds kMaxWaitingOrders already.
  void OrderRefused(const QString& address);

private:
  void Accept();
  bool Allowed(const QHostAddress& peer) const;
  int WaitingOrders() const;
  void TakeLine(QByteArray line, const QHostAddress& peer);

  QTcpServer fServer;
  QString fIncoming, fSpare, fActive;
  QList<QHostAddress> fAllowed;
  int fOpen = 0;
  int fIdleMs = kIdleMs;
};

}  // namespace kds
