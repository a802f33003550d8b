/*
 * Turns a sale's totals into the Nigerian bill and keeps the matching TRANSENT row in step with
 * the answers to it. A row starts as "complete" or "offline"; the updates here touch it only while
 * it is "offline" and move it to "complete" or "fail", so a late or repeated answer cannot undo a
 * settled row. Row functions work on the connection they are handed, while the token goes through
 * the main form and the register. The queue's sender ties these together: it posts a stored body,
 * keeps a new token and hands back the row update as a function to run later.
 */
#include "pos/fiscal/FIRSBill.h"

#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "pos/core/MainUnit.h"
#include "pos/fiscal/IntegrationRegistry.h"
#include "shared/DBConnectionModU.h"

using platform::Currency;

namespace {

// Minus the absolute value: 5.00 and -5.00 both give -5.00, so an amount that is already negative
// does not flip to positive.
Currency Negative(Currency c) { return c < Currency() ? c : -c; }

// Reads seven consecutive columns from index first; the pointer order must match kAmountColumns,
// or values land in the wrong fields without any error.
RFIRSAmounts ReadAmounts(const QSqlQuery& q, int first) {
  RFIRSAmounts a;
  Currency* into[] = {&a.Total, &a.Vat, &a.VatBase, &a.Tax, &a.TaxBase, &a.Tax2, &a.Tax2Base};
  for (int i = 0; i < 7; ++i) *into[i] = Currency::FromVariant(q.value(first + i));
  return a;
}

// The order is shared by the insert's values and ReadAmounts. The ..._AMOUNT columns are read
// straight into the base fields, with no tax taken off again.
constexpr const char* kAmountColumns = "TRS_TOTAL, TRS_VAT, TRS_VAT_AMOUNT, TRS_TAX, TRS_TAX_AMOUNT, TRS_TAX2, "
                                       "TRS_TAX2_AMOUNT";

}  // namespace

// With VAT 7.50 and a VAT amount of 107.50 the base is 100.00. On a credit note both turn negative
// before the subtraction: -107.50 less -7.50 gives -100.00.
RFIRSAmounts FIRSSaleAmounts(Currency pTotal, Currency pVat, Currency pVatAmount, Currency pTax1, Currency pTax1Amount,
                             Currency pTax2, Currency pTax2Amount, bool pCreditNote) {
  if (pCreditNote) {
    for (Currency* c : {&pTotal, &pVat, &pVatAmount, &pTax1, &pTax1Amount, &pTax2, &pTax2Amount}) *c = Negative(*c);
  }
  return {pTotal, pVat, pVatAmount - pVat, pTax1, pTax1Amount - pTax1, pTax2, pTax2Amount - pTax2};
}

QString FIRSBillDate(const QDateTime& pAt) { return pAt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

// The sale and the resend both build here, because the resend compares the security code computed
// from this header with the stored one; a changed header value can make an old row fail that
// check.
TPosLines BuildFIRSBill(const R_FIRS_Auth& pAuth, const RFIRSRates& pRates, int pBillNumber,
                        const QString& pBillDateTime, const QString& pPaymentKind, const RFIRSAmounts& a) {
  R_FIRS_POS bill;
  R_FIRS_Submit_Header& h = bill.TranHeader;
  h.Client_Secret = pAuth.Secrete;
  h.vat_number = pAuth.TIN;
  h.business_place = pAuth.B_Place;
  h.business_device = pAuth.BDevice;
  h.bill_number = QString::number(pBillNumber);
  h.bill_datetime = pBillDateTime;
  h.total_value = firs::Amount(a.Total);
  h.tax_free = QStringLiteral("0.00");
  h.payment_type = firs::PaymentLetter(pPaymentKind);
  h.resend = QStringLiteral("0");
  // In each tax line the base comes before the tax, the reverse of their order in RFIRSAmounts.
  bill.bill_taxes = {QString(), firs::Rate(pRates.Vat), firs::Amount(a.VatBase), firs::Amount(a.Vat)};
  bill.bill_tax_gst = {QString(), firs::Rate(pRates.Tax), firs::Amount(a.TaxBase), firs::Amount(a.Tax)};
  bill.bill_tax_other = {QStringLiteral("Service Charge"), firs::Rate(pRates.Tax2), firs::Amount(a.Tax2Base),
                         firs::Amount(a.Tax2)};
  return {bill};
}

RFIRSRecord RFIRSRecord::Of(const T_FIRS_Thread& t, int pOpenTableId) {
  RFIRSRecord r;
  r.OpenTableId = pOpenTableId;
  r.Complete = t.gSuccess;
  r.SecurityCode = t.gSID;
  r.PaymentCode = t.gSuccess ? t.gUID : QString();
  // Without success there is no payment code, and the QR text is the offline one.
  r.QrCode = t.gSuccess ? t.gQRCode_Online : t.gQRCode_OfLine;
  r.PaymentType = t.gPAYMENTTYPE;
  r.TranDate = t.gTRS_TRAN_DATE;
  r.Amounts = {t.gTRS_TOTAL, t.gTRS_VAT, t.gTRS_VAT_AMOUNT, t.gTRS_TAX, t.gTRS_TAX_AMOUNT, t.gTRS_TAX2,
               t.gTRS_TAX2_AMOUNT};
  return r;
}

// The key is drawn before the insert so that it can be returned. Nine values precede the seven
// amounts and the transaction date follows them, matching where %1 stands in the column list.
// Texts are cut to fixed lengths, and an offline row gets NULL as its payment code.
int InsertFIRSRecord(const QSqlDatabase& db, const RFIRSRecord& r) {
  const int key = int(NextGeneratorValue(QStringLiteral("TRANSENT"), db));
  const RFIRSAmounts& a = r.Amounts;
  ExecSql(db,
          QStringLiteral("insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_DATE, TRS_TYPE, TRS_STATUS, TRS_UID_1, "
                         "TRS_UID_2, TRS_QR_CODE, TRS_PAYMENTTYPE, %1, TRS_TRAN_DATE) values "
                         "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
              .arg(QLatin1String(kAmountColumns)),
          {key, r.OpenTableId, platform::Clock::Now(), QString::fromLatin1(kFIRSType),
           r.Complete ? QStringLiteral("complete") : QStringLiteral("offline"), r.SecurityCode.left(60),
           r.Complete ? QVariant(r.PaymentCode.left(60)) : QVariant(), r.QrCode.left(500), r.PaymentType.left(5),
           a.Total.ToVariant(), a.Vat.ToVariant(), a.VatBase.ToVariant(), a.Tax.ToVariant(), a.TaxBase.ToVariant(),
           a.Tax2.ToVariant(), a.Tax2Base.ToVariant(), r.TranDate.left(40)});
  return key;
}

// Fills only the codes and the QR text; amounts, payment type and date keep their defaults, so the
// result cannot serve to rebuild a bill. With several complete rows the lowest key wins.
std::optional<RFIRSRecord> RecordedFIRSBill(const QSqlDatabase& db, int pOpenTableId) {
  QSqlQuery q = ExecSql(db,
                        "select first 1 TRS_UID_1, TRS_UID_2, TRS_QR_CODE from TRANSENT where TRS_TYPE = ? and "
                        "TRS_STATUS = 'complete' and TRS_OPENTABLEID = ? order by TRS_ID",
                        {QString::fromLatin1(kFIRSType), pOpenTableId});
  if (!q.next()) return std::nullopt;
  RFIRSRecord r;
  r.OpenTableId = pOpenTableId;
  r.Complete = true;
  r.SecurityCode = q.value(0).toString();
  r.PaymentCode = q.value(1).toString();
  r.QrCode = q.value(2).toString();
  return r;
}

// Excluding rows that have a queue entry keeps one bill from being sent both by the queue and by a
// rebuild. Status and type are fixed by the filter, so TRS_ID alone decides the order.
std::optional<RFIRSOfflineRow> NextFIRSOfflineRow(const QSqlDatabase& db) {
  QSqlQuery q = ExecSql(db,
                        QStringLiteral("select first 1 t.TRS_ID, t.TRS_OPENTABLEID, t.TRS_UID_1, t.TRS_PAYMENTTYPE, "
                                       "t.TRS_TRAN_DATE, %1 from TRANSENT t where t.TRS_STATUS = 'offline' and "
                                       "t.TRS_TYPE = ? and not exists (select 1 from FISCALQUEUE f where "
                                       "f.FQ_SOURCE = t.TRS_ID and f.FQ_AUTHORITY = ? and f.FQ_KIND = ?) "
                                       "order by t.TRS_STATUS, t.TRS_TYPE, t.TRS_ID")
                            .arg(QLatin1String(kAmountColumns)),
                        {QString::fromLatin1(kFIRSType), QString::fromLatin1(kFIRSAuthority),
                         QString::fromLatin1(kFIRSQueueKind)});
  if (!q.next()) return std::nullopt;
  RFIRSOfflineRow r;
  r.Key = q.value(0).toInt();
  r.OpenTableId = q.value(1).toInt();
  // Trimmed because the resend compares it for exact equality with a freshly computed code.
  r.SecurityCode = q.value(2).toString().trimmed();
  r.PaymentType = q.value(3).toString().trimmed();
  r.TranDate = q.value(4).toString();
  r.Amounts = ReadAmounts(q, 5);
  return r;
}

// Acceptance is tested first, whatever the status code. The result tells whether the answer was
// final, not whether a row was changed.
bool RecordFIRSResend(const QSqlDatabase& db, int pKey, bool pAccepted, int pStatusCode, const QString& pPaymentCode,
                      const QString& pMessage) {
  if (pAccepted) {
    ExecSql(db,
            "update TRANSENT set TRS_STATUS = 'complete', TRS_UID_2 = ? where TRS_ID = ? and TRS_TYPE = ? and "
            "TRS_STATUS = 'offline'",
            {pPaymentCode.left(60), pKey, QString::fromLatin1(kFIRSType)});
    return true;
  }
  // A status such as 0 or 500 leaves the row "offline", so it can be tried again.
  if (pStatusCode != 400) return false;
  ExecSql(db,
          "update TRANSENT set TRS_STATUS = 'fail', TRS_UID_2 = ?, TRS_MESSAGE = ? where TRS_ID = ? and TRS_TYPE = ? "
          "and TRS_STATUS = 'offline'",
          {pPaymentCode.left(60), pMessage.left(200).trimmed(), pKey, QString::fromLatin1(kFIRSType)});
  return true;
}

// Leaving "offline" takes the row out of NextFIRSOfflineRow's choice; otherwise the loop in
// SendFIRS would fetch the same row again and again.
void MarkFIRSMismatch(const QSqlDatabase& db, int pKey) {
  ExecSql(db,
          "update TRANSENT set TRS_STATUS = 'fail', TRS_MESSAGE = ? where TRS_ID = ? and TRS_TYPE = ? and "
          "TRS_STATUS = 'offline'",
          {QStringLiteral("Not sent: the bill no longer gives its security code (the FIRS settings changed "
                          "since the sale)"),
           pKey, QString::fromLatin1(kFIRSType)});
}

// The main form gets the token before the register is tried, so later requests in this session use
// it even if storing fails. No new token counts as success.
bool StoreFIRSNewToken(const T_FIRS_Thread& t, QString* pError) {
  if (!t.gNewToken) return true;
  if (MainForm) MainForm->FIRS_Auth.Token = t.gOAuth2_AccessToken;
  try {
    integration::StoreFIRSToken(t.gOAuth2_AccessToken);
    return true;
  } catch (const std::exception& e) {
    const QString why = QString::fromUtf8(e.what());
    if (MainForm) MainForm->LogError(QStringLiteral("FIRS access token not stored: ") + why, -1, "StoreFIRSToken");
    if (pError) *pError = why;
    return false;
  }
}

void InstallFIRSQueueSender() { InstallFIRSQueueSender(TFiscalQueue::Instance()); }

void InstallFIRSQueueSender(TFiscalQueue& pQueue) {
  pQueue.SetSender(
      QString::fromLatin1(kFIRSAuthority), QString::fromLatin1(kFIRSQueueKind),
      [](const RFiscalQueueRow& row, std::function<void(const RFiscalAnswer&)> done) {
        // Credentials and token are read when the bill is sent, not when it was queued; only the
        // body is fixed.
        const R_FIRS_Token_Auth auth = MainForm ? MainForm->FIRS_Token : R_FIRS_Token_Auth();
        const QString token = MainForm ? MainForm->FIRS_Auth.Token : QString();
        const bool dev = MainForm && MainForm->FIRS_Auth.DevMode;
        T_FIRS_Thread::StartBill(auth, token, row.Document.toUtf8(), dev, [row, done](T_FIRS_Thread& t) {
          // Kept before done is called, so a send that follows it already reads the new token.
          StoreFIRSNewToken(t);
          RFiscalAnswer answer;
          // A refusal is final too: the same bill would be refused again.
          answer.Ok = t.gSuccess || t.qStatusCode == 400;
          answer.Error = QStringLiteral("Status Code: %1 %2").arg(t.qStatusCode).arg(t.qMessage);
          // Set for any status that came back, even with success. A 500 gives Ok false and Refused
          // true; a 0 without success gives both false.
          answer.Refused = t.qStatusCode != 0;
          const bool accepted = t.gSuccess;
          const int status = t.qStatusCode;
          const QString code = t.gUID, message = t.qMessage;
          // Captures copies rather than the thread, since the queue may run this after the
          // callback has ended. A 400 ends here as "fail" although Ok is true.
          answer.Record = [row, accepted, status, code, message](const QSqlDatabase& db) {
            RecordFIRSResend(db, row.Source, accepted, status, code, message);
          };
          done(answer);
        });
      });
}
