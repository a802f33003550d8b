// The main form's invoice repair: a balancing line for each closed sale whose lines do not add up, a cash
// payment for each closed sale without one, in one write unit; an error-log row for each sale changed. The
// orphan clean-up runs its repair through the same steps.
#include "platform/Dialogs.h"
#include "pos/accounting/InvoiceRepair.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"

namespace accounting {

namespace {

// 1 plus the store's tax rates as a fraction when the company is VAT registered, else 1.
double RepairVatDivisor(TMainForm& pForm) {
  if (!pForm.CompanyVatRegistered()) return 1;
  return 1 + (pForm.Per_Vat + pForm.Per_Tax + pForm.Per_Tax2) / 100;
}

}  // namespace

bool AskAndRepairInvoices(TMainForm& pForm, bool pPrompt, const QString& pFailure, const TInvoiceRepairWork& pWork) {
  // The question comes before any write: declining leaves the sales as they were.
  if (pPrompt && platform::MessageDlg(kRepairQuestion, platform::MsgType::Confirmation, platform::mbYesNo) !=
                     platform::mrYes)
    return false;
  return RunInvoiceRepair(pForm, pPrompt, pFailure, pWork);
}

bool RunInvoiceRepair(TMainForm& pForm, bool pShow, const QString& pFailure, const TInvoiceRepairWork& pWork) {
  QList<RInvoiceRepair> repairs;
  try {
    const double divisor = RepairVatDivisor(pForm);
    RunWriteUnit([&](const QSqlDatabase& db) { repairs = pWork(db, divisor, pForm.The_UserID); });
  } catch (const platform::Exception& e) {
    // Logged always; shown only when someone is at the screen.
    pForm.LogError((pFailure + " " + e.Message()).left(150), -1, "RepairMissingInvoiceItems");
    if (pShow)
      platform::MessageDlg(pFailure + "\n" + e.Message() + "\nNothing was changed. Please try again.",
                           platform::MsgType::Error, platform::mbOK);
    return false;
  }
  for (const RInvoiceRepair& r : repairs) {
    QStringList what;
    if (!r.Balance.IsZero()) what << "balancing line " + r.Balance.Format(2);
    if (r.PaymentAdded) what << "cash payment added";
    pForm.LogError("Invoice " + QString::number(r.OpenTableID) + " repaired: " + what.join(", "), -1,
                   "RepairMissingInvoiceItems");
  }
  if (pShow) platform::ShowMessage("Checks completed");
  return true;
}

}  // namespace accounting

bool TMainForm::RepairMissingInvoiceItems(bool pPrompt) {
  return accounting::AskAndRepairInvoices(*this, pPrompt, "The invoices could not be repaired.",
                                          accounting::RepairInvoices);
}
