#pragma once
// The inventory screen's bulk commands without widgets: removing item codes and duplicates, renaming and
// deleting suppliers, deleting the products a file lists, clearing and linking locations, name case,
// item-code prefixes, makes and the invoice volume constraint. Each write is one write unit on the store
// connection, all of it or none.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

namespace inventory {

// Every item code of the products.
void DeleteItemCodes(const QList<int>& pProducts);
// Of the rows with the same code on one product, all but the lowest BARCODEID; the number removed.
int DeleteDuplicateItemCodes();

// What keeps a supplier: goods received from it, its sales, and its product links.
struct RSupplierUse {
  bool Found = false;
  QString CompanyName;
  bool Goods = false;     // GOODSRECIEVED
  bool Sold = false;      // PRODUCTSSOLD, PRODUCTSSOLDTEMP or BeansSold
  QList<int> Products;    // linked products, in key order
};
RSupplierUse SupplierUse(int pSupplierID);
// The supplier row and any links still carrying its id; false when it still has linked products.
bool DeleteSupplierRow(int pSupplierID);

// The product-file delete. Each data line: the product of its GUID (column 34) and the product of its
// name (column 1) are deleted with their rows, unless a button, modifier or recipe keeps them: then the
// product stays and the line's refusal is logged and counted. The log is written as "DeleteProduct.csv"
// in the file's folder.
struct RFileDelete {
  QString LogPath;
  int Errors = 0;
  int Deleted = 0;
  QStringList Log;
};
RFileDelete DeleteProductsByFile(const QString& pPath, const std::function<void(int done, int total)>& step = {});

// Deletes every LOCATION row; the number deleted.
int DeleteAllLocations();
// Links each product to the location (upper case) unless it has it in any letter case; the rows added.
int LinkToLocation(const QList<int>& pProducts, const QString& pLocation);

// Product names (PRODUCT, GOODSRECIEVED, PRODUCTSSOLD, PRODUCTSSOLDTEMP) to upper or lower case, one
// statement per table.
void ChangeProductNameCase(bool pUpper);
void ChangeSupplierNameCase(bool pUpper);

// The 'Bar C' codes of the products of exactly pLength characters that begin with pStart become
// pChar + code in upper case; nothing changes with a blank start or a length of 0. The codes changed.
int PrefixItemCodes(const QList<int>& pProducts, const QString& pChar, const QString& pStart, int pLength);

// MAKERID and LOGDATE of each product; the products changed.
int SetProductsMake(const QList<int>& pProducts, int pMakerID);

// The liquor volume constraint: the typed liters replace the old row in one unit. False (nothing
// changed) when the text is no number with the system's decimal separator.
bool SetInvoiceConstraint(const QString& pLiters);
// The constraint in force; empty when none.
QString InvoiceConstraint();

}  // namespace inventory
