#pragma once
// The ZRA's register of the store's items: selected products uploaded into it ("SaveItem", one document
// per product), and the register downloaded as a product import file ("ItemList") that creates or
// updates the store's products, their categories found or made from the items' class codes.

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "pos/analysis/ProductImport.h"
#include "pos/fiscal/ZambiaZRA.h"

class TPreparedStatements;

namespace zra {

// --- Upload ---

// A product as the inventory list shows it, the fields the upload reads; every value a text.
struct RZRAProduct {
  QString StockCode, Category, Unit, Bom, Name, Flavour, Size, VatInc, Att3, RetailPrice, QLowIndicator;
};
// The products `pProductIDs` in that order; an id without a product is left out.
QList<RZRAProduct> ZRAProducts(const QSqlDatabase& pDb, const QList<int>& pProductIDs);

// The authority's tax class of a product: "A" when VAT is included, otherwise by its VAT type name
// (exact); empty for a name it does not know.
QString UploadVatClass(const QString& pVatInc, const QString& pAtt3);
// The register entry of a product whose category has item class `pItemClass`.
R_ZRA_InventoryItem UploadItem(const RZRAProduct& pProduct, const QString& pItemClass);

// The message of a finished upload: "ZRA items uploaded" when every item was taken, otherwise
// "ZRA Upload Failed: " naming each refused item with the authority's reason.
QString UploadOutcomeMessage(const T_ZambiaZRA_Thread& pThread);

// "ZRA - Zambia" and "Zambia - Export/Update ZRA": uploads the products `pSelected` (in selection order);
// without a selection shows how to select and sends nothing. `pDone` (the grid's refresh) runs after the
// outcome was shown. Returns the request's thread, or null when nothing was sent.
T_ZambiaZRA_Thread* ZRAZambia1Click(const QList<int>& pSelected, std::function<void()> pDone = {});
T_ZambiaZRA_Thread* ZambiaExportUpdateZRA1Click(const QList<int>& pSelected, std::function<void()> pDone = {});

// --- Download ---

extern const char* const kItemImportHeader;

// "ZRA_Import_" + ddmmyyyyhhmmss + ".csv".
QString ItemImportFileName(const QDateTime& pAt);
// A text without double quotes and commas, trimmed.
QString CleanZRAText(const QString& pText);

// What the store's product of an item's name gives the item's line (empty when there is none): the first
// product of that exact name, and the codes of every product of that name (of one type, the last wins).
struct RItemProduct {
  QString Flavour, Size, Cost, Retail, Wholesale, Other, Other2, Rrp, Category, Att3, BarC, StockC, PartN, CostC;
};
RItemProduct ReadItemProduct(TPreparedStatements& pStatements, const QString& pName);

// The 56 values of an item's line. `pGetSetCategory` is TMainForm.GetSetCategory.
QStringList ItemImportValues(const R_ZRA_InventoryItem& pItem, const RItemProduct& pProduct,
                             const std::function<QString(const QString&, const QString&)>& pGetSetCategory);

// Writes the download file into `pFolder`: the header and one RFC 4180 line per item followed by one more
// ",". Returns the path; throws platform::Exception (a database error, a file that cannot be written).
QString WriteItemImportFile(const QSqlDatabase& pDb, const TInventoryItemsZRA& pItems, const QString& pFolder,
                            const QDateTime& pAt,
                            const std::function<QString(const QString&, const QString&)>& pGetSetCategory,
                            const std::function<void(int pDone)>& pStep = {});

// "Zambia - ZRA Items": asks for the register; on success writes the download file into the temp folder,
// commits and imports it as products (`pProgress` shows the import), then `pShowProducts` (the screen's
// product view and refresh). A refused or lost request does nothing more: the link's logs hold why.
T_ZambiaZRA_Thread* ZambiaZRAItems1Click(const analysis::TImportProgress& pProgress = {},
                                         std::function<void()> pShowProducts = {});

// --- The main form's service TMainForm.GetVATRate ---

// The store's VAT type name of a tax class code; empty for a code it does not know.
QString GetVATRate(const QString& pCode);

}  // namespace zra
