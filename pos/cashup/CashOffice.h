#pragma once
// The main form's services around supplier payments, pay-outs, the expense screens and the sales graph:
// the supplier's ageing, the card terminal's cash-back settings, and opening the screens. Services of
// screens not in this version go through hooks that say so.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <functional>

#include "platform/Currency.h"

namespace cashoffice {

// The supplier's balance and its six ageing bands at statement date StDate.
void Get_P_Totals(platform::Currency& DTotal, platform::Currency& CurTotal, platform::Currency& Day30,
                  platform::Currency& Day60, platform::Currency& Day90, platform::Currency& Day120,
                  platform::Currency& Day150, int SID, const QDate& StDate);
// The EXPENSECAT key of that name and type (any case); -1 when there is none.
int GetExpenseCat(const QString& pCatName, const QString& pCatType);
// files/settings.ini [Innervation] CashBackDefault: the pay-out starts on "cash back".
bool Get_InnerCashBackDefault();

// Services of other screens. The card terminal: one transaction, true when approved, else false with the
// reason in pMessage; unset, it refuses as not available. The payslip window of the staff screens.
struct THooks {
  static std::function<bool(int pOpentableID, const QDateTime& pInvDate, platform::Currency pAmount,
                            platform::Currency pPOSCashBack, const QString& pInvoiceNumber, const QString& pType,
                            QString& pMessage, platform::Currency& pTenderAmount)>
      DoEFTPayment;
  static std::function<void()> ShowPayWaiterForm;
};
bool DoEFTPayment(int pOpentableID, const QDateTime& pInvDate, platform::Currency pAmount,
                  platform::Currency pPOSCashBack, const QString& pInvoiceNumber, const QString& pType,
                  QString& pMessage, platform::Currency& pTenderAmount);
void ShowPayWaiterForm();

// The supplier payment window (it checks its own right); pSupplierID 0 preselects none. False when the
// right was refused.
bool ShowDebitForm(int pSupplierID);
// The pay-out window for drawer pCashDrawer (0: this till's) after right 44; true when it was shown.
// OpenPayOutForm when the right was checked already.
bool ShowPayOutForm(int pCashDrawer);
void OpenPayOutForm(int pCashDrawer);
// The sales graph after right 39 with prompting (false when refused); OpenGraphForm when the right was
// checked already.
bool ShowGraphForm();
void OpenGraphForm();
// The fixed expenses list after right 18.
void ShowFixedExpenseForm();

// Points the till's "pay out" commands at the pay-out window.
void InstallCashOffice();

}  // namespace cashoffice
