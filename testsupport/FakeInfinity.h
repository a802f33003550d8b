#pragma once
// A fake of the Infinity rewards SOAP service on loopback over HTTPS (the test certificate authority). It
// reads each request's envelope (the operation element, its namespace and its string parameters), answers
// the result scripted for that operation, wrapped as an RPC reply, and records every request as it arrived.

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <memory>

#include "testsupport/FakeHttpPeer.h"

namespace testsupport {

class FakeInfinity {
public:
  using Reply = FakeHttpPeer::Reply;
  static constexpr const char* kNamespace = "http://ws.infinity.test/one1";
  static constexpr const char* kPath = "/one1TransactionWSDemo/services/INFIN_CARD";

  struct Call {
    QString Path, Query;
    QHash<QByteArray, QByteArray> Headers;
    QByteArray Body;
    bool Soap = false;  // the body is a SOAP 1.1 envelope with an operation in its body
    QString Namespace, Operation;
    QList<QPair<QString, QString>> Parameters;  // in the order sent
    QString Param(const QString& name) const;   // empty when not sent
  };

  explicit FakeInfinity(const TestCertificates& tls);

  // "https://localhost:PORT": the host the till is given.
  QString Host() const { return fPeer->BaseUrl(); }
  // The document an operation answers (sent as its one string result). An operation without a script
  // answers a SOAP fault "not scripted".
  void SetResult(const QString& operation, const QString& document);
  // An answer of the operation as it stands (status, body, delay, dropped connection).
  void SetReply(const QString& operation, Reply reply);
  QList<Call> Calls() const;

  // A reply document: the document element holding "response" with these children, values escaped.
  static QString Document(const QList<QPair<QString, QString>>& responseFields);
  static QByteArray ResultEnvelope(const QString& operation, const QString& result);
  static QByteArray FaultEnvelope(const QString& text);
  static Call Parse(const FakeHttpPeer::Call& raw);

private:
  std::unique_ptr<FakeHttpPeer> fPeer;
  mutable QMutex fLock;
  QHash<QString, Reply> fReplies;
};

}  // namespace testsupport
