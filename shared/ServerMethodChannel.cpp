/*
 * Carries calls of named server methods as JSON over HTTP POST and holds both ends of the
 * exchange. The client sends the sent parameters as an array in declared order to
 * /datasnap/rest/class/method and gets back "result", an array of the returned parameters followed
 * by the function result, or "error" with a text. On the server a gate peeks at the head of each
 * new connection and checks its credentials and stated size before Qt's HTTP layer may take the
 * socket. The gate leaves the credentials under the socket, and handleRequest uses them up for one
 * call, checks the parameters, runs the handler and closes the connection. An authenticator and
 * any TLS setup must be in place before listen.
 */
#include "shared/ServerMethodChannel.h"

#include <QtCore/QBuffer>

#include "platform/BoundedRead.h"
#include "platform/Http.h"
#include "platform/SameSecret.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUrl>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslServer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kUnableToAuthenticate = QStringLiteral("-201;Unable to authenticate User");
const QString kUnableToReach = QStringLiteral("-301;Please check your internet connection. Unable to reach the server.");
const QString kBrokenReply = QStringLiteral("The server's reply could not be read");

// Returns the error for the caller to throw. Fits catches this type, so a reader that reports a
// bad value in another way would break it.
ServerMethodError BadValue(const char* kind) {
  return ServerMethodError::InternalError(QStringLiteral("A server-method value is not a valid %1").arg(QLatin1String(kind)));
}

}  // namespace

// The exact length of a call's JSON array: the client checks it before sending and the server
// before running the method.
int TServerMethodInfo::SentCount() const {
  int n = 0;
  for (const auto& p : Params) n += p.Sent() ? 1 : 0;
  return n;
}

// The function result is counted first here, but on the wire it comes last, after the returned
// parameters.
int TServerMethodInfo::ReturnedCount() const {
  int n = Result == TParamKind::None ? 0 : 1;
  for (const auto& p : Params) n += p.Returned() ? 1 : 0;
  return n;
}

ServerMethodError::ServerMethodError(int code, const QString& codedText, const QString& detail)
    : platform::Exception(codedText), fCode(code), fDetail(detail) {}

ServerMethodError ServerMethodError::Refused(const QString& detail) {
  return ServerMethodError(AuthenticationRefused, kUnableToAuthenticate, detail);
}

ServerMethodError ServerMethodError::NotReachable(const QString& detail) {
  return ServerMethodError(Unreachable, kUnableToReach, detail);
}

// The message is also kept alone as the detail. The server answers with the detail and the client
// wraps it here again, so the prefix appears once in the final text.
ServerMethodError ServerMethodError::InternalError(const QString& message) {
  return ServerMethodError(Internal, QStringLiteral("-999;Internal error.\r\n") + message, message);
}

// ---- wire forms ----

namespace ServerMethodWire {

QJsonValue Text(const QString& value) { return value; }
QJsonValue Integer(int value) { return value; }
// Sent as a decimal string, since a JSON number read as a double is exact only up to
// 9007199254740992.
QJsonValue LongInteger(qint64 value) { return QString::number(value); }
QJsonValue Boolean(bool value) { return value; }
// Sent as text, the one form that ToCurrency accepts.
QJsonValue Currency(platform::Currency value) { return value.ToVariant().toString(); }
QJsonValue DateTime(double dayCount) { return dayCount; }
// No value becomes JSON null and empty bytes become "", so ToStream can tell the two apart.
QJsonValue Stream(const std::optional<QByteArray>& value) {
  return value ? QJsonValue(QString::fromLatin1(value->toBase64())) : QJsonValue(QJsonValue::Null);
}
QJsonValue StringList(const QStringList* value) {
  return value ? QJsonValue(QJsonArray::fromStringList(*value)) : QJsonValue(QJsonValue::Null);
}
QJsonValue Table(const ServerTable& value) {
  QJsonArray rows;
  for (const auto& row : value.Rows()) rows.append(row);
  return rows;
}

QString ToText(const QJsonValue& value) {
  if (!value.isString()) throw BadValue("text");
  return value.toString();
}

// Accepts a whole number in the range of int: 3.0 passes, while 3.5 and 2147483648 are refused.
// The range is checked before the cast, because casting a double that does not fit is undefined.
int ToInteger(const QJsonValue& value) {
  const double d = value.toDouble(std::nan(""));
  if (!value.isDouble() || d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    throw BadValue("integer");
  return static_cast<int>(d);
}

// Only the string form is accepted; the JSON number 5 is refused, as is a string with anything but
// an integer in it.
qint64 ToLongInteger(const QJsonValue& value) {
  bool ok = false;
  const qint64 v = value.toString().toLongLong(&ok);
  if (!value.isString() || !ok) throw BadValue("long integer");
  return v;
}

bool ToBoolean(const QJsonValue& value) {
  if (!value.isBool()) throw BadValue("Boolean");
  return value.toBool();
}

platform::Currency ToCurrency(const QJsonValue& value) {
  const auto v = value.isString() ? platform::Currency::Parse(value.toString()) : std::nullopt;
  if (!v) throw BadValue("currency");
  return *v;
}

double ToDateTime(const QJsonValue& value) {
  if (!value.isDouble()) throw BadValue("date-time");
  return value.toDouble();
}

std::optional<QByteArray> ToStream(const QJsonValue& value) {
  if (value.isNull()) return std::nullopt;
  if (!value.isString()) throw BadValue("stream");
  // With this option a character outside the alphabet makes decoding fail instead of being
  // skipped.
  auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) throw BadValue("stream");
  return *decoded;
}

// The caller owns the device, which is open for reading from the start. JSON null gives a null
// pointer, while empty bytes give a device with nothing to read.
std::unique_ptr<QIODevice> ToStreamDevice(const QJsonValue& value) {
  std::optional<QByteArray> bytes = ToStream(value);
  if (!bytes) return nullptr;
  auto device = std::make_unique<QBuffer>();
  device->setData(std::move(*bytes));
  device->open(QIODevice::ReadOnly);
  return device;
}

// JSON null and an empty array stay distinct: nullopt for the first, an empty list for the second.
// One item that is not text refuses the whole list.
std::optional<QStringList> ToStringList(const QJsonValue& value) {
  if (value.isNull()) return std::nullopt;
  if (!value.isArray()) throw BadValue("string list");
  QStringList list;
  for (const auto& item : value.toArray()) list.append(ToText(item));
  return list;
}

// Unlike a stream or a string list, a table has no null form: JSON null is refused and an empty
// table is [].
ServerTable ToTable(const QJsonValue& value) {
  if (!value.isArray()) throw BadValue("table");
  QList<QJsonObject> rows;
  for (const auto& row : value.toArray()) {
    if (!row.isObject()) throw BadValue("table");
    rows.append(row.toObject());
  }
  return ServerTable(std::move(rows));
}

// Null and {} both read as an empty object, so the difference is lost here.
QJsonObject ToJsonObject(const QJsonValue& value) {
  if (value.isNull()) return {};
  if (!value.isObject()) throw BadValue("JSON object");
  return value.toObject();
}

// Tests a value by running the reader of its kind and dropping the result, so the check and the
// later conversion cannot disagree. Both ends use it: the server on parameters, the client on the
// reply.
bool Fits(TParamKind kind, const QJsonValue& value) {
  try {
    switch (kind) {
      // Undefined is what QJsonArray::at gives past the end, so None fits just where there is no
      // value.
      case TParamKind::None: return value.isUndefined();
      case TParamKind::Text: ToText(value); break;
      case TParamKind::Integer: ToInteger(value); break;
      case TParamKind::LongInteger: ToLongInteger(value); break;
      case TParamKind::Boolean: ToBoolean(value); break;
      case TParamKind::Currency: ToCurrency(value); break;
      case TParamKind::DateTime: ToDateTime(value); break;
      case TParamKind::Stream: ToStream(value); break;
      case TParamKind::StringList: ToStringList(value); break;
      case TParamKind::Table: ToTable(value); break;
      case TParamKind::JsonObject: ToJsonObject(value); break;
      // Any JSON value will do here, null included; only an absent one is refused.
      case TParamKind::Variant:
      case TParamKind::Object: return !value.isUndefined();
    }
    return true;
  } catch (const ServerMethodError&) {
    return false;
  }
}

// Converts a value bound by name to its wire form. An invalid QVariant, which stands for an
// unbound parameter, becomes the kind's empty value: "", 0, false or null. A value that does not
// convert throws std::invalid_argument rather than ServerMethodError, as the mistake is the
// caller's and nothing has been sent.
QJsonValue FromVariant(TParamKind kind, const QVariant& value) {
  bool ok = true;
  QJsonValue result;
  switch (kind) {
    case TParamKind::Text: result = value.toString(); break;
    case TParamKind::Integer: result = value.isValid() ? value.toInt(&ok) : 0; break;
    case TParamKind::LongInteger: result = LongInteger(value.isValid() ? value.toLongLong(&ok) : 0); break;
    case TParamKind::Boolean:
      ok = !value.isValid() || value.canConvert<bool>();
      result = value.toBool();
      break;
    case TParamKind::Currency: {
      const auto c = value.isValid() ? platform::Currency::Parse(value.toString()) : platform::Currency();
      ok = c.has_value();
      if (ok) result = Currency(*c);
      break;
    }
    // Takes a number or numeric text; a QDateTime does not convert to double and is refused.
    case TParamKind::DateTime: result = value.isValid() ? value.toDouble(&ok) : 0.0; break;
    case TParamKind::Stream:
      result = value.isValid() ? Stream(value.toByteArray()) : QJsonValue(QJsonValue::Null);
      break;
    case TParamKind::StringList: {
      const QStringList list = value.toStringList();
      result = value.isValid() ? StringList(&list) : QJsonValue(QJsonValue::Null);
      break;
    }
    case TParamKind::Variant:
    case TParamKind::Object:
    case TParamKind::JsonObject:
    // The shape is not checked here but by Fits on the server. An unbound Table therefore goes out
    // as null and is answered with status 400.
    case TParamKind::Table: result = QJsonValue::fromVariant(value); break;
    case TParamKind::None: ok = false; break;
  }
  if (!ok) throw std::invalid_argument("A server-method parameter value does not convert to its kind");
  return result;
}

}  // namespace ServerMethodWire

// ---- client ----

ServerMethodClient::ServerMethodClient(ServerMethodEndpoint endpoint) : fEndpoint(std::move(endpoint)) {}

// Sends one call and returns the reply's values only after checking their count and kinds, so the
// caller can convert them by position. The values sent must be in declared order; their count is
// checked before anything goes out, their kinds by the server.
QJsonArray ServerMethodClient::Call(const QString& serverClass, const TServerMethodInfo& method, const QJsonArray& sent) const {
  if (sent.size() != method.SentCount())
    throw std::invalid_argument("Server-method call with the wrong number of parameters");
  QUrl url;
  url.setScheme(fEndpoint.Tls ? QStringLiteral("https") : QStringLiteral("http"));
  url.setHost(fEndpoint.HostName);
  url.setPort(fEndpoint.Port);
  url.setPath(QStringLiteral("/datasnap/rest/%1/%2").arg(serverClass, method.Name));

  platform::Http::Request request;
  request.Method = "POST";
  request.Url = url.toString(QUrl::FullyEncoded);
  request.Headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Accept", "application/json"}};
  request.Body = QJsonDocument(sent).toJson(QJsonDocument::Compact);
  request.ConnectTimeoutMs = fEndpoint.ConnectTimeoutMs;
  request.TimeoutMs = fEndpoint.CallTimeoutMs;
  request.CaFile = fEndpoint.CaFile;
  request.VerifyPeer = true;
  request.User = fEndpoint.User;
  request.Password = fEndpoint.Password;
  request.MaxResponseBytes = fEndpoint.MaxReplyBytes;
  request.PinnedPublicKey = fEndpoint.PinnedKey;

  // A failure below HTTP is sorted out before the status is looked at. A failed TLS handshake
  // raises the same error as a refused login, and only a failed connect counts as unreachable.
  const auto response = platform::Http::Send(request);
  const QString where = serverClass + QLatin1Char('.') + method.Name;
  switch (response.Failed) {
    case platform::Http::Failure::None: break;
    case platform::Http::Failure::Connect: throw ServerMethodError::NotReachable(response.Error);
    case platform::Http::Failure::Tls: throw ServerMethodError::Refused(response.Error);
    case platform::Http::Failure::Timeout:
      throw ServerMethodError::InternalError(QStringLiteral("%1: the server did not answer in time (%2)").arg(where, response.Error));
    case platform::Http::Failure::Transfer:
      throw ServerMethodError::InternalError(QStringLiteral("%1: the connection failed (%2)").arg(where, response.Error));
    case platform::Http::Failure::TooLarge:
      throw ServerMethodError::InternalError(QStringLiteral("%1: the server's answer is larger than %2 MB and was refused")
                                                 .arg(where)
                                                 .arg(fEndpoint.MaxReplyBytes / (1024.0 * 1024.0), 0, 'f', 1));
  }
  if (response.Status == 401 || response.Status == 403) throw ServerMethodError::Refused(QString::fromUtf8(response.Body));

  QString parseError;
  // Tables come as long arrays of rows: the reply's size is the bound, its nesting is the reader's.
  const QJsonDocument reply = platform::ReadJson(
      response.Body, &parseError,
      {qsizetype(fEndpoint.MaxReplyBytes > 0 ? fEndpoint.MaxReplyBytes : std::numeric_limits<qsizetype>::max()), 64,
       std::numeric_limits<qsizetype>::max()});
  const QJsonObject object = reply.object();
  // The status is checked before the parse error, so that a failure page that is not JSON is
  // reported by its status rather than as an unreadable reply.
  if (response.Status != 200) {
    const QJsonValue error = object.value(QStringLiteral("error"));
    throw ServerMethodError::InternalError(error.isString()
        ? error.toString()
        : QStringLiteral("%1: the server answered with status %2").arg(where).arg(response.Status));
  }
  const QJsonValue result = object.value(QStringLiteral("result"));
  // The count must match exactly; the loop below relies on it when it steps through the values.
  if (!parseError.isEmpty() || !result.isArray() || result.toArray().size() != method.ReturnedCount())
    throw ServerMethodError::InternalError(QStringLiteral("%1: %2").arg(where, kBrokenReply));
  const QJsonArray values = result.toArray();
  // Counts the returned parameters, not all of them. With A only sent, B and C returned and a
  // function result, B is value 0, C is value 1 and the result is value 2.
  int i = 0;
  for (const auto& p : method.Params) {
    if (p.Returned() && !ServerMethodWire::Fits(p.Kind, values.at(i++)))
      throw ServerMethodError::InternalError(QStringLiteral("%1: %2 (%3)").arg(where, kBrokenReply, p.Name));
  }
  if (method.Result != TParamKind::None && !ServerMethodWire::Fits(method.Result, values.at(i)))
    throw ServerMethodError::InternalError(QStringLiteral("%1: %2 (result)").arg(where, kBrokenReply));
  return values;
}

// ---- proxy base ----

TDSAdminClient::TDSAdminClient(const ServerMethodClient* ADBXConnection, QString serverClass)
    : fConnection(ADBXConnection), fServerClass(std::move(serverClass)) {
  if (!fConnection) throw std::logic_error("Invalid operation: a server-method proxy needs a connection");
}

// ---- by-name route ----

ServerMethodDataSet::ServerMethodDataSet(const ServerMethodClient* client, const QList<TServerMethodInfo>* methods)
    : fClient(client), fMethods(methods) {}

// Runs the method named as "Class.Method" with the bound values and keeps its returned parameters
// and table. The old state is cleared first and fActive is set last, so an Open that throws leaves
// the data set inactive and without earlier rows.
void ServerMethodDataSet::Open() {
  fActive = false;
  fTable = {};
  fOuts = {};
  const qsizetype dot = ServerMethodName.indexOf(QLatin1Char('.'));
  const QString serverClass = ServerMethodName.left(dot);
  const QString name = ServerMethodName.mid(dot + 1);
  const TServerMethodInfo* method = nullptr;
  // Only the part after the first point is looked up; the class part goes to the server as given.
  // If two entries share a name, the later one is used.
  for (const auto& m : *fMethods)
    if (m.Name == name) method = &m;
  // Without a point the index is -1, and with an empty class part it is 0; both are refused here,
  // after the harmless splitting above.
  if (dot <= 0 || !method) throw std::invalid_argument(("Unknown server method " + ServerMethodName).toStdString());
  // A bound name that the method does not send is an error; otherwise a misspelt parameter would
  // silently go out with its empty value.
  for (auto it = fBound.cbegin(); it != fBound.cend(); ++it) {
    const bool known = std::any_of(method->Params.cbegin(), method->Params.cend(),
                                   [&](const TServerMethodParam& p) { return p.Sent() && p.Name == it.key(); });
    if (!known) throw std::invalid_argument(("Server method " + ServerMethodName + " has no parameter " + it.key()).toStdString());
  }
  QJsonArray sent;
  for (const auto& p : method->Params)
    if (p.Sent()) sent.append(ServerMethodWire::FromVariant(p.Kind, fBound.value(p.Name)));
  // Call has checked the count and kinds of the values, so they are taken below by position, with
  // the table after the returned parameters.
  const QJsonArray values = fClient->Call(serverClass, *method, sent);
  int i = 0;
  for (const auto& p : method->Params)
    if (p.Returned()) fOuts.insert(p.Name, values.at(i++));
  if (method->Result == TParamKind::Table) fTable = ServerMethodWire::ToTable(values.at(i));
  fActive = true;
}

// ---- server ----

namespace {

constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// How long a refused connection is drained, so that the client reads the answer instead of a reset.
constexpr int kDrainMs = 2000;
// The watch on a connection that sends nothing, a child of its socket until its call is handled.
constexpr const char* kIdleTimerName = "ServerMethodIdle";

// Needed for Refuse, which writes its answer by hand before the HTTP layer has the socket.
QByteArray ReasonPhrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 503: return "Service Unavailable";
    case 500: return "Internal Server Error";
    default: return "Error";
  }
}

// Base64 exactly as RFC 4648 writes it: padded, no blanks, no other alphabet, no stray bits.
std::optional<QByteArray> StrictBase64(const QByteArray& text) {
  if (text.isEmpty() || text.size() % 4 != 0) return std::nullopt;
  auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  // Encoding again and comparing catches stray bits: "QQ==" and "QR==" both decode to the letter
  // A, but A encodes to "QQ==", so the second is refused.
  if (!decoded || decoded.decoded.toBase64() != text) return std::nullopt;
  return decoded.decoded;
}

// What a request's head says, as far as the checks before its body need it.
struct RequestHead {
  qsizetype Bytes = 0;  // of the head, with its closing empty line
  int Status = 0;       // a refusal, or 0
  QString Problem;
  int Authorizations = 0;
  QByteArray Authorization;
  qint64 ContentLength = 0;
};

// The head ends at the first empty line (CR LF or LF line ends, as the HTTP layer reads them); nullopt
// while it has not all arrived.
std::optional<RequestHead> ReadHead(const QByteArray& bytes) {
  // Looks after each line feed for a second line end. In "GET / HTTP/1.1" with two CR LF pairs the
  // first line feed is byte 15 and the last is byte 17, so the head is 18 bytes. A closing CR
  // whose LF has not arrived yet counts as incomplete.
  qsizetype end = -1;
  for (qsizetype i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', i + 1)) {
    const qsizetype next = i + 1;
    if (next < bytes.size() && bytes[next] == '\n') { end = next; break; }
    if (next + 1 < bytes.size() && bytes[next] == '\r' && bytes[next + 1] == '\n') { end = next + 1; break; }
  }
  if (end < 0) return std::nullopt;
  RequestHead head;
  head.Bytes = end + 1;
  // The first problem is kept and the scan goes on, so that a Content-Length further down is still
  // known when the refusal drains the body.
  const auto refuse = [&head](int status, const QString& problem) {
    if (head.Status == 0) {
      head.Status = status;
      head.Problem = problem;
    }
  };
  // A CR that ends no line is read as a line end by some parsers and as text by others: the checks here
  // and the HTTP layer must see the same header lines.
  for (qsizetype i = bytes.indexOf('\r'); i >= 0 && i < end; i = bytes.indexOf('\r', i + 1))
    if (bytes[i + 1] != '\n') refuse(400, QStringLiteral("A header line holds a bare CR"));
  int lengths = 0;
  // The cut leaves out the last line feed; what remains of the closing empty line is skipped in
  // the loop.
  QList<QByteArray> lines = bytes.left(end).split('\n');
  lines.removeFirst();  // the request line, read by the HTTP layer
  for (QByteArray line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    if (line.startsWith(' ') || line.startsWith('\t')) {
      refuse(400, QStringLiteral("A folded header line is not accepted"));
      continue;
    }
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = line.left(colon);
    // Refuses a line with no colon, an empty name or a blank in the name, such as "Content-Length
    // : 5", which parsers may read differently.
    if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
      refuse(400, QStringLiteral("A header line is not valid"));
      continue;
    }
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name.compare("Authorization", Qt::CaseInsensitive) == 0) {
      ++head.Authorizations;
      head.Authorization = value;
    } else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
      // Digits only, so no sign or blank gets through, and at most 18 of them, which fit a qint64
      // without overflow.
      bool ok = !value.isEmpty() && value.size() <= 18 &&
                std::all_of(value.cbegin(), value.cend(), [](char c) { return c >= '0' && c <= '9'; });
      head.ContentLength = ok ? value.toLongLong() : 0;
      // A second Content-Length is refused even when it repeats the first value.
      if (!ok || ++lengths > 1) refuse(400, QStringLiteral("The Content-Length header is not valid"));
    } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
      // The size limit is checked from the head alone, which a body sent in chunks does not allow.
      refuse(411, QStringLiteral("A call's body must state its length"));
    }
  }
  // Overrides a problem noted earlier, so a call with several Authorization headers gets this
  // answer whatever else is wrong with it.
  if (head.Authorizations > 1) {
    head.Status = 400;
    head.Problem = QStringLiteral("A call must carry one Authorization header, not %1").arg(head.Authorizations);
  }
  return head;
}

// The credentials of a Basic "Authorization" value (the scheme in any case); nullopt when malformed.
// Another scheme carries none.
std::optional<std::pair<QString, QString>> BasicCredentials(const QByteArray& value) {
  const qsizetype blank = value.indexOf(' ');
  const QByteArray scheme = blank < 0 ? value : value.left(blank);
  // Empty credentials are not a refusal in themselves: the authenticator is asked about them like
  // any others.
  if (scheme.compare("Basic", Qt::CaseInsensitive) != 0) return std::make_pair(QString(), QString());
  const auto decoded = StrictBase64(value.mid(blank + 1).trimmed());
  if (blank < 0 || !decoded) return std::nullopt;
  const QString pair = QString::fromUtf8(*decoded);
  // Split at the first colon, so a password may hold colons: "user:a:b" gives "user" and "a:b".
  // Without a colon the whole text is the user and the password is empty.
  const qsizetype colon = pair.indexOf(QLatin1Char(':'));
  return std::make_pair(pair.left(colon), colon < 0 ? QString() : pair.mid(colon + 1));
}

// A listening server whose new connections pass the gate before the HTTP layer takes them: the HTTP
// layer asks for pending connections, and a connection is pending for it only once the gate admits it.
template <class Base>
class GatedServer : public Base {
public:
  using GateFn = std::function<void(QTcpSocket*, const std::function<void()>&)>;
  GatedServer(QObject* parent, GateFn gate) : Base(parent), fGate(std::move(gate)) {}

  QTcpSocket* nextPendingConnection() override {
    // A socket not yet admitted goes to the gate and the loop moves on, so a silent connection
    // does not hold up those behind it. Once admitted, the socket is put back in the pending list
    // and recognised by its mark, which is removed as it is handed over.
    while (QTcpSocket* socket = Base::nextPendingConnection()) {
      if (fAdmitted.remove(socket)) return socket;
      fGate(socket, [this, socket] {
        fAdmitted.insert(socket);
        this->addPendingConnection(socket);
        // The head is still waiting in the socket: let the HTTP layer read it now.
        Q_EMIT socket->readyRead();
      });
    }
    return nullptr;
  }

private:
  GateFn fGate;
  QSet<QTcpSocket*> fAdmitted;
};

void WriteError(QHttpServerResponder&& responder, QHttpServerResponder::StatusCode status, const QString& message) {
  // One call per connection: the answer closes it.
  responder.write(QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}), {{"Connection", "close"}}, status);
}

}  // namespace

ServerMethodServer::ServerMethodServer(QObject* parent) : QAbstractHttpServer(parent) {}
ServerMethodServer::~ServerMethodServer() = default;

// Returns the port in use, which matters when port 0 lets the system choose, or 0 on failure.
// Without an authenticator it does not listen at all.
quint16 ServerMethodServer::listen(const QHostAddress& address, quint16 port) {
  if (!fAuthenticate) return 0;
  const auto gate = [this](QTcpSocket* socket, const std::function<void()>& admit) { Gate(socket, admit); };
  QTcpServer* server = nullptr;
  // The TLS settings are read here, so a later sslSetup has no effect on a server already
  // listening.
  if (fSsl) {
    auto* ssl = new GatedServer<QSslServer>(this, gate);
    ssl->setSslConfiguration(*fSsl);
    server = ssl;
  } else {
    server = new GatedServer<QTcpServer>(this, gate);
  }
  if (!server->listen(address, port)) {
    delete server;
    return 0;
  }
  bind(server);
  return server->serverPort();
}

void ServerMethodServer::sslSetup(const QSslCertificate& certificate, const QSslKey& privateKey, QSsl::SslProtocol protocol) {
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificate(certificate);
  configuration.setPrivateKey(privateKey);
  configuration.setProtocol(protocol);
  sslSetup(configuration);
}

void ServerMethodServer::sslSetup(const QSslConfiguration& configuration) {
  fSsl = std::make_unique<QSslConfiguration>(configuration);
}

// Holds a new connection until its head has arrived and been checked. It ends in one of three
// ways: admit hands the socket to the HTTP layer, Refuse answers and closes it, or the idle timer
// aborts it.
void ServerMethodServer::Gate(QTcpSocket* socket, const std::function<void()>& admit) {
  // Each connection holds a socket and memory: a peer that opens many and sends nothing must not use
  // them all up.
  // Its call may still be on its way: it is read and dropped until the drain time ends.
  if (fLive.size() >= fMaxConnections)
    return Refuse(socket, 503, QStringLiteral("The server takes no more connections now"),
                  std::numeric_limits<qint64>::max());
  fLive.insert(socket);
  // A connection counts against the limit until its socket is destroyed, so one whose call is
  // still running counts too. The pointer serves only as a key here, as the socket is already
  // being destroyed.
  QObject::connect(socket, &QObject::destroyed, this, [this, socket] { fLive.remove(socket); });
  auto* idle = new QTimer(socket);
  idle->setObjectName(kIdleTimerName);
  idle->setSingleShot(true);
  idle->setInterval(fIdleTimeoutMs);
  QObject::connect(idle, &QTimer::timeout, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  // Each arrival of data restarts the timer, so it measures silence and not the total time of a
  // call.
  QObject::connect(socket, &QTcpSocket::readyRead, idle, qOverload<>(&QTimer::start));
  idle->start();

  // Shared because check must cut the very connections that are made after it: the list is filled
  // below, once check exists.
  auto connections = std::make_shared<QList<QMetaObject::Connection>>();
  const auto check = [this, socket, admit, connections] {
    // Peeking leaves the bytes in the socket, where the HTTP layer must find the whole request
    // after admission.
    const std::optional<RequestHead> head = ReadHead(socket->peek(kMaxHeadBytes + 4));
    if (!head) {
      // Up to 64 KB of unfinished head is waited for; beyond that the connection is refused, so a
      // head without an end cannot fill memory.
      if (socket->bytesAvailable() > kMaxHeadBytes) {
        for (const auto& c : *connections) QObject::disconnect(c);
        Refuse(socket, 431, QStringLiteral("The call's headers are too large"), socket->bytesAvailable());
      }
      return;
    }
    // The decision is made once. More data must not run the check again, and closing the socket is
    // from here on the business of Refuse or the HTTP layer.
    for (const auto& c : *connections) QObject::disconnect(c);
    // The number of bytes a refusal drains. With a head of 200 bytes, a stated length of 5000 and
    // a limit of 1000 it is 1200, so a huge stated length does not prolong the drain.
    const qint64 call = head->Bytes + std::min(head->ContentLength, fMaxBodyBytes);
    if (head->Status != 0) return Refuse(socket, head->Status, head->Problem, call);
    std::pair<QString, QString> credentials;
    if (head->Authorizations == 1) {
      const auto parsed = BasicCredentials(head->Authorization);
      if (!parsed) return Refuse(socket, 401, QStringLiteral("Unable to authenticate User"), call);
      credentials = *parsed;
    }
    // The credentials are checked before the body's size, so only a caller who passes them learns
    // the limit.
    if (!fAuthenticate || !fAuthenticate(credentials.first, credentials.second))
      return Refuse(socket, 401, QStringLiteral("Unable to authenticate User"), call);
    if (head->ContentLength > fMaxBodyBytes)
      return Refuse(socket, 413, QStringLiteral("A call's body may hold %1 bytes at most").arg(fMaxBodyBytes), call);
    // Must come before admit, which makes the HTTP layer read the waiting request; handleRequest
    // aborts a socket that has no entry here.
    fAdmitted.insert(socket, {credentials.first, credentials.second});
    QObject::connect(socket, &QObject::destroyed, this, [this, socket] { fAdmitted.remove(socket); });
    admit();
  };
  *connections << QObject::connect(socket, &QTcpSocket::readyRead, this, check)
               << QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  // Data that came before the connection to readyRead may not be signalled again, so a request
  // already here is checked at once.
  if (socket->bytesAvailable() > 0) check();
}

// Answers on the raw socket, as the HTTP layer never sees this connection. drainBytes is how much
// is still read before closing; with the largest value, the 503 case, the drain lasts until the
// client closes or the time runs out.
void ServerMethodServer::Refuse(QTcpSocket* socket, int status, const QString& message, qint64 drainBytes) {
  const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}).toJson(QJsonDocument::Compact);
  socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonPhrase(status) +
                "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body);
  // What the client still sends of its call is read and dropped, never kept, so that the refusal reaches
  // it before the connection closes (closing on unread data would reset the connection).
  auto left = std::make_shared<qint64>(drainBytes);
  const auto drain = [socket, left] {
    *left -= socket->skip(socket->bytesAvailable());
    // disconnectFromHost sends what is still waiting to be written before it closes, so the answer
    // is not cut off.
    if (*left <= 0) socket->disconnectFromHost();
  };
  QObject::connect(socket, &QTcpSocket::readyRead, socket, drain);
  QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  // Ends the drain for a client that sends less than it announced or never closes. The socket is
  // the timer's context, so nothing runs if it is gone by then.
  QTimer::singleShot(kDrainMs, socket, [socket] { socket->abort(); socket->deleteLater(); });
  // Handles what has already arrived, for which no further readyRead may come.
  drain();
}

void ServerMethodServer::AddMethod(const QString& serverClass, const TServerMethodInfo& method, Handler handler) {
  // The key has the form "Class/Method", which handleRequest builds from the path; the match is
  // exact, including case.
  fMethods.insert(serverClass + QLatin1Char('/') + method.Name, Entry{method, std::move(handler)});
}

void ServerMethodServer::SetAuthenticator(std::function<bool(const QString&, const QString&)> check) {
  fAuthenticate = std::move(check);
}

// Replaces any authenticator set before with a comparison to this one pair.
void ServerMethodServer::SetCredentials(const QString& user, const QString& password) {
  SetAuthenticator([user, password](const QString& sentUser, const QString& sentPassword) {
    // Both compared whole, so that a wrong user takes as long as a wrong password.
    const bool sameUser = platform::SameSecret(sentUser, user);
    // Worked out in its own statement: joining the two calls with && would skip this one when the
    // user is wrong.
    const bool samePassword = platform::SameSecret(sentPassword, password);
    return sameUser && samePassword;
  });
}

// Declines every call. An override that returns true takes over the socket and must answer and
// close it, as handleRequest then neither runs the handler nor writes anything.
bool ServerMethodServer::Intercept(const ServerMethodCall&, QTcpSocket*) { return false; }

// Deleting the timer also removes its link to readyRead. A second call finds no timer, and
// deleting null does nothing.
void ServerMethodServer::EndIdleWatch(QTcpSocket* socket) {
  // The call is in: from here the connection waits for the answer, however long a method or a slow
  // reader of a large answer takes.
  delete socket->findChild<QTimer*>(kIdleTimerName, Qt::FindDirectChildrenOnly);
}

void ServerMethodServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  EndIdleWatch(socket);
  WriteError(makeResponder(request, socket), QHttpServerResponder::StatusCode::NotFound,
             QStringLiteral("No server method at %1").arg(request.url().path()));
  socket->disconnectFromHost();
}

// Serves the one admitted call of a connection. The checks run in order: path, known method, POST,
// then the parameters, and only after them Intercept and the handler. It returns true on each
// path, which tells QAbstractHttpServer that the request is taken.
bool ServerMethodServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  using Status = QHttpServerResponder::StatusCode;
  EndIdleWatch(socket);
  // Only the call whose head the gate checked is served; anything sent after it on the connection is not.
  const auto admitted = fAdmitted.constFind(socket);
  // A second request on the same connection finds its entry used up and is cut off without an
  // answer.
  if (admitted == fAdmitted.cend()) {
    socket->abort();
    return true;
  }
  ServerMethodCall call;
  call.User = admitted->User;
  call.Password = admitted->Password;
  // The credentials are copied out first, because erasing the entry invalidates the iterator.
  fAdmitted.erase(admitted);
  const auto answer = [&](Status status, const QString& message) {
    WriteError(makeResponder(request, socket), status, message);
    socket->disconnectFromHost();
    return true;
  };

  static const QString prefix = QStringLiteral("/datasnap/rest/");
  const QString path = request.url().path();
  // "/datasnap/rest/TFoo/Bar" gives "TFoo" and "Bar"; a trailing slash makes a third, empty part
  // and so a 404.
  const QStringList parts = path.mid(prefix.size()).split(QLatin1Char('/'));
  if (!path.startsWith(prefix) || parts.size() != 2)
    return answer(Status::NotFound, QStringLiteral("No server method at %1").arg(path));
  call.ServerClass = parts[0];
  call.Method = parts[1];
  const auto entry = fMethods.constFind(call.ServerClass + QLatin1Char('/') + call.Method);
  if (entry == fMethods.cend())
    return answer(Status::NotFound, QStringLiteral("Server method %1.%2 not found").arg(call.ServerClass, call.Method));
  if (request.method() != QHttpServerRequest::Method::Post)
    return answer(Status::MethodNotAllowed, QStringLiteral("Server methods are called by POST"));
  const TServerMethodInfo& method = entry->Method;
  const QJsonDocument body =
      platform::ReadJson(request.body(), nullptr, {qsizetype(fMaxBodyBytes), 64, std::numeric_limits<qsizetype>::max()});
  call.Sent = body.array();
  bool fits = body.isArray() && call.Sent.size() == method.SentCount();
  // p runs over the declared parameters and i over the values received, which skip those not sent.
  // The count was compared first, so i stays within the array.
  for (int i = 0, p = 0; fits && p < method.Params.size(); ++p) {
    if (method.Params[p].Sent()) fits = ServerMethodWire::Fits(method.Params[p].Kind, call.Sent.at(i++));
  }
  if (!fits)
    return answer(Status::BadRequest,
                  QStringLiteral("The parameters of %1.%2 do not match the method").arg(call.ServerClass, call.Method));
  if (Intercept(call, socket)) return true;

  QJsonArray values;
  // A handler's exception becomes a status 500 answer with its text, which the client raises again
  // as an internal error.
  try {
    values = entry->Run(call);
  } catch (const ServerMethodError& e) {
    // The detail is preferred as it lacks the code prefix, which the client adds itself.
    return answer(Status::InternalServerError, e.Detail().isEmpty() ? e.CodedText() : e.Detail());
  } catch (const std::exception& e) {
    return answer(Status::InternalServerError, QString::fromUtf8(e.what()));
  }
  // The handler's values go out unchecked. It must return the returned parameters in declared
  // order and then the result, or the client rejects the reply.
  makeResponder(request, socket).write(QJsonDocument(QJsonObject{{QStringLiteral("result"), values}}), {{"Connection", "close"}});
  socket->disconnectFromHost();
  return true;
}
