/*
 * Scripts a loyalty service by pairing request paths with JSON bodies. A test gets a path from
 * PathOf, sets a reply for it from one of the builders, and later reads the matching requests back
 * with CallsTo. The same path string serves both ends, so it has to be spelled as it arrives,
 * percent-encoding included.
 */
#include "testsupport/FakeVetro.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>

namespace testsupport {

namespace {
QByteArray Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }
}  // namespace

FakeVetro::FakeVetro(const TestCertificates& tls) : fPeer(std::make_unique<FakeHttpPeer>(&tls)) {}

// Gives an empty path for an unknown kind. Kinds without a segment in their path (login,
// addMember, redeemVoucher) ignore the one given.
QString FakeVetro::PathOf(const QString& kind, const QString& segment) {
  // Encoding covers "/" and "+" too, so "A/1" becomes "A%2F1" and stays a single path segment.
  const QString s = QString::fromLatin1(QUrl::toPercentEncoding(segment));
  if (kind == "login") return "/api/auth/login/";
  if (kind == "addMember") return "/api/loyalty/member/store";
  if (kind == "getMember") return "/api/loyalty/member/get/" + s;
  if (kind == "earnPoints") return "/api/loyalty/transaction/earn/" + s;
  if (kind == "redeemPoints") return "/api/loyalty/transaction/redeem/" + s;
  if (kind == "confirm") return "/api/loyalty/transaction/confirm/" + s;
  if (kind == "cancel") return "/api/loyalty/transaction/cancel/" + s;
  if (kind == "redeemVoucher") return "/api/voucher/redeem";
  if (kind == "confirmVoucher") return "/api/voucher/confirm/" + s;
  if (kind == "cancelVoucher") return "/api/voucher/cancel/" + s;
  return {};
}

// Compares the whole path exactly, so two cells or vouchers of the same kind are counted apart.
QList<FakeVetro::Call> FakeVetro::CallsTo(const QString& path) const {
  QList<Call> calls;
  for (const Call& c : fPeer->Calls())
    if (c.Path == path) calls.append(c);
  return calls;
}

// There are two messages: `message` stands at the top level, while `notes` goes into the member's
// own "message" under "data".
QByteArray FakeVetro::MemberReply(const QString& id, const QString& cell, const QJsonValue& balance,
                                  const QString& notes, const QString& message, const QString& first,
                                  const QString& last) {
  return Json({{"message", message},
               {"data", QJsonObject{{"id", id}, {"first_name", first}, {"last_name", last}, {"cell_number", cell},
                                    {"balance", balance}, {"message", notes}}}});
}

// `amount` fills both "amount" and "redeem_amount", so one body serves earning and redeeming; the
// type reads "earn" and the status "pending" in either case.
QByteArray FakeVetro::TransactionReply(const QString& id, const QJsonValue& amount, const QJsonValue& currencyAmount,
                                       const QString& comments) {
  return Json({{"data", QJsonObject{{"id", id}, {"amount", amount}, {"currency_amount", currencyAmount},
                                    {"redeem_amount", amount}, {"type", "earn"}, {"status", "pending"},
                                    {"comments", comments}, {"order_total", "0.00"}, {"gross_order_total", "0.00"},
                                    {"order_reference", "0"}, {"order_date", "2026-12-01"},
                                    {"created_at", "2026-12-01 09:00:00"}}}});
}

QByteArray FakeVetro::VoucherReply(const QString& message, const QJsonValue& discount) {
  return Json({{"message", message}, {"data", QJsonObject{{"discount", discount}}}});
}

// `success` is a JSON value, so a test can answer true, 1 or "true" and see how each is read.
QByteArray FakeVetro::ConfirmReply(const QJsonValue& success, const QString& message) {
  return Json({{"success", success}, {"message", message}});
}

QByteArray FakeVetro::MessageReply(const QString& message) { return Json({{"message", message}}); }

}  // namespace testsupport
