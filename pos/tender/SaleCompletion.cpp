// Completing a paid sale.
#include "pos/tender/SaleCompletion.h"

#include <QtCore/QTimer>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QLabel>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Registry.h"
#include "pos/core/MainUnit.h"
#include "pos/documents/SlipReportU.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/tender/PaymentRows.h"
#include "pos/tender/ReceiptChoice.h"
#include "pos/tender/SaleDocuments.h"
#include "pos/tender/StoredSlip.h"
#include "pos/tender/TenderModel.h"
#include "shared/FDConnection.h"
#include "pos/core/RegistrySettings.h"

using platform::Clock;
using platform::Currency;

namespace tender {

// These are shared by the whole program and start empty. Calling an empty std::function throws, so
// each call below is preceded by a test of its hook.
std::function<bool(const QString&, int)> TCompletionHooks::Mark_Loyalty_Voucher;
std::function<void(TTenderModel&)> TCompletionHooks::ClientVoucherCheck;
std::function<QString(int, Currency, double, QDate&)> TCompletionHooks::Add_Loyalty_Voucher;
std::function<void(QString&, int, int)> TCompletionHooks::LoadBranchDeliveryAddress;
std::function<void(const QString&, const QString&, const QString&)> TCompletionHooks::ProcessOrderUpdate;
std::function<void(const TProductArray&)> TCompletionHooks::ProcessStockUpdates;
std::function<void(const QString&, int, int)> TCompletionHooks::Process_Airtime;
std::function<void(int, bool)> TCompletionHooks::ExportInvoice;
std::function<void(TTenderModel&, bool, QList<std::function<void()>>&)> TCompletionHooks::DoAccountPayment;
std::function<bool(TTenderModel&)> TCompletionHooks::AccountCardPayment;
std::function<std::optional<QString>(const QSqlDatabase&, int, int, Currency)> TCompletionHooks::AccountLimit;
std::function<void(const QString&, const QString&, const QString&, const QString&)> TCompletionHooks::Send_SMSNotify;
std::function<Currency(int)> TCompletionHooks::ClientBalance;
std::function<void(TTenderModel&, int)> TCompletionHooks::ShowDeliveryAfterSale;

// Has to name every hook: one added above but not here would stay set after a reset.
void TCompletionHooks::Reset() {
  Mark_Loyalty_Voucher = nullptr;
  Add_Loyalty_Voucher = nullptr;
  LoadBranchDeliveryAddress = nullptr;
  ProcessOrderUpdate = nullptr;
  ProcessStockUpdates = nullptr;
  Process_Airtime = nullptr;
  ExportInvoice = nullptr;
  DoAccountPayment = nullptr;
  AccountCardPayment = nullptr;
  AccountLimit = nullptr;
  Send_SMSNotify = nullptr;
  ClientBalance = nullptr;
  ShowDeliveryAfterSale = nullptr;
  ClientVoucherCheck = nullptr;
}

// The word is stored in COMMENT of both the header and the sold links, and CaseLot compares
// against "closed", so a change here must be made there too.
QString CompletionState(bool creditNote) { return creditNote ? QStringLiteral("credit") : QStringLiteral("closed"); }

namespace {

// What the questions before the unit decided; the unit only writes.
struct RCompletionPlan {
  // May be 0 while the questions are asked; WriteRows takes the number again once the final save
  // has given one.
  int OpenTableId = 0;
  QString State;
  Currency Total;
  int Till = 0;
  int UserId = 0;
  // The client transaction.
  int ClientId = 0;
  int BranchId = 0;
  int RepId = 0;
  QString OrderNumber;
  // True when a CLIENTTRANS row was found before the save. It lets WriteClientTransaction update
  // that row even if the sale has no client now.
  bool TransExisted = false;
  // The credit-note link: money from the drawer.
  bool CreditNote = false;
  // "yes" or "no", stored in PRODUCTCREDIT.MFDRAW for credit notes only.
  QString FromDrawer;
  RPaymentPlan Payments;
};

void Log(const QString& text) {
  // Without a main form the text is dropped, so logging never stops a completion.
  if (MainForm) MainForm->LogError(text, -1, QStringLiteral("Do_Done"));
}

// Trace rows written from here to End go to the log together, in one commit of the log rather than one
// each (an error row still goes at once, with the traces before it).
class RTraceBatch {
public:
  // Keeps the form on which the batch was opened, so that End closes it on the same one.
  RTraceBatch() : fForm(MainForm) {
    if (fForm) fForm->BeginLogBatch();
  }
  ~RTraceBatch() { End(); }
  RTraceBatch(const RTraceBatch&) = delete;
  RTraceBatch& operator=(const RTraceBatch&) = delete;
  // Can be called more than once: the first call clears fForm, and the destructor's call then does
  // nothing. Do_Done relies on this to end the batch early, while its early returns leave it to
  // the destructor.
  void End() {
    if (fForm) fForm->EndLogBatch();
    fForm = nullptr;
  }

private:
  TMainForm* fForm;
};

// Runs an outside step after the sale is stored: its failure is told and completion goes on.
void After(const char* message, const std::function<void()>& step) {
  // Stops exceptions derived from std::exception; others pass through. The message is used as a
  // prefix to the error text, which is why callers end it with a colon and a space.
  try {
    step();
  } catch (const std::exception& e) {
    const QString what = QString::fromUtf8(e.what());
    Log(QString::fromLatin1(message) + what);
    platform::ShowMessage(QString::fromLatin1(message) + what);
  }
}

// Updates first and inserts only when no row was changed, so a sale that is completed after being
// stored earlier keeps one client transaction instead of gaining a second.
void WriteClientTransaction(QSqlDatabase db, const RCompletionPlan& p) {
  // A sale without a client and without a client transaction has none to write.
  if (p.ClientId == 0 && !p.TransExisted) return;
  const QString status = p.CreditNote ? QStringLiteral("credit") : QStringLiteral("debit");
  const int n = ExecSql(db, "update CLIENTTRANS set BRANCHID = ?, REPID = ?, STATUS = ?, ORDERNUMBER = ? "
                            "where OPENTABLEID = ?",
                        {p.BranchId, p.RepId, status, NotNullText(p.OrderNumber.left(40)), p.OpenTableId})
                    .numRowsAffected();
  // A sale that lost its client still has its existing row updated above, but no new row is made
  // for client 0 or for a sale without a number.
  if (n > 0 || p.ClientId == 0 || p.OpenTableId == 0) return;
  const qint64 key = TSaleLifecycle::NextKey(QStringLiteral("CLIENTTRANS"));
  ExecSql(db, "insert into CLIENTTRANS (TRANSACTIONID, BRANCHID, REPID, CLIENTID, ORDERNUMBER, OPENTABLEID, STATUS) "
              "values (?, ?, ?, ?, ?, ?, ?)",
          {key, p.BranchId, p.RepId, p.ClientId, NotNullText(p.OrderNumber.left(40)), p.OpenTableId, status});
}

void CloseHeader(QSqlDatabase db, TTenderModel& m, const RCompletionPlan& p) {
  TCashForm& cash = m.Cash;
  // Taken once, so LASTUPDATE and the three sale dates agree even around midnight. Example: a sale
  // dated 21:50 on a till whose shift ended at 22:00, completed at 22:05, is dated 22:05. One
  // dated 22:02 keeps its time, because no shift of that till ended after it.
  const QDateTime now = Clock::Now();
  // The closing state and, when this till closed a shift after the sale was dated (a FLOATINTILL row of
  // this till ending after the header's INVDATESTAMP), the dates of now, so that the sale belongs to the
  // shift now running: one statement, which gives the dates and user the sold links take.
  QSqlQuery h = ExecSql(
      db,
      "update OPENTABLETEMP set TOTAL = ?, DISCOUNTED = ?, CREGNAMEID = ?, COMMENT = ?, TABLEVAT = ?, TAX1 = ?, "
      "SERVICECHARGE = ?, LASTUPDATE = ?, EDITCOUNTER = coalesce(EDITCOUNTER, 0) + 1, "
      "INVDATESTAMP = iif(exists(select 1 from FLOATINTILL F where F.CREGNAMEID = ? and F.ENDSHIFT > INVDATESTAMP), ?, "
      "INVDATESTAMP), "
      "OPENTABLETIME = iif(exists(select 1 from FLOATINTILL F where F.CREGNAMEID = ? and F.ENDSHIFT > INVDATESTAMP), ?, "
      "OPENTABLETIME), "
      "OPENTABLEDATE = iif(exists(select 1 from FLOATINTILL F where F.CREGNAMEID = ? and F.ENDSHIFT > INVDATESTAMP), ?, "
      "OPENTABLEDATE) "
      "where OPENTABLEID = ? returning new.INVDATESTAMP, USERID, OPENTABLEID",
      {p.Total.ToVariant(), cash.DiscountTotal.ToVariant(), p.Till, p.State, cash.Table_Vat.ToVariant(),
       cash.Table_Tax1.ToVariant(), cash.Table_Tax2.ToVariant(), now, p.Till, now, p.Till, now.time(), p.Till,
       now.date(), p.OpenTableId});
  // No header (the statement gives nulls when it changes no row): nothing of the sale to close.
  if (!h.next() || h.value(2).isNull()) return;
  // Both values are copied out before finish(), after which the query no longer gives them. They
  // come from the row as stored, so the sold links carry the same date as the header whether or
  // not it was moved to now.
  const QDateTime stamp = h.value(0).toDateTime();
  const QVariant user = h.value(1);
  h.finish();
  ExecSql(db, "update SOLDLINKSTEMP set INVDATE = ?, SELLTIME = ?, COMMENT = ?, USERID = ? where OPENTABLEID = ?",
          {stamp.date(), stamp, p.State, user, p.OpenTableId});
}

// Does nothing for an ordinary sale. For a credit note it updates the existing link and inserts
// one only when there was none, as with the client transaction.
void WriteCreditLink(QSqlDatabase db, const RCompletionPlan& p, int creditLink) {
  if (!p.CreditNote || p.OpenTableId == 0) return;
  const int n = ExecSql(db, "update PRODUCTCREDIT set MFDRAW = ?, LINKTOOTID = ? where OPENTABLEID = ?",
                        {p.FromDrawer, creditLink, p.OpenTableId})
                    .numRowsAffected();
  if (n > 0) return;
  const qint64 key = TSaleLifecycle::NextKey(QStringLiteral("PRODUCTCREDIT"));
  ExecSql(db, "insert into PRODUCTCREDIT (PCREDITID, MFDRAW, LINKTOOTID, OPENTABLEID) values (?, ?, ?, ?)",
          {key, p.FromDrawer, creditLink, p.OpenTableId});
}

// Everything the completion writes, inside the sale's final save.
void WriteRows(TTenderModel& m, RCompletionPlan& p) {
  // The writes below use this connection, on which the final save has its transaction open. Work
  // sent over another one would not be undone with the sale.
  const QSqlDatabase db = TSaleLifecycle::Db();
  // The final save numbers a sale stored for the first time.
  p.OpenTableId = m.Cash.opentable_ID_Var;
  // Do_Done checks the lines before its questions, but the number can only be checked here. The
  // throw makes the save fail as a whole.
  if (p.OpenTableId == 0 || m.Cash.ProductsSold.isEmpty())
    throw ESaleStep(QString::fromLatin1(kNothingToComplete), QStringLiteral("Do_Done: no sale number or no lines"));
  // True when at least one "Account" row has an amount above zero. Cash 50 with Account 30 asks
  // for the limit; Cash 80 with Account 0 does not.
  bool onAccount = false;
  for (const RPaymentRow& r : p.Payments.Rows)
    onAccount = onAccount || (r.WayOfPayment == QLatin1String("Account") && r.Total > Currency());
  if (onAccount && !p.CreditNote && p.ClientId != 0 && TCompletionHooks::AccountLimit) {
    // An empty optional means the account takes the sale. A text is the reason for refusal and
    // ends the save before any row of the completion is written.
    if (const std::optional<QString> refused = TCompletionHooks::AccountLimit(db, p.ClientId, p.OpenTableId, p.Total))
      throw ESaleStep(*refused, QStringLiteral("Do_Done: ") + *refused);
  }
  // Turns a database failure into an ESaleStep that says which step failed. An ESaleStep from
  // inside the work is passed on as it is, so its more exact text is not replaced by the general
  // one.
  const auto step = [](const char* message, const std::function<void()>& work) {
    try {
      work();
    } catch (const ESaleStep&) {
      throw;
    } catch (const platform::Exception& e) {
      throw ESaleStep(QString::fromLatin1(message), QString::fromLatin1(message) + QStringLiteral(": ") + e.Message());
    }
  };
  step(p.TransExisted ? "There was a error updating the client sale" : "There was a error inserting the client sale",
       [&] { WriteClientTransaction(db, p); });
  step("Unable to update Invoice tabel", [&] { CloseHeader(db, m, p); });
  step("Unable to update Invoice tabel", [&] { WriteCreditLink(db, p, m.Cash.gCreditDetails.CreditLink_OTID); });
  step("error updating payment", [&] { WritePayments(m, p.Payments); });
  // At this point the field holds the reference of a voucher used on this sale. After the save,
  // Do_Done uses the same field for a voucher newly issued by it, so the marking has to happen
  // here. A false answer throws, and the rows written above are undone with the rest.
  const QString voucher = m.Cash.gLoyatyInvRef;
  if (!voucher.isEmpty() && TCompletionHooks::Mark_Loyalty_Voucher &&
      !TCompletionHooks::Mark_Loyalty_Voucher(voucher, p.OpenTableId))
    throw ESaleStep("Loyalty voucher " + voucher + " is used by another sale. Remove its discount and PAY again.",
                    "Mark_Loyalty_Voucher: taken by another sale");
  // Runs last and on the same connection, so the fiscal record is stored only together with the
  // completed sale.
  if (m.FiscalRows) step("The tax authority's record of the sale could not be stored", [&] { m.FiscalRows(db); });
}

void CaseLot(TTenderModel& m, const RCompletionPlan& p) {
  if (!MainForm || !MainForm->fCaseLotActive) return;
  // Reads the stored header, not the form, so the table name and total are those that were
  // committed.
  QSqlQuery h = ExecSql(TSaleLifecycle::Db(), "select TABLENUMBER, TOTAL from OPENTABLETEMP where OPENTABLEID = ?",
                        {p.OpenTableId});
  if (!h.next()) return;
  const QString table = h.value(0).toString().toUpper();
  // A credit note has the state "credit" and sends no order update, but its stock levels are still
  // sent below.
  if (table.contains(QLatin1String("CASELOT")) && p.State == QLatin1String("closed")) {
    // Only an explicit No gives "no"; any other result counts as delivered.
    const QString delivered = platform::MessageDlgCaption(QStringLiteral("CASELOT - Confirm"),
                                                          QStringLiteral("Was the order delivered?"),
                                                          platform::MsgType::Confirmation,
                                                          platform::mbYesNo) == platform::mrNo
                                  ? QStringLiteral("no")
                                  : QStringLiteral("yes");
    // "Caselot 5512" is upper-cased, loses the word and is trimmed, which leaves the order "5512".
    const QString order = QString(table).remove(QStringLiteral("CASELOT"), Qt::CaseInsensitive).trimmed();
    // A stored total of zero reports the order as cancelled, whatever was answered about delivery.
    const bool cancelled = Currency::FromVariant(h.value(1)).IsZero();
    if (TCompletionHooks::ProcessOrderUpdate)
      TCompletionHooks::ProcessOrderUpdate(order, cancelled ? QStringLiteral("Cancelled") : QStringLiteral("Completed"),
                                           delivered);
    else ServiceNotAvailable(QStringLiteral("Caselot order update"));
  }
  // Only products with a marketplace code go; the stock is read after the sale took it off the shelves.
  TProductArray stock;
  for (const RProductDetails& l : m.Cash.ProductsSold) {
    if (l.PID_Array <= 0) continue;
    const QString sku = MainForm->GetSKU(l.PID_Array);
    if (sku.isEmpty()) continue;
    RProductRecord product;
    product.SKU = sku;
    // Sends the level now in stock, not the quantity sold. With 10 on the shelf and 3 sold, the
    // entry says 7.
    product.QTY = MainForm->GetInstock(l.PID_Array);
    stock.append(product);
  }
  if (stock.isEmpty()) return;
  if (TCompletionHooks::ProcessStockUpdates) TCompletionHooks::ProcessStockUpdates(stock);
  else ServiceNotAvailable(QStringLiteral("Caselot stock update"));
}

void SmsAccountTotal(TTenderModel& m) {
  TCashForm& cash = m.Cash;
  const QString cell = cash.gClientDetails.ClientCell.trimmed();
  // These tests come before the hook test, so the notice about a missing service appears only for
  // a sale that would have sent a message. Credit notes send none.
  if (!MainForm || !MainForm->SMSCustomerTotal() || cash.gClientDetails.ClientID == 0 || cell.isEmpty() ||
      cash.gCreditDetails.CreditFlag || !MainForm->ValidCellNumber(cell))
    return;
  if (!TCompletionHooks::ClientBalance || !TCompletionHooks::Send_SMSNotify) {
    ServiceNotAvailable(QStringLiteral("Account total message"));
    return;
  }
  const Currency balance = TCompletionHooks::ClientBalance(cash.gClientDetails.ClientID);
  QString text = MainForm->Get_CompInfo(QStringLiteral("Company")) + QStringLiteral(" \r\nAcc Balance: ") +
                 balance.Format(2) + QStringLiteral("\r\nInvoice: ") + (cash.ToTalEdit ? cash.ToTalEdit->text() : QString()) +
                 QStringLiteral("\r\n");
  // One line per product, such as "2 Coffee". The line break after the last one is removed by
  // trimmed() below.
  for (const RProductDetails& l : cash.ProductsSold)
    text += QString::number(l.Q_Array) + QLatin1Char(' ') + l.P_DescArray + QStringLiteral("\r\n");
  TCompletionHooks::Send_SMSNotify(cell, QStringLiteral("Client Sale"), QString::number(cash.gClientDetails.ClientID),
                                   text.trimmed());
}

}  // namespace

// The namespace prefix is needed: without it the name would find this method first, which would
// call itself without end.
void TSaleCompletion::ReceiptChoice(TTenderModel& model) { tender::ReceiptChoice(model); }

void TSaleCompletion::SlipTexts(TTenderModel& model, bool afterSave) {
  if (afterSave) SlipTextsAfterSave(model);
  else SlipTextsBeforeSave(model);
}

// Works in stages: collect the plan, ask the questions, take the card amount, save everything as
// one unit, then print and notify. Each return before OK_Done is set leaves the sale open, so PAY
// can be pressed again.
void TSaleCompletion::Do_Done(TTenderModel& m) {
  // One completion per sale: a second call (a late answer, a double press) finds it done.
  if (m.OK_Done) return;
  TCashForm& cash = m.Cash;
  platform::Registry reg;

  RCompletionPlan p;
  p.OpenTableId = cash.opentable_ID_Var;
  p.CreditNote = cash.gCreditDetails.CreditFlag;
  p.State = CompletionState(p.CreditNote);
  // Sales of 100.00 with a discount of 7.50 give 92.50. This one figure goes to the header, the
  // limit check and the voucher, so they cannot differ by a rounding.
  p.Total = (cash.TheTotalSales - cash.DiscountTotal).Rounded(2);
  p.Till = MainForm ? MainForm->Read_CReg_ID() : cash.Env.CRegID;
  p.ClientId = cash.gClientDetails.ClientID;
  // "No rep" and "no branch" are one value, 0, however the client link left them.
  p.BranchId = cash.Env.ClientBranchID < 0 ? 0 : cash.Env.ClientBranchID;
  p.RepId = cash.Env.ClientRepID < 0 ? 0 : cash.Env.ClientRepID;
  // Whether the cash field holds any text decides this, not its amount.
  p.FromDrawer = m.Fields[tCash].Text.trimmed().isEmpty() ? QStringLiteral("no") : QStringLiteral("yes");
  const bool tNum = RegReadBool(reg, "Slip", "TNum");

  if (cash.ProductsSold.isEmpty()) {
    platform::MessageDlg(QString::fromLatin1(kNothingToComplete), platform::MsgType::Error, platform::mbOK);
    return;
  }

  // The questions, before anything is written.
  try {
    // With "PO7" stored and "PO9" typed, the cashier is asked, and No keeps "PO7". An empty field
    // keeps the stored number without asking, and a sale without a client transaction takes what
    // was typed.
    const QString typed = cash.Env.ClientOrderNumber.trimmed();
    QSqlQuery t = ExecSql(TSaleLifecycle::Db(), "select ORDERNUMBER from CLIENTTRANS where OPENTABLEID = ?", {p.OpenTableId});
    if (t.next()) {
      p.TransExisted = true;
      p.OrderNumber = t.value(0).toString();
      if (!typed.isEmpty() && typed != p.OrderNumber &&
          platform::MessageDlg(QStringLiteral("Change order number ") + p.OrderNumber + QStringLiteral(" to ") + typed +
                                   QStringLiteral("?"),
                               platform::MsgType::Confirmation, platform::mbYesNo) == platform::mrYes)
        p.OrderNumber = typed;
    } else {
      p.OrderNumber = typed;
    }
    // Planned before the save, so a payment that cannot be planned stops the completion with
    // nothing written.
    p.Payments = PlanPayments(m);
  } catch (const std::exception& e) {
    Log(QStringLiteral("Completion not started: ") + QString::fromUtf8(e.what()));
    platform::MessageDlg(QString::fromUtf8(e.what()) + QStringLiteral("\nThe sale was not completed; PAY again."),
                         platform::MsgType::Error, platform::mbOK);
    return;
  }

  // Opened after the questions, so the log is not held back while a dialog waits for the cashier.
  RTraceBatch traces;
  if (MainForm) {
    const int user = MainForm->The_UserID;
    MainForm->LogError(QStringLiteral("Journey"), user, QStringLiteral("Do_Done"), QString(), QString::number(p.OpenTableId));
    MainForm->LogError(QStringLiteral("Journey"), user, QStringLiteral("Total"), QString(), p.Total.Format(2));
    MainForm->LogError(QStringLiteral("Journey"), user, QStringLiteral("TABLEVAT"), QString(), cash.Table_Vat.Format(2));
  }

  // A card amount still to be taken for the account is taken before anything is written.
  if (TCompletionHooks::AccountCardPayment && !TCompletionHooks::AccountCardPayment(m)) return;

  // The one unit: the sale, its stock, every row of the completion and the booking on the client's account.
  bool written = false;
  // Filled by the account posting and run only once the save has succeeded, since work done
  // earlier could not be taken back if the unit failed.
  QList<std::function<void()>> afterCommit;
  // May run more than once, because the save is retried whole when another till gets in first. It
  // therefore resets its results at the start: otherwise two attempts adding one step each would
  // leave two steps to run.
  cash.Store.FinalSaveRows = [&m, &p, &written, &afterCommit] {
    written = false;
    afterCommit.clear();
    WriteRows(m, p);
    if (TCompletionHooks::DoAccountPayment) {
      try {
        // The second argument is the debit flag: true for a sale, false for a credit note.
        TCompletionHooks::DoAccountPayment(m, !p.CreditNote, afterCommit);
      } catch (const platform::Exception& e) {
        throw ESaleStep(QStringLiteral("Error updating clients: ") + e.Message(),
                        QStringLiteral("DoAccountPayment: ") + e.Message());
      }
    }
    // The last statement, so it is true only when every row and the account posting went through.
    // A save that succeeds without reaching this line is not taken as a completion.
    written = true;
  };
  const bool saved = cash.addProduct(false, true);
  // The callback refers to local variables of this call, so it is removed before a later save of
  // the same form could run it.
  cash.Store.FinalSaveRows = nullptr;
  // Ended here rather than at the end of the method, so the traces are in the log before printing
  // and outside services, which can take long.
  traces.End();
  // Not saved: the save said why; the sale is as it was and PAY can be pressed again. Saved without the
  // completion's rows: the sale got no number (the clock check said why), so it is not complete.
  if (!saved || !written) return;
  for (const auto& step : afterCommit) step();

  // Set before the outside steps: if one of them fails, a second press must not store and charge
  // the sale again.
  m.OK_Done = true;
  m.DeliverToVisible = true;
  m.AlreadyPrinted = true;
  if (TCompletionHooks::LoadBranchDeliveryAddress && (p.ClientId != 0))
    After("Delivery address: ", [&] { TCompletionHooks::LoadBranchDeliveryAddress(m.DeliveryMemo, p.BranchId, p.RepId); });

  // Loyalty vouchers of the sale.
  After("Loyalty voucher: ", [&] {
    // A percentage above zero with no reference issues a new voucher. If the sale itself used a
    // voucher, or there is no percentage, the reference is cleared instead. This runs before
    // printing, so the document step finds the field in its final state.
    if (cash.gLoyatyInvDisc > 0 && cash.gLoyatyInvRef.trimmed().isEmpty()) {
      if (TCompletionHooks::Add_Loyalty_Voucher) {
        QDate expiry;
        cash.gLoyatyInvRef = TCompletionHooks::Add_Loyalty_Voucher(p.OpenTableId, p.Total, cash.gLoyatyInvDisc, expiry);
      } else {
        ServiceNotAvailable(QStringLiteral("Loyalty invoice voucher"));
      }
    } else {
      cash.gLoyatyInvRef.clear();
    }
  });

  if (TCompletionHooks::ClientVoucherCheck && p.ClientId != 0)
    After("Client voucher check: ", [&] { TCompletionHooks::ClientVoucherCheck(m); });

  // Documents after the commit: a printer that fails cannot undo a paid sale.
  After("Document: ", [&] { PrintSaleDocument(m); });
  // Has its own After, so a printer failure in the step before does not keep the invoice from
  // being sent.
  After("Invoice e-mail: ", [&] { EmailInvoice(m); });

  After("Caselot: ", [&] { CaseLot(m, p); });
  if (MainForm && MainForm->fGloCell) {
    bool airtime = false;
    // Looks for at least one airtime line; the service is called once for the sale, however many
    // there are.
    for (const RProductDetails& l : cash.ProductsSold) airtime = airtime || l.P_AirTimeArray == 1;
    if (airtime) {
      if (TCompletionHooks::Process_Airtime) After("Airtime: ", [&] { TCompletionHooks::Process_Airtime(p.State, p.OpenTableId, p.Till); });
      else ServiceNotAvailable(QStringLiteral("Prepaid vending"));
    }
  }
  if (reg.ReadBool(QStringLiteral("General"), QStringLiteral("ExportFile"), false) && TCompletionHooks::ExportInvoice) {
    try {
      TCompletionHooks::ExportInvoice(p.OpenTableId, p.CreditNote);
    } catch (const std::exception& e) {
      // Unlike the steps run through After, a failed export is only logged and the cashier sees no
      // message.
      Log(QStringLiteral("Export: ") + QString::fromUtf8(e.what()));
    }
  }

  // Without T-numbers the sale's own number is what the cashier calls out.
  if (!tNum) {
    if (cash.Label_4) cash.Label_4->setText(QStringLiteral("Inv No:"));
    if (cash.BTN_Label) cash.BTN_Label->setText(QString::number(p.OpenTableId));
  }

  // The slip kept for reprint.
  try {
    // The report object is shared, so it is filled from this sale just before its contents are
    // saved as the slip.
    TSlipReport& report = *Documents().SlipReport;
    FillSlipReport(m, report);
    if (MainForm) SaveSlipFile(MainForm->theApplocation, MainForm->SlipNumber, StoredSlipFromReport(report));
  } catch (const std::exception& e) {
    Log(QStringLiteral("error at saving slip: ") + QString::fromUtf8(e.what()));
    platform::ShowMessage(QStringLiteral("error at saving slip"));
  }

  // Read before the panel is given its new text below. If it shows "Change 7.50", the result is
  // "Change 7.50 T-Number 12 Inv 3481" for table number 12 and sale 3481.
  const QString panel = cash.Menue_Panel ? cash.Menue_Panel->text() : QString();
  cash.ChangeText = panel + QStringLiteral(" T-Number ") + cash.ServerTableNum + QStringLiteral(" Inv ") +
                    QString::number(p.OpenTableId);
  if (cash.Menue_Panel)
    cash.Menue_Panel->setText(m.Fields[tAccount].Text.trimmed().isEmpty() ? m.f_Menue_Panel_Cap : QStringLiteral("On Account"));

  try {
    // Without a close function only a request is left for the owner of the model. The model and
    // its cash form are still used after this, so closing must not destroy them.
    if (m.CloseForm) m.CloseForm();
    else m.CloseRequested = true;
    if (TCompletionHooks::ShowDeliveryAfterSale) TCompletionHooks::ShowDeliveryAfterSale(m, p.OpenTableId);
  } catch (const std::exception&) {
    platform::ShowMessage(QStringLiteral("Error at close tender form"));
  }
  // Comes after the account posting is committed, so the balance is read with that posting already
  // stored.
  After("Account total message: ", [&] { SmsAccountTotal(m); });
  // The last step, reached only by a completed sale; each earlier return skips it.
  if (MainForm) MainForm->ZRA_SaleFinished(p.OpenTableId);
}

}  // namespace tender
