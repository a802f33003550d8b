/*
 * Builds the request paths and JSON reply bodies of the fake service, while the HTTPS peer it owns
 * holds the scripted replies and the recorded calls. A test makes a body with ReplyBody and sets
 * it as the reply for one of the paths built here.
 */
#include "testsupport/FakeElectroLine.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

namespace testsupport {

FakeElectroLine::FakeElectroLine(const TestCertificates& tls) : fPeer(std::make_unique<FakeHttpPeer>(&tls)) {}

QString FakeElectroLine::BalancePath(const QString& cell) {
  // A slash or plus in the cell is encoded too, so it cannot split the path: "+1/2" becomes
  // "%2B1%2F2".
  return QLatin1String(kApi) + "/User/BalanceInquiry/" + QString::fromLatin1(QUrl::toPercentEncoding(cell));
}

QString FakeElectroLine::PointsPath(const QString& cell) {
  return QLatin1String(kApi) + "/User/GetUserLoyaltyPoints/" + QString::fromLatin1(QUrl::toPercentEncoding(cell));
}

QString FakeElectroLine::UpdateSalePath() { return QLatin1String(kApi) + "/Transaction/UpdateSale"; }

QString FakeElectroLine::RedemptionPath() {
  return QLatin1String(kApi) + "/Transaction/RequestLineItemRedemption";
}

QByteArray FakeElectroLine::ReplyBody(const QString& isSuccessful, const QString& message,
                                      const QList<Balance>& balances,
                                      std::optional<std::pair<double, double>> amountAndPaid) {
  QJsonObject reply{{"isSuccessful", isSuccessful}, {"message", message}};
  QJsonArray list;
  for (const Balance& b : balances)
    list.append(QJsonObject{{"valueCode", b.ValueCode},
                            {"amount", QString::number(b.Amount)},
                            {"difference", QString::number(b.Difference)},
                            {"exchangeRate", QString::number(b.ExchangeRate)}});
  // With no balances the key is left out altogether, not sent as an empty array.
  if (!balances.isEmpty()) reply.insert("balances", list);
  if (amountAndPaid) {
    reply.insert("amount", QString::number(amountAndPaid->first));
    reply.insert("amountPaid", QString::number(amountAndPaid->second));
  }
  return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

}  // namespace testsupport
