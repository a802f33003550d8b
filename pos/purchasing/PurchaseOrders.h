#pragma once
// The purchase-order screen's reads and writes of the store, without a window: the two order lists of a
// period, the order loaded on the create page with its lines, the line written from the entry (through
// purchasing::AddBookOutLine, the one line writer) and a line deleted with its header kept true, the
// header's supplier and supplier reference, the VAT and category of single lines, the lines of the
// processing page, the item-code look-up of the entry and the "Fix markup when updating cost" option of
// files/ProductGR.ini.
//
// Reads run on the caller's connection and transaction; every write runs inside the caller's write unit
// (RunWriteUnit), so it commits whole or not at all.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <optional>

#include "platform/Currency.h"
#include "platform/Exception.h"
#include "pos/purchasing/BookOutRecords.h"

class TClientDataSet;

namespace purchasing {

using platform::Currency;

// What the edit rule answers for an order that may no longer change.
inline constexpr const char* kOrderNotEditable = "Order can not be edited - please see status";

// A line change refused because the stored order is no longer open: another till processed, cancelled
// or imported it since this screen loaded it. Its message is kOrderNotEditable.
class EOrderNotEditable : public platform::Exception {
public:
  EOrderNotEditable() : platform::Exception(QString::fromLatin1(kOrderNotEditable)) {}
};

// The edit rule: lines of an order may change while it is "pending" and did not come from an import.
bool OrderEditable(const QString& pStatus, const QString& pOrigin);

// --- The order lists ---
// The documents of the kinds the screen lists ("branch invoice", "purchase order", "vosk grv", "zra
// order") created from pFrom to pTo (both ends in), newest first. The pending list holds those "pending",
// the other list every other status, upper-cased, with the fill rate of its lines ("FILLRATE", empty
// without lines) and the supplier invoice's date ("INVDATE"). Both carry SUPPLIER (the stored name when
// the document has no supplier key, else the supplier's), REFERENCE, REFERENCE_OTHER, STATUS, TOTALINC,
// VAT (two decimals), CREDIT, BOOKOUTDATE, DATECREATED, ORIGIN, BOOKOUT_TYPE, SUPPLIERID, BOOKOUTID, GUID,
// CLIENT_GUID, FROM_WH and TO_WH.
void LoadPendingOrders(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo, TClientDataSet& pRows);
void LoadOtherOrders(const QSqlDatabase& db, const QDateTime& pFrom, const QDateTime& pTo, TClientDataSet& pRows);

// --- The order of the create page ---
// The header values the create page takes from a loaded order.
struct ROrderHeader {
  int BookOutID = 0;
  QString Guid;
  QString SupplierName;
  int SupplierID = -1;
  Currency CostTotal, VatTotal;
  QString Status, Origin;
  QString ReferenceOther;
};
// The purchase order numbered pReference (its first 15 characters): its lines in line-key order, each
// with its product's unit, cost, retail price, stock, flags and first stock code, its account's name and
// the computed "ORDERTOTAL", "PERDIFF" and "BALANCE"; the header of its first line, nullopt without
// lines. Only documents of the kind "purchase order" load.
std::optional<ROrderHeader> LoadOrderLines(const QSqlDatabase& db, const QString& pReference, TClientDataSet& pLines);

// One line as the entry hands it to the writer, already checked.
struct ROrderLineEntry {
  QString Guid;         // the order's GUID: its identity and the line's write job
  QString PONumber;     // the order number as typed
  QString Supplier;     // the supplier's name as the box shows it
  int SupplierID = -1;
  QString SupplierRef;  // "Reference - GRV"
  QString ManRef;       // "Manufacture Number (opt)"
  bool Credit = false;  // "Is a credit"
  QString Name, Note, ItemCode, Category, Unit, VatInc, ItemType;
  int AccountID = -1;
  double Qty = 0, Bonus = 0, PackSize = 1;
  Currency NetUnitCost, UnitVat, UnitRetail;
  int UserID = 0;
  QDateTime At;
};
// The procedure's values of an entry: the number, the supplier reference and the production-run number cut
// to 15 characters and trimmed, totals of net cost and VAT times the quantity, origin "user".
RBookOutLine OrderLine(const ROrderLineEntry& pEntry);
// Writes the line in the caller's write unit. Throws EOrderNotEditable when the stored order (by its GUID)
// is no longer open; a refused line comes back refused and writes nothing.
RBookOutAnswer AddOrderLine(const QSqlDatabase& db, const ROrderLineEntry& pEntry);

// Deletes line pLineID of document pBookOutID, writes the document's totals again from the lines left, and
// deletes the document once it has none; in the caller's write unit. Throws EOrderNotEditable when the
// document is no longer "pending" (it was processed or cancelled meanwhile).
void DeleteOrderLine(const QSqlDatabase& db, int pBookOutID, int pLineID);

// The supplier of document pBookOutID.
void SetOrderSupplier(const QSqlDatabase& db, int pBookOutID, const QString& pName, int pSupplierID);
// "Edit reference": the supplier reference of a purchase order that still holds pOld; the rows changed.
int EditReferenceOther(const QSqlDatabase& db, int pBookOutID, const QString& pOld, const QString& pNew);

// "Clear Item VAT" / "Set VAT": the line's VAT flag, and no VAT on it; the header is left as it is.
void SetLineVatFlag(const QSqlDatabase& db, int pLineID, bool pVat);
// The unit VAT of a line, as the processing page's VAT tools set it.
void SetLineItemVat(const QSqlDatabase& db, int pLineID, Currency pItemVat);
void SetLineCategory(const QSqlDatabase& db, int pLineID, const QString& pCategory);
void SetLineName(const QSqlDatabase& db, int pLineID, const QString& pName);

// --- The processing page ---
// The lines of document pBookOutID numbered pReference, of the kinds the screen lists, as the processing
// grid shows them: name and note, category, codes, stock, unit, pack size, ordered, received, bonus and
// back-ordered quantities, the product's and the ordered cost with "PER_COST_VAR", the line totals
// "ITEMCOSTTOTAL", "ITEMVATTOTAL", "ITEMTOTAL" and "BALANCE", retail prices, VAT, account and production
// run, with the header fields processing reads. A document without a date shows pToday.
void LoadProcessLines(const QSqlDatabase& db, const QString& pReference, int pBookOutID, const QDate& pToday,
                      TClientDataSet& pLines);

// --- Look-ups of the entry ---
// The products carrying item code pCode (letter case aside, products on hold left out), by name.
struct RCodeProduct {
  int ProductID = 0;
  QString Name, Unit, Category, VatInc;
  Currency Cost, Retail;
};
QList<RCodeProduct> ProductsOfCode(const QString& pCode);
// The product's first code of each kind "Cost C", "Bar C", "Stock C" and "Part N", in that order, where
// it has one.
QStringList ProductItemCodes(const QSqlDatabase& db, int pProductID);
// The supplier's VAT registration ("no" when not registered); empty for no such supplier.
QString SupplierVatReg(const QSqlDatabase& db, int pSupplierID);

// The ledger accounts a line may be booked to (all but the cash, bank, control and income accounts), by
// type and name.
struct RAccount {
  int ID = 0;
  QString Name, Type;
  QString Grouped() const { return Type + QStringLiteral(" - ") + Name; }
};
QList<RAccount> LineAccounts(const QSqlDatabase& db);
// Every category name, upper-cased, in order.
QStringList CategoryNames(const QSqlDatabase& db);

// --- files/ProductGR.ini ---
// "Fixedmarkup" of section "Product": the "Fix markup when updating cost" option (default off).
QString ProductGRFile();
bool ReadFixedMarkup(const QString& pFile);
// Throws platform::IniError when the file cannot be written.
void WriteFixedMarkup(const QString& pFile, bool pOn);

}  // namespace purchasing
