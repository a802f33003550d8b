// The cash office's services of the main form: supplier ageing, the card terminal's cash-back settings,
// and the screens of supplier payments, pay-outs, expenses and the sales graph.
#include "pos/cashup/CashOffice.h"

#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "pos/cashup/DebitU.h"
#include "pos/cashup/DrawerMovements.h"
#include "pos/cashup/ExpenseLogU.h"
#include "pos/cashup/GraphU.h"
#include "pos/cashup/PayOutU.h"
#include "pos/cashup/SupplierPayment.h"
#include "pos/clients/ClientLinkU.h"
#include "pos/core/MainUnit.h"
#include "pos/entry/ScanHooks.h"
#include "pos/fiscal/PaymentDeviceSettings.h"
#include "pos/sales/CashRegisterUnit.h"
#include "pos/sales/SaleCommands.h"
#include "pos/sales/SelectU.h"
#include "pos/tender/TenderModel.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

using platform::Currency;

namespace cashoffice {

// Both hooks start empty. The free functions of the same names test them before calling, because
// calling an empty std::function throws std::bad_function_call.
std::function<bool(int, const QDateTime&, Currency, Currency, const QString&, const QString&, QString&, Currency&)>
    THooks::DoEFTPayment;
std::function<void()> THooks::ShowPayWaiterForm;

namespace {

// Starts the main transaction before handing out the connection, so the queries made with it run
// inside that transaction. Nothing here commits or rolls back.
QSqlDatabase Db() {
  dmDBConnection->MainTransaction.StartTransaction();
  return dmDBConnection->QueltoDBConnection.Db();
}

}  // namespace

void Get_P_Totals(Currency& DTotal, Currency& CurTotal, Currency& Day30, Currency& Day60, Currency& Day90,
                  Currency& Day120, Currency& Day150, int SID, const QDate& StDate) {
  // Without a main form a null QDate goes in as the system start date. The bands are copied by
  // position, so their order matters: index 0 is the current amount, 1 is 30 days, and so on up to
  // 5 for 150 days.
  const cashup::RAgeing a = cashup::SupplierAgeing(Db(), SID, StDate, MainForm ? MainForm->System_StartDate : QDate());
  CurTotal = a.Bands[0];
  Day30 = a.Bands[1];
  Day60 = a.Bands[2];
  Day90 = a.Bands[3];
  Day120 = a.Bands[4];
  Day150 = a.Bands[5];
  DTotal = a.Total;
}

int GetExpenseCat(const QString& pCatName, const QString& pCatType) {
  // Upper-casing both sides makes the match ignore case. If the same name and type are stored
  // twice, say under keys 4 and 9, the ordering makes "first 1" return 4 each time.
  QSqlQuery q = ExecSql(Db(),
                        "select first 1 EXPENSECATID from EXPENSECAT where upper(EXPENSECAT) = upper(?) and "
                        "upper(EXPTYPE) = upper(?) order by EXPENSECATID",
                        {pCatName, pCatType});
  return q.next() ? q.value(0).toInt() : -1;
}

bool Get_InnerCashBackDefault() {
  return paymentdevices::Get_InnerCashBackDefault();
}

bool DoEFTPayment(int pOpentableID, const QDateTime& pInvDate, Currency pAmount, Currency pPOSCashBack,
                  const QString& pInvoiceNumber, const QString& pType, QString& pMessage, Currency& pTenderAmount) {
  if (THooks::DoEFTPayment)
    return THooks::DoEFTPayment(pOpentableID, pInvDate, pAmount, pPOSCashBack, pInvoiceNumber, pType, pMessage,
                                pTenderAmount);
  // With no terminal hooked in, the out parameters are still written, so a caller that reads them
  // after false finds a default amount and a message, not its own old values.
  pTenderAmount = Currency();
  pMessage = TMainForm::ScreenNotAvailableText("Card terminal");
  return false;
}

void ShowPayWaiterForm() {
  if (THooks::ShowPayWaiterForm) THooks::ShowPayWaiterForm();
  else TMainForm::ScreenNotAvailable("Payslip / Record of Earnings");
}

bool ShowDebitForm(int pSupplierID) { return TDebitForm::Execute(pSupplierID, MainForm); }

bool ShowPayOutForm(int pCashDrawer) {
  // The null test must come first because both the right and the user are read through MainForm;
  // without a main form the window stays closed.
  if (!MainForm || !MainForm->CheckAccess(44, MainForm->The_UserID, true)) return false;
  OpenPayOutForm(pCashDrawer);
  // True says that the window was shown, not that a pay-out was made in it.
  return true;
}

void OpenPayOutForm(int pCashDrawer) {
  TPayOutForm form(MainForm);
  // Zero or a negative number keeps the drawer the form starts with; a positive one replaces it,
  // and has to be set before the modal window opens.
  if (pCashDrawer > 0) form.fCashDrawer = pCashDrawer;
  form.ShowModal();
}

bool ShowGraphForm() {
  if (!MainForm || !MainForm->CheckAccess(39, MainForm->The_UserID, true)) return false;
  OpenGraphForm();
  return true;
}

void OpenGraphForm() {
  TGraphForm form(MainForm);
  form.ShowModal();
}

void ShowFixedExpenseForm() {
  if (!MainForm || !MainForm->CheckAccess(18, MainForm->The_UserID, true)) return;
  TFixedExpenseForm form(MainForm);
  form.ShowModal();
}

void InstallCashOffice() {
  // The till home menu checked the right already.
  SelectLinks.ShowPayOutForm = [](TSelectForm&) { OpenPayOutForm(0); };
  // Unlike the commands before and after it, this one takes the route that checks right 44. The
  // result is dropped, as a refusal leaves nothing more to do here.
  TScanHooks::BitBtnOld51Click = [](TCashForm&) { ShowPayOutForm(0); };
  // The sales screen's "PAY OUT" and F5, after its own check of the right.
  TSaleCommandHooks::ShowPayOutForm = [](TCashForm&) { OpenPayOutForm(0); };
  // A client payment taken at the tender: its receipt, with what the client owes now.
  tender::TTenderHooks::PrintPayOutSlip = [](tender::TTenderModel& m, platform::Currency amount,
                                            const QString& description, bool credit) {
    if (!MainForm) return;
    // Declared outside the try, so that a failed lookup leaves the default value and the print
    // call below still runs.
    platform::Currency balance;
    try {
      dmDBConnection->MainTransaction.StartTransaction();
      balance = clients::SpendAndBalance(dmDBConnection->QueltoDBConnection.Db(), m.Cash.gClientDetails.ClientID).second;
    } catch (const platform::Exception& e) {
      // The payment is stored: its receipt prints without the balance.
      MainForm->LogError("The client's balance for the receipt: " + e.Message(), -1, "PrintPayOutSlip");
    }
    cashup::PrintPayOutSlip(platform::Clock::Now(), MainForm->Read_CReg_ID(), MainForm->The_UserID, amount, description,
                            QString(), credit ? "credit" : "debit", 1, balance, true);
  };
}

}  // namespace cashoffice
