/*
 * Sends product, price, quantity and picture actions to the e-commerce gateway as JSON documents
 * put together from text pieces, and product updates straight to a WooCommerce shop. Each gateway
 * action names its request, its path and its own members; Call adds the auth object, sends the
 * document and turns every kind of failure into an empty text. The constructor reads the settings
 * and prepares one request template, which Call copies, so one call leaves nothing behind for the
 * next. The shop call builds its own request and shares only the authority file and the size
 * limit. Screen code wraps these blocking calls in EcommOffScreen, which waits in an event loop
 * while a second thread does the work.
 */
#include "pos/orders/EcommIntegrationAPI.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QStringList>

#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/FileWrite.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/fiscal/JsonText.h"

namespace {

// Begins and ends with a slash, so GatewayUrl can join it to a host without a trailing slash and a
// path without a leading one.
const char* const kGatewayBase = "/quelto/rest/EcommAPI/";
// The "product" member of every gateway action except the picture upload, which sends its own
// value.
const char* const kShopProduct = "woocommerce";
const char* const kNotValid = "system response is not valid";
const char* const kNotHttps = "The shop address must start with https://";
// The largest answer read from the gateway or a shop (a product list of a large shop fits); a larger one
// fails the call.
constexpr qint64 kMaxReplyBytes = 16 * 1024 * 1024;

// Gives a complete JSON string, quotes included. Call joins keys and values as raw text, so a
// plain value that skipped this step would break the document.
QString Str(const QString& pText) { return QLatin1Char('"') + EscapeJsonText(pText) + QLatin1Char('"'); }

// Exactly one JSON value of any kind (object, array, string, number, literal): the raw "update" of a
// batch may be none other, or it would change the shape of the whole document.
bool IsOneJsonValue(const QString& pText) {
  QJsonParseError error;
  // The brackets let a bare number or string be parsed as part of an array, and the element count
  // does the rest: 5 becomes [5] and passes, 1,2 becomes two elements and is refused, and an empty
  // text gives an empty array and is refused too.
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + pText.toUtf8() + "]", &error);
  return error.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1;
}

// The shop wants the body with each line ended by CR LF.
QByteArray CrLfLines(const QString& pBody) {
  // An empty body must stay empty: the split below would yield one empty line and so a lone CR LF,
  // and the shop call decides about the content type by this emptiness.
  if (pBody.isEmpty()) return {};
  QString text = pBody;
  // Pairs are reduced before single CRs; the other way round, each CR LF would turn into two line
  // ends and add blank lines.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // The loop ends every line itself, so one closing line end is dropped first: "a\nb\n" gives two
  // lines, not a third empty one. Further blank lines at the end are kept.
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  QString out;
  for (const QString& line : text.split(QLatin1Char('\n'))) out += line + QLatin1String("\r\n");
  return out.toUtf8();
}

QString WithoutTrailingSlash(QString pText) {
  // Spaces go first, as they would hide a slash in front of them: "host// " becomes "host".
  pText = pText.trimmed();
  while (pText.endsWith(QLatin1Char('/'))) pText.chop(1);
  return pText;
}

}  // namespace

// An absent host is not refused here; it stays empty, and Call turns it into a failed call unless
// the connection is local.
REcommGateway REcommGateway::FromSettings() {
  const platform::IniFile ini(platform::ProgramFile("files/settings.ini"));
  REcommGateway gateway;
  // Kept without a closing slash because the gateway's base path brings its own. GatewayUrl also
  // puts the scheme in front, so the setting holds the host alone.
  gateway.Host = WithoutTrailingSlash(ini.ReadString("Ecomm", "host", ""));
  gateway.Token = ini.ReadString("Ecomm", "token", "").trimmed();
  gateway.CaFile = platform::CaFileSetting("Ecomm");
  return gateway;
}

// The settings file is read anew for each worker, so a changed host or token counts from the next
// worker on. The gateway data is initialised before the body runs, which already needs its
// authority file.
TEcommAPI_Worker::TEcommAPI_Worker(const QString& pLogFile, const QString& pFileLocation, bool pLocalConnection)
    : fLocalConnection(pLocalConnection),
      fLogFilePath(pLogFile),
      fFileLocation(pFileLocation),
      fGateway(REcommGateway::FromSettings()) {
  // Only what all gateway requests have in common is set here; Call fills in address, body and
  // size limit on a copy.
  AuthNetHTTP.Method = "POST";
  AuthNetHTTP.MinTls12 = true;
  AuthNetHTTP.VerifyPeer = true;
  AuthNetHTTP.CaFile = fGateway.CaFile;
  AuthNetHTTP.Headers = {{"Content-Type", "application/json"}};
  // Six minutes (360000 ms) for either limit, against 30 seconds for a shop: a caller may stay
  // blocked for that long.
  AuthNetHTTP.ConnectTimeoutMs = kGatewayTimeoutMs;
  AuthNetHTTP.TimeoutMs = kGatewayTimeoutMs;
}

TEcommAPI_Worker::~TEcommAPI_Worker() = default;

// A local connection ignores the configured host and uses plain HTTP on port 9001; otherwise the
// scheme is https. The path is appended as it stands.
QString TEcommAPI_Worker::GatewayUrl(const QString& pPath) const {
  const QString base = fLocalConnection ? QStringLiteral("http://127.0.0.1:%1").arg(kLocalPort)
                                        : QStringLiteral("https://") + fGateway.Host;
  return base + QLatin1String(kGatewayBase) + pPath;
}

// Builds {"request":...,members in the given order,"auth":{...}}. A member's key is quoted here,
// but its Json goes in untouched and must already be valid JSON. An unset host, a failed transfer
// and a status outside 200 to 299 all return an empty text, so a caller can't tell them apart, nor
// from a successful reply without a body.
QString TEcommAPI_Worker::Call(const QString& pRequest, const QString& pPath, const QList<RMember>& pMembers,
                               int pProviderID, int pUserID, int pWHID, const QString* pWHSyncID, bool pLogFailure) {
  QStringList members{QStringLiteral("\"request\":") + Str(pRequest)};
  for (const RMember& m : pMembers) members << Str(m.Key) + QLatin1Char(':') + m.Json;
  // The ids travel as JSON strings, not numbers: provider 7 is sent as "7", and the -1 of a caller
  // without a user as "-1".
  QStringList auth{QStringLiteral("\"provider\":") + Str(QString::number(pProviderID)),
                   QStringLiteral("\"userId\":") + Str(QString::number(pUserID)),
                   QStringLiteral("\"warehouseId\":") + Str(QString::number(pWHID))};
  // A null pointer leaves the member out altogether, while a pointer to an empty text sends it
  // empty.
  if (pWHSyncID) auth << QStringLiteral("\"warehouseSyncId\":") + Str(*pWHSyncID);
  auth << QStringLiteral("\"token\":") + Str(fGateway.Token);
  members << QStringLiteral("\"auth\":{") + auth.join(QLatin1Char(',')) + QLatin1Char('}');

  const QString url = GatewayUrl(pPath);
  QString error;
  QByteArray reply;
  // Checked before sending, since the address would otherwise have no server name in it. A local
  // connection needs no configured host.
  if (!fLocalConnection && fGateway.Host.isEmpty()) {
    error = QStringLiteral("The e-commerce gateway's host is not set (section Ecomm of files/settings.ini)");
  } else {
    // A copy, so the template keeps no address or body of this call.
    platform::Http::Request request = AuthNetHTTP;
    request.Url = url;
    request.Body = (QLatin1Char('{') + members.join(QLatin1Char(',')) + QLatin1Char('}')).toUtf8();
    request.MaxResponseBytes = kMaxReplyBytes;
    const platform::Http::Response response = platform::Http::Send(request);
    // A completed transfer can still carry a refusal: status 404 becomes the error "HTTP status
    // 404", and the body that came with it is dropped.
    if (!response.Ok()) error = response.Error;
    else if (response.Status < 200 || response.Status > 299)
      error = QStringLiteral("HTTP status %1").arg(response.Status);
    else reply = response.Body;
  }
  if (error.isEmpty()) return QString::fromUtf8(reply);
  // Only API_GetLinkProducts asks for this; the other actions fail without a log.
  if (pLogFailure) LogLinkFailure(pProviderID, url, error);
  return {};
}

// Receives only the address and the error text. The request body, which holds the token, is not
// handed in and so cannot reach the log.
void TEcommAPI_Worker::LogLinkFailure(int pProviderID, const QString& pUrl, const QString& pError) const {
  // An empty log folder would put the file at the root of the disk: the program's temp folder instead.
  QString folder = fLogFilePath.isEmpty() ? platform::ProgramFile("temp") : fLogFilePath;
  // Backslashes are turned first, so the check for a closing slash sees both kinds: "C:\logs\"
  // becomes "C:/logs".
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  const QString file = folder + QStringLiteral("/API_GetLinkProducts") + QString::number(pProviderID) +
                       QLatin1Char('_') + platform::Clock::Now().toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss")) +
                       QStringLiteral(".csv");
  // The address, the error and the reply received so far (none: a failed call hands none back).
  const QString text = pUrl + QStringLiteral("\r\n") + pError + QStringLiteral("\r\n\r\n");
  try {
    // Creates missing parent folders as well and does nothing if the folder is there.
    QDir().mkpath(folder);
    platform::WriteFileWhole(file, text.toUtf8());
  } catch (const platform::Exception&) {
    // The call's outcome is the empty reply either way; a log that cannot be written changes nothing.
  }
}

QString TEcommAPI_Worker::API_SetQtyBatchUpate(int pProviderID, int pUserID, int pWHID, const QString& pPayload) {
  // The payload goes into the document raw, unlike the values of the other actions, so it is
  // checked first. A refusal looks to the caller like a failed call.
  if (!IsOneJsonValue(pPayload)) return {};
  return Call("bulkqtyupdate", "SetEcommProductQty",
              {{"update", pPayload.trimmed()}, {"product", Str(kShopProduct)}, {"sku", Str("")}, {"qty", Str("")}},
              pProviderID, pUserID, pWHID, nullptr);
}

QString TEcommAPI_Worker::API_SetProductQty(int pProviderID, int pUserID, int pWHID, const QString& pSKU,
                                            const QString& pQty) {
  // Same path as the batch update; the "request" member tells the two apart.
  return Call("setproductqty", "SetEcommProductQty",
              {{"product", Str(kShopProduct)}, {"sku", Str(pSKU)}, {"qty", Str(pQty)}}, pProviderID, pUserID, pWHID,
              nullptr);
}

QString TEcommAPI_Worker::API_SetProductPrice_v2(int pProviderID, int pUserID, int pWHID, const QString& pSKU,
                                                 const QString& pType, const QString& /*pFilePath*/) {
  // The file path names a folder that nothing is written to; the gateway does not receive it.
  return Call("setproductprice_v2", "SetEcommProductPriceV2",
              {{"type", Str(pType)}, {"product", Str(kShopProduct)}, {"sku", Str(pSKU)}}, pProviderID, pUserID, pWHID,
              nullptr);
}

QString TEcommAPI_Worker::API_SetProductPrice(int pProviderID, int pUserID, int pWHID, const QString& pSKU,
                                              const QString& pPrice) {
  // The price is passed on as the caller wrote it; nothing here formats or checks the number.
  return Call("setproductprice", "SetEcommProductPrice",
              {{"product", Str(kShopProduct)}, {"sku", Str(pSKU)}, {"regular_price", Str(pPrice)}}, pProviderID,
              pUserID, pWHID, nullptr);
}

QString TEcommAPI_Worker::API_GetVoskVariableProducts(int pProviderID, int pUserID, int pWHID, const QString& pSKU) {
  return Call("getvarproductvosk", "GetEcommVoskProductVar", {{"product", Str(kShopProduct)}, {"sku", Str(pSKU)}},
              pProviderID, pUserID, pWHID, nullptr);
}

QString TEcommAPI_Worker::API_DeleteProduct(int pProviderID, int pUserID, int pWHID, const QString& pWHSyncID,
                                            const QString& pProduct, const QString& /*pVariation*/,
                                            const QString& /*pURL*/) {
  // The sync id goes by address, which makes Call add "warehouseSyncId" to the auth object; the
  // read, price and quantity actions pass null and omit it.
  return Call("deleteproduct", "DeleteProduct", {{"product", Str(kShopProduct)}, {"submit_body", Str(pProduct)}},
              pProviderID, pUserID, pWHID, &pWHSyncID);
}

QString TEcommAPI_Worker::API_UpdateCreateProduct(int pProviderID, int pUserID, int pWHID, const QString& pWHSyncID,
                                                  const QString& pProduct, const QString& pVariation,
                                                  const QString& pURL) {
  // The product and variation texts are only quoted here. The tab passes them already encoded as
  // Base64, and an empty variation is sent as an empty string.
  return Call("createupdate", "GetCreateUpdateProduct",
              {{"product", Str(kShopProduct)},
               {"submit_body", Str(pProduct)},
               {"submit_variation", Str(pVariation)},
               {"submit_url", Str(pURL)}},
              pProviderID, pUserID, pWHID, &pWHSyncID);
}

QString TEcommAPI_Worker::API_UploadImage(int pProviderID, int pUserID, int pWHID, const QString& pWHSyncID,
                                          const QString& pBase64Image, const QString& pName) {
  // The picture must arrive as Base64 text, since it travels as a string inside the JSON document.
  return Call("uploadimage", "UploadImage",
              {{"product", Str("voskstorage")}, {"submit_image", Str(pBase64Image)}, {"submit_name", Str(pName)}},
              pProviderID, pUserID, pWHID, &pWHSyncID);
}

QString TEcommAPI_Worker::API_GetVoskProduct(int pProviderID, int pUserID, int pWHID, const QString& pSKU) {
  return Call("getproductvosk", "GetEcommVoskProduct", {{"product", Str(kShopProduct)}, {"sku", Str(pSKU)}},
              pProviderID, pUserID, pWHID, nullptr);
}

QString TEcommAPI_Worker::API_GetProduct(int pProviderID, int pUserID, int pWHID, const QString& pSKU) {
  return Call("getproduct", "GetEcommProduct", {{"product", Str(kShopProduct)}, {"sku", Str(pSKU)}}, pProviderID,
              pUserID, pWHID, nullptr);
}

QString TEcommAPI_Worker::API_GetLinkProducts(int pProviderID, int pUserID, int pWHID) {
  // The closing true switches on the failure log.
  return Call("linkproducts", "GetLinkProducts", {{"product", Str(kShopProduct)}}, pProviderID, pUserID, pWHID,
              nullptr, true);
}

QString TEcommAPI_Worker::API_GetProductList(int pProviderID, int pUserID, int pWHID) {
  return Call("getproductlist", "GetEcommProducts", {{"product", Str(kShopProduct)}}, pProviderID, pUserID, pWHID,
              nullptr);
}

QString TEcommAPI_Worker::Ecomm_Woo_Update_Product(const QString& pURL, const QString& pBody, QString& pMessage,
                                                   const REcommTokens& pEcommTokens) {
  // Cleared first, so a message left from an earlier call cannot be taken for a failure of this
  // one.
  pMessage.clear();
  // The key and secret must not cross the network in the clear.
  if (!pEcommTokens.AccessURL.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    pMessage = QString::fromLatin1(kNotHttps);
    return {};
  }
  platform::Http::Request request;
  request.Method = "POST";
  // The resource comes without a leading slash: "products/12" ends up as
  // "/wp-json/wc/v3/products/12" behind the shop's address.
  request.Url = pEcommTokens.AccessURL.trimmed() + QStringLiteral("/wp-json/wc/v3/") + pURL;
  request.Headers = {{"Accept", "application/json"}};
  request.Body = CrLfLines(pBody);
  // No body, no content type: the HTTP library would otherwise name a form.
  request.Headers.append(qMakePair(QByteArray("Content-Type"),
                                   request.Body.isEmpty() ? QByteArray() : QByteArray("application/json")));
  // Key and secret as Basic authentication: in the query string every server on the way would log them.
  request.User = pEcommTokens.Key;
  request.Password = pEcommTokens.Secret;
  request.MinTls12 = true;
  // The authority file of the gateway's settings serves the shops too.
  request.CaFile = fGateway.CaFile;
  request.ConnectTimeoutMs = kShopTimeoutMs;
  request.TimeoutMs = kShopTimeoutMs;
  request.MaxResponseBytes = kMaxReplyBytes;
  const platform::Http::Response response = platform::Http::Send(request);
  if (!response.Ok()) {
    // The transfer's own error text is not passed on; callers get this fixed message and an empty
    // reply.
    pMessage = QString::fromLatin1(kNotValid);
    return {};
  }
  // Only 200 leaves the message empty; a 201 is reported as "201". The body is returned with any
  // status, so the caller can still read the shop's explanation.
  if (response.Status != 200) pMessage = QString::number(response.Status);
  return QString::fromUtf8(response.Body);
}

QString EcommOffScreen(const std::function<QString()>& pCall) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object, or off its thread, there is no screen to keep alive. An
  // exception from the call then reaches the caller, whereas on the worker thread it ends as an
  // empty reply.
  if (!app || QThread::currentThread() != app->thread()) return pCall();
  QString reply;
  // Capturing by reference holds because this function does not return before the thread has
  // ended. The call itself runs on that thread and so must not touch widgets.
  QThread* worker = QThread::create([&reply, &pCall] {
    // An exception leaving the thread's function would end the whole program.
    try {
      reply = pCall();
    } catch (...) {
      reply.clear();  // a failed call is an empty reply, as every gateway failure is
    }
  });
  QEventLoop loop;
  // Connected before the start, so the signal cannot be missed. The loop belongs to the calling
  // thread, so the quit is queued and still ends the loop if the worker finishes just before exec.
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  if (!worker->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The signal comes shortly before the thread is really over; destroying a QThread that still
  // runs would crash, so the end is awaited before the delete.
  worker->wait();
  delete worker;
  return reply;
}
