/*
 * Turns a sale at PAY into a tax report and stores what comes back. SendSale picks the path by
 * authority; the Zambian path gathers the sale into a source record, builds the lines and then the
 * document, and hands it to a worker thread whose answer returns through a callback. The TRANSENT
 * table links the parts: its row, found by type, status and open table id, tells a later PAY that
 * a receipt exists, gives a credit sale the number it refers to, and is completed by the queue's
 * sender after an offline sale. The press ticket carries the outcome back to the tender, true to
 * complete the sale and false to stop for another PAY.
 */
#include "pos/fiscal/FiscalSale.h"

#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/FiscalQueue.h"
#include "pos/fiscal/ZRASale.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/TenderModel.h"
#include "shared/DBConnectionModU.h"

using platform::Currency;
using tender::TTenderModel;

namespace {

// Written to TRS_TYPE and used as a filter in each lookup and in the queue's update. With a
// different text, rows already stored would no longer be found, and a second PAY would report its
// sale again.
constexpr const char* kType = "ZAR_ZAMBIA";

// Used for the lookups only; the inserts and updates run on the handle their write unit passes in.
QSqlDatabase Db() { return dmDBConnection->QueltoDBConnection.Db(); }

QString LogFolder() { return MainForm ? MainForm->theApplocation + QStringLiteral("/temp/") : platform::ProgramFile("temp/"); }

// The slip has one set of fields for both countries, so a Zambian receipt fills the FIRS_ ones
// too.
void SetSlip(RSlipInfo& slip, const RZRAReceipt& r) {
  slip.FIRS_SID = r.sdcId;
  slip.FIRS_UID = r.rcptSign;
  slip.FIRS_QRCODE = r.qrCodeUrl;
  slip.FIRS_InvNo = r.rcptNo;
  slip.FIRS_InternalData = r.intrlData;
  slip.FIRS_VSDC_Date = r.rcptdate;
  slip.FIRS_mrcNo = r.mrcNo;
}

// The sale's receipt already recorded complete (a PAY that got its answer but did not finish).
std::optional<RZRAReceipt> RecordedReceipt(int openTableId) {
  // TRS_UID_1 to TRS_UID_5 hold sdcId, rcptNo, rcptSign, intrlData and mrcNo in that order.
  // InsertRow and the queue sender's update write them the same way, so a change of order has to
  // be made in all three. Offline rows are passed over because they carry no receipt yet.
  QSqlQuery q = ExecSql(Db(),
                        "select first 1 TRS_UID_1, TRS_UID_2, TRS_UID_3, TRS_UID_4, TRS_UID_5, TRS_QR_CODE, "
                        "TRS_INTEGRATOR_DATE from TRANSENT where TRS_TYPE = ? and TRS_STATUS = 'complete' and "
                        "TRS_OPENTABLEID = ? order by TRS_ID",
                        {QString::fromLatin1(kType), openTableId});
  if (!q.next()) return std::nullopt;
  RZRAReceipt r;
  r.sdcId = q.value(0).toString();
  r.rcptNo = q.value(1).toString();
  r.rcptSign = q.value(2).toString();
  r.intrlData = q.value(3).toString();
  r.mrcNo = q.value(4).toString();
  r.qrCodeUrl = q.value(5).toString();
  r.rcptdate = q.value(6).toString();
  return r;
}

// A credit sale names the receipt of the sale it credits. The result is empty when that sale has
// no complete row, which includes one reported offline that the queue has not delivered yet.
QString CreditedReceiptNo(int creditedSale) {
  QSqlQuery q = ExecSql(Db(),
                        "select first 1 TRS_UID_2 from TRANSENT where TRS_STATUS = 'complete' and TRS_TYPE = ? and "
                        "TRS_OPENTABLEID = ? order by TRS_ID",
                        {QString::fromLatin1(kType), creditedSale});
  return q.next() ? q.value(0).toString().trimmed() : QString();
}

// Holds copies of the sale's values, so a row can still be written after the tender and its cash
// form are gone.
struct RRowValues {
  int OpenTableId = 0;
  Currency Total, Vat, VatAmount;
  QString TranDate, Message;
};

RRowValues RowValues(const TCashForm& cash) {
  RRowValues v;
  v.OpenTableId = cash.opentable_ID_Var;
  // The total is net of the discount: sales of 115.00 with a discount of 15.00 are recorded as
  // 100.00.
  v.Total = cash.TheTotalSales - cash.DiscountTotal;
  v.Vat = Currency::FromDouble(MainForm ? MainForm->Per_Vat : 0);
  v.VatAmount = cash.Table_Vat_Amount;
  // Digits only, year first: 5 March 2024 at 14:07:09 becomes 20240305140709. The date has to be
  // valid by now, which SendZRASale sees to by storing its default in the cash form first.
  v.TranDate = cash.opentable_INVDate.toString(QStringLiteral("yyyyMMddHHmmss"));
  v.Message = cash.gCreditDetails.CreditReason.left(250);
  return v;
}

// Without a receipt the row is marked offline, its amounts are zero and its receipt columns are
// null or empty. The values must follow the order of the question marks, which leave out the
// payment type and the four other tax columns because the statement fixes those itself.
void InsertRow(const QSqlDatabase& db, const RRowValues& v, const std::optional<RZRAReceipt>& receipt) {
  const Currency zero;
  ExecSql(db,
          "insert into TRANSENT (TRS_ID, TRS_OPENTABLEID, TRS_DATE, TRS_TYPE, TRS_STATUS, TRS_UID_1, TRS_UID_2, "
          "TRS_UID_3, TRS_UID_4, TRS_UID_5, TRS_QR_CODE, TRS_PAYMENTTYPE, TRS_TOTAL, TRS_VAT, TRS_VAT_AMOUNT, TRS_TAX, "
          "TRS_TAX_AMOUNT, TRS_TAX2, TRS_TAX2_AMOUNT, TRS_TRAN_DATE, TRS_MESSAGE, TRS_INTEGRATOR_DATE) values "
          "(next value for GEN_TRANSENT_TRS_ID, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, 0, 0, 0, 0, ?, ?, ?)",
          {v.OpenTableId, platform::Clock::Now(), QString::fromLatin1(kType),
           receipt ? QStringLiteral("complete") : QStringLiteral("offline"), receipt ? receipt->sdcId.left(60) : QString(),
           receipt ? QVariant(receipt->rcptNo.left(60)) : QVariant(), receipt ? QVariant(receipt->rcptSign.left(60)) : QVariant(),
           receipt ? QVariant(receipt->intrlData.left(60)) : QVariant(), receipt ? QVariant(receipt->mrcNo.left(60)) : QVariant(),
           receipt ? receipt->qrCodeUrl.left(500) : QStringLiteral("Ofline"),
           (receipt ? v.Total : zero).ToVariant(), (receipt ? v.Vat : zero).ToVariant(),
           (receipt ? v.VatAmount : zero).ToVariant(), v.TranDate, v.Message,
           receipt ? QVariant(receipt->rcptdate.left(20)) : QVariant()});
}

}  // namespace

RZRAReceipt RZRAReceipt::Of(const T_ZambiaZRA_Thread& t) {
  // Filled by position, so this order must match the declaration of the fields. They are all
  // strings, and the compiler would accept two that were swapped.
  return {t.gsdcId, t.grcptNo, t.grcptSign, t.gintrlData, t.gmrcNo, t.gqrCodeUrl, t.grcptdate};
}

QString ZRAPortalAddress() {
  return platform::IniFile(platform::ProgramFile("files/settings.ini")).ReadString("ZRA", "portal", "").trimmed();
}

void TFiscalSale::SendSale(tender::TTenderModel& model, const QString& authority, const tender::TPressTicket& ticket) {
  if (authority == QLatin1String("FIRS")) {
    SendFIRSBill(model, model.gFIRS_PaymentType, ticket);
    return;
  }
  // An authority not handled here goes to the base class.
  if (authority != QLatin1String("ZRA")) {
    TTenderFiscal::SendSale(model, authority, ticket);
    return;
  }
  SendZRASale(model, model.gFIRS_PaymentType, ticket);
}

// Every path that ends before the worker starts resumes the ticket once; after that the callback
// has this duty.
void TFiscalSale::SendZRASale(tender::TTenderModel& model, const QString& paymentKind,
                              const tender::TPressTicket& ticket) {
  TCashForm& cash = model.Cash;
  // An earlier PAY that went offline but did not finish may have left its rows here. Kept, they
  // would be saved with this attempt, adding an offline record and a queued document beside a
  // receipt.
  model.FiscalRows = nullptr;
  RZRASaleSource s;
  QString document;
  std::optional<RZRAReceipt> recorded;
  try {
    recorded = RecordedReceipt(cash.opentable_ID_Var);
    s.OpenTableId = cash.opentable_ID_Var;
    s.InvDate = cash.opentable_INVDate.isValid() ? cash.opentable_INVDate : platform::Clock::Now();
    s.TheTotalSales = cash.TheTotalSales;
    s.DiscountTotal = cash.DiscountTotal;
    s.Table_Vat = cash.Table_Vat;
    s.Per_Vat = MainForm ? MainForm->Per_Vat : 16;
    s.TotalRate = MainForm ? MainForm->Per_Vat + MainForm->Per_Tax + MainForm->Per_Tax2 : s.Per_Vat;
    s.Currency = cash.gCurrency;
    // A sale without a currency is reported in kwacha at rate 1.
    if (s.Currency.TheCode.isEmpty()) {
      s.Currency.TheCode = QStringLiteral("ZMW");
      s.Currency.TheRate = 1;
    }
    s.CreditFlag = cash.gCreditDetails.CreditFlag;
    s.CreditReason = cash.gCreditDetails.CreditReason;
    if (s.CreditFlag) s.CreditedReceiptNo = CreditedReceiptNo(cash.gCreditDetails.CreditLink_OTID);
    s.ClientAccNumber = cash.gClientDetails.ACCNUMBER;
    s.CompanyName = MainForm ? MainForm->Get_CompInfo(QStringLiteral("COMPANY")) : QString();
    s.PaymentKind = paymentKind;
    s.Lines = cash.ProductsSold;
  } catch (const std::exception& e) {
    platform::ShowMessage(QStringLiteral("The sale could not be read for the ZRA: ") + QString::fromUtf8(e.what()) +
                          QStringLiteral("\nPAY again."));
    ticket.Resume(false);
    return;
  }
  // Nothing is built or sent, and FiscalRows stays null, so the final save adds no second record.
  if (recorded) {
    SetSlip(cash.gSlipInfo, *recorded);
    ticket.Resume(true);
    return;
  }

  QString refusal;
  // No value means the sale cannot be reported, and refusal says why. An empty list is different:
  // there is nothing to report, and the sale completes without a TRANSENT row.
  const std::optional<TPosLinesZRA> lines = BuildZRASale(s, refusal);
  if (!lines) {
    platform::ShowMessage(refusal);
    ticket.Resume(false);
    return;
  }
  // The sale takes the defaults it was reported with.
  cash.opentable_INVDate = s.InvDate;
  cash.gCurrency = s.Currency;
  if (lines->isEmpty()) {
    ticket.Resume(true);
    return;
  }
  // A copy, so the date set next does not change the main form's settings.
  R_ZambiaZRA_Auth auth = MainForm ? MainForm->ZAR_Auth : R_ZambiaZRA_Auth();
  auth.lastReqDt = QDateTime(QDate(2023, 12, 15), QTime(14, 23, 12));
  QString error;
  const std::optional<QString> text = zra::SaleDocument(auth, *lines, error);
  if (!text) {
    platform::ShowMessage(error);
    ticket.Resume(false);
    return;
  }
  document = *text;
  tender::TTenderModel* m = &model;
  // Taken before the worker starts, since the cash form may no longer exist when the answer
  // arrives.
  const RRowValues values = RowValues(cash);
  // The model is captured as a bare pointer and may be used only after ticket.Alive() has said
  // yes. The document and the values are captured as copies for the same reason.
  T_ZambiaZRA_Thread::StartSale(auth, document, LogFolder(), QString::number(s.OpenTableId),
                                [this, m, ticket, document, values](T_ZambiaZRA_Thread& t) {
                                  if (ticket.Alive()) {
                                    ZRASaleDone(t, *m, ticket, document);
                                    return;
                                  }
                                  // The tender is gone; a receipt is kept all the same, so that the
                                  // next PAY of the sale reuses it instead of reporting it twice.
                                  if (!t.gSuccess) return;
                                  // No tender is left to resume or to show a message to, so a
                                  // failure goes to the log alone.
                                  try {
                                    RunWriteUnit([&](const QSqlDatabase& db) { InsertRow(db, values, RZRAReceipt::Of(t)); });
                                  } catch (const std::exception& e) {
                                    if (MainForm)
                                      MainForm->LogError(QStringLiteral("ZRA receipt not recorded: ") +
                                                             QString::fromUtf8(e.what()), -1, "ZRASaleDone");
                                  }
                                });
}

// Runs only while the tender is alive, and resumes the ticket exactly once on each path.
void TFiscalSale::ZRASaleDone(T_ZambiaZRA_Thread& thread, tender::TTenderModel& model,
                              const tender::TPressTicket& ticket, const QString& document) {
  TCashForm& cash = model.Cash;
  const RRowValues values = RowValues(cash);
  if (thread.gSuccess) {
    const RZRAReceipt receipt = RZRAReceipt::Of(thread);
    SetSlip(cash.gSlipInfo, receipt);
    // Recorded at once: the authority has this sale now, whatever happens to the completion.
    try {
      RunWriteUnit([&](const QSqlDatabase& db) { InsertRow(db, values, receipt); });
    } catch (const std::exception& e) {
      if (MainForm) MainForm->LogError(QStringLiteral("ZRA receipt not recorded: ") + QString::fromUtf8(e.what()), -1,
                                       "ZRASaleDone");
      platform::ShowMessage(QStringLiteral("The ZRA receipt %1 could not be stored: %2\nPAY again.")
                                .arg(receipt.rcptNo, QString::fromUtf8(e.what())));
      ticket.Resume(false);
      return;
    }
    ticket.Resume(true);
    return;
  }
  cash.gSlipInfo.FIRS_SID = QStringLiteral("ZAR Ofline");
  cash.gSlipInfo.FIRS_QRCODE = ZRAPortalAddress();
  const QString why = QStringLiteral("Status Code: %1 %2").arg(thread.gStatusCode).arg(thread.gMessage);
  // The offline record and the queued document commit with the sale, or neither does.
  model.FiscalRows = [values, document, why](const QSqlDatabase& db) {
    InsertRow(db, values, std::nullopt);
    // The open table id goes in as the queue row's source. The sender later finds the offline
    // record by it, so the two must stay the same number.
    TFiscalQueue::Add(db, QStringLiteral("ZRA"), QStringLiteral("SubmitSale"), values.OpenTableId, document, why);
  };
  platform::MessageDlg(QStringLiteral("ZAR data not sent.\r\nStatus Code: ") + QString::number(thread.gStatusCode) +
                           QStringLiteral("\r\n ") + thread.gMessage,
                       platform::MsgType::Warning, platform::mbOK);
  ticket.Resume(true);
}

void InstallZRAQueueSender() { InstallZRAQueueSender(TFiscalQueue::Instance()); }

void InstallZRAQueueSender(TFiscalQueue& pQueue) {
  pQueue.SetSender(
      QStringLiteral("ZRA"), QStringLiteral("SubmitSale"),
      [](const RFiscalQueueRow& row, std::function<void(const RFiscalAnswer&)> done) {
        // The connection settings are read at each attempt, while the document goes out as it was
        // queued.
        const R_ZambiaZRA_Auth auth = MainForm ? MainForm->ZAR_Auth : R_ZambiaZRA_Auth();
        T_ZambiaZRA_Thread::StartSale(auth, row.Document, LogFolder(), QString::number(row.Source),
                                      [row, done](T_ZambiaZRA_Thread& t) {
                                        RFiscalAnswer answer;
                                        answer.Ok = t.gSuccess;
                                        answer.Error = QStringLiteral("Status Code: %1 %2").arg(t.gStatusCode).arg(t.gMessage);
                                        // Status 0 counts as not reached and leaves the row
                                        // waiting; any other status on a failure, such as 500,
                                        // marks it refused. The queue retries both after the same
                                        // wait. The flag is also set on a success, where the queue
                                        // looks at Ok first and ignores it.
                                        answer.Refused = t.gStatusCode != 0;
                                        const RZRAReceipt r = RZRAReceipt::Of(t);
                                        // The queue runs this only for a good answer, in the unit
                                        // that deletes the queue row, so the record is completed
                                        // and the report removed together. From then on the
                                        // receipt lookups above find the sale.
                                        answer.Record = [r, row](const QSqlDatabase& db) {
                                          ExecSql(db,
                                                  "update TRANSENT set TRS_STATUS = 'complete', TRS_UID_1 = ?, "
                                                  "TRS_UID_2 = ?, TRS_UID_3 = ?, TRS_UID_4 = ?, TRS_UID_5 = ?, "
                                                  "TRS_QR_CODE = ?, TRS_INTEGRATOR_DATE = ? where TRS_TYPE = ? and "
                                                  "TRS_STATUS = 'offline' and TRS_OPENTABLEID = ?",
                                                  {r.sdcId.left(60), r.rcptNo.left(60), r.rcptSign.left(60),
                                                   r.intrlData.left(60), r.mrcNo.left(60), r.qrCodeUrl.left(500),
                                                   r.rcptdate.left(20), QString::fromLatin1(kType), row.Source});
                                        };
                                        // Must be called for failures as well: the queue stays
                                        // busy and sends nothing more until it has its answer.
                                        done(answer);
                                      });
      });
}
