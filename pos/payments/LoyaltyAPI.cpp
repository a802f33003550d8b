#include "pos/payments/LoyaltyAPI.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include "platform/Http.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "shared/ConnectionThreadU.h"
#include "pos/payments/JsonBody.h"

QString AmountToCentsText(platform::Currency pAmount) {
  QString text = pAmount.Format(2);
  text.remove(QLatin1Char('.'));
  text.remove(QLatin1Char(','));
  return text;
}

platform::Currency CentsTextToAmount(const QString& pText) {
  const QString text = pText.trimmed();
  if (text.isEmpty()) return {};
  // Only whole cents: a sign or any other character gives 0, as a text that does not convert.
  for (const QChar c : text)
    if (!c.isDigit() || c.unicode() > '9') return {};
  QString padded = QStringLiteral("000") + text;
  padded.insert(padded.size() - 2, QLatin1Char('.'));
  return platform::Currency::Parse(padded).value_or(platform::Currency());
}

namespace loyaltyapi {

QString BaseUrl() {
  QString url = platform::IniFile(platform::ProgramFile("files/settings.ini"))
                    .ReadString("Loyalty", "URL", kDefaultBaseUrl)
                    .trimmed();
  if (url.isEmpty()) url = kDefaultBaseUrl;
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

bool RequestOf(const QString& pKind, QString& pName, QString& pPath) {
  struct RKind {
    const char* Kind;
    const char* Name;
    const char* Path;
  };
  static const RKind kinds[] = {
      {"LoyaltyGetBalance", "loyaltygetbalance", "/LoyaltyGetBalance"},
      {"LoyaltyRedeem", "loyaltyredeem", "/LoyaltyRedeem"},
      {"LoyaltyLoad", "loyaltyload", "/loyaltyload"},
      {"LoyaltyAdd", "loyaltyadd", "/loyaltyadd"},
  };
  const QString upper = pKind.toUpper();
  for (const RKind& k : kinds) {
    if (upper == QString::fromLatin1(k.Kind).toUpper()) {
      pName = QString::fromLatin1(k.Name);
      pPath = QString::fromLatin1(k.Path);
      return true;
    }
  }
  return false;
}

namespace {

constexpr auto JsonText = jsonbody::Text;

using jsonbody::Object;

}  // namespace

QByteArray Body(const QString& pKind, const RSubmitData& d, const RLoyaltyAuth& pAuth) {
  QString name, path;
  if (!RequestOf(pKind, name, path)) return {};
  const QByteArray empty = JsonText(QString());
  QList<QPair<const char*, QByteArray>> detail;
  if (name == QLatin1String("loyaltygetbalance")) {
    detail = {{"sourceid", empty},   {"username", empty},          {"password", empty},
              {"cardNumber", JsonText(d.Card_number)}, {"tranGUID", JsonText(d.Tran_GUID)},
              {"birthDate", empty},  {"idNumber", empty},          {"surname", empty},
              {"storeCode", empty}};
  } else {
    detail = {{"reversal", JsonText(d.Reversal)},
              {"ref1", JsonText(d.Ref_1)},
              {"ref2", JsonText(d.Ref_2)},
              {"ref3", JsonText(d.Ref_3)},
              {"sourceid", empty},
              {"username", empty},
              {"password", empty},
              {"cardNumber", JsonText(d.Card_number)},
              {"tranGUID", JsonText(d.Tran_GUID)},
              {"cardUID", empty},
              {"birthDate", empty},
              {"idNumber", empty},
              {"surname", empty},
              {"storeCode", empty},
              {"redeem_amount", JsonText(d.Redeem_Amount)},
              {"giftCard", JsonText(d.Gift)},
              {"points", JsonText(d.Points)},
              {"changeBanked", JsonText(d.Change)},
              {"discountVoucher", JsonText(d.Discount)},
              {"voucher", JsonText(d.Voucher)}};
    if (name == QLatin1String("loyaltyadd")) detail.append(qMakePair("startPoints", QByteArray("0")));
  }
  return Object({{"request", JsonText(name)},
                 {"detail", '[' + Object(detail) + ']'},
                 {"version", JsonText(QStringLiteral("1.0"))},
                 {"auth", Object({{"token", JsonText(pAuth.AuthKey)}})}});
}

}  // namespace loyaltyapi

TLoyalty_Thread::TLoyalty_Thread(const QString& pRequest, const RSubmitData& pSendData,
                                 const RLoyaltyAuth& pLoyaltyAuth)
    : fRequest(pRequest),
      fcallType(pRequest),
      fSendData(pSendData),
      fLiveURL(loyaltyapi::BaseUrl()),
      fCaFile(TLoadThread::CloudCaFile()),
      fLoyaltyAuth(pLoyaltyAuth) {
  // The handler runs on the thread that made this one, then the thread goes.
  connect(this, &QThread::finished, this, [this] {
    if (OnTerminate) OnTerminate(*this);
    deleteLater();
  });
}

TLoyalty_Thread::~TLoyalty_Thread() { wait(); }

TLoyalty_Thread* TLoyalty_Thread::Start(const QString& pRequest, const RSubmitData& pSendData,
                                        const RLoyaltyAuth& pLoyaltyAuth,
                                        std::function<void(TLoyalty_Thread&)> pOnTerminate) {
  auto* thread = new TLoyalty_Thread(pRequest, pSendData, pLoyaltyAuth);
  thread->OnTerminate = std::move(pOnTerminate);
  thread->start();
  return thread;
}

void TLoyalty_Thread::run() {
  fResponse.clear();
  fMessage.clear();
  QString name, path;
  if (!loyaltyapi::RequestOf(fRequest, name, path)) return;
  platform::Http::Request request;
  request.Method = "POST";
  request.Url = fLiveURL + path;
  request.Headers = {{"Content-Type", "application/json"}};
  request.Body = loyaltyapi::Body(fRequest, fSendData, fLoyaltyAuth);
  request.ConnectTimeoutMs = 60000;
  request.TimeoutMs = 160000;  // connect plus the read time-out
  request.CaFile = fCaFile;
  request.MinTls12 = true;
  request.MaxResponseBytes = 4 * 1024 * 1024;
  const platform::Http::Response response = platform::Http::Send(request);
  if (!response.Ok()) {
    fMessage = QStringLiteral("Server Error: ") + response.Error;
  } else if (response.Status >= 400) {
    fMessage = QStringLiteral("Server Error: HTTP %1").arg(response.Status);
  } else {
    fResponse = QString::fromUtf8(response.Body);
  }
}
