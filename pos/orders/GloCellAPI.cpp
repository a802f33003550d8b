#include "pos/orders/GloCellAPI.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>

#include "platform/BoundedRead.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"
#include "pos/fiscal/JsonText.h"
#include "pos/orders/GloCellWorker.h"
#include "pos/payments/uRESTObjects.h"

namespace {

constexpr int kTimeoutMs = 30000;

enum class TReply {
  Raw,          // kept for GetResponse only
  Sale,         // the sale-reply reader
  ErrorAlways,  // the error-reply reader whatever the outcome
  Products,     // handed to the product import
};

enum class TQueryValue { amount, mobileNumber, vendorId, requestID, ItemCode, freebasicelectricity, meterNumber };

struct RQueryKey {
  const char* Key;
  TQueryValue Value;
};

struct RKind {
  const char* Name;
  const char* Method;
  const char* Path;
  std::initializer_list<RQueryKey> Query;
  const char* LogName;
  TReply Reply;
  const char* ProductType;  // the list type of a product download
};

using Q = TQueryValue;
// Compared in this order, without regard to letter case. "aritimeBuy" is the service's own spelling.
const RKind kKinds[] = {
    {"airtimeHash", "GET", "/mobile/airtime/hashes", {}, "GloCell_Get_AirtimeHash", TReply::Raw, nullptr},
    {"airtimeInfo",
     "GET",
     "/mobile/airtime/info",
     {{"amount", Q::amount}, {"mobilenumber", Q::mobileNumber}, {"vendorid", Q::vendorId}},
     "GloCell_Get_AirtimeInfo",
     TReply::Raw,
     nullptr},
    {"airtimeProducts",
     "GET",
     "/mobile/airtime/products",
     {},
     "GloCell_Get_AirtimeProducts",
     TReply::Products,
     "airtime"},
    {"airtimeSale",
     "GET",
     "/mobile/airtime/sales",
     {{"mobilenumber", Q::mobileNumber}, {"requestid", Q::requestID}},
     "GloCell_AirtimeSale",
     TReply::ErrorAlways,
     nullptr},
    {"aritimeBuy", "POST", "/mobile/airtime/sales", {}, "GloCell_BuyAirtime_Post", TReply::Sale, nullptr},
    {"bundleHash", "GET", "/mobile/bundle/hashes", {}, "GloCell_Get_BundleHash", TReply::Raw, nullptr},
    {"bundleInfo",
     "GET",
     "/mobile/bundle/info",
     {{"mobilenumber", Q::mobileNumber}, {"productid", Q::ItemCode}, {"vendorid", Q::vendorId}},
     "GloCell_Get_BundleInfo",
     TReply::Raw,
     nullptr},
    {"bundleProducts", "GET", "/mobile/bundle/products", {}, "GloCell_Get_BundleProducts", TReply::Products, "bundle"},
    // The bundle status query logs under the airtime one's name.
    {"bundleSale",
     "GET",
     "/mobile/bundle/sales",
     {{"mobilenumber", Q::mobileNumber}, {"requestid", Q::requestID}},
     "GloCell_AirtimeSale",
     TReply::Raw,
     nullptr},
    {"bundleBuy", "POST", "/mobile/bundle/sales", {}, "GloCell_BuyBundle_Post", TReply::Sale, nullptr},
    {"billProducts",
     "GET",
     "/billpayment/products",
     {{"requestid", Q::requestID}},
     "GloCell_Get_billPayments",
     TReply::Products,
     "billPayments"},
    {"billPayments", "POST", "/billpayment/sales", {}, "GloCell_BillPayments_Post", TReply::Sale, nullptr},
    {"voucherHash", "GET", "/voucher/hashes", {}, "GloCell_Get_VoucherHash", TReply::Raw, nullptr},
    {"voucherProducts", "GET", "/voucher/products", {}, "GloCell_Get_VoucherProducts", TReply::Products, "voucher"},
    {"voucherSale",
     "GET",
     "/voucher/sales",
     {{"requestid", Q::requestID}},
     "GloCell_VoucherSale",
     TReply::ErrorAlways,
     nullptr},
    {"voucherBuy", "POST", "/voucher/sales", {}, "GloCell_BuyVoucher_Post", TReply::Sale, nullptr},
    {"voucherDelete",
     "DELETE",
     "/voucher/sales",
     {{"requestid", Q::requestID}},
     "GloCell_VoucherDelete",
     TReply::Raw,
     nullptr},
    {"electricityInfo",
     "GET",
     "/electricity/info",
     {{"amount", Q::amount}, {"freebasicelectricity", Q::freebasicelectricity}, {"meternumber", Q::meterNumber}},
     "GloCell_Get_ElectricityInfo",
     TReply::Raw,
     nullptr},
    {"electricitySale",
     "GET",
     "/electricity/sales",
     {{"meternumber", Q::meterNumber}, {"requestid", Q::requestID}},
     "GloCell_ElectricitySale",
     TReply::Raw,
     nullptr},
    {"electricityBuy", "POST", "/electricity/sales", {}, "GloCell_BuyElectricity_Post", TReply::Raw, nullptr},
    {"electricityDelete",
     "DELETE",
     "/electricity/sales",
     {{"requestid", Q::requestID}},
     "GloCell_ElectricityDelete",
     TReply::Raw,
     nullptr},
};

const RKind* FindKind(const QString& pName) {
  for (const RKind& k : kKinds)
    if (pName.compare(QLatin1String(k.Name), Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

QString QueryValue(TQueryValue pValue, const RRequest& r) {
  switch (pValue) {
    case Q::amount:
      return QString::number(r.amount);
    case Q::mobileNumber:
      return r.mobileNumber;
    case Q::vendorId:
      return r.vendorId;
    case Q::requestID:
      return r.requestID;
    case Q::ItemCode:
      return r.ItemCode;
    case Q::freebasicelectricity:
      return r.freebasicelectricity ? QStringLiteral("true") : QStringLiteral("false");
    case Q::meterNumber:
      return r.meterNumber;
  }
  return {};
}

// CR LF line breaks and exactly one CR LF after the last line.
QString WithCrLf(QString pText) {
  pText.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
  while (pText.endsWith('\n')) pText.chop(1);
  return pText.replace('\n', QLatin1String("\r\n")) + QLatin1String("\r\n");
}

// A text member; numbers and other literals as their JSON text. Absent: nullopt.
std::optional<QString> Text(const QJsonObject& o, const char* key) {
  const auto it = o.constFind(QLatin1String(key));
  if (it == o.constEnd()) return std::nullopt;
  if (it->isString()) return it->toString();
  if (it->isDouble()) return QString::number(it->toDouble(), 'g', QLocale::FloatingPointShortest);
  if (it->isBool()) return it->toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (it->isNull()) return QString();
  return QString::fromUtf8(QJsonDocument::fromVariant(it->toVariant()).toJson(QJsonDocument::Compact));
}

// A whole number, or a text holding one; nullopt for anything else or an absent member.
std::optional<int> Integer(const QJsonObject& o, const char* key) {
  const auto it = o.constFind(QLatin1String(key));
  if (it == o.constEnd()) return std::nullopt;
  if (it->isDouble()) {
    const double d = it->toDouble();
    if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
      return std::nullopt;
    return int(d);
  }
  if (it->isString()) {
    bool ok = false;
    const int v = it->toString().trimmed().toInt(&ok);
    if (ok) return v;
  }
  return std::nullopt;
}

void TakeText(const QJsonObject& o, const char* key, QString& field) {
  if (const auto v = Text(o, key)) field = *v;
}

void TakeInteger(const QJsonObject& o, const char* key, int& field) {
  if (const auto v = Integer(o, key)) field = *v;
}

void VendMetaData(TJsonTextWriter& doc, const RRequest& r) {
  const QDateTime now = platform::Clock::Now();
  doc.BeginObject(QStringLiteral("vendMetaData"));
  doc.Quoted(QStringLiteral("transactionRequestDateTime"), now.toString(QStringLiteral("yyyy-MM-dd")) + 'T' +
                                                               now.toString(QStringLiteral("HH:mm:ss")) +
                                                               QStringLiteral("+00:00"));
  doc.Quoted(QStringLiteral("transactionReference"), r.pos_tranReference);
  doc.Quoted(QStringLiteral("vendorId"), r.pos_tranReference);
  doc.Quoted(QStringLiteral("deviceId"), QStringLiteral("QueltoPOS_") + r.pos_deviceId);
  doc.Quoted(QStringLiteral("consumerAccountNumber"), r.pos_consumerAcc);
  doc.EndObject();
}

}  // namespace

namespace glocell {

QString BuyBody(const QString& pKind, const RRequest& r) {
  const RKind* kind = FindKind(pKind);
  if (!kind) return {};
  const QString name = QLatin1String(kind->Name);
  TJsonTextWriter doc;
  if (name == QLatin1String("aritimeBuy")) {
    doc.Quoted(QStringLiteral("requestId"), r.requestID);
    doc.Quoted(QStringLiteral("vendorId"), r.ItemCode.toLower());
    doc.Quoted(QStringLiteral("mobileNumber"), r.mobileNumber);
    doc.Raw(QStringLiteral("amount"), QString::number(r.amount));
  } else if (name == QLatin1String("bundleBuy")) {
    doc.Quoted(QStringLiteral("requestId"), r.requestID);
    doc.Quoted(QStringLiteral("vendorId"), r.vendorId.toLower());
    doc.Quoted(QStringLiteral("productId"), r.ItemCode.toLower());
    doc.Quoted(QStringLiteral("mobileNumber"), r.mobileNumber);
  } else if (name == QLatin1String("billPayments")) {
    doc.Quoted(QStringLiteral("requestId"), r.requestID);
    doc.Quoted(QStringLiteral("vendorId"), r.sup_vendorId.toLower());
    doc.Quoted(QStringLiteral("productId"), r.ItemCode.toLower());
    doc.Quoted(QStringLiteral("accountNumber"), r.mobileNumber);
    doc.Quoted(QStringLiteral("aeonTransactionId"), r.pos_tranReference);
    doc.Raw(QStringLiteral("amount"), QString::number(r.amount));
    doc.Quoted(QStringLiteral("tenderType"), QStringLiteral("CASH"));
    doc.BeginObject(QStringLiteral("additionalFields"));
    for (const char* k : {"additionalProp1", "additionalProp2", "additionalProp3"})
      doc.Quoted(QLatin1String(k), QString());
    doc.EndObject();
  } else if (name == QLatin1String("voucherBuy")) {
    doc.Quoted(QStringLiteral("requestId"), r.requestID);
    doc.BeginArray(QStringLiteral("details"));
    doc.BeginObject();
    doc.Quoted(QStringLiteral("productId"), r.ItemCode);
    doc.Raw(QStringLiteral("quantity"), QStringLiteral("1"));
    doc.EndObject();
    doc.EndArray();
  } else {
    return {};
  }
  VendMetaData(doc, r);
  return doc.Text();
}

QString ForLog(const QString& pText, const QString& pApiKey) {
  static const QRegularExpression token(QStringLiteral(R"(("token"\s*:\s*")(?:[^"\\]|\\.)*")"));
  QString out = pText;
  out.replace(token, QStringLiteral(R"(\1****")"));
  if (!pApiKey.isEmpty()) out.replace(pApiKey, QStringLiteral("****"));
  return out;
}

QString CaFile() { return platform::CaFileSetting("GloCell"); }

}  // namespace glocell

TGloCellAPI_Thread::TGloCellAPI_Thread(const QString& pRequest, const RAPITokens& pAPITokens,
                                       const RSystemVars& pSystemVars, const QString& pLogFilesPath,
                                       const QString& pOutputFilePath)
    : fSystemVars(pSystemVars),
      fRequest(pRequest),
      fAPITokens(pAPITokens),
      fLiveURL(pAPITokens.AccessURL),
      fLogFilesPath(pLogFilesPath),
      fFileLocation(pOutputFilePath),
      fCaFile(glocell::CaFile()) {
  fRQResponse.OpentableID = 0;
  // The handler runs on the thread that made this one, then the thread goes.
  connect(this, &QThread::finished, this, [this] {
    if (OnTerminate) OnTerminate(*this);
    deleteLater();
  });
}

TGloCellAPI_Thread::~TGloCellAPI_Thread() { wait(); }

TGloCellAPI_Thread* TGloCellAPI_Thread::Start(const QString& pRequest, const RAPITokens& pAPITokens,
                                              const RSystemVars& pSystemVars, const QString& pLogFilesPath,
                                              const QString& pOutputFilePath,
                                              std::function<void(TGloCellAPI_Thread&)> pOnTerminate) {
  auto* thread = new TGloCellAPI_Thread(pRequest, pAPITokens, pSystemVars, pLogFilesPath, pOutputFilePath);
  thread->OnTerminate = std::move(pOnTerminate);
  thread->start();
  return thread;
}

void TGloCellAPI_Thread::run() {
  try {
    Execute();
  } catch (const platform::Exception& e) {
    fRQResponse.error = e.Message();
  } catch (const std::exception& e) {
    fRQResponse.error = QString::fromUtf8(e.what());
  } catch (...) {
    fRQResponse.error = QStringLiteral("The GloCell request failed");
  }
}

void TGloCellAPI_Thread::Execute() {
  TGloCellAPI_Worker worker(fLogFilesPath, fFileLocation);
  const RKind* kind = FindKind(fRequest);
  if (!kind) {
    ClearResponse();
    return;
  }
  fMessage.clear();
  const QString path = QLatin1String(kind->Path);
  const QString logName = QLatin1String(kind->LogName);
  if (QByteArray(kind->Method) == "POST") {
    PostPayload(path, logName);
  } else {
    QList<QPair<QString, QString>> query;
    for (const RQueryKey& q : kind->Query)
      query.append({QLatin1String(q.Key), QueryValue(q.Value, fSystemVars.request)});
    SendQuery(kind->Method, path, query, logName);
  }

  if (kind->Reply == TReply::ErrorAlways || !fMessage.isEmpty()) {
    ReadErrorReply(fResponse);
    return;
  }
  switch (kind->Reply) {
    case TReply::Sale:
      ReadVendReply(QLatin1String(kind->Name), fResponse);
      break;
    case TReply::Products: {
      const QString failed = worker.Process_Products(QLatin1String(kind->ProductType), fResponse, fSystemVars);
      if (!failed.isEmpty()) fRQResponse.error = failed;
      break;
    }
    case TReply::Raw:
    case TReply::ErrorAlways:
      break;
  }
}

bool TGloCellAPI_Thread::Exchange(const QByteArray& pMethod, const QString& pUrl, const QByteArray& pBody) {
  TRESTRequestParams params;
  params.Method = RequestMethodFromText(QString::fromLatin1(pMethod));
  params.URL = pUrl;
  params.ContentType = QStringLiteral("application/json");
  params.AuthMethod = amNONE;
  params.CustomBody = pBody;
  TRESTRequestParameter& key = params.CustomParams.AddItem();
  key.Name = QStringLiteral("apikey");
  key.Value = fAPITokens.AuthToken;
  key.Kind = TRESTRequestParameterKind::pkHTTPHEADER;
  key.DoNotEncode = true;
  TRESTRequestParameter& channel = params.CustomParams.AddItem();
  channel.Name = QStringLiteral("Trade-Vend-Channel");
  channel.Value = QStringLiteral("API");
  channel.Kind = TRESTRequestParameterKind::pkHTTPHEADER;
  channel.DoNotEncode = true;

  const TRESTResult result = RESTExecute(params, kTimeoutMs, fCaFile);
  fResponse = result.Content;
  fHttpStatus = result.StatusCode;
  if (result.StatusCode == 0 || result.StatusCode >= 500) {
    fMessage = QStringLiteral("error response: %1").arg(result.StatusCode);
    return false;
  }
  return true;
}

void TGloCellAPI_Thread::PostPayload(const QString& pPath, const QString& pLogName) {
  const QString provider = QString::number(fSystemVars.ProviderID);
  const QString body = WithCrLf(fSystemVars.jsonPayload);
  WriteLog(QStringLiteral("Send_") + pLogName + '_' + provider, body);
  if (Exchange("POST", fLiveURL + pPath, body.toUtf8()))
    WriteLog(QStringLiteral("RECEIVE_") + pLogName + '_' + provider, fResponse);
  else
    WriteLog(QStringLiteral("ERROR_RECEIVE_") + pLogName + '_' + provider, fResponse);
}

void TGloCellAPI_Thread::SendQuery(const QByteArray& pMethod, const QString& pPath,
                                   const QList<QPair<QString, QString>>& pQuery, const QString& pLogName) {
  const QString provider = QString::number(fSystemVars.ProviderID);
  QStringList query;
  for (const auto& [key, value] : pQuery)
    query << QString::fromLatin1(QUrl::toPercentEncoding(key)) + '=' +
                 QString::fromLatin1(QUrl::toPercentEncoding(value));
  const QString url = fLiveURL + pPath + (query.isEmpty() ? QString() : '?' + query.join('&'));
  if (Exchange(pMethod, url, {}))
    WriteLog(pLogName + '_' + provider, fResponse);
  else
    WriteLog(QStringLiteral("ERROR_") + pLogName + '_' + provider, fResponse);
  if (fHttpStatus != 200 && fMessage.isEmpty()) fMessage = QStringLiteral("Status Code: %1").arg(fHttpStatus);
}

void TGloCellAPI_Thread::WriteLog(const QString& pBaseName, const QString& pText) const {
  if (fLogFilesPath.isEmpty()) return;
  const QString name =
      pBaseName + '_' + platform::Clock::Now().toString(QStringLiteral("dd_MM_yyyy_HH_mm_ss")) + QStringLiteral(".txt");
  try {
    const QString folder = QDir(fLogFilesPath).absolutePath();
    QDir().mkpath(folder);
    platform::WriteFileWhole(QDir(folder).filePath(name), glocell::ForLog(pText, fAPITokens.AuthToken).toUtf8());
  } catch (const std::exception&) {
    // A log that cannot be written does not stop the exchange.
  }
}

void TGloCellAPI_Thread::ClearResponse() {
  fRQResponse = RRQ_Response();
  fRQResponse.OpentableID = fSystemVars.request.OpentableID;
}

void TGloCellAPI_Thread::ReadVendReply(const QString& pKind, const QString& pReply) {
  ClearResponse();
  if (pReply.isEmpty()) return;
  const QJsonDocument doc = platform::ReadJson(pReply);
  const QJsonObject o = doc.object();
  // A 2xx answer that names the request is a vend that went through, whatever else it lacks: reading it as
  // an error would have the cashier vend it again.
  const bool sale = fHttpStatus >= 200 && fHttpStatus < 300 && doc.isObject() && o.contains(QLatin1String("requestId"));
  if (!sale) {
    ReadErrorReply(pReply);
    return;
  }
  RRQ_Response& r = fRQResponse;
  TakeText(o, "requestId", r.requestID);
  if (pKind == QLatin1String("voucherBuy")) {
    for (const QJsonValue& d : o.value(QLatin1String("details")).toArray()) {
      const QJsonObject detail = d.toObject();
      TakeInteger(detail, "productAmount", r.amount);
      TakeText(detail, "productInstructions", r.PinDescription);
      for (const QJsonValue& t : detail.value(QLatin1String("tokens")).toArray()) {
        const QJsonObject token = t.toObject();
        TakeText(token, "token", r.Pin);
        TakeText(token, "serialNumber", r.VendorReference);
        TakeText(token, "reference", r.reference);
      }
    }
  } else {
    TakeText(o, "reference", r.reference);
    TakeInteger(o, "amount", r.amount);
    TakeText(o, "vendorName", r.vend_Name);
    TakeText(o, "vendorReference", r.vendorId);
    if (pKind == QLatin1String("billPayments")) {
      TakeText(o, "accountNumber", r.mobileNumber);
      TakeText(o, "serviceProviderName", r.ServiceProvider);
      TakeText(o, "accountHolder", r.AccountHolder);
      TakeInteger(o, "amountDue", r.AmountDue);
      TakeInteger(o, "convenienceFee", r.Fee);
      TakeText(o, "tenderType", r.TenderType);
    } else {
      TakeText(o, "mobileNumber", r.mobileNumber);
    }
  }
  r.StatusCode = 200;
  r.error.clear();
  r.resp_message = QStringLiteral("success");
}

void TGloCellAPI_Thread::ReadErrorReply(const QString& pReply) {
  ClearResponse();
  if (pReply.isEmpty()) return;
  const QJsonDocument doc = platform::ReadJson(pReply);
  const QJsonObject o = doc.object();
  const auto status = Integer(o, "status");
  const auto error = Text(o, "error"), message = Text(o, "message"), path = Text(o, "path");
  if (!doc.isObject() || !status || !error || !message || !path) {
    fRQResponse.error = QStringLiteral("quelto internal error");
    fRQResponse.resp_message = QStringLiteral("unable to process error reponse");
    fRQResponse.StatusCode = 500;
    return;
  }
  fRQResponse.StatusCode = *status;
  fRQResponse.error = *error;
  fRQResponse.resp_message = *message;
  fRQResponse.path = *path;
}
