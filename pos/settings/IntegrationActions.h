#pragma once
// What the test buttons of page "7. Integration" work out without a window: the online payment reply,
// the kitchen display's example order and customer bill, the ZRA branch list as the memo shows it, and
// the online-payment service the buttons reach.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "pos/fiscal/IntegrationRecords.h"
#include "pos/fiscal/ZRARecords.h"

namespace options {

// "Integration Name" is Transaction Junction, in any case of letters: its "POS", "Store" and "Chain" show.
bool IsTransactionJunction(const QString& pIntegrationName);

// One request of the online-payment service.
struct ROnlinePayRequest {
  QString AuthKey, InvoiceNumber, Device, System, Type, GUID, SyncId;
};

// The online-payment request thread. Start runs one request; pDone (empty: fire and forget) gets the
// service's reply on the UI thread.
class TOnlinePaymentService {
public:
  virtual ~TOnlinePaymentService() = default;
  virtual void Start(const ROnlinePayRequest& pRequest, std::function<void(const QString& pReply)> pDone) = 0;
};
// The cloud service's online POS payments through their request thread (pos/tender/OnlinePaymentThread.h).
class TOnlinePaymentThreads : public TOnlinePaymentService {
public:
  void Start(const ROnlinePayRequest& pRequest, std::function<void(const QString&)> pDone) override;
};
// The one place the service is reached through (the request threads unless another is installed).
TOnlinePaymentService& OnlinePaymentService();
void SetOnlinePaymentService(std::shared_ptr<TOnlinePaymentService> pService);

// What a reply of the online-payment service comes to: the text shown, and the "close" request an AddPay
// collection is followed by.
struct ROnlinePayOutcome {
  QString Message;
  std::optional<ROnlinePayRequest> Close;
};
ROnlinePayOutcome OnlinePayReply(const QString& pReply, const ROnlinePayRequest& pRequest,
                                 const ROnlinePayAuth& pAuth);

// The kitchen display's examples, one line of JSON each, members in the order the display reads them.
// pResend and pCancel are "true" or "false".
QString KDSExampleOrder(const QString& pResend, const QString& pCancel);
QString KDSExampleBill(const QDateTime& pNow);
inline constexpr const char* kKDSExampleWaiter = "Sample Waiter";

// The branch memo of "Get Branch Details": "-BRANCH-" and its number, one line per field (its name in ten
// characters, ": ", the value), "**END**" and an empty line, for each branch.
QStringList ZRABranchLines(const TZRA_Branches& pBranches);

}  // namespace options
