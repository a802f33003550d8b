#pragma once
// The items-sold query: what was sold and credited in a period, per product, category, supplier or sold
// line, read from the closed periods' sale tables and the current period's in one statement. Credits count
// negatively. Every period, name and key is a bound value; only the system's own fragments are spliced.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "pos/accounting/AccountServices.h"

namespace analysis {

// The data filter of the screen ("Select data filters....").
enum TSoldFilter { sfProduct = 0, sfCategory = 1, sfSupplier = 2, sfPerInvoice = 3, sfCredits = 4, sfRemoved = 5 };

// Which set of sale tables a part of the query reads.
enum class TSaleTables { Closed, Current };

struct TItemsSoldState {
  QDateTime StartDate, EndDate;
  int DataFilter = sfProduct;
  int ViewInteger = 1;
  bool ShowProductName = false;  // label PRODUCTNAME instead of INVDESCRIPTION
  int OrderBy = 0;               // 0 quantity sold descending, 1 the label, 2 quantity then the label
  bool NoCharge = false;
  bool GroupByComment = false;
  bool GroupBySaleType = false;
  int VatFlag = 0;  // per-invoice view: 0 all, 1 VAT-inclusive lines only, 2 the others
  int ExclCat = 0;
  QString Category;
  int CatID = 0;
  int CatType = 0;
  QString ProductText;  // the product box's text ("MISCELLANEOUS" makes the miscellaneous view)
  int ProductID = -1;
  int SupplierID = -1;
  int ClientID = -1, BranchID = -1, RepID = -1, UserID = -1;
  QString UserName;
  double PerVat = 0;  // the store's VAT rate in percent, for the invoice-discount rows
};

struct TItemsSoldQuery {
  QString Text;
  QVariantList Params;
  QString Title;
  QString OpenString;  // "credit" or "all"
  int View = 1;
  bool NeedsCategory = false;  // category view without a category: nothing runs
  int RowCap = 0;              // per-invoice view: more rows than this are not listed
};

// The label column's name ("PRODUCTNAME" or "INVDESCRIPTION").
QString LabelColumn(const TItemsSoldState& s);
bool IsMiscView(const TItemsSoldState& s);
// Views that ProductSold turns into the plain list.
int EffectiveView(int view);

TItemsSoldQuery BuildItemsSoldQuery(const TItemsSoldState& s);

struct RItemsSold {
  QStringList Fields;
  QList<QVariantList> Rows;
  bool Capped = false;  // more rows than the cap; the first RowCap are kept
};
// Runs the query on `db`; `cancelled` is asked between rows. Throws platform::Exception on a database error.
RItemsSold ReadItemsSold(const QSqlDatabase& db, const TItemsSoldQuery& q,
                         const std::function<bool()>& cancelled = {});

// The message shown when the per-invoice view holds more rows than it lists.
QString CappedMessage(int cap);

}  // namespace analysis
