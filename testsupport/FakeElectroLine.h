#pragma once
// A fake of the ElectroLine loyalty API on loopback over HTTPS (the test certificate authority): the
// member and transaction paths answer their scripted replies, and every request is recorded as it arrived.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>
#include <optional>

#include "testsupport/FakeHttpPeer.h"
#include "testsupport/FakeServerMethodPeer.h"

namespace testsupport {

class FakeElectroLine {
public:
  using Reply = FakeHttpPeer::Reply;
  using Call = FakeHttpPeer::Call;
  static constexpr const char* kApi = "/ElP.Application.Loyalty/Loyalty/api";

  explicit FakeElectroLine(const TestCertificates& tls);

  // "https://localhost:PORT": the base address the till is given.
  QString BaseUrl() const { return fPeer->BaseUrl(); }
  // The paths as they arrive, the cell as one percent-encoded segment.
  static QString BalancePath(const QString& cell);
  static QString PointsPath(const QString& cell);
  static QString UpdateSalePath();
  static QString RedemptionPath();

  void SetReply(const QString& path, Reply reply) { fPeer->SetReply(path, std::move(reply)); }
  QList<Call> Calls() const { return fPeer->Calls(); }

  struct Balance {
    QString ValueCode;
    double Amount = 0, Difference = 0, ExchangeRate = 1;
  };
  // A reply of the service: "isSuccessful" as the text given ("True", "False"), "message", the balances
  // (numbers as the service writes them, as text) and, for a redemption, "amount" and "amountPaid".
  static QByteArray ReplyBody(const QString& isSuccessful, const QString& message, const QList<Balance>& balances,
                              std::optional<std::pair<double, double>> amountAndPaid = std::nullopt);

private:
  std::unique_ptr<FakeHttpPeer> fPeer;
};

}  // namespace testsupport
