#pragma once
// A goods-received voucher of one supplier made from products picked on the inventory screen: one
// supplier-invoice line per product under one reference, and the purchasing screens the inventory opens.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <functional>

#include "platform/Currency.h"

class QWidget;

namespace inventory {

struct RVoucherHeader {
  int SupplierID = 0;
  QString Reference;  // as typed
  int UserID = 0;
  QDateTime ConfirmedAt;  // one time for every line
  QString Guid;           // braced, one for the voucher
  int ExpenseCatID = -1;
  double TaxPercent = 0;  // VAT and both taxes, as the main form's PInclVAT adds them
};

// Writes one line per product (skipping ids not in `PRODUCT`), updating the line of the same product,
// supplier and trimmed reference when there is one (it keeps its `GOODSID`). The caller runs it as one
// unit: all lines or none. Returns the number of lines written.
int WriteGoodsReceivedVoucher(const QSqlDatabase& db, const RVoucherHeader& pHeader, const QList<int>& pProductIDs);

}  // namespace inventory

// The purchasing screens the inventory and the menus open, each through one entry.
struct TPurchasingScreens {
  // The supplier-invoice register `TGoodsRecievedForm`, modal, opening mode 0; with a product name, its
  // product view (`Product_BoxClick`) of that product first.
  static std::function<void(QWidget* owner, const QString& pProductName)> ShowGoodsRecieved;
  // The purchase-order screen `TfrmPurchaseOrder`, modal, on its start page (2 the create page, any other
  // the order lists).
  static std::function<void(QWidget* owner, int pStartPage)> ShowPurchaseOrder;
};
