#pragma once
// The link to the Nigerian revenue service's e-receipt interface: an OAuth2 access token for the store's
// account, and one bill report per call. Every bill carries a security code (an MD5 digest of the bill's
// keys and the client secret) and two verification links printed on the slip as QR codes. One worker
// thread per request; it shows nothing, writes no files and no database rows, never throws to its creator,
// and leaves its outcome in the result fields for the creator's termination handler.

#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "pos/fiscal/IntegrationRecords.h"

// One tax line of a bill; every value a text as the caller formatted it.
struct R_FIRS_Tax {
  QString tax_name, rate, base_value, value;
};

struct R_FIRS_Submit_Header {
  QString vat_number, business_place, business_device, bill_number;
  QString bill_datetime;  // "YYYY-MM-DDThh:nn:ss"
  QString total_value, tax_free;
  QString payment_type;   // "C", "T", "K", "D", "P" or "O"
  QString security_code;  // left empty: the thread computes it
  QString resend;         // "0"
  QString Client_Secret;  // enters the security code; never sent
};

struct R_FIRS_POS {
  R_FIRS_Submit_Header TranHeader;
  R_FIRS_Tax bill_taxes, bill_tax_gst, bill_tax_other;
};
// A bill report sends element 0 only.
using TPosLines = QList<R_FIRS_POS>;

// Where the link goes: section "FIRS" of files/settings.ini, "api" (the e-receipt API's base address),
// "portal" (the verification portal's) and "cafile" (certificate authorities an https address is checked
// against; a relative path is below the program folder; empty: the system's). No built-in addresses.
struct R_FIRS_Link {
  QString Api, Portal, CaFile;
  static R_FIRS_Link FromSettings();
};

namespace firs {

inline constexpr const char* kTokenPath = "/oauth2/token";
inline constexpr const char* kBillPath = "/v1/bills/report";
inline constexpr const char* kOfflinePath = "/en/security-code-verify/";
inline constexpr const char* kOnlinePath = "/en/payment-code-verify/";
inline constexpr int kBillTimeoutMs = 10000;
inline constexpr int kTokenTimeoutMs = 30000;
// The largest answer read; a larger one ends the call as a failure.
inline constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

// 32 lower-case hexadecimal digits of the MD5 digest of the text's UTF-8 bytes.
QString Md5Hex(const QString& pText);
// The bill's security code: the digest of the client secret and the bill's keys joined without separators.
QString SecurityCode(const R_FIRS_Submit_Header& pHeader);
QString OfflineLink(const QString& pPortal, const R_FIRS_Submit_Header& pHeader, const QString& pSecurityCode);
QString OnlineLink(const QString& pPortal, const QString& pPaymentCode);
// The report's body with the given security code, every value a JSON string, in the order the service
// reads them, ended by CR LF.
QByteArray BillBody(const R_FIRS_POS& pBill, const QString& pSecurityCode);
// The form-encoded body of a token request.
QByteArray TokenBody(const R_FIRS_Token_Auth& pAuth);
// An amount or rate as the bill carries it: two decimals, halves away from zero, "." and no grouping.
QString Amount(platform::Currency pValue);
QString Rate(double pPercent);
// The six payment letters the service knows; anything else is "O".
QString PaymentLetter(const QString& pKind);

}  // namespace firs

class T_FIRS_Thread : public QThread {
  Q_OBJECT
public:
  // "token" or "send"; any other request does nothing. The link's addresses are read from the settings
  // here, on the creating thread.
  T_FIRS_Thread(const QString& pRequest, const R_FIRS_Token_Auth& pAuth, const QString& pToken,
                const TPosLines& pPOSLines, const QString& pLogFilesPath, bool pDevMode);
  ~T_FIRS_Thread() override;

  // Makes the thread, attaches its handler and starts it. The handler runs on the creator's thread with
  // the thread that ended; the thread frees itself after the handler has returned.
  static T_FIRS_Thread* Start(const QString& pRequest, const R_FIRS_Token_Auth& pAuth, const QString& pToken,
                              const TPosLines& pPOSLines, const QString& pLogFilesPath, bool pDevMode,
                              std::function<void(T_FIRS_Thread&)> pOnTerminate);
  // "send" of a bill already built and coded (a queued one): the body goes out exactly as given, so the
  // service sees the same bill and security code as at its first attempt.
  static T_FIRS_Thread* StartBill(const R_FIRS_Token_Auth& pAuth, const QString& pToken, const QByteArray& pBody,
                                  bool pDevMode, std::function<void(T_FIRS_Thread&)> pOnTerminate);

  std::function<void(T_FIRS_Thread&)> OnTerminate;

  QString qMessage;
  int qStatusCode = 0;
  bool gSuccess = false;
  QString gResponse;
  QString gOAuth2_AccessToken;
  QString gOAuth2_RefreshToken;
  QString gSID;
  QString gUID;
  QString gQRCode_Online;
  QString gQRCode_OfLine;
  QString gPAYMENTTYPE = QStringLiteral("O");
  platform::Currency gTRS_TOTAL, gTRS_VAT, gTRS_VAT_AMOUNT, gTRS_TAX, gTRS_TAX_AMOUNT, gTRS_TAX2, gTRS_TAX2_AMOUNT;
  QString gTRS_TRAN_DATE;
  bool gNewToken = false;
  // The body of the bill as it was (or would have been) posted; empty when none could be built.
  QByteArray gBill;
  // A post went out but no answer came back (time-out, dropped connection): the service may have the bill.
  bool gAnswerLost = false;

protected:
  void run() override;

private:
  void Execute();
  // False when the bill could not be built; nothing is sent then.
  bool BuildBillJson();
  void ComputeSecurityCode();
  // True unless the service answered 401.
  bool PostBillReport();
  void RequestAccessToken();

  R_FIRS_Token_Auth fAuth;
  TPosLines fPOSLines;
  QString fLogFilesPath;  // kept for the caller's sake: the link writes no files
  QString fRequest;
  QString fToken;
  bool fDevMode = false;
  R_FIRS_Link fLink;
};
