/*
 * Builds the calls to the online-order services and sends each on a thread of its own. RequestOf()
 * turns an interface type and a request name into method, address and body, using the JSON and XML
 * builders. TCaselot_Thread copies its arguments and the settings when constructed, so run() works
 * on its own data. A run ends with a reply in fResponse, an error in fMessage, or neither when the
 * combination is unknown; OnTerminate reads the outcome before the thread object is deleted.
 */
#include "pos/orders/CaselotU.h"

#include <QtCore/QUrl>
#include <QtCore/QXmlStreamWriter>

#include "platform/Http.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/fiscal/JsonText.h"

namespace caselot {

namespace {

// The file is opened anew for each setting, so a changed value applies from the next thread
// created.
platform::IniFile Settings() { return platform::IniFile(platform::ProgramFile("files/settings.ini")); }

QByteArray Quoted(const QString& text) { return '"' + EscapeJsonText(text).toUtf8() + '"'; }

// Values are inserted as they are, so each must already be valid JSON, from Quoted() or a nested
// Object(). Names are not escaped either, and members keep the order given.
QByteArray Object(const QList<QPair<const char*, QByteArray>>& members) {
  QByteArray out = "{";
  for (qsizetype i = 0; i < members.size(); ++i) {
    if (i > 0) out += ',';
    out += '"';
    out += members[i].first;
    out += "\":";
    out += members[i].second;
  }
  return out + '}';
}

// A query value or a path segment: everything but the unreserved characters percent-encoded.
QString Encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

constexpr const char* kSellerPath = "/ws/rest/v1/mscanner/seller";

}  // namespace

QString BaseUrl() {
  QString url = Settings().ReadString("Caselot", "URL", kDefaultBaseUrl).trimmed();
  // A blank entry in the file counts as no entry. Trailing slashes are then cut because the paths
  // appended later begin with one.
  if (url.isEmpty()) url = kDefaultBaseUrl;
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

QString BasicUser() { return Settings().ReadString("Caselot", "User", ""); }
QString BasicPassword() { return Settings().ReadString("Caselot", "Password", ""); }
QString CaFile() { return platform::CaFileSetting("Caselot"); }

// Only the last order number and the user and token vary between calls; the other members are
// constant.
QByteArray OrderRequestJson(const QString& pLastOrder, const RCaselotAuth& pAuth) {
  const QByteArray empty = Quoted(QString());
  return Object({{"request", Quoted(QStringLiteral("onlineorder"))},
                 {"date", Object({{"start", Quoted(QStringLiteral("01082019"))},
                                  {"end", Quoted(QStringLiteral("22082019"))}})},
                 {"detail", '[' + Object({{"param1", Quoted(pLastOrder)}}) + ']'},
                 {"version", Quoted(QStringLiteral("1.0"))},
                 {"auth", Object({{"provider", empty},
                                  {"user", Quoted(pAuth.AuthUser)},
                                  {"password", empty},
                                  {"token", Quoted(pAuth.AuthKey)},
                                  {"sessionvalue", empty},
                                  {"key", empty}})}});
}

QByteArray ProductListXml(const QString& pRequest, const TProductArray& pProducts, const QString& pDataToSend,
                          const QString& pDataToSend2) {
  struct RList {
    const char* Request;
    const char* Root;
    const char* Entry;
    const char* Value;
    // A pointer to member picks the record field that fills the value element, so one loop serves
    // all three lists.
    QString RProductRecord::*Field;
  };
  static const RList lists[] = {
      {"Update_Product_Price", "productPrice", "productPriceDetails", "basePrice", &RProductRecord::Price},
      {"Update_Product_Stock", "productStock", "productStockDetails", "stock", &RProductRecord::QTY},
      {"Update_Product_Variantstatus", "productVariantStatus", "productVariantStatusDetails", "status",
       &RProductRecord::Status},
  };
  for (const RList& l : lists) {
    if (pRequest != QLatin1String(l.Request)) continue;
    QByteArray body;
    QXmlStreamWriter xml(&body);  // writes UTF-8 and escapes element text
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QLatin1String(l.Root));
    const auto entry = [&](const QString& sku, const QString& value) {
      xml.writeStartElement(QLatin1String(l.Entry));
      xml.writeTextElement(QStringLiteral("productSKU"), sku);
      xml.writeTextElement(QLatin1String(l.Value), value);
      xml.writeEndElement();
    };
    // With no product list, the two data strings make a single entry, SKU first and value second.
    // With a list they are ignored.
    if (pProducts.isEmpty()) entry(pDataToSend, pDataToSend2);
    for (const RProductRecord& p : pProducts) entry(p.SKU, p.*l.Field);
    xml.writeEndElement();  // no end of document: it would add a line break
    return body;
  }
  return {};
}

QByteArray OrderDataXml(const TOrderUpdate& pUpdate) {
  QByteArray body;
  QXmlStreamWriter xml(&body);
  xml.writeStartDocument(QStringLiteral("1.0"));
  xml.writeStartElement(QStringLiteral("orderData"));
  xml.writeTextElement(QStringLiteral("order_delivery_date"), pUpdate.deliveryDate);
  xml.writeTextElement(QStringLiteral("order_delivery_method"), pUpdate.deliveryMethod);
  xml.writeTextElement(QStringLiteral("order_payment_method"), pUpdate.paymentMethod);
  xml.writeTextElement(QStringLiteral("order_status"), pUpdate.orderStatus);
  xml.writeEndElement();
  return body;
}

QString UnframeOrders(const QString& pReply) {
  // Turns a one-element array into a bare object: [{"a":1}] becomes {"a":1} with a blank on either
  // side. Replacing the brackets keeps the length, and a reply that does not start with a bracket
  // passes through untouched.
  if (!pReply.startsWith(QLatin1Char('['))) return pReply;
  QString reply = pReply;
  reply[0] = QLatin1Char(' ');
  reply[reply.size() - 1] = QLatin1Char(' ');
  return reply;
}

// An empty Method in the result means there is no such call, and run() then sends nothing.
RRequest RequestOf(const QString& pIntType, const QString& pRequest, const QString& pBase, const RCaselotAuth& pAuth,
                   const TOrderUpdate& pUpdate, const QString& pDataToSend, const QString& pDataToSend2,
                   const TProductArray& pProducts) {
  RRequest r;
  const QString seller = pBase + QLatin1String(kSellerPath);
  if (pRequest == QLatin1String("Get_Orders")) {
    if (pIntType == QLatin1String("onlineorder")) {
      r = {"POST", pBase + QStringLiteral("/GetOnlineOrder"), "application/json", OrderRequestJson(pDataToSend, pAuth)};
    } else if (pIntType == QLatin1String("caselot")) {
      r = {"GET", seller + QStringLiteral("/orders?afterId=") + Encoded(pDataToSend), "application/xml", {}};
    }
    // Order polls leave here with their content type already set; the code below sets it for the
    // remaining requests.
    return r;
  }
  if (pIntType != QLatin1String("caselot")) return r;
  if (pRequest == QLatin1String("Update_Product_Variantstatus")) {
    r = {"POST", seller + QStringLiteral("/product/variantstatus"), {}, {}};
  } else if (pRequest == QLatin1String("Update_Product_Stock")) {
    r = {"POST", seller + QStringLiteral("/product/stock"), {}, {}};
  } else if (pRequest == QLatin1String("Update_Product_Price")) {
    r = {"POST", seller + QStringLiteral("/product/price"), {}, {}};
  } else if (pRequest == QLatin1String("Get_Orders_bydate")) {
    r = {"GET", seller + QStringLiteral("/orders?placedAfter=") + Encoded(pDataToSend), {}, {}};
  } else if (pRequest == QLatin1String("Update_Order")) {
    // The order number is a path segment, so a slash in it has to become %2F or it would address
    // another path.
    r = {"PUT", seller + QStringLiteral("/orders/") + Encoded(pDataToSend), {}, OrderDataXml(pUpdate)};
  } else {
    return r;
  }
  r.ContentType = "application/xml";
  // The POST requests are exactly the three product updates ProductListXml() knows. The PUT
  // already has its body, and the GET has none.
  if (r.Method == "POST") r.Body = ProductListXml(pRequest, pProducts, pDataToSend, pDataToSend2);
  return r;
}

}  // namespace caselot

TCaselot_Thread::TCaselot_Thread(const QString& pIntType, const RCaselotAuth& pCaselotAuth,
                                 const TOrderUpdate& pupdateOrder, const QString& pRequest,
                                 const QString& pDataToSend, const QString& pDataToSend2,
                                 const TProductArray& pProductArray)
    : fCaselotAuth(pCaselotAuth),
      fLiveURL(caselot::BaseUrl()),
      f_IntType(pIntType),
      fProductArray(pProductArray),
      fupdateOrder(pupdateOrder),
      fRequest(pRequest),
      fDataToSend(pDataToSend),
      fDataToSend2(pDataToSend2),
      fBasicUser(caselot::BasicUser()),
      fBasicPassword(caselot::BasicPassword()),
      fCaFile(caselot::CaFile()) {
  // The handler runs on the thread that made this one, then the thread goes.
  connect(this, &QThread::finished, this, [this] {
    if (OnTerminate) OnTerminate(*this);
    deleteLater();
  });
}

// A QThread must not be destroyed while it runs, so deleting the object early blocks until run()
// returns, which can take as long as the request's time-out.
TCaselot_Thread::~TCaselot_Thread() { wait(); }

TCaselot_Thread* TCaselot_Thread::Start(const QString& pIntType, const RCaselotAuth& pCaselotAuth,
                                        const TOrderUpdate& pupdateOrder, const QString& pRequest,
                                        const QString& pDataToSend, const QString& pDataToSend2,
                                        const TProductArray& pProductArray,
                                        std::function<void(TCaselot_Thread&)> pOnTerminate) {
  auto* thread =
      new TCaselot_Thread(pIntType, pCaselotAuth, pupdateOrder, pRequest, pDataToSend, pDataToSend2, pProductArray);
  // Set before start(), so that even a run that ends at once finds its handler. The returned
  // pointer is not the caller's to delete and is not valid after the handler has run.
  thread->OnTerminate = std::move(pOnTerminate);
  thread->start();
  return thread;
}

void TCaselot_Thread::run() {
  fResponse.clear();
  fMessage.clear();
  const caselot::RRequest r = caselot::RequestOf(f_IntType, fRequest, fLiveURL, fCaselotAuth, fupdateOrder,
                                                 fDataToSend, fDataToSend2, fProductArray);
  // Both results stay empty here, so the handler sees neither a reply nor an error.
  if (r.Method.isEmpty()) return;
  // The marketplace's key and password travel with the call: only to an address whose peer can be checked.
  if (!platform::Http::SafeForSecrets(r.Url)) {
    fMessage = QStringLiteral("Server Error: the service address (URL of section Caselot in files/settings.ini) "
                              "must be an https address");
    return;
  }
  platform::Http::Request request;
  request.Method = r.Method;
  request.Url = r.Url;
  request.Headers = {{"Content-Type", r.ContentType}};
  // Only the marketplace gets these headers and the basic login; the other service receives its
  // user and token in the JSON body.
  if (f_IntType == QLatin1String("caselot")) {
    // The marketplace reads these two lines with a blank on each side of the colon.
    request.Headers.append({"X-AUTH-USER ", fCaselotAuth.AuthUser.toUtf8()});
    request.Headers.append({"X-AUTH-KEY ", fCaselotAuth.AuthKey.toUtf8()});
    request.User = fBasicUser;
    request.Password = fBasicPassword;
  }
  request.Body = r.Body;
  request.ConnectTimeoutMs = 10000;
  request.TimeoutMs = 110000;  // connect plus the read time-out
  request.CaFile = fCaFile;
  request.MinTls12 = true;
  // Limits a reply to 16 MiB, 16,777,216 bytes.
  request.MaxResponseBytes = 16 * 1024 * 1024;
  const platform::Http::Response response = platform::Http::Send(request);
  if (!response.Ok()) {
    fMessage = QStringLiteral("Server Error: ") + response.Error;
    return;
  }
  // Send() can succeed while the service answers with an error. Any status below 400 goes on as a
  // reply.
  if (response.Status >= 400) {
    fMessage = QStringLiteral("Server Error: HTTP %1").arg(response.Status);
    return;
  }
  QString reply = QString::fromUtf8(response.Body);
  if (fRequest == QLatin1String("Get_Orders") && f_IntType == QLatin1String("onlineorder"))
    reply = caselot::UnframeOrders(reply);
  fResponse = reply;
}
