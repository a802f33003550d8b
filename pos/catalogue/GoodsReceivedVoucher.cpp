#include "pos/catalogue/GoodsReceivedVoucher.h"

#include <QtSql/QSqlQuery>
#include <cmath>

#include "platform/Clock.h"
#include "pos/core/MainUnit.h"
#include "pos/purchasing/GoodsRecievedU.h"
#include "pos/purchasing/PurchaseOrderU.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

std::function<void(QWidget*, const QString&)> TPurchasingScreens::ShowGoodsRecieved =
    [](QWidget* pOwner, const QString& pProductName) { purchasing::ShowGoodsRecievedModal(pOwner, pProductName); };
std::function<void(QWidget*, int)> TPurchasingScreens::ShowPurchaseOrder = [](QWidget*, int pStartPage) {
  purchasing::ShowPurchaseOrder(pStartPage);
};

namespace inventory {

using platform::Currency;

int WriteGoodsReceivedVoucher(const QSqlDatabase& db, const RVoucherHeader& pHeader, const QList<int>& pProductIDs) {
  const QString invoiceNo = pHeader.Reference.trimmed();
  int written = 0;
  for (int pid : pProductIDs) {
    QSqlQuery p = ExecSql(db, "select PRODUCTID, PRODUCTNAME, QUANTITY, COSTPRICE from PRODUCT where PRODUCTID = ?",
                          {pid});
    if (!p.next()) continue;
    const QString name = p.value(1).toString();
    const double qty = p.value(2).toDouble();
    const Currency cost = Currency::FromVariant(p.value(3));
    const int productID = name.toLower() == QLatin1String("rounding") ? 0 : pid;
    const Currency units = Currency::FromDouble(std::fabs(qty));
    const Currency total = cost * units;
    // The VAT and taxes PInclVAT adds to one unit's cost, on every unit.
    const double incl = cost.ToDouble() * (1 + pHeader.TaxPercent / 100);
    const Currency vat = Currency::FromDouble((incl - cost.ToDouble()) * std::fabs(qty));
    const QDateTime now = platform::Clock::Now();
    const QVariantList values = {"complete", "NONE", pHeader.Reference, invoiceNo, pHeader.SupplierID, productID, name,
                                 pHeader.Guid, pHeader.UserID, pHeader.ConfirmedAt, pHeader.ConfirmedAt,
                                 pHeader.ConfirmedAt, qty, cost.ToVariant(), total.ToVariant(),
                                 vat.ToVariant(), pHeader.ExpenseCatID, now};
    QSqlQuery existing = ExecSql(db,
                                 "select first 1 GOODSID from GOODSRECIEVED where PRODUCTID = ? and SUPPLIERID = ? and "
                                 "upper(INVOICENO) = upper(?) order by GOODSID + 0",
                                 {productID, pHeader.SupplierID, invoiceNo});
    const QString columns =
        "STATUS = ?, PORTSTATUS = ?, PORTGROUP = ?, INVOICENO = ?, SUPPLIERID = ?, PRODUCTID = ?, PRODUCTNAME = ?, "
        "CATEGORYID = -1, GUID = ?, UPLOAD = false, FWTM = 'sav', CREDITFLAG = 'no', CREDITNOTE = 'no', "
        "LINKTOINVNO = '', USERID = ?, SELPERKILOGRAM = 'no', DATERECEIVED = ?, POSTDATE = ?, POSTTIME = ?, "
        "QUANTITY = ?, COSTPRICE = ?, TOTAL = ?, VAT = ?, EXPENSECATID = ?, BONUS = 0, CREDITQTY = 0, "
        "DATALASTUPDATED = ?";
    if (existing.next()) {
      QVariantList params = values;
      params << existing.value(0);
      ExecSql(db, "update GOODSRECIEVED set " + columns + " where GOODSID = ?", params);
    } else {
      QVariantList params = {int(NextGeneratorValue("GOODSRECIEVED", db))};
      params << values << now;
      ExecSql(db,
              "insert into GOODSRECIEVED (GOODSID, STATUS, PORTSTATUS, PORTGROUP, INVOICENO, SUPPLIERID, PRODUCTID, "
              "PRODUCTNAME, CATEGORYID, GUID, UPLOAD, FWTM, CREDITFLAG, CREDITNOTE, LINKTOINVNO, USERID, "
              "SELPERKILOGRAM, DATERECEIVED, POSTDATE, POSTTIME, QUANTITY, COSTPRICE, TOTAL, VAT, EXPENSECATID, "
              "BONUS, CREDITQTY, DATALASTUPDATED, DATECREATED) values (?, ?, ?, ?, ?, ?, ?, ?, -1, ?, false, 'sav', "
              "'no', 'no', '', ?, 'no', ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)",
              params);
    }
    ++written;
  }
  return written;
}

}  // namespace inventory
