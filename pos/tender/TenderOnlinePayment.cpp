// "Confirm Offline Card Payment": the sale's payment asked of the cloud service and, when it is paid and
// not yet taken, taken as the sale's card (or bank-transfer) tender. A device payment ("addpay") is marked
// as taken at the service before the sale is completed with it; until the mark is confirmed it is kept
// for this sale, so that no other sale can take it.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtSql/QSqlQuery>

#include "platform/Dialogs.h"
#include "pos/core/MainUnit.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/OnlinePaymentThread.h"
#include "pos/tender/TenderModel.h"
#include "pos/tender/TenderServices.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace tender {

namespace {

const QString kAddPay = QStringLiteral("addpay");

// Device payments whose mark has not been confirmed yet, and the sale each is kept for.
QHash<QString, int>& PendingMarks() {
  static QHash<QString, int> pending;
  return pending;
}

QObject* Context(TTenderModel& m) {
  if (!m.OnlinePayContext) m.OnlinePayContext = std::make_unique<QObject>();
  return m.OnlinePayContext.get();
}

void SetConfirmEnabled(TTenderModel& m, bool on) {
  m.ConfirmPaymentEnabled = on;
  if (m.Changed) m.Changed();
}

QString WarehouseId() { return MainForm ? MainForm->Get_CompInfo(QStringLiteral("WAREHOUSE_SYNC_ID")) : QString(); }

// The amount the service allocated, as the card edit takes it.
void TakeAsCard(TTenderModel& m, const QString& allocated) {
  m.ItemIndex = ListPosition(tCard);
  m.SetFieldText(tCard, allocated);
  if (m.Fields[tCard].Visible) m.FocusField(tCard);
  m.RecalcTenderTotals();
}

void MarkReply(TTenderModel& m, TOnlinePayment_Thread& t, const QString& allocated, int sale) {
  SetConfirmEnabled(m, true);
  onlinepay::RPaymentReply reply;
  QString error;
  const QString response = t.GetResponse();
  const bool marked = !response.trimmed().isEmpty() && onlinepay::ReadPaymentReplyStatus(response, reply, error) &&
                      !reply.Failed();
  if (!marked) {
    // Still open at the service: kept for this sale, marked again at its next confirmation.
    QString why = !t.GetMessage().isEmpty() ? t.GetMessage() : !error.isEmpty() ? error : reply.Description;
    platform::ShowMessage(QStringLiteral("The payment could not be marked as taken (") + why +
                          QStringLiteral("). It is kept for this sale: press \"Confirm Offline Card Payment\" again."));
    return;
  }
  PendingMarks().remove(t.fGUID);
  if (MainForm) MainForm->fOnlinePayAuth.LastGUID = t.fGUID;
  if (m.Cash.opentable_ID_Var != sale) return;  // the screen moved on to another sale meanwhile
  TakeAsCard(m, allocated);
  m.fPaymentReference = t.fGUID;
  m.fRef_BankName = QStringLiteral("addpay_int");
  m.Pay_ButtonClick();
}

void StartMark(TTenderModel* m, const QString& identifier, const QString& allocated) {
  const ROnlinePayAuth& a = MainForm->fOnlinePayAuth;
  const int sale = m ? m->Cash.opentable_ID_Var : 0;
  if (m) SetConfirmEnabled(*m, false);
  TOnlinePayment_Thread::Create(a.AuthKey, QString(), a.Terminal, a.OnlineType, QStringLiteral("close"), identifier,
                                WarehouseId(), m ? Context(*m) : nullptr,
                                m ? std::function<void(TOnlinePayment_Thread&)>(
                                        [m, allocated, sale](TOnlinePayment_Thread& t) { MarkReply(*m, t, allocated, sale); })
                                  : nullptr);
}

void OnlinePaymentReply(TTenderModel& m, TOnlinePayment_Thread& t) {
  SetConfirmEnabled(m, true);
  const QString response = t.GetResponse();
  if (response.isEmpty()) {
    platform::ShowMessage(QStringLiteral("No payment info found"));
    return;
  }
  onlinepay::RPaymentReply reply;
  QString error;
  if (!onlinepay::ReadPaymentReply(response, reply, error)) {
    platform::ShowMessage(QStringLiteral("Error - please see system response"));
    return;
  }
  if (reply.Failed()) {
    platform::ShowMessage(reply.Description);
    return;
  }
  if (!reply.Usable()) {
    platform::ShowMessage(reply.StatusText());
    return;
  }
  if (t.fSystem != kAddPay) {
    if (m.Fields[tBank].Visible) {
      m.FocusField(tBank);
      m.ItemIndex = ListPosition(tBank);
      m.SetFieldText(tBank, reply.Allocated);
      m.RecalcTenderTotals();
    } else {
      TakeAsCard(m, reply.Allocated);
    }
    m.fPaymentReference = reply.Uid;
    m.fRef_BankName = QStringLiteral("online_int");
    m.Pay_ButtonClick();
    return;
  }
  const int sale = m.Cash.opentable_ID_Var;
  const auto kept = PendingMarks().constFind(reply.Identifier);
  if (kept != PendingMarks().constEnd() && kept.value() != sale) {
    platform::ShowMessage(QStringLiteral("This payment is kept for sale %1 and cannot pay this sale").arg(kept.value()));
    return;
  }
  if (!MainForm->fOnlinePayAuth.LastGUID.isEmpty() && MainForm->fOnlinePayAuth.LastGUID == reply.Identifier) {
    // Taken already by an earlier sale: marked again, and nothing completed.
    StartMark(nullptr, reply.Identifier, reply.Allocated);
    platform::ShowMessage(QStringLiteral("Please try again"));
    return;
  }
  PendingMarks().insert(reply.Identifier, sale);
  StartMark(&m, reply.Identifier, reply.Allocated);
}

}  // namespace

void TTenderOnlinePayments::ConfirmOfflinePayment(TTenderModel& m) {
  if (!MainForm || !MainForm->fOnlinePayActive) {
    platform::ShowMessage(QStringLiteral("Online payments are not active"));
    return;
  }
  if (!m.ConfirmPaymentEnabled) return;
  const ROnlinePayAuth& a = MainForm->fOnlinePayAuth;
  QString invoice;
  if (a.OnlineType == kAddPay) {
    QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                          "select UID_1 from OPENTABLETEMP where OPENTABLEID = ?", {m.Cash.opentable_ID_Var});
    if (q.next()) invoice = q.value(0).toString();
  } else {
    invoice = QString::number(m.Cash.opentable_ID_Var);
  }
  SetConfirmEnabled(m, false);
  TTenderModel* model = &m;
  TOnlinePayment_Thread::Create(a.AuthKey, invoice, a.Terminal, a.OnlineType, QString(), QString(), WarehouseId(),
                                Context(m), [model](TOnlinePayment_Thread& t) { OnlinePaymentReply(*model, t); });
}

}  // namespace tender
