#pragma once
// The kitchen display's order receiver: every line a till sends on the display's TCP port becomes one file
// in "kds incoming", written whole before it appears there.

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

  // `incoming`: the folder of received lines; `spare`: a folder on the same disk for half-written files.
  TOrderReceiver(QString incoming, QString spare, QObject* parent = nullptr);

  // Only these senders are heard; none named: every sender.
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

private:
  void Accept();
  bool Allowed(const QHostAddress& peer) const;

  QTcpServer fServer;
  QString fIncoming, fSpare;
  QList<QHostAddress> fAllowed;
  int fOpen = 0;
  int fIdleMs = kIdleMs;
};

}  // namespace kds
