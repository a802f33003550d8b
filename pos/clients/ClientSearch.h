#pragma once
// The client of the open sale: the walk-in defaults, the client look-up by cell number, card, e-mail or
// name, and the spend-based voucher entitlement that the look-up reports (bucket, vouchers received and
// available, what is still to spend, the SMS text). No widgets.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>

#include "pos/promotions/PromotionRules.h"
#include "pos/sales/SaleRecords.h"

namespace clients {

// The walk-in customer with the till's default price level ("PriceGroup" of "CReg").
void SetClientDefaults(RClientDetails& client, bool AResetValue);

// What SearchForClient is asked.
struct RClientSearch {
  int pThisClientID = -1;
  QString pCell{}, pEmail{}, pCard{};
  bool pClearDetails = false;
};

// What it found: the client, the information text, the voucher numbers and the client's details.
struct RClientFound {
  int pClientID = -1;
  int pPriceCat = 1;
  double pDiscount = 0;
  QString pInfo;
  double pSold = 0, pVoucherTotal = 0, pDiscVoucherCount = 0, pGetVoucher_Count = 0;
  double pBucketVoucher = 0, pBucket = 0;
  bool pSendSMS = false;
  QString pSMS_Message;
  bool pApplyVoucher = false;
  double p_BucketDiff = 0;
  QString pAddName, pAddCell, pAddEmail, pIDNumber, pCardNo, pBuilding, pAddress, pCity, pCode, pClientGUID;
  bool pApplyLoyalty = true;
  QString pClientType, pPointOfContact, pAccNumber;
  // The SMS text for the client after the entitlement (the sales screen's gSmsLoyaltyDisVoucher).
  QString gSmsLoyaltyDisVoucher;
};

// The voucher terms of the "Disc Voucher" rule among pCombosArray, current and new; the rules are only
// read.
struct RVoucherBucket {
  double pVoucher = 0, pBucket = 0;
  bool pSendSMS = false;
  QString pSMS_Message;
  bool pApplyVoucher = false;
  QDate pStartDate_1;
  double pVoucherNew = 0, pBucketNew = 0;
  bool pHasNewBucket = false;
};
RVoucherBucket GetVoucherBucket(const promotions::TComboArray& pCombosArray, const QDateTime& now);

// The client's spend and vouchers received, before a cut-off and on or after it.
struct RClientSpend {
  double SoldBefore = 0, VouchersBefore = 0, VoucherTotalBefore = 0;
  double SoldAfter = 0, VouchersAfter = 0, VoucherTotalAfter = 0;
};
RClientSpend ReadClientSpend(const QSqlDatabase& db, int clientId, const QDateTime& cutOff);
// The same figures counted from the client's whole history of sales (a store without the kept totals).
RClientSpend CountClientSpend(const QSqlDatabase& db, int clientId, const QDateTime& cutOff);

// The entitlement arithmetic on the numbers read; fills the voucher fields and the information lines of
// `found` (which must already hold the client's pApplyLoyalty and pInfo).
struct REntitlementTexts {
  QString Symbol;   // the till's currency symbol
  QString Company;  // the company name for the SMS text
};
void ComputeEntitlement(const RVoucherBucket& terms, const RClientSpend& spend, const QDateTime& now,
                        const REntitlementTexts& texts, RClientFound& found);
// The cut-off date of the spend: the start of new terms, else tomorrow.
QDateTime EntitlementCutOff(const RVoucherBucket& terms, const QDateTime& now);

// The look-up. Returns true when at least one look-up ran. Database failures leave pClientID 0. `out`
// starts afresh except pDiscount, which only the details (pClearDetails) replace.
bool SearchForClient(const QSqlDatabase& db, const RClientSearch& in, const promotions::TComboArray& pCombosArray,
                     const REntitlementTexts& texts, RClientFound& out);

// The end-of-sale check: the client found by cell, e-mail or card, with the "voucher" rules; whether an
// SMS is to be sent and its text.
struct RVoucherCheck {
  bool pSendSMS = false;
  bool pApplyVoucher = false;
  QString Sms;
};
RVoucherCheck DoClientVoucherCheck(const QSqlDatabase& db, const QString& pField_1, const QString& pField_2,
                                   const QString& pField_3, const promotions::TComboArray& rules,
                                   const REntitlementTexts& texts);

}  // namespace clients
