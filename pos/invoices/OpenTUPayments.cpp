// The invoice browser's payment corrections: the selected sale's payment rewritten as one row of a chosen
// way (with or without a payment reference), reset to cash or to the account, and its tips cleared. Every
// question comes first; each command is one write unit. The menus of all the corrections are made here.
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/SaleCorrections.h"

using platform::Currency;

// Rewrites how a sale was paid, clears tips, and builds the menus that lead to these and the line
// and VAT corrections. The payment items all end in Set_P_To_Cash, given the way of payment and
// perhaps a reference. It checks the right, asks for an amount where one is needed and passes the
// write to RunCorrection, which reports failure itself and returns false. After a successful write
// the handlers call TableSelect so that the panes show the new rows.
QMenu* TOpenTForm::SubmenuNamed(QMenu* menu, const QString& title) {
  for (QAction* a : menu->actions())
    if (a->menu() && a->menu()->title() == title) return a->menu();
  return menu->addMenu(title);
}

void TOpenTForm::BuildCorrectionMenus() {
  QMenu* edit = TopMenu("Edit");
  // Returns the action so that it can be kept in its member. The handler takes no argument; Qt
  // drops the checked flag that triggered carries.
  const auto item = [this](QMenu* menu, const QString& caption, void (TOpenTForm::*handler)()) {
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  // SubmenuNamed returns a submenu that already has exactly this title, so commands added
  // elsewhere under the same title share it whichever comes first.
  WayOfPayment1 = SubmenuNamed(edit, "Way of payment");
  Addwayofpayment1 = item(WayOfPayment1, "Set to Cash", &TOpenTForm::Addwayofpayment1Click);
  Settocreditcard1 = item(WayOfPayment1, "Set to Credit Card", &TOpenTForm::Settocreditcard1Click);
  Settocheque1 = item(WayOfPayment1, "Set to Cheque", &TOpenTForm::Settocheque1Click);
  SettoSnapScan1 = item(WayOfPayment1, "Set to SnapScan", &TOpenTForm::SettoSnapScan1Click);
  SettoZapper1 = item(WayOfPayment1, "Set to Zapper", &TOpenTForm::SettoZapper1Click);
  SetVoucher1 = item(WayOfPayment1, "Set to Voucher", &TOpenTForm::SetVoucher1Click);
  SettoRoomCharge1 = item(WayOfPayment1, "Set to Room Charge", &TOpenTForm::SettoRoomCharge1Click);
  WayOfPayment1->addSeparator();
  Resettocash1 = item(WayOfPayment1, "Reset to cash", &TOpenTForm::Resettocash1Click);
  Settoaccount1 = item(WayOfPayment1, "Reset account", &TOpenTForm::Settoaccount1Click);
  WayOfPayment1->addSeparator();
  ResetCashTips1 = item(WayOfPayment1, "Reset Cash Tips", &TOpenTForm::ResetCashTips1Click);

  PaymentReference1 = SubmenuNamed(edit, "Payment Reference");
  Cash1 = item(PaymentReference1, "Cash", &TOpenTForm::Cash1Click);
  CreditCard1 = item(PaymentReference1, "Credit Card", &TOpenTForm::CreditCard1Click);
  Cheque1 = item(PaymentReference1, "Cheque", &TOpenTForm::Cheque1Click);
  SnapScan1 = item(PaymentReference1, "Snap Scan", &TOpenTForm::SnapScan1Click);
  Zapper1 = item(PaymentReference1, "Zapper", &TOpenTForm::Zapper1Click);
  Voucher1 = item(PaymentReference1, "Voucher", &TOpenTForm::Voucher1Click);

  VATrecalculate1 = SubmenuNamed(edit, "VAT re-calculate");
  RecalculateVAT1 = item(VATrecalculate1, "Re calculate invoice VAT", &TOpenTForm::RecalculateVAT1Click);
  SetitemssoldVAT1 = item(VATrecalculate1, "Set VAT flag for items sold", &TOpenTForm::SetitemssoldVAT1Click);
  Cleanup1 = item(SubmenuNamed(edit, "Balance..."), "Balance Transactions", &TOpenTForm::Cleanup1Click);

  // The grids' pop-up menus are their actions, so that other commands can add theirs.
  const auto popup = [this](QWidget* grid, const QString& caption, void (TOpenTForm::*handler)()) {
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The grid is the action's parent and deletes it with itself. Actions appear in the pop-up in
    // the order they are added.
    auto* a = new QAction(caption, grid);
    connect(a, &QAction::triggered, this, handler);
    grid->addAction(a);
    return a;
  };
  ZeroTip1 = popup(WayOfPayGrid, "Zero Tip", &TOpenTForm::ZeroTip1Click);
  SetCategory1 = popup(DBGrid2, "Set Category", &TOpenTForm::SetCategory1Click);
  AdjustAmount1 = popup(DBGrid2, "Reset Item Price To Zero", &TOpenTForm::AdjustAmount1Click);
  SetItemCost1 = popup(DBGrid2, "Set Item Cost", &TOpenTForm::SetItemCost1Click);
  Removelinkedproduct1 = popup(DBGrid2, "Remove linked product", &TOpenTForm::Removelinkedproduct1Click);
}

bool TOpenTForm::Allowed(int pRight) { return !MainForm || MainForm->CheckAccess(pRight, MainForm->The_UserID, true); }

// Runs pWork in one write unit and tells whether it went through. A caller has to stop on false:
// the user has already seen the message, and anything pWork stored in captured variables may
// describe work that was not kept. Exceptions other than platform::Exception pass through to the
// caller.
bool TOpenTForm::RunCorrection(const QString& pWhat, const std::function<void(const QSqlDatabase& db)>& pWork) {
  try {
    // Lives inside the try block, so unwinding removes it before the error box opens.
    platform::WaitCursor hourglass;
    RunWriteUnit(pWork);
    return true;
  } catch (const platform::Exception& e) {
    platform::MessageDlg(pWhat + "\n" + e.Message() + "\nNothing was changed. Please try again.",
                         platform::MsgType::Error, platform::mbOK);
    return false;
  }
}

// Reads by row number and leaves the current record alone, so the user's selection survives.
// Without an OPENTABLEID column, FieldIndex is negative and the list comes back empty.
QList<int> TOpenTForm::ListedSales() const {
  QList<int> sales;
  const int at = State.List.FieldIndex("OPENTABLEID");
  for (int row = 0; at >= 0 && row < State.List.RecordCount(); ++row) sales << State.List.Value(row, at).toInt();
  return sales;
}

namespace {

int UserID() { return MainForm ? MainForm->The_UserID : 0; }

void Audit(const QString& pDescription, const QString& pMethod, const QString& pOld, const QString& pNew) {
  if (MainForm) MainForm->LogError(pDescription, UserID(), pMethod, pOld, pNew);
}

}  // namespace

// Handles every way of payment, not just cash: A_Type is the text handed to the rewrite. The right
// and the sale are checked before any question, and cancelling the amount or entering one that
// cannot be parsed ends it with nothing written.
void TOpenTForm::Set_P_To_Cash(const QString& A_Type, const QString& pReference) {
  if (!Allowed(46)) return;
  const int sale = State.CurrentOpenTableID();
  // Number 0 stands for no current sale.
  if (sale == 0) return;
  std::optional<Currency> amount;
  // For Cash and Account no amount is asked and none is passed on; the one used comes back in
  // done.Amount. The other ways offer the sale's TOTAL, which the user may change.
  if (A_Type != QLatin1String("Cash") && A_Type != QLatin1String("Account")) {
    QString text = Currency::FromVariant(State.List.FieldValue("TOTAL")).ToString();
    if (!platform::Dialogs::Instance().InputQuery("New Amount", "Enter payment amount", text)) return;
    amount = Currency::Parse(text);
    if (!amount) return platform::ShowMessage("Only enter currency values");
  }
  invoices::RPaymentRewritten done;
  const bool written = RunCorrection("The way of payment could not be changed.", [&](const QSqlDatabase& db) {
    done = invoices::RewritePayment(db, {sale, A_Type, pReference, amount, platform::Clock::Now()});
  });
  if (!written) return;
  // The unit can succeed without finding the sale, so this is tested apart from written. Leaving
  // here skips the flag and the audit row, as no payment was changed.
  if (done.Set == invoices::TSaleSet::None) return platform::ShowMessage("Transaction not found");
  // The cash-up that opened the browser counts its totals again.
  fpaymentupdate = true;
  // Old and new go into one row: the replaced rows joined by commas, then for example "Cheque
  // 150.00" for an amount of 150.
  Audit("Change Payment method inv " + QString::number(sale), "Set_P_To_Cash", done.OldRows.join(", "),
        A_Type + " " + done.Amount.Format(2));
  TableSelect();
}

void TOpenTForm::Addwayofpayment1Click() { Set_P_To_Cash("Cash", {}); }
void TOpenTForm::Settocreditcard1Click() { Set_P_To_Cash("Credit Card", {}); }
void TOpenTForm::Settocheque1Click() { Set_P_To_Cash("Cheque", {}); }
void TOpenTForm::SettoSnapScan1Click() { Set_P_To_Cash("SnapScan", {}); }
void TOpenTForm::SettoZapper1Click() { Set_P_To_Cash("Zapper", {}); }
void TOpenTForm::SetVoucher1Click() { Set_P_To_Cash("Voucher", {}); }
void TOpenTForm::SettoRoomCharge1Click() { Set_P_To_Cash("Room Charge", {}); }

// Gets the reference before Set_P_To_Cash makes its own checks; an empty one ends the command with
// nothing written.
void TOpenTForm::PayWithReference(const QString& A_Type) {
  if (!MainForm) return;
  // Sale number 0: a reference already on any payment, this sale's own included, is refused.
  const QString reference = MainForm->GetpaymentReference(QString(), 0);
  if (!reference.isEmpty()) Set_P_To_Cash(A_Type, reference);
}

void TOpenTForm::Cash1Click() { PayWithReference("Cash"); }
void TOpenTForm::CreditCard1Click() { PayWithReference("Credit Card"); }
void TOpenTForm::Cheque1Click() { PayWithReference("Cheque"); }
// The menu reads "Snap Scan", but the way passed is "SnapScan", the same text as the item without
// a reference. Both must match, or one way of payment would be written under two names.
void TOpenTForm::SnapScan1Click() { PayWithReference("SnapScan"); }
void TOpenTForm::Zapper1Click() { PayWithReference("Zapper"); }
void TOpenTForm::Voucher1Click() { PayWithReference("Voucher"); }

// The resets take the old rows off with the rewrite itself, in its one unit after its one access check.
void TOpenTForm::Resettocash1Click() { Set_P_To_Cash("Cash", {}); }
// Like Cash, Account is passed without an amount, so no question appears.
void TOpenTForm::Settoaccount1Click() { Set_P_To_Cash("Account", {}); }

void TOpenTForm::ZeroTip1Click() {
  const TClientDataSet& payments = State.Detail.Payments;
  if (payments.IsEmpty() || !Allowed(46)) return;
  // The sale and payment numbers come from the selected payment row, and the old tip is read
  // before the write because the audit row needs it and TableSelect comes after.
  const int sale = payments.FieldValue("OPENTABLEID").toInt();
  const qint64 payment = payments.FieldValue("PAYMENTID").toLongLong();
  const QString tip = Currency::FromVariant(payments.FieldValue("TIP")).Format(2);
  if (!RunCorrection("The tip could not be cleared.",
                     [&](const QSqlDatabase& db) { invoices::ZeroTip(db, sale, payment); }))
    return;
  Audit("Zero Tip inv " + QString::number(sale), "ZeroTip1Click", tip, "0.00");
  TableSelect();
}

void TOpenTForm::ResetCashTips1Click() {
  if (!Allowed(46) || State.List.IsEmpty()) return;
  // Works on all the sales in the list, not just the selected one, so the sort and filters in
  // force decide which sales are touched.
  const QList<int> sales = ListedSales();
  if (!RunCorrection("The tips could not be cleared.",
                     [&](const QSqlDatabase& db) { invoices::ResetCashTips(db, sales); }))
    return;
  TableSelect();
}
