/*
 * Sends one order message to one display on a worker thread of its own. Create checks the port,
 * wires the handlers of finished() and starts the thread; run then takes one of two paths, a plain
 * text line or a server-method call. Both probe the display first and leave their result in
 * fOutcome and fReason. These fields have no lock, so they are read only after the thread has
 * finished.
 */
#include "shared/KDS_Comms_U.h"

#include <QtNetwork/QTcpSocket>

#include "platform/Exception.h"
#include "shared/ServerMethodChannel.h"

namespace {

const TServerMethodInfo kSendKdsOrder{"Send_KDS_Order", {{"Value", TParamKind::Text}}, TParamKind::Text};

}  // namespace

TSend_KDS_Orders_Thread::TSend_KDS_Orders_Thread(quint16 pPort, QString pIP, QString pOrder, bool pOld, int pWaitMs)
    : fOld(pOld), fOrder(std::move(pOrder)), fPort(pPort), fIP(std::move(pIP)), fWaitMs(pWaitMs) {}

TSend_KDS_Orders_Thread* TSend_KDS_Orders_Thread::Create(const QString& pPort, const QString& pIP,
                                                         const QString& pOrder, bool pOld, QObject* pReceiver,
                                                         std::function<void()> pOnTerminate, int pWaitMs) {
  // Blanks around the number are accepted. The upper bound matters because the cast to quint16
  // below would wrap: "70000" parses as a uint but would become port 4464.
  bool ok = false;
  const uint port = pPort.trimmed().toUInt(&ok);
  if (!ok || port > 65535) throw platform::Exception("'" + pPort + "' is not a valid integer value");
  auto* thread = new TSend_KDS_Orders_Thread(quint16(port), pIP, pOrder, pOld, pWaitMs);
  // Connected before start(), so even a thread that ends at once is noticed, and ahead of
  // deleteLater, so a handler on the creator's thread can still read the result. Without a
  // receiver the thread object itself is the context; with one, the handler is dropped if the
  // receiver dies first.
  if (pOnTerminate) connect(thread, &QThread::finished, pReceiver ? pReceiver : thread, std::move(pOnTerminate));
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
  return thread;
}

QString TSend_KDS_Orders_Thread::Get_Response() const { return fResponse; }

void TSend_KDS_Orders_Thread::run() {
  if (fOld) SendOverDataSnap();
  else SendOverTcp();
}

// Opens and closes a connection without sending anything. On failure fOutcome keeps its initial
// NotDelivered, so the callers can simply return.
bool TSend_KDS_Orders_Thread::CanReachDisplay() {
  QTcpSocket probe;
  probe.connectToHost(fIP, fPort);
  if (!probe.waitForConnected(fWaitMs)) {
    fResponse = kUnreachable;
    fReason = kUnreachable;
    return false;
  }
  probe.disconnectFromHost();
  // The socket may already be closed here, and Qt does not allow waitForDisconnected on an
  // unconnected socket.
  if (probe.state() != QAbstractSocket::UnconnectedState) probe.waitForDisconnected(fWaitMs);
  fResponse.clear();
  return true;
}

void TSend_KDS_Orders_Thread::SendOverTcp() {
  if (!CanReachDisplay()) return;
  QTcpSocket client;
  client.connectToHost(fIP, fPort);
  // This is a second connection, so the display can still vanish after the probe; nothing is
  // written yet and the outcome stays NotDelivered.
  if (!client.waitForConnected(fWaitMs)) {
    fReason = client.errorString();
    return;
  }
  // The kitchen display reads 7-bit text: anything else goes as "?".
  QByteArray line;
  // Works per UTF-16 unit: "é" becomes one "?", an emoji two.
  for (const QChar c : fOrder) line += c.unicode() < 128 ? char(c.unicode()) : '?';
  line += "\r\n";
  // From the first byte on the display may have the message: a break now is unknown, not undelivered.
  fOutcome = TKdsOutcome::Unknown;
  if (client.write(line) != line.size()) {
    fReason = client.errorString();
    return;
  }
  // write() only fills Qt's buffer; this loop hands it to the system. fWaitMs bounds each round,
  // not the whole message, and no answer is read from the display.
  while (client.bytesToWrite() > 0) {
    if (!client.waitForBytesWritten(fWaitMs)) {
      fReason = client.errorString();
      return;
    }
  }
  fOutcome = TKdsOutcome::Delivered;
  client.disconnectFromHost();
  if (client.state() != QAbstractSocket::UnconnectedState) client.waitForDisconnected(fWaitMs);
}

void TSend_KDS_Orders_Thread::SendOverDataSnap() {
  if (!CanReachDisplay()) return;
  ServerMethodEndpoint endpoint;
  endpoint.HostName = fIP;
  endpoint.Port = fPort;
  const ServerMethodClient client(endpoint);
  // "saved" is the older server's acceptance; anything else gets one more try, then the order is dropped.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      const QJsonArray reply = client.Call("TServerMethods1", kSendKdsOrder, {ServerMethodWire::Text(fOrder)});
      const QString answer = ServerMethodWire::ToText(reply.last());
      if (answer == QLatin1String("saved")) {
        fOutcome = TKdsOutcome::Delivered;
        fReason.clear();
        return;
      }
      // Provisional until the second call: if that one answers "saved", the outcome turns to
      // Delivered and this reason is cleared. If it throws, Refused stays but the reason becomes
      // the error's. An exception ends the loop, so only an answer leads to another try.
      fOutcome = TKdsOutcome::Refused;
      fReason = "the kitchen-display server answered \"" + answer + "\"";
    } catch (const ServerMethodError& e) {
      // A server that has said no once stays a refusal; a call that never got through was not delivered.
      if (fOutcome != TKdsOutcome::Refused)
        fOutcome = e.ErrorCode() == ServerMethodError::Unreachable ? TKdsOutcome::NotDelivered : TKdsOutcome::Unknown;
      fReason = e.Message();
      return;
    } catch (const platform::Exception& e) {
      if (fOutcome != TKdsOutcome::Refused) fOutcome = TKdsOutcome::Unknown;
      fReason = e.Message();
      return;
    }
  }
}
