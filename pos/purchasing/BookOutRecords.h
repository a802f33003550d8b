#pragma once
// Book-out records: every stock document the store keeps (purchase orders, supplier and branch invoices,
// cloud and tax-authority documents, stock moves, branch transfers and requests) is a BOOKOUT header with
// its BOOKOUTITEM lines. A line and its header are written in one call of the store procedure
// P_IMPORT_PURCHASE_ORDER; AddBookOutLine is the program's one typed caller of it. Beside it, the rule
// that totals a document and the number of the next purchase order.
//
// Nothing here commits: a caller writes its lines (and whatever goes with them, a stock effect) in its own
// write unit (RunWriteUnit), so that they commit together or not at all.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

class TPreparedStatements;

namespace purchasing {

using platform::Currency;

// One document line with its header's values: the procedure's inputs, in its order. Empty texts are sent
// as empty texts, never as nulls, so that a header found by an empty GUID, reference or supplier is the
// one the document's earlier lines made.
struct RBookOutLine {
  QString UniqueIdentifier;  // the document's GUID; with InvRef and Supplier it names the header
  QString InvRef;            // the document number (REFERENCE)
  QString Credit;            // "no"/"yes" or "false"/"true"; empty counts as "no"
  Currency Total, Vat;       // header totals, kept for every origin but "user"
  double Quantity = 0;
  double Bonus = 0;
  QString ItemCode;
  QString ProductName, InvDescription, PostNote;
  QString VatInc;             // "yes"/"no"; empty counts as "yes"
  Currency CostPrice;         // UNITCOST: one unit, without VAT
  Currency RetailPrice;       // UNITRETAIL
  QString InvDate;            // the document's time stamp as text (InvDateText); empty leaves no date
  int UserID = 0;
  QString OrderType;          // BOOKOUT_TYPE: "purchase order", "branch transfer", ...
  QString UniqueJob;          // the write job: a new job replaces the lines of the last one
  QString Supplier;           // by name; found without regard to case
  int SupplierID = -1;        // taken when no supplier has that name and it is 1 or more
  QString Origin;             // ORIGEN: "user" totals the job's lines, any other keeps Total and Vat
  QString Category;           // empty counts as "MAIN"
  Currency ItemVat;           // VAT on one unit
  QString Unit;               // "unit", "l", "kg", "m" or "uos"; empty counts as "unit"
  int ExpCatID = -1;          // -1: the account named by ExpenseCat, else "STOCK"
  QString ItemType = QStringLiteral("STOCK");  // "STOCK", "BOM" or "EXPENSE"
  QString ReferenceOther;
  QString ManRef;
  QString ClientGUID, FromWH, ToWH;
  QString ExpenseCat, ExpType;  // an account by name, and its type for making it when missing
  QString ProductGUID, ProductSupplier;
  QString UserGUID;
  QString Location, Moved, Reference;  // Moved: "in" or "out" on moves and branch documents
  std::optional<int> ClientID, StockTakeID;  // null when not set
  QString StatusBranch;
  QString BTStatus;  // the status to give the document; empty counts as "pending"
  QString BranchNotes, BranchGUID;
  double Qty2 = 0, Qty3 = 0;
  double CaseSize = 1;  // 1 or less: the pack size of the product of that name (ATT_4), else 1
  double QtyOrdered = 0, QtyBackOrder = 0;
  QString QtyNote;
  QString BarCode, StockCode, PartNumber, CostCode;
};

// What the procedure answered.
struct RBookOutAnswer {
  bool Accepted = false;
  QString Response;  // PROCRESPONSE: the reason of a refusal
  // "Error: " and the reason for a refused line, empty for an accepted one.
  QString Error() const { return Accepted ? QString() : QStringLiteral("Error: ") + Response; }
};

// Writes one line and creates or updates its header. A refused line (a unit, item type, account or date
// the procedure does not take) writes nothing and comes back refused; a database error (a text longer than
// its column) throws platform::Exception and leaves nothing behind in the caller's transaction.
RBookOutAnswer AddBookOutLine(const QSqlDatabase& db, const RBookOutLine& line);
// The same through a statement prepared once, for a caller writing many lines in one transaction.
RBookOutAnswer AddBookOutLine(TPreparedStatements& statements, const RBookOutLine& line);

// The document time stamp as the lines carry it: "15.03.2024 09:30:00".
QString InvDateText(const QDateTime& at);

// --- Totals of a document ---
// A line's value is its quantity times its pack size (an empty pack size counts as 1); bonus units carry
// no value.
struct RTotalsLine {
  double Qty = 0;
  std::optional<double> CaseSize;
  Currency UnitCost;  // without VAT
  Currency ItemVat;
};
struct RDocumentTotals {
  Currency CostTotal;  // the lines' totals, VAT included (COST_TOTAL)
  Currency VatTotal;   // their VAT (VAT_TOTAL)
  // "Order Total Excl (VAT)".
  Currency Excl() const { return CostTotal - VatTotal; }
};
RDocumentTotals DocumentTotals(const QList<RTotalsLine>& lines);
// The same over the stored lines of document pBookOutID.
RDocumentTotals StoredDocumentTotals(const QSqlDatabase& db, int pBookOutID);

// --- Purchase order numbers ---
// "PO" and one more than the highest number among the references of every document that are "PO"
// followed by digits only ("PO10001" on a store without one). A reference of "PO" alone or with letters
// ("POX12", "PO1234567890A") is not counted.
QString NextPurchaseOrderNumber(const QSqlDatabase& db);

}  // namespace purchasing
