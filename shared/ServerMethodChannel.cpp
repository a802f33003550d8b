#include "shared/ServerMethodChannel.h"

#include "platform/Http.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QUrl>
#include <QtHttpServer/QHttpServerRequest>
#include <QtHttpServer/QHttpServerResponder>
#include <QtNetwork/QTcpSocket>

#include <cmath>
#include <limits>

namespace {

const QString kUnableToAuthenticate = QStringLiteral("-201;Unable to authenticate User");
const QString kUnableToReach = QStringLiteral("-301;Please check your internet connection. Unable to reach the server.");
const QString kBrokenReply = QStringLiteral("The server's reply could not be read");

ServerMethodError BadValue(const char* kind) {
  return ServerMethodError::InternalError(QStringLiteral("A server-method value is not a valid %1").arg(QLatin1String(kind)));
}

}  // namespace

int TServerMethodInfo::SentCount() const {
  int n = 0;
  for (const auto& p : Params) n += p.Sent() ? 1 : 0;
  return n;
}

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

ServerMethodError ServerMethodError::InternalError(const QString& message) {
  return ServerMethodError(Internal, QStringLiteral("-999;Internal error.\r\n") + message, message);
}

// ---- wire forms ----

namespace ServerMethodWire {

QJsonValue Text(const QString& value) { return value; }
QJsonValue Integer(int value) { return value; }
QJsonValue LongInteger(qint64 value) { return QString::number(value); }
QJsonValue Boolean(bool value) { return value; }
QJsonValue Currency(platform::Currency value) { return value.ToVariant().toString(); }
QJsonValue DateTime(double dayCount) { return dayCount; }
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

int ToInteger(const QJsonValue& value) {
  const double d = value.toDouble(std::nan(""));
  if (!value.isDouble() || d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    throw BadValue("integer");
  return static_cast<int>(d);
}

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
  auto decoded = QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) throw BadValue("stream");
  return *decoded;
}

std::optional<QStringList> ToStringList(const QJsonValue& value) {
  if (value.isNull()) return std::nullopt;
  if (!value.isArray()) throw BadValue("string list");
  QStringList list;
  for (const auto& item : value.toArray()) list.append(ToText(item));
  return list;
}

ServerTable ToTable(const QJsonValue& value) {
  if (!value.isArray()) throw BadValue("table");
  QList<QJsonObject> rows;
  for (const auto& row : value.toArray()) {
    if (!row.isObject()) throw BadValue("table");
    rows.append(row.toObject());
  }
  return ServerTable(std::move(rows));
}

QJsonObject ToJsonObject(const QJsonValue& value) {
  if (value.isNull()) return {};
  if (!value.isObject()) throw BadValue("JSON object");
  return value.toObject();
}

bool Fits(TParamKind kind, const QJsonValue& value) {
  try {
    switch (kind) {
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
      case TParamKind::Variant:
      case TParamKind::Object: return !value.isUndefined();
    }
    return true;
  } catch (const ServerMethodError&) {
    return false;
  }
}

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
    case TParamKind::Table: result = QJsonValue::fromVariant(value); break;
    case TParamKind::None: ok = false; break;
  }
  if (!ok) throw std::invalid_argument("A server-method parameter value does not convert to its kind");
  return result;
}

}  // namespace ServerMethodWire

// ---- client ----

ServerMethodClient::ServerMethodClient(ServerMethodEndpoint endpoint) : fEndpoint(std::move(endpoint)) {}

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
  }
  if (response.Status == 401 || response.Status == 403) throw ServerMethodError::Refused(QString::fromUtf8(response.Body));

  QJsonParseError parseError;
  const QJsonDocument reply = QJsonDocument::fromJson(response.Body, &parseError);
  const QJsonObject object = reply.object();
  if (response.Status != 200) {
    const QJsonValue error = object.value(QStringLiteral("error"));
    throw ServerMethodError::InternalError(error.isString()
        ? error.toString()
        : QStringLiteral("%1: the server answered with status %2").arg(where).arg(response.Status));
  }
  const QJsonValue result = object.value(QStringLiteral("result"));
  if (parseError.error != QJsonParseError::NoError || !result.isArray() || result.toArray().size() != method.ReturnedCount())
    throw ServerMethodError::InternalError(QStringLiteral("%1: %2").arg(where, kBrokenReply));
  const QJsonArray values = result.toArray();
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

void ServerMethodDataSet::Open() {
  fActive = false;
  fTable = {};
  fOuts = {};
  const qsizetype dot = ServerMethodName.indexOf(QLatin1Char('.'));
  const QString serverClass = ServerMethodName.left(dot);
  const QString name = ServerMethodName.mid(dot + 1);
  const TServerMethodInfo* method = nullptr;
  for (const auto& m : *fMethods)
    if (m.Name == name) method = &m;
  if (dot <= 0 || !method) throw std::invalid_argument(("Unknown server method " + ServerMethodName).toStdString());
  for (auto it = fBound.cbegin(); it != fBound.cend(); ++it) {
    const bool known = std::any_of(method->Params.cbegin(), method->Params.cend(),
                                   [&](const TServerMethodParam& p) { return p.Sent() && p.Name == it.key(); });
    if (!known) throw std::invalid_argument(("Server method " + ServerMethodName + " has no parameter " + it.key()).toStdString());
  }
  QJsonArray sent;
  for (const auto& p : method->Params)
    if (p.Sent()) sent.append(ServerMethodWire::FromVariant(p.Kind, fBound.value(p.Name)));
  const QJsonArray values = fClient->Call(serverClass, *method, sent);
  int i = 0;
  for (const auto& p : method->Params)
    if (p.Returned()) fOuts.insert(p.Name, values.at(i++));
  if (method->Result == TParamKind::Table) fTable = ServerMethodWire::ToTable(values.at(i));
  fActive = true;
}

// ---- server ----

namespace {

void WriteError(QHttpServerResponder&& responder, QHttpServerResponder::StatusCode status, const QString& message) {
  responder.write(QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}), status);
}

}  // namespace

ServerMethodServer::ServerMethodServer(QObject* parent) : QAbstractHttpServer(parent) {}
ServerMethodServer::~ServerMethodServer() = default;

void ServerMethodServer::AddMethod(const QString& serverClass, const TServerMethodInfo& method, Handler handler) {
  fMethods.insert(serverClass + QLatin1Char('/') + method.Name, Entry{method, std::move(handler)});
}

void ServerMethodServer::SetAuthenticator(std::function<bool(const QString&, const QString&)> check) {
  fAuthenticate = std::move(check);
}

bool ServerMethodServer::Intercept(const ServerMethodCall&, QTcpSocket*) { return false; }

void ServerMethodServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  WriteError(makeResponder(request, socket), QHttpServerResponder::StatusCode::NotFound,
             QStringLiteral("No server method at %1").arg(request.url().path()));
}

bool ServerMethodServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  using Status = QHttpServerResponder::StatusCode;
  static const QString prefix = QStringLiteral("/datasnap/rest/");
  const QString path = request.url().path();
  if (!path.startsWith(prefix)) return false;
  const QStringList parts = path.mid(prefix.size()).split(QLatin1Char('/'));
  if (parts.size() != 2) return false;

  ServerMethodCall call;
  call.ServerClass = parts[0];
  call.Method = parts[1];
  for (const auto& [key, value] : request.headers()) {
    if (key.compare("Authorization", Qt::CaseInsensitive) != 0 || !value.startsWith("Basic ")) continue;
    const QString pair = QString::fromUtf8(QByteArray::fromBase64(value.mid(6).trimmed()));
    const qsizetype colon = pair.indexOf(QLatin1Char(':'));
    call.User = pair.left(colon);
    call.Password = colon < 0 ? QString() : pair.mid(colon + 1);
  }
  if (fAuthenticate && !fAuthenticate(call.User, call.Password)) {
    WriteError(makeResponder(request, socket), Status::Unauthorized, QStringLiteral("Unable to authenticate User"));
    return true;
  }
  const auto entry = fMethods.constFind(call.ServerClass + QLatin1Char('/') + call.Method);
  if (entry == fMethods.cend()) {
    WriteError(makeResponder(request, socket), Status::NotFound,
               QStringLiteral("Server method %1.%2 not found").arg(call.ServerClass, call.Method));
    return true;
  }
  if (request.method() != QHttpServerRequest::Method::Post) {
    WriteError(makeResponder(request, socket), Status::MethodNotAllowed, QStringLiteral("Server methods are called by POST"));
    return true;
  }
  const TServerMethodInfo& method = entry->Method;
  const QJsonDocument body = QJsonDocument::fromJson(request.body());
  call.Sent = body.array();
  bool fits = body.isArray() && call.Sent.size() == method.SentCount();
  for (int i = 0, p = 0; fits && p < method.Params.size(); ++p) {
    if (method.Params[p].Sent()) fits = ServerMethodWire::Fits(method.Params[p].Kind, call.Sent.at(i++));
  }
  if (!fits) {
    WriteError(makeResponder(request, socket), Status::BadRequest,
               QStringLiteral("The parameters of %1.%2 do not match the method").arg(call.ServerClass, call.Method));
    return true;
  }
  if (Intercept(call, socket)) return true;

  QJsonArray values;
  try {
    values = entry->Run(call);
  } catch (const ServerMethodError& e) {
    WriteError(makeResponder(request, socket), Status::InternalServerError, e.Detail().isEmpty() ? e.CodedText() : e.Detail());
    return true;
  } catch (const std::exception& e) {
    WriteError(makeResponder(request, socket), Status::InternalServerError, QString::fromUtf8(e.what()));
    return true;
  }
  makeResponder(request, socket).write(QJsonDocument(QJsonObject{{QStringLiteral("result"), values}}));
  return true;
}
