#pragma once
// Supplier-invoice lines (GOODSRECIEVED) and their one posting to stock and cost. Every screen that takes
// goods in (the stock item editor, purchase orders, uploaded or imported invoices) stores its lines and
// calls Update_Product_FromInv; none moves stock or cost itself. A line is claimed by its UPLOAD flag in
// one statement, so a retry, a second screen or another till posting the same line changes nothing.
//
// Everything here writes on the caller's transaction and commits nothing: the caller's write unit holds
// the line, its posting and the linked products together. Database errors reach the caller.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"

class TPreparedStatements;

namespace stock {

class TStockServices;

// One line of a supplier invoice or credit note as the clerk captured it.
struct RGoodsLine {
  QString NumberTyped;  // the document number as typed
  QString Guid;         // the document's GUID, shared by its lines
  QString ProductName;  // trimmed
  int SupplierID = -1;
  int ProductID = 0;  // 0: not in the inventory
  bool CreditNote = false;
  QString Reference;  // the invoice a credit note refers to
  int UserID = 0;
  QString SelPerKilogram = QStringLiteral("no");
  QDateTime DateReceived;
  platform::Currency Total, Vat, CostPrice;  // all 0 when stock is booked in without charge
  int ExpenseCatID = -1;
  bool Restaurant = false;  // packs: the bonus field holds the pack size, nothing is owed
  double Qty = 0, Bonus = 0, CreditsOwed = 0;
  // A processed purchase document files its rows complete, under its own port values, with QUANTITY the
  // packs received without the bonus; the defaults are those of a line captured in the register.
  QString Status = QStringLiteral("pending");
  QString PortStatus = QStringLiteral("EXPORT");
  std::optional<QString> PortGroup;  // the number as typed when not given
  std::optional<double> Quantity;    // QUANTITY, when it is not Qty + Bonus
};

// The number under which a document's lines are stored and found: trimmed, upper case.
QString InvoiceNumberKey(const QString& pTyped);

// Inserts the line, not yet posted (UPLOAD false); returns its GOODSID.
qint64 InsertGoodsLine(const QSqlDatabase& db, const RGoodsLine& pLine);

// What a posting did to its product.
struct RInvoicePosting {
  bool Posted = false;  // false: the line was posted already, or it names no product
  double Quantity = 0, CreditQty = 0;
  platform::Currency Cost;
  QStringList Warnings;  // products whose rolled cost came above their retail price
};

// How a posting books its line when the line alone does not say it all.
struct RPostingOptions {
  // The stock to book, when it is not the line's QUANTITY (received and bonus packs times the pack size
  // of a purchase document, whose row keeps the packs received). Unsigned: a credit note books it out.
  std::optional<double> StockQuantity;
  // The cost becomes pCost, whatever the costing, and neither LAST_COST nor LAST_AVGCOST is written (a
  // product found by its name or code rather than by its key).
  bool LastCost = false;
  // CREDITQTY stays as it is.
  bool KeepCreditQty = false;
  // Statements of the caller's transaction the posting's own writes run through (a run of many lines
  // prepares each once), or null.
  TPreparedStatements* Statements = nullptr;
};

// Posts stored line pGoodsID to its product at cost pCost: claims the line (UPLOAD false to true; a line
// posted already changes nothing), adds its quantity and credit quantity in one statement, books the cost
// or the average cost (a credit note leaves an average cost as it is), the modifier options, the "Before"
// and "After" movement lines, the linked products and the cost roll-through. pRestaurant: the line was
// captured in packs, so no credit is owed on it.
RInvoicePosting Update_Product_FromInv(TStockServices& pServices, const QSqlDatabase& db, qint64 pGoodsID,
                                       platform::Currency pCost, bool pRestaurant,
                                       const RPostingOptions& pOptions = {});
// Every line of document pGuid not posted yet, each at its own stored cost.
QList<RInvoicePosting> Update_Product_FromInv(TStockServices& pServices, const QSqlDatabase& db,
                                              const QString& pGuid, bool pRestaurant);

// --- The document's header ---
// The GUID of the supplier's document of that number; empty when it has no line yet.
QString InvoiceGuid(const QSqlDatabase& db, const QString& pNumber, int pSupplierID);
// The invoice lines' total with VAT less the credit notes' of that number and supplier.
platform::Currency InvoiceTotal(const QSqlDatabase& db, const QString& pNumber, int pSupplierID);
// The receiving date of a stored line of that number (any supplier, invoice or credit note), if any.
std::optional<QDateTime> InvoiceNumberUsed(const QSqlDatabase& db, const QString& pNumber);
// Marks the supplier's lines of that number complete; returns how many.
int CompleteInvoice(const QSqlDatabase& db, const QString& pNumber, int pSupplierID);

// One row of the document's details, with its running balance.
struct RInvoiceDetail {
  qint64 GoodsID = 0;
  QString Status;
  QDateTime DateReceived;
  QString InvDescription, ProductName;
  double Qty = 0, Bonus = 0, CreditQty = 0;
  platform::Currency CostPrice, Total, Vat, TotalIncl, Balance, RetailPrice;
  QString CompanyName, TypeOfAcc;
  QDateTime PostDate, PostTime;
  QString InvoiceNo, LinkToInvNo, SelPerKilogram, Fwtm, CreditNote, CreditFlag;
  QDateTime DateCreated;
};
// Every line of that number, of any supplier, in the order captured.
QList<RInvoiceDetail> InvoiceDetails(const QSqlDatabase& db, const QString& pNumber);

// The expense category a line is booked to: pExpCatID itself unless it is -1, else the one named
// pCatName, else the system category "STOCK"; -1 when that is missing too.
int GetStockCategory(const QSqlDatabase& db, int pExpCatID, const QString& pCatName);

}  // namespace stock
