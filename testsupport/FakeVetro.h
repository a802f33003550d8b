#pragma once
// A fake of the Vetro loyalty API on loopback over HTTPS (the test certificate authority), under "/api":
// each path answers its scripted reply, and every request is recorded as it arrived (path and query still
// encoded). The reply builders write the layouts the service answers with.

#include <QtCore/QByteArray>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>

#include "testsupport/FakeHttpPeer.h"
#include "testsupport/FakeServerMethodPeer.h"

namespace testsupport {

class FakeVetro {
public:
  using Reply = FakeHttpPeer::Reply;
  using Call = FakeHttpPeer::Call;

  explicit FakeVetro(const TestCertificates& tls);

  // "https://localhost:PORT/api": the base address the till is given.
  QString BaseUrl() const { return fPeer->BaseUrl() + "/api"; }
  // The path of a kind as it arrives, its segment (cell, token or voucher code) percent-encoded.
  static QString PathOf(const QString& kind, const QString& segment = {});

  void SetReply(const QString& path, Reply reply) { fPeer->SetReply(path, std::move(reply)); }
  QList<Call> Calls() const { return fPeer->Calls(); }
  QList<Call> CallsTo(const QString& path) const;

  // {"message", "data": {"id", "first_name", "last_name", "cell_number", "balance", "message"}}; balance
  // as the JSON value given (a number or a text).
  static QByteArray MemberReply(const QString& id, const QString& cell, const QJsonValue& balance,
                                const QString& notes = {}, const QString& message = "Member found",
                                const QString& first = "Ann", const QString& last = "Lee");
  // {"data": {"id", "amount", "currency_amount", "redeem_amount", "type", "status", "comments", ...}}.
  static QByteArray TransactionReply(const QString& id, const QJsonValue& amount, const QJsonValue& currencyAmount,
                                     const QString& comments = "ok");
  // {"message", "data": {"discount"}}.
  static QByteArray VoucherReply(const QString& message, const QJsonValue& discount);
  // {"success", "message"}: success as the JSON value given.
  static QByteArray ConfirmReply(const QJsonValue& success, const QString& message);
  // {"message"} alone: a refusal.
  static QByteArray MessageReply(const QString& message);

private:
  std::unique_ptr<FakeHttpPeer> fPeer;
};

}  // namespace testsupport
