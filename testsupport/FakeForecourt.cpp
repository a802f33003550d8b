/*
 * Plays a forecourt controller on a loopback port: it reads one request line per connection,
 * records it and normally answers in XML. One thread listens and starts a serving thread for each
 * connection; these share the held transactions, results, script and request list with the test
 * under one lock. An answer is a list of steps (write, pause, close), taken from the test's script
 * if there is one, otherwise made from the held transactions. Destruction sets a stop flag that
 * the loops watch, then joins the threads.
 */
#include "testsupport/FakeForecourt.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QRegularExpression>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <chrono>
#include <memory>

namespace testsupport {

namespace {

QByteArray Element(const char* name, const QString& text) {
  return QByteArray("<") + name + ">" + text.toHtmlEscaped().toUtf8() + "</" + name + ">";
}

}  // namespace

QByteArray FakeForecourt::ViewReply(const QList<RForecourtTransaction>& list, const QString& count) {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Transactions>\r\n";
  // A null count means the true size; an empty one is sent as an empty element and other text as
  // given, so the count can disagree with the list.
  xml += "  " + Element("NumberOfTransactions", count.isNull() ? QString::number(list.size()) : count) + "\r\n";
  for (const RForecourtTransaction& t : list) {
    xml += "  <Transaction>\r\n";
    const std::pair<const char*, const QString*> fields[] = {
        {"Number", &t.Number},           {"Time", &t.Time},         {"Date", &t.Date},
        {"PumpNumber", &t.PumpNumber},   {"Amount", &t.Amount},     {"Description", &t.Description},
        {"ProductCode", &t.ProductCode}, {"Quantity", &t.Quantity}, {"UnitPrice", &t.UnitPrice},
        {"Attendant", &t.Attendant},     {"TransactionID", &t.TransactionID}};
    for (const auto& [name, value] : fields) xml += "    " + Element(name, *value) + "\r\n";
    xml += "  </Transaction>\r\n";
  }
  return xml + "</Transactions>\r\n";
}

QByteArray FakeForecourt::SettlementReply(const QString& id, const QString& result) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Transactions>\r\n  " + Element("TransactionID", id) +
         "\r\n  " + Element("Result", result) + "\r\n</Transactions>\r\n";
}

QString FakeForecourt::KindOf(const QByteArray& request) {
  const auto m = QRegularExpression("RequestType=\"([^\"]*)\"").match(QString::fromUtf8(request));
  return m.hasMatch() ? m.captured(1) : QString();
}

QString FakeForecourt::SettleIdOf(const QByteArray& request) {
  const auto m = QRegularExpression("<TransactionID>(.*)</TransactionID>").match(QString::fromUtf8(request));
  if (!m.hasMatch()) return QString();
  // The id as the controller's XML parser reads it.
  QString id = m.captured(1);
  // The ampersand comes last: "&amp;lt;" must end as "&lt;", and decoding the ampersand first
  // would turn it into "<".
  id.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'").replace("&amp;", "&");
  return id;
}

FakeForecourt::FakeForecourt() {
  // -1 means not listening yet. Run writes to this local through a pointer, so the constructor
  // must wait for the value to change, and Run must not use the pointer after storing it.
  std::atomic<int> port = -1;
  fThread = std::thread([this, &port] { Run(&port); });
  while (port < 0) QThread::msleep(5);
  fPort = quint16(port.load());
}

FakeForecourt::~FakeForecourt() {
  // Set before the join, or Run would go on listening and the join would not return.
  fStop = true;
  fThread.join();
}

void FakeForecourt::Hold(const RForecourtTransaction& t) {
  QMutexLocker lock(&fLock);
  fHeld << t;
}

void FakeForecourt::SetResult(const QString& id, const QString& result) {
  QMutexLocker lock(&fLock);
  fResults << qMakePair(id, result);
}

void FakeForecourt::SetScript(std::function<std::vector<Step>(const QByteArray&)> script) {
  QMutexLocker lock(&fLock);
  fScript = std::move(script);
}

QList<QByteArray> FakeForecourt::Requests() const {
  QMutexLocker lock(&fLock);
  return fRequests;
}

QList<QByteArray> FakeForecourt::RequestsOnce(int count, int ms) const {
  QElapsedTimer waited;
  waited.start();
  QList<QByteArray> got = Requests();
  while (got.size() < count && waited.elapsed() < ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    got = Requests();
  }
  return got;
}

QStringList FakeForecourt::Settled() const {
  QMutexLocker lock(&fLock);
  return fSettled;
}

std::vector<FakeForecourt::Step> FakeForecourt::Answer(const QByteArray& request) {
  QMutexLocker lock(&fLock);
  if (fScript) {
    // Copied and run without the lock, so that the script may itself call Hold, SetResult or
    // Requests without a deadlock.
    auto script = fScript;
    lock.unlock();
    return script(request);
  }
  if (KindOf(request) == "Settlement") {
    const QString id = SettleIdOf(request);
    QString result = "Transaction settled";
    // There is no break, so the result set last for an id wins.
    for (const auto& [tid, r] : fResults)
      if (tid == id) result = r;
    // Any other result leaves the transaction held, and later views still list it.
    if (result == "Transaction settled") {
      fSettled << id;
      fHeld.removeIf([&](const RForecourtTransaction& t) { return t.TransactionID == id; });
    }
    return {Write(SettlementReply(id, result)), Close()};
  }
  return {Write(ViewReply(fHeld)), Close()};
}

namespace {

// Hands each connection over as its descriptor, so that each is served on a thread of its own: a till
// may settle several transactions at once.
class THandleServer : public QTcpServer {
public:
  std::vector<qintptr> Handles;

protected:
  // Runs inside waitForNewConnection on the listening thread, which also empties the list, so no
  // lock is needed.
  void incomingConnection(qintptr handle) override { Handles.push_back(handle); }
};

}  // namespace

void FakeForecourt::Serve(qintptr handle) {
  QTcpSocket link;
  if (!link.setSocketDescriptor(handle)) return;
  QByteArray buffer;
  QElapsedTimer open;
  open.start();
  // One request line per connection.
  while (!fStop && !buffer.contains('\n') && link.state() == QAbstractSocket::ConnectedState && open.elapsed() < 5000) {
    // Short waits let the loop notice the stop flag and the five-second limit even when the till
    // sends nothing.
    link.waitForReadyRead(50);
    buffer += link.readAll();
  }
  if (!buffer.contains('\n')) return;
  const QByteArray request = buffer.left(buffer.indexOf('\n') + 1);
  {
    // Recorded before the answer goes out, so a test that has the reply also finds the request.
    QMutexLocker lock(&fLock);
    fRequests << request;
  }
  for (const Step& step : Answer(request)) {
    if (step.kind == Step::Pause) {
      QElapsedTimer t;
      t.start();
      while (!fStop && t.elapsed() < step.ms) QThread::msleep(10);
    } else if (step.kind == Step::Close) {
      // Steps after a close are ignored; a list without one ends in the same disconnect below.
      break;
    } else {
      link.write(step.bytes);
      link.waitForBytesWritten(1000);
    }
  }
  link.disconnectFromHost();
  if (link.state() != QAbstractSocket::UnconnectedState) link.waitForDisconnected(1000);
}

void FakeForecourt::Run(std::atomic<int>* port) {
  THandleServer server;
  // Port 0 asks the system for a free port. If listening fails, storing 0 in place of -1 still
  // releases the waiting constructor.
  if (!server.listen(QHostAddress::LocalHost, 0)) {
    *port = 0;
    return;
  }
  *port = server.serverPort();
  std::vector<std::thread> links;
  while (!fStop) {
    server.waitForNewConnection(50);
    for (qintptr handle : server.Handles) links.emplace_back([this, handle] { Serve(handle); });
    server.Handles.clear();
  }
  // The serving threads use this object, and destroying a std::thread that is still joinable would
  // terminate the program.
  for (std::thread& t : links) t.join();
}

}  // namespace testsupport
