#pragma once
// The warehouse app's one client of the store's local server: each request is a short-lived worker that
// checks the server can be reached, makes one call through the local-server proxy and hands its outcome
// back on the main thread, waiting until that has run. The worker frees itself.

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>
#include <optional>

namespace LocalServerProxyU {
class TServerMethods1Client;
}

namespace warehouse {

inline constexpr const char* kUnreachableText = "-201:Unable to reach the server.";
inline constexpr const char* kDownloadFailedText = "-427;File could not be downloaded ";
inline constexpr const char* kNoUserDataText = "Unable to get data from local server";
inline constexpr int kReachTimeoutMs = 4000;

// One row of the staff list the kind "user" returns.
struct RStaffRow {
  QString Staff;
  int USERID = 0;
};

// What the main form does for a request: both run on the main thread while the worker waits.
class ILocalLoadReceiver {
public:
  virtual ~ILocalLoadReceiver() = default;
  virtual void StopWait() = 0;
  virtual void ProcessThreadResponse(const QString& pType, const QString& pString, const QString& pFileName,
                                     const QList<RStaffRow>& pdataset, const QString& pRef,
                                     const QString& pInvRef, bool pPrompt) = 0;
  // Loads a downloaded button file into the tablet database; its message ("" when loaded).
  virtual QString SyncWithServer(const QString& pButtonFile) = 0;
};

// The arguments of a request, in the order the callers pass them.
struct RLocalRequest {
  int pUserID = -1;
  int pPort = 0;
  QString pIP, pConnection, pFileToUpload, pJsonString;
  bool pAddGRV = false;
  QString pGRVNote, pGRVVAT, pInvRef, pWarehouseID;
  bool PreviewFlag = false, ResendFlag = false, ResendFlag_Cancel = false;
  QString pPrinter, pServerTableNum, pGet_POS_Location, pServerName;
  QDateTime pTableTime, pTableDate;
  std::optional<QByteArray> Stream_Order_Box, Stream_Confirmed_Box;
  int pRowCount = 0;
  bool pPrompt = true;
  // The client password the server's client check takes (a setting of the app).
  QString pPassword;
};

// The slip texts of a "print_slip" request.
struct RSlipTexts {
  QString pClientName, pSlipAddress, pClientAddress, pInvoiceDate, pOrderItems, pTotals, pSummary;
};
RSlipTexts SlipTexts(const QString& pHeader, const QString& pLines);

// A downloaded stream copied in 1024-byte blocks; false when the copy's length is not `pSize` or `pSize`
// is 0.
bool CopyDownload(const QByteArray& stream, qint64 pSize, QByteArray& out);

class TLocalLoadThread : public QThread {
  Q_OBJECT
public:
  // Starts at once; frees itself when it ends. The receiver must outlive the request or be a QObject that
  // may go first (then nothing is handed back).
  TLocalLoadThread(ILocalLoadReceiver* receiver, QObject* receiverObject, const RLocalRequest& request);
  ~TLocalLoadThread() override;

  // The fields a request works with, as copied from its arguments.
  const QString& Connection() const { return fConnection; }
  const QString& InvRef() const { return fInvRef; }
  const QString& GRVVAT() const { return fGRVVAT; }

protected:
  void run() override;

private:
  bool ServerReachable();
  void Call(const std::function<void(LocalServerProxyU::TServerMethods1Client&)>& call);
  void TestConnection(LocalServerProxyU::TServerMethods1Client& p);
  void LoadUsers(LocalServerProxyU::TServerMethods1Client& p);
  void UploadFile(LocalServerProxyU::TServerMethods1Client& p);
  void PrintLabel(LocalServerProxyU::TServerMethods1Client& p);
  void PrintOrder(LocalServerProxyU::TServerMethods1Client& p);
  void PrintSlip(LocalServerProxyU::TServerMethods1Client& p);
  void DownloadDataSet(LocalServerProxyU::TServerMethods1Client& p, const QString& pKind);
  void DownloadButtons(LocalServerProxyU::TServerMethods1Client& p);
  // Runs on the main thread and waits; nothing when the receiver has gone.
  void OnMainThread(const std::function<void()>& work);

  ILocalLoadReceiver* fReceiver;
  QPointer<QObject> fReceiverObject;
  int fUserID;
  bool fAddGRV;
  QString fGRVNote, fGRVVAT, fRef, fInvRef;
  bool fPrompt, fPreviewFlag, fResendFlag, fResendFlag_Cancel;
  QString fPrinter, fServerTableNum, fGet_POS_Location, fServerName;
  QDateTime fTableTime, fTableDate;
  std::optional<QByteArray> fOrder_Box, fConfirmed_Box;
  QList<RStaffRow> fdataset;
  QString fWarehouseID, fPassword, fJsonString;
  int fPort;
  QString fIP, fConnection, fMessage, fFileToUpload;
  int fRowCount;
};

}  // namespace warehouse
