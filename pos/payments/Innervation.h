#pragma once
// The card terminal (the "innervation" integration): the settings the main form holds for it, which the
// program settings, the start-up's integration flags, the tender and the cash office's cash back read;
// and one card transaction on the store's terminal with its outcome and card receipt.

#include <QtCore/QElapsedTimer>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <atomic>
#include <memory>

#include "platform/Currency.h"
#include "pos/payments/TJ_Pay.h"

struct RInnerAuth {
  QString IntType;      // "Sureswipe", "Interswitch" or "Transaction Junction"; "Sureswipe" when none is given
  QString Merchant_No;  // merchant number at the provider
  QString Terminal;     // terminal id
  QString Host_IP;      // the terminal's host, serial port or service address, by IntType
  QString Host_PORT;
  int TimeOut = 0;               // reply time-out in milliseconds
  bool Log = false;              // write the EFT log file
  bool TestMode = false;         // approve without a terminal
  bool TenderDefault = false;    // the tender opens on the card tender
  bool OverrideRPrompt = false;  // print the card receipt without asking
  bool CashBack = false;
  platform::Currency CashBackLimit;  // the highest cash-back amount
  QString pos;    // point-of-sale, store and chain ids at the card-payment service
  QString store;
  QString chain;
};

// The card receipt of one transaction. STAN, PAN, PRN and SIGN are filled by no terminal.
struct RInnerReceipt {
  QString TranType, MerchantID, TerminalID, MerchantRef, EFTAmount, TenderAmount, AuthRef, CardNumber, UUID,
      ResponseCode, ResponseDesc, EMV_App, EMV_AID, EMV_TVR, EMV_TSI, EMV_TC, CardName, Ref_GUID, STAN, PAN, PRN,
      SIGN;
  platform::Currency CashBack;
};

class QSerialPort;
class TfrmInnerInfo;
class TSureswipeReader;

// One card payment, refund or cash back. Made on the UI thread; ProcessPayment shows the EFT wait window
// while the terminal works and returns when the exchange has ended. A card counts as paid only when
// IsSuccess: the terminal approved it and the exchange finished.
class TInnervation_Class {
public:
  TInnervation_Class(const QString& pIntegrationType, const QString& pPaymentOption, const QString& pStaffKey,
                     platform::Currency pAmount, platform::Currency pPOSCashBack, const QString& pInvNumber,
                     const QString& pMerchant, const QString& pTerminal, const QString& pType, const QString& pHost,
                     const QString& pPort, int pTimeOut, const QString& pPOS, const QString& pStore,
                     const QString& pChain, bool pLog);
  ~TInnervation_Class();
  TInnervation_Class(const TInnervation_Class&) = delete;
  TInnervation_Class& operator=(const TInnervation_Class&) = delete;

  void ProcessPayment();

  bool IsSuccess() const { return fSuccess; }
  platform::Currency Get_EFTAmount() const { return f_EFT_Amount; }
  QString GetRequestType() const { return fType; }
  QString GetMessage() const { return fMessage; }
  RInnerReceipt GetReceipt() const { return fInnerReceipt; }
  bool GetPromptFlag() const { return fPrompt; }
  bool Debug() const { return fDebug; }
  void SetType(const QString& pType) { fType = pType; }
  // The card-payment service: a payment that got no response code is reversed in the background. The
  // transaction lives until its reversal has ended: freeing it waits for the reversal's answer (at most its
  // time-out) and logs it.
  void DoReversalCheck();
  void Cancel_Reverse(const QString& pType);

  // The card-payment service's calls and their completions on the UI thread.
  void StartTJPayment();
  void StartTJReversal();
  void TJPaymentDone(T_TJ_Pay& pWorker);
  void TJReversalDone(T_TJ_Pay& pWorker);
  void ReadTJReceipt(const QString& pReply);
  static QString TJTranTypeName(const QString& pCode);
  static QString StripBraces(const QString& pText);
  QString Ref_GUID() const { return fRef_GUID; }
  // The reversal worker still running for this transaction, if any.
  T_TJ_Pay* ReversalWorker() const { return fReversal; }
  // Sends the sign-off with the current session id when the terminal link is up.
  void SignOff();

  // The Interswitch exchange: writes the request, waits in the wait window; one poll of the port.
  void ProcessPayment_InterSW();
  bool ReadPayment_InterSW();

  // What the checks and the terminal produced (for the caller's receipt and the tests).
  QString ResponseCode() const { return fResponseCode; }
  QString ResponseDesc() const { return fResponseDesc; }
  QString MerchantNumber() const { return fMerchant; }
  QString InvoiceNumber() const { return fInvNumber; }
  QString TranCode() const { return fPRQ_TranType; }
  int Port() const { return fPort; }
  QString LogFileName() const { return fFileName; }
  bool LogOn() const { return fLog; }
  TfrmInnerInfo* WaitWindow() const { return frmInnerInfo; }

  // The requested amount in cents: fixed two decimals without "," or "." (1.25 gives 125, 0.50 gives 050).
  QString CentsText() const;

  // The Sureswipe messages (without their length digits) and the framing that goes on the wire.
  QString BuildG0800() const;
  QString BuildE0200() const;
  QString BuildE0202() const;
  QString BuildG0801() const;
  static QByteArray FrameTerminalMessage(const QString& pMessage);
  // Field n of a terminal reply: the text between the (n-1)-th and the n-th "|"; empty when it has fewer.
  static QString GetField(const QString& pText, int n);
  static bool IsReplyOfType(const QString& pText, const QString& pType, int n);

  // The Interswitch request text (before the leading line break) for a payment option.
  QString BuildInterswitchRequest(const QString& pOption) const;
  // Parses one whole Interswitch reply into the outcome and the receipt.
  void ReadInterswitchReply(const QString& pText);
  // True when `pText` is a whole reply (or can never become one): what the poll may parse.
  static bool IsWholeInterswitchReply(const QString& pText);

  // One line of the day log, with card numbers and user payment keys masked.
  void WriteLog(const QString& pText);

private:
  friend class TSureswipeReader;

  void StartSureswipe();
  void ApplyReplyStatus(const QString& pText, const QString& pType);
  void FillReceiptFromE0210(const QString& pText);
  bool ReadResponseCode(const QString& pText);
  void ReadSessionID(const QString& pText);
  QString ScrubForLog(const QString& pText) const;

  QString fPRQ_TranType;
  RInnerReceipt fInnerReceipt;
  QString fInvNumber;
  platform::Currency fCash;
  platform::Currency f_Amount;
  platform::Currency f_EFT_Amount;
  QString fMerchant;
  QString fTerminal;
  QString fType;
  QString fMessage;
  QString fPOS, fStore, fChain;
  QString fRef_GUID;
  bool fPrompt = true;
  bool fTimeOutR = false;
  bool fSuccess = false;
  // Sureswipe: the purchase reply approved the card; paid only once the completion reply has come too.
  bool fApproved = false;
  bool fCompleted = false;
  std::unique_ptr<TSureswipeReader> idThreadComponent;
  std::unique_ptr<QSerialPort> fComport;
  QString fResponse;
  QString fResponseCode;
  QString fResponseDesc;
  QString fSessionID;
  QString fFileName;
  std::atomic<bool> fLog = false;
  bool fError = false;
  QString fIntegrationType;
  bool fDebug = false;
  QString fpaymentOption;
  QString fStaffKey;
  int fTimeOutSec = 0;
  QString fHost;
  int fPort = 0;
  QMutex fLogLock;
  QElapsedTimer fInterswitchWait;  // since the request went out; invalid when none is out
  TfrmInnerInfo* frmInnerInfo = nullptr;  // owned
  QPointer<T_TJ_Pay> fPayment, fReversal;  // this transaction's workers while they run
};

// The current card transaction (set by the caller right after making it, cleared before freeing it).
extern TInnervation_Class* CurrentInnervation;

// Where the day log goes: files/settings.ini [Innervation] LogFolder, a folder below the program folder
// ("Quel_TR_Log" when unset or when it would lead outside).
QString InnervationLogFolder();
// The accepted Sureswipe response codes.
bool IsAcceptedTerminalCode(const QString& pCode);
// The message for an approval the terminal gave that did not finish: the card must not count as paid.
extern const char* const kCheckTerminalText;
