#pragma once
// A store with one month (April 2026) of stock purchases and sales in both sets of sale tables, and what a
// month outside it holds besides:
// - goods received of stock: 24 cola (120 + VAT 18), a credit note of 4 cola (20 + VAT 3), 10 chips that
//   never sold (20 + VAT 3), 5 of a product no longer on file; not counted: an expense-type invoice and
//   March's goods;
// - sales: cola 2 + 3 and a credited 1, a pie, a promotion line of -5.00, an item of a category without a
//   master row, a weighed beef line of 2 x 0.5 kg and its credit, a deleted product; not counted: an open
//   sale and March's sale;
// - the category master names "Drinks" (BEVERAGE), FOOD and SNACKS (FOOD), Promotion (PROMO);
// - modifiers: cheese on the pie in each set of tables (parent quantities "2" and "1", the modifier lines'
//   own quantity empty), ice on the credited cola; a recipe deduction of flour and one of butter booked on
//   a write-off sheet;
// - stock sheets: a completed write-off and a completed move in April, an unfinished count.
#include <QtCore/QDate>

#include "pos/core/tests/BackOfficeFixture.h"

namespace breakdown {

const QDate kDay(2026, 4, 14);
const QDateTime kStart(QDate(2026, 4, 1), QTime(0, 0));
const QDateTime kEnd(QDate(2026, 4, 30), QTime(23, 59, 59, 999));
constexpr int kStock = 901, kExpense = 902;

class BreakdownTest : public backoffice::BackOfficeTest {
protected:
  void SetUp() override {
    BackOfficeTest::SetUp();
    FillStore();
    Commit();
  }
  void Sql(const QString& sql, const QVariantList& params = {}) { ExecSql(BackOfficeTest::Sql(), sql, params); }

  void Sale(int id, const char* state, QDate day = kDay, const char* discounted = "0") {
    Sql(QString("insert into %1 (OPENTABLEID, OPENTABLEDATE, INVDATESTAMP, COMMENT, USERID, TOTAL, TABLEVAT, "
                "DISCOUNTED) values (?, ?, ?, ?, ?, 100, 1, ?)")
            .arg(id < 200 ? "OPENTABEL" : "OPENTABLETEMP"),
        {id, day, QDateTime(day, QTime(11, 0)), state, backoffice::kHolder, discounted});
  }
  struct RLine {
    int Sale;
    int Product;
    const char* Name;
    const char* Category;
    double Quantity;
    const char* Total;
    const char* Excl;
    const char* Cost;
    const char* Comment = "closed";
    double Weight = 0;
    QDate Day = kDay;
  };
  void Line(const RLine& l) {
    const bool closed = l.Sale < 200;
    const int sold = ++fKey;
    Sql(QString("insert into %1 (PRODUCTSSOLDID, PRODUCTID, PRODUCTNAME, INVDESCRIPTION, CATEGORIE, VATINC) values "
                "(?, ?, ?, ?, ?, 'yes')")
            .arg(closed ? "PRODUCTSSOLD" : "PRODUCTSSOLDTEMP"),
        {sold, l.Product, QString(l.Name), QString(l.Name).toLower(), l.Category});
    Sql(QString("insert into %1 (PSLINKID, OPENTABLEID, PRODUCTSSOLDID, QUANTITY, TOTAL, EXCL, COST, COMMENT, "
                "USERID, INVDATE, WEIGHT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(closed ? "SOLDLINKS" : "SOLDLINKSTEMP"),
        {++fKey, l.Sale, sold, l.Quantity, l.Total, l.Excl, l.Cost, l.Comment, backoffice::kHolder, l.Day,
         l.Weight});
  }
  void Goods(int product, const char* name, double qty, const char* cost, const char* vat, bool credit,
             int expense = kStock, QDate day = kDay) {
    Sql("insert into GOODSRECIEVED (GOODSID, DATERECEIVED, EXPENSECATID, INVOICENO, PRODUCTID, PRODUCTNAME, "
        "QUANTITY, COSTPRICE, VAT, TOTAL, CREDITNOTE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {++fKey, QDateTime(day, QTime(9, 0)), expense, QString("GRV%1").arg(fKey), product, name, qty, cost, vat,
         QString::number(qty * QString(cost).toDouble() + QString(vat).toDouble(), 'f', 2), credit ? "yes" : "no"});
  }
  void Order(int sale, int pid, const char* qty, int insPid, const char* parent, double insQty = 0,
             const char* name = "", const char* category = "") {
    Sql("insert into ORDERS (ORDERINDEX, INVNUMBER, PID, QTY, INS_PID, INS_QTY, INS_M_PNAME, INS_M_CATEGORY, "
        "INS_M_LINKEDPROD, INS_M_COST) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 0.5)",
        {++fKey, sale, pid, qty, insPid, insQty, name, category, parent});
  }
  void Sheet(int id, const char* name, const char* type, const char* status) {
    Sql("insert into STOCKTAKES (STOCKTAKEID, STOCKTAKE, STOCKTAKE_TYPE, PROCESS_STATUS, DATE_STOCKTAKE, "
        "DATE_CALCULATE) values (?, ?, ?, ?, ?, ?)",
        {id, name, type, status, QDateTime(kDay, QTime(8, 0)), QDateTime(kDay, QTime(18, 0))});
  }
  void Track(int sheet, int product, const char* name, double qty, double qtyT, const char* cost, int recipe = 0) {
    Sql("insert into TRACKQTYUPDATE (TRACKQTYID, STOCKTAKEID, PRODUCTID, PRODUCTNAME, CATEGORY, QTY, QTYT, "
        "COSTPRICE, OTID_LINK, ADDDATE) values (?, ?, ?, ?, 'KITCHEN', ?, ?, ?, ?, ?)",
        {++fKey, sheet, product, name, qty, qtyT, cost, recipe ? QVariant(recipe) : QVariant(), QDateTime(kDay, QTime(18, 0))});
  }

  void FillStore() {
    for (const auto& [id, name, group] : {std::tuple{911, "Drinks", "BEVERAGE"}, std::tuple{912, "FOOD", "FOOD"},
                                          std::tuple{913, "SNACKS", "FOOD"}, std::tuple{914, "Promotion", "PROMO"}})
      Sql("insert into CATEGORY (CATEGORYID, CATEGORY, GROUPEDBY, CATTYPE, SUBID) values (?, ?, ?, 2, 0)",
          {id, name, group});
    Sql("insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (?, 'STOCK PURCHASES', 'STOCK')", {kStock});
    Sql("insert into EXPENSECAT (EXPENSECATID, EXPENSECAT, EXPTYPE) values (?, 'CLEANING', 'EXPENSE')", {kExpense});
    for (const auto& [id, name, category] :
         {std::tuple{500, "COLA", "DRINKS"}, std::tuple{501, "PIE", "FOOD"}, std::tuple{502, "PROMO PACK", "Promotion"},
          std::tuple{503, "CHIPS", "SNACKS"}, std::tuple{505, "GADGET", "MISC"}, std::tuple{510, "BEEF", "FOOD"},
          std::tuple{602, "CHEESE", "DAIRY"}, std::tuple{600, "FLOUR", "BAKING"}})
      Sql("insert into PRODUCT (PRODUCTID, PRODUCTNAME, CATEGORIE, QUANTITY, COSTPRICE) values (?, ?, ?, 50, 2)",
          {id, name, category});

    Goods(500, "COLA", 24, "5", "18", false);
    Goods(500, "COLA", 4, "5", "3", true);
    Goods(503, "CHIPS", 10, "2", "3", false);
    Goods(599, "OLD CRISPS", 5, "1", "0", false);
    Goods(501, "PIE", 100, "1", "0", false, kExpense);
    Goods(501, "PIE", 7, "1", "0", false, kStock, QDate(2026, 3, 20));

    Sale(101, "closed", kDay, "10");
    Line({101, 500, "COLA", "DRINKS", 2, "20", "17.39", "10"});
    Line({101, 501, "PIE", "FOOD", 1, "30", "26.09", "12"});
    Sale(102, "closed", QDate(2026, 3, 20));
    Line({102, 501, "PIE", "FOOD", 1, "30", "26.09", "12", "closed", 0, QDate(2026, 3, 20)});
    Sale(103, "closed");
    Line({103, 510, "BEEF", "FOOD", 2, "40", "34.78", "20", "closed", 0.5});
    Line({103, 599, "OLD CRISPS", "SNACKS", 1, "3", "2.61", "1"});
    Sale(201, "closed");
    Line({201, 500, "COLA", "DRINKS", 3, "30", "26.09", "15"});
    Line({201, 502, "PROMO PACK", "Promotion", 1, "-5", "-4.35", "0"});
    Line({201, 505, "GADGET", "MISC", 1, "5", "5", "0"});
    Sale(202, "credit");
    Line({202, 500, "COLA", "DRINKS", 1, "10", "8.70", "5", "credit"});
    Sale(203, "credit");
    Line({203, 510, "BEEF", "FOOD", 2, "40", "34.78", "20", "credit", 0.5});
    Sale(204, "open");
    Line({204, 500, "COLA", "DRINKS", 9, "90", "78.26", "45", "open"});

    // Modifiers: the parent line carries the modifiers (INS_PID -1), each option is a line of its own.
    Order(101, 501, "2", -1, "PIE");
    Order(101, 501, "", 602, "PIE", 2, "CHEESE", "DAIRY");
    Order(201, 501, "1", -1, "PIE");
    Order(201, 501, "", 602, "PIE", 1, "CHEESE", "DAIRY");
    Order(202, 500, "1", -1, "COLA");
    Order(202, 500, " ", 603, "COLA", 1, "ICE", "EXTRAS");
    Order(204, 500, "9", -1, "COLA");
    Order(204, 500, "", 603, "COLA", 9, "ICE", "EXTRAS");

    // Stock sheets; the recipe of the pie sold on 101 took flour, and butter that a write-off sheet booked.
    Sheet(5, "WO-1", "WriteOff", "Complete");
    Sheet(6, "MV-1", "stockMoved", "Complete");
    Sheet(7, "COUNT-1", "qtyStockTake", "Open");
    Sql("insert into TRACK_RECIPE (TRP_ID, TRP_OPENTABLEID, TRP_DATE, TRP_PRODUCTID, TRP_QUANTITY) values "
        "(1, 101, ?, 501, 1)",
        {QDateTime(kDay, QTime(11, 0))});
    Track(0, 600, "FLOUR", -0.25, -0.25, "1", 1);
    Track(5, 601, "BUTTER", -0.1, -3, "1.5", 1);
    Track(6, 600, "FLOUR", 4, 4, "2");
    Track(7, 600, "FLOUR", 9, 9, "2");
  }

  int fKey = 1000;
};

}  // namespace breakdown
