#include "pos/orders/ForecourtThread.h"

#include <QtCore/QElapsedTimer>
#include <QtNetwork/QTcpSocket>
#include <stdexcept>

#include "platform/BoundedRead.h"
#include "platform/Exception.h"

namespace {

const QString kClosing = QStringLiteral("</Transactions>");

// The controller's replies: a view of its open transactions, a settlement's result.
platform::ReadLimits ReplyLimits() { return {T_Forecourt_Interface::kMaxReplyBytes, 64, 100000}; }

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
  qint64 received = 0;
  bool tooLarge = false;
  // Whole lines only, without their line end; a last line without one counts once the controller closed.
  auto take = [&](bool closed) {
    const QByteArray bytes = link.read(kMaxReplyBytes + 1 - received);
    received += bytes.size();
    // A reply past the limit is not kept: the link's memory stays bounded whatever the peer sends.
    if (received > kMaxReplyBytes) {
      tooLarge = true;
      return;
    }
    pending += bytes;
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
    while (!closed && !tooLarge && waited.elapsed() < 1000) {
      link.waitForReadyRead(int(std::max<qint64>(1, 1000 - waited.elapsed())));
      closed = link.state() != QAbstractSocket::ConnectedState;
      take(closed);
    }
    if (!closed && !tooLarge) QThread::msleep(std::max<qint64>(0, 1000 - waited.elapsed()));
    gSuccess = true;
  }
  link.abort();
  if (tooLarge) {
    {
      QMutexLocker lock(&fLock);
      fresponse.clear();
    }
    gMessage = QStringLiteral("Response read error ") + platform::SizeLimitText(kMaxReplyBytes);
    return;
  }
  if (gSuccess) Parse(GetResponse());
}

void T_Forecourt_Interface::Parse(const QString& pReply) {
  gTransactions.clear();
  gMessage.clear();
  platform::XmlElement top;
  try {
    top = platform::ReadXmlTree(pReply, ReplyLimits());
  } catch (const platform::Exception& e) {
    gMessage = QStringLiteral("Response read error ") + e.Message();
    return;
  }
  if (top.Name != QLatin1String("Transactions")) {
    gMessage = QStringLiteral("Unable to read response");
    return;
  }
  const platform::XmlElement* root = &top;
  auto text = [&](const char* name) {
    const platform::XmlElement* n = root->Child(QLatin1String(name));
    return n ? n->AllText() : QString();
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
    for (const platform::XmlElement& t : root->Children) {
      if (t.Name != QLatin1String("Transaction")) continue;
      R_TransAction record;
      for (const platform::XmlElement& f : t.Children)
        for (const auto& [name, member] : fields)
          if (f.Name == QLatin1String(name)) record.*member = f.AllText();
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
