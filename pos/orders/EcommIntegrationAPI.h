#pragma once
// The e-commerce gateway of the cloud back office: one JSON document per action posted to the gateway,
// its reply handed back as text; and the direct call of a WooCommerce shop's own REST API. A worker lives
// for one call and blocks its thread until the reply or the time-out: callers run it off the screen's
// thread.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

#include "platform/Http.h"

class QSqlDatabase;

// The access data of one WooCommerce shop.
struct REcommTokens {
  QString AccessURL;   // scheme and host, no trailing slash
  QString Auth_Token;  // not used by the worker
  QString Key;         // REST consumer key
  QString Secret;      // REST consumer secret
};

// Where the gateway is: section "Ecomm" of files/settings.ini ("host" with an optional port, "token",
// "cafile", which also checks the shops of the direct call). The token is a secret: it goes only into the requests, never into a log.
struct REcommGateway {
  QString Host;
  QString Token;
  QString CaFile;
  static REcommGateway FromSettings();
};

class TEcommAPI_Worker {
public:
  static constexpr quint16 kLocalPort = 9001;
  static constexpr int kGatewayTimeoutMs = 360000;
  static constexpr int kShopTimeoutMs = 30000;

  // `pLogFile`: folder of the link-products error log; `pFileLocation`: folder of queued import archives;
  // `pLocalConnection`: the gateway runs on this machine (plain HTTP to 127.0.0.1:9001).
  TEcommAPI_Worker(const QString& pLogFile, const QString& pFileLocation, bool pLocalConnection);
  ~TEcommAPI_Worker();
  TEcommAPI_Worker(const TEcommAPI_Worker&) = delete;
  TEcommAPI_Worker& operator=(const TEcommAPI_Worker&) = delete;

  // Each gateway action returns the gateway's reply, or an empty text on any failure.
  // `pPayload` must be one JSON value; anything else is refused without a call.
  QString API_SetQtyBatchUpate(int pProviderID, int pUserID, int pWHID, const QString& pPayload);
  QString API_SetProductQty(int pProviderID, int pUserID, int pWHID, const QString& pSKU, const QString& pQty);
  QString API_SetProductPrice_v2(int pProviderID, int pUserID, int pWHID, const QString& pSKU, const QString& pType,
                                 const QString& pFilePath);
  QString API_SetProductPrice(int pProviderID, int pUserID, int pWHID, const QString& pSKU, const QString& pPrice);
  QString API_GetVoskVariableProducts(int pProviderID, int pUserID, int pWHID, const QString& pSKU);
  // Sends neither `pVariation` nor `pURL`: the gateway deletes by the body alone.
  QString API_DeleteProduct(int pProviderID, int pUserID, int pWHID, const QString& pWHSyncID,
                            const QString& pProduct, const QString& pVariation, const QString& pURL);
  QString API_UpdateCreateProduct(int pProviderID, int pUserID, int pWHID, const QString& pWHSyncID,
                                  const QString& pProduct, const QString& pVariation, const QString& pURL);
  QString API_UploadImage(int pProviderID, int pUserID, int pWHID, const QString& pWHSyncID,
                          const QString& pBase64Image, const QString& pName);
  QString API_GetVoskProduct(int pProviderID, int pUserID, int pWHID, const QString& pSKU);
  QString API_GetProduct(int pProviderID, int pUserID, int pWHID, const QString& pSKU);
  // On failure also writes "API_GetLinkProducts<provider>_<time>.csv" into the log folder.
  QString API_GetLinkProducts(int pProviderID, int pUserID, int pWHID);
  QString API_GetProductList(int pProviderID, int pUserID, int pWHID);

  // POST of `pBody` to the shop's `AccessURL` + "/wp-json/wc/v3/" + `pURL`, the key and secret as HTTP
  // Basic authentication; an address that is not https is refused. Returns the reply body; `pMessage` is
  // empty on status 200, else the status code, or "system response is not valid" when no answer came.
  QString Ecomm_Woo_Update_Product(const QString& pURL, const QString& pBody, QString& pMessage,
                                   const REcommTokens& pEcommTokens);

  // The address an action's path is posted to.
  QString GatewayUrl(const QString& pPath) const;

  // --- The shop's product import queue (EcommImportQueue.cpp) ---
  // Turns the shop's category tree and product list into a product-import file, zips it into the file
  // folder and queues it as a "products" job in VOSK_SYNC_LOG of `pDatabase`, reached as the database user
  // "appserver" (password: "AppServerPassword" of section Ecomm in files/settings.ini). Reports nothing and
  // always returns an empty text; `pMessage` is not used.
  QString Process_UpdateInsertProducts(const QString& pCategories, int pProviderID, int pUserId, int pWH_ID,
                                       const QString& pWH_SyncID, const QString& pJsonString, QString& pMessage,
                                       const QString& pDatabase);

private:
  struct RMember {
    QString Key;
    QString Json;  // the value as JSON text
  };
  QString Call(const QString& pRequest, const QString& pPath, const QList<RMember>& pMembers, int pProviderID,
               int pUserID, int pWHID, const QString* pWHSyncID, bool pLogFailure = false);
  void LogLinkFailure(int pProviderID, const QString& pUrl, const QString& pError) const;
  // The import queue's step: the lines zipped into the file folder, the job row inserted and committed.
  void QueueImportJob(const QSqlDatabase& db, const QString& pJobName, const QStringList& pLines, int pProviderID,
                      int pUserId, int pWH_ID, const QString& pWH_SyncID);

  bool fLocalConnection;
  QString fLogFilePath;
  QString fFileLocation;
  REcommGateway fGateway;
  // The client set up once for every gateway request: content type, time-outs, TLS 1.2 or later, the
  // certificate checked against the configured authorities.
  platform::Http::Request AuthNetHTTP;
};

// Runs one worker call on a thread of its own while the calling screen's thread keeps painting (its
// activity indicator runs; clicks and keys wait until the call is over), and hands back its reply.
// Called from any other thread it simply runs the call there.
QString EcommOffScreen(const std::function<QString()>& pCall);
