#include "pos/settings/TenderTypes.h"

#include <QtSql/QSqlQuery>

#include "pos/core/WriteUnit.h"
#include "shared/FDConnection.h"

namespace options {

using platform::Currency;

namespace {

constexpr int kMostNameLength = 40;

}  // namespace

std::optional<QString> TypeNameRefusal(const QString& trimmed) {
  if (trimmed.isEmpty()) return QString();
  for (const char* c : {",", "/", "\\"})
    if (trimmed.contains(QLatin1String(c))) return QStringLiteral("Character \"%1\" not allowed").arg(c);
  if (trimmed.size() > kMostNameLength) return QStringLiteral("Name is to long");
  return std::nullopt;
}

QList<RTypeItem> UserTenderTypes(const QSqlDatabase& db) {
  QList<RTypeItem> items;
  QSqlQuery q = ExecSql(db, "select PAYMETHODID, METHOD, METHODTYPE from PAYMETHOD where METHODTYPE = 'user' "
                            "order by METHOD, PAYMETHODID");
  while (q.next()) items.append({q.value(0).toInt(), q.value(1).toString()});
  return items;
}

QString TenderPaymentGroup(const QSqlDatabase& db, int key) {
  QSqlQuery q = ExecSql(db, "select PAYMENTGROUP from PAYMETHOD where PAYMETHODID = ?", {key});
  return q.next() ? q.value(0).toString() : QString();
}

TNewTenderName CheckNewTenderName(const QString& trimmed) {
  TNewTenderName result = TNewTenderName::Free;
  RunWriteUnit([&](const QSqlDatabase& db) {
    result = TNewTenderName::Free;
    if (ExecSql(db, "select 1 from PAYMETHOD where METHODTYPE = 'system' and lower(METHOD) = lower(?)", {trimmed})
            .next()) {
      result = TNewTenderName::NotAllowed;
      return;
    }
    if (!ExecSql(db, "select 1 from PAYMETHOD where METHODTYPE in ('user', 'user_d') and lower(METHOD) = lower(?)",
                 {trimmed})
             .next())
      return;
    ExecSql(db, "update PAYMETHOD set METHODTYPE = 'user' where lower(METHOD) = lower(?) and "
                "METHODTYPE is distinct from 'system'",
            {trimmed});
    result = TNewTenderName::BroughtBack;
  });
  return result;
}

void AddUserTender(const QString& trimmed, const QString& group) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    QSqlQuery key = ExecSql(db, "select max(PAYMETHODID) + 1 as NewID from PAYMETHOD");
    const int id = key.next() ? key.value(0).toInt() : 0;
    ExecSql(db, "insert into PAYMETHOD (PAYMETHODID, METHOD, METHODTYPE, PAYMENTGROUP) values (?, ?, 'user', ?)",
            {id, trimmed, group});
  });
}

std::optional<QString> UpdateUserTender(int key, const QString& oldName, const QString& newName, const QString& group) {
  std::optional<QString> refusal;
  RunWriteUnit([&](const QSqlDatabase& db) {
    refusal.reset();
    if (newName == oldName) {
      ExecSql(db, "update PAYMETHOD set PAYMENTGROUP = ? where PAYMETHODID = ?", {group, key});
      return;
    }
    const QString name = newName.trimmed();
    // A rename onto another tender's name would merge the two in every stored payment.
    if (ExecSql(db,
                "select 1 from PAYMETHOD where PAYMETHODID <> ? and lower(METHOD) = lower(?)",
                {key, name})
            .next()) {
      refusal = QStringLiteral("Name Not Allowed");
      return;
    }
    ExecSql(db, "update PAYMETHOD set METHOD = ?, PAYMENTGROUP = ? where PAYMETHODID = ?", {name, group, key});
    for (const char* table : {"PAYMENTTEMP", "PAYMENT"})
      ExecSql(db, QStringLiteral("update %1 set WAYOFPAYMENT = ? where WAYOFPAYMENT = ?").arg(QLatin1String(table)),
              {name, oldName});
  });
  return refusal;
}

void RemoveUserTender(int key) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    ExecSql(db, "update PAYMETHOD set METHODTYPE = 'user_d' where PAYMETHODID = ?", {key});
  });
}

QList<RDiscountType> DiscountTypes(const QSqlDatabase& db) {
  QList<RDiscountType> types;
  QSqlQuery q = ExecSql(db, "select DT_ID, DT_NAME, DT_FIXEDAMOUNT, DT_FIXEDDISC from DISCOUNT_TYPES "
                            "order by DT_NAME, DT_ID");
  const auto money = [](const QVariant& v) { return v.isNull() ? Currency() : Currency::FromVariant(v); };
  while (q.next()) types.append({q.value(0).toInt(), q.value(1).toString(), money(q.value(2)), money(q.value(3))});
  return types;
}

bool DiscountTypeExists(const QSqlDatabase& db, const QString& trimmed) {
  return ExecSql(db, "select 1 from DISCOUNT_TYPES where lower(DT_NAME) = lower(?)", {trimmed}).next();
}

Currency DiscountAmount(const QString& text) {
  const auto amount = Currency::Parse(text.trimmed());
  return amount ? *amount : Currency();
}

void AddDiscountType(const QString& trimmed, Currency amount, Currency percent) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    ExecSql(db,
            "insert into DISCOUNT_TYPES (DT_ID, DT_NAME, DT_CATEGORY, DT_FIXEDAMOUNT, DT_FIXEDDISC, DT_ACTIVE) "
            "values (-1, ?, ?, ?, ?, true)",
            {trimmed, trimmed, amount.ToVariant(), percent.ToVariant()});
  });
}

void UpdateDiscountType(int key, const QString& trimmed, Currency amount, Currency percent) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    ExecSql(db, "update DISCOUNT_TYPES set DT_NAME = ?, DT_FIXEDAMOUNT = ?, DT_FIXEDDISC = ? where DT_ID = ?",
            {trimmed, amount.ToVariant(), percent.ToVariant(), key});
  });
}

void DeleteDiscountType(int key) {
  RunWriteUnit([&](const QSqlDatabase& db) { ExecSql(db, "delete from DISCOUNT_TYPES where DT_ID = ?", {key}); });
}

}  // namespace options
