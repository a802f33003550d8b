// One card transaction: its checks, receipt, day log and the parts every terminal shares.
#include "pos/payments/Innervation.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>
#include <QtSerialPort/QSerialPort>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/SettingsFiles.h"
#include "pos/payments/InnervationReader.h"
#include "pos/payments/Innervation_InfoU.h"
#include "pos/payments/frmPaymentPrompU.h"

using platform::Currency;

TInnervation_Class* CurrentInnervation = nullptr;

const char* const kCheckTerminalText =
    "The terminal approved the card but the exchange did not finish. Check the terminal before taking the "
    "payment again.";

namespace {

const QString kDefaultLogFolder = QStringLiteral("Quel_TR_Log");

// The amount as the till shows money: currency symbol and two decimals in the till's number format.
QString CurrencyText(Currency amount) {
  // Format's "." becomes the locale's decimal point: in a decimal-comma locale 12.50 reads
  // "12,50", with the symbol and a space in front when the locale has one.
  const QLocale locale;
  QString text = amount.Format(2);
  text.replace('.', locale.decimalPoint());
  const QString symbol = locale.currencySymbol();
  return symbol.isEmpty() ? text : symbol + " " + text;
}

// The same number text without the symbol, for the amount fields of the receipt.
QString FixedTwo(Currency amount) {
  QString text = amount.Format(2);
  text.replace('.', QLocale().decimalPoint());
  return text;
}

}  // namespace

QString InnervationLogFolder() {
  QString name = platform::IniFile(settings::TerminalSettingsFileName())
                     .ReadString("Innervation", "LogFolder", kDefaultLogFolder)
                     .trimmed();
  // Backslashes are turned first, so that "..\logs" meets the "../" test below like "../logs"
  // does.
  name.replace('\\', '/');
  // Folding the path first lets a test of its start suffice: "a/../../b" becomes "../b" and falls
  // back to the default folder.
  const QString clean = QDir::cleanPath(name);
  // Only a folder below the program folder: the log must not land anywhere a setting points.
  if (clean.isEmpty() || clean == "." || QDir::isAbsolutePath(clean) || clean == ".." || clean.startsWith("../"))
    return platform::ProgramFolder() + kDefaultLogFolder;
  return platform::ProgramFolder() + clean;
}

// Accepted is wider than approved. On the sign-on reply each of these codes lets the purchase go
// out, but ApplyReplyStatus sets fApproved for "00" alone.
bool IsAcceptedTerminalCode(const QString& pCode) {
  static const QStringList accepted = {"00", "08", "10", "11", "16"};
  return accepted.contains(pCode);
}

// Sends nothing: it takes the values over, prepares the log and the wait window, and sets up what
// the integration type needs. A constructor has no result to return, so a bad port is left in
// fError and fMessage, and ProcessPayment then returns at once.
TInnervation_Class::TInnervation_Class(const QString& pIntegrationType, const QString& pPaymentOption,
                                       const QString& pStaffKey, Currency pAmount, Currency pPOSCashBack,
                                       const QString& pInvNumber, const QString& pMerchant,
                                       const QString& pTerminal, const QString& pType, const QString& pHost,
                                       const QString& pPort, int pTimeOut, const QString& pPOS,
                                       const QString& pStore, const QString& pChain, bool pLog) {
  const QUuid guid = QUuid::createUuid();
  fDebug = false;
  fError = false;
  fLog = pLog;
  const QString folder = InnervationLogFolder();
  // The name is fixed here, so a transaction that runs past midnight stays in the file of the day
  // it began.
  fFileName = folder + "/Quel_TR_Log" + platform::Clock::Date().toString("ddMMyyyy") + ".log";
  if (fLog) {
    // A log that cannot be set up is switched off and the payment goes on without it.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) fLog = false;
    // Card logs are for the store's own eyes.
    if (fLog && !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
      fLog = false;
  }

  fpaymentOption = pPaymentOption;
  fStaffKey = pStaffKey;
  fHost = pHost;
  // Holds milliseconds: the waits compare it directly with QElapsedTimer::elapsed().
  fTimeOutSec = pTimeOut;
  fIntegrationType = pIntegrationType;
  fInvNumber = pInvNumber;
  f_Amount = pAmount;
  f_EFT_Amount = pAmount;
  fCash = pPOSCashBack;
  fMerchant = pMerchant;
  fTerminal = pTerminal;
  fType = pType;
  fPOS = pPOS;
  fStore = pStore;
  fChain = pChain;
  fRef_GUID = guid.toString(QUuid::WithBraces);

  const QString upperType = pType.toUpper();
  // "PAYMENT" and "POS CASH BACK" both keep "00". BuildE0200 puts this code into the purchase
  // request.
  fPRQ_TranType = "00";
  if (upperType == "CASH BACK") fPRQ_TranType = "09";
  if (upperType == "REFUND") fPRQ_TranType = "20";

  if (fIntegrationType == "Sureswipe") {
    // Padded before the receipt is filled below, so receipt and messages carry the same text. A
    // merchant number gets spaces on its right up to 15 characters.
    fMerchant = pMerchant.trimmed().leftJustified(15, ' ');
    // Cut to 12 characters, then filled with zeros on the left: "INV-42" becomes "000000INV-42",
    // and a thirteenth character would be dropped.
    fInvNumber = pInvNumber.left(12).trimmed().rightJustified(12, '0');
  }

  fSessionID.clear();
  fResponse.clear();
  fResponseCode.clear();
  fResponseDesc.clear();
  fMessage.clear();
  fPrompt = true;
  fTimeOutR = false;
  fSuccess = false;

  fInnerReceipt = RInnerReceipt();
  fInnerReceipt.TranType = fType.toUpper();
  fInnerReceipt.MerchantID = fMerchant;
  fInnerReceipt.TerminalID = fTerminal;
  fInnerReceipt.MerchantRef = fInvNumber;
  fInnerReceipt.EFTAmount = FixedTwo(f_Amount);
  fInnerReceipt.TenderAmount = FixedTwo(f_Amount);
  fInnerReceipt.CashBack = fCash;

  if (fIntegrationType == "Interswitch") {
    // Only set up here, with pHost as the port's name; ProcessPayment_InterSW opens it. For the
    // other integrations the pointer stays null, and that method returns early on it.
    fComport = std::make_unique<QSerialPort>();
    fComport->setPortName(pHost);
    fComport->setBaudRate(QSerialPort::Baud115200);
    fComport->setDataBits(QSerialPort::Data8);
    fComport->setStopBits(QSerialPort::OneStop);
    fComport->setParity(QSerialPort::NoParity);
    fComport->setFlowControl(QSerialPort::NoFlowControl);
  }

  frmInnerInfo = new TfrmInnerInfo();
  frmInnerInfo->lbAmount->setText(CurrencyText(f_Amount));
  frmInnerInfo->pnInfo->setText(fType + " - EFT");
  frmInnerInfo->g_Type = fIntegrationType;

  if (fIntegrationType == "Sureswipe") {
    WriteLog("Host -> " + fHost);
    bool ok = false;
    const int port = pPort.trimmed().toInt(&ok);
    // Text that is no number, blank included, gives the default, while a number out of range is an
    // error. The reader casts the port to 16 bits, so 70000 would otherwise connect to 4464.
    fPort = ok ? port : 4245;
    if (fPort < 1 || fPort > 65535) {
      fError = true;
      fMessage = "Error -> Invalid port " + pPort.trimmed();
      WriteLog(fMessage);
    }
  }
}

TInnervation_Class::~TInnervation_Class() {
  // A worker's completion touches this transaction: it runs here, before the transaction goes.
  for (T_TJ_Pay* worker : {fPayment.data(), fReversal.data()})
    if (worker) {
      worker->FinishNow();
      delete worker;
    }
  if (idThreadComponent) {
    // Stop only sets a flag. The reader looks at it between waits of at most 100 ms, and wait() is
    // needed because its thread uses this object's fields until it ends.
    idThreadComponent->Stop();
    idThreadComponent->wait();
  }
  if (fComport && fComport->isOpen()) fComport->close();
  // Deleted after the reader has ended, as the reader posts its Finish call to this window. A call
  // still queued then is dropped with the window.
  delete frmInnerInfo;
}

void TInnervation_Class::ProcessPayment() {
  if (fError) return;
  // A refused check leaves just the message: fSuccess is still false and fResponseCode still empty
  // from the constructor.
  const auto fail = [this](const QString& message) {
    fMessage = message;
    WriteLog(message);
  };
  if (fInvNumber.trimmed().isEmpty()) return fail("Please supply Invoice Number");
  // Refunds need a positive amount too; the direction lies in the type, not in the sign.
  if (f_Amount <= Currency()) return fail("Amount is not allowed");
  const QString type = fType.trimmed().toUpper();
  if (type != "PAYMENT" && type != "REFUND" && type != "CASH BACK" && type != "POS CASH BACK")
    return fail("Tran type not allowed " + fType);
  if (type == "POS CASH BACK" && fIntegrationType != "Transaction Junction")
    return fail("Pos Cash Back not allowed on integration");

  if (fIntegrationType == "Sureswipe") {
    StartSureswipe();
  } else if (fIntegrationType == "Interswitch") {
    TfrmPaymentPrompt prompt;
    const int result = prompt.ShowModal();
    const QString key = prompt.edtUserKey->text().trimmed();
    const QString option = prompt.cbPaymentOption->currentText();
    if (result == platform::mrOk && !key.isEmpty() && !option.isEmpty()) {
      // The cashier's choice replaces the option and key given to the constructor, and must be
      // stored before the request is built from them.
      fpaymentOption = option.toLower();
      fStaffKey = key;
      ProcessPayment_InterSW();
    } else {
      // OK with an empty key or option ends here as well, just like a cancel, and the port is
      // never opened.
      fResponseCode = "-1";
      fSuccess = false;
      fResponseDesc = "User cancel";
    }
  } else if (fIntegrationType == "Transaction Junction") {
    frmInnerInfo->gInnervation_Unit = this;
    // Started before the window is shown, because ExecModal holds this method until the wait is
    // over.
    StartTJPayment();
    frmInnerInfo->ExecModal();
  }
}

QString TInnervation_Class::CentsText() const {
  QString text = f_Amount.Format(2);
  text.remove(',').remove('.');
  return text;
}

// Works on a copy, so the reply that is parsed later keeps its full text. WriteLog passes each
// line through here.
QString TInnervation_Class::ScrubForLog(const QString& pText) const {
  QString text = pText;
  // The user payment key, wherever it stands.
  static const QRegularExpression staff("(<staff[^>]*>)[^<]*(</staff>)", QRegularExpression::CaseInsensitiveOption);
  text.replace(staff, "\\1****\\2");
  // A key under four characters is masked only inside its tag; replaced everywhere, a key like
  // "12" would also blank parts of amounts and codes.
  if (fStaffKey.size() >= 4) text.replace(fStaffKey, "****");
  // The card number field of a purchase reply: its last four only.
  for (qsizetype at = text.indexOf("E0210"); at >= 0; at = text.indexOf("E0210", at + 5)) {
    qsizetype start = text.lastIndexOf('|', at) + 1;  // where the reply's first field begins
    // Passing five bars leads to the sixth field, the one FillReceiptFromE0210 reads as the card
    // number. With fewer bars start becomes -1 and this reply is skipped.
    for (int bar = 0; bar < 5 && start >= 0; ++bar) {
      const qsizetype next = text.indexOf('|', start);
      start = next < 0 ? -1 : next + 1;
    }
    if (start < 0) continue;
    const qsizetype end = text.indexOf('|', start);
    if (end < 0) continue;
    const QString card = text.mid(start, end - start);
    // Shortening the text here leaves `at` valid, since the card field stands behind the type.
    // Four characters or fewer stay as they are.
    if (card.size() > 4) text.replace(start, end - start, "...." + card.right(4));
  }
  // Any other run of digits as long as a card number.
  static const QRegularExpression pan("(?<![0-9])[0-9]{9,15}([0-9]{4})(?![0-9])");
  text.replace(pan, "....\\1");
  return text;
}

// Called from the UI thread and from the reader thread. The file is opened and closed for each
// line, and a failure switches the log off for the rest of the transaction without touching the
// payment.
void TInnervation_Class::WriteLog(const QString& pText) {
  if (!fLog) return;
  QMutexLocker lock(&fLogLock);
  // Asked again under the lock: the other thread may have switched the log off while this one
  // waited.
  if (!fLog) return;
  const QDateTime now = platform::Clock::Now();
  const QString line = fTerminal + " - " + QLocale().toString(now.date(), QLocale::ShortFormat) + " " +
                       now.time().toString("HH:mm:ss") + " : " + ScrubForLog(pText) + "\n";
  QFile file(fFileName);
  // Must be asked before open(), which creates the file.
  const bool fresh = !file.exists();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
    fLog = false;
    return;
  }
  // Narrowed before the first line is written into the new file.
  if (fresh) file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray bytes = line.toUtf8();
  if (file.write(bytes) != bytes.size() || !file.flush()) fLog = false;
}
