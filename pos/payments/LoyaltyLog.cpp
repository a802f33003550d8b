#include "pos/payments/LoyaltyLog.h"

#include <QtSql/QSqlQuery>

#include "platform/Exception.h"
#include "shared/FDConnection.h"

namespace loyaltylog {

namespace {

QVariant Text(const QString& s) { return s.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }
QVariant Amount(const std::optional<platform::Currency>& a) {
  return a ? a->ToVariant() : QVariant(QMetaType(QMetaType::QString));
}

constexpr const char* kQueued = "ILO_STATUS = 'pending' and ILO_REF_3 = 'fail - retry'";

}  // namespace

int Insert(const QSqlDatabase& db, const RRow& r) {
  QSqlQuery q = ExecSql(
      db,
      "insert into INT_LOYALTY (ILO_ID, ILO_TRANTYPE, ILO_STATUS, ILO_OPENTABLEID, ILO_DATECREATED, ILO_CARDTYPE, "
      "ILO_CARDNUMBER, ILO_CARD_GUID, ILO_MEMBERNAME, ILO_BIRTHDATE, ILO_LOADTHRESHOLD, ILO_CHANGETHRESHOLD, "
      "ILO_GIFTCARD, ILO_POINTS, ILO_CHANGEBANKED, ILO_DISCOUNTVOUCHER, ILO_VOUCHER, ILO_AVAILABLEBALANCE, "
      "ILO_AVAILABLEBEFORE, ILO_REF_1, ILO_REF_2, ILO_REF_3) "
      "values (-1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ILO_ID",
      {Text(r.TranType), Text(r.Status), r.OpentableID, r.Created, Text(r.CardType), Text(r.CardNumber),
       Text(r.CardGuid), Text(r.MemberName), Text(r.BirthDate), Amount(r.LoadThreshold), Amount(r.ChangeThreshold),
       Amount(r.GiftCard), Amount(r.Points), Amount(r.ChangeBanked), Amount(r.DiscountVoucher), Amount(r.Voucher),
       Amount(r.AvailableBalance), Amount(r.AvailableBefore), Text(r.Ref1), Text(r.Ref2), Text(r.Ref3)});
  return q.next() ? q.value(0).toInt() : -1;
}

platform::Currency AmountOfText(const QString& pText) {
  QString text = pText.trimmed();
  if (text.isEmpty()) return {};
  // An amount written with a decimal comma reads as with a point.
  if (!text.contains(QLatin1Char('.')) && text.count(QLatin1Char(',')) == 1) text.replace(QLatin1Char(','), QLatin1Char('.'));
  const auto amount = platform::Currency::Parse(text);
  if (!amount) throw platform::Exception(QStringLiteral("The loyalty amount \"%1\" is not an amount").arg(pText));
  return *amount;
}

int CancelUnsendableRetries(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db, QStringLiteral("update INT_LOYALTY set ILO_STATUS = 'cancel', ILO_REF_3 = 'retry - cancel', "
                                           "ILO_RETRYDATE = current_timestamp where %1 and "
                                           "char_length(coalesce(ILO_CARDNUMBER, '')) <> 10")
                                .arg(QLatin1String(kQueued)));
  return q.numRowsAffected();
}

std::optional<RQueued> PickQueuedRetry(const QSqlDatabase& db) {
  // Ordered along the status index, so that the pick reads only the queued rows.
  QSqlQuery q = ExecSql(db, QStringLiteral("select first 1 ILO_ID, ILO_OPENTABLEID, ILO_STATUS, ILO_REF_1, ILO_REF_2, "
                                           "ILO_REF_3, ILO_DATECREATED, ILO_CARDNUMBER, ILO_CARD_GUID from INT_LOYALTY "
                                           "where %1 and ILO_REF_1 = 'Earn Points' and "
                                           "char_length(ILO_CARDNUMBER) = 10 order by ILO_STATUS, ILO_REF_3, ILO_ID")
                                .arg(QLatin1String(kQueued)));
  if (!q.next()) return std::nullopt;
  RQueued r;
  r.ILO_ID = q.value(0).toInt();
  r.ILO_OPENTABLEID = q.value(1).toInt();
  r.ILO_STATUS = q.value(2).toString();
  r.ILO_REF_1 = q.value(3).toString();
  r.ILO_REF_2 = q.value(4).toString();
  r.ILO_REF_3 = q.value(5).toString();
  r.ILO_DATECREATED = q.value(6).toDateTime();
  r.ILO_CARDNUMBER = q.value(7).toString();
  r.ILO_CARD_GUID = q.value(8).toString();
  return r;
}

void CloseQueuedRetry(const QSqlDatabase& db, int pILO_ID, bool pComplete) {
  ExecSql(db,
          "update INT_LOYALTY set ILO_STATUS = ?, ILO_REF_3 = ?, ILO_RETRYDATE = current_timestamp where ILO_ID = ?",
          {pComplete ? QStringLiteral("complete") : QStringLiteral("cancel"),
           pComplete ? QStringLiteral("retry - complete") : QStringLiteral("retry - cancel"), pILO_ID});
}

}  // namespace loyaltylog
