#pragma once
// A fake of the GloCell prepaid vending service on loopback over HTTPS (the test certificate authority):
// each path answers its scripted reply, every request is recorded as it arrived, and the service's replies
// are built in its own layouts (sale replies, error replies, the four product lists).

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QString>
#include <array>
#include <memory>

#include "testsupport/FakeHttpPeer.h"

namespace testsupport {

class TestCertificates;

class FakeGloCell {
public:
  using Reply = FakeHttpPeer::Reply;
  using Call = FakeHttpPeer::Call;

  explicit FakeGloCell(const TestCertificates& tls);

  // "https://localhost:PORT": the base address the link is given.
  QString BaseUrl() const { return fPeer->BaseUrl(); }
  void SetReply(const QString& path, Reply reply) { fPeer->SetReply(path, std::move(reply)); }
  // A path answered from what it was sent (on the peer's thread).
  void SetHandler(const QString& path, FakeHttpPeer::Handler handler) { fPeer->SetHandler(path, std::move(handler)); }
  QList<Call> Calls() const { return fPeer->Calls(); }

  static QByteArray Body(const QJsonObject& o);
  static QByteArray Body(const QJsonArray& a);
  // The service's error reply.
  static QByteArray ErrorBody(int status, const QString& error, const QString& message, const QString& path);
  // An airtime or bundle sale reply with every member the till reads.
  static QJsonObject AirtimeSale(const QString& requestId, int amount);
  // A voucher sale reply: one detail with the given tokens, each {token, serialNumber, reference}.
  static QJsonObject VoucherSale(const QString& requestId, int productAmount,
                                 const QList<std::array<QString, 3>>& tokens);
  static QJsonObject BillPaymentSale(const QString& requestId, int amount);

  // Product list entries as the service lists them.
  static QJsonObject Network(const QString& id, const QString& name);
  static QJsonObject Bundle(const QString& id, const QString& name, const QString& vendorId, const QJsonValue& amount);
  static QJsonObject Voucher(const QString& id, const QString& name, const QString& vendorName,
                             const QJsonValue& amount);
  struct BillProduct {
    QString productId, name;
    QJsonValue minimumAmount, maximumAmount;
  };
  static QJsonObject BillProvider(const QString& vendorId, const QString& vendorName,
                                  const QList<BillProduct>& products);

private:
  std::unique_ptr<FakeHttpPeer> fPeer;
};

}  // namespace testsupport
