#pragma once
// The stock products a framing job makes: the checks of the job screen's product page, the cost a framed
// product is proposed at, the names the hand-written product list gives, and the product's writes (the
// product row, its supplier link, its item codes, its link to the job and to its component product) as one
// unit. The screen asks every question first and then hands a decided RFramedProductWrite to the unit.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>
#include <optional>

#include "platform/Currency.h"
#include "platform/Dialogs.h"

namespace framing {

// The product page as typed.
struct RProductPage {
  int SupplierID = 0;  // 0: no supplier shown
  int MakerID = 0;     // 0: no maker picked (stored as 999999)
  QString Category;    // the category box's text
  QString Vat;         // "yes", "no", or empty
  QString Consignment = "no";
  QString Name, InvDescription, BarCode, StockCode, CostCode, Cost, Retail, Qty, Link;
};

// The job the page belongs to, as the checks see it.
struct RProductJob {
  int FC_NO = 0;
  bool Unsaved = false;                // the job has changes not saved
  platform::Currency Tot_Value;        // the price of one frame
  QStringList PriceListProductIDs;     // the "P_ID" of each price-list line that counts
  bool Prompt = true;                  // an interactive save, not a generation run
};

// Where a refused page puts the focus.
enum class TProductField { JobPage, Supplier, Name, InvDescription, Vat, StockCode, Category, Cost, Retail, Qty, Link };

// One refusal or question of the checks.
struct RProductCheck {
  QString Message;
  platform::MsgType Type = platform::MsgType::Confirmation;
  bool Question = false;  // Yes/No: Yes lets the checks go on
  TProductField Focus = TProductField::Name;
};

// Runs the page's checks in order. A refusal is returned (nothing is shown); a question is put to `ask`
// and a Yes goes on to the next check, a No is returned as its refusal. nullopt: the page may be saved.
// `exclVat` takes VAT out of a price including it.
std::optional<RProductCheck> CheckProductPage(const RProductPage& page, const RProductJob& job,
                                              const std::function<double(double)>& exclVat,
                                              const std::function<bool(const RProductCheck&)>& ask);

// The cost proposed for a product of the job: a quarter of the components before VAT, and half the shop
// print without VAT, to four decimals.
platform::Currency DefaultCost(platform::Currency componentsTotal, platform::Currency shopPrint,
                               const std::function<double(double)>& exclVat);

// The product name a line of the hand-written list gives, before " FRAMED": the line trimmed and upper
// case, at most 53 characters, the text after its first "." when it has one; empty for a blank line.
QString ListedProductName(const QString& line);

// The product a name stands for (ignoring case), and the job it is linked to.
struct RNamedProduct {
  int ProductID = 0;
  std::optional<int> Job;
};
std::optional<RNamedProduct> FindProductByName(const QSqlDatabase& db, const QString& name);

// Why `productId` may not name `componentId` as its component (self, a circle, no such product), with the
// kind of message; nullopt when it may. A component of 0 clears the link and is always allowed.
std::optional<RProductCheck> ComponentLinkRefusal(const QSqlDatabase& db, int productId, int componentId);

// Whether the product with that id is a consignment product.
bool IsConsignmentProduct(const QSqlDatabase& db, int productId);

// One item code as the save decided it.
struct RDecidedCode {
  QString Kind;              // "Bar C", "Stock C", "Cost C"
  QString Replacing;         // the code of that kind as loaded
  QString Code;              // the trimmed field
  bool Write = false;        // store Code (replacing Replacing)
  int RemoveBarcodeID = 0;   // delete this row (the field was cleared and the clerk agreed)
};

// Everything a product save writes, decided before the unit.
struct RFramedProductWrite {
  int ProductID = 0;  // 0: a new product
  RProductPage Page;
  int FC_NO = 0;
  QDateTime Now;
  QString Guid;       // for a new product
  QList<RDecidedCode> Codes;
  std::optional<int> Component;  // the component link to write (0 clears); nullopt leaves it as it is
};

// Writes the product, its supplier link, codes, job link and component link; commits nothing. The product
// id written.
int WriteFramedProduct(const QSqlDatabase& db, const RFramedProductWrite& w);

// Every link of the product to a job goes; the product and its codes stay.
void RemoveFromJob(const QSqlDatabase& db, int productId);

}  // namespace framing
