#pragma once
// The cloud service's online POS payments: a worker that makes one request (view the payment of a sale,
// mark a payment as taken, clear a device's open payments) and frees itself after its end handler ran.
// The tender's "Confirm Offline Card Payment" and the settings editor's test buttons create it.
//
// The service's address is "URL" of section "OnlinePayment" of files/settings.ini (the cloud service's
// API by default); an https address is checked against "cafile" of that section (empty: the system's).

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

namespace onlinepay {

inline constexpr const char* kDefaultBaseUrl = "https://vosk.quelto.com/quelto/rest/VoskAPI";
inline constexpr const char* kViewPath = "/ViewOnlinePosPayment";
inline constexpr const char* kMarkPath = "/MarkOnlinePosPayment";
inline constexpr const char* kClearPath = "/ClearOnlinePosPayment";
inline constexpr int kConnectTimeoutMs = 60000;
inline constexpr int kReadTimeoutMs = 100000;

QString BaseUrl();

// The request bodies, members in the order the service reads them, every value escaped.
QByteArray ViewBody(const QString& pInvNumber, const QString& pWHSyncID, const QString& pDevice,
                    const QString& pSystem, const QString& pToken);
QByteArray MarkBody(const QString& pGUID, const QString& pWHSyncID, const QString& pDevice, const QString& pSystem,
                    const QString& pToken);
QByteArray ClearBody(const QString& pWHSyncID, const QString& pDevice, const QString& pSystem, const QString& pToken);

// A payment reply as its readers use it.
struct RPaymentReply {
  bool HasStatus = false;
  QString Status, Description;
  QString Tran_Status, Allocated, Uid, Identifier, System, Device;
  // The request failed: a status that is not "success".
  bool Failed() const { return HasStatus && Status.toLower() != QLatin1String("success"); }
  // Paid and not yet taken.
  bool Usable() const;
  // "Status: .. Amount Allocated: ..".
  QString StatusText() const;
};
// False (with `pError`) when the reply is not a JSON object, or a payment member is missing from a reply
// that did not fail.
bool ReadPaymentReply(const QString& pReply, RPaymentReply& pOut, QString& pError);
// Only the status of a reply (a mark's): false (with `pError`) when it is not a JSON object.
bool ReadPaymentReplyStatus(const QString& pReply, RPaymentReply& pOut, QString& pError);

}  // namespace onlinepay

class TOnlinePayment_Thread : public QThread {
  Q_OBJECT
public:
  // pSystem "addpay" with pType "close" marks pGUID as taken, with "clear" clears the device's open
  // payments; anything else views the payment of pInvNumber. Exact, case-sensitive comparisons.
  TOnlinePayment_Thread(const QString& pToken, const QString& pInvNumber, const QString& pDevice,
                        const QString& pSystem, const QString& pType, const QString& pGUID,
                        const QString& pWarehouse);
  ~TOnlinePayment_Thread() override;

  // Makes the worker, attaches the end handler and starts it. The handler runs on pReceiver's thread when
  // the request has ended (not at all once pReceiver is gone; none when pOnTerminate is empty); the
  // worker frees itself after it.
  static TOnlinePayment_Thread* Create(const QString& pToken, const QString& pInvNumber, const QString& pDevice,
                                       const QString& pSystem, const QString& pType, const QString& pGUID,
                                       const QString& pWarehouse, QObject* pReceiver,
                                       std::function<void(TOnlinePayment_Thread&)> pOnTerminate);

  QString GetResponse() const { return fResponse; }
  QString GetMessage() const { return fMessage; }
  // The body of the request as it was sent (UTF-8).
  QByteArray XMLRequest;

  QString fInvoiceNumber, fWHSyncID, fToken, fLiveURL, fDevice, fSystem, fType, fGUID;

protected:
  void run() override;

private:
  QString ViewPayment();
  QString MarkPayment();
  QString ClearPayments();
  QString Post(const char* pPath, const QByteArray& pBody);

  QString fCaFile;
  QString fResponse;
  QString fMessage;
  std::function<void(TOnlinePayment_Thread&)> fOnTerminate;
};
