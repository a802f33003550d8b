// The Sureswipe terminal: framed text messages over TCP, answered by a reader thread.
#include <QtCore/QMetaObject>
#include <QtNetwork/QTcpSocket>

#include "pos/payments/Innervation.h"
#include "pos/payments/InnervationReader.h"
#include "pos/payments/Innervation_InfoU.h"

namespace {

const QString kServerClose = QStringLiteral("Server Close");
constexpr qsizetype kMaxBuffer = 64 * 1024;

struct TReplyKind {
  const char* Type;
  int Bars;  // how many "|" a whole reply of this kind has at least
};
constexpr TReplyKind kReplies[] = {{"G0810", 3}, {"E0210", 38}, {"E0212", 10}, {"G0811", 3}};

// The first whole reply in `buffer`: its kind and its length from the start of the buffer (what stands in
// front of its type belongs to it). Text in front of a later reply that never became whole is dropped.
struct TFoundReply {
  const TReplyKind* Kind = nullptr;
  qsizetype Length = 0;
};
TFoundReply NextReply(QString& buffer) {
  for (;;) {
    const TReplyKind* kind = nullptr;
    qsizetype at = -1;
    for (const TReplyKind& k : kReplies) {
      const qsizetype p = buffer.indexOf(QLatin1String(k.Type));
      if (p >= 0 && (at < 0 || p < at)) at = p, kind = &k;
    }
    if (!kind) return {};
    // The reply runs to the last "|" before the next reply's type, or to the end of what came.
    qsizetype next = -1;
    for (const TReplyKind& k : kReplies) {
      const qsizetype p = buffer.indexOf(QLatin1String(k.Type), at + 5);
      if (p >= 0 && (next < 0 || p < next)) next = p;
    }
    qsizetype length = buffer.size();
    if (next >= 0) {
      const qsizetype bar = buffer.lastIndexOf('|', next);
      length = bar >= at ? bar + 1 : next;
    }
    if (buffer.left(length).count('|') >= kind->Bars) return {kind, length};
    if (next < 0) return {};  // not whole yet: wait for the rest
    buffer.remove(0, length);  // a broken reply with another behind it
  }
}

}  // namespace

QString TInnervation_Class::BuildG0800() const { return "G0800|" + fMerchant + "|" + fTerminal + "|"; }

QString TInnervation_Class::BuildE0200() const {
  return "E0200|" + fSessionID + "|||" + fMerchant + "|" + fTerminal + "|" + fInvNumber + "|81|" + CentsText() +
         "|||||||||" + fPRQ_TranType + "|||||||";
}

QString TInnervation_Class::BuildE0202() const {
  return "E0202|" + fResponseCode + "|" + fSessionID + "||" + CentsText() + "||";
}

QString TInnervation_Class::BuildG0801() const { return "G0801|" + fSessionID + "|"; }

QByteArray TInnervation_Class::FrameTerminalMessage(const QString& pMessage) {
  QByteArray bytes;
  bytes.reserve(pMessage.size() + 6);
  bytes += QByteArray::number(pMessage.size()).rightJustified(6, '0');
  for (const QChar c : pMessage) bytes += c.unicode() < 128 ? char(c.unicode()) : '?';
  return bytes;
}

QString TInnervation_Class::GetField(const QString& pText, int n) {
  if (n < 1) return {};
  qsizetype start = 0;
  for (int i = 1; i < n; ++i) {
    const qsizetype bar = pText.indexOf('|', start);
    if (bar < 0) return {};
    start = bar + 1;
  }
  const qsizetype end = pText.indexOf('|', start);
  return end < 0 ? QString() : pText.mid(start, end - start);
}

bool TInnervation_Class::IsReplyOfType(const QString& pText, const QString& pType, int n) {
  return !pText.isEmpty() && pText.count('|') >= n && pText.contains(pType);
}

bool TInnervation_Class::ReadResponseCode(const QString& pText) {
  fResponseCode = GetField(pText, 2);
  fResponseDesc = GetField(pText, 7);
  WriteLog("Response Code : " + fResponseCode);
  return IsAcceptedTerminalCode(fResponseCode);
}

void TInnervation_Class::ReadSessionID(const QString& pText) {
  fSessionID = GetField(pText, 3);
  WriteLog("Session : " + fSessionID);
}

void TInnervation_Class::ApplyReplyStatus(const QString& pText, const QString& pType) {
  WriteLog(pType + " : " + pText);
  if (pType != "E0210") return;
  fMessage = GetField(pText, 7);
  fSuccess = false;
  if (fResponseCode == "00") {
    // The terminal approved the card; paid only once the completion exchange has finished too, and never
    // after a time-out: the cashier is then told to check the terminal.
    fApproved = true;
    fResponseDesc = fTimeOutR ? "Time out" : "Approved";
  }
}

void TInnervation_Class::FillReceiptFromE0210(const QString& pText) {
  const QString card = GetField(pText, 6);
  fInnerReceipt.AuthRef = GetField(pText, 8);
  fInnerReceipt.CardNumber = "...." + (card.size() > 4 ? card.right(4) : card);
  fInnerReceipt.UUID = GetField(pText, 35);
  fInnerReceipt.ResponseCode = fResponseCode;
  fInnerReceipt.ResponseDesc = fResponseDesc;
  fInnerReceipt.EMV_App = GetField(pText, 22);
  fInnerReceipt.EMV_AID = GetField(pText, 18);
  fInnerReceipt.EMV_TVR = GetField(pText, 19);
  fInnerReceipt.EMV_TSI = GetField(pText, 20);
  fInnerReceipt.EMV_TC = GetField(pText, 21);
}

void TInnervation_Class::SignOff() {
  if (idThreadComponent && idThreadComponent->isRunning()) idThreadComponent->RequestSignOff();
}

void TInnervation_Class::StartSureswipe() {
  if (fMerchant.trimmed().isEmpty()) {
    fMessage = "Merchant number must be supplied";
    WriteLog(fMessage);
    return;
  }
  if (fTerminal.trimmed().isEmpty()) {
    fMessage = "Please specify Terminal ID";
    WriteLog(fMessage);
    return;
  }
  idThreadComponent = std::make_unique<TSureswipeReader>(*this);
  idThreadComponent->start();
  if (!idThreadComponent->WaitConnected()) {
    idThreadComponent->wait();
    idThreadComponent.reset();
    fMessage = "Unable to connect to HOST : " + fHost + " Port : " + QString::number(fPort);
    WriteLog(fMessage);
    return;
  }
  WriteLog("Send_EFT_String(Get_G0800)");
  frmInnerInfo->ExecModal();
  // The reader closed the window as its last step; its fields are final once it has stopped.
  idThreadComponent->wait();
  if (fApproved && !fSuccess) fMessage = kCheckTerminalText;
  WriteLog(fSuccess ? "Paid" : "Not paid : " + fMessage);
  // The exchange is over: nothing more goes to the log for it.
  fLog = false;
}

TSureswipeReader::TSureswipeReader(TInnervation_Class& pTransaction)
    : fT(pTransaction), fConnectedResult(fConnected.get_future()) {}

bool TSureswipeReader::WaitConnected() { return fConnectedResult.get(); }

void TSureswipeReader::run() {
  QTcpSocket socket;
  IdTCPClient1 = &socket;
  socket.connectToHost(fT.fHost, quint16(fT.fPort));
  // The cashier waits for the connection on the till: a few seconds at most.
  const bool connected = socket.waitForConnected(std::clamp(fT.fTimeOutSec, 1000, 10000));
  fConnected.set_value(connected);
  if (!connected) {
    IdTCPClient1 = nullptr;
    return;
  }
  fSinceSent.start();
  QThread::msleep(50);
  SendTerminalMessage(fT.BuildG0800());
  while (fStage != TStage::Ended && !fStop) {
    if (fSignOffWanted.exchange(false)) SendTerminalMessage(fT.BuildG0801());
    const qint64 left = fT.fTimeOutSec - fSinceSent.elapsed();
    if (left <= 0) {
      fTimeOut = true;
      HandleTerminalReply();
      continue;
    }
    // Short waits, so that a stop reaches the reader at once.
    const bool ready = socket.bytesAvailable() > 0 || socket.waitForReadyRead(int(std::min<qint64>(left, 100)));
    const QByteArray bytes = socket.readAll();
    if (!bytes.isEmpty()) {
      for (const char b : bytes)
        if (b != 0) fT.fResponse += QChar(uchar(b) < 128 ? b : '?');
      HandleTerminalReply();
      // Far more than any reply: what holds no reply by then is dropped, and the time-out follows.
      if (fT.fResponse.size() > kMaxBuffer) {
        fT.WriteLog("Reply too long : " + fT.fResponse.left(200));
        fT.fResponse.clear();
      }
      continue;
    }
    if (!ready && socket.state() != QAbstractSocket::ConnectedState) {
      fT.fResponse = kServerClose;
      HandleTerminalReply();
    }
  }
  if (socket.state() == QAbstractSocket::ConnectedState) {
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState) socket.waitForDisconnected(1000);
  }
  IdTCPClient1 = nullptr;
  if (fStage != TStage::Ended) EndTerminalExchange();
}

void TSureswipeReader::SendTerminalMessage(const QString& pMessage) {
  if (!IdTCPClient1 || IdTCPClient1->state() != QAbstractSocket::ConnectedState) {
    fT.fResponse = kServerClose;
    fT.WriteLog("Write : " + pMessage);
    return;
  }
  fT.WriteLog("Write : " + pMessage);
  const QByteArray framed = TInnervation_Class::FrameTerminalMessage(pMessage);
  IdTCPClient1->write(framed);
  IdTCPClient1->waitForBytesWritten(1000);
  fT.WriteLog("Write : " + QString::fromLatin1(framed));
  fSinceSent.restart();
}

void TSureswipeReader::HandleTerminalReply() {
  QString& buffer = fT.fResponse;
  if (!fTimeOut) fT.WriteLog("Response : " + buffer);
  if (buffer == kServerClose) return EndTerminalExchange();
  if (fTimeOut) return HandleTimeOut();
  while (fStage != TStage::Ended) {
    if (buffer.contains("ERROR", Qt::CaseInsensitive)) {
      fT.WriteLog("Error : " + buffer);
      fT.fSuccess = false;
      if (fT.fMessage.isEmpty()) fT.fMessage = "The terminal reported an error";
      buffer.clear();
      fStage = TStage::SigningOff;
      SendTerminalMessage(fT.BuildG0801());
      fT.fLog = false;
      return;
    }
    const TFoundReply reply = NextReply(buffer);
    if (!reply.Kind) return;
    // Each reply leaves the buffer as it is handled, so one that came behind it in the same read follows.
    const QString text = buffer.left(reply.Length);
    buffer.remove(0, reply.Length);
    const QString type = QString::fromLatin1(reply.Kind->Type);
    if (type == "G0810") {
      if (fT.ReadResponseCode(text)) {
        fT.ReadSessionID(text);
        QThread::msleep(50);
        fStage = TStage::Purchasing;
        SendTerminalMessage(fT.BuildE0200());
      } else {
        fT.WriteLog("Sign on refused : " + text);
      }
    } else if (type == "E0210") {
      fT.ReadResponseCode(text);
      fT.ApplyReplyStatus(text, "E0210");
      fT.FillReceiptFromE0210(text);
      QThread::msleep(50);
      fStage = TStage::Completing;
      SendTerminalMessage(fT.BuildE0202());
    } else if (type == "E0212") {
      fT.ReadResponseCode(text);
      fT.WriteLog("E0212 : " + text);
      if (fStage == TStage::Completing && fT.fApproved && !fT.fTimeOutR) {
        fT.fCompleted = true;
        fT.fSuccess = true;
      }
      QThread::msleep(50);
      fStage = TStage::SigningOff;
      SendTerminalMessage(fT.BuildG0801());
    } else {
      fT.ReadResponseCode(text);
      fT.WriteLog("G0811 : " + text);
      return EndTerminalExchange();
    }
  }
}

void TSureswipeReader::HandleTimeOut() {
  fTimeOut = false;
  fT.WriteLog("Timeout : " + fT.fResponse);
  // What came without making a whole reply is of no use any more.
  fT.fResponse.clear();
  if (fStage == TStage::SigningOff) {
    // The terminal finished with the card or never got it: the outcome stands.
    if (fT.fMessage.isEmpty() && !fT.fSuccess) fT.fMessage = "Time Out";
    return EndTerminalExchange();
  }
  fT.fTimeOutR = true;
  fT.fResponseCode = "68";
  fT.fResponseDesc = "Time Out";
  fT.fSuccess = false;
  if (fT.fMessage.isEmpty()) fT.fMessage = "Time Out";
  if (fT.fInnerReceipt.ResponseCode.isEmpty()) {
    fT.fInnerReceipt.ResponseCode = "68";
    fT.fInnerReceipt.ResponseDesc = "Time Out";
  }
  if (fStage == TStage::SigningOn || fTimeOutCompletionSent) {
    fStage = TStage::SigningOff;
    SendTerminalMessage(fT.BuildG0801());
  } else {
    fTimeOutCompletionSent = true;
    fStage = TStage::Completing;
    SendTerminalMessage(fT.BuildE0202());
  }
}

void TSureswipeReader::EndTerminalExchange() {
  fT.WriteLog("Do disconnect : " + fT.fResponse);
  if (fT.fResponse == kServerClose && fT.fMessage.isEmpty() && !fT.fSuccess)
    fT.fMessage = "The terminal closed the connection";
  fStage = TStage::Ended;
  if (TfrmInnerInfo* window = fT.frmInnerInfo)
    QMetaObject::invokeMethod(window, [window] { window->Finish(); }, Qt::QueuedConnection);
}
