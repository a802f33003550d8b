/*
 * Runs one request to the local server on a thread of its own and reports the outcome to a
 * receiver. The constructor copies the request and starts the thread; run picks the work by
 * connection name, and Call probes the server, opens a connection and turns exceptions into
 * fMessage. Work on the receiver goes through OnMainThread, which blocks until it is done, so the
 * fields need no lock. The thread deletes itself after it finishes.
 */
#include "warehouse/LocalLoadThread.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QSaveFile>
#include <QtNetwork/QTcpSocket>

#include "platform/Csv.h"
#include "shared/LocalServerEndpoint.h"
#include "shared/LocalServerProxyU.h"

namespace warehouse {

namespace {

// Days since 30 December 1899 with the time of day as the fraction, as the server takes date-times.
double DayCount(const QDateTime& at) {
  // An invalid date-time becomes 0. For 1 January 1900 at 06:00 the date gives 2 days and 21600000
  // of 86400000 milliseconds give 0.25, so the result is 2.25.
  if (!at.isValid()) return 0;
  return double(QDate(1899, 12, 30).daysTo(at.date())) + at.time().msecsSinceStartOfDay() / 86400000.0;
}

// "name=value" items separated by commas only, as the list reads them.
QMap<QString, QString> NamedValues(const QString& text) {
  QMap<QString, QString> values;
  for (const QString& item : platform::SplitCsvLine(text)) {
    // Only the first equals sign splits, so "Note=a=b" keeps "a=b" as its value. Items without a
    // name or without a sign are dropped, and for a repeated name the first value wins.
    const int eq = item.indexOf(u'=');
    if (eq > 0 && !values.contains(item.left(eq))) values.insert(item.left(eq), item.mid(eq + 1));
  }
  return values;
}

QString ReasonOf(const std::exception& e) {
  // Server errors bring their own code. Other exceptions get "-999;" in front, so the text has the
  // same "code;text" form either way.
  if (const auto* s = dynamic_cast<const ServerMethodError*>(&e)) return s->CodedText();
  return QStringLiteral("-999;") + QString::fromLocal8Bit(e.what());
}

}  // namespace

RSlipTexts SlipTexts(const QString& pHeader, const QString& pLines) {
  // A name missing from the header reads as an empty string, so the totals and summary keep their
  // fixed layout; the email, cell and address lines are left out instead.
  const QMap<QString, QString> h = NamedValues(pHeader);
  const QString crlf = QStringLiteral("\r\n");
  RSlipTexts s;
  s.pClientName = h.value("Company");
  if (!h.value("Email").isEmpty()) s.pSlipAddress += h.value("Email") + crlf;
  if (!h.value("Cell").isEmpty()) s.pSlipAddress += h.value("Cell") + crlf;
  if (!h.value("Adress").isEmpty()) s.pSlipAddress += h.value("Adress");
  s.pInvoiceDate = h.value("Date");
  s.pTotals = "Total: " + h.value("Total") + crlf + "VAT: " + h.value("VAT") + crlf + crlf + h.value("Amount") + crlf +
              h.value("Change");
  s.pSummary = "ServedBy: " + h.value("ServedBy") + crlf + "Item Count: " + h.value("ItemCount") + crlf +
               h.value("TaxVAT") + crlf + "INV: " + h.value("InvoiceNo") + crlf + crlf + h.value("Comment");
  for (const QString& line : platform::SplitCsvLine(pLines)) {
    if (line.isEmpty()) continue;
    // What follows the equals sign is printed: "1=Tea" gives "Tea". An item without a sign still
    // adds a blank line, whereas an empty item adds nothing.
    const int eq = line.indexOf(u'=');
    s.pOrderItems += (eq < 0 ? QString() : line.mid(eq + 1)) + crlf;
  }
  return s;
}

bool CopyDownload(const QByteArray& stream, qint64 pSize, QByteArray& out) {
  out.clear();
  if (pSize == 0) return false;
  // A block shorter than 1024 bytes ends the copy. 2500 bytes come as 1024, 1024 and 452; exactly
  // 2048 need a third, empty block to stop. The result is true only if the total equals the
  // announced size, so a cut-off download is caught, and a size of 0 counts as failure.
  qint64 at = 0;
  for (;;) {
    const QByteArray block = stream.mid(at, 1024);
    out += block;
    at += block.size();
    if (block.size() < 1024) break;
  }
  return out.size() == pSize;
}

TLocalLoadThread::TLocalLoadThread(ILocalLoadReceiver* receiver, QObject* receiverObject, const RLocalRequest& r)
    : fReceiver(receiver),
      fReceiverObject(receiverObject),
      fUserID(r.pUserID),
      fAddGRV(r.pAddGRV),
      fGRVNote(r.pGRVNote),
      fGRVVAT(r.pGRVVAT.trimmed().isEmpty() ? QStringLiteral("0") : r.pGRVVAT.trimmed()),
      fInvRef(r.pInvRef.isEmpty() ? QStringLiteral("0") : r.pInvRef),
      fPrompt(r.pPrompt),
      fPreviewFlag(r.PreviewFlag),
      fResendFlag(r.ResendFlag),
      fResendFlag_Cancel(r.ResendFlag_Cancel),
      fPrinter(r.pPrinter),
      fServerTableNum(r.pServerTableNum),
      fGet_POS_Location(r.pGet_POS_Location),
      fServerName(r.pServerName),
      fTableTime(r.pTableTime),
      fTableDate(r.pTableDate),
      fOrder_Box(r.Stream_Order_Box),
      fConfirmed_Box(r.Stream_Confirmed_Box),
      fWarehouseID(r.pWarehouseID),
      fPassword(r.pPassword),
      fJsonString(r.pJsonString),
      fPort(r.pPort),
      fIP(r.pIP),
      fConnection(r.pConnection),
      fFileToUpload(r.pFileToUpload),
      fRowCount(r.pRowCount) {
  // The connection is made before the start, so even a very short run cannot finish unnoticed.
  // Starting comes last because run reads the fields set above. Whoever creates the object must
  // not delete it after it has finished.
  connect(this, &QThread::finished, this, &QObject::deleteLater);
  start();
}

// Destroying a QThread that still runs ends the program, so the destructor waits for run to
// return.
TLocalLoadThread::~TLocalLoadThread() { wait(); }

void TLocalLoadThread::OnMainThread(const std::function<void()>& work) {
  QObject* target = fReceiverObject.data();
  if (!target) return;
  // The blocking call is what lets the callers capture locals and fields by reference, and read
  // results straight afterwards. It must come from the worker: called on the target's own thread
  // it would deadlock. Without a target the work is skipped.
  QMetaObject::invokeMethod(target, work, Qt::BlockingQueuedConnection);
}

void TLocalLoadThread::run() {
  using Proxy = LocalServerProxyU::TServerMethods1Client;
  const QString& k = fConnection;
  if (k == "test") Call([this](Proxy& p) { TestConnection(p); });
  else if (k == "Stock_Local") Call([this](Proxy& p) { DownloadDataSet(p, "Stock_Local"); });
  else if (k == "POS_Local") Call([this](Proxy& p) {
      DownloadDataSet(p, "POS_Local");
      DownloadButtons(p);
    });
  else if (k == "products" || k == "pos" || k == "stockTake") Call([this](Proxy& p) { UploadFile(p); });
  else if (k == "print") Call([this](Proxy& p) { PrintLabel(p); });
  else if (k == "user") Call([this](Proxy& p) { LoadUsers(p); });
  else if (k == "print_order") Call([this](Proxy& p) { PrintOrder(p); });
  else if (k == "print_slip") Call([this](Proxy& p) { PrintSlip(p); });
  // The report is sent after failed requests too, with the reason in fMessage. For an unreachable
  // server it follows the StopWait call.
  OnMainThread([this] {
    fReceiver->ProcessThreadResponse(fConnection, fMessage, fFileToUpload, fdataset, fRef, fInvRef, fPrompt);
  });
}

bool TLocalLoadThread::ServerReachable() {
  // The range is checked before the cast, since 65537 would otherwise wrap round to port 1.
  if (fPort <= 0 || fPort > 65535) return false;
  QTcpSocket probe;
  probe.connectToHost(fIP, quint16(fPort));
  const bool reached = probe.waitForConnected(kReachTimeoutMs);
  probe.abort();
  return reached;
}

void TLocalLoadThread::Call(const std::function<void(LocalServerProxyU::TServerMethods1Client&)>& call) {
  // The short probe keeps an absent server from holding the request beyond the probe's time limit.
  if (!ServerReachable()) {
    fMessage = kUnreachableText;
    OnMainThread([this] { fReceiver->StopWait(); });
    return;
  }
  try {
    // Its own connection and proxy, gone when the request ends whatever happened.
    ServerMethodEndpoint endpoint = LocalServerEndpoint(fIP, quint16(fPort));
    endpoint.ConnectTimeoutMs = kReachTimeoutMs;
    const ServerMethodClient SQLConnect(endpoint);
    // The proxy holds a pointer to SQLConnect, so it is declared after it and destroyed before it.
    LocalServerProxyU::TServerMethods1Client proxy(&SQLConnect);
    call(proxy);
  } catch (const std::exception& e) {
    // A failed request still says why, so the caller never takes it for a success.
    if (fMessage.isEmpty()) fMessage = ReasonOf(e);
  }
}

void TLocalLoadThread::TestConnection(LocalServerProxyU::TServerMethods1Client& p) {
  // The server reverses the text, so a working connection answers "Connected".
  fMessage = p.ReverseString(QStringLiteral("detcennoC"));
}

void TLocalLoadThread::LoadUsers(LocalServerProxyU::TServerMethods1Client& p) {
  fMessage.clear();
  // Failures are caught here rather than in Call, so the user reads the text about missing user
  // data unless the server already gave a reason.
  try {
    const QJsonValue packet = p.GetUsersInfo(fPassword, fWarehouseID, fMessage);
    for (const QJsonValue& row : packet.toArray()) {
      const QJsonObject o = row.toObject();
      fdataset << RStaffRow{o.value("Staff").toString(), o.value("USERID").toVariant().toInt()};
    }
  } catch (const std::exception&) {
    if (fMessage.isEmpty()) fMessage = kNoUserDataText;
  }
}

void TLocalLoadThread::UploadFile(LocalServerProxyU::TServerMethods1Client& p) {
  fMessage.clear();
  QFile file(fFileToUpload);
  if (!file.open(QIODevice::ReadOnly)) {
    fMessage = "-999;The upload file could not be read: " + QFileInfo(fFileToUpload).fileName();
    return;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  fMessage = p.Upload_CSV_Data(fPassword, fConnection, QFileInfo(fFileToUpload).fileName(), fWarehouseID, fConnection,
                               bytes, fAddGRV, fGRVNote, fGRVVAT, fUserID, fRef);
}

void TLocalLoadThread::PrintLabel(LocalServerProxyU::TServerMethods1Client& p) {
  fMessage = p.Print_Label_Text(fPassword, fJsonString);
}

void TLocalLoadThread::PrintOrder(LocalServerProxyU::TServerMethods1Client& p) {
  fMessage.clear();
  bool ok = false;
  // A blank reference was turned into "0" by the constructor and so passes as table 0. Other text
  // that is no number stops here, before anything is sent.
  const int openTable = fInvRef.trimmed().toInt(&ok);
  if (!ok) {
    fMessage = "-999;The order's open table is not a number: " + fInvRef;
    return;
  }
  // The tablet's order has no patron count of its own: one patron.
  p.Print_DLL_Orders(fPassword, fPreviewFlag, fResendFlag, fResendFlag_Cancel, fPrinter, fServerTableNum,
                     fGet_POS_Location, fServerName, DayCount(fTableTime), DayCount(fTableDate), openTable, fRowCount,
                     1, fOrder_Box.value_or(QByteArray()), fConfirmed_Box.value_or(QByteArray()), fMessage);
}

void TLocalLoadThread::PrintSlip(LocalServerProxyU::TServerMethods1Client& p) {
  fPreviewFlag = false;  // a slip always prints
  // The slip travels in fields named for other requests: fGRVNote carries the header values and
  // fJsonString the item lines.
  const RSlipTexts s = SlipTexts(fGRVNote, fJsonString);
  p.Print_DLL_App_Receipt(fPassword, fPreviewFlag, s.pClientName, s.pSlipAddress, s.pClientAddress, s.pInvoiceDate,
                          s.pOrderItems, s.pTotals, s.pSummary);
}

void TLocalLoadThread::DownloadDataSet(LocalServerProxyU::TServerMethods1Client& p, const QString& pKind) {
  bool failed = false;
  try {
    QByteArray stream;
    qint64 size = 0;
    fMessage = p.Export_CSV_Data(fPassword, pKind, fWarehouseID, stream, size, fUserID);
    // An empty message means that data came along; otherwise the server's text is passed on and no
    // file is touched.
    if (fMessage.isEmpty()) {
      QByteArray data;
      failed = !CopyDownload(stream, size, data);
      if (!failed) {
        // QSaveFile replaces the target only on commit, so a failed write leaves the earlier file
        // whole.
        QSaveFile out(fFileToUpload);
        failed = !out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit();
      }
    }
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) fMessage = kDownloadFailedText + fMessage;
}

void TLocalLoadThread::DownloadButtons(LocalServerProxyU::TServerMethods1Client& p) {
  bool failed = false;
  try {
    fMessage.clear();
    QByteArray stream;
    qint64 size = 0;
    // On false the server's own reason is already in fMessage and is reported without the
    // download-failed text.
    if (!p.SyncExportData(fMessage, fPassword, fWarehouseID, fUserID, stream, size)) return;
    QByteArray data;
    failed = !CopyDownload(stream, size, data);
    if (!failed) {
      const QString zip = QFileInfo(fFileToUpload).absolutePath() + "/buttons.zip";
      QSaveFile out(zip);
      failed = !out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit();
      if (!failed) {
        fMessage.clear();
        // The tablet database is the main thread's: the load runs there.
        OnMainThread([&] { fMessage = fReceiver->SyncWithServer(zip); });
        // The load has finished by now because OnMainThread blocks, so the archive is no longer
        // needed, whatever the load's message says.
        QFile::remove(zip);
      }
    }
  } catch (const std::exception&) {
    failed = true;
  }
  if (failed) fMessage = kDownloadFailedText + fMessage;
}

}  // namespace warehouse
