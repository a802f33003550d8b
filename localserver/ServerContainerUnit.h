#pragma once
// The local server's container: the server-method server over TLS with the store's certificate, on the
// port of the settings, that refuses every call without the store's password, and serves each connection
// on a thread of its own with its own TServerMethods1.

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>

#include "localserver/ServerMethodsUnit.h"

namespace localserver {

class TServerMainform;

class TServerContainer1 : public QObject {
  Q_OBJECT
public:
  // Starts listening at once (all addresses, [LocalServer] Port). A server that cannot start logs why and
  // keeps StartError; it does not listen then.
  explicit TServerContainer1(TLogSink log, QObject* parent = nullptr);
  ~TServerContainer1() override;

  bool Listening() const { return fPort != 0; }
  quint16 Port() const { return fPort; }
  const QString& StartError() const { return fStartError; }

  // Runs on the connection's thread with its instance before each method (tests hold or inspect calls).
  using TCallObserver = std::function<void(TServerMethods1&, const ServerMethodCall&)>;
  void SetCallObserver(TCallObserver observer);

  // The window whose print queue the print methods fill; it outlives the server.
  void SetPrintHost(TServerMainform* host);

  // Waits until the calls in flight have answered (the program's end).
  void WaitForCalls();

private:
  class TDSServer;
  std::unique_ptr<TDSServer> DSServer1;
  TLogSink fLog;
  quint16 fPort = 0;
  QString fStartError;
};

}  // namespace localserver
