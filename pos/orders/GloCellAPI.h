#pragma once
// The link to the GloCell prepaid vending service (airtime, data bundles, vouchers, bill payments,
// electricity): one worker thread per request over HTTPS with JSON, an API key header and no token
// exchange. The thread sends its kind's request, logs each exchange in the log folder, reads a sale or
// error reply into its reply record, hands a downloaded product list to the vending product import, and
// leaves the outcome for its creator's completion handler. It shows nothing and never throws to its creator.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

#include "pos/fiscal/IntegrationRecords.h"

// The vend request of a sale line.
struct RRequest {
  QString requestID;     // the till uses the sale line's serial number
  QString vendorId;      // the supplier's company name
  QString sup_vendorId;  // the supplier's vendor id at the service
  QString ItemCode;      // the vendor's product id (the product's stock code)
  QString mobileNumber;  // phone number or bill account number
  int product_ID = 0;
  int amount = 0;  // cents
  bool freebasicelectricity = false;
  QString meterNumber;
  QDateTime pos_tranRqDateTime;
  QString pos_tranReference;  // the invoice number
  QString pos_vendorId;
  QString pos_deviceId;  // "CR" and the till number
  QString pos_consumerAcc;
  int OpentableID = 0;
};

// The context a request runs in.
struct RSystemVars {
  QString DB_Quel;
  QString DB_Whouse;   // the store database the product import opens
  int ProviderID = 0;  // part of every log file's name
  int UserID = 0;
  int WH_ID = -1;
  QString WH_SyncID;
  QDateTime StartDate, EndDate;
  QString jsonPayload;  // the body of the buy kinds, sent as it stands
  RRequest request;
};

// What the service's reply said.
struct RRQ_Response {
  int StatusCode = 0;  // 200 for a sale; the error reply's "status"; 500 for an unreadable one; 0 for none
  QString error;
  QString resp_message;
  QString path;
  QString reference;
  QString vend_Name;
  QString requestID;
  QString vendorId;
  QString sup_vendorId;
  QString mobileNumber;
  int amount = 0;
  int OpentableID = 0;
  QString ServiceProvider;
  QString AccountHolder;
  int AmountDue = 0;
  int Fee = 0;
  QString TenderType;
  QString PinDescription;
  QString Pin;
  QString VendorReference;
};

namespace glocell {

// The body the till posts for a buy kind ("aritimeBuy", "bundleBuy", "billPayments", "voucherBuy", any
// letter case), one member a line as `"key": value`; empty for any other kind. The retry dialog finds the
// customer number by the member text `"mobileNumber": "<number>"`, so that form must not change.
QString BuyBody(const QString& pKind, const RRequest& pRequest);

// A text as it may go into a log file: every "token" value (a voucher's PIN) and the API key masked.
QString ForLog(const QString& pText, const QString& pApiKey);

// The certificate authorities an https base address is checked against: "cafile" of section "GloCell"
// of files/settings.ini; empty: the system's.
QString CaFile();

}  // namespace glocell

class TGloCellAPI_Thread : public QThread {
  Q_OBJECT
public:
  // `pLogFilesPath` empty: no log files. `pOutputFilePath` goes to the product import.
  TGloCellAPI_Thread(const QString& pRequest, const RAPITokens& pAPITokens, const RSystemVars& pSystemVars,
                     const QString& pLogFilesPath, const QString& pOutputFilePath);
  ~TGloCellAPI_Thread() override;

  // Makes the thread, attaches its completion handler and starts it. The handler runs on the creator's
  // thread with the thread that ended; the thread frees itself after the handler has returned.
  static TGloCellAPI_Thread* Start(const QString& pRequest, const RAPITokens& pAPITokens,
                                   const RSystemVars& pSystemVars, const QString& pLogFilesPath,
                                   const QString& pOutputFilePath,
                                   std::function<void(TGloCellAPI_Thread&)> pOnTerminate);

  std::function<void(TGloCellAPI_Thread&)> OnTerminate;

  // "error response: " or "Status Code: " and the HTTP status; empty when the exchange worked.
  QString GetMessage() const { return fMessage; }
  QString GetResponse() const { return fResponse; }
  RRQ_Response Get_RQ_Response() const { return fRQResponse; }
  RSystemVars SystemVars() const { return fSystemVars; }
  QString RequestKind() const { return fRequest; }

protected:
  void run() override;

private:
  void Execute();
  void PostPayload(const QString& pPath, const QString& pLogName);
  void SendQuery(const QByteArray& pMethod, const QString& pPath, const QList<QPair<QString, QString>>& pQuery,
                 const QString& pLogName);
  // One exchange; the reply's text into fResponse, its status into fHttpStatus; false when it failed
  // (no answer, or a status of 500 and above).
  bool Exchange(const QByteArray& pMethod, const QString& pUrl, const QByteArray& pBody);
  void WriteLog(const QString& pBaseName, const QString& pText) const;
  void ClearResponse();
  void ReadVendReply(const QString& pKind, const QString& pReply);
  void ReadErrorReply(const QString& pReply);

  RRQ_Response fRQResponse;
  RSystemVars fSystemVars;
  QString fRequest;
  RAPITokens fAPITokens;
  QString fLiveURL;
  QString fResponse;
  QString fMessage;
  QString fLogFilesPath;
  QString fFileLocation;
  QString fCaFile;
  int fHttpStatus = 0;
};
