/*
 * Turns one loyalty request into an HTTPS exchange and its reply into result fields. The vetro
 * functions build the address and JSON body from a kind such as "earnPoints"; run() joins them on
 * the worker thread, sends the request and hands the answer to ReadResponse(). That method picks
 * by the same kind string which members to read, so a kind has to be spelled alike in the address
 * table, the body builder and the reader. Results live in public fields with no lock: they may be
 * read once the thread has finished, which is when the constructor's connection calls the handler.
 */
#include "pos/payments/Loyalty_VetroU.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <optional>

#include "platform/BoundedRead.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/payments/uRESTObjects.h"
#include "pos/payments/JsonBody.h"

namespace vetro {

namespace {

platform::IniFile Settings() { return platform::IniFile(platform::ProgramFile("files/settings.ini")); }

// Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing, even for names or
// codes with accents.
QString Segment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

using jsonbody::Text;
// Blank optional values go out as the bare JSON word null, not as an empty string: a dob of "  "
// becomes "dob":null.
QByteArray TextOrNull(const QString& text) { return text.trimmed().isEmpty() ? QByteArray("null") : Text(text); }

using jsonbody::Object;

// The kinds that describe a sale. run() repeats this list to refuse them when the body is empty; a
// kind added here alone would be sent without a body when the list has no lines.
bool CarriesLines(const QString& kind) {
  return kind == QLatin1String("earnPoints") || kind == QLatin1String("redeemPoints") ||
         kind == QLatin1String("redeemVoucher");
}

}  // namespace

QString BaseUrl() {
  QString url = Settings().ReadString("Vetro", "URL", "").trimmed();
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

QString CaFile() { return platform::CaFileSetting("Vetro"); }

// Finds the kind in a table and leaves pMethod and pPath untouched when it is not there. For
// getMember with the key "08/2" the path becomes "/loyalty/member/get/08%2F2?api_token=" plus the
// encoded token. Kinds without a segment encode an empty one, which adds nothing.
bool AddressOf(const QString& pKind, const R_Member& m, const QString& pToken, QByteArray& pMethod, QString& pPath) {
  struct TKind {
    const char* kind;
    const char* method;
    const char* path;
    QString segment;
  };
  const TKind kinds[] = {
      {"login", "POST", "/auth/login/", {}},
      {"addMember", "POST", "/loyalty/member/store", {}},
      {"getMember", "GET", "/loyalty/member/get/", m.cell_number},
      {"earnPoints", "POST", "/loyalty/transaction/earn/", m.cell_number},
      {"redeemPoints", "POST", "/loyalty/transaction/redeem/", m.cell_number},
      {"confirm", "POST", "/loyalty/transaction/confirm/", m.confirmToken},
      {"cancel", "POST", "/loyalty/transaction/cancel/", m.confirmToken},
      {"redeemVoucher", "POST", "/voucher/redeem", {}},
      {"confirmVoucher", "PUT", "/voucher/confirm/", m.voucherCode},
      {"cancelVoucher", "PUT", "/voucher/cancel/", m.voucherCode},
  };
  for (const TKind& k : kinds) {
    if (pKind != QLatin1String(k.kind)) continue;
    pMethod = k.method;
    // One segment whatever it holds: a "/", "?" or "#" must not change the request.
    pPath = QLatin1String(k.path) + Segment(k.segment);
    if (pKind != QLatin1String("login")) pPath += QStringLiteral("?api_token=") + Segment(pToken);
    return true;
  }
  return false;
}

// pItems is taken by value because blank codes are filled in below; the caller's list keeps its
// own.
QByteArray BodyOf(const QString& pKind, const R_Token_Auth& pAuth, const R_Member& m, T_Loyalty_POS_Items pItems) {
  if (pKind == QLatin1String("login")) return Object({{"email", Text(pAuth.UserName)}, {"password", Text(pAuth.Password)}});
  if (pKind == QLatin1String("addMember"))
    return Object({{"first_name", Text(m.first_name)},
                   {"last_name", Text(m.last_name)},
                   {"cell_number", Text(m.cell_number)},
                   {"store_code", Text(m.store_code)},
                   {"dob", TextOrNull(m.dob)},
                   {"gender", TextOrNull(m.gender)}});
  // An empty result has two meanings, a kind without a body or a sale without lines; run() tells
  // them apart by the kind. Past this point the list has at least one line, which last() below
  // depends on.
  if (!CarriesLines(pKind) || pItems.isEmpty()) return {};
  QByteArray lines = "[";
  for (qsizetype i = 0; i < pItems.size(); ++i) {
    R_POS_Item& item = pItems[i];
    // A line with a blank code is sent with its description as the code.
    if (item.code.trimmed().isEmpty()) item.code = item.description;
    if (i > 0) lines += ',';
    lines += Object({{"code", Text(item.code)},
                     {"description", Text(item.description)},
                     {"quantity", Text(item.quantity)},
                     {"price", Text(item.price)}});
  }
  lines += ']';
  // The order values are taken from one line, so they hold for the whole sale only while every
  // line carries the same ones.
  const R_POS_Item& last = pItems.last();
  QList<QPair<const char*, QByteArray>> members{{"store_code", Text(m.store_code)}};
  if (pKind == QLatin1String("redeemPoints")) members.append({"redeem_points", Text(m.redeem)});
  if (pKind == QLatin1String("redeemVoucher")) {
    members.append({"cell", Text(m.cell_number)});
    members.append({"voucher_code", Text(m.voucherCode)});
  }
  members.append({"line_items", lines});
  members.append({"order_total", Text(last.order_total)});
  members.append({"gross_order_total", Text(last.gross_order_total)});
  members.append({"order_reference", Text(last.order_reference)});
  members.append({"order_date", Text(last.order_date.toString(QStringLiteral("yyyy-MM-dd")))});
  return Object(members);
}

QString UnableText(const QString& pKind) {
  return QStringLiteral("Vetro Error: unable to ") + pKind + QStringLiteral(" response");
}

QString NoReplyText(const QString& pKind) { return UnableText(pKind) + QStringLiteral(". Possible time out or no internet"); }

}  // namespace vetro

namespace {

constexpr int kTimeoutMs = 10000;

// Thrown by the readers below and caught inside ReadResponse(), so it must not escape into run(),
// where nothing catches it.
struct EMissing {};

// The text of a JSON value: a number as it reads, null as "null", true and false as words.
QString ValueText(const QJsonValue& v) {
  if (v.isString()) return v.toString();
  // A member that is present but null yields the text "null" and does not count as missing.
  if (v.isNull()) return QStringLiteral("null");
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
  if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
  // Numbers lose their written form: 12.50 in the reply comes out as "12.5".
  return v.toVariant().toString();
}

// A member of an object; EMissing when it is not there.
QString Member(const QJsonObject& o, const char* key) {
  const auto it = o.constFind(QLatin1String(key));
  if (it == o.constEnd() || it->isUndefined()) throw EMissing{};
  return ValueText(*it);
}

// A "data" that is null, an array or a plain value is treated like an absent one.
QJsonObject DataOf(const QJsonObject& o) {
  const auto it = o.constFind(QLatin1String("data"));
  if (it == o.constEnd() || !it->isObject()) throw EMissing{};
  return it->toObject();
}

}  // namespace

T_Loyalty_Vetro::T_Loyalty_Vetro(const R_Token_Auth& pAuth, const R_Member& pMember, const QString& pLogFilesPath,
                                 const QString& pRequestType, const T_Loyalty_POS_Items& p_Loyalty_POS_Items,
                                 bool pDevMode)
    : fLogFilesPath(pLogFilesPath),
      fURL(vetro::BaseUrl()),
      fCaFile(vetro::CaFile()),
      fRequestType(pRequestType),
      fAuth(pAuth),
      fMember(pMember),
      gRequestType(pRequestType),
      g_Loyalty_POS_Items(p_Loyalty_POS_Items) {
  (void)pDevMode;  // selects nothing: the base address is the setting's
  // The handler runs on the thread that made this one, then the thread goes.
  connect(this, &QThread::finished, this, [this] {
    // The handler gets this object by reference and must copy what it wants to keep, because
    // deletion is queued right after it. Delivery needs a running event loop in the creating
    // thread.
    if (OnTerminate) OnTerminate(*this);
    deleteLater();
  });
}

// Blocks until run() has returned. The members run() uses are destroyed after this body, so
// without the wait they could vanish under a working thread.
T_Loyalty_Vetro::~T_Loyalty_Vetro() { wait(); }

T_Loyalty_Vetro* T_Loyalty_Vetro::Start(const R_Token_Auth& pAuth, const R_Member& pMember,
                                        const QString& pRequestType, const T_Loyalty_POS_Items& pItems,
                                        std::function<void(T_Loyalty_Vetro&)> pOnTerminate) {
  // The object deletes itself after the handler, so the returned pointer must not be used beyond
  // that. The handler is set before start() so that it is in place whenever the thread ends.
  auto* thread = new T_Loyalty_Vetro(pAuth, pMember, QString(), pRequestType, pItems, true);
  thread->OnTerminate = std::move(pOnTerminate);
  thread->start();
  return thread;
}

void T_Loyalty_Vetro::ClearResults() {
  gMessage.clear();
  gSuccess = false;
  gStatusCode = 0;
  gResponse.clear();
  gLoyalty_Response = R_Response();
}

void T_Loyalty_Vetro::run() {
  QByteArray method;
  QString path;
  // An unknown kind ends the thread with the results at their initial values; the handler still
  // runs.
  if (!vetro::AddressOf(fRequestType, fMember, fAuth.Token, method, path)) return;
  // Has to precede the checks below: when they return early, gSuccess is false and the status 0,
  // with only gMessage telling why.
  ClearResults();
  const QByteArray body = vetro::BodyOf(fRequestType, fAuth, fMember, g_Loyalty_POS_Items);
  const bool lines = fRequestType == QLatin1String("earnPoints") || fRequestType == QLatin1String("redeemPoints") ||
                     fRequestType == QLatin1String("redeemVoucher");
  // A request about a sale without a line has nothing to say: not sent.
  if (lines && body.isEmpty()) {
    gMessage = vetro::UnableText(fRequestType);
    return;
  }
  // The token travels in the address: never over a plain connection.
  if (!fURL.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
    gMessage = QStringLiteral("Vetro Error: no https service address (URL of section Vetro in files/settings.ini)");
    return;
  }
  TRESTRequestParams request;
  request.Method = method == "GET"   ? TRESTRequestMethod::rmGET
                   : method == "PUT" ? TRESTRequestMethod::rmPUT
                                     : TRESTRequestMethod::rmPOST;
  request.URL = fURL + path;
  request.ContentType = QStringLiteral("application/json");
  request.AuthMethod = amNONE;
  TRESTRequestParameter& accept = request.CustomParams.AddItem();
  accept.Name = QStringLiteral("Accept");
  accept.Value = QStringLiteral("application/json");
  accept.Kind = TRESTRequestParameterKind::pkHTTPHEADER;
  accept.DoNotEncode = true;
  if (!body.isEmpty()) request.CustomBody = body + "\r\n";
  // Blocks this worker thread, not the UI. The three results are stored whatever the outcome,
  // since ReadResponse() works from them.
  const TRESTResult result = RESTExecute(request, kTimeoutMs, fCaFile);
  gResponse = result.Content;
  gStatusCode = result.StatusCode;
  gSuccess = result.Success;
  ReadResponse(fRequestType);
}

void T_Loyalty_Vetro::ReadResponse(const QString& kind) {
  if (gResponse.isEmpty()) {
    gMessage = vetro::NoReplyText(kind);
    return;
  }
  QString error;
  const QJsonDocument doc = platform::ReadJson(gResponse, &error);
  // Anything but a JSON object, a top-level array included, takes the same path as a missing
  // member; reply is then simply empty.
  const bool json = error.isEmpty() && doc.isObject();
  const QJsonObject reply = doc.object();
  // Takes the service's own message, or the standard text when there is none. It catches its own
  // exception, so callers can go on afterwards.
  const auto messageRule = [&] {
    try {
      if (!json) throw EMissing{};
      gMessage = Member(reply, "message");
    } catch (const EMissing&) {
      gMessage = vetro::UnableText(kind);
    }
  };
  R_Response& r = gLoyalty_Response;
  // These kinds are read whatever gSuccess says, so a refusal sent with an error status still
  // yields its message and verdict. The code or token asked about is echoed back from the request,
  // letting the handler match the answer to its transaction.
  if (kind == QLatin1String("confirm") || kind == QLatin1String("cancel") || kind == QLatin1String("confirmVoucher")) {
    messageRule();
    try {
      if (!json) throw EMissing{};
      // Boolean false and the text "False" both give "fail"; any other value present gives
      // "success". Without the member, the message just read is replaced and the verdict left
      // empty.
      gConfirmCancel = Member(reply, "success").toLower() == QLatin1String("false") ? QStringLiteral("fail")
                                                                                    : QStringLiteral("success");
    } catch (const EMissing&) {
      gMessage = vetro::UnableText(kind);
      gConfirmCancel.clear();
    }
    if (kind == QLatin1String("confirmVoucher")) r.member.voucherCode = fMember.voucherCode;
    else r.member.confirmToken = fMember.confirmToken;
    return;
  }
  // The reply text is not interpreted: gMessage stays empty and the outcome is in gSuccess and
  // gStatusCode.
  if (kind == QLatin1String("cancelVoucher")) return;
  // For the remaining kinds a failed exchange fills only gMessage, and gLoyalty_Response stays
  // empty.
  if (!gSuccess) {
    messageRule();
    return;
  }
  if (kind == QLatin1String("login")) {
    gMessage = QStringLiteral("Success");
    return;
  }
  // Members are stored one by one, so a missing one stops the reading midway: without "status",
  // token and amount are already set while the fields after it stay empty. gSuccess remains true
  // then, and gMessage carries the error text.
  try {
    if (!json) throw EMissing{};
    if (kind == QLatin1String("redeemVoucher")) {
      gMessage = Member(reply, "message");
      // The voucher's discount arrives in the same field that holds the amount of an earn or
      // redemption.
      r.redeem.amount = Member(DataOf(reply), "discount");
      r.redeem.comments = gMessage;
      r.member.voucherCode = fMember.voucherCode;
    } else if (kind == QLatin1String("redeemPoints") || kind == QLatin1String("earnPoints")) {
      gMessage.clear();
      const QJsonObject d = DataOf(reply);
      r.token = Member(d, "id");
      r.redeem.amount = Member(d, "amount");
      r.redeem.currency_amount = Member(d, "currency_amount");
      r.redeem.redeem_amount = Member(d, "redeem_amount");
      r.redeem.redeemType = Member(d, "type");
      r.redeem.status = Member(d, "status");
      r.redeem.comments = Member(d, "comments");
      r.redeem.order_total = Member(d, "order_total");
      r.redeem.gross_order_total = Member(d, "gross_order_total");
      r.redeem.order_reference = Member(d, "order_reference");
      r.redeem.order_date = Member(d, "order_date");
      r.redeem.created_at = Member(d, "created_at");
    } else if (kind == QLatin1String("getMember") || kind == QLatin1String("addMember")) {
      if (kind == QLatin1String("getMember")) gMessage.clear();
      else gMessage = Member(reply, "message");
      const QJsonObject d = DataOf(reply);
      r.token = Member(d, "id");
      r.member.first_name = Member(d, "first_name");
      r.member.last_name = Member(d, "last_name");
      r.member.cell_number = Member(d, "cell_number");
      r.balance.balance = Member(d, "balance");
      // This message lies inside "data" and is separate from the top-level one that addMember puts
      // into gMessage.
      r.balance.notes = Member(d, "message");
    }
  } catch (const EMissing&) {
    gMessage = vetro::UnableText(kind);
  }
}
