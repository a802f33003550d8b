// The Nigerian bill of a sale at PAY. An accepted bill is recorded at once in its own short unit, before the
// sale completes, so a second PAY of the same sale reuses it and reports nothing. A bill that was not
// accepted completes the sale offline: its offline record and the queued bill commit with the sale's final
// save, and the fiscal queue sends that same bill later.
#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/fiscal/FIRSBill.h"
#include "pos/fiscal/FiscalSale.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/TenderModel.h"
#include "shared/DBConnectionModU.h"

namespace {

QString TempFolder() {
  return MainForm ? MainForm->theApplocation + QStringLiteral("/temp/") : platform::ProgramFile("temp/");
}

// A new token is kept whatever became of the bill; a failure to keep it is said, and the sale goes on.
void KeepToken(const T_FIRS_Thread& t, bool pShow) {
  QString why;
  if (StoreFIRSNewToken(t, &why) || !pShow) return;
  platform::ShowMessage(QStringLiteral("The new FIRS access token could not be stored: ") + why +
                        QStringLiteral("\nThe sale is completed; the next report asks for a token again."));
}

}  // namespace

void TFiscalSale::SendFIRSBill(tender::TTenderModel& model, const QString& paymentKind,
                               const tender::TPressTicket& ticket) {
  if (!MainForm || !MainForm->FIRS_Active) {
    ticket.Resume(true);
    return;
  }
  TCashForm& cash = model.Cash;
  model.FiscalRows = nullptr;
  std::optional<RFIRSRecord> recorded;
  try {
    recorded = RecordedFIRSBill(dmDBConnection->QueltoDBConnection.Db(), cash.opentable_ID_Var);
  } catch (const std::exception& e) {
    platform::ShowMessage(QStringLiteral("The sale could not be read for FIRS: ") + QString::fromUtf8(e.what()) +
                          QStringLiteral("\nPAY again."));
    ticket.Resume(false);
    return;
  }
  if (recorded) {
    cash.gSlipInfo.FIRS_SID = recorded->SecurityCode;
    cash.gSlipInfo.FIRS_UID = recorded->PaymentCode;
    cash.gSlipInfo.FIRS_QRCODE = recorded->QrCode;
    ticket.Resume(true);
    return;
  }
  if (!cash.opentable_INVDate.isValid()) cash.opentable_INVDate = platform::Clock::Now();
  const RFIRSAmounts amounts = FIRSSaleAmounts(cash.TheTotalSales - cash.DiscountTotal, cash.Table_Vat,
                                               cash.Table_Vat_Amount, cash.Table_Tax1, cash.Table_Tax1_Amount,
                                               cash.Table_Tax2, cash.Table_Tax2_Amount, cash.gCreditDetails.CreditFlag);
  const RFIRSRates rates{MainForm->Per_Vat, MainForm->Per_Tax, MainForm->Per_Tax2};
  const TPosLines bill = BuildFIRSBill(MainForm->FIRS_Auth, rates, cash.opentable_ID_Var,
                                       FIRSBillDate(cash.opentable_INVDate), paymentKind, amounts);
  tender::TTenderModel* m = &model;
  const int openTableId = cash.opentable_ID_Var;
  T_FIRS_Thread::Start(QStringLiteral("send"), MainForm->FIRS_Token, MainForm->FIRS_Auth.Token, bill, TempFolder(),
                       MainForm->FIRS_Auth.DevMode, [this, m, ticket, openTableId](T_FIRS_Thread& t) {
                         if (ticket.Alive()) {
                           FIRSBillDone(t, *m, ticket);
                           return;
                         }
                         // The tender is gone; an accepted bill is kept all the same, so that the next
                         // PAY of the sale reuses it instead of reporting it twice.
                         KeepToken(t, false);
                         if (!t.gSuccess) return;
                         try {
                           RunWriteUnit([&](const QSqlDatabase& db) {
                             InsertFIRSRecord(db, RFIRSRecord::Of(t, openTableId));
                           });
                         } catch (const std::exception& e) {
                           if (MainForm)
                             MainForm->LogError(QStringLiteral("FIRS bill not recorded: ") + QString::fromUtf8(e.what()),
                                                -1, "FIRSBillDone");
                         }
                       });
}

void TFiscalSale::FIRSBillDone(T_FIRS_Thread& t, tender::TTenderModel& model, const tender::TPressTicket& ticket) {
  TCashForm& cash = model.Cash;
  const RFIRSRecord record = RFIRSRecord::Of(t, cash.opentable_ID_Var);
  if (t.gBill.isEmpty()) {
    // Nothing went out: the sale stays open rather than carry a bill that does not exist.
    KeepToken(t, true);
    platform::ShowMessage(QStringLiteral("FIRS data not sent: ") + t.qMessage + QStringLiteral("\nPAY again."));
    ticket.Resume(false);
    return;
  }
  if (t.gSuccess) {
    cash.gSlipInfo.FIRS_SID = t.gSID;
    cash.gSlipInfo.FIRS_UID = t.gUID;
    cash.gSlipInfo.FIRS_QRCODE = t.gQRCode_Online;
    // Recorded at once: the service has this bill now, whatever happens to the completion.
    try {
      RunWriteUnit([&](const QSqlDatabase& db) { InsertFIRSRecord(db, record); });
    } catch (const std::exception& e) {
      if (MainForm)
        MainForm->LogError(QStringLiteral("FIRS bill not recorded: ") + QString::fromUtf8(e.what()), -1, "FIRSBillDone");
      KeepToken(t, true);
      platform::ShowMessage(QStringLiteral("The FIRS payment code %1 could not be stored: %2\nPAY again.")
                                .arg(t.gUID, QString::fromUtf8(e.what())));
      ticket.Resume(false);
      return;
    }
  } else {
    cash.gSlipInfo.FIRS_SID = t.gSID;
    cash.gSlipInfo.FIRS_UID.clear();
    cash.gSlipInfo.FIRS_QRCODE = t.gQRCode_OfLine;
    const QString body = QString::fromUtf8(t.gBill);
    const QString why = QStringLiteral("Status Code: %1 %2").arg(t.qStatusCode).arg(t.qMessage);
    // The offline record and the queued bill commit with the sale, or neither does.
    model.FiscalRows = [record, body, why](const QSqlDatabase& db) {
      const int key = InsertFIRSRecord(db, record);
      TFiscalQueue::Add(db, QString::fromLatin1(kFIRSAuthority), QString::fromLatin1(kFIRSQueueKind), key, body, why);
    };
    platform::MessageDlg(QStringLiteral("FIRS data not sent.\r\nStatus Code: ") + QString::number(t.qStatusCode) +
                             QStringLiteral("\r\n ") + t.qMessage,
                         platform::MsgType::Warning, platform::mbOK);
  }
  KeepToken(t, true);
  ticket.Resume(true);
}
