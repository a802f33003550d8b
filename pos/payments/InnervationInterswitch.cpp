// The Interswitch terminal: one XML request on a serial port, its reply polled by the wait window.
#include <QtCore/QXmlStreamReader>
#include <QtSerialPort/QSerialPort>

#include "platform/Exception.h"
#include "pos/payments/Innervation.h"
#include "pos/payments/Innervation_InfoU.h"

namespace {

// More than any reply the terminal sends: beyond it the text is taken as it stands, and refused.
constexpr qsizetype kMaxReply = 64 * 1024;
// Its presence marks a reply as whole, and its length tells where to cut off what follows.
const QString kReplyEnd = QStringLiteral("</transResponse>");

// One byte per character, the counterpart of the fromLatin1 used on reading: "é" goes out as the
// single byte E9.
QByteArray LowBytes(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  for (const QChar c : text) bytes += char(c.unicode() & 0xFF);
  return bytes;
}

}  // namespace

QString TInnervation_Class::BuildInterswitchRequest(const QString& pOption) const {
  const QString option = pOption.toLower();
  // Options go out in lower case except these two, so "Card" is sent as "card" and "qr" as "QR".
  QString sent = option;
  if (option == "qr") sent = "QR";
  if (option == "ussd") sent = "USSD";
  const QString accountType = option == "card" ? "savings" : "default";
  QString amount = f_Amount.Format(2);
  amount.replace(',', '.');
  // Escaping keeps a "&" or "<" in the key from breaking the XML. ScrubForLog finds the key by the
  // staff tag, so the tag's name must stay the same in both places.
  return "\r\n<request><command>purchase</command><amount>" + amount.toHtmlEscaped() + "</amount>" +
         "<accounttype>" + accountType + "</accounttype>" + "<paymentOption>" + sent.toHtmlEscaped() +
         "</paymentOption>" + "<staff>" + fStaffKey.toHtmlEscaped() + "</staff>" + "</request>";
}

// A failure before the wait leaves fSuccess false and the reason in fMessage, and the wait window
// is not shown.
void TInnervation_Class::ProcessPayment_InterSW() {
  if (fError || !fComport) return;
  if (!fComport->open(QIODevice::ReadWrite)) {
    fMessage = "Unable to open the card terminal's port " + fHost + " : " + fComport->errorString();
    WriteLog(fMessage);
    return;
  }
  QString request = "\r\n" + BuildInterswitchRequest(fpaymentOption);
  // Takes out every space, also one inside the key: "12 34" goes out as "1234".
  request.remove(' ');
  const QByteArray bytes = LowBytes(request);
  // write() may only queue the bytes, so the request counts as sent once they have left within two
  // seconds.
  const bool written = fComport->write(bytes) == bytes.size() && fComport->waitForBytesWritten(2000);
  WriteLog(request);
  if (!written) {
    fMessage = "Unable to write to the card terminal's port " + fHost + " : " + fComport->errorString();
    WriteLog(fMessage);
    fComport->close();
    return;
  }
  fResponse.clear();
  // A running timer means that a request is out: ReadPayment_InterSW measures the time-out by it
  // and takes a closed port for an error.
  fInterswitchWait.start();
  // Set before ExecModal, as the window needs the transaction while it waits.
  frmInnerInfo->gInnervation_Unit = this;
  frmInnerInfo->ExecModal();
  fInterswitchWait.invalidate();
  if (fComport->isOpen()) fComport->close();
}

bool TInnervation_Class::IsWholeInterswitchReply(const QString& pText) {
  const QString text = pText.trimmed();
  if (text.isEmpty()) return false;
  if (!text.startsWith('<')) return true;  // not XML, and no more will make it so
  // With the end tag present nothing is parsed here, so stray bytes behind it do not matter.
  if (text.contains(kReplyEnd) || text.size() > kMaxReply) return true;
  // Only a premature end means that more may come: "<transResponse><RespCode>0" waits on, while
  // "<a></b>" can never become valid and counts as whole, to be refused by ReadInterswitchReply.
  QXmlStreamReader xml(text);
  while (!xml.atEnd()) xml.readNext();
  return xml.error() != QXmlStreamReader::PrematureEndOfDocumentError;
}

// True ends the polling, with the outcome in the fields; false asks for another poll. A read error
// throws.
bool TInnervation_Class::ReadPayment_InterSW() {
  const auto readError = [this](const QString& why) {
    // The outcome is stored before the throw, so the payment reads as failed however the exception
    // is handled.
    WriteLog("Read error : " + why);
    fSuccess = false;
    fResponseDesc = fMessage = "Comport read error";
    throw platform::Exception(why);
  };
  if (!fComport || !fComport->isOpen()) {
    // Closed under the wait (the line went dead) is a read error; never opened, there is nothing to read.
    if (fInterswitchWait.isValid()) readError("The port closed");
    return true;
  }
  const QByteArray bytes = fComport->readAll();
  const QSerialPort::SerialPortError error = fComport->error();
  if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError) {
    // Taken before clearError(), which resets it.
    const QString why = fComport->errorString();
    fComport->clearError();
    readError(why);
  }
  if (bytes.isEmpty()) {
    WriteLog("No Data");
  } else {
    // A reply may arrive in pieces over several polls, so they are gathered until the text is
    // whole.
    fResponse += QString::fromLatin1(bytes);  // one character per byte
  }
  if (IsWholeInterswitchReply(fResponse)) {
    // Logged whole, so that no key or card number slips through between two pieces.
    WriteLog(fResponse);
    const qsizetype end = fResponse.indexOf(kReplyEnd);
    if (fResponse.size() > kMaxReply && end < 0) {
      fSuccess = false;
      fResponseCode = "-1";
      fResponseDesc = "Response not valid";
      fInnerReceipt.ResponseCode = "ER";
      return true;
    }
    // Cut right behind the end tag, because the parser would report bytes after the root element
    // as an error.
    ReadInterswitchReply(end < 0 ? fResponse : fResponse.left(end + kReplyEnd.size()));
    return true;
  }
  // No wait is endless: without a whole reply in time the payment has failed.
  if (fInterswitchWait.isValid() && fInterswitchWait.elapsed() >= fTimeOutSec) {
    WriteLog("Timeout : " + fResponse);
    fSuccess = false;
    fResponseCode = "-1";
    fResponseDesc = "Time Out";
    fMessage = "Time Out";
    fInnerReceipt.ResponseDesc = "Time Out";
    return true;
  }
  return false;
}

void TInnervation_Class::ReadInterswitchReply(const QString& pText) {
  // Starts from failure, so each early return below leaves the payment unpaid.
  fResponseCode = "-1";
  fSuccess = false;
  fResponseDesc = "Response code not found";
  if (pText.isEmpty()) return;

  static const QStringList wanted = {"AuthCode", "RespMessage", "paymentOption", "TerminalId", "RespCode"};
  QHash<QString, QString> found;
  QStringList path;
  bool anyElement = false;
  QXmlStreamReader xml(pText.trimmed());
  while (!xml.atEnd() && !xml.hasError()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      anyElement = true;
      const QString name = xml.name().toString();
      // Takes only direct children of transResponse, and the first of each name: a RespCode nested
      // deeper or repeated later does not change the result.
      if (!path.isEmpty() && path.last() == "transResponse" && wanted.contains(name) && !found.contains(name)) {
        const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        if (!xml.hasError()) found.insert(name, value);
        continue;  // the element's end has been read with its text
      }
      path.append(name);
    } else if (token == QXmlStreamReader::EndElement && !path.isEmpty()) {
      path.removeLast();
    }
  }
  // Broken XML discards everything found, even a RespCode of "00". Text without a single element
  // goes on and ends below as a missing code.
  if (xml.hasError() && anyElement) {
    fSuccess = false;
    fResponseDesc = "Response not valid";
    return;
  }
  // Copied before the code is looked at, so a declined or codeless reply still puts the terminal's
  // own message on the receipt.
  if (found.contains("AuthCode")) fInnerReceipt.AuthRef = found["AuthCode"];
  if (found.contains("RespMessage")) fInnerReceipt.ResponseDesc = found["RespMessage"];
  // "card" becomes "CARD PAYMENT".
  if (found.contains("paymentOption")) fInnerReceipt.TranType = (found["paymentOption"] + " PAYMENT").toUpper();
  if (found.contains("TerminalId")) fInnerReceipt.TerminalID = found["TerminalId"];
  if (!found.contains("RespCode")) {
    fInnerReceipt.ResponseCode = "ER";
    fSuccess = false;
    fResponseDesc = "Response code not found";
    return;
  }
  fResponseCode = found["RespCode"];
  fInnerReceipt.ResponseCode = fResponseCode;
  fSuccess = false;
  if (fResponseCode == "00") {
    if (fTimeOutR) {
      fResponseDesc = "Time out";
    } else {
      fSuccess = true;
      fResponseDesc = "Approved";
    }
  }
}
