#include "pos/orders/ForecourtThread.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QXmlStreamReader>
#include <QtNetwork/QTcpSocket>
#include <stdexcept>

namespace {

const QString kClosing = QStringLiteral("</Transactions>");

// An element of the reply: its name, its text (the text of all it holds) and its child elements.
struct RNode {
  QString Name, Text;
  QList<RNode> Children;
  const RNode* Child(const QString& name) const {
    for (const RNode& c : Children)
      if (c.Name == name) return &c;
    return nullptr;
  }
};

// The document's top-level elements; throws the parser's error text when it is not XML.
QList<RNode> ReadXml(const QString& text) {
  QXmlStreamReader xml(text);
  QList<RNode> top;
  QList<RNode> open;
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::StartElement:
        open.append(RNode{xml.name().toString(), {}, {}});
        break;
      case QXmlStreamReader::Characters:
        for (RNode& n : open) n.Text += xml.text();
        break;
      case QXmlStreamReader::EndElement: {
        RNode done = open.takeLast();
        (open.isEmpty() ? top : open.last().Children).append(std::move(done));
        break;
      }
      default:
        break;
    }
  }
  if (xml.hasError()) throw std::runtime_error(xml.errorString().toStdString());
  if (top.isEmpty()) throw std::runtime_error("the reply holds no element");
  return top;
}

}  // namespace

int T_Forecourt_Interface::ConnectTimeoutMs = 5000;

T_Forecourt_Interface::T_Forecourt_Interface(const QString& pIP, int pPORT, const QString& pTranType,
                                             const QString& pSettleID)
    : gHost(pIP), gPort(pPORT), gTranType(pTranType), gTransactionID(pSettleID) {}

T_Forecourt_Interface::~T_Forecourt_Interface() { wait(); }

T_Forecourt_Interface* T_Forecourt_Interface::Create(const QString& pIP, int pPORT, const QString& pTranType,
                                                     const QString& pSettleID, QObject* pReceiver,
                                                     std::function<void(T_Forecourt_Interface&)> pOnTerminate) {
  auto* worker = new T_Forecourt_Interface(pIP, pPORT, pTranType, pSettleID);
  if (pOnTerminate)
    connect(worker, &QThread::finished, pReceiver ? pReceiver : worker,
            [worker, onTerminate = std::move(pOnTerminate)] { onTerminate(*worker); });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
  return worker;
}

QByteArray T_Forecourt_Interface::RequestText(const QString& pTranType, const QString& pSettleID) {
  if (pTranType == QLatin1String(kSettlement))
    // The id is escaped so that it stays the element's text whatever it holds.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>   <TransactionsRequest     RequestType=\"Settlement\">     "
           "<TransactionID>" +
           pSettleID.toHtmlEscaped().toUtf8() + "</TransactionID>   </TransactionsRequest> ";
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?> <TransactionsRequest   RequestType=\"ViewTransactions\">   "
         "<PumpNumber /> </TransactionsRequest> ";
}

void T_Forecourt_Interface::AddLine(const QString& pLine) {
  QMutexLocker lock(&fLock);
  fresponse << pLine;
}

QString T_Forecourt_Interface::GetResponse() const {
  QMutexLocker lock(&fLock);
  QString text;
  for (const QString& line : fresponse) text += line + "\r\n";
  if (gSuccess && !text.contains(kClosing, Qt::CaseInsensitive)) text += kClosing;
  return text;
}

void T_Forecourt_Interface::run() {
  // Nothing may leave the worker's thread but its outcome.
  try {
    Execute();
  } catch (const std::exception& e) {
    gMessage = QStringLiteral("Response read error ") + QString::fromUtf8(e.what());
  } catch (...) {
    gMessage = QStringLiteral("Response read error");
  }
}

void T_Forecourt_Interface::Execute() {
  QTcpSocket link;
  link.connectToHost(gHost, quint16(gPort));
  if (!link.waitForConnected(ConnectTimeoutMs)) {
    AddLine(QStringLiteral("CONNECTION ERROR! ") + link.errorString());
    return;
  }
  QByteArray pending;
  // Whole lines only, without their line end; a last line without one counts once the controller closed.
  auto take = [&](bool closed) {
    pending += link.readAll();
    int end;
    while ((end = pending.indexOf('\n')) >= 0) {
      QByteArray line = pending.left(end);
      pending.remove(0, end + 1);
      if (line.endsWith('\r')) line.chop(1);
      AddLine(QString::fromUtf8(line));
    }
    if (closed && !pending.isEmpty()) {
      AddLine(QString::fromUtf8(pending));
      pending.clear();
    }
  };
  const QByteArray request = RequestText(gTranType, gTransactionID) + "\r\n";
  if (link.write(request) != request.size() || !link.waitForBytesWritten(ConnectTimeoutMs)) {
    AddLine(QStringLiteral("WRITE ERROR! ") + link.errorString());
  } else {
    // One second of reply lines; what comes later is not read.
    QElapsedTimer waited;
    waited.start();
    bool closed = false;
    while (!closed && waited.elapsed() < 1000) {
      link.waitForReadyRead(int(std::max<qint64>(1, 1000 - waited.elapsed())));
      closed = link.state() != QAbstractSocket::ConnectedState;
      take(closed);
    }
    if (!closed) QThread::msleep(std::max<qint64>(0, 1000 - waited.elapsed()));
    gSuccess = true;
  }
  link.abort();
  if (gSuccess) Parse(GetResponse());
}

void T_Forecourt_Interface::Parse(const QString& pReply) {
  gTransactions.clear();
  gMessage.clear();
  QList<RNode> top;
  try {
    top = ReadXml(pReply);
  } catch (const std::exception& e) {
    gMessage = QStringLiteral("Response read error ") + QString::fromUtf8(e.what());
    return;
  }
  const RNode* root = nullptr;
  for (const RNode& n : top)
    if (n.Name == QLatin1String("Transactions")) {
      root = &n;
      break;
    }
  if (!root) {
    gMessage = QStringLiteral("Unable to read response");
    return;
  }
  auto text = [&](const char* name) {
    const RNode* n = root->Child(QLatin1String(name));
    return n ? n->Text : QString();
  };
  if (gTranType == QLatin1String(kView)) {
    QString count = text("NumberOfTransactions");
    if (count.trimmed().isEmpty()) count = QStringLiteral("0");
    bool ok = false;
    const int number = count.trimmed().toInt(&ok);
    if (!ok) {
      gMessage = QStringLiteral("Response read error '") + count + QStringLiteral("' is not a valid integer value");
      return;
    }
    if (number == 0) {
      gMessage = QStringLiteral("No transactions to read: ") + count;
      return;
    }
    static const std::pair<const char*, QString R_TransAction::*> fields[] = {
        {"Number", &R_TransAction::trNumber},
        {"Time", &R_TransAction::trTime},
        {"Date", &R_TransAction::trDate},
        {"PumpNumber", &R_TransAction::trPumpNumber},
        {"Amount", &R_TransAction::trAmount},
        {"Description", &R_TransAction::trDescription},
        {"ProductCode", &R_TransAction::trProductCode},
        {"Quantity", &R_TransAction::trQuantity},
        {"UnitPrice", &R_TransAction::trUnitPrice},
        {"Attendant", &R_TransAction::trAttendant},
        {"TransactionID", &R_TransAction::trTransactionID}};
    for (const RNode& t : root->Children) {
      if (t.Name != QLatin1String("Transaction")) continue;
      R_TransAction record;
      for (const RNode& f : t.Children)
        for (const auto& [name, member] : fields)
          if (f.Name == QLatin1String(name)) record.*member = f.Text;
      gTransactions << record;
    }
    return;
  }
  if (gTranType == QLatin1String(kSettlement)) {
    const QString id = text("TransactionID");
    if (id != gTransactionID) {
      gMessage = id;
      return;
    }
    if (text("Result") == QLatin1String(kSettled)) gMessage = QLatin1String(kSettled);
  }
}
