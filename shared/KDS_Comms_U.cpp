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
  bool ok = false;
  const uint port = pPort.trimmed().toUInt(&ok);
  if (!ok || port > 65535) throw platform::Exception("'" + pPort + "' is not a valid integer value");
  auto* thread = new TSend_KDS_Orders_Thread(quint16(port), pIP, pOrder, pOld, pWaitMs);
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

bool TSend_KDS_Orders_Thread::CanReachDisplay() {
  QTcpSocket probe;
  probe.connectToHost(fIP, fPort);
  if (!probe.waitForConnected(fWaitMs)) {
    fResponse = kUnreachable;
    return false;
  }
  probe.disconnectFromHost();
  if (probe.state() != QAbstractSocket::UnconnectedState) probe.waitForDisconnected(fWaitMs);
  fResponse.clear();
  return true;
}

void TSend_KDS_Orders_Thread::SendOverTcp() {
  if (!CanReachDisplay()) return;
  QTcpSocket client;
  client.connectToHost(fIP, fPort);
  if (!client.waitForConnected(fWaitMs)) return;
  // The kitchen display reads 7-bit text: anything else goes as "?".
  QByteArray line;
  for (const QChar c : fOrder) line += c.unicode() < 128 ? char(c.unicode()) : '?';
  client.write(line + "\r\n");
  client.waitForBytesWritten(fWaitMs);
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
      if (ServerMethodWire::ToText(reply.last()) == QLatin1String("saved")) return;
    } catch (const platform::Exception&) {
      return;
    }
  }
}
