// The invoice browser's line and VAT corrections: a sold line's cost, a price set to zero, a line detached
// from its sale, a category, the VAT of the listed sales and the VAT flag of their lines, and the balancing
// of sales whose lines, totals and payments disagree. Every question comes first; each command is one
// write unit, a balancing asked for with a line's change included.
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"
#include "pos/accounting/InvoiceRepair.h"
#include "pos/accounting/VatCalcs.h"
#include "pos/core/MainUnit.h"
#include "pos/invoices/OpenTU.h"
#include "pos/invoices/SaleCorrections.h"

using platform::Currency;
using platform::MessageDlg;
using platform::MsgType;

namespace {

constexpr const char* kRecalcQuestion = "Recalc table amounts now?";
constexpr const char* kBalanced = "Done, please refresh your view";
constexpr const char* kLineGone = "This line is no longer on the transaction. Please refresh your view.";

bool Confirmed(const QString& text) { return MessageDlg(text, MsgType::Confirmation, platform::mbYesNo) == platform::mrYes; }

bool Ask(const QString& caption, const QString& prompt, QString& value) {
  return platform::Dialogs::Instance().InputQuery(caption, prompt, value);
}

// The selected line of the line grid.
struct RSelectedLine {
  invoices::RSoldLine Line;
  QString Name;
  Currency Total, Cost;
  double Quantity = 0;
  QString Audit() const { return Name + " " + Total.ToString(); }
};
RSelectedLine SelectedLine(const invoices::TTransactionDetail& detail) {
  const TClientDataSet& l = detail.Lines;
  RSelectedLine s;
  s.Line = {detail.OpenTableID, l.FieldValue("PSLINKID").toLongLong()};
  s.Name = l.FieldText("PRODUCTNAME");
  s.Total = Currency::FromVariant(l.FieldValue("TOTAL"));
  s.Cost = Currency::FromVariant(l.FieldValue("COSTPRICE"));
  s.Quantity = l.FieldValue("QUANTITY").toDouble();
  return s;
}

void Audit(const QString& pDescription, const QString& pMethod, const QString& pOld = {}, const QString& pNew = {}) {
  if (MainForm) MainForm->LogError(pDescription, MainForm->The_UserID, pMethod, pOld, pNew);
}

}  // namespace

void TOpenTForm::SetItemCost1Click() {
  if (State.Detail.Lines.IsEmpty() || !Allowed(76)) return;
  const RSelectedLine s = SelectedLine(State.Detail);
  const Currency offered = invoices::DefaultUnitCost(s.Cost, s.Quantity);
  QString text = offered.Format(2);
  if (!Ask("New Unit Cost", "Enter UNIT cost (excl VAT)", text)) return;
  const std::optional<Currency> unit = Currency::Parse(text);
  if (!unit) return platform::ShowMessage("Only enter currency values");
  bool found = false;
  if (!RunCorrection("The item cost could not be changed.",
                     [&](const QSqlDatabase& db) { found = invoices::SetItemCost(db, s.Line, *unit); }))
    return;
  if (!found) return platform::ShowMessage(kLineGone);
  Audit(s.Audit(), "Reset the item to cost", offered.Format(2), unit->Format(2));
  TableSelect();
}

namespace {

// A change of one line the user confirmed, then the balancing of the sales when asked for, in one unit:
// the questions first. pBalanceAsked tells whether the user asked for the balancing. False when nothing
// was written.
bool ChangeLineAndBalance(const QString& pFailure, const std::function<bool(const QSqlDatabase&)>& pChange,
                          bool& pBalanceAsked) {
  pBalanceAsked = Confirmed(kRecalcQuestion);
  const bool balance = pBalanceAsked && MainForm &&
                       MessageDlg(accounting::kRepairQuestion, MsgType::Confirmation, platform::mbYesNo) == platform::mrYes;
  bool found = false;
  bool written = false;
  if (balance) {
    written = accounting::RunInvoiceRepair(*MainForm, true, pFailure,
                                           [&](const QSqlDatabase& db, double pVatDivisor, int pUserID) {
                                             found = pChange(db);
                                             return accounting::CleanUpQueued(db, pVatDivisor, pUserID).Repairs;
                                           });
  } else {
    written = TOpenTForm::RunCorrection(pFailure, [&](const QSqlDatabase& db) { found = pChange(db); });
  }
  if (written && !found) platform::ShowMessage(kLineGone);
  return written && found;
}

// Zeroing or detaching the selected line: its question, the change with the balancing asked for, the audit
// row and the panes again.
void ChangeLine(TOpenTForm& form, const QString& pQuestion, const QString& pFailure, const QString& pMethod,
                bool (*pChange)(const QSqlDatabase&, const invoices::RSoldLine&)) {
  if (form.State.Detail.Lines.IsEmpty() || !TOpenTForm::Allowed(76)) return;
  if (!Confirmed(pQuestion)) return;
  const RSelectedLine s = SelectedLine(form.State.Detail);
  bool balanceAsked = false;
  const bool changed =
      ChangeLineAndBalance(pFailure, [&](const QSqlDatabase& db) { return pChange(db, s.Line); }, balanceAsked);
  if (changed) Audit(s.Audit(), pMethod);
  form.TableSelect();
  if (balanceAsked) platform::ShowMessage(kBalanced);
}

}  // namespace

void TOpenTForm::AdjustAmount1Click() {
  ChangeLine(*this, "Reset the item to zero?", "The item could not be reset to zero.", "Reset the item to zero",
             invoices::ResetItemToZero);
}

void TOpenTForm::Removelinkedproduct1Click() {
  ChangeLine(*this, "Remove product linked to this invoice?", "The product could not be removed from the invoice.",
             "Remove product linked to this invoice", invoices::DetachLine);
}

void TOpenTForm::SetCategory1Click() {
  if (!Allowed(76)) return;
  // Without a line the sale is still stamped as changed.
  const bool line = !State.Detail.Lines.IsEmpty();
  const int sale = line ? State.Detail.OpenTableID : State.CurrentOpenTableID();
  const qint64 sold = line ? State.Detail.Lines.FieldValue("PRODUCTSSOLDID").toLongLong() : 0;
  QString category = line ? State.Detail.Lines.FieldText("CATEGORIE") : QString();
  if (!Ask("Category", "Enter new category", category) || category.trimmed().isEmpty()) return;
  category = category.trimmed();
  RunCorrection("Unable to update product category", [&](const QSqlDatabase& db) {
    invoices::SetCategory(db, sale, sold, category, platform::Clock::Now());
  });
}

void TOpenTForm::RecalculateVAT1Click() {
  if (!Allowed(76)) return;
  if (State.List.IsEmpty()) return platform::ShowMessage("There are not transactions listed to update");
  if (!Confirmed("This will re-calculate the VAT for the displayed transactions. Continue?")) return;
  QString percent = MainForm ? MainForm->Get_CompInfo("VAT") : QString();
  if (!Ask("Percentage VAT", "Enter Percentage (%)", percent) || percent.trimmed().isEmpty()) return;
  bool number = false;
  const double rate = percent.trimmed().toDouble(&number);
  if (!number || rate < 0) return platform::ShowMessage("Only enter real values");
  const QList<int> sales = ListedSales();
  if (!RunCorrection("The VAT could not be re-calculated.",
                     [&](const QSqlDatabase& db) { accounting::DoVATCalcs(db, sales, percent); }))
    return;
  DoSortQuery();
  TableSelect();
}

void TOpenTForm::SetitemssoldVAT1Click() {
  if (!Allowed(76)) return;
  if (!Confirmed("This will set the VAT flag for products already sold. It will be set as per current inventory. "
                 "Continue?"))
    return;
  const QList<int> sales = ListedSales();
  RunCorrection("The VAT flags could not be set.",
                [&](const QSqlDatabase& db) { invoices::SetItemsSoldVAT(db, sales); });
}

void TOpenTForm::Cleanup1Click() {
  if (!Allowed(76) || !MainForm) return;
  MainForm->OpentableCleanup(true);
  platform::ShowMessage(kBalanced);
}
