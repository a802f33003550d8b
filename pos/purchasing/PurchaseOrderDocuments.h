#pragma once
// The printed purchase order and request for quote: the company and supplier blocks it shows, the
// document's header, and its A4 layout on the report engine fed by the processing page's lines.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Currency.h"
#include "platform/Report.h"

class TClientDataSet;

namespace purchasing {

// The company's name with its registration, licence, address and contact lines (each only when not
// blank), from the company information fields.
QString CompanyBlock(const std::function<QString(const QString&)>& pCompInfo);

// The two supplier blocks: name and address, then VAT number, web, e-mail and contact. A document whose
// supplier key finds no supplier with a name shows the list's supplier name in both.
struct RSupplierBlocks {
  QString Supplier, Supplier2;
};
RSupplierBlocks ReadSupplierBlocks(const QSqlDatabase& db, int pSupplierID, const QString& pListName);
// The supplier's e-mail address; empty without one.
QString SupplierEmail(const QSqlDatabase& db, int pSupplierID);

struct RDocumentHeader {
  bool Found = false;
  QString Reference, Status, Credit, ReferenceOther;
  QDateTime Created;
  platform::Currency CostTotal, VatTotal;
};
RDocumentHeader ReadDocumentHeader(const QSqlDatabase& db, int pBookOutID);

// What the layout asks beside the lines.
struct RPurchaseDocument {
  QString CompanyName, Supplier, Supplier2, Title;
  bool ShowCost = false;  // "Purchase Order": costs and totals; "Request For Quote": 0 in their place
  RDocumentHeader Header;
};

// "1,234,567.89"
QString GroupedMoney(const platform::Currency& pValue);

// The layout, its variables and its rows from the lines (INVDESCRIPTION, ITEMCODE, QTY, UNIT, CASESIZE,
// UNITCOST, ITEMVAT), laid out.
platform::PreparedReport PreparePurchaseDocument(const RPurchaseDocument& pDocument, const TClientDataSet& pLines);

// The e-mailed document's file: the temp folder, "PurchaseOrder_", the time as DDMMYYYY_HHMMSS, ".pdf".
QString PurchaseOrderPdfName(const QString& pTempFolder, const QDateTime& pNow);

}  // namespace purchasing
