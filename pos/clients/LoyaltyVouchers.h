#pragma once
// Invoice loyalty vouchers (LOYALTY_VOUCHERS): issuing one at the end of a sale that earned it, finding a
// typed code, claiming it for one open sale, and marking it redeemed when that sale is paid. A voucher is
// claimed by one statement that takes it only while it is pending and no other open sale holds it, so two
// tills can never both use it.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "platform/Currency.h"
#include "shared/UserCodeLimit.h"

namespace clients {

// A new voucher code: ten random digits and a check digit, not used by any voucher of the store.
QString NewVoucherReference(const QSqlDatabase& db);
// The check digit of a code of ours (Luhn); codes of another shape are not judged here.
bool VoucherCheckDigitOk(const QString& reference);

// Issues the sale's voucher; pEXPIREDATE and the returned reference are set in every case. Nothing is
// written when the percentage or amount is not above 0 or the sale already has a voucher.
QString Add_Loyalty_Voucher(const QSqlDatabase& db, int pOTID, platform::Currency pOriginalAmount, double pDiscPer,
                            int pDaysValid, int pUserID, QDateTime& pEXPIREDATE);

// The pending voucher of a code, valid through the whole of its expiry day.
struct RRedeemedVoucher {
  int pOTID = -1;  // the sale that earned it; -1 when none is valid
  platform::Currency pDiscAmount;
  QString Reference;
  int RedeemId = 0;  // the sale that holds it now, 0 when none
};
RRedeemedVoucher Redeem_Loyalty_Voucher(const QSqlDatabase& db, const QString& pReference, const QDateTime& now);

// Claims the voucher for sale pOTID (and links it): true when this sale holds it now. Another open sale
// that holds it keeps it.
bool Link_Loyalty_Voucher(const QSqlDatabase& db, const QString& pReference, int pOTID);
// Marks the voucher held by pOTID redeemed; true when a row was marked.
bool Mark_Loyalty_Voucher(const QSqlDatabase& db, const QString& pReference, int pOTID, const QDateTime& now);
// The voucher a stored sale redeemed: percentage, valid days (1) and reference; empty when none.
void Get_Redeemed_Voucher(const QSqlDatabase& db, int pOTID, double& pPercent, int& pDaysValid, QString& pReference);

// Wrong voucher codes typed at this till: refused for a while after several in a row.
TUserCodeLimit& VoucherTries();

}  // namespace clients
