// The main form's invoice repair: a balancing line for each closed sale whose lines do not add up, a cash
// payment for each closed sale without one, in one write unit; an error-log row for each sale changed.
#include "platform/Dialogs.h"
#include "pos/accounting/InvoiceRepair.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"

namespace accounting {

double RepairVatDivisor(TMainForm& pForm) {
  if (!pForm.CompanyVatRegistered()) return 1;
  return 1 + (pForm.Per_Vat + pForm.Per_Tax + pForm.Per_Tax2) / 100;
}

void LogInvoiceRepairs(TMainForm& pForm, const QList<RInvoiceRepair>& pRepairs) {
  for (const RInvoiceRepair& r : pRepairs) {
    QStringList what;
    if (!r.Balance.IsZero()) what << "balancing line " + r.Balance.Format(2);
    if (r.PaymentAdded) what << "cash payment added";
    pForm.LogError("Invoice " + QString::number(r.OpenTableID) + " repaired: " + what.join(", "), -1,
                   "RepairMissingInvoiceItems");
  }
}

void ReportRepairFailure(TMainForm& pForm, const QString& pWhat, bool pPrompt, const platform::Exception& e) {
  pForm.LogError((pWhat + " " + e.Message()).left(150), -1, "RepairMissingInvoiceItems");
  if (pPrompt)
    platform::MessageDlg(pWhat + "\n" + e.Message() + "\nNothing was changed. Please try again.",
                         platform::MsgType::Error, platform::mbOK);
}

}  // namespace accounting

bool TMainForm::RepairMissingInvoiceItems(bool pPrompt) {
  if (pPrompt && platform::MessageDlg("Continue to correct missing items on invoice?", platform::MsgType::Confirmation,
                                      platform::mbYesNo) != platform::mrYes)
    return false;
  QList<accounting::RInvoiceRepair> repairs;
  try {
    const double divisor = accounting::RepairVatDivisor(*this);
    RunWriteUnit([&](const QSqlDatabase& db) { repairs = accounting::RepairInvoices(db, divisor, The_UserID); });
  } catch (const platform::Exception& e) {
    accounting::ReportRepairFailure(*this, "The invoices could not be repaired.", pPrompt, e);
    return false;
  }
  accounting::LogInvoiceRepairs(*this, repairs);
  if (pPrompt) platform::ShowMessage("Checks completed");
  return true;
}
