#pragma once
// The one server-method channel of the suite. A call is `POST /datasnap/rest/<ServerClass>/<Method>` with a
// JSON array of the in-parameters in declaration order (in-out ones included); the answer is
// {"result":[out-parameters in declaration order..., return value]}. Tables travel as arrays of row objects,
// streams as base64, currency as exact decimal text, 64-bit integers as decimal text, date-times as the day
// count with its day fraction. Failures reach the caller as ServerMethodError carrying the coded error text.

#include "platform/Currency.h"
#include "platform/Exception.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtHttpServer/QAbstractHttpServer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSsl>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QTcpSocket;
class QSslCertificate;
class QSslConfiguration;
class QSslKey;

// Value kinds of server-method parameters and results.
enum class TParamKind { None, Text, Integer, LongInteger, Boolean, Currency, DateTime, Variant, Stream, StringList, Object, Table, JsonObject };
enum class TParamDir { In, Out, InOut };

struct TServerMethodParam {
  QString Name;
  TParamKind Kind;
  TParamDir Dir = TParamDir::In;
  bool Sent() const { return Dir != TParamDir::Out; }
  bool Returned() const { return Dir != TParamDir::In; }
};

// One server method: its name, its parameters in declaration order and its result (None: no result).
struct TServerMethodInfo {
  QString Name;
  QList<TServerMethodParam> Params;
  TParamKind Result = TParamKind::None;
  int SentCount() const;
  // Outs and in-outs, plus the result when there is one.
  int ReturnedCount() const;
};

// A failure of a server-method call, as the coded error text ("-201;Unable to authenticate User").
class ServerMethodError : public platform::Exception {
public:
  enum Code { AuthenticationRefused = -201, Unreachable = -301, Internal = -999 };
  ServerMethodError(int code, const QString& codedText, const QString& detail = {});
  int ErrorCode() const { return fCode; }
  const QString& CodedText() const { return Message(); }
  // What the transport or the server said, for logs.
  const QString& Detail() const { return fDetail; }

  static ServerMethodError Refused(const QString& detail);
  static ServerMethodError NotReachable(const QString& detail);
  // "-999;Internal error." + CRLF + the message.
  static ServerMethodError InternalError(const QString& message);

private:
  int fCode;
  QString fDetail;
};

// A returned table: read-only rows, each a JSON object of column name to value.
class ServerTable {
public:
  ServerTable() = default;
  explicit ServerTable(QList<QJsonObject> rows) : fRows(std::move(rows)) {}
  int RecordCount() const { return static_cast<int>(fRows.size()); }
  const QList<QJsonObject>& Rows() const { return fRows; }
  QJsonValue Value(int row, const QString& field) const { return fRows.value(row).value(field); }
  bool operator==(const ServerTable&) const = default;

private:
  QList<QJsonObject> fRows;
};

// Wire forms of the value kinds. From* throw ServerMethodError (-999) for a value of the wrong shape.
namespace ServerMethodWire {
QJsonValue Text(const QString& value);
QJsonValue Integer(int value);
QJsonValue LongInteger(qint64 value);
QJsonValue Boolean(bool value);
QJsonValue Currency(platform::Currency value);
QJsonValue DateTime(double dayCount);
QJsonValue Stream(const std::optional<QByteArray>& value);  // absent: null
QJsonValue StringList(const QStringList* value);           // absent: null
QJsonValue Table(const ServerTable& value);

QString ToText(const QJsonValue& value);
int ToInteger(const QJsonValue& value);
qint64 ToLongInteger(const QJsonValue& value);
bool ToBoolean(const QJsonValue& value);
platform::Currency ToCurrency(const QJsonValue& value);
double ToDateTime(const QJsonValue& value);
std::optional<QByteArray> ToStream(const QJsonValue& value);
// A stream parameter as the server method reads it: a read-only device at its start, or null when the
// caller sent none. Reads past its end give fewer bytes than asked, then none.
std::unique_ptr<QIODevice> ToStreamDevice(const QJsonValue& value);
std::optional<QStringList> ToStringList(const QJsonValue& value);
ServerTable ToTable(const QJsonValue& value);
QJsonObject ToJsonObject(const QJsonValue& value);

// True when `value` has the wire shape of `kind` (null allowed where the kind may be absent).
bool Fits(TParamKind kind, const QJsonValue& value);
// The wire value of `value` for `kind` (the by-name route binds variants); throws std::invalid_argument
// when the value does not convert.
QJsonValue FromVariant(TParamKind kind, const QVariant& value);
}  // namespace ServerMethodWire

// Where a channel client calls: host and port, TLS with the certificate checked, the credentials every
// call carries (HTTP basic authentication) and the time-outs.
struct ServerMethodEndpoint {
  QString HostName;
  quint16 Port = 0;
  bool Tls = false;
  QString CaFile;  // authorities the server's certificate is checked against; empty: the system's
  QString User;
  QString Password;
  int ConnectTimeoutMs = 30000;
  int CallTimeoutMs = 30000;
  // A larger answer is refused (streams of exported files travel in answers, hence the room).
  qint64 MaxReplyBytes = 128 * 1024 * 1024;
  // The server's public key pinned as platform::Http::Request::PinnedPublicKey takes it; empty: none.
  QString PinnedKey;
};

// The client side: one blocking call per server-method invocation, over platform::Http. Use it from
// worker threads.
class ServerMethodClient {
public:
  explicit ServerMethodClient(ServerMethodEndpoint endpoint);
  const ServerMethodEndpoint& Endpoint() const { return fEndpoint; }

  // Sends the in-parameters of `method` (declaration order) and returns its outs and result in declaration
  // order, each checked for its kind. Throws ServerMethodError.
  QJsonArray Call(const QString& serverClass, const TServerMethodInfo& method, const QJsonArray& sent) const;

private:
  ServerMethodEndpoint fEndpoint;
};

// The by-name route: a server method reached by its command text ("TServerMethods1.ClientList") with its
// parameters bound by name. Parameters left unbound go as their kind's empty value.
class ServerMethodDataSet {
public:
  ServerMethodDataSet(const ServerMethodClient* client, const QList<TServerMethodInfo>* methods);
  QString ServerMethodName;
  // Throws std::invalid_argument for a name the method does not have (at Open).
  void SetParam(const QString& name, const QVariant& value) { fBound.insert(name, value); }
  // Runs the call; throws ServerMethodError, or std::invalid_argument for an unknown method or parameter.
  void Open();
  bool Active() const { return fActive; }
  const ServerTable& Table() const { return fTable; }
  // An out parameter by name after Open.
  QJsonValue OutParam(const QString& name) const { return fOuts.value(name); }

private:
  const ServerMethodClient* fClient;
  const QList<TServerMethodInfo>* fMethods;
  QVariantMap fBound;
  bool fActive = false;
  ServerTable fTable;
  QJsonObject fOuts;
};

// One call as the server received it.
struct ServerMethodCall {
  QString ServerClass;
  QString Method;
  QString User;
  QString Password;
  QJsonArray Sent;  // in-parameters in declaration order
};

// The server side, on Qt HttpServer. Handlers return the outs and result in declaration order, or throw:
// ServerMethodError and std::exception reach the client as a server error carrying their message.
// Each connection carries one call. Its head is checked before any of its body is read: two
// "Authorization" headers, a folded header or a bare CR give 400, credentials that are not strict base64
// or that the authenticator refuses 401, a body over the limit 413, a body of unstated length 411. A
// connection that sends nothing for the idle time before its call is in is closed, and while the most
// connections are open a new one gets 503.
class ServerMethodServer : public QAbstractHttpServer {
  Q_OBJECT
public:
  using Handler = std::function<QJsonArray(const ServerMethodCall&)>;
  static constexpr qint64 kDefaultMaxBodyBytes = 16 * 1024 * 1024;
  static constexpr int kDefaultIdleTimeoutMs = 30000;
  static constexpr int kDefaultMaxConnections = 64;

  explicit ServerMethodServer(QObject* parent = nullptr);
  ~ServerMethodServer() override;

  // These hide the base class's own, whose connections would bypass the checks of a call's head. A server
  // without an authenticator does not start (0): every call must show who makes it. Loopback unless an
  // address is given.
  quint16 listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
  void sslSetup(const QSslCertificate& certificate, const QSslKey& privateKey,
                QSsl::SslProtocol protocol = QSsl::SecureProtocols);
  void sslSetup(const QSslConfiguration& configuration);

  void AddMethod(const QString& serverClass, const TServerMethodInfo& method, Handler handler);
  // Connections whose credentials this refuses get 401 ("-201" at the client). Compare passwords with
  // platform::SameSecret, in a time that does not give them away.
  void SetAuthenticator(std::function<bool(const QString& user, const QString& password)> check);
  // The authenticator of one account: the user, and the password compared in constant time.
  void SetCredentials(const QString& user, const QString& password);
  void SetMaxBodyBytes(qint64 bytes) { fMaxBodyBytes = bytes; }
  // For connections that arrive from now on.
  void SetIdleTimeoutMs(int ms) { fIdleTimeoutMs = ms; }

protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;
  // Runs before the handler with the checked call; returns true when it has dealt with the socket itself.
  virtual bool Intercept(const ServerMethodCall& call, QTcpSocket* socket);

private:
  struct Entry {
    TServerMethodInfo Method;
    Handler Run;
  };
  struct Credentials {
    QString User;
    QString Password;
  };
  // Checks a new connection's head, then hands it to the HTTP layer or answers it and closes it.
  void Gate(QTcpSocket* socket, const std::function<void()>& admit);
  // The error answer that ends a connection, after `drainBytes` more of the call have been dropped.
  void Refuse(QTcpSocket* socket, int status, const QString& message, qint64 drainBytes);
  // The call of the connection has arrived: it is no longer closed for sending nothing.
  static void EndIdleWatch(QTcpSocket* socket);

  QHash<QString, Entry> fMethods;  // "Class/Method"
  std::function<bool(const QString&, const QString&)> fAuthenticate;
  qint64 fMaxBodyBytes = kDefaultMaxBodyBytes;
  int fIdleTimeoutMs = kDefaultIdleTimeoutMs;
  int fMaxConnections = kDefaultMaxConnections;
  // The connections open now, refused ones aside.
  QSet<QTcpSocket*> fLive;
  std::unique_ptr<QSslConfiguration> fSsl;
  // Credentials of the connections let through, until their one call is handled.
  QHash<QTcpSocket*, Credentials> fAdmitted;
};

// Base of the typed proxies: the channel client a proxy calls through, and the server class it names.
class TDSAdminClient {
public:
  // Refuses an absent connection.
  TDSAdminClient(const ServerMethodClient* ADBXConnection, QString serverClass);
  const ServerMethodClient* Connection() const { return fConnection; }

protected:
  QJsonArray Invoke(const TServerMethodInfo& method, const QJsonArray& sent) const {
    return fConnection->Call(fServerClass, method, sent);
  }

private:
  const ServerMethodClient* fConnection;
  QString fServerClass;
};
