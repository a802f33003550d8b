#pragma once
// A fake of the cloud service's online POS payments on loopback, HTTPS with the test certificate
// authority. Under "/quelto/rest/VoskAPI": "/ViewOnlinePosPayment" answers the payment whose invoice
// number (a sale number, or the sale's payment identifier for a device payment) was asked, or
// status "error" "Not found"; "/MarkOnlinePosPayment" closes the payment of the identifier and answers
// status "success"; "/ClearOnlinePosPayment" clears the device's open payments. Each answer can be
// scripted instead; marks can be made to fail. Every request is recorded as it arrived.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <memory>
#include <optional>

#include "testsupport/FakeHttpPeer.h"

namespace testsupport {

class FakeOnlinePayService {
public:
  using Reply = FakeHttpPeer::Reply;
  using Call = FakeHttpPeer::Call;
  static constexpr const char* kBase = "/quelto/rest/VoskAPI";
  static constexpr const char* kView = "/quelto/rest/VoskAPI/ViewOnlinePosPayment";
  static constexpr const char* kMark = "/quelto/rest/VoskAPI/MarkOnlinePosPayment";
  static constexpr const char* kClear = "/quelto/rest/VoskAPI/ClearOnlinePosPayment";

  struct Payment {
    QString Invoice;  // what the view request names
    QString Identifier, Uid;
    QString Allocated;
    QString System = QStringLiteral("addpay"), Device;
    QString TranStatus = QStringLiteral("open");
  };

  explicit FakeOnlinePayService(const TestCertificates* tls);

  // The service's base address, with its path.
  QString BaseUrl() const { return fPeer->BaseUrl() + QLatin1String(kBase); }
  void AddPayment(const Payment& payment);
  // The payment's state now; empty when there is none.
  QString TranStatus(const QString& identifier) const;
  // The next `count` marks answer status "error" and leave the payment open.
  void FailMarks(int count);
  // Scripted answers in place of the service's own (path as above; nullopt: the service's own again).
  void Script(const QString& path, std::optional<Reply> reply);

  QList<Call> Calls() const { return fPeer->Calls(); }
  QList<Call> CallsTo(const QString& path) const;

private:
  Reply Answer(const QString& path, const Call& call);
  std::unique_ptr<FakeHttpPeer> fPeer;
  mutable QMutex fLock;
  QList<Payment> fPayments;
  int fFailMarks = 0;
  QHash<QString, Reply> fScripts;
};

}  // namespace testsupport
