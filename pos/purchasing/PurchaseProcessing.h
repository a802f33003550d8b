#pragma once
// Processing a purchase document into stock (ProcessPurchaseOrder), and the other changes of its status.
//
// The processing page hands over plain values: the document's key, the process option, the supplier's
// invoice number and date, the discount, the one expense and the zero-totals setting. Processing reads
// the document's lines as they are stored (the page writes each edited line first), asks its questions
// (the cost-rise warning and right 82, the confirmation, the price check) before anything is written,
// and then receives the whole document in one write unit: products found or made with their codes,
// their stock and cost posted through the one supplier-invoice posting, a price line on the day's
// price-update sheet, the supplier and its product link, one goods-received row per line and for the
// discount and the expense, the lines and at last the header "processed". A failure anywhere leaves
// the document pending with nothing of it booked; a document another till processed meanwhile is not
// received again. The tax-authority mark, the supplier invoice's PDF and the cloud message follow the
// commit.
//
// "Cancel" and "Reopen" change the status only while no goods were received under the document's
// numbers, so that a document is never received twice.

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Exception.h"

namespace stock {
class TStockServices;
}

namespace purchasing {

using platform::Currency;

// The process options of the processing page, in the order of its box.
enum class TProcessOption { CreateSupplierInv = 0, Cancel = 1, Reopen = 2 };
// "Create Supplier Inv", "Cancel", "Reopen".
QString ProcessOptionText(TProcessOption pOption);

// A "Diff %" above this warns that costs rise, and needs right 82.
inline constexpr int kCostRiseRight = 82;
inline const Currency kCostRiseThreshold = Currency(5);

// What the processing page hands processing.
struct RProcessRequest {
  int BookOutID = 0;
  TProcessOption Option = TProcessOption::CreateSupplierInv;
  bool Prompt = true;             // asks and reports; false runs without questions (Process All)
  QString SupplierInvoice;        // the supplier's invoice number as typed; blank: the document's number
  QDate InvoiceDate;              // the date the goods were received
  QString Discount;               // "Discount excl" as typed; blank or not a number: none
  QString ExpenseDescription;     // "Expense" when blank
  QString ExpenseValue;           // "Value excl" as typed; blank or not a number: no expense row
  int ExpenseAccountID = -1;      // the account chosen for it; -1: "STOCK"
  bool ZeroTotalsOption = false;  // "Create GRV With Totals As Zero"
};

enum class TProcessResult {
  Nothing,    // the document has no lines, or is not there
  Refused,    // a check, a question or the status stopped it; nothing was written
  Failed,     // the write unit failed; nothing was written
  Processed,  // received into stock
  Cancelled,  // "cancel"
  Reopened,   // "pending" again
};
struct RProcessOutcome {
  TProcessResult Result = TProcessResult::Nothing;
  QString Reference;
  QString Message;  // why it failed
  bool Written() const {
    return Result == TProcessResult::Processed || Result == TProcessResult::Cancelled ||
           Result == TProcessResult::Reopened;
  }
};

// Runs the option on the document, with the main form's services and the signed-in user.
RProcessOutcome ProcessPurchaseOrder(const RProcessRequest& pRequest);

// The supplier invoice a run filed, for its PDF.
struct RGoodsReceivedPdf {
  QString InvoiceNo;
  int SupplierID = 0;  // 0: none
  bool Credit = false;
  QString File;
};
// Writes the supplier invoice's goods-received report to File as PDF; true once written. The goods-received
// register installs it; without it a processed document has no PDF, and so no cloud message either.
extern std::function<bool(const RGoodsReceivedPdf&)> SaveGoodsReceivedPdf;

// --- The receiving itself, inside the caller's write unit ---
// A document that is no longer pending when its receiving starts: another till processed, cancelled or
// reopened it meanwhile.
class EDocumentNotPending : public platform::Exception {
public:
  explicit EDocumentNotPending(const QString& pStatus)
      : platform::Exception("Transaction can not be processed. Current status: " + pStatus), Status(pStatus) {}
  QString Status;
};

// One run's values, checked.
struct RReceiveRun {
  int BookOutID = 0;
  QString Guid;                       // shared by the run's goods-received rows
  QString SupplierInvoice;            // as typed, trimmed; blank: the document's number
  QDate InvoiceDate;
  bool ZeroTotals = false;            // the rows get zero totals (an imported warehouse transfer)
  std::optional<Currency> Discount;   // a "Discount" row of minus this
  std::optional<Currency> Expense;    // an expense row
  QString ExpenseText;
  int ExpenseAccountID = -1;
  int UserID = 0;
  double TaxPercent = 0;              // VAT and both further taxes, for the VAT of the extra rows
  QDateTime Now;
};
struct RReceipt {
  int Lines = 0;
  QString InvoiceNo;        // the number the rows are filed under
  int SupplierID = -1;
  QList<int> NewProducts;   // made by this run
};
// Receives the document: takes it from "pending" to "processed" first (EDocumentNotPending when it is
// no longer pending), then every line, the discount and expense rows and the header's totals and
// supplier reference. Commits nothing; database errors reach the caller.
RReceipt ReceiveDocument(stock::TStockServices& pServices, const QSqlDatabase& db, const RReceiveRun& pRun);

// --- Status changes and what they check ---
// The goods-received rows filed under pReference, else those under pReferenceOther (letter case aside).
int GoodsReceivedUnder(const QSqlDatabase& db, const QString& pReference, const QString& pReferenceOther);
// The document's stored status; empty when it is not there.
QString DocumentStatus(const QSqlDatabase& db, int pBookOutID);
// "Cancel": a pending document becomes "cancel"; false (nothing changed) for any other.
bool CancelDocument(const QSqlDatabase& db, int pBookOutID, const QDateTime& pNow);
// "Reopen": any document but a processed one, and none with goods received under its numbers, becomes
// "pending"; false (nothing changed) otherwise.
bool ReopenDocument(const QSqlDatabase& db, int pBookOutID, const QDateTime& pNow);
// The list's "Set Status": the status, whatever it was.
void SetOrderStatus(const QSqlDatabase& db, const QString& pStatus, int pBookOutID, const QDateTime& pNow);
// "Update GRV Date": the goods-received rows of every branch invoice take the invoice's date; the rows
// changed.
int CorrectGRVDates(const QSqlDatabase& db);

// What the option refuses with.
inline constexpr const char* kCannotCancel = "Purchase order can not be cancelled";
inline constexpr const char* kAlreadyProcessed = "Purchase order has already been processed";
inline constexpr const char* kPendingBlocked =
    "PO was processed. You will need to remove all items before setting status to Pending";

// --- Lines of the processing grid ---
// The values of a line the buyer may change on the processing page.
struct RProcessLineValues {
  int LineID = 0;
  double Qty = 0, Bonus = 0, BackOrder = 0;
  Currency UnitCost, Retail, ItemVat;
  QString Category, ItemCode;
};
// Writes them to the line while its document is pending; EOrderNotEditable (PurchaseOrders.h) when it is
// not: what a processed document received stays as it was received.
void WriteProcessLine(const QSqlDatabase& db, const RProcessLineValues& pLine);

// --- Markup of the processing grid ---
// The markup of a line in percent, three decimals; nullopt where there is none to work out (a cost of
// 0), the column then keeping what it showed. pFixed: the product's current markup (current retail
// against current cost), else the line's own (retail price against unit cost); a VAT line's retail is
// taken without the taxes (pTaxPercent, all three rates).
std::optional<double> LineMarkup(bool pFixed, Currency pRetail, Currency pUnitCost, Currency pCurrentRetail,
                                 Currency pCurrentCost, bool pVatLine, double pTaxPercent);
// The retail price that keeps the product's current markup at the new unit cost: unit cost x (1 +
// markup), plus pVatPercent on a VAT line; nullopt (the typed price stays) when the current cost is 0.
std::optional<Currency> FixedMarkupRetail(Currency pUnitCost, Currency pCurrentRetail, Currency pCurrentCost,
                                          bool pVatLine, double pTaxPercent, double pVatPercent);

}  // namespace purchasing
