/*
 * Changes products for the inventory screen and reads or saves their description. Each writing
 * function passes its statements to RunWriteUnit as one lambda, and what it found comes back
 * through a local captured by reference. The functions that take a list go through it product by
 * product; a key without a PRODUCT row goes into the returned list and does not stop the rest.
 * Zeroing quantities also works through the main form, which makes the stock sheet and writes its
 * lines.
 */
#include "pos/catalogue/InventoryEdits.h"

#include <QtSql/QSqlQuery>

#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Exception.h"
#include "pos/core/MainUnit.h"
#include "pos/core/WriteUnit.h"
#include "shared/DBConnectionModU.h"
#include "shared/FDConnection.h"

namespace inventory {

using platform::Currency;

namespace {

QDateTime Now() { return platform::Clock::Now(); }

}  // namespace

// A null ONHOLD does not compare equal to 'yes', so such a product goes on hold at its first
// toggle.
bool ToggleOnHold(int pProductID) {
  bool found = false;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // One statement: another till's toggle in between is not overwritten by a stale read.
    QSqlQuery q = ExecSql(db,
                          "update PRODUCT set ONHOLD = iif(ONHOLD = 'yes', 'no', 'yes'), LOGDATE = ? "
                          "where PRODUCTID = ?",
                          {Now(), pProductID});
    found = q.numRowsAffected() > 0;
  });
  return found;
}

QList<int> SetBaseGP(const QList<int>& pProducts, const std::function<double(double)>& netRetail) {
  QList<int> missing;
  RunWriteUnit([&](const QSqlDatabase& db) {
    // Emptied inside the unit, so that a lambda run a second time would not report the same
    // product twice.
    missing.clear();
    for (int pid : pProducts) {
      QSqlQuery q = ExecSql(db, "select RETAILPRICE, COSTPRICE from PRODUCT where PRODUCTID = ?", {pid});
      if (!q.next()) {
        missing << pid;
        continue;
      }
      const double net = netRetail(Currency::FromVariant(q.value(0)).ToDouble());
      const double cost = Currency::FromVariant(q.value(1)).ToDouble();
      q.finish();
      // A net price of 0 would divide by zero below: the product keeps its BASEGP and LOGDATE and
      // is not reported as missing.
      if (net == 0) continue;
      // The margin as a percentage of the net price: net 80 and cost 60 give (80 - 60) / 80 * 100
      // = 25. A cost above the net price gives a negative GP, which is stored as well.
      const Currency gp = Currency::FromDouble((net - cost) / net * 100);
      ExecSql(db, "update PRODUCT set BASEGP = ?, LOGDATE = ? where PRODUCTID = ?", {gp.ToVariant(), Now(), pid});
    }
  });
  return missing;
}

QList<int> SetVolumeConstraint(const QList<int>& pProducts, double pLiters) {
  QList<int> missing;
  RunWriteUnit([&](const QSqlDatabase& db) {
    missing.clear();
    for (int pid : pProducts) {
      QSqlQuery q = ExecSql(db, "update PRODUCT set VOLUME_CONSTRAINT = ?, LOGDATE = ? where PRODUCTID = ?",
                            {pLiters, Now(), pid});
      if (q.numRowsAffected() <= 0) missing << pid;
    }
  });
  return missing;
}

QString Description(int pProductID) {
  QSqlQuery q = ExecSql(dmDBConnection->QueltoDBConnection.Db(),
                        "select first 1 NOTE from DESCRIPTION where TABLEID = ? order by DESCRIPTIONID", {pProductID});
  // A row whose NOTE is null gives an empty text, the same as no row.
  return q.next() ? q.value(0).toString() : QString();
}

void SaveDescription(int pProductID, const QString& pText) {
  RunWriteUnit([&](const QSqlDatabase& db) {
    if (pText.isEmpty()) {
      ExecSql(db, "delete from DESCRIPTION where TABLEID = ?", {pProductID});
      return;
    }
    // Changes every description row of the product, so the one Description picks by lowest
    // DESCRIPTIONID carries the new text. The insert follows only when there was no row to change.
    QSqlQuery u = ExecSql(db, "update DESCRIPTION set NOTE = ? where TABLEID = ?", {pText, pProductID});
    if (u.numRowsAffected() <= 0)
      ExecSql(db, "insert into DESCRIPTION (DESCRIPTIONID, TABLEID, NOTE) values (-1, ?, ?)", {pProductID, pText});
    ExecSql(db, "update PRODUCT set LOGDATE = ? where PRODUCTID = ?", {Now(), pProductID});
  });
}

QList<int> ZeroQuantities(TMainForm& main, const QList<int>& pProducts, const std::function<void(int)>& step) {
  QList<int> missing;
  RunWriteUnit([&](const QSqlDatabase& db) {
    missing.clear();
    // Made before the loop because every line is written with this sheet's number.
    const int sheet = main.Get_StockTake_ID("qtyUpdate", "Complete",
                                            "Product qty cleard " + Now().toString("yyyy/MM/dd hh:mm:ss"),
                                            "Main Store", QString(), QString(), QString(), false, -1);
    int done = 0;
    for (int pid : pProducts) {
      QSqlQuery q = ExecSql(db,
                            "select QUANTITY, QUANTITYTOTAL, PRODUCTNAME, CATEGORIE, VATINC, COSTPRICE, RETAILPRICE "
                            "from PRODUCT where PRODUCTID = ?",
                            {pid});
      if (!q.next()) {
        missing << pid;
        // Missing products count as steps too, so the count still reaches the length of the list.
        if (step) step(++done);
        continue;
      }
      // Read before the updates below set them to 0, since the sheet line takes the old
      // quantities.
      const double qty = q.value(0).toDouble(), qtyTotal = q.value(1).toDouble();
      const QString name = q.value(2).toString(), category = q.value(3).toString(), vat = q.value(4).toString();
      const Currency cost = Currency::FromVariant(q.value(5)), retail = Currency::FromVariant(q.value(6));
      q.finish();
      ExecSql(db, "update LOCATION set QUANTITY = 0, QUANTITYADDED = 0 where TABLEID = ?", {pid});
      double costPrice = 0, costN = 0, costP = 0, var = 0;
      QString code;
      main.CalculateQtyVar(pid, 0, qty, costPrice, costN, costP, var, code);
      if (!main.TrackQTYUpdate(0, 0, qty, qtyTotal, var, pid, sheet, -1, name, category, code, QString(),
                               Currency::FromDouble(costPrice), Currency::FromDouble(costN),
                               Currency::FromDouble(costP), cost, cost, retail, retail, false, false, vat, -1, 0, 0,
                               0, 0, QString(), false))
        throw platform::Exception("The stock sheet line of \"" + name + "\" could not be written.");
      const QDateTime now = Now();
      ExecSql(db, "update PRODUCT set QUANTITY = 0, STOCKDATE = ?, QUANTITYTOTAL = 0, LOGDATE = ? where PRODUCTID = ?",
              {now, now, pid});
      // Told while the unit is still open: a later failure also undoes products already reported
      // here.
      if (step) step(++done);
    }
  });
  return missing;
}

}  // namespace inventory
