#include "testsupport/FakeGloCell.h"

#include <QtCore/QJsonDocument>

namespace testsupport {

FakeGloCell::FakeGloCell(const TestCertificates& tls) : fPeer(std::make_unique<FakeHttpPeer>(&tls)) {}

QByteArray FakeGloCell::Body(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
QByteArray FakeGloCell::Body(const QJsonArray& a) { return QJsonDocument(a).toJson(QJsonDocument::Compact); }

QByteArray FakeGloCell::ErrorBody(int status, const QString& error, const QString& message, const QString& path) {
  return Body(QJsonObject{{"timestamp", "2024-03-05T14:22:10.000+00:00"},
                          {"status", status},
                          {"error", error},
                          {"message", message},
                          {"path", path}});
}

QJsonObject FakeGloCell::AirtimeSale(const QString& requestId, int amount) {
  return {{"requestId", requestId},       {"reference", "REF-" + requestId}, {"amount", amount},
          {"mobileNumber", "0821234567"}, {"vendorName", "Vodacom"},         {"vendorReference", "VR-" + requestId}};
}

QJsonObject FakeGloCell::VoucherSale(const QString& requestId, int productAmount,
                                     const QList<std::array<QString, 3>>& tokens) {
  QJsonArray list;
  for (const auto& [token, serial, reference] : tokens)
    list.append(QJsonObject{{"token", token}, {"serialNumber", serial}, {"reference", reference}});
  return {{"requestId", requestId},
          {"details", QJsonArray{QJsonObject{{"productId", "VOU-10"},
                                             {"productAmount", productAmount},
                                             {"productInstructions", "Dial *136*PIN#"},
                                             {"tokens", list}}}}};
}

QJsonObject FakeGloCell::BillPaymentSale(const QString& requestId, int amount) {
  return {{"requestId", requestId},
          {"reference", "BREF-" + requestId},
          {"amount", amount},
          {"accountNumber", "ACC-991"},
          {"vendorName", "City Power"},
          {"vendorReference", "BVR-" + requestId},
          {"serviceProviderName", "City of Joburg"},
          {"accountHolder", "T. Mokoena"},
          {"amountDue", 45000},
          {"convenienceFee", 350},
          {"tenderType", "CASH"}};
}

QJsonObject FakeGloCell::Network(const QString& id, const QString& name) { return {{"id", id}, {"name", name}}; }

QJsonObject FakeGloCell::Bundle(const QString& id, const QString& name, const QString& vendorId,
                                const QJsonValue& amount) {
  return {{"id", id}, {"name", name}, {"vendorId", vendorId}, {"amount", amount}};
}

QJsonObject FakeGloCell::Voucher(const QString& id, const QString& name, const QString& vendorName,
                                 const QJsonValue& amount) {
  return {{"id", id}, {"name", name}, {"vendorName", vendorName}, {"amount", amount}};
}

QJsonObject FakeGloCell::BillProvider(const QString& vendorId, const QString& vendorName,
                                      const QList<BillProduct>& products) {
  QJsonArray list;
  for (const BillProduct& p : products) {
    QJsonObject o{{"productId", p.productId}, {"name", p.name}, {"partialPaymentAllowed", true}};
    if (!p.minimumAmount.isUndefined()) o.insert("minimumAmount", p.minimumAmount);
    if (!p.maximumAmount.isUndefined()) o.insert("maximumAmount", p.maximumAmount);
    list.append(o);
  }
  return {{"vendorId", vendorId}, {"vendorName", vendorName}, {"products", list}};
}

}  // namespace testsupport
