/*
 * Takes a voucher through its life in LOYALTY_VOUCHERS, where two columns carry the state:
 * LOY_STATUS and the holding sale in LOY_REDEEMID. Add_Loyalty_Voucher inserts it as pending,
 * Redeem_Loyalty_Voucher looks it up without changing it, Link_Loyalty_Voucher writes the holder,
 * and Mark_Loyalty_Voucher turns it to redeemed. Marking demands the holder that linking wrote, so
 * a sale must link before it marks.
 */
#include "pos/clients/LoyaltyVouchers.h"

#include <QtCore/QRandomGenerator>
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "shared/FDConnection.h"
#include "shared/GlobalFunctionsU.h"

namespace clients {

namespace {

// An empty string counts as not all digits.
bool AllDigits(const QString& s) {
  for (const QChar c : s)
    if (!c.isDigit()) return false;
  return !s.isEmpty();
}

// A voucher that another open sale holds is not free to claim.
constexpr const char* kFreeOrOurs =
    "(LOY_REDEEMID is null or LOY_REDEEMID <= 0 or LOY_REDEEMID = ? or not exists "
    "(select 1 from OPENTABLETEMP h where h.OPENTABLEID = LOYALTY_VOUCHERS.LOY_REDEEMID and h.COMMENT = 'open'))";

}  // namespace

// False means a code of our shape with a wrong last digit. By the Luhn rule 7992739871 gets a 3,
// so 79927398713 passes and 79927398710 fails; a code of any other length passes unjudged.
bool VoucherCheckDigitOk(const QString& reference) {
  const QString r = reference.trimmed();
  if (r.size() != 11 || !AllDigits(r)) return true;
  return LuhnDigit(r.left(10)) == r.right(1).toInt();
}

// Draws again until no voucher has the code. It is kept as text because it may begin with zeros.
QString NewVoucherReference(const QSqlDatabase& db) {
  for (;;) {
    QString body;
    for (int i = 0; i < 10; ++i) body += QChar('0' + int(QRandomGenerator::system()->bounded(10)));
    const QString ref = body + QString::number(LuhnDigit(body));
    if (!ExecSql(db, "select first 1 1 from LOYALTY_VOUCHERS where LOY_REFERENCE = ?", {ref}).next()) return ref;
  }
}

QString Add_Loyalty_Voucher(const QSqlDatabase& db, int pOTID, platform::Currency pOriginalAmount, double pDiscPer,
                            int pDaysValid, int pUserID, QDateTime& pEXPIREDATE) {
  const QDateTime now = platform::Clock::Now();
  // The date and the reference are set before the checks, as the early returns below still hand
  // them back.
  pEXPIREDATE = now.addDays(pDaysValid);
  const QString reference = NewVoucherReference(db);
  if (pDiscPer <= 0 || pOriginalAmount <= platform::Currency()) return reference;
  if (ExecSql(db, "select first 1 1 from LOYALTY_VOUCHERS where LOY_OPENTABLEID = ?", {pOTID}).next())
    return reference;
  // An amount of 200.00 at 5 percent gives a voucher of 10.00; the row stores both amounts and the
  // percentage.
  const platform::Currency value = platform::Currency::FromDouble(pOriginalAmount.ToDouble() * pDiscPer / 100);
  ExecSql(db,
          "insert into LOYALTY_VOUCHERS (LOY_ID, LOY_OPENTABLEID, LOY_CLIENTID, LOY_USERID, LOY_DATECREATED, "
          "LOY_EXPIREDATE, LOY_EXPIRES, LOY_TYPE, LOY_DISC_AMOUNT, LOY_AMOUNT, LOY_DIS_PER, LOY_STATUS, "
          "LOY_PRODUCTNAME, LOY_VOUCHERDESC, LOY_REFERENCE) "
          "values (-1, ?, -1, ?, ?, ?, true, 'product voucher', ?, ?, ?, 'pending', 'Invoice Discount Voucher', "
          "'Expires next day', ?)",
          {pOTID, pUserID, now, pEXPIREDATE, value.ToVariant(), pOriginalAmount.ToVariant(), pDiscPer, reference});
  return reference;
}

// Only reads: the voucher stays pending and unclaimed until Link_Loyalty_Voucher. The expiry
// compares days, not times, so one that expires at 09:00 is still accepted at 22:00 that day.
RRedeemedVoucher Redeem_Loyalty_Voucher(const QSqlDatabase& db, const QString& pReference, const QDateTime& now) {
  RRedeemedVoucher v;
  QSqlQuery q = ExecSql(db,
                        "select first 1 LOY_OPENTABLEID, LOY_DISC_AMOUNT, LOY_REFERENCE, LOY_EXPIREDATE, LOY_REDEEMID "
                        "from LOYALTY_VOUCHERS where LOY_REFERENCE = ? and LOY_STATUS = 'pending' order by LOY_ID",
                        {pReference});
  if (!q.next()) return v;
  // Valid through the whole of its expiry day.
  if (q.value(3).toDateTime().date() < now.date()) return v;
  v.pOTID = q.value(0).toInt();
  v.pDiscAmount = platform::Currency::FromVariant(q.value(1));
  v.Reference = q.value(2).toString();
  // A null holder reads as 0, the same as no holder.
  v.RedeemId = q.value(4).toInt();
  return v;
}

// With no reference there is nothing to claim, which counts as success. Claiming again for the
// same sale also succeeds, and a holder that is no longer open loses the voucher to the new sale.
bool Link_Loyalty_Voucher(const QSqlDatabase& db, const QString& pReference, int pOTID) {
  if (pReference.isEmpty()) return true;
  try {
    // pOTID is bound twice, first as the new holder and last for the placeholder inside
    // kFreeOrOurs.
    return ExecSql(db,
                   QStringLiteral("update LOYALTY_VOUCHERS set LOY_REDEEMID = ? where LOY_REFERENCE = ? and "
                                  "LOY_STATUS = 'pending' and ") +
                       QLatin1String(kFreeOrOurs),
                   {pOTID, pReference, pOTID})
               .numRowsAffected() > 0;
  } catch (const EDatabaseError& e) {
    // Another till is claiming the same voucher at this moment: it is not ours.
    if (e.Message().contains(QLatin1String("conflict"), Qt::CaseInsensitive) ||
        e.Message().contains(QLatin1String("deadlock"), Qt::CaseInsensitive))
      return false;
    // Any other database error is not a lost claim and goes on to the caller.
    throw;
  }
}

// A second call finds no pending row and returns false.
bool Mark_Loyalty_Voucher(const QSqlDatabase& db, const QString& pReference, int pOTID, const QDateTime& now) {
  if (pReference.isEmpty()) return true;
  return ExecSql(db,
                 "update LOYALTY_VOUCHERS set LOY_STATUS = 'redeemed', LOY_REDEEMDATE = ? where LOY_REFERENCE = ? and "
                 "LOY_STATUS = 'pending' and LOY_REDEEMID = ?",
                 {now, pReference, pOTID})
             .numRowsAffected() > 0;
}

// Searches by holder and not by status, so a voucher that is claimed but not yet redeemed is found
// too.
void Get_Redeemed_Voucher(const QSqlDatabase& db, int pOTID, double& pPercent, int& pDaysValid, QString& pReference) {
  pPercent = 0;
  pDaysValid = 1;
  pReference.clear();
  QSqlQuery q = ExecSql(db, "select first 1 LOY_DIS_PER, LOY_REFERENCE from LOYALTY_VOUCHERS where LOY_REDEEMID = ?",
                        {pOTID});
  if (!q.next()) return;
  pPercent = q.value(0).toDouble();
  pReference = q.value(1).toString();
}

TUserCodeLimit& VoucherTries() {
  // Created on the first call and kept until the program ends, so the count carries over from one
  // sale to the next.
  static TUserCodeLimit limit;
  return limit;
}

}  // namespace clients
