#pragma once
// The Nigerian bill of a sale and its fiscal record: the bill built from the sale at PAY or rebuilt from an
// "offline" TRANSENT row, the rows the tender and the resend write, the access token a request brought
// back, and the fiscal queue's sender of bills that could not be reported at once. A queued bill is the
// exact body first built, so a resend carries the same bill number and security code.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"
#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/NigeriaFIRSU.h"

inline constexpr const char* kFIRSType = "FIRS_NIGERIA";
// The fiscal queue's names of a queued bill; its source is the key of the bill's TRANSENT row.
inline constexpr const char* kFIRSAuthority = "FIRS";
inline constexpr const char* kFIRSQueueKind = "bill";

// The seven amounts of a bill: the total, and each tax line's value and base.
struct RFIRSAmounts {
  platform::Currency Total, Vat, VatBase, Tax, TaxBase, Tax2, Tax2Base;
};

// The three tax rates the bill sends.
struct RFIRSRates {
  double Vat = 0, Tax = 0, Tax2 = 0;
};

// The bill's amounts from the sale's totals: each tax line's base is its amount field less the tax; a
// credit note sends every amount as minus its absolute value.
RFIRSAmounts FIRSSaleAmounts(platform::Currency pTotal, platform::Currency pVat, platform::Currency pVatAmount,
                             platform::Currency pTax1, platform::Currency pTax1Amount, platform::Currency pTax2,
                             platform::Currency pTax2Amount, bool pCreditNote);
// "YYYY-MM-DDThh:nn:ss".
QString FIRSBillDate(const QDateTime& pAt);
// The one-element bill of a sale or of a stored row.
TPosLines BuildFIRSBill(const R_FIRS_Auth& pAuth, const RFIRSRates& pRates, int pBillNumber,
                        const QString& pBillDateTime, const QString& pPaymentKind, const RFIRSAmounts& pAmounts);

// What the tender records of a bill, from its thread's results.
struct RFIRSRecord {
  int OpenTableId = 0;
  bool Complete = false;
  QString SecurityCode, PaymentCode, QrCode, PaymentType, TranDate;
  RFIRSAmounts Amounts;
  static RFIRSRecord Of(const T_FIRS_Thread& pThread, int pOpenTableId);
};
// Inserts the sale's row with a new key and returns that key.
int InsertFIRSRecord(const QSqlDatabase& db, const RFIRSRecord& pRecord);
// The sale's row recorded complete, if any (a PAY whose report was accepted but whose completion failed).
std::optional<RFIRSRecord> RecordedFIRSBill(const QSqlDatabase& db, int pOpenTableId);

// An "offline" Nigerian row with no queued bill (rows of stores from before the queue).
struct RFIRSOfflineRow {
  int Key = 0;
  int OpenTableId = 0;
  QString SecurityCode, PaymentType, TranDate;
  RFIRSAmounts Amounts;
};
// The oldest such row.
std::optional<RFIRSOfflineRow> NextFIRSOfflineRow(const QSqlDatabase& db);

// The row's state after a resend's answer, by its key and only while it is still "offline": "complete"
// with the payment code on acceptance, "fail" with the first 200 characters of the message, trimmed,
// on a refusal (status 400). Any other answer changes nothing. True when the answer was final.
bool RecordFIRSResend(const QSqlDatabase& db, int pKey, bool pAccepted, int pStatusCode, const QString& pPaymentCode,
                      const QString& pMessage);
// A row whose rebuilt bill no longer gives its security code is marked "fail" with the reason.
void MarkFIRSMismatch(const QSqlDatabase& db, int pKey);

// Keeps an access token a request brought back: on the main form and, scrambled, in the register. False,
// with the reason logged, when it could not be stored.
bool StoreFIRSNewToken(const T_FIRS_Thread& pThread, QString* pError = nullptr);

// The fiscal queue's sender of Nigerian bills.
void InstallFIRSQueueSender(TFiscalQueue& pQueue);
void InstallFIRSQueueSender();
