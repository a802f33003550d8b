#pragma once
// The link to the online-order service ("onlineorder", JSON) and the Caselot marketplace ("caselot",
// XML): one HTTPS request per thread, whose outcome the creator's completion handler reads on the UI
// thread. The thread touches neither the database nor a screen.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QThread>
#include <functional>

#include "pos/fiscal/IntegrationRecords.h"

// The values of an order's status update, each a number as text.
struct TOrderUpdate {
  QString deliveryDate;
  QString deliveryMethod;
  QString paymentMethod;
  QString orderStatus;
};

// One product of a bulk product update; an update fills SKU and one other field.
struct RProductRecord {
  QString SKU;
  QString QTY;
  QString Price;
  QString Status;
};
using TProductArray = QList<RProductRecord>;

namespace caselot {

// Where both services live: "URL" of section "Caselot" in files/settings.ini, without a trailing "/".
QString BaseUrl();
inline constexpr const char* kDefaultBaseUrl = "https://vosk.quelto.com/quelto/rest/VoskAPI";
// The marketplace account sent as Basic authentication: "User" and "Password" of the same section.
QString BasicUser();
QString BasicPassword();
// Certificate authorities the services are checked against ("cafile" of the section; empty: the system's).
QString CaFile();

// One request as it goes out; Method is empty when the kind does not apply to the type.
struct RRequest {
  QByteArray Method;
  QString Url;
  QByteArray ContentType;
  QByteArray Body;
};
RRequest RequestOf(const QString& pIntType, const QString& pRequest, const QString& pBase, const RCaselotAuth& pAuth,
                   const TOrderUpdate& pUpdate, const QString& pDataToSend, const QString& pDataToSend2,
                   const TProductArray& pProducts);

// The order request of the online-order service, its members in the order the service reads them.
QByteArray OrderRequestJson(const QString& pLastOrder, const RCaselotAuth& pAuth);
// The marketplace's product list of an update kind ("Update_Product_Price", "Update_Product_Stock",
// "Update_Product_Variantstatus"): one entry per product, or one made of the two texts when there is
// none. Empty for another kind.
QByteArray ProductListXml(const QString& pRequest, const TProductArray& pProducts, const QString& pDataToSend,
                          const QString& pDataToSend2);
QByteArray OrderDataXml(const TOrderUpdate& pUpdate);
// A reply that is one JSON array around the order list loses its brackets, each turned into a blank.
QString UnframeOrders(const QString& pReply);

}  // namespace caselot

class TCaselot_Thread : public QThread {
  Q_OBJECT
public:
  TCaselot_Thread(const QString& pIntType, const RCaselotAuth& pCaselotAuth, const TOrderUpdate& pupdateOrder,
                  const QString& pRequest, const QString& pDataToSend, const QString& pDataToSend2,
                  const TProductArray& pProductArray);
  ~TCaselot_Thread() override;

  // Makes the thread with its completion handler attached and starts it.
  static TCaselot_Thread* Start(const QString& pIntType, const RCaselotAuth& pCaselotAuth,
                                const TOrderUpdate& pupdateOrder, const QString& pRequest,
                                const QString& pDataToSend, const QString& pDataToSend2,
                                const TProductArray& pProductArray, std::function<void(TCaselot_Thread&)> pOnTerminate);

  // Runs on the UI thread once the request has ended; the thread is freed afterwards.
  std::function<void(TCaselot_Thread&)> OnTerminate;

  // "Server Error: ..." when the request failed; empty on success or when nothing was sent.
  QString GetMessage() const { return fMessage; }
  // The reply body; empty when the request failed or nothing was sent.
  QString GetResponse() const { return fResponse; }
  // The first value, for "Update_Order" the order number.
  QString GetUpdateOrderNo() const { return fDataToSend; }

  RCaselotAuth fCaselotAuth;
  QString fLiveURL;
  QString f_IntType;
  TProductArray fProductArray;
  TOrderUpdate fupdateOrder;
  QString fRequest;
  QString fDataToSend;
  QString fDataToSend2;
  // The marketplace account and the certificates, read when the thread is made.
  QString fBasicUser;
  QString fBasicPassword;
  QString fCaFile;

protected:
  void run() override;

private:
  QString fResponse;
  QString fMessage;
};
