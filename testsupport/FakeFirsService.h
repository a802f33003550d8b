#pragma once
// A fake of the Nigerian revenue service's e-receipt interface on loopback (plain HTTP, or HTTPS with the
// test certificate authority). "/oauth2/token" issues a new access token for the one account it knows
// (form fields client_id, client_secret, grant_type "password", username, password) and from then on
// accepts only that token; "/v1/bills/report" answers 401 to any other bearer token, 400 to a body that
// is not a whole bill, and else accepts the bill with a payment code made from its bill number.
// Scripted answers come first, one each, after the token check of a bill.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <memory>

#include "testsupport/FakeHttpPeer.h"

namespace testsupport {

class FakeFirsService {
public:
  using Reply = FakeHttpPeer::Reply;
  using Call = FakeHttpPeer::Call;
  struct Account {
    QString ClientId = "client-1", ClientSecret = "secret-1", UserName = "till@store.ng", Password = "pa ss&word";
  };

  explicit FakeFirsService(const TestCertificates* tls = nullptr);

  // The API's base address: "http://127.0.0.1:PORT" or "https://localhost:PORT".
  QString BaseUrl() const { return fPeer.BaseUrl(); }
  const Account& Credentials() const { return fAccount; }
  // The token the service accepts now (empty before the first is issued).
  QString ValidToken() const;
  void SetValidToken(const QString& token);

  void QueueBillReplies(const QList<Reply>& replies);
  void QueueTokenReplies(const QList<Reply>& replies);
  QList<Call> TokenCalls() const;
  QList<Call> BillCalls() const;
  // The payment code the service gives an accepted bill.
  static QString PaymentCode(const QString& billNumber) { return "PC-" + billNumber; }

private:
  Reply Token(const Call& call);
  Reply Bill(const Call& call);
  QList<Call> CallsTo(const char* path) const;

  Account fAccount;
  mutable QMutex fLock;
  QString fToken;
  int fIssued = 0;
  QList<Reply> fBillQueue, fTokenQueue;
  FakeHttpPeer fPeer;
};

}  // namespace testsupport
